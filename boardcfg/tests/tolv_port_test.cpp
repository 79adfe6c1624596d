// Port identity and mapping values, the reverse lookups and the port-mode
// writer, over port tables the tests build.
#include <span>

#include "board_fixture.h"
#include "tolv_internal.h"

namespace tolv_port_test {

// Board ids used across this file: kBoard gets a real port table, kNoTable reports ports but
// carries no table, kNoPorts has neither, and kUnknown is never added, so lookups on it find no
// record.
constexpr u16 kBoard = 0x25;
constexpr u16 kNoTable = 0x26;  // says it has ports but has no port table
constexpr u16 kNoPorts = 0x27;
constexpr u16 kUnknown = 0x1234;

class PortIdentity : public BoardTest {};

TEST_F(PortIdentity, FieldValuesAtTheLastPortAndInvalidOutsideTheTable) {
  static const bsp_port_tw_config kTw = {7, 8, 9};
  // The test reads port number 2 (ports are numbered from 1), so it fills the second entry.
  bsp_board_config& b = add_board(kBoard, 2);
  bsp_port_config& p = b.ports[1];
  p.speed = BSP_PORT_SPEED_MGIG;
  // Only the low byte of the mode comes back from the mode getter: 0x10D is read as 0x0D.
  p.mode = 0x10D;
  p.asic_num = 1;
  p.asic_port_num = 17;
  p.slice_num = 2;
  p.ifg_num = 3;
  p.nif = 1;
  p.nif_mac_idx = 12;
  p.serdes_idx = 13;
  p.last_serdes_idx = 14;
  p.qsa_nif_mac_idx = 15;
  p.qsa_serdes_idx = 16;
  p.nug_idx = 4;
  // Unlike the other indexes, this value is returned whole, above 255 included.
  p.nif_serdes_index = 0x10005;
  // The autoneg getter does not return the stored value: 3 is read as 2 here, and the Conversions
  // rows show 1 read as 0 and 0 read as 1.
  p.mac_autoneg_mode = 3;
  p.pluggable = 2;
  // A downlink value of 0 makes the uplink reader answer 1.
  p.downlink = 0;
  p.module_id = 1;
  p.intf_id = 6;
  p.hidden = 1;
  p.gig_only = 1;
  p.fec_en = 1;
  p.freq = 156250;
  p.post_skipped = 1;
  p.delayed_link_status = 1;
  p.breakout_slot = 2;
  p.breakout_skip_required = 1;
  p.qsfp_master = 1;
  p.qsfp_master_port = 2;
  p.qsfp_break_master_port = 1;
  p.swap_master_port = 5;
  p.bc_start_port = 1;
  p.sfp_eeprom.i2c_bus = 9;
  p.fpga_feat = 0x4;
  p.fpga_port = 11;
  // The three tw readers take their values through this pointer; with no pointer the Conversions
  // rows expect 0.
  p.tw = &kTw;
  // This board reports two ports but has no entries, so each reader must answer its invalid value
  // instead of dereferencing a table.
  add_board(kNoTable).num_ports = 2;
  install();

  // Each row holds a label, a reader taking (board id, port number), the value expected at port 2
  // and the value expected for a bad board or port. The invalid value differs by reader: 0xFFFF
  // for speeds, 255 for most indexes, 254 for the I2C bus, 0 for flags and 1 for the uplink test.
  AccessorRow<u32 (*)(u32, u32)> rows[] = {
      {"speed", tolv_config_get_port_speed, 62, 0xFFFF},
      {"max speed", tolv_config_get_port_max_speed, 8, 0xFFFF},
      {"mgig", tolv_config_is_mgig_port, 1, 0},
      {"mode", tolv_config_get_port_mode, 0x0D, 255},
      {"asic", tolv_config_get_port_asic_num, 1, 255},
      {"asic port", tolv_config_get_port_asic_port_num, 17, 255},
      {"slice", tolv_config_get_port_slice_num, 2, 255},
      {"ifg", tolv_config_get_port_ifg_num, 3, 255},
      {"nif", tolv_config_port_is_nif, 1, 0},
      {"dev port type", tolv_config_get_dev_port_type, 0, 0xFFFF},
      {"mac obj type", tolv_config_get_mac_dev_port_obj_type, 0, 0xFFFF},
      {"serdes obj type", tolv_config_get_serdes_dev_port_obj_type, 1, 0xFFFF},
      {"mac idx", tolv_config_get_port_nif_mac_idx, 12, 255},
      {"mac num", tolv_config_get_port_mac_num, 12, 255},
      {"serdes idx", tolv_config_get_port_serdes_idx, 13, 255},
      {"last serdes", tolv_config_get_port_last_serdes_idx, 14, 255},
      {"qsa mac", tolv_config_get_qsa_port_nif_mac_idx, 15, 255},
      {"qsa serdes", tolv_config_get_qsa_port_serdes_idx, 16, 255},
      {"nug", tolv_config_get_port_nug_idx, 4, 255},
      {"nif serdes index", tolv_config_get_nif_serdes_index, 0x10005, 255},
      {"autoneg", tolv_config_get_port_mac_autoneg_mode, 2, 255},
      {"pluggable", tolv_config_is_port_pluggable, 2, 0},
      {"downlink", tolv_config_is_downlink_port, 0, 0},
      {"uplink", tolv_config_is_uplink_port, 1, 1},
      {"module", tolv_config_get_port_module_id, 1, 255},
      {"intf", tolv_config_get_port_intf_id, 6, 255},
      {"hidden", tolv_config_is_port_hidden, 1, 0},
      {"gig only", tolv_config_is_port_gig_only, 1, 0},
      {"fec", tolv_config_is_port_fec_en, 1, 0},
      {"freq", tolv_config_get_port_freq, 156250, 0},
      {"post skipped", tolv_config_is_port_post_skipped, 1, 0},
      {"delayed link", tolv_config_is_port_delayed_link_status, 1, 0},
      {"breakout slot", tolv_config_get_breakout_slot, 2, 0},
      {"breakout skip", tolv_config_is_breakout_skip_required, 1, 0},
      {"qsfp master", tolv_config_is_port_qsfp_master, 1, 0},
      {"qsfp master port", tolv_config_get_port_qsfp_master_port, 2, 255},
      {"break master", tolv_config_get_port_qsfp_break_master_port, 1, 255},
      {"swap master", tolv_config_get_swap_master_port, 5, 255},
      {"bc start", tolv_config_get_port_bc_start_port, 1, 255},
      {"i2c bus", tolv_config_get_port_i2c_bus_num, 9, 254},
      {"fpga feat", tolv_config_get_port_fpga_feat, 4, 0},
      {"fpga port", tolv_config_get_fpga_port, 11, 255},
      {"tw epf", tolv_config_get_port_tw_epf_nif_id, 7, 0},
      {"tw fifo", tolv_config_get_port_tw_fifo_id, 8, 0},
      {"tw slots", tolv_config_get_port_tw_timeslots, 9, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard, 2), r.value) << r.name;
    // Port 0 lies below the 1-based range, and ports 3 and 256 lie past the two entries.
    for (u32 port : {0u, 3u, 256u}) EXPECT_EQ(r.read(kBoard, port), r.invalid) << r.name << " port " << port;
    EXPECT_EQ(r.read(kNoTable, 1), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 1), r.invalid) << r.name;
  }
  // The description pointer is returned as stored, and an out-of-range port gives null rather than
  // an invalid code.
  EXPECT_EQ(tolv_config_get_port_def_desc(kBoard, 2), b.ports[1].def_desc);
  EXPECT_EQ(tolv_config_get_port_def_desc(kBoard, 3), nullptr);
  EXPECT_EQ(tolv_config_get_num_ports(kBoard), 2u);
  // The port count comes from the record even when no port table is attached; only an unknown
  // board gives 255.
  EXPECT_EQ(tolv_config_get_num_ports(kNoTable), 2u);
  EXPECT_EQ(tolv_config_get_num_ports(kUnknown), 255u);
  // None of the reads above, the failing ones included, may leave a trace.
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
}

