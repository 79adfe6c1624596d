// Default associated data of the engines, the AD slot layouts and the lookup
// capability record.
#include <cstring>

#include "htm_fixture.h"

namespace {

using DefaultAd = Htm;

// Each layout's slots are disjoint, of one width, and cover the AD bits the
// host is told they cover (word 0 = bits 71..40, 1 = 39..8, 2 = 7..0 in 31..24).
TEST_F(DefaultAd, LayoutTablesCoverTheirBits) {
  // Each row names a layout's slot table, its slot count, one slot width, and the bits the slots
  // must cover in each of the three words.
  struct row {
    const char* name;
    const ad_layout_slot* slots;
    u32 count;
    u32 width;
    u32 cover[3];
  } rows[] = {
      {"one", tev_ad_taqtfq_one, 24, 1, {0xFFFF0000, 0, 0xFF000000}},
      {"four", tev_ad_taqtfq_four, 10, 4, {0xFFFFFFFF, 0, 0xFF000000}},
      {"eight", tev_ad_taqtfq_eight, 9, 8, {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
      {"sixteen", tev_ad_taqtfq_sixteen, 4, 16, {0xFFFFFFFF, 0xFFFFFFFF, 0}},
  };
  // Counts match the coverage: one has 16 + 8 = 24 bits for 24 slots, four has 40 = 10 * 4, eight
  // has 72 = 9 * 8, and sixteen has 64 = 4 * 16.
  for (const row& r : rows) {
    u32 seen[3] = {};
    // Starting at 72 lets the first slot's top bit be 71.
    u32 last_bit = 72;
    for (u32 i = 0; i < r.count; ++i) {
      const ad_layout_slot& s = r.slots[i];
      ASSERT_LT(s.word, 3) << r.name;
      EXPECT_EQ(s.mask, ((u32{1} << r.width) - 1) << s.shift) << r.name << " slot " << i;
      EXPECT_EQ(seen[s.word] & s.mask, 0u) << r.name << " slot " << i << " overlaps";
      seen[s.word] |= s.mask;
      const u32 base = s.word == 0 ? 40 : s.word == 1 ? 8 : 0;
      // Word 2 keeps AD bits 7..0 in 31..24, hence the extra 24. For example, word 2 shift 24
      // width 8 gives top 0 + 24 + 7 - 24 = 7, and word 0 shift 24 width 8 gives 71.
      const u32 top = base + s.shift + r.width - 1 - (s.word == 2 ? 24 : 0);
      EXPECT_LT(top, last_bit) << r.name << " slot " << i << ": from the top bit down";
      last_bit = top;
    }
    for (u32 w = 0; w < 3; ++w) EXPECT_EQ(seen[w], r.cover[w]) << r.name << " word " << w;
  }
}

// entry is the XBF entry and port the slot, the reverse of the callee's order;
// the ext byte is 0 and the enable word 0 writes nothing.
TEST_F(DefaultAd, XbfDefaultFromTheHostConfiguration) {
  const u32 ad[2] = {0x11223344, 0x55667788};
  const u32 off = 0, on = 1;
  log_from_here();
  // With the enable word 0, the log stays empty, so nothing at all is written.
  EXPECT_EQ(tev_default_ad_config(0, 0, 2, 1, ad, &off), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
  // Word 0 of entry 2 is set to all ones, so a slot the call should keep reads 0xFF.
  poke(reg::XbfDefaultAd, 2, 0, 0xFFFFFFFF);
  ASSERT_EQ(tev_default_ad_config(0, 0, 2, 1, ad, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::XbfControl_defaultAdEnPort1, 2), 1u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataHPort1, 2), 0x11223344u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataLPort1, 2), 0x55667788u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataExtPort1, 2), 0u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataExtPort0, 2), 0xFFu) << "the other slots keep theirs";
  // Slot 4 is out of bound, and a null enable pointer is refused.
  EXPECT_EQ(tev_default_ad_config(0, 0, 0, 4, ad, &on), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_default_ad_config(0, 0, 0, 0, ad, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(DefaultAd, TaqDefaultsProgramTheFourSteps) {
  // The first nine words of entry 0 of each listed AD register are filled with ones, so cleared
  // slots show as 0.
  for (u16 r : {reg::XbaDefaultAd3, reg::XbaDefaultAd5, reg::XbaDefaultAd1, reg::XbaDefaultAd6})
    for (u32 w = 0; w < 9; ++w) poke(r, 0, w, 0xFFFFFFFF);
  ASSERT_EQ(tev_htm_taq_default_ad_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::XbaControl3_defaultAdEnPort0), 1u);
  EXPECT_EQ(field(fld::XbaControl5_defaultAdEnPort0), 1u);
  EXPECT_EQ(field(fld::XbaControl5_defaultAdEnPort1), 1u);
  EXPECT_EQ(field(fld::XbaControl1_defaultAdEnPort1), 1u);
  EXPECT_EQ(field(fld::XbaControl6_defaultAdEnPort0), 1u);
  EXPECT_EQ(field(fld::XbaDefaultAd5_associateDataHPort1), 0u);
  EXPECT_EQ(field(fld::XbaDefaultAd1_associateDataLPort1), 0u);
  EXPECT_EQ(field(fld::XbaDefaultAd1_associateDataLPort0), 0xFFFFFFFFu) << "slots not in the list are kept";
}

// A failed (port 0, instance 5) skips (port 1, instance 5) but not the
// later steps; the ASIC's OR is returned.
TEST_F(DefaultAd, TaqDefaultsWithAFaultOnPort0Instance5) {
  kelfault::fail_nth("asic_reg_field_write", reg::XbaControl5, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The failing first write to XbaControl5 is returned, yet the later instances 1 and 6 are still
  // enabled.
  EXPECT_EQ(tev_htm_taq_default_ad_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::XbaControl5), 1u) << "no (1, 5) write";
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::XbaDefaultAd5), 3u) << "the failed step's AD words";
  EXPECT_EQ(field(fld::XbaControl1_defaultAdEnPort1), 1u);
  EXPECT_EQ(field(fld::XbaControl6_defaultAdEnPort0), 1u);
}

