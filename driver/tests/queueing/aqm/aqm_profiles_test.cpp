// Egress AQM buffer sizing, profiles, profile pointers, read-back and monitors.
#include "queueing/aqm/aqm_internal.h"
#include "queueing/egress_fixture.h"

namespace {

using Aqm = Egress;

// Each row gives speed, port kind and wireless flag, with the buffer count and soft maximum both
// getters must report. 40000 gives four times the 10000 figures (4080 against 1020, 12800 against
// 3200). 25000 and 1000 share 204 and 800. A wireless value of 7 is treated like 1, and 2500
// wireless or kind 3 still return OK, with 0.
TEST_F(Aqm, BufferSizingBySpeedKindAndWireless) {
  const struct {
    u32 speed, kind, wireless;
    u32 buffers, softmax;
  } rows[] = {
      {40000, 0, 0, 4080, 12800}, {10000, 0, 0, 1020, 3200}, {25000, 0, 0, 204, 800}, {1000, 0, 0, 204, 800},
      {1000, 0, 1, 168, 800},     {100, 0, 1, 168, 800},     {10, 0, 7, 168, 800},    {2500, 0, 1, 0, 0},
      {40000, 1, 0, 360, 1200},   {10, 2, 1, 760, 1200},     {40000, 3, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.speed << " kind " << r.kind << " wireless " << r.wireless);
    // Both outputs start at 99, which proves the getters really write 0 for the rows that expect
    // it instead of leaving the output untouched.
    u32 buffers = 99, softmax = 99;
    EXPECT_EQ(tev_get_port_buffers(r.speed, &buffers, r.kind, r.wireless, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_get_port_softmax(r.speed, &softmax, r.kind, r.wireless, 0, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(buffers, r.buffers);
    EXPECT_EQ(softmax, r.softmax);
  }
  // The internal helpers fill a two-element array: the buffer count goes in [0] and the soft
  // maximum in [1], matching the 10000 row above.
  u32 pair[2] = {};
  EXPECT_EQ(_tev_get_network_buf_values(10000, 0, 0, pair), ERR_ASIC_SW_OK);
  EXPECT_EQ(pair[0], 1020u);
  EXPECT_EQ(pair[1], 3200u);
  EXPECT_EQ(_tev_get_wless_buf_values(100, pair), ERR_ASIC_SW_OK);
  EXPECT_EQ(pair[0], 168u);
  // A null output pointer is refused with NULL_PARAM by the helpers and by the public getters
  // alike.
  EXPECT_EQ(_tev_get_network_buf_values(1, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_get_wless_buf_values(1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_port_buffers(1, nullptr, 0, 0, 0, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_port_softmax(1, nullptr, 0, 0, 0, 0, 0), ERR_ASIC_SW_NULL_PARAM);
}

// Each setter is wrapped in a captureless lambda, which converts to the plain function pointer op.
// One loop can then check every setter, called with fixed arguments, against the single field and
// entry it should change.
TEST_F(Aqm, ProfileAndLimitSettersWriteOneField) {
  using op = tev_status (*)();
  const struct {
    const char* what;
    op set;
    kel_field_ref field;
    u32 entry;
    // u64 so that this column can hold any field value that get returns.
    u64 value;
  } rows[] = {
      {"softmax", [] { return tev_qim_set_qsoftmax_profile(0, 3, 31, 0xFFFF); },
       fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax, 31, 0xFFFF},
      {"hardmax", [] { return tev_qim_set_hardmax_profile(0, 0, 4, 500); },
       fld::AqmQueueHardMaxProfileTable_queueHardMax, 4, 500},
      {"soft start", [] { return tev_qim_set_portsoftstart_profile(0, 0, 15, 7); },
       fld::AqmDtsPortSoftStartProfileTable_portSoftStart, 15, 7},
      {"soft end", [] { return tev_qim_set_portsoftend_profile(0, 0, 2, 9); },
       fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd, 2, 9},
      {"min qeb", [] { return tev_qim_set_minqeb_profile(0, 0, 1, 1023); }, fld::AqmMinQebProfileTable_minQeb,
       1, 1023},
      {"max qeb", [] { return tev_qim_set_maxqeb_profile(0, 0, 0, 65535); },
       fld::AqmMaxQebProfileTable_maxQeb, 0, 65535},
      {"dts", [] { return tev_qim_enable_dts_queue(0, 0, 543, 1); }, fld::AqmDtsQueueAllocTable_dtsEn, 543,
       1},
      {"wred", [] { return tev_qim_enable_wred_queue(0, 0, 8, 1); }, fld::AqmRedProfileMapTable_wredEn, 8, 1},
      {"avg divide", [] { return tev_qim_set_wred_avg_divide(0, 0, 8, 0xC); },
       fld::AqmRedProfileMapTable_avgDivide, 8, 0xC},
      {"hard limit", [] { return tev_qim_set_globalhardlimit(0, 0, 7104); },
       fld::AqmGlobalHardLimit_hardLimit, 0, 7104},
      {"soft limit", [] { return tev_qim_set_globalsoftlimit(0, 0, 5576); },
       fld::AqmDtsGlobalSoftLimit_softLimit, 0, 5576},
      {"soft start", [] { return tev_qim_set_globalsoftstart(0, 0, 4460); },
       fld::AqmDtsGlobalSoftStart_softStart, 0, 4460},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.set(), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, r.entry), r.value);
  }
  // Counter entry 479 is given a nonzero value, so the reset must actually write 0 there.
  put(fld::AqmRedAvgBufCounters_avgBufCnt, 0x1234, 479);
  EXPECT_EQ(tev_qim_reset_wred_avg_buffercnt(0, 0, 479), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRedAvgBufCounters_avgBufCnt, 479), 0u);
  // The access layer's refusals come back as they are; the field keeps its value.
  EXPECT_EQ(tev_qim_set_minqeb_profile(0, 0, 1, 1024), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::AqmMinQebProfileTable_minQeb, 1), 1023u);
  // The hard-maximum profiles run from 0 to 31 and the average counters from 0 to 479. One past
  // the end of either is refused as out of bound.
  EXPECT_EQ(tev_qim_set_hardmax_profile(0, 0, 32, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_reset_wred_avg_buffercnt(0, 0, 480), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(Aqm, RecordSettersBuildTheEntryFromZero) {
  // Queue allocation: every field from the record; a refused field writes nothing.
  poke(reg::AqmDtsQueueAllocTable, 100, 0, 0xFFFFFFFF);
  // Each field gets a distinct value, so its place in the packed word can be read off the
  // expectation below.
  aqm_queue_alloc qa{.qHardMaxIndex = 3,
                     .qSoftMaxIndex = 4,
                     .portQSoftMinFactor = 5,
                     .globalQSoftMinFactor = 6,
                     .portSoftEndIndex = 7,
                     .dtsEn = 1};
  EXPECT_EQ(tev_qim_set_queue_alloc(0, 0, 100, &qa), ERR_ASIC_SW_OK);
  // The packing is: dtsEn at bit 0, globalQSoftMinFactor from bit 1, portQSoftMinFactor from bit
  // 7, portSoftEndIndex from bit 13, qHardMaxIndex from bit 18 and qSoftMaxIndex from bit 23. None
  // of the poked 0xFFFFFFFF survives, so the entry is built from zero.
  EXPECT_EQ(word(reg::AqmDtsQueueAllocTable, 100), 1u | 6u << 1 | 5u << 7 | 7u << 13 | 3u << 18 | 4u << 23);
  poke(reg::AqmDtsQueueAllocTable, 101, 0, 0xABCD);
  // qHardMaxIndex spans bits 18 to 22, which is five bits, so 32 does not fit.
  qa.qHardMaxIndex = 32;
  watch();
  EXPECT_EQ(tev_qim_set_queue_alloc(0, 0, 101, &qa), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(word(reg::AqmDtsQueueAllocTable, 101), 0xABCDu);

  // Port allocation: written even when a field is refused, that field then 0.
  poke(reg::AqmDtsPortAllocTable, 64, 0, 0xFFFFFFFF);
  // A portSoftStartIndex of 16 is one past the 16 soft-start profiles and too wide for its field.
  const aqm_port_alloc pa{.portSoftStartIndex = 16, .drainFastEn = 1};
  EXPECT_EQ(tev_qim_set_port_alloc(0, 0, 64, &pa), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Only drainFastEn in bit 0 is left: the refused index is written as 0, and the rest of the
  // poked ones are cleared.
  EXPECT_EQ(word(reg::AqmDtsPortAllocTable, 64), 1u);

  // QEB pointers.
  const aqm_qeb_params qeb{.minQebIndex = 31, .maxQebIndex = 2};
  EXPECT_EQ(tev_qim_set_qeb_params(0, 0, 543, &qeb), ERR_ASIC_SW_OK);
  // maxQebIndex sits at bit 0 and minQebIndex starts at bit 5. 40 needs more than five bits, so
  // the second call is refused and the word keeps 2 and 31.
  EXPECT_EQ(word(reg::AqmQebParaMapTable, 543), 2u | 31u << 5);
  const aqm_qeb_params wide{.minQebIndex = 1, .maxQebIndex = 40};
  EXPECT_EQ(tev_qim_set_qeb_params(0, 0, 543, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::AqmQebParaMapTable, 543), 2u | 31u << 5);

  // Each record setter checks its pointer before touching any register, as the access count of 0
  // shows.
  watch();
  EXPECT_EQ(tev_qim_set_queue_alloc(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_set_port_alloc(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_set_qeb_params(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_set_queue_threshold_profile(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_set_threshold_profile(0, 0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(Aqm, ThresholdProfilesChangeOnlyTheirFields) {
  put(fld::AqmRedProfileMapTable_avgDivide, 9, 20);
  put(fld::AqmRedProfileMapTable_busyGenThreshold, 32, 20);
  // The 99s in word0 and word1 must not reach the entry: the avgDivide of 9 and busyGenThreshold
  // of 32 set above have to survive.
  const aqm_queue_class_map map{
      .word0 = 99, .word1 = 99, .classProfileIndex0 = 1, .classProfileIndex1 = 2, .classProfileIndex2 = 31};
  EXPECT_EQ(tev_qim_set_queue_threshold_profile(0, 0, 20, &map), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_classProfileIndex0, 20), 1u);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_classProfileIndex1, 20), 2u);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_classProfileIndex2, 20), 31u);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_avgDivide, 20), 9u);
  EXPECT_EQ(get(fld::AqmRedProfileMapTable_busyGenThreshold, 20), 32u);

  const aqm_red_class_thresholds t{.mpdWeight = 0xBEEF, .maxThresFactor = 100, .minThresFactor = 50};
  // The simulator is reset for each drop class, so zeros in the other classes' fields show exactly
  // which fields the call wrote.
  for (u32 drop_class : {0u, 1u, 2u}) {
    SCOPED_TRACE(drop_class);
    zemsim_test::reset();
    EXPECT_EQ(tev_qim_set_threshold_profile(0, 0, drop_class, 5, &t), ERR_ASIC_SW_OK);
    for (u32 c = 0; c < 3; ++c) {
      const bool mine = c == drop_class;
      EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_mpdWeightN[c], 5), mine ? 0xBEEFu : 0u);
      EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_minThresFactorN[c], 5), mine ? 50u : 0u);
      // Class 2 has no maximum-factor field, so only classes 0 and 1 are checked for it.
      if (c < 2) {
        EXPECT_EQ(get(fld::AqmRedQueueClassProfileTable_maxThresFactorN[c], 5), mine ? 100u : 0u);
      }
    }
  }
  // A class past 2 is refused after the entry was read; nothing is written.
  watch();
  EXPECT_EQ(tev_qim_set_threshold_profile(0, 0, 3, 5, &t), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmRedQueueClassProfileTable), 1u);
  EXPECT_EQ(writes_logged(), 0u);
  // A failed read or a refused value writes nothing either.
  kelfault::fail_nth("asic_reg_read", reg::AqmRedProfileMapTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_set_queue_threshold_profile(0, 0, 20, &map), ERR_ASIC_HW_DEVICE_ACCESS);
  // 128 is refused for the maximum-factor field while 100 fits. The check comes before any write.
  const aqm_red_class_thresholds wide{.mpdWeight = 1, .maxThresFactor = 128, .minThresFactor = 1};
  EXPECT_EQ(tev_qim_set_threshold_profile(0, 0, 1, 5, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Aqm, PortInfoReadsTheAqmPortsEntries) {
  // Port 85 is AQM port 57.
  put(fld::AqmRepPortInfo_globalPortNumber, 0xABC, 57);
  put(fld::AqmRepPortInfo_afdEn, 1, 57);
  put(fld::AqmRepPortInfo_flatAfdEn, 1, 57);
  put(fld::AqmRepPortInfo_qosMapSel, 5, 57);
  put(fld::AqmDtsPortAllocTable_drainFastEn, 1, 57);
  put(fld::AqmDtsPortAllocTable_portSoftStartIndex, 9, 57);
  put(fld::AqmDtsPortSoftStartProfileTable_portSoftStart, 0x4321, 9);
  aqm_port_info info{};
  // The soft-start value comes from the profile that the allocation entry's index points to, here
  // profile 9 holding 0x4321.
  EXPECT_EQ(tev_qim_get_aqm_port_info(0, 0, 85, &info), ERR_ASIC_SW_OK);
  EXPECT_EQ(info.globalPortNumber, 0xABC);
  EXPECT_EQ(info.afdEn, 1);
  EXPECT_EQ(info.flatAfdEn, 1);
  EXPECT_EQ(info.qosMapSel, 5);
  EXPECT_EQ(info.drainFastEn, 1);
  EXPECT_EQ(info.portSoftStartIndex, 9);
  EXPECT_EQ(info.portSoftStart, 0x4321u);

  // The CPU port has no replication entry: those members keep the caller's values.
  put(fld::AqmDtsPortAllocTable_portSoftStartIndex, 2, 64);
  put(fld::AqmDtsPortSoftStartProfileTable_portSoftStart, 77, 2);
  aqm_port_info cpu{.globalPortNumber = 0x1111,
                    .afdEn = 7,
                    .qosMapSel = 7,
                    .drainFastEn = 7,
                    .portSoftStartIndex = 7,
                    .portSoftStart = 7,
                    .flatAfdEn = 7};
  watch();
  EXPECT_EQ(tev_qim_get_aqm_port_info(0, 0, 64, &cpu), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmRepPortInfo), 0u);
  EXPECT_EQ(cpu.globalPortNumber, 0x1111);
  EXPECT_EQ(cpu.afdEn, 7);
  EXPECT_EQ(cpu.qosMapSel, 7);
  EXPECT_EQ(cpu.flatAfdEn, 7);
  // drainFastEn reads 0 because allocation entry 64 kept its reset value. The replication members
  // still hold 0x1111 and 7, because no replication read is made.
  EXPECT_EQ(cpu.drainFastEn, 0);
  EXPECT_EQ(cpu.portSoftStartIndex, 2);
  EXPECT_EQ(cpu.portSoftStart, 77u);

  // A failed read ends it; a port past the table is refused by the access layer.
  watch();
  // A failed allocation read stops the call before the soft-start profile is read.
  kelfault::fail_nth("asic_reg_read", reg::AqmDtsPortAllocTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_aqm_port_info(0, 0, 85, &info), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmDtsPortSoftStartProfileTable), 0u);
  // Port 70 lies outside the converted range of 80 to 91, so it stays 70, which is past the 65
  // port entries.
  EXPECT_EQ(tev_qim_get_aqm_port_info(0, 0, 70, &info), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_aqm_port_info(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Aqm, QueueProfilesFollowTheirPointers) {
  // Queue 300 points its classes 0, 1 and 2 at class profiles 1, 2 and 3, and class c's values are
  // stored in entry c+1. Each value that comes back therefore shows its pointer was followed.
  put(fld::AqmRedProfileMapTable_bcnEn, 1, 300);
  put(fld::AqmRedProfileMapTable_wredEn, 1, 300);
  put(fld::AqmRedProfileMapTable_classProfileIndex0, 1, 300);
  put(fld::AqmRedProfileMapTable_classProfileIndex1, 2, 300);
  put(fld::AqmRedProfileMapTable_classProfileIndex2, 3, 300);
  for (u32 c = 0; c < 3; ++c) {
    put(fld::AqmRedQueueClassProfileTable_mpdWeightN[c], 0x1000 + c, c + 1);
    put(fld::AqmRedQueueClassProfileTable_minThresFactorN[c], 10 + c, c + 1);
    if (c < 2) {
      put(fld::AqmRedQueueClassProfileTable_maxThresFactorN[c], 20 + c, c + 1);
    }
  }
  aqm_queue_red_profile red{};
  EXPECT_EQ(tev_qim_get_aqm_queue_red_profile(0, 0, 300, &red), ERR_ASIC_SW_OK);
  EXPECT_EQ(red.bcnEn, 1);
  EXPECT_EQ(red.wredEn, 1);
  EXPECT_EQ(red.classProfileIndex2, 3);
  EXPECT_EQ(red.mpdWeight0, 0x1000u);
  EXPECT_EQ(red.minThresFactor0, 10);
  EXPECT_EQ(red.maxThresFactor0, 20);
  EXPECT_EQ(red.mpdWeight1, 0x1001u);
  EXPECT_EQ(red.maxThresFactor1, 21);
  EXPECT_EQ(red.mpdWeight2, 0x1002u);
  EXPECT_EQ(red.minThresFactor2, 12);
  // A failed class read ends the read-back there.
  watch();
  // The second class read fails, so the third is never made and the count stops at 2.
  kelfault::fail_nth("asic_reg_read", reg::AqmRedQueueClassProfileTable, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_aqm_queue_red_profile(0, 0, 300, &red), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::AqmRedQueueClassProfileTable), 2u);

  const aqm_queue_alloc qa{.qHardMaxIndex = 4,
                           .qSoftMaxIndex = 5,
                           .portQSoftMinFactor = 63,
                           .globalQSoftMinFactor = 62,
                           .portSoftEndIndex = 6,
                           .dtsEn = 1};
  // Queue 9's allocation goes through the setter, so its indices 4, 5 and 6 select the hard-max,
  // soft-max and soft-end profiles filled next.
  ASSERT_EQ(tev_qim_set_queue_alloc(0, 0, 9, &qa), ERR_ASIC_SW_OK);
  put(fld::AqmQueueHardMaxProfileTable_queueHardMax, 400, 4);
  put(fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax, 500, 5);
  put(fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd, 600, 6);
  aqm_queue_dts_profile dts{};
  // hostWord0 and hostWord1 are preset to show that the read-back leaves them as they were.
  dts.hostWord0 = 0x11;
  dts.hostWord1 = 0x22;
  EXPECT_EQ(tev_qim_get_aqm_queue_dts_profile(0, 0, 9, &dts), ERR_ASIC_SW_OK);
  EXPECT_EQ(dts.dtsEn, 1);
  EXPECT_EQ(dts.qHardMaxIndex, 4);
  EXPECT_EQ(dts.qSoftMaxIndex, 5);
  EXPECT_EQ(dts.portQSoftMinFactor, 63);
  EXPECT_EQ(dts.globalQSoftMinFactor, 62);
  EXPECT_EQ(dts.portSoftEndIndex, 6);
  EXPECT_EQ(dts.queueHardMax, 400u);
  EXPECT_EQ(dts.queueSoftMax, 500u);
  EXPECT_EQ(dts.portSoftEnd, 600u);
  EXPECT_EQ(dts.hostWord0, 0x11u);
  EXPECT_EQ(dts.hostWord1, 0x22u);
  // All three profile reads are made; their statuses are ORed.
  kelfault::reset();
  // The hard-max read is the first to fail, yet the soft-end profile is still read once.
  kelfault::fail_nth("asic_reg_field_read", reg::AqmQueueHardMaxProfileTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_aqm_queue_dts_profile(0, 0, 9, &dts), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmDtsPortQueueSoftEndProfileTable), 1u);
}

TEST_F(Aqm, BufferCountersAndLinkedList) {
  // globalHardCnt is set to 0xFFFF to check that its full value comes back.
  put(fld::AqmGlobalHardLimit_hardLimit, 7104);
  put(fld::AqmGlobalHardBufCnt_globalHardCnt, 0xFFFF);
  put(fld::AqmDtsGlobalSoftLimit_softLimit, 5576);
  put(fld::AqmDtsGlobalSoftBufCnt_globalSoftCnt, 33);
  aqm_buffer_config cfg{};
  EXPECT_EQ(tev_qim_get_aqm_buffer_config(0, 0, &cfg), ERR_ASIC_SW_OK);
  EXPECT_EQ(cfg.hardLimit, 7104);
  EXPECT_EQ(cfg.globalHardCnt, 0xFFFF);
  EXPECT_EQ(cfg.softLimit, 5576u);
  EXPECT_EQ(cfg.globalSoftCnt, 33u);

  put(fld::AqmDtsQueueBufCounters_queueBufCnt, 0xFEDC, 543);
  u32 count = 0;
  u64 count64 = 0;
  EXPECT_EQ(tev_qim_get_queue_buffer_count(0, 0, 543, &count), ERR_ASIC_SW_OK);
  // The 32-bit and 64-bit getters report the same counter for queue 543, the last of 544.
  EXPECT_EQ(tev_qim_get_egress_queue_cur_buffer_count(0, 0, 543, &count64), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0xFEDCu);
  EXPECT_EQ(count64, 0xFEDCu);
  EXPECT_EQ(tev_qim_get_queue_buffer_count(0, 0, 544, &count), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_queue_buffer_count(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Entry 8191 is poked to all ones, so the write has to replace the whole word, leaving only
  // 0x1ABC.
  poke(reg::AqmDEQueueMemLinkedList, 8191, 0, 0xFFFFFFFF);
  const u32 next = 0x1ABC;
  EXPECT_EQ(tev_qim_aqm_set_queue_mem_linked_list(0, 0, 8191, &next), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmDEQueueMemLinkedList, 8191), 0x1ABCu);
  u32 got = 0;
  EXPECT_EQ(tev_qim_aqm_get_queue_mem_linked_list(0, 0, 8191, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 0x1ABCu);
  // A pointer wider than the field leaves the list as it was.
  const u32 wide = 8192;
  EXPECT_EQ(tev_qim_aqm_set_queue_mem_linked_list(0, 0, 8191, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::AqmDEQueueMemLinkedList, 8191), 0x1ABCu);
  EXPECT_EQ(tev_qim_aqm_set_queue_mem_linked_list(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_aqm_get_queue_mem_linked_list(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Aqm, SoftBufferMonitors) {
  put(fld::AqmDtsPortSoftBufHighWaterMark_highMark, 0x1234, 7);
  // Setting the monitor on entry 7 writes port 100 and the enable, and clears the high mark of
  // 0x1234 put there.
  EXPECT_EQ(tev_qim_port_set_soft_buf_monitor(0, 0, 7, 100), ERR_ASIC_SW_OK);
  u32 high = 9, port = 9;
  u8 on = 9;
  EXPECT_EQ(tev_qim_port_get_soft_buf_high_water_mark(0, 0, 7, &high, &port, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(high, 0u);  // setting the monitor clears its mark
  EXPECT_EQ(port, 100u);
  EXPECT_EQ(on, 1);
  // A port past the field writes nothing.
  watch();
  // 128 does not fit the port field, and the check comes before any write.
  EXPECT_EQ(tev_qim_port_set_soft_buf_monitor(0, 0, 7, 128), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // Clearing zeros the whole word of entry 7.
  EXPECT_EQ(tev_qim_port_clear_soft_buf_monitor(0, 0, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmDtsPortSoftBufHighWaterMark, 7), 0u);
  EXPECT_EQ(tev_qim_port_get_soft_buf_high_water_mark(0, 0, 7, &high, nullptr, &on), ERR_ASIC_SW_NULL_PARAM);
  // Monitor entries end at 7, so 8 is out of bound.
  EXPECT_EQ(tev_qim_port_clear_soft_buf_monitor(0, 0, 8), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// Each count getter writes its table size or maximum through the pointer and refuses a null
// pointer.
TEST_F(Aqm, TableSizesAndRanges) {
  using count_fn = tev_status (*)(u32, u32*);
  const struct {
    const char* what;
    count_fn op;
    u32 value;
  } rows[] = {
      {"queues", tev_get_num_aqm_queue, 544},
      {"ports", tev_get_num_aqm_portinfo, 65},
      {"queue soft min", tev_get_num_aqm_dts_queue_softmin_profile, 544},
      {"global soft min", tev_get_num_aqm_dts_global_softmin_profile, 544},
      {"soft max", tev_get_num_aqm_dts_queue_softmax_profile, 32},
      {"hard max", tev_get_num_aqm_dts_queue_hardmax_profile, 32},
      {"soft start", tev_get_num_aqm_dts_port_softstart_profile, 16},
      {"soft end", tev_get_num_aqm_dts_port_softend_profile, 32},
      {"min qeb", tev_get_num_aqm_qebmin_profile, 32},
      {"max qeb", tev_get_num_aqm_qebmax_profile, 32},
      {"class", tev_get_num_aqm_queue_class_profile, 32},
      {"qos labels", tev_get_num_aqm_qoslabel, 256},
      {"max min qeb", tev_get_max_aqm_qebmin, 1023},
      {"max max qeb", tev_get_max_aqm_qebmax, 65535},
      {"max soft end", tev_qim_get_aqm_dts_max_portsoftend, 10000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    u32 v = 0;
    EXPECT_EQ(r.op(0, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.value);
    EXPECT_EQ(r.op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // Eight queues per port, as in the ranges below; 64 ports of 8 plus port 64's 32 give the 544
  // queues above.
  EXPECT_EQ(tev_qim_get_aqm_num_port_queues(), 8u);

  const struct {
    u32 port, first, last, count;
  } ranges[] = {{0, 0, 7, 8}, {5, 40, 47, 8}, {63, 504, 511, 8}, {64, 512, 543, 32}};
  for (const auto& r : ranges) {
    u32 first = 0, last = 0, count = 0;
    EXPECT_EQ(tev_qim_aqm_get_physical_queue_range(r.port, &first, &last, &count), ERR_ASIC_SW_OK);
    EXPECT_EQ(first, r.first) << r.port;
    EXPECT_EQ(last, r.last) << r.port;
    EXPECT_EQ(count, r.count) << r.port;
  }
  // These expectations show ports 80 to 91 moved down by 28, onto AQM ports 52 to 63, while 79 and
  // 92 pass through unchanged.
  EXPECT_EQ(_tev_convert_port_no_to_aqm_port(79), 79u);
  EXPECT_EQ(_tev_convert_port_no_to_aqm_port(80), 52u);
  EXPECT_EQ(_tev_convert_port_no_to_aqm_port(91), 63u);
  EXPECT_EQ(_tev_convert_port_no_to_aqm_port(92), 92u);
}

// Every stub takes five u32 values and returns OK without any register access.
TEST_F(Aqm, StubsTouchNothing) {
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  const stub stubs[] = {tev_qim_enable_controller_mode,      tev_qim_aqm_controller_config,
                        tev_qim_set_portsoftmin_profile,     tev_qim_set_globalqmin_profile,
                        tev_qim_set_buffer_sharing_control,  tev_qim_get_buffer_sharing_control,
                        tev_qim_show_aqm_repqos_table,       tev_qim_zemra_show_aqmrepqos_entry,
                        tev_qim_zemra_print_qos_map_sel,     tev_get_num_entries_aqm_qos_lookup_table,
                        tev_dp_aqm_rep_span_enqueue_ind_init};
  watch();
  for (stub s : stubs) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
