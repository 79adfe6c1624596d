// Lane set-up over quad models (lane_quads.h). Seen here: the requests each
// quad received, in order; the ASIC lock; refused lanes; record precedence.
#include <gtest/gtest.h>

#include <vector>

#include "etp.h"
#include "lane_quads.h"
#include "sd_kit.h"

namespace {

using namespace lane_quads;

// Mailbox requests (module, command) of one lane's set-up.
const cmd kTxReset{4, 1}, kTxSetup{5, 1}, kTxPrbs{4, 4}, kTxEnable{4, 9};
// Configuration-variable request; among the receive rows it appears only for profile 10.
const cmd kCfgVar{3, 28};
// Every receive-side request uses module 3. Both set-ups go to module 5, command 1 for transmit
// and 2 for receive.
const cmd kRxReset{3, 1}, kLotThreshold{3, 14}, kTuning{3, 17}, kLotDetect{3, 21}, kSweep{3, 13},
    kRxSetup{5, 2};

// Direction 2 runs the whole transmit side (reset, set-up, PRBS, enable) before the whole receive
// side. Every request addresses quad lane 2, not port lane 5.
TEST_F(Lanes, NifLaneAtSpeed9RunsBothSidesOnItsQuadLane) {
  etpsim::QuadSim& q = quad(0, nif, 1, ETP_ID_NIF);
  // NIF lane 5 of profile 9: quad 1, lane 2; port speed 5 is kit speed 9.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 5, 5, 0, DEV_SERDES_NIF, 2, nullptr), 0u)
      << vtlog_dump();
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kTxSetup, kTxPrbs, kTxEnable, kRxReset, kLotThreshold,
                                           kTuning, kLotDetect, kRxSetup}));
  // Byte 2 of each mailbox request carries the quad lane.
  for (const std::vector<u8>& r : q.requests) EXPECT_EQ(r[2], 2u) << "channel";
  EXPECT_EQ(quadwin::channel_resets(), 0u) << "no channel reset at speed 9";
  // Profile 9 is not a stub-mode profile, so the termination option is 5; the stub-mode rows of
  // kRxRows send 3.
  EXPECT_EQ(rx_byte(q, 19), 5u) << "term_opt outside stub mode";
  EXPECT_EQ(rx_byte(q, 14), 64u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Portmap: module 0 asic 0 core 0 lane 5 quad_inst 1 quad_lane 2"));
  EXPECT_TRUE(q.violations.empty());
}

// At kit speed 10 the channel is reset first: quadwin counts 2 channel resets and 101000 us of
// waits. After both lane resets only the transmit set-up follows. With no record passed, its taps
// are the profile table's.
TEST_F(Lanes, NifSpeed10ResetsTheChannelAndTakesProfileTaps) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  // Port speed 1 is kit speed 10; the p9 table gives 0, 0, 78, 0, 0.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 0, 1, 0, DEV_SERDES_NIF, 1, nullptr), 0u)
      << vtlog_dump();
  EXPECT_EQ(quadwin::channel_resets(), 2u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset, kTxReset, kTxSetup, kTxPrbs, kTxEnable}));
  EXPECT_EQ(tx_taps(q), (std::vector<s8>{0, 0, 78, 0, 0}));
  EXPECT_EQ(ztime_test_slept_us(), 101000u) << "the channel reset's waits";
}

// Kit speed 21 has no NIF PLL channel, so both direction values answer 1. The quad sees only the
// two resets.
TEST_F(Lanes, RefusedSpeedsStopAfterTheResets) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  // Port speed 20 is kit speed 21: no NIF PLL channel.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 3, 20, 0, DEV_SERDES_NIF, 1, nullptr), 1u);
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 3, 20, 0, DEV_SERDES_NIF, 0, nullptr), 1u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset}));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR,
      "PLL Channel not avilable for speed 21 asic 0 core 0 (quad_inst 0) in rudiru lane tx init"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "in rudiru lane rx init for serdes_type 0"));
}

// For SIF at kit speed 4 the transmit side stops after its reset and answers 1. The receive side
// answers 0 and sends its set-up with no preparatory request and both link targets 0.
TEST_F(Lanes, SifSpeed4TransmitRefusedReceiveRuns) {
  etpsim::QuadSim& q = quad(0, sif, 1, ETP_ID_SIF);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 1, 1, 4, ETP_ID_SIF, nullptr), 1);
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 1, 1, 4, ETP_ID_SIF, nullptr), 0u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset, kRxSetup}));
  EXPECT_EQ(rx_byte(q, 14), 0u);
  EXPECT_EQ(rx_byte(q, 15), 0u);
}

