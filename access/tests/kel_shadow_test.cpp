// Register shadow: building the copies, hits and replenishes of the read
// paths, the write and raw-mirror updates, and the failure handling.
#include "kel_cnf_fixture.h"

namespace {

using zemsim_test::read;
using zemsim_test::write;

// A record whose register id is REG_ID_END ends a shadow list.
constexpr shadow_resource kEndRec = {REG_ID_END, 0, 0, 0};

// In the records, as the tests below show, the third value asks for raw writes to be mirrored into
// the copy, and the fourth gives the copy a valid bitmap so entries are replenished from the
// hardware on first read.
class ShadowTest : public CnfTest {
 protected:
  // The host's order per device: enable, build, then turn the access on.
  static void build_shadow(const shadow_resource* list, u32 asic = 0) {
    // Both the normal and the cosimulation list point at the same array, so the access mode does
    // not change what is built.
    kel::shadow_lists = {list, list};
    ASSERT_EQ(asic_shadow_infra_en(asic), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_shadow_infra_init(asic), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_shadow_access_feat_en(asic), ERR_ASIC_SW_OK);
  }
  static u32 hits(u16 reg_id) { return asic_get_shadow_hit_cnt(0, reg_id); }
  static u32 replenishes(u16 reg_id) { return asic_get_shadow_replenish_cnt(0, reg_id); }
  // Builds the expected log of reading one entry: one read per word at ascending addresses, each
  // returning the matching image word.
  static std::vector<ZemsimAccess> entry_reads(u16 reg_id, u8 tla, u16 inst, u32 entry,
                                               const std::vector<u32>& image) {
    std::vector<ZemsimAccess> out;
    for (u32 w = 0; w < image.size(); ++w)
      out.push_back(read(addr(reg_id, tla, inst, entry) + 4 * w, image[w]));
    return out;
  }
};

TEST_F(ShadowTest, EmptyListsShadowNothing) {
  // Reuses the fixture's default list, which has no records.
  build_shadow(kel::shadow_lists.normal);
  zemsim_test::poke(addr(reg::TstNibbles), 0x11);
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x11});
  EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(hits(reg::TstNibbles), 0u) << "a register without a copy reads the unused slot 0";
}

TEST_F(ShadowTest, LazyCopyIsReplenishedOnceThenHit) {
  // With a valid bitmap and no entry yet valid, the first read goes to the hardware: both words
  // are read, one replenish is counted and the entry's valid bit is set.
  const shadow_resource list[] = {{reg::TstTable, 1, 0, 1}, kEndRec};
  build_shadow(list);
  zemsim_test::poke(addr(reg::TstTable, 1, 0, 2), 0xA);
  zemsim_test::poke(addr(reg::TstTable, 1, 0, 2) + 4, 0xB);
  zemsim_test::enable_log();

  EXPECT_EQ(read_entry(reg::TstTable, 1, 0, 2), (std::vector<u32>{0xA, 0xB}));
  EXPECT_TRUE(zemsim_test::log_is(entry_reads(reg::TstTable, 1, 0, 2, {0xA, 0xB})));
  EXPECT_EQ(replenishes(reg::TstTable), 1u);
  EXPECT_EQ(hits(reg::TstTable), 0u);
  u8 bit = 0;
  // The arguments are the asic, register, core, tla, instance and entry; the call returns the bit
  // and also stores it in bit.
  EXPECT_EQ(asic_sh_ctrl_mem_read(0, reg::TstTable, 0, 1, 0, 2, &bit), 1);
  EXPECT_EQ(bit, 1);

  zemsim_test::clear_log();
  u32 lo = 0;
  ASSERT_EQ(
      asic_reg_field_read(0, 0, 1, 0, 2, reg::TstTable, fld::TstTable_lo.index, fld::TstTable_lo.id, 4, &lo),
      ERR_ASIC_SW_OK);
  // lo comes back as 0xB, the value of word 1.
  EXPECT_EQ(lo, 0xBu);
  EXPECT_EQ(read_entry(reg::TstTable, 1, 0, 2), (std::vector<u32>{0xA, 0xB}));
  EXPECT_TRUE(zemsim_test::log().empty()) << "later reads are served by the copy";
  // Both the field read and the entry read count as hits.
  EXPECT_EQ(hits(reg::TstTable), 2u);
  EXPECT_EQ(replenishes(reg::TstTable), 1u);
}

