// The state of each slot: what the CPLD reports and controls (presence,
// shutdown, standby power, always-on PoE) and the flag and value properties
// of the slot's object in the property store.
#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "ordo.h"
#include "slot_common.h"

namespace kavmodslot {
namespace {

// Each id's format fixes the argument order at its TRACE call. The FlagOp entries below refer to
// these ids by their role.
#define STATE_MSGS(X)                                                                           \
  X(MSG_PRESENT_OPEN, "Check spa presence for pslot=%d: failed to open %s, status: %s")         \
  X(MSG_PRESENT_IOCTL, "Check spa presence for pslot=%d: failed ioctl %s, status: %s")          \
  X(MSG_SHUT_SUP, "LC_SHUTDOWN: Slot %d is a sup slot. Not shutdown.")                          \
  X(MSG_SHUT_RANGE, "LC_SHUTDOWN: Slot %d is not in range. Not shutdown.")                      \
  X(MSG_SHUT_OPEN, "In is LC shutdown failed to open %s: %s")                                   \
  X(MSG_SHUT_IOCTL, "ioctl failed in is LC shutdown, status: %s")                               \
  X(MSG_SHUT_DONE, "LC_SHUTDWON: Slot %d shutdown status = %d")                                 \
  X(MSG_STDBY_OPEN, "failed to open %s to turn %s LC %d stdby power, status: %s")               \
  X(MSG_STDBY_IOCTL, "failed to turn %s LC %d stdby power, status: %s")                         \
  X(MSG_OIR_OPEN, "failed to open %s to read pseudo oir status, status: %s")                    \
  X(MSG_OIR_IOCTL, "Unable to get pseudo oir status for %s, status: %s")                        \
  X(MSG_SPOE_OPEN, "In lc %d, sevrane poe status failed to open %s: %s")                        \
  X(MSG_SPOE_IOCTL, "In lc %d, POE PCIE IOCTL failed. Error : %d")                              \
  X(MSG_SPOE_SET_FAILED, " SPoE PCIE IOCTL failed")                                             \
  X(MSG_HWF_SET_START, "Initializing rp proptree context in set hw_faulty")                     \
  X(MSG_HWF_SET_INIT, "In set hw faulty, rp proptree ctx init failed with status %s")           \
  X(MSG_HWF_SET_FAIL, "Failed to create hw_faulty, status: %s")                                 \
  X(MSG_HWF_CLR_START, "Initializing rp proptree context in clear hw_faulty")                   \
  X(MSG_HWF_CLR_INIT, "In clear hw faulty, rp proptree ctx init failed with status %s")         \
  X(MSG_HWF_CLR_FAIL, "In clear hw faulty,Failed to remove hw_faulty, status: %s")              \
  X(MSG_HWF_IS_START, "Initializing rp proptree context in is hw_faulty")                       \
  X(MSG_HWF_IS_INIT, "In is hw faulty, rp proptree ctx init failed with status %s")             \
  X(MSG_HWF_IS_SET, "hw_faulty set for slot %d")                                                \
  X(MSG_MMAP_SET_START, "Initializing rp proptree context in set_mmap_failed")                  \
  X(MSG_MMAP_SET_INIT, "In set_mmap_failed, rp proptree ctx init failed with status %s")        \
  X(MSG_MMAP_SET_FAIL, "Failed to create mmap_failed, status: %s")                              \
  X(MSG_MMAP_SET_LOC, "In set_mmap_failed, location_to_object failed, status: %s")              \
  X(MSG_MMAP_CLR_START, "Initializing rp proptree context in clear_mmap_failed")                \
  X(MSG_MMAP_CLR_INIT, "In clear_mmap_failed, rp proptree ctx init failed with status %s")      \
  X(MSG_MMAP_CLR_FAIL, "In clear_mmap_failed, Failed to remove mmap_failed, status: %s")        \
  X(MSG_MMAP_CLR_LOC, "In clear_mmap_failed, location_to_object failed, status: %s")            \
  X(MSG_MMAP_CHK_START, "Initializing rp proptree context in check_mmap_failed")                \
  X(MSG_MMAP_CHK_INIT, "In check_mmap_failed, rp proptree ctx init failed with status %s")      \
  X(MSG_MMAP_CHK_SET, "property 'mmap_failed' is set for slot %d")                              \
  X(MSG_MMAP_CHK_LOC, "In check_mmap_failed, location_to_object failed, status: %s")            \
  X(MSG_UNSUP_SET_START, "Initializing rp proptree context in create unsupported lc")           \
  X(MSG_UNSUP_SET_INIT, "In set unsupported lc, rp proptree ctx init failed with status %s")    \
  X(MSG_UNSUP_SET_FAIL, "Failed to create unsupported lc, status: %s")                          \
  X(MSG_UNSUP_SET_VALUE, "Failed to set unsupported lc, status: %s")                            \
  X(MSG_UNSUP_CLR_START, "Initializing rp proptree context in clear unsupported lc")            \
  X(MSG_UNSUP_CLR_INIT, "In clear unsupported lc, rp proptree ctx init failed with status %s")  \
  X(MSG_UNSUP_CLR_FAIL, "In clear unsupported lc, Failed to remove unsupported lc, status: %s") \
  X(MSG_UNSUP_IS_START, "Initializing rp proptree context in is unsupported lc")                \
  X(MSG_UNSUP_IS_INIT, "In is unsupported lc, rp proptree ctx init failed with status %s")      \
  X(MSG_UNSUP_IS_SET, "Unsupported lc set for slot %d")                                         \
  X(MSG_CFG_SHUT_START, "Initializing rp proptree context in get lc cfg shutdown")              \
  X(MSG_CFG_SHUT_INIT, "In is lc cfg shutdown, rp proptree ctx init failed with status %s")     \
  X(MSG_FPGA_START, "Initializing cc proptree context in get lc fpga upgrade status")           \
  X(MSG_FPGA_INIT, "Is LC in fpga upgrade, rp proptree ctx init failed with status %s")         \
  X(MSG_OVRA_START, "Initializing rp proptree context in get ovra-goingdown")                   \
  X(MSG_OVRA_INIT, "rp proptree ctx NULL when getting ovra-goingdown")                          \
  X(MSG_OVRA_ABSENT, "kavmod proptree %s/%s property doesn't exist")                            \
  X(MSG_OVRA_PRESENT, "kavmod proptree %s/%s property exists, rp switchover")                   \
  X(MSG_QUIET_INIT, "rp proptree ctx NULL when getting quiet_death")                            \
  X(MSG_SBOOT_START, "Initializing rp proptree context in get sboot1 version")                  \
  X(MSG_SBOOT_INIT, "rp proptree ctx NULL when getting sboot1 version")                         \
  X(MSG_SBOOT_ABSENT, "kavmod proptree %s property doesn't exist")                              \
  X(MSG_NUM_SLOTS_FAILED, "ORDO: Failed to get NUM_SLOTS_CC value (err=%d)")                    \
  X(MSG_INTF_SLOT, "Invalid Slot %d, can't check spa reached PSM ready state")                  \
  X(MSG_INTF_INIT, "In is spa intf ready, rp proptree ctx init failed with status %s")          \
  X(MSG_INTF_ABSENT, "Proptree property %s not present for slot %d")                            \
  X(MSG_INTF_READ, "Error reading proptree property for slot %d, status: %s")                   \
  X(MSG_INTF_STATE, "Client LINQD in :%s state for slot %d")                                    \
  X(MSG_PMAP_INIT, "Failed to init context %d")                                                 \
  X(MSG_PMAP_READ, "Unable to get proptree property : %s")                                      \
  X(MSG_PMAP_GOT, "Got proptree property %s as %s")                                             \
  X(MSG_PWR_INIT, "update pwr-state: rp proptree ctx NULL")                                     \
  X(MSG_PWR_LOC, "update pwr-state: failed to translate loc to obj: %s")                        \
  X(MSG_PWR_NO_OBJ, "update pwr_state: object %s not present (prop=%s)")                        \
  X(MSG_PWR_CREATE, "update pwr-state: prop create failed %s/%s: %s")                           \
  X(MSG_PWR_SET, "update pwr-state: prop set failed %s/%s: %s")                                 \
  X(MSG_OPER_INIT, "Failed to initialize proptree_ctx_rp: %s")                                  \
  X(MSG_OPER_LOC, "Location to object failed in proptree  oper state prop set")                 \
  X(MSG_OPER_NO_OBJ, "Set oper_state: %s, %s, is_force %u, property not present")               \
  X(MSG_OPER_SET, "Set oper_state: %s, %s, is_force %u")                                        \
  X(MSG_OPER_STICKY, "Set oper state: cur value is %s. Skip set")                               \
  X(MSG_OPER_GONE, "Proptree: property set %s, object %s not present, rc %s")                   \
  X(MSG_OPER_CREATE, "Unable to create proptree property oper_state")                           \
  X(MSG_OPER_SET_FAIL, "Unable to set proptree property oper_state")                            \
  X(MSG_OPER_DONE, "Set oper state: done rc %d")

VTLOG_MESSAGES(state_msgs, STATE_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(state_msgs, level, id, ##__VA_ARGS__)

constexpr char kCcRoot[] = "/tmp/cc/proptree";
// Property names that the two setters at the end of the file write on slot objects.
constexpr char kOperState[] = "oper_state";
constexpr char kPwrState[] = "pwr-state";
// Marks a FlagOp whose failed slot-to-object conversion returns without a trace. It is tested
// before the id is cast to unsigned.
constexpr int kNoTrace = -1;

// Operational states that only a forced write replaces.
constexpr const char* kStickyStates[] = {"unknown",
                                         "incompatible",
                                         "cpld_incompatible",
                                         "fpga_incompatible",
                                         "act_rp_cpld_incompatible",
                                         "disabled",
                                         "power_deny",
                                         "failed"};

// Create and Destroy return the store status; Present returns 1 or 0.
enum class FlagAction { Create, Destroy, Present };

// One flag property of a slot's object and the traces of its operation.
struct FlagOp {
  // Name of the property on the slot's object. Its value is neither read nor written here.
  const char* property;
  FlagAction action;
  // Ids of the start trace, emitted on every run, and of the trace for a failed context
  // initialise.
  unsigned start, init_failed;
  unsigned done;   // create/destroy: the failure trace; present: the "is set" trace
  int done_level;  // level of the "is set" trace
  int loc_failed;  // kNoTrace: a failed conversion is returned silently
};

// Only the mmap_failed operations trace a failed slot-to-object conversion. The hw_faulty and
// card-not-supported ones return its status silently.
constexpr FlagOp kSetHwFaulty{"hw_faulty",      FlagAction::Create, MSG_HWF_SET_START, MSG_HWF_SET_INIT,
                              MSG_HWF_SET_FAIL, VTLOG_ERROR,        kNoTrace};
constexpr FlagOp kClearHwFaulty{"hw_faulty",      FlagAction::Destroy, MSG_HWF_CLR_START, MSG_HWF_CLR_INIT,
                                MSG_HWF_CLR_FAIL, VTLOG_ERROR,         kNoTrace};
// A set flag is traced at debug level here, while the mmap_failed check uses notice.
constexpr FlagOp kIsHwFaulty{"hw_faulty",    FlagAction::Present, MSG_HWF_IS_START, MSG_HWF_IS_INIT,
                             MSG_HWF_IS_SET, VTLOG_DEBUG,         kNoTrace};
constexpr FlagOp kSetMmapFailed{"mmap_failed",     FlagAction::Create, MSG_MMAP_SET_START, MSG_MMAP_SET_INIT,
                                MSG_MMAP_SET_FAIL, VTLOG_ERROR,        MSG_MMAP_SET_LOC};
constexpr FlagOp kClearMmapFailed{"mmap_failed",     FlagAction::Destroy, MSG_MMAP_CLR_START,
                                  MSG_MMAP_CLR_INIT, MSG_MMAP_CLR_FAIL,   VTLOG_ERROR,
                                  MSG_MMAP_CLR_LOC};
constexpr FlagOp kCheckMmapFailed{"mmap_failed",     FlagAction::Present, MSG_MMAP_CHK_START,
                                  MSG_MMAP_CHK_INIT, MSG_MMAP_CHK_SET,    VTLOG_NOTICE,
                                  MSG_MMAP_CHK_LOC};
// Creates the flag only. kavmodslot_create_unsupported_lc then writes its value in a second
// context.
constexpr FlagOp kCreateUnsupported{"card-not-supported",
                                    FlagAction::Create,
                                    MSG_UNSUP_SET_START,
                                    MSG_UNSUP_SET_INIT,
                                    MSG_UNSUP_SET_FAIL,
                                    VTLOG_ERROR,
                                    kNoTrace};
constexpr FlagOp kClearUnsupported{"card-not-supported",
                                   FlagAction::Destroy,
                                   MSG_UNSUP_CLR_START,
                                   MSG_UNSUP_CLR_INIT,
                                   MSG_UNSUP_CLR_FAIL,
                                   VTLOG_ERROR,
                                   kNoTrace};
constexpr FlagOp kIsUnsupported{"card-not-supported",
                                FlagAction::Present,
                                MSG_UNSUP_IS_START,
                                MSG_UNSUP_IS_INIT,
                                MSG_UNSUP_IS_SET,
                                VTLOG_DEBUG,
                                kNoTrace};

// Runs a flag operation: the status of a create or destroy, or for a query 1
// when the property is present (0 on every failure).
int run_flag(const FlagOp& op, u32 slot) {
  // For a query every failure collapses to 0, since 1 must mean present. Create and destroy return
  // the non-zero status instead.
  bool query = op.action == FlagAction::Present;
  TRACE(VTLOG_DEBUG, op.start);
  // A new context is opened on each call and terminated by the Store destructor on every return
  // path.
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, op.init_failed, strerror(store.status()));
    return query ? 0 : store.status();
  }
  char object[32];
  // The object name comes from the slot's location in the property store, not from a name pattern.
  if (int rc = store.slot_object(slot, object)) {
    if (op.loc_failed != kNoTrace) TRACE(VTLOG_ERROR, static_cast<unsigned>(op.loc_failed), strerror(rc));
    return query ? 0 : rc;
  }
  switch (op.action) {
    case FlagAction::Present: {
      // A zero status means present. Any other status, whatever its cause, reads as unset.
      bool set = proptree_property_present(store.ctx(), object, op.property) == 0;
      if (set) TRACE(op.done_level, op.done, slot);
      return set;
    }
    case FlagAction::Create: {
      int rc = proptree_property_create(store.ctx(), object, op.property);
      if (rc != 0) TRACE(VTLOG_ERROR, op.done, strerror(rc));
      return rc;
    }
    case FlagAction::Destroy: {
      int rc = proptree_property_destroy(store.ctx(), object, op.property);
      if (rc != 0) TRACE(VTLOG_ERROR, op.done, strerror(rc));
      return rc;
    }
  }
  // Not reached for the three actions; it gives the function a return after the switch.
  return 0;
}

// Reads a text property of an object into buf when it is present; false
// otherwise (the status, if any, in *rc).
bool read_text(proptree_ctx* ctx, const char* object, const char* property, char* buf, u32 size, int* rc) {
  *rc = proptree_property_present(ctx, object, property);
  // An absent property leaves buf untouched and its status in *rc.
  if (*rc != 0) return false;
  *rc = proptree_property_get_string(ctx, object, property, buf, size);
  return *rc == 0;
}

// Whether a slot's text property under root begins with want (false on any
// failure, after the initialise trace).
bool slot_text_begins(const char* root, u32 slot, const char* property, const char* want,
                      unsigned init_failed) {
  // Example: value "yes-by-user" with want "yes" gives true, since only the prefix is compared. An
  // absent property or an unconvertible slot gives false without a trace.
  Store store(root);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, init_failed, strerror(store.status()));
    return false;
  }
  char object[32];
  if (store.slot_object(slot, object) != 0) return false;
  char value[32];
  int rc;
  return read_text(store.ctx(), object, property, value, sizeof value, &rc) && begins_with(value, want);
}

