// NIF SerDes macros, clock slices and lane channels (VN registers): the reset
// toggle, DFE, the OCI clock-slice power-down, the clock-slice runner with its
// lock check and tune, and the lane-channel initialisation on the virtual clock.
#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

// Every test here needs the VN registers, so other variants skip in SetUp. The helpers turn a
// channel register number into its field, its byte address and the current select word.
class NifSerdesMacro : public Ports {
 protected:
  void SetUp() override {
    Ports::SetUp();
    if (kVariant != variant::VN) GTEST_SKIP() << "VN registers";
  }
  static kel_field_ref channel_register(u32 n) {
    return fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N[n];
  }
  // The byte address is the register's base plus four bytes for each word of the field's offset,
  // which is how a logged write is matched to one channel register.
  static u32 channel_register_address(u32 n) {
    const kel_field_ref f = channel_register(n);
    return addr(f.reg) + 4 * geometry(f.reg).fields[f.index].word_offset;
  }
  static u32 select_word() { return word(reg::NifSerdesChannelSelect); }
};

constexpr u32 kEnd = 0xDEADBEEF;

// The writes to macro 0's control address carry bit 2 as 1, then 0, then 1, while the field writes
// to the control register number six in all.
TEST_F(NifSerdesMacro, ToggleHoldsReleasesAndHoldsBothMacros) {
  watch();
  EXPECT_EQ(tev_nif_serdes_toggle_macro_control(0), ERR_ASIC_SW_OK);
  std::vector<u32> macro0;
  for (const ZemsimAccess& w : zemsim_test::logged_writes())
    if (w.address == addr(reg::NifSerdesMacroControl)) macro0.push_back(w.value >> 2 & 1);
  EXPECT_EQ(macro0, (std::vector<u32>{1, 0, 1}));
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSerdesMacroControl), 6u);
}

// Each operation selects the twelve lanes in turn, with select codes 1 to 10 and then 65 and 66,
// and writes its value to channel register 0 after each select.
TEST_F(NifSerdesMacro, DfeSelectsEveryLaneInOrder) {
  const struct {
    tev_status (*op)(u32);
    u32 value;
  } rows[] = {{tev_nif_serdes_dfe_disable, 0x1920}, {tev_nif_serdes_dfe_enable, 0x1820}};
  for (const auto& [op, value] : rows) {
    SCOPED_TRACE(value);
    watch();
    EXPECT_EQ(op(0), ERR_ASIC_SW_OK);
    std::vector<u32> selects;
    std::vector<u32> after_each;
    for (const ZemsimAccess& w : zemsim_test::logged_writes()) {
      if (w.address == addr(reg::NifSerdesChannelSelect)) selects.push_back(w.value);
      if (w.address == channel_register_address(0)) after_each.push_back(w.value);
    }
    EXPECT_EQ(selects, (std::vector<u32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 65, 66}));
    EXPECT_EQ(after_each, std::vector<u32>(12, value));
  }
}