// Each row edits only its own entry, and row i is read back as port i + 1, so no row's setting
// reaches another row's reader.
TEST_F(PortIdentity, Conversions) {
  // The expected values pin the conversions: speed 22 has maximum speed 16 and speed 54 has
  // maximum 32, while 128 stays 128. A nif value of 2 still counts as NIF but gives device-port
  // type 3.
  struct Row {
    const char* name;
    void (*set)(bsp_port_config&);
    u32 (*read)(u32, u32);
    u32 value;
  } rows[] = {
      {"max of 25G", [](bsp_port_config& p) { p.speed = 128; }, tolv_config_get_port_max_speed, 128},
      {"max of 22", [](bsp_port_config& p) { p.speed = 22; }, tolv_config_get_port_max_speed, 16},
      {"max of 54", [](bsp_port_config& p) { p.speed = 54; }, tolv_config_get_port_max_speed, 32},
      {"mgig of 54", [](bsp_port_config& p) { p.speed = 54; }, tolv_config_is_mgig_port, 0},
      {"autoneg unset", [](bsp_port_config& p) { p.mac_autoneg_mode = 0; },
       tolv_config_get_port_mac_autoneg_mode, 1},
      {"autoneg 0", [](bsp_port_config& p) { p.mac_autoneg_mode = 1; }, tolv_config_get_port_mac_autoneg_mode,
       0},
      {"non-nif dev type", [](bsp_port_config& p) { p.nif = 0; }, tolv_config_get_dev_port_type, 1},
      {"nif 2 dev type", [](bsp_port_config& p) { p.nif = 2; }, tolv_config_get_dev_port_type, 3},
      {"non-nif mac obj", [](bsp_port_config& p) { p.nif = 0; }, tolv_config_get_mac_dev_port_obj_type, 7},
      {"non-nif serdes obj", [](bsp_port_config& p) { p.nif = 0; }, tolv_config_get_serdes_dev_port_obj_type,
       8},
      {"nif 2 is nif", [](bsp_port_config& p) { p.nif = 2; }, tolv_config_port_is_nif, 1},
      {"downlink", [](bsp_port_config& p) { p.downlink = 3; }, tolv_config_is_uplink_port, 0},
      {"bc start from break master",
       [](bsp_port_config& p) {
         // With the start port zero, the reader falls back to the break-master port, here 5; the
         // next row shows 255 when both are zero.
         p.bc_start_port = 0;
         p.qsfp_break_master_port = 5;
       },
       tolv_config_get_port_bc_start_port, 5},
      {"bc start none", [](bsp_port_config& p) { p.bc_start_port = p.qsfp_break_master_port = 0; },
       tolv_config_get_port_bc_start_port, 255},
      {"fpga port without features",
       [](bsp_port_config& p) {
         // Without any FPGA feature bits, the port number is not reported and the reader gives
         // 255.
         p.fpga_feat = 0;
         p.fpga_port = 3;
       },
       tolv_config_get_fpga_port, 255},
      {"no tw", [](bsp_port_config& p) { p.tw = nullptr; }, tolv_config_get_port_tw_timeslots, 0},
      {"i2c address is not the bus", [](bsp_port_config& p) { p.sfp_eeprom.i2c_addr = 0x1A2; },
       tolv_config_get_port_i2c_bus_num, 0},
  };
  // The board gets exactly one entry per row.
  bsp_board_config& b = add_board(kBoard, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) rows[i].set(b.ports[i]);
  install();
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(rows[i].read(kBoard, i + 1), rows[i].value) << rows[i].name;
}