// Direction 3 answers 0 and sends no request, yet still creates ASIC 0's lock file. The unknown
// profile 5 has its status 2 passed back unchanged.
TEST_F(Lanes, UnmappedLanesAndOtherDirectionsReachNoQuad) {
  etpsim::QuadSim& q = quad(0, sif, 1, ETP_ID_SIF);
  // SIF lane 5 has no quad on profile 6.
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(6, 0, 0, 5, 11, 0, DEV_SERDES_SIF, 2, nullptr), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "no quad for lane 5 of interface 1 on profile 6"));
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 0, 0, 5, 11, 0, DEV_SERDES_SIF, 3, nullptr), 0u);
  EXPECT_TRUE(q.requests.empty());
  EXPECT_TRUE(root.exists("/tmp/serdes_asic_key_dir/serdes_asic_key_0"))
      << "direction 3 still takes the lock";
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(9, 6, 0, 5, 11, 0, DEV_SERDES_SIF, 2, nullptr), 1u) << "ASIC 6";
  dp::reset_for_tests();  // no tables selected: the lane initialisation selects them
  EXPECT_EQ(dev_serdes_vendor_lane_init_ext(5, 0, 0, 5, 11, 0, DEV_SERDES_SIF, 2, nullptr), 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "vendor lane init ext: profile_init failed for profile 5 with status 2"));
  EXPECT_TRUE(q.requests.empty());
}

TEST_F(Lanes, RecordTapsWinButATapItLacksComesFromTheTable) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  dev_port_si_params si = record();
  // Only pre1 and main are set. The expected taps show that the taps left as record() returned
  // them come from the p9 row.
  si.pre1 = -3;
  si.main = 70;
  si.tx_graycode_en = 0;
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 0, 1, 8, ETP_ID_NIF, &si), 0);
  // Kit speed 8 of the p9 table: 0, 0, 80, -20, 0; post1 and the rest come from it.
  EXPECT_EQ(tx_taps(q), (std::vector<s8>{0, -3, 70, -20, 0}));
  EXPECT_EQ(q.requests_for(5, 1).at(0).at(11), 0u) << "gray coding from the record";
}

// Profile 12's receive table gives SLI at kit speed 0 term option 3, sent in byte 19 of the
// receive set-up. A record's rx_e_term of 1 replaces it.
TEST_F(Lanes, RecordTermOptionWinsOverTheRxTable) {
  etpsim::QuadSim& q = quad(0, sif, 0, ETP_ID_SLI);
  rudiru_serdes_profile_init(12);  // rudiru_si_rx_p6 has (0, SLI, 3)
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 0, ETP_ID_SLI, nullptr), 0u);
  EXPECT_EQ(rx_byte(q, 19), 3u);
  // Clearing the log leaves only the second call's requests for rx_byte to read.
  q.requests.clear();
  dev_port_si_params si = record();
  si.rx_e_term = 1;
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 0, ETP_ID_SLI, &si), 0u);
  EXPECT_EQ(rx_byte(q, 19), 1u);
}

// A bcode range of 1 to 5 in steps of 1 gives a single sweep request, for slot 1. ODT range 9
// lands in lane register 0x18 shifted left by one (18), and attenuation 1 lands in register 0x1C
// at bit 9 (512).
TEST_F(Lanes, RecordSweepSlotsAndOdtReachTheQuad) {
  etpsim::QuadSim& q = quad(0, nif, 0, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  dev_port_si_params si = record();
  si.afe_bcode_min = 1;  // slot 1 only
  si.afe_bcode_max = 5;
  si.afe_bcode_step = 1;
  si.rx_odt_range = 9;
  si.rx_odt_atten = 1;
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 2, 9, ETP_ID_NIF, &si), 0u);
  const std::vector<std::vector<u8>> sweeps = q.requests_for(3, 13);
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0][4], 1u) << "the slot's parameter number";
  EXPECT_EQ(q.mcu_writes_to(sd::lane_reg(2, 0x18)), (std::vector<u32>{9u << 1}));
  EXPECT_EQ(q.mcu_writes_to(sd::lane_reg(2, 0x1C)), (std::vector<u32>{1u << 9}));
}

