// Flow-monitoring geometry, configuration registers and initialisation.
#include <algorithm>
#include <iterator>

#include "nfl_fixture.h"

namespace {

class NflGeometry : public Nfl {};

// Before tev_nfl_init the geometry table is empty, so every flat index, from the first to the last
// valid one, is refused. The sentinel 77 shows the bank output is never written, and the attribute
// AD read is refused without a single register access.
TEST_F(NflGeometry, EveryFlatIndexIsRefusedBeforeTheInitialisation) {
  for (u32 flat : {0u, 4095u, 16384u, 16895u}) {
    u32 bank = 77;
    EXPECT_EQ(tev_nfl_get_bank_from_index(flat, &bank), ERR_ASIC_SW_INVALID_PARAM) << flat;
    EXPECT_EQ(bank, 77u);
  }
  watch();
  tev_nfl_attrib_ad ad{};
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_attrib_ad(0, 0, 1, 0, &ad), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(NflGeometry, TheInitialisationFillsTheGeometryFromTheDatabase) {
  init();
  // Positions 0 to 3 hold the four 4096-entry bank depths, 9 and 10 the two 256-entry overflow
  // depths, and 11 the maximum 16896 = 4 × 4096 + 2 × 256. Positions 4 to 8 climb 4096, 8192,
  // 12288, 16384, 16640.
  const u32 want[12] = {4096, 4096, 4096, 4096, 4096, 8192, 12288, 16384, 16640, 256, 256, 16896};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), std::begin(g_tev_nfl_const)));
  // The test reset puts the table back to zero.
  tev::reset_for_tests();
  EXPECT_TRUE(
      std::all_of(std::begin(g_tev_nfl_const), std::end(g_tev_nfl_const), [](u32 v) { return v == 0; }));
}

