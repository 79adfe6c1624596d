// Card types a route processor supports, the recorded compatibility of the two
// supervisors, and the supervisor CPLD's reset reasons.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "ordo.h"
#include "slot_common.h"
#include "syshw.h"

namespace kavmodslot {
namespace {

// Each entry pairs a message id with its printf-style format, so arguments given to TRACE for an
// id must match that format's conversions.
#define CARD_MSGS(X)                                                                                        \
  X(MSG_UNKNOWN_RP, "Unknown RP type %d while checking LC support!")                                        \
  X(MSG_TYPE_START, "Initializing rp proptree context in get sup ctrl type")                                \
  X(MSG_TYPE_INIT, "In get sup ctrl type, rp proptree ctx init failed with status %s")                      \
  X(MSG_TYPE_LOC, "In get sup ctrl type, loc to obj string failed with status %s")                          \
  X(MSG_TYPE_ABSENT, "In get sup ctrl type, property:PROPTREE_PROPERTY_FRU_TYPEnot present with status %s") \
  X(MSG_TYPE_READ,                                                                                          \
    "In get sup ctrl type, error in reading property:PROPTREE_PROPERTY_FRU_TYPE with status %s")            \
  X(MSG_CHK_OFF, "CHASSIS_ATTRS_SUP_COMPATIBILITY_CHK is FALSE\n")                                          \
  X(MSG_PID_ERROR, "###Error on pid read pid size %d pid2 size %d\n")                                       \
  X(MSG_PID_SIZES, "PID 1 size %d PID 2 side %d\n")                                                         \
  X(MSG_PID_MATCHED, "PID matched!!! 1 size %d PID 2 side %d\n")                                            \
  X(MSG_PID_SAME, "PID active:%s stby:%s matched with size %d\n")                                           \
  X(MSG_PID_DIFFER, "PID active:%s stby:%s mismatched\n")                                                   \
  X(MSG_SET_STATE, "###set %s")                                                                             \
  X(MSG_COMPAT_INIT, "rp proptree ctx NULL when getting sup-compatibility")                                 \
  X(MSG_COMPAT_CREATE, "###object PROPTREE_PROPERTY_SUP_COMPATIBILITY is not present\n")                    \
  X(MSG_COMPAT_SET, "set PROPTREE_PROPERTY_SUP_COMPATIBILITY as %s")                                        \
  X(MSG_COMPAT_SET_FAIL, "Failed to update PROPTREE_PROPERTY_SUP_COMPATIBILITY")                            \
  X(MSG_COMPAT_READ, "Error on  get chassis string")                                                        \
  X(MSG_COMPAT_GOT, "###get %s")                                                                            \
  X(MSG_COMPAT_STATE, "###compatibility proptree got %s")

VTLOG_MESSAGES(card_msgs, CARD_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(card_msgs, level, id, ##__VA_ARGS__)

constexpr char kAttrCompatCheck[] = "ORDOKEY_CHASSIS_ATTRS_SUP_COMPATIBILITY_CHK";
// The object and property below name the one proptree location that both the compatibility setter
// and getter use.
constexpr char kCompatObject[] = "mastership";
constexpr char kCompatProperty[] = "sup-compatibility";
constexpr char kIncompatible[] = "incompatible";
// Buffer size the getter passes to proptree, so any buffer given to
// kavmodslot_sup_compatibility_proptree_get must hold at least this many bytes.
constexpr u32 kCompatSize = 64;
// Returned by kavmodslot_get_spa_ctrlr_type on every failure, and kept as the result when the type
// text does not parse as hex.
constexpr u32 kNoCardType = 0xFFFF;

// Own controller type that turns on the restriction in kavmodslot_is_spa_type_restricted.
constexpr u32 kTypeTobelSup = 3241;

// Linear scan; an empty set yields false.
bool one_of(u32 type, std::initializer_list<u32> set) {
  for (u32 t : set)
    if (t == type) return true;
  return false;
}

// When the route processor supports a card type.
enum class Support { Never, Wyncote, Always, Tobel };

struct SupportRow {
  u16 type;
  Support when;
};

// Card types missing from this table fall through to Support::Never in support_of.
constexpr SupportRow kSupport[] = {
    {3003, Support::Wyncote}, {3194, Support::Wyncote}, {3206, Support::Wyncote}, {3207, Support::Wyncote},
    {3195, Support::Always},  {3197, Support::Always},  {3198, Support::Always},  {3199, Support::Always},
    {3200, Support::Always},  {3201, Support::Always},  {3213, Support::Always},  {3214, Support::Always},
    {3240, Support::Always},  {3234, Support::Tobel},   {3235, Support::Tobel},   {3239, Support::Tobel},
    {3241, Support::Tobel},   {3242, Support::Tobel},
};

// The first row whose type matches wins, so a duplicated type would only ever use its first entry.
Support support_of(u32 type) {
  for (const SupportRow& r : kSupport)
    if (r.type == type) return r.when;
  return Support::Never;
}

// Reset-cause bits to code, first match wins: {bits that must be set, code}.
struct ResetRule {
  u32 bits;
  u32 code;
};
// Order matters because a later rule can be a subset of an earlier one: cause 0x202 matches
// {0x202, 3} before {0x002, 2} is tried, while cause 0x002 alone skips it and yields 2.
constexpr ResetRule kResetRules[] = {
    {0x001, 1}, {0x202, 3}, {0x002, 2}, {0x004, 10}, {0x200, 3}, {0x020, 4}, {0x040, 5}, {0x100, 7},
};

// Indexed by the codes from kResetRules; index 8 has no rule and shares the unknown name.
constexpr const char* kResetNames[] = {
    "CP_RESET_UNKNOWN",
    "CP_RESET_POWER_ON",
    "CP_RESET_LOCAL_SOFTWARE",
    "CP_RESET_CPU_GOT_RESET",
    "CP_RESET_UPGRADE_BOOT_FAILURE",
    "CP_RESET_WATCHDOG_TIMEOUT",
    "CP_RESET_MANUAL_PUSH_BUTTON",
    "CP_RESET_WATCHDOG_INTRPT_RAISED",
    "CP_RESET_UNKNOWN",
    "CP_RESET_RECOVERY",
    "CP_RESET_CPU_GOT_RESET_IERR",
};
// Holds the longest name plus its terminator, so callers of kavmodslot_get_reset_reason_str must
// supply at least this many bytes.
constexpr size_t kResetNameSize = 34;

// The length of the product id (the text before the first blank), or -1
// without a blank.
int pid_length(const char* text) {
  // For "ABC-1 rev" the blank sits at offset 5, giving 5.
  const char* blank = strchr(text, ' ');
  return blank ? static_cast<int>(blank - text) : -1;
}

}  // namespace

void write_name(char* buf, size_t size, const char* const* names, size_t count, u32 code,
                const char* unknown) {
  // A null buffer is ignored rather than written.
  if (!buf) return;
  // Codes at or past count print the fallback, and snprintf truncates to size while always
  // terminating.
  snprintf(buf, size, "%s", code < count ? names[code] : unknown);
}

void millivolt_to_volt(s32* value) {
  // Integer division truncates toward zero: 1999 becomes 1 and -1500 becomes -1.
  if (value) *value /= 1000;
}

}  // namespace kavmodslot

using namespace kavmodslot;

extern "C" {

u32 kavmodslot_is_spa_type_wyncote(u32 type) { return one_of(type, {3194, 3207}); }

u32 kavmodslot_is_spa_type_wyncoteXL25(u32 type) { return type == 3207; }

u32 kavmodslot_is_spa_type_tobel(u32 type) { return one_of(type, {3241, 3242}); }

u32 kavmodslot_is_spa_type_dunsk48_classic(u32 type, u32 hw_rev) { return type == 3239 && hw_rev <= 0x300; }

u32 kavmodslot_is_spa_type_restricted(u32 type) {
  // The local controller type is read from the proptree on every call, so a read failure gives
  // kNoCardType and the result is 0.
  u32 own = kavmodslot_get_spa_ctrlr_type(kavmodslot_get_my_sup_physical_slot());
  return one_of(type, {3235, 3239}) && own == kTypeTobelSup;
}

u32 kavmodslot_poe_supported(u32 type) { return one_of(type, {3195, 3197, 3199, 3214, 3235, 3240}); }

u32 kavmodslot_is_spa_type_supported(u32 type) {
  int subtype = syshw_cpld_determine_rp_board_subtype();
  // Only these three board subtypes are known; any other rejects every card type.
  if (subtype != 40 && subtype != 79 && subtype != 95) {
    TRACE(VTLOG_ERROR, MSG_UNKNOWN_RP, subtype);
    return 0;
  }
  switch (support_of(type)) {
    case Support::Always:
      return 1;
    case Support::Wyncote:
      // Wyncote rows are allowed on subtype 40 only.
      return subtype == 40;
    case Support::Tobel:
      // Tobel rows are allowed on subtype 79 or 95.
      return subtype == 79 || subtype == 95;
    case Support::Never:
      return 0;
  }
  // Reached only if support_of returned a value outside the four enumerators.
  return 0;
}

u32 kavmodslot_get_spa_ctrlr_type(u32 slot) {
  constexpr char kProperty[] = "type";
  TRACE(VTLOG_DEBUG, MSG_TYPE_START);
  // A nonzero store status is treated as an errno value for strerror.
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_TYPE_INIT, strerror(store.status()));
    return kNoCardType;
  }
  char object[32];
  // Maps the slot to the object name holding its "type" property.
  if (int rc = store.slot_object(slot, object)) {
    TRACE(VTLOG_ERROR, MSG_TYPE_LOC, strerror(rc));
    return kNoCardType;
  }
  if (int rc = proptree_property_present(store.ctx(), object, kProperty)) {
    TRACE(VTLOG_ERROR, MSG_TYPE_ABSENT, strerror(rc));
    return kNoCardType;
  }
  char text[32];
  if (int rc = proptree_property_get_string(store.ctx(), object, kProperty, text, sizeof text)) {
    TRACE(VTLOG_ERROR, MSG_TYPE_READ, strerror(rc));
    return kNoCardType;
  }
  unsigned short type = kNoCardType;
  // The property is read as hex into 16 bits: text "ca9" gives 3241. On a parse failure type keeps
  // kNoCardType.
  sscanf(text, "%hx", &type);
  return type;
}

int kavmodslot_sup_compatibility_proptree_set(const char* state) {
  // A null state writes nothing and reports success.
  if (!state) return 0;
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_COMPAT_INIT);
    return 1;
  }
  // A missing property is created first, so the set below always has a target.
  if (proptree_property_present(store.ctx(), kCompatObject, kCompatProperty) != 0) {
    if (int rc = proptree_property_create(store.ctx(), kCompatObject, kCompatProperty)) {
      TRACE(VTLOG_DEBUG, MSG_COMPAT_CREATE);
      return rc;
    }
  }
  TRACE(VTLOG_NOTICE, MSG_COMPAT_SET, state);
  // The length excludes the terminator.
  u32 size = static_cast<u32>(strlen(state));
  int rc = proptree_property_set(store.ctx(), kCompatObject, kCompatProperty, state, &size);
  if (rc != 0) TRACE(VTLOG_ERROR, MSG_COMPAT_SET_FAIL);
  return rc;
}

