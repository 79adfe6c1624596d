// Boards of the test-board table: a small lab board, and the two boards the
// co-simulation forces its board ids onto.
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kPorts = 4;

bsp_port_config g_lab_ports[kPorts];
bsp_port_config g_cosim_ports[2][kPorts];

void fill(bsp_port_config (&ports)[kPorts]) {
  for (u8 i = 0; i < 2; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, i, 0};
    ports[i] = copper_port(at, kModeSgmii, 0, i);
  }
  for (u8 i = 2; i < kPorts; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, i, 0};
    ports[i] = sfp_port(at, static_cast<u8>(i), static_cast<u8>(i - 1), 0);
  }
}

bool fill_ports() {
  fill(g_lab_ports);
  // The lab board's copper ports share one ASIC port (a shadow pair).
  g_lab_ports[1].asic_port_num = g_lab_ports[0].asic_port_num;
  g_lab_ports[0].speed = BSP_PORT_SPEED_MGIG;
  for (auto& ports : g_cosim_ports) fill(ports);
  return true;
}
const bool g_ports_ready = fill_ports();

const bsp_asic_clock_config g_clock = {.reserved_0 = {}, .core_freq = 500, .reserved_30 = {}};
const bsp_asic_config g_asic = {0, &g_clock, kAsicTypeVk, {}};

// The lab and co-simulation boards carry the VK boards' copper PHYs.
void set_phy_groups(bsp_board_config& b) {
  PhyGroups groups = octal_copper_phy_groups();
  b.num_phy_driver_groups = groups.count;
  b.phy_driver_groups = groups.table;
}

}  // namespace

bsp_board_config test_board() {
  bsp_board_config b = base_board(kTestBoardId, "ZS-LAB-4", kPorts, g_lab_ports);
  set_phy_groups(b);
  set_text(b.help_string, "lab board: 2 copper ports on one ASIC port, 2 SFP+");
  b.asic_config = &g_asic;
  b.use_fake_temp = 1;
  return b;
}

bsp_board_config cosim_board(u16 id) {
  bsp_board_config b = base_board(id, "ZS-COSIM-4", kPorts, g_cosim_ports[id == kCosimBoardIdA ? 0 : 1]);
  set_phy_groups(b);
  b.asic_config = &g_asic;
  b.use_fake_temp = 1;
  return b;
}

}  // namespace bsp
