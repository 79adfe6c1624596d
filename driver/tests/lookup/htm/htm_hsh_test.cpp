// HSH block: multi-entry AD writes, key tables, masks, control and SRIP
// configuration, and the polynomial pairs.
#include "htm_fixture.h"

namespace {

// Adds a helper so each AD test compares one whole HshTableAd entry, as three words, against a
// single vector.
class Hsh : public Htm {
 protected:
  // Words of an HshTableAd entry: ext, high, low.
  static std::vector<u32> ad_words(u32 entry) {
    return {word(reg::HshTableAd, entry, 0), word(reg::HshTableAd, entry, 1),
            word(reg::HshTableAd, entry, 2)};
  }
};

TEST_F(Hsh, EntryAdWritesCountEntriesWithOneValue) {
  // The members are high, low and ext; only the top byte of ext is kept, so 0x5A000000 becomes the
  // ext word 0x5A.
  const htm_ad_entry ad{0x12345678, 0x9ABCDEF0, 0x5A000000};
  struct row {
    const char* what;
    u32 half_mode, half_enable, half_select;
    std::vector<u32> want;  // ext, high, low
  } rows[] = {
      {"full record", 0, 0, 0, {0x5A, 0x12345678, 0x9ABCDEF0}},
      {"half mode, odd select: low word", 1, 1, 1, {0, 0, 0x12345678}},
      {"half mode, even select: high word", 1, 1, 2, {0, 0x12345678, 0}},
      {"half mode without half enable", 1, 0, 1, {0x5A, 0x12345678, 0x9ABCDEF0}},
  };
  for (const row& r : rows) {
    log_from_here();
    // Entries 100, 101 and 102 get the same record; in half mode the high value goes to the low
    // word for odd select 1 and to the high word for even select 2, the other words 0.
    ASSERT_EQ(tev_write_hsh_entry_ad(0, 0, 0, 100, 3, r.half_mode, r.half_enable, r.half_select, &ad),
              ERR_ASIC_SW_OK)
        << r.what;
    for (u32 e = 100; e < 103; ++e) EXPECT_EQ(ad_words(e), r.want) << r.what << " entry " << e;
    // Entry 103, one past the count, stays zero.
    EXPECT_EQ(ad_words(103), (std::vector<u32>{0, 0, 0})) << r.what;
    const std::vector<u32> w = written();
    // Three entries of three words make nine writes, so half mode writes its zero words too rather
    // than skipping them.
    ASSERT_EQ(w.size(), 9u) << r.what << ": one whole entry each";
    EXPECT_LT(w[0], w[3]) << "ascending entries";
    EXPECT_LT(w[3], w[6]) << "ascending entries";
  }
  log_from_here();
  EXPECT_EQ(tev_write_hsh_entry_ad(0, 0, 0, 100, 0, 0, 0, 0, &ad), ERR_ASIC_SW_OK);
  // The log holds reads as well as writes, so count 0 makes no access of any kind and still
  // succeeds.
  EXPECT_TRUE(zemsim_test::log().empty()) << "count 0 touches nothing";
}

// A value wider than its field is reported and the entry is still written.
TEST_F(Hsh, WideValuesStillWriteTheEntry) {
  const htm_ad_entry ad{1, 2, 0};
  poke(reg::HshTableAd, 7, 1, 0xDEAD);
  // The first field set on HshTableAd is the high word's, so the seeded 0xDEAD shows whether the
  // failed field kept its old value.
  kelfault::fail_nth("asic_reg_field_set", reg::HshTableAd, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_write_hsh_entry_ad(0, 0, 0, 7, 1, 0, 0, 0, &ad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The failed high field is written as 0 while the low value 2 still lands.
  EXPECT_EQ(ad_words(7), (std::vector<u32>{0, 0, 2})) << "high failed its set and is written 0";

  // 0x1000000 is one past the 24-bit value 0xFFFFFF accepted below, so word 2 is too wide;
  // selector 1 names the left table.
  const u32 in[3] = {0x11, 0x22, 0x1000000};
  EXPECT_EQ(tev_write_entry_hsh_table_LR(0, 0, 0, 9, 1, in), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::HshTableLeft, 9, 0), 0x11u);
  EXPECT_EQ(word(reg::HshTableLeft, 9, 2), 0u);
  const u32 right[3] = {0x1, 0x2, 0xFFFFFF};
  EXPECT_EQ(tev_write_entry_hsh_table_LR(0, 0, 0, 9, 0, right), ERR_ASIC_SW_OK);
  u32 out[3] = {};
  EXPECT_EQ(tev_read_entry_hsh_table_LR(0, 0, 0, 9, 0, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[2], 0xFFFFFFu);
  // The right-table write at entry 9 leaves the left table's entry 9 as it was.
  EXPECT_EQ(word(reg::HshTableLeft, 9, 1), 0x22u) << "the left table kept its entry";
}

TEST_F(Hsh, EntryAdReadStoresTheExtWordInTheTopByte) {
  const htm_ad_entry ad{0xA, 0xB, 0xC0000000};
  ASSERT_EQ(tev_write_hsh_entry_ad(0, 0, 0, 16383, 1, 0, 0, 0, &ad), ERR_ASIC_SW_OK);
  htm_ad_entry out{};
  ASSERT_EQ(tev_read_hsh_entry_ad(0, 0, 0, 16383, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.high, 0xAu);
  EXPECT_EQ(out.low, 0xBu);
  // The stored byte 0xC0 comes back in bits 31..24.
  EXPECT_EQ(out.ext, 0xC0000000u);
  // The third get is the ext field's; high and low are got before it and still land.
  kelfault::fail_nth("asic_reg_field_get", reg::HshTableAd, 3, ERR_ASIC_SW_FIELD_INVALID);
  htm_ad_entry kept{0, 0, 77};
  EXPECT_EQ(tev_read_hsh_entry_ad(0, 0, 0, 16383, &kept), ERR_ASIC_SW_FIELD_INVALID);
  EXPECT_EQ(kept.low, 0xBu);
  EXPECT_EQ(kept.ext, 77u) << "a failed ext get leaves the ext word";
}

// Both masks are copied out even when one read failed.
TEST_F(Hsh, GmrMasksTravelAsTwoWordsLowFirst) {
  const u32 b0[2] = {0x89ABCDEF, 0x12}, b1[2] = {0x1, 0xFF};
  ASSERT_EQ(tev_write_hsh_gmr(0, 0, 0, 31, b0, b1), ERR_ASIC_SW_OK);
  // Element 0 of the mask lands in entry word 1 and element 1 in word 0.
  EXPECT_EQ(word(reg::HshGmr, 31, 1), 0x89ABCDEFu);
  EXPECT_EQ(word(reg::HshGmr, 31, 0), 0x12u);
  kelfault::fail_nth("asic_reg_field_read", reg::HshGmr, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 o0[2] = {7, 7}, o1[2] = {7, 7};
  EXPECT_EQ(tev_read_hsh_gmr(0, 0, 0, 31, o0, o1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The preset 7 becomes 0 for the failed mask, and the other mask is still copied whole.
  EXPECT_EQ(o0[0], 0u) << "the failed mask is copied out too";
  EXPECT_EQ(o1[0], 0x1u);
  EXPECT_EQ(o1[1], 0xFFu);
}

TEST_F(Hsh, ControlWritesNothingAfterAFailedSetAndReadsOnAfterAFailedRead) {
  const hsh_control_config cfg{1, 5, 6, 2, 3};
  ASSERT_EQ(tev_write_hsh_control_config(0, 0, 0, &cfg), ERR_ASIC_SW_OK);
  // The first member sits at bit 0, the fifth at bit 1, the fourth at bit 3, the third at bit 5
  // and staticVioSel at bit 8: 1+6+16+192+1280 = 0x5D7.
  EXPECT_EQ(word(reg::HshControl), 1u | 3u << 1 | 2u << 3 | 6u << 5 | 5u << 8);
  // The fourth member has two bits (4..3), so 4 does not fit.
  const hsh_control_config wide{0, 0, 0, 4, 0};
  log_from_here();
  EXPECT_EQ(tev_write_hsh_control_config(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // One failed set means no register write at all, unlike the HSH AD write above, which still
  // writes its entry.
  EXPECT_TRUE(written().empty());
  kelfault::fail_nth("asic_reg_read", reg::HshControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  hsh_control_config out{9, 9, 9, 9, 9};
  EXPECT_EQ(tev_read_hsh_control_config(0, 0, 0, &out), ERR_ASIC_HW_DEVICE_ACCESS);
  // The failed read still fills the record, from a zeroed image, so 9 becomes 0 instead of being
  // kept.
  EXPECT_EQ(out.staticVioSel, 0) << "got from a zeroed image";
  // The fault hit only the first read, so this one succeeds.
  EXPECT_EQ(tev_read_hsh_control_config(0, 0, 0, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.staticVioSel, 5);
  EXPECT_EQ(tev_write_hsh_control_config(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Hsh, MabIndexBaseAndSripConfigAreFieldAccesses) {
  u32 base = 0xFFFFF;
  EXPECT_EQ(tev_write_hsh_mab_index_base(0, 0, 0, 7, &base), ERR_ASIC_SW_OK);
  u32 back = 0;
  EXPECT_EQ(tev_read_hsh_mab_index_base(0, 0, 0, 7, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 0xFFFFFu);
  hsh_srip_config srip{1, 1, 0, 3, 7, 5};
  EXPECT_EQ(tev_write_hsh_srip_config(0, 0, 0, 3, &srip), ERR_ASIC_SW_OK);
  // adPriority 5 in bits 2..0, the two 1s at bits 3 and 4, mabBase 7 from bit 6 and the 3 from bit
  // 9 give 5+8+16+448+1536 = 0x7DD.
  EXPECT_EQ(word(reg::HshSripConfigReg, 3), 5u | 1u << 3 | 1u << 4 | 7u << 6 | 3u << 9);
  hsh_srip_config out{};
  EXPECT_EQ(tev_read_hsh_srip_config(0, 0, 0, 3, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.mabBase, 7);
  EXPECT_EQ(out.adPriority, 5);
}

// The index is checked before the selector; a selector outside 1..8 is
// refused without being used as an index.
TEST_F(Hsh, PolynomialLookupInCheckOrder) {
  struct row {
    u32 selector, index;
    tev_status want;
    u32 first, second;
  } rows[] = {
      {4, 3, ERR_ASIC_SW_OK, 0x363, 0x37D},
      {1, 0, ERR_ASIC_SW_OK, 0x5F, 0x63},
      {2, 4, ERR_ASIC_SW_OK, 0x16D, 0x173},
      {8, 4, ERR_ASIC_SW_OK, 0x56F, 0x571},
      {3, 0, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {1, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0},
      {0, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0},
      {0, 0, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {9, 0, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {33, 1, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      {0xFFFFFFFF, 4, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
  };
  // Rows {1,5} and {0,5} both fail the bound, so the index (0..4 here) is checked before the
  // selector; {3,0} is refused even though 3 lies in 1..8.
  for (const row& r : rows) {
    u32 first = 0, second = 0;
    // A refused row must leave both outputs at their starting 0.
    EXPECT_EQ(tev_get_hash_unique_poly_table(r.selector, r.index, &first, &second), r.want)
        << "selector " << r.selector << " index " << r.index;
    EXPECT_EQ(first, r.first) << "selector " << r.selector << " index " << r.index;
    EXPECT_EQ(second, r.second) << "selector " << r.selector << " index " << r.index;
  }
  // The pair for selector 4, index 3 sits at table position [2][3], so selector 4 is not table row
  // 3.
  EXPECT_EQ(hash_unique_poly_table[2][3][0], 0x363u);
}

}  // namespace
