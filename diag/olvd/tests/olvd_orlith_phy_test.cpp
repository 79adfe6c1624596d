// The orlith PHY loopback and its clean-up over the host, driver and
// transceiver fakes; the cases whose port goes through the PHY-loopback
// service (its own thread) carry "Service" in their names.
#include <functional>
#include <map>

#include "olvd_orlith_fixture.h"
#include "olvd_peer.h"
#include "ztime_test.h"

namespace {

using writes_t = std::vector<std::pair<std::string, u32>>;
using commands_t = std::vector<std::pair<u32, u64>>;

class OrlithPhyTest : public OrlithTest {
 protected:
  // Every case in this fixture starts with the port's speed set to 1; the board id defaults to
  // kBoard, and MondrelPhyTest passes kMondrelBoard instead.
  explicit OrlithPhyTest(u16 board_id = kBoard) : OrlithTest(board_id) { port_config().speed = 1; }

  // Collects the second argument of each recorded xcvr_post_set_phy_loopback call, in call order,
  // so {1, 0} reads as switched on and later switched off.
  static std::vector<u64> phy_loopback_calls() {
    std::vector<u64> out;
    for (const olvd_kit::call& c : olvd_kit::calls("xcvr_post_set_phy_loopback")) out.push_back(c.args[1]);
    return out;
  }
  // Keeps only the writes to the one operation, in order, so a test can check a single register's
  // history among interleaved writes.
  writes_t writes_of(const std::string& op) const {
    writes_t out;
    for (const auto& w : writes())
      if (w.first == op) out.push_back(w);
    return out;
  }

  VirtualClock clock_;
};

// A waited run (last argument 1) of two frames with a time-out of 50 must pass and leave each step
// undone.
TEST_F(OrlithPhyTest, WaitedLoopbackPassesAndCleansUpEveryStep) {
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 2, 50, 1), 1u);
  // Full duplex forced and reverted; the MAC receive enable updated around it.
  EXPECT_EQ(writes_of("tev_nif_autoneg_duplex_mode"),
            (writes_t{{"tev_nif_autoneg_duplex_mode", 1}, {"tev_nif_autoneg_duplex_mode", 0}}));
  // The loopback issues 47 on, the drain query 26 answering 0, the EPF read 53 and the insert by
  // 61; the clean-up then issues 47 off, asks 26 again and removes by 61.
  EXPECT_EQ(commands(), (commands_t{{47, 1}, {26, 0}, {53, 0}, {61, 1}, {47, 0}, {26, 0}, {61, 0}}));
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1, 0}));
  // The receive PCS reset pulsed: asserted, then released.
  EXPECT_EQ(
      writes_of("tev_nif_kvrn_top_rx_pcs_logic_reset"),
      (writes_t{{"tev_nif_kvrn_top_rx_pcs_logic_reset", 1}, {"tev_nif_kvrn_top_rx_pcs_logic_reset", 0}}));
  // Enables by MAC port number, back to what they were.
  for (const olvd_kit::call& c : olvd_kit::calls("tev_nif_mac_tx_enable")) EXPECT_EQ(c.args[3], kMacPort);
  EXPECT_EQ(value("tev_nif_mac_tx_enable"), 0u);
  EXPECT_EQ(value("tev_nif_mac_rx_enable"), 0u);
  // at(0) throws if no frame was sent, so the case fails instead of reading past the end; argument
  // 3 holds the frame count and argument 6 the time-out.
  const olvd_kit::call sent = olvd_kit::calls("tolv_olvd_packet_loopback_test").at(0);
  EXPECT_EQ(sent.args[3], 2u);
  EXPECT_EQ(sent.args[6], 50u);
  // A waited run uses only the synchronous send.
  EXPECT_TRUE(olvd_kit::calls("tolv_olvd_packet_loopback_test_async").empty());
  // The clean-up callback is handed to the host once, even on a waited run.
  EXPECT_EQ(olvd_kit::calls("fed_olvd_packet_set_callback").size(), 1u);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  // The post-MAC hook installed for the run has been removed again.
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "PHY Loopback Succeeded for IF:4096 Asic:0 Port:0"));
}

