// The offload engine: visit-table entries, bring-up, enables, the bank
// set-ups with their visit-table programming, the learning DMA rings and the
// NIF FIFO source.
#include "ofld_fixture.h"
#include "tev_kit.h"
#include "tev_variant.h"

// Under the linker's --wrap naming, this is the access layer's real set-up; calls to
// asic_offload_init reach __wrap_asic_offload_init instead.
extern "C" tev_status __real_asic_offload_init(u32 asic, u32 core);
namespace {
// A nonzero value makes the wrapper return this status without running the real set-up.
tev_status g_offload_init_fault = ERR_ASIC_SW_OK;
}
// The access layer's table set-up, failing when the test says so.
extern "C" tev_status __wrap_asic_offload_init(u32 asic, u32 core) {
  return g_offload_init_fault ? g_offload_init_fault : __real_asic_offload_init(asic, core);
}

namespace {

using namespace ofld_test;

class OfldEngine : public OfldTest {
 protected:
  // Resetting the injected set-up failure here keeps a test that ends early from passing it on to
  // the next test.
  void TearDown() override {
    g_offload_init_fault = ERR_ASIC_SW_OK;
    OfldTest::TearDown();
  }
  // Reads one field of the visit-table entry at index.
  static u32 vte(const kel_field_ref& f, u32 index) { return field(f, index); }
  static u32 reg_word(u16 reg_id, u32 entry = 0) { return word(reg_id, entry); }
};

// ---- Visit-table entries ----

TEST_F(OfldEngine, EntryWriteTakesTheIndexAsQueueAndLeavesValidity) {
  // The write ignores the record's queue_num (9) and its valid flag. The queue field takes the
  // entry index, the validity bit keeps whatever it held, and offload_prio goes into the ofldTimer
  // field.
  const struct {
    u32 index;
    u32 valid_before;
    u32 record_valid;
  } rows[] = {{3, 1, 0}, {3, 0, 1}, {12, 1, 1}, {15, 0, 0}};
  for (const auto& r : rows) {
    // Word 0 is preset with the validity bit at bit 9 and stale bits at bits 3 to 5.
    poke(reg::CdeDataOfldVisitTable, r.index, 0, r.valid_before << 9 | 7 << 3);
    offload_vte_entry e{};
    e.rd_clr = 1;
    e.src_size_reg_valid = 1;
    e.offload_prio = 4;
    e.xfr_size = 0xABCDEF;
    e.src_size_reg_addr = 0x30001234;
    e.src_base_addr = 0x30005678;
    e.queue_num = 9;
    e.valid = r.record_valid;
    EXPECT_EQ(tev_ofld_access_data_vte(0, r.index, &e, 1), ERR_ASIC_SW_OK) << r.index;
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_queue, r.index), r.index);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, r.index), r.valid_before);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_ofldTimer, r.index), 4u);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_xfrSize, r.index), 0xABCDEFu);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcBaseAddr, r.index), 0x30005678u);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcSizeRegAddr, r.index), 0x30001234u);

    // Read back: the entry's words, the others as the caller left them.
    offload_vte_entry back{};
    // status and valid get odd values; the read must leave both alone, since they are not among
    // the entry's words.
    back.status = 77;
    back.valid = 5;
    EXPECT_EQ(tev_ofld_access_data_vte(0, r.index, &back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.queue_num, r.index);
    EXPECT_EQ(back.offload_prio, 4u);
    EXPECT_EQ(back.rd_clr, 1u);
    EXPECT_EQ(back.src_size_reg_valid, 1u);
    EXPECT_EQ(back.xfr_size, 0xABCDEFu);
    EXPECT_EQ(back.status, 77u);
    EXPECT_EQ(back.valid, 5u);
  }
}

