// Stack queue system queues: the stack-local, enqueue-flow-control and DPU
// queue configurations, the four scheduler configurations, enables and empty
// checks, the DPU start-up, the one-shot start-up settings, pool counts,
// configuration reads, the replication engine's SQS input FIFO, the capability
// record and the entry-count getters.
#include <algorithm>
#include <iterator>

#include "queueing/qim/qim_records.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// One family of SQS queues: its table-info register and fields, and where its
// thresholds live.
struct queue_family {
  // The table-info register has one entry per queue, holding the enables, the address window, the
  // pointers, the empty flag and the depth.
  u16 info;
  kel_field_ref fill_en, drain_en, start_addr, end_addr, read_ptr, write_ptr, empty, depth;
  bool takes_drain;             // the drain argument overrides the enable word
  bool thresholds_after_local;  // thresholds follow the stack-local queues' entries
  // The thresholds register and its field rows. kStackLocal and kEnqFc share the stack-local table
  // and rows; kDpu has its own.
  u16 thresholds;
  const tev::record_field* threshold_rows;
};

// Each row maps one qim_queue_cfg member to one threshold field: three common/reserved pairs.
constexpr tev::record_field kLocalThresholds[] = {
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold0,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold0, fld::SqsStack0LocalQueueThresholdsTable_resvThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold1,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold1, fld::SqsStack0LocalQueueThresholdsTable_resvThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold2,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold2),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold2, fld::SqsStack0LocalQueueThresholdsTable_resvThreshold2),
};
constexpr tev::record_field kDpuThresholds[] = {
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold0,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_commonThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold0,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_resvThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold1,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_commonThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold1,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_resvThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg, common_threshold2,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_commonThreshold2),
    TEV_RECORD_FIELD(qim_queue_cfg, resv_threshold2,
                     fld::SqsStack0LocalDpuQueueThresholdsTable_resvThreshold2),
};
// kThresholdRows serves both tables, so the two arrays must stay the same length.
static_assert(std::size(kLocalThresholds) == std::size(kDpuThresholds));
constexpr size_t kThresholdRows = std::size(kLocalThresholds);

// Stack-local queues take the drain argument and write their thresholds at their own queue number.
const queue_family kStackLocal = {
    reg::SqsStackLocalQTableInfo,
    fld::SqsStackLocalQTableInfo_fillEn,
    fld::SqsStackLocalQTableInfo_drainEn,
    fld::SqsStackLocalQTableInfo_startAddr,
    fld::SqsStackLocalQTableInfo_endAddr,
    fld::SqsStackLocalQTableInfo_readPtr,
    fld::SqsStackLocalQTableInfo_writePtr,
    fld::SqsStackLocalQTableInfo_empty,
    fld::SqsStackLocalQTableInfo_qDepth,
    true,
    false,
    reg::SqsStack0LocalQueueThresholdsTable,
    kLocalThresholds,
};
// Enqueue-FC queues share the stack-local thresholds table, with their rows after the stack-local
// queues. For example, with 32 stack-local queues, enqueue-FC queue 3 writes thresholds entry 35.
const queue_family kEnqFc = {
    reg::SqsEnqFcQTableInfo,
    fld::SqsEnqFcQTableInfo_fillEn,
    fld::SqsEnqFcQTableInfo_drainEn,
    fld::SqsEnqFcQTableInfo_startAddr,
    fld::SqsEnqFcQTableInfo_endAddr,
    fld::SqsEnqFcQTableInfo_readPtr,
    fld::SqsEnqFcQTableInfo_writePtr,
    fld::SqsEnqFcQTableInfo_empty,
    fld::SqsEnqFcQTableInfo_qDepth,
    true,
    true,
    reg::SqsStack0LocalQueueThresholdsTable,
    kLocalThresholds,
};
// DPU queues ignore the drain argument and use their own thresholds table at their own queue
// number.
const queue_family kDpu = {
    reg::SqsDpuQTableInfo,
    fld::SqsDpuQTableInfo_fillEn,
    fld::SqsDpuQTableInfo_drainEn,
    fld::SqsDpuQTableInfo_startAddr,
    fld::SqsDpuQTableInfo_endAddr,
    fld::SqsDpuQTableInfo_readPtr,
    fld::SqsDpuQTableInfo_writePtr,
    fld::SqsDpuQTableInfo_empty,
    fld::SqsDpuQTableInfo_qDepth,
    false,
    false,
    reg::SqsStack0LocalDpuQueueThresholdsTable,
    kDpuThresholds,
};

