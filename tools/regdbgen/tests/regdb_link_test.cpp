// Links one variant's generated database of the fixture family (db/*.reg) and
// checks the tables the access layer reads. Compiled once and linked once per
// variant, each program with the variant's index beside its database:
// regdb_fixture_variant is 0 (VK), 1 (ORVEN) or 2 (VN).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kel_regdb.h"
#include "regdb_families.h"
#include "regdb_ids.h"

// Selects the column of every per-variant table below, so it must be 0, 1 or 2.
extern const int regdb_fixture_variant;

namespace {

const int kVariant = regdb_fixture_variant;
// Same order as the held[] columns and the per-variant arrays.
constexpr const char* kVariantNames[] = {"VK", "ORVEN", "VN"};

// reg_list is indexed directly by register id; unheld ids and slots 0 and REG_ID_END read as null.
const reg_desc* record(u16 id) { return reg_list[id]; }

TEST(GeneratedDb, VariantIdentity) { EXPECT_STREQ(kel_variant_name, kVariantNames[kVariant]); }

TEST(GeneratedDb, RegListHoldsExactlyTheVariantsRegisters) {
  struct Row {
    u16 id;
    const char* name;
    bool held[3];  // VK, ORVEN, VN
  };
  // Every register name of the family gets an id in every variant, including AbcLegacy, which no
  // variant holds; a variant that lacks a register keeps its id with a null record.
  const Row rows[] = {
      {reg::A53Control, "A53Control", {true, true, true}},
      {reg::AbcControl, "AbcControl", {true, true, true}},
      {reg::AbcDropStats, "AbcDropStats", {true, true, true}},
      {reg::AbcLegacy, "AbcLegacy", {false, false, false}},
      {reg::CdeOnlyVn, "CdeOnlyVn", {false, false, true}},
      {reg::CdeTable, "CdeTable", {true, true, true}},
      {reg::St0Status, "St0Status", {true, true, true}},
      {reg::XyzQueue0Cfg, "XyzQueue0Cfg", {true, true, true}},
      {reg::XyzQueue1Cfg, "XyzQueue1Cfg", {true, true, true}},
      {reg::XyzQueue2Cfg, "XyzQueue2Cfg", {true, true, true}},
  };
  // Ids run from 1 to REG_NAME_COUNT; 0 is unused and REG_ID_END is one past the last id.
  EXPECT_EQ(REG_ID_END, REG_NAME_COUNT + 1);
  EXPECT_EQ(REG_NAME_COUNT, std::size(rows));
  EXPECT_EQ(record(0), nullptr);
  EXPECT_EQ(record(REG_ID_END), nullptr);
  u32 held = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (!r.held[kVariant]) {
      EXPECT_EQ(record(r.id), nullptr);
      continue;
    }
    ++held;
    ASSERT_NE(record(r.id), nullptr);
    EXPECT_STREQ(record(r.id)->name, r.name);
  }
  // Only held records are counted: 8 for VK and ORVEN, 9 for VN, which also holds CdeOnlyVn.
  EXPECT_EQ(kel_db_num_registers, held);
  EXPECT_EQ(kel_db_num_memories, 2u);
}

TEST(GeneratedDb, FieldKeepsItsIndexAcrossVariants) {
  // AbcControl: enable in all, mode in VK and VN, zeta in VK only.
  const reg_desc* r = record(fld::AbcControl_mode.reg);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(fld::AbcControl_enable.index, 0);
  EXPECT_EQ(fld::AbcControl_mode.index, 1);
  EXPECT_EQ(fld::AbcControl_zeta.index, 2);
  // A field absent from a variant keeps its index but carries FIELD_ID_FILLER; for ORVEN, both
  // mode and zeta are fillers, leaving one real field.
  const u32 mode_id[] = {fid::mode, FIELD_ID_FILLER, fid::mode};
  const u32 zeta_id[] = {fid::zeta, FIELD_ID_FILLER, FIELD_ID_FILLER};
  const u16 real_fields[] = {3, 1, 2};
  EXPECT_EQ(r->fields[fld::AbcControl_enable.index].id, fid::enable);
  EXPECT_EQ(r->fields[fld::AbcControl_mode.index].id, mode_id[kVariant]);
  // The array runs to the end of the family union, so every constant indexes
  // inside it; a trailing filler still leaves the count of real fields.
  EXPECT_EQ(r->fields[fld::AbcControl_zeta.index].id, zeta_id[kVariant]);
  EXPECT_EQ(r->numFields, real_fields[kVariant]);
  const field_desc& filler = r->fields[fld::AbcControl_zeta.index];
  // A filler carries no layout, so every member except its id is zero.
  if (filler.id == FIELD_ID_FILLER) {
    EXPECT_TRUE(filler.word_offset == 0 && filler.width == 0 && filler.sbp == 0 && filler.flags == 0);
  }
}

