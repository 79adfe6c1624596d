// The MAC object of libserdes_VN over the fake driver and the virtual clock:
// the start and link-up of each mode, the four-lane port, the show.
#include <gtest/gtest.h>

#include "uicon_test.h"
#include "vn_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Fixture that builds MAC objects on VnPorts and cleans each one at teardown. Create takes the
// address of `handle`, so a later change to `handle` is seen by an existing object's next call,
// which StartFailuresReEnableDfeAndMapTheOr uses to make the ASIC lookup fail.
class VnMac : public VnPorts {
 protected:
  u32 handle = kHandle1;
  // Every object made by mac(), cleaned in TearDown; other objects pushed here (the SerDes partner
  // in FourLaneLinkUp) are cleaned the same way.
  std::vector<void*> objects;
  // A MAC object of MAC port 2 on SerDes lane 0x10007 (low 16 bits used), core 0.
  void* mac(u32 mode, u32 rx_pause_mode = 0) {
    void* obj = create(DEV_PORT_TYPE_MAC, reinterpret_cast<uintptr_t>(&handle));
    dev_port_mac_cfg cfg{};
    // MAC port 2, which InitKeepsTheWordsTheSlotsRead reads back and every MAC-level call is
    // expected to receive.
    cfg.word[1] = 2;
    cfg.word[8] = mode;
    cfg.word[9] = 0x300;
    // Read back as rx_pause_mode and passed as argument 4 of the receive pause reaction call in
    // FourLaneLinkUp.
    cfg.word[11] = rx_pause_mode;
    cfg.word[12] = 5;
    // Only the low 16 bits act as the lane: 0x10007 gives lane 7, and the four-lane start walks
    // lanes 7 to 10. The debug trace of the link-up prints the whole word as 65543 (0x10007).
    cfg.word[18] = 0x10007;
    // Pushed only after init so TearDown cleans every object, even one whose init failed.
    EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    objects.push_back(obj);
    return obj;
  }
  void TearDown() override {
    // Objects are cleaned before the console capture and the base fixture are reset.
    for (void* o : objects) cleanup(o);
    uicon_test_reset();
    VnPorts::TearDown();
  }
  // The calls after the DFE disable and the MAC off of a one-lane start.
  static Names after_mac_off() {
    Names n = names();
    EXPECT_GE(n.size(), 2u);
    EXPECT_EQ(n[0], "tev_nif_serdes_dfe_disable");
    EXPECT_EQ(n[1], "tev_nif_mac_tx_rx_en");
    return Names(n.begin() + 2, n.end());
  }
};

TEST_F(VnMac, InitKeepsTheWordsTheSlotsRead) {
  void* obj = mac(vn::kModeXfi, 3);
  const auto& m = *static_cast<vn::mac_obj*>(obj);
  EXPECT_EQ(table(obj), &dev_port_nif_mac_ft);
  EXPECT_EQ(m.mac_port(), 2u);
  EXPECT_EQ(m.core(), 0u) << "low byte";
  // kModeXfi is expected to be stored as mode 10.
  EXPECT_EQ(m.mode(), 10u);
  // autoneg reads 1 after init although the test sets no autoneg word.
  EXPECT_EQ(m.autoneg, 1u);
  EXPECT_EQ(m.rx_pause_mode, 3u);
  EXPECT_EQ(m.serdes_port, 0x10007u);
}

