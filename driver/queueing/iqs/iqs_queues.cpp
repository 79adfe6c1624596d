// Ingress queue system queues: queue and scheduler programming, enables and
// empty checks, configuration reads, pool counts, BCN parameters, congestion
// maps, queue statistics and their clears, the capability record and the
// entry-count getters of the queue systems and their neighbours.
#include <algorithm>
#include <iterator>

#include "queueing/qim/qim_records.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// The message list holds one entry, the text that the counter-width check in
// tev_qim_get_iqm_queue_stats reports.
#define IQS_QUEUE_MSGS(X) \
  X(MSG_COUNTER_TOO_WIDE, "tev_qim_get_iqm_queue_stats: a queue counter is wider than 64 bits")
// Builds iqs_queue_msgs from the list above, and TEV_CHECK names it together with
// MSG_COUNTER_TOO_WIDE.
VTLOG_MESSAGES(iqs_queue_msgs, IQS_QUEUE_MSGS)

constexpr tev::record_field kThresholdsIn[] = {
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold0, fld::IqmQThrshldMem_cmnThrshld0),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold0, fld::IqmQThrshldMem_rsvdThrshld0),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold1, fld::IqmQThrshldMem_cmnThrshld1),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold1, fld::IqmQThrshldMem_rsvdThrshld1),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold2, fld::IqmQThrshldMem_cmnThrshld2),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold2, fld::IqmQThrshldMem_rsvdThrshld2),
};
// The same six hardware threshold fields as kThresholdsIn, bound to the info record, so a
// configuration read returns exactly the thresholds that tev_qim_iqs_queue_config writes.
constexpr tev::record_field kThresholdsOut[] = {
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold0, fld::IqmQThrshldMem_cmnThrshld0),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold0, fld::IqmQThrshldMem_rsvdThrshld0),
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold1, fld::IqmQThrshldMem_cmnThrshld1),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold1, fld::IqmQThrshldMem_rsvdThrshld1),
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold2, fld::IqmQThrshldMem_cmnThrshld2),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold2, fld::IqmQThrshldMem_rsvdThrshld2),
};
// The record member step goes to the shapingStep field, and the read-back table binds that field
// to shaping_step.
constexpr tev::record_field kSchedulerIn[] = {
    TEV_RECORD_FIELD(qim_sched_params, max_neg_time_sel, fld::IqmSchQParam_qMaxNegDeptTimeSel),
    TEV_RECORD_FIELD(qim_sched_params, shaped, fld::IqmSchQParam_shaped),
    TEV_RECORD_FIELD(qim_sched_params, priority, fld::IqmSchQParam_priority),
    TEV_RECORD_FIELD(qim_sched_params, step, fld::IqmSchQParam_shapingStep),
    TEV_RECORD_FIELD(qim_sched_params, weight, fld::IqmSchQParam_weight),
};
// Read after the thresholds into the same qim_queue_cfg_info, so one record holds both memories'
// values.
constexpr tev::record_field kSchedulerOut[] = {
    TEV_RECORD_FIELD(qim_queue_cfg_info, max_neg_time_sel, fld::IqmSchQParam_qMaxNegDeptTimeSel),
    TEV_RECORD_FIELD(qim_queue_cfg_info, shaped, fld::IqmSchQParam_shaped),
    TEV_RECORD_FIELD(qim_queue_cfg_info, priority, fld::IqmSchQParam_priority),
    TEV_RECORD_FIELD(qim_queue_cfg_info, shaping_step, fld::IqmSchQParam_shapingStep),
    TEV_RECORD_FIELD(qim_queue_cfg_info, weight, fld::IqmSchQParam_weight),
};
// All eight counters come from one entry of IqmStQueueByteEnqStats in a single record read.
constexpr tev::record_field kQueueCounters[] = {
    TEV_RECORD_FIELD(iqm_queue_stats, acceptCnt0, fld::IqmStQueueByteEnqStats_acceptCnt0),
    TEV_RECORD_FIELD(iqm_queue_stats, acceptCnt1, fld::IqmStQueueByteEnqStats_acceptCnt1),
    TEV_RECORD_FIELD(iqm_queue_stats, acceptCnt2, fld::IqmStQueueByteEnqStats_acceptCnt2),
    TEV_RECORD_FIELD(iqm_queue_stats, dropCnt0, fld::IqmStQueueByteEnqStats_dropCnt0),
    TEV_RECORD_FIELD(iqm_queue_stats, dropCnt1, fld::IqmStQueueByteEnqStats_dropCnt1),
    TEV_RECORD_FIELD(iqm_queue_stats, dropCnt2, fld::IqmStQueueByteEnqStats_dropCnt2),
    TEV_RECORD_FIELD(iqm_queue_stats, outOfSoftBufDropCnt, fld::IqmStQueueByteEnqStats_outOfSoftBufDropCnt),
    TEV_RECORD_FIELD(iqm_queue_stats, maxQebDropCnt, fld::IqmStQueueByteEnqStats_maxQebDropCnt),
};
// The counters whose width is checked before a statistics read.
constexpr kel_field_ref kCheckedCounters[] = {fld::IqmStQueueByteEnqStats_acceptCnt0,
                                              fld::IqmStQueueByteEnqStats_acceptCnt1,
                                              fld::IqmStQueueByteEnqStats_acceptCnt2};
