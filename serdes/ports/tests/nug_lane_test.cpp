// NUG lane control: NUG start and stop of each port mode, the drain around a
// stop, the skip rule and the small settings the MAC commands use.
#include "nif_fixture.h"

namespace {

// The steps that XFI-like single-lane modes share after the NUG soft reset. Rows append their
// autonegotiation and receive steps to it.
const names kXfiConfig = {"nug_lane_assert_reset",    "nug_set_kvrn_sig_detect", "nug_mac_ctrl_txen",
                          "nug_mac_ctrl_rxen",        "nug_serdes_select",       "nug_config_rate_mode_map",
                          "nug_config_for_port_modes"};

struct start_row {
  u32 mode, mac_port;
  names expected;  // after the NUG soft reset, when there is one
  // What nug_start answers. Refused modes still show the soft reset.
  u32 result;
};

class NugStart : public NifPort {};

TEST_F(NugStart, EachModeConfiguresItsLanes) {
  // SGMII needs nothing beyond the soft reset. CAUI, XLAUI2 and mode 0 answer 2 after it. XLAUI
  // repeats its per-lane steps for four lanes.
  const start_row rows[] = {
      {nif::kSgmii, 33, {}, 0},
      {nif::kCaui, 33, {}, 2},
      {nif::kXlaui2, 33, {}, 2},
      {0, 33, {}, 2},
      {nif::kXfi, 33, kXfiConfig + names{"nug_mac_set_hw_autoneg", "nug_receive_mac_config"}, 0},
      {nif::kXfi11, 33, kXfiConfig + names{"nug_mac_set_hw_autoneg"}, 0},
      {nif::k25g, 33,
       kXfiConfig + names{"nug_mac_set_hw_autoneg", "nug_receive_pcs_config", "nug_receive_mac_config"}, 0},
      {nif::kSxi2, 34, kXfiConfig + names{"nug_mac_set_hw_autoneg", "nug_receive_mac_config"}, 0},
      {nif::kSxi4, 33, kXfiConfig + names{"nug_mac_set_hw_autoneg", "nug_receive_mac_config"}, 0},
      {nif::kXlaui, 32,
       names{"nug_lane_assert_reset"} + repeat({"nug_set_kvrn_sig_detect"}, 4) +
           names{"nug_mac_control_rxenable", "nug_mac_control_txenable"} + repeat({"nug_serdes_select"}, 4) +
           names{"nug_40g_100g_4_fec_mode", "nug_config_for_port_modes", "nug_mac_set_hw_autoneg",
                 "nug_receive_pcs_config"},
       0},
  };
  for (const start_row& r : rows) {
    SCOPED_TRACE(r.mode);
    fresh();
    // Lane 8 and profile 6 in every row. Lane 8 gives NUG 1, which init stores even for refused
    // modes.
    dev_port_mac_rec& m = port(r.mode, r.mac_port, 8, 6);
    EXPECT_EQ(dev_port_nug_start(&m), r.result);
    EXPECT_EQ(calls(), names{"nug_kvrn_soft_reset"} + r.expected);
    EXPECT_EQ(m.nug_instance, 1u);
  }
}

TEST_F(NugStart, UnhandledModeIsTraced) {
  dev_port_mac_rec& m = port(nif::kCaui, 33, 8, 6);
  EXPECT_EQ(dev_port_nug_start(&m), 2u);
  // The trace carries the port mode (3 for CAUI) and MAC port 33.
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "nug_start: port_mode 3 not handled: port 33 rc 0"));
}

TEST_F(NugStart, SkippedSxiPortsOnlyTurnTheirMacLaneOff) {
  const struct {
    u32 mode, mac_port;
    size_t notices;
  } rows[] = {{nif::kSxi2, 33, 0}, {nif::kSxi4, 34, 5}};
  for (const auto& r : rows) {
    fresh();
    dev_port_mac_rec& m = port(r.mode, r.mac_port, 9, 6);
    // A failing transmit disable is ignored: the start still answers 0.
    fail("nug_mac_ctrl_txen");
    EXPECT_EQ(dev_port_nug_start(&m), 0u) << r.mode;
    EXPECT_EQ(calls(), (names{"nug_mac_ctrl_txen"})) << r.mode;
    // The MAC lane is the MAC port modulo 32: 33 gives 1 and 34 gives 2.
    EXPECT_EQ(fake_tev::calls()[0].args[3], r.mac_port % 32);
    EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "SXI4 : skip port"), r.notices);
  }
}

