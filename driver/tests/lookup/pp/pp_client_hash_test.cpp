// Client hash tables: keys placed across the bucket's shared key fields (a
// bitset model of the key area), AD words by side, bucket and slot, the
// overflow TCAM entry, the polynomials by family version and the sizes.
#include <bitset>
#include <random>

#include "tev_field_fixture.h"

namespace {

// A bucket entry spans 16 words: the 352-bit area (words 5 to 15), the type word 4 and words 0 to
// 3. The load, dump and area_of helpers all walk this many words.
constexpr u32 kBucketWords = 16;
// Key field n is entry word 15 - n; the type bits are bits 1 (upper half) and
// 0 (lower half) of word 4.
constexpr u32 kTypeWord = 4;
using area = std::bitset<352>;

// Flattens words 15 down to 5 into one bit string, so a key can be compared bit for bit wherever
// it crosses a word boundary. Area bit k is bit k % 32 of word 15 - k / 32: bit 0 is bit 0 of word
// 15, and bit 351 is bit 31 of word 5. Words 0 to 4 are left out and checked separately.
area area_of(const u32 (&w)[kBucketWords]) {
  area a;
  for (u32 k = 0; k < 352; ++k) a[k] = (w[15 - k / 32] >> (k % 32)) & 1;
  return a;
}
// Bit i of a left-aligned record of n words: bit 0 is bit 0 of the last word.
bool record_bit(const u32* key, u32 n, u32 i) { return (key[n - 1 - i / 32] >> (i % 32)) & 1; }

// The tests use these helpers in order. load seeds a bucket with known words, the driver call
// under test runs, dump reads the bucket back, and expect_placed compares the two.
class ClientHash : public FieldBringUp {
 protected:
  // Side 0 selects the left table and any other value selects the right one, so the sides 1 and 2
  // used below both reach the right table.
  static u16 bucket_reg(u8 side) { return side ? reg::IppClientHashRight : reg::IppClientHashLeft; }
  static void load(u16 r, u32 b, const u32 (&w)[kBucketWords]) {
    for (u32 i = 0; i < kBucketWords; ++i) poke(r, b, i, w[i]);
  }
  static void dump(u16 r, u32 b, u32 (&w)[kBucketWords]) {
    for (u32 i = 0; i < kBucketWords; ++i) w[i] = word(r, b, i);
  }
  // The bucket expected after a key of `bits` bits at area bit lo, taken from
  // a record of n words whose pad low bits are not part of the key.
  static void expect_placed(const u32 (&before)[kBucketWords], const u32 (&after)[kBucketWords],
                            const u32* key, u32 n, u32 pad, u32 lo, u32 bits, u32 type_bit, u32 type_value) {
    // Starts from the seeded words and overwrites only the key's span. Any change outside that
    // span, such as to a neighbouring slot, fails the area comparison.
    area want = area_of(before);
    // Key bit i is record bit pad + i, so the pad lowest bits of the record are skipped. For a
    // single-word key (3 words, pad 8), area bit lo takes bit 8 of key[2].
    for (u32 i = 0; i < bits; ++i) want[lo + i] = record_bit(key, n, pad + i);
    EXPECT_EQ(area_of(after), want) << "only the key's own bits change";
    // Words 0 to 3 lie outside both the area and the type word, so every key write must leave them
    // as seeded.
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(after[w], before[w]) << "word " << w;
    // Only the written half's type bit may change; the other bits of word 4 keep their seeded
    // values.
    const u32 m = 1u << type_bit;
    EXPECT_EQ(after[kTypeWord], (before[kTypeWord] & ~m) | (type_value ? m : 0)) << "type bits";
  }
};

TEST_F(ClientHash, RandomKeysKeepNeighboursAndTypeBits) {
  // A fixed seed makes every random round reproducible.
  std::mt19937 gen(20261213);
  auto rng = [&gen] { return static_cast<u32>(gen()); };
  for (u32 round = 0; round < 8; ++round) {
    // Side 2 checks that a value other than 1 still maps to the right table.
    for (u8 side : {u8{0}, u8{2}}) {
      const u16 r = bucket_reg(side);
      // Buckets are drawn from 0..255, the full range the Sizes test reports.
      const u32 b = rng() % 256;
      for (u32 slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(testing::Message() << "side " << unsigned{side} << " bucket " << b << " slot " << slot);
        u32 before[kBucketWords], after[kBucketWords];
        for (u32& w : before) w = rng();
        load(r, b, before);
        client_hash_key_sw k{side, b, slot, {rng(), rng(), rng()}};
        ASSERT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &k), ERR_ASIC_SW_OK);
        dump(r, b, after);
        // Single-word slots are 88 bits each, stacked from the top. Slot 0 is area bits 264..351,
        // slot 1 is 176..263, slot 2 is 88..175 and slot 3 is 0..87. Slots 0 and 1 share type bit
        // 1 and slots 2 and 3 share type bit 0; a single-word key sets its half's bit to 1.
        expect_placed(before, after, k.key, 3, 8, 264 - 88 * slot, 88, slot < 2 ? 1 : 0, 1);
        // The read record is pre-filled with non-zero words, so a word the get skipped would show.
        client_hash_key_sw got{side, b, slot, {1, 2, 3}};
        ASSERT_EQ(tev_ipp_get_client_hash_key_sw(0, 0, 0, &got), ERR_ASIC_SW_OK);
        EXPECT_EQ(got.key[0], k.key[0]);
        EXPECT_EQ(got.key[1], k.key[1]);
        // Only 88 of the record's 96 bits are stored, so the low 8 bits of key[2] come back
        // cleared.
        EXPECT_EQ(got.key[2], k.key[2] & ~0xFFu) << "the bits below the key read back 0";
      }
      for (u32 half = 0; half < 2; ++half) {
        SCOPED_TRACE(testing::Message() << "side " << unsigned{side} << " bucket " << b << " half " << half);
        u32 before[kBucketWords], after[kBucketWords];
        for (u32& w : before) w = rng();
        load(r, b, before);
        client_hash_key_dw k{side, b, half, {rng(), rng(), rng(), rng(), rng(), rng()}};
        ASSERT_EQ(tev_ipp_set_client_hash_key_dw(0, 0, 0, &k), ERR_ASIC_SW_OK);
        dump(r, b, after);
        // A double-word key fills a whole 176-bit half from a 6-word record with 16 pad bits. Half
        // 0 is area bits 176..351 under type bit 1; half 1 is bits 0..175 under type bit 0. A
        // double-word key clears its half's type bit to 0.
        expect_placed(before, after, k.key, 6, 16, 176 - 176 * half, 176, half == 0 ? 1 : 0, 0);
        client_hash_key_dw got{side, b, half, {}};
        ASSERT_EQ(tev_ipp_get_client_hash_key_dw(0, 0, 0, &got), ERR_ASIC_SW_OK);
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(got.key[i], k.key[i]) << i;
        // The 16 pad bits of key[5] are not stored and read back as 0.
        EXPECT_EQ(got.key[5], k.key[5] & ~0xFFFFu);
      }
    }
  }
}

