// Exported operations of the resource and replication managers and of the SPAN sessions,
// with their records and capability lists.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Resource and replication managers, SPAN sessions ----
// Records of the resource manager (RM), the replication resource manager
// (RRM), the SPAN sessions and the capability lists. Fields in the order the
// host lays them out, natural alignment.

// Nine flags of a 9-bit replication bitmap: flag 0..8 stand for bits
// 3, 2, 1, 0, 5, 4, 7, 6, 8; any non-zero flag sets its bit.
typedef struct rm_replication_flags {
  u8 flag[9];
} rm_replication_flags;

typedef struct rm_ecr_lv1_entry {
  u8 ecr_type[16];
  u32 station_index[16];
} rm_ecr_lv1_entry;

typedef struct rm_ecr_lv2_entry {
  u32 station_index[16];
} rm_ecr_lv2_entry;

typedef struct rm_station_entry {
  u32 rewrite_index;
  u32 dest_index;
  u32 dpu_index;
  u8 generic_label;
  u8 fd_construction_label;
  u8 lookup_skip_id_index;
  u8 rcp_service_id;
  u8 deja_vu_precheck;
  rm_replication_flags replication;
} rm_station_entry;

// Slot i is active when le_index[i] is not 0.
typedef struct rm_rpf_match_entry {
  u16 le_index[16];
  u8 incomplete;
} rm_rpf_match_entry;

// A PG reference (pg_flag set: action flags and pg_index) or an RCP flow id.
typedef struct rm_pg_client_entry {
  u8 pg_flag;
  u8 action0;
  u8 action1;
  u8 action2;
  u8 unused;
  u8 pg_index;
  u8 rcp_flow_id_index;
} rm_pg_client_entry;

typedef struct rm_pg_ad_entry {
  u8 afd_label_client;
  u16 dest_client_id_or_afd_label;
  u32 station_index;
  u16 security_association_index;
  u8 dest_mod_index;
  u8 match_index;
  u8 forwarding_mode;
} rm_pg_ad_entry;

typedef struct rm_diexp_entry {
  u8 index_type;
  u16 riet_base_offset;
  u32 dest_index;
} rm_diexp_entry;

// Only flags 4..7 carry bits of the fast replication bitmap.
typedef struct rm_fast_di_entry {
  rm_replication_flags flags;
  u8 unused[6];
} rm_fast_di_entry;

typedef struct rm_lc_dmi_entry {
  u8 learn1;
  u8 learn2;
  u8 learn3;
} rm_lc_dmi_entry;

typedef struct rm_aqm_rep_destmap_entry {
  u32 cmi;
  u32 rcp_port_map;
  u32 unused;
  u32 port_map_hi;
  u64 port_map_low;
  u32 indirect_ap_port_map;
  u32 di_varnlink;
} rm_aqm_rep_destmap_entry;

typedef struct rm_dmi_entry {
  u32 add_before_prune;
  u32 rcp_port_mask;
  u32 port_mask_hi;
  u64 port_mask_low;
  u32 cpu_queue_mask;
  u32 add_cpu_queue_map;
  u32 add_rcp_port_map;
  u32 add_port_map_hi;
  u64 add_port_map_low;
  u32 indirect_ap_port_mask;
  u32 add_indirect_ap_port_map;
} rm_dmi_entry;

// The CPU map fields from the top of the entry down.
typedef struct rm_aqm_cpumap_entry {
  u8 npu_index;
  u8 cti_lo2;
  u8 valid2;
  u8 pri2;
  u8 cpu_q_num2;
  u8 cti_lo1;
  u8 valid1;
  u8 pri1;
  u8 cpu_q_num1;
  u8 cti_lo0;
  u8 valid0;
  u8 pri0;
  u8 cpu_q_num0;
} rm_aqm_cpumap_entry;

typedef struct rm_cpp_vbin_entry {
  u8 virtual_bin2;
  u8 enable2;
  u8 virtual_bin1;
  u8 enable1;
  u8 virtual_bin0;
  u8 enable0;
} rm_cpp_vbin_entry;

typedef struct rm_sif_cmi_entry {
  u8 cpu_strip;
  u8 cpu_copy;
  u8 unused;
  u8 dpu_strip;
} rm_sif_cmi_entry;

typedef struct rm_sif_destmap_entry {
  u8 unused0;
  u8 hash_ptr;
  u8 ether_channel;
  u8 unused3;
  u8 ec_unicast;
  u8 strip_segment;
  u8 copy_segment;
} rm_sif_destmap_entry;

