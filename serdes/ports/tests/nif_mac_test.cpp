// The NIF MAC port object: init, start and stop of each port mode as call
// logs of the fake driver, failures at each step, the SGMII workaround, and
// the OCI port set-up.
#include "mac_buffer_calls.h"
#include "nif_fixture.h"

namespace {

// Lane i held by start: PMA resets, then the MAC port's reset and MAC off.
names held(unsigned lanes) {
  // The five calls repeat as one block per lane, so held(4) gives twenty entries ordered lane by
  // lane (both PMA resets, MAC reset, both enables for the first lane, then the next) rather than
  // grouped by call.
  return repeat({"nif_pma_control_tx_reset", "nif_pma_control_rx_reset", "nif_mac_soft_reset",
                 "nif_mac_tx_en", "nif_mac_rx_en"},
                lanes);
}
// The single NUG soft reset that ends start in most modes; the failing-step test below stops its
// check at this call.
const names kNugReset = {"nug_kvrn_soft_reset"};
// The NUG bring-up shared by the XFI, XFI11, 25G, SXI2 and SXI4 rows, each of which appends its
// own receive configuration calls after it.
const names kNugXfi = {"nug_kvrn_soft_reset",      "nug_lane_assert_reset",     "nug_set_kvrn_sig_detect",
                       "nug_mac_ctrl_txen",        "nug_mac_ctrl_rxen",         "nug_serdes_select",
                       "nug_config_rate_mode_map", "nug_config_for_port_modes", "nug_mac_set_hw_autoneg"};
// Stop writes the pause generator mode before the reaction mode in every mode row that checks it.
const names kPause = {"nif_set_tx_pause_generator_mode", "nif_set_rx_pause_reaction_mode"};
// The same two names that open each held lane; in a log they mark the PMA resets being written
// again.
const names kPmaRelease = {"nif_pma_control_tx_reset", "nif_pma_control_rx_reset"};
// The GE-mode stop logs end with these two enables.
const names kGeOn = {"nif_mac_tx_en", "nif_mac_rx_en"};

// Start tests share the fixture unchanged; the name only groups them.
class MacStart : public NifPort {};

TEST_F(MacStart, EachModeHoldsItsLanesSetsItsRateAndStartsTheNug) {
  // The result is what dev_port_start answers: 2 for mode 0, CAUI, XLAUI_2, DXI2 and DXI4, which
  // still run their holds, rates and NUG reset, and 0 for the rest.
  const struct {
    u32 mode, mac_port;
    names expected;
    u32 result;
  } rows[] = {
      {0, 33, held(1) + kNugReset, 2},
      {nif::kCaui, 33, held(4) + repeat({"nif_set_pma_rate_CAUI"}, 4) + kNugReset, 2},
      {nif::kOsgmii, 33, held(1) + names{"nif_set_pma_rate_OSGMII"} + kNugReset, 0},
      {nif::kQsgmii, 33,
       held(1) + names{"nug_serdes_select", "nif_set_pma_rate_QSGMII"} + kPmaRelease + kNugReset, 0},
      {nif::kSgmii, 33, held(1) + names{"nug_serdes_select", "nif_set_pma_rate_SGMII"} + kNugReset, 0},
      {nif::kXfi, 33, held(1) + names{"nif_set_pma_rate_XFI"} + kNugXfi + names{"nug_receive_mac_config"}, 0},
      {nif::kXfi11, 33, held(1) + names{"nif_set_pma_rate_XFI"} + kNugXfi, 0},
      {nif::kXlaui, 32,
       held(4) + repeat({"nif_set_pma_rate_XLAUI"}, 4) + kNugReset + names{"nug_lane_assert_reset"} +
           repeat({"nug_set_kvrn_sig_detect"}, 4) +
           names{"nug_mac_control_rxenable", "nug_mac_control_txenable"} + repeat({"nug_serdes_select"}, 4) +
           names{"nug_40g_100g_4_fec_mode", "nug_config_for_port_modes", "nug_mac_set_hw_autoneg",
                 "nug_receive_pcs_config"},
       0},
      {nif::kUsgmii, 33,
       held(1) +
           names{"nif_set_pma_rate_USGMII", "nif_pma_scramble_enable", "nif_set_transmit_ipg",
                 "epf_nif_fifo_depth_size"} +
           kNugReset,
       0},
      {nif::kXlaui2, 33, held(2) + repeat({"nif_set_pma_rate_XLAUI_2_40G"}, 2) + kNugReset, 2},
      {nif::k25g, 33,
       held(1) + names{"nif_set_pma_rate_25G"} + kNugXfi +
           names{"nug_receive_pcs_config", "nug_receive_mac_config"},
       0},
      {nif::kSxi2, 34, held(1) + names{"nif_set_pma_rate_SXI2"} + kNugXfi + names{"nug_receive_mac_config"},
       0},
      {nif::kSxi4, 33, held(1) + names{"nif_set_pma_rate_SXI4"} + kNugXfi + names{"nug_receive_mac_config"},
       0},
      {nif::kDxi2, 33, held(1) + names{"nif_set_pma_rate_DXI2"} + kNugReset, 2},
      {nif::kDxi4, 33, held(1) + names{"nif_set_pma_rate_DXI4"} + kNugReset, 2},
  };
  // fresh() per row clears the call log and driver state, so each row's expected log holds only
  // its own start; SCOPED_TRACE tags a failure with the row's mode.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    fresh();
    // Every row uses lane 8 and profile 6; only XLAUI (MAC port 32) and SXI2 (34) differ from MAC
    // port 33.
    dev_port_mac_rec& m = port(r.mode, r.mac_port, 8, 6);
    EXPECT_EQ(dev_port_start(&m), r.result);
    EXPECT_EQ(calls(), r.expected);
  }
}