// Each row is a mode and the calls its start makes after the MAC off. Modes 3, 10 and 11 begin
// with the PCS reset, modes 10 and 11 end with the GE mode call, and modes 4, 5 and 14 use only
// the OSGMII hard reset. Mode 4 and mode 14 both set the OSGMII rate, while mode 5 sets the QSGMII
// rate.
TEST_F(VnMac, StartHoldsTheResetsAndSetsTheRateOfEachMode) {
  const struct {
    u32 mode;
    Names calls;
  } rows[] = {
      {0, {"tev_nif_kvrn_mac_tx_rx_enable", "tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_OSMII"}},
      {3,
       {"tev_nif_mac_pcs_tx_rx_reset", "tev_nif_kvrn_mac_tx_rx_enable", "tev_nif_mac_hard_reset_XFI",
        "tev_nif_set_pma_rate_CAUI"}},
      {4, {"tev_nif_mac_hard_reset_OSGMII", "tev_nif_set_pma_rate_OSGMII"}},
      {5, {"tev_nif_mac_hard_reset_OSGMII", "tev_nif_set_pma_rate_QSGMII"}},
      {8, {"tev_nif_kvrn_mac_tx_rx_enable", "tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_SGMII"}},
      {10,
       {"tev_nif_mac_pcs_tx_rx_reset", "tev_nif_kvrn_mac_tx_rx_enable", "tev_nif_mac_hard_reset_XFI",
        "tev_nif_set_pma_rate_XFI", "tev_nif_kvrn_top_port_ge_mode"}},
      {11,
       {"tev_nif_mac_pcs_tx_rx_reset", "tev_nif_kvrn_mac_tx_rx_enable", "tev_nif_mac_hard_reset_XFI",
        "tev_nif_set_pma_rate_XFI", "tev_nif_kvrn_top_port_ge_mode"}},
      {14, {"tev_nif_mac_hard_reset_OSGMII", "tev_nif_set_pma_rate_OSGMII"}},
  };
  for (const auto& r : rows) {
    void* obj = mac(r.mode);
    // Clears the calls made by init, so the list holds this start only.
    fake_tev::reset();
    const u64 slept = clock.slept_us();
    EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK) << r.mode;
    EXPECT_EQ(after_mac_off(), r.calls) << r.mode;
    // Each start sleeps exactly 100000 us on the virtual clock.
    EXPECT_EQ(clock.slept_us() - slept, 100000u);
    for (const fake_tev::call& c : fake_tev::calls()) {
      // The DFE disable is left out of the argument checks below.
      if (c.name == "tev_nif_serdes_dfe_disable") continue;
      EXPECT_EQ(c.args[0], 1u);
      // The MAC transmit/receive call and the GE mode call take the MAC port (2). Every other call
      // takes the lane.
      const bool on_mac = c.name == "tev_nif_mac_tx_rx_en" || c.name == "tev_nif_kvrn_top_port_ge_mode";
      // The PMA rate setters carry the port in argument 3, and the other calls carry it in
      // argument 2. Lane 0x10007 must arrive as 7.
      const u64 port = c.name.rfind("tev_nif_set_pma_rate", 0) == 0 ? c.args[3] : c.args[2];
      EXPECT_EQ(port, on_mac ? 2u : 7u) << c.name << " lane taken as 16 bits";
    }
  }
}

TEST_F(VnMac, Mode3RunsBothFirstResetsAndLeavesDfeOffOnSuccess) {
  void* obj = mac(vn::kModeCaui);
  fail("tev_nif_mac_pcs_tx_rx_reset", 0x80);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_DRIVER_FAILED);
  // After the PCS reset fails, the enable still runs, the hard reset and the rate are skipped, and
  // the DFE is turned back on.
  EXPECT_EQ(after_mac_off(), (Names{"tev_nif_mac_pcs_tx_rx_reset", "tev_nif_kvrn_mac_tx_rx_enable",
                                    "tev_nif_serdes_dfe_enable"}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV NIF MAC PCS TX RX Reset failed for ASIC 1, Core 0, Port 7\n"));
  fake_tev::reset();
  // On success the DFE is left off, so no enable call is made.
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  EXPECT_EQ(count("tev_nif_serdes_dfe_enable"), 0u);
}

TEST_F(VnMac, StartFailuresReEnableDfeAndMapTheOr) {
  void* obj = mac(vn::kModeSgmii);
  fail("tev_nif_set_pma_rate_SGMII", 4);
  fail("tev_nif_serdes_dfe_enable", 0x40);
  // Rate status 4 ORed with the DFE enable's 0x40 gives 0x44, which maps to DRIVER_FAILED. Alone,
  // 4 maps to BAD_ARGUMENT and 0x40 maps to ACCESS_FLAG, as the next two cases show.
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_DRIVER_FAILED) << "0x44";
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:TEV NIF MAC Set PMA Rate failed for ASIC 1, Core 0, MAC Port 2, SerDes Port 7\n"));

  fake_tev::reset();
  // A failing DFE disable ends the start at once. No enable follows, because the DFE never went
  // off.
  fail("tev_nif_serdes_dfe_disable", 4);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(names(), (Names{"tev_nif_serdes_dfe_disable"})) << "DFE untouched";

  fake_tev::reset();
  fail("tev_nif_mac_tx_rx_en", 0x40);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(names(),
            (Names{"tev_nif_serdes_dfe_disable", "tev_nif_mac_tx_rx_en", "tev_nif_serdes_dfe_enable"}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV NIF MAC tx rx disable failed for ASIC 1, Core 0, Mac Port 2\n"));

  // The object reads the changed handle through its pointer, so this start fails the ASIC lookup.
  handle = PLATFORM_ASIC_HANDLE_BASE + 9;
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ASIC_LOOKUP);
  // Called through the function table directly to pass a null object.
  EXPECT_EQ(dev_port_nif_mac_ft.start(nullptr), DEV_PORT_BAD_ARGUMENT);
}

TEST_F(VnMac, RefusedModeTracesBothMessagesAndAnswersTwo) {
  void* obj = mac(7);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(after_mac_off(), (Names{"tev_nif_serdes_dfe_enable"}));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR,
      "Error:TEV NIF MAC Hard Reset: Port Mode 7 is not supported, ASIC 1, Core 0, MAC Port 2\n"));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:TEV NIF MAC start: Port Mode 7 is not supported, ASIC 1, Core 0, MAC Port 2\n"));
  // Refusing the mode contributes 2. ORed with the failing enable's 0x80 it gives 0x82, which is
  // returned raw, unlike the 0x44 that is mapped in StartFailuresReEnableDfeAndMapTheOr.
  fail("tev_nif_serdes_dfe_enable", 0x80);
  EXPECT_EQ(dev_port_start(obj), 0x82u) << "not mapped";
}

