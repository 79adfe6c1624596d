// AFD port level, wireless and wired hierarchy, counters and initial state.
#include "queueing/egress_fixture.h"

namespace {

using Afd = Egress;

// Covers AFD port settings, the wireless and wired hierarchy tables, counters and initial state,
// indexed through the AQM port number.
TEST_F(Afd, PortModesAtTheAqmPortStopAtTheFirstFailure) {
  // Port 88 is AQM port 60.
  EXPECT_EQ(tev_qim_afd_set_portmode(0, 0, 88, 1, 1, 1, 1), ERR_ASIC_SW_OK);
  // The four arguments set these four fields in this order at AQM port 60.
  for (const kel_field_ref& f : {fld::AqmRepPortInfo_afdEn, fld::AqmRepPortInfo_afdPortType,
                                 fld::AqmRepPortInfo_afdUplinkWiredPort, fld::AqmRepPortInfo_flatAfdEn})
    EXPECT_EQ(get(f, 60), 1u);
  watch();
  // The first field write fails, so the call stops there: one write call, and the later fields
  // keep their 1.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmRepPortInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_set_portmode(0, 0, 88, 0, 0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::AqmRepPortInfo), 1u);
  EXPECT_EQ(get(fld::AqmRepPortInfo_afdPortType, 60), 1u);
  EXPECT_EQ(get(fld::AqmRepPortInfo_flatAfdEn, 60), 1u);
  // A refused value ends it too.
  EXPECT_EQ(tev_qim_afd_set_portmode(0, 0, 88, 2, 0, 0, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::AqmRepPortInfo_afdEn, 60), 0u);
  EXPECT_EQ(get(fld::AqmRepPortInfo_afdUplinkWiredPort, 60), 1u);
}

TEST_F(Afd, PortProfiles) {
  EXPECT_EQ(tev_qim_afd_port_a1_parameters(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_afd_port_a2_parameters(0, 0, 3), ERR_ASIC_SW_OK);
  // Each call sets its own field in entry 3; together they give the word 1 | 1 << 5.
  EXPECT_EQ(word(reg::AqmAfdPortDivFactorProfile, 3), 1u | 1u << 5);
  EXPECT_EQ(tev_qim_afd_port_fastup_parameters(0, 0, 2, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_afd_port_fastdown_parameters(0, 0, 2, 5), ERR_ASIC_SW_OK);
  // Fastdown 5 is at bit 0 and fastup 9 at bit 4 of entry 2.
  EXPECT_EQ(word(reg::AqmAfdFastConvergeProfile, 2), 5u | 9u << 4);
  // Profile 4 is refused as out of bound.
  EXPECT_EQ(tev_qim_afd_port_fastup_parameters(0, 0, 4, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  put(fld::AqmAfdApPortParaMapTable_qRefIndex, 7, 59);
  const u32 profile = 3;
  EXPECT_EQ(tev_qim_afd_port_set_profile_parameters(0, 0, 59, &profile), ERR_ASIC_SW_OK);
  // The one profile number fills four 2-bit fields at bits 0, 2, 8 and 10, and the qRefIndex 7
  // already at bit 12 is kept.
  EXPECT_EQ(word(reg::AqmAfdApPortParaMapTable, 59), 3u | 3u << 2 | 3u << 8 | 3u << 10 | 7u << 12);
  const u32 wide = 4;
  watch();
  // 4 does not fit a 2-bit field and is refused before any write.
  EXPECT_EQ(tev_qim_afd_port_set_profile_parameters(0, 0, 59, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_qim_afd_port_set_profile_parameters(0, 0, 59, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_set_afd_scale_factor(0, 0, 59, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdApPortParaMapTable_cwcScalingFactor, 59), 15u);
  EXPECT_EQ(tev_qim_set_afd_qref_index(0, 0, 59, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdApPortParaMapTable_qRefIndex, 59), 2u);
}

TEST_F(Afd, QueueReferenceFollowsTheVariantsWidth) {
  // The qRef width is 20 bits on VN and 24 elsewhere; the limit is its all-ones value.
  const u32 limit = vn() ? 0xFFFFF : 0xFFFFFF;
  u32 got = 0;
  EXPECT_EQ(tev_qim_afd_get_qref_limit(&got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, limit);
  EXPECT_EQ(tev_qim_afd_get_qref_limit(nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_num_aqm_qref_profile(0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 8u);

  const afd_qref ok{.qRefPer = 31, .qRef = limit};
  EXPECT_EQ(tev_qim_set_afd_qref_profile(0, 0, 7, &ok), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdQueueRefProfile_qRef, 7), limit);
  EXPECT_EQ(get(fld::AqmAfdQueueRefProfile_qRefPer, 7), 31u);
  // One past the limit is refused with no write, even though qRefPer is valid.
  const afd_qref wide{.qRefPer = 1, .qRef = limit + 1};
  watch();
  EXPECT_EQ(tev_qim_set_afd_qref_profile(0, 0, 7, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_qim_set_afd_qref_profile(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Afd, WirelessProfileSetters) {
  using setter = tev_status (*)(u32, u32, u32, u32);
  const struct {
    const char* what;
    setter op;
    kel_field_ref field;
    // Each setter takes (device, port, profile, value) and writes value into field at entry
    // profile. Each value is the largest its field holds or a mid-range one.
    u32 profile, value;
  } rows[] = {
      {"ap weight", tev_qim_afd_ap_set_weight, fld::AqmAfdStage0WeightProfile_weight, 15, 127},
      {"radio max", tev_qim_afd_radio_set_maxrate, fld::AqmAfdStage1MmaxProfileTable_mMax, 31, 0x3FFFFFFF},
      {"radio weight", tev_qim_afd_radio_set_weight, fld::AqmAfdStage1WeightProfile_weight, 0, 5},
      {"b1", tev_qim_afd_radio_b1_parameters, fld::AqmAfdStage1DivFactorProfile_b1, 3, 31},
      {"b2", tev_qim_afd_radio_b2_parameters, fld::AqmAfdStage1DivFactorProfile_b2, 3, 30},
      {"ssid max", tev_qim_afd_ssid_set_maxrate, fld::AqmAfdStage2MmaxProfileTable_mMax, 15, 1000},
      {"c1", tev_qim_afd_ssid_c1_parameters, fld::AqmAfdStage2DivFactorProfile_c1, 1, 2},
      {"c2", tev_qim_afd_ssid_c2_parameters, fld::AqmAfdStage2DivFactorProfile_c2, 1, 3},
      {"wired max", tev_qim_afd_wired_client_set_maxrate, fld::AqmAfdStage2MmaxProfileTable_mMax, 2, 77},
      {"group weight index", tev_qim_afd_group_set_weight_index, fld::AqmAfdWiredStage1ParaMapTable_wIndex,
       511, 15},
      {"group norm weight", tev_qim_afd_group_set_normweight, fld::AqmAfdWiredStage1ParaMapTable_normWeight,
       511, 100},
      {"group max index", tev_qim_afd_group_set_maxrate_index, fld::AqmAfdWiredStage1ParaMapTable_mMaxIndex,
       511, 31},
      {"client max index", tev_qim_afd_wired_client_set_maxrate_index,
       fld::AqmAfdWiredStage2ParaMapTable_mMaxIndex, 4095, 15},
      {"client norm weight", tev_qim_afd_wired_client_set_normweight,
       fld::AqmAfdWiredStage2ParaMapTable_normWeight, 4095, 127},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.op(0, 0, r.profile, r.value), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, r.profile), r.value);
  }
  // The other fields of a shared entry keep their values.
  EXPECT_EQ(get(fld::AqmAfdStage1DivFactorProfile_b1, 3), 31u);
  // 128 is one past the 7-bit weight maximum of 127.
  EXPECT_EQ(tev_qim_afd_ap_set_weight(0, 0, 0, 128), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // Profile 0 of each table whatever the AP and radio (VN reads their own
  // profiles: tev_vn_test).
  if (!vn()) {
    put(fld::AqmAfdStage1MmaxProfileTable_mMax, 1234);
    put(fld::AqmAfdStage1WeightProfile_weight, 9);
    put(fld::AqmAfdStage0WeightProfile_weight, 11);
    afd_radio_params radio{};
    EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 5, 5, &radio), ERR_ASIC_SW_OK);
    EXPECT_EQ(radio.maxRate, 1234u);
    EXPECT_EQ(radio.weight, 9u);
    afd_ap_params ap{.maxRate = 0xAA, .weight = 0};
    EXPECT_EQ(tev_qim_afd_get_ap_params(0, 0, 5, &ap), ERR_ASIC_SW_OK);
    EXPECT_EQ(ap.weight, 11u);
    // The AP getter stores only the weight; maxRate keeps its previous 0xAA.
    EXPECT_EQ(ap.maxRate, 0xAAu);
    watch();
    // A failed mMax read stops the radio getter before its weight read.
    kelfault::fail_nth("asic_reg_field_read", reg::AqmAfdStage1MmaxProfileTable, 1,
                       ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 0, 0, &radio), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmAfdStage1WeightProfile), 0u);
  }
  EXPECT_EQ(tev_qim_afd_get_radio_params(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_afd_get_ap_params(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  using count_fn = tev_status (*)(u32, u32*);
  const std::pair<count_fn, u32> counts[] = {{tev_get_num_aqm_ap_weight_profile, 16},
                                             {tev_get_num_aqm_radio_rate_profile, 32},
                                             {tev_get_num_aqm_radio_weight_profile, 16},
                                             {tev_get_num_aqm_ssid_rate_profile, 16}};
  for (const auto& [op, n] : counts) {
    u32 v = 0;
    EXPECT_EQ(op(0, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, n);
    EXPECT_EQ(op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(Afd, ClientMapsWiredAndWireless) {
  const auto map_word = [](u32 ap, u32 radio, u32 ssid, u32 wired) {
    // Client map layout: AP at bit 0, radio at bit 7, SSID group at bit 9 and the wired flag at
    // bit 20.
    return ap | radio << 7 | ssid << 9 | wired << 20;
  };
  poke(reg::AqmRepClientMapTable, 7, 0, map_word(100, 3, 5, 0));
  const afd_client_map wireless{.wired = 0, .ssidGroup = 2047, .radio = 1, .ap = 99};
  // A wireless map writes every field: AP 99, radio 1 and SSID group 2047.
  EXPECT_EQ(tev_qim_afd_client_set_map(0, 0, 7, &wireless), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 7), map_word(99, 1, 2047, 0));
  // A wired client keeps radio and AP.
  const afd_client_map wired{.wired = 5, .ssidGroup = 4, .radio = 2, .ap = 3};
  // A non-zero wired value sets only the flag bit and the SSID group; AP 99 and radio 1 from
  // before remain.
  EXPECT_EQ(tev_qim_afd_client_set_map(0, 0, 7, &wired), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 7), map_word(99, 1, 4, 1));
  // A refused field keeps its value; the entry is written all the same.
  const afd_client_map bad_radio{.wired = 0, .ssidGroup = 6, .radio = 4, .ap = 8};
  // Radio 4 needs 3 bits. It keeps its old 1, the other fields are written and the width error is
  // returned.
  EXPECT_EQ(tev_qim_afd_client_set_map(0, 0, 7, &bad_radio), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 7), map_word(8, 1, 6, 0));
  EXPECT_EQ(tev_qim_afd_client_set_map(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // The wired client map clears the radio and keeps the AP.
  poke(reg::AqmRepClientMapTable, 2047, 0, map_word(100, 3, 5, 0));
  // From AP 100, radio 3, SSID 5: the radio becomes 0, the AP stays 100, the group is 9 and the
  // wired flag is set.
  EXPECT_EQ(tev_qim_afd_wired_client_set_map(0, 0, 2047, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 2047), map_word(100, 0, 9, 1));
  // 2048 is one past the 11-bit group field; the refusal leaves the whole entry as it was.
  EXPECT_EQ(tev_qim_afd_wired_client_set_map(0, 0, 2047, 2048), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 2047), map_word(100, 0, 9, 1));
  watch();
  // When the read of the read-modify-write fails, no write is made.
  kelfault::fail_nth("asic_reg_read", reg::AqmRepClientMapTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_wired_client_set_map(0, 0, 2047, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Afd, GroupProfilesAreWrittenEvenAfterARefusedIndex) {
  put(fld::AqmAfdWiredStage1ParaMapTable_normWeight, 50, 3);
  const u32 profile = 2;
  // One profile number fills both b1Index and b2Index of group 3; normWeight keeps 50.
  EXPECT_EQ(tev_qim_afd_group_set_profile_parameters(0, 0, 99, 3, &profile), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdWiredStage1ParaMapTable_b1Index, 3), 2u);
  EXPECT_EQ(get(fld::AqmAfdWiredStage1ParaMapTable_b2Index, 3), 2u);
  EXPECT_EQ(get(fld::AqmAfdWiredStage1ParaMapTable_normWeight, 3), 50u);
  const u32 wide = 4;
  watch();
  // 4 does not fit the index fields. The entry is still written once with the indexes unchanged,
  // and the width error is returned.
  EXPECT_EQ(tev_qim_afd_group_set_profile_parameters(0, 0, 0, 3, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::AqmAfdWiredStage1ParaMapTable), 1u);
  EXPECT_EQ(get(fld::AqmAfdWiredStage1ParaMapTable_b1Index, 3), 2u);
  EXPECT_EQ(tev_qim_afd_group_set_profile_parameters(0, 0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Afd, ClientAndWiredCounters) {
  // Group 3 counts at entry 24 of both tables.
  put(fld::AqmAfdAcceptStats_acceptFrameCnt, 0x11, 24);
  // 0xFFFFFFFFF shows that the drop count keeps all 36 bits.
  put(fld::AqmAfdDropStats_dropFrameCnt, 0xFFFFFFFFFull, 24);
  u64 accept = 0, drop = 0;
  EXPECT_EQ(tev_qim_afd_get_wired_stats(0, 0, 3, 0, &accept, &drop), ERR_ASIC_SW_OK);
  EXPECT_EQ(accept, 0x11u);
  EXPECT_EQ(drop, 0xFFFFFFFFFull);
  EXPECT_EQ(tev_qim_afd_get_wired_stats(0, 0, 3, 0, nullptr, &drop), ERR_ASIC_SW_NULL_PARAM);
  // A group whose entry would wrap round is refused.
  EXPECT_EQ(tev_qim_afd_get_wired_stats(0, 0, 0x20000000, 0, &accept, &drop), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  // Wireless clients count from entry 4096, which only the VN tables hold.
  if (vn()) {
    // Client c counts at entry 4096 + c, so client 0 is entry 4096.
    put(fld::AqmAfdAcceptStats_acceptFrameCnt, 5, 4096);
    put(fld::AqmAfdDropStats_dropFrameCnt, 6, 4096);
    EXPECT_EQ(tev_qim_afd_get_client_counters(0, 0, 0, &accept, &drop), ERR_ASIC_SW_OK);
    EXPECT_EQ(accept, 5u);
    EXPECT_EQ(drop, 6u);
    EXPECT_EQ(tev_qim_afd_clear_client_counters(0, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmAfdAcceptStats_acceptFrameCnt, 4096), 0u);
    EXPECT_EQ(get(fld::AqmAfdDropStats_dropFrameCnt, 4096), 0u);
    // Client 2048 is past the client range.
    EXPECT_EQ(tev_qim_afd_clear_client_counters(0, 0, 2048), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  } else {
    // Outside VN the tables end before 4096, so client 0 is refused and the clear writes nothing.
    EXPECT_EQ(tev_qim_afd_get_client_counters(0, 0, 0, &accept, &drop), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    watch();
    EXPECT_EQ(tev_qim_afd_clear_client_counters(0, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::AqmAfdDropStats), 0u);
  }
  // A client near the top of the numbers does not wrap round onto the wired counters.
  watch();
  // 0xFFFFFFFF + 4096 would wrap to entry 4095; the call must refuse it before any access.
  EXPECT_EQ(tev_qim_afd_clear_client_counters(0, 0, 0xFFFFFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);

  // Every counter entry of both tables.
  EXPECT_EQ(tev_qim_afd_clear_all_client_counters(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdDropStats_dropFrameCnt, 24), 0u);
  EXPECT_EQ(get(fld::AqmAfdAcceptStats_acceptFrameCnt, 24), 0u);
  watch();
  // The accept table is cleared first, so its failure means the drop table is never written.
  kelfault::fail_nth("asic_reg_write", reg::AqmAfdAcceptStats, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_clear_all_client_counters(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::AqmAfdDropStats), 0u);
}

TEST_F(Afd, AsicInitWritesSixFieldsAndTheDefaultMapWhenAsked) {
  // VN's init also writes its wireless tables, so the counts below hold only for the other
  // variants.
  if (vn()) GTEST_SKIP() << "VN initialises its wireless tables too (tev_vn_test)";
  put(fld::AqmAfdWirelessSsidPolicerStatControl_ssidRadioOffset1, 0x1FFF);
  put(fld::AqmAfdWiredStage2ParaMapTable_normWeight, 9, 4095);
  poke(reg::AqmRepClientMapTable, 0, 0, 0xFFFFFFFF);
  watch();
  // With a last argument of 0 the default client map is not written, so client 0's all-ones word
  // stays.
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 0), ERR_ASIC_SW_OK);
  // The init uses only field writes: six of them and no whole-register writes.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 6u);
  EXPECT_EQ(kelfault::calls("asic_reg_write"), 0u);
  EXPECT_EQ(get(fld::AqmAfdWirelessSsidPolicerStatControl_ssidRadioOffset1), 0u);
  EXPECT_EQ(get(fld::AqmAfdWirelessSsidPolicerStatControl_acceptStat0), 1u);
  // mFairC is set for both the first (0) and last (59) AP port entries.
  for (u32 e : {0u, 59u}) EXPECT_EQ(get(fld::AqmAfdApPortWorkingParaTable_mFairC, e), 32000u);
  EXPECT_EQ(get(fld::AqmAfdWiredStage2ParaMapTable_normWeight, 4095), 0u);
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 0), 0xFFFFFFFFu);

  // Each step ends it when it fails: here the third.
  watch();
  // The AP port working-table write is the third field write; when it fails, the init stops after
  // three calls.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmAfdApPortWorkingParaTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 3u);

  // Client 0 becomes a wireless client of SSID group 0 behind AP 0 on radio 0.
  EXPECT_EQ(tev_qim_afd_asic_init(0, 0, 1), ERR_ASIC_SW_OK);
  // Bits 0 to 20 (AP, radio, SSID group and wired flag) are cleared, and the bits above keep the
  // ones from the all-ones start, giving 0xFFE00000.
  EXPECT_EQ(word(reg::AqmRepClientMapTable, 0), 0xFFE00000u);
}

TEST_F(Afd, WirelessStubsTouchNothing) {
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  const stub stubs[] = {tev_qim_afd_get_pg_table,
                        tev_qim_aqm_queue_flat_afd_enable,
                        tev_qim_aqm_queue_flat_afd_disable,
                        tev_qim_aqm_queue_get_flat_afd_disable,
                        tev_qim_queue_get_offload_flat_afd_stats_info,
                        tev_qim_get_aqm_stat_config,
                        tev_qim_aqm_stat_config,
                        tev_qim_queue_get_offload_red_stats_info};
  watch();
  // Each stub returns OK for any arguments without touching a register.
  for (stub s : stubs) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// The wireless stage, working-value and RT counter operations of the tables
// VK and ORVEN program nowhere: 0, no access, the outputs as they were.
TEST_F(Afd, WirelessTableOperationsAreStubsOutsideVn) {
  if (vn()) GTEST_SKIP() << "VN programs its wireless tables (tev_vn_test)";
  using call = tev_status (*)(u32 * word, u64 * wide);
  // Each lambda passes the buffers only where its call has outputs; the RT counter getters write
  // into wide[0] and wide[1].
  const call calls[] = {
      [](u32*, u64*) { return tev_qim_afd_ap_set_maxrate(0, 0, 1, 2); },
      [](u32*, u64*) { return tev_qim_afd_ap_set_maxrate_index(0, 0, 1, 2); },
      [](u32*, u64*) { return tev_qim_afd_ap_set_weight_index(0, 0, 1, 2); },
      [](u32*, u64*) { return tev_qim_afd_ap_set_normweight(0, 0, 1, 2); },
      [](u32* w, u64*) { return tev_qim_afd_get_ap_working_params(0, 0, 1, w); },
      [](u32*, u64*) { return tev_qim_afd_radio_set_maxrate_index(0, 0, 1, 2, 3); },
      [](u32*, u64*) { return tev_qim_afd_radio_set_weight_index(0, 0, 1, 2, 3); },
      [](u32*, u64*) { return tev_qim_afd_radio_set_normweight(0, 0, 1, 2, 3); },
      [](u32* w, u64*) { return tev_qim_afd_radio_set_profile_parameters(0, 0, 1, 2, w); },
      [](u32* w, u64*) { return tev_qim_afd_get_radio_working_params(0, 0, 1, 2, w); },
      [](u32*, u64*) { return tev_qim_afd_ssid_set_maxrate_index(0, 0, 1, 2); },
      [](u32*, u64*) { return tev_qim_afd_ssid_set_normweight(0, 0, 1, 2); },
      [](u32* w, u64*) { return tev_qim_afd_ssid_set_profile_parameters(0, 0, 1, w); },
      [](u32* w, u64*) { return tev_qim_afd_get_ssid_params(0, 0, 1, w); },
      [](u32* w, u64*) { return tev_qim_afd_get_ssid_working_params(0, 0, 1, w); },
      [](u32*, u64*) { return tev_qim_afd_client_set_maxrate(0, 0, 1, 2); },
      [](u32*, u64*) { return tev_qim_afd_client_set_maxrate_index(0, 0, 1, 2); },
      [](u32* w, u64*) { return tev_qim_afd_get_client_params(0, 0, 1, w); },
      [](u32* w, u64*) { return tev_qim_afd_get_client_working_params(0, 0, 1, 2, w); },
      [](u32*, u64* d) { return tev_qim_afd_get_ssid_rt_counters(0, 0, 1, 0, d, d + 1); },
      [](u32*, u64* d) { return tev_qim_afd_get_radio_rt_counters(0, 0, 1, 2, 4, d, d + 1); },
      [](u32*, u64* d) { return tev_qim_afd_get_multi_rt_counters(0, 0, 1, 2, d, d + 1); },
      [](u32*, u64*) { return tev_qim_afd_clear_ssid_rt_counters(0, 0, 1); },
      [](u32*, u64*) { return tev_qim_afd_clear_radio_rt_counters(0, 0, 1); },
      [](u32*, u64*) { return tev_qim_afd_clear_multi_rt_counters(0, 0, 1); },
      [](u32* w, u64*) { return tev_get_num_aqm_rt_profile(0, w); },
      [](u32* w, u64*) { return tev_get_num_aqm_ap_rate_profile(0, w); },
      [](u32* w, u64*) { return tev_get_num_aqm_client_rate_profile(0, w); },
  };
  watch();
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    // Fresh sentinels for each call, so any store by a stub shows up as a changed value.
    u32 words[2] = {0xA5, 0xA6};
    u64 wide[2] = {0xB5, 0xB6};
    EXPECT_EQ(calls[i](words, wide), ERR_ASIC_SW_OK);
    EXPECT_EQ(words[0], 0xA5u);
    EXPECT_EQ(words[1], 0xA6u);
    EXPECT_EQ(wide[0], 0xB5u);
    EXPECT_EQ(wide[1], 0xB6u);
  }
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