// XLAUI on lane 4 with MAC port 32 holds lanes 4 to 7 and resets MAC ports 32 to 35, one per lane
// in step.
TEST_F(MacStart, LanesAndPortsOfAMultiLaneModeAreConsecutive) {
  dev_port_mac_rec& m = port(nif::kXlaui, 32, 4, 6);
  dev_port_start(&m);
  std::vector<u64> lanes, ports, rates;
  // The fourth argument of each of these driver calls carries the lane or the MAC port.
  for (const fake_tev::call& c : fake_tev::calls("tev_nif_pma_control_tx_reset")) lanes.push_back(c.args[3]);
  for (const fake_tev::call& c : fake_tev::calls("tev_nif_mac_soft_reset")) ports.push_back(c.args[3]);
  for (const fake_tev::call& c : fake_tev::calls("tev_nif_set_pma_rate_XLAUI")) rates.push_back(c.args[3]);
  EXPECT_EQ(lanes, (std::vector<u64>{4, 5, 6, 7}));
  EXPECT_EQ(ports, (std::vector<u64>{32, 33, 34, 35}));
  // Each PMA rate is set on the same lane, and in the same order, as the lane reset before it.
  EXPECT_EQ(rates, lanes);
}

// Per row, one call that must appear and one that must not: QSGMII scrambles only on profile 9,
// SGMII profile 10 sets the maximum MTU, and XFI of kind 2 resets its OCI MAC on profile 10
// without MTU or transmit enable, and skips the MAC soft reset on profile 6.
TEST_F(MacStart, ProfileExtras) {
  const struct {
    u32 mode, profile, kind;
    const char* present;
    const char* absent;
  } rows[] = {
      {nif::kQsgmii, 9, 0, "tev_nif_pma_scramble_enable", nullptr},
      {nif::kQsgmii, 6, 0, nullptr, "tev_nif_pma_scramble_enable"},
      {nif::kSgmii, 10, 0, "tev_nif_mac_set_max_mtu", nullptr},
      {nif::kXfi, 10, 2, "tev_nif_mac_oci_soft_reset", "tev_nif_mac_set_max_mtu"},
      {nif::kXfi, 10, 2, nullptr, "tev_nif_mac_tx_en"},
      {nif::kXfi, 6, 2, nullptr, "tev_nif_mac_soft_reset"},
  };
  // A null name in a row skips that check, so one row can test presence or absence alone.
  for (const auto& r : rows) {
    fresh();
    dev_port_mac_rec& m = port(r.mode, 33, 8, r.profile, r.kind);
    dev_port_start(&m);
    if (r.present) {
      EXPECT_FALSE(fake_tev::calls(r.present).empty()) << r.mode << " " << r.profile << r.present;
    }
    if (r.absent) {
      EXPECT_TRUE(fake_tev::calls(r.absent).empty()) << r.mode << " " << r.profile << r.absent;
    }
  }
  // A separate SGMII profile 10 start checks the MTU value itself: 16384 in the fourth argument.
  fresh();
  dev_port_mac_rec& m = port(nif::kSgmii, 33, 8, 10);
  dev_port_start(&m);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_set_max_mtu").at(0).args[3], 16384u);
}

