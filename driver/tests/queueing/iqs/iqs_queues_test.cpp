// IQS queues: configuration and read-back, schedulers, BCN, table reads,
// statistics and their clears, capability, stubs and entry counts.
#include <algorithm>
#include <set>

#include "queueing/qim_fixture.h"

namespace {

// Adds nothing to the Qim fixture; it only gives these tests their own suite name.
class IqsQueues : public Qim {};

TEST_F(IqsQueues, QueueConfigurationProgramsTheEntryAndItsThresholds) {
  // Setting full beforehand lets the end check show that bits outside the configured fields
  // survive the configuration write.
  put(fld::IqmQInfo_full, 1, 4);
  qim_queue_cfg c = queue_cfg(5);
  // With queue_cfg(5) both enables are set, the start, read and write pointers all equal 0x120 and
  // the end address is 0x1FF.
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, 4, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IqmQInfo_fillEn, 4), 1u);
  EXPECT_EQ(get(fld::IqmQInfo_drainEn, 4), 1u);
  EXPECT_EQ(get(fld::IqmQInfo_startAddr, 4), 0x120u);
  EXPECT_EQ(get(fld::IqmQInfo_rdPtr, 4), 0x120u);
  EXPECT_EQ(get(fld::IqmQInfo_wrPtr, 4), 0x120u);
  EXPECT_EQ(get(fld::IqmQInfo_endAddr, 4), 0x1FFu);
  EXPECT_EQ(get(fld::IqmQInfo_full, 4), 1u) << "the entry is read first";

  // The scheduler values 300, 7, 5, 1 and 1 come back as weight, shaping step, priority, shaped
  // and max_neg_time_sel; setting unused4 and unused5 to 9 changes none of them.
  qim_sched_params p = sched(300, 7, 5, 1, 1);
  p.unused4 = p.unused5 = 9;
  EXPECT_EQ(tev_qim_iqs_queue_scheduler_config(0, 0, 4, &p), ERR_ASIC_SW_OK);
  qim_queue_cfg_info info{};
  info.wait_time = 0x77;
  EXPECT_EQ(tev_qim_get_iqs_queue_config(0, 0, 4, &info), ERR_ASIC_SW_OK);
  // The six thresholds read back are those the queue_cfg(5) configuration above wrote into the
  // threshold memory.
  EXPECT_EQ(info.common_threshold0, 0x505u);
  EXPECT_EQ(info.resv_threshold0, 0x303u);
  EXPECT_EQ(info.common_threshold1, 0x606u);
  EXPECT_EQ(info.resv_threshold1, 0x404u);
  EXPECT_EQ(info.common_threshold2, 0x202u);
  EXPECT_EQ(info.resv_threshold2, 0x101u);
  EXPECT_EQ(info.weight, 300u);
  EXPECT_EQ(info.shaping_step, 7u);
  EXPECT_EQ(info.priority, 5u);
  EXPECT_EQ(info.shaped, 1u);
  EXPECT_EQ(info.max_neg_time_sel, 1u);
  EXPECT_EQ(info.wait_time, 0x77u) << "not written by the IQS read";

  // queue_cfg(0) rewrites the same queue with both enables cleared.
  c = queue_cfg(0);
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, 4, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IqmQInfo_fillEn, 4), 0u);
  EXPECT_EQ(get(fld::IqmQInfo_drainEn, 4), 0u);
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IqsQueues, AQueueWithoutThresholdEntryIsProgrammedThenRefused) {
  // The queue index lies four past the end of the threshold memory yet inside the queue table, so
  // only the threshold step can fail.
  const u32 queue = entries(reg::IqmQThrshldMem) + 4;
  ASSERT_LT(queue, entries(reg::IqmQInfo));
  qim_queue_cfg c = queue_cfg(1);
  watch();
  // The queue entry is still written, and the log holds the queue entry then a threshold entry at
  // the same index, whose out-of-bound status is what the call returns.
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, queue, &c), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(get(fld::IqmQInfo_startAddr, queue), 0x120u);
  const std::vector<std::pair<u16, u32>> want = {{reg::IqmQInfo, queue}, {reg::IqmQThrshldMem, queue}};
  EXPECT_EQ(entry_writes(), want);
}

