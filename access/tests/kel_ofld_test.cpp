// Offload descriptor tables, bank set-ups, entry readers and write pointers:
// the tests play the engine by filling descriptors in the simulator and check
// the descriptors, records and copies the access layer makes. The bank buffers
// live above 4 GiB and their bus addresses carry bits above 32.
#include <functional>
#include <string>
#include <vector>

#include "kel_ofld_fixture.h"
#include "selva_test.h"
#include "zemsim_test.h"

namespace {

// Banks per core. A core's VTE indexes run from core * 8 to core * 8 + 7, and the record index is
// the VTE minus core * 8, so core 1 VTE 9 is record 1.
constexpr u32 kBanks = 8;
// This bus address is above 4 GiB. Descriptor word 3 holds only its low 32 bits, while records
// keep all 64 bits.
constexpr u64 kBufBus = 0x1234567000ull;     // bus address of a bank's buffer area
constexpr u64 kRingStart = 0x3400001000ull;  // bus address of a bank's first descriptor
// Set by the engine in descriptor word 0 once it has filled a buffer. The readers clear it to hand
// the descriptor back.
constexpr u32 kValid = 1u << 28;
// Bits 29 and 30 of word 0. The NetFlow reader prints a notice when only one of them is set.
constexpr u32 kFirstLast = 3u << 29;

class OfldTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    ASSERT_TRUE(host_.placed_high());
    // Builds the descriptor tables of cores 0 and 1 on device 0. The bank set-ups are refused for
    // a core whose tables are missing.
    ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_offload_init(0, 1), ERR_ASIC_SW_OK);
  }
  void TearDown() override {
    selva_test_reset();
    KelTest::TearDown();
  }

  ofld_buf_info_t buf_info() const {
    ofld_buf_info_t b{};
    // The readers copy from this host mapping. The bus address is what the descriptors carry.
    b.virt_addr = host_.addr();
    b.bus_addr = kBufBus;
    return b;
  }
  static ofld_ring_info_t ring_info() {
    ofld_ring_info_t r{};
    r.first_word = 0xF1F1;
    r.window_addr = 0x5000;
    // Every ring address starts at kRingStart, so a record's start, read and write pointers can be
    // compared against it.
    r.spare_addr0 = r.spare_addr1 = r.ring_start = kRingStart;
    return r;
  }
  // Chunk k of `size` bytes of the host buffer area holds the byte 0x10 + k.
  void fill_chunks(u32 size) {
    // With size 64, offsets 0..63 hold 0x10 and offsets 64..127 hold 0x11, so a copied byte names
    // the buffer it came from. The byte wraps after 240 chunks.
    for (size_t o = 0; o < host_.size(); ++o) host_.bytes()[o] = static_cast<u8>(0x10 + o / size);
  }

  static offload_entry_desc_t record(u32 core, u32 index) {
    offload_entry_desc_t r{};
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed copy
    // leaves the record zeroed.
    EXPECT_EQ(asic_copy_ofld_entry_desc(0, core, index, &r), ERR_ASIC_SW_OK);
    return r;
  }
  static u32 read_index(u32 core, u32 index) {
    // 0xDEAD stays if the call writes nothing, so a read that was refused shows up.
    u32 out = 0xDEAD;
    asic_ofld_get_lrn_stats(0, core, index, &out);
    return out;
  }
  // Entry numbers run across cores. Core 1's first bank starts at entry 128, after core 0's 8
  // banks of 16 descriptors.
  static u32 desc_addr(u32 entry) { return addr(reg::CdePteDataOffloadTxDescMem, 0, 0, entry); }
  // Word w of a descriptor, 4 * w bytes from its start.
  static u32 desc_word(u32 entry, u32 w) { return sim(desc_addr(entry) + 4 * w); }
  // The engine fills a buffer and marks its descriptor.
  static void engine_fills(u32 entry, u32 word0) { zemsim_test::poke(desc_addr(entry), word0); }

  // Sixteen pages, enough for 16 learning buffers of 4096 bytes.
  HighMapping host_{16 * 4096};
};

// ---- Bank set-ups ----

struct SetupRow {
  const char* what;
  std::function<tev_status(const ofld_buf_info_t*, const ofld_ring_info_t*)> setup;
  // first_desc is the bank's first descriptor entry (VTE * 16). cycle is the number of distinct
  // buffers before bus addresses repeat. size is the buffer size the descriptors and the record
  // carry.
  u32 core, index, first_desc, cycle, bank_type, prio, size;
  u8 flags;
  // wr_descs is the number of 16-byte descriptors by which the record's write pointer sits ahead
  // of the ring start.
  u32 queue, wr_descs;
};

