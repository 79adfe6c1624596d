// The brenn MAC loopback and PMA-rate restore: port commands to the port's
// MAC object, recorded with the host's calls.
#include <algorithm>
#include <functional>
#include <map>

#include "olvd_orlith_fixture.h"
#include "olvd_peer.h"
#include "ztime_test.h"

namespace {

// The port-object library's command entry: reads answer the values of
// g_port_values (command 69 stores one byte, as the MAC object does), every
// command answers g_port_answers[code] (0 when absent) with a zero status.
std::map<u32, u32> g_port_values;
std::map<u32, u32> g_port_answers;

}  // namespace

// Stands in for the port-object library. Codes 4, 6, 69 and 125 are reads: the stored value from
// g_port_values is written into req->input and recorded. Every other code is a write, and the u32
// the caller placed in req->input is recorded instead. For example, with g_port_values[69] = 1,
// the caller's byte becomes 1 and the call is logged as (port, 69, 1).
extern "C" u32 dev_port_command(void* port_obj, dev_port_cmd_req* req) {
  const u32 code = req->code;
  // Only these four codes count as reads. Every other code, such as 5, 7, 70, 100 or 143, is
  // logged with the value it carries, which is what the expected command lists compare.
  const bool read = code == 4 || code == 6 || code == 69 || code == 125;
  u64 shown = 0;
  // Code 69 fills a single byte, so a one-byte answer buffer is never written past. Its recorded
  // value is still the full map entry.
  if (read && code == 69) {
    *static_cast<u8*>(req->input) = static_cast<u8>(g_port_values[code]);
    shown = g_port_values[code];
  } else if (read) {
    *static_cast<u32*>(req->input) = g_port_values[code];
    shown = g_port_values[code];
  } else {
    // A write's value is read as a u32 from req->input, so every write command used here must pass
    // at least four readable bytes.
    shown = *static_cast<u32*>(req->input);
  }
  *static_cast<u32*>(req->output) = 0;
  // Logged under "dev_port_command" as (target object, code, value) with a zero result;
  // port_commands() and codes() read these records back in call order.
  olvd_kit::take("dev_port_command", {olvd_kit::word(port_obj), code, shown}, 0, {});
  // operator[] inserts a zero entry for a code with no answer set, so unscripted commands succeed.
  // The constructor clears both maps so these entries do not carry over between tests.
  return g_port_answers[code];
}

namespace {

using commands_t = std::vector<std::pair<u32, u64>>;

class BrennTest : public OrlithTest {
 protected:
  // Each test starts from a fresh fixture, with every read answering 0 and every port command
  // succeeding until a test stores otherwise.
  explicit BrennTest(u16 board_id = kBoard) : OrlithTest(board_id) {
    fed_olvd_vft_init(41, 0);
    g_port_values.clear();
    g_port_answers.clear();
  }
  // The port commands, in order, as (code, value sent or answered).
  static commands_t port_commands() {
    commands_t out;
    // Every MAC-loopback port command must target the port's MAC object. A command sent to any
    // other object fails here, even if its code and value match.
    for (const olvd_kit::call& c : olvd_kit::calls("dev_port_command")) {
      EXPECT_EQ(c.args[0], olvd_kit::word(mac_obj()));
      out.emplace_back(static_cast<u32>(c.args[1]), c.args[2]);
    }
    return out;
  }
  // The MAC object is reached through the port context's asic_port_obj, so this dereferences ctx()
  // and must not be called once a test has nulled the context.
  static void* mac_obj() { return static_cast<fed_asic_port_obj*>(ctx()->asic_port_obj)->mac_obj; }
  // The context of kLpn, taken from virtual_port_context; MissingPortContextFailsWithoutCommands
  // sets it to nullptr.
  static fed_port_ctx* ctx() { return static_cast<fed_port_ctx*>(virtual_port_context[kLpn].port_ctx); }
};

// With the link down (fed_pm_is_link_up defaults to 0), command 69 answering 1, the EPF read
// answering 3 and a PMA rate of 4, every step of the MAC loopback runs and each change is undone.
TEST_F(BrennTest, MacLoopbackOnADownPortWithTheWorkaroundRestoresEverything) {
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
  g_port_values[69] = 1;
  g_port_values[125] = 3;
  set_value("tev_nif_pma_rate", 4);
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  // Traced: reads 4 and 6 answer 0, so 5 and 7 are sent as 1; 69 and 125 answer 1 and 3; 70 sends
  // 0; loopback 100 goes on then off; 5 and 7 return to the 0 read; and 143 writes the EPF value 3
  // back.
  EXPECT_EQ(port_commands(), (commands_t{{4, 0},
                                         {5, 1},
                                         {6, 0},
                                         {7, 1},
                                         {69, 1},
                                         {125, 3},
                                         {70, 0},
                                         {100, 1},
                                         {100, 0},
                                         {5, 0},
                                         {7, 0},
                                         {143, 3}}));
  // The rate read by MAC port number and restored at the start and the end.
  std::vector<u32> rates;
  // Only the rate writes are kept, in order. The two entries of 4 are the value read earlier,
  // written at the start and again at the end.
  for (const auto& w : writes())
    if (w.first == "tev_nif_pma_rate") rates.push_back(w.second);
  EXPECT_EQ(rates, (std::vector<u32>{4, 4}));
  // Every PMA-rate call, read or write, carries kMacPort as its fourth argument.
  for (const olvd_kit::call& c : olvd_kit::calls("tev_nif_pma_rate")) EXPECT_EQ(c.args[3], kMacPort);
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "MAC Loopback Succeeded for IF:4096 Asic:0 Port:0"));
}