// Receive set-up by kind, speed and profile (6 and 12 are stub mode): the
// preparatory requests in order, and the record's link fields.
struct rx_row {
  // Expected bytes of the receive set-up: term at 19, the two targets at 14 and 15, the parallel
  // interface at 16.
  u32 kind, speed, profile;
  std::vector<cmd> requests;  // after the receive reset
  u8 term, targ0, targ1, parallel_if;
};
// Rows to compare: NIF at speed 9 on profiles 9 and 6 differs only in term 5 versus 3. NIF at
// speed 8 sends no threshold and puts lock-detect before tuning. At speed 0, stub profile 6 drops
// both threshold and tuning. Speed 10 adds one sweep.
const rx_row kRxRows[] = {
    {ETP_ID_NIF, 9, 9, {kLotThreshold, kTuning, kLotDetect, kRxSetup}, 5, 64, 16, 3},
    {ETP_ID_NIF, 9, 6, {kLotThreshold, kTuning, kLotDetect, kRxSetup}, 3, 64, 16, 3},
    {ETP_ID_NIF, 8, 9, {kLotDetect, kTuning, kRxSetup}, 3, 96, 32, 3},
    {ETP_ID_NIF, 0, 9, {kLotThreshold, kTuning, kLotDetect, kRxSetup}, 5, 96, 32, 1},
    {ETP_ID_NIF, 0, 6, {kLotDetect, kRxSetup}, 3, 96, 32, 1},
    {ETP_ID_NIF, 10, 9, {kLotThreshold, kTuning, kLotDetect, kSweep, kRxSetup}, 5, 64, 16, 3},
    // Profile 10: its two sweep ranges at speed 9 and its configuration variables.
    {ETP_ID_NIF,
     9,
     10,
     {kLotThreshold, kTuning, kLotDetect, kSweep, kSweep, kCfgVar, kRxSetup},
     5,
     64,
     16,
     3},
    {ETP_ID_SIF, 0, 9, {kTuning, kLotDetect, kRxSetup}, 5, 96, 32, 1},
    {ETP_ID_SLI, 2, 12, {kLotThreshold, kSweep, kRxSetup}, 3, 105, 26, 1},
    {ETP_ID_OCI, 0, 12, {kLotDetect, kRxSetup}, 3, 96, 32, 1},
    {ETP_ID_SIF, 4, 9, {kRxSetup}, 0, 0, 0, 1},
};

TEST_F(Lanes, ReceiveSetUpByKindSpeedAndProfile) {
  for (const rx_row& r : kRxRows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " speed " << r.speed << " profile " << r.profile);
    // Each row starts from a cleared dp state and empty quad windows, so no profile, table or quad
    // model carries over between rows.
    dp::reset_for_tests();
    quadwin::clear();
    // NIF and OCI kinds have their own windows; SIF and SLI share the sif window.
    const window w = r.kind == ETP_ID_NIF ? nif : r.kind == ETP_ID_OCI ? oci : sif;
    etpsim::QuadSim& q = quad(0, w, 0, r.kind);
    ASSERT_EQ(rudiru_serdes_profile_init(r.profile), 0u);
    EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, r.speed, r.kind, nullptr), 0u);
    std::vector<cmd> expected{kRxReset};
    expected.insert(expected.end(), r.requests.begin(), r.requests.end());
    EXPECT_EQ(commands(q), expected);
    EXPECT_EQ(rx_byte(q, 19), r.term);
    EXPECT_EQ(rx_byte(q, 14), r.targ0);
    EXPECT_EQ(rx_byte(q, 15), r.targ1);
    EXPECT_EQ(rx_byte(q, 16), r.parallel_if);
  }
}

// ---------------------------------------------------------------------------
// The lane fix at bring-up and the rcode repair

const cmd kRxStatus{3, 10};
// The lane workaround sends transmit reset, set-up and PRBS with no enable, then a receive reset.
// It then repeats tuning, receive set-up and a status read twice.
const std::vector<cmd> kLaneFix{kTxReset, kTxSetup,  kTxPrbs, kRxReset, kTuning,
                                kRxSetup, kRxStatus, kTuning, kRxSetup, kRxStatus};

