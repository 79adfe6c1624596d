// Ports of an inserted uplink module: the port table of the module's FRU type
// entry, read like the board's own port entries but addressed by FRU slot,
// FRU type index and a 0-based port index. The accessors are generated from
// the tables below; each row names what differs.
#include <iterator>

#include "tolv_internal.h"

namespace {

using tolv::kAnyAccessType;

// Port `port_index` of module type `fru_index` in FRU slot `slot`.
const bsp_port_config* module_port(const bsp_board_config* b, u32 slot, u32 fru_index, u32 port_index) {
  // Walks board record, then FRU slot, then the module type at `fru_index`, then the port at
  // `port_index`, each step taking the previous result. Callers test only the final pointer for
  // NULL. Callers holding a board number convert it with tolv::lookup before calling.
  return tolv::fru_type_port(tolv::fru_type(tolv::fru_slot(b, slot), fru_index), port_index);
}

// A value of a module port: `no_record` without a board record, `invalid` for
// any other failure.
template <class Read>
u32 read_module_port(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 no_record, u32 invalid,
                     Read read) {
  // The board is looked up once, before the slot and port. This lets an unknown board give a
  // different answer from a missing slot, type or port.
  const bsp_board_config* b = tolv::lookup(board);
  // For most accessors `no_record` equals `invalid`. Only kDeviceCtrl differs: with no board
  // record the device_ctrl accessors answer 15, and with a missing port they answer 255.
  if (!b) return no_record;
  const bsp_port_config* p = module_port(b, slot, fru_index, port_index);
  // `read` sees only a port that was found. Its result is narrowed to u32, so wider fields such as
  // the speed pass through unmasked.
  return p ? static_cast<u32>(read(*p)) : invalid;
}

// A value of one of a module port's PHY slots; `bad_slot` for a slot number
// other than 0, 1, 2.
template <class Read>
u32 read_module_phy_slot(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 phy_slot, u32 invalid,
                         u32 bad_slot, Read read) {
  // There is no separate no-record answer here. An unknown board, slot, type or port all give
  // `invalid`.
  const bsp_port_config* p = module_port(tolv::lookup(board), slot, fru_index, port_index);
  if (!p) return invalid;
  const bsp_phy_slot_config* s = tolv::phy_slot(*p, phy_slot);
  // A port that exists but names a PHY slot the helper rejects answers `bad_slot`. For
  // tolv_config_frumod_get_phy_serdes_index, a missing port gives 0 while PHY slot 3 gives 255, so
  // a caller can tell the two apart.
  return s ? static_cast<u32>(read(*s)) : bad_slot;
}

// A field of the PHY's management descriptor, answered only for its access type.
u32 of_type(const device_access_desc& d, u32 type, u32 value) { return d.access_type == type ? value : 255; }

// How a field of a module port's signal descriptor is read, and what a
// failure answers.
struct SfpField {
  // This is a plain function pointer, not a template parameter. The captureless lambdas in the
  // constants below convert to it, which is what lets those descriptions be constexpr.
  u32 (*read)(const device_access_desc&);
  // Answered when the slot, type or port is missing, and also handed to tolv::desc_field as its
  // failure value.
  u32 invalid;
  // Answered only when tolv::lookup finds no record for the board.
  u32 no_record;
};
// Access type has no distinct failures: 255 both without a board record and without a port.
constexpr SfpField kDeviceAccessType = {[](const device_access_desc& d) -> u32 { return d.access_type; }, 255,
                                        255};
// The only description whose two failure values differ (255 versus 15). Unlike the slot-level
// device_ctrl accessors, the field is returned without masking to 8 bits.
constexpr SfpField kDeviceCtrl = {[](const device_access_desc& d) -> u32 { return d.device_ctrl; }, 255, 15};
constexpr SfpField kDeviceId = {[](const device_access_desc& d) -> u32 { return d.device_id; }, 255, 255};
constexpr SfpField kDeviceAddress = {[](const device_access_desc& d) -> u32 { return d.device_address; }, 255,
                                     255};
// The field is reduced to 0 or 1, and both failure values are 0. A failed lookup therefore reads
// the same as a descriptor without a mux.
constexpr SfpField kIsI2cDeviceMux = {
    [](const device_access_desc& d) -> u32 { return d.is_i2c_device_mux != 0; }, 0, 0};
// GPIO port, with 255 for either failure.
constexpr SfpField kGpioPort = {[](const device_access_desc& d) -> u32 { return d.gpio_port; }, 255, 255};
// The channel accessor reads the descriptor's ioexp_channel field.
constexpr SfpField kGpioChannel = {[](const device_access_desc& d) -> u32 { return d.ioexp_channel; }, 255,
                                   255};
// Direction is returned whole, with no 0xFF mask, unlike the slot-level direction accessor.
constexpr SfpField kGpioDirection = {[](const device_access_desc& d) -> u32 { return d.gpio_direction; }, 255,
                                     255};
// Bus and channel descriptions are listed separately so that the table below can pair them with
// BSP_ACCESS_I2C for the EEPROM descriptor but with any type for DOM.
constexpr SfpField kI2cBus = {[](const device_access_desc& d) -> u32 { return d.i2c_bus; }, 255, 255};
constexpr SfpField kI2cChannel = {[](const device_access_desc& d) -> u32 { return d.i2c_channel; }, 255, 255};
// Only the low 8 bits of the address are kept; for example, 0x1A5 reads as 0xA5.
constexpr SfpField kI2cDeviceAddress = {[](const device_access_desc& d) -> u32 { return d.i2c_addr & 0xFF; },
                                        255, 255};

// Connects one table row to the generic port reader. The member pointer `desc` picks which of the
// port's signal descriptors is read, and `linked` and `required_type` go unchanged to
// tolv::desc_field.
u32 read_module_sfp(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 linked,
                    const device_access_desc bsp_port_config::*desc, u32 required_type, const SfpField& f) {
  // The lambda captures by reference. This is sound because read_module_port calls it before
  // read_module_sfp returns.
  return read_module_port(board, slot, fru_index, port_index, f.no_record, f.invalid,
                          [&](const bsp_port_config& p) {
                            // f.invalid is also desc_field's failure value, so a descriptor of the
                            // wrong access type answers exactly as a missing port does.
                            return tolv::desc_field(p.*desc, linked, required_type, f.invalid, f.read);
                          });
}

// Signal numbers of the GPIO path accessors and of the descriptor accessor.
constexpr const device_access_desc bsp_port_config::*kSignals[] = {
    &bsp_port_config::sfp_detection, &bsp_port_config::sfp_power_on, &bsp_port_config::sfp_tx_enable,
    &bsp_port_config::sfp_rx_los,    &bsp_port_config::sfp_tx_fault, &bsp_port_config::sfp_reset,
};
// Indices 0..4 of kSignals have GPIO path accessors, and index 5 (reset) does not. The order of
// kSignals is therefore part of the interface: reordering it renumbers both these accessors and
// tolv_config_get_frumod_sfp_dev_access.
constexpr u32 kGpioPathSignals = 5;  // the reset signal has no GPIO path accessors

// Reads one field of the signal descriptor that `signal` selects through kSignals, accepting any
// access type.
template <class Read>
u32 read_module_gpio_path(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 linked, u32 signal,
                          u32 invalid, Read read) {
  // Checked before any lookup. Signal 5 (reset) and every larger number answer `invalid`, which
  // also keeps the kSignals index inside the array.
  if (signal >= kGpioPathSignals) return invalid;
  // `invalid` is passed for both failure values, so an unknown board reads like a missing port.
  return read_module_port(
      board, slot, fru_index, port_index, invalid, invalid, [&](const bsp_port_config& p) {
        // `signal` is below kGpioPathSignals here, so it indexes kSignals directly.
        return tolv::desc_field(p.*kSignals[signal], linked, kAnyAccessType, invalid, read);
      });
}

// Index of the first port of a module type with that port number; 255 when none.
u32 module_port_index(const bsp_fru_type_config* t, u32 lpn) {
  // A NULL type or a NULL port array ends the loop at once. When two ports share an lpn, the lower
  // index wins.
  for (u32 i = 0; t && t->ports && i < t->num_ports; ++i)
    if (t->ports[i].lpn == lpn) return i;
  // 255 is also what tolv_config_get_frumod_port_index returns to its callers for an unmatched
  // number.
  return 255;
}

// Looks up a port by its lpn rather than by position.
const bsp_port_config* module_port_by_lpn(const bsp_fru_type_config* t, u32 lpn) {
  // An unmatched lpn reaches fru_type_port as index 255. Callers of this function test the result
  // for NULL.
  return tolv::fru_type_port(t, module_port_index(t, lpn));
}

// Driver entry 0 of a group, NULL when the group lists none.
const bsp_phy_driver_config* first_driver(const bsp_phy_driver_group& g) {
  // Both the array pointer and a nonzero count are required. A group with drivers listed but a
  // NULL array gives NULL, and so does a group with zero drivers.
  return g.drivers && g.num_drivers ? &g.drivers[0] : nullptr;
}

// The LED access type of port `port` on the module with that FRU id in slot 0.
const bsp_port_config* fru_led_port(u32 board, u32 port, u32 fru_id) {
  // Board number to board record, shared by the two LED accessors below.
  const bsp_board_config* b = tolv::lookup(board);
  // `port` must first name one of the board's own port entries. If it does not, no module lookup
  // is made.
  if (!tolv::port_entry(b, port)) return nullptr;
  // The same `port` value is then matched as an lpn within the module type that has `fru_id`. The
  // search always uses FRU slot 0.
  return module_port_by_lpn(tolv::fru_type_by_id(tolv::fru_slot(b, 0), fru_id), port);
}

}  // namespace

