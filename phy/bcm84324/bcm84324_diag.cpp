// Diagnostics: the receive eye scan through the DSC microcode into
// "/tmp/eye_diagram", its exported primitives, and the register dump.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <iterator>

#include "bcm84324.h"
#include "zos.h"

// Each X entry pairs a message id used by note with its printf format; most formats take the chip
// name kChip first, and the dump formats take the lpn, the device number, or a register address
// and its value.
#define BCM84324_DIAG_MSGS(X)                                       \
  X(MSG_LIVE_LINK_ON_FAILED, "%s: failed to set live link mode \n") \
  X(MSG_DIAG_ON_FAILED, "%s: failed to set diagnostics \n")         \
  X(MSG_VOFFSET_FAILED, "%s: failed to set offset \n")              \
  X(MSG_OFFSET_FAILED, "%s: failed to set offset\n")                \
  X(MSG_DIAG_READ_FAILED, "%s: LiveLink Diag read failed\n")        \
  X(MSG_DIAG_END_FAILED, "%s: LiveLink Diag read failed \n")        \
  X(MSG_DIAG_OFF_FAILED, "%s: failed to set diagnostics\n")         \
  X(MSG_LIVE_LINK_OFF_FAILED, "%s: failed to set live link mode\n") \
  X(MSG_DUMP_NO_CONTEXT, "c841: context is NULL")                   \
  X(MSG_DUMP_LPN, "\nBCM82358 reg dump for lpn: %d\n")              \
  X(MSG_DUMP_LINE, "\nBCM82358 Line side reg dump :\n")             \
  X(MSG_DUMP_DEVICE, "Device 0x%x\n")                               \
  X(MSG_DUMP_VALUE, "regAddress 0x%x value 0x%x\n")                 \
  X(MSG_DUMP_SYSTEM, "BCM82358 sytem side reg dump ....\n\n")       \
  X(MSG_DUMP_DONE, "BCM82358 reg dump fineshed .....\n\n")
// VTLOG_MESSAGES builds the bcm84324_diag_msgs table from the list above; note hands it to trace
// together with the message id.
VTLOG_MESSAGES(bcm84324_diag_msgs, BCM84324_DIAG_MSGS)

extern "C" {
// Indexed by bits 4:0 of the P1 eye code, both in restore_offset and in
// BCM84324_EyeScan_ComputeP1Lvl; every entry is below 32, so an entry can also index p1_threshold.
const u8 p1_mapped[32] = {0,  1,  3,  2,  4,  5,  7,  6,  8,  9,  11, 10, 12, 13, 15, 14,
                          16, 17, 19, 18, 20, 21, 23, 22, 24, 25, 27, 26, 28, 29, 31, 30};
// Read only by BCM84324_EyeScan_ComputeP1Lvl, through p1_mapped, as the numerator of a ratio over
// 40.
const u8 p1_threshold[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                             16, 17, 18, 19, 20, 21, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
// Descriptor of the eye diagram output, shared by eye_scan, file_write and scan_done; while it is
// -1, file_write drops text and scan_done closes nothing.
int local_console_fd = -1;
// The registers the dump reads, in order: line side device 1 (0xCA82 twice)
// and device 7, then system side device 1.
const u16 dev1_regs[] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000D, 0x000E, 0x000F, 0x0096, 0x0097, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006,
    0xC161, 0xC001, 0xC018, 0xC061, 0xC065, 0xC066, 0xC067, 0xC068, 0xC06A, 0xC06B, 0xC0B0, 0xC0B1,
    0xC0B4, 0xC481, 0xC486, 0xC487, 0xC800, 0xC801, 0xC802, 0xC803, 0xC804, 0xC808, 0xC80E, 0xC81F,
    0xC840, 0xC841, 0xC842, 0xC843, 0xC874, 0xC876, 0xC878, 0xC87A, 0xC87C, 0xC8E4, 0xC8FE, 0xFFFF,
    0xC850, 0xCA10, 0xCA12, 0xCA13, 0xCA18, 0xCA19, 0xCA1A, 0xCA1B, 0xCA1C, 0xCA82, 0xCA82, 0xCA85,
    0xCA86, 0xCA88, 0xCA89, 0xCA8A, 0xCA8B, 0xCA8C, 0xD070, 0xD075, 0xD090, 0xD0A0, 0xD0A1, 0xD0A5,
    0xD0B4, 0xD0B5, 0xD0D1, 0xD0DA, 0xD0DB, 0xD0E1, 0xD0E2, 0xD0E3, 0xD110, 0xD111, 0xD118};
// Device 7 registers on the line side, read after dev1_regs and before the switch to the system
// side.
const u16 dev7_regs[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x000E, 0x000F, 0x0010,
                         0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
                         0x001A, 0x001B, 0x0030, 0x003C, 0x003D, 0xC12B, 0xC12C, 0xC12D, 0xC12E};
// Read under device 1 after the system side is selected; the dump then selects the line side
// again.
const u16 system_dev1_regs[] = {0x0000, 0x0001, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008,
                                0x000A, 0x000B, 0x000E, 0x000F, 0x0096, 0x0097, 0xC001,
                                0xC0B0, 0xC0B1, 0xC0B4, 0xC481, 0xC486, 0xC487, 0xD118};
}