// The four-lane start makes no MAC off call. It runs four hard resets, then five calls per port,
// then the rate and the IPG per port.
TEST_F(VnMac, FourLaneStartWalksFourPortsAndLanes) {
  void* obj = mac(vn::kModeXlaui);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  Names expected{"tev_nif_serdes_dfe_disable"};
  for (int k = 0; k < 4; ++k) expected.push_back("tev_nif_kvrn_mac_hard_reset");
  for (int k = 0; k < 4; ++k)
    for (const char* n : {"tev_nif_pma_control_tx_reset", "tev_nif_pma_control_rx_reset",
                          "tev_nif_mac_soft_reset", "tev_nif_mac_tx_en", "tev_nif_mac_rx_en"})
      expected.push_back(n);
  for (int k = 0; k < 4; ++k)
    for (const char* n : {"tev_nif_set_pma_rate_XLAUI", "tev_nif_set_transmit_ipg"}) expected.push_back(n);
  EXPECT_EQ(names(), expected);
  const auto rates = fake_tev::calls("tev_nif_set_pma_rate_XLAUI");
  // The fourth rate call is on lane 7 + 3 = 10.
  EXPECT_EQ(rates[3].args, (std::vector<u64>{1, 0, 0, 10}));
  // The fourth transmit enable is on MAC port 2 + 3 = 5.
  EXPECT_EQ(fake_tev::calls("tev_nif_mac_tx_en")[3].args, (std::vector<u64>{1, 0, 0, 5, 0}));
  EXPECT_EQ(clock.slept_us(), 100000u);

  fake_tev::reset();
  // The third argument picks the failing call, counted from 0. Call 2 is on lane 7 + 2 = 9, the
  // port named in the message.
  fail("tev_nif_pma_control_tx_reset", 0x80, 2);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:tev_nif_mac_tx_reset: txPmaRst Failed for port 9 asic 1 core 0, "));
  EXPECT_EQ(names().back(), "tev_nif_serdes_dfe_enable");
  EXPECT_EQ(count("tev_nif_set_pma_rate_XLAUI"), 0u);

  fake_tev::reset();
  // In the four-lane start a failing disable with status 4 gives DRIVER_FAILED, where the one-lane
  // start gives BAD_ARGUMENT.
  fail("tev_nif_serdes_dfe_disable", 4);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(names(), (Names{"tev_nif_serdes_dfe_disable"}));
}

