// Which chassis this supervisor runs in, how its slots are numbered, where the
// two supervisors sit and which of them is active.
#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "lykos.h"
#include "ordo.h"
#include "slot_common.h"
#include "syshw.h"

namespace kavmodslot {
namespace {

// Each X(id, format) entry pairs a message id with its printf-style text; TRACE passes an id and
// arguments that must match that text's conversions, so changing a format means checking every
// TRACE call that uses its id.
#define CHASSIS_MSGS(X)                                                                                    \
  X(MSG_SET_CTX_FAILED,                                                                                    \
    "Failed to set proptree context: %s (%d). Subsequent error messages might not be printed out")         \
  X(MSG_INIT_FAILED,                                                                                       \
    "Failed to initialize proptree:%s (%d). Subsequent error messages might not be printed out")           \
  X(MSG_NO_CTX, "chas_ctx is NULL when get chassis type")                                                  \
  X(MSG_NOT_PRESENT, "proptree/%s/%s is not present when get chassis type.")                               \
  X(MSG_READ_ERROR, "Error %s when get chassis string")                                                    \
  X(MSG_CANNOT_GET, "Cannot get chassis_type, in get chassis_id")                                          \
  X(MSG_UNKNOWN_STRING, "Cannot get chassis type using chassis string %s")                                 \
  X(MSG_NUM_SLOTS_FAILED, "Failed to get NUM_SLOTS_CC value (err=%d)")                                     \
  X(MSG_CHASSIS_ID, "In get chassis ID, Chassis_id is %d ")                                                \
  X(MSG_UNKNOWN_TYPE, "Cannot retrieve chassis type, unknown chassis_id %d")                               \
  X(MSG_STACK_SLOTS_FAILED, "ORDO: Failed to get MAX_SLOTS_CC_STACK value (err=%d)")                       \
  X(MSG_RP_OPEN_FAILED, "Cannot open %s, %s\n")                                                            \
  X(MSG_RP_SLOT, "Get local RP slot = %d, %s\n")                                                           \
  X(MSG_LOCAL_INVALID, "local sup Invalid Chassis Id %d\n")                                                \
  X(MSG_LOCAL_SLOT, "Get local sup physical slot: local_rp_slot=%d, mysup_physical_slot=%d\n")             \
  X(MSG_REMOTE_INVALID, "Remote sup Invalid Chassis Id: %d\n")                                             \
  X(MSG_REMOTE_SLOT, "Get remote sup physical slot: peer_sup_physical_slot=%d, cc_slot=%d\n")              \
  X(MSG_NO_ACTIVE, "Unable to determine active sup")                                                       \
  X(MSG_NO_STANDBY, "Unable to determine standby sup")                                                     \
  X(MSG_UNKNOWN_ACTIVE, "Unknown chassis_id %d to determine active sup")                                   \
  X(MSG_LOWER_OPEN, "Check for lower sup presence: failed to open %s: %s")                                 \
  X(MSG_UPPER_OPEN, "Check for upper sup presence: failed to open %s: %s")                                 \
  X(MSG_LOWER_IOCTL, "Check for lower sup presence: failed ioctl %s: %s")                                  \
  X(MSG_UPPER_IOCTL, "Check for upper sup presence: failed ioctl %s: %s")                                  \
  X(MSG_P2L_INVALID, "In get physical to logical_slot, invalid physical slot number, physical slot = %d ") \
  X(MSG_P2L_LOCAL, "In get physical  to logical slot, physical slot %d ==> logical_slot local sup %d")     \
  X(MSG_P2L_REMOTE, "In get physical to logical_slot,  physical slot %d ==> logical_slot remote-sup %d")   \
  X(MSG_P2L, "In get physical to logical_slot, physical slot %d ==> logical_slot %d")                      \
  X(MSG_RP_FROM_PSLOT_INVALID, "Cannot get rp slot from pslot, invalid physical slot number %d")           \
  X(MSG_SUP_PSLOT_INVALID, "local sup Invalid Chassis Id: %d\n")                                           \
  X(MSG_MIRETH_RP_SLOT, "RP slot : %d ")

VTLOG_MESSAGES(chassis_msgs, CHASSIS_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(chassis_msgs, level, id, ##__VA_ARGS__)

constexpr char kAttrNumSlotsPfu[] = "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_PFU";
// Keys of chassis attributes read from ordo; the slot-count and redundant-uplink keys used below
// come from the shared header.
constexpr char kAttrMaxSlotsStack[] = "ORDOKEY_CHASSIS_ATTRS_MAX_SLOTS_CC_STACK";
constexpr char kAttrMinSlotRp[] = "ORDOKEY_CHASSIS_ATTRS_MIN_SLOT_RP";

// Physical slots run from 1 to 10; in_slot_range enforces this before any logical[] lookup, so the
// index never passes kLastSlot.
constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 10;
// Logical numbers handed back for this supervisor and for the peer; kTambrel's rows reuse 8 and 9
// for the first and second supervisor slot.
constexpr int kLogicalLocalSup = 8;
constexpr int kLogicalRemoteSup = 9;
// Compared against the RP board subtype the CPLD reports.
constexpr int kSubtypeWyncote = 40;
constexpr int kSubtypeTobel = 95;

// The three sizes of the modular chassis. In the logical row 8 and 9 mark the
// first and the second supervisor slot; callers see 8 for this supervisor and
// 9 for the other one instead.
struct Tambrel {
  // The value kavmodslot_get_chassis_id returns for this chassis; lookups match on it.
  u16 id;
  // Returned as is by kavmodslot_get_chassis_type.
  u8 type;
  // Returned as is by kavmodslot_get_chassis_controller_type.
  u16 controller_type;
  u8 sup_slot[2];  // physical slot of RP slot 0 and 1
  // Indexed directly by physical slot, so entry 0 is padding; -1 marks a slot the chassis lacks.
  s8 logical[kLastSlot + 1];
};

// Example, id 10: supervisors sit in physical 5 and 6 (logical 8 and 9), and physical 7 maps to
// logical 4.
constexpr Tambrel kTambrel[] = {
    {4, 0, 3232, {2, 3}, {-1, 0, 8, 9, 1, -1, -1, -1, -1, -1, -1}},
    {7, 1, 3192, {3, 4}, {-1, 0, 1, 8, 9, 2, 3, 4, -1, -1, -1}},
    {10, 2, 3231, {5, 6}, {-1, 0, 1, 2, 3, 8, 9, 4, 5, 6, 7}},
};

// Linear search over the three rows; any other id, including the no-value 255, gives nullptr,
// which every caller treats as an unknown chassis.
const Tambrel* tambrel(u32 chassis_id) {
  for (const Tambrel& t : kTambrel)
    if (t.id == chassis_id) return &t;
  return nullptr;
}

// Fixed table id for each known kind; any other kind yields kNoValue.
u32 tambrel_id(ChassisKind kind) {
  switch (kind) {
    case ChassisKind::Tambrel4:
      return 4;
    case ChassisKind::Tambrel7:
      return 7;
    case ChassisKind::Tambrel10:
      return 10;
    default:
      return kNoValue;
  }
}

// 255 until an id has been derived; a derived id is never read again.
u16 g_chassis_id = kNoValue;

// Message table, module and message ids that read_chassis_type uses for its own traces.
const ChassisReadTexts kReadTexts = {&chassis_msgs, &module,         MSG_SET_CTX_FAILED, MSG_INIT_FAILED,
                                     MSG_NO_CTX,    MSG_NOT_PRESENT, MSG_READ_ERROR,     MSG_CANNOT_GET};

// Derives the id from the chassis-type string; false when the cache must stay
// empty without the closing trace.
bool derive_chassis_id() {
  char type[32];
  // Still true: the caller then traces and returns the cache, which is still 255.
  if (!read_chassis_type(kReadTexts, type)) return true;
  ChassisKind kind;
  if (!match_chassis_type(type, &kind)) {
    TRACE(VTLOG_ERROR, MSG_UNKNOWN_STRING, type);
    TRACE(VTLOG_ERROR, MSG_CANNOT_GET);
    return true;
  }
  // For this kind the cached id is the slot count from the chassis attribute, not a fixed kTambrel
  // id.
  if (kind == ChassisKind::Sollex) {
    u8 err = 0;
    u8 slots = ordo_get_uint8_local_chassis(kAttrNumSlotsCc, &err);
    if (err != 0) {
      TRACE(VTLOG_ERROR, MSG_NUM_SLOTS_FAILED, err);
      return false;
    }
    // A u8 result; if it reads 255 the cache looks empty again and the next call derives anew.
    g_chassis_id = slots;
    return true;
  }
  g_chassis_id = static_cast<u16>(tambrel_id(kind));
  return true;
}

// Returns one byte of the CPLD card-status record (header: byte 1 lower, byte 3 upper supervisor);
// a failed open or ioctl answers 0, so an error reads as absent.
u32 sup_presence(size_t byte, unsigned open_msg, unsigned ioctl_msg) {
  kavmod_card_status status{};
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_CARD_STATUS, &status);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, open_msg, kCpldNode, strerror(call.err));
    return 0;
  }
  if (call.rc == -1) {
    TRACE(VTLOG_ERROR, ioctl_msg, kCpldNode, strerror(call.err));
    return 0;
  }
  return status.bytes[byte];
}

// Asks lykos for the active or standby location and offsets its slot from the chassis' first
// supervisor slot. Example, id 10 with loc.slot 1: 1 + 5 = physical 6. Failure at either step
// gives 255.
u32 resolve_sup(bool active) {
  u32 id = kavmodslot_get_chassis_id();
  lykos_location loc{};
  int rc = active ? lykos_resolve_active(0, 0, &loc) : lykos_resolve_standby(0, 0, &loc);
  if (rc != 0) {
    TRACE(VTLOG_ERROR, active ? MSG_NO_ACTIVE : MSG_NO_STANDBY);
    return kNoValue;
  }
  const Tambrel* t = tambrel(id);
  if (!t) {
    TRACE(VTLOG_ERROR, MSG_UNKNOWN_ACTIVE, id);
    return kNoValue;
  }
  return static_cast<u8>(loc.slot + t->sup_slot[0]);
}

// Inclusive range 1 to 10; keeps logical[] indexing in bounds.
bool in_slot_range(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }

}  // namespace

