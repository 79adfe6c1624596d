// Ingress queue system bring-up, and the zero-fill of the stack-link
// statistics memories that follows it at pre-initialisation.
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_stats_memories.h"

namespace {

using tev::on_fail;

// Writes a single-instance field with no entry given.
tev_status field_write(u32 asic, const kel_field_ref& f, u32 value) {
  return tev::field_write(asic, f, {}, value);
}

// The inter-packet gap is fixed at 20.
tev_status inter_packet_gap(u32 asic) { return field_write(asic, fld::IqmInterPacketGap_IPG, 20); }

tev_status link_byte_time(u32 asic) { return field_write(asic, fld::IqmLinkByteTime_value, 100); }

// The shaper is not written at all when one of its fields does not take its value.
tev_status aggregate_shaper(u32 asic) {
  const tev::field_value shaper[] = {
      {fld::IqmAggregateShaperRegister_weight, 25},
      {fld::IqmAggregateShaperRegister_step, 1},
      {fld::IqmAggregateShaperRegister_disableShaper, 0},
      {fld::IqmAggregateShaperRegister_maxNegTimer, 0xFFFFC000},  // -16384
  };
  // Any field that fails leaves the register unwritten and ends this step.
  return tev::write_from_zero(asic, reg::IqmAggregateShaperRegister, {}, shaper, on_fail::stop);
}

// One maximum negative departure time per selector; the block has two.
tev_status max_neg_departure_times(u32 asic) {
  constexpr u32 kTimes[] = {0xFFFFFF00 /* -256 */, 0xFFFF5880 /* -42880 */};
  constexpr u32 kSelectors = sizeof kTimes / sizeof kTimes[0];
  const kel_field_ref& f = fld::IqmQMaxNegDeptTime_value;
  u32 entries = 0;
  // A failed entry count returns before any write.
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &entries)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 e = 0; e < entries; ++e) {
    // An entry past the two listed times marks the result invalid and stops the loop; for example,
    // with 3 entries, entries 0 and 1 are written first.
    if (e >= kSelectors) {
      st |= ERR_ASIC_SW_INVALID_PARAM;
      break;
    }
    // Write failures are ORed in, so the remaining selectors are still written.
    st |= tev::field_write(asic, f, {.entry = e}, kTimes[e]);
  }
  return st;
}

tev_status crm_feedback_weight(u32 asic) { return field_write(asic, fld::IqmCrmFbWt_fbWt, 2); }

tev_status crm_token_bucket_factors(u32 asic) {
  const tev::field_value factors[] = {
      {fld::IqmCrmTrBFctrs_trBDecrFctrGd, 1},    {fld::IqmCrmTrBFctrs_trBIncrStpRiCpu, 1},
      {fld::IqmCrmTrBFctrs_trBIncrStpRi100G, 1}, {fld::IqmCrmTrBFctrs_trBIncrStpRi40G, 1},
      {fld::IqmCrmTrBFctrs_trBIncrStpRi10G, 12}, {fld::IqmCrmTrBFctrs_trBIncrStpRi1G, 120},
      {fld::IqmCrmTrBFctrs_trBIncrStpRi100M, 1}, {fld::IqmCrmTrBFctrs_trBIncrStpRi10M, 1},
      {fld::IqmCrmTrBFctrs_trBIncrFctrGi, 6},
  };
  // All nine factors are attempted, and failures are ORed together.
  return tev::write_from_zero(asic, reg::IqmCrmTrBFctrs, {}, factors, on_fail::or_all);
}

tev_status crm_tw_unit_select(u32 asic) {
  const tev::field_value sel[] = {{fld::IqmCrmTwUnitSel_p1GTwUnitSel, 1},
                                  {fld::IqmCrmTwUnitSel_p10GTwUnitSel, 0}};
  // Only the 1G and 10G selectors are named.
  return tev::modify(asic, reg::IqmCrmTwUnitSel, {}, sel, on_fail::or_all);
}

tev_status crm_t1_unit_select(u32 asic) {
  const tev::field_value sel[] = {{fld::IqmCrmT1UnitSel_p1GT1UnitSel, 1},
                                  {fld::IqmCrmT1UnitSel_p10GT1UnitSel, 0}};
  return tev::modify(asic, reg::IqmCrmT1UnitSel, {}, sel, on_fail::or_all);
}

tev_status crm_tw(u32 asic) {
  const tev::field_value tw[] = {{fld::IqmCrmTw_p1GTw, 50}, {fld::IqmCrmTw_p10GTw, 50}};
  return tev::modify(asic, reg::IqmCrmTw, {}, tw, on_fail::or_all);
}