TEST_F(PortIdentity, BreakOutMembersAreThePortsThatAreNotTheMaster) {
  // Reading the rows as port i + 1: a port is a member only when its master differs from its own
  // number and neither master nor break master is 0 or 255. For example, port 6 with master 3 and
  // break master 2 gives 1, while port 2 with master 2 gives 0.
  struct Row {
    u8 master, break_master;
    u32 member;
  } rows[] = {{1, 1, 0}, {2, 1, 0}, {1, 0, 0}, {255, 1, 0}, {1, 255, 0}, {3, 2, 1}, {1, 1, 1}};
  bsp_board_config& b = add_board(kBoard, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    b.ports[i].qsfp_master_port = rows[i].master;
    b.ports[i].qsfp_break_master_port = rows[i].break_master;
  }
  install();
  // Port i + 1 with master port m: a member when m differs from the port number.
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(tolv_config_is_bc_port(kBoard, i + 1), rows[i].member) << i + 1;
  // Port 0 and an unknown board both answer 0, the same as a non-member.
  EXPECT_EQ(tolv_config_is_bc_port(kBoard, 0), 0u);
  EXPECT_EQ(tolv_config_is_bc_port(kUnknown, 1), 0u);
}

TEST_F(PortIdentity, NonPluggableUplink) {
  // Only the first row yields 1: downlink exactly 1, pluggable 0 and module 1. Changing any one of
  // these (downlink 0 or 2, pluggable 1, module 0) yields 0.
  struct Row {
    u32 downlink, pluggable;
    u8 module;
    u32 result;
  } rows[] = {{1, 0, 1, 1}, {0, 0, 1, 0}, {2, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}};
  bsp_board_config& b = add_board(kBoard, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    b.ports[i].downlink = rows[i].downlink;
    b.ports[i].pluggable = rows[i].pluggable;
    b.ports[i].module_id = rows[i].module;
  }
  install();
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(tolv_config_is_port_non_pluggable_uplink(kBoard, i + 1), rows[i].result) << i + 1;
}

