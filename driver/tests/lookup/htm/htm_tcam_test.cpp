// TCAM lookup blocks: entry write order, invalidation, reads and the
// associated data of TFQ, OFT, TAQ and TLQ.
#include <functional>

#include "htm_fixture.h"

namespace {

using Tcam = Htm;

// Each key word is written X then Y; the most significant word goes last.
TEST_F(Tcam, KeysAreWrittenInOrderWithTheTopWordLast) {
  // Words 0x1000..0x100F make each of the sixteen distinct in the log.
  htm_wide_key wide{};
  for (u32 w = 0; w < 16; ++w) wide.w[w] = 0x1000 + w;
  const htm_tfq_key tfq{{0x10, 0x11, 0x12, 0x13}, {0x20, 0x21, 0x22, 0x23}};
  const htm_oft_key oft{0x30, 0x31, 0x32, 0x40, 0x41, 0x42};
  struct row {
    const char* block;
    u16 cam;
    std::function<tev_status()> write;
    // Word indices are listed in expected write order: the wide keys pair word k with k+8 for k
    // 1..7 and end with the pair 0, 8; TFQ goes 3,7 then 2,6 then 1,5; OFT pairs adjacent words
    // and ends with 0, 1.
    std::initializer_list<u32> words;
  } rows[] = {
      {"TSQ",
       reg::TsqCam,
       [&] { return tev_write_tsq_cam(0, 0, 1, 7, &wide); },
       {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8}},
      {"TLQ",
       reg::TlqCam,
       [&] { return tev_write_tlq_cam(0, 0, 1, 7, &wide); },
       {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8}},
      {"TAQ",
       reg::TaqCam,
       [&] { return tev_write_taq_cam(0, 0, 1, 7, &wide); },
       {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8}},
      {"TFQ", reg::TfqCam, [&] { return tev_write_tfq_cam(0, 0, 1, 7, &tfq); }, {3, 7, 2, 6, 1, 5}},
      {"OFT", reg::OftTcam, [&] { return tev_write_oft_tcam(0, 0, 1, 7, &oft); }, {2, 3, 4, 5, 0, 1}},
  };
  for (const row& r : rows) {
    log_from_here();
    ASSERT_EQ(r.write(), ERR_ASIC_SW_OK) << r.block;
    // The calls name TLA 1 and entry 7, so the expected addresses come from words_at with tla 1.
    EXPECT_EQ(written(), words_at(r.cam, 7, r.words, 1)) << r.block;
  }
  htm_wide_key back{};
  // Reading the TAQ key returns all sixteen words as written.
  EXPECT_EQ(tev_read_taq_cam(0, 0, 1, 7, &back), ERR_ASIC_SW_OK);
  for (u32 w = 0; w < 16; ++w) EXPECT_EQ(back.w[w], wide.w[w]) << "word " << w;
  // The fourth words are preset to 0x77 and 0x88 so that a read of them would show.
  htm_tfq_key tback{{9, 9, 9, 0x77}, {9, 9, 9, 0x88}};
  EXPECT_EQ(tev_read_tfq_cam(0, 0, 1, 7, &tback), ERR_ASIC_SW_OK);
  EXPECT_EQ(tback.x[0], 0x10u);
  EXPECT_EQ(tback.x[2], 0x12u);
  EXPECT_EQ(tback.y[1], 0x21u);
  EXPECT_EQ(tback.x[3], 0x77u) << "the fourth words are left alone";
  EXPECT_EQ(tback.y[3], 0x88u);
  htm_oft_key oback{};
  EXPECT_EQ(tev_read_oft_tcam(0, 0, 1, 7, &oback), ERR_ASIC_SW_OK);
  EXPECT_EQ(oback.y2, 0x42u);
}

// The TFQ write reads the entry back, field by field, after its six writes;
// a failed read-back is part of the result.
TEST_F(Tcam, TfqWriteReadsTheEntryBack) {
  const htm_tfq_key key{{1, 2, 3, 0}, {4, 5, 6, 0}};
  // Only the first field read of the read-back fails.
  kelfault::fail_nth("asic_reg_field_read", reg::TfqCam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_write_tfq_cam(0, 0, 0, 0, &key), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::TfqCam), 6u);
  // There are six writes and then six reads: the failure neither stops the read-back nor undoes
  // the writes, as the Y field below shows.
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::TfqCam), 6u)
      << "the read-back goes on past a failed field";
  EXPECT_EQ(field(fld::TfqCam_entryWord0_Y), 4u);
}