// Matches the u64 members of iqm_queue_stats that the counters are read into.
constexpr u32 kMaxCounterBits = 64;

// BCN factor of a percentage for a field of the given width: at most the
// field's width less one, in proportion below that.
u32 bcn_factor(u8 width, u32 percent) {
  // A zero width gives a top of 0, so the factor is 0 rather than a wrapped width - 1.
  const u64 top = width ? width - 1u : 0u;
  // The product is formed in 64 bits and capped at top: for width 8, top is 7; 50 percent gives
  // 7*50/100 = 3, and 150 percent gives 10, which the cap brings down to 7.
  return static_cast<u32>(std::min<u64>(top, top * percent / 100));
}

// One row per accepted port speed, pairing the speed in Mbps with the code written to
// AqmRedPortSpeed.
struct bcn_speed_row {
  s32 mbps;
  u32 code;
};
// Searched for an exact match in Mbps, so a speed that is not listed, such as 2000, is refused.
// Code 7 appears in no row.
constexpr bcn_speed_row kBcnSpeeds[] = {
    {10000, 0}, {1000, 1}, {100, 2},  {10, 3},     {100000, 4}, {40000, 5},
    {0, 6},     {2500, 8}, {5000, 9}, {25000, 10}, {50000, 11},
};

// The counter memories of one kind: packets and bytes.
struct counter_pair {
  // Register id of the packet-count memory.
  u16 packets;
  // Register id of the byte-count memory.
  u16 bytes;
};
constexpr counter_pair kEnqueueCounters = {reg::IqmQueuePktEnqStats, reg::IqmQueueByteEnqStats};
constexpr counter_pair kDropCounters = {reg::IqmQueuePktDrpStats, reg::IqmQueueByteDrpStats};
constexpr counter_pair kDequeueCounters = {reg::IqmQueuePktDeqStats, reg::IqmQueueByteDeqStats};
// Every counter memory of the three kinds, zero-filled together by
// tev_qim_iqs_clear_all_queue_stats.
constexpr u16 kAllCounterMemories[] = {reg::IqmQueuePktEnqStats, reg::IqmQueueByteEnqStats,
                                       reg::IqmQueuePktDrpStats, reg::IqmQueueByteDrpStats,
                                       reg::IqmQueuePktDeqStats, reg::IqmQueueByteDeqStats};

// by_packets picks the field: nonzero reads the packet counter and zero reads the byte counter,
// both at the same table entry.
tev_status read_counter(u32 asic, const kel_field_ref& packets, const kel_field_ref& bytes, u32 index,
                        u64* value, u32 by_packets) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read_in_table(asic, by_packets ? packets : bytes, {.entry = index}, value);
}

// Zeroes the queue's share of one kind of counters: entries/queues entries from
// share x queue, packets then bytes at each.
tev_status clear_share(u32 asic, const counter_pair& memories, u32 queues, u32 queue) {
  u32 entries = 0;
  // The number of entries comes from the packet memory, and the byte memory is cleared over the
  // same range.
  if (tev_status st = asic_get_reg_num_entries(asic, memories.packets, &entries)) return st;
  // With more queues than entries the share would be 0, so the call succeeds without clearing
  // anything. queues must be nonzero, and clear_enqueue_and_drop checks that first.
  if (queues > entries) return ERR_ASIC_SW_OK;
  // Example: 64 entries over 8 queues gives a share of 8, so queue 3 clears entries 24 to 31.
  const u32 share = entries / queues;
  const u16 pair[] = {memories.packets, memories.bytes};
  // Each entry is cleared in both memories, and the first failure ends the loop with the remaining
  // entries left as they were.
  for (u32 j = 0; j < share; ++j)
    if (tev_status st = qim::clear_at(asic, pair, share * queue + j)) return st;
  return ERR_ASIC_SW_OK;
}