// All six threshold rows go into one entry of the family's table, under on_fail::stop.
tev_status write_thresholds(u32 asic, const queue_family& q, u32 entry, const qim_queue_cfg& cfg) {
  return tev::write_record(asic, q.thresholds, {.entry = entry}, &cfg, q.threshold_rows, kThresholdRows,
                           on_fail::stop);
}

tev_status configure_queue(u32 asic, const queue_family& q, u32 queue, const qim_queue_cfg* cfg, u32 drain) {
  // A null cfg is refused before any register is touched.
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  // Drain counts only for families that take it. When it does, drain is forced on and fill off
  // whatever the configuration says; otherwise both enables follow qim::queue_on, so the queue
  // either fills and drains or does neither.
  const bool draining = q.takes_drain && drain;
  const u32 on = qim::queue_on(*cfg);
  // The write and read pointers are both reset to start_addr. modify keeps the fields not listed
  // here, such as the empty flag and the depth.
  const tev::field_value info[] = {
      {q.drain_en, draining ? 1u : on}, {q.fill_en, draining ? 0u : on}, {q.end_addr, cfg->end_addr},
      {q.start_addr, cfg->start_addr},  {q.write_ptr, cfg->start_addr},  {q.read_ptr, cfg->start_addr},
  };
  // If the info entry fails, the thresholds are left untouched.
  if (tev_status st = tev::modify(asic, q.info, {.entry = queue}, info, on_fail::stop)) return st;
  u32 entry = queue;
  // Only enqueue-FC queues offset their entry. The stack-local count is fetched on each call, and
  // a failed fetch returns before any threshold is written.
  if (q.thresholds_after_local) {
    u32 local = 0;
    if (tev_status st = tev_get_sqs_stacklocal_queue_table_info_num_entries(asic, &local)) return st;
    entry += local;
  }
  return write_thresholds(asic, q, entry, *cfg);
}

tev_status empty_check(u32 asic, const queue_family& q, u32 queue, u8* empty, u32* depth) {
  // Both outputs are required.
  if (!empty || !depth) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(q.info);
  // One read of the queue's info entry supplies both values, and their two decode statuses are
  // ORed.
  if (tev_status st = tev::reg_read(asic, q.info, {.entry = queue}, img.w)) return st;
  return tev::field_get(asic, q.empty, img.w, empty) | tev::field_get(asic, q.depth, img.w, depth);
}

// One scheduler register of the stack queue system.
struct scheduler {
  u16 reg;
  kel_field_ref weight, step, priority, shaped, max_neg;
};
// The four scheduler registers have the same five field roles, so one configure_scheduler serves
// all of them through these tables.
const scheduler kQueueScheduler = {
    reg::SqsQueueSchedulerRegister,        fld::SqsQueueSchedulerRegister_weight,
    fld::SqsQueueSchedulerRegister_step,   fld::SqsQueueSchedulerRegister_priority,
    fld::SqsQueueSchedulerRegister_shaped, fld::SqsQueueSchedulerRegister_maxNegTimerConfig};
const scheduler kGroupScheduler = {
    reg::SqsGroupSchedulerRegister,        fld::SqsGroupSchedulerRegister_weight,
    fld::SqsGroupSchedulerRegister_step,   fld::SqsGroupSchedulerRegister_priority,
    fld::SqsGroupSchedulerRegister_shaped, fld::SqsGroupSchedulerRegister_maxNegTimerConfig};