// A null record is refused. Index 16 is past the 16 entries, indices 0 to 15, that the other tests
// reach.
TEST_F(OfldEngine, EntryWriteRefusals) {
  offload_vte_entry e{};
  EXPECT_EQ(tev_ofld_access_data_vte(0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  // Past the table: the first field write refuses, nothing is written.
  EXPECT_EQ(tev_ofld_access_data_vte(0, 16, &e, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(kelfault::written_regs().empty());
  // An injected failure on the first field write also ends the write before any register is
  // written.
  kelfault::fail_nth("asic_reg_field_write", reg::CdeDataOfldVisitTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ofld_access_data_vte(0, 2, &e, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::written_regs().empty());
  // A failed read leaves the record alone.
  kelfault::fail_nth("asic_reg_read", reg::CdeDataOfldVisitTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  e.queue_num = 99;
  EXPECT_EQ(tev_ofld_access_data_vte(0, 2, &e, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(e.queue_num, 99u);
}

// The per-index accessor writes and reads the validity bit, and a failed read leaves the
// out-parameter alone. The per-bank form maps core and bank type to an entry: core 1, type 12
// marks entry 12, and core 0, type 9 marks entry 2. Core 1, type 13 and core 0, type 10 return
// status 4 without any field write.
TEST_F(OfldEngine, ValidityByIndexAndByBank) {
  u8 valid = 1;
  EXPECT_EQ(tev_ofld_access_vte_valid(0, 9, &valid, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, 9), 1u);
  valid = 7;
  EXPECT_EQ(tev_ofld_access_vte_valid(0, 9, &valid, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid, 1);
  kelfault::fail_nth("asic_reg_field_read", reg::CdeDataOfldVisitTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ofld_access_vte_valid(0, 9, &valid, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(valid, 1) << "untouched by a failed read";
  EXPECT_EQ(tev_ofld_access_vte_valid(0, 9, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);

  const struct {
    u32 core, type;
    tev_status status;
    u32 entry;
  } rows[] = {{1, 12, 0, 12}, {0, 9, 0, 2}, {1, 13, 4, 0}, {0, 10, 4, 0}};
  for (const auto& r : rows) {
    // Clears the previous row's call counts so the write count is per row.
    kelfault::reset();
    EXPECT_EQ(tev_set_visit_table_valid(0, r.core, r.type), r.status) << r.type;
    if (r.status == ERR_ASIC_SW_OK) {
      EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, r.entry), 1u);
    } else {
      EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
    }
  }
}

TEST_F(OfldEngine, SmallQueriesAndTheM3Reset) {
  u32 mask[2] = {7, 7};
  // The mask is filled as {1, 0}, overwriting both preset 7s.
  EXPECT_EQ(tev_get_learning_intr_mask(mask), ERR_ASIC_SW_OK);
  EXPECT_EQ(mask[0], 1u);
  EXPECT_EQ(mask[1], 0u);
  EXPECT_EQ(tev_get_learning_intr_mask(nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The reset entry point returns the same status as the underlying M3 reset.
  EXPECT_EQ(tev_reset_offload_m3(), tev_offload_m3_reset());
}

// Bank type 7 passes the type check and then fails on the null index. Type 13 fails the type check
// first, so the type is checked before the pointer.
TEST_F(OfldEngine, NullIndexOfTheBankNumberingIsRefused) {
  EXPECT_EQ(tev_offload_get_visit_table_entry(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_offload_get_visit_table_entry(0, 0, 13, nullptr), ERR_ASIC_SW_INVALID_PARAM);
}

// ---- Bring-up ----

TEST_F(OfldEngine, BringUpZeroesDescriptorsAndSetsTimersAndTick) {
  // Bring-up zeroes the TX descriptor memory and sets the first four offload timers to 250, 10, 1
  // and 0xFFFFFFFF, keeping timers 4 and 7 as planted. It also clears the learning cache offload
  // pointer and leaves 16 visit-table slots. In simulation the tick is frequency * 1000, capped at
  // 1000000: 250 gives 250000, while 1000 and 1500 give 1000000. In co-simulation it is 2.
  const struct {
    u32 access_mode;
    u32 frequency;
    u32 tick;
  } rows[] = {{ASIC_ACCESS_SIM, 1500, 1000000},
              {ASIC_ACCESS_SIM, 1000, 1000000},
              {ASIC_ACCESS_SIM, 250, 250000},
              {ASIC_ACCESS_SIM_COSIM, 250, 2}};
  for (const auto& r : rows) {
    // Each row restarts the device in its own access mode and clears the injected-failure log.
    start(r.access_mode);
    kelfault::reset();
    poison(reg::CdePteDataOffloadTxDescMem);
    poke(reg::CdeDataOfldTimer, 4, 0, 0x44);
    poke(reg::CdeDataOfldTimer, 7, 0, 0x77);
    poke(reg::IgrLearningCacheOffLoadPointer, 0, 0, 0x55);
    const u32 dma[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(tev_offload_init(0, 1, dma, r.frequency), ERR_ASIC_SW_OK) << r.frequency;
    EXPECT_TRUE(corners_hold(reg::CdePteDataOffloadTxDescMem, 0));
    EXPECT_EQ(field(fld::CdeOffloadTickPeriod_count), r.tick);
    const u32 timers[] = {250, 10, 1, 0xFFFFFFFF, 0x44, 0, 0, 0x77};
    for (u32 t = 0; t < 8; ++t) EXPECT_EQ(reg_word(reg::CdeDataOfldTimer, t), timers[t]) << t;
    EXPECT_EQ(reg_word(reg::IgrLearningCacheOffLoadPointer), 0u);
    u32 slots = 0;
    EXPECT_EQ(tev_get_data_ofld_visit_table_num_entries(0, &slots), ERR_ASIC_SW_OK);
    EXPECT_EQ(slots, 16u);
  }
  // A null DMA array is refused.
  EXPECT_EQ(tev_offload_init(0, 0, nullptr, 100), ERR_ASIC_SW_NULL_PARAM);
}

// The timers are written one field write at a time. Failing the 1st, 2nd or 4th write prints that
// timer's line and returns, with no field write after it.
TEST_F(OfldEngine, BringUpStopsAtTheFirstFailingTimer) {
  const struct {
    unsigned nth;
    const char* line;
  } rows[] = {{1, "data offload set low prio timer failed"},
              {2, "data offload set med prio timer failed"},
              {4, "data offload set high prio timer failed"}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_write", reg::CdeDataOfldTimer, r.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    tev_status st = 0;
    // console() captures what the call prints, so the exact failure line can be compared.
    const std::string out = console([&] { st = tev_ofld_visit_table_init(0, 0, 100); });
    EXPECT_EQ(st, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(out, r.line);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::CdeDataOfldTimer), r.nth) << "no timer after it";
  }
}

// The light bring-up runs its register steps even when the table set-up fails, then returns that
// failure. The full bring-up returns it before writing any register.
TEST_F(OfldEngine, LightBringUpReportsAFailedTableSetUp) {
  g_offload_init_fault = ERR_ASIC_SW_MEM_ALLOC_FAILED;
  EXPECT_EQ(tev_offload_lite_init(0, 0, 200), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_EQ(field(fld::CdeOffloadTickPeriod_count), 200000u) << "the register steps still run";
  g_offload_init_fault = ERR_ASIC_SW_OK;
  EXPECT_EQ(tev_offload_lite_init(0, 0, 200), ERR_ASIC_SW_OK);
  // The full bring-up stops at it.
  g_offload_init_fault = ERR_ASIC_SW_MEM_ALLOC_FAILED;
  kelfault::reset();
  const u32 dma[8] = {};
  EXPECT_EQ(tev_offload_init(0, 0, dma, 200), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_TRUE(kelfault::written_regs().empty());
}

// The queue enable ORs 0x1F1F into the register, so 0x101 becomes 0x1F1F; if the read fails,
// nothing is written. disable_all clears the whole word.
TEST_F(OfldEngine, EnginesAndQueues) {
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x101);
  EXPECT_EQ(tev_offload_queue_enable(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueEnable), 0x1F1Fu);
  kelfault::fail_nth("asic_reg_field_read", reg::CdeOffloadTxA2PDescQueueEnable, 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x100);
  EXPECT_EQ(tev_offload_queue_enable(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueEnable), 0x100u) << "nothing written after a failed read";
  EXPECT_EQ(tev_ofld_data_disable_all(5), ERR_ASIC_SW_OK);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueEnable), 0u);

  // The full configuration writes 3 to the CDE config register. The light one writes 1 and, with
  // prints on, prints one line and then turns prints off.
  EXPECT_EQ(tev_offload_cde_cfg(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(reg_word(reg::CdeCfg), 3u);
  poke(reg::CdeCfg, 0, 0, 0);
  // Prints are turned on so that the light configuration's message appears.
  tev_print_enabled = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(tev_offload_lite_cde_cfg(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nConfigure TEV cde Cfg 1");
  EXPECT_EQ(tev_print_enabled, 0) << "prints left off";
  EXPECT_EQ(reg_word(reg::CdeCfg), 1u);
}

// The timestamps bank is set up and added, giving entry 1 and descriptor at. Disabling clears the
// descriptor's enabled flag and the entry's validity, and enabling sets both again; the enable
// call is given 0x10001 and reaches the same entry.
TEST_F(OfldEngine, EnableDisableAndDeleteOfAnEntry) {
  ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  const ofld_buf_info_t info{};
  const u32 first = 0;
  ASSERT_EQ(tev_ofld_init_timestamps_vte(0, 0, &info, &first, 4), ERR_ASIC_SW_OK);
  u32 at = 0;
  ASSERT_EQ(tev_offload_add_visit_table_entry(0, 0, OFLD_BANK_TIMESTAMPS, &at), ERR_ASIC_SW_OK);
  // The source address must be nonzero here, so the delete below can be seen to clear it.
  ASSERT_NE(vte(fld::CdeDataOfldVisitTable_srcBaseAddr, 1), 0u);
  offload_entry_desc_t desc{};
  EXPECT_EQ(tev_offload_disable_visit_table_entry(0, 0, 1, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_copy_ofld_entry_desc(0, 0, at, &desc), ERR_ASIC_SW_OK);
  EXPECT_EQ(desc.flags & OFLD_DESC_FLAG_ENABLED, 0);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, 1), 0u);
  EXPECT_EQ(tev_offload_enable_visit_table_entry(0, 0, 0x10001, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_copy_ofld_entry_desc(0, 0, at, &desc), ERR_ASIC_SW_OK);
  EXPECT_EQ(desc.flags & OFLD_DESC_FLAG_ENABLED, OFLD_DESC_FLAG_ENABLED);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, 1), 1u);
  // Delete: the record emptied, the entry's fields zero but its queue and validity.
  EXPECT_EQ(tev_offload_delete_visit_table_entry(0, 0, 1, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_copy_ofld_entry_desc(0, 0, at, &desc), ERR_ASIC_SW_OK);
  EXPECT_EQ(desc.flags, OFLD_DESC_FLAG_INVALID);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcBaseAddr, 1), 0u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_xfrSize, 1), 0u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_queue, 1), 1u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, 1), 1u);
  // Every entry cleared, validity included.
  EXPECT_EQ(tev_vte_mem_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::CdeDataOfldVisitTable, 0));
}

// ---- Bank set-ups and their visit-table entries ----

TEST_F(OfldEngine, LearningBankOfCoreOneUsesDescriptors128To143AndEntry8) {
  give_dma_block();
  ASSERT_EQ(asic_offload_init(0, 1), ERR_ASIC_SW_OK);
  // The descriptors on either side of the window are planted, so the set-up can be shown to stay
  // inside 128..143.
  for (u32 d : {127u, 144u}) poke(reg::CdePteDataOffloadTxDescMem, d, 3, 0xA5A5A5A5);
  const ofld_buf_info_t info = buffers_at(0x40000);
  const u32 first = 0xF1F1;
  ASSERT_EQ(tev_ofld_init_learning_vte(0, 1, &info, &first, 2), ERR_ASIC_SW_OK);
  for (u32 d : {128u, 143u}) {
    EXPECT_EQ(word(reg::CdePteDataOffloadTxDescMem, d, 3),
              static_cast<u32>(kDmaBus + 0x40000 + 4096ull * (d - 128)));
    EXPECT_EQ(word(reg::CdePteDataOffloadTxDescMem, d, 2), 0x12u | 4096u << 8);
  }
  for (u32 d : {127u, 144u}) EXPECT_EQ(word(reg::CdePteDataOffloadTxDescMem, d, 3), 0xA5A5A5A5u);

  // Cleared first, so the 0x1F1F checked below must come from adding the entry.
  poke(reg::CdeOffloadTxA2PDescQueueLocal, 0, 0, 0);
  u32 at = 99;
  ASSERT_EQ(tev_offload_add_visit_table_entry(0, 1, OFLD_BANK_L2_LEARNING, &at), ERR_ASIC_SW_OK);
  EXPECT_EQ(at, 0u);
  const u32 v = 8;
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_queue, v), v);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_ofldTimer, v), 2u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcBaseAddr, v), addr(reg::IgrLearningCacheBcamSUP));
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcSizeRegValid, v), 1u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcSizeRegAddr, v),
            addr(reg::IgrLearningCacheOffLoadBytesAvailable));
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_xfrSize, v), 0u);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_validEntry, v), 0u) << "made valid by its own operation";
  // The internal ring of entry 8: window 128 in 8-byte units.
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescStartPtr, v), 256u);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescRdPtr, v), 256u);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescUpdRdPtr, v), 256u);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescNumEntries, v), 16u);
  // 2 * (128 + 15) = 286 names the last of the 16 descriptors, in the same units as the start
  // pointer 256.
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescWrPtr, v), 2u * (128 + 15));
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueLocal), 0x1F1Fu);
  EXPECT_EQ(reg_word(reg::CdeAxiMstControl, 15), 0x3A00u);
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PXfrControl), 0xBu);
  // The external registers from the descriptor window: A + 16 * s, A the
  // address of descriptor s.
  const u32 window = addr(reg::CdePteDataOffloadTxDescMem, 0, 0, 128) + 16 * 128;
  // For s = 128, the window is descriptor 128's address plus 2048. The write pointer sits 15
  // descriptors of 16 bytes later, at the last of the 16.
  EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescStartAddr_startAddr0to31, v), window);
  EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescRdPtr_rdPtrLo, v), window & kPtrMask);
  EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo, v), (window + 15 * 16) & kPtrMask);
  EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescNumEntries_numEntries, v), 16u);
}