// The fake's packet test answers 0 on every call, so no frame ever comes back.
TEST_F(OrlithPhyTest, LostFrameFailsAndStillCleansUp) {
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  // The single failure trace carries the port's LPN and retry 0.
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Failed Loopback Test IF:4096  Asic:0 Port:0 Lpn:1 Retry:0"));
  // A failed run still switches the PHY loopback back off.
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1, 0}));
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

// With last argument 0 the run only starts: it passes at once and the port stays in loopback.
TEST_F(OrlithPhyTest, AsynchronousStartLeavesThePortInLoopbackUntilTheHostCleans) {
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 30, 0), 1u);
  const olvd_kit::call sent = olvd_kit::calls("tolv_olvd_packet_loopback_test_async").at(0);
  // The asynchronous send is given the value 20000000 as its eighth argument.
  EXPECT_EQ(sent.args[7], 20000000u);
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1}));
  // While the run is pending, the in-progress query answers with the port's LPN.
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), kLpn);
  EXPECT_EQ(postmac_installed, 1);
  // The host cleans through the callback it was handed.
  const olvd_kit::call cb = olvd_kit::calls("fed_olvd_packet_set_callback").at(0);
  // The host call recorded the callback as a 64-bit word; it goes back to a function pointer
  // through uintptr_t.
  auto clean = reinterpret_cast<fed_olvd_clean_cb>(static_cast<uintptr_t>(cb.args[1]));
  // Calling it with the interface id does what the host would do to end the run.
  clean(kIf);
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1, 0}));
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
}

// Both a KR port and an inactive port make the run answer 2 and leave the port untouched.
TEST_F(OrlithPhyTest, KrAndInactivePortsAreNotTested) {
  use_port(kKr);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  use_port(kLpn);
  olvd_kit::set_default("fed_ifm_is_port_active", {0});
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "LPN:1 - Inactive port"));
  // rfind(prefix, 0) is 0 only when a name starts with "tev_", so no driver operation ran; the
  // name is streamed on failure.
  for (const std::string& n : host_calls()) EXPECT_NE(n.rfind("tev_", 0), 0u) << n;
  EXPECT_TRUE(commands().empty());
}

// A port of kind 4 and a port whose link is polled both run the loopback without the
// receive-enable command 47.
TEST_F(OrlithPhyTest, PortKindFourAndPolledLinksSkipTheReceiveEnableUpdate) {
  for (u32 lpn : {kKind4, kPolled}) {
    SCOPED_TRACE(lpn);
    // Each row starts over on its own port.
    restart_on(lpn);
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
    // Without this check an empty command list would let the loop below pass with nothing tested.
    ASSERT_FALSE(commands().empty());
    for (const auto& c : commands()) EXPECT_NE(c.first, 47u);
  }
}

// FRU 48 reads the CSR set-up and the earlier 10G status once, yet the PMA rate is never written,
// so it stays at 4.
TEST_F(OrlithPhyTest, FruFortyEightReadsCsrAndRateButStaysOffOneGig) {
  port_config().fruable = 1;
  virtual_port_context[kLpn].fru_id = 48;
  set_value("tev_nif_pma_rate", 4);
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_pluggable_olvd_csr_setup").size(), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_post_get_module_prev_10G_Status").size(), 1u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "PMA Rate:4"));
  const auto modes = olvd_kit::calls("update_pluggable_port_mode");
  ASSERT_FALSE(modes.empty());
  // The first pluggable-mode update asks for mode 8.
  EXPECT_EQ(modes[0].args[1], 8u);
  EXPECT_EQ(olvd_kit::calls("config_uplink_serdes").size(), 1u);  // only the clean-up's 10G
  EXPECT_EQ(olvd_kit::calls("config_uplink_serdes")[0].args[1], 8u);
  EXPECT_EQ(value("tev_nif_pma_rate"), 4u);
}

