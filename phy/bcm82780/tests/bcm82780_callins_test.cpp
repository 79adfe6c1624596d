// Link, speed, presence, LED, dump and the constant slots.
#include "bcm82780_fixture.h"

namespace bcm82780_test {
namespace {

using bcm82780::ctx;

// Adds two helpers to the shared fixture. Each link test can then start from a port already marked
// as brought up, in 40G mode, with chosen per-lane status words in 1.C804.
class Bcm82780Callins : public Bcm82780 {
 protected:
  // A port brought up earlier, in 40G mode, with the four lanes' status words.
  dev_ephy_obj* linked_port(phykit::PortFacts facts, std::vector<u16> lane_status) {
    dev_ephy_obj* obj = port(facts);
    // Setting bringup_done directly skips the real bring-up sequence. The first case below shows
    // that link reporting reads the lanes only once this flag is set.
    ctx(obj)->bringup_done = 1;
    mode(obj, 0x2048);
    // Each lane has its own copy of 1.C804, chosen by the Bank's lane index. The link check reads
    // all four, so lane_status must hold at least four entries.
    for (u16 lane = 0; lane < 4; ++lane) kit.bus.set(phy(obj), 1, 0xC804, lane_status[lane], Bank{0, lane});
    return obj;
  }
  u32 link(dev_ephy_obj* obj, dev_ephy_status expect = 0) {
    // Starts at 9 so that a callin which never writes the result is caught, since every expected
    // answer is 0 or 1.
    u32 up = 9;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &up), expect);
    return up;
  }
};

TEST_F(Bcm82780Callins, LinkNeedsTheBringUpAndAllFourLanes) {
  dev_ephy_obj* fresh = port({.addr = 1});
  kit.bus.clear_log();
  // A port that never finished bring-up answers 0 with status 0. The log was cleared just before,
  // so the count also proves it made no bus access at all.
  EXPECT_EQ(link(fresh), 0u);
  EXPECT_EQ(kit.bus.access_count(), 0u) << "no access before a bring-up";

  // 0xFF on lane 1 still counts as up, so bits set beyond those of 0xDF do not matter. The 0x9F
  // used next differs from 0xDF only in bit 0x40, and that lane reads as down.
  EXPECT_EQ(link(linked_port({.addr = 2}, {0xDF, 0xFF, 0xDF, 0xDF})), 1u);
  EXPECT_EQ(link(linked_port({.addr = 3}, {0xDF, 0xDF, 0x9F, 0xDF})), 0u) << "one lane down";
  dev_ephy_obj* ten_g = linked_port({.addr = 4}, {0xDF, 0xDF, 0xDF, 0xDF});
  mode(ten_g, 0x2040);
  EXPECT_EQ(link(ten_g), 0u) << "only 40G reports link";
  // This trace comes from the port at address 3. Its lanes 0..3 read 0xDF, 0xDF, 0x9F, 0xDF, which
  // gives states 1, 1, 0, 1.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, " link state in channels  =0 1, 1 = 1, 2 = 0 , 3 = 1 "));
  dev_ephy_obj* failing = linked_port({.addr = 5}, {0xDF, 0xDF, 0xDF, 0xDF});
  // Reads of 1.C804 fail for every lane bank, so the callin returns status 4 and leaves up at 0
  // rather than the starting 9.
  kit.bus.fail_reads(phy(failing), 1, 0xC804);
  EXPECT_EQ(link(failing, 4), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780:Unable to get 10G Link status"));
}

TEST_F(Bcm82780Callins, PortFlagBit6ConfirmsTheSwitchSide) {
  struct Row {
    u32 flags;
    u32 status, switch_link;
    u32 link;
    // How many times host call 7 must be made; the rows expect 1 exactly when flag bit 0x40 is
    // set.
    size_t asked;
  } rows[] = {{0x40, 0, 1, 1, 1}, {0x40, 0, 0, 0, 1}, {0x40, 4, 1, 0, 1}, {0x00, 0, 0, 1, 0}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.flags << " " << r.status << " " << r.switch_link);
    // Scripts the status and switch-side link that host call 7 returns. The call log is cleared so
    // that calls_of counts only this row.
    kit.host.answer(7, r.status, r.switch_link);
    kit.host.clear_calls();
    // addr++ gives each row a fresh port, so no context state carries from one row to the next.
    dev_ephy_obj* obj = linked_port({.addr = addr++, .port_flags = r.flags}, {0xDF, 0xDF, 0xDF, 0xDF});
    EXPECT_EQ(link(obj), r.link);
    EXPECT_EQ(kit.host.calls_of(7).size(), r.asked);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Switch Side Link is down PHY Link is 1"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get the Host Side Link Status 4"));
}