// The CRM timers and targets, and the hardware initialisation of the CRM memories.
tev_status crm_timers_and_targets(u32 asic) {
  // Each of the four registers is changed on its own, and their statuses are ORed, so a failure
  // does not skip the rest.
  const tev::field_value t1[] = {{fld::IqmCrmT1_p1GT1, 150}, {fld::IqmCrmT1_p10GT1, 150}};
  const tev::field_value timer_sel[] = {{fld::IqmCrmIngrsT1TmrSel_ingrsT1TmrSel, 5}};
  const tev::field_value targets[] = {{fld::IqmPortMaxTargetBytes_p1GMaxTrBytes, 62500},
                                      {fld::IqmPortMaxTargetBytes_p10GMaxTrBytes, 62500}};
  const tev::field_value hw_init[] = {{fld::IqmModuleConfig_crmArBTrBMemHwInit, 1}};
  tev_status st = tev::modify(asic, reg::IqmCrmT1, {}, t1, on_fail::or_all);
  st |= tev::modify(asic, reg::IqmCrmIngrsT1TmrSel, {}, timer_sel, on_fail::or_all);
  st |= tev::modify(asic, reg::IqmPortMaxTargetBytes, {}, targets, on_fail::or_all);
  // The hardware initialisation of the CRM memories is requested last, after the timers and
  // targets.
  return st | tev::modify(asic, reg::IqmModuleConfig, {}, hw_init, on_fail::or_all);
}

// BCN on for all eight CoS of ports 1 to 51; port 0 (the CPU) stays off.
tev_status port_cos_bcn_enables(u32 asic) {
  constexpr auto& kCosBcn = fld::IqmPortCosBcnEn_portCosBcnEnN;  // indexed by port
  static_assert(std::size(kCosBcn) == 52);
  // 51 slots: enables[port - 1] holds port port, and port 0 gets none, so write_from_zero leaves
  // it 0.
  tev::field_value enables[std::size(kCosBcn) - 1] = {};
  for (size_t port = 1; port < std::size(kCosBcn); ++port) enables[port - 1] = {kCosBcn[port], 0xFF};
  return tev::write_from_zero(asic, reg::IqmPortCosBcnEn, {}, enables, on_fail::or_all);
}

tev_status crm_sample_count(u32 asic) {
  const tev::field_value sample[] = {{fld::IqmCrmSmplBCnt_smplBCnt, u16{80}},
                                     {fld::IqmCrmSmplBCnt_sampleRandRange, u16{11}}};
  return tev::write_from_zero(asic, reg::IqmCrmSmplBCnt, {}, sample, on_fail::or_all);
}

// Every QoS label goes to queue 2 with threshold class 2, stack and CPU alike.
tev_status qos_label_lookup(u32 asic) {
  const tev::field_value label[] = {
      {fld::IqmQosLblLkpMem_stackQNum, 2},
      {fld::IqmQosLblLkpMem_stackThrshldClassSel, 2},
      {fld::IqmQosLblLkpMem_cpuQNum, 2},
      {fld::IqmQosLblLkpMem_cpuThrshldClassSel, 2},
  };
  u32 entries = 0;
  // A failed entry count returns before anything is written.
  if (tev_status st = asic_get_reg_num_entries(asic, reg::IqmQosLblLkpMem, &entries)) return st;
  tev::image_of<reg::IqmQosLblLkpMem> img;
  // The image is built once, and a failure here is ORed in while the entries are still written.
  tev_status st = tev::fields_set(asic, label, img.w);
  // Every entry gets the same image, and write failures are ORed so later entries are still
  // written.
  for (u32 e = 0; e < entries; ++e) st |= tev::reg_write(asic, reg::IqmQosLblLkpMem, {.entry = e}, img.w);
  return st;
}

tev_status queues_empty(u32 asic) {
  // kAllEntries sets the empty flag on all queues at once.
  return tev::field_write(asic, fld::IqmQInfo_empty, {.entry = tev::kAllEntries}, 1);
}

// Bring-up runs in this order, and tev_qim_iqs_asic_init stops at the first step that fails, so
// later steps do not run.
constexpr tev::step_fn kIqsBringUp[] = {
    inter_packet_gap,        link_byte_time,       aggregate_shaper,
    max_neg_departure_times, crm_feedback_weight,  crm_token_bucket_factors,
    crm_tw_unit_select,      crm_t1_unit_select,   crm_tw,
    crm_timers_and_targets,  port_cos_bcn_enables, crm_sample_count,
    qos_label_lookup,        queues_empty,
};

// The SLI statistics memories, one entry per stack-link port.
constexpr u16 kSliStatsMemories[] = {
    reg::SliRxByteDestinationGroupStats0,
    reg::SliRxByteGroupStats0,
    reg::SliRxPortStatusGroupStats0,
    reg::SliRxSizeGroupStats0,
    reg::SliTxByteDestinationGroupStats0,
    reg::SliTxByteGroupStats0,
    reg::SliTxCollisionGroupStatsCore0,
    reg::SliTxFrameDestinationGroupStats0,
    reg::SliTxIdleByteGroupStats0,
    reg::SliTxPortStatusGroupStatsCore0,
    reg::SliTxSizeGroupStats0,
};

}  // namespace

extern "C" {

tev_status tev_qim_iqs_asic_init(u32 asic) { return tev::run_steps(asic, kIqsBringUp, on_fail::stop); }

tev_status tev_qim_sli_stats_init(u32 asic) {
  // Every memory is attempted, and failures are ORed.
  return tev::zero_fill(asic, tev::stats_memories(kSliStatsMemories), on_fail::or_all);
}

}  // extern "C"
