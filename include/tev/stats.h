// Exported operations of the driver's statistics block (libtev_<variant>): the
// flow-monitoring engine (nfl) with its geometry and flat flow index, flow
// tables, search, monitors, partitions and samplers, new-flow notification
// and flow timestamps, and the records the host shares with them.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Flow-monitoring records ----

// One row of the hash tables, named by a 15-bit hash index: bits 0-8 row,
// 9-10 way, 11 hash, 12-13 bank, 14 flag.
typedef struct tev_nfl_hash_idx_info {
  u8 flag;
  u32 bank;
  u32 hash;
  u32 way;
  u32 row;
} tev_nfl_hash_idx_info;

// What the host may size its flow tables by: 35 numbers, then 10 flags.
typedef struct tev_nfl_capability_list {
  u32 value[35];
  u8 flag[10];
} tev_nfl_capability_list;

// A row of a bank hash table.
typedef struct tev_nfl_hash_entry {
  u32 entryStatus;
  u32 hash42KeyB40To9;
  u8 hash42KeyB41;
} tev_nfl_hash_entry;

// An entry of an overflow hash BCAM.
typedef struct tev_nfl_ovf_bcam_entry {
  u32 doubleWide;
  u32 hash42KeyHi;
  u32 hash42KeyLo;
} tev_nfl_ovf_bcam_entry;

// An entry of the flow mask table.
typedef struct tev_nfl_flow_mask {
  u8 fwdingSel;
  u8 doubleWide;
  u8 maskId;
  u32 data[16];
} tev_nfl_flow_mask;

// The attribute AD of a flow (appId, ctcShutoffEn and subappId are written 0).
typedef struct tev_nfl_attrib_ad {
  u32 adProfile;
  u32 lookupType;
  u32 adGroup2;
  u32 adGroup1;
  u32 adGroup0;
} tev_nfl_attrib_ad;

// The counters of a flow; byteCount is 32 bits wide in the hardware.
typedef struct tev_nfl_count_ad {
  u32 pktCount;
  u64 byteCount;
} tev_nfl_count_ad;

typedef struct tev_nfl_search_ctl {
  u8 searchKeyReserve;
  u8 searchIsDoubleWide;
  u8 searchIsIngress;
  u8 searchBankMap;
  u8 createBankMap;
} tev_nfl_search_ctl;

typedef struct tev_nfl_search_results {
  u8 searchComplete;
  u8 searchHit;
  u8 hwCreateInProgress;
  u8 createSuccessful;
  u32 flowIdx;
} tev_nfl_search_results;

typedef struct tev_nfl_monitor_rule {
  u32 ruleOr;
  u32 ruleEnable;
  u32 ruleValue;
} tev_nfl_monitor_rule;

typedef struct tev_nfl_monitor_rule_map {
  u32 ruleEnable;
  u32 ruleMapOr;
  u32 ruleMapEnable;
} tev_nfl_monitor_rule_map;

// One record for both sampler operations: the profile takes the first two
// words, the target the third. A period of 1024 is held as 0.
typedef struct tev_nfl_sampler {
  u32 randomMode;
  u32 samplePeriod;
  u32 target;
} tev_nfl_sampler;

typedef struct tev_nfl_partition_entry {
  u8 featureEnable;
  u8 searchBankMap;
  u8 createBankMap;
} tev_nfl_partition_entry;

typedef struct tev_nfl_partition_limit {
  u8 monitoringEnable;
  u32 partitionLimit;
} tev_nfl_partition_limit;

typedef struct tev_nfl_count_modify_ctl {
  u32 opIsSubtract;
  u32 isEgress;
  u32 lookupType;
  u32 opValue;
} tev_nfl_count_modify_ctl;

// The level-2 summary of new flows: one bit per level-1 entry of a bank, one
// per entry of an overflow notify table.
typedef struct tev_nfl_lvl2_summary {
  u8 egOvfNewEntries1k;
  u8 inOvfNewEntries1k;
  u16 bank3NewEntries1k;
  u16 bank2NewEntries1k;
  u16 bank1NewEntries1k;
  u16 bank0NewEntries1k;
} tev_nfl_lvl2_summary;

// A request of the new-flow clear engine.
typedef struct tev_nfl_clear_ctl {
  u32 lvl0Addr;
  u32 lvl0Data;
} tev_nfl_clear_ctl;

// The host's new-flow callback; its result is ignored. index is the flat
// index of a bank flow, the table entry of an overflow flow.
typedef tev_status (*tev_nfl_new_flow_cb)(u32 asic, u32 core, u32 index, u32 flat_index, u32 ingress);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// Layouts on the 32-bit target.
static_assert(sizeof(tev_nfl_hash_idx_info) == 20 && offsetof(tev_nfl_hash_idx_info, row) == 16);
static_assert(sizeof(tev_nfl_capability_list) == 152 && offsetof(tev_nfl_capability_list, flag) == 140);
static_assert(sizeof(tev_nfl_hash_entry) == 12 && offsetof(tev_nfl_hash_entry, hash42KeyB41) == 8);
static_assert(sizeof(tev_nfl_ovf_bcam_entry) == 12 && sizeof(tev_nfl_attrib_ad) == 20);
static_assert(sizeof(tev_nfl_flow_mask) == 68 && offsetof(tev_nfl_flow_mask, data) == 4);
static_assert(sizeof(tev_nfl_count_ad) == 16 && offsetof(tev_nfl_count_ad, byteCount) == 8);
static_assert(sizeof(tev_nfl_search_ctl) == 5);
static_assert(sizeof(tev_nfl_search_results) == 8 && offsetof(tev_nfl_search_results, flowIdx) == 4);
static_assert(sizeof(tev_nfl_monitor_rule) == 12 && sizeof(tev_nfl_monitor_rule_map) == 12);
static_assert(sizeof(tev_nfl_sampler) == 12 && offsetof(tev_nfl_sampler, target) == 8);
static_assert(sizeof(tev_nfl_partition_entry) == 3);
static_assert(sizeof(tev_nfl_partition_limit) == 8 && offsetof(tev_nfl_partition_limit, partitionLimit) == 4);
static_assert(sizeof(tev_nfl_count_modify_ctl) == 16);
static_assert(sizeof(tev_nfl_lvl2_summary) == 10 && offsetof(tev_nfl_lvl2_summary, bank0NewEntries1k) == 8);
static_assert(sizeof(tev_nfl_clear_ctl) == 8);
#endif

