// The ORVEN NUG port operations: start and stop of the XFI and SXI2 ports,
// the modes they refuse, the port-FIFO drain, and the small settings the MAC
// commands forward to.
#include "orven_nif_fixture.h"

namespace {

// The NUG start sequence of XFI and SXI2 ports, the same one MAC starts run.
const names kConfig = {"nug_kvrn_soft_reset",      "nug_lane_assert_reset",    "nug_set_kvrn_sig_detect",
                       "nug_mac_ctrl_txen",        "nug_mac_ctrl_rxen",        "nug_serdes_select",
                       "nug_config_rate_mode_map", "nug_config_for_port_modes"};
// The receive release of a NUG stop: signal detect, then the PMA, PCS and MAC receive lane resets.
const names kRelease = {"nug_set_kvrn_sig_detect", "nug_pma_rx_lane_reset", "nug_pcs_rx_lane_reset",
                        "nug_mac_rx_lane_reset"};
// The NUG MAC transmit and receive enables.
const names kMacOn = {"nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"};

using NugStart = OrvenPort;

// Mode 10 always adds receive MAC config, while mode 11 adds it only at speed 62. Profile 8 with
// speed 62 also writes hardware autoneg first. SXI2 on the even MAC 0x44 uses NUG mode 1.
TEST_F(NugStart, XfiAndSxi2PortsConfigureTheirLane) {
  const struct {
    port_cfg port;
    names expected;
    u32 nug_mode;
  } rows[] = {
      {{10, 0x45, 13}, kConfig + names{"nug_receive_mac_config"}, 0},
      {{11, 0x45, 13}, kConfig, 0},
      {{11, 0x45, 13, 0, 62}, kConfig + names{"nug_receive_mac_config"}, 0},
      {{11, 0x45, 13, 8, 62}, kConfig + names{"nug_mac_set_hw_autoneg", "nug_receive_mac_config"}, 0},
      {{11, 0x45, 13, 8, 0}, kConfig, 0},
      {{17, 0x44, 13}, kConfig + names{"nug_receive_mac_config"}, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.port.mode) + " profile " + std::to_string(r.port.profile) + " speed " +
                 std::to_string(r.port.speed));
    dev_port_orven_mac_rec& m = port(r.port);
    // Nonzero so that its absence from the port-modes call can be seen.
    m.nug_cfg_skip = 1;
    EXPECT_EQ(dev_port_nug_start(&m), 0u);
    EXPECT_EQ(calls(), r.expected);
    EXPECT_EQ(m.nug_index, 1u) << "the partner's";
    // Lane 13 gives instance 1 and lane 5, that is 13 divided by 8 and its remainder. The KVRN
    // reset is written with 0.
    EXPECT_EQ(args("nug_kvrn_soft_reset"), (std::vector<u64>{0, 0, 1, 0}));
    EXPECT_EQ(args("nug_lane_assert_reset"), (std::vector<u64>{0, 0, 1, 5, r.nug_mode}));
    // Transmit enable takes the MAC port's low five bits, so 0x45 gives 5 and 0x44 gives 4, and it
    // writes 0.
    EXPECT_EQ(args("nug_mac_ctrl_txen"), (std::vector<u64>{0, 0, 1, r.port.mac & 31, 0}));
    EXPECT_EQ(args("nug_config_for_port_modes"), (std::vector<u64>{0, 0, 1, 5, r.nug_mode, 0, 0}))
        << "the modes' own marker periods: the skip word is not passed";
    if (r.port.profile == 8 && r.port.speed == 62) {
      // This row expects the error trace although no step is failed, and the start still answers
      // 0.
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:nug start set hw autoneg: port_mode 11 port 69 "));
      EXPECT_EQ(args("nug_mac_set_hw_autoneg"), (std::vector<u64>{0, 0, 1, 5, 1, 0}));
    }
    if (r.expected.back() == "nug_receive_mac_config") {
      // Receive config gets instance 1, lane 5, then 1 and 2, and the NUG mode.
      EXPECT_EQ(args("nug_receive_mac_config"), (std::vector<u64>{0, 0, 1, 5, 1, 2, r.nug_mode}));
    }
  }
}

