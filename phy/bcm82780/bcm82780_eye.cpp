// The receive eye of the four lanes, measured by the SerDes microcontroller
// (its DSC command interface) and written as a text diagram to
// "/tmp/eye_diagram".
#include <stdio.h>
#include <stdlib.h>

#include "bcm82780.h"
#include "zos.h"
#include "ztime.h"

#define BCM82780_EYE_MSGS(X)                                                                        \
  X(MSG_START, "EYE SCAN     START")                                                                \
  X(MSG_END, "EYE SCAN     END")                                                                    \
  X(MSG_CMD_ERROR, "***ERR: DSC command returned error (after cmd) cmd = 0x%x, supp_info = 0x%02x") \
  X(MSG_NOT_READY,                                                                                  \
    "ERROR : DSC ready for command is not working, applying workaround and getting debug info !")   \
  X(MSG_SUPP_INFO, "Uc DSC Supp Info: 0x%04x")                                                      \
  X(MSG_GP_REQ, "Uc DSC GP UC Req: %d")                                                             \
  X(MSG_STATE, "Uc DSC State: 0x%x")                                                                \
  X(MSG_CORE_STATUS, "Uc Core Status Byte = %x")                                                    \
  X(MSG_TIMEOUT_POLLING, "Timeout polling in %s")                                                   \
  X(MSG_BEFORE_TIMEOUT, "***ERR: DSC ready for cmd timeout (before cmd)")                           \
  X(MSG_RET_ERR, "***ERR: DSC ready for cmd ret err (after cmd) cmd = %d")                          \
  X(MSG_SUPP, "supp_info = x%02x !")                                                                \
  X(MSG_FETCH_TIMEOUT, "%s: Timeout")                                                               \
  X(MSG_RDBC_FAILED, "%s:**ERR:Failed RdbcUcVar ")
VTLOG_MESSAGES(bcm82780_eye_msgs, BCM82780_EYE_MSGS)

extern "C" {
// The diagram's file descriptor, where -1 means none is open and out() writes nothing. It is
// shared by every function below, so only one scan may run at a time.
int local_console_fd = -1;
// When nonzero, the microcontroller diagnostics are traced. The diagnostic reads happen either
// way.
u32 bcm82EyeDebug = 0;
}