// ---- Geometry and flat flow index ----

TEV_API tev_status tev_nfl_get_num_banks(u32* out);
TEV_API tev_status tev_nfl_get_num_hashes(u32 bank, u32* out);
TEV_API tev_status tev_nfl_get_num_ways(u32* out);
TEV_API tev_status tev_nfl_get_dwkey_offset(u32* out);
TEV_API tev_status tev_nfl_get_egr_hash_table_attribs(u32* a, u32* b, u32* c, u32* d, u32* e);
TEV_API tev_status tev_get_nfl_flow_table_bank_size(u32 asic, u32 bank, u32* out);
TEV_API tev_status tev_get_nfl_table_size_upto_bank(u32 asic, u32 bank, u32* out);
TEV_API tev_status tev_get_nfl_ovf_bank_index(u32 asic, u32* out, u32 egress);
TEV_API tev_status tev_get_nfl_table_max(u32 asic, u32* out);
TEV_API tev_status tev_nfl_get_bank_from_index(u32 flat, u32* bank);
TEV_API tev_status tev_nfl_get_hash_idx_info(u32 index, tev_nfl_hash_idx_info* out);
TEV_API tev_status tev_nfl_get_capability_list(tev_nfl_capability_list* out);

// ---- Configuration ----

TEV_API tev_status tev_nfl_rw_nfl_enable_reg(u32 asic, u32 core, u8 write, u8 record[6]);
TEV_API tev_status tev_nfl_rw_hash_config_reg(u32 asic, u32 core, u8 write, u32 record[12]);
TEV_API tev_status tev_nfl_rw_igr_netflow_table_configuration(u32 asic, u32 core, u8 write, u32 record[8]);
TEV_API tev_status tev_nfl_rw_igr_netflow_context_table(u32 asic, u32 core, u32 write, u32 entry,
                                                        u32 record[8]);
TEV_API tev_status tev_nfl_rw_egr_netflow_hash_config(u32 asic, u32 core, u32 write, u32 record[2]);
TEV_API tev_status tev_nfl_rw_global_time_reg(u32 asic, u32 core, u32 write, u64* time);
TEV_API tev_status tev_nfl_rw_global_bank_map_reg(u32 asic, u32 core, u32 write, u32* map);
TEV_API tev_status tev_nfl_rw_nfl_lookup_table(u32 asic, u32 core, u32 write, u32 entry, u32* value,
                                               u32 which);
TEV_API tev_status tev_nfl_clear_fmask_table(u32 asic);
TEV_API tev_status tev_nfl_wr_station_index_nds_cfg(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_nfl_clear_hash_entries(u32 asic, u32 core, u32 bank, u32 hash, u32 way);
TEV_API tev_status tev_nfl_get_stats_src_base_addr(u32 asic, u32 core, u32 out[10]);
TEV_API tev_status tev_nfl_get_stats_bob_addr(u32 asic, u32 core, u32 ingress, u32* address);
TEV_API tev_status tev_nfl_init(u32 asic, u32 core);

// Operations without hardware work in every variant.
TEV_API tev_status tev_nfl_rw_nfl_flow_table_content_ad(u32 asic, u32 core, u32 write, u32 flat,
                                                        void* record);
TEV_API tev_status tev_app_id_ingress_write_tcam_ad(u32 asic, u32 core, u32 entry, const void* ad);
TEV_API tev_status tev_app_id_egress_write_tcam_ad(u32 asic, u32 core, u32 entry, const void* ad);
TEV_API tev_status tev_app_id_ingress_read_tcam_ad(u32 asic, u32 core, u32 entry, void* ad);
TEV_API tev_status tev_app_id_egress_read_tcam_ad(u32 asic, u32 core, u32 entry, void* ad);
TEV_API tev_status tev_app_id_read_priority(u32 asic, u32 core, u32 entry, u32* priority);
TEV_API tev_status tev_app_id_write_priority(u32 asic, u32 core, u32 entry, u32 priority);
TEV_API tev_status tev_nfl_global_bank_map_enable_reg(u32 asic, u32 core, u32 write, u32* enable);
TEV_API tev_status tev_nfl_lvx_field_supported(u32 asic, u32 field);

// ---- Flow tables ----

TEV_API_DATA const u32 nfl_key_swizzle_loc_idx[448];

TEV_API tev_status tev_nfl_rw_flow_hash_table(u32 asic, u32 core, u32 write, u32 bank, u32 hash, u32 way,
                                              u32 row, tev_nfl_hash_entry* record);
TEV_API tev_status tev_nfl_rw_hash_entry_status(u32 asic, u32 core, u32 write, u32 bank, u32 hash, u32 way,
                                                u32 row, u8* status);
TEV_API tev_status tev_nfl_rw_nfl_ingress_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 entry,
                                                        tev_nfl_ovf_bcam_entry* record);
TEV_API tev_status tev_nfl_rw_nfl_egress_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 entry,
                                                       tev_nfl_ovf_bcam_entry* record);
TEV_API tev_status tev_nfl_rw_nfl_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                                tev_nfl_ovf_bcam_entry* record);
TEV_API tev_status tev_nfl_rw_flow_table_ingress_ovf_hash_status_table_reg(u32 asic, u32 core, u32 write,
                                                                           u32 entry, u8* status);
