// Pluggable-module signals of a front-panel port: presence, EEPROM, DOM
// memory, power, transmitter enable, loss of signal, transmitter fault and
// reset, each a device-access descriptor of the port entry (with an optional
// linked second descriptor). The host drives the signals itself; these
// accessors hand it the descriptors or single fields of them.
#include <iterator>

#include "tolv_internal.h"

namespace {

using tolv::kAnyAccessType;
using tolv::read_port;

// A field of a port's signal descriptor, whatever its access type.
template <class Read>
u32 read_signal(u32 board, u32 port, u32 linked, const device_access_desc bsp_port_config::*signal,
                u32 invalid, Read read) {
  return read_port<u32>(board, port, invalid, [&](const bsp_port_config& p) {
    return tolv::desc_field(p.*signal, linked, kAnyAccessType, invalid, read);
  });
}

// The PHY address offset of the EEPROM or DOM memory, for memories read
// through the PHY; the type is that of the descriptor read.
u32 phy_addr_offset(u32 board, u32 port, u32 linked, const device_access_desc bsp_port_config::*signal) {
  return read_port<u32>(board, port, 255, [&](const bsp_port_config& p) -> u32 {
    const device_access_desc* d = tolv::access_desc(p.*signal, linked);
    return d && d->access_type == BSP_ACCESS_PHY ? d->phy_addr_offset : 255;
  });
}

// Signals by the index of tolv_config_get_sfp_dev_access.
constexpr const device_access_desc bsp_port_config::*kSignals[] = {
    &bsp_port_config::sfp_detection, &bsp_port_config::sfp_power_on, &bsp_port_config::sfp_tx_enable,
    &bsp_port_config::sfp_rx_los,    &bsp_port_config::sfp_tx_fault, &bsp_port_config::sfp_reset,
};

}  // namespace

// Signal fields: accessor name parts (signal, field), descriptor, invalid
// value, value read from the descriptor d.
// clang-format off
#define TOLV_SFP_FIELDS(X)                                                    \
  TOLV_SFP_COMMON_FIELDS(X, detection, sfp_detection)                         \
  X(detection, device_ctrl, sfp_detection, 15, d.device_ctrl)                 \
  X(detection, device_address, sfp_detection, 255, d.device_address)          \
  X(detection, is_i2c_device_mux, sfp_detection, 0, d.is_i2c_device_mux != 0) \
  TOLV_SFP_GPIO_FIELDS(X, detection, sfp_detection)                           \
  X(detection, ioexp_bus, sfp_detection, 255, d.ioexp_bus)                    \
  TOLV_SFP_MEMORY_FIELDS(X, eeprom, sfp_eeprom)                               \
  TOLV_SFP_MEMORY_FIELDS(X, dom, sfp_dom)                                     \
  TOLV_SFP_COMMON_FIELDS(X, power_on, sfp_power_on)                           \
  X(power_on, device_address, sfp_power_on, 255, d.device_address)            \
  TOLV_SFP_GPIO_FIELDS(X, power_on, sfp_power_on)                             \
  X(power_on, ioexp_bus, sfp_power_on, 255, d.ioexp_bus)                      \
  TOLV_SFP_COMMON_FIELDS(X, tx_enable, sfp_tx_enable)                         \
  X(tx_enable, device_address, sfp_tx_enable, 255, d.device_address)          \
  TOLV_SFP_GPIO_FIELDS(X, tx_enable, sfp_tx_enable)                           \
  TOLV_SFP_COMMON_FIELDS(X, rx_los, sfp_rx_los)                               \
  X(rx_los, device_address, sfp_rx_los, 255, d.device_address)                \
  TOLV_SFP_GPIO_FIELDS(X, rx_los, sfp_rx_los)                                 \
  TOLV_SFP_COMMON_FIELDS(X, tx_fault, sfp_tx_fault)                           \
  X(tx_fault, device_address, sfp_tx_fault, 255, d.device_address)            \
  TOLV_SFP_GPIO_FIELDS(X, tx_fault, sfp_tx_fault)                             \
  TOLV_SFP_COMMON_FIELDS(X, reset, sfp_reset)                                 \
  X(reset, device_address, sfp_reset, 255, d.device_address)                  \
  TOLV_SFP_GPIO_FIELDS(X, reset, sfp_reset)                                   \
  X(reset, ioexp_bus, sfp_reset, 255, d.ioexp_bus)
// clang-format on

// Fields every signal has.
#define TOLV_SFP_COMMON_FIELDS(X, signal, desc)           \
  X(signal, device_access_type, desc, 255, d.access_type) \
  X(signal, device_id, desc, 255, d.device_id)

