// Micro-flow policers and policer-block settings: profiles, profile selection,
// counters and their clear, QoS-label tables, owner priority, refresh
// interval, time increment, QoS frame counters and the capability record.
#include "plc_fixture.h"

namespace {

using F = kel_field_ref;
// The same status aliases as the aggregate tests.
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
                     NUL = ERR_ASIC_SW_NULL_PARAM, FAULT = ERR_ASIC_HW_DEVICE_ACCESS;
// Micro-flow entries have one field per name, with no family indexed by half.
#define MF(name) fld::PlcConfigTableMF_##name

// Unlike the aggregate burst, the micro-flow burst is cut down to whole 64-byte units and not
// clamped. So 63 bytes give 0, 100 give 1 and 16777215 give 0x3FFFF. 16777216 would need 0x40000
// units and is refused as WIDE.
TEST_F(Plc, ProfilesAreBuiltFromZeroWithTheBurstTruncated) {
  const struct {
    u32 burst;
    tev_status status;
    u64 units;
  } rows[] = {{63, OK, 0}, {100, OK, 1}, {64, OK, 1}, {16777215, OK, 0x3FFFF}, {16777216, WIDE, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.burst);
    zemsim_test::reset();
    // A select and a flag chosen before: programming starts from zero.
    ASSERT_EQ(tev_qim_mf_plc_set_markdown_index(0, 0, 9, 3), OK);
    put(MF(ignoreLabel), 1, 9);
    const plc_mf_config c{.burst = r.burst,
                          .rate = 0x7FFF,
                          .chaining_mode = 2,
                          .qos_label_source = 1,
                          .reserved = 0xFFFF,
                          .length = 0,
                          .ignore_label = 0,
                          .drop = 1};
    EXPECT_EQ(tev_qim_program_mf_policer_params(0, 0, 9, &c), r.status);
    if (r.status != OK) {
      EXPECT_EQ(get(MF(qosTableSelect), 9), 3u);  // nothing written
      continue;
    }
    EXPECT_EQ(get(MF(burstSize), 9), r.units);
    EXPECT_EQ(get(MF(rate), 9), 0x7FFFu);
    EXPECT_EQ(get(MF(chainingMode), 9), 2u);
    EXPECT_EQ(get(MF(qosLabelSource), 9), 1u);
    EXPECT_EQ(get(MF(ignoreLabel), 9), 0u);
    EXPECT_EQ(get(MF(drop), 9), 1u);
    EXPECT_EQ(get(MF(qosTableSelect), 9), 0u);
    plc_mf_config back{};
    // reserved is preset and still holds 0xABCD afterwards, so the read leaves that member alone.
    back.reserved = 0xABCD;
    EXPECT_EQ(tev_qim_get_mf_policer_config(0, 0, 9, &back), OK);
    // The read returns the burst in units, not the bytes that were programmed.
    EXPECT_EQ(back.burst, r.units);
    EXPECT_EQ(back.rate, 0x7FFFu);
    EXPECT_EQ(back.chaining_mode, 2);
    EXPECT_EQ(back.qos_label_source, 1);
    EXPECT_EQ(back.drop, 1);
    EXPECT_EQ(back.reserved, 0xABCD);
  }
  const plc_mf_config wide_rate{.burst = 0,
                                .rate = 0x8000,
                                .chaining_mode = 0,
                                .qos_label_source = 0,
                                .reserved = 0,
                                .length = 0,
                                .ignore_label = 0,
                                .drop = 0};
  watch();
  // A rate of 0x8000 is one past the 0x7FFF accepted in the rows above.
  EXPECT_EQ(tev_qim_program_mf_policer_params(0, 0, 9, &wide_rate), WIDE);
  EXPECT_EQ(tev_qim_program_mf_policer_params(0, 0, 9, nullptr), NUL);
  EXPECT_EQ(tev_qim_get_mf_policer_config(0, 0, 9, nullptr), NUL);
  EXPECT_EQ(tev_qim_program_mf_policer_params(0, 0, 0xFFFFFFFF, &wide_rate), OOB);  // never every profile
  // None of the four refused calls above wrote anything.
  EXPECT_EQ(writes_logged(), 0u);

  // The index clears drop; drop sets it; a table past 7 is refused by the field.
  EXPECT_EQ(tev_qim_mf_plc_set_markdown_index(0, 0, 9, 5), OK);
  EXPECT_EQ(get(MF(drop), 9), 0u);
  EXPECT_EQ(get(MF(qosTableSelect), 9), 5u);
  EXPECT_EQ(tev_qim_mf_plc_set_drop(0, 0, 9), OK);
  EXPECT_EQ(get(MF(drop), 9), 1u);
  // drop stays 1, so the width of the index is checked before drop is cleared.
  EXPECT_EQ(tev_qim_mf_plc_set_markdown_index(0, 0, 9, 8), WIDE);
  EXPECT_EQ(get(MF(drop), 9), 1u);
  EXPECT_EQ(tev_qim_mf_plc_set_drop(0, 0, 0xFFFFFFFF), OOB);
}

// The value is written as the whole word: 0x1A5 lands in the word, while the MfProfile field reads
// back only 0xA5. Entry 16383 is the last one accepted.
TEST_F(Plc, ProfileSelectionIsWrittenWhole) {
  EXPECT_EQ(tev_qim_program_plc_mfprofileselecttable(0, 0, 16383, 0x1A5), OK);
  EXPECT_EQ(word(reg::PlcMfProfileSelectTable, 16383), 0x1A5u);
  EXPECT_EQ(get(fld::PlcMfProfileSelectTable_MfProfile, 16383), 0xA5u);
  watch();
  EXPECT_EQ(tev_qim_program_plc_mfprofileselecttable(0, 0, 16384, 1), OOB);
  EXPECT_EQ(tev_qim_program_plc_mfprofileselecttable(0, 0, 0xFFFFFFFF, 1), OOB);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Plc, MicroFlowCountersAndTheirClear) {
  put(fld::PlcColorStatsTableMF_inProfile, 0xFFFFFFFF, 10);
  put(fld::PlcColorStatsTableMF_outProfile, 7, 10);
  plc_mf_stats s{};
  // 0xFFFFFFFF checks that no bit of the in-profile count is lost, and valid comes back as 1.
  EXPECT_EQ(tev_qim_get_mf_policer_stats(0, 0, 10, &s), OK);
  EXPECT_EQ(s.valid, 1);
  EXPECT_EQ(s.in_profile, 0xFFFFFFFFu);
  EXPECT_EQ(s.out_profile, 7u);
  // valid is cleared so the refused read is seen not to touch the record.
  s.valid = 0;
  EXPECT_EQ(tev_qim_get_mf_policer_stats(0, 0, 16384, &s), OOB);  // the overflow table is not read here
  EXPECT_EQ(s.valid, 0);
  EXPECT_EQ(tev_qim_get_mf_policer_stats(0, 0, 0, nullptr), NUL);

  // Clear indices run through the main table (0 to 16383) and on into the overflow table, with
  // index 16384 being overflow entry 0. First 16383 with count 3 clears main 16383 and overflow 0
  // and 1. First 16895 with count 2 clears overflow 511 and then returns INV for 16896. Out of
  // range is INV here, not the OOB of the aggregate clear.
  const struct {
    u32 first, count;
    tev_status status;
    std::vector<u32> main_cleared, overflow_cleared;
  } rows[] = {
      {16383, 3, OK, {16383}, {0, 1}},
      {16895, 2, INV, {}, {511}},
      {5, 0, OK, {}, {}},
      {0xFFFFFFFF, 0xFFFFFFFF, INV, {}, {}},
  };
  const u32 main_probes[] = {0, 5, 16383}, overflow_probes[] = {0, 1, 2, 511};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "first " << r.first << " count " << r.count);
    // Main entries are probed in word 0 and overflow entries in word 1, each with its own value.
    for (u32 e : main_probes) poke(reg::PlcColorStatsTableMF, e, 0, 0x55);
    for (u32 e : overflow_probes) poke(reg::PlcColorStatsTableOvfMF, e, 1, 0x66);
    EXPECT_EQ(tev_qim_clear_mf_policer_stats(0, 0, r.first, r.count), r.status);
    for (u32 e : main_probes) {
      const bool c = std::find(r.main_cleared.begin(), r.main_cleared.end(), e) != r.main_cleared.end();
      EXPECT_EQ(word(reg::PlcColorStatsTableMF, e, 0), c ? 0u : 0x55u) << e;
    }
    for (u32 e : overflow_probes) {
      const bool c =
          std::find(r.overflow_cleared.begin(), r.overflow_cleared.end(), e) != r.overflow_cleared.end();
      EXPECT_EQ(word(reg::PlcColorStatsTableOvfMF, e, 1), c ? 0u : 0x66u) << e;
    }
  }
}