// Port-entry values: accessor, invalid value, value read from the entry p.
// clang-format off
#define TOLV_FRUMOD_PORT_VALUES(X)                                              \
  X(tolv_config_get_frumod_port_lpn, 255, p.lpn)                                \
  X(tolv_config_get_frumod_port_mode, 255, p.mode)                              \
  X(tolv_config_frumod_get_port_speed, 0xFFFF, p.speed)                         \
  X(tolv_config_frumod_is_port_pluggable, 0, p.pluggable)                       \
  X(tolv_config_frumod_is_port_hidden, 0, p.hidden)                             \
  X(tolv_config_frumod_is_port_gig_only, 0, p.gig_only)                         \
  X(tolv_config_frumod_get_port_asic_num, 255, p.asic_num)                      \
  X(tolv_config_frumod_get_port_asic_port_num, 255, p.asic_port_num)            \
  X(tolv_config_frumod_get_port_asic_port, 255, p.asic_port_num)                \
  X(tolv_config_get_fru_port_serdes_idx, 255, p.serdes_idx)                     \
  X(tolv_config_frumod_get_nif_pd_serdes_idx, 255, p.nif_serdes_index & 0xFF)   \
  X(tolv_config_frumod_get_context_id, 255, p.context_id)                       \
  X(tolv_config_get_frumod_port_led_access_type, 255, p.led_access_type & 0xFF) \
  X(tolv_config_frumod_get_port_txemphasis_grp, 0, p.txempha_grp)               \
  X(tolv_config_frumod_get_interrupt_gpio, 255, p.interrupt.gpio_port)
