// init, warm_init, the SerDes update, identity, LEDs, soft reset, the power
// state and the register dump.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;

// Each row writes one GLOBAL_STATUS value and expects init and warm_init to give the same result.
// The passing rows (0x4000, 0x7FFF) both have bit 0x4000 set and the failing rows lack it, so
// 0x8000 fails even though it is nonzero.
TEST_F(Bcm84888, InitNeedsTheFirmwareRunningAsGlobalStatusSays) {
  struct Row {
    u16 global;
    dev_ephy_status result;
  } rows[] = {{0x8000, EPHY_FAIL}, {0x0000, EPHY_FAIL}, {0x4000, EPHY_OK}, {0x7FFF, EPHY_OK}};
  dev_ephy_obj* obj = port(5, 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.global);
    running(obj);
    // The row's value is written after running(obj), so this is the GLOBAL_STATUS that both calls
    // read.
    kit.bus.set(phy(obj), kDevVendor, kGlobalStatus, r.global);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), r.result);
    // ucode_status is preset to 4 so that the next check can see warm_init clear it to 0 on
    // success; on failure it must stay 4.
    ctx(obj)->ucode_status = 4;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), r.result);
    EXPECT_EQ(ctx(obj)->ucode_status, r.result == EPHY_OK ? 0u : 4u);
  }
}

// The SerDes index picks the first mailbox command. Indexes 1 and 2 send 0x802C with different
// second data words, index 0 sends no SerDes update, and index 7 falls back to the default with a
// notice. With phy_id2 0, the 0x8051 command is not sent.
TEST_F(Bcm84888, InitIsolatesUpdatesTheSerdesAndSwitchesToUsxgmii) {
  struct Row {
    u32 serdes_idx;
    u16 phy_id2;
    std::vector<u16> commands;
    std::vector<u16> data2;  // CMD_DATA word 2 writes: SerDes update, USXGMII, FCS workaround
    bool default_notice;
  } rows[] = {
      {1, 1, {0x802C, 0x8026, 0x8051}, {0x6806, 0x0001, 0x003C}, false},
      {2, 1, {0x802C, 0x8026, 0x8051}, {0x3202, 0x0001, 0x003C}, false},
      {0, 1, {0x8026, 0x8051}, {0x0001, 0x003C}, false},
      {7, 0, {0x8026}, {0x0001}, true},  // unknown index; A0 sends no FCS workaround
  };
  // lpn starts at 20 and rises per row, so each row gets its own port object (20 to 23) instead of
  // reusing one already initialized.
  u32 lpn = 20;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.serdes_idx);
    // The log is cleared per row so the default-index notice check sees only this row's init.
    vtlog_clear();
    dev_ephy_obj* obj = port(lpn, static_cast<u8>(lpn), kBus, r.serdes_idx);
    ++lpn;
    running(obj, r.phy_id2);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_OK);
    Phy p = phy(obj);
    EXPECT_EQ(commands(obj), r.commands);
    EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, 0x4039), r.data2);
    // init must leave the isolation bit 0x8000 of vendor 0x401A set.
    EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x401A) & 0x8000, 0x8000) << "left isolated";
    EXPECT_EQ(kit.bus.get(p, 7, 0xFFE9) & 0x0400, 0x0400) << "preferred master";
    EXPECT_EQ(vtlog_has(VTLOG_NOTICE, "match idx not found, use default"), r.default_notice);
  }
}

