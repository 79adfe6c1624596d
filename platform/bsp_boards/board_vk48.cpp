// The VK 48-port board: 48 copper downlinks on six octal PHYs (QSGMII, four
// ports per SerDes lane), four 10G SFP+ uplinks on the uplink module, and the
// stack interface with its two stack ports on the one ASIC.
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kCopperPorts = 48;
constexpr u8 kUplinks = 4;
constexpr u8 kPorts = kCopperPorts + kUplinks;

bsp_port_tw_config g_uplink_tw[kUplinks] = {{48, 0, 4}, {49, 1, 4}, {50, 2, 4}, {51, 3, 4}};

bsp_port_config g_ports[kPorts];

bool fill_ports() {
  for (u8 i = 0; i < kCopperPorts; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, static_cast<u8>(i / 4), static_cast<u8>(i / 8)};
    g_ports[i] = copper_port(at, kModeQsgmii, static_cast<u8>(i / 8), static_cast<u8>(i % 8));
  }
  for (u8 k = 0; k < kUplinks; ++k) {
    u8 i = kCopperPorts + k;
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, static_cast<u8>(12 + k), 6};
    g_ports[i] = sfp_port(at, static_cast<u8>(2 + k), static_cast<u8>(k + 1), 0);
    g_ports[i].tw = &g_uplink_tw[k];
  }
  return true;
}
const bool g_ports_ready = fill_ports();

bsp_stack_entry g_stack_entries[1] = {{
    .asic_num = 0,
    .stack_port1_orientation = BSP_STACK_PORT_OWNER,
    .stack_port2_orientation = BSP_STACK_PORT_OWNER,
    .reserved_3 = 0,
    .sm_use = 1,
    .xconnect_rac = {1, 0, 3, 2, 5, 4, 7, 6},
    .pma_control = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15},
    .invert0_pma_control = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25},
    .sif_serdes_applied = 1,
}};

const bsp_stack_config g_stack = {
    .num_entries = 1,
    .max_racs_to_enable = 2,
    .hybrid_cbl_tx_lane_settings = {0x11, 0x12, 0x13, 0x14},
    .pure_cbl_tx_lane_settings = {0x21, 0x22, 0x23, 0x24},
    .reserved_10 = {},
    .entries = g_stack_entries,
    .lowest_sdp = 2,
    .sif_mode = 1,
    .invert0_pma_control_present = 0,
    .reserved_26 = {},
    .sif_serdes_speed = 0,  // the default stack speed
    .sif_fec_supported = 1,
    .num_fec_cores = 2,
    .num_lane_blocks_per_fec = 4,
    .reserved_38 = {},
    .east_for_fec_base = 16,
    .max_racs_to_enable_in_serdes = 2,
    .reserved_45 = {},
    .sif_skip_linkedlist_spill_wa = 0,
};

const bsp_stack_compat g_stack_compat = {4, 0, 0x5, 0};

const bsp_sif_cable_si_entry g_cable_si[] = {
    {1, {0x1, 0x2, 0x3, 0x4, 0, 0, 0, 0}},  // 0.5 m cable
    {3, {0x5, 0x6, 0x7, 0x8, 0, 0, 0, 0}},  // 3 m cable
    {0, {}},
};
const bsp_sif_cable_si_update g_cable_updates[2] = {{{0x31}}, {{0x32}}};
const bsp_sif_cable_serdes_si g_cable = {g_cable_si, g_cable_updates};

// Stack SerDes tables whose layout belongs to the SerDes code.
alignas(4) const u8 g_sif_access_ch[16] = {0, 1, 2, 3, 4, 5, 6, 7};
alignas(4) const u8 g_sif_si[32] = {0x40, 0x41};
alignas(4) const u8 g_sif_channel_regs[32] = {0x50, 0x51};

const bsp_asic_clock_config g_clock = {.reserved_0 = {}, .core_freq = 500, .reserved_30 = {}};
const bsp_asic_config g_asic = {0, &g_clock, kAsicTypeVk, {}};

const bsp_i2c_timing g_i2c_timing[4] = {{40, 47, 30}, {40, 47, 30}, {40, 47, 60}, {40, 47, 60}};
const u32 g_cpu_arch = 0x00070001;
const u32 g_post_mbist = 3;

}  // namespace

bsp_board_config vk48_board() {
  bsp_board_config b = base_board(kVk48BoardId, "ZS-VK-48T-4X", kPorts, g_ports);
  set_text(b.help_string, "48 x 10/100/1000 copper, 4 x 10G SFP+ uplinks, stacking");
  b.asic_config = &g_asic;
  b.i2c_timing = g_i2c_timing;
  b.total_i2c_busses = 4;
  b.cpu_type = 2;
  b.fpga_type = 1;
  b.cpu_arch = &g_cpu_arch;
  b.post_mbist = &g_post_mbist;
  b.max_switches_in_stack = 8;
  b.stack_config = &g_stack;
  b.stack_compat = &g_stack_compat;
  b.sif_cable_serdes_si = &g_cable;
  b.sif_serdes_access_ch_tbl = reinterpret_cast<const bsp_sif_serdes_access_ch*>(g_sif_access_ch);
  b.sif_serdes_si_tbl = reinterpret_cast<const bsp_sif_serdes_si*>(g_sif_si);
  b.sif_serdes_channel_reg_tbl = reinterpret_cast<const bsp_sif_serdes_channel_reg*>(g_sif_channel_regs);
  b.board_serdes_profile = 1;
  b.serdes_supported = 1;
  b.serdes_init_required = 1;
  b.mdc_freq_select = 0x102;
  b.asic_workaround = 0x4;
  b.olvd_mbist_config = 1;
  b.eee_workaround_reqd = 1;
  return b;
}

bsp_board_config vk48_halden_board() {
  bsp_board_config b = vk48_board();
  set_text(b.model_string, "HL-VK-48T-4X");
  return b;
}

bsp_board_config family_board(u16 id, const char* model) {
  bsp_board_config b = vk48_board();
  b.board_id = id;
  set_text(b.model_string, model);
  return b;
}

}  // namespace bsp
