// FRU slots: module types, presence and identity devices, common devices,
// module voltage rails, the fixed FRU numbering and module admission.
#include "board_fixture.h"
#include "ordo_test.h"
#include "selva.h"
#include "selva_test.h"

namespace tolv_fru_test {

// Board registered by the Fru fixture; kUnknown never is.
constexpr u16 kBoard = 0x25;
constexpr u16 kUnknown = 0x1234;

// Builds a GPIO descriptor whose device_ctrl 0x1F1 and gpio_direction 0x102 are expected back as
// their low bytes, 0xF1 and 2. Everything left unset, next included, is zero.
device_access_desc gpio(u8 address, u8 port, u8 channel) {
  device_access_desc d;
  std::memset(&d, 0, sizeof d);
  d.access_type = BSP_ACCESS_GPIO;
  d.device_ctrl = 0x1F1;
  d.device_id = 3;
  d.device_address = address;
  d.gpio_port = port;
  d.ioexp_channel = channel;
  d.gpio_direction = 0x102;
  d.ioexp_bus = 6;
  return d;
}

// Board kBoard: slot 0 takes modules 8 (two ports), 45 (one port) and 44
// (with a voltage rail, listed twice); slot 1 lists two types but has no type
// array.
class Fru : public BoardTest {
 protected:
  // Type indexes 2 and 3 share fru id 44, so lookups by fru id must stop at the first. Slot 1 has
  // a type count of 2 but no array, and every accessor is expected to treat it like a missing
  // slot.
  void SetUp() override {
    types_[0] = make_type(8, 2);
    types_[0].led_hotswappable = 1;
    types_[0].phy_enable_delay = 250;
    types_[1] = make_type(45, 1);
    types_[1].olvd_csr_support = 1;
    types_[1].sfp_type_40g = 1;
    types_[2] = make_type(44, 0);
    types_[2].volt_rail = &rail_;
    types_[3] = make_type(44, 4);
    std::memset(slots_, 0, sizeof slots_);
    slots_[0].num_fru_types = 4;
    slots_[0].fru_types = types_;
    slots_[1].num_fru_types = 2;
    bsp_board_config& b = add_board(kBoard, 4);
    b.num_fru_module_slots = 2;
    b.fru_module_slots = slots_;
  }

  // Ports get lpns 49, 50 and so on. A type with no ports keeps a null port array.
  bsp_fru_type_config make_type(u16 fru_id, u8 ports) {
    bsp_fru_type_config t;
    std::memset(&t, 0, sizeof t);
    t.fru_id = fru_id;
    t.num_ports = ports;
    if (ports) {
      t.ports = new_ports(ports);
      for (u8 i = 0; i < ports; ++i) t.ports[i].lpn = static_cast<u8>(49 + i);
    }
    return t;
  }