// The size passed is the text length without the terminator.
int set_text(proptree_ctx* ctx, const char* object, const char* property, const char* text) {
  u32 size = static_cast<u32>(strlen(text));
  return proptree_property_set(ctx, object, property, text, &size);
}

// Uses an exact comparison, unlike the prefix checks elsewhere in the file.
bool sticky(const char* state) {
  for (const char* s : kStickyStates)
    if (strcmp(state, s) == 0) return true;
  return false;
}

// The property-store context of the operational-state setter, kept between
// its own initialise and terminate.
proptree_ctx* g_oper_ctx = nullptr;
// Only stored by its setter and returned by its getter; nothing else here reads it.
u32 g_skip_asic_access = 0;

// Terminates the setter's context and clears the pointer, so a later initialise starts from null.
// Passes rc through so callers can end with one return.
int end_oper(int rc) {
  if (g_oper_ctx) proptree_terminate(g_oper_ctx);
  g_oper_ctx = nullptr;
  return rc;
}

// Steps, in order: initialise, convert the location and require the object. A non-forced write
// then keeps any sticky current state. Finally the property is created if absent and written only
// when its value does not already begin with state. Example: current "failed" with force 0 skips
// the write and returns 0; force 1 replaces it.
int oper_state_set(u32 kind, u32 slot, u32 subslot, const char* state, u32 force) {
  int rc = proptree_initialize(kRpRoot, &g_oper_ctx);
  if (rc != 0) {
    // Cleared so that end_oper never terminates a context that failed to initialise.
    g_oper_ctx = nullptr;
    TRACE(VTLOG_ERROR, MSG_OPER_INIT, strerror(rc));
    return rc;
  }
  // Unlike Store::slot_object, the caller picks the kind and the subslot.
  proptree_location loc{kind, static_cast<u16>(slot), static_cast<u16>(subslot), 0xFFFF};
  char object[32];
  if ((rc = proptree_location_to_object(g_oper_ctx, &loc, object, sizeof object)) != 0) {
    TRACE(VTLOG_ERROR, MSG_OPER_LOC);
    return end_oper(rc);
  }
  if ((rc = proptree_object_present(g_oper_ctx, object)) != 0) {
    TRACE(VTLOG_ERROR, MSG_OPER_NO_OBJ, object, state, force);
    return end_oper(rc);
  }
  TRACE(VTLOG_NOTICE, MSG_OPER_SET, object, state, force);
  if (!force) {
    char current[64];
    // Any read failure here ends the call with its status, so a non-forced write needs a readable
    // current value.
    if ((rc = proptree_property_get_string(g_oper_ctx, object, kOperState, current, sizeof current)) != 0)
      return end_oper(rc);
    if (sticky(current)) {
      TRACE(VTLOG_NOTICE, MSG_OPER_STICKY, current);
      return end_oper(0);
    }
  }
  // Only traced; the call carries on to the property step.
  if ((rc = proptree_object_present(g_oper_ctx, object)) != 0)
    TRACE(VTLOG_ERROR, MSG_OPER_GONE, kOperState, object, strerror(rc));
  bool equal = false;
  if (proptree_property_present(g_oper_ctx, object, kOperState) != 0) {
    // A failed create is traced and its status kept. The write below is still tried, and its
    // status replaces this one.
    if ((rc = proptree_property_create(g_oper_ctx, object, kOperState)) != 0)
      TRACE(VTLOG_ERROR, MSG_OPER_CREATE);
  } else {
    char current[32];
    if ((rc = proptree_property_get_string(g_oper_ctx, object, kOperState, current, sizeof current)) != 0)
      return end_oper(rc);
    // Only the prefix is compared. Current "up-ready" with state "up" counts as equal, so no write
    // happens and the returned status is the read's 0.
    equal = begins_with(current, state);
  }
  if (!equal && (rc = set_text(g_oper_ctx, object, kOperState, state)) != 0)
    TRACE(VTLOG_ERROR, MSG_OPER_SET_FAIL);
  TRACE(VTLOG_NOTICE, MSG_OPER_DONE, rc);
  return end_oper(rc);
}

}  // namespace