// Each bank set-up is given the same size argument, 6, and the added entry's transfer size scales
// it per bank. The factor is 4 for timestamps (24), 16 for netflow (96) and 1 for both PTP FIFOs
// (6). Slots 1 to 4 are used in order, each with its internal ring starting at slot << 5, no size
// register and read-clear set.
TEST_F(OfldEngine, EachBankTakesItsOwnSource) {
  // The NIF FIFO memory this variant's database holds.
  const u16 nif_fifo = asic_reg_get_size(0, reg::NifEgressTimestampFifo0) ? reg::NifEgressTimestampFifo0
                                                                          : reg::NifEgressTimestampFifo;
  const struct {
    u32 type;
    u32 slot;
    u16 source;
    u32 xfr;
    u32 rd_clr;
  } rows[] = {{OFLD_BANK_TIMESTAMPS, 1, reg::IgrTimeStampTable, 4 * 6, 1},
              {OFLD_BANK_NETFLOW, 2, reg::NflTimestampOffloadBank0Table, 16 * 6, 1},
              {OFLD_BANK_EGR_TIMESTAMPS, 3, reg::EgrTimeSignatureFifo, 6, 1},
              {OFLD_BANK_NIF_TIMESTAMPS, 4, nif_fifo, 6, 1}};
  ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  const ofld_buf_info_t info{};
  const u32 first = 0;
  ASSERT_EQ(tev_ofld_init_timestamps_vte(0, 0, &info, &first, 6), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_ofld_init_netflow_vte(0, 0, &info, &first, 6), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_ofld_init_ptp_vte(0, 0, &info, &first, 6, 2, OFLD_BANK_EGR_TIMESTAMPS), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_ofld_init_ptp_vte(0, 0, &info, &first, 6, 2, OFLD_BANK_NIF_TIMESTAMPS), ERR_ASIC_SW_OK);
  for (const auto& r : rows) {
    u32 at = 0;
    ASSERT_EQ(tev_offload_add_visit_table_entry(0, 0, r.type, &at), ERR_ASIC_SW_OK) << r.type;
    // The returned descriptor number equals the slot.
    EXPECT_EQ(at + 0, r.slot);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcBaseAddr, r.slot), addr(r.source)) << r.type;
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_srcSizeRegValid, r.slot), 0u);
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_xfrSize, r.slot), r.xfr) << r.type;
    EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_rdClr, r.slot), r.rd_clr);
    EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescStartPtr, r.slot), r.slot << 5);
  }
  // Bank 12 of core 1 has entry 12.
  ASSERT_EQ(asic_offload_init(0, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_ofld_init_ptp_vte(0, 1, &info, &first, 6, 2, OFLD_BANK_NIF_TIMESTAMPS), ERR_ASIC_SW_OK);
  u32 at = 0;
  ASSERT_EQ(tev_offload_add_visit_table_entry(0, 1, OFLD_BANK_NIF_TIMESTAMPS, &at), ERR_ASIC_SW_OK);
  EXPECT_EQ(vte(fld::CdeDataOfldVisitTable_queue, 12), 12u);
}

