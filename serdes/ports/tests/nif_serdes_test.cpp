// The NIF SerDes port object: init's vendor initialisation once per ASIC,
// start's lane set-up around the NUG transmit resets, the board's SI tables,
// and its commands. The SerDes bring-up calls are recorded in place of the
// SerDes layer; the NUG resets go to the fake driver.
#include <cstring>

#include "bsp_board_config.h"
#include "nif_fixture.h"
#include "tolv_config_test.h"

namespace {

// One call of the SerDes bring-up, with the fake driver's log length when it
// was made (to place it among the driver calls).
struct bring_up {
  // Which recorded call this is: "vendor", "clock" or "lane", as written by the lambdas of
  // kRecorded.
  std::string what;
  // For a "vendor" record, lane holds the ASIC and speed the profile. For a "clock" record only
  // lane is set, and it holds the ASIC.
  u32 lane, direction, speed, intf;
  bool si;
  // The fake driver's log length at the time of the call. "clock" and "lane" records take it,
  // while "vendor" records always leave 0, so only the first two can be placed among the driver
  // calls.
  size_t driver_calls;
  // The defaulted equality compares every field, driver_calls included, so an expected record also
  // fixes where the call fell among the NUG resets.
  bool operator==(const bring_up&) const = default;
};
// Kept global because the lambdas of kRecorded capture nothing. SetUp and the looping tests clear
// it.
std::vector<bring_up> g_log;
// Each lane set-up that received an SI record copies it here, so later checks see its values after
// the caller's record is gone.
std::vector<dev_port_si_params> g_si;  // the records lane set-ups were given
// The answers of the vendor init, lane set-up and tuning lambdas. SetUp resets all three to 0, so
// each test starts with calls that succeed.
u32 g_vendor_status = 0, g_lane_status = 0, g_tune_status = 0;

// Stands in for the SerDes layer: vendor init, clock set-up, lane set-up and receive tuning, in
// that order. Tests that call fresh() install it again, as their loops show.
const nif::serdes_calls kRecorded{
    [](u32 profile, u32 asic, u32 intf) {
      g_log.push_back({"vendor", asic, 0, profile, intf, false, 0});
      return g_vendor_status;
    },
    [](u32 asic) {
      g_log.push_back({"clock", asic, 0, 0, 0, false, fake_tev::calls().size()});
      return 0u;
    },
    [](u32, u32, u32, u16 lane, u32 speed, u32, u32 intf, u32 direction, dev_port_si_params* si) {
      g_log.push_back({"lane", lane, direction, speed, intf, si != nullptr, fake_tev::calls().size()});
      if (si) g_si.push_back(*si);
      return g_lane_status;
    },
    [](u32, u32, u32, u32, u32) { return g_tune_status; },
};

class NifSerdes : public NifPort {
 protected:
  void SetUp() override {
    NifPort::SetUp();
    g_log.clear();
    g_si.clear();
    g_vendor_status = g_lane_status = g_tune_status = 0;
    nif::set_serdes_calls_for_tests(&kRecorded);
    // No board table by default. BoardTableProfilesTakeTheBoardsSiTable installs its own.
    use_boards(nullptr);
  }
  void TearDown() override {
    // Undoes the board id that the board-table test sets, so later tests see no board.
    tolv_config_test_reset();
    NifPort::TearDown();
  }
  // A SerDes object initialised from its words, linked to a MAC object.
  dev_port_serdes_rec& serdes(u32 mode, u32 lane, u32 profile, u32 mac_port = 0, u32 kind = 0, u32 asic = 0,
                              u32 core = 0) {
    // cfg holds pointers to these members rather than values. Each call of serdes overwrites them.
    lane_ = lane;
    profile_ = profile;
    dev_port_serdes_cfg cfg{};
    cfg.asic = asic;
    cfg.core = core;
    cfg.port_kind = kind;
    cfg.lane = &lane_;
    cfg.port_mode = mode;
    // Kept on profile 2, but on profiles 6, 10 and 12 init takes the NUG from the lane instead:
    // lane 10 gives 1.
    cfg.nug_instance = 3;
    cfg.profile = &profile_;
    void* obj = create(DEV_PORT_TYPE_SERDES);
    // Kept for the test to check. The MAC is still created and linked when init fails, so start
    // can be tried on a refused object.
    init_status = dev_port_init(obj, &cfg);
    dev_port_mac_cfg mcfg{};
    // MAC words: 0 is the ASIC, 1 the MAC port, 4 the kind and 8 the port mode.
    mcfg.word[0] = asic;
    mcfg.word[1] = mac_port;
    mcfg.word[4] = kind;
    mcfg.word[8] = mode;
    void* mac = create(DEV_PORT_TYPE_MAC);
    dev_port_init(mac, &mcfg);
    // Start and the commands read the partner MAC, for example its port for OCI control and for
    // the SXI skip rule.
    dev_port_mac_serdes_link(mac, obj);
    return nif::serdes_of(obj);
  }
  // One "<asic> <interface>" string per vendor init, in call order, for example "0 SIF" then "0
  // NIF".
  std::vector<std::string> vendor_inits() const {
    std::vector<std::string> out;
    for (const bring_up& b : g_log)
      if (b.what == "vendor")
        out.push_back(std::to_string(b.lane) + (b.intf == DEV_SERDES_SIF ? " SIF" : " NIF"));
    return out;
  }
  std::vector<bring_up> lanes() const {
    std::vector<bring_up> out;
    for (const bring_up& b : g_log)
      if (b.what == "lane") out.push_back(b);
    return out;
  }
  u32 lane_ = 0, profile_ = 0;
  u32 init_status = 0;
};

TEST_F(NifSerdes, InitCopiesTheWordsAndTakesTheNugFromTheLaneOnSomeProfiles) {
  const dev_port_serdes_rec& own = serdes(nif::kXfi, 10, 2);
  EXPECT_EQ(own.hdr.ft, &dev_port_serdes_ft);
  EXPECT_EQ(own.lane, 10u);
  EXPECT_EQ(own.nug_instance, 3u);
  // All three profiles derive NUG 1 for lane 10 in place of the configured 3.
  for (u32 profile : {6u, 10u, 12u}) EXPECT_EQ(serdes(nif::kXfi, 10, profile).nug_instance, 1u);
}

TEST_F(NifSerdes, VendorInitRunsOncePerAsicAndRetriesAfterAFailure) {
  // The first init fails with 7 and is answered with 7. Because that ASIC is not marked done, the
  // next port's init retries, giving the second "0 NIF".
  g_vendor_status = 7;
  serdes(nif::kXfi, 0, 8);
  EXPECT_EQ(init_status, 7u);
  g_vendor_status = 0;
  serdes(nif::kXfi, 1, 8);
  EXPECT_EQ(init_status, 0u);
  serdes(nif::kSgmii, 2, 8);            // a second port of the ASIC
  serdes(nif::kSgmii, 2, 14, 0, 0, 1);  // another ASIC
  // ASIC 0 is initialised twice (the failure, then the retry), the second ASIC-0 port adds
  // nothing, and ASIC 1 adds one.
  EXPECT_EQ(vendor_inits(), (std::vector<std::string>{"0 NIF", "0 NIF", "1 NIF"}));
  // The vendor record's speed field carries the profile, here 8.
  EXPECT_EQ(g_log[0].speed, 8u);
}

TEST_F(NifSerdes, StackingAndProfile10AlsoInitialiseTheSif) {
  const struct {
    u32 profile, stack_only;
    std::vector<std::string> inits;
    size_t driver_calls;
  } rows[] = {{9, 0, {"0 NIF"}, 0},
              {9, 1, {"0 SIF", "0 NIF"}, 0},
              {15, 1, {"0 SIF", "0 NIF"}, 0},
              {10, 0, {"0 SIF", "0 NIF"}, 8}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.profile);
    // fresh() resets the objects and the fake driver so the counts are per row, which is why
    // kRecorded is installed again.
    fresh();
    nif::set_serdes_calls_for_tests(&kRecorded);
    g_log.clear();
    platformapi_test_set_stack_arch_only(r.stack_only);
    g_vendor_status = 1;  // the SIF failure is not fatal; the NIF one is the answer
    serdes(nif::kXfi, 0, r.profile);
    EXPECT_EQ(init_status, 1u);
    EXPECT_EQ(vendor_inits(), r.inits);
    EXPECT_EQ(fake_tev::calls().size(), r.driver_calls);
  }
  // calls() sees only the last row, profile 10: a pair of each reset.
  EXPECT_EQ(calls(), names({"sif_serdes_reset", "sif_serdes_reset", "nif_serdes_reset", "nif_serdes_reset",
                            "oci_serdes_reset", "oci_serdes_reset", "nif_serdes_apb_int_reset",
                            "nif_serdes_apb_int_reset"}));
  // The first SIF reset of the pair gets 1 in args[3] and the second gets 0.
  EXPECT_EQ(fake_tev::calls()[0].args[3], 1u);
  EXPECT_EQ(fake_tev::calls()[1].args[3], 0u);
  // On profile 10 the clock set-up is logged before either vendor init.
  EXPECT_EQ(g_log[0].what, "clock");
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "SIF Vendor init failed"));
}