TEST_F(NugStart, ModeConfigurationNeverOverridesTheMarkerPeriod) {
  dev_port_mac_cfg cfg{};
  cfg.word[8] = nif::kXfi;
  cfg.word[21] = 1;
  void* mac = create(DEV_PORT_TYPE_MAC);
  ASSERT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
  void* serdes = create(DEV_PORT_TYPE_SERDES);
  // The SerDes is only attached and given lane 2, not initialised, so the lane comes from the
  // record itself.
  dev_attach(serdes, 0, 0, 0);
  nif::serdes_of(serdes).lane = 2;
  dev_port_mac_serdes_link(mac, serdes);
  nif::mac_of(mac).nug_settings[0] = 1;
  EXPECT_EQ(dev_port_nug_start(mac), 0u);
  EXPECT_EQ(nif::mac_of(mac).nug_config_flag, 1u);
  const fake_tev::call c = fake_tev::calls("tev_nug_config_for_port_modes").at(0);
  // With both settings at 1, the mode configuration gets lane 2 in args[3] and 1 in args[5], and
  // the flag stays 1.
  EXPECT_EQ(c.args, (std::vector<u64>{0, 0, 0, 2, 0, 1, 0}));
}

TEST_F(NugStart, XfiAutonegotiationByProfileSpeedAndKind) {
  const struct {
    u32 profile, speed, kind;
    std::vector<u64> autoneg;
    bool rx_mac;
  } rows[] = {
      {6, 0, 0, {2}, false}, {12, 0, 0, {0}, false}, {6, 0, 2, {0}, false},
      {6, 62, 0, {2}, true}, {8, 0, 0, {}, false},   {14, 62, 0, {1}, true},
  };
  for (const auto& r : rows) {
    // Key profile*1000+speed, for example 14062 for the last row.
    SCOPED_TRACE(r.profile * 1000 + r.speed);
    fresh();
    dev_port_mac_rec& m = port(nif::kXfi11, 32, 0, r.profile, r.kind);
    m.speed = r.speed;
    EXPECT_EQ(dev_port_nug_start(&m), 0u);
    std::vector<u64> values;
    for (const fake_tev::call& c : fake_tev::calls("tev_nug_mac_set_hw_autoneg")) values.push_back(c.args[4]);
    EXPECT_EQ(values, r.autoneg);
    EXPECT_EQ(fake_tev::calls("tev_nug_receive_mac_config").size(), r.rx_mac ? 1u : 0u);
  }
}

TEST_F(NugStart, FailingStepEndsTheStartWithItsStatus) {
  dev_port_mac_rec& m = port(nif::kXfi, 33, 8, 6);
  fail("nug_serdes_select", 0, ERR_ASIC_SW_INVALID_PARAM);
  // The start stops at the failing select. Its trace shows ecode 4 while the start answers 2.
  EXPECT_EQ(dev_port_nug_start(&m), 2u);
  EXPECT_EQ(calls().back(), "nug_serdes_select");
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Failed to disable serdes_select: port_mode 10 port 33 serdes 0 rc 4"));
}

class NugStop : public NifPort {
 protected:
  // The FIFO reads empty on each of the first n reads.
  static void fifo_empty(unsigned n) {
    // For each of the first n reads, the scripted depth read stores 0 in output 4. After that the
    // fake leaves the depth alone.
    always("tev_nif_mac_epf_nif_port_get_fifo_depth_status", n,
           [](const fake_tev::call& c) { *c.out<u32>(4) = 0; });
  }
};

// A drain whose FIFO is empty at the first read of each phase: fill off, drain on, read, drain
// off, read, fill on.
const names kDrainedAtOnce = {
    "nif_mac_epf_info_set_fill_enable",           "nif_mackvrn_enadis_txbuffer_drain",
    "nif_mac_epf_nif_port_get_fifo_depth_status", "nif_mac_epf_nif_port_get_fifo_depth_status",
    "nif_mackvrn_enadis_txbuffer_drain",          "nif_mac_epf_info_set_fill_enable"};

