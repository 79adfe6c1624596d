// The stand-in boards, read through the loaded board-support library the way
// the port-object libraries and the host read them: mappings must round-trip
// and the boards must hang together.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "board_fixture.h"
#include "tolv_internal.h"

namespace {

// Board ids used throughout. kLab belongs to a separate table: its provisioned count is 3, while
// the table reached through kVk48 lists four boards in the order kVk48, kOrven, kVn, kVk24.
constexpr u16 kVk48 = 37;
constexpr u16 kVk24 = 827;
constexpr u16 kOrven = 128;
constexpr u16 kVn = 12;
constexpr u16 kLab = 0x8010;

// The fixture comes from BoardTest. Its root_ file tree, used by root_.write_file, and its
// this_board_id member are the only fixture state these tests touch.
class StandInBoards : public BoardTest {};

TEST_F(StandInBoards, EveryPortMapsToItsAsicPortAndBack) {
  // Boards 0xF003 and 0xF004 are the cosim ids. Board 832 is only found when the front-panel
  // subtype is 94, which is why the loop sets the subtype per board before anything is looked up.
  for (u16 board : {kVk48, kVk24, kOrven, kVn, kLab, u16{0xF003}, u16{0xF004}, u16{832}}) {
    syshw_test_set_fp_board_subtype(board == 832 ? 94 : 0);
    // The reset comes after the subtype is set, so the next lookup loads the library that the
    // subtype selects, not one loaded for the previous board in the loop.
    tolv_config_test_reset();
    u32 ports = tolv_config_get_num_ports(board);
    // 255 is the value these tests treat as "board not known". Stopping here keeps the port loop
    // from running up to 255 against a missing board.
    ASSERT_NE(ports, 255u) << board;
    // Pairs of (ASIC, NIF MAC index) seen so far. set::insert reports false on a duplicate, so two
    // ports sharing a MAC on one ASIC fail the check below.
    std::set<std::pair<u32, u32>> macs;
    for (u32 port = 1; port <= ports; ++port) {
      u32 asic = tolv_config_get_port_asic_num(board, port);
      u32 asic_port = tolv_config_get_port_asic_port_num(board, port);
      // ASIC numbers are zero-based, so each must stay below the board's ASIC count.
      EXPECT_LT(asic, tolv_config_get_num_asics(board)) << board << "/" << port;
      // The lab board's shadow pair shares an ASIC port: the lookup finds the first.
      u32 expected = board == kLab && port == 2 ? 1 : port;
      // Reverse lookup from (ASIC, ASIC port) back to the LPN. On the lab board, ports 1 and 2
      // share an ASIC port, so port 2 yields 1.
      EXPECT_EQ(tolv_config_get_lpn(board, asic, asic_port), expected) << board << "/" << port;
      EXPECT_TRUE(macs.insert({asic, tolv_config_get_port_nif_mac_idx(board, port)}).second)
          << board << "/" << port;
      // Every port of every listed board is expected to be a NIF port.
      EXPECT_EQ(tolv_config_port_is_nif(board, port), 1u);
      // The ports array is zero-based and ordered by LPN, so row port-1 must carry LPN port. The
      // direct table reads elsewhere in the file rely on this.
      EXPECT_EQ(tolv_config_lookup_board(board)->ports[port - 1].lpn, port);
    }
  }
}

TEST_F(StandInBoards, Vk48PortsUplinksAndStacking) {
  // Calls that take no board id, such as core switching, ASIC type and frequency, answer for the
  // board set here, so this must come first.
  tolv_config_set_my_board_id(kVk48);
  // 52 ports: 48 copper downlinks and 4 uplinks, 49 to 52.
  EXPECT_EQ(tolv_config_get_num_ports(kVk48), 52u);
  EXPECT_EQ(tolv_config_is_velmar_48_board_id(kVk48), 1u);
  EXPECT_EQ(tolv_config_is_core_switching_enable(), 1u);
  // Copper downlinks, four ports per QSGMII lane, eight per PHY.
  for (u32 port : {1u, 24u, 48u}) {
    EXPECT_EQ(tolv_config_get_port_speed(kVk48, port), 4u);
    EXPECT_EQ(tolv_config_get_port_mode(kVk48, port), 5u);
    EXPECT_EQ(tolv_config_is_downlink_port(kVk48, port), 1u);
    // The lane is (port-1)/4, so port 1 is on lane 0, port 24 on lane 5 and port 48 on lane 11.
    EXPECT_EQ(tolv_config_get_port_serdes_idx(kVk48, port), (port - 1) / 4);
    EXPECT_STREQ(tolv_config_get_port_def_desc(kVk48, port), "10/100/1000BaseTX");
  }
  // SFP+ uplinks on the uplink module.
  for (u32 port = 49; port <= 52; ++port) {
    EXPECT_EQ(tolv_config_is_uplink_port(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_is_port_pluggable(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_get_port_module_id(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_get_port_speed(kVk48, port), 8u);
    // Bay 1's bay-port index starts at 1: port 49 is bay port 1 and port 52 is bay port 4.
    EXPECT_EQ(tolv_config_get_lpn_for_speed_bay_port(kVk48, 8, 1, port - 48), port);
    // The uplink's MAC on ASIC 0 is its LPN minus one, so MAC 48 maps back to port 49.
    EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kVk48, 0, port - 1), port);
    // Each uplink has its own I2C bus, port minus 47: port 49 uses bus 2 and port 52 uses bus 5.
    EXPECT_EQ(tolv_config_get_port_i2c_bus_num(kVk48, port), port - 47);
    EXPECT_EQ(tolv_config_get_port_tw_epf_nif_id(kVk48, port), port - 1);
  }
  // The answer is 48, one less than the first uplink LPN 49.
  EXPECT_EQ(tolv_config_find_first_uplink_port(kVk48), 48u);
  EXPECT_EQ(tolv_config_is_10G_port(kVk48, 50, 0), 1u);

  EXPECT_EQ(tolv_config_is_stacking_supported(kVk48), 1u);
  EXPECT_EQ(tolv_config_max_switches_in_stack(kVk48), 8u);
  EXPECT_EQ(tolv_config_get_stack_port1_asic(kVk48), 0u);
  EXPECT_EQ(tolv_config_get_stack_port2_asic(kVk48), 0u);
  EXPECT_EQ(tolv_config_get_sif_serdes_speed(kVk48), 10000000u);
  // FEC lanes 0 to 7 give 16 + 4*lane, so lane 7 gives 44. Lane 8 is past the range and gives 0.
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kVk48, 7), 16u + 4 * 7);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kVk48, 8), 0u);
  // ASSERT rather than EXPECT, because the next line dereferences the table.
  ASSERT_NE(tolv_config_get_sif_cable_serdes_si_tbl(kVk48, 3), nullptr);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kVk48, 3)->si[0], 0x5);
  EXPECT_NE(tolv_config_get_sif_serdes_si_tbl(kVk48), nullptr);
  EXPECT_EQ(tolv_config_is_sdp_supported(2), 1u);
  EXPECT_EQ(tolv_config_max_ap_count(), 50u);

  EXPECT_EQ(tolv_get_asic_type(), 14u);
  u32 device_id = 0;
  // It returns 0 and the device id stays unread, unlike the VN board, which returns 1 with a
  // device id.
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 0u);  // read from the hardware instead
  EXPECT_EQ(tolv_get_num_of_cores_per_asic(), 1u);
  EXPECT_EQ(tolv_config_get_frequency(), 500u);
  EXPECT_EQ(tolv_config_get_sda_hold(2), 60u);
}