  // These are the values the voltage-rail getters expect back for module 44, among them v_min -5
  // and v_scaled 3300.
  bsp_volt_rail rail_ = {"NM_3V3", 2, 0x40, 5, -5, 1, {}, 3300, 1, {}};
  // Type entries of slot 0 in index order: 8, 45, 44 with the rail, and 44 with four ports.
  bsp_fru_type_config types_[4];
  bsp_fru_module_config slots_[2];
};

// Arguments are board, slot and type index. Each failing call moves one of them past its range.
TEST_F(Fru, SlotAndTypeValuesWithTheirInvalidValues) {
  install();
  AccessorRow<u32 (*)(u32, u32, u32)> rows[] = {
      {"id", tolv_config_get_frumod_id, 45, 255},
      {"ports", tolv_config_get_frumod_num_of_ports, 1, 255},
      {"olvd csr", tolv_config_frumod_is_olvd_csr_support, 1, 0},
  };
  // Type index 4 equals slot 0's count, slot 2 equals the board's count, and slot 1 fails for its
  // missing array.
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard, 0, 1), r.value) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 4), r.invalid) << r.name << ": type index at the count";
    EXPECT_EQ(r.read(kBoard, 1, 0), r.invalid) << r.name << ": no type array";
    EXPECT_EQ(r.read(kBoard, 2, 0), r.invalid) << r.name << ": slot at the count";
    EXPECT_EQ(r.read(kUnknown, 0, 1), r.invalid) << r.name;
  }
  // For type index 9, the PHY enable delay fails with 0 and the hot-swappable LED flag with 255.
  EXPECT_EQ(tolv_config_get_frumod_phy_enable_delay(kBoard, 0, 0), 250u);
  EXPECT_EQ(tolv_config_get_frumod_phy_enable_delay(kBoard, 0, 9), 0u);
  EXPECT_EQ(tolv_config_frumod_is_led_hotswappable(kBoard, 0, 0), 1u);
  EXPECT_EQ(tolv_config_frumod_is_led_hotswappable(kBoard, 0, 9), 255u);
  // The count includes both entries for module 44.
  EXPECT_EQ(tolv_config_get_num_supported_fru_modules(kBoard, 0), 4u);
  EXPECT_EQ(tolv_config_get_num_supported_fru_modules(kBoard, 1), 255u);  // no type array
  EXPECT_EQ(tolv_config_get_num_supported_fru_modules(kBoard, 2), 255u);
  EXPECT_EQ(tolv_config_get_num_supported_fru_modules(kUnknown, 0), 255u);
}

TEST_F(Fru, LookupsByFruIdTakeTheFirstMatchingType) {
  install();
  for (auto idx : {tolv_config_get_fru_idx, tolv_config_frumod_get_fru_index}) {
    // Arguments are board, slot and fru id. Fru id 44 is listed at indexes 2 and 3, and the first,
    // 2, is expected.
    EXPECT_EQ(idx(kBoard, 0, 44), 2u);
    EXPECT_EQ(idx(kBoard, 0, 8), 0u);
    EXPECT_EQ(idx(kBoard, 0, 47), 255u);
    EXPECT_EQ(idx(kBoard, 1, 8), 255u);  // slot without a type array
    EXPECT_EQ(idx(kBoard, 2, 8), 255u);
    EXPECT_EQ(idx(kUnknown, 0, 8), 255u);
  }
  // Returns the type entry itself, so its address equals types_[2].
  EXPECT_EQ(tolv_find_board_fru_module_config(kBoard, 0, 44), &types_[2]);
  EXPECT_EQ(tolv_find_board_fru_module_config(kBoard, 1, 8), nullptr);
  // The 40G flag is looked up by fru id. It reads 0 both for an unlisted id and for a listed type
  // without the flag.
  EXPECT_EQ(tolv_config_is_fru_sfp_type_40G(kBoard, 0, 45), 1u);
  EXPECT_EQ(tolv_config_is_fru_sfp_type_40G(kBoard, 0, 8), 0u);
  EXPECT_EQ(tolv_config_is_fru_sfp_type_40G(kBoard, 0, 47), 0u);
  // Expected 1 for slot 0, and 255 for slot 1, whose type array is missing.
  EXPECT_EQ(tolv_config_get_venhalt_index(kBoard, 0), 1u);
  EXPECT_EQ(tolv_config_get_venhalt_index(kBoard, 1), 255u);
  // Arguments are board, slot, fru id and lpn. lpn 50 is module 8's second port; lpn 51 is on no
  // port of it.
  EXPECT_EQ(tolv_find_matching_fru_port(kBoard, 0, 8, 50), 1u);
  EXPECT_EQ(tolv_find_matching_fru_port(kBoard, 0, 8, 51), 0u);
  // The first entry of module 44 has no ports; the second is not looked at.
  EXPECT_EQ(tolv_find_matching_fru_port(kBoard, 0, 44, 49), 0u);
  EXPECT_EQ(tolv_find_matching_fru_port(kUnknown, 0, 8, 49), 0u);
}

