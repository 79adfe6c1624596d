// IDPROM reading: line cards through their secure element (after checking and
// if need be powering the card), the local supervisor from the inventory cache
// file or its secure element, the remote supervisor from the local image with
// the fields its CPLD reports, and single fields from the inventory cache.
#include <arpa/inet.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cookie.h"
#include "hwlib.h"
#include "kavmod_common.h"
#include "lykos.h"
#include "pardo.h"
#include "proptree.h"
#include "selva.h"
#include "syshw.h"
#include "vormgr.h"
#include "ztime.h"

namespace kavmod {
namespace {

// Each entry pairs a message id with its printf-style format, and TRACE passes arguments that must
// match that format in count and type. Adding a message means adding an entry here, because TRACE
// can only name ids listed in this table.
#define IDPROM_MSGS(X)                                                                                       \
  X(MSG_READ, "Read KAVMOD IDPROM: slot:%d, bay:%d \n")                                                      \
  X(MSG_LOCAL_SUP, "Read KAVMOD IDPROM using MIRL2: is local sup slot %d")                                   \
  X(MSG_REMOTE_SUP, "Read KAVMOD IDPROM using MIRL2 for remote sup slot: %d\n")                              \
  X(MSG_LC_NO_BUS, "Invalid I2C bus number - %d/%d")                                                         \
  X(MSG_LC_NO_ADAPTER, "LC IDPROM Read: Invalid I2C adapter number - %d/%d")                                 \
  X(MSG_LC_CPLD_FAILED, "LC IDPROM Read: failed to create quesselcpld %s device interface: %s, Slot=%d")     \
  X(MSG_LC_CPLD_OK, "LC IDPROM Read: quessel cpld hwdev init successful: %s, Slot=%d")                       \
  X(MSG_LC_REV_FAILED, "LC IDPROM Read: failed to read quessel cpld revision, slot=%d val=0x%x rc=%d")       \
  X(MSG_LC_TRY_POWER, "LC IDPROM Read: try Stdby power up, slot=%d")                                         \
  X(MSG_LC_POWER_FAILED, "LC IDPROM Read: failed to turn on Stdby power, slot=%d rc=%d")                     \
  X(MSG_LC_SLEEP, "LC IDPROM Read: Sleep 60 seconds before retry")                                           \
  X(MSG_LC_RETRY_FAILED,                                                                                     \
    "LC IDPROM Read: failed to read quessel cpld revision, slot=%d val=0x%x rc=%d retry %d")                 \
  X(MSG_LC_GAVE_UP, "LC IDPROM Read: failed to read quessel cpld revision %d times, slot=%d val=0x%x rc=%d") \
  X(MSG_LC_SET_FAULTY, "LC IDPROM Read: set hw-faulty, slot=%d")                                             \
  X(MSG_LC_SET_FAULTY_FAILED, "LC IDPROM Read: set hw-faulty failed, slot=%d rc=%d")                         \
  X(MSG_LC_DENY, "LC IDPROM Read: set pwr-state denied, slot=%d")                                            \
  X(MSG_LC_DENY_FAILED, "LC IDPROM Read: set pwr-state failed, slot=%d rc=%d")                               \
  X(MSG_LC_REV, "LC IDPROM Read: read quessel cpld revision: 0x%x, slot=%d")                                 \
  X(MSG_PIDSTR, "pidstr:::%s size %d")                                                                       \
  X(MSG_REMOTE_READ, "Read IDPROM update from remote belvak \n")                                             \
  X(MSG_REMOTE_FAILED, "Read IDPROM update from remote belvak failed")                                       \
  X(MSG_REMOTE_PID, "###remote_sup_info:::product_id %s")                                                    \
  X(MSG_COMPAT_FAILED, "Failed on sup compatibility check.")                                                 \
  X(MSG_WYNCOTE_XL, "WyncoteXL: overriding to Wyncote spa type ")                                            \
  X(MSG_UPDATING, "Updating remote SUP IDPROM ")                                                             \
  X(MSG_UPD_HW_VER, "Failed to update hw_ver for remote SUP ")                                               \
  X(MSG_UPD_CTRL_TYPE, "Failed to update ctrl_type for remote SUP")                                          \
  X(MSG_UPD_PID, "Failed to update product_id for remote SUP")                                               \
  X(MSG_UPD_SERIAL, "Failed to update chassis serial num forremote SUP")                                     \
  X(MSG_CPLD_VER, "Failed to create cpld_ver string")                                                        \
  X(MSG_CPLD_VER_SET, "Failed to update cpld_ver_str to %s")                                                 \
  X(MSG_CACHE_OK, "Read sup board idprom from proptree OK")                                                  \
  X(MSG_CACHE_FAILED, "Read sup board idprom from proptree failed, reading for HW")                          \
  X(MSG_SUP_CALLOC, "calloc failed while creating the smart-cookie context")                                 \
  X(MSG_SUP_OPEN, "Can't open smart-cookie device %s 0x%x-%s")                                               \
  X(MSG_SUP_READ, "Can't read idprom from mirl 2 chip 0x%x-%s")                                              \
  X(MSG_CLOSE, "Can't close smart-cookie device 0x%x-%s")                                                    \
  X(MSG_CTRL_TYPE, "Error, fetched controller type: %x%x")                                                   \
  X(MSG_XL_UPDATE, "%s: Failed to update WyncoteXL idprom")                                                  \
  X(MSG_DUMP_LINE, "\n")                                                                                     \
  X(MSG_DUMP_BYTE, " i=%d %x, ")                                                                             \
  X(MSG_SC_READING, "Reading IDPROM from SC for i2c bus %d, dev addr 0x%x, len=%d")                          \
  X(MSG_SC_NO_ADAPTER, "Invalid I2C bus number - %d")                                                        \
  X(MSG_SC_FAKE, "!!!! FAKE_IDPROM is set, using LC fake idprom now !!!!")                                   \
  X(MSG_SC_CALLOC, "calloc failed while creating the smart-cookie contextfor bus:%d, addr:0x%x")             \
  X(MSG_SC_OPEN, "Can't open mirl 2 eeprom 0x%x-%s\ni2c:%s addr:0x%x")                                       \
  X(MSG_SC_READ, "Can't read mirl 2 eeprom 0x%x-%s\ni2c:%s addr:0x%x")                                       \
  X(MSG_SC_DUMP, "Read SC IDPROM:  dump real LC idprom:")                                                    \
  X(MSG_SC_DUMP_ROW,                                                                                         \
    "%04x, %02x %02x %02x %02x %02x %02x %02x %02x  %02x %02x %02x %02x %02x %02x %02x %02x")                \
  X(MSG_DUMP_LC, "#### %s: returns %d")                                                                      \
  X(MSG_INV_OPEN, "Failed to open file %s to get spa type")                                                  \
  X(MSG_INV_CLOSE, "Error %s. Cannot close inventory for %s/%s")                                             \
  X(MSG_INV_LEN, "Error %s. Invalid item len %d for  %s/%s")                                                 \
  X(MSG_FIELD_ALLOC, "Failed to allocate memory to buffer")                                                  \
  X(MSG_FIELD_CACHE, "Failed to get idprom from proptree")                                                   \
  X(MSG_FIELD_SPA_TYPE, "Failed to get spa_type from proptree idprom")                                       \
  X(MSG_FIELD_HW_REV, "Failed to get hw_rev from proptree idprom")                                           \
  X(MSG_LOCAL_SLOT, "Failed to get active sup slot num")                                                     \
  X(MSG_LOCAL_SPA_TYPE, "Could not obtain spa_type from proptree inventory")

// This expands the table into idprom_msgs, which is the message set every TRACE in this file logs
// against.
VTLOG_MESSAGES(idprom_msgs, IDPROM_MSGS)

#define TRACE(level, id, ...) KAVMOD_UTIL_TRACE(idprom_msgs, level, id, ##__VA_ARGS__)

constexpr u32 kBoardImage = 512;
// One byte less than the product-id buffers, so a zero-initialised buffer of KAVMOD_PID_SIZE still
// ends in a terminator after a full fetch.
constexpr u32 kPidFetch = KAVMOD_PID_SIZE - 1;
// The remote product id is copied as exactly 20 raw bytes, which need not be zero-terminated.
constexpr u32 kRemotePid = 20;
constexpr u32 kSerialLen = 11;
constexpr u8 kCpldRevisionReg = 0;
// A CPLD revision that reads back as 0xFF counts as no answer, even when the register read itself
// returns 0.
constexpr u32 kSilent = 0xFF;
constexpr u8 kQuesselCpldAddr = 0x0E;
// Together with kPowerRetryMs this gives up to five 60-second waits, so a card that never answers
// holds the caller for about five minutes.
constexpr int kPowerRetries = 5;
constexpr u32 kPowerRetryMs = 60 * 1000;
constexpr u32 kSubtypeTobel = 95;
constexpr u32 kOpenFlags = 259;
constexpr u32 kReadFlags = 0x380;
// When a controller type of kWyncoteXl is found, both remote and local supervisor images get
// kWyncote written in its place.
constexpr u16 kWyncoteXl = 0x0C86;
constexpr u16 kWyncote = 0x0C7A;
// The local supervisor's cache files sit under this directory as rp_NN_idprom.bin.
constexpr char kInventory[] = "/tmp/rp/proptree/inventory/";
constexpr char kCookieTag[] = "cookie_ctx";
constexpr char kFakeIdprom[] = "FAKE_IDPROM";

// ---- The built-in line-card image ----

struct ImageWriter {
  // The image starts zeroed here; make_fake_lc_idprom overwrites every byte with 0xFF before any
  // record is written.
  std::array<u8, kBoardImage> bytes{};
  // Index of the next byte to write. put has no bounds check, so the records written must fit in
  // kBoardImage bytes.
  size_t pos = 0;
  constexpr void put(u8 b) { bytes[pos++] = b; }
  // Writes field id, length byte, then the text without its terminator. For example, "TAMBREL-LC"
  // (10 chars) takes 12 bytes. Text of 256 or more chars would wrap the length byte.
  constexpr void record(u8 field, const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    put(field);
    put(static_cast<u8>(n));
    for (size_t i = 0; i < n; ++i) put(static_cast<u8>(text[i]));
  }
  // Writes an environment-monitor record: field id, then length 8+n, then type, bus, addr, a zero
  // byte, upper and lower as big-endian 16-bit values, then the name. For example, "Outlet" (n=6)
  // gives length 14 and 16 bytes in all; upper 73 becomes 0x00 0x49.
  constexpr void sensor(u8 type, u8 bus, u8 addr, u16 upper, u16 lower, const char* name) {
    size_t n = 0;
    while (name[n]) ++n;
    put(HW_IDPROM_FIELD_ENVMON);
    put(static_cast<u8>(8 + n));
    for (u8 b : {type, bus, addr, u8{0}, static_cast<u8>(upper >> 8), static_cast<u8>(upper),
                 static_cast<u8>(lower >> 8), static_cast<u8>(lower)})
      put(b);
    for (size_t i = 0; i < n; ++i) put(static_cast<u8>(name[i]));
  }
};

// A line card of product id "TAMBREL-LC" with its outlet and inlet
// temperature sensors, erased (0xFF) after the records.
constexpr std::array<u8, kBoardImage> make_fake_lc_idprom() {
  ImageWriter w;
  // Erasing first is what leaves every byte after the last record at 0xFF.
  for (u8& b : w.bytes) b = 0xFF;
  // The three records take 12 + 16 + 15 = 43 bytes, so the last 469 bytes stay 0xFF.
  w.record(KAVMOD_IDPROM_FIELD_PRODUCT_ID, "TAMBREL-LC");
  w.sensor(22, 13, 0x18, 73, 63, "Outlet");
  w.sensor(22, 14, 0x18, 66, 56, "Inlet");
  return w.bytes;
}
// The image is computed at compile time, so the fake path needs no runtime construction.
constexpr std::array<u8, kBoardImage> kFakeLcIdprom = make_fake_lc_idprom();

// ---- Secure-element context ----

cookie_ctx* new_context() {
  // Allocates one zeroed context. Every context from here is released with free_context on every
  // exit path of its caller.
  return static_cast<cookie_ctx*>(__selva_calloc(1, sizeof(cookie_ctx), kCookieTag, SELVA_SITE));
}
void free_context(cookie_ctx* ctx) { __selva_free(ctx, SELVA_SITE); }

// A close failure is traced. The code is handed back only when close_rc is non-null, so passing
// nullptr means the result is dropped after the trace.
void close_device(cookie_handle handle, int* close_rc) {
  int rc = cookie_dev_close(handle);
  if (rc != 0) TRACE(VTLOG_ERROR, MSG_CLOSE, rc, cookie_status_str(rc));
  if (close_rc) *close_rc = rc;
}

u32 min_u32(u32 a, u32 b) { return a < b ? a : b; }

// Reads two bytes as big-endian; for example, {0x0C, 0x86} gives 0x0C86.
u16 be16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }

// ---- Line card ----

bool cpld_revision(syshw_device* dev, u32* value, int* rc) {
  *value = 0;
  *rc = syshw_read_register(dev, kCpldRevisionReg, value);
  // The value is zeroed before the read, so a failure trace shows 0 unless the read wrote
  // something.
  return *rc == 0 && *value != kSilent;
}

// Checks the card's CPLD, powering the card for standby and waiting for it
// when it does not answer: 0, or 14 after the card was marked faulty.
int wake_line_card(u32 slot, syshw_device* dev) {
  u32 value = 0;
  int rc = 0;
  if (cpld_revision(dev, &value, &rc)) {
    TRACE(VTLOG_NOTICE, MSG_LC_REV, value, slot);
    return 0;
  }
  TRACE(VTLOG_ERROR, MSG_LC_REV_FAILED, slot, value, rc);
  TRACE(VTLOG_NOTICE, MSG_LC_TRY_POWER, slot);
  // Only the low byte of the slot is passed to the power control. A nonzero return stops here,
  // with no waiting or retries.
  if (int prc = kavmodslot_lc_stdby_power_ctrl(slot & 0xFF, 1)) {
    TRACE(VTLOG_ERROR, MSG_LC_POWER_FAILED, slot, prc);
    return EFAULT;
  }
  // The card gets a full 60 seconds before each check, including the first one after power-on.
  for (int retry = 1; retry <= kPowerRetries; ++retry) {
    TRACE(VTLOG_NOTICE, MSG_LC_SLEEP);
    zt_msleep(kPowerRetryMs);
    if (cpld_revision(dev, &value, &rc)) {
      TRACE(VTLOG_NOTICE, MSG_LC_REV, value, slot);
      return 0;
    }
    TRACE(VTLOG_ERROR, MSG_LC_RETRY_FAILED, slot, value, rc, retry);
  }
  // All retries failed: the card is marked hw-faulty and its pwr-state set to "denied". Failures
  // of either step are only traced, and EFAULT is returned regardless.
  TRACE(VTLOG_ERROR, MSG_LC_GAVE_UP, kPowerRetries, slot, value, rc);
  TRACE(VTLOG_NOTICE, MSG_LC_SET_FAULTY, slot);
  if (int frc = kavmodslot_set_hw_faulty(slot)) TRACE(VTLOG_ERROR, MSG_LC_SET_FAULTY_FAILED, slot, frc);
  TRACE(VTLOG_NOTICE, MSG_LC_DENY, slot);
  if (int drc = kavmodslot_update_prop_pwr_state(slot, "denied"))
    TRACE(VTLOG_ERROR, MSG_LC_DENY_FAILED, slot, drc);
  return EFAULT;
}

// Before touching the EEPROM, the card's CPLD is checked and, if need be, the card is woken. Only
// then is the secure element read through kavmodlib_read_sc_idprom.
int read_line_card(u32 slot, u32 bay, void* buf, u32 len) {
  u32 bus = kNone, addr = kNone;
  kavmodlib_get_bus_addr(slot, bay, &bus, &addr, KAVMOD_DEV_SECURE_ELEMENT);
  // If either lookup leaves its kNone default, the card has no secure element to read.
  if (bus == kNone || addr == kNone) {
    TRACE(VTLOG_ERROR, MSG_LC_NO_BUS, slot, bay);
    return EINVAL;
  }
  u8 adapter = kNoAdapter;
  if (!adapter_of(bus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_LC_NO_ADAPTER, slot, bay);
    return EINVAL;
  }
  char name[32];
  // The CPLD device is named "<adapter>-000e"; for example, adapter 3 gives "3-000e".
  std::snprintf(name, sizeof name, "%d-%04x", adapter, kQuesselCpldAddr);
  syshw_device* dev = nullptr;
  if (int rc = syshw_quessel_cpld_init(&dev, name)) {
    TRACE(VTLOG_ERROR, MSG_LC_CPLD_FAILED, name, strerror(rc), slot);
    // The device is destroyed even when init fails, then ENODEV is returned instead of the init
    // code.
    syshw_destroy_device(dev);
    return ENODEV;
  }
  TRACE(VTLOG_NOTICE, MSG_LC_CPLD_OK, name, slot);
  int rc = wake_line_card(slot, dev);
  // The CPLD handle is released before the EEPROM read, whatever wake_line_card returned.
  syshw_destroy_device(dev);
  if (rc != 0) return rc;
  // The bus is narrowed to its low byte for the secure-element read.
  return kavmodlib_read_sc_idprom(bus & 0xFF, addr, buf, len);
}

// ---- Remote supervisor ----

// Writes the CPLD version text into the slot's "cpld_ver" property when the
// property exists.
void publish_cpld_version(u32 slot, const u8 (&ver)[4]) {
  // Prints ver[3], ver[2], ver[1] as two-digit decimals, then ver[0] as hex. For example, {0x1A,
  // 3, 2, 1} gives "0102031A".
  char text[64];
  int n = std::snprintf(text, sizeof text, "%02d%02d%02d%02X", ver[3], ver[2], ver[1], ver[0]);
  // An over-long or failed format is only traced; the text is still published below.
  if (n < 0 || n > 32) TRACE(VTLOG_ERROR, MSG_CPLD_VER);
  proptree_ctx* ctx = nullptr;
  // Without a proptree context the version is silently not published.
  if (proptree_initialize(kRpRoot, &ctx) != 0) return;
  char object[32];
  // The object path is "/cc/<slot>"; for example, slot 2 gives "/cc/2".
  std::snprintf(object, sizeof object, "/%s/%d", "cc", static_cast<int>(slot));
  // The property is only updated, never created, and a zero return here means it is present.
  if (proptree_property_present(ctx, object, "cpld_ver") == 0) {
    u32 size = static_cast<u32>(std::strlen(text));
    if (proptree_property_set(ctx, object, "cpld_ver", text, &size) != 0)
      TRACE(VTLOG_ERROR, MSG_CPLD_VER_SET, text);
  }
  proptree_terminate(ctx);
}

// One field to rewrite in the remote image, plus the message traced if the rewrite fails.
struct FieldUpdate {
  u8 field;
  u32 len;
  const void* value;
  unsigned failure_msg;
};

// Builds the remote supervisor's image from the local one. Fields reported by the remote CPLD
// scratch registers are written over it, then the remote CPLD version is published. The return is
// the local read's status or the compatibility result.
int read_remote_sup(u32 slot, void* buf, u32 len) {
  char pid[KAVMOD_PID_SIZE] = {};
  // The local supervisor image is the starting point for the remote one.
  int status = kavmodlib_read_mirl2_mainboard_idprom(buf, len);
  u32 check = 0;
  if (status == 0) {
    // check is nonzero when a product id was fetched; a failed read leaves its error code in check
    // instead.
    check = hw_idprom_get_field_data(buf, len, KAVMOD_IDPROM_FIELD_PRODUCT_ID, pid, kPidFetch);
    if (check) TRACE(VTLOG_NOTICE, MSG_PIDSTR, pid, check);
  } else {
    check = static_cast<u32>(status);
  }
  TRACE(VTLOG_DEBUG, MSG_REMOTE_READ);
  kavmod_remote_sup_info info{};
  // If the remote CPLD cannot be read, the supervisors are marked incompatible.
  if (int rc = kavmodlib_remote_cpld_read_scratch_reg(&info)) {
    TRACE(VTLOG_ERROR, MSG_REMOTE_FAILED);
    kavmodslot_sup_compatibility_proptree_set("incompatible");
    // The local image is not the remote supervisor's: hand out nothing.
    std::memset(buf, 0, len);
    // The local read's error wins over the CPLD error.
    if (status != 0) return status;
    // A negative or zero CPLD code is reported as EIO, so failure never returns 0.
    return rc > 0 ? rc : EIO;
  }
  char remote_pid[kRemotePid + 1] = {};
  // The raw 20 bytes land in a 21-byte zeroed buffer, which makes remote_pid a terminated string.
  std::memcpy(remote_pid, info.product_id, kRemotePid);
  TRACE(VTLOG_NOTICE, MSG_REMOTE_PID, remote_pid);
  int result = status;
  if (check) {
    char remote_cut[kRemotePid + 1];
    std::memcpy(remote_cut, remote_pid, sizeof remote_cut);
    // A compatibility failure replaces status as the return value. If no product id was fetched,
    // status is returned unchanged.
    result = kavmodslot_sup_compatibility_check(pid, remote_cut);
    if (result != 0) TRACE(VTLOG_ERROR, MSG_COMPAT_FAILED);
  }
  // The override happens on info before the update loop, so the image receives the plain
  // controller type.
  if (be16(info.ctrl_type) == kWyncoteXl) {
    TRACE(VTLOG_DEBUG, MSG_WYNCOTE_XL);
    info.ctrl_type[0] = kWyncote >> 8;
    info.ctrl_type[1] = kWyncote & 0xFF;
  }
  TRACE(VTLOG_NOTICE, MSG_UPDATING);
  // The image is the caller's buffer: never rewrite past it.
  u32 size = min_u32(hw_get_board_idprom_sz(), len);
  const FieldUpdate updates[] = {
      {KAVMOD_IDPROM_FIELD_HW_VER, 2, info.hw_ver, MSG_UPD_HW_VER},
      {KAVMOD_IDPROM_FIELD_CTRL_TYPE, 2, info.ctrl_type, MSG_UPD_CTRL_TYPE},
      {KAVMOD_IDPROM_FIELD_PRODUCT_ID, kRemotePid, info.product_id, MSG_UPD_PID},
      {KAVMOD_IDPROM_FIELD_SERIAL, kSerialLen, info.serial, MSG_UPD_SERIAL},
  };
  // A zero return from the update is treated as failure. Each failure is traced but changes
  // neither the image loop nor the returned result.
  for (const FieldUpdate& u : updates)
    if (hw_idprom_update_field_data(buf, size, 0, u.field, u.len, u.value) == 0)
      TRACE(VTLOG_ERROR, u.failure_msg);
  publish_cpld_version(slot, info.cpld_ver);
  return result;
}

// ---- Local supervisor ----

void dump_debug(const u8* bytes, u32 len) {
  // One trace per byte, with a line-break trace before every tenth byte (0, 10, 20, …).
  for (u32 i = 0; i < len; ++i) {
    if (i % 10 == 0) TRACE(VTLOG_DEBUG, MSG_DUMP_LINE);
    TRACE(VTLOG_DEBUG, MSG_DUMP_BYTE, i, bytes[i]);
  }
}

// Replaces the extra-large supervisor's controller type by the plain one's.
void fix_controller_type(void* buf, u32 len) {
  // Only the first 512 bytes are searched for the controller type.
  u32 size = min_u32(kBoardImage, len);
  u8 type[2] = {};
  if (hw_idprom_get_field_data(buf, size, KAVMOD_IDPROM_FIELD_CTRL_TYPE, type, sizeof type) != 0)
    TRACE(VTLOG_ERROR, MSG_CTRL_TYPE, type[0], type[1]);
  // If the field was not found, type stays {0, 0}, which never matches, so nothing is rewritten.
  if (be16(type) != kWyncoteXl) return;
  const u8 plain[2] = {kWyncote >> 8, kWyncote & 0xFF};
  if (hw_idprom_update_field_data(buf, size, 1, KAVMOD_IDPROM_FIELD_CTRL_TYPE, 2, plain) == 0)
    TRACE(VTLOG_ERROR, MSG_XL_UPDATE, "kavmodlib_read_sup_idprom");
}

// Prints 16 bytes per row. A final partial row is skipped; for example, len 500 prints 31 rows and
// leaves 4 bytes unshown.
void dump_rows(const u8* bytes, u32 len) {
  TRACE(VTLOG_NOTICE, MSG_SC_DUMP);
  for (u32 off = 0; off + 16 <= len; off += 16) {
    const u8* b = bytes + off;
    TRACE(VTLOG_NOTICE, MSG_SC_DUMP_ROW, off, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
          b[10], b[11], b[12], b[13], b[14], b[15]);
  }
}

// ---- Inventory cache ----

// The slot's IDPROM image (buffer of size bytes) from the inventory cache; false after the trace.
bool cached_image(u32 slot, u8* image, u32 size) {
  // The cache read returns 1 on success, including when the file holds no SPA item and the image
  // is left untouched.
  if (kavmodlib_read_cache_spa_idprom(lykos_my_chassis_number(), slot, image, size)) return true;
  TRACE(VTLOG_ERROR, MSG_FIELD_CACHE);
  return false;
}

// Runs read on a zero-filled buffer holding the slot's cached image; 1 on success.
template <typename F>
u32 with_cached_image(u32 slot, F&& read) {
  // The buffer is sized by the chassis's big IDPROM size, not by kBoardImage.
  u32 size = hw_get_big_idprom_sz(lykos_my_chassis_number());
  auto* image = static_cast<u8*>(__selva_calloc(1, size, "BYTE", SELVA_SITE));
  if (!image) {
    TRACE(VTLOG_ERROR, MSG_FIELD_ALLOC);
    return 0;
  }
  // read runs only when the cache load succeeded. Because calloc zeroed the buffer, a file without
  // an SPA item yields an all-zero image.
  u32 ok = cached_image(slot, image, size) && read(image, size) ? 1 : 0;
  __selva_free(image, SELVA_SITE);
  return ok;
}

// Reads a two-byte field as big-endian. A null out still returns whether the field was found.
u32 cached_u16(u32 slot, u8 field, unsigned failure_msg, u16* out) {
  return with_cached_image(slot, [&](const u8* image, u32 size) {
    u8 v[2] = {};
    if (hw_idprom_get_field_data(image, size, field, v, sizeof v) == 0) {
      TRACE(VTLOG_ERROR, failure_msg);
      return false;
    }
    if (out) *out = be16(v);
    return true;
  });
}

}  // namespace
}  // namespace kavmod