// The 24-port VK board: QSGMII copper on NUG 0, XFI uplinks on NUG 1 (MAC
// port 32 plus four per lane), board 37's stack, SerDes profile 8.
TEST_F(StandInBoards, Vk24CopperUplinksAndProfile) {
  // Set for consistency with the other board tests. The queries below all pass kVk24 explicitly.
  tolv_config_set_my_board_id(kVk24);
  EXPECT_STREQ(tolv_config_get_board_model_string(kVk24), "ZS-VK-24P-4X");
  ASSERT_EQ(tolv_config_get_num_ports(kVk24), 28u);
  // One row per sampled port: expected mode (5 copper, 10 XFI), SerDes lane, NIF MAC index and PHY
  // group. 255 means no PHY group. For example, port 9 is on lane (9-1)/4 = 2 with MAC 8 in PHY
  // group (9-1)/8 = 1, and port 26 is on lane 9 with MAC 32 + 4 = 36.
  struct Row {
    u32 port, mode, lane, mac, phy_group;
  } rows[] = {{1, 5, 0, 0, 0},      {8, 5, 1, 7, 0},      {9, 5, 2, 8, 1},       {24, 5, 5, 23, 2},
              {25, 10, 8, 32, 255}, {26, 10, 9, 36, 255}, {27, 10, 10, 40, 255}, {28, 10, 11, 44, 255}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.port);
    EXPECT_EQ(tolv_config_get_port_mode(kVk24, r.port), r.mode);
    EXPECT_EQ(tolv_config_get_port_serdes_idx(kVk24, r.port), r.lane);
    EXPECT_EQ(tolv_config_get_port_nif_mac_idx(kVk24, r.port), r.mac);
    // The MAC-to-lane lookup on ASIC 0 must invert the port-to-MAC mapping, for the copper MACs
    // and for the NUG 1 uplink MACs alike.
    EXPECT_EQ(tolv_config_get_serdes_lane(kVk24, 0, r.mac), r.lane);
    // The NUG follows the mode: copper (mode 5) sits on NUG 0, and the XFI uplinks on NUG 1.
    EXPECT_EQ(tolv_config_lookup_board(kVk24)->ports[r.port - 1].nug_idx, r.mode == 5 ? 0u : 1u);
    EXPECT_EQ(tolv_config_get_phy_group(kVk24, r.port, 0), r.phy_group);
  }
  EXPECT_STREQ(tolv_config_get_phy_driver_path(kVk24, 0, 0), "libxphy_mrvl1780.so");
  EXPECT_EQ(tolv_config_get_serdes_profile(kVk24), 8u);
  u32 code = 0;
  u32* slot = &code;
  // The call takes the address of a pointer and writes the board's code through it, so the value
  // lands in code. For this board that is 8, the same as its SerDes profile.
  tolv_config_fill_dev_port_user_data(kVk24, 1, &slot);
  EXPECT_EQ(code, 8u);
  // A copper port has no tuning of its own: the board default.
  u32 found = 7;
  // Arguments are ASIC 0, MAC 0, lane 0, speed 4 and mode 5: a copper port.
  EXPECT_EQ(tolv_config_get_mac_port_serdes_reg_tbl(kVk24, 0, 0, 0, 4, 5, &found),
            tolv_config_lookup_board(kVk24)->default_serdes_reg_tbl);
  EXPECT_EQ(found, 0u);
  // MAC 36 on lane 9 at speed 8 in mode 10 is port 26, so the call returns ports[25]'s table and
  // reports 26 through found.
  EXPECT_EQ(tolv_config_get_mac_port_serdes_reg_tbl(kVk24, 0, 36, 9, 8, 10, &found),
            tolv_config_lookup_board(kVk24)->ports[25].serdes_reg_tbl);
  EXPECT_EQ(found, 26u);
  // Board 37's stack, its lanes asked for stack speed 3 (10G).
  EXPECT_EQ(tolv_config_lookup_board(kVk24)->stack_config, tolv_config_lookup_board(kVk48)->stack_config);
  // Stack speed code 3. The same code is expected for the Orven board.
  EXPECT_EQ(tolv_config_get_sif_mode(kVk24), 3u);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kVk24, 7), 16u + 4 * 7);
  EXPECT_EQ(tolv_config_max_switches_in_stack(kVk24), 8u);
}

