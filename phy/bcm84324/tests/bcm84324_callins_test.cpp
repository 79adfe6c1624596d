// The basic callins: identity, speed, interrupts, presence with the CR4 lane
// restore, loopback, LEDs, the register snapshot and the answering callins.
#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

TEST_F(Bcm84324, IdentitySpeedAndPowerStatus) {
  dev_ephy_obj* obj = port();
  set(obj, 0x0002, 0x0362);
  set(obj, 0x0003, 0x5E70);
  u32 id = 0;
  // The ID joins 1.0002 as the high half and 1.0003 as the low half: 0x0362 << 16 | 0x5E70 =
  // 0x03625E70.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_id, &id), 0u);
  EXPECT_EQ(id, 0x03625E70u);
  ephy_phy_info info{};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_info, &info), 0u);
  EXPECT_STREQ(info.text, "BCM84324");
  EXPECT_EQ(info.one_a + info.one_b, 2u);
  // A null info pointer is refused with status 4.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_info, nullptr), 4u);

  struct Speed {
    u16 c843;
    u32 speed;
  } speeds[] = {{0x0001, 3},  {0x0007, 3},          {0x0002, 4},
                {0x0004, 10}, {0x0000, 0xFFFFFFFF}, {0xFFF8, 0xFFFFFFFF}};
  // Bit 0 of 1.C843 wins over the others: 0x0001 and 0x0007 both give 3, 0x0002 gives 4 and 0x0004
  // gives 10. Values with bits 0-2 clear, such as 0x0000 or 0xFFF8, give 0xFFFFFFFF.
  for (const Speed& s : speeds) {
    set(obj, 0xC843, s.c843);
    u32 speed = 0;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_speed, &speed), 0u);
    EXPECT_EQ(speed, s.speed) << std::hex << s.c843;
  }
  // Speeds 0 and 5 are refused with 4 before any bus access, so the log stays empty.
  for (u32 bad : {0u, 5u}) {
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, bad), 4u);
    EXPECT_TRUE(kit.bus.log().empty()) << bad;
  }
  set(obj, 0x0000, 0x2048);
  // Starting from 0x2048, speed 3 leaves 0x0040 and speed 4 leaves 0x2040 on both sides. Bit 13
  // (0x2000) is set only for speed 4, and 0x0008 is cleared either way.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 3u), 0u);
  EXPECT_EQ(get(obj, 0x0000), 0x0040);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), 0u);
  EXPECT_EQ(get(obj, 0x0000), 0x2040);
  EXPECT_EQ(get(obj, 0x0000, kSystem), 0x2040);

  set(obj, 0x0009, 0x0001);
  u32 powered = 9;
  // Powered starts at 9 so a missing write would show; 1.0009 = 0x0001 must read as 0.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_power_status, &powered), 0u);
  EXPECT_EQ(powered, 0u);
}

TEST_F(Bcm84324, AutonegAndInterruptsFollowTheMode) {
  dev_ephy_obj* obj = port();
  set(obj, 0x0000, 0x2040);  // 10G
  kit.bus.set(phy(obj), 7, 0x0000, 0x1000);
  set(obj, 0x0000, 0x2040);
  u32 enabled = 9;
  // In 10G mode (1.0000 = 0x2040) autoneg reads 0 without touching 7.0000, even though 7.0000
  // holds 0x1000. In 1G mode (0x0040) it reads 1.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_autoneg, &enabled), 0u);
  EXPECT_EQ(enabled, 0u);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 7, 0x0000), 0u) << "10G mode reads no 7.0000";
  set(obj, 0x9005, 0x0005);
  u32 pending = 9;
  // In 10G mode, 1.9005 = 0x0005 is enough for pending 1.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_interrupt_status, &pending), 0u);
  EXPECT_EQ(pending, 1u);

  set(obj, 0x0000, 0x0040);  // 1G
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_autoneg, &enabled), 0u);
  EXPECT_EQ(enabled, 1u);
  set(obj, 0x9005, 0x0001);
  set(obj, 0x9003, 0x0004);
  // In 1G mode, 1.9003 is read only when bit 2 of 1.9005 is set. So 0x0001 gives 0 with no 1.9003
  // read, and 0x0004 gives 1.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_interrupt_status, &pending), 0u);
  EXPECT_EQ(pending, 0u);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0x9003), 0u) << "only with bit 2 of 1.9005";
  set(obj, 0x9005, 0x0004);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_interrupt_status, &pending), 0u);
  EXPECT_EQ(pending, 1u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::restart_autoneg), 0u);
  // Restart sets bit 9 on top of the 0x1000 already in 7.0000: 0x1000 | 0x0200 = 0x1200.
  EXPECT_EQ(kit.bus.get(phy(obj), 7, 0x0000), 0x1200);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_interrupt, 3u), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "bcm 32328 dev_ephy_enable_interrupt skip 3:"));
}