// Empties the cache so the next kavmodslot_get_chassis_id derives the id again.
void reset_chassis() { g_chassis_id = kNoValue; }

}  // namespace kavmodslot

using namespace kavmodslot;

extern "C" {

// Without redundant supervisor uplinks the answer is 255 before the cache is consulted, so every
// table lookup in this file then fails. Derivation runs only while the cache holds 255; a false
// from it skips the debug trace.
u32 kavmodslot_get_chassis_id(void) {
  if (!ordo_get_boolean_local_chassis(kAttrRedSupUplinks, nullptr)) return kNoValue;
  if (g_chassis_id == kNoValue && !derive_chassis_id()) return kNoValue;
  TRACE(VTLOG_DEBUG, MSG_CHASSIS_ID, g_chassis_id);
  return g_chassis_id;
}

// 255 and a trace when the id has no kTambrel row.
u32 kavmodslot_get_chassis_type(void) {
  u32 id = kavmodslot_get_chassis_id();
  if (const Tambrel* t = tambrel(id)) return t->type;
  TRACE(VTLOG_ERROR, MSG_UNKNOWN_TYPE, id);
  return kNoValue;
}

u32 kavmodslot_get_chassis_controller_type(void) {
  u32 id = kavmodslot_get_chassis_id();
  if (const Tambrel* t = tambrel(id)) return t->controller_type;
  TRACE(VTLOG_ERROR, MSG_UNKNOWN_TYPE, id);
  return kNoValue;
}

// Nothing is read; every chassis reports 0.
u32 kavmodslot_get_chassis_version(void) { return 0; }

// Non-zero only when the id matches one of the three rows.
u32 kavmodslot_is_platform_tambrel(void) { return tambrel(kavmodslot_get_chassis_id()) != nullptr; }

u32 kavmodslot_is_platform_wyncote(void) {
  return syshw_cpld_determine_rp_board_subtype() == kSubtypeWyncote;
}

u32 kavmodslot_is_platform_tobel(void) { return syshw_cpld_determine_rp_board_subtype() == kSubtypeTobel; }

u32 kavmodslot_get_max_slots(void) { return num_slots_cc(module()); }

// Keeps the low byte of the 32-bit attribute (0x1234 gives 0x34); a read error answers 0.
u32 kavmodslot_get_max_stack_slots(void) {
  u8 err = 0;
  u32 value = ordo_get_uint32_local_chassis(kAttrMaxSlotsStack, &err);
  if (err != 0) {
    TRACE(VTLOG_ERROR, MSG_STACK_SLOTS_FAILED, err);
    return 0;
  }
  return value & 0xFF;
}

// Slot count minus one, cut to a byte: a count of 0 gives 255.
u32 kavmodslot_get_ft_slot(void) { return static_cast<u8>(ordo_get_uint8(0, kAttrNumSlotsPfu, nullptr) - 1); }

// read_local_rp_slot returns a negative value on failure and names the path tried; errno is
// reported as left by that call, and the answer is 255.
u32 kavmodslot_get_local_rp_slot(void) {
  const char* path;
  int slot = read_local_rp_slot(&path);
  if (slot < 0) {
    TRACE(VTLOG_ERROR, MSG_RP_OPEN_FAILED, path, strerror(errno));
    return kNoValue;
  }
  TRACE(VTLOG_DEBUG, MSG_RP_SLOT, slot, path);
  return static_cast<u32>(slot);
}

// Any local answer other than 0, the failure 255 included, makes the peer 0.
u32 kavmodslot_get_peer_rp_slot(void) { return kavmodslot_get_local_rp_slot() == 0 ? 1 : 0; }

// RP 0 or 1 selects sup_slot; an RP of 255 or an unknown chassis leaves 0, which is never a valid
// physical slot. Example, id 7 with RP 1: slot 4.
u32 kavmodslot_get_my_sup_physical_slot(void) {
  u32 id = kavmodslot_get_chassis_id();
  u32 rp = kavmodslot_get_local_rp_slot();
  u32 slot = 0;
  if (const Tambrel* t = tambrel(id)) {
    if (rp < 2) slot = t->sup_slot[rp];
  } else {
    TRACE(VTLOG_ERROR, MSG_LOCAL_INVALID, id);
  }
  TRACE(VTLOG_DEBUG, MSG_LOCAL_SLOT, rp, slot);
  return slot;
}

// Any local RP other than 0, 255 included, is taken as RP 1 and gets sup_slot[0]. Example, id 10
// with local RP 0: slot 6.
u32 kavmodslot_get_remote_sup_physical_slot(void) {
  if (!ordo_get_boolean_local_chassis(kAttrRedSupUplinks, nullptr)) return kNoValue;
  u32 id = kavmodslot_get_chassis_id();
  bool rp0 = kavmodslot_get_local_rp_slot() == 0;
  u32 slot = 0;
  if (const Tambrel* t = tambrel(id)) {
    slot = t->sup_slot[rp0 ? 1 : 0];
  } else {
    TRACE(VTLOG_ERROR, MSG_REMOTE_INVALID, id);
  }
  TRACE(VTLOG_DEBUG, MSG_REMOTE_SLOT, rp0, slot);
  return slot;
}

u32 kavmodslot_is_my_sup_physical_slot(u32 slot) { return slot == kavmodslot_get_my_sup_physical_slot(); }

u32 kavmodslot_is_remote_sup_physical_slot(u32 slot) {
  return slot == kavmodslot_get_remote_sup_physical_slot();
}

u32 kavmodslot_is_sup_physical_slot(u32 slot) {
  return kavmodslot_is_my_sup_physical_slot(slot) || kavmodslot_is_remote_sup_physical_slot(slot);
}

u32 kavmodslot_get_active_physical_sup(void) { return resolve_sup(true); }

u32 kavmodslot_get_standby_physical_sup(void) { return resolve_sup(false); }

// Compares the active supervisor's physical slot with the MIN_SLOT_RP attribute of chassis 0.
u32 kavmodslot_is_upper_sup_active(void) {
  return kavmodslot_get_active_physical_sup() == ordo_get_uint8(0, kAttrMinSlotRp, nullptr);
}

u32 kavmodslot_is_lower_sup_present(void) { return sup_presence(1, MSG_LOWER_OPEN, MSG_LOWER_IOCTL); }

u32 kavmodslot_is_upper_sup_present(void) { return sup_presence(3, MSG_UPPER_OPEN, MSG_UPPER_IOCTL); }

// From RP 0 the peer is checked as the upper supervisor; from any other answer, as the lower one.
u32 kavmodslot_is_peer_rp_present(void) {
  return kavmodslot_get_local_rp_slot() == 0 ? kavmodslot_is_upper_sup_present()
                                             : kavmodslot_is_lower_sup_present();
}

// 1 only when lykos reports the mode supported and the peer RP is present.
u32 kavmodslot_is_rpr_mode(void) {
  if (!lykos_is_quadsup_dkx_mode_supported()) return 0;
  return kavmodslot_is_peer_rp_present() ? 1 : 0;
}

// 255 unless the mode is supported and the peer is present; then the remote supervisor's slot.
u32 kavmodslot_get_ics_slot(void) {
  if (!lykos_is_quadsup_dkx_mode_supported() || !kavmodslot_is_peer_rp_present()) return kNoValue;
  return kavmodslot_get_remote_sup_physical_slot();
}

// Order matters: the supervisor checks override the table row. Example, id 10 with local RP 1:
// physical 6 gives 8, physical 5 gives 9, physical 7 gives 4. A failed supervisor lookup answers
// 0, which the range check already excludes.
int kavmodslot_get_physical_to_logical_slot(int slot) {
  if (!in_slot_range(slot)) {
    TRACE(VTLOG_ERROR, MSG_P2L_INVALID, slot);
    return -1;
  }
  u32 id = kavmodslot_get_chassis_id();
  if (static_cast<u32>(slot) == kavmodslot_get_my_sup_physical_slot()) {
    TRACE(VTLOG_DEBUG, MSG_P2L_LOCAL, slot, kLogicalLocalSup);
    return kLogicalLocalSup;
  }
  if (static_cast<u32>(slot) == kavmodslot_get_remote_sup_physical_slot()) {
    TRACE(VTLOG_DEBUG, MSG_P2L_REMOTE, slot, kLogicalRemoteSup);
    return kLogicalRemoteSup;
  }
  const Tambrel* t = tambrel(id);
  int logical = t ? t->logical[slot] : -1;
  TRACE(VTLOG_DEBUG, MSG_P2L, slot, logical);
  return logical;
}

// Reads the table row, not this supervisor's position: row value 8 means RP 0 and 9 means RP 1.
// Example, id 4: physical 3 holds 9, so *rp_slot becomes 1. Returns 1 only when it writes.
u32 kavmodslot_get_rp_slot_from_pslot(int slot, u8* rp_slot) {
  if (!in_slot_range(slot)) {
    TRACE(VTLOG_ERROR, MSG_RP_FROM_PSLOT_INVALID, slot);
    return 0;
  }
  const Tambrel* t = tambrel(kavmodslot_get_chassis_id());
  if (!t || !rp_slot) return 0;
  int logical = t->logical[slot];
  if (logical != kLogicalLocalSup && logical != kLogicalRemoteSup) return 0;
  *rp_slot = logical == kLogicalLocalSup ? 0 : 1;
  return 1;
}

// Inverse of the above: RP 0 or 1 gives sup_slot, any other number -1. Example, id 7 with RP 0: 3.
int kavmodslot_get_sup_pslot_from_rp_slot(u32 rp_slot) {
  u32 id = kavmodslot_get_chassis_id();
  const Tambrel* t = tambrel(id);
  if (!t) {
    TRACE(VTLOG_ERROR, MSG_SUP_PSLOT_INVALID, id);
    return -1;
  }
  return rp_slot < 2 ? t->sup_slot[rp_slot] : -1;
}

// No chassis lookup: RP 0 and 1 both answer physical 1.
int kavmodslot_mireth_get_sup_pslot_from_rp_slot(u32 rp_slot) {
  TRACE(VTLOG_DEBUG, MSG_MIRETH_RP_SLOT, rp_slot);
  return rp_slot < 2 ? 1 : -1;
}

// Under the 4-tuple scheme, slot is translated through lykos first and a failed translation
// answers 0. Only subslot 0 of either supervisor slot has uplinks.
u32 kavmodslot_mod_has_uplinks(u32 slot, u32 subslot) {
  if (lykos_is_4_tuple_scheme_enabled()) {
    lykos_location loc{};
    if (lykos_global_absolute_to_location(static_cast<s16>(slot), &loc) != 0) return 0;
    slot = static_cast<u32>(loc.slot);
  }
  const Tambrel* t = tambrel(kavmodslot_get_chassis_id());
  return t && subslot == 0 && (slot == t->sup_slot[0] || slot == t->sup_slot[1]);
}

// Front-panel ports count from 1: logical 0 is front-panel 1.
int kavmodslot_get_fp_port_from_logical_port(int port) { return port + 1; }

int kavmodslot_get_logical_port_from_fp_port(int port) { return port - 1; }

// Only the slot's low byte counts (0x105 checks slot 5), and it must be one of the two supervisor
// slots. On Tobel boards ports 9 and 10 qualify whatever kr_port says.
u32 kavmodslot_is_kr_port(u32 slot, u32 port, u32 kr_port) {
  u32 s = slot & 0xFF;
  if (s != kavmodslot_get_my_sup_physical_slot() && s != kavmodslot_get_remote_sup_physical_slot()) return 0;
  if (syshw_cpld_determine_rp_board_subtype() == kSubtypeTobel) return port == 9 || port == 10;
  return port == kr_port;
}

}  // extern "C"
