// Board settings: I2C buses and clocks, driver paths, secure boot, NAT, the
// repeater and the feature switches.
#include "board_fixture.h"

namespace tolv_settings_test {

// Checks board settings read either by id or for the current board set with
// tolv_config_set_my_board_id. These cover I2C bus timing with a per-bus override array of twelve
// slots, I2C device info and bus counts, driver paths, secure boot, NAT, the repeater record and
// feature switches. A few switches are decided by board id alone. The setup board carries all
// these fields, kBare carries none, and kUnknown is never added. Each getter is checked for its
// value, its empty and unknown results, and the trace a failure leaves, matched by text or by
// record index.
constexpr u16 kBoard = 0x125;
constexpr u16 kBare = 0x126;
constexpr u16 kUnknown = 0x1234;

class Settings : public BoardTest {
 protected:
  void SetUp() override {
    bsp_board_config& b = add_board(kBoard, 1);
    b.i2c_timing = timing_;
    b.total_i2c_busses = 4;
    b.num_i2c_adap = 2;
    b.i2c_ctrl_rst_required = 1;
    b.i2c_device_info = reinterpret_cast<const bsp_i2c_device_info*>(&info_);
    set_text(b.sys_i2c_drv_path, "/dev/i2c-sys");
    set_text(b.sys_gpio_expander_drv_path, "/dev/gpio-exp");
    b.secureboot_support = &one_;
    b.nat_supported = &one_;
    b.repeater_access = &repeater_;
    add_board(kBare);
  }
  // Four bus entries whose middle field is the speed read back: 100, 400, 100 and 1000.
  const bsp_i2c_timing timing_[4] = {{0, 100, 30}, {0, 400, 30}, {0, 100, 60}, {0, 1000, 60}};
  const u32 info_ = 0;
  const u32 one_ = 1;
  const bsp_repeater_access repeater_ = {1, 2, 3, 4, {}, 5, 6, 7, 8};
};

TEST_F(Settings, I2cClockSpeedsAndTheirOverride) {
  install();
  // The current board id has not been set yet.
  EXPECT_EQ(tolv_config_get_clk_speed(1), 255u);  // no board yet
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_clk_speed(3), 1000u);
  tolv_config_set_clk_speed(3, 1);
  EXPECT_EQ(i2c_use_100k_clock[3], 1);
  // With bus 3's slot in i2c_use_100k_clock set, the getter returns 1280 instead of the table's
  // 1000.
  EXPECT_EQ(tolv_config_get_clk_speed(3), 1280u);
  tolv_config_set_clk_speed(3, 0);
  EXPECT_EQ(tolv_config_get_clk_speed(3), 1000u);
  tolv_config_set_clk_speed(11, 1);
  // Bus 11 is beyond the board's four buses, yet the override answers before any table bound
  // applies.
  EXPECT_EQ(tolv_config_get_clk_speed(11), 1280u);  // the override needs no board table
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Buses beyond the twelve clock slots are refused, not written past them.
  u8 before[TOLV_I2C_CLOCK_SLOTS];
  std::memcpy(before, i2c_use_100k_clock, sizeof before);
  // Both buses fall outside the twelve slots, so the array must stay byte-for-byte unchanged.
  tolv_config_set_clk_speed(12, 1);
  tolv_config_set_clk_speed(0xFFFFFFFF, 1);
  EXPECT_EQ(std::memcmp(before, i2c_use_100k_clock, sizeof before), 0);
  // Only the bus-12 message is counted, because the other refused call prints a different bus
  // number.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "I2C bus 12 has no clock speed slot (12 slots)"), 1u);
  EXPECT_EQ(tolv_config_get_clk_speed(12), 255u);
  // The board states four buses: its table is read within them.
  EXPECT_EQ(tolv_config_get_clk_speed(4), 255u);
  tolv_config_lookup_board(kBoard)->total_i2c_busses = 0;
  // With the count at 0 the table is read without that bound, so bus 2 gives 100.
  EXPECT_EQ(tolv_config_get_clk_speed(2), 100u);
  tolv_config_set_my_board_id(kBare);
  EXPECT_EQ(tolv_config_get_clk_speed(0), 255u);
}

TEST_F(Settings, PowerSupplyI2cRecoveryState) {
  u8 state = 9;
  // The stored state starts at 0, and tolv_config_test_reset clears it again.
  tolv_config_get_i2c_recovery_state_psu(&state);
  EXPECT_EQ(state, 0);
  tolv_config_set_i2c_recovery_state_psu(3);
  tolv_config_get_i2c_recovery_state_psu(&state);
  EXPECT_EQ(state, 3);
  // A null output is ignored.
  tolv_config_get_i2c_recovery_state_psu(nullptr);
  tolv_config_test_reset();
  tolv_config_get_i2c_recovery_state_psu(&state);
  EXPECT_EQ(state, 0);
}

