// Configuration cache: cached writes, reads from the images, the flush, the
// control lists, the statistics and the failure statuses.
#include <latch>
#include <map>
#include <thread>

#include "kel_cnf_fixture.h"

unsigned raw_map_calls = 0;

// The host's inverse of the address arithmetic, over the test database.
extern "C" u32 asic_cnf_map_5tuple(u32 address, u16* reg_id, u8* core, u8* tla, u16* inst, u32* entry,
                                   u16* word) {
  // The count is raised before the search, so addresses that match no register are counted as
  // well. In the raw-access test this gives three calls: the two accesses to word1 and the one to
  // 0x3F000000.
  ++raw_map_calls;
  // Clearing the low two bits maps an unaligned address onto the word that holds it, so word1 + 2
  // resolves to word1 with an exact word index.
  const u32 a = address & ~3u;
  // The search is linear over every id from 1 up to REG_ID_END, then every block instance and
  // instance. The first register whose range holds the address wins.
  for (u16 id = 1; id < REG_ID_END; ++id) {
    const reg_desc* r = reg_list[id];
    // Ids with no register in the test database have null entries and are skipped.
    if (!r) continue;
    for (u32 t = 0; t < r->numTlas; ++t) {
      for (u32 i = 0; i < r->numInst; ++i) {
        // Entries of one block instance and instance are contiguous from entry 0, spanning
        // numEntries * entryInc bytes.
        const u32 first = kel::entry_address(r, 0, t, i, 0);
        // The test a < first runs first, so the unsigned subtraction cannot wrap, and the range is
        // half open. For TstTable with entryInc 8, first + 20 gives entry 2 and word (20 % 8) / 4
        // = 1.
        if (a < first || a - first >= r->numEntries * r->entryInc) continue;
        *reg_id = id;
        *core = 0;
        *tla = static_cast<u8>(t);
        *inst = static_cast<u16>(i);
        *entry = (a - first) / r->entryInc;
        *word = static_cast<u16>((a - first) % r->entryInc / 4);
        // Zero reports a match; the core is always reported as 0.
        return 0;
      }
    }
  }
  // A nonzero result means no register owns the address, and the raw access then goes to the
  // hardware, as the raw-access test checks.
  return 1;
}

namespace {

using zemsim_test::write;

// A list holding only the terminator is an empty control list.
constexpr u16 kEnd[] = {REG_ID_END};

// Test lists: one list set with a single register in one of its lists.
kel::cnf_list_set lists_with(const u16* skip, const u16* pass, const u16* no_flush, const u16* dma,
                             const cnf_default_override* defaults) {
  // Null arguments become empty lists, and null defaults keep the defaults already in
  // kel::cnf_lists. The tests assign the result to kel::cnf_lists before the cache is built.
  return {skip ? skip : kEnd, pass ? pass : kEnd, no_flush ? no_flush : kEnd, dma ? dma : kEnd,
          defaults ? defaults : kel::cnf_lists.defaults};
}

// This is the number of bytes the memory statistics charge for a payload of this size, used to
// predict asic_cnf_get_mem_usage_stats.
u32 block(u32 bytes) { return kel::guarded_block_length(bytes); }

// Only the PIO slot count is returned. The DMA count is read and dropped, and a failing status is
// flagged but the value is still returned.
u16 pio_slots(u32 asic = 0) {
  u16 pio = 0, dma = 0;
  EXPECT_EQ(asic_cnf_get_res_usage_stats(asic, &pio, &dma), ERR_ASIC_SW_OK);
  return pio;
}

// Writes made while caching stay in the images: reads return the image and nothing is logged until
// the flush. Each register is flushed in the order it was first cached, its entries by increasing
// linear index.
TEST_F(CnfTest, CachedWritesReachTheHardwareOnlyAtTheFlushInSlotAndIndexOrder) {
  start_caching();
  zemsim_test::enable_log();
  const std::vector<u32> a{1, 2}, b{3, 4}, c{5, 6}, last{7, 8};
  const u32 nib = 0x1234;
  ASSERT_EQ(asic_reg_write(0, 0, 1, 0, 2, reg::TstTable, a.data()), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstNibbles, &nib), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 1, 1, reg::TstTable, b.data()), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, c.data()), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 1, 1, reg::TstTable, last.data()), ERR_ASIC_SW_OK);

  EXPECT_EQ(read_entry(reg::TstTable, 0, 1, 1), last) << "a cached read returns the image";
  EXPECT_EQ(asic_cnf_processing(0, reg::TstTable), 1u);
  EXPECT_TRUE(zemsim_test::log().empty()) << zemsim_test::format(zemsim_test::log());

  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // TstTable was cached first; within it, increasing linear index; the entry
  // written twice goes out once, with its last value.
  std::vector<ZemsimAccess> expected;
  // The linear indexes are (tla 0, inst 0, entry 0) = 0, (0, 1, 1) = 4 and (1, 0, 2) = 8, since
  // TstTable has 3 entries per instance and 2 instances per block instance. TstNibbles was cached
  // after TstTable, so it comes last.
  for (const auto& part :
       {entry_writes(reg::TstTable, 0, 0, 0, c), entry_writes(reg::TstTable, 0, 1, 1, last),
        entry_writes(reg::TstTable, 1, 0, 2, a), entry_writes(reg::TstNibbles, 0, 0, 0, {nib})})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_TRUE(zemsim_test::log_is(expected));
}