// For each row, every driver call up to the first "nug_kvrn" call is failed in turn; start must
// answer the mapped status and make no later call, so the NUG soft reset never follows a failure.
TEST_F(MacStart, FailingStepStopsThereWithoutNugStart) {
  const struct {
    u32 mode, profile, kind;
  } rows[] = {{nif::kQsgmii, 9, 0}, {nif::kUsgmii, 10, 0}, {nif::kXlaui2, 6, 0}, {nif::kXfi, 6, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    fails_at_each_step(
        [&] {
          // The port is built inside the run because each attempt starts after fresh() has reset
          // the fake driver and object store.
          dev_port_mac_rec& m = port(r.mode, 33, 8, r.profile, r.kind);
          return dev_port_start(&m);
        },
        "nug_kvrn");
  }
}

// Only an SGMII start with profile 14 on lane 3 whose previous mode was XLAUI stops the NUG and
// sets XFI rate on lanes 3, 2, 1, 0; profile 14 then stores SGMII as the previous mode, while
// profile 6 leaves XLAUI there.
TEST_F(MacStart, Profile14CleansUpA40gPortComingBackOnLane3) {
  const struct {
    u32 lane, prev, profile;
    bool cleaned;
    u32 prev_after;
  } rows[] = {{3, nif::kXlaui, 14, true, nif::kSgmii},
              {2, nif::kXlaui, 14, false, nif::kSgmii},
              {3, nif::kXfi, 14, false, nif::kSgmii},
              {3, nif::kXlaui, 6, false, nif::kXlaui}};
  for (const auto& r : rows) {
    fresh();
    dev_port_mac_rec& m = port(nif::kSgmii, 3, r.lane, r.profile);
    m.prev_port_mode = r.prev;
    // Failing the first PMA transmit reset makes start answer 7 right after the clean-up, so the
    // log holds only the clean-up and that failing call.
    fail("nif_pma_control_tx_reset");  // a later step fails: the mode is stored all the same
    EXPECT_EQ(dev_port_start(&m), 7u);
    const names got = calls();
    const names cleanup = {"nug_stop",
                           "nif_set_pma_rate_XFI",
                           "nif_set_pma_rate_XFI",
                           "nif_set_pma_rate_XFI",
                           "nif_set_pma_rate_XFI",
                           "nif_pma_control_tx_reset"};
    EXPECT_EQ(got, r.cleaned ? cleanup : names{"nif_pma_control_tx_reset"}) << r.lane;
    if (r.cleaned) {
      // The NUG stop's arguments are checked whole, against fixed values that do not vary with the
      // row.
      EXPECT_EQ(fake_tev::calls("tev_nug_stop")[0].args, (std::vector<u64>{0, 0, 0, 0, 6}));
      std::vector<u64> lanes;
      for (const fake_tev::call& c : fake_tev::calls("tev_nif_set_pma_rate_XFI")) lanes.push_back(c.args[3]);
      EXPECT_EQ(lanes, (std::vector<u64>{3, 2, 1, 0}));
    }
    EXPECT_EQ(m.prev_port_mode, r.prev_after);
  }
}

// A null object through the MAC function table answers 2 for start and stop; an initialised MAC
// with no linked SerDes also answers 2 to both, makes no driver call, and traces a separate error
// for each.
TEST_F(MacStart, NullObjectOrMissingPartnerAnswers2) {
  EXPECT_EQ(dev_port_mac_ft.start(nullptr), 2u);
  EXPECT_EQ(dev_port_mac_ft.stop(nullptr), 2u);
  void* mac = create(DEV_PORT_TYPE_MAC);
  dev_port_mac_cfg cfg{};
  ASSERT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
  EXPECT_EQ(dev_port_start(mac), 2u);
  EXPECT_EQ(dev_port_stop(mac), 2u);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "dev port mac nif start dev_port_serdes is null"));
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "dev port reenable mac dev_port_serdes is null"));
}

