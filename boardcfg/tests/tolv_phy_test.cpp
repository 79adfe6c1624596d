// PHY slots, PHY management access, PHY driver groups and the facts the port
// objects and PHY drivers take from them.
#include "board_fixture.h"

namespace tolv_phy_test {

// Board id that the tests register; kUnknown is never registered in this file, so every read of it
// takes the accessor's not-found path.
constexpr u16 kBoard = 0x25;
constexpr u16 kUnknown = 0x1234;

// Gives each field the seed plus its own offset (0 to 19), so a read shows both the field and the
// driver it came from; for example, driver(40) has id2 43, mdio_param 59 and path "libxphy_40.so".
bsp_phy_driver_config driver(u8 seed) {
  bsp_phy_driver_config d;
  // Zeroing first leaves every field not set below, and the bytes after the path string, at zero.
  std::memset(&d, 0, sizeof d);
  d.gen_type = seed;
  d.phy_mode = seed + 1u;
  d.id1 = seed + 2;
  d.id2 = seed + 3;
  d.mod_type = seed + 4;
  std::snprintf(d.path, sizeof d.path, "libxphy_%u.so", seed);
  d.unload_required = seed + 5u;
  d.ucode_start_from_phyaddr_zero = seed + 6u;
  d.duplex_capability = seed + 7u;
  d.mdix_capability = seed + 8u;
  d.speed_capability = seed + 9;
  d.macsec_capable = seed + 10;
  d.eee_capable = seed + 11u;
  d.downshift_capable = seed + 12u;
  d.autonegmode_capable = seed + 13u;
  d.asic_eee_mode = seed + 14u;
  d.phy_eee_mode = seed + 15u;
  d.is_mac_autoneg = seed + 16;
  d.is_tbi_mode = seed + 17;
  d.serdes_mode = seed + 18u;
  d.mdio_param = seed + 19u;
  return d;
}

// Each test registers board records with add_board, edits them, then calls install before the
// first read.
class Phy : public BoardTest {};

// The port is index 1 of a two-port table, and the accessors read it as port 2, so port numbers
// start at 1.
TEST_F(Phy, SlotValuesAreStoredZeroTwoOne) {
  bsp_board_config& b = add_board(kBoard, 2);
  bsp_port_config& p = b.ports[1];
  // The three slots get the same pattern with different bases, so a read shows which slot
  // answered.
  bsp_phy_slot_config* slots[3] = {&p.phy_slot_0, &p.phy_slot_1, &p.phy_slot_2};
  for (u8 n = 0; n < 3; ++n) {
    bsp_phy_slot_config& s = *slots[n];
    // Gives bases 0x10, 0x20 and 0x30; for example, slot 1's phy_port_num is 0x20 + 10 = 0x2A.
    u8 base = static_cast<u8>(0x10 * (n + 1));
    // The three flag fields hold the nonzero base, yet the rows expect 1, so these accessors
    // reduce any nonzero value to 1.
    s.phy_supported = base;
    s.direct_drive = base;
    s.serdes_tx_enable = base;
    s.device_power_ctrl = base + 1u;
    s.phy_driver_group_type = base + 2u;
    s.phy_driver_index = base + 3;
    s.xover_required = base + 4;
    s.polarity_change_required = base + 5;
    s.ucode_required = base + 6;
    s.ucode_parallel_download = base + 7;
    s.phy_channels = base + 8;
    s.phy_group = base + 9;
    s.phy_port_num = base + 10;
    s.phy_workaround_actions = base + 11u;
    s.phy_access.access_type = base + 12u;
    s.phy_access.device_ctrl = base + 13u;
    s.phy_access.device_id = base + 14;
  }
  install();
  using SlotFn = u32 (*)(u32, u32, u32);
  struct Row {
    const char* name;
    SlotFn read;
    int offset;  // value 0x10 * (slot + 1) + offset; -1: a flag, 1
    // The answer for a bad slot, port or board: 0 for the flags, 15 for workarounds and access
    // ctrl, 255 for the rest.
    u32 invalid;
  } rows[] = {
      {"supported", tolv_config_is_port_phy_supported, -1, 0},
      {"direct drive", tolv_config_is_port_phy_direct_drive, -1, 0},
      {"tx enable", tolv_config_get_port_serdes_tx_enable, -1, 0},
      {"power", tolv_config_sfp_get_device_power_ctrl, 1, 255},
      {"group type", tolv_config_get_port_phy_driver_group_type, 2, 255},
      {"driver index", tolv_config_get_port_phy_driver_index, 3, 255},
      {"xover", tolv_config_is_port_xover_required, 4, 255},
      {"polarity", tolv_config_is_port_polarity_change_required, 5, 255},
      {"ucode", tolv_config_is_port_ucode_required, 6, 255},
      {"parallel", tolv_config_is_port_ucode_parallel_download, 7, 255},
      {"channels", tolv_config_get_phy_channels, 8, 255},
      {"group", tolv_config_get_phy_group, 9, 255},
      {"phy port", tolv_config_get_phy_port_num, 10, 255},
      {"workarounds", tolv_config_get_port_phy_workaround_actions, 11, 15},
      {"access type", tolv_config_get_port_phyaccess_type, 12, 255},
      {"access ctrl", tolv_config_get_port_phyaccess_device_ctrl, 13, 15},
      {"access id", tolv_config_get_port_phyaccess_device_id, 14, 255},
  };
  for (const Row& r : rows) {
    for (u32 slot = 0; slot < 3; ++slot) {
      // For example, driver index in slot 2 expects 0x30 + 3 = 0x33.
      u32 expected = r.offset < 0 ? 1 : 0x10 * (slot + 1) + r.offset;
      EXPECT_EQ(r.read(kBoard, 2, slot), expected) << r.name << " slot " << slot;
    }
    // Slot 3 is one past the three slots.
    EXPECT_EQ(r.read(kBoard, 2, 3), r.invalid) << r.name;
    // Port 3 is one past the two ports, and port 0 is below the 1-based numbering.
    EXPECT_EQ(r.read(kBoard, 3, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kBoard, 0, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 1, 0), r.invalid) << r.name;
  }
}

// With MODEL_NUM set, the lookup picks the add_halden_board record, but direct drive on board 786
// is read from the add_board record.
TEST_F(Phy, BrennBoardsTakeDirectDriveFromTheRawBoardArrays) {
  pardo_test_set_monvar("MODEL_NUM", "HL-OR-12Q");  // a customer system: lookups use the customer table
  // Boards 786 and 37 each get a record in both tables with opposite direct_drive values, so each
  // read shows which record was used.
  add_board(786, 1).ports[0].phy_slot_0.direct_drive = 1;
  add_halden_board(786, 1).ports[0].phy_slot_0.direct_drive = 0;
  add_board(37, 1).ports[0].phy_slot_0.direct_drive = 1;
  add_halden_board(37, 1).ports[0].phy_slot_0.direct_drive = 0;
  add_test_board(33555, 1).ports[0].phy_slot_0.direct_drive = 1;  // bit 15: the test table
  install();
  // Reads 1 from the add_board record, although the lookup would give the other record's 0.
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(786, 1, 0), 1u);
  // Board 37 follows the lookup and gets 0 from the add_halden_board record.
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(37, 1, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_port_num(786, 1, 0), 0u);  // other accessors use the lookup
  // Board 787 has no record in any table, so it answers 0.
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(787, 1, 0), 0u);
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(33555, 1, 0), 1u);
}