TEST_F(Settings, I2cBusesOfTheCurrentBoardWithTheirTraces) {
  install();
  // With no current board, both calls fail with the same text, at trace indexes 53 and 55.
  EXPECT_EQ(tolv_config_i2c_device_info(), nullptr);
  EXPECT_EQ(tolv_config_get_total_i2c_busses(), 0u);
  std::vector<unsigned> indexes;
  for (const VtlogRecord& r : vtlog_records()) {
    indexes.push_back(r.index);
    EXPECT_EQ(r.text, "board id is not configured 0");
  }
  EXPECT_EQ(indexes, (std::vector<unsigned>{53, 55}));
  vtlog_clear();
  tolv_config_set_my_board_id(kUnknown);
  EXPECT_EQ(tolv_config_i2c_device_info(), nullptr);
  // For an unknown board the device info and bus count getters each log their own message.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL board specofic config for board id 1234"));
  EXPECT_EQ(tolv_config_get_total_i2c_busses(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL board specific config for board id 1234"));
  vtlog_clear();
  tolv_config_set_my_board_id(kBoard);
  EXPECT_NE(tolv_config_i2c_device_info(), nullptr);
  EXPECT_EQ(tolv_config_get_total_i2c_busses(), 4u);
  EXPECT_EQ(tolv_config_get_num_i2c_adap(), 2u);
  EXPECT_EQ(tolv_config_get_total_i2c_busses_by_board_id(kBoard), 4u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  // The by-id count logs under index 56 for an unknown id.
  EXPECT_EQ(tolv_config_get_total_i2c_busses_by_board_id(kUnknown), 0u);
  EXPECT_EQ(vtlog_records().back().index, 56u);
  tolv_config_set_my_board_id(kBare);
  // The bare board has no adapters and reports 0.
  EXPECT_EQ(tolv_config_get_num_i2c_adap(), 0u);
}

TEST_F(Settings, DriverPathsAndPlatformRecords) {
  static const u32 kZero = 0;
  static const u8 kMap[4] = {};
  add_board(28785).mphy_gpio_map = reinterpret_cast<const bsp_mphy_gpio_map*>(kMap);
  add_board(28786).mphy_gpio_map = reinterpret_cast<const bsp_mphy_gpio_map*>(kMap);
  add_board(kBoard + 2).nat_supported = &kZero;
  install();
  EXPECT_STREQ(tolv_config_get_sys_i2c_drv_path(kBoard), "/dev/i2c-sys");
  EXPECT_STREQ(tolv_config_get_sys_gpio_expander_drv_path(kBoard), "/dev/gpio-exp");
  EXPECT_EQ(tolv_config_get_sys_i2c_drv_path(kUnknown), nullptr);
  EXPECT_EQ(tolv_config_get_sys_gpio_expander_drv_path(kUnknown), nullptr);
  // The map comes back as an integer address.
  EXPECT_EQ(tolv_config_get_mphy_gpio_map(28785), reinterpret_cast<uintptr_t>(kMap));
  // Only board 28785 answers. 28786 gives 0 even though its record has a map.
  EXPECT_EQ(tolv_config_get_mphy_gpio_map(28786), 0u);  // only that one board
  EXPECT_EQ(tolv_config_is_i2c_ctrl_rst_required(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_i2c_ctrl_rst_required(kUnknown), 0u);

  EXPECT_EQ(tolv_config_is_secureboot_support(kBoard), 1u);
  // A missing secure-boot pointer reads 0 without a trace, and only the unknown board logs, at
  // index 57.
  EXPECT_EQ(tolv_config_is_secureboot_support(kBare), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_EQ(tolv_config_is_secureboot_support(kUnknown), 0u);
  EXPECT_EQ(vtlog_records().back().index, 57u);

  EXPECT_EQ(tolv_config_is_nat_supported_for_board(kBoard), 1u);
  // nat_supported points at a u32, and a zero there reads as 0.
  EXPECT_EQ(tolv_config_is_nat_supported_for_board(kBoard + 2), 0u);
  EXPECT_EQ(tolv_config_is_nat_supported_for_board(kUnknown), 0u);
  // Each failing path leaves its own index: 82 for an unknown id, 83 for no current board and 84
  // for a bare current board.
  EXPECT_EQ(vtlog_records().back().index, 82u);
  EXPECT_EQ(tolv_config_is_nat_supported(), 0u);
  EXPECT_EQ(vtlog_records().back().index, 83u);
  tolv_config_set_my_board_id(kBare);
  EXPECT_EQ(tolv_config_is_nat_supported(), 0u);
  EXPECT_EQ(vtlog_records().back().index, 84u);
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_is_nat_supported(), 1u);
}

TEST_F(Settings, RepeaterRecordIsCopiedWhole) {
  install();
  EXPECT_EQ(tolv_config_is_repeater_present(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_repeater_present(kBare), 0u);
  bsp_repeater_access out;
  // Filling with 0xEE shows which fields the copy leaves alone.
  std::memset(&out, 0xEE, sizeof out);
  EXPECT_EQ(tolv_config_get_repeater_access(kBoard, &out), 0u);
  // Fields are spot-checked against repeater_ {1, 2, 3, 4, ..., 5, 6, 7, 8}.
  EXPECT_EQ(out.value_0, 1u);
  EXPECT_EQ(out.value_12, 4);
  EXPECT_EQ(out.value_28, 8u);
  std::memset(&out, 0xEE, sizeof out);
  // The bare board returns 0, as on success, but copies nothing.
  EXPECT_EQ(tolv_config_get_repeater_access(kBare, &out), 0u);  // nothing to copy
  EXPECT_EQ(out.value_0, 0xEEEEEEEEu);
  // A null output is refused with 255 and no trace.
  EXPECT_EQ(tolv_config_get_repeater_access(kBoard, nullptr), 255u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_EQ(tolv_config_is_repeater_present(kUnknown), 0u);
  // The unknown board leaves index 95 for presence and 96 for access.
  EXPECT_EQ(vtlog_records().back().index, 95u);
  EXPECT_EQ(tolv_config_get_repeater_access(kUnknown, &out), 255u);
  EXPECT_EQ(vtlog_records().back().index, 96u);
}

TEST_F(Settings, FeatureSwitchesAndBoardClasses) {
  bsp_board_config& b = add_board(kBoard + 2);
  b.usb_console_supported = 1;
  b.wdt_supported = 2;
  b.hbl_wireless_only_supported = 3;
  b.timewheel_config_supported = 4;
  b.static_timewheel_supported = 5;
  b.asic_sup_mdio_config = 6;
  b.express_setup_supported = 7;
  b.fss_supported = 8;
  b.deepbuffer_supported = 9;
  b.mcntxt_support = 10;
  install();
  struct Row {
    u32 (*read)(u32);
    u32 value, invalid;
  } rows[] = {
      {tolv_config_is_usb_console_supported, 1, 0},       {tolv_config_is_wdt_supported, 2, 0},
      {tolv_config_is_hbl_wireless_only_supported, 3, 0}, {tolv_config_is_timewheel_config_supported, 1, 0},
      {tolv_config_is_static_timewheel_supported, 1, 0},  {tolv_config_get_asic_sup_mdio_config, 6, 0},
      {tolv_config_is_express_setup_supported, 7, 0},     {tolv_config_is_fss_supported, 8, 0},
      {tolv_config_get_mcntxt_support, 10, 255},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard + 2), r.value);
    EXPECT_EQ(r.read(kUnknown), r.invalid);
  }
  // Deep buffer support reads the current board, which is not set yet, so it gives 0.
  EXPECT_EQ(tolv_config_is_deepbuffer_supported(), 0u);
  tolv_config_set_my_board_id(kBoard + 2);
  EXPECT_EQ(tolv_config_is_deepbuffer_supported(), 9u);

  // The fan watchdog, PoE and ILS checks depend on the id alone, and no board is added for these
  // ids.
  for (u32 id : {53u, 54u, 8245u, 8246u}) EXPECT_EQ(tolv_config_is_fan_supports_wdt(id), 1u) << id;
  for (u32 id : {52u, 55u, 8247u}) EXPECT_EQ(tolv_config_is_fan_supports_wdt(id), 0u) << id;
  for (u32 id : {55u, 56u, 8247u, 8248u}) EXPECT_EQ(tolv_config_is_ilvern_poe_board_id(id), 1u) << id;
  for (u32 id : {49u, 57u, 8246u}) EXPECT_EQ(tolv_config_is_ilvern_poe_board_id(id), 0u) << id;
  for (u32 id : {49u, 52u, 55u, 56u, 8241u, 8244u, 8247u, 8248u})
    EXPECT_EQ(tolv_config_is_ils_supported(id), 1u);
  for (u32 id : {48u, 53u, 54u, 57u, 8245u, 8249u}) EXPECT_EQ(tolv_config_is_ils_supported(id), 0u) << id;
}

}  // namespace tolv_settings_test
