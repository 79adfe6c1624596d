// Exported operations of the RCP manager: the RMU, engine arbitration, the AQM
// settings of the RCP path and the reassembly engine.
#pragma once
#include <stddef.h>

#include "tev/import.h"

// ---- QoS classification tables, exception registers and the RCP manager
// (RMU, engine arbitration, AQM settings of the RCP path, reassembly engine) ----

// One agent of the RMU.
typedef struct rmu_agent_params {
  // Sits at byte 0, with bypass_en at byte 1, so the two bytes fill the space before
  // rre_load_threshold at byte 2 and leave no padding.
  u8 buf_pool;
  u8 bypass_en;
  // Pinned at byte 2 by the layout check at the end of the file; sec_load_threshold follows at
  // byte 4.
  u16 rre_load_threshold;
  u16 sec_load_threshold;
  // At byte 6, with fill_en at byte 7, so ede_load_threshold sits aligned at byte 8 and the record
  // ends at 10 bytes with no tail padding.
  u8 drain_en;
  u8 fill_en;
  u16 ede_load_threshold;
} rmu_agent_params;

// One buffer pool of the RMU.
typedef struct rmu_buf_pool_params {
  // Three padding bytes follow, since fc_threshold is pinned at byte 4.
  u8 fc_mask;
  u32 fc_threshold;
  // At byte 8; two tail padding bytes round the record up to 12.
  u16 size;
} rmu_buf_pool_params;

// One service id of the service transition table.
typedef struct rmu_service_transition {
  // Eight one-byte fields fill bytes 0 to 7 in declared order, so tev_rcpm_asic_stl_config reads
  // one record for every 8 bytes of its array.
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
  // Four one-byte indices, 4 bytes in all with no padding.
  u8 a2_index;
  u8 a1_index;
  u8 avg_arr_factor_index;
  u8 vq_ref_index;
} rcp_afd_para_map;

// Three padding bytes follow q_ref_per, so q_ref sits at byte 4 and the record is 8 bytes.
typedef struct rcp_vq_ref_profile {
  u8 q_ref_per;
  u32 q_ref;
} rcp_vq_ref_profile;

// The two u32 fields fill bytes 0 to 7. Three padding bytes follow sample_mask at byte 8, so
// sample_prob sits at 12. The two factor bytes at 16 and 17 then leave two tail bytes, for a
// 20-byte record.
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
  // The placeholder bytes hold qos_map_sel at byte 1 and afd_en at byte 5, which the layout check
  // pins; dropping any of them shifts afd_en.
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
  // Two tiers for each of three kinds, six u16 values in 12 bytes.
  u16 ipv4_tier1;
  u16 ipv4_tier2;
  u16 ipv6_tier1;
  u16 ipv6_tier2;
  u16 capwap_tier1;
  u16 capwap_tier2;
} rre_rcid_thresholds;

// One record type serves both tev_rcpm_asic_rre_timeout and tev_rcpm_asic_rre_watch_list_timeout.
typedef struct rre_timeouts {
  u16 ipv4;
  u16 ipv6;
  u16 capwap;
} rre_timeouts;

// Shared by the free RCID queue and free fragment buffer queue status accessors; full sits at byte
// 2 and one tail byte makes 4.
typedef struct rre_queue_status {
  u16 count;
  u8 full;
} rre_queue_status;

// Three one-byte fields, 3 bytes with no padding.
typedef struct rre_exception_handling {
  u8 capwap;
  u8 ipv6;
  u8 ipv4;
} rre_exception_handling;

#ifdef __cplusplus
extern "C" {
#endif

// RCP manager: start-up of the RMU.
TEV_API tev_status tev_dp_init_rmu_centralized_free_list_table(u32 asic);
// Like the other start-up calls here, it takes only the ASIC index with no core argument, unlike
// the accessors below.
TEV_API tev_status tev_dp_init_rmu_agent_free_list_table(u32 asic);
TEV_API tev_status tev_dp_init_rmu_reorder_free_list_table(u32 asic);
TEV_API tev_status tev_dp_init_rmu_agent_config(u32 asic);
TEV_API tev_status tev_dp_init_rmu_buffer_pool_config(u32 asic);
TEV_API tev_status tev_dp_init_rmu_service_transition_table(u32 asic);
// Takes the ASIC index only, like the per-table start-up calls above it.
TEV_API tev_status tev_rcpm_asic_init_tables(u32 asic);

// RCP manager accessors: a non-zero write flag writes, else the register is read.
TEV_API tev_status tev_rcpm_asic_rmu_centralized_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                                u32 write);
// Same shape as the centralized table accessor: entry selects the table slot, and *next carries
// its value, filled on a read and supplied on a write.
TEV_API tev_status tev_rcpm_asic_rmu_agent_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                          u32 write);
TEV_API tev_status tev_rcpm_asic_rmu_reorder_freelist_table(u32 asic, u32 core, u32 entry, u32* next,
                                                            u32 write);
