/*
 * Exercises the access layer's metadata queries: the geometry and size of a register, id
 * validation, field names, widths and word offsets, and finding which field holds a bit. It also
 * covers the per-variant TCAM bank sizes, an empty memory-hole list, the bit-scan helpers and the
 * stub calls. Expectations that differ by variant are picked at run time with variant_is. Most
 * tests use the KelTest fixture; the bit-scan and stub tests use none.
 */
#include "kel_fixture.h"

namespace {

using QueryTest = KelTest;

// The totals follow from the geometry: 1 core x 2 tlas x 2 instances x 3 entries = 12 entries. At
// 8 bytes per entry (asic_reg_get_size) that makes 96 bytes. Register id 0 reports a size of 0.
TEST_F(QueryTest, GeometryOfARegister) {
  u32 entries = 0, fields = 0, total = 0, bytes = 0;
  u16 tlas = 0, inst = 0;
  u8 cores = 0;
  EXPECT_EQ(asic_get_reg_num_entries(0, reg::TstTable, &entries), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_tla_num_inst(0, reg::TstTable, &tlas), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_reg_num_inst(0, reg::TstTable, &inst), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_reg_get_num_cores(0, reg::TstTable, &cores), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_reg_get_num_fields(0, reg::TstTable, &fields), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_resource_get_total_entries(0, reg::TstTable, &total), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_resource_get_total_size(0, reg::TstTable, &bytes), ERR_ASIC_SW_OK);
  EXPECT_EQ(entries, 3u);
  EXPECT_EQ(tlas, 2);
  EXPECT_EQ(inst, 2);
  EXPECT_EQ(cores, 1);
  EXPECT_EQ(fields, 2u);
  EXPECT_EQ(total, 12u);
  EXPECT_EQ(bytes, 96u);
  EXPECT_EQ(asic_reg_get_size(0, reg::TstTable), 8u);
  EXPECT_EQ(asic_reg_get_size(0, 0), 0u);
}

TEST_F(QueryTest, BadIdsPerQuery) {
  const char* name = nullptr;
  u32 n = 0;
  // Picks a register that exists in the database but not in the running variant, so REG_INVALID
  // can be checked on every variant.
  const u16 absent = variant_is("ORVEN") ? reg::TstNotOrven : reg::TstOrvenOnly;
  EXPECT_EQ(asic_reg_get_reg_name(0, 0, &name), ERR_ASIC_SW_INVALID_PARAM);
  // Id 0 and REG_ID_END count as bad parameters for the name query. The entry-count query reports
  // the same id 0 as REG_INVALID, and a null output pointer as NULL_PARAM.
  EXPECT_EQ(asic_reg_get_reg_name(0, REG_ID_END, &name), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_reg_get_reg_name(0, absent, &name), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_reg_get_num_fields(0, 0, &n), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_get_reg_num_entries(0, 0, &n), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_get_reg_num_entries(0, absent, &n), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_get_reg_num_entries(0, reg::TstTable, nullptr), ERR_ASIC_SW_NULL_PARAM);
  ASSERT_EQ(asic_reg_get_reg_name(0, reg::TstTable, &name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, "TstTable");
}

TEST_F(QueryTest, FieldNamesAndWidths) {
  const char* name = nullptr;
  // Valid field ids run from 1 to FIELD_ID_FILLER - 1, and a name is the matching field_list_debug
  // string. Both ends, 0 and FIELD_ID_FILLER, are rejected.
  EXPECT_EQ(asic_get_reg_field_name(FIELD_ID_FILLER - 1, &name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, field_list_debug[FIELD_ID_FILLER - 1]);
  EXPECT_EQ(asic_get_reg_field_name(FIELD_ID_FILLER, &name), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_get_reg_field_name(0, &name), ERR_ASIC_SW_INVALID_PARAM);
  ASSERT_EQ(asic_get_reg_field_name(fid::dropByteCnt, &name), ERR_ASIC_SW_OK);
  EXPECT_STREQ(name, "dropByteCnt");

  u8 width = 0;
  u32 word = 9;
  // dropFrameCnt is 36 bits wide and starts in word 3.
  const auto& f = fld::AqmAfdDropStats_dropFrameCnt;
  EXPECT_EQ(asic_reg_field_get_size(0, f.reg, f.index, f.id, &width), ERR_ASIC_SW_OK);
  EXPECT_EQ(width, 36);
  // The index and id must belong to the same field. A mismatch gives FIELD_INVALID for the size
  // query and INVALID_PARAM for the offset query. The two queries also take id and index in
  // opposite order.
  EXPECT_EQ(asic_reg_field_get_size(0, f.reg, f.index, fid::dropByteCnt, &width), ERR_ASIC_SW_FIELD_INVALID);
  EXPECT_EQ(asic_get_field_offset(0, f.reg, f.id, f.index, &word), ERR_ASIC_SW_OK);
  EXPECT_EQ(word, 3u);
  EXPECT_EQ(asic_get_field_offset(0, f.reg, fid::dropByteCnt, f.index, &word), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_get_field_offset(0, 0, f.id, f.index, &word), ERR_ASIC_SW_REG_INVALID);
}

TEST_F(QueryTest, FieldEnumFindsTheFieldHoldingABit) {
  u32 id = 0;
  // Bit 17 lies inside nibB (bits 16..19). Bit 20 lies in no field of TstNibbles.
  EXPECT_EQ(asic_get_field_enum(0, 17, reg::TstNibbles, &id), ERR_ASIC_SW_OK);
  EXPECT_EQ(id, fid::nibB);
  EXPECT_EQ(asic_get_field_enum(0, 20, reg::TstNibbles, &id), ERR_ASIC_SW_FIELD_INVALID);
  EXPECT_EQ(asic_get_field_enum(0, 0, reg::TstNibbles, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QueryTest, TcamEntriesPerBank) {
  const struct {
    u16 cam;
    u32 vk, orven;
  } rows[] = {{reg::TaqCam, 128, 64}, {reg::TfqCam, 256, 256}, {reg::TlqCam, 64, 64}, {reg::TsqCam, 64, 64}};
  for (const auto& r : rows) {
    u32 n = 0;
    EXPECT_EQ(asic_get_tqd_resource_mab_size(0, r.cam, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, variant_is("ORVEN") ? r.orven : r.vk) << r.cam;
  }
  u32 n = 77;
  // A non-CAM register is rejected and the output keeps its old value.
  EXPECT_EQ(asic_get_tqd_resource_mab_size(0, reg::TaqMab, &n), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(n, 77u);
}

TEST_F(QueryTest, EmptyMemoryHoleList) {
  u32 n = 9;
  // With no memory holes listed, the adjustment queries return UNSUPPORTED_FEATURE. adjust_index
  // still passes the index through (42 stays 42), while the two count queries zero their outputs.
  EXPECT_EQ(asic_zemra_get_exc_list_size(), 0u);
  EXPECT_EQ(asic_is_mem_hole(reg::TaqCam, 3), 0u);
  EXPECT_EQ(asic_adjust_index(0, reg::TaqCam, 42, &n), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(n, 42u);
  EXPECT_EQ(asic_get_reg_num_entries_exc(0, reg::TaqCam, &n), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(n, 0u);
  n = 9;
  EXPECT_EQ(asic_get_adj_tqd_resource_mab_size(0, reg::TaqCam, &n), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(n, 0u);
}

TEST(BitScan, WalksSetBitsLowestFirst) {
  // 0x50 has bits 4 and 6 set. Each call returns the 1-based position of the lowest set bit and
  // clears that bit: 5, then 7, after which the word is 0.
  u32 w = 0x50;
  EXPECT_EQ(asic_find_next_bit_pos32(&w), 5);
  EXPECT_EQ(w, 0x40u);
  EXPECT_EQ(asic_find_next_bit_pos32(&w), 7);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(asic_find_next_bit_pos32(&w), 0) << "a zero word answers 0 and stays 0";
  u64 q = 1ull << 40;
  // Bit 40 answers 41, and the top bit of a 32-bit word answers 32.
  EXPECT_EQ(asic_find_next_bit_pos64(&q), 41);
  EXPECT_EQ(q, 0u);
  u32 top = 0x80000000u;
  EXPECT_EQ(asic_find_next_bit_pos32(&top), 32);
}

TEST(DoNothing, PrintOnlyWhenEnabled) {
  u32 result = 5;
  // asic_reg_correct zeroes its result and reports success.
  EXPECT_EQ(asic_reg_correct(0, 0, 0, 0, 0, 0, 0, &result), ERR_ASIC_SW_OK);
  EXPECT_EQ(result, 0u);
  kel_print_enabled = 0;
  EXPECT_EQ(asic_test_read(), 0);
  // Printing goes through kel_print_enabled. asic_test_write returns the count of characters it
  // printed. The flag is cleared again so later tests print nothing.
  kel_print_enabled = 1;
  testing::internal::CaptureStdout();
  const int n = asic_test_write();
  const std::string out = testing::internal::GetCapturedStdout();
  kel_print_enabled = 0;
  EXPECT_EQ(out, "\n ASIC Write test Unsupported!");
  EXPECT_EQ(n, static_cast<int>(out.size()));
}

}  // namespace
