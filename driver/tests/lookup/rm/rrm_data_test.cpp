// Rewrite data bytes, mini rewrite data and the VLAN translation hash.
#include <vector>

#include "tev_field_fixture.h"

namespace {

class RrmData : public FieldBringUp {
 protected:
  // The index is the truth value of t == 11, so 11 selects the table 11 field and every other
  // value selects table 0's.
  static const kel_field_ref& table(u32 t) {
    static const kel_field_ref f[] = {fld::FrwRewriteData0Table_rewriteDataWord,
                                      fld::FrwRewriteData11Table_rewriteDataWord};
    return f[t == 11];
  }
};

// Byte 0 is the most significant byte of the data word.
TEST_F(RrmData, ByteViewOfTheDataWord) {
  // Entry 5 of table 0 gets a word whose bytes are 0x11 to 0x88 from the most significant end.
  put(table(0), 0x1122334455667788ull, 5);
  struct row {
    u32 offset, length, mode;
    std::vector<u8> bytes;
  };
  // Mode 1 returns length bytes from the offset. Mode 0 returns the one byte at the offset, which
  // is why length 99 still returns only 0x88.
  const row reads[] = {{0, 8, 1, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
                       {7, 99, 0, {0x88}},
                       {3, 2, 1, {0x44, 0x55}},
                       {6, 2, 1, {0x77, 0x88}}};
  for (const row& r : reads) {
    u8 out[8] = {};
    ASSERT_EQ(tev_rrm_read_asic_core_data_table(0, 0, 0, r.offset, 5, r.length, r.mode, out), ERR_ASIC_SW_OK);
    EXPECT_EQ(std::vector<u8>(out, out + r.bytes.size()), r.bytes) << r.offset;
  }
  const u8 aa = 0xAA;
  // Mode 0 writes the single byte at offset 0, the most significant byte, and keeps the other
  // seven.
  ASSERT_EQ(tev_rrm_write_asic_core_data_table(0, 0, 0, 0, 5, 0, 0, &aa), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(table(0), 5), 0xAA22334455667788ull);
  const u8 run[3] = {1, 2, 3};
  // Three bytes from offset 5 replace bytes 5..7, the low three bytes of the word.
  ASSERT_EQ(tev_rrm_write_asic_core_data_table(0, 0, 0, 5, 5, 3, 1, run), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(table(0), 5), 0xAA22334455010203ull);

  const u8 ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(tev_rrm_write_asic_core_data_table(0, 0, 11, 0, 8191, 8, 1, ones), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(table(11), 8191), ~u64{0});

  // Runs past the word, table 12, null data: refused before any access.
  watch();
  u8 out[16] = {};
  struct bad {
    u32 table, offset, length, mode;
    tev_status st;
  };
  // Offset 1 plus length 8 runs one byte past the word, and offset 8 is past it even for one byte.
  // 0xFFFFFFFF plus 2 wraps to 1 in 32 bits, yet it is still refused. Table 12 is rejected as an
  // invalid field.
  const bad bads[] = {{0, 1, 8, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
                      {0, 8, 0, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
                      {0, 0xFFFFFFFF, 2, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
                      {12, 0, 1, 0, ERR_ASIC_SW_FIELD_INVALID}};
  for (const bad& b : bads) {
    EXPECT_EQ(tev_rrm_read_asic_core_data_table(0, 0, b.table, b.offset, 0, b.length, b.mode, out), b.st);
    EXPECT_EQ(tev_rrm_write_asic_core_data_table(0, 0, b.table, b.offset, 0, b.length, b.mode, out), b.st);
  }
  EXPECT_EQ(tev_rrm_read_asic_core_data_table(0, 0, 0, 0, 0, 1, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // A failed read writes nothing back.
  kelfault::fail_nth("asic_reg_field_read", reg::FrwRewriteData0Table, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A one-byte write in mode 1 reads the word first; when that read fails, its status is returned
  // and no write follows.
  EXPECT_EQ(tev_rrm_write_asic_core_data_table(0, 0, 0, 0, 5, 1, 1, &aa), ERR_ASIC_HW_DEVICE_ACCESS);
  // Entry 0xFFFF, the every-entry number, is refused.
  EXPECT_EQ(tev_rrm_write_asic_core_data_table(0, 0, 0, 0, 0xFFFF, 1, 1, &aa),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

// A request as the host lays it out: items from byte 107 on, 103 bytes each.
struct request {
  std::vector<u8> bytes;
  request(u16 base, u8 type, u16 offset, std::vector<rrm_mini_rewrite_item> items)
      : bytes(RRM_MINI_ITEM_FIRST + RRM_MINI_ITEM_SIZE * items.size()) {
    rrm_mini_rewrite_request h{base, type, 0, offset, static_cast<u8>(items.size())};
    // Only the header bytes up to and including count are copied; the rest of the header area
    // stays zero.
    memcpy(bytes.data(), &h, offsetof(rrm_mini_rewrite_request, count) + 1);
    for (size_t i = 0; i < items.size(); ++i)
      memcpy(&bytes[RRM_MINI_ITEM_FIRST + RRM_MINI_ITEM_SIZE * i], &items[i], sizeof items[i]);
  }
  rrm_mini_rewrite_request* get() { return reinterpret_cast<rrm_mini_rewrite_request*>(bytes.data()); }
  // Byte 2 of each item slot is the value byte, which the get call fills.
  u8 value(size_t i) const { return bytes[RRM_MINI_ITEM_FIRST + RRM_MINI_ITEM_SIZE * i + 2]; }
};

TEST_F(RrmData, MiniRewriteIndexAndItems) {
  // The index is type × 1024 + base + offset: 1 × 1024 + 10 + 5 = 1039.
  EXPECT_EQ(tev_rrm_asic_get_minirewrite_data_table_index(10, 1, 5), 1039u);
  // (0xFFFF + 2) kept to 16 bits is 1, and 3 × 1024 + 1 = 3073.
  EXPECT_EQ(tev_rrm_asic_get_minirewrite_data_table_index(0xFFFF, 3, 2), 3073u) << "kept to 16 bits";
  EXPECT_EQ(tev_rrm_asic_get_minirewrite_data_table_index(0, 4, 0), 0xFFFFFFFFu) << "no fifth block";

  request r(10, 1, 5, {{0, 3, 0xFF}, {7, 17, 0x42}, {0, 8, 0x99}, {1, 0, 0x0F}, {1, 7, 0xF0}});
  ASSERT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, r.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EgrMiniRewriteDataTable_data, 1039), 0xFFFF000000000000ull);
  // The second word of the request sits 2048 entries after the first: 1039 + 2048 = 3087.
  EXPECT_EQ(get(fld::EgrMiniRewriteDataTable_data, 3087), 0x42ull);

  put(fld::EgrMiniRewriteDataTable_data, 0x0102030405060708ull, 1039);
  request q(10, 1, 5, {{7, 2, 0}, {0, 16, 0}, {3, 9, 0x77}});
  ASSERT_EQ(tev_rrm_asic_get_mini_rewrite_data(0, 0, q.get()), ERR_ASIC_SW_OK);
  EXPECT_EQ(q.value(0), 0x08);
  EXPECT_EQ(q.value(1), 0x00);
  // An item of kind 3 is not filled and keeps its preset 0x77.
  EXPECT_EQ(q.value(2), 0x77) << "other kinds untouched";

  // A position past the word: nothing written when it is in the first word's
  // items, the first word written when in the second's.
  watch();
  request p1(10, 1, 5, {{8, 0, 1}});
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, p1.get()), ERR_ASIC_SW_FIELD_INVALID);
  EXPECT_EQ(writes_logged(), 0u);
  request p2(10, 1, 5, {{0, 1, 1}, {9, 16, 1}});
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, p2.get()), ERR_ASIC_SW_FIELD_INVALID);
  // The first word now holds only 0x01 in its top byte; the 0x0102030405060708 put before is
  // replaced, not merged.
  EXPECT_EQ(get(fld::EgrMiniRewriteDataTable_data, 1039), 0x0100000000000000ull);

  // Types 2 and 3 put the second word past the table; type 4 and unknown
  // ASICs and indexes on the every-entry number are refused before any access.
  request t2(0, 2, 0, {{0, 0, 1}});
  // Type 2 starts at 2048, so its second word would be 4096, past the table.
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, t2.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  watch();
  request t4(0, 4, 0, {{0, 0, 1}});
  // Base 0xF7FF puts the second word at 0xF7FF + 2048 = 0xFFFF, the every-entry number.
  request wild(0xF7FF, 0, 0, {{0, 0, 1}});
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, t4.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_asic_get_mini_rewrite_data(0, 0, t4.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, wild.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // ASIC 1 is refused even though the request itself was accepted above for ASIC 0.
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(1, 0, p2.get()), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_asic_set_mini_rewrite_data(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(RrmData, VlanTranslationHash) {
  put(fld::FrwVlanTransHashTable_fexHit, 1, 3);  // instance 0, way 3
  rrm_vlan_trans_hash_entry e{};
  e.key[0] = 0xABC123;
  e.translated_mvid = 0x456;
  ASSERT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0x10000, 3, &e, 1, 0), ERR_ASIC_SW_OK);
  // The 24-bit key is split into its upper 12 bits, 0xABC, for gpn and its lower 12 bits, 0x123,
  // for mvid.
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_gpn, 3), 0xABCu);
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_mvid, 3), 0x123u);
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_hashTransMVID, 3), 0x456u);
  // The FEX hit bit set beforehand is kept, so this write merges into the entry.
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_fexHit, 3), 1u);
  rrm_vlan_trans_hash_entry back{};
  ASSERT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0, 3, &back, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.key[0], 0xABC123u);
  EXPECT_EQ(back.translated_mvid, 0x456);

  // Translation only: the translated MVID alone, one field write.
  e.key[0] = 0;
  e.translated_mvid = 0x789;
  watch();
  // The last argument 1 writes only the translated MVID, with no read, so gpn keeps 0xABC even
  // though the key is now 0.
  ASSERT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0, 3, &e, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_gpn, 3), 0xABCu);
  EXPECT_EQ(get(fld::FrwVlanTransHashTable_hashTransMVID, 3), 0x789u);

  // No write after a failed read, nor on a wildcard bucket or way.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::FrwVlanTransHashTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0, 3, &e, 1, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  // A bucket or way equal to 0xFFFF is refused before the read.
  EXPECT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0xFFFF, 0, &e, 1, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0, 0xFFFF, &e, 1, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_asic_vlan_trans_hash_table_access(0, 0, 0, 0, 0, 0, nullptr, 0, 0),
            ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
}

}  // namespace
