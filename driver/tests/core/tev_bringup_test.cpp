// Bring-up steps after the memory fills: core clock adjustment, post-
// initialisation defaults, the ingress queue system, the statistics clears of
// the neighbouring blocks, the copy-strip control and the ASIC identity.
#include "kel_fault.h"
#include "tev_bringup_fixture.h"
#include "tev_stats_memories.h"

namespace {

// Clears kelfault rules, counters and recorded writes before and after each case. Without that,
// rules or counts from one case would reach the next one.
class Step : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    kelfault::reset();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
};

// ---- Core clock ----------------------------------------------------------------

const u16 kClockRegs[] = {reg::IsmClockFreqAdjust, reg::SqsClockFreqAdjust, reg::IqmClockFreqAdjust,
                          reg::EsmClockFreqAdjust, reg::EpfClockFreqAdjust};

TEST_F(Step, ClockWordsPerFrequency) {
  const struct {
    u32 hz;
    // ISM, SQS, IQM and EPF share one word per frequency, and ESM has its own; at 250 MHz it is
    // 0x64 where the others take 0x44.
    u32 word;      // ISM, SQS, IQM, EPF
    u32 esm_word;  // ESM
  } rows[] = {
      {250000000, 0x44, 0x64}, {375000000, 0x64, 0x64}, {500000000, 0x84, 0x84},
      {625000000, 0xA4, 0xA4}, {750000000, 0xC4, 0xC4},
  };
  for (const auto& row : rows) {
    // Only the simulated registers are reset per row. kelfault keeps recording, so after five rows
    // written_regs holds 5 × 5 = 25 registers.
    zemsim_test::reset();
    ASSERT_EQ(tev_asic_clock_freq_adjust(0, row.hz), ERR_ASIC_SW_OK) << row.hz;
    for (u16 r : kClockRegs)
      EXPECT_EQ(word(r), r == reg::EsmClockFreqAdjust ? row.esm_word : row.word)
          << row.hz << " " << geometry(r).name;
    // EPF's clock divider reads 1 at every frequency in the table.
    EXPECT_EQ(field(fld::EpfClockFreqAdjust_clockDiv), 1u);
  }
  const std::vector<u16> order(std::begin(kClockRegs), std::end(kClockRegs));
  EXPECT_EQ(kelfault::written_regs().size(), 5 * std::size(rows));
  const std::vector<u16> written = kelfault::written_regs();
  // The first row's five writes follow kClockRegs, ISM first and EPF last. The fault cases depend
  // on this order.
  EXPECT_EQ(std::vector<u16>(written.begin(), written.begin() + 5), order);
}

TEST_F(Step, AClockOutsideTheTableWritesNothing) {
  // Only exact table frequencies are taken. 400 MHz lies between two entries, 0 matches none, and
  // 375000001 is one hertz off an entry. Each is refused before any write.
  for (u32 hz : {400000000u, 0u, 375000001u}) {
    EXPECT_EQ(tev_asic_clock_freq_adjust(0, hz), ERR_ASIC_SW_INVALID_PARAM) << hz;
  }
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(zemsim_test::word_count(), 0u);
}

