// Offload entry retrieval: learning buffers out of the learning DMA ring with
// the test playing the engine, the re-dispatch every tenth call with more
// data, the interrupt re-arm at the end of a burst, the internal windows,
// pointer updates, immediate offload and the dumps.
#include "ofld_fixture.h"
#include "selva_test.h"
#include "tev_kit.h"

namespace {

using namespace ofld_test;

// Host's class-2 handler: the sub ids it was called with.
std::vector<u32>& offload_events() {
  // Shared by every test in this file through the static, so SetUp clears it before the handler is
  // registered; otherwise events from an earlier test would show up in the counts of a later one.
  static std::vector<u32> events;
  return events;
}
// Registered in SetUp for the class-2 learning-offload event. It records only the sub id and
// returns 0, so a test can see whether a retrieval call re-dispatched the event, and how many
// times.
u32 on_offload(u32, u32 sub_id, void*, u32) {
  offload_events().push_back(sub_id);
  return 0;
}

class OfldRetrieve : public OfldTest {
 protected:
  // The order matters: clear the event record, register the handler, then carve and hand over the
  // learning rings. The queue interrupt of core 0 is then marked complete and intsent is set to 1,
  // so the tests can see it being re-armed (cleared to 0).
  void SetUp() override {
    OfldTest::SetUp();
    offload_events().clear();
    ASSERT_EQ(asic_register_event_handler(TEV_EVENT_L2_LRN_OFFLOAD, on_offload), ERR_ASIC_SW_OK);
    learning_rings();
    // The learning queue of core 0 has completed: what a re-dispatch finds.
    poke(reg::CdeOffloadTxA2PDescQueueInt, 0, 0, 1);
    set_intsent(1);
  }
  static void set_intsent(u32 v) {
    ASSERT_EQ(tev::field_write(0, fld::TrePxc0CdeIntAVecGrpDisReg_intsent, {}, u8(v)), ERR_ASIC_SW_OK);
  }
  static u32 intsent() { return field(fld::TrePxc0CdeIntAVecGrpDisReg_intsent); }
  // Compared with ptr_of values, which are the low 17 bits of a descriptor's bus address. The
  // write pointer therefore names the last descriptor that was given back to the engine.
  static u32 engine_write_ptr() { return field(fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo, 0); }

  // Filled with 0xEE as a sentinel so the copied extent shows. The 64 bytes past one buffer let a
  // test check that the byte just after the copy stays untouched, even for an oversized length.
  std::vector<u8> host_buffer_ = std::vector<u8>(kBufferBytes + 64, 0xEE);
};

// Nothing has been filled and the engine's read pointer has not moved, so there is no buffer to
// take. The write pointer is expected to stay on the last descriptor, where it sits after the
// rings are set up.
TEST_F(OfldRetrieve, EmptyRingTakesNothingAndReArmsTheInterrupt) {
  // Both outputs start non-zero so the test can see that the call clears them.
  u8 more = 7;
  u16 count = 9;
  EXPECT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(host_buffer_[0], 0xEE);
  EXPECT_EQ(engine_write_ptr(), ptr_of(0, kRingBuffers - 1)) << "no buffer given back";
  EXPECT_EQ(intsent(), 0u);
  EXPECT_TRUE(offload_events().empty());
}

TEST_F(OfldRetrieve, OneBufferOfWholeEntriesPerCall) {
  const struct {
    u32 length;
    u16 entries;
  } rows[] = {{4096, 64}, {100, 1}, {64, 1}, {0x3FFFC0, 64} /* past the host's buffer: bounded */};
  u32 i = 0;
  for (const auto& r : rows) {
    std::fill(host_buffer_.begin(), host_buffer_.end(), 0xEE);
    // Seeding with i makes each buffer's bytes differ, so the memcmp would catch a copy taken from
    // the wrong descriptor.
    engine_fills(0, i, r.length, static_cast<u8>(i));
    u8 more = 7;
    u16 count = 0;
    EXPECT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK) << r.length;
    EXPECT_EQ(count, r.entries) << r.length;
    EXPECT_EQ(more, 0);
    // For example, a length of 100 gives 1 * 64 = 64 bytes copied, and host_buffer_[64] must still
    // read 0xEE.
    const u32 copied = r.entries * 64u;
    EXPECT_EQ(0, memcmp(host_buffer_.data(), buffer(0, i), copied)) << r.length;
    EXPECT_EQ(host_buffer_[copied], 0xEE) << "nothing past the whole entries, nor past one buffer";
    // The buffer goes back: its descriptor cleared, the engine's write pointer one on.
    EXPECT_EQ(descriptor(0, i)[3], 0);
    EXPECT_EQ(engine_write_ptr(), ptr_of(0, i)) << r.length;
    ++i;
  }
}

