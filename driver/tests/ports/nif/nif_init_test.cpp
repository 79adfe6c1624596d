// NIF initialisation: global settings, NRU mapping, the pre-initialisation
// workarounds on the virtual clock, macro resets and the clock-slice check.
#include "ports/ports_fixture.h"

namespace {

// Fixture for the NIF initialisation tests; vn() is true only when kVariant is variant::VN, and
// each test uses it either to take the VN-only path or to expect the status the other variants
// return instead.
class NifInit : public Ports {
 protected:
  static bool vn() { return kVariant == variant::VN; }
};

TEST_F(NifInit, AsicInit) {
  // VN is skipped here because its start-up defaults are checked in tev_vn_test.
  if (vn()) GTEST_SKIP() << "VN's start-up defaults (tev_vn_test)";
  watch();
  // With a last argument of 0, init disables the sup CRC check, leaves macNumLimit at 0 and sets
  // 56 TX sup contexts.
  EXPECT_EQ(tev_nif_asic_init(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_disableSupCrcChk), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 0u);
  EXPECT_EQ(get(fld::NifSupContextNum_txSupContextNum), 56u);
  // The last argument becomes macNumLimit, so passing 1 turns the limit on.
  EXPECT_EQ(tev_nif_asic_init(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 1u);
  // A failing first write: the limit is still written, the context number not.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::NifGlobalControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_asic_init(0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // NifGlobalControl sees two writes, the failed one and the limit. So init goes on past the first
  // failure but stops before NifSupContextNum, and returns the first error.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifGlobalControl), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSupContextNum), 0u);
}

TEST_F(NifInit, NruMacPorts) {
  // With limit 1, ports from 12 up map to port minus 12 (12 gives 0, 20 gives 8), and ports below
  // 12 are refused. With limit 0, each port maps to itself.
  const struct {
    u32 limit, port;
    tev_status status;
    u16 nru;
  } rows[] = {
      {1, 12, ERR_ASIC_SW_OK, 0},
      {1, 20, ERR_ASIC_SW_OK, 8},
      {1, 11, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
      {1, 5, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
      {0, 5, ERR_ASIC_SW_OK, 5},
      {0, 11, ERR_ASIC_SW_OK, 11},
      {0, 12, ERR_ASIC_SW_OK, 12},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "limit " << r.limit << " port " << r.port);
    put(mac_limit(), r.limit);
    // The 0xEE sentinel shows whether the call wrote the output; the refused rows expect it
    // unchanged.
    u16 nru = 0xEE;
    EXPECT_EQ(tev_nru_standby_nif_mac_nru_mac(0, 0, 0, r.port, &nru), r.status);
    EXPECT_EQ(nru, r.nru);
  }
  // A limit that cannot be read counts as off.
  kelfault::fail_nth("asic_reg_field_read", reg::NifGlobalControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u16 nru = 0;
  // The read of NifGlobalControl fails, yet port 5 maps to 5 as it would with limit 0.
  EXPECT_EQ(tev_nru_standby_nif_mac_nru_mac(0, 0, 0, 5, &nru), ERR_ASIC_SW_OK);
  EXPECT_EQ(nru, 5);
  // A null output pointer is refused with ERR_ASIC_SW_INVALID_PARAM.
  EXPECT_EQ(tev_nru_standby_nif_mac_nru_mac(0, 0, 0, 5, nullptr), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(NifInit, PreInitWorkaroundsWaitForThePll) {
  constexpr tev_status kTimedOut = 0x800000;
  EXPECT_EQ(tev_nif_pre_init_workarounds(0), ERR_ASIC_SW_OK);
  // The sleep counter is sampled after the call with argument 0, so only the later call's sleeps
  // are counted.
  const u64 sleeps = ztime_test_sleep_count();
  if (!vn()) {
    // No macro registers: every try fails, the wait runs out, nothing else is written.
    watch();
    // 10000 status reads is the poll limit before the call gives up with kTimedOut.
    EXPECT_EQ(tev_nif_pre_init_workarounds(1), kTimedOut);
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::NifSerdesMacroStatus), 10000u);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::TreResetControl), 0u);
    return;
  }
  // Out of lock for two reads, then locked: three tries.
  zemsim_test::script_reads(addr(reg::NifSerdesMacroStatus), {1, 1, 0});
  watch();
  EXPECT_EQ(tev_nif_pre_init_workarounds(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::NifSerdesMacroStatus), 3u);
  EXPECT_EQ(ztime_test_sleep_count() - sleeps, 2u + 1u + 2u) << "toggle, settle, two polls";
  // Two TreResetControl writes pulse the island reset, and it ends cleared.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::TreResetControl), 2u);
  EXPECT_EQ(get(fld::TreResetControl_islandNifReset), 0u);
  // grstb ends at 1 on both macro 0 and macro 1.
  EXPECT_EQ(get(fld::NifSerdesMacroControl_grstb, 0), 1u);
  EXPECT_EQ(get(fld::NifSerdesMacroControl_grstb, 1), 1u);
  // A PLL that never locks: 0x800000 at once, the island not pulsed.
  zemsim_test::poke(addr(reg::NifSerdesMacroStatus), 1);
  watch();
  EXPECT_EQ(tev_nif_pre_init_workarounds(2), kTimedOut);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::NifSerdesMacroStatus), 10000u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::TreResetControl), 0u);
}

