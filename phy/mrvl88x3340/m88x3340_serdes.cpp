// The host-side SerDes of the 88X3340 family: the board's settings table, the
// 88X3540 equaliser sequence, and the eye plot into "/tmp/eye_diagram".
#include "mrvl88x3340.h"
#include "zos.h"

#define M88X3340_SERDES_MSGS(X)                                                                         \
  X(MSG_NULL_TABLE, "MRVL88X3340: %s mrvl88x3340 serdes update - NULL Ptr for Table\n")                 \
  X(MSG_READ_FAILED, "MRVL88X3340: %s MDIO_READ 0x%04x FAILED")                                         \
  X(MSG_WRITE_FAILED, "MRVL88X3340: %s MDIO_WRITE 0x%04x FAILED")                                       \
  X(MSG_3540_LANE, "MRVL88X3340: %s mrvl88x3540 serdes update for lane: %d\n")                          \
  X(MSG_3540_WRITE, "MRVL88X3340: %s MDIO write: Addr %x, data %x")                                     \
  X(MSG_3540_READ, "MRVL88X3340: %s MDIO read: Addr %x, data %x")                                       \
  X(MSG_3540_ACCESS_FAILED, "MRVL88X3340: %s MDIO access MRVL88X3540 EQUALIZER REGISTER 0x%04x FAILED") \
  X(MSG_3540_DEFAULT, "MRVL88X3340: %s Mrvl3540: Read default serdes data for lane %d: %x %x ")         \
  X(MSG_3540_READ_BACK, "MRVL88X3340: %s Mrvl3540: Read back serdes data for lane %d: %x %x ")          \
  X(MSG_EYE_OPEN_FAILED, "MRVL88X3340: %s eye diagram file could not be opened")                        \
  X(MSG_EYE_FAILED, "MRVL88X3340: %s lpn %d: eye statistics failed")
VTLOG_MESSAGES(m88x3340_serdes_msgs, M88X3340_SERDES_MSGS)

extern "C" {

// One settings record. The update reads each entry's devad, register, value and mask, and stops at
// the first entry whose devad or register is 0.
const pd_serdes_record mrvl88x3340_serdes[] = {
    {16, {{3, 0x0029, 0x0400, 0xFFFF}, {3, 0x002A, 0x0400, 0xFFFF}}},
};
const u32 ephy_mrvl88x3340_tbl_sz = sizeof(mrvl88x3340_serdes) / sizeof(mrvl88x3340_serdes[0]);
// The three words combined by eq_value: {0, 15, 0} gives 0xF000.
const u16 mrvl3540SerdesData[MRVL3540_SERDES_WORDS] = {0, 15, 0};
// Descriptor shared by eye_plot and the chart writer; it is -1 whenever no eye file is open.
int local_console_fd = -1;

}  // extern "C"

namespace m88x3340 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(m88x3340_serdes_msgs, msg, level, args...);
}

// The equaliser window of the 88X3540 on MMD 31.
constexpr u16 kEqMmd = 31;
constexpr u16 kEqSelect = 0xF0AB;
constexpr u16 kEqAddress = 0xF0AC;
constexpr u16 kEqData0 = 0xF0AD;
constexpr u16 kEqData1 = 0xF0AE;
// Pause after each write block and each read-back of the 3540 sequence.
constexpr u32 kEqWaitMs = 100;

// One traced access of the sequence; a failure is traced and reads as 0.
void eq_write(dev_ephy_obj* obj, u16 reg, u16 value) {
  t(MSG_3540_WRITE, kDebug, name(obj).text, reg, value);
  if (ephy::hw_write(obj, kEqMmd, reg, value) != 0) t(MSG_3540_ACCESS_FAILED, kError, name(obj).text, reg);
}
u16 eq_read(dev_ephy_obj* obj, u16 reg) {
  u16 v = 0;
  if (ephy::hw_read(obj, kEqMmd, reg, &v) != 0) {
    t(MSG_3540_ACCESS_FAILED, kError, name(obj).text, reg);
    v = 0;
  }
  t(MSG_3540_READ, kDebug, name(obj).text, reg, v);
  return v;
}
// Writes the four window registers in order.
void eq_block(dev_ephy_obj* obj, u16 select, u16 address, u16 data0, u16 data1) {
  eq_write(obj, kEqSelect, select);
  eq_write(obj, kEqAddress, address);
  eq_write(obj, kEqData0, data0);
  eq_write(obj, kEqData1, data1);
}
// Selects the read-back page and reads the two data registers.
void eq_read_back(dev_ephy_obj* obj, u32 lane, unsigned msg) {
  eq_write(obj, kEqSelect, 0);
  eq_write(obj, kEqAddress, 0x098D);
  const u16 d0 = eq_read(obj, kEqData0);
  const u16 d1 = eq_read(obj, kEqData1);
  t(msg, kDebug, name(obj).text, lane, d0, d1);
}

// The equaliser value from the three words of mrvl3540SerdesData.
constexpr u16 eq_value(const u16 (&d)[MRVL3540_SERDES_WORDS]) {
  // d[1] fills bits 15..12, the low nibble of d[0] bits 11..8, and the low nibble of d[2] bits
  // 7..4; bits 3..0 stay 0. For {0, 15, 0}: 15<<12 = 0xF000. Bits of d[1] above its low nibble are
  // lost in the cast.
  return static_cast<u16>((d[1] << 12) | ((d[0] & 0xF) << 8) | ((d[2] & 0xF) << 4));
}

