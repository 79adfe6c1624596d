// The MAC port object's link commands: the link-state machine of XFI and
// XLAUI ports as scripted polls, the GE link state, link faults, path reset
// by mode group, auto-negotiation restart and the speed table.
#include "mac_cmd_fixture.h"

namespace {

// NUG calls carry this port as NUG 1, data lane 5, as in "nug_mac_ctrl_txen(1,5,1)".
constexpr u32 kPort = 37;  // NUG 1, data lane 5
constexpr u32 kLane = 11;  // NUG 1, lane 3

// SetUp installs the link and SerDes call tables, so tunes, retunes and lane set-ups are recorded
// in the fixture's members.
class MacLink : public MacCommand {
 protected:
  void SetUp() override {
    MacCommand::SetUp();
    use_link_calls();
  }
  // Scripts the lane's PCS link-up (for both reads of a poll), the tune
  // status and the link fault, then sends command 28; the reported state.
  u32 poll(dev_port_mac_rec& m, u8 up, u32 tune_status, u32 fault) {
    fake_tev::reset();
    retunes.clear();
    // The value the tune call returns during this poll.
    tune = tune_status;
    always("tev_nug_get_mac_lane_linkup", 2, [up](const fake_tev::call& c) { *c.out<u8>(4) = up; });
    always("tev_nif_mac_get_port_cpe_status", 1,
           [fault](const fake_tev::call& c) { *c.out<u32>(3) = fault; });
    // The in word starts at 0xFF, so the 0 or 1 the command writes back is distinguishable, and it
    // must equal the link_state stored in the record.
    send(m, 28, 0xFFu);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(word, m.link_state);
    return word;
  }
  // True when any receive lane reset was called since the reset at the start of the poll.
  static bool pulsed() { return !fake_tev::calls("tev_nug_mac_rx_lane_reset").empty(); }
};

// One poll of a scripted sequence and what it shows.
struct poll_step {
  // PCS link-up the lane reports for both reads of the poll.
  u8 up;
  u32 tune, fault;
  // The link state command 28 must write back for this poll.
  u32 reported;
  // `retuned` expects exactly one retune call, on kLane, and `pulsed` expects a receive lane
  // reset.
  bool retuned, pulsed;
};
struct sequence {
  const char* what;
  u32 speed;
  std::vector<poll_step> steps;
};

// n clean polls that still report down, the first three of them with a lane reset when the flag is
// set. At speed 128, nine of these follow a retune before the tenth reports up.
std::vector<poll_step> good_polls(unsigned n, bool pulsed_first_three) {
  std::vector<poll_step> out;
  for (unsigned i = 0; i < n; ++i) out.push_back({1, 0, 0, 0, false, pulsed_first_three && i < 3});
  return out;
}
std::vector<poll_step> operator+(std::vector<poll_step> a, const std::vector<poll_step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A clean poll that reports down while it retunes the lane.
const poll_step kRetune{1, 0, 0, 0, true, false};

TEST_F(MacLink, XfiOnAProfile14BoardRetunesThenJudgesThePoll) {
  // At speed 0 (and at 5), one clean poll after a retune reports up with a pulse. A tune status of
  // 4 reports down without a retune, and a fault of 2 reports down with a pulse. At speed 128 (and
  // 128 + 0x300), a fault inside the count gives a down poll and the next poll retunes again.
  const sequence sequences[] = {
      {"any speed: up once retuned and fault-free",
       0,
       {kRetune,
        {1, 0, 0, 1, false, true},
        {1, 0, 0, 1, false, false},
        {0, 0, 0, 0, false, false},
        {1, 4, 0, 0, false, false},
        kRetune,
        {1, 0, 2, 0, false, true},
        kRetune,
        {1, 0, 0, 1, false, true}}},
      {"any speed: a tune status leaves the retune pending",
       5,
       {kRetune, {1, 4, 0, 0, false, false}, {1, 0, 0, 1, false, true}}},
      {"speed 128: up on the tenth good poll", 128,
       std::vector<poll_step>{kRetune} + good_polls(9, true) +
           std::vector<poll_step>{{1, 0, 0, 1, false, false}, {1, 0, 0, 1, false, false}}},
      {"speed 128: a fault on the fifth good poll starts over", 128 + 0x300,
       std::vector<poll_step>{kRetune} + good_polls(4, true) +
           std::vector<poll_step>{{1, 0, 1, 0, false, false}, kRetune} + good_polls(9, true) +
           std::vector<poll_step>{{1, 0, 0, 1, false, false}}},
      {"speed 128: a tune status clears the retune",
       128,
       {kRetune, {1, 4, 0, 0, false, false}, kRetune, {0, 0, 0, 0, false, false}}},
  };
  for (const sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    fresh();
    use_link_calls();
    dev_port_mac_rec& m = linked(nif::kXfi11, kPort, kLane, 14);
    // The speed is set straight on the record; it is what picks between the one-poll and the
    // ten-poll sequences.
    m.speed = s.speed;
    for (size_t i = 0; i < s.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const poll_step& p = s.steps[i];
      EXPECT_EQ(poll(m, p.up, p.tune, p.fault), p.reported);
      // Either only kLane is retuned or nothing is, because an XFI port has one lane.
      EXPECT_EQ(retunes, p.retuned ? std::vector<u32>{kLane} : std::vector<u32>{});
      EXPECT_EQ(pulsed(), p.pulsed);
    }
  }
}

TEST_F(MacLink, TheTenthPollIsAnnounced) {
  dev_port_mac_rec& m = linked(nif::kXfi11, kPort, kLane, 8);
  m.speed = 128;
  // The first poll retunes, and the next ten are clean polls. The tenth of those reports up and is
  // traced with poll cntr:10.
  for (int i = 0; i < 11; ++i) poll(m, 1, 0, 0);
  EXPECT_EQ(m.link_state, 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE,
                        "Link status being reported UP eventually asic_num:0, serdes:11, serdes tune "
                        "status:0 poll cntr:10, autoneg link status: 1"));
  // A sum of 0 requires all three counters back at 0 once the link is reported up.
  EXPECT_EQ(m.retune_in_progress + m.linkup_pending + m.link_poll_count, 0u);
}

// Port 32 on lane 8: one poll retunes lanes 8 to 11, and the trace names only the first lane.
TEST_F(MacLink, XlauiRetunesItsFourLanes) {
  dev_port_mac_rec& m = linked(nif::kXlaui, 32, 8, 14);
  poll(m, 1, 0, 0);
  EXPECT_EQ(retunes, (std::vector<u32>{8, 9, 10, 11}));
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE,
                        "Retuning serdes for asic_num:0, serdes:8, serdes tune status:0, poll counter:0"));
}