// Green writes the in-profile label table and red the out-of-profile one; entry 40 of table 3
// takes each.
TEST_F(Plc, MicroFlowQosLabelTables) {
  EXPECT_EQ(tev_qim_mf_plc_set_green_qoslabel_table(0, 0, 3, 40, 0x11), OK);
  EXPECT_EQ(tev_qim_mf_plc_set_red_qoslabel_table(0, 0, 3, 40, 0x22), OK);
  EXPECT_EQ(get(fld::PlcQosTableMF_inProfileLabelN[3], 40), 0x11u);
  EXPECT_EQ(get(fld::PlcQosTableMF_outOfProfileLabelN[3], 40), 0x22u);
  u8 v = 0;
  EXPECT_EQ(tev_qim_mf_plc_get_red_qoslabel_table(0, 0, 3, 40, &v), OK);
  EXPECT_EQ(v, 0x22);
  EXPECT_EQ(tev_qim_mf_plc_get_green_qoslabel_table(0, 0, 3, 40, &v), OK);
  EXPECT_EQ(v, 0x11);
  EXPECT_EQ(tev_qim_mf_plc_set_green_qoslabel_table(0, 0, 8, 40, 1), OOB);
  // The null pointer is reported ahead of the out-of-range table 8.
  EXPECT_EQ(tev_qim_mf_plc_get_red_qoslabel_table(0, 0, 8, 40, nullptr), NUL);

  u32 map[256];
  // i ^ 0x80 gives every label a value different from its index.
  for (u32 i = 0; i < 256; ++i) map[i] = i ^ 0x80;
  EXPECT_EQ(tev_qim_set_in_profile_mf_plc_markdown_map(0, 0, map), OK);
  EXPECT_EQ(tev_qim_set_out_profile_mf_plc_markdown_map(0, 0, map), OK);
  for (u32 i : {0u, 99u, 255u}) {
    EXPECT_EQ(get(fld::PlcQosTableMF_inProfileLabelN[0], i), i ^ 0x80);
    EXPECT_EQ(get(fld::PlcQosTableMF_outOfProfileLabelN[0], i), i ^ 0x80);
  }
  EXPECT_EQ(tev_qim_set_out_profile_mf_plc_markdown_map(0, 0, nullptr), NUL);
}

