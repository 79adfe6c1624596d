// Environment monitoring data: temperature sensors and their conversion, fan
// control and thermal curves, voltage rails and their margining, front-end
// power supplies, alarms, the console, buttons and reset objects.
#include <iterator>

#include "tolv_internal.h"

namespace {

using tolv::read_board;

// Value every hot-spot curve getter returns when the board has no fan table or no hot-spot curve.
// It is a float, so callers must compare the result against 255.0f, not an integer sentinel.
constexpr float kNoCurveValue = 255.0f;
// Length of kFepGroupsByNumber. tolv_config_get_num_feps rejects any group number at or above it
// before indexing that array, so the two must grow together.
constexpr u32 kFepGroups = 5;
// The mode_btn_access value that means the mode button is read through the FPGA.
// tolv_config_is_mode_btn_access_fpga answers 1 only on equality. Any other value, or a board
// without an LED block, answers 0.
constexpr u32 kModeButtonThroughFpga = 2;
// tolv_config_get_console maps which 0..2 onto desc[2 + which], so which = 2 reads desc[4]. Any
// which of 3 or more answers null before the array is touched.
constexpr u32 kConsoleDescs = 3;      // console descriptors 2, 3 and 4
// The bus and address accessors read only desc[0] and desc[1]. Together with kConsoleDescs, the
// five console slots split into two ranges that never overlap.
constexpr u32 kConsoleAddresses = 2;  // console descriptors 0 and 1

// ---- Fans and thermal curves ----------------------------------------------------

const bsp_fan_table_config* fan_table(const bsp_board_config* b) { return b ? b->fan_table : nullptr; }

// Returns null when the board record or its fan table is missing, so callers test only the result.
const bsp_fan_speed_table* speed_table(const bsp_board_config* b) {
  const bsp_fan_table_config* t = fan_table(b);
  return t ? t->fan_speed_table : nullptr;
}

// Looks up the board record and applies read to its fan table. When the record or fan table is
// missing it answers invalid, which each row chooses: 255 for the access type, 0 for the
// temperature limits.
template <class Read>
u32 read_fan_table(u32 board, u32 invalid, Read read) {
  const bsp_fan_table_config* t = fan_table(tolv::lookup(board));
  return t ? static_cast<u32>(read(*t)) : invalid;
}

// Same as read_fan_table one level deeper. The count accessors pass 255 here, so a board without a
// speed table answers 255 entries, not zero.
template <class Read>
u32 read_speed_table(u32 board, u32 invalid, Read read) {
  const bsp_fan_speed_table* t = speed_table(tolv::lookup(board));
  return t ? static_cast<u32>(read(*t)) : invalid;
}

// Entry `entry` of one of the speed table's lists, NULL beyond its count.
template <class Entry>
const Entry* speed_entry(u32 board, const Entry* const bsp_fan_speed_table::*list,
                         const u8 bsp_fan_speed_table::*count, u32 entry) {
  // The two member pointers pick one of the table's three lists and the count that belongs to it.
  // tolv::list_entry then bounds entry by that count, so one template serves normal, alternative
  // and reference entries.
  const bsp_fan_speed_table* t = speed_table(tolv::lookup(board));
  return t ? tolv::list_entry(t->*list, t->*count, entry) : nullptr;
}

// Each wrapper fixes a list together with its own count field. Pairing one list with another
// list's count would let indexes run past the shorter list.
const bsp_fan_speed_entry* normal_entry(u32 board, u32 entry) {
  return speed_entry(board, &bsp_fan_speed_table::normal, &bsp_fan_speed_table::num_normal, entry);
}
const bsp_fan_speed_entry* alt_entry(u32 board, u32 entry) {
  return speed_entry(board, &bsp_fan_speed_table::alt, &bsp_fan_speed_table::num_alt, entry);
}
const bsp_fan_reference_entry* reference_entry(u32 board, u32 entry) {
  return speed_entry(board, &bsp_fan_speed_table::reference, &bsp_fan_speed_table::num_reference, entry);
}

// Temperatures are signed and answered sign-extended; 255 without an entry.
template <class Read>
s32 read_speed_entry(const bsp_fan_speed_entry* e, Read read) {
  // An entry index past its list's count gives a null entry and so 255, the same answer as a board
  // with no speed table at all.
  return e ? static_cast<s32>(read(*e)) : 255;
}

// Shared by the hot-spot curve getters and tolv_config_get_fan_curve_hotspot_type. Null covers an
// unknown board, a missing fan table and a missing curve alike.
const bsp_hotspot_curve* hotspot_curve(u32 board) {
  const bsp_fan_table_config* t = fan_table(tolv::lookup(board));
  return t ? t->hotspot_curve : nullptr;
}

// ---- Voltage rails --------------------------------------------------------------

const bsp_volt_rail_entry* volt_rail(u32 board, u32 rail) {
  // The rail block holds an array and its count. tolv::list_entry bounds rail by that count, so a
  // rail number beyond the board's rails answers null, as does a board without a rail block.
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_volt_rail_config* v = b ? b->volt_rails : nullptr;
  return v ? tolv::list_entry(v->rails, v->count, rail) : nullptr;
}

// ---- Front-end power supplies ---------------------------------------------------

const bsp_fep_config* fep_block(u32 board) {
  // Every front-end power-supply accessor starts here. Null means an unknown board or no
  // power-supply block. read_fep_desc and tolv_config_get_num_feps trace that case, while the
  // remaining accessors answer silently.
  const bsp_board_config* b = tolv::lookup(board);
  return b ? b->fep : nullptr;
}

// Descriptor groups by number: 0 EEPROM, 1 PMBus, 2 signal, 3 I2C
// multiplexer, 4 load-shed signal.
constexpr const bsp_fep_group bsp_fep_config::*kFepGroupsByNumber[kFepGroups] = {
    &bsp_fep_config::eeprom, &bsp_fep_config::pmbus, &bsp_fep_config::signal, &bsp_fep_config::i2c_mux,
    &bsp_fep_config::loadshed};

// The first descriptor of a group, NULL when the group lists none.
const device_access_desc* first_fep_desc(u32 board, const bsp_fep_group bsp_fep_config::*group) {
  // The signal, load-shed and multiplexer accessors consult only descriptor 0 of their group. Both
  // the list pointer and the count are checked, so an empty group and a null list give the same
  // null.
  const bsp_fep_config* f = fep_block(board);
  if (!f) return nullptr;
  const bsp_fep_group& g = f->*group;
  return g.descs && g.count ? &g.descs[0] : nullptr;
}

// What a power-supply lookup traces: no block, a count without a list, no
// descriptor of that power supply.
struct FepTraces {
  // Each accessor passes its own three messages, so the log tells which lookup failed and at which
  // step.
  tolv_msg no_block, no_list, no_match;
};

// A field of the descriptor of power supply `fep` (matched on its instance
// byte) in a group.
template <class Read>
u32 read_fep_desc(u32 board, const bsp_fep_group bsp_fep_config::*group, u32 fep, const FepTraces& t,
                  Read read) {
  // No power-supply block: the no_block message is traced and 255 returned.
  const bsp_fep_config* f = fep_block(board);
  if (!f) {
    tolv::trace(t.no_block, VTLOG_ERROR);
    return 255;
  }
  const bsp_fep_group& g = f->*group;
  // A nonzero count with no list is traced apart from a miss. A zero count falls through to the
  // loop, which does not run, so it traces no_match. For example, count 0 gives the no_match trace
  // and 255.
  if (g.count && !g.descs) {
    tolv::trace(t.no_list, VTLOG_ERROR);
    return 255;
  }
  // The match is on the instance byte, not the position: fep 2 finds the descriptor whose instance
  // is 2 wherever it sits. With duplicate instances, the first one wins.
  for (u32 i = 0; i < g.count; ++i)
    if (g.descs[i].instance == fep) return static_cast<u32>(read(g.descs[i]));
  tolv::trace(t.no_match, VTLOG_ERROR);
  return 255;
}

// A field of a group's first descriptor; `no_desc`, when given, is traced
// whenever there is none.
template <class Read>
u32 read_first_fep_desc(u32 board, const bsp_fep_group bsp_fep_config::*group, const tolv_msg* no_desc,
                        Read read) {
  // A null no_desc makes the failure silent. The signal bus and load-shed accessors pass null, so
  // they answer 255 without a trace.
  const device_access_desc* d = first_fep_desc(board, group);
  if (!d) {
    if (no_desc) tolv::trace(*no_desc, VTLOG_ERROR);
    return 255;
  }
  return static_cast<u32>(read(*d));
}
// read_first_fep_desc takes its message by pointer, with null meaning no trace. Each message it
// may trace therefore needs an object with an address.
constexpr tolv_msg kSignalAddressNoCfg = TOLV_MSG_FEP_SIGNAL_ADDR_NO_CFG;
constexpr tolv_msg kSignalMuxNoCfg = TOLV_MSG_FEP_SIGNAL_MUX_NO_CFG;
constexpr tolv_msg kMuxAddressNoCfg = TOLV_MSG_FEP_MUX_ADDRESS_NO_CFG;

// ---- Alarms, reset objects ---------------------------------------------------------

const bsp_alarm_group* alarm_group(u32 key) {
  // The board comes from tolv::current_board(), not from an id argument, so alarm lookups always
  // follow the currently selected board. Groups are matched on key and the first match wins. A
  // missing alarm block, list or key answers null.
  const bsp_board_config* b = tolv::current_board();
  const bsp_alarm_config* a = b ? b->alarms : nullptr;
  for (u32 i = 0; a && a->groups && i < a->count; ++i)
    if (a->groups[i].key == key) return &a->groups[i];
  return nullptr;
}

// Entry `object` of the reset object table; the table has no count, so the
// object number is the caller's.
const bsp_reset_object* reset_object(u32 board, u32 object) {
  // Answers only when the board record, its ports block and its reset object table are all
  // present. The object number indexes the table unchecked, so it must lie within the board's
  // table.
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || !b->reset_objects) return nullptr;
  return &b->reset_objects[object];
}

