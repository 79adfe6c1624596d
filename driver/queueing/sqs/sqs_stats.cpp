// Stack queue system queue statistics: one queue's enqueue and drop counters
// from either counter set, and the clears of single queues and whole families.
#include <iterator>

#include "queueing/qim/qim_records.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// One counter set of a queue family: its register and two counters.
struct counter_set {
  u16 reg;
  kel_field_ref enq;
  kel_field_ref drop;
};
// A family's two parallel counter sets and the entry of its queue 0.
struct enq_drop_family {
  counter_set statistics;  // the set whose name ends in Statistics
  counter_set stat_b;      // the set whose name ends in StatB
  u32 first_entry;
};

// Local queues follow the 16 stack queues in the stack-local counter sets.
constexpr u32 kLocalQueuesFirstEntry = 16;

const enq_drop_family kStack = {
    {reg::SqsEnqDropStatistics, fld::SqsEnqDropStatistics_queueEnqStat,
     fld::SqsEnqDropStatistics_queueDropStat},
    {reg::SqsEnqDropStatB, fld::SqsEnqDropStatB_queueEnqStat, fld::SqsEnqDropStatB_queueDropStat},
    0,
};
const enq_drop_family kLocal = {kStack.statistics, kStack.stat_b, kLocalQueuesFirstEntry};
const enq_drop_family kEnqFc = {
    {reg::SqsEnqFcEnqDropStatistics, fld::SqsEnqFcEnqDropStatistics_queueEnqStat,
     fld::SqsEnqFcEnqDropStatistics_queueDropStat},
    {reg::SqsEnqFcEnqDropStatB, fld::SqsEnqFcEnqDropStatB_queueEnqStat,
     fld::SqsEnqFcEnqDropStatB_queueDropStat},
    0,
};

constexpr u16 kDequeueSets[] = {reg::SqsPerQueueDequeueStat, reg::SqsPerQueueDequeueStatB};
constexpr u16 kDpuSets[] = {reg::SqsDpuEnqDropStatistics, reg::SqsDpuEnqDropStatB,
                            reg::SqsPerDpuQueueDequeueStat, reg::SqsPerDpuQueueDequeueStatB};

tev_status read_enq_drop(u32 asic, const enq_drop_family& family, u32 queue, sqs_enq_drop_stats* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const counter_set& set = rec->use_statistics_set ? family.statistics : family.stat_b;
  tev::entry_image img(set.reg);
  if (tev_status st = tev::reg_read(asic, set.reg, {.entry = family.first_entry + queue}, img.w)) return st;
  return tev::field_get(asic, set.enq, img.w, &rec->enq_count) |
         tev::field_get(asic, set.drop, img.w, &rec->drop_count);
}

tev_status clear_enq_drop(u32 asic, const enq_drop_family& family, u32 queue) {
  const u16 sets[] = {family.statistics.reg, family.stat_b.reg};
  return qim::clear_at(asic, sets, family.first_entry + queue);
}

// Both counter sets of a family cleared whole, then the dequeue counters of its
// count queues from entry first.
tev_status clear_family(u32 asic, const enq_drop_family& family, u32 first, u32 count) {
  const u16 sets[] = {family.statistics.reg, family.stat_b.reg};
  if (tev_status st = tev::zero_fill(asic, sets, on_fail::stop)) return st;
  for (u32 q = 0; q < count; ++q)
    if (tev_status st = qim::clear_at(asic, kDequeueSets, first + q)) return st;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status tev_qim_get_sqs_stack_enq_drop_stats(u32 asic, u32, u32 queue, u32, sqs_enq_drop_stats* rec) {
  return read_enq_drop(asic, kStack, queue, rec);
}
tev_status tev_qim_get_sqs_local_enq_drop_stats(u32 asic, u32, u32 queue, u32, sqs_enq_drop_stats* rec) {
  return read_enq_drop(asic, kLocal, queue, rec);
}
tev_status tev_qim_get_sqs_enqfc_enq_drop_stats(u32 asic, u32, u32 queue, u32, sqs_enq_drop_stats* rec) {
  return read_enq_drop(asic, kEnqFc, queue, rec);
}

tev_status tev_qim_clear_sqs_stack_data_stats(u32 asic, u32, u32 queue) {
  return clear_enq_drop(asic, kStack, queue);
}
tev_status tev_qim_clear_sqs_stack_cpu_stats(u32 asic, u32, u32 queue) {
  return clear_enq_drop(asic, kStack, queue);
}
tev_status tev_qim_clear_sqs_local_data_stats(u32 asic, u32, u32 queue) {
  return clear_enq_drop(asic, kLocal, queue);
}
tev_status tev_qim_clear_sqs_local_cpu_stats(u32 asic, u32, u32 queue) {
  return clear_enq_drop(asic, kLocal, queue);
}
tev_status tev_qim_clear_sqs_enqfc_stats(u32 asic, u32, u32 queue) {
  return clear_enq_drop(asic, kEnqFc, queue);
}

tev_status tev_qim_sqs_clear_stacklocal_queue_stats(u32 asic, u32, u32 queue) {
  if (tev_status st = clear_enq_drop(asic, kStack, queue)) return st;
  return qim::clear_at(asic, kDequeueSets, queue);
}

tev_status tev_qim_sqs_clear_all_stacklocal_queue_stats(u32 asic) {
  u32 local = 0;
  if (tev_status st = tev_get_sqs_stacklocal_queue_table_info_num_entries(asic, &local)) return st;
  return clear_family(asic, kStack, 0, local);
}

tev_status tev_qim_sqs_clear_all_enqfc_queue_stats(u32 asic) {
  u32 local = 0, enqfc = 0;
  if (tev_status st = tev_get_sqs_stacklocal_queue_table_info_num_entries(asic, &local)) return st;
  if (tev_status st = tev_get_sqs_enqfc_queue_table_info_num_entries(asic, &enqfc)) return st;
  return clear_family(asic, kEnqFc, local, enqfc);
}

tev_status tev_qim_sqs_clear_all_dpu_queue_stats(u32 asic) {
  return tev::zero_fill(asic, kDpuSets, on_fail::stop);
}

}  // extern "C"
