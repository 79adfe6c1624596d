// TCAM block configuration: GMRs, blocks, skips, MABs, region masks, the TAQ
// access byte and the stubs.
#include <functional>

#include "htm_fixture.h"

namespace {

using TcamConfig = Htm;

TEST_F(TcamConfig, BlockWritesFromZeroAndNothingAfterAFailedSet) {
  // Entry 5 is seeded all ones, so any bit the write kept would show.
  poke(reg::TsqBlock, 5, 0, 0xFFFFFFFF);
  const htm_block_config blk{.accIndexSet1 = 5, .accIndexSet0 = 2, .startSet1 = 3, .startSet0 = 1};
  ASSERT_EQ(tev_write_tsq_block(0, 0, 0, 5, &blk), ERR_ASIC_SW_OK);
  // accIndexSet0 takes bits 2..0, accIndexSet1 bits 5..3, startSet0 bits 7..6 and startSet1 starts
  // at bit 8: 2+40+64+768 = 0x36A.
  EXPECT_EQ(word(reg::TsqBlock, 5), 2u | 5u << 3 | 1u << 6 | 3u << 8)
      << "bits the record lacks are written 0";
  htm_block_config back{};
  EXPECT_EQ(tev_read_tsq_block(0, 0, 0, 5, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.accIndexSet1, 5);
  EXPECT_EQ(back.startSet0, 1);
  u32 set1 = 0;
  // Set selector 1 returns startSet1.
  EXPECT_EQ(tev_read_tsq_block_startSet(0, 0, 0, 5, 1, &set1), ERR_ASIC_SW_OK);
  EXPECT_EQ(set1, 3u);

  const htm_block_config wide{.accIndexSet1 = 0, .accIndexSet0 = 0, .startSet1 = 4, .startSet0 = 0};
  log_from_here();
  // A startSet1 of 4 is too wide, and the TAQ write fails before any access, as the empty log
  // below shows.
  EXPECT_EQ(tev_write_taq_block(0, 0, 0, 15, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Only set selectors 0 and 1 exist, and region 4 is past the region bound.
  EXPECT_EQ(tev_read_tsq_block_startSet(0, 0, 0, 5, 2, &set1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_write_tlq_region_cfgBlockMask(0, 0, 0, 4, &set1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(zemsim_test::log().empty());

  kelfault::fail_nth("asic_reg_read", reg::TlqBlock, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  htm_block_config kept{9, 9, 9, 9};
  EXPECT_EQ(tev_read_tlq_block(0, 0, 0, 0, &kept), ERR_ASIC_HW_DEVICE_ACCESS);
  // Unlike the HSH control read, which fills from a zeroed image, this read stores nothing when it
  // fails.
  EXPECT_EQ(kept.startSet0, 9) << "a failed read leaves the record";
}

TEST_F(TcamConfig, MabOperations) {
  const htm_mab_config mab{.srip3Priority = 1,
                           .srip2Priority = 2,
                           .srip1Priority = 3,
                           .srip0Priority = 4,
                           .indexBase = 0x12345,
                           .sripBm = 0xA};
  ASSERT_EQ(tev_write_taq_mab(0, 0, 6, 3, &mab), ERR_ASIC_SW_OK);
  htm_mab_config out{.srip3Priority = 7,
                     .srip2Priority = 7,
                     .srip1Priority = 7,
                     .srip0Priority = 7,
                     .indexBase = 77,
                     .sripBm = 0};
  ASSERT_EQ(tev_read_taq_mab(0, 0, 6, 3, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.sripBm, 0xA);
  EXPECT_EQ(out.srip3Priority, 7) << "only sripBm is read";
  EXPECT_EQ(out.indexBase, 77u);

  ASSERT_EQ(tev_write_tfq_mab(0, 0, 1, 15, &mab), ERR_ASIC_SW_OK);
  // Word 0 holds the four 4-bit priorities with srip0 lowest: 4 | 3<<4 | 2<<8 | 1<<12 = 0x1234.
  EXPECT_EQ(word(reg::TfqMab, 15, 0, 1), 4u | 3u << 4 | 2u << 8 | 1u << 12);
  // Word 1 holds indexBase in bits 19..0 and sripBm from bit 20, here 0xA12345.
  EXPECT_EQ(word(reg::TfqMab, 15, 1, 1), 0x12345u | 0xAu << 20);

  // Format 1: the first byte for all four priorities; other fields kept.
  const htm_mab_config f1{.srip3Priority = 5,
                          .srip2Priority = 0,
                          .srip1Priority = 0,
                          .srip0Priority = 0,
                          .indexBase = 0x54321,
                          .sripBm = 0x3};
  ASSERT_EQ(tev_write_tfq_mab_f1(0, 0, 1, 15, &f1), ERR_ASIC_SW_OK);
  // srip3Priority 5 is copied into all four nibbles, giving 0x5555, and the zero priorities of the
  // record are not used.
  EXPECT_EQ(word(reg::TfqMab, 15, 0, 1), 5u | 5u << 4 | 5u << 8 | 5u << 12);
  htm_mab_config back{};
  ASSERT_EQ(tev_read_tfq_mab_f1(0, 0, 1, 15, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.srip3Priority, 5);
  // back starts zeroed and the stored nibbles are all 5, so a 0 here means srip2 was not read.
  EXPECT_EQ(back.srip2Priority, 0) << "format 1 reads one priority";
  EXPECT_EQ(back.indexBase, 0x54321u);
  ASSERT_EQ(tev_read_tfq_mab(0, 0, 1, 15, &back), ERR_ASIC_SW_OK);
  // The full read finds the copied 5 in srip0's nibble.
  EXPECT_EQ(back.srip0Priority, 5);

  u32 bm = 0xF;
  EXPECT_EQ(tev_write_tlq_mab_sripBm(0, 0, 1, 2, &bm), ERR_ASIC_SW_OK);
  bm = 0;
  EXPECT_EQ(tev_read_tlq_mab_sripBm(0, 0, 1, 2, &bm), ERR_ASIC_SW_OK);
  EXPECT_EQ(bm, 0xFu);

  const htm_oft_mab_config oft{.sripBM = 0x9, .indexBase = 0xFFFFF};
  EXPECT_EQ(tev_write_oft_mab_cfg(0, 0, 0, 31, &oft), ERR_ASIC_SW_OK);
  // indexBase 0xFFFFF fills bits 19..0 and sripBM 9 sits from bit 20.
  EXPECT_EQ(word(reg::OftMABCfgReg, 31), 0xFFFFFu | 0x9u << 20);
  u32 prio = 0xFFF;
  EXPECT_EQ(tev_write_oft_mab_priority(0, 0, 0, 31, &prio), ERR_ASIC_SW_OK);
  prio = 0x1000;
  // 0xFFF fits and 0x1000 does not, so the priority field is 12 bits wide.
  EXPECT_EQ(tev_write_oft_mab_priority(0, 0, 0, 31, &prio), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

// A GMR image shorter than the entry is never read past its end: the words it
// lacks are written 0. Fewer than two words stops the process.
TEST_F(TcamConfig, GmrImagesAreReadOnlyAsFarAsTheyGo) {
  poke(reg::TsqGMR, 4, 3, 0x5555);
  const u32 two[2] = {0x11112222, 0x33334444};
  ASSERT_EQ(tev_write_tsq_gmr(0, 0, 0, 4, 2, two), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::TsqGMR, 4, 0), 0x11112222u);
  EXPECT_EQ(word(reg::TsqGMR, 4, 1), 0x33334444u);
  // The two-word write replaces the seeded 0x5555 in word 3 with 0.
  EXPECT_EQ(word(reg::TsqGMR, 4, 3), 0u);
  const u32 four[4] = {1, 2, 3, 4};
  ASSERT_EQ(tev_write_tsq_gmr(0, 0, 0, 4, 4, four), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::TsqGMR, 4, 3), 4u);
  ASSERT_EQ(tev_write_tfq_gmr(0, 0, 0, 31, 2, two), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::TfqGMR, 31, 1), 0x33334444u);
  // The TAQ GMR call takes no word count; element 2 lands in word 2.
  ASSERT_EQ(tev_write_taq_gmr(0, 0, 0, 0, four), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::TaqGMR, 0, 2), 3u);
  const u32 oft[2] = {0xFFFFFFFF, 0xFF};
  ASSERT_EQ(tev_write_oft_gmr(0, 0, 0, 1, oft), ERR_ASIC_SW_OK);
  // As with the HSH GMR, element 0 lands in word 1 and element 1 in word 0.
  EXPECT_EQ(word(reg::OftGmr, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::OftGmr, 1, 0), 0xFFu);
}

TEST_F(TcamConfig, GmrImageBelowTwoWordsStopsTheProcess) {
  const u32 one[1] = {1};
  log_from_here();
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_write_tsq_gmr(0, 0, 0, 0, 1, one);
      },
      "SDK:[^\x01]*Assertion");
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(TcamConfig, SkipsMoveWholeEntries) {
  const u32 skip = 0xA5A5A5A5;
  ASSERT_EQ(tev_write_taq_skip(0, 0, 0, 31, &skip), ERR_ASIC_SW_OK);
  u32 back = 0;
  EXPECT_EQ(tev_read_taq_skip(0, 0, 0, 31, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, skip);
  // TSQ skips have entries 0..15, while TAQ accepted entry 31 above.
  EXPECT_EQ(tev_write_tsq_skip(0, 0, 0, 16, &skip), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "16 entries";
}

TEST_F(TcamConfig, TaqAccessByteIsTheControlSelectorPlusOne) {
  struct row {
    u8 cfg;
    u32 want;
  } rows[] = {{0x1C, 8}, {0x03, 1}, {0x04, 2}, {0xFF, 8}};
  // The rows fit bits 4..2 of the byte plus one: 0x04 gives 1+1 = 2, 0x1C gives 7+1 = 8, 0xFF also
  // gives 8, and 0x03, with those bits clear, gives 1.
  for (const row& r : rows) {
    // Port 3 and instance 5 select XbaControl5's port-3 field; the third argument 99 is accepted
    // as is.
    ASSERT_EQ(tev_write_taq_control_accByteSel(0, 0, 99, 3, 5, &r.cfg), ERR_ASIC_SW_OK);
    EXPECT_EQ(field(fld::XbaControl5_accByteSelPort3), r.want) << std::hex << unsigned{r.cfg};
  }
  const u8 cfg = 0;
  // Port 4 is past the four ports.
  EXPECT_EQ(tev_write_taq_control_accByteSel(0, 0, 0, 4, 5, &cfg), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(TcamConfig, RegionMaskAlwaysAddressesEntryZero) {
  const u32 mask = 0xC3;
  poke(reg::TlqRegion, 0, 0, 0x11);
  ASSERT_EQ(tev_write_tlq_region_cfgBlockMask(0, 0, 0, 2, &mask), ERR_ASIC_SW_OK);
  // The mask lands at bit 16 of entry 0 although region 2 was named, and the seeded 0x11 survives,
  // so only that field is set in place.
  EXPECT_EQ(word(reg::TlqRegion), 0xC3u << 16 | 0x11u);
}

TEST_F(TcamConfig, TqdResourceMabSizeAndStubs) {
  u32 n = 0;
  EXPECT_EQ(_tev_get_tqd_resource_mab_size(0, reg::TaqCam, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 128u);
  n = 7;
  EXPECT_EQ(_tev_get_tqd_resource_mab_size(0, reg::TaqMab, &n), ERR_ASIC_SW_INVALID_PARAM);
  // TaqMab is refused, and the output keeps its 7.
  EXPECT_EQ(n, 7u);
  log_from_here();
  tev_status (*const stubs[])(void) = {tev_write_oft_control,
                                       tev_read_oft_control,
                                       tev_write_tfq_control_accByteSel,
                                       tev_read_tfq_control_accByteSel,
                                       tev_write_tfq_control_xfrSel,
                                       tev_read_tfq_control_xfrSel,
                                       tev_read_taq_control_accByteSel,
                                       tev_write_tlq_control_accByteSel,
                                       tev_read_tlq_control_accByteSel,
                                       tev_write_tfq_block,
                                       tev_read_tfq_block,
                                       tev_write_tfq_skip,
                                       tev_read_tfq_skip,
                                       tev_write_tlq_mab_indexBase,
                                       tev_read_tlq_mab_indexBase};
  // Each stub takes no argument and returns success, and together they make no access.
  for (auto stub : stubs) EXPECT_EQ(stub(), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
}

}  // namespace
