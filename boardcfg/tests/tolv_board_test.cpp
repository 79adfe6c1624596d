// Board-level values of the board record and the single-field port-entry
// values, at their edges.
#include "board_fixture.h"

namespace tolv_board_test {

constexpr u16 kBoard = 0x25;
// No record has this id, so every lookup with it must return the invalid value.
constexpr u16 kUnknown = 0x1234;

class BoardRecord : public BoardTest {};

TEST_F(BoardRecord, ScalarValuesAndTheirInvalidValues) {
  static const u32 kArch = 0x12345678;
  static const u32 kMbist = 7;
  // The first member is the level: its low byte, 12, is the scale level, while the default compat
  // level is the whole 0x10C.
  static const bsp_stack_compat kCompat = {0x10C, 0, 0, 0};
  // Present only so that the delayed-link flag can be read; without a PoE block it reads 0.
  static const bsp_poe_config kPoe = {};
  bsp_board_config& b = add_board(kBoard);
  b.major_revision = 3;
  b.minor_revision = 4;
  b.board_version = 5;
  b.board_priority = 6;
  b.num_asics = 2;
  b.num_fru_module_slots = 1;
  b.mdc_freq_select = 0x1A2;
  b.fpga_type = 0x10001;
  b.cpu_type = 0x20002;
  b.cpu_arch = &kArch;
  b.post_mbist = &kMbist;
  b.asic_workaround = 0x80;
  b.olvd_mbist_config = 9;
  b.version_warning_required = 1;
  b.num_dims = 3;
  b.fpga_rst_required = 1;
  b.aux_pwr_signal = 0x44;
  b.eee_workaround_reqd = 1;
  b.eee_status_workaround_reqd = 1;
  b.delayed_link_status = 1;
  b.mcu_poe = &kPoe;
  b.use_fake_temp = 5;
  b.stack_compat = &kCompat;
  install();

  // Several accessors return only part of the field: mdc 0x1A2 reads 0xA2, cpu arch 0x12345678
  // reads 0x5678, and fake temp 5 and aux signal 0x44 read as 1. Invalid values are 255, 0 for
  // flags, and 1 for the DIMM count.
  AccessorRow<u32 (*)(u32)> rows[] = {
      {"major", tolv_config_get_board_major_revision, 3, 255},
      {"minor", tolv_config_get_board_minor_revision, 4, 255},
      {"version", tolv_config_get_board_version, 5, 255},
      {"priority", tolv_config_get_board_priority, 6, 255},
      {"asics", tolv_config_get_num_asics, 2, 255},
      {"fru slots", tolv_config_get_num_fru_module_slots, 1, 255},
      {"mdc", tolv_config_get_mdc_freq_select_val, 0xA2, 255},
      {"fpga", tolv_config_get_fpga_type, 0x10001, 255},
      {"cpu", tolv_config_get_cpu_type, 0x20002, 255},
      {"arch", tolv_config_get_cpu_arch_type, 0x5678, 255},
      {"mbist", tolv_config_get_post_mbist, 7, 0},
      {"workaround", tolv_config_get_asic_workaround, 0x80, 0},
      {"olvd", tolv_config_get_olvd_mbist_config, 9, 0},
      {"version warning", tolv_config_is_version_warning_required, 1, 0},
      {"dims", tolv_config_get_num_dims, 3, 1},
      {"fpga rst", tolv_config_is_fpga_rst_required, 1, 0},
      {"aux present", tolv_config_is_aux_pwr_signal_present, 1, 0},
      {"aux ctl", tolv_config_get_aux_pwr_signal_ctl, 0x44, 0},
      {"eee", tolv_config_is_eee_workaround_reqd, 1, 0},
      {"eee status", tolv_config_is_eee_status_workaround_reqd, 1, 0},
      {"delayed link", tolv_config_is_delayed_link_status, 1, 0},
      {"fake temp", tolv_config_use_fake_temp, 1, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value) << r.name;
    EXPECT_EQ(r.read(kUnknown), r.invalid) << r.name;
  }
  // Scale level and compat level read the current board, not an argument.
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_scale_level(), 12u);
  EXPECT_EQ(tolv_config_stack_my_compat_default_level(), 0x10Cu);
  // Lookups of the unknown board traced nothing either.
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u) << vtlog_dump();
}