TEV_API tev_status tev_nfl_rw_flow_table_egress_ovf_hash_status_table_reg(u32 asic, u32 core, u32 write,
                                                                          u32 entry, u8* status);
TEV_API tev_status tev_nfl_rw_flow_key_bank_table(u32 asic, u32 core, u32 write, u32 bank, u32 entry,
                                                  u32 key[8]);
TEV_API tev_status tev_nfl_rw_ingress_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 entry,
                                                          u32 key[16]);
TEV_API tev_status tev_nfl_rw_egress_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 entry,
                                                         u32 key[16]);
TEV_API tev_status tev_nfl_rw_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                                  u32 key[16]);
TEV_API tev_status tev_nfl_rw_flow_mask_table(u32 asic, u32 core, u32 write, u32 entry,
                                              tev_nfl_flow_mask* record);
TEV_API tev_status tev_nfl_rw_mask_id_and_lut(u32 write, u32* key, u32* mask_id, u32* lut);
TEV_API tev_status tev_nfl_rw_nfl_flow_table_attrib_ad(u32 asic, u32 core, u32 write, u32 flat,
                                                       tev_nfl_attrib_ad* record);
TEV_API tev_status tev_nfl_rw_nfl_flow_table_count_ad(u32 asic, u32 core, u32 write, u32 flat,
                                                      tev_nfl_count_ad* record);
TEV_API tev_status tev_nfl_rw_nfl_flow_table_misc_ad(u32 asic, u32 core, u32 write, u32 flat, u32* upper,
                                                     u32* lower);

// ---- Search, monitors, partitions and samplers ----

TEV_API tev_status tev_nfl_search_ctl_reg(u32 asic, u32 core, u32 write, tev_nfl_search_ctl* record);
TEV_API tev_status tev_nfl_rw_search_key_reg(u32 asic, u32 core, u32 write, u32 key[16]);
TEV_API tev_status tev_nfl_search_execute_reg(u32 asic, u32 core, u32 write, u32* go);
TEV_API tev_status tev_nfl_search_results_reg(u32 asic, u32 core, u32 write, tev_nfl_search_results* record);
TEV_API tev_status tev_nfl_rw_monitor_rule_reg(u32 asic, u32 core, u32 write, u32 entry,
                                               tev_nfl_monitor_rule* record);
TEV_API tev_status tev_nfl_rw_monitor_rule_map_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                   tev_nfl_monitor_rule_map* record);
TEV_API tev_status tev_nfl_rw_masked_key_replace_reg(u32 asic, u32 core, u32 write, u32 bits[16]);
TEV_API tev_status tev_nfl_rw_sampler_profile_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                  tev_nfl_sampler* record);
TEV_API tev_status tev_nfl_rw_sampler_target_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                 tev_nfl_sampler* record);
TEV_API tev_status tev_nfl_rw_partition_table(u32 asic, u32 core, u32 write, u32 direction, u32 type,
                                              tev_nfl_partition_entry* record);
TEV_API tev_status tev_nfl_rw_partition_limit_table(u32 asic, u32 core, u32 write, u32 direction, u32 type,
                                                    tev_nfl_partition_limit* record);
TEV_API tev_status tev_nfl_rw_partition_limit_table_monitoring_en(u32 asic, u32 core, u32 write,
                                                                  u32 direction, u32 type, u8* enable);
TEV_API tev_status tev_nfl_rw_partition_limit_table_size(u32 asic, u32 core, u32 write, u32 direction,
                                                         u32 type, u32* limit);
TEV_API tev_status tev_nfl_read_partition_count_reg(u32 asic, u32 core, u32 entry, u32* count);
TEV_API tev_status tev_nfl_read_partition_overflow_count_reg(u32 asic, u32 core, u32 entry, u32* count);
TEV_API tev_status tev_nfl_partition_count_modify_ctl_reg(u32 asic, u32 core, u32 write,
                                                          tev_nfl_count_modify_ctl* record);
TEV_API tev_status tev_nfl_partition_count_modify_execute_reg(u32 asic, u32 core, u32 write, u32* go);

// ---- New-flow notification ----

