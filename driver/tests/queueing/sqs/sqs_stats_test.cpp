// SQS queue statistics: counter reads from either set, single and family clears.
#include <set>

#include "queueing/qim_fixture.h"

namespace {

// Empty subclass of Qim that gives these tests their own suite name; put, get, watch, entry_writes
// and the other helpers used below come from Qim.
class SqsStats : public Qim {};

// One row per counter reader. The enq_a/drop_a fields live in the Statistics register and
// enq_b/drop_b in StatB. first is the table entry of the reader's queue 0, so queue q reads entry
// first + q.
struct reader_row {
  const char* name;
  tev_status (*read)(u32, u32, u32, u32, sqs_enq_drop_stats*);
  kel_field_ref enq_a, drop_a, enq_b, drop_b;  // a: Statistics, b: StatB
  u32 first;
};
// The stack and local readers share the same two registers, with local queues starting at entry
// 16. enqfc has its own pair of registers.
const reader_row kReaders[] = {
    {"stack", tev_qim_get_sqs_stack_enq_drop_stats, fld::SqsEnqDropStatistics_queueEnqStat,
     fld::SqsEnqDropStatistics_queueDropStat, fld::SqsEnqDropStatB_queueEnqStat,
     fld::SqsEnqDropStatB_queueDropStat, 0},
    {"local", tev_qim_get_sqs_local_enq_drop_stats, fld::SqsEnqDropStatistics_queueEnqStat,
     fld::SqsEnqDropStatistics_queueDropStat, fld::SqsEnqDropStatB_queueEnqStat,
     fld::SqsEnqDropStatB_queueDropStat, 16},
    {"enqfc", tev_qim_get_sqs_enqfc_enq_drop_stats, fld::SqsEnqFcEnqDropStatistics_queueEnqStat,
     fld::SqsEnqFcEnqDropStatistics_queueDropStat, fld::SqsEnqFcEnqDropStatB_queueEnqStat,
     fld::SqsEnqFcEnqDropStatB_queueDropStat, 0},
};

TEST_F(SqsStats, TheSelectorPicksTheCounterSet) {
  for (const auto& r : kReaders) {
    SCOPED_TRACE(r.name);
    // Queue 3 maps to entry 3 for stack and enqfc, and to entry 16 + 3 = 19 for local.
    const u32 entry = r.first + 3;
    // Each set gets distinct values so a read from the wrong set fails. The Statistics values need
    // more than 32 bits, so a truncated read would also fail.
    put(r.enq_a, 0x40000000001ull, entry);
    put(r.drop_a, 0x40000000002ull, entry);
    put(r.enq_b, 0x123456789ull, entry);
    put(r.drop_b, 0x987654321ull, entry);
    // The untouched words get sentinels to prove the reader fills only the two counts.
    // use_statistics_set = 0 selects the B set.
    sqs_enq_drop_stats rec{};
    rec.untouched[0] = 0xAAAA;
    rec.untouched[1] = 0xBBBB;
    rec.use_statistics_set = 0;
    EXPECT_EQ(r.read(0, 0, 3, 77, &rec), ERR_ASIC_SW_OK);
    EXPECT_EQ(rec.enq_count, 0x123456789ull);
    EXPECT_EQ(rec.drop_count, 0x987654321ull);
    rec.use_statistics_set = 1;
    EXPECT_EQ(r.read(0, 0, 3, 77, &rec), ERR_ASIC_SW_OK);
    EXPECT_EQ(rec.enq_count, 0x40000000001ull);
    EXPECT_EQ(rec.drop_count, 0x40000000002ull);
    EXPECT_EQ(rec.untouched[0], 0xAAAAu);
    EXPECT_EQ(rec.untouched[1], 0xBBBBu);
    // A null record is refused before any count is stored.
    EXPECT_EQ(r.read(0, 0, 3, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // A failed read leaves the record as it was.
    kelfault::fail_nth("asic_reg_read", r.enq_a.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    // enq_count is preset so that any store after the failed register read would show.
    rec.enq_count = 1;
    EXPECT_EQ(r.read(0, 0, 3, 0, &rec), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(rec.enq_count, 1u);
  }
  // Local queue 3 from the B set is entry 19 of SqsEnqDropStatB.
  watch();
  sqs_enq_drop_stats rec{};
  EXPECT_EQ(tev_qim_get_sqs_local_enq_drop_stats(0, 0, 3, 0, &rec), ERR_ASIC_SW_OK);
  // Exactly one read of SqsEnqDropStatB is expected, at entry 19 (16 + 3).
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::SqsEnqDropStatB), 1u);
  EXPECT_EQ(zemsim_test::log().front().address, addr(reg::SqsEnqDropStatB, 0, 0, 19));
  // Local queue 16 lands beyond the table.
  EXPECT_EQ(tev_qim_get_sqs_local_enq_drop_stats(0, 0, 16, 0, &rec), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// writes lists the expected (register, entry) pairs, in order, for a clear of queue 2.
struct clear_row {
  const char* name;
  tev_status (*clear)(u32, u32, u32);
  std::vector<std::pair<u16, u32>> writes;  // for queue 2
};

TEST_F(SqsStats, SingleQueueClears) {
  // Stack queue 2 is entry 2 in both sets; local queue 2 is entry 16 + 2 = 18.
  const std::vector<std::pair<u16, u32>> stack = {{reg::SqsEnqDropStatistics, 2}, {reg::SqsEnqDropStatB, 2}};
  const std::vector<std::pair<u16, u32>> local = {{reg::SqsEnqDropStatistics, 18},
                                                  {reg::SqsEnqDropStatB, 18}};
  const clear_row rows[] = {
      {"stack data", tev_qim_clear_sqs_stack_data_stats, stack},
      {"stack cpu", tev_qim_clear_sqs_stack_cpu_stats, stack},
      {"local data", tev_qim_clear_sqs_local_data_stats, local},
      {"local cpu", tev_qim_clear_sqs_local_cpu_stats, local},
      {"enqfc",
       tev_qim_clear_sqs_enqfc_stats,
       {{reg::SqsEnqFcEnqDropStatistics, 2}, {reg::SqsEnqFcEnqDropStatB, 2}}},
      {"stacklocal queue",
       tev_qim_sqs_clear_stacklocal_queue_stats,
       {{reg::SqsEnqDropStatistics, 2},
        {reg::SqsEnqDropStatB, 2},
        {reg::SqsPerQueueDequeueStat, 2},
        {reg::SqsPerQueueDequeueStatB, 2}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    watch();
    // Clean run: the logged entry writes must match the row exactly, in order.
    EXPECT_EQ(r.clear(0, 0, 2), ERR_ASIC_SW_OK);
    EXPECT_EQ(entry_writes(), r.writes);
    watch();
    // Second run: the first write fails. Exactly one logged write means the failing write is
    // recorded and nothing after it is attempted.
    kelfault::fail_nth("asic_reg_write", 0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.clear(0, 0, 2), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(entry_writes().size(), 1u) << "the first failure ends the clear";
  }
  // Clearing stack queue 0 leaves local queue 0.
  put(fld::SqsEnqDropStatistics_queueEnqStat, 5, 16);
  put(fld::SqsEnqDropStatistics_queueEnqStat, 5, 0);
  EXPECT_EQ(tev_qim_clear_sqs_stack_data_stats(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SqsEnqDropStatistics_queueEnqStat, 0), 0u);
  EXPECT_EQ(get(fld::SqsEnqDropStatistics_queueEnqStat, 16), 5u);
  // The every-entry number is not a queue.
  watch();
  // 0xFFFF is the whole-table entry the family clears use. A single-queue clear rejects it before
  // any register access.
  EXPECT_EQ(tev_qim_clear_sqs_enqfc_stats(0, 0, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(SqsStats, FamilyClears) {
  // The local and enqfc queue counts come from the table-info registers. The per-queue dequeue
  // tables hold the stack/local queues first and the enqfc queues after them.
  const u32 local = entries(reg::SqsStackLocalQTableInfo), enqfc = entries(reg::SqsEnqFcQTableInfo);
  watch();
  EXPECT_EQ(tev_qim_sqs_clear_all_enqfc_queue_stats(0), ERR_ASIC_SW_OK);
  // An enqfc family clear writes both enq/drop registers whole (entry 0xFFFF), then each enqfc
  // dequeue entry at offset local + q in both dequeue sets.
  std::vector<std::pair<u16, u32>> want = {{reg::SqsEnqFcEnqDropStatistics, 0xFFFF},
                                           {reg::SqsEnqFcEnqDropStatB, 0xFFFF}};
  for (u32 q = 0; q < enqfc; ++q) {
    want.emplace_back(reg::SqsPerQueueDequeueStat, local + q);
    want.emplace_back(reg::SqsPerQueueDequeueStatB, local + q);
  }
  EXPECT_EQ(entry_writes(), want);
  // The last entry is local + enqfc - 1 = 39, so the fixture's two counts sum to 40.
  EXPECT_EQ(want.back().second, 39u);

  watch();
  EXPECT_EQ(tev_qim_sqs_clear_all_stacklocal_queue_stats(0), ERR_ASIC_SW_OK);
  want = {{reg::SqsEnqDropStatistics, 0xFFFF}, {reg::SqsEnqDropStatB, 0xFFFF}};
  // The stack/local family uses dequeue entries 0 to local - 1 and no offset.
  for (u32 q = 0; q < local; ++q) {
    want.emplace_back(reg::SqsPerQueueDequeueStat, q);
    want.emplace_back(reg::SqsPerQueueDequeueStatB, q);
  }
  EXPECT_EQ(entry_writes(), want);

  watch();
  EXPECT_EQ(tev_qim_sqs_clear_all_dpu_queue_stats(0), ERR_ASIC_SW_OK);
  // The DPU family is four whole-table writes with no per-queue loop.
  want = {{reg::SqsDpuEnqDropStatistics, 0xFFFF},
          {reg::SqsDpuEnqDropStatB, 0xFFFF},
          {reg::SqsPerDpuQueueDequeueStat, 0xFFFF},
          {reg::SqsPerDpuQueueDequeueStatB, 0xFFFF}};
  EXPECT_EQ(entry_writes(), want);

  // A failed count or write ends a family clear.
  watch();
  // If the enqfc count read fails, the clear stops before its first write.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::SqsEnqFcQTableInfo, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_sqs_clear_all_enqfc_queue_stats(0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(writes_logged(), 0u);
  watch();
  // The third write to SqsPerQueueDequeueStatB fails after 2 whole-table writes and three queue
  // pairs, giving 2 + 6 logged writes, the failed write included.
  kelfault::fail_nth("asic_reg_write", reg::SqsPerQueueDequeueStatB, 3, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_sqs_clear_all_stacklocal_queue_stats(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(entry_writes().size(), 2u + 6u);
}

}  // namespace
