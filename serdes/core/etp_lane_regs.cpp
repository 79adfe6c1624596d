// Lane bring-up by fixed register sequences that the host writes itself, through
// the quad MCU's indirect register access, with a host-side search for the
// receiver's best equaliser start values by mean-square error (MSE).
//
// Register access failures are not checked along a sequence (a failed read gives
// 0 and the sequence goes on); the two hardware waits are bounded and end the
// sequence with a failure when they run out.
#include "etp_internal.h"

namespace {

constexpr u32 kLaneBase = 0x15000;
constexpr u32 kLaneStride = 0x400;

// Lane block registers (offsets from the lane's base).
constexpr u32 kAfe = 0x00;  // bits 4-7 AFE_RCODE
constexpr u32 kRxCtl08 = 0x08;
constexpr u32 kReadoutSel = 0x34;
constexpr u32 kReadoutMode = 0x40;  // bits 0-3
constexpr u32 kT1 = 0x64;           // bits 24-31, signed
constexpr u32 kLinkupCtl = 0x70;    // bits 0, 1: restart request
constexpr u32 kFirTap3 = 0x74;      // bits 0-8
constexpr u32 kFreqAcc = 0x8C;      // bits 8-15
constexpr u32 kGainDac = 0xA4;      // bits 8-13
constexpr u32 kMse = 0xD4;          // bits 0-22 MSE, bit 23 link-up success
constexpr u32 kLinkupState = 0xDC;  // bits 24-26, 6 = finished
constexpr u32 kPrbsChk = 0xE0;      // bit 16 PRBS locked
constexpr u32 kPrbsCnt = 0x140;
constexpr u32 kPrbsErrCnt = 0x14C;
constexpr u32 kPrbsBitCntLo = 0x150;
constexpr u32 kPrbsBitCntHi = 0x154;
constexpr u32 kRxReset = 0x2F0;
constexpr u32 kTxCtl300 = 0x300;
constexpr u32 kTxCtl30C = 0x30C;
constexpr u32 kTxCtl310 = 0x310;
constexpr u32 kTxReady = 0x314;  // bit 31
constexpr u32 kTxCtl340 = 0x340;
constexpr u32 kTxPrbsCtl = 0x360;
constexpr u32 kTxReset = 0x3F0;

// Quad-wide registers.
constexpr u32 kLaneClk0 = 0x16010;  // + 4 x lane; also holds bit 23 cleared by both set-ups
constexpr u32 kClkCtl18 = 0x16018;
constexpr u32 kClkCtl1C = 0x1601C;
constexpr u32 kRxPath = 0x17020;   // one byte per lane
constexpr u32 kTxPath = 0x17024;   // one byte per lane
constexpr u32 kPathSel = 0x17028;  // three bits per lane and side, 8 apart
constexpr u32 kRxSide = 0;
constexpr u32 kTxSide = 1;

constexpr u32 kLinkupDone = 6;
constexpr u32 kLinkupSuccess = 1u << 23;
constexpr u32 kMseMask = 0x7FFFFF;
constexpr u32 kNoMse = 0xFFFFFFF;

// Bounds of the hardware waits: long enough for any lane the MCU answers for.
constexpr u32 kWaitChecks = 1000;
constexpr u32 kWaitPollUs = 10;

constexpr s8 kT1Candidates[] = {-15, -11, -7, -1, 7};
constexpr u32 kAfeCandidates[] = {0, 2, 4, 6};
constexpr int kFineFirst = -8;
constexpr int kFineLast = 8;
constexpr int kFineStep = 2;
constexpr u32 kAfeMax = 6;

// mode 0, 1, 2 code as 1, 3, 2; anything else as 0.
u32 mode_code(u32 mode) {
  constexpr u32 kCodes[] = {1, 3, 2};
  return mode < 3 ? kCodes[mode] : 0;
}

// One lane's registers, reached through the quad MCU.
class Lane {
 public:
  Lane(etp_module_handle* h, u32 n) : h_(h), n_(n), base_(kLaneBase + kLaneStride * n) {}

