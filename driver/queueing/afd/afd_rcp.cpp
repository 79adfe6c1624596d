// Fair drop of the recirculation ports (RCP): trap control, flow weights,
// trapped flow keys, counters and virtual queue references; the hashed AFD
// label table; and the ingress (IGR) label selections the host sets up for AFD.
#include <algorithm>
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

constexpr u32 kFlowsPerGroup = 8;    // RCP counters of a group
constexpr u32 kParaMapEntries = 8;   // RCP parameter map entries per instance
constexpr u32 kIgrTableStride = 16;  // label-resolution entries set apart per step
constexpr u32 kIgrTableFirst = 2;
constexpr u32 kClientTableEntries = 4096;  // as far as the client-table initialisations may run
constexpr u32 kRcpFlowIds = 256;
constexpr u32 kIndexLowBits = 64;  // pgIndexOrRcpFlowIdIndex5_0 holds the low six bits
constexpr u32 kThLabelOffset = 32;

tev::at in_instance(u32 instance, u32 entry) { return {.inst = static_cast<u16>(instance), .entry = entry}; }

constexpr tev::record_field kQrefProfile[] = {
    TEV_RECORD_FIELD(rcp_vqref, qRefPer, fld::AqmAfdRcpVQrefProfile_qRefPer),
    TEV_RECORD_FIELD(rcp_vqref, qRef, fld::AqmAfdRcpVQrefProfile_qRef),
};

// ---------------------------------------------------------------------------
// IGR label selections

// Every entry on the client selects, then every sixteenth entry from entry 2 on
// the pending and pre-ECR selects.
tev_status igr_label_selects(u32 asic) {
  const tev::field_value every[] = {
      {fld::IgrFlexResultsPostProcSkipTable_pgDestinationProcessingEnable, 1},
      {fld::IgrPgResolutionTable_pendingAfdLabelSelect, 1},
      {fld::IgrPgResolutionTable_afdLabelClientSelect, 2},
      {fld::IgrPgResolutionTable_preEcrAfdLabelSelect, 2},
  };
  if (tev_status st = tev::field_writes(asic, tev::kEveryEntry, every, on_fail::or_all)) return st;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::IgrPgResolutionTable, &entries)) return st;
  const tev::field_value pending[] = {
      {fld::IgrPgResolutionTable_pendingAfdLabelSelect, 1},
      {fld::IgrPgResolutionTable_preEcrAfdLabelSelect, 3},
      {fld::IgrPgResolutionTable_afdLabelClientSelect, 3},
  };
  for (u32 e = kIgrTableFirst; e - kIgrTableFirst < entries; e += kIgrTableStride)
    if (tev_status st = tev::field_writes(asic, {.entry = e}, pending, on_fail::or_all)) return st;
  return ERR_ASIC_SW_OK;
}

// One client-table entry pointing at RCP flow id v. The one-bit flag marks an
// entry that points at a flow id other than 0.
struct client_entry {
  tev::field_value fields[3];
  explicit client_entry(u32 v)
      : fields{{fld::IgrPgClientTable_igrPgFlag, u32{v != 0}},
               {fld::IgrPgClientTable_pgIndexOrRcpFlowIdIndex5_0, v % kIndexLowBits},
               {fld::IgrPgClientTable_sourcePgActionOrRcpFlowIdIndex7_6, v / kIndexLowBits}} {}
};

// Every client-table entry of each ASIC to flow id e mod 256, and each flow id
// to the AFD label label(e, v). A refused client field ends the run; the result
// is otherwise the last label write's status (0 for no ASIC). The table's own
// entry count bounds the run.
template <typename Label>
tev_status igr_client_tables(u32 asics, Label&& label) {
  tev_status last = ERR_ASIC_SW_OK;
  const tev_status refused = tev::for_asics(asics, on_fail::stop, [&](u32 asic) -> tev_status {
    u32 entries = 0;
    if (tev_status st = asic_get_reg_num_entries(asic, reg::IgrPgClientTable, &entries)) return st;
    for (u32 e = 0; e < std::min(entries, kClientTableEntries); ++e) {
      const u32 v = e % kRcpFlowIds;
      const client_entry c(v);
      if (tev_status st = tev::field_writes(asic, {.entry = e}, c.fields, on_fail::stop)) return st;
      last = tev::field_write(asic, fld::IgrRcpFlowIdTable_afdLabel, {.entry = v}, label(e, v));
    }
    return ERR_ASIC_SW_OK;
  });
  return refused != ERR_ASIC_SW_OK ? refused : last;
}

}  // namespace

