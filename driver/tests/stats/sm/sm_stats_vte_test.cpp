// The statistics offload visit table: whole-entry writes that stop an entry,
// refused values, the clean-up, the timer and busy status, the index helpers.
#include "tev_kit.h"
#include "tev_shim_fixture.h"

namespace {

using StatsVte = ShimmedBringUp;

// Builds an entry whose fields all fit their widths, so a whole-entry write of it succeeds; the
// refusal cases change only the two counter sizes from here.
sm_stats_ofld_vte sample() {
  sm_stats_ofld_vte rec{};
  rec.bank_size = 0xBEEF;
  rec.counter1_size = 32;
  rec.counter0_size = 26;
  rec.num_counters = 1;
  rec.word_align_mode = 1;
  rec.bob_addr = 0x30000100;
  rec.src_base_addr = 0x30000200;
  rec.dest_base_addr_hi = 0x12;
  rec.dest_base_addr_lo = 0x34560000;
  return rec;
}

// Every word of entry 200 is first set to all ones, so the validity, BoB-valid and timer-select
// bits start set. The write of a record must clear all three while storing the record's other
// fields, and the read must return exactly the record.
TEST_F(StatsVte, RewritingAnEntryStopsItAndReadsBack) {
  // A running entry: valid, BoB valid, timer select set.
  for (u32 w = 0; w < 8; ++w) poke(reg::CdeStatsVisitTable, 200, w, 0xFFFFFFFF);
  sm_stats_ofld_vte rec = sample();
  EXPECT_EQ(tev_sm_stats_ofld_access_vte(0, 0, 200, &rec, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_validEntry, 200), 0u);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_BoBValid, 200), 0u);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_timerSel, 200), 0u);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_bankSize, 200), 0xBEEFu);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_counter1Size, 200), 32u);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_destBaseAddr32to63, 200), 0x12u);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_destBaseAddr0to31, 200), 0x34560000u);
  sm_stats_ofld_vte back{};
  EXPECT_EQ(tev_sm_stats_ofld_access_vte(0, 0, 200, &back, 0), ERR_ASIC_SW_OK);
  // memcmp compares byte by byte, so every field read back must equal the one written.
  EXPECT_EQ(0, memcmp(&back, &rec, sizeof rec));

  u8 valid = 1;
  // Validity has its own accessor. Writing 1 and reading it back gives 1 while bankSize keeps its
  // value, so this path changes only the valid bit.
  EXPECT_EQ(tev_sm_stats_ofld_entry_valid(0, 0, 200, &valid, 1), ERR_ASIC_SW_OK);
  valid = 0;
  EXPECT_EQ(tev_sm_stats_ofld_entry_valid(0, 0, 200, &valid, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(field(fld::CdeStatsVisitTable_bankSize, 200), 0xBEEFu) << "validity alone";
  EXPECT_EQ(tev_sm_stats_ofld_entry_valid(0, 0, 200, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

// A size of 64 is refused for either counter with a width error. The first word of entry 3 is
// preset before each row and must stay unchanged, so the check runs before any write.
TEST_F(StatsVte, RefusedValuesWriteNothing) {
  const struct { u8 counter1, counter0; } rows[] = {{64, 0}, {0, 64}};
  for (const auto& r : rows) {
    poke(reg::CdeStatsVisitTable, 3, 0, 0xA5A5A5A5);
    sm_stats_ofld_vte rec = sample();
    rec.counter1_size = r.counter1;
    rec.counter0_size = r.counter0;
    EXPECT_EQ(tev_sm_stats_ofld_access_vte(0, 0, 3, &rec, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(word(reg::CdeStatsVisitTable, 3), 0xA5A5A5A5u);
  }
  EXPECT_EQ(tev_sm_stats_ofld_access_vte(0, 0, 3, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(StatsVte, CleanUpAndMemoryInit) {
  poison(reg::CdeStatsVisitTable);
  // With a second argument of 1 the clean-up writes nothing and the poison stays. With 0 it zeroes
  // the table with one whole-entry write per entry, 256 in all, which is the table size checked
  // below.
  EXPECT_EQ(tev_sm_stats_ofld_cleanup_vte(0, 1), ERR_ASIC_SW_OK);
  EXPECT_TRUE(still_poisoned(reg::CdeStatsVisitTable));
  EXPECT_EQ(tev_sm_stats_ofld_cleanup_vte(0, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::CdeStatsVisitTable, 0));
  EXPECT_EQ(kelfault::written_regs().size(), 256u) << "one write per entry";
  poison(reg::CdeStatsVisitTable);
  EXPECT_EQ(tev_stats_vte_mem_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::CdeStatsVisitTable, 0));
}

TEST_F(StatsVte, TimerAndBusy) {
  // reg_init stores its second argument in the timer field. An injected failure of that field
  // write is returned unchanged.
  EXPECT_EQ(tev_sm_stats_ofld_reg_init(0, 5000), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::CdeStatUpdateTimer_timer), 5000u);
  kelfault::fail_nth("asic_reg_field_write", reg::CdeStatUpdateTimer, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sm_stats_ofld_reg_init(0, 1), ERR_ASIC_HW_DEVICE_ACCESS);

  const struct {
    u32 skip, status, busy;
    tev_status result;
  } rows[] = {{1, 5, 9, 0}, {0, 5, 1, 0}, {0, 0, 0, 0}};
  for (const auto& r : rows) {
    poke(reg::CdeStatUpdateBusy, 0, 0, r.status);
    u32 busy = 9;
    EXPECT_EQ(tev_ofld_get_offload_status(0, 0, r.skip, &busy), r.result);
    EXPECT_EQ(busy, r.busy) << r.skip << "/" << r.status;
  }
  kelfault::fail_nth("asic_reg_field_read", reg::CdeStatUpdateBusy, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 busy = 9;
  EXPECT_EQ(tev_ofld_get_offload_status(0, 0, 0, &busy), ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed status read returns its error and leaves the output untouched.
  EXPECT_EQ(busy, 9u);
}

TEST_F(StatsVte, IndexHelpers) {
  // The rows fit the rule index < size/2: 127 < 128 is valid and 128 is not. Size 1 halves to 0,
  // so index 0 is invalid; size 2 admits index 0.
  const struct { u32 index, size, valid; } rows[] = {{127, 256, 1}, {128, 256, 0}, {0, 1, 0}, {0, 2, 1}};
  for (const auto& r : rows)
    EXPECT_EQ(tev_sm_valid_stats_ofld_vte_index(r.index, r.size), r.valid) << r.index;
  EXPECT_EQ(tev_sm_get_stats_ofld_vte_index(3, 5, 10), 17u);
  u32 size = 0;
  // The fixed answers are 256 entries, word-align mode 1 and one stat per entry.
  EXPECT_EQ(tev_get_stats_ofld_visit_table_size(&size), ERR_ASIC_SW_OK);
  EXPECT_EQ(size, 256u);
  u8 mode = 0;
  EXPECT_EQ(tev_sm_get_vte_word_align_mode(&mode), ERR_ASIC_SW_OK);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(tev_sm_get_vte_num_stats_per_entry(), 1u);
}

}  // namespace