TEST_F(ShadowTest, CopyWithoutValidBitmapServesEveryRead) {
  // With no bitmap the copy is trusted from the start. It begins zeroed, so the 0x99 in the
  // hardware is never seen.
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 0}, kEndRec};
  build_shadow(list);
  zemsim_test::poke(addr(reg::TstNibbles), 0x99);
  zemsim_test::enable_log();
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0}) << "a copy starts as zeros";
  const u32 v = 0x1234;
  // A write goes to the hardware and also updates the copy.
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstNibbles, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x1234});
  EXPECT_TRUE(zemsim_test::log_is({write(addr(reg::TstNibbles), 0x1234)}))
      << "reads never reach the hardware";
  EXPECT_EQ(hits(reg::TstNibbles), 2u);
  EXPECT_EQ(replenishes(reg::TstNibbles), 0u);
}

TEST_F(ShadowTest, EntryWriteMakesTheEntryValid) {
  const shadow_resource list[] = {{reg::TstTable, 1, 0, 1}, kEndRec};
  build_shadow(list);
  const u32 image[2] = {3, 4};
  // The instance wildcard writes entry 1 of both instances of tla 0 and marks both entries valid,
  // so the later read of instance 1 is a hit with no hardware access.
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0xFFFF, 1, reg::TstTable, image), ERR_ASIC_SW_OK);
  zemsim_test::enable_log();
  EXPECT_EQ(read_entry(reg::TstTable, 0, 1, 1), (std::vector<u32>{3, 4}));
  EXPECT_TRUE(zemsim_test::log().empty());
  EXPECT_EQ(hits(reg::TstTable), 1u);
  EXPECT_EQ(replenishes(reg::TstTable), 0u);
  const u32* copy = static_cast<const u32*>(asic_get_reg_sh_addr(0, reg::TstTable, 0, 0, 0, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], 3u);
}

TEST_F(ShadowTest, FieldWriteFillsTheEntryFirstWithoutCountingAHit) {
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 1}, kEndRec};
  build_shadow(list);
  zemsim_test::poke(addr(reg::TstNibbles), 0x11111111);
  const u32 v = 0xF;
  // The entry is not yet valid, so it is first replenished from the hardware (counted as a
  // replenish, not a hit). nibD, bits 0..3, is then merged: 0x11111111 becomes 0x1111111F in both
  // the hardware and the copy.
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 0, 0, reg::TstNibbles, fld::TstNibbles_nibD.index,
                                 fld::TstNibbles_nibD.id, 4, &v),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(replenishes(reg::TstNibbles), 1u);
  EXPECT_EQ(hits(reg::TstNibbles), 0u);
  EXPECT_EQ(sim(addr(reg::TstNibbles)), 0x1111111Fu);
  zemsim_test::enable_log();
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x1111111F});
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(ShadowTest, RawWritesAreMirroredOnlyWhereAsked) {
  // Every raw write reaches the hardware. Only the TstNibbles record asks for a mirror, so only
  // its copy takes the raw value.
  const shadow_resource list[] = {{reg::TstNibbles, 1, 1, 0}, {reg::TstFlags, 1, 0, 0}, kEndRec};
  build_shadow(list);
  ASSERT_EQ(asic_write_raw(0, addr(reg::TstNibbles), 0x55), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_write_raw(0, addr(reg::TstFlags), 0x66), ERR_ASIC_SW_OK);
  EXPECT_EQ(sim(addr(reg::TstNibbles)), 0x55u);
  EXPECT_EQ(sim(addr(reg::TstFlags)), 0x66u);
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x55});
  EXPECT_EQ(read_entry(reg::TstFlags), std::vector<u32>{0}) << "no mirror: the copy keeps its value";
  // One address lookup is made per raw write.
  EXPECT_EQ(raw_map_calls, 2u);
}

