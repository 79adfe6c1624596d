// Zone keys and AD, port-LE translation TCAM and AD, QoS modes of port-VLAN
// pairs, field map modes, the MVID read and the MACsec stubs.
#include "tev_field_fixture.h"

namespace {

class PpSmallTables : public FieldBringUp {};

TEST_F(PpSmallTables, ZoneKeysSlotIsWord) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const zone_hash_key*);
    tev_status (*get)(u32, u32, u32, zone_hash_key*);
    u16 reg;
  } rows[] = {
      {"left", tev_ipp_set_zone_key_left, tev_ipp_get_zone_key_left, reg::IppZoneHashLeft},
      {"right", tev_ipp_set_zone_key_right, tev_ipp_get_zone_key_right, reg::IppZoneHashRight},
  };
  for (const auto& r : rows) {
    // Each of the four slots owns one word of the entry. A set replaces only word slot, and the
    // other three prefilled words stay as they were.
    for (u32 slot = 0; slot < 4; ++slot) {
      SCOPED_TRACE(testing::Message() << r.what << " slot " << slot);
      for (u32 w = 0; w < 4; ++w) poke(r.reg, 63, w, 0x1000 + w);
      const zone_hash_key k{63, slot, 0xCAFE0000 + slot};
      EXPECT_EQ(r.set(0, 0, 0, &k), ERR_ASIC_SW_OK);
      for (u32 w = 0; w < 4; ++w)
        EXPECT_EQ(word(r.reg, 63, w), w == slot ? k.key : 0x1000 + w) << "word " << w;
      zone_hash_key got{63, slot, 0};
      EXPECT_EQ(r.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
      EXPECT_EQ(got.key, k.key);
    }
    watch();
    const zone_hash_key bad{0, 4, 1};
    zone_hash_key bad_get{0, 7, 0x99};
    // Slots 4 and 7 lie past the four words and are refused with ERR_ASIC_SW_PARAM before any
    // access.
    EXPECT_EQ(r.set(0, 0, 0, &bad), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(r.get(0, 0, 0, &bad_get), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(bad_get.key, 0x99u) << "record left as it was";
    EXPECT_EQ(r.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    const zone_hash_key far{64, 0, 1};
    // Bucket 64 passes the slot check and is refused by the access layer without a write.
    EXPECT_EQ(r.set(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(PpSmallTables, ZoneAdBySideBucketAndSlot) {
  const struct {
    u8 side;
    u32 bucket, slot, entry;
  } rows[] = {{0, 0, 0, 0}, {4, 0, 0, 256}, {0, 63, 3, 255}, {1, 63, 3, 511}, {1, 2, 1, 265}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry);
    poke(reg::IppZoneHashAd, r.entry, 0, 0xFFFFFFFF);
    zone_hash_ad ad{r.side, r.bucket, r.slot, 0xA7, 0};
    // With raw_ad 0 the mapped zone id 0xA7 is written alone. Once raw_ad is nonzero, it is
    // written instead and the 0xA7 is ignored.
    EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, &ad), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::IppZoneHashAd, r.entry), 0xA7u);
    ad.raw_ad = 0x12345601;
    EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, &ad), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::IppZoneHashAd, r.entry), 0x12345601u) << "the raw word as it stands";
    zone_hash_ad got{r.side, r.bucket, r.slot, 0, 0};
    EXPECT_EQ(tev_ipp_get_zone_id_hash_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
    // mappedZoneId comes from the low byte of the stored word, so 0x12345601 gives 1.
    EXPECT_EQ(got.mappedZoneId, 1);
    EXPECT_EQ(got.raw_ad, 0x12345601u);
  }
  // Entry 256 is the right side's bucket 0 slot 0. It must survive the refused calls made with
  // side 0.
  poke(reg::IppZoneHashAd, 256, 0, 0x33);
  const zone_hash_ad bad_slot{0, 63, 4, 1, 0}, bad_bucket{0, 64, 0, 1, 0};
  watch();
  EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, &bad_slot), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, &bad_bucket), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  zone_hash_ad get_bad = bad_bucket;
  EXPECT_EQ(tev_ipp_get_zone_id_hash_ad(0, 0, 0, &get_bad), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_ipp_get_zone_id_hash_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(word(reg::IppZoneHashAd, 256), 0x33u) << "the right side's first entry untouched";
  const zone_hash_ad wide{0, 1, 1, 0x100, 0};
  // Mapped id 0x100 overflows the 8-bit field, so the error is returned and entry 1*4+1 = 5 holds
  // 0.
  EXPECT_EQ(tev_ipp_set_zone_id_hash_ad(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::IppZoneHashAd, 5), 0u);
}

