// The wyncote port tests against the host stand-in, with the I/O-module
// process's loopback requests and counters scripted per test.
#include <algorithm>
#include <deque>
#include <vector>

#include "lykos_test.h"
#include "olvd_fixture.h"
#include "olvd_kit_board.h"
#include "olvd_ports.h"
#include "ordo_test.h"
#include "slot_common.h"
#include "ztime_test.h"

namespace {

// An arbitrary interface id; the port number the code sees comes from the scripted
// fed_ifm_get_local_port_number, 5 by default.
constexpr u64 kIf = 0x1000;

// The I/O-module process as the tests script it.
struct io_module {
  // Each (lpn, level) the code asks the I/O module to apply, in order; removals holds each lpn
  // whose loopback it asks to remove.
  std::vector<std::pair<u32, u32>> requests;  // (lpn, level)
  std::vector<u32> removals;                  // lpn
  // Answers to requests and removals; 0 makes that step fail.
  u32 request_answer = 1;
  u32 removal_answer = 1;
  // Counter values served one per statistics snapshot through take_front.
  std::deque<u32> dropped;  // one per snapshot
  std::deque<u64> rxbyte;
  std::deque<u64> txbyte;
};
// Points at the current fixture's io_ so the captureless hooks can reach it. Set in the
// constructor and cleared in the destructor.
io_module* g_io = nullptr;

template <class T>
T take_front(std::deque<T>& q) {
  if (q.empty()) return 0;
  T v = q.front();
  if (q.size() > 1) q.pop_front();
  return v;
}

class WyncoteTest : public OlvdTest {
 protected:
  WyncoteTest() {
    g_io = &io_;
    olvd::wyncote_requests = {[](u32, u32 lpn, u32 level) {
                                g_io->requests.emplace_back(lpn, level);
                                return g_io->request_answer;
                              },
                              [](u32, u32 lpn) {
                                g_io->removals.push_back(lpn);
                                return g_io->removal_answer;
                              }};
    // Only the dropped, rx-byte and tx-byte counters are filled; the other out pointers are left
    // untouched. Each snapshot reports success.
    olvd::wyncote_loop_stats = [](u32* dropped, u32*, u32*, u64* rxbyte, u64*, u64* txbyte, u64*,
                                  u32) -> u32 {
      *dropped = take_front(g_io->dropped);
      *rxbyte = take_front(g_io->rxbyte);
      *txbyte = take_front(g_io->txbyte);
      return 1;
    };
    // Installs the wyncote table directly, without start-up. Subblock 0 keeps the port off the
    // MACsec path that the first test takes with 1.
    fed_olvd_get_wyncote_vft(&fed_olvd_vft);
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
    olvd_kit::set_default("fed_ifm_get_subblock", {0});
  }
  ~WyncoteTest() override {
    g_io = nullptr;
    // Clears the chassis keys that WyncoteTxTest sets, so they do not leak into later tests.
    ordo_test_reset();
  }
  // Makes every frame loopback answer 0, so the MAC test must fall back on the counters.
  static void frames_fail() { olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0}); }
  static size_t count(const std::string& name) { return olvd_kit::calls(name).size(); }

  io_module io_;
  VirtualClock clock_;
};

TEST_F(WyncoteTest, PostOnAMacsecPortPassesUntouched) {
  // Subblock 1 makes post pass with no host call other than the subblock query.
  olvd_kit::set_default("fed_ifm_get_subblock", {1});
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 10, 100), 1u);
  EXPECT_EQ(host_calls(), std::vector<std::string>{"fed_ifm_get_subblock"});
}

TEST_F(WyncoteTest, PostLoopsTheMacAndLeavesThePortAsFound) {
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 10, 100), 1u);
  ASSERT_EQ(count("al_set_asic_mac_loopback"), 0u) << "no port-map entry: the MII loopback is not set";
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  // Two STP-state writes: the port's state is changed for the test and written back afterwards.
  EXPECT_EQ(count("al_set_stp_state"), 2u);
}

