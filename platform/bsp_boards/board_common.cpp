// What several boards share: the PHY driver groups of their copper PHYs and
// the SNMP identities.
#include "bsp_build.h"

namespace bsp {
namespace {

// Driver tuning blocks of the copper PHY drivers (layout belongs to the
// port-object libraries).
const SerdesBlock g_octal_copper_serdes = {{0x17, 0x80, 0x01}};
const SerdesBlock g_quad_copper_serdes = {{0x54, 0x18, 0x02}};

constexpr bsp_phy_driver_config copper_driver(const char* path, u8 id1, u8 id2, const SerdesBlock* serdes,
                                              u8 static_ipg) {
  bsp_phy_driver_config d{};
  d.gen_type = 1;
  d.phy_mode = 1;
  d.id1 = id1;
  d.id2 = id2;
  for (size_t i = 0; path[i] && i + 1 < sizeof d.path; ++i) d.path[i] = path[i];
  d.duplex_capability = 3;  // half and full
  d.mdix_capability = 1;
  d.speed_capability = 7;  // 10, 100, 1000
  d.eee_capable = 1;
  d.downshift_capable = 1;
  d.autonegmode_capable = 1;
  d.asic_eee_mode = 1;
  d.phy_eee_mode = 2;
  d.serdes_mode = 5;  // QSGMII
  d.mdio_param = 0x22;
  d.serdes_reg_tbl = serdes;
  d.static_ipg = static_ipg;
  return d;
}

const bsp_phy_driver_config g_octal_copper_drivers[] = {
    copper_driver("libxphy_mrvl1780.so", 0x17, 0x80, &g_octal_copper_serdes, 12),
};
const bsp_phy_driver_config g_quad_copper_drivers[] = {
    copper_driver("libxphy_bcm54182_brenn.so", 0x54, 0x18, &g_quad_copper_serdes, 8),
};

const bsp_phy_driver_group g_octal_copper_groups[] = {{kGroupCopper, 1, {}, g_octal_copper_drivers}};
const bsp_phy_driver_group g_quad_copper_groups[] = {{kGroupCopper, 1, {}, g_quad_copper_drivers}};

// Our enterprise number; board OIDs end in the board id, architecture OIDs in
// the stack family.
constexpr u32 kEnterprise = 32473;
constexpr u32 kBoardsArc = 1;
constexpr u32 kStackFamiliesArc = 20;

const u32 g_family_oids[][kSnmpOidLen] = {
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackVk48},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackVk24},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackOrven},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackVn},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackOstra},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackBrenn1},
    {1, 3, 6, 1, 4, 1, kEnterprise, kStackFamiliesArc, kStackBrenn2},
};

// Board OIDs of the boards the libraries carry, one per board id.
struct BoardOid {
  u16 board_id;
  u32 oid[kSnmpOidLen];
};
BoardOid g_board_oids[] = {
    {kVk48BoardId, {}}, {kVk24BoardId, {}}, {kOrvenBoardId, {}}, {kVnBoardId, {}},
    {832, {}},          {786, {}},          {17170, {}},
};

bool fill_board_oids() {
  for (BoardOid& b : g_board_oids) {
    const u32 oid[kSnmpOidLen] = {1, 3, 6, 1, 4, 1, kEnterprise, kBoardsArc, b.board_id};
    for (u32 i = 0; i < kSnmpOidLen; ++i) b.oid[i] = oid[i];
  }
  return true;
}
const bool g_board_oids_ready = fill_board_oids();

}  // namespace

PhyGroups octal_copper_phy_groups() { return {g_octal_copper_groups, 1}; }

namespace {
// The stack interface of the ORVEN and VN boards: two RACs of four SIF lanes,
// no FEC cores, the default stack speed.
bsp_stack_entry g_rac_stack_entries[1] = {{
    .asic_num = 0,
    .stack_port1_orientation = BSP_STACK_PORT_OWNER,
    .stack_port2_orientation = BSP_STACK_PORT_OWNER,
    .reserved_3 = 0,
    .sm_use = 1,
    .xconnect_rac = {1, 0, 3, 2, 5, 4, 7, 6},
    .pma_control = {},
    .invert0_pma_control = {},
    .sif_serdes_applied = 1,
}};
const bsp_stack_config g_rac_stack = {
    .num_entries = 1,
    .max_racs_to_enable = 2,
    .hybrid_cbl_tx_lane_settings = {},
    .pure_cbl_tx_lane_settings = {},
    .reserved_10 = {},
    .entries = g_rac_stack_entries,
    .lowest_sdp = 2,
    .sif_mode = 3,  // the stack lanes at 10G
    .invert0_pma_control_present = 0,
    .reserved_26 = {},
    .sif_serdes_speed = 0,
    .sif_fec_supported = 0,
    .num_fec_cores = 0,
    .num_lane_blocks_per_fec = 0,
    .reserved_38 = {},
    .east_for_fec_base = 0,
    .max_racs_to_enable_in_serdes = 2,
    .reserved_45 = {},
    .sif_skip_linkedlist_spill_wa = 0,
};
}  // namespace

void add_two_rac_stack(bsp_board_config& b) { b.stack_config = &g_rac_stack; }
PhyGroups quad_copper_phy_groups() { return {g_quad_copper_groups, 1}; }

const u32* snmp_architecture_oid(StackFamily family) { return g_family_oids[family - 1]; }

const u32* snmp_board_oid(u16 board_id) {
  for (const BoardOid& b : g_board_oids)
    if (b.board_id == board_id) return b.oid;
  return nullptr;
}

void set_snmp(bsp_board_config& b, StackFamily family) {
  b.snmp_oid = snmp_board_oid(b.board_id);
  b.snmp_architecture_oid = snmp_architecture_oid(family);
  b.snmp_oid_len = kSnmpOidLen;
  b.snmp_chassis_type = 500 + family;
  b.snmp_card_type = 600 + family;
  b.snmp_vendor_modid = b.board_id;
  b.snmp_stack_id = family;
}

}  // namespace bsp