// Words 0 to 21 are set to 0x100 plus their index, so each record field shows which word it came
// from; words 7 and 8 are then replaced by a speed and a mode.
TEST_F(NifPort, MacInitFillsTheRecordFromItsWords) {
  dev_port_mac_cfg cfg{};
  for (u32 i = 0; i < 22; ++i) cfg.word[i] = 0x100 + i;
  cfg.word[8] = nif::kXfi11;
  cfg.word[7] = nif::kSpeed62;
  void* mac = create(DEV_PORT_TYPE_MAC);
  ASSERT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
  const dev_port_mac_rec& m = nif::mac_of(mac);
  EXPECT_EQ(m.hdr.ft, &dev_port_mac_ft);
  const std::vector<u32> got = {m.asic,        m.mac_port,      m.max_mtu,        m.tx_ipg,
                                m.port_kind,   m.word5,         m.duplex,         m.speed,
                                m.port_mode,   m.core,          m.tx_pause_mode,  m.rx_pause_mode,
                                m.autoneg,     m.words13_16[0], m.words13_16[3],  m.link_state,
                                m.epf_context, m.nug_instance,  m.nug_config_flag};
  // Core and TX pause mode keep only the low byte of words 9 and 10 (0x109 becomes 0x09, 0x10a
  // becomes 0x0a), other fields take whole words, and word 18 appears in none of the checked
  // fields.
  EXPECT_EQ(got, (std::vector<u32>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 62, 11, 0x09, 0x0a, 0x10b,
                                   0x10c, 0x10d, 0x110, 0x111, 0x113, 0x114, 0x115}));
  EXPECT_EQ(m.nug_settings[1], 1u);
  EXPECT_EQ(m.nug_settings[2], 2u);
  EXPECT_EQ(m.prev_port_mode, 0u);
}

// nug_settings[1] is 1 for modes 10, 17 and 18 at any speed and for mode 11 only at speed 62; mode
// 11 at speed 0 and mode 16 at speed 62 leave it 0.
TEST_F(NifPort, MacInitReceiveSelectsByMode) {
  const struct {
    u32 mode, speed;
    bool set;
  } rows[] = {{10, 0, true}, {17, 0, true}, {18, 0, true}, {11, 62, true}, {11, 0, false}, {16, 62, false}};
  for (const auto& r : rows) {
    dev_port_mac_cfg cfg{};
    cfg.word[8] = r.mode;
    cfg.word[7] = r.speed;
    void* mac = create(DEV_PORT_TYPE_MAC);
    ASSERT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
    EXPECT_EQ(nif::mac_of(mac).nug_settings[1], r.set ? 1u : 0u) << r.mode;
  }
}

