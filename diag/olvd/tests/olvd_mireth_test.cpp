// The mireth port tests against the host stand-in, the driver's counter record
// scripted through its stand-in.
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

#include "olvd_fixture.h"
#include "olvd_peer.h"
#include "olvd_ports.h"
#include "ordo_test.h"
#include "platformapi_fwd_test.h"
#include "ztime_test.h"

namespace {

// kIf is the interface every test runs on. The failed-read trace prints it in decimal, as 4096.
constexpr u64 kIf = 0x1000;

// The I/O-module process's answers.
struct io_module {
  // requests holds (LPN, level) for each loopback asked of the I/O module; removals holds each LPN
  // whose loopback was removed.
  std::vector<std::pair<u32, u32>> requests;
  std::vector<u32> removals;
};
// The handlers reach the current fixture's record through this pointer. The constructor sets it
// and the destructor clears it.
io_module* g_io = nullptr;

class MirethTest : public OlvdTest {
 protected:
  // The host answers LPN 5, and the port map gives asic 1, slice 2, core 3, mac 4 and MAC context
  // 5. The EPF clear's arguments are checked against these fields.
  MirethTest() {
    g_io = &io_;
    olvd::mireth_requests = {[](u32, u32 lpn, u32 level) -> u32 {
                               g_io->requests.emplace_back(lpn, level);
                               return 1;
                             },
                             [](u32, u32 lpn) -> u32 {
                               g_io->removals.push_back(lpn);
                               return 1;
                             }};
    fed_olvd_get_mireth_vft(&fed_olvd_vft);
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
    platform_port_map entry{};
    entry.asic = 1;
    entry.slice = 2;
    entry.core = 3;
    entry.mac = 4;
    entry.mac_context = 5;
    platform_test_set_port_map(1, 5, &entry);
  }
  ~MirethTest() override {
    g_io = nullptr;
    // The destructor clears the chassis keys that MirethTxTest sets.
    ordo_test_reset();
  }
  // The driver's record answers the next calls with these dropped and
  // transmitted-byte counts, one call each (the last one repeats).
  void driver_counts(std::deque<std::pair<u64, u64>> counts) {
    counts_ = std::move(counts);
    // The hook fills the record that argument 3 points to. Each call uses up the front pair, but
    // the last pair stays: {{7,0},{8,0}} reads 7, then 8 on every later call. An empty deque
    // leaves the record as it was.
    olvd_kit::on("tev_nif_get_olvd_stats", [this](const olvd_kit::call& c, olvd_kit::answer&) {
      auto* rec = reinterpret_cast<nif_olvd_stats*>(static_cast<uintptr_t>(c.args[3]));
      if (counts_.empty()) return;
      rec->frames.framesDropped = counts_.front().first;
      rec->txBytes = counts_.front().second;
      if (counts_.size() > 1) counts_.pop_front();
    });
  }
  // frames_fail makes every packet loopback answer 0, a lost frame.
  static void frames_fail() { olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0}); }
  static size_t count(const std::string& name) { return olvd_kit::calls(name).size(); }

  io_module io_;
  std::deque<std::pair<u64, u64>> counts_;
  VirtualClock clock_;
};

TEST_F(MirethTest, InactivePortOrStackLinkIsNotRun) {
  // For an inactive port, the MAC and PHY tests return 2 and POST returns 1. A distributed stack
  // link is skipped the same way, and no frame is sent.
  olvd_kit::set_default("fed_ifm_get_is_port_active_from_iifid", {0, {0}});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 2u);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 1, 0), 1u);
  olvd_kit::set_default("fed_ifm_get_is_port_active_from_iifid", {0, {1}});
  olvd_kit::set_default("ifm_is_intf_distr_stack_link", {1});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 2u);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 2u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 0u);
}

TEST_F(MirethTest, PostClearsTheEpfStatusWithTheEntryFieldsInOrder) {
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 1, 0), 1u);
  const auto clear = olvd_kit::calls("al_nif_mac_epf_fifo_depth_status_clear");
  ASSERT_EQ(clear.size(), 1u);
  // The EPF clear takes the map's fields in the order asic, core, slice, mac, context. The match
  // mask is set to 1 and then back to 0.
  EXPECT_EQ(clear[0].args, (std::vector<u64>{1, 3, 2, 4, 5}));
  const auto mask = olvd_kit::calls("aal_olvd_port_set_match_mask");
  ASSERT_EQ(mask.size(), 2u);
  EXPECT_EQ(mask[0].args[2], 1u);
  EXPECT_EQ(mask[1].args[2], 0u);
  EXPECT_EQ(postmac_installed, 0);
}