// Declares one exported accessor with the shared agent signature. The macro is undefined right
// after its last use, so the name does not leak to files that include this header.
#define TEV_RMU_AGENT_OP(name) \
  TEV_API tev_status name(u32 asic, u32 core, rmu_agent_params* params, u32 agent, u32 write);
// All seven take the whole agent record plus an agent index, so a caller fills one
// rmu_agent_params and passes it to whichever setter it calls.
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
// Single-value accessors from here on pass their value through a u32 pointer: a read fills it and
// a write supplies it.
TEV_API tev_status tev_rcpm_asic_init_common_buf_pool_info(u32 asic, u32 core, u32* value, u32 write);
// Three weight accessors, one per engine kind, each passing its weights through a u32 array.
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
// Each reads an entry count into *count for the ASIC alone. The service transition count is the
// length of the array tev_rcpm_asic_stl_config expects.
TEV_API tev_status tev_get_num_entries_reassembly_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_security_checksum_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_egress_data_engine(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_service_transition_table(u32 asic, u32* count);
TEV_API tev_status tev_rcpm_asic_rmu_sec_deq_fifo_threshold(u32 asic, u32 core, u32* value, u32 write);
// The only AQM accessor with both an instance and an entry index; each (instance, entry) pair
// selects one rcp_afd_para_map.
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_para_map_table(u32 asic, u32 core, u32 instance, u32 entry,
                                                            rcp_afd_para_map* map, u32 write);
// The vQ profile and trap control records are chosen by entry alone.
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_vQ_profile(u32 asic, u32 core, u32 entry,
                                                        rcp_vq_ref_profile* profile, u32 write);
TEV_API tev_status tev_rcpm_asic_aqm_afd_rcp_trap_control(u32 asic, u32 core, u32 entry,
                                                          rcp_trap_control* control, u32 write);
// Selected by port rather than entry; of the record, only qos_map_sel and afd_en carry settings.
TEV_API tev_status tev_rcpm_asic_aqm_rep_port_info(u32 asic, u32 core, u32 port, rcp_rep_port_info* info,
                                                   u32 write);

// Reassembly engine: start-up and accessors.
TEV_API tev_status tev_dp_init_rre_free_rcid_queue(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_frag_buf_queue(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_rcid_queue_status(u32 asic);
TEV_API tev_status tev_dp_init_rre_free_frag_buf_queue_status(u32 asic);
// Unlike the other start-up calls, these two take a core and a one-byte flag.
TEV_API tev_status tev_dp_set_rre_free_rcid_queue_init_done(u32 asic, u32 core, u8 done);
TEV_API tev_status tev_dp_set_rre_free_frag_buf_queue_init_done(u32 asic, u32 core, u8 done);
TEV_API tev_status tev_dp_init_rre_rcid_time_table(u32 asic);
TEV_API tev_status tev_dp_init_rre_resource_threshold(u32 asic);
// These two take a core and a flag besides the ASIC index.
TEV_API tev_status tev_dp_init_rre_rcid_threshold_config(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_dp_init_rre_timeout_config(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_dp_init_rre_error_skip_id_conig(u32 asic);
TEV_API tev_status tev_rcpm_asic_rre_rcid_threshold_config(u32 asic, u32 core,
                                                           rre_rcid_thresholds* thresholds, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_timeout(u32 asic, u32 core, rre_timeouts* timeouts, u32 write);
TEV_API tev_status tev_rcpm_asic_rre_watch_list_timeout(u32 asic, u32 core, rre_timeouts* timeouts,
                                                        u32 write);
// Both queue status accessors use rre_queue_status, so count and full travel together in one
// record.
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
// The layout checks run only in C++ builds on targets with 4-byte pointers; C builds and 64-bit
// builds compile without them.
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
// A failure in any of these checks means a field was added, removed or reordered in the matching
// record.
static_assert(sizeof(rcp_rep_port_info) == 6 && offsetof(rcp_rep_port_info, afd_en) == 5);
static_assert(sizeof(rre_rcid_thresholds) == 12 && sizeof(rre_timeouts) == 6);
static_assert(sizeof(rre_queue_status) == 4 && offsetof(rre_queue_status, full) == 2);
static_assert(sizeof(rre_exception_handling) == 3);
#endif
