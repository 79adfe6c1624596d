// The ORVEN board: NIF lanes 0 to 9 (the front-panel lanes of the ASIC's
// three quads; lanes 10 and 11 carry no port) wired to three QSFP cages,
// broken out into 10G ports: four on each of the first two cages, two on the
// third. The first port of a cage is its master; the others belong to its
// break-out group. The stack interface's two RACs (eight SIF lanes).
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kLanesPerCage = 4;
constexpr u8 kLanesPerNug = 8;
constexpr u8 kPorts = 10;  // the NIF lanes that carry front-panel ports

bsp_port_config g_ports[kPorts];

bool fill_ports() {
  for (u8 i = 0; i < kPorts; ++i) {
    const u8 c = i / kLanesPerCage, l = i % kLanesPerCage;
    const u8 master = static_cast<u8>(c * kLanesPerCage + 1);
    // A NUG serves eight lanes; a NUG port's MAC index holds its NUG above
    // the MAC within it (bits 5 up).
    const u8 nug = i / kLanesPerNug;
    const u8 mac = static_cast<u8>(nug << 5 | i % kLanesPerNug);
    PortPlace at{static_cast<u8>(i + 1), 0, i, mac, i, nug};
    bsp_port_config& p = g_ports[i];
    p = sfp_port(at, static_cast<u8>(10 + c), static_cast<u8>(i + 1), 1);
    set_text(p.def_desc, "QSFP 4x10G breakout");
    p.qsfp_master = l == 0;
    p.qsfp_master_port = master;
    p.qsfp_break_master_port = master;
    p.bc_start_port = l == 0 ? 0 : master;
    p.breakout_slot = static_cast<u8>(c + 1);
  }
  return true;
}
const bool g_ports_ready = fill_ports();

// Break-out port numbers by break-out index, room for the 24 indexes of a
// QSFP board.
const u8 g_breakout_lpn[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// SerDes lane of each MAC port: one lane per port.
const u32 g_lanes[kPorts] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
const SerdesBlock g_default_serdes = {{0xD1}};

const bsp_asic_clock_config g_clock = {.reserved_0 = {}, .core_freq = 375, .reserved_30 = {}};
const bsp_asic_config g_asic = {0, &g_clock, kAsicTypeOrven, {}};
const u32 g_cpu_arch = 0x00070002;

}  // namespace

bsp_board_config orven_board() {
  bsp_board_config b = base_board(kOrvenBoardId, "ZS-OR-12Q", kPorts, g_ports);
  set_text(b.help_string, "3 x QSFP cages broken out into 10 x 10G");
  set_snmp(b, kStackOrven);
  b.serdes_lane_tbl[0] = g_lanes;
  b.default_serdes_reg_tbl = &g_default_serdes;
  b.asic_config = &g_asic;
  b.breakout_lpn = g_breakout_lpn;
  b.cpu_type = 1;
  b.cpu_arch = &g_cpu_arch;
  b.board_serdes_profile = 4;
  b.serdes_supported = 1;
  b.all_uplink_ports_fixed = 1;
  add_two_rac_stack(b);
  return b;
}

}  // namespace bsp
