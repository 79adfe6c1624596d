// The stand-in boards, read through the loaded board-support library the way
// the port-object libraries and the host read them: mappings must round-trip
// and the boards must hang together.
#include <set>
#include <utility>

#include "board_fixture.h"
#include "tolv_internal.h"

namespace {

constexpr u16 kVk48 = 37;
constexpr u16 kOrven = 128;
constexpr u16 kVn = 12;
constexpr u16 kLab = 0x8010;

class StandInBoards : public BoardTest {};

TEST_F(StandInBoards, EveryPortMapsToItsAsicPortAndBack) {
  for (u16 board : {kVk48, kOrven, kVn, kLab, u16{0xF003}, u16{0xF004}, u16{832}}) {
    syshw_test_set_fp_board_subtype(board == 832 ? 94 : 0);
    tolv_config_test_reset();
    u32 ports = tolv_config_get_num_ports(board);
    ASSERT_NE(ports, 255u) << board;
    std::set<std::pair<u32, u32>> macs;
    for (u32 port = 1; port <= ports; ++port) {
      u32 asic = tolv_config_get_port_asic_num(board, port);
      u32 asic_port = tolv_config_get_port_asic_port_num(board, port);
      EXPECT_LT(asic, tolv_config_get_num_asics(board)) << board << "/" << port;
      // The lab board's shadow pair shares an ASIC port: the lookup finds the first.
      u32 expected = board == kLab && port == 2 ? 1 : port;
      EXPECT_EQ(tolv_config_get_lpn(board, asic, asic_port), expected) << board << "/" << port;
      EXPECT_TRUE(macs.insert({asic, tolv_config_get_port_nif_mac_idx(board, port)}).second)
          << board << "/" << port;
      EXPECT_EQ(tolv_config_port_is_nif(board, port), 1u);
      EXPECT_EQ(tolv_config_lookup_board(board)->ports[port - 1].lpn, port);
    }
  }
}

TEST_F(StandInBoards, Vk48PortsUplinksAndStacking) {
  tolv_config_set_my_board_id(kVk48);
  EXPECT_EQ(tolv_config_get_num_ports(kVk48), 52u);
  EXPECT_EQ(tolv_config_is_velmar_48_board_id(kVk48), 1u);
  EXPECT_EQ(tolv_config_is_core_switching_enable(), 1u);
  // Copper downlinks, four ports per QSGMII lane, eight per PHY.
  for (u32 port : {1u, 24u, 48u}) {
    EXPECT_EQ(tolv_config_get_port_speed(kVk48, port), 4u);
    EXPECT_EQ(tolv_config_get_port_mode(kVk48, port), 5u);
    EXPECT_EQ(tolv_config_is_downlink_port(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_get_port_serdes_idx(kVk48, port), (port - 1) / 4);
    EXPECT_STREQ(tolv_config_get_port_def_desc(kVk48, port), "10/100/1000BaseTX");
  }
  // SFP+ uplinks on the uplink module.
  for (u32 port = 49; port <= 52; ++port) {
    EXPECT_EQ(tolv_config_is_uplink_port(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_is_port_pluggable(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_get_port_module_id(kVk48, port), 1u);
    EXPECT_EQ(tolv_config_get_port_speed(kVk48, port), 8u);
    EXPECT_EQ(tolv_config_get_lpn_for_speed_bay_port(kVk48, 8, 1, port - 48), port);
    EXPECT_EQ(tolv_config_get_kordancr_uplink_lpn_from_mac(kVk48, 0, port - 1), port);
    EXPECT_EQ(tolv_config_get_port_i2c_bus_num(kVk48, port), port - 47);
    EXPECT_EQ(tolv_config_get_port_tw_epf_nif_id(kVk48, port), port - 1);
  }
  EXPECT_EQ(tolv_config_find_first_uplink_port(kVk48), 48u);
  EXPECT_EQ(tolv_config_is_10G_port(kVk48, 50, 0), 1u);

  EXPECT_EQ(tolv_config_is_stacking_supported(kVk48), 1u);
  EXPECT_EQ(tolv_config_max_switches_in_stack(kVk48), 8u);
  EXPECT_EQ(tolv_config_get_stack_port1_asic(kVk48), 0u);
  EXPECT_EQ(tolv_config_get_stack_port2_asic(kVk48), 0u);
  EXPECT_EQ(tolv_config_get_sif_serdes_speed(kVk48), 10000000u);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kVk48, 7), 16u + 4 * 7);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kVk48, 8), 0u);
  ASSERT_NE(tolv_config_get_sif_cable_serdes_si_tbl(kVk48, 3), nullptr);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kVk48, 3)->si[0], 0x5);
  EXPECT_NE(tolv_config_get_sif_serdes_si_tbl(kVk48), nullptr);
  EXPECT_EQ(tolv_config_is_sdp_supported(2), 1u);
  EXPECT_EQ(tolv_config_max_ap_count(), 50u);

  EXPECT_EQ(tolv_get_asic_type(), 14u);
  u32 device_id = 0;
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 0u);  // read from the hardware instead
  EXPECT_EQ(tolv_get_num_of_cores_per_asic(), 1u);
  EXPECT_EQ(tolv_config_get_frequency(), 500u);
  EXPECT_EQ(tolv_config_get_sda_hold(2), 60u);
}

