// SerDes register tables of MAC ports, transmit-parameter tables, SerDes
// lanes, port user data and the SerDes library names.
#include "board_fixture.h"

namespace tolv_serdes_test {

// Checks how SerDes settings are chosen per port and per board. Register tables of MAC ports are
// found by ASIC, MAC, SerDes, speed class and mode, and some board ids fall back to a board
// default or borrow another port's table. Port tables resolve from the port, then from its PHY
// driver group, then from the board default. Lane tables are kept per ASIC, a per-board code is
// written as port user data, and SerDes library and table names are copied into caller buffers.
// Boards are added with add_board and published by install before reading. Tables are compared by
// address only, so the Tables buffers just need distinct addresses.
constexpr u16 kBoard = 0x25;
constexpr u16 kUnknown = 0x1234;

// Distinct opaque tables to tell them apart by address.
struct Tables {
  // There are eight port tables. board() gives port k table (k - 1) % 8, so ports 1 and 9 share
  // port[0].
  u8 port[8][4];
  u8 board_default[4];
  u8 driver[4];
};

class MacPortTables : public BoardTest {
 protected:
  // A board of n ports; port k (1-based) is on ASIC 0 with MAC k + 10,
  // SerDes k + 20, mode 2 and its own table.
  bsp_board_config& board(u16 id, u8 n) {
    bsp_board_config& b = add_board(id, n);
    for (u8 k = 1; k <= n; ++k) {
      bsp_port_config& p = b.ports[k - 1];
      // Port k has MAC k + 10 and SerDes k + 20, so port 2 is found by MAC 12 and SerDes 22.
      p.nif_mac_idx = static_cast<u8>(k + 10);
      p.serdes_idx = static_cast<u8>(k + 20);
      p.mode = 2;
      p.serdes_reg_tbl = t_.port[(k - 1) % 8];
    }
    b.default_serdes_reg_tbl = t_.board_default;
    return b;
  }
  // Always asks about ASIC 0.
  const void* lookup(u16 id, u32 mac, u32 serdes, u32 speed_class, u32 mode, u32* port) {
    return tolv_config_get_mac_port_serdes_reg_tbl(id, 0, mac, serdes, speed_class, mode, port);
  }
  Tables t_{};
};

TEST_F(MacPortTables, OrdinaryBoardsTakeTheMatchingPortsTable) {
  // Port 3 gets mode 0x102, so a lookup with mode 2 misses it even though the low byte is 2.
  board(kBoard, 3).ports[2].mode = 0x102;  // the whole mode word must match
  // The two ports keep MAC and SerDes indexes of zero, so no lookup on this board matches.
  add_board(kBoard + 1).num_ports = 2;
  install();
  u32 port = 99;
  // MAC 12 and SerDes 22 select port 2, so its table port[1] comes back with the 1-based port
  // number 2.
  EXPECT_EQ(lookup(kBoard, 12, 22, 8, 2, &port), t_.port[1]);
  EXPECT_EQ(port, 2u);
  port = 99;
  EXPECT_EQ(lookup(kBoard, 13, 23, 8, 2, &port), nullptr);
  // On a miss the port output keeps the caller's value.
  EXPECT_EQ(port, 99u);
  EXPECT_EQ(lookup(kBoard, 13, 23, 8, 0x102, &port), t_.port[2]);
  EXPECT_EQ(port, 3u);
  // Port records carry no ASIC number here, and asking for ASIC 1 finds nothing.
  EXPECT_EQ(tolv_config_get_mac_port_serdes_reg_tbl(kBoard, 1, 12, 22, 8, 2, &port), nullptr);  // other ASIC
  port = 99;
  EXPECT_EQ(lookup(kBoard + 1, 12, 22, 8, 2, &port), nullptr);
  EXPECT_EQ(lookup(kUnknown, 12, 22, 8, 2, &port), nullptr);
  EXPECT_EQ(port, 99u);
  // A null port output makes the lookup fail even for a matching port.
  EXPECT_EQ(lookup(kBoard, 12, 22, 8, 2, nullptr), nullptr);
}

TEST_F(MacPortTables, SomeBoardsFallBackToTheBoardDefault) {
  // Board 4380, where port 1 has no table of its own.
  board(4380, 2).ports[0].serdes_reg_tbl = nullptr;
  install();
  u32 port = 99;
  // Port 1 matches but has no table, so the board default comes back and the port output becomes
  // 0.
  EXPECT_EQ(lookup(4380, 11, 21, 8, 2, &port), t_.board_default);
  EXPECT_EQ(port, 0u);
  EXPECT_EQ(lookup(4380, 12, 22, 8, 2, &port), t_.port[1]);
  EXPECT_EQ(port, 2u);
  port = 99;
  // On this board even a miss returns the board default, with port 0.
  EXPECT_EQ(lookup(4380, 13, 23, 8, 2, &port), t_.board_default);  // no match
  EXPECT_EQ(port, 0u);
}

TEST_F(MacPortTables, SomeBoardsBorrowTheTableOfThePortFourOn) {
  // Board 8992 with 52 ports. With speed class 8 and mode 2 it hands out the table of the port
  // four numbers on.
  board(8992, 52);
  install();
  u32 port = 0;
  // Port 50 of 52: 54 is beyond the ports, so port 1 lends its table.
  EXPECT_EQ(lookup(8992, 60, 70, 8, 2, &port), t_.port[0]);
  EXPECT_EQ(port, 1u);
  // Port 2 borrows from port 6, so the result is table port[5] and port 6.
  EXPECT_EQ(lookup(8992, 12, 22, 8, 2, &port), t_.port[5]);  // port 2 borrows from port 6
  EXPECT_EQ(port, 6u);
  // No match: the step starts from the caller's port number.
  port = 3;
  // The caller's 3 steps to 7, giving table port[6] and port 7.
  EXPECT_EQ(lookup(8992, 99, 99, 8, 2, &port), t_.port[6]);
  EXPECT_EQ(port, 7u);
  // A number that would wrap past zero starts again at port 1.
  port = 0xFFFFFFFC;
  // 0xFFFFFFFC + 4 wraps to 0 in a u32. That is treated like a number beyond the ports and
  // restarts at port 1.
  EXPECT_EQ(lookup(8992, 99, 99, 8, 2, &port), t_.port[0]);
  EXPECT_EQ(port, 1u);
  // Other speed classes and modes take the matching port's own table.
  EXPECT_EQ(lookup(8992, 12, 22, 4, 2, &port), t_.port[1]);
  EXPECT_EQ(port, 2u);
  port = 5;
  // Mode 3 does not borrow, and the miss leaves port untouched.
  EXPECT_EQ(lookup(8992, 99, 99, 8, 3, &port), nullptr);
  EXPECT_EQ(port, 5u);
}

TEST_F(MacPortTables, OrvenBoardsChooseBySpeedClass) {
  board(29458, 2);  // own table unless speed class 4
  board(29472, 2);  // own table for speed classes 4 and 7
  board(kBoard, 2);
  install();
  u32 port = 99;
  // A mode of 77 that no port has still returns port 2's table, so this variant does not require
  // the mode to match.
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(29458, 0, 12, 22, 8, 77, &port), t_.port[1]);
  EXPECT_EQ(port, 2u);
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(29458, 0, 12, 22, 4, 0, &port), t_.board_default);
  EXPECT_EQ(port, 0u);
  // On 29472, speed class 8 falls back to the board default with port 0.
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(29472, 0, 11, 21, 8, 2, &port), t_.board_default);
  EXPECT_EQ(port, 0u);
  for (u32 speed_class : {4u, 7u}) {
    EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(29472, 0, 11, 21, speed_class, 2, &port),
              t_.port[0]);
    EXPECT_EQ(port, 1u);
  }
  port = 99;
  // A miss on 29472 gives null even at speed class 4.
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(29472, 0, 13, 23, 4, 2, &port), nullptr);
  // Board ids other than these two get null from this variant.
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(kBoard, 0, 11, 21, 8, 2, &port), nullptr);
  EXPECT_EQ(tolv_config_brennov_get_mac_port_serdes_reg_tbl(kUnknown, 0, 11, 21, 8, 2, &port), nullptr);
  EXPECT_EQ(port, 99u);
}

