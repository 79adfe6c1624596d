// The VK 48-port board: 48 copper downlinks on six octal PHYs (QSGMII, four
// ports per SerDes lane), four 10G SFP+ uplinks on the uplink module, and the
// stack interface with its two stack ports on the one ASIC. The uplink module
// slot takes a 4x10G, a 4x1G or a 2x1G 2x10G module; the ports of each module
// type are the board's ports 49 to 52.
#include "bsp_build.h"

namespace bsp {
namespace {

constexpr u8 kCopperPorts = 48;
constexpr u8 kUplinks = 4;
constexpr u8 kPorts = kCopperPorts + kUplinks;

bsp_port_tw_config g_uplink_tw[kUplinks] = {{48, 0, 4}, {49, 1, 4}, {50, 2, 4}, {51, 3, 4}};

constexpr u8 kFirstUplinkLane = 12;
constexpr u8 kLanes = kFirstUplinkLane + kUplinks;

bsp_port_config g_ports[kPorts];

// SerDes tuning of the uplinks (layout belongs to the port-object libraries).
const SerdesBlock g_default_serdes = {{0xD0}};
const SerdesBlock g_uplink_serdes[kUplinks] = {{{0xA0}}, {{0xA1}}, {{0xA2}}, {{0xA3}}};
const SerdesBlock g_uplink_asic_tx = {{0xB0}};
const SerdesBlock g_nif_debug_port = {{0xDB}};

// PTP latency of the copper PHYs by speed (100M, 1G, 2.5G, 5G, 10G, 25G, 40G,
// code 256): the PHYs run 100M and 1G only.
constexpr u16 kCopperLatency[8] = {1200, 350, 0, 0, 0, 0, 0, 0};

// Uplink port i (0..3) as the board has it, also the port of a 4x10G module.
bsp_port_config uplink_port(u8 k) {
  u8 i = kCopperPorts + k;
  PortPlace at{static_cast<u8>(i + 1), 0, i, i, static_cast<u8>(kFirstUplinkLane + k), 6};
  bsp_port_config p = sfp_port(at, static_cast<u8>(2 + k), static_cast<u8>(k + 1), 0);
  p.fruable = 1;
  p.serdes_reg_tbl = &g_uplink_serdes[k];
  p.serdes_asic_tx_params_tbl = &g_uplink_asic_tx;
  p.static_ipg = 12;
  return p;
}

// Module types of the uplink slot and their ports.
constexpr u16 kFru4x10 = 8;
constexpr u16 kFru2x1x2x10 = 9;
constexpr u16 kFru4x1 = 10;
bsp_port_config g_module_4x10[kUplinks];
bsp_port_config g_module_4x1[kUplinks];
bsp_port_config g_module_2x1x2x10[kUplinks];

const bsp_volt_rail g_module_rail = {"NM_3V3", 2, 0x40, 5, -5, 1, {}, 3300, 1, {}};

const bsp_fru_type_config g_module_types[] = {
    {kFru4x10, 1, 1, kUplinks, {}, g_module_4x10, &g_module_rail, 1, {}, 100, 0},
    {kFru4x1, 0, 0, kUplinks, {}, g_module_4x1, &g_module_rail, 0, {}, 50, 0},
    {kFru2x1x2x10, 1, 1, kUplinks, {}, g_module_2x1x2x10, nullptr, 0, {}, 100, 0},
};

// The slot's presence line (with a second expander pin linked), identity
// EEPROM, and module power and reset pins.
device_access_desc g_slot_presence_alt = gpio_desc(0x23, 0, 4);
bsp_fru_module_config g_fru_slots[1];

bool fill_ports() {
  for (u8 i = 0; i < kCopperPorts; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, static_cast<u8>(i / 4), static_cast<u8>(i / 8)};
    g_ports[i] = copper_port(at, kModeQsgmii, static_cast<u8>(i / 8), static_cast<u8>(i % 8));
    std::memcpy(g_ports[i].phy_slot_0.latency, kCopperLatency, sizeof kCopperLatency);
  }
  for (u8 k = 0; k < kUplinks; ++k) {
    bsp_port_config& p = g_ports[kCopperPorts + k];
    p = uplink_port(k);
    p.tw = &g_uplink_tw[k];
    g_module_4x10[k] = uplink_port(k);
    g_module_4x1[k] = uplink_port(k);
    g_module_4x1[k].speed = BSP_PORT_SPEED_1GB;
    g_module_4x1[k].mode = kModeSgmii;
    g_module_4x1[k].gig_only = 1;
    set_text(g_module_4x1[k].def_desc, "SFP 1000Base");
    g_module_2x1x2x10[k] = k < 2 ? g_module_4x1[k] : g_module_4x10[k];
  }