TEST_F(ClientHash, SingleAndDoubleWordKeysOverEachOther) {
  // A single-word key into a half holding a double-word key: the half turns
  // single and its other slot keeps the double-word key's bits.
  client_hash_key_dw dw{0, 9, 0, {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66660000}};
  ASSERT_EQ(tev_ipp_set_client_hash_key_dw(0, 0, 0, &dw), ERR_ASIC_SW_OK);
  // The double-word key in half 0 leaves type bit 1 (mask 2) at 0.
  EXPECT_EQ(word(reg::IppClientHashLeft, 9, kTypeWord) & 2, 0u);
  client_hash_key_sw sw{0, 9, 1, {0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCC00}};
  ASSERT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &sw), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IppClientHashLeft, 9, kTypeWord) & 2, 2u);
  client_hash_key_sw slot0{0, 9, 0, {}};
  ASSERT_EQ(tev_ipp_get_client_hash_key_sw(0, 0, 0, &slot0), ERR_ASIC_SW_OK);
  EXPECT_EQ(slot0.key[0], 0x11111111u);
  EXPECT_EQ(slot0.key[1], 0x22222222u);
  // Slot 0 covers area bits 264..351, the top 88 of the double-word key's 176 bits. These are
  // key[0], key[1] and the upper 24 bits of key[2], hence 0x33333300.
  EXPECT_EQ(slot0.key[2], 0x33333300u);
  // A double-word key over two single-word keys replaces both.
  client_hash_key_sw lower{0, 9, 3, {0xDEADBEEF, 0xFEEDFACE, 0x12345600}};
  ASSERT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &lower), ERR_ASIC_SW_OK);
  // Exactly 3 means both halves are single and no other bit of word 4 is set.
  EXPECT_EQ(word(reg::IppClientHashLeft, 9, kTypeWord), 3u);
  client_hash_key_dw over{0, 9, 1, {1, 2, 3, 4, 5, 0x60000}};
  ASSERT_EQ(tev_ipp_set_client_hash_key_dw(0, 0, 0, &over), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IppClientHashLeft, 9, kTypeWord), 2u) << "the lower half turns double";
  client_hash_key_sw slot3{0, 9, 3, {}};
  ASSERT_EQ(tev_ipp_get_client_hash_key_sw(0, 0, 0, &slot3), ERR_ASIC_SW_OK);
  // Slot 3's bits 0..87 now hold the low 88 bits of the double-word key instead of the old
  // single-word key.
  EXPECT_NE(slot3.key[0], lower.key[0]) << "slot 3 replaced";
  client_hash_key_dw got{0, 9, 1, {}};
  ASSERT_EQ(tev_ipp_get_client_hash_key_dw(0, 0, 0, &got), ERR_ASIC_SW_OK);
  // Half 1's tail words come back as written; key[5] was given with its 16 pad bits already clear.
  EXPECT_EQ(got.key[4], 5u);
  EXPECT_EQ(got.key[5], 0x60000u);
}

