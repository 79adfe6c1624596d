/*
 * Exercises the field accessors on word images and on the simulated device: how a field's bits
 * spread over words, the refusals for size, width, access flags, bad references and indexes past
 * the field array, and field layouts that differ by variant. The get and set templates call the
 * image accessors for device 0 with a reference's register, index and id, and default the size to
 * sizeof the value type. Device checks use the fixture's addr and sim helpers, so expected words
 * sit at addresses the library itself reports.
 */
#include "kel_fixture.h"

namespace {

using FieldTest = KelTest;

// size is the byte count of *v given to the library; passing fewer bytes than the field needs
// makes the truncation path run.
template <typename T>
tev_status get(const kel_field_ref& f, T* v, const u32* image, u32 size = sizeof(T)) {
  return asic_reg_field_get(0, f.reg, f.index, f.id, size, v, image);
}
template <typename T>
tev_status set(const kel_field_ref& f, T v, u32* image, u32 size = sizeof(T)) {
  return asic_reg_field_set(0, f.reg, f.index, f.id, size, &v, image);
}

// The low 32 bits of 0xF00000001 go to image[1] and bits 32-35 to bits 0-3 of image[0], so the
// lower-indexed word holds the high part, while the 0xABCD in word 0's upper half must survive.
TEST_F(FieldTest, WideFieldContinuesInTheLowerWord) {
  u32 image[4] = {0xABCD0000, 0, 0, 0};
  const u64 value = 0xF00000001ull;  // bits 0 and 32..35
  ASSERT_EQ(set(fld::AqmAfdDropStats_dropByteCnt, value, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(image[1], 1u);
  EXPECT_EQ(image[0], 0xABCD000Fu) << "only bits 0-3 of word 0 change";
  u64 back = 0;
  ASSERT_EQ(get(fld::AqmAfdDropStats_dropByteCnt, &back, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, value);
}

// The high half 0x11223344 goes to word 0 and the low half to word 1; word 2's 0x5 shows the next
// word is left alone.
TEST_F(FieldTest, SixtyFourBitFieldUsesTwoWholeWords) {
  u32 image[3] = {0, 0, 0x5};
  ASSERT_EQ(set(fld::TstWide_big, 0x1122334455667788ull, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(image[1], 0x55667788u);
  EXPECT_EQ(image[0], 0x11223344u);
  EXPECT_EQ(image[2], 0x5u);
  // Any value fits a 64-bit field.
  EXPECT_EQ(set(fld::TstWide_big, ~0ull, image), ERR_ASIC_SW_OK);
}

// The 0xABC placed at bit 4 of word 2 is read into one byte, which keeps only 0xBC; the notice is
// printed without a newline and only while kel_print_enabled is set.
TEST_F(FieldTest, SmallSizeTruncatesAndSaysSo) {
  u32 image[3] = {0, 0, 0xABCu << 4};
  u8 v = 0;
  kel_print_enabled = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(get(fld::TstWide_small, &v, image), ERR_ASIC_SW_OK);
  const std::string out = testing::internal::GetCapturedStdout();
  kel_print_enabled = 0;
  EXPECT_EQ(v, 0xBC);
  EXPECT_EQ(out, "ASIC_SW_INFO: Field Value may be truncated");
}

// nibB is bits 16-19, as 0x12345678 becoming 0x123F5678 shows: 16 needs five bits and is refused
// with the image untouched, and size 3 is refused as a parameter error even though the value is
// also too wide.
TEST_F(FieldTest, SetRefusals) {
  u32 image[1] = {0x12345678};
  const u32 v16 = 16, v15 = 15;
  EXPECT_EQ(asic_reg_field_set(0, reg::TstNibbles, fld::TstNibbles_nibB.index, fld::TstNibbles_nibB.id, 4,
                               &v16, image),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(image[0], 0x12345678u) << "a refused set leaves the image";
  EXPECT_EQ(asic_reg_field_set(0, reg::TstNibbles, fld::TstNibbles_nibB.index, fld::TstNibbles_nibB.id, 3,
                               &v16, image),
            ERR_ASIC_SW_INVALID_PARAM)
      << "size is checked before width";
  EXPECT_EQ(asic_reg_field_set(0, reg::TstNibbles, fld::TstNibbles_nibB.index, fld::TstNibbles_nibB.id, 4,
                               &v15, image),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(image[0], 0x123F5678u);
}

// nibB holds 5 here, yet size 3 is refused before anything is copied, so out keeps 0xEEEE.
TEST_F(FieldTest, GetWithBadSizeWritesNothing) {
  u32 image[1] = {0x00050000};
  u32 out = 0xEEEE;
  EXPECT_EQ(asic_reg_field_get(0, reg::TstNibbles, fld::TstNibbles_nibB.index, fld::TstNibbles_nibB.id, 3,
                               &out, image),
            ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(out, 0xEEEEu);
}

TEST_F(FieldTest, FieldReferenceAndAccessChecks) {
  u32 image[1] = {0};
  u32 v = 1;
  const auto& nib = fld::TstNibbles_nibA;
  // Each actual status is computed as the array is initialised, in row order, and compared
  // afterwards; the read-only row passes out-of-range coordinates to show the access flag is
  // checked first.
  const struct {
    const char* what;
    tev_status status;
    tev_status actual;
  } rows[] = {
      {"id of another field", ERR_ASIC_SW_FIELD_INVALID,
       asic_reg_field_get(0, nib.reg, nib.index, fld::TstNibbles_nibB.id, 4, &v, image)},
      {"null image", ERR_ASIC_SW_NULL_PARAM,
       asic_reg_field_get(0, nib.reg, nib.index, nib.id, 4, &v, nullptr)},
      {"absent register", ERR_ASIC_SW_REG_INVALID, asic_reg_field_get(0, 0, 0, nib.id, 4, &v, image)},
      {"read-only field written, before the coordinates", ERR_ASIC_SW_ACCESS_FLAG,
       asic_reg_field_write(0, 9, 9, 9, 9, reg::TstFlags, fld::TstFlags_roField.index,
                            fld::TstFlags_roField.id, 4, &v)},
      {"write-only field read", ERR_ASIC_SW_ACCESS_FLAG,
       asic_reg_field_read(0, 0, 0, 0, 0, reg::TstFlags, fld::TstFlags_woField.index,
                           fld::TstFlags_woField.id, 4, &v)},
      {"write coordinates", ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       asic_reg_field_write(0, 0, 2, 0, 0, reg::TstTable, fld::TstTable_lo.index, fld::TstTable_lo.id, 4,
                            &v)},
  };
  for (const auto& r : rows) EXPECT_EQ(r.actual, r.status) << r.what;
}

// An index past the register's field array is refused like a field of another
// register, by every operation that takes one; the last index still works.
TEST_F(FieldTest, IndexPastTheFieldArrayIsRefused) {
  // The assertion pins cLast as the register's final slot, so index + 1 is the first one outside
  // the array.
  const kel_field_ref last = fld::TstUnion_cLast;
  ASSERT_EQ(reg_field_slots[last.reg], last.index + 1);
  u32 image[1] = {0};
  u32 v = 1;
  u8 width = 0;
  for (u32 index : {u32{last.index}, u32{last.index} + 1u, 0xFFFFu}) {
    SCOPED_TRACE(index);
    const u16 i = static_cast<u16>(index);
    const bool past = index != last.index;
    const struct {
      const char* what;
      tev_status refusal;
      tev_status actual;
    } rows[] = {
        {"get", ERR_ASIC_SW_FIELD_INVALID, asic_reg_field_get(0, last.reg, i, last.id, 4, &v, image)},
        {"set", ERR_ASIC_SW_FIELD_INVALID, asic_reg_field_set(0, last.reg, i, last.id, 4, &v, image)},
        {"read", ERR_ASIC_SW_FIELD_INVALID, asic_reg_field_read(0, 0, 0, 0, 0, last.reg, i, last.id, 4, &v)},
        {"write", ERR_ASIC_SW_FIELD_INVALID,
         asic_reg_field_write(0, 0, 0, 0, 0, last.reg, i, last.id, 4, &v)},
        {"wide read", ERR_ASIC_SW_FIELD_INVALID,
         asic_reg_field_read_wide(0, 0, 0, 0, 0, last.reg, index, last.id, &v)},
        {"width", ERR_ASIC_SW_FIELD_INVALID, asic_reg_field_get_size(0, last.reg, i, last.id, &width)},
        {"word", ERR_ASIC_SW_INVALID_PARAM, asic_get_field_offset(0, last.reg, last.id, i, &v)},
    };
    // The offset query takes id before index and reports a bad index as a parameter error rather
    // than a field error.
    for (const auto& r : rows) EXPECT_EQ(r.actual, past ? r.refusal : ERR_ASIC_SW_OK) << r.what;
  }
  // The wide read takes a 32-bit index: one above 16 bits does not wrap onto the field.
  EXPECT_EQ(asic_reg_field_read_wide(0, 0, 0, 0, 0, last.reg, 0x10000u + last.index, last.id, &v),
            ERR_ASIC_SW_FIELD_INVALID);
}

// 0xFFFF as instance and entry selects every one, so both instances are filled; the field write
// then targets instance 1 only, replacing word 1 of each entry and keeping word 0 and instance 0.
TEST_F(FieldTest, DeviceWriteIsAReadModifyWriteOfEverySelectedEntry) {
  const u32 image[2] = {0xAAAAAAAA, 0xBBBBBBBB};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0xFFFF, 0xFFFF, reg::TstTable, image), ERR_ASIC_SW_OK);
  const u32 v = 0x1234;
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 1, 0xFFFF, reg::TstTable, fld::TstTable_lo.index,
                                 fld::TstTable_lo.id, 4, &v),
            ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 3; ++e) {
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 1, e) + 4), 0x1234u);
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 1, e)), 0xAAAAAAAAu);
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 0, e) + 4), 0xBBBBBBBBu);
  }
  u32 back = 0;
  ASSERT_EQ(asic_reg_field_read(0, 0, 0, 1, 2, reg::TstTable, fld::TstTable_lo.index, fld::TstTable_lo.id, 4,
                                &back),
            0u);
  EXPECT_EQ(back, 0x1234u);
}