// With the link up by default and reads 4 and 6 answering 1, no 70, 125 or 143 is sent. Commands 5
// and 7 are sent after the loopback with the 1 that was read.
TEST_F(BrennTest, UpPortSkipsTheWorkaroundAndTheRateRestore) {
  g_port_values[69] = 1;
  g_port_values[4] = 1;
  g_port_values[6] = 1;
  ASSERT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 1u);
  EXPECT_EQ(port_commands(), (commands_t{{4, 1}, {6, 1}, {69, 1}, {100, 1}, {100, 0}, {5, 1}, {7, 1}}));
  EXPECT_TRUE(olvd_kit::calls("tev_nif_pma_rate").size() == 1u);  // the read
}

// A status of 6 on command 69 fails the run before any loopback command 100 is sent, and the error
// trace shows rr = 0, rv = 6.
TEST_F(BrennTest, FailingWorkaroundQueryFailsBeforeTheLoopback) {
  g_port_answers[69] = 6;
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  for (const auto& c : port_commands()) EXPECT_NE(c.first, 100u);
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR,
                "tolv_fed_olvd_run_mac_loopback_test:Error - Unable to get is_drain_en_wrkarnd_rqdfor "
                "asic_num:0, asic_port:0, rr = 0, rv = 6"));
}

// Command 69 answering 1 on a down link reaches the EPF read, and its status of 9 ends the test
// with that number traced.
TEST_F(BrennTest, EpfReadErrorFailsTheTest) {
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
  g_port_values[69] = 1;
  g_port_answers[125] = 9;
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR,
                        "FED-OLVD: Failed GET_EPF_FILL_ENABLE, for asic_num:0, asic_port:0, rr = 0, rv = 9"));
}

// Scripted answers are queued per function: the frame-stats read first answers status 1, then a
// count of 10, and the stats counter gives 100 then 105. With the packet test passing, the run
// still returns 0 and traces both errors.
TEST_F(BrennTest, LostFramesFailWhenTheFrameCounterWasNotReadBefore) {
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
  olvd_kit::script("al_olvd_get_frame_stats", {1});
  olvd_kit::script("al_olvd_get_frame_stats", {0, {10, 0, 0}});  // the port's earlier count
  olvd_kit::script("al_read_stats_counter", {0, {0, 100}});
  olvd_kit::script("al_read_stats_counter", {0, {0, 105}});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Failed to read counters before the frames IF:4096 Asic:0 Port:0"));
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "tolv_fed_olvd_run_mac_loopback_test: Failed Loopback Test IF:4096"));
}

