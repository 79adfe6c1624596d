// SQS queues: the three queue configurations, schedulers, enables, empty
// checks, the DPU start-up, start-up settings, configuration reads and the
// replication engine's input FIFO.
#include <algorithm>

#include "queueing/qim_fixture.h"

namespace {

class SqsQueues : public Qim {};

using config_fn = tev_status (*)(u32, u32, u32, const qim_queue_cfg*, u32);
// The DPU configuration has no drain argument. This wrapper drops the last u32 so all three
// families fit one config_fn table.
tev_status dpu_config(u32 asic, u32 core, u32 queue, const qim_queue_cfg* cfg, u32) {
  return tev_qim_sqs_dpu_queue_config(asic, core, queue, cfg);
}
// Each row names a family's configuration call, its queue-info register and fields, and its
// threshold field.
struct family_row {
  const char* name;
  config_fn config;
  u16 info;
  kel_field_ref fill, drain, start, end, read, write;
  // False for dpu, because its wrapper ignores the drain argument. Its fill enable then stays 1
  // when drain is asked for.
  bool takes_drain;
  kel_field_ref threshold;  // common threshold 0
  // Set for enqfc, whose thresholds sit in the stack-local thresholds table after all stack-local
  // queues. Its index is therefore offset by the stack-local entry count.
  bool thresholds_after_local;
};
const family_row kFamilies[] = {
    {"stacklocal", tev_qim_sqs_stacklocal_queue_config, reg::SqsStackLocalQTableInfo,
     fld::SqsStackLocalQTableInfo_fillEn, fld::SqsStackLocalQTableInfo_drainEn,
     fld::SqsStackLocalQTableInfo_startAddr, fld::SqsStackLocalQTableInfo_endAddr,
     fld::SqsStackLocalQTableInfo_readPtr, fld::SqsStackLocalQTableInfo_writePtr, true,
     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold0, false},
    {"enqfc", tev_qim_sqs_enqfc_queue_config, reg::SqsEnqFcQTableInfo, fld::SqsEnqFcQTableInfo_fillEn,
     fld::SqsEnqFcQTableInfo_drainEn, fld::SqsEnqFcQTableInfo_startAddr, fld::SqsEnqFcQTableInfo_endAddr,
     fld::SqsEnqFcQTableInfo_readPtr, fld::SqsEnqFcQTableInfo_writePtr, true,
     fld::SqsStack0LocalQueueThresholdsTable_commonThreshold0, true},
    {"dpu", dpu_config, reg::SqsDpuQTableInfo, fld::SqsDpuQTableInfo_fillEn, fld::SqsDpuQTableInfo_drainEn,
     fld::SqsDpuQTableInfo_startAddr, fld::SqsDpuQTableInfo_endAddr, fld::SqsDpuQTableInfo_readPtr,
     fld::SqsDpuQTableInfo_writePtr, false, fld::SqsStack0LocalDpuQueueThresholdsTable_commonThreshold0,
     false},
};

TEST_F(SqsQueues, QueueConfigurationsSetEnablesAddressesAndPointers) {
  for (const auto& f : kFamilies) {
    SCOPED_TRACE(f.name);
    // Start, read and write pointers are all expected to hold the same start address, and the end
    // address is checked on its own.
    qim_queue_cfg c = queue_cfg(1);
    EXPECT_EQ(f.config(0, 0, 3, &c, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(f.fill, 3), 1u);
    EXPECT_EQ(get(f.drain, 3), 1u);
    EXPECT_EQ(get(f.start, 3), 0x120u);
    EXPECT_EQ(get(f.read, 3), 0x120u);
    EXPECT_EQ(get(f.write, 3), 0x120u);
    EXPECT_EQ(get(f.end, 3), 0x1FFu);
    // For enqfc queue 3 the threshold is looked up at the stack-local entry count plus 3 (35 in
    // the next test). The other families use index 3.
    EXPECT_EQ(get(f.threshold, 3 + (f.thresholds_after_local ? entries(reg::SqsStackLocalQTableInfo) : 0)),
              0x505u);
    // The drain argument drains without filling, whatever the enable word says.
    EXPECT_EQ(f.config(0, 0, 3, &c, 1), ERR_ASIC_SW_OK);
    // With drain 1 the stacklocal and enqfc calls clear fill and set drain. The dpu call ignores
    // the drain argument and keeps fill at 1.
    EXPECT_EQ(get(f.fill, 3), f.takes_drain ? 0u : 1u);
    EXPECT_EQ(get(f.drain, 3), 1u);
    c.enable = 0;
    // An enable of 0 with no drain clears both fill and drain.
    EXPECT_EQ(f.config(0, 0, 3, &c, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(f.fill, 3), 0u);
    EXPECT_EQ(get(f.drain, 3), 0u);
    // A start address too wide for its field leaves the entry unwritten.
    c = queue_cfg(1, 0x10000);
    watch();
    EXPECT_EQ(f.config(0, 0, 3, &c, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(f.config(0, 0, 3, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  }
}

// The configuration makes exactly two entry writes, in this order: queue info at 3, then
// thresholds at local + 3.
TEST_F(SqsQueues, EnqueueFcThresholdsFollowTheStackLocalEntries) {
  const u32 local = entries(reg::SqsStackLocalQTableInfo);
  qim_queue_cfg c = queue_cfg(1);
  watch();
  EXPECT_EQ(tev_qim_sqs_enqfc_queue_config(0, 0, 3, &c, 0), ERR_ASIC_SW_OK);
  const std::vector<std::pair<u16, u32>> want = {{reg::SqsEnqFcQTableInfo, 3},
                                                 {reg::SqsStack0LocalQueueThresholdsTable, local + 3}};
  EXPECT_EQ(entry_writes(), want);
  // The stack-local table has 32 entries, so enqfc queue 3's thresholds sit at 35.
  EXPECT_EQ(local + 3, 35u);
  EXPECT_EQ(get(fld::SqsStack0LocalQueueThresholdsTable_commonThreshold0, 35), 0x505u);
  EXPECT_EQ(get(fld::SqsStack0LocalQueueThresholdsTable_resvThreshold2, 35), 0x101u);

  // The read-back takes the queue's own number in both registers.
  put(fld::SqsStack0LocalQueueThresholdsTable_commonThreshold1, 0x123, 3);
  put(fld::SqsQueueSchedulerRegister_weight, 0x4444, 3);
  // The wait-time field is wider than 32 bits. 0x7F00000005 reads back as 5 because only the low
  // word is kept.
  put(fld::SqsQueueSchedulerRegister_queueWaitTime, 0x7F00000005ull, 3);
  qim_queue_cfg_info info{};
  EXPECT_EQ(tev_qim_get_sqs_enqfc_queue_config(0, 0, 3, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(info.common_threshold1, 0x123u);
  EXPECT_EQ(info.common_threshold0, 0u);
  EXPECT_EQ(info.weight, 0x4444u);
  EXPECT_EQ(info.wait_time, 5u) << "the low 32 bits of the wait time";
}

TEST_F(SqsQueues, StackLocalConfigurationReadsBack) {
  qim_queue_cfg c = queue_cfg(1);
  ASSERT_EQ(tev_qim_sqs_stacklocal_queue_config(0, 0, 9, &c, 0), ERR_ASIC_SW_OK);
  // The scheduler is set before the read-back because the read-back also returns scheduler fields:
  // weight, step, priority, shaped and max-neg select.
  qim_sched_params p = sched(0x1234, 0x56, 6, 1, 1);
  ASSERT_EQ(tev_qim_sqs_queue_scheduler_config(0, 0, 9, &p), ERR_ASIC_SW_OK);
  qim_queue_cfg_info info{};
  EXPECT_EQ(tev_qim_get_sqs_stacklocal_queue_config(0, 0, 9, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(info.common_threshold0, 0x505u);
  EXPECT_EQ(info.resv_threshold0, 0x303u);
  EXPECT_EQ(info.common_threshold1, 0x606u);
  EXPECT_EQ(info.resv_threshold1, 0x404u);
  EXPECT_EQ(info.common_threshold2, 0x202u);
  EXPECT_EQ(info.resv_threshold2, 0x101u);
  EXPECT_EQ(info.weight, 0x1234u);
  EXPECT_EQ(info.shaping_step, 0x56u);
  EXPECT_EQ(info.priority, 6u);
  EXPECT_EQ(info.shaped, 1u);
  EXPECT_EQ(info.max_neg_time_sel, 1u);
  EXPECT_EQ(tev_qim_get_sqs_stacklocal_queue_config(0, 0, 9, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A failing first read of the thresholds table is passed back as the read-back's status.
  kelfault::fail_nth("asic_reg_read", reg::SqsStack0LocalQueueThresholdsTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_sqs_stacklocal_queue_config(0, 0, 9, &info), ERR_ASIC_HW_DEVICE_ACCESS);
}

struct scheduler_row {
  const char* name;
  tev_status (*op)(u32, u32, u32, const qim_sched_params*);
  kel_field_ref weight, step, priority, shaped, max_neg, wait;
};
const scheduler_row kSchedulers[] = {
    {"queue", tev_qim_sqs_queue_scheduler_config, fld::SqsQueueSchedulerRegister_weight,
     fld::SqsQueueSchedulerRegister_step, fld::SqsQueueSchedulerRegister_priority,
     fld::SqsQueueSchedulerRegister_shaped, fld::SqsQueueSchedulerRegister_maxNegTimerConfig,
     fld::SqsQueueSchedulerRegister_queueWaitTime},
    {"group", tev_qim_sqs_group_scheduler_config, fld::SqsGroupSchedulerRegister_weight,
     fld::SqsGroupSchedulerRegister_step, fld::SqsGroupSchedulerRegister_priority,
     fld::SqsGroupSchedulerRegister_shaped, fld::SqsGroupSchedulerRegister_maxNegTimerConfig,
     fld::SqsGroupSchedulerRegister_groupWaitTime},
    {"dpu queue", tev_qim_sqs_dpu_queue_scheduler_config, fld::SqsDpuQueueSchedulerRegister_weight,
     fld::SqsDpuQueueSchedulerRegister_step, fld::SqsDpuQueueSchedulerRegister_priority,
     fld::SqsDpuQueueSchedulerRegister_shaped, fld::SqsDpuQueueSchedulerRegister_maxNegTimerConfig,
     fld::SqsDpuQueueSchedulerRegister_queueWaitTime},
    {"dpu group", tev_qim_sqs_dpu_group_scheduler_config, fld::SqsDpuGroupSchedulerRegister_weight,
     fld::SqsDpuGroupSchedulerRegister_step, fld::SqsDpuGroupSchedulerRegister_priority,
     fld::SqsDpuGroupSchedulerRegister_shaped, fld::SqsDpuGroupSchedulerRegister_maxNegTimerConfig,
     fld::SqsDpuGroupSchedulerRegister_groupWaitTime},
};

TEST_F(SqsQueues, SchedulersKeepTheirWaitTime) {
  for (const auto& s : kSchedulers) {
    SCOPED_TRACE(s.name);
    // Wait time at entry 5 is preset to 0x4000000001. It must survive every scheduler write
    // unchanged, so each writer keeps that field from the old entry.
    put(s.wait, 0x4000000001ull, 5);
    qim_sched_params p = sched(0xFFFF, 0xFF, 7, 1, 1);
    EXPECT_EQ(s.op(0, 0, 5, &p), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(s.weight, 5), 0xFFFFu);
    EXPECT_EQ(get(s.step, 5), 0xFFu);
    EXPECT_EQ(get(s.priority, 5), 7u);
    EXPECT_EQ(get(s.shaped, 5), 1u);
    EXPECT_EQ(get(s.max_neg, 5), 1u);
    EXPECT_EQ(get(s.wait, 5), 0x4000000001ull);
    // Priority 7 was accepted above and 8 is refused for width, again with nothing written.
    p.priority = 8;
    watch();
    EXPECT_EQ(s.op(0, 0, 5, &p), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(s.op(0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

struct enable_row {
  const char* name;
  tev_status (*enable)(u32, u32, u32, u32);
  tev_status (*empty)(u32, u32, u32, u8*, u32*);
  kel_field_ref fill, drain, empty_field, depth;
};
const enable_row kEnables[] = {
    {"stacklocal", tev_qim_sqs_stacklocal_queue_enable, tev_qim_sqs_stacklocal_queue_empty_check,
     fld::SqsStackLocalQTableInfo_fillEn, fld::SqsStackLocalQTableInfo_drainEn,
     fld::SqsStackLocalQTableInfo_empty, fld::SqsStackLocalQTableInfo_qDepth},
    {"enqfc", tev_qim_sqs_enqfc_queue_enable, tev_qim_sqs_enqfc_queue_empty_check,
     fld::SqsEnqFcQTableInfo_fillEn, fld::SqsEnqFcQTableInfo_drainEn, fld::SqsEnqFcQTableInfo_empty,
     fld::SqsEnqFcQTableInfo_qDepth},
    {"dpu", tev_qim_sqs_dpu_queue_enable, tev_qim_sqs_dpu_queue_empty_check, fld::SqsDpuQTableInfo_fillEn,
     fld::SqsDpuQTableInfo_drainEn, fld::SqsDpuQTableInfo_empty, fld::SqsDpuQTableInfo_qDepth},
};

TEST_F(SqsQueues, EnablesAndEmptyChecks) {
  for (const auto& e : kEnables) {
    SCOPED_TRACE(e.name);
    // Drain is preset to 1. Enabling and then disabling changes only fill, and drain still reads 1
    // afterwards.
    put(e.drain, 1, 2);
    EXPECT_EQ(e.enable(0, 0, 2, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(e.fill, 2), 1u);
    EXPECT_EQ(e.enable(0, 0, 2, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(e.fill, 2), 0u);
    EXPECT_EQ(get(e.drain, 2), 1u);
    put(e.empty_field, 1, 2);
    put(e.depth, 1, 2);
    u8 empty = 0;
    u32 depth = 0;
    EXPECT_EQ(e.empty(0, 0, 2, &empty, &depth), ERR_ASIC_SW_OK);
    EXPECT_EQ(empty, 1u);
    EXPECT_EQ(depth, 1u);
    // A null empty or depth pointer is refused before any register access, read or write.
    watch();
    EXPECT_EQ(e.empty(0, 0, 2, &empty, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(e.empty(0, 0, 2, nullptr, &depth), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

TEST_F(SqsQueues, DpuStartUpCarvesTheQueueMemory) {
  const u32 queues = entries(reg::SqsDpuQTableInfo), memory = entries(reg::SqsDpuQueueTable);
  ASSERT_GT(queues, 16u);
  EXPECT_EQ(tev_qim_sqs_dpu_startup_config(0), ERR_ASIC_SW_OK);
  // Queue 1 runs from 256 to 511 with both pointers at its start, so each queue gets 256 entries
  // starting at queue × 256.
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_startAddr, 1), 256u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_endAddr, 1), 511u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_readPtr, 1), 256u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_writePtr, 1), 256u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_fillEn, 1), 1u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_drainEn, 1), 1u);
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_empty, 1), 1u);
  // The last queue that fits is memory / 256 - 1 and ends at memory - 1. For example, 4096 entries
  // gives queue 15 ending at 4095.
  const u32 last_fitting = memory / 256 - 1;
  EXPECT_EQ(get(fld::SqsDpuQTableInfo_endAddr, last_fitting), memory - 1);
  // Queues past the memory's end are closed rather than laid over queue 0.
  for (u32 q = last_fitting + 1; q < queues; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(get(fld::SqsDpuQTableInfo_fillEn, q), 0u);
    EXPECT_EQ(get(fld::SqsDpuQTableInfo_drainEn, q), 0u);
    EXPECT_EQ(get(fld::SqsDpuQTableInfo_empty, q), 1u);
    EXPECT_EQ(get(fld::SqsDpuQTableInfo_writePtr, q), 0u);
  }
  // Every DPU queue scheduler: weight 16, step 1, priority 1.
  if (kVariant == variant::VK)
    corners(reg::SqsDpuQueueSchedulerRegister, [&](u8, u16, u32 e) {
      EXPECT_EQ(word(reg::SqsDpuQueueSchedulerRegister, e, 0), 0u);
      EXPECT_EQ(word(reg::SqsDpuQueueSchedulerRegister, e, 1), 0x00100104u);
      EXPECT_EQ(word(reg::SqsDpuQueueSchedulerRegister, e, 2), 0u);
      EXPECT_EQ(word(reg::SqsDpuQueueSchedulerRegister, e, 3), 0u);
    });
  for (const kel_field_ref& w :
       {fld::SqsDpuQueueSchedulerRegister_weight, fld::SqsDpuGroupSchedulerRegister_weight})
    EXPECT_EQ(get(w, 0), 16u);
  EXPECT_EQ(get(fld::SqsDpuGroupSchedulerRegister_priority, entries(reg::SqsDpuGroupSchedulerRegister) - 1),
            1u);
  // The last credits entry holds 32767 and the DPU common threshold holds 2048. The reserve pool
  // count read back below also holds 2048.
  EXPECT_EQ(get(fld::SqsDpuCredits_credits, entries(reg::SqsDpuCredits) - 1), 32767u);
  EXPECT_EQ(get(fld::SqsDpuCommonPoolCount_dpuCommonThreshold), 2048u);
  EXPECT_EQ(get(fld::SqsDpuMtu_mtu), 64u);
  EXPECT_EQ(get(fld::SqsDpuSchedulerMaxNegTimer_queueMaxNegValue1), 0xFFFFFF00u);
  u32 count = 0;
  EXPECT_EQ(tev_qim_sqs_get_dpu_resv_pool_count(0, 0, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 2048u);
}

TEST_F(SqsQueues, DpuStartUpReportsOnlyItsLaterSteps) {
  // Field writes to the MTU and credits registers fail every time, yet start-up still returns OK.
  // Their failures are not reported.
  kelfault::fail_always("asic_reg_field_write", reg::SqsDpuMtu, ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_always("asic_reg_field_write", reg::SqsDpuCredits, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_sqs_dpu_startup_config(0), ERR_ASIC_SW_OK);
  watch();
  // Only the second queue-info write fails. The status comes back as that error, but the loop
  // still writes every queue, and the max-neg-timer write after it still runs once.
  kelfault::fail_nth("asic_reg_write", reg::SqsDpuQTableInfo, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_sqs_dpu_startup_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::SqsDpuQTableInfo), entries(reg::SqsDpuQTableInfo))
      << "the loop does not stop";
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::SqsDpuSchedulerMaxNegTimer), 1u);
}

TEST_F(SqsQueues, StartUpSettings) {
  // The module config is all ones first, so the fields expected to be 0 show they were actually
  // written.
  poke(reg::SqsModuleConfig, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_qim_sqs_cpu_scheduler_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_set_sqs_module_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_set_sqs_scheduler_max_neg_timer(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_set_sqs_enq_fcMem_max_threshold(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_set_sqs_global_resv_pool_count(0), ERR_ASIC_SW_OK);
  const struct {
    kel_field_ref f;
    u64 v;
  } want[] = {
      {fld::SqsAggregateShaperRegister_weight, 15},
      {fld::SqsAggregateShaperRegister_step, 1},
      {fld::SqsAggregateShaperRegister_disableShaper, 0},
      {fld::SqsAggregateShaperRegister_maxNegTimer, 0xFFFFC000},
      {fld::SqsAggregateShaperRegister_waitTime, 0},
      {fld::SqsModuleConfig_statsMode, 1},
      {fld::SqsModuleConfig_byteTimer, 60},
      {fld::SqsModuleConfig_interPacketGap, 20},
      {fld::SqsModuleConfig_disableCaching, 1},
      {fld::SqsModuleConfig_configEnqStatQueue, 0},
      {fld::SqsModuleConfig_configDropStatQueue, 0},
      {fld::SqsModuleConfig_dpuEarlyDropEn, 0},
      {fld::SqsSchedulerMaxNegTimer_groupMaxNegValue0, 0xFFFC0000},
      {fld::SqsSchedulerMaxNegTimer_groupMaxNegValue1, 0xFFFC0000},
      {fld::SqsSchedulerMaxNegTimer_queueMaxNegValue0, 0xFFFFC000},
      {fld::SqsSchedulerMaxNegTimer_queueMaxNegValue1, 0xFFFFC000},
      {fld::SqsEnqFcMemMaxThreshold_maxThreshold, 1000},
      {fld::SqsGlobalResvPoolCount_globalResvCount, 3328},
  };
  // On a mismatch the message shows the register and field index of the failing entry.
  for (const auto& w : want) EXPECT_EQ(get(w.f), w.v) << w.f.reg << "/" << w.f.index;
  u32 count = 0;
  EXPECT_EQ(tev_qim_sqs_get_global_resv_pool_count(0, 0, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 3328u);
  EXPECT_EQ(tev_qim_sqs_get_global_resv_pool_count(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(SqsQueues, ReplicationInputFifo) {
  // 63 is accepted and 64 is refused for width, so the 63 stays and comes back as out[0].
  EXPECT_EQ(tev_qim_set_rep_sqs_stall_thresh(0, 0, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_set_rep_sqs_stall_thresh(0, 0, 64), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  zemsim_test::poke(addr(reg::AqmRepSqsInputFifoControlStatus), 0x00070008);      // empty 7, depth 8
  zemsim_test::poke(addr(reg::AqmRepSqsInputFifoControlStatus) + 4, 0x00050006);  // rd 5, full 6
  u32 w2 = word(reg::AqmRepSqsInputFifoControlStatus, 0, 2);
  // Only the low 16 bits of word 2 are replaced, and its upper half is kept as read.
  zemsim_test::poke(addr(reg::AqmRepSqsInputFifoControlStatus) + 8, (w2 & 0xFFFF0000) | 4);  // wr 4
  u8 out[6] = {};
  EXPECT_EQ(tev_qim_get_sqs_input_fifo_control_status(0, 0, 99, out), ERR_ASIC_SW_OK);
  // The output order is threshold, empty, full, write pointer, read pointer, depth. It is not the
  // order of the raw words.
  const u8 want[6] = {63, 7, 6, 4, 5, 8};
  EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(want)))
      << unsigned{out[0]} << " " << unsigned{out[1]} << " " << unsigned{out[2]} << " " << unsigned{out[3]}
      << " " << unsigned{out[4]} << " " << unsigned{out[5]};
  kelfault::fail_nth("asic_reg_read", reg::AqmRepSqsInputFifoControlStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_sqs_input_fifo_control_status(0, 0, 0, out), ERR_ASIC_HW_DEVICE_ACCESS);
  // out[0] held 63 before this call, so the failed read still overwrites the output.
  EXPECT_EQ(out[0], 0u) << "a failed read gives what a zeroed image holds";
}

TEST_F(SqsQueues, CapabilityAndStubs) {
  u32 cap[24];
  // The sentinel fill shows that only the first 23 words are written and the 24th keeps
  // 0xEEEEEEEE.
  std::fill(std::begin(cap), std::end(cap), 0xEEEEEEEE);
  EXPECT_EQ(tev_qim_get_sqs_capability_info(cap), ERR_ASIC_SW_OK);
  const u32 want[24] = {8,  0,  8,  16, 24, 32, 0, 0,  0, 80, 20, 0,
                        60, 20, 14, 0,  6,  4,  0, 16, 8, 1,  0,  0xEEEEEEEE};
  EXPECT_TRUE(std::equal(std::begin(cap), std::end(cap), std::begin(want)));
  EXPECT_EQ(tev_qim_get_sqs_capability_info(nullptr), ERR_ASIC_SW_NULL_PARAM);
  watch();
  // Each stub returns OK. With the count of 8 and the zeroed maximum (3 becomes 0), none of these
  // calls touch a register, as the access count at the end confirms.
  for (auto stub :
       {tev_qim_sqs_core_queue_config, tev_qim_sqs_core_queue_enable, tev_qim_sqs_core_queue_empty_check,
        tev_qim_sqs_clear_core_queue_stats, tev_qim_sqs_clear_all_core_queue_stats, tev_qim_sqs_stat_config,
        tev_qim_set_sqs_core_data_qoslabel_table, tev_qim_set_sqs_core_cpu_qoslabel_table})
    EXPECT_EQ(stub(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_get_num_qos_labels(), 8u);
  u16 max = 3;
  EXPECT_EQ(tev_qim_reg_get_sqs_enq_bytes_max_val(0, &max), ERR_ASIC_SW_OK);
  EXPECT_EQ(max, 0u);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