// FRU 40 drops the PMA rate from 4 to 1 for the run and writes 4 back in the clean-up.
TEST_F(OrlithPhyTest, PluggableUplinkGoesToOneGigAndBack) {
  port_config().fruable = 1;
  virtual_port_context[kLpn].fru_id = 40;
  set_value("tev_nif_pma_rate", 4);
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  EXPECT_EQ(writes_of("tev_nif_pma_rate"), (writes_t{{"tev_nif_pma_rate", 1}, {"tev_nif_pma_rate", 4}}));
  // The transmit IPG goes to 12 for the run and back to 0.
  EXPECT_EQ(writes_of("tev_nif_mac_transmit_ipg"),
            (writes_t{{"tev_nif_mac_transmit_ipg", 12}, {"tev_nif_mac_transmit_ipg", 0}}));
  std::vector<u64> serdes_modes;
  for (const olvd_kit::call& c : olvd_kit::calls("config_uplink_serdes")) serdes_modes.push_back(c.args[1]);
  // The serdes is set to mode 4 for the run and to mode 8 by the clean-up.
  EXPECT_EQ(serdes_modes, (std::vector<u64>{4, 8}));
  // Each pulse is an assert and a release, so four writes mean two pulses.
  EXPECT_EQ(writes_of("tev_nif_kvrn_top_tx_pcs_slave_reset").size(), 4u);  // two pulses
}

// ---- Ports on an uplink module ----

TEST_F(OrlithPhyTest, FruUplinkTakesItsSpeedFromTheModuleTable) {
  // Each row gives a FRU id, the speed the traces must name and how many pluggable CSR set-ups it
  // causes.
  const struct {
    u16 fru_id;
    u32 speed;
    size_t csr_setups;  // speed 62: no pluggable reconfiguration
  } rows[] = {
      {kFruId, kFruSpeed, 1},
      {kFixedFruId, kSpeedNoPluggable, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fru_id);
    restart_on(kFruUplink);
    virtual_port_context[kFruUplink].fru_id = r.fru_id;
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
    // The same "port_speed:N" text is checked in the loopback's trace and in the clean-up's.
    const std::string speed = "port_speed:" + std::to_string(r.speed);
    EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "OLVD PHY loopback test: " + speed));
    EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "OLVD clean PHYloopback test: " + speed))
        << "the clean-up looks it up again";
    EXPECT_EQ(olvd_kit::calls("xcvr_pluggable_olvd_csr_setup").size(), r.csr_setups);
    // A port on a module never goes through the 40G downlink restart.
    EXPECT_TRUE(olvd_kit::calls("xcvr_dev_port_asic_start_if_port").empty()) << "no 40G restart on a module";
  }
}

// Each FRU id makes a different step of the module lookup fail: no FRU id (0), no FRU index (77),
// no port index for the slave id, and no speed.
TEST_F(OrlithPhyTest, FruUplinkLookupFailuresEndTheTestBeforeThePhy) {
  const struct {
    u16 fru_id;
    const char* trace;
  } rows[] = {
      {0, "OLVD PHY loopback test: FED-OLVD: Unable to get fru id for lpn:5"},
      {77, "OLVD PHY loopback test: FED-OLVD: Unable to get fru_index for uplink_slot:1, fru_id:77"},
      {kSlaveFruId,
       "OLVD PHY loopback test: FED-OLVD: Unable to get port_index for uplink_slot:1, fru_index:1, lpn:5"},
      {kNoSpeedFruId,
       "OLVD PHY loopback test: Error - failed to get port speed for uplink_Slot:1 FRU:3, port:0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.trace);
    restart_on(kFruUplink);
    virtual_port_context[kFruUplink].fru_id = r.fru_id;
    EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
    EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.trace));
    // The lookup fails before any command is issued or the PHY is touched.
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(olvd_kit::calls("xcvr_post_set_phy_loopback").empty());
  }
}

// After an asynchronous start the module's FRU id is cleared, so the clean-up's second lookup
// fails.
TEST_F(OrlithPhyTest, CleanUpOfAFruUplinkStopsWhenItsModuleIsGone) {
  use_port(kFruUplink);
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  virtual_port_context[kFruUplink].fru_id = 0;
  // The clean-up is called directly, as the host would through its callback, and answers 0.
  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 0u);
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR, "OLVD clean PHYloopback test: FED-OLVD: Unable to get fru id for lpn:5"));
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1})) << "the PHY stays in loopback";
}