TEST_F(OfldTest, EachKindOfBankGetsItsRecordAndDescriptors) {
  // For learning, the argument after the bank count is the bank type and the last is the VTE. The
  // other set-ups take them the other way round. Learning VTE 8 on core 1 gives first descriptor 8
  // * 16 = 128.
  const SetupRow rows[] = {
      {"learning, core 1",
       [](auto b, auto r) { return asic_ofld_init_learning_vte(0, 1, b, r, 2, kBanks, 7, 8); }, 1, 0, 128, 16,
       7, 2, 4096, 0x2, 0, 15},
      {"timestamps, VTE 9",
       [](auto b, auto r) { return asic_ofld_init_timestamps_vte(0, 1, b, r, 16, kBanks, 9, 8); }, 1, 1, 144,
       8, 8, 3, 64, 0x6, 0, 15},
      {"NetFlow, VTE 2",
       [](auto b, auto r) { return asic_ofld_init_netflow_vte(0, 0, b, r, 3, kBanks, 2, 9); }, 0, 2, 32, 4, 9,
       3, 48, 0x6, 2, 15},
      {"FIFO, cycle 5",
       [](auto b, auto r) { return asic_ofld_init_ptp_vte(0, 0, b, r, 100, 5, kBanks, 3, 11); }, 0, 3, 48, 5,
       11, 1, 100, 0x4, 0, 0},
  };
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  for (const SetupRow& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    ASSERT_EQ(row.setup(&b, &r), ERR_ASIC_SW_OK);
    for (u32 j = 0; j < 16; ++j) {
      // For the FIFO row, size is 100 and cycle is 5, so descriptor 48 + 7 points at kBufBus + 100
      // * 2.
      const u64 bus = kBufBus + static_cast<u64>(row.size) * (j % row.cycle);
      const u32 e = row.first_desc + j;
      EXPECT_EQ(desc_word(e, 0), 0u) << e;
      EXPECT_EQ(desc_word(e, 1), 0u) << e;
      EXPECT_EQ(desc_word(e, 2), (row.size << 8) | 0x12u) << e;
      EXPECT_EQ(desc_word(e, 3), static_cast<u32>(bus)) << e;
    }
    // Only the bank's 16 descriptors are written, so the neighbours on either side keep word 2 at
    // zero.
    EXPECT_EQ(desc_word(row.first_desc - 1, 2), 0u);
    EXPECT_EQ(desc_word(row.first_desc + 16, 2), 0u);

    const offload_entry_desc_t rec = record(row.core, row.index);
    EXPECT_EQ(rec.bank_type, row.bank_type);
    EXPECT_EQ(rec.src_offset, 0u);
    EXPECT_EQ(rec.offload_prio, row.prio);
    EXPECT_EQ(rec.offload_size, row.size);
    EXPECT_EQ(rec.flags, row.flags);
    EXPECT_EQ(rec.start_ptr, kRingStart);
    EXPECT_EQ(rec.rd_ptr, kRingStart);
    // Learning, timestamps and NetFlow leave the write pointer 15 descriptors ahead, at kRingStart
    // + 240. The FIFO bank leaves it at the start.
    EXPECT_EQ(rec.wr_ptr, kRingStart + 16 * row.wr_descs);
    EXPECT_EQ(rec.num_entries, 16u);
    EXPECT_EQ(rec.queue, row.queue);

    u32 index = 99;
    EXPECT_EQ(asic_ofld_get_desc_table_index(0, row.core, row.bank_type, &index), ERR_ASIC_SW_OK);
    EXPECT_EQ(index, row.index);
    EXPECT_EQ(read_index(row.core, row.index), 0u);
    ofld_ring_info_t copy{};
    // The ring information is kept per core * kBanks + record index and comes back byte for byte.
    asic_ofld_get_ringbuf_desc(0, row.core, row.core * kBanks + row.index, &copy, kBanks);
    EXPECT_EQ(memcmp(&copy, &r, sizeof r), 0);
  }
}

TEST_F(OfldTest, SetUpsKeepTheFlagBitsTheyDoNotOwn) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // Learning keeps the read-clear bit a FIFO set-up left.
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 1, &b, &r, 64, 2, kBanks, 8, 11), ERR_ASIC_SW_OK);
  // Uses the same VTE 8 as the FIFO set-up, so it rewrites record 0 and keeps that record's RD_CLR
  // bit.
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 0, kBanks, 7, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(1, 0).flags, OFLD_DESC_FLAG_ENABLED | OFLD_DESC_FLAG_RD_CLR);
  // A FIFO bank keeps the enable bit; an invalidated record comes back valid.
  ASSERT_EQ(asic_ofld_invalidate_desc_entry(0, 1, 9), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_ofld_enable_desc_entry(0, 1, 9), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 1, &b, &r, 64, 2, kBanks, 9, 12), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(1, 1).flags, OFLD_DESC_FLAG_ENABLED | OFLD_DESC_FLAG_RD_CLR);
  // Invalidation wipes the record down to the INVALID flag, so the learning set-up afterwards
  // finds no RD_CLR to keep.
  ASSERT_EQ(asic_ofld_invalidate_desc_entry(0, 1, 8), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 0, kBanks, 7, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(1, 0).flags, OFLD_DESC_FLAG_ENABLED);
}