TEST_F(NifSerdes, Profile10ResetFailureEndsTheInit) {
  // The injected ERR_ASIC_SW_INVALID_PARAM appears as ecode 4 in the trace while init answers 2,
  // and no vendor init follows.
  fail("oci_serdes_reset", 1, ERR_ASIC_SW_INVALID_PARAM);
  serdes(nif::kXfi, 0, 10);
  EXPECT_EQ(init_status, 2u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "OCI serdes core De-assert failed for ASIC 0, ecode 4"));
  EXPECT_TRUE(vendor_inits().empty());
}

TEST_F(NifSerdes, AsicAndCoreOutsideTheFlagTablesAreRefused) {
  // ASIC 5 with core 1 is refused at init. ASIC 6 with core 0 gets past init here, but start
  // refuses it before any lane set-up.
  serdes(nif::kXfi, 0, 8, 0, 0, 5, 1);
  EXPECT_EQ(init_status, 2u);
  EXPECT_TRUE(vendor_inits().empty());
  dev_port_serdes_rec& s = serdes(nif::kOsgmii, 0, 6, 0, 0, 6, 0);
  EXPECT_EQ(dev_port_start(&s), 2u);
  EXPECT_TRUE(lanes().empty());
}

TEST_F(NifSerdes, StartRefusesLanesOutsideTheInterface) {
  // Kind 2 accepts lane 12 but not 11, and kind 0 accepts 11 but not 12. Kind 2 set-ups go to
  // interface 4, kind 0 to interface 0.
  const struct { u32 lane, kind, result; } rows[] = {{11, 2, 2}, {12, 0, 2}, {12, 2, 0}, {11, 0, 0}};
  for (const auto& r : rows) {
    g_log.clear();
    dev_port_serdes_rec& s = serdes(nif::kXfi, r.lane, 6, 0, r.kind);
    EXPECT_EQ(dev_port_start(&s), r.result) << r.lane;
    EXPECT_EQ(lanes().empty(), r.result != 0);
    if (!lanes().empty()) {
      EXPECT_EQ(lanes()[0].intf, r.kind == 2 ? 4u : 0u);
    }
  }
  // An object from a zeroed configuration and with no MAC partner initialises, but its start
  // answers 2.
  void* alone = create(DEV_PORT_TYPE_SERDES);
  dev_port_serdes_cfg cfg{};
  ASSERT_EQ(dev_port_init(alone, &cfg), DEV_PORT_OK);
  EXPECT_EQ(dev_port_start(alone), 2u);
}