// Stop tests script the status sync read, whose value at argument 4 chooses the SGMII workaround
// path.
class MacStop : public NifPort {
 protected:
  // One scripted answer only: a second sync call within the same run would fall back to the fake's
  // default.
  static void sync_reads(u8 value) {
    fake_tev::script("tev_nif_mac_status_sync",
                     {0, [value](const fake_tev::call& c) { *c.out<u8>(4) = value; }});
  }
};

// With sync reading 1, SGMII saves the EPF fill enable, sets it, loops the PCS back, sets autoneg,
// ends the loopback and writes the fill back; with 0 it only syncs and sets autoneg. DXI2 and
// XLAUI_2 skip the PMA release and run their NUG steps after the buffers.
TEST_F(MacStop, EachModeBringsItsMacIntoService) {
  const names kSgmiiWa = {"nif_mac_status_sync",
                          "nif_mac_epf_info_get_fill_enable",
                          "nif_mac_epf_info_set_fill_enable",
                          "nif_pcs_near_end_loopback",
                          "nif_autoneg_control_set_autoneg",
                          "nif_pcs_near_end_loopback",
                          "nif_mac_epf_info_set_fill_enable"};
  const struct {
    u32 mode;
    u8 sync;
    names expected;
  } rows[] = {
      {nif::kOsgmii, 0, kPmaRelease + kPause + names{"nif_mac_soft_reset"} + kBuffers + kGeOn},
      {nif::kQsgmii, 0,
       names{"nif_autoneg_control_set_autoneg"} + kPause + names{"nif_mac_soft_reset"} + kBuffers + kGeOn},
      {nif::kSgmii, 0,
       kPmaRelease + names{"nif_mac_status_sync", "nif_autoneg_control_set_autoneg"} + kPause + kBuffers +
           kGeOn},
      {nif::kSgmii, 1, kPmaRelease + kSgmiiWa + kPause + kBuffers + kGeOn},
      {nif::kUsgmii, 0,
       kPmaRelease + names{"nif_autoneg_control_set_autoneg"} + kPause + names{"nif_mac_soft_reset"} +
           kBuffers + kGeOn},
      {nif::kDxi2, 0,
       kPause + kBuffers +
           names{"nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset", "nug_pcs_rx_lane_reset",
                 "nug_mac_rx_lane_reset", "nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}},
      {nif::kXlaui2, 0,
       kPause + kBuffers +
           names{"nug_set_kvrn_sig_detect", "nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset",
                 "nug_pcs_rx_lane_reset", "nug_mac_rx_lane_reset", "nug_mac_control_rxenable",
                 "nug_mac_control_txenable"}},
  };
  for (const auto& r : rows) {
    // mode times 10 plus sync keeps the two SGMII rows apart in failure messages.
    SCOPED_TRACE(r.mode * 10 + r.sync);
    fresh();
    dev_port_mac_rec& m = port(r.mode, 33, 2, 6);
    sync_reads(r.sync);
    EXPECT_EQ(dev_port_stop(&m), 0u);
    EXPECT_EQ(calls(), r.expected);
  }
}

// Per row the collected values are the receive WRR weight, then the value of each buffer call;
// lanes 0 and 5 use the ctrl4 CRC weight with slices 0 and 5, lanes 6 and 11 the ctrl5 one with
// slices 0 and 5.
TEST_F(MacStop, BufferSlicesTakeTheirModesValues) {
  const struct {
    u32 mode, lane;
    std::vector<u64> values;  // rxWrrWeight, then the slice steps
    const char* crc;
    u64 slice;
  } rows[] = {
      {nif::kCaui, 0, {8, 11, 0, 0, 1, 8, 8, 0}, "tev_nif_set_mac_buf_ctrl4_crc_wrr_weight", 0},
      {nif::kQsgmii, 5, {1, 14, 3, 3, 1, 2, 2, 1}, "tev_nif_set_mac_buf_ctrl4_crc_wrr_weight", 5},
      {nif::kSxi2, 6, {1, 15, 1, 1, 1, 2, 2, 1}, "tev_nif_set_mac_buf_ctrl5_crc_wrr_weight", 0},
      {nif::kXfi, 11, {1, 11, 0, 0, 1, 2, 2, 0}, "tev_nif_set_mac_buf_ctrl5_crc_wrr_weight", 5},
  };
  for (const auto& r : rows) {
    fresh();
    dev_port_mac_rec& m = port(r.mode, 34, r.lane, 6);
    sync_reads(0);
    dev_port_stop(&m);
    std::vector<u64> values;
    for (const fake_tev::call& c : fake_tev::calls()) {
      // The WRR weight is passed through a pointer at argument 4, so it is read from the recorded
      // value, while buffer calls pass theirs directly.
      if (c.name == "tev_nif_mac_rx_wrr_weight") values.push_back(c.record<u32>(4));
      if (c.name.find("_buf_") != std::string::npos) values.push_back(c.args[4]);
    }
    EXPECT_EQ(values, r.values) << r.mode;
    EXPECT_EQ(fake_tev::calls(r.crc).at(0).args[5], r.slice) << r.mode;
  }
}

// From MAC port 32, XLAUI programs pause and the TX read TDM mode on four ports, CAUI on one; the
// last reaction mode written is 3, taken from config word 11 that port() sets.
TEST_F(MacStop, XlauiProgramsFourPortsAndCauiOne) {
  for (u32 mode : {nif::kXlaui, nif::kCaui}) {
    fresh();
    dev_port_mac_rec& m = port(mode, 32, 0, 6);
    dev_port_stop(&m);
    const size_t n = mode == nif::kXlaui ? 4 : 1;
    EXPECT_EQ(fake_tev::calls("tev_nif_set_tx_pause_generator_mode").size(), n);
    EXPECT_EQ(fake_tev::calls("tev_nif_set_mac_buf_tx_rd_tdm_mode").size(), n);
    EXPECT_EQ(fake_tev::calls("tev_nif_set_rx_pause_reaction_mode").back().args[4], 3u);
  }
}

// OSGMII with profile 14 writes receive enable 0 and transmit enable 1; an XFI port of kind 2
// makes no pause, WRR weight or buffer drain call.
TEST_F(MacStop, WorkaroundBoardsLeaveGeReceiveOffAndOciPortsSkipPauseAndBuffers) {
  dev_port_mac_rec& ge = port(nif::kOsgmii, 33, 8, 14);
  dev_port_stop(&ge);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_rx_en").at(0).args[4], 0u);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_tx_en").at(0).args[4], 1u);
  fresh();
  dev_port_mac_rec& oci = port(nif::kXfi, 55, 12, 6, 2);
  dev_port_stop(&oci);
  EXPECT_TRUE(fake_tev::calls("tev_nif_set_tx_pause_generator_mode").empty());
  EXPECT_TRUE(fake_tev::calls("tev_nif_mac_rx_wrr_weight").empty());
  EXPECT_TRUE(fake_tev::calls("tev_nif_mackvrn_enadis_txbuffer_drain").empty());  // no drain either
}

