// Health check: FIFO probes and the free-list and free-queue probes.
#include "qc_fixture.h"

namespace {

// Fixture for the list and FIFO probes; it adds only the ASIC number that every probe here takes
// by address.
class QcLists : public Qc {
 protected:
  // Held as a member so its address can be passed; 0 is why every expected log line reads
  // "asic=0".
  const u32 asic = 0;
};

// Terminator of a role table: a row whose register is REG_ID_END ends the walk over the rows.
constexpr qc_field_row kEnd{REG_ID_END, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0};
// Turns a field reference into a table row with expected value 0; the probes here take each row's
// role from its position in the table.
constexpr qc_field_row row(const kel_field_ref& f) { return {f.reg, f.id, f.index, 0}; }
// Fills a role slot with no field behind it. In kIqmQInfo it stands where
// FifoDescriptorWithADepthRole puts qDepth, and in kCentral where LinkedFreeListCountRole puts the
// count.
constexpr qc_field_row absent(u16 r) { return {r, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0}; }

// The positions give the roles: start, end, read pointer, write pointer, empty, full, then the
// depth slot, which here is left without a field.
const qc_field_row kIqmQInfo[] = {row(fld::IqmQInfo_startAddr), row(fld::IqmQInfo_endAddr),
                                  row(fld::IqmQInfo_rdPtr),     row(fld::IqmQInfo_wrPtr),
                                  row(fld::IqmQInfo_empty),     row(fld::IqmQInfo_full),
                                  absent(reg::IqmQInfo),        kEnd};

// Prefix of every IqmQInfo message in the first test, for entry e of instance 0, core 0.
std::string iqm_at(u32 e) {
  return "IqmQInfo (asic=0 core=0 tla_inst=0 reg_inst=0 reg_idx = " + std::to_string(e) + "): ";
}

// Each case plants one descriptor in entry 3, while every other entry is kept idle, so any line
// must come from entry 3.
TEST_F(QcLists, FifoDescriptorChecksPointersRangesFullAndEmpty) {
  struct case_row {
    const char* name;
    u32 start, end, rd, wr, empty, full;
    u32 mask;
    std::vector<std::string> messages;  // for entry 3
  };
  // Worked cases: "below start" has start 4 with both pointers at 3, so both are flagged, read
  // first. "masked" has rd 0x4003, and 0x4003 & 0x3FFF is 3, which equals wr 3, so nothing is
  // reported.
  const case_row cases[] = {
      {"idle", 2, 9, 5, 5, 1, 0, 0xFFFFFFFF, {}},
      {"pointers apart", 2, 9, 5, 6, 1, 0, 0xFFFFFFFF, {"readPtr(0x5) is not equal to writPtr(0x6)."}},
      {"below start",
       4,
       9,
       3,
       3,
       1,
       0,
       0xFFFFFFFF,
       {"readPtr 0x3 less than startPtr 0x4.", "writePtr 0x3 less than startPtr 0x4."}},
      {"above end",
       0,
       9,
       10,
       10,
       1,
       0,
       0xFFFFFFFF,
       {"readPtr 0xa greater than endPtr 0x9.", "writePtr 0xa greater than endPtr 0x9."}},
      {"masked", 0, 9, 0x4003, 3, 1, 0, 0x3FFF, {}},
      {"full and not empty", 0, 9, 1, 1, 0, 1, 0xFFFFFFFF, {"full is not clear.", "empty is not set."}},
  };
  for (const case_row& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the run total, so each case's lines number from 1, as the expected lines built with i
    // + 1 assume.
    tev_qc_init_api();
    // The log is reopened with "w+" in each case, which truncates it, so lines() sees only this
    // case.
    open_log();
    // With empty set and every other field zero, entries other than 3 pass all checks.
    plant_all(fld::IqmQInfo_empty, 1);
    plant(fld::IqmQInfo_startAddr, c.start, 3);
    plant(fld::IqmQInfo_endAddr, c.end, 3);
    plant(fld::IqmQInfo_rdPtr, c.rd, 3);
    plant(fld::IqmQInfo_wrPtr, c.wr, 3);
    plant(fld::IqmQInfo_empty, c.empty, 3);
    plant(fld::IqmQInfo_full, c.full, 3);
    // Seeded with 99 to show that the probe stores its own count and does not add to the caller's.
    u32 count = 99;
    EXPECT_EQ(tev_qc_fifo_info_with_mask(&asic, 0, reg::IqmQInfo, c.mask, &count, kIqmQInfo), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, c.messages.size());
    std::vector<std::string> want;
    // Message i is the (i+1)th mismatch of the run, so its running total is i + 1.
    for (size_t i = 0; i < c.messages.size(); ++i) want.push_back(line_of(iqm_at(3) + c.messages[i], i + 1));
    EXPECT_EQ(lines(), want);
    close_log();
  }
  // A failed read ends the probe at that coordinate; the count stays. Each
  // coordinate's entry is read once, its roles taken from the image.
  kelfault::reset();
  // Only the second whole-entry read of IqmQInfo fails.
  kelfault::fail_nth("asic_reg_read", reg::IqmQInfo, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 count = 42;
  // The probe stops at the failed coordinate and returns the read status.
  EXPECT_EQ(tev_qc_fifo_info(&asic, 0, reg::IqmQInfo, &count, kIqmQInfo), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 42u);
  // Only two reads happen, and no field reads happen at all. Each entry is read once as a whole,
  // and its fields are taken from that image.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::IqmQInfo), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::IqmQInfo), 0u);
  // A null role table is rejected up front.
  EXPECT_EQ(tev_qc_fifo_info(&asic, 0, reg::IqmQInfo, &count, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The seventh row gives a FIFO a depth that must be zero when the FIFO is idle.
TEST_F(QcLists, FifoDescriptorWithADepthRole) {
  const qc_field_row rows[] = {row(fld::SqsEnqFcQTableInfo_startAddr), row(fld::SqsEnqFcQTableInfo_endAddr),
                               row(fld::SqsEnqFcQTableInfo_readPtr),   row(fld::SqsEnqFcQTableInfo_writePtr),
                               row(fld::SqsEnqFcQTableInfo_empty),     row(fld::SqsEnqFcQTableInfo_full),
                               row(fld::SqsEnqFcQTableInfo_qDepth),    kEnd};
  // Every entry looks empty, so the one line comes from entry 5's depth of 2.
  plant_all(fld::SqsEnqFcQTableInfo_empty, 1);
  plant(fld::SqsEnqFcQTableInfo_qDepth, 2, 5);
  open_log();
  u32 count = 0;
  EXPECT_EQ(tev_qc_fifo_info_with_mask(&asic, 0, reg::SqsEnqFcQTableInfo, 0x1FFF, &count, rows),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(
      lines(),
      (std::vector<std::string>{line_of(
          "SqsEnqFcQTableInfo (asic=0 core=0 tla_inst=0 reg_inst=0 reg_idx = 5): qDepth is not zero.", 1)}));
}

// The extended probe checks only entries with a start and end configured; an entry whose pointers
// are both zero is skipped even if it is busy.
TEST_F(QcLists, FifoExtensionSkipsUnconfiguredFifos) {
  const qc_field_row rows[] = {row(fld::EpfDescInfo_startPtr),   row(fld::EpfDescInfo_endPtr),
                               row(fld::EpfDescInfo_fillBusy),   row(fld::EpfDescInfo_drainBusy),
                               row(fld::EpfDescInfo_availCount), kEnd};
  // Entry 1 configured and whole, entry 2 configured and short of one, entry
  // 3 unconfigured but busy (not looked at).
  plant(fld::EpfDescInfo_startPtr, 16, 1);
  plant(fld::EpfDescInfo_endPtr, 31, 1);
  // 31 - 16 + 1 = 16, so entry 1's available count is whole.
  plant(fld::EpfDescInfo_availCount, 16, 1);
  plant(fld::EpfDescInfo_startPtr, 32, 2);
  plant(fld::EpfDescInfo_endPtr, 63, 2);
  // 63 - 32 + 1 = 32 is expected, but 31 is held, which gives the second mismatch.
  plant(fld::EpfDescInfo_availCount, 31, 2);
  plant(fld::EpfDescInfo_fillBusy, 1, 2);
  // Entry 3 has start and end 0, so its set drainBusy is never reported.
  plant(fld::EpfDescInfo_drainBusy, 1, 3);
  open_log();
  u32 count = 0;
  EXPECT_EQ(tev_qc_fifo_info_ext(&asic, 0, reg::EpfDescInfo, &count, rows), ERR_ASIC_SW_OK);
  // One line for fillBusy and one for the count, both from entry 2.
  EXPECT_EQ(count, 2u);
  const std::string at2 = "EpfDescInfo (asic=0 core=0 tla_inst=0 reg_inst=0 reg_idx = 2): ";
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         line_of(at2 + "fillbusy is not clear.", 1),
                         line_of(at2 + "avail_count (31) & avail_exp (32) does not match.", 2)}));
}

// The same status register is judged by two probes: the plain FIFO rule, where the pointers are
// equal with empty set, and the free-queue rule, where empty must be clear and the write pointer
// must run five ahead of the read pointer.
TEST_F(QcLists, FifoStatusAndTheRreFreeQueueStatus) {
  const qc_field_row rows[] = {row(fld::RreFreeRcidQueueStatus_freeRcidQueueReadPtr),
                               row(fld::RreFreeRcidQueueStatus_freeRcidQueueWritePtr),
                               row(fld::RreFreeRcidQueueStatus_freeRcidQueueFull),
                               row(fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty), kEnd};
  struct case_row {
    u32 rd, wr, full, empty;
    u32 fifo_count, rre_count;
  };
  // The third case: the FIFO rule flags the pointers, full and empty (3), while the free-queue
  // rule flags only full (1), since 7 + 5 = 12.
  const case_row cases[] = {
      {7, 7, 0, 1, 0, 2},   // an idle FIFO; a free queue is never empty and runs five ahead
      {12, 7, 0, 0, 2, 0},  // an idle RRE free queue
      {12, 7, 1, 0, 3, 1},
  };
  for (const case_row& c : cases) {
    // With no entry index given, the fields are planted in entry 0.
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueReadPtr, c.rd);
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueWritePtr, c.wr);
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueFull, c.full);
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty, c.empty);
    u32 count = 99;
    EXPECT_EQ(tev_qc_fifo_status(&asic, 0, 0, reg::RreFreeRcidQueueStatus, &count, rows), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, c.fifo_count) << c.rd << " " << c.wr;
    // The same count is overwritten by the second probe, not accumulated.
    EXPECT_EQ(tev_qc_rre_fifo_status(&asic, 0, 0, reg::RreFreeRcidQueueStatus, &count, rows), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, c.rre_count) << c.rd << " " << c.wr;
  }
  // Resets the total, so the first line is numbered 1.
  tev_qc_init_api();
  open_log();
  // The write pointer is still 7 and full is still 1 from the last case, so more than one line is
  // written and only the first is checked. The message prints the expected write pointer, 7 + 5 =
  // 0xc.
  plant(fld::RreFreeRcidQueueStatus_freeRcidQueueReadPtr, 7);
  u32 count = 0;
  tev_qc_rre_fifo_status(&asic, 0, 0, reg::RreFreeRcidQueueStatus, &count, rows);
  EXPECT_EQ(lines().front(),
            line_of("RreFreeRcidQueueStatus (asic=0 core=0 tla_inst=0 reg_inst=0 reg_idx = 0): "
                    "readPtr(0x7) is not equal to writPtr(0xc).",
                    1));
}