TEST_F(NifSerdes, OddSxi2PortsAreLeftToTheirPair) {
  // SXI2 on MAC port 33 is a port the skip rule leaves to its pair: start answers 0 with no lane
  // set-up and no driver call.
  dev_port_serdes_rec& s = serdes(nif::kSxi2, 9, 6, 33);
  EXPECT_EQ(dev_port_start(&s), 0u);
  EXPECT_TRUE(lanes().empty());
  EXPECT_TRUE(calls().empty());
}

TEST_F(NifSerdes, GeLanesOfOsgmiiAreProgrammedOnceUntilCommand202) {
  const struct {
    u32 mode, profile;
    size_t second_start;  // lane set-ups made by a second start
  } rows[] = {{nif::kOsgmii, 6, 0}, {nif::kUsgmii, 6, 0}, {nif::kOsgmii, 14, 1}, {nif::kQsgmii, 6, 1}};
  for (const auto& r : rows) {
    fresh();
    nif::set_serdes_calls_for_tests(&kRecorded);
    g_log.clear();
    g_lane_status = 9;  // the flag is set whatever the set-up answered
    dev_port_serdes_rec& s = serdes(r.mode, 4, r.profile);
    // The first start passes the lane set-up's status through.
    EXPECT_EQ(dev_port_start(&s), 9u);
    g_log.clear();
    dev_port_start(&s);
    EXPECT_EQ(lanes().size(), r.second_start) << r.mode << " " << r.profile;
  }
  g_log.clear();
  dev_port_serdes_rec& s = serdes(nif::kOsgmii, 5, 6);
  dev_port_start(&s);
  // Command 202 clears the programmed flag, so the next start sets lane 5 up again, for two
  // set-ups in all.
  dev_port_cmd_req again{202, nullptr, nullptr};
  EXPECT_EQ(dev_port_command(&s, &again), 0u);
  dev_port_start(&s);
  EXPECT_EQ(lanes().size(), 2u);
  // Direction 2 and speed 10, with no SI record, made before any driver call.
  EXPECT_EQ(lanes()[0], (bring_up{"lane", 5, 2, 10, 0, false, 0}));
}