// With profile 10, stop fails each driver call in turn up to the first "nug_" call; a failure must
// end stop with no NUG call after it.
TEST_F(MacStop, FailingStepStopsThereWithoutNugStop) {
  for (u32 mode : {nif::kUsgmii, nif::kXfi}) {
    SCOPED_TRACE(mode);
    fails_at_each_step(
        [&] {
          dev_port_mac_rec& m = port(mode, 33, 8, 10);
          sync_reads(0);
          return dev_port_stop(&m);
        },
        "nug_");
  }
}

// The SGMII workaround: a failure on any of its paths writes the saved EPF
// fill enable back and answers the OR of both statuses, mapped.
TEST_F(MacStop, SgmiiWorkaroundRestoresTheFillOnEveryFailure) {
  const struct {
    const char* op;
    unsigned skipped;
    const char* message;
  } rows[] = {
      {"nif_mac_status_sync", 0, "Enable pcsNearEndFailed"},
      {"nif_mac_epf_info_get_fill_enable", 0, "Enable pcsNearEndFailed"},
      {"nif_mac_epf_info_set_fill_enable", 0, "Enable pcsNearEndFailed"},
      {"nif_pcs_near_end_loopback", 0, "Enable pcsNearEndFailed"},
      {"nif_autoneg_control_set_autoneg", 0, "AUTONEG  Set failed"},
      {"nif_pcs_near_end_loopback", 1, "Disable pcsNearEndFailed"},
  };
  // The workaround runs on SGMII with profile 6; a failure at any of its six points must still end
  // in the fill write-back.
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.op) + std::to_string(r.skipped));
    fresh();
    dev_port_mac_rec& m = port(nif::kSgmii, 33, 8, 6);
    // When the get itself fails no value is saved, so the write-back carries 0; otherwise the
    // scripted read saves 1 and that 1 is written back.
    const bool saved_read = std::string(r.op) != "nif_mac_epf_info_get_fill_enable";
    if (saved_read)
      fake_tev::script("tev_nif_mac_epf_info_get_fill_enable",
                       {0, [](const fake_tev::call& c) { *c.out<u8>(4) = 1; }});
    // A skipped count of 1 on the loopback fails the second call, the one that ends the loopback.
    fail(r.op, r.skipped);
    EXPECT_EQ(dev_port_stop(&m), 7u);
    EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.message));
    const fake_tev::call last = fake_tev::calls().back();
    EXPECT_EQ(last.name, "tev_nif_mac_epf_info_set_fill_enable");
    EXPECT_EQ(last.args[4], saved_read ? 1u : 0u);
  }
}