TEST_F(StandInBoards, OrvenQsfpCagesBrokenOut) {
  // Ports on NIF lanes 0 to 9 alone: four on each of the first two cages, two
  // on the third.
  EXPECT_EQ(tolv_config_is_QSFP_board_id(kOrven), 1u);
  // Only NIF lanes 0 to 9 carry ports, so the third cage holds two ports.
  EXPECT_EQ(tolv_config_get_num_ports(kOrven), 10u);
  for (u32 cage = 0; cage < 3; ++cage) {
    // Cage masters are ports 1, 5 and 9.
    u32 master = cage * 4 + 1;
    // end is capped at 11, one past the last port. For cage 2 this gives master 9 and the single
    // member 10.
    const u32 end = std::min(master + 4, 11u);
    EXPECT_EQ(tolv_config_is_port_qsfp_master(kOrven, master), 1u);
    EXPECT_EQ(tolv_config_is_bc_port(kOrven, master), 0u);
    for (u32 member = master + 1; member < end; ++member) {
      EXPECT_EQ(tolv_config_is_bc_port(kOrven, member), 1u) << member;
      EXPECT_EQ(tolv_config_get_port_bc_start_port(kOrven, member), master);
    }
    // A master is its own breakout start port, yet it is not counted as a breakout port itself.
    EXPECT_EQ(tolv_config_get_port_bc_start_port(kOrven, master), master);
  }
  for (u32 port = 1; port <= 10; ++port) {
    EXPECT_EQ(tolv_config_get_port_mode(kOrven, port), 10u) << "XFI";
    EXPECT_EQ(tolv_config_get_port_serdes_idx(kOrven, port), port - 1);
    // Ports 1 to 8 sit on NUG 0; ports 9 and 10 sit on NUG 1.
    EXPECT_EQ(tolv_config_get_port_nug_idx(kOrven, port), (port - 1) / 8) << "a NUG serves eight lanes";
    // The NUG goes above bit 5 and the lane within the NUG below it. Port 9 gives (1<<5)|0 = 32,
    // and port 10 gives 33.
    EXPECT_EQ(tolv_config_get_port_nif_mac_idx(kOrven, port), ((port - 1) / 8) << 5 | (port - 1) % 8);
  }
  EXPECT_EQ(tolv_config_get_breakout_lpn(kOrven, 10), 10u);
  // Port 11 lies past the last port, so no breakout LPN is found and the call gives 0.
  EXPECT_EQ(tolv_config_get_breakout_lpn(kOrven, 11), 0u);
  // The stack interface's two RACs, without FEC cores.
  EXPECT_EQ(tolv_config_is_stacking_supported(kOrven), 0u);
  // No stacking support, but a single stack-config entry still describes the two RACs.
  EXPECT_EQ(tolv_config_get_stackcfg_num_entries(kOrven), 1u);
  EXPECT_EQ(tolv_config_get_stackcfg_max_racs_to_enable(kOrven), 2u);
  EXPECT_EQ(tolv_config_get_stackcfg_max_racs_to_enable_in_serdes(kOrven), 2u);
  EXPECT_EQ(tolv_config_is_sif_fec_supported(kOrven), 0u);
  EXPECT_EQ(tolv_config_get_sif_mode(kOrven), 3u);
  // ASIC type and frequency take no board id, so the board is switched here, after the per-board
  // queries.
  tolv_config_set_my_board_id(kOrven);
  EXPECT_EQ(tolv_get_asic_type(), 15u);
  EXPECT_EQ(tolv_config_get_frequency(), 375u);
}

TEST_F(StandInBoards, VnWirelessControllerBoard) {
  tolv_config_set_my_board_id(kVn);
  EXPECT_EQ(tolv_config_is_wireless_controller(), 1u);
  EXPECT_EQ(tolv_config_get_num_ports(kVn), 12u);
  EXPECT_EQ(tolv_config_get_port_mode(kVn, 1), 8u);
  EXPECT_EQ(tolv_config_get_port_mode(kVn, 12), 10u);
  u32 device_id = 0;
  // The VN board returns 1 and fills in a device id of 1069, while board 37 returns 0 for the same
  // call.
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 1u);
  EXPECT_EQ(device_id, 1069u);
  EXPECT_EQ(tolv_get_fed_drain_applied(), 1u);
  // Two DIMMs for the VN board.
  EXPECT_EQ(tolv_config_get_num_dims(kVn), 2u);
  EXPECT_EQ(tolv_config_is_stacking_supported(kVn), 0u);
  EXPECT_EQ(tolv_config_get_stackcfg_max_racs_to_enable(kVn), 2u) << "the stack interface's two RACs";
}

TEST_F(StandInBoards, LabAndCosimBoardsOfTheTestTable) {
  tolv_config_set_my_board_id(kLab);
  // Shadow pairs answer for the board set just above: ports 1 and 2 shadow each other, and port 3
  // has none (0).
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(1), 2u);
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(2), 1u);
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(3), 0u);
  EXPECT_EQ(tolv_config_is_mgig_port(kLab, 1), 1u);
  // The lab board's table lists three provisioned boards.
  EXPECT_EQ(tolv_config_get_prov_count(kLab), 3u);

  tolv_config_set_my_board_id(3);
  // After forcing, board id 3 reads back as 0xF003. The queries that follow go through the
  // fixture's this_board_id.
  tolv_config_force_cosim_board_id();
  EXPECT_EQ(tolv_config_get_my_board_id(), 0xF003);
  EXPECT_EQ(tolv_config_is_wendle_board_id(this_board_id), 1u);
  EXPECT_STREQ(tolv_config_get_board_model_string(this_board_id), "ZS-COSIM-4");
  EXPECT_EQ(tolv_config_use_fake_temp(this_board_id), 1u);
}

TEST_F(StandInBoards, ProvisionedBoardsOfTheNormalTable) {
  // ASSERT, because the four index lookups below assume exactly four entries.
  ASSERT_EQ(tolv_config_get_prov_count(kVk48), 4u);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 0), kVk48);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 1), kOrven);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 2), kVn);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 3), kVk24);
  // Index 4 is past the end and yields 0xFFFF.
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 4), 0xFFFF);
}

TEST_F(StandInBoards, PtpLineCardsByHardwareClass) {
  // Subtype 53 loads the PTP line cards.
  syshw_test_set_fp_board_subtype(53);
  // The hardware version is written as the single byte 3 before the lookup, and card 3467 then
  // reports hardware class 1.
  root_.write_file("/tmp/rp/proptree/idprom/hw_ver", "\x03");
  const ptp_lc_desc* card = tolv_config_find_ptp_lc_desc(3467);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->hw_class, 1u);
}

// Every board of every stand-in library, with the front-panel subtype that
// selects its library.
struct StandInBoard {
  // The board id, plus the front-panel subtype that must be set before the board's library is
  // loaded.
  u16 id;
  int subtype;
};
// Ids 832, 786 and 17170 are found only with their nonzero subtypes. Some tests iterate only the
// first three entries.
constexpr StandInBoard kAllBoards[] = {{kVk48, 0},  {kOrven, 0}, {kVn, 0},  {kLab, 0},   {0xF003, 0},
                                       {0xF004, 0}, {832, 94},   {786, 41}, {17170, 42}, {kVk24, 0}};

// Loads the library and forgets the traces of loading.
void load_library_of(const StandInBoard& b) {
  // The order matters: subtype first, then a reset so no earlier library lingers, then any lookup
  // to trigger the load, then a log clear.
  syshw_test_set_fp_board_subtype(b.subtype);
  tolv_config_test_reset();
  // The return value is ignored. The call is made only so the library gets loaded.
  tolv_config_get_num_ports(b.id);
  // Clearing the log here means later vtlog_count checks see only errors raised after loading.
  vtlog_clear();
}