TEV_API tev_status tev_nfl_register_cb(u32 slot, tev_nfl_new_flow_cb fn);
TEV_API tev_status tev_nfl_read_new_flow_notify_lvl2_reg(u32 asic, u32 core, tev_nfl_lvl2_summary* out);
TEV_API tev_status tev_nfl_read_lvl1_bank_reg(u32 asic, u32 core, u32 bank, u32 entry);
TEV_API tev_status tev_nfl_read_lvl0_bank_reg(u32 asic, u32 core, u32 bank, u32 entry);
TEV_API tev_status tev_nfl_read_otcam_reg(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_nfl_new_flow_notify_cleard(u32 asic, u32 core, u8* cleared, u32 flat);
TEV_API tev_status tev_nfl_rw_nfl_new_flow_clear_ctl_reg(u32 asic, u32 core, u32 write,
                                                         tev_nfl_clear_ctl* record);
TEV_API tev_status tev_nfl_new_flow_clear_execute_reg(u32 asic, u32 core, u32 write, u32* go);

// ---- Flow timestamps ----

TEV_API tev_status tev_nfl_read_nfl_timestamp_table(u32 asic, u32 core, u32 flat, u64* first_seen,
                                                    u64* last_seen);
TEV_API tev_status tev_nfl_read_nfl_offload_timestamp_table(u32 asic, u32 core, u32 flat, u64* first_seen,
                                                            u64* last_seen);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank0_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank1_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank2_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank3_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_ingress_ovf_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_egress_ovf_time_ad(u32 asic, u32 core, u32 first, u32 count);

// ---- Offload engine: banks, visit table, bring-up ----

// Offload bank types (ofld_bank_type); 10 is not used and 13 has no
// visit-table slot on these ASICs. A bank's visit-table index is core * 8 + slot.
enum {
  OFLD_BANK_L2_LEARNING = 7,
  OFLD_BANK_TIMESTAMPS = 8,
  OFLD_BANK_NETFLOW = 9,
  OFLD_BANK_EGR_TIMESTAMPS = 11,
  OFLD_BANK_NIF_TIMESTAMPS = 12,
  OFLD_BANK_NRU_TIMESTAMPS = 13,
};
// Offload priorities 0 to OFFLOAD_MAX_PRIO - 1 name the offload timer that paces a bank.
#define OFFLOAD_MAX_PRIO 5

// The driver's view of one data-offload visit-table entry, owned by the caller.
typedef struct offload_vte_entry {
  u32 start_addr_hi;  // descriptor-window start, write and read pointers, high word first
  u32 start_addr_lo;
  u32 wr_ptr_hi;
  u32 wr_ptr_lo;
  u32 rd_ptr_hi;
  u32 rd_ptr_lo;
  u32 num_entries;  // descriptors in the window
  u32 src_base_addr;
  u32 rd_clr;
  u32 queue_num;
  u32 offload_prio;  // 0 to OFFLOAD_MAX_PRIO - 1
  u32 status;
  u32 valid;
  u32 src_size_reg_valid;
  u32 src_size_reg_addr;
  u32 xfr_size;
} offload_vte_entry;

// Bank numbering. Types with a visit-table slot: 7 learning, 8 timestamps,
// ---- CPU and out-of-band descriptor queues ----
// Every queue operation takes (asic, core, queue, dir): dir 0 is the punt
// direction (ASIC to CPU), any other value the inject direction; the core is
// not used. A read/write operation reads into *value when write is 0, else
// writes *value; a null value answers 1 before any access.

TEV_API tev_status tev_spq_cpu_queue_desc_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_queue_desc_wrptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_queue_num_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                 u32* value, u32 write);
// addr: {low word, high word} of the ring's bus address, or the internal start slot in addr[0].
TEV_API tev_status tev_spq_cpu_queue_start_addr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32 addr[2], u32 write);
TEV_API tev_status tev_spq_cpu_queue_int_desc_upd_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32* value,
                                                        u32 write);
TEV_API tev_status tev_spq_cpu_pre_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                         u32 write);
// Queue 0xFFFFFFFF: every queue; a queue past the register's 32 bits changes no bit.
TEV_API tev_status tev_spq_cpu_queue_enable(u32 asic, u32 core, u32 queue, u32 dir, u32 enable);
TEV_API tev_status tev_spq_cpu_queue_local(u32 asic, u32 core, u32 queue, u32 dir, u32 set);
// A read answers the queue's bit in place (32 for queue 5), not 0 or 1.
TEV_API tev_status tev_spq_cpu_queue_desc_type(u32 asic, u32 core, u32 queue, u32 dir, u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_get_num_free_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 short_desc,
                                                    u32 num_entries, u32 internal, u32* free_entries);
// The queue argument is a descriptor slot (two slots per 16-byte entry).
TEV_API tev_status tev_spq_cpu_desc_entry_rw(u32 asic, u32 core, u32 slot, u32 dir, u32 image[4], u32 write);
TEV_API tev_status tev_spq_cpu_queue_scratch(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                             u32 write);
TEV_API tev_status tev_spq_cpu_loopback_enable(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_spq_cpu_eop_sop_enable(u32 asic, u32 core, u32 value);
// *text: a heap block of the access layer's that the caller frees.
TEV_API tev_status tev_spq_cpu_dump_exception_reg(u32 asic, u32 core, const char* reg_name, char** text);
TEV_API u32 tev_spq_int_get_num_entries(void);
TEV_API u64 tev_spq_int_get_base_addr(u32 queue);
TEV_API u32 tev_spq_get_desc_type(void);
TEV_API tev_status tev_spq_int_fifo_config(u32 asic, u32 core, u32 queue, u32 dir);
TEV_API tev_status tev_spq_ext_fifo_config(u32 asic, u32 core, u32 queue, u32 dir, u32 num_entries,
                                           u64 start_addr);
TEV_API tev_status tev_spq_cpu_fifos_reset(u32 asic, u32 core, u32 internal);
TEV_API tev_status tev_spq_cpu_clear_intr_reg(u32 asic);
TEV_API tev_status tev_spq_cpu_clear_desc_mem(u32 asic, u32 core);
// mode and sink as tev_printf's.
TEV_API tev_status tev_spq_show_punt_registers(u32 mode, void* sink);
TEV_API tev_status tev_esm_cpu_buffer_size_wr(u32 asic, u32 core, u32 queue, u32 size);
TEV_API tev_status tev_esm_cpu_mtu_size_wr(u32 asic, u32 core, u32 queue, u32 mtu);
TEV_API tev_status tev_esm_cpu_credit_wr(u32 asic, u32 core, u32 queue, u32 credits);

TEV_API tev_status tev_spq_oob_queue_desc_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_desc_wrptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_num_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                 u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_start_addr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32 addr[2], u32 write);
TEV_API tev_status tev_spq_oob_queue_int_desc_upd_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32* value,
                                                        u32 write);
TEV_API tev_status tev_spq_oob_pre_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                         u32 write);
// Enabling a punt queue also unmasks its interrupt.
TEV_API tev_status tev_spq_oob_queue_enable(u32 asic, u32 core, u32 queue, u32 dir, u32 enable);
TEV_API tev_status tev_spq_oob_queue_local(u32 asic, u32 core, u32 queue, u32 dir, u32 set);
TEV_API tev_status tev_spq_oob_queue_desc_type(u32 asic, u32 core, u32 queue, u32 dir, u32* value, u32 write);
TEV_API tev_status tev_spq_oob_get_num_free_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 short_desc,
                                                    u32 num_entries, u32 internal, u32* free_entries);