// Each 128-byte fill gives 2 entries. After all 8 descriptors have been taken and returned, the
// write pointer sits on descriptor 7. Filling descriptor 0 again then moves it to descriptor 0,
// which shows the ring wraps.
TEST_F(OfldRetrieve, TheReturnOnTheLastDescriptorWrapsToTheFirst) {
  for (u32 i = 0; i < kRingBuffers; ++i) {
    engine_fills(0, i, 128);
    u8 more = 0;
    u16 count = 0;
    ASSERT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK);
    ASSERT_EQ(count, 2);
  }
  EXPECT_EQ(engine_write_ptr(), ptr_of(0, kRingBuffers - 1));
  // Round again: the write pointer on the last descriptor goes to the first.
  engine_fills(0, 0, 64);
  u8 more = 0;
  u16 count = 0;
  ASSERT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(engine_write_ptr(), ptr_of(0, 0));
}

TEST_F(OfldRetrieve, EveryTenthCallWithMoreDataReDispatches) {
  // The engine stays two buffers ahead: every call finds more.
  u32 next = 0;
  // With ahead set, the next buffer and the one after it are both filled. That puts the engine's
  // read pointer two descriptors past the host, so the call reports more data. Without ahead, only
  // one buffer waits, so the call reports none.
  auto take = [&](bool ahead) {
    engine_fills(0, next % kRingBuffers, 64);
    if (ahead) engine_fills(0, (next + 1) % kRingBuffers, 64);
    u8 more = 9;
    u16 count = 0;
    EXPECT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, 1);
    ++next;
    return more;
  };
  // Nine calls that each find more data do not dispatch. Only the tenth raises the event, with sub
  // id 0.
  for (int call = 1; call <= 9; ++call) {
    ASSERT_EQ(take(true), 1) << call;
    EXPECT_TRUE(offload_events().empty()) << call;
  }
  EXPECT_EQ(intsent(), 1u) << "not re-armed while more data waits";
  ASSERT_EQ(take(true), 1);
  EXPECT_EQ(offload_events(), std::vector<u32>{0}) << "the tenth";
  // The count restarts at 10, and a call without more does not restart it.
  for (int call = 1; call <= 4; ++call) ASSERT_EQ(take(true), 1);
  ASSERT_EQ(take(false), 0);
  EXPECT_EQ(intsent(), 0u) << "the last call of a burst re-arms the interrupt";
  for (int call = 1; call <= 5; ++call) ASSERT_EQ(take(true), 1);
  EXPECT_EQ(offload_events().size(), 1u);
  ASSERT_EQ(take(true), 1);
  EXPECT_EQ(offload_events().size(), 2u);
}

TEST_F(OfldRetrieve, TheLearningPathAllocatesNothingWhilePrintsAreOff) {
  engine_fills(0, 0, 4096);
  // Prints are off here (console and TearDown both switch them off), and the allocation count must
  // not change across a full 64-entry retrieval.
  const unsigned long before = selva_test_alloc_count();
  u8 more = 0;
  u16 count = 0;
  ASSERT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_SW_OK);
  ASSERT_EQ(count, 64);
  EXPECT_EQ(selva_test_alloc_count(), before);
}