// afd_label is a 12-bit label split over the low and high label fields.
typedef struct rm_redirect_entry {
  u8 unused;
  u8 type_is_data;
  u8 type_is_dpu;
  u8 afd_label_client;
  u8 forwarding_mode;
  u16 afd_label;
  u16 cpu_qos_label;
  u8 rcp_service_id;
  u16 sa_index;
  u8 enqueue_fc_fd_label;
  u8 next_egr_fd_mux_profile;
  u8 skip_id_index;
  u16 dest_index;
  u16 cmi_or_dpi;
  u32 rewrite_index;
  u8 rewrite_index_all_ones;
} rm_redirect_entry;

typedef struct rm_skip_id_entry {
  u8 next_ingress_skip_id;
  u8 egress_skip_id;
} rm_skip_id_entry;

// An expansion entry: (next_ptr, index) is the primary pair, (alt_next_ptr,
// alt_index) the alternate one. common_skip: 0..6 programs 6 - common_skip slots.
typedef struct rrm_repexp_entry {
  u32 next_ptr;
  u32 index;
  u8 single_copy_bits;
  s32 common_skip;
  u32 ret_index[6];
  u32 slot[6];
  u32 alt_next_ptr;
  u32 alt_index;
} rrm_repexp_entry;

typedef struct rrm_di_holding {
  u16 cmi;
  u8 rcp_port_map;
  u32 port_map_hi;
  u64 port_map_low;
} rrm_di_holding;

// One rewrite-index list entry (entry base_index + k of the record).
typedef struct rrm_ril_sub_entry {
  u32 uri_type;
  u32 uri_last;
  u32 valid;
  u32 uri1;
  u32 uri0;
} rrm_ril_sub_entry;

typedef struct rrm_ril_entry {
  u32 base_index;
  rrm_ril_sub_entry sub[4];
} rrm_ril_entry;

// data_indexes[0] and [1]: the 38-bit data indexes of the first and the
// second mapping entry; seen as four u32 words they are the 76-bit value of
// tev_rrm_asic_get_bits (32 + 6 bits, then 32 + 6 bits).
typedef struct rrm_ri_entry {
  u32 rii;
  u32 l3_if_le_index;
  u64 data_indexes[2];
  u32 data_index_mode;
  u32 le_index_2;
} rrm_ri_entry;

// A mini rewrite request is read at fixed byte offsets: the header below,
// then count items of RRM_MINI_ITEM_SIZE bytes from RRM_MINI_ITEM_FIRST on.
typedef struct rrm_mini_rewrite_request {
  u16 base;
  u8 type;  // 0..3
  u8 unused3;
  u16 offset;
  u8 count;
} rrm_mini_rewrite_request;
typedef struct rrm_mini_rewrite_item {
  u8 position;  // byte of the data word, 0 (most significant) .. 7
  u8 kind;      // 0..7 first word, 16..23 second word, others ignored
  u8 value;
} rrm_mini_rewrite_item;
#define RRM_MINI_ITEM_FIRST 107u
#define RRM_MINI_ITEM_SIZE 103u

// key[0]: bits 11..0 MVID, bits 23..12 GPN; the other words are not used.
typedef struct rrm_vlan_trans_hash_entry {
  u32 key[16];
  u16 translated_mvid;
} rrm_vlan_trans_hash_entry;

typedef struct span_dest_ports {
  u32 rcp_ports;
  u64 port_map_low;
  u32 port_map_hi;
} span_dest_ports;

// Capability lists: word k is the k-th value of the list.
typedef struct l3_capability_list {
  u32 word[4];
} l3_capability_list;
typedef struct l2_capability_list {
  u32 word[1];
} l2_capability_list;
typedef struct sec_capability_list {
  u32 word[9];
  u8 flag;
} sec_capability_list;
typedef struct l3m_capability_list {
  u32 word[3];
} l3m_capability_list;
typedef struct rm_cap_attr_feat_list {
  u32 word[39];
} rm_cap_attr_feat_list;
typedef struct rrm_capability_list {
  u32 word[22];
} rrm_capability_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(rm_ecr_lv1_entry) == 80 && sizeof(rm_ecr_lv2_entry) == 64);
static_assert(sizeof(rm_station_entry) == 28 && offsetof(rm_station_entry, replication) == 17);
static_assert(sizeof(rm_rpf_match_entry) == 34 && sizeof(rm_pg_client_entry) == 7);
static_assert(sizeof(rm_pg_ad_entry) == 16 && offsetof(rm_pg_ad_entry, security_association_index) == 8);
static_assert(sizeof(rm_diexp_entry) == 8 && sizeof(rm_fast_di_entry) == 15 && sizeof(rm_lc_dmi_entry) == 3);
static_assert(sizeof(rm_aqm_rep_destmap_entry) == 32 &&
              offsetof(rm_aqm_rep_destmap_entry, port_map_low) == 16);