// On the odd MAC 0x45, an SXI2 start makes only the two MAC enable calls, with receive written as
// 0.
TEST_F(NugStart, OddSxi2MacOnlyTurnsItsMacOff) {
  dev_port_orven_mac_rec& m = port({17, 0x45, 13});
  EXPECT_EQ(dev_port_nug_start(&m), 0u);
  EXPECT_EQ(calls(), kMacOn);
  EXPECT_EQ(args("nug_mac_ctrl_rxen"), (std::vector<u64>{0, 0, 1, 5, 0}));
}

// Modes 4 and 8 answer the failed KVRN reset with 7 and stop there. Modes 18, 19 and 13 make the
// same single reset call and then answer 2 as not handled.
TEST_F(NugStart, NifModesOnlyReleaseTheKvrnResetOthersAreNotHandled) {
  const struct { u32 mode, result; } rows[] = {{4, 7}, {8, 7}, {18, 2}, {19, 2}, {13, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    dev_port_orven_mac_rec& m = port({r.mode, 2, 3});
    fail("nug_kvrn_soft_reset");
    EXPECT_EQ(dev_port_nug_start(&m), r.result) << "NIF modes: the reset's status";
    EXPECT_EQ(calls(), names{"nug_kvrn_soft_reset"});
    // Every row traces the reset's failure, whatever the mode.
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:nug_start: Error on nug reset: 16"));
    if (r.result == 2) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "not handled: port 2 rc 0"));
    }
  }
}

TEST_F(NugStart, FirstFailingStepEndsTheStart) {
  dev_port_orven_mac_rec& m = port({10, 2, 3});
  // The KVRN soft reset's failure is traced and the start goes on (above).
  const names all = kConfig + names{"nug_receive_mac_config"};
  // k starts at 1 because a KVRN reset failure does not end the start.
  for (size_t k = 1; k < all.size(); ++k) {
    SCOPED_TRACE(all[k]);
    logs_fresh();
    fail(all[k]);
    EXPECT_EQ(dev_port_nug_start(&m), 7u);
    // The calls stop at the failing one, so the log holds exactly the first k + 1 names.
    EXPECT_EQ(calls(), names(all.begin(), all.begin() + k + 1));
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:RECEIVE MAC CONFIG FAILED"));
}

using NugStop = OrvenPort;

// An XFI stop does the receive release and MAC enables, then begins the drain (fill off, KVRN
// drain on, depth poll). It then ends it (depth poll, drain off, fill back on).
TEST_F(NugStop, XfiReleasesReceiveTurnsTheMacOnAndDrains) {
  dev_port_orven_mac_rec& m = port({10, 0x45, 13});
  // The NUG index a start would have taken from lane 13's partner.
  m.nug_index = 1;
  EXPECT_EQ(dev_port_nug_stop(&m), 0u);
  const names drain_on = {"nif_mac_epf_info_set_fill_enable", "nif_mackvrn_enadis_txbuffer_drain",
                          "nif_mac_epf_nif_port_get_fifo_depth_status"};
  const names drain_off = {"nif_mac_epf_nif_port_get_fifo_depth_status", "nif_mackvrn_enadis_txbuffer_drain",
                           "nif_mac_epf_info_set_fill_enable"};
  EXPECT_EQ(calls(), kRelease + kMacOn + drain_on + drain_off);
  // Signal detect, lane reset and transmit enable address instance 1 and lane 5 of lane 13. The
  // drain uses MAC 0x45, and the second fill write re-enables context 0x1207.
  EXPECT_EQ(args("nug_set_kvrn_sig_detect"), (std::vector<u64>{0, 0, 1, 5, 1}));
  EXPECT_EQ(args("nug_mac_rx_lane_reset"), (std::vector<u64>{0, 0, 1, 5, 0, 0}));
  EXPECT_EQ(args("nug_mac_ctrl_txen"), (std::vector<u64>{0, 0, 1, 5, 1}));
  EXPECT_EQ(args("nif_mackvrn_enadis_txbuffer_drain", 0), (std::vector<u64>{0, 0, 0, 0x45, 1}));
  EXPECT_EQ(args("nif_mac_epf_info_set_fill_enable", 1), (std::vector<u64>{0, 0, 0, 0x1207, 1}));
}

// SXI2 maps to NUG mode 1, mode 18 to 2, mode 19 to 4 and mode 20 to 5. The odd SXI2 MAC 0x45
// skips the receive release and only enables its MAC.
TEST_F(NugStop, ModesMapToTheirNugModeAndOddSxi2OnlyTurnsItsMacOn) {
  const struct {
    u32 mode, mac;
    names expected;
    u32 nug_mode;
  } rows[] = {{17, 0x44, kRelease + kMacOn, 1},
              {17, 0x45, kMacOn, 1},
              {18, 0x44, kRelease + kMacOn, 2},
              {19, 0x44, kRelease + kMacOn, 4},
              {20, 0x44, kRelease + kMacOn, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.mode) + " mac " + std::to_string(r.mac));
    dev_port_orven_mac_rec& m = port({r.mode, r.mac, 13});
    EXPECT_EQ(dev_port_nug_stop(&m), 0u);
    EXPECT_EQ(calls(), r.expected);
    // Only rows with the release make a PCS lane reset call whose mode can be checked.
    if (r.expected.size() > 2) {
      EXPECT_EQ(args("nug_pcs_rx_lane_reset")[4], r.nug_mode);
    }
  }
}