const scheduler kDpuQueueScheduler = {
    reg::SqsDpuQueueSchedulerRegister,        fld::SqsDpuQueueSchedulerRegister_weight,
    fld::SqsDpuQueueSchedulerRegister_step,   fld::SqsDpuQueueSchedulerRegister_priority,
    fld::SqsDpuQueueSchedulerRegister_shaped, fld::SqsDpuQueueSchedulerRegister_maxNegTimerConfig};
const scheduler kDpuGroupScheduler = {
    reg::SqsDpuGroupSchedulerRegister,        fld::SqsDpuGroupSchedulerRegister_weight,
    fld::SqsDpuGroupSchedulerRegister_step,   fld::SqsDpuGroupSchedulerRegister_priority,
    fld::SqsDpuGroupSchedulerRegister_shaped, fld::SqsDpuGroupSchedulerRegister_maxNegTimerConfig};

// The entry is read and keeps its wait time.
tev_status configure_scheduler(u32 asic, const scheduler& s, u32 index, const qim_sched_params* p) {
  // A null p is refused before the read.
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value fields[] = {
      {s.weight, p->weight},
      {s.step, p->step},
      {s.priority, p->priority},
      {s.shaped, p->shaped},
      {s.max_neg, p->max_neg_time_sel},
  };
  // modify reads the entry and changes only these five fields.
  return tev::modify(asic, s.reg, {.entry = index}, fields, on_fail::stop);
}

// The weight, step and priority every DPU queue and group scheduler starts with.
constexpr u32 kDpuWeight = 16, kDpuStep = 1, kDpuPriority = 1;
constexpr u32 kDpuQueueSpan = 256;         // queue-memory entries of each DPU queue
constexpr u32 kMaxNeg256 = 0xFFFFFF00;     // -256
constexpr u32 kMaxNeg16384 = 0xFFFFC000;   // -16384
constexpr u32 kMaxNeg262144 = 0xFFFC0000;  // -262144

// DPU queue i spans 256 entries from 256 x i while the queue memory holds them;
// a queue past the memory's end is written closed (no fill, no drain, empty)
// rather than over another queue's entries.
tev_status carve_dpu_queue(u32 asic, u32 i, u32 memory) {
  // For example, queue 3 starts at 768 and ends at 1023.
  const u32 start = kDpuQueueSpan * i;
  // i < memory / 256 holds only while the whole 256-entry span lies inside the memory. With memory
  // 1000, 1000 / 256 is 3, so queues 0 to 2 are carved and queue 3, whose span would end at 1023,
  // is closed.
  const bool fits = memory >= kDpuQueueSpan && i < memory / kDpuQueueSpan;
  if (!fits) {
    // write_from_zero leaves every other field at zero: fill, drain, the addresses and the
    // pointers.
    const tev::field_value closed[] = {{kDpu.empty, 1}};
    return tev::write_from_zero(asic, kDpu.info, {.entry = i}, closed, on_fail::or_all);
  }
  // Both enables are on and the queue is marked empty, with both pointers at the span's start.
  const tev::field_value open[] = {
      {kDpu.end_addr, start + kDpuQueueSpan - 1},
      {kDpu.drain_en, 1},
      {kDpu.fill_en, 1},
      {kDpu.empty, 1},
      {kDpu.start_addr, start},
      {kDpu.write_ptr, start},
      {kDpu.read_ptr, start},
  };
  return tev::write_from_zero(asic, kDpu.info, {.entry = i}, open, on_fail::or_all);
}

tev_status dpu_scheduler_start(u32 asic, const scheduler& s) {
  // Every entry of the given scheduler gets weight 16, step 1 and priority 1 with its other fields
  // at zero, so shaped and the max-negative selector start at 0.
  const tev::field_value fields[] = {{s.priority, kDpuPriority}, {s.step, kDpuStep}, {s.weight, kDpuWeight}};
  return tev::write_from_zero(asic, s.reg, tev::kEveryEntry, fields, on_fail::or_all);
}