TEST_F(Fru, FixedFruNumbering) {
  const u32 ids[] = {8,   9,  10, 0,  44, 45,  74,  47,  48,  77,  807,
                     808, 57, 58, 59, 60, 123, 809, 826, 126, 125, 124};
  // The fixed table maps FRU numbers 1..22 to ids. Both 7 and 0 are passed as the board argument
  // with consistent results.
  for (u32 n = 1; n <= 22; ++n) EXPECT_EQ(tolv_config_get_fru_id(7, n), ids[n - 1]) << n;
  EXPECT_EQ(tolv_config_get_fru_id(0, 0), 0u);
  // 0 and 23 are outside the table and give 0.
  EXPECT_EQ(tolv_config_get_fru_id(0, 23), 0u);

  install();
  // The numbered lookups below use the board set as my board, not an argument.
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_fru_index(1), 0u);    // module 8
  EXPECT_EQ(tolv_config_get_fru_index(6), 1u);    // module 45
  EXPECT_EQ(tolv_config_get_fru_index(5), 2u);    // module 44
  EXPECT_EQ(tolv_config_get_fru_index(4), 255u);  // no module
  EXPECT_EQ(tolv_config_get_fru_index(2), 255u);  // module 9 is not listed
  EXPECT_EQ(tolv_config_get_fru_index(0), 255u);
  EXPECT_EQ(tolv_config_get_fru_index(23), 255u);
  // Expected 4 for this board, and 0 once my board id is unknown.
  EXPECT_EQ(tolv_config_get_max_fru_ports(), 4u);
  tolv_config_set_my_board_id(kUnknown);
  EXPECT_EQ(tolv_config_get_fru_index(1), 255u);
  EXPECT_EQ(tolv_config_get_max_fru_ports(), 0u);
}

TEST_F(Fru, ModuleVoltageRailsAreSearchedInSlotZero) {
  install();
  // Lookups are by board and fru id. Module 44's first entry, which carries the rail, is the one
  // that answers.
  EXPECT_STREQ(tolv_config_get_fru_volt_rail_name(kBoard, 44), "NM_3V3");
  EXPECT_EQ(tolv_config_get_fru_volt_rail_pm_bus(kBoard, 44), 2u);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_dev_addr(kBoard, 44), 0x40u);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_v_max(kBoard, 44), 5u);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_v_min(kBoard, 44), -5);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_page(kBoard, 44), 1u);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_v_scaled(kBoard, 44), 3300u);
  EXPECT_EQ(tolv_config_is_fru_volt_rail_marginable(kBoard, 44), 1u);
  // Failure values differ by getter: nullptr for the name, -1 for v_min, 0 for marginable, and 255
  // for the rest.
  for (u32 fru : {8u, 47u}) {  // no rail; not listed
    EXPECT_EQ(tolv_config_get_fru_volt_rail_name(kBoard, fru), nullptr);
    EXPECT_EQ(tolv_config_get_fru_volt_rail_pm_bus(kBoard, fru), 255u);
    EXPECT_EQ(tolv_config_get_fru_volt_rail_v_min(kBoard, fru), -1);
    EXPECT_EQ(tolv_config_get_fru_volt_rail_v_scaled(kBoard, fru), 255u);
    EXPECT_EQ(tolv_config_is_fru_volt_rail_marginable(kBoard, fru), 0u);
  }
  EXPECT_EQ(tolv_config_get_fru_volt_rail_page(kUnknown, 44), 255u);
}

