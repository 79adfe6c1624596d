// The set-up hooks and corrections that need no quad: LOT thresholds, the
// PAM4 sweep list, the transmit override, the coupling fix and the NIF
// channel reset.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "etp.h"
#include "pardo_test.h"
#include "port_fixture.h"
#include "rudiru_serdes.h"
#include "ztime_test.h"

namespace {

// Pardo test state is reset on both sides of each test, so monitor variables and their call counts
// never reach the next test; the ztime test clock is installed with 0 for each test and removed
// after it.
class Hooks : public PortObjects {
 protected:
  void SetUp() override {
    PortObjects::SetUp();
    pardo_test_reset();
    ztime_test_install(0);
  }
  // Teardown undoes SetUp in reverse order, with the base fixture last.
  void TearDown() override {
    ztime_test_uninstall();
    pardo_test_reset();
    PortObjects::TearDown();
  }
};

TEST_F(Hooks, LotThresholdsByKindAndSpeed) {
  struct row {
    u32 kind, speed, answered, upper, lower;
  };
  // Rows that answer 0 expect upper and lower still at the preset 7, so the getter writes nothing
  // when it has no thresholds. NIF at speed 9 gives 256 for both, while OCI at 14 and SLI at 2
  // give 1024 upper and 140 lower.
  const row rows[] = {{ETP_ID_NIF, 9, 1, 256, 256},  {ETP_ID_NIF, 2, 0, 7, 7}, {ETP_ID_OCI, 14, 1, 1024, 140},
                      {ETP_ID_SLI, 2, 1, 1024, 140}, {ETP_ID_SIF, 2, 0, 7, 7}, {ETP_ID_DPP, 2, 0, 7, 7}};
  for (const row& r : rows) {
    u32 upper = 7, lower = 7;
    EXPECT_EQ(norvane_rudiru_rx_lot_threshold_get(r.kind, r.speed, &upper, &lower), r.answered);
    EXPECT_EQ(upper, r.upper);
    EXPECT_EQ(lower, r.lower);
  }
}

// SLI at speed 12 fills all six ranges. NIF answers 0. OCI with a null output array answers 0 and
// traces its kind and speed in the error.
TEST_F(Hooks, Pam4SweepListForOciAndSli) {
  etp_sweep_range out[6]{};
  u32 count = 0;
  EXPECT_EQ(norvane_rudiru_get_rx_sweep_params(ETP_ID_SLI, 12, out, &count), 1u);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(out[1].max, 7u);
  EXPECT_EQ(out[5].param, 9u);
  EXPECT_EQ(norvane_rudiru_get_rx_sweep_params(ETP_ID_NIF, 12, out, &count), 0u);
  EXPECT_EQ(norvane_rudiru_get_rx_sweep_params(ETP_ID_OCI, 12, nullptr, &count), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid params while fetching TQ sweep params type:1 speed:12"));
}

TEST_F(Hooks, TxOverrideOnProfile14ForTheInternalSifQuads) {
  struct row {
    u32 profile, asic, kind, quad;
    bool applies;
  };
  // The taps become 0, 0, 45, 0, 0 only on profile 14, for SIF quad 1 of ASIC 0 or SIF quad 2 of
  // ASIC 1. Another quad, the NIF kind or profile 9 each leave the preset taps 1 to 5 untouched.
  const row rows[] = {{14, 0, ETP_ID_SIF, 1, true},
                      {14, 1, ETP_ID_SIF, 2, true},
                      {14, 0, ETP_ID_SIF, 2, false},
                      {14, 0, ETP_ID_NIF, 1, false},
                      {9, 0, ETP_ID_SIF, 1, false}};
  for (const row& r : rows) {
    norvane_rudiru_serdes_set_profile(r.profile);
    etp_tx_setup_params tx{};
    const s8 taps[5] = {1, 2, 3, 4, 5};
    std::memcpy(tx.fir, taps, 5);
    norvane_rudiru_tx_si_param_override(r.asic, r.kind, r.quad, 3, &tx);
    const std::vector<s8> expected =
        r.applies ? std::vector<s8>{0, 0, 45, 0, 0} : std::vector<s8>{1, 2, 3, 4, 5};
    EXPECT_EQ(std::vector<s8>(tx.fir, tx.fir + 5), expected);
  }
}

// On profile 14 revision P2-A takes term_op from 5 to 3. VERSION_ID is read once, so a later
// change to P3 goes unseen, the correction still applies, and only one read is counted.
TEST_F(Hooks, CouplingFixOnProfile14BoardsP1AndP2) {
  norvane_rudiru_serdes_set_profile(14);
  pardo_test_set_monvar("VERSION_ID", "P2-A");
  etp_rx_setup_params rx{};
  rx.term_op = 5;
  norvane_rudiru_serdes_coupling_workaround(&rx);
  EXPECT_EQ(rx.term_op, 3u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "board revision: P2-A"));
  pardo_test_set_monvar("VERSION_ID", "P3");  // the revision is kept from the first read
  rx.term_op = 5;
  norvane_rudiru_serdes_coupling_workaround(&rx);
  EXPECT_EQ(rx.term_op, 3u);
  EXPECT_EQ(pardo_test_getmonvar_calls("VERSION_ID"), 1u);
}

// Revision P3 leaves term_op at 5. A null set-up is traced and left alone. No revision is traced
// as an error. Profile 10 skips the correction even on a P1 board.
TEST_F(Hooks, CouplingFixLeavesOtherBoardsAndProfiles) {
  norvane_rudiru_serdes_set_profile(14);
  pardo_test_set_monvar("VERSION_ID", "P3");
  etp_rx_setup_params rx{};
  rx.term_op = 5;
  norvane_rudiru_serdes_coupling_workaround(&rx);
  EXPECT_EQ(rx.term_op, 5u);
  norvane_rudiru_serdes_coupling_workaround(nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed with Rx CFG being Null"));
  // After both resets no VERSION_ID is set, so the next call on profile 14 has no board revision
  // to read.
  dp::reset_for_tests();
  pardo_test_reset();
  norvane_rudiru_serdes_set_profile(14);
  norvane_rudiru_serdes_coupling_workaround(&rx);  // no revision
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed while fetching the Board revision"));
  norvane_rudiru_serdes_set_profile(10);
  pardo_test_set_monvar("VERSION_ID", "P1");
  norvane_rudiru_serdes_coupling_workaround(&rx);
  EXPECT_EQ(rx.term_op, 5u);
}

// One reset makes two driver calls, the first with last argument 1 and the second with 0, and
// waits 101000 us in all. When the second call is scripted to fail with 4, the function answers 1
// rather than 4 and names the quad and lane.
TEST_F(Hooks, ChannelResetPulsesTheResetAndWaits) {
  EXPECT_EQ(norvane_rudiru_serdes_channel_reset(1, 0, 2, 3), 0u);
  const auto resets = fake_tev::calls("tev_nif_serdes_channel_reset");
  ASSERT_EQ(resets.size(), 2u);
  EXPECT_EQ(resets[0].args, (std::vector<u64>{1, 0, 0, 2, 3, 1}));
  EXPECT_EQ(resets[1].args[5], 0u);
  EXPECT_EQ(ztime_test_slept_us(), 101000u);
  answer("tev_nif_serdes_channel_reset", 0);
  answer("tev_nif_serdes_channel_reset", 4);
  EXPECT_EQ(norvane_rudiru_serdes_channel_reset(1, 0, 2, 3), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP Channel Reset failed for quad_id=2 quad_lane=3"));
}

}  // namespace
