// Egress AQM start-up: update intervals by clock index and the line-card defaults.
#include "queueing/egress_fixture.h"

namespace {

using AqmInit = Egress;
using interval_fn = tev_status (*)(u32, u32, u32);

// Each row pairs an init routine with the fields it fills and its enable bit. Every clock index
// from 0 to 7 runs on a freshly reset simulator, so a value written for one index cannot hide a
// missing write for another.
TEST_F(AqmInit, IntervalsByClockIndex) {
  const struct {
    const char* what;
    interval_fn op;
    std::vector<kel_field_ref> fields;
    kel_field_ref enable;
    // One expected interval per clock index, taken as values[k]; the afd row expects the same
    // value in both of its interval fields.
    u32 values[8];
  } rows[] = {
      {"afd",
       tev_dp_aqm_afd_update_interval_init,
       {fld::AqmAfdUpdateInterval_updateInterval2, fld::AqmAfdUpdateInterval_updateInterval3},
       fld::AqmAfdUpdateInterval_updateEn,
       {1562, 2343, 3125, 3906, 2343, 2734, 3125, 3515}},
      {"flat afd",
       tev_dp_aqm_afd_flat_update_interval_init,
       {fld::AqmAfdFlatUpdateInterval_updateInterval2},
       fld::AqmAfdFlatUpdateInterval_updateEn,
       {500, 750, 1000, 1250, 1500, 1750, 2000, 2250}},
      {"dts scan",
       tev_dp_aqm_dts_scan_interval_init,
       {fld::AqmDtsScanInterval_scanInterval2},
       fld::AqmDtsScanInterval_scanEn,
       {80, 120, 160, 200, 240, 280, 320, 360}},
  };
  for (const auto& r : rows) {
    for (u32 k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << r.what << " k " << k);
      zemsim_test::reset();
      EXPECT_EQ(r.op(0, 0, k), ERR_ASIC_SW_OK);
      for (const kel_field_ref& f : r.fields) EXPECT_EQ(get(f), r.values[k]);
      EXPECT_EQ(get(r.enable), 1u);
    }
    // Index 8: the register is read, then the index refused; nothing is written.
    SCOPED_TRACE(r.what);
    // The log is started just before the refused call, so the read count and the write count cover
    // that call alone.
    watch();
    EXPECT_EQ(r.op(0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(kelfault::calls("asic_reg_read", r.enable.reg), 1u);
    EXPECT_EQ(writes_logged(), 0u);
    // A failed read is returned before the index is looked at.
    kelfault::fail_nth("asic_reg_read", r.enable.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 0, 8), ERR_ASIC_HW_DEVICE_ACCESS);
  }
  // Other fields of the register keep their values.
  put(fld::AqmAfdUpdateInterval_updateInterval3, 0);
  poke(reg::AqmAfdUpdateInterval, 0, 0, 0x80000000);
  EXPECT_EQ(tev_dp_aqm_afd_update_interval_init(0, 0, 3), ERR_ASIC_SW_OK);
  // Index 3 gives the afd value 3906. The enable lands in bit 0 and the value lands at bit 1 and
  // again at bit 13, while the poked bit 31 survives, so the whole word is checked and not only
  // the fields.
  EXPECT_EQ(word(reg::AqmAfdUpdateInterval), 0x80000000u | 1u | 3906u << 1 | 3906u << 13);
}

// One refresh field per clock index. Unlike the interval routines above, index 8 is refused here
// without any register access.
TEST_F(AqmInit, WirelessRefreshByClockIndex) {
  const u32 values[] = {162, 244, 325, 406, 488, 569, 651, 732};
  for (u32 k = 0; k < 8; ++k) {
    EXPECT_EQ(tev_dp_aqm_afd_wless_refresh_interval_init(0, 0, k), ERR_ASIC_SW_OK) << k;
    EXPECT_EQ(get(fld::AqmAfdWirelessPolicerRefreshInterval_rt2RefreshInterval), values[k]) << k;
  }
  watch();
  EXPECT_EQ(tev_dp_aqm_afd_wless_refresh_interval_init(0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(AqmInit, CoreAndOciDefaults) {
  // inflightAdjustment is preset to 0xF. The exact-word check then shows that the init replaces
  // it: the register ends as 2 from bit 4 upward and 0 everywhere else.
  put(fld::AqmRepBroadcastEarlyWtdThresh_inflightAdjustment, 0xF);
  EXPECT_EQ(tev_qim_aqm_core_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepBroadcastEarlyWtdThresh), 2u << 4);

  // Entry 543's avgDivide is set to 5 beforehand. Finding it still 5 after the init shows the OCI
  // init rewrites busyGenThreshold in entries 0 to 543 without touching the neighbouring field.
  put(fld::AqmRedProfileMapTable_avgDivide, 5, 543);
  EXPECT_EQ(tev_aqm_lc_oci_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::AqmRedQueueBusyThresholdSaturationProfileTable, 74u | 74u << 16));
  for (u32 q : {0u, 543u}) EXPECT_EQ(get(fld::AqmRedProfileMapTable_busyGenThreshold, q), 32u) << q;
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_avgDivide, 543), 5u);
  // Both steps run; their statuses are ORed.
  kelfault::fail_nth("asic_reg_write", reg::AqmRedQueueBusyThresholdSaturationProfileTable, 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  // Entry 7's busyGenThreshold is changed after the first pass. Finding it back at 32 shows the
  // map step ran even though the saturation write failed.
  put(fld::AqmRedProfileMapTable_busyGenThreshold, 0, 7);
  EXPECT_EQ(tev_aqm_lc_oci_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_busyGenThreshold, 7), 32u);
}