TEST_F(Bcm82780Callins, PresenceRetriesFourTimesAndRestartsCr4Autoneg) {
  dev_ephy_obj* obj = port();
  kit.bus.set(phy(obj), 1, 0x9003, 0x0020);  // absent
  u32 present = 0;
  u64 before = kit.clock.slept_us();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
  EXPECT_EQ(present, 0u);
  // With present already 0, the first reading is taken as final: one read and no sleep.
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0x9003), 1u) << "as known: one try";
  EXPECT_EQ(kit.clock.slept_us(), before);

  // Starting from present makes the callin confirm an absence. It reads once, then retries four
  // more times (5 reads in all), with 100 ms sleeps between the four tries. The last reading,
  // still absent, is what present ends with.
  present = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
  EXPECT_EQ(present, 0u) << "the last reading";
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0x9003), 5u);
  EXPECT_EQ(kit.clock.slept_us() - before, 3u * 100 * 1000) << "four tries 100 ms apart";
  // After a module is lost, the final write to 1.C808 has bit 0x1000 set.
  EXPECT_EQ(writes(obj, 1, 0xC808).back() & 0x1000, 0x1000);

  // A CR4 module with autoneg whose lane 0 stalls at 0x00DA gets a restart.
  ctx(obj)->module_type = 253;
  ctx(obj)->autoneg_enabled = 1;
  // 0x0000 in 1.9003 reads as present.
  kit.bus.set(phy(obj), 1, 0x9003, 0x0000);
  kit.bus.set(phy(obj), 1, 0xC804, 0x00DA);
  kit.bus.set(phy(obj), 7, 0x0000, 0x1000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
  EXPECT_EQ(present, 1u);
  // The restart ORs 0x0200 into the value read from 7.0000, so 0x1000 becomes 0x1200, written
  // once.
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 7, 0x0000), std::vector<u16>{0x1200});
  kit.bus.set(phy(obj), 1, 0xC804, 0x00DF);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), 0u);
  // With lane 0 back at 0x00DF, the count stays at the one earlier write.
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 7, 0x0000).size(), 1u) << "a running link is left alone";
}

TEST_F(Bcm82780Callins, LedPatternsFollowTheModePair) {
  struct Step {
    u32 led, mode;
    u16 c8a0;  // after, from 0xFFFF
    int c808;  // after, from 0xFFFF; -1 untouched
  } steps[] = {{0, 0, 0xF300, 0xFCF8}, {1, 5, 0xF331, -1},     {1, 1, 0xF300, 0xFFF9},
               {0, 1, 0xF300, 0xFFF5}, {1, 7, 0xF300, 0xFFF5}, {0, 5, 0xF300, 0xFFF7}};
  dev_ephy_obj* obj = port();
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.led << "/" << s.mode);
    kit.bus.set(phy(obj), 1, 0xC8A0, 0xFFFF);
    kit.bus.set(phy(obj), 1, 0xC808, 0xFFFF);
    // Clearing the log limits the 1.C808 emptiness check to this step's own writes.
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, s.led, s.mode), 0u);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xC8A0), s.c8a0);
    EXPECT_EQ(writes(obj, 1, 0xC808).empty(), s.c808 < 0);
    if (s.c808 >= 0) {
      EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xC808), s.c808);
    }
  }
  // The context keeps the last mode given to each LED: the last LED 1 step used mode 7, and the
  // last LED 0 step used mode 5.
  EXPECT_EQ(ctx(obj)->led1_mode, 7u);
  // LED 2 returns status 4 and logs an error.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 2u, 1u), 4u);
  EXPECT_EQ(ctx(obj)->led0_mode, 5u) << "LED 2 records nothing";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "82780-2:LED nuumber Error"));
  kit.bus.fail_reads(phy(obj), 1, 0xC8A0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 0u, 1u), 0u) << "LED failures are swallowed";
  // modify_led_settings answers 0 here, even though reads of 1.C8A0 are still set to fail.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::modify_led_settings, 0u, 0u, 0u), 0u);

  // Mode 18 of LED 1 also sets up LED controls 2 and 3.
  dev_ephy_obj* other = port({.addr = 1});
  kit.bus.set(phy(other), 1, 0xC8A2, 0xFFFF);
  kit.bus.set(phy(other), 1, 0xC8A3, 0xFFFF);
  EXPECT_EQ(kit.call(other, &ephy_callin_table::set_led_mode, 1u, 18u), 0u);
  // Both extra LED control registers go from 0xFFFF to 0x8F0F.
  EXPECT_EQ(kit.bus.get(phy(other), 1, 0xC8A2), 0x8F0F);
  EXPECT_EQ(kit.bus.get(phy(other), 1, 0xC8A3), 0x8F0F);
}