// The slot 1 and 2 copies share the next pointer to linked, whose mux channel 6 and addr 0x1E5
// differ from the slot's own 4 and 0x1E0, so mux reads show which record answered.
TEST_F(Phy, ManagementFieldsOnlyForTheirAccessType) {
  // Static storage keeps the address stored in next valid for every read in the test.
  static device_access_desc linked;
  std::memset(&linked, 0, sizeof linked);
  linked.mux = 0;
  linked.mux_channel = 6;
  linked.mux_addr = 0x1E5;
  bsp_board_config& b = add_board(kBoard, 1);
  bsp_port_config& p = b.ports[0];
  device_access_desc& i2c = p.phy_slot_0.phy_access;
  i2c.access_type = BSP_ACCESS_I2C;
  i2c.i2c_bus = 3;
  i2c.i2c_channel = 2;
  i2c.i2c_addr = 0x1A2;
  i2c.mux = 1;
  i2c.mux_channel = 4;
  i2c.mux_addr = 0x1E0;
  i2c.next = &linked;
  // The copies include access type and next, so slot 1 answers like slot 0 in every row.
  p.phy_slot_1.phy_access = i2c;
  p.phy_slot_2.phy_access = i2c;
  // Only the type and the MDIO fields change; the I2C bus 3 and channel 2 copied in earlier stay
  // in slot 2.
  device_access_desc& mdio = p.phy_slot_2.phy_access;
  mdio.access_type = BSP_ACCESS_MDIO;
  mdio.mdio_address = 0x12345;
  mdio.mdio_offset = 0x10;
  install();

  // 255 marks a field read from a slot of the other access type; the I2C address reads 0xA2 from
  // 0x1A2 and the MDIO address 0x45 from 0x12345, so only the low byte is returned.
  struct Row {
    const char* name;
    u32 (*read)(u32, u32, u32);
    u32 slot0, slot2;
  } rows[] = {
      {"i2c bus", tolv_config_get_phy_i2c_bus, 3, 255},
      {"i2c channel", tolv_config_get_phy_i2c_channel, 2, 255},
      {"i2c addr", tolv_config_get_phy_i2c_addr, 0xA2, 255},
      {"mdio port", tolv_config_get_phy_mdio_port, 255, 3},  // byte 12 is the MDIO port
      {"mdio clause", tolv_config_get_phy_mdio_clause, 255, 2},
      {"mdio address", tolv_config_get_phy_mdio_address, 255, 0x45},
      {"mdio offset", tolv_config_get_phy_mdio_offset, 255, 0x10},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard, 1, 0), r.slot0) << r.name;
    EXPECT_EQ(r.read(kBoard, 1, 1), r.slot0) << r.name;
    EXPECT_EQ(r.read(kBoard, 1, 2), r.slot2) << r.name;
    // Slot 3 is out of range, and the board has only port 1, so port 2 is missing.
    EXPECT_EQ(r.read(kBoard, 1, 3), 255u) << r.name;
    EXPECT_EQ(r.read(kBoard, 2, 0), 255u) << r.name;
  }

  // Multiplexer: slot 0 ignores the linked flag, slot 1 follows it, slot 2
  // has none.
  EXPECT_EQ(tolv_config_get_phy_i2c_is_mux(kBoard, 1, 0, 1), 1u);
  // The fourth argument chooses the linked record; slot 0 still answers from its own fields (mux
  // 1, channel 4), and its address 0x1E0 reads as 0xE0.
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 0, 1), 4u);
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_addr(kBoard, 1, 0, 0), 0xE0u);
  // Slot 1 with the flag set answers from linked: mux 0, channel 6, address 0xE5.
  EXPECT_EQ(tolv_config_get_phy_i2c_is_mux(kBoard, 1, 1, 1), 0u);
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 1, 1), 6u);
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_addr(kBoard, 1, 1, 1), 0xE5u);
  // With the flag clear, slot 1 answers from its own channel 4.
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 1, 0), 4u);
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 2, 0), 255u);
  EXPECT_EQ(tolv_config_get_phy_i2c_is_mux(kBoard, 1, 2, 0), 0u);
  // Records changed after install change later reads, so the accessors read these records in
  // place.
  p.phy_slot_1.phy_access.next = nullptr;
  // Without a linked record, a flagged read has nothing to answer from and gives 255.
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 1, 1), 255u);
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_addr(kBoard, 1, 1, 1), 255u);
  // Once slot 1 is MDIO, even its own mux channel reads 255.
  p.phy_slot_1.phy_access.access_type = BSP_ACCESS_MDIO;
  EXPECT_EQ(tolv_config_get_phy_i2c_mux_channel(kBoard, 1, 1, 0), 255u);
}