// The field keeps its low 32 bits at byte 12 of entry 5 and its upper bits in the low nibble of
// byte 8, so only the 7 of 0xFFFFFFF7 is taken, giving 0x789ABCDEF.
TEST_F(FieldTest, DeviceReadOfAWideFieldAssemblesBothWords) {
  const u32 a = addr(reg::AqmAfdDropStats, 0, 0, 5);
  zem_sim_write32(a + 12, 0x89ABCDEF);
  zem_sim_write32(a + 8, 0xFFFFFFF7);
  u64 v = 0;
  ASSERT_EQ(asic_reg_field_read(0, 0, 0, 0, 5, reg::AqmAfdDropStats, fld::AqmAfdDropStats_dropFrameCnt.index,
                                fld::AqmAfdDropStats_dropFrameCnt.id, 8, &v),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x789ABCDEFull);
}

// ORVEN puts FIELD_ID_FILLER in slot 1 and counts two fields, the others keep bMiddle there and
// count three; either way cLast stays at index 2.
TEST_F(FieldTest, FieldKeepsItsIndexInEveryVariant) {
  const reg_desc* r = reg_list[reg::TstUnion];
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(fld::TstUnion_cLast.index, 2);
  EXPECT_EQ(r->fields[fld::TstUnion_cLast.index].id, fld::TstUnion_cLast.id);
  if (variant_is("ORVEN")) {
    EXPECT_EQ(r->fields[1].id, FIELD_ID_FILLER);
    EXPECT_EQ(r->numFields, 2);
  } else {
    EXPECT_EQ(r->fields[1].id, fld::TstUnion_bMiddle.id);
    EXPECT_EQ(r->numFields, 3);
  }
}

}  // namespace