// Profile 6 touches only NIF lane 5 (quad 1, lane 2). Profile 12 also covers lane 2 on quad 0.
// Profile 1 has no NIF quads and answers 0 with no request.
TEST_F(Lanes, LaneFixTouchesNifLane5AndOnProfiles9And12Lane2) {
  etpsim::QuadSim& q0 = quad(0, nif, 0, ETP_ID_NIF);
  etpsim::QuadSim& q1 = quad(0, nif, 1, ETP_ID_NIF);
  rudiru_serdes_profile_init(6);
  EXPECT_EQ(norvane_rudiru_serdes_lane_workaround(6, 0, 0), 0u);
  EXPECT_EQ(commands(q1), kLaneFix);
  EXPECT_TRUE(q0.requests.empty());
  for (const std::vector<u8>& r : q1.requests) EXPECT_EQ(r[2], 2u) << "lane 5 is quad 1 lane 2";
  // force_pif_en 1, then 0.
  const std::vector<std::vector<u8>> tunings = q1.requests_for(3, 17);
  // Byte 36 of the tuning requests is 1 in the first round and 0 in the second.
  EXPECT_EQ(tunings.at(0).at(36), 1u);
  EXPECT_EQ(tunings.at(1).at(36), 0u);
  q1.requests.clear();
  EXPECT_EQ(norvane_rudiru_serdes_lane_workaround(12, 0, 0), 0u);
  EXPECT_EQ(commands(q1), kLaneFix);
  EXPECT_EQ(commands(q0), kLaneFix) << "lane 2: quad 0";
  // Without NIF quads the fix has no lane to address.
  q0.requests.clear();
  EXPECT_EQ(norvane_rudiru_serdes_lane_workaround(1, 0, 0), 0u);
  EXPECT_TRUE(q0.requests.empty());
}

// With status 8 on every read, the two rounds make 2000 status reads and wait 2 x 1010000 us in
// all, yet the call still answers 0.
TEST_F(Lanes, LaneFixAnswersZeroWhenTheLaneNeverTunes) {
  etpsim::QuadSim& q = quad(0, nif, 1, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  for (int i = 0; i < 2000; ++i) q.script(3, 10, etpsim::Answer::with_status(8));
  EXPECT_EQ(norvane_rudiru_serdes_lane_wa_apply(9, 0, 0, 5), 0u);
  EXPECT_EQ(q.requests_for(3, 10).size(), 2000u);
  EXPECT_EQ(ztime_test_slept_us(), 2u * (1000u * 1000u + 10000u));
}

TEST_F(Lanes, LaneFixAnswersTheFirstFailure) {
  etpsim::QuadSim& q = quad(0, nif, 1, ETP_ID_NIF);
  rudiru_serdes_profile_init(9);
  // A receive set-up status of 3 is returned unchanged and traced.
  q.script(5, 2, etpsim::Answer::with_status(3));
  EXPECT_EQ(norvane_rudiru_serdes_lane_wa_apply(9, 0, 0, 5), 3u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to set rx setup"));
  // Profile 9 answers lane 2's status: its quad (0) is not there.
  EXPECT_NE(norvane_rudiru_serdes_lane_workaround(9, 0, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to apply serdes lane WA for lane 2"));
}

// Status 8 (tuning in progress) leaves lane register 0 alone; status 5 (loss of signal) writes
// 0xF0 to it. Both the norvane_ and the dev_ entry point are exercised.
TEST_F(Lanes, RcodeRepairOnlyForLanesWithoutSignal) {
  etpsim::QuadSim& q = quad(0, nif, 1, ETP_ID_NIF);
  const u32 reg = sd::lane_reg(2, 0);
  q.script(3, 10, etpsim::Answer::with_status(8));  // tuning in progress
  EXPECT_EQ(norvane_rudiru_serdes_rcode_workaround(9, 0, 0, 5, DEV_SERDES_NIF), 0u);
  EXPECT_TRUE(q.mcu_writes_to(reg).empty());
  q.script(3, 10, etpsim::Answer::with_status(5));  // loss of signal
  EXPECT_EQ(dev_rudiru_serdes_rcode_workaround(9, 0, 0, 5, DEV_SERDES_NIF), 0u);
  EXPECT_EQ(q.mcu_writes_to(reg), (std::vector<u32>{0xF0}));
}

// ---------------------------------------------------------------------------
// DPP and RMT lanes: PLL channels from the topology descriptor

class DescriptorLanes : public Lanes {
 protected:
  // Builds a descriptor with one ASIC and one core. Classes 0 and 1 each have one quad and one
  // PLL, and both point at the same two-channel PLL table.
  rudiru_asic_hw hw{};
  rudiru_pll_cfg_table plls{};
  rudiru_asic_desc_t desc{};
  void SetUp() override {
    Lanes::SetUp();
    hw.num_core = 1;
    plls.count = 1;
    plls.plls[0].channels = 2;
    // Selections pair a kit speed with a PLL channel. Speed 2 takes channel 1, as the DPP test
    // checks in byte 8 of the transmit set-up, and speed 10 takes channel 0. Speed 14 has no entry
    // and is refused.
    plls.plls[0].selections[0] = {2, 1};
    plls.plls[0].selections[1] = {10, 0};
    plls.plls[0].selections[2] = {0xFFFFFFFF, 0};
    for (u32 cls : {0u, 1u}) {  // RMT: network class; DPP: stack class
      rudiru_core_class_hw& c = hw.cores[0].cls[cls];
      c.num_quad = 1;
      c.quads[0] = {4, 0, 0, 0};
      c.num_pll = 1;
      c.plls[0] = {2, 0, 0, 0, 1, 1};
      desc.files[0].pll_cfg[0][cls] = &plls;
    }
    desc.num_asic = 1;
    desc.hw[0] = &hw;
    // asic_desc points into this fixture, so TearDown clears it before the members go away.
    asic_desc = &desc;
  }
  void TearDown() override {
    asic_desc = nullptr;
    Lanes::TearDown();
  }
};

// The only write to the drive register is exactly 1 << 21, which replaces the preset bit 22.
// Profile 4 writes nothing.
TEST_F(DescriptorLanes, DppTransmitSetsTheLaneDriveBitsButOnProfile4) {
  etpsim::QuadSim& q = quad(0, dpp, 0, ETP_ID_DPP);
  const u32 reg = sd::lane_reg(1, 0x310);
  q.poke(reg, 1u << 22);
  // With a descriptor the profile initialisation does not record the profile.
  norvane_rudiru_serdes_set_profile(3);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 0, 1, 2, ETP_ID_DPP, nullptr), 0);
  EXPECT_EQ(q.mcu_writes_to(reg), (std::vector<u32>{1u << 21}));
  EXPECT_EQ(q.requests_for(5, 1).at(0).at(8), 1u) << "PLL channel of speed 2";
  q.mcu_log.clear();
  norvane_rudiru_serdes_set_profile(4);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 0, 1, 2, ETP_ID_DPP, nullptr), 0);
  EXPECT_TRUE(q.mcu_writes_to(reg).empty());
}