TEST_F(Phy, SlotZeroValuesAndPerPortFacts) {
  bsp_board_config& b = add_board(kBoard, 2);
  bsp_port_config& p = b.ports[1];
  p.phy_slot_0.phynum = 3;
  p.phy_slot_0.qsa_phy_port_num = 5;
  p.phy_slot_0.phy_serdes_index = 0x101;
  p.phy_slot_0.phy_serdes_mode_index = 0x102;
  p.phy_slot_0.phy_serdes_master = 0x103;
  p.phy_slot_0.phynum_supported = 1;
  p.phy_slot_0.phy_pin_cfg_flags = 0x1234;
  // Port 2 has group type 15, and the kr row expects 1 for it; untouched port 1 reads 0.
  p.phy_slot_0.phy_driver_group_type = 15;
  p.interrupt.gpio_port = 17;
  p.txempha_grp = 2;
  p.asic_gpio_valid = 1;
  p.asic_gpio_a = 1;
  p.asic_gpio_b = 2;
  p.asic_gpio_c = 3;
  p.asic_gpio_d = 4;
  add_board(kBoard + 1).num_ports = 2;  // no port table
  install();

  // Each row gives the port 2 value and the answer for a missing port or a board without a port
  // table.
  AccessorRow<u32 (*)(u32, u32)> rows[] = {
      {"phynum", tolv_config_get_phynum, 3, 255},
      {"serdes index", tolv_config_get_phy_serdes_index, 0x101, 255},
      {"serdes mode", tolv_config_get_phy_serdes_mode_index, 0x102, 255},
      {"serdes master", tolv_config_get_phy_serdes_master, 0x103, 255},
      {"phynum supported", tolv_config_is_phynum_supported, 1, 0},
      {"kr", tolv_config_is_kr_port, 1, 0},
      {"interrupt gpio", tolv_config_get_interrupt_gpio, 17, 255},
      {"txempha", tolv_config_get_port_txempha_grp, 2, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(kBoard, 2), r.value) << r.name;
    EXPECT_EQ(r.read(kBoard, 3), r.invalid) << r.name;
    EXPECT_EQ(r.read(kBoard + 1, 1), r.invalid) << r.name;
  }
  EXPECT_EQ(tolv_config_is_kr_port(kBoard, 1), 0u);
  // The QSA PHY port number is read only from slot 0; slot 1 answers 255.
  EXPECT_EQ(tolv_config_get_qsa_phy_port_num(kBoard, 2, 0), 5u);
  EXPECT_EQ(tolv_config_get_qsa_phy_port_num(kBoard, 2, 1), 255u);
  EXPECT_EQ(tolv_config_get_phy_pin_cfg_flags(kBoard, 2), 0x1234u);
  // Port 0 answers 0 here, but a board without a port table and an unknown board answer 255, so
  // the two cases can be told apart.
  EXPECT_EQ(tolv_config_get_phy_pin_cfg_flags(kBoard, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_pin_cfg_flags(kBoard + 1, 1), 255u);
  EXPECT_EQ(tolv_config_get_phy_pin_cfg_flags(kUnknown, 1), 255u);

  u8 a = 0, c = 0, d = 0;
  // The return value is asic_gpio_b (2), and a, c and d are written through the pointers.
  EXPECT_EQ(tolv_config_get_asic_gpio_data(kBoard, 2, &a, &c, &d), 2u);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 4);
  // Null output pointers are skipped, and the return value stays 2.
  EXPECT_EQ(tolv_config_get_asic_gpio_data(kBoard, 2, nullptr, nullptr, nullptr), 2u);
  // Port 1 never sets asic_gpio_valid; 9 + 9 + 9 = 27 shows its outputs are left unchanged.
  a = c = d = 9;
  EXPECT_EQ(tolv_config_get_asic_gpio_data(kBoard, 1, &a, &c, &d), 255u);  // not valid
  EXPECT_EQ(a + c + d, 27);
  EXPECT_EQ(tolv_config_get_asic_gpio_data(kUnknown, 2, &a, &c, &d), 255u);
}