TEST_F(AqmInit, DtsDefaultsRunEveryStepAndCloseEveryQueue) {
  // The fill enables and queue-allocation entry 543 are set to all ones, and one class weight is
  // set to 0x55. The init must overwrite the first two and leave mpdWeight2 alone.
  for (u32 e : {0u, 16u}) put(fld::AqmRepQueueFillEnableTable_fillEn, 0xFFFFFFFF, e);
  poke(reg::AqmDtsQueueAllocTable, 543, 0, 0xFFFFFFFF);
  put(fld::AqmRedQueueClassProfileTable_mpdWeight2, 0x55, 31);
  // The first step fails: the others still run.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmQueueHardMaxProfileTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_aqm_lc_dts_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  for (u32 e : {0u, 16u}) EXPECT_EQ(get(fld::AqmRepQueueFillEnableTable_fillEn, e), 0u) << e;
  EXPECT_EQ(get(fld::AqmQueueHardMaxProfileTable_queueHardMax, 31), 0u);
  for (u32 e : {0u, 31u}) {
    EXPECT_EQ(get(fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax, e), 111u);
    EXPECT_EQ(get(fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd, e), 222u);
    EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_maxThresFactor0, e), 64u);
    EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_maxThresFactor1, e), 64u);
  }
  EXPECT_EQ(get(fld::AqmDtsPortSoftStartProfileTable_portSoftStart, 15), 166u);
  EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_mpdWeight2, 31), 0x55u);
  // Every queue on profiles 0, with its soft-minimum factors.
  EXPECT_TRUE(corners_hold(reg::AqmDtsQueueAllocTable, 1u | 10u << 1 | 21u << 7));
  EXPECT_EQ(get(fld::AqmDtsGlobalSoftStart_softStart), 4460u);
  EXPECT_EQ(get(fld::AqmDtsGlobalSoftLimit_softLimit), 5576u);
  EXPECT_EQ(get(fld::AqmGlobalHardLimit_hardLimit), 7104u);

  // Without a failure the hard maximum is set too and the result is 0.
  EXPECT_EQ(tev_aqm_lc_dts_init(0), ERR_ASIC_SW_OK);
  // Only this second pass lets the hard-maximum write succeed, so entry 31 now holds 74.
  EXPECT_EQ(get(fld::AqmQueueHardMaxProfileTable_queueHardMax, 31), 74u);
}

TEST_F(AqmInit, BusyQueueMapProfiles) {
  // With profile 1, queue q of each entry 0 to 3 maps to the single bit 1 << q.
  EXPECT_EQ(tev_aqm_lc_set_busy_qmap_profile(0, 0, 1), ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 4; ++e)
    for (u32 q = 0; q < 8; ++q)
      EXPECT_EQ(get(fld::AqmBusyQueueMapProfile_queueNMap[q], e), 1u << q) << e << q;
  // Profile 2 gives a different pattern: word 0 of each entry becomes 3 plus 252 shifted by 8, and
  // word 1 is cleared.
  EXPECT_EQ(tev_aqm_lc_set_busy_qmap_profile(0, 0, 2), ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 4; ++e) {
    EXPECT_EQ(word(reg::AqmBusyQueueMapProfile, e, 0), 3u | 252u << 8) << e;
    EXPECT_EQ(word(reg::AqmBusyQueueMapProfile, e, 1), 0u) << e;
  }
}

}  // namespace
