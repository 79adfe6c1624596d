// Exported operations of the policers: aggregate and micro-flow policers, policer
// selection by logical entity, CPU-port and storm-control policers.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Policers: aggregate and micro-flow policers, policer selection, CPU-port
// and storm-control policers ----

// Aggregate policers p = 0 to 2047 live in pairs: half p & 1 of entry p >> 1.
// Bursts are given in bytes and kept in 64-byte units; rates are hardware codes.
typedef struct plc_ag_params {
  u32 cir;    // committed rate code
  u32 pir;    // peak rate code (two-rate mode only)
  u32 cbs;    // committed burst, bytes
  u32 pbs;    // peak (or excess) burst, bytes
  u8 drop_a;  // drop flag of half 1 of a pair, or of the policer's own half (two-colour mode)
  u8 drop_b;  // drop flag of half 0 of a pair
} plc_ag_params;
typedef struct plc_ag_half_config {
  u32 burst_units;  // 64-byte units
  u32 rate;
  u8 pkt_color;
  u8 color_aware;
  u8 length;
  u8 drop;
  u8 qos_table_select;
} plc_ag_half_config;
// half[0]: half 1 of the pair (or the policer's own half in the two-colour mode); half[1]: half 0.
typedef struct plc_ag_config {
  plc_ag_half_config half[2];
} plc_ag_config;
// Colour counters 0 to 6; which are filled depends on the reader (0 and 3 never).
typedef struct plc_ag_stats {
  u64 counter[7];
} plc_ag_stats;
// Counter table of the statistics-export operations.
typedef enum plc_ag_stats_source {
  PLC_AG_OUT_COLOR0 = 0,
  PLC_AG_OUT_COLOR1 = 1,
  PLC_AG_IN_COLOR = 2,
  PLC_AG_OUT_COLOR0_FRAMES = 3,
  PLC_AG_OUT_COLOR1_FRAMES = 4,
  PLC_AG_IN_COLOR_FRAMES = 5,
} plc_ag_stats_source;

TEV_API tev_status tev_qim_program_agg_2r3c_policer(u32 asic, u32 core, u32 policer,
                                                    const plc_ag_params* params);
TEV_API tev_status tev_qim_program_agg_1r3c_policer(u32 asic, u32 core, u32 policer,
                                                    const plc_ag_params* params);
TEV_API tev_status tev_qim_program_agg_1r2c_policer(u32 asic, u32 core, u32 policer,
                                                    const plc_ag_params* params);
TEV_API tev_status tev_qim_ag_plc_1r2c_set_exceed_markdown(u32 asic, u32 core, u32 policer, u32 table);
TEV_API tev_status tev_qim_ag_plc_1r3c_set_exceed_markdown(u32 asic, u32 core, u32 policer, u32 table);
TEV_API tev_status tev_qim_ag_plc_1r3c_set_violate_markdown(u32 asic, u32 core, u32 policer, u32 table);
TEV_API tev_status tev_qim_ag_plc_2r3c_set_exceed_markdown(u32 asic, u32 core, u32 policer, u32 table);
TEV_API tev_status tev_qim_ag_plc_2r3c_set_violate_markdown(u32 asic, u32 core, u32 policer, u32 table);
TEV_API tev_status tev_qim_ag_plc_1r2c_set_exceed_drop(u32 asic, u32 core, u32 policer);
TEV_API tev_status tev_qim_ag_plc_1r3c_set_exceed_drop(u32 asic, u32 core, u32 policer);
TEV_API tev_status tev_qim_ag_plc_1r3c_set_violate_drop(u32 asic, u32 core, u32 policer);
TEV_API tev_status tev_qim_ag_plc_2r3c_set_exceed_drop(u32 asic, u32 core, u32 policer);
TEV_API tev_status tev_qim_ag_plc_2r3c_set_violate_drop(u32 asic, u32 core, u32 policer);
TEV_API tev_status tev_qim_get_1r2c_agg_policer_config(u32 asic, u32 core, u32 ignored, u32 policer,
                                                       plc_ag_config* out);
TEV_API tev_status tev_qim_get_1r3c_agg_policer_config(u32 asic, u32 core, u32 ignored, u32 policer,
                                                       plc_ag_config* out);