// Board 112 takes the rows' answers; board 0x25 gets the same ports and answers 0 for each of
// them.
TEST_F(Phy, PrimaryPhyPortsOfTheOstrelBoards) {
  struct Row {
    u8 mode, phy_port;
    u32 primary;
  } rows[] = {{13, 0, 1}, {13, 3, 1}, {13, 4, 1}, {13, 7, 1}, {13, 1, 0}, {13, 5, 0},
              {14, 0, 1}, {14, 4, 1}, {14, 3, 0}, {14, 7, 0}, {12, 0, 0}};
  for (u16 board : {u16{112}, u16{0x25}}) {
    bsp_board_config& b = add_board(board, std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
      // Every mode also has the 0x100 bit set, and the expected answers still follow the low value
      // alone: mode 13 makes PHY ports 0, 3, 4 and 7 primary, mode 14 only 0 and 4, mode 12 none.
      b.ports[i].mode = 0x100u | rows[i].mode;
      b.ports[i].phy_slot_0.phy_port_num = rows[i].phy_port;
    }
  }
  install();
  // Row i is port i + 1.
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(tolv_config_is_primary_phy(112, i + 1), rows[i].primary) << i;
    EXPECT_EQ(tolv_config_is_primary_phy(0x25, i + 1), 0u) << i;
  }
  EXPECT_EQ(tolv_config_is_primary_phy(112, 0), 0u);
  EXPECT_EQ(tolv_config_is_primary_phy(134, 1), 0u);  // ostrel, but no record
}

