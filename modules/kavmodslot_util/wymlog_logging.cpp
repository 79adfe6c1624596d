// The card's on-board failure log: the error-message and environment
// applications of the failure-logging library and the command-line events.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "lykos.h"
#include "ordo.h"
#include "safestr.h"
#include "selva.h"
#include "slot_common.h"
#include "wymlog.h"

namespace kavmodslot {
namespace {

// Message ids paired with their format texts. VTLOG_MESSAGES turns this list into the wymlog_msgs
// table, which TRACE passes to KAVMOD_TRACE with an id; the %s slots take TRACE's extra arguments.
#define WYMLOG_MSGS(X)                                                                         \
  X(MSG_ERR_DISABLED, "WYMLOG error message logging has already been disabled")                \
  X(MSG_ERR_INIT, "WYMLOG init failed for ERRMSG APP")                                         \
  X(MSG_ERR_ALLOC, "Memory allocation failed for WYMLOG errmsg param")                         \
  X(MSG_NAME_COPY, "Failed to copy process name in WYMLOG Logger")                             \
  X(MSG_ERR_ENABLE, "Failed to enable WYMLOG App")                                             \
  X(MSG_ERR_DISABLE_OK, "Disabled WYMLOG Err Msg App!")                                        \
  X(MSG_ERR_DISABLE_FAILED, "Failed to disable WYMLOG Err Msg App")                            \
  X(MSG_NOT_ENABLED, "kavmod_wymlog_errlog_en is not enabled in WYMLOG Logger")                \
  X(MSG_NULL_TEXT, "Error message received is NULL in WYMLOG Logger")                          \
  X(MSG_BAD_INDEX, "Unable to log %s in WYMLOG Logger")                                        \
  X(MSG_LOGGED, "WYMLOG logging :%s, status: %s")                                              \
  X(MSG_FW_NO_OBJECT, "proptree object not preset to read zelboot version in wymlog env init") \
  X(MSG_FW_READ, "Failed to get zelboot fw versionstatus = %s")                                \
  X(MSG_FW_INIT, "proptree initialization failed in wymlog env init")                          \
  X(MSG_SW_READ, "Failed to get  sw versionstatus = %s")                                       \
  X(MSG_SW_NO_OBJECT, "proptree object not present to read sw version in wymlog env init")     \
  X(MSG_ENV_DISABLED, "WYMLOG env app logging has been disabled")                              \
  X(MSG_ENV_INIT, "WYMLOG init failed for ENVIRONMENT APP")                                    \
  X(MSG_ENV_ALLOC, "Memory allocation failed for WYMLOG env param")                            \
  X(MSG_ENV_ENABLE, "Failed to enable WYMLOG env App")                                         \
  X(MSG_ENV_DISABLE_OK, "Disabled WYMLOG env App!")                                            \
  X(MSG_ENV_DISABLE_FAILED, "Failed to disable WYMLOG env App")                                \
  X(MSG_EVENT_ALLOC, "Unable to allocate memory for env_event")                                \
  X(MSG_PEP_ALLOC, "Unable to allocate memory for pep data")                                   \
  X(MSG_EVENT_FAILED, "Failed to log wymlog env event")

VTLOG_MESSAGES(wymlog_msgs, WYMLOG_MSGS)

#define TRACE(level, id, ...) KAVMOD_TRACE(wymlog_msgs, level, id, ##__VA_ARGS__)

constexpr char kNotAvailable[] = "N/A";
// Log size, then rotate size, passed to the error-message application through new_param.
constexpr u32 kErrmsgSizes[2] = {10240, 5120};
// The same pair for the environment application.
constexpr u32 kEnvSizes[2] = {16384, 8192};

// Where the caller's inventory record keeps its strings.
constexpr size_t kInvVid = 0, kInvPid = 4, kInvTan = 25, kInvSn = 38, kInvFw = 50;

// Set to 1 only after a full successful error-message init and cleared by its disable; the logger
// refuses while it is 0.
u8 g_errmsg_enabled = 0;
// The same for the environment application and its event logger.
u8 g_env_enabled = 0;
// When non-zero, subslot numbers become -1 and events for slots without uplinks go to a per-slot
// "/wymlog_cc" path.
u32 g_storage_override = 0;
// The OS version read at environment init, or "N/A" on failure; it is copied into every event.
char g_sw_version[256];
// The firmware version read from rp/<index> at environment init, or "N/A"; its leading bytes fill
// each event's fw_short.
char g_fw_version[80];

// A parameter record for wymlog_appl_enable; null after the traces.
wymlog_appl_param* new_param(const char* process, u8 slot, u32 subslot_of, const u32 (&sizes)[2],
                             unsigned alloc_msg) {
  // The record is zeroed, so any field not set below is 0. An allocation failure traces the
  // caller's message id, so each application reports its own failure.
  auto* p = static_cast<wymlog_appl_param*>(__selva_calloc(1, sizeof(wymlog_appl_param), "BYTE", SELVA_SITE));
  if (!p) {
    TRACE(VTLOG_ERROR, alloc_msg);
    return nullptr;
  }
  // A null name or a failed bounded copy frees the record; callers treat the null return as init
  // failure.
  if (!process || strcpy_s(p->process, sizeof p->process, process) != 0) {
    TRACE(VTLOG_ERROR, MSG_NAME_COPY);
    __selva_free(p, SELVA_SITE);
    return nullptr;
  }
  p->slot = slot;
  // -1 for either supervisor slot or with the override set; otherwise the slot cut to signed 8
  // bits.
  p->subslot = static_cast<s8>(kavmodlib_wymlog_get_subslot_num(subslot_of));
  p->log_size = sizes[0];
  p->rotate_size = sizes[1];
  return p;
}

// Zero-fills the target, then copies at most N-1 bytes, so the result always ends in a null; a
// null text leaves it empty. For N = 4, "wymlog0:" becomes "wym".
template <size_t N>
void copy_bounded(char (&to)[N], const char* text) {
  std::memset(to, 0, N);
  if (text) std::memcpy(to, text, strnlen(text, N - 1));
}

// Each failure traces its own reason and falls through to "N/A"; only a successful property read
// returns early with the read string.
void read_fw_version(u32 rp) {
  std::memset(g_fw_version, 0, sizeof g_fw_version);
  Store store(kRpRoot);
  char object[32];
  // Index 0 gives the object "rp/0".
  snprintf(object, sizeof object, "%s/%u", "rp", rp);
  int rc;
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_FW_INIT);
  } else if (proptree_object_present(store.ctx(), object) != 0) {
    TRACE(VTLOG_ERROR, MSG_FW_NO_OBJECT);
  } else if ((rc = proptree_property_get_string(store.ctx(), object, "fw_verinfo", g_fw_version,
                                                sizeof g_fw_version)) != 0) {
    // rc is the read's error number, shown through strerror.
    TRACE(VTLOG_ERROR, MSG_FW_READ, strerror(rc));
  } else {
    return;
  }
  copy_bounded(g_fw_version, kNotAvailable);
}

