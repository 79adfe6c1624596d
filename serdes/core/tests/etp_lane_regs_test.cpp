// Direct-register lane sequences, carried out by the simulated MCU, with a lane
// model whose link-up finishes after a few polls and whose MSE is a scripted
// function of the T1 and AFE_RCODE settings in force.
#include <cstdlib>
#include <functional>

#include "etp_fixture.h"

using etpsim::Access;
using etpsim::printed;
using etpsim::printed_contains;
using etpsim::QuadSim;
using etpsim::W;

namespace {

// Each lane's registers sit 0x400 apart from 0x15000: lane 1 starts at 0x15400 and lane 3 at
// 0x15C00.
constexpr u32 lane_base(u32 lane) { return 0x15000 + 0x400 * lane; }

// Emulates one lane by installing read and write hooks on the sim for that lane's registers; tests
// set the public knobs before starting a sequence. The hooks capture this, so a model must stay
// alive and unmoved while its sim runs.
struct LaneModel {
  QuadSim& sim;
  u32 b;
  // Flat by default, so every trial ties unless a test scripts a curve.
  std::function<u32(int t1, u32 afe)> mse = [](int, u32) { return 100u; };
  u32 linkup_polls = 2;  // state reads before link-up shows finished
  bool never_links = false;
  // Drives bit 23 of the MSE readout, which the restart reports as EL_SUCCESS.
  bool success = true;
  // Number of reads of the transmit-ready register that show bit 31 clear before it shows set. The
  // countdown is loaded once in the constructor, not once per sequence.
  u32 tx_ready_polls = 3;
  bool tx_never_ready = false;
  std::vector<std::pair<int, u32>> restarts;  // (T1, AFE_RCODE) at every link-up restart

  // Every hook below reads or changes the private counters, so the model's state lives only in
  // this object and is driven entirely by the sim's register traffic.
  LaneModel(QuadSim& s, u32 lane) : sim(s), b(lane_base(lane)) {
    // A restart is the readout select 0x309 followed by the request bit 1.
    sim.on_write[b + 0x34] = [this](u32 v) { armed_ = v == 0x309; };
    // A write without bit 1 leaves the arming in place, and any other select written to b + 0x34
    // disarms. A recorded restart snapshots T1 and AFE_RCODE and reloads the link-up countdown.
    sim.on_write[b + 0x70] = [this](u32 v) {
      if (!armed_ || !(v & 2)) return;
      armed_ = false;
      restarts.emplace_back(t1(), afe());
      pending_ = linkup_polls;
    };
    // Reads 0 while the countdown runs, then 6 in the top byte as the finished state. With
    // linkup_polls 2 the reads give 0, 0, then 0x06000000, which repeats until the next restart.
    sim.on_read[b + 0xDC] = [this](u32) {
      if (never_links) return 0u;
      if (pending_ > 0) {
        --pending_;
        return 0u;
      }
      return 6u << 24;
    };
    // The MSE fills the low 23 bits, so 0x7FFFFF is the largest value a script can report. Bit 23
    // carries the success flag.
    sim.on_read[b + 0xD4] = [this](u32) { return (mse(t1(), afe()) & 0x7FFFFF) | (success ? 1u << 23 : 0); };
    // Keeps the stored bits and changes only bit 31: clear during the countdown, set after it.
    sim.on_read[b + 0x314] = [this](u32 stored) {
      if (tx_never_ready) return stored & ~(1u << 31);
      if (tx_pending_ > 0) {
        --tx_pending_;
        return stored & ~(1u << 31);
      }
      return stored | (1u << 31);
    };
    tx_pending_ = tx_ready_polls;
  }
  // T1 is the top byte of b + 0x64 read as signed, so 0xE9 gives -23 and 0xEB gives -21.
  int t1() const { return static_cast<s8>(sim.peek(b + 0x64) >> 24); }
  // AFE_RCODE is the four bits 4 to 7 of the lane's first register.
  u32 afe() const { return (sim.peek(b + 0x00) >> 4) & 0xF; }

