// The NIF SerDes object of libserdes_VN over the fake driver: init, the
// clock slices once per ASIC and core, the channel table of each mode and
// the commands.
#include <gtest/gtest.h>

#include "vn_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Fixture of NIF SerDes objects on lane 5 with profile 9, all cleaned at teardown. The config
// holds pointers to `lane` and `profile`, which init reads, and create takes the address of
// `handle`, so a later change to `handle` is seen by an existing object.
class VnSerdes : public VnPorts {
 protected:
  u32 handle = kHandle1;
  u32 lane = 5;
  u32 profile = 9;
  // word4 is the lane count; init accepts 1 and refuses 4. `core` carries the core in its low
  // byte, so 0x101 is core 1.
  dev_port_serdes_cfg cfg(u32 mode, u32 core = 0) const {
    dev_port_serdes_cfg c{};
    c.port_type = 1;
    c.core = 0x100 | core;  // the low byte is the core
    c.word4 = 1;
    c.lane = &lane;
    c.port_mode = mode;
    c.profile = &profile;
    return c;
  }
  void* serdes(u32 mode, u32 core = 0) {
    void* obj = create(DEV_PORT_TYPE_SERDES, reinterpret_cast<uintptr_t>(&handle));
    dev_port_serdes_cfg c = cfg(mode, core);
    EXPECT_EQ(dev_port_init(obj, &c), DEV_PORT_OK);
    objects.push_back(obj);
    return obj;
  }
  std::vector<void*> objects;
  void TearDown() override {
    for (void* o : objects) cleanup(o);
    VnPorts::TearDown();
  }
  // Each clock-slice bring-up makes one toggle macro control call, so the count of those calls
  // counts bring-ups.
  static u64 clock_inits() { return count("tev_nif_serdes_toggle_macro_control"); }
  // The clock slices of ASIC 1 core 0 brought up, and the fake's log emptied.
  void clocked() {
    // Starting an OSGMII object on core 0 sets the clock flag of ASIC 1 core 0, so later starts in
    // the test skip the clock calls.
    EXPECT_EQ(dev_port_start(serdes(vn::kModeOsgmii)), DEV_PORT_OK);
    fake_tev::reset();
  }
};

TEST_F(VnSerdes, CreatorTracesAndInstallsTheNifTable) {
  void* obj = serdes(vn::kModeXfi);
  EXPECT_EQ(table(obj), &dev_port_nif_serdes_ft);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:dev_port_serdes_create SUCCESS: \n"));
  const auto& s = *static_cast<vn::serdes_obj*>(obj);
  EXPECT_EQ(s.lane(), 5u);
  EXPECT_EQ(s.core(), 0u);
  EXPECT_EQ(s.serdes_profile, 9u);
  // The override stays null until command 81 installs one.
  EXPECT_EQ(s.si_override, nullptr);
}

TEST_F(VnSerdes, InitRefusesAnotherLaneCountAndKeepsNothing) {
  void* obj = create(DEV_PORT_TYPE_SERDES, reinterpret_cast<uintptr_t>(&handle));
  objects.push_back(obj);
  dev_port_serdes_cfg c = cfg(vn::kModeXfi);
  c.word4 = 4;
  EXPECT_EQ(dev_port_init(obj, &c), DEV_PORT_BAD_ARGUMENT);
  // A refused init keeps nothing from the config: the profile stays 0, not 9.
  EXPECT_EQ(static_cast<vn::serdes_obj*>(obj)->serdes_profile, 0u);
  // The framework's debug print names the refusing operation.
  const std::string console = devobj_console();
  EXPECT_NE(console.find("DBG_ERR:dev_port_nif_serdes_init: status 2"), std::string::npos) << console;
  c.word4 = 1;
  c.lane = nullptr;
  EXPECT_EQ(dev_port_init(obj, &c), DEV_PORT_BAD_ARGUMENT) << "no lane to read";
  c.lane = &lane;
  c.profile = nullptr;
  // A null profile pointer is accepted and leaves the profile at 0.
  EXPECT_EQ(dev_port_init(obj, &c), DEV_PORT_OK);
  EXPECT_EQ(static_cast<vn::serdes_obj*>(obj)->serdes_profile, 0u);
}