TEST_F(PpSmallTables, PortTranslationKeyFields) {
  const struct {
    const char* what;
    u8 valid;
    u32 x, y;
    u32 fields_x[6], fields_y[6];  // maskedGpn, SVIForSCI, secTag, vnTagPresent, sciInPn, allowVnTag
  } rows[] = {
      {"valid", 1, 0x00ABC0F5, 0xFFFFFFFF, {0xAB, 0xC0F, 0, 1, 0, 1}, {0xFFF, 0xFFF, 1, 1, 1, 1}},
      {"bits above 27 ignored", 1, 0xF0000008, 0x00000006, {0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0}},
      {"not valid", 0, 0x0FFFFFFF, 0x0FFFFFFF, {}, {}},
  };
  const kel_field_ref fx[6] = {
      fld::IppPortLeTranslationTcam_maskedGpnX,     fld::IppPortLeTranslationTcam_SVIForSCIX,
      fld::IppPortLeTranslationTcam_secTagPresentX, fld::IppPortLeTranslationTcam_vnTagPresentX,
      fld::IppPortLeTranslationTcam_sciInPnX,       fld::IppPortLeTranslationTcam_allowVnTagX};
  const kel_field_ref fy[6] = {
      fld::IppPortLeTranslationTcam_maskedGpnY,     fld::IppPortLeTranslationTcam_SVIForSCIY,
      fld::IppPortLeTranslationTcam_secTagPresentY, fld::IppPortLeTranslationTcam_vnTagPresentY,
      fld::IppPortLeTranslationTcam_sciInPnY,       fld::IppPortLeTranslationTcam_allowVnTagY};
  // The rows give this layout for each half: allowVnTag at bit 0, sciInPn bit 1, vnTagPresent bit
  // 2, secTag bit 3, SVIForSCI bits 4..15 and maskedGpn bits 16..27. So 0x00ABC0F5 splits into 1,
  // 0, 1, 0, 0xC0F, 0xAB.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    poke(reg::IppPortLeTranslationTcam, 255, 0, 0xA0000000);
    poke(reg::IppPortLeTranslationTcam, 255, 1, 0x50000000);
    // With valid 0 every field in both halves is cleared, whatever x and y hold.
    const port_translation_key k{r.valid, 255, r.x, r.y};
    EXPECT_EQ(tev_ipp_set_port_translation_key(0, 0, 0, &k), ERR_ASIC_SW_OK);
    for (u32 i = 0; i < 6; ++i) {
      EXPECT_EQ(get(fx[i], 255), r.fields_x[i]) << "X field " << i;
      EXPECT_EQ(get(fy[i], 255), r.fields_y[i]) << "Y field " << i;
    }
    EXPECT_EQ(word(reg::IppPortLeTranslationTcam, 255, 0) >> 28, 0xAu) << "bits 28..31 kept";
    EXPECT_EQ(word(reg::IppPortLeTranslationTcam, 255, 1) >> 28, 0x5u);
  }
  EXPECT_EQ(tev_ipp_set_port_translation_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  const port_translation_key far{1, 256, 1, 1};
  watch();
  // Entry 256 is refused before anything is written.
  EXPECT_EQ(tev_ipp_set_port_translation_key(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(PpSmallTables, PortTranslationAd) {
  const struct {
    u8 valid;
    u16 le;
    u32 word;
    tev_status st;
  } rows[] = {{1, 0xC3, 0xC3, ERR_ASIC_SW_OK},
              {0, 0xC3, 0, ERR_ASIC_SW_OK},
              {1, 0x100, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH}};
  // The AD word is built from zero, so the 0xFFFFFFFF poked first never shows. A valid entry gives
  // just the LE index, a non-valid one gives 0, and 0x100 overflows the 8-bit field and also gives
  // 0. get returns that whole word as derivedPortLeIndex.
  for (const auto& r : rows) {
    poke(reg::IppPortLeTranslationTcamAd, 17, 0, 0xFFFFFFFF);
    const port_translation_ad ad{r.valid, 17, r.le};
    EXPECT_EQ(tev_ipp_set_port_translation_ad(0, 0, 0, &ad), r.st);
    EXPECT_EQ(word(reg::IppPortLeTranslationTcamAd, 17), r.word) << "built from zero";
    port_translation_ad got{0, 17, 0x777};
    EXPECT_EQ(tev_ipp_get_port_translation_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.derivedPortLeIndex, r.word);
  }
  // derivedPortLeIndex is preset to 0x777 to show that an out-of-range get leaves the record
  // alone.
  port_translation_ad far{1, 256, 0x777};
  watch();
  EXPECT_EQ(tev_ipp_get_port_translation_ad(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND)
      << "no read past the table";
  EXPECT_EQ(far.derivedPortLeIndex, 0x777);
  const port_translation_ad far_set{1, 256, 0x77};
  EXPECT_EQ(tev_ipp_set_port_translation_ad(0, 0, 0, &far_set), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_ipp_set_port_translation_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_ipp_get_port_translation_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PpSmallTables, QosModesOfPortVlanPairs) {
  // Ingress: words cut to 16 bits; a field too wide keeps what was read.
  poke(reg::IppQosModePortVlan, 511, 0, 0xFF000000);
  // useLeDefault 0x10001 is cut to 16 bits, leaving 1 at bit 23. The fallback label sits at bits
  // 16..22, the mutation index at 12..15, the priority at 8..11 and the label at 0..7. The top
  // byte 0xFF is kept.
  const ipp_qos_mode_port_vlan in{0x10001, 0x55, 0xA, 0x3, 0x9C};
  EXPECT_EQ(tev_ipp_set_qos_mode_port_vlan(0, 0, 511, &in), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IppQosModePortVlan, 511),
            0xFF000000u | 1u << 23 | 0x55u << 16 | 0xAu << 12 | 0x3u << 8 | 0x9C);
  ipp_qos_mode_port_vlan got{};
  EXPECT_EQ(tev_ipp_get_qos_mode_port_vlan(0, 0, 511, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.useLeDefault, 1u);
  EXPECT_EQ(got.fallbackProfileLabel, 0x55u);
  EXPECT_EQ(got.mutationTableIndex, 0xAu);
  EXPECT_EQ(got.qosPriority, 0x3u);
  EXPECT_EQ(got.qosLabel, 0x9Cu);
  // 0x80 is too wide for the 7-bit fallback label and 0x100 for the 8-bit label, so both keep the
  // 0x55 and 0x9C that were read. The fields that fit, all zero, are written, which clears bit 23
  // and bits 8..15.
  const ipp_qos_mode_port_vlan wide{0, 0x80, 0, 0, 0x100};
  EXPECT_EQ(tev_ipp_set_qos_mode_port_vlan(0, 0, 511, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::IppQosModePortVlan, 511), 0xFF000000u | 0x55u << 16 | 0x9C);

  poke(reg::EppQosModePortVlan, 3, 0, 0xFFFFFF00);
  // qosPriority 0x10007 is cut to 16 bits, giving 7 at bits 4..7. Translation index 0xC goes in
  // bits 0..3, and the upper 24 bits are kept.
  const epp_qos_mode_port_vlan out{0x10007, 0xC};
  EXPECT_EQ(tev_epp_set_qos_mode_port_vlan(0, 0, 3, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EppQosModePortVlan, 3), 0xFFFFFF00u | 7u << 4 | 0xC);
  epp_qos_mode_port_vlan out_got{};
  EXPECT_EQ(tev_epp_get_qos_mode_port_vlan(0, 0, 3, &out_got), ERR_ASIC_SW_OK);
  EXPECT_EQ(out_got.qosPriority, 7u);
  EXPECT_EQ(out_got.translationTableIndex, 0xCu);

  watch();
  // Entry 512 is one past the 512 entries that the count queries below report. out_got keeps its 7
  // because nothing is read.
  EXPECT_EQ(tev_ipp_set_qos_mode_port_vlan(0, 0, 512, &in), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_epp_get_qos_mode_port_vlan(0, 0, 512, &out_got), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(out_got.qosPriority, 7u);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_ipp_set_qos_mode_port_vlan(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_ipp_get_qos_mode_port_vlan(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_epp_set_qos_mode_port_vlan(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_epp_get_qos_mode_port_vlan(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PpSmallTables, MapModesWrittenAlikeAndReadBack) {
  const struct {
    const char* what;
    tev_status (*config)(u32, u32, u32, u32*);
    u16 reg;
  } rows[] = {
      {"ipp", tev_ipp_mapmode_config, reg::IppMapModeReg},
      {"epp", tev_epp_mapmode_config, reg::EppMapModeReg},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // A field's mode is the index of the first mask that names it. Field 0 is named in masks 0 and
    // 1, so it takes mode 0.
    u32 mask[4] = {0x1, 0x3, 0x10000, 0x80000000};
    watch();
    EXPECT_EQ(r.config(0, 0, 1, mask), ERR_ASIC_SW_OK);
    // Eight writes means two words on each of four entries, and all four entries get the same
    // values.
    EXPECT_EQ(writes_logged(), 8u);
    for (u32 e = 0; e < 4; ++e) {
      // Each field takes two bits: fieldDef0 covers fields 0..15 and fieldDef1 fields 16..31.
      // Field 1 in mode 1 gives 1<<2 = 0x4. Field 16 in mode 2 and field 31 in mode 3 give 0x2 |
      // 3<<30 = 0xC0000002.
      EXPECT_EQ(word(r.reg, e, 1), 0x4u) << "fieldDef0 of entry " << e;
      EXPECT_EQ(word(r.reg, e, 0), 0xC0000002u) << "fieldDef1 of entry " << e;
    }
    // Read back: each field in the mask of its mode; a field set in no mask
    // (or in a later one as well) comes back in the first.
    u32 got[4] = {9, 9, 9, 9};
    EXPECT_EQ(r.config(0, 0, 0, got), ERR_ASIC_SW_OK);
    // Mode 0 takes every field named by no mask, so got[0] is all ones except fields 1, 16 and 31.
    EXPECT_EQ(got[0], ~(0x2u | 0x10000u | 0x80000000u));
    EXPECT_EQ(got[1], 0x2u);
    EXPECT_EQ(got[2], 0x10000u);
    EXPECT_EQ(got[3], 0x80000000u);
    // Disjoint masks that cover every field come back as they went in.
    u32 cover[4] = {0x0000FFF0, 0x0F0F000F, 0x30F00000, 0xC0000000};
    u32 back[4] = {};
    EXPECT_EQ(r.config(0, 0, 1, cover), ERR_ASIC_SW_OK);
    EXPECT_EQ(r.config(0, 0, 0, back), ERR_ASIC_SW_OK);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(back[k], cover[k]) << k;
    EXPECT_EQ(r.config(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.config(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(PpSmallTables, MvidCountsAndStubs) {
  // The MVID is the low 12 bits, so 0xFFFFFABC reads as 0xABC. The unused member is not written.
  poke(reg::IppMvidTable, 4095, 0, 0xFFFFFABC);
  mvid_entry m{0x1111, 0};
  EXPECT_EQ(tev_ipp_get_mvid(0, 0, 4095, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(m.mvid, 0xABC);
  EXPECT_EQ(m.unused, 0x1111);
  watch();
  EXPECT_EQ(tev_ipp_get_mvid(0, 0, 4096, &m), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "no read past the table";
  EXPECT_EQ(tev_ipp_get_mvid(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The MACsec calls take no arguments and return success without any register access.
  EXPECT_EQ(tev_ipp_set_macsec_portle(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_ipp_get_macsec_portle(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(m.mvid, 0xABC);
  const struct {
    const char* what;
    tev_status (*query)(u32, u32*);
    u32 want;
  } rows[] = {
      {"ipp qos", tev_ipp_get_num_qos_mode_port_vlan, 512},
      {"epp qos", tev_epp_get_num_qos_mode_port_vlan, 512},
      {"mvid", tev_ipp_get_num_mvid, 4096},
  };
  for (const auto& r : rows) {
    u32 n = 0;
    EXPECT_EQ(r.query(0, &n), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(n, r.want) << r.what;
    EXPECT_EQ(r.query(0, nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
  }
}

}  // namespace