// With every field zero: no arch pointer reads 255, no mbist pointer reads 0, zero DIMMs read 1,
// no stack compat gives level 0, and no I2C timing table gives an SDA hold of 255.
TEST_F(BoardRecord, MissingSubRecordsAndZeroFields) {
  add_board(kBoard).delayed_link_status = 1;  // without a PoE block
  install();
  EXPECT_EQ(tolv_config_get_cpu_arch_type(kBoard), 255u);
  EXPECT_EQ(tolv_config_get_post_mbist(kBoard), 0u);
  EXPECT_EQ(tolv_config_get_num_dims(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_delayed_link_status(kBoard), 0u);
  EXPECT_EQ(tolv_config_is_aux_pwr_signal_present(kBoard), 0u);
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_scale_level(), 0u);
  EXPECT_EQ(tolv_config_stack_my_compat_default_level(), 0u);
  EXPECT_EQ(tolv_config_get_sda_hold(0), 255u);
}

TEST_F(BoardRecord, TextsAreHandedOutByAddress) {
  bsp_board_config& b = add_board(kBoard);
  set_text(b.model_string, "ZS-48");
  set_text(b.cpu_string, "ARM");
  set_text(b.help_string, "help");
  set_text(b.asic_cfg_loc, "/cfg");
  set_text(b.asic_ip_driver_path, "/ip");
  set_text(b.misc_drv_path, "/misc");
  install();
  // Texts are compared by address, so each accessor must hand out the record's own array, and
  // nullptr for the unknown board.
  const bsp_board_config* r = tolv_config_lookup_board(kBoard);
  struct Row {
    const char* (*read)(u32);
    const char* field;
  } rows[] = {
      {tolv_config_get_board_model_string, r->model_string},
      {tolv_config_get_board_cpu_string, r->cpu_string},
      {tolv_config_get_board_help_string, r->help_string},
      {tolv_config_get_asic_cfg_loc, r->asic_cfg_loc},
      {tolv_config_get_asic_ip_driver_path, r->asic_ip_driver_path},
      {tolv_config_get_misc_drv_path, r->misc_drv_path},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.read(kBoard), row.field);
    EXPECT_EQ(row.read(kUnknown), nullptr);
  }
}

// An empty string or any prefix of "NULL", including the whole word, hands out nothing; longer
// strings are handed out. Only the unknown board traces an error, which prints its id in hex.
TEST_F(BoardRecord, FpgaDriverPathNamesNoDriverWithAnyPartOfNull) {
  struct Row {
    const char* path;
    bool handed_out;
  } rows[] = {{"NULL", false}, {"", false},     {"N", false}, {"NU", false},
              {"NUL", false},  {"NULLX", true}, {"NX", true}, {"/dev/fpga", true}};
  u16 id = 1;
  // One board per row, with ids 1 to 8 in row order.
  for (const Row& r : rows) set_text(add_board(id++).sys_fpga_drv_path, r.path);
  install();
  id = 1;
  for (const Row& r : rows) {
    const char* got = tolv_config_get_sys_fpga_drv_path(id);
    const char* expected = r.handed_out ? tolv_config_lookup_board(id)->sys_fpga_drv_path : nullptr;
    EXPECT_EQ(got, expected) << r.path;
    ++id;
  }
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "NULL board specific config"), 0u);
  EXPECT_EQ(tolv_config_get_sys_fpga_drv_path(kUnknown), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL board specific config for board id 1234"));
}

// Boards 8229 and 8231 answer 0 even though they carry an mbist pointer; 8230 reads it.
TEST_F(BoardRecord, PostMbistIsNeverUsedOnTwoBoards) {
  static const u32 kMbist = 2;
  for (u16 id : {8229, 8231, 8230}) add_board(id).post_mbist = &kMbist;
  install();
  EXPECT_EQ(tolv_config_get_post_mbist(8229), 0u);
  EXPECT_EQ(tolv_config_get_post_mbist(8231), 0u);
  EXPECT_EQ(tolv_config_get_post_mbist(8230), 2u);
}

