// The SerDes side of the 88E1780 beyond its settings: the transmit tap query
// from the settings table and the eye monitor, swept twice through the
// page-240 window and plotted as text into "/tmp/eye_diagram".
#include "mrvl1780.h"
#include "zos.h"

#define MRVL1780_EYE_MSGS(X)                                   \
  X(MSG_BAD_KEY, "get tap setting: Inavlid serdes_tbl_idx %d") \
  X(MSG_MONITOR_FAILED, "%s: eye monitor failed\n")
VTLOG_MESSAGES(mrvl1780_eye_msgs, MRVL1780_EYE_MSGS)

extern "C" {
int eye_file_fd = -1;
}

namespace mrvl1780 {

namespace {

template <typename... A>
void t(unsigned msg, int level, A... args) {
  trace_xcvr(mrvl1780_eye_msgs, msg, level, args...);
}

constexpr u16 kControl = 0x10;  // bit 15: monitor on / ready
constexpr u16 kSweep = 0x11;    // bits 11..6 vertical offset, 5..0 phase; bit 15 measure
constexpr u16 kCountLow = 0x12;
constexpr u16 kCountHigh = 0x13;
constexpr u16 kCounterSelect = 0x14;
constexpr u16 kBit15 = 0x8000;
constexpr u32 kReadyReads = 2001;
constexpr u32 kMeasureReads = 20001;

// Reads of a window register until bit 15 is as wanted, at most `reads`; v
// holds the last value read.
bool await_bit15(dev_ephy_obj* obj, u16 address, bool set, u32 reads, u16* v) {
  for (u32 i = 0; i < reads; ++i) {
    indirect_read(obj, address, v);
    if (((*v & kBit15) != 0) == set) return true;
  }
  return false;
}

// Read, then write (v AND keep) OR bits.
u16 window_modify(dev_ephy_obj* obj, u16 address, u16 keep, u16 bits) {
  u16 v = 0;
  indirect_read(obj, address, &v);
  v = static_cast<u16>((v & keep) | bits);
  indirect_write(obj, address, v);
  return v;
}

u32 window_count(dev_ephy_obj* obj) {
  u16 low = 0, high = 0;
  indirect_read(obj, kCountLow, &low);
  indirect_read(obj, kCountHigh, &high);
  return (u32{high} << 16) | low;
}

// Vertical offset of sweep step i: 31, 29, ..., 1, then 0, 2, ..., 30.
u32 offset_of(u32 step) { return step <= 15 ? 31 - 2 * step : 2 * (step - 16); }

// Fills a matrix: every vertical offset, every phase step, the counts of
// counter selects 2 (columns 0..63) and 3 (64..127). A measurement that
// never ends stops the sweep with what was gathered.
void eye_scan(dev_ephy_obj* obj, EyeMatrix m) {
  for (u32 step = 0; step < kEyeRows; ++step) {
    const u32 o = offset_of(step);
    window_modify(obj, kSweep, 0xF83F, static_cast<u16>(o << 6));
    u16 v = 0;
    indirect_read(obj, kSweep, &v);
    for (u32 c = 0; c < kEyePhases; ++c) {
      indirect_write(obj, kSweep, static_cast<u16>((v & ~0x3F) | c));
      indirect_read(obj, kSweep, &v);
      indirect_write(obj, kSweep, static_cast<u16>(v | kBit15));
      if (!await_bit15(obj, kSweep, false, kMeasureReads, &v)) {
        t(MSG_MONITOR_FAILED, kError, kChip);
        return;
      }
      u16 w = 0;
      indirect_read(obj, kCounterSelect, &w);
      indirect_write(obj, kCounterSelect, static_cast<u16>((w & 0xF0FF) | 0x0200));
      m[o][c] = window_count(obj);
      indirect_write(obj, kCounterSelect, static_cast<u16>((w & 0xF0FF) | 0x0300));
      m[o][kEyePhases + c] = window_count(obj);
    }
  }
}

void close_eye_file() {
  zos_close(eye_file_fd);
  eye_file_fd = -1;
}

// The four matrices of one plot: two sweeps and the two halves built from them.
struct EyeMatrices {
  u32 a[kEyeRows][kEyeColumns];
  u32 b[kEyeRows][kEyeColumns];
  u32 upper[kEyeRows][kEyeColumns];
  u32 lower[kEyeRows][kEyeColumns];
};

dev_ephy_status sweep_and_plot(dev_ephy_obj* obj, EyeMatrices& e) {
  u16 v = 0;
  indirect_read(obj, 0xBE, &v);
  indirect_read(obj, 0x84, &v);
  window_modify(obj, kSweep, 0xFFC0, 0);
  window_modify(obj, kControl, 0xFFFF, kBit15);
  if (!await_bit15(obj, kControl, true, kReadyReads, &v)) {
    t(MSG_MONITOR_FAILED, kError, kChip);
    return EPHY_FAIL;
  }
  window_modify(obj, kControl, 0xC1FF, 0x2800);
  window_modify(obj, kSweep, 0xF83F, 0x0640);
  window_modify(obj, kControl, 0xC1FF, 0x2800);
  window_modify(obj, kSweep, 0xFFFF, 0x0800);
  eye_scan(obj, e.a);
  window_modify(obj, kSweep, 0xF7FF, 0);
  eye_scan(obj, e.b);
  window_modify(obj, kSweep, 0xF83F, 0x0640);
  window_modify(obj, kControl, 0x7FFF, 0);
  constexpr u32 kHalf = kEyeColumns / 2;
  for (u32 r = 0; r < kEyeRows; ++r) {
    for (u32 c = 0; c < kEyeColumns; ++c) {
      const bool left = c < kHalf;
      e.upper[r][c] = left ? e.a[r][c] : e.b[r][c];
      e.lower[r][c] = left ? e.b[r][c] : e.a[r][c];
    }
  }
  plot_eye_diagram(e.upper, e.lower);
  return EPHY_OK;
}

}  // namespace

dev_ephy_status tap_setting(ephy_tap_req* req) {
  for (u32 i = 0; i < ephy_mrvl1780_tbl_sz; ++i) {
    const pd_serdes_record& entry = mrvl1780_serdes[i];
    if (entry.pd_serdes_idx != req->key) continue;
    const u16 v = entry.entries[0].value & entry.entries[0].mask;
    req->tap_c = v & 0x1F;
    req->tap_b = (v >> 5) & 0x3F;
    req->tap_a = v >> 11;
    return EPHY_OK;
  }
  t(MSG_BAD_KEY, kError, req->key);
  return EPHY_BAD_ARG;
}

dev_ephy_status eye_plot(dev_ephy_obj* obj) {
  // 64 KB of counts: from the allocator rather than the host thread's stack.
  auto* e = static_cast<EyeMatrices*>(dev_malloc(sizeof(EyeMatrices)));
  if (!e) return EPHY_FAIL;
  dev_memset(e, 0, sizeof(EyeMatrices));
  eye_file_fd = ephy::open_eye_diagram();
  dev_ephy_status status = EPHY_FAIL;
  if (eye_file_fd >= 0) {
    status = sweep_and_plot(obj, *e);
    close_eye_file();
  } else {
    eye_file_fd = -1;
  }
  dev_free(e);
  return status;
}

}  // namespace mrvl1780

extern "C" int plot_eye_diagram(const u32 upper[kEyeRows][kEyeColumns],
                                const u32 lower[kEyeRows][kEyeColumns]) {
  for (u32 r = 0; r < kEyeRows; ++r) ephy::write_eye_row(eye_file_fd, upper[r], r == kEyeRows - 1);
  for (u32 r = kEyeRows - 1; r-- > 0;) ephy::write_eye_row(eye_file_fd, lower[r], false);
  return 1;
}