// NIF modes answer 0 from a NUG stop. Mode 13 is refused with 2, no driver call and two traces,
// and a null record also answers 2.
TEST_F(NugStop, NifAndOciPortsPassRefusedModesAnswer2) {
  for (u32 mode : {4u, 5u, 8u, 14u}) {
    dev_port_orven_mac_rec& m = port({mode, 2, 3});
    EXPECT_EQ(dev_port_nug_stop(&m), 0u) << mode;
  }
  dev_port_orven_mac_rec& xlaui = port({13, 2, 3});
  EXPECT_EQ(dev_port_nug_stop(&xlaui), 2u);
  // Only the mode-13 stop is in the log, because each port() call clears it.
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_nug: invalid port_mode 13 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:nug_stop: invalid port_mode 13 port 2 rc 2"));
  EXPECT_EQ(dev_port_nug_stop(nullptr), 2u);
}

using NugDrain = OrvenPort;

// Fifteen depth reads are scripted at 3, so the FIFO is never empty. The zero check's 15th call
// fails with ERR_ASIC_SW_INVALID_PARAM, and the drain answers 4 after 15 polls.
TEST_F(NugDrain, FifoThatNeverEmptiesEndsAfter15PollsWithTheLastStatus) {
  for (int i = 0; i < 15; ++i) reads<u32>("nif_mac_epf_nif_port_get_fifo_depth_status", 4, 3);
  fail("nif_mac_epf_nif_port_check_fifo_depth_status_zero", 14, ERR_ASIC_SW_INVALID_PARAM);
  // The sixth argument 1 picks the KVRN drain and the last 1 runs only the start of the drain; the
  // fill call gets context 9 and the drain call gets MAC 0x45.
  EXPECT_EQ(dev_port_nug_drain_port_fifo(1, 0, 2, 0x45, 9, 1, 1), 4u);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_epf_nif_port_get_fifo_depth_status").size(), 15u);
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero").size(), 15u);
  EXPECT_EQ(args("nif_mac_epf_info_set_fill_enable"), (std::vector<u64>{1, 0, 2, 9, 0}));
  EXPECT_EQ(args("nif_mackvrn_enadis_txbuffer_drain"), (std::vector<u64>{1, 0, 2, 0x45, 1}));
  // The virtual clock must show 160 µs slept, 16 × 10.
  EXPECT_EQ(clock.slept_us(), 16u * 10);
}