// The link-up is run by dev_port_stop. The calls are autoneg, then the release calls of the mode,
// the IPG setter, the common tail, the extras of modes 10 and 11, and finally the DFE enable. Mode
// 0 sets the SGMII rate here but OSMII at start, and mode 3 sets XFI here but CAUI at start.
TEST_F(VnMac, LinkUpOfEachMode) {
  const Names tail{"tev_nif_set_rx_pause_reaction_mode", "tev_nif_mac_tx_rx_en", "tev_nif_mac_soft_reset"};
  const struct {
    u32 mode;
    Names release, ipg_and_after;
  } rows[] = {
      {0,
       {"tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_SGMII"},
       {"tev_nif_mac_control_port_set_IPG_SGMII"}},
      {3,
       {"tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_XFI", "tev_nif_kvrn_top_port_ge_mode"},
       {"tev_nif_mac_control_port_set_IPG_XFI"}},
      {5,
       {"tev_nif_mac_hard_reset_OSGMII", "tev_nif_set_pma_rate_OSGMII"},
       {"tev_nif_mac_control_port_set_IPG_SGMII"}},
      {10,
       {"tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_XFI", "tev_nif_kvrn_top_port_ge_mode"},
       {"tev_nif_mac_control_port_set_IPG_XFI"}},
      {11,
       {"tev_nif_mac_hard_reset_XFI", "tev_nif_set_pma_rate_XFI", "tev_nif_kvrn_top_port_ge_mode"},
       {"tev_nif_mac_control_port_set_IPG_XFI"}},
  };
  for (const auto& r : rows) {
    void* obj = mac(r.mode);
    fake_tev::reset();
    const u64 slept = clock.slept_us();
    EXPECT_EQ(dev_port_stop(obj), DEV_PORT_OK) << r.mode;
    Names expected{"tev_nif_autoneg_control_set_autoneg"};
    expected.insert(expected.end(), r.release.begin(), r.release.end());
    expected.insert(expected.end(), r.ipg_and_after.begin(), r.ipg_and_after.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    if (r.mode == 10 || r.mode == 11) expected.push_back("tev_nif_mac_tx_rx_XFI_reset");
    if (r.mode == 10) expected.push_back("tev_nif_mac_mgig_hw_autoneg_enable");
    expected.push_back("tev_nif_serdes_dfe_enable");
    EXPECT_EQ(names(), expected) << r.mode;
    // The link-up sleeps the same 100000 us as the start.
    EXPECT_EQ(clock.slept_us() - slept, 100000u);
  }
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "DBG:Port Info: ASIC Num: 1, Core Id: 0, MAC Id: 2SerDes Id 65543\n"));
}