TEST_F(WyncoteTest, InactivePortsAndStackLinks) {
  olvd_kit::set_default("fed_ifm_get_is_port_active_from_iifid", {0, {0}});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  olvd_kit::set_default("fed_ifm_get_is_port_active_from_iifid", {0, {1}});
  olvd_kit::set_default("ifm_is_intf_distr_stack_link", {1});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u) << "stack link with the link up";
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 0u);
}

TEST_F(WyncoteTest, MacTestAfterFiveFailedFramesCountersDecide) {
  struct Row {
    u32 dropped_after;
    u64 rxbyte_after;
    u32 want;
  } rows[] = {{4, 200, 1}, {3, 200, 0}, {4, 100, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    olvd_kit::reset();
    // The kit reset clears the defaults as well, so the port-number default is set again for each
    // row.
    io_ = {};
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
    frames_fail();
    io_.dropped = {3, r.dropped_after};
    io_.rxbyte = {100, r.rxbyte_after};
    EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), r.want);
    EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 5u);
    // Lpn 5 is put at level 2, then 0, then 2 again.
    const std::vector<std::pair<u32, u32>> levels = {{5, 2}, {5, 0}, {5, 2}};
    EXPECT_EQ(io_.requests, levels);
    EXPECT_EQ(io_.removals, std::vector<u32>{5}) << "the loopback is removed either way";
    EXPECT_EQ(postmac_installed, 0);
  }
}

TEST_F(WyncoteTest, MacTestFailsWhenTheLoopbackCannotBeRemoved) {
  io_.removal_answer = 0;
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 1u);
}

TEST_F(WyncoteTest, MacTestWithoutAFreshSnapshotFailsAndGivesThePortBack) {
  frames_fail();
  io_.dropped = {3, 4};
  // Fails only a statistics-level request after the first one, so the before-snapshot succeeds and
  // a later one does not.
  olvd::wyncote_requests.request = [](u32, u32 lpn, u32 level) -> u32 {
    g_io->requests.emplace_back(lpn, level);
    return !(level == olvd::kLevelStats && g_io->requests.size() > 1);
  };
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "tolv_fed_olvd_run_mac_loopback_test: FED-OLVD: FED_OLVD_STATS proptree set error."));
  EXPECT_EQ(postmac_installed, 0) << "entries removed";
  EXPECT_EQ(count("al_set_stp_state"), 2u) << "STP state written back";
  EXPECT_EQ(count("fed_pm_queue_fill_en"), 2u) << "fill restored";
  EXPECT_EQ(io_.removals, std::vector<u32>{5}) << "loopback removed";
}

TEST_F(WyncoteTest, PhyTestStartedAsynchronouslyLeavesEverythingForTheCleanUp) {
  // Wait 0 starts the frames asynchronously and returns at once. The loopback, the entries and the
  // in-progress flag (the port number, 5) are left for the clean-up call.
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  const auto async = olvd_kit::calls("tolv_olvd_packet_loopback_test_async");
  ASSERT_EQ(async.size(), 1u);
  EXPECT_EQ(async[0].args[7], 20000000u);
  EXPECT_EQ(postmac_installed, 1);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 5);
  EXPECT_TRUE(io_.removals.empty());

  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 1u);
  EXPECT_EQ(io_.removals, std::vector<u32>{5});
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

TEST_F(WyncoteTest, CleanUpWhoseRemovalFailsKeepsTheEntries) {
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  io_.removal_answer = 0;
  // A failed removal makes the clean-up answer 0, keep the entries installed and free no lookup
  // entry.
  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 0u);
  EXPECT_EQ(postmac_installed, 1);
  EXPECT_EQ(count("al_lookup_free_entry"), 0u);
}

TEST_F(WyncoteTest, PhyTestWaitingCleansUpItself) {
  // Wait 1 runs the frames to the end and does the clean-up itself.
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  EXPECT_EQ(io_.removals, std::vector<u32>{5});
  EXPECT_EQ(postmac_installed, 0);
}

class WyncoteTxTest : public WyncoteTest {
 protected:
  WyncoteTxTest() {
    // Two slots of eight ports bound the TX history that the monitoring test compares against.
    ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC", 2);
    ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT", 8);
  }
};