// Single-row table: the field of each queue entry that names a free buffer.
const qc_field_row kFreeFrag[] = {row(fld::RreFreeFragBufQueue_freeFragBuf), kEnd};

TEST_F(QcLists, FreeQueueHoldsEveryBufferOnce) {
  const u32 n = entries(reg::RreFreeFragBufQueue);
  // Entry e holds buffer e, so each buffer appears exactly once and nothing is reported.
  for (u32 e = 0; e < n; ++e) plant(fld::RreFreeFragBufQueue_freeFragBuf, e, e);
  u32 count = 99;
  EXPECT_EQ(tev_qc_free_queue_status(&asic, 0, 0, reg::RreFreeFragBufQueue, &count, kFreeFrag),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
  // Buffer 3 twice (in entry 7), buffer 7 missing.
  plant(fld::RreFreeFragBufQueue_freeFragBuf, 3, 7);
  // Opened only after the quiet run, so the log holds just the two lines below.
  open_log();
  EXPECT_EQ(tev_qc_free_queue_status(&asic, 0, 0, reg::RreFreeFragBufQueue, &count, kFreeFrag),
            ERR_ASIC_SW_OK);
  // Entry 7 now repeats buffer 3, and buffer 7 appears nowhere. The missing line puts the buffer
  // number where the entry index would stand.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         line_of("RreFreeFragBufQueue[0][7] buffer 3 is already on the list.", 1),
                         line_of("RreFreeFragBufQueue[0][7] buffer 7 is not on the list.", 2)}));
  // The probe's bitmap allocation has been freed.
  EXPECT_EQ(selva_test_live_count(), 0);
  // Without a bitmap: a notice on standard output, 0, the count untouched.
  selva_test_fail_nth(1);
  count = 42;
  // The notice goes to standard output, not the log, and has no trailing newline.
  testing::internal::CaptureStdout();
  EXPECT_EQ(tev_qc_free_queue_status(&asic, 0, 0, reg::RreFreeFragBufQueue, &count, kFreeFrag),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "tev_qc_free_queue_status() failed to allocate memory for RreFreeFragBufQueue.");
  EXPECT_EQ(count, 42u);
  // A failed read: the walk goes on, but a queue not read whole reports no
  // missing buffers.
  kelfault::fail_nth("asic_reg_field_read", reg::RreFreeFragBufQueue, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // Entry 0's read fails but entry 7 still repeats 3, so count is 1. Buffers 0 and 7 would count
  // as missing in a whole read, but they are not reported here.
  EXPECT_EQ(tev_qc_free_queue_status(&asic, 0, 0, reg::RreFreeFragBufQueue, &count, kFreeFrag),
            ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 1u);
}