// Ends any setter context, clears the ASIC-access flag and puts the shutdown switch back to its
// initial 1.
void reset_state() {
  end_oper(0);
  g_skip_asic_access = 0;
  kavmodslot_en_lc_shutdown = 1;
}

}  // namespace kavmodslot

using namespace kavmodslot;

extern "C" {

u32 kavmodslot_en_lc_shutdown = 1;

// The record is read before the supervisor checks, so a CPLD failure gives 0 even for the own
// slot. The remote supervisor uses byte 1 when the local RP slot is non-zero and byte 3 otherwise.
// Line cards use byte 12 + 4 * (slot - 1): slot 3 reads byte 20 and slot 10 reads byte 48.
u32 kavmodslot_is_lc_present(u32 slot) {
  kavmod_card_status status{};
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_CARD_STATUS, &status);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_PRESENT_OPEN, slot, kCpldNode, strerror(call.err));
    return 0;
  }
  if (call.rc == -1) {
    TRACE(VTLOG_ERROR, MSG_PRESENT_IOCTL, slot, kCpldNode, strerror(call.err));
    return 0;
  }
  if (slot == kavmodslot_get_my_sup_physical_slot()) return 1;
  if (slot == kavmodslot_get_remote_sup_physical_slot())
    return status.bytes[kavmodslot_get_local_rp_slot() != 0 ? 1 : 3];
  if (slot < 1 || slot > 10) return 0;
  return status.bytes[12 + 4 * (slot - 1)];
}