TEST_F(StandInBoards, NamesAndSnmpIdentityPerFamily) {
  struct Row {
    StandInBoard board;
    const char* stack;
  } rows[] = {{{kVk48, 0}, "ZS-STACK-VK48"}, {{kOrven, 0}, "ZS-STACK-OR"}, {{kVn, 0}, "ZS-STACK-VN"},
              {{832, 94}, "ZS-STACK-OS"},    {{786, 41}, "ZS-STACK-BR1"},  {{17170, 42}, "ZS-STACK-BR2"}};
  for (const Row& r : rows) {
    load_library_of(r.board);
    EXPECT_STREQ(tolv_config_get_stack_name(r.board.id), r.stack) << r.board.id;
    const u32* oid = nullptr;
    u32 length = 0;
    // The call returns 9, and the OID is read at indexes 6 and 8, the last of nine entries.
    ASSERT_EQ(tolv_config_get_snmp_oid(r.board.id, &oid, &length), 9u);
    ASSERT_NE(oid, nullptr);
    // Every family shares the same value at index 6.
    EXPECT_EQ(oid[6], 32473u);
    EXPECT_EQ(oid[8], r.board.id) << "a board's OID ends in its id";
    // The vendor module id is the board id itself.
    EXPECT_EQ(tolv_config_get_snmp_vendor_modid(r.board.id), r.board.id);
  }
  load_library_of({kLab, 0});
  EXPECT_EQ(tolv_config_get_stack_name(kLab), nullptr);  // the lab board has no SNMP identity
  // The SDM template query takes no board id, so it uses the board set here.
  tolv_config_set_my_board_id(kVk48);
  // The buffer is sized by the library's own constant. The call returns 1 when it fills the
  // buffer.
  char file[TOLV_SDM_TEMPLATE_FILE_SIZE];
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, file), 1u);
  EXPECT_STREQ(file, "sdm_template_vk48.xml");
}

TEST_F(StandInBoards, Vk48UplinkModulesAreTheBoardsUplinkPorts) {
  tolv_config_set_my_board_id(kVk48);
  ASSERT_EQ(tolv_config_get_num_fru_module_slots(kVk48), 1u);
  ASSERT_EQ(tolv_config_get_num_supported_fru_modules(kVk48, 0), 3u);
  // Module ids by type index: 8 is 4x10G, 10 is 4x1G and 9 is the mixed 2x1G 2x10G module.
  const u32 modules[] = {8, 10, 9};
  for (u32 t = 0; t < 3; ++t) {
    u32 fru = tolv_config_get_frumod_id(kVk48, 0, t);
    EXPECT_EQ(fru, modules[t]);
    // get_fru_idx inverts get_frumod_id, giving back the type index t.
    EXPECT_EQ(tolv_config_get_fru_idx(kVk48, 0, fru), t);
    ASSERT_EQ(tolv_config_get_frumod_num_of_ports(kVk48, 0, t), 4u);
    for (u32 i = 0; i < 4; ++i) {
      u32 lpn = tolv_config_get_frumod_port_lpn(kVk48, 0, t, i);
      // Each module type maps its four ports to the board's uplink LPNs 49 to 52. A module
      // therefore reuses the uplink ports, without adding any of its own.
      EXPECT_EQ(lpn, 49 + i);
      EXPECT_EQ(tolv_find_matching_fru_port(kVk48, 0, fru, lpn), 1u);
      EXPECT_EQ(tolv_config_frumod_get_port_asic_port_num(kVk48, 0, t, i),
                tolv_config_get_port_asic_port_num(kVk48, lpn));
      EXPECT_EQ(tolv_config_get_fru_port_serdes_idx(kVk48, 0, t, i),
                tolv_config_get_port_serdes_idx(kVk48, lpn));
      // The VK board is a pembrik board: module MACs by ASIC port.
      EXPECT_EQ(tolv_config_get_fru_port_nif_mac_idx(kVk48, 0, t, i),
                tolv_config_get_port_asic_port_num(kVk48, lpn));
      EXPECT_EQ(tolv_config_get_frumod_sfp_eeprom_i2c_bus(kVk48, 0, t, i, 0),
                tolv_config_get_port_i2c_bus_num(kVk48, lpn));
      EXPECT_EQ(tolv_config_get_frumod_port_index(kVk48, 0, t, lpn), i);
      // A module port's LED offset is its LPN minus one.
      EXPECT_EQ(tolv_config_frumod_get_led_offset(kVk48, 0, fru, lpn), lpn - 1);
      EXPECT_EQ(tolv_config_is_port_fruable(kVk48, lpn), 1u);
    }
  }
  EXPECT_EQ(tolv_config_frumod_get_port_speed(kVk48, 0, 0, 0), 8u);  // 4x10G
  EXPECT_EQ(tolv_config_frumod_get_port_speed(kVk48, 0, 1, 0), 4u);  // 4x1G
  // On the mixed module, index 1 runs at speed 4 and index 2 at speed 8.
  EXPECT_EQ(tolv_config_frumod_get_port_speed(kVk48, 0, 2, 1), 4u);  // 2x1G 2x10G
  EXPECT_EQ(tolv_config_frumod_get_port_speed(kVk48, 0, 2, 2), 8u);
  // These are the results for arguments 1 and 3.
  EXPECT_EQ(tolv_config_get_fru_index(1), 0u);
  EXPECT_EQ(tolv_config_get_fru_index(3), 1u);
  EXPECT_EQ(tolv_config_get_max_fru_ports(), 4u);
  // Type index 1 is module 10, the 4x1G module, named "4x1G".
  EXPECT_STREQ(tolv_get_fru_name(tolv_config_get_frumod_id(kVk48, 0, 1)), "4x1G");

  // Presence through an expander pin (a second pin linked), EEPROM on I2C,
  // module power and reset as common devices 1 and 2.
  EXPECT_EQ(tolv_config_get_fru_detection_device_access_type(kVk48, 0, 0), 1u);
  // The presence pin sits at address 0x22, and its linked second pin at 0x23.
  EXPECT_EQ(tolv_config_get_fru_detection_device_address(kVk48, 0, 0), 0x22u);
  EXPECT_EQ(tolv_config_get_fru_detection_device_address(kVk48, 0, 1), 0x23u);
  EXPECT_EQ(tolv_config_get_fru_eeprom_i2c_device_address(kVk48, 0, 0), 0x54u);
  EXPECT_EQ(tolv_config_get_fru_common_gpio_channel(kVk48, 0, 0, 1), 5u);
  EXPECT_EQ(tolv_config_get_fru_common_gpio_channel(kVk48, 0, 0, 2), 6u);
  // Common device 3 is not wired, so the channel is 255.
  EXPECT_EQ(tolv_config_get_fru_common_gpio_channel(kVk48, 0, 0, 3), 255u);
  // Rails are looked up by FRU module id: module 8 names "NM_3V3", module 10 has a minimum of -5
  // and module 9 has no rail (nullptr).
  EXPECT_STREQ(tolv_config_get_fru_volt_rail_name(kVk48, 8), "NM_3V3");
  EXPECT_EQ(tolv_config_get_fru_volt_rail_v_min(kVk48, 10), -5);
  EXPECT_EQ(tolv_config_get_fru_volt_rail_name(kVk48, 9), nullptr);
}