// Invalidation sets X and Y of the top word: one entry, or every entry of the
// instance with the all flag; the other TLA instance keeps its words.
TEST_F(Tcam, InvalidationPatterns) {
  struct row {
    const char* block;
    u16 cam;
    std::function<tev_status(u32 entry, u32 all)> inval;
    // x_word and y_word are the two words set to value; the wide CAMs use words 0 and 8 with all
    // ones, and TFQ and OFT use 24-bit all ones.
    u32 x_word, y_word, value;
  } rows[] = {
      {"TSQ", reg::TsqCam, [](u32 e, u32 all) { return tev_invalidate_tsq_cam(0, 0, 1, e, all); }, 0, 8,
       0xFFFFFFFF},
      {"TLQ", reg::TlqCam, [](u32 e, u32 all) { return tev_invalidate_tlq_cam(0, 0, 1, e, all); }, 0, 8,
       0xFFFFFFFF},
      {"TAQ", reg::TaqCam, [](u32 e, u32 all) { return tev_invalidate_taq_cam(0, 0, 1, e, all); }, 0, 8,
       0xFFFFFFFF},
      {"TFQ", reg::TfqCam, [](u32 e, u32 all) { return tev_invalidate_tfq_cam(0, 0, 1, e, all); }, 1, 5,
       0xFFFFFF},
      {"OFT", reg::OftTcam, [](u32 e, u32 all) { return tev_invalidate_oft_tcam(0, 0, 1, e, all); }, 0, 1,
       0xFFFFFF},
  };
  for (const row& r : rows) {
    // The last entry comes from each block's own geometry, so every CAM is checked at its own
    // size.
    const u32 last = geometry(r.cam).numEntries - 1;
    ASSERT_EQ(r.inval(3, 0), ERR_ASIC_SW_OK) << r.block;
    EXPECT_EQ(word(r.cam, 3, r.x_word, 1), r.value) << r.block;
    EXPECT_EQ(word(r.cam, 3, r.y_word, 1), r.value) << r.block;
    EXPECT_EQ(word(r.cam, 4, r.x_word, 1), 0u) << r.block << ": only the given entry";
    // With the all flag, the entry argument 3 does not limit the scope: entry 0 and the last entry
    // are set as well.
    ASSERT_EQ(r.inval(3, 1), ERR_ASIC_SW_OK) << r.block;
    for (u32 e : {0u, last}) {
      EXPECT_EQ(word(r.cam, e, r.x_word, 1), r.value) << r.block << " entry " << e;
      EXPECT_EQ(word(r.cam, e, r.y_word, 1), r.value) << r.block << " entry " << e;
      // The calls name TLA 1, so TLA 0's words stay zero.
      EXPECT_EQ(word(r.cam, e, r.x_word, 0), 0u) << r.block << ": TLA 0 untouched";
    }
  }
}

// The 72-bit value is cut into four 18-bit memories and put back together;
// the ext word's low 24 bits are not kept.
TEST_F(Tcam, TlqAdRoundTrip) {
  // The rows cover all ones, the end bits of each word, an ext with only bit 24 set, an ext that
  // keeps nothing, and bit 14 of high and bits 28 and 10 of low, which sit at the cuts between
  // memories.
  const htm_ad_entry rows[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0x80000001, 0x80000001, 0x01000000},
      {0x12345678, 0x9ABCDEF0, 0xA5123456}, {0, 0, 0x00FFFFFF},
      {0x00004000, 0x10000400, 0x80000000},
  };
  for (u32 t = 0; t < 2; ++t)
    for (const htm_ad_entry& ad : rows) {
      ASSERT_EQ(tev_write_tlq_ad(0, 0, t, 200, &ad), ERR_ASIC_SW_OK);
      htm_ad_entry back{1, 1, 1};
      ASSERT_EQ(tev_read_tlq_ad(0, 0, t, 200, &back), ERR_ASIC_SW_OK);
      EXPECT_EQ(back.high, ad.high) << "tlq " << t << " high " << std::hex << ad.high;
      EXPECT_EQ(back.low, ad.low) << "tlq " << t << " low " << std::hex << ad.low;
      // Ext comes back as its top byte only: 0xA5123456 returns 0xA5000000.
      EXPECT_EQ(back.ext, ad.ext & 0xFF000000) << "tlq " << t << " ext " << std::hex << ad.ext;
    }
  const htm_ad_entry ad{0x12345678, 0x9ABCDEF0, 0xA5000000};
  ASSERT_EQ(tev_write_tlq_ad(0, 0, 1, 9, &ad), ERR_ASIC_SW_OK);
  // AD3 holds high bits 31..14: 0x12345678 >> 14 = 0x48D1.
  EXPECT_EQ(word(reg::XbaTlq1AD3, 9), 0x12345678u >> 14);
  // AD2 holds high bits 13..0 above low bits 31..28, here 0x9.
  EXPECT_EQ(word(reg::XbaTlq1AD2, 9), (0x12345678u & 0x3FFF) << 4 | 0x9);
  // AD1 holds low bits 27..10.
  EXPECT_EQ(word(reg::XbaTlq1AD1, 9), (0x9ABCDEF0u >> 10) & 0x3FFFF);
  // AD0 holds low bits 9..0 above the ext byte 0xA5; the four 18-bit words make up the 72 bits.
  EXPECT_EQ(word(reg::XbaTlq1AD0, 9), (0x9ABCDEF0u & 0x3FF) << 8 | 0xA5);
  // The TLQ 1 write leaves TLQ 0's entry 9 at zero.
  EXPECT_EQ(word(reg::XbaTlq0AD0, 9), 0u);

  log_from_here();
  htm_ad_entry out{};
  EXPECT_EQ(tev_write_tlq_ad(0, 0, 2, 0, &ad), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_read_tlq_ad(0, 0, 2, 0, &out), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_read_tlq_ad(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // TLQ 2 and the null record are refused before any access.
  EXPECT_TRUE(zemsim_test::log().empty());
}

// High and low land only when both reads worked; a failed ext read alone
// still stores them, with an ext word of 0.
TEST_F(Tcam, TfqAdReadWithAFailingField) {
  const htm_ad_entry ad{0x11111111, 0x22222222, 0x33FFFFFF};
  ASSERT_EQ(tev_write_tfq_associate_data(0, 0, 0, 5, &ad), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::TfqAssociateData_associateDataExt, 5), 0x33u)
      << "bits 23..0 of the ext word are ignored";
  struct row {
    const char* failing;
    unsigned nth;
    htm_ad_entry want;
  } rows[] = {
      {"high", 1, {7, 7, 7}},
      {"low", 2, {7, 7, 7}},
      {"ext", 3, {0x11111111, 0x22222222, 0}},
  };
  for (const row& r : rows) {
    // Resetting before each row restarts the nth count.
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_read", reg::TfqAssociateData, r.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    htm_ad_entry out{7, 7, 7};
    EXPECT_EQ(tev_read_tfq_associate_data(0, 0, 0, 5, &out), ERR_ASIC_HW_DEVICE_ACCESS) << r.failing;
    EXPECT_EQ(out.high, r.want.high) << r.failing;
    EXPECT_EQ(out.low, r.want.low) << r.failing;
    EXPECT_EQ(out.ext, r.want.ext) << r.failing;
  }
  kelfault::reset();
  htm_ad_entry out{};
  EXPECT_EQ(tev_read_tfq_associate_data(0, 0, 0, 5, &out), ERR_ASIC_SW_OK);
  // With no fault, ext reads back as 0x33 in the top byte.
  EXPECT_EQ(out.ext, 0x33000000u);
}