// Speed 14 matches no selection, so each side answers 1 right after its reset.
TEST_F(DescriptorLanes, SpeedsWithoutAPllChannelAreRefused) {
  etpsim::QuadSim& q = quad(0, dpp, 0, ETP_ID_DPP);
  rudiru_serdes_profile_init(3);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_init(0, 0, 0, 1, 14, ETP_ID_DPP, nullptr), 1);
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 14, ETP_ID_DPP, nullptr), 1u);
  EXPECT_EQ(commands(q), (std::vector<cmd>{kTxReset, kRxReset}));
}

// With no record, ODT range 14 is written at bit 1 and attenuation 0, which clears the preset bit
// 9. A record's range 5 and attenuation 1 replace both.
TEST_F(DescriptorLanes, RmtTenGigOnTheMirethFamilyWritesOdtFromRecordOrDefault) {
  etpsim::QuadSim& q = quad(0, rmt, 0, ETP_ID_RMT);
  norvane_rudiru_serdes_set_profile(1);
  const u32 range = sd::lane_reg(1, 0x18), atten = sd::lane_reg(1, 0x1C);
  q.poke(atten, 1u << 9);
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 10, ETP_ID_RMT, nullptr), 0u);
  EXPECT_EQ(q.mcu_writes_to(range), (std::vector<u32>{14u << 1}));
  EXPECT_EQ(q.mcu_writes_to(atten), (std::vector<u32>{0}));
  q.mcu_log.clear();
  dev_port_si_params si = record();
  si.rx_odt_range = 5;
  si.rx_odt_atten = 1;
  EXPECT_EQ(norvane_rudiru_serdes_lane_rx_init(0, 0, 0, 1, 10, ETP_ID_RMT, &si), 0u);
  EXPECT_EQ(q.mcu_writes_to(range).at(0), 5u << 1);
  EXPECT_EQ(q.mcu_writes_to(atten).at(0), 1u << 9);
}