// With no port context, the run fails before any port command is issued.
TEST_F(BrennTest, MissingPortContextFailsWithoutCommands) {
  virtual_port_context[kLpn].port_ctx = nullptr;
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "tolv_fed_olvd_run_mac_loopback_test: Error: Context is NULL on Lpn:1"));
  EXPECT_TRUE(olvd_kit::calls("dev_port_command").empty());
}

// Only kLpn gets a rate write (5); the kDownlink call writes nothing. The scripted status 1 on the
// next set is traced with the asic (2) and port (9) passed in.
TEST_F(BrennTest, RestorePmaRateSkipsDownlinksAndTracesFailures) {
  restore_pma_rate(kLpn, 0, 0, kMacPort, 0, 5);
  restore_pma_rate(kDownlink, 0, 0, kMacPort, 0, 6);
  EXPECT_EQ(writes(), (std::vector<std::pair<std::string, u32>>{{"tev_nif_pma_rate", 5}}));
  olvd_kit::script("tev_nif_pma_rate", {1});
  restore_pma_rate(kLpn, 2, 9, kMacPort, 0, 7);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "restore_pma_rate:Unable to set Pma Rate in Zemra for Asic:2, Port:9"));
}

// ---- PHY loopback ----

class BrennPhyTest : public BrennTest {
 protected:
  // Speed 1 is set on the port configuration, and a SerDes object is attached, so commands meant
  // for it can be told apart from those sent to the MAC object.
  explicit BrennPhyTest(u16 board_id = kBoard) : BrennTest(board_id) {
    port_config().speed = 1;
    asic_port_obj_.serdes_obj = &serdes_obj_;
  }
  // Only codes are kept, because PHY-loopback commands go to more than one object and
  // port_commands() would reject those not aimed at the MAC object.
  static std::vector<u32> codes() {
    std::vector<u32> out;
    for (const olvd_kit::call& c : olvd_kit::calls("dev_port_command"))
      out.push_back(static_cast<u32>(c.args[1]));
    return out;
  }
  int serdes_obj_ = 0;
  VirtualClock clock_;
};

// The waited run (last argument 1) with command 69 answering 1. Entry 5 of the list, code 11, is
// the one sent to serdes_obj_. The PHY loopback is set to 1 then back to 0, duplex returns to 0,
// and no test is left in progress.
TEST_F(BrennPhyTest, WaitedLoopbackSendsTheCommandsAndCleansUp) {
  g_port_values[69] = 1;  // required; the EPF does not fill
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  EXPECT_EQ(codes(), (std::vector<u32>{69, 125, 70, 131, 45, 11, 4, 5, 6, 7, 131, 69, 143, 5, 7}));
  const auto cmds = olvd_kit::calls("dev_port_command");
  EXPECT_EQ(cmds[5].args[0], olvd_kit::word(&serdes_obj_));  // lane tuning asks the SerDes object
  std::vector<u64> loopback;
  for (const olvd_kit::call& c : olvd_kit::calls("xcvr_post_set_phy_loopback")) loopback.push_back(c.args[1]);
  EXPECT_EQ(loopback, (std::vector<u64>{1, 0}));
  EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);  // forced to full, then back
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  EXPECT_EQ(postmac_installed, 0);
  EXPECT_EQ(olvd_l2handle, nullptr);
}

// A direct-drive port answers 3 before touching the port: no commands are sent, the duplex mode is
// not changed, and nothing is left in progress.
TEST_F(BrennPhyTest, DirectDrivePortAnswersThreeUntouched) {
  use_port(kDirectDrive);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 3u);
  EXPECT_TRUE(codes().empty());
  EXPECT_TRUE(olvd_kit::calls("tev_nif_autoneg_duplex_mode").empty());
  EXPECT_TRUE(
      vtlog_has(VTLOG_NOTICE, "tolv_fed_olvd_run_phy_loopback_test: LPN:8 - Direct Drive port with No PHY"));
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