TEST_F(NifSerdes, GeTuningWaitIsLongerForSgmiiAndAFailureIsOnlyTraced) {
  g_tune_status = 3;
  for (u32 mode : {nif::kSgmii, nif::kQsgmii}) {
    // Resets the sleep counter for each mode. SGMII waits 2000 sleeps and QSGMII 1000, and tuning
    // status 3 only adds a notice while start answers 0.
    ztime_test_install(0);
    dev_port_serdes_rec& s = serdes(mode, 1, 6);
    EXPECT_EQ(dev_port_start(&s), 0u);
    EXPECT_EQ(ztime_test_sleep_count(), mode == nif::kSgmii ? 2000u : 1000u);
  }
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "NIF rx tuning failed for lane 1 status 3"), 2u);
}

// The NUG transmit resets a multi-gig start releases between its transmit
// and receive set-ups.
TEST_F(NifSerdes, MultiGigStartReleasesTheNugTransmitResetsBetweenDirections) {
  const struct {
    u32 mode, speed;
    names released;
  } rows[] = {
      {nif::kXfi,
       0,
       {"nug_mac_tx_lane_reset", "nug_mgig_lane_reset", "nug_pcs_tx_lane_reset", "nug_pma_tx_lane_reset"}},
      {nif::kXfi11, 0, {"nug_mac_tx_lane_reset", "nug_pcs_tx_lane_reset", "nug_pma_tx_lane_reset"}},
      {nif::kXfi11,
       62,
       {"nug_mac_tx_lane_reset", "nug_mgig_lane_reset", "nug_pcs_tx_lane_reset", "nug_pma_tx_lane_reset"}},
      {nif::kCaui,
       0,
       {"nug_mac_tx_lane_reset", "nug_pcs_tx_lane_reset", "nug_fec_tx_lane_reset", "nug_fc_fec_tx_lane_reset",
        "nug_pma_tx_lane_reset"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode * 100 + r.speed);
    fresh();
    nif::set_serdes_calls_for_tests(&kRecorded);
    g_log.clear();
    dev_port_serdes_rec& s = serdes(r.mode, 8, 6);
    // Set on the record after init, so start sees the row's speed.
    s.speed = r.speed;
    EXPECT_EQ(dev_port_start(&s), 0u);
    EXPECT_EQ(calls(), r.released);
    const u32 n = nif::mode_of(r.mode).lanes, speed = nif::mode_of(r.mode).speed_code;
    std::vector<bring_up> expected;
    // Transmit set-ups (direction 1) for each lane of the mode run before any driver call.
    for (u32 i = 0; i < n; ++i) expected.push_back({"lane", 8 + i, 1, speed, 0, false, 0});
    // Receive set-ups (direction 0) run after all released resets, so their driver count equals
    // released.size().
    for (u32 i = 0; i < n; ++i) expected.push_back({"lane", 8 + i, 0, speed, 0, false, r.released.size()});
    EXPECT_EQ(lanes(), expected);
    const fake_tev::call mac = fake_tev::calls()[0];
    // The first driver call is the MAC transmit reset. Its args[4] carries the mode's NUG mode.
    EXPECT_EQ(mac.args, (std::vector<u64>{0, 0, 1, 0, static_cast<u64>(nif::mode_of(r.mode).nug_mode), 0}));
  }
}

TEST_F(NifSerdes, MultiGigFailuresEndTheStart) {
  // A failed lane set-up ends start on the first transmit lane, before any NUG reset, and its
  // status 12 is the answer.
  g_lane_status = 12;
  dev_port_serdes_rec& s = serdes(nif::kXlaui, 0, 6);
  EXPECT_EQ(dev_port_start(&s), 12u);
  EXPECT_EQ(lanes().size(), 1u);
  EXPECT_TRUE(calls().empty());
  g_lane_status = 0;
  g_log.clear();
  // With lane set-ups succeeding, a failing PCS reset answers 7, after all four XLAUI transmit
  // set-ups and before any receive set-up.
  fail("nug_pcs_tx_lane_reset");
  EXPECT_EQ(dev_port_start(&s), 7u);
  EXPECT_EQ(lanes().size(), 4u);  // transmitters only
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR, "Failed to deassert nug pcs tx lane reset: portmode 13 asic 0 serdes 0 rc 16"));
  // The trace shows this mode as 24.
  dev_port_serdes_rec& bad = serdes(nif::kDxi2 + 5, 0, 6);  // a mode without NUG mode and not GE
  EXPECT_EQ(dev_port_start(&bad), 2u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "serdes_start: invalid port_mode 24 asic 0 serdes 0 rc 2"));
}

