// Replication resource manager: the data-index bits, expansion entries,
// holding registers, rewrite-index list and mapping, ranges, initialisation.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to the field fixture.
class Rrm : public FieldBringUp {};

// The 76-bit value is 32 + 6 + 32 + 6 bits; no simulator needed.
TEST(RrmBits, SetAndGetAcrossWords) {
  struct row {
    u32 start, width, value;
    u32 words[4];
    u32 got;  // what get returns for the same field
  };
  // Word 0 holds bits 0..31, word 1 bits 32..37, word 2 bits 38..69 and word 3 bits 70..75. Start
  // 30 with width 10 puts two bits in word 0 (0xC0000000), six in word 1 (0x3F) and two in word 2
  // (0x3). A value wider than its field is cut: 0xFF at 70 with width 6 stores 0x3F.
  const row rows[] = {
      {30, 10, 0x3FF, {0xC0000000, 0x3F, 0x3, 0}, 0x3FF},      {70, 6, 0xFF, {0, 0, 0, 0x3F}, 0x3F},
      {0, 32, 0xFFFFFFFF, {0xFFFFFFFF, 0, 0, 0}, 0xFFFFFFFF},  {36, 4, 0xF, {0, 0x30, 0x3, 0}, 0xF},
      {38, 32, 0x80000001, {0, 0, 0x80000001, 0}, 0x80000001},
  };
  for (const row& r : rows) {
    u32 w[4] = {};
    ASSERT_EQ(tev_rrm_asic_set_bits(w, r.start, r.width, r.value), ERR_ASIC_SW_OK);
    EXPECT_EQ(0, memcmp(w, r.words, sizeof w)) << r.start << "," << r.width;
    u32 out = 0;
    ASSERT_EQ(tev_rrm_asic_get_bits(w, r.start, r.width, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, r.got) << r.start << "," << r.width;
  }
  // A field running from word 2 into word 3 comes back whole, and set ORs.
  u32 w[4] = {0, 0, 0, 0};
  // Bits 60..75 cross from word 2 into word 3.
  ASSERT_EQ(tev_rrm_asic_set_bits(w, 60, 16, 0xABCD), ERR_ASIC_SW_OK);
  EXPECT_EQ(w[2], 0x3CDu << 22) << "bits 60..69 are word 2 bits 22..31";
  // The top six bits of the value land in word 3: 0xABCD >> 10 = 0x2A.
  EXPECT_EQ(w[3], 0xABCDu >> 10);
  // Setting bit 60 to 0 leaves it set, because set ORs the value in and never clears a bit; the
  // read that follows still returns 0xABCD.
  ASSERT_EQ(tev_rrm_asic_set_bits(w, 60, 1, 0), ERR_ASIC_SW_OK);
  u32 out = 0;
  ASSERT_EQ(tev_rrm_asic_get_bits(w, 60, 16, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 0xABCDu);

  // Out of range: nothing read or written.
  struct bad {
    u32 start, width;
  };
  // 71 + 6 = 77 runs past bit 75, width 33 is wider than one word, start 76 is past the end, and
  // 0xFFFFFFF0 + 32 wraps to 16 in 32 bits but is still refused.
  for (const bad& b : {bad{71, 6}, bad{0, 33}, bad{76, 1}, bad{0xFFFFFFF0, 32}}) {
    u32 z[4] = {1, 2, 3, 4};
    u32 o = 0x5A;
    EXPECT_EQ(tev_rrm_asic_get_bits(z, b.start, b.width, &o), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << b.start;
    EXPECT_EQ(tev_rrm_asic_set_bits(z, b.start, b.width, ~0u), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << b.start;
    EXPECT_EQ(o, 0x5Au);
    // 1 + 2 + 3 + 4 = 10, so no word was changed.
    EXPECT_EQ(z[0] + z[1] + z[2] + z[3], 10u);
  }
  EXPECT_EQ(tev_rrm_asic_get_bits(nullptr, 0, 1, &out), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_rrm_asic_set_bits(nullptr, 0, 1, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rrm, ExpansionEntryPlainAndCommon) {
  rrm_repexp_entry e{};
  e.next_ptr = 0x1FFF;
  e.index = 7;
  e.alt_next_ptr = 5;
  e.alt_index = 7167;
  for (u32 i = 0; i < 6; ++i) e.ret_index[i] = 0x100 + i;
  e.single_copy_bits = 0x2D;
  // The last two arguments 0, 0 write a plain entry at e.index (7); the next pointer goes to bit
  // 16 of word 0 above the single-copy bits.
  ASSERT_EQ(tev_rrm_asic_set_repexp_entry(0, 0, &e, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepExpTable, 7, 0), 0x1FFFu << 16 | 0x2D);
  // Word 3 holds return index 1 in its high half and return index 0 in its low half.
  EXPECT_EQ(word(reg::AqmRepExpTable, 7, 3), 0x101u << 16 | 0x100);

  // Common mode: slot[i] names where ret_index[i] goes; bit i of the single
  // copy bits moves to bit slot[i].
  struct row {
    s32 common_skip;
    u32 slots[6];
    u32 ret3, ret5;  // return indexes 3 and 5 of the entry (words 2 and 1, high halves)
    u32 single;
  };
  // Only the first 6 - common_skip return indexes move. Skip 4 moves entries 0 and 1, so 0x100
  // goes to slot 5 and 0x101 to slot 3. Skip 6 or 9 moves none. With skip 0 and the swapped slots,
  // bits 0, 2, 3 and 5 of 0x2D land in bits 1, 3, 2 and 4.
  const row rows[] = {
      {4, {5, 3, 0, 0, 0, 0}, 0x101, 0x100, 1u << 5},  // bit 0 set -> slot 5; bit 1 clear
      {6, {5, 3, 0, 0, 0, 0}, 0, 0, 0},
      {9, {5, 3, 0, 0, 0, 0}, 0, 0, 0},
      {0, {1, 0, 3, 2, 5, 4}, 0x102, 0x104, 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4},
  };
  for (const row& r : rows) {
    e.common_skip = r.common_skip;
    e.single_copy_bits = 0x2D;  // bits 0, 2, 3, 5
    memcpy(e.slot, r.slots, sizeof e.slot);
    // Arguments 1, 1 write at alt_index (7167) with alt_next_ptr as the next pointer and set the
    // common flag.
    ASSERT_EQ(tev_rrm_asic_set_repexp_entry(0, 0, &e, 1, 1), ERR_ASIC_SW_OK) << r.common_skip;
    EXPECT_EQ(get(fld::AqmRepExpTable_retIndex3, 7167), r.ret3) << r.common_skip;
    EXPECT_EQ(get(fld::AqmRepExpTable_retIndex5, 7167), r.ret5) << r.common_skip;
    EXPECT_EQ(get(fld::AqmRepExpTable_retSingleCopy, 7167), r.single) << r.common_skip;
    EXPECT_EQ(get(fld::AqmRepExpTable_nextPtr, 7167), 5u);
    EXPECT_EQ(get(fld::AqmRepExpTable_commonRet, 7167), 1u);
  }
  // A slot of 6 or a negative skip: nothing written.
  watch();
  e.common_skip = 4;
  // Slots run 0..5; 6 is refused as an invalid field.
  e.slot[1] = 6;
  EXPECT_EQ(tev_rrm_asic_set_repexp_entry(0, 0, &e, 1, 1), ERR_ASIC_SW_FIELD_INVALID);
  e.slot[1] = 0;
  // A negative skip is refused as out of bound, not as an invalid field.
  e.common_skip = -1;
  EXPECT_EQ(tev_rrm_asic_set_repexp_entry(0, 0, &e, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);

  // The read names the entry by the pair's next pointer.
  rrm_repexp_entry back{};
  back.next_ptr = 7;
  ASSERT_EQ(tev_rrm_asic_get_repexp_entry(0, 0, &back, 0), ERR_ASIC_SW_OK);
  // The values come from the plain write to entry 7 at the start of the test.
  EXPECT_EQ(back.ret_index[5], 0x105u);
  EXPECT_EQ(back.single_copy_bits, 0x2D);
}

TEST_F(Rrm, HoldingRegistersAndStatus) {
  const rrm_di_holding h{0x3FF, 0xF, 0xFF, 0xFFFFFFFFFFFull};
  ASSERT_EQ(tev_rrm_asic_set_rep_di_holding(0, 0, 0xBEEF, &h), ERR_ASIC_SW_OK);
  // Word 2 holds the third argument, 0xBEEF, and word 3 holds the 10-bit first field.
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 2), 0xBEEFu);
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 3), 0x3FFu);
  // Word 5 holds the second value at bit 24 and the third in its low byte.
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 5), 0x0F0000FFu);
  // The 44-bit field is split into its low 32 bits in word 7 and its high 12 bits, 0xFFF, in word
  // 6.
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 7), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 6), 0xFFFu);
  // Written even when a value does not fit.
  const rrm_di_holding wide{0x400, 0, 0, 0};
  // 0x400 needs 11 bits, one more than the first field has.
  EXPECT_EQ(tev_rrm_asic_set_rep_di_holding(0, 0, 1, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The register is still written despite the error, as word 2 now holding 1 shows.
  EXPECT_EQ(word(reg::AqmRepDIHolding, 0, 2), 1u);

  rrm_repexp_entry e{};
  e.index = 0x1234;
  e.alt_index = 0x7FFF;
  ASSERT_EQ(tev_rrm_asic_set_rep_exp_ptr_holding(0, 0, &e), ERR_ASIC_SW_OK);
  // The pointer holding register takes index and alt_index into words 0 and 1.
  EXPECT_EQ(word(reg::AqmRepExpPtrHolding, 0, 0), 0x1234u);
  EXPECT_EQ(word(reg::AqmRepExpPtrHolding, 0, 1), 0x7FFFu);
  ASSERT_EQ(tev_rrm_asic_set_rep_holding_valid(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepHoldingValid), 1u);

  poke(reg::AqmRepRiDiAtomicUpdateStatus, 0, 0, 0x10);
  // Preset to 9, so the check shows that the call sets both outputs.
  u32 reconfig = 9, reuse = 9;
  ASSERT_EQ(tev_rrm_asic_get_rep_ridi_atomic_update_status(0, 0, &reconfig, &reuse), ERR_ASIC_SW_OK);
  // Status 0x10 has only bit 4 set: the reuse output becomes 1 and the reconfiguration output 0.
  EXPECT_EQ(reconfig, 0u);
  EXPECT_EQ(reuse, 1u);
  EXPECT_EQ(tev_rrm_asic_get_rep_ridi_atomic_update_status(0, 0, nullptr, &reuse), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rrm, RewriteIndexListFourAtATime) {
  // Fills the table with 0xA5A5A5A5, so any entry left unwritten still shows it.
  poison(reg::EqcRewriteIndexListTable);
  rrm_ril_entry e{};
  e.base_index = 0;
  // Sub-record i goes to entry base_index + i, and only a sub-record whose third field is set is
  // written.
  e.sub[2] = {1, 1, 1, 0xAAAA, 0x5555};
  watch();
  ASSERT_EQ(tev_rrm_asic_set_ril_entry(0, 0, &e), ERR_ASIC_SW_OK);
  ASSERT_EQ(kelfault::writes().size(), 1u);
  EXPECT_EQ(kelfault::writes()[0].entry, 2u);
  // Word 0 holds the fourth field in its low 16 bits plus flag bits 16 and 17; word 1 holds the
  // fifth field.
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 2, 0), 0x3AAAAu);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 2, 1), 0x5555u);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 0, 0), 0xA5A5A5A5u) << "sub-record 0 not valid";

  // A sub-record whose value does not fit is not written with the previous
  // one's fields; the others are.
  e.sub[1] = {0, 0, 1, 0x10000, 1};
  // 0x10000 needs 17 bits, so sub-record 1 is skipped; sub-records 2 and 3 are still written.
  e.sub[3] = {0, 0, 1, 3, 4};
  watch();
  EXPECT_EQ(tev_rrm_asic_set_ril_entry(0, 0, &e), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Two writes, to entries 2 and 3; sub-record 1 is skipped and sub-record 0 is not valid.
  EXPECT_EQ(kelfault::writes().size(), 2u);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 3, 0), 3u);

  rrm_ril_entry back{};
  // Reading from base 2 fills sub-record 0 from entry 2 and sub-record 1 from entry 3; the valid
  // field keeps 77.
  back.sub[0].valid = 77;
  back.base_index = 2;
  ASSERT_EQ(tev_rrm_asic_get_ril_entry(0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.sub[0].uri1, 0xAAAAu);
  EXPECT_EQ(back.sub[0].uri_last, 1u);
  EXPECT_EQ(back.sub[1].uri0, 4u);
  EXPECT_EQ(back.sub[0].valid, 77u) << "valid words untouched";

  // Entries that would reach the every-entry number are refused, the others written.
  e.base_index = 0xFFFC;
  watch();
  // The two failures are reported together as the bitwise OR of both status codes.
  EXPECT_EQ(tev_rrm_asic_set_ril_entry(0, 0, &e),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND | ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Of 0xFFFC..0xFFFF: sub-record 0 is not valid, 1 does not fit, 2 is written,
  // 3 would be the every-entry number.
  ASSERT_EQ(kelfault::writes().size(), 1u);
  EXPECT_EQ(kelfault::writes()[0].entry, 0xFFFEu);
}

TEST_F(Rrm, MappingSingleAndDouble) {
  rrm_ri_entry e{};
  e.rii = 0xAB;
  e.l3_if_le_index = 0xFFF;
  e.data_indexes[0] = 0x3FFFFFFFFFull;
  e.data_indexes[1] = 0x2000000001ull;
  e.data_index_mode = 0x1F;
  e.le_index_2 = 0x7FF;
  // Bit 31 of word 0 is set first, so the check below shows whether the write keeps it.
  poke(reg::FrwRewriteIndexMappingTable, 100, 0, 0x80000000);  // a bit no field holds
  // The third argument 1 asks for a pair, which writes entries 100 and 101 and also puts
  // le_index_2 into port-LE entry 100.
  ASSERT_EQ(tev_rrm_write_asic_ri_table_entry(0, 0, 1, 1, 100, &e), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_rii, 100), 0xABu);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_rewriteDataIndexes, 100), 0x3FFFFFFFFFull);
  EXPECT_EQ(word(reg::FrwRewriteIndexMappingTable, 100, 0) >> 31, 1u) << "read-modify-write";
  // The second entry gets rii 0, and le_index_2 in its L3 interface LE field.
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_rii, 101), 0u);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_l3IfLeIndex, 101), 0x7FFu);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_dataIndexMode, 101), 0x1Fu);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_rewriteDataIndexes, 101), 0x2000000001ull);
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 100), 0x7FFu);

  rrm_ri_entry back{};
  // With the fourth argument 0, le_index_2 is taken from the second entry; with 1, as below, it
  // comes from the port-LE mapping.
  ASSERT_EQ(tev_rrm_read_asic_ri_table_entry(0, 0, 1, 0, 100, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.data_indexes[1], e.data_indexes[1]);
  EXPECT_EQ(back.le_index_2, 0x7FFu) << "the second entry's LE index";
  put(fld::FrwPortLeMappingTable_leIndex, 0x123, 100);
  ASSERT_EQ(tev_rrm_read_asic_ri_table_entry(0, 0, 1, 1, 100, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.le_index_2, 0x123u) << "the port-LE mapping's instead";
  EXPECT_EQ(back.rii, 0xABu);

  ASSERT_EQ(tev_rrm_update_ri_table_rii(0, 0, 101, 0x5A), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_rii, 101), 0x5Au);
  // The rii update changes only that field of entry 101 and keeps the rest of the entry.
  EXPECT_EQ(get(fld::FrwRewriteIndexMappingTable_l3IfLeIndex, 101), 0x7FFu);

  // Refusals before any write: odd double, unknown ASIC, null record, the
  // second entry landing on the every-entry number; and no write after a
  // failed read.
  watch();
  // A pair has to start on an even entry, so 101 is refused.
  EXPECT_EQ(tev_rrm_write_asic_ri_table_entry(0, 0, 1, 0, 101, &e), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_write_asic_ri_table_entry(1, 0, 0, 0, 100, &e), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_write_asic_ri_table_entry(0, 0, 0, 0, 100, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A pair at 0xFFFE would put its second entry on 0xFFFF.
  EXPECT_EQ(tev_rrm_clear_asic_ri_table_entry(0, 0, 1, 0, 0xFFFE), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_clear_asic_ri_table_entry(0, 0, 0, 0, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_write_asic_ri_table_entry(0, 0, 0, 0, 0xFFFF, &e), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rrm_update_ri_table_rii(0, 0, 0xFFFF, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // With the first read failing, the pair write below writes nothing.
  kelfault::fail_nth("asic_reg_read", reg::FrwRewriteIndexMappingTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rrm_write_asic_ri_table_entry(0, 0, 1, 1, 100, &e), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // Clearing the pair zeroes both words of entries 100 and 101 and the port-LE entry.
  ASSERT_EQ(tev_rrm_clear_asic_ri_table_entry(0, 0, 1, 1, 100), ERR_ASIC_SW_OK);
  for (u32 i : {100u, 101u})
    for (u32 w = 0; w < 2; ++w) EXPECT_EQ(word(reg::FrwRewriteIndexMappingTable, i, w), 0u) << i;
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 100), 0u);
}

TEST_F(Rrm, RangesSettersAndInit) {
  ASSERT_EQ(tev_rrm_asic_set_ri_index_ranges(0, 0, 0x8000, 0x97FF, 0x3000, 0x4FFF), ERR_ASIC_SW_OK);
  // The first pair of values is stored in 2048-entry units (0x8000 >> 11 = 16, 0x97FF >> 11 = 18)
  // and the second in 4096-entry units (0x3000 >> 12 = 3, 0x4FFF >> 12 = 4).
  EXPECT_EQ(word(reg::FrwRewriteIndexRange), 4u << 20 | 3u << 16 | 18u << 8 | 16u);
  u32 r[4] = {};
  ASSERT_EQ(tev_rrm_asic_get_ri_index_ranges(0, 0, &r[0], &r[1], &r[2], &r[3]), ERR_ASIC_SW_OK);
  const u32 want[4] = {0x8000, 0x97FF, 0x3000, 0x4FFF};
  // The get scales back: each start is the first index of its block and each end is the last, so
  // 18 × 2048 + 2047 = 0x97FF.
  EXPECT_EQ(0, memcmp(r, want, sizeof r));

  ASSERT_EQ(tev_rrm_asic_set_ri_port_le_index_mapping(0, 0, 0x87FF, 0x7FF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 0x7FF), 0x7FFu);
  ASSERT_EQ(tev_rrm_asic_set_ri_skip_id_mapping(0, 0, 0x1FFF, 0xFF), ERR_ASIC_SW_OK);
  // Index 0x1FFF lands on skip-ID mapping entry 0xFFF.
  EXPECT_EQ(get(fld::FrwSkipIdIndexMappingTable_mappedSidi, 0xFFF), 0xFFu);
  EXPECT_EQ(tev_rrm_asic_set_vlan_translation_table(1, 0, 0, 1), ERR_ASIC_SW_FIELD_INVALID) << "no ASIC 1";

  // num_vlans 0 and an empty port-LE range write only the invalid VLAN and the ranges.
  watch();
  // The port-LE range 0x800..0x800 is empty, there are no VLANs, and the invalid VLAN is set to
  // 0xFFF.
  ASSERT_EQ(tev_rrm_asic_init(0, 0, 0x800, 0x800, 0, 0, 0, 0xFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::FrwVlanTranslationTable), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::FrwPortLeMappingTable), 0u);
  EXPECT_EQ(get(fld::FrwInvalidDestVlan_mvid), 0xFFFu);

  put(fld::FrwPortLeMappingTable_leIndex, 5, 1);
  put(fld::FrwPortLeMappingTable_leIndex, 5, 3);
  // Range 0x801..0x803 clears port-LE entries 1 and 2 only, and three VLANs give translation
  // entries 0..2 with mvid equal to their index.
  ASSERT_EQ(tev_rrm_asic_init(0, 0, 0x801, 0x803, 0, 0, 3, 1), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(get(fld::FrwVlanTranslationTable_mvid, i), i);
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 1), 0u);
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 3), 5u) << "the end is not cleared";

  // A range wider than the port-LE table clears each of its entries once.
  watch();
  ASSERT_EQ(tev_rrm_asic_init(0, 0, 0x10, 0xFFFF, 0, 0, 0, 1), ERR_ASIC_SW_OK);
  // The range 0x10..0xFFFF is larger than the table, yet the count shows 2048 writes, one per
  // entry.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::FrwPortLeMappingTable), 2048u);
  EXPECT_EQ(get(fld::FrwPortLeMappingTable_leIndex, 3), 0u);

  // A failing VLAN write ends the sequence; the invalid VLAN write only adds its status.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::FrwVlanTranslationTable, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  // The second VLAN write fails and its status is returned; the invalid-VLAN write never happens.
  EXPECT_EQ(tev_rrm_asic_init(0, 0, 0, 2, 0, 0, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::FrwInvalidDestVlan), 0u);
  kelfault::fail_nth("asic_reg_field_write", reg::FrwInvalidDestVlan, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed invalid-VLAN write is returned as the status, but the port-LE clearing after it still
  // runs for range 0..2, making two writes.
  EXPECT_EQ(tev_rrm_asic_init(0, 0, 0, 2, 0, 0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::FrwPortLeMappingTable), 2u) << "goes on";
}

}  // namespace