// A missing context or inventory object is traced only at debug level and a failed read at error
// level; both end with "N/A".
void read_sw_version() {
  std::memset(g_sw_version, 0, sizeof g_sw_version);
  proptree_ctx* ctx = lykos_proptree_context();
  // The null check comes first, so the object lookup never gets a null context.
  if (!ctx || proptree_object_present(ctx, "inventory") != 0) {
    TRACE(VTLOG_DEBUG, MSG_SW_NO_OBJECT);
  } else if (int rc = proptree_property_get_string(ctx, "inventory", "osversion", g_sw_version,
                                                   sizeof g_sw_version)) {
    TRACE(VTLOG_ERROR, MSG_SW_READ, strerror(rc));
  } else {
    return;
  }
  copy_bounded(g_sw_version, kNotAvailable);
}

}  // namespace

// Puts the module back to its starting state: both applications off, override clear, both version
// strings empty.
void reset_wymlog() {
  g_errmsg_enabled = g_env_enabled = 0;
  g_storage_override = 0;
  std::memset(g_sw_version, 0, sizeof g_sw_version);
  std::memset(g_fw_version, 0, sizeof g_fw_version);
}

}  // namespace kavmodslot

using namespace kavmodslot;

// The platform's message definitions, one chain ended by an all-zero record:
// definition, next definition, name, number, class, value, format.
// clang-format off
#define VERDOS_DEFS(X)                                                                                                                                                       \
  X(wymlogmsg_VERDOS_PS_FAULT_def, wymlogmsg_VERDOS_PS_REMOVED_def, "PS_FAULT", 2506, 0x04000002, -1, "PS%s")                                                                \
  X(wymlogmsg_VERDOS_PS_REMOVED_def, wymlogmsg_VERDOS_PS_INSERTED_def, "PS_REMOVED", 2505, 0x04000002, -1, "PS%s")                                                           \
  X(wymlogmsg_VERDOS_PS_INSERTED_def, wymlogmsg_VERDOS_SPA_REMOVED_def, "PS_INSERTED", 2504, 0x04000002, -1, "PS%s")                                                         \
  X(wymlogmsg_VERDOS_SPA_REMOVED_def, wymlogmsg_VERDOS_SPA_INSERTED_def, "SPA_REMOVED", 2503, 0x04000002, -1, "SPA removed from subslot %s")                                 \
  X(wymlogmsg_VERDOS_SPA_INSERTED_def, wymlogmsg_VERDOS_TRANSCEIVER_REMOVED_def, "SPA_INSERTED", 2502, 0x04000002, -1, "SPA inserted in subslot %s")                         \
  X(wymlogmsg_VERDOS_TRANSCEIVER_REMOVED_def, wymlogmsg_VERDOS_TRANSCEIVER_INSERTED_def, "TRANSCEIVER_REMOVED", 2501, 0x04000002, -1, "Transceiver module removed from %s")  \
  X(wymlogmsg_VERDOS_TRANSCEIVER_INSERTED_def, wymlogmsg_VERDOS_DIAGNOSTICS_FAILED_def, "TRANSCEIVER_INSERTED", 2500, 0x04000002, -1, "Transceiver module inserted in %s")   \
  X(wymlogmsg_VERDOS_DIAGNOSTICS_FAILED_def, wymlogmsg_VERDOS_DIAGNOSTICS_PASSED_def, "DIAGNOSTICS_FAILED", 2333, 0x04000002, 0, "Diagnostics %s failed")                    \
  X(wymlogmsg_VERDOS_DIAGNOSTICS_PASSED_def, wymlogmsg_VERDOS_PLATFORM_FAN_NOT_CONF_def, "DIAGNOSTICS_PASSED", 2332, 0x04000002, 0, "Diagnostics %s passed")                 \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_NOT_CONF_def, wymlogmsg_VERDOS_PLATFORM_FAN_NOT_FUNC_def, "PLATFORM_FAN_NOT_CONF", 2325, 0x04000003, 0, "MWYMLOG FAN NOT CONFIGURED : %s") \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_NOT_FUNC_def, wymlogmsg_VERDOS_PLATFORM_FAN_PRESENT_def, "PLATFORM_FAN_NOT_FUNC", 2324, 0x04000002, 0, "MWYMLOG FAN NOT FUNCTIONING: %s")  \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_PRESENT_def, wymlogmsg_VERDOS_PLATFORM_FAN_NOT_PRESENT_def, "PLATFORM_FAN_PRESENT", 2326, 0x04000002, -1, "MWYMLOG FAN PRESENT : %s")      \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_NOT_PRESENT_def, wymlogmsg_VERDOS_PLATFORM_FAN_SHUT_def, "PLATFORM_FAN_NOT_PRESENT", 2323, 0x04000002, -1, "MWYMLOG FAN NOT PRESENT : %s") \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_SHUT_def, wymlogmsg_VERDOS_PLATFORM_FAN_CRITICAL_def, "PLATFORM_FAN_SHUT", 2322, 0x04000001, 0, "MWYMLOG FAN SHUTDOWN : %s")               \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_CRITICAL_def, wymlogmsg_VERDOS_PLATFORM_FAN_WARNING_def, "PLATFORM_FAN_CRITICAL", 2321, 0x04000002, 0, "MWYMLOG FAN CRITICAL: %s")         \
  X(wymlogmsg_VERDOS_PLATFORM_FAN_WARNING_def, wymlogmsg_VERDOS_PLATFORM_COLD_ERROR_def, "PLATFORM_FAN_WARNING", 2320, 0x04000003, 0, "MWYMLOG FAN WARNING : %s")            \
  X(wymlogmsg_VERDOS_PLATFORM_COLD_ERROR_def, wymlogmsg_VERDOS_PLATFORM_HOT_ERROR_def, "PLATFORM_COLD_ERROR", 2311, 0x05000001, 30, "MWYMLOG TEMP COLD ERROR : %s")          \
  X(wymlogmsg_VERDOS_PLATFORM_HOT_ERROR_def, wymlogmsg_VERDOS_PLATFORM_DEBUG_def, "PLATFORM_HOT_ERROR", 2310, 0x05000001, 30, "MWYMLOG TEMP HOT ERROR : %s")                 \
  X(wymlogmsg_VERDOS_PLATFORM_DEBUG_def, wymlogmsg_VERDOS_PLATFORM_CRITICAL_def, "PLATFORM_DEBUG", 2302, 0x04000002, 0, "MWYMLOG DEBUG: %s")                                 \
  X(wymlogmsg_VERDOS_PLATFORM_CRITICAL_def, wymlogmsg_VERDOS_PLATFORM_START_def, "PLATFORM_CRITICAL", 2301, 0x04000001, 0, "MWYMLOG CRITICAL: %s")