// The PHY driver libraries the system builds; the host loads one per group.
const std::set<std::string> kPhyDriverLibraries = {
    "libxphy_bcm84324_brenn.so",  "libxphy_bcm82758.so",       "libxphy_bcm82780_senv.so",
    "libxphy_bcm84888.so",        "libxphy_bcm54182_brenn.so", "libxphy_mrvl1780.so",
    "libxphy_mrvl88x5113_mxd.so", "libxphy_mrvl88x3580.so",    "libxphy_mrvl88x3340.so"};

TEST_F(StandInBoards, PhyDriverGroupsOfEveryBoardServeItsPorts) {
  for (const StandInBoard& board : kAllBoards) {
    load_library_of(board);
    u16 id = board.id;
    // 255 is treated as "board not known".
    u32 groups = tolv_config_get_phy_driver_group_count(id);
    ASSERT_NE(groups, 255u) << id;
    std::set<u32> types;
    for (u32 g = 0; g < groups; ++g) {
      types.insert(tolv_config_get_phy_driver_group_type(id, g));
      u32 drivers = tolv_config_get_num_phy_drivers_in_group(id, g);
      // An empty group would serve no port, so each group must list at least one driver.
      ASSERT_GE(drivers, 1u) << id;
      for (u32 d = 0; d < drivers; ++d) {
        const char* path = tolv_config_get_phy_driver_path(id, g, d);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(kPhyDriverLibraries.count(path), 1u) << id << ": " << path;
      }
    }
    // The set collapses duplicates, so its size equals the group count only when no two groups
    // share a type.
    EXPECT_EQ(types.size(), groups) << id << ": group types are unique";
    for (u32 port = 1; port <= tolv_config_get_num_ports(id); ++port) {
      u32 type = tolv_config_get_port_phy_driver_group_type(id, port, 0);
      bool has_phy = tolv_config_is_port_phy_supported(id, port, 0);
      // A port without a PHY must report type 255 and no EEE. Only PHY ports are checked against
      // the groups.
      if (!has_phy) {
        EXPECT_EQ(type, 255u) << id << "/" << port;
        EXPECT_EQ(tolv_config_get_port_eee_capable(id, port), 0u);
        continue;
      }
      EXPECT_EQ(types.count(type), 1u) << id << "/" << port << ": served by a group";
      EXPECT_EQ(tolv_config_get_port_eee_capable(id, port), 1u) << id << "/" << port;
      // The MDIO address is the group times 8 plus the port within the PHY. For example, group 1
      // with PHY port 3 gives 11.
      EXPECT_EQ(tolv_config_get_phy_mdio_address(id, port, 0),
                tolv_config_get_phy_group(id, port, 0) * 8 + tolv_config_get_phy_port_num(id, port, 0))
          << id << "/" << port;
      // The PHY's port 0 answers for the whole package.
      u32 addr = 0;
      // The first port's address is group*8, the address of the PHY's port 0.
      EXPECT_EQ(tolv_get_first_ports_phy_addr(id, port, &addr), 1u);
      EXPECT_EQ(addr, tolv_config_get_phy_group(id, port, 0) * 8u);
    }
    // Counts only errors logged since load_library_of cleared the log, so each board's own lookups
    // must stay silent.
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << id << vtlog_dump();
  }
  // The copper PHYs of the VK board: six octal packages of eight ports.
  load_library_of({kVk48, 0});
  // Sized for all 52 ports of the board.
  u8 list[52];
  // Group 5 lists ports 41 to 48, since (41-1)/8 = 5, and returns 0. The last copper port ends the
  // list before the uplinks.
  EXPECT_EQ(tolv_config_get_phy_group_lpn_list(kVk48, 5, 0, list), 0u);  // stops at the uplinks
  EXPECT_EQ(list[0], 41);
  EXPECT_EQ(list[7], 48);
  EXPECT_STREQ(tolv_config_get_phy_driver_path(kVk48, 0, 0), "libxphy_mrvl1780.so");
  // The VN board answers from the same library as kVk48 without a reload. Both appear in that
  // library's provisioned list.
  EXPECT_STREQ(tolv_config_get_phy_driver_path(kVn, 0, 0), "libxphy_bcm54182_brenn.so");
  EXPECT_EQ(tolv_config_is_asic_eee_supported(kVk48), 1u);
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(kVk48, 49, 0), 1u);
  // A brenn board, asked before any lookup has loaded the library.
  syshw_test_set_fp_board_subtype(41);
  // With subtype 41 set and the state reset, the first call for board 786 has to find its library
  // on its own.
  tolv_config_test_reset();
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(786, 50, 0), 1u);
  EXPECT_EQ(tolv_config_is_port_phy_direct_drive(786, 1, 0), 0u);
}