TEST_F(NifSerdes, FailedReceiveTuningDoesNotStopTheStart) {
  // On this kind-2 lane, tuning status 2 only adds a notice. The wait is one 100 µs settling sleep
  // and then 1000 polls of 1000 µs each.
  g_tune_status = 2;
  dev_port_serdes_rec& s = serdes(nif::kXfi, 12, 6, 54, 2);
  EXPECT_EQ(dev_port_start(&s), 0u);
  EXPECT_EQ(ztime_test_sleep_count(), 1u + 1000u);  // the settling wait, then the polls
  EXPECT_EQ(ztime_test_slept_us(), 100u + 1000u * 1000u);
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "OCI rx tuning failed for asic 0 lane 12 status 2"));
  EXPECT_TRUE(
      vtlog_has(VTLOG_NOTICE, "PROGRAMMING COMPLETED for ASIC 0 serdes_idx 12 mod_type 4 retry_cnt 1000"));
}

// Board 827 has no table for the port: the lookup gives the board default,
// which becomes the lane record of a profile-8 port.
TEST_F(NifSerdes, BoardTableProfilesTakeTheBoardsSiTable) {
  // The board default table that profile-8 ports fall back to when the board lists no entry for
  // them.
  static const dev_port_serdes_port_data kDefault[] = {{0, 5, 0, 0}, {0, 0, 0, 255}};
  bsp_board_config board;
  std::memset(&board, 0, sizeof board);
  // lpn 1 and serdes_idx 9 match neither the lane-2 nor the lane-3 port.
  bsp_port_config other;  // a port entry that matches neither port
  std::memset(&other, 0, sizeof other);
  other.lpn = 1;
  other.serdes_idx = 9;
  board.board_id = 827;
  board.num_ports = 1;
  board.ports = &other;
  board.default_serdes_reg_tbl = kDefault;
  use_boards(&board);
  tolv_config_set_my_board_id(827);
  dev_port_serdes_rec& ge = serdes(nif::kSgmii, 2, 8, 2);
  dev_port_start(&ge);
  dev_port_serdes_rec& xfi = serdes(nif::kXfi, 3, 8, 3);
  dev_port_start(&xfi);
  // SGMII makes one set-up and XFI two (transmit and receive), each given the default record, with
  // a trace per missed lookup.
  ASSERT_EQ(lanes().size(), 3u);
  for (const bring_up& b : lanes()) EXPECT_TRUE(b.si);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR,
                        "serdes_init: get port_data for port 0asic 0 serdes 2 port speed 0 port_mode 8"));
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "serdes_init: XFI get port_data for port 0asic 0 serdes 3"));
  // Board 826 has no configuration, so the XFI restart gets no SI record.
  tolv_config_set_my_board_id(826);  // no record: no SI record, and said so
  g_log.clear();
  dev_port_start(&xfi);
  EXPECT_FALSE(lanes().at(0).si);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "port_data null so marking si_params null"));
}

