// LED configuration: the board LED block, the front-panel LED table and the
// LED fields of ports.
#include "board_fixture.h"

namespace tolv_led_test {

// kBoard and kBare are registered in SetUp, but kUnknown never is, so every read of it takes the
// no-record path.
constexpr u16 kBoard = 0x125;
constexpr u16 kBare = 0x126;
constexpr u16 kUnknown = 0x1234;

class Leds : public BoardTest {
 protected:
  void SetUp() override {
    // Zeroing first makes every field not set below read as 0. Some getters replace that 0 with a
    // default.
    std::memset(&led_, 0, sizeof led_);
    led_.green_led_num = 1;
    led_.amber_led_num = 2;
    led_.led_polarity = 3;
    led_.led_mode = 4;
    led_.mode_btn_access = 1;
    led_.bc_ports_all_up_led_state = 7;
    led_.asic_num_leds = 48;
    led_.asic_green_led_num = 5;
    led_.asic_amber_led_num = 6;
    led_.asic_led_polarity = 1;
    led_.led_cntrl_asic_valid = 3;
    led_.led_cntrl_asic_num = 1;
    led_.asic_led_gpio = 9;
    led_.asic_led_gpio_valid = 1;
    // Both values have bits above bit 31, so the 64-bit getters must return them without
    // truncation.
    led_.asic_led_shift_clk_div = 0x100000002ull;
    led_.asic_led_interval_cnt = 0x3000000004ull;

    std::memset(entries_, 0, sizeof entries_);
    entries_[0].led_id = 10;
    entries_[0].access_type = BSP_FRONT_LED_ASIC;
    // The aggregate sets the ASIC number, the LED offset, the sub-LED list and the sub-LED count,
    // in the order the getters below read them back. For example, LED 10 is ASIC 1, offset 12,
    // with two sub-LEDs {3, 4}.
    entries_[0].asic = {1, 12, {}, {3, 4}, 2, {}};
    entries_[0].polarity = 1;
    entries_[1].led_id = 11;
    entries_[1].access_type = BSP_FRONT_LED_ASIC;
    entries_[1].asic = {0, 13, {}, {0, 9}, 1, {}};
    entries_[2].led_id = 12;
    entries_[2].access_type = BSP_ACCESS_GPIO;
    entries_[2].desc.gpio_port = 6;
    entries_[2].polarity = 0;
    entries_[3].led_id = 10;  // a second entry of LED 10 is never reached
    entries_[3].polarity = 7;
    // The count of 4 bounds the table search. global_ supplies the ASIC number, shift clock
    // divider and interval count read by the front_led_global getters.
    front_ = {4, {}, entries_, &global_};

    // The second argument gives the board two ports, numbered 1 and 2 by the port getters.
    bsp_board_config& b = add_board(kBoard, 2);
    b.led = &led_;
    b.front_led = &front_;
    b.mode_btn_led_signal = 0x44;
    set_text(b.back_panel_led_drv_path, "/dev/bp_led");
    // kBare is known but has no LED blocks, so in the cases checked its reads give the same
    // fallback values as an unknown board.
    add_board(kBare);
  }
  bsp_led_config led_;
  bsp_front_led_entry entries_[4];
  bsp_front_led_global global_ = {1, 0x80, 0x1000};
  bsp_front_led_config front_;
};

TEST_F(Leds, BoardLedBlock) {
  install();
  // Each row pairs the configured value with the value read for a board without a record. Some
  // rows show normalising: a stored 0 partially-up state reads 5, and a controller-valid of 3
  // reads 1.
  AccessorRow<u32 (*)(u32)> rows[] = {
      {"mode", tolv_config_get_led_mode, 4, 0},
      {"polarity", tolv_config_get_led_polarity, 3, 0},
      {"green", tolv_config_get_green_led_num, 1, 0},
      {"amber", tolv_config_get_amber_led_num, 2, 0},
      {"mode button gpio", tolv_config_is_mode_btn_access_gpio, 1, 0},
      {"all up", tolv_config_get_bc_ports_all_up_led_state, 7, 2},
      {"partially up", tolv_config_get_bc_ports_partially_up_led_state, 5, 5},  // stored 0
      {"asic leds", tolv_config_get_asic_num_leds, 48, 255},
      {"asic green", tolv_config_get_asic_green_led_num, 5, 255},
      {"asic amber", tolv_config_get_asic_amber_led_num, 6, 255},
      {"asic polarity", tolv_config_get_asic_led_polarity, 1, 0},
      {"controller valid", tolv_config_get_led_cntrl_asic_valid, 1, 0},
      {"controller asic", tolv_config_get_led_cntrl_asic_num, 1, 0},
      {"led gpio", tolv_config_get_asic_led_gpio, 9, 255},
      {"button signal", tolv_config_get_mode_btn_led_signal, 0x44, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value) << r.name;
    EXPECT_EQ(r.read(kUnknown), r.invalid) << r.name;
  }
  EXPECT_EQ(tolv_config_get_led_mode(kBare), 0u);
  EXPECT_EQ(tolv_config_get_bc_ports_all_up_led_state(kBare), 2u);
  EXPECT_EQ(tolv_config_get_mode_btn_led_signal(kBare), 0u);
  EXPECT_EQ(tolv_config_get_asic_led_shift_clk_div(kBoard), 0x100000002ull);
  EXPECT_EQ(tolv_config_get_asic_led_interval_cnt(kBoard), 0x3000000004ull);
  EXPECT_EQ(tolv_config_get_asic_led_shift_clk_div(kBare), 255ull);
  EXPECT_EQ(tolv_config_get_asic_led_interval_cnt(kUnknown), 255ull);
  EXPECT_STREQ(tolv_config_get_back_panel_led_drv_path(kBoard), "/dev/bp_led");
  EXPECT_EQ(tolv_config_get_back_panel_led_drv_path(kUnknown), nullptr);

  // The library reads led_ through the installed pointer, so edits made after install() take
  // effect. The GPIO number is reported only while its valid flag is set.
  led_.asic_led_gpio_valid = 0;
  EXPECT_EQ(tolv_config_get_asic_led_gpio(kBoard), 255u);
  // Only the access value 1 counts as GPIO.
  led_.mode_btn_access = 2;
  EXPECT_EQ(tolv_config_is_mode_btn_access_gpio(kBoard), 0u);
}

TEST_F(Leds, FrontPanelLedTable) {
  install();
  EXPECT_EQ(tolv_config_get_front_led_global_asic_num(kBoard), 1u);
  EXPECT_EQ(tolv_config_get_front_led_global_asic_shift_clk_div(kBoard), 0x80u);
  EXPECT_EQ(tolv_config_get_front_led_global_asic_interval_cnt(kBoard), 0x1000u);
  EXPECT_EQ(tolv_config_get_front_led_global_asic_num(kBare), 255u);

  // LED 12 is found by its id in the table, regardless of its position among the entries.
  EXPECT_EQ(tolv_config_get_front_led_access_type(kBoard, 12), 1u);
  EXPECT_EQ(tolv_config_get_front_led_polarity(kBoard, 10), 1u);  // the first entry of the id
  EXPECT_EQ(tolv_config_get_front_led_polarity(kBoard, 13), 255u);
  EXPECT_EQ(tolv_config_get_front_led_asic_num(kBoard, 10), 1u);
  EXPECT_EQ(tolv_config_get_front_led_asic_led_offset(kBoard, 11), 13u);
  EXPECT_EQ(tolv_config_get_front_num_subled(kBoard, 10), 2u);
  // Only ASIC-driven LEDs have ASIC data.
  EXPECT_EQ(tolv_config_get_front_led_asic_num(kBoard, 12), 255u);
  EXPECT_EQ(tolv_config_get_front_num_subled(kBoard, 12), 255u);

  struct Row {
    u32 led, sub;
    s32 position;
  } rows[] = {{10, 4, 1}, {10, 3, 0}, {10, 5, -1}, {10, 1, -1},  // two sub-LEDs
              {11, 1, 1}, {11, 9, 1}, {11, 0, 0},  {12, 3, 255}, {13, 1, 255}};
  // The result is the sub-LED's position within the LED's list. It is -1 when an LED with two
  // sub-LEDs lacks the one asked for, and 255 for a GPIO LED or an unknown id: for LED 10 with {3,
  // 4}, sub-LED 4 gives 1 and 3 gives 0. LED 11 has one sub-LED, and its expected results depend
  // on the stored value, as the next two lines show.
  for (const Row& r : rows)
    EXPECT_EQ(tolv_config_get_front_subled_num(kBoard, r.led, r.sub), r.position) << r.led << "/" << r.sub;
  // With LED 11's only sub-LED changed from 0 to 2, sub-LED 1 now reads 0 instead of 1.
  entries_[1].asic.subled[0] = 2;
  EXPECT_EQ(tolv_config_get_front_subled_num(kBoard, 11, 1), 0);

  // The signal comes back as a pointer into the caller's own entry, and only for non-ASIC LEDs.
  // ASIC LED 10 and the missing LED 13 give null.
  EXPECT_EQ(tolv_config_get_front_led_generic_signal(kBoard, 12), &entries_[2].desc);
  EXPECT_EQ(tolv_config_get_front_led_generic_signal(kBoard, 10), nullptr);
  EXPECT_EQ(tolv_config_get_front_led_generic_signal(kBoard, 13), nullptr);
  // With a count of 0 the search stops before the first entry, so even LED 12 is not found.
  front_.count = 0;
  EXPECT_EQ(tolv_config_get_front_led_access_type(kBoard, 12), 255u);
}

TEST_F(Leds, PortLedFields) {
  install();
  // Port fields are set through the installed record, with port n stored at ports[n - 1]: port 2
  // reads ports[1].
  bsp_port_config* ports = tolv_config_lookup_board(kBoard)->ports;
  ports[0].led_access_type = 0;
  ports[0].default_led_offset = 7;
  ports[0].dual_media_led_fpga_copper_offset = 8;
  ports[0].dual_media_supported = 1;
  ports[1].led_access_type = 3;
  EXPECT_EQ(tolv_config_get_port_led_access_type(kBoard, 2), 3u);
  // Port 1 has LED access type 0, which reads as a PHY interface; port 2, with type 3, does not.
  EXPECT_EQ(tolv_config_is_port_interface_phy(kBoard, 1), 1u);
  EXPECT_EQ(tolv_config_is_port_interface_phy(kBoard, 2), 0u);
  EXPECT_EQ(tolv_config_get_default_led_offset(kBoard, 1), 7u);
  EXPECT_EQ(tolv_config_get_dual_media_led_fpga_copper_offset(kBoard, 1), 8u);
  EXPECT_EQ(tolv_config_is_dual_media_supported(kBoard, 1), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Port 3 is past the two ports, and port 0 is not a port either, yet none of these reads logs
  // anything.
  EXPECT_EQ(tolv_config_get_port_led_access_type(kBoard, 3), 255u);
  EXPECT_EQ(tolv_config_is_port_interface_phy(kBoard, 0), 0u);
  EXPECT_EQ(tolv_config_get_default_led_offset(kUnknown, 1), 255u);
  EXPECT_EQ(tolv_config_is_dual_media_supported(kBoard, 3), 0u);  // an unknown port of a known board
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  // kBare, added without a port count, does log, and the unknown board logs the generic
  // board-config message. The two records carry different indices.
  EXPECT_EQ(tolv_config_is_dual_media_supported(kBare, 1), 0u);
  EXPECT_EQ(vtlog_records().back().index, 24u);
  EXPECT_EQ(tolv_config_get_dual_media_led_fpga_copper_offset(kUnknown, 1), 255u);
  EXPECT_EQ(vtlog_records().back().index, 25u);
  EXPECT_EQ(vtlog_records().back().text, "Error in getting board specific config");
}

}  // namespace tolv_led_test