TEST_F(OfldTest, WithoutAScratchDescriptorNoDescriptorIsWritten) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // Logging starts here, so the empty check at the end covers both set-ups.
  zemsim_test::enable_log();
  // Learning still fills its record and pointers.
  selva_test_fail_tag("u32", 1);
  EXPECT_EQ(asic_ofld_init_learning_vte(0, 0, &b, &r, 1, kBanks, 7, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(0, 0).bank_type, 7u);
  // The pointers are set as if all 16 descriptors were written: kRingStart + 15 * 16.
  EXPECT_EQ(record(0, 0).wr_ptr, kRingStart + 240);
  // NetFlow stops with 1 and leaves its pointers unset.
  selva_test_fail_tag("u32", 1);
  EXPECT_EQ(asic_ofld_init_netflow_vte(0, 0, &b, &r, 2, kBanks, 2, 9), ERR_ASIC_SW_NULL_PARAM);
  // The bank type is recorded before the descriptor step fails.
  EXPECT_EQ(record(0, 2).bank_type, 9u);
  EXPECT_EQ(record(0, 2).wr_ptr, 0u);
  EXPECT_EQ(record(0, 2).rd_ptr, 0u);
  // Neither set-up wrote a descriptor word.
  EXPECT_TRUE(zemsim_test::logged_writes().empty());
}

TEST_F(OfldTest, TableAllocationFailureLeavesTheCoreWithoutBanks) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  for (const char* tag : {"offload_entry_desc_t", "ofld_priv_entry_t"}) {
    SCOPED_TRACE(tag);
    const long live = selva_test_live_count();
    // Fails the next allocation of one of the two tables; the loop tries each in turn.
    selva_test_fail_tag(tag, 1);
    EXPECT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_MEM_ALLOC_FAILED);
    EXPECT_LT(selva_test_live_count(), live) << "the old tables and the other new one are freed";
    // With the tables gone, set-ups and lookups on core 0 are refused, and the index is left as it
    // was passed.
    EXPECT_EQ(asic_ofld_init_learning_vte(0, 0, &b, &r, 1, kBanks, 7, 0), ERR_ASIC_SW_INVALID_PARAM);
    u32 index = 77;
    EXPECT_EQ(asic_ofld_get_desc_table_index(0, 0, 0, &index), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(index, 77u);
    // Restores core 0's tables for the next tag.
    ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  }
}