TEST_F(PortIdentity, XlauiPortsOfBrennCrBoards) {
  // Both boards get entries whose modes share the low byte 10, so only the board id separates the
  // results below.
  for (u16 id : {17170, 786}) {
    bsp_board_config& b = add_board(id, 2);
    b.ports[0].mode = 10;
    b.ports[1].mode = 0x20A;
  }
  install();
  EXPECT_EQ(tolv_config_is_brenncr_xlaui_port(17170, 1), 1u);
  EXPECT_EQ(tolv_config_is_brenncr_xlaui_port(17170, 2), 1u);
  // Port 0x101 is answered as port 1.
  EXPECT_EQ(tolv_config_is_brenncr_xlaui_port(17170, 0x101), 1u);  // the low byte is the port
  // Port 3 lies past the two entries.
  EXPECT_EQ(tolv_config_is_brenncr_xlaui_port(17170, 3), 0u);
  EXPECT_EQ(tolv_config_is_brenncr_xlaui_port(786, 1), 0u);  // brenn, not brenn cr
}

// The writer stores the full value into the entry, while the getter still returns only its low
// byte, 0x34.
TEST_F(PortIdentity, PortModeWriterChangesTheEntry) {
  add_board(kBoard, 2);
  add_board(kNoTable).num_ports = 2;
  install();
  tolv_config_set_port_mode(kBoard, 2, 0x1234);
  EXPECT_EQ(tolv_config_lookup_board(kBoard)->ports[1].mode, 0x1234u);
  EXPECT_EQ(tolv_config_get_port_mode(kBoard, 2), 0x34u);
  // Writes to port 3 or 0, to a board without a table and to an unknown board are dropped. The
  // check below shows port 1 kept its zero mode.
  tolv_config_set_port_mode(kBoard, 3, 1);  // nothing to write
  tolv_config_set_port_mode(kBoard, 0, 1);
  tolv_config_set_port_mode(kNoTable, 1, 1);
  tolv_config_set_port_mode(kUnknown, 1, 1);
  EXPECT_EQ(tolv_config_get_port_mode(kBoard, 1), 0u);
}

// ---- Reverse lookups --------------------------------------------------------------------

class PortLookups : public BoardTest {
 protected:
  // Ports 1..n on ASIC port n - 1 of ASIC 0.
  bsp_board_config& board(u16 id, u8 n) {
    bsp_board_config& b = add_board(id, n);
    for (u8 i = 0; i < n; ++i) b.ports[i].asic_port_num = i;
    return b;
  }
};

// The lookup takes (board, ASIC, ASIC port) and returns the 1-based port. Port 4 is moved to ASIC
// 1 port 1, so (1, 1) gives 4 and (1, 2) gives no match.
TEST_F(PortLookups, LogicalPortOfAnAsicPort) {
  bsp_board_config& b = board(kBoard, 4);
  b.ports[3].asic_num = 1;
  b.ports[3].asic_port_num = 1;
  add_board(kNoTable).num_ports = 4;
  add_board(kNoPorts);
  install();
  EXPECT_EQ(tolv_config_get_lpn(kBoard, 0, 2), 3u);
  EXPECT_EQ(tolv_config_get_lpn(kBoard, 1, 1), 4u);
  EXPECT_EQ(tolv_config_get_lpn(kBoard, 1, 2), 255u);
  // A known board with no match, no table or no ports answers 255, while an unknown board answers
  // 254, so callers can tell the two apart.
  EXPECT_EQ(tolv_config_get_lpn(kNoTable, 0, 0), 255u);
  EXPECT_EQ(tolv_config_get_lpn(kNoPorts, 0, 0), 255u);
  EXPECT_EQ(tolv_config_get_lpn(kUnknown, 0, 0), 254u);
}