TEST_F(VnMac, LinkUpFailuresAndRefusedModes) {
  void* obj = mac(vn::kModeXfi);
  fail("tev_nif_mac_tx_rx_en", 0x80);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(names().back(), "tev_nif_serdes_dfe_enable");
  // The soft reset after the failed enable is skipped.
  EXPECT_EQ(count("tev_nif_mac_soft_reset"), 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV NIF MAC tx rx enable  failed for ASIC 1, Core 0, MAC Port 2\n"));

  fake_tev::reset();
  fail("tev_nif_serdes_dfe_enable", 4);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV NIF Serdes DFE Enable failed for ASIC 1, Core 0, Port 2\n"));

  void* refused = mac(12);
  fake_tev::reset();
  // Mode 12 is refused at the IPG step. Only the autoneg call and the DFE enable run.
  EXPECT_EQ(dev_port_stop(refused), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(names(), (Names{"tev_nif_autoneg_control_set_autoneg", "tev_nif_serdes_dfe_enable"}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:IPG: Port Mode 12 is not supported ASIC 1, Core 0, MAC Port 2\n"));
}

// The four-lane link-up has no DFE disable and makes one pause generator call and one pause
// reaction call for the whole port.
TEST_F(VnMac, FourLaneLinkUp) {
  void* obj = mac(vn::kModeXlaui, 3);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_OK);
  Names expected;
  for (int k = 0; k < 4; ++k)
    for (const char* n :
         {"tev_nif_kvrn_mac_hard_reset", "tev_nif_pma_control_tx_reset", "tev_nif_pma_control_rx_reset"})
      expected.push_back(n);
  expected.push_back("tev_nif_set_tx_pause_generator_mode");
  expected.push_back("tev_nif_set_rx_pause_reaction_mode");
  for (int k = 0; k < 4; ++k)
    for (const char* n : {"tev_nif_mac_tx_en", "tev_nif_mac_rx_en"}) expected.push_back(n);
  expected.insert(expected.end(), {"tev_nif_kvrn_mac_logic_reset", "tev_nif_kvrn_mac_logic_reset",
                                   "tev_nif_serdes_dfe_enable"});
  EXPECT_EQ(names(), expected);
  // Value 3 comes from the object's rx_pause_mode set by mac().
  EXPECT_EQ(fake_tev::calls("tev_nif_set_rx_pause_reaction_mode")[0].args[4], 3u) << "the object's mode";
  // The second logic reset takes MAC port 2.
  EXPECT_EQ(fake_tev::calls("tev_nif_kvrn_mac_logic_reset")[1].args, (std::vector<u64>{1, 0, 2, 0}));

  fake_tev::reset();
  fail("tev_nif_set_rx_pause_reaction_mode", 0x40);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_ACCESS_FLAG);
  fake_tev::reset();
  // The second receive enable fails, on port 2 + 1 = 3.
  fail("tev_nif_mac_rx_en", 4, 1);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Error:tev_nif_mac_rx_en: receiveEn:Disable Failed for port 3 asic 1 core 0, "));
  EXPECT_EQ(names().back(), "tev_nif_serdes_dfe_enable") << "the DFE is not left off";
  fake_tev::reset();
  fail("tev_nif_serdes_dfe_enable", 4);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_DRIVER_FAILED);

  // Command 72 runs the same link-up once the port has its SerDes partner.
  void* partner = create(DEV_PORT_TYPE_SERDES, reinterpret_cast<uintptr_t>(&handle));
  objects.push_back(partner);
  // Lane 7 matches the lane of the MAC object.
  const u32 lane = 7;
  dev_port_serdes_cfg cfg{};
  cfg.word4 = 1;
  cfg.lane = &lane;
  EXPECT_EQ(dev_port_init(partner, &cfg), DEV_PORT_OK);
  // Before the link, command 72 has no partner to work with.
  EXPECT_EQ(command(obj, 72), DEV_PORT_BAD_ARGUMENT) << "no partner";
  dev_port_mac_serdes_link(obj, partner);
  fake_tev::reset();
  // 0x55 must be replaced by the command's status.
  u32 word = 0x55;
  EXPECT_EQ(command(obj, 72, nullptr, &word), DEV_PORT_OK);
  EXPECT_EQ(word, DEV_PORT_OK);
  // Command 72 makes the same calls as the four-lane dev_port_stop above.
  EXPECT_EQ(names(), expected);
}

TEST_F(VnMac, ShowPrintsTheAutonegotiationStatus) {
  void* obj = mac(vn::kModeSgmii);
  // With third argument 1, nothing is read from the driver and nothing is printed on console 4.
  EXPECT_EQ(dev_port_show(obj, 4, 1), DEV_PORT_OK);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_TRUE(uicon_lines(4).empty());

  // The link status call writes 1 into the byte its argument 4 points to.
  answer("tev_nif_autonegstatus_link_status", 0, [](const fake_tev::call& c) { *c.out<u8>(4) = 1; });
  EXPECT_EQ(dev_port_show(obj, 4, 0), DEV_PORT_OK);
  const auto lines = uicon_lines(4);
  ASSERT_EQ(lines.size(), 15u) << "each value after a line break";
  EXPECT_EQ(lines[3], " linkStatus            : 0x1");
  EXPECT_EQ(lines[14], " rxConfiguration       : 0x0");
  EXPECT_EQ(count("tev_nif_autonegstatus_rx_conf_idle"), 1u);
  // Argument 4 is an output address, so it is compared with itself. MAC port 2 is in argument 3.
  EXPECT_EQ(fake_tev::calls()[0].args, (std::vector<u64>{1, 0, 0, 2, fake_tev::calls()[0].args[4], 0, 0}));

  fake_tev::reset();
  fail("tev_nif_autonegstatus_neg_status", 0x80);
  EXPECT_EQ(dev_port_show(obj, 5, 0), DEV_PORT_DRIVER_FAILED);
  // A failed status read stops the show before the partner acknowledge.
  EXPECT_EQ(count("tev_nif_autonegstatus_partner_ack"), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:show nif autoneg status: Failed for port 2 "));
}

TEST_F(VnMac, CleanupOfANullObject) {
  EXPECT_EQ(dev_port_nif_mac_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  // The trace gives the status as 2.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NIF MAC object is NULL - returns status = 2"));
}

}  // namespace