TEV_API tev_status tev_qim_get_2r3c_agg_policer_config(u32 asic, u32 core, u32 ignored, u32 policer,
                                                       plc_ag_config* out);
TEV_API tev_status tev_qim_get_1r2c_agg_policer_stats(u32 asic, u32 core, u32 ignored, u32 policer,
                                                      plc_ag_stats* out);
TEV_API tev_status tev_qim_get_1r3c_agg_policer_stats(u32 asic, u32 core, u32 ignored, u32 policer,
                                                      plc_ag_stats* out);
TEV_API tev_status tev_qim_get_2r3c_agg_policer_stats(u32 asic, u32 core, u32 ignored, u32 policer,
                                                      plc_ag_stats* out);
TEV_API tev_status tev_qim_clear_ag_policer_stats(u32 asic, u32 core, u32 first_policer, u32 count);
TEV_API tev_status tev_qim_ag_plc_set_green_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                           u32 value);
TEV_API tev_status tev_qim_ag_plc_set_yellow_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                            u32 value);
TEV_API tev_status tev_qim_ag_plc_set_red_qoslabel_table(u32 asic, u32 core, u32 table, u32 label, u32 value);
TEV_API tev_status tev_qim_ag_plc_get_green_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                           u8* value);
TEV_API tev_status tev_qim_ag_plc_get_yellow_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                            u8* value);
TEV_API tev_status tev_qim_ag_plc_get_red_qoslabel_table(u32 asic, u32 core, u32 table, u32 label, u8* value);
// Table 0 of the colour for every QoS label i = map[i] (256 entries).
TEV_API tev_status tev_qim_set_green_plc_markdown_map(u32 asic, u32 core, const u32* map);
TEV_API tev_status tev_qim_set_yellow_plc_markdown_map(u32 asic, u32 core, const u32* map);
TEV_API tev_status tev_qim_set_red_plc_markdown_map(u32 asic, u32 core, const u32* map);
TEV_API tev_status tev_qim_policer_get_stats_counters_info(u32 asic, u32 core, u32* reserved, u32* width_a,
                                                           u32* width_b, u32 source);
TEV_API tev_status tev_qim_policer_get_stats_src_base_and_bob_addr(u32 asic, u32 core, u32* readout_addr,
                                                                   u32* table_addr, u32 source);
TEV_API u32 tev_qim_burst_byte_step_increment(void);
TEV_API tev_status tev_qim_program_ag_tat_table(u32 asic, u32 core, u32 a2, u32 a3);

// Micro-flow policers 0 to 16383 (16384 to 16895: the overflow table) take one
// of 256 profiles; 16896 is the null policer.
typedef struct plc_mf_config {
  u32 burst;  // bytes when programming, 64-byte units when read back
  u64 rate;
  u8 chaining_mode;
  u8 qos_label_source;
  u16 reserved;  // not used
  u8 length;
  u8 ignore_label;
  u8 drop;
} plc_mf_config;
typedef struct plc_mf_stats {
  u8 valid;
  u64 in_profile;
  u64 out_profile;
} plc_mf_stats;
typedef struct plc_capability {
  u32 word[10];
  u8 flag0;  // not written
  u8 flag1;
} plc_capability;

TEV_API tev_status tev_qim_program_mf_policer_params(u32 asic, u32 core, u32 profile,
                                                     const plc_mf_config* config);
TEV_API tev_status tev_qim_get_mf_policer_config(u32 asic, u32 core, u32 profile, plc_mf_config* out);
TEV_API tev_status tev_qim_mf_plc_set_markdown_index(u32 asic, u32 core, u32 profile, u32 table);
TEV_API tev_status tev_qim_mf_plc_set_drop(u32 asic, u32 core, u32 profile);
TEV_API tev_status tev_qim_program_plc_mfprofileselecttable(u32 asic, u32 core, u32 policer, u32 value);
TEV_API tev_status tev_qim_get_mf_policer_stats(u32 asic, u32 core, u32 policer, plc_mf_stats* out);
TEV_API tev_status tev_qim_clear_mf_policer_stats(u32 asic, u32 core, u32 first_policer, u32 count);
TEV_API tev_status tev_qim_mf_plc_set_green_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                           u32 value);
TEV_API tev_status tev_qim_mf_plc_set_red_qoslabel_table(u32 asic, u32 core, u32 table, u32 label, u32 value);
TEV_API tev_status tev_qim_mf_plc_get_green_qoslabel_table(u32 asic, u32 core, u32 table, u32 label,
                                                           u8* value);
