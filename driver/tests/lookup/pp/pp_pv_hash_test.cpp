// Port-VLAN hash and overflow tables of both packet processors: packed keys in
// their slots, AD words by side, bucket and slot, the packed ingress AD word,
// overflow AD and its LE index field, overflow keys read back.
#include "tev_field_fixture.h"

namespace {

class PvHash : public FieldBringUp {};

// Per-processor parameters for the key tests: slots per bucket, the entry word that holds slot 0,
// and the packed word expected from the record used below.
struct pv_side {
  const char* what;
  tev_status (*set)(u32, u32, u32, pv_hash_key*);
  tev_status (*get)(u32, u32, u32, pv_hash_key*);
  u16 left, right;
  u32 slots, first_word, packed;
};
// Ingress keys occupy words 2..7 of an entry and egress keys words 0..3. The two expected packed
// words differ only in bit 25: 0x3DEFABC against 0x1DEFABC.
const pv_side kSides[] = {
    {"ipp", tev_ipp_set_pv_hash_key, tev_ipp_get_pv_hash_key, reg::IppPVHashLeft, reg::IppPVHashRight, 6, 2,
     0x3DEFABC},
    {"epp", tev_epp_set_pv_hash_key, tev_epp_get_pv_hash_key, reg::EppPVHashLeft, reg::EppPVHashRight, 4, 0,
     0x1DEFABC},
};

TEST_F(PvHash, PackedKeysInTheirSlots) {
  for (const pv_side& s : kSides) {
    // Side 3 selects the right table, as the register choice below shows: any nonzero side counts
    // as right.
    for (u8 side : {u8{0}, u8{3}}) {
      const u16 r = side ? s.right : s.left;
      for (u32 slot = 0; slot < s.slots; ++slot) {
        SCOPED_TRACE(testing::Message() << s.what << " side " << unsigned{side} << " slot " << slot);
        // Every word of bucket 200 is prefilled, so the check below shows that exactly one word
        // changes.
        for (u32 w = 0; w < words(r); ++w) poke(r, 200, w, 0x00ABCDEF + w);
        // part0 0x1ABC and part1 0x2DEF are cut to 12 bits. 0xABC lands in bits 0..11 and 0xDEF in
        // bits 12..23, with bits 24 and 25 above them.
        pv_hash_key k{side, 200, slot, 0, 0x1ABC, 0x2DEF, 0, 1, 3};
        EXPECT_EQ(s.set(0, 0, 0, &k), ERR_ASIC_SW_OK);
        EXPECT_EQ(k.packed, s.packed) << "the packed word comes back in the record";
        for (u32 w = 0; w < words(r); ++w)
          EXPECT_EQ(word(r, 200, w), w == s.first_word + slot ? s.packed : 0x00ABCDEF + w) << "word " << w;
        pv_hash_key got{side, 200, slot, 0, 7, 7, 7, 7, 7};
        EXPECT_EQ(s.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
        EXPECT_EQ(got.packed, s.packed);
        EXPECT_EQ(got.part0, 7u) << "a get does not split the word";
      }
    }
    // A slot past the bucket: the word is packed, nothing is accessed.
    pv_hash_key bad{0, 1, s.slots, 0, 0x1ABC, 0x2DEF, 0, 1, 3};
    watch();
    // With slot equal to the slot count, set still fills bad.packed before refusing, while get
    // leaves the record alone. Neither call reaches the hardware.
    EXPECT_EQ(s.set(0, 0, 0, &bad), ERR_ASIC_SW_PARAM) << s.what;
    EXPECT_EQ(bad.packed, s.packed);
    bad.packed = 0x55;
    EXPECT_EQ(s.get(0, 0, 0, &bad), ERR_ASIC_SW_PARAM) << s.what;
    EXPECT_EQ(bad.packed, 0x55u) << "record left as it was";
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(s.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(s.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // A bucket past the table is refused by the access layer.
    pv_hash_key far{0, 256, 0, 0, 1, 1, 0, 0, 0};
    // Bucket 256 passes the driver's slot check and reaches the access layer, which refuses it and
    // nothing is written.
    EXPECT_EQ(s.set(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << s.what;
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(PvHash, SplittingAPackedWord) {
  const struct {
    u32 packed, part0, part1, bit24, bit25;
  } rows[] = {
      {0x3DEFABC, 0xABC, 0xDEF, 1, 1},
      {0x1DEFABC, 0xABC, 0xDEF, 1, 0},
      {0xFC000FFF, 0xFFF, 0, 0, 0},
      {0x2000000, 0, 0, 0, 1},
  };
  // Bits 0..11 go to part0, bits 12..23 to part1, and bits 24 and 25 to their flags. Bits 26..31
  // are dropped, as 0xFC000FFF shows with both parts and flags coming back 0xFFF, 0, 0, 0.
  for (const auto& r : rows) {
    pv_hash_key k{0, 0, 0, 0x1234, 9, 9, 9, 9, 9};
    EXPECT_EQ(tev_p2l_pv_hash_key(&k, r.packed), ERR_ASIC_SW_OK);
    EXPECT_EQ(k.part0, r.part0) << std::hex << r.packed;
    EXPECT_EQ(k.part1, r.part1) << std::hex << r.packed;
    EXPECT_EQ(k.bit24, r.bit24) << std::hex << r.packed;
    EXPECT_EQ(k.bit25, r.bit25) << std::hex << r.packed;
    EXPECT_EQ(k.packed, 0x1234u) << "the packed field is not touched";
  }
  EXPECT_EQ(tev_p2l_pv_hash_key(nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PvHash, AdWordsBySideBucketAndSlot) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const pv_hash_ad*);
    tev_status (*get)(u32, u32, u32, pv_hash_ad*);
    u16 reg;
    u8 side;
    // entry = (side ? half : 0) + bucket * slots + slot. On ingress that is 255*6+5 = 1535 on the
    // left and 1536+1535 = 3071 on the right. On egress it is 255*4+3 = 1023, with the right side
    // starting at 1024. Side 9 counts as right.
    u32 bucket, slot, entry, word;
  } rows[] = {
      // nullVlan 1, tVlan 100, mode 1, qos 1, LE 3, NAT type 7
      {"ipp right 0/0", tev_ipp_set_pv_hash_ad, tev_ipp_get_pv_hash_ad, reg::IppPVHashAd, 1, 0, 0, 1536,
       1 | 100 << 1 | 1 << 13 | 1 << 14 | 3 << 15 | 7u << 25},
      {"ipp left 255/5", tev_ipp_set_pv_hash_ad, tev_ipp_get_pv_hash_ad, reg::IppPVHashAd, 0, 255, 5, 1535,
       1 | 100 << 1 | 1 << 13 | 1 << 14 | 3 << 15 | 7u << 25},
      {"ipp right 255/5", tev_ipp_set_pv_hash_ad, tev_ipp_get_pv_hash_ad, reg::IppPVHashAd, 9, 255, 5, 3071,
       1 | 100 << 1 | 1 << 13 | 1 << 14 | 3 << 15 | 7u << 25},
      // qos 1, LE 3, nullVlan 1, NAT type 7; tVlan and the L3 mode not kept
      {"epp right 0/0", tev_epp_set_pv_hash_ad, tev_epp_get_pv_hash_ad, reg::EppPVHashAd, 1, 0, 0, 1024,
       1 | 3 << 1 | 1 << 11 | 7 << 12},
      {"epp left 255/3", tev_epp_set_pv_hash_ad, tev_epp_get_pv_hash_ad, reg::EppPVHashAd, 0, 255, 3, 1023,
       1 | 3 << 1 | 1 << 11 | 7 << 12},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The entry is set to all ones first. The exact word check then proves that set builds the
    // word from zero, and the read count proves it reads nothing.
    poke(r.reg, r.entry, 0, 0xFFFFFFFF);
    const pv_hash_ad ad{r.side, r.bucket, r.slot, 1, 100, 1, 1, 3, 7};
    watch();
    EXPECT_EQ(r.set(0, 0, 0, &ad), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, r.entry), r.word) << "built from zero";
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
    // tVlan and the L3 mode are preset to 55. Egress get leaves them at 55 because the egress AD
    // word does not keep them.
    pv_hash_ad got{r.side, r.bucket, r.slot, 0, 55, 55, 0, 0, 0};
    EXPECT_EQ(r.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.nullVlan, 1);
    EXPECT_EQ(got.qosModePv, 1);
    EXPECT_EQ(got.le_index, 3);
    EXPECT_EQ(got.natType, 7);
    const bool ipp = r.reg == reg::IppPVHashAd;
    EXPECT_EQ(got.tVlan, ipp ? 100 : 55);
    EXPECT_EQ(got.l3IfModeSubIfOrPv, ipp ? 1 : 55);
    // A slot or bucket past its range would name another slot's entry.
    const u32 slots = ipp ? 6 : 4;
    // A slot equal to the slot count gets ERR_ASIC_SW_PARAM from the driver. Bucket 256 gets the
    // access layer's out-of-bound error.
    const pv_hash_ad bad_slot{r.side, 0, slots, 1, 1, 1, 1, 1, 1},
        bad_bucket{r.side, 256, 0, 1, 1, 1, 1, 1, 1};
    watch();
    EXPECT_EQ(r.set(0, 0, 0, &bad_slot), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(r.set(0, 0, 0, &bad_bucket), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    pv_hash_ad bad_get = bad_slot;
    EXPECT_EQ(r.get(0, 0, 0, &bad_get), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(bad_get.le_index, 1) << "record left as it was";
    EXPECT_EQ(r.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    // A value too wide for its field leaves it 0; the entry is still written.
    const pv_hash_ad wide{r.side, r.bucket, r.slot, 2, 1, 0, 0, 1024, 15};
    EXPECT_EQ(r.set(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(word(r.reg, r.entry), ipp ? (1u << 1 | 15u << 25) : 15u << 12);
  }
}

TEST_F(PvHash, PackedIngressAdWord) {
  const struct {
    pv_hash_ad ad;
    u32 word;
    tev_status st;
  } rows[] = {
      {{0, 0, 0, 1, 100, 0, 1, 3, 7}, 0x1C0C9, ERR_ASIC_SW_OK},
      {{9, 9, 9, 3, 0x1FFF, 3, 3, 1023, 15}, 0x1FFFFFFF & ~(15u << 25), ERR_ASIC_SW_OK},
      // An LE index past its 10 bits would spill into the NAT type.
      {{0, 0, 0, 0, 0, 0, 0, 1024, 0}, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH},
      {{0, 0, 0, 1, 0, 0, 0, 0xFFFF, 0}, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH},
  };
  // The packed word keeps no NAT type: row one gives 1 | 100<<1 | 1<<14 | 3<<15 = 0x1C0C9 with
  // type 7 absent. nullVlan, mode and qos values wider than their bit are cut without error (row
  // two). Only the LE index is width-checked; when it fails, its field alone stays 0 and the rest
  // is still packed, so row four gives 1.
  for (const auto& r : rows) {
    // 0xDEAD is replaced in every row, including the width errors, so the output is written before
    // the status is returned.
    u32 w = 0xDEAD;
    EXPECT_EQ(tev_l2p_pv_hash_ad(&r.ad, &w), r.st);
    EXPECT_EQ(w, r.word);
  }
  u32 w = 0;
  EXPECT_EQ(tev_l2p_pv_hash_ad(nullptr, &w), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_l2p_pv_hash_ad(&rows[0].ad, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PvHash, OverflowAdAndItsLeIndexField) {
  // The ingress overflow AD keeps no NAT type: written 0, the record's left alone.
  pv_hash_ad ad{0, 0, 63, 1, 0xABC, 1, 0, 0x3FF, 5};
  EXPECT_EQ(tev_ipp_set_pv_ovft_ad(0, 0, 0, &ad), ERR_ASIC_SW_OK);
  // The ingress overflow AD uses the hash AD layout without the NAT type. Here qos 0 leaves bit 14
  // clear, and LE 0x3FF sits at bits 15..24.
  EXPECT_EQ(word(reg::IppPVOvftAd, 63), 1u | 0xABCu << 1 | 1u << 13 | 0x3FFu << 15);
  // qos is preset to 1 and natType to 5. The get overwrites qos with 0 but leaves natType at 5,
  // since the word holds no NAT type.
  pv_hash_ad got{0, 0, 63, 0, 0, 0, 1, 0, 5};
  EXPECT_EQ(tev_ipp_get_pv_ovft_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.tVlan, 0xABC);
  EXPECT_EQ(got.qosModePv, 0);
  EXPECT_EQ(got.natType, 5);
  pv_hash_ad eg{0, 0, 10, 1, 0, 0, 1, 0x155, 9};
  EXPECT_EQ(tev_epp_set_pv_ovft_ad(0, 0, 0, &eg), ERR_ASIC_SW_OK);
  // The egress overflow AD matches the egress hash AD layout: qos at bit 0, LE from bit 1,
  // nullVlan at bit 11, and NAT type from bit 12.
  EXPECT_EQ(word(reg::EppPVOvftAd, 10), 1u | 0x155u << 1 | 1u << 11 | 9u << 12);
  pv_hash_ad eg_got{};
  eg_got.slot = 10;
  EXPECT_EQ(tev_epp_get_pv_ovft_ad(0, 0, 0, &eg_got), ERR_ASIC_SW_OK);
  EXPECT_EQ(eg_got.natType, 9);
  EXPECT_EQ(eg_got.le_index, 0x155);
  // The slot serves as the overflow entry number, so 64 falls past the 64-entry table.
  eg.slot = 64;
  EXPECT_EQ(tev_epp_set_pv_ovft_ad(0, 0, 0, &eg), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const pv_ovft_ad_index*);
    tev_status (*get)(u32, u32, u32, pv_ovft_ad_index*);
    u16 reg;
    // This is the bit position of the LE index field in each overflow AD word: 15 on ingress and 1
    // on egress, matching the layouts above.
    u32 shift;
  } rows[] = {
      {"ipp", tev_ipp_set_pvovft_ad, tev_ipp_get_pvovft_ad, reg::IppPVOvftAd, 15},
      {"epp", tev_epp_set_pvovft_ad, tev_epp_get_pvovft_ad, reg::EppPVOvftAd, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Bits 0 and 31 are set around the field, which shows that set rewrites only the LE index
    // field.
    poke(r.reg, 5, 0, 0x80000001);
    const pv_ovft_ad_index on{1, 0, 0x2AA}, off{0, 0, 0x2AA};
    EXPECT_EQ(r.set(0, 0, 5, &on), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 5), 0x80000001u | 0x2AAu << r.shift) << "the field alone changes";
    pv_ovft_ad_index got{0, 0, 0};
    EXPECT_EQ(r.get(0, 0, 5, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.le_index, 0x2AAu);
    EXPECT_EQ(r.set(0, 0, 5, &off), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 5), 0x80000001u) << "disabled: 0 whatever the index";
    watch();
    got.le_index = 77;
    EXPECT_EQ(r.get(0, 0, 64, &got), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "no read past the table";
    EXPECT_EQ(got.le_index, 77u);
    EXPECT_EQ(r.set(0, 0, 64, &on), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(r.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(PvHash, OverflowKeysReadInTheWritersForm) {
  const struct {
    u32 x, y, want_x, want_y;
  } rows[] = {
      {0x3FFFFFF, 0x3FFFFFF, 0x90FFFFFF, 0x90FFFFFF},
      {0x1000ABC, 0x2000123, 0x10000ABC, 0x80000123},
      {0x0FFFFFF, 0, 0x0FFFFFF, 0},
  };
  // On an ingress overflow key read, bits 0..23 are kept, bit 24 moves to bit 28 and bit 25 moves
  // to bit 31. For example 0x1000ABC reads as 0x10000ABC and 0x2000123 as 0x80000123.
  for (const auto& r : rows) {
    poke(reg::IppPVHashOvft, 12, 0, r.x);
    poke(reg::IppPVHashOvft, 12, 1, r.y);
    pv_ovft_key k{0, 12, 0, 0};
    EXPECT_EQ(tev_ipp_get_pv_ovft_key(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(k.x, r.want_x) << std::hex << r.x;
    EXPECT_EQ(k.y, r.want_y) << std::hex << r.y;
  }
  // Egress init fills its overflow TCAM with 0xFFFFFF, which reads back unchanged: there are no
  // bits above 23 to move.
  ASSERT_EQ(tev_lem_epp_init(0), ERR_ASIC_SW_OK);
  for (u32 entry : {0u, 63u}) {
    pv_ovft_key k{0, entry, 0, 0};
    EXPECT_EQ(tev_epp_get_pv_ovft_key(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(k.x, 0xFFFFFFu);
    EXPECT_EQ(k.y, 0xFFFFFFu);
  }
  pv_ovft_key far{0, 64, 5, 5};
  // Entry 64 is refused before any read, so the preset x of 5 survives.
  EXPECT_EQ(tev_ipp_get_pv_ovft_key(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(far.x, 5u);
  EXPECT_EQ(tev_ipp_get_pv_ovft_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_epp_get_pv_ovft_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