// Failing the second fill write, the final one, only traces an error: stop still answers 0 and
// goes on to the receive enable.
TEST_F(MacStop, FailedFinalFillWriteBackIsOnlyTraced) {
  dev_port_mac_rec& m = port(nif::kSgmii, 33, 8, 6);
  fail("nif_mac_epf_info_set_fill_enable", 1);
  EXPECT_EQ(dev_port_stop(&m), 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "tev_epf_info: set fillEnFailed for port 8 asic 0 core 0"));
  EXPECT_EQ(calls().back(), "nif_mac_rx_en");
}

// For the first argument 0 and second 1 the DA is 0x777707777888; the second case shows the rule,
// DA = 0x777707777788 plus the second argument shifted left 8 bits plus the first, cut to 48 bits.
// A null DA pointer answers 2.
TEST_F(NifPort, OciFrameAddressesOfASlot) {
  u64 da = 0, sa = 0;
  EXPECT_EQ(dev_port_oci_frame_da_sa_get(0, 1, &da, &sa), 0u);
  EXPECT_EQ(da, 0x777707777888ull);
  EXPECT_EQ(sa, 0x999909999AAAull);
  EXPECT_EQ(dev_port_oci_frame_da_sa_get(3, 0xFFFFFF, &da, &sa), 0u);
  EXPECT_EQ(da, (0x777707777788ull + 0xFFFFFF00ull + 3) & 0xFFFFFFFFFFFFull);
  EXPECT_EQ(dev_port_oci_frame_da_sa_get(0, 1, nullptr, &sa), 2u);
}

