// The orlith MAC loopback, transmit monitoring, PMA-rate restore and 40G
// downlink restart over the host, driver and transceiver fakes.
#include <cstring>
#include <functional>

#include "olvd_orlith_fixture.h"
#include "olvd_peer.h"

namespace {

using writes_t = std::vector<std::pair<std::string, u32>>;
using commands_t = std::vector<std::pair<u32, u64>>;

// Scans every recorded call name; rfind(prefix, 0) is 0 only at the start, so a prefix found
// inside a name does not count, and the scan stops at the first match.
bool any_call_starts_with(const std::string& prefix) {
  for (const std::string& n : olvd_kit::call_names())
    if (n.rfind(prefix, 0) == 0) return true;
  return false;
}

// ---- MAC loopback ----

TEST_F(OrlithTest, MacLoopbackOnAnUpNifPortPassesAndPutsEverythingBack) {
  // The rate is preset to 4; with the link up, the write list below holds no rate write.
  set_value("tev_nif_pma_rate", 4);
  // Three frames with a time-out of 100.
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 3, 100), 1u);

  // Enables and loopback on the MAC index, on and back off; the link is up,
  // so the rate is left alone; the AQM fill enable of every queue, then back.
  EXPECT_EQ(writes(), (writes_t{{"tev_nif_mac_tx_enable", 1},
                                {"tev_nif_mac_rx_enable", 1},
                                {"tev_nif_mac_olvdframe_loopback", 1},
                                {"fed_pm_aqm_get_set_fillenable", 0xFF},
                                {"tev_nif_mac_olvdframe_loopback", 0},
                                {"tev_nif_mac_tx_enable", 0},
                                {"tev_nif_mac_rx_enable", 0},
                                {"fed_pm_aqm_get_set_fillenable", 0}}));
  // The enables are addressed by the MAC index, while the rate calls use the MAC port number.
  for (const olvd_kit::call& c : olvd_kit::calls("tev_nif_mac_tx_enable")) EXPECT_EQ(c.args[3], kMacIndex);
  for (const olvd_kit::call& c : olvd_kit::calls("tev_nif_pma_rate")) EXPECT_EQ(c.args[3], kMacPort);
  // Workaround not required, EPF not filling: 61 inserts and removes it.
  EXPECT_EQ(commands(), (commands_t{{26, 0}, {53, 0}, {61, 1}, {61, 0}}));
  // The frame match is set before the send and after it, two lookup entries are freed, and the
  // spanning-tree state is never touched.
  EXPECT_EQ(
      calls_of({"tolv_olvd_packet_loopback_test", "al_set_stp_state", "al_olvd_set_frame_match",
                "al_lookup_free_entry"}),
      (std::vector<std::string>{"al_olvd_set_frame_match", "tolv_olvd_packet_loopback_test",
                                "al_olvd_set_frame_match", "al_lookup_free_entry", "al_lookup_free_entry"}));
  const olvd_kit::call sent = olvd_kit::calls("tolv_olvd_packet_loopback_test").at(0);
  EXPECT_EQ(sent.args[3], 3u);    // frames
  EXPECT_EQ(sent.args[4], 64u);   // length
  EXPECT_EQ(sent.args[6], 100u);  // time-out
  EXPECT_EQ(sent.args[7], 0u);    // default VLAN 1: no VLAN-0 flag
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_FALSE(any_call_starts_with("tev_nru_"));
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "MAC Loopback Succeeded for IF:4096 Asic:0 Port:0"));
}

// An NRU port must reach the MAC only through the host's tev_nru_ operations.
TEST_F(OrlithTest, MacLoopbackOnAnNruPortUsesOnlyTheHostsOperations) {
  use_port(kNru);
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});  // down: the rate is restored too
  set_value("tev_nru_pma_rate", 6);
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_FALSE(any_call_starts_with("tev_nif_"));
  // With the link down, the first write restores the rate of 6 already at the start.
  EXPECT_EQ(writes().front(), (std::pair<std::string, u32>{"tev_nru_pma_rate", 6}));
  EXPECT_EQ(value("tev_nru_mac_olvdframe_loopback"), 0u);
  // Three rate calls: one read and two restores.
  EXPECT_EQ(olvd_kit::calls("tev_nru_pma_rate").size(), 3u);  // read, restore at the start and at the end
}