// Supervisor slots and slots outside 1..10 answer 0 without touching the CPLD.
u32 kavmodslot_is_lc_shutdown(u32 slot) {
  if (slot == kavmodslot_get_my_sup_physical_slot() || slot == kavmodslot_get_remote_sup_physical_slot()) {
    TRACE(VTLOG_DEBUG, MSG_SHUT_SUP, slot);
    return 0;
  }
  if (slot < 1 || slot > 10) {
    TRACE(VTLOG_DEBUG, MSG_SHUT_RANGE, slot);
    return 0;
  }
  // The zero-based slot goes in, and the answer is read back from the same word after the call; 1
  // means shut down. Example: slot 5 sends 4.
  u16 word = static_cast<u16>(slot - 1);
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_LC_SHUTDOWN, &word);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_SHUT_OPEN, kCpldNode, strerror(call.err));
    return 0;
  }
  u32 down = 0;
  // Any non-zero ioctl result counts as failure here, unlike the -1 test of the presence read.
  if (call.rc != 0)
    TRACE(VTLOG_ERROR, MSG_SHUT_IOCTL, strerror(call.err));
  else
    down = word == 1;
  TRACE(VTLOG_DEBUG, MSG_SHUT_DONE, slot, down);
  return down;
}

// word starts at 0, so an open failure returns 0. After a failed ioctl, whatever word then holds
// is returned.
u32 kavmodslot_get_pseudo_oir_status(void) {
  u32 word = 0;
  CpldCall call = cpld_ioctl(O_RDONLY, KAVMOD_CPLD_PSEUDO_OIR, &word);
  if (!call.opened)
    TRACE(VTLOG_ERROR, MSG_OIR_OPEN, kCpldNode, strerror(call.err));
  else if (call.rc != 0)
    TRACE(VTLOG_ERROR, MSG_OIR_IOCTL, kCpldNode, strerror(call.err));
  return word;
}