TEST_F(StandInBoards, SerdesDataOfEveryBoard) {
  // Only kVk48, kOrven and kVn, the first three entries of kAllBoards.
  for (const StandInBoard& board : {kAllBoards[0], kAllBoards[1], kAllBoards[2]}) {
    load_library_of(board);
    u16 id = board.id;
    for (u32 port = 1; port <= tolv_config_get_num_ports(id); ++port) {
      u32 mac = tolv_config_get_port_nif_mac_idx(id, port);
      u32 serdes = tolv_config_get_port_serdes_idx(id, port);
      // A NUG port whose MAC index (NUG above bit 5) lies past the board's
      // port count has no row in the lane table by MAC port (ORVEN lanes 8
      // and 9 on NUG 1, as the 24-port VK board's uplinks).
      const u32 lane = mac < tolv_config_get_num_ports(id) ? serdes : 255;
      // For example, Orven port 9 has MAC 32, which is not below its 10 ports, so 255 is expected.
      EXPECT_EQ(tolv_config_mac_port_get_serdes_lane(id, 0, mac), lane) << id << "/" << port;
      EXPECT_NE(tolv_config_get_port_serdes_reg_tbl(id, port), nullptr) << id << "/" << port;
      u32 found = 0;
      // Asked at speed 8 in the port's own mode. found must come back as the LPN whose table
      // matched, and that table must be the port's own.
      const void* table = tolv_config_get_mac_port_serdes_reg_tbl(
          id, 0, mac, serdes, 8, tolv_config_lookup_board(id)->ports[port - 1].mode, &found);
      EXPECT_EQ(found, port) << id;
      EXPECT_EQ(table, tolv_config_lookup_board(id)->ports[port - 1].serdes_reg_tbl);
    }
  }
  load_library_of({kVk48, 0});
  // The uplinks have tuning of their own, the copper ports take their driver's.
  EXPECT_NE(tolv_config_get_port_serdes_reg_tbl(kVk48, 49), tolv_config_get_port_serdes_reg_tbl(kVk48, 50));
  EXPECT_EQ(tolv_config_get_port_serdes_reg_tbl(kVk48, 1), tolv_config_get_port_serdes_reg_tbl(kVk48, 48));
  // The static IPG on port 1 is 12.
  EXPECT_EQ(tolv_config_get_port_static_ipg(kVk48, 1), 12u);
  // ASIC TX parameters exist for uplink 52 but not for copper port 1.
  EXPECT_NE(tolv_config_get_port_serdes_asic_tx_params_tbl(kVk48, 52), nullptr);
  EXPECT_EQ(tolv_config_get_port_serdes_asic_tx_params_tbl(kVk48, 1), nullptr);
  EXPECT_EQ(tolv_config_get_serdes_profile(kVk48), 1u);
  // The debug port config takes no board id, so the board is set first.
  tolv_config_set_my_board_id(kVk48);
  EXPECT_NE(tolv_config_get_nif_internal_debug_port_cfg(), nullptr);

  // The code the user-data call writes for each board. It differs per board: board 37 gets 0 even
  // though its SerDes profile is 1.
  struct Row {
    StandInBoard board;
    u32 code;
  } rows[] = {{{kVk48, 0}, 0}, {{832, 94}, 9}, {{786, 41}, 13}, {{17170, 42}, 8}};
  for (const Row& r : rows) {
    load_library_of(r.board);
    // Preset to 99, so a call that writes nothing fails the check.
    u32 code = 99;
    u32* slot = &code;
    tolv_config_fill_dev_port_user_data(r.board.id, 1, &slot);
    EXPECT_EQ(code, r.code) << r.board.id;
  }
  // Board 17170 falls back to the board default for ports without tuning.
  load_library_of({17170, 42});
  // Used as the found output and preset to 7. The fall-back to the board default resets it to 0.
  u32 port = 7;
  EXPECT_NE(tolv_config_get_mac_port_serdes_reg_tbl(17170, 0, 0, 0, 4, 5, &port), nullptr);
  EXPECT_EQ(port, 0u);
}

TEST_F(StandInBoards, PtpOfTheVkBoardAndTheLineCards) {
  tolv_config_set_my_board_id(kVk48);
  EXPECT_EQ(tolv_config_is_ptp_supported(), 1u);
  u32 timer[2] = {};
  // The call returns 1 and the first timer word is 100.
  EXPECT_EQ(tolv_config_get_ptp_ts_read_timer_value(0, timer), 1u);
  EXPECT_EQ(timer[0], 100u);
  EXPECT_EQ(tolv_config_is_port_ptp_capable(1), 1u);
  EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(1), 1u);
  // The arguments are (0, board, port, speed code, 0). Port 1 at speed 4 gives 350, and port 48 at
  // speed 2 gives 1200.
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kVk48, 1, 4, 0), 350u);
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kVk48, 48, 2, 0), 1200u);
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kVk48, 49, 8, 0), 0u);  // no PHY
  tolv_config_set_my_board_id(kOrven);
  // The Orven board has no PTP.
  EXPECT_EQ(tolv_config_is_ptp_supported(), 0u);

  syshw_test_set_fp_board_subtype(53);  // centralised: the PTP line cards are loaded
  tolv_config_test_reset();
  EXPECT_EQ(tolv_config_cf_is_ptp_supported(3194), 1u);
  // The latencies for these two SPA types are 121 and 43 with the arguments shown.
  EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 0, 2, 8), 121u);
  EXPECT_EQ(ptp_get_latency_from_spa_type(3467, 0, 4, 256), 43u);
  EXPECT_EQ(fed_ptp_mireth_get_max_ofld_mon_cnt(3467), 16u);  // class 0 without a store
  root_.write_file("/tmp/rp/proptree/idprom/hw_ver", "\x03");
  EXPECT_EQ(fed_ptp_mireth_get_max_ofld_mon_cnt(3467), 32u);
  // Card 3467 uses internal sync, while the board-level check on board 37 gives 0.
  EXPECT_EQ(tolv_config_spa_use_internal_sync(3467), 1u);
}