// ---------------------------------------------------------------------------
// Lane diagnostics and maintenance after bring-up.

class Diagnostics : public Lanes {
 protected:
  // Points at the quad 1 NIF model created in SetUp; every diagnostics test addresses quad 1.
  etpsim::QuadSim* q = nullptr;
  void SetUp() override {
    Lanes::SetUp();
    q = &quad(0, nif, 1, ETP_ID_NIF);
  }
  // The firmware receive-status word 4 of a lane.
  static u32 fw_status_word(u32 lane) { return etp_reg_group[7].base + etp_reg_group[7].stride * lane + 16; }
};

TEST_F(Diagnostics, TuneStatesFromTheCoreAndFromTheFirmwareWord) {
  // (code, tune state): the core's receive status and the firmware word share the table.
  const std::pair<u32, u32> rows[] = {{0, 0}, {1, 5}, {2, 5}, {3, 1}, {4, 3}, {5, 3},
                                      {6, 3}, {7, 5}, {8, 2}, {9, 5}, {18, 5}};
  // Each code is scripted as the core's status answer and also poked into the firmware word.
  // Examples: code 8 gives tune state 2, code 3 gives 1, codes 4 to 6 give 3, and codes 1, 2, 7, 9
  // and 18 give 5.
  for (const auto& [code, state] : rows) {
    q->script(3, 10, etpsim::Answer::with_status(static_cast<u8>(code)));
    EXPECT_EQ(norvane_rudiru_serdes_lane_tune_status(0, 0, 1, 2, 0, ETP_ID_NIF), state)
        << "core code " << code;
    q->poke(fw_status_word(2), code);
    EXPECT_EQ(norvane_rudiru_serdes_get_rx_sts_tune_status(0, 0, 1, 2, 0, ETP_ID_NIF), state)
        << "word " << code;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "ETP NIF etp_rx_get_status Success for  quad 1 lane 2"));
}

// Byte 4 of each enable request repeats the enable argument. Retune answers the status of its (3,
// 7) request, here 3.
TEST_F(Diagnostics, SquelchPassesTheEnableStateAndRetuneItsStatus) {
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_squelch(0, 0, 1, 3, ETP_ID_NIF, 0), 0u);
  EXPECT_EQ(norvane_rudiru_serdes_lane_tx_squelch(0, 0, 1, 3, ETP_ID_NIF, 1), 0u);
  const std::vector<std::vector<u8>> enables = q->requests_for(4, 9);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0][4], 0u);
  EXPECT_EQ(enables[1][4], 1u);
  q->script(3, 7, etpsim::Answer::with_status(3));
  EXPECT_EQ(norvane_rudiru_serdes_lane_retune(0, 0, 1, 3, ETP_ID_NIF), 3u);
}

// A start sends a status read, the checker request (3, 4), the counter reset (3, 5) and the
// transmit PRBS with seed 2645 in bytes 8 to 11. A stop sends the transmit PRBS before (3, 5). A
// failed checker is traced once and the stop goes on, but a start answers 1. Kind 6 has no module
// handle and answers 0.
TEST_F(Diagnostics, PrbsStartSendsTheSeedAndStopGoesOnPastAFailedChecker) {
  EXPECT_EQ(norvane_rudiru_serdes_lane_start_prbs(0, 1, 2, ETP_ID_NIF, 5, 1), 0u);
  EXPECT_EQ(commands(*q), (std::vector<cmd>{{3, 10}, {3, 4}, {3, 5}, kTxPrbs}));
  EXPECT_EQ(etpsim::le32(q->requests_for(4, 4).at(0), 8), 2645u) << "seed";
  q->requests.clear();
  q->script(3, 4, etpsim::Answer::with_status(1));
  EXPECT_EQ(norvane_rudiru_serdes_lane_start_prbs(0, 1, 2, ETP_ID_NIF, 5, 0), 0u);
  EXPECT_EQ(commands(*q), (std::vector<cmd>{{3, 10}, {3, 4}, kTxPrbs, {3, 5}}));
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "ETP PRBS"), 1u) << vtlog_dump();
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP PRBS: Failed to disable prbs checker: quad_lane 2"));
  q->script(3, 4, etpsim::Answer::with_status(1));
  EXPECT_EQ(norvane_rudiru_serdes_lane_start_prbs(0, 1, 2, ETP_ID_NIF, 5, 1), 1u)
      << "a refused checker stops a start";
  EXPECT_EQ(norvane_rudiru_serdes_lane_start_prbs(0, 1, 2, 6, 5, 1), 0u) << "no handle";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP PRBS: reg dump etp_mod null"));
}

