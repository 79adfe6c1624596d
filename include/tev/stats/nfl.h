// Exported operations of the flow-monitoring engine (nfl): its geometry and flat flow
// index, flow tables, search, monitors, partitions and samplers, new-flow notification
// and flow timestamps, and the records the host shares with them (libtev_<variant>).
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
  // Bit 14 of the hash index; the other fields take the lower bits, so index 0x1A05 splits into
  // flag 0, bank 1 (bits 12-13), hash 1 (bit 11), way 1 (bits 9-10) and row 5 (bits 0-8).
  u8 flag;
  // Three padding bytes follow flag on the 32-bit target, so bank sits at offset 4 and row at 16,
  // as the layout check below requires.
  u32 bank;
  u32 hash;
  u32 way;
  // Nine bits, so 0 to 511.
  u32 row;
} tev_nfl_hash_idx_info;

// What the host may size its flow tables by: 35 numbers, then 10 flags.
typedef struct tev_nfl_capability_list {
  // The 35 words take bytes 0 to 139, which puts flag at offset 140.
  u32 value[35];
  // Ten bytes end at 150; the struct pads to 152 to keep u32 alignment.
  u8 flag[10];
} tev_nfl_capability_list;

// A row of a bank hash table.
typedef struct tev_nfl_hash_entry {
  u32 entryStatus;
  // Key bits 9 through 40 are 32 bits, so they fill this word exactly; bit 41 goes in the byte
  // below.
  u32 hash42KeyB40To9;
  // At offset 8, padded out so the entry is 12 bytes.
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
  // The three byte fields and one padding byte put data at offset 4, giving 68 bytes with the 16
  // words.
  u8 fwdingSel;
  u8 doubleWide;
  u8 maskId;
  // Sixteen words, the same width as the BCAM key, search key and masked-key arrays taken by the
  // operations below.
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
  // A four-byte pad follows on the 32-bit target, putting byteCount at offset 8 and the record at
  // 16 bytes.
  u32 pktCount;
  u64 byteCount;
} tev_nfl_count_ad;

// Read or written whole by tev_nfl_search_ctl_reg; all five fields are bytes, so the record is 5
// bytes with no padding.
typedef struct tev_nfl_search_ctl {
  u8 searchKeyReserve;
  u8 searchIsDoubleWide;
  u8 searchIsIngress;
  u8 searchBankMap;
  u8 createBankMap;
} tev_nfl_search_ctl;

typedef struct tev_nfl_search_results {
  // The four byte flags fill offsets 0 to 3, so flowIdx sits at offset 4.
  u8 searchComplete;
  u8 searchHit;
  u8 hwCreateInProgress;
  u8 createSuccessful;
  u32 flowIdx;
} tev_nfl_search_results;

// One monitor rule, moved at its entry by tev_nfl_rw_monitor_rule_reg.
typedef struct tev_nfl_monitor_rule {
  u32 ruleOr;
  u32 ruleEnable;
  u32 ruleValue;
} tev_nfl_monitor_rule;

// One entry of the rule map, moved by tev_nfl_rw_monitor_rule_map_reg.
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

// Three bytes with no padding, read or written per direction and type by
// tev_nfl_rw_partition_table.
typedef struct tev_nfl_partition_entry {
  u8 featureEnable;
  u8 searchBankMap;
  u8 createBankMap;
} tev_nfl_partition_entry;

typedef struct tev_nfl_partition_limit {
  // tev_nfl_rw_partition_limit_table_monitoring_en moves this byte alone for a direction and type.
  u8 monitoringEnable;
  // At offset 4 after padding; tev_nfl_rw_partition_limit_table_size moves this word alone.
  u32 partitionLimit;
} tev_nfl_partition_limit;

// Passed to tev_nfl_partition_count_modify_ctl_reg; tev_nfl_partition_count_modify_execute_reg
// takes a separate go word.
typedef struct tev_nfl_count_modify_ctl {
  u32 opIsSubtract;
  u32 isEgress;
  u32 lookupType;
  u32 opValue;
} tev_nfl_count_modify_ctl;

// The level-2 summary of new flows: one bit per level-1 entry of a bank, one
// per entry of an overflow notify table.
typedef struct tev_nfl_lvl2_summary {
  // Bytes 0 and 1; with one bit per overflow notify entry, each byte covers up to eight entries.
  u8 egOvfNewEntries1k;
  u8 inOvfNewEntries1k;
  // The bank words sit at offsets 2, 4, 6 and 8 (bank0 last), each covering up to sixteen level-1
  // entries of its bank.
  u16 bank3NewEntries1k;
  u16 bank2NewEntries1k;
  u16 bank1NewEntries1k;
  u16 bank0NewEntries1k;
} tev_nfl_lvl2_summary;