// No fixture is used here: with every layer reset and no ASIC brought up, init returns OK and logs
// no access. The last reset leaves the simulator clean for the next test.
TEST(DefaultAdNoDevice, TaqDefaultsWithoutAsicsTouchNothing) {
  kel::reset_for_tests();
  tev::reset_for_tests();
  zemsim_test::reset();
  zemsim_test::enable_log();
  EXPECT_EQ(tev_htm_taq_default_ad_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
  zemsim_test::reset();
}

using Capability = Htm;

constexpr u8 kSentinel = 0xAB;
// This is the sentinel byte repeated in all four bytes of a word.
constexpr u32 kSentinelWord = 0xABABABAB;

// Every byte starts as the sentinel, so each field the call leaves alone keeps it.
htm_capability_list sentinel_filled() {
  htm_capability_list cap;
  std::memset(&cap, kSentinel, sizeof cap);
  return cap;
}

TEST_F(Capability, VkGeometryOverASentinelFilledRecord) {
  htm_capability_list cap = sentinel_filled();
  ASSERT_EQ(tev_get_htm_cap_attr_feat_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(cap.tfq_present, 1);
  EXPECT_EQ(cap.hsh_present, 1);
  EXPECT_EQ(cap.untouched_3, kSentinel);
  EXPECT_EQ(cap.untouched_5, kSentinel);
  struct row {
    const char* what;
    u32 got, want;
  } rows[] = {
      {"TFQ entries", cap.tfq_entries, 4096},
      {"TFQ MABs", cap.tfq_mab_count, 16},
      {"TFQ per MAB", cap.tfq_entries_per_mab, 256},
      {"TFQ key bits", cap.tfq_key_bits, 88},
      {"TSQ entries", cap.tsq_entries, 256},
      {"TSQ MABs", cap.tsq_mab_count, 4},
      {"TSQ per MAB", cap.tsq_entries_per_mab, 64},
      {"TSQ / 32", cap.tsq_entries_div32, 8},
      {"TLQ entries", cap.tlq_entries, 256},
      {"TLQ MABs", cap.tlq_mab_count, 4},
      {"TLQ per MAB", cap.tlq_entries_per_mab, 64},
      {"TAQ entries", cap.taq_entries, 512},
      {"TAQ MABs", cap.taq_mab_count, 4},
      {"TAQ per MAB", cap.taq_entries_per_mab, 128},
      {"TAQ instances", cap.taq_instances, 7},
      {"largest MAB count", cap.max_mab_count, 4},
      {"256-bit instances", cap.tcam256_instances, cap.tsq_instances + cap.taq_instances + cap.tlq_instances},
      {"OFT entries", cap.oft_entries, 512},
      {"OFT MABs", cap.oft_mab_count, 32},
      {"HSH instances twice", cap.hsh_instances_again, cap.hsh_instances},
      {"HSH constant 67", cap.hsh_c[2], 1024},
      {"FEX constant 125", cap.fex_c[18], 355},
      {"constant 130", cap.c0x10000, 0x10000},
      {"untouched 13", cap.untouched_13, kSentinelWord},
      {"untouched 49", cap.untouched_38_49[11], kSentinelWord},
      {"untouched 74", cap.untouched_74_104[0], kSentinelWord},
  };
  // max_mab_count is 4 although TFQ has 16 banks and OFT 32, so it is not taken over those blocks.
  for (const row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(cap.flag134, 1);
  EXPECT_EQ(cap.flag149, 0);
  EXPECT_EQ(cap.flag154, 1);
  EXPECT_EQ(cap.untouched_151_153[2], kSentinel);
  // first_silicon is 1 only when tev_is_later_than_zemra1dot0 returns 0.
  EXPECT_EQ(cap.first_silicon, tev_is_later_than_zemra1dot0(0) == 0 ? 1 : 0);
  EXPECT_EQ(tev_get_htm_cap_attr_feat_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// A register the variant lacks ends the fill with 0x10; what was filled stays.
TEST_F(Capability, AMissingRegisterLeavesAPartialFill) {
  struct row {
    const char* op;
    u16 reg;
    bool tfq_filled, tsq_filled, tlq_filled;
    u8 hsh_present;
  } rows[] = {
      {"asic_get_reg_num_entries", reg::HshTableLeft, false, false, false, kSentinel},
      {"asic_get_reg_num_entries", reg::TsqMab, true, false, false, 1},
      {"asic_get_tla_num_inst", reg::TaqCam, true, true, true, 1},
  };
  // The rows trace the fill order: HSH presence, then TFQ, TSQ and TLQ, and only after those TAQ
  // and flag154, which no row reaches.
  for (const row& r : rows) {
    // Faults are cleared each row, so only this row's register fails.
    kelfault::reset();
    kelfault::fail_always(r.op, r.reg, ERR_ASIC_SW_REG_INVALID);
    htm_capability_list cap = sentinel_filled();
    EXPECT_EQ(tev_get_htm_cap_attr_feat_list(&cap), ERR_ASIC_SW_REG_INVALID) << r.op << " " << r.reg;
    EXPECT_EQ(cap.hsh_present, r.hsh_present) << r.reg;
    EXPECT_EQ(cap.tfq_entries, r.tfq_filled ? 4096u : kSentinelWord) << r.reg;
    EXPECT_EQ(cap.tsq_entries, r.tsq_filled ? 256u : kSentinelWord) << r.reg;
    EXPECT_EQ(cap.tlq_entries, r.tlq_filled ? 256u : kSentinelWord) << r.reg;
    EXPECT_EQ(cap.taq_entries, kSentinelWord) << r.reg;
    EXPECT_EQ(cap.flag154, kSentinel) << r.reg;
  }
}

// A block without MAB banks reports none per bank instead of dividing by zero.
TEST_F(Capability, NoMabBanksGiveNoEntriesPerBank) {
  // With TFQ and TAQ at zero banks, only TSQ's count is left to set the largest count.
  kelfault::set_entries(reg::TfqMab, 0);
  kelfault::set_entries(reg::TaqMab, 0);
  htm_capability_list cap = sentinel_filled();
  EXPECT_EQ(tev_get_htm_cap_attr_feat_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(cap.tfq_mab_count, 0u);
  EXPECT_EQ(cap.tfq_entries_per_mab, 0u);
  EXPECT_EQ(cap.taq_entries_per_mab, 0u);
  EXPECT_EQ(cap.max_mab_count, 4u) << "TSQ's four banks";
  EXPECT_EQ(cap.tsq_entries_per_mab, 64u);
}

}  // namespace