// clang-format on

#define VERDOS_DECLARE(def, next, name, number, cls, value, format) extern const wymlog_msg_def def;
// Each definition points at the next one in the chain under facility VERDOS, with the last field
// 0.
#define VERDOS_DEFINE(def, next, name, number, cls, value, format) \
  const wymlog_msg_def def = {&next, wymlogfac_VERDOS, name, number, cls, value, format, 0};

extern "C" {

const char wymlogfac_VERDOS[] = "VERDOS";
// Everything is declared first, so each definition can take the address of one defined after it.
VERDOS_DEFS(VERDOS_DECLARE)
extern const wymlog_msg_def wymlogmsg_VERDOS_PLATFORM_START_def;
// The all-zero record that ends the chain: PLATFORM_CRITICAL's next points here, so a walk stops
// at a record with a null name.
const wymlog_msg_def wymlogmsg_VERDOS_PLATFORM_START_def = {};
VERDOS_DEFS(VERDOS_DEFINE)
const wymlog_msg_def* const wymlog_fac_VERDOS_head = &wymlogmsg_VERDOS_PS_FAULT_def;

}  // extern "C"

namespace {

// The logger's message index.
const wymlog_msg_def* const kLoggerIndex[] = {
    &wymlogmsg_VERDOS_PLATFORM_CRITICAL_def,
    &wymlogmsg_VERDOS_PLATFORM_DEBUG_def,
    &wymlogmsg_VERDOS_PLATFORM_HOT_ERROR_def,
    &wymlogmsg_VERDOS_PLATFORM_COLD_ERROR_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_WARNING_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_CRITICAL_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_SHUT_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_NOT_PRESENT_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_NOT_FUNC_def,
    &wymlogmsg_VERDOS_PLATFORM_FAN_NOT_CONF_def,
    &wymlogmsg_VERDOS_DIAGNOSTICS_PASSED_def,
    &wymlogmsg_VERDOS_DIAGNOSTICS_FAILED_def,
    &wymlogmsg_VERDOS_TRANSCEIVER_INSERTED_def,
    &wymlogmsg_VERDOS_TRANSCEIVER_REMOVED_def,
    &wymlogmsg_VERDOS_SPA_INSERTED_def,
    &wymlogmsg_VERDOS_SPA_REMOVED_def,
    &wymlogmsg_VERDOS_PS_INSERTED_def,
    &wymlogmsg_VERDOS_PS_REMOVED_def,
    &wymlogmsg_VERDOS_PS_FAULT_def,
};
// 19 entries: the chain's 20 definitions except PLATFORM_FAN_PRESENT, in reverse chain order, so
// index 0 is PLATFORM_CRITICAL and 18 is PS_FAULT.
static_assert(std::size(kLoggerIndex) == 19, "logger index");

}  // namespace

