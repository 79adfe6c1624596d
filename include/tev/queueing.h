// Exported operations of the driver's queueing block (libtev_<variant>).
#pragma once
#include "tev/import.h"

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