// The port is found on the named board by its ASIC port (40 is port 3 of board 0x30), and the
// speed is then read from port 3 of the current board. That speed is 10 Gb, read as 8, not the 1
// Gb stored on the other board.
TEST_F(PortLookups, SpeedOfTheSamePortNumberOnTheCurrentBoard) {
  bsp_board_config& other = board(0x30, 3);
  other.ports[2].asic_port_num = 40;
  bsp_board_config& current = board(kBoard, 3);
  current.ports[2].speed = BSP_PORT_SPEED_10GB;
  other.ports[2].speed = BSP_PORT_SPEED_1GB;
  install();
  EXPECT_EQ(tolv_config_get_port_speed_frm_bsp_cfg(0x30, 0, 40), 0xFFFFu);  // no current board
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_port_speed_frm_bsp_cfg(0x30, 0, 40), 8u);
  EXPECT_EQ(tolv_config_get_port_speed_frm_bsp_cfg(0x30, 0, 41), 0xFFFFu);
  EXPECT_EQ(tolv_config_get_port_speed_frm_bsp_cfg(kUnknown, 0, 0), 0xFFFFu);
}

// The arguments are (board, ASIC port, ASIC). (1, 2) finds port 2 on ASIC 2, which is 10G, while
// (2, 1) finds nothing on ASIC 1.
TEST_F(PortLookups, TenGigTestTakesTheAsicPortFirst) {
  bsp_board_config& b = board(kBoard, 3);
  b.ports[1].asic_num = 2;
  b.ports[1].speed = BSP_PORT_SPEED_10GB;
  b.ports[2].speed = BSP_PORT_SPEED_MGIG;
  install();
  EXPECT_EQ(tolv_config_is_10G_port(kBoard, 1, 2), 1u);
  EXPECT_EQ(tolv_config_is_10G_port(kBoard, 2, 1), 0u);
  EXPECT_EQ(tolv_config_is_10G_port(kBoard, 2, 0), 0u);  // multi-gigabit is not 10G
  EXPECT_EQ(tolv_config_is_10G_port(kUnknown, 1, 2), 0u);
}

// Ports 1 and 2 share ASIC port 0, ports 4 to 6 share ASIC port 9, and port 3 has ASIC port 255.
TEST_F(PortLookups, ShadowPortsShareAnAsicPort) {
  bsp_board_config& b = board(kBoard, 6);
  b.ports[1].asic_port_num = 0;  // ports 1 and 2 share ASIC port 0
  b.ports[3].asic_port_num = 9;  // ports 4, 5 and 6 share ASIC port 9
  b.ports[4].asic_port_num = 9;
  b.ports[5].asic_port_num = 9;
  b.ports[2].asic_port_num = 255;
  install();
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(1), 255u);  // no current board
  tolv_config_set_my_board_id(kBoard);
  struct Row {
    u32 port, shadow;
  } rows[] = {{1, 2}, {2, 1}, {4, 5}, {5, 4}, {6, 4}, {3, 255}, {0, 255}, {7, 255}};
  for (const Row& r : rows) EXPECT_EQ(tolv_config_port_get_shadow_lpn(r.port), r.shadow) << r.port;
  // These edits come after install() and still change the answers, so the lookup reads the same
  // records b refers to. With no partner left, port 1 gets 0, not 255.
  b.ports[1].asic_port_num = 1;
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(1), 0u);
  // An ASIC number of 255 on the queried port gives 255.
  b.ports[0].asic_num = 255;
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(1), 255u);
  // A port count of 255 makes even port 4 answer 255.
  b.num_ports = 255;
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(4), 255u);
}