// Each row is a port: phynum, phy port, driver group type and a 32-bit mdio address.
TEST_F(Phy, FirstPortOfTheSamePhyPackage) {
  bsp_board_config& b = add_board(kBoard, 5);
  struct Row {
    u8 phynum, phy_port;
    u32 type, mdio;
  } rows[] = {{1, 1, 1, 0x11}, {2, 0, 1, 0x20}, {1, 0, 2, 0x30}, {1, 0, 1, 0x12340}, {1, 2, 1, 0x41}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    b.ports[i].phy_slot_0.phynum = rows[i].phynum;
    b.ports[i].phy_slot_0.phy_port_num = rows[i].phy_port;
    b.ports[i].phy_slot_0.phy_driver_group_type = rows[i].type;
    b.ports[i].phy_slot_0.phy_access.mdio_address = rows[i].mdio;
  }
  install();
  u32 addr = 7;
  // Port 5 (phynum 1, type 1) looks for a port with the same phynum and type whose PHY port is 0;
  // port 3 has type 2, so port 4 matches.
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kBoard, 5, &addr), 1u);
  EXPECT_EQ(addr, 0x12340u);  // all 32 bits, from port 4 (port 3 is of another group type)
  // Port 3 is PHY port 0 itself and answers with its own 0x30.
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kBoard, 3, &addr), 1u);
  EXPECT_EQ(addr, 0x30u);
  // Now port 4 no longer matches, so port 1 (phynum 1, type 1) has no match.
  b.ports[3].phy_slot_0.phy_port_num = 9;
  addr = 7;
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kBoard, 1, &addr), 0u);
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kBoard, 6, &addr), 0u);
  // Neither failed call above writes addr, but the unknown-board call below sets it to 0.
  EXPECT_EQ(addr, 7u);
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kUnknown, 1, &addr), 0u);
  EXPECT_EQ(addr, 0u);
  EXPECT_EQ(tolv_get_first_ports_phy_addr(kBoard, 5, nullptr), 0u);
}

// Slot 0 holds groups 2, 3, 2, 255, 2; slot 1 holds 4 on every port; slot 2 holds 1 only on port
// 2.
TEST_F(Phy, PortsOfAPhyGroupStopAtAnUnsetGroup) {
  bsp_board_config& b = add_board(kBoard, 5);
  const u8 groups[] = {2, 3, 2, 255, 2};
  for (size_t i = 0; i < std::size(groups); ++i) {
    b.ports[i].phy_slot_0.phy_group = groups[i];
    b.ports[i].phy_slot_1.phy_group = 4;
    b.ports[i].phy_slot_2.phy_group = groups[i] == 3 ? 1 : 6;
  }
  add_board(kBoard + 1).num_ports = 3;
  add_board(kBoard + 2);
  install();
  u8 list[8] = {};
  // Arguments are board, group, slot and list; the group 2 walk stops at port 4 (group 255), so
  // port 5 is not listed and the call returns 0.
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard, 2, 0, list), 0u);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 3);
  EXPECT_EQ(list[2], 0);
  std::memset(list, 0, sizeof list);
  // A group on every port fills list[0..4] with 1 to 5 and returns 1, as does the slot 2 walk
  // below, which meets no 255.
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard, 4, 1, list), 1u);
  EXPECT_EQ(list[4], 5);
  std::memset(list, 0, sizeof list);
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard, 1, 2, list), 1u);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 0);
  // Slot 3, a board without ports, an unknown board and a null list each give 0.
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard, 2, 3, list), 0u);
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard + 1, 2, 0, list), 0u);
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard + 2, 2, 0, list), 0u);  // no port table
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kUnknown, 2, 0, list), 0u);
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kBoard, 4, 1, nullptr), 0u);
}

