// Interrupt causes, DTE detection, EEE, the LED selector and jumbo frames.
#include <functional>

#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

// Each enable row clears chip bits in register 0x1B and each disable row sets them, leaving the
// other bits as they were. Together the rows map host bit 0 to chip bit 1, host bit 1 to chip bit
// 15, and host bits 2 and 3 to chip bits 2 and 3. For example, host 0xF clears 0x800E from 0xFFFF,
// which gives 0x7FF1.
TEST_F(Bcm54182Port, InterruptCausesMapBetweenHostAndChipBits) {
  struct Mask {
    bool enable;
    u32 host;
    u16 before, after;
  } masks[] = {
      {true, 0x5, 0xFFFF, 0xFFF9},
      {true, 0xF, 0xFFFF, 0x7FF1},
      {false, 0x2, 0x0000, 0x8000},
      {false, 0x9, 0x0000, 0x000A},
  };
  for (const Mask& m : masks) {
    SCOPED_TRACE(testing::Message() << (m.enable ? "enable " : "disable ") << m.host);
    set(0x1B, m.before);
    EXPECT_EQ(m.enable ? call(&T::enable_interrupt, m.host) : call(&T::disable_interrupt, m.host), 0u);
    EXPECT_EQ(get(0x1B), m.after);
  }

  // Status rows map chip bits back to host bits and OR them into the caller's word. Chip 0x8006
  // gives host 0x7, and chip 0x0002 with a preset 0x4 gives 0x5. Chip zero leaves a preset 0x10
  // unchanged.
  struct Status {
    u16 chip;
    u32 before, after;
  } statuses[] = {{0x8006, 0, 0x7}, {0x0008, 0, 0x8}, {0x0000, 0x10, 0x10}, {0x0002, 0x4, 0x5}};
  for (const Status& s : statuses) {
    SCOPED_TRACE(s.chip);
    set(0x1A, s.chip);
    u32 status = s.before;
    EXPECT_EQ(call(&T::get_interrupt_status, &status), 0u);
    EXPECT_EQ(status, s.after);
  }
  // At least one of the status rows above must have produced the DTE change trace at debug level.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: DTE Status Changed"));
  // A single failed read of 0x1A returns 4 and leaves the caller's word at 0x40, so nothing is
  // merged on failure.
  kit.bus.fail_reads(p, kPage0, 0x1A, 1);
  u32 status = 0x40;
  EXPECT_EQ(call(&T::get_interrupt_status, &status), 4u);
  EXPECT_EQ(status, 0x40u);
  EXPECT_EQ(call(&T::get_interrupt_status, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get link interrupt status failed"));
}

// Both rows start from the same shadow 18 word and mask. Enabling clears bit 15 of 0x1B (0x8001
// becomes 0x0001), and disabling leaves it set.
TEST_F(Bcm54182Port, DteDetectionSetUpAndStatus) {
  struct Row {
    u32 enable;
    u16 mask_after;
  } rows[] = {{1, 0x0001}, {0, 0x8001}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.enable);
    chip->shadow18[3] = 0x0C23;
    set(0x1B, 0x8001);
    chip->clear_logs();
    EXPECT_EQ(call(&T::set_poe, r.enable), 0u);
    EXPECT_EQ(get(0x1B), r.mask_after);
    EXPECT_EQ(chip->rdb_writes_of(0x029), (std::vector<u16>{0x0081}));
    EXPECT_EQ(chip->exp_writes_of(0x08), (std::vector<u16>{0x0009}));
    // The shadow 18 writes are identical in both rows. The word 0x0C23 is first written with bit 5
    // cleared (0x0C03), then written back with bit 8 added (0x0D23).
    EXPECT_EQ(chip->shadow18_writes, (std::vector<std::tuple<u16, u16>>{{3, 0x0C03}, {3, 0x0D23}}));
  }
  struct Status {
    u16 dte;
    u32 enabled;
  } statuses[] = {{0x0008, 1}, {0x0C03, 0}};
  // A DTE word of 0x0008 reads as enabled and 0x0C03 as disabled. The preset 9 shows that the
  // output is always overwritten.
  for (const Status& s : statuses) {
    chip->shadow18[3] = s.dte;
    u32 enabled = 9;
    EXPECT_EQ(call(&T::get_poe_status, &enabled), 0u);
    EXPECT_EQ(enabled, s.enabled);
  }
  EXPECT_EQ(call(&T::get_poe_status, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get poe status failed"));
}

TEST_F(Bcm54182Port, EeeStatusCounterCapabilityAndAdvertisement) {
  kit.bus.set(p, 3, 0x0001, 0x0F06);
  u32 status = 0;
  EXPECT_EQ(call(&T::get_eee_status, &status), 0u);
  EXPECT_EQ(status, 0x3Fu);
  kit.bus.set(p, 3, 0x0001, 0x0102);
  EXPECT_EQ(call(&T::get_eee_status, &status), 0u);
  EXPECT_EQ(status, 0x05u);

  kit.bus.set(p, 3, 0x0016, 0x0123);
  u16 count = 0;
  EXPECT_EQ(call(&T::get_eee_counter, &count), 0u);
  EXPECT_EQ(count, 0x0123);

  kit.bus.set(p, 3, 0x0014, 0x0006);
  kit.bus.set(p, 7, 0x003C, 0x0004);
  kit.bus.set(p, 7, 0x003D, 0x0002);
  // The preset 9s show which fields a call wrote. In these rows each result is its register word
  // shifted right by one bit: 0x6 gives 0x3, 0x4 gives 0x2 and 0x2 gives 0x1.
  ephy_eee_capability cap{9, 9, 9};
  EXPECT_EQ(call(&T::get_eee_capability, &cap), 0u);
  EXPECT_EQ(cap.capability, 0x3u);
  EXPECT_EQ(cap.local_advert, 0x2u);
  EXPECT_EQ(cap.partner_advert, 0x1u);
  cap = {9, 9, 9};
  // Failing the partner read at 7.003D returns 4, but only after local_advert has already been
  // filled.
  kit.bus.fail_reads(p, 7, 0x003D, 1);
  EXPECT_EQ(call(&T::get_eee_capability, &cap), 4u);
  EXPECT_EQ(cap.local_advert, 0x2u) << "words read before the failure stay written";
  EXPECT_EQ(cap.partner_advert, 9u);

  struct Row {
    u32 mask;
    u16 advert;
  } rows[] = {{0x1, 0x4002}, {0x2, 0x4004}, {0x3, 0x4006}, {0x0, 0x4000}};
  // The mask lands in bits 1 and 2 of 7.003C and the other bits are kept, so mask 0x1 turns 0x4006
  // into 0x4002. Every call also writes 0xC000 to 7.803D and sets bit 9 of register 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mask);
    kit.bus.set(p, 7, 0x003C, 0x4006);
    set(0x00, 0x1140);
    ephy_eee_settings settings{0, r.mask};
    EXPECT_EQ(call(&T::set_eee_settings, &settings), 0u);
    EXPECT_EQ(kit.bus.get(p, 7, 0x003C), r.advert);
    EXPECT_EQ(kit.bus.get(p, 7, 0x803D), 0xC000);
    EXPECT_EQ(get(0x00), 0x1340) << "autoneg restarted";
  }
  struct Null {
    const char* trace;
    std::function<dev_ephy_status()> call;
  } nulls[] = {
      {"get eee status failed", [&] { return call(&T::get_eee_status, nullptr); }},
      {"get eee wake error count failed", [&] { return call(&T::get_eee_counter, nullptr); }},
      {"get all eee capability failed", [&] { return call(&T::get_eee_capability, nullptr); }},
      {"set eee settings failed", [&] { return call(&T::set_eee_settings, nullptr); }},
  };
  // Each null pointer returns 4 and produces its own error trace.
  for (const Null& n : nulls) {
    EXPECT_EQ(n.call(), 4u);
    EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, n.trace));
  }
}

