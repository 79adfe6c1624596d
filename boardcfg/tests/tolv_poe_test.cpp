// PoE and the PoE microcontrollers: the PoE block, MCU entries and their I2C
// access, MCU state and firmware, PoE ports, the lite check and image
// families.
#include "board_fixture.h"

namespace tolv_poe_test {

// kBoard gets the full PoE block; kBare gets mcu_supported and a PoE port but no PoE block.
constexpr u16 kBoard = 0x125;
constexpr u16 kBare = 0x126;
constexpr u16 kUnknown = 0x1234;

// Zeroes the record, then sets the given type, port range and access; i2c_addr is 0x120 + address,
// for example 0x140 for 0x20, which reads back as 0x40.
bsp_mcu_config mcu(u32 hw_type, u8 start, u8 ports, u32 access_type, u8 address) {
  bsp_mcu_config m;
  std::memset(&m, 0, sizeof m);
  m.hw_type = hw_type;
  m.start_port = start;
  m.num_ports = ports;
  m.desc.access_type = access_type;
  m.desc.device_ctrl = 0x303;
  m.desc.device_id = 4;
  m.desc.device_address = address;
  m.desc.is_i2c_device_mux = 1;
  m.desc.i2c_bus = 3;
  m.desc.i2c_channel = 2;
  m.desc.i2c_addr = 0x120 + address;
  return m;
}

// The MCU, state, firmware and PoE records are members, so the pointers in poe_ and the board
// record stay valid; tests change them after install to change later reads.
class Poe : public BoardTest {
 protected:
  void SetUp() override {
    // MCU 1 starts at 250 with 10 ports, so its end port wraps, and it uses GPIO access, so its
    // I2C reads fail.
    mcus_[0] = mcu(7, 1, 24, BSP_ACCESS_I2C, 0x20);
    mcus_[1] = mcu(8, 250, 10, BSP_ACCESS_GPIO, 0x21);
    // Sets verify-I2C 1, type 5 and mask 0x44 in order; the FPGA offset is set next.
    state_ = {1, {}, 5, {}, 0x44};
    state_.fpga_reg_offset = 0x1200;
    std::memset(&ucode_, 0, sizeof ucode_);
    ucode_.system_type = 6;
    ucode_.device_id = 0x31;
    ucode_.device_rev = 2;
    std::strcpy(ucode_.image_name, "mcu_ucode_factory.tar");
    std::memset(&poe_, 0, sizeof poe_);
    poe_.num_mcus = 2;
    poe_.mcus = mcus_;
    poe_.ilp_supported = 1;
    poe_.sensing_supported = 1;
    poe_.policing_supported = 1;
    poe_.vpow_supported = 1;
    poe_.vpowplus_supported = 2;
    poe_.fast_poe_supported = 3;
    poe_.stkpwr_supported = 4;
    poe_.rps_supported = 5;
    poe_.skip_set_fan_speed = 1;
    poe_.min_pwr_required = 30;
    poe_.ilp_num_ports = 3;
    poe_.poe_port_to_lpn = lpns_;
    poe_.mcu_state = &state_;
    poe_.mcu_ucode = &ucode_;
    poe_.max_poe_pwr_limit = 740;
    bsp_board_config& b = add_board(kBoard, 4);
    b.mcu_poe = &poe_;
    // Logical port 1 maps to PoE port 3, and port 2's 0 marks it as having no PoE port.
    b.ports[0].poe_port = 3;
    b.ports[1].poe_port = 0;
    b.mcu_supported = 1;
    b.unified_re_msg_supported = 2;
    b.incremental_xcvr_poll_required = 3;
    b.pelor_based_thermal_init_supported = 4;
    // kBare's PoE port 5 has no block behind it.
    bsp_board_config& bare = add_board(kBare, 1);
    bare.mcu_supported = 1;
    bare.ports[0].poe_port = 5;
  }
  bsp_mcu_config mcus_[2];
  bsp_mcu_state state_;
  bsp_mcu_ucode ucode_;
  const u8 lpns_[3] = {4, 2, 1};
  bsp_poe_config poe_;
};

TEST_F(Poe, BlockValuesAndTheirInvalidValues) {
  install();
  // Each row gives kBoard's value and the answer for both a board without a PoE block and an
  // unknown board; sub ports reads 24, and it drops to 0 once num_mcus is 0.
  AccessorRow<u32 (*)(u32)> rows[] = {
      {"ilp", tolv_config_is_ilp_supported, 1, 0},
      {"ilp ports", tolv_config_get_ilp_num_ports, 3, 255},
      {"sensing", tolv_config_is_sensing_supported, 1, 0},
      {"policing", tolv_config_is_policing_supported, 1, 0},
      {"vpow", tolv_config_is_vpow_supported, 1, 0},
      {"vpowplus", tolv_config_is_vpowplus_supported, 2, 0},
      {"fast", tolv_config_is_fast_poe_supported, 3, 0},
      {"stkpwr", tolv_config_is_stkpwr_supported, 4, 0},
      {"rps", tolv_config_is_rps_supported, 5, 0},
      {"limit", tolv_config_get_max_poe_pwr_limit, 740, 0},
      {"mcus", tolv_config_get_num_mcus, 2, 0},
      {"min power", tolv_config_get_min_pwr_required, 30, 255},
      {"sub ports", tolv_config_get_num_drevan_sub_ports, 24, 0},
      {"state verify", tolv_config_get_mcu_state_verify_i2c_state, 1, 0},
      {"state type", tolv_config_get_mcu_state_type, 5, 255},
      {"state fpga offset", tolv_config_get_mcu_state_fpga_reg_offset, 0x1200, 0xFFFFFFFF},
      {"state fpga mask", tolv_config_get_mcu_state_fpga_reg_mask, 0x44, 0},
      {"ucode system", tolv_config_get_mcu_ucode_system_type, 6, 255},
      {"ucode device", tolv_config_get_mcu_ucode_device_id, 0x31, 255},
      {"ucode rev", tolv_config_get_mcu_ucode_device_rev, 2, 255},
      {"mcu supported", tolv_config_is_mcu_supported, 1, 0},
      {"unified re msg", tolv_config_is_unified_re_msg_supported, 2, 0},
      {"xcvr poll", tolv_config_is_incremental_xcvr_poll_required, 3, 0},
      {"pelor thermal", tolv_config_is_pelor_based_thermal_init_supported, 4, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value) << r.name;
    EXPECT_EQ(r.read(kBare), r.invalid) << r.name << ": no PoE block";
    EXPECT_EQ(r.read(kUnknown), r.invalid) << r.name;
  }
  // The state word at 8 is the GPIO port byte when the state is not in an FPGA.
  EXPECT_EQ(tolv_config_get_mcu_state_gpio_port(kBoard), 0x00u);
  // With no FPGA offset, the gpio_port field answers.
  state_.fpga_reg_offset = 0;
  state_.gpio_port = 6;
  EXPECT_EQ(tolv_config_get_mcu_state_gpio_port(kBoard), 6u);
  EXPECT_EQ(tolv_config_get_mcu_state_gpio_port(kBare), 255u);
  // A missing state record gives the same 0xFFFFFFFF as a missing block.
  poe_.mcu_state = nullptr;
  EXPECT_EQ(tolv_config_get_mcu_state_fpga_reg_offset(kBoard), 0xFFFFFFFFu);
  poe_.num_mcus = 0;
  EXPECT_EQ(tolv_config_get_num_drevan_sub_ports(kBoard), 0u);

  // Read outside the rows because only the unknown board logs a trace, with a leading space and
  // record index 58.
  EXPECT_EQ(tolv_config_is_skip_set_fan_speed(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_skip_set_fan_speed(kBare), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_EQ(tolv_config_is_skip_set_fan_speed(kUnknown), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " NULL board specific config for board id 1234"));
  EXPECT_EQ(vtlog_records().back().index, 58u);
}

TEST_F(Poe, McuEntriesBelowTheirCount) {
  install();
  // Arguments are board and MCU index; access type reads 4 for I2C and 1 for GPIO.
  struct Row {
    const char* name;
    u32 (*read)(u32, u32);
    u32 mcu0, mcu1;
  } rows[] = {
      {"hw type", tolv_config_get_mcu_hw_type, 7, 8},
      {"access type", tolv_config_get_mcu_device_access_type, 4, 1},
      {"ctrl", tolv_config_get_mcu_device_ctrl, 0x303, 0x303},
      {"id", tolv_config_get_mcu_device_id, 4, 4},
      {"address", tolv_config_get_mcu_device_address, 0x20, 0x21},
      {"start", tolv_config_get_mcu_start_port, 1, 250},
      {"ports", tolv_config_get_mcu_num_ports, 24, 10},
      {"end", tolv_config_get_mcu_end_port, 24, 3},  // 250 + 10 - 1 wraps at 256
      // The I2C fields need an I2C access.
      {"i2c bus", tolv_config_get_mcu_i2c_bus, 3, 255},
      {"i2c channel", tolv_config_get_mcu_i2c_channel, 2, 255},
      {"i2c address", tolv_config_get_mcu_i2c_device_address, 0x40, 255},
      {"behind mux", tolv_config_get_mcu_is_i2c_device_mux, 1, 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard, 0), r.mcu0) << r.name;
    EXPECT_EQ(r.read(kBoard, 1), r.mcu1) << r.name;
    // Index 2 equals the count of 2.
    EXPECT_EQ(r.read(kBoard, 2), 255u) << r.name << ": MCU at the count";
    EXPECT_EQ(r.read(kBare, 0), 255u) << r.name;
  }
  // Behind-mux answers 0 for an unknown board, 255 for a board without MCUs.
  EXPECT_EQ(tolv_config_get_mcu_is_i2c_device_mux(kUnknown, 0), 0u);
  // An unknown board answers 255 here but 0 for the behind-mux read, and the MCU index is found by
  // matching device_address.
  EXPECT_EQ(tolv_config_get_mcu_hw_type(kUnknown, 0), 255u);
  EXPECT_EQ(tolv_config_get_mcu_num_from_addr(kBoard, 0x21), 1u);
  EXPECT_EQ(tolv_config_get_mcu_num_from_addr(kBoard, 0x22), 255u);
  EXPECT_EQ(tolv_config_get_mcu_num_from_addr(kBare, 0x20), 255u);
}

TEST_F(Poe, FirmwareRecordAndItsImageName) {
  install();
  // The family is the ucode record's address as an integer, or 0 when there is no record.
  EXPECT_EQ(tolv_config_get_mcu_ucode_family(kBoard), reinterpret_cast<uintptr_t>(&ucode_));
  EXPECT_EQ(tolv_config_get_mcu_ucode_family(kBare), 0u);
  EXPECT_STREQ(tolv_config_get_mcu_ucode_image_name(kBoard), "mcu_ucode_factory.tar");
  // The name is ucode_.image_name itself, so set_mcu_ucode_image_name rewrites that buffer.
  EXPECT_EQ(tolv_config_get_mcu_ucode_image_name(kBoard), ucode_.image_name);
  tolv_config_set_mcu_ucode_image_name(kBoard, 2);
  EXPECT_STREQ(tolv_config_get_mcu_ucode_image_name(kBoard), "mcu_ucode_bundle_6_2_0.tar");
  // Both 1 and 3 give the classic name.
  tolv_config_set_mcu_ucode_image_name(kBoard, 1);
  EXPECT_STREQ(tolv_config_get_mcu_ucode_image_name(kBoard), "mcu_ucode_bundle_classic_6_2_0.tar");
  tolv_config_set_mcu_ucode_image_name(kBoard, 3);
  EXPECT_STREQ(tolv_config_get_mcu_ucode_image_name(kBoard), "mcu_ucode_bundle_classic_6_2_0.tar");
  // Boards without firmware records accept the call and change nothing that can be read.
  tolv_config_set_mcu_ucode_image_name(kBare, 2);
  tolv_config_set_mcu_ucode_image_name(kUnknown, 2);
  EXPECT_EQ(tolv_config_get_mcu_ucode_image_name(kBare), nullptr);
  poe_.mcu_ucode = nullptr;
  EXPECT_EQ(tolv_config_get_mcu_ucode_family(kBoard), 0u);
  EXPECT_EQ(tolv_config_get_mcu_ucode_image_name(kBoard), nullptr);
}

TEST_F(Poe, PoePortsBothWays) {
  install();
  // PoE ports are 1-based into lpns_: PoE port 1 gives lpns_[0] = 4, and 0 and 4 fall outside the
  // three entries.
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBoard, 1), 4u);
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBoard, 3), 1u);  // the last table byte
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBoard, 0), 255u);
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBoard, 4), 255u);
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBare, 1), 255u);
  // The reverse reads the port record: logical port 1 holds PoE port 3, and port 5 is past the
  // four ports.
  EXPECT_EQ(tolv_config_lpn_to_poe_port(kBoard, 1), 3u);
  EXPECT_EQ(tolv_config_lpn_to_poe_port(kBoard, 5), 255u);
  // Logical port 1 (PoE port 3) is an ILP port; port 2, with PoE port 0, is not.
  EXPECT_EQ(tolv_config_is_ilp_port(kBoard, 1), 1u);
  EXPECT_EQ(tolv_config_is_ilp_port(kBoard, 2), 0u);
  EXPECT_EQ(tolv_config_is_ilp_port(kBare, 1), 0u);  // a PoE port number, but no PoE
  EXPECT_EQ(tolv_config_is_ilp_port(kBoard, 5), 0u);
  // Once ILP support is off, no port is an ILP port.
  poe_.ilp_supported = 0;
  EXPECT_EQ(tolv_config_is_ilp_port(kBoard, 1), 0u);
  poe_.poe_port_to_lpn = nullptr;
  EXPECT_EQ(tolv_config_poe_port_to_lpn(kBoard, 1), 255u);
}