TEST_F(MacLink, OtherBoardsReportThePcsLinkDirectly) {
  dev_port_mac_rec& m = linked(nif::kXfi11, kPort, kLane, 5);
  // On profile 5 the PCS link-up byte is the reported state, poll by poll, with no tune or retune.
  EXPECT_EQ(poll(m, 1, 0, 0), 1u);
  EXPECT_EQ(poll(m, 0, 0, 0), 0u);
  EXPECT_TRUE(tunes.empty());
  EXPECT_TRUE(retunes.empty());
}

TEST_F(MacLink, GeLinkStateAndTheSgmiiResync) {
  const struct {
    u32 mode, profile;
    u8 sync;
    names calls;
    unsigned restarts;
  } rows[] = {
      {nif::kSgmii,
       14,
       1,
       {"nif_mac_status_sync(0,37,*1,0,0)", "nif_autonegstatus_link_status(0,37,*0,0,0)"},
       1},
      {nif::kSgmii,
       14,
       0,
       {"nif_mac_status_sync(0,37,*1,0,0)", "nif_autonegstatus_link_status(0,37,*0,0,0)"},
       0},
      {nif::kSgmii, 8, 1, {"nif_autonegstatus_link_status(0,37,*0,0,0)"}, 0},
      {nif::kQsgmii, 14, 1, {"nif_autonegstatus_link_status(0,37,*0,0,0)"}, 0},
  };
  for (const auto& r : rows) {
    fresh();
    use_link_calls();
    lane_setups = 0;
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, r.profile);
    const u8 sync = r.sync;
    fake_tev::script("tev_nif_mac_status_sync",
                     {0, [sync](const fake_tev::call& c) { *c.out<u8>(4) = sync; }});
    fake_tev::script("tev_nif_autonegstatus_link_status",
                     {kFakeStatus, [](const fake_tev::call& c) { *c.out<u8>(4) = 1; }});
    send(m, 28, 0u);
    const names all = said();
    // Only the leading calls are compared, because a restart adds lane set-up calls after them.
    EXPECT_EQ(names(all.begin(), all.begin() + std::min(all.size(), r.calls.size())), r.calls);
    // The out word is the link-status read's raw 0x44, and the link byte of 1 becomes both the in
    // word and link_state.
    EXPECT_EQ(out, kFakeStatus);
    EXPECT_EQ(word, 1u);
    EXPECT_EQ(m.link_state, 1u);
    EXPECT_EQ(lane_setups > 0, r.restarts > 0);
  }
}