// Groups 0 and 2 both have type 5, group 3 counts 2 drivers with no array, and port 3's type 6
// matches no group.
class DriverGroups : public BoardTest {
 protected:
  void SetUp() override {
    drivers_a_[0] = driver(10);
    drivers_a_[1] = driver(40);
    drivers_b_[0] = driver(70);
    // Fields are type, driver count, an unset member and the driver array.
    groups_[0] = {5, 2, {}, drivers_a_};
    groups_[1] = {7, 1, {}, drivers_b_};
    groups_[2] = {5, 1, {}, drivers_b_};
    groups_[3] = {9, 2, {}, nullptr};
    bsp_board_config& b = add_board(kBoard, 3);
    b.num_phy_driver_groups = 4;
    b.phy_driver_groups = groups_;
    b.ports[0].phy_slot_0.phy_driver_group_type = 5;
    b.ports[1].phy_slot_0.phy_driver_group_type = 7;
    b.ports[2].phy_slot_0.phy_driver_group_type = 6;
    // Board 0x26 counts groups with no table; board 0x27 has the table but a count of 0.
    add_board(kBoard + 1, 1).num_phy_driver_groups = 2;    // count but no table
    add_board(kBoard + 2, 1).phy_driver_groups = groups_;  // table but no groups
  }
  // Kept as members, so the pointers stored in the board records stay valid for the whole test.
  bsp_phy_driver_config drivers_a_[2], drivers_b_[1];
  bsp_phy_driver_group groups_[4];
};

TEST_F(DriverGroups, GroupCountTypeAndDriversWithTheirTraces) {
  install();
  EXPECT_EQ(tolv_config_get_phy_driver_group_count(kBoard), 4u);
  EXPECT_EQ(tolv_config_get_phy_driver_group_count(kUnknown), 255u);
  EXPECT_EQ(tolv_config_get_phy_driver_group_type(kBoard, 1), 7u);
  EXPECT_EQ(tolv_config_get_num_phy_drivers_in_group(kBoard, 0), 2u);
  EXPECT_EQ(tolv_config_get_num_phy_drivers_in_group(kBoard, 4), 255u);
  EXPECT_EQ(tolv_config_get_num_phy_drivers_in_group(kBoard + 1, 0), 255u);
  // None of the reads above leaves a trace, even the invalid ones.
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Index 4 equals the count of 4, so the call fails and logs the error trace shown.
  EXPECT_EQ(tolv_config_get_phy_driver_group_type(kBoard, 4), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " grp_index >= drv_grps || drv_grp_info bad: 4>=4 "));
  EXPECT_EQ(tolv_config_get_phy_driver_group_type(kBoard + 1, 0), 255u);
  // Board ids appear in hex without a prefix: 0x26 as 26 and 0x1234 as 1234.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL board specific pointer for board id 26"));
  EXPECT_EQ(tolv_config_get_phy_driver_group_type(kUnknown, 0), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL board specific pointer for board id 1234"));
  // Every trace from these calls is in tolv_config and carries index 26 or 27.
  for (const VtlogRecord& r : vtlog_records()) {
    EXPECT_EQ(r.table_name, "tolv_config");
    EXPECT_TRUE(r.index == 26 || r.index == 27) << r;
  }
}

