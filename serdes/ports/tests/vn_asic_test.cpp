// libserdes_VN's ASIC-level entry points over the fake driver and the
// virtual clock: their order, waits, statuses and traces.
#include <gtest/gtest.h>

#include "vn_fixture.h"

namespace {

using Names = std::vector<std::string>;
using VnAsic = VnPorts;

// The fixture registers two ASICs, so PLATFORM_ASIC_HANDLE_BASE + 7 names none of them. Each of
// the six operations must answer DEV_PORT_ASIC_LOOKUP, and the empty call log shows that the
// lookup fails before any driver access.
TEST_F(VnAsic, EveryHandleOperationRefusesAnUnknownHandle) {
  // All six entry points share the u32(u32) signature, so one loop can walk them through plain
  // function pointers.
  for (u32 (*op)(u32) :
       {dev_asic_global_init, dev_asic_sli_clock_init, dev_asic_nif_clock_init,
        dev_asic_nif_kvrn_mac_rx_disable, dev_asic_sli_kvrn_mac_txrx_disable, dev_asic_tev_nif_nru_init})
    EXPECT_EQ(op(PLATFORM_ASIC_HANDLE_BASE + 7), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(VnAsic, GlobalInitHidesTheResetWritesAndReportsSifAndGlobalControl) {
  // The first reset write fails with 0x80, yet the init below still answers DEV_PORT_OK, so the
  // reset statuses do not reach the result.
  fail("tev_sli_mac_pcs_slave_reset_all", 0x80);
  EXPECT_EQ(dev_asic_global_init(kHandle1), DEV_PORT_OK);
  EXPECT_EQ(names(), (Names{"tev_sli_mac_pcs_slave_reset_all", "tev_sli_mac_pcs_logic_reset_all",
                            "tev_sli_mac_pcs_slave_reset_all", "tev_sli_sifcontrol_enable",
                            "tev_sli_mac_global_control"}));
  const auto resets = fake_tev::calls();
  // Both reset functions get ASIC 1 and core 0. The third argument is 1 on the first two writes
  // and 0 on the repeated slave reset.
  EXPECT_EQ(resets[0].args, (std::vector<u64>{1, 0, 1}));
  EXPECT_EQ(resets[1].args, (std::vector<u64>{1, 0, 1}));
  EXPECT_EQ(resets[2].args, (std::vector<u64>{1, 0, 0}));
  // The whole init waits once, 1000 µs on the virtual clock.
  EXPECT_EQ(clock.slept_us(), 1000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:SLI GLOBAL init for ASIC 1, Core_ID 0 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Setting Global Control for ASIC 1 SLI Part-- ZemraV"));

  fake_tev::reset();
  // SIF control fails with 4 and global control with 0x40. The init ORs them to 0x44, a status
  // with no direct mapping, so it reports DEV_PORT_DRIVER_FAILED.
  fail("tev_sli_sifcontrol_enable", 4);
  fail("tev_sli_mac_global_control", 0x40);
  EXPECT_EQ(dev_asic_global_init(kHandle1), DEV_PORT_DRIVER_FAILED) << "0x44 mapped";
  EXPECT_EQ(count("tev_sli_mac_global_control"), 1u) << "runs after a failed SIF control";
}

TEST_F(VnAsic, SliClockToggleFailureWaitsAndLeavesDfeAlone) {
  // Status 4 from the toggle maps to DEV_PORT_BAD_ARGUMENT. The sequence stops there, but the 100
  // ms wait has still run.
  fail("tev_sli_serdes_toggle_macro_control", 4);
  EXPECT_EQ(dev_asic_sli_clock_init(kHandle0), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(names(), (Names{"tev_sli_sifcontrol_enable", "tev_sli_serdes_toggle_macro_control"}));
  EXPECT_EQ(clock.slept_us(), 100000u);
}

TEST_F(VnAsic, SliClockProgramsTheSliceBetweenDfeOffAndOn) {
  // A full run makes seven calls and applies the slice only while DFE is disabled. It waits 2000
  // µs more than the failed toggle in the previous test did.
  EXPECT_EQ(dev_asic_sli_clock_init(kHandle0), DEV_PORT_OK);
  EXPECT_EQ(names(),
            (Names{"tev_sli_sifcontrol_enable", "tev_sli_serdes_toggle_macro_control",
                   "tev_sli_serdes_dfe_disable", "tev_global_macro_init_sli_cs", "tev_sli_serdes_dfe_enable",
                   "tev_sli_sifcontrol_enable", "tev_sli_mac_global_control"}));
  // The applier's second argument is the slice table it receives.
  EXPECT_EQ(fake_tev::calls("tev_global_macro_init_sli_cs")[0].out<serdes_reg_setting>(1),
            sliSerdesCS_10_3125G);
  EXPECT_EQ(clock.slept_us(), 102000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Success! Clock Slice for ASIC 0 SLI Part-- ZemraV"));

  fake_tev::reset();
  // A failed slice (0x4000) still re-enables DFE and still sets global control, then reports
  // DEV_PORT_DRIVER_FAILED.
  fail("tev_global_macro_init_sli_cs", 0x4000);
  EXPECT_EQ(dev_asic_sli_clock_init(kHandle0), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(count("tev_sli_serdes_dfe_enable"), 1u) << "DFE back on after a failed slice";
  EXPECT_EQ(count("tev_sli_mac_global_control"), 1u);

  fake_tev::reset();
  // A failed DFE disable (0x40, reported as DEV_PORT_ACCESS_FLAG) stops before the slice is
  // applied.
  fail("tev_sli_serdes_dfe_disable", 0x40);
  EXPECT_EQ(dev_asic_sli_clock_init(kHandle0), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(count("tev_global_macro_init_sli_cs"), 0u);
}

TEST_F(VnAsic, NifClockHandsItsThreeTablesToTheApplier) {
  EXPECT_EQ(dev_asic_nif_clock_init(kHandle1), DEV_PORT_OK);
  EXPECT_EQ(names(), (Names{"tev_nif_serdes_toggle_macro_control", "tev_nif_serdes_dfe_disable",
                            "tev_nif_oci_cs1_powerdown", "tev_global_macro_init_nif_cs",
                            "tev_nif_serdes_dfe_enable"}));
  const fake_tev::call applier = fake_tev::calls("tev_global_macro_init_nif_cs")[0];
  // ASIC 1 comes first, then the three tables in argument slots 1 to 3, with slot 4 left at 0.
  EXPECT_EQ(applier.args[0], 1u);
  EXPECT_EQ(applier.out<serdes_reg_setting>(1), nifSerdesCS_0_XFI_10_3125G);
  EXPECT_EQ(applier.out<serdes_reg_setting>(2), nifSerdesCS_1_USGMII_10G);
  EXPECT_EQ(applier.out<serdes_reg_setting>(3), nifOciSerdesCS_0_XFI_10_3125G);
  EXPECT_EQ(applier.args[4], 0u) << "no second OCI slice";
  EXPECT_EQ(clock.slept_us(), 100000u);
}

TEST_F(VnAsic, NifClockFailuresAndWhereTheyLeaveDfe) {
  // (failing operation, its status, result, DFE enables)
  const struct {
    const char* op;
    u32 status, result;
    u64 dfe_on;
  } rows[] = {
      {"tev_nif_serdes_toggle_macro_control", 0x80, 7, 0},
      {"tev_nif_serdes_dfe_disable", 4, 2, 0},
      {"tev_nif_oci_cs1_powerdown", 0x40, 6, 0},  // DFE stays off
      {"tev_global_macro_init_nif_cs", 0x4000, 7, 1},
  };
  // Each row fails one step and the run stops at that step, so of these rows only the failed
  // applier is followed by a DFE enable. The statuses map as 0x80 and 0x4000 to 7, 4 to 2 and 0x40
  // to 6.
  for (const auto& r : rows) {
    fake_tev::reset();
    fail(r.op, r.status);
    EXPECT_EQ(dev_asic_nif_clock_init(kHandle0), r.result) << r.op;
    EXPECT_EQ(count("tev_nif_serdes_dfe_enable"), r.dfe_on) << r.op;
  }
  fake_tev::reset();
  // The applier fails with 4 and the DFE enable after it with 0x40. The two statuses are ORed to
  // 0x44, which maps to DEV_PORT_DRIVER_FAILED.
  fail("tev_global_macro_init_nif_cs", 4);
  fail("tev_nif_serdes_dfe_enable", 0x40);
  EXPECT_EQ(dev_asic_nif_clock_init(kHandle0), DEV_PORT_DRIVER_FAILED) << "0x44: the OR mapped";
}

TEST_F(VnAsic, MacDisablesTraceTheirStatuses) {
  // The NIF receive disable is a single call for ASIC 1 with value 0, and its trace prints the
  // status in decimal.
  fail("tev_nif_kvrn_mac_rx_en_all", 4);
  EXPECT_EQ(dev_asic_nif_kvrn_mac_rx_disable(kHandle1), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(fake_tev::calls("tev_nif_kvrn_mac_rx_en_all")[0].args, (std::vector<u64>{1, 0}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:G NIF KVRN mac rx disable: ASIC 1 eCode 4 "));

  // The SLI variant still turns transmit off after the receive call fails with 0x40. The transmit
  // trace also reads 64, although only the receive call was failed.
  fail("tev_sli_kvrn_mac_rx_en_all", 0x40);
  EXPECT_EQ(dev_asic_sli_kvrn_mac_txrx_disable(kHandle1), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(count("tev_sli_kvrn_mac_tx_en_all"), 1u) << "transmit off after a failed receive";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:G SLI KVRN mac rx disable: ASIC 1 eCode 64 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:G SLI KVRN mac tx disable: ASIC 1 eCode 64 "));
}

TEST_F(VnAsic, NruInitAnswersTheRawDriverStatus) {
  // Unlike the other entry points, the NRU init returns the driver status unmapped: 0 on success
  // and 0x80 as it came.
  EXPECT_EQ(dev_asic_tev_nif_nru_init(kHandle1), 0u);
  fail("tev_nif_nru_init", 0x80);
  EXPECT_EQ(dev_asic_tev_nif_nru_init(kHandle1), 0x80u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:TEV MEM init failed for ASIC 1 Failed"));
}

TEST_F(VnAsic, OneTemperatureSensor) {
  u32 t = 0;
  // Only sensor 0 exists and the output pointer is required. Both refusals happen before any
  // driver call.
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(5, 1, &t, 0), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(5, 0, nullptr, 0), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
  fail("tev_asic_temp_get", 0x40);
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(5, 0, &t, 0), DEV_PORT_ACCESS_FLAG);
  // The first argument, 5, is not a handle and goes to the driver unchanged.
  EXPECT_EQ(fake_tev::calls("tev_asic_temp_get")[0].args[0], 5u) << "the number as given";

  u8 n = 0;
  EXPECT_EQ(dev_asic_temp_get_num_sensors(0, &n), 0u);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(dev_asic_temp_get_num_sensors(0, nullptr), DEV_PORT_BAD_ARGUMENT);
  // Called only to run it; nothing is checked afterwards.
  dev_asic_serdes_spawn_debug_thread(0);
}

// The marker value is checked at index 8 of each 144-byte NIF table and at index 9 of the 160-byte
// SLI table.
TEST_F(VnAsic, ClockSliceTablesEndWhereTheirSizesSay) {
  EXPECT_EQ(sizeof nifSerdesCS_0_XFI_10_3125G, 144u);
  EXPECT_EQ(sizeof nifSerdesCS_1_USGMII_10G, 144u);
  EXPECT_EQ(sizeof nifOciSerdesCS_0_XFI_10_3125G, 144u);
  EXPECT_EQ(sizeof sliSerdesCS_10_3125G, 160u);
  EXPECT_EQ(sizeof nifSerdesCS_3_Octal_1_25G, 160u);
  for (const serdes_reg_setting* t :
       {nifSerdesCS_0_XFI_10_3125G, nifSerdesCS_1_USGMII_10G, nifOciSerdesCS_0_XFI_10_3125G})
    EXPECT_EQ(t[8].regIdOff, 0xDEADBEEFu);
  EXPECT_EQ(sliSerdesCS_10_3125G[8].regVal, 0x6340u) << "the clock-acquisition entry";
  EXPECT_EQ(sliSerdesCS_10_3125G[9].regIdOff, 0xDEADBEEFu);
  EXPECT_EQ(nifSerdesCS_1_USGMII_10G[0].regVal, 0xC461u);
  EXPECT_EQ(nifOciSerdesCS_0_XFI_10_3125G[0].regVal, 0xC481u);
}

}  // namespace