class PortSerdes : public BoardTest {
 protected:
  void SetUp() override {
    // Zeroing both drivers leaves drivers_[1] with no table, no gap and no workaround, so group 2
    // exercises every fallback.
    std::memset(drivers_, 0, sizeof drivers_);
    drivers_[0].serdes_reg_tbl = t_.driver;
    drivers_[0].static_ipg = 12;
    drivers_[0].autoneg_wa = 3;
    // A group's first field is the type that a port names in phy_slot_0.phy_driver_group_type.
    groups_[0] = {1, 1, {}, &drivers_[0]};
    groups_[1] = {2, 1, {}, &drivers_[1]};  // no table, no gap
    bsp_board_config& b = add_board(kBoard, 4);
    b.num_phy_driver_groups = 2;
    b.phy_driver_groups = groups_;
    b.default_serdes_reg_tbl = t_.board_default;
    b.ports[0].serdes_reg_tbl = t_.port[0];
    b.ports[0].static_ipg = 9;
    b.ports[0].phy_slot_0.phy_driver_group_type = 1;
    b.ports[1].phy_slot_0.phy_driver_group_type = 1;
    b.ports[2].phy_slot_0.phy_driver_group_type = 2;
    // Type 255 matches no group, so port 4 has no driver.
    b.ports[3].phy_slot_0.phy_driver_group_type = 255;
    b.ports[0].serdes_asic_tx_params_tbl = t_.port[1];
    b.ports[0].serdes_phy_host_tx_params_tbl = t_.port[2];
    b.ports[0].serdes_phy_line_tx_params_tbl = t_.port[3];
    // This board has a port of type 1 but no driver groups.
    bsp_board_config& none = add_board(kBoard + 1, 1);
    none.default_serdes_reg_tbl = t_.board_default;
    none.ports[0].phy_slot_0.phy_driver_group_type = 1;
  }
  Tables t_{};
  // The groups point into these drivers by address, so they are kept as members.
  bsp_phy_driver_config drivers_[2];
  bsp_phy_driver_group groups_[2];
};

