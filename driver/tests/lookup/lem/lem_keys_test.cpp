// Group LE TCAM keys and AD (one ASIC or every ASIC), and the port-VLAN
// overflow key writers with the ingress bit move.
#include "tev_field_fixture.h"

namespace {

// Adds the base address used to create a second simulated ASIC.
class LemKeys : public FieldBringUp {
 protected:
  static constexpr uintptr_t kWindow1 = 0x80000000u;
};

// Ingress writes all-ones x and 0xFFFF0000 y when the key is not valid, egress writes zeros; an
// egress valid of 2 still counts as valid.
TEST_F(LemKeys, GroupTcamKeys) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const group_le_key*);
    u16 reg;
    u8 valid;
    u32 x, y, want_x, want_y;
  } rows[] = {
      {"ile valid", tev_ile_set_group_key, reg::IleGroupLeTcam, 1, 0x9ABCDEF0, 0x12345678, 0x9ABCDEF0,
       0x12345678},
      {"ile not valid", tev_ile_set_group_key, reg::IleGroupLeTcam, 0, 1, 2, 0xFFFFFFFF, 0xFFFF0000},
      {"ele valid", tev_ele_set_group_key, reg::EleGroupLeTcam, 2, 0xFFFFFFFF, 0x1, 0xFFFFFFFF, 0x1},
      {"ele not valid", tev_ele_set_group_key, reg::EleGroupLeTcam, 0, 1, 2, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Both words of entry 511 are preset so every row must overwrite them.
    poke(r.reg, 511, 0, 0x5A5A5A5A);
    poke(r.reg, 511, 1, 0x5A5A5A5A);
    const group_le_key k{r.valid, 511, r.x, r.y};
    EXPECT_EQ(r.set(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 511, 0), r.want_x);
    EXPECT_EQ(word(r.reg, 511, 1), r.want_y);
  }
  // Entry 512 is one past the 512 group LEs and is refused before any write.
  const group_le_key far{1, 512, 1, 1};
  watch();
  EXPECT_EQ(tev_ile_set_group_key(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_ele_set_group_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The getter returns only group_le_index and leaves valid as the caller set it.
TEST_F(LemKeys, GroupAdOnOneOrEveryAsic) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const group_le_ad_entry*);
    tev_status (*get)(u32, u32, u32, group_le_ad_entry*);
    u16 reg;
  } rows[] = {
      {"ile", tev_ile_set_group_le_ad, tev_ile_get_group_le_ad, reg::IleGroupLeTcamAD},
      {"ele", tev_ele_set_group_le_ad, tev_ele_get_group_le_ad, reg::EleGroupLeTcamAD},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The word is filled with ones so the set must rebuild it from zero to give exactly 0x1AB.
    poke(r.reg, 40, 0, 0xFFFFFFFF);
    const group_le_ad_entry on{1, 40, 0x1AB}, off{0, 40, 0x1AB}, wide{1, 40, 512};
    EXPECT_EQ(r.set(0, 0, 0, &on), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 40), 0x1ABu) << "built from zero";
    group_le_ad_entry got{7, 40, 0};
    EXPECT_EQ(r.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.group_le_index, 0x1AB);
    EXPECT_EQ(got.valid, 7);
    EXPECT_EQ(r.set(0, 0, 0, &off), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 40), 0u);
    // 512 does not fit the index field; the word keeps the zero left by the previous clear.
    EXPECT_EQ(r.set(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(word(r.reg, 40), 0u);
    // Index 512 is refused with no read, and the output keeps its 3.
    group_le_ad_entry far{1, 512, 3};
    watch();
    EXPECT_EQ(r.get(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "no read past the table";
    EXPECT_EQ(far.group_le_index, 3);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(r.set(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // ASIC 255: the same entry on every ASIC; a failure on ASIC 0 does not stop ASIC 1.
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  const group_le_ad_entry every{1, 77, 0x155};
  watch();
  // ASIC 255 makes one write per ASIC, two in all.
  EXPECT_EQ(tev_ele_set_group_le_ad(255, 0, 0, &every), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::writes().size(), 2u);
  for (u32 asic : {0u, 1u}) {
    group_le_ad_entry got{0, 77, 0};
    EXPECT_EQ(tev_ele_get_group_le_ad(asic, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.group_le_index, 0x155) << asic;
  }
  const group_le_ad_entry next{1, 78, 0x0AA};
  // The first write, to ASIC 0, fails; ASIC 1 is still written and the failure is returned,
  // leaving ASIC 0's entry 78 at zero.
  kelfault::fail_nth("asic_reg_write", reg::EleGroupLeTcamAD, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ele_set_group_le_ad(255, 0, 0, &next), ERR_ASIC_HW_DEVICE_ACCESS);
  group_le_ad_entry on1{0, 78, 0};
  EXPECT_EQ(tev_ele_get_group_le_ad(1, 0, 0, &on1), ERR_ASIC_SW_OK);
  EXPECT_EQ(on1.group_le_index, 0x0AA) << "ASIC 1 still written";
  group_le_ad_entry on0{0, 78, 0};
  EXPECT_EQ(tev_ele_get_group_le_ad(0, 0, 0, &on0), ERR_ASIC_SW_OK);
  EXPECT_EQ(on0.group_le_index, 0);
  u32 n = 0;
  EXPECT_EQ(tev_ile_get_num_group_le(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 512u);
  EXPECT_EQ(tev_ile_get_num_group_le(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Ingress keys keep their low 24 bits plus bit 28 moved to stored bit 24 and bit 31 to stored bit
// 25, and the getter moves them back: 0x90FFFFFF is stored as 0x3FFFFFF. Bits 24 to 27, 29 and 30
// are dropped, so 0x7F000001 stores 0x1000001 and reads back 0x10000001. Only valid's low bits
// count: 0x101 writes the key, while 0x100 leaves all stored bits set. Egress keeps only 24 bits.
TEST_F(LemKeys, PortVlanOverflowKeysRoundTrip) {
  const struct {
    const char* what;
    tev_status (*set)(u32, u32, u32, const pv_ovft_key*);
    tev_status (*get)(u32, u32, u32, pv_ovft_key*);
    u16 reg;
    u32 valid, x, stored, back;
  } rows[] = {
      {"ipp all bits", tev_ile_set_pv_key, tev_ipp_get_pv_ovft_key, reg::IppPVHashOvft, 1, 0x90FFFFFF,
       0x3FFFFFF, 0x90FFFFFF},
      {"ipp low bits", tev_ile_set_pv_key, tev_ipp_get_pv_ovft_key, reg::IppPVHashOvft, 1, 0x00ABCDEF,
       0xABCDEF, 0xABCDEF},
      {"ipp dropped bits", tev_ile_set_pv_key, tev_ipp_get_pv_ovft_key, reg::IppPVHashOvft, 0x101, 0x7F000001,
       0x1000001, 0x10000001},
      {"ipp not valid", tev_ile_set_pv_key, tev_ipp_get_pv_ovft_key, reg::IppPVHashOvft, 0x100, 0x1,
       0x3FFFFFF, 0x90FFFFFF},
      {"epp valid", tev_ele_set_pv_key, tev_epp_get_pv_ovft_key, reg::EppPVHashOvft, 1, 0xFF123456, 0x123456,
       0x123456},
      {"epp not valid", tev_ele_set_pv_key, tev_epp_get_pv_ovft_key, reg::EppPVHashOvft, 0, 0x1, 0xFFFFFF,
       0xFFFFFF},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // x and y are given equal, so both words must hold the same stored value.
    const pv_ovft_key k{r.valid, 63, r.x, r.x};
    EXPECT_EQ(r.set(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg, 63, 0), r.stored);
    EXPECT_EQ(word(r.reg, 63, 1), r.stored);
    pv_ovft_key got{0, 63, 0, 0};
    EXPECT_EQ(r.get(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.x, r.back);
    EXPECT_EQ(got.y, r.back);
  }
  // Entry 64 is past the 64-entry overflow table and makes no write.
  const pv_ovft_key far{1, 64, 1, 1};
  watch();
  EXPECT_EQ(tev_ile_set_pv_key(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_ele_set_pv_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