TEST_F(NifSerdesMacro, OciClockSlice1PowerDown) {
  vtlog_clear();
  EXPECT_EQ(tev_nif_oci_cs1_powerdown(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(select_word(), 0xE0u) << "clock slice 3";
  // The power-down writes 0xC441 to the channel register that the table's regIdOff names.
  EXPECT_EQ(get(channel_register(tev_oci_cs1_powerdown_reg.regIdOff)), 0xC441u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Zemra V OCI CS1 PowerDown is Done for ASIC 0"));
  watch();
  // The select register is read before anything is written, so failing that first read returns the
  // error with no write logged.
  kelfault::fail_nth("asic_reg_read", reg::NifSerdesChannelSelect, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_oci_cs1_powerdown(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

// A nine-entry clock-slice table: registers 20 + i, entry 8 on register 30.
std::vector<serdes_reg_setting> nine_entries() {
  // Entries 0 to 7 write 0x100 + i to registers 20 to 27, so register 27 ends at 0x107.
  std::vector<serdes_reg_setting> t;
  for (u32 i = 0; i < 8; ++i) t.push_back({20 + i, 0x100 + i, 0xFFFFFFFF, 0xFF});
  t.push_back({30, 0, 0xFFFFFFFF, 0xFF});
  // The kEnd number ends every table these runners walk.
  t.push_back({kEnd, 0, 0, 0});
  return t;
}

TEST_F(NifSerdesMacro, ClockSliceLockRestartsFourTimes) {
  auto cs0 = nine_entries();
  serdes_reg_setting empty[] = {{kEnd, 0, 0, 0}};
  // 0x20 in channel register 6 fails the lock check, while 0x1F in the next test passes it.
  put(channel_register(6), 0x20);
  watch();
  vtlog_clear();
  // The lock check fails every time, so the runner gives up with RETRY_CNT_EXCEEDED. Each restart
  // rewrites entries 2 to 7, which is six writes, so the count is 8 + 4 * 6 = 32 and entry 8 is
  // never reached.
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, cs0.data(), empty, empty, nullptr),
            ERR_ASIC_SW_RETRY_CNT_EXCEEDED);
  // Entries 0 to 7, then four restarts at entry 2.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSerdesChannelRegisters), 8u + 4u * 6u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Maximum Retries: CS 0  Clock Failed 0 \\n"));
}

TEST_F(NifSerdesMacro, LockedClockSliceTunesEntry8) {
  auto cs0 = nine_entries();
  serdes_reg_setting empty[] = {{kEnd, 0, 0, 0}};
  put(channel_register(6), 0x1F);
  // With the lock held, entry 8 is tuned from register 30's old value: 0x12345 & 63 is 5, and 5 |
  // 0x6340 gives 0x6345. That result is written both to the register and back into the caller's
  // table.
  put(channel_register(30), 0x12345);
  const u64 slept = ztime_test_slept_us();
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, cs0.data(), empty, empty, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(cs0[8].regVal, 0x6345u) << "(old & 63) | 0x6340 in the caller's table";
  EXPECT_EQ(get(channel_register(30)), 0x6345u);
  EXPECT_EQ(get(channel_register(27)), 0x107u);
  // Three slices of a second each, the settle waits, and three workarounds.
  EXPECT_GE(ztime_test_slept_us() - slept, 3000000u + 10000u + 30000u);
  EXPECT_EQ(get(channel_register(9)), 0xCC00u);
  // A null clock slice 0 table is refused with NULL_PARAM.
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, nullptr, empty, empty, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Counting three select reads per slice, as the comment below does, read 3 falls on slice 0's
// workaround and read 9 on slice 2's.
TEST_F(NifSerdesMacro, WorkaroundFailureIsReportedByTheNextSlice) {
  serdes_reg_setting empty[] = {{kEnd, 0, 0, 0}};
  // The third select read is slice 0's workaround (select, trace read, workaround).
  kelfault::fail_nth("asic_reg_read", reg::NifSerdesChannelSelect, 3, ERR_ASIC_HW_DEVICE_ACCESS);
  vtlog_clear();
  // A failed workaround is logged, and its error is what the whole call returns.
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, empty, empty, empty, nullptr), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "Zemra V clock_slice workaround failedfor NIF CS0 channel-group, ASIC :0"));
  // Slice 2's workaround is the result without an OCI clock slice 1 table.
  kelfault::reset();
  kelfault::fail_nth("asic_reg_read", reg::NifSerdesChannelSelect, 9, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, empty, empty, empty, nullptr), ERR_ASIC_HW_DEVICE_ACCESS);
  // With it, slice 3 runs without a workaround and the result is 0.
  kelfault::reset();
  // With the OCI clock slice 1 table given, the run ends on clock slice 3's select word 0xE0.
  EXPECT_EQ(tev_global_macro_init_nif_cs(0, empty, empty, empty, empty), ERR_ASIC_SW_OK);
  EXPECT_EQ(select_word(), 0xE0u);
}

// Entries with key 0xFF are written as they stand. Any other key is replaced by the first override
// with that key, so entry 2 gives way to override 51 and not 52. An entry whose key no override
// has, like entry 3, is written itself.
TEST_F(NifSerdesMacro, LaneChannelInit) {
  serdes_reg_setting table[] = {
      {1, 0x11, 0xFFFF, 0xFF}, {2, 0x22, 0xFFFF, 3}, {3, 0x33, 0xFFFF, 9}, {kEnd, 0, 0, 0}};
  serdes_reg_setting overrides[] = {
      {50, 0x55, 0xFFFF, 2}, {51, 0x66, 0xFFFF, 3}, {52, 0x77, 0xFFFF, 3}, {kEnd, 0, 0, 0}};
  // 0x10 in channel register 8 lets the training poll succeed; later the test clears it to 0 to
  // make the poll fail.
  put(channel_register(8), 0x10);
  vtlog_clear();
  EXPECT_EQ(tev_nif_serdes_channel_init(0, 0, 10, table, overrides), ERR_ASIC_SW_OK);
  EXPECT_EQ(select_word(), 0xC1u) << "serdesSelect_0 2, channelEncode 1";
  EXPECT_EQ(get(channel_register(1)), 0x11u) << "a fixed entry";
  EXPECT_EQ(get(channel_register(2)), 0u);
  EXPECT_EQ(get(channel_register(51)), 0x66u) << "the first override with the key";
  EXPECT_EQ(get(channel_register(52)), 0u);
  EXPECT_EQ(get(channel_register(3)), 0x33u) << "no override with the key";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KRDFE training acquired!"));
  EXPECT_EQ(get(fld::NifSerdesChannelControl_txOE, 10), 1u);

  // Lane 12: nothing written.
  watch();
  // Lane 12 is out of range and is refused before any write; a null table gives NULL_PARAM.
  EXPECT_EQ(tev_nif_serdes_channel_init(0, 0, 12, table, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_nif_serdes_channel_init(0, 0, 1, nullptr, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // An untrained lane: a thousand polls a millisecond apart, then txOE 1 anyway.
  put(channel_register(8), 0);
  // bitSlip is set on lane 0 beforehand, so the check below shows the init clearing it.
  put(fld::NifSerdesChannelControl_bitSlip, 1, 0);
  const u64 sleeps = ztime_test_sleep_count();
  vtlog_clear();
  EXPECT_EQ(tev_nif_serdes_channel_init(0, 0, 0, table, nullptr), ERR_ASIC_SW_OK);
  // The failing poll sleeps a thousand times and then carries on to set txOE regardless.
  EXPECT_EQ(ztime_test_sleep_count() - sleeps, 1000u);
  EXPECT_EQ(select_word(), 0x87u) << "lane 0: channelEncode 7";
  EXPECT_EQ(get(fld::NifSerdesChannelControl_txOE, 0), 1u);
  EXPECT_EQ(get(fld::NifSerdesChannelControl_bitSlip, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Cannot acquire KRDFE training"));
}

// On the other variants the window is absent: every attempt is made.
class NifSerdesMacroElsewhere : public Ports {};
// Without the VN window each access fails with REG_INVALID. The toggle still makes all six field
// writes, and the DFE disable all twelve select writes, before returning it.
TEST_F(NifSerdesMacroElsewhere, AccessesMeetRegInvalid) {
  if (kVariant == variant::VN) GTEST_SKIP() << "the window is present";
  watch();
  EXPECT_EQ(tev_nif_serdes_toggle_macro_control(0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSerdesMacroControl), 6u);
  EXPECT_EQ(tev_nif_serdes_dfe_disable(0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifSerdesChannelSelect), 12u);
  serdes_reg_setting empty[] = {{kEnd, 0, 0, 0}};
  EXPECT_EQ(tev_nif_serdes_channel_init(0, 0, 1, empty, nullptr), ERR_ASIC_SW_REG_INVALID);
}

}  // namespace
