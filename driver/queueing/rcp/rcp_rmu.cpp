// RCP manager, RMU side: the centralized and agent free lists, the agents and
// their buffer pools, the service transition table, the engines' weighted
// round-robin weights and timers, FIFO and flow-control thresholds, TTL, the
// state tables cleared at start-up, and the AQM fair-drop settings of the RCP
// path with the two AQM port settings the RCP manager keeps.
#include "queueing/aqm/aqm_internal.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// Entries from the caller go through tev::computed_entry: one on the every-entry
// wildcard is refused with 0x8 like an entry past the table, instead of
// reaching every entry.

// One field of a caller's entry, read or written.
template <tev::field_width T>
tev_status entry_access(u32 asic, const kel_field_ref& f, u32 entry, T* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  return tev::access_in_table(asic, f, c, value, write);
}

// Links entry i of a free list to i + 1 and the last entry back to entry 0;
// link(i, next) writes one link. Every link is written; a list without
// entries has nothing to link.
template <typename Link>
tev_status link_free_list(u32 asic, u16 reg_id, Link&& link) {
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg_id, &n)) return st;
  if (n == 0) return ERR_ASIC_SW_OK;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i + 1 < n; ++i) st |= link(i, i + 1);
  return st | link(n - 1, 0);
}

const tev::field_value kAgentDefaults[] = {{fld::RmuAgentConfig_bufPool, 0},
                                           {fld::RmuAgentConfig_bypassEn, 1},
                                           {fld::RmuAgentConfig_fillEn, 1},
                                           {fld::RmuAgentConfig_drainEn, 1},
                                           {fld::RmuAgentConfig_rreLoadThreshold, 20},
                                           {fld::RmuAgentConfig_secLoadThreshold, 20},
                                           {fld::RmuAgentConfig_edeLoadThreshold, 20}};
const tev::field_value kPoolDefaults[] = {{fld::RmuBufferPoolConfig_bufPoolFcMask, 0xF},
                                          {fld::RmuBufferPoolConfig_bufPoolFcThreshold, 0xF0},
                                          {fld::RmuBufferPoolConfig_bufPoolSize, 0xFF}};
const tev::field_value kTransitionDefaults[] = {{fld::RmuServiceTransitionTable_nextServiceId, u8{0}},
                                                {fld::RmuServiceTransitionTable_secTreatment, u8{0}},
                                                {fld::RmuServiceTransitionTable_destinationEngine, u8{0}}};
const u16 kStateTables[] = {reg::RmuEnqueueStateTable, reg::RmuDequeueStateTable, reg::RreFragmentBuffer};

const tev::record_field kPoolRows[] = {
    TEV_RECORD_FIELD(rmu_buf_pool_params, fc_mask, fld::RmuBufferPoolConfig_bufPoolFcMask),
    TEV_RECORD_FIELD(rmu_buf_pool_params, fc_threshold, fld::RmuBufferPoolConfig_bufPoolFcThreshold),
    TEV_RECORD_FIELD(rmu_buf_pool_params, size, fld::RmuBufferPoolConfig_bufPoolSize)};