// A request of the new-flow clear engine.
typedef struct tev_nfl_clear_ctl {
  // Moved by tev_nfl_rw_nfl_new_flow_clear_ctl_reg; tev_nfl_new_flow_clear_execute_reg takes its
  // own go word.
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
// Pins byteCount at offset 8, so the four bytes after pktCount are padding on this target.
static_assert(sizeof(tev_nfl_count_ad) == 16 && offsetof(tev_nfl_count_ad, byteCount) == 8);
// Five bytes exactly, so arrays of search controls have no gaps.
static_assert(sizeof(tev_nfl_search_ctl) == 5);
static_assert(sizeof(tev_nfl_search_results) == 8 && offsetof(tev_nfl_search_results, flowIdx) == 4);
static_assert(sizeof(tev_nfl_monitor_rule) == 12 && sizeof(tev_nfl_monitor_rule_map) == 12);
static_assert(sizeof(tev_nfl_sampler) == 12 && offsetof(tev_nfl_sampler, target) == 8);
static_assert(sizeof(tev_nfl_partition_entry) == 3);
static_assert(sizeof(tev_nfl_partition_limit) == 8 && offsetof(tev_nfl_partition_limit, partitionLimit) == 4);
static_assert(sizeof(tev_nfl_count_modify_ctl) == 16);
// Two bytes then four u16 give offsets 0, 1, 2, 4, 6 and 8, ten bytes in all.
static_assert(sizeof(tev_nfl_lvl2_summary) == 10 && offsetof(tev_nfl_lvl2_summary, bank0NewEntries1k) == 8);
static_assert(sizeof(tev_nfl_clear_ctl) == 8);
#endif

// ---- Geometry and flat flow index ----

TEV_API tev_status tev_nfl_get_num_banks(u32* out);
// Takes a bank, unlike the way count and double-wide key offset queries, which take none.
TEV_API tev_status tev_nfl_get_num_hashes(u32 bank, u32* out);
TEV_API tev_status tev_nfl_get_num_ways(u32* out);
TEV_API tev_status tev_nfl_get_dwkey_offset(u32* out);
TEV_API tev_status tev_nfl_get_egr_hash_table_attribs(u32* a, u32* b, u32* c, u32* d, u32* e);
// Takes an ASIC, unlike the geometry queries above it.
TEV_API tev_status tev_get_nfl_flow_table_bank_size(u32 asic, u32 bank, u32* out);
TEV_API tev_status tev_get_nfl_table_size_upto_bank(u32 asic, u32 bank, u32* out);
// egress picks the egress overflow bank index instead of the ingress one.
TEV_API tev_status tev_get_nfl_ovf_bank_index(u32 asic, u32* out, u32 egress);
TEV_API tev_status tev_get_nfl_table_max(u32 asic, u32* out);
// Maps a flat flow index to the bank holding it; takes no ASIC.
TEV_API tev_status tev_nfl_get_bank_from_index(u32 flat, u32* bank);
TEV_API tev_status tev_nfl_get_hash_idx_info(u32 index, tev_nfl_hash_idx_info* out);
// Fills the 152-byte capability record described above.
TEV_API tev_status tev_nfl_get_capability_list(tev_nfl_capability_list* out);

// ---- Configuration ----

TEV_API tev_status tev_nfl_rw_nfl_enable_reg(u32 asic, u32 core, u8 write, u8 record[6]);
// The record arrays are sized per register: 6 bytes for the enable register, 12 words for the hash
// configuration, 8 for the ingress table configuration and context entry, 2 for the egress hash
// configuration.
TEV_API tev_status tev_nfl_rw_hash_config_reg(u32 asic, u32 core, u8 write, u32 record[12]);
TEV_API tev_status tev_nfl_rw_igr_netflow_table_configuration(u32 asic, u32 core, u8 write, u32 record[8]);
TEV_API tev_status tev_nfl_rw_igr_netflow_context_table(u32 asic, u32 core, u32 write, u32 entry,
                                                        u32 record[8]);
TEV_API tev_status tev_nfl_rw_egr_netflow_hash_config(u32 asic, u32 core, u32 write, u32 record[2]);
// The global time moves as one 64-bit value through time.
TEV_API tev_status tev_nfl_rw_global_time_reg(u32 asic, u32 core, u32 write, u64* time);
TEV_API tev_status tev_nfl_rw_global_bank_map_reg(u32 asic, u32 core, u32 write, u32* map);
// which chooses among lookup tables; value carries one word for the entry.
TEV_API tev_status tev_nfl_rw_nfl_lookup_table(u32 asic, u32 core, u32 write, u32 entry, u32* value,
                                               u32 which);
TEV_API tev_status tev_nfl_clear_fmask_table(u32 asic);
TEV_API tev_status tev_nfl_wr_station_index_nds_cfg(u32 asic, u32 core, u32 value);
// Names one bank, hash and way, the coordinates a hash index carries apart from row.
TEV_API tev_status tev_nfl_clear_hash_entries(u32 asic, u32 core, u32 bank, u32 hash, u32 way);
// Fills ten source base addresses, one per word of out.
TEV_API tev_status tev_nfl_get_stats_src_base_addr(u32 asic, u32 core, u32 out[10]);
// ingress picks which address is returned.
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

// Bank, hash, way and row are the four fields of tev_nfl_hash_idx_info, so a split hash index
// addresses one row here.
TEV_API tev_status tev_nfl_rw_flow_hash_table(u32 asic, u32 core, u32 write, u32 bank, u32 hash, u32 way,
                                              u32 row, tev_nfl_hash_entry* record);
// Moves only the status byte of the row named by the same four coordinates.
TEV_API tev_status tev_nfl_rw_hash_entry_status(u32 asic, u32 core, u32 write, u32 bank, u32 hash, u32 way,
                                                u32 row, u8* status);
TEV_API tev_status tev_nfl_rw_nfl_ingress_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 entry,
                                                        tev_nfl_ovf_bcam_entry* record);
