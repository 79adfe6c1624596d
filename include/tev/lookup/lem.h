// Exported operations of the logical entities: LE sizes and presets, MST, port LE tables,
// SPAN bits, tagging and MTU profiles, group LE keys, and their records.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/lookup/records.h"

#ifdef __cplusplus
extern "C" {
#endif

// One bit of an LE bitmap: a port of an MST state or tag-mode bitmap, or a
// SPAN session; flag non-zero sets (blocks, tags, joins) the bit.
typedef struct le_bit_flag {
  u8 flag;
  u16 bit;
} le_bit_flag;

// One MST TCAM AD position (0..511): bit_select 1 names its learn-block bit,
// 0 its forward-block bit; a bit is set only when valid.
typedef struct mst_ad_entry {
  u32 valid;
  u32 index;
  u32 bit_select;
  u8 block_learn;
  u8 block_forward;
} mst_ad_entry;

// X and Y (20 bits each) of one MST TCAM entry; 0 when not valid.
typedef struct mst_tcam_key {
  u32 valid;
  u32 index;
  u32 x;
  u32 y;
} mst_tcam_key;

// Group LE TCAM key: x and y carry lut (bits 28..31), f04 (24..27), f08
// (16..23) and f16 (0..15) in their hardware places.
typedef struct group_le_key {
  u8 valid;
  u32 tcam_index;
  u32 x;
  u32 y;
} group_le_key;

typedef struct group_le_ad_entry {
  u8 valid;
  u32 tcam_index;
  u16 group_le_index;
} group_le_ad_entry;

// Ingress port LE fields, one value per word (right-aligned); the same shape
// is the enable array of the set operation. `reserved` is never touched.
typedef struct igr_port_le {
  u32 stackPort;
  u32 allowVlanLoadBalanceGroup;
  u32 portEcrType;
  u32 authMode;
  u32 splitHorizonId;
  u32 destModIndexPortLe;
  u32 sourceGpnLSBs5_0;
  u32 portLearnDestModIndexSelect;
  u32 portLearnMode;
  u32 reserved;
  u32 portLearnCopyToCpuOnFull;
  u32 secureDynamicPort;
  u32 learningViolationMode;
  u32 ignoreStaticMacViolation;
  u32 allowUnknownEtherType;
  u32 allowBroadcast;
  u32 allowMulticast;
  u32 allowUnicast;
  u32 allowUnknownUnicast;
} igr_port_le;

// Egress port LE fields, used as igr_port_le.
typedef struct egr_port_le {
  u32 unmaskedGpnLsb;
  u32 gpnMask;
  u32 destSplitHorizonId;
  u32 mtuSizeIndex;
  u32 allowVlanLoadBalanceGroup;
  u32 splitHorizonCheckEn;
  u32 preventDuplicates;
  u32 l2FragmentEn;
  u32 dropEgressTraffic;
  u32 spanL2ControlPacket;
  u32 usePrecomputedEcrHash;
  u32 pvlanPort;
} egr_port_le;

typedef struct igr_special_fwd_context {
  u32 rewrite_index;
  u8 forwarding_mode;
  u8 rcp_service_id;
} igr_special_fwd_context;

// Sizes of the LE spaces for the host; unnamed members hold fixed values whose
// meaning is the host's, reserved ones are not written. valid is set last,
// only when every query worked.
typedef struct lem_capability_list {
  u32 fixed_1;
  u32 num_group_le;
  u32 num_port_le;
  u32 num_shared_le;
  u32 reserved_5;
  u32 reserved_6;
  u32 shared_le_top;
  u32 reserved_8;
  u32 reserved_9;
  u32 fixed_10;
  u32 max_vlan_le;
  u32 max_l3if_le;
  u8 l3if_top_down;
  u8 fixed_14;
  u32 fixed_15;
  u32 client_hash_size;
  u32 fixed_17;
  u32 fixed_18;
  u32 fixed_19;
  u16 fixed_20;
  u32 fixed_21;
  u8 fixed_22;
  u8 fixed_23;
  u8 reserved_24;
  u8 reserved_25;
  u8 valid;
} lem_capability_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(le_bit_flag) == 4 && offsetof(le_bit_flag, bit) == 2);
static_assert(sizeof(mst_ad_entry) == 16 && offsetof(mst_ad_entry, block_forward) == 13);
static_assert(sizeof(mst_tcam_key) == 16);
static_assert(sizeof(group_le_key) == 16 && offsetof(group_le_key, x) == 8);
static_assert(sizeof(group_le_ad_entry) == 12 && offsetof(group_le_ad_entry, group_le_index) == 8);
static_assert(sizeof(igr_port_le) == 76 && offsetof(igr_port_le, reserved) == 36);
static_assert(sizeof(egr_port_le) == 48 && sizeof(igr_special_fwd_context) == 8);
static_assert(offsetof(lem_capability_list, l3if_top_down) == 48 &&
              offsetof(lem_capability_list, fixed_15) == 52);