// clang-format on

// PHY-slot values: accessor, invalid value, value for a bad PHY slot number,
// value read from the slot s.
// clang-format off
#define TOLV_FRUMOD_PHY_SLOT_VALUES(X)                                                         \
  X(tolv_config_frumod_is_port_phy_supported, 255, 255, s.phy_supported)                       \
  X(tolv_config_frumod_sfp_get_device_power_ctrl, 255, 255, s.device_power_ctrl)               \
  X(tolv_config_frumod_get_phy_driver_group_type, 255, 255, s.phy_driver_group_type)           \
  X(tolv_config_frumod_get_phy_driver_index, 255, 255, s.phy_driver_index)                     \
  X(tolv_config_frumod_is_port_xover_required, 255, 255, s.xover_required)                     \
  X(tolv_config_frumod_is_port_polarity_change_required, 255, 255, s.polarity_change_required) \
  X(tolv_config_frumod_is_port_ucode_required, 255, 255, s.ucode_required)                     \
  X(tolv_config_frumod_get_phy_channels, 255, 255, s.phy_channels)                             \
  X(tolv_config_frumod_get_phy_group, 255, 255, s.phy_group)                                   \
  X(tolv_config_frumod_get_phy_port_num, 255, 255, s.phy_port_num)                             \
  X(tolv_config_frumod_get_phy_workaround_actions, 15, 15, s.phy_workaround_actions)           \
  X(tolv_config_frumod_is_port_phy_direct_drive, 255, 255, s.direct_drive)                     \
  X(tolv_config_frumod_get_phy_serdes_index, 0, 255, s.phy_serdes_index)                       \
  X(tolv_config_frumod_get_phy_serdes_mode_index, 0, 255, s.phy_serdes_mode_index)             \
  X(tolv_config_frumod_get_port_phyaccess_type, 255, 255, s.phy_access.access_type)            \
  X(tolv_config_frumod_get_port_phyaccess_device_ctrl, 15, 15, s.phy_access.device_ctrl)       \
  X(tolv_config_frumod_get_port_phyaccess_device_id, 255, 255, s.phy_access.device_id)         \
  X(tolv_config_frumod_get_phy_i2c_bus, 255, 255,                                              \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.i2c_bus))                               \
  X(tolv_config_frumod_get_phy_i2c_channel, 255, 255,                                          \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.i2c_channel))                           \
  X(tolv_config_frumod_get_phy_i2c_addr, 255, 255,                                             \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.i2c_addr & 0xFF))                       \
  X(tolv_config_frumod_get_phy_i2c_is_mux, 255, 255,                                           \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.mux))                                   \
  X(tolv_config_frumod_get_phy_i2c_mux_channel, 255, 255,                                      \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.mux_channel))                           \
  X(tolv_config_frumod_get_phy_i2c_mux_addr, 255, 255,                                         \
    of_type(s.phy_access, BSP_ACCESS_I2C, s.phy_access.mux_addr & 0xFF))                       \
  X(tolv_config_frumod_get_phy_mdio_port, 255, 255,                                            \
    of_type(s.phy_access, BSP_ACCESS_MDIO, s.phy_access.mdio_port))                            \
  X(tolv_config_frumod_get_phy_mdio_clause, 255, 255,                                          \
    of_type(s.phy_access, BSP_ACCESS_MDIO, s.phy_access.mdio_clause))                          \
  X(tolv_config_frumod_get_phy_mdio_address, 255, 255,                                         \
    of_type(s.phy_access, BSP_ACCESS_MDIO, s.phy_access.mdio_address & 0xFF))                  \
  X(tolv_config_frumod_get_phy_mdio_offset, 255, 255,                                          \
    of_type(s.phy_access, BSP_ACCESS_MDIO, s.phy_access.mdio_offset))