#define TRANSITION(member, f) \
  TEV_RECORD_FIELD(rmu_service_transition, member, fld::RmuServiceTransitionTable_##f)
const tev::record_field kTransitionRows[] = {
    TRANSITION(decrypt_only, decryptOnly),
    TRANSITION(rmu_chksum_protocol, rmuChksumProtocol),
    TRANSITION(invoke_rmu_chksum, invokeRmuChksum),
    TRANSITION(decap_dtls, decapDtls),
    TRANSITION(sec_chksum_or_rre_frag_protocol, secChksumOrRreFragProtocol),
    TRANSITION(next_service_id, nextServiceId),
    TRANSITION(sec_treatment, secTreatment),
    TRANSITION(destination_engine, destinationEngine)};
#undef TRANSITION

const tev::record_field kParaMapRows[] = {
    TEV_RECORD_FIELD(rcp_afd_para_map, a2_index, fld::AqmAfdRcpParaMapTable_a2Index),
    TEV_RECORD_FIELD(rcp_afd_para_map, a1_index, fld::AqmAfdRcpParaMapTable_a1Index),
    TEV_RECORD_FIELD(rcp_afd_para_map, avg_arr_factor_index, fld::AqmAfdRcpParaMapTable_avgArrFactorIndex),
    TEV_RECORD_FIELD(rcp_afd_para_map, vq_ref_index, fld::AqmAfdRcpParaMapTable_vQRefIndex)};
const tev::record_field kVqRefRows[] = {
    TEV_RECORD_FIELD(rcp_vq_ref_profile, q_ref_per, fld::AqmAfdRcpVQrefProfile_qRefPer),
    TEV_RECORD_FIELD(rcp_vq_ref_profile, q_ref, fld::AqmAfdRcpVQrefProfile_qRef)};
const tev::record_field kTrapRows[] = {
    TEV_RECORD_FIELD(rcp_trap_control, cnt_thres, fld::AqmAfdRcpTrapControl_cntThres),
    TEV_RECORD_FIELD(rcp_trap_control, t_min, fld::AqmAfdRcpTrapControl_tMin),
    TEV_RECORD_FIELD(rcp_trap_control, sample_mask, fld::AqmAfdRcpTrapControl_sampleMask),
    TEV_RECORD_FIELD(rcp_trap_control, sample_prob, fld::AqmAfdRcpTrapControl_sampleProb),
    TEV_RECORD_FIELD(rcp_trap_control, flow_bw_factor, fld::AqmAfdRcpTrapControl_flowBwFactor),
    TEV_RECORD_FIELD(rcp_trap_control, recycle_factor, fld::AqmAfdRcpTrapControl_recycleFactor)};
const tev::record_field kRepPortRows[] = {
    TEV_RECORD_FIELD(rcp_rep_port_info, afd_en, fld::AqmRepPortInfo_afdEn),
    TEV_RECORD_FIELD(rcp_rep_port_info, qos_map_sel, fld::AqmRepPortInfo_qosMapSel)};

// A record of a table entry at a caller's coordinates, read or written whole.
template <size_t N>
tev_status entry_record(u32 asic, u16 reg_id, u32 entry, void* rec, const tev::record_field (&rows)[N],
                        u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  return tev::access_record(asic, reg_id, c, rec, rows, write);
}

// The weights of one engine's round-robin entries, as many as the engine has.
using count_fn = tev_status (*)(u32 asic, u32* count);
tev_status engine_weights(u32 asic, count_fn count, const kel_field_ref& f, u32* weights, u32 write) {
  if (!weights) return ERR_ASIC_SW_NULL_PARAM;
  u32 n = 0;
  if (tev_status st = count(asic, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < n; ++i)
    st |= write ? tev::field_write(asic, f, {.entry = i}, weights[i])
                : tev::field_read(asic, f, {.entry = i}, &weights[i]);
  return st;
}

}  // namespace

extern "C" {

// ---- Start-up ----

// Whole entries built from the link and a clear end-of-packet bit.
tev_status tev_dp_init_rmu_centralized_free_list_table(u32 asic) {
  return link_free_list(asic, reg::RmuCentralizedFreelistTable, [&](u32 entry, u32 next) {
    const tev::field_value link[] = {{fld::RmuCentralizedFreelistTable_nextpointer, next},
                                     {fld::RmuCentralizedFreelistTable_eop, 0}};
    return tev::write_from_zero(asic, reg::RmuCentralizedFreelistTable, {.entry = entry}, link, 2,
                                on_fail::or_all);
  });
}

tev_status tev_dp_init_rmu_agent_free_list_table(u32 asic) {
  return link_free_list(asic, reg::RmuAgentFreelistTable, [asic](u32 entry, u32 next) {
    return tev::field_write(asic, fld::RmuAgentFreelistTable_nextpointer, {.entry = entry}, next);
  });
}

// All four agents, and all four pools, at once; written whatever a set returned.
tev_status tev_dp_init_rmu_agent_config(u32 asic) {
  return tev::write_from_zero(asic, reg::RmuAgentConfig, tev::kEveryEntry, kAgentDefaults, on_fail::or_all);
}
tev_status tev_dp_init_rmu_buffer_pool_config(u32 asic) {
  return tev::write_from_zero(asic, reg::RmuBufferPoolConfig, tev::kEveryEntry, kPoolDefaults,
                              on_fail::or_all);
}

tev_status tev_dp_init_rmu_service_transition_table(u32 asic) {
  return tev::field_writes(asic, tev::kEveryEntry, kTransitionDefaults, on_fail::or_all);
}

tev_status tev_rcpm_asic_init_tables(u32 asic) { return tev::zero_fill(asic, kStateTables, on_fail::or_all); }

// ---- Free lists ----

tev_status tev_rcpm_asic_rmu_centralized_freelist_table(u32 asic, u32, u32 entry, u32* next, u32 write) {
  return entry_access(asic, fld::RmuCentralizedFreelistTable_nextpointer, entry, next, write);
}
tev_status tev_rcpm_asic_rmu_agent_freelist_table(u32 asic, u32, u32 entry, u32* next, u32 write) {
  return entry_access(asic, fld::RmuAgentFreelistTable_nextpointer, entry, next, write);
}
// The hardware has no reorder list of its own: the agent list serves.
tev_status tev_rcpm_asic_rmu_reorder_freelist_table(u32 asic, u32 core, u32 entry, u32* next, u32 write) {
  return tev_rcpm_asic_rmu_agent_freelist_table(asic, core, entry, next, write);
}

// ---- Agents and buffer pools ----

// Writing the pool is a read-modify-write of the agent's entry: a failed read
// writes nothing, a refused pool writes the entry back as it was read.
tev_status tev_rcpm_asic_pa_buf_pool_config(u32 asic, u32, rmu_agent_params* p, u32 agent, u32 write) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  if (!write) return entry_access(asic, fld::RmuAgentConfig_bufPool, agent, &p->buf_pool, 0);
  tev::at c;
  if (tev_status st = tev::computed_entry(agent, &c.entry)) return st;
  const tev::field_value pool[] = {{fld::RmuAgentConfig_bufPool, p->buf_pool}};
  return tev::modify(asic, reg::RmuAgentConfig, c, pool, on_fail::or_all);
}

#define AGENT_FIELD(name, member, f)                                              \
  tev_status name(u32 asic, u32, rmu_agent_params* p, u32 agent, u32 write) {     \
    if (!p) return ERR_ASIC_SW_NULL_PARAM;                                        \
    return entry_access(asic, fld::RmuAgentConfig_##f, agent, &p->member, write); \
  }
AGENT_FIELD(tev_rcpm_asic_pa_bypass_en_config, bypass_en, bypassEn)
AGENT_FIELD(tev_rcpm_asic_pa_rre_load_threshold_config, rre_load_threshold, rreLoadThreshold)
AGENT_FIELD(tev_rcpm_asic_pa_sec_load_threshold_config, sec_load_threshold, secLoadThreshold)
AGENT_FIELD(tev_rcpm_asic_pa_drain_en_config, drain_en, drainEn)
AGENT_FIELD(tev_rcpm_asic_pa_fill_en_config, fill_en, fillEn)
AGENT_FIELD(tev_rcpm_asic_pa_ede_load_threshold_config, ede_load_threshold, edeLoadThreshold)
#undef AGENT_FIELD

tev_status tev_rcpm_asic_bufpool_config(u32 asic, u32, rmu_buf_pool_params* p, u32 pool, u32 write) {
  return entry_record(asic, reg::RmuBufferPoolConfig, pool, p, kPoolRows, write);
}

tev_status tev_rcpm_asic_init_common_buf_pool_info(u32 asic, u32, u32* value, u32 write) {
  return tev::access(asic, fld::RmuCommonBufferPoolInfo_commonPool, {}, value, write);
}

// ---- Engine arbitration, thresholds and TTL ----

tev_status tev_rcpm_asic_rre_wrr_weight(u32 asic, u32, u32* weights, u32 write) {
  return engine_weights(asic, tev_get_num_entries_reassembly_engine, fld::RmuRreWrrInfo_weight, weights,
                        write);
}
tev_status tev_rcpm_asic_sec_wrr_weight(u32 asic, u32, u32* weights, u32 write) {
  return engine_weights(asic, tev_get_num_entries_security_checksum_engine, fld::RmuSecWrrInfo_weight,
                        weights, write);
}
tev_status tev_rcpm_asic_ede_wrr_weight(u32 asic, u32, u32* weights, u32 write) {
  return engine_weights(asic, tev_get_num_entries_egress_data_engine, fld::RmuEdeWrrInfo_weight, weights,
                        write);
}

#define SINGLE_FIELD(name, f)                             \
  tev_status name(u32 asic, u32, u32* value, u32 write) { \
    return tev::access(asic, fld::f, {}, value, write);   \
  }
SINGLE_FIELD(tev_rcpm_asic_rre_neg_wait_timer, RmuRreWrrMaxNegTimer_wrrMaxNegValue)
SINGLE_FIELD(tev_rcpm_asic_sec_neg_wait_timer, RmuSecWrrMaxNegTimer_wrrMaxNegValue)
SINGLE_FIELD(tev_rcpm_asic_ede_neg_wait_timer, RmuEdeWrrMaxNegTimer_wrrMaxNegValue)
SINGLE_FIELD(tev_rcpm_asic_rmu_rre_enq_fifo_threshold, RmuRreEnqFifoThreshold_rreEnqFifoThreshold)
SINGLE_FIELD(tev_rcpm_asic_rmu_sec_enq_fifo_threshold, RmuSecEnqFifoThreshold_secEnqFifoThreshold)
SINGLE_FIELD(tev_rcpm_asic_rre_fc_threshold, RmuRreFcThreshold_rreFcThreshold)
SINGLE_FIELD(tev_rcpm_asic_sec_fc_threshold, RmuSecFcThreshold_secFcThreshold)
#undef SINGLE_FIELD

// Entry 0 is read; a write sets all four entries.
tev_status tev_rcpm_asic_ttl_config(u32 asic, u32, u32* ttl, u32 write) {
  if (!ttl) return ERR_ASIC_SW_NULL_PARAM;
  return write ? tev::field_write(asic, fld::RmuTtlConfig_ttlInit, tev::kEveryEntry, *ttl)
               : tev::field_read(asic, fld::RmuTtlConfig_ttlInit, {}, ttl);
}

// ---- Service transitions ----

// One record per service id. A write stops at the first service id that could
// not be set or written; a read tries every service id and answers with the
// last one's status (a failed read leaves its record as it was).
tev_status tev_rcpm_asic_stl_config(u32 asic, u32, rmu_service_transition* t, u32 write) {
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::RmuServiceTransitionTable, &n)) return st;
  if (!t) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < n; ++i) {
    const tev::at c{.entry = i};
    if (write) {
      if (st) return st;
      st = tev::write_record(asic, reg::RmuServiceTransitionTable, c, &t[i], kTransitionRows, on_fail::stop);
    } else {
      st = tev::read_record(asic, reg::RmuServiceTransitionTable, c, &t[i], kTransitionRows, on_fail::stop);
    }
  }
  return st;
}