// The queue's enqueue and drop counters; a queue system without queues or a
// queue beyond them is refused before any write.
tev_status clear_enqueue_and_drop(u32 asic, u32 queue) {
  u32 queues = 0;
  // The queue count is the number of IqmQInfo entries.
  if (tev_status st = tev_get_iqs_queue_info_num_entries(asic, &queues)) return st;
  if (tev_status st = tev::check(
          {{queues != 0, ERR_ASIC_SW_UNEXPECTED_CONFIG}, {queue < queues, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))
    return st;
  // Enqueue counters are cleared before drop counters, so a failure here leaves the drop counters
  // untouched.
  if (tev_status st = clear_share(asic, kEnqueueCounters, queues, queue)) return st;
  return clear_share(asic, kDropCounters, queues, queue);
}

// Ten values that tev_qim_get_iqs_capability_info copies out unchanged.
constexpr u32 kIqsCapability[] = {8, 0, 8, 16, 80, 20, 100, 1, 1, 1};

}  // namespace

extern "C" {

// The queue entry is written whatever its read and settings gave; only a good
// entry goes on to the thresholds, which are built from zero.
tev_status tev_qim_iqs_queue_config(u32 asic, u32, u32 queue, const qim_queue_cfg* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = tev::check({qim::one_entry(queue)})) return st;
  // One value drives both the fill and the drain enable.
  const u32 on = qim::queue_on(*cfg);
  // The read and write pointers both restart at the start address.
  const tev::field_value info[] = {
      {fld::IqmQInfo_fillEn, on},
      {fld::IqmQInfo_drainEn, on},
      {fld::IqmQInfo_startAddr, cfg->start_addr},
      {fld::IqmQInfo_rdPtr, cfg->start_addr},
      {fld::IqmQInfo_wrPtr, cfg->start_addr},
      {fld::IqmQInfo_endAddr, cfg->end_addr},
  };
  const tev::at entry{.entry = queue};
  if (tev_status st = tev::modify(asic, reg::IqmQInfo, entry, info, tev::clear_and_go_on)) return st;
  // Threshold failures are ORed into the result rather than ending the write.
  return tev::write_record(asic, reg::IqmQThrshldMem, entry, cfg, kThresholdsIn, on_fail::or_all);
}

tev_status tev_qim_iqs_queue_scheduler_config(u32 asic, u32, u32 queue, const qim_sched_params* p) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  // The first field that fails ends the write.
  return tev::write_record(asic, reg::IqmSchQParam, {.entry = queue}, p, kSchedulerIn, on_fail::stop);
}

tev_status tev_qim_iqs_queue_set_bcn_ref_threshold(u32 asic, u32, u32 queue, u32 qref) {
  return tev::field_write(asic, fld::IqmBcnQRef_qRef, {.entry = queue}, qref);
}

tev_status tev_qim_iqs_queue_enable(u32 asic, u32, u32 queue, u32 enable) {
  // Only the fill enable changes here, and the drain enable keeps whatever
  // tev_qim_iqs_queue_config set.
  return tev::field_write(asic, fld::IqmQInfo_fillEn, {.entry = queue}, enable);
}

tev_status tev_qim_iqs_queue_empty_check(u32 asic, u32, u32 queue, u8* empty) {
  if (!empty) return ERR_ASIC_SW_NULL_PARAM;
  // Reads the empty flag of the queue's IqmQInfo entry into a byte.
  return tev::field_read_in_table(asic, fld::IqmQInfo_empty, {.entry = queue}, empty);
}

tev_status _tev_qim_get_iqs_queue_config_rd(u32 asic, u32, u32 queue, qim_queue_cfg_info* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at entry{.entry = queue};
  // A threshold failure returns before the scheduler read, leaving the scheduler members of out as
  // they were.
  if (tev_status st = tev::read_record(asic, reg::IqmQThrshldMem, entry, out, kThresholdsOut, on_fail::stop))
    return st;
  return tev::read_record(asic, reg::IqmSchQParam, entry, out, kSchedulerOut, on_fail::stop);
}

