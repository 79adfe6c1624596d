// Link callins: autoneg, speed and duplex, advertisement, pause, link state,
// power, loopback, MDIX, the identifier and the soft reset.
#include <functional>

#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

using Access = CopperModel::Access;

// Register 0x19 with a resolved speed and duplex (bits 10 to 8).
u16 resolved(u16 code) { return static_cast<u16>(code << 8); }

// Register 0x19 codes 0 to 7 map to a speed (1 for 10M, 2 for 100M, 3 for 1000M, all ones for code
// 0) and a duplex (1 half, 2 full). Code 4 reads as 100M half. The 0x00FF low byte shows that only
// bits 10 to 8 count.
TEST_F(Bcm54182Port, SpeedAndDuplexFollowTheResolution) {
  struct Row {
    u16 code;
    u32 speed;
    u32 duplex;
  } rows[] = {{0, static_cast<u32>(-1), 1},
              {1, 1, 1},
              {2, 1, 2},
              {3, 2, 1},
              {4, 2, 1},
              {5, 2, 2},
              {6, 3, 1},
              {7, 3, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    set(0x19, static_cast<u16>(resolved(r.code) | 0x00FF));
    // 77 shows that both outputs are overwritten.
    u32 speed = 77, duplex = 77;
    EXPECT_EQ(call(&T::get_speed, &speed), 0u);
    EXPECT_EQ(speed, r.speed);
    EXPECT_EQ(call(&T::get_duplex, &duplex), 0u);
    EXPECT_EQ(duplex, r.duplex);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Unknown Speed read"));
  set(0x19, 0x0003);
  u8 pause = 0xF0;
  EXPECT_EQ(call(&T::get_flowcontrol, &pause), 0u);
  EXPECT_EQ(pause, 3);

  struct Null {
    const char* what;
    std::function<dev_ephy_status()> call;
    const char* trace;
  } nulls[] = {
      {"speed", [&] { return call(&T::get_speed, nullptr); }, "get speed failed"},
      {"duplex", [&] { return call(&T::get_duplex, nullptr); }, "get duplex failed"},
      {"pause", [&] { return call(&T::get_flowcontrol, nullptr); }, "get flowcontrol failed"},
      {"autoneg", [&] { return call(&T::get_autoneg, nullptr); }, "get autoneg failed"},
      {"phy id", [&] { return call(&T::get_phy_id, nullptr); }, "get phy id failed"},
      {"power", [&] { return call(&T::get_phy_power_status, nullptr); }, "get phy power status failed"},
  };
  // A null output pointer answers 4 before any MDIO access, so the log stays empty for every row.
  kit.bus.clear_log();
  for (const Null& n : nulls) {
    SCOPED_TRACE(n.what);
    EXPECT_EQ(n.call(), 4u);
    EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, n.trace));
  }
  u32 up = 5;
  EXPECT_EQ(call(&T::get_link_status, nullptr), 4u);
  EXPECT_EQ(bcm54182_dev_ephy_get_link_status(nullptr, &up), 4u);
  EXPECT_TRUE(kit.bus.log().empty());
}