TEST_F(Poe, HighPriorityPortLimit) {
  install();
  struct Row {
    u32 board;
    u8 limit;
    u32 limited;
  } rows[] = {{8208, 12, 1},   {16, 12, 1}, {8222, 12, 1},    {kBoard, 3, 0},
              {kBare, 255, 0}, {0, 255, 0}, {0xFFFF, 255, 0}, {8210, 255, 0}};
  // Boards 8208, 16 and 8222 have no records but still answer 1 with limit 12; kBoard answers 0
  // and still writes 3, and the others write 255.
  for (const Row& r : rows) {
    u8 limit = 0;
    EXPECT_EQ(tolv_config_has_high_priority_port_limit(r.board, &limit), r.limited) << r.board;
    EXPECT_EQ(limit, r.limit) << r.board;
  }
  // A null limit pointer still gets the answer 1.
  EXPECT_EQ(tolv_config_has_high_priority_port_limit(8208, nullptr), 1u);
}

class PoeLite : public Poe {
 protected:
  void add_orlith() {
    bsp_board_config& b = add_board(0x50, 1);  // an orlith board with PoE
    b.mcu_poe = &poe_;
  }
};

// Orlith boards pass on their id; other boards with PoE need the marker file, and all need ILP
// support.
TEST_F(PoeLite, OnlyOrlithOrDravelBoardsWithPoe) {
  add_orlith();
  install();
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(0x50), 1u);
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kBoard), 0u);  // not orlith, no marker
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kBare), 0u);
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kUnknown), 0u);
  // The file is empty, so only its presence counts.
  root_.write_file("/tmp/platform_info/DRAVEL_INFO", "");
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kBoard), 1u);
  poe_.ilp_supported = 0;
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kBoard), 0u);
  // MCU_UPGRADE was read once across every check above.
  EXPECT_EQ(pardo_test_getmonvar_calls("MCU_UPGRADE"), 1u);
}