static_assert(offsetof(lem_capability_list, fixed_20) == 72 && offsetof(lem_capability_list, fixed_21) == 76);
static_assert(offsetof(lem_capability_list, fixed_22) == 80 && offsetof(lem_capability_list, valid) == 84);
static_assert(sizeof(lem_capability_list) == 88);
#endif

// ---- Logical entities ----
// Sizes of the LE spaces, clears of one LE, table-wide presets.
TEV_API tev_status tev_lem_get_capability_list(lem_capability_list* cap);
TEV_API tev_status tev_ile_get_num_vlan_l3if_le(u32 asic, u32* vlan_count, u32* l3if_count);
TEV_API tev_status tev_portle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_vlanle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_l3ifle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_clientle_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_grouple_init(u32 asic, u32 core, u32 le);
TEV_API tev_status tev_lem_init_ile(u32 asic);
TEV_API tev_status tev_lem_init_ele(u32 asic);
TEV_API tev_status tev_lem_igr_le_init(u32 asic);
TEV_API tev_status tev_lem_init_ile_mst(u32 asic);
TEV_API tev_status tev_lem_init_ele_mst(u32 asic);
TEV_API tev_status tev_vf_lem_init_ile_mst(u32 asic);
TEV_API tev_status tev_vf_lem_init_ele_mst(u32 asic);
TEV_API tev_status tev_lem_egr_mtu_init(u32 asic);
TEV_API tev_status tev_flexclientindexcfg_init(u32 asic);
// MST regions, port states, TCAM AD and keys, egress mux bitmap, sizes.
TEV_API tev_status tev_lem_set_mst_region(u32 asic, u32 core, u32 vlan, const u32* instance);
TEV_API tev_status tev_lem_get_mst_region(u32 asic, u32 core, u32 vlan, u32* instance);
TEV_API tev_status tev_lem_set_mst_state_block(u32 asic, u32 core, u32 instance, const le_bit_flag* f);
TEV_API tev_status tev_lem_get_mst_state_block(u32 asic, u32 core, u32 instance, le_bit_flag* f);
TEV_API tev_status tev_lem_set_mst_state_forward(u32 asic, u32 core, u32 instance, const le_bit_flag* f);
TEV_API tev_status tev_lem_set_ile_ele_mst_state_forward(u32 asic, u32 core, u32 ingress, u32 instance,
                                                         const le_bit_flag* f);
TEV_API tev_status tev_lem_get_mst_state_forward(u32 asic, u32 core, u32 instance, u32 ingress,
                                                 le_bit_flag* f);