TEST_F(Plc, BlockSettings) {
  put(fld::PlcConfig_microFlowOwnerPriority, 1);
  // Owner priority is written as 0 over the planted 1.
  EXPECT_EQ(tev_qim_program_mf_owner_priority(0), OK);
  EXPECT_EQ(get(fld::PlcConfig_microFlowOwnerPriority), 0u);

  // Init: owner priority, then profile 1 takes its label source; a failed first step ends it.
  put(fld::PlcConfig_microFlowOwnerPriority, 1);
  // Init writes owner priority first and only then sets profile 1's label source to 1. With its
  // first PlcConfig write failing, it returns FAULT before touching profile 1. The retry sets
  // profile 1 alone, and profile 0 stays 0.
  kelfault::fail_nth("asic_reg_field_write", reg::PlcConfig, 1, FAULT);
  EXPECT_EQ(tev_qim_afd_mf_plc_init(0), FAULT);
  EXPECT_EQ(get(MF(qosLabelSource), 1), 0u);
  EXPECT_EQ(tev_qim_afd_mf_plc_init(0), OK);
  EXPECT_EQ(get(fld::PlcConfig_microFlowOwnerPriority), 0u);
  EXPECT_EQ(get(MF(qosLabelSource), 1), 1u);
  EXPECT_EQ(get(MF(qosLabelSource), 0), 0u);

  // The refresh interval: aggregate first; a failure there leaves micro-flow alone.
  kelfault::fail_nth("asic_reg_field_write", reg::PlcRefreshIntervalAG, 1, FAULT);
  EXPECT_EQ(tev_qim_plc_set_refresh_interval(0, 0, 1000), FAULT);
  EXPECT_EQ(get(fld::PlcRefreshIntervalMF_refreshInterval), 0u);
  // 0xFFFFF goes to both the aggregate and micro-flow fields, and 0x100000 is too wide.
  EXPECT_EQ(tev_qim_plc_set_refresh_interval(0, 0, 0xFFFFF), OK);
  EXPECT_EQ(get(fld::PlcRefreshIntervalAG_refreshInterval), 0xFFFFFu);
  EXPECT_EQ(get(fld::PlcRefreshIntervalMF_refreshInterval), 0xFFFFFu);
  EXPECT_EQ(tev_qim_plc_set_refresh_interval(0, 0, 0x100000), WIDE);
  EXPECT_EQ(tev_qim_plc_set_current_time_incr(0, 0, 0x3FFF), OK);
  EXPECT_EQ(get(fld::PlcCurrentTimeIncr_currentTimeIncr), 0x3FFFu);
}