TEST_F(ShadowTest, ShadowNeedsTheAccessFeature) {
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 0}, kEndRec};
  // Without asic_shadow_access_feat_en the copies are built but not used: reads go to the hardware
  // and raw writes make no lookups.
  kel::shadow_lists = {list, list};
  ASSERT_EQ(asic_shadow_infra_en(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_shadow_infra_init(0), ERR_ASIC_SW_OK);
  zemsim_test::poke(addr(reg::TstNibbles), 0x42);
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x42});
  EXPECT_NE(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr) << "the copy exists";
  ASSERT_EQ(asic_write_raw(0, addr(reg::TstNibbles), 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(raw_map_calls, 0u);
}

TEST_F(ShadowTest, SetUpNeedsTheShadowEnabled) {
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 0}, kEndRec};
  kel::shadow_lists = {list, list};
  // Without asic_shadow_infra_en, init builds nothing. Copies also need the tables that
  // asic_shadow_infra_mem_init creates, so the two steps must run in that order.
  ASSERT_EQ(asic_shadow_infra_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(asic_create_resource_shadow_copy(0), ERR_ASIC_SW_UNSUPPORTED_FEATURE) << "no tables yet";
  ASSERT_EQ(asic_shadow_infra_mem_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr) << "tables only, no copies";
  ASSERT_EQ(asic_create_resource_shadow_copy(0), ERR_ASIC_SW_OK);
  EXPECT_NE(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr);
}

TEST_F(ShadowTest, ARegisterListedTwiceIsCopiedOnce) {
  const shadow_resource once[] = {{reg::TstTable, 1, 0, 1}, kEndRec};
  const shadow_resource twice[] = {{reg::TstTable, 1, 0, 1}, {reg::TstTable, 1, 1, 0}, kEndRec};
  unsigned long allocations[2] = {};
  for (int i = 0; i < 2; ++i) {
    kel::reset_for_tests();
    // The device is rebuilt for each list, and the allocation counter is reset before the build so
    // that only shadow allocations are counted.
    ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    selva_test_reset();
    build_shadow(i == 0 ? once : twice);
    allocations[i] = selva_test_alloc_count();
  }
  // Equal counts show that the second record of a register allocates nothing. Its mirror flag is
  // ignored too, since the raw write leaves the copy at 0.
  EXPECT_EQ(allocations[0], allocations[1]);
  ASSERT_EQ(asic_write_raw(0, addr(reg::TstTable), 7), ERR_ASIC_SW_OK);
  const u32* copy = static_cast<const u32*>(asic_get_reg_sh_addr(0, reg::TstTable, 0, 0, 0, 0));
  EXPECT_EQ(copy[0], 0u) << "the second record's raw mirror was not applied";
}

TEST_F(ShadowTest, CosimulationTakesItsOwnList) {
  const shadow_resource normal[] = {{reg::TstNibbles, 1, 0, 0}, kEndRec};
  const shadow_resource cosim[] = {{reg::TstFlags, 1, 0, 0}, kEndRec};
  // The mode is set before init, and only the second list is consulted.
  ASSERT_EQ(asic_config_sim_mode(ASIC_ACCESS_COSIM), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_shadow_infra_en(0), ERR_ASIC_SW_OK);
  kel::shadow_lists = {normal, cosim};
  ASSERT_EQ(asic_shadow_infra_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr);
  EXPECT_NE(asic_get_reg_sh_addr(0, reg::TstFlags, 0, 0, 0, 0), nullptr);
}