// A down link writes the rate back at the start and again at the end.
TEST_F(OrlithTest, LinkDownSavesPermissionsAndRestoresTheRateBothTimes) {
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
  set_value("tev_nif_pma_rate", 4);
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  writes_t rates;
  for (const auto& w : writes())
    if (w.first == "tev_nif_pma_rate") rates.push_back(w);
  EXPECT_EQ(rates, (writes_t{{"tev_nif_pma_rate", 4}, {"tev_nif_pma_rate", 4}}));
  // Saved (read and forced) and restored: the port's three permissions.
  EXPECT_EQ(olvd_kit::calls("al_le_get_lead").size(), 3u);
  // Each of the three permissions is read once, then set twice: forced, and restored.
  EXPECT_EQ(olvd_kit::calls("al_le_set_lead").size(), 6u);
}

// Frame and receive counters before and after the frames, and the outcome the run must give.
struct counter_row {
  const char* name;
  u64 frames_before, frames_after, rx_before, rx_after;
  u32 outcome;
};

// Every send reports lost frames, so the run tries five times; it then passes only when both
// counters grew, for example 10 to 15 and 100 to 105.
TEST_F(OrlithTest, FiveLostFramesAreJudgedByBothCountersAndCleanedUp) {
  const counter_row rows[] = {
      {"both grew", 10, 15, 100, 105, 1},
      {"only frames grew", 10, 15, 100, 100, 0},
      {"only receive grew", 10, 10, 100, 105, 0},
      {"none grew", 10, 10, 100, 100, 0},
  };
  // Each row starts from freshly reset fakes.
  for (const counter_row& r : rows) {
    SCOPED_TRACE(r.name);
    restart_fakes();
    olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
    script_counters(r.frames_before, r.frames_after, r.rx_before, r.rx_after);
    EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), r.outcome);
    EXPECT_EQ(olvd_kit::calls("tolv_olvd_packet_loopback_test").size(), 5u);
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed Loopback Test IF:4096 Asic:0 Port:0 Retry:"), 5u);
    EXPECT_EQ(value("tev_nif_mac_olvdframe_loopback"), 0u);
    EXPECT_EQ(value("tev_nif_mac_tx_enable"), 0u);
    EXPECT_EQ(value("tev_nif_mac_rx_enable"), 0u);
    EXPECT_EQ(postmac_installed, 0);
  }
}

// A counter that could not be read before the frames stays 0, and the
// port's earlier count would pass the frames that never looped.
TEST_F(OrlithTest, LostFramesFailWhenTheCountersWereNotReadBefore) {
  // A nonzero read answer makes the read of that counter before the frames fail.
  const struct {
    const char* name;
    u32 frames_read_answer, rx_read_answer;  // the host's before the frames: 0 read
    u64 frames_after, rx_after;
    u32 outcome;
  } rows[] = {
      {"both read, both grew", 0, 0, 15, 105, 1},
      // The counter that was read grows and the unread one holds the port's
      // earlier count: judged from 0, both would have grown.
      {"frame counter unread", 1, 0, 10, 105, 0},
      {"receive counter unread", 0, 3, 15, 100, 0},
      {"neither read", 1, 3, 15, 105, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    restart_fakes();
    olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
    // The first scripted answer is the read before the frames (an error, or a frame count of 10),
    // and the next is the read after.
    olvd_kit::script("al_olvd_get_frame_stats", r.frames_read_answer ? olvd_kit::answer{r.frames_read_answer}
                                                                     : olvd_kit::answer{0, {10, 0, 0}});
    olvd_kit::script("al_olvd_get_frame_stats", {0, {r.frames_after, 0, 0}});
    // Likewise for the receive counter: an error, or 100 before, and rx_after once the frames are
    // sent.
    olvd_kit::script("al_read_stats_counter",
                     r.rx_read_answer ? olvd_kit::answer{r.rx_read_answer} : olvd_kit::answer{0, {0, 100}});
    olvd_kit::script("al_read_stats_counter", {0, {0, r.rx_after}});

    EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), r.outcome);
    // The read failure must be traced exactly when either counter could not be read.
    const bool unread = r.frames_read_answer || r.rx_read_answer;
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "Failed to read counters before the frames IF:4096 Asic:0 Port:0"),
              unread);
    // Five failure traces on a pass and six on a fail.
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Failed Loopback Test IF:4096 Asic:0 Port:0"), r.outcome ? 5u : 6u);
    EXPECT_EQ(vtlog_has(VTLOG_NOTICE, "MAC Loopback Failed for IF:4096 Asic:0 Port:0"), r.outcome == 0);
    // Cleaned up either way.
    EXPECT_EQ(value("tev_nif_mac_olvdframe_loopback"), 0u);
    EXPECT_EQ(postmac_installed, 0);
  }
}