TEV_API tev_status tev_nfl_rw_nfl_egress_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 entry,
                                                       tev_nfl_ovf_bcam_entry* record);
// direction selects between the ingress and egress overflow BCAMs declared just above.
TEV_API tev_status tev_nfl_rw_nfl_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                                tev_nfl_ovf_bcam_entry* record);
TEV_API tev_status tev_nfl_rw_flow_table_ingress_ovf_hash_status_table_reg(u32 asic, u32 core, u32 write,
                                                                           u32 entry, u8* status);
TEV_API tev_status tev_nfl_rw_flow_table_egress_ovf_hash_status_table_reg(u32 asic, u32 core, u32 write,
                                                                          u32 entry, u8* status);
// Bank keys are 8 words; the BCAM keys below are 16.
TEV_API tev_status tev_nfl_rw_flow_key_bank_table(u32 asic, u32 core, u32 write, u32 bank, u32 entry,
                                                  u32 key[8]);
TEV_API tev_status tev_nfl_rw_ingress_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 entry,
                                                          u32 key[16]);
TEV_API tev_status tev_nfl_rw_egress_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 entry,
                                                         u32 key[16]);
// direction selects between the ingress and egress key tables above.
TEV_API tev_status tev_nfl_rw_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                                  u32 key[16]);
TEV_API tev_status tev_nfl_rw_flow_mask_table(u32 asic, u32 core, u32 write, u32 entry,
                                              tev_nfl_flow_mask* record);
// Takes no ASIC or core, unlike the other flow-table operations.
TEV_API tev_status tev_nfl_rw_mask_id_and_lut(u32 write, u32* key, u32* mask_id, u32* lut);
// The AD operations address a flow by its flat index across banks.
TEV_API tev_status tev_nfl_rw_nfl_flow_table_attrib_ad(u32 asic, u32 core, u32 write, u32 flat,
                                                       tev_nfl_attrib_ad* record);
TEV_API tev_status tev_nfl_rw_nfl_flow_table_count_ad(u32 asic, u32 core, u32 write, u32 flat,
                                                      tev_nfl_count_ad* record);
// The misc AD moves as two words, upper and lower.
TEV_API tev_status tev_nfl_rw_nfl_flow_table_misc_ad(u32 asic, u32 core, u32 write, u32 flat, u32* upper,
                                                     u32* lower);

// ---- Search, monitors, partitions and samplers ----

TEV_API tev_status tev_nfl_search_ctl_reg(u32 asic, u32 core, u32 write, tev_nfl_search_ctl* record);
// Sixteen words, the width of the BCAM keys and flow mask data.
TEV_API tev_status tev_nfl_rw_search_key_reg(u32 asic, u32 core, u32 write, u32 key[16]);
TEV_API tev_status tev_nfl_search_execute_reg(u32 asic, u32 core, u32 write, u32* go);
// Moves the tev_nfl_search_results record.
TEV_API tev_status tev_nfl_search_results_reg(u32 asic, u32 core, u32 write, tev_nfl_search_results* record);
TEV_API tev_status tev_nfl_rw_monitor_rule_reg(u32 asic, u32 core, u32 write, u32 entry,
                                               tev_nfl_monitor_rule* record);
