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
  // `invalid` is handed both to read_port and to desc_field, so whichever of the two falls back,
  // the caller gets the same per-field value from TOLV_SFP_FIELDS (255, 15 or 0), and cannot tell
  // a bad board or port from an unreadable descriptor.
  return read_port<u32>(board, port, invalid, [&](const bsp_port_config& p) {
    // kAnyAccessType lets `read` run on the descriptor chosen by `linked` whatever its access
    // type, so a GPIO field such as gpio_port is still read from an I2C descriptor; checking the
    // type is left to callers that need it.
    return tolv::desc_field(p.*signal, linked, kAnyAccessType, invalid, read);
  });
}

// The PHY address offset of the EEPROM or DOM memory, for memories read
// through the PHY; the type is that of the descriptor read.
u32 phy_addr_offset(u32 board, u32 port, u32 linked, const device_access_desc bsp_port_config::*signal) {
  // Unlike read_signal, the access type is checked here, so an EEPROM or DOM memory reached over
  // I2C or GPIO answers 255 rather than whatever its phy_addr_offset field holds.
  return read_port<u32>(board, port, 255, [&](const bsp_port_config& p) -> u32 {
    // A NULL from access_desc, for the port's own or the linked descriptor, also answers 255.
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

// Signal fields: accessor, descriptor, invalid value, value read from the
// descriptor d.
// clang-format off
#define TOLV_SFP_FIELDS(X)                                                                       \
  X(tolv_config_get_sfp_detection_device_access_type, sfp_detection, 255, d.access_type)         \
  X(tolv_config_get_sfp_detection_device_id, sfp_detection, 255, d.device_id)                    \
  X(tolv_config_get_sfp_detection_device_ctrl, sfp_detection, 15, d.device_ctrl)                 \
  X(tolv_config_get_sfp_detection_device_address, sfp_detection, 255, d.device_address)          \
  X(tolv_config_get_sfp_detection_is_i2c_device_mux, sfp_detection, 0, d.is_i2c_device_mux != 0) \
  X(tolv_config_get_sfp_detection_gpio_port, sfp_detection, 255, d.gpio_port)                    \
  X(tolv_config_get_sfp_detection_ioexp_channel, sfp_detection, 255, d.ioexp_channel)            \
  X(tolv_config_get_sfp_detection_gpio_direction, sfp_detection, 0, d.gpio_direction)            \
  X(tolv_config_get_sfp_detection_ioexp_bus, sfp_detection, 255, d.ioexp_bus)                    \
  X(tolv_config_get_sfp_eeprom_device_access_type, sfp_eeprom, 255, d.access_type)               \
  X(tolv_config_get_sfp_eeprom_device_id, sfp_eeprom, 255, d.device_id)                          \
  X(tolv_config_get_sfp_eeprom_device_ctrl, sfp_eeprom, 15, d.device_ctrl)                       \
  X(tolv_config_get_sfp_eeprom_is_i2c_device_mux, sfp_eeprom, 0, d.is_i2c_device_mux != 0)       \
  X(tolv_config_get_sfp_eeprom_i2c_bus, sfp_eeprom, 255, d.i2c_bus)                              \
  X(tolv_config_get_sfp_eeprom_i2c_addr, sfp_eeprom, 255, d.i2c_addr & 0xFF)                     \
  X(tolv_config_get_sfp_eeprom_i2c_channel, sfp_eeprom, 255, d.i2c_channel)                      \
  X(tolv_config_get_sfp_dom_device_access_type, sfp_dom, 255, d.access_type)                     \
  X(tolv_config_get_sfp_dom_device_id, sfp_dom, 255, d.device_id)                                \
  X(tolv_config_get_sfp_dom_device_ctrl, sfp_dom, 15, d.device_ctrl)                             \
  X(tolv_config_get_sfp_dom_is_i2c_device_mux, sfp_dom, 0, d.is_i2c_device_mux != 0)             \
  X(tolv_config_get_sfp_dom_i2c_bus, sfp_dom, 255, d.i2c_bus)                                    \
  X(tolv_config_get_sfp_dom_i2c_addr, sfp_dom, 255, d.i2c_addr & 0xFF)                           \
  X(tolv_config_get_sfp_dom_i2c_channel, sfp_dom, 255, d.i2c_channel)                            \
  X(tolv_config_get_sfp_power_on_device_access_type, sfp_power_on, 255, d.access_type)           \
  X(tolv_config_get_sfp_power_on_device_id, sfp_power_on, 255, d.device_id)                      \
  X(tolv_config_get_sfp_power_on_device_address, sfp_power_on, 255, d.device_address)            \
  X(tolv_config_get_sfp_power_on_gpio_port, sfp_power_on, 255, d.gpio_port)                      \
  X(tolv_config_get_sfp_power_on_ioexp_channel, sfp_power_on, 255, d.ioexp_channel)              \
  X(tolv_config_get_sfp_power_on_gpio_direction, sfp_power_on, 0, d.gpio_direction)              \
  X(tolv_config_get_sfp_power_on_ioexp_bus, sfp_power_on, 255, d.ioexp_bus)                      \
  X(tolv_config_get_sfp_tx_enable_device_access_type, sfp_tx_enable, 255, d.access_type)         \
  X(tolv_config_get_sfp_tx_enable_device_id, sfp_tx_enable, 255, d.device_id)                    \
  X(tolv_config_get_sfp_tx_enable_device_address, sfp_tx_enable, 255, d.device_address)          \
  X(tolv_config_get_sfp_tx_enable_gpio_port, sfp_tx_enable, 255, d.gpio_port)                    \
  X(tolv_config_get_sfp_tx_enable_ioexp_channel, sfp_tx_enable, 255, d.ioexp_channel)            \
  X(tolv_config_get_sfp_tx_enable_gpio_direction, sfp_tx_enable, 0, d.gpio_direction)            \
  X(tolv_config_get_sfp_rx_los_device_access_type, sfp_rx_los, 255, d.access_type)               \
  X(tolv_config_get_sfp_rx_los_device_id, sfp_rx_los, 255, d.device_id)                          \
  X(tolv_config_get_sfp_rx_los_device_address, sfp_rx_los, 255, d.device_address)                \
  X(tolv_config_get_sfp_rx_los_gpio_port, sfp_rx_los, 255, d.gpio_port)                          \
  X(tolv_config_get_sfp_rx_los_ioexp_channel, sfp_rx_los, 255, d.ioexp_channel)                  \
  X(tolv_config_get_sfp_rx_los_gpio_direction, sfp_rx_los, 0, d.gpio_direction)                  \
  X(tolv_config_get_sfp_tx_fault_device_access_type, sfp_tx_fault, 255, d.access_type)           \
  X(tolv_config_get_sfp_tx_fault_device_id, sfp_tx_fault, 255, d.device_id)                      \
  X(tolv_config_get_sfp_tx_fault_device_address, sfp_tx_fault, 255, d.device_address)            \
  X(tolv_config_get_sfp_tx_fault_gpio_port, sfp_tx_fault, 255, d.gpio_port)                      \
  X(tolv_config_get_sfp_tx_fault_ioexp_channel, sfp_tx_fault, 255, d.ioexp_channel)              \
  X(tolv_config_get_sfp_tx_fault_gpio_direction, sfp_tx_fault, 0, d.gpio_direction)              \
  X(tolv_config_get_sfp_reset_device_access_type, sfp_reset, 255, d.access_type)                 \
  X(tolv_config_get_sfp_reset_device_id, sfp_reset, 255, d.device_id)                            \
  X(tolv_config_get_sfp_reset_device_address, sfp_reset, 255, d.device_address)                  \
  X(tolv_config_get_sfp_reset_gpio_port, sfp_reset, 255, d.gpio_port)                            \
  X(tolv_config_get_sfp_reset_ioexp_channel, sfp_reset, 255, d.ioexp_channel)                    \
  X(tolv_config_get_sfp_reset_gpio_direction, sfp_reset, 0, d.gpio_direction)                    \
  X(tolv_config_get_sfp_reset_ioexp_bus, sfp_reset, 255, d.ioexp_bus)
// clang-format on

#define TOLV_DEFINE_SFP_FIELD(name, desc, invalid, expr)                         \
  u32 name(u32 board, u32 port, u32 linked) {                                    \
    return read_signal(board, port, linked, &bsp_port_config::desc, invalid,     \
                       [](const device_access_desc& d) -> u32 { return expr; }); \
  }

extern "C" {

// Expands into one extern "C" accessor per TOLV_SFP_FIELDS row, each taking (board, port, linked).
// Mux flags are turned into 0 or 1 by the != 0, and I2C addresses are cut to their low byte, so an
// i2c_addr of 0x150 comes back as 0x50.
TOLV_SFP_FIELDS(TOLV_DEFINE_SFP_FIELD)

u32 tolv_config_get_sfp_eeprom_phy_addr_offset(u32 board, u32 port, u32 linked) {
  // Only a PHY-accessed EEPROM gives an offset; any other access type answers 255, the same value
  // as a failed board or port read.
  return phy_addr_offset(board, port, linked, &bsp_port_config::sfp_eeprom);
}

u32 tolv_config_get_sfp_dom_phy_addr_offset(u32 board, u32 port, u32 linked) {
  // Same rule for the DOM memory, which is a descriptor of its own, so a port's EEPROM and DOM may
  // differ in access type and only one of them may have an offset.
  return phy_addr_offset(board, port, linked, &bsp_port_config::sfp_dom);
}

// 0 detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault, 5 reset.
const device_access_desc* tolv_config_get_sfp_dev_access(u32 board, u32 port, u32 index) {
  // No `linked` argument is taken: the answer is the signal's descriptor member as it sits in the
  // port entry.
  const bsp_port_config* p = tolv::port_entry(board, port);
  // Indices 6 and up are refused; EEPROM and DOM have no index here, since kSignals lists only the
  // six control and status signals.
  if (!p || index >= std::size(kSignals)) return nullptr;
  // A pointer into the board's port entry, not a copy; it is const, so callers read through it and
  // never write.
  return &(p->*kSignals[index]);
}

// Copies a descriptor's I2C coordinates, including the mux in front of the device, into the
// caller's variables; 1 means all six were written, 0 that none were.
u32 tolv_config_get_device_access_i2c_params(const device_access_desc* d, u8* bus, u8* channel, u16* addr,
                                             u8* mux, u8* mux_channel, u16* mux_addr) {
  // A GPIO or PHY descriptor is refused before anything is stored, so a caller can try this and
  // the GPIO variant in turn on the same descriptor and use whichever answers 1.
  if (!d || d->access_type != BSP_ACCESS_I2C) return 0;
  // All six outputs are required; a single NULL returns 0, and since every check comes before the
  // first store, the caller's variables are left untouched.
  if (!bus || !channel || !addr || !mux || !mux_channel || !mux_addr) return 0;
  *bus = d->i2c_bus;
  *channel = d->i2c_channel;
  *addr = d->i2c_addr;
  *mux = d->mux;
  *mux_channel = d->mux_channel;
  *mux_addr = d->mux_addr;
  return 1;
}

// GPIO counterpart of the I2C reader: pin, IO expander channel and bus, device, direction and
// data, mux path and control. device_ctrl is cut to its low byte, so 0x1F3 comes out as 0xF3.
u32 tolv_config_get_device_access_gpio_params(const device_access_desc* d, u8* gpio_port, u8* ioexp_channel,
                                              u8* ioexp_bus, u8* device_id, u8* device_address,
                                              u32* gpio_direction, u32* gpio_data, u8* mux, u8* mux_channel,
                                              u16* mux_addr, u8* device_ctrl) {
  if (!d || d->access_type != BSP_ACCESS_GPIO) return 0;
  // All eleven outputs are required; one NULL returns 0 before any of them is written.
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
  // A board without a record answers 0, the same as a record holding a zero delay, so callers
  // cannot tell the two apart.
  return tolv::read_board<u32>(board, 0, [](const bsp_board_config& b) { return b.sfp_pre_power_on_delay; });
}

// The reset GPIO table has no count; the index is the caller's.
u32 tolv_config_get_reset_gpio(u32 board, u32 index) {
  const bsp_board_config* b = tolv::lookup(board);
  // A board without a port table is refused too, even though only reset_objects is read below.
  if (!b || !b->ports || !b->reset_objects) return 255;
  // index is checked against no count, so it must lie within the board's reset object table.
  const device_access_desc& d = b->reset_objects[index].desc;
  // Only a GPIO reset gives its port number; an I2C or PHY reset answers 255, like a board with no
  // record or tables.
  return d.access_type == BSP_ACCESS_GPIO ? d.gpio_port : 255;
}

}  // extern "C"