TEV_API tev_status tev_qim_mf_plc_get_red_qoslabel_table(u32 asic, u32 core, u32 table, u32 label, u8* value);
TEV_API tev_status tev_qim_set_in_profile_mf_plc_markdown_map(u32 asic, u32 core, const u32* map);
TEV_API tev_status tev_qim_set_out_profile_mf_plc_markdown_map(u32 asic, u32 core, const u32* map);
TEV_API tev_status tev_qim_program_mf_owner_priority(u32 asic);
TEV_API tev_status tev_qim_afd_mf_plc_init(u32 asic);
TEV_API tev_status tev_qim_plc_set_refresh_interval(u32 asic, u32 core, u32 interval);
TEV_API tev_status tev_qim_plc_set_current_time_incr(u32 asic, u32 core, u32 increment);
// 37-bit frame counters of one QoS label: [0] bits 31 to 0, [1] bits 36 to 32.
TEV_API tev_status tev_qim_get_policer_stats_summary(u32 asic, u32 core, u32 label, u32 tx[2], u32 rx[2]);
TEV_API tev_status tev_qim_show_policer_stats_summary(u32 asic);
TEV_API tev_status tev_qim_clear_all_policer_stats(u32 asic);
TEV_API tev_status tev_qim_get_plc_capability_info(plc_capability* out);
// Rate-table policers of the wireless fair drop (kinds as the counters below);
// 0 and no access where the library has no such tables.
TEV_API tev_status tev_qim_afd_rt_policer_set_rate(u32 asic, u32 core, u32 profile, u32 which, u32 value);
TEV_API tev_status tev_qim_afd_rt_policer_get_rate(u32 asic, u32 core, u32 profile, u32 which, u32* value);
TEV_API tev_status tev_qim_afd_rt_policer_set_map(u32 asic, u32 core, u32 index, u32 kind, u32 rec[2]);
TEV_API tev_status tev_qim_afd_rt_policer_get_map(u32 asic, u32 core, u32 index, u32 kind, u32 rec[2]);
TEV_API tev_status tev_qim_afd_rt_policer_enable(u32 asic, u32 core, u32 index, u32 kind, u32 credit);
TEV_API tev_status tev_qim_afd_rt_policer_disable(u32 asic, u32 core, u32 index, u32 kind);
// Without hardware work in this library (0 for any arguments).
TEV_API tev_status tev_qim_queue_get_offload_qpolicer_stats_info(u32 asic, u32 core, u32 a2, u32 a3);

// Policer selection by logical entity. Kinds: 0 port, 1 VLAN, 2 L3 interface
// (the VLAN table counted from its top), 3 group, 4 client, 5 CG (default
// priority only), 6 port-VLAN.
TEV_API tev_status tev_qim_plc_le_set_priority(u32 asic, u32 core, u32 kind, u32 entity, u32 ingress,
                                               u32 priority);
TEV_API tev_status tev_qim_plc_le_set_policer_base(u32 asic, u32 core, u32 kind, u32 entity, u32 ingress,
                                                   u32 egress, u32 base);
TEV_API tev_status tev_qim_plc_le_set_mapsel(u32 asic, u32 core, u32 kind, u32 entity, u32 ingress,
                                             u32 map_select);
// Checks its arguments and programs nothing.
TEV_API tev_status tev_qim_plc_le_set_offset(u32 asic, u32 core, u32 kind, u32 entity, u32 flag, u32 offset);
TEV_API tev_status tev_qim_get_num_plc_mode_vlanL3if(u32 asic, u32* count);
TEV_API tev_status tev_qim_set_plc_default_priority(u32 asic, u32 core, u32 kind, u32 priority);
TEV_API tev_status tev_qim_program_plc_maptable(u32 asic, u32 core, u32 map, u32 index, u32 offset);
TEV_API tev_status tev_qim_program_plc_dscp_keybuilder(u32 asic);
TEV_API tev_status tev_qim_program_plc_cos_keybuilder(u32 asic);
// Every entity of every kind to the null policer, priority 15, map select 0.
TEV_API tev_status tev_qim_program_mf_policer_init(u32 asic);
TEV_API u32 tev_qim_get_null_policer(void);
TEV_API u32 tev_qim_get_null_policer_offset(void);