// Each row presets 1.CA86 to 0x00BF along with 1.C0B0, 1.000A, 1.C878 (0 meaning present) and the
// retry count. A restore writes 0x008F to 1.CA86 and, only when the module is present, 0x00BF
// back; both reset the count to 0. A healthy poll at 3 retries just counts to 4, while one at 20
// triggers the restore.
TEST_F(Bcm84324, PresenceRestoresACr4MasterLane) {
  struct Row {
    const char* what;
    u16 rx, sd;
    u16 retries_before;
    bool module_present;
    u16 retries_after;
    std::vector<u16> ca86_writes;
  } rows[] = {
      {"healthy: counted", 0x0000, 0x001F, 3, true, 4, {}},
      {"receive bad: restored, present: put back", 0x9000, 0x001F, 3, true, 0, {0x008F, 0x00BF}},
      {"signal missing, absent: restored only", 0x0000, 0x000F, 0, false, 0, {0x008F}},
      {"twenty healthy polls: restored", 0x0000, 0x001F, 20, true, 0, {0x008F, 0x00BF}},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dev_ephy_obj* obj = port({.addr = addr++});
    set(obj, 0xCA86, 0x00BF);
    set(obj, 0xC0B0, r.rx);
    set(obj, 0x000A, r.sd);
    set(obj, 0xC878, r.module_present ? 0x0000 : 0x0001);
    ctx(obj)->cr4_retry_count = r.retries_before;
    u32 present = 9;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
    EXPECT_EQ(present, r.module_present ? 1u : 0u);
    EXPECT_EQ(ctx(obj)->cr4_retry_count, r.retries_after);
    EXPECT_EQ(writes(obj, 0xCA86), r.ca86_writes);
  }
  // The switch side answers when it can.
  dev_ephy_obj* obj = port({.addr = 9});
  // When the host has the module-presence capability and call 25 answers 1, presence comes from
  // the switch side and the bus is never touched.
  kit.host.capability(EPHY_SWITCHSIDE_CAP_MODULE_PRESENCE, 1);
  kit.host.answer(25, 0, 1);
  kit.bus.clear_log();
  u32 present = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
  EXPECT_EQ(present, 1u);
  EXPECT_TRUE(kit.bus.log().empty());
}

// With link_enabled set, both enabling and disabling may access only 1.FFFF and the four listed
// loopback registers. Each run ends on bank side 0, and host call 23 is never made.
TEST_F(Bcm84324, LoopbackTouchesOnlyItsRegistersAndEndsOnTheLineSide) {
  dev_ephy_obj* obj = port();
  ctx(obj)->link_enabled = 1;
  for (u32 enable : {1u, 0u}) {
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, enable), 0u);
    for (const Access& a : accesses(obj)) {
      EXPECT_TRUE(a.reg == 0xFFFF || a.reg == 0xC06A || a.reg == 0xC460 || a.reg == 0xC0B1 || a.reg == 0xC066)
          << a;
    }
    EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
  }
  EXPECT_TRUE(kit.host.calls_of(23).empty()) << "transmitter untouched while the link is enabled";
  // After the enable and disable passes, system 1.C460 holds 0x0001.
  EXPECT_EQ(get(obj, 0xC460, kSystem), 0x0001);
  // A QSFP master loops back in 40G form.
  phykit::fake_board().qsfp_masters = {5};
  dev_ephy_obj* master = port({.lpn = 5, .addr = 4});
  EXPECT_EQ(kit.call(master, &ephy_callin_table::set_loopback, 2u), 0u);
  EXPECT_EQ(get(master, 0xD0E2, kSystem), 0x0001);
  EXPECT_EQ(kit.host.calls_of(23).size(), 1u) << "transmitter control with the link not enabled";
}