TEST_F(DriverGroups, DriverValuesByGroupAndDriverIndex) {
  install();
  struct Row {
    const char* name;
    u32 (*read)(u32, u32, u32);
    u32 offset, invalid;
  } rows[] = {
      {"gen", tolv_config_get_phy_gen_type, 0, 0},
      {"phy mode", tolv_config_get_phy_driver_phy_mode, 1, 13},
      {"id1", tolv_config_get_phy_driver_id1, 2, 255},
      {"id2", tolv_config_get_phy_driver_id2, 3, 255},
      {"mod type", tolv_config_get_phy_driver_mod_type, 4, 255},
      {"unload", tolv_config_phy_driver_is_unload_required, 5, 255},
      {"duplex", tolv_config_get_phy_driver_duplex_capability, 7, 255},
      {"mdix", tolv_config_get_phy_driver_mdix_capability, 8, 255},
      {"speed", tolv_config_get_phy_driver_speed_capability, 9, 255},
      {"macsec", tolv_config_get_phy_driver_is_macsec_capable, 10, 0},
      {"eee", tolv_config_get_phy_driver_is_eee_capable, 11, 0},
      {"downshift", tolv_config_get_phy_driver_is_downshift_capable, 12, 0},
      {"autonegmode", tolv_config_get_phy_driver_is_autonegmode_capable, 13, 0},
      {"asic eee", tolv_config_get_phy_driver_asic_eee_mode, 14, 0},
      {"phy eee", tolv_config_get_phy_driver_phy_eee_mode, 15, 0},
      {"mac autoneg", tolv_config_get_phy_driver_is_mac_autoneg, 16, 0},
      {"tbi", tolv_config_get_phy_driver_is_tbi_mode, 17, 0},
      {"serdes mode", tolv_config_get_phy_driver_serdes_mode, 18, 255},
  };
  // Arguments are board, group and driver; group 0 driver 1 is seed 40 and group 1 driver 0 is
  // seed 70, so for example id1 reads 42 and 72.
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard, 0, 1), 40 + r.offset) << r.name;
    EXPECT_EQ(r.read(kBoard, 1, 0), 70 + r.offset) << r.name;
    // The invalid answer is 0 for gen and the flag-like fields, 13 for phy mode and 255 otherwise.
    EXPECT_EQ(r.read(kBoard, 0, 2), r.invalid) << r.name << ": driver at the count";
    EXPECT_EQ(r.read(kBoard, 3, 0), r.invalid) << r.name << ": no driver array";
    EXPECT_EQ(r.read(kBoard, 4, 0), r.invalid) << r.name << ": group at the count";
    EXPECT_EQ(r.read(kBoard + 1, 0, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 0, 0), r.invalid) << r.name;
  }
  EXPECT_STREQ(tolv_config_get_phy_driver_path(kBoard, 0, 1), "libxphy_40.so");
  EXPECT_EQ(tolv_config_get_phy_driver_path(kBoard, 0, 2), nullptr);

  // By group type: the first group of the type.
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kBoard, 5, 1), 59u);
  // Type 5 picks group 0, whose second driver (seed 40) gives 40 + 19 = 59; driver 2 fails there
  // and does not go on to group 2.
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kBoard, 5, 2), 0u);
  // Type 7 gives 70 + 19 = 89; type 9 has no driver array and type 8 no group, so both give 0.
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kBoard, 7, 0), 89u);
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kBoard, 9, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kBoard, 8, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_mdio_param(kUnknown, 5, 0), 0u);
}

TEST_F(DriverGroups, PortFactsComeFromTheFirstDriverOfThePortsGroup) {
  install();
  // Each accessor takes a board and a 1-based port, finds the first group matching the port's slot
  // 0 type, and reads that group's driver 0.
  struct Row {
    const char* name;
    u32 (*read)(u32, u32);
    u32 offset;
  } rows[] = {
      {"eee", tolv_config_get_port_eee_capable, 11},
      {"asic eee", tolv_config_get_port_asic_eee_mode, 14},
      {"autonegmode", tolv_config_get_port_autonegmode_capable, 13},
      {"downshift", tolv_config_get_port_downshift_capable, 12},
      {"ucode at 0", tolv_config_is_phy_driver_ucode_start_from_phyaddr_zero, 6},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard, 1), 10 + r.offset) << r.name;  // group 0, not group 2
    EXPECT_EQ(r.read(kBoard, 2), 70 + r.offset) << r.name;
    // Port 3 has type 6; port 4 does not exist on the three-port board.
    EXPECT_EQ(r.read(kBoard, 3), 0u) << r.name << ": no group of the type";
    EXPECT_EQ(r.read(kBoard, 4), 0u) << r.name;
    EXPECT_EQ(r.read(kBoard + 2, 1), 0u) << r.name << ": no groups";
    EXPECT_EQ(r.read(kUnknown, 1), 0u) << r.name;
  }
  // None of these failures is traced.
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  // A group count without a table: every index is traced on the way.
  EXPECT_EQ(tolv_config_get_port_eee_capable(kBoard + 1, 1), 0u);
  // The count of 2 makes the search try two group indexes, and each one logs the missing-table
  // error.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "NULL board specific pointer for board id 26"), 2u);
  // With no drivers in group 0, port 1 answers 0 instead of 81 from group 2's seed-70 driver.
  groups_[0].num_drivers = 0;
  EXPECT_EQ(tolv_config_get_port_eee_capable(kBoard, 1), 0u);
}