TEST_F(VnSerdes, ClockSlicesOncePerAsicAndCoreUntilCommand146) {
  void* core0 = serdes(vn::kModeOsgmii, 0);
  void* core1 = serdes(vn::kModeOsgmii, 1);
  // The failing toggle still sets the flag, so the second start of core 0 makes no clock call and
  // no success trace is written.
  fail("tev_nif_serdes_toggle_macro_control", 0x80);  // the flag is set whatever the result
  EXPECT_EQ(dev_port_start(core0), DEV_PORT_OK);
  EXPECT_EQ(dev_port_start(core0), DEV_PORT_OK);
  EXPECT_EQ(clock_inits(), 1u);
  EXPECT_FALSE(vtlog_traced(VTLOG_DEBUG, "DBG:Setting Zemra V NIF clock successful!\n"));
  EXPECT_EQ(dev_port_start(core1), DEV_PORT_OK);
  EXPECT_EQ(clock_inits(), 2u) << "core 1 of the same ASIC has its own flag";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Setting Zemra V NIF clock successful!\n"));
  EXPECT_EQ(fake_tev::calls("tev_nif_serdes_toggle_macro_control")[0].args[0], 1u);

  u32 word = 77;
  // Sent through the core 1 object, command 146 makes the next core 0 start bring the slices up
  // again (count 3). The status word is left at 77.
  EXPECT_EQ(command(core1, 146, nullptr, &word), DEV_PORT_OK);
  EXPECT_EQ(word, 77u) << "status word not written";
  EXPECT_EQ(dev_port_start(core0), DEV_PORT_OK);
  EXPECT_EQ(clock_inits(), 3u);
}

// With eight ASICs, handle offset 6 is refused before any driver call, offset 5 passes, and offset
// 9 fails the ASIC lookup.
TEST_F(VnSerdes, AsicsPastTheClockTableAreRefused) {
  platformapi_test_set_asic_count(8);
  handle = PLATFORM_ASIC_HANDLE_BASE + 6;
  void* obj = serdes(vn::kModeXfi);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
  handle = PLATFORM_ASIC_HANDLE_BASE + 5;
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  handle = PLATFORM_ASIC_HANDLE_BASE + 9;
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ASIC_LOOKUP);
}

// Modes 3, 4 and 5 make no channel init. Mode 13 programs four lanes, and every other listed mode
// programs one. Modes 10, 11 and 13 share the XFI table.
TEST_F(VnSerdes, EachModeProgramsItsChannelTable) {
  // (mode, table, lanes programmed)
  const struct {
    u32 mode;
    const serdes_reg_setting* table;
    u32 lanes;
  } rows[] = {
      {3, nullptr, 0},
      {4, nullptr, 0},
      {5, nullptr, 0},
      {8, nifSerdesChannelSettings_SGMII_1_25G, 1},
      {10, nifSerdesChannelSettings_XFI_10_3125G, 1},
      {11, nifSerdesChannelSettings_XFI_10_3125G, 1},
      {13, nifSerdesChannelSettings_XFI_10_3125G, 4},
      {14, nifSerdesChannelSettings_USGMII_10G, 1},
  };
  // An override of channel register 1 with value 0x5400, ended by the 0xDEADBEEF regIdOff marker.
  serdes_reg_setting overrides[] = {{1, 0x5400, 0xFFFF, 7}, {0xDEADBEEF, 0, 0, 0}};
  clocked();
  for (const auto& r : rows) {
    void* obj = serdes(r.mode);
    // Command 81 keeps the pointer to the host's table. Channel init is expected to receive that
    // same address as argument 4.
    EXPECT_EQ(command(obj, 81, overrides), DEV_PORT_OK);
    fake_tev::reset();
    EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK) << r.mode;
    const auto inits = fake_tev::calls("tev_nif_serdes_channel_init");
    ASSERT_EQ(inits.size(), r.lanes) << r.mode;
    for (u32 k = 0; k < r.lanes; ++k) {
      EXPECT_EQ(inits[k].args[0], 1u);
      EXPECT_EQ(inits[k].args[1], 0u);
      // The four-lane mode walks lanes 5, 6, 7 and 8.
      EXPECT_EQ(inits[k].args[2], lane + k) << r.mode;
      EXPECT_EQ(inits[k].out<serdes_reg_setting>(3), r.table) << r.mode;
      EXPECT_EQ(inits[k].out<serdes_reg_setting>(4), overrides) << "the host's table";
    }
    // A successful start never turns the DFE back on.
    EXPECT_EQ(count("tev_nif_serdes_dfe_enable"), 0u);
  }
}