TEST_F(NifInit, MacroResets) {
  // Variants other than VN refuse both macro reset calls with ERR_ASIC_SW_REG_INVALID.
  const tev_status st = vn() ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  EXPECT_EQ(tev_nif_serdes_macro_control_assert_reset(0, 0, 1), st);
  if (vn()) {
    // On VN, assert sets grstb for macro 1 to 1, and deassert clears it back to 0.
    EXPECT_EQ(get(fld::NifSerdesMacroControl_grstb, 1), 1u);
  }
  EXPECT_EQ(tev_nif_serdes_macro_control_deassert_reset(0, 0, 1), st);
  if (vn()) {
    EXPECT_EQ(get(fld::NifSerdesMacroControl_grstb, 1), 0u);
  }
  // The scratch register test succeeds on every variant.
  EXPECT_EQ(tev_nif_nug_scratch_reg_test(0, 0, 0, 0), ERR_ASIC_SW_OK);
}

TEST_F(NifInit, ClockLockCheck) {
  if (!vn()) {
    // Variants other than VN refuse the lock check with ERR_ASIC_SW_REG_INVALID.
    EXPECT_EQ(tev_nif_clock_locks_status_check(0), ERR_ASIC_SW_REG_INVALID);
    return;
  }
  // Channel registers 6 and 14 are read as the lock status of clock slice 0 and clock slice 1.
  const kel_field_ref cs0 = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_6;
  const kel_field_ref cs1 = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_14;
  put(cs0, 0x1F);
  put(cs1, 0x1F);
  // 0x1F in both slices passes, while 0x80 in slice 1 gives ERR_ASIC_SW_UNEXPECTED_CONFIG.
  EXPECT_EQ(tev_nif_clock_locks_status_check(0), ERR_ASIC_SW_OK);
  put(cs1, 0x80);
  EXPECT_EQ(tev_nif_clock_locks_status_check(0), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  // Slice 0 unlocked: slice 1 is not read.
  put(cs0, 0x20);
  vtlog_clear();
  watch();
  EXPECT_EQ(tev_nif_clock_locks_status_check(0), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  // Exactly one field read proves the check returns as soon as slice 0 fails, and it logs that
  // slice's raw value at notice level.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "CS0 RAW Value 0x20"));
  // A failed read is reported at notice level.
  put(cs0, 0);
  vtlog_clear();
  // With cs0 set to 0 the check reaches slice 1. Failing the second channel-register read there
  // makes the device error the returned status.
  kelfault::fail_nth("asic_reg_field_read", reg::NifSerdesChannelRegisters, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_clock_locks_status_check(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Reading CS1 Lock failed for ASIC 0"));
}

}  // namespace