// 255 whenever reset_object answers null.
template <class Read>
u32 read_reset_object(u32 board, u32 object, Read read) {
  const bsp_reset_object* r = reset_object(board, object);
  return r ? static_cast<u32>(read(*r)) : 255;
}

}  // namespace

// Fan-table values: accessor, invalid value, value read from the table t.
// clang-format off
#define TOLV_FAN_TABLE_VALUES(X)                                                     \
  X(tolv_config_get_thermal_feature_access_type, 255, t.thermal_feature_access_type) \
  X(tolv_config_get_max_zemra_temp, 0, t.max_zemra_temp)                             \
  X(tolv_config_get_min_zemra_temp, 0, t.min_zemra_temp)
// clang-format on

// Fan speed table counts: accessor, value read from the speed table t.
// clang-format off
#define TOLV_SPEED_TABLE_COUNTS(X)                         \
  X(tolv_config_get_normal_fantable_entries, t.num_normal) \
  X(tolv_config_get_alt_num_fantable_entries, t.num_alt)   \
  X(tolv_config_get_fan_dutycycle_entries, t.num_reference)
// clang-format on

// Fields of the normal and alternative speed entries: accessor of the normal
// entry, of the alternative entry, value read from the entry e.
// clang-format off
#define TOLV_SPEED_ENTRY_FIELDS(X)                                            \
  X(tolv_config_get_tamb_lo, tolv_config_get_alt_tamb_lo, e.tamb_lo)          \
  X(tolv_config_get_tamb_hi, tolv_config_get_alt_tamb_hi, e.tamb_hi)          \
  X(tolv_config_get_duty_cycle, tolv_config_get_alt_duty_cycle, e.duty_cycle) \
  X(tolv_config_get_fan_rpm, tolv_config_get_alt_fan_rpm, e.fan_rpm)