// An inactive port passes without a single driver operation or command.
TEST_F(OrlithTest, InactivePortPassesWithoutTouchingTheMac) {
  olvd_kit::set_default("fed_ifm_is_port_active", {0});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_FALSE(any_call_starts_with("tev_"));
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "LPN:1 Inactive port"));
}

// Each row clears one link of the port context, the ASIC port object and the MAC handle, so the
// run fails at that check.
TEST_F(OrlithTest, MissingContextObjectsFailBeforeTheMac) {
  const struct {
    const char* trace;
    std::function<void()> spoil;
  } rows[] = {
      {"OLVD MAC loopback test: Error: Context is NULL on Lpn:1",
       [] { virtual_port_context[kLpn].port_ctx = nullptr; }},
      {"Error: Context asic_port_obj is NULL on Lpn:1", [this] { ctx_.asic_port_obj = nullptr; }},
      {"Error: mac_handle is NULL on Lpn:1", [this] { asic_port_obj_.mac_obj = nullptr; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.trace);
    // The whole chain is rebuilt before each row, so only the one pointer spoiled below is null.
    virtual_port_context[kLpn].port_ctx = &ctx_;
    ctx_.asic_port_obj = &asic_port_obj_;
    asic_port_obj_.mac_obj = &mac_obj_;
    // The log is cleared so each row's trace check sees only its own run.
    vtlog_clear();
    r.spoil();
    EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
    EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.trace));
  }
  // No row reached a driver operation.
  EXPECT_FALSE(any_call_starts_with("tev_"));
}

// A link answer of 2 uses VLAN 0's spanning tree, sets its state to 0 and back to 1, and never
// asks for the default VLAN.
TEST_F(OrlithTest, LinkAnswerTwoUsesVlanZerosTreeAndSetsItBack) {
  olvd_kit::set_default("fed_pm_is_link_up", {2, {1}});
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  const auto handle = olvd_kit::calls("aal_get_stp_handle_from_vlan_id");
  ASSERT_EQ(handle.size(), 1u);
  EXPECT_EQ(handle[0].args[0], 0u);
  std::vector<u64> states;
  for (const olvd_kit::call& c : olvd_kit::calls("al_set_stp_state")) states.push_back(c.args[3]);
  EXPECT_EQ(states, (std::vector<u64>{0, 1}));
  EXPECT_TRUE(olvd_kit::calls("fed_pm_get_default_vlan").empty());
  // The send carries the VLAN-0 flag as 1.
  EXPECT_EQ(olvd_kit::calls("tolv_olvd_packet_loopback_test").at(0).args[7], 1u);
}

// The first loopback write is scripted to fail, so the run stops before any frame is sent.
TEST_F(OrlithTest, LoopbackThatWillNotSwitchOnRestoresOnlyTheRate) {
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
  olvd_kit::script("tev_nif_mac_olvdframe_loopback", {1});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Failed to configure loopback IF:4096"));
  // Left as they were at the exit: the enables stay on.
  EXPECT_EQ(value("tev_nif_mac_tx_enable"), 1u);
  EXPECT_EQ(value("tev_nif_mac_rx_enable"), 1u);
  EXPECT_EQ(olvd_kit::calls("tev_nif_pma_rate").size(), 3u);  // read, restore, restore
  EXPECT_TRUE(olvd_kit::calls("tolv_olvd_packet_loopback_test").empty());
}

// A drain-query error ends the run with a failure and leaves the MAC loopback switched on.
TEST_F(OrlithTest, DrainQueryErrorFailsTheTestAndLeavesTheLoopbackOn) {
  command_errors_[26] = 9;
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "OLVD MAC loopback test: failed with error 9"));
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR,
                "OLVD MAC loopback test: FED-OLVD: Unable to get is drain enable wrkarnd rqdfor asic_num:0, "
                "asic_port:0"));
  EXPECT_EQ(value("tev_nif_mac_olvdframe_loopback"), 1u);
}