// A non-waiting run (last argument 0) while running_brenn_post is set: the async packet test gets
// 200000000 as its eighth argument, and the PHY loopback is cleared again within the run. The
// global is reset at the end so later tests see it off.
TEST_F(BrennPhyTest, AsynchronousStartDuringThePostIsCleanedUpBeforePassing) {
  running_brenn_post = 1;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  EXPECT_EQ(olvd_kit::calls("tolv_olvd_packet_loopback_test_async").at(0).args[7], 200000000u);
  EXPECT_EQ(olvd_kit::calls("xcvr_post_set_phy_loopback").size(), 2u);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  running_brenn_post = 0;
}

// Outside the post, the async start leaves the PHY in loopback and reports kLpn as in progress.
// Only tolv_fed_olvd_clean_phy_loopback_test() makes the second loopback call.
TEST_F(BrennPhyTest, AsynchronousStartOutsideThePostLeavesTheLoopback) {
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 0), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_post_set_phy_loopback").size(), 1u);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), kLpn);
  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 1u);
  EXPECT_EQ(olvd_kit::calls("xcvr_post_set_phy_loopback").size(), 2u);
}

// When lane tuning (11) answers 4, the run fails but still turns the PHY loopback off after
// turning it on.
TEST_F(BrennPhyTest, FailingLaneTuningTakesThePhyOutOfLoopback) {
  g_port_answers[11] = 4;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  std::vector<u64> loopback;
  for (const olvd_kit::call& c : olvd_kit::calls("xcvr_post_set_phy_loopback")) loopback.push_back(c.args[1]);
  EXPECT_EQ(loopback, (std::vector<u64>{1, 0}));
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

// Each row restarts on its port. Only kLpn sends command 131, twice; kinds 4 and 7 and the polled
// port send none.
TEST_F(BrennPhyTest, ReceiveEnableUpdateSkipsKindsFourAndSevenAndPolledLinks) {
  const struct {
    u32 lpn;
    size_t updates;
  } rows[] = {{kLpn, 2}, {kKind4, 0}, {kKind7, 0}, {kPolled, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lpn);
    restart_on(r.lpn);
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
    const std::vector<u32> sent = codes();
    EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), 131u)), r.updates);
  }
}

// Each row sets the FRU id, the PMA rate read, the CSR set-up's module answer and the earlier 10G
// status. It then expects a count of rate reads and of 1G SerDes configurations for uplink port
// kFruUplink.
TEST_F(BrennPhyTest, UplinkModulePortWithoutAModuleGoesToOneGig) {
  struct row {
    const char* name;
    u16 fru_id;
    u32 rate;  // the PMA rate read
    u32 module_answered, prev_10g;
    size_t rate_reads, serdes;
  };
  const row rows[] = {
      {"reconfigured", kFruId, 4, 0, 0, 1, 1},   {"FRU 808", 808, 4, 0, 0, 1, 0},
      {"FRU 809", 809, 4, 0, 0, 1, 0},           {"FRU 826", 826, 4, 0, 0, 1, 0},
      {"already 1G", kFruId, 1, 0, 0, 1, 0},     {"module found by the CSR set-up", kFruId, 4, 1, 0, 0, 0},
      {"was 10G before", kFruId, 4, 0, 1, 0, 0},
  };
  // Only the first row reconfigures. In every row the CSR set-up runs once, the rate is read at
  // most once and never written, and no pluggable port mode update is made.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    restart_on(kFruUplink);
    virtual_port_context[kFruUplink].fru_id = r.fru_id;
    set_value("tev_nif_pma_rate", r.rate);
    csr_module_present_ = r.module_answered;
    prev_10g_status_ = r.prev_10g;
    ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
    EXPECT_EQ(olvd_kit::calls("xcvr_pluggable_olvd_csr_setup").size(), 1u);
    EXPECT_EQ(olvd_kit::calls("tev_nif_pma_rate").size(), r.rate_reads);
    const auto serdes = olvd_kit::calls("config_uplink_serdes");
    ASSERT_EQ(serdes.size(), r.serdes);
    // The SerDes call gets the uplink's context, then 4, 12 and 1, and the transmit gap is left at
    // 12.
    if (r.serdes) {
      EXPECT_EQ(serdes[0].args[0], olvd_kit::word(&ports_[kFruUplink].ctx));
      EXPECT_EQ(serdes[0].args[1], 4u);
      EXPECT_EQ(serdes[0].args[2], 12u);
      EXPECT_EQ(serdes[0].args[3], 1u);
      EXPECT_EQ(value("tev_nif_mac_transmit_ipg"), 12u) << "SGMII's gap, left for the port";
      EXPECT_TRUE(vtlog_has(VTLOG_NOTICE,
                            "tolv_fed_olvd_run_phy_loopback_test: Configured Tx IPG as SGMII on LPN:5"));
    }
    EXPECT_TRUE(olvd_kit::calls("update_pluggable_port_mode").empty());
    for (const olvd_kit::call& c : olvd_kit::calls("tev_nif_pma_rate"))
      EXPECT_EQ(c.args[5], 0u) << "read only";
  }
}