// Roles: the table's next pointer, the list head, the list tail, and an empty count slot.
const qc_field_row kCentral[] = {
    row(fld::RmuCentralizedFreelistTable_nextpointer), row(fld::RmuFreelistConfig_centralizedFreelistHead),
    row(fld::RmuFreelistConfig_centralizedFreelistTail), absent(reg::RmuFreelistConfig), kEnd};

// Walks the centralized free list from its configured head to its tail.
tev_status central_list(u32* count) {
  const u32 asic = 0;
  return tev_qc_buffer_list(&asic, 0, 0, reg::RmuCentralizedFreelistTable, reg::RmuFreelistConfig, count,
                            kCentral);
}

TEST_F(QcLists, LinkedFreeListWholeLoopedAndCorrupt) {
  const u32 n = entries(reg::RmuCentralizedFreelistTable);
  // Entries 0..n-1 chain in order; head 0 and tail n-1 make the whole table one list.
  plant_chain(fld::RmuCentralizedFreelistTable_nextpointer, n);
  plant(fld::RmuFreelistConfig_centralizedFreelistHead, 0);
  plant(fld::RmuFreelistConfig_centralizedFreelistTail, n - 1);
  u32 count = 99;
  EXPECT_EQ(central_list(&count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);

  // 4 -> 2 loops back before the tail: one circular reference, and buffers
  // 5 .. n-2 never reached.
  plant(fld::RmuCentralizedFreelistTable_nextpointer, 2, 4);
  open_log();
  EXPECT_EQ(central_list(&count), ERR_ASIC_SW_OK);
  // One circular reference, plus entries 5 through n-2, which is n - 6 entries. The tail entry n-1
  // is not among them.
  EXPECT_EQ(count, 1 + (n - 2 - 5 + 1));
  const std::vector<std::string> got = lines();
  // Each counted mismatch writes exactly one line.
  ASSERT_EQ(got.size(), count);
  // The circular reference is reported against the configuration register, not the table entry.
  EXPECT_EQ(got[0], line_of("RmuFreelistConfig[0][0] starts a circular reference.", 1));
  EXPECT_EQ(got[1], line_of("RmuCentralizedFreelistTable[0][5] is not on the free list.", 2));
  EXPECT_EQ(got.back(),
            line_of("RmuCentralizedFreelistTable[0][" + std::to_string(n - 2) + "] is not on the free list.",
                    count));
  close_log();

  // A next pointer past the list is reported and marks nothing outside the
  // bitmap (the sanitizer would see it).
  plant(fld::RmuCentralizedFreelistTable_nextpointer, n, 4);
  plant(fld::RmuFreelistConfig_centralizedFreelistTail, 0x1FF);  // past the 9-bit pointers: not reached
  EXPECT_EQ(central_list(&count), ERR_ASIC_SW_OK);
  // Only a lower bound is checked for the out-of-range pointer.
  EXPECT_GE(count, 1u);

  // No bitmap; a failed read of the configuration.
  selva_test_fail_nth(1);
  count = 42;
  // Unlike the free-queue probe, this probe reports a failed allocation as an error status.
  EXPECT_EQ(central_list(&count), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  EXPECT_EQ(count, 42u);
  // A failed read of the head or tail also leaves the caller's count alone.
  kelfault::fail_nth("asic_reg_field_read", reg::RmuFreelistConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(central_list(&count), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 42u);
  // No bitmap is left allocated after any of these paths.
  EXPECT_EQ(selva_test_live_count(), 0);
}

// Buffers missing from a list count alike, in the probe's count and in the
// run total, whether or not a log takes their lines.
TEST_F(QcLists, MissingBuffersCountAlikeWithAndWithoutALog) {
  const u32 n = entries(reg::RmuCentralizedFreelistTable);
  plant_chain(fld::RmuCentralizedFreelistTable_nextpointer, n);
  plant(fld::RmuFreelistConfig_centralizedFreelistTail, n - 1);
  // The same loop at 4 as above, with the head left at its zero default.
  plant(fld::RmuCentralizedFreelistTable_nextpointer, 2, 4);  // 5 .. n-2 never reached
  const u32 q = entries(reg::RreFreeFragBufQueue);
  // Buffers 0, 1 and 2 repeat through the queue. From entry 3 on, each entry is a repeat, and
  // buffers 3..q-1 are missing: q - 3 of each.
  for (u32 e = 0; e < q; ++e) plant(fld::RreFreeFragBufQueue_freeFragBuf, e % 3, e);  // 3 .. q-1 missing
  auto run = [&](u32* list, u32* queue) {
    // Resets the run total, so the returned total covers just these two probes.
    tev_qc_init_api();
    EXPECT_EQ(central_list(list), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_qc_free_queue_status(&asic, 0, 0, reg::RreFreeFragBufQueue, queue, kFreeFrag),
              ERR_ASIC_SW_OK);
    return qc_error_total;
  };
  u32 list = 0, queue = 0;
  // No log is open for the first run.
  const u32 silent_total = run(&list, &queue);
  EXPECT_EQ(list, 1 + (n - 2 - 5 + 1));
  EXPECT_EQ(queue, (q - 3) + (q - 3));  // each repeat, and each missing buffer
  EXPECT_EQ(silent_total, list + queue);
  open_log();
  u32 logged_list = 0, logged_queue = 0;
  // Opening the log changes neither the counts nor the total.
  EXPECT_EQ(run(&logged_list, &logged_queue), silent_total);
  EXPECT_EQ(logged_list, list);
  EXPECT_EQ(logged_queue, queue);
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), silent_total);
  // The last line is the last missing buffer, numbered with the full total.
  EXPECT_EQ(got.back(), line_of("RreFreeFragBufQueue[0][" + std::to_string(q - 1) + "] buffer " +
                                    std::to_string(q - 1) + " is not on the list.",
                                silent_total));
}

// The count role: the head-configuration register's count must cover every entry on the list.
TEST_F(QcLists, LinkedFreeListCountRole) {
  const qc_field_row rows[] = {row(fld::EqcQebEntryTable_qebPtr), row(fld::EqcFreeQebInfo_headPtr),
                               row(fld::EqcFreeQebInfo_tailPtr), row(fld::EqcFreeQebInfo_count), kEnd};
  const u32 n = entries(reg::EqcQebEntryTable);
  plant_chain(fld::EqcQebEntryTable_qebPtr, n);
  plant(fld::EqcFreeQebInfo_tailPtr, n - 1);
  // The chain holds n entries but the count says n - 1, so one mismatch follows.
  plant(fld::EqcFreeQebInfo_count, n - 1);
  open_log();
  u32 count = 0;
  EXPECT_EQ(tev_qc_buffer_list(&asic, 0, 0, reg::EqcQebEntryTable, reg::EqcFreeQebInfo, &count, rows),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{line_of("EqcFreeQebInfo.count does not include all QEBs", 1)}));
}