// clang-format on

// Signal-descriptor fields: accessor, descriptor, access type required on the
// inline descriptor, how the field is read.
// clang-format off
#define TOLV_FRUMOD_SFP_FIELDS(X)                                                                              \
  X(tolv_config_get_frumod_sfp_detection_device_access_type, sfp_detection, kAnyAccessType, kDeviceAccessType) \
  X(tolv_config_get_frumod_sfp_detection_device_ctrl, sfp_detection, kAnyAccessType, kDeviceCtrl)              \
  X(tolv_config_get_frumod_sfp_detection_device_id, sfp_detection, kAnyAccessType, kDeviceId)                  \
  X(tolv_config_get_frumod_sfp_detection_device_address, sfp_detection, kAnyAccessType, kDeviceAddress)        \
  X(tolv_config_get_frumod_sfp_detection_is_i2c_device_mux, sfp_detection, kAnyAccessType, kIsI2cDeviceMux)    \
  X(tolv_config_get_frumod_sfp_detection_gpio_port, sfp_detection, kAnyAccessType, kGpioPort)                  \
  X(tolv_config_get_frumod_sfp_detection_gpio_channel, sfp_detection, kAnyAccessType, kGpioChannel)            \
  X(tolv_config_get_frumod_sfp_detection_gpio_direction, sfp_detection, kAnyAccessType, kGpioDirection)        \
  X(tolv_config_get_frumod_sfp_eeprom_device_access_type, sfp_eeprom, kAnyAccessType, kDeviceAccessType)       \
  X(tolv_config_get_frumod_sfp_eeprom_device_ctrl, sfp_eeprom, kAnyAccessType, kDeviceCtrl)                    \
  X(tolv_config_get_frumod_sfp_eeprom_device_id, sfp_eeprom, kAnyAccessType, kDeviceId)                        \
  X(tolv_config_get_frumod_sfp_eeprom_i2c_bus, sfp_eeprom, BSP_ACCESS_I2C, kI2cBus)                            \
  X(tolv_config_get_frumod_sfp_eeprom_i2c_channel, sfp_eeprom, BSP_ACCESS_I2C, kI2cChannel)                    \
  X(tolv_config_get_frumod_sfp_eeprom_i2c_device_address, sfp_eeprom, BSP_ACCESS_I2C, kI2cDeviceAddress)       \
  X(tolv_config_get_frumod_sfp_eeprom_is_i2c_device_mux, sfp_eeprom, kAnyAccessType, kIsI2cDeviceMux)          \
  X(tolv_config_get_frumod_sfp_dom_device_access_type, sfp_dom, kAnyAccessType, kDeviceAccessType)             \
  X(tolv_config_get_frumod_sfp_dom_device_ctrl, sfp_dom, kAnyAccessType, kDeviceCtrl)                          \
  X(tolv_config_get_frumod_sfp_dom_device_id, sfp_dom, kAnyAccessType, kDeviceId)                              \
  X(tolv_config_get_frumod_sfp_dom_i2c_bus, sfp_dom, kAnyAccessType, kI2cBus)                                  \
  X(tolv_config_get_frumod_sfp_dom_i2c_channel, sfp_dom, kAnyAccessType, kI2cChannel)                          \
  X(tolv_config_get_frumod_sfp_dom_i2c_device_address, sfp_dom, kAnyAccessType, kI2cDeviceAddress)             \
  X(tolv_config_get_frumod_sfp_dom_is_i2c_device_mux, sfp_dom, kAnyAccessType, kIsI2cDeviceMux)                \
  X(tolv_config_get_frumod_sfp_reset_device_access_type, sfp_reset, kAnyAccessType, kDeviceAccessType)         \
  X(tolv_config_get_frumod_sfp_reset_device_address, sfp_reset, kAnyAccessType, kDeviceAddress)                \
  X(tolv_config_get_frumod_sfp_reset_gpio_port, sfp_reset, kAnyAccessType, kGpioPort)                          \
  X(tolv_config_get_frumod_sfp_reset_gpio_channel, sfp_reset, kAnyAccessType, kGpioChannel)                    \
  X(tolv_config_get_frumod_sfp_reset_gpio_direction, sfp_reset, kAnyAccessType, kGpioDirection)                \
  X(tolv_config_get_frumod_sfp_power_on_device_access_type, sfp_power_on, kAnyAccessType, kDeviceAccessType)   \
  X(tolv_config_get_frumod_sfp_power_on_device_address, sfp_power_on, kAnyAccessType, kDeviceAddress)          \
  X(tolv_config_get_frumod_sfp_power_on_gpio_port, sfp_power_on, kAnyAccessType, kGpioPort)                    \
  X(tolv_config_get_frumod_sfp_power_on_gpio_channel, sfp_power_on, kAnyAccessType, kGpioChannel)              \
  X(tolv_config_get_frumod_sfp_power_on_gpio_direction, sfp_power_on, kAnyAccessType, kGpioDirection)          \
  X(tolv_config_get_frumod_sfp_tx_enable_device_access_type, sfp_tx_enable, kAnyAccessType, kDeviceAccessType) \
  X(tolv_config_get_frumod_sfp_tx_enable_device_address, sfp_tx_enable, kAnyAccessType, kDeviceAddress)        \
  X(tolv_config_get_frumod_sfp_tx_enable_gpio_port, sfp_tx_enable, kAnyAccessType, kGpioPort)                  \
  X(tolv_config_get_frumod_sfp_tx_enable_gpio_channel, sfp_tx_enable, kAnyAccessType, kGpioChannel)            \
  X(tolv_config_get_frumod_sfp_tx_enable_gpio_direction, sfp_tx_enable, kAnyAccessType, kGpioDirection)        \
  X(tolv_config_get_frumod_sfp_rx_los_device_access_type, sfp_rx_los, kAnyAccessType, kDeviceAccessType)       \
  X(tolv_config_get_frumod_sfp_rx_los_device_address, sfp_rx_los, kAnyAccessType, kDeviceAddress)              \
  X(tolv_config_get_frumod_sfp_rx_los_gpio_port, sfp_rx_los, kAnyAccessType, kGpioPort)                        \
  X(tolv_config_get_frumod_sfp_rx_los_gpio_channel, sfp_rx_los, kAnyAccessType, kGpioChannel)                  \
  X(tolv_config_get_frumod_sfp_rx_los_gpio_direction, sfp_rx_los, kAnyAccessType, kGpioDirection)              \
  X(tolv_config_get_frumod_sfp_tx_fault_device_access_type, sfp_tx_fault, kAnyAccessType, kDeviceAccessType)   \
  X(tolv_config_get_frumod_sfp_tx_fault_device_address, sfp_tx_fault, kAnyAccessType, kDeviceAddress)          \
  X(tolv_config_get_frumod_sfp_tx_fault_gpio_port, sfp_tx_fault, kAnyAccessType, kGpioPort)                    \
  X(tolv_config_get_frumod_sfp_tx_fault_gpio_channel, sfp_tx_fault, kAnyAccessType, kGpioChannel)              \
  X(tolv_config_get_frumod_sfp_tx_fault_gpio_direction, sfp_tx_fault, kAnyAccessType, kGpioDirection)