namespace bcm84324 {

namespace {

// Forwards a message id, a log level and the format arguments to trace, always with this file's
// message table.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_diag_msgs, msg, level, args...);
}

// Each Reg gives a device (MMD) number, a register address and a label; all registers used by the
// eye scan are in device 1.
constexpr Reg kDiagCtrl0{1, 0xC20D, "BCM84324_DEV1_DSC_DIAG_CTRL0"};
constexpr Reg kUcCtrl{1, 0xC20E, "BCM84324_DEV1_UC_CTRL"};
constexpr Reg kAnaCtrl3{1, 0xC21C, "BCM84324_DEV1_DSC_ANA_CTRL3"};
constexpr Reg kAnaCtrl0{1, 0xC219, "BCM84324_DEV1_DSC_ANA_CTRL0"};
constexpr Reg kPiCtrl0{1, 0xC203, "BCM84324_DEV1_PI_CTRL0"};
// Read after every eye sample; the value is discarded and only a failed read matters.
constexpr Reg kC223{1, 0xC223, "0xC223"};

// DSC commands and their arguments.
constexpr u32 kCmdHorizontal = 2;
// A command goes into bits 3:0 of UC_CTRL through BCM84324_EyeScan_Offset. The horizontal and
// vertical commands take a signed step as their argument, and kCmdCount takes one of the kCount
// values below.
constexpr u32 kCmdVertical = 3;
constexpr u32 kCmdCount = 6;
// For each cell, eye_scan sends these in order: kCountStart begins a count and kCountStop ends it,
// kCountNextByte fetches one result byte (sent four times), and kCountDone closes the sample.
constexpr u32 kCountStart = 0;
constexpr u32 kCountStop = 1;
constexpr u32 kCountNextByte = 2;
constexpr u32 kCountDone = 3;
constexpr int kSteps = 30;

constexpr const char* kRulerTop =
    "PI stepsB : -30  -25  -20  -15  -10  -5    0    5    10   15   20   25   30\n\r";
// Each row starts with a 13-character prefix. The bar at column 13, and every fifth column after
// it, stands over the cells for h = -30, -25, and so on up to 30.
constexpr const char* kRuler =
    "          : -|----|----|----|----|----|----|----|----|----|----|----|----|-\n\r";
constexpr const char* kRulerBottom =
    "PI stepsT : -30  -25  -20  -15  -10  -5    0    5    10   15   20   25   30\n\r";

// Reads one list, tracing each value and waiting 10 ms after each read.
template <size_t N>
dev_ephy_status dump_list(dev_ephy_obj* obj, u16 mmd, const u16 (&list)[N]) {
  // Stops at the first unreadable register, so later entries of this list, and the lists after it,
  // are not traced.
  note(MSG_DUMP_DEVICE, VTLOG_DEBUG, mmd);
  for (u16 r : list) {
    u16 v = 0;
    if (read(obj, Reg{mmd, r, "PHY_DUMP_REG"}, &v) != EPHY_OK) return EPHY_FAIL;
    note(MSG_DUMP_VALUE, VTLOG_DEBUG, r, v);
    dev_delay(10000);
  }
  return EPHY_OK;
}

// Text is dropped while no file is open (descriptor -1); the result of zos_write is not looked at.
void file_write(const char* text, size_t length) {
  if (local_console_fd != -1) zos_write(local_console_fd, text, length);
}
// The text must be NUL-terminated because its length comes from strlen.
void file_write(const char* text) { file_write(text, strlen(text)); }

// Ends a scan: the file closed, 0 whatever happened.
u32 scan_done() {
  if (local_console_fd != -1) zos_close(local_console_fd);
  return EPHY_OK;
}

// The P1 code's vertical offset for its restore: bits 4:0 index the table,
// bit 5 gives the sign (the table has 32 entries for the code's 64 values).
u32 restore_offset(u32 code) {
  // Example: code 37 (binary 100101) takes p1_mapped[5] and, because bit 5 is set, negates it. The
  // negative int becomes its two's complement as u32, and BCM84324_EyeScan_Offset keeps only its
  // low byte.
  const int step = p1_mapped[code & 31];
  return static_cast<u32>(code & 32 ? -step : step);
}

}  // namespace