// TstTable entries sit at indexes 9, 2 and 3, and the flush walks them as 2, 3, 9 before
// TstCnfRow33.
TEST_F(CnfTest, FlushPausesBeforeEachRegisterAndAtEveryBlockInstanceChange) {
  start_caching();
  const u32 image[2] = {1, 1};
  // Written in the order tla 1, tla 0: the flush walks them in index order.
  ASSERT_EQ(asic_reg_write(0, 0, 1, 1, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 2, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 1, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 3, reg::TstCnfRow33, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // The pauses come before TstTable, at the tla 0 to tla 1 step between indexes 3 and 9, and
  // before TstCnfRow33. The instance change inside tla 0 adds none, giving three pauses totalling
  // 60 µs.
  EXPECT_EQ(clock_.sleeps(), 3u);
  EXPECT_EQ(clock_.slept_us(), 60u);
}

// A flush clears every dirty bit but leaves caching on, so later writes are cached again and the
// next flush sends only them.
TEST_F(CnfTest, EveryFlushWritesWhatWasCachedSinceTheLastOne) {
  start_caching();
  const u32 one = 1, two = 2;
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 32, reg::TstCnfRow33, &one), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstCnfRow33, 0, 0, 32)), 1u) << "entry 32 lives in the second bitmap word";

  // The log starts only here so that it covers the second flush alone.
  zemsim_test::enable_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty()) << "nothing is dirty after a flush";

  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstCnfRow33, &two), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is({write(addr(reg::TstCnfRow33), 2)}))
      << "a write cached after the first flush still reaches the hardware";
}

// Field paths read and modify the cached image and never the hardware word.
TEST_F(CnfTest, FieldAndWordPathsUseTheImage) {
  start_caching();
  // The hardware word is set to all ones so that the flushed value shows these bits were never
  // merged into the image.
  zemsim_test::poke(addr(reg::TstNibbles), 0xFFFFFFFF);
  zemsim_test::enable_log();
  const u32 v = 0x5;
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 0, 0, reg::TstNibbles, fld::TstNibbles_nibB.index,
                                 fld::TstNibbles_nibB.id, 4, &v),
            ERR_ASIC_SW_OK);
  u32 back = 0;
  ASSERT_EQ(asic_reg_field_read(0, 0, 0, 0, 0, reg::TstNibbles, fld::TstNibbles_nibB.index,
                                fld::TstNibbles_nibB.id, 4, &back),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 5u);
  EXPECT_TRUE(zemsim_test::log().empty()) << "no hardware word is read or written while caching";
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // The flushed word holds 5 at bit 16 and zeros elsewhere. The image began as zeros, not as the
  // poked 0xFFFFFFFF.
  EXPECT_TRUE(zemsim_test::log_is({write(addr(reg::TstNibbles), 0x00050000)}))
      << "an entry never read from the hardware starts as zeros";
}