  u32 n() const { return n_; }
  u32 rd(u32 off) const { return etp_quad_read_serdes_reg_2(h_, base_ + off); }
  void wr(u32 off, u32 v) const { etp_quad_write_serdes_reg(h_, base_ + off, v); }
  void rmw(u32 off, u32 clear, u32 set) const { wr(off, (rd(off) & ~clear) | set); }
  u32 qrd(u32 off) const { return etp_quad_read_serdes_reg_2(h_, off); }
  void qwr(u32 off, u32 v) const { etp_quad_write_serdes_reg(h_, off, v); }
  void qrmw(u32 off, u32 clear, u32 set) const { qwr(off, (qrd(off) & ~clear) | set); }
  // Writes `first`, pauses 1 us, writes `then`: the lane's pulses on its resets
  // and controls.
  void wr_pulse(u32 off, u32 first, u32 then) const {
    wr(off, first);
    etp_usleep(1);
    wr(off, then);
  }

  // A value placed in this lane's byte of a byte-per-lane register; it cannot
  // spill into a neighbouring lane's byte.
  u32 byte_field(u32 v) const { return (v & 0xFF) << (8 * n_); }

  void set_t1(int t1) const { rmw(kT1, 0xFF000000, u32{static_cast<u8>(t1)} << 24); }
  void set_afe(u32 afe) const { rmw(kAfe, 0xF0, (afe & 0xF) << 4); }
  u32 mse() const { return rd(kMse) & kMseMask; }

  // Waits for (register & mask) == value, the bounded form of the hardware wait.
  bool wait_for(u32 off, u32 mask, u32 value) const {
    return etp::poll(
        kWaitChecks, [&] { return (rd(off) & mask) == value; }, [] { etp_usleep(kWaitPollUs); });
  }

  // Clears bit 23 of the first lane-clock register and bits 23-28 of the two
  // clock controls, as both fast set-ups do.
  void clear_clock_bits() const {
    qrmw(kLaneClk0, 1u << 23, 0);
    qrmw(kClkCtl18, 0x1F800000, 0);
    qrmw(kClkCtl1C, 0x1F800000, 0);
  }

  etp_module_handle* handle() const { return h_; }

 private:
  etp_module_handle* h_;
  u32 n_;
  u32 base_;
};

bool lane_args_ok(etp_module_handle* h, u32 lane) { return etp::handle_ok(h) && etp::lane_ok(lane); }

struct RegValue {
  u32 off;
  u32 value;
};

constexpr RegValue kRxFixed[] = {
    {0x64, 0x1040B400}, {0x40, 0x1E0030},    {0x84, 0x39},       {0x4C, 0},          {0x50, 0x40},
    {0x44, 0x3F000},    {0x2F4, 0x51020000}, {0x70, 0x82A00},    {0x00, 0x8A00E0A8}, {0xCC, 0x3434000E},
    {0x1F8, 0xFFFFF04}, {0x88, 0xFF800000},  {0xD8, 0x30FFF0C0}, {0x0C, 0x7FAE},     {0x04, 0x1804400},
    {0xB0, 0x11818064}, {0xC0, 0x31648511},
};

// The lowest MSE of a search so far: only a strictly lower one replaces it, so
// among equal MSEs the first tried wins.
class Lowest {
 public:
  bool take(u32 mse) {
    if (mse >= best_) return false;
    best_ = mse;
    return true;
  }

 private:
  u32 best_ = kNoMse;
};

// The receiver search: each trial restarts link-up and reads the MSE. A
// restart that times out ends the search with its failure.
class RxSearch {
 public:
  explicit RxSearch(const Lane& l) : l_(l) {}

  // Restart and measure; false when link-up did not finish.
  bool trial(u32* mse) {
    if (etp_restart_easylink(l_.handle(), l_.n()) != ETP_STS_OK) return false;
    *mse = l_.mse();
    ETP_INFO_AS("etp_rx_fast_setup", "MSEAVG = %10d\n", *mse);
    print_dbg_message(l_.handle(), l_.n());
    return true;
  }