// The request's port ranges and flags feed the control record; bytes set to 0xEE must not show in
// any checked field.
TEST_F(NifPort, OciControlRecordFromTheRequest) {
  dev_port_oci_ctl_req req{};
  req.slot = 2;
  req.oci_enable = 1;
  req.self_range_end_core0 = 30;
  req.self_range_start_core0 = 10;
  req.rx_merge_enable = 1;
  req.fwd_source_mac = 7;
  req.tx_oci_config = 5;
  req.core0_port_start = 4;
  req.core0_port_end = 40;
  req.byte2 = req.byte4 = req.byte6 = req.byte9 = req.byte10 = 0xEE;  // not read
  EXPECT_EQ(dev_port_oci_control_config(1, 0, 56, &req), 0u);
  EXPECT_EQ(calls(),
            names({"nif_oci_frame_header_fields", "nif_oci_switchlinks_en", "nif_oci_control_config"}));
  EXPECT_EQ(fake_tev::calls()[0].args, (std::vector<u64>{1, 0, 48, 0, 0}));
  EXPECT_EQ(fake_tev::calls()[1].args, (std::vector<u64>{1, 0, 0xFFFFFFFF, 0xFFFF}));
  const fake_tev::call c = fake_tev::calls()[2];
  EXPECT_EQ(c.args[2], 56u);
  const oci_control_config r = c.record<oci_control_config>(3);
  // The expected DA follows the frame-address rule with slot 2 shifted (0x200) plus 1:
  // 0x777707777789.
  EXPECT_EQ(r.ociFrameDA, 0x777707777988ull + 1 - 0x100 + 0x100);
  EXPECT_EQ(r.ociFrameSA, 0x9999099999AAull + 0x200 + 1);
  const std::vector<u32> fields = {r.fwdOciSourceMacNum,
                                   r.ociEn,
                                   r.ociNifBinding,
                                   r.ociOnDemandTransmitEn,
                                   r.ociSelfNtwrkPortRangeEndCore0,
                                   r.ociSelfNtwrkPortRangeEndCore1,
                                   r.ociSelfNtwrkPortRangeStartCore0,
                                   r.ociSelfNtwrkPortRangeStartCore1,
                                   r.rxOciMergeEn,
                                   r.selfNtwrkPortRangeCore0En,
                                   r.selfNtwrkPortRangeCore1En,
                                   r.txOciConfig,
                                   r.txOciFrameType,
                                   r.txOciPeriodicTimer,
                                   r.core0PortNumRangeStart,
                                   r.core0PortNumRangeEnd,
                                   r.core1PortNumRangeStart,
                                   r.core1PortNumRangeEnd};
  // Some fields hold fixed values the request does not set here: on-demand transmit 1, core 0
  // range enable 1, periodic timer 32, and all core 1 fields 0.
  EXPECT_EQ(fields, (std::vector<u32>{7, 1, 0, 1, 30, 0, 10, 0, 1, 1, 0, 5, 0, 32, 4, 40, 0, 0}));
  // A failing header step answers 7 after that single call; a null request answers 2.
  fresh();
  fail("nif_oci_frame_header_fields");
  EXPECT_EQ(dev_port_oci_control_config(1, 0, 56, &req), 7u);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(dev_port_oci_control_config(1, 0, 56, nullptr), 2u);
}

// The first entry's failing write is only traced and the loop goes on; the answer is the last
// entry's status, 0 here and 7 when the second write fails. Zero entries or a null request answer
// 2.
TEST_F(NifPort, OciPortMapAnswersItsLastEntry) {
  const dev_port_oci_portmap_entry entries[] = {{0, 54, 3}, {0, 55, 4}};
  const dev_port_oci_portmap_req req{2, entries};
  fail("nif_oci_tx_aqm_portmap_set");
  EXPECT_EQ(dev_port_oci_tx_portmap_set(0, 0, &req), 0u);
  // The second recorded call is the second entry's write, port 55 with value 4.
  EXPECT_EQ(fake_tev::calls()[1].args, (std::vector<u64>{0, 0, 55, 4}));
  EXPECT_TRUE(
      vtlog_has(VTLOG_ERROR, "tev_nif_oci_tx_portmap_set: Failed, asic 0 core 0 port 54 value 3 status 16"));
  fail("nif_oci_tx_aqm_portmap_set", 1);
  EXPECT_EQ(dev_port_oci_tx_portmap_set(0, 0, &req), 7u);
  const dev_port_oci_portmap_req empty{0, entries};
  EXPECT_EQ(dev_port_oci_tx_portmap_set(0, 0, &empty), 2u);
  EXPECT_EQ(dev_port_oci_tx_portmap_set(0, 0, nullptr), 2u);
}

}  // namespace
