// The chip callin table: fixed answers, the speed, loopback, link, LED and
// pattern paths, and the feature dispatchers.
#include "bcm82758_fixture.h"

namespace bcm82758_test {
namespace {

using bcm82758::ctx;

TEST_F(Bcm82758, EverySlotOfTheChipTableIsFilled) {
  // Reads the callin table as an array of EPHY_CALLIN_COUNT function pointers and requires each
  // one to be set.
  const auto* slots = reinterpret_cast<void* const*>(&ephy_active_callins);
  for (size_t i = 0; i < EPHY_CALLIN_COUNT; ++i) EXPECT_NE(slots[i], nullptr) << i;

  dev_ephy_obj* obj = port();
  struct Row {
    const char* name;
    dev_ephy_status status;
    u32 answer;
    std::function<dev_ephy_status(u32*)> call;
  } rows[] = {
      {"set_jumbo", 0, 7, [&](u32*) { return kit.call(obj, &ephy_callin_table::set_jumbo, 1u); }},
      {"get_poe_status", 0, 0, [&](u32* v) { return kit.call(obj, &ephy_callin_table::get_poe_status, v); }},
      {"get_eee_status", 3, 7, [&](u32* v) { return kit.call(obj, &ephy_callin_table::get_eee_status, v); }},
      {"set_led_polarity", 3, 7,
       [&](u32*) { return kit.call(obj, &ephy_callin_table::set_led_polarity, 0u, 0u); }},
      {"get_fec", 3, 0, [&](u32* v) { return kit.call(obj, &ephy_callin_table::get_fec, v); }},
      {"warm_init", 0, 7, [&](u32*) { return kit.call(obj, &ephy_callin_table::warm_init); }},
      {"vexo_skip", 0, 1, [&](u32* v) { return kit.call(obj, &ephy_callin_table::vexo_skip, 0u, v); }},
      {"feature 99", 3, 7, [&](u32* v) { return kit.call(obj, &ephy_callin_table::get_feature, 99u, v); }},
      {"set feature 99", 0, 7,
       [&](u32* v) { return kit.call(obj, &ephy_callin_table::set_feature, 99u, v); }},
      {"feature 13", 0, 0, [&](u32* v) { return kit.call(obj, &ephy_callin_table::get_feature, 13u, v); }},
  };
  // Clearing the log lets the final access count prove that none of these callins touched the bus.
  kit.bus.clear_log();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each output starts at 7, so an answer of 7 means the callin left it untouched:
    // get_poe_status, get_fec, vexo_skip and feature 13 write an answer (get_fec while still
    // returning 3), and unknown feature 99 is refused by get_feature but accepted by set_feature.
    u32 value = 7;
    EXPECT_EQ(r.call(&value), r.status);
    EXPECT_EQ(value, r.answer);
  }
  EXPECT_EQ(kit.bus.access_count(), 0u);
}

TEST_F(Bcm82758, GetSpeedReadsTheModeThenTheSpeedBits) {
  dev_ephy_obj* obj = port();
  struct Row {
    bool ten_g;
    u16 bits;
    u32 speed;
  } rows[] = {
      {true, 0, 4}, {false, 0x0001, 3}, {false, 0x0006, 4}, {false, 0x0004, 10}, {false, 0, 0xFFFFFFFF}};
  // In 10G mode the answer is 4 whatever 1.C843 holds; otherwise 0x0001 gives 3, 0x0006 gives 4
  // although 0x0004 alone gives 10, and no bit gives 0xFFFFFFFF.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bits);
    speed_mode(obj, r.ten_g);
    kit.bus.set(phy(obj), 1, 0xC843, r.bits);
    u32 speed = 0;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_speed, &speed), 0u);
    EXPECT_EQ(speed, r.speed);
  }
}

TEST_F(Bcm82758, SetSpeedWritesBothSidesFor10GAndRefusesUnknownSpeeds) {
  dev_ephy_obj* obj = port();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), 0u);
  // Speed 4 writes 0x2040 to 1.0000 on both sides, the bits bcm82758_get_10g_mode tests, and
  // leaves the line side selected; speed 3 writes 0x0040 and speed 5 is refused with 4.
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000, {0, 0}), 0x2040);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000, {1, 0}), 0x2040);
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 3u), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000, {0, 0}), 0x0040);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 5u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758:set_speed:Invalid Speed"));
}

TEST_F(Bcm82758, LoopbackOnANeverEnabledPortTogglesThePortToo) {
  dev_ephy_obj* obj = port();
  // On a port never enabled, loopback on clears 1.0009 and turns 0x2840 into 0x2041 in 1.0000
  // (0x0800 off, 0x0001 on); loopback off restores both words.
  kit.bus.set(phy(obj), 1, 0x0009, 0x0001);
  kit.bus.set(phy(obj), 1, 0x0000, 0x2840);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 1u), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0009), 0x0000);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000), 0x2041);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 0u), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0009), 0x0001);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000), 0x2840);

  // An enabled port keeps its enable state.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_link), 0u);
  // enable_link marks the port enabled, and loopback off then leaves 1.0009 at 0.
  EXPECT_EQ(ctx(obj)->link_enabled, 1u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 0u), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0009), 0x0000);
}