namespace bcm82780 {

namespace {

// Same forwarding as in the callins, but with the eye-scan message table.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82780_eye_msgs, msg, level, args...);
}

// Every access of the scan is traced under the microcontroller's register name.
constexpr const char* kLabel = "BCM82780_TTX_CTRL2_REGISTER";
constexpr Reg kCommand{1, 0xD00D, kLabel};
constexpr Reg kData{1, 0xD00E, kLabel};
constexpr Reg kUcState{1, 0xD01E, kLabel};
constexpr Reg kScale{1, 0xD040, kLabel};
constexpr Reg kD0DC{1, 0xD0DC, kLabel};
constexpr Reg kLane{1, 0xC702, kLabel};

// Bit 7 of the command register signals ready for a command, and bit 6 marks the last command as
// failed.
constexpr u16 kReady = 0x0080;
constexpr u16 kError = 0x0040;
constexpr u32 kReadyReads = 100;
constexpr u32 kQuickTries = 11;  // reads (and fetch tries) before the waits start
constexpr u32 kFetchTries = 100;
// Each fetch try after the quick ones waits this long. A fetch that never becomes ready therefore
// takes 89 waits, about 17.8 s, before the row aborts.
constexpr u32 kFetchWaitUs = 200 * 1000;
constexpr int kTopRow = 31;
constexpr u32 kFetches = 32;
constexpr u32 kCells = 63;

// The code goes in the low byte of the command register and the parameter in the high byte. For
// example, kScanStart writes 0x0505. wait_ms is the sleep between readiness reads once the quick
// reads are used up.
struct Command {
  u8 code;
  u8 parameter;
  u32 wait_ms;
};
constexpr Command kScanStart{5, 5, 200};
constexpr Command kCountsReady{10, 20, 50};
constexpr Command kFetch{18, 0, 200};
constexpr Command kReadVar16{8, 16, 10};
constexpr Command kScanEnd{5, 3, 200};

constexpr const char* kLegend =
    "\n Each character N represents approximate error rate 1e-Nat that location\n\n\r";
constexpr const char* kColumns = "  UI/64  : -30  -25  -20  -15  -10  -5    0    5    10   15   20   25   30";
constexpr const char* kAxis = "         : -|----|----|----|----|----|----|----|----|----|----|----|----|-";
constexpr const char* kEol = "\n\r";

// Reads one register and reports success through *ok. On failure it returns 0, so callers must
// test *ok and not the value.
u16 word(dev_ephy_obj* obj, const Reg& r, bool* ok) {
  u16 v = 0;
  *ok = ephy::c45_read(obj, kChip, r, &v) == EPHY_OK;
  return v;
}

// The readiness wait; `diagnose` is false inside the diagnostics themselves,
// so a microcontroller that never answers cannot nest them without bound.
u32 wait_ready(dev_ephy_obj* obj, u32 wait_ms, bool diagnose);

// Waits for readiness, writes the command, then waits again using the command's own wait. Returns
// 1 on success and 0 on any failure, which is traced along the way.
u32 command(dev_ephy_obj* obj, const Command& c, bool diagnose) {
  if (!wait_ready(obj, 1, diagnose)) {
    note(MSG_BEFORE_TIMEOUT, VTLOG_ERROR);
    return 0;
  }
  // The parameter is shifted to the high byte and combined with the code, as laid out by Command.
  if (ephy::c45_write(obj, kChip, kCommand, static_cast<u16>(c.code | (c.parameter << 8))) != EPHY_OK)
    return 0;
  if (!wait_ready(obj, c.wait_ms, diagnose)) return 0;
  bool ok = false;
  u16 v = word(obj, kCommand, &ok);
  if (!ok) return 0;
  if (v < 0x0200) return 1;  // supplementary information 0 or 1
  // The command register is read again, and that second read is what gets traced as the
  // supplementary information.
  v = word(obj, kCommand, &ok);
  if (!ok) return 0;
  note(MSG_RET_ERR, VTLOG_ERROR, u32{c.code});
  note(MSG_SUPP, VTLOG_ERROR, u32{v});
  return 0;
}

// What the microcontroller shows when it stops taking commands.
bool diagnostics(dev_ephy_obj* obj) {
  // Returns false only when a register read fails, which makes wait_ready skip the ready-bit
  // workaround. A failed variable read is traced, but still counts as done.
  bool ok = false;
  u16 v = word(obj, kCommand, &ok);
  if (!ok) return false;
  if (bcm82EyeDebug) note(MSG_SUPP_INFO, VTLOG_DEBUG, u32{v & 0xFFu});
  v = word(obj, kCommand, &ok);
  if (!ok) return false;
  if (bcm82EyeDebug) note(MSG_GP_REQ, VTLOG_DEBUG, u32{(v >> 10) & 1u});
  v = word(obj, kUcState, &ok);
  if (!ok) return false;
  if (bcm82EyeDebug) note(MSG_STATE, VTLOG_DEBUG, u32{v & 0x0FFFu});
  // diagnose is false here, so if this command also times out, wait_ready does not call
  // diagnostics again.
  if (!command(obj, kReadVar16, false)) {
    note(MSG_CORE_STATUS, VTLOG_ERROR, 0u);
    return true;
  }
  word(obj, kData, &ok);
  if (!ok) note(MSG_CORE_STATUS, VTLOG_ERROR, 0u);
  return true;
}

// Makes up to 100 reads. The first 11 are back to back, and each read from then on sleeps wait_ms.
// For example, wait_ms=200 gives 89 sleeps, about 17.8 s, before the timeout.
u32 wait_ready(dev_ephy_obj* obj, u32 wait_ms, bool diagnose) {
  for (u32 i = 0; i < kReadyReads; ++i) {
    bool ok = false;
    u16 v = word(obj, kCommand, &ok);
    if (!ok) return 0;
    if (v & kReady) {
      // Ready together with the error bit is a failure. The trace shows bit 9 and the low byte.
      if (!(v & kError)) return 1;
      note(MSG_CMD_ERROR, VTLOG_ERROR, u32{(v >> 9) & 1u}, u32{v & 0xFFu});
      return 0;
    }
    if (i >= kQuickTries) zt_usleep(wait_ms * 1000);
  }
  note(MSG_NOT_READY, VTLOG_ERROR);
  if (diagnose && !diagnostics(obj)) return 0;
  // Workaround: set the ready bit by hand so the next command goes through.
  if (ephy::c45_modify(obj, kChip, kCommand, kReady, kReady) == EPHY_OK) {
    note(MSG_TIMEOUT_POLLING, VTLOG_ERROR, "bcm82780_dsc_wait_ready");
  }
  // Even after the workaround, the current wait reports failure, so the command in progress is
  // abandoned.
  return 0;
}

// The diagram file: every write skipped when the open failed.
void out(const char* text) {
  if (local_console_fd < 0) return;
  size_t n = 0;
  while (text[n]) ++n;
  zos_write(local_console_fd, text, n);
}

void header() {
  for (const char* line : {kEol, kLegend, kColumns, kEol, kAxis, kEol}) out(line);
}

void footer() {
  for (const char* line : {kAxis, kEol, kColumns, kEol}) out(line);
}

// Error counts map to a decade digit. For example, 1000 gives '4', since it is at least 917 but
// below 9175. A count of 0 draws grid marks instead.
char cell(u32 count, u32 x, int y) {
  constexpr struct {
    u32 at_least;
    char c;
  } kRates[] = {{917504, '1'}, {91750, '2'}, {9175, '3'}, {917, '4'}, {91, '5'}, {9, '6'}, {1, '7'}};
  for (const auto& r : kRates) {
    if (count >= r.at_least) return r.c;
  }
  // Columns 31, 36, 26 and every fifth column from there are tick columns. Rows where y is a
  // multiple of 5 are tick rows, and a '+' marks where the two cross.
  const bool tick_column = (static_cast<int>(x) - 31) % 5 == 0;
  const bool tick_row = y % 5 == 0;
  if (tick_column) return tick_row ? '+' : ':';
  return tick_row ? '-' : ' ';
}

enum class Row { Written, Lost, Abort };

// One row: 32 fetches of two counts each, then its label and cells.
Row scan_row(dev_ephy_obj* obj, int y) {
  // Each fetch yields two counts, giving 64 in all. Only the first 63 (kCells) become cells.
  u32 counts[2 * kFetches] = {};
  bool ok = false;
  for (u32 x = 0; x < kFetches; ++x) {
    bool ready = false;
    for (u32 t = 0; t < kFetchTries && !ready; ++t) {
      u16 answer = 0;
      if (command(obj, kCountsReady, true)) answer = word(obj, kData, &ok);
      // A fetch is ready when the low byte exceeds 2 or bit 15 is set. If the command failed,
      // answer stays 0, so that try counts as not ready.
      ready = (answer & 0xFF) > 2 || (answer & 0x8000);
      if (!ready && t >= kQuickTries) zt_usleep(kFetchWaitUs);
    }
    if (!ready) {
      note(MSG_FETCH_TIMEOUT, VTLOG_ERROR, "dev_ephy_get_eyescan");
      return Row::Abort;
    }
    if (!command(obj, kFetch, true)) return Row::Abort;
    u16 pair = word(obj, kData, &ok);
    if (!ok) return Row::Abort;
    // The high byte fills the even slot and the low byte the odd slot.
    counts[2 * x] = eye_count(static_cast<u8>(pair >> 8));
    counts[2 * x + 1] = eye_count(static_cast<u8>(pair));
  }
  u16 scale = word(obj, kScale, &ok);
  // Lost returns without writing the label or cells. The caller still ends the line, leaving an
  // empty row.
  if (!ok) return Row::Lost;
  u8 var16 = 0;
  bool have_var = command(obj, kReadVar16, true) != 0;
  if (have_var) {
    var16 = static_cast<u8>(word(obj, kData, &ok));
    have_var = ok;
  }
  // Without the variable, the label uses the var16 = 0 formula.
  if (!have_var) {
    note(MSG_RDBC_FAILED, VTLOG_ERROR, kChip);
    var16 = 0;
  }
  char text[kCells + 1];
  // Bits 11 to 15 of the scale register select the label's scale.
  snprintf(text, sizeof text, "%6dmV : ", eye_label(y, var16, static_cast<u16>((scale >> 11) & 0x1F)));
  out(text);
  for (u32 x = 0; x < kCells; ++x) text[x] = cell(counts[x], x, y);
  text[kCells] = '\0';
  out(text);
  return Row::Written;
}

// Ends the lane's scan mode, closes the file.
void close_diagram() {
  // The descriptor is reset to -1 so that later out() calls are skipped.
  if (local_console_fd >= 0) zos_close(local_console_fd);
  local_console_fd = -1;
}

}  // namespace

