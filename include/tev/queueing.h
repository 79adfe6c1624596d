// Exported operations of the driver's queueing block (libtev_<variant>), and
// the records the host shares with them.
#pragma once
#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// Bring-up steps of the pre-initialisation.
TEV_API tev_status tev_qim_iqs_asic_init(u32 asic);
TEV_API tev_status tev_qim_sli_stats_init(u32 asic);

// ---- Ingress (IQS) and stack (SQS) queue systems ----
#include <stddef.h>

// A queue's configuration as the host gives it.
typedef struct qim_queue_cfg {
  u32 resv_threshold2;
  u32 common_threshold2;
  u32 resv_threshold0;
  u32 resv_threshold1;
  u32 common_threshold0;
  u32 common_threshold1;
  u32 enable;      // non-zero: fill and drain on
  u32 start_addr;  // also the first read and write pointer
  u32 end_addr;
} qim_queue_cfg;

// A queue's thresholds and scheduler entry as read back.
typedef struct qim_queue_cfg_info {
  u32 common_threshold0;
  u32 resv_threshold0;
  u32 common_threshold1;
  u32 resv_threshold1;
  u32 common_threshold2;
  u32 resv_threshold2;
  u8 shaped;
  u16 shaping_step;
  u32 weight;
  u8 priority;
  u16 max_neg_time_sel;
  u32 wait_time;  // stack queue system reads only
} qim_queue_cfg_info;

// A scheduler entry as the host gives it; words 4 and 5 are not used here.
typedef struct qim_sched_params {
  u32 weight;
  u32 step;
  u32 priority;
  u32 max_neg_time_sel;
  u32 unused4;
  u32 unused5;
  u32 shaped;
} qim_sched_params;

// One IQS queue's counters.
typedef struct iqm_queue_stats {
  u64 acceptCnt0;
  u64 dropCnt0;
  u64 acceptCnt1;
  u64 dropCnt1;
  u64 acceptCnt2;
  u64 dropCnt2;
  u64 outOfSoftBufDropCnt;
  u64 maxQebDropCnt;
  u64 queueBufCnt;
} iqm_queue_stats;

// One SQS queue's enqueue and drop counters; the selector picks the counter set
// (non-zero: the "Statistics" set, zero: the "StatB" set).
typedef struct sqs_enq_drop_stats {
  u64 enq_count;
  u64 drop_count;
  u64 untouched[2];  // left as the caller put them
  u8 use_statistics_set;
} sqs_enq_drop_stats;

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

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(qim_queue_cfg) == 36 && sizeof(qim_sched_params) == 28);
static_assert(sizeof(qim_queue_cfg_info) == 40 && offsetof(qim_queue_cfg_info, shaped) == 24 &&
              offsetof(qim_queue_cfg_info, shaping_step) == 26 &&
              offsetof(qim_queue_cfg_info, weight) == 28 && offsetof(qim_queue_cfg_info, priority) == 32 &&
              offsetof(qim_queue_cfg_info, max_neg_time_sel) == 34 &&
              offsetof(qim_queue_cfg_info, wait_time) == 36);
static_assert(sizeof(iqm_queue_stats) == 72 && offsetof(iqm_queue_stats, queueBufCnt) == 64);
static_assert(sizeof(sqs_enq_drop_stats) == 40 && offsetof(sqs_enq_drop_stats, use_statistics_set) == 32);
#endif

// IQS port speeds, clock adjustment and CRM time units.
TEV_API tev_status _tev_dp_iqs_get_speed_val(u32 speed_code, u32* value, u32* aux);
TEV_API tev_status tev_qim_iqs_set_iqs_port_speed(u32 asic, u32 core, const u32* pairs, u32 count);
TEV_API tev_status tev_qim_iqs_set_iqs_sli_port_speed(u32 asic);
TEV_API tev_status tev_dp_iqs_init_iqsclockfreqadjust(u32 asic, u32 core, u32 code);
TEV_API tev_status tev_dp_sqs_init_sqsclockfreqadjust(u32 asic, u32 core, u32 code);
TEV_API tev_status tev_qim_iqs_set_iqs_crm_tw_t1_units_in_clks(u32 asic, u32 code);

// IQS queues, schedulers, pools, BCN, congestion maps and statistics.
TEV_API tev_status tev_qim_iqs_queue_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg);
TEV_API tev_status tev_qim_iqs_queue_scheduler_config(u32 asic, u32 core, u32 queue,
                                                      const qim_sched_params* p);