  bool coarse(int* best_t1, u32* best_afe) {
    Lowest best;
    *best_t1 = kT1Candidates[0];
    *best_afe = kAfeCandidates[0];
    for (s8 t1 : kT1Candidates) {
      for (u32 afe : kAfeCandidates) {
        l_.set_t1(t1);
        l_.set_afe(afe);
        u32 mse;
        if (!trial(&mse)) return false;
        if (!best.take(mse)) continue;
        *best_t1 = t1;
        *best_afe = afe;
      }
    }
    return true;
  }

  // Windows of three neighbouring T1 trials; the middle of the window with the
  // lowest summed MSE wins.
  bool fine(int best_t1, int* offset) {
    Lowest best;
    u32 samples[3] = {};
    *offset = 0;
    u32 i = 0;
    for (int k = kFineFirst; k <= kFineLast; k += kFineStep, ++i) {
      l_.set_t1(best_t1 + k);
      if (!trial(&samples[i % 3])) return false;
      if (i >= 2 && best.take(samples[0] + samples[1] + samples[2])) *offset = k - kFineStep;
    }
    return true;
  }

  bool afe(u32* best_afe) {
    Lowest best;
    for (u32 a = 0; a <= kAfeMax; ++a) {
      l_.set_afe(a);
      u32 mse;
      if (!trial(&mse)) return false;
      if (best.take(mse)) *best_afe = a;
    }
    return true;
  }

 private:
  const Lane& l_;
};

u32 rx_search_failed() {
  ETP_ERR_AS("etp_rx_fast_setup", "Link-up restart timed out, search abandoned\n");
  return ETP_STS_FAILURE;
}

// Last step of both fast set-ups: the lane's data path goes to the direction
// just set up. Of the lane's three path-select bits of that side (`side` 0
// receive, 1 transmit) only the first stays set; then the lane's byte of the
// path register rises in three steps, carrying the mode.
void start_path(const Lane& l, u32 path, u32 side, u32 mode) {
  const u32 first = 2 * l.n() + side;
  l.qrmw(kPathSel, 0x10101u << first, 1u << first);
  const u32 v = l.qrd(path) | l.byte_field(mode << 2);
  l.qwr(path, v);
  l.qwr(path, v | l.byte_field(0x72));
  l.qwr(path, v | l.byte_field(0xF2));
}

// Parallel loopback of one lane: path register `ctrl` (receive or transmit side)
// and the two path-select bits of the direction.
void parallel_loopback(const Lane& l, u32 ctrl, u32 path_bits) {
  const u32 n = l.n();
  l.qrmw(ctrl, 1u << (8 * n + 7), 0);
  l.qrmw(ctrl, l.byte_field(0x72), 0);
  l.qrmw(kPathSel, path_bits, 0);
  l.qrmw(ctrl, 0, 1u << (8 * n));
  l.qrmw(ctrl, 0, l.byte_field(0x72));
  l.qrmw(ctrl, 0, 1u << (8 * n + 7));
}

}  // namespace