TEST_F(OfldTest, RefusedBanksAndArguments) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  offload_entry_desc_t out{};
  // Every call runs while the array is initialised, in row order, before any check is made.
  const struct {
    const char* what;
    tev_status got, expected;
  } rows[] = {
      {"no device", asic_ofld_init_learning_vte(5, 0, &b, &r, 1, kBanks, 7, 0), ERR_ASIC_SW_DEVICE_INVALID},
      {"core 2", asic_ofld_init_learning_vte(0, 2, &b, &r, 1, kBanks, 7, 16), ERR_ASIC_SW_INVALID_PARAM},
      {"VTE beyond the table", asic_ofld_init_timestamps_vte(0, 1, &b, &r, 4, kBanks, 40, 8),
       ERR_ASIC_SW_INVALID_PARAM},
      {"null buffer information", asic_ofld_init_netflow_vte(0, 0, nullptr, &r, 1, kBanks, 2, 9),
       ERR_ASIC_SW_NULL_PARAM},
      {"null ring information", asic_ofld_init_ptp_vte(0, 0, &b, nullptr, 8, 1, kBanks, 3, 11),
       ERR_ASIC_SW_NULL_PARAM},
      {"copy to null", asic_copy_ofld_entry_desc(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"copy past the table", asic_copy_ofld_entry_desc(0, 0, 16, &out), ERR_ASIC_SW_INVALID_PARAM},
      {"index to null", asic_ofld_get_desc_table_index(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"populate null", asic_ofld_populate_info(0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"DMA information null", asic_dma_desc_init(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"DMA information", asic_dma_desc_init(0, 1, &r), ERR_ASIC_SW_OK},
      {"enable without a device", asic_ofld_enable_desc_entry(5, 0, 0), ERR_ASIC_SW_DEVICE_INVALID},
  };
  for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;
  // This check runs after all rows, including the accepted asic_dma_desc_init row.
  EXPECT_TRUE(zemsim_test::words().empty()) << "a refused set-up writes no descriptor";
}

TEST_F(OfldTest, LookupOfAnAbsentBankTypeLeavesTheIndex) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  ASSERT_EQ(asic_ofld_init_netflow_vte(0, 0, &b, &r, 1, kBanks, 4, 9), ERR_ASIC_SW_OK);
  u32 index = 0xABCD;
  // Bank type 12 is in no record, so the lookup fails and does not write the index.
  EXPECT_EQ(asic_ofld_get_desc_table_index(0, 0, 12, &index), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(index, 0xABCDu);
  EXPECT_EQ(asic_ofld_get_desc_table_index(0, 0, 9, &index), ERR_ASIC_SW_OK);
  // NetFlow at VTE 4 on core 0 is record 4.
  EXPECT_EQ(index, 4u);
  // A device whose core never learnt the visit-table size has no table to search.
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  // Setting up a DMA ring alone does not give core 0 a table to search.
  ASSERT_EQ(asic_dma_desc_init(1, 0, &r), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_ofld_get_desc_table_index(1, 0, 9, &index), ERR_ASIC_SW_INVALID_PARAM);
}

// Without tables (a device that never set up offload, or one whose core never
// learnt the visit-table size) the lookup fails with 4 and says why while
// printing is on.
TEST_F(OfldTest, LookupWithoutTablesSaysWhyWhilePrintingIsOn) {
  const ofld_ring_info_t r = ring_info();
  const struct {
    const char* what;
    u32 asic;
    bool ring_set_up;
  } rows[] = {{"no offload state", 1, false}, {"no visit-table size", 2, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(asic_device_create(row.asic, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    if (row.ring_set_up) {
      ASSERT_EQ(asic_dma_desc_init(row.asic, 1, &r), ERR_ASIC_SW_OK);
    }
    u32 index = 0x55;
    // Both lookups are captured. The expected text holds a single line, so the first lookup, made
    // with printing off, prints nothing.
    testing::internal::CaptureStdout();
    kel_print_enabled = 0;
    EXPECT_EQ(asic_ofld_get_desc_table_index(row.asic, 1, 9, &index), ERR_ASIC_SW_INVALID_PARAM);
    kel_print_enabled = 1;
    EXPECT_EQ(asic_ofld_get_desc_table_index(row.asic, 1, 9, &index), ERR_ASIC_SW_INVALID_PARAM);
    kel_print_enabled = 0;
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to retrieve max VTE, asic " + std::to_string(row.asic) + ", core 1, bank type 9\n");
    // Neither lookup writes the index.
    EXPECT_EQ(index, 0x55u);
  }
}

TEST_F(OfldTest, FlagOperationsActOnTheBankOfTheVteIndex) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // On core 1, VTE 8 is record 0 and VTE 9 is record 1.
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 1, kBanks, 7, 8), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_ofld_init_timestamps_vte(0, 1, &b, &r, 4, kBanks, 9, 8), ERR_ASIC_SW_OK);

  // Disabling VTE 9 clears only ENABLED in record 1. The RD_CLR bit that the timestamps set-up
  // gave it stays.
  EXPECT_EQ(asic_ofld_disable_desc_entry(0, 1, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(1, 1).flags, OFLD_DESC_FLAG_RD_CLR);
  EXPECT_EQ(record(1, 0).flags, OFLD_DESC_FLAG_ENABLED) << "the learning bank is not touched";
  EXPECT_EQ(asic_ofld_enable_desc_entry(0, 1, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(record(1, 1).flags, OFLD_DESC_FLAG_ENABLED | OFLD_DESC_FLAG_RD_CLR);

  EXPECT_EQ(asic_ofld_invalidate_desc_entry(0, 1, 9), ERR_ASIC_SW_OK);
  // An invalidated record equals an all-zero record with only the INVALID flag set, so its bank
  // type, pointers and sizes are gone.
  offload_entry_desc_t invalid{};
  invalid.flags = OFLD_DESC_FLAG_INVALID;
  const offload_entry_desc_t got = record(1, 1);
  EXPECT_EQ(memcmp(&got, &invalid, sizeof got), 0);
  EXPECT_EQ(record(1, 0).bank_type, 7u);

  // VTE 40 lies past core 1's indexes 8 to 15, and core 2 is refused here as it is in the set-ups.
  EXPECT_EQ(asic_ofld_enable_desc_entry(0, 1, 40), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_ofld_invalidate_desc_entry(0, 2, 0), ERR_ASIC_SW_INVALID_PARAM);
}

TEST(OfldAddress, RingIndexToBusAddress) {
  const struct {
    u64 base;
    u32 index;
    u64 expected;
  } rows[] = {
      {0xFFFFFFF0ull, 1, 0x100000000ull},  // carries into the high word
      {0x1000, 15, 0x10F0},
      {0x1200000000ull, 0, 0x1200000000ull},
      {0x1000, 0x10000000, 0x1000},  // index * 16 is a 32-bit product
  };
  // The result is base + index * 16, with the product in 32 bits and the sum in 64. 0xFFFFFFF0 +
  // 16 carries to 0x100000000, while 0x10000000 * 16 wraps to 0 and leaves 0x1000.
  for (const auto& row : rows) EXPECT_EQ(asic_offload_rbuf_index_to_phys(row.base, row.index), row.expected);
}

using OfldDeathTest = OfldTest;

TEST_F(OfldDeathTest, TableSetUpWithoutTheVisitTableSizeEndsTheProcess) {
  const ofld_ring_info_t r = ring_info();
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_dma_desc_init(1, 0, &r), ERR_ASIC_SW_OK);
  // The table set-up ends the process through an assertion on max_vte instead of returning an
  // error.
  EXPECT_DEATH(asic_ofld_visit_table_init(1, 0), "max_vte > 0");
}

TEST_F(OfldTest, SetUpLinesAppearOnlyWhilePrintingIsOn) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // The first set-up runs before printing is turned on and must add nothing to the captured text.
  testing::internal::CaptureStdout();
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 1, kBanks, 7, 8), ERR_ASIC_SW_OK);
  kel_print_enabled = 1;
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 1, kBanks, 7, 8), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 0, &b, &r, 64, 1, kBanks, 3, 11), ERR_ASIC_SW_OK);
  fflush(stdout);
  // The learning write pointer 0x34000010f0 is kRingStart + 240, 15 descriptors ahead. The FIFO
  // write pointer stays at the start.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Learning VTE init asic 0 core 1\n"
            "Learning start idx: 128, end idx: 143\n"
            "Learning wr_ptr 0x34000010f0, rd_ptr 0x3400001000\n"
            "EGR TS VTE init asic 0 core 0\n"
            "EGR TS start idx: 48, end idx: 63\n"
            "EGR TS wr_ptr 0x3400001000, rd_ptr 0x3400001000\n\n\n");
}