// Raw accesses are mapped to a register only while caching is on. A mapped word changes the image,
// and the flush writes its whole entry.
TEST_F(CnfTest, RawAccessOfACachedRegisterGoesThroughTheImage) {
  // word1 is the second word of TstTable entry (1, 1, 2), linear index 11.
  const u32 word1 = addr(reg::TstTable, 1, 1, 2) + 4;
  u32 v = 0;
  ASSERT_EQ(asic_write_raw(0, word1, 9), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_read_raw(0, word1, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(raw_map_calls, 0u) << "without caching and shadow no address is mapped";

  // Before this point the writes went straight to the hardware and raw_map_calls stayed at 0.
  start_caching();
  zemsim_test::enable_log();
  ASSERT_EQ(asic_write_raw(0, word1 + 2, 0x77), ERR_ASIC_SW_OK);  // unaligned: the word below
  ASSERT_EQ(asic_read_raw(0, word1, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x77u);
  EXPECT_TRUE(zemsim_test::log().empty());

  // The mapper returns nonzero for this address, so the write is logged at once even though
  // caching is on.
  ASSERT_EQ(asic_write_raw(0, 0x3F000000, 5), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is({write(0x3F000000, 5)}))
      << "an address of no register goes to the hardware";

  zemsim_test::clear_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is(entry_writes(reg::TstTable, 1, 1, 2, {0, 0x77})));
  // The three calls come from the two accesses to word1 and the unmatched write; the flush itself
  // maps no address.
  EXPECT_EQ(raw_map_calls, 3u);
}

// A skipped register is written to the hardware and gets no slot. A pass-through register is
// written at once, also cached, and flushed again. A kept register is cached but never flushed.
TEST_F(CnfTest, ControlListsSkipPassThroughAndKeepFromTheFlush) {
  const u16 skip[] = {reg::TstNibbles, REG_ID_END};
  const u16 pass[] = {reg::TstWide, REG_ID_END};
  const u16 keep[] = {reg::TstCnfRow33, REG_ID_END};
  // The lists must be in place before start_caching builds the cache.
  kel::cnf_lists = lists_with(skip, pass, keep, nullptr, nullptr);
  start_caching();
  zemsim_test::enable_log();
  const u32 image[3] = {1, 2, 3};
  for (u16 id : {reg::TstNibbles, reg::TstWide, reg::TstCnfRow33})
    ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, id, image), ERR_ASIC_SW_OK);
  // A processing result of 0 means the register is not cached; TstWide reports 1 although its
  // write also went to the hardware.
  EXPECT_EQ(asic_cnf_processing(0, reg::TstNibbles), 0u);
  EXPECT_EQ(asic_cnf_processing(0, reg::TstWide), 1u);
  // The log is copied before it is cleared for the flush.
  const auto at_write = zemsim_test::log();
  std::vector<ZemsimAccess> expected = entry_writes(reg::TstNibbles, 0, 0, 0, {1});
  const auto wide = entry_writes(reg::TstWide, 0, 0, 0, {1, 2, 3});
  expected.insert(expected.end(), wide.begin(), wide.end());
  EXPECT_EQ(at_write, expected) << "skipped and pass-through registers are written at once";

  zemsim_test::clear_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is(wide)) << "the pass-through register is flushed too; the kept one is not";
  // The two slots belong to TstWide and TstCnfRow33.
  EXPECT_EQ(pio_slots(), 2u) << "the skipped register has no slot";
}