TEV_API tev_status tev_spq_oob_desc_entry_rw(u32 asic, u32 core, u32 slot, u32 dir, u32 image[4], u32 write);
TEV_API tev_status tev_spq_oob_loopback_enable(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_spq_oob_eop_sop_enable(u32 asic, u32 core, u32 value);
TEV_API u32 tev_spq_oob_int_get_num_entries(void);
TEV_API u64 tev_spq_oob_int_get_base_addr(u32 queue);
TEV_API u32 tev_spq_oob_get_desc_type(void);
TEV_API tev_status tev_spq_oob_int_fifo_config(u32 asic, u32 core, u32 queue, u32 dir);
TEV_API tev_status tev_spq_oob_ext_fifo_config(u32 asic, u32 core, u32 queue, u32 dir, u32 num_entries,
                                               u64 start_addr);
TEV_API tev_status tev_spq_oob_fifos_reset(u32 asic, u32 core, u32 internal);
TEV_API tev_status tev_spq_oob_clear_intr_reg(u32 asic);
TEV_API tev_status tev_spq_oob_clear_desc_mem(u32 asic, u32 core);
TEV_API tev_status tev_spq_oob_xfrcontrol_descopmode(u32 asic, u32 core, u32 dir);
TEV_API tev_status tev_spq_oob_ingress_shaper_rw(u32 asic, u32 core, u32* max_credit, u32* rate, u32 write);
TEV_API tev_status tev_get_oob_a2p_fifo_stall_status(u32 asic, u32 core, u8* stalled);
TEV_API tev_status tev_get_oob_a2p_queue_enable(u32 asic, u32 core, u32* mask);
TEV_API tev_status tev_all_spq_oob_queues_enable(u32 enable);

// ---- External descriptor rings ----
// Every punt (inject) queue of the CPU, DPU, OOB and CDE DMA families laid
// out in the punt (inject) ring window and enabled.
TEV_API tev_status tev_ofld_a2p_init(u32 asic);
TEV_API tev_status tev_ofld_p2a_init(u32 asic);
// Punt queue 0 to 31 over the access layer's packet DMA ring of that number.
TEV_API tev_status tev_packet_ring_drv_ext_desc_config(u32 asic, u32 queue);
TEV_API tev_status tev_oob_ring_drv_ext_desc_config(u32 asic, u32 queue);

// ---- Offload banks, M3 cores and the out-of-band worker count ----
// Offload bank types with a visit-table slot: 7 learning, 8 timestamps,
// 9 NetFlow, 11 egress timestamps, 12 NIF timestamps.
TEV_API tev_status tev_offload_get_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* index);
// Sub id of a pending learning offload queue (0 or 8).
TEV_API tev_status tev_get_ofld_bank_type(u32 queue, u32* index, u8* bank);

// Visit-table entries, by visit-table index.
TEV_API tev_status tev_ofld_access_data_vte(u32 asic, u32 index, offload_vte_entry* entry, u32 write);
TEV_API void tev_ofld_print_vte(const offload_vte_entry* entry);
TEV_API tev_status tev_ofld_access_vte_valid(u32 asic, u32 index, u8* valid, u32 write);
TEV_API tev_status tev_set_visit_table_valid(u32 asic, u32 core, u32 bank_type);
TEV_API tev_status tev_ofld_access_vte_base_address(u32 asic, u32 index, u32* address, u32 write);
TEV_API tev_status tev_offload_enable_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_offload_disable_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_offload_delete_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_get_data_ofld_visit_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_vte_mem_init(u32 asic);

// Engine bring-up and control. dma_info: the host's eight DMA descriptor-window words.
TEV_API tev_status tev_offload_init(u32 asic, u32 core, const u32* dma_info, u32 frequency);
TEV_API tev_status tev_offload_lite_init(u32 asic, u32 core, u32 frequency);
TEV_API tev_status tev_ofld_visit_table_init(u32 asic, u32 core, u32 frequency);
TEV_API tev_status tev_ofld_access_tick_period(u32 asic, u32* count, u32 write);
TEV_API tev_status tev_ofld_access_offload_timer(u32 asic, u32 timer, u32* ticks, u32 ignored);
TEV_API tev_status tev_offload_cde_cfg(u32 asic);
TEV_API tev_status tev_offload_lite_cde_cfg(u32 asic);
TEV_API tev_status tev_offload_queue_enable(u32 asic);
TEV_API tev_status tev_ofld_data_disable_all(u32 asic);
TEV_API tev_status tev_igr_learning_cache_offload_pointer_init(u32 asic, u32 core);
TEV_API tev_status tev_get_learning_intr_mask(u32* mask);
TEV_API tev_status tev_reset_offload_m3(void);
// Kept for the host's binding; they do nothing and return 0.
TEV_API tev_status tev_offload_infra_init(u32 asic);
TEV_API tev_status tev_asic_alloc_dma_mem(u32 asic);
TEV_API tev_status tev_ofld_access_intstatus_offload(u32 asic, const u32* value, u32 write);
TEV_API tev_status tev_ofld_access_int_status(u32 asic, u32* value, u32 write);

// ---- Offload banks: set-up and the learning DMA ring ----
// buffer_info: the host's ofld_buf_info_t (kel_offload.h) of the bank's buffers.
TEV_API tev_status tev_ofld_init_learning_vte(u32 asic, u32 core, const void* buffer_info,
                                              const u32* first_word, u32 priority);
TEV_API tev_status tev_ofld_init_timestamps_vte(u32 asic, u32 core, const void* buffer_info,
                                                const u32* first_word, u32 size_words);
TEV_API tev_status tev_ofld_init_netflow_vte(u32 asic, u32 core, const void* buffer_info,
                                             const u32* first_word, u32 size_units);