TEST_F(Step, FrequencyQueryReportsTheClockTheHostSet) {
  u64 hz = 0;
  EXPECT_EQ(tev_asic_get_frequency(0, 0, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 375000000u) << "the assumed clock until the host sets one";
  ASSERT_EQ(tev_asic_clock_freq_adjust(0, 250000000), ERR_ASIC_SW_OK);
  // The core argument makes no difference: core 7 reports what core 0 was set to.
  EXPECT_EQ(tev_asic_get_frequency(0, 7, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 250000000u);
  EXPECT_EQ(tev_asic_clock_freq_adjust(0, 400000000), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_asic_get_frequency(0, 0, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 250000000u) << "a refused clock changes nothing";
  EXPECT_EQ(tev_asic_get_frequency(1, 0, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 375000000u) << "per ASIC";
  // An ASIC index of 99 still succeeds and returns the assumed clock.
  EXPECT_EQ(tev_asic_get_frequency(99, 0, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 375000000u);
}

// ---- Post-initialisation ------------------------------------------------------------

TEST_F(Step, PostInitDefaults) {
  // Other bits of the read-modify-written entries must survive.
  for (u32 e : {0u, 10u, 255u})
    for (u32 w = 0; w < words(reg::EgrMtuFragmentSizeTable); ++w)
      poke(reg::EgrMtuFragmentSizeTable, e, w, 0xFFFFFFFF);
  // All-ones entries, and a marker on port group 57, show which bits the read-modify-writes keep.
  // Entries 95 and 128 sit just outside the port range that is changed, and entry 57 next to the
  // one changed entry, 58.
  for (u32 e : {95u, 96u, 127u, 128u}) poke(reg::EgrPortLeTable, e, 0, 0xFFFFFFFF);
  poke(reg::EsmPortGroupProfile, 58, 0, 0xFFFFFFFF);
  poke(reg::EsmPortGroupProfile, 57, 0, 0x12345678);

  ASSERT_EQ(tev_post_init(0), ERR_ASIC_SW_OK);

  // Of ports 0 to 53, only 52 and 53 have a descriptor present.
  for (u32 p = 0; p < 54; ++p) EXPECT_EQ(field(fld::IpfPortInfo_descPresent, p), p >= 52 ? 1u : 0u) << p;
  for (u32 e : {0u, 63u}) EXPECT_EQ(word(reg::IppDefaultClientTable, e), 1u);
  // Only entry 0 of the egress default-client table gets index 1; entry 1 stays 0.
  EXPECT_EQ(field(fld::EppDefaultClientTable_defaultClientLeIndex, 0), 1u);
  EXPECT_EQ(field(fld::EppDefaultClientTable_defaultClientLeIndex, 1), 0u);
  // Entries 0, 10, 200 and 255 sample the whole 256-entry table. The three MTUs are all 9238 and
  // the three fragment sizes all 256.
  for (u32 e : {0u, 10u, 200u, 255u}) {
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_ipv4Mtu, e), 9238u) << e;
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_ipv6Mtu, e), 9238u);
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_l2Mtu, e), 9238u);
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, e), 256u);
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, e), 256u);
    EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_l2FragmentSize, e), 256u);
  }
  EXPECT_EQ(word(reg::EgrMtuFragmentSizeTable, 10, 0), 0xFFFFFFFFu) << "a word without MTU fields is kept";
  EXPECT_EQ(word(reg::EgrMtuFragmentSizeTable, 10, 1) >> 29, 0x7u) << "bits above the fragment size are kept";
  for (u32 e : {96u, 127u}) {
    EXPECT_EQ(field(fld::EgrPortLeTable_portSpare1, e), 1u);
    EXPECT_EQ(field(fld::EgrPortLeTable_portSpare0, e), 0u);
    // With portSpare0 zero and word | 0x80 all ones, bit 7 is the only bit cleared: the word is
    // 0xFFFFFF7F.
    EXPECT_EQ(word(reg::EgrPortLeTable, e) | 0x80u, 0xFFFFFFFFu) << "only portSpare0 cleared";
  }
  for (u32 e : {95u, 128u}) EXPECT_EQ(word(reg::EgrPortLeTable, e), 0xFFFFFFFFu) << e;
  for (u32 e : {0u, 63u}) EXPECT_EQ(field(fld::SqsDpuBufferSize_bufferSize, e), 255u);

  const struct {
    // Expected weight, step, priority and profile type for each of the eight port-zero queue
    // profiles, indexed by entry.
    u32 weight, step, priority, type;
  } profiles[8] = {{2, 2, 0, 1},  {2, 2, 1, 1},  {6, 2, 2, 0},  {6, 2, 2, 0},
                   {10, 2, 2, 0}, {10, 2, 2, 0}, {15, 2, 2, 0}, {15, 2, 2, 0}};
  for (u32 e = 0; e < 8; ++e) {
    EXPECT_EQ(field(fld::EsmPortZeroQueueProfile_weight, e), profiles[e].weight) << e;
    EXPECT_EQ(field(fld::EsmPortZeroQueueProfile_step, e), profiles[e].step) << e;
    EXPECT_EQ(field(fld::EsmPortZeroQueueProfile_priority, e), profiles[e].priority) << e;
    EXPECT_EQ(field(fld::EsmPortZeroQueueProfile_profileType, e), profiles[e].type) << e;
    EXPECT_EQ(field(fld::EsmPortZeroQueueProfile_spare, e), 0u);
    // Word 0 of every profile is written as zero; the fields checked above are all in word 1.
    EXPECT_EQ(word(reg::EsmPortZeroQueueProfile, e, 0), 0u);
  }
  EXPECT_EQ(word(reg::EsmPortZeroQueueProfile, 1, 1), 0x09020002u);
  EXPECT_EQ(field(fld::EsmPortGroupProfile_maxDequeueRate, 58), 4u);
  // The dequeue-rate field is the mask 0x1F << 13, bits 13 to 17. ORing it back in gives all ones,
  // so no other bit changed.
  EXPECT_EQ(word(reg::EsmPortGroupProfile, 58) | (0x1Fu << 13), 0xFFFFFFFFu) << "other fields unchanged";
  EXPECT_EQ(word(reg::EsmPortGroupProfile, 57), 0x12345678u);
  EXPECT_EQ(word(reg::EqcEdramCtl), 0x00500000u);
  // Both FPE instances, 0 and 1, get the same descriptor defaults.
  for (u8 tla : {0, 1}) {
    EXPECT_EQ(field(fld::FpeDescriptorDefaults_eightBitDefault0, 0, tla), 63u);
    EXPECT_EQ(field(fld::FpeDescriptorDefaults_eightBitDefault1, 0, tla), 63u);
    EXPECT_EQ(field(fld::FpeDescriptorDefaults_fourBitDefault0, 0, tla), 15u);
    EXPECT_EQ(field(fld::FpeDescriptorDefaults_fourBitDefault1, 0, tla), 15u);
  }
  EXPECT_EQ(word(reg::SpqAxiMstControl), 0x3A00u);
}