TEST_F(Tcam, OftAdIsFilledOnlyWhenBothWordsRead) {
  const u32 ad[2] = {0xCAFE0001, 0xBEEF0002};
  ASSERT_EQ(tev_write_oft_tcam_ad(0, 0, 0, 1023, ad), ERR_ASIC_SW_OK);
  u32 out[2] = {0, 0};
  EXPECT_EQ(tev_read_oft_tcam_ad(0, 0, 0, 1023, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], ad[0]);
  EXPECT_EQ(out[1], ad[1]);
  // The second field read fails; neither word is stored, although the first read worked.
  kelfault::fail_nth("asic_reg_field_read", reg::OftTcamAd, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 kept[2] = {5, 6};
  EXPECT_EQ(tev_read_oft_tcam_ad(0, 0, 0, 1023, kept), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kept[0], 5u);
  EXPECT_EQ(kept[1], 6u);
}

// TAQ AD lives in the XBA TQD memories, ext byte moved between bits 31..24
// and 7..0.
TEST_F(Tcam, TaqAdGoesThroughTheTqdMemory) {
  const htm_ad_entry ad{0xA, 0xB, 0xAB123456};
  ASSERT_EQ(tev_write_taq_associate_data(0, 0, 3, 17, &ad), ERR_ASIC_SW_OK);
  // Word 0 of TQD 3's memory holds the ext byte 0xAB in its low bits.
  EXPECT_EQ(word(reg::XbaTqd3AssociateData, 17, 0), 0xABu);
  htm_ad_entry back{};
  ASSERT_EQ(tev_read_taq_associate_data(0, 0, 3, 17, &back), ERR_ASIC_SW_OK);
  // The read moves the byte back to bits 31..24, and the low 24 bits 0x123456 are gone.
  EXPECT_EQ(back.ext, 0xAB000000u);
  EXPECT_EQ(back.high, 0xAu);
  htm_ad_entry kept{1, 2, 3};
  // TQD 11 has no AD memory, and the record keeps its values.
  EXPECT_EQ(tev_read_taq_associate_data(0, 0, 11, 0, &kept), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kept.high, 1u);
}

TEST_F(Tcam, NullRecordsAnswerOneWithoutAccess) {
  log_from_here();
  EXPECT_EQ(tev_read_oft_tcam(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_read_tfq_cam(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_write_tsq_cam(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_read_tfq_associate_data(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The hit-bit calls take no arguments and return success; the empty log shows that they, like
  // the null calls, make no access.
  EXPECT_EQ(tev_read_hit_bits_taq(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_read_hit_bits_tfq(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_read_hit_bits_tlq(), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
}

}  // namespace