TEV_API tev_status tev_ofld_init_ptp_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                         u32 size_bytes, u32 buffers, u32 bank_type);
TEV_API tev_status tev_offload_add_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* desc_index);
TEV_API tev_status tev_ring_drv_offload_init(u32 asic);
TEV_API tev_status tev_offload_ring_drv_set_ofld_buffer_parameters(u32 buffer_size, u32 buffer_count);
TEV_API tev_status tev_offload_ring_drv_set_ofld_ba_override_required(u32 asic, u32 flag);
TEV_API tev_status tev_offload_set_nif_fifo_ba(u32 asic, u32 core, u32 fifo, u32 index);

// ---- Offload entry retrieval ----
// Learning ring: buffer must hold one ring buffer (the configured buffer size,
// 4096 bytes by default); *count whole 64-byte learn entries are copied into it.
TEV_API tev_status tev_get_learn_entry(u32 asic, u32 core, u8* buffer, u8* more, u16* count);
TEV_API tev_status tev_offload_get_entry(u32 asic, u32 core, u32 ring, u8* buffer, u8* more, u16* count);
TEV_API tev_status tev_ring_drv_get_data(u32 asic, u8 core, u32 flag, u32 ring, uintptr_t* address,
                                         u32* length, u8* more);
TEV_API tev_status tev_ring_drv_return_buffer(u32 asic, u8 ring, u32 flag);
TEV_API void tev_offload_dump_bytes(const char* title, const u8* bytes, u32 length);
TEV_API tev_status tev_ofld_get_lrn_stats(u32 asic, u32 core, u32* read_index);
// Timestamp, NetFlow and PTP rings.
TEV_API tev_status tev_get_timestamp_entry(u32 asic, u32 core, void* dst, u8* more, u32* words);
TEV_API tev_status tev_get_netflow_entry(u32 asic, u32 core, void* dst, u8* more, u32* units);
TEV_API tev_status tev_get_egr_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
TEV_API tev_status tev_get_nif_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
TEV_API tev_status tev_get_nru_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
// Pointer updates after consuming entries.
TEV_API tev_status tev_ofld_update_wr_ptr(u32 asic, u32 core, u32 bank_type);
TEV_API tev_status tev_ofld_update_vte_wrptr(u32 asic, u32 index, u32 ignored, u32 value);
TEV_API tev_status tev_ofld_update_igr_read_ptr(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_ofld_update_igr_lrn_rdptr(u32 asic, u32 core, u32 delta);
// Immediate offload; request: entry, ofldType, valid, ofldSkipImmed, ofldSkip.
TEV_API tev_status tev_ofld_access_immed_reg(u32 asic, u32* request, u32 write);
TEV_API tev_status tev_ofld_get_immed_reg_status(u32 asic, u32* busy);
TEV_API tev_status tev_offload_start_immediate(u32 asic, u32 type, u32 entry);
// Learning cache.
TEV_API tev_status tev_get_igr_learning_cache_bcam_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_ofld_get_igr_learning_cache_bytes_available(u32 asic, u32 core, void* image);
TEV_API void tev_offload_dump_lrn_cache(u32 asic);
TEV_API void tev_offload_dump_fifo(void);

// ---- Statistics offload visit table ----

// One statistics visit-table entry, owned by the caller; the entry's valid,
// BoB-valid and timer-select bits are not in it.
typedef struct sm_stats_ofld_vte {
  u32 bank_size;
  u8 counter1_size;
  u8 counter0_size;
  u8 num_counters;
  u8 word_align_mode;
  u32 bob_addr;
  u32 src_base_addr;
  u32 dest_base_addr_hi;  // destination bits 32 to 63
  u32 dest_base_addr_lo;  // destination bits 0 to 31
} sm_stats_ofld_vte;

TEV_API tev_status tev_sm_stats_ofld_access_vte(u32 asic, u32 ignored, u32 index, sm_stats_ofld_vte* rec,
                                                u32 write);
TEV_API tev_status tev_sm_stats_ofld_entry_valid(u32 asic, u32 ignored, u32 index, u8* valid, u32 write);
TEV_API tev_status tev_sm_stats_ofld_cleanup_vte(u32 asic, u32 skip);
TEV_API tev_status tev_stats_vte_mem_init(u32 asic);
TEV_API tev_status tev_sm_stats_ofld_reg_init(u32 asic, u32 timer);
TEV_API tev_status tev_sm_stats_ofld_access_timer(u32 asic, u32 ignored, u32* ticks, u32 write);
TEV_API tev_status tev_ofld_get_offload_status(u32 asic, u32 ignored, u32 skip, u32* busy);
TEV_API tev_status tev_sm_stats_ofld_access_pcie_sch(u32 asic);
TEV_API tev_status tev_sm_stats_ofld_word_swap(u32 asic);
TEV_API tev_status tev_get_stats_ofld_visit_table_size(u32* size);
TEV_API u32 tev_sm_valid_stats_ofld_vte_index(u32 index, u32 size);
TEV_API u32 tev_sm_get_stats_ofld_vte_index(u32 a, u32 b, u32 c);
TEV_API u32 tev_sm_get_vte_num_stats_per_entry(void);
TEV_API tev_status tev_sm_get_vte_word_align_mode(u8* mode);

// ---- M3 cores and the out-of-band worker count ----
// Starts M3 core 0 to 3: through the boot mailbox on a boot-locked chip, else
// by releasing the core's reset.
TEV_API tev_status m3_core_start(u32 asic, u32 core);
TEV_API tev_status tev_oob_decrement_processing_workers(void);

// ---- M3 cores: SRAM windows, boot, firmware, PTP system time ----
// SRAM window of core 0 to 3 (0x28500000 + (core << 16)); another core gives
// the window of core 0 and 0x4.
TEV_API tev_status _tev_m3_get_sram_ba(u32 asic, u32 core, u32* base);
// The cores of packet transmit offload (3) and packet receive offload (1).
TEV_API u32 _tev_pkt_offload_get_core(u32 asic);
TEV_API u32 _tev_pkt_rx_ofld_get_core(u32 asic);
// Sets the boot option and holds the core in reset.
TEV_API tev_status m3_core_hold_reset(u32 asic, u32 core);
// Holds the core in reset, loads the host's image (length in bytes) into its
// SRAM and starts it.
TEV_API tev_status _tev_pkt_ofld_m3_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length);
TEV_API tev_status tev_pkt_ofld_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length);
// Restarts a core from what its SRAM holds; returns 0.
TEV_API tev_status tev_poe_app_m3_handle_boot(u32 asic, u32 core);
// Restarts the transmit-offload core from the image in its SRAM; returns 0.
TEV_API tev_status tev_pkt_ofld_m3_init(u32 asic);
// Boot option of the offload engine's core; returns 0.
TEV_API tev_status tev_offload_m3_init(u32 asic);
TEV_API tev_status tev_offload_m3_reset(void);
// Sets the PTP system time of the M3 cores to zero.
TEV_API tev_status m3_ptp_system_time_reset(u32 asic);
// 1 while packet transmit offload runs on ASIC 0.
TEV_API u32 pkt_tx_ofld_is_running(void);