TEST_F(WyncoteTxTest, FirstCallComparesWithZeroAndAStuckCounterRunsTheMacTest) {
  // The history starts at 0, so a first reading of 0 counts as stuck. The MAC test then runs, and
  // it fails because the frames fail and the dropped count stays at 0.
  io_.txbyte = {0};
  frames_fail();
  io_.dropped = {0};
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u)
      << "0 staying 0 is stuck; the MAC test fails";
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 5u);
  olvd_kit::reset();
  olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
  // 64 differs from the 0 stored by the first call, so the counter moved and no MAC test runs.
  io_.txbyte = {64};
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 0u);
}

TEST_F(WyncoteTxTest, StuckOnTheStandbySupervisorsSlotFailsWithoutAMacTest) {
  // Four slots with supervisors in slots 2 and 3; the one in slot 2 is active.
  ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_RED_SUP_UPLINKS", 1);
  root_.write_file("/tmp/rp/proptree/midplane/chassis_type", "TAMBREL4SLOT");
  root_.write_file("/tmp/rp/proptree/mastership/local-rp-slot", "0");
  lykos_test_set_active(0, 0);
  io_.txbyte = {0};
  olvd_kit::set_default("fed_oir_lib_get_pslot_from_vslot", {3});
  // Slot 3 holds the standby supervisor, so a stuck counter there fails without a MAC test.
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 0u);
  olvd_kit::set_default("fed_oir_lib_get_pslot_from_vslot", {2});
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u)
      << "the active supervisor's slot runs the MAC test";
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 1u);
  // Board and mastership state is not undone by the fixture's destructor, so it is reset here.
  kavmodslot::reset_all();
  lykos_test_reset();
}

TEST_F(WyncoteTxTest, PortsOutsideTheHistoryFail) {
  io_.txbyte = {64};
  // Lpn 0 and lpn 9 fall outside ports 1 to 8, so both fail.
  for (u32 lpn : {0u, 9u}) {
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {lpn}});
    EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u) << lpn;
  }
  // Slot 3 is beyond the two slots, so port 5 there fails and the error trace names 3/5.
  olvd_kit::set_default("fed_oir_lib_get_pslot_from_vslot", {3});
  olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "tx_monitoring_test: Slot/Port: 3/5 outside the TX history"), 1u);
}

TEST_F(WyncoteTxTest, NoSlotCountNoHistory) {
  // Clearing the chassis keys leaves no slot count, so no history can be built.
  ordo_test_reset();
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "tx_monitoring_test: Failed get NUM_SLOTS"));
}

TEST_F(WyncoteTest, PmaRestoreSkippedOrOnADownlinkTouchesNoDriver) {
  olvd_kit::boards board;
  // Six ports with lpn 1 to 6; the last one, lpn 6, is the downlink.
  std::vector<bsp_port_config> ports(6);
  for (u8 i = 0; i < ports.size(); ++i) ports[i].lpn = static_cast<u8>(i + 1);
  ports[5].downlink = 1;
  bsp_board_config& cfg = board.add(300, 1, 0);
  cfg.num_ports = static_cast<u8>(ports.size());
  cfg.ports = ports.data();
  board.install(300);
  // A fifth argument of 1 skips the restore, and lpn 6 is skipped as the downlink.
  restore_pma_rate(5, 0, 3, 0, 1, 2);
  restore_pma_rate(6, 0, 3, 0, 0, 2);
  EXPECT_EQ(count("tev_nif_pma_rate"), 0u);
  // Only this call reaches the driver; its third argument, 3, arrives as the driver's fourth, with
  // 1 as the sixth.
  restore_pma_rate(5, 0, 3, 0, 0, 2);
  const auto pma = olvd_kit::calls("tev_nif_pma_rate");
  ASSERT_EQ(pma.size(), 1u);
  EXPECT_EQ(pma[0].args[3], 3u);
  EXPECT_EQ(pma[0].args[5], 1u) << "written";
}

}  // namespace