// The configuration reads' scheduler rows.
constexpr tev::record_field kSchedulerOut[] = {
    TEV_RECORD_FIELD(qim_queue_cfg_info, weight, fld::SqsQueueSchedulerRegister_weight),
    TEV_RECORD_FIELD(qim_queue_cfg_info, shaping_step, fld::SqsQueueSchedulerRegister_step),
    TEV_RECORD_FIELD(qim_queue_cfg_info, priority, fld::SqsQueueSchedulerRegister_priority),
    TEV_RECORD_FIELD(qim_queue_cfg_info, shaped, fld::SqsQueueSchedulerRegister_shaped),
    TEV_RECORD_FIELD(qim_queue_cfg_info, max_neg_time_sel, fld::SqsQueueSchedulerRegister_maxNegTimerConfig),
    TEV_RECORD_FIELD(qim_queue_cfg_info, wait_time, fld::SqsQueueSchedulerRegister_queueWaitTime),
};
// These are the same six threshold members the config writes use, but filled into
// qim_queue_cfg_info. The scheduler rows above also take wait_time, the field configure_scheduler
// leaves alone.
constexpr tev::record_field kThresholdsOut[] = {
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold0,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold0,
                     fld::SqsStack0LocalQueueThresholdsTable_resvThreshold0),
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold1,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold1,
                     fld::SqsStack0LocalQueueThresholdsTable_resvThreshold1),
    TEV_RECORD_FIELD(qim_queue_cfg_info, common_threshold2,
                     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold2),
    TEV_RECORD_FIELD(qim_queue_cfg_info, resv_threshold2,
                     fld::SqsStack0LocalQueueThresholdsTable_resvThreshold2),
};

// Thresholds then scheduler entry of one index; count_thresholds says whether
// the threshold extractions count.
tev_status read_queue_config(u32 asic, u32 index, qim_queue_cfg_info* out, bool count_thresholds) {
  // A null out is refused before any read.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at entry{.entry = index};
  tev::image_of<reg::SqsStack0LocalQueueThresholdsTable> img;
  // The thresholds entry is read at index itself, with no stack-local offset. A failed read ends
  // the call before the scheduler is read.
  if (tev_status st = tev::reg_read(asic, reg::SqsStack0LocalQueueThresholdsTable, entry, img.w)) return st;
  const tev_status got = tev::decode(asic, img.w, kThresholdsOut, std::size(kThresholdsOut), out);
  // With count_thresholds false, a decode failure is dropped and the scheduler entry is still
  // read.
  if (count_thresholds && got != ERR_ASIC_SW_OK) return got;
  // The scheduler entry at the same index fills the six scheduler members, under on_fail::stop.
  return tev::read_record(asic, reg::SqsQueueSchedulerRegister, entry, out, kSchedulerOut, on_fail::stop);
}

// Order matters: field i lands in out[i] of the FIFO status read, from the stall threshold at 0 to
// the depth at 5.
constexpr kel_field_ref kInputFifoStatus[] = {
    fld::AqmRepSqsInputFifoControlStatus_stallThresh, fld::AqmRepSqsInputFifoControlStatus_fifoEmpty,
    fld::AqmRepSqsInputFifoControlStatus_fifoFull,    fld::AqmRepSqsInputFifoControlStatus_fifoWrPtr,
    fld::AqmRepSqsInputFifoControlStatus_fifoRdPtr,   fld::AqmRepSqsInputFifoControlStatus_fifoDepth,
};

// These 23 words are copied whole by the capability getter, so the caller's buffer must hold all
// of them.
constexpr u32 kSqsCapability[] = {8,  0,  8,  16, 24, 32, 0, 0,  0, 80, 20, 0,
                                  60, 20, 14, 0,  6,  4,  0, 16, 8, 1,  0};