TEST_F(Step, BubbleInsertReachesBothFpeInstances) {
  ASSERT_EQ(tev_misc_set_bubble_insert(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::CmmBubbleInsert_bubbleInsertPeriod), 60u);
  // Both FPE instances get period 56, while the CMM period is 60.
  EXPECT_EQ(field(fld::FpeBubbleInsert_bubblesInsertPeriod, 0, 0), 56u);
  EXPECT_EQ(field(fld::FpeBubbleInsert_bubblesInsertPeriod, 0, 1), 56u);
}

// ---- Ingress queue system and the statistics clears -----------------------------------

TEST_F(Step, IngressQueueSystemBringUp) {
  ASSERT_EQ(tev_qim_iqs_asic_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::IqmInterPacketGap_IPG), 20u);
  EXPECT_EQ(field(fld::IqmLinkByteTime_value), 100u);
  EXPECT_EQ(field(fld::IqmAggregateShaperRegister_weight), 25u);
  EXPECT_EQ(field(fld::IqmAggregateShaperRegister_step), 1u);
  EXPECT_EQ(field(fld::IqmAggregateShaperRegister_maxNegTimer), 0xFFFFC000u);
  EXPECT_EQ(field(fld::IqmQMaxNegDeptTime_value, 0), 0xFFFFFF00u);
  EXPECT_EQ(field(fld::IqmQMaxNegDeptTime_value, 1), 0xFFFF5880u);
  EXPECT_EQ(field(fld::IqmCrmFbWt_fbWt), 2u);
  EXPECT_EQ(field(fld::IqmCrmTrBFctrs_trBIncrStpRi1G), 120u);
  EXPECT_EQ(field(fld::IqmCrmTrBFctrs_trBIncrStpRi10G), 12u);
  EXPECT_EQ(field(fld::IqmCrmTrBFctrs_trBIncrFctrGi), 6u);
  EXPECT_EQ(field(fld::IqmCrmTwUnitSel_p1GTwUnitSel), 1u);
  EXPECT_EQ(field(fld::IqmCrmT1UnitSel_p1GT1UnitSel), 1u);
  EXPECT_EQ(field(fld::IqmCrmTw_p10GTw), 50u);
  EXPECT_EQ(field(fld::IqmCrmT1_p1GT1), 150u);
  EXPECT_EQ(field(fld::IqmCrmIngrsT1TmrSel_ingrsT1TmrSel), 5u);
  EXPECT_EQ(field(fld::IqmPortMaxTargetBytes_p10GMaxTrBytes), 62500u);
  EXPECT_EQ(field(fld::IqmModuleConfig_crmArBTrBMemHwInit), 1u);
  EXPECT_EQ(field(fld::IqmPortCosBcnEn_portCosBcnEn0), 0u);
  EXPECT_EQ(field(fld::IqmPortCosBcnEn_portCosBcnEn1), 0xFFu);
  EXPECT_EQ(field(fld::IqmPortCosBcnEn_portCosBcnEn27), 0xFFu);
  EXPECT_EQ(field(fld::IqmPortCosBcnEn_portCosBcnEn51), 0xFFu);
  // Port 0 is the only port with every class disabled; the low byte of word 0 is 0, against 0xFF
  // for ports 1, 27 and 51.
  EXPECT_EQ(word(reg::IqmPortCosBcnEn, 0, 0) & 0xFFu, 0u);
  EXPECT_EQ(field(fld::IqmCrmSmplBCnt_smplBCnt), 80u);
  EXPECT_EQ(field(fld::IqmCrmSmplBCnt_sampleRandRange), 11u);
  const u32 labels = geometry(reg::IqmQosLblLkpMem).numEntries;
  // The first, middle and last labels sample the whole table, so its size comes from geometry, not
  // a fixed number.
  for (u32 e : {0u, labels / 2, labels - 1}) {
    EXPECT_EQ(field(fld::IqmQosLblLkpMem_stackQNum, e), 2u);
    EXPECT_EQ(field(fld::IqmQosLblLkpMem_stackThrshldClassSel, e), 2u);
    EXPECT_EQ(field(fld::IqmQosLblLkpMem_cpuQNum, e), 2u);
    EXPECT_EQ(field(fld::IqmQosLblLkpMem_cpuThrshldClassSel, e), 2u);
  }
  for (u32 e = 0; e < geometry(reg::IqmQInfo).numEntries; ++e)
    EXPECT_EQ(field(fld::IqmQInfo_empty, e), 1u) << e;
}

