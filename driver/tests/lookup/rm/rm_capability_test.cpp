// Capability lists and the replication manager's table depths.
#include "tev_field_fixture.h"

namespace {

class RmCapability : public FieldBringUp {};

// This sentinel marks words that the function under test did not write.
constexpr u32 kUnset = 0xEEEEEEEE;

TEST_F(RmCapability, ResourceManagerListAndPartialFill) {
  const u32 want[39] = {16384, 16384, 4096, 512, 4096, 128,    2048,   4096, 0,   0,  1,   0,     8,
                        4,     2,     4,    16,  32,   64,     8,      1024, 256, 32, 8,   16384, 16,
                        8,     8,     3,    256, 64,   0xC000, 0xC0FF, 44,   0,   0,  256, 64,    8};
  rm_cap_attr_feat_list cap;
  // The list is prefilled with kUnset so that any word the fill skips shows up.
  std::fill(std::begin(cap.word), std::end(cap.word), kUnset);
  ASSERT_EQ(tev_get_rm_cap_attr_feat_list(&cap), ERR_ASIC_SW_OK);
  for (u32 k = 0; k < 39; ++k) EXPECT_EQ(cap.word[k], want[k]) << "word " << k;

  // A table the database lacks ends the fill at its query.
  struct row {
    u16 reg;
    std::vector<u32> filled;  // words written before the failing query
  };
  auto range = [](u32 a, u32 b) {
    std::vector<u32> v;
    for (u32 k = a; k <= b; ++k) v.push_back(k);
    return v;
  };
  std::vector<u32> before_station = range(0, 9);
  for (u32 k = 20; k <= 23; ++k) before_station.push_back(k);
  // Failing the first table query leaves every word unset. Failing the station table leaves only
  // words 0..9 and 20..23 filled, so the fill does not go in word order. Failing the span port map
  // fills all but word 38.
  const row rows[] = {{reg::FrwRewriteIndexMappingTable, {}},
                      {reg::IgrStationTable, before_station},
                      {reg::AqmRepSpanPortMap, range(0, 37)}};
  for (const row& r : rows) {
    kelfault::reset();
    kelfault::fail_nth("asic_get_reg_num_entries", r.reg, 1, ERR_ASIC_SW_REG_INVALID);
    std::fill(std::begin(cap.word), std::end(cap.word), kUnset);
    EXPECT_EQ(tev_get_rm_cap_attr_feat_list(&cap), ERR_ASIC_SW_REG_INVALID);
    for (u32 k = 0; k < 39; ++k) {
      const bool filled = std::find(r.filled.begin(), r.filled.end(), k) != r.filled.end();
      EXPECT_EQ(cap.word[k], filled ? want[k] : kUnset) << r.reg << " word " << k;
    }
  }
  EXPECT_EQ(tev_get_rm_cap_attr_feat_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(RmCapability, ReplicationListAndDepths) {
  rrm_capability_list cap;
  std::fill(std::begin(cap.word), std::end(cap.word), kUnset);
  ASSERT_EQ(tev_rrm_get_capability_list(&cap), ERR_ASIC_SW_OK);
  const u32 want[22] = {16384, 7168, 12,   12,   512,  38,   2048, 2048, 2048, 2048, 2048,
                        2048,  2048, 2048, 2048, 2048, 8192, 8192, 6,    4,    8,    8191};
  for (u32 k = 0; k < 22; ++k) EXPECT_EQ(cap.word[k], want[k]) << "word " << k;

  // A failed depth query stops the list where it is, printing only while prints are on.
  tev_print_enabled = 1;
  testing::internal::CaptureStdout();
  std::fill(std::begin(cap.word), std::end(cap.word), kUnset);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::AqmRepExpTable, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_rrm_get_capability_list(&cap), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nFailed to get AqmRepExpTable num of entries, eCode=16\n");
  tev_print_enabled = 0;
  // The list stops at the failing depth query: word 0 is filled and word 1 is not.
  EXPECT_EQ(cap.word[0], 16384u);
  EXPECT_EQ(cap.word[1], kUnset);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::FrwRewriteData3Table, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_rrm_get_capability_list(&cap), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.word[6], kUnset) << "no table depth written";

  // All twelve tables are asked even after a failure.
  u32 tables[12];
  std::fill(std::begin(tables), std::end(tables), kUnset);
  kelfault::reset();
  // Unlike the capability lists, this query does not stop at a failure. Table 0 is left unset, but
  // table 11 still gets its depth.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::FrwRewriteData0Table, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_rrm_get_frw_rewrite_data_table(0, tables), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tables[0], kUnset);
  EXPECT_EQ(tables[11], 8192u);

  u32 first = 1, second = 1, n = 0;
  // A null second pointer is refused before first is written, so first keeps its 1.
  EXPECT_EQ(tev_rrm_get_rcp_port_info(&first, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(first, 1u);
  ASSERT_EQ(tev_rrm_get_rcp_port_info(&first, &second), ERR_ASIC_SW_OK);
  EXPECT_EQ(first, 88u);
  EXPECT_EQ(second, 4u);
  ASSERT_EQ(tev_rrm_get_frw_num_data_tables(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 12u);
  ASSERT_EQ(tev_rrm_get_aqm_repexp_table(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 7168u);
}

TEST_F(RmCapability, FeatureLists) {
  sec_capability_list sec;
  // Filling with 0xFF first shows that every byte from flag to the end of the struct is written as
  // zero.
  memset(&sec, 0xFF, sizeof sec);
  ASSERT_EQ(tev_sec_get_capability_list(&sec), ERR_ASIC_SW_OK);
  const u32 want[9] = {512, 4, 512, 4, 512, 4, 512, 4, 0};
  EXPECT_EQ(0, memcmp(sec.word, want, sizeof want));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&sec);
  for (size_t i = offsetof(sec_capability_list, flag); i < sizeof sec; ++i) EXPECT_EQ(bytes[i], 0) << i;

  l3_capability_list l3;
  ASSERT_EQ(tev_l3_get_capability_list(&l3), ERR_ASIC_SW_OK);
  EXPECT_EQ(l3.word[0], 16u);
  EXPECT_EQ(l3.word[1], 16384u);
  EXPECT_EQ(l3.word[3], 2u);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::FrwRewriteIndexMappingTable, 1,
                     ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_l3_get_capability_list(&l3), ERR_ASIC_SW_REG_INVALID);
  // The failed query in the L3 list writes 0 to word 1 rather than leaving the 16384 from the
  // previous call.
  EXPECT_EQ(l3.word[1], 0u);

  l2_capability_list l2;
  l3m_capability_list l3m;
  ASSERT_EQ(tev_l2_get_capability_list(&l2), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_l3m_get_capability_list(&l3m), ERR_ASIC_SW_OK);
  EXPECT_EQ(l2.word[0], 16384u);
  EXPECT_EQ(l3m.word[2], 7168u);
  // eecr and sgt start at 9, so the total of 2 shows that each output was overwritten.
  u16 nat = 0, eecr = 9;
  u8 dns = 0, sgt = 9;
  ASSERT_EQ(tev_nat_get_capability_list(&nat) | tev_eecr_get_capability_list(&eecr) |
                tev_dns_get_capability_list(&dns) | tev_sgt_caching_get_capability_list(&sgt),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(nat + eecr + dns + sgt, 2);
  EXPECT_EQ(tev_dns_get_capability_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
