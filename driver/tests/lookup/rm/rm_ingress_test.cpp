// Ingress tables of the resource manager: ECR levels, stations, RPF match,
// PG client, fast DI, learning-cache destination modification.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to the field fixture.
class RmIngress : public FieldBringUp {};

TEST_F(RmIngress, EcrLevelsRoundTripSlotByWord) {
  rm_ecr_lv1_entry lv1{};
  for (u32 i = 0; i < 16; ++i) {
    // i % 8 keeps each type in 0..7, inside its three bits.
    lv1.ecr_type[i] = static_cast<u8>(i % 8);
    lv1.station_index[i] = 0x1000 + i;
  }
  ASSERT_EQ(tev_rm_write_lv1_ecr_table(0, 0, 63, &lv1), ERR_ASIC_SW_OK);
  // Each of the 16 slots has its own word, with the type at bit 16 and the station index in the
  // low 16 bits; slot 3 gives 3 << 16 | 0x1003 = 0x31003.
  for (u32 i = 0; i < 16; ++i)
    EXPECT_EQ(word(reg::IgrEcrFirstLevelTable, 63, i), (i % 8) << 16 | (0x1000 + i)) << i;
  rm_ecr_lv1_entry back{};
  ASSERT_EQ(tev_rm_read_lv1_ecr_table(0, 0, 63, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(0, memcmp(&back, &lv1, sizeof back));

  rm_ecr_lv2_entry lv2{};
  // Slot 15 lands in word 15 and holds a full 16-bit index; slot 0 keeps its 7.
  lv2.station_index[15] = 0xFFFF;
  lv2.station_index[0] = 7;
  ASSERT_EQ(tev_rm_write_lv2_ecr_table(0, 0, 255, &lv2), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IgrEcrSecondLevelTable, 255, 15), 0xFFFFu);
  rm_ecr_lv2_entry back2{};
  ASSERT_EQ(tev_rm_read_lv2_ecr_table(0, 0, 255, &back2), ERR_ASIC_SW_OK);
  EXPECT_EQ(0, memcmp(&back2, &lv2, sizeof back2));

  // A type wider than its three bits: nothing written.
  lv1.ecr_type[5] = 8;
  watch();
  EXPECT_EQ(tev_rm_write_lv1_ecr_table(0, 0, 1, &lv1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_TRUE(kelfault::writes().empty());
}

TEST_F(RmIngress, StationReplicationFlags) {
  struct row {
    u32 flag;
    u8 value;
    u32 bitmap;
  };
  // Flag numbers do not follow bit order: flag 3 is bit 0, flag 2 bit 1, flag 0 bit 3, flag 4 bit
  // 5, flag 7 bit 6 and flag 8 bit 8. Values 2 and 0xFF set the same single bit that 1 does.
  const row rows[] = {{3, 1, 0x001}, {0, 1, 0x008},    {8, 1, 0x100},
                      {2, 2, 0x002}, {4, 0xFF, 0x020}, {7, 1, 0x040}};
  for (const row& r : rows) {
    rm_station_entry e{};
    e.replication.flag[r.flag] = r.value;
    ASSERT_EQ(tev_rm_write_igr_station_table(0, 0, 9, &e), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::IgrStationTable_replicationBitMap, 9), r.bitmap) << "flag " << r.flag;
    rm_station_entry back{};
    ASSERT_EQ(tev_rm_read_igr_station_table(0, 0, 9, &back), ERR_ASIC_SW_OK);
    // Each of the nine flags comes back as 0 or 1, so a stored 2 or 0xFF reads as 1 and every
    // other flag as 0.
    for (u32 f = 0; f < 9; ++f)
      EXPECT_EQ(back.replication.flag[f], f == r.flag ? 1 : 0) << r.flag << "/" << f;
  }
}

TEST_F(RmIngress, StationRoundTripWordZeroCleared) {
  // Fills the table with a pattern, so any bit the write leaves alone would show.
  poison(reg::IgrStationTable);
  rm_station_entry e{};
  e.rewrite_index = 0xBEEF;
  e.dest_index = 0x1234;
  e.dpu_index = 0x3FF;
  e.generic_label = 0xF;
  e.fd_construction_label = 5;
  e.lookup_skip_id_index = 0xAB;
  e.rcp_service_id = 0x3F;
  e.deja_vu_precheck = 1;
  e.replication.flag[1] = 1;
  const u32 last = geometry(reg::IgrStationTable).numEntries - 1;
  ASSERT_EQ(tev_rm_write_igr_station_table(0, 0, last, &e), ERR_ASIC_SW_OK);
  // Word 0 is written as 0 even though it was filled with the pattern, so the write does not keep
  // whatever the word held before.
  EXPECT_EQ(word(reg::IgrStationTable, last, 0), 0u);
  // Word 2 holds the rewrite index in its high half and the destination index in its low half.
  EXPECT_EQ(word(reg::IgrStationTable, last, 2), 0xBEEF1234u);
  rm_station_entry back;
  // Filled with 0xEE, so any field the read does not set would fail the compare.
  memset(&back, 0xEE, sizeof back);
  ASSERT_EQ(tev_rm_read_igr_station_table(0, 0, last, &back), ERR_ASIC_SW_OK);
  // Only the bytes up to the end of the replication flags are compared; the bytes after them are
  // not.
  EXPECT_EQ(0, memcmp(&back, &e, offsetof(rm_station_entry, replication) + sizeof e.replication));

  // The raw form keeps words 2 and 3 and only the DPU index of word 1.
  const u32 raw[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0x11112222, 0x33334444};
  ASSERT_EQ(tev_rm_write_igr_station_table_raw(0, 0, 3, raw), ERR_ASIC_SW_OK);
  // Words 0 and 1 were all ones; word 0 becomes 0 and word 1 keeps only its low ten bits, 0x3FF.
  const u32 want[4] = {0, 0x3FF, 0x11112222, 0x33334444};
  for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(reg::IgrStationTable, 3, w), want[w]) << w;

  // Refusals before any access: null records, and the every-entry number,
  // which the access layer would take as every station.
  watch();
  EXPECT_EQ(tev_rm_write_igr_station_table_raw(0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_rm_write_igr_station_table(0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_rm_write_igr_station_table(0, 0, 0xFFFF, &e), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rm_write_igr_station_table_raw(0, 0, 0xFFFF, raw), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  const rm_pg_ad_entry ad{};
  EXPECT_EQ(tev_rm_write_pg_ad_table(0, 0, 0xFFFF, &ad), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // The every-entry number is refused both as the instance, the third argument, and as the entry,
  // the fourth.
  EXPECT_EQ(tev_rm_clear_rpf_suppression_leak_table(0, 0, 0, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rm_clear_rpf_suppression_leak_table(0, 0, 0xFFFF, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);

  // A failed read clears the record and returns the status.
  kelfault::fail_nth("asic_reg_read", reg::IgrStationTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rm_read_igr_station_table(0, 0, last, &back), ERR_ASIC_HW_DEVICE_ACCESS);
  // The record held the values read earlier; the failed read clears it rather than leaving them.
  EXPECT_EQ(back.rewrite_index, 0u);
}

TEST_F(RmIngress, RpfMatchSlotsInWordFourteenDown) {
  // All ones, so any bit the write does not set itself would show.
  poison(reg::IgrRpfMatchTable, 0xFFFFFFFF);
  rm_rpf_match_entry e{};
  for (u32 i = 0; i < 16; ++i) e.le_index[i] = static_cast<u16>(0x100 + i);
  e.le_index[3] = 0;
  e.le_index[15] = 0xFFF;
  e.incomplete = 1;
  ASSERT_EQ(tev_rm_write_rpf_match_table(0, 0, 0, &e), ERR_ASIC_SW_OK);
  // Slots fill words from 14 downwards, two per word: the even slot in the low half and the odd
  // slot in the high half. Each half holds bit 12 (0x1000) and a 12-bit index.
  EXPECT_EQ(word(reg::IgrRpfMatchTable, 0, 14), (0x1000u | 0x101) << 16 | 0x1000 | 0x100) << "slots 0, 1";
  // A zero index is written as an empty half with bit 12 clear, not as 0x1000.
  EXPECT_EQ(word(reg::IgrRpfMatchTable, 0, 13), 0u << 16 | 0x1000 | 0x102) << "slot 3 inactive";
  EXPECT_EQ(word(reg::IgrRpfMatchTable, 0, 7), (0x1000u | 0xFFF) << 16 | 0x1000 | 0x10E) << "slots 14, 15";
  // The incomplete flag is bit 0 of word 15.
  EXPECT_EQ(word(reg::IgrRpfMatchTable, 0, 15), 1u);
  EXPECT_EQ(word(reg::IgrRpfMatchTable, 0, 0), 0u) << "secondary and unnamed bits written 0";

  rm_rpf_match_entry back{};
  back.le_index[3] = 0xABC;
  ASSERT_EQ(tev_rm_read_rpf_match_table(0, 0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.le_index[3], 0xABC) << "an inactive slot keeps the caller's value";
  EXPECT_EQ(back.le_index[15], 0xFFF);
  EXPECT_EQ(back.le_index[0], 0x100);
  EXPECT_EQ(back.incomplete, 1);

  // 4096 needs 13 bits, one more than the slot has.
  e.le_index[4] = 4096;
  watch();
  EXPECT_EQ(tev_rm_write_rpf_match_table(0, 0, 0, &e), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(RmIngress, PgClientReferenceOrFlowId) {
  struct row {
    rm_pg_client_entry in;
    u32 word;
    rm_pg_client_entry back;  // read into a record of all 0x55
  };
  // Bit 8 follows the first field. With it clear, the low byte carries the last field. With it
  // set, bits 6..7 hold an action code and the low six bits hold the sixth field. When several
  // action flags are set, the earliest wins: row four sets the second and third and writes code 0,
  // and row three sets the third and fourth and writes code 1. The read sets only the flag for the
  // code and leaves the others at 0x55.
  const row rows[] = {
      {{0, 0, 0, 0, 0, 0, 0xFF}, 0x0FF, {0, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF}},
      {{1, 0, 0, 0, 0, 9, 0}, 0x100 | 2 << 6 | 9, {1, 0x55, 0x55, 1, 0x55, 9, 0x55}},
      {{1, 0, 1, 1, 0, 63, 0}, 0x100 | 1 << 6 | 63, {1, 0x55, 1, 0x55, 0x55, 63, 0x55}},
      {{1, 1, 1, 0, 0, 0, 0}, 0x100, {1, 1, 0x55, 0x55, 0x55, 0, 0x55}},
  };
  for (const row& r : rows) {
    ASSERT_EQ(tev_rm_write_pg_client_table(0, 0, 2047, &r.in), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::IgrPgClientTable, 2047), r.word);
    rm_pg_client_entry back;
    memset(&back, 0x55, sizeof back);
    ASSERT_EQ(tev_rm_read_pg_client_table(0, 0, 2047, &back), ERR_ASIC_SW_OK);
    EXPECT_EQ(0, memcmp(&back, &r.back, sizeof back)) << r.word;
  }
  // The action code 3 sets no action flag.
  poke(reg::IgrPgClientTable, 1, 0, 0x100 | 3 << 6);
  rm_pg_client_entry back{};
  ASSERT_EQ(tev_rm_read_pg_client_table(0, 0, 1, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.action0 | back.action1 | back.action2, 0);
}

TEST_F(RmIngress, FastDiCarriesFlagsFourToSeven) {
  rm_fast_di_entry e{};
  // All nine flags are set, then flags 5 and 7 are cleared; only flags 4 to 7 reach the word.
  for (u8& f : e.flags.flag) f = 1;
  e.flags.flag[5] = 0;
  e.flags.flag[7] = 0;
  ASSERT_EQ(tev_rm_write_igr_fast_di_table(0, 0, 511, &e), ERR_ASIC_SW_OK);
  // Flag k goes to bit k + 1: flag 4 to bit 5 and flag 6 to bit 7, giving 0x80 | 0x20 = 0xA0.
  EXPECT_EQ(word(reg::IgrUnicastFlowReplicationBitMapTable, 511), 0xA0u) << "flags 4 and 6";
  // 0x1AF sets bits 0..3, 5, 7 and 8; only bits 5 and 7 map to flags, so the read ignores the
  // rest.
  poke(reg::IgrUnicastFlowReplicationBitMapTable, 511, 0, 0x1AF);
  rm_fast_di_entry back;
  memset(&back, 0x77, sizeof back);
  ASSERT_EQ(tev_rm_read_igr_fast_di_table(0, 0, 511, &back), ERR_ASIC_SW_OK);
  const u8 want[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
  EXPECT_EQ(0, memcmp(back.flags.flag, want, 9));
  // The read zeroes the spare bytes, which had been filled with 0x77.
  for (u8 b : back.unused) EXPECT_EQ(b, 0);
  // A read past the table is refused rather than reading another memory.
  EXPECT_EQ(tev_rm_read_igr_fast_di_table(0, 0, 512, &back), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(RmIngress, SmallTablesAndRegisters) {
  // Only 0xC000..0xC0FF count as indirect; 0x1C000 is refused too, so the bits above 16 are
  // checked as well.
  for (u32 i : {0xC000u, 0xC0FFu, 0xC080u}) EXPECT_EQ(tev_rm_is_si_indir_index(i), 1u) << i;
  for (u32 i : {0xBFFFu, 0xC100u, 0u, 0x1C000u}) EXPECT_EQ(tev_rm_is_si_indir_index(i), 0u) << i;

  const u32 si = 0xC0DE;
  ASSERT_EQ(tev_rm_write_si_ind_table(0, 0, 255, &si), ERR_ASIC_SW_OK);
  u32 si_back = 0;
  ASSERT_EQ(tev_rm_read_si_ind_table(0, 0, 255, &si_back), ERR_ASIC_SW_OK);
  EXPECT_EQ(si_back, si);
  const u16 ri = 0xFFFF;
  ASSERT_EQ(tev_rm_write_igr_riet_table(0, 0, 4095, &ri), ERR_ASIC_SW_OK);
  u16 ri_back = 0;
  ASSERT_EQ(tev_rm_read_igr_riet_table(0, 0, 4095, &ri_back), ERR_ASIC_SW_OK);
  EXPECT_EQ(ri_back, ri);

  const rm_diexp_entry di{3, 0xFFF, 0xFFFF};
  ASSERT_EQ(tev_rm_write_igr_diexp_table(0, 0, 7, &di), ERR_ASIC_SW_OK);
  // The three values fill 2 + 12 + 16 = 30 bits, giving 0x3FFFFFFF.
  EXPECT_EQ(word(reg::IgrDestIndexExpansionTable, 7), 0x3FFFFFFFu);
  // Index 7 is accepted and 8 is refused.
  EXPECT_EQ(tev_rm_write_igr_diexp_table(0, 0, 8, &di), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  const rm_pg_ad_entry ad{1, 0x1FFF, 0xFFFF, 0xFFF, 0x3F, 0x3F, 3};
  ASSERT_EQ(tev_rm_write_pg_ad_table(0, 0, 63, &ad), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IgrPgAd, 63, 0), 0x9FFFFFFFu);
  EXPECT_EQ(word(reg::IgrPgAd, 63, 1), 0x0FFF3FFFu);
  rm_pg_ad_entry ad_back{};
  ASSERT_EQ(tev_rm_read_pg_ad_table(0, 0, 63, &ad_back), ERR_ASIC_SW_OK);
  EXPECT_EQ(ad_back.dest_client_id_or_afd_label, 0x1FFF);
  EXPECT_EQ(ad_back.security_association_index, 0xFFF);
  EXPECT_EQ(ad_back.forwarding_mode, 3);

  // The learning-cache register is written even when one index is too wide.
  const rm_lc_dmi_entry dmi{0x3F, 0x40, 1};
  EXPECT_EQ(tev_rm_write_igr_learning_cache_dmi(0, 0, &dmi), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Only 0x3F in the low bits and the 1 at bit 16 are in the word; the too-wide 0x40 leaves no
  // bits, yet the write still took place.
  EXPECT_EQ(word(reg::IgrLearningCacheDestModIndexes), 0x1003Fu);
  rm_lc_dmi_entry dmi_back{};
  ASSERT_EQ(tev_rm_read_igr_learning_cache_dmi(0, 0, &dmi_back), ERR_ASIC_SW_OK);
  EXPECT_EQ(dmi_back.learn1, 0x3F);
  EXPECT_EQ(dmi_back.learn3, 1);
  const u8 sel = 2;
  ASSERT_EQ(tev_rm_write_igr_lc_general_copy_to_cpu(0, 0, &sel), ERR_ASIC_SW_OK);
  u8 sel_back = 0;
  ASSERT_EQ(tev_rm_read_igr_lc_general_copy_to_cpu(0, 0, &sel_back), ERR_ASIC_SW_OK);
  EXPECT_EQ(sel_back, 2);

  u16 inst = 0;
  u32 entries = 0;
  // The reported sizes, 2 instances of 2048 entries, are the bounds used by the clear below.
  ASSERT_EQ(tev_rm_get_rpf_suppression_leak_table_size(&inst, &entries), ERR_ASIC_SW_OK);
  EXPECT_EQ(inst, 2);
  EXPECT_EQ(entries, 2048u);
  poke(reg::IgrRpfSuppressionLeakTable, 2047, 0, 0xFFFFFFFF, 0, 1);
  // Clears the last entry of instance 1, which the poke above set to all ones.
  ASSERT_EQ(tev_rm_clear_rpf_suppression_leak_table(0, 0, 1, 2047), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IgrRpfSuppressionLeakTable, 2047, 0, 0, 1), 0u);

  // These calls take no arguments and just return OK.
  EXPECT_EQ(tev_rm_write_ste_station_table(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_rm_core_switching_enable(), ERR_ASIC_SW_OK);
}

}  // namespace