// On a board other than kMondrelBoard the slave LPN 6 is looked up with FRU index 0, and the
// port-index lookup fails.
TEST_F(OrlithPhyTest, SlaveHalfOfAQsfpOutsideMondrelBoardsUsesItsEntrysFruId) {
  use_port(kMondrelSlave);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Unable to get port_index for uplink_slot:1, fru_index:0, lpn:6"));
}

// The same PHY fixture, built on kMondrelBoard.
class MondrelPhyTest : public OrlithPhyTest {
 protected:
  MondrelPhyTest() : OrlithPhyTest(kMondrelBoard) {}
};

// On this board both the slave half and the master port find a speed and finish with no run left
// in progress.
TEST_F(MondrelPhyTest, SlaveHalfOfAQsfpUsesTheSlaveFruId) {
  const struct {
    u32 lpn;
    u32 speed;
  } rows[] = {
      {kMondrelSlave, kSlaveSpeed}, {kFruUplink, kFruSpeed},  // the QSFP's master port: its entry's FRU id
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lpn);
    restart_on(r.lpn);
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
    EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "OLVD PHY loopback test: port_speed:" + std::to_string(r.speed)));
    EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  }
}

// Setting phy_loopback on the port's poll entry sends it through the PHY-loopback service; an
// answer of 1 makes the PHY loopback fail.
TEST_F(OrlithPhyTest, ServiceLoopbackIsTakenDownWhenThePhyLoopbackFails) {
  poll_link_status_arr[kLpn].phy_loopback = 1;
  phy_loopback_answer_ = 1;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  // The calls below are read only after this, so every call the service made has been recorded.
  xcvr_test_set_port_backend(nullptr, nullptr);  // the service's threads have ended
  std::vector<std::string> service;
  for (const std::string& n : host_calls())
    if (n.rfind("xcvr_olvd_phylb_", 0) == 0 || n == "xcvr_post_set_phy_loopback") service.push_back(n);
  // The port is enabled for the service, the loopback is refused, and the port is then disabled
  // again.
  EXPECT_EQ(service, (std::vector<std::string>{"xcvr_olvd_phylb_enable_port", "xcvr_post_set_phy_loopback",
                                               "xcvr_olvd_phylb_disable_port"}));
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "OLVD PHY loopback test: Disabled port 1"));
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

// The service is told never to signal, so the run must end once the wait bound has passed.
TEST_F(OrlithPhyTest, ServiceThatNeverSignalsFailsAfterTheBound) {
  EXPECT_EQ(fed_olvd_phylb_service_wait_ms, 5000u) << "the bound at load";
  // Set to 20 ms so the case ends quickly; 5000 ms is the value before any change.
  fed_olvd_phylb_service_wait_ms = 20;  // a host's own bound
  poll_link_status_arr[kLpn].phy_loopback = 1;
  service_signals_ = false;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR, "OLVD PHY loopback test: PHY loopback service did not answer for port 1"));
  xcvr_test_set_port_backend(nullptr, nullptr);
  // The port is disabled once even though the service never answered, and the PHY loopback itself
  // is never requested.
  EXPECT_EQ(olvd_kit::calls("xcvr_olvd_phylb_disable_port").size(), 1u);
  EXPECT_TRUE(olvd_kit::calls("xcvr_post_set_phy_loopback").empty());
  // What the run did before is undone.
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
  EXPECT_EQ(value("fed_pm_aqm_get_set_fillenable"), 0u);
}