// Maps one count to a cell character. Bits 30:0 equal to zero give '.', and a set bit 31 gives
// '1'. Any other count gives a hex digit derived from the ratio n / (0.002 * 10312500000).
char eye_cell(u32 count) {
  const u32 n = count & 0x7FFFFFFF;
  if (n == 0) return '.';
  if (count & 0x80000000u) return '1';
  // Example: n = 20625 gives 20625 / 20625000 = 1e-3, so log10 is -3, |0.5 + 3| is 3.5, and ceil
  // gives 4, so the cell is '4'. n = 1 gives about 4.8e-8 and '8', the largest digit any count can
  // produce.
  const double ber = n / 0.002 / 10312500000.0;
  char digit[4];
  // The four-byte buffer holds the single digit and its terminator; only the first character is
  // returned.
  snprintf(digit, sizeof(digit), "%1X", static_cast<unsigned>(ceil(fabs(0.5 - log10(ber)))));
  return digit[0];
}

// Pads the sign so that every prefix is 13 characters: -30 prints "-30", -5 prints " -5", 0 prints
// " +0", 5 prints " +5" and 15 prints "+15". Returns snprintf's length, which is the index where
// the cells start.
int eye_row_prefix(int v, char* out, size_t size) {
  const char* sign = v <= -10 ? "" : v < 0 ? " " : v <= 9 ? " +" : "+";
  return snprintf(out, size, "voff = %s%d:  ", sign, v);
}