TEST_F(Bcm54182Port, LedSelectorCodesByMode) {
  struct Row {
    u32 led;
    u32 mode;
    u16 selector;  // shadow-1C 0x0D data after, from 0x0012
    bool defaulted;
  } rows[] = {
      {1, 12, 0x0011, false}, {0, 0, 0x00E2, false},  {1, 1, 0x001F, false},  {0, 5, 0x0032, false},
      {1, 7, 0x0013, false},  {0, 11, 0x0002, false}, {1, 14, 0x0014, false}, {0, 15, 0x0022, false},
      {0, 3, 0x00E2, true},   {1, 16, 0x001E, true},
  };
  // Each row resets shadow 1C 0x0D to 0x0012 and checks only its low 10 bits. Mode 3 on LED 0 and
  // mode 16 on LED 1 fall to the default branch. RDB 0x85F always ends at 0x0003. Only mode 5 also
  // clears RDB 0x000 and changes shadow 1C 0x09 from 0x0100 to 0x0010, which makes a second shadow
  // write.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "LED " << r.led << " mode " << r.mode);
    chip->set_shadow1C(0x0D, 0x0012);
    chip->set_shadow1C(0x09, 0x0100);
    chip->rdb[0x000] = 0x0020;
    chip->rdb[0x85F] = 0x0000;
    chip->clear_logs();
    vtlog_clear();
    EXPECT_EQ(call(&T::set_led_mode, r.led, r.mode), 0u);
    EXPECT_EQ(chip->shadow1C[0x0D] & 0x3FF, r.selector);
    EXPECT_EQ(chip->rdb[0x85F], 0x0003);
    EXPECT_EQ(vtlog_has(VTLOG_DEBUG, "54182: Default case:"), r.defaulted);
    const bool extras = r.mode == 5;
    EXPECT_EQ(chip->rdb[0x000], extras ? 0x0000 : 0x0020);
    EXPECT_EQ(chip->shadow1C[0x09] & 0x3FF, extras ? 0x0010 : 0x0100);
    EXPECT_EQ(chip->shadow1C_writes.size(), extras ? 2u : 1u);
  }
  kit.bus.clear_log();
  // LED number 2 is refused with 4, and the bus log stays empty.
  EXPECT_EQ(call(&T::set_led_mode, 2u, 0u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "54182:LED number Error"));
  EXPECT_TRUE(kit.bus.log().empty()) << "refused before any access";
}