using namespace kavmod;

extern "C" {

// Dispatches by slot: absent or shut-down cards get ENODEV before buf is checked. Modules with
// uplinks are supervisors, read locally or remotely depending on whether the slot is our own.
// Everything else is read as a line card.
int kavmodlib_read_kavmod_idprom(u32 slot, u32 bay, void* buf, u32 len) {
  TRACE(VTLOG_DEBUG, MSG_READ, slot, bay);
  if (!kavmodslot_is_lc_present(slot) || kavmodslot_is_lc_shutdown(slot)) return ENODEV;
  if (!buf) return EINVAL;
  if (kavmodslot_mod_has_uplinks(slot, 0)) {
    if (slot == kavmodslot_get_my_sup_physical_slot()) {
      TRACE(VTLOG_DEBUG, MSG_LOCAL_SUP, slot);
      return kavmodlib_read_mirl2_mainboard_idprom(buf, len);
    }
    TRACE(VTLOG_DEBUG, MSG_REMOTE_SUP, slot);
    return read_remote_sup(slot, buf, len);
  }
  return read_line_card(slot, bay, buf, len);
}

// The buffer is zeroed first, so any path that returns 0 without reading hands back zeros.
int kavmodlib_read_mirl2_mainboard_idprom(void* buf, u32 len) {
  if (!buf) return EINVAL;
  std::memset(buf, 0, len);
  u32 rp = kavmodslot_get_local_rp_slot();
  // For a local RP slot above 1, the "OK" trace is logged and 0 is returned with an all-zero
  // buffer.
  if (rp > 1) {
    TRACE(VTLOG_NOTICE, MSG_CACHE_OK);
    return 0;
  }
  char file[64];
  // For example, RP slot 1 gives "/tmp/rp/proptree/inventory/rp_01_idprom.bin".
  std::snprintf(file, sizeof file, "%srp_%02u_idprom.bin", kInventory, rp);
  if (hw_read_cache_idprom(file, buf, len) == 0) {
    TRACE(VTLOG_NOTICE, MSG_CACHE_OK);
    return 0;
  }
  TRACE(VTLOG_NOTICE, MSG_CACHE_FAILED);
  // A missing or unreadable cache file falls back to the supervisor's own secure element.
  return kavmodlib_read_sup_idprom(buf, len);
}

// Reads the local supervisor's secure element into buf. The device and EEPROM size are chosen by
// supervisor subtype, and afterwards the XL controller type is replaced by the plain one.
int kavmodlib_read_sup_idprom(void* buf, u32 len) {
  if (!buf) return EINVAL;
  std::memset(buf, 0, len);
  cookie_ctx* ctx = new_context();
  if (!ctx) {
    TRACE(VTLOG_ERROR, MSG_SUP_CALLOC);
    return EINVAL;
  }
  ctx->role = 2;
  u32 subtype = 0;
  cookie_handle handle = 0;
  int rc;
  // Subtype 95 uses the mailbox device with a 2048-byte EEPROM. Any other subtype, or a failed
  // subtype lookup, uses the direct device with 512 bytes.
  if (kavmod_get_sup_type(&subtype) == 0 && subtype == kSubtypeTobel) {
    std::snprintf(ctx->device, sizeof ctx->device, "%s", "/dev/zamber_rp");
    ctx->eeprom_size = 2048;
    rc = cookie_mbox_dev_open(ctx, 0, kOpenFlags, 0, &handle);
  } else {
    std::snprintf(ctx->device, sizeof ctx->device, "%s", "/dev/drossel");
    ctx->eeprom_size = 512;
    rc = cookie_dev_open(ctx, kOpenFlags, &handle);
  }
  if (rc != 0) {
    TRACE(VTLOG_ERROR, MSG_SUP_OPEN, ctx->device, rc, cookie_status_str(rc));
    free_context(ctx);
    return rc;
  }
  // len is passed as a 16-bit count.
  rc = cookie_eeprom_read(handle, buf, static_cast<u16>(len), kReadFlags);
  if (rc != 0) TRACE(VTLOG_ERROR, MSG_SUP_READ, rc, cookie_status_str(rc));
  // The device is closed whether or not the read succeeded, and a close failure does not change
  // the return value.
  close_device(handle, nullptr);
  // The controller-type fix runs even after a failed read.
  fix_controller_type(buf, len);
  if (rc == 0) dump_debug(static_cast<const u8*>(buf), len);
  free_context(ctx);
  return rc;
}

// Reads a line card's secure element at the given bus and address. When FAKE_IDPROM is set, the
// built-in image is returned instead.
int kavmodlib_read_sc_idprom(u32 bus, u32 addr, void* buf, u32 len) {
  TRACE(VTLOG_DEBUG, MSG_SC_READING, bus, addr, len);
  u8 adapter = kNoAdapter;
  // The bus is checked before buf, so a bad bus gives EINVAL even when buf is null.
  if (!adapter_of(bus, &adapter)) {
    TRACE(VTLOG_ERROR, MSG_SC_NO_ADAPTER, bus);
    return EINVAL;
  }
  if (!buf) return EINVAL;
  if (kavmodlib_is_fake_idprom_set()) {
    TRACE(VTLOG_NOTICE, MSG_SC_FAKE);
    // The built-in image is 512 bytes; the rest of a longer buffer reads erased.
    u32 n = min_u32(len, kBoardImage);
    std::memcpy(buf, kFakeLcIdprom.data(), n);
    // For example, len 600 gets the 512-byte image followed by 88 bytes of 0xFF.
    if (len > n) std::memset(static_cast<u8*>(buf) + n, 0xFF, len - n);
    return 0;
  }
  cookie_ctx* ctx = new_context();
  if (!ctx) {
    TRACE(VTLOG_ERROR, MSG_SC_CALLOC, bus, addr);
    // Unlike kavmodlib_read_sup_idprom, a failed allocation here returns ENOMEM.
    return ENOMEM;
  }
  std::snprintf(ctx->device, sizeof ctx->device, "/dev/i2c-%d", adapter);
  ctx->address = addr;
  ctx->eeprom_size = 512;
  // Chunk size, retry count and retry delay are set only for this I2C path, not for the supervisor
  // devices.
  ctx->max_chunk = 255;
  ctx->retries = 10;
  ctx->retry_delay = 100;
  cookie_handle handle = 0;
  int rc = cookie_dev_open(ctx, kOpenFlags, &handle);
  if (rc != 0) {
    TRACE(VTLOG_ERROR, MSG_SC_OPEN, rc, cookie_status_str(rc), ctx->device, addr);
    free_context(ctx);
    return rc;
  }
  rc = cookie_eeprom_read(handle, buf, static_cast<u16>(len), kReadFlags);
  if (rc != 0)
    TRACE(VTLOG_ERROR, MSG_SC_READ, rc, cookie_status_str(rc), ctx->device, addr);
  else
    dump_rows(static_cast<const u8*>(buf), len);
  int close_rc = 0;
  close_device(handle, &close_rc);
  free_context(ctx);
  // A read error is returned first; otherwise the close result is, so a successful read can still
  // fail on close.
  return rc != 0 ? rc : close_rc;
}

u32 kavmodlib_is_fake_idprom_set(void) {
  char value[16] = {};
  // The return is taken as a 16-bit signed value: positive means set, zero or negative means
  // unset. The value text itself is not looked at.
  return static_cast<s16>(pardo_getmonvar(kFakeIdprom, value, sizeof value)) > 0 ? 1 : 0;
}

// Writing is not supported here; the call always returns ENODEV.
int kavmodlib_write_lc_idprom(void) { return ENODEV; }

// Reads the slot into a 512-byte stack buffer; only the return code is traced here.
int kavmodlib_dump_lc_idprom(u32 slot, u32 bay) {
  u8 buf[kBoardImage];
  int rc = kavmodlib_read_kavmod_idprom(slot, bay, buf, sizeof buf);
  TRACE(VTLOG_DEBUG, MSG_DUMP_LC, __func__, rc);
  return rc;
}

int kavmodlib_dump_sup_idprom(void) {
  u8 buf[kBoardImage];
  return kavmodlib_read_sup_idprom(buf, sizeof buf);
}

// Copies the payload of the first SPA item in the slot's inventory file into buf. Returns 1 on
// success, including when the file has no SPA item and buf is left as it was. Returns 0 on any
// failure.
u32 kavmodlib_read_cache_spa_idprom(u32 chassis, u32 slot, void* buf, u32 len) {
  proptree_ctx* ctx = lykos_proptree_context();
  char file[32];
  // For example, slot 7 gives "inventory_cc_07.bin".
  std::snprintf(file, sizeof file, "%s%02u%s", "inventory_cc_", slot, ".bin");
  char dir[64];
  // Only with the 4-tuple scheme and a chassis of 1 or more is the chassis-numbered directory
  // used; otherwise the shared one is.
  if (lykos_is_4_tuple_scheme_enabled() && chassis >= 1)
    std::snprintf(dir, sizeof dir, "../../../%u/rp/proptree/inventory", chassis);
  else
    std::snprintf(dir, sizeof dir, "%s", "../../rp/proptree/inventory");
  vormgr_inv* inv = nullptr;
  if (vormgrlib_object_inv_open(ctx, dir, file, &inv) != 0) {
    TRACE(VTLOG_ERROR, MSG_INV_OPEN, file);
    return 0;
  }
  const vormgr_inv_item* item = vormgrlib_inv_item_first(inv);
  while (item && !vormgrlib_inv_item_is_spa(inv, item)) item = vormgrlib_inv_item_next(inv, item);
  if (item) {
    // The item length is stored in network byte order and includes the header.
    u32 length = ntohl(item->length);
    // An item shorter than its own header carries no image.
    if (length < VORMGR_INV_ITEM_HEADER || length - VORMGR_INV_ITEM_HEADER > len || !buf) {
      if (int rc = vormgrlib_inv_close(inv)) TRACE(VTLOG_ERROR, MSG_INV_CLOSE, strerror(rc), dir, file);
      TRACE(VTLOG_ERROR, MSG_INV_LEN, strerror(EINVAL), length, dir, file);
      return 0;
    }
    // The payload starts right after the item header and is length minus header bytes long.
    std::memcpy(buf, reinterpret_cast<const u8*>(item) + VORMGR_INV_ITEM_HEADER,
                length - VORMGR_INV_ITEM_HEADER);
  }
  // A close failure makes the whole call fail, even after a successful copy.
  if (int rc = vormgrlib_inv_close(inv)) {
    TRACE(VTLOG_ERROR, MSG_INV_CLOSE, strerror(rc), dir, file);
    return 0;
  }
  return 1;
}

u32 kavmodlib_get_proptree_spa_type(u32 slot, u16* spa_type) {
  return cached_u16(slot, KAVMOD_IDPROM_FIELD_CTRL_TYPE, MSG_FIELD_SPA_TYPE, spa_type);
}

u32 kavmodlib_get_proptree_spa_hw_rev(u32 slot, u16* hw_rev) {
  return cached_u16(slot, KAVMOD_IDPROM_FIELD_HW_VER, MSG_FIELD_HW_REV, hw_rev);
}

// Product id from the slot's cached image, cut at the first blank. For example, "TAMBREL-LC  "
// becomes "TAMBREL-LC".
u32 kavmodlib_get_proptree_pid(u32 slot, char* pid, u32 len) {
  return with_cached_image(slot, [&](const u8* image, u32 size) {
    char fetched[KAVMOD_PID_SIZE] = {};
    // At most min(len, KAVMOD_PID_SIZE − 1) bytes are fetched into a zeroed buffer, so fetched
    // stays terminated.
    if (hw_idprom_get_field_data(image, size, KAVMOD_IDPROM_FIELD_PRODUCT_ID, fetched,
                                 min_u32(len, kPidFetch)) == 0) {
      TRACE(VTLOG_ERROR, MSG_FIELD_SPA_TYPE);
      return false;
    }
    if (char* blank = std::strchr(fetched, ' ')) *blank = '\0';
    // Up to KAVMOD_PID_SIZE bytes are written whatever len is, so pid must hold that many.
    if (pid) std::snprintf(pid, KAVMOD_PID_SIZE, "%s", fetched);
    return true;
  });
}

u32 kavmodlib_get_local_sup_proptree_spa_type(u16* spa_type) {
  u32 slot = kavmodslot_get_my_sup_physical_slot();
  // 255 is the value for no slot found.
  if (slot == 255) {
    TRACE(VTLOG_ERROR, MSG_LOCAL_SLOT);
    return 0;
  }
  if (!kavmodlib_get_proptree_spa_type(slot, spa_type)) {
    TRACE(VTLOG_ERROR, MSG_LOCAL_SPA_TYPE);
    return 0;
  }
  return 1;
}

}  // extern "C"