static_assert(sizeof(rm_dmi_entry) == 56 && offsetof(rm_dmi_entry, port_mask_low) == 16 &&
              offsetof(rm_dmi_entry, add_port_map_low) == 40);
static_assert(sizeof(rm_aqm_cpumap_entry) == 13 && sizeof(rm_cpp_vbin_entry) == 6);
static_assert(sizeof(rm_sif_cmi_entry) == 4 && sizeof(rm_sif_destmap_entry) == 7 &&
              sizeof(rm_skip_id_entry) == 2);
static_assert(sizeof(rm_redirect_entry) == 32 && offsetof(rm_redirect_entry, afd_label) == 6 &&
              offsetof(rm_redirect_entry, sa_index) == 12 && offsetof(rm_redirect_entry, dest_index) == 18 &&
              offsetof(rm_redirect_entry, rewrite_index) == 24);
static_assert(sizeof(rrm_repexp_entry) == 72 && offsetof(rrm_repexp_entry, common_skip) == 12 &&
              offsetof(rrm_repexp_entry, alt_index) == 68);
static_assert(sizeof(rrm_di_holding) == 16 && offsetof(rrm_di_holding, port_map_low) == 8);
static_assert(sizeof(rrm_ril_entry) == 84 && sizeof(rrm_ri_entry) == 32 &&
              offsetof(rrm_ri_entry, data_indexes) == 8);
static_assert(sizeof(rrm_vlan_trans_hash_entry) == 68 && sizeof(span_dest_ports) == 24 &&
              offsetof(span_dest_ports, port_map_hi) == 16);
static_assert(sizeof(sec_capability_list) == 40 && offsetof(sec_capability_list, flag) == 36);
static_assert(sizeof(rm_cap_attr_feat_list) == 39 * 4 && sizeof(rrm_capability_list) == 22 * 4);
#endif
#if defined(__cplusplus)
static_assert(offsetof(rrm_mini_rewrite_request, offset) == 4 &&
              offsetof(rrm_mini_rewrite_request, count) == 6);
#endif