TEST_F(Bcm54182Port, JumboOnCopperAndSerdesSide) {
  struct Row {
    u32 enable;
    u16 rdb28, ctrl3, test_mode, ext, pattern;
  } rows[] = {
      {1, 0x4001, 0x0023, 0x0003, 0x0001, 0x0001},
      {0, 0x8001, 0x0001, 0x0001, 0x0000, 0x4001},
  };
  // Enabling turns RDB 0x028 from 0xC001 into 0x4001 and lane 1 register 0x12 into 0x0023.
  // Disabling gives 0x8001 and 0x0001. Lane 2 is never written, and expansion 0x46 is rewritten in
  // both directions.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.enable);
    chip->rdb[0x028] = 0xC001;
    serdes.regs[{0x8300, 1, 0x12}] = r.enable ? 0x0001 : 0x0023;
    serdes.regs[{0x8300, 1, 0x1C}] = r.enable ? 0x0001 : 0x0003;
    serdes.regs[{0x8300, 2, 0x12}] = 0x0000;
    set(0x10, r.enable ? 0x0000 : 0x0001);
    chip->exp[0x46] = 0x4001;
    chip->clear_logs();
    EXPECT_EQ(call(&T::set_jumbo, r.enable), 0u);
    EXPECT_EQ(chip->rdb[0x028], r.rdb28);
    EXPECT_EQ(serdes.lane_reg(1, 0x12, 0x8300), r.ctrl3) << "the port's own lane";
    EXPECT_EQ(serdes.lane_reg(1, 0x1C, 0x8300), r.test_mode);
    EXPECT_EQ(serdes.lane_reg(2, 0x12, 0x8300), 0x0000) << "other lanes untouched";
    EXPECT_EQ(get(0x10), r.ext);
    EXPECT_EQ(chip->exp_writes_of(0x46), (std::vector<u16>{r.pattern})) << "written back even when disabling";
  }
  // One failed read of SerDes register 0x1C aborts with 4 and produces the test-mode trace naming
  // port 1.
  kit.bus.fail_reads(Phy{kBus, kSerdesAddr}, kPage0, 0x1C, 1);
  EXPECT_EQ(call(&T::set_jumbo, 1u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "access TEST MODE Reg phy_port:1 "));
}

}  // namespace
}  // namespace bcm54182_test