TEST_F(Step, MoreDepartureSelectorsThanTheBlockHasStopTheBringUp) {
  // With the entry count reported as three, the bring-up returns INVALID_PARAM. By then it has
  // written entries 0 and 1, and it stops before the later steps.
  kelfault::set_entries(reg::IqmQMaxNegDeptTime, 3);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(field(fld::IqmQMaxNegDeptTime_value, 1), 0xFFFF5880u) << "entries 0 and 1 are written";
  EXPECT_EQ(field(fld::IqmCrmFbWt_fbWt), 0u) << "the later steps are not";
}

TEST_F(Step, StatisticsClearsCoverEveryEntry) {
  // Named by the split memories; a variant with the unsplit ones clears those.
  const auto own = [](u16 split) { return tev::stats_memory(split); };
  const u16 nif[] = {own(reg::NifRxByteDestinationGroupStats0), own(reg::NifRxPortStatusGroupStats0),
                     own(reg::NifTxSizeGroupStats0)};
  const u16 sli[] = {own(reg::SliRxByteDestinationGroupStats0), own(reg::SliTxIdleByteGroupStats0),
                     own(reg::SliTxSizeGroupStats0)};
  // poison fills the memories first, so corners_hold passing proves the clear wrote zero and did
  // not just find it there.
  for (u16 r : nif) poison(r);
  ASSERT_EQ(tev_nif_nru_init(0), ERR_ASIC_SW_OK);
  for (u16 r : nif) EXPECT_TRUE(corners_hold(r, 0));
  // Variants without the stack-link block stop after the NIF clear.
  if (tev_variant_no_sli_block) return;
  for (u16 r : sli) poison(r);
  ASSERT_EQ(tev_qim_sli_stats_init(0), ERR_ASIC_SW_OK);
  for (u16 r : sli) EXPECT_TRUE(corners_hold(r, 0));
  const std::vector<kelfault::entry_write> w = kelfault::writes();
  // Eleven writes for NIF and eleven for SLI. Index 10 is the last NIF memory, and index 17 is the
  // only collision-statistics write before the frame statistics.
  ASSERT_EQ(w.size(), 22u);
  EXPECT_EQ(w[0], (kelfault::entry_write{own(reg::NifRxByteDestinationGroupStats0), 0, 0, 0, 0xFFFF}));
  EXPECT_EQ(w[10].reg, own(reg::NifTxSizeGroupStats0));
  EXPECT_EQ(w[17], (kelfault::entry_write{own(reg::SliTxCollisionGroupStatsCore0), 0, 0, 0, 0xFFFF}));
  EXPECT_EQ(w[18].reg, own(reg::SliTxFrameDestinationGroupStats0))
      << "the collision statistics are cleared once";
}