// The summary reports the high field masked to five bits: 0x3F reads as 0x1F and 0x21 as 1. tx is
// the first output array and rx the second.
TEST_F(Plc, QosFrameCountersReportFiveHighBits) {
  put(fld::PlcQosFrameStats_rxQosFrameStat31_0, 0x12345678, 77);
  put(fld::PlcQosFrameStats_rxQosFrameStat36_32, 0x3F, 77);
  put(fld::PlcQosFrameStats_txQosFrameStat31_0, 5, 77);
  put(fld::PlcQosFrameStats_txQosFrameStat36_32, 0x21, 77);
  u32 tx[2] = {}, rx[2] = {};
  EXPECT_EQ(tev_qim_get_policer_stats_summary(0, 0, 77, tx, rx), OK);
  EXPECT_EQ(rx[0], 0x12345678u);
  EXPECT_EQ(rx[1], 0x1Fu);
  EXPECT_EQ(tx[0], 5u);
  EXPECT_EQ(tx[1], 0x1u);
  EXPECT_EQ(tev_qim_get_policer_stats_summary(0, 0, 77, nullptr, rx), NUL);
  // Entry 256 is past the 256 entries.
  EXPECT_EQ(tev_qim_get_policer_stats_summary(0, 0, 256, tx, rx), OOB);

  watch();
  // The show reads each of the 256 entries once and writes nothing. A failing third read makes it
  // return FAULT.
  EXPECT_EQ(tev_qim_show_policer_stats_summary(0), OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::PlcQosFrameStats), 256u);
  EXPECT_EQ(writes_logged(), 0u);
  kelfault::fail_nth("asic_reg_read", reg::PlcQosFrameStats, 3, FAULT);
  EXPECT_EQ(tev_qim_show_policer_stats_summary(0), FAULT);

  poison(reg::PlcQosFrameStats);
  // Clearing zeroes every word of the poisoned table, probed here at entries 0, 77 and 255, words
  // 0 to 3.
  EXPECT_EQ(tev_qim_clear_all_policer_stats(0), OK);
  for (u32 e : {0u, 77u, 255u})
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(reg::PlcQosFrameStats, e, w), 0u);
}

TEST_F(Plc, CapabilityRecord) {
  plc_capability c{};
  c.flag0 = 0xEE;
  EXPECT_EQ(tev_qim_get_plc_capability_info(&c), OK);
  if (kVariant == variant::VK) {
    const u32 want[10] = {2048, 16384, 512, 256, 64, 30720, 0, 16777152, 16896, 32767};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.word[i], want[i]) << i;
  }
  // On any variant, word 0 is twice the aggregate entry count, since each entry holds two
  // policers.
  EXPECT_EQ(c.word[0], 2 * Plc::entries_of(reg::PlcConfigTableAG));
  // flag0 keeps its preset 0xEE, while flag1 is set to 1 on success.
  EXPECT_EQ(c.flag0, 0xEE);
  EXPECT_EQ(c.flag1, 1);
  EXPECT_EQ(tev_qim_get_plc_capability_info(nullptr), NUL);
  // A failing count query ends the record where it is.
  plc_capability d{};
  // When the PlcMapTable count query fails, word 3 is already filled as before, word 4 stays 0 and
  // flag1 stays 0. So the words are filled in order and the call stops at the failure.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::PlcMapTable, 1, FAULT);
  EXPECT_EQ(tev_qim_get_plc_capability_info(&d), FAULT);
  EXPECT_EQ(d.word[3], c.word[3]);
  EXPECT_EQ(d.word[4], 0u);
  EXPECT_EQ(d.flag1, 0);

  // The operations this library answers without hardware work (VN has RT
  // policers of its own: tev_vn_test).
  if (kVariant != variant::VN) {
    u32 rec[2] = {};
    EXPECT_EQ(tev_qim_afd_rt_policer_set_rate(0, 0, 0, 0, 0), OK);
    EXPECT_EQ(tev_qim_afd_rt_policer_get_map(0, 0, 0, 0, rec), OK);
  }
  // The offload statistics query returns OK with all arguments 0.
  EXPECT_EQ(tev_qim_queue_get_offload_qpolicer_stats_info(0, 0, 0, 0), OK);
}

}  // namespace