// CPU-port policers (one per CPU queue) and storm-control policers. The
// accessors with a write flag read into *value when it is 0, else write from it.
typedef struct cpp_policer_params {
  u8 mode;
  u8 sw_policer;
  u32 current_credit;
  u8 sw_refresh;
  u32 refresh_credit;
  u32 max_credit;
} cpp_policer_params;
TEV_API tev_status tev_qim_program_cpp_policer_params(u32 asic, u32 core, u32 queue,
                                                      const cpp_policer_params* params);
TEV_API tev_status tev_qim_program_cpp_policer_burst(u32 asic, u32 core, u32 queue, u32 burst);
// The maximum credit of the queue's policer.
TEV_API tev_status tev_qim_get_cpp_policer_rate(u32 asic, u32 core, u32 queue, u32* max_credit);
TEV_API tev_status tev_qim_program_cpp_policer_sw_refresh_param(u32 asic, u32 core, u32 queue, u32 value);
TEV_API tev_status tev_aqm_get_hw_policer_refresh_rate(u32 asic, u32 core, u32* rate);
TEV_API tev_status tev_aqm_cpp_hw_policer_refresh_interval(u32 asic, u32 core, u32 rate);
TEV_API tev_status tev_qim_init_cpu_ctihi_field(u32 asic);
TEV_API tev_status tev_storm_control_policer_port_select_table_access(u32 asic, u32 core, u32 port, u8* group,
                                                                      u32 write);
TEV_API tev_status tev_storm_control_policer_profile_table_access(u32 asic, u32 core, u32 profile,
                                                                  u32* refresh_credit, u32* max_credit,
                                                                  u32 write);
TEV_API tev_status tev_storm_control_policer_refresh_credit_index_access(u32 asic, u32 core, u32 policer,
                                                                         u16* refresh_index, u16* max_index,
                                                                         u32 write);
TEV_API tev_status tev_storm_control_policer_mode_access(u32 asic, u32 core, u32 policer, u8* mode,
                                                         u32 write);
TEV_API tev_status tev_storm_control_policer_current_credit_access(u32 asic, u32 core, u32 policer,
                                                                   u32* credit, u32 write);
TEV_API tev_status tev_storm_control_policer_enable(u32 asic, u32 core, u32 policer, u8 enable);
TEV_API tev_status tev_is_storm_control_policer_enabled(u32 asic, u32 core, u32 policer, u8* enabled);
TEV_API tev_status tev_storm_control_policer_refresh_interval_access(u32 asic, u32 core, u32* interval,
                                                                     u32 write);
TEV_API tev_status tev_storm_control_policer_refresh_enable(u32 asic, u32 core, u8 enable);

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
static_assert(sizeof(plc_ag_params) == 20 && offsetof(plc_ag_params, drop_a) == 16 &&
              offsetof(plc_ag_params, drop_b) == 17);
static_assert(sizeof(plc_ag_half_config) == 16 && offsetof(plc_ag_half_config, qos_table_select) == 12);
static_assert(sizeof(plc_ag_config) == 32 && sizeof(plc_ag_stats) == 56);
static_assert(sizeof(plc_mf_config) == 24 && offsetof(plc_mf_config, rate) == 8 &&
              offsetof(plc_mf_config, chaining_mode) == 16 && offsetof(plc_mf_config, length) == 20 &&
              offsetof(plc_mf_config, drop) == 22);
static_assert(sizeof(plc_mf_stats) == 24 && offsetof(plc_mf_stats, in_profile) == 8);
static_assert(sizeof(plc_capability) == 44 && offsetof(plc_capability, flag1) == 41);
static_assert(sizeof(cpp_policer_params) == 20 && offsetof(cpp_policer_params, current_credit) == 4 &&
              offsetof(cpp_policer_params, sw_refresh) == 8 &&
              offsetof(cpp_policer_params, max_credit) == 16);
#endif