TEST_F(StandInBoards, OrvenQsfpCagesBrokenOut) {
  EXPECT_EQ(tolv_config_is_QSFP_board_id(kOrven), 1u);
  EXPECT_EQ(tolv_config_get_num_ports(kOrven), 12u);
  for (u32 cage = 0; cage < 3; ++cage) {
    u32 master = cage * 4 + 1;
    EXPECT_EQ(tolv_config_is_port_qsfp_master(kOrven, master), 1u);
    EXPECT_EQ(tolv_config_is_bc_port(kOrven, master), 0u);
    for (u32 member = master + 1; member < master + 4; ++member) {
      EXPECT_EQ(tolv_config_is_bc_port(kOrven, member), 1u) << member;
      EXPECT_EQ(tolv_config_get_port_bc_start_port(kOrven, member), master);
    }
    EXPECT_EQ(tolv_config_get_port_bc_start_port(kOrven, master), master);
  }
  EXPECT_EQ(tolv_config_get_breakout_lpn(kOrven, 12), 12u);
  EXPECT_EQ(tolv_config_get_breakout_lpn(kOrven, 13), 0u);
  EXPECT_EQ(tolv_config_is_stacking_supported(kOrven), 0u);
  EXPECT_EQ(tolv_config_get_stackcfg_num_entries(kOrven), 0u);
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
  EXPECT_EQ(tolv_get_asic_version(0, &device_id), 1u);
  EXPECT_EQ(device_id, 1069u);
  EXPECT_EQ(tolv_get_fed_drain_applied(), 1u);
  EXPECT_EQ(tolv_config_get_num_dims(kVn), 2u);
  EXPECT_EQ(tolv_config_is_stacking_supported(kVn), 0u);
}

TEST_F(StandInBoards, LabAndCosimBoardsOfTheTestTable) {
  tolv_config_set_my_board_id(kLab);
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(1), 2u);
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(2), 1u);
  EXPECT_EQ(tolv_config_port_get_shadow_lpn(3), 0u);
  EXPECT_EQ(tolv_config_is_mgig_port(kLab, 1), 1u);
  EXPECT_EQ(tolv_config_get_prov_count(kLab), 3u);

  tolv_config_set_my_board_id(3);
  tolv_config_force_cosim_board_id();
  EXPECT_EQ(tolv_config_get_my_board_id(), 0xF003);
  EXPECT_EQ(tolv_config_is_wendle_board_id(this_board_id), 1u);
  EXPECT_STREQ(tolv_config_get_board_model_string(this_board_id), "ZS-COSIM-4");
  EXPECT_EQ(tolv_config_use_fake_temp(this_board_id), 1u);
}

TEST_F(StandInBoards, ProvisionedBoardsOfTheNormalTable) {
  ASSERT_EQ(tolv_config_get_prov_count(kVk48), 3u);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 0), kVk48);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 1), kOrven);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 2), kVn);
  EXPECT_EQ(tolv_config_get_prov_board_id_from_index(kVk48, 3), 0xFFFF);
}

TEST_F(StandInBoards, PtpLineCardsByHardwareClass) {
  syshw_test_set_fp_board_subtype(53);
  root_.write_file("/tmp/rp/proptree/idprom/hw_ver", "\x03");
  const ptp_lc_desc* card = tolv_config_find_ptp_lc_desc(3467);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->hw_class, 1u);
}

}  // namespace