TEST_F(Diagnostics, BerCountersTraceSixtyFourBitsAndStoreTheLowWord) {
  // The words are error count low and high, then bit count low and high. That gives 0x100000005
  // errors over 0x200000010 bits, and errors keeps only the low word, 5. Clearing answers the (3,
  // 5) status, 4.
  q->script(3, 6, etpsim::Answer::with_words({0x5, 0x1, 0x10, 0x2}));
  u32 errors = 0;
  EXPECT_EQ(norvane_rudiru_serdes_lane_show_counters_prbs(0, 1, 2, ETP_ID_NIF, &errors), 0u);
  EXPECT_EQ(errors, 5u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "quad_id-1 quad_lane-2  Err_cnt=0x100000005 bit_cnt=0x200000010 SUCCESS 0"));
  q->script(3, 5, etpsim::Answer::with_status(4));
  EXPECT_EQ(norvane_rudiru_serdes_lane_clear_counters_prbs(0, 1, 2, ETP_ID_NIF), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to reset BER counter, lane 2 status 4"));
}

TEST_F(Diagnostics, SnapshotTakesTapsRegisterFieldsAndTheLosWord) {
  const u32 lane = 2;
  q->script(4, 10, etpsim::Answer::with_words({0x0405FEFDu, 0x00000006u}));  // taps -3, -2, 5, 4, 6
  // Register 0x000 holds outcom at bit 0, rcode at 4, bcode at 9 and pcode at 13, CTLE gm and TIA
  // at 16 and 18, and PGA gm and TIA at 20 and 22.
  q->poke(sd::lane_reg(lane, 0x000),
          (0xBu << 4) | (0xDu << 9) | (5u << 13) | 6u | (1u << 16) | (2u << 18) | (3u << 20) | (1u << 22));
  // The gain DAC is at 0x0A4 bit 8. Register 0x01C holds attenuation at bit 9 and input VCM at bit
  // 2. The master current select is at 0x00C bit 27, shsep at 0x070 bit 2 and freq_acc at 0x08C
  // bit 8.
  q->poke(sd::lane_reg(lane, 0x0A4), 0x2Au << 8);
  q->poke(sd::lane_reg(lane, 0x01C), (1u << 9) | (2u << 2));
  q->poke(sd::lane_reg(lane, 0x00C), 1u << 27);
  q->poke(sd::lane_reg(lane, 0x070), 0x3Fu << 2);
  q->poke(sd::lane_reg(lane, 0x08C), 0x99u << 8);
  // Shadow taps: bits 0, 9, 18 and 25 of 0x044 give h[0], h[4], h[8] and h[12].
  q->poke(sd::lane_reg(lane, 0x044), 0x21u | (0x1FFu << 9) | (7u << 18) | (9u << 25));
  q->poke(sd::lane_reg(lane, 0x050), 0x1FFu | (0x3Fu << 9));
  // The LOS word is at 0xA018 plus 76 bytes per lane; mseavg comes from the (3, 8) answer, 321.
  q->poke(0xA018 + lane * 76, 0x77);
  q->script(3, 8, etpsim::Answer::with_words({321}));
  rudiru_si_param_rec r{};
  EXPECT_EQ(norvane_rudiru_serdes_lane_display(0, 0, 1, lane, ETP_ID_NIF, &r), 0u);
  EXPECT_EQ((std::vector<int>{r.tx_pre2, r.tx_pre1, r.tx_main, r.tx_post1, r.tx_post2}),
            (std::vector<int>{-3, -2, 5, 4, 6}));
  EXPECT_EQ((std::vector<int>{r.rx_afe_rcode, r.rx_afe_bcode, r.rx_afe_pcode, r.rx_gain_dac, r.rx_odt_atten,
                              r.rx_afe_input_vcm, r.rx_afe_outcom, r.rx_ctle_gm_curr, r.rx_ctle_tia_curr,
                              r.rx_pga_gm_curr, r.rx_pga_tia_curr, r.rx_master_curr_sel, r.rx_fir_shsep,
                              r.rx_mseavg, r.rx_freq_acc, r.los_record}),
            (std::vector<int>{0xB, 0xD, 5, 0x2A, 1, 2, 6, 1, 2, 3, 1, 1, 0x3F, 321, 0x99, 0x77}));
  EXPECT_EQ(r.rx_fir_shadow_h[0], 0x21);
  EXPECT_EQ(r.rx_fir_shadow_h[4], 0x1FF);
  EXPECT_EQ(r.rx_fir_shadow_h[8], 7);
  EXPECT_EQ(r.rx_fir_shadow_h[12], 9);
  EXPECT_EQ(r.rx_fir_shadow_h[3], 0x1FF) << "+0x050 bits 0-8";
  EXPECT_EQ(r.rx_fir_shadow_h[7], 0x3F) << "+0x050 bits 9-14";
}