// Traces the register 0 bits: 0x2000 is 100M, 0x0040 is 1000M, 0x1000 is autoneg and 0x0200 is
// restart. Code 1 from 0x3140 clears both speed bits (0x1100), then restarts (0x1300).
TEST_F(Bcm54182Port, SetSpeedWritesTheSpeedBitsAndRestartsAutoneg) {
  struct Row {
    u32 code;
    u16 control;              // register 0 before
    std::vector<u16> writes;  // of register 0
  } rows[] = {
      {1, 0x3140, {0x1100, 0x1300}},
      {2, 0x1140, {0x3100, 0x3300}},
      {3, 0x3100, {0x1140, 0x1340}},
      // Autoneg off: on, restart, off again.
      {2, 0x0140, {0x2100, 0x3100, 0x3300, 0x2300}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.code << " from " << std::hex << r.control);
    set(0x00, r.control);
    kit.bus.clear_log();
    EXPECT_EQ(call(&T::set_speed, r.code), 0u);
    EXPECT_EQ(writes_of(0x00), r.writes);
  }
  kit.bus.clear_log();
  // Code 4 is refused with 4 before register 0 is written.
  EXPECT_EQ(call(&T::set_speed, 4u), 4u);
  EXPECT_TRUE(writes_of(0x00).empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182: Wrong Speed Selected"));
}

TEST_F(Bcm54182Port, AdvertisementFromTheAbilityMask) {
  struct Row {
    u32 mask;
    u16 anar;
    u16 gig;
  } rows[] = {
      {0x3F, 0x0FE1, 0x0B00}, {0x02, 0x0C61, 0x0800},  // 10 full also advertises 10 half
      {0x08, 0x0D81, 0x0800},                          // 100 full also advertises 100 half
      {0x10, 0x0E01, 0x0900},                          // 1000 half also sets register 4 bit 9
      {0x00, 0x0C01, 0x0800},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mask);
    set(0x04, 0x0C01);
    set(0x09, 0x0A00);
    set(0x00, 0x0140);
    EXPECT_EQ(call(&T::set_auto_speed_duplex, r.mask), 0u);
    EXPECT_EQ(get(0x04), r.anar);
    EXPECT_EQ(get(0x09), r.gig);
    EXPECT_EQ(get(0x00), 0x1340) << "autoneg on and restarted";
  }
  set(0x04, 0x0001);
  // Flow control sets or clears register 4 bit 10 (0x0400) and leaves the other bits alone.
  EXPECT_EQ(call(&T::set_flowcontrol, 1u), 0u);
  EXPECT_EQ(get(0x04), 0x0401);
  EXPECT_EQ(call(&T::set_flowcontrol, 0u), 0u);
  EXPECT_EQ(get(0x04), 0x0001);
}

