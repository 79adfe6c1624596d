// Flow tables: hash tables and their status, overflow BCAMs, keys, masks and
// the flow AD by flat index.
#include <algorithm>
#include <iterator>

#include "nfl_fixture.h"

namespace {

// Adds nothing to Nfl; the name only groups the flow-table tests.
class NflTables : public Nfl {};

// A write replaces the whole row rather than single fields. Word 0, preset to all ones, ends as (1
// << 4) | 1: the status at bit 4, key bit 41 at bit 0, and every other bit cleared. Word 1 holds
// key bits 40 to 9.
TEST_F(NflTables, HashRowsAreReplacedWhole) {
  // The table is indexed [bank][hash][way], matching the call's bank 2, hash 1 and way 3; row 7 of
  // that memory is used.
  const auto& m = nfl_gen::nfl_hash_table[2][1][3];
  poke(m.reg, 7, 0, 0xFFFFFFFF);
  tev_nfl_hash_entry e{1, 0x12345678, 1};
  ASSERT_EQ(tev_nfl_rw_flow_hash_table(0, 0, 1, 2, 1, 3, 7, &e), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(m.reg, 7, 0), (1u << 4) | 1u);
  EXPECT_EQ(word(m.reg, 7, 1), 0x12345678u);
  tev_nfl_hash_entry back{};
  EXPECT_EQ(tev_nfl_rw_flow_hash_table(0, 0, 0, 2, 1, 3, 7, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.entryStatus, 1u);
  EXPECT_EQ(back.hash42KeyB40To9, 0x12345678u);
  EXPECT_EQ(back.hash42KeyB41, 1u);
  // Every one of the 32 memories is its own table.
  EXPECT_TRUE(corners_hold(nfl_gen::nfl_hash_table[2][1][2].reg, 0));
}

// Bank 4, hash 2 and way 4 are each invalid, so the memories span 4 banks, 2 hashes and 4 ways.
// Row 512 is out of bound. The row accessor and the status accessor refuse each case with the same
// status.
TEST_F(NflTables, HashTableBoundsAndRefusals) {
  tev_nfl_hash_entry e{};
  const struct {
    u32 bank, hash, way, row;
    tev_status st;
  } rows[] = {{4, 0, 0, 0, ERR_ASIC_SW_INVALID_PARAM},
              {0, 2, 0, 0, ERR_ASIC_SW_INVALID_PARAM},
              {0, 0, 4, 0, ERR_ASIC_SW_INVALID_PARAM},
              {0, 0, 0, 512, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}};
  for (const auto& r : rows) {
    EXPECT_EQ(tev_nfl_rw_flow_hash_table(0, 0, 1, r.bank, r.hash, r.way, r.row, &e), r.st);
    u8 status = 1;
    EXPECT_EQ(tev_nfl_rw_hash_entry_status(0, 0, 0, r.bank, r.hash, r.way, r.row, &status), r.st);
  }
  EXPECT_EQ(tev_nfl_rw_flow_hash_table(0, 0, 1, 0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A status wider than its two bits is refused and the row keeps its key.
  tev_nfl_hash_entry wide{4, 0x55, 0};
  // Key word 0xAB is planted in row 3 so the refused write below can be seen to leave the row as
  // it was.
  poke(nfl_gen::nfl_hash_table[0][0][0].reg, 3, 1, 0xAB);
  // A status of 4 needs three bits, so it is refused with ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH.
  EXPECT_EQ(tev_nfl_rw_flow_hash_table(0, 0, 1, 0, 0, 0, 3, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(nfl_gen::nfl_hash_table[0][0][0].reg, 3, 1), 0xABu);
}

// The status accessor changes only the status field: word 0 becomes 3 << 4 and the planted key
// word 0xCAFE in word 1 survives, unlike with a whole-row write.
TEST_F(NflTables, EntryStatusIsOneFieldOfTheRow) {
  const auto& m = nfl_gen::nfl_hash_table[1][0][2];
  poke(m.reg, 9, 1, 0xCAFE);
  u8 status = 3;
  ASSERT_EQ(tev_nfl_rw_hash_entry_status(0, 0, 1, 1, 0, 2, 9, &status), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(m.reg, 9, 0), 3u << 4);
  EXPECT_EQ(word(m.reg, 9, 1), 0xCAFEu);
  u8 back = 0;
  EXPECT_EQ(tev_nfl_rw_hash_entry_status(0, 0, 0, 1, 0, 2, 9, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 3u);
}

// Widened to 9 bits, the status field no longer fits the u8 out-parameter, and the accessor ends
// the process with a message containing "SDK:". The environment variable is set inside the death
// statement, so it applies only to the child process that dies.
TEST_F(NflTables, AStatusFieldWiderThanAByteEndsTheProcess) {
  const auto& f = nfl_gen::nfl_hash_table[0][1][1].status;
  kelfault::set_field_width(f.reg, f.index, 9);
  u8 status = 0;
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_nfl_rw_hash_entry_status(0, 0, 0, 0, 1, 1, 0, &status);
      },
      "SDK:");
}

// Direction 0 selects the ingress BCAM and 1 the egress BCAM; 2 is refused with ERR_ASIC_SW_PARAM
// before any access. For entry 255, word 0 holds doubleWide at bit 16 above a 10-bit high key, and
// word 1 holds the low 32 key bits.
TEST_F(NflTables, OverflowBcamsAndStatusByDirection) {
  const struct {
    u32 direction;
    tev_status st;
    u16 reg;
  } rows[] = {{0, 0, reg::NflFlowTableIngressOvfHashBcam},
              {1, 0, reg::NflFlowTableEgressOvfHashBcam},
              {2, ERR_ASIC_SW_PARAM, 0}};
  for (const auto& r : rows) {
    tev_nfl_ovf_bcam_entry e{1, 0x3FF, 0xDEADBEEF};
    watch();
    EXPECT_EQ(tev_nfl_rw_nfl_ovf_hash_bcam(0, 0, 1, r.direction, 255, &e), r.st);
    // A zero register marks the refused row.
    if (!r.reg) {
      EXPECT_EQ(accesses_logged(), 0u);
      continue;
    }
    EXPECT_EQ(word(r.reg, 255, 0), (1u << 16) | 0x3FFu);
    EXPECT_EQ(word(r.reg, 255, 1), 0xDEADBEEFu);
    tev_nfl_ovf_bcam_entry back{};
    EXPECT_EQ(tev_nfl_rw_nfl_ovf_hash_bcam(0, 0, 0, r.direction, 255, &back), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.doubleWide, 1u);
    EXPECT_EQ(back.hash42KeyHi, 0x3FFu);
    EXPECT_EQ(back.hash42KeyLo, 0xDEADBEEFu);
  }
  u8 s = 2;
  // Writing egress status entry 4 leaves the ingress status table at 0, so the two tables are
  // separate; index 256 is out of bound.
  EXPECT_EQ(tev_nfl_rw_flow_table_egress_ovf_hash_status_table_reg(0, 0, 1, 4, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflFlowTableEgressOvfHashStatusTable_status, 4), 2u);
  EXPECT_EQ(get(fld::NflFlowTableIngressOvfHashStatusTable_status, 4), 0u);
  EXPECT_EQ(tev_nfl_rw_flow_table_ingress_ovf_hash_status_table_reg(0, 0, 0, 256, &s),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(NflTables, KeysWordByWordAndTheDispatchersDirections) {
  u32 key8[8] = {1, 2, 3, 4, 5, 6, 7, 0x80000008};
  // Entry 4095 of bank 3 takes eight words; the last has its top bit set to show that full 32-bit
  // words pass. Bank 4 is invalid, but with a null key the null check wins, so the pointer is
  // checked before the bank.
  ASSERT_EQ(tev_nfl_rw_flow_key_bank_table(0, 0, 1, 3, 4095, key8), ERR_ASIC_SW_OK);
  for (u32 k = 0; k < 8; ++k) EXPECT_EQ(word(reg::NflFlowTableBank3KeyTable, 4095, k), key8[k]);
  EXPECT_EQ(tev_nfl_rw_flow_key_bank_table(0, 0, 1, 4, 0, key8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_rw_flow_key_bank_table(0, 0, 1, 4, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Key tables: direction 0 is egress, anything else ingress.
  const struct {
    u32 direction;
    u16 reg;
  } rows[] = {{0, reg::NflFlowTableEgressOvfKeyTable},
              {1, reg::NflFlowTableIngressOvfKeyTable},
              {2, reg::NflFlowTableIngressOvfKeyTable}};
  for (const auto& r : rows) {
    u32 key[16];
    // The words differ per direction (0x100 * direction + k), so a row landing in the wrong table
    // would mismatch. Direction 2 maps to ingress, like 1.
    for (u32 k = 0; k < 16; ++k) key[k] = 0x100 * r.direction + k;
    ASSERT_EQ(tev_nfl_rw_flow_bcam_key_table(0, 0, 1, r.direction, 17, key), ERR_ASIC_SW_OK);
    for (u32 k = 0; k < 16; ++k) EXPECT_EQ(word(r.reg, 17, k), key[k]) << r.direction;
    u32 back[16] = {};
    EXPECT_EQ(tev_nfl_rw_flow_bcam_key_table(0, 0, 0, r.direction, 17, back), ERR_ASIC_SW_OK);
    EXPECT_TRUE(std::equal(std::begin(key), std::end(key), std::begin(back)));
  }
}

TEST_F(NflTables, FlowMaskFlagsAndWords) {
  // The flags sit in word 15 of the entry: two one-bit flags at bits 8 and 4 and the 4-bit mask id
  // at bit 0. The data fills words 16 to 31, and word 0 stays 0.
  tev_nfl_flow_mask m{1, 1, 0xF, {}};
  for (u32 k = 0; k < 16; ++k) m.data[k] = 0xA0000000 + k;
  ASSERT_EQ(tev_nfl_rw_flow_mask_table(0, 0, 1, 63, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NflFlowMaskTable, 63, 15), (1u << 8) | (1u << 4) | 0xFu);
  for (u32 k = 0; k < 16; ++k) EXPECT_EQ(word(reg::NflFlowMaskTable, 63, 16 + k), m.data[k]);
  EXPECT_EQ(word(reg::NflFlowMaskTable, 63, 0), 0u);
  tev_nfl_flow_mask back{};
  EXPECT_EQ(tev_nfl_rw_flow_mask_table(0, 0, 0, 63, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.maskId, 0xFu);
  EXPECT_EQ(back.fwdingSel, 1u);
  EXPECT_EQ(back.data[15], 0xA000000Fu);
  // Entry 63 is the last one accepted; 64 is out of bound. The clear afterwards zeroes the table,
  // the written entry included.
  EXPECT_EQ(tev_nfl_rw_flow_mask_table(0, 0, 1, 64, &m), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_clear_fmask_table(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::NflFlowMaskTable, 0));
}

// Mask id and lookup index are 4-bit fields in key word 4: the id at bits 20 to 23, the lookup
// index at bits 16 to 19. 0xFF0FFFFF with id 0x1F and lut 0x12 becomes 0xFFF2FFFF. Each value is
// cut to its low nibble (0xF and 0x2) with no width error, and the other bits are kept.
TEST_F(NflTables, MaskIdAndLookupIndexInKeyWordFour) {
  u32 key[8] = {0, 0, 0, 0, 0xFF0FFFFF, 0, 0, 0};
  u32 id = 0x1F, lut = 0x12;
  EXPECT_EQ(tev_nfl_rw_mask_id_and_lut(1, key, &id, &lut), ERR_ASIC_SW_OK);
  EXPECT_EQ(key[4], 0xFFF2FFFFu);
  u32 rid = 0, rlut = 0;
  // A mode of 0 reads the two fields back, already cut to four bits.
  EXPECT_EQ(tev_nfl_rw_mask_id_and_lut(0, key, &rid, &rlut), ERR_ASIC_SW_OK);
  EXPECT_EQ(rid, 0xFu);
  EXPECT_EQ(rlut, 0x2u);
  EXPECT_EQ(tev_nfl_rw_mask_id_and_lut(0, key, nullptr, &rlut), ERR_ASIC_SW_NULL_PARAM);
}

// Flat indices 0 to 16383 cover four areas of 4096 entries each: 4100 is area 1 entry 4 and 12288
// is area 3 entry 0. Two areas of 256 follow: 16384 is area 4 entry 0 and 16895 is area 5 entry
// 255.
TEST_F(NflTables, FlowAdByFlatIndex) {
  init();
  const struct {
    u32 flat;
    u32 area, entry;
  } rows[] = {{4100, 1, 4}, {16384, 4, 0}, {16895, 5, 255}, {0, 0, 0}, {12288, 3, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.flat);
    tev_nfl_attrib_ad ad{5, 0xA, 0x123, 0x11111111, 0x22222222};
    // Word 0 of the attrib entry is set to all ones, so the expectation below shows that the write
    // replaces it.
    poke(area(r.area).attrib, r.entry, 0, 0xFFFFFFFF);
    ASSERT_EQ(tev_nfl_rw_nfl_flow_table_attrib_ad(0, 0, 1, r.flat, &ad), ERR_ASIC_SW_OK);
    // The record's last word lands in AD group 0, and 0x123 lands in group 2.
    EXPECT_EQ(get(area(r.area).ad_group0, r.entry), 0x22222222u);
    EXPECT_EQ(get(area(r.area).ad_group2, r.entry), 0x123u);
    EXPECT_EQ(word(area(r.area).attrib, r.entry, 0), 0u);  // appId, ctcShutoffEn and subappId
    tev_nfl_count_ad c{0x1FFFFFF, 0xFFFFFFFF};
    ASSERT_EQ(tev_nfl_rw_nfl_flow_table_count_ad(0, 0, 1, r.flat, &c), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(area(r.area).count, r.entry, 1), 0xFFFFFFFFu);
    // Lower and upper share misc word 0, lower in the low byte and upper above it: 0x1FF << 8 |
    // 0x7F = 0x1FF7F. A read splits the word back into the two values.
    u32 upper = 0x1FF, lower = 0x7F;
    ASSERT_EQ(tev_nfl_rw_nfl_flow_table_misc_ad(0, 0, 1, r.flat, &upper, &lower), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(area(r.area).misc, r.entry, 0), 0x1FF7Fu);
    u32 u = 0, l = 0;
    EXPECT_EQ(tev_nfl_rw_nfl_flow_table_misc_ad(0, 0, 0, r.flat, &u, &l), ERR_ASIC_SW_OK);
    EXPECT_EQ(u, 0x1FFu);
    EXPECT_EQ(l, 0x7Fu);
  }
}

// A byte count of 1 << 32 needs 33 bits, so it is refused before any write and the earlier entry
// survives. The read replaces every bit of back's all-ones byte count with 0x12345678.
TEST_F(NflTables, ByteCountsOfThirtyTwoBitsOrMoreAreRefused) {
  init();
  tev_nfl_count_ad c{3, 0x12345678};
  ASSERT_EQ(tev_nfl_rw_nfl_flow_table_count_ad(0, 0, 1, 4096, &c), ERR_ASIC_SW_OK);
  tev_nfl_count_ad big{4, u64{1} << 32};
  watch();
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_count_ad(0, 0, 1, 4096, &big), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  tev_nfl_count_ad back{0, ~u64{0}};
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_count_ad(0, 0, 0, 4096, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.pktCount, 3u);
  EXPECT_EQ(back.byteCount, 0x12345678u);
  // A flat index past the six areas touches nothing.
  watch();
  // 16896 is one past the last flat index, 16895. Both it and a null misc output are refused
  // before any register access.
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_count_ad(0, 0, 0, 16896, &back), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_misc_ad(0, 0, 0, 16896, &c.pktCount, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(NflTables, SwizzleTableHoldsBitPositions) {
  // Each of the 448 entries is a bit position below 32, that is, within one 32-bit word.
  EXPECT_TRUE(std::all_of(std::begin(nfl_key_swizzle_loc_idx), std::end(nfl_key_swizzle_loc_idx),
                          [](u32 v) { return v < 32; }));
  EXPECT_EQ(std::size(nfl_key_swizzle_loc_idx), 448u);
}

}  // namespace