// Each row fails one uplink step, or clears the FRU id, and the run must fail with its trace. The
// port must also be handed back untouched: nothing in progress, duplex 0, no PHY loopback and no
// receive-enable update.
TEST_F(BrennPhyTest, UplinkModuleFailuresEndTheTestBeforeThePhy) {
  struct row {
    const char* name;
    const char* trace;
    std::function<void()> spoil;
  };
  const row rows[] = {
      {"CSR set-up", "tolv_fed_olvd_run_phy_loopback_test: Unable to do CSR setup on Lpn:5",
       [this] { csr_answer_ = 0; }},
      {"PMA rate",
       "tolv_fed_olvd_run_phy_loopback_test:Unable to get Pma Rate in Zemra for the uplink module",
       [] { olvd_kit::set_default("tev_nif_pma_rate", {1}); }},
      {"1G SerDes", "Unable to config uplink 1G serdes  asic:0, port:0, lpn=5",
       [] { olvd_kit::set_default("config_uplink_serdes", {1}); }},
      {"SGMII IPG", "tolv_fed_olvd_run_phy_loopback_test:Unable to set SGMII Tx IPG in ASIC:0 Port:0, Lpn:5",
       [] { olvd_kit::set_default("tev_nif_mac_transmit_ipg", {1}); }},
      // The port is given back whole: no flag left set, the duplex reverted.
      {"FRU id 0", "Error - Failed to get fru_id:0 ", [] { virtual_port_context[kFruUplink].fru_id = 0; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Fakes are reset and the CSR answer set to success before spoil() runs, so each row breaks
    // only its own step. This is also why the FRU id is cleared after use_port().
    restart_fakes();
    csr_answer_ = 1;
    use_port(kFruUplink);
    r.spoil();
    EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
    EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.trace));
    EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
    EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
    EXPECT_TRUE(olvd_kit::calls("xcvr_post_set_phy_loopback").empty());
    for (u32 code : codes()) EXPECT_NE(code, 131u) << "the receive-enable update comes after the module";
  }
}

class BrennCrPhyTest : public BrennPhyTest {
 protected:
  // The same PHY fixture on board 17170, where kind-7 ports are tested.
  BrennCrPhyTest() : BrennPhyTest(17170) {}
};

// Although read 6 found receive on, the last command of the post run is 7 with value 0, and no 131
// is sent.
TEST_F(BrennCrPhyTest, KindSevenPortDuringThePostEndsWithReceiveOff) {
  use_port(kKind7);
  g_port_values[6] = 1;  // receive was on
  running_brenn_post = 1;
  ASSERT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 1u);
  running_brenn_post = 0;
  const auto cmds = olvd_kit::calls("dev_port_command");
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back().args[1], 7u);
  EXPECT_EQ(cmds.back().args[2], 0u);
  for (const olvd_kit::call& c : cmds) EXPECT_NE(c.args[1], 131u);  // kind 7: no receive-enable update
}

// ---- What the diagnostics peer receives ----