TEST_F(VnSerdes, FourLaneStartStopsAtAFailingLane) {
  clocked();
  void* obj = serdes(vn::kModeXlaui);
  // The second channel init (lane 6) fails with 4. The DFE enable's 0x40 makes 0x44, which maps to
  // DRIVER_FAILED.
  fail("tev_nif_serdes_channel_init", 4, 1);
  fail("tev_nif_serdes_dfe_enable", 0x40);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_DRIVER_FAILED) << "0x44 mapped";
  // The walk stops at the failing lane, so lanes 7 and 8 are never programmed.
  EXPECT_EQ(count("tev_nif_serdes_channel_init"), 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV NIF SerDes channel init failed for ASIC 1, Core 0, XFI Port 5\n"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Port Info: ASIC Num 1, Core ID 0, Serdes Port 6 \n"));
}

TEST_F(VnSerdes, RefusedModeReEnablesDfeAndOrsTwoIntoItsStatus) {
  clocked();
  void* obj = serdes(6);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(count("tev_nif_serdes_dfe_enable"), 1u);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:TEV NIF MAC Soft Reset: Port Mode 6 is not supported, ASIC 1, Core 0, Port 5\n"));
  fail("tev_nif_serdes_dfe_enable", 0x80);
  // The refusal's 2 ORed with 0x80 is returned raw as 0x82.
  EXPECT_EQ(dev_port_start(obj), 0x82u) << "not mapped";
}