// The logical slot selects one bit of the mask: logical 2 sends 0x4. Logical values outside 0..7,
// including -1 and the supervisor numbers 8 and 9, send a mask of 0. Returns the saved errno of a
// failed open or ioctl, otherwise 0.
int kavmodslot_lc_stdby_power_ctrl(u32 slot, u32 on) {
  int logical = kavmodslot_get_physical_to_logical_slot(static_cast<int>(slot));
  unsigned long bit = logical >= 0 && logical <= 7 ? 1ul << logical : 0;
  const char* what = on ? "on" : "off";
  CpldCall call =
      cpld_ioctl_value(O_RDWR, on ? KAVMOD_CPLD_STDBY_POWER_ON : KAVMOD_CPLD_STDBY_POWER_OFF, bit);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_STDBY_OPEN, kCpldNode, what, slot, strerror(call.err));
    return call.err;
  }
  if (call.rc < 0) {
    TRACE(VTLOG_ERROR, MSG_STDBY_IOCTL, what, slot, strerror(call.err));
    return call.err;
  }
  return 0;
}

u32 kavmodslot_get_lc_spoe_status(u32 slot) {
  // The first field goes in as 0 with the slot; the answer is taken from req.state after the call.
  kavmod_spoe_req req{0, static_cast<u8>(slot)};
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_SPOE_STATUS, &req);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_SPOE_OPEN, slot, kCpldNode, strerror(call.err));
    return 0;
  }
  // Only the low byte of the result counts, read as signed: 0xFF is -1 and counts as failure.
  s8 rc = static_cast<s8>(call.rc & 0xFF);
  if (rc < 0) {
    TRACE(VTLOG_ERROR, MSG_SPOE_IOCTL, slot, rc);
    return 0;
  }
  return req.state != 0;
}

