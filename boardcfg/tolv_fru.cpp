// FRU (field-replaceable uplink module) slots: the module types a slot
// accepts, how a module is detected and identified, the devices common to a
// slot's modules, module voltage rails, the host's fixed FRU numbering and
// the module admission rule.
#include <strings.h>

#include <cstring>
#include <iterator>

#include "ordo.h"
#include "selva.h"
#include "tolv_internal.h"

namespace {

using tolv::fru_slot;
using tolv::fru_type;
using tolv::kAnyAccessType;

// FRU id of each of the host's FRU numbers 1..22 (0: no module).
constexpr u16 kFruIdsByNumber[] = {8,   9,  10, 0,  44, 45,  74,  47,  48,  77,  807,
                                   808, 57, 58, 59, 60, 123, 809, 826, 126, 125, 124};
constexpr u32 kVenhaltFruId = 45;

// Modules the sub-brand boot mode admits.
constexpr u32 kSubBrandBootFruIds[] = {8, 44, 45, 123, 125};
constexpr u32 kSubBrandOnlyModels[] = {8, 13};
constexpr const char* kSubBrandBootModeKey = "ORDOKEY_CHASSIS_ATTRS_BOOT_DEVICE_MODE_QUORRA";

constexpr u32 kCommonDevices = 8;

// Common device n (1..8) of a slot; NULL for other numbers.
const device_access_desc* common_device(const bsp_fru_module_config& s, u32 n) {
  const device_access_desc* devices[kCommonDevices] = {&s.common_1, &s.common_2, &s.common_3, &s.common_4,
                                                       &s.common_5, &s.common_6, &s.common_7, &s.common_8};
  return n >= 1 && n <= kCommonDevices ? devices[n - 1] : nullptr;
}

// A value of a slot, or invalid.
template <class Read>
u32 read_slot(u32 board, u32 slot, u32 invalid, Read read) {
  const bsp_fru_module_config* s = fru_slot(board, slot);
  return s ? static_cast<u32>(read(*s)) : invalid;
}

// A value of a slot's module type, or invalid.
template <class Read>
u32 read_fru_type(u32 board, u32 slot, u32 fru_index, u32 invalid, Read read) {
  const bsp_fru_type_config* t = fru_type(fru_slot(board, slot), fru_index);
  return t ? static_cast<u32>(read(*t)) : invalid;
}

// A field of one of a slot's device descriptors, inline or linked.
template <class Read>
u32 read_slot_device(u32 board, u32 slot, u32 linked, const device_access_desc bsp_fru_module_config::*desc,
                     u32 required_type, u32 invalid, Read read) {
  const bsp_fru_module_config* s = fru_slot(board, slot);
  return s ? tolv::desc_field(s->*desc, linked, required_type, invalid, read) : invalid;
}

template <class Read>
u32 read_common_device(u32 board, u32 slot, u32 linked, u32 number, u32 invalid, Read read) {
  const bsp_fru_module_config* s = fru_slot(board, slot);
  const device_access_desc* d = s ? common_device(*s, number) : nullptr;
  return d ? tolv::desc_field(*d, linked, BSP_ACCESS_GPIO, invalid, read) : invalid;
}

// The voltage rail of a module type, searched in FRU slot 0.
const bsp_volt_rail* fru_volt_rail(u32 board, u32 fru_id) {
  const bsp_fru_type_config* t = tolv::fru_type_by_id(fru_slot(board, 0), fru_id);
  return t ? t->volt_rail : nullptr;
}

bool starts_with_nocase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// Slot values: accessor, invalid value, value read from the slot s.
// clang-format off
#define TOLV_FRU_SLOT_VALUES(X)                                      \
  X(tolv_config_get_num_supported_fru_modules, 255, s.num_fru_types) \
  X(tolv_config_get_venhalt_index, 255, tolv::fru_type_index(&s, kVenhaltFruId))
// clang-format on

// Module-type values (slot, type index): accessor, invalid value, value read
// from the type entry t.
// clang-format off
#define TOLV_FRU_TYPE_VALUES(X)                                      \
  X(tolv_config_get_frumod_id, 255, t.fru_id)                        \
  X(tolv_config_get_frumod_num_of_ports, 255, t.num_ports)           \
  X(tolv_config_get_frumod_phy_enable_delay, 0, t.phy_enable_delay)  \
  X(tolv_config_frumod_is_led_hotswappable, 255, t.led_hotswappable) \
  X(tolv_config_frumod_is_olvd_csr_support, 0, t.olvd_csr_support)
// clang-format on

// Module-type values by FRU id (first type entry of the slot with that id).
// clang-format off
#define TOLV_FRU_ID_VALUES(X)                                      \
  X(tolv_config_get_fru_idx, 255, tolv::fru_type_index(s, fru_id)) \
  X(tolv_config_frumod_get_fru_index, 255, tolv::fru_type_index(s, fru_id))
// clang-format on

// Presence-detection and identity-EEPROM fields of a slot: accessor,
// descriptor, access type required on the inline descriptor, invalid value,
// value read from the descriptor d.
// clang-format off
#define TOLV_FRU_SLOT_DEVICE_FIELDS(X)                                                                       \
  X(tolv_config_get_fru_detection_device_access_type, detection, kAnyAccessType, 255, d.access_type)         \
  X(tolv_config_get_fru_detection_device_ctrl, detection, kAnyAccessType, 255, d.device_ctrl & 0xFF)         \
  X(tolv_config_get_fru_detection_device_id, detection, kAnyAccessType, 255, d.device_id)                    \
  X(tolv_config_get_fru_detection_device_address, detection, BSP_ACCESS_GPIO, 255, d.device_address)         \
  X(tolv_config_get_fru_detection_is_i2c_device_mux, detection, kAnyAccessType, 0, d.is_i2c_device_mux != 0) \
  X(tolv_config_get_fru_detection_gpio_port, detection, BSP_ACCESS_GPIO, 255, d.gpio_port)                   \
  X(tolv_config_get_fru_detection_gpio_channel, detection, BSP_ACCESS_GPIO, 255, d.ioexp_channel)            \
  X(tolv_config_get_fru_detection_gpio_direction, detection, BSP_ACCESS_GPIO, 255, d.gpio_direction & 0xFF)  \
  X(tolv_config_get_fru_detection_ioexp_bus, detection, BSP_ACCESS_GPIO, 255, d.ioexp_bus)                   \
  X(tolv_config_get_fru_detection_fpga_register, detection, BSP_ACCESS_FPGA, 255, d.fpga_register & 0xFF)    \
  X(tolv_config_get_fru_detection_fpga_mask, detection, BSP_ACCESS_FPGA, 255, d.fpga_mask & 0xFF)            \
  X(tolv_config_get_fru_detection_i2c_bus, detection, BSP_ACCESS_I2C, 255, d.i2c_bus)                        \
  X(tolv_config_get_fru_detection_i2c_channel, detection, BSP_ACCESS_I2C, 255, d.i2c_channel)                \
  X(tolv_config_get_fru_detection_i2c_device_address, detection, BSP_ACCESS_I2C, 255, d.i2c_addr & 0xFF)     \
  X(tolv_config_get_fru_eeprom_device_access_type, eeprom, kAnyAccessType, 255, d.access_type)               \
  X(tolv_config_get_fru_eeprom_device_ctrl, eeprom, kAnyAccessType, 255, d.device_ctrl & 0xFF)               \
  X(tolv_config_get_fru_eeprom_device_id, eeprom, kAnyAccessType, 255, d.device_id)                          \
  X(tolv_config_get_fru_eeprom_i2c_bus, eeprom, kAnyAccessType, 255, d.i2c_bus)                              \
  X(tolv_config_get_fru_eeprom_i2c_channel, eeprom, kAnyAccessType, 255, d.i2c_channel)                      \
  X(tolv_config_get_fru_eeprom_i2c_device_address, eeprom, kAnyAccessType, 255, d.i2c_addr & 0xFF)           \
  X(tolv_config_get_fru_eeprom_is_i2c_device_mux, eeprom, kAnyAccessType, 0, d.is_i2c_device_mux != 0)
// clang-format on

// Fields of the common devices 1..8 of a slot (all GPIO pins of an I/O
// expander): accessor, value read from the descriptor d.
// clang-format off
#define TOLV_FRU_COMMON_DEVICE_FIELDS(X)                          \
  X(tolv_config_get_fru_common_device_access_type, d.access_type) \
  X(tolv_config_get_fru_common_device_ctrl, d.device_ctrl & 0xFF) \
  X(tolv_config_get_fru_common_device_id, d.device_id)            \
  X(tolv_config_get_fru_common_device_address, d.device_address)  \
  X(tolv_config_get_fru_common_ioexp_bus, d.ioexp_bus)            \
  X(tolv_config_get_fru_common_gpio_port, d.gpio_port)            \
  X(tolv_config_get_fru_common_gpio_channel, d.ioexp_channel)     \
  X(tolv_config_get_fru_common_gpio_direction, d.gpio_direction & 0xFF)
// clang-format on

#define TOLV_DEFINE_FRU_SLOT_VALUE(name, invalid, expr)                                                 \
  u32 name(u32 board, u32 slot) {                                                                       \
    return read_slot(board, slot, invalid, [](const bsp_fru_module_config& s) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_FRU_TYPE_VALUE(name, invalid, expr)                             \
  u32 name(u32 board, u32 slot, u32 fru_index) {                                    \
    return read_fru_type(board, slot, fru_index, invalid,                           \
                         [](const bsp_fru_type_config& t) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_FRU_ID_VALUE(name, invalid, expr)       \
  u32 name(u32 board, u32 slot, u32 fru_id) {               \
    const bsp_fru_module_config* s = fru_slot(board, slot); \
    return s ? static_cast<u32>(expr) : invalid;            \
  }
#define TOLV_DEFINE_FRU_SLOT_DEVICE_FIELD(name, desc, required, invalid, expr)                    \
  u32 name(u32 board, u32 slot, u32 linked) {                                                     \
    return read_slot_device(board, slot, linked, &bsp_fru_module_config::desc, required, invalid, \
                            [](const device_access_desc& d) -> u32 { return expr; });             \
  }
#define TOLV_DEFINE_FRU_COMMON_DEVICE_FIELD(name, expr)                                 \
  u32 name(u32 board, u32 slot, u32 linked, u32 number) {                               \
    return read_common_device(board, slot, linked, number, 255,                         \
                              [](const device_access_desc& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_FRU_VOLT_RAIL_FIELD(name, fru_name, type, invalid, expr) \
  type fru_name(u32 board, u32 fru_id) {                                     \
    const bsp_volt_rail* rail = fru_volt_rail(board, fru_id);                \
    if (!rail) return invalid;                                               \
    const bsp_volt_rail& r = *rail;                                          \
    return expr;                                                             \
  }

extern "C" {

TOLV_FRU_SLOT_VALUES(TOLV_DEFINE_FRU_SLOT_VALUE)
TOLV_FRU_TYPE_VALUES(TOLV_DEFINE_FRU_TYPE_VALUE)
TOLV_FRU_ID_VALUES(TOLV_DEFINE_FRU_ID_VALUE)
TOLV_FRU_SLOT_DEVICE_FIELDS(TOLV_DEFINE_FRU_SLOT_DEVICE_FIELD)
TOLV_FRU_COMMON_DEVICE_FIELDS(TOLV_DEFINE_FRU_COMMON_DEVICE_FIELD)
TOLV_VOLT_RAIL_FIELDS(TOLV_DEFINE_FRU_VOLT_RAIL_FIELD)

u32 tolv_config_is_fru_volt_rail_marginable(u32 board, u32 fru_id) {
  const bsp_volt_rail* rail = fru_volt_rail(board, fru_id);
  return rail ? rail->marginable : 0;
}

u32 tolv_config_get_fru_id(u32, u32 number) {
  return number >= 1 && number <= std::size(kFruIdsByNumber) ? kFruIdsByNumber[number - 1] : 0;
}

const bsp_fru_type_config* tolv_find_board_fru_module_config(u32 board, u32 slot, u32 fru_id) {
  return tolv::fru_type_by_id(fru_slot(board, slot), fru_id);
}

u32 tolv_config_is_fru_sfp_type_40G(u32 board, u32 slot, u32 fru_id) {
  const bsp_fru_type_config* t = tolv::fru_type_by_id(fru_slot(board, slot), fru_id);
  return t ? t->sfp_type_40g : 0;
}

u32 tolv_find_matching_fru_port(u32 board, u32 slot, u32 fru_id, u32 lpn) {
  const bsp_fru_type_config* t = tolv::fru_type_by_id(fru_slot(board, slot), fru_id);
  for (u32 i = 0; t && t->ports && i < t->num_ports; ++i)
    if (t->ports[i].lpn == lpn) return 1;
  return 0;
}

// Works on the current board; FRU number 4 (no module) matches nothing.
u32 tolv_config_get_fru_index(u32 number) {
  u32 fru_id = tolv_config_get_fru_id(0, number);
  if (fru_id == 0) return 255;
  return tolv::fru_type_index(fru_slot(tolv::current_board(), 0), fru_id);
}

u32 tolv_config_get_max_fru_ports(void) {
  const bsp_board_config* b = tolv::current_board();
  u32 most = 0;
  for (u32 slot = 0; b && b->fru_module_slots && slot < b->num_fru_module_slots; ++slot) {
    const bsp_fru_module_config& s = b->fru_module_slots[slot];
    for (u32 i = 0; s.fru_types && i < s.num_fru_types; ++i)
      if (s.fru_types[i].num_ports > most) most = s.fru_types[i].num_ports;
  }
  return most;
}

// 0 the detection descriptor, 1..7 the common devices 1..7, 8 common device 8.
const device_access_desc* tolv_config_get_fru_device_access(u32 board, u32 slot, u32 which) {
  const bsp_fru_module_config* s = fru_slot(board, slot);
  if (!s) return nullptr;
  return which == 0 ? &s->detection : common_device(*s, which);
}

// Every argument is read; a missing one builds nothing.
device_access_desc* tolv_update_device_access_data(const u8* mux, const u8* ioexp_bus, const u16* mux_addr,
                                                   const u8* mux_channel, const u8* device_address,
                                                   const u8* gpio_port, const u8* ioexp_channel,
                                                   const u32* gpio_data) {
  if (!mux || !ioexp_bus || !mux_addr || !mux_channel || !device_address || !gpio_port || !ioexp_channel ||
      !gpio_data)
    return nullptr;
  auto* d = static_cast<device_access_desc*>(
      __selva_calloc(1, sizeof(device_access_desc), "device_access_desc", SELVA_SITE));
  if (!d) return nullptr;
  d->access_type = BSP_ACCESS_GPIO;
  d->device_ctrl = 1;
  d->is_i2c_device_mux = *mux;
  d->mux = *mux;
  if (*mux) {
    d->mux_addr = *mux_addr;
    d->mux_channel = *mux_channel;
  }
  d->ioexp_bus = *ioexp_bus;
  d->device_address = *device_address;
  d->gpio_port = *gpio_port;
  d->ioexp_channel = *ioexp_channel;
  d->gpio_data = *gpio_data;
  return d;
}

// Boards of the sub-brand's own models take only its modules; on the other
// model-coded and pembrik boards the chassis boot mode decides.
u32 tolv_config_fru_permit(const char* pid, const char* prefix, u32 fru_id) {
  if (!pid || !prefix) return 1;
  tolv::trace(TOLV_MSG_FRU_PERMIT, VTLOG_DEBUG, pid, prefix);
  u32 model = tolv_config_get_board_model(this_board_id);
  if (tolv::is_one_of(model, kSubBrandOnlyModels)) return starts_with_nocase(pid, prefix);
  if (!tolv_config_is_pembrik_board_id(this_board_id) && model == 0) return 1;
  if (!ordo_get_boolean_local_chassis(kSubBrandBootModeKey, nullptr)) return !starts_with_nocase(pid, prefix);
  return tolv::is_one_of(fru_id, kSubBrandBootFruIds);
}

}  // extern "C"