// When 26 answers 1, the workaround is inserted by 28 and removed by 29 instead of by 61.
TEST_F(OrlithTest, RequiredWorkaroundIsInsertedAndRemovedByItsOwnCommands) {
  workaround_required_ = 1;
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(commands(), (commands_t{{26, 1}, {53, 0}, {28, 1}, {29, 0}}));
}

// EPF filling (53 answers 1) stops after the read, and a polled link stops even earlier, after 26.
TEST_F(OrlithTest, FillingEpfOrAPolledLinkNeedsNoWorkaround) {
  epf_fill_ = 1;
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(commands(), (commands_t{{26, 0}, {53, 1}}));
  // Fresh fakes, so the second command list holds only the polled link's commands.
  restart_fakes();
  poll_link_status_arr[kLpn].host_polls_link = 1;
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(commands(), (commands_t{{26, 0}}));
}

// The punt entries and the tunnel control are set up before the send and undone after it.
TEST_F(OrlithTest, L2vpnPortInstallsAndRemovesItsPuntEntriesAndTunnelControl) {
  olvd_kit::set_default("aal_is_phy_port_xcon_ac_enabled", {1});
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(calls_of({"aal_l2vpn", "aal_port_xcon_ac_cpp_control", "tolv_olvd_packet_loopback_test"}),
            (std::vector<std::string>{"aal_l2vpn_olvd_cpp_entries_install", "aal_port_xcon_ac_cpp_control",
                                      "tolv_olvd_packet_loopback_test", "aal_l2vpn_free_olvd_cpp_entry",
                                      "aal_port_xcon_ac_cpp_control"}));
  const auto control = olvd_kit::calls("aal_port_xcon_ac_cpp_control");
  // The tunnel control is switched on with 1 for the run and off with 0 afterwards.
  EXPECT_EQ(control[0].args[1], 1u);
  EXPECT_EQ(control[1].args[1], 0u);
}

class OrlithRequestTest : public OrlithTest {
 protected:
  olvd_peer peer_;
};

// Every row is sent as test id 1; rows whose run passes expect {2}, the failing rows {1}.
TEST_F(OrlithRequestTest, MacLoopbackRequestsAreAnsweredOnceAndAnErrorNeverPasses) {
  const std::vector<peer_row> rows = {
      {"passed", [] {}, -1, {2}},
      {"drain query error 1", [this] { command_errors_[26] = 1; }, -1, {1}},
      {"drain query error 22", [this] { command_errors_[26] = 22; }, -1, {1}},
      {"EPF read error 1", [this] { command_errors_[53] = 1; }, -1, {1}},
      {"workaround insert error 1", [this] { command_errors_[61] = 1; }, -1, {1}},
      {"workaround removal error 1",
       [this] {
         workaround_required_ = 1;
         command_errors_[29] = 1;
       },
       -1,
       {1}},
      {"down link: the MAC loops alone",
       [] {
         olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
       },
       -1,
       {2}},
      {"link query failed", [] { olvd_kit::set_default("fed_pm_is_link_up", {5}); }, -1, {1}},
      {"unmapped interface",
       [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {2}); },
       -1,
       {1}},
  };
  // Each row starts on kLpn with no command errors and no workaround required.
  auto start = [this] {
    restart_on(kLpn);
    command_errors_.clear();
    workaround_required_ = 0;
  };
  expect_peer_answers(peer_, 1, rows, start, [] {});
}

// ---- Transmit monitoring ----

TEST_F(OrlithTest, TxCounterThatMovedPassesWithoutALoopback) {
  // The counter read answers 500, which differs from the fresh slot's 0, so the port passes
  // without a loopback.
  olvd_kit::script("al_read_stats_counter", {0, {0, 500}});
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  // The counter is read with 42 as its first argument.
  EXPECT_EQ(olvd_kit::calls("al_read_stats_counter").at(0).args[0], 42u);
  EXPECT_TRUE(olvd_kit::calls("tolv_olvd_packet_loopback_test").empty());
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "tx_monitoring(1): prev_tx_bytes 0 curr_tx_bytes 500"));
}

// The first run stores 500, and the second reads 500 again, so the counter counts as stuck and a
// loopback is run.
TEST_F(OrlithTest, StuckTxCounterRunsALoopbackAndKeepsTheCountWhenItPasses) {
  olvd_kit::script("al_read_stats_counter", {0, {0, 500}});
  ASSERT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  olvd_kit::set_default("al_read_stats_counter", {0, {0, 500}});
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "Port 1 Tx Counters stuck & mac loopback test passed"));
  const auto sent = olvd_kit::calls("tolv_olvd_packet_loopback_test");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].args[3], 1u);  // one frame
  EXPECT_EQ(sent[0].args[6], 0u);  // no time-out
}