// enable 1 asks for on and every other value for off. The result is the low byte of the ioctl
// status read as signed, so 0xFE gives -2. Bit 0x80 marks the negative results, which are traced.
// An open failure returns 0.
int kavmodslot_set_lc_spoe_status(u32 slot, u32 enable) {
  kavmod_spoe_req req{static_cast<u8>(enable == 1 ? 1 : 0), static_cast<u8>(slot)};
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_SPOE_SET, &req);
  if (!call.opened) {
    TRACE(VTLOG_ERROR, MSG_SPOE_OPEN, slot, kCpldNode, strerror(call.err));
    return 0;
  }
  if (call.rc & 0x80) TRACE(VTLOG_ERROR, MSG_SPOE_SET_FAILED);
  return static_cast<s8>(call.rc & 0xFF);
}

// The int wrappers return the store status of the create or destroy. The u32 ones return 1 only
// when the flag property is present.
int kavmodslot_set_hw_faulty(u32 slot) { return run_flag(kSetHwFaulty, slot); }
int kavmodslot_clear_hw_faulty(u32 slot) { return run_flag(kClearHwFaulty, slot); }
u32 kavmodslot_is_hw_faulty(u32 slot) { return run_flag(kIsHwFaulty, slot); }
int kavmodslot_set_mmap_failed(u32 slot) { return run_flag(kSetMmapFailed, slot); }
int kavmodslot_clear_mmap_failed(u32 slot) { return run_flag(kClearMmapFailed, slot); }
u32 kavmodslot_check_mmap_failed(u32 slot) { return run_flag(kCheckMmapFailed, slot); }
int kavmodslot_clear_unsupported_lc(u32 slot) { return run_flag(kClearUnsupported, slot); }
u32 kavmodslot_is_unsupported_lc(u32 slot) { return run_flag(kIsUnsupported, slot); }