TEST_F(VnSerdes, OciSetUpBuildsTheControlRecordByteByByte) {
  void* obj = serdes(vn::kModeXfi);
  u8 in[14];
  // Each input byte is 0x10 plus its index, so every byte of the record shows which input byte it
  // came from.
  for (u8 i = 0; i < 14; ++i) in[i] = static_cast<u8>(0x10 + i);
  u32 word = 99;
  EXPECT_EQ(command(obj, 82, in, &word), DEV_PORT_OK);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(names(), (Names{"tev_nif_oci_frame_header_fields", "tev_nif_oci_switchlinks_en",
                            "tev_nif_oci_control_config"}));
  // The frame length 76 and the zero arguments do not depend on the input bytes.
  EXPECT_EQ(fake_tev::calls()[0].args, (std::vector<u64>{1, 0, 76, 0, 0}));
  EXPECT_EQ(fake_tev::calls()[1].args, (std::vector<u64>{1, 0, 0xFFFFFFFF, 0xFFFF}));
  const fake_tev::call c = fake_tev::calls()[2];
  EXPECT_EQ(c.args[2], 5u) << "the lane";
  const auto rec = c.record<oci_control_config>(3);
  EXPECT_EQ(rec.ociFrameDA, 0x777707777788ull + 0x1000 + 1);
  EXPECT_EQ(rec.ociFrameSA, 0x9999099999AAull + 0x1000 + 1);
  const u8 golden[13] = {0x18, 0x11, 0, 1, 0x13, 0, 0x15, 0, 0x17, 1, 0, 0x1B, 0};
  // The record copies in[8], in[1], in[3], in[5], in[7] and in[11]. The zeros and ones between
  // them do not come from the input.
  EXPECT_EQ(std::memcmp(&rec.fwdOciSourceMacNum, golden, sizeof golden), 0);
  EXPECT_EQ(rec.txOciPeriodicTimer, 32u);
  // The core 0 range comes from in[12] and in[13]. The core 1 range stays 0.
  EXPECT_EQ(rec.core0PortNumRangeStart, 0x1C);
  EXPECT_EQ(rec.core0PortNumRangeEnd, 0x1D);
  EXPECT_EQ(rec.core1PortNumRangeStart, 0);
  EXPECT_EQ(rec.core1PortNumRangeEnd, 0);

  fake_tev::reset();
  fail("tev_nif_oci_frame_header_fields", 4);
  EXPECT_EQ(command(obj, 82, in, &word), DEV_PORT_BAD_ARGUMENT);
  // The status word receives 2 for the BAD_ARGUMENT case.
  EXPECT_EQ(word, 2u);
  EXPECT_EQ(names(), (Names{"tev_nif_oci_frame_header_fields"}));
  // The earlier header failure applied to one call only, so this run reaches the control config,
  // whose 0x80 is traced as status 128.
  fail("tev_nif_oci_control_config", 0x80);
  EXPECT_EQ(command(obj, 82, in, &word), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:tev_nif_oci_control_config: Failed, asic 1 core 0 port 5 status 128"));
  EXPECT_EQ(command(obj, 82, nullptr, &word), DEV_PORT_BAD_ARGUMENT);
}

TEST_F(VnSerdes, PortMapGoesOnAfterAFailureAndAnswersTheLastEntry) {
  void* obj = serdes(vn::kModeXfi);
  const dev_port_oci_portmap_entry entries[] = {{0, 54, 1}, {0, 55, 2}, {0, 56, 3}};
  dev_port_oci_portmap_req req{3, entries};
  // Entry 1 (port 55) fails, but the walk goes on to entry 2.
  fail("tev_nif_oci_tx_portmap_set", 0x80, 1);
  u32 word = 99;
  EXPECT_EQ(command(obj, 88, &req, &word), DEV_PORT_OK);
  // The result and the status word follow the last entry, which succeeded, so the failure of entry
  // 1 is not reported.
  EXPECT_EQ(word, 0u) << "the last entry's status";
  EXPECT_EQ(count("tev_nif_oci_tx_portmap_set"), 3u);
  // Each call takes the entry's port and then its value.
  EXPECT_EQ(fake_tev::calls()[2].args, (std::vector<u64>{1, 0, 56, 3}));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:tev_nif_oci_tx_portmap_set: Failed, asic 1 core 0 port 55 value 2 status 128"));
  // An empty map is refused, and the status word receives 2.
  req.count = 0;
  EXPECT_EQ(command(obj, 88, &req, &word), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(word, 2u);
}

TEST_F(VnSerdes, StatusAndResetCommands) {
  void* obj = serdes(vn::kModeUsgmii);
  u32 tuning = 5, word = 99;
  // Command 11's input is the address of a pointer, and the result is written where that pointer
  // points.
  u32* at = &tuning;
  EXPECT_EQ(command(obj, 11, &at, &word), DEV_PORT_OK);
  EXPECT_EQ(tuning, 0u) << "always tuned";
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(command(obj, 11, nullptr, &word), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(word, 2u);
  at = nullptr;
  EXPECT_EQ(command(obj, 11, &at, &word), DEV_PORT_BAD_ARGUMENT);

  word = 99;
  // This refusal leaves the status word at 99, unlike the refusals of command 11.
  EXPECT_EQ(command(obj, 17, nullptr, &word), DEV_PORT_BAD_ARGUMENT) << "mode 14 has no PMA rate";
  EXPECT_EQ(word, 99u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:PMA Rate: Port Mode 14 is not supported ASIC 1, Core 0, Port 5\n"));

  fail("tev_nif_kvrn_rx_logic_reset", 0x40);
  fail("tev_nif_mac_tx_rx_en", 0x4);
  // Command 99 returns 0x40 | 0x4 unmapped, unlike the start, which maps 0x44 to DRIVER_FAILED.
  EXPECT_EQ(command(obj, 99, nullptr, &word), 0x44u) << "raw OR";
  EXPECT_EQ(word, 0x44u);
  // Both reset pairs run, and then the transmit/receive call runs, though the first receive reset
  // failed.
  EXPECT_EQ(names(),
            (Names{"tev_nif_kvrn_tx_logic_reset", "tev_nif_kvrn_rx_logic_reset",
                   "tev_nif_kvrn_tx_logic_reset", "tev_nif_kvrn_rx_logic_reset", "tev_nif_mac_tx_rx_en"}));
  // The second transmit reset takes lane 5 in argument 2.
  EXPECT_EQ(fake_tev::calls()[2].args, (std::vector<u64>{1, 0, 5, 0}));

  fake_tev::reset();
  fail("tev_nif_set_pma_mgig", 0x40);
  EXPECT_EQ(command(obj, 121, nullptr, &word), DEV_PORT_ACCESS_FLAG);
  // The lane is in argument 3.
  EXPECT_EQ(fake_tev::calls()[0].args, (std::vector<u64>{1, 0, 0, 5}));

  EXPECT_EQ(command(obj, 130), DEV_PORT_OK);
  EXPECT_EQ(command(obj, 131), DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_DEBUG, "DBG:Channel Enable mac is successfule for ASIC 1, Core 0, Port 5, Port_mode 14\n"));
  EXPECT_EQ(command(obj, 12, nullptr, &word), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Invalid Command Code for ASIC 1, Core 0, Port 5\n"));
  dev_port_cmd_req* none = nullptr;
  EXPECT_EQ(dev_port_nif_serdes_ft.command(obj, none), DEV_PORT_BAD_ARGUMENT);
}

// Command 128 resets the PMA and then sets the rate of the object's mode on lane 5, argument 3.
// Mode 0 uses the OSMII setter and mode 13 the XLAUI setter.
TEST_F(VnSerdes, PmaInitResetsThenSetsTheRateOfTheMode) {
  // (mode, rate setter)
  const struct {
    u32 mode;
    const char* rate;
  } rows[] = {{0, "tev_nif_set_pma_rate_OSMII"},  {3, "tev_nif_set_pma_rate_CAUI"},
              {4, "tev_nif_set_pma_rate_OSGMII"}, {5, "tev_nif_set_pma_rate_QSGMII"},
              {8, "tev_nif_set_pma_rate_SGMII"},  {10, "tev_nif_set_pma_rate_XFI"},
              {11, "tev_nif_set_pma_rate_XFI"},   {13, "tev_nif_set_pma_rate_XLAUI"}};
  for (const auto& r : rows) {
    void* obj = serdes(r.mode);
    fake_tev::reset();
    fail(r.rate, 4);
    EXPECT_EQ(command(obj, 128), DEV_PORT_BAD_ARGUMENT) << r.mode;
    // The failing rate is the last call: nothing follows it.
    EXPECT_EQ(names(), (Names{"tev_nif_pma_control_reset", r.rate})) << r.mode;
    EXPECT_EQ(fake_tev::calls()[1].args, (std::vector<u64>{1, 0, 0, 5}));
  }
  void* obj = serdes(vn::kModeXfi);
  fake_tev::reset();
  fail("tev_nif_pma_control_reset", 0x80);
  EXPECT_EQ(command(obj, 128), DEV_PORT_DRIVER_FAILED);
  // A failed PMA reset stops before the rate.
  EXPECT_EQ(names(), (Names{"tev_nif_pma_control_reset"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NIF PMA initiliaztion failed for ASIC 1, Core 0, Port 5\n"));
  fail("tev_nif_serdes_toggle_macro_control", 4);
  // Command 129 runs the toggle macro control. The failure applies to one call only, so the second
  // 129 succeeds.
  EXPECT_EQ(command(obj, 129), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(command(obj, 129), DEV_PORT_OK);
}

TEST_F(VnSerdes, ChannelTablesHoldTheirEntriesAndEnds) {
  // XFI holds 36 entries and USGMII holds 35.
  EXPECT_EQ(sizeof nifSerdesChannelSettings_XFI_10_3125G / sizeof(serdes_reg_setting), 36u);
  EXPECT_EQ(sizeof nifSerdesChannelSettings_USGMII_10G / sizeof(serdes_reg_setting), 35u);
  // Entry 8 differs between XFI (key 0x0B) and SGMII (key 0xFF).
  EXPECT_EQ(nifSerdesChannelSettings_XFI_10_3125G[8].key, 0x0Bu) << "XFI only";
  EXPECT_EQ(nifSerdesChannelSettings_SGMII_1_25G[8].key, 0xFFu);
  EXPECT_EQ(nifSerdesChannelSettings_XFI_10_3125G[12].mask, 0xC000u);
  EXPECT_EQ(nifSerdesChannelSettings_XFI_10_3125G[12].key, 0x5Bu);
  EXPECT_EQ(nifSerdesChannelSettings_USGMII_10G[31].regIdOff, 21u) << "no entry 31 in USGMII";
  for (const serdes_reg_setting* t :
       {nifSerdesChannelSettings_TX_1G_SGMII, nifSerdesChannelSettings_RX_1G_SGMII,
        nifSerdesChannelSettings_DFE_1G_SGMII_1, nifSerdesChannelSettings_DFE_1G_SGMII_2,
        nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_1,
        nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_2}) {
    u32 n = 0;
    while (t[n].regIdOff != 0xDEADBEEFu) ++n;
    EXPECT_GT(n, 0u);
  }
  // The TX table has 11 entries before its end marker, and the second KRDFE table has one.
  EXPECT_EQ(nifSerdesChannelSettings_TX_1G_SGMII[11].regIdOff, 0xDEADBEEFu);
  EXPECT_EQ(nifSerdesChannelSettings_KRDFE_ADPT_CTRL_1G_SGMII_2[1].regIdOff, 0xDEADBEEFu);
}

}  // namespace