// The first depth read fails and is traced, but polling goes on; the second read gives 0, which
// ends it with 0. With the sixth argument 0, the drain goes through the GE drain call instead of
// the KVRN one.
TEST_F(NugDrain, ReadFailuresPollOnAndAnEmptyFifoEndsThePolls) {
  fail("nif_mac_epf_nif_port_get_fifo_depth_status");
  reads<u32>("nif_mac_epf_nif_port_get_fifo_depth_status", 4, 0);
  EXPECT_EQ(dev_port_nug_drain_port_fifo(0, 0, 0, 3, 9, 0, 1), 0u);
  EXPECT_EQ(calls(), (names{"nif_mac_epf_info_set_fill_enable", "nif_ge_set_tx_drain_enable",
                            "nif_mac_epf_nif_port_get_fifo_depth_status",
                            "nif_mac_epf_nif_port_get_fifo_depth_status"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Error checking port FIFO status"));
}

// With the last argument 0, only the end of the drain runs. A failed drain disable is traced and
// answers 0, while a failed fill enable is answered with its driver status rather than 7.
TEST_F(NugDrain, EndTurnsTheDrainOffAndAnswersTheFillEnable) {
  fail("nif_mackvrn_enadis_txbuffer_drain");
  EXPECT_EQ(dev_port_nug_drain_port_fifo(0, 0, 0, 3, 9, 1, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Error disabling the drain"));
  logs_fresh();
  fail("nif_mac_epf_info_set_fill_enable");
  EXPECT_EQ(dev_port_nug_drain_port_fifo(0, 0, 0, 3, 9, 1, 0), u32{ERR_ASIC_SW_REG_INVALID});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Error enabling the fill at port FIFO"));
}

using NugSettings = OrvenPort;

// IPGs 8 to 263 are written as ipg minus 8, that is 0 to 255; 7 and 264 answer 2 and make no call.
TEST_F(NugSettings, TransmitIpgIsKeptWithin8To263) {
  const struct {
    u32 ipg, result;
    bool written;
  } rows[] = {{7, 2, false}, {8, 0, true}, {263, 0, true}, {264, 2, false}};
  for (const auto& r : rows) {
    logs_fresh();
    EXPECT_EQ(dev_port_nug_mac_ipg_set(0, 0, 17, 0x15, r.ipg), r.result) << r.ipg;
    ASSERT_EQ(fake_tev::calls().size(), r.written ? 1u : 0u) << r.ipg;
    if (!r.written) continue;
    const fake_tev::call c = fake_tev::calls()[0];
    // args[5] is the pointer to the written value, so it is matched against itself and its value
    // is read through record. Port 0x15 (21) gives 2 and 5, 21 divided by 8 and its remainder.
    EXPECT_EQ(c.args, (std::vector<u64>{0, 0, 2, 5, 1, c.args[5], 1}));
    EXPECT_EQ(c.record<u32>(5), r.ipg - 8);
  }
}

// A null output answers 2, and a read of 4 comes back as 12. On a failed read the answer is 7 and
// ipg keeps 12, although the read stored 4. Mode 8 has no NUG mode and answers 2.
TEST_F(NugSettings, IpgReadAddsEightOnlyOnSuccess) {
  u32 ipg = 99;
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, 10, 3, nullptr), 2u);
  reads<u32>("nug_mac_transmit_ipg", 5, 4);
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, 10, 3, &ipg), 0u);
  EXPECT_EQ(ipg, 12u);
  reads<u32>("nug_mac_transmit_ipg", 5, 4, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, 10, 3, &ipg), 7u);
  EXPECT_EQ(ipg, 12u);
  EXPECT_EQ(dev_port_nug_mac_ipg_get(0, 0, 8, 3, &ipg), 2u) << "no NUG mode";
}

// Values 0 to 3 pass through and anything above becomes 1. Port 0x1A (26) gives instance 3 and
// lane 2, and mode 18 gives NUG mode 2.
TEST_F(NugSettings, AutonegAboveThreeMeansOne) {
  const u32 rows[][2] = {{0, 0}, {3, 3}, {4, 1}, {9, 1}};
  for (const auto& r : rows) {
    logs_fresh();
    EXPECT_EQ(dev_port_nug_autoneg_set(0, 0, 18, 0x1A, r[0]), 0u);
    EXPECT_EQ(args("nug_mac_set_hw_autoneg"), (std::vector<u64>{0, 0, 3, 2, r[1], 2})) << r[0];
  }
}