// Every exit, failing or not, goes through scan_done, so the file opened here is closed. A failure
// midway returns with live link mode and diagnostics left as they were at that point.
u32 eye_scan(dev_ephy_obj* obj) {
  local_console_fd = ephy::open_eye_diagram();
  if (select_side(obj, kLineSide) != EPHY_OK) return scan_done();
  if (BCM84324_EyeScan_LiveLinkModeEnable(obj, 1) != EPHY_OK) {
    note(MSG_LIVE_LINK_ON_FAILED, VTLOG_ERROR, kChip);
    return scan_done();
  }
  if (BCM84324_EyeScan_DiagnosticsEnable(obj, 1) != EPHY_OK) {
    note(MSG_DIAG_ON_FAILED, VTLOG_ERROR, kChip);
    return scan_done();
  }
  usleep_us(100000);
  // The P1 eye code read before any offset is moved; it is kept so the vertical offset can be
  // restored at the end.
  const u32 d0 = BCM84324_EyeScan_ReadP1EyeDiag(obj);
  file_write(kRulerTop);
  file_write(kRuler);
  // Produces one output row per vertical offset, with -30 on top. The signed step is passed as
  // u32, and Offset keeps its low byte, so -30 is sent as 0xE2.
  for (int v = -kSteps; v <= kSteps; ++v) {
    if (BCM84324_EyeScan_Offset(obj, static_cast<u32>(v), kCmdVertical) != EPHY_OK) {
      note(MSG_VOFFSET_FAILED, VTLOG_ERROR, kChip);
      return scan_done();
    }
    char row[256];
    int used = 0;
    for (int h = -kSteps; h <= kSteps; ++h) {
      // Per cell: set the horizontal offset, start the count, pause 2000, stop, read four count
      // bytes, then close with kCountDone. A failure in any of these steps ends the whole scan.
      if (BCM84324_EyeScan_Offset(obj, static_cast<u32>(h), kCmdHorizontal) != EPHY_OK ||
          BCM84324_EyeScan_Offset(obj, kCountStart, kCmdCount) != EPHY_OK) {
        note(MSG_OFFSET_FAILED, VTLOG_ERROR, kChip);
        return scan_done();
      }
      usleep_us(2000);
      if (BCM84324_EyeScan_Offset(obj, kCountStop, kCmdCount) != EPHY_OK) {
        note(MSG_OFFSET_FAILED, VTLOG_ERROR, kChip);
        return scan_done();
      }
      // Must start at zero because BCM84324_EyeScan_ReadLiveLinkDiag adds each byte into it.
      u32 count = 0;
      if (BCM84324_EyeScan_ReadLiveLinkDiag(obj, &count) != EPHY_OK) {
        note(MSG_DIAG_READ_FAILED, VTLOG_ERROR, kChip);
        return scan_done();
      }
      u16 unused = 0;
      // Bit 10 of PI_CTRL0 is set and 0xC223 is read after every sample; a failure of either ends
      // the scan without a trace.
      if (set_bits(obj, kPiCtrl0, 0x0400) != EPHY_OK || read(obj, kC223, &unused) != EPHY_OK)
        return scan_done();
      // The prefix is written only on the first cell, which also initialises used. A full row is
      // 13 + 61 = 74 characters plus the NUL, well inside the 256-byte buffer.
      if (h == -kSteps) used = eye_row_prefix(v, row, sizeof(row));
      row[used++] = eye_cell(count);
      row[used] = '\0';
      if (BCM84324_EyeScan_Offset(obj, kCountDone, kCmdCount) != EPHY_OK) {
        note(MSG_DIAG_END_FAILED, VTLOG_ERROR, kChip);
        return scan_done();
      }
    }
    char line[256];
    // Rows end with "\n\r", like the rulers.
    const int n = snprintf(line, sizeof(line), "%s\n\r", row);
    file_write(line, static_cast<size_t>(n));
  }
  file_write(kRuler);
  file_write(kRulerBottom);
  // These two reads run only for their register access; their results are dropped.
  BCM84324_EyeScan_ReadP1EyeDiag(obj);
  BCM84324_EyeScan_ReadP1ThreshSel(obj);
  // The horizontal offset returns to 0, and the vertical offset returns to the value derived from
  // the code saved before the scan.
  if (BCM84324_EyeScan_Offset(obj, 0, kCmdHorizontal) != EPHY_OK ||
      BCM84324_EyeScan_Offset(obj, restore_offset(d0), kCmdVertical) != EPHY_OK) {
    return scan_done();
  }
  if (BCM84324_EyeScan_DiagnosticsEnable(obj, 0) != EPHY_OK) {
    note(MSG_DIAG_OFF_FAILED, VTLOG_ERROR, kChip);
    return scan_done();
  }
  if (BCM84324_EyeScan_LiveLinkModeEnable(obj, 0) != EPHY_OK) {
    note(MSG_LIVE_LINK_OFF_FAILED, VTLOG_ERROR, kChip);
    return scan_done();
  }
  // Its result is not used; scan_done follows either way.
  select_side(obj, kLineSide);
  return scan_done();
}

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

// Returns bits 15:10 of ANA_CTRL3, a 6-bit code from 0 to 63, or EPHY_FAIL when the read fails.
u32 BCM84324_EyeScan_ReadP1EyeDiag(dev_ephy_obj* obj) {
  u16 v = 0;
  return read(obj, kAnaCtrl3, &v) == EPHY_OK ? (v >> 10) & 0x3F : u32{EPHY_FAIL};
}

// Passes mask 0x0002 to modify, the value being 0x0002 for any nonzero on and 0 otherwise.
dev_ephy_status BCM84324_EyeScan_LiveLinkModeEnable(dev_ephy_obj* obj, u32 on) {
  return modify(obj, kDiagCtrl0, 0x0002, on ? 0x0002 : 0);
}

// Same register as live link mode, with mask 0x0001.
dev_ephy_status BCM84324_EyeScan_DiagnosticsEnable(dev_ephy_obj* obj, u32 on) {
  return modify(obj, kDiagCtrl0, 0x0001, on ? 0x0001 : 0);
}

// Returns the high byte of UC_CTRL, which BCM84324_EyeScan_ReadLiveLinkDiag takes as one count
// byte, or EPHY_FAIL when the read fails.
u32 BCM84324_EyeScan_GetSupplementInfo(dev_ephy_obj* obj) {
  u16 v = 0;
  return read(obj, kUcCtrl, &v) == EPHY_OK ? (v >> 8) & 0xFF : u32{EPHY_FAIL};
}