  bsp_fru_module_config& slot = g_fru_slots[0];
  slot.num_fru_types = std::size(g_module_types);
  slot.fru_types = g_module_types;
  slot.detection = gpio_desc(0x22, 0, 4);
  slot.detection.ioexp_bus = 1;
  slot.detection.next = &g_slot_presence_alt;
  slot.eeprom = i2c_desc(1, 0x154);
  slot.common_1 = gpio_desc(0x22, 0, 5);  // module power
  slot.common_1.ioexp_bus = 1;
  slot.common_2 = gpio_desc(0x22, 0, 6);  // module reset
  slot.common_2.ioexp_bus = 1;
  return true;
}
const bool g_ports_ready = fill_ports();

// SerDes lane of each MAC port: four copper ports per QSGMII lane, one lane
// per uplink.
u32 g_lanes[kPorts];
bool fill_lanes() {
  for (u8 mac = 0; mac < kPorts; ++mac)
    g_lanes[mac] = mac < kCopperPorts ? mac / 4 : kFirstUplinkLane + (mac - kCopperPorts);
  return true;
}
const bool g_lanes_ready = fill_lanes();
static_assert(kLanes <= kPorts, "the lane table is indexed by MAC port");

const bsp_eee_config g_eee = {1, 2};
const bsp_sdm_template_file g_sdm = {"sdm_template_vk48.xml"};
const bsp_ptp_config g_ptp = {1, 0, {100, 0}, 0, 0, 0, 8, {}};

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
    .sif_mode = 3,  // the stack lanes at 10G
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
// The lanes each stack port's cable update walks, the same list in both
// directions: {row, SIF port} pairs ended by a row of 0xDEADBEEF.
const u32 g_cable_port0_lanes[] = {0, 0, 0, 1, 0xDEADBEEF};
const u32 g_cable_port1_lanes[] = {1, 0, 1, 1, 0xDEADBEEF};
const bsp_sif_cable_si_update g_cable_updates[2] = {{{g_cable_port0_lanes, g_cable_port0_lanes}},
                                                    {{g_cable_port1_lanes, g_cable_port1_lanes}}};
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

void add_vk48_stack(bsp_board_config& b) {
  b.max_switches_in_stack = 8;
  b.stack_config = &g_stack;
  b.stack_compat = &g_stack_compat;
  b.sif_cable_serdes_si = &g_cable;
  b.sif_serdes_access_ch_tbl = reinterpret_cast<const bsp_sif_serdes_access_ch*>(g_sif_access_ch);
  b.sif_serdes_si_tbl = reinterpret_cast<const bsp_sif_serdes_si*>(g_sif_si);
  b.sif_serdes_channel_reg_tbl = reinterpret_cast<const bsp_sif_serdes_channel_reg*>(g_sif_channel_regs);
}

bsp_board_config vk48_board() {
  bsp_board_config b = base_board(kVk48BoardId, "ZS-VK-48P-4X", kPorts, g_ports);
  set_snmp(b, kStackVk48);
  b.sdm_template_file = &g_sdm;
  b.num_fru_module_slots = 1;
  b.fru_module_slots = g_fru_slots;
  PhyGroups groups = octal_copper_phy_groups();
  b.num_phy_driver_groups = groups.count;
  b.phy_driver_groups = groups.table;
  b.eee = &g_eee;
  b.downshift_supported = 1;
  b.autonegmode_supported = 1;
  b.default_serdes_reg_tbl = &g_default_serdes;
  b.serdes_lane_tbl[0] = g_lanes;
  b.nif_internal_debug_port_cfg = reinterpret_cast<const bsp_nif_debug_port_config*>(&g_nif_debug_port);
  b.ptp = &g_ptp;
  add_vk48_platform_blocks(b);
  set_text(b.help_string, "48 x 10/100/1000 PoE copper, 4 x 10G SFP+ uplinks, stacking");
  b.asic_config = &g_asic;
  b.i2c_timing = g_i2c_timing;
  b.total_i2c_busses = 4;
  b.cpu_type = 2;
  b.fpga_type = 1;
  b.cpu_arch = &g_cpu_arch;
  b.post_mbist = &g_post_mbist;
  add_vk48_stack(b);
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
  set_text(b.model_string, "HL-VK-48P-4X");
  return b;
}

bsp_board_config family_board(u16 id, const char* model, StackFamily family) {
  bsp_board_config b = vk48_board();
  b.board_id = id;
  set_text(b.model_string, model);
  set_snmp(b, family);
  return b;
}

}  // namespace bsp