// A null count is refused; otherwise the count is set to 0 and the call succeeds.
tev_status zero_count(u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  *count = 0;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status tev_qim_sqs_stacklocal_queue_config(u32 asic, u32, u32 queue, const qim_queue_cfg* cfg,
                                               u32 drain) {
  return configure_queue(asic, kStackLocal, queue, cfg, drain);
}
tev_status tev_qim_sqs_enqfc_queue_config(u32 asic, u32, u32 queue, const qim_queue_cfg* cfg, u32 drain) {
  return configure_queue(asic, kEnqFc, queue, cfg, drain);
}
tev_status tev_qim_sqs_dpu_queue_config(u32 asic, u32, u32 queue, const qim_queue_cfg* cfg) {
  // The DPU path passes 0 for drain, and kDpu ignores drain anyway.
  return configure_queue(asic, kDpu, queue, cfg, 0);
}

// The four setters differ only in the scheduler table they pass.
tev_status tev_qim_sqs_queue_scheduler_config(u32 asic, u32, u32 index, const qim_sched_params* p) {
  return configure_scheduler(asic, kQueueScheduler, index, p);
}
tev_status tev_qim_sqs_group_scheduler_config(u32 asic, u32, u32 index, const qim_sched_params* p) {
  return configure_scheduler(asic, kGroupScheduler, index, p);
}
tev_status tev_qim_sqs_dpu_queue_scheduler_config(u32 asic, u32, u32 index, const qim_sched_params* p) {
  return configure_scheduler(asic, kDpuQueueScheduler, index, p);
}
tev_status tev_qim_sqs_dpu_group_scheduler_config(u32 asic, u32, u32 index, const qim_sched_params* p) {
  return configure_scheduler(asic, kDpuGroupScheduler, index, p);
}

tev_status tev_qim_sqs_stacklocal_queue_enable(u32 asic, u32, u32 queue, u32 enable) {
  // The enables write fill_en alone and do not write drain_en.
  return tev::field_write(asic, kStackLocal.fill_en, {.entry = queue}, enable);
}
tev_status tev_qim_sqs_enqfc_queue_enable(u32 asic, u32, u32 queue, u32 enable) {
  return tev::field_write(asic, kEnqFc.fill_en, {.entry = queue}, enable);
}
tev_status tev_qim_sqs_dpu_queue_enable(u32 asic, u32, u32 queue, u32 enable) {
  return tev::field_write(asic, kDpu.fill_en, {.entry = queue}, enable);
}

tev_status tev_qim_sqs_stacklocal_queue_empty_check(u32 asic, u32, u32 queue, u8* empty, u32* depth) {
  return empty_check(asic, kStackLocal, queue, empty, depth);
}
tev_status tev_qim_sqs_enqfc_queue_empty_check(u32 asic, u32, u32 queue, u8* empty, u32* depth) {
  return empty_check(asic, kEnqFc, queue, empty, depth);
}
tev_status tev_qim_sqs_dpu_queue_empty_check(u32 asic, u32, u32 queue, u8* empty, u32* depth) {
  return empty_check(asic, kDpu, queue, empty, depth);
}

// The first four settings are made unchecked; the queues, the queue schedulers
// and the maximum negative timers are reported.
tev_status tev_qim_sqs_dpu_startup_config(u32 asic) {
  // The common pool threshold set here, 2048, is what tev_qim_sqs_get_dpu_resv_pool_count later
  // reads back.
  tev::field_write(asic, fld::SqsDpuCommonPoolCount_dpuCommonThreshold, {}, 2048);
  // kEveryEntry writes 32767 credits into every DPU credits entry.
  tev::field_write(asic, fld::SqsDpuCredits_credits, tev::kEveryEntry, 32767);
  dpu_scheduler_start(asic, kDpuGroupScheduler);
  tev::field_write(asic, fld::SqsDpuMtu_mtu, {}, 64);

  u32 queues = 0, memory = 0;
  // A failed count of the queues or of the queue memory returns before any queue is carved; the
  // four settings above stay written.
  if (tev_status st = asic_get_reg_num_entries(asic, kDpu.info, &queues)) return st;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::SqsDpuQueueTable, &memory)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  // Statuses are ORed, so every queue is carved even when one fails.
  for (u32 i = 0; i < queues; ++i) st |= carve_dpu_queue(asic, i, memory);
  st |= dpu_scheduler_start(asic, kDpuQueueScheduler);
  // The group and queue max-negative values for both selectors all get -256, and write_from_zero
  // clears the register's other fields.
  const tev::field_value max_neg[] = {
      {fld::SqsDpuSchedulerMaxNegTimer_groupMaxNegValue0, kMaxNeg256},
      {fld::SqsDpuSchedulerMaxNegTimer_groupMaxNegValue1, kMaxNeg256},
      {fld::SqsDpuSchedulerMaxNegTimer_queueMaxNegValue0, kMaxNeg256},
      {fld::SqsDpuSchedulerMaxNegTimer_queueMaxNegValue1, kMaxNeg256},
  };
  return st | tev::write_from_zero(asic, reg::SqsDpuSchedulerMaxNegTimer, {}, max_neg, on_fail::or_all);
}