// Each of these refusals comes before any set-up: a PTP bank of the NRU type, a null first value,
// and a priority equal to OFFLOAD_MAX_PRIO; after them no register has been written. Adding a
// learning entry with no learning bank is invalid. Bank type 10, set up through the access layer,
// has no source, so adding it prints the type and is refused.
TEST_F(OfldEngine, BankSetUpRefusals) {
  ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  const ofld_buf_info_t info{};
  const u32 first = 0;
  EXPECT_EQ(tev_ofld_init_ptp_vte(0, 0, &info, &first, 6, 2, OFLD_BANK_NRU_TIMESTAMPS),
            ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_ofld_init_timestamps_vte(0, 0, &info, nullptr, 6), ERR_ASIC_SW_NULL_PARAM);
  // A priority past the offload timers is refused before anything is set up.
  EXPECT_EQ(tev_ofld_init_learning_vte(0, 0, &info, &first, OFFLOAD_MAX_PRIO),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(kelfault::written_regs().empty());
  u32 at = 0;
  EXPECT_EQ(tev_offload_add_visit_table_entry(0, 0, OFLD_BANK_L2_LEARNING, &at), ERR_ASIC_SW_INVALID_PARAM)
      << "no learning bank was set up";
  // A bank type without a source.
  ASSERT_EQ(asic_ofld_init_ptp_vte(0, 0, &info, &info, 6, 2, 8, 5, 10), ERR_ASIC_SW_OK);
  tev_status st = 0;
  const std::string out = console([&] { st = tev_offload_add_visit_table_entry(0, 0, 10, &at); });
  EXPECT_EQ(st, ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_NE(out.find("\nInvalid bank type: 10\n"), std::string::npos);
}

// The access-layer set-up stores a priority of OFFLOAD_MAX_PRIO without the check the tev layer
// makes. Adding the entry then ends the process on the assertion named in the pattern.
TEST_F(OfldEngine, PriorityPastTheTimersInTheBankRecordEndsTheProcess) {
  ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  const ofld_buf_info_t info{};
  const ofld_ring_info_t ring{};
  ASSERT_EQ(asic_ofld_init_learning_vte(0, 0, &info, &ring, OFFLOAD_MAX_PRIO, 8, 7, 0), ERR_ASIC_SW_OK);
  u32 at = 0;
  EXPECT_DEATH(tev_offload_add_visit_table_entry(0, 0, OFLD_BANK_L2_LEARNING, &at),
               "entry.offload_prio < OFFLOAD_MAX_PRIO");
}

// When an internal ring write fails after the entry is written, the failure is only printed: the
// add still returns OK, and the external ring is not set up.
TEST_F(OfldEngine, RingRegisterFailuresAfterTheEntryReachOnlyTheConsole) {
  ASSERT_EQ(asic_offload_init(0, 0), ERR_ASIC_SW_OK);
  const ofld_buf_info_t info{};
  const u32 first = 0;
  ASSERT_EQ(tev_ofld_init_timestamps_vte(0, 0, &info, &first, 6), ERR_ASIC_SW_OK);
  kelfault::fail_nth("asic_reg_write", reg::CdeOffloadTxA2PIntDescRdPtr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 at = 0;
  tev_status st = 99;
  std::string out = console([&] { st = tev_offload_add_visit_table_entry(0, 0, OFLD_BANK_TIMESTAMPS, &at); });
  EXPECT_EQ(st, ERR_ASIC_SW_OK);
  EXPECT_NE(out.find("\nUnable to init internal desc ring"), std::string::npos);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::CdeOffloadTxA2PXfrControl), 0u) << "no external ring";
  // A failed entry write is reported.
  kelfault::reset();
  kelfault::fail_nth("asic_reg_write", reg::CdeDataOfldVisitTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  out = console([&] { st = tev_offload_add_visit_table_entry(0, 0, OFLD_BANK_TIMESTAMPS, &at); });
  EXPECT_EQ(st, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_NE(out.find("failed to program vte"), std::string::npos);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::CdeOffloadTxA2PIntDescStartPtr), 0u);
}

// ---- Learning DMA rings ----

TEST_F(OfldEngine, LearningRingsGiveEveryBufferToTheEngine) {
  // Queue local starts fully set at 0x1F1F and enable at 0x1E1E, with bits 0 and 8 clear.
  // Afterwards local is 0x1E1E and enable is 0x1F1F, so the two learning queues, 0 and 8, are made
  // external and enabled, and ofldSkip is cleared.
  poke(reg::CdeOffloadTxA2PDescQueueLocal, 0, 0, 0x1F1F);
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x1E1E);
  poke(reg::CdeImmOfld, 0, 0, 0x100);
  kelfault::set_cores(2, ERR_ASIC_SW_OK);  // a map with both offload cores
  learning_rings();
  // Rings 0 and 8, one for each of the two cores.
  for (u32 r : {0u, 8u}) {
    const u64 bus = desc_bus(r);
    ASSERT_NE(bus, 0u) << r;
    EXPECT_EQ(bus >> 32, kDmaBus >> 32);
    // The bus address's low 32 bits and the 8 bits above them go into the two start-address
    // fields. The read and write pointers name the first and the last buffer.
    EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescStartAddr_startAddr0to31, r), static_cast<u32>(bus));
    EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescStartAddr_startAddr32to63, r), (bus >> 32) & 0xFF);
    EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescRdPtr_rdPtrLo, r), ptr_of(r, 0));
    EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo, r), ptr_of(r, kRingBuffers - 1));
    EXPECT_EQ(field(fld::CdeOffloadTxA2PExtDescNumEntries_numEntries, r), kRingBuffers);
    EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescStartPtr, r), r << 5);
    EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PIntDescNumEntries, r), 16u);
    // One descriptor per buffer, each naming its buffer.
    EXPECT_EQ(buffer(r, 1) - buffer(r, 0), static_cast<std::ptrdiff_t>(kBufferBytes));
  }
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueLocal), 0x1E1Eu) << "learning queues external";
  EXPECT_EQ(reg_word(reg::CdeOffloadTxA2PDescQueueEnable), 0x1F1Fu);
  EXPECT_EQ(field(fld::CdeImmOfld_ofldSkip), 0u);
}