TEST_F(Fru, PresenceAndEepromDescriptorsWithTheirAccessTypeRules) {
  // Static so the next pointer stays valid. It differs from the inline descriptor only in address,
  // port and channel, which is why only those rows change when linked.
  static device_access_desc linked = gpio(0x31, 7, 2);
  slots_[0].detection = gpio(0x22, 5, 4);
  slots_[0].detection.next = &linked;
  slots_[0].eeprom.access_type = BSP_ACCESS_GPIO;  // the EEPROM fields are read whatever the type
  slots_[0].eeprom.device_ctrl = 0x302;
  slots_[0].eeprom.device_id = 9;
  slots_[0].eeprom.i2c_bus = 4;
  slots_[0].eeprom.i2c_channel = 1;
  // Expected back as 0x54, and is_i2c_device_mux 2 below is expected back as 1.
  slots_[0].eeprom.i2c_addr = 0x154;
  slots_[0].eeprom.is_i2c_device_mux = 2;
  install();

  // inline_value and linked_value are what the third argument 0 and 7 return; the test passes 7 to
  // reach the linked descriptor.
  struct Row {
    const char* name;
    u32 (*read)(u32, u32, u32);
    u32 inline_value, linked_value, invalid;
  } rows[] = {
      {"det type", tolv_config_get_fru_detection_device_access_type, 1, 1, 255},
      {"det ctrl", tolv_config_get_fru_detection_device_ctrl, 0xF1, 0xF1, 255},
      {"det id", tolv_config_get_fru_detection_device_id, 3, 3, 255},
      {"det address", tolv_config_get_fru_detection_device_address, 0x22, 0x31, 255},
      {"det mux", tolv_config_get_fru_detection_is_i2c_device_mux, 0, 0, 0},
      {"det port", tolv_config_get_fru_detection_gpio_port, 5, 7, 255},
      {"det channel", tolv_config_get_fru_detection_gpio_channel, 4, 2, 255},
      {"det direction", tolv_config_get_fru_detection_gpio_direction, 2, 2, 255},
      {"det ioexp bus", tolv_config_get_fru_detection_ioexp_bus, 6, 6, 255},
      // Types 2 and 4 are required of these; the inline descriptor is GPIO.
      {"det fpga reg", tolv_config_get_fru_detection_fpga_register, 255, 255, 255},
      {"det fpga mask", tolv_config_get_fru_detection_fpga_mask, 255, 255, 255},
      {"det i2c bus", tolv_config_get_fru_detection_i2c_bus, 255, 255, 255},
      {"det i2c channel", tolv_config_get_fru_detection_i2c_channel, 255, 255, 255},
      {"det i2c address", tolv_config_get_fru_detection_i2c_device_address, 255, 255, 255},
      // The EEPROM descriptor links nothing.
      {"eeprom type", tolv_config_get_fru_eeprom_device_access_type, 1, 255, 255},
      {"eeprom ctrl", tolv_config_get_fru_eeprom_device_ctrl, 2, 255, 255},
      {"eeprom id", tolv_config_get_fru_eeprom_device_id, 9, 255, 255},
      {"eeprom bus", tolv_config_get_fru_eeprom_i2c_bus, 4, 255, 255},
      {"eeprom channel", tolv_config_get_fru_eeprom_i2c_channel, 1, 255, 255},
      {"eeprom address", tolv_config_get_fru_eeprom_i2c_device_address, 0x54, 255, 255},
      {"eeprom mux", tolv_config_get_fru_eeprom_is_i2c_device_mux, 1, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard, 0, 0), r.inline_value) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 7), r.linked_value) << r.name << " linked";
    // Slot 2 is past the board's two slots.
    EXPECT_EQ(r.read(kBoard, 2, 0), r.invalid) << r.name << " missing slot";
    EXPECT_EQ(r.read(kUnknown, 0, 0), r.invalid) << r.name << " unknown board";
  }
}