TEST_F(MirethTest, PostOnAStackLinkOnVlan4094UsesTheHandlePathUnderTheFilter) {
  // With the 4K VLAN filter and default VLAN 4094, a stack link reads its STP state once and sets
  // it twice through the al_ calls. A port that is not a stack link does this through the
  // VLAN-filter calls. The counts add up across both runs.
  platform_test_set_4k_vlan_filter(1);
  olvd_kit::set_default("fed_pm_get_default_vlan", {1, {4094}});
  olvd_kit::set_default("ifm_is_intf_distr_stack_link", {1});
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 1, 0), 1u);
  EXPECT_EQ(count("al_get_stp_state"), 1u);
  EXPECT_EQ(count("al_set_stp_state"), 2u);
  EXPECT_EQ(count("aal_vlan_filter_get_stp_state"), 0u);
  olvd_kit::set_default("ifm_is_intf_distr_stack_link", {0});
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 1, 0), 1u);
  EXPECT_EQ(count("aal_vlan_filter_get_stp_state"), 1u);
  EXPECT_EQ(count("aal_vlan_filter_set_stp_state"), 2u);
}

TEST_F(MirethTest, MissingVlanFallsBackToVlan1) {
  // No LE handle exists for VLAN 30, so the error is traced and every STP handle lookup uses VLAN
  // 1. The test still returns 1.
  olvd_kit::set_default("aal_get_le_handle_from_vlan", {0});
  olvd_kit::set_default("fed_pm_get_default_vlan", {1, {30}});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "tolv_fed_olvd_run_mac_loopback_test: vlan 30 not yet created"));
  const auto handles = olvd_kit::calls("aal_get_stp_handle_from_vlan_id");
  ASSERT_FALSE(handles.empty());
  for (const auto& h : handles) EXPECT_EQ(h.args[0], 1u);
}

TEST_F(MirethTest, AfterFiveFailedFramesTheDriversDroppedCountDecides) {
  // All five frames fail, and the dropped count is read as 7, then 8. The test still returns 1 and
  // removes LPN 5's loopback.
  frames_fail();
  driver_counts({{7, 0}, {8, 0}});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 5u);
  EXPECT_EQ(io_.removals, std::vector<u32>{5});
}

TEST_F(MirethTest, TheDriverStubLeavesZerosAndFiveFailedFramesFail) {
  frames_fail();
  // Without driver_counts, the record stays zero, so five failed frames make both POST and the MAC
  // test return 0. Across both runs, only one removal is recorded.
  EXPECT_EQ(tolv_fed_post_run_loopback_test(kIf, 0, 3, nullptr, 1, 0), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_EQ(io_.removals, std::vector<u32>{5}) << "the loopback is removed";
  nif_olvd_stats out;
  // The output is filled with 0xA5, so the zero checks prove that the routine writes zeros itself.
  std::memset(&out, 0xA5, sizeof out);
  EXPECT_EQ(olvd::olvd_asic_get_loop_stats(kIf, 0, &out), 1u);
  EXPECT_EQ(out.frames.framesDropped, 0u) << "zeroed before the call";
  EXPECT_EQ(out.txFrames, 0u);
}

TEST_F(MirethTest, FailedCounterReadZeroesTheOutputs) {
  // When the counter call answers 2, the routine returns 0, zeroes the output and traces the
  // error.
  olvd_kit::set_default("tev_nif_get_olvd_stats", {2});
  nif_olvd_stats out;
  std::memset(&out, 0xA5, sizeof out);
  EXPECT_EQ(olvd::olvd_asic_get_loop_stats(kIf, 0, &out), 0u);
  EXPECT_EQ(out.frames.framesDropped, 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "olvd_asic_get_loop_stats: Failed to get olvd stats for the IF:4096"));
}

TEST_F(MirethTest, PhyTestFailsOnADownOrUnreadableLink) {
  // A down link (answer 0, value 0) or a failed link query (answer 2) makes the PHY test return 0
  // without asking the I/O module for a loopback.
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  olvd_kit::set_default("fed_pm_is_link_up", {2, {1}});
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  EXPECT_TRUE(io_.requests.empty());
}