tev_status tev_qim_get_iqs_queue_config(u32 asic, u32 core, u32 queue, qim_queue_cfg_info* out) {
  return _tev_qim_get_iqs_queue_config_rd(asic, core, queue, out);
}

tev_status tev_qim_iqs_set_resv_pool_alloc_cnt(u32 asic) {
  // Takes no count: the reserved pool count is always set to 2048.
  return tev::field_write(asic, fld::IqmResvPoolAllocCnt_resvCnt, {}, 2048);
}

tev_status tev_qim_iqs_get_resv_pool_alloc_cnt(u32 asic, u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::IqmResvPoolAllocCnt_resvCnt, {}, count);
}

tev_status tev_qim_iqs_dpu_config_common_pool_count(u32 asic) {
  // The DPU common pool count is always set to 0.
  return tev::field_write(asic, fld::IqmDpuCmnPoolAllocCnt_cmnCnt, {}, 0);
}

tev_status tev_qim_iqs_get_dpu_resv_pool_alloc_cnt(u32 asic, u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  // Reads IqmDpuCmnPoolAllocCnt_cmnCnt, the field that tev_qim_iqs_dpu_config_common_pool_count
  // zeroes.
  return tev::field_read(asic, fld::IqmDpuCmnPoolAllocCnt_cmnCnt, {}, count);
}

// params: {BCN enable, reference-factor percentage, minimum-factor percentage}.
tev_status tev_qim_set_bcn_queue_parameters(u32 asic, u32, u32 profile, const u32 params[3]) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref& ref = fld::AqmRedProfileMapTable_bcnQrefFactor;
  const kel_field_ref& min = fld::AqmRedProfileMapTable_bcnQMinFactor;
  u8 ref_width = 0, min_width = 0;
  // The size queries' statuses are not checked; a width left at 0 makes bcn_factor give 0.
  asic_reg_field_get_size(asic, ref.reg, ref.index, ref.id, &ref_width);
  asic_reg_field_get_size(asic, min.reg, min.index, min.id, &min_width);
  const tev::field_value fields[] = {
      {fld::AqmRedProfileMapTable_bcnEn, params[0]},
      {ref, bcn_factor(ref_width, params[1])},
      {min, bcn_factor(min_width, params[2])},
  };
  // Only the profile's enable and its two factor fields are named, and the first failure stops the
  // change.
  return tev::modify(asic, reg::AqmRedProfileMapTable, {.entry = profile}, fields, on_fail::stop);
}

tev_status tev_qim_set_bcn_port_speed(u32 asic, u32, u32 port, s32 speed_mbps) {
  const bcn_speed_row* row = std::find_if(std::begin(kBcnSpeeds), std::end(kBcnSpeeds),
                                          [&](const bcn_speed_row& r) { return r.mbps == speed_mbps; });
  // No rounding to a nearby speed takes place: an unlisted speed is refused before any write.
  if (row == std::end(kBcnSpeeds)) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, fld::AqmRedPortSpeed_portSpeed, {.entry = port}, row->code);
}

// rate: {random-range value, base sample byte count}.
tev_status tev_qim_set_bcn_sampling_rate(u32 asic, u32, const u32 rate[2]) {
  if (!rate) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {{fld::AqmRedBcnSample_sampleRandRange, rate[0]},
                                     {fld::AqmRedBcnSample_baseSampleByteCnt, rate[1]}};
  // Fields other than the two named ones are written as zero.
  return tev::write_from_zero(asic, reg::AqmRedBcnSample, {}, fields, on_fail::stop);
}

// The map is stored whatever the read gave (0 after a failure).
tev_status tev_qim_get_port_iqm_congestion_map(u32 asic, u32, u32 port, u16* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  const tev_status st =
      tev::field_read_in_table(asic, fld::IqmPCngstnMap_perPortPerCoSCongstnMap, {.entry = port}, &v);
  *map = static_cast<u16>(v);
  return st;
}

tev_status tev_qim_clear_port_iqm_congestion_map(u32 asic, u32, u32 port) {
  // Clearing writes 0 to the port's whole congestion-map field.
  return tev::field_write(asic, fld::IqmPCngstnMap_perPortPerCoSCongstnMap, {.entry = port}, 0);
}

tev_status tev_qim_get_iqs_queue_enq_stats(u32 asic, u32, u32 index, u64* value, u32 packets) {
  // index is a counter-table entry, passed on as given. packets picks the packet counter when
  // nonzero and the byte counter when zero.
  return read_counter(asic, fld::IqmQueuePktEnqStats_value, fld::IqmQueueByteEnqStats_value, index, value,
                      packets);
}