extern "C" {

void print_dbg_message(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return;
  const Lane l(handle, lane);
  ETP_INFO("GAIN_DAC = %d\n", (l.rd(kGainDac) >> 8) & 0x3F);
  ETP_INFO("AFE_RCODE = %d\n", (l.rd(kAfe) >> 4) & 0xF);
  ETP_INFO("FREQ_ACC = %d\n", (l.rd(kFreqAcc) >> 8) & 0xFF);
  // The tap is only visible through the readout window.
  l.rmw(kReadoutMode, 0xF, 3);
  l.wr(kReadoutSel, 2);
  ETP_INFO("FIR tap3 = %d\n", l.rd(kFirTap3) & 0x1FF);
}

u32 etp_restart_easylink(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  l.rmw(kLinkupCtl, 0, 1);
  etp_usleep(1);
  l.wr(kReadoutSel, 0x309);
  l.rmw(kLinkupCtl, 0, 2);
  etp_usleep(100);
  if (!l.wait_for(kLinkupState, 7u << 24, kLinkupDone << 24)) {
    ETP_ERR("Link-up state wait timed out\n");
    return ETP_STS_FAILURE;
  }
  if (!(l.rd(kMse) & kLinkupSuccess)) {
    ETP_INFO("EL_SUCCESS == 0\n");
    print_dbg_message(handle, lane);
  }
  return ETP_STS_OK;
}

u32 etp_rx_fast_setup(etp_module_handle* handle, u32 lane, u32 clk_a, u32 clk_b, u32 mode) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  const u32 n = lane;

  l.wr_pulse(kRxReset, 1, 0);
  l.qrmw(kRxPath, l.byte_field(0xFF), 0);

  for (const RegValue& r : kRxFixed) l.wr(r.off, r.value);

  l.rmw(0x88, 0, 0x200);
  l.rmw(0xC4, ~0x3FF0FFFu, 0x1000);
  l.rmw(0xCC, 7, 0);
  l.rmw(0x10, 0, 8);
  l.rmw(0x18, 0, 1);
  l.rmw(0x1C, 0xE000, 0x2000);
  l.qrmw(kLaneClk0 + 4 * n, 0x663, ((clk_a & 3) << 5) | ((clk_b & 3) << 9) | 1);

  l.wr(kRxCtl08, 0x95ED95C);
  l.clear_clock_bits();

  l.wr(0x0C, 0x4028);
  l.wr_pulse(0x04, 0x81804400, 0xC1804400);
  l.wr(kRxReset, 0x400);
  l.wr(0x30, 0x7E4000);
  l.wr(0x30, 0x7E427F);
  l.rmw(0x18, ~0x1FFFFFE1u, 0xC0000012);
  l.wr_pulse(kRxReset, 0x402, 0x400);
  if (etp_restart_easylink(handle, lane) != ETP_STS_OK) return rx_search_failed();

  RxSearch search(l);
  int best_t1;
  u32 best_afe;
  if (!search.coarse(&best_t1, &best_afe)) return rx_search_failed();
  l.set_t1(best_t1);
  l.set_afe(best_afe);
  if (etp_restart_easylink(handle, lane) != ETP_STS_OK) return rx_search_failed();

  int offset;
  if (!search.fine(best_t1, &offset)) return rx_search_failed();
  l.set_t1(best_t1 + offset);
  if (etp_restart_easylink(handle, lane) != ETP_STS_OK) return rx_search_failed();
  ETP_INFO("T1 = %d\n", best_t1 + offset);

  if (!search.afe(&best_afe)) return rx_search_failed();
  l.set_afe(best_afe);
  u32 mse;
  for (int settle = 0; settle < 3; ++settle)
    if (!search.trial(&mse)) return rx_search_failed();

  const u32 m = mode_code(mode);
  l.wr(kRxCtl08, m | 0x95ED95C);
  l.wr(kRxCtl08, m | 0x95EF95C);
  l.wr(0x30, 0x7EC27F);
  start_path(l, kRxPath, kRxSide, mode);
  return ETP_STS_OK;
}