TEST_F(NugStop, XfiReleasesReceiveEnablesTheMacAndDrains) {
  dev_port_mac_rec& m = port(nif::kXfi, 33, 8, 6);
  fifo_empty(2);
  EXPECT_EQ(dev_port_nug_stop(&m), 0u);
  EXPECT_EQ(calls(), names({"nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset", "nug_pcs_rx_lane_reset",
                            "nug_mac_rx_lane_reset", "nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}) +
                         kDrainedAtOnce);
  const auto fills = fake_tev::calls("tev_nif_mac_epf_info_set_fill_enable");
  // The fill is turned off first (0) and back on last (1).
  EXPECT_EQ(fills[0].args[3], 0x1207u);  // the EPF FIFO of the context
  EXPECT_EQ(fills[0].args[4], 0u);
  EXPECT_EQ(fills[1].args[4], 1u);
  // Only the 10 µs wait after the drain enable. No poll rounds are needed once the FIFO reads
  // empty.
  EXPECT_EQ(ztime_test_slept_us(), 10u);  // after the drain enable
}

TEST_F(NugStop, CauiAlsoReleasesItsFecAndEndsWithoutDrain) {
  dev_port_mac_rec& m = port(nif::kCaui, 32, 0, 6);
  // CAUI releases two FEC receive resets between PMA and PCS and makes no drain calls at all.
  EXPECT_EQ(dev_port_nug_stop(&m), 0u);
  EXPECT_EQ(calls(), names({"nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset", "nug_fc_fec_rx_lane_reset",
                            "nug_fec_rx_lane_reset", "nug_pcs_rx_lane_reset", "nug_mac_rx_lane_reset",
                            "nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}));
}

TEST_F(NugStop, XlauiPollsItsLinkUntilUpOrOutOfPolls) {
  const struct {
    unsigned up_at;  // 0: never
    unsigned polls;
  } rows[] = {{3, 3}, {0, 100}};
  for (const auto& r : rows) {
    fresh();
    ztime_test_install(0);
    dev_port_mac_rec& m = port(nif::kXlaui, 32, 0, 6);
    if (r.up_at) {
      // The first up_at-1 polls take the fake's default, then the next poll reads link up.
      fake_tev::skip("tev_nug_get_mac_lane_linkup", r.up_at - 1);
      fake_tev::script("tev_nug_get_mac_lane_linkup",
                       {0, [](const fake_tev::call& c) { *c.out<u8>(4) = 1; }});
    }
    fifo_empty(2);
    EXPECT_EQ(dev_port_nug_stop(&m), 0u);
    EXPECT_EQ(fake_tev::calls("tev_nug_get_mac_lane_linkup").size(), r.polls);
    // XLAUI uses its four-lane signal detect and the MAC control enable, not the per-lane MAC
    // enables.
    EXPECT_EQ(fake_tev::calls("tev_nug_set_kvrn_sig_detect").size(), 4u);
    EXPECT_EQ(fake_tev::calls("tev_nug_mac_control_rxenable").size(), 1u);
    EXPECT_TRUE(fake_tev::calls("tev_nug_mac_ctrl_txen").empty());
  }
}

TEST_F(NugStop, GePortsAnswerAtOnceAndModesWithoutNugAreRefused) {
  dev_port_mac_rec& ge = port(nif::kQsgmii, 0, 0, 6);
  EXPECT_EQ(dev_port_nug_stop(&ge), 0u);
  dev_port_mac_rec& none = port(2, 0, 0, 6);
  // Mode 2 has no NUG mode: answered 2 with a trace and no driver call.
  EXPECT_EQ(dev_port_nug_stop(&none), 2u);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "nug_stop: invalid port_mode 2 port 0 rc 2"));
}

TEST_F(NugStop, Sxi4ConfiguresReceiveIpgOnItsFirstPortOnly) {
  dev_port_mac_rec& first = port(nif::kSxi4, 33, 9, 6);
  fifo_empty(2);
  EXPECT_EQ(dev_port_nug_stop(&first), 0u);
  // The first SXI4 port, 33, configures the receive IPG once.
  EXPECT_EQ(fake_tev::calls("tev_nug_rx_ctrl_ipg_config").size(), 1u);
  fake_tev::reset();
  dev_port_mac_rec& other = port(nif::kSxi4, 34, 10, 6);
  fifo_empty(2);
  EXPECT_EQ(dev_port_nug_stop(&other), 0u);
  // A later SXI4 port only enables its MAC and drains.
  EXPECT_EQ(calls(), names({"nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}) + kDrainedAtOnce);
}

TEST_F(NugStop, FifoThatNeverEmptiesRunsFifteenRoundsEachPhase) {
  dev_port_mac_rec& m = port(nif::kXfi, 33, 8, 6);
  // Without fifo_empty the depth never reads zero, so each of the two phases gives up after 15
  // rounds of read and zero-check, 10 µs apart: 10 + 30×10 = 310 µs.
  EXPECT_EQ(dev_port_nug_stop(&m), 0u);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_epf_nif_port_get_fifo_depth_status").size(), 30u);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero").size(), 30u);
  EXPECT_EQ(ztime_test_slept_us(), 10u + 30u * 10u);
  EXPECT_EQ(calls().back(), "nif_mac_epf_info_set_fill_enable");
}

TEST_F(NugStop, DrainOfSgmiiWorkaroundBoardsKeepsXfiDrainOff) {
  dev_port_mac_rec& m = port(nif::kXfi11, 33, 8, 14);
  fifo_empty(2);
  // On profile 14, XFI11 asks for drain enable 1 and is skipped with a notice.
  EXPECT_EQ(dev_port_nug_drain_port_fifo(&m, 0, 0, 0, 33, 7, 1, 1), 0u);
  EXPECT_TRUE(fake_tev::calls("tev_nif_mackvrn_enadis_txbuffer_drain").empty());
  EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, "Skip drain enable for asic 0 mac 33 port_mode 11"));
  // With 0 passed instead, the drain goes through the GE transmit drain.
  EXPECT_EQ(dev_port_nug_drain_port_fifo(&m, 0, 0, 0, 33, 7, 0, 0), 0u);
  EXPECT_EQ(fake_tev::calls("tev_nif_ge_set_tx_drain_enable").size(), 1u);
  fail("tev_nif_mac_epf_info_set_fill_enable");
  // A failing fill enable makes the drain answer 7.
  EXPECT_EQ(dev_port_nug_drain_port_fifo(&m, 0, 0, 0, 33, 7, 0, 0), 7u);
}

TEST_F(NifPort, SkipRuleLeavesOtherSxiPortsToTheFirst) {
  const struct {
    u32 mode, mac_port, skip;
  } rows[] = {{nif::kSxi2, 33, 1}, {nif::kSxi2, 34, 0}, {nif::kSxi4, 33, 0}, {nif::kSxi4, 34, 1},
              {nif::kSxi4, 36, 1}, {nif::kXfi, 33, 0},  {nif::kSgmii, 1, 0}};
  for (const auto& r : rows)
    EXPECT_EQ(dev_port_nug_port_skip_serdes_init(r.mode, r.mac_port), r.skip) << r.mode << " " << r.mac_port;
}

TEST_F(NifPort, PortModeMap) {
  // Pairs of port mode and NUG mode, for example 13 (XLAUI) gives 6.
  const u32 modes[][2] = {{3, 10}, {10, 0}, {11, 0}, {13, 6}, {15, 7},
                          {16, 3}, {17, 1}, {18, 2}, {19, 4}, {20, 5}};
  for (const auto& m : modes) {
    u16 nug = 99;
    EXPECT_EQ(dev_port_nug_port_mode(m[0], &nug), 0u);
    EXPECT_EQ(nug, m[1]);
  }
  u16 nug = 99;
  // Port mode 8 is refused with 2 and leaves the output as it was.
  EXPECT_EQ(dev_port_nug_port_mode(8, &nug), 2u);
  EXPECT_EQ(nug, 99);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "dev_port_nug: invalid port_mode 8 "));
}