TEV_API tev_status tev_qim_iqs_queue_set_bcn_ref_threshold(u32 asic, u32 core, u32 queue, u32 qref);
TEV_API tev_status tev_qim_iqs_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_iqs_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty);
TEV_API tev_status tev_qim_get_iqs_queue_config(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
TEV_API tev_status _tev_qim_get_iqs_queue_config_rd(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_iqs_set_resv_pool_alloc_cnt(u32 asic);
TEV_API tev_status tev_qim_iqs_get_resv_pool_alloc_cnt(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_iqs_dpu_config_common_pool_count(u32 asic);
TEV_API tev_status tev_qim_iqs_get_dpu_resv_pool_alloc_cnt(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_set_bcn_queue_parameters(u32 asic, u32 core, u32 profile, const u32 params[3]);
TEV_API tev_status tev_qim_set_bcn_port_speed(u32 asic, u32 core, u32 port, s32 speed_mbps);
TEV_API tev_status tev_qim_set_bcn_sampling_rate(u32 asic, u32 core, const u32 rate[2]);
TEV_API tev_status tev_qim_get_port_iqm_congestion_map(u32 asic, u32 core, u32 port, u16* map);
TEV_API tev_status tev_qim_clear_port_iqm_congestion_map(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_get_iqs_queue_enq_stats(u32 asic, u32 core, u32 index, u64* value, u32 packets);
TEV_API tev_status tev_qim_get_iqs_queue_drop_stats(u32 asic, u32 core, u32 index, u64* value, u32 packets);
TEV_API tev_status tev_qim_get_iqm_queue_stats(u32 asic, u32 core, u32 queue, iqm_queue_stats* out);
TEV_API tev_status tev_qim_iqs_clear_queue_stats(u32 asic, u32 core, u32 queue, u32 unused);
TEV_API tev_status tev_qim_iqs_clear_all_queue_stats(u32 asic);
TEV_API tev_status tev_qim_clear_iqs_data_stats(u32 asic, u32 core, u32 queue, u32 unused);
TEV_API tev_status tev_qim_clear_iqs_cpu_stats(u32 asic, u32 core, u32 queue, u32 unused);
TEV_API tev_status tev_qim_get_iqs_capability_info(u32* out);
TEV_API tev_status _tev_qim_e_get_iqs_mode(void);
TEV_API tev_status _tev_qim_iqs_is_stub_mode(void);
TEV_API tev_status tev_qim_iqs_stat_config(void);
TEV_API tev_status tev_qim_reg_get_iqs_enq_bytes_max_val(u32 asic, u16* out);
TEV_API tev_status tev_qim_reg_get_iqs_enq_pkts_max_val(u32 asic, u16* out);

// Entry counts of the queue systems and their neighbours.
TEV_API tev_status tev_get_iqs_queue_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_iqs_queue_mem_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_iqs_dpu_queue_mem_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_ipf_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_ipf_port_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_ipf_port_fifo_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_ipf_rcp_fifo_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_qim_get_pbc_pes_time_wheel_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries(u32 asic, u16 reg_id, u32* count);
TEV_API tev_status tev_get_sqs_stacklocal_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_enqfc_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_stacklocal_queue_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_enqfc_queue_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_queue_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_group_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_group_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_core_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_core_queue_table_num_entries(u32 asic, u32* count);

// SQS queues, schedulers, enables, empty checks and start-up settings.
TEV_API tev_status tev_qim_sqs_stacklocal_queue_config(u32 asic, u32 core, u32 queue,
                                                       const qim_queue_cfg* cfg, u32 drain);
TEV_API tev_status tev_qim_sqs_enqfc_queue_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg,
                                                  u32 drain);
TEV_API tev_status tev_qim_sqs_dpu_queue_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg);
TEV_API tev_status tev_qim_sqs_queue_scheduler_config(u32 asic, u32 core, u32 index,
                                                      const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_group_scheduler_config(u32 asic, u32 core, u32 index,
                                                      const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_dpu_queue_scheduler_config(u32 asic, u32 core, u32 index,
                                                          const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_dpu_group_scheduler_config(u32 asic, u32 core, u32 index,
                                                          const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_stacklocal_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_sqs_enqfc_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_sqs_dpu_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_sqs_stacklocal_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty,
                                                            u32* depth);
TEV_API tev_status tev_qim_sqs_enqfc_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty, u32* depth);
TEV_API tev_status tev_qim_sqs_dpu_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty, u32* depth);
TEV_API tev_status tev_qim_sqs_dpu_startup_config(u32 asic);
TEV_API tev_status tev_qim_sqs_cpu_scheduler_init(u32 asic);
TEV_API tev_status tev_qim_set_sqs_module_config(u32 asic);
TEV_API tev_status tev_qim_set_sqs_scheduler_max_neg_timer(u32 asic);
TEV_API tev_status tev_qim_set_sqs_enq_fcMem_max_threshold(u32 asic);
TEV_API tev_status tev_qim_set_sqs_global_resv_pool_count(u32 asic);
TEV_API tev_status tev_qim_sqs_get_global_resv_pool_count(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_sqs_get_dpu_resv_pool_count(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_get_sqs_stacklocal_queue_config(u32 asic, u32 core, u32 queue,
                                                           qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_get_sqs_enqfc_queue_config(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_set_rep_sqs_stall_thresh(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_qim_get_sqs_input_fifo_control_status(u32 asic, u32 core, u32 unused, u8 out[6]);
TEV_API tev_status tev_qim_get_sqs_capability_info(u32* out);
TEV_API tev_status tev_qim_sqs_core_queue_config(void);
TEV_API tev_status tev_qim_sqs_core_queue_enable(void);
TEV_API tev_status tev_qim_sqs_core_queue_empty_check(void);
TEV_API tev_status tev_qim_sqs_clear_core_queue_stats(void);
TEV_API tev_status tev_qim_sqs_clear_all_core_queue_stats(void);
TEV_API tev_status tev_qim_sqs_stat_config(void);
TEV_API tev_status tev_qim_reg_get_sqs_enq_bytes_max_val(u32 asic, u16* out);

// SQS queue statistics.
TEV_API tev_status tev_qim_get_sqs_stack_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
TEV_API tev_status tev_qim_get_sqs_local_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
TEV_API tev_status tev_qim_get_sqs_enqfc_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
TEV_API tev_status tev_qim_clear_sqs_stack_data_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_stack_cpu_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_local_data_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_local_cpu_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_enqfc_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_sqs_clear_stacklocal_queue_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_sqs_clear_all_stacklocal_queue_stats(u32 asic);
TEV_API tev_status tev_qim_sqs_clear_all_enqfc_queue_stats(u32 asic);
TEV_API tev_status tev_qim_sqs_clear_all_dpu_queue_stats(u32 asic);

// QoS-label tables: setters take {threshold class, queue}; readers give
// {stack queue, stack class, CPU queue, CPU class}.
TEV_API tev_status tev_qim_set_iqs_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_iqm_qoslabel_table(u32 asic, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_iqs_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_enqfc_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_enqfc_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_show_iqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status tev_qim_show_sqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status tev_qim_get_sqs_qoslabel_table_entry(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status _tev_qim_get_iqs_qoslabel_lkp_table_rd(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status tev_qim_show_sqs_qoslabel_entry(u32 asic, u32 core, u32 label);
TEV_API tev_status tev_get_num_iqm_qoslabel(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_iqs_qos_lookup_table(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_sqs_qos_lookup_table(u32 asic, u32* count);
TEV_API tev_status tev_qim_set_sqs_core_data_qoslabel_table(void);
TEV_API tev_status tev_qim_set_sqs_core_cpu_qoslabel_table(void);
TEV_API tev_status tev_qim_get_num_qos_labels(void);
// The host's data-path port-speed code, 0 to 14, handed to the data-path speed
// operations; each block translates it with a table of its own. Rates: 0 10M,
// 1 and 2 100M, 3 and 5 1G, 4 2G, 6 and 7 3G, 8 5G, 9 and 10 10G, 11 25G,
// 12 40G, 13 100G, 14 50G.
typedef u32 dp_speed_code;

// ---- AQM: buffer sizing, queue and port profiles ----
// Egress queues: network port p (0 to 63) owns queues 8p to 8p+7, the CPU port
// 64 queues 512 to 543. The per-port AQM tables are indexed by AQM port: ports
// 80 to 91 become 52 to 63, other numbers stay.

typedef struct aqm_queue_alloc {
  u32 qHardMaxIndex;
  u32 qSoftMaxIndex;
  u32 portQSoftMinFactor;
  u32 globalQSoftMinFactor;
  u32 portSoftEndIndex;
  u8 dtsEn;
} aqm_queue_alloc;

typedef struct aqm_port_alloc {
  u32 portSoftStartIndex;
  u32 drainFastEn;
} aqm_port_alloc;

typedef struct aqm_qeb_params {
  u32 minQebIndex;
  u32 maxQebIndex;
} aqm_qeb_params;

typedef struct aqm_red_class_thresholds {
  u32 mpdWeight;
  u32 maxThresFactor;
  u32 minThresFactor;
} aqm_red_class_thresholds;

// Class profile indexes of drop classes 0 to 2; words 0 and 1 are not read.
typedef struct aqm_queue_class_map {
  u32 word0;
  u32 word1;
  u32 classProfileIndex0;
  u32 classProfileIndex1;
  u32 classProfileIndex2;
} aqm_queue_class_map;

typedef struct aqm_port_info {
  u16 globalPortNumber;
  u8 afdEn;
  u8 qosMapSel;
  u8 drainFastEn;
  u8 portSoftStartIndex;
  u32 portSoftStart;
  u8 flatAfdEn;
} aqm_port_info;

// Drop class 2 has no maximum factor.
typedef struct aqm_queue_red_profile {
  u8 bcnEn;
  u8 wredEn;
  u8 classProfileIndex0;
  u8 classProfileIndex1;
  u8 classProfileIndex2;
  u32 mpdWeight0;
  u16 minThresFactor0;
  u16 maxThresFactor0;
  u32 mpdWeight1;
  u16 minThresFactor1;
  u16 maxThresFactor1;
  u32 mpdWeight2;
  u16 minThresFactor2;
} aqm_queue_red_profile;

// The two words between queueSoftMax and portSoftEnd are the host's own: the
// read-back leaves them as they are.
typedef struct aqm_queue_dts_profile {
  u8 dtsEn;
  u8 qHardMaxIndex;
  u8 qSoftMaxIndex;
  u16 portQSoftMinFactor;
  u16 globalQSoftMinFactor;
  u8 portSoftEndIndex;
  u32 queueHardMax;
  u32 queueSoftMax;
  u32 hostWord0;
  u32 hostWord1;
  u32 portSoftEnd;
} aqm_queue_dts_profile;

typedef struct aqm_buffer_config {
  u16 hardLimit;
  u32 softLimit;
  u32 globalSoftCnt;
  u16 globalHardCnt;
} aqm_buffer_config;

TEV_API u32 _tev_convert_port_no_to_aqm_port(u32 port);

// Buffer sizing (no hardware): out points at {buffers, soft maximum}.
TEV_API tev_status _tev_get_network_buf_values(u32 speed, u32 unused1, u32 unused2, u32 out[2]);
TEV_API tev_status _tev_get_wless_buf_values(u32 speed, u32 out[2]);
TEV_API tev_status tev_get_port_buffers(u32 speed, u32* out, u32 kind, u32 wireless, u32 unused1,
                                        u32 unused2);
TEV_API tev_status tev_get_port_softmax(u32 speed, u32* out, u32 kind, u32 wireless, u32 unused1, u32 unused2,
                                        u32 unused3);

// Profiles and global limits.
TEV_API tev_status tev_qim_set_qsoftmax_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_hardmax_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_portsoftstart_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_portsoftend_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_minqeb_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_maxqeb_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_enable_dts_queue(u32 asic, u32 core, u32 queue, u8 enable);
TEV_API tev_status tev_qim_enable_wred_queue(u32 asic, u32 core, u32 queue, u8 enable);
TEV_API tev_status tev_qim_set_wred_avg_divide(u32 asic, u32 core, u32 queue, u32 value);
TEV_API tev_status tev_qim_reset_wred_avg_buffercnt(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_set_globalhardlimit(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_qim_set_globalsoftlimit(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_qim_set_globalsoftstart(u32 asic, u32 core, u32 value);

// A queue's and a port's profile pointers.
TEV_API tev_status tev_qim_set_queue_alloc(u32 asic, u32 core, u32 queue, const aqm_queue_alloc* rec);
TEV_API tev_status tev_qim_set_port_alloc(u32 asic, u32 core, u32 aqm_port, const aqm_port_alloc* rec);
TEV_API tev_status tev_qim_set_qeb_params(u32 asic, u32 core, u32 queue, const aqm_qeb_params* rec);
TEV_API tev_status tev_qim_set_queue_threshold_profile(u32 asic, u32 core, u32 queue,
                                                       const aqm_queue_class_map* rec);
TEV_API tev_status tev_qim_set_threshold_profile(u32 asic, u32 core, u32 drop_class, u32 profile,
                                                 const aqm_red_class_thresholds* rec);

// Read-back.
TEV_API tev_status tev_qim_get_aqm_port_info(u32 asic, u32 core, u32 port, aqm_port_info* out);
TEV_API tev_status tev_qim_get_aqm_queue_red_profile(u32 asic, u32 core, u32 queue,
                                                     aqm_queue_red_profile* out);
TEV_API tev_status tev_qim_get_aqm_queue_dts_profile(u32 asic, u32 core, u32 queue,
                                                     aqm_queue_dts_profile* out);
TEV_API tev_status tev_qim_get_aqm_buffer_config(u32 asic, u32 core, aqm_buffer_config* out);
TEV_API tev_status tev_qim_get_queue_buffer_count(u32 asic, u32 core, u32 queue, u32* out);
TEV_API tev_status tev_qim_get_egress_queue_cur_buffer_count(u32 asic, u32 core, u32 queue, u64* out);
TEV_API tev_status tev_qim_aqm_get_queue_mem_linked_list(u32 asic, u32 core, u32 entry, u32* out);
TEV_API tev_status tev_qim_aqm_set_queue_mem_linked_list(u32 asic, u32 core, u32 entry, const u32* value);

// Port soft-buffer high-water monitors 0 to 7.
TEV_API tev_status tev_qim_port_set_soft_buf_monitor(u32 asic, u32 core, u32 monitor, u32 port);
TEV_API tev_status tev_qim_port_get_soft_buf_high_water_mark(u32 asic, u32 core, u32 monitor, u32* high_mark,
                                                             u32* port_num, u8* mon_en);
TEV_API tev_status tev_qim_port_clear_soft_buf_monitor(u32 asic, u32 core, u32 monitor);

// Table sizes and field maxima.
TEV_API tev_status tev_get_num_aqm_queue(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_portinfo(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_softmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_global_softmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_softmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_hardmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_port_softstart_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_port_softend_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_qebmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_qebmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_queue_class_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_max_aqm_qebmin(u32 asic, u32* out);
TEV_API tev_status tev_get_max_aqm_qebmax(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_aqm_dts_max_portsoftend(u32 unused, u32* out);
// The number of queues of a network port (8): a number, not a status.
TEV_API u32 tev_qim_get_aqm_num_port_queues(void);
TEV_API tev_status tev_qim_aqm_get_physical_queue_range(u32 port, u32* first, u32* last, u32* count);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_enable_controller_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_controller_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_portsoftmin_profile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_globalqmin_profile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_buffer_sharing_control(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_buffer_sharing_control(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- AQM replication: port information, private VLANs, QoS maps ----

// A QoS map row: label 0 to 63 of a port group (data map), or the entry
// number of the CPU table in group.
typedef struct aqm_rep_qos_entry {
  u32 label;
  u32 queue;
  u32 thresClass;
  u32 group;
  u32 virtualQueue;
} aqm_rep_qos_entry;

typedef struct aqm_mcast_special_index {
  u32 unused;
  u16 noReplicationMin;
  u16 noReplicationMax;
} aqm_mcast_special_index;

// Port-argument operations address the port's AQM port.
TEV_API tev_status tev_aqm_rep_portinfo_set_pvlan(u32 asic, u32 core, u32 port, const u32* value);
TEV_API tev_status tev_aqm_rep_portinfo_get_pvlan(u32 asic, u32 core, u32 port, u32* out);
TEV_API tev_status tev_aqm_rep_portinfo_set_groupmask(u32 asic, u32 core, u32 port, const u64* value);
TEV_API tev_status tev_aqm_rep_portinfo_get_groupmask(u32 asic, u32 core, u32 port, u64* out);
TEV_API tev_status tev_aqm_rep_portinfo_set_gpn(u32 asic, u32 core, u32 port, const u32* gpn,
                                                const u32* mask_bits);
TEV_API tev_status tev_aqm_rep_portinfo_get_gpn(u32 asic, u32 core, u32 port, u32* gpn, u32* mask_bits);
TEV_API tev_status tev_qim_aqm_set_bypassEcMatch(u32 asic, u32 core, u32 port, u32 selector, u32 value);
// Entry-argument operations address the entry they are given.
TEV_API tev_status tev_qim_set_port_dejavu_enable(u32 asic, u32 core, u32 entry, u8 value);
TEV_API tev_status tev_set_aqm_rep_port_dejavu_enable(u32 asic);
TEV_API tev_status tev_set_aqm_rep_port_dejavu_disable(u32 asic);
TEV_API tev_status tev_qim_set_qos_map_select(u32 asic, u32 core, u32 entry, u32 value);
TEV_API tev_status tev_set_aqm_rep_pvlan_table(u32 asic, u32 core, u32 entry, u32 bit, u32 set);
TEV_API tev_status tev_set_aqm_mcast_special_index(u32 asic, u32 core, const aqm_mcast_special_index* rec);
TEV_API tev_status tev_qim_set_egress_data_repqostable(u32 asic, u32 core, const aqm_rep_qos_entry* rec);
TEV_API tev_status tev_qim_set_egress_cpu_repqostable(u32 asic, u32 core, const aqm_rep_qos_entry* rec);
TEV_API tev_status tev_get_aqm_rep_qos_queue_map(u32 asic, u32 core, u32 label, u32 group, u32* queue,
                                                 u32* thres_class, u32* virtual_queue);
TEV_API tev_status tev_get_num_aqm_qoslabel(u32 asic, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_show_aqm_repqos_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_zemra_show_aqmrepqos_entry(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_zemra_print_qos_map_sel(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_get_num_entries_aqm_qos_lookup_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- AQM start-up defaults and update intervals ----
// The clock index k (0 to 7) stands for a core clock of 250 + 125 k MHz.
TEV_API tev_status tev_dp_aqm_afd_update_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_afd_flat_update_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_dts_scan_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_afd_wless_refresh_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_qim_aqm_core_init(u32 asic);
TEV_API tev_status tev_aqm_lc_oci_init(u32 asic);
TEV_API tev_status tev_aqm_lc_dts_init(u32 asic);
TEV_API tev_status tev_aqm_lc_set_busy_qmap_profile(u32 asic, u32 core, u32 mode);
TEV_API tev_status tev_dp_aqm_rep_span_enqueue_ind_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- Egress port FIFOs (EPF): context state, depths, descriptor FIFOs ----
// A context is the EPF's number for one egress port: NIF contexts 0 to 56,
// further contexts up to 60.

typedef struct epf_info {
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
  u32 drainEn;
  u32 fillEn;
  u32 availCount;
  u32 dequeueThreshold;
} epf_info;

typedef struct epf_capability_info {
  u32 word[22];
} epf_capability_info;

TEV_API tev_status tev_dp_set_epf_info(u32 asic, u32 core, u32 ignored, u32 context, const epf_info* info);
TEV_API tev_status tev_dp_set_epf_info_ext(u32 asic, u32 core, u32 ignored, u32 context, const epf_info* info,
                                           u32 use_fill);
TEV_API tev_status tev_dp_get_epf_info(u32 asic, u32 core, u32 ignored, u32 context, epf_info* info);
TEV_API tev_status tev_dp_epf_enable_disable_output_port_fifo(u32 asic, u32 core, u32 ignored, u32 context,
                                                              u8 on);
TEV_API tev_status tev_dp_epf_enable_disable_fifo_drain(u32 asic, u32 core, u32 ignored, u32 context, u32 on);
TEV_API tev_status tev_dp_epf_get_fifo_empty(u32 asic, u32 core, u32 ignored, u32 context, u32* empty);
TEV_API tev_status tev_dp_epf_set_fifo_empty(u32 asic, u32 core, u32 ignored, u32 context, u32 value);
TEV_API tev_status tev_dp_set_epf_nif_fifo_depth(u32 asic, u32 core, u32 ignored, u32 context, u32 speed);
TEV_API tev_status tev_epf_nif_fifo_depth_size(u32 asic, u32 core, u32 context, u32* size, u32 write);
TEV_API tev_status tev_dp_set_rcp_epf_desc_info(u32 asic, u32 core, u32 ignored, u32 ignored2);
TEV_API tev_status tev_dp_get_epf_cpu_port_fifo_size(u32 asic, u32 core, u32 ignored, u32* size);
TEV_API tev_status tev_dp_get_epf_rcp_port_fifo_size(u32 asic, u32 core, u32 ignored, u32 rcp_port,
                                                     u32* size);
TEV_API tev_status tev_dp_epf_get_default_nif_dequeue_threshold(u32 asic, u32 core, u32 ignored,
                                                                u32* threshold);
TEV_API tev_status tev_dp_get_epf_linked_list_ready_status(u32 asic, u32 core, u32 ignored, u8* ready);
TEV_API tev_status tev_dp_chk_slot_conversion_rqd(u32* required);
TEV_API tev_status tev_qim_get_epf_queue_stats(u32 asic, u32 core, u32 context, u32 ignored, u64* count);
TEV_API tev_status tev_dp_pbc_init_PbcPesEpfFifoDepth(u32 asic, u32 core, u32 tla, u32 ignored);
TEV_API tev_status tev_dp_pbc_init_PbcPesEpfDescFifoDepth(u32 asic);
TEV_API tev_status tev_dp_pbc_set_pes_epf_fifo_depth(u32 asic, u32 core, u32 ignored, u32 context, u32 depth);
TEV_API tev_status tev_qim_get_epf_capability_info(epf_capability_info* info, u32 ignored, u32 ignored2);
// Entry counts of ASIC 0's EPF tables.
TEV_API tev_status _tev_dp_epf_get_max_ports(u32* count);
TEV_API tev_status _tev_dp_epf_get_rcp_ports(u32* count);
TEV_API tev_status _tev_dp_epf_get_shaper_profiles(u32* count);
TEV_API tev_status _tev_dp_epf_get_port_slot_table_size_priv(u32* count);

// ---- Egress port FIFOs: shapers, module configuration, dequeue slot table ----

// The shaper operation may change the record: see tev_dp_set_epf_shaper_info.
typedef struct epf_shaper_params {
  u32 portSpeed;
  u32 portIFG;
  u32 shapingStep;
  u32 weight;
} epf_shaper_params;

TEV_API tev_status tev_dp_set_epf_shaper_info(u32 asic, u32 core, u32 ignored, u32 context,
                                              epf_shaper_params* params);
TEV_API tev_status tev_dp_set_epf_fifo_shaper(u32 asic, u32 core, u32 asic_port, u32 context,
                                              dp_speed_code speed);
TEV_API tev_status tev_dp_set_epf_wrr_info(u32 asic);
TEV_API tev_status tev_dp_set_epf_module_config(u32 asic);
TEV_API tev_status tev_epf_module_config_slot_table_depth(u32 asic, u32 core, u32 ignored, u32* depth,
                                                          u32 write);
TEV_API tev_status tev_dp_epf_get_deq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                           u32* depth);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                           u32 depth);
TEV_API tev_status tev_dp_epf_get_enq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32* size);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                            u32 slot, u32 nif_port);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry_per_cntxt(u32 asic, u32 core, u32 ignored,
                                                                      u32 ignored2, u32 slot, u32 nif_port);
TEV_API tev_status tev_dp_epf_set_port_slot_table(u32 asic, u32 core, u32 ignored, u32 ignored2, u32 nif_port,
                                                  const u32* slot, u32 use_slot);
TEV_API tev_status tev_dp_epf_deq_slot_tbl_dyn_access_en(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                         u8 on);
TEV_API tev_status tev_dp_epf_set_deq_slot_tbl_dyn_access_add(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                              u32 address);
TEV_API tev_status tev_dp_epf_enable_newfeature(u32 asic, u32 core, u32 ignored, u32 value);
TEV_API tev_status tev_qim_set_epf_40g_mode(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_dp_epf_get_newfeature_enable(u32 asic, u32 core, u32 ignored, u32* value);
TEV_API tev_status tev_qim_epf_startup_config(u32 asic);
// Operations this ASIC answers without hardware work, whatever the arguments:
// 0x800 for the port-FIFO mapping, 0 for the others.
TEV_API tev_status tev_qim_epf_config_port_fifo_mapping(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry_after_copy(u32 asic, u32 core, u32 a2, u32 a3,
                                                                       u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry_after_copy(u32 asic, u32 core, u32 a2, u32 a3,
                                                                       u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry_per_cntxt(u32 asic, u32 core, u32 a2, u32 a3,
                                                                      u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_size(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_context_fifo_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_deq_slot_tbl_swo_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_deq_slot_tbl_copy(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_enq_slot_tbl_swo_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_enq_slot_tbl_dyn_access_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_slot_tbl_dyn_access_add(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_port_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_rwe_set_port_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_reg_get_dpp_tx_bytes_max_val(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dpp_get_utilization(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- Scheduler time wheels: ESM, ISM and PBC egress scheduler (PES) ----
// A wheel slot holds a valid bit and a port group. ESM port groups 57 and 58
// are the recirculation (RCP) and CPU port groups.

typedef struct esm_timewheel_state {
  u8 changeActive;
  u8 esmEnable;
  u8 valid;
  u8 portGroup;
  u16 size;
} esm_timewheel_state;

typedef struct esm_port_group_params {
  u32 numPorts;
  u32 startPortNumber;
  u8 enablePortGroup;
  u32 maxDequeueRate;
} esm_port_group_params;

TEV_API tev_status tev_qim_esm_enable(u32 asic, u32 core, u32 on);
TEV_API tev_status tev_dp_esm_start_stop(u32 asic, u32 core, u8 on);
TEV_API tev_status tev_dp_esm_enable_timewheel_change(u32 asic, u32 core, u32 ignored, u8 on);
TEV_API tev_status tev_dp_esm_set_timewheel_size(u32 asic, u32 core, u32 ignored, u32 size);
TEV_API tev_status tev_dp_esm_set_timewheel_valid(u32 asic, u32 core, u32 ignored, u32 slot, u8 valid);
TEV_API tev_status tev_dp_esm_set_timewheel_entry(u32 asic, u32 core, u32 ignored, u32 slot, u32 port_group);
// A slot past the wheel is refused with 0x8 and an "SDK:" trace; the control
// fields are stored before the slot is tested.
TEV_API tev_status tev_qim_get_esm_timewheel(u32 asic, u32 core, u32 ignored, u32 slot,
                                             esm_timewheel_state* state);
TEV_API tev_status _tev_esm_get_timewheel_entries(u32 asic, u32* count);
TEV_API tev_status _tev_dp_esm_get_timewheel_size(u32* count);
TEV_API tev_status tev_qim_ism_set_timewheel_size(u32 asic, u32 core, u32 size);
TEV_API tev_status tev_qim_ism_set_timewheel_entry(u32 asic, u32 core, u32 slot, u32 port_group);
TEV_API tev_status tev_dp_pbc_set_timewheel_size(u32 asic, u32 core, u32 ignored, u32 size);
TEV_API tev_status tev_dp_pbc_enable_timewheel_change(u32 asic, u32 core, u32 ignored, u8 on);
TEV_API tev_status tev_dp_pbc_set_timewheel_valid(u32 asic, u32 core, u32 ignored, u32 slot, u8 valid);
TEV_API tev_status tev_dp_pbc_set_timewheel_entry(u32 asic, u32 core, u32 ignored, u32 slot, u32 port_group);
TEV_API tev_status _tev_dp_pbc_get_timewheel_size(u32* count);
TEV_API tev_status tev_dp_esm_enable_portgroup(u32 asic, u32 core, u32 ignored, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_nw_portgroup_profile(u32 asic, u32 core, u32 group,
                                                       const esm_port_group_params* params);
TEV_API tev_status tev_dp_esm_set_cpu_portgroup_profile(u32 asic);
TEV_API tev_status tev_dp_esm_set_rcp_portgroup_profile(u32 asic, u32 core, u32 ignored, u32 ignored2);
TEV_API tev_status tev_dp_esm_set_port_data_spec(u32 asic, u32 core, u32 ignored, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_cpu_port_data_spec(u32 asic, u32 core, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_rcp_port_data_spec(u32 asic, u32 core, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_spec_max_rate(u32 asic, u32 core, u32 group, u8 rate);
TEV_API tev_status tev_dp_esm_rcp_set_spec_max_rate(u32 asic, u32 core, u32 group, u8 rate);

// ---- Egress scheduler (ESM): queue profiles ----
// ESM port 0 has a queue-profile register of its own; network ports 1 to 79
// and CPU ports 0 to 3 (entries 80 to 83) one register per queue index; the
// four RCP ports eight entries each of the RCP queue-profile register.

// One queue's (or one port's) scheduling parameters; words 4 and 5 are the
// host's and no operation touches them.
typedef struct esm_sched_params {
  u32 weight;
  u32 step;
  u32 priority;
  u32 maxNegIdx;
  u32 unused4;
  u32 unused5;
  u32 profileType;
} esm_sched_params;

typedef struct esm_queue_profile {
  u8 profileType;
  u16 step;
  u32 weight;
  u8 priority;
  u16 maxNegIdx;
  u32 sharpedWeight;
} esm_queue_profile;

typedef struct esm_hs_queue_profile {
  u16 sharpedWeight;
  u16 maxNegIdx;
  u16 profileType;
  u16 priority;
  u16 step;
  u16 weight;
} esm_hs_queue_profile;

// Programming a queue builds its entry from zero: its sharpedWeight becomes 0.
TEV_API tev_status tev_qim_esm_schedule_net_queue(u32 asic, u32 core, u32 port, u32 queue,
                                                  const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_net_queue_sched(u32 asic, u32 core, u8 port, u32 queue,
                                                   esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port,
                                                       const esm_sched_params* four);
TEV_API tev_status tev_qim_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port,
                                                      const esm_sched_params* four);
TEV_API tev_status tev_qim_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight);
TEV_API tev_status tev_qim_esm_set_queue_weight(u32 asic, u32 core, u32 port, u32 queue, u32 weight);
TEV_API tev_status tev_qim_esm_is_queue_shaped(u32 asic, u32 core, u32 port, u32 queue, u8* shaped);
TEV_API tev_status tev_qim_get_esm_net_queue_profile(u32 asic, u32 core, u32 port, u32 queue,
                                                     esm_queue_profile* profile);
TEV_API tev_status tev_qim_esm_set_high_speed_port_queue_profile(u32 asic, u32 core, u32 ignored, u32 queue,
                                                                 const esm_hs_queue_profile* profile);
TEV_API tev_status tev_qim_esm_get_high_speed_port_queue_profile(u32 asic, u32 core, u32 ignored, u32 queue,
                                                                 esm_hs_queue_profile* profile);
TEV_API tev_status tev_qim_esm_schedule_cpu_queue(u32 asic, u32 core, u32 cpu_port, u32 queue,
                                                  const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_cpu_queue_sched(u32 asic, u32 core, u32 cpu_port, u32 queue,
                                                   esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_rcp_queue(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                  const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_rcp_queue_sched(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                   esm_sched_params* params);
TEV_API tev_status tev_qim_get_esm_rcp_queue_profile(u32 asic, u32 core, u32 ignored, u32 entry,
                                                     esm_queue_profile* profile);
TEV_API tev_status tev_qim_esm_get_queue_shaper_max_params(u32 asic, u32* max_step, u32* max_weight,
                                                           u32* max_sharped_weight);
TEV_API tev_status tev_qim_esm_get_port_shaper_max_params(u32 asic, u32* max_step, u32* max_weight);
TEV_API tev_status tev_qim_esm_get_port_step_default(u32 asic, u32* step);
TEV_API tev_status tev_qim_esm_get_port_weight_default(u32 asic, u32* weight);
TEV_API u32 tev_is_sharped_weight_present(void);
TEV_API tev_status tev_dp_esm_schedule_rcp_queue(u32 asic, u32 entry, const esm_sched_params* params);
TEV_API tev_status tev_dp_esm_get_rcp_queue_scheduling_params(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                              esm_sched_params* params);
// The data-path layer does not program network queues (the queue-manager
// operations above do): queues 0 to 7 answer 0x800 with an "SDK:" trace.
TEV_API tev_status tev_dp_esm_schedule_net_queue(u32 asic, u32 core, u32 port, u32 queue,
                                                 const esm_sched_params* params);
TEV_API tev_status tev_dp_esm_get_net_queue_scheduling_params(u32 asic, u32 core, u32 port, u32 queue,
                                                              esm_sched_params* params);
TEV_API tev_status tev_dp_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port,
                                                      const esm_sched_params* four);
TEV_API tev_status tev_dp_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port,
                                                     const esm_sched_params* four);
TEV_API tev_status tev_dp_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight);

// ---- Egress scheduler: ports, speeds, credits and throttling ----

typedef struct esm_cpu_credit_update {
  u8 opcode;
  u8 queueId;
  u32 credits;
} esm_cpu_credit_update;

typedef struct esm_throttle_params {
  u8 enable;
  u8 netShareWeight;
  u8 rcpShareWeight;
  u8 pauseRate[4];
  u32 limit[4];
} esm_throttle_params;

// Word 34 is written in its third byte only.
typedef struct esm_capability_info {
  u32 word[39];
} esm_capability_info;

TEV_API tev_status tev_qim_esm_schedule_nw_port(u32 asic, u32 core, u32 port, const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_cpu_port(u32 asic, u32 core, u32 cpu_port,
                                                 const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_nw_port_sched(u32 asic, u32 core, u32 port, esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_cpu_port_sched(u32 asic, u32 core, u32 cpu_port, esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_rcp_port(u32 asic, u32 core, u32 rcp_port,
                                                 const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_rcp_port_sched(u32 asic, u32 core, u32 rcp_port, esm_sched_params* params);
// Built from zero: the port's link speed, IPG and enables become 0.
TEV_API tev_status tev_dp_esm_schedule_port(u32 asic, u32 port, const esm_sched_params* params);
// Code 11 (25G) takes the 40G link speed, the fastest the 4-bit field holds.
TEV_API tev_status tev_dp_esm_set_speed(u32 asic, u32 core, u32 port, u32 ignored, dp_speed_code speed);
TEV_API tev_status tev_dp_esm_set_cpu_port_speed(u32 asic, u32 core, u32 port, u32 ignored,
                                                 dp_speed_code speed);
TEV_API tev_status tev_dp_esm_rcp_ports_set_speed(u32 asic, u32 core, u32 rcp_port, dp_speed_code speed);
TEV_API tev_status tev_qim_get_pg_linkspeed(u32 asic, u32 core, u32 ignored, u32 port, u32* link_speed);
TEV_API tev_status tev_qim_get_data_pg_linkspeed(u32 asic, u32 core, u32 port, u32* link_speed);
TEV_API tev_status tev_qim_get_cpu_pg_linkspeed(u32 asic, u32 core, u32 cpu_port, u32* link_speed);
TEV_API tev_status tev_qim_get_rcp_pg_linkspeed(u32 asic, u32 core, u32 rcp_port, u32* link_speed);
TEV_API tev_status tev_qim_esm_wlc_set_linkspeed(u32 asic, u32 core, u32 ignored, u32 mbps);
TEV_API tev_status tev_dp_set_esm_port_rate_limiter_holdout(u32 asic, u32 core, u32 port,
                                                            dp_speed_code speed);
TEV_API tev_status tev_qim_esm_throttle_enable(u32 asic, u32 core, u32 port, u32 on);
TEV_API tev_status tev_qim_esm_throttle_set(u32 asic, u32 core, const esm_throttle_params* params);
TEV_API tev_status tev_qim_esm_get_throttle_param(u32 asic, esm_throttle_params* params);
// CPU queues (also the CPU packet path's way to the scheduler).
TEV_API tev_status tev_dp_esm_update_cpu_credits(u32 asic, u32 core, const esm_cpu_credit_update* update);
// Sends opcode 2; returns 0 whatever the update returned.
TEV_API tev_status tev_esm_cpu_credit_update(u32 asic, u32 core, u8 queue, u32 credits);
TEV_API tev_status tev_dp_esm_set_cpu_buffer_size(u32 asic, u32 core, u32 queue, u32 size);
TEV_API tev_status tev_dp_esm_set_cpu_mtu_size(u32 asic, u32 core, u32 queue, u32 mtu);
TEV_API tev_status tev_qim_get_esm_capability_info(esm_capability_info* info, u32 ignored, u32 ignored2);
TEV_API tev_status _tev_qim_esm_is_high_speed_nw_port(u32 asic, u8* is_high_speed);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_esm_schedule_net_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_net_port_scheduling_params(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_schedule_iap_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_iap_port_sched(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_schedule_iap_queue(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_iap_queue_sched(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_rcp_rate_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_qav(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_port_qav(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_wireless_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_enable_collapsed_cpuq_support(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_schedule_net_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_esm_port_adjusted_frame_length(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_esmspecqueuerate(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_omit_fcpbc_laterstages(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_esm_is_stub_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_e_get_esm_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_esm_get_slice_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_is_esm_high_speed_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
static_assert(sizeof(esm_timewheel_state) == 6 && offsetof(esm_timewheel_state, size) == 4);
static_assert(sizeof(esm_port_group_params) == 16 && offsetof(esm_port_group_params, maxDequeueRate) == 12);
static_assert(sizeof(esm_sched_params) == 28 && offsetof(esm_sched_params, profileType) == 24);
static_assert(sizeof(esm_queue_profile) == 16 && offsetof(esm_queue_profile, priority) == 8 &&
              offsetof(esm_queue_profile, maxNegIdx) == 10 &&
              offsetof(esm_queue_profile, sharpedWeight) == 12);
static_assert(sizeof(esm_hs_queue_profile) == 12);
static_assert(sizeof(esm_cpu_credit_update) == 8 && offsetof(esm_cpu_credit_update, credits) == 4);
static_assert(sizeof(esm_throttle_params) == 24 && offsetof(esm_throttle_params, limit) == 8);
static_assert(sizeof(esm_capability_info) == 156);
#endif

// ---- Ingress scheduler (ISM): port speeds, super port groups, flow-control maps ----

// One port group of a super port group's list.
typedef struct ism_spg_port_group {
  u32 portGroup;
  u32 reserved;   // the host's; not read here
  u32 speedGbps;  // the port group's speed in Gbit/s
} ism_spg_port_group;

// One super port group: count entries at groups.
typedef struct ism_spg_desc {
  u8 reserved;  // the host's; not read here
  u8 count;
  const ism_spg_port_group* groups;
} ism_spg_desc;

// SPG 0 (A) then SPG 1 (B).
typedef struct ism_spg_layout {
  ism_spg_desc spg[2];
} ism_spg_layout;

typedef struct ism_portgroup_profile {
  u8 numPorts;
  u8 startPortNumber;
  u8 enablePortGroup;
  u16 maxDequeueRate;
} ism_portgroup_profile;

typedef struct ism_throttle_config {
  u8 pqbMode;
  u8 enableThrottling;
  u8 pauseRate[4];
} ism_throttle_config;

TEV_API u32 tev_qim_ism_get_spg_size(u32 asic);
// The port-group table's entry count, 0 when it cannot be asked.
TEV_API u32 tev_qim_ism_spg_get_portgroup_size(u32 asic, u32 a1, u32 a2, u32 a3, u32 a4);
TEV_API u32 tev_qim_ism_pg_get_max_deq_rate_def(u32 asic);
// A null result gives 0x4.
TEV_API tev_status tev_qim_ism_pg_get_max_deq_rate(u32 rate, u32* out);
// 2500 Mbit/s runs at the 5000 code with weight 40; a speed without a code programs code 0.
TEV_API tev_status tev_qim_ism_set_port_speed(u32 asic, u32 core, u32 port, u32 mbps);
TEV_API tev_status tev_qim_ism_set_speed(u32 asic, u32 core, u32 port, u32 ignored, u32 code);
TEV_API tev_status tev_qim_ism_profile_type(u32 asic, u32 core, u32 port, u32 type);
TEV_API tev_status tev_set_ism_port_profile_priority(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_ism_throttle_ena_port(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_qim_ism_set_portgroup_profile(u32 asic, u32 core, u32 group,
                                                     const ism_portgroup_profile* profile);
// Rewrites the ISM wheel whole from the two lists (spg_count must be 2); a
// list with a count but no entries is refused with 0x4 before any access.
TEV_API tev_status tev_qim_ism_spg_config(u32 asic, u32 core, const ism_spg_layout* cfg, u32 spg_count);
TEV_API tev_status tev_qim_ism_spg_adj_frame_len(u32 asic, u32 core, u32 mhz);
TEV_API tev_status tev_qim_ism_throttle_set(u32 asic, u32 core, const ism_throttle_config* config);
TEV_API tev_status tev_qim_set_ism_pbc_port_context_id(u32 asic, u32 core, u32 port, u32 id);
TEV_API tev_status tev_qim_get_ism_pbc_port_context_id(u32 asic, u32 core, u32 port, u8* id);
// Reset flips the port's bit (it clears a bit the set put there).
TEV_API tev_status tev_qim_set_ism_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_qim_set_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
TEV_API tev_status tev_qim_set_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_qim_get_port_ism_fctrl_state(u32 asic, u32 core, u32 port, u16* state);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_print_port_scheduler(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_get_num_entries_egress_sched_module_netprofile_table(u32 asic, u32 core, u32 a2,
                                                                            u32 a3, u32 a4);

#ifdef __cplusplus
static_assert(sizeof(ism_spg_port_group) == 12);
// The layout holds pointers: its size follows the target's pointer width.
static_assert(sizeof(ism_spg_desc) == 2 * sizeof(void*) && offsetof(ism_spg_desc, count) == 1 &&
              offsetof(ism_spg_desc, groups) == sizeof(void*));
static_assert(sizeof(ism_spg_layout) == 4 * sizeof(void*));
static_assert(sizeof(ism_portgroup_profile) == 6 && offsetof(ism_portgroup_profile, maxDequeueRate) == 4);
static_assert(sizeof(ism_throttle_config) == 6);
#endif

// ---- Egress scheduler: start-up tables, clock adjustment, PBC flow-control maps ----

TEV_API tev_status tev_dp_esm_init_maxnegval(u32 asic);
TEV_API tev_status tev_dp_esm_init_netqueuewaittime(u32 asic);
TEV_API tev_status tev_dp_esm_init_queuebyteadjtable(u32 asic);
TEV_API tev_status tev_dp_esm_init_queuetimestamp(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmcpucredits(u32 asic);
TEV_API tev_status tev_dp_esm_init_EsmPortRateLimiter(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmdequeuecontrol(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmcospausemap(u32 asic);
// Core-clock index 0 to 7 (250 to 1125 MHz in steps of 125).
TEV_API tev_status tev_dp_esm_init_esmclockfreqadjust(u32 asic, u32 core, u32 index);
// The EPF weight factor has three bits: 1000 MHz is written as clockMult 1 with
// weightMult 4; 1125 MHz has no exact form and is refused with 0x1000, the
// register untouched.
TEV_API tev_status tev_dp_epf_init_epfclockfreqadjust(u32 asic, u32 core, u32 ignored, u32 index);
TEV_API tev_status tev_dp_esm_set_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_dp_esm_reset_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_dp_esm_set_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_dp_esm_reset_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
// RCP ports are numbered 88 to 91.
TEV_API tev_status tev_dp_esm_set_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
// RCP ports 88 to 91 use entries 80 to 83.
TEV_API tev_status tev_dp_esm_set_pbc_port_context_id(u32 asic, u32 core, u32 port, u32 id);
TEV_API tev_status tev_dp_esm_set_pbc_cpu_port_context_id(u32 asic, u32 core, u32 entry, u32 id);
TEV_API tev_status _tev_dp_esm_get_pbc_fifos(u32* count);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_dp_esm_init_portbyteadjtable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_porttimestamp(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_netportwaittime(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmtimewheel(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmportprofile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmportgroupprofile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmrcppgpeakrate(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmnewfeatureenable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- Ingress port FIFOs (IPF) and egress queue-context (EQC) start-up ----

typedef struct ipf_info {
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
} ipf_info;

typedef struct ipf_fifo_params {
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
  dp_speed_code speed;  // 3, 8, 9, 12 or 13
} ipf_fifo_params;

// Each 64-bit value is two words, low word first.
typedef struct ipf_wrr_params {
  u32 weightNif;
  u32 weightRcp;
  u32 rcpLagStallThreshold[4][2];
  u32 maxNegWaitTimer[2];
} ipf_wrr_params;

// Word 13 is not written.
typedef struct ipf_capability_info {
  u32 word[16];
} ipf_capability_info;

TEV_API tev_status tev_dp_get_ipf_info(u32 asic, u32 core, u32 ignored, u32 context, ipf_info* info);
// A speed code without a speed group is refused with 0x8, the context untouched.
TEV_API tev_status tev_dp_ipf_fifo_config(u32 asic, u32 core, u32 ignored, u32 context,
                                          const ipf_fifo_params* params);
TEV_API tev_status tev_dp_ipf_enable_context(u32 asic, u32 core, u32 ignored, u32 context, u8 on);
TEV_API tev_status tev_qim_ipf_fifo_enable(u32 asic, u32 core, u32 ignored, u32 context, u8 on);
TEV_API tev_status tev_dp_get_ipf_wrr_info_param(u32 asic, ipf_wrr_params* params);
TEV_API tev_status tev_dp_ipf_set_wrr_info(u32 asic, u32 core, u32 ignored, const ipf_wrr_params* params);
TEV_API tev_status tev_dp_ipf_wrr_info_enable(u32 asic, u32 core, u32 ignored, u32 on);
TEV_API tev_status tev_dp_ipf_port_set_descriptor_present(u32 asic, u32 core, u32 port, u8 on);
TEV_API tev_status tev_set_ipf_port_info_desc_present(u32 asic, u32 core, u32 port, u32 on);
TEV_API tev_status tev_dp_ipf_static_config(u32 asic);
TEV_API tev_status tev_dp_get_ipf_linked_list_ready_status(u32 asic, u32 core, u32 ignored, u8* ready);
TEV_API tev_status tev_qim_get_ipf_capability_info(ipf_capability_info* info);
TEV_API tev_status tev_dp_init_eqc_span_rep_check_addr(u32 asic);
TEV_API tev_status tev_dp_init_eqc_linklist(u32 asic);
TEV_API tev_status tev_dp_init_eqc_qeb_entry_table(u32 asic);
TEV_API tev_status tev_dp_init_eqc_span_session_rewrite_index(u32 asic);
TEV_API tev_status tev_dp_init_eqc_rewrite_index_list_table(u32 asic);
TEV_API tev_status tev_dp_start_stop_eqc(u32 asic, u32 core, u8 on);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_dp_ipf_wka_throttle_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_parsing_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_enable_ipf_slowdown(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_mpls_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_ip_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_dot1q_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_fd_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_cos_priority(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_network_arb_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_drop_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_rcp_arb_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_drop_thresh_drop_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_parsing_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_ip_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_mpls_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_dot1q_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_fd_cos_mapping_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_cos_priority(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_baf_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_fifo_config_global_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_fifo_config_isolation_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_config_global_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_ipf_config_isolation_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_ipf_config_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_clear_ipf_global_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_clear_ipf_rcp_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_clear_ipf_network_arb_stats(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
static_assert(sizeof(ipf_info) == 16 && sizeof(ipf_fifo_params) == 20);
static_assert(sizeof(ipf_wrr_params) == 48 && offsetof(ipf_wrr_params, maxNegWaitTimer) == 40);
static_assert(sizeof(ipf_capability_info) == 64);
#endif

// ---- Packet buffer (PBC): free lists, thresholds, static configuration ----

typedef struct pbc_buffer_thresholds {
  u16 commonLimit;
  u16 unused1;
  u16 iqsLimit;
  u16 unused3;
  u16 sqsLimit;
  u16 tempLimit;
} pbc_buffer_thresholds;

typedef struct pbc_capability_info {
  u32 word[10];
} pbc_capability_info;

TEV_API tev_status tev_qim_pbc_free_list_init(u32 asic);
// *ready is set to 1 once every segment's init bit has cleared, else left as it was.
TEV_API tev_status tev_qim_get_pbc_free_list_ready_status(u32 asic, u32 core, u8* ready);
TEV_API tev_status tev_qim_pbc_free_list_enable(u32 asic, u32 core, u32 enable);
TEV_API tev_status _tev_get_pbc_free_list_segment_mask(u32 ignored, u32* mask);
TEV_API tev_status tev_qim_pbc_retrieval_counter_table_init(u32 asic);
TEV_API tev_status tev_pbc_static_config(u32 asic);
TEV_API tev_status tev_qim_pbc_pes_port_group_thres_config(u32 asic);
TEV_API tev_status tev_dp_pbc_set_holerate_slotcredit(u32 asic, u32 core, u32 hole_rate, u32 slot_credits);
TEV_API tev_status tev_qim_pbc_slottable_depth(u32 asic, u32 core, u32 depth);
TEV_API tev_status tev_qim_pbc_slottable_entry(u32 asic, u32 core, u32 entry, u32 value);
TEV_API tev_status tev_pbc_get_internal_buffer_thresholds(u32 asic, u32 core, pbc_buffer_thresholds* out);
TEV_API tev_status _tev_dp_pbc_get_max_ports(u32* count);
TEV_API tev_status tev_qim_get_pbc_capability_info(pbc_capability_info* info);
// Fixed buffer figures.
TEV_API tev_status tev_qim_get_pbc_ingress_min(u32* out);
TEV_API tev_status tev_qim_get_pbc_ingress_max(u32* out);
TEV_API tev_status tev_qim_get_pbc_stack_min(u32* out);
TEV_API tev_status tev_qim_get_pbc_stack_max(u32* out);
TEV_API tev_status tev_qim_get_pbc_common(u32* out);
TEV_API tev_status tev_qim_get_pbc_temp(u32* out);
TEV_API tev_status tev_qim_get_pbc_egress_hard(u32* out);
TEV_API tev_status tev_qim_get_pbc_egress_soft(u32 ignored, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_pbc_pelor_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_wka_throttle_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcPesPortThresh(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcConfig(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcRepSpanIndex(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_pbc_pes_port_map_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
static_assert(sizeof(pbc_buffer_thresholds) == 12 && offsetof(pbc_buffer_thresholds, sqsLimit) == 8);
static_assert(sizeof(pbc_capability_info) == 40);
#endif

// ---- Approximate fair drop (AFD): port level, wireless and wired hierarchy ----

// A queue-reference profile: the AFD port, flat AFD and RCP profiles alike.
typedef struct afd_qref {
  u32 qRefPer;
  u32 qRef;
} afd_qref;
typedef afd_qref flat_afd_qref;
typedef afd_qref rcp_vqref;

// A client's place in the wireless hierarchy; radio and ap only for a wireless client.
typedef struct afd_client_map {
  u8 wired;
  u32 ssidGroup;
  u32 radio;
  u32 ap;
} afd_client_map;

typedef struct afd_radio_params {
  u32 maxRate;
  u32 weight;
} afd_radio_params;

// The maximum rate is left as the caller put it where the library has no AP
// rate profiles.
typedef struct afd_ap_params {
  u32 maxRate;
  u32 weight;
} afd_ap_params;

// Port level (port modes at the port's AQM port).
TEV_API tev_status tev_qim_afd_set_portmode(u32 asic, u32 core, u32 port, u32 port_type, u32 uplink_wired,
                                            u32 afd_en, u32 flat_afd_en);
TEV_API tev_status tev_qim_afd_port_a1_parameters(u32 asic, u32 core, u32 profile);
TEV_API tev_status tev_qim_afd_port_a2_parameters(u32 asic, u32 core, u32 profile);
TEV_API tev_status tev_qim_afd_port_fastup_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_port_fastdown_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_port_set_profile_parameters(u32 asic, u32 core, u32 port, const u32* profile);
TEV_API tev_status tev_qim_set_afd_scale_factor(u32 asic, u32 core, u32 port, u8 value);
TEV_API tev_status tev_qim_set_afd_qref_index(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_qim_set_afd_qref_profile(u32 asic, u32 core, u32 profile, const afd_qref* rec);
TEV_API tev_status tev_qim_afd_get_qref_limit(u32* out);
TEV_API tev_status tev_get_num_aqm_qref_profile(u32 asic, u32* out);

// Wireless levels.
TEV_API tev_status tev_qim_afd_ap_set_weight(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_set_weight(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_b1_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_b2_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_c1_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_c2_parameters(u32 asic, u32 core, u32 profile, u32 value);
// The AP's or radio's profiles where the library has their parameter maps,
// else profile 0 of each table whatever the AP and radio.
TEV_API tev_status tev_qim_afd_get_radio_params(u32 asic, u32 core, u32 ap, u32 radio, afd_radio_params* out);
TEV_API tev_status tev_qim_afd_get_ap_params(u32 asic, u32 core, u32 ap, afd_ap_params* out);
TEV_API tev_status tev_qim_afd_client_set_map(u32 asic, u32 core, u32 client, const afd_client_map* map);
TEV_API tev_status tev_get_num_aqm_ap_weight_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_radio_rate_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_radio_weight_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_ssid_rate_profile(u32 asic, u32* out);

// Wired levels.
TEV_API tev_status tev_qim_afd_group_set_profile_parameters(u32 asic, u32 core, u32 unused, u32 group,
                                                            const u32* profile);
TEV_API tev_status tev_qim_afd_group_set_weight_index(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_group_set_normweight(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_group_set_maxrate_index(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_maxrate_index(u32 asic, u32 core, u32 client, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_normweight(u32 asic, u32 core, u32 client, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_map(u32 asic, u32 core, u32 client, u32 ssid_group);

// Counters and initial state.
TEV_API tev_status tev_qim_afd_get_client_counters(u32 asic, u32 core, u32 client, u64* accept, u64* drop);
TEV_API tev_status tev_qim_afd_get_wired_stats(u32 asic, u32 core, u32 group, u32 unused, u64* accept,
                                               u64* drop);
TEV_API tev_status tev_qim_afd_clear_client_counters(u32 asic, u32 core, u32 client);
TEV_API tev_status tev_qim_afd_clear_all_client_counters(u32 asic);
TEV_API tev_status tev_qim_afd_asic_init(u32 asic, u32 core, u32 default_map);

// Wireless fair drop of the tables only some databases hold: stage
// parameters, working values, rate-table policer counters and profile counts.
// A library without them answers 0 and touches nothing. Parameter pairs: [0]
// the maximum rate (clients: mOld; working values: mFairC), [1] the weight
// (working values: mNew).
TEV_API tev_status tev_qim_afd_ap_set_maxrate(u32 asic, u32 core, u32 profile, u32 rate);
TEV_API tev_status tev_qim_afd_ap_set_maxrate_index(u32 asic, u32 core, u32 ap, u32 index);
TEV_API tev_status tev_qim_afd_ap_set_weight_index(u32 asic, u32 core, u32 ap, u32 index);
TEV_API tev_status tev_qim_afd_ap_set_normweight(u32 asic, u32 core, u32 ap, u32 weight);
TEV_API tev_status tev_qim_afd_get_ap_working_params(u32 asic, u32 core, u32 ap, u32 out[2]);
TEV_API tev_status tev_qim_afd_radio_set_maxrate_index(u32 asic, u32 core, u32 ap, u32 radio, u32 index);
TEV_API tev_status tev_qim_afd_radio_set_weight_index(u32 asic, u32 core, u32 ap, u32 radio, u32 index);
TEV_API tev_status tev_qim_afd_radio_set_normweight(u32 asic, u32 core, u32 ap, u32 radio, u32 weight);
TEV_API tev_status tev_qim_afd_radio_set_profile_parameters(u32 asic, u32 core, u32 ap, u32 radio,
                                                            u32* value);
TEV_API tev_status tev_qim_afd_get_radio_working_params(u32 asic, u32 core, u32 ap, u32 radio, u32 out[2]);
TEV_API tev_status tev_qim_afd_ssid_set_maxrate_index(u32 asic, u32 core, u32 ssid, u32 index);
TEV_API tev_status tev_qim_afd_ssid_set_normweight(u32 asic, u32 core, u32 ssid, u32 weight);
TEV_API tev_status tev_qim_afd_ssid_set_profile_parameters(u32 asic, u32 core, u32 ssid, u32* value);
TEV_API tev_status tev_qim_afd_get_ssid_params(u32 asic, u32 core, u32 ssid, u32 out[2]);
TEV_API tev_status tev_qim_afd_get_ssid_working_params(u32 asic, u32 core, u32 ssid, u32 out[2]);
TEV_API tev_status tev_qim_afd_client_set_maxrate(u32 asic, u32 core, u32 profile, u32 rate);
TEV_API tev_status tev_qim_afd_client_set_maxrate_index(u32 asic, u32 core, u32 client, u32 index);
TEV_API tev_status tev_qim_afd_get_client_params(u32 asic, u32 core, u32 client, u32* rate);
TEV_API tev_status tev_qim_afd_get_client_working_params(u32 asic, u32 core, u32 client, u32 traffic_class,
                                                         u32 out[2]);
TEV_API tev_status tev_qim_afd_get_pg_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
// Rate-table policer kinds: 0 SSID first tier, 1 SSID second tier, 2 and 3
// multicast group, 4 and 5 radio.
TEV_API tev_status tev_qim_afd_get_ssid_rt_counters(u32 asic, u32 core, u32 ssid, u32 kind, u64* first,
                                                    u64* second);
TEV_API tev_status tev_qim_afd_get_radio_rt_counters(u32 asic, u32 core, u32 a, u32 b, u32 kind, u64* first,
                                                     u64* second);
TEV_API tev_status tev_qim_afd_get_multi_rt_counters(u32 asic, u32 core, u32 group, u32 kind, u64* accepted,
                                                     u64* dropped);
TEV_API tev_status tev_qim_afd_clear_ssid_rt_counters(u32 asic, u32 core, u32 ssid);
TEV_API tev_status tev_qim_afd_clear_radio_rt_counters(u32 asic, u32 core, u32 radio);
TEV_API tev_status tev_qim_afd_clear_multi_rt_counters(u32 asic, u32 core, u32 group);
TEV_API tev_status tev_get_num_aqm_rt_profile(u32 asic, u32* count);
TEV_API tev_status tev_get_num_aqm_ap_rate_profile(u32 asic, u32* count);
TEV_API tev_status tev_get_num_aqm_client_rate_profile(u32 asic, u32* count);

// ---- Flat AFD: four flat queues per AFD port, eight classes per flat queue ----

typedef struct flat_afd_queue_stats {
  u64 acceptBytes;
  u64 dropBytes;
  u64 acceptFrames;
  u64 dropFrames;
} flat_afd_queue_stats;

TEV_API tev_status tev_qim_afd_flat_set_port_queue_map(u32 asic, u32 core, u32 port, u32 mapped_queue,
                                                       u32 flat_queue, u8 valid);
TEV_API tev_status tev_qim_afd_flat_get_port_queue_map(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                       u32* mapped_queue, u8* valid);
TEV_API tev_status tev_qim_afd_disable_flat_afd_mapping(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_afd_enable_flat_afd(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_qim_afd_set_flat_afd_queue_interval(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                           u32 n);
TEV_API tev_status tev_qim_set_flat_afd_qref_index(u32 asic, u32 core, u32 flat_queue_entry, u32 value);
TEV_API tev_status tev_qim_afd_reset_flat_afd_qlen(u32 asic, u32 core, u32 port, u32 flat_queue);
TEV_API tev_status tev_qim_afd_set_flat_afd_norm_weight(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                        u32 flat_class, u32 value);
TEV_API tev_status tev_qim_afd_get_flat_afd_norm_weight(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                        u32 flat_class, u32* out);
TEV_API tev_status tev_qim_afd_set_flat_afd_class_interval(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                           u32 flat_class, u32 n);
TEV_API tev_status tev_qim_set_flat_afd_qref_profile(u32 asic, u32 core, u32 profile,
                                                     const flat_afd_qref* rec);
TEV_API tev_status tev_get_num_aqm_flat_afd_qref_profile(u32 asic, u32* out);
TEV_API tev_status tev_qim_aqm_init_flat_afd_max(u32 asic);
TEV_API tev_status tev_qim_get_flat_afd_queue_stats(u32 asic, u32 core, u32 flat_class_entry,
                                                    flat_afd_queue_stats* out);
TEV_API tev_status tev_qim_clear_flat_afd_queue_stats(u32 asic, u32 core, u32 flat_class_entry);
TEV_API tev_status tev_qim_get_flat_afd_stats_byte_width(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_flat_afd_stats_frame_width(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_flat_afd_stats_drop_offset(u32 asic, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_aqm_queue_flat_afd_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_queue_flat_afd_disable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_queue_get_flat_afd_disable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_queue_get_offload_flat_afd_stats_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- Recirculation-port AFD and the AFD label tables ----
// Instance arguments are taken modulo 65536.

TEV_API tev_status tev_qim_afd_set_rcp_parameters(u32 asic, u32 core, u32 entry, u32 cnt_thres, u32 t_min,
                                                  u32 sample_mask, u32 sample_prob, u32 flow_bw_factor,
                                                  u32 recycle_factor);
TEV_API tev_status tev_qim_afd_set_rcp_flow_weight(u32 asic, u32 core, u32 weight_index, u32 entry,
                                                   u32 weight);
TEV_API tev_status tev_qim_afd_get_rcp_ele_table(u32 asic, u32 core, u32 entry, u32 instance, u32* flow_key,
                                                 u32* valid);
TEV_API tev_status tev_qim_afd_get_rcp_ele_stats(u32 asic, u32 core, u32 instance, u32 group, u32 flow_index,
                                                 u64* drop, u64* accept, u32 bytes);
TEV_API tev_status tev_qim_set_afd_rcp_qref_profile(u32 asic, u32 core, u32 profile, const rcp_vqref* rec);
TEV_API tev_status tev_qim_set_afd_rcp_qref_index(u32 asic, u32 core, u32 instance, u32 entry, u32 value);
TEV_API tev_status tev_get_num_aqm_rcp_qref_profile(u32 asic, u32* out);
TEV_API tev_status tev_qim_afd_program_flow_hash_table(u32 asic, u32 core, u32 instance, u32 entry,
                                                       u32 local_port, u32 afd_label, u32 hash_flow_id);
// The IGR label selections, for ASICs 0 to asics - 1.
TEV_API tev_status tev_qim_afd_init_th_igr_table(u32 asics);
TEV_API tev_status tev_qim_afd_init_igrPg_client_table(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_qim_afd_init_th_igrPg_client_table(u32 asics);
TEV_API tev_status tev_qim_afd_init_th_wired_igrPg_client_table(u32 asics);

// ---- AQM statistics, CPU-port policer bins and the AQM capability record ----

// Bytes, then frames: accept and drop of drop classes 0 to 2, out-of-soft-buffer
// and max-QEB drops; then the queue's buffer count.
typedef struct aqm_queue_stats {
  u64 acceptByteCnt0;
  u64 dropByteCnt0;
  u64 acceptByteCnt1;
  u64 dropByteCnt1;
  u64 acceptByteCnt2;
  u64 dropByteCnt2;
  u64 outOfSoftBufDropByteCnt;
  u64 maxQebDropByteCnt;
  u64 acceptFrameCnt0;
  u64 dropFrameCnt0;
  u64 acceptFrameCnt1;
  u64 dropFrameCnt1;
  u64 acceptFrameCnt2;
  u64 dropFrameCnt2;
  u64 outOfSoftBufDropFrameCnt;
  u64 maxQebDropFrameCnt;
  u64 queueBufCnt;
} aqm_queue_stats;

// Broadcast early weighted-tail drops by port class; members 4 to 7 are not filled.
typedef struct aqm_ewtd_counters {
  u64 port[4];
  u64 unused[4];
  u64 otherNetworkPorts;
  u64 otherNetworkPortsCopies;
  u64 rcpPorts;
  u64 rcpPortsCopies;
  u64 cpuPorts;
  u64 cpuPortsCopies;
} aqm_ewtd_counters;

typedef struct cpp_bin_counters {
  u64 acceptBytes;
  u64 dropBytes;
  u64 acceptFrames;
  u64 dropFrames;
} cpp_bin_counters;

typedef struct cpp_queue_drops {
  u64 dropBytes;
  u64 dropFrames;
} cpp_queue_drops;

typedef struct cpp_virtual_bin {
  u8 bin;  // 0 to 2
  u8 enable;
  u32 virtualBin;
} cpp_virtual_bin;

// Words 0 to 33, eight flag bytes, words 36 to 38 and a last byte.
typedef struct aqm_capability_info {
  u32 word[34];
  u8 flag[8];
  u32 word36;
  u32 word37;
  u32 word38;
  u8 last;
} aqm_capability_info;

TEV_API tev_status tev_qim_get_egress_queue_stats(u32 asic, u32 core, u32 queue, aqm_queue_stats* out);
TEV_API tev_status tev_qim_clear_egress_queue_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_all_egress_queue_stats(u32 asic);
TEV_API tev_status tev_qim_get_egress_port_stats(u32 asic, u32 core, u32 aqm_port, u32* out);
TEV_API tev_status tev_qim_clear_egress_port_stats(u32 asic, u32 core, u32 aqm_port);
TEV_API tev_status tev_qim_get_aqm_bcast_ewtd_byte_counters(u32 asic, u32 core, aqm_ewtd_counters* out);
TEV_API tev_status tev_qim_get_aqm_bcast_ewtd_frame_counters(u32 asic, u32 core, aqm_ewtd_counters* out);
TEV_API tev_status tev_get_aqm_byte_counter_width(u32 asic, u32* out);
TEV_API tev_status tev_get_aqm_frame_counter_width(u32 asic, u32* out);
TEV_API tev_status tev_get_aqm_byte_frame_cntr_support(u32* out);
TEV_API tev_status tev_read_aqm_cpp_bypass(u32 asic, u32 core, u32* out);
TEV_API tev_status tev_write_aqm_cpp_bypass(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_program_aqm_cpp_virtual_bin_index(u32 asic, u32 core, u32 entry,
                                                         const cpp_virtual_bin* bin);
TEV_API tev_status tev_qim_show_cpp_virtual_bin_counters(u32 asic, u32 core, u32 entry,
                                                         cpp_bin_counters* out);
TEV_API tev_status tev_qim_clear_cpp_virtual_bin_counters(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_qim_show_cpp_virtual_bin_queue_counters(u32 asic, u32 core, u32 entry,
                                                               cpp_queue_drops* out);
TEV_API tev_status tev_qim_clear_cpp_virtual_bin_queue_counters(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_get_num_aqm_cpu_queue(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_cpp_hw_refresh_ms(u32* out);
TEV_API tev_status tev_qim_get_aqm_capability_info(aqm_capability_info* out, u32 unused1, u32 unused2,
                                                   u32 unused3);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_get_aqm_stat_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_stat_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_queue_get_offload_red_stats_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(aqm_queue_alloc) == 24 && offsetof(aqm_queue_alloc, dtsEn) == 20);
static_assert(sizeof(aqm_port_alloc) == 8 && sizeof(aqm_qeb_params) == 8);
static_assert(sizeof(aqm_red_class_thresholds) == 12 &&
              offsetof(aqm_red_class_thresholds, minThresFactor) == 8);
static_assert(sizeof(aqm_queue_class_map) == 20 && offsetof(aqm_queue_class_map, classProfileIndex0) == 8);
static_assert(sizeof(aqm_port_info) == 16 && offsetof(aqm_port_info, portSoftStartIndex) == 5 &&
              offsetof(aqm_port_info, portSoftStart) == 8 && offsetof(aqm_port_info, flatAfdEn) == 12);
static_assert(sizeof(aqm_queue_red_profile) == 32 && offsetof(aqm_queue_red_profile, mpdWeight0) == 8 &&
              offsetof(aqm_queue_red_profile, maxThresFactor0) == 14 &&
              offsetof(aqm_queue_red_profile, mpdWeight1) == 16 &&
              offsetof(aqm_queue_red_profile, mpdWeight2) == 24 &&
              offsetof(aqm_queue_red_profile, minThresFactor2) == 28);
static_assert(sizeof(aqm_queue_dts_profile) == 32 &&
              offsetof(aqm_queue_dts_profile, portQSoftMinFactor) == 4 &&
              offsetof(aqm_queue_dts_profile, portSoftEndIndex) == 8 &&
              offsetof(aqm_queue_dts_profile, queueHardMax) == 12 &&
              offsetof(aqm_queue_dts_profile, portSoftEnd) == 28);
static_assert(sizeof(aqm_buffer_config) == 16 && offsetof(aqm_buffer_config, softLimit) == 4 &&
              offsetof(aqm_buffer_config, globalHardCnt) == 12);
static_assert(sizeof(aqm_rep_qos_entry) == 20 && offsetof(aqm_rep_qos_entry, virtualQueue) == 16);
static_assert(sizeof(aqm_mcast_special_index) == 8 &&
              offsetof(aqm_mcast_special_index, noReplicationMax) == 6);
static_assert(sizeof(epf_info) == 32 && offsetof(epf_info, dequeueThreshold) == 28);
static_assert(sizeof(epf_capability_info) == 88);
static_assert(sizeof(epf_shaper_params) == 16 && offsetof(epf_shaper_params, weight) == 12);
static_assert(sizeof(afd_qref) == 8 && offsetof(afd_qref, qRef) == 4);
static_assert(sizeof(afd_client_map) == 16 && offsetof(afd_client_map, ssidGroup) == 4 &&
              offsetof(afd_client_map, ap) == 12);
static_assert(sizeof(afd_radio_params) == 8 && sizeof(afd_ap_params) == 8);
static_assert(sizeof(flat_afd_queue_stats) == 32 && offsetof(flat_afd_queue_stats, dropFrames) == 24);
static_assert(sizeof(aqm_queue_stats) == 136 && offsetof(aqm_queue_stats, acceptFrameCnt0) == 64 &&
              offsetof(aqm_queue_stats, queueBufCnt) == 128);
static_assert(sizeof(aqm_ewtd_counters) == 112 && offsetof(aqm_ewtd_counters, otherNetworkPorts) == 64 &&
              offsetof(aqm_ewtd_counters, cpuPortsCopies) == 104);
static_assert(sizeof(cpp_bin_counters) == 32 && sizeof(cpp_queue_drops) == 16);
static_assert(sizeof(cpp_virtual_bin) == 8 && offsetof(cpp_virtual_bin, virtualBin) == 4);
static_assert(sizeof(aqm_capability_info) == 160 && offsetof(aqm_capability_info, flag) == 136 &&
              offsetof(aqm_capability_info, word36) == 144 && offsetof(aqm_capability_info, word38) == 152 &&
              offsetof(aqm_capability_info, last) == 156);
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

// ---- QoS classification tables, exception registers and the RCP manager
// (RMU, engine arbitration, AQM settings of the RCP path, reassembly engine) ----

// Trust parameters of a logical entity's IPP QoS mode entry.
typedef struct le_trust_params {
  u8 fallback_profile_label;
  u8 qos_label;
  u8 use_le_default;
} le_trust_params;

// Default priorities by kind of logical entity.
typedef struct le_default_priorities {
  u8 port;
  u8 vlan;
  u8 l3if;
  u8 client;
} le_default_priorities;

// One associated-data entry of the trust classifier.
typedef struct qos_npt_trust_params {
  u32 sub_table;
  u32 phf_mask;
  u32 phf_shift;
  u32 phf_position;  // bit position in the header; 0 to 400
} qos_npt_trust_params;

typedef struct qos_subtable_params {
  u32 base;
  u32 size;
} qos_subtable_params;

// The sixteen 4-bit codes of one fallback profile.
typedef struct qos_fallback_profile {
  u32 npt[16];
} qos_fallback_profile;

// Sizes of the QoS classification resources, as the host reads them.
typedef struct qos_misc_capability {
  u32 word[11];
  u8 flag;
  u8 untouched;  // left as the caller put it
  u16 debug_tcam_words;
  u16 half;
  u32 tail[3];
} qos_misc_capability;

// One agent of the RMU.
typedef struct rmu_agent_params {
  u8 buf_pool;
  u8 bypass_en;
  u16 rre_load_threshold;
  u16 sec_load_threshold;
  u8 drain_en;
  u8 fill_en;
  u16 ede_load_threshold;
} rmu_agent_params;

// One buffer pool of the RMU.
typedef struct rmu_buf_pool_params {
  u8 fc_mask;
  u32 fc_threshold;
  u16 size;
} rmu_buf_pool_params;

// One service id of the service transition table.
typedef struct rmu_service_transition {
  u8 rmu_chksum_protocol;
  u8 invoke_rmu_chksum;
  u8 decap_dtls;
  u8 sec_chksum_or_rre_frag_protocol;
  u8 next_service_id;
  u8 sec_treatment;
  u8 destination_engine;
  u8 decrypt_only;
} rmu_service_transition;

// Fair-drop settings of the RCP path.
typedef struct rcp_afd_para_map {
  u8 a2_index;
  u8 a1_index;
  u8 avg_arr_factor_index;
  u8 vq_ref_index;
} rcp_afd_para_map;

typedef struct rcp_vq_ref_profile {
  u8 q_ref_per;
  u32 q_ref;
} rcp_vq_ref_profile;

typedef struct rcp_trap_control {
  u32 cnt_thres;
  u32 t_min;
  u8 sample_mask;
  u32 sample_prob;
  u8 flow_bw_factor;
  u8 recycle_factor;
} rcp_trap_control;

// The AQM port settings the RCP manager keeps; the other bytes are not used.
typedef struct rcp_rep_port_info {
  u8 unused0;
  u8 qos_map_sel;
  u8 unused2;
  u8 unused3;
  u8 unused4;
  u8 afd_en;
} rcp_rep_port_info;

// Reassembly engine: RCID thresholds, time-outs, free-queue status and the
// handling of exception packets.
typedef struct rre_rcid_thresholds {
  u16 ipv4_tier1;
  u16 ipv4_tier2;
  u16 ipv6_tier1;
  u16 ipv6_tier2;
  u16 capwap_tier1;
  u16 capwap_tier2;
} rre_rcid_thresholds;

typedef struct rre_timeouts {
  u16 ipv4;
  u16 ipv6;
  u16 capwap;
} rre_timeouts;

typedef struct rre_queue_status {
  u16 count;
  u8 full;
} rre_queue_status;

typedef struct rre_exception_handling {
  u8 capwap;
  u8 ipv6;
  u8 ipv4;
} rre_exception_handling;

#ifdef __cplusplus
extern "C" {
#endif

// QoS mode entries of the logical entities, one family per kind.
TEV_API tev_status tev_qim_set_ipp_port_le_trust_params(u32 asic, u32 core, u32 entity,
                                                        const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_port_le_trust_params(u32 asic, u32 core, u32 entity,
                                                        le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_ipp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
TEV_API tev_status tev_qim_set_ipp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_epp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
TEV_API tev_status tev_qim_set_ipp_portvlan_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_epp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_epp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_client_le_trust_params(u32 asic, u32 core, u32 entity,
                                                          const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_client_le_trust_params(u32 asic, u32 core, u32 entity,
                                                          le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_ipp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
TEV_API tev_status tev_qim_set_ipp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_epp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);

TEV_API tev_status tev_qim_le_set_ipp_default_priority(u32 asic, u32 core, const le_default_priorities* prio);
TEV_API tev_status tev_qim_le_set_epp_default_priority(u32 asic, u32 core, const le_default_priorities* prio);
TEV_API tev_status tev_qim_le_qos_priority_init(u32 asic, u32 core, u32 priority);
TEV_API tev_status tev_get_num_ipp_vlanl3if(u32 asic, u32* count);
TEV_API tev_status tev_qim_set_qoslabel_map(u32 asic, u32 core, u32 entry, u32 label);
TEV_API tev_status tev_qim_get_ipp_mutation_entry(u32 asic, u32 core, u32 entry, u32* label);
TEV_API tev_status tev_qim_set_trust_table(u32 asic, u32 core, u32 entry, const qos_npt_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_mutation_subtable(u32 asic, u32 core, u32 entry,
                                                     const qos_subtable_params* params);
TEV_API tev_status tev_qim_set_ipp_tcam_table_entry(u32 asic, u32 core, u32 entry, u32 key_bit);
TEV_API tev_status tev_qim_ipp_invalidate_tcam_entries(u32 asic);
TEV_API tev_status tev_qim_set_ipp_fallback_table_entry(u32 asic, u32 core, u32 entry,
                                                        const qos_fallback_profile* profile);
TEV_API tev_status tev_qim_le_set_default_cos(u32 asic, u32 core, u32 port, u32 cos);

// The exception registers of the queueing blocks, by index, and the list of
// their names (124 and a null end, the same in every variant).
#define TEV_QOS_EXCEPT_REGISTERS 124
TEV_API_DATA const char* const tev_qos_except_registers[TEV_QOS_EXCEPT_REGISTERS + 1];
TEV_API tev_status tev_get_num_entries_qos_except_regs(u32 asic, u32* count);
TEV_API tev_status tev_qim_show_qos_except_regs(u32 asic, u32 core, u32 index, char** text, u32 per_field);
TEV_API tev_status tev_qim_clear_qos_except_regs(u32 asic, u32 core, u32 index);
TEV_API tev_status tev_qim_get_misc_capability_info(qos_misc_capability* info);

// RCP manager: start-up of the RMU.
TEV_API tev_status tev_dp_init_rmu_centralized_free_list_table(u32 asic);
TEV_API tev_status tev_dp_init_rmu_agent_free_list_table(u32 asic);
TEV_API tev_status tev_dp_init_rmu_reorder_free_list_table(u32 asic);
TEV_API tev_status tev_dp_init_rmu_agent_config(u32 asic);
TEV_API tev_status tev_dp_init_rmu_buffer_pool_config(u32 asic);
TEV_API tev_status tev_dp_init_rmu_service_transition_table(u32 asic);
TEV_API tev_status tev_rcpm_asic_init_tables(u32 asic);

// RCP manager accessors: a non-zero write flag writes, else the register is read.
TEV_API tev_status tev_rcpm_asic_rmu_centralized_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                                u32 write);
TEV_API tev_status tev_rcpm_asic_rmu_agent_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                          u32 write);
TEV_API tev_status tev_rcpm_asic_rmu_reorder_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                            u32 write);
#define TEV_RMU_AGENT_OP(name) \
  TEV_API tev_status name(u32 asic, u32 core, rmu_agent_params* params, u32 agent, u32 write);
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_buf_pool_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_bypass_en_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_rre_load_threshold_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_sec_load_threshold_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_drain_en_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_fill_en_config)
TEV_RMU_AGENT_OP(tev_rcpm_asic_pa_ede_load_threshold_config)
#undef TEV_RMU_AGENT_OP
TEV_API tev_status tev_rcpm_asic_bufpool_config(u32 asic, u32 core, rmu_buf_pool_params* params, u32 pool,
                                                u32 write);
TEV_API tev_status tev_rcpm_asic_init_common_buf_pool_info(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_wrr_weight(u32 asic, u32 core, u32* weights, u32 write);
TEV_API tev_status tev_rcpm_asic_sec_wrr_weight(u32 asic, u32 core, u32* weights, u32 write);
TEV_API tev_status tev_rcpm_asic_ede_wrr_weight(u32 asic, u32 core, u32* weights, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_neg_wait_timer(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_sec_neg_wait_timer(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_ede_neg_wait_timer(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_rmu_rre_enq_fifo_threshold(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_rmu_sec_enq_fifo_threshold(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_fc_threshold(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_sec_fc_threshold(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_ttl_config(u32 asic, u32 core, u32* ttl, u32 write);
// transitions: one record per service id (as many as the table has entries).
TEV_API tev_status tev_rcpm_asic_stl_config(u32 asic, u32 core, rmu_service_transition* transitions,
                                            u32 write);
TEV_API tev_status tev_get_num_entries_reassembly_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_security_checksum_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_egress_data_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_service_transition_table(u32 asic, u32* count);
TEV_API tev_status tev_rcpm_asic_rmu_sec_deq_fifo_threshold(u32 asic, u32 core, u32* value, u32 write);
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_para_map_table(u32 asic, u32 core, u32 instance, u32 entry,
                                                            rcp_afd_para_map* map, u32 write);
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_vQ_profile(u32 asic, u32 core, u32 entry,
                                                        rcp_vq_ref_profile* profile, u32 write);
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_trap_control(u32 asic, u32 core, u32 entry,
                                                          rcp_trap_control* control, u32 write);
TEV_API tev_status tev_rcpm_asic_aqm_rep_port_info(u32 asic, u32 core, u32 port, rcp_rep_port_info* info,
                                                   u32 write);

// Reassembly engine: start-up and accessors.
TEV_API tev_status tev_dp_init_rre_free_rcid_queue(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_frag_buf_queue(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_rcid_queue_status(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_frag_buf_queue_status(u32 asic);
TEV_API tev_status tev_dp_set_rre_free_rcid_queue_init_done(u32 asic, u32 core, u8 done);
TEV_API tev_status tev_dp_set_rre_free_frag_buf_queue_init_done(u32 asic, u32 core, u8 done);
TEV_API tev_status tev_dp_init_rre_rcid_time_table(u32 asic);
TEV_API tev_status tev_dp_init_rre_resource_threshold(u32 asic);
TEV_API tev_status tev_dp_init_rre_rcid_threshold_config(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_dp_init_rre_timeout_config(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_dp_init_rre_error_skip_id_conig(u32 asic);
TEV_API tev_status tev_rcpm_asic_rre_rcid_threshold_config(u32 asic, u32 core,
                                                           rre_rcid_thresholds* thresholds, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_timeout(u32 asic, u32 core, rre_timeouts* timeouts, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_watch_list_timeout(u32 asic, u32 core, rre_timeouts* timeouts,
                                                        u32 write);
TEV_API tev_status tev_rcpm_asic_rre_free_rcid_queue_status(u32 asic, u32 core, rre_queue_status* status,
                                                            u32 write);
TEV_API tev_status tev_rcpm_asic_rre_free_frag_buf_queue_status(u32 asic, u32 core, rre_queue_status* status,
                                                                u32 write);
TEV_API tev_status tev_rcpm_asic_rre_free_rcid_queue_init_done_status(u32 asic, u32 core, u32* value,
                                                                      u32 write);
TEV_API tev_status tev_rcpm_asic_rre_free_frag_buf_queue_init_done_status(u32 asic, u32 core, u32* value,
                                                                          u32 write);
TEV_API tev_status tev_rcpm_asic_rre_exception_pkt_handling_config(u32 asic, u32 core,
                                                                   rre_exception_handling* handling,
                                                                   u32 write);

#ifdef __cplusplus
}  // extern "C"
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
#include <cstddef>
static_assert(sizeof(le_trust_params) == 3 && offsetof(le_trust_params, use_le_default) == 2);
static_assert(sizeof(le_default_priorities) == 4 && offsetof(le_default_priorities, client) == 3);
static_assert(sizeof(qos_npt_trust_params) == 16 && offsetof(qos_npt_trust_params, phf_position) == 12);
static_assert(sizeof(qos_subtable_params) == 8 && sizeof(qos_fallback_profile) == 64);
static_assert(sizeof(qos_misc_capability) == 64 && offsetof(qos_misc_capability, flag) == 44 &&
              offsetof(qos_misc_capability, debug_tcam_words) == 46 &&
              offsetof(qos_misc_capability, half) == 48 && offsetof(qos_misc_capability, tail) == 52);
static_assert(sizeof(rmu_agent_params) == 10 && offsetof(rmu_agent_params, rre_load_threshold) == 2 &&
              offsetof(rmu_agent_params, drain_en) == 6 &&
              offsetof(rmu_agent_params, ede_load_threshold) == 8);
static_assert(sizeof(rmu_buf_pool_params) == 12 && offsetof(rmu_buf_pool_params, fc_threshold) == 4 &&
              offsetof(rmu_buf_pool_params, size) == 8);
static_assert(sizeof(rmu_service_transition) == 8 && offsetof(rmu_service_transition, decrypt_only) == 7);
static_assert(sizeof(rcp_afd_para_map) == 4);
static_assert(sizeof(rcp_vq_ref_profile) == 8 && offsetof(rcp_vq_ref_profile, q_ref) == 4);
static_assert(sizeof(rcp_trap_control) == 20 && offsetof(rcp_trap_control, sample_mask) == 8 &&
              offsetof(rcp_trap_control, sample_prob) == 12 &&
              offsetof(rcp_trap_control, recycle_factor) == 17);
static_assert(sizeof(rcp_rep_port_info) == 6 && offsetof(rcp_rep_port_info, afd_en) == 5);
static_assert(sizeof(rre_rcid_thresholds) == 12 && sizeof(rre_timeouts) == 6);
static_assert(sizeof(rre_queue_status) == 4 && offsetof(rre_queue_status, full) == 2);
static_assert(sizeof(rre_exception_handling) == 3);
#endif

// Egress queue fill and drain, and the statistics snapshots of the queueing path.
#include "tev/queueing_drain.h"
#include "tev/queueing_stats.h"
