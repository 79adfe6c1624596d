// Environment data: temperature sensors, fan tables and curves, voltage
// rails, power supplies, alarms, console, buttons and reset objects.
#include "board_fixture.h"

namespace tolv_env_test {

// kBoard carries every block built in Environment::SetUp.
constexpr u16 kBoard = 0x125;
constexpr u16 kBare = 0x126;  // a record without any of the blocks
// 786 and 787 count as the brenn family in FanCountsByFamily.
constexpr u16 kBrenn = 786;
// Never added, so every accessor returns its not-found value for it.
constexpr u16 kUnknown = 0x1234;

// Serves as the tvsense conversion: raw 20 with argument 3 gives 20 * 2 + 3 = 43.
u32 double_plus(u32 raw, u32 arg) { return raw * 2 + arg; }

class Environment : public BoardTest {
 protected:
  // The records point at the fixture members, so a test can change a member after install and
  // later reads see the change, as with tvsense_.convert, hotspot_curve and fixed_pid.
  void SetUp() override {
    // The first field is the key matched by get_temp_sensors_data, the second the value returned:
    // sensor 9 reads 90, and the absent sensor 8 reads 0.
    sensors_[0] = {7, 70};
    sensors_[1] = {9, 90};
    temp_ = {2, {}, sensors_};
    tvsense_ = {3, double_plus};
    // For i = 0..2, normal entries get tamb_lo -5, 5, 15; tamb_hi 0, 10, 20; duty 30 + i; PoE load
    // 100, 200, 300; and rpm 4000 + i. Alternative entries get tamb_lo -20 - i, duty 60 + i, a
    // zero load and rpm 8000 + i.
    for (u8 i = 0; i < 3; ++i) {
      normal_[i] = {static_cast<s16>(-5 + 10 * i),
                    static_cast<s16>(10 * i),
                    static_cast<u8>(30 + i),
                    {},
                    100u * (i + 1),
                    4000u + i};
      alt_[i] = {static_cast<s16>(-20 - i), static_cast<s16>(i), static_cast<u8>(60 + i), {}, 0, 8000u + i};
    }
    reference_[0] = {40, 2};
    reference_[1] = {50, 3};
    // The counts are 3 normal, 2 alternative and 2 reference entries, so alt_[2] is never
    // reachable. The later values give a minimum PoE load of 200, a zero maximum, and PoE
    // dependence flags of 1 for normal and 0 for alternative.
    speed_ = {normal_, alt_, reference_, 3, 2, 2, 0, 200, 0, 1, 0, {}};
    curve_.fan_curve_hotspot_type = 4;
    // The 24 curve constants are filled as consecutive floats starting at delta_hspt_a_cold, with
    // values 1.5, 2.5 … 24.5, so each getter's position shows in its value.
    float* values = &curve_.delta_hspt_a_cold;
    for (int i = 0; i < 24; ++i) values[i] = 1.5f + i;
    // Access type 6, maximum temperature 95, minimum 10.
    fan_table_ = {6, &curve_, &speed_, 1, 0, 95, 10, {}};
    // These are read back as inlet cold, pwm cold, mmult, mdiv, xconst and yconst; the ucsds pair
    // gives m = 7 and y = 8.
    fan_curve_ = {1, 2, 3, 4, 5, 6};
    ucsds_ = {7, 8};
    bsp_board_config& b = add_board(kBoard, 2);
    b.temp_sensors = &temp_;
    b.tvsense = &tvsense_;
    b.thermal_register_values = 0x55;
    b.fan_table = &fan_table_;
    b.fan_curve = &fan_curve_;
    b.ucsds = &ucsds_;
    // kBare has a record with no blocks, so each accessor's fallback for a missing block can be
    // checked against a board that exists.
    add_board(kBare);
  }
  bsp_temp_sensor sensors_[2];
  bsp_temp_sensor_config temp_;
  bsp_tvsense_config tvsense_;
  bsp_fan_speed_entry normal_[3], alt_[3];
  bsp_fan_reference_entry reference_[2];
  bsp_fan_speed_table speed_;
  bsp_hotspot_curve curve_;
  bsp_fan_table_config fan_table_;
  bsp_fan_curve_config fan_curve_;
  bsp_ucsds_config ucsds_;
};

// kBare gives 255 for conversion and access type, while an unknown id gives 0 for thermal register
// values. Once convert is null, the conversion also falls back to 255.
TEST_F(Environment, TemperatureSensorsAndConversion) {
  install();
  EXPECT_EQ(tolv_config_get_num_temp_sensors(kBoard), 2u);
  EXPECT_EQ(tolv_config_get_temp_sensors_data(kBoard, 9), 90u);
  EXPECT_EQ(tolv_config_get_temp_sensors_data(kBoard, 8), 0u);
  EXPECT_EQ(tolv_config_get_num_temp_sensors(kBare), 0u);
  EXPECT_EQ(tolv_config_get_temp_sensors_data(kUnknown, 7), 0u);
  EXPECT_EQ(tolv_config_convert_reg_to_zemra_temp(kBoard, 20, 3), 43u);
  EXPECT_EQ(tolv_config_get_tvsense_status_reg_access_type(kBoard), 3u);
  EXPECT_EQ(tolv_config_get_thermal_register_values(kBoard), 0x55u);
  EXPECT_EQ(tolv_config_convert_reg_to_zemra_temp(kBare, 20, 3), 255u);
  EXPECT_EQ(tolv_config_get_tvsense_status_reg_access_type(kBare), 255u);
  EXPECT_EQ(tolv_config_get_thermal_register_values(kUnknown), 0u);
  tvsense_.convert = nullptr;
  EXPECT_EQ(tolv_config_convert_reg_to_zemra_temp(kBoard, 20, 3), 255u);
}

// The configured counts bound each index: normal index 3 and alternative index 2 read 255, even
// though alt_ has three elements. Temperature getters return signed values, so -5 and -21 come
// back as stored.
TEST_F(Environment, FanTablesAndTheirEntries) {
  install();
  EXPECT_EQ(tolv_config_get_thermal_feature_access_type(kBoard), 6u);
  EXPECT_EQ(tolv_config_get_max_zemra_temp(kBoard), 95u);
  EXPECT_EQ(tolv_config_get_min_zemra_temp(kBoard), 10u);
  EXPECT_EQ(tolv_config_get_fan_curve_hotspot_type(kBoard), 4u);
  EXPECT_EQ(tolv_config_get_normal_fantable_entries(kBoard), 3u);
  EXPECT_EQ(tolv_config_get_alt_num_fantable_entries(kBoard), 2u);
  EXPECT_EQ(tolv_config_get_fan_dutycycle_entries(kBoard), 2u);
  // Temperatures are signed; the entry at the count is invalid.
  EXPECT_EQ(tolv_config_get_tamb_lo(kBoard, 0), -5);
  EXPECT_EQ(tolv_config_get_tamb_hi(kBoard, 2), 20);
  EXPECT_EQ(tolv_config_get_duty_cycle(kBoard, 1), 31);
  EXPECT_EQ(tolv_config_get_fan_rpm(kBoard, 2), 4002);
  EXPECT_EQ(tolv_config_get_tamb_lo(kBoard, 3), 255);
  EXPECT_EQ(tolv_config_get_alt_tamb_lo(kBoard, 1), -21);
  EXPECT_EQ(tolv_config_get_alt_tamb_hi(kBoard, 1), 1);
  EXPECT_EQ(tolv_config_get_alt_duty_cycle(kBoard, 0), 60);
  EXPECT_EQ(tolv_config_get_alt_fan_rpm(kBoard, 1), 8001);
  EXPECT_EQ(tolv_config_get_alt_fan_rpm(kBoard, 2), 255);  // two alternative entries
  EXPECT_EQ(tolv_config_get_reference_dutycycle(kBoard, 1), 50u);
  EXPECT_EQ(tolv_config_get_reference_offset(kBoard, 0), 2u);
  EXPECT_EQ(tolv_config_get_reference_offset(kBoard, 2), 255u);
  // The PoE load is 100 * (2 + 1) = 300. A per-entry load of 0 stays 0, unlike the fan curve
  // bounds.
  EXPECT_EQ(tolv_config_get_normal_poe_load(kBoard, 2), 300u);
  EXPECT_EQ(tolv_config_get_normal_poe_load(kBoard, 3), 255u);
  EXPECT_EQ(tolv_config_get_alt_poe_load(kBoard, 1), 0u);
  EXPECT_EQ(tolv_config_get_alt_poe_load(kBoard, 2), 255u);
  // A PoE load bound stored as 0 reads as not set.
  EXPECT_EQ(tolv_config_get_fancurve_min_poe_load(kBoard), 200u);
  EXPECT_EQ(tolv_config_get_fancurve_max_poe_load(kBoard), 255u);
  EXPECT_EQ(tolv_config_is_normal_fancurve_dep_on_poe(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_alt_fancurve_dep_on_poe(kBoard), 0u);
  EXPECT_EQ(tolv_config_is_fan_supported(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_fan_table_supported(kBoard), 1u);

  // Each getter returns its value for kBoard and the row's invalid value for both kBare and
  // kUnknown. That is 255 for most getters, and 0 for the maximum temperature and the two support
  // flags.
  AccessorRow<u32 (*)(u32)> rows[] = {
      {"inlet cold", tolv_config_get_fan_inlet_cold, 1, 255},
      {"pwm cold", tolv_config_get_fan_pwm_cold, 2, 255},
      {"mmult", tolv_config_get_fan_mmult, 3, 255},
      {"mdiv", tolv_config_get_fan_mdiv, 4, 255},
      {"xconst", tolv_config_get_fan_xconst, 5, 255},
      {"yconst", tolv_config_get_fan_yconst, 6, 255},
      {"ucsds m", tolv_config_get_ucsds_m, 7, 255},
      {"ucsds y", tolv_config_get_ucsds_y, 8, 255},
      {"access", tolv_config_get_thermal_feature_access_type, 6, 255},
      {"max temp", tolv_config_get_max_zemra_temp, 95, 0},
      {"hotspot", tolv_config_get_fan_curve_hotspot_type, 4, 255},
      {"normal", tolv_config_get_normal_fantable_entries, 3, 255},
      {"min load", tolv_config_get_fancurve_min_poe_load, 200, 255},
      {"fan", tolv_config_is_fan_supported, 1, 0},
      {"fan table", tolv_config_is_fan_table_supported, 1, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value) << r.name;
    EXPECT_EQ(r.read(kBare), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown), r.invalid) << r.name;
  }
  EXPECT_EQ(tolv_config_get_tamb_lo(kBare, 0), 255);
  EXPECT_EQ(tolv_config_get_reference_dutycycle(kUnknown, 0), 255u);
}

TEST_F(Environment, HotSpotCurveConstantsInTheirOrder) {
  install();
  // The array order must follow the float fields after delta_hspt_a_cold, because getter i is
  // expected to return 1.5 + i.
  float (*getters[24])(u32) = {tolv_config_get_delta_hspt_a_cold,
                               tolv_config_get_delta_hspt_b_cold,
                               tolv_config_get_delta_hspt_d_cold,
                               tolv_config_get_hspt_a_hot,
                               tolv_config_get_hspt_b_hot,
                               tolv_config_get_hspt_d_hot,
                               tolv_config_get_inlet_cold,
                               tolv_config_get_inlet_hot,
                               tolv_config_get_m1,
                               tolv_config_get_x1,
                               tolv_config_get_c2,
                               tolv_config_get_c3,
                               tolv_config_get_ms,
                               tolv_config_get_xs,
                               tolv_config_get_ys,
                               tolv_config_get_ma,
                               tolv_config_get_xa,
                               tolv_config_get_ya,
                               tolv_config_get_mb,
                               tolv_config_get_xb,
                               tolv_config_get_yb,
                               tolv_config_get_md,
                               tolv_config_get_xd,
                               tolv_config_get_yd};
  for (int i = 0; i < 24; ++i) {
    EXPECT_FLOAT_EQ(getters[i](kBoard), 1.5f + i) << i;
    EXPECT_FLOAT_EQ(getters[i](kBare), 255.0f) << i;
  }
  // The hotspot type is also read through the curve pointer, so it drops to 255 along with the
  // constants.
  fan_table_.hotspot_curve = nullptr;
  EXPECT_FLOAT_EQ(tolv_config_get_yd(kBoard), 255.0f);
  EXPECT_EQ(tolv_config_get_fan_curve_hotspot_type(kBoard), 255u);
}

// A brenn board reads only its fan block: 3 for kBrenn, and 0 for kBrenn + 1, which has only a PoE
// block. Other boards read the PoE block: kBoard reports 2 although it also has a fan block with
// 3. A known board without blocks gives 0, an unknown one 255.
TEST_F(Environment, FanCountsByFamily) {
  static const bsp_fan_config kFans = {3, {}, nullptr, nullptr};
  static const bsp_poe_config kPoe = [] {
    bsp_poe_config p{};
    p.num_fans = 2;
    return p;
  }();
  add_board(kBrenn).fans = &kFans;  // no PoE block
  add_board(kBrenn + 1).mcu_poe = &kPoe;
  install();
  // kBoard was added in SetUp, so its installed record is edited through the lookup pointer.
  tolv_config_lookup_board(kBoard)->mcu_poe = &kPoe;
  tolv_config_lookup_board(kBoard)->fans = &kFans;
  EXPECT_EQ(tolv_config_get_num_fans(kBrenn), 3u);
  EXPECT_EQ(tolv_config_get_num_fans(kBrenn + 1), 0u);  // a brenn board reads only its fan block
  EXPECT_EQ(tolv_config_get_num_fans(kBoard), 2u);      // others read the PoE block
  EXPECT_EQ(tolv_config_get_num_fans(kBare), 0u);
  EXPECT_EQ(tolv_config_get_num_fans(kUnknown), 255u);
}

// Fan indexes are bounded by the count of 2: index 1 returns &pins[1] and LED 12, while index 2
// gives nullptr and 0. A fan list without LEDs reads 0.
TEST_F(Environment, FanPinsAndLedsOfListedFans) {
  static device_access_desc pins[2];
  pins[1].gpio_port = 7;
  static const u32 leds[2] = {11, 12};
  static const bsp_fan_config kFans = {2, {}, pins, leds};
  static const bsp_fan_config kNoLeds = {2, {}, pins, nullptr};
  add_board(kBrenn).fans = &kFans;
  add_board(kBrenn + 1).fans = &kNoLeds;
  install();
  EXPECT_EQ(tolv_config_get_fan_gpio_details(kBrenn, 1), &pins[1]);
  EXPECT_EQ(tolv_config_get_fan_gpio_details(kBrenn, 2), nullptr);
  EXPECT_EQ(tolv_config_get_fan_led(kBrenn, 1), 12u);
  EXPECT_EQ(tolv_config_get_fan_led(kBrenn, 2), 0u);
  EXPECT_EQ(tolv_config_get_fan_led(kBrenn + 1, 0), 0u);
  EXPECT_EQ(tolv_config_get_fan_gpio_details(kBare, 0), nullptr);
}

TEST_F(Environment, VoltageRailsAndTheirMarginingPaths) {
  static bsp_volt_rail_entry rails[2];
  // Zeroes the static array, so fields not set below read as 0.
  std::memset(rails, 0, sizeof rails);
  // This sets the name, PM bus 1, device address 0x40, v_max 5, v_min -6, page 2, scaled voltage
  // 850 and marginable 1.
  rails[0].rail = {"VDD_CORE", 1, 0x40, 5, -6, 2, {}, 850, 1, {}};
  rails[0].attrib = 0x11;
  rails[0].adm_monitor = 0x12;
  rails[0].access_type = 4;
  rails[0].io_expander = 0x20;
  rails[0].num_chip = 2;
  rails[0].chip_value = 0x13;
  rails[0].vm_low[0] = 1;
  rails[0].set_margin = 3;
  rails[1].rail.name = "VDD_IO";
  rails[1].chip_info = 1;
  static const bsp_volt_rail_config kRails = {2, {}, rails};
  add_board(kBoard + 2).volt_rails = &kRails;
  install();
  u32 b = kBoard + 2;
  EXPECT_EQ(tolv_config_get_num_volt_rails(b), 2u);
  EXPECT_STREQ(tolv_config_get_volt_rail_name(b, 0), "VDD_CORE");
  EXPECT_STREQ(tolv_config_get_volt_rail_name(b, 1), "VDD_IO");
  // Index 2 equals the rail count, so it reads invalid, as does kBare. Rail 0 margins through the
  // IO expander, and rail 1, with chip_info 1, through the chip controller.
  AccessorRow<u32 (*)(u32, u32)> rows[] = {
      {"pm bus", tolv_config_get_volt_rail_pm_bus, 1, 255},
      {"dev addr", tolv_config_get_volt_rail_dev_addr, 0x40, 255},
      {"v max", tolv_config_get_volt_rail_v_max, 5, 255},
      {"page", tolv_config_get_volt_rail_page, 2, 255},
      {"v scaled", tolv_config_get_volt_rail_v_scaled, 850, 255},
      {"marginable", tolv_config_is_volt_rail_marginable, 1, 0},
      {"attrib", tolv_config_get_volt_rail_attrib, 0x11, 255},
      {"adm", tolv_config_get_volt_rail_adm_monitor, 0x12, 0},
      {"access", tolv_config_get_volt_rail_access_type, 4, 255},
      {"io expander", tolv_config_get_volt_rail_io_expander, 0x20, 0},
      {"chip info", tolv_config_get_volt_rail_chip_info, 0, 0},
      {"num chip", tolv_config_get_volt_rail_num_chip, 2, 0},
      {"chip value", tolv_config_get_volt_rail_chip_value, 0x13, 0},
      {"set margin", tolv_config_get_volt_rail_set_margin, 3, 0},
      {"thru expander", tolv_config_is_vol_margin_thru_io_expander, 1, 0},
      {"thru chip", tolv_config_is_vol_margin_thru_chip_controller, 0, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(b, 0), r.value) << r.name;
    EXPECT_EQ(r.read(b, 2), r.invalid) << r.name << ": rail at the count";
    EXPECT_EQ(r.read(kBare, 0), r.invalid) << r.name;
  }
  EXPECT_EQ(tolv_config_is_vol_margin_thru_chip_controller(b, 1), 1u);
  EXPECT_EQ(tolv_config_get_volt_rail_v_min(b, 0), -6);
  // v_min is signed, so its invalid value is -1 rather than 255.
  EXPECT_EQ(tolv_config_get_volt_rail_v_min(b, 2), -1);
  EXPECT_EQ(tolv_config_get_volt_rail_vm_low(b, 0), rails[0].vm_low);
  EXPECT_EQ(tolv_config_get_volt_rail_vm_high(b, 1), rails[1].vm_high);
  EXPECT_EQ(tolv_config_get_volt_rail_vm_low(b, 2), nullptr);
  EXPECT_EQ(tolv_config_get_volt_rail_name(kUnknown, 0), nullptr);
}

// Builds an I2C descriptor whose unset fields are zero.
device_access_desc fep_desc(u8 instance, u8 bus, u16 addr, u8 channel) {
  device_access_desc d;
  std::memset(&d, 0, sizeof d);
  d.access_type = BSP_ACCESS_I2C;
  d.instance = instance;
  d.i2c_bus = bus;
  d.i2c_addr = addr;
  d.i2c_channel = channel;
  return d;
}

class PowerSupplies : public BoardTest {
 protected:
  // The five groups hold two EEPROM descriptors and one each for PMBus, signal, multiplexer and
  // load shed, in the order get_num_feps indexes them, 0 to 4.
  void SetUp() override {
    // The supply number is matched against instance, not the array position: supply 2's EEPROM
    // address is 0x51 from eeprom_[1], and its PMBus address is 0x58.
    eeprom_[0] = fep_desc(1, 3, 0x50, 4);
    eeprom_[1] = fep_desc(2, 3, 0x51, 5);
    pmbus_[0] = fep_desc(2, 6, 0x58, 7);
    signal_[0] = fep_desc(0, 8, 0x20, 9);
    // 0x1E0 comes back whole from get_fep_i2c_mux_address, unlike the console address below, which
    // is cut to its low byte.
    mux_[0] = fep_desc(0, 1, 0x1E0, 0);
    loadshed_[0] = fep_desc(0, 10, 0x21, 0);
    std::memset(&fep_, 0, sizeof fep_);
    fep_.fep_feature_access_type = 2;
    fep_.fixed_pid = "ZS-PWR-350WAC";
    fep_.wattage = &watts_;
    fep_.eeprom = {2, {}, eeprom_, 0};
    fep_.pmbus = {1, {}, pmbus_, 0};
    fep_.signal = {1, {}, signal_, 0};
    fep_.i2c_mux = {1, {}, mux_, 0};
    fep_.loadshed = {1, {}, loadshed_, 0};
    // Only signals_[1] has pairs, so signal 11 of supply 1 reads 110. Unknown signals, supply 0
    // and a board without the block read 0.
    pairs_[0] = {10, 100};
    pairs_[1] = {11, 110};
    std::memset(signals_, 0, sizeof signals_);
    signals_[1].count = 2;
    signals_[1].pairs = pairs_;
    bsp_board_config& b = add_board(kBoard);
    b.fep = &fep_;
    b.fep_signal = signals_;
    add_board(kBare);
  }
  device_access_desc eeprom_[2], pmbus_[1], signal_[1], mux_[1], loadshed_[1];
  bsp_fep_wattage watts_ = {350, 700, {}};
  bsp_fep_config fep_;
  bsp_fep_signal_pair pairs_[2];
  bsp_fep_signal_config signals_[2];
};

// Valid group indexes trace nothing. Index 5 and a missing block each return 0 with their own
// error. An empty fixed PID reads as nullptr, and without wattage both totals read 0.
TEST_F(PowerSupplies, GroupsCountsAndTheBlockWideSettings) {
  install();
  const u32 counts[] = {2, 1, 1, 1, 1};
  for (u32 g = 0; g < 5; ++g) EXPECT_EQ(tolv_config_get_num_feps(kBoard, g), counts[g]) << g;
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_EQ(tolv_config_get_num_feps(kBoard, 5), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get number of feps: invalid idx: 5"));
  EXPECT_EQ(tolv_config_get_num_feps(kBare, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get number of feps: fep_cfg is NULL"));

  EXPECT_EQ(tolv_config_get_fep_feature_access_type(kBoard), 2u);
  EXPECT_EQ(tolv_config_get_fep_feature_access_type(kBare), 255u);
  EXPECT_STREQ(tolv_config_fixed_fep_pid(kBoard), "ZS-PWR-350WAC");
  fep_.fixed_pid = "";
  EXPECT_EQ(tolv_config_fixed_fep_pid(kBoard), nullptr);
  EXPECT_EQ(tolv_config_fixed_fep_pid(kBare), nullptr);
  EXPECT_EQ(tolv_config_get_supported_fep_watts(kBoard), 350u);
  EXPECT_EQ(tolv_config_get_fep_total_supported_fep_watts(kBoard), 700u);
  EXPECT_EQ(tolv_config_get_supported_fep_watts(kBare), 0u);
  fep_.wattage = nullptr;
  EXPECT_EQ(tolv_config_get_fep_total_supported_fep_watts(kBoard), 0u);
}

// Each getter has three errors: no block on kBare, a count of 1 with a null list, and no match,
// either for supply 9 or for an empty group. A count of 0 is reported as no match even though the
// list is null.
TEST_F(PowerSupplies, DescriptorsOfAPowerSupplyWithTheirThreeTraces) {
  install();
  struct Row {
    const char* name;
    u32 (*read)(u32, u32);
    u32 fep, value;
    const char *no_block, *no_list, *no_match;
    bool pmbus;
  } rows[] = {
      {"eeprom address", tolv_config_get_fep_eeprom_address, 2, 0x51,
       "Get Front End Powersupply EEPROM address:fep_cfg is NULL",
       "In fep EEPROM address :fep_cfg.fep_device_access is NULL",
       "returning front-end power supply eeprom address as invalid", false},
      {"eeprom bus", tolv_config_get_fep_eeprom_bus, 1, 3,
       "In get front-end power supply EEPROM bus fep_cfg config is NULL",
       "In get front-end power supply EEPROM bus:fep_cfg.fep_device_access is NULL",
       "Returning INVALID in get front-end power supply eeprom bus", false},
      {"eeprom mux", tolv_config_get_fep_eeprom_i2c_mux_channel, 2, 5,
       "In get front-end power supply EEPROM i2c mux channel:fep_cfg is NULL",
       "In get front-end power supply EEPROM i2cmux channel:fep_cfg.fep_device_access is NULL",
       "Returning INVALID in get front-end power supply EEPROM i2c mux channel", false},
      {"pmbus address", tolv_config_get_fep_pmbus_address, 2, 0x58,
       "In get front-end power supply pmbus address: fep_cfg config is NULL",
       "In get front-end power supply pmbus address: fep_cfg.fep_device_access is NULL",
       "Returning INVALID in get front-end power supply pmbus address", true},
      {"pmbus bus", tolv_config_get_fep_pmbus_bus, 2, 6, "In get front-end pmbus bus: fep_cfg config is NULL",
       "In get front-end power supply pmbus bus: fep_cfg.fep_device_access is NULL",
       "Returning INVALID in get front-end power supply pmbus bus", true},
      {"pmbus mux", tolv_config_get_fep_pmbus_i2c_mux_channel, 2, 7,
       "In get front-end power supply PMBUS i2c mux channel:fep_cfg config is NULL",
       "In get front-end power supply PMBUS i2c mux channel:fep_cfg.fep_device_access is NULL",
       "Returning INVALID in get front-end power supply PMBUS i2c mux channel", true},
  };
  for (const Row& r : rows) {
    // This is a reference into fep_, so the edits reach the installed record; saved restores the
    // group before the kBare check.
    bsp_fep_group& group = r.pmbus ? fep_.pmbus : fep_.eeprom;
    bsp_fep_group saved = group;
    vtlog_clear();
    EXPECT_EQ(r.read(kBoard, r.fep), r.value) << r.name;
    EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u) << r.name;
    EXPECT_EQ(r.read(kBoard, 9), 255u) << r.name;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.no_match)) << r.name;
    // No descriptors at all is "no match", not a missing list.
    vtlog_clear();
    group.count = 0;
    group.descs = nullptr;
    EXPECT_EQ(r.read(kBoard, r.fep), 255u) << r.name;
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, r.no_match), 1u) << r.name << vtlog_dump();
    vtlog_clear();
    group.count = 1;
    EXPECT_EQ(r.read(kBoard, r.fep), 255u) << r.name;
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, r.no_list), 1u) << r.name << vtlog_dump();
    group = saved;
    vtlog_clear();
    EXPECT_EQ(r.read(kBare, r.fep), 255u) << r.name;
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, r.no_block), 1u) << r.name << vtlog_dump();
    // The kBare read traces exactly one record.
    EXPECT_EQ(vtlog_records().size(), 1u);
  }
}