// The flag is created first and any failure returned as it is. A second context then writes the
// text true into it. A failure at this step, whether in the initialise, the object conversion or
// the write, shares one trace.
int kavmodslot_create_unsupported_lc(u32 slot) {
  if (int rc = run_flag(kCreateUnsupported, slot)) return rc;
  Store store(kRpRoot);
  char object[32];
  int rc = store.status();
  if (rc == 0) rc = store.slot_object(slot, object);
  if (rc == 0) rc = set_text(store.ctx(), object, kCreateUnsupported.property, "true");
  if (rc != 0) TRACE(VTLOG_ERROR, MSG_UNSUP_SET_VALUE, strerror(rc));
  return rc;
}

// True when the property begins with yes, so "yes-now" also counts. Any failure reads as not shut
// down.
u32 kavmodslot_is_lc_cfg_shutdown(u32 slot) {
  TRACE(VTLOG_DEBUG, MSG_CFG_SHUT_START);
  return slot_text_begins(kRpRoot, slot, "cfg_shutdown", "yes", MSG_CFG_SHUT_INIT);
}

// Reads from the cc store under /tmp/cc/proptree. Only a value beginning with in-progress counts.
u32 kavmodslot_is_lc_in_fpga_upgrade(u32 slot) {
  TRACE(VTLOG_NOTICE, MSG_FPGA_START);
  return slot_text_begins(kCcRoot, slot, "fpga_upgrade", "in-progress", MSG_FPGA_INIT);
}

// Only the property's presence on the mastership object is checked; its value is never read.
u32 kavmodslot_is_lc_ovra_goingdown(void) {
  constexpr char kObject[] = "mastership";
  constexpr char kProperty[] = "ovra-goingdown";
  TRACE(VTLOG_DEBUG, MSG_OVRA_START);
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_OVRA_INIT);
    return 0;
  }
  if (proptree_property_present(store.ctx(), kObject, kProperty) != 0) {
    TRACE(VTLOG_DEBUG, MSG_OVRA_ABSENT, kObject, kProperty);
    return 0;
  }
  TRACE(VTLOG_NOTICE, MSG_OVRA_PRESENT, kObject, kProperty);
  return 1;
}

// The presence of quiet_death on the etc object decides. A context failure reads as absent.
u32 kavmodslot_is_lc_quiet_death(void) {
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_QUIET_INIT);
    return 0;
  }
  return proptree_property_present(store.ctx(), "etc", "quiet_death") == 0;
}

// buf must hold kVersionSize + 1 bytes, since the terminator goes at buf[size] and size can come
// back as 40. The object is cc/<slot>, and an absent property gives ENODEV. A failed get writes no
// terminator.
int kavmodslot_get_sboot1_version(u32 slot, char* buf) {
  constexpr char kProperty[] = "sboot1_version";
  constexpr u32 kVersionSize = 40;
  if (!buf) return EINVAL;
  TRACE(VTLOG_DEBUG, MSG_SBOOT_START);
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_SBOOT_INIT);
    return store.status();
  }
  char object[32];
  prefixed_slot_object("cc", slot, object);
  if (proptree_property_present(store.ctx(), object, kProperty) != 0) {
    TRACE(VTLOG_ERROR, MSG_SBOOT_ABSENT, kProperty);
    return ENODEV;
  }
  u32 size = kVersionSize;
  int rc = proptree_property_get(store.ctx(), object, kProperty, buf, &size);
  if (rc == 0) buf[size] = '\0';
  return rc;
}