class BrennRequestTest : public BrennPhyTest {
 protected:
  // Before each row, start() restarts on kLpn and empties both maps. After each row, after()
  // checks the PHY loopback is balanced when it was accepted, and that duplex and
  // postmac_installed are back at 0.
  void expect_answers(u32 test_id, const std::vector<peer_row>& rows) {
    auto start = [this] {
      restart_on(kLpn);
      g_port_values.clear();
      g_port_answers.clear();
    };
    // The port as it was found, whatever the run's end.
    auto after = [this] {
      if (phy_loopback_answer_ == 0) expect_phy_loopback_balanced();
      EXPECT_EQ(value("tev_nif_autoneg_duplex_mode"), 0u);
      EXPECT_EQ(postmac_installed, 0);
    };
    expect_peer_answers(peer_, test_id, rows, start, after);
  }
  olvd_peer peer_;
};

// The EPF and insert rows call required() first, so command 69 answers 1 as in the waited run
// where 125 and 70 are sent. The other rows change one answer or fake.
TEST_F(BrennRequestTest, PhyLoopbackRequestsAreAnsweredOnceAndAFailureNeverPasses) {
  // Where the workaround applies: required, the EPF does not fill.
  auto required = [] { g_port_values[69] = 1; };
  expect_answers(
      2,
      {
          {"started, the frames came back", [] {}, 1, {2}},
          {"started, the frames were lost", [] {}, 0, {1}},
          {"workaround query error 1", [] { g_port_answers[69] = 1; }, -1, {1}},
          {"EPF read error 1",
           [&] {
             required();
             g_port_answers[125] = 1;
           },
           -1,
           {1}},
          {"EPF read error 5",
           [&] {
             required();
             g_port_answers[125] = 5;
           },
           -1,
           {1}},
          {"EPF read error 22",
           [&] {
             required();
             g_port_answers[125] = 22;
           },
           -1,
           {1}},
          {"workaround insert error 1",
           [&] {
             required();
             g_port_answers[70] = 1;
           },
           -1,
           {1}},
          {"receive-enable update error 1", [] { g_port_answers[131] = 1; }, -1, {1}},
          {"receive PCS reset error 1", [] { g_port_answers[45] = 1; }, -1, {1}},
          {"lane tuning error 1", [] { g_port_answers[11] = 1; }, -1, {1}},
          {"PHY loopback refused", [this] { phy_loopback_answer_ = 1; }, -1, {1}},
          {"LPN query failed", [] { olvd_kit::set_default("fed_ifm_get_local_port_number", {1}); }, -1, {1}},
          {"inactive port: not tested",
           [] { olvd_kit::set_default("fed_ifm_is_port_active", {0}); },
           -1,
           {2}},
          {"port without PHY: not tested", [this] { use_port(kDirectDrive); }, -1, {2}},
          {"unmapped interface",
           [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {2}); },
           -1,
           {1}},
      });
}

// The status 22 of the EPF read is written to the error trace, while the run itself just answers
// 0.
TEST_F(BrennPhyTest, PortCommandErrorNumberIsTracedNeverAnswered) {
  g_port_values[69] = 1;
  g_port_answers[125] = 22;
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(kIf, 1, 0, 1), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "tolv_fed_olvd_run_phy_loopback_test: failed with error 22"));
}

// The EPF and insert rows need both a down link and command 69 answering 1. That is the state in
// which the first MAC test saw 125 and 70 sent.
TEST_F(BrennRequestTest, MacLoopbackRequestsAreAnsweredOnceAndAnErrorNeverPasses) {
  auto down_and_required = [] {
    olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});
    g_port_values[69] = 1;
  };
  expect_answers(1,
                 {
                     {"passed", [] {}, -1, {2}},
                     {"workaround query error 1", [] { g_port_answers[69] = 1; }, -1, {1}},
                     {"EPF read error 1",
                      [&] {
                        down_and_required();
                        g_port_answers[125] = 1;
                      },
                      -1,
                      {1}},
                     {"workaround insert error 1",
                      [&] {
                        down_and_required();
                        g_port_answers[70] = 1;
                      },
                      -1,
                      {1}},
                     {"loopback refused", [] { g_port_answers[100] = 1; }, -1, {1}},
                     {"link query failed", [] { olvd_kit::set_default("fed_pm_is_link_up", {5}); }, -1, {1}},
                     {"unmapped interface",
                      [] { olvd_kit::set_default("fed_ifm_map_local_port_number_to_ifid", {2}); },
                      -1,
                      {1}},
                 });
}

}  // namespace