TEST(GeneratedDb, RecordGeometry) {
  const reg_desc* stats = record(reg::AbcDropStats);
  ASSERT_NE(stats, nullptr);
  // The entry count differs per variant, while entryInc stays 16 bytes, which matches
  // regwords::AbcDropStats, 4 words.
  const u32 entries[] = {8, 4, 8};
  EXPECT_EQ(stats->numEntries, entries[kVariant]);
  EXPECT_EQ(stats->entryInc, 16);
  const field_desc& bytes = stats->fields[fld::AbcDropStats_dropByteCnt.index];
  EXPECT_EQ(bytes.id, fid::dropByteCnt);
  EXPECT_EQ(bytes.word_offset, 1);
  EXPECT_EQ(bytes.sbp, 0);
  EXPECT_EQ(bytes.width, 36);
  EXPECT_EQ(bytes.flags, KEL_FLAG_RD | KEL_FLAG_WR | KEL_FLAG_RC);

  const reg_desc* table = record(reg::CdeTable);
  ASSERT_NE(table, nullptr);
  const u16 entry_bytes[] = {4, 4, 8};  // VN's extra field needs a second word
  EXPECT_EQ(table->numTlas, 3);
  EXPECT_EQ(table->tlaStride, 0x1000u);
  EXPECT_EQ(table->numInst, 2);
  EXPECT_EQ(table->entryInc, entry_bytes[kVariant]);
  // The instance stride follows the entry size: 16 bytes for VK and ORVEN, 32 for VN.
  EXPECT_EQ(table->instStride, 4u * entry_bytes[kVariant]);
  EXPECT_EQ(table->flags, kVariant == 2 ? 31 : 3);

  const reg_desc* cpu = record(reg::A53Control);
  ASSERT_NE(cpu, nullptr);
  EXPECT_EQ(cpu->baseAddr, 0x1000u);
  const u8 cpu_group[] = {0, 1, 0};
  EXPECT_EQ(cpu->mapGroup, cpu_group[kVariant]);
  // The groups are only 0 and 1, so 1 - x gives the other group: A53Control and AbcControl always
  // sit in different groups.
  EXPECT_EQ(record(reg::AbcControl)->mapGroup, 1 - cpu_group[kVariant]);
}

TEST(GeneratedDb, MapGroups) {
  struct Group {
    const char* name;
    u32 base, size;
  };
  const Group groups[3][3] = {
      {{"HalvoVKMap", 0, 0x2E000000},
       {"ZemraVKMap", 0x30000000, 0x08000000},
       {"ZemraVKCommon", 0x2E000000, 0x20000}},
      {{"OrvenMap", 0x30000000, 0x08000000},
       {"HalvoOVMap", 0, 0x2E000000},
       {"OrvenCommon", 0x2E000000, 0x20000}},
      {{"HalvoMap", 0, 0x2E000000},
       {"ZemraVMap", 0x30000000, 0x08000000},
       {"ZemraVCommon", 0x2E000000, 0x20000}},
  };
  // Each group has one core and its own offset slot, and that slot holds the group's base.
  for (u32 g = 0; g < 3; ++g) {
    const Group& want = groups[kVariant][g];
    EXPECT_STREQ(asic_groups[g].name, want.name);
    EXPECT_EQ(asic_groups[g].base, want.base);
    EXPECT_EQ(asic_groups[g].size, want.size);
    EXPECT_EQ(asic_groups[g].numCores, 1u);
    EXPECT_EQ(asic_groups[g].firstOffsetIndex, g);
    EXPECT_EQ(asic_groups_offset[g], want.base);
  }
  // The offset list ends with 0xFFFFFFFF after the three groups.
  EXPECT_EQ(asic_groups_offset[3], 0xFFFFFFFFu);
}

// Checks the buckets in order, then expects a terminator with an empty prefix and zero ids right
// after the last listed bucket.
void expect_buckets(const tla_bucket* table, std::initializer_list<tla_bucket> want) {
  std::size_t i = 0;
  for (const tla_bucket& b : want) {
    SCOPED_TRACE(b.prefix);
    EXPECT_STREQ(table[i].prefix, b.prefix);
    EXPECT_EQ(table[i].first, b.first);
    EXPECT_EQ(table[i].last, b.last);
    ++i;
  }
  EXPECT_STREQ(table[i].prefix, "");
  EXPECT_EQ(table[i].first, 0u);
  EXPECT_EQ(table[i].last, 0u);
}