// A default image serves reads of registers that have no slot. A new slot starts from the default,
// repeated in every entry, and the default words are not marked dirty.
TEST_F(CnfTest, ResetDefaultsFillTheImageAndServeUnwrittenRegisters) {
  static const u32 table_default[2] = {0xD0, 0xD1};
  static const u32 nib_default = 0x4321;
  const cnf_default_override defaults[] = {
      {reg::TstTable, table_default}, {reg::TstNibbles, &nib_default}, {REG_ID_END, nullptr}};
  kel::cnf_lists = lists_with(nullptr, nullptr, nullptr, nullptr, defaults);
  start_caching();
  zemsim_test::enable_log();

  // A read returns the default without allocating a slot, as the zero slot count below confirms.
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x4321}) << "no slot: the default image";
  u32 raw = 0;
  ASSERT_EQ(asic_read_raw(0, addr(reg::TstNibbles), &raw), ERR_ASIC_SW_OK);
  EXPECT_EQ(raw, 0x4321u);
  EXPECT_EQ(pio_slots(), 0u);

  const u32 image[2] = {1, 2};
  ASSERT_EQ(asic_reg_write(0, 0, 1, 1, 2, reg::TstTable, image), ERR_ASIC_SW_OK);
  // Entry 0 was never written, yet it reads the default that filled the new slot.
  EXPECT_EQ(read_entry(reg::TstTable, 0, 0, 0), (std::vector<u32>{0xD0, 0xD1}));
  EXPECT_EQ(read_entry(reg::TstTable, 1, 1, 2), (std::vector<u32>{1, 2}));
  EXPECT_TRUE(zemsim_test::log().empty());

  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is(entry_writes(reg::TstTable, 1, 1, 2, {1, 2}))) << "defaults are not dirty";
  // Reloading puts the default back into every entry of the image, including the written index 11.
  EXPECT_EQ(asic_cnf_load_reset_defaults(0, reg::TstTable), ERR_ASIC_SW_OK);
  EXPECT_EQ(read_entry(reg::TstTable, 1, 1, 2), (std::vector<u32>{0xD0, 0xD1}));
  // TstNibbles has a default but was only read, so it has no image to reload.
  EXPECT_EQ(asic_cnf_load_reset_defaults(0, reg::TstNibbles), ERR_ASIC_SW_UNEXPECTED_CONFIG)
      << "a default but no data image";
  EXPECT_EQ(asic_cnf_load_reset_defaults(0, reg::TstWide), ERR_ASIC_SW_OK) << "no default";
}

// With neither a slot nor a default, reads fill the caller's buffer and raw word with zeros. Once
// a slot exists, its unwritten entries read as zeros too.
TEST_F(CnfTest, WhatWasNeverWrittenReadsAsZeros) {
  start_caching();
  u32 image[2] = {0xAAAAAAAA, 0xAAAAAAAA};
  ASSERT_EQ(asic_reg_read(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(image[0], 0u) << "no slot and no default";
  EXPECT_EQ(image[1], 0u);
  u32 raw = 0xAAAAAAAA;
  ASSERT_EQ(asic_read_raw(0, addr(reg::TstTable) + 4, &raw), ERR_ASIC_SW_OK);
  EXPECT_EQ(raw, 0u);

  const u32 one[2] = {1, 1};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, one), ERR_ASIC_SW_OK);
  EXPECT_EQ(read_entry(reg::TstTable, 1, 1, 2), (std::vector<u32>{0, 0})) << "an unwritten entry of a slot";
}

// The slot table size is set between driver-wide and per-device set-up, so only the per-device
// table takes the smaller size.
TEST_F(CnfTest, TheLastSlotIsTheOneBeforeTheTableSize) {
  ASSERT_EQ(asic_cnf_infra_en(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_common_infra_init(), ERR_ASIC_SW_OK);
  // A table of 10240 slots needs 10240 registers to fill; the same rule holds
  // for a smaller table.
  kel_driver.cnf->maxSlots = 4;
  ASSERT_EQ(asic_cnf_infra_init(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_start_caching(0), ERR_ASIC_SW_OK);
  zemsim_test::enable_log();
  const u32 image[3] = {1, 2, 3};
  for (u16 id : {reg::TstTable, reg::TstNibbles, reg::TstWide})
    ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, id, image), ERR_ASIC_SW_OK);
  // Once the table is full, every write path and an explicit allocation refuse a new register with
  // RESOURCE_ALLOC_FAILED.
  EXPECT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstCnfRow33, image), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  const u32 v = 1;
  EXPECT_EQ(asic_reg_field_write(0, 0, 0, 0, 0, reg::TstCnfRow33, fld::TstCnfRow33_val.index,
                                 fld::TstCnfRow33_val.id, 4, &v),
            ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  EXPECT_EQ(asic_write_raw(0, addr(reg::TstCnfRow33), 1), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  EXPECT_EQ(asic_cnf_resource_malloc(0, reg::TstCnfRow33), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  // The refusals leave the three assigned slots unchanged.
  EXPECT_EQ(pio_slots(), 3u);
  zemsim_test::clear_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // The three slots are flushed, the refused register nowhere.
  std::vector<ZemsimAccess> flushed;
  for (const auto& [id, words] : {std::pair{reg::TstTable, std::vector<u32>{1, 2}},
                                  {reg::TstNibbles, {1}},
                                  {reg::TstWide, {1, 2, 3}}}) {
    const auto one = entry_writes(id, 0, 0, 0, words);
    flushed.insert(flushed.end(), one.begin(), one.end());
  }
  EXPECT_TRUE(zemsim_test::log_is(flushed)) << zemsim_test::format(zemsim_test::log());
}

// Each row makes one allocation with its tag fail. The write reports MEM_ALLOC_FAILED, keeps no
// block and assigns no slot, and a later write of the same register succeeds.
TEST_F(CnfTest, AllocationFailuresAreReportedAndTheWriteRetried) {
  start_caching();
  const u32 image[2] = {5, 6};
  struct {
    const char* tag;
  } rows[] = {{"cnf_data_image"}, {"cnf_dirty_bitmap"}};
  for (const auto& row : rows) {
    // The live count taken before the failure must match afterwards. This shows the data image is
    // released when the bitmap allocation fails.
    const long live = selva_test_live_count();
    selva_test_fail_tag(row.tag, 1);
    EXPECT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_MEM_ALLOC_FAILED) << row.tag;
    EXPECT_EQ(selva_test_live_count(), live) << row.tag << ": nothing kept from the failed slot";
    EXPECT_EQ(pio_slots(), 0u) << row.tag;
  }
  // An explicit allocation fails in the same way, and the following write allocates afresh.
  selva_test_fail_tag("cnf_data_image", 1);
  EXPECT_EQ(asic_cnf_resource_malloc(0, reg::TstTable), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable)), 5u);
}