TEST_F(PoeLite, McuUpgradeNoTurnsTheCheckOffForTheProcess) {
  add_orlith();
  install();
  pardo_test_set_monvar("MCU_UPGRADE", "NO");
  // Board 0x50 then reads NO and turns the check off; after "yes" it stays off with no second
  // read.
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(kBare), 0u);  // no PoE block: the variable is not read yet
  EXPECT_EQ(pardo_test_getmonvar_calls("MCU_UPGRADE"), 0u);
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(0x50), 0u);
  pardo_test_set_monvar("MCU_UPGRADE", "yes");
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(0x50), 0u);
  EXPECT_EQ(pardo_test_getmonvar_calls("MCU_UPGRADE"), 1u);
}

TEST_F(PoeLite, OtherValuesKeepTheCheckOn) {
  add_orlith();
  install();
  // After "nope" the check stays on, and setting "no" afterwards does not change the answer.
  pardo_test_set_monvar("MCU_UPGRADE", "nope");
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(0x50), 1u);
  pardo_test_set_monvar("MCU_UPGRADE", "no");
  EXPECT_EQ(tolv_config_is_suppport_poe_lite(0x50), 1u);
}

TEST_F(PoeLite, ControllerRegisterDecodeOfTheCurrentBoard) {
  install();
  // The check uses the current board id; it answers 0 before any id is set.
  EXPECT_EQ(tolv_config_is_suppport_poe_cont_reg_decode(), 0u);
  tolv_config_set_my_board_id(0x1050);  // orlith by its low twelve bits
  EXPECT_EQ(tolv_config_is_suppport_poe_cont_reg_decode(), 1u);
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_is_suppport_poe_cont_reg_decode(), 0u);
  // The marker file turns the check on for board 0x125, which does not pass by its id.
  root_.write_file("/tmp/platform_info/VASTREL_INFO", "");
  EXPECT_EQ(tolv_config_is_suppport_poe_cont_reg_decode(), 1u);
}

TEST_F(Poe, ImageFamilyByBoardAndImageType) {
  for (u16 id : {u16{6}, u16{7}, u16{8}, u16{8198}, u16{1}, u16{5}, u16{16}, u16{19}, u16{16416}, u16{16389}})
    add_board(id);
  // The family depends on both board and image type: board 1 gives 64 for image 16 but 255 for 18,
  // and image types 20 and 0 give 63 on registered boards.
  install();
  struct Row {
    u32 board, image;
    u32 family;
  } rows[] = {{6, 18, 65}, {7, 19, 65},  {8198, 18, 65},      {8, 18, 255},    {1, 18, 255},  {1, 16, 64},
              {5, 17, 64}, {16, 16, 64}, {16389, 17, 64},     {16416, 16, 64}, {19, 16, 255}, {6, 16, 255},
              {6, 20, 63}, {19, 0, 63},  {kUnknown, 20, 255}, {16390, 18, 255}};  // no record
  // Board 0x1234 is not registered, so it gets 255 even for image type 20.
  for (const Row& r : rows)
    EXPECT_EQ(tolv_config_get_image_family_type(r.board, r.image), r.family) << r.board << "/" << r.image;
}

}  // namespace tolv_poe_test