tev_status tev_qim_sqs_cpu_scheduler_init(u32 asic) {
  // Weight 15, step 1 and disableShaper 0 leave the aggregate shaper on, with a max-negative timer
  // of -16384.
  const tev::field_value shaper[] = {
      {fld::SqsAggregateShaperRegister_weight, 15},
      {fld::SqsAggregateShaperRegister_step, 1},
      {fld::SqsAggregateShaperRegister_disableShaper, 0},
      {fld::SqsAggregateShaperRegister_maxNegTimer, kMaxNeg16384},
  };
  return tev::write_from_zero(asic, reg::SqsAggregateShaperRegister, {}, shaper, on_fail::stop);
}

tev_status tev_qim_set_sqs_module_config(u32 asic) {
  // All six module fields are set from zero, so any field not listed is cleared.
  const tev::field_value config[] = {
      {fld::SqsModuleConfig_statsMode, u8{1}},          {fld::SqsModuleConfig_byteTimer, u8{60}},
      {fld::SqsModuleConfig_interPacketGap, u8{20}},    {fld::SqsModuleConfig_disableCaching, u8{1}},
      {fld::SqsModuleConfig_configEnqStatQueue, u8{0}}, {fld::SqsModuleConfig_configDropStatQueue, u8{0}},
  };
  return tev::write_from_zero(asic, reg::SqsModuleConfig, {}, config, on_fail::or_all);
}

tev_status tev_qim_set_sqs_scheduler_max_neg_timer(u32 asic) {
  // Group timers get -262144 and queue timers -16384, against -256 for all four values in the DPU
  // start-up.
  const tev::field_value timers[] = {
      {fld::SqsSchedulerMaxNegTimer_groupMaxNegValue1, kMaxNeg262144},
      {fld::SqsSchedulerMaxNegTimer_groupMaxNegValue0, kMaxNeg262144},
      {fld::SqsSchedulerMaxNegTimer_queueMaxNegValue1, kMaxNeg16384},
      {fld::SqsSchedulerMaxNegTimer_queueMaxNegValue0, kMaxNeg16384},
  };
  return tev::write_from_zero(asic, reg::SqsSchedulerMaxNegTimer, {}, timers, on_fail::or_all);
}

tev_status tev_qim_set_sqs_enq_fcMem_max_threshold(u32 asic) {
  return tev::field_write(asic, fld::SqsEnqFcMemMaxThreshold_maxThreshold, {}, u16{1000});
}

tev_status tev_qim_set_sqs_global_resv_pool_count(u32 asic) {
  // 3328 goes into the global reserved count, which tev_qim_sqs_get_global_resv_pool_count reads
  // back.
  return tev::field_write(asic, fld::SqsGlobalResvPoolCount_globalResvCount, {}, 3328);
}

tev_status tev_qim_sqs_get_global_resv_pool_count(u32 asic, u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  // The pointer is checked here before the read.
  return tev::field_read(asic, fld::SqsGlobalResvPoolCount_globalResvCount, {}, count);
}

tev_status tev_qim_sqs_get_dpu_resv_pool_count(u32 asic, u32, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  // Reads the field that the DPU start-up sets to 2048.
  return tev::field_read(asic, fld::SqsDpuCommonPoolCount_dpuCommonThreshold, {}, count);
}