TEST_F(NifPort, TransmitIpgIsKeptEightBelow) {
  // 7 and 264 are outside the accepted range and are refused before any driver call.
  for (u32 refused : {7u, 264u}) EXPECT_EQ(dev_port_nug_mac_ipg_set(0, 0, nif::kXfi, 10, refused), 2u);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(dev_port_nug_mac_ipg_set(0, 0, nif::kXfi, 10, 12), 0u);
  const fake_tev::call set = fake_tev::calls("tev_nug_mac_transmit_ipg").at(0);
  // The value written is the IPG less 8: 12 gives 4.
  EXPECT_EQ(set.record<u32>(5), 4u);
  // Lane 10 belongs to NUG 1.
  EXPECT_EQ(set.args[2], 1u);  // NUG of lane 10
  EXPECT_EQ(set.args[3], 2u);
  EXPECT_EQ(set.args[6], 1u);
  fake_tev::script("tev_nug_mac_transmit_ipg", {0, [](const fake_tev::call& c) { *c.out<u32>(5) = 4; }});
  u32 ipg = 0;
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, nif::kXfi, 10, &ipg), 0u);
  // The read 4 comes back as 4 + 8 = 12.
  EXPECT_EQ(ipg, 12u);
  fake_tev::script("tev_nug_mac_transmit_ipg",
                   {ERR_ASIC_SW_REG_INVALID, [](const fake_tev::call& c) { *c.out<u32>(5) = 5; }});
  // The failed read answers 7, and its word 5 still comes back as 13.
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, nif::kXfi, 10, &ipg), 7u);
  EXPECT_EQ(ipg, 13u) << "the word read is handed back after a failed read too";
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, nif::kXfi, 10, nullptr), 2u);
}