// The top three bits, with 8 added, form the mantissa, and the low five bits form the exponent,
// offset by 3. For example, 0x23 gives m=9, e=3 and a count of 9, while 0x25 gives 9<<2 = 36.
u32 eye_count(u8 byte) {
  if (byte == 0) return 0;
  const u32 m = (byte >> 5) | 8u;
  const u32 e = byte & 0x1Fu;
  return e < 3 ? m >> (3 - e) : m << (e - 3);
}

int eye_label(int y, u8 var16, u16 scale_bits) {
  const int a = abs(y);
  int label;
  if (var16 == 0) {
    // With var16 = 0, rows up to 25 scale linearly, rows 26 to 30 grow three times as fast, and
    // anything beyond 30 is fixed at 42. For example, y=10 with scale_bits 0 gives (360+5)/10 =
    // 36. y=-28 with nonzero scale_bits gives k=34, then 204, and the label is -204.
    const int k = a <= 25 ? a : a <= 30 ? 3 * a - 50 : 42;
    label = scale_bits == 0 ? (36 * k + 5) / 10 : 6 * k;
  } else {
    // With var16 set, rows beyond 24 step by 16 instead of 6. For example, a=30 gives k=240.
    const int k = a <= 24 ? 6 * a : 16 * a - 240;
    label = scale_bits == 0 ? (6 * k + 5) / 10 : k;
  }
  return y < 0 ? -label : label;
}