// Fields of a signal that is an expander pin.
#define TOLV_SFP_GPIO_FIELDS(X, signal, desc)          \
  X(signal, gpio_port, desc, 255, d.gpio_port)         \
  X(signal, ioexp_channel, desc, 255, d.ioexp_channel) \
  X(signal, gpio_direction, desc, 0, d.gpio_direction)

// Fields of a module memory (EEPROM or DOM) on I2C.
#define TOLV_SFP_MEMORY_FIELDS(X, signal, desc)                   \
  TOLV_SFP_COMMON_FIELDS(X, signal, desc)                         \
  X(signal, device_ctrl, desc, 15, d.device_ctrl)                 \
  X(signal, is_i2c_device_mux, desc, 0, d.is_i2c_device_mux != 0) \
  X(signal, i2c_bus, desc, 255, d.i2c_bus)                        \
  X(signal, i2c_addr, desc, 255, d.i2c_addr & 0xFF)               \
  X(signal, i2c_channel, desc, 255, d.i2c_channel)

#define TOLV_DEFINE_SFP_FIELD(signal, field, desc, invalid, expr)                \
  u32 tolv_config_get_sfp_##signal##_##field(u32 board, u32 port, u32 linked) {  \
    return read_signal(board, port, linked, &bsp_port_config::desc, invalid,     \
                       [](const device_access_desc& d) -> u32 { return expr; }); \
  }

extern "C" {

TOLV_SFP_FIELDS(TOLV_DEFINE_SFP_FIELD)

u32 tolv_config_get_sfp_eeprom_phy_addr_offset(u32 board, u32 port, u32 linked) {
  return phy_addr_offset(board, port, linked, &bsp_port_config::sfp_eeprom);
}

u32 tolv_config_get_sfp_dom_phy_addr_offset(u32 board, u32 port, u32 linked) {
  return phy_addr_offset(board, port, linked, &bsp_port_config::sfp_dom);
}

// 0 detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault, 5 reset.
const device_access_desc* tolv_config_get_sfp_dev_access(u32 board, u32 port, u32 index) {
  const bsp_port_config* p = tolv::port_entry(board, port);
  if (!p || index >= std::size(kSignals)) return nullptr;
  return &(p->*kSignals[index]);
}

u32 tolv_config_get_device_access_i2c_params(const device_access_desc* d, u8* bus, u8* channel, u16* addr,
                                             u8* mux, u8* mux_channel, u16* mux_addr) {
  if (!d || d->access_type != BSP_ACCESS_I2C) return 0;
  if (!bus || !channel || !addr || !mux || !mux_channel || !mux_addr) return 0;
  *bus = d->i2c_bus;
  *channel = d->i2c_channel;
  *addr = d->i2c_addr;
  *mux = d->mux;
  *mux_channel = d->mux_channel;
  *mux_addr = d->mux_addr;
  return 1;
}

u32 tolv_config_get_device_access_gpio_params(const device_access_desc* d, u8* gpio_port, u8* ioexp_channel,
                                              u8* ioexp_bus, u8* device_id, u8* device_address,
                                              u32* gpio_direction, u32* gpio_data, u8* mux, u8* mux_channel,
                                              u16* mux_addr, u8* device_ctrl) {
  if (!d || d->access_type != BSP_ACCESS_GPIO) return 0;
  if (!gpio_port || !ioexp_channel || !ioexp_bus || !device_id || !device_address || !gpio_direction ||
      !gpio_data || !mux || !mux_channel || !mux_addr || !device_ctrl)
    return 0;
  *gpio_port = d->gpio_port;
  *ioexp_channel = d->ioexp_channel;
  *ioexp_bus = d->ioexp_bus;
  *device_id = d->device_id;
  *device_address = d->device_address;
  *gpio_direction = d->gpio_direction;
  *gpio_data = d->gpio_data;
  *mux = d->mux;
  *mux_channel = d->mux_channel;
  *mux_addr = d->mux_addr;
  *device_ctrl = static_cast<u8>(d->device_ctrl & 0xFF);
  return 1;
}

u32 tolv_config_get_sfp_pre_power_on_delay(u32 board) {
  return tolv::read_board<u32>(board, 0, [](const bsp_board_config& b) { return b.sfp_pre_power_on_delay; });
}

// The reset GPIO table has no count; the index is the caller's.
u32 tolv_config_get_reset_gpio(u32 board, u32 index) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || !b->reset_objects) return 255;
  const device_access_desc& d = b->reset_objects[index].desc;
  return d.access_type == BSP_ACCESS_GPIO ? d.gpio_port : 255;
}

}  // extern "C"