// Ingress tables of the resource manager: ECR levels, stations and their
// indirection, RPF match and suppression leak, PG client and AD, DI and RI
// expansion, fast DI, learning-cache destination modification.
TEV_API tev_status tev_rm_read_lv1_ecr_table(u32 asic, u32 core, u32 index, rm_ecr_lv1_entry* e);
TEV_API tev_status tev_rm_write_lv1_ecr_table(u32 asic, u32 core, u32 index, const rm_ecr_lv1_entry* e);
TEV_API tev_status tev_rm_read_lv2_ecr_table(u32 asic, u32 core, u32 index, rm_ecr_lv2_entry* e);
TEV_API tev_status tev_rm_write_lv2_ecr_table(u32 asic, u32 core, u32 index, const rm_ecr_lv2_entry* e);
TEV_API tev_status tev_rm_read_igr_station_table(u32 asic, u32 core, u32 index, rm_station_entry* e);
TEV_API tev_status tev_rm_write_igr_station_table(u32 asic, u32 core, u32 index, const rm_station_entry* e);
TEV_API tev_status tev_rm_write_igr_station_table_raw(u32 asic, u32 core, u32 index, const u32* image);
TEV_API tev_status tev_rm_write_ste_station_table(void);
TEV_API tev_status tev_rm_read_si_ind_table(u32 asic, u32 core, u32 index, u32* station_index);
TEV_API tev_status tev_rm_write_si_ind_table(u32 asic, u32 core, u32 index, const u32* station_index);
TEV_API u32 tev_rm_is_si_indir_index(u32 index);
TEV_API tev_status tev_rm_read_rpf_match_table(u32 asic, u32 core, u32 index, rm_rpf_match_entry* e);
TEV_API tev_status tev_rm_write_rpf_match_table(u32 asic, u32 core, u32 index, const rm_rpf_match_entry* e);
TEV_API tev_status tev_rm_get_rpf_suppression_leak_table_size(u16* num_inst, u32* num_entries);
TEV_API tev_status tev_rm_clear_rpf_suppression_leak_table(u32 asic, u32 core, u32 inst, u32 entry);
TEV_API tev_status tev_rm_read_pg_client_table(u32 asic, u32 core, u32 index, rm_pg_client_entry* e);
TEV_API tev_status tev_rm_write_pg_client_table(u32 asic, u32 core, u32 index, const rm_pg_client_entry* e);
TEV_API tev_status tev_rm_read_pg_ad_table(u32 asic, u32 core, u32 index, rm_pg_ad_entry* e);
TEV_API tev_status tev_rm_write_pg_ad_table(u32 asic, u32 core, u32 index, const rm_pg_ad_entry* e);
TEV_API tev_status tev_rm_read_igr_diexp_table(u32 asic, u32 core, u32 index, rm_diexp_entry* e);
TEV_API tev_status tev_rm_write_igr_diexp_table(u32 asic, u32 core, u32 index, const rm_diexp_entry* e);
TEV_API tev_status tev_rm_read_igr_riet_table(u32 asic, u32 core, u32 index, u16* rewrite_index);
TEV_API tev_status tev_rm_write_igr_riet_table(u32 asic, u32 core, u32 index, const u16* rewrite_index);
TEV_API tev_status tev_rm_read_igr_fast_di_table(u32 asic, u32 core, u32 index, rm_fast_di_entry* e);
TEV_API tev_status tev_rm_write_igr_fast_di_table(u32 asic, u32 core, u32 index, const rm_fast_di_entry* e);
TEV_API tev_status tev_rm_read_igr_learning_cache_dmi(u32 asic, u32 core, rm_lc_dmi_entry* e);
TEV_API tev_status tev_rm_write_igr_learning_cache_dmi(u32 asic, u32 core, const rm_lc_dmi_entry* e);
TEV_API tev_status tev_rm_read_igr_lc_general_copy_to_cpu(u32 asic, u32 core, u8* select);
TEV_API tev_status tev_rm_write_igr_lc_general_copy_to_cpu(u32 asic, u32 core, const u8* select);
TEV_API tev_status tev_rm_core_switching_enable(void);

// Replication resource manager: expansion entries, holding registers, the
// rewrite-index list and mapping tables, the 76-bit data-index value, ranges
// and initialisation.
TEV_API tev_status tev_rrm_asic_set_repexp_entry(u32 asic, u32 core, const rrm_repexp_entry* e, u32 alternate,
                                                 u8 common);
TEV_API tev_status tev_rrm_asic_get_repexp_entry(u32 asic, u32 core, rrm_repexp_entry* e, u32 alternate);
TEV_API tev_status tev_rrm_asic_set_rep_di_holding(u32 asic, u32 core, u32 dest_index,
                                                   const rrm_di_holding* h);
TEV_API tev_status tev_rrm_asic_set_rep_exp_ptr_holding(u32 asic, u32 core, const rrm_repexp_entry* e);
TEV_API tev_status tev_rrm_asic_set_rep_holding_valid(u32 asic, u32 core, u32 valid);
TEV_API tev_status tev_rrm_asic_get_rep_ridi_atomic_update_status(u32 asic, u32 core, u32* ready_for_reconfig,
                                                                  u32* ready_for_reuse);
TEV_API tev_status tev_rrm_asic_set_ril_entry(u32 asic, u32 core, const rrm_ril_entry* e);
TEV_API tev_status tev_rrm_asic_get_ril_entry(u32 asic, u32 core, rrm_ril_entry* e);
TEV_API tev_status tev_rrm_read_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                    u32 index, rrm_ri_entry* e);
TEV_API tev_status tev_rrm_write_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                     u32 index, const rrm_ri_entry* e);
TEV_API tev_status tev_rrm_clear_asic_ri_table_entry(u32 asic, u32 core, u32 is_double, u32 with_port_le,
                                                     u32 index);