// Worked bounds: banks 0 to 3 cover 4096 flat indexes each, so 12287 is the last index of bank 2.
// Areas 4 and 5 take the 256 indexes from 16384 and from 16640. 16896 is the first index refused,
// and the bank output then keeps its sentinel 99.
TEST_F(NflGeometry, FlatIndexesMapToTheirAreas) {
  init();
  const struct {
    u32 flat;
    tev_status st;
    u32 bank;
  } rows[] = {{0, 0, 0},
              {4095, 0, 0},
              {4096, 0, 1},
              {12287, 0, 2},
              {16383, 0, 3},
              {16384, 0, 4},
              {16639, 0, 4},
              {16640, 0, 5},
              {16895, 0, 5},
              {16896, ERR_ASIC_SW_INVALID_PARAM, 99},
              {0xFFFFFFFF, ERR_ASIC_SW_INVALID_PARAM, 99}};
  for (const auto& r : rows) {
    u32 bank = 99;
    EXPECT_EQ(tev_nfl_get_bank_from_index(r.flat, &bank), r.st) << r.flat;
    EXPECT_EQ(bank, r.bank) << r.flat;
  }
  EXPECT_EQ(tev_nfl_get_bank_from_index(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NflGeometry, DepthQueries) {
  init();
  const struct {
    u32 bank;
    tev_status st;
    u32 size, upto;
  } rows[] = {{0, 0, 4096, 4096}, {1, 0, 4096, 8192}, {3, 0, 4096, 16384},
              {4, 0, 256, 0},     {5, 0, 256, 0},     {6, ERR_ASIC_SW_INVALID_PARAM, 0, 0}};
  for (const auto& r : rows) {
    // The sentinel 5 shows that a refused query still writes 0 to its output. The running total is
    // only answered for banks 0 to 3 and includes the bank asked for, so bank 1 gives 4096 + 4096
    // = 8192.
    u32 size = 5, upto = 5;
    EXPECT_EQ(tev_get_nfl_flow_table_bank_size(0, r.bank, &size), r.st) << r.bank;
    EXPECT_EQ(size, r.size) << r.bank;
    EXPECT_EQ(tev_get_nfl_table_size_upto_bank(0, r.bank, &upto),
              r.bank < 4 ? tev_status{ERR_ASIC_SW_OK} : tev_status{ERR_ASIC_SW_INVALID_PARAM});
    EXPECT_EQ(upto, r.upto) << r.bank;
  }
  u32 v = 0;
  EXPECT_EQ(tev_get_nfl_ovf_bank_index(0, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 16384u);
  EXPECT_EQ(tev_get_nfl_ovf_bank_index(0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 16640u);
  EXPECT_EQ(tev_get_nfl_table_max(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 16896u);
  // A failed query stops the sum where it is.
  kelfault::fail_nth("asic_get_reg_num_entries", bank(1).lvl0, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_get_nfl_table_size_upto_bank(0, 3, &v), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(v, 8192u);
  v = 7;
  // Bank 4 is refused and the output keeps 7, while bank 3 is accepted with two hashes.
  EXPECT_EQ(tev_nfl_get_num_hashes(4, &v), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(tev_nfl_get_num_hashes(3, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 2u);
}

// The rows trace one bit layout: row in bits 0–8, way in 9–10, hash in 11, bank in 12–13 and flag
// in 14. For example 0x0A05 = 0x800 + 0x200 + 5 gives hash 1, way 1 and row 5. No initialisation
// is needed for the split.
TEST_F(NflGeometry, HashIndexSplits) {
  const struct {
    u32 index;
    tev_nfl_hash_idx_info want;
  } rows[] = {{0x7FFF, {1, 3, 1, 3, 511}}, {0x0A05, {0, 0, 1, 1, 5}}, {0x3200, {0, 3, 0, 1, 0}}};
  for (const auto& r : rows) {
    // Each field starts at 9, so a field the split fails to write fails its check.
    tev_nfl_hash_idx_info got{9, 9, 9, 9, 9};
    EXPECT_EQ(tev_nfl_get_hash_idx_info(r.index, &got), ERR_ASIC_SW_OK);
    EXPECT_EQ(got.flag, r.want.flag) << r.index;
    EXPECT_EQ(got.bank, r.want.bank) << r.index;
    EXPECT_EQ(got.hash, r.want.hash) << r.index;
    EXPECT_EQ(got.way, r.want.way) << r.index;
    EXPECT_EQ(got.row, r.want.row) << r.index;
  }
  EXPECT_EQ(tev_nfl_get_hash_idx_info(1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Without tev_nfl_init the list still carries the 16896 maximum. The 0xEE fills show which slots
// the call leaves alone: value 31 and flags 5, 7 and 8 among the checked ones.
TEST_F(NflGeometry, CapabilitiesKeepTheUntouchedPositions) {
  tev_nfl_capability_list cap;
  std::fill(std::begin(cap.value), std::end(cap.value), 0xEEEEEEEE);
  std::fill(std::begin(cap.flag), std::end(cap.flag), u8{0xEE});
  EXPECT_EQ(tev_nfl_get_capability_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(cap.value[0], 2u);
  EXPECT_EQ(cap.value[10], 16896u);
  EXPECT_EQ(cap.value[25], 602409638u);
  EXPECT_EQ(cap.value[30], 16384u);
  EXPECT_EQ(cap.value[31], 0xEEEEEEEEu);
  EXPECT_EQ(cap.value[34], 512u);
  const u8 flags[10] = {1, 1, 1, 1, 1, 0xEE, 1, 0xEE, 0xEE, 1};
  EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(cap.flag)));
  EXPECT_EQ(tev_nfl_get_capability_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NflGeometry, EnableRegisterWritesNothingWhenAFlagDoesNotFit) {
  u8 rec[6] = {1, 0, 1, 0, 1, 1};
  ASSERT_EQ(tev_nfl_rw_nfl_enable_reg(0, 0, 1, rec), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflEnable_postRewriteFrameLengthEn), 1u);
  EXPECT_EQ(get(fld::NflEnable_ingressNflEnable), 1u);
  EXPECT_EQ(get(fld::NflEnable_egressL3LengthEnable), 1u);
  EXPECT_EQ(get(fld::NflEnable_systemTimeGlobalTimeEn), 0u);
  const u32 before = word(reg::NflEnable);
  // A flag of 2 cannot fit its one-bit field, so the whole record is refused before any write. The
  // register keeps the word the first record left, and reading back returns the six flags written
  // first.
  u8 bad[6] = {0, 2, 0, 0, 0, 0};
  watch();
  EXPECT_EQ(tev_nfl_rw_nfl_enable_reg(0, 0, 1, bad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(word(reg::NflEnable), before);
  u8 back[6] = {};
  EXPECT_EQ(tev_nfl_rw_nfl_enable_reg(0, 0, 0, back), ERR_ASIC_SW_OK);
  EXPECT_TRUE(std::equal(std::begin(rec), std::end(rec), std::begin(back)));
  EXPECT_EQ(tev_nfl_rw_nfl_enable_reg(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NflGeometry, RecordsWithWordsTheRegisterDoesNotTake) {
  // Hash configuration: words 4 and 5 are neither read nor written.
  u32 cfg[12] = {1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1};
  ASSERT_EQ(tev_nfl_rw_hash_config_reg(0, 0, 1, cfg), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflHashConfig_egress512To42Cfg), 1u);
  EXPECT_EQ(get(fld::NflHashConfig_flowTableBank1Hash0Cfg), 0u);
  EXPECT_EQ(get(fld::NflHashConfig_flowTableBank1Hash1Cfg), 1u);
  EXPECT_EQ(get(fld::NflHashConfig_flowTableBank3Hash1Cfg), 1u);
  u32 back[12];
  std::fill(std::begin(back), std::end(back), 0x55u);
  EXPECT_EQ(tev_nfl_rw_hash_config_reg(0, 0, 0, back), ERR_ASIC_SW_OK);
  // The 0x55 fill survives in words 4 and 5, so the read skips them just as the write does.
  EXPECT_EQ(back[4], 0x55u);
  EXPECT_EQ(back[5], 0x55u);
  EXPECT_EQ(back[7], 1u);
  EXPECT_EQ(back[11], 1u);
  // Context entries: words 3 to 7 are fields 4 down to 0; entry 0xFFFF writes all.
  u32 ctx[8] = {9, 9, 9, 0x30004, 3, 2, 1, 0x3FFFF};
  ASSERT_EQ(tev_nfl_rw_igr_netflow_context_table(0, 0, 1, 0xFFFF, ctx), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 4095u}) {
    EXPECT_EQ(get(fld::IgrNetflowContextTable_igrNetflowContextFields4, e), 0x30004u);
    EXPECT_EQ(get(fld::IgrNetflowContextTable_igrNetflowContextFields0, e), 0x3FFFFu);
    // Field 5 has no word in the record and words 0 to 2 are ignored, so it stays 0 on both the
    // first and the last entry.
    EXPECT_EQ(get(fld::IgrNetflowContextTable_igrNetflowContextFields5, e), 0u);
  }
  // Table configuration: words 2 to 7; region 3 written 0.
  put(fld::IgrNetflowTableConfiguration_region3Enable, 1);
  // The 7s in words 0 and 1 go to no field. The preset region 3 enable proves that region is
  // written rather than skipped.
  u32 tc[8] = {7, 7, 1, 0, 0, 1, 1, 1};
  ASSERT_EQ(tev_nfl_rw_igr_netflow_table_configuration(0, 0, 1, tc), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrNetflowTableConfiguration_region2Mixed), 1u);
  EXPECT_EQ(get(fld::IgrNetflowTableConfiguration_region1Enable), 1u);
  EXPECT_EQ(get(fld::IgrNetflowTableConfiguration_region0Enable), 1u);
  EXPECT_EQ(get(fld::IgrNetflowTableConfiguration_region3Enable), 0u);
}

TEST_F(NflGeometry, GlobalTimeMovesAsTwoHalves) {
  u64 t = 0x123456789ABCDEF0;
  // The high half 0x12345678 and the low half 0x9ABCDEF0 go to two fields, and the read joins them
  // back into the same 64-bit value.
  ASSERT_EQ(tev_nfl_rw_global_time_reg(0, 0, 1, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflGlobalTime_globalTimeHi), 0x12345678u);
  EXPECT_EQ(get(fld::NflGlobalTime_globalTimeLo), 0x9ABCDEF0u);
  u64 back = 0;
  EXPECT_EQ(tev_nfl_rw_global_time_reg(0, 0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, t);
  // A failed half leaves the caller's time alone.
  kelfault::fail_nth("asic_reg_field_read", reg::NflGlobalTime, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  // The second field read fails, so no half-built value may be stored: back keeps 5.
  back = 5;
  EXPECT_EQ(tev_nfl_rw_global_time_reg(0, 0, 0, &back), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(back, 5u);
  EXPECT_EQ(tev_nfl_rw_global_time_reg(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NflGeometry, FieldAccessorsAndBounds) {
  u32 map = 0xA;
  EXPECT_EQ(tev_nfl_rw_global_bank_map_reg(0, 0, 1, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflGlobalBankMap_banksAssignedToIngress), 0xAu);
  u32 hashes[2] = {0x1111, 0x2222};
  EXPECT_EQ(tev_nfl_rw_egr_netflow_hash_config(0, 0, 1, hashes), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EgrNetflowHashConfig_rightHash), 0x1111u);
  EXPECT_EQ(get(fld::EgrNetflowHashConfig_leftHash), 0x2222u);
  // The low 16 bits of the station value only.
  EXPECT_EQ(tev_nfl_wr_station_index_nds_cfg(0, 0, 0xABCD1234), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflGen16Num0NdsCfg_dynamicCreateValue), 0x1234u);
  // Lookup entries past the table are refused both ways.
  u32 v = 3;
  // The trailing 1 selects the flowMaskTableIndex1 field, as the next check shows. Entry 1023 is
  // the last one, and 1024 is refused for reads and writes alike.
  EXPECT_EQ(tev_nfl_rw_nfl_lookup_table(0, 0, 1, 1023, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NflLookupTable_flowMaskTableIndex1, 1023), 3u);
  EXPECT_EQ(tev_nfl_rw_nfl_lookup_table(0, 0, 1, 1024, &v, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_rw_nfl_lookup_table(0, 0, 0, 1024, &v, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // Each row breaks one limit: bank below 4, hash below 2 or way below 4. Every refusal happens
  // before any register access.
  const struct { u32 bank, hash, way; } bad[] = {{4, 0, 0}, {0, 2, 0}, {0, 0, 4}};
  watch();
  for (const auto& b : bad)
    EXPECT_EQ(tev_nfl_clear_hash_entries(0, 0, b.bank, b.hash, b.way), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(NflGeometry, StatisticsAddresses) {
  u32 out[10];
  std::fill(std::begin(out), std::end(out), 0xEEEEEEEEu);
  EXPECT_EQ(tev_nfl_get_stats_src_base_addr(0, 0, out), ERR_ASIC_SW_OK);
  // Areas 0 to 5 land in output words 0, 2, 4, 6, 8 and 9, while the odd words 1, 3, 5 and 7 keep
  // their fill.
  const u32 word_of[6] = {0, 2, 4, 6, 8, 9};
  for (u32 a = 0; a < 6; ++a) EXPECT_EQ(out[word_of[a]], addr(area(a).count)) << a;
  for (u32 w : {1u, 3u, 5u, 7u}) EXPECT_EQ(out[w], 0xEEEEEEEEu);
  u32 bob = 0;
  // Direction 1 answers the ingress statistics FIFO address, and 0 the egress one.
  EXPECT_EQ(tev_nfl_get_stats_bob_addr(0, 0, 1, &bob), ERR_ASIC_SW_OK);
  EXPECT_EQ(bob, addr(reg::NflNflIngressStatisticsBobFifoBobData));
  EXPECT_EQ(tev_nfl_get_stats_bob_addr(0, 0, 0, &bob), ERR_ASIC_SW_OK);
  EXPECT_EQ(bob, addr(reg::NflNflEgressStatisticsBobFifoBobData));
  EXPECT_EQ(tev_nfl_get_stats_bob_addr(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(NflGeometry, InitialisationStartState) {
  // The poisoned hash tables, count AD, overflow, BCAM and level registers must come back zeroed
  // at their corner entries. The bank 2 attribute AD and the bank 3 time AD stay poisoned.
  poison(nfl_gen::nfl_hash_table[0][0][0].reg);
  poison(nfl_gen::nfl_hash_table[3][1][3].reg);
  poison(reg::NflFlowTableBank1CountAd);
  poison(reg::NflFlowTableEgressOvfMiscAd);
  poison(reg::EgrNetflowOverflowBcamTable);
  poison(bank(2).lvl0);
  poison(bank(3).lvl1);
  // Banks 2 and 3 keep their AD.
  poison(reg::NflFlowTableBank2AttribAd);
  poison(reg::NflFlowTableBank3TimeAd);
  // Entry 16 of the second lookup field holds 0x2A before init and keeps it, so init writes the
  // first field alone.
  put(fld::NflLookupTable_flowMaskTableIndex1, 0x2A, 16);
  put(fld::NflGlobalTime_globalTimeLo, 99);
  init();
  for (u16 r : {nfl_gen::nfl_hash_table[0][0][0].reg, nfl_gen::nfl_hash_table[3][1][3].reg,
                u16{reg::NflFlowTableBank1CountAd}, u16{reg::NflFlowTableEgressOvfMiscAd},
                u16{reg::EgrNetflowOverflowBcamTable}, bank(2).lvl0, bank(3).lvl1})
    EXPECT_TRUE(corners_hold(r, 0));
  EXPECT_TRUE(still_poisoned(reg::NflFlowTableBank2AttribAd));
  EXPECT_TRUE(still_poisoned(reg::NflFlowTableBank3TimeAd));
  // Init sets the first lookup field to entry / 16: 0 for entries 0 to 15, 1 for entry 16, and
  // 1023 / 16 = 63 for the last entry.
  const struct { u32 entry, mask; } lookups[] = {{0, 0}, {15, 0}, {16, 1}, {1023, 63}};
  for (const auto& l : lookups)
    EXPECT_EQ(get(fld::NflLookupTable_flowMaskTableIndex0, l.entry), l.mask) << l.entry;
  EXPECT_EQ(get(fld::NflLookupTable_flowMaskTableIndex1, 16), 0x2Au);
  EXPECT_EQ(get(fld::NflGlobalTime_globalTimeLo), 0u);
}

TEST_F(NflGeometry, InitialisationGoesOnAfterAFailureAndReportsIt) {
  // A failed write of the first hash table and a failed depth query of bank 2 do not stop init. It
  // returns both codes ORed together and goes on to write the next table.
  kelfault::fail_nth("asic_reg_write", nfl_gen::nfl_hash_table[0][0][0].reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_nth("asic_get_reg_num_entries", bank(2).lvl0, 1, ERR_ASIC_SW_REG_INVALID);
  poison(nfl_gen::nfl_hash_table[0][0][0].reg);
  poison(nfl_gen::nfl_hash_table[0][0][1].reg);
  EXPECT_EQ(tev_nfl_init(0, 0), ERR_ASIC_HW_DEVICE_ACCESS | ERR_ASIC_SW_REG_INVALID);
  EXPECT_TRUE(still_poisoned(nfl_gen::nfl_hash_table[0][0][0].reg));
  EXPECT_TRUE(corners_hold(nfl_gen::nfl_hash_table[0][0][1].reg, 0));
  // 32 hash tables, 3 egress tables and 16 AD memories written whole.
  EXPECT_EQ(kelfault::calls("asic_reg_write"), 32u + 3 + 16 + 1);
  // Bank 2's failed depth query counts it as empty.
  EXPECT_EQ(g_tev_nfl_const[2], 0u);
  // The maximum stays 16896 even though bank 2 counts as empty.
  EXPECT_EQ(g_tev_nfl_const[11], 16896u);
}

TEST_F(NflGeometry, StubsAnswerWithoutHardware) {
  // Each of these calls returns success without a single register access, and the LVX field query
  // answers 1.
  watch();
  u32 v = 0;
  EXPECT_EQ(tev_nfl_rw_nfl_flow_table_content_ad(0, 0, 1, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_app_id_ingress_write_tcam_ad(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_app_id_egress_read_tcam_ad(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_app_id_write_priority(0, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nfl_global_bank_map_enable_reg(0, 0, 1, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nfl_lvx_field_supported(0, 0), 1u);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