// All three ports sit on module 1. Port 1 is on interface 1 at 10 Gb, port 2 on interface 2 at
// MGIG, and port 3 on interface 2 at 10 Gb.
TEST_F(PortLookups, SpeedBayPortExactAndAnySpeed) {
  bsp_board_config& b = board(kBoard, 3);
  for (bsp_port_config& p : std::span(b.ports, 3)) {
    p.module_id = 1;
    p.intf_id = 2;
  }
  b.ports[0].intf_id = 1;
  b.ports[0].speed = BSP_PORT_SPEED_10GB;
  b.ports[1].speed = BSP_PORT_SPEED_MGIG;
  b.ports[2].speed = BSP_PORT_SPEED_10GB;
  add_board(kNoTable).num_ports = 3;
  install();
  struct Row {
    // The exact lookup needs speed, module and interface to match: speed 8 on interface 2 gives
    // port 3. The fss lookup gives port 2 for speed codes 62, 8 and 4 on interface 2, but 255 for
    // 64 and 0.
    u32 speed, module, intf, exact, any;
  } rows[] = {
      {62, 1, 2, 2, 2},     {8, 1, 2, 3, 2},     {4, 1, 2, 255, 2},   {8, 1, 1, 1, 1},
      {64, 1, 2, 255, 255}, {8, 2, 2, 255, 255}, {0, 1, 2, 255, 255},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(tolv_config_get_lpn_for_speed_bay_port(kBoard, r.speed, r.module, r.intf), r.exact) << r.speed;
    EXPECT_EQ(tolv_config_fss_get_lpn_for_speed_bay_port(kBoard, r.speed, r.module, r.intf), r.any)
        << r.speed;
  }
  for (u16 id : {kNoTable, kUnknown}) {
    EXPECT_EQ(tolv_config_get_lpn_for_speed_bay_port(id, 62, 1, 2), 255u);
    EXPECT_EQ(tolv_config_fss_get_lpn_for_speed_bay_port(id, 62, 1, 2), 255u);
  }
}

// Only ports 49, 50 and 52 are pluggable. Port 51 has a MAC but is skipped, and port 52 is on ASIC
// 1.
TEST_F(PortLookups, UplinkOfAMacAmongThePluggablePorts) {
  bsp_board_config& b = board(kBoard, 52);
  b.ports[48].pluggable = 1;  // port 49: MAC 3, or 7 with an adapter
  b.ports[48].nif_mac_idx = 3;
  b.ports[48].qsa_nif_mac_idx = 7;
  b.ports[49].pluggable = 1;  // port 50: MAC 4, no adapter
  b.ports[49].nif_mac_idx = 4;
  b.ports[50].nif_mac_idx = 5;  // not pluggable
  b.ports[51].pluggable = 1;    // port 52 on ASIC 1
  b.ports[51].asic_num = 1;
  b.ports[51].nif_mac_idx = 6;
  add_board(kNoTable).num_ports = 52;
  add_board(kNoPorts);
  install();
  struct Row {
    u32 asic, mac, port;
  } rows[] = {{0, 7, 49}, {0, 3, 49}, {0, 4, 50}, {0, 5, 52}, {0, 6, 52}, {1, 6, 52}, {0, 0, 52}, {1, 3, 52}};
  for (const Row& r : rows)
    EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kBoard, r.asic, r.mac), r.port)
        << r.asic << "/" << r.mac;
  // For that reason, a board with no ports answers 0, while a board without a table or an unknown
  // board answers 255.
  EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kNoPorts, 0, 3), 0u);
  EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kNoTable, 0, 3), 255u);
  EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kUnknown, 0, 3), 255u);
}