// ---- Entry readers ----

TEST_F(OfldTest, LearningReaderCopiesTheBufferAndHandsTheDescriptorBack) {
  // Buffer 0 of the learning bank holds 0x10 throughout.
  fill_chunks(4096);
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 1, &b, &r, 1, kBanks, 7, 8), ERR_ASIC_SW_OK);
  // Words 2 and 3 are saved to show that the reader hands the descriptor back by changing word 0
  // alone.
  const u32 word2 = desc_word(128, 2), word3 = desc_word(128, 3);
  // Puts 4032 bytes in descriptor 128, the first descriptor of core 1's learning bank.
  engine_fills(128, kValid | kFirstLast | 4032);

  std::vector<u8> dst(4096, 0xEE);
  u8 more = 9;
  u16 count = 0;
  // The engine sits at the bank's second descriptor (doubled units).
  EXPECT_EQ(asic_get_learn_entry(0, 1, 2 * 129, 8, dst.data(), &more, &count, kBanks), ERR_ASIC_SW_OK);
  // The count is in 64-byte units: 4032 / 64 = 63, and in the wrap test 64 bytes give 1.
  EXPECT_EQ(count, 63u);
  // The whole 4096-byte buffer is copied, not just the 4032 bytes the descriptor counts.
  EXPECT_EQ(dst, std::vector<u8>(4096, 0x10));
  // Handing back clears kValid and keeps the rest of word 0.
  EXPECT_EQ(desc_word(128, 0), kFirstLast | 4032);
  EXPECT_EQ(desc_word(128, 2), word2);
  EXPECT_EQ(desc_word(128, 3), word3);
  EXPECT_EQ(read_index(1, 0), 1u);
  // After the read, the read index (descriptor 129) has caught up with the engine, so nothing more
  // is waiting.
  EXPECT_EQ(more, 0);

  // Nothing filled at the read index: no copy, no write; more tells whether the engine is ahead.
  zemsim_test::enable_log();
  std::fill(dst.begin(), dst.end(), 0xEE);
  // The read index still points at descriptor 129, which is not valid.
  EXPECT_EQ(asic_get_learn_entry(0, 1, 2 * 131, 8, dst.data(), &more, &count, kBanks), ERR_ASIC_SW_OK);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(read_index(1, 0), 1u);
  EXPECT_EQ(dst, std::vector<u8>(4096, 0xEE));
  EXPECT_TRUE(zemsim_test::logged_writes().empty());
  // With the engine back at descriptor 129, the same place as the read index, more returns to 0.
  EXPECT_EQ(asic_get_learn_entry(0, 1, 2 * 129, 8, dst.data(), &more, &count, kBanks), ERR_ASIC_SW_OK);
  EXPECT_EQ(more, 0);
}

