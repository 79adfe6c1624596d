// Exported operations of the ingress queue system (IQS): bring-up, port speeds,
// queues, schedulers, pools, BCN, congestion maps and statistics.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// Bring-up steps of the pre-initialisation.
TEV_API tev_status tev_qim_iqs_asic_init(u32 asic);
TEV_API tev_status tev_qim_sli_stats_init(u32 asic);

// ---- Ingress (IQS) and stack (SQS) queue systems ----

// One IQS queue's counters.
typedef struct iqm_queue_stats {
  // Nine u64 counters of equal width leave no padding: acceptCnt0 at 0, dropCnt0 8, acceptCnt1 16,
  // dropCnt1 24, acceptCnt2 32, dropCnt2 40, outOfSoftBufDropCnt 48, maxQebDropCnt 56 and
  // queueBufCnt 64, 72 bytes in all.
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

// IQS port speeds, clock adjustment and CRM time units.
TEV_API tev_status _tev_dp_iqs_get_speed_val(u32 speed_code, u32* value, u32* aux);
// pairs carries no length of its own. count is the only bound the call receives, so the array must
// reach as far as count implies.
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
// empty is a u8 pointer here, while the EPF FIFO-empty getter takes a u32 pointer.
TEV_API tev_status tev_qim_iqs_queue_empty_check(u32 asic, u32 core, u32 queue, u8* empty);
TEV_API tev_status tev_qim_get_iqs_queue_config(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
// Identical arguments to tev_qim_get_iqs_queue_config, so either name compiles with the same call.
TEV_API tev_status _tev_qim_get_iqs_queue_config_rd(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out);
TEV_API tev_status tev_qim_iqs_set_resv_pool_alloc_cnt(u32 asic);
TEV_API tev_status tev_qim_iqs_get_resv_pool_alloc_cnt(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_qim_iqs_dpu_config_common_pool_count(u32 asic);
TEV_API tev_status tev_qim_iqs_get_dpu_resv_pool_alloc_cnt(u32 asic, u32 core, u32* count);
// In C an array parameter is a pointer, so the 3 here and the 2 in rate are not enforced. The
// caller's array must hold at least that many u32.
TEV_API tev_status tev_qim_set_bcn_queue_parameters(u32 asic, u32 core, u32 profile, const u32 params[3]);
// speed_mbps is signed, so a negative value passes through the type unchanged. The ESM link-speed
// call takes an unsigned u32 instead.
TEV_API tev_status tev_qim_set_bcn_port_speed(u32 asic, u32 core, u32 port, s32 speed_mbps);
TEV_API tev_status tev_qim_set_bcn_sampling_rate(u32 asic, u32 core, const u32 rate[2]);
// The map is 16 bits wide, one u16 per port.
TEV_API tev_status tev_qim_get_port_iqm_congestion_map(u32 asic, u32 core, u32 port, u16* map);
TEV_API tev_status tev_qim_clear_port_iqm_congestion_map(u32 asic, u32 core, u32 port);
// The counter comes back as a 64-bit value. The drop-statistics call below takes the same
// arguments.
TEV_API tev_status tev_qim_get_iqs_queue_enq_stats(u32 asic, u32 core, u32 index, u64* value, u32 packets);
TEV_API tev_status tev_qim_get_iqs_queue_drop_stats(u32 asic, u32 core, u32 index, u64* value, u32 packets);
TEV_API tev_status tev_qim_get_iqm_queue_stats(u32 asic, u32 core, u32 queue, iqm_queue_stats* out);
TEV_API tev_status tev_qim_iqs_clear_queue_stats(u32 asic, u32 core, u32 queue, u32 unused);
TEV_API tev_status tev_qim_iqs_clear_all_queue_stats(u32 asic);
TEV_API tev_status tev_qim_clear_iqs_data_stats(u32 asic, u32 core, u32 queue, u32 unused);
TEV_API tev_status tev_qim_clear_iqs_cpu_stats(u32 asic, u32 core, u32 queue, u32 unused);
// The call takes a bare u32 pointer with no length, so the caller must know how many words it
// fills.
TEV_API tev_status tev_qim_get_iqs_capability_info(u32* out);
// With no parameters, whatever these three calls report is carried in the returned tev_status
// itself.
TEV_API tev_status _tev_qim_e_get_iqs_mode(void);
TEV_API tev_status _tev_qim_iqs_is_stub_mode(void);
TEV_API tev_status tev_qim_iqs_stat_config(void);
// The result is 16 bits wide, so it holds 0 to 65535.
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
// reg_id is a u16, so a wider value is reduced modulo 65536 at the call. For example, 65537
// arrives as 1.
TEV_API tev_status tev_get_num_entries(u32 asic, u16 reg_id, u32* count);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// This check runs only in C++ builds with 4-byte pointers. Equal-width fields keep the size at 72
// bytes whatever alignment u64 has.
static_assert(sizeof(iqm_queue_stats) == 72 && offsetof(iqm_queue_stats, queueBufCnt) == 64);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