// Codes 0 and 4 map to 0, 1 and 5 to 1, 2 and 6 to 2, 11 to 4 and 12 to 5, and any other code to
// 3. The speed is written only when the hardware autoneg reads 2.
TEST_F(NugSettings, SoftwareSpeedOnlyWhenTheHardwareModeIs2) {
  const u32 codes[][2] = {{0, 0},  {4, 0},  {1, 1}, {5, 1},  {2, 2}, {6, 2},
                          {11, 4}, {12, 5}, {3, 3}, {13, 3}, {99, 3}};
  for (const auto& r : codes) {
    logs_fresh();
    reads<u32>("nug_mac_get_mgig_hw_autoneg", 5, 2);
    EXPECT_EQ(dev_port_nug_sw_speed_set(0, 0, 10, 9, r[0]), 0u);
    EXPECT_EQ(args("nug_mac_set_mgig_sw_link_speed"), (std::vector<u64>{0, 0, 1, 1, r[1], 0})) << r[0];
  }
  // A hardware mode of 1 writes nothing and answers 0, and a failed read answers 7, so the log
  // holds only the two reads.
  logs_fresh();
  reads<u32>("nug_mac_get_mgig_hw_autoneg", 5, 1);
  EXPECT_EQ(dev_port_nug_sw_speed_set(0, 0, 10, 9, 1), 0u);
  reads<u32>("nug_mac_get_mgig_hw_autoneg", 5, 2, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(dev_port_nug_sw_speed_set(0, 0, 10, 9, 1), 7u);
  EXPECT_EQ(calls(), (names{"nug_mac_get_mgig_hw_autoneg", "nug_mac_get_mgig_hw_autoneg"}));
}

// Enable 7 on SXI2 writes 1, and 0 on mode 11 writes 0. Modes 18 and 8 are refused with 2 and
// traced, with no driver call.
TEST_F(NugSettings, EnablesByMacPortForXfiAndSxi2Only) {
  EXPECT_EQ(dev_port_nug_rx_enable_set(0, 1, 0x45, 13, 17, 7), 0u);
  EXPECT_EQ(dev_port_nug_tx_enable_set(0, 1, 0x45, 13, 11, 0), 0u);
  EXPECT_EQ(args("nug_mac_ctrl_rxen"), (std::vector<u64>{0, 1, 2, 5, 1}));
  EXPECT_EQ(args("nug_mac_ctrl_txen"), (std::vector<u64>{0, 1, 2, 5, 0}));
  logs_fresh();
  EXPECT_EQ(dev_port_nug_rx_enable_set(0, 1, 0x45, 13, 18, 1), 2u);
  EXPECT_EQ(dev_port_nug_tx_enable_set(0, 1, 0x45, 13, 8, 1), 2u);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Set nug_rx_enable: Port Mode18 is not supported for asic0, core1, asic port69"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Set nug_tx_enable: Port Mode8 is not supported"));
}

TEST_F(NugSettings, PortModesSkipRuleAndLaneReset) {
  const u32 modes[][2] = {{10, 0}, {11, 0}, {17, 1}, {18, 2}, {19, 4}, {20, 5}};
  for (const auto& r : modes) {
    u16 m = 99;
    EXPECT_EQ(dev_port_nug_port_mode(r[0], &m), 0u);
    EXPECT_EQ(m, r[1]);
  }
  // Refused modes answer 2 and leave the output at 99.
  for (u32 refused : {3u, 4u, 13u, 15u, 16u}) {
    u16 m = 99;
    EXPECT_EQ(dev_port_nug_port_mode(refused, &m), 2u) << refused;
    EXPECT_EQ(m, 99u);
  }
  // Of these three calls, only SXI2 with the odd port 3 skips SerDes init.
  EXPECT_EQ(dev_port_nug_port_skip_serdes_init(17, 3), 1u);
  EXPECT_EQ(dev_port_nug_port_skip_serdes_init(17, 2), 0u);
  EXPECT_EQ(dev_port_nug_port_skip_serdes_init(18, 2), 0u);
  // Port 0x22 (34) gives instance 4 and lane 2, and mode 19 gives NUG mode 4 as the last argument.
  EXPECT_EQ(dev_port_nug_assert_kvnr3a_reset(1, 0, 19, 0x22), 0u);
  EXPECT_EQ(args("nug_lane_assert_reset"), (std::vector<u64>{1, 0, 4, 2, 4}));
}

}  // namespace
