// The VK 24-port board: 24 copper downlinks on three octal PHYs (QSGMII, four
// ports per SerDes lane on NIF lanes 0 to 5 of NUG 0), four 10G SFP+ uplinks
// on NIF lanes 8 to 11 of NUG 1, and the VK 48-port board's stack interface.
// An uplink's MAC port is 32 plus its NUG data lane (four per lane), so the
// uplinks sit on MAC ports 32, 36, 40 and 44.
#include "bsp_build.h"
#include "rudiru_serdes.h"

namespace bsp {
namespace {

constexpr u8 kCopperPorts = 24;
constexpr u8 kUplinks = 4;
constexpr u8 kPorts = kCopperPorts + kUplinks;
constexpr u8 kCopperPortsPerLane = 4;
constexpr u8 kCopperNug = 0;

constexpr u8 kFirstUplinkLane = 8;
constexpr u8 kUplinkNug = 1;
constexpr u8 kFirstUplinkMac = 32;
constexpr u8 kUplinkMacStride = 4;  // NUG data lanes per SerDes lane
constexpr u8 kMacPorts = kFirstUplinkMac + kUplinkMacStride * kUplinks;

bsp_port_config g_ports[kPorts];

// SerDes tuning as the VK port-object library walks it on this board's
// profile: (parameter code, value) rows ending in code 255; transmit taps in
// sign-magnitude (bit 15 the sign).
constexpr u32 kPre1 = 18, kMain = 19, kPost1 = 31, kEnd = 255;
constexpr u32 kNegative = 0x8000;
constexpr dev_port_serdes_port_data tap(u32 code, u32 value) { return {0, value, 0, code}; }
const dev_port_serdes_port_data g_default_serdes[] = {tap(kPre1, kNegative | 2), tap(kMain, 40),
                                                      tap(kPost1, kNegative | 4), tap(kEnd, 0)};
const dev_port_serdes_port_data g_uplink_serdes[kUplinks][4] = {
    {tap(kPre1, kNegative | 3), tap(kMain, 44), tap(kPost1, kNegative | 6), tap(kEnd, 0)},
    {tap(kPre1, kNegative | 3), tap(kMain, 45), tap(kPost1, kNegative | 6), tap(kEnd, 0)},
    {tap(kPre1, kNegative | 3), tap(kMain, 46), tap(kPost1, kNegative | 7), tap(kEnd, 0)},
    {tap(kPre1, kNegative | 3), tap(kMain, 47), tap(kPost1, kNegative | 7), tap(kEnd, 0)},
};
const SerdesBlock g_uplink_asic_tx = {{0xB8}};

u8 uplink_mac(u8 k) { return static_cast<u8>(kFirstUplinkMac + kUplinkMacStride * k); }

bool fill_ports() {
  for (u8 i = 0; i < kCopperPorts; ++i) {
    PortPlace at{static_cast<u8>(i + 1), 0, i, i, static_cast<u8>(i / kCopperPortsPerLane), kCopperNug};
    g_ports[i] = copper_port(at, kModeQsgmii, static_cast<u8>(i / 8), static_cast<u8>(i % 8));
  }
  for (u8 k = 0; k < kUplinks; ++k) {
    const u8 mac = uplink_mac(k);
    PortPlace at{static_cast<u8>(kCopperPorts + k + 1), 0,         mac, mac,
                 static_cast<u8>(kFirstUplinkLane + k), kUplinkNug};
    bsp_port_config& p = g_ports[kCopperPorts + k];
    p = sfp_port(at, static_cast<u8>(2 + k), static_cast<u8>(k + 1), 0);
    p.serdes_reg_tbl = g_uplink_serdes[k];
    p.serdes_asic_tx_params_tbl = &g_uplink_asic_tx;
    p.static_ipg = 12;
  }
  return true;
}
const bool g_ports_ready = fill_ports();

// SerDes lane of each MAC port; MAC ports no port uses have none.
u32 g_lanes[kMacPorts];
bool fill_lanes() {
  for (u32& lane : g_lanes) lane = 255;
  for (const bsp_port_config& p : g_ports) g_lanes[p.nif_mac_idx] = p.serdes_idx;
  return true;
}
const bool g_lanes_ready = fill_lanes();

const bsp_asic_clock_config g_clock = {.reserved_0 = {}, .core_freq = 500, .reserved_30 = {}};
const bsp_asic_config g_asic = {0, &g_clock, kAsicTypeVk, {}};

}  // namespace

bsp_board_config vk24_board() {
  bsp_board_config b = base_board(kVk24BoardId, "ZS-VK-24P-4X", kPorts, g_ports);
  set_snmp(b, kStackVk24);
  PhyGroups groups = octal_copper_phy_groups();
  b.num_phy_driver_groups = groups.count;
  b.phy_driver_groups = groups.table;
  b.default_serdes_reg_tbl = g_default_serdes;
  b.serdes_lane_tbl[0] = g_lanes;
  set_text(b.help_string, "24 x 10/100/1000 copper, 4 x 10G SFP+ uplinks, stacking");
  b.asic_config = &g_asic;
  add_vk48_stack(b);
  b.board_serdes_profile = 8;
  b.serdes_supported = 1;
  b.serdes_init_required = 1;
  return b;
}

}  // namespace bsp