TEST_F(ShadowTest, CopiesAndBitmapsCarryGuardWords) {
  const shadow_resource list[] = {{reg::TstTable, 1, 0, 1}, kEndRec};
  build_shadow(list);
  // The copy of TstTable is 96 bytes (12 entries of 8). Two guard words lie directly before it and
  // two directly after, each holding the guard value.
  const u8* copy = static_cast<const u8*>(asic_get_reg_sh_addr(0, reg::TstTable, 0, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  const u32* head = reinterpret_cast<const u32*>(copy) - 2;
  const u32* tail = reinterpret_cast<const u32*>(copy + 96);
  for (u32 w : {head[0], head[1], tail[0], tail[1]}) EXPECT_EQ(w, 0xC0FFEE0Fu);
}

TEST_F(ShadowTest, AllocationFailuresAreReportedAndLeaveRegistersOnTheHardware) {
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 1}, {reg::TstFlags, 1, 0, 0}, kEndRec};
  const struct {
    const char* tag;
    bool nibbles_copied;  // a copy exists (served or not)
    bool flags_served;
  } rows[] = {
      {"shadow_table", false, false},
      {"shadow_bitmap_slots", false, false},
      {"shadow_copy", false, false},  // the build stops at the first copy
      {"shadow_valid_bitmap", true, true},
  };
  // Each row makes one named allocation fail once. Init then reports MEM_ALLOC_FAILED, and every
  // register without a working copy is read from the hardware.
  for (const auto& row : rows) {
    kel::reset_for_tests();
    ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    zemsim_test::reset();
    kel::shadow_lists = {list, list};
    ASSERT_EQ(asic_shadow_infra_en(0), ERR_ASIC_SW_OK);
    selva_test_fail_tag(row.tag, 1);
    EXPECT_EQ(asic_shadow_infra_init(0), ERR_ASIC_SW_MEM_ALLOC_FAILED) << row.tag;
    // When only the bitmap allocation fails, TstNibbles keeps an unused copy and both of its reads
    // reach the hardware. TstFlags needs no bitmap, so it is served from its zeroed copy.
    ASSERT_EQ(asic_shadow_access_feat_en(0), ERR_ASIC_SW_OK);
    zemsim_test::poke(addr(reg::TstNibbles), 0x12);
    zemsim_test::poke(addr(reg::TstFlags), 0x34);
    EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0) != nullptr, row.nibbles_copied) << row.tag;
    zemsim_test::enable_log();
    EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x12}) << row.tag << ": read from the hardware";
    EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x12}) << row.tag;
    EXPECT_EQ(zemsim_test::log().size(), 2u) << row.tag << ": both reads reach the hardware";
    EXPECT_EQ(read_entry(reg::TstFlags), std::vector<u32>{row.flags_served ? 0u : 0x34u}) << row.tag;
  }
}