// On a passing run the service port is enabled once, and the clean-up disables it once.
TEST_F(OrlithPhyTest, ServiceLoopbackOnAPassingRunIsTakenDownByTheCleanUp) {
  poll_link_status_arr[kLpn].phy_loopback = 1;
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  xcvr_test_set_port_backend(nullptr, nullptr);
  EXPECT_EQ(olvd_kit::calls("xcvr_olvd_phylb_enable_port").size(), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_olvd_phylb_disable_port").size(), 1u);
}

// Each row makes the clean-up's drain commands fail and checks that the clean-up answers 0 yet
// still carries out each later step.
TEST_F(OrlithPhyTest, FailedDrainCommandsInTheCleanUpFailItAndEveryLaterStepStillRuns) {
  const struct {
    const char* name;
    u8 required;        // command 26's answer to the loopback
    u8 required_later;  // and to the clean-up
    // Maps a command number to the error its fake returns.
    std::map<u32, u32> errors;
    // The commands the clean-up must issue after those of the loopback.
    commands_t clean_commands;
    std::vector<std::string> traces;
  } rows[] = {
      {"drain query fails",
       0,
       0,
       {{26, 5}},
       {{47, 0}, {26, 0}, {61, 0}},
       {"OLVD clean PHYloopback test: FED-OLVD: Unable to get is drain enable wrkarnd rqdfor asic_num:0, "
        "asic_port:0",
        "OLVD clean PHYloopback test: failed with error 5"}},
      {"removal by 61 fails",
       0,
       0,
       {{61, 7}},
       {{47, 0}, {26, 0}, {61, 0}},
       {"OLVD clean PHYloopback test: FED-OLVD: Unable to remove workaround for asic_num:0, asic_port:0",
        "OLVD clean PHYloopback test: failed with error 7"}},
      {"removal by 29 fails",
       1,
       1,
       {{29, 7}},
       {{47, 0}, {26, 1}, {29, 0}},
       {"OLVD clean PHYloopback test: FED-OLVD: Unable to remove workaround for asic_num:0, asic_port:0",
        "OLVD clean PHYloopback test: failed with error 7"}},
      // A failed query's answer is not taken: the loopback's picks the removal.
      {"query and removal fail",
       1,
       0,
       {{26, 5}, {29, 7}},
       {{47, 0}, {26, 0}, {29, 0}},
       {"OLVD clean PHYloopback test: FED-OLVD: Unable to get is drain enable wrkarnd rqdfor",
        "OLVD clean PHYloopback test: failed with error 5",
        "OLVD clean PHYloopback test: FED-OLVD: Unable to remove workaround",
        "OLVD clean PHYloopback test: failed with error 7"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    restart_on(kLpn);
    command_errors_.clear();
    // With the cross-connect enabled, the run also installs L2VPN punt entries, which the clean-up
    // must free.
    olvd_kit::set_default("aal_is_phy_port_xcon_ac_enabled", {1});
    workaround_required_ = r.required;
    // An asynchronous start, so the clean-up runs on its own below.
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
    // The loopback's command count, so the comparison below looks only at the clean-up's tail.
    const size_t loopback_commands = commands().size();
    // The answers and errors change only after the start, so the faults reach only the clean-up.
    workaround_required_ = r.required_later;
    command_errors_ = r.errors;

    EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 0u);
    for (const std::string& t : r.traces) EXPECT_TRUE(vtlog_has(VTLOG_ERROR, t)) << t;
    const commands_t all = commands();
    // For "removal by 29 fails": 47 goes off, 26 answers 1, so 29 is chosen and fails with 7, and
    // the trace shows error 7.
    EXPECT_EQ(commands_t(all.begin() + static_cast<std::ptrdiff_t>(loopback_commands), all.end()),
              r.clean_commands);
    // The port as it was found.
    EXPECT_EQ(value("fed_pm_aqm_get_set_fillenable"), 0u);
    EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1, 0}));
    // The lookup entry is freed twice.
    EXPECT_EQ(olvd_kit::calls("al_lookup_free_entry").size(), 2u);
    EXPECT_EQ(postmac_installed, 0);
    EXPECT_EQ(value("tev_nif_mac_tx_enable"), 0u);
    EXPECT_EQ(value("tev_nif_mac_rx_enable"), 0u);
    EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
    EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
    EXPECT_EQ(olvd_kit::calls("aal_l2vpn_free_olvd_cpp_entry").size(), 1u);
    EXPECT_EQ(olvd_kit::calls("aal_port_xcon_ac_cpp_control").back().args[1], 0u);
  }
}

// ---- What the diagnostics peer receives ----