TEST_F(Bcm82758, EnableLinkOnAMorvikFruResetsTheSfpPowerBits) {
  struct Row {
    u16 gpio;
    std::vector<u16> written;
  } rows[] = {{0x0030, {0x0000}}, {0x0040, {}}, {0x00F3, {0x00C0}}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gpio);
    dev_ephy_obj* obj = port({.lpn = 6, .addr = addr++});
    u32 fru = 808;
    ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_FRU_TYPE}, &fru), 0u);
    kit.bus.set(phy(obj), 1, 0xC80E, r.gpio);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_link), 0u);
    EXPECT_EQ(writes(obj, 1, 0xC80E), r.written);
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, "BCM82758: port 6 reset sfp power"), !r.written.empty());
    vtlog_capture_clear();
  }
  // The default FRU type is no morvik FRU.
  dev_ephy_obj* obj = port({.addr = 7});
  kit.bus.set(phy(obj), 1, 0xC80E, 0x0033);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_link), 0u);
  // dev_ephy_create stores 0x32B as the FRU type, so without 808 the callin does not even read
  // 1.C80E.
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC80E), 0u);
}

TEST_F(Bcm82758, AutonegEnabledAnswersOneWhateverSetAutonegStored) {
  dev_ephy_obj* obj = port();
  speed_mode(obj, false);
  // set_autoneg stores 0 in an_enable, yet the feature query below still answers 1.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 0u);
  EXPECT_EQ(ctx(obj)->an_enable, 0u);
  u32 enabled = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_AUTONEG_ENABLED}, &enabled), 0u);
  EXPECT_EQ(enabled, 1u);
}

TEST_F(Bcm82758, DiagPatternSelectorSetsTheLowFiveBits) {
  struct Row {
    u32 feature;
    u32 selector;
    u16 low;
  } rows[] = {{1, 3, 0x19}, {1, 4, 0x0B}, {1, 0, 0x01}, {1, 9, 0x13}, {1, 10, 0x07}, {2, 3, 0x00}};
  dev_ephy_obj* obj = port();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.selector);
    kit.bus.set(phy(obj), 1, 0xD0E1, 0xA5FF);
    kit.bus.set(phy(obj), 1, 0xD0D1, 0x5AFF);
    u32 data[3] = {0, 0, r.selector};
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, r.feature, data), 0u);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0E1), 0xA5E0 | r.low);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xD0D1), 0x5AE0 | r.low);
  }
}

TEST_F(Bcm82758, LedModeIsDecidedByLed0First) {
  dev_ephy_obj* obj = port();
  kit.bus.set(phy(obj), 1, 0xC8A0, 0xFFFF);
  kit.bus.set(phy(obj), 1, 0xC808, 0x0000);
  // With LED 0 already in mode 1, LED 1 mode 5 writes 1.C8A0 and 1.C808 once each and stores
  // led1_mode; LED 2 is refused with 4 and leaves led0_mode as it was.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 0u, 1u), 0u);
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 1u, 5u), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC8A0), std::vector<u16>{0xF300});
  EXPECT_EQ(writes(obj, 1, 0xC808), std::vector<u16>{0x0305});
  EXPECT_EQ(ctx(obj)->led1_mode, 5u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_led_mode, 2u, 0u), 4u);
  EXPECT_EQ(ctx(obj)->led0_mode, 1u);
}

TEST_F(Bcm82758, PhyDataReadsThirteenRegistersAndFreesAllOnFailure) {
  dev_ephy_obj* obj = port();
  kit.bus.set(phy(obj), 1, 0x0013, 0x4242);
  u32 count = 0;
  void* names = nullptr;
  void* regs = nullptr;
  void* values = nullptr;
  // On success the callin allocates three arrays the caller frees with dev_free: 64-byte name
  // slots, one register byte per entry and one 16-bit value per entry; entry 12 is register 0x13
  // with its read value.
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 0u);
  EXPECT_EQ(count, 13u);
  EXPECT_STREQ(static_cast<char*>(names) + 8 * 64, "Link Partner Next page Register ");
  EXPECT_EQ(static_cast<u8*>(regs)[12], 0x13);
  EXPECT_EQ(static_cast<u16*>(values)[12], 0x4242);
  dev_free(names);
  dev_free(regs);
  dev_free(values);

  long live = selva_test_live_count();
  // A failing read of 1.0005 midway returns 4, zeroes the count, nulls all three outputs and
  // leaves the live allocation count unchanged, so arrays allocated before the failure are freed.
  kit.bus.fail_reads(phy(obj), 1, 0x0005);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(regs, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(selva_test_live_count(), live);
}

}  // namespace
}  // namespace bcm82758_test