TEST_F(Step, CopyStripControlKeepsTheOtherFields) {
  // Every bit but 26 and 27 starts at one. Afterwards the other fields still read all ones, the
  // two deja-vu checks read 1 and spanStrip reads 0.
  poke(reg::SifCopyStripControl, 0, 0, 0xFFFFFFFF & ~(1u << 27) & ~(1u << 26));
  ASSERT_EQ(tev_sif_copystrip_control(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::SifCopyStripControl_stackDataDejaVuCheck), 1u);
  EXPECT_EQ(field(fld::SifCopyStripControl_stackCpuDejaVuCheck), 1u);
  EXPECT_EQ(field(fld::SifCopyStripControl_spanStrip), 0u);
  EXPECT_EQ(field(fld::SifCopyStripControl_allowSourceCopy), 1u);
  EXPECT_EQ(field(fld::SifCopyStripControl_almostFullThr), 0xFu);
  EXPECT_EQ(field(fld::SifCopyStripControl_globalToLocalIndex), 0xFu);
  EXPECT_EQ(field(fld::SifCopyStripControl_penultimateNodeStrip), 1u);
  EXPECT_EQ(field(fld::SifCopyStripControl_spanCopy0), 0xFFu);
}

// ---- Identity ----------------------------------------------------------------------

TEST_F(Step, IdentityPerDeviceType) {
  const struct {
    u32 type, version;
    u32 family_version;
    const char* family;
    u32 later;
  } rows[] = {
      {974, 1, 962, "ZemraK", 1},   {1062, 1, 1009, "ZemraW", 1}, {849, 1, 849, "ZemraK", 0},
      {849, 2, 849, "ZemraK", 1},   {912, 1, 912, "ZemraK", 1},   {1069, 3, 1069, "ZemraV", 1},
      {1193, 1, 1193, "ZemraR", 1}, {1000, 1, 1000, nullptr, 1},
  };
  const u32 id = addr(reg::SupDeviceId);
  for (const auto& row : rows) {
    // The identity word packs the version above bit 16 and the type below it. Some types report a
    // different family version, and 849 counts as later only from version 2.
    zemsim_test::poke(id, row.version << 16 | row.type);
    // ASIC 5 is passed, but the identity comes from ASIC 0, as the no-device case shows.
    EXPECT_EQ(tev_get_asic_family_version(5), row.family_version) << row.type;
    if (row.family)
      EXPECT_STREQ(tev_get_asic_family(5), row.family) << row.type;
    else
      EXPECT_EQ(tev_get_asic_family(5), nullptr) << row.type;
    EXPECT_EQ(tev_is_later_than_zemra1dot0(0), row.later) << row.type << "/" << row.version;
    // Only a known family counts as CPU-connected, and only on core 0.
    EXPECT_EQ(tev_is_cpu_connected(0, 0), row.family ? 1u : 0u) << row.type;
    EXPECT_EQ(tev_is_cpu_connected(0, 1), 0u);
  }
}

TEST_F(Step, IdentityInCosimulationReadsNothing) {
  // In cosimulation the identity queries return fixed answers, and the empty access log shows no
  // register is read.
  start(ASIC_ACCESS_SIM_COSIM);
  zemsim_test::poke(addr(reg::SupDeviceId), 0x000103C2);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_get_asic_family_version(0), 3u);
  EXPECT_EQ(tev_get_asic_family(0), nullptr);
  EXPECT_EQ(tev_is_later_than_zemra1dot0(0), 1u);
  EXPECT_EQ(tev_is_cpu_connected(0, 0), 0u);
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(Step, IdentityOfAnAsicWithoutDevice) {
  zemsim_test::poke(addr(reg::SupDeviceId), 0x000103C2);
  // ASIC 3 has no device, so the read inside the CPU-connected query fails and gives 0. The family
  // version still comes from ASIC 0.
  EXPECT_EQ(tev_is_cpu_connected(3, 0), 0u) << "the read fails";
  EXPECT_EQ(tev_is_later_than_zemra1dot0(3), 1u);
  EXPECT_EQ(tev_get_asic_family_version(3), 962u) << "always ASIC 0";
}

TEST_F(Step, CommonCapabilities) {
  EXPECT_EQ(tev_get_common_capability_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
  u8 caps = 9;
  EXPECT_EQ(tev_get_common_capability_list(&caps), ERR_ASIC_SW_OK);
  EXPECT_EQ(caps, 0) << "one core";
  // With one core the list is 0 and with two it is 1. A failing core query returns its own status
  // and leaves the caller's byte at 9.
  kelfault::set_cores(2, ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_get_common_capability_list(&caps), ERR_ASIC_SW_OK);
  EXPECT_EQ(caps, 1);
  caps = 9;
  kelfault::set_cores(2, ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(tev_get_common_capability_list(&caps), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(caps, 9) << "not written on failure";
}

}  // namespace