extern "C" {

// Nothing is written when a field does not take its value.
tev_status tev_qim_afd_set_rcp_parameters(u32 asic, u32, u32 entry, u32 cnt_thres, u32 t_min, u32 sample_mask,
                                          u32 sample_prob, u32 flow_bw_factor, u32 recycle_factor) {
  const tev::field_value trap[] = {
      {fld::AqmAfdRcpTrapControl_cntThres, cnt_thres},
      {fld::AqmAfdRcpTrapControl_tMin, t_min},
      {fld::AqmAfdRcpTrapControl_sampleMask, sample_mask},
      {fld::AqmAfdRcpTrapControl_sampleProb, sample_prob},
      {fld::AqmAfdRcpTrapControl_flowBwFactor, flow_bw_factor},
      {fld::AqmAfdRcpTrapControl_recycleFactor, recycle_factor},
  };
  return tev::write_from_zero(asic, reg::AqmAfdRcpTrapControl, {.entry = entry}, trap, on_fail::stop);
}

tev_status tev_qim_afd_set_rcp_flow_weight(u32 asic, u32, u32 weight_index, u32 entry, u32 weight) {
  constexpr auto& kWeights = fld::AqmAfdRcpWeightMapTable_weightN;
  if (weight_index >= std::size(kWeights)) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, kWeights[weight_index], {.entry = entry}, weight);
}

// The first output carries the flow key, the second its valid bit.
tev_status tev_qim_afd_get_rcp_ele_table(u32 asic, u32, u32 entry, u32 instance, u32* flow_key, u32* valid) {
  if (!flow_key || !valid) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmAfdRcpTrapFlowKey> img;
  if (tev_status st = tev::reg_read(asic, reg::AqmAfdRcpTrapFlowKey, in_instance(instance, entry), img.w))
    return st;
  return tev::field_get(asic, fld::AqmAfdRcpTrapFlowKey_flowKey, img.w, flow_key) |
         tev::field_get(asic, fld::AqmAfdRcpTrapFlowKey_valid, img.w, valid);
}

tev_status tev_qim_afd_get_rcp_ele_stats(u32 asic, u32, u32 instance, u32 group, u32 flow_index, u64* drop,
                                         u64* accept, u32 bytes) {
  if (!drop || !accept) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(u64{group} * kFlowsPerGroup + flow_index, &e)) return st;
  const tev::at c = in_instance(instance, e);
  const kel_field_ref& dropped =
      bytes ? fld::AqmAfdRcpDropStats_dropByteCnt : fld::AqmAfdRcpDropStats_dropFrameCnt;
  const kel_field_ref& accepted =
      bytes ? fld::AqmAfdRcpAcceptStats_acceptByteCnt : fld::AqmAfdRcpAcceptStats_acceptFrameCnt;
  return tev::field_read(asic, dropped, c, drop) | tev::field_read(asic, accepted, c, accept);
}

tev_status tev_qim_set_afd_rcp_qref_profile(u32 asic, u32, u32 profile, const rcp_vqref* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg::AqmAfdRcpVQrefProfile, {.entry = profile}, rec, kQrefProfile,
                           on_fail::stop);
}
tev_status tev_qim_set_afd_rcp_qref_index(u32 asic, u32, u32 instance, u32 entry, u32 value) {
  return tev::field_write(asic, fld::AqmAfdRcpParaMapTable_vQRefIndex,
                          in_instance(instance, entry % kParaMapEntries), value);
}
tev_status tev_get_num_aqm_rcp_qref_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdRcpVQrefProfile, out);
}

// Nothing is written when a field does not take its value.
tev_status tev_qim_afd_program_flow_hash_table(u32 asic, u32, u32 instance, u32 entry, u32 local_port,
                                               u32 afd_label, u32 hash_flow_id) {
  const tev::field_value label[] = {
      {fld::AqmRepAfdLabelIndirectHashTable_hashAfdFlowId, hash_flow_id},
      {fld::AqmRepAfdLabelIndirectHashTable_localPort, local_port},
      {fld::AqmRepAfdLabelIndirectHashTable_afdLabel, afd_label},
  };
  return tev::write_from_zero(asic, reg::AqmRepAfdLabelIndirectHashTable, in_instance(instance, entry), label,
                              on_fail::stop);
}

// ---- IGR label selections ----

tev_status tev_qim_afd_init_th_igr_table(u32 asics) {
  return tev::for_asics(asics, tev::on_fail::stop, igr_label_selects);
}

// Entry 0 points at flow id 0; every other entry at e mod 256, or 1 where that is 0.
tev_status tev_qim_afd_init_igrPg_client_table(u32 asic, u32, u32 entry) {
  const u32 v = entry == 0 ? 0 : entry % kRcpFlowIds ? entry % kRcpFlowIds : 1;
  const client_entry c(v);
  return tev::field_writes(asic, {.entry = entry}, c.fields, on_fail::or_all);
}

tev_status tev_qim_afd_init_th_igrPg_client_table(u32 asics) {
  return igr_client_tables(asics, [](u32 e, u32) { return (e + kThLabelOffset) % kRcpFlowIds; });
}
// Wired clients: each flow id is its own label.
tev_status tev_qim_afd_init_th_wired_igrPg_client_table(u32 asics) {
  return igr_client_tables(asics, [](u32, u32 v) { return v; });
}

}  // extern "C"