// The PBC accounting over one slice of 64 buffers.
class QcPbc : public QcLists {
 protected:
  // Slice size; the max address below is kBuffers - 1.
  static constexpr u32 kBuffers = 64;
  // Positional roles for the slice: free list, single FIFO and prefetch, then IQS FIFO and
  // prefetch.
  const qc_field_row rows[18] = {row(fld::PbcFreeListMaxAddress_freeListMaxAddress),
                                 row(fld::PbcFreeListHeadTailPointers_freeListHeadPtr),
                                 row(fld::PbcFreeListHeadTailPointers_freeListTailPtr),
                                 row(fld::PbcFreeList_offset),
                                 row(fld::PbcFreeListLength_freeListLength),
                                 row(fld::PbcFreeSingleFifoPtrs_readPtr),
                                 row(fld::PbcFreeSingleFifoPtrs_writePtr),
                                 row(fld::PbcFreeSingleFifoPtrs_fifoDepth),
                                 row(fld::PbcFreeSingleFifo_offset),
                                 row(fld::PbcFreeSinglePrefetch_freeSingleValid),
                                 row(fld::PbcFreeSinglePrefetch_freeSinglePtr),
                                 row(fld::PbcFreeIqsFifoPtrs_readPtr),
                                 row(fld::PbcFreeIqsFifoPtrs_writePtr),
                                 row(fld::PbcFreeIqsFifoPtrs_fifoDepth),
                                 row(fld::PbcFreeIqsFifo_offset),
                                 row(fld::PbcFreeIqsPrefetch_freeIqsValid),
                                 row(fld::PbcFreeIqsPrefetch_freeIqsPtr),
                                 kEnd};
  // Buffers 0..59 on the free list, 60 and 61 in the single FIFO (entries 3
  // and 4), 62 in the single prefetch, 63 in the IQS FIFO (entry 10).
  void balanced() {
    plant(fld::PbcFreeListMaxAddress_freeListMaxAddress, kBuffers - 1);
    // Entries 0..59 link in order, with the head left at 0, giving 60 buffers on the list.
    plant_chain(fld::PbcFreeList_offset, 60);
    plant(fld::PbcFreeListHeadTailPointers_freeListTailPtr, 59);
    plant(fld::PbcFreeListLength_freeListLength, 60);
    // rd 3, wr 5 and depth 2 cover FIFO entries 3 and 4.
    plant(fld::PbcFreeSingleFifoPtrs_readPtr, 3);
    plant(fld::PbcFreeSingleFifoPtrs_writePtr, 5);
    plant(fld::PbcFreeSingleFifoPtrs_fifoDepth, 2);
    plant(fld::PbcFreeSingleFifo_offset, 60, 3);
    plant(fld::PbcFreeSingleFifo_offset, 61, 4);
    plant(fld::PbcFreeSinglePrefetch_freeSingleValid, 1);
    plant(fld::PbcFreeSinglePrefetch_freeSinglePtr, 62);
    // rd 10, wr 11 and depth 1 cover entry 10 only.
    plant(fld::PbcFreeIqsFifoPtrs_readPtr, 10);
    plant(fld::PbcFreeIqsFifoPtrs_writePtr, 11);
    plant(fld::PbcFreeIqsFifoPtrs_fifoDepth, 1);
    // 60 + 2 + 1 + 1 = 64, so every buffer is held exactly once.
    plant(fld::PbcFreeIqsFifo_offset, 63, 10);
  }
  tev_status run(u32* count) {
    return tev_qc_pbc_buffer_list(&asic, 0, 0, reg::PbcFreeListMaxAddress, count, rows);
  }
};

