// AQM statistics, CPU-port policer bins and the AQM capability record.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "queueing/egress_fixture.h"

namespace {

using AqmStats = Egress;

// Queue statistics are read field by field into aqm_queue_stats, then cleared per queue and for
// all queues. Queue 543 is the highest index the get accepts.
TEST_F(AqmStats, QueueStatisticsInRecordOrder) {
  // A distinct value per counter, placed by field.
  const kel_field_ref counters[] = {
      fld::AqmRedQueueStats_acceptByteCnt0,           fld::AqmRedQueueStats_dropByteCnt0,
      fld::AqmRedQueueStats_acceptByteCnt1,           fld::AqmRedQueueStats_dropByteCnt1,
      fld::AqmRedQueueStats_acceptByteCnt2,           fld::AqmRedQueueStats_dropByteCnt2,
      fld::AqmRedQueueStats_outOfSoftBufDropByteCnt,  fld::AqmRedQueueStats_maxQebDropByteCnt,
      fld::AqmRedQueueStats_acceptFrameCnt0,          fld::AqmRedQueueStats_dropFrameCnt0,
      fld::AqmRedQueueStats_acceptFrameCnt1,          fld::AqmRedQueueStats_dropFrameCnt1,
      fld::AqmRedQueueStats_acceptFrameCnt2,          fld::AqmRedQueueStats_dropFrameCnt2,
      fld::AqmRedQueueStats_outOfSoftBufDropFrameCnt, fld::AqmRedQueueStats_maxQebDropFrameCnt,
  };
  // Each counter gets 0x10000000 × (i + 1) + i, so counter 2 holds 0x30000002. A counter stored in
  // the wrong member then differs in its high digit as well as its low one.
  for (u32 i = 0; i < 16; ++i) put(counters[i], 0x10000000ull * (i + 1) + i, 543);
  // The buffer count sits in a second register, AqmDtsQueueBufCounters, at the same queue index.
  put(fld::AqmDtsQueueBufCounters_queueBufCnt, 0xBEEF, 543);
  aqm_queue_stats s{};
  EXPECT_EQ(tev_qim_get_egress_queue_stats(0, 0, 543, &s), ERR_ASIC_SW_OK);
  u64 got[17];
  // Copying the record out as 64-bit words makes word i stand for counter i, so the sixteen
  // counters must be the record's first members, in the array's order.
  std::memcpy(got, &s, sizeof s);
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(got[i], 0x10000000ull * (i + 1) + i) << i;
  EXPECT_EQ(s.queueBufCnt, 0xBEEFu);
  // All sixteen are read; a failure among them skips the buffer count.
  watch();
  // Only the second read fails, yet sixteen reads are counted below. The get keeps reading the
  // remaining counters and returns the failure at the end, and the buffer-count read is not made.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmRedQueueStats, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_egress_queue_stats(0, 0, 543, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmRedQueueStats), 16u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmDtsQueueBufCounters), 0u);
  // One past queue 543 is refused with the out-of-bound status.
  EXPECT_EQ(tev_qim_get_egress_queue_stats(0, 0, 544, &s), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_egress_queue_stats(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Clearing queue 543 zeroes its counters; the last counter of the array stands for all of them.
  EXPECT_EQ(tev_qim_clear_egress_queue_stats(0, 0, 543), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(counters[15], 543), 0u);
  put(counters[0], 1, 0);
  put(fld::AqmDtsPortSoftBufCounters_portSoftBufCnt, 7, 64);
  // Clear-all reaches beyond the queue statistics: the soft-buffer counter of port 64 is zeroed as
  // well as queue 0's first counter.
  EXPECT_EQ(tev_qim_clear_all_egress_queue_stats(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(counters[0], 0), 0u);
  EXPECT_EQ(get(fld::AqmDtsPortSoftBufCounters_portSoftBufCnt, 64), 0u);
}

// The port counter is returned as the whole register word, not as a single field, and is cleared
// the same way.
TEST_F(AqmStats, PortSoftBufferCounter) {
  poke(reg::AqmDtsPortSoftBufCounters, 64, 0, 0x12345);
  u32 v = 0;
  EXPECT_EQ(tev_qim_get_egress_port_stats(0, 0, 64, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x12345u);  // the whole word
  // The read fails on its first call, and v keeps 9, so nothing is stored on failure.
  kelfault::fail_nth("asic_reg_read", reg::AqmDtsPortSoftBufCounters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 9;
  EXPECT_EQ(tev_qim_get_egress_port_stats(0, 0, 64, &v), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(v, 9u);
  EXPECT_EQ(tev_qim_clear_egress_port_stats(0, 0, 64), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmDtsPortSoftBufCounters, 64), 0u);
  EXPECT_EQ(tev_qim_get_egress_port_stats(0, 0, 64, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Ten frame counters are read into named members of aqm_ewtd_counters, and the unused members are
// left as the caller had them.
TEST_F(AqmStats, BroadcastEarlyDropCountersKeepTheUnusedMembers) {
  const kel_field_ref frames[] = {
      fld::AqmRepBroadcastEarlyWtdCounters_port0EWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_port1EWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_port2EWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_port3EWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDCopiesFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDCopiesFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDFrameCounter,
      fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDCopiesFrameCounter,
  };
  // Values above 2 to the power 52 check that each member carries more than 32 bits of its
  // counter.
  for (u32 i = 0; i < 10; ++i) put(frames[i], (1ull << 52) + i);
  put(fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDByteCounter, 77);
  aqm_ewtd_counters c;
  // Filling with 0xAB gives every untouched byte a known pattern, which is read back from the
  // unused members below.
  std::memset(&c, 0xAB, sizeof c);
  EXPECT_EQ(tev_qim_get_aqm_bcast_ewtd_frame_counters(0, 0, &c), ERR_ASIC_SW_OK);
  const u64* members[] = {&c.port[0],       &c.port[1],           &c.port[2],
                          &c.port[3],       &c.otherNetworkPorts, &c.otherNetworkPortsCopies,
                          &c.rcpPorts,      &c.rcpPortsCopies,    &c.cpuPorts,
                          &c.cpuPortsCopies};
  for (u32 i = 0; i < 10; ++i) EXPECT_EQ(*members[i], (1ull << 52) + i) << i;
  for (u64 marker : c.unused) EXPECT_EQ(marker, 0xABABABABABABABABull);
  // Only the CPU byte counter was set, so the byte read gives cpuPorts 77 and zero in the other
  // named members, here port[0], overwriting the frame values. unused[3] still keeps the pattern.
  EXPECT_EQ(tev_qim_get_aqm_bcast_ewtd_byte_counters(0, 0, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(c.cpuPorts, 77u);
  EXPECT_EQ(c.port[0], 0u);
  EXPECT_EQ(c.unused[3], 0xABABABABABABABABull);
  EXPECT_EQ(tev_qim_get_aqm_bcast_ewtd_byte_counters(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_get_aqm_bcast_ewtd_frame_counters(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  u32 v = 0;
  // Byte and frame counter widths are both 36, and the support query, which takes no device,
  // answers 1.
  EXPECT_EQ(tev_get_aqm_byte_counter_width(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 36u);
  EXPECT_EQ(tev_get_aqm_frame_counter_width(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 36u);
  EXPECT_EQ(tev_get_aqm_byte_counter_width(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  v = 0;
  EXPECT_EQ(tev_get_aqm_byte_frame_cntr_support(&v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);
}

// Covers the CPU-port policer: a 32-bit bypass word, per-entry virtual-bin programming, accept and
// drop counters per bin, and drop counters per CPU queue.
TEST_F(AqmStats, CpuPortPolicer) {
  // All 32 bits of the bypass word round-trip.
  EXPECT_EQ(tev_write_aqm_cpp_bypass(0, 0, 0xFFFFFFFF), ERR_ASIC_SW_OK);
  u32 v = 0;
  EXPECT_EQ(tev_read_aqm_cpp_bypass(0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xFFFFFFFFu);
  EXPECT_EQ(tev_read_aqm_cpp_bypass(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Entry 255 starts with 0x1F in its low bits, so bin 0's programming must replace them rather
  // than OR into them.
  poke(reg::AqmCppVirtualBinTable, 255, 0, 0x1F);
  for (u8 bin = 0; bin < 3; ++bin) {
    const cpp_virtual_bin b{.bin = bin, .enable = 1, .virtualBin = 20u + bin};
    EXPECT_EQ(tev_program_aqm_cpp_virtual_bin_index(0, 0, 255, &b), ERR_ASIC_SW_OK);
  }
  // Each bin takes a byte of the entry: a 5-bit virtual bin at bit 8 × bin and its enable at bit 8
  // × bin + 5. Bin 1 gives 21 << 8 | 1 << 13, and bin 0's 20 has replaced the preset 0x1F.
  const u32 programmed = 20u | 1u << 5 | 21u << 8 | 1u << 13 | 22u << 16 | 1u << 21;
  EXPECT_EQ(word(reg::AqmCppVirtualBinTable, 255), programmed);
  // Bin 3 rewrites the entry as it was read.
  watch();
  const cpp_virtual_bin none{.bin = 3, .enable = 0, .virtualBin = 0};
  // Bin 3 is placed nowhere: the single write counted below puts the word back unchanged.
  EXPECT_EQ(tev_program_aqm_cpp_virtual_bin_index(0, 0, 255, &none), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::AqmCppVirtualBinTable), 1u);
  EXPECT_EQ(word(reg::AqmCppVirtualBinTable, 255), programmed);
  kelfault::fail_nth("asic_reg_write", reg::AqmCppVirtualBinTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The failing write's status is what the call returns.
  EXPECT_EQ(tev_program_aqm_cpp_virtual_bin_index(0, 0, 255, &none), ERR_ASIC_HW_DEVICE_ACCESS);
  // A refused bin number writes nothing.
  const cpp_virtual_bin wide{.bin = 1, .enable = 1, .virtualBin = 32};
  watch();
  // 32 does not fit the 5-bit virtual-bin field, so the bin is refused before any write.
  EXPECT_EQ(tev_program_aqm_cpp_virtual_bin_index(0, 0, 255, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_program_aqm_cpp_virtual_bin_index(0, 0, 255, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Entry 31 gets byte counts above 32 bits from two registers: the accept counters and the drop
  // statistics.
  put(fld::AqmCppPolicerAcceptCounters_acceptByteCnt, (1ull << 42) + 1, 31);
  put(fld::AqmCppPolicerAcceptCounters_acceptFrameCnt, 2, 31);
  put(fld::AqmCppPolicerDropStats_policerDropByte, (1ull << 46) + 3, 31);
  put(fld::AqmCppPolicerDropStats_policerDropFrame, 4, 31);
  cpp_bin_counters bins{};
  EXPECT_EQ(tev_qim_show_cpp_virtual_bin_counters(0, 0, 31, &bins), ERR_ASIC_SW_OK);
  EXPECT_EQ(bins.acceptBytes, (1ull << 42) + 1);
  EXPECT_EQ(bins.acceptFrames, 2u);
  EXPECT_EQ(bins.dropBytes, (1ull << 46) + 3);
  EXPECT_EQ(bins.dropFrames, 4u);
  // Both entries are read whatever the first read gave.
  watch();
  // The accept read fails, yet the drop entry is still read once, and the call returns the
  // failure. dropFrames shows the drop entry's value of 4.
  kelfault::fail_nth("asic_reg_read", reg::AqmCppPolicerAcceptCounters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_show_cpp_virtual_bin_counters(0, 0, 31, &bins), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmCppPolicerDropStats), 1u);
  EXPECT_EQ(bins.dropFrames, 4u);
  // Clearing zeroes both registers of entry 31.
  EXPECT_EQ(tev_qim_clear_cpp_virtual_bin_counters(0, 0, 31), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmCppPolicerDropStats_policerDropByte, 31), 0u);
  EXPECT_EQ(get(fld::AqmCppPolicerAcceptCounters_acceptFrameCnt, 31), 0u);

  put(fld::AqmCppQueueDropStats_cpuQueueByteDrop, 5, 0);
  put(fld::AqmCppQueueDropStats_cpuQueueFrameDrop, 6, 0);
  cpp_queue_drops drops{};
  // Per-queue drops come from AqmCppQueueDropStats at the queue index.
  EXPECT_EQ(tev_qim_show_cpp_virtual_bin_queue_counters(0, 0, 0, &drops), ERR_ASIC_SW_OK);
  EXPECT_EQ(drops.dropBytes, 5u);
  EXPECT_EQ(drops.dropFrames, 6u);
  EXPECT_EQ(tev_qim_clear_cpp_virtual_bin_queue_counters(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmCppQueueDropStats_cpuQueueFrameDrop, 0), 0u);
  // Queue 32 is refused, which matches the 32 CPU queues reported below.
  EXPECT_EQ(tev_qim_show_cpp_virtual_bin_queue_counters(0, 0, 32, &drops), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_show_cpp_virtual_bin_queue_counters(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  EXPECT_EQ(tev_get_num_aqm_cpu_queue(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 32u);
  // The refresh interval is a fixed value, 7812.
  EXPECT_EQ(tev_qim_get_cpp_hw_refresh_ms(&v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 7812u);
  EXPECT_EQ(tev_qim_get_cpp_hw_refresh_ms(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The capability record is built without any register read or write. Its words come from table
// entry counts and fixed values.
TEST_F(AqmStats, CapabilityRecord) {
  aqm_capability_info cap;
  // 0xEE in every byte marks what the call leaves alone: words 4 to 7 and word 14, flag 7 and
  // word36 keep it.
  std::memset(&cap, 0xEE, sizeof cap);
  watch();
  EXPECT_EQ(tev_qim_get_aqm_capability_info(&cap, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  const u32 mark = 0xEEEEEEEE;
  u32 want[34] = {97,  64,  0, 51,   mark, mark, mark, mark, 88, 91, 60, 63,  64,   8,   mark, 0,  416,
                  480, 512, 4, 1920, 60,   4,    0,    0,    0,  0,  8,  512, 4096, 256, 32,   32, 48};
  // VN reports the sizes of its wireless tables: access points, radios, SSIDs, clients.
  const u32 wireless[] = {100, 400, 2048, 2048};
  // On VN, words 23 to 26 carry the four wireless table sizes instead of zero.
  if (kVariant == variant::VN) std::copy(std::begin(wireless), std::end(wireless), want + 23);
  for (u32 w = 0; w < 34; ++w) EXPECT_EQ(cap.word[w], want[w]) << "word " << w;
  // Flags 0 to 6 are set and flag 7 keeps the pattern. word37 and word38 are the 36-bit counter
  // widths, and last is 0.
  for (u32 i = 0; i < 7; ++i) EXPECT_EQ(cap.flag[i], 1) << i;
  EXPECT_EQ(cap.flag[7], 0xEE);
  EXPECT_EQ(cap.word36, mark);
  EXPECT_EQ(cap.word37, 36u);
  EXPECT_EQ(cap.word38, 36u);
  EXPECT_EQ(cap.last, 0);
  EXPECT_EQ(tev_qim_get_aqm_capability_info(nullptr, 0, 0, 0), ERR_ASIC_SW_NULL_PARAM);

  // A failing count ends it there; the later fields stay as they were.
  std::memset(&cap, 0xEE, sizeof cap);
  // A failing entry count ends the build at that table and returns its status. Word 28 was filled
  // before it; word 30, the widths and the flags were not, so the words are filled first.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::AqmAfdWiredStage2ParaMapTable, 1,
                     ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_aqm_capability_info(&cap, 0, 0, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.word[28], 512u);
  EXPECT_EQ(cap.word[30], mark);
  EXPECT_EQ(cap.word37, mark);
  EXPECT_EQ(cap.flag[0], 0xEE);
  // A failing flat AFD query too: the drop offset comes after the widths.
  std::memset(&cap, 0xEE, sizeof cap);
  // Failing the flat class-statistics count shows word38 and word 20 already written, while word
  // 32 is not.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::AqmAfdFlatClassStats, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_aqm_capability_info(&cap, 0, 0, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.word38, 36u);
  EXPECT_EQ(cap.word[20], 0u);
  EXPECT_EQ(cap.word[32], mark);
}

}  // namespace