// Exported wrappers always run with diagnostics enabled.
u32 dsc_wait_ready(u32 wait_ms, dev_ephy_obj* obj) { return wait_ready(obj, wait_ms, true); }

u32 dsc_command(u8 code, u8 parameter, u32 wait_ms, dev_ephy_obj* obj) {
  return command(obj, Command{code, parameter, wait_ms}, true);
}

}  // namespace bcm82780

using namespace bcm82780;

// Every path returns EPHY_OK, so scan failures show only in the trace and in a short diagram.
// Without a context, nothing is opened.
extern "C" dev_ephy_status dev_ephy_get_eyescan(dev_ephy_obj* obj) {
  if (!ctx(obj)) return EPHY_OK;
  note(MSG_START, VTLOG_DEBUG);
  local_console_fd = ephy::open_eye_diagram();
  auto abort_scan = [obj] {
    command(obj, kScanEnd, true);
    close_diagram();
    return dev_ephy_status{EPHY_OK};
  };
  for (u32 lane = 0; lane < kLanes; ++lane) {
    char text[32];
    snprintf(text, sizeof text, "Lane %u\n", lane);
    out(text);
    // The lane is selected by writing its index. If that write fails, the file is closed without
    // sending kScanEnd.
    if (ephy::c45_write(obj, kChip, kLane, static_cast<u16>(lane)) != EPHY_OK) {
      close_diagram();
      return EPHY_OK;
    }
    header();
    bool ok = false;
    // Only the success of this read matters. A failure aborts the lane before the scan starts.
    word(obj, kD0DC, &ok);
    if (!ok || !command(obj, kScanStart, true)) return abort_scan();
    // Rows run from +31 down to -31, 63 rows in all, each ended with its own line break.
    for (int y = kTopRow; y >= -kTopRow; --y) {
      if (scan_row(obj, y) == Row::Abort) return abort_scan();
      out(kEol);
    }
    command(obj, kScanEnd, true);
    footer();
  }
  // The lane register is set back to 0 after all lanes. The end is traced only if that write
  // succeeds.
  if (ephy::c45_write(obj, kChip, kLane, 0) == EPHY_OK) note(MSG_END, VTLOG_DEBUG);
  close_diagram();
  return EPHY_OK;
}