// clang-format on

// Fields of the speed table's entries: accessor, entry lookup, invalid
// value, value read from the entry e.
// clang-format off
#define TOLV_SPEED_LIST_VALUES(X)                                                     \
  X(tolv_config_get_reference_dutycycle, reference_entry, 255, e.reference_dutycycle) \
  X(tolv_config_get_reference_offset, reference_entry, 255, e.reference_offset)       \
  X(tolv_config_get_normal_poe_load, normal_entry, 255, e.poe_load)                   \
  X(tolv_config_get_alt_poe_load, alt_entry, 255, e.poe_load)
// clang-format on

// Fan curve constants: accessor, record block, field.
// clang-format off
#define TOLV_FAN_CONSTANTS(X)                                  \
  X(tolv_config_get_fan_inlet_cold, fan_curve, fan_inlet_cold) \
  X(tolv_config_get_fan_pwm_cold, fan_curve, fan_pwm_cold)     \
  X(tolv_config_get_fan_mmult, fan_curve, fan_mmult)           \
  X(tolv_config_get_fan_mdiv, fan_curve, fan_mdiv)             \
  X(tolv_config_get_fan_xconst, fan_curve, fan_xconst)         \
  X(tolv_config_get_fan_yconst, fan_curve, fan_yconst)         \
  X(tolv_config_get_ucsds_m, ucsds, ucsds_m)                   \
  X(tolv_config_get_ucsds_y, ucsds, ucsds_y)
// clang-format on