TEST_F(OrlithTest, StuckTxCounterWithAFailingLoopbackFailsAndKeepsTheOldCount) {
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
  // With no traffic the read gives 0, the same as the fresh slot, and the loopback that follows
  // fails.
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u);  // 0 equals the fresh slot
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Port 1 Tx Counters stuck & mac loopback test failed"));
  vtlog_clear();
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {1});
  olvd_kit::set_default("al_read_stats_counter", {0, {0, 0}});
  // The stored count is still 0, so the trace shows prev 0 and the run passes with the loopback
  // passing again.
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "prev_tx_bytes 0 curr_tx_bytes 0"));
}

// A port mapped outside the slot table, and a port marked as having no transmit monitor, both pass
// without any counter read.
TEST_F(OrlithTest, PortsWithoutASlotOrMonitorPassUnread) {
  olvd_kit::set_default("al_ifm_vec[1]", {0, {kPorts}});  // one past the last slot
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "No tx monitor slot for port 10 IF 4096"));
  ctx_.no_tx_monitor[1] = 1;
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "No tx monitor for FSS port 1 IF 4096"));
  EXPECT_TRUE(olvd_kit::calls("al_read_stats_counter").empty());
}

// Without a port context the transmit check fails.
TEST_F(OrlithTest, TxMonitoringWithoutContextFails) {
  virtual_port_context[kLpn].port_ctx = nullptr;
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "port context null for port 1 IF: 4096"));
}

// ---- PMA restore and 40G restart ----

TEST_F(OrlithTest, RestorePmaRateWritesByDevicePortTypeUnlessSkippedOrDownlink) {
  // Each row gives a port, the skip flag and the register expected to be written (null for none).
  const struct {
    u32 lpn, skip;
    const char* written;  // null: nothing
  } rows[] = {
      {kLpn, 1, nullptr},
      {kLpn, 0, "tev_nif_pma_rate"},
      {kNru, 0, "tev_nru_pma_rate"},
      {kDownlink, 0, nullptr},
  };
  // The rate goes up by one for each row, so each write is of a distinct value: 6 (skipped), 7 to
  // NIF, 8 to NRU, 9 (downlink, none).
  u32 rate = 5;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lpn);
    restart_fakes();
    restore_pma_rate(r.lpn, 0, 0, kMacPort, r.skip, ++rate);
    if (r.written)
      EXPECT_EQ(writes(), (writes_t{{r.written, rate}}));
    else
      EXPECT_TRUE(writes().empty());
  }
  // A failing NRU write is traced with the ASIC and port numbers passed in, 2 and 9.
  olvd_kit::script("tev_nru_pma_rate", {1});
  restore_pma_rate(kNru, 2, 9, kMacPort, 0, 7);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Unable to set Pma Rate in Zemra for Asic:2, Port:9"));
}

// The restart is handed the ASIC port object's address, fails when start_if_port answers 3, and is
// skipped for a polled link.
TEST_F(OrlithTest, FortyGigDownlinkRestart) {
  EXPECT_EQ(tolv_olvd_40g_downlink_setup(kLpn), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_dev_port_asic_start_if_port").at(0).args[0],
            olvd_kit::word(&asic_port_obj_));
  start_if_port_answer_ = 3;
  std::strcpy(ctx_.if_name, "Te1/0/1");
  ctx_.asic_port = 12;
  // The failure trace names the interface and the ASIC port set just above.
  EXPECT_EQ(tolv_olvd_40g_downlink_setup(kLpn), 0u);
  EXPECT_TRUE(vtlog_has(
      VTLOG_ERROR,
      "OLVD PHY loopback test: Error - Te1/0/1, Unable to restart mac/serdesasic_num:0, asic_port:12"));
  poll_link_status_arr[kLpn].host_polls_link = 1;
  EXPECT_EQ(tolv_olvd_40g_downlink_setup(kLpn), 1u);
  // The polled-link run made no third start call.
  EXPECT_EQ(olvd_kit::calls("xcvr_dev_port_asic_start_if_port").size(), 2u);
}

}  // namespace