u32 kavmodslot_is_spa_intf_ready(u32 slot) {
  constexpr char kProperty[] = "spa_interface";
  u8 err = 0;
  u32 slots = ordo_get_uint32_local_chassis(kAttrNumSlotsCc, &err);
  if (err != 0) TRACE(VTLOG_ERROR, MSG_NUM_SLOTS_FAILED, err);
  // When the slot count cannot be read, only slot 0 passes. Otherwise 0..slots pass, so with 6
  // slots, slot 7 is rejected.
  if (err != 0 ? slot != 0 : slot > slots) {
    TRACE(VTLOG_ERROR, MSG_INTF_SLOT, slot);
    return 0;
  }
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_INTF_INIT, strerror(store.status()));
    return 0;
  }
  char object[32];
  // The state is kept on pf_sso_state/<slot>, apart from the slot's location object.
  prefixed_slot_object("pf_sso_state", slot, object);
  if (proptree_property_present(store.ctx(), object, kProperty) != 0) {
    TRACE(VTLOG_ERROR, MSG_INTF_ABSENT, kProperty, slot);
    return 0;
  }
  char value[64];
  if (int rc = proptree_property_get_string(store.ctx(), object, kProperty, value, sizeof value)) {
    TRACE(VTLOG_ERROR, MSG_INTF_READ, slot, strerror(rc));
    return 0;
  }
  // Any value not beginning with started is traced at notice and reads as not ready.
  if (!begins_with(value, "started")) {
    TRACE(VTLOG_NOTICE, MSG_INTF_STATE, value, slot);
    return 0;
  }
  return 1;
}

u32 kavmodslot_ignore_pmap_updt_is_set(u32 slot) {
  constexpr char kProperty[] = "ignore_portmap_updt";
  // Without the chassis attribute the property is not looked at and 0 is returned.
  if (!ordo_get_boolean_local_chassis("ORDOKEY_CHASSIS_ATTRS_DKX_IGNORE_PORT_MAP_UPDATE", nullptr)) return 0;
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_PMAP_INIT, store.status());
    return 0;
  }
  char object[32];
  prefixed_slot_object("lcportmap", slot, object);
  // An absent property returns 0 without a trace.
  if (proptree_property_present(store.ctx(), object, kProperty) != 0) return 0;
  char value[64];
  if (proptree_property_get_string(store.ctx(), object, kProperty, value, sizeof value) != 0) {
    TRACE(VTLOG_ERROR, MSG_PMAP_READ, kProperty);
    return 0;
  }
  TRACE(VTLOG_NOTICE, MSG_PMAP_GOT, kProperty, value);
  return begins_with(value, "TRUE");
}

// Creates pwr-state when absent and writes only when the current value does not already begin with
// state. Example: current on-standby with state on is left alone. A failed create is traced, and
// the call continues to the read and the write.
int kavmodslot_update_prop_pwr_state(u32 slot, const char* state) {
  if (!state) return EINVAL;
  Store store(kRpRoot);
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_PWR_INIT);
    return store.status();
  }
  char object[32];
  if (int rc = store.slot_object(slot, object)) {
    TRACE(VTLOG_ERROR, MSG_PWR_LOC, strerror(rc));
    return rc;
  }
  if (int rc = proptree_object_present(store.ctx(), object)) {
    TRACE(VTLOG_ERROR, MSG_PWR_NO_OBJ, object, state);
    return rc;
  }
  if (proptree_property_present(store.ctx(), object, kPwrState) != 0) {
    if (int rc = proptree_property_create(store.ctx(), object, kPwrState))
      TRACE(VTLOG_ERROR, MSG_PWR_CREATE, object, kPwrState, strerror(rc));
  }
  char current[64];
  if (proptree_property_get_string(store.ctx(), object, kPwrState, current, sizeof current) == 0 &&
      begins_with(current, state))
    return 0;
  // Also reached when the read failed, so any unreadable value leads to a write attempt.
  int rc = set_text(store.ctx(), object, kPwrState, state);
  if (rc != 0) TRACE(VTLOG_ERROR, MSG_PWR_SET, object, kPwrState, strerror(rc));
  return rc;
}

// A null state is rejected here, before the setter opens the store.
int kavmod_proptree_oper_state_prop_set(u32 kind, u32 slot, u32 subslot, const char* state, u32 force) {
  if (!state) return EINVAL;
  return oper_state_set(kind, slot, subslot, state, force);
}

// Only stored here; the getter returns it and reset_state clears it.
void kavmodslot_set_skip_asic_access(u32 flag) { g_skip_asic_access = flag; }

u32 kavmodslot_get_skip_asic_access(void) { return g_skip_asic_access; }

}  // extern "C"