// The hot-spot curve constants: getter, field.
// clang-format off
#define TOLV_HOTSPOT_CURVE_FIELDS(X)                      \
  X(tolv_config_get_delta_hspt_a_cold, delta_hspt_a_cold) \
  X(tolv_config_get_delta_hspt_b_cold, delta_hspt_b_cold) \
  X(tolv_config_get_delta_hspt_d_cold, delta_hspt_d_cold) \
  X(tolv_config_get_hspt_a_hot, hspt_a_hot)               \
  X(tolv_config_get_hspt_b_hot, hspt_b_hot)               \
  X(tolv_config_get_hspt_d_hot, hspt_d_hot)               \
  X(tolv_config_get_inlet_cold, inlet_cold)               \
  X(tolv_config_get_inlet_hot, inlet_hot)                 \
  X(tolv_config_get_m1, m1)                               \
  X(tolv_config_get_x1, x1)                               \
  X(tolv_config_get_c2, c2)                               \
  X(tolv_config_get_c3, c3)                               \
  X(tolv_config_get_ms, ms)                               \
  X(tolv_config_get_xs, xs)                               \
  X(tolv_config_get_ys, ys)                               \
  X(tolv_config_get_ma, ma)                               \
  X(tolv_config_get_xa, xa)                               \
  X(tolv_config_get_ya, ya)                               \
  X(tolv_config_get_mb, mb)                               \
  X(tolv_config_get_xb, xb)                               \
  X(tolv_config_get_yb, yb)                               \
  X(tolv_config_get_md, md)                               \
  X(tolv_config_get_xd, xd)                               \
  X(tolv_config_get_yd, yd)
// clang-format on

// Voltage-rail values beyond the shared head: accessor, invalid value, value
// read from the entry e.
// clang-format off
#define TOLV_VOLT_RAIL_ENTRY_VALUES(X)                         \
  X(tolv_config_get_volt_rail_attrib, 255, e.attrib)           \
  X(tolv_config_get_volt_rail_access_type, 255, e.access_type) \
  X(tolv_config_get_volt_rail_adm_monitor, 0, e.adm_monitor)   \
  X(tolv_config_get_volt_rail_io_expander, 0, e.io_expander)   \
  X(tolv_config_get_volt_rail_chip_info, 0, e.chip_info)       \
  X(tolv_config_get_volt_rail_chip_value, 0, e.chip_value)     \
  X(tolv_config_get_volt_rail_num_chip, 0, e.num_chip)         \
  X(tolv_config_get_volt_rail_set_margin, 0, e.set_margin)
// clang-format on

// Speed-table values: accessor, invalid value, value read from the table t.
// clang-format off
#define TOLV_SPEED_TABLE_VALUES(X)                                                     \
  X(tolv_config_get_fancurve_min_poe_load, 255, t.min_poe_load ? t.min_poe_load : 255) \
  X(tolv_config_get_fancurve_max_poe_load, 255, t.max_poe_load ? t.max_poe_load : 255) \
  X(tolv_config_is_normal_fancurve_dep_on_poe, 0, t.normal_fancurve_dep_on_poe)        \
  X(tolv_config_is_alt_fancurve_dep_on_poe, 0, t.alt_fancurve_dep_on_poe)
// clang-format on

// Platform-manager settings: accessor, field.
// clang-format off
#define TOLV_PLATFORM_MANAGER_VALUES(X)                                      \
  X(tolv_config_is_multi_airflow_fan_supported, multi_airflow_fan_supported) \
  X(tolv_config_platform_manager_is_thermal_supported, thermal_supported)    \
  X(tolv_config_platform_manager_is_fep_supported, fep_supported)
// clang-format on

// Fields of a power supply's descriptor (matched on its instance byte) in a
// descriptor group: accessor, group, traces for no block, a count without a
// list and no descriptor of that power supply, value read from the
// descriptor d.
// clang-format off
#define TOLV_FEP_DESC_FIELDS(X)                                                                              \
  X(tolv_config_get_fep_eeprom_address, eeprom, TOLV_MSG_FEP_EEPROM_ADDR_NO_CFG,                             \
    TOLV_MSG_FEP_EEPROM_ADDR_NO_LIST, TOLV_MSG_FEP_EEPROM_ADDR_NO_MATCH, d.i2c_addr)                         \
  X(tolv_config_get_fep_eeprom_bus, eeprom, TOLV_MSG_FEP_EEPROM_BUS_NO_CFG, TOLV_MSG_FEP_EEPROM_BUS_NO_LIST, \
    TOLV_MSG_FEP_EEPROM_BUS_NO_MATCH, d.i2c_bus)                                                             \
  X(tolv_config_get_fep_pmbus_address, pmbus, TOLV_MSG_FEP_PMBUS_ADDR_NO_CFG,                                \
    TOLV_MSG_FEP_PMBUS_ADDR_NO_LIST, TOLV_MSG_FEP_PMBUS_ADDR_NO_MATCH, d.i2c_addr)                           \
  X(tolv_config_get_fep_pmbus_bus, pmbus, TOLV_MSG_FEP_PMBUS_BUS_NO_CFG, TOLV_MSG_FEP_PMBUS_BUS_NO_LIST,     \
    TOLV_MSG_FEP_PMBUS_BUS_NO_MATCH, d.i2c_bus)                                                              \
  X(tolv_config_get_fep_eeprom_i2c_mux_channel, eeprom, TOLV_MSG_FEP_EEPROM_MUX_NO_CFG,                      \
    TOLV_MSG_FEP_EEPROM_MUX_NO_LIST, TOLV_MSG_FEP_EEPROM_MUX_NO_MATCH, d.i2c_channel)                        \
  X(tolv_config_get_fep_pmbus_i2c_mux_channel, pmbus, TOLV_MSG_FEP_PMBUS_MUX_NO_CFG,                         \
    TOLV_MSG_FEP_PMBUS_MUX_NO_LIST, TOLV_MSG_FEP_PMBUS_MUX_NO_MATCH, d.i2c_channel)