TEV_API tev_status tev_rrm_update_ri_table_rii(u32 asic, u32 core, u32 index, u32 rii);
TEV_API tev_status tev_rrm_asic_get_bits(const u32* bits, u32 start, u32 width, u32* out);
TEV_API tev_status tev_rrm_asic_set_bits(u32* bits, u32 start, u32 width, u32 value);
TEV_API tev_status tev_rrm_asic_set_ri_port_le_index_mapping(u32 asic, u32 core, u32 index, u16 le_index);
TEV_API tev_status tev_rrm_asic_set_ri_skip_id_mapping(u32 asic, u32 core, u32 index, u16 sidi);
TEV_API tev_status tev_rrm_asic_set_vlan_translation_table(u32 asic, u32 core, u32 index, u16 mvid);
TEV_API tev_status tev_rrm_asic_set_ri_index_ranges(u32 asic, u32 core, u32 port_le_start, u32 port_le_end,
                                                    u32 skip_start, u32 skip_end);
TEV_API tev_status tev_rrm_asic_get_ri_index_ranges(u32 asic, u32 core, u32* port_le_start, u32* port_le_end,
                                                    u32* skip_start, u32* skip_end);
TEV_API tev_status tev_rrm_asic_init(u32 asic, u32 core, u32 port_le_start, u32 port_le_end, u32 skip_start,
                                     u32 skip_end, u32 num_vlans, u32 invalid_dest_vlan);

// SPAN sessions (0..7): the per-session replication bitmaps kept in host
// memory (rows of eight words) and the mask table recomputed from them, LE
// kind enables (0 port, 1 VLAN, 2 L3 interface, 3 client, 4 group), LE bits,
// destinations, copy bits, skip and rewrite indexes. A non-zero ingress
// argument selects the ingress register.
TEV_API tev_status tev_span_init_session_replication_bitmap(u32 rows);
TEV_API tev_status tev_span_set_replication_bitmap(u32 asic, u32 core, u32 row, u32 session, u32 bitmap,
                                                   u32 bit2, u32 bit4);
TEV_API tev_status tev_span_show_replication_bitmap(u32 asic, u32 core, u32 session);
TEV_API tev_status tev_span_session_enable_config(u32 asic, u32 core, u32 session, u32 le_kind, u32 ingress,
                                                  u32 enable);
TEV_API tev_status tev_span_set_flow_span(u32 asic, u32 core, u32 ingress, u8 mask);
TEV_API tev_status tev_span_set_le_index(u32 asic, u32 session, u32 le_kind, u32 ingress, u32 enable,
                                         u32 le_index);
TEV_API tev_status tev_span_set_dest_port(u32 asic, u32 core, u32 session, const span_dest_ports* ports,
                                          u32 add);
TEV_API tev_status tev_span_is_dest_port_present(u32 asic, u32 core, u32 session, u8* present);
TEV_API tev_status tev_span_set_SifCopyStripControl(u32 asic, u32 core, u32 bit, u32 set);
TEV_API tev_status tev_span_set_egr_config_set_span_skip_index(u32 asic, u32 core, u16 skip_index);
TEV_API tev_status tev_span_eqc_rewrite_index_config(u32 asic, u32 core, u32 session, u32 rewrite_index);

// Capability lists and the RRM table depths (from the database, ASIC 0).
TEV_API tev_status tev_l3_get_capability_list(l3_capability_list* cap);
TEV_API tev_status tev_l2_get_capability_list(l2_capability_list* cap);
TEV_API tev_status tev_sec_get_capability_list(sec_capability_list* cap);
TEV_API tev_status tev_nat_get_capability_list(u16* cap);
TEV_API tev_status tev_eecr_get_capability_list(u16* cap);
TEV_API tev_status tev_dns_get_capability_list(u8* cap);
TEV_API tev_status tev_sgt_caching_get_capability_list(u8* cap);
TEV_API tev_status tev_l3m_get_capability_list(l3m_capability_list* cap);
TEV_API tev_status tev_get_rm_cap_attr_feat_list(rm_cap_attr_feat_list* cap);
TEV_API tev_status tev_rrm_get_capability_list(rrm_capability_list* cap);
TEV_API tev_status tev_rrm_get_frw_rewrite_index_mapping_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_aqm_repexp_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_frw_rewrite_data_table(u32 asic, u32* count);
TEV_API tev_status tev_rrm_get_frw_num_data_indexes(u32* n);
TEV_API tev_status tev_rrm_get_frw_num_data_tables(u32* n);
TEV_API tev_status tev_rrm_get_rcp_port_info(u32* first, u32* second);