// clang-format on

// GPIO path fields of the signal chosen by number: accessor, invalid value,
// value read from the descriptor d.
// clang-format off
#define TOLV_FRUMOD_GPIO_PATH_FIELDS(X)                          \
  X(tolv_config_get_frumod_ioexp_bus, 255, d.ioexp_bus)          \
  X(tolv_config_get_frumod_gpio_mux, 0, d.mux != 0)              \
  X(tolv_config_get_frumod_gpio_mux_channel, 255, d.mux_channel) \
  X(tolv_config_get_frumod_gpio_mux_devaddr, 255, d.mux_addr)
// clang-format on

#define TOLV_DEFINE_FRUMOD_PORT_VALUE(name, invalid, expr)                         \
  u32 name(u32 board, u32 slot, u32 fru_index, u32 port_index) {                   \
    return read_module_port(board, slot, fru_index, port_index, invalid, invalid,  \
                            [](const bsp_port_config& p) -> u32 { return expr; }); \
  }
// Each generated function takes a PHY slot number in addition to the port address. The row
// supplies two failure values, one for a missing port and one for a rejected PHY slot.
#define TOLV_DEFINE_FRUMOD_PHY_SLOT_VALUE(name, invalid, bad_slot, expr)                         \
  u32 name(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 phy_slot) {                   \
    return read_module_phy_slot(board, slot, fru_index, port_index, phy_slot, invalid, bad_slot, \
                                [](const bsp_phy_slot_config& s) -> u32 { return expr; });       \
  }
