// The VN board: the ASIC's twelve MAC ports as eight copper downlinks (one
// SGMII lane each, two quad PHYs) and four 10G SFP+ uplinks; the stack
// interface's two RACs.
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kCopperPorts = 8;
constexpr u8 kUplinks = 4;
constexpr u8 kPorts = kCopperPorts + kUplinks;

bsp_port_config g_ports[kPorts];

bool fill_ports() {
  for (u8 i = 0; i < kCopperPorts; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, i, 0};
    g_ports[i] = copper_port(at, kModeSgmii, static_cast<u8>(i / 4), static_cast<u8>(i % 4));
    g_ports[i].phy_slot_0.phy_channels = 4;
    g_ports[i].poe_port = 0;  // no PoE on this board
  }
  for (u8 k = 0; k < kUplinks; ++k) {
    u8 i = kCopperPorts + k;
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, i, 0};
    g_ports[i] = sfp_port(at, static_cast<u8>(4 + k), static_cast<u8>(k + 1), 0);
  }
  return true;
}
const bool g_ports_ready = fill_ports();

// SerDes lane of each MAC port: one SGMII lane per copper port, then the
// uplinks.
const u32 g_lanes[kPorts] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const SerdesBlock g_default_serdes = {{0xD2}};

const bsp_asic_clock_config g_clock = {.reserved_0 = {}, .core_freq = 250, .reserved_30 = {}};
const bsp_asic_config g_asic = {0, &g_clock, kAsicTypeVn, {}};

}  // namespace

bsp_board_config vn_board() {
  bsp_board_config b = base_board(kVnBoardId, "ZS-VN-8T-4X", kPorts, g_ports);
  set_text(b.help_string, "8 x 10/100/1000 copper, 4 x 10G SFP+ uplinks, wireless controller");
  b.asic_config = &g_asic;
  set_snmp(b, kStackVn);
  PhyGroups groups = quad_copper_phy_groups();
  b.num_phy_driver_groups = groups.count;
  b.phy_driver_groups = groups.table;
  b.serdes_lane_tbl[0] = g_lanes;
  b.default_serdes_reg_tbl = &g_default_serdes;
  b.cpu_type = 1;
  b.board_serdes_profile = 8;
  b.num_dims = 2;
  add_two_rac_stack(b);
  return b;
}

}  // namespace bsp