TEST_F(OfldTest, ReadIndexWrapsAfterTheLastDescriptor) {
  fill_chunks(4096);
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // Core 0's learning bank at VTE 0 uses descriptors 0 to 15.
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 0, &b, &r, 1, kBanks, 7, 0), ERR_ASIC_SW_OK);
  std::vector<u8> dst(4096);
  u8 more = 0;
  u16 count = 0;
  for (u32 i = 0; i < 16; ++i) {
    // Descriptor i's buffer is chunk i of 4096 bytes, so its first byte is 0x10 + i, and 64 bytes
    // count as 1.
    engine_fills(i, kValid | kFirstLast | 64);
    ASSERT_EQ(asic_get_learn_entry(0, 0, 0, 0, dst.data(), &more, &count, kBanks), ERR_ASIC_SW_OK);
    EXPECT_EQ(dst[0], 0x10 + i);
    EXPECT_EQ(count, 1u);
  }
  // Sixteen reads carry the read index past 15 back to 0.
  EXPECT_EQ(read_index(0, 0), 0u);
  EXPECT_EQ(more, 0) << "the engine at the window's first descriptor, the host back there too";
}

struct ReaderRow {
  const char* what;
  std::function<tev_status(const ofld_buf_info_t*, const ofld_ring_info_t*)> setup;
  // The reader gets the engine position as a doubled descriptor index.
  std::function<tev_status(u64 rdptr, u8* dst, u8* more, u32* count)> read;
  // reads_before is the number of reads that move the read index to the position under test. chunk
  // is the buffer that read should copy. byte_count and count are the descriptor's byte count and
  // the count it yields.
  u32 core, first_desc, index, size, reads_before, chunk, byte_count, count;
};