tev_status tev_qim_get_sqs_stacklocal_queue_config(u32 asic, u32, u32 queue, qim_queue_cfg_info* out) {
  // Stack-local reads require the threshold decode to succeed.
  return read_queue_config(asic, queue, out, true);
}

// The index is the enqueue-FC queue's own number in both registers.
tev_status tev_qim_get_sqs_enqfc_queue_config(u32 asic, u32, u32 queue, qim_queue_cfg_info* out) {
  // A threshold decode failure is ignored here, so the scheduler members are still returned.
  return read_queue_config(asic, queue, out, false);
}

tev_status tev_qim_set_rep_sqs_stall_thresh(u32 asic, u32, u32 value) {
  // Writes the same stall-threshold field that the FIFO status read returns in out[0].
  return tev::field_write(asic, fld::AqmRepSqsInputFifoControlStatus_stallThresh, {}, value);
}

// A failed read is reported with what a zeroed image gives.
tev_status tev_qim_get_sqs_input_fifo_control_status(u32 asic, u32, u32, u8 out[6]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmRepSqsInputFifoControlStatus> img;
  tev_status st = tev::reg_read(asic, reg::AqmRepSqsInputFifoControlStatus, {}, img.w);
  // On a failed read the image is zeroed, so every out slot gets the decode of zeros. The read's
  // status is still returned, ORed with the six decodes.
  if (st != ERR_ASIC_SW_OK) img.clear();
  for (size_t i = 0; i < std::size(kInputFifoStatus); ++i)
    st |= tev::field_get(asic, kInputFifoStatus[i], img.w, &out[i]);
  return st;
}

tev_status tev_qim_get_sqs_capability_info(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Copies all 23 capability words into out.
  std::copy(std::begin(kSqsCapability), std::end(kSqsCapability), out);
  return ERR_ASIC_SW_OK;
}

// These two counts are set to 0 with no register read.
tev_status tev_get_sqs_core_queue_table_info_num_entries(u32, u32* count) { return zero_count(count); }
tev_status tev_get_sqs_core_queue_table_num_entries(u32, u32* count) { return zero_count(count); }
// Unlike zero_count, a null out is tolerated, and the call returns success in every case.
tev_status tev_qim_reg_get_sqs_enq_bytes_max_val(u32, u16* out) {
  if (out) *out = 0;
  return ERR_ASIC_SW_OK;
}

// Entry counts come from qim::entry_count. The enqueue-FC queue table and the queue and group
// schedulers pass false as the last argument; the rest pass true.
tev_status tev_get_sqs_stacklocal_queue_table_info_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsStackLocalQTableInfo, count, true);
}
tev_status tev_get_sqs_enqfc_queue_table_info_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsEnqFcQTableInfo, count, true);
}
tev_status tev_get_sqs_dpu_queue_table_info_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsDpuQTableInfo, count, true);
}
tev_status tev_get_sqs_stacklocal_queue_table_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsQueueTable, count, true);
}
tev_status tev_get_sqs_enqfc_queue_table_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsEnqFcQueueTable, count, false);
}
tev_status tev_get_sqs_dpu_queue_table_num_entries(u32 asic, u32* count) {
  // This is the same register the DPU start-up reads directly for the queue-memory size it divides
  // into 256-entry spans.
  return qim::entry_count(asic, reg::SqsDpuQueueTable, count, true);
}
tev_status tev_get_sqs_queue_scheduler_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsQueueSchedulerRegister, count, false);
}
tev_status tev_get_sqs_group_scheduler_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsGroupSchedulerRegister, count, false);
}
tev_status tev_get_sqs_dpu_queue_scheduler_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsDpuQueueSchedulerRegister, count, true);
}
tev_status tev_get_sqs_dpu_group_scheduler_num_entries(u32 asic, u32* count) {
  return qim::entry_count(asic, reg::SqsDpuGroupSchedulerRegister, count, true);
}

}  // extern "C"