// ---- Statistics banks and counter sources ----
// 24 physical banks (0-5 of 1024 entries, 6-20 of 2048, 21-23 of 4096), each
// with a Y and a Z logical half, over one index space of 49152 counters.

// One half of a bank's control entry, as the host keeps it.
typedef struct sm_igr_bank_half {
  u8 bank_enable;
  u8 unused;
  u8 l3_count;
  u8 ingress_count;
  u8 index_shift;
  u8 lookup_source;
  u8 only_frames;
  u8 match_index_bank_size;
  u16 match_index_bank_base_msb;
} sm_igr_bank_half;
typedef struct sm_igr_bank_control {
  sm_igr_bank_half y;
  sm_igr_bank_half z;
} sm_igr_bank_control;

// What the host may size its counter points by.
typedef struct sm_cap_attr_list {
  u32 value[4];
  u16 flag;
  u8 option;
} sm_cap_attr_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sm_igr_bank_half) == 10 && offsetof(sm_igr_bank_half, match_index_bank_base_msb) == 8);
static_assert(sizeof(sm_igr_bank_control) == 20 && offsetof(sm_igr_bank_control, z) == 10);
static_assert(sizeof(sm_cap_attr_list) == 20 && offsetof(sm_cap_attr_list, flag) == 16 &&
              offsetof(sm_cap_attr_list, option) == 18);
#endif

// The counter source that names no source.
#define TEV_SM_NO_SOURCE 176u

TEV_API const char* tev_sm_get_stats_bank_name(u32 bank);
TEV_API u32 tev_sm_get_stats_bank_num_entries(u32 bank);
TEV_API u64 tev_sm_get_stats_bank_entry_offset(u32 bank);
// A divisor of 0 is refused with ERR_ASIC_SW_INVALID_PARAM.
TEV_API tev_status tev_sm_get_bank_and_in_bank_offset(u64 value, u32 divisor, u32* bank, u32* offset);
TEV_API u64 tev_sm_get_total_stats_bank_entry_size(void);
TEV_API u32 tev_sm_get_counter_size(void);
TEV_API u32 tev_sm_get_max_stats_handle(void);
TEV_API tev_status tev_sm_get_byte_counter_size(u8* width);
TEV_API tev_status tev_sm_get_frame_counter_size(u8* width);
TEV_API tev_status tev_sm_get_num_logical_banks_per_physical_bank(u8* count);
TEV_API u32 tev_sm_logical_to_physical_bank(u32 logical);
TEV_API tev_status tev_get_sm_cap_attr_list(sm_cap_attr_list* caps);
TEV_API u32 tev_get_sm_adjust_srip(u32 value);

TEV_API tev_status tev_sm_get_num_physical_banks(u32 asic, u32* count);
TEV_API tev_status tev_sm_get_num_logical_banks(u32 asic, u32* count);
TEV_API tev_status tev_sm_get_rsc_sif_num_racs(u32 asic, u32* count);

// Entries first to last of a bank's memory, both counters set to value.
TEV_API tev_status tev_sm_write_asic(u32 asic, u32 core, u32 bank, u32 first, u32 last, u32 value);
TEV_API tev_status tev_sm_read_asic(u32 asic, u32 core, u32 bank, u32 entry, u64* frames,
                                    u64* frames_or_bytes);
// Zeroes every bank memory; the status of its last write.
TEV_API tev_status tev_sm_init_cp_bank(u32 asic);
TEV_API tev_status tev_sm_igr_get_stats_bank_addr(u32 asic, u32 core, u32 bank, u32* address);
TEV_API tev_status tev_sm_igr_get_bob_data_addr(u32 asic, u32 core, u32 bank, u32* address);
TEV_API tev_status tev_sm_igr_get_stats_bank_and_bob_addr(u32 asic, u32 core, u32 bank, u32* bank_address,
                                                          u32* bob_address);

// Bit 0 of halves selects the Y half, bit 1 the Z half; write non-zero writes.
TEV_API tev_status tev_sm_igr_cpb_access(u32 asic, u32 core, u32 bank, sm_igr_bank_control* rec, u32 halves,
                                         u32 write);
TEV_API tev_status tev_sm_igr_stats_bank_control_update(u32 asic, u32 core, u32 bank,
                                                        sm_igr_bank_control* rec, u8 enable);
TEV_API tev_status tev_sm_stats_alignment_fifo_enable_policer(u32 asic, u32 core, const u8* flag);
TEV_API tev_status tev_sm_stats_alignment_fifo_enable_ase(u32 asic, u32 core, const u8* flag);
TEV_API tev_status tev_sm_igr_ec_access(u32 asic, u32 core, u32 entry, u64* count, u32 write);
TEV_API tev_status tev_sm_egr_ec_access(u32 asic, u32 core, u32 entry, u64* count, u32 write);