using EyeHalf = u32[MTD_EYE_ROWS][MTD_EYE_COLUMNS];
struct EyeData {
  EyeHalf upper;
  EyeHalf lower;
};

// Closes the descriptor when one is open and always leaves -1.
void close_eye_file() {
  if (local_console_fd != -1) zos_close(local_console_fd);
  local_console_fd = -1;
}

}  // namespace

// local_console_fd is set before the chart call because SerdesEyePlotChart_MRVL88X3340 writes
// through it, and it is closed right after. The buffer is zeroed first and freed on every path
// once allocated. A failed open skips the statistics entirely.
dev_ephy_status eye_plot(dev_ephy_obj* obj) {
  m88x3340_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // 26 KB of counts: from the allocator rather than the host thread's stack.
  auto* eye = static_cast<EyeData*>(dev_malloc(sizeof(EyeData)));
  if (!eye) return EPHY_FAIL;
  dev_memset(eye, 0, sizeof(EyeData));
  dev_ephy_status status = EPHY_OK;
  local_console_fd = ephy::open_eye_diagram();
  if (local_console_fd < 0) {
    local_console_fd = -1;
    t(MSG_EYE_OPEN_FAILED, kError, name(obj).text);
    status = EPHY_FAIL;
  } else {
    u16 width = 0, height = 0, area = 0;
    if (mtdGetSerdesEyeStatistics(&c->mtd, c->lpn, 0, eye->upper, eye->lower, &width, &height, &area) !=
        MTD_OK) {
      t(MSG_EYE_FAILED, kError, name(obj).text, c->lpn);
      status = EPHY_FAIL;
    } else {
      SerdesEyePlotChart_MRVL88X3340(eye->upper, eye->lower);
    }
    close_eye_file();
  }
  dev_free(eye);
  return status;
}

}  // namespace m88x3340

using namespace m88x3340;

extern "C" {

// Each entry is a read-modify-write that keeps the bits outside its mask: old 0x1234 with value
// 0x0050 and mask 0x00F0 gives 0x1254, while mask 0xFFFF writes the value whole. The first failed
// read or write stops with EPHY_FAIL and leaves earlier entries written. The second argument is
// ignored.
dev_ephy_status dev_ephy_mrvl88x3340_pd_serdes_update(dev_ephy_obj* obj, u32, const pd_serdes_record* table,
                                                      u32 count, u32 key) {
  if (!table) {
    t(MSG_NULL_TABLE, kError, name(obj).text);
    return EPHY_FAIL;
  }
  // No matching key, or no count: the first record all the same.
  const pd_serdes_record* record = count ? ephy::find_serdes_record(table, count, key) : &table[0];
  for (const pd_serdes_entry& e : record->entries) {
    if (e.devad == 0 || e.reg == 0) break;
    u16 old = 0;
    if (ephy::hw_read(obj, e.devad, e.reg, &old) != 0) {
      t(MSG_READ_FAILED, kError, name(obj).text, e.reg);
      return EPHY_FAIL;
    }
    const u16 value = static_cast<u16>((e.value & e.mask) | (old & ~e.mask));
    if (ephy::hw_write(obj, e.devad, e.reg, value) != 0) {
      t(MSG_WRITE_FAILED, kError, name(obj).text, e.reg);
      return EPHY_FAIL;
    }
  }
  return EPHY_OK;
}

// Writes the lane's first block (0x0404 for lane 0, 0x2404 for any other lane) and reads back the
// default. Then it writes eq_value of mrvl3540SerdesData at 0x098D and reads that back, waiting
// 100 ms between steps. Access failures are only traced, so the answer is always EPHY_OK.
dev_ephy_status dev_ephy_mrvl88x3540_pd_serdes_update(dev_ephy_obj* obj, u32 lane) {
  t(MSG_3540_LANE, kDebug, name(obj).text, lane);
  eq_block(obj, 1, 0x28C5, lane == 0 ? 0x0404 : 0x2404, 0x0224);
  wait_ms(kEqWaitMs);
  eq_read_back(obj, lane, MSG_3540_DEFAULT);
  wait_ms(kEqWaitMs);
  eq_block(obj, 1, 0x098D, 0x20E0, eq_value(mrvl3540SerdesData));
  wait_ms(kEqWaitMs);
  eq_read_back(obj, lane, MSG_3540_READ_BACK);
  return EPHY_OK;
}

// Writes the upper half top to bottom, flagging its last row, then the lower half from its
// second-to-last row up to row 0. Lower row MTD_EYE_ROWS-1 is never written; with 3 rows the order
// is upper 0, 1, 2, then lower 1, 0. Always returns 1.
int SerdesEyePlotChart_MRVL88X3340(const u32 upper[MTD_EYE_ROWS][MTD_EYE_COLUMNS],
                                   const u32 lower[MTD_EYE_ROWS][MTD_EYE_COLUMNS]) {
  static_assert(MTD_EYE_COLUMNS == ephy::kEyePlotColumns);
  for (u32 r = 0; r < MTD_EYE_ROWS; ++r)
    ephy::write_eye_row(local_console_fd, upper[r], r == MTD_EYE_ROWS - 1);
  for (u32 r = MTD_EYE_ROWS - 1; r-- > 0;) ephy::write_eye_row(local_console_fd, lower[r], false);
  return 1;
}

}  // extern "C"