TEST_F(OfldRetrieve, FailuresAndRefusals) {
  u8 more = 0;
  u16 count = 0;
  EXPECT_EQ(tev_get_learn_entry(0, 0, nullptr, &more, &count), ERR_ASIC_SW_NULL_PARAM);
  // The engine's position unread: nothing is taken.
  engine_fills(0, 0, 4096);
  // The read-pointer field read fails, so the engine's position is unknown. The call returns the
  // error, takes nothing, and clears more from 5 to 0.
  kelfault::fail_nth("asic_reg_field_read", reg::CdeOffloadTxA2PExtDescRdPtr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  more = 5;
  EXPECT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(more, 0);
  // The buffer's return fails at its read (the write pointer's one read):
  // nothing written back.
  kelfault::fail_nth("asic_reg_read", reg::CdeOffloadTxA2PExtDescWrPtr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_learn_entry(0, 0, host_buffer_.data(), &more, &count), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(count, 64);
  EXPECT_EQ(engine_write_ptr(), ptr_of(0, kRingBuffers - 1));
  // Another flag: nothing asked of the ring.
  uintptr_t address = 1;
  u32 length = 0;
  more = 1;
  EXPECT_EQ(tev_ring_drv_get_data(0, 0, 1, 0, &address, &length, &more), ERR_ASIC_SW_OK);
  EXPECT_EQ(address, 0u);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(tev_ring_drv_return_buffer(0, 0, 1), ERR_ASIC_SW_OK);
}

TEST_F(OfldRetrieve, HexDumpLinesOfSixteenWithATabAfterEight) {
  u8 bytes[20];
  for (u8 i = 0; i < 20; ++i) bytes[i] = i;
  // Each byte is followed by a space, a tab is inserted after the eighth byte, and each line
  // starts with a four-digit hex offset. So 20 bytes make a full line at 0000 and four bytes at
  // 0010.
  EXPECT_EQ(console([&] { tev_offload_dump_bytes("T", bytes, 20); }),
            "T => \n0000: 00 01 02 03 04 05 06 07 \t 08 09 0A 0B 0C 0D 0E 0F\n0010: 10 11 12 13 \n");
  EXPECT_EQ(console([&] { tev_offload_dump_bytes("One", bytes + 10, 1); }), "One => \n0000: 0A \n");
  // Captured without console, so tev_print_enabled is 0 and the dump must print nothing.
  testing::internal::CaptureStdout();
  tev_offload_dump_bytes("T", bytes, 20);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "prints off";
}

TEST_F(OfldRetrieve, LearningCacheDumpAndPointers) {
  kelfault::set_entries(reg::IgrLearningCacheBcam, 1);
  // The sixteen words hold 0x100 to 0x10F. The expected dump shows only words 4 to 15, in three
  // rows of four after the entry index.
  for (u32 w = 0; w < 16; ++w) poke(reg::IgrLearningCacheBcam, 0, w, 0x100 + w);
  EXPECT_EQ(console([] { tev_offload_dump_lrn_cache(0); }),
            "0:\t0x00000104 0x00000105 0x00000106 0x00000107\n"
            "\t0x00000108 0x00000109 0x0000010a 0x0000010b\n"
            "\t0x0000010c 0x0000010d 0x0000010e 0x0000010f\n");
  // Failing the entry-count lookup makes the dump print its access message instead of the words.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::IgrLearningCacheBcam, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(console([] { tev_offload_dump_lrn_cache(0); }),
            "\nUnable to access Igr Learning cache BCAM from H/W");

  // The learning-cache read pointer follows the running count.
  EXPECT_EQ(tev_ofld_update_igr_lrn_rdptr(0, 0, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_ofld_update_igr_lrn_rdptr(0, 0, 7), ERR_ASIC_SW_OK);
  // The read pointer accumulates the counts it is given: 5 + 7 = 12.
  EXPECT_EQ(field(fld::IgrLearningCacheReadPointer_readPointer), 12u);
  poke(reg::IgrLearningCacheOffLoadBytesAvailable, 0, 0, 0x640);
  u32 image = 0;
  EXPECT_EQ(tev_ofld_get_igr_learning_cache_bytes_available(0, 0, &image), ERR_ASIC_SW_OK);
  EXPECT_EQ(image, 0x640u);
}

// ---- Internal windows ----

class OfldWindows : public OfldTest {
 protected:
  // Only the DMA block and the offload init are set up here. The learning rings are not carved,
  // because these tests use the internal descriptor windows.
  void SetUp() override {
    OfldTest::SetUp();
    give_dma_block();
    ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  }
  // The engine filled descriptor i of window v with `bytes`, first and last set.
  static void engine_fills_window(u32 v, u32 i, u32 bytes) {
    // Descriptor memory holds 16 descriptors per window, indexed v * 16 + i. 7 << 28 sets the top
    // three flag bits, and the byte count goes in the low bits.
    poke(reg::CdePteDataOffloadTxDescMem, v * 16 + i, 0, 7u << 28 | bytes);
  }
  // The internal read pointer counts two per descriptor and is absolute across windows. For
  // example, window 1, descriptor 2 gives 2 * 18 = 36.
  static void engine_read_at(u32 v, u32 i) { poke(reg::CdeOffloadTxA2PIntDescRdPtr, v, 0, 2 * (v * 16 + i)); }
};

TEST_F(OfldWindows, TimestampRecordsAndTheWritePointerBehindTheEngine) {
  const ofld_buf_info_t info = buffers_at(0);
  for (u32 k = 0; k < 64; ++k) host_of(kDmaBus)[k] = static_cast<u8>(k);
  const u32 first = 0;
  ASSERT_EQ(tev_ofld_init_timestamps_vte(0, 0, &info, &first, 4), ERR_ASIC_SW_OK);
  // 12 bytes are 3 four-byte words. Because the engine reads at descriptor 2, a further descriptor
  // waits, so more is 1.
  engine_fills_window(1, 0, 12);
  engine_read_at(1, 2);
  u8 dst[32] = {};
  u8 more = 0;
  u32 words = 0;
  EXPECT_EQ(tev_get_timestamp_entry(0, 0, dst, &more, &words), ERR_ASIC_SW_OK);
  EXPECT_EQ(words, 3u);
  EXPECT_EQ(more, 1) << "the engine is a descriptor further";
  EXPECT_EQ(dst[15], 15);
  EXPECT_EQ(dst[16], 0) << "one bank offload size (16 bytes)";
  // Word 16 is window 1, descriptor 0. Its flags go from 7 to 6, so only bit 28 is cleared.
  EXPECT_EQ(word(reg::CdePteDataOffloadTxDescMem, 16) >> 28, 6u) << "valid bit cleared";

  // The write pointer goes one descriptor behind the engine's read position.
  const struct {
    u32 read_desc;
    u32 write_ptr;
  } rows[] = {{3, 2 * (16 + 2)}, {0, 2 * (16 + 15)}};
  for (const auto& r : rows) {
    engine_read_at(1, r.read_desc);
    EXPECT_EQ(tev_ofld_update_wr_ptr(0, 0, OFLD_BANK_TIMESTAMPS), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::CdeOffloadTxA2PIntDescWrPtr, 1), r.write_ptr) << r.read_desc;
  }
  EXPECT_EQ(tev_ofld_update_wr_ptr(0, 0, OFLD_BANK_NRU_TIMESTAMPS), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(OfldWindows, PtpGetters) {
  const ofld_buf_info_t info = buffers_at(0);
  const u32 first = 0;
  // Initialised as the NIF timestamp bank, which the test drives through window 4.
  ASSERT_EQ(tev_ofld_init_ptp_vte(0, 0, &info, &first, 64, 2, OFLD_BANK_NIF_TIMESTAMPS), ERR_ASIC_SW_OK);
  engine_fills_window(4, 0, 48);
  engine_read_at(4, 1);
  u8 dst[64] = {};
  u8 more = 9;
  u16 n = 99;
  // 48 bytes in entries of 16 give 3. The engine is only one descriptor ahead, so more is 0.
  EXPECT_EQ(tev_get_nif_ts_entry(0, 0, dst, &more, &n, 16, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(more, 0);
  // The PTP write pointer follows the host's read index.
  EXPECT_EQ(tev_ofld_update_wr_ptr(0, 0, OFLD_BANK_NIF_TIMESTAMPS), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::CdeOffloadTxA2PIntDescWrPtr, 4), 4u << 5 | 4u);

  EXPECT_EQ(tev_get_egr_ts_entry(0, 0, dst, &more, nullptr, 16, 2), ERR_ASIC_SW_NULL_PARAM);
  n = 5;
  // The NRU bank is refused, and the count is cleared from 5 to 0 even on refusal.
  EXPECT_EQ(tev_get_nru_ts_entry(0, 0, dst, &more, &n, 16, 2), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(n, 0);
  kelfault::fail_nth("asic_reg_field_read", reg::CdeOffloadTxA2PIntDescRdPtr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_egr_ts_entry(0, 0, dst, &more, &n, 16, 2), ERR_ASIC_HW_DEVICE_ACCESS);
}

// ---- Immediate offload ----

class OfldImmediate : public OfldTest {
 protected:
  static u32 request_word() { return word(reg::CdeImmOfld); }
  // The hardware clears the request's valid bit at virtual time t.
  void done_at(u64 t) {
    // Scheduled on the virtual clock: at time t, bit 11 of the request word is cleared and the
    // other bits are kept.
    clock.at(t, [] { poke(reg::CdeImmOfld, 0, 0, word(reg::CdeImmOfld) & ~(1u << 11)); });
  }
};

TEST_F(OfldImmediate, DoneWithinTheHundredWaitsIsSuccess) {
  constexpr u64 kNever = ~0ull;
  const struct {
    u64 cleared_after_sleep;  // counted from 0
    tev_status status;
  } rows[] = {{0, 0}, {98, 0}, {99, 0}, {kNever, ERR_ASIC_SW_RETRY_CNT_EXCEEDED}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    const u64 t0 = clock.now();
    if (r.cleared_after_sleep != kNever) done_at(t0 + 200 * (r.cleared_after_sleep + 1));
    EXPECT_EQ(tev_offload_start_immediate(0, 1, 0x23), r.status) << r.cleared_after_sleep;
    // The entry 0x23 lands in the low bits and type 1 lands in bit 10.
    EXPECT_EQ(request_word() & 0x7FF, 0x23u | 1u << 10) << "entry and type";
    const u64 sleeps = r.cleared_after_sleep == kNever ? 100 : r.cleared_after_sleep + 1;
    EXPECT_EQ(clock.now() - t0, 200 * sleeps);
  }
}

TEST_F(OfldImmediate, DoneAtOnceNeedsNoWait) {
  // The hardware takes the request as soon as it is written.
  zemsim_test::on_write(addr(reg::CdeImmOfld), [](u32, u32 v, u32) { return v & ~(1u << 11); });
  EXPECT_EQ(tev_offload_start_immediate(0, 0, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.now(), 0u);
}

TEST_F(OfldImmediate, APreviousRequestIsWaitedForFirst) {
  // A pending request with bit 11 set must drain first. It clears only at 20000, the hundredth
  // wait. Type 2 is then refused with no register write logged, after the full wait.
  poke(reg::CdeImmOfld, 0, 0, 1u << 11 | 0x11);
  done_at(200 * 100);  // at the last wait
  zemsim_test::enable_log();
  EXPECT_EQ(tev_offload_start_immediate(0, 2, 5), ERR_ASIC_SW_INVALID_PARAM) << "type checked after the wait";
  EXPECT_TRUE(zemsim_test::logged_writes().empty());
  EXPECT_EQ(clock.now(), 200u * 100);
  // Still busy after the hundredth wait.
  poke(reg::CdeImmOfld, 0, 0, 1u << 11);
  EXPECT_EQ(tev_offload_start_immediate(0, 0, 5), ERR_ASIC_SW_RETRY_CNT_EXCEEDED);
  EXPECT_EQ(request_word(), 1u << 11) << "no request written";
  kelfault::fail_nth("asic_reg_field_read", reg::CdeImmOfld, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // When the status read fails, the call returns the error and prints the status-read message.
  EXPECT_EQ(console([] { EXPECT_EQ(tev_offload_start_immediate(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS); }),
            "cannot get offload status to start offload");
}

TEST_F(OfldImmediate, RequestRegisterBothWays) {
  u32 request[5] = {0x7F, 1, 1, 1, 0};
  EXPECT_EQ(tev_ofld_access_immed_reg(0, request, 1), ERR_ASIC_SW_OK);
  // The three flag fields land in bits 9, 10 and 11, and the entry 0x7F stays in the low bits.
  EXPECT_EQ(request_word(), 0x7Fu | 1u << 10 | 1u << 11 | 1u << 9);
  u32 back[5] = {};
  EXPECT_EQ(tev_ofld_access_immed_reg(0, back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::vector<u32>(back, back + 5), std::vector<u32>(request, request + 5));
  u32 wide[5] = {0x100, 0, 0, 0, 0};
  // 0x100 exceeds the entry field's width, so the call is refused and the earlier 0x7F stays in
  // the register.
  EXPECT_EQ(tev_ofld_access_immed_reg(0, wide, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(request_word() & 0xFF, 0x7Fu) << "nothing written after a refused value";
  EXPECT_EQ(tev_ofld_access_immed_reg(0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