TEST_F(ShadowTest, FullSlotTablesLeaveRegistersUnshadowed) {
  const shadow_resource list[] = {
      {reg::TstNibbles, 1, 0, 0}, {reg::TstFlags, 1, 0, 1}, {reg::TstWide, 1, 0, 0}, kEndRec};
  // 1023 copies and 511 bitmaps need as many registers; lower tables fill the same way.
  kel::shadow_limits = {2, 0};
  // The first limit caps data copies and the second caps bitmaps. TstNibbles and TstFlags get the
  // two data slots, but TstFlags gets no bitmap, and TstWide gets no slot at all.
  build_shadow(list);
  zemsim_test::poke(addr(reg::TstFlags), 0x34);
  zemsim_test::poke(addr(reg::TstWide), 0x56);
  EXPECT_NE(asic_get_reg_sh_addr(0, reg::TstNibbles, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(read_entry(reg::TstFlags), std::vector<u32>{0x34}) << "no bitmap left: not served from the copy";
  EXPECT_EQ(asic_get_reg_sh_addr(0, reg::TstWide, 0, 0, 0, 0), nullptr) << "no data slot left";
  EXPECT_EQ(read_entry(reg::TstWide)[0], 0x56u);
}

TEST_F(ShadowTest, AFullTableIsReportedOnlyAlongWithAStoppedBuild) {
  const shadow_resource list[] = {{reg::TstFlags, 1, 0, 1}, {reg::TstNibbles, 1, 0, 0}, kEndRec};
  const struct {
    const char* what;
    kel::shadow_slot_limits limits;
    unsigned fail_copy;  // which copy allocation fails (0: none)
    tev_status status;
  } rows[] = {
      {"no bitmap left, build completes", {10, 0}, 0, ERR_ASIC_SW_OK},
      {"no data slot left, build completes", {1, 10}, 0, ERR_ASIC_SW_OK},
      {"no bitmap left, then a copy fails",
       {10, 0},
       2,
       ERR_ASIC_SW_RESOURCE_ALLOC_FAILED | ERR_ASIC_SW_MEM_ALLOC_FAILED},
      {"a copy fails with the tables not full", {10, 10}, 2, ERR_ASIC_SW_MEM_ALLOC_FAILED},
  };
  // A full table alone still returns OK. RESOURCE_ALLOC_FAILED is OR-ed in only when a copy
  // allocation also fails after a table has filled. The injected failure is cleared before the
  // next row.
  for (const auto& row : rows) {
    kel::reset_for_tests();
    ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    kel::shadow_lists = {list, list};
    kel::shadow_limits = row.limits;
    ASSERT_EQ(asic_shadow_infra_mem_init(0), ERR_ASIC_SW_OK) << row.what;
    if (row.fail_copy) selva_test_fail_tag("shadow_copy", row.fail_copy);
    EXPECT_EQ(asic_create_resource_shadow_copy(0), row.status) << row.what;
    selva_test_reset();
  }
}

TEST_F(ShadowTest, ReplenishOfACachedRegisterComesFromTheCache) {
  const shadow_resource list[] = {{reg::TstNibbles, 1, 0, 1}, kEndRec};
  // The register is written while caching is on and before the shadow is built, so the cache holds
  // 0x77 when the first read replenishes the entry. That replenish reads nothing from the
  // hardware.
  start_caching();
  const u32 v = 0x77;
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0, 0, reg::TstNibbles, &v), ERR_ASIC_SW_OK);
  build_shadow(list);
  zemsim_test::enable_log();
  EXPECT_EQ(read_entry(reg::TstNibbles), std::vector<u32>{0x77});
  EXPECT_EQ(replenishes(reg::TstNibbles), 1u);
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(ShadowTest, ValidBitsCanBeSetAndClearedByHand) {
  const shadow_resource list[] = {{reg::TstTable, 1, 0, 1}, kEndRec};
  build_shadow(list);
  // The call returns the updated bitmap byte. For tla 1, instance 1, entry 2 the index is 1x(2x3)
  // + 1x3 + 2 = 11, which is byte 11/8 = 1, bit 11%8 = 3, so 0x08.
  EXPECT_EQ(asic_sh_ctrl_mem_write(0, reg::TstTable, 0, 1, 1, 2, 1), 0x08) << "index 11: bit 3 of byte 1";
  zemsim_test::poke(addr(reg::TstTable, 1, 1, 2), 0x5);
  EXPECT_EQ(read_entry(reg::TstTable, 1, 1, 2)[0], 0u) << "marked valid: the copy answers";
  EXPECT_EQ(asic_sh_ctrl_mem_write(0, reg::TstTable, 0, 1, 1, 2, 0), 0x00);
  // Clearing the bit makes the next read replenish from the hardware, which now holds 5.
  EXPECT_EQ(read_entry(reg::TstTable, 1, 1, 2)[0], 5u) << "cleared: replenished from the hardware";
  EXPECT_EQ(asic_reg_sh_read(0, 0, 0, 0, 0, reg::TstTable, nullptr), ERR_ASIC_SW_OK);
}

}  // namespace