TEV_API tev_status tev_ile_set_mst_ad(u32 asic, u32 core, u32 unused, const mst_ad_entry* ad);
TEV_API tev_status tev_ile_get_mst_ad(u32 asic, u32 core, u32 unused, mst_ad_entry* ad);
TEV_API tev_status tev_ele_set_mst_ad(u32 asic, u32 core, u32 unused, const mst_ad_entry* ad);
TEV_API tev_status tev_ele_get_mst_ad(u32 asic, u32 core, u32 unused, mst_ad_entry* ad);
TEV_API tev_status tev_ile_set_mst_key(u32 asic, u32 core, u32 unused, const mst_tcam_key* key);
TEV_API tev_status tev_ile_get_mst_key(u32 asic, u32 core, u32 unused, mst_tcam_key* key);
TEV_API tev_status tev_ele_set_mst_key(u32 asic, u32 core, u32 unused, const mst_tcam_key* key);
TEV_API tev_status tev_ele_get_mst_key(u32 asic, u32 core, u32 unused, mst_tcam_key* key);
TEV_API tev_status tev_ele_set_mst_mux(u32 asic, u32 core, u32 index, const u8* flag);
TEV_API tev_status tev_ele_get_mst_mux(u32 asic, u32 core, u32 index, u8* flag);
TEV_API tev_status tev_lem_get_num_stp_instance(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_num_mst_state(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_num_mst_region(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_ingress_mst_tcam_table_size(u32 asic, u32* count);
TEV_API tev_status tev_lem_get_egress_mst_tcam_table_size(u32 asic, u32* count);
TEV_API tev_status tev_ele_get_num_mst_mux(u32 asic, u32* count);
TEV_API tev_status tev_ele_get_width_mst_mux_muxSel(u32 asic, u32* width);
// Port LE tables, VLAN/MVID mapping, special forwarding contexts, sizes.
TEV_API tev_status tev_igr_set_port_le_table(u32 asic, u32 core, u32 le, const igr_port_le* values,
                                             const igr_port_le* enables);
TEV_API tev_status tev_igr_get_port_le_table(u32 asic, u32 core, u32 le, igr_port_le* rec);
TEV_API tev_status tev_egr_set_port_le_table(u32 asic, u32 core, u32 le, const egr_port_le* values,
                                             const egr_port_le* enables);
TEV_API tev_status tev_egr_get_port_le_table(u32 asic, u32 core, u32 le, egr_port_le* rec);
TEV_API tev_status tev_lem_set_mvid(u32 asic, u32 core, u32 vlan, const mvid_entry* mvid);
TEV_API tev_status tev_lem_set_mvid_invalid(u32 asic, u32 core, u32 vlan, const mvid_entry* mvid);
TEV_API tev_status tev_egr_get_vlan_reverse_mapping(u32 asic, u32 core, u32 mvid, u16* vlan);
TEV_API tev_status tev_set_igr_special_forwarding_context(u32 asic, u32 core, u32 index,
                                                          const igr_special_fwd_context* ctx);
TEV_API tev_status tev_igr_get_width_port_le_sourceGpnLsb(u32 asic, u32* width);
TEV_API tev_status tev_ile_get_num_port_le(u32 asic, u32* count);
TEV_API tev_status tev_igr_get_num_port_le(u32 asic, u32* count);
TEV_API tev_status _tev_igr_get_num_vlan_le(u32 asic, u32* count);
TEV_API tev_status _tev_igr_get_num_l3if_le(u32 asic, u32* count);
TEV_API tev_status tev_egr_get_num_vlan_reverse_mapping(u32 asic, u32* count);
// SPAN session bits of port, VLAN and L3 interface LEs (bit = session).
TEV_API tev_status tev_ile_set_port_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_port_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ile_set_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ile_set_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ile_get_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_port_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_port_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_vlan_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
TEV_API tev_status tev_ele_set_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, const le_bit_flag* f);
TEV_API tev_status tev_ele_get_L3If_le_span_bitmap(u32 asic, u32 core, u32 le, le_bit_flag* f);
// VLAN port tagging, GPN mapping, FEX domains, rewrite entry size, MTU and
// fragment-size profiles (bytes; six values, enables alike), VCU map modes.
TEV_API tev_status tev_frw_set_vlan_port_tag_mode(u32 asic, u32 core, u32 vlan, const le_bit_flag* f);
TEV_API tev_status tev_frw_get_vlan_port_tag_mode(u32 asic, u32 core, u32 vlan, le_bit_flag* f);
TEV_API tev_status tev_frw_set_gpn_mapping(u32 asic, u32 core, u32 index, const u16* gpn);
TEV_API tev_status tev_frw_get_gpn_mapping(u32 asic, u32 core, u32 index, u16* gpn);
TEV_API tev_status tev_frw_set_fex_domain(u32 asic, u32 core, u32 index, const u32* domain);
TEV_API tev_status tev_frw_get_fex_domain(u32 asic, u32 core, u32 index, u32* domain);
TEV_API tev_status tev_get_size_of_rewrite_entry(u32 asic, u32* bytes);
TEV_API tev_status _tev_egr_set_mtu_fragment_size_table(u32 asic, u32 core, u32 profile, const u16* values,
                                                        const u16* enables);
TEV_API tev_status _tev_egr_get_mtu_fragment_size_table(u32 asic, u32 core, u32 profile, u16* values);
TEV_API tev_status tev_egr_set_mtu_fragment_size(u32 asic, u32 core, u32 profile, const u16* values,
                                                 const u16* enables);
TEV_API tev_status tev_egr_get_mtu_fragment_size(u32 asic, u32 core, u32 profile, u16* values);
TEV_API tev_status tev_lem_get_egr_mtu_frag_table_size(u32 asic, u32* count);
TEV_API tev_status tev_ile_vcu_resolution_mapmode_config(u32 asic, u32 core, u32 write, u32 instance,
                                                         u32* bitmaps);
TEV_API tev_status tev_ele_vcu_resolution_mapmode_config(u32 asic, u32 core, u32 write, u32 instance,
                                                         u32* bitmaps);
// Group LE TCAM keys and AD (ASIC 255 on the egress AD set: every ASIC), and
// the port-VLAN overflow keys.
TEV_API tev_status tev_ile_set_group_key(u32 asic, u32 core, u32 unused, const group_le_key* key);
TEV_API tev_status tev_ele_set_group_key(u32 asic, u32 core, u32 unused, const group_le_key* key);
TEV_API tev_status tev_ile_set_group_le_ad(u32 asic, u32 core, u32 unused, const group_le_ad_entry* ad);
TEV_API tev_status tev_ile_get_group_le_ad(u32 asic, u32 core, u32 unused, group_le_ad_entry* ad);
TEV_API tev_status tev_ele_set_group_le_ad(u32 asic, u32 core, u32 unused, const group_le_ad_entry* ad);
TEV_API tev_status tev_ele_get_group_le_ad(u32 asic, u32 core, u32 unused, group_le_ad_entry* ad);
TEV_API tev_status tev_ile_get_num_group_le(u32 asic, u32* count);
TEV_API tev_status tev_ile_set_pv_key(u32 asic, u32 core, u32 unused, const pv_ovft_key* key);
TEV_API tev_status tev_ele_set_pv_key(u32 asic, u32 core, u32 unused, const pv_ovft_key* key);

#ifdef __cplusplus
}
#endif