// clang-format on

// Board values: accessor, invalid value, value read from the record b.
// clang-format off
#define TOLV_ENV_BOARD_VALUES(X)                                                                      \
  X(tolv_config_get_num_temp_sensors, 0, b.temp_sensors ? b.temp_sensors->count : 0)                  \
  X(tolv_config_get_tvsense_status_reg_access_type, 255,                                              \
    b.tvsense ? b.tvsense->tvsense_status_reg_access_type : 255)                                      \
  X(tolv_config_get_thermal_register_values, 0, b.thermal_register_values)                            \
  X(tolv_config_get_num_volt_rails, 0, b.volt_rails ? b.volt_rails->count : 0)                        \
  X(tolv_config_get_fep_feature_access_type, 255, b.fep ? b.fep->fep_feature_access_type : 255)       \
  X(tolv_config_get_beacon_btn_signal, 0, b.beacon_btn_signal)                                        \
  X(tolv_config_get_mode_btn_signal, 0, b.mode_btn_signal)                                            \
  X(tolv_config_is_mode_btn_access_fpga, 0, b.led&& b.led->mode_btn_access == kModeButtonThroughFpga) \
  X(tolv_config_is_fan_table_supported, 0, b.fan_table ? b.fan_table->fan_table_supported : 0)        \
  X(tolv_config_is_beacon_led_supported, 0,                                                           \
    b.ports&& b.platform_manager ? b.platform_manager->beacon_led_supported : 0)
// clang-format on

#define TOLV_DEFINE_FEP_DESC_FIELD(name, group, no_block, no_list, no_match, expr)          \
  u32 name(u32 board, u32 fep) {                                                            \
    return read_fep_desc(board, &bsp_fep_config::group, fep, {no_block, no_list, no_match}, \
                         [](const device_access_desc& d) -> u32 { return expr; });          \
  }
// Each DEFINE macro turns one row of its list macro into one C-linkage function. The lambdas
// capture nothing, so each row's expression may name only the lambda parameter (t, e, b or d) and
// constants.
#define TOLV_DEFINE_FAN_TABLE_VALUE(name, invalid, expr)                                              \
  u32 name(u32 board) {                                                                               \
    return read_fan_table(board, invalid, [](const bsp_fan_table_config& t) -> u32 { return expr; }); \
  }
// Counts share the fixed invalid value 255 instead of a per-row one.
#define TOLV_DEFINE_SPEED_TABLE_COUNT(name, expr)                                                  \
  u32 name(u32 board) {                                                                            \
    return read_speed_table(board, 255, [](const bsp_fan_speed_table& t) -> u32 { return expr; }); \
  }
// One row defines both the normal and the alternative accessor with the same expression against
// the two lists, so the pair cannot read different fields.
#define TOLV_DEFINE_SPEED_ENTRY_FIELD(name, alt_name, expr)                                                 \
  s32 name(u32 board, u32 entry) {                                                                          \
    return read_speed_entry(normal_entry(board, entry), [](const bsp_fan_speed_entry& e) { return expr; }); \
  }                                                                                                         \
  s32 alt_name(u32 board, u32 entry) {                                                                      \
    return read_speed_entry(alt_entry(board, entry), [](const bsp_fan_speed_entry& e) { return expr; });    \
  }
// block names a pointer member of the board record (fan_curve or ucsds). A missing board or
// missing block answers 255. For example, the fan_mdiv row reads b.fan_curve->fan_mdiv.
#define TOLV_DEFINE_FAN_CONSTANT(name, block, field)                                                         \
  u32 name(u32 board) {                                                                                      \
    return read_board<u32>(board, 255,                                                                       \
                           [](const bsp_board_config& b) -> u32 { return b.block ? b.block->field : 255; }); \
  }
// Float getters: each answers one field of the board's hot-spot curve, or kNoCurveValue when there
// is none.
#define TOLV_DEFINE_HOTSPOT_CURVE_FIELD(name, field)   \
  float name(u32 board) {                              \
    const bsp_hotspot_curve* c = hotspot_curve(board); \
    return c ? c->field : kNoCurveValue;               \
  }