// FIFOs 0 and 2 map to the FIFO0 memory at TLA 0 and TLA 1; FIFOs 1 and 3 map to the other memory
// at TLA 0. A variant with one undivided FIFO uses its single memory at TLA 0 for every number.
// The call returns the address lookup's status, and only on success does it write the address into
// word 1 of entry 4.
TEST_F(OfldEngine, NifFifoSourceByNumber) {
  const struct {
    u32 fifo;
    u16 mem;
    u8 tla;
  } rows[] = {{0, reg::NifEgressTimestampFifo0, 0},
              {1, reg::NifEgressTimestampFifo, 0},
              {2, reg::NifEgressTimestampFifo0, 1},
              {3, reg::NifEgressTimestampFifo, 0}};
  for (const auto& r : rows) {
    // 0xBAD marks the word, so a failed lookup can be seen to write nothing.
    poke(reg::CdeDataOfldVisitTable, 4, 1, 0xBAD);
    // One undivided FIFO serves every number.
    const u16 mem = tev_variant_single_nif_ts_fifo ? tev_variant_nif_ts_fifo_mem : r.mem;
    const u8 tla = tev_variant_single_nif_ts_fifo ? 0 : r.tla;
    u32 want = 0;
    const tev_status lookup = asic_reg_get_addr(0, 0, tla, 0, 0, mem, &want);
    EXPECT_EQ(tev_offload_set_nif_fifo_ba(0, 0, r.fifo, 0x10004), lookup) << r.fifo;
    EXPECT_EQ(word(reg::CdeDataOfldVisitTable, 4, 1), lookup == ERR_ASIC_SW_OK ? want : 0xBADu) << r.fifo;
  }
  // This family's timestamp FIFO has one block instance: FIFO 2 finds no TLA 1
  // (where it is not the one undivided FIFO).
  if (!tev_variant_single_nif_ts_fifo) {
    EXPECT_NE(tev_offload_set_nif_fifo_ba(0, 0, 2, 4), ERR_ASIC_SW_OK);
  }
  poke(reg::CdeDataOfldVisitTable, 4, 1, 0xBAD);
  // FIFO 4 is refused and writes nothing.
  EXPECT_EQ(tev_offload_set_nif_fifo_ba(0, 0, 4, 4), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(word(reg::CdeDataOfldVisitTable, 4, 1), 0xBADu) << "nothing written";
}

}  // namespace