TEST_F(Bcm84888, InitFailuresAndTheStepsThatDoNotEndIt) {
  dev_ephy_obj* obj = port(5, 1);
  running(obj, 1);
  Phy p = phy(obj);
  // Only the FCS workaround fails: 4, everything else done.
  kit.bus.on_write(p, kDevVendor, kCmd, [this, p](const phykit::MdioAccess& a) {
    kit.bus.set(p, kDevVendor, kCmdStatus, a.value == 0x8051 ? 0x0008 : 0x0004);
  });
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/5 enable FCS workaround fail"));
  // The preferred-master bit is still set, so that step is not skipped when the FCS workaround
  // fails.
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFE9) & 0x0400, 0x0400);
  // Only the preferred-master write fails: 0.
  running(obj, 1);
  // One failing write to 7.FFE9 still lets init return OK, so the preferred-master step does not
  // decide the result.
  kit.bus.fail_writes(p, 7, 0xFFE9, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_OK);
  // A mailbox that never completes the SerDes update command.
  dev_ephy_obj* other = port(6, 2, kBus, 1);
  running(other, 1);
  // The write handler does nothing, so CMD_STATUS keeps the 0x0009 set below and the 0x802C
  // command never completes; both the command trace and the init trace must appear.
  kit.bus.on_write(phy(other), kDevVendor, kCmd, [](const phykit::MdioAccess&) {});
  kit.bus.set(phy(other), kDevVendor, kCmdStatus, 0x0009);
  EXPECT_EQ(kit.call(other, &ephy_callin_table::init), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/6 pd_serdes_update cmd 0x802c fail 0x0009"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/6 init serdes update fail"));
}

TEST_F(Bcm84888, WarmInitFindsTheFirmwareAndKeepsItEvenWhenTheIdReadFails) {
  dev_ephy_obj* obj = port(5, 1);
  Phy p = phy(obj);
  kit.bus.set(p, kDevVendor, kGlobalStatus, 0x4000);
  // 1.0003 supplies the identifier that warm_init stores as phy_id2.
  kit.bus.set(p, 1, 0x0003, 0x5171);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), EPHY_OK);
  EXPECT_EQ(ctx(obj)->phy_id2, 0x5171);
  EXPECT_EQ(obj->warm_init_done, 1u);
  // Counts every write in the bus log; warm_init must only read.
  size_t writes = 0;
  for (const phykit::MdioAccess& a : kit.bus.log()) writes += a.write;
  EXPECT_EQ(writes, 0u);

  dev_ephy_obj* other = port(6, 2);
  kit.bus.set(phy(other), kDevVendor, kGlobalStatus, 0x4000);
  // The identifier read fails, so warm_init fails, yet ucode_status is still recorded as 0.
  kit.bus.fail_reads(phy(other), 1, 0x0003);
  EXPECT_EQ(kit.call(other, &ephy_callin_table::warm_init), EPHY_FAIL);
  EXPECT_EQ(ctx(other)->ucode_status, 0u);
  // Warm: soft reset answers 0 without touching the chip.
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Bcm84888, IdentityAndFirmwareText) {
  dev_ephy_obj* obj = port(5, 1);
  running(obj);
  Phy p = phy(obj);
  // 7.FFE2 gives the high half and 7.FFE3 the low half of the identifier: 0x3590 and 0x5081 give
  // 0x35905081.
  kit.bus.set(p, 7, 0xFFE2, 0x3590);
  kit.bus.set(p, 7, 0xFFE3, 0x5081);
  // The firmware text is built from vendor registers 0x400F and 0x4010; the test pins only the
  // resulting string.
  kit.bus.set(p, kDevVendor, 0x400F, 0x5183);
  kit.bus.set(p, kDevVendor, 0x4010, 0x2A6B);
  u32 id = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_id, &id), EPHY_OK);
  EXPECT_EQ(id, 0x35905081u);
  ephy_phy_info info{};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_info, &info), EPHY_OK);
  EXPECT_STREQ(info.text, "BCM84888 3.3.5 5/6/2027");
  // Only the sum of the two fields is checked, not how it splits between them.
  EXPECT_EQ(info.one_a + info.one_b, 2u);
}