// `how` names one of the SfpField constants above, which carries the read function and both
// failure values.
#define TOLV_DEFINE_FRUMOD_SFP_FIELD(name, desc, required, how)                                          \
  u32 name(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 linked) {                             \
    return read_module_sfp(board, slot, fru_index, port_index, linked, &bsp_port_config::desc, required, \
                           how);                                                                         \
  }
// `signal` follows the numbering of kSignals, limited to 0..4 by read_module_gpio_path.
#define TOLV_DEFINE_FRUMOD_GPIO_PATH_FIELD(name, invalid, expr)                               \
  u32 name(u32 board, u32 slot, u32 fru_index, u32 port_index, u32 linked, u32 signal) {      \
    return read_module_gpio_path(board, slot, fru_index, port_index, linked, signal, invalid, \
                                 [](const device_access_desc& d) -> u32 { return expr; });    \
  }

extern "C" {

// Each row of the four tables becomes one extern "C" accessor. Some differ only in name:
// tolv_config_frumod_get_port_asic_port_num and tolv_config_frumod_get_port_asic_port both read
// asic_port_num. tolv_config_frumod_get_port_speed answers 0xFFFF on failure.
TOLV_FRUMOD_PORT_VALUES(TOLV_DEFINE_FRUMOD_PORT_VALUE)
TOLV_FRUMOD_PHY_SLOT_VALUES(TOLV_DEFINE_FRUMOD_PHY_SLOT_VALUE)
TOLV_FRUMOD_SFP_FIELDS(TOLV_DEFINE_FRUMOD_SFP_FIELD)
TOLV_FRUMOD_GPIO_PATH_FIELDS(TOLV_DEFINE_FRUMOD_GPIO_PATH_FIELD)

// Pembrik boards number their module MACs by ASIC port.
u32 tolv_config_get_fru_port_nif_mac_idx(u32 board, u32 slot, u32 fru_index, u32 port_index) {
  // The board kind is decided from the board number before the lookup, and captured by value into
  // the reader.
  bool by_asic_port = tolv_config_is_pembrik_board_id(board);
  // On a pembrik board the MAC index is the port's asic_port_num; otherwise it is nif_mac_idx. Any
  // failure answers 255.
  return read_module_port(
      board, slot, fru_index, port_index, 255, 255,
      [by_asic_port](const bsp_port_config& p) { return by_asic_port ? p.asic_port_num : p.nif_mac_idx; });
}

// Returns the table pointer as stored in the port entry, without reading it.
const void* tolv_config_get_fru_port_serdes_reg_tbl(u32 board, u32 slot, u32 fru_index, u32 port_index) {
  // An unknown board and a missing port both end in NULL here.
  const bsp_port_config* p = module_port(tolv::lookup(board), slot, fru_index, port_index);
  return p ? p->serdes_reg_tbl : nullptr;
}

// 0 sfp_detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault, 5 reset.
const device_access_desc* tolv_config_get_frumod_sfp_dev_access(u32 board, u32 slot, u32 fru_index,
                                                                u32 port_index, u32 which) {
  // Any `which` from 6 upward gives NULL, as does a missing port.
  const bsp_port_config* p = module_port(tolv::lookup(board), slot, fru_index, port_index);
  if (!p || which >= std::size(kSignals)) return nullptr;
  // The result points into the port entry itself rather than to a copy. It stays valid as long as
  // the board configuration it came from.
  return &(p->*kSignals[which]);
}

// The module type is found by its position `fru_index`. The result is the 0-based index of the
// first port with that lpn, or 255.
u32 tolv_config_get_frumod_port_index(u32 board, u32 slot, u32 fru_index, u32 lpn) {
  // Here fru_slot receives the board number directly, not a record from tolv::lookup.
  return module_port_index(tolv::fru_type(tolv::fru_slot(board, slot), fru_index), lpn);
}

// Takes the same arguments and returns the same result as tolv_config_get_frumod_port_index.
u32 tolv_config_frumod_get_port_index(u32 board, u32 slot, u32 fru_index, u32 lpn) {
  return tolv_config_get_frumod_port_index(board, slot, fru_index, lpn);
}

// Unlike the index-based accessors, the module type is chosen by FRU id, and the port by lpn.
u32 tolv_config_frumod_get_led_offset(u32 board, u32 slot, u32 fru_id, u32 lpn) {
  const bsp_port_config* p =
      module_port_by_lpn(tolv::fru_type_by_id(tolv::fru_slot(board, slot), fru_id), lpn);
  // 255 answers a missing slot, an unknown FRU id, and an lpn that no port of that module has.
  return p ? p->default_led_offset : 255;
}

// `port` serves both as a board port number and as the module port's lpn; see fru_led_port.
u32 tolv_config_get_fru_port_led_access_type(u32 board, u32 port, u32 fru_id) {
  const bsp_port_config* p = fru_led_port(board, port, fru_id);
  // The field is returned unmasked, unlike the 0xFF mask of
  // tolv_config_get_frumod_port_led_access_type.
  return p ? p->led_access_type : 255;
}

u32 tolv_config_is_fru_port_led_interface_phy(u32 board, u32 port, u32 fru_id) {
  const bsp_port_config* p = fru_led_port(board, port, fru_id);
  // Returns 1 only for a port that was found and whose LED access type is 0. A missing port
  // answers 0, the same as a port with any other type.
  return p && p->led_access_type == 0;
}

// Without a static gap of its own, the port takes the driver's: that of the
// last group of the port's driver-group type.
u32 tolv_config_get_fru_port_static_ipg(u32 board, u32 slot, u32 fru_index, u32 port_index) {
  // The record is kept here because the fallback below scans the board's driver groups.
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_port_config* p = module_port(b, slot, fru_index, port_index);
  // A missing port answers 0, the same value as "no gap anywhere".
  if (!p) return 0;
  // A nonzero gap on the port itself wins, and the driver groups are not consulted.
  if (p->static_ipg) return p->static_ipg;
  // Stays 0 if no group of the port's type has a driver.
  u32 ipg = 0;
  // The loop does not stop at a match. Among several groups of the port's type, the last one with
  // a driver sets the gap: with matching groups at indices 1 and 4 whose first drivers have gaps
  // 12 and 96, the answer is 96.
  for (u32 g = 0; b->phy_driver_groups && g < b->num_phy_driver_groups; ++g) {
    const bsp_phy_driver_group& group = b->phy_driver_groups[g];
    // Only driver entry 0 of each group is consulted.
    const bsp_phy_driver_config* d = first_driver(group);
    // The group type is taken from PHY slot 0 of the port, whatever PHY slots 1 and 2 hold.
    if (d && group.group_type == p->phy_slot_0.phy_driver_group_type) ipg = d->static_ipg;
  }
  // The result is the port's own gap, the driver's gap, or 0.
  return ipg;
}

// The module type is chosen by FRU id, but the port by 0-based index, unlike the lpn lookups
// above.
u32 tolv_config_is_fru_eee_cap(u32 board, u32 slot, u32 fru_id, u32 port_index) {
  // The record is needed both for the port lookup and for the driver groups.
  const bsp_board_config* b = tolv::lookup(board);
  // A NULL board record passed here is handed to fru_slot in the same way module_port hands it on.
  const bsp_port_config* p =
      tolv::fru_type_port(tolv::fru_type_by_id(tolv::fru_slot(b, slot), fru_id), port_index);
  // Without a port or without a driver-group array the answer is 0.
  if (!p || !b->phy_driver_groups) return 0;
  // The first group whose type matches decides the answer, unlike the static gap, where the last
  // match wins.
  for (u32 g = 0; g < b->num_phy_driver_groups; ++g) {
    const bsp_phy_driver_group& group = b->phy_driver_groups[g];
    // Groups of other types are skipped, by comparing with the type in PHY slot 0.
    if (group.group_type != p->phy_slot_0.phy_driver_group_type) continue;
    const bsp_phy_driver_config* d = first_driver(group);
    // The function returns at the first matching group even when that group has no driver, in
    // which case the answer is 0 and later groups are not examined.
    return d ? d->eee_capable : 0;
  }
  // Reached only when no group has the port's driver-group type.
  return 0;
}

}  // extern "C"
