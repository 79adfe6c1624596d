// The six-slot second chassis: its slot numbering, supervisor presence, the
// empty-slot air-dam watch, reset-reason texts, slot hardware versions and the
// standby supervisor's PCIe device.
#include <fcntl.h>
#include <syslog.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "lykos.h"
#include "ordo.h"
#include "slot_common.h"
#include "zos.h"

namespace kavmodslot {
namespace {

// Each X entry pairs a trace id with its printf-style format. The arguments at every TRACE call
// must follow that format's order and types. read_card_status relies on the LC entries taking the
// slot before the node name.
#define MIR_MSGS(X)                                                                                  \
  X(MSG_SET_CTX_FAILED,                                                                              \
    "Failed to set proptree context: %s (%d).Subsequent error messages might not be printed out")    \
  X(MSG_INIT_FAILED,                                                                                 \
    "Failed to initialize proptree:%s (%d).Subsequent error messages might not be printed out")      \
  X(MSG_NO_CTX, "chas_ctx is NULL when get chassis type")                                            \
  X(MSG_NOT_PRESENT, "proptree/%s/%s is not present when get chassis type.")                         \
  X(MSG_READ_ERROR, "Error %s when get chassis string")                                              \
  X(MSG_CANNOT_GET, "Cannot get chassis_type")                                                       \
  X(MSG_UNKNOWN_STRING, "Cannot get chassis type using chassis string %s")                           \
  X(MSG_CHASSIS_ID, "Chassis_id is %d ")                                                             \
  X(MSG_RP_OPEN_FAILED, "Cannot open %s\n")                                                          \
  X(MSG_RP_SLOT, "Get local RP slot = %d, %s\n")                                                     \
  X(MSG_INVALID_CHASSIS, "Invalid Chassis Id\n")                                                     \
  X(MSG_LOCAL_SLOT, "Get local sup physical slot: local_rp_slot=%d, mysup_physical_slot=%d\n")       \
  X(MSG_REMOTE_SLOT, "Get remote sup physical slot: peer_sup_physical_slot=%d, cc_slot=%d\n")        \
  X(MSG_NO_ACTIVE, "mirmodslot: Unable to determine active sup")                                     \
  X(MSG_UNKNOWN_ACTIVE, "mirmodslot: Unknown chassis_id %d to determine active sup")                 \
  X(MSG_P2L_INVALID, "mirmod  physical to logicalinvalid physical slot number")                      \
  X(MSG_P2L_LOCAL, "mirmod  physical to logicalphysical slot %d ==> logical_slot local sup %d")      \
  X(MSG_P2L_REMOTE, "mirmod  physical to logicalphysical slot %d ==> logical_slot remote-sup %d")    \
  X(MSG_P2L, "mirmod  physical to logicalphysical slot %d ==> logical_slot %d")                      \
  X(MSG_LOWER_OPEN, "Check for lower sup presence: failed to open %s: %s")                           \
  X(MSG_UPPER_OPEN, "Check for upper sup presence: failed to open %s: %s")                           \
  X(MSG_LOWER_IOCTL, "Check for lower sup presence: failed ioctl %s: %s")                            \
  X(MSG_UPPER_IOCTL, "Check for upper sup presence: failed ioctl %s: %s")                            \
  X(MSG_LC_OPEN, "Check spa presence for pslot=%d: failed to open %s: %s")                           \
  X(MSG_LC_IOCTL, "Check spa presence for pslot=%d: failed ioctl %s: %s")                            \
  X(MSG_CPLD_OPEN, "CPLD open error: failed to open device node %s: %s")                             \
  X(MSG_CPLD_IOCTL, "CPLD ioctl error: %s")                                                          \
  X(MSG_STANDBY, "I am stand by returing from Airdam.")                                              \
  X(MSG_CONVERTED, "Converted value: 0x%x\n")                                                        \
  X(MSG_UPPER_SLOT_OPEN, "Check for sup upper slot presence: failed %s: %s")                         \
  X(MSG_UPPER_SLOT_IOCTL, "Check for sup upper slot presence: failed ioctl %s: %s")                  \
  X(MSG_FALSE_EMPTY,                                                                                 \
    "Filler card detect sensor is reporting false empty forslot %d, LC is present reg_value 0x%x\n") \
  X(MSG_SENSOR_OPEN, "Failed to open the file %s, err:%d\n")                                         \
  X(MSG_SENSOR_READ, "Failed to read the file %s\n")                                                 \
  X(MSG_SENSOR_VALUE, "File read: %s, value:%s\n")                                                   \
  X(MSG_HW_VER_CTX, "Couldn't Get proptree context get_hw_ver\n")                                    \
  X(MSG_HW_VER_READ, "get_hw_rev: proptree_property_get_string returned %d")                         \
  X(MSG_PCI_PATH, "Delete PCI device path: %s")                                                      \
  X(MSG_PCI_OPEN, "Failed to open PCI device: %s")                                                   \
  X(MSG_PCI_DEV_STR, "Delete PCI dev_str: %s")                                                       \
  X(MSG_PCI_REMOVE_FAIL, "Failed to remove PCI device:%s ret_size:%d\n")                             \
  X(MSG_PCI_REMOVED, "Removed PCI device:%s, device path %s, ret_size:%d\n")                         \
  X(MSG_RESCAN_DEV_STR, "PCI rescan dev_str: %s")                                                    \
  X(MSG_RESCAN_FAIL, "Failed to write PCI rescan device:%s ret_size:%d\n")

// Expands the list into the table mir_msgs and the MSG_ ids that the TRACE calls below pass.
VTLOG_MESSAGES(mir_msgs, MIR_MSGS)

#define TRACE(level, id, ...) MIRMOD_TRACE(mir_msgs, level, id, ##__VA_ARGS__)

constexpr u32 kMirethId = 1;
// Physical slots run 1..kSlots. The lookups below reject anything else before they index kLogical.
constexpr int kSlots = 6;
// kSupSlot and mirmodslot_get_sup_pslot_from_rp_slot must stay in step: RP slot 0 is physical 3
// and RP slot 1 is physical 4.
constexpr u32 kSupSlot[2] = {3, 4};  // physical slot of RP slot 0 and 1
// Indexed by physical slot, with index 0 as a placeholder. Physical 1, 2, 5 and 6 map to logical
// 0, 1, 2 and 3, and the two supervisor slots map to 8 and 9, the same values as kLogicalLocalSup
// and kLogicalRemoteSup.
constexpr s8 kLogical[kSlots + 1] = {-1, 0, 1, 8, 9, 2, 3};
constexpr int kLogicalLocalSup = 8;
constexpr int kLogicalRemoteSup = 9;
// Offsets in the card-status record of the presence bytes for the supervisors of RP slot 0 (lower)
// and RP slot 1 (upper). is_peer_rp_present and is_lc_present choose between them by the local RP
// slot.
constexpr size_t kLowerSupByte = 8;
constexpr size_t kUpperSupByte = 10;
// Slot s is reported at byte 29 + s of the card-status record.
constexpr size_t kSlotByteBase = 29;
// Number of slots the record can report, so that byte 29 + s stays inside it. The largest s lands
// on the record's last byte: were the record 40 bytes, this would be 40 - 1 - 29 = 10.
constexpr u32 kRecordSlots = sizeof(mirmod_card_status) - 1 - kSlotByteBase;
// Byte of the sup-state record that is non-zero on the active supervisor.
constexpr size_t kActiveByte = 6;

// Text file holding the sensor value in hex. Bit (slots - s) of that value stands for slot s.
constexpr char kAirdamSensor[] = "/sys/devices/i2c-0/0-0024/reg_input_0";
constexpr char kPciDevices[] = "/sys/bus/pci/devices";
// A local hardware version below 2 selects the first address. Any other version, including the
// 0xFFFF failure value, selects the second.
constexpr char kStandbyDeviceOld[] = "0000:0f:00.0";
constexpr char kStandbyDevice[] = "0000:11:00.0";
// Bridge whose rescan file is written after the standby device was removed.
constexpr char kStandbyBridge[] = "0000:00:1c.4";
// Room for the devices root, one address and /remove: 20 + 1 + 12 + 7 = 40 characters plus the
// terminator. snprintf cuts anything longer.
constexpr size_t kPciPathSize = 60;

// The index is the code that mirmod_get_cpld_reset_reason returns. Entry 0 is null because code 0
// means no prefix matched, and the search starts at 1.
constexpr const char* kReasonPrefixes[] = {nullptr,
                                           "PowerOn",
                                           "Manual",
                                           "LocalSoft",
                                           "CPUSoftReset",
                                           "SecureBootFail",
                                           "CpuCatastrophicError",
                                           "ThermalTripReset",
                                           "Watchdog",
                                           "RecoveryReload"};
// Names by code for mirmodslot_get_reset_reason_str. Code 3 prints Reload, though its prefix above
// is LocalSoft.
constexpr const char* kReasonNames[] = {
    "resetUnknown",         "PowerOn",          "Manual",   "Reload",        "CPUSoftReset", "SecureBootFail",
    "CpuCatastrophicError", "ThermalTripReset", "Watchdog", "RecoveryReload"};
// Only code 1 has its own name here; every other code prints entry 0.
constexpr const char* kCmccNames[] = {"CPLD_RESET_UNKNOWN", "CPLD_RESET_POWER_ON"};

// Binds read_chassis_type's traces to this family's table and module. The ids must follow the
// field order of ChassisReadTexts, with set_failed before init_failed.
const ChassisReadTexts kReadTexts = {&mir_msgs,  &mir_module,     MSG_SET_CTX_FAILED, MSG_INIT_FAILED,
                                     MSG_NO_CTX, MSG_NOT_PRESENT, MSG_READ_ERROR,     MSG_CANNOT_GET};

// Set once this chassis was recognised; a miss is not remembered.
u8 g_is_mireth = 0;
// Last air-dam sensor value and the empty-slot reminders, one per slot the
// card-status record can report.
u32 g_prev_sensor = 0xFF;
// Indexed by slot 1..kRecordSlots; index 0 is unused. A 1 means the empty-slot warning was already
// logged while the sensor read 0.
u32 slot_empty_printed[kRecordSlots + 1];

// Shifting a 32-bit value by 32 or more is undefined, so bits at 32 and above read as clear. Were
// the slot count above 32, the lowest-numbered slots would never count as flagged.
bool sensor_bit(u32 value, u32 bit) { return bit < 32 && (value >> bit) & 1; }

// The card-status record; false after the caller's traces.
bool read_card_status(mirmod_card_status* status, unsigned open_msg, unsigned ioctl_msg, bool with_slot,
                      u32 slot) {
  // Each call does one open, ioctl and close on the CPLD node; nothing is cached between reads.
  CpldCall call = cpld_ioctl(O_RDONLY | O_CLOEXEC, KAVMOD_CPLD_MIR_CARD_STATUS, status);
  if (call.opened && call.rc != -1) return true;
  // Open and ioctl failures get different ids. with_slot picks the formats whose first argument is
  // the slot.
  unsigned msg = call.opened ? ioctl_msg : open_msg;
  if (with_slot)
    TRACE(VTLOG_ERROR, msg, slot, kCpldNode, strerror(call.err));
  else
    TRACE(VTLOG_ERROR, msg, kCpldNode, strerror(call.err));
  return false;
}

// Returns the raw byte, so any non-zero value counts as present. The result is 0 both when the
// slot is absent and when the record cannot be read.
u32 sup_presence(size_t byte, unsigned open_msg, unsigned ioctl_msg) {
  mirmod_card_status status{};
  return read_card_status(&status, open_msg, ioctl_msg, false, 0) ? status.bytes[byte] : 0;
}

// Whether this supervisor is the active one; false after the traces.
bool is_active_sup() {
  mirmod_sup_state state{};
  CpldCall call = cpld_ioctl(O_RDONLY, KAVMOD_CPLD_MIR_SUP_STATE, &state);
  if (!call.opened)
    TRACE(VTLOG_ERROR, MSG_CPLD_OPEN, kCpldNode, strerror(call.err));
  else if (call.rc == -1)
    TRACE(VTLOG_ERROR, MSG_CPLD_IOCTL, strerror(call.err));
  // Any failure, or a zero active byte, counts as standby. Callers then skip their work rather
  // than act on an unreadable state.
  if (!call.opened || call.rc == -1 || state.bytes[kActiveByte] == 0) {
    TRACE(VTLOG_NOTICE, MSG_STANDBY);
    return false;
  }
  return true;
}

// Logs at critical level on every call. The caller sets how often: once per empty spell while the
// sensor reads 0, and on each pass while the sensor flags the slot.
void report_empty(u32 slot) {
  zos_syslog(
      LOG_CRIT,
      "Slot %d might be empty. Airdam must be installed in that slot to avoid overheating and to be NEBS "
      "compliant.",
      static_cast<int>(slot));
}

// Writes "1" and its terminator to a sysfs file below the PCI devices;
// the write's result, or -2 when the file cannot be opened.
ssize_t poke_pci(const char* path) {
  // Two bytes, the terminator included, are written, so callers count only a return of exactly 2
  // as success. -2 keeps an open failure apart from write's -1.
  int fd = zos_open(path, O_WRONLY);
  if (fd < 0) return -2;
  ssize_t n = zos_write(fd, "1", 2);
  zos_close(fd);
  return n;
}

}  // namespace

// Run through reset_all. Clears the cached chassis recognition, puts the previous sensor value
// back to its start value and forgets every empty-slot reminder.
void reset_mireth() {
  g_is_mireth = 0;
  g_prev_sensor = 0xFF;
  for (u32& flag : slot_empty_printed) flag = 0;
}

}  // namespace kavmodslot