TEST_F(ClientHash, KeyRefusalsAndFailures) {
  // Word 15 holds area bits 0..31, which belong to slot 3's field. The marker shows whether a
  // write reaches slot 3.
  poke(reg::IppClientHashLeft, 3, 15, 0x5A5A5A5A);
  const client_hash_key_sw sw_bad{0, 3, 4, {1, 2, 3}};
  const client_hash_key_dw dw_bad{0, 3, 2, {1, 2, 3, 4, 5, 6}};
  client_hash_key_sw sw_get{0, 3, 7, {9, 9, 9}};
  client_hash_key_dw dw_get{0, 3, 2, {9, 9, 9, 9, 9, 9}};
  // The rows below are evaluated when the array is built, after watch(), so every call in them is
  // logged.
  watch();
  const struct {
    const char* what;
    tev_status got, want;
  } rows[] = {
      {"null sw set", tev_ipp_set_client_hash_key_sw(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"null sw get", tev_ipp_get_client_hash_key_sw(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"null dw set", tev_ipp_set_client_hash_key_dw(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"null dw get", tev_ipp_get_client_hash_key_dw(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM},
      {"slot 4", tev_ipp_set_client_hash_key_sw(0, 0, 0, &sw_bad), ERR_ASIC_SW_PARAM},
      {"half 2", tev_ipp_set_client_hash_key_dw(0, 0, 0, &dw_bad), ERR_ASIC_SW_PARAM},
      {"get slot 7", tev_ipp_get_client_hash_key_sw(0, 0, 0, &sw_get), ERR_ASIC_SW_PARAM},
      {"get half 2", tev_ipp_get_client_hash_key_dw(0, 0, 0, &dw_get), ERR_ASIC_SW_PARAM},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(accesses_logged(), 0u) << "refused before any access";
  // Each word of sw_get was 9, so a sum of 27 shows the refused get wrote nothing into the record.
  EXPECT_EQ(sw_get.key[0] + sw_get.key[1] + sw_get.key[2], 27u) << "record left as it was";
  EXPECT_EQ(dw_get.key[5], 9u);

  // A bucket past the table is refused by the access layer; nothing written.
  client_hash_key_sw far{1, 256, 0, {1, 2, 3}};
  watch();
  EXPECT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);

  // A key write reads the bucket, reads it again and writes it once; when
  // the first read fails nothing is written.
  client_hash_key_sw k{0, 3, 0, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  watch();
  ASSERT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &k), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::IppClientHashLeft), 2u);
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::IppClientHashLeft});
  // Slot 0 lives in words 5 to 7, so the read-modify-write must carry word 15 back unchanged.
  EXPECT_EQ(word(reg::IppClientHashLeft, 3, 15), 0x5A5A5A5Au) << "slot 3's field untouched";
  k.slot = 3;
  watch();
  // When the first read of the left table fails, the set returns that same error and no write
  // reaches the bucket.
  kelfault::fail_nth("asic_reg_read", reg::IppClientHashLeft, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ipp_set_client_hash_key_sw(0, 0, 0, &k), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(word(reg::IppClientHashLeft, 3, 15), 0x5A5A5A5Au);
  client_hash_key_sw got{0, 3, 0, {7, 7, 7}};
  // A get whose first read fails leaves the caller's record as it was.
  kelfault::fail_nth("asic_reg_read", reg::IppClientHashLeft, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ipp_get_client_hash_key_sw(0, 0, 0, &got), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(got.key[0], 7u);
}

TEST_F(ClientHash, AdWordsBySideBucketAndSlot) {
  // The AD entry is a side base (0 left, 1024 right) plus bucket × 4 plus slot. For side 1, bucket
  // 17, slot 2 that is 1024 + 68 + 2 = 1094; side 2 lands in the right block like side 1.
  const struct {
    u8 side;
    u32 bucket, slot, entry;
  } rows[] = {
      {0, 0, 0, 0}, {0, 255, 3, 1023}, {2, 0, 0, 1024}, {1, 255, 3, 2047}, {1, 17, 2, 1024 + 2 + 68},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry);
    // Filling the word with ones shows the set builds the entry from zero without reading it
    // first.
    poke(reg::IppClientHashAd, r.entry, 0, 0xFFFFFFFF);
    client_ad ad{r.side, r.bucket, r.slot, 0x5A5, 1, 0};
    watch();
    EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, &ad), ERR_ASIC_SW_OK);
    // The LE index sits in the low bits and priority at bit 11, so 0x5A5 with priority 1 gives
    // 0xDA5.
    EXPECT_EQ(word(reg::IppClientHashAd, r.entry), 0x5A5u | 1u << 11) << "built from zero";
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
    client_ad got{r.side, r.bucket, r.slot, 0, 7, 0};
    EXPECT_EQ(tev_ipp_get_client_hash_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.clientLeIndex, 0x5A5);
    EXPECT_EQ(got.clientPriority, 1);
    EXPECT_EQ(got.raw_ad, 0x5A5u | 1u << 11);
    // A non-zero raw word goes in as it stands.
    ad.raw_ad = 0xFFFFF123;
    EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, &ad), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_ipp_get_client_hash_ad(0, 0, 0, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.raw_ad, word(reg::IppClientHashAd, r.entry));
    // The LE index is decoded from the low bits alone, so 0xFFFFF123 yields 0x123.
    EXPECT_EQ(got.clientLeIndex, 0x123);
  }
  // Too wide a field leaves it 0; the entry is still written.
  client_ad wide{0, 1, 1, 0x2FF, 2, 0};
  // Entry 5 is bucket 1 × 4 + slot 1. LE index 0x2FF fits and is stored, while priority 2 exceeds
  // its field, which stays 0.
  EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::IppClientHashAd, 5), 0x2FFu);
  // A slot or bucket past its range would land on another slot's entry.
  poke(reg::IppClientHashAd, 4, 0, 0x77);
  poke(reg::IppClientHashAd, 1024, 0, 0x77);
  client_ad bad_slot{0, 0, 4, 1, 0, 0}, bad_bucket{0, 256, 0, 1, 0, 0};
  watch();
  EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, &bad_slot), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, &bad_bucket), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_ipp_get_client_hash_ad(0, 0, 0, &bad_slot), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_ipp_get_client_hash_ad(0, 0, 0, &bad_bucket), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_ipp_set_client_hash_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_ipp_get_client_ovft_ad(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(word(reg::IppClientHashAd, 4), 0x77u);
  EXPECT_EQ(word(reg::IppClientHashAd, 1024), 0x77u);

  // The overflow AD: the slot names the entry, side and bucket are not used.
  client_ad ov{1, 999, 63, 0x7FF, 0, 0};
  EXPECT_EQ(tev_ipp_set_client_ovft_ad(0, 0, 0, &ov), ERR_ASIC_SW_OK);
  // The overflow AD word uses the same layout as the hash AD: LE index 0x7FF with priority 0.
  EXPECT_EQ(word(reg::IppClientOvftAd, 63), 0x7FFu);
  client_ad ov_got{0, 0, 63, 0, 1, 0};
  EXPECT_EQ(tev_ipp_get_client_ovft_ad(0, 0, 0, &ov_got), ERR_ASIC_SW_OK);
  EXPECT_EQ(ov_got.clientLeIndex, 0x7FF);
  EXPECT_EQ(ov_got.clientPriority, 0);
  ov.slot = 64;
  // The overflow AD table has 64 entries, so slot 64 is the first index out of range.
  EXPECT_EQ(tev_ipp_set_client_ovft_ad(0, 0, 0, &ov), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(ClientHash, OverflowKeyEntry) {
  const u32 x[6] = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210, 0x0F1E2D3C, 0x4B5A6978};
  const u32 y[6] = {0xA1B2C3D4, 0xE5F60718, 0x293A4B5C, 0x6D7E8F90, 0x11223344, 0x55667788};
  // Words 2..7 of X, 10..15 of Y, from the split of a 176-bit value.
  auto split = [](const u32* v, u32(&out)[6]) {
    // The 176-bit value is the top of a 6-word record. Its upper 88 bits fill out[0..2] (24 + 32 +
    // 32 bits, dropping v[2]'s low 8). Its lower 88 bits fill out[3..5]: out[3] begins with those
    // 8 bits of v[2], and the low 16 bits of v[5] are pad.
    out[0] = v[0] >> 8;
    out[1] = v[0] << 24 | v[1] >> 8;
    out[2] = v[1] << 24 | v[2] >> 8;
    out[3] = (v[2] & 0xFF) << 16 | v[3] >> 16;
    out[4] = v[3] << 16 | v[4] >> 16;
    out[5] = v[4] << 16 | v[5] >> 16;
  };
  u32 wx[6], wy[6];
  split(x, wx);
  split(y, wy);
  const struct {
    const char* what;
    u8 valid, single;
    bool lower_written;
  } rows[] = {
      {"double", 1, 0, true},
      {"single", 1, 1, false},
      {"invalid double", 0, 0, true},
      {"invalid single", 0, 1, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // All 16 words of overflow entry 40 get one pattern, so any bit the set leaves alone stays
    // visible.
    for (u32 w = 0; w < kBucketWords; ++w) poke(reg::IppClientHashOvft, 40, w, 0xC0C0C0C0);
    client_ovft_key k{r.valid, r.single, 40, {}, {}};
    std::copy(x, x + 6, k.x);
    std::copy(y, y + 6, k.y);
    EXPECT_EQ(tev_ipp_set_client_ovft_key(0, 0, 0, &k), ERR_ASIC_SW_OK);
    for (u32 i = 0; i < 6; ++i) {
      const bool lower = i >= 3;
      // The first word of each 88-bit half holds a 24-bit field; the other two hold 32 bits.
      const u32 narrow = (i % 3 == 0) ? 0xFFFFFF : 0xFFFFFFFF;
      const u32 keep = 0xC0C0C0C0 & ~narrow;  // bits above a 24-bit field stay as read
      // An invalid entry writes all ones into every field of X and Y, whatever the key holds.
      u32 want_x = r.valid ? (wx[i] & narrow) | keep : narrow | keep;
      u32 want_y = r.valid ? (wy[i] & narrow) | keep : narrow | keep;
      // A single-word entry writes only the upper half, so words 5 to 7 and 13 to 15 keep the
      // seeded pattern.
      if (lower && !r.lower_written) want_x = want_y = 0xC0C0C0C0;
      EXPECT_EQ(word(reg::IppClientHashOvft, 40, 2 + i), want_x) << "X word " << 2 + i;
      EXPECT_EQ(word(reg::IppClientHashOvft, 40, 10 + i), want_y) << "Y word " << 10 + i;
    }
    // Words 0, 1, 8 and 9 lie outside X and Y and are never touched.
    for (u32 w : {0u, 1u, 8u, 9u}) EXPECT_EQ(word(reg::IppClientHashOvft, 40, w), 0xC0C0C0C0u) << w;
  }
  EXPECT_EQ(tev_ipp_set_client_ovft_key(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Index 64 is one past the 64 overflow entries and is refused before any write.
  client_ovft_key far{1, 0, 64, {}, {}};
  watch();
  EXPECT_EQ(tev_ipp_set_client_ovft_key(0, 0, 0, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(ClientHash, PolynomialsByFamilyVersion) {
  // Builds a device ID word from the given type with version 1, then writes it to the register the
  // polynomial query depends on.
  auto set_type = [](u32 type) {
    u32 img[1] = {};
    place(fld::SupDeviceId_deviceType, type, img);
    place(fld::SupDeviceId_deviceVersion, 1, img);
    poke(reg::SupDeviceId, 0, 0, img[0]);
  };
  const u32 k1[4] = {0x211, 0x233, 0x323, 0x287}, k2[4] = {0x1F5, 0x1E1, 0x1FF, 0x1E4},
            k3[4] = {0x317, 0x323, 0x347, 0x387};
  const struct {
    u32 type;
    const u32* want;
  } rows[] = {
      {849, k1},  {912, k1},  {962, k1},  {974, k1},  {993, k1},  {995, k1},
      {1075, k1}, {1096, k1}, {1144, k1}, {1193, k1}, {992, k2},  {1069, k2},
      {1135, k2}, {1170, k2}, {1009, k3}, {1062, k3}, {1143, k3}, {1234, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    set_type(r.type);
    // Entries 4 to 9 are seeded with 9 to catch writes past the four polynomials.
    u32 poly[10] = {0, 0, 0, 0, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(tev_ipp_get_client_hash_poly(poly, 10), r.want ? ERR_ASIC_SW_OK : ERR_ASIC_SW_INVALID_PARAM);
    // For an unknown type the first four entries are still 0 afterwards.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(poly[i], r.want ? r.want[i] : 0u) << i;
    EXPECT_EQ(poly[4], 9u) << "only four are written";
  }
  set_type(849);
  u32 poly[4] = {};
  // A length below four is refused and the buffer stays untouched.
  EXPECT_EQ(tev_ipp_get_client_hash_poly(poly, 3), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(poly[0], 0u);
  EXPECT_EQ(tev_ipp_get_client_hash_poly(nullptr, 4), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(ClientHash, Sizes) {
  const struct {
    const char* what;
    tev_status (*query)(u32*);
    u32 want;
  } rows[] = {
      {"left", [](u32* c) { return tev_ipp_get_num_client_hash_entries(0, 0, c); }, 256},
      {"right", [](u32* c) { return tev_ipp_get_num_client_hash_entries(0, 5, c); }, 256},
      {"buckets", [](u32* c) { return _tev_ipp_get_client_hash_bucket_size(0, c); }, 256},
      {"overflow", [](u32* c) { return tev_ipp_get_num_client_ovft_entries(0, c); }, 64},
      {"client LEs", [](u32* c) { return tev_ipp_get_num_client_le(0, c); }, 2048},
  };
  // The left and right rows pass 0 and 5 as the second argument and both answer 256. Every query
  // must also refuse a null count pointer.
  for (const auto& r : rows) {
    u32 n = 0;
    EXPECT_EQ(r.query(&n), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(n, r.want) << r.what;
    EXPECT_EQ(r.query(nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
  }
  // Four entries per bucket matches slots 0..3, and 2 sides × 256 buckets × 4 gives the 2048
  // client LEs and AD entries.
  EXPECT_EQ(tev_ipp_get_num_client_hash_entries_per_bucket(), 4u);
}

}  // namespace