// The row's expression sees r, the head every rail entry shares. Return type and invalid value
// come from the row, so these getters can differ in type from the u32 entry getters below.
#define TOLV_DEFINE_VOLT_RAIL_FIELD(name, fru_name, type, invalid, expr) \
  type name(u32 board, u32 rail) {                                       \
    const bsp_volt_rail_entry* e = volt_rail(board, rail);               \
    if (!e) return invalid;                                              \
    const bsp_volt_rail& r = e->rail;                                    \
    return expr;                                                         \
  }
// The row's expression reads fields of the whole entry e, beyond the shared head. An unknown rail
// answers the row's invalid value.
#define TOLV_DEFINE_VOLT_RAIL_ENTRY_VALUE(name, invalid, expr) \
  u32 name(u32 board, u32 rail) {                              \
    const bsp_volt_rail_entry* found = volt_rail(board, rail); \
    if (!found) return invalid;                                \
    const bsp_volt_rail_entry& e = *found;                     \
    return expr;                                               \
  }
// The PoE load rows map a stored 0 to 255, so a missing table and a zero load both answer 255,
// while the two dependency flags answer 0.
#define TOLV_DEFINE_SPEED_TABLE_VALUE(name, invalid, expr)                                             \
  u32 name(u32 board) {                                                                                \
    return read_speed_table(board, invalid, [](const bsp_fan_speed_table& t) -> u32 { return expr; }); \
  }
// 0 when the board record or its platform-manager block is missing.
#define TOLV_DEFINE_PLATFORM_MANAGER_VALUE(name, field)                     \
  u32 name(u32 board) {                                                     \
    return read_board<u32>(board, 0, [](const bsp_board_config& b) -> u32 { \
      return b.platform_manager ? b.platform_manager->field : 0;            \
    });                                                                     \
  }

extern "C" {

// Each line below expands one list into its accessors. For example, the row
// X(tolv_config_get_mdiv...) pattern turns X(tolv_config_get_fan_mdiv, fan_curve, fan_mdiv) into
// u32 tolv_config_get_fan_mdiv(u32 board), which reads b.fan_curve->fan_mdiv.
TOLV_FAN_TABLE_VALUES(TOLV_DEFINE_FAN_TABLE_VALUE)
TOLV_SPEED_TABLE_COUNTS(TOLV_DEFINE_SPEED_TABLE_COUNT)
TOLV_SPEED_ENTRY_FIELDS(TOLV_DEFINE_SPEED_ENTRY_FIELD)
TOLV_SPEED_LIST_VALUES(TOLV_DEFINE_ENTRY_VALUE)
TOLV_FAN_CONSTANTS(TOLV_DEFINE_FAN_CONSTANT)
TOLV_HOTSPOT_CURVE_FIELDS(TOLV_DEFINE_HOTSPOT_CURVE_FIELD)
TOLV_VOLT_RAIL_FIELDS(TOLV_DEFINE_VOLT_RAIL_FIELD)
TOLV_VOLT_RAIL_ENTRY_VALUES(TOLV_DEFINE_VOLT_RAIL_ENTRY_VALUE)
TOLV_ENV_BOARD_VALUES(TOLV_DEFINE_BOARD_VALUE)
TOLV_SPEED_TABLE_VALUES(TOLV_DEFINE_SPEED_TABLE_VALUE)
TOLV_PLATFORM_MANAGER_VALUES(TOLV_DEFINE_PLATFORM_MANAGER_VALUE)
TOLV_FEP_DESC_FIELDS(TOLV_DEFINE_FEP_DESC_FIELD)

// ---- Temperature ------------------------------------------------------------------

u32 tolv_config_get_temp_sensors_data(u32 board, u32 sensor_id) {
  // Sensors are matched on sensor_id, not position, and the first match wins. A missing sensor
  // block, list or id answers 0, so a stored data of 0 reads the same as a missing sensor.
  return read_board<u32>(board, 0, [sensor_id](const bsp_board_config& b) -> u32 {
    const bsp_temp_sensor_config* t = b.temp_sensors;
    for (u32 i = 0; t && t->sensors && i < t->count; ++i)
      if (t->sensors[i].sensor_id == sensor_id) return t->sensors[i].data;
    return 0;
  });
}

// The conversion itself is a function pointer in the tvsense block that comes with the board
// tables. raw and arg are passed to it unchanged. A missing board, tvsense block or function
// answers 255.
u32 tolv_config_convert_reg_to_zemra_temp(u32 board, u32 raw, u32 arg) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->tvsense || !b->tvsense->convert) return 255;
  return b->tvsense->convert(raw, arg);
}

// ---- Fans -------------------------------------------------------------------------

