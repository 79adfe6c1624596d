// Exported operations of the stack queue system (SQS): queues, schedulers,
// enables, start-up settings and statistics.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Ingress (IQS) and stack (SQS) queue systems ----

// One SQS queue's enqueue and drop counters; the selector picks the counter set
// (non-zero: the "Statistics" set, zero: the "StatB" set).
typedef struct sqs_enq_drop_stats {
  // At byte 0, with drop_count at byte 8; the stats getters write these two words.
  u64 enq_count;
  u64 drop_count;
  u64 untouched[2];  // left as the caller put them
  // Set by the caller before the call; it sits at byte 32, after the two untouched words.
  u8 use_statistics_set;
} sqs_enq_drop_stats;

// Entry counts of the queue systems and their neighbours.
TEV_API tev_status tev_get_sqs_stacklocal_queue_table_info_num_entries(u32 asic, u32* count);
// Each reads a table size into *count for the ASIC alone; the info table and the plain table of
// each queue kind are separate calls.
TEV_API tev_status tev_get_sqs_enqfc_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_stacklocal_queue_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_enqfc_queue_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_table_num_entries(u32 asic, u32* count);
// Scheduler table sizes: two levels for SQS and two for DPU.
TEV_API tev_status tev_get_sqs_queue_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_group_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_queue_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_dpu_group_scheduler_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_core_queue_table_info_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_get_sqs_core_queue_table_num_entries(u32 asic, u32* count);

// SQS queues, schedulers, enables, empty checks and start-up settings.
TEV_API tev_status tev_qim_sqs_stacklocal_queue_config(u32 asic, u32 core, u32 queue,
                                                       const qim_queue_cfg* cfg, u32 drain);
// The enqfc queues take the same drain argument as the stack-local queues; the DPU queue setter
// has none.
TEV_API tev_status tev_qim_sqs_enqfc_queue_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg,
                                                  u32 drain);
TEV_API tev_status tev_qim_sqs_dpu_queue_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg);
// The four scheduler setters share one signature: an index into their table and a qim_sched_params
// record from qim.h.
TEV_API tev_status tev_qim_sqs_queue_scheduler_config(u32 asic, u32 core, u32 index,
                                                      const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_group_scheduler_config(u32 asic, u32 core, u32 index,
                                                      const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_dpu_queue_scheduler_config(u32 asic, u32 core, u32 index,
                                                          const qim_sched_params* p);
TEV_API tev_status tev_qim_sqs_dpu_group_scheduler_config(u32 asic, u32 core, u32 index,
                                                          const qim_sched_params* p);
// One enable flag per queue for each of the three queue kinds.
TEV_API tev_status tev_qim_sqs_stacklocal_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_sqs_enqfc_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
TEV_API tev_status tev_qim_sqs_dpu_queue_enable(u32 asic, u32 core, u32 queue, u32 enable);
// Reports through two out pointers: a one-byte empty flag and a u32 depth.
TEV_API tev_status tev_qim_sqs_stacklocal_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty,
                                                            u32* depth);
TEV_API tev_status tev_qim_sqs_enqfc_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty, u32* depth);
TEV_API tev_status tev_qim_sqs_dpu_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty, u32* depth);
// These start-up steps take only the ASIC index, with no core.
TEV_API tev_status tev_qim_sqs_dpu_startup_config(u32 asic);
TEV_API tev_status tev_qim_sqs_cpu_scheduler_init(u32 asic);
TEV_API tev_status tev_qim_set_sqs_module_config(u32 asic);
TEV_API tev_status tev_qim_set_sqs_scheduler_max_neg_timer(u32 asic);
TEV_API tev_status tev_qim_set_sqs_enq_fcMem_max_threshold(u32 asic);
TEV_API tev_status tev_qim_set_sqs_global_resv_pool_count(u32 asic);
// The two pool counts are read per core into *count.
TEV_API tev_status tev_qim_sqs_get_global_resv_pool_count(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_sqs_get_dpu_resv_pool_count(u32 asic, u32 core, u32* count);
// These getters return qim_queue_cfg_info rather than the qim_queue_cfg record the setters take.
TEV_API tev_status tev_qim_get_sqs_stacklocal_queue_config(u32 asic, u32 core, u32 queue,
                                                           qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_get_sqs_enqfc_queue_config(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_set_rep_sqs_stall_thresh(u32 asic, u32 core, u32 value);
// The array parameter decays to a pointer, so its length of 6 is not checked; the caller must
// supply at least six bytes.
TEV_API tev_status tev_qim_get_sqs_input_fifo_control_status(u32 asic, u32 core, u32 unused, u8 out[6]);
// Takes no ASIC index.
TEV_API tev_status tev_qim_get_sqs_capability_info(u32* out);
// These core-queue and stat calls take no arguments, so no ASIC, core or queue can be chosen.
TEV_API tev_status tev_qim_sqs_core_queue_config(void);
TEV_API tev_status tev_qim_sqs_core_queue_enable(void);
TEV_API tev_status tev_qim_sqs_core_queue_empty_check(void);
TEV_API tev_status tev_qim_sqs_clear_core_queue_stats(void);
TEV_API tev_status tev_qim_sqs_clear_all_core_queue_stats(void);
TEV_API tev_status tev_qim_sqs_stat_config(void);
// Reads a 16-bit value into *out.
TEV_API tev_status tev_qim_reg_get_sqs_enq_bytes_max_val(u32 asic, u16* out);

// SQS queue statistics.
TEV_API tev_status tev_qim_get_sqs_stack_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
// The three enqueue and drop getters share one signature, and the fourth argument is named unused.
// rec is both input and output, because its selector is read.
TEV_API tev_status tev_qim_get_sqs_local_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
TEV_API tev_status tev_qim_get_sqs_enqfc_enq_drop_stats(u32 asic, u32 core, u32 queue, u32 unused,
                                                        sqs_enq_drop_stats* rec);
// Each clears one queue's counters; stack and local queues have separate data and CPU variants.
TEV_API tev_status tev_qim_clear_sqs_stack_data_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_stack_cpu_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_local_data_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_local_cpu_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_sqs_enqfc_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_sqs_clear_stacklocal_queue_stats(u32 asic, u32 core, u32 queue);
// The clear-all calls take only the ASIC index.
TEV_API tev_status tev_qim_sqs_clear_all_stacklocal_queue_stats(u32 asic);
TEV_API tev_status tev_qim_sqs_clear_all_enqfc_queue_stats(u32 asic);
TEV_API tev_status tev_qim_sqs_clear_all_dpu_queue_stats(u32 asic);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// A 40-byte record with the selector at byte 32 leaves seven tail padding bytes; the check runs
// only in C++ on targets with 4-byte pointers.
static_assert(sizeof(sqs_enq_drop_stats) == 40 && offsetof(sqs_enq_drop_stats, use_statistics_set) == 32);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
