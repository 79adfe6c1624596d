// Supervision of the stack links over fake SIF objects and the host's FEC
// objects: the periodic check-and-tune with its kept state, and the repair
// of the internal links.
#include <array>
#include <string>
#include <vector>

#include "sif_fixture.h"

namespace {

using codes_t = std::vector<u32>;
using fec_host::command_call;

class SifSupervision : public SifTest {
 protected:
  u8 syncok[6] = {1, 1, 1, 1, 1, 1};
  void SetUp() override {
    SifTest::SetUp();
    stack_board::board().racs = 6;  // n 24, r 6: a side is twelve lanes
    s_callbacks = 0;
    s_refresh = {1, 1, 1, 1, 1, 1};
  }
  static void high_speed() {
    stack_board::board().ostrel = 1;
    pardo_test_set_monvar("STACK_HIGH_SPEED", "1");
  }
  // Every SIF lane reports its link up (the measure that is not high speed).
  static void lanes_up() { word_of(~0u, DEV_PORT_CMD_SIF_LINK, 1); }
  // The host's callback: counts its calls and refreshes the flags.
  static inline unsigned s_callbacks = 0;
  static inline std::array<u8, 6> s_refresh{};
  static void refresh(u8*, u8*, u32 one, u8* flags) {
    ++s_callbacks;
    EXPECT_EQ(one, 1u);
    for (int i = 0; i < 6; ++i) flags[i] = s_refresh[i];
  }
  static std::vector<command_call> fec_resets() {
    std::vector<command_call> out;
    for (const command_call& c : fec_host::commands())
      if (c.code != DEV_PORT_CMD_FEC_LINK && c.code != DEV_PORT_CMD_FEC_READY) out.push_back(c);
    return out;
  }
  static std::vector<fec_host::call> host_calls(fec_host::op what) {
    std::vector<fec_host::call> out;
    for (const fec_host::call& c : fec_host::calls())
      if (c.what == what) out.push_back(c);
    return out;
  }
};

TEST_F(SifSupervision, HealthyPortsAreNotTuned) {
  place(2, 24, 3);
  lanes_up();
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 0), 0u);
  EXPECT_TRUE(sent(DEV_PORT_CMD_SIF_TUNE).empty());
  EXPECT_TRUE(host_calls(fec_host::op::link_status_set).empty());
  EXPECT_EQ(s_callbacks, 1u);
  EXPECT_EQ(clock.now(), 300000u) << "one wait-release-check stage and the wait before the callback";
}

TEST_F(SifSupervision, SkipFlagTunesTheOutOfSyncFecSideOfPort1) {
  high_speed();
  place(2, 24, 3);
  syncok[0] = 0;  // east FEC 0
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 1), 1u);
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE), (codes_t{12, 13, 14, 15})) << "its lanes are not skipped";
  EXPECT_EQ(indexes(DEV_PORT_CMD_CHK_SERDES_TXRXRDY), (codes_t{12, 13, 14, 15}))
      << "and their DFE waited for";
  EXPECT_EQ(fec_resets(), (std::vector<command_call>{{0, 11, 1}, {0, 11, 0}}));
  EXPECT_EQ(host_calls(fec_host::op::link_status_set),
            (std::vector<fec_host::call>{{fec_host::op::link_status_set, 0, 0, 0},
                                         {fec_host::op::link_status_set, 0, 0, 1}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:skip fec linkalign check is set for port1"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "port_mask skip east f00port_mask skip west 0"));
}

TEST_F(SifSupervision, AFailedTuneIsWorkedOnAgainAtTheNextCall) {
  place(2, 24, 3);
  lanes_up();
  for (u32 i = 12; i < 24; ++i) word_of(i, DEV_PORT_CMD_SIF_LINK, 0);  // port 1's lanes down
  for (u8& flag : syncok) flag = 0;                                    // no FEC side in sync
  answer_sif(DEV_PORT_CMD_SIF_TUNE, 2);  // as the SIF object answers on this variant
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 0), 1u);
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE).size(), 12u);
  forget();
  lanes_up();
  vtlog_clear();
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 0), 1u)
      << "port 1 takes part for its kept status";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:In check and tune status_p1 2 status_p2 0"));
  EXPECT_TRUE(sent(DEV_PORT_CMD_SIF_TUNE).empty()) << "with mask 0 nothing is tuned";
  vtlog_clear();
  zmra_serdes_sif_check_and_tune(refresh, syncok, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "status_p1 2")) << "and the status is kept";
}