TEST_F(MacLink, LinkFaultStatusOfMultiGigPorts) {
  const struct {
    u32 mode;
    u32 link_after;
    u32 out, in;
  } rows[] = {
      {nif::kXlaui, 0, 0, 2}, {nif::kXfi11, 0, 0, 2},          {nif::kXfi, 1, 0, 2},
      {nif::kDxi4, 1, 0, 2},  {nif::kSgmii, 1, kUntouched, 9}, {nif::kXlaui2, 1, kUntouched, 9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    fresh();
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, 5);
    m.link_state = 1;
    always("tev_nif_mac_get_port_cpe_status", 1, [](const fake_tev::call& c) { *c.out<u32>(3) = 2; });
    send(m, 118, 9u);
    EXPECT_EQ(out, r.out);
    EXPECT_EQ(word, r.in);
    EXPECT_EQ(m.link_state, r.link_after);
  }
}

TEST_F(MacLink, LinkFaultRecordIsCopiedOnlyAfterAGoodRead) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  u32 record[4] = {9, 9, 9, 9};
  const auto fill = [](const fake_tev::call& c) {
    u32* r = c.out<u32>(4);
    for (u32 i = 0; i < 4; ++i) r[i] = i + 1;
  };
  // A good read copies the four words 1 to 4 into the caller's record.
  fake_tev::script("tev_nif_mac_get_cpe_status", {0, fill});
  send(m, 79, record);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(record[3], 4u);
  record[0] = record[3] = 9;
  // A failing read maps 0x44 to 7 and copies nothing, so record[0] and record[3] stay 9 each,
  // summing to 18.
  fake_tev::script("tev_nif_mac_get_cpe_status", {kFakeStatus, fill});
  send(m, 79, record);
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(record[0] + record[3], 18u);
  fake_tev::reset();
  send(m, 79, nullptr);
  EXPECT_EQ(out, 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
  // An OCI port asks its NUG lane.
  dev_port_mac_rec& oci = linked(nif::kXfi, 54, 13, 5, nif::kOciPortKind);
  fake_tev::script("tev_nug_get_oci_lane_linkup", {0, [](const fake_tev::call& c) { *c.out<u8>(5) = 1; }});
  send(oci, 79, record);
  EXPECT_EQ(said(), names{"nug_get_oci_lane_linkup(1,5,0,*0)"});
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(record[0], 1u);
}

TEST_F(MacLink, MacFaultIndicator) {
  const struct {
    u32 mode, profile;
    u8 up, sync;
    u32 tune;
    u32 in;
    names tunes;
  } rows[] = {
      {nif::kXfi, 14, 0, 0, 0, 1, {}},          {nif::kXfi, 14, 1, 0, 0, 0, {}},
      {nif::kSgmii, 14, 0, 0, 3, 1, {"14:11"}}, {nif::kSgmii, 14, 0, 0, 0, 0, {"14:11"}},
      {nif::kSgmii, 14, 0, 2, 0, 1, {"14:11"}}, {nif::kQsgmii, 14, 0, 2, 3, 2, {}},
  };
  for (const auto& r : rows) {
    fresh();
    use_link_calls();
    tunes.clear();
    tune = r.tune;
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, r.profile);
    const u8 up = r.up, sync = r.sync;
    fake_tev::script("tev_nug_get_mac_lane_linkup",
                     {kFakeStatus, [up](const fake_tev::call& c) { *c.out<u8>(4) = up; }});
    fake_tev::script("tev_nif_mac_status_sync",
                     {kFakeStatus, [sync](const fake_tev::call& c) { *c.out<u8>(4) = sync; }});
    send(m, 123, 7u);
    EXPECT_EQ(out, kFakeStatus);
    EXPECT_EQ(word, r.in);
    EXPECT_EQ(tunes, r.tunes);
  }
}