// Without enablement, per-device set-up and teardown are unsupported. A failed set-up leaves
// writes going to the hardware, and repeating it builds the cache.
TEST_F(CnfTest, SetUpFailuresAndMissingSetUpLeaveThePathsOnTheHardware) {
  EXPECT_EQ(asic_cnf_infra_init(0), ERR_ASIC_SW_UNSUPPORTED_FEATURE) << "not enabled";
  EXPECT_EQ(asic_cnf_infra_destroy(0), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  ASSERT_EQ(asic_cnf_infra_en(0), ERR_ASIC_SW_OK);
  // The driver-wide set-up fails once here and succeeds when called again.
  selva_test_fail_tag("cnf_ctrl_bytes", 1);
  EXPECT_EQ(asic_cnf_common_infra_init(), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  ASSERT_EQ(asic_cnf_common_infra_init(), ERR_ASIC_SW_OK);
  selva_test_fail_tag("cnf_slot_info", 1);
  EXPECT_EQ(asic_cnf_infra_init(0), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  // Starting the cache still succeeds while its per-device set-up has failed.
  ASSERT_EQ(asic_cnf_start_caching(0), ERR_ASIC_SW_OK);
  const u32 image[2] = {3, 4};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable)), 3u) << "a cache not built caches nothing";
  // Caching was requested before this set-up, so it takes effect at once and the next write stays
  // off the hardware.
  ASSERT_EQ(asic_cnf_infra_init(0), ERR_ASIC_SW_OK) << "a second set-up completes the first";
  const u32 later[2] = {8, 9};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, later), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable)), 3u);
}

