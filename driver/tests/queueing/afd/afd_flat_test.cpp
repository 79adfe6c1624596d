// Flat AFD: entry arithmetic, update indexes, port-queue map, profiles and statistics.
#include "queueing/egress_fixture.h"

namespace {

using AfdFlat = Egress;

TEST_F(AfdFlat, FlatQueueAndClassEntries) {
  // Port 81 is AQM port 53: queue 2, class 5 is flat class 53 x 32 + 2 x 8 + 5.
  EXPECT_EQ(tev_qim_afd_set_flat_afd_norm_weight(0, 0, 81, 2, 5, 99), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdFlatClassParaMapTable_normWeight, 1717), 99u);
  u32 w = 0;
  EXPECT_EQ(tev_qim_afd_get_flat_afd_norm_weight(0, 0, 81, 2, 5, &w), ERR_ASIC_SW_OK);
  EXPECT_EQ(w, 99u);
  // A null output is refused.
  EXPECT_EQ(tev_qim_afd_get_flat_afd_norm_weight(0, 0, 81, 2, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Port 3, queue 1 is flat queue 13.
  put(fld::AqmAfdFlatQueueQlenCounters_qLen, 0xABCDEF, 13);
  EXPECT_EQ(tev_qim_afd_reset_flat_afd_qlen(0, 0, 3, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdFlatQueueQlenCounters_qLen, 13), 0u);
  // This call takes the flat queue entry (13) itself, not a port and queue.
  EXPECT_EQ(tev_qim_set_flat_afd_qref_index(0, 0, 13, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdFlatQueueParaMapTable_qRefIndex, 13), 15u);
  // AQM ports 60 to 63 lie past the flat tables.
  EXPECT_EQ(tev_qim_afd_reset_flat_afd_qlen(0, 0, 88, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_afd_set_flat_afd_norm_weight(0, 0, 91, 0, 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A port whose entry would wrap round is refused before any access.
  watch();
  // 0x08000000 × 32 = 2^32, which would wrap to entry 0 in 32 bits. The call must refuse it before
  // any access.
  EXPECT_EQ(tev_qim_afd_set_flat_afd_norm_weight(0, 0, 0x08000000, 0, 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(AfdFlat, UpdateIndexByIntervalExponent) {
  // Expected update index for each interval exponent n, with the index array starting at n = 6.
  const u32 index[] = {0, 1, 0, 1, 0, 2, 2, 2, 2, 0};  // n = 6 to 15
  for (u32 n = 6; n <= 15; ++n) {
    SCOPED_TRACE(n);
    // Both fields are set to 3 first, so each expected value, including 0, shows a write.
    put(fld::AqmAfdFlatQueueParaMapTable_updateIndex, 3, 13);
    put(fld::AqmAfdFlatClassParaMapTable_updateIndex, 3, 1717);
    EXPECT_EQ(tev_qim_afd_set_flat_afd_queue_interval(0, 0, 3, 1, n), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_qim_afd_set_flat_afd_class_interval(0, 0, 81, 2, 5, n), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmAfdFlatQueueParaMapTable_updateIndex, 13), index[n - 6]);
    EXPECT_EQ(get(fld::AqmAfdFlatClassParaMapTable_updateIndex, 1717), index[n - 6]);
  }
}

TEST_F(AfdFlat, PortQueueMap) {
  // Port 80 is AQM port 52.
  EXPECT_EQ(tev_qim_afd_flat_set_port_queue_map(0, 0, 80, 7, 3, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_afd_flat_set_port_queue_map(0, 0, 80, 5, 0, 1), ERR_ASIC_SW_OK);
  // Each flat queue takes four bits at 4 × queue: a 3-bit mapped value and a valid bit. Queue 0
  // gets 5 at bit 0 with valid at bit 3, and queue 3 gets 7 at bit 12 with valid at bit 15.
  EXPECT_EQ(word(reg::AqmAfdFlatPortQueueMapTable, 52), 5u | 1u << 3 | 7u << 12 | 1u << 15);
  u32 mapped = 9;
  u8 valid = 9;
  EXPECT_EQ(tev_qim_afd_flat_get_port_queue_map(0, 0, 80, 3, &mapped, &valid), ERR_ASIC_SW_OK);
  EXPECT_EQ(mapped, 7u);
  EXPECT_EQ(valid, 1);
  // Flat queue 4 does not exist: refused, both outputs 0.
  watch();
  // There are four flat queues (0 to 3). Queue 4 is refused by both calls without access, and the
  // getter zeroes both outputs.
  EXPECT_EQ(tev_qim_afd_flat_set_port_queue_map(0, 0, 80, 1, 4, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_afd_flat_get_port_queue_map(0, 0, 80, 4, &mapped, &valid),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(mapped, 0u);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(tev_qim_afd_flat_get_port_queue_map(0, 0, 80, 0, nullptr, &valid), ERR_ASIC_SW_NULL_PARAM);
  // A failed read still stores: 0 for what was not read.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmAfdFlatPortQueueMapTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  mapped = 9;
  EXPECT_EQ(tev_qim_afd_flat_get_port_queue_map(0, 0, 80, 3, &mapped, &valid), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(mapped, 0u);
  EXPECT_EQ(valid, 1);

  EXPECT_EQ(tev_qim_afd_disable_flat_afd_mapping(0, 0, 80), ERR_ASIC_SW_OK);
  // Disabling clears only the valid bits, so the mapped values 5 and 7 remain.
  EXPECT_EQ(word(reg::AqmAfdFlatPortQueueMapTable, 52), 5u | 7u << 12);

  // Enabling sets two fields of AqmRepPortInfo at AQM port 52.
  EXPECT_EQ(tev_qim_afd_enable_flat_afd(0, 0, 80, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepPortInfo_afdEn, 52), 1u);
  EXPECT_EQ(get(fld::AqmRepPortInfo_flatAfdEn, 52), 1u);
  // Both writes are made; the refusals are ORed.
  EXPECT_EQ(tev_qim_afd_enable_flat_afd(0, 0, 80, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(AfdFlat, ProfilesAndMaxima) {
  const flat_afd_qref q{.qRefPer = 3, .qRef = 1000};
  EXPECT_EQ(tev_qim_set_flat_afd_qref_profile(0, 0, 15, &q), ERR_ASIC_SW_OK);
  // A profile word is qRef in the low bits with qRefPer from bit 24.
  EXPECT_EQ(word(reg::AqmAfdFlatQueueRefProfile, 15), 1000u | 3u << 24);
  const flat_afd_qref wide{.qRefPer = 32, .qRef = 1};
  // 32 does not fit qRefPer (0 to 31), so the whole profile is refused and the word keeps its old
  // value.
  EXPECT_EQ(tev_qim_set_flat_afd_qref_profile(0, 0, 15, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::AqmAfdFlatQueueRefProfile, 15), 1000u | 3u << 24);
  EXPECT_EQ(tev_qim_set_flat_afd_qref_profile(0, 0, 15, nullptr), ERR_ASIC_SW_NULL_PARAM);
  u32 n = 99;
  EXPECT_EQ(tev_get_num_aqm_flat_afd_qref_profile(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 16u);
  // On a failed count lookup the output is set to 0 and the error is returned.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::AqmAfdFlatQueueRefProfile, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_get_num_aqm_flat_afd_qref_profile(0, &n), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(n, 0u);

  EXPECT_EQ(tev_qim_aqm_init_flat_afd_max(0), ERR_ASIC_SW_OK);
  // 16777215 is 2^24 − 1. The init fills every profile; three entries are sampled here.
  for (u32 e : {0u, 7u, 15u}) EXPECT_EQ(get(fld::AqmAfdFlatClassMmaxProfileTable_mMax, e), 16777215u) << e;
}

TEST_F(AfdFlat, StatisticsHalves) {
  // Accept counts are at class entry e and drop counts at e + 1920 (10 and 1930). 0xFFFFFFFFF
  // fills the 36-bit byte width checked at the end.
  put(fld::AqmAfdFlatClassStats_countByte, 0xFFFFFFFFFull, 10);
  put(fld::AqmAfdFlatClassStats_countFrame, 2, 10);
  put(fld::AqmAfdFlatClassStats_countByte, 3, 1930);
  put(fld::AqmAfdFlatClassStats_countFrame, 4, 1930);
  flat_afd_queue_stats s{};
  EXPECT_EQ(tev_qim_get_flat_afd_queue_stats(0, 0, 10, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.acceptBytes, 0xFFFFFFFFFull);
  EXPECT_EQ(s.acceptFrames, 2u);
  EXPECT_EQ(s.dropBytes, 3u);
  EXPECT_EQ(s.dropFrames, 4u);
  watch();
  // The accept read fails, so only one read is made and the drop half is not read.
  kelfault::fail_nth("asic_reg_read", reg::AqmAfdFlatClassStats, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_flat_afd_queue_stats(0, 0, 10, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmAfdFlatClassStats), 1u);
  EXPECT_EQ(tev_qim_get_flat_afd_queue_stats(0, 0, 10, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The drop half of the last class lies past the table.
  EXPECT_EQ(tev_qim_get_flat_afd_queue_stats(0, 0, 1920, &s), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  // Clearing zeroes both halves of class 10.
  EXPECT_EQ(tev_qim_clear_flat_afd_queue_stats(0, 0, 10), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdFlatClassStats_countByte, 10), 0u);
  EXPECT_EQ(get(fld::AqmAfdFlatClassStats_countFrame, 1930), 0u);

  using width_fn = tev_status (*)(u32, u32*);
  // The reported offset matches the 1920 gap between the accept and drop entries used above.
  const std::pair<width_fn, u32> answers[] = {{tev_qim_get_flat_afd_stats_byte_width, 36},
                                              {tev_qim_get_flat_afd_stats_frame_width, 36},
                                              {tev_qim_get_flat_afd_stats_drop_offset, 1920}};
  for (const auto& [op, value] : answers) {
    u32 v = 0;
    EXPECT_EQ(op(0, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, value);
    EXPECT_EQ(op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace
