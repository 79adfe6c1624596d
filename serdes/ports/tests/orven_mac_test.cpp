// The ORVEN MAC port object: the record its init fills, start and stop of
// each mode as call logs, their failures, the SGMII loopback guard, and OCI
// ports handed to the NUG operations alone.
#include <cstdlib>

#include "mac_buffer_calls.h"
#include "orven_nif_fixture.h"

namespace {

// Every start issues these five calls first. The PMA transmit reset, the PMA receive reset and the
// MAC soft reset are written with 1, and MAC transmit and receive enable follow, with receive
// written as 0.
const names kHold = {"nif_pma_control_tx_reset", "nif_pma_control_rx_reset", "nif_mac_soft_reset",
                     "nif_mac_tx_en", "nif_mac_rx_en"};
// The NUG sequence that XFI and SXI2 starts run after their PMA rate step.
const names kNugConfig = {"nug_kvrn_soft_reset",      "nug_lane_assert_reset",    "nug_set_kvrn_sig_detect",
                          "nug_mac_ctrl_txen",        "nug_mac_ctrl_rxen",        "nug_serdes_select",
                          "nug_config_rate_mode_map", "nug_config_for_port_modes"};
// The transmit pause generator and receive pause reaction calls, which each stop writes.
const names kPause = {"nif_set_tx_pause_generator_mode", "nif_set_rx_pause_reaction_mode"};
// The PMA transmit and receive reset calls that open a stop of the NIF modes.
const names kPmaRelease = {"nif_pma_control_tx_reset", "nif_pma_control_rx_reset"};
// The last calls of a NIF stop; receive enable is written with 0 here too.
const names kMacOn = {"nif_mac_tx_en", "nif_mac_rx_en"};

using MacInit = OrvenPort;

// Each row gives a mode and a speed with the receive selects expected after init. Modes 10 and 17
// get 1 and 2, and mode 11 gets them only at speed 62. Mode 11 at speed 0, mode 18, and mode 8
// even at speed 62 get 0 and 0.
TEST_F(MacInit, CopiesTheWordsAndSetsTheReceiveSelectsOfXfiAndSxi2) {
  const struct {
    u32 mode, speed;
    u8 a, b;
  } rows[] = {{10, 0, 1, 2}, {17, 0, 1, 2}, {11, 62, 1, 2}, {11, 0, 0, 0}, {18, 0, 0, 0}, {8, 62, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    void* obj = create(DEV_PORT_TYPE_MAC);
    // The port_cfg order is mode, MAC, lane, profile, speed, interface, ASIC, core, so this is MAC
    // 0x41 on ASIC 3; the core word is overwritten below.
    dev_port_mac_cfg cfg = mac_cfg({r.mode, 0x41, 9, 0, r.speed, 0, 3, 0});
    cfg.word[2] = 9216;
    cfg.word[9] = 0x101;  // core: the low byte
    // 0x201 is expected to give pause_tx 1. Words 12 and 17 are the two set to 1 that autoneg and
    // link_state are checked against. Word 21 becomes nug_cfg_skip 5.
    cfg.word[10] = 0x201;
    cfg.word[12] = 1;
    cfg.word[17] = 1;
    cfg.word[21] = 5;
    ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    const dev_port_orven_mac_rec& m = orven::mac_of(obj);
    EXPECT_EQ(orven::asic(m), 3u);
    EXPECT_EQ(orven::mac_port(m), 0x41u);
    EXPECT_EQ(orven::core(m), 1u);
    EXPECT_EQ(orven::mode(m), r.mode);
    EXPECT_EQ(orven::speed(m), r.speed);
    EXPECT_EQ(m.mtu, 9216u);
    EXPECT_EQ(m.pause_tx, 1u);
    EXPECT_EQ(m.rx_pause_mode, 3u);
    EXPECT_EQ(m.autoneg, 1u);
    EXPECT_EQ(m.link_state, 1u);
    // 0x1207 and 77 are what mac_cfg writes in words 19 and 20; the index is still 77 because no
    // NUG start has run yet.
    EXPECT_EQ(m.epf_context, 0x1207u);
    EXPECT_EQ(m.nug_index, 77u);
    EXPECT_EQ(m.nug_cfg_skip, 5u);
    EXPECT_EQ(m.fec_flag, 0u);
    EXPECT_EQ(m.rx_cfg_a, r.a);
    EXPECT_EQ(m.rx_cfg_b, r.b);
  }
}

using MacStart = OrvenPort;

// After the common hold, NIF modes 4, 5, 8 and 14 set their PMA rate and end with the NUG start's
// KVRN reset. XFI and SXI2 run the full NUG sequence, with receive config for modes 10 and 17
// only. Modes 18 to 20 answer 2.
TEST_F(MacStart, EachModeRunsItsNifStepsThenTheNugStart) {
  const struct {
    u32 mode;
    names after_hold;
    u32 result;
  } rows[] = {
      {4, {"nif_set_pma_rate_OSGMII", "nug_kvrn_soft_reset"}, 0},
      {5, {"nug_serdes_select", "nif_set_pma_rate_QSGMII", "nug_kvrn_soft_reset"}, 0},
      {8, {"nug_serdes_select", "nif_set_pma_rate_SGMII", "nug_kvrn_soft_reset"}, 0},
      {14,
       {"nif_set_pma_rate_USGMII", "nif_pma_scramble_enable", "nif_set_transmit_ipg",
        "epf_nif_fifo_depth_size", "nug_kvrn_soft_reset"},
       0},
      {10, names{"nif_set_pma_rate_XFI"} + kNugConfig + names{"nug_receive_mac_config"}, 0},
      {11, names{"nif_set_pma_rate_XFI"} + kNugConfig, 0},
      {17, names{"nif_set_pma_rate_SXI2"} + kNugConfig + names{"nug_receive_mac_config"}, 0},
      {18, {"nif_set_pma_rate_SXI4", "nug_kvrn_soft_reset"}, 2},
      {19, {"nug_kvrn_soft_reset"}, 2},
      {20, {"nug_kvrn_soft_reset"}, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    // MAC 34 on lane 9; the reset arguments and the traced notice below carry these numbers.
    dev_port_orven_mac_rec& m = port({r.mode, 34, 9});
    EXPECT_EQ(dev_port_start(&m), r.result);
    EXPECT_EQ(calls(), kHold + r.after_hold);
    EXPECT_EQ(args("nif_pma_control_tx_reset"), (std::vector<u64>{0, 0, 0, 9, 1}));
    EXPECT_EQ(args("nif_mac_soft_reset"), (std::vector<u64>{0, 0, 0, 34, 1}));
    // Receive stays disabled through every start.
    EXPECT_EQ(args("nif_mac_rx_en")[4], 0u);
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "dev port mac nif start, asic 0, mac 34, serdes 9, port_mode " +
                                               std::to_string(r.mode)));
  }
  // Only mode 20 is checked for the NUG start's not-handled trace, which reports rc 0.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "nug_start: port_mode 20 not handled: port 34 rc 0"));
}

// The SGMII port's lane select carries MAC 3 and 1. USGMII also enables scrambling, writes a
// transmit IPG of 12 for MAC 6, and sizes its FIFO.
TEST_F(MacStart, NifSelectsTheLaneAndUsgmiiGetsItsIpgAndFifoDepth) {
  dev_port_orven_mac_rec& sgmii = port({8, 3, 11});
  ASSERT_EQ(dev_port_start(&sgmii), 0u);
  EXPECT_EQ(args("nug_serdes_select"), (std::vector<u64>{0, 0, 1, 3, 1}));
  dev_port_orven_mac_rec& usgmii = port({14, 6, 2});
  ASSERT_EQ(dev_port_start(&usgmii), 0u);
  EXPECT_EQ(fake_tev::calls("tev_nif_pma_scramble_enable")[0].record<u8>(4), 1u);
  EXPECT_EQ(args("nif_set_transmit_ipg"), (std::vector<u64>{0, 0, 0, 6, 12}));
  // The depth call gets 0x07, the low byte of the 0x1207 context, and a depth of 8 through its
  // record argument.
  const fake_tev::call depth = fake_tev::calls("tev_epf_nif_fifo_depth_size")[0];
  EXPECT_EQ(depth.args[2], 0x07u) << "the context's low byte";
  EXPECT_EQ(depth.record<u32>(3), 8u);
  EXPECT_EQ(depth.args[4], 1u);
}

// For SGMII, USGMII and XFI, each NIF step before the first nug_kvrn call is failed in turn, and
// the start must end at that step.
TEST_F(MacStart, FirstFailingNifStepEndsTheStart) {
  for (u32 mode : {8u, 14u, 10u}) {
    SCOPED_TRACE(mode);
    dev_port_orven_mac_rec& m = port({mode, 5, 5});
    fails_at_each_step([&] { return dev_port_start(&m); }, "nug_kvrn");
  }
  // The XFI rate failure's trace names MAC 5.
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:tev_nif_set_pma_rate_XFI: pmaRate Failed for port 5 asic 0 core 0"));
}

// With interface kOciIntf, start and stop answer 0 and no driver call is recorded. The start still
// takes the partner SerDes' NUG index, which is 1 for lane 9, as 9 divided by 8.
TEST_F(MacStart, OciPortStartsAndStopsOnlyItsNugHalf) {
  dev_port_orven_mac_rec& m = port({10, 5, 9, 0, 0, orven::kOciIntf});
  EXPECT_EQ(dev_port_start(&m), 0u);
  EXPECT_EQ(m.nug_index, 1u) << "the partner's";
  EXPECT_EQ(dev_port_stop(&m), 0u);
  EXPECT_TRUE(calls().empty());
}

// The MAC is initialised but never linked to a SerDes object. So start, stop and command 1 each
// answer 2 and make no driver call, and a start on a null object answers 2 as well.
TEST_F(MacStart, NullObjectOrPartnerIsRefused) {
  void* obj = create(DEV_PORT_TYPE_MAC);
  dev_port_mac_cfg cfg = mac_cfg({8, 1, 1});
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  EXPECT_EQ(dev_port_mac_ft.start(nullptr), 2u);
  EXPECT_EQ(dev_port_start(obj), 2u);
  EXPECT_EQ(dev_port_stop(obj), 2u);
  dev_port_cmd_req req{1, nullptr, nullptr};
  EXPECT_EQ(dev_port_command(obj, &req), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port mac nif start dev_port_serdes is null"));
  // Command 1 goes down the reenable path, whose trace names the missing SerDes.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port reenable mac dev_port_serdes is null"));
  EXPECT_TRUE(calls().empty());
}

using MacStop = OrvenPort;

// NIF modes open with the PMA release, and modes 5 and 14 also write autoneg; all of them end with
// MAC soft reset, buffers and MAC on. SXI2 skips the NIF resets and ends with the NUG stop's
// receive release and MAC enables.
TEST_F(MacStop, EachModeTurnsTheNifTransmitOnAndLeavesReceiveOff) {
  const names nug_stop10 = {"nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset", "nug_pcs_rx_lane_reset",
                            "nug_mac_rx_lane_reset",   "nug_mac_ctrl_txen",     "nug_mac_ctrl_rxen"};
  const struct {
    u32 mode;
    names expected;
  } rows[] = {
      {4, kPmaRelease + kPause + names{"nif_mac_soft_reset"} + kBuffers + kMacOn},
      {5, kPmaRelease + names{"nif_autoneg_control_set_autoneg"} + kPause + names{"nif_mac_soft_reset"} +
              kBuffers + kMacOn},
      {14, kPmaRelease + names{"nif_autoneg_control_set_autoneg"} + kPause + names{"nif_mac_soft_reset"} +
               kBuffers + kMacOn},
      {17, kPause + kBuffers + nug_stop10},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    dev_port_orven_mac_rec& m = port({r.mode, 2, 3});
    EXPECT_EQ(dev_port_stop(&m), 0u);
    EXPECT_EQ(calls(), r.expected);
    // SXI2 makes no NIF receive-enable call, and args reads with at(), so its arguments are only
    // looked up for the other modes.
    if (r.mode != 17) {
      EXPECT_EQ(args("nif_mac_rx_en")[4], 0u) << "receive waits for the port's commands";
    }
    // Every mode writes the receive pause reaction 3 taken from configuration word 11.
    EXPECT_EQ(args("nif_set_rx_pause_reaction_mode")[4], 3u);
  }
}

// The slice control, low alarm threshold and read TDM mode follow the mode. The CRC weight goes to
// control 4 at the lane's own slot for lanes 1 and 5. It goes to control 5 at lane minus 6 for
// lanes 6 and 9, so lane 9 lands at slot 3.
TEST_F(MacStop, BufferValuesFollowTheModeAndTheLaneSelectsTheWeightControl) {
  const struct {
    u32 mode, lane;
    u32 slice_ctrl, alarm, tdm;
    const char* crc;
    u32 crc_slice;
  } rows[] = {
      {4, 5, 14, 2, 1, "nif_set_mac_buf_ctrl4_crc_wrr_weight", 5},
      {5, 6, 14, 3, 1, "nif_set_mac_buf_ctrl5_crc_wrr_weight", 0},
      {17, 9, 15, 1, 1, "nif_set_mac_buf_ctrl5_crc_wrr_weight", 3},
      {10, 1, 11, 0, 0, "nif_set_mac_buf_ctrl4_crc_wrr_weight", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    dev_port_orven_mac_rec& m = port({r.mode, 2, r.lane});
    // Only arguments are checked here, so the stop's status is ignored.
    dev_port_stop(&m);
    // The receive round-robin weight is written as 1 through its record argument for every mode.
    EXPECT_EQ(fake_tev::calls("tev_nif_mac_rx_wrr_weight")[0].record<u32>(4), 1u);
    EXPECT_EQ(args("nif_set_extra_mac_buf_slice_ctrl"), (std::vector<u64>{0, 0, 0, 0, r.slice_ctrl, r.lane}));
    EXPECT_EQ(args("nif_set_mac_buf_ctrl2_lo_alm_thr")[4], r.alarm);
    EXPECT_EQ(args(r.crc), (std::vector<u64>{0, 0, 0, 0, 1, r.crc_slice}));
    EXPECT_EQ(args("nif_set_mac_buf_hi_start_thr")[4], 2u);
    EXPECT_EQ(args("nif_set_mac_buf_tx_rd_tdm_mode")[4], r.tdm);
  }
}

// Each step of the mode-4 stop is failed in turn. Then a failing read TDM mode write must answer 7
// and leave two traces: the slice-control one naming lane 3, and the summary naming MAC 2 with rc
// 7.
TEST_F(MacStop, FirstFailingStepEndsTheStopWithItsMessages) {
  dev_port_orven_mac_rec& m = port({4, 2, 3});
  fails_at_each_step([&] { return dev_port_stop(&m); }, "nug_");
  logs_fresh();
  fail("nif_set_mac_buf_tx_rd_tdm_mode");
  EXPECT_EQ(dev_port_stop(&m), 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NifMacBufSliceContorl Failed for port 3 serdes 0 core 0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "nif_mac_buf config Failed for port 2 asic 0 core 0 rc 7"));
}

// SGMII in sync: fill read, fill off, loopback on, autoneg, loopback off, fill back.
const names kGuarded = {"nif_pma_control_tx_reset",
                        "nif_pma_control_rx_reset",
                        "nif_mac_status_sync",
                        "nif_mac_epf_info_get_fill_enable",
                        "nif_mac_epf_info_set_fill_enable",
                        "nif_pcs_near_end_loopback",
                        "nif_autoneg_control_set_autoneg",
                        "nif_pcs_near_end_loopback",
                        "nif_mac_epf_info_set_fill_enable"};

// The sync read is left unscripted and the guard still runs. The fill read is scripted as 1, so
// the fill is written 0 before the loopback and 1 after it, and the second loopback call writes 0.
TEST_F(MacStop, SgmiiInSyncIsLoopedBackAroundAutonegAndGetsItsFillBack) {
  dev_port_orven_mac_rec& m = port({8, 2, 3});
  reads<u8>("nif_mac_epf_info_get_fill_enable", 4, 1);
  EXPECT_EQ(dev_port_stop(&m), 0u);
  EXPECT_EQ(calls(), kGuarded + kPause + kBuffers + kMacOn);
  const auto fills = fake_tev::calls("tev_nif_mac_epf_info_set_fill_enable");
  EXPECT_EQ(fills[0].args[4], 0u);
  EXPECT_EQ(fills[1].args[4], 1u) << "the fill as read";
  EXPECT_EQ(fake_tev::calls("tev_nif_pcs_near_end_loopback")[1].record<u8>(4), 0u);
}

// Each row fails one guard step. Skipped counts earlier calls of that operation, so 1 on the
// loopback fails the call that turns it off. Every row must answer 7, end with the fill write back
// to 1, and leave the row's trace.
TEST_F(MacStop, SgmiiGuardRestoresTheFillOnEveryFailure) {
  const struct {
    const char* op;
    unsigned skipped;
    const char* message;
  } rows[] = {
      {"nif_mac_epf_info_get_fill_enable", 0, "Enable pcsNearEndFailed for port 3"},
      {"nif_mac_epf_info_set_fill_enable", 0, "Enable pcsNearEndFailed for port 3"},
      {"nif_pcs_near_end_loopback", 0, "Enable pcsNearEndFailed for port 3"},
      {"nif_autoneg_control_set_autoneg", 0,
       "AUTONEG  Set failed for ASIC 0, Core 0, MAC Port 2, Port Mode 8"},
      {"nif_pcs_near_end_loopback", 1, "Disable pcsNearEndFailed for port 3"},
  };
  // One port serves every row; only the logs are cleared per row.
  dev_port_orven_mac_rec& m = port({8, 2, 3});
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.op) + " " + std::to_string(r.skipped));
    logs_fresh();
    const bool read_fails = std::string(r.op) == "nif_mac_epf_info_get_fill_enable";
    // A failing read is scripted with its error status yet still stores 1, and that is the value
    // the restore must write.
    reads<u8>("nif_mac_epf_info_get_fill_enable", 4, 1, read_fails ? u32{ERR_ASIC_SW_REG_INVALID} : 0u);
    if (!read_fails) fail(r.op, r.skipped);
    EXPECT_EQ(dev_port_stop(&m), 7u);
    const auto fills = fake_tev::calls("tev_nif_mac_epf_info_set_fill_enable");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().args[4], 1u) << "restored to the value read";
    EXPECT_EQ(calls().back(), "nif_mac_epf_info_set_fill_enable");
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.message));
  }
}