// A start requested before the device is enabled still succeeds but reports 0. Enabling alone then
// makes the status 1, without a second start.
TEST_F(CnfTest, CachingStatusNeedsTheDeviceEnabled) {
  u32 on = 7;
  // on starts at 7 so each status call is seen to overwrite it.
  ASSERT_EQ(asic_cnf_start_caching(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_caching_status(0, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 0u);
  ASSERT_EQ(asic_cnf_infra_en(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_caching_status(0, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 1u);
  ASSERT_EQ(asic_cnf_stop_caching(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_caching_status(0, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 0u);
  EXPECT_EQ(asic_cnf_caching_status(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Two writes to TstTable share one slot, so two registers give two PIO slots. Clearing zeroes both
// counters without freeing the slots, and later counts cover only slots assigned since the clear.
TEST_F(CnfTest, StatisticsCountSlotsAndBlockBytes) {
  start_caching();
  const u32 image[4] = {};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 1, reg::TstTable, image), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstCnfRow33, image), ERR_ASIC_SW_OK);
  u32 cmem = 0, ncmem = 0;
  u16 pio = 0, dma = 0;
  ASSERT_EQ(asic_cnf_get_mem_usage_stats(0, &cmem, &ncmem), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_get_res_usage_stats(0, &pio, &dma), ERR_ASIC_SW_OK);
  // TstTable: 12 entries of 8 bytes, bitmap 2 bytes; TstCnfRow33: 33 words, bitmap 5 bytes.
  EXPECT_EQ(cmem, block(96) + block(2) + block(132) + block(5));
  EXPECT_EQ(ncmem, 0u);
  EXPECT_EQ(pio, 2u);
  EXPECT_EQ(dma, 0u);

  // Clearing touches only the counters: the cached images stay.
  ASSERT_EQ(asic_cnf_clear_mem_usage_stats(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_clear_res_usage_stats(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_get_mem_usage_stats(0, &cmem, &ncmem), ERR_ASIC_SW_OK);
  EXPECT_EQ(cmem, 0u);
  EXPECT_EQ(pio_slots(), 0u);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstNibbles, image), ERR_ASIC_SW_OK);
  // TstNibbles is the first slot assigned after the clear.
  EXPECT_EQ(pio_slots(), 1u) << "slots assigned since the last clear";
  EXPECT_EQ(asic_cnf_get_mem_usage_stats(0, nullptr, &ncmem), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_cnf_get_res_usage_stats(0, &pio, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Two guard words sit before and after the data image and the bitmap. The bitmap's tail guard
// follows 4 bytes, one 32-bit word, though TstTable needs only 2 bitmap bytes.
TEST_F(CnfTest, ImagesAndBitmapsCarryGuardWords) {
  start_caching();
  const u32 image[2] = {1, 2};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  // pio.slots[1] is the first slot assigned, taken here by TstTable.
  const cnf_slot& s = kel::device(0)->cnf->pio.slots[1];
  const struct {
    const u8* payload;
    u32 bytes;
  } blocks[] = {{s.data, 96}, {reinterpret_cast<const u8*>(s.bitmap), 4}};
  for (const auto& b : blocks) {
    // The head guard is the two 32-bit words just before the payload.
    const u32* head = reinterpret_cast<const u32*>(b.payload) - 2;
    const u32* tail = reinterpret_cast<const u32*>(b.payload + b.bytes);
    EXPECT_EQ(head[0], 0xCACEF154u);
    EXPECT_EQ(head[1], 0xCACEF154u);
    EXPECT_EQ(tail[0], 0xCACEF154u);
    EXPECT_EQ(tail[1], 0xCACEF154u);
  }
}

// The linear index is (tla * numInst + inst) * numEntries + entry; for TstTable (1, 1, 2) that is
// (1*2 + 1)*3 + 2 = 11. The cache offset is that index times entryInc, and the reverse map undoes
// it.
TEST_F(CnfTest, IndexesOffsetsAndBitmapSizes) {
  const struct {
    u16 reg_id;
    u8 tla;
    u16 inst;
    u32 entry;
    u32 index;
  } rows[] = {
      {reg::TstTable, 0, 0, 0, 0}, {reg::TstTable, 0, 0, 2, 2},  {reg::TstTable, 0, 1, 0, 3},
      {reg::TstTable, 1, 0, 0, 6}, {reg::TstTable, 1, 1, 2, 11}, {reg::TstCnfRow33, 0, 0, 32, 32},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(asic_get_reg_idx_offset(0, r.reg_id, 0, r.tla, r.inst, r.entry), r.index) << r.index;
    EXPECT_EQ(asic_get_reg_cnf_offset(0, r.reg_id, 0, r.tla, r.inst, r.entry),
              r.index * reg_list[r.reg_id]->entryInc);
    // The outputs start at 9 so any left unwritten shows up.
    u8 core = 9, tla = 9;
    u16 inst = 9;
    u32 entry = 9;
    asic_cnf_reverse_map_ctrl_offset(r.reg_id, r.index, &core, &tla, &inst, &entry);
    EXPECT_EQ(core, 0);
    EXPECT_EQ(tla, r.tla) << r.index;
    EXPECT_EQ(inst, r.inst) << r.index;
    EXPECT_EQ(entry, r.entry) << r.index;
  }
  const struct {
    u16 reg_id;
    u32 bytes;
  } sizes[] = {{reg::TstNibbles, 1}, {reg::TstTable, 2}, {reg::TstCnfRow33, 5}};
  // Bitmap bytes are the entry count rounded up to whole bytes, as in 12 entries needing 2 bytes
  // and 33 needing 5.
  for (const auto& s : sizes) {
    u32 bytes = 0;
    ASSERT_EQ(asic_sh_get_ctrl_mem_size(0, s.reg_id, &bytes), ERR_ASIC_SW_OK);
    EXPECT_EQ(bytes, s.bytes) << s.reg_id;
  }
}

// Hand edits change one bit of the dirty bitmap and return the resulting byte, and the flush sends
// exactly the entries whose bits are set.
TEST_F(CnfTest, DirtyBitsCanBeSetAndClearedByHand) {
  start_caching();
  const u32 image[2] = {1, 2};
  ASSERT_EQ(asic_reg_write(0, 0, 1, 1, 2, reg::TstTable, image), ERR_ASIC_SW_OK);  // index 11
  // Entry (1, 0, 0) is index 6, which is bit 6 of byte 0, so the returned byte is 0x40.
  EXPECT_EQ(asic_cnf_ctrl_mem_write(0, reg::TstTable, 0, 1, 0, 0, 1), 0x40) << "index 6: bit 6 of byte 0";
  EXPECT_EQ(asic_cnf_ctrl_mem_write(0, reg::TstTable, 0, 1, 1, 2, 0), 0x00) << "index 11 cleared in byte 1";
  zemsim_test::enable_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // Index 6 was never written, so its entry is flushed as zeros, and the cleared index 11 is not
  // flushed.
  EXPECT_TRUE(zemsim_test::log_is(entry_writes(reg::TstTable, 1, 0, 0, {0, 0})));
}

// Freeing resource memory drops the images and slots but keeps caching. Tearing the infrastructure
// down sends writes to the hardware again.
TEST_F(CnfTest, FreedResourcesLeaveAnEmptyCache) {
  start_caching();
  const u32 image[2] = {1, 2};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstTable, image), ERR_ASIC_SW_OK);
  // The dirty entry 0 is lost here: it reads zeros and the flush does not send it.
  ASSERT_EQ(asic_cnf_free_resource_mem(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(read_entry(reg::TstTable), (std::vector<u32>{0, 0}));
  const u32 later[2] = {3, 4};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 1, reg::TstTable, later), ERR_ASIC_SW_OK);
  zemsim_test::enable_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is(entry_writes(reg::TstTable, 0, 0, 1, {3, 4})));

  // Per-device teardown comes before the driver-wide one.
  ASSERT_EQ(asic_cnf_infra_destroy(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_common_infra_destroy(), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_cnf_processing(0, reg::TstTable), 0u);
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 2, reg::TstTable, later), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable, 0, 0, 2)), 3u) << "a destroyed cache sends writes to the hardware";
}

// Only device 0 is DMA-enabled, between its enablement and the driver-wide set-up. Its DMA-listed
// register gets a DMA slot, and the flush does not send it.
TEST_F(CnfTest, DmaRegistersTakeTheDmaTableAndAreNotFlushed) {
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  const u16 dma[] = {reg::TstNibbles, REG_ID_END};
  kel::cnf_lists = lists_with(nullptr, nullptr, nullptr, dma, nullptr);
  ASSERT_EQ(asic_cnf_infra_en(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_dma_infra_en(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_infra_en(1), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_common_infra_init(), ERR_ASIC_SW_OK);
  for (u32 asic : {0u, 1u}) {
    ASSERT_EQ(asic_cnf_infra_init(asic), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_cnf_start_caching(asic), ERR_ASIC_SW_OK);
  }
  const u32 v = 0xABCD;
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstNibbles, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0xABCD});
  u32 cmem = 0, ncmem = 0;
  u16 pio = 0, dmas = 0;
  ASSERT_EQ(asic_cnf_get_mem_usage_stats(0, &cmem, &ncmem), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_cnf_get_res_usage_stats(0, &pio, &dmas), ERR_ASIC_SW_OK);
  // A DMA register's one-word data image is charged to ncmem, and its 1-byte bitmap to cmem.
  EXPECT_EQ(ncmem, block(4));
  EXPECT_EQ(cmem, block(1));
  EXPECT_EQ(pio, 0u);
  EXPECT_EQ(dmas, 1u);
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // The cached value never reaches the hardware, which still reads 0.
  EXPECT_EQ(sim(addr(reg::TstNibbles)), 0u);
  // Device 1 was enabled without DMA caching, so the DMA-listed register is refused there.
  EXPECT_EQ(asic_reg_write(1, 0, 0, 0, 0, reg::TstNibbles, &v), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED)
      << "a device without DMA caching has no table for it";
}

// Several threads start together and write every entry of the same registers
// (each thread its own share of entries, so they meet at every register's
// first write and share bitmap words): every register gets one slot and the
// flush writes every entry once, with its value.
TEST_F(CnfTest, ConcurrentCachedWritesLoseNothing) {
  start_caching();
  std::vector<u16> regs;
  // Registers whose total size exceeds 0x8000 bytes are left out; more than ten must remain.
  for (u16 id = 1; id < REG_ID_END; ++id) {
    u32 bytes = 0;
    if (reg_list[id] && asic_resource_get_total_size(0, id, &bytes) == ERR_ASIC_SW_OK && bytes <= 0x8000)
      regs.push_back(id);
  }
  ASSERT_GT(regs.size(), 10u);
  constexpr u32 kThreads = 4;
  // The value is computed from register, index and word, so the check below can recompute what
  // each flushed word must hold.
  auto value = [](u16 id, u32 index, u32 word) {
    return (id * 0x9E3779B1u) ^ (index << 4) ^ word ^ 0x80000000u;
  };
  // The latch holds the threads until all four have arrived.
  std::latch start(kThreads);
  auto worker = [&](u32 k) {
    start.arrive_and_wait();
    for (u16 id : regs) {
      const reg_desc* r = reg_list[id];
      u32 total = 0;
      asic_resource_get_total_entries(0, id, &total);
      std::vector<u32> image(r->entryInc / 4);
      // Thread k takes indexes k, k + 4, k + 8 and so on, so neighbouring indexes, which share a
      // bitmap byte, go to different threads.
      for (u32 index = k; index < total; index += kThreads) {
        u8 core, tla;
        u16 inst;
        u32 entry;
        // The reverse map turns each linear index back into the coordinates that asic_reg_write
        // takes.
        asic_cnf_reverse_map_ctrl_offset(id, index, &core, &tla, &inst, &entry);
        for (u32 w = 0; w < image.size(); ++w) image[w] = value(id, index, w);
        EXPECT_EQ(asic_reg_write(0, core, tla, inst, entry, id, image.data()), ERR_ASIC_SW_OK);
      }
    }
  };
  std::vector<std::thread> threads;
  for (u32 k = 0; k < kThreads; ++k) threads.emplace_back(worker, k);
  for (auto& t : threads) t.join();

  // The threads race on each register's first write, and exactly one slot may result per register.
  EXPECT_EQ(pio_slots(), regs.size()) << "one slot per register";
  zemsim_test::enable_log();
  ASSERT_EQ(asic_cnf_start_flush(0), ERR_ASIC_SW_OK);
  // Only the writes are kept, and logging is turned off before the checks read the simulator.
  const std::vector<ZemsimAccess> flushed = zemsim_test::logged_writes();
  zemsim_test::enable_log(false);
  std::map<u32, u32> writes;
  // Each address is counted so that both a lost word and a duplicated word show up.
  for (const ZemsimAccess& a : flushed) ++writes[a.address];
  u32 expected_words = 0;
  for (u16 id : regs) {
    const reg_desc* r = reg_list[id];
    u32 total = 0;
    asic_resource_get_total_entries(0, id, &total);
    for (u32 index = 0; index < total; ++index) {
      u8 core, tla;
      u16 inst;
      u32 entry;
      asic_cnf_reverse_map_ctrl_offset(id, index, &core, &tla, &inst, &entry);
      for (u32 w = 0; w < r->entryInc / 4u; ++w) {
        const u32 a = addr(id, tla, inst, entry) + 4 * w;
        // Each word must be flushed exactly once and hold the value its index was given.
        ASSERT_EQ(writes[a], 1u) << r->name << " index " << index;
        ASSERT_EQ(sim(a), value(id, index, w)) << r->name << " index " << index;
        ++expected_words;
      }
    }
  }
  // The total must equal the words checked, which rules out any flushed write outside these
  // registers.
  EXPECT_EQ(flushed.size(), expected_words);
}

}  // namespace