class MirethRequestTest : public MirethTest {
 protected:
  olvd_peer peer_;
};

// On mireth the PHY loopback runs to its end before the request is answered.
TEST_F(MirethRequestTest, PhyLoopbackRequestsAreAnsweredOnceAndAFailureNeverPasses) {
  // In each row, a pass or an untested inactive port is answered with 2; a lost frame, a down or
  // unreadable link, or an unmapped interface is answered with 1.
  const std::vector<peer_row> rows = {
      {"passed", [] {}, -1, {2}},
      {"frame lost", [] { frames_fail(); }, -1, {1}},
      {"down link",
       [] {
         olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
       },
       -1,
       {1}},
      {"link query failed",
       [] {
         olvd_kit::set_default("fed_pm_is_link_up", {2, {1}});
       },
       -1,
       {1}},
      {"inactive port: not tested",
       [] {
         olvd_kit::set_default("fed_ifm_get_is_port_active_from_iifid", {0, {0}});
       },
       -1,
       {2}},
      {"unmapped interface",
       [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {2}); },
       -1,
       {1}},
  };
  // start runs before each row. kit reset wipes the LPN answer, so it is set again, and the I/O
  // record is emptied.
  auto start = [this] {
    olvd_kit::reset();
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {5}});
    syshw_test_set_mireth(1);
    io_ = {};
  };
  expect_peer_answers(peer_, 2, rows, start, [] {});
}

TEST_F(MirethTest, PhyTestRunsOnceAndRemovesTheLoopback) {
  // With the last argument 0, exactly one frame is sent, LPN 5's loopback is removed, and no test
  // stays in progress.
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 1u);
  EXPECT_EQ(io_.removals, std::vector<u32>{5});
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

TEST_F(MirethTest, ScratchTestIsTheDriversStub) {
  // The scratch test returns 1 with the driver call's default answer, and 0 when that call answers
  // 2.
  EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 1u);
  olvd_kit::set_default("tev_nif_nug_scratch_reg_test", {2});
  EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 0u);
}

class MirethTxTest : public MirethTest {
 protected:
  MirethTxTest() {
    // The chassis has two slots, with 8 ports per slot, or 4 under the V0 key.
    // BreakoutDecidesThePortsPerSlot chooses between these.
    ordo_test_set(1, "ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_CC", 2);
    ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT", 8);
    ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT_V0", 4);
  }
};

TEST_F(MirethTxTest, UnchangedCountIsNotIncremented) {
  driver_counts({{0, 0}});
  // A count of 0 read after 0 gives 2. A count of 64 after 0 gives 1, and 64 read again gives 2.
  // No frame is sent.
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 2u) << "0 staying 0";
  driver_counts({{0, 64}});
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), 2u);
  EXPECT_EQ(count("tolv_olvd_packet_loopback_test"), 0u);
}

TEST_F(MirethTxTest, BreakoutDecidesThePortsPerSlot) {
  struct Row {
    bool breakout;
    const char* enable;  // null: absent
    u32 lpn;             // 5 is inside 8 ports, outside 4
    u32 want;
  } rows[] = {{false, nullptr, 5, 1}, {true, nullptr, 5, 0}, {true, "0", 5, 0},
              {true, "0x1", 5, 1},    {true, "junk", 5, 0},  {true, "12", 5, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.enable ? r.enable : "(absent)");
    // The mireth state is reset and the handlers are installed again for every row, so no row sees
    // an earlier one's counts.
    olvd::reset_mireth();
    olvd::mireth_requests = {[](u32, u32, u32) -> u32 { return 1; }, [](u32, u32) -> u32 { return 1; }};
    ordo_test_set(0, "ORDOKEY_CHASSIS_ATTRS_CLI_BREAKOUT_MODE", r.breakout);
    root_.make_dirs("/tmp/rp/proptree");
    if (r.enable)
      root_.write_file("/tmp/rp/proptree/breakout_enable", r.enable);
    else
      std::filesystem::remove(root_.path("/tmp/rp/proptree/breakout_enable"));
    driver_counts({{0, 64}});
    EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(kIf, 0, 0), r.want);
  }
}

}  // namespace