using namespace kavmodslot;

extern "C" {

// Recognition is cached only on success; until then each call reads the property store again. The
// Mireth and Sollex kinds both give kMirethId. A Tambrel kind or a read failure gives kNoValue and
// is not cached.
u32 mirmodslot_get_chassis_id(void) {
  if (!g_is_mireth) {
    char type[32];
    ChassisKind kind;
    if (read_chassis_type(kReadTexts, type)) {
      if (!match_chassis_type(type, &kind)) {
        TRACE(VTLOG_ERROR, MSG_UNKNOWN_STRING, type);
        TRACE(VTLOG_ERROR, MSG_CANNOT_GET);
      } else if (kind == ChassisKind::Mireth || kind == ChassisKind::Sollex) {
        g_is_mireth = 1;
      }
    }
  }
  u32 id = g_is_mireth ? kMirethId : kNoValue;
  TRACE(VTLOG_DEBUG, MSG_CHASSIS_ID, id);
  return id;
}

// Gives 0 when the slot-count attribute cannot be read; that trace goes to this family's module.
u32 mirmodslot_get_max_slots(void) { return num_slots_cc(mir_module()); }

// Gives kNoValue (255) when the mastership file cannot be opened; otherwise the low byte that
// read_local_rp_slot parsed.
u32 mirmodslot_get_local_rp_slot(void) {
  const char* path;
  int slot = read_local_rp_slot(&path);
  if (slot < 0) {
    TRACE(VTLOG_ERROR, MSG_RP_OPEN_FAILED, path);
    return kNoValue;
  }
  TRACE(VTLOG_DEBUG, MSG_RP_SLOT, slot, path);
  return static_cast<u32>(slot);
}

// Any local value but 0, including kNoValue after a read failure, gives 0.
u32 mirmodslot_get_peer_rp_slot(void) { return mirmodslot_get_local_rp_slot() == 0 ? 1 : 0; }

// 0 is never a physical slot and means an unrecognised chassis or an RP slot other than 0 and 1.
// Example: RP slot 1 gives kSupSlot[1] = 4.
u32 mirmodslot_get_my_sup_physical_slot(void) {
  u32 rp = mirmodslot_get_local_rp_slot();
  u32 slot = 0;
  if (mirmodslot_get_chassis_id() != kMirethId)
    TRACE(VTLOG_ERROR, MSG_INVALID_CHASSIS);
  else if (rp < 2)
    slot = kSupSlot[rp];
  TRACE(VTLOG_DEBUG, MSG_LOCAL_SLOT, rp, slot);
  return slot;
}

// A local RP slot of 0 gives the other supervisor's slot, 4. Anything else, including a failed
// read, gives 3.
u32 mirmodslot_get_remote_sup_physical_slot(void) {
  bool rp0 = mirmodslot_get_local_rp_slot() == 0;
  u32 slot = 0;
  if (mirmodslot_get_chassis_id() != kMirethId)
    TRACE(VTLOG_ERROR, MSG_INVALID_CHASSIS);
  else
    slot = kSupSlot[rp0 ? 1 : 0];
  TRACE(VTLOG_DEBUG, MSG_REMOTE_SLOT, rp0, slot);
  return slot;
}

u32 mirmodslot_is_my_sup_physical_slot(u32 slot) { return slot == mirmodslot_get_my_sup_physical_slot(); }

u32 mirmodslot_is_remote_sup_physical_slot(u32 slot) {
  return slot == mirmodslot_get_remote_sup_physical_slot();
}

// On an unrecognised chassis both lookups return 0, so then only slot 0 matches.
u32 mirmodslot_is_sup_physical_slot(u32 slot) {
  return mirmodslot_is_my_sup_physical_slot(slot) || mirmodslot_is_remote_sup_physical_slot(slot);
}

// Uses the fixed supervisor slots whichever of them is local, so it needs no RP-slot read.
u32 mirmodslot_is_sup_slot(u32 slot, u32 subslot) {
  return mirmodslot_get_chassis_id() == kMirethId && (slot == kSupSlot[0] || slot == kSupSlot[1]) &&
         subslot == 0;
}

// The chassis lookup runs only for its caching and trace. The answer is 0 for every slot.
u32 mirmodslot_mod_has_uplinks(u32, u32) {
  mirmodslot_get_chassis_id();
  return 0;
}

// loc.slot counts from kSupSlot[0], so loc.slot 1 gives 4. The active lookup runs before the
// chassis check. Both failures yield kNoValue, each with its own trace.
u32 mirmodslot_get_active_physical_sup(void) {
  u32 id = mirmodslot_get_chassis_id();
  lykos_location loc{};
  if (lykos_resolve_active(0, 0, &loc) != 0) {
    TRACE(VTLOG_ERROR, MSG_NO_ACTIVE);
    return kNoValue;
  }
  if (id != kMirethId) {
    TRACE(VTLOG_ERROR, MSG_UNKNOWN_ACTIVE, id);
    return kNoValue;
  }
  return static_cast<u8>(loc.slot + kSupSlot[0]);
}

// The local and remote supervisors are checked before the table. The local one is therefore always
// 8 and the remote one 9, whichever of slots 3 and 4 each sits in. Other slots use kLogical: for
// example, physical 5 gives 2, and an unrecognised chassis gives -1.
int mirmodslot_get_physical_to_logical_slot(int slot) {
  if (slot < 1 || slot > kSlots) {
    TRACE(VTLOG_ERROR, MSG_P2L_INVALID);
    return -1;
  }
  if (static_cast<u32>(slot) == mirmodslot_get_my_sup_physical_slot()) {
    TRACE(VTLOG_DEBUG, MSG_P2L_LOCAL, slot, kLogicalLocalSup);
    return kLogicalLocalSup;
  }
  if (static_cast<u32>(slot) == mirmodslot_get_remote_sup_physical_slot()) {
    TRACE(VTLOG_DEBUG, MSG_P2L_REMOTE, slot, kLogicalRemoteSup);
    return kLogicalRemoteSup;
  }
  int logical = mirmodslot_get_chassis_id() == kMirethId ? kLogical[slot] : -1;
  TRACE(VTLOG_DEBUG, MSG_P2L, slot, logical);
  return logical;
}

// Unlike the logical-slot lookup, this uses the table alone. Physical 3 gives RP slot 0 and
// physical 4 gives RP slot 1, whichever supervisor is local. Returns 1 only when it wrote
// *rp_slot.
u32 mirmodslot_get_rp_slot_from_pslot(int slot, u8* rp_slot) {
  if (slot < 1 || slot > kSlots) {
    TRACE(VTLOG_ERROR, MSG_P2L_INVALID);
    return 0;
  }
  int logical = mirmodslot_get_chassis_id() == kMirethId ? kLogical[slot] : -1;
  TRACE(VTLOG_DEBUG, MSG_P2L, slot, logical);
  if (!rp_slot || (logical != kLogicalLocalSup && logical != kLogicalRemoteSup)) return 0;
  *rp_slot = logical == kLogicalLocalSup ? 0 : 1;
  return 1;
}

// Inverse of the supervisor table: 0 gives 3, 1 gives 4 and anything else gives -1.
int mirmodslot_get_sup_pslot_from_rp_slot(u32 rp_slot) {
  return rp_slot < 2 ? static_cast<int>(kSupSlot[rp_slot]) : -1;
}

u32 mirmodslot_is_lower_sup_present(void) {
  return sup_presence(kLowerSupByte, MSG_LOWER_OPEN, MSG_LOWER_IOCTL);
}

u32 mirmodslot_is_upper_sup_present(void) {
  return sup_presence(kUpperSupByte, MSG_UPPER_OPEN, MSG_UPPER_IOCTL);
}

// A local RP slot of 0 makes the peer the upper supervisor. The same choice is made for the remote
// slot in mirmodslot_is_lc_present.
u32 mirmodslot_is_peer_rp_present(void) {
  return mirmodslot_get_local_rp_slot() == 0 ? mirmodslot_is_upper_sup_present()
                                             : mirmodslot_is_lower_sup_present();
}

// The record is read first, so a CPLD failure gives 0 even for the own supervisor slot. The remote
// supervisor uses the byte of the peer's RP slot. Other slots use byte 29 + slot, so slot 2 reads
// byte 31.
u32 mirmodslot_is_lc_present(u32 slot) {
  mirmod_card_status status{};
  if (!read_card_status(&status, MSG_LC_OPEN, MSG_LC_IOCTL, true, slot)) return 0;
  if (slot == mirmodslot_get_my_sup_physical_slot()) return 1;
  if (slot == mirmodslot_get_remote_sup_physical_slot())
    return status.bytes[mirmodslot_get_local_rp_slot() == 0 ? kUpperSupByte : kLowerSupByte];
  if (slot < 1 || slot > kRecordSlots) return 0;
  return status.bytes[kSlotByteBase + slot];
}

// No revision is read; the answer is always 0.
u32 mirmodslot_get_spa_revison(void) { return 0; }

// Runs only on the active supervisor; the slot count is read before that check. The sensor bit for
// slot s is slots - s, so with 6 slots, slot 1 is bit 5 and slot 6 is bit 0.
void mirmodslot_check_sup_upper_slot(void) {
  u32 slots = ordo_get_uint8(0, kAttrNumSlotsCc, nullptr);
  if (!is_active_sup()) return;
  u32 value = 0;
  if (mirmodslot_read_airdam_sensor(&value) != 0) return;
  TRACE(VTLOG_NOTICE, MSG_CONVERTED, value);
  mirmod_card_status status{};
  if (!read_card_status(&status, MSG_UPPER_SLOT_OPEN, MSG_UPPER_SLOT_IOCTL, false, 0)) return;
  // The record reports at most kRecordSlots slots; a larger count is cut there.
  u32 last = slots < kRecordSlots ? slots : kRecordSlots;
  for (u32 s = 1; s <= last; ++s) {
    u32 bit = slots - s;
    bool present = status.bytes[kSlotByteBase + s] != 0;
    // The sensor flags the slot. If the CPLD reports a card there, the sensor is wrong. Otherwise
    // the empty warning repeats on every call.
    if (value != 0 && sensor_bit(value, bit)) {
      if (present)
        TRACE(VTLOG_DEBUG, MSG_FALSE_EMPTY, s, value);
      else
        report_empty(s);
    } else if (value != 0) {
      // The bit is now clear. If it was set in the previous value and the slot holds no card, a
      // filler was fitted. g_prev_sensor starts at 0xFF, so the first non-zero reading treats bits
      // 0..7 as previously set.
      if (sensor_bit(g_prev_sensor, bit) && !present)
        zos_syslog(LOG_CRIT, "Airdam is inserted in slot %d ", static_cast<int>(s));
    } else if (present) {
      slot_empty_printed[s] = 0;
    } else if (!slot_empty_printed[s]) {
      slot_empty_printed[s] = 1;
      report_empty(s);
    }
  }
  // Stored after the loop so that the next call compares against this reading. An early return
  // above keeps the older value.
  g_prev_sensor = value;
}

// Returns EINVAL for a null out-pointer and for open or read failures; *value is written only on
// success. The text is parsed as hex, so "3c" gives 0x3c and an unparseable text gives 0.
int mirmodslot_read_airdam_sensor(u32* value) {
  if (!value) return EINVAL;
  int fd = zos_open(kAirdamSensor, O_RDONLY);
  if (fd < 0) {
    TRACE(VTLOG_ERROR, MSG_SENSOR_OPEN, kAirdamSensor, errno);
    return EINVAL;
  }
  char text[32] = {};
  // One byte is kept back so the terminator always fits. A longer file is cut at 31 characters.
  ssize_t n = zos_read(fd, text, sizeof text - 1);
  if (n < 0) {
    TRACE(VTLOG_ERROR, MSG_SENSOR_READ, kAirdamSensor);
    zos_close(fd);
    return EINVAL;
  }
  text[n] = '\0';
  TRACE(VTLOG_DEBUG, MSG_SENSOR_VALUE, kAirdamSensor, text);
  zos_close(fd);
  *value = static_cast<u32>(strtoul(text, nullptr, 16));
  return 0;
}

// Codes are tried in table order and the first prefix that matches wins. "Watchdog reset" gives 8;
// a null or unmatched text gives 0.
u32 mirmod_get_cpld_reset_reason(const char* reason) {
  if (!reason) return 0;
  for (u32 code = 1; code < std::size(kReasonPrefixes); ++code)
    if (strncmp(reason, kReasonPrefixes[code], strlen(kReasonPrefixes[code])) == 0) return code;
  return 0;
}

void mirmodslot_get_reset_reason_str(u32 code, char* buf) {
  // buf needs 31 bytes. Codes past the table print resetUnknown.
  write_name(buf, 31, kReasonNames, std::size(kReasonNames), code, "resetUnknown");
}

void mirmodslot_get_cmcc_reset_reason_str(u32 code, char* buf) {
  // Only code 1 maps to its own name; any other code prints the first name. At most 20 bytes are
  // written.
  write_name(buf, 20, kCmccNames, std::size(kCmccNames), code == 1 ? 1 : 0, kCmccNames[0]);
}

void mirmodslot_convert_millivolt_to_volt(s32* value) { millivolt_to_volt(value); }

// Opens a fresh context under /tmp/rp/proptree/ on each call. The object is "cc/<slot>" and hw_ver
// is two bytes; on success the second byte is returned. On a read failure the bytes are combined
// low byte first, so untouched bytes give 0xFFFF, the same as a context failure.
u32 mirmodslot_get_hw_ver(u32 slot) {
  Store store("/tmp/rp/proptree/");
  if (store.status() != 0) {
    TRACE(VTLOG_ERROR, MSG_HW_VER_CTX);
    return 0xFFFF;
  }
  char object[32];
  prefixed_slot_object("cc", slot, object);
  u8 version[2] = {0xFF, 0xFF};
  u32 size = sizeof version;
  int rc = proptree_property_get(store.ctx(), object, "hw_ver", version, &size);
  if (rc != 0) {
    TRACE(VTLOG_ERROR, MSG_HW_VER_READ, rc);
    return static_cast<u32>(version[0] | version[1] << 8);
  }
  return version[1];
}

// The local supervisor's hardware version decides which address is removed. The device is not
// brought back here; that is left to the bridge rescan below.
void mirmod_vormgr_util_pci_remove_standby_greslin_device(void) {
  u32 slot = mirmodslot_get_my_sup_physical_slot();
  const char* device = mirmodslot_get_hw_ver(slot) < 2 ? kStandbyDeviceOld : kStandbyDevice;
  char path[kPciPathSize];
  snprintf(path, sizeof path, "%s/%s/remove", kPciDevices, device);
  TRACE(VTLOG_DEBUG, MSG_PCI_PATH, path);
  TRACE(VTLOG_DEBUG, MSG_PCI_DEV_STR, "1");
  ssize_t n = poke_pci(path);
  if (n == -2) {
    TRACE(VTLOG_ERROR, MSG_PCI_OPEN, path);
    return;
  }
  // A short or failed write is traced. The removed notice follows in every case that reached the
  // write.
  if (n != 2) TRACE(VTLOG_ERROR, MSG_PCI_REMOVE_FAIL, device, static_cast<int>(n));
  TRACE(VTLOG_NOTICE, MSG_PCI_REMOVED, device, path, static_cast<int>(n));
}

// Writes to the bridge's rescan file; there is no trace on success.
void mirmod_vormgr_util_standby_greslin_pcie_bus_rescan(void) {
  char path[kPciPathSize];
  snprintf(path, sizeof path, "%s/%s/rescan", kPciDevices, kStandbyBridge);
  TRACE(VTLOG_DEBUG, MSG_RESCAN_DEV_STR, "1");
  ssize_t n = poke_pci(path);
  if (n == -2) {
    TRACE(VTLOG_ERROR, MSG_PCI_OPEN, path);
    return;
  }
  if (n != 2) TRACE(VTLOG_ERROR, MSG_RESCAN_FAIL, kStandbyBridge, static_cast<int>(n));
}

// Constant 0 for this chassis family.
u32 mirmodlib_get_wymlog_storage_device_init_override_status(void) { return 0; }

}  // extern "C"