// ---- Counts ----

tev_status tev_get_num_entries_reassembly_engine(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::RmuRreWrrInfo, count);
}
tev_status tev_get_num_entries_security_checksum_engine(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::RmuSecWrrInfo, count);
}
tev_status tev_get_num_entries_egress_data_engine(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::RmuEdeWrrInfo, count);
}
tev_status tev_get_num_entries_service_transition_table(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::RmuServiceTransitionTable, count);
}

// ---- AQM settings of the RCP path ----

// Instance and entry of the parameter map as given; a write clears the fast
// up and down indexes.
tev_status tev_rcpm_asic_aqm_afd_rcp_para_map_table(u32 asic, u32, u32 instance, u32 entry,
                                                    rcp_afd_para_map* map, u32 write) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c;
  if (tev_status st = tev::computed_entry(entry, &c.entry)) return st;
  if (instance >= tev::kAllInst) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  c.inst = static_cast<u16>(instance);
  return tev::access_record(asic, reg::AqmAfdRcpParaMapTable, c, map, kParaMapRows, write);
}

tev_status tev_rcpm_asic_aqm_afd_rcp_vQ_profile(u32 asic, u32, u32 entry, rcp_vq_ref_profile* profile,
                                                u32 write) {
  return entry_record(asic, reg::AqmAfdRcpVQrefProfile, entry, profile, kVqRefRows, write);
}

tev_status tev_rcpm_asic_aqm_afd_rcp_trap_control(u32 asic, u32, u32 entry, rcp_trap_control* control,
                                                  u32 write) {
  return entry_record(asic, reg::AqmAfdRcpTrapControl, entry, control, kTrapRows, write);
}

// The port's AQM port entry, read first both ways: a write changes the fair-drop
// enable and the QoS map select and keeps the rest of the entry.
tev_status tev_rcpm_asic_aqm_rep_port_info(u32 asic, u32, u32 port, rcp_rep_port_info* info, u32 write) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_first(asic, reg::AqmRepPortInfo, {.entry = _tev_convert_port_no_to_aqm_port(port)}, info,
                         kRepPortRows, write);
}

}  // extern "C"