TEST_F(Fru, DetectionFieldsOfFpgaAndI2cDescriptors) {
  slots_[0].detection.access_type = BSP_ACCESS_FPGA;
  slots_[0].detection.fpga_register = 0x1234;
  slots_[0].detection.fpga_mask = 0x180;
  slots_[1].detection.access_type = BSP_ACCESS_I2C;
  slots_[1].detection.i2c_bus = 3;
  slots_[1].detection.i2c_channel = 2;
  slots_[1].detection.i2c_addr = 0x1A2;
  install();
  // FPGA fields are expected as low bytes: register 0x1234 reads as 0x34 and mask 0x180 as 0x80.
  // The GPIO port fails because the descriptor is now FPGA.
  EXPECT_EQ(tolv_config_get_fru_detection_fpga_register(kBoard, 0, 0), 0x34u);
  EXPECT_EQ(tolv_config_get_fru_detection_fpga_mask(kBoard, 0, 0), 0x80u);
  EXPECT_EQ(tolv_config_get_fru_detection_gpio_port(kBoard, 0, 0), 255u);
  // Slot 1 has no type array: its devices answer like a missing slot's.
  EXPECT_EQ(tolv_config_get_fru_detection_i2c_bus(kBoard, 1, 0), 255u);
  EXPECT_EQ(tolv_config_get_fru_device_access(kBoard, 1, 0), nullptr);
  // Assigning the type array after install() makes slot 1's detection descriptor readable, so the
  // accessors consult the live slot.
  slots_[1].fru_types = types_;
  EXPECT_EQ(tolv_config_get_fru_detection_i2c_bus(kBoard, 1, 0), 3u);
  EXPECT_EQ(tolv_config_get_fru_detection_i2c_channel(kBoard, 1, 0), 2u);
  // 0x1A2 is expected back as 0xA2.
  EXPECT_EQ(tolv_config_get_fru_detection_i2c_device_address(kBoard, 1, 0), 0xA2u);
  EXPECT_EQ(tolv_config_get_fru_detection_i2c_bus(kBoard, 1, 1), 255u);  // no linked descriptor
}

// Common devices are numbered 1..8 by the last argument. A third argument of 0 reads the inline
// descriptor and 1 the linked one.
TEST_F(Fru, CommonDevicesOneToEight) {
  // Static, and turned into an I2C descriptor, so a linked read shows type 4 and address 0x44.
  static device_access_desc linked = gpio(0x44, 1, 1);
  linked.access_type = BSP_ACCESS_I2C;
  device_access_desc* commons[] = {&slots_[0].common_1, &slots_[0].common_2, &slots_[0].common_3,
                                   &slots_[0].common_4, &slots_[0].common_5, &slots_[0].common_6,
                                   &slots_[0].common_7, &slots_[0].common_8};
  // Device n gets address 0x20 + n, port n and channel 10 + n. For example, device 3 has address
  // 0x23, port 3 and channel 13.
  for (u8 n = 1; n <= 8; ++n) *commons[n - 1] = gpio(static_cast<u8>(0x20 + n), n, static_cast<u8>(10 + n));
  slots_[0].common_3.next = &linked;
  // Device 5 is made I2C and left out of the loop; its GPIO port fails below.
  slots_[0].common_5.access_type = BSP_ACCESS_I2C;
  install();
  for (u32 n = 1; n <= 8; ++n) {
    if (n == 5) continue;
    EXPECT_EQ(tolv_config_get_fru_common_device_access_type(kBoard, 0, 0, n), 1u) << n;
    EXPECT_EQ(tolv_config_get_fru_common_device_address(kBoard, 0, 0, n), 0x20 + n) << n;
    EXPECT_EQ(tolv_config_get_fru_common_gpio_port(kBoard, 0, 0, n), n) << n;
    EXPECT_EQ(tolv_config_get_fru_common_gpio_channel(kBoard, 0, 0, n), 10 + n) << n;
  }
  // Fields from the gpio() builder: 0x1F1 reads as 0xF1 and 0x102 as 2.
  EXPECT_EQ(tolv_config_get_fru_common_device_ctrl(kBoard, 0, 0, 1), 0xF1u);
  EXPECT_EQ(tolv_config_get_fru_common_device_id(kBoard, 0, 0, 1), 3u);
  EXPECT_EQ(tolv_config_get_fru_common_ioexp_bus(kBoard, 0, 0, 1), 6u);
  EXPECT_EQ(tolv_config_get_fru_common_gpio_direction(kBoard, 0, 0, 1), 2u);
  // Linked: the linked descriptor's fields, the type tested on the inline one.
  EXPECT_EQ(tolv_config_get_fru_common_device_access_type(kBoard, 0, 1, 3), 4u);
  EXPECT_EQ(tolv_config_get_fru_common_device_address(kBoard, 0, 1, 3), 0x44u);
  // Device 4 has no linked descriptor.
  EXPECT_EQ(tolv_config_get_fru_common_device_address(kBoard, 0, 1, 4), 255u);
  // A device that is not an expander pin, and numbers outside 1..8.
  EXPECT_EQ(tolv_config_get_fru_common_gpio_port(kBoard, 0, 0, 5), 255u);
  // 0 and 9 lie outside the numbering and fail for every field.
  for (u32 n : {0u, 9u}) {
    EXPECT_EQ(tolv_config_get_fru_common_device_ctrl(kBoard, 0, 0, n), 255u) << n;
    EXPECT_EQ(tolv_config_get_fru_common_device_access_type(kBoard, 0, 0, n), 255u) << n;
  }
  EXPECT_EQ(tolv_config_get_fru_common_gpio_port(kBoard, 2, 0, 1), 255u);

  // Returns the descriptor's address. 0 is the detection descriptor and 1..8 the common devices;
  // 9, a missing slot or an unknown board gives nullptr.
  EXPECT_EQ(tolv_config_get_fru_device_access(kBoard, 0, 0), &slots_[0].detection);
  for (u32 n = 1; n <= 8; ++n)
    EXPECT_EQ(tolv_config_get_fru_device_access(kBoard, 0, n), commons[n - 1]) << n;
  EXPECT_EQ(tolv_config_get_fru_device_access(kBoard, 0, 9), nullptr);
  EXPECT_EQ(tolv_config_get_fru_device_access(kBoard, 2, 0), nullptr);
  EXPECT_EQ(tolv_config_get_fru_device_access(kUnknown, 0, 0), nullptr);
}

