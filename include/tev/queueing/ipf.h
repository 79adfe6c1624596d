// Exported operations of the ingress port FIFOs (IPF) and the egress
// queue-context (EQC) start-up.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Ingress port FIFOs (IPF) and egress queue-context (EQC) start-up ----

typedef struct ipf_info {
  // The four u32 fields lie at offsets 0, 4, 8 and 12, 16 bytes in all, matching the first four
  // words of epf_info.
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
} ipf_info;

typedef struct ipf_fifo_params {
  // The pointer words occupy 0 to 12 and speed sits at 16. The 20-byte check below therefore also
  // fixes dp_speed_code at 4 bytes in this record.
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
  dp_speed_code speed;  // 3, 8, 9, 12 or 13
} ipf_fifo_params;

// Each 64-bit value is two words, low word first.
typedef struct ipf_wrr_params {
  // weightNif is at 0, weightRcp at 4, rcpLagStallThreshold at 8 to 39 and maxNegWaitTimer at 40
  // to 47, 48 bytes in all. For example, threshold 2 has its low word at offset 24 and its high
  // word at 28.
  u32 weightNif;
  u32 weightRcp;
  // Entry i is rebuilt as ((u64)rcpLagStallThreshold[i][1] << 32) | rcpLagStallThreshold[i][0].
  // For example, high word 1 and low word 5 give 4294967301.
  u32 rcpLagStallThreshold[4][2];
  u32 maxNegWaitTimer[2];
} ipf_wrr_params;

// Word 13 is not written.
typedef struct ipf_capability_info {
  // Word 13 sits at offset 52 of the 64-byte record. Since the call leaves it as it was, clear the
  // record first if word 13 must hold a known value.
  u32 word[16];
} ipf_capability_info;

TEV_API tev_status tev_dp_get_ipf_info(u32 asic, u32 core, u32 ignored, u32 context, ipf_info* info);
// A speed code without a speed group is refused with 0x8, the context untouched.
TEV_API tev_status tev_dp_ipf_fifo_config(u32 asic, u32 core, u32 ignored, u32 context,
                                          const ipf_fifo_params* params);
// tev_qim_ipf_fifo_enable below takes exactly this argument list, including the u8 flag, so either
// name compiles with the same arguments.
TEV_API tev_status tev_dp_ipf_enable_context(u32 asic, u32 core, u32 ignored, u32 context, u8 on);
TEV_API tev_status tev_qim_ipf_fifo_enable(u32 asic, u32 core, u32 ignored, u32 context, u8 on);
// Reading takes the ASIC alone, while tev_dp_ipf_set_wrr_info takes core and an ignored word as
// well. The record is the same 48-byte layout both ways.
TEV_API tev_status tev_dp_get_ipf_wrr_info_param(u32 asic, ipf_wrr_params* params);
TEV_API tev_status tev_dp_ipf_set_wrr_info(u32 asic, u32 core, u32 ignored, const ipf_wrr_params* params);
TEV_API tev_status tev_dp_ipf_wrr_info_enable(u32 asic, u32 core, u32 ignored, u32 on);
// The flag is a u8 here but a u32 in tev_set_ipf_port_info_desc_present below, though the other
// arguments match. A flag of 256 arrives here as 0.
TEV_API tev_status tev_dp_ipf_port_set_descriptor_present(u32 asic, u32 core, u32 port, u8 on);
TEV_API tev_status tev_set_ipf_port_info_desc_present(u32 asic, u32 core, u32 port, u32 on);
TEV_API tev_status tev_dp_ipf_static_config(u32 asic);
TEV_API tev_status tev_dp_get_ipf_linked_list_ready_status(u32 asic, u32 core, u32 ignored, u8* ready);
// No asic argument is taken. info must reach a whole 64-byte ipf_capability_info.
TEV_API tev_status tev_qim_get_ipf_capability_info(ipf_capability_info* info);
TEV_API tev_status tev_dp_init_eqc_span_rep_check_addr(u32 asic);
TEV_API tev_status tev_dp_init_eqc_linklist(u32 asic);
TEV_API tev_status tev_dp_init_eqc_qeb_entry_table(u32 asic);
TEV_API tev_status tev_dp_init_eqc_span_session_rewrite_index(u32 asic);
TEV_API tev_status tev_dp_init_eqc_rewrite_index_list_table(u32 asic);
// on is a u8 and there is no ignored word, so the flag follows core directly.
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
// The size and offset checks exist only when this header is compiled as C++.
static_assert(sizeof(ipf_info) == 16 && sizeof(ipf_fifo_params) == 20);
static_assert(sizeof(ipf_wrr_params) == 48 && offsetof(ipf_wrr_params, maxNegWaitTimer) == 40);
static_assert(sizeof(ipf_capability_info) == 64);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