TEST_F(PortSerdes, TablesGapsAndWorkaroundsFromThePortThenItsDriver) {
  install();
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard, 1), t_.port[0]);
  // Port 2 has no table of its own and takes its driver's.
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard, 2), t_.driver);
  // Port 3's driver has no table, so the lookup goes on to the board default.
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard, 3), t_.board_default);      // driver without a table
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard, 4), t_.board_default);      // no group of the type
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard + 1, 1), t_.board_default);  // no groups
  // Port numbers are 1-based and bounded by the port count, so port 5 of 4 gives null.
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kBoard, 5), nullptr);
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kUnknown, 1), nullptr);

  // The gap follows the same order. Port 1 uses its own 9 and port 2 its driver's 12. The result
  // is 0 where neither has one, and also for port 0.
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard, 1), 9u);
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard, 2), 12u);
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard, 3), 0u);
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard, 4), 0u);
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard + 1, 1), 0u);
  EXPECT_EQ(tolv_config_get_port_static_ipg(kBoard, 0), 0u);

  // Port 1 sets no workaround of its own, so its driver's 3 is returned.
  EXPECT_EQ(tolv_config_get_port_autoneg_wa(kBoard, 1), 3u);
  EXPECT_EQ(tolv_config_get_port_autoneg_wa(kBoard, 4), 0u);
  EXPECT_EQ(tolv_config_get_port_autoneg_wa(kBoard + 1, 1), 0u);
  EXPECT_EQ(tolv_config_get_port_autoneg_wa(kUnknown, 1), 0u);

  // Transmit-parameter tables come only from the port. Port 2 has none and gets null, with no
  // driver or default fallback.
  EXPECT_EQ(tolv_config_get_port_serdes_asic_tx_params_tbl(kBoard, 1), t_.port[1]);
  EXPECT_EQ(tolv_config_get_port_serdes_phy_host_tx_params_tbl(kBoard, 1), t_.port[2]);
  EXPECT_EQ(tolv_config_get_port_serdes_phy_line_tx_params_tbl(kBoard, 1), t_.port[3]);
  EXPECT_EQ(tolv_config_get_port_serdes_asic_tx_params_tbl(kBoard, 2), nullptr);
  EXPECT_EQ(tolv_config_get_port_serdes_phy_line_tx_params_tbl(kBoard, 5), nullptr);
}