extern "C" {

// Runs status check, library init, enable with a temporary parameter record, and chain
// registration in that order. It returns 1 and sets the flag only when every step passes; any
// failure returns 0 and leaves the flag as it was.
u32 kavmod_wymlog_errmssg_app_init(const char* process, u32 slot) {
  wymlog_module_status status{};
  wymlog_config_module_status_get(&status);
  module();
  if (!status.errmsg_enabled) {
    TRACE(VTLOG_ERROR, MSG_ERR_DISABLED);
    return 0;
  }
  if (wymlog_init(WYMLOG_APP_ERRMSG, slot) != 0) {
    TRACE(VTLOG_ERROR, MSG_ERR_INIT);
    return 0;
  }
  // The parameter slot is always 0; the subslot is derived from the caller's slot.
  wymlog_appl_param* p = new_param(process, 0, slot, kErrmsgSizes, MSG_ERR_ALLOC);
  if (!p) return 0;
  wymlog_enable_debug(WYMLOG_APP_ERRMSG, 1);
  int rc = wymlog_appl_enable(WYMLOG_APP_ERRMSG, p);
  // The parameter record is freed right after the enable, whatever the enable returned.
  __selva_free(p, SELVA_SITE);
  // Here only 1 counts as failure, while environment init fails on any non-zero result.
  if (rc == 1) {
    TRACE(VTLOG_ERROR, MSG_ERR_ENABLE);
    return 0;
  }
  // The chain is registered only after a successful enable, before the flag lets the logger write.
  wymlog_errmsg_register(wymlog_fac_VERDOS_head);
  g_errmsg_enabled = 1;
  return 1;
}

void kavmod_wymlog_errmssg_app_disable(void) {
  // Does nothing unless enabled. The flag is cleared before the library call, so even a failed
  // disable leaves the logger refusing.
  if (g_errmsg_enabled != 1) return;
  g_errmsg_enabled = 0;
  // Any result other than 1 counts as disabled.
  if (wymlog_appl_disable(WYMLOG_APP_ERRMSG, 0) != 1)
    TRACE(VTLOG_NOTICE, MSG_ERR_DISABLE_OK);
  else
    TRACE(VTLOG_ERROR, MSG_ERR_DISABLE_FAILED);
}

u32 kavmod_wymlog_get_errmssg_app_init_status(void) { return g_errmsg_enabled; }

// Checks in order: enabled, text not null, index in range. It returns 1 only when the library
// write returns 0.
u32 kavmod_wymlog_logger(u32 index, const char* text) {
  if (!g_errmsg_enabled) {
    TRACE(VTLOG_NOTICE, MSG_NOT_ENABLED);
    return 0;
  }
  if (!text) {
    TRACE(VTLOG_ERROR, MSG_NULL_TEXT);
    return 0;
  }
  // An index past the last entry is traced with the caller's text.
  if (index >= std::size(kLoggerIndex)) {
    TRACE(VTLOG_ERROR, MSG_BAD_INDEX, text);
    return 0;
  }
  int rc = wymlog_write_errmsg(kLoggerIndex[index], text);
  // Every attempted write is traced with the library's status string.
  TRACE(VTLOG_NOTICE, MSG_LOGGED, text, wymlog_status_str(rc));
  return rc == 0;
}

// Both versions are read before the status check, so they are refreshed on every call even when
// the application stays disabled.
u32 kavmod_wymlog_env_app_init(const char* process, u32 slot) {
  // The supervisor index is this supervisor's physical slot minus the lowest supervisor slot; 5 -
  // 5 gives 0.
  u32 rp =
      kavmodslot_get_my_sup_physical_slot() - ordo_get_uint8(0, "ORDOKEY_CHASSIS_ATTRS_MIN_SLOT_RP", nullptr);
  read_fw_version(rp);
  read_sw_version();
  wymlog_module_status status{};
  wymlog_config_module_status_get(&status);
  if (!status.env_enabled) {
    TRACE(VTLOG_ERROR, MSG_ENV_DISABLED);
    return 0;
  }
  if (wymlog_init(WYMLOG_APP_ENV, slot) != 0) {
    TRACE(VTLOG_ERROR, MSG_ENV_INIT);
    return 0;
  }
  // The slot is cut to u8 for the parameter slot and is also the source of the subslot.
  wymlog_appl_param* p = new_param(process, static_cast<u8>(slot), slot, kEnvSizes, MSG_ENV_ALLOC);
  if (!p) return 0;
  wymlog_enable_debug(WYMLOG_APP_ENV, 1);
  int rc = wymlog_appl_enable(WYMLOG_APP_ENV, p);
  __selva_free(p, SELVA_SITE);
  // Any non-zero enable result is a failure here.
  if (rc != 0) {
    TRACE(VTLOG_ERROR, MSG_ENV_ENABLE);
    return 0;
  }
  g_env_enabled = 1;
  return 1;
}

// Works like the error-message disable, but success here is a result of 0.
void kavmod_wymlog_env_app_disable(void) {
  if (g_env_enabled != 1) return;
  g_env_enabled = 0;
  if (wymlog_appl_disable(WYMLOG_APP_ENV, 0) == 0)
    TRACE(VTLOG_NOTICE, MSG_ENV_DISABLE_OK);
  else
    TRACE(VTLOG_ERROR, MSG_ENV_DISABLE_FAILED);
}

u32 kavmod_wymlog_get_env_app_init_status(void) { return g_env_enabled; }

// Needs the application enabled and a non-null inventory; a null name gives an empty name. It
// returns 1 once both records are allocated; a failed write is only traced.
u32 kavmod_wymlog_env_app_logger(u32 slot, const char* name, const void* inventory, u8 value) {
  if (!g_env_enabled || !inventory) return 0;
  auto* event = static_cast<wymlog_env_event*>(
      __selva_calloc(1, sizeof(wymlog_env_event), "wymlog_env_event_param_", SELVA_SITE));
  if (!event) {
    TRACE(VTLOG_ERROR, MSG_EVENT_ALLOC);
    return 0;
  }
  auto* pep = static_cast<wymlog_env_pep*>(
      __selva_calloc(1, sizeof(wymlog_env_pep), "wymlog_env_pep_param_", SELVA_SITE));
  if (!pep) {
    TRACE(VTLOG_ERROR, MSG_PEP_ALLOC);
    __selva_free(event, SELVA_SITE);
    return 0;
  }
  // A wall-clock stamp for the log, not a wait: read from the system clock.
  event->timestamp = static_cast<u32>(time(nullptr));
  // With the override set and no uplinks at the slot, the path is "/wymlog_cc/<slot>" (slot 2
  // gives "/wymlog_cc/2"); otherwise it is "wymlog0:".
  if (g_storage_override && !kavmodslot_mod_has_uplinks(slot, 0))
    snprintf(event->storage, sizeof event->storage, "%s/%d", "/wymlog_cc", static_cast<int>(slot));
  else
    copy_bounded(event->storage, "wymlog0:");
  // The inventory's strings are read at the kInv offsets; the record must be at least as long as
  // those strings reach.
  const char* inv = static_cast<const char*>(inventory);
  copy_bounded(event->name, name);
  wymlog_env_set_verdosver(event, g_sw_version);
  wymlog_env_set_fwver(event, inv + kInvFw);
  // The bytes are copied raw, so fw_short holds the leading bytes of the firmware version without
  // a terminator added here.
  std::memcpy(event->fw_short, g_fw_version, sizeof event->fw_short);
  event->one = 1;
  event->slot = static_cast<u16>(slot);
  event->value = value;
  wymlog_env_set_vid(pep, inv + kInvVid);
  wymlog_env_set_pid(pep, inv + kInvPid);
  wymlog_env_set_tan(pep, inv + kInvTan);
  wymlog_env_set_sn(pep, inv + kInvSn);
  // The pep is linked before the write and freed together with the event afterwards, on every
  // path.
  event->pep = pep;
  if (wymlog_write_env_event(event) != 0) TRACE(VTLOG_ERROR, MSG_EVENT_FAILED);
  __selva_free(pep, SELVA_SITE);
  __selva_free(event, SELVA_SITE);
  return 1;
}

// The record is zeroed and each string copied bounded. The storage name comes from storage_device,
// and the library's result is returned unchanged.
int kavmod_log_wymlog_cli_event(const char* command, const char* name) {
  wymlog_cli_event record;
  std::memset(&record, 0, sizeof record);
  copy_bounded(record.name, name);
  copy_bounded(record.storage, storage_device.name);
  copy_bounded(record.command, command);
  return wymlog_write_clilog(&record);
}

u32 kavmodlib_get_wymlog_storage_device_init_override_status(void) { return g_storage_override; }

void kavmodlib_set_wymlog_storage_device_init_override_status(u32 flag) { g_storage_override = flag; }

// Returns -1 when the override is set or the slot is either supervisor's. Otherwise it returns the
// slot cut to signed 8 bits: 1 stays 1 and 0x85 becomes -123.
int kavmodlib_wymlog_get_subslot_num(u32 slot) {
  if (g_storage_override || kavmodslot_is_my_sup_physical_slot(slot) ||
      kavmodslot_is_remote_sup_physical_slot(slot))
    return -1;
  return static_cast<s8>(slot);
}

}  // extern "C"