TEST_F(MacLink, PathResetByModeGroup) {
  const names nug_down = {"nug_lane_assert_reset(1,3,0)", "nug_mac_ctrl_txen(1,5,0)",
                          "nug_mac_ctrl_rxen(1,5,0)"};
  const names nug_up = {"nug_lane_deassert_reset(1,3,0)", "nug_mac_ctrl_txen(1,5,1)",
                        "nug_mac_ctrl_rxen(1,5,1)"};
  const names pma_hold = {"nif_pma_control_tx_reset(0,11,1)", "nif_pma_control_rx_reset(0,11,1)"};
  const names pma_free = {"nif_pma_control_tx_reset(0,11,0)", "nif_pma_control_rx_reset(0,11,0)"};
  const struct {
    u32 mode, profile, value;
    names first, last;
    bool restarted;
    u32 out;
  } rows[] = {
      {nif::kXfi, 5, 0, nug_down, {}, false, kUntouched | 7},
      {nif::kXfi, 5, 1, nug_down, nug_up, true, 0},
      {nif::kSgmii, 8, 0, {}, {}, false, kUntouched},
      {nif::kSgmii, 14, 1, pma_hold, pma_free, true, 0},
      {nif::kSgmii, 9, 1, {"nif_mac_path_reset(0,37,*1)"}, {}, false, 7},
      {0, 5, 0, {"nif_mac_path_reset(0,37,*0)"}, {}, false, 7},
      {nif::k25g, 5, 0, {}, {}, false, kUntouched},
      {nif::kUsgmii, 5, 1, {}, {}, false, kUntouched},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.mode) + " " + std::to_string(r.value));
    fresh();
    use_link_calls();
    lane_setups = 0;
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, r.profile);
    fake_tev::script("tev_nug_lane_assert_reset", {kFakeStatus, {}});
    fake_tev::script("tev_nif_mac_path_reset", {kFakeStatus, {}});
    fake_tev::script("tev_nif_pma_control_tx_reset", {kFakeStatus, {}});
    send(m, 128, r.value);
    const names all = said();
    // Guards the iterator arithmetic below, which would run out of range on a shorter log.
    ASSERT_GE(all.size(), r.first.size() + r.last.size());
    EXPECT_EQ(names(all.begin(), all.begin() + r.first.size()), r.first);
    EXPECT_EQ(names(all.end() - r.last.size(), all.end()), r.last);
    EXPECT_EQ(lane_setups > 0, r.restarted);
    if (!r.restarted) {
      EXPECT_EQ(all.size(), r.first.size() + r.last.size());
    }
    EXPECT_EQ(out, r.out);
    // Traced for every row, including rows that make no driver call.
    EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, std::string("MAC PATH RESET - port ") + (r.value ? "en" : "dis") +
                                            "able for asic_num 0 mac_port 37 serdes 11 "));
  }
}

TEST_F(MacLink, AutonegRestartEndsWithTheClearingWritesStatus) {
  dev_port_mac_rec& m = linked(nif::kSgmii, kPort, kLane, 5);
  fake_tev::script("tev_nif_autoneg_restart", {kFakeStatus, {}});
  // The first fault4 call is left to the fake's default answer, and only the second, clearing
  // write is scripted.
  fake_tev::skip("tev_nif_exception_fault4", 1);
  fake_tev::script("tev_nif_exception_fault4", {0x10, {}});
  send(m, 152, 1u);
  EXPECT_EQ(said(), (names{"nif_autoneg_restart(0,37,*1,1,0)", "nif_exception_fault4(0,37,*1,1)",
                           "nif_exception_fault4(0,37,*0,1)"}));
  // The out word carries the clearing write's 0x10, not the restart's 0x44.
  EXPECT_EQ(out, 0x10u);
}

TEST_F(MacLink, SpeedTableOfGePortsAndTheReceiveEnableAfterIt) {
  const struct {
    u32 value;
    int hw;  // -1: invalid
  } speeds[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {4, 0}, {5, 1}, {6, 2}, {7, -1}, {62, -1}};
  for (u32 profile : {5u, 8u}) {
    for (const auto& s : speeds) {
      SCOPED_TRACE(std::to_string(profile) + " " + std::to_string(s.value));
      fresh();
      dev_port_mac_rec& m = linked(nif::kSgmii, kPort, kLane, profile);
      fake_tev::script("tev_nif_autoneg_speed", {kFakeStatus, {}});
      fake_tev::script("tev_nif_mac_rx_en", {0x10, {}});
      send(m, 13, s.value);
      names want;
      if (s.hw >= 0) want.push_back("nif_autoneg_speed(0,37,*" + std::to_string(s.hw) + ",1,0)");
      // Profile 8 always follows with a receive enable, even after an invalid speed, and its 0x10
      // becomes the out word.
      if (profile == 8) want.push_back("nif_mac_rx_en(0,37,1)");
      EXPECT_EQ(said(), want);
      EXPECT_EQ(out, profile == 8 ? 0x10u : (s.hw >= 0 ? 7u : 2u));
      // The record takes the requested value even when it is refused.
      EXPECT_EQ(m.speed, s.value);
      EXPECT_EQ(vtlog_has(VTLOG_ERROR, "dev_port mac_autoneg_speed_set invalid speed"), s.hw < 0);
    }
  }
  fresh();
  dev_port_mac_rec& xfi = linked(nif::kXfi, kPort, kLane, 8);
  send(xfi, 13, 7u);
  // An XFI port reads the NUG's multi-gig hardware auto-negotiation instead of setting a speed,
  // answers 0 and still stores 7.
  EXPECT_EQ(said(), names{"nug_mac_get_mgig_hw_autoneg(1,3,0,*0)"});
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(xfi.speed, 7u);
}

}  // namespace