TEV_API tev_status tev_nfl_rw_monitor_rule_map_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                   tev_nfl_monitor_rule_map* record);
TEV_API tev_status tev_nfl_rw_masked_key_replace_reg(u32 asic, u32 core, u32 write, u32 bits[16]);
// Uses the first two words of tev_nfl_sampler; the target operation uses the third.
TEV_API tev_status tev_nfl_rw_sampler_profile_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                  tev_nfl_sampler* record);
TEV_API tev_status tev_nfl_rw_sampler_target_reg(u32 asic, u32 core, u32 write, u32 entry,
                                                 tev_nfl_sampler* record);
// direction and type together name a partition; the limit table and its per-field operations use
// the same pair.
TEV_API tev_status tev_nfl_rw_partition_table(u32 asic, u32 core, u32 write, u32 direction, u32 type,
                                              tev_nfl_partition_entry* record);
TEV_API tev_status tev_nfl_rw_partition_limit_table(u32 asic, u32 core, u32 write, u32 direction, u32 type,
                                                    tev_nfl_partition_limit* record);
TEV_API tev_status tev_nfl_rw_partition_limit_table_monitoring_en(u32 asic, u32 core, u32 write,
                                                                  u32 direction, u32 type, u8* enable);
TEV_API tev_status tev_nfl_rw_partition_limit_table_size(u32 asic, u32 core, u32 write, u32 direction,
                                                         u32 type, u32* limit);
// Read-only: there is no write argument.
TEV_API tev_status tev_nfl_read_partition_count_reg(u32 asic, u32 core, u32 entry, u32* count);
TEV_API tev_status tev_nfl_read_partition_overflow_count_reg(u32 asic, u32 core, u32 entry, u32* count);
TEV_API tev_status tev_nfl_partition_count_modify_ctl_reg(u32 asic, u32 core, u32 write,
                                                          tev_nfl_count_modify_ctl* record);
TEV_API tev_status tev_nfl_partition_count_modify_execute_reg(u32 asic, u32 core, u32 write, u32* go);

// ---- New-flow notification ----

TEV_API tev_status tev_nfl_register_cb(u32 slot, tev_nfl_new_flow_cb fn);
TEV_API tev_status tev_nfl_read_new_flow_notify_lvl2_reg(u32 asic, u32 core, tev_nfl_lvl2_summary* out);
// Reports through the status alone; there is no output argument.
TEV_API tev_status tev_nfl_read_lvl1_bank_reg(u32 asic, u32 core, u32 bank, u32 entry);
TEV_API tev_status tev_nfl_read_lvl0_bank_reg(u32 asic, u32 core, u32 bank, u32 entry);
TEV_API tev_status tev_nfl_read_otcam_reg(u32 asic, u32 core, u32 entry);
// cleared reports on one flat flow index.
TEV_API tev_status tev_nfl_new_flow_notify_cleard(u32 asic, u32 core, u8* cleared, u32 flat);
TEV_API tev_status tev_nfl_rw_nfl_new_flow_clear_ctl_reg(u32 asic, u32 core, u32 write,
                                                         tev_nfl_clear_ctl* record);
TEV_API tev_status tev_nfl_new_flow_clear_execute_reg(u32 asic, u32 core, u32 write, u32* go);

// ---- Flow timestamps ----

TEV_API tev_status tev_nfl_read_nfl_timestamp_table(u32 asic, u32 core, u32 flat, u64* first_seen,
                                                    u64* last_seen);
// The same first-seen and last-seen pair as tev_nfl_read_nfl_timestamp_table, from the offload
// timestamp table.
TEV_API tev_status tev_nfl_read_nfl_offload_timestamp_table(u32 asic, u32 core, u32 flat, u64* first_seen,
                                                            u64* last_seen);
// Clears count time ADs of bank 0 starting at first; the next three do banks 1 to 3.
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank0_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank1_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank2_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_bank3_time_ad(u32 asic, u32 core, u32 first, u32 count);
// The overflow time ADs have ingress and egress forms, like the overflow BCAMs.
TEV_API tev_status tev_nfl_clear_nfl_flow_table_ingress_ovf_time_ad(u32 asic, u32 core, u32 first, u32 count);
TEV_API tev_status tev_nfl_clear_nfl_flow_table_egress_ovf_time_ad(u32 asic, u32 core, u32 first, u32 count);

#ifdef __cplusplus
}  // extern "C"
#endif