TEST_F(Diagnostics, QuadDumpWritesEverySectionWithOffsetsAndValues) {
  // The TX group is at 0x15300 plus 0x400 per channel, so this value shows in CH 1 at offset 8.
  // Sections come in a fixed order and end with RX status.
  q->poke(0x15300 + 0x400 * 1 + 8, 0xCAFEF00D);  // TX group, channel 1, third word
  EXPECT_EQ(norvane_rudiru_serdes_lane_show(0, 0, 1, ETP_ID_NIF, "/tmp/dump.txt"), 0u) << vtlog_dump();
  const std::string text = root.read_file("/tmp/dump.txt");
  EXPECT_EQ(
      text.rfind("\n=========================================================\n"
                 "ETP NIF Serdes reg dump for asic 0 core 0 quad 1 :\n\nTXDTOP\nCH 0\n00000000 = 00000000\n",
                 0),
      0u);
  EXPECT_NE(text.find("CH 1\n00000000 = 00000000\n00000004 = 00000000\n00000008 = cafef00d\n"),
            std::string::npos);
  size_t at = 0;
  for (const char* title : {"\nTXDTOP\n", "\nRXDTOP\n", "\nLinkTraining\n", "\nAutoNeg\n", "\nQuad Regs\n",
                            "\nS_reg\n", "\nP_Reg\n", "\nRX_STS\n"}) {
    at = text.find(title, at);
    ASSERT_NE(at, std::string::npos) << title;
  }
  EXPECT_NE(text.find("\nRX_STS\nCH 0\n"), std::string::npos);
  // The last section: RX status, 20 words a channel.
  const std::string last = text.substr(text.rfind("CH "));
  EXPECT_EQ(last.rfind("CH 3\n00000000 = 00000000\n", 0), 0u);
  // 0x4c is word 19, the twentieth. Its line is 20 characters, so it ends the file.
  EXPECT_EQ(last.size() - last.rfind("0000004c = 00000000\n"), 20u);
  // A null or unwritable path answers 1; kind 6 answers 0 and leaves an empty file behind.
  EXPECT_EQ(norvane_rudiru_serdes_lane_show(0, 0, 1, ETP_ID_NIF, nullptr), 1u);
  EXPECT_EQ(norvane_rudiru_serdes_lane_show(0, 0, 1, ETP_ID_NIF, "/nowhere/dump.txt"), 1u);
  EXPECT_EQ(norvane_rudiru_serdes_lane_show(0, 0, 1, 6, "/tmp/empty.txt"), 0u);
  EXPECT_TRUE(root.exists("/tmp/empty.txt"));
  EXPECT_EQ(root.read_file("/tmp/empty.txt"), "");
}

TEST_F(Diagnostics, LaneUpdateIsTheTransmitSetUpTracedTwice) {
  rudiru_serdes_profile_init(9);
  dev_port_si_params si = record();
  si.main = 66;
  q->script(4, 1, etpsim::Answer::with_status(7));  // the TX reset
  // A TX reset status of 7 is traced but does not stop the update. The update answers 0 and sends
  // the full transmit set-up with the record's main tap of 66.
  EXPECT_EQ(norvane_rudiru_serdes_lane_update(0, 0, 1, 2, ETP_ID_NIF, 9, &si), 0u);
  EXPECT_EQ(commands(*q), (std::vector<cmd>{kTxReset, kTxSetup, kTxPrbs, kTxEnable}));
  EXPECT_EQ(tx_taps(*q).at(2), 66);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "ETP NIF Tx setup core_num=0 quad_id=1 quad_lane=2 rc=7"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "ETP NIF Tx setup core_num=0 quad_id=1 quad_lane=2 rc=0"));
}

}  // namespace