TEST_F(PortSerdes, LanesOfAsicsAndTheRemapException) {
  // Lanes 0 to 7 are permuted and the rest map to themselves, so index 0 gives 5 and index 20
  // gives 20.
  static const u32 kLanes0[32] = {5,  4,  7,  6,  1,  0,  3,  2,  8,  9,  10, 11, 12, 13, 14, 15,
                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  static const u32 kLanes1[4] = {40, 41, 42, 43};
  // Board 41 is the one the remap switch changes below. kBoard + 2 gets the same tables for
  // comparison.
  for (u16 id : {u16{kBoard + 2}, u16{41}}) {
    bsp_board_config& b = add_board(id, 16);
    b.num_asics = 2;
    b.serdes_lane_tbl[0] = kLanes0;
    b.serdes_lane_tbl[1] = kLanes1;
  }
  bsp_board_config& one = add_board(kBoard + 3, 16);
  one.num_asics = 1;
  one.serdes_lane_tbl[0] = kLanes0;
  one.serdes_lane_tbl[1] = kLanes1;
  install();
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard + 2, 0, 0), 5u);
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard + 2, 0, 20), 20u);  // not bounded by the ports
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard + 2, 1, 3), 43u);
  // An ASIC index equal to num_asics is refused.
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard + 2, 2, 0), 255u);
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard + 3, 1, 0), 255u);  // beyond num_asics
  EXPECT_EQ(tolv_config_get_serdes_lane(kBoard, 0, 0), 255u);      // no lane table
  EXPECT_EQ(tolv_config_get_serdes_lane(kUnknown, 0, 0), 255u);

  // The MAC-port variant is bounded by the 16 ports, so 15 is the last index accepted.
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(kBoard + 2, 0, 15), 15u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(kBoard + 2, 0, 16), 255u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(41, 0, 20), 255u);
  // This is a global switch. From here on, board 41 accepts 20 and 27 but still refuses 28. kBoard
  // + 2 keeps its 16-port bound.
  tolv_config_set_1g_remap_needed(1);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(41, 0, 20), 20u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(41, 0, 27), 27u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(41, 0, 28), 255u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(kBoard + 2, 0, 20), 255u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(41, 2, 1), 255u);
  EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(kUnknown, 0, 1), 255u);
}