TEST_F(OfldTest, TimestampAndNetflowReadersTakeTheirBufferInTurn) {
  // Timestamps cycle through 8 buffers and NetFlow through 4, so read index 9 takes buffer 9 % 8 =
  // 1 and read index 6 takes 6 % 4 = 2. The counts are 40 / 4 = 10 and 0x123450 / 16 = 0x12345.
  const ReaderRow rows[] = {
      {"timestamps at read index 9 read buffer 1",
       [](auto b, auto r) { return asic_ofld_init_timestamps_vte(0, 1, b, r, 16, kBanks, 9, 8); },
       [](u64 p, u8* d, u8* m, u32* c) { return asic_get_timestamp_entry(0, 1, p, 9, d, m, c, kBanks); }, 1,
       144, 1, 64, 9, 1, 40, 10},
      {"NetFlow at read index 6 reads buffer 2",
       [](auto b, auto r) { return asic_ofld_init_netflow_vte(0, 0, b, r, 3, kBanks, 2, 9); },
       [](u64 p, u8* d, u8* m, u32* c) { return asic_get_netflow_entry(0, 0, p, 2, d, m, c, kBanks); }, 0, 32,
       2, 48, 6, 2, 0x123450, 0x12345},
  };
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  for (const ReaderRow& row : rows) {
    SCOPED_TRACE(row.what);
    fill_chunks(row.size);
    ASSERT_EQ(row.setup(&b, &r), ERR_ASIC_SW_OK);
    std::vector<u8> dst(row.size + 8, 0xEE);
    u8 more = 0;
    u32 count = 0;
    for (u32 i = 0; i < row.reads_before; ++i) {
      // Filled with a zero byte count, only to move the read index on.
      engine_fills(row.first_desc + i, kValid | kFirstLast);
      ASSERT_EQ(row.read(0, dst.data(), &more, &count), ERR_ASIC_SW_OK);
    }
    std::fill(dst.begin(), dst.end(), 0xEE);
    engine_fills(row.first_desc + row.reads_before, kValid | kFirstLast | row.byte_count);
    // The engine further on by three descriptors.
    const u64 rdptr = 2ull * (row.first_desc + row.reads_before + 3);
    ASSERT_EQ(row.read(rdptr, dst.data(), &more, &count), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(std::vector<u8>(dst.begin(), dst.begin() + row.size),
              std::vector<u8>(row.size, 0x10 + row.chunk));
    EXPECT_EQ(dst[row.size], 0xEE) << "one buffer's worth is copied";
    EXPECT_EQ(desc_word(row.first_desc + row.reads_before, 0), kFirstLast | row.byte_count);
    EXPECT_EQ(read_index(row.core, row.index), row.reads_before + 1);
    EXPECT_EQ(more, 1);
  }
}

TEST_F(OfldTest, FifoReaderCopiesTheByteCountOnlyWhenItFitsTheBuffer) {
  const struct {
    const char* what;
    u32 entry_size, byte_count;
    bool copied;
    u16 entries;
  } rows[] = {
      {"six whole entries", 16, 96, true, 6},
      {"a full buffer", 10, 100, true, 10},
      {"six entries and a remainder past the buffer", 16, 111, false, 6},
      {"more entries than the buffer holds", 16, 112, false, 7},
      {"entry size 0", 0, 50, false, 0},
  };
  // Chunks of 100 bytes, the FIFO's buffer size.
  fill_chunks(100);
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // The FIFO bank at VTE 3 on core 0 has 100-byte buffers cycling through 16, on descriptors 48 to
  // 63.
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 0, &b, &r, 100, 16, kBanks, 3, 11), ERR_ASIC_SW_OK);
  u32 ri = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<u8> dst(128, 0xEE);
    u8 more = 9;
    u16 entries = 0xFFFF;
    // Each row takes the next descriptor, whose buffer is chunk ri.
    engine_fills(48 + ri, kValid | kFirstLast | row.byte_count);
    // entries is the byte count divided by the entry size, rounded down: 96/16 = 6, 111/16 = 6,
    // 112/16 = 7. An entry size of 0 gives 0 entries.
    ASSERT_EQ(asic_get_ptp_entry(0, 0, 2 * 48, 3, dst.data(), &more, &entries, row.entry_size, 16, kBanks),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(entries, row.entries);
    // Bytes are copied only when the byte count fits the 100-byte buffer and the entry size is not
    // 0. So 96 and 100 are copied, while 111, 112 and the zero-size row are not.
    const u32 copied = row.copied ? row.byte_count : 0;
    for (u32 i = 0; i < dst.size(); ++i) ASSERT_EQ(dst[i], i < copied ? 0x10 + ri : 0xEE) << i;
    EXPECT_EQ(desc_word(48 + ri, 0), kFirstLast | row.byte_count) << "handed back either way";
    ++ri;
    // The read index moves on whether or not anything was copied.
    EXPECT_EQ(read_index(0, 3), ri);
    EXPECT_EQ(more, 1);
  }
}

TEST_F(OfldTest, FifoReaderGoesRoundItsCycle) {
  fill_chunks(32);
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  // Buffers of 32 bytes cycling through 5, at VTE 11 on core 1, which uses descriptors 176 to 191.
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 1, &b, &r, 32, 5, kBanks, 11, 12), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 7; ++i) {
    u8 dst[32] = {};
    u8 more = 0;
    u16 entries = 0;
    engine_fills(176 + i, kValid | kFirstLast | 32);
    ASSERT_EQ(asic_get_ptp_entry(0, 1, 0, 11, dst, &more, &entries, 8, 5, kBanks), ERR_ASIC_SW_OK);
    // Read i takes buffer i % 5, so reads 5 and 6 reuse buffers 0 and 1. 32 bytes of 8-byte
    // entries make 4.
    EXPECT_EQ(dst[0], 0x10 + i % 5) << i;
    EXPECT_EQ(entries, 4u);
  }
}

TEST_F(OfldTest, ReadersRefuseWhatTheyCannotFill) {
  u8 dst[16] = {}, more = 7;
  u16 count16 = 0;
  u32 count32 = 0;
  // A null destination, null more, null count, device 4 and core 3 are each refused, and more
  // keeps its value through all of them.
  EXPECT_EQ(asic_get_learn_entry(0, 0, 0, 0, nullptr, &more, &count16, kBanks), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_get_timestamp_entry(0, 0, 0, 1, dst, nullptr, &count32, kBanks), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_get_netflow_entry(0, 0, 0, 2, dst, &more, nullptr, kBanks), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_get_ptp_entry(4, 0, 0, 3, dst, &more, &count16, 8, 1, kBanks), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_get_ptp_entry(0, 3, 0, 3, dst, &more, &count16, 8, 1, kBanks), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(more, 7);
}

TEST_F(OfldTest, FirstAndLastNoticeWhilePrintingIsOn) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  ASSERT_EQ(asic_ofld_init_netflow_vte(0, 0, &b, &r, 1, kBanks, 2, 9), ERR_ASIC_SW_OK);
  kel_print_enabled = 1;
  // Only bit 29 of the first-and-last pair is set.
  engine_fills(32, kValid | (1u << 29) | 16);
  u8 dst[16], more = 0;
  u32 units = 0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(asic_get_netflow_entry(0, 0, 0, 2, dst, &more, &units, kBanks), ERR_ASIC_SW_OK);
  fflush(stdout);
  // The notice has no line end.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[NFL OFLD] first and last not set!!");
  // For NetFlow, 16 bytes count as 1.
  EXPECT_EQ(units, 1u) << "the entry is taken all the same";
}