TEST_F(StandInBoards, Vk48PoeMcusServeTheCopperPorts) {
  // ASSERT, because the MCU and port loops below depend on PoE data being present.
  ASSERT_EQ(tolv_config_is_ilp_supported(kVk48), 1u);
  u32 poe_ports = tolv_config_get_ilp_num_ports(kVk48);
  ASSERT_EQ(poe_ports, 48u);
  std::set<u32> served;
  for (u32 mcu = 0; mcu < tolv_config_get_num_mcus(kVk48); ++mcu) {
    for (u32 p = tolv_config_get_mcu_start_port(kVk48, mcu); p <= tolv_config_get_mcu_end_port(kVk48, mcu);
         ++p)
      EXPECT_TRUE(served.insert(p).second) << "PoE port " << p << " served twice";
    u32 address = tolv_config_get_mcu_device_address(kVk48, mcu);
    // The device address and the I2C device address agree, and get_mcu_num_from_addr maps the
    // address back to the same MCU.
    EXPECT_EQ(tolv_config_get_mcu_i2c_device_address(kVk48, mcu), address);
    EXPECT_EQ(tolv_config_get_mcu_num_from_addr(kVk48, address), mcu);
  }
  // 48 distinct ports with no duplicates means the MCU ranges together cover every PoE port
  // exactly once.
  EXPECT_EQ(served.size(), poe_ports);
  for (u32 p = 1; p <= poe_ports; ++p) {
    // PoE port numbers and LPNs must round-trip, and each PoE port must land on a copper downlink.
    u32 lpn = tolv_config_poe_port_to_lpn(kVk48, p);
    EXPECT_EQ(tolv_config_lpn_to_poe_port(kVk48, lpn), p);
    EXPECT_EQ(tolv_config_is_ilp_port(kVk48, lpn), 1u);
    EXPECT_EQ(tolv_config_is_downlink_port(kVk48, lpn), 1u);
  }
  for (u32 lpn = 49; lpn <= 52; ++lpn) EXPECT_EQ(tolv_config_is_ilp_port(kVk48, lpn), 0u);
  EXPECT_EQ(tolv_config_is_ilp_port(kVn, 1), 0u);  // the VN board has no PoE
  EXPECT_STREQ(tolv_config_get_mcu_ucode_image_name(kVk48), "mcu_ucode_bundle_6_2_0.tar");
  EXPECT_NE(tolv_config_get_mcu_ucode_family(kVk48), 0u);
  // 740, which the fan curve's maximum PoE load must also equal.
  EXPECT_EQ(tolv_config_get_max_poe_pwr_limit(kVk48), 740u);
  u8 limit = 0;
  // The call returns 0, yet it still writes 48 into limit.
  EXPECT_EQ(tolv_config_has_high_priority_port_limit(kVk48, &limit), 0u);
  EXPECT_EQ(limit, 48);
}

TEST_F(StandInBoards, Vk48EnvironmentFansAndPower) {
  load_library_of({kVk48, 0});
  tolv_config_set_my_board_id(kVk48);
  EXPECT_EQ(tolv_config_get_num_temp_sensors(kVk48), 2u);
  // Index 2 of the sensor data is 0x49.
  EXPECT_EQ(tolv_config_get_temp_sensors_data(kVk48, 2), 0x49u);
  // A register value of 650 tenths is 65.0 degrees, and 65.0 - 40 gives 25.
  EXPECT_EQ(tolv_config_convert_reg_to_zemra_temp(kVk48, 650, 0), 25u);  // tenths above -40
  EXPECT_EQ(tolv_config_is_fan_supported(kVk48), 1u);
  EXPECT_EQ(tolv_config_get_num_fans(kVk48), 3u);
  for (u32 fan = 0; fan < 3; ++fan) {
    ASSERT_NE(tolv_config_get_fan_gpio_details(kVk48, fan), nullptr);
    // Fan n sits on I/O-expander channel n.
    EXPECT_EQ(tolv_config_get_fan_gpio_details(kVk48, fan)->ioexp_channel, fan);
    EXPECT_NE(tolv_config_get_fan_led(kVk48, fan), 0u);
  }
  // The fan speed entries climb with the temperature.
  for (u32 e = 1; e < tolv_config_get_normal_fantable_entries(kVk48); ++e) {
    // Each entry's low bound equals the previous entry's high bound, so the ranges leave no gaps,
    // and each step raises the duty cycle.
    EXPECT_EQ(tolv_config_get_tamb_lo(kVk48, e), tolv_config_get_tamb_hi(kVk48, e - 1));
    EXPECT_GT(tolv_config_get_duty_cycle(kVk48, e), tolv_config_get_duty_cycle(kVk48, e - 1));
  }
  EXPECT_EQ(tolv_config_get_tamb_lo(kVk48, 0), -40);
  EXPECT_FLOAT_EQ(tolv_config_get_hspt_d_hot(kVk48), 95.0f);
  EXPECT_EQ(tolv_config_get_fancurve_max_poe_load(kVk48), tolv_config_get_max_poe_pwr_limit(kVk48));
  EXPECT_EQ(tolv_config_get_num_volt_rails(kVk48), 2u);
  EXPECT_STREQ(tolv_config_get_volt_rail_name(kVk48, 1), "VDD_3V3");
  EXPECT_EQ(tolv_config_is_vol_margin_thru_io_expander(kVk48, 1), 1u);
  EXPECT_EQ(tolv_config_is_vol_margin_thru_chip_controller(kVk48, 0), 1u);
  EXPECT_EQ(tolv_config_get_num_feps(kVk48, 0), 2u);
  for (u32 psu = 1; psu <= 2; ++psu) {
    // PSU 1 has its EEPROM at 0x50 and PMBus at 0x58; PSU 2 at 0x51 and 0x59. The mux channel
    // equals the PSU number.
    EXPECT_EQ(tolv_config_get_fep_eeprom_address(kVk48, psu), 0x4F + psu);
    EXPECT_EQ(tolv_config_get_fep_pmbus_address(kVk48, psu), 0x57 + psu);
    EXPECT_EQ(tolv_config_get_fep_eeprom_i2c_mux_channel(kVk48, psu), psu);
  }
  EXPECT_EQ(tolv_config_get_fep_i2c_mux_address(kVk48), 0x70u);
  // There is no fixed power-supply PID, so nullptr is returned.
  EXPECT_EQ(tolv_config_fixed_fep_pid(kVk48), nullptr);
  // The alarm count for argument 7 is 2.
  EXPECT_EQ(tolv_config_get_num_alarms(7), 2u);
  EXPECT_EQ(tolv_config_get_console_i2c_bus(kVk48, 0), 6u);
  EXPECT_EQ(tolv_config_get_reset_obj_type(kVk48, 1), 2u);
  EXPECT_EQ(tolv_config_get_reset_gpio(kVk48, 1), 1u);
  // Counts only errors logged since load_library_of at the start of this test.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << vtlog_dump();

  // A brenn board counts its fans in its fan block.
  syshw_test_set_fp_board_subtype(41);
  // After the reset, board 786 is read from its own library, which subtype 41 selects.
  tolv_config_test_reset();
  EXPECT_EQ(tolv_config_get_num_fans(786), 3u);
}