TEST_F(NifSerdes, TrainingParametersGoToTheirStrides) {
  dev_port_serdes_rec& s = serdes(nif::kXfi, 2, 6);
  u16 taps[20];
  // Prefilled so the test can see which entries the command leaves untouched.
  for (u16& t : taps) t = 0xAAAA;
  dev_port_cmd_req req{190, taps, nullptr};
  EXPECT_EQ(dev_port_command(&s, &req), 0u);
  rudiru_si_tx_entry entry{};
  dev_serdes_vendor_get_rx_training_params(&entry, 0, 11);
  const u32 fields[] = {5, 8, 6, 3, 7};
  for (u32 i = 0; i < 20; ++i) {
    // Only every fourth tap from index 2 is written: taps 2, 6, 10, 14 and 18 take fields 5, 8, 6,
    // 3 and 7 of the entry, so taps[6] is field 8.
    const bool written = i % 4 == 2;
    EXPECT_EQ(taps[i], written ? static_cast<u16>(entry.field[fields[i / 4]]) : 0xAAAA) << i;
  }
}

TEST_F(NifSerdes, CommandsWithoutTheRightPartnerAnswerThroughOut) {
  dev_port_serdes_rec& s = serdes(nif::kXfi, 2, 6);
  const struct {
    u32 code;
    const char* message;
  } rows[] = {{82, "invalid SET_OCI_CONTROL cmd for ASIC 0, Core 0, serdes 2 opermode 10"},
              {88, "invalid SET_OCI_TX_PORTMAP cmd"},
              {99, "VK doesn't support OCI_POST_INIT"}};
  for (const auto& r : rows) {
    u32 out = 0;
    dev_port_cmd_req req{r.code, nullptr, &out};
    EXPECT_EQ(dev_port_command(&s, &req), 0u);
    EXPECT_EQ(out, 2u);
    EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.message));
  }
  // An unknown code answers 0 with no output. A null request or null object answers 2 straight
  // from the function table.
  dev_port_cmd_req other{150, nullptr, nullptr};
  EXPECT_EQ(dev_port_command(&s, &other), 0u);
  EXPECT_EQ(dev_port_serdes_ft.command(&s, nullptr), 2u);
  EXPECT_EQ(dev_port_serdes_ft.command(nullptr, &other), 2u);
  u32 profile = 15;
  // Command 90 replaces the object's profile with the input value.
  dev_port_cmd_req set_profile{90, &profile, nullptr};
  EXPECT_EQ(dev_port_command(&s, &set_profile), 0u);
  EXPECT_EQ(s.profile, 15u);
}

TEST_F(NifSerdes, OciControlGoesToThePartnersMacPort) {
  // A kind-2 port with MAC port 55.
  dev_port_serdes_rec& s = serdes(nif::kXfi, 13, 6, 55, 2);
  dev_port_oci_ctl_req ctl{};
  u32 out = 9;
  dev_port_cmd_req req{82, &ctl, &out};
  EXPECT_EQ(dev_port_command(&s, &req), 0u);
  EXPECT_EQ(out, 0u);
  // The driver's OCI control gets the partner's MAC port 55, not the lane, in args[2].
  EXPECT_EQ(fake_tev::calls("tev_nif_oci_control_config").at(0).args[2], 55u);
}

TEST_F(NifSerdes, TuningWaitCommandStoresEachStatus) {
  dev_port_serdes_rec& s = serdes(nif::kXfi, 2, 6, 32);
  u32 status = 77, out = 9;
  u32* holder = &status;
  // The input of command 11 is a pointer to a pointer, through which the tuning status is stored.
  dev_port_cmd_req req{11, &holder, &out};
  g_tune_status = 4;
  EXPECT_EQ(dev_port_command(&s, &req), 0u);
  EXPECT_EQ(status, 4u);
  EXPECT_EQ(out, 0u);
  // Polls up to etp_nif_max_rx_setup_wait times (3000) while tuning keeps failing.
  EXPECT_EQ(ztime_test_sleep_count(), 3000u);
  EXPECT_EQ(etp_nif_max_rx_setup_wait, 3000u);
  dev_port_serdes_rec& skipped = serdes(nif::kSxi4, 9, 6, 34);
  // A port the skip rule leaves to its pair has 0 stored and no tuning.
  EXPECT_EQ(dev_port_command(&skipped, &req), 0u);
  EXPECT_EQ(status, 0u);
  dev_port_cmd_req none{11, nullptr, &out};
  // Without an input the command answers 2 and also puts 2 in the output.
  EXPECT_EQ(dev_port_command(&s, &none), 2u);
  EXPECT_EQ(out, 2u);
}

}  // namespace