tev_status tev_qim_get_iqs_queue_drop_stats(u32 asic, u32, u32 index, u64* value, u32 packets) {
  return read_counter(asic, fld::IqmQueuePktDrpStats_value, fld::IqmQueueByteDrpStats_value, index, value,
                      packets);
}

tev_status tev_qim_get_iqm_queue_stats(u32 asic, u32, u32 queue, iqm_queue_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  // Each size query's status is ORed into st, and any failure returns before the statistics read.
  for (const kel_field_ref& f : kCheckedCounters) {
    u8 width = 0;
    const tev_status asked = asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width);
    // The width is checked only when its query succeeded.
    if (asked == ERR_ASIC_SW_OK) TEV_CHECK(width <= kMaxCounterBits, iqs_queue_msgs, MSG_COUNTER_TOO_WIDE);
    st |= asked;
  }
  if (st != ERR_ASIC_SW_OK) return st;
  if ((st = tev::read_record(asic, reg::IqmStQueueByteEnqStats, {.entry = queue}, out, kQueueCounters,
                             on_fail::stop)))
    return st;
  // The buffer count comes from a second table at the same queue index, after the eight counters.
  return tev::field_read_in_table(asic, fld::IqmDtsQueueBufCounters_queueBufCnt, {.entry = queue},
                                  &out->queueBufCnt);
}

tev_status tev_qim_iqs_clear_queue_stats(u32 asic, u32, u32 queue, u32) {
  if (tev_status st = clear_enqueue_and_drop(asic, queue)) return st;
  // Dequeue counters are cleared at the queue's own index, unlike the shared ranges of enqueue and
  // drop.
  const u16 dequeue[] = {kDequeueCounters.packets, kDequeueCounters.bytes};
  return qim::clear_at(asic, dequeue, queue);
}

tev_status tev_qim_iqs_clear_all_queue_stats(u32 asic) {
  // The first memory that fails to clear stops the fill.
  return tev::zero_fill(asic, kAllCounterMemories, on_fail::stop);
}

tev_status tev_qim_clear_iqs_data_stats(u32 asic, u32, u32 queue, u32) {
  // Clears only the enqueue and drop counters, and the last argument is ignored.
  return clear_enqueue_and_drop(asic, queue);
}

tev_status tev_qim_clear_iqs_cpu_stats(u32 asic, u32, u32 queue, u32) {
  // Does exactly what tev_qim_clear_iqs_data_stats does.
  return clear_enqueue_and_drop(asic, queue);
}

tev_status tev_qim_get_iqs_capability_info(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // out must have room for ten u32 values.
  std::copy(std::begin(kIqsCapability), std::end(kIqsCapability), out);
  return ERR_ASIC_SW_OK;
}

tev_status tev_qim_reg_get_iqs_enq_bytes_max_val(u32, u16* out) {
  // Always reports 0 and success, and a null out is accepted.
  if (out) *out = 0;
  return ERR_ASIC_SW_OK;
}
tev_status tev_qim_reg_get_iqs_enq_pkts_max_val(u32, u16* out) {
  if (out) *out = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_iqs_queue_info_num_entries(u32 asic, u32* count) {
  // This count is also the number of queues that clear_enqueue_and_drop splits the counter
  // memories among.
  return qim::entry_count(asic, reg::IqmQInfo, count, true);
}
tev_status tev_get_iqs_queue_mem_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IqmQueueMem, count, true);
}
tev_status tev_get_iqs_dpu_queue_mem_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IqmDpuQueueMem, count, true);
}
tev_status tev_get_ipf_info_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IpfContextInfo, count, false);
}
tev_status tev_get_ipf_port_info_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IpfPortInfo, count, false);
}
tev_status tev_get_ipf_port_fifo_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IpfPortFifo, count, false);
}
tev_status tev_get_ipf_rcp_fifo_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::IpfRcpFifo, count, false);
}
tev_status tev_qim_get_pbc_pes_time_wheel_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::PbcPesTimeWheel, count, false);
}
tev_status tev_get_num_entries(u32 asic, u16 reg_id, u32* count) {
  // Passes reg_id through unchecked.
  return asic_get_reg_num_entries(asic, reg_id, count);
}

}  // extern "C"