int kavmodslot_sup_compatibility_proptree_get(char* buf) {
  // A null buffer reads nothing and reports success.
  if (!buf) return 0;
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_COMPAT_INIT);
    return 1;
  }
  // When the property is absent buf is left untouched and 0 is returned, so callers must clear buf
  // first to tell that case apart.
  if (proptree_property_present(store.ctx(), kCompatObject, kCompatProperty) != 0) return 0;
  if (int rc = proptree_property_get_string(store.ctx(), kCompatObject, kCompatProperty, buf, kCompatSize)) {
    TRACE(VTLOG_ERROR, MSG_COMPAT_READ);
    return rc;
  }
  TRACE(VTLOG_DEBUG, MSG_COMPAT_GOT, buf);
  return 0;
}

int kavmodslot_sup_compatibility_check(char* active_pid, char* standby_pid) {
  if (!active_pid || !standby_pid) return EINVAL;
  // With the chassis check off, nothing is compared and any stored state stays as it was.
  if (!ordo_get_boolean(0, kAttrCompatCheck, nullptr)) {
    TRACE(VTLOG_NOTICE, MSG_CHK_OFF);
    return 0;
  }
  int len1 = pid_length(active_pid);
  int len2 = pid_length(standby_pid);
  // A product id with no blank after it is rejected.
  if (len1 < 0 || len2 < 0) {
    TRACE(VTLOG_ERROR, MSG_PID_ERROR, len1, len2);
    return EINVAL;
  }
  // The caller's strings are truncated in place at the first blank, so both arguments must be
  // writable.
  active_pid[len1] = '\0';
  standby_pid[len2] = '\0';
  TRACE(VTLOG_NOTICE, MSG_PID_SIZES, len1, len2);
  bool same = false;
  // Unequal lengths mean incompatible without comparing text; "ABC-1 x" and "ABC-1 rev" both
  // reduce to "ABC-1" and match.
  if (len1 == len2) {
    TRACE(VTLOG_NOTICE, MSG_PID_MATCHED, len1, len2);
    same = strcmp(active_pid, standby_pid) == 0;
  }
  const char* state = same ? "compatible" : kIncompatible;
  if (same)
    TRACE(VTLOG_DEBUG, MSG_PID_SAME, active_pid, standby_pid, len1);
  else
    TRACE(VTLOG_ERROR, MSG_PID_DIFFER, active_pid, standby_pid);
  TRACE(VTLOG_NOTICE, MSG_SET_STATE, state);
  // The store result is ignored, so the function returns 0 even if writing the state failed.
  kavmodslot_sup_compatibility_proptree_set(state);
  return 0;
}