TEST_F(QcPbc, BalancedSliceIsQuiet) {
  balanced();
  u32 count = 99;
  EXPECT_EQ(run(&count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
  // The walk's bitmap is freed.
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(QcPbc, ADuplicateAndALostBuffer) {
  balanced();
  // The IQS FIFO holds 62 (already in the single prefetch) instead of 63.
  plant(fld::PbcFreeIqsFifo_offset, 62, 10);
  // Four lines follow. The duplicate in the IQS FIFO is not counted, so 60 + 2 + 1 + 0 + 0 = 63
  // falls short of 64, and buffer 63 is lost.
  open_log();
  u32 count = 0;
  EXPECT_EQ(run(&count), ERR_ASIC_SW_OK);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                line_of("PbcFreeIqsFifo[0][10] starts a circular reference.", 1),
                line_of("PbcFreeIqsFifoPtrs[0].fifoDepth does not include all buffers", 2),
                line_of("For PBC slice 0 freeListCount(60) + freeSingleFifoCount(2) + freeSinglePrefetch(1) "
                        "+freeIqsFifoCount(0) + freeIqsPrefetch(0) does not include all buffers",
                        3),
                line_of("For PBC (buffer_lost) PbcFreeList[0][63]is not on a free list", 4)}));
  EXPECT_EQ(count, 4u);
}

TEST_F(QcPbc, AWritePointerPastTheFifoEndsAfterOneRound) {
  balanced();
  // The write pointer lies far beyond the FIFO's entries.
  plant(fld::PbcFreeSingleFifoPtrs_writePtr, 0xFFFF);
  u32 count = 0;
  EXPECT_EQ(run(&count), ERR_ASIC_SW_OK);
  // The walk still returns, and the slice is reported unbalanced.
  EXPECT_GT(count, 0u);
}

TEST_F(QcPbc, NoBitmapReturnsTheStatusSoFar) {
  balanced();
  // With no bitmap, the probe returns OK and leaves the count untouched.
  selva_test_fail_nth(1);
  u32 count = 42;
  EXPECT_EQ(run(&count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(tev_qc_pbc_buffer_list(&asic, 0, 0, reg::PbcFreeListMaxAddress, &count, nullptr),
            ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