// Resets the allocator test hooks before and after each test, so the live and allocation counts
// start at zero.
class DeviceAccessData : public ::testing::Test {
 protected:
  void SetUp() override { selva_test_reset(); }
  void TearDown() override { selva_test_reset(); }
};

TEST_F(DeviceAccessData, BuildsAGpioExpanderDescriptorTheCallerFrees) {
  // Argument order is mux, bus, mux address, channel, address, port, expander channel and data.
  // The expectations show bus landing in ioexp_bus and channel in mux_channel.
  u8 mux = 1, bus = 2, channel = 3, address = 0x21, port = 4, ioexp_channel = 5;
  u16 mux_addr = 0x1E0;
  u32 data = 0xABCD;
  device_access_desc* d =
      tolv_update_device_access_data(&mux, &bus, &mux_addr, &channel, &address, &port, &ioexp_channel, &data);
  ASSERT_NE(d, nullptr);
  // Exactly one live allocation, owned by the caller and released with __selva_free.
  EXPECT_EQ(selva_test_live_count(), 1);
  // Access type and device control are fixed at 1, and mux 1 is mirrored into is_i2c_device_mux.
  EXPECT_EQ(d->access_type, 1u);
  EXPECT_EQ(d->device_ctrl, 1u);
  EXPECT_EQ(d->is_i2c_device_mux, 1);
  EXPECT_EQ(d->mux, 1);
  EXPECT_EQ(d->mux_addr, 0x1E0);
  EXPECT_EQ(d->mux_channel, 3);
  EXPECT_EQ(d->ioexp_bus, 2);
  EXPECT_EQ(d->device_address, 0x21);
  EXPECT_EQ(d->gpio_port, 4);
  EXPECT_EQ(d->ioexp_channel, 5);
  EXPECT_EQ(d->gpio_data, 0xABCDu);
  EXPECT_EQ(d->next, nullptr);
  __selva_free(d, SELVA_SITE);

  // With mux 0, the mux address and channel are expected to be 0 even though nonzero values are
  // passed.
  mux = 0;
  d = tolv_update_device_access_data(&mux, &bus, &mux_addr, &channel, &address, &port, &ioexp_channel, &data);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mux_addr, 0);
  EXPECT_EQ(d->mux_channel, 0);
  EXPECT_EQ(d->is_i2c_device_mux, 0);
  __selva_free(d, SELVA_SITE);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(DeviceAccessData, AllocationFailureAndMissingArgumentsBuildNothing) {
  u8 v = 1;
  u16 w = 2;
  u32 data = 3;
  // The first allocation fails, so the first call returns nullptr. The calls with a null data or
  // mux pointer also return nullptr, and the allocation count of 1 shows they never tried to
  // allocate.
  selva_test_fail_nth(1);
  EXPECT_EQ(tolv_update_device_access_data(&v, &v, &w, &v, &v, &v, &v, &data), nullptr);
  EXPECT_EQ(tolv_update_device_access_data(&v, &v, &w, &v, &v, &v, &v, nullptr), nullptr);
  EXPECT_EQ(tolv_update_device_access_data(nullptr, &v, &w, &v, &v, &v, &v, &data), nullptr);
  EXPECT_EQ(selva_test_live_count(), 0);
  EXPECT_EQ(selva_test_alloc_count(), 1u);
}