// Returns 1 only when the stored state is exactly "incompatible"; with the check off, or no state
// stored, it returns 0.
u32 kavmodslot_is_sup_incompatible(void) {
  if (!ordo_get_boolean(0, kAttrCompatCheck, nullptr)) return 0;
  // Zeroed so an absent property leaves an empty string, which the getter does not overwrite.
  char state[kCompatSize] = {};
  if (int rc = kavmodslot_sup_compatibility_proptree_get(state)) {
    TRACE(VTLOG_ERROR, MSG_COMPAT_READ);
    // A nonzero read status is returned as is instead of a 0 or 1 answer.
    return static_cast<u32>(rc);
  }
  if (!state[0]) return 0;
  TRACE(VTLOG_DEBUG, MSG_COMPAT_STATE, state);
  return strcmp(state, kIncompatible) == 0;
}

u32 kavmodslot_get_reset_reason(u32 cause_bits) {
  // A rule applies only when all of its bits are set; cause 0x003 gives 1 because the 0x001 rule
  // is tried first.
  for (const ResetRule& r : kResetRules)
    if ((cause_bits & r.bits) == r.bits) return r.code;
  // No matching bits map to 0, the unknown code.
  return 0;
}

void kavmodslot_get_reset_reason_str(u32 code, char* buf) {
  // Any code above 10 prints CP_RESET_UNKNOWN.
  write_name(buf, kResetNameSize, kResetNames, std::size(kResetNames), code, "CP_RESET_UNKNOWN");
}

void kavmodslot_convert_millivolt_to_volt(s32* value) { millivolt_to_volt(value); }

}  // extern "C"