// Blocks without registers (Bcd, Ftn) get an empty range where their name sorts.
TEST(GeneratedDb, BlockBuckets) {
  // An empty range has first one past last: Bcd gets first CdeOnlyVn and last AbcLegacy, which are
  // the ids that sort just after and just before it.
  expect_buckets(tla_map, {{"A53", reg::A53Control, reg::A53Control},
                           {"Abc", reg::AbcControl, reg::AbcLegacy},
                           {"Bcd", reg::CdeOnlyVn, reg::AbcLegacy},
                           {"Cde", reg::CdeOnlyVn, reg::CdeTable},
                           {"Ftn", reg::St0Status, reg::CdeTable},
                           {"St0", reg::St0Status, reg::St0Status},
                           {"Xyz", reg::XyzQueue0Cfg, reg::XyzQueue2Cfg}});
  // The two tables split tla_map's buckets between them, each keeping the same ranges.
  expect_buckets(tla_map_map, {{"Abc", reg::AbcControl, reg::AbcLegacy},
                               {"Bcd", reg::CdeOnlyVn, reg::AbcLegacy},
                               {"Cde", reg::CdeOnlyVn, reg::CdeTable},
                               {"Xyz", reg::XyzQueue0Cfg, reg::XyzQueue2Cfg}});
  expect_buckets(tla_halvo_map, {{"A53", reg::A53Control, reg::A53Control},
                                 {"Ftn", reg::St0Status, reg::CdeTable},
                                 {"St0", reg::St0Status, reg::St0Status}});

  const struct {
    char letter;
    u32 bucket;
  } starts[] = {{'A', 0}, {'B', 2}, {'C', 3}, {'F', 4}, {'S', 5}, {'X', 6}, {'D', 6}, {'R', 6}, {'Z', 6}};
  for (const auto& s : starts) EXPECT_EQ(tla_map_start[s.letter - 'A'], s.bucket) << s.letter;
}

// Numbered families index by their number (lane10 sorts before lane2 by name),
// and an entry image sized by regwords holds the widest variant's entry.
TEST(GeneratedDb, NumberedFamiliesAndEntrySizes) {
  // Eleven lanes, lane0 through lane10, indexed by number rather than by name order; lane n starts
  // at bit n.
  static_assert(std::size(fld::XyzQueue0Cfg_laneN) == 11);
  for (std::size_t n = 0; n < std::size(fld::XyzQueue0Cfg_laneN); ++n) {
    const kel_field_ref& f = fld::XyzQueue0Cfg_laneN[n];
    EXPECT_EQ(f.reg, reg::XyzQueue0Cfg);
    EXPECT_EQ(field_list_debug[f.id], "lane" + std::to_string(n));
    EXPECT_EQ(record(f.reg)->fields[f.index].id, f.id);
    EXPECT_EQ(record(f.reg)->fields[f.index].sbp, n);
  }
  static_assert(std::size(reg::XyzQueueNCfg) == 3);
  static_assert(reg::XyzQueueNCfg[0] == reg::XyzQueue0Cfg && reg::XyzQueueNCfg[2] == reg::XyzQueue2Cfg);

  // regwords gives the size of the widest variant's entry in 32-bit words, so two words make an
  // 8-byte image.
  u32 queue_image[regwords::XyzQueue2Cfg] = {};
  static_assert(sizeof queue_image == 8);
  EXPECT_LE(record(reg::XyzQueue2Cfg)->entryInc, sizeof queue_image);
  static_assert(regwords::AbcDropStats == 4 && regwords::CdeTable == 2 && regwords::AbcLegacy == 1);

  const struct {
    u16 reg;
    u16 slots;
  } slots[] = {{0, 0}, {reg::AbcControl, 3}, {reg::AbcLegacy, 1}, {reg::XyzQueue0Cfg, 11}, {REG_ID_END, 0}};
  for (const auto& row : slots) EXPECT_EQ(reg_field_slots[row.reg], row.slots) << row.reg;
}

TEST(GeneratedDb, FieldNames) {
  // Field ids run from 1 to FIELD_NAME_COUNT, and the filler id is one past the last.
  EXPECT_EQ(FIELD_ID_FILLER, FIELD_NAME_COUNT + 1);
  EXPECT_EQ(field_list_debug[0], nullptr);
  EXPECT_EQ(field_list_debug[FIELD_ID_FILLER], nullptr);
  EXPECT_STREQ(field_list_debug[fid::class_], "class");  // a keyword keeps its name in the table
  EXPECT_STREQ(field_list_debug[fid::zeta], "zeta");
  // Strictly ascending names mean that field ids follow name order and that no name repeats.
  for (u32 id = 2; id < FIELD_ID_FILLER; ++id)
    EXPECT_LT(std::strcmp(field_list_debug[id - 1], field_list_debug[id]), 0);
}

TEST(GeneratedDb, RealFieldCountAndEmptyHoleLists) {
  // The real-field totals differ per variant and must equal the sum of numFields over the held
  // records.
  const u32 fields[] = {22, 20, 23};
  EXPECT_EQ(kel_db_num_fields, fields[kVariant]);
  u32 sum = 0;
  for (u32 id = 1; id < REG_ID_END; ++id)
    if (record(static_cast<u16>(id))) sum += record(static_cast<u16>(id))->numFields;
  EXPECT_EQ(sum, kel_db_num_fields);
  EXPECT_EQ(reg_exc_list_len, 0u);
}

}  // namespace