TEST_F(Bcm84888, LedModeSelectsTheSourceWithoutTheFirmware) {
  dev_ephy_obj* obj = port(5, 1);  // firmware not running
  Phy p = phy(obj);
  struct Row {
    u32 led, mode;
    u16 before, after;
    u16 reg;
  } rows[] = {
      {1, 1, 0xFFFF, 0xAFFF, 0xA838},  // bits 14..12 := 2
      {0, 2, 0x0000, 0x0008, 0xA82F},  // bits 5..3 := 1
      {0, 3, 0xFFFF, 0xFFC7, 0xA82F},  // unsupported: 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    kit.bus.set(p, 1, 0xA83B, r.before);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, r.led, r.mode), EPHY_OK);
    EXPECT_EQ(kit.bus.get(p, 1, 0xA83B), r.after);
    // Each LED's own register (0xA838 for led 1, 0xA82F for led 0) ends at 0x0020 whatever the
    // mode, including the unsupported one.
    EXPECT_EQ(kit.bus.get(p, 1, r.reg), 0x0020);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "84888: Default case:3"));
  // Only LEDs 0 and 1 exist; LED 2 fails with an error trace.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 2u, 1u), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "84888:LED number:2 Error"));
}

TEST_F(Bcm84888, SoftResetAndPowerState) {
  dev_ephy_obj* obj = port(5, 1);
  running(obj);
  Phy p = phy(obj);
  kit.bus.set(p, 3, 0x0000, 0x4041);
  // 7.0000 answers the scripted values in turn. Only one write, 0x9000 (0x1000 with bit 15 added),
  // is expected.
  kit.bus.script(p, 7, 0x0000, {0x1000, 0x9000, 0x1000});
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), EPHY_OK);
  // 0x4041 becomes 0x8041: bit 15 is set and bit 14 is cleared.
  EXPECT_EQ(kit.bus.get(p, 3, 0x0000), 0x8041);
  EXPECT_EQ(kit.bus.writes_of(p, 7, 0x0000), (std::vector<u16>{0x9000}));
  // powered is preset to 9 so that both results, 0 and 1, must really be written.
  u32 powered = 9;
  // The power state is the inverse of the isolation bit 0x8000 of vendor 0x401A.
  kit.bus.set(p, kDevVendor, 0x401A, 0x8000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_power_status, &powered), EPHY_OK);
  EXPECT_EQ(powered, 0u);
  kit.bus.set(p, kDevVendor, 0x401A, 0x0000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_power_status, &powered), EPHY_OK);
  EXPECT_EQ(powered, 1u);
}

// On success the callee allocates three buffers that the caller frees with dev_free: 64-byte
// names, one byte per register holding the register's low byte, and u16 values. On failure every
// output is reset.
TEST_F(Bcm84888, RegisterDumpHandsOverThreeBuffersOrNone) {
  dev_ephy_obj* obj = port(5, 1);
  running(obj);
  Phy p = phy(obj);
  // Entry 4 of the dump reads 30.400F, so this value must show up in slot 4.
  kit.bus.set(p, 30, 0x400F, 0xABCD);
  u32 count = 9;
  void *names = nullptr, *regs = nullptr, *values = nullptr;
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), EPHY_OK);
  // The dump has 41 rows; entry 40 is the last one.
  EXPECT_EQ(count, 41u);
  EXPECT_STREQ(static_cast<char*>(names) + 4 * 64, "Firmware Build Version");
  EXPECT_EQ(static_cast<u8*>(regs)[4], 0x0F);
  EXPECT_EQ(static_cast<u16*>(values)[4], 0xABCD);
  EXPECT_STREQ(static_cast<char*>(names) + 40 * 64, "EEE_CAPABILITY_REG");
  dev_free(names);
  dev_free(regs);
  dev_free(values);

  // The tenth row ("Link Partner Next page Register", 7.FFE8) fails.
  long live = selva_test_live_count();
  kit.bus.fail_reads(p, 7, 0xFFE8);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), EPHY_FAIL);
  // A failure resets count to 0 and all three pointers to null, and frees whatever it had
  // allocated.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(regs, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);
  // An injected allocation failure gives the malloc trace, and the live count returning to its
  // baseline shows the buffers already obtained are released.
  selva_test_fail_nth(2);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_phy_data malloc fail"));
  EXPECT_EQ(selva_test_live_count(), live);
}

}  // namespace
}  // namespace bcm84888_test