TEST_F(Bcm82780Callins, DumpReadsLatchedRegistersTwiceAndFreesOnFailure) {
  dev_ephy_obj* obj = port();
  // Scripted registers give a new value on each read. Each is read twice, so the dump keeps the
  // second reading: 0x2222 and 0x4444.
  kit.bus.script(phy(obj), 1, 0xCD04, {0x1111, 0x2222});
  kit.bus.script(phy(obj), 7, 0xFFE1, {0x3333, 0x4444});
  kit.bus.set(phy(obj), 7, 0xFFE0, 0x5555);
  u32 count = 0;
  void *names = nullptr, *regs = nullptr, *values = nullptr;
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 0u);
  // The dump has 32 entries. names is a text block of 64 bytes per entry, regs holds one byte per
  // entry, and values one 16-bit word per entry.
  ASSERT_EQ(count, 32u);
  auto* v = static_cast<u16*>(values);
  auto* r = static_cast<u8*>(regs);
  auto* n = static_cast<char*>(names);
  EXPECT_EQ(v[18], 0x2222);
  EXPECT_EQ(v[30], 0x4444);
  EXPECT_EQ(v[31], 0x5555);
  // Entry 18 is the 1.CD04 reading, and its regs byte is the register's low byte, 0x04.
  EXPECT_EQ(r[18], 0x04);
  EXPECT_STREQ(n + 8 * 64, "Link Partner Next page Register ");
  EXPECT_STREQ(n + 31 * 64, "MII_CNTL_REG(0xFFE0)");
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xCD04), 2u);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 7, 0xFFE1), 2u);
  // The callin allocates the three buffers and the caller owns them afterwards, releasing them
  // with dev_free.
  dev_free(names);
  dev_free(regs);
  dev_free(values);

  // The live count is taken after the frees. An equal count after the failed dump means the callin
  // released everything it had allocated.
  long live = selva_test_live_count();
  // A failing read of 1.C843 partway through the dump makes the callin return 4, with a zero count
  // and null pointers.
  kit.bus.fail_reads(phy(obj), 1, 0xC843);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);

  // A failed side select comes first: nothing is handed out to free.
  kit.bus.fail_writes(phy(obj), 1, 0xFFFF);
  // count starts at 5, so a 0 afterwards proves the callin clears it even on this earlier failure.
  count = 5;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);
}

TEST_F(Bcm82780Callins, SpeedFromTheModeTestsThenTheDetectBits) {
  struct Row {
    u16 control, detect;
    u32 speed;
  } rows[] = {{0x2048, 0, 10},
              {0x2040, 0, 4},
              {0x0000, 0x0010, 3},
              {0x0000, 0x0040, 4},
              {0x0000, 0x0000, 0xFFFFFFFF}};
  dev_ephy_obj* obj = port();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.control);
    mode(obj, r.control);
    kit.bus.set(phy(obj), 1, 0xC820, r.detect);
    u32 speed = 0;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_speed, &speed), 0u);
    EXPECT_EQ(speed, r.speed);
  }
}

TEST_F(Bcm82780Callins, PortSwitchUsesTheLaneTransmitterIn10GWhenTheRecordAsks) {
  struct Row {
    u16 control;
    u32 word241;
    bool lane;
  } rows[] = {{0x2040, 1, true}, {0x2040, 0, false}, {0x2048, 1, false}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(addr);
    dev_ephy_obj* obj = port({.addr = addr++});
    ephy_port_desc* desc = static_cast<ephy_port_desc*>(obj->base.port_desc);
    desc->port_rec->qsfp_master_led = r.word241;
    mode(obj, r.control);
    // Starting 1.0009 at 1 shows that enable_link clears it in every row.
    kit.bus.set(phy(obj), 1, 0x0009, 0x0001);
    kit.bus.set(phy(obj), 1, 0xD118, 0x0000);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::disable_link), 0u);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD118), r.lane ? 1 : 0);
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_link), 0u);
    // enable_link sleeps exactly 50 ms in each row.
    EXPECT_EQ(kit.clock.slept_us() - before, 50u * 1000);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD118), 0);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0009), 0) << "transmitter on either way";
  }
}

TEST_F(Bcm82780Callins, ConstantSlots) {
  dev_ephy_obj* obj = port();
  kit.bus.clear_log();
  // Starts at 9 so that the 0 each callin writes is visible.
  u32 word = 9;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_duplex, &word), 0u);
  EXPECT_EQ(word, 2u);
  // get_fec returns status 3 yet still writes 0 to its answer.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_fec, &word), 3u);
  EXPECT_EQ(word, 0u);
  word = 9;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::vexo_skip, 0u, &word), 0u);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_eee_status, &word), 3u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::restart_autoneg), 0u);
  ephy_phy_info info{};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_info, &info), 0u);
  EXPECT_STREQ(info.text, "BCM82780");
  // Every call up to here, get_phy_info included, answered without touching the bus.
  EXPECT_EQ(kit.bus.access_count(), 0u);
  kit.bus.set(phy(obj), 1, 0x0002, 0xAE02);
  kit.bus.set(phy(obj), 1, 0x0003, 0x5780);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_id, &word), 0u);
  // The ID puts 1.0002 in the high half and 1.0003 in the low half: 0xAE02 and 0x5780 give
  // 0xAE025780.
  EXPECT_EQ(word, 0xAE025780u);
  kit.bus.set(phy(obj), 1, 0x0009, 0x0001);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_power_status, &word), 0u);
  // With 1.0009 at 1, the power status answers 0.
  EXPECT_EQ(word, 0u);
}

}  // namespace
}  // namespace bcm82780_test