TEST_F(NifPort, SoftwareSpeedOnlyUnderSoftwareAutonegotiation) {
  const struct {
    u32 mode_read, speed;
    std::vector<u64> written;
  } rows[] = {{2, 9, {3}}, {1, 9, {}}, {2, 5, {1}}, {2, 11, {4}}, {2, 12, {5}}, {2, 6, {2}}};
  for (const auto& r : rows) {
    fake_tev::reset();
    const u32 mode = r.mode_read;
    fake_tev::script("tev_nug_mac_get_mgig_hw_autoneg",
                     {0, [mode](const fake_tev::call& c) { *c.out<u32>(5) = mode; }});
    EXPECT_EQ(dev_port_nug_sw_speed_set(0, 0, nif::kXfi, 3, r.speed), 0u);
    std::vector<u64> written;
    for (const fake_tev::call& c : fake_tev::calls("tev_nug_mac_set_mgig_sw_link_speed"))
      written.push_back(c.args[4]);
    EXPECT_EQ(written, r.written) << r.speed;
  }
}

TEST_F(NifPort, EnablesByMacPortOrByLane) {
  EXPECT_EQ(dev_port_nug_rx_enable_set(0, 0, 33, 9, nif::kXfi, 5), 0u);
  // XFI on MAC port 33 goes to NUG 1, MAC lane 1 (33 modulo 32), enable 1.
  EXPECT_EQ(fake_tev::calls("tev_nug_mac_ctrl_rxen").at(0).args, (std::vector<u64>{0, 0, 1, 1, 1}));
  EXPECT_EQ(dev_port_nug_tx_enable_set(0, 0, 33, 9, nif::kXlaui, 1), 0u);
  // XLAUI uses the per-mode MAC control, with its NUG mode 6 in args[4].
  EXPECT_EQ(fake_tev::calls("tev_nug_mac_control_txenable").at(0).args, (std::vector<u64>{0, 0, 1, 1, 6, 1}));
  // SGMII (mode 8) has no NUG enable and is refused with 2.
  EXPECT_EQ(dev_port_nug_rx_enable_set(0, 0, 33, 9, nif::kSgmii, 1), 2u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Set nug_rx_enable: Port Mode8 is not supported"));
}

TEST_F(NifPort, OciLinkStateAndAutonegValues) {
  u32 out[4] = {9, 9, 9, 9};
  fake_tev::script("tev_nug_get_oci_lane_linkup", {0, [](const fake_tev::call& c) { *c.out<u8>(5) = 1; }});
  EXPECT_EQ(dev_port_nug_get_oci_cpe_status(0, 0, 12, nif::kXfi, out), 0u);
  // A link read of 1 fills the first output word, and the rest are zeroed.
  EXPECT_EQ(std::vector<u32>(out, out + 4), (std::vector<u32>{1, 0, 0, 0}));
  EXPECT_EQ(dev_port_nug_get_oci_cpe_status(0, 0, 12, nif::kXfi, nullptr), 2u);
  EXPECT_EQ(dev_port_nug_autoneg_set(0, 0, nif::kXfi, 0, 7), 0u);
  // The requested value 7 is written as autoneg value 1.
  EXPECT_EQ(fake_tev::calls("tev_nug_mac_set_hw_autoneg").at(0).args[4], 1u);
}

TEST_F(NifPort, ReceiveResetPulseReleasesInReverse) {
  dev_port_nug_rx_lane_reset_pulse(0, 0, 2, nif::kXlaui);
  // The MAC, PCS and PMA receive resets are asserted, then released in reverse order.
  EXPECT_EQ(calls(), names({"nug_mac_rx_lane_reset", "nug_pcs_rx_lane_reset", "nug_pma_rx_lane_reset",
                            "nug_pma_rx_lane_reset", "nug_pcs_rx_lane_reset", "nug_mac_rx_lane_reset"}));
  // args[4] carries XLAUI's NUG mode, 6.
  EXPECT_EQ(fake_tev::calls()[0].args[4], 6u);
  // A single 100 µs hold between assertion and release.
  EXPECT_EQ(ztime_test_slept_us(), 100u);
}

}  // namespace