// A PHY loopback request (test id 2) through the handler on the orlith table.
class OrlithPhyRequestTest : public OrlithPhyTest {
 protected:
  // The diagnostics peer that sends requests and records what the handler answers.
  olvd_peer peer_;
};

// The rows expecting {2} are the run whose frames came back and the ports not tested; each failing
// row expects {1}.
TEST_F(OrlithPhyRequestTest, EveryRequestIsAnsweredOnceAndAFailureNeverPasses) {
  const std::vector<peer_row> rows = {
      {"started, the frames came back", [] {}, 1, {2}},
      {"started, the frames were lost", [] {}, 0, {1}},
      {"not started", [] { olvd_kit::set_default("tolv_olvd_packet_loopback_test_async", {0}); }, -1, {1}},
      {"drain query error 1", [this] { command_errors_[26] = 1; }, -1, {1}},
      {"drain query error 5", [this] { command_errors_[26] = 5; }, -1, {1}},
      {"drain query error 22", [this] { command_errors_[26] = 22; }, -1, {1}},
      {"EPF read error 1", [this] { command_errors_[53] = 1; }, -1, {1}},
      {"workaround insert error 1", [this] { command_errors_[61] = 1; }, -1, {1}},
      {"receive-enable update error 1", [this] { command_errors_[47] = 1; }, -1, {1}},
      {"PHY loopback refused", [this] { phy_loopback_answer_ = 1; }, -1, {1}},
      {"LPN query failed", [] { olvd_kit::set_default("fed_ifm_get_local_port_number", {1}); }, -1, {1}},
      {"logical entity query failed", [] { olvd_kit::set_default("fed_ifm_get_le", {1}); }, -1, {1}},
      {"inactive port: not tested", [] { olvd_kit::set_default("fed_ifm_is_port_active", {0}); }, -1, {2}},
      {"KR port: not tested", [this] { use_port(kKr); }, -1, {2}},
      {"unmapped interface",
       [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {2}); },
       -1,
       {1}},
      {"mapping failed",
       [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {5}); },
       -1,
       {1}},
  };
  // Each row starts on kLpn with no command errors and a PHY loopback that is accepted.
  auto start = [this] {
    restart_on(kLpn);
    command_errors_.clear();
    phy_loopback_answer_ = 0;
  };
  // The port as it was found, whatever the run's end.
  auto after = [this] {
    // The balance is checked only when the PHY loopback was not refused.
    if (phy_loopback_answer_ == 0) expect_phy_loopback_balanced();
    EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
    EXPECT_EQ(value("fed_pm_aqm_get_set_fillenable"), 0u);
    EXPECT_EQ(postmac_installed, 0);
  };
  // Every row is sent as test id 2.
  expect_peer_answers(peer_, 2, rows, start, after);
}

// Error 22 from the drain query shows up in the trace, while the peer row for the same error gets
// {1}.
TEST_F(OrlithPhyTest, TransceiverErrorNumberIsTracedNeverAnswered) {
  command_errors_[26] = 22;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "OLVD PHY loopback test: failed with error 22"));
}

// The logical-entity query fails after the PHY loopback is on, so every step taken so far is
// undone.
TEST_F(OrlithPhyTest, FailureAfterThePhyLoopbackUndoesEveryStepLatestFirst) {
  olvd_kit::set_default("fed_ifm_get_le", {1});
  workaround_required_ = 1;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  // The steps taken are 47 on, 26 answering 1, 53 and insert 28; they are undone latest first by
  // removal 29 and then 47 off.
  EXPECT_EQ(commands(), (commands_t{{47, 1}, {26, 1}, {53, 0}, {28, 1}, {29, 0}, {47, 0}}));
  EXPECT_EQ(phy_loopback_calls(), (std::vector<u64>{1, 0}));
  EXPECT_EQ(writes_of("tev_nif_autoneg_duplex_mode"),
            (writes_t{{"tev_nif_autoneg_duplex_mode", 1}, {"tev_nif_autoneg_duplex_mode", 0}}));
  // The run fails before the clean-up callback would be handed over.
  EXPECT_TRUE(olvd_kit::calls("fed_olvd_packet_set_callback").empty());
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

}  // namespace