TEST_F(Bcm84324, LedModes) {
  dev_ephy_obj* obj = port();
  // LED number 2 is refused with 4.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 2u, 1u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "84324-1:LED nuumber Error"));
  set(obj, 0xC8A0, 0xFFFF);
  set(obj, 0xC8A2, 0xFFFF);
  set(obj, 0xC8A3, 0xFFFF);
  // From 0xFFFF, LED 1 mode 18 leaves 1.C8A0 at 0xF331 and both 1.C8A2 and 1.C8A3 at 0x8F0F, and
  // stores 18 in led1_mode.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 1u, 18u), 0u);
  EXPECT_EQ(get(obj, 0xC8A0), 0xF331);
  EXPECT_EQ(get(obj, 0xC8A2), 0x8F0F);
  EXPECT_EQ(get(obj, 0xC8A3), 0x8F0F);
  EXPECT_EQ(ctx(obj)->led1_mode, 18u);
  kit.bus.clear_log();
  // LED 0 mode 7 only records the mode, with no bus access. Mode 5 then clears 0x0030 in 1.C8A0,
  // taking 0xF331 to 0xF301.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 0u, 7u), 0u);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_EQ(ctx(obj)->led0_mode, 7u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 0u, 5u), 0u);
  EXPECT_EQ(get(obj, 0xC8A0), 0xF301);
  set(obj, 0xC80E, 0x0000);
  // LED 1 mode 0 writes 0x0002 to 1.C80E (from 0) and 0x0180 to 1.C808.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 1u, 0u), 0u);
  EXPECT_EQ(get(obj, 0xC80E), 0x0002);
  EXPECT_EQ(get(obj, 0xC808), 0x0180);
  kit.bus.fail_reads(phy(obj), 1, 0xC8A0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 0u, 5u), 0u) << "failures still answer 0";
}

TEST_F(Bcm84324, PhyDataHandsTheHostThreeBlocksOrNone) {
  dev_ephy_obj* obj = port();
  set(obj, 0xC0B0, 0xABCD);
  u32 count = 0;
  void* names = nullptr;
  void* regs = nullptr;
  void* values = nullptr;
  // On success the host gets 35 entries in three blocks: names in 64-byte slots, one byte per
  // register (the low address byte, so 0xC0B0 gives 0xB0) and one u16 value. The caller frees each
  // block with dev_free.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 0u);
  ASSERT_EQ(count, 35u);
  EXPECT_STREQ(static_cast<char*>(names) + 10 * 64, "Rx Status");
  EXPECT_EQ(static_cast<u8*>(regs)[10], 0xB0);
  EXPECT_EQ(static_cast<u16*>(values)[10], 0xABCD);
  EXPECT_STREQ(static_cast<char*>(names) + 34 * 64, "Tx ANA Control2-pre_post_tap");
  for (void* block : {names, regs, values}) dev_free(block);

  long live = selva_test_live_count();
  // Failing the first, second or third allocation answers 4 with all three pointers null and count
  // 0. selva_test_live_count returns to its start value, so any block already taken is released.
  for (unsigned nth : {1u, 2u, 3u}) {
    selva_test_fail_nth(nth);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 4u);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(regs, nullptr);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(selva_test_live_count(), live) << nth;
  }
  selva_test_fail_nth(0);
  // A failed read of 1.C804 ends the same way: status 4, null pointers, no allocation left live.
  kit.bus.fail_reads(phy(obj), 1, 0xC804);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);
}

TEST_F(Bcm84324, AnsweringCallins) {
  dev_ephy_obj* obj = port();
  u32 word = 9;
  u8 byte = 9;
  u16 half = 9;
  // Outputs start at 9 so the test can see which callins write a value. The DMI getters answer 3
  // but still zero their outputs.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_eee_status, &word), 3u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_dmi_capability, &byte), 3u);
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_dmi_data, &half, 0u, 0u), 3u);
  EXPECT_EQ(half, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_flowcontrol, &byte), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_poe_status, &word), 0u);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_polarity, 0u, 0u), 3u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_cutthrough, 0u), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_downshift, 0u), 3u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_fec, &word), 3u);
  word = 9;
  // vexo_skip with 0x20 answers 0 and writes 0.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::vexo_skip, 0x20u, &word), 0u);
  EXPECT_EQ(word, 0u);
  set(obj, 0x0000, 0x2040);
  // In 10G mode (1.0000 = 0x2040) get_duplex reports 2.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_duplex, &word), 0u);
  EXPECT_EQ(word, 2u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  EXPECT_EQ(obj->warm_init_done, 1u);
}

}  // namespace
}  // namespace bcm84324_test