TEST_F(PowerSupplies, SignalMultiplexerAndLoadShedDescriptors) {
  install();
  EXPECT_EQ(tolv_config_get_fep_signal_address(kBoard), 0x20u);
  EXPECT_EQ(tolv_config_get_fep_signal_bus(kBoard), 8u);
  EXPECT_EQ(tolv_config_get_fep_signal_i2c_mux_channel(kBoard), 9u);
  EXPECT_EQ(tolv_config_get_fep_i2c_mux_address(kBoard), 0x1E0u);
  EXPECT_EQ(tolv_config_get_fep_loadshed_signal(kBoard), 10u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // A zero count or a null list makes the signal address, signal mux channel and mux address
  // report the block as NULL. The signal bus and load shed reads still return 255, but without a
  // trace.
  fep_.signal.count = 0;  // the group is read only within its count
  fep_.i2c_mux.descs = nullptr;
  EXPECT_EQ(tolv_config_get_fep_signal_address(kBoard), 255u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "In get front-end power supply signal address: fep_cfg config is NULL"));
  EXPECT_EQ(tolv_config_get_fep_signal_i2c_mux_channel(kBoard), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "signal i2c mux channel: fep_cfg config is NULL"));
  EXPECT_EQ(tolv_config_get_fep_i2c_mux_address(kBoard), 255u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "In get front-end power supply i2c mux address: fep_cfg config is NULL"));
  vtlog_clear();
  EXPECT_EQ(tolv_config_get_fep_signal_bus(kBoard), 255u);
  EXPECT_EQ(tolv_config_get_fep_loadshed_signal(kBare), 255u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  EXPECT_EQ(tolv_config_get_fep_signal(kBoard, 1, 11), 110u);
  EXPECT_EQ(tolv_config_get_fep_signal(kBoard, 1, 12), 0u);
  EXPECT_EQ(tolv_config_get_fep_signal(kBoard, 0, 10), 0u);
  EXPECT_EQ(tolv_config_get_fep_signal(kBare, 1, 10), 0u);
}