TEST_F(IqsQueues, TheQueueEntryIsWrittenWhateverItsReadGave) {
  qim_queue_cfg c = queue_cfg(1);
  watch();
  // The read of the queue entry fails, yet the entry is written anyway with start address 0x120,
  // the call returns the read error and no threshold entry follows.
  kelfault::fail_nth("asic_reg_read", reg::IqmQInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, 2, &c), ERR_ASIC_HW_DEVICE_ACCESS);
  const std::vector<std::pair<u16, u32>> want = {{reg::IqmQInfo, 2}};
  EXPECT_EQ(entry_writes(), want) << "no thresholds after a failure";
  EXPECT_EQ(get(fld::IqmQInfo_startAddr, 2), 0x120u);
  // The every-entry number is not a queue.
  watch();
  // 0xFFFF is refused as out of bound before any register access.
  EXPECT_EQ(tev_qim_iqs_queue_config(0, 0, 0xFFFF, &c), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(IqsQueues, SchedulerSettingFailureWritesNothing) {
  qim_sched_params p = sched(1, 0x100, 1, 0, 0);  // step is 8 bits
  watch();
  // The width check on 0x100 comes before any write, so the log stays empty.
  EXPECT_EQ(tev_qim_iqs_queue_scheduler_config(0, 0, 3, &p), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(IqsQueues, EnableAndBcnReferenceAreSingleFields) {
  put(fld::IqmQInfo_drainEn, 1, 6);
  put(fld::IqmQInfo_fillEn, 1, 6);
  // Disabling with 0 clears only fillEn; drainEn keeps its 1.
  EXPECT_EQ(tev_qim_iqs_queue_enable(0, 0, 6, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IqmQInfo_fillEn, 6), 0u);
  EXPECT_EQ(get(fld::IqmQInfo_drainEn, 6), 1u);
  EXPECT_EQ(tev_qim_iqs_queue_set_bcn_ref_threshold(0, 0, 3, 65535), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IqmBcnQRef_qRef, 3), 65535u);
  // 65536 does not fit the reference field, so the call fails and 65535 stays.
  EXPECT_EQ(tev_qim_iqs_queue_set_bcn_ref_threshold(0, 0, 3, 65536), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::IqmBcnQRef_qRef, 3), 65535u);
}

TEST_F(IqsQueues, BcnFactorsAreAProportionOfTheFieldWidth) {
  const struct {
    u32 percent;
    u32 factor;
  } rows[] = {{100, 4}, {50, 2}, {0, 0}, {250, 4}, {24, 0}, {25, 1}, {0x40000000, 4}, {0xFFFFFFFF, 4}};
  // avgDivide is set to 9 on profile 17 so the final check shows it survives every write.
  put(fld::AqmRedProfileMapTable_avgDivide, 9, 17);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.percent);
    // The three values are the enable, the reference percent and the minimum percent, here 100
    // minus the capped reference, so percent 24 expects a minimum factor of 4 * 76 / 100 = 3.
    const u32 params[3] = {1, row.percent, 100 - std::min(row.percent, 100u)};
    EXPECT_EQ(tev_qim_set_bcn_queue_parameters(0, 0, 17, params), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmRedProfileMapTable_bcnEn, 17), 1u);
    EXPECT_EQ(get(fld::AqmRedProfileMapTable_bcnQrefFactor, 17), row.factor);
    EXPECT_EQ(get(fld::AqmRedProfileMapTable_bcnQMinFactor, 17),
              4 * (100 - std::min(row.percent, 100u)) / 100);
  }
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_avgDivide, 17), 9u) << "the profile is read first";
  // An enable of 2 is too wide for bcnEn, and the call stops before writing.
  const u32 bad_enable[3] = {2, 0, 0};
  watch();
  EXPECT_EQ(tev_qim_set_bcn_queue_parameters(0, 0, 17, bad_enable), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_qim_set_bcn_queue_parameters(0, 0, 17, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IqsQueues, BcnPortSpeedCodes) {
  const struct {
    s32 mbps;
    u32 code;
  } rows[] = {{10000, 0}, {1000, 1}, {100, 2},  {10, 3},     {100000, 4}, {40000, 5},
              {0, 6},     {2500, 8}, {5000, 9}, {25000, 10}, {50000, 11}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mbps);
    const tev_status st = tev_qim_set_bcn_port_speed(0, 0, 7, row.mbps);
    // On the VN variant the field holds 3 bits, so codes 8 and above fail the width check.
    if (kVariant == variant::VN && row.code >= 8) {
      EXPECT_EQ(st, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH) << "a 3-bit field";
      continue;
    }
    EXPECT_EQ(st, ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmRedPortSpeed_portSpeed, 7), row.code);
  }
  // Speeds with no code, such as 20000, -1 and 1, are refused as invalid before any access.
  for (s32 other : {20000, -1, 1}) {
    watch();
    EXPECT_EQ(tev_qim_set_bcn_port_speed(0, 0, 7, other), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

TEST_F(IqsQueues, BcnSamplingRateIsBuiltFromZero) {
  // The register starts as all ones; afterwards every bit above the two lowest is 0, so nothing of
  // the old word survives.
  poke(reg::AqmRedBcnSample, 0, 0, 0xFFFFFFFF);
  const u32 rate[2] = {1, 0};
  // rate[0] goes to sampleRandRange and rate[1] to baseSampleByteCnt.
  EXPECT_EQ(tev_qim_set_bcn_sampling_rate(0, 0, rate), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRedBcnSample_sampleRandRange), 1u);
  EXPECT_EQ(get(fld::AqmRedBcnSample_baseSampleByteCnt), 0u);
  EXPECT_EQ(word(reg::AqmRedBcnSample) & ~3u, 0u) << "built from zero";
  const u32 too_wide[2] = {2, 0};
  watch();
  // A range of 2 does not fit and the call writes nothing.
  EXPECT_EQ(tev_qim_set_bcn_sampling_rate(0, 0, too_wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

// The single-field reads test their index against the table themselves.
TEST_F(IqsQueues, TableReadsRefuseAnIndexBeyondTheTable) {
  // Each read is first tried at the last valid index of its own table, then at the count itself.
  const u32 queues = entries(reg::IqmQInfo), ports = entries(reg::IqmPCngstnMap);
  const u32 enq = entries(reg::IqmQueuePktEnqStats), drop = entries(reg::IqmQueuePktDrpStats);
  put(fld::IqmQInfo_empty, 1, queues - 1);
  put(fld::IqmPCngstnMap_perPortPerCoSCongstnMap, 0xA5, ports - 1);
  put(fld::IqmQueueByteEnqStats_value, 0x1234, enq - 1);
  put(fld::IqmQueuePktDrpStats_value, 0x4321, drop - 1);
  u8 empty = 0;
  u16 map = 0;
  u64 value = 0;
  EXPECT_EQ(tev_qim_iqs_queue_empty_check(0, 0, queues - 1, &empty), ERR_ASIC_SW_OK);
  EXPECT_EQ(empty, 1u);
  EXPECT_EQ(tev_qim_get_port_iqm_congestion_map(0, 0, ports - 1, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(map, 0xA5u);
  // The last argument picks the memory: with 0 the read returns what was put in the byte enqueue
  // memory, with 1 the packet drop memory; the bound for both enqueue reads is the packet enqueue
  // memory's count.
  EXPECT_EQ(tev_qim_get_iqs_queue_enq_stats(0, 0, enq - 1, &value, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(value, 0x1234u);
  EXPECT_EQ(tev_qim_get_iqs_queue_drop_stats(0, 0, drop - 1, &value, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(value, 0x4321u);

  watch();
  empty = 7;
  map = 7;
  value = 7;
  // Out-of-range indexes are refused before any register access, and most outputs keep their 7;
  // only the congestion map is overwritten, with 0.
  EXPECT_EQ(tev_qim_iqs_queue_empty_check(0, 0, queues, &empty), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(empty, 7u);
  EXPECT_EQ(tev_qim_get_port_iqm_congestion_map(0, 0, ports, &map), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(map, 0u) << "the map is stored whatever the read gave";
  EXPECT_EQ(tev_qim_get_iqs_queue_enq_stats(0, 0, enq, &value, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_iqs_queue_drop_stats(0, 0, drop, &value, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_qim_get_iqs_queue_enq_stats(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_port_iqm_congestion_map(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Clearing the congestion map at the last port zeroes its field.
  EXPECT_EQ(tev_qim_clear_port_iqm_congestion_map(0, 0, ports - 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IqmPCngstnMap_perPortPerCoSCongstnMap, ports - 1), 0u);
}

TEST_F(IqsQueues, QueueStatisticsReadNineCounters) {
  // The eight byte-enqueue counters get distinct values above 32 bits so a truncated or swapped
  // copy would show.
  const kel_field_ref counters[] = {
      fld::IqmStQueueByteEnqStats_acceptCnt0,          fld::IqmStQueueByteEnqStats_dropCnt0,
      fld::IqmStQueueByteEnqStats_acceptCnt1,          fld::IqmStQueueByteEnqStats_dropCnt1,
      fld::IqmStQueueByteEnqStats_acceptCnt2,          fld::IqmStQueueByteEnqStats_dropCnt2,
      fld::IqmStQueueByteEnqStats_outOfSoftBufDropCnt, fld::IqmStQueueByteEnqStats_maxQebDropCnt,
  };
  const u64 wide = kVariant == variant::VN ? 0x300000000ull : 0xA0000000000ull;  // above 32 bits
  for (size_t i = 0; i < std::size(counters); ++i) put(counters[i], wide + i, 5);
  put(fld::IqmDtsQueueBufCounters_queueBufCnt, 0xBEEF, 5);
  // Queue 4 gets a different buffer count so the read is seen to use queue 5 only.
  put(fld::IqmDtsQueueBufCounters_queueBufCnt, 0xDEAD, 4);
  iqm_queue_stats s{};
  EXPECT_EQ(tev_qim_get_iqm_queue_stats(0, 0, 5, &s), ERR_ASIC_SW_OK);
  const u64 got[] = {s.acceptCnt0, s.dropCnt0, s.acceptCnt1,          s.dropCnt1,
                     s.acceptCnt2, s.dropCnt2, s.outOfSoftBufDropCnt, s.maxQebDropCnt};
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], wide + i) << i;
  EXPECT_EQ(s.queueBufCnt, 0xBEEFu);
  EXPECT_EQ(tev_qim_get_iqm_queue_stats(0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

using IqsQueuesDeathTest = IqsQueues;
TEST_F(IqsQueuesDeathTest, ACounterWiderThan64BitsEndsTheProcess) {
  // Widening one counter field to 65 bits trips the assertion that counters fit 64 bits, which
  // ends the process.
  kelfault::set_field_width(reg::IqmStQueueByteEnqStats, fld::IqmStQueueByteEnqStats_acceptCnt1.index, 65);
  iqm_queue_stats s{};
  EXPECT_DEATH(tev_qim_get_iqm_queue_stats(0, 0, 5, &s), "width <= kMaxCounterBits");
}

TEST_F(IqsQueues, ClearingAQueueTouchesItsShareOfEachCounter) {
  watch();
  // Queue 2 owns enqueue entries 12 to 17, six per queue, drop entries 6 to 8, three per queue,
  // and dequeue entry 2, each in both the packet and byte memories: twenty writes with none
  // repeated.
  EXPECT_EQ(tev_qim_iqs_clear_queue_stats(0, 0, 2, 99), ERR_ASIC_SW_OK);
  std::set<std::pair<u16, u32>> want;
  for (u32 e = 12; e <= 17; ++e)
    want.insert({reg::IqmQueuePktEnqStats, e}), want.insert({reg::IqmQueueByteEnqStats, e});
  for (u32 e = 6; e <= 8; ++e)
    want.insert({reg::IqmQueuePktDrpStats, e}), want.insert({reg::IqmQueueByteDrpStats, e});
  want.insert({reg::IqmQueuePktDeqStats, 2});
  want.insert({reg::IqmQueueByteDeqStats, 2});
  const auto got = entry_writes();
  EXPECT_EQ((std::set<std::pair<u16, u32>>(got.begin(), got.end())), want);
  EXPECT_EQ(got.size(), want.size());

  // The data and CPU clears touch the same enqueue and drop entries but leave both dequeue
  // counters, so they make 18 writes.
  for (auto op : {tev_qim_clear_iqs_data_stats, tev_qim_clear_iqs_cpu_stats}) {
    watch();
    EXPECT_EQ(op(0, 0, 2, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(entry_writes().size(), want.size() - 2) << "no dequeue counters";
  }
  // The first failing write ends the clear.
  watch();
  // The second byte-enqueue write is made to fail, and by then only four entry writes are logged.
  kelfault::fail_nth("asic_reg_write", reg::IqmQueueByteEnqStats, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_iqs_clear_queue_stats(0, 0, 2, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(entry_writes().size(), 4u);
}

TEST_F(IqsQueues, ClearsRefuseAQueueSystemWithoutQueuesOrAQueueBeyondIt) {
  watch();
  // With a queue table of zero entries both clears return an unexpected-configuration error and
  // write nothing; a queue equal to the table's count is then refused as out of bound.
  kelfault::set_entries(reg::IqmQInfo, 0);
  EXPECT_EQ(tev_qim_iqs_clear_queue_stats(0, 0, 0, 0), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  EXPECT_EQ(tev_qim_clear_iqs_cpu_stats(0, 0, 0, 0), ERR_ASIC_SW_UNEXPECTED_CONFIG);
  EXPECT_EQ(writes_logged(), 0u);
  watch();
  EXPECT_EQ(tev_qim_iqs_clear_queue_stats(0, 0, entries(reg::IqmQInfo), 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(IqsQueues, ClearingAllZeroesEveryCounterMemory) {
  const u16 memories[] = {reg::IqmQueuePktEnqStats,  reg::IqmQueueByteEnqStats, reg::IqmQueuePktDrpStats,
                          reg::IqmQueueByteDrpStats, reg::IqmQueuePktDeqStats,  reg::IqmQueueByteDeqStats};
  for (u16 m : memories) poison(m);
  watch();
  // Clearing all writes each of the six memories once, in this order, at index 0xFFFF, the
  // every-entry number, and every memory then reads 0 at its corners.
  EXPECT_EQ(tev_qim_iqs_clear_all_queue_stats(0), ERR_ASIC_SW_OK);
  for (u16 m : memories) EXPECT_TRUE(corners_hold(m, 0));
  std::vector<std::pair<u16, u32>> want;
  for (u16 m : memories) want.emplace_back(m, 0xFFFFu);
  EXPECT_EQ(entry_writes(), want);
}

TEST_F(IqsQueues, PoolCounts) {
  u32 n = 0;
  // Setting the reserved pool count makes it read back as 2048.
  EXPECT_EQ(tev_qim_iqs_set_resv_pool_alloc_cnt(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_iqs_get_resv_pool_alloc_cnt(0, 0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 2048u);
  put(fld::IqmDpuCmnPoolAllocCnt_cmnCnt, 77);
  // The common pool count is preset to 77, and after the DPU common-pool configuration the DPU
  // reserved count reads 0, overwriting the 5 put in n.
  EXPECT_EQ(tev_qim_iqs_dpu_config_common_pool_count(0), ERR_ASIC_SW_OK);
  n = 5;
  EXPECT_EQ(tev_qim_iqs_get_dpu_resv_pool_alloc_cnt(0, 0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 0u);
  // A failing field read returns the error and leaves n at 5.
  kelfault::fail_nth("asic_reg_field_read", reg::IqmResvPoolAllocCnt, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  n = 5;
  EXPECT_EQ(tev_qim_iqs_get_resv_pool_alloc_cnt(0, 0, &n), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(tev_qim_iqs_get_resv_pool_alloc_cnt(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IqsQueues, CapabilityAndStubs) {
  u32 cap[11];
  std::fill(std::begin(cap), std::end(cap), 0xEEEEEEEE);
  // Of the eleven words only the first ten are written; the last keeps its fill value.
  EXPECT_EQ(tev_qim_get_iqs_capability_info(cap), ERR_ASIC_SW_OK);
  const u32 want[11] = {8, 0, 8, 16, 80, 20, 100, 1, 1, 1, 0xEEEEEEEE};
  EXPECT_TRUE(std::equal(std::begin(cap), std::end(cap), std::begin(want)));
  EXPECT_EQ(tev_qim_get_iqs_capability_info(nullptr), ERR_ASIC_SW_NULL_PARAM);
  watch();
  // The mode and stat helpers return fixed values, the max-value getters store 0 through their
  // pointers, and none of them touches a register.
  EXPECT_EQ(_tev_qim_e_get_iqs_mode(), 0u);
  EXPECT_EQ(_tev_qim_iqs_is_stub_mode(), 1u);
  EXPECT_EQ(tev_qim_iqs_stat_config(), 0u);
  u16 max = 9;
  EXPECT_EQ(tev_qim_reg_get_iqs_enq_bytes_max_val(0, &max), 0u);
  EXPECT_EQ(max, 0u);
  max = 9;
  EXPECT_EQ(tev_qim_reg_get_iqs_enq_pkts_max_val(0, &max), 0u);
  EXPECT_EQ(max, 0u);
  EXPECT_EQ(accesses_logged(), 0u);
}

// Each getter gives the register's entry count; some zero the output first.
struct getter_row {
  const char* name;
  tev_status (*op)(u32, u32*);
  u16 reg;
  bool zeroes_first;
};
// The same register may appear twice, as IqmQosLblLkpMem does for two getters that differ only in
// zeroes_first.
const getter_row kGetters[] = {
    {"iqs_queue_info", tev_get_iqs_queue_info_num_entries, reg::IqmQInfo, true},
    {"iqs_queue_mem", tev_get_iqs_queue_mem_num_entries, reg::IqmQueueMem, true},
    {"iqs_dpu_queue_mem", tev_get_iqs_dpu_queue_mem_num_entries, reg::IqmDpuQueueMem, true},
    {"ipf_info", tev_get_ipf_info_num_entries, reg::IpfContextInfo, false},
    {"ipf_port_info", tev_get_ipf_port_info_num_entries, reg::IpfPortInfo, false},
    {"ipf_port_fifo", tev_get_ipf_port_fifo_num_entries, reg::IpfPortFifo, false},
    {"ipf_rcp_fifo", tev_get_ipf_rcp_fifo_num_entries, reg::IpfRcpFifo, false},
    {"pbc_pes_time_wheel", tev_qim_get_pbc_pes_time_wheel_num_entries, reg::PbcPesTimeWheel, false},
    {"sqs_stacklocal_info", tev_get_sqs_stacklocal_queue_table_info_num_entries, reg::SqsStackLocalQTableInfo,
     true},
    {"sqs_enqfc_info", tev_get_sqs_enqfc_queue_table_info_num_entries, reg::SqsEnqFcQTableInfo, true},
    {"sqs_dpu_info", tev_get_sqs_dpu_queue_table_info_num_entries, reg::SqsDpuQTableInfo, true},
    {"sqs_stacklocal_table", tev_get_sqs_stacklocal_queue_table_num_entries, reg::SqsQueueTable, true},
    {"sqs_enqfc_table", tev_get_sqs_enqfc_queue_table_num_entries, reg::SqsEnqFcQueueTable, false},
    {"sqs_dpu_table", tev_get_sqs_dpu_queue_table_num_entries, reg::SqsDpuQueueTable, true},
    {"sqs_queue_scheduler", tev_get_sqs_queue_scheduler_num_entries, reg::SqsQueueSchedulerRegister, false},
    {"sqs_group_scheduler", tev_get_sqs_group_scheduler_num_entries, reg::SqsGroupSchedulerRegister, false},
    {"sqs_dpu_queue_scheduler", tev_get_sqs_dpu_queue_scheduler_num_entries,
     reg::SqsDpuQueueSchedulerRegister, true},
    {"sqs_dpu_group_scheduler", tev_get_sqs_dpu_group_scheduler_num_entries,
     reg::SqsDpuGroupSchedulerRegister, true},
    {"num_iqm_qoslabel", tev_get_num_iqm_qoslabel, reg::IqmQosLblLkpMem, true},
    {"iqs_qos_lookup", tev_get_num_entries_iqs_qos_lookup_table, reg::IqmQosLblLkpMem, false},
    {"sqs_qos_lookup", tev_get_num_entries_sqs_qos_lookup_table, reg::SqsStack0LocalQosLabelTable, false},
};

TEST_F(IqsQueues, EntryCountGetters) {
  for (const auto& row : kGetters) {
    SCOPED_TRACE(row.name);
    u32 n = 0;
    EXPECT_EQ(row.op(0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, entries(row.reg));
    EXPECT_EQ(row.op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // The count lookup for the row's register is made to fail once; the getter passes on
    // ERR_ASIC_SW_REG_INVALID, and the output is 0 or the 0x5EED seed as zeroes_first says.
    kelfault::fail_nth("asic_get_reg_num_entries", row.reg, 1, ERR_ASIC_SW_REG_INVALID);
    n = 0x5EED;
    EXPECT_EQ(row.op(0, &n), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(n, row.zeroes_first ? 0u : 0x5EEDu);
  }
  u32 n = 0;
  // The general getter takes a register directly and refuses register 0.
  EXPECT_EQ(tev_get_num_entries(0, reg::SqsDpuCredits, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, entries(reg::SqsDpuCredits));
  EXPECT_EQ(tev_get_num_entries(0, 0, &n), ERR_ASIC_SW_REG_INVALID);
  // The core-queue family has no entries.
  for (auto op : {tev_get_sqs_core_queue_table_info_num_entries, tev_get_sqs_core_queue_table_num_entries}) {
    // n is seeded with 9 so the 0 is seen to be written, while a null pointer is still refused.
    n = 9;
    EXPECT_EQ(op(0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace
