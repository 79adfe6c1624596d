// XBA and XBF engine blocks: TQD MABs and AD, super-TQD priorities, port slots
// and selectors, observed as simulator words and access order.
#include <functional>
#include <string>

#include "htm_fixture.h"

namespace {

using Xba = Htm;

// Builds register names from a, i, b, then j unless it is ~0u, then c; name("XbaAse", 3, "Tqd",
// 12, "Mab") gives "XbaAse3Tqd12Mab", and name("XbaControl", 6) gives "XbaControl6".
std::string name(const char* a, u32 i, const char* b = "", u32 j = ~0u, const char* c = "") {
  return a + std::to_string(i) + b + (j == ~0u ? std::string() : std::to_string(j)) + c;
}

// Null records come first, then the TQD or instance bound, then the port or
// SRIP bound; none of these makes an access.
TEST_F(Xba, NullAndBoundChecksComeFirstAndTouchNothing) {
  htm_mab_config mab{};
  htm_engine_ad ad{};
  u8 b = 0;
  struct row {
    const char* what;
    std::function<tev_status()> call;
    // Statuses are compared as raw numbers; each row's label names the check it hits.
    tev_status want;
  } rows[] = {
      {"mab null beats bounds", [&] { return tev_htm_write_xba_tqd_mab(0, 0, 9, 13, 0, nullptr, 1); }, 1},
      {"mab ase 8", [&] { return tev_htm_write_xba_tqd_mab(0, 0, 8, 12, 0, &mab, 1); }, 8},
      {"mab tqd 13", [&] { return tev_htm_write_xba_tqd_mab(0, 0, 0, 13, 0, &mab, 0); }, 8},
      {"tqd ad null", [&] { return tev_htm_write_xba_tqd_ad(0, 0, 11, 0, nullptr); }, 1},
      {"tqd ad 11 has no memory", [&] { return tev_htm_read_xba_tqd_ad(0, 0, 11, 0, &ad); }, 8},
      {"stqd tqd 13", [&] { return tev_htm_write_xba_stqd_config(0, 0, 13, 0, 1); }, 8},
      {"stqd srip 4", [&] { return tev_htm_write_xba_stqd_config(0, 0, 12, 4, 1); }, 8},
      {"default ad null", [&] { return tev_htm_write_xba_default_ad(0, 0, 9, 9, nullptr, 1); }, 1},
      {"default ad instance 8", [&] { return tev_htm_write_xba_default_ad(0, 0, 0, 8, &ad, 1); }, 8},
      {"default ad port 4", [&] { return tev_htm_read_xba_default_ad(0, 0, 4, 7, &ad, &b); }, 8},
      {"default ad enable null", [&] { return tev_htm_read_xba_default_ad(0, 0, 0, 0, &ad, nullptr); }, 1},
      {"stats en instance 8", [&] { return tev_htm_write_xba_stats_en(0, 0, 0, 8, 1); }, 8},
      {"stats sel port 4", [&] { return tev_htm_read_xba_stats_sel(0, 0, 4, 0, &b); }, 8},
      {"accbyte read null", [&] { return tev_htm_read_xba_accbyte_sel(0, 0, 0, 0, nullptr); }, 1},
      {"xbf default ad port 4", [&] { return tev_htm_write_xbf_default_ad(0, 0, 4, 0, &ad, 1); }, 8},
      {"xbf statssel port 4", [&] { return tev_htm_write_xbf_statssel(0, 0, 4, 0, 1); }, 8},
      {"xba selector null", [&] { return tev_htm_rw_xba_ase_selector(0, 0, 0, nullptr, 0); }, 1},
  };
  for (const row& r : rows) {
    log_from_here();
    EXPECT_EQ(r.call(), r.want) << r.what;
    // The log holds reads too, so these refusals make no access of any kind.
    EXPECT_TRUE(zemsim_test::log().empty()) << r.what;
  }
}

// Every (ase, tqd) reaches its own MAB register, entry as given.
TEST_F(Xba, EveryTqdMabReachesItsOwnRegister) {
  // Eight ASEs times thirteen TQDs give 104 MAB registers, each looked up by name.
  for (u32 a = 0; a < 8; ++a)
    for (u32 t = 0; t < 13; ++t) {
      htm_mab_config mab{.srip3Priority = 7,
                         .srip2Priority = 1,
                         .srip1Priority = 2,
                         .srip0Priority = 3,
                         .indexBase = a * 16 + t + 1,
                         .sripBm = 0xF};
      ASSERT_EQ(tev_htm_write_xba_tqd_mab(0, 0, a, t, 2, &mab, 1), ERR_ASIC_SW_OK);
      const u16 id = id_of(name("XbaAse", a, "Tqd", t, "Mab"));
      // The priorities take 3 bits each, from bit 29 down to bit 20, and indexBase takes bits
      // 19..0; sripBm 0xF does not appear in the word.
      EXPECT_EQ(word(id, 2), (7u << 29 | 1u << 26 | 2u << 23 | 3u << 20 | (a * 16 + t + 1)))
          << "ase " << a << " tqd " << t;
    }
}

TEST_F(Xba, TqdMabReadFillsTheRecordAndWritesNothing) {
  htm_mab_config in{.srip3Priority = 1,
                    .srip2Priority = 2,
                    .srip1Priority = 3,
                    .srip0Priority = 4,
                    .indexBase = 0xABCDE,
                    .sripBm = 0};
  ASSERT_EQ(tev_htm_write_xba_tqd_mab(0, 0, 3, 12, 3, &in, 1), ERR_ASIC_SW_OK);
  log_from_here();
  htm_mab_config out{.srip3Priority = 9,
                     .srip2Priority = 9,
                     .srip1Priority = 9,
                     .srip0Priority = 9,
                     .indexBase = 9,
                     .sripBm = 0x55};
  // The last argument 0 makes the same call a read into out.
  EXPECT_EQ(tev_htm_write_xba_tqd_mab(0, 0, 3, 12, 3, &out, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(written().empty());
  EXPECT_EQ(out.srip3Priority, 1);
  EXPECT_EQ(out.srip0Priority, 4);
  EXPECT_EQ(out.indexBase, 0xABCDEu);
  EXPECT_EQ(out.sripBm, 0x55) << "the TQD MAB has no SRIP bit map";
}

// A priority wider than its 3 bits fails its set; the entry keeps what it held.
TEST_F(Xba, TqdMabWithAWideValueWritesNothing) {
  // The seed 0x12345 shows whether the failed write touched the entry.
  poke(reg::XbaAse1Tqd2Mab, 0, 0, 0x12345);
  htm_mab_config mab{.srip3Priority = 8,
                     .srip2Priority = 0,
                     .srip1Priority = 0,
                     .srip0Priority = 0,
                     .indexBase = 1,
                     .sripBm = 0};
  log_from_here();
  EXPECT_EQ(tev_htm_write_xba_tqd_mab(0, 0, 1, 2, 0, &mab, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_TRUE(written().empty());
  // Unlike the HSH AD write, no field is written and the seed stays.
  EXPECT_EQ(word(reg::XbaAse1Tqd2Mab, 0), 0x12345u);
}

// Each TQD with a memory gets its own; words: ext, high, low.
TEST_F(Xba, TqdAdReachesEachMemoryAndReadsBack) {
  // TQDs 0..10 have memories; 11 is refused in the bound test.
  for (u32 t = 0; t < 11; ++t) {
    const htm_engine_ad ad{0x11110000 + t, 0x2222 + t, 0x80 + t};
    ASSERT_EQ(tev_htm_write_xba_tqd_ad(0, 0, t, 255, &ad), ERR_ASIC_SW_OK) << t;
    const u16 id = id_of(name("XbaTqd", t, "AssociateData"));
    // Here ext is a whole byte stored as is (0x80+t in word 0), not a top byte as in htm_ad_entry.
    EXPECT_EQ(word(id, 255, 0), 0x80 + t);
    // Word 1 holds the first member, high, and word 2 holds the second, low.
    EXPECT_EQ(word(id, 255, 1), 0x11110000 + t);
    EXPECT_EQ(word(id, 255, 2), 0x2222 + t);
    htm_engine_ad back{};
    EXPECT_EQ(tev_htm_read_xba_tqd_ad(0, 0, t, 255, &back), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.high, ad.high);
    EXPECT_EQ(back.low, ad.low);
    EXPECT_EQ(back.ext, ad.ext);
  }
  // An ext of 256 is one past 8 bits.
  const htm_engine_ad wide{1, 2, 256};
  log_from_here();
  EXPECT_EQ(tev_htm_write_xba_tqd_ad(0, 0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_TRUE(written().empty()) << "an ext word above 255 writes nothing";
}

TEST_F(Xba, SuperTqdPriorityIsOneFieldOfEntryZero) {
  ASSERT_EQ(tev_htm_write_xba_stqd_config(0, 0, 1, 2, 9), ERR_ASIC_SW_OK);
  // TQD 12, SRIP 3 takes 15, the largest 4-bit value.
  ASSERT_EQ(tev_htm_write_xba_stqd_config(0, 0, 12, 3, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::XbaSuperTqdConfig_tqd1Srip2Priority), 9u);
  EXPECT_EQ(field(fld::XbaSuperTqdConfig_tqd12Srip3Priority), 15u);
  // The neighbouring SRIP 3 field of TQD 1 stays 0, so each call sets only its own field.
  EXPECT_EQ(field(fld::XbaSuperTqdConfig_tqd1Srip3Priority), 0u);
  // 16 exceeds the 4-bit field.
  EXPECT_EQ(tev_htm_write_xba_stqd_config(0, 0, 0, 0, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

// Every (instance, port) slot: the access byte lands in nibble p of XbaControl<i>.
TEST_F(Xba, EveryPortSlotReachesItsOwnControlField) {
  for (u32 i = 0; i < 8; ++i)
    for (u32 p = 0; p < 4; ++p) {
      // The arguments are port, then instance; the values p+i+1 run from 1 to 11, all fit a nibble
      // and differ across the ports of one instance.
      ASSERT_EQ(tev_htm_write_xba_accbyte_sel(0, 0, p, i, static_cast<u8>(p + i + 1)), ERR_ASIC_SW_OK);
      const u16 id = id_of(name("XbaControl", i));
      EXPECT_EQ((word(id) >> (4 * p)) & 0xF, p + i + 1) << "instance " << i << " port " << p;
      u8 back = 0;
      EXPECT_EQ(tev_htm_read_xba_accbyte_sel(0, 0, p, i, &back), ERR_ASIC_SW_OK);
      EXPECT_EQ(back, p + i + 1);
    }
}

// The enable goes first, then low, high and ext; enable 0 still writes the AD.
TEST_F(Xba, DefaultAdWritesEnableThenTheAdWords) {
  const htm_engine_ad ad{0xAAAA0000, 0x0000BBBB, 0xCC};
  log_from_here();
  ASSERT_EQ(tev_htm_write_xba_default_ad(0, 0, 2, 6, &ad, 0), ERR_ASIC_SW_OK);
  // The expected addresses are in bytes: XbaControl6 word 1 for the enable, then XbaDefaultAd6
  // words 7, 3 and 0 for port 2.
  EXPECT_EQ(written(), (std::vector<u32>{addr(reg::XbaControl6) + 4, addr(reg::XbaDefaultAd6) + 4 * 7,
                                         addr(reg::XbaDefaultAd6) + 4 * 3, addr(reg::XbaDefaultAd6)}));
  // Enable 0 is written as 0, not skipped.
  EXPECT_EQ(field(fld::XbaControl6_defaultAdEnPort2), 0u);
  EXPECT_EQ(field(fld::XbaDefaultAd6_associateDataExtPort2), 0xCCu);

  htm_engine_ad back{};
  u8 enable = 7;
  // Writing again with enable 1 and reading back returns every AD word and the enable.
  ASSERT_EQ(tev_htm_write_xba_default_ad(0, 0, 2, 6, &ad, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_htm_read_xba_default_ad(0, 0, 2, 6, &back, &enable), ERR_ASIC_SW_OK);
  EXPECT_EQ(enable, 1);
  EXPECT_EQ(back.high, ad.high);
  EXPECT_EQ(back.low, ad.low);
  EXPECT_EQ(back.ext, ad.ext);
}

// A failing field write does not stop the others of the same call.
TEST_F(Xba, DefaultAdGoesOnPastAFailedField) {
  const htm_engine_ad ad{1, 2, 300};
  // This is port 1, instance 2; ext 300 does not fit, so the width error is returned while the
  // other fields still land.
  EXPECT_EQ(tev_htm_write_xbf_default_ad(0, 0, 1, 2, &ad, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(field(fld::XbfControl_defaultAdEnPort1, 2), 1u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataLPort1, 2), 2u);
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataHPort1, 2), 1u);
  // The failed ext field reads 0.
  EXPECT_EQ(field(fld::XbfDefaultAd_associateDataExtPort1, 2), 0u);
}

TEST_F(Xba, XbfStatisticsSelectWritesFourBytesAndReadsOne) {
  EXPECT_EQ(tev_htm_write_xbf_statssel(0, 0, 3, 1, 0xB), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_htm_write_xbf_statsen(0, 0, 3, 1, 1), ERR_ASIC_SW_OK);
  u8 sel = 0, en = 0;
  EXPECT_EQ(tev_htm_read_xbf_statssel(0, 0, 3, 1, &sel), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_htm_read_xbf_statsen(0, 0, 3, 1, &en), ERR_ASIC_SW_OK);
  EXPECT_EQ(sel, 0xB);
  EXPECT_EQ(en, 1);
  // In XbfControl entry 1, port 3's select sits at bit 20 and its enable at bit 3.
  EXPECT_EQ(word(reg::XbfControl, 1), 0xBu << 20 | 1u << 3);
  // 0x10 does not fit the select's four bits.
  EXPECT_EQ(tev_htm_write_xbf_statssel(0, 0, 3, 1, 0x10), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(Xba, DetachedSelectorsReadTheirDetachValue) {
  u32 v = 5;
  // Flag 1 writes 5 to ASE selector 12.
  ASSERT_EQ(tev_htm_rw_xba_ase_selector(0, 0, 12, &v, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_htm_xba_ase_selector_detach(0, 0, 12), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_htm_rw_xba_ase_selector(0, 0, 12, &v, 0), ERR_ASIC_SW_OK);
  // After detach, the read returns 8, not the 5 written before.
  EXPECT_EQ(v, 8u);
  ASSERT_EQ(tev_htm_xbf_fse_selector_detach(0, 0, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_htm_rw_xbf_fse_selector(0, 0, 8, &v, 0), ERR_ASIC_SW_OK);
  // FSE selector 8 reads 3 once it is detached.
  EXPECT_EQ(v, 3u);
  EXPECT_EQ(tev_htm_xba_ase_selector_detach(0, 0, 13), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "13 entries";
}

}  // namespace