TEST_F(Environment, AlarmsConsoleButtonsAndResetObjects) {
  // Group id 5 appears twice; num_alarms answers 2 from the first occurrence. Reading 5 before the
  // board id is set gives 0, because alarms come from the current board. Item 2 of group 5 reads
  // 200, while item 3 and empty group 6 read 0.
  static const bsp_alarm_item kItems[] = {{1, {}, 100}, {2, {}, 200}};
  static const bsp_alarm_group kGroups[] = {{5, 2, {}, kItems}, {6, 0, {}, nullptr}, {5, 1, {}, kItems}};
  static const bsp_alarm_config kAlarms = {3, {}, kGroups};
  static bsp_console_config console;
  std::memset(&console, 0, sizeof console);
  console.desc[0].i2c_bus = 4;
  console.desc[0].i2c_addr = 0x1A2;
  console.desc[1].i2c_bus = 5;
  console.desc[1].i2c_addr = 0x33;
  static const bsp_led_config kLed = [] {
    bsp_led_config l{};
    l.mode_btn_access = 2;
    return l;
  }();
  static bsp_reset_object resets[2];
  std::memset(resets, 0, sizeof resets);
  resets[1].object_type = 7;
  resets[1].desc.access_type = 1;
  resets[1].desc.device_ctrl = 0x101;
  bsp_board_config& b = add_board(kBoard + 3, 1);
  b.alarms = &kAlarms;
  b.console = &console;
  b.beacon_btn_signal = 0x10;
  b.mode_btn_signal = 0x20;
  b.led = &kLed;
  b.reset_objects = resets;
  add_board(kBoard + 4).reset_objects = resets;  // no port table
  install();
  u32 id = kBoard + 3;
  EXPECT_EQ(tolv_config_get_num_alarms(5), 0u);  // works on the current board
  tolv_config_set_my_board_id(id);
  EXPECT_EQ(tolv_config_get_num_alarms(5), 2u);
  EXPECT_EQ(tolv_config_get_num_alarms(6), 0u);
  EXPECT_EQ(tolv_config_get_num_alarms(7), 0u);
  EXPECT_EQ(tolv_config_get_alarm_data(5, 2), 200u);
  EXPECT_EQ(tolv_config_get_alarm_data(5, 3), 0u);
  EXPECT_EQ(tolv_config_get_alarm_data(6, 1), 0u);

  // get_console(id, which) returns desc[2 + which] for which 0 to 2, while the address and bus
  // getters read desc[which]. 0x1A2 comes back as its low byte, 0xA2. Index 2 gives 255 from both
  // getters.
  for (u32 which = 0; which < 3; ++which)
    EXPECT_EQ(tolv_config_get_console(id, which), &console.desc[2 + which]);
  EXPECT_EQ(tolv_config_get_console(id, 3), nullptr);
  EXPECT_EQ(tolv_config_get_console_dev_addr(id, 0), 0xA2u);
  EXPECT_EQ(tolv_config_get_console_dev_addr(id, 1), 0x33u);
  EXPECT_EQ(tolv_config_get_console_dev_addr(id, 2), 255u);
  EXPECT_EQ(tolv_config_get_console_i2c_bus(id, 1), 5u);
  EXPECT_EQ(tolv_config_get_console_i2c_bus(id, 2), 255u);
  EXPECT_EQ(tolv_config_get_console_i2c_bus(kBare, 0), 255u);
  EXPECT_EQ(tolv_config_get_console(kBare, 0), nullptr);

  EXPECT_EQ(tolv_config_get_beacon_btn_signal(id), 0x10u);
  EXPECT_EQ(tolv_config_get_mode_btn_signal(id), 0x20u);
  // mode_btn_access 2 reads as FPGA access.
  EXPECT_EQ(tolv_config_is_mode_btn_access_fpga(id), 1u);
  EXPECT_EQ(tolv_config_is_mode_btn_access_fpga(kBare), 0u);
  EXPECT_EQ(tolv_config_get_mode_btn_signal(kUnknown), 0u);

  EXPECT_EQ(tolv_config_get_reset_obj_type(id, 1), 7u);
  EXPECT_EQ(tolv_config_get_reset_access_type(id, 1), 1u);
  EXPECT_EQ(tolv_config_get_reset_device_ctrl(id, 1), 0x101u);
  EXPECT_EQ(tolv_config_get_rst_obj_dev_access(id, 1), &resets[1].desc);
  // kBoard + 4 was added without the second argument to add_board, and its reset lookups return
  // 255 and nullptr.
  EXPECT_EQ(tolv_config_get_reset_obj_type(kBoard + 4, 1), 255u);  // needs a port table
  EXPECT_EQ(tolv_config_get_rst_obj_dev_access(kBoard + 4, 1), nullptr);
  EXPECT_EQ(tolv_config_get_reset_device_ctrl(kBare, 0), 255u);
  // The descriptor getter reads access_type straight from a pointer and gives 255 for null.
  EXPECT_EQ(tolv_config_get_device_access_type(&resets[1].desc), 1u);
  EXPECT_EQ(tolv_config_get_device_access_type(nullptr), 255u);
}

// The four values come back as thermal 1, supply 2, beacon LED 3 and multi-airflow 4. kBoard + 6,
// added without the second argument, loses only the beacon answer.
TEST_F(Environment, PlatformManagerSettings) {
  static const bsp_platform_manager_config kPm = {1, 2, 3, 4};
  add_board(kBoard + 5, 1).platform_manager = &kPm;
  add_board(kBoard + 6).platform_manager = &kPm;  // no port table
  install();
  EXPECT_EQ(tolv_config_platform_manager_is_thermal_supported(kBoard + 5), 1u);
  EXPECT_EQ(tolv_config_platform_manager_is_fep_supported(kBoard + 5), 2u);
  EXPECT_EQ(tolv_config_is_beacon_led_supported(kBoard + 5), 3u);
  EXPECT_EQ(tolv_config_is_multi_airflow_fan_supported(kBoard + 5), 4u);
  EXPECT_EQ(tolv_config_is_beacon_led_supported(kBoard + 6), 0u);
  EXPECT_EQ(tolv_config_is_multi_airflow_fan_supported(kBoard + 6), 4u);
  EXPECT_EQ(tolv_config_platform_manager_is_fep_supported(kBare), 0u);
}

}  // namespace tolv_env_test