TEST_F(Phy, BoardWideSettingsAndBoardClasses) {
  // The eee reads take their answers from this record: phy eee mode is its second field.
  static const bsp_eee_config kEee = {1, 2};
  static const bsp_eee_config kEeeOther = {1, 3};
  bsp_board_config& b = add_board(kBoard);
  b.eee = &kEee;
  b.downshift_supported = 1;
  b.autonegmode_supported = 1;
  add_board(kBoard + 1).eee = &kEeeOther;
  add_board(kBoard + 2);
  install();
  EXPECT_EQ(tolv_config_get_phy_eee_mode(kBoard), 2u);
  // Boards 0x25 and 0x26 both have 1 as the first field, but only 0x25 answers 1.
  EXPECT_EQ(tolv_config_is_asic_eee_supported(kBoard), 1u);
  EXPECT_EQ(tolv_config_get_phy_eee_mode(kBoard + 1), 3u);
  EXPECT_EQ(tolv_config_is_asic_eee_supported(kBoard + 1), 0u);
  EXPECT_EQ(tolv_config_get_phy_eee_mode(kBoard + 2), 0u);
  EXPECT_EQ(tolv_config_is_asic_eee_supported(kUnknown), 0u);
  EXPECT_EQ(tolv_config_is_downshift_supported(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_autonegmode_supported(kBoard), 1u);
  EXPECT_EQ(tolv_config_is_downshift_supported(kBoard + 2), 0u);
  EXPECT_EQ(tolv_config_is_autonegmode_supported(kUnknown), 0u);
  // The record writer of the board record changes what this reads.
  tolv_config_set_autonegmode(kBoard + 2, &kEee);
  // Board 0x27 read 0 from its own record before the call.
  EXPECT_EQ(tolv_config_is_autonegmode_supported(kBoard + 2), 1u);

  // Each no list holds ids next to a yes id, so both edges are checked.
  struct Row {
    u32 (*pred)(u32);
    std::vector<u32> yes, no;
  } rows[] = {
      {tolv_config_is_brenn_board_with_bcm84324_phy, {787, 797, 814}, {786, 798, 813, 815}},
      {tolv_config_is_mondrel_fix_phy_board_id,
       {104, 106, 108, 128, 131, 0x1068, 0xF083},
       {105, 107, 132, 0}},
      {tolv_config_is_ostra_an_disabled_board_id, {841, 844}, {840, 845}},
  };
  // 0x1068 and 0xF083 pass with 104 and 131 in their low bits and extra high bits set.
  for (const Row& r : rows) {
    for (u32 id : r.yes) EXPECT_EQ(r.pred(id), 1u) << id;
    for (u32 id : r.no) EXPECT_EQ(r.pred(id), 0u) << id;
  }
  // The second argument changes the answer: 8992 gives 0 with 807 and 1 with 808.
  EXPECT_EQ(tolv_config_is_phy_host_polarity_inverted(8992, 807), 0u);
  EXPECT_EQ(tolv_config_is_phy_host_polarity_inverted(8992, 808), 1u);
  for (u32 id : {8995u, 9004u, 9008u, 17184u, 17190u, 17200u, 29488u, 34997u, 43189u})
    EXPECT_EQ(tolv_config_is_phy_host_polarity_inverted(id, 808), 1u) << id;
  for (u32 id : {8996u, 9006u, 17189u, 17198u, 29486u})
    EXPECT_EQ(tolv_config_is_phy_host_polarity_inverted(id, 808), 0u) << id;
}

TEST_F(Phy, PhyRegisterTableOfTheBoard) {
  struct Row {
    u32 board;
    const char* table;  // null: buffer untouched
  } rows[] = {{0x1051, "phy_solvard_ver_1"},
              {82, "phy_solvard_ver_1"},
              {162, "phy_solvard_ver_1"},
              {83, "phy_telvin_ver_1"},
              {166, "phy_telvin_ver_1"},
              {128, "phy_mondrel_ver_1"},
              {0x2083, "phy_mondrel_ver_1"},
              {80, "phy_nerrick_ver_1"},
              {122, "phy_nerrick_ver_1"},
              {132, nullptr},
              {37, nullptr}};
  // The call returns 1 for every board, including those whose buffer is left unchanged.
  for (const Row& r : rows) {
    char buf[32] = "untouched";
    EXPECT_EQ(tolv_phy_get_ver_str(r.board, buf, sizeof buf), 1u);
    EXPECT_STREQ(buf, r.table ? r.table : "untouched") << r.board;
  }
  // For board 81, a 4-byte buffer ends up holding an empty string while the call still returns 1.
  char small[4] = "abc";
  EXPECT_EQ(tolv_phy_get_ver_str(81, small, sizeof small), 1u);
  EXPECT_STREQ(small, "");
}

}  // namespace tolv_phy_test
