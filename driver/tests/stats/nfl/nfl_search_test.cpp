// Flow search, monitor rules, masked-key replacement, samplers and partitions.
#include <algorithm>
#include <iterator>

#include "nfl_fixture.h"

namespace {

// Adds nothing to the Nfl fixture; the separate name only groups these tests under NflSearch.
class NflSearch : public Nfl {};

// A sample period of 1024 does not fit its field, so it is stored as 0, and a read maps 0 back to
// 1024. The write also rewrites the caller's record in place, so a caller that reuses the record
// after writing sees 0.
TEST_F(NflSearch, SamplePeriodOf1024TravelsAsZero) {
  tev_nfl_sampler s{1, 1024, 0};
  ASSERT_EQ(tev_nfl_rw_sampler_profile_reg(0, 0, 1, 2, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.samplePeriod, 0u);  // the caller's record is changed too
  EXPECT_EQ(get(fld::NflSamplerProfile_samplePeriod, 2), 0u);
  EXPECT_EQ(get(fld::NflSamplerProfile_randomMode, 2), 1u);
  // The 9s show which words the profile read fills: period and random mode are replaced, while the
  // target word keeps 9 because only the target accessor reads it.
  tev_nfl_sampler back{9, 9, 9};
  EXPECT_EQ(tev_nfl_rw_sampler_profile_reg(0, 0, 0, 2, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.samplePeriod, 1024u);
  EXPECT_EQ(back.randomMode, 1u);
  EXPECT_EQ(back.target, 9u);
  // 1025 does not fit; randomMode is written all the same.
  tev_nfl_sampler wide{0, 1025, 0};
  EXPECT_EQ(tev_nfl_rw_sampler_profile_reg(0, 0, 1, 2, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // wide's randomMode of 0 reached the register before the period was refused. The period field
  // still holds the 0 left by the first write.
  EXPECT_EQ(get(fld::NflSamplerProfile_randomMode, 2), 0u);
  EXPECT_EQ(get(fld::NflSamplerProfile_samplePeriod, 2), 0u);
  // The target is the record's third word.
  tev_nfl_sampler t{7, 7, 0x3FF};
  // Only the record's third word, 0x3FF, is written; the target accessor ignores the first two
  // words.
  EXPECT_EQ(tev_nfl_rw_sampler_target_reg(0, 0, 1, 3, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflSamplerTarget_target, 3), 0x3FFu);
  // Index 3 is accepted and index 4 is refused by both the target and the profile accessors. A
  // null record is refused with ERR_ASIC_SW_NULL_PARAM even at a valid index.
  EXPECT_EQ(tev_nfl_rw_sampler_target_reg(0, 0, 0, 4, &t), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_rw_sampler_profile_reg(0, 0, 0, 4, &t), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_rw_sampler_profile_reg(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The entry is direction * 16 + type: direction 1, type 3 gives 19; direction 0, type 15 gives 15;
// direction 1, type 15 gives 31. A type of 16 is refused as invalid rather than out of bound, and
// any direction past 1 is out of bound.
TEST_F(NflSearch, PartitionsAreNumberedByDirectionAndLookupType) {
  const struct {
    u32 direction, type;
    tev_status st;
    u32 entry;
  } rows[] = {{1, 3, 0, 19},
              {0, 15, 0, 15},
              {1, 15, 0, 31},
              // A type past 15 would reach the other direction's partitions.
              {0, 16, ERR_ASIC_SW_INVALID_PARAM, 0},
              {2, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0},
              {0x10000000, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.direction << "/" << r.type);
    // The expectations below show the packing. p{2, 0xA, 0x5} becomes 0x2A5, with fields at bits
    // 8, 4 and 0. l{1, 0x1FFFF} puts the enable at bit 20 above a 17-bit size.
    tev_nfl_partition_entry p{2, 0xA, 0x5};
    tev_nfl_partition_limit l{1, 0x1FFFF};
    u8 en = 1;
    u32 size = 0x100;
    // watch() starts the access log afresh for each row, so a refused row can be checked to make
    // no register access at all.
    watch();
    EXPECT_EQ(tev_nfl_rw_partition_table(0, 0, 1, r.direction, r.type, &p), r.st);
    EXPECT_EQ(tev_nfl_rw_partition_limit_table(0, 0, 1, r.direction, r.type, &l), r.st);
    // The monitoring-enable and size reads each take one field of the limit row just written. en
    // stays 1 and size becomes 0x1FFFF, replacing the 0x100 preset.
    EXPECT_EQ(tev_nfl_rw_partition_limit_table_monitoring_en(0, 0, 0, r.direction, r.type, &en), r.st);
    EXPECT_EQ(tev_nfl_rw_partition_limit_table_size(0, 0, 0, r.direction, r.type, &size), r.st);
    // On a refused row all four accessors return the same status, and the log stays empty because
    // each refusal comes before any access.
    if (r.st) {
      EXPECT_EQ(accesses_logged(), 0u);
      continue;
    }
    EXPECT_EQ(word(reg::NflPartitionTable, r.entry), 0x2A5u);
    EXPECT_EQ(word(reg::NflPartitionLimitTable, r.entry), (1u << 20) | 0x1FFFFu);
    EXPECT_EQ(en, 1u);
    EXPECT_EQ(size, 0x1FFFFu);
  }
}

// A write to the search results is refused with ERR_ASIC_SW_ACCESS_FLAG and leaves the register
// untouched. A read decodes the planted flow index and the hit and complete bits; the unplanted
// in-progress bit reads 0.
TEST_F(NflSearch, SearchResultsAreReadOnly) {
  plant(fld::NflSearchResults_flowIdx, 16895);
  plant(fld::NflSearchResults_searchHit, 1);
  plant(fld::NflSearchResults_searchComplete, 1);
  const u32 before = word(reg::NflSearchResults);
  // The values are arbitrary; the refused write must store none of them.
  tev_nfl_search_results r{1, 1, 1, 1, 5};
  watch();
  EXPECT_EQ(tev_nfl_search_results_reg(0, 0, 1, &r), ERR_ASIC_SW_ACCESS_FLAG);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(word(reg::NflSearchResults), before);
  tev_nfl_search_results back{};
  EXPECT_EQ(tev_nfl_search_results_reg(0, 0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.flowIdx, 16895u);
  EXPECT_EQ(back.searchHit, 1u);
  EXPECT_EQ(back.searchComplete, 1u);
  EXPECT_EQ(back.hwCreateInProgress, 0u);
}

TEST_F(NflSearch, SearchControlKeyAndGo) {
  // The expected word shows fields at bits 16, 12, 4 and 0. The third field is 0, so its position
  // is not checked here.
  tev_nfl_search_ctl c{1, 1, 0, 0xC, 0x3};
  ASSERT_EQ(tev_nfl_search_ctl_reg(0, 0, 1, &c), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NflSearchCtl), (1u << 16) | (1u << 12) | (0xCu << 4) | 0x3u);
  u32 key[16];
  // Each word is its index plus one repeated in every byte (0x01010101, 0x02020202 ...
  // 0x10101010), so a dropped, shifted or swapped word would show.
  for (u32 k = 0; k < 16; ++k) key[k] = 0x01010101 * (k + 1);
  ASSERT_EQ(tev_nfl_rw_search_key_reg(0, 0, 1, key), ERR_ASIC_SW_OK);
  for (u32 k = 0; k < 16; ++k) EXPECT_EQ(word(reg::NflSearchKey, 0, k), key[k]);
  u32 back[16] = {};
  EXPECT_EQ(tev_nfl_rw_search_key_reg(0, 0, 0, back), ERR_ASIC_SW_OK);
  EXPECT_TRUE(std::equal(std::begin(key), std::end(key), std::begin(back)));
  // The same go value of 1 starts the search and, separately, the partition count modify; each
  // call sets only its own go field.
  u32 go = 1;
  EXPECT_EQ(tev_nfl_search_execute_reg(0, 0, 1, &go), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflSearchExecute_go), 1u);
  EXPECT_EQ(tev_nfl_partition_count_modify_execute_reg(0, 0, 1, &go), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflPartitionCountModifyExecute_go), 1u);
  // The expected word places the fields at bits 28, 24 and 20, with a 17-bit value in the low bits
  // that 0x1FFFF fills exactly.
  tev_nfl_count_modify_ctl m{1, 1, 0xF, 0x1FFFF};
  EXPECT_EQ(tev_nfl_partition_count_modify_ctl_reg(0, 0, 1, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NflPartitionCountModifyCtl), (1u << 28) | (1u << 24) | (0xFu << 20) | 0x1FFFFu);
  EXPECT_EQ(tev_nfl_search_ctl_reg(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Index 7 is written and read back intact, while index 8 is out of bound. A rule enable of 0x10000
// overflows its 16 bits and is refused before any write.
TEST_F(NflSearch, MonitorRulesAndMaps) {
  tev_nfl_monitor_rule r{1, 0xFFFF, 0x1234};
  ASSERT_EQ(tev_nfl_rw_monitor_rule_reg(0, 0, 1, 7, &r), ERR_ASIC_SW_OK);
  tev_nfl_monitor_rule back{};
  EXPECT_EQ(tev_nfl_rw_monitor_rule_reg(0, 0, 0, 7, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.ruleOr, 1u);
  EXPECT_EQ(back.ruleEnable, 0xFFFFu);
  EXPECT_EQ(back.ruleValue, 0x1234u);
  tev_nfl_monitor_rule wide{0, 0x10000, 0};
  watch();
  EXPECT_EQ(tev_nfl_rw_monitor_rule_reg(0, 0, 1, 7, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_nfl_rw_monitor_rule_reg(0, 0, 1, 8, &r), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // The map packs its first field from bit 2, above two one-bit flags: {0xFF, 1, 1} gives (0xFF <<
  // 2) | 3 = 0x3FF.
  tev_nfl_monitor_rule_map m{0xFF, 1, 1};
  ASSERT_EQ(tev_nfl_rw_monitor_rule_map_reg(0, 0, 1, 3, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NflMonitorRuleMap, 3), (0xFFu << 2) | 3u);
}

// The third of the sixteen field writes is made to fail. The accessor still makes all sixteen and
// returns the failure; only word 2 stays unwritten, while word 15 gets 0xF000000F.
TEST_F(NflSearch, MaskedKeyReplaceMakesAllSixteenAccesses) {
  u32 bits[16];
  // Each word carries its own index in the low bits, under a constant top nibble of 0xF.
  for (u32 k = 0; k < 16; ++k) bits[k] = 0xF0000000 | k;
  kelfault::fail_nth("asic_reg_field_write", reg::NflMaskedKeyReplace, 3, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_rw_masked_key_replace_reg(0, 0, 1, bits), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NflMaskedKeyReplace), 16u);
  EXPECT_EQ(word(reg::NflMaskedKeyReplace, 2), 0u);
  EXPECT_EQ(word(reg::NflMaskedKeyReplace, 15), 0xF000000Fu);
  u32 back[16] = {};
  // A read afterwards succeeds; it shows word 0 written and word 2 still 0 from the failed write.
  EXPECT_EQ(tev_nfl_rw_masked_key_replace_reg(0, 0, 0, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], 0xF0000000u);
  EXPECT_EQ(back[2], 0u);
}

// Index 31 is the last partition count that can be read; 32 is out of bound and leaves v at 3. The
// overflow count reads all 32 bits, here 0xFFFFFFFF.
TEST_F(NflSearch, PartitionCountsAreReadWithinTheTable) {
  plant(fld::NflPartitionCount_partitionCount, 0x1ABCD, 31);
  put(fld::NflPartitionOverflowCount_ovfCount, 0xFFFFFFFF, 0);
  u32 v = 0;
  EXPECT_EQ(tev_nfl_read_partition_count_reg(0, 0, 31, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x1ABCDu);
  EXPECT_EQ(tev_nfl_read_partition_overflow_count_reg(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xFFFFFFFFu);
  v = 3;
  EXPECT_EQ(tev_nfl_read_partition_count_reg(0, 0, 32, &v), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(v, 3u);
  EXPECT_EQ(tev_nfl_read_partition_overflow_count_reg(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