u32 etp_tx_fast_setup(etp_module_handle* handle, u32 lane, u32 clk_a, u32 clk_b, u32 mode) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  const u32 n = lane;

  l.wr_pulse(kTxReset, 1, 0x400);
  l.qrmw(kTxPath, l.byte_field(0xFF), 0);

  l.wr(0x344, 0x1E000000);
  l.wr(0x348, 0);
  l.wr(kTxCtl340, 0x1B411);
  l.qrmw(kLaneClk0 + 4 * n, 0x6180, ((clk_a & 3) << 7) | ((clk_b & 3) << 13));
  l.wr(kTxCtl30C, 0xD43B7A96);
  l.clear_clock_bits();

  l.wr(kTxCtl300, 0x400041);
  l.wr(0x304, 0);
  l.wr_pulse(kTxCtl30C, 0x143B7A96, 0x543B7A96);
  l.wr(kTxCtl30C, 0xD43B7A96);
  l.wr_pulse(kTxCtl300, 0x400041, 0x4000C1);
  l.wr(kTxCtl300, 0x4002C1);
  l.wr_pulse(kTxReset, 0x402, 0x400);
  l.wr(kTxCtl300, 0x4003A1);

  l.wr(kTxCtl310, 0x81601510);
  l.wr(kTxCtl300, 0x4003A0);
  l.wr(kTxCtl310, 0x81601512);
  l.wr(kTxCtl310, 0x81601513);
  l.wr(kTxCtl310, 0x81601517);
  etp_usleep(1000);
  l.wr(kTxCtl310, 0x81601513);

  const u32 m = mode_code(mode);
  l.wr(kTxCtl30C, (m << 22) | 0xD43B7A96);
  l.wr(kTxCtl30C, (m << 22) | 0xD53B7A96);
  l.wr(kTxCtl340, 0x1B419);

  start_path(l, kTxPath, kTxSide, mode);

  if (!l.wait_for(kTxReady, 1u << 31, 1u << 31)) {
    ETP_ERR("TX ready wait timed out\n");
    return ETP_STS_FAILURE;
  }
  l.wr(kTxCtl310, 0x81201513);
  return ETP_STS_OK;
}

u32 etp_tx2rx_parallel_loopback(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  parallel_loopback(Lane(handle, lane), kRxPath, 3u << (9 + 2 * lane));
  return ETP_STS_OK;
}

u32 etp_rx2tx_parallel_loopback(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  parallel_loopback(Lane(handle, lane), kTxPath, 3u << (8 + 2 * lane));
  return ETP_STS_OK;
}

u32 etp_send_prbs_pattern(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  l.rmw(kTxPrbsCtl, 0x800, 0);
  l.wr(kTxPrbsCtl, 0x3F0055);
  l.rmw(kTxCtl340, 0, 4);
  l.wr(0x368, 0x55);
  l.wr(0x36C, 0);
  l.wr(0x330, 2);
  l.rmw(kTxPrbsCtl, 0, 0x800);
  return ETP_STS_OK;
}

u32 etp_enable_prbs_checker(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  l.rmw(kPrbsChk, 0x100, 0);
  l.rmw(kPrbsCnt, 0x30, 0);
  l.wr(kPrbsChk, 0x55);
  l.rmw(0x30, 0, 0x80);
  l.wr(kReadoutSel, 0x8400);
  l.rmw(kPrbsCnt, 0, 0x30);
  l.rmw(kPrbsChk, 0, 0x100);
  return ETP_STS_OK;
}

u32 etp_check_rx_status(etp_module_handle* handle, u32 lane) {
  if (!lane_args_ok(handle, lane)) return ETP_STS_FAILURE;
  const Lane l(handle, lane);
  if (l.rd(kPrbsChk) & (1u << 16))
    ETP_INFO("PRBS locked\n");
  else
    ETP_INFO("PRBS not locked\n");
  ETP_INFO("MSEAVG = %10d\n", l.mse());
  print_dbg_message(handle, lane);
  l.rmw(kPrbsCnt, 0, 0x80);
  l.rmw(kPrbsCnt, 0x80, 0);
  l.rmw(kPrbsCnt, 0x100, 0);
  const u32 err_first = l.rd(kPrbsErrCnt);
  l.rmw(kPrbsCnt, 0, 0x100);
  const u32 err_second = l.rd(kPrbsErrCnt);
  const u32 bits_lo = l.rd(kPrbsBitCntLo);
  const u32 bits_hi = l.rd(kPrbsBitCntHi);
  ETP_INFO("err_cnt = 0x%X 0x%X, bit_cnt = 0x%X, 0x%X\n", err_second, err_first, bits_hi, bits_lo);
  return ETP_STS_OK;
}

}  // extern "C"