TEST_F(SifSupervision, RecheckTunesWhatTheHostStillReportsOutOfSync) {
  high_speed();
  place(2, 24, 3);
  s_refresh = {1, 1, 1, 1, 1, 0};  // west FEC 2 out of sync after the first stage
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 0), 1u) << "a recheck tune of port 2";
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE), (codes_t{32, 33, 34, 35}))
      << "port 2 (ASIC 1, lower half), FEC 2";
  EXPECT_EQ(fec_resets(), (std::vector<command_call>{{5, 12, 1}, {5, 12, 0}}));
  EXPECT_EQ(clock.now(), 500000u) << "the second wait-release-check stage";
}

TEST_F(SifSupervision, WithoutFecObjectsOnlyTheLanesAreWorked) {
  high_speed();
  place(2, 24, 0);
  syncok[0] = 0;
  EXPECT_EQ(zmra_serdes_sif_check_and_tune(refresh, syncok, 1), 1u);
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE), (codes_t{12, 13, 14, 15}));
  EXPECT_TRUE(fec_host::commands().empty());
}

TEST_F(SifSupervision, RepairOfHealthyLinksMeasuresOnce) {
  place(2, 24, 3);
  lanes_up();
  EXPECT_EQ(check_rxreinit_internal(0, syncok), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "no tuning or rx-reinit needed"));
  EXPECT_EQ(host_calls(fec_host::op::get_uncorr_cnt).size(), 6u) << "three FECs, two directions";
  EXPECT_TRUE(sent(DEV_PORT_CMD_SIF_TUNE).empty());
  EXPECT_EQ(clock.now(), 600000u) << "a 100 ms window per FEC and direction";
  // Without a FEC core count nothing happens.
  fec_host::reset();
  stack_board::board().fec_cores = 255;
  EXPECT_EQ(check_rxreinit_internal(0, syncok), 2u);
  EXPECT_TRUE(fec_host::calls().empty());
}

TEST_F(SifSupervision, RepairReappliesTheReceiveInitOnTheFailingFecLanes) {
  place(2, 24, 3);
  lanes_up();
  // Every measure but the last: east fails on FEC 0, west on FEC 2 (uncorrectable errors).
  for (int measure = 0; measure < 4; ++measure)
    for (u32 count : {5, 0, 0, 0, 0, 5}) fec_host::script(fec_host::op::get_uncorr_cnt, {0, count});
  EXPECT_EQ(check_rxreinit_internal(0, syncok), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Sif Internal asic 0 rxreinit mask = 0xf0000f"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "mask 0x(f0000f); channel mask 0x(ff00)"));
  // East (ASIC 1, stack port 2) first with its FEC 0 lanes, then west (ASIC 0) with both.
  EXPECT_EQ(indexes(DEV_PORT_CMD_START_SERDES_RX_SYNC),
            (codes_t{36, 37, 38, 39, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(indexes(DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC), indexes(DEV_PORT_CMD_START_SERDES_RX_SYNC));
  // The FEC sides of the map held in receive soft reset and released, per re-apply.
  std::vector<command_call> holds;
  for (const command_call& c : fec_resets())
    if (c.code == DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST || c.code == DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST)
      holds.push_back(c);
  const std::vector<command_call> last_four(holds.end() - 4, holds.end());
  EXPECT_EQ(last_four, (std::vector<command_call>{{0, 11, 1}, {2, 12, 1}, {0, 11, 0}, {2, 12, 0}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "After rx-reinit fec status check PASSED!!"));
  EXPECT_EQ(indexes(DEV_PORT_CMD_SIF_TUNE).size(), 3u * 8) << "three passes, four lanes a direction";
}

}  // namespace