TEV_API const char* tev_sm_get_stats_source_name(u32 source);
TEV_API u32 tev_sm_get_ase_cp_src(u32 ase, u32 port_mask);
TEV_API u32 tev_sm_get_fse_cp_src(u32 fse, u32 port_mask);
TEV_API tev_status tev_get_cp_src_for_bank(u32 sources[23]);
TEV_API tev_status tev_sm_get_cp_src_for_bank(u32* sources);
TEV_API tev_status tev_get_cp_src_for_string(const char* name, u32* source);
TEV_API tev_status tev_sm_set_ase_control_stats_sel(u32 asic, u32 core, u32 ase, u32 port, u8 select);
TEV_API tev_status tev_sm_set_ase_control_stats_en(u32 asic, u32 core, u32 ase, u32 port, u32 enable);
TEV_API tev_status tev_sm_set_fse_control_stats_sel(u32 asic, u32 core, u32 fse, u32 port, u32 select);
TEV_API tev_status tev_sm_set_fse_control_stats_en(u32 asic, u32 core, u32 fse, u32 port, u32 enable);

// ---- Port and stack statistics counters ----
// Readers add the counter of count entries (ports, or ring access
// controllers) into the caller's slots; width getters answer the counter
// field's width in bits (0 when the database cannot say).
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field)                       \
  TEV_API tev_status reader(u32 asic, u32 a1, u32 a2, u32 a3, u32 count, u32 entry, u64* out); \
  TEV_API u32 width(u32 asic);
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)                 \
  TEV_API tev_status reader(u32 asic, u32 a1, u32 a2, u32 count, u64* out); \
  TEV_API u32 width(u32 asic);
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER

// ---- M3 packet transmit offload (core 3): up to four rings, each feeding
// one CPU inject queue, named by that queue's number (the ring id) ----
TEV_API tev_status tev_pkt_ofld_infra_init(u32 asic);
TEV_API tev_status tev_pkt_ofld_alloc_ring(u32 asic, u32 id, u8* index);
// 32 buffers of 128, 256 or 512 bytes for ring index r, from the pool.
TEV_API tev_status tev_pkt_ofld_init_packet_buffers(u32 asic, u32 size, u32 r);
TEV_API tev_status tev_pkt_ofld_init_ring_desc(u32 asic, u32 r);
// Slot timers reset and the ring's clock-interrupt timer (period 1 to 60999).
TEV_API tev_status tev_pkt_ofld_init_timer(u32 asic, u32 r, u16 period);
// Stores a packet of `length` bytes in the ring's next slot with its period.
TEV_API tev_status tev_pkt_ofld_add_packet_buffer(u32 asic, u32 id, const u32* data, u32 length, u32 period);
TEV_API tev_status tev_pkt_tx_ofld_flush_packet_q(u32 asic, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_start_pkt_timer(u32 asic, u32 slot, u32 id, u32 period);
TEV_API tev_status tev_pkt_tx_ofld_stop_pkt_timer(u32 asic, u32 slot, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_start_q_timer(u32 asic, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_stop_q_timer(u32 asic, u32 id);
TEV_API tev_status tev_pkt_ofld_start_tx(u32 asic);
TEV_API tev_status tev_pkt_ofld_stop_tx(u32 asic);

// ---- M3 packet receive offload (core 1): one ring serving a CPU punt
// queue, one feature with up to six port slots ----
// Resets the control block and arms the GPIO pin of the core's interrupt.
TEV_API tev_status tev_pkt_rx_ofld_infra_init(u32 asic, u32 pin);
TEV_API tev_status tev_pkt_rx_ofld_alloc_ring(u32 asic, u32 id, u8* index);
TEV_API tev_status tev_pkt_rx_ofld_get_ring(u32 asic, u32 id, u8* index);
TEV_API tev_status tev_pkt_rx_ofld_init_packet_buffers(u32 asic, u32 size, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_init_ring_desc(u32 asic, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_init_timer(u32 asic, u32 r, u16 period);
TEV_API tev_status tev_pkt_rx_ofld_init_ring_ctx(u32 asic, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_bind_feature_to_ring(u32 asic, u32 feature, u32 r, u32 parameter);
TEV_API tev_status tev_pkt_rx_ofld_start(u32 asic);
TEV_API tev_status tev_pkt_rx_ofld_stop(u32 asic);
TEV_API tev_status tev_pkt_rx_ofld_add_port(u32 asic, u32 feature, u32 port, u32 state, u32 arg1, u32 arg2);
TEV_API tev_status tev_pkt_rx_ofld_delete_port(u32 asic, u32 feature, u32 port);
// state 5 keeps the slot's state; a value of 0 keeps its second argument.
TEV_API tev_status tev_pkt_rx_ofld_update_port(u32 asic, u32 feature, u32 port, u32 state, s32 value);
// The slot of port `key` (by_port) or slot number `key`, as eight words.
TEV_API tev_status tev_pkt_rx_ofld_get_port(u32 asic, u32 feature, u32 key, u32 by_port, u32* out);
// Six entries of eight words, entry s for port slot s: word 0 the port
// (0xFFFFFFFF: no change), word 2 the status code.
TEV_API tev_status tev_pkt_rx_ofld_get_status_changed_ports(u32 asic, u32 feature, u8* count, u32 (*list)[8]);
TEV_API tev_status tev_pkt_rx_ofld_set_status_changed_ports(u32 asic, u32 feature, u32 count,
                                                            const u32 (*list)[8], u32 by_port);
TEV_API tev_status tev_pkt_rx_ofld_intr_ack(u32 asic);

#ifdef __cplusplus
}  // extern "C"
#endif