TEST_F(StandInBoards, Vk48LedsPortsAndSystemLedsShareTheAsicChain) {
  // The length of the ASIC LED chain. Every port and ASIC system LED offset must fall below it.
  u32 chain = tolv_config_get_asic_num_leds(kVk48);
  std::set<u32> offsets;
  for (u32 port = 1; port <= tolv_config_get_num_ports(kVk48); ++port) {
    u32 offset = tolv_config_get_default_led_offset(kVk48, port);
    EXPECT_LT(offset, chain);
    // Port LED offsets must be distinct. The same set then catches any system LED that reuses a
    // port's offset.
    EXPECT_TRUE(offsets.insert(offset).second) << port;
  }
  for (u32 led = 1; led <= 4; ++led) {
    // A system LED not driven by the ASIC chain must have a generic signal instead, and it takes
    // no chain offset.
    if (tolv_config_get_front_led_access_type(kVk48, led) != BSP_FRONT_LED_ASIC) {
      EXPECT_NE(tolv_config_get_front_led_generic_signal(kVk48, led), nullptr);
      continue;
    }
    u32 offset = tolv_config_get_front_led_asic_led_offset(kVk48, led);
    EXPECT_LT(offset, chain);
    EXPECT_TRUE(offsets.insert(offset).second) << "system LED " << led;
    EXPECT_EQ(tolv_config_get_front_num_subled(kVk48, led), 2u);
    EXPECT_EQ(tolv_config_get_front_subled_num(kVk48, led, 0), 0);  // green, then amber
  }
  // System LEDs and port LEDs share one ASIC shift clock divider.
  EXPECT_EQ(tolv_config_get_front_led_global_asic_shift_clk_div(kVk48),
            tolv_config_get_asic_led_shift_clk_div(kVk48));
  EXPECT_EQ(tolv_config_get_led_mode(kVk48), 3u);
  EXPECT_EQ(tolv_config_is_mode_btn_access_gpio(kVk48), 1u);
}

TEST_F(StandInBoards, Vk48ModuleSignalsAndMedia) {
  for (u32 port = 49; port <= 52; ++port) {
    // The module EEPROM sits on the port's own I2C bus, at 0x50 for EEPROM and 0x51 for DOM.
    EXPECT_EQ(tolv_config_get_sfp_eeprom_i2c_bus(kVk48, port, 0),
              tolv_config_get_port_i2c_bus_num(kVk48, port));
    EXPECT_EQ(tolv_config_get_sfp_eeprom_i2c_addr(kVk48, port, 0), 0x50u);
    EXPECT_EQ(tolv_config_get_sfp_dom_i2c_addr(kVk48, port, 0), 0x51u);
    EXPECT_EQ(tolv_config_get_sfp_detection_device_access_type(kVk48, port, 0), 1u);
    EXPECT_EQ(tolv_config_get_sfp_rx_los_ioexp_channel(kVk48, port, 0), 2u);
    // Access descriptor 2 of the port. Its GPIO parameters put uplink 49 on GPIO port 1 through 52
    // on GPIO port 4, all at address 0x21.
    const device_access_desc* tx = tolv_config_get_sfp_dev_access(kVk48, port, 2);
    u8 gpio_port = 0, ioexp_channel = 0, ioexp_bus = 0, id = 0, address = 0, mux = 0, mux_channel = 0,
       ctrl = 0;
    u32 direction = 0, data = 0;
    u16 mux_addr = 0;
    EXPECT_EQ(
        tolv_config_get_device_access_gpio_params(tx, &gpio_port, &ioexp_channel, &ioexp_bus, &id, &address,
                                                  &direction, &data, &mux, &mux_channel, &mux_addr, &ctrl),
        1u);
    EXPECT_EQ(gpio_port, port - 48);
    EXPECT_EQ(address, 0x21);
    EXPECT_EQ(tolv_config_is_port_fiber(kVk48, port), 1u);  // nothing plugged in yet
  }
  // xcvr_port_info is indexed from zero, so entry 48 is port 49. A copper cable name there makes
  // port 49 report non-fiber.
  std::strcpy(xcvr_port_info[48], "SFP-10GBase-CU1M");
  EXPECT_EQ(tolv_config_is_port_fiber(kVk48, 49), 0u);
  // Clearing the whole table afterwards leaves no plugged module behind for later checks.
  std::memset(xcvr_port_info, 0, sizeof xcvr_port_info);
  EXPECT_EQ(tolv_config_is_port_fiber(kVk48, 1), 0u);  // fixed copper downlink
  // The delay before SFP power-on is 100.
  EXPECT_EQ(tolv_config_get_sfp_pre_power_on_delay(kVk48), 100u);
}

TEST_F(StandInBoards, Vk48ResourcesAndSettings) {
  load_library_of({kVk48, 0});
  tolv_config_set_my_board_id(kVk48);
  EXPECT_EQ(tolv_config_get_num_of_context_group(kVk48), 1u);
  EXPECT_EQ(tolv_config_get_context_group_num_other_ctxt(kVk48, 0), 2u);
  u16 a = 0, b = 0, c = 0;
  // The call returns 241 and writes 64 into the second output.
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kVk48, 0, &a, &b, &c), 241u);
  EXPECT_EQ(b, 64);
  EXPECT_EQ(tolv_config_get_max_num_rxsa(kVk48), 128u);
  EXPECT_EQ(tolv_config_get_num_pdq(kVk48), 2u);
  EXPECT_EQ(tolv_config_get_pdq_buffers(kVk48, 1), 512u);
  EXPECT_EQ(tolv_config_get_internal_if_port_num(kVk48, 0), 53u);  // past the 52 front ports
  EXPECT_EQ(tolv_config_is_static_timewheel_supported(kVk48), 1u);
  EXPECT_EQ(tolv_config_get_static_tw_epf0_slots(kVk48, 0), 4u);
  EXPECT_EQ(tolv_config_nif_get_num_burst_threshold_nru(kVk48), 2u);
  EXPECT_EQ(tolv_config_get_default_socket_queue_depth(kVk48), 64u);
  EXPECT_EQ(tolv_config_get_asic_eee_mode(kVk48), 1u);
  EXPECT_EQ(tolv_config_use_internal_sync(), 0u);
  EXPECT_EQ(tolv_config_get_total_i2c_busses(), 4u);
  EXPECT_NE(tolv_config_i2c_device_info(), nullptr);
  // Each of the four buses must have a clock speed other than 255.
  for (u32 bus = 0; bus < 4; ++bus) EXPECT_NE(tolv_config_get_clk_speed(bus), 255u);
  EXPECT_EQ(tolv_config_is_secureboot_support(kVk48), 1u);
  EXPECT_EQ(tolv_config_is_nat_supported(), 1u);
  EXPECT_EQ(tolv_config_is_repeater_present(kVk48), 0u);
  EXPECT_STREQ(tolv_config_get_sys_i2c_drv_path(kVk48), "/dev/zs_i2c");
  // Counts only errors logged since load_library_of at the start of this test.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << vtlog_dump();
}

}  // namespace