// Brenn boards list their fans on their own; the others count them in the
// PoE block.
u32 tolv_config_get_num_fans(u32 board) {
  // An unknown board answers 255, while a known board lacking the relevant block answers 0. The
  // Brenn test is made on the id, before either block is read.
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return 255;
  if (tolv_config_is_brenn_board_id(board)) return b->fans ? b->fans->num_fans : 0;
  return b->mcu_poe ? b->mcu_poe->num_fans : 0;
}

// 255 when the board has no hot-spot curve.
u32 tolv_config_get_fan_curve_hotspot_type(u32 board) {
  const bsp_hotspot_curve* c = hotspot_curve(board);
  return c ? c->fan_curve_hotspot_type : 255;
}

// Fan support means only that the board record has a fan table pointer. Its contents are not
// consulted.
u32 tolv_config_is_fan_supported(u32 board) {
  return read_board<u32>(board, 0, [](const bsp_board_config& b) -> u32 { return b.fan_table != nullptr; });
}

// The fan block of the boards that list their fans: fan `fan` below its count.
const device_access_desc* tolv_config_get_fan_gpio_details(u32 board, u32 fan) {
  // fan is bounded by num_fans, so fan equal to num_fans answers null. The result is the address
  // of the array element in the board tables.
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_fan_config* f = b ? b->fans : nullptr;
  if (!f || !f->gpio || fan >= f->num_fans) return nullptr;
  return &f->gpio[fan];
}

// 0 when the fan block, its LED list or the fan number is missing.
u32 tolv_config_get_fan_led(u32 board, u32 fan) {
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_fan_config* f = b ? b->fans : nullptr;
  if (!f || !f->led || fan >= f->num_fans) return 0;
  return f->led[fan];
}

// ---- Voltage rails ----------------------------------------------------------------

u32 tolv_config_is_volt_rail_marginable(u32 board, u32 rail) {
  // Answers 0 both for a rail that cannot be margined and for an unknown rail.
  const bsp_volt_rail_entry* e = volt_rail(board, rail);
  return e ? e->rail.marginable : 0;
}

// Answers the address held in the entry, so it can be null even for a known rail. A caller must
// check it before reading.
const u32* tolv_config_get_volt_rail_vm_low(u32 board, u32 rail) {
  const bsp_volt_rail_entry* e = volt_rail(board, rail);
  return e ? e->vm_low : nullptr;
}

const u32* tolv_config_get_volt_rail_vm_high(u32 board, u32 rail) {
  const bsp_volt_rail_entry* e = volt_rail(board, rail);
  return e ? e->vm_high : nullptr;
}

// A nonzero io_expander field means margining goes through the IO expander. The comparison makes
// the answer exactly 1 or 0.
u32 tolv_config_is_vol_margin_thru_io_expander(u32 board, u32 rail) {
  const bsp_volt_rail_entry* e = volt_rail(board, rail);
  return e && e->io_expander != 0;
}

// Same pattern on chip_info. A rail may answer 1 here and in the IO-expander test at once, since
// the two fields are read independently.
u32 tolv_config_is_vol_margin_thru_chip_controller(u32 board, u32 rail) {
  const bsp_volt_rail_entry* e = volt_rail(board, rail);
  return e && e->chip_info != 0;
}

// ---- Front-end power supplies -------------------------------------------------------

u32 tolv_config_get_num_feps(u32 board, u32 group) {
  // The group number selects a descriptor group through kFepGroupsByNumber: group 1 answers the
  // PMBus count, and group 5 is traced and answers 0. A missing block is traced too.
  const bsp_fep_config* f = fep_block(board);
  if (!f) {
    tolv::trace(TOLV_MSG_FEP_COUNT_NO_CFG, VTLOG_ERROR);
    return 0;
  }
  if (group >= kFepGroups) {
    tolv::trace(TOLV_MSG_FEP_COUNT_BAD_GROUP, VTLOG_ERROR, group);
    return 0;
  }
  return (f->*kFepGroupsByNumber[group]).count;
}

// An empty string counts as no fixed part id. Callers get either a non-empty string or null.
const char* tolv_config_fixed_fep_pid(u32 board) {
  const bsp_fep_config* f = fep_block(board);
  return f && f->fixed_pid && f->fixed_pid[0] ? f->fixed_pid : nullptr;
}

// Traces when the signal group has no descriptor, whereas the bus getter below fails silently.
u32 tolv_config_get_fep_signal_address(u32 board) {
  return read_first_fep_desc(board, &bsp_fep_config::signal, &kSignalAddressNoCfg,
                             [](const device_access_desc& d) { return d.i2c_addr; });
}

u32 tolv_config_get_fep_signal_bus(u32 board) {
  return read_first_fep_desc(board, &bsp_fep_config::signal, nullptr,
                             [](const device_access_desc& d) { return d.i2c_bus; });
}