// ---- Write pointers and counters ----

TEST_F(OfldTest, WritePointerTrailsTheEngineWithinTheBankWindow) {
  const struct {
    const char* what;
    u32 core, vte;
    u64 rdptr, expected;
  } rows[] = {
      {"learning, engine at the window's first descriptor", 0, 0, 0, 2 * 15},
      {"learning, engine at 5", 0, 0, 2 * 5, 2 * 4},
      {"core 1 learning at its first descriptor", 1, 8, 2 * 128, 2 * 143},
      {"core 1 learning at 133", 1, 8, 2 * 133, 2 * 132},
      {"timestamps (VTE 9) at the bank's first descriptor go round their own window", 1, 9, 2 * 144, 2 * 159},
      {"timestamps (VTE 9) at 150", 1, 9, 2 * 150, 2 * 149},
      {"a VTE index of another core falls back to the core's first window", 1, 0, 2 * 128, 2 * 143},
  };
  for (const auto& row : rows) {
    // All ones, so a call that left wr unchanged would show.
    u64 wr = 0xFFFFFFFFFFFFFFFFull;
    // The write pointer is the doubled descriptor just before the engine, inside the bank's
    // 16-descriptor window. Engine at 133 gives 132, and engine at the window's first descriptor
    // 128 wraps to 143. The return value is the low 32 bits.
    const u32 low = asic_ofld_update_wr_ptr(0, row.core, &row.rdptr, &wr, row.vte, kBanks);
    EXPECT_EQ(wr, row.expected) << row.what;
    EXPECT_EQ(low, static_cast<u32>(row.expected)) << row.what;
  }
}

TEST_F(OfldTest, FifoWritePointerFollowsTheReadIndex) {
  const ofld_buf_info_t b = buf_info();
  const ofld_ring_info_t r = ring_info();
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 0, &b, &r, 16, 1, kBanks, 3, 11), ERR_ASIC_SW_OK);
  u64 wr = 0;
  // The FIFO write pointer is the doubled descriptor one past the read index, wrapping within the
  // window 48 to 63. Read index 0 gives 2 * 49 = 98.
  EXPECT_EQ(asic_ofld_update_ptp_wr_ptr(0, 0, 0, &wr, 3, kBanks), 98u);
  for (u32 i = 0; i < 15; ++i) {
    u8 dst[16], more = 0;
    u16 n = 0;
    engine_fills(48 + i, kValid | kFirstLast | 16);
    ASSERT_EQ(asic_get_ptp_entry(0, 0, 0, 3, dst, &more, &n, 16, 1, kBanks), ERR_ASIC_SW_OK);
  }
  EXPECT_EQ(read_index(0, 3), 15u);
  // Read index 15 wraps: (15 + 1) % 16 = 0, which gives 2 * 48 = 96.
  EXPECT_EQ(asic_ofld_update_ptp_wr_ptr(0, 0, 0, &wr, 3, kBanks), 96u);
  EXPECT_EQ(wr, 96u);
}

TEST_F(OfldTest, IngressLearningCounterRunsPerCoreAndWraps) {
  u32 out = 0;
  // The counter adds the given amount per core and returns the new total.
  asic_ofld_update_igr_lrn_rdptr(0, 0, &out, 5);
  EXPECT_EQ(out, 5u);
  asic_ofld_update_igr_lrn_rdptr(0, 1, &out, 7);
  EXPECT_EQ(out, 7u);
  asic_ofld_update_igr_lrn_rdptr(0, 0, &out, 0xFFFFFFFEu);
  // Core 0 was at 5, and 5 + 0xFFFFFFFE wraps in 32 bits to 3. Core 1's 7 is kept apart.
  EXPECT_EQ(out, 3u);
}

TEST_F(OfldTest, LearningStatisticsShowOnlyANotice) {
  testing::internal::CaptureStdout();
  const int written = asic_show_l2lrn_stats();
  // Clearing adds nothing to the output.
  asic_clear_l2lrn_stats();
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Functionality not enabled.\n");
  // The return value is the printed length: the notice, line end included, is 27 characters.
  EXPECT_EQ(written, 27);
}

}  // namespace