// Bit 6 of UC_CTRL, or EPHY_FAIL when the read fails.
u32 BCM84324_EyeScan_ErrorFound(dev_ephy_obj* obj) {
  u16 v = 0;
  return read(obj, kUcCtrl, &v) == EPHY_OK ? (v >> 6) & 1 : u32{EPHY_FAIL};
}

// The argument's low byte goes to bits 15:8, bits 7, 6 and 5:4 are cleared, and the command goes
// to bits 3:0, each as its own register access. UC_CTRL is then read until bit 7 is set. Example:
// argument -5 with kCmdVertical puts 0xFB in the high byte and 3 in the low nibble.
dev_ephy_status BCM84324_EyeScan_Offset(dev_ephy_obj* obj, u32 argument, u32 command) {
  if (modify(obj, kUcCtrl, 0xFF00, static_cast<u16>((argument & 0xFF) << 8)) != EPHY_OK ||
      clear_bits(obj, kUcCtrl, 0x0080) != EPHY_OK || clear_bits(obj, kUcCtrl, 0x0040) != EPHY_OK ||
      clear_bits(obj, kUcCtrl, 0x0030) != EPHY_OK || modify(obj, kUcCtrl, 0x000F, command & 0xF) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // The ready bit is polled eight times at most; the command never times out.
  for (int i = 0; i < 8; ++i) {
    u16 v = 0;
    if (read(obj, kUcCtrl, &v) != EPHY_OK) return EPHY_FAIL;
    if (v & 0x0080) break;
  }
  // Reached whether or not bit 7 came up; only a failed read makes the call fail.
  return EPHY_OK;
}

// Reads four count bytes, least significant first. Each kCountNextByte command is followed by a
// read of the UC_CTRL high byte, which is shifted by 0, 8, 16 or 24 and added to *count.
dev_ephy_status BCM84324_EyeScan_ReadLiveLinkDiag(dev_ephy_obj* obj, u32* count) {
  if (!count) return EPHY_FAIL;
  for (u32 i = 0; i < 4; ++i) {
    if (BCM84324_EyeScan_Offset(obj, kCountNextByte, kCmdCount) != EPHY_OK) return EPHY_FAIL;
    *count += BCM84324_EyeScan_GetSupplementInfo(obj) << (8 * i);
  }
  return EPHY_OK;
}

u32 BCM84324_EyeScan_ReadP1ThreshSel(dev_ephy_obj* obj) {
  u16 v = 0;
  return read(obj, kAnaCtrl0, &v) == EPHY_OK ? (v >> 15) & 1 : u32{EPHY_FAIL};
}

// The scale comes from the same 6-bit code: t / 40 * 150, or t / 40 * 250 when ThreshSel reads 1,
// made negative for codes 32 to 63. Example: t = 20 with ThreshSel 1 gives 20 / 40 * 250 = 125.
// Masking with 31 keeps both table indexes below 32, whatever the read returns.
double BCM84324_EyeScan_ComputeP1Lvl(dev_ephy_obj* obj) {
  const u32 d = BCM84324_EyeScan_ReadP1EyeDiag(obj);
  const double t = p1_threshold[p1_mapped[d & 31]];
  const u32 s = BCM84324_EyeScan_ReadP1ThreshSel(obj);
  const double level = t / 40.0 * (150 + 100 * s);
  return d < 32 ? level : -level;
}

// Traces the port's lpn, then the line side device 1 and device 7 lists, then the system side
// device 1 list, and finally selects the line side. Any failure returns at once, possibly with the
// system side still selected.
dev_ephy_status dump_phy_regs(dev_ephy_obj* obj) {
  // Checked before ephy::port_rec is used for the lpn trace.
  if (!has_records(obj)) {
    note(MSG_DUMP_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  note(MSG_DUMP_LPN, VTLOG_DEBUG, ephy::port_rec(obj)->lpn);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_DUMP_LINE, VTLOG_DEBUG);
  if (dump_list(obj, 1, dev1_regs) != EPHY_OK || dump_list(obj, 7, dev7_regs) != EPHY_OK) return EPHY_FAIL;
  if (select_side(obj, kSystemSide) != EPHY_OK) return EPHY_FAIL;
  note(MSG_DUMP_SYSTEM, VTLOG_DEBUG);
  if (dump_list(obj, 1, system_dev1_regs) != EPHY_OK || select_side(obj, kLineSide) != EPHY_OK)
    return EPHY_FAIL;
  note(MSG_DUMP_DONE, VTLOG_DEBUG);
  return EPHY_OK;
}

}  // extern "C"
