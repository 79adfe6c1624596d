// Environmental sensors of a card: the sensor record from the IDPROM's sensor
// list or built in per card type, thresholds and addresses of single sensors,
// and the removal of the sensors' I2C clients.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "hwlib.h"
#include "kavmod_common.h"

extern "C" {
// Not used by the library itself; kept for the chassis manager.
char shut_sensor_name[16];
}

namespace kavmod {
namespace {

// Each entry pairs a message id with its printf-style format. The arguments given to TRACE for an
// id must match that format's conversions; for example, MSG_PARSE takes the slot and then the bay.
#define SENSOR_MSGS(X)                                               \
  X(MSG_PARSE, "Error parsing idprom sensor slot/bay: %d/%d")        \
  X(MSG_UNKNOWN_TYPE, "Unknown sensor type %X")                      \
  X(MSG_UNKNOWN_SPA, "Unknown spa type failed set sensor values")    \
  X(MSG_NO_SENSOR, "No sensor of ID %d")                             \
  X(MSG_NULL_HOTSWAP, "NULL device pointer sup hotswap_init failed") \
  X(MSG_NULL_TEMP, "NULL device pointer sup temparature failed")     \
  X(MSG_NULL_RECORD, "NULL Sensor pointer device sensor failed")     \
  X(MSG_REMOVE_VOLT, "Voltage Sensor removal failed status: %d")     \
  X(MSG_REMOVE_VOLT1, "Voltage-1 Sensor removal failed status: %d")  \
  X(MSG_REMOVE_HOTSWAP, "Hotswap Sensor removal failed status: %d")  \
  X(MSG_REMOVE_INLET, "Temp:Inlet Sensor removal failed status: %d") \
  X(MSG_REMOVE_OUTLET, "Temp:Outlet Sensor removal failed status: %d")

VTLOG_MESSAGES(sensor_msgs, SENSOR_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(sensor_msgs, level, id, ##__VA_ARGS__)

constexpr u8 kTypeVoltage = 21;
// Entry type codes that kavmod_get_sensor_values accepts. Any other code is traced and turns its
// result into EINVAL.
constexpr u8 kTypeTemperature = 22;
constexpr u8 kTypeHotswap = 153;
// 0x18 is the common temperature address, and inlet sensors always use it. 0x4C is the outlet
// address that some card types force.
constexpr u8 kTemp18 = 0x18;
constexpr u8 kTemp4C = 0x4C;
constexpr u8 kHotswapAddr = 0x10;
constexpr u8 kVoltAddr = 0x74;
// Limits for sensors 2 and 3, which no sensor record holds.
constexpr u16 kFixedLower = 107;
constexpr u16 kFixedUpper = 117;

// The outlet sensor address that a card type forces, or 0 when the IDPROM's stands.
u8 forced_outlet_addr(u32 card_type) {
  // Applied after the IDPROM's outlet entry has been read, so the listed types override it; for
  // example, card 0xC80 gets 0x4C whatever its entry says.
  if (one_of(card_type, {0xC7B, 0xC7D, 0xC7E})) return kTemp18;
  if (one_of(card_type, {0xC7F, 0xC80, 0xC81, 0xC8D, 0xCA3, 0xCA7, 0xCA8})) return kTemp4C;
  return 0;
}

// Built-in values of a card type on top of the common defaults.
struct SensorDefaults {
  // Unused slots are 0. This is why the matching in kavmod_set_sensor_values also requires a
  // nonzero card type.
  u16 types[3];  // 0: unused
  void (*apply)(kavmod_sensor_info*);
};

// The argument order is lower, lower, upper, upper: thresholds(s, 56, 63, 66, 73) gives an inlet
// range of 56–66 and an outlet range of 63–73.
void thresholds(kavmod_sensor_info* s, u16 in_lower, u16 out_lower, u16 in_upper, u16 out_upper) {
  s->inlet_lower = in_lower;
  s->outlet_lower = out_lower;
  s->inlet_upper = in_upper;
  s->outlet_upper = out_upper;
}

// Searched in order, and only the first entry whose types include the card type applies. Entries
// set only what differs from the common addresses, so buses are set only for 0xC7A and 0xC87; for
// other types they keep the caller's values.
const SensorDefaults kDefaults[] = {
    {{0xC7A},
     [](kavmod_sensor_info* s) {
       s->volt_bus = 18;
       s->volt_channels = 16;
       s->hotswap_bus = 19;
       s->inlet_bus = 14;
       s->outlet_bus = 13;
       thresholds(s, 56, 63, 66, 73);
     }},
    {{0xC7B, 0xC7E},
     [](kavmod_sensor_info* s) {
       s->volt_channels = 12;
       thresholds(s, 48, 53, 58, 63);
     }},
    {{0xC7F},
     [](kavmod_sensor_info* s) {
       s->volt_channels = 16;
       s->outlet_addr = kTemp4C;
       thresholds(s, 52, 58, 62, 68);
     }},
    {{0xC81},
     [](kavmod_sensor_info* s) {
       s->volt_channels = 12;
       s->outlet_addr = kTemp4C;
       thresholds(s, 50, 51, 60, 61);
     }},
    {{0xC87},
     [](kavmod_sensor_info* s) {
       s->volt_bus = 18;
       s->volt_channels = 16;
     }},
    {{0xCA3, 0xCA7, 0xCA8},
     [](kavmod_sensor_info* s) {
       s->volt_addr = 0x5D;
       s->volt_channels = 8;
       s->volt1_addr = 0x5E;
       s->volt1_channels = 8;
       s->outlet_addr = kTemp4C;
       thresholds(s, 50, 51, 60, 61);
     }},
};

// The first voltage entry fills the main voltage sensor and clears volt1_channels. Each later
// entry overwrites the second sensor, so with three entries the third wins. A volt1_channels of 0
// makes kavmod_remove_sensors skip the second client.
void take_voltage(kavmod_sensor_info* info, const hw_envmon_entry& e, bool* seen) {
  if (!*seen) {
    info->volt_bus = e.bus;
    info->volt_addr = e.addr;
    info->volt_channels = e.channels;
    info->volt1_channels = 0;
    *seen = true;
    return;
  }
  info->volt1_bus = e.bus;
  info->volt1_addr = e.addr;
  info->volt1_channels = e.channels;
}

// Entries are chosen by a case-insensitive name match; an entry naming neither Inlet nor Outlet is
// ignored. The inlet address is always 0x18 rather than the entry's own, while the outlet keeps
// the entry's address unless the card type forces one.
void take_temperature(kavmod_sensor_info* info, const hw_envmon_entry& e, u32 card_type) {
  if (contains_nocase(e.name, "Inlet")) {
    info->inlet_bus = e.bus;
    info->inlet_addr = kTemp18;
    info->inlet_upper = e.upper;
    info->inlet_lower = e.lower;
  } else if (contains_nocase(e.name, "Outlet")) {
    info->outlet_bus = e.bus;
    info->outlet_addr = e.addr;
    info->outlet_upper = e.upper;
    info->outlet_lower = e.lower;
    if (u8 forced = forced_outlet_addr(card_type)) info->outlet_addr = forced;
  }
}

// Removes one client; its status, traced when it failed.
int remove_client(u8 addr, u8 bus, unsigned failure_msg) {
  int rc = kavmodlib_delete_i2c_dev(addr, bus);
  if (rc != 0) TRACE(VTLOG_ERROR, failure_msg, rc);
  return rc;
}

}  // namespace
}  // namespace kavmod

using namespace kavmod;

extern "C" {

// Consumes the parsed list whole: each entry is freed as it is taken, even after an error. A null
// info or an unknown type sets the result to EINVAL, but the remaining entries are still visited;
// with a valid info they are still applied.
int kavmod_get_sensor_values(const void* idprom, u32 len, u32 slot, kavmod_sensor_info* info, u32 card_type) {
  hw_envmon_entry* list = nullptr;
  if (int rc = hw_parse_idprom_envmon(idprom, len, &list, 0, static_cast<int>(slot), 0)) {
    // The bay is always traced as 0.
    TRACE(VTLOG_ERROR, MSG_PARSE, slot, 0);
    return rc;
  }
  int result = 0;
  bool voltage_seen = false;
  while (hw_envmon_entry* e = list) {
    list = e->next;
    if (!info) {
      result = EINVAL;
    } else if (e->type == kTypeVoltage) {
      take_voltage(info, *e, &voltage_seen);
    } else if (e->type == kTypeHotswap) {
      info->hotswap_bus = e->bus;
      info->hotswap_addr = e->addr;
    } else if (e->type == kTypeTemperature) {
      take_temperature(info, *e, card_type);
    } else {
      TRACE(VTLOG_NOTICE, MSG_UNKNOWN_TYPE, e->type);
      result = EINVAL;
    }
    hw_free_envmon_entry(e);
  }
  return result;
}

// Common addresses are written first, then the card type's entry on top of them. An unknown type
// keeps only the common addresses, is traced, and leaves thresholds, buses and channel counts
// untouched.
void kavmod_set_sensor_values(kavmod_sensor_info* info, u32 card_type) {
  if (!info) return;
  info->hotswap_addr = kHotswapAddr;
  info->volt_addr = kVoltAddr;
  info->inlet_addr = kTemp18;
  info->outlet_addr = kTemp18;
  for (const SensorDefaults& d : kDefaults) {
    // Without the nonzero check, card type 0 would match the zero padding of any entry with fewer
    // than three types.
    if (one_of(card_type, {d.types[0], d.types[1], d.types[2]}) && card_type != 0) {
      d.apply(info);
      return;
    }
  }
  TRACE(VTLOG_ERROR, MSG_UNKNOWN_SPA);
}

// Sensors 0 and 1 read the record's inlet and outlet limits, and 2 and 3 use the fixed 107–117.
// Any other sensor, or 0 or 1 with a null record, is traced and gives 0 and 0. Null output
// pointers are skipped.
void kavmod_get_temp_threshold_values(u32 sensor, const kavmod_sensor_info* info, u16* lower, u16* upper) {
  u16 lo = 0, hi = 0;
  if (sensor == 0 && info) {
    lo = info->inlet_lower;
    hi = info->inlet_upper;
  } else if (sensor == 1 && info) {
    lo = info->outlet_lower;
    hi = info->outlet_upper;
  } else if (sensor == 2 || sensor == 3) {
    lo = kFixedLower;
    hi = kFixedUpper;
  } else {
    TRACE(VTLOG_ERROR, MSG_NO_SENSOR, sensor);
  }
  if (lower) *lower = lo;
  if (upper) *upper = hi;
}

// The middle argument is ignored. Only 0xC7B and 0xC7E give index 1.
void kavmod_get_temp_reg_index(u32 card_type, u32, u8* index) {
  if (index) *index = one_of(card_type, {0xC7B, 0xC7E}) ? 1 : 0;
}

// The checks run in order and a later match overwrites an earlier one; with no match, *addr is
// left unchanged. Voltage names run from "V1: VX1" to "V1: VX16" on the four 17-bound card types
// and to "V1: VX12" otherwise.
void kavmod_get_bus_addr(const char* name, u32* addr, u32 card_type) {
  if (!name || !addr) return;
  int channels = one_of(card_type, {0xC7F, 0xCA3, 0xCA7, 0xCA8}) ? 17 : 13;
  for (int n = 1; n < channels; ++n) {
    char text[24];
    std::snprintf(text, sizeof text, "V1: VX%d", n);
    if (std::strcmp(name, text) == 0) *addr = kVoltAddr;
  }
  if (contains_nocase(name, "Temp") && contains_nocase(name, "Inlet")) *addr = kTemp18;
  if (contains_nocase(name, "Temp") && contains_nocase(name, "Outlet"))
    *addr = one_of(card_type, {0xC7B, 0xC7D, 0xC7E, 0xC8E}) ? kTemp18 : kTemp4C;
  if (contains_nocase(name, "Hotswap") && contains_nocase(name, "Volts")) *addr = kHotswapAddr;
  if (contains_nocase(name, "Hotswap") && contains_nocase(name, "Power")) *addr = kHotswapAddr;
}

void kavmod_get_sup_hotswap_i2c_addr(u8* out) {
  if (!out) {
    TRACE(VTLOG_ERROR, MSG_NULL_HOTSWAP);
    return;
  }
  // Bus 19 and address 0x10, the same hotswap values that card type 0xC7A gets from kDefaults.
  out[0] = 19;
  out[1] = kHotswapAddr;
}

void kavmod_get_sup_temp_i2c_addr(kavmod_sensor_info* out) {
  if (!out) {
    TRACE(VTLOG_ERROR, MSG_NULL_TEMP);
    return;
  }
  // The same buses, addresses and thresholds that kDefaults gives card type 0xC7A.
  out->inlet_bus = 14;
  out->outlet_bus = 13;
  out->inlet_addr = kTemp18;
  out->outlet_addr = kTemp18;
  out->inlet_upper = 66;
  out->outlet_upper = 73;
  out->inlet_lower = 56;
  out->outlet_lower = 63;
}

void kavmod_get_sup_volt_i2c_addr(u8* out) {
  if (!out) {
    TRACE(VTLOG_ERROR, MSG_NULL_TEMP);
    return;
  }
  // out must hold three bytes: bus 18, the voltage address, and 16 channels, matching the 0xC7A
  // defaults.
  out[0] = 18;
  out[1] = kVoltAddr;
  out[2] = 16;
}

void kavmod_get_lc_hotswap_i2c_addr(u8* out) {
  if (!out) {
    TRACE(VTLOG_ERROR, MSG_NULL_HOTSWAP);
    return;
  }
  out[1] = kHotswapAddr;
}

// Removes the clients in a fixed order and carries on past failures, which are only traced. The
// returned status is that of the last temperature removal, so an earlier voltage or hotswap
// failure does not change it.
int kavmod_remove_sensors(const kavmod_sensor_info* info) {
  if (!info) {
    TRACE(VTLOG_ERROR, MSG_NULL_RECORD);
    return ENODEV;
  }
  module();
  remove_client(info->volt_addr, info->volt_bus, MSG_REMOVE_VOLT);
  // The second voltage client exists only when take_voltage saw a second entry or the card
  // defaults set volt1_channels, as for 0xCA3, 0xCA7 and 0xCA8.
  if (info->volt1_channels) remove_client(info->volt1_addr, info->volt1_bus, MSG_REMOVE_VOLT1);
  remove_client(info->hotswap_addr, info->hotswap_bus, MSG_REMOVE_HOTSWAP);
  int rc = remove_client(info->inlet_addr, info->inlet_bus, MSG_REMOVE_INLET);
  // Both temperature sensors at one address are one client.
  if (info->outlet_addr != info->inlet_addr)
    rc = remove_client(info->outlet_addr, info->outlet_bus, MSG_REMOVE_OUTLET);
  return rc;
}

}  // extern "C"
