/*
 * Tests register entry access against the simulator on KelTest's device 0. It covers the order in
 * which arguments are checked, registers present only in some variants, address arithmetic,
 * wildcards, write-all and clear-all, raw word access, and the cache being off. Expected values
 * come from the addr() and sim() helpers, so each test checks where a write lands as well as what
 * it returns.
 */
#include "kel_fixture.h"

namespace {

using EntryTest = KelTest;

// The null buffer is reported before the register id, and the id before any coordinate. TstTable
// has 2 block instances, 2 instances and 3 entries, so (tla 1, inst 1, entry 2) is its last valid
// entry.
TEST_F(EntryTest, ChecksComeInTheirOrder) {
  u32 buf[4] = {};
  const struct {
    const char* what;
    void* buffer;
    u8 core, tla;
    u16 inst;
    u32 entry;
    u16 reg_id;
    tev_status status;
  } rows[] = {
      {"null buffer before a bad id", nullptr, 0, 0, 0, 0, 0, ERR_ASIC_SW_NULL_PARAM},
      {"id 0", buf, 0, 0, 0, 0, 0, ERR_ASIC_SW_REG_INVALID},
      {"end marker", buf, 0, 0, 0, 0, REG_ID_END, ERR_ASIC_SW_REG_INVALID},
      {"id 0xFFFF before the coordinates", buf, 200, 200, 0, 0, 0xFFFF, ERR_ASIC_SW_REG_INVALID},
      {"no wildcard core on reads", buf, 255, 0, 0, 0, reg::TstTable, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"tla past the block instances", buf, 0, 2, 0, 0, reg::TstTable, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"inst past the instances", buf, 0, 0, 2, 0, reg::TstTable, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"entry past the table", buf, 0, 0, 0, 3, reg::TstTable, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
      {"last entry", buf, 0, 1, 1, 2, reg::TstTable, ERR_ASIC_SW_OK},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(asic_reg_read(0, r.core, r.tla, r.inst, r.entry, r.reg_id, r.buffer), r.status) << r.what;
  }
}

TEST_F(EntryTest, RegisterAbsentFromTheVariantIsInvalid) {
  u32 v = 0;
  // The expected status depends on which variant the build targets.
  const tev_status expected = variant_is("ORVEN") ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
  EXPECT_EQ(asic_reg_read(0, 0, 0, 0, 0, reg::TstOrvenOnly, &v), expected);
  EXPECT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstOrvenOnly, &v), expected);
}

TEST_F(EntryTest, AddressFollowsGroupBaseAndStrides) {
  // Entries of 8 bytes, 3 per instance, 2 instances per block instance.
  EXPECT_EQ(addr(reg::TstTable), 0x30001000u);
  // Entries are 8 bytes and an instance is 3 × 8 = 24 bytes. A block instance is 2 × 24 = 48, so
  // (1, 1, 2) adds 48 + 24 + 16.
  EXPECT_EQ(addr(reg::TstTable, 1, 1, 2), 0x30001000u + 48 + 24 + 16);
  EXPECT_EQ(addr(reg::SupDeviceId), 0x2E000000u);
  // The expected value, 24 + 8, is instance 1, entry 1.
  EXPECT_EQ(asic_get_reg_addr(reg_list[reg::TstTable], 0, 0, 1, 1), 0x30001000u + 24 + 8);
  EXPECT_EQ(asic_reg_get_addr(0, 0, 0, 0, 0, reg::TstTable, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EntryTest, WriteThenReadReturnsTheImage) {
  const u32 image[2] = {0xDEADBEEF, 0x01020304};
  ASSERT_EQ(asic_reg_write(0, 0, 1, 0, 2, reg::TstTable, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 0, 2)), 0xDEADBEEFu);
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 0, 2) + 4), 0x01020304u);
  u32 back[2] = {};
  ASSERT_EQ(asic_reg_read(0, 0, 1, 0, 2, reg::TstTable, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], image[0]);
  EXPECT_EQ(back[1], image[1]);
}

TEST_F(EntryTest, WildcardsSelectEveryIndexOfTheirDimension) {
  const u32 image[2] = {7, 9};
  // 0xFFFF for instance and entry covers all six entries of block instance 0 only.
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0xFFFF, 0xFFFF, reg::TstTable, image), ERR_ASIC_SW_OK);
  for (u16 inst = 0; inst < 2; ++inst)
    for (u32 e = 0; e < 3; ++e) EXPECT_EQ(sim(addr(reg::TstTable, 0, inst, e)), 7u) << inst << "," << e;
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 0, 0)), 0u) << "block instance 1 not selected";

  // Core and tla 255 select every block instance, while instance 1 and entry 2 stay fixed.
  ASSERT_EQ(asic_reg_write(0, 255, 255, 1, 2, reg::TstTable, image), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 1, 2) + 4), 9u);
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 0, 2)), 0u);
}

TEST_F(EntryTest, WriteAllTakesNoCoreWildcard) {
  const u32 one = 1;
  EXPECT_EQ(asic_reg_write_all(0, 255, 0, 0, 0, reg::SupDeviceId, &one), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_reg_write_all(0, 0, 255, 0xFFFF, 0xFFFF, reg::SupDeviceId, &one), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(0x2E000000), 1u) << "a wildcard over a single entry writes entry 0";
}

TEST_F(EntryTest, ClearAllZeroesTheSelectedEntries) {
  const u32 image[2] = {3, 4};
  ASSERT_EQ(asic_reg_write(0, 0, 255, 0xFFFF, 0xFFFF, reg::TstTable, image), ERR_ASIC_SW_OK);
  // Only block instance 1 is cleared; instance 0 keeps the value 3.
  EXPECT_EQ(asic_reg_clear_all(0, 0, 1, 0xFFFF, 0xFFFF, reg::TstTable), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstTable, 1, 1, 1)), 0u);
  EXPECT_EQ(sim(addr(reg::TstTable, 0, 1, 1)), 3u);
  EXPECT_EQ(asic_reg_clear_all(0, 0, 0, 0, 0, 0), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(asic_reg_clear_all(0, 0, 9, 0, 0, reg::TstTable), ERR_ASIC_SW_OK)
      << "a coordinate refused by the hardware write is not reported";
}

TEST_F(EntryTest, RawAccessUsesTheAlignedWordBelow) {
  u32 v = 0;
  EXPECT_EQ(asic_read_raw(1, 0x100, &v), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_write_raw(1, 0x100, 1), ERR_ASIC_SW_DEVICE_INVALID);
  ASSERT_EQ(asic_device_ba_adjust(0, 0, 0x1000), ERR_ASIC_SW_OK);
  // After the 0x1000 adjustment, 0x1106 becomes 0x106 and is aligned down to word 0x104. The read
  // at 0x1107 lands on the same word.
  ASSERT_EQ(asic_write_raw(0, 0x1106, 0xAB), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(0x104), 0xABu);
  ASSERT_EQ(asic_read_raw(0, 0x1107, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xABu);
}

TEST_F(EntryTest, NothingIsCachedWhileTheCacheIsOff) {
  EXPECT_EQ(asic_cnf_processing(0, reg::TstTable), 0u);
  // Device 5 does not exist, and it too yields 0.
  EXPECT_EQ(asic_cnf_processing(5, reg::TstTable), 0u);
}

}  // namespace