// Limits: cpu 1, 3 or 0x100 give 1000 at level 4; cpu 2 gives 50 at level 4 and 0 at level 5;
// level 12, also reached as the low byte of 0x20C, gives 200; cpu 2 without stack compat gives 0.
TEST_F(BoardRecord, AccessPointLimitByCpuTypeAndScaleLevel) {
  struct Row {
    u32 cpu_type;
    bool compat;
    u32 level;
    u32 limit;
  } rows[] = {
      {1, true, 4, 1000}, {2, true, 4, 50}, {0, true, 12, 200}, {2, true, 0x20C, 200},
      {2, true, 5, 0},    {2, false, 0, 0}, {3, true, 4, 1000}, {0x100, true, 4, 1000},
  };
  // Static, so the pointers stored in the records outlive this loop.
  static bsp_stack_compat compat[std::size(rows)];
  u16 id = 1;
  for (size_t i = 0; i < std::size(rows); ++i) {
    compat[i] = {rows[i].level, 0, 0, 0};
    bsp_board_config& b = add_board(id++);
    b.cpu_type = rows[i].cpu_type;
    b.stack_compat = rows[i].compat ? &compat[i] : nullptr;
  }
  install();
  // With no board id set the limit is 1000.
  EXPECT_EQ(tolv_config_max_ap_count(), 1000u);  // no board id set
  id = 1;
  for (const Row& r : rows) {
    tolv_config_set_my_board_id(id++);
    EXPECT_EQ(tolv_config_max_ap_count(), r.limit) << r.cpu_type << "/" << r.level;
  }
}

TEST_F(BoardRecord, SdaHoldIsTheThirdWordOfTheBusEntry) {
  // Bus n picks entry n, and its third member is the hold: 3 for bus 0, 6 for bus 1.
  static const bsp_i2c_timing kTiming[] = {{1, 2, 3}, {4, 5, 6}};
  add_board(kBoard).i2c_timing = kTiming;
  install();
  EXPECT_EQ(tolv_config_get_sda_hold(1), 255u);  // no board id set
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_sda_hold(0), 3u);
  EXPECT_EQ(tolv_config_get_sda_hold(1), 6u);
}

TEST_F(BoardRecord, RegisterWindowSize) {
  add_board(1).asic_vmemlen = 0x20000000;
  add_board(2).asic_vmemlen = 0;
  install();
  struct Row {
    u16 board;
    bool pointer;
    u32 result;
    // Returns 241 and writes the length only for a known board with a nonzero length and a
    // non-null output. A zero length or an unknown board returns 255 and leaves the output at
    // 0xDEAD. A null output with a known board also returns 255.
    u32 length;
  } rows[] = {
      {1, true, 241, 0x20000000},
      {1, false, 255, 0},
      {2, true, 255, 0xDEAD},
      {kUnknown, true, 255, 0xDEAD},
  };
  for (const Row& r : rows) {
    u32 length = 0xDEAD;
    EXPECT_EQ(asic_vmemlen_bsp(r.board, 7, 8, r.pointer ? &length : nullptr), r.result) << r.board;
    if (r.pointer) {
      EXPECT_EQ(length, r.length) << r.board;
    }
  }
}

TEST_F(BoardRecord, AutonegModeWriterChangesTheRecordForLaterReaders) {
  add_board(kBoard);
  install();
  int some = 1;
  // The writer changes the record itself and returns it, so later lookups see the change. A
  // non-null pointer stores 1, null stores 0, and an unknown board returns nullptr.
  bsp_board_config* r = tolv_config_set_autonegmode(kBoard, &some);
  ASSERT_EQ(r, tolv_config_lookup_board(kBoard));
  EXPECT_EQ(r->autonegmode_supported, 1);
  EXPECT_EQ(tolv_config_set_autonegmode(kBoard, nullptr), r);
  EXPECT_EQ(r->autonegmode_supported, 0);
  EXPECT_EQ(tolv_config_set_autonegmode(kUnknown, &some), nullptr);
}