 private:
  bool armed_ = false;
  u32 pending_ = 0;
  u32 tx_pending_ = 0;
};

struct LaneRegsTest : QuadTest {};

// The coarse grid, with T1 as the outer loop and AFE_RCODE as the inner one: 5 times 4 gives 20
// restarts.
const int kT1[] = {-15, -11, -7, -1, 7};
const u32 kAfe[] = {0, 2, 4, 6};

// The restarts of a receive fast set-up: the first one, the coarse grid, the
// best coarse pair, the nine fine T1 trials, the chosen T1, the AFE_RCODE sweep
// and three settling restarts at the final pair.
std::vector<std::pair<int, u32>> expected_restarts(std::pair<int, u32> first, int coarse_t1, u32 coarse_afe,
                                                   int fine_t1, u32 final_afe) {
  // The list holds 1 + 20 + 1 + 9 + 1 + 7 + 3 = 42 pairs, so index 21 is the coarse best that the
  // window test reads.
  std::vector<std::pair<int, u32>> r{first};
  for (int t : kT1)
    for (u32 a : kAfe) r.emplace_back(t, a);
  r.emplace_back(coarse_t1, coarse_afe);
  // Nine fine trials two apart around the coarse T1, keeping the coarse AFE_RCODE: a coarse -7
  // gives -15, -13, and so on up to 1.
  for (int k = -8; k <= 8; k += 2) r.emplace_back(coarse_t1 + k, coarse_afe);
  r.emplace_back(fine_t1, coarse_afe);
  // AFE_RCODE 0 to 6 at the chosen T1, giving seven restarts.
  for (u32 a = 0; a <= 6; ++a) r.emplace_back(fine_t1, a);
  for (int i = 0; i < 3; ++i) r.emplace_back(fine_t1, final_afe);
  return r;
}

TEST_F(LaneRegsTest, ReceiveSearchFindsTheScriptedMinimum) {
  LaneModel lane(sim, 1);
  // In the coarse grid, T1 -7 scores 400 from the T1 term and -1 scores 1600. AFE_RCODE 2 and 4
  // each add 1000, so the first grid pair (-7, 2) wins. The sweep then scores 0 from the AFE term
  // at 3.
  lane.mse = [](int t1, u32 afe) {
    return static_cast<u32>(100 * (t1 + 5) * (t1 + 5) + 1000 * (int(afe) - 3) * (int(afe) - 3) + 50);
  };
  EXPECT_EQ(etp_rx_fast_setup(h, 1, 1, 2, 0), 0u);
  // Coarse best: T1 -7 (nearest to -5), AFE_RCODE 2 (the first of 2 and 4);
  // the fine windows centre on -5; the AFE_RCODE sweep finds 3.
  EXPECT_EQ(lane.restarts, expected_restarts({16, 10}, -7, 2, -5, 3));
  EXPECT_EQ(lane.t1(), -5);
  EXPECT_EQ(lane.afe(), 3u);
  EXPECT_TRUE(sim.violations.empty());
}

TEST_F(LaneRegsTest, FlatMseKeepsTheFirstCandidatesAndTheFirstWindow) {
  LaneModel lane(sim, 0);
  // Every trial ties, so each choice falls on the first candidate: coarse (-15, 0), fine trials
  // starting at -23, and the first window's middle, -21.
  lane.mse = [](int, u32) { return 0x7FFFFFu; };
  EXPECT_EQ(etp_rx_fast_setup(h, 0, 0, 0, 0), 0u);
  EXPECT_EQ(lane.restarts, expected_restarts({16, 10}, -15, 0, -21, 0));
  // The fine search writes T1 as a signed byte: -15 - 8 = -23 is 0xE9.
  bool wrote_e9 = false;
  for (const Access& a : sim.mcu_writes())
    if (a.off == 0x15064 && (a.value >> 24) == 0xE9) wrote_e9 = true;
  EXPECT_TRUE(wrote_e9);
  EXPECT_EQ(sim.peek(0x15064) >> 24, 0xEBu);  // -21
}

// The fine search judges windows of three neighbouring trials from the third
// trial on, so the T1 it settles on is always a window's middle: at most 6 from
// the coarse best either way; among equal windows the first one wins.
TEST_F(LaneRegsTest, FineSearchSettlesOnTheMiddleOfTheBestWindow) {
  // In each row the coarse grid picks the grid T1 nearest the minimum, and the fine trials run
  // from coarse - 8 to coarse + 8. For a minimum of -8, the trials -9 and -7 score alike, so the
  // windows centred on them mirror each other and the earlier one is kept.
  struct Row {
    int mse_minimum_at;  // the T1 where the scripted MSE is lowest
    int coarse_t1;
    int final_t1;
  };
  const Row rows[] = {
      {-23, -15, -21},  // below every trial: the first window, offset -6
      {15, 7, 13},      // above every trial: the last window, offset 6
      {-7, -7, -7},     // on the coarse best: offset 0
      {-8, -7, -9},     // windows centred on -9 and -7 tie: the first wins
  };
  for (const Row& row : rows) {
    // A fresh sim and model per row keep the restarts, the registers and the ready countdowns from
    // carrying over.
    QuadSim q;
    LaneModel lane(q, 0);
    // The MSE rises by 100 per step away from the row's minimum, plus 7, so it never reaches zero.
    lane.mse = [&](int t1, u32) { return static_cast<u32>(100 * std::abs(t1 - row.mse_minimum_at) + 7); };
    EXPECT_EQ(etp_rx_fast_setup(q.handle(), 0, 0, 0, 0), 0u) << row.mse_minimum_at;
    // Index 21 is the coarse best in the layout that expected_restarts builds.
    ASSERT_GE(lane.restarts.size(), 22u);
    EXPECT_EQ(lane.restarts[21].first, row.coarse_t1) << row.mse_minimum_at;
    EXPECT_EQ(lane.t1(), row.final_t1) << row.mse_minimum_at;
  }
}

TEST_F(LaneRegsTest, ReceiveSetupPrintsEachTrial) {
  // Level 3 prints the per-trial lines. The flat MSE sends the fine search to -21, as in the flat
  // test, and the T1 line shows it.
  etp_dbg_level = 3;
  LaneModel lane(sim, 2);
  lane.mse = [](int, u32) { return 1234u; };
  EXPECT_EQ(etp_rx_fast_setup(h, 2, 0, 0, 1), 0u);
  EXPECT_TRUE(printed_contains("MSEAVG =       1234\n")) << printed();
  EXPECT_TRUE(printed_contains("T1 = -21\n")) << printed();
  EXPECT_TRUE(printed_contains("GAIN_DAC = ")) << printed();
  EXPECT_TRUE(printed_contains("ETP_INFO [etp_rx_fast_setup:")) << printed();
}

TEST_F(LaneRegsTest, ReceiveSetupStartAndFinish) {
  LaneModel lane(sim, 1);
  // Stored values with every bit of the other fields set show which bits each write keeps.
  sim.poke(0x17020, 0xAABBCCDD);
  sim.poke(0x17028, 0xFFFFFFFF);
  sim.poke(0x16014, 0xFFFFFFFF);
  EXPECT_EQ(etp_rx_fast_setup(h, 1, 7, 1, 1), 0u);
  const auto writes = sim.mcu_writes();
  // The first four writes pulse the lane's 0x6F0 register 1 then 0, clear byte 1 of 0x17020 while
  // keeping the other bytes, and write 0x15464 once.
  EXPECT_EQ(
      std::vector<Access>(writes.begin(), writes.begin() + 4),
      (std::vector<Access>{W(0x156F0, 1), W(0x156F0, 0), W(0x17020, 0xAABB00DD), W(0x15464, 0x1040B400)}));
  // clk_a and clk_b fill their two-bit fields only.
  EXPECT_EQ(sim.mcu_writes_to(0x16014),
            (std::vector<u32>{(0xFFFFFFFFu & ~0x663u) | (3u << 5) | (1u << 9) | 1}));
  // Mode 1 codes as 3.
  const auto ctl08 = sim.mcu_writes_to(0x15408);
  ASSERT_GE(ctl08.size(), 3u);
  EXPECT_EQ(std::vector<u32>(ctl08.end() - 2, ctl08.end()), (std::vector<u32>{0x95ED95C | 3, 0x95EF95C | 3}));
  // From all ones, only bits 10 and 18 of 0x17028 are cleared.
  EXPECT_EQ(sim.mcu_writes_to(0x17028), (std::vector<u32>{0xFFFBFBFF}));
  // Byte 1 of 0x17020 steps through 0x00, 0x04, 0x76 and 0xF6, and the set-up ends on the last of
  // these.
  EXPECT_EQ(sim.mcu_writes_to(0x17020), (std::vector<u32>{0xAABB00DD, 0xAABB04DD, 0xAABB76DD, 0xAABBF6DD}));
  EXPECT_EQ(writes.back(), W(0x17020, 0xAABBF6DD));
}

TEST_F(LaneRegsTest, ModeCodes) {
  // Modes 0, 1 and 2 code as 1, 3 and 2; mode 3 and any larger mode code as 0.
  const std::pair<u32, u32> rows[] = {{0, 1}, {1, 3}, {2, 2}, {3, 0}, {9, 0}, {0x41, 0}};
  for (auto [mode, code] : rows) {
    QuadSim q;
    LaneModel lane(q, 0);
    EXPECT_EQ(etp_rx_fast_setup(q.handle(), 0, 0, 0, mode), 0u);
    // The mode code lands in the low bits of the lane's 0x08 register on its last write.
    EXPECT_EQ(q.mcu_writes_to(0x15008).back(), 0x95EF95Cu | code) << mode;
    // The mode never reaches a neighbouring lane's byte.
    EXPECT_EQ(q.peek(0x17020) & ~0xFFu, 0u) << mode;
  }
}

TEST_F(LaneRegsTest, LinkUpThatNeverFinishesEndsTheSetupInBoundedTime) {
  LaneModel lane(sim, 3);
  lane.never_links = true;
  // Returns 1 after the first restart's wait runs out, with no second restart.
  EXPECT_EQ(etp_rx_fast_setup(h, 3, 0, 0, 0), 1u);
  EXPECT_EQ(lane.restarts.size(), 1u);
  EXPECT_TRUE(printed_contains("Link-up state wait timed out\n")) << printed();
  EXPECT_TRUE(sim.mcu_writes_to(0x17028).empty()) << "the set-up stops where the wait ran out";
  // The wait is bounded on the virtual clock: under one simulated second.
  EXPECT_LT(etpsim::now_us(), 1000000u);
}

TEST_F(LaneRegsTest, RestartReportsAMissingLinkUpSuccess) {
  etp_dbg_level = 3;
  LaneModel lane(sim, 0);
  lane.success = false;
  // Without success the restart still returns 0 and prints the FIR taps.
  EXPECT_EQ(etp_restart_easylink(h, 0), 0u);
  EXPECT_TRUE(printed_contains("EL_SUCCESS == 0\n")) << printed();
  EXPECT_TRUE(printed_contains("FIR tap3 = ")) << printed();
  EXPECT_EQ(sim.mcu_writes_to(0x15070), (std::vector<u32>{1, 3}));
  EXPECT_EQ(sim.mcu_writes_to(0x15034), (std::vector<u32>{0x309, 2}));
}

TEST_F(LaneRegsTest, TransmitSetupWritesItsSequence) {
  LaneModel lane(sim, 1);
  EXPECT_EQ(etp_tx_fast_setup(h, 1, 1, 2, 1), 0u);
  // Lane 1's block. The 0x17024 writes near the end step byte 1 through 0x04, 0x76 and 0xF6, as
  // 0x17020 does in the receive set-up.
  const u32 b = 0x15400;
  EXPECT_EQ(sim.mcu_writes(), (std::vector<Access>{
                                  W(b + 0x3F0, 1),
                                  W(b + 0x3F0, 0x400),
                                  W(0x17024, 0),
                                  W(b + 0x344, 0x1E000000),
                                  W(b + 0x348, 0),
                                  W(b + 0x340, 0x1B411),
                                  W(0x16014, 0x4080),
                                  W(b + 0x30C, 0xD43B7A96),
                                  W(0x16010, 0),
                                  W(0x16018, 0),
                                  W(0x1601C, 0),
                                  W(b + 0x300, 0x400041),
                                  W(b + 0x304, 0),
                                  W(b + 0x30C, 0x143B7A96),
                                  W(b + 0x30C, 0x543B7A96),
                                  W(b + 0x30C, 0xD43B7A96),
                                  W(b + 0x300, 0x400041),
                                  W(b + 0x300, 0x4000C1),
                                  W(b + 0x300, 0x4002C1),
                                  W(b + 0x3F0, 0x402),
                                  W(b + 0x3F0, 0x400),
                                  W(b + 0x300, 0x4003A1),
                                  W(b + 0x310, 0x81601510),
                                  W(b + 0x300, 0x4003A0),
                                  W(b + 0x310, 0x81601512),
                                  W(b + 0x310, 0x81601513),
                                  W(b + 0x310, 0x81601517),
                                  W(b + 0x310, 0x81601513),
                                  W(b + 0x30C, 0xD4FB7A96),
                                  W(b + 0x30C, 0xD5FB7A96),
                                  W(b + 0x340, 0x1B419),
                                  W(0x17028, 0x8),
                                  W(0x17024, 0x400),
                                  W(0x17024, 0x7600),
                                  W(0x17024, 0xF600),
                                  W(b + 0x310, 0x81201513),
                              }));
  // At least 1 ms of virtual time passes inside the sequence.
  EXPECT_GE(etpsim::now_us(), 1000u);
}

TEST_F(LaneRegsTest, TransmitReadyThatNeverComesIsATimeout) {
  LaneModel lane(sim, 0);
  lane.tx_never_ready = true;
  // Returns 1 when bit 31 of the ready register never sets. The last 0x310 write is 0x81601513, so
  // the closing 0x81201513 of a full sequence is never sent.
  EXPECT_EQ(etp_tx_fast_setup(h, 0, 0, 0, 0), 1u);
  EXPECT_EQ(sim.mcu_writes_to(0x15310).back(), 0x81601513u);
  EXPECT_TRUE(printed_contains("TX ready wait timed out\n")) << printed();
}

TEST_F(LaneRegsTest, ParallelLoopbacks) {
  struct Row {
    u32 (*op)(etp_module_handle*, u32);
    u32 ctrl;
    u32 path_cleared;
  };
  // Each loopback clears its own two-bit field of 0x17028: bits 11 and 12 for transmit-to-receive,
  // bits 10 and 11 for receive-to-transmit.
  const Row rows[] = {{etp_tx2rx_parallel_loopback, 0x17020, 3u << 11},
                      {etp_rx2tx_parallel_loopback, 0x17024, 3u << 10}};
  for (const Row& row : rows) {
    QuadSim q;
    q.poke(0x17028, 0xFFFFFFFF);
    EXPECT_EQ(row.op(q.handle(), 1), 0u);
    // Byte 1 of the control register goes 0, 0, 0x01, 0x73, then 0xF3.
    EXPECT_EQ(q.mcu_writes_to(row.ctrl), (std::vector<u32>{0, 0, 0x100, 0x7300, 0xF300}));
    EXPECT_EQ(q.mcu_writes_to(0x17028), (std::vector<u32>{~row.path_cleared}));
  }
}

TEST_F(LaneRegsTest, PrbsGeneratorAndChecker) {
  EXPECT_EQ(etp_send_prbs_pattern(h, 0), 0u);
  EXPECT_EQ(sim.mcu_writes(),
            (std::vector<Access>{W(0x15360, 0), W(0x15360, 0x3F0055), W(0x15340, 4), W(0x15368, 0x55),
                                 W(0x1536C, 0), W(0x15330, 2), W(0x15360, 0x3F0855)}));
  // Clearing the log leaves only the checker's writes for the next comparison.
  sim.mcu_log.clear();
  EXPECT_EQ(etp_enable_prbs_checker(h, 0), 0u);
  EXPECT_EQ(sim.mcu_writes(),
            (std::vector<Access>{W(0x150E0, 0), W(0x15140, 0), W(0x150E0, 0x55), W(0x15030, 0x80),
                                 W(0x15034, 0x8400), W(0x15140, 0x30), W(0x150E0, 0x155)}));
}

TEST_F(LaneRegsTest, RxStatusReportsLockMseAndCounters) {
  etp_dbg_level = 3;
  // Bit 16 of the lane's 0xE0 register reports lock, and 0x123 in the MSE register prints as 291.
  sim.poke(0x150E0, 1u << 16);
  sim.poke(0x150D4, 0x123);
  u32 reads = 0;
  // Each read returns the next count, 1 then 2. The printed 0x2 0x1 shows that the counter
  // register is read twice.
  sim.on_read[0x1514C] = [&](u32) { return ++reads; };
  sim.poke(0x15150, 6);
  sim.poke(0x15154, 7);
  EXPECT_EQ(etp_check_rx_status(h, 0), 0u);
  EXPECT_TRUE(printed_contains("PRBS locked\n")) << printed();
  EXPECT_TRUE(printed_contains("MSEAVG =        291\n")) << printed();
  EXPECT_TRUE(printed_contains("err_cnt = 0x2 0x1, bit_cnt = 0x7, 0x6\n")) << printed();
  // The checker control register gets 0x80, two zeros, then 0x100 during the check.
  EXPECT_EQ(sim.mcu_writes_to(0x15140), (std::vector<u32>{0x80, 0, 0, 0x100}));
  sim.poke(0x150E0, 0);
  EXPECT_EQ(etp_check_rx_status(h, 0), 0u);
  EXPECT_TRUE(printed_contains("PRBS not locked\n"));
}

TEST_F(LaneRegsTest, LanesOutsideTheQuadAreRefused) {
  // Lanes 4 and above, and a null handle, return 1 before any register access, so the sim log
  // stays empty across all of these calls.
  EXPECT_EQ(etp_rx_fast_setup(h, 4, 0, 0, 0), 1u);
  EXPECT_EQ(etp_tx_fast_setup(h, 4, 0, 0, 0), 1u);
  EXPECT_EQ(etp_restart_easylink(h, 4), 1u);
  EXPECT_EQ(etp_tx2rx_parallel_loopback(h, 4), 1u);
  EXPECT_EQ(etp_rx2tx_parallel_loopback(h, 32), 1u);
  EXPECT_EQ(etp_send_prbs_pattern(h, 5), 1u);
  EXPECT_EQ(etp_enable_prbs_checker(h, 4), 1u);
  EXPECT_EQ(etp_check_rx_status(h, 4), 1u);
  print_dbg_message(h, 4);
  EXPECT_EQ(etp_rx_fast_setup(nullptr, 0, 0, 0, 0), 1u);
  EXPECT_TRUE(sim.log.empty());
}

}  // namespace