TEST_F(Bcm54182Port, SetDuplexOnA100MLinkWaitsOneAndAHalfSeconds) {
  set(0x00, 0x2100);  // 100M full, autoneg off
  set(0x19, resolved(5));
  chip->rdb[0x02A] = 0;
  kit.bus.clear_log();
  // Resolution code 5 is already full duplex, so one access is enough and nothing is written.
  EXPECT_EQ(call(&T::set_duplex, 2u), 0u) << "already full";
  EXPECT_EQ(kit.bus.access_count(), 1u);

  const u64 slept = kit.clock.slept_us();
  EXPECT_EQ(call(&T::set_duplex, 1u), 0u);
  // The duplex change at 100M: power down (0x2900), clear the duplex bit (0x2800), power up
  // (0x2000), restart (0x2200). RDB 0x02A bit 5 is set and cleared around it.
  EXPECT_EQ(kit.clock.slept_us() - slept, 1500000u + 2 * 10000u) << "disable, 1.5 s, enable";
  EXPECT_EQ(writes_of(0x00), (std::vector<u16>{0x2900, 0x2800, 0x2000, 0x2200}));
  EXPECT_EQ(chip->rdb_writes_of(0x02A), (std::vector<u16>{0x0020, 0x0000}));

  // A bad code leaves the link as it was.
  kit.bus.clear_log();
  chip->clear_logs();
  // Duplex code 3 answers 4 and writes nothing, so the power-down bit stays clear.
  EXPECT_EQ(call(&T::set_duplex, 3u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182: Wrong Duplex Selected"));
  EXPECT_TRUE(writes_of(0x00).empty());
  EXPECT_EQ(get(0x00) & 0x0800, 0);

  // At 1000M nothing is disabled and nothing waits.
  set(0x19, resolved(7));
  set(0x00, 0x0140);
  const u64 before = kit.clock.slept_us();
  kit.bus.clear_log();
  EXPECT_EQ(call(&T::set_duplex, 1u), 0u);
  EXPECT_EQ(kit.clock.slept_us(), before);
  // At 1000M, only the duplex bit is cleared (0x0040) and autoneg restarted (0x0240), without
  // powering down or sleeping.
  EXPECT_EQ(writes_of(0x00), (std::vector<u16>{0x0040, 0x0240}));
}

TEST_F(Bcm54182Port, LinkStatusDependsOnSpeedAndEee) {
  struct Row {
    const char* what;
    u16 status;  // register 1 (both reads)
    u16 eee;     // 7.003C
    u16 aux;     // register 0x19
    u16 ext;     // RDB 0x001
    u32 up;
  } rows[] = {
      {"down", 0x0000, 0, resolved(7), 0x0E00, 0},
      {"100M up", 0x0004, 0, resolved(5), 0x0000, 1},
      {"1000M without EEE, receivers good", 0x0004, 0, resolved(7), 0x0E00, 1},
      {"1000M without EEE, descrambler unlocked", 0x0004, 0, resolved(7), 0x0C00, 0},
      {"1000M with EEE advertised", 0x0004, 0x0004, resolved(7), 0x0000, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    set(0x01, r.status);
    // The EEE advertisement is clause-45 device 7, register 0x3C.
    kit.bus.set(p, 7, 0x3C, r.eee);
    set(0x19, r.aux);
    chip->rdb[0x001] = r.ext;
    chip->clear_logs();
    u32 up = 9;
    EXPECT_EQ(call(&T::get_link_status, &up), 0u);
    EXPECT_EQ(up, r.up);
    const bool asked_rdb = r.status && !r.eee && r.aux == resolved(7);
    EXPECT_EQ(chip->rdb_log.size(), asked_rdb ? 2u : 0u) << "RDB 0x001 read twice only at 1000M without EEE";
  }
  // The register 1 link bit from the last row has already set up to 1 when the EEE read fails, so
  // the call answers 4 and leaves up at 1.
  kit.bus.fail_reads(p, 7, 0x3C, 1);
  u32 up = 0;
  EXPECT_EQ(call(&T::get_link_status, &up), 4u);
  EXPECT_EQ(up, 1u) << "the value reached so far";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: MDIO_READ BCM54182_EEE_ADVRT_REG FAILED"));
}

TEST_F(Bcm54182Port, PowerLoopbackAndIdentity) {
  set(0x00, 0x1140);
  chip->rdb[0x02A] = 0x0001;
  const u64 slept = kit.clock.slept_us();
  // Disabling sets power-down (0x0800) in register 0 and bit 5 in RDB 0x02A; enabling clears both.
  // The two calls sleep 20 ms in total.
  EXPECT_EQ(call(&T::disable_link), 0u);
  EXPECT_EQ(get(0x00), 0x1940);
  EXPECT_EQ(chip->rdb[0x02A], 0x0021);
  u32 powered = 9;
  EXPECT_EQ(call(&T::get_phy_power_status, &powered), 0u);
  EXPECT_EQ(powered, 0u);
  EXPECT_EQ(call(&T::enable_link), 0u);
  EXPECT_EQ(get(0x00), 0x1140);
  EXPECT_EQ(chip->rdb[0x02A], 0x0001);
  EXPECT_EQ(kit.clock.slept_us() - slept, 20000u);

  set(0x01, 0x0020);
  u32 complete = 0;
  // Register 1 bit 5 (0x0020) reads as autoneg complete.
  EXPECT_EQ(call(&T::get_autoneg, &complete), 0u);
  EXPECT_EQ(complete, 1u);
  // set_autoneg 0 clears bit 12; restart_autoneg then sets bit 9.
  EXPECT_EQ(call(&T::set_autoneg, 0u), 0u);
  EXPECT_EQ(get(0x00), 0x0140);
  EXPECT_EQ(call(&T::restart_autoneg), 0u);
  EXPECT_EQ(get(0x00), 0x0340);

  set(0x02, 0x0362);
  set(0x03, 0x5EF1);
  u32 id = 0;
  // The identifier is register 2 in the high half and register 3 in the low half.
  EXPECT_EQ(call(&T::get_phy_id, &id), 0u);
  EXPECT_EQ(id, 0x03625EF1u);

  // The loopback request is kept even when its write fails.
  kit.bus.fail_writes(p, kPage0, 0x00, 1);
  // The first write fails, so the call answers 4 while the context already holds loopback 1. The
  // retry sets bit 14.
  EXPECT_EQ(call(&T::set_loopback, 1u), 4u);
  EXPECT_EQ(ctx(obj)->loopback, 1u);
  EXPECT_EQ(get(0x00) & 0x4000, 0);
  EXPECT_EQ(call(&T::set_loopback, 1u), 0u);
  EXPECT_EQ(get(0x00) & 0x4000, 0x4000);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: Set loopback lpn 5 enable 1"));
}

TEST_F(Bcm54182Port, AutoMdixPowersDownAroundTheChangeAndKeepsLoopback) {
  struct Row {
    u32 enable;
    u32 loopback;
    u16 ext, test1, misc;  // expected after
    u16 control_last;
  } rows[] = {
      {1, 1, 0x0001, 0x0010, 0x7207, 0x5140},
      {0, 0, 0x4001, 0x0090, 0x7007, 0x1140},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.enable);
    set(0x00, 0x1140);
    ASSERT_EQ(call(&T::set_loopback, r.loopback), 0u);
    set(0x10, 0x4001);
    chip->test1 = 0x0090;
    chip->shadow18[7] = 0x7007;
    kit.bus.clear_log();
    const u64 slept = kit.clock.slept_us();
    EXPECT_EQ(call(&T::set_auto_MDIX, r.enable), 0u);
    EXPECT_EQ(get(0x10), r.ext);
    EXPECT_EQ(chip->test1, r.enable ? 0x0010 : 0x0090);
    EXPECT_EQ(chip->shadow18[7], r.misc);
    const std::vector<u16> control = writes_of(0x00);
    ASSERT_EQ(control.size(), 2u);
    // The first control write powers down and the second powers back up, with one 10 ms sleep
    // between them.
    EXPECT_EQ(control[0] & 0x0800, 0x0800) << "powered down first";
    EXPECT_EQ(control[1], r.control_last);
    EXPECT_EQ(kit.clock.slept_us() - slept, 10000u);
  }
}

TEST_F(Bcm54182Port, SoftResetRestoresNineRegistersInOrder) {
  set(0x1B, 0xFFF1);
  chip->set_shadow1C(0x0D, 0x0034);
  chip->exp[4] = 0x0404;
  chip->exp[5] = 0x0505;
  chip->test1 = 0x0080;
  chip->shadow18[7] = 0x7207;
  set(0x10, 0x4000);
  set(0x00, 0x1140);
  set(0x09, 0x0200);
  // The reset returns the control register to its default.
  kit.bus.on_write(p, kPage0, 0x00, [this](const phykit::MdioAccess& a) {
    if (a.value & 0x8000) set(0x00, 0x1040);
  });
  kit.bus.clear_log();
  const u64 slept = kit.clock.slept_us();
  ASSERT_EQ(call(&T::soft_reset), 0u);
  EXPECT_EQ(kit.clock.slept_us() - slept, 10000u);

  // (register, value) of the writes, indirect ones by their data register.
  std::vector<std::tuple<u16, u16>> writes;
  for (const phykit::MdioAccess& a : kit.bus.log()) {
    // Expansion selects on 0x17 are skipped, so each indirect write appears by its data register
    // alone.
    if (a.write && a.reg != 0x17) writes.emplace_back(a.reg, a.value);
  }
  // 0x3400 selects shadow 0x0D (0x0D shifted by 10), and 0x7007 selects shadow-18 7. The restores
  // are the test register, shadow-18 7 with bit 15 (0xF207), registers 0x10, 9, 0 and 0x1B, then
  // shadow-1C 0x0D with the write bit (0xB434) and expansions 4 and 5.
  const std::vector<std::tuple<u16, u16>> expected = {
      {0x1C, 0x3400},  // shadow-1C select for the save
      {0x18, 0x7007},  // shadow-18 select for the save
      {0x00, 0x9140},  // reset
      {0x00, 0x1840},  // power-down on the value after reset
      {0x1E, 0x0080}, {0x18, 0xF207}, {0x10, 0x4000}, {0x09, 0x0200}, {0x00, 0x1040},  // power back up
      {0x1B, 0xFFF1}, {0x1C, 0xB434}, {0x15, 0x0404}, {0x15, 0x0505},
  };
  EXPECT_EQ(writes, expected);
}

}  // namespace
}  // namespace bcm54182_test
