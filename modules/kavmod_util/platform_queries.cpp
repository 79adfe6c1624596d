// Failure-log constants of the platform, the interface name of a port for a
// logged sensor reading, and supervisor-type queries.
#include <cstdio>

#include "kavmod_common.h"
#include "lykos.h"

namespace kavmod {
namespace {

// The interface-name prefixes of one card type: `low` is used for zero-based port indexes below
// kSplitPort, `high` for the rest.
struct PortPrefix {
  u16 type;
  const char* low;   // port indexes below kSplitPort
  const char* high;  // from kSplitPort on
};
constexpr u32 kSplitPort = 24;

// Card types missing from this table get no sensor name. Only 0xC7F changes prefix at the split,
// from "Gi" to "Te".
constexpr PortPrefix kPrefixes[] = {
    {0xC7B, "Gi", "Gi"}, {0xC7D, "Gi", "Gi"}, {0xC80, "Gi", "Gi"}, {0xC8D, "Gi", "Gi"}, {0xC8E, "Gi", "Gi"},
    {0xCA8, "Gi", "Gi"}, {0xC7F, "Gi", "Te"}, {0xCA3, "Te", "Te"}, {0xCA7, "Te", "Te"},
};

// Linear search in which the first matching card type wins; null tells the caller the card type is
// unknown.
const char* prefix_of(u32 card_type, u32 port) {
  for (const PortPrefix& p : kPrefixes)
    if (p.type == card_type) return port < kSplitPort ? p.low : p.high;
  return nullptr;
}

}  // namespace
}  // namespace kavmod

using namespace kavmod;

extern "C" {

u32 kavmodlib_wymlog_get_max_ports(void) { return 48; }
u32 kavmodlib_wymlog_total_file_size(void) { return 20480; }
u32 kavmodlib_wymlog_hist_file_size(void) { return 10240; }
u32 kavmodlib_wymlog_get_poe_normal_range_low(void) { return 0xEAD02714u; }
u32 kavmodlib_wymlog_get_poe_normal_range_high(void) { return 600; }
u32 kavmodlib_wymlog_polling_freq(void) { return 120; }
u32 kavmodlib_wymlog_get_poe_value_divisor(void) { return 100; }

// Returns snprintf's count, or 0 for an unknown card type or a null name. Example: chassis 1, port
// 30, card 0xC7F, slot 2 gives "Te1/2/0/31" under the 4-tuple scheme and "Te2/0/31" otherwise.
int kavmodlib_wymlog_get_sensor_name(u32 chassis, u32 port, u32 card_type, u32 slot, u32, char* name) {
  const char* prefix = prefix_of(card_type, port);
  if (!prefix || !name) return 0;
  char slot_part[24];
  if (lykos_is_4_tuple_scheme_enabled())
    std::snprintf(slot_part, sizeof slot_part, "%d/%d", static_cast<int>(chassis), static_cast<int>(slot));
  else
    std::snprintf(slot_part, sizeof slot_part, "%d", static_cast<int>(slot));
  // The output is cut to KAVMOD_PORT_NAME_SIZE bytes, and the port is shown one-based.
  return std::snprintf(name, KAVMOD_PORT_NAME_SIZE, "%s%s/%s/%d", prefix, slot_part, "0",
                       static_cast<int>(port + 1));
}

// Only the two listed types get profile 11; every other type gets 0.
u32 kavmod_get_serdes_profile(u32 spa_type) { return one_of(spa_type, {0xCA9, 0xCAA}) ? 11 : 0; }

u32 kavmod_is_dpp_supported(u32 spa_type) { return one_of(spa_type, {0xCA9, 0xCAA, 0xD98}) ? 1 : 0; }

}  // extern "C"