class FruPermit : public BoardTest {
 protected:
  // Reset the key store so each test starts with no boot-mode value.
  void SetUp() override { ordo_test_reset(); }
  void TearDown() override { ordo_test_reset(); }
  // Key under which the tests store the chassis boot mode.
  static constexpr const char* kMode = "ORDOKEY_CHASSIS_ATTRS_BOOT_DEVICE_MODE_QUORRA";
};

TEST_F(FruPermit, ByBoardModelAndBootMode) {
  struct Row {
    u16 board;
    bool boot_mode;
    const char* pid;
    u32 fru;
    u32 permitted;
  } rows[] = {
      // Model 0, not pembrik: anything.
      {0x125, false, "QR-ZS-NM-2Q", 44, 1},
      {0x125, true, "ZS-NM-2Q", 47, 1},
      // Models 8 and 13: the sub-brand's modules only (case-insensitive prefix).
      {24690, false, "QR-ZS-NM-2Q", 9, 1},
      {28786, true, "qr-zs-nm-2q", 9, 1},
      {24690, false, "ZS-NM-2Q", 44, 0},
      {24690, false, "QR-Z", 44, 0},
      // Pembrik and other model-coded boards: the chassis boot mode decides.
      {1, false, "QR-ZS-NM-2Q", 44, 0},
      {1, false, "ZS-NM-2Q", 47, 1},
      {49, false, "Qr-zS-NM-8X", 45, 0},
      {1, true, "ZS-NM-2Q", 44, 1},
      {1, true, "ZS-NM-8X-B", 47, 0},
      {49, true, "QR-ZS-NM-8X", 45, 1},
      {20561, true, "ZS", 123, 1},
      {20561, true, "ZS", 126, 0},
  };
  for (const Row& r : rows) {
    // Boot mode is stored under kMode and my board id is set before each call. Permit takes the
    // pid, the reserved prefix and the fru id.
    ordo_test_set(1, kMode, r.boot_mode);
    tolv_config_set_my_board_id(r.board);
    EXPECT_EQ(tolv_config_fru_permit(r.pid, "QR-ZS-", r.fru), r.permitted)
        << r.board << " " << r.pid << " boot mode " << r.boot_mode;
  }
  // A null pid or a null prefix permits.
  EXPECT_EQ(tolv_config_fru_permit(nullptr, "QR-ZS-", 44), 1u);
  EXPECT_EQ(tolv_config_fru_permit("ZS", nullptr, 44), 1u);
  // A debug line naming pid ZS and prefix QR-ZS-, as passed by the 20561 rows, is expected to have
  // been traced.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Fru Pid ZS, res_fru_prefix QR-ZS-"));
}

}  // namespace tolv_fru_test