// Answers the i2c_bus field of the first load-shed descriptor, or 255 without a trace.
u32 tolv_config_get_fep_loadshed_signal(u32 board) {
  return read_first_fep_desc(board, &bsp_fep_config::loadshed, nullptr,
                             [](const device_access_desc& d) { return d.i2c_bus; });
}

u32 tolv_config_get_fep_signal_i2c_mux_channel(u32 board) {
  return read_first_fep_desc(board, &bsp_fep_config::signal, &kSignalMuxNoCfg,
                             [](const device_access_desc& d) { return d.i2c_channel; });
}

u32 tolv_config_get_fep_i2c_mux_address(u32 board) {
  return read_first_fep_desc(board, &bsp_fep_config::i2c_mux, &kMuxAddressNoCfg,
                             [](const device_access_desc& d) { return d.i2c_addr; });
}

// The wattage block is optional. Without it, or without a power-supply block, the answer is 0.
u32 tolv_config_get_supported_fep_watts(u32 board) {
  const bsp_fep_config* f = fep_block(board);
  return f && f->wattage ? f->wattage->supported_fep_watts : 0;
}

u32 tolv_config_get_fep_total_supported_fep_watts(u32 board) {
  const bsp_fep_config* f = fep_block(board);
  return f && f->wattage ? f->wattage->total_supported_fep_watts : 0;
}

// The signal table has no count; the group is the caller's.
u32 tolv_config_get_fep_signal(u32 board, u32 group, u32 key) {
  // fep_signal is indexed by group unchecked, so group must lie within the board's table. Pairs
  // are matched on key and the first match wins. Any miss answers 0.
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->fep_signal) return 0;
  const bsp_fep_signal_config& s = b->fep_signal[group];
  for (u32 i = 0; s.pairs && i < s.count; ++i)
    if (s.pairs[i].key == key) return s.pairs[i].value;
  return 0;
}

// ---- Alarms ---------------------------------------------------------------------------

u32 tolv_config_get_num_alarms(u32 key) {
  // Follows the current board, like alarm_group. An unknown key answers 0.
  const bsp_alarm_group* g = alarm_group(key);
  return g ? g->count : 0;
}

// Items are matched on id within the group found by key. A missing group, list or item answers 0.
u32 tolv_config_get_alarm_data(u32 key, u32 item) {
  const bsp_alarm_group* g = alarm_group(key);
  for (u32 i = 0; g && g->items && i < g->count; ++i)
    if (g->items[i].id == item) return g->items[i].data;
  return 0;
}

// ---- Console, reset objects, descriptors ---------------------------------------------

// 0, 1, 2: console descriptors 2, 3, 4.
const device_access_desc* tolv_config_get_console(u32 board, u32 which) {
  // Returns the address inside the console block. A null answer covers an unknown board, a missing
  // console block or which of 3 or more.
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->console || which >= kConsoleDescs) return nullptr;
  return &b->console->desc[2 + which];
}

// which is 0 or 1 only. Anything else, or a missing console, answers 255.
u32 tolv_config_get_console_i2c_bus(u32 board, u32 which) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->console || which >= kConsoleAddresses) return 255;
  return b->console->desc[which].i2c_bus;
}

u32 tolv_config_get_console_dev_addr(u32 board, u32 which) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->console || which >= kConsoleAddresses) return 255;
  // Only the low 8 bits of the address are answered: an i2c_addr of 0x1A50 gives 0x50.
  return b->console->desc[which].i2c_addr & 0xFF;
}

// The object number is not bounded here (see reset_object). 255 when the board or its tables are
// missing.
u32 tolv_config_get_reset_obj_type(u32 board, u32 object) {
  return read_reset_object(board, object, [](const bsp_reset_object& r) { return r.object_type; });
}

u32 tolv_config_get_reset_access_type(u32 board, u32 object) {
  return read_reset_object(board, object, [](const bsp_reset_object& r) { return r.desc.access_type; });
}

u32 tolv_config_get_reset_device_ctrl(u32 board, u32 object) {
  return read_reset_object(board, object, [](const bsp_reset_object& r) { return r.desc.device_ctrl; });
}

// Returns the descriptor inside the reset object, for use with tolv_config_get_device_access_type.
const device_access_desc* tolv_config_get_rst_obj_dev_access(u32 board, u32 object) {
  const bsp_reset_object* r = reset_object(board, object);
  return r ? &r->desc : nullptr;
}

// Works on any descriptor answered above, such as a console or reset-object descriptor. A null
// descriptor answers 255.
u32 tolv_config_get_device_access_type(const device_access_desc* d) { return d ? d->access_type : 255; }

}  // extern "C"