TEST_F(PortLookups, BreakOutTableLimitDependsOnTheBoardClass) {
  static const u8 kBreakout[24] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                   23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
  // The same 24-entry table is given to several boards. What varies is how many of its entries
  // each board may read.
  board(0x1234, 1).breakout_lpn = kBreakout;
  board(0x0081, 1).breakout_lpn = kBreakout;
  board(0x0082, 1);
  // This board has the table but no port entries, and the rows expect 0 from it.
  bsp_board_config& no_table = add_board(0x0080);
  no_table.breakout_lpn = kBreakout;
  install();
  struct Row {
    u16 board;
    u32 index, lpn;
  } rows[] = {
      {0x1234, 1, 11},  {0x1234, 4, 14}, {0x1234, 5, 0}, {0x1234, 0, 0}, {0x0081, 5, 15},
      {0x0081, 24, 34}, {0x0081, 25, 0}, {0x0082, 1, 0}, {0x0080, 1, 0}, {0x0FFF, 1, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(tolv_config_get_breakout_lpn(r.board, r.index), r.lpn) << r.board << "/" << r.index;
  // These ids set the larger limit: 0x0080 and 0xF081 count as QSFP boards, while 0x0082 and
  // 0x007F do not.
  EXPECT_EQ(tolv_config_is_QSFP_board_id(0x0080), 1u);
  EXPECT_EQ(tolv_config_is_QSFP_board_id(0xF081), 1u);
  EXPECT_EQ(tolv_config_is_QSFP_board_id(0x0082), 0u);
  EXPECT_EQ(tolv_config_is_QSFP_board_id(0x007F), 0u);
}

TEST_F(PortLookups, FirstUplinkCannotBeToldFromNone) {
  // The result is the 0-based index of the first entry that is either not a downlink or has a
  // module. Here that is index 0, which is also what a board with no such entry returns.
  bsp_board_config& uplink_first = board(1, 3);
  uplink_first.ports[1].downlink = uplink_first.ports[2].downlink = 1;
  bsp_board_config& module_port = board(2, 3);
  for (bsp_port_config& p : std::span(module_port.ports, 3)) p.downlink = 1;
  // This board's only candidate is the module port at index 2.
  module_port.ports[2].module_id = 1;
  bsp_board_config& no_uplink = board(3, 3);
  for (bsp_port_config& p : std::span(no_uplink.ports, 3)) p.downlink = 1;
  bsp_board_config& late = board(4, 3);
  // Only the first entry is a downlink, so index 1 is found.
  late.ports[0].downlink = 1;
  install();
  EXPECT_EQ(tolv_config_find_first_uplink_port(1), 0u);
  EXPECT_EQ(tolv_config_find_first_uplink_port(2), 2u);
  EXPECT_EQ(tolv_config_find_first_uplink_port(3), 0u);
  EXPECT_EQ(tolv_config_find_first_uplink_port(4), 1u);
  EXPECT_EQ(tolv_config_find_first_uplink_port(kUnknown), 0u);
  EXPECT_EQ(tolv_config_has_uplinkable_port(1), 1u);
  EXPECT_EQ(tolv_config_has_uplinkable_port(2), 0u);  // a module port is no uplinkable port
  EXPECT_EQ(tolv_config_has_uplinkable_port(3), 0u);
  EXPECT_EQ(tolv_config_has_uplinkable_port(kUnknown), 0u);
}

// The flag is returned as stored. A board that never set it, or an unknown board, gives 0.
TEST_F(PortLookups, AllUplinkPortsFixed) {
  add_board(kBoard).all_uplink_ports_fixed = 1;
  add_board(kNoPorts);
  install();
  EXPECT_EQ(tolv_config_is_all_uplink_ports_fixed(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_all_uplink_ports_fixed(kNoPorts), 0u);
  EXPECT_EQ(tolv_config_is_all_uplink_ports_fixed(kUnknown), 0u);
}

// ---- Shared port-entry rules ---------------------------------------------------------------------

TEST(PortEntryRules, PhySlotsAreStoredZeroTwoOne) {
  // Slot indexes 0 to 2 map to the three named fields, and any higher index gives null. The offset
  // check proves the pointer lands inside p itself.
  bsp_port_config p{};
  EXPECT_EQ(tolv::phy_slot(p, 0), &p.phy_slot_0);
  EXPECT_EQ(tolv::phy_slot(p, 1), &p.phy_slot_1);
  EXPECT_EQ(tolv::phy_slot(p, 2), &p.phy_slot_2);
  EXPECT_EQ(tolv::phy_slot(p, 3), nullptr);
  EXPECT_EQ(reinterpret_cast<const char*>(tolv::phy_slot(p, 1)) - reinterpret_cast<const char*>(&p),
            static_cast<ptrdiff_t>(offsetof(bsp_port_config, phy_slot_1)));
}

TEST(PortEntryRules, LinkedReadsUseTheNextDescriptorOrNothing) {
  // Index 0 is the descriptor itself, and index 1 follows its next link, which gives null until
  // the link is set.
  device_access_desc second{};
  device_access_desc first{};
  EXPECT_EQ(tolv::access_desc(first, 0), &first);
  EXPECT_EQ(tolv::access_desc(first, 1), nullptr);
  first.next = &second;
  EXPECT_EQ(tolv::access_desc(first, 1), &second);
}

}  // namespace tolv_port_test