// Replication and egress tables of the resource manager: destination and
// destination-modification maps, CPU and NPU maps, virtual bins, the stack
// interface's CPU-index and destination tables, egress redirect, stack link
// ids and skip ids.
TEV_API tev_status tev_rm_read_aqm_rep_destmap_table(u32 asic, u32 core, u32 index,
                                                     rm_aqm_rep_destmap_entry* e);
TEV_API tev_status tev_rm_write_aqm_rep_destmap_table(u32 asic, u32 core, u32 index,
                                                      const rm_aqm_rep_destmap_entry* e);
TEV_API tev_status tev_rm_read_dmi_table(u32 asic, u32 core, u32 index, rm_dmi_entry* e);
TEV_API tev_status tev_rm_write_dmi_table(u32 asic, u32 core, u32 index, rm_dmi_entry* e);
TEV_API tev_status tev_rm_read_aqm_rep_cpumap_table(u32 asic, u32 core, u32 index, rm_aqm_cpumap_entry* e);
TEV_API tev_status tev_rm_write_aqm_rep_cpumap_table(u32 asic, u32 core, u32 index,
                                                     const rm_aqm_cpumap_entry* e);
TEV_API tev_status tev_rm_set_aqm_rep_npumap_table(void);
TEV_API tev_status tev_rm_clear_aqm_rep_npumap_table(void);
TEV_API tev_status tev_rm_set_aqm_rep_npumap_table_cpu(u32 asic, u32 core, u32 enable, u32 npu_index,
                                                       u16 rcp_port_map);
TEV_API tev_status tev_rm_read_aqm_cpp_vbin_table(u32 asic, u32 core, u32 index, rm_cpp_vbin_entry* e);
TEV_API tev_status tev_rm_write_aqm_cpp_vbin_table(u32 asic, u32 core, u32 index, const rm_cpp_vbin_entry* e);
TEV_API tev_status tev_rm_read_sif_cmi_table(u32 asic, u32 core, u32 cmi, rm_sif_cmi_entry* e);
TEV_API tev_status tev_rm_write_sif_cmi_table(u32 asic, u32 core, u32 cmi, const rm_sif_cmi_entry* e);
TEV_API tev_status tev_rm_read_sif_destmap_table(u32 asic, u32 core, u32 index, rm_sif_destmap_entry* e);
TEV_API tev_status tev_rm_write_sif_destmap_table(u32 asic, u32 core, u32 index,
                                                  const rm_sif_destmap_entry* e);
TEV_API tev_status tev_rm_read_egr_redirect_table(u32 asic, u32 core, u32 index, rm_redirect_entry* e);
TEV_API tev_status tev_rm_write_egr_redirect_table(u32 asic, u32 core, u32 index, const rm_redirect_entry* e);
TEV_API tev_status tev_rm_stack_linkid_cfg(u32 asic, u32 core, u32 port, u32 link_id);
TEV_API tev_status tev_read_rm_frw_skip_id_table(u32 asic, u32 core, u32 index, rm_skip_id_entry* e);
TEV_API tev_status tev_write_rm_frw_skip_id_table(u32 asic, u32 core, u32 index, const rm_skip_id_entry* e);

// Rewrite data: bytes of the twelve data tables (byte 0 the most significant
// byte of the 64-bit word; mode 1 moves a run of length bytes), the mini
// rewrite data and the VLAN translation hash.
TEV_API tev_status tev_rrm_read_asic_core_data_table(u32 asic, u32 core, u32 table, u32 byte_offset,
                                                     u32 entry, u32 length, u32 mode, u8* data);
TEV_API tev_status tev_rrm_write_asic_core_data_table(u32 asic, u32 core, u32 table, u32 byte_offset,
                                                      u32 entry, u32 length, u32 mode, const u8* data);
TEV_API u32 tev_rrm_asic_get_minirewrite_data_table_index(u16 base, u8 type, u16 offset);
TEV_API tev_status tev_rrm_asic_set_mini_rewrite_data(u32 asic, u32 core,
                                                      const rrm_mini_rewrite_request* req);
TEV_API tev_status tev_rrm_asic_get_mini_rewrite_data(u32 asic, u32 core, rrm_mini_rewrite_request* req);
TEV_API tev_status tev_rrm_asic_vlan_trans_hash_table_access(u32 asic, u32 core, u32 unused1, u32 unused2,
                                                             u32 bucket, u32 way,
                                                             rrm_vlan_trans_hash_entry* e, u32 write,
                                                             u32 translation_only);

#ifdef __cplusplus
}
#endif