TEST_F(BoardRecord, FruIdTests) {
  struct Row {
    u32 fru;
    u32 slave;
    u32 swap;
  } rows[] = {{44, 1, 1}, {48, 1, 0}, {125, 1, 1}, {126, 1, 1}, {77, 0, 1}, {45, 0, 0}, {0, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(tolv_config_has_slave_fru_id(r.fru), r.slave) << r.fru;
    EXPECT_EQ(tolv_config_is_mac_swapping_needed(r.fru), r.swap) << r.fru;
  }
  // FRU 45 swaps only while the current board is one of these; 0x3068 is 104 with 3 in its top
  // bits. Board 105 does not swap.
  for (u16 board : {104, 106, 107, 108, 109, 0x3068}) {
    tolv_config_set_my_board_id(board);
    EXPECT_EQ(tolv_config_is_mac_swapping_needed(45), 1u) << board;
  }
  tolv_config_set_my_board_id(105);
  EXPECT_EQ(tolv_config_is_mac_swapping_needed(45), 0u);
}

// ---- Single-field port values ---------------------------------------------------------------

class PortFields : public BoardTest {};

// Values sit on port 3, the last one. Port 0, port 4, a board with a port count but no table, and
// an unknown board all read invalid, with no board error traced.
TEST_F(PortFields, ValuesAtTheLastPortAndInvalidBeyondTheTable) {
  static device_access_desc next_desc;
  bsp_board_config& b = add_board(kBoard, 3);
  bsp_port_config& p = b.ports[2];
  p.port_field_id = 9;
  p.link_detect = 0x10002;
  p.macsec_sup = 0x1FF;
  p.fruable = 2;
  p.fixed_port_fruable = 3;
  p.bc_fru_index = 4;
  p.slave_fru_id = 0x1234;
  p.context_id = 5;
  p.tdr_workaround_reqd = 1;
  p.skip_timewheel_cfg_set = 6;
  p.red_chnl_num = 7;
  p.interrupt.access_type = 0x104;
  p.interrupt.device_ctrl = 0x30003;
  p.interrupt.device_id = 8;
  p.interrupt.next = &next_desc;
  bsp_board_config& no_table = add_board(0x26);
  no_table.num_ports = 3;  // but no port table
  install();

  // Some accessors narrow the field: macsec 0x1FF reads 0xFF and interrupt type 0x104 reads 4,
  // while link detect keeps all of 0x10002. The virtual FRU id reads the slave FRU field.
  AccessorRow<u32 (*)(u32, u32)> rows[] = {
      {"field id", tolv_config_get_field_id, 9, 0},
      {"link detect", tolv_config_get_link_detect, 0x10002, 255},
      {"macsec", tolv_config_get_macsec_sup, 0xFF, 255},
      {"fruable", tolv_config_is_port_fruable, 2, 0},
      {"fixed fruable", tolv_config_is_fixed_port_fruable, 3, 0},
      {"bc fru", tolv_config_get_bc_fru_index, 4, 255},
      {"slave fru", tolv_config_get_slave_fru_id, 0x1234, 255},
      {"virtual fru", tolv_config_get_virtual_fru_id, 0x1234, 255},
      {"context", tolv_config_get_context_id, 5, 255},
      {"tdr", tolv_config_is_tdr_workaround_reqd, 1, 0},
      {"timewheel", tolv_config_is_skip_timewheel_cfg_set, 6, 0},
      {"red channel", tolv_config_get_red_chnl_num, 7, 0},
      {"intr type", tolv_config_get_interrupt_access_type, 4, 255},
      {"intr ctrl", tolv_config_get_interrupt_access_device_ctrl, 0x30003, 255},
      {"intr id", tolv_config_get_interrupt_access_device_id, 8, 255},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard, 3), r.value) << r.name;
    EXPECT_EQ(r.read(kBoard, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kBoard, 4), r.invalid) << r.name;
    EXPECT_EQ(r.read(0x26, 1), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 1), r.invalid) << r.name;
  }
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "board"), 0u);
}

// Stored 0 reads 0 when nif is set and 1 when it is not. Stored 1, 2 and 3 read 0, 1 and 8. Stored
// 4 and 0xFFFFFFFF read 0xFFFF, as do port 0 and the unknown board.
TEST_F(PortFields, DeviceOperatingMode) {
  struct Row {
    u32 stored;
    u8 nif;
    u32 mode;
  } rows[] = {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {2, 0, 1}, {3, 1, 8}, {4, 1, 0xFFFF}, {0xFFFFFFFF, 0, 0xFFFF}};
  // One port per row, numbered from 1, so row i is port i + 1.
  bsp_board_config& b = add_board(kBoard, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    b.ports[i].dev_oper_mode = rows[i].stored;
    b.ports[i].nif = rows[i].nif;
  }
  install();
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(tolv_config_get_dev_oper_mode(kBoard, i + 1), rows[i].mode) << rows[i].stored;
  EXPECT_EQ(tolv_config_get_dev_oper_mode(kBoard, 0), 0xFFFFu);
  EXPECT_EQ(tolv_config_get_dev_oper_mode(kUnknown, 1), 0xFFFFu);
}

}  // namespace tolv_board_test