TEST_F(PortSerdes, BoardClassCodeAsPortUserData) {
  struct Row {
    u32 board;
    u32 code;
  } rows[] = {{112, 5},   {144, 5},  {150, 5},    {37014, 5},  {37034, 5},  {827, 8},    {836, 8},
              {840, 8},   {8978, 8}, {9008, 8},   {17177, 8},  {17184, 8},  {17200, 8},  {29488, 8},
              {62254, 8}, {832, 9},  {843, 9},    {4380, 9},   {33602, 9},  {786, 13},   {797, 13},
              {806, 13},  {816, 13}, {25398, 13}, {33574, 13}, {17178, 14}, {17190, 14}, {34997, 14},
              {841, 15},  {842, 15}, {844, 15},   {837, 0},    {17182, 0},  {0, 0},      {0xFFFF, 0}};
  for (const Row& r : rows) {
    u32 own = 77;
    u32* slot = &own;
    // When storage is supplied, the pointer is kept and the code is written through it.
    tolv_config_fill_dev_port_user_data(r.board, 3, &slot);
    EXPECT_EQ(slot, &own);
    EXPECT_EQ(own, r.code) << r.board;
  }
  // Callers without storage share one word of the library.
  u32* first = nullptr;
  u32* second = nullptr;
  // With a null pointer, the library points it at a word of its own.
  tolv_config_fill_dev_port_user_data(841, 1, &first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 15u);
  // The second caller gets the same word, and its code 9 overwrites the first caller's 15.
  tolv_config_fill_dev_port_user_data(832, 2, &second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(*first, 9u);
  // A null pointer-to-pointer is accepted without a crash.
  tolv_config_fill_dev_port_user_data(832, 2, nullptr);
}

TEST_F(PortSerdes, SerdesLibraryAndModuleTableNames) {
  struct Row {
    u32 id;
    const char* name;
  } libs[] = {{1135, "libserdes_VK.so"}, {1069, "libserdes_VN.so"}, {1170, "libserdes_ORVEN.so"}};
  for (const Row& r : libs) {
    char buf[32] = "";
    // A return of 0 means the name was copied, and 1 means it was not.
    EXPECT_EQ(tolv_serdes_get_lib_str(r.id, 7, 8, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, r.name);
  }
  char buf[40] = "untouched";
  // An unknown id returns 1 and leaves the buffer as it was.
  EXPECT_EQ(tolv_serdes_get_lib_str(993, 0, 0, buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, "untouched");
  char small[8];
  // "libserdes_VK.so" has 15 characters and cannot fit in 8 bytes. The call is refused and the
  // buffer emptied rather than left with part of the name.
  EXPECT_EQ(tolv_serdes_get_lib_str(1135, 0, 0, small, sizeof small), 1u);
  EXPECT_STREQ(small, "");

  Row tables[] = {{8, "orlt_gramble_serdes_reg_tbl_ver_1"},     {9, "orlt_teskov_10g_serdes_reg_tbl_ver_1"},
                  {10, "orlt_muirel_serdes_reg_tbl_ver_1"},     {44, "orlt_quorm_pirn_serdes_reg_tbl_ver_1"},
                  {45, "orlt_quorm_pirn_serdes_reg_tbl_ver_1"}, {74, "orlt_ostvik_serdes_reg_tbl_ver_1"},
                  {77, "orlt_yssen_serdes_reg_tbl_ver_1"}};
  for (const Row& r : tables) {
    // Ids 44 and 45 share one name.
    EXPECT_EQ(tolv_serdes_get_ver_str(r.id, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, r.name);
  }
  std::strcpy(buf, "untouched");
  EXPECT_EQ(tolv_serdes_get_ver_str(47, buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, "untouched");
  // A name that does not fit leaves no unterminated text behind.
  char exact[33];
  std::memset(exact, '#', sizeof exact);
  // Thirty-three characters need 34 bytes with the terminator. The call returns 1 and writes a
  // terminator at the start.
  EXPECT_EQ(tolv_serdes_get_ver_str(8, exact, 33), 1u);  // the name has 33 characters
  EXPECT_EQ(exact[0], '\0');
  EXPECT_EQ(tolv_serdes_get_ver_str(8, nullptr, 64), 1u);
}

TEST_F(PortSerdes, BoardWideSerdesSettings) {
  static const u8 kDebug[4] = {1};
  bsp_board_config& b = add_board(kBoard + 5);
  b.serdes_supported = 1;
  // Read back as the whole word 0x10001, not reduced to a flag.
  b.serdes_init_required = 0x10001;
  b.board_serdes_profile = 12;
  b.nif_internal_debug_port_cfg = reinterpret_cast<const bsp_nif_debug_port_config*>(kDebug);
  add_board(kBoard + 6);
  install();
  EXPECT_EQ(tolv_config_is_serdes_supported(kBoard + 5), 1u);
  EXPECT_EQ(tolv_config_is_serdes_init_required(kBoard + 5), 0x10001u);
  EXPECT_EQ(tolv_config_get_serdes_profile(kBoard + 5), 12u);
  EXPECT_EQ(tolv_config_is_serdes_supported(kUnknown), 0u);
  EXPECT_EQ(tolv_config_is_serdes_init_required(kUnknown), 0u);
  EXPECT_EQ(tolv_config_get_serdes_profile(kUnknown), 0u);
  // The IPG workaround is decided by board id alone, and none of these ids is added as a board.
  for (u32 id : {80u, 128u, 112u, 37008u}) EXPECT_EQ(tolv_config_is_ipg_wa_supported(id), 1u) << id;
  for (u32 id : {37u, 79u}) EXPECT_EQ(tolv_config_is_ipg_wa_supported(id), 0u) << id;

  // With no current board id, the call returns null and leaves exactly one error record, at trace
  // index 14.
  EXPECT_EQ(tolv_config_get_nif_internal_debug_port_cfg(), nullptr);
  ASSERT_EQ(vtlog_records().size(), 1u);
  EXPECT_EQ(vtlog_records()[0].index, 14u);
  EXPECT_EQ(vtlog_records()[0].level, VTLOG_ERROR);
  vtlog_clear();
  tolv_config_set_my_board_id(kBoard + 6);
  EXPECT_EQ(tolv_config_get_nif_internal_debug_port_cfg(), nullptr);
  // A board without the record gets a notice rather than an error.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "debug_int_asic_config not present"));
  tolv_config_set_my_board_id(kBoard + 5);
  // Only the address is compared, so the bytes behind it are never read as a record.
  EXPECT_EQ(static_cast<const void*>(tolv_config_get_nif_internal_debug_port_cfg()), kDebug);
}

}  // namespace tolv_serdes_test