// A sync read of 0 leaves only autoneg between the PMA release and the pause settings: there is no
// fill read and no loopback.
TEST_F(MacStop, SgmiiOutOfSyncSkipsTheGuard) {
  dev_port_orven_mac_rec& m = port({8, 2, 3});
  reads<u8>("nif_mac_status_sync", 4, 0);
  EXPECT_EQ(dev_port_stop(&m), 0u);
  const names autoneg = {"nif_mac_status_sync", "nif_autoneg_control_set_autoneg"};
  EXPECT_EQ(calls(), kPmaRelease + autoneg + kPause + kBuffers + kMacOn);
}

// Skipping one call fails only the fill write back, so the stop still answers 0 and the failure
// only shows in the trace.
TEST_F(MacStop, FailedFillWriteBackIsOnlyTraced) {
  dev_port_orven_mac_rec& m = port({8, 2, 3});
  fail("nif_mac_epf_info_set_fill_enable", 1);
  EXPECT_EQ(dev_port_stop(&m), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:tev_epf_info: set fillEnFailed for port 3 asic 0 core 0"));
}

// Blocks handed out and taken back through the framework's allocator hooks.
std::vector<void*> g_allocated, g_freed;

// A null cleanup answers 2. Both allocator hooks then record every block, so the frees can be
// compared with the allocations.
TEST_F(MacStop, CleanupFreesTheRecordWithTheAllocatorThatGaveItAndRefusesNull) {
  EXPECT_EQ(dev_port_mac_ft.cleanup(nullptr), 2u);
  g_allocated.clear();
  g_freed.clear();
  dev_malloc = [](size_t n) {
    g_allocated.push_back(std::malloc(n));
    return g_allocated.back();
  };
  dev_free = [](void* block) {
    g_freed.push_back(block);
    std::free(block);
  };
  void* obj = nullptr;
  ASSERT_EQ(dev_port_mac_create(&obj, 42), 0u);
  void* serdes = nullptr;
  ASSERT_EQ(dev_port_serdes_create(&serdes, 0), 0u);
  ASSERT_EQ(dev_attach(serdes, 0, 0, 0), 0u);
  EXPECT_EQ(dev_port_cleanup(&serdes), 0u);
  // Before attach, the MAC object holds the user word 42 and the empty function table; attach
  // installs the MAC table.
  EXPECT_EQ(dp::as<dev_port_obj>(obj).user, 42u);
  EXPECT_EQ(dp::as<dev_port_obj>(obj).ft, &dev_port_empty_ft);
  ASSERT_EQ(dev_attach(obj, 0, 0, 0), 0u);
  EXPECT_EQ(dp::as<dev_port_obj>(obj).ft, &dev_port_mac_ft);
  EXPECT_EQ(dev_port_cleanup(&obj), 0u);
  EXPECT_EQ(obj, nullptr);
  // Each freed block is one the hook handed out, freed in reverse order of allocation.
  EXPECT_EQ(g_freed, (std::vector<void*>{g_allocated.at(1), g_allocated.at(0)}))
      << "the SerDes record, then the MAC record";
  devobj_test_reset();
}

}  // namespace
