// Health check: the per-block checks over an idle fixture, planted faults,
// core overrides and the exception lists that end every check.
#include "qc_fixture.h"

namespace {

// Plants the values an idle ASIC shows where zero is not the idle value, so the quiet checks find
// nothing to report.
class QcBlocks : public Qc {
 protected:
  // What an idle ASIC shows where zero is not idle.
  static void idle_pbc() {
    // With n free-list entries the list reads as full: a chain over all n, max address and tail at
    // n - 1, length n. Every SLI credit counter holds 16.
    plant_all(fld::PbcSliCreditCount_creditCount, 16);
    const u32 n = entries(reg::PbcFreeList);
    plant(fld::PbcFreeListMaxAddress_freeListMaxAddress, n - 1);
    plant_chain(fld::PbcFreeList_offset, n);
    plant(fld::PbcFreeListHeadTailPointers_freeListTailPtr, n - 1);
    plant(fld::PbcFreeListLength_freeListLength, n);
  }
  static void full_queue(const kel_field_ref& f) {
    // Entry e holds e, so the queue reads as full and in order.
    for (u32 e = 0; e < entries(f.reg); ++e) plant(f, e, e);
  }
  static void idle_rre() {
    // Both read pointers sit at 5, the rcid count is 255, and both free queues are full.
    plant(fld::RreDoneQueueStatus_doneQueueEmpty, 1);
    plant(fld::RreFreeFragBufQueueStatus_freeFragBufQueueReadPtr, 5);
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueReadPtr, 5);
    plant(fld::RreFreeRcidQueueStatus_freeRcidQueueCount, 255);
    full_queue(fld::RreFreeFragBufQueue_freeFragBuf);
    full_queue(fld::RreFreeRcidQueue_freeRcid);
    plant(fld::RrePktFifoStatus_pktFifoEmpty, 1);
    plant(fld::RreShifterFifoStatus_shifterFifoEmpty, 1);
  }
  static void idle_sif() {
    // The RAC list and each segment-list info entry chain over all their entries, with tails at
    // the last entry and the empty flag set.
    const u32 rac = entries(reg::SifRacInfoLinkedListBuffer);
    plant_chain(fld::SifRacInfoLinkedListBuffer_pointer, rac);
    plant(fld::SifRacInfoLinkedListBufferInfo_tailPtr, rac - 1);
    plant(fld::SifRacInfoLinkedListBufferInfo_empty, 1);
    const u32 seg = entries(reg::SifSegmentLinkedListBuffer);
    plant_chain(fld::SifSegmentLinkedListBuffer_pointer, seg);
    for (u32 e = 0; e < entries(reg::SifSegmentLinkedListBufferInfo); ++e) {
      plant(fld::SifSegmentLinkedListBufferInfo_tailPtr1, seg - 1, e);
      plant(fld::SifSegmentLinkedListBufferInfo_tailPtr2, seg - 1, e);
      plant(fld::SifSegmentLinkedListBufferInfo_empty, 1, e);
    }
    plant(fld::SifIngressFifoInfo_empty, 1);
    plant(fld::SifRacTransitFifoInfo_empty, 1);
  }
  // 77 is the maximum usage the cmm check expects; the fault row plants 78 (0x4e) against it
  // (0x4d).
  static void idle_cmm() { plant(fld::CmmResultStoreUsage_maxUsage, 77); }
};

using check_fn = tev_status (*)(u32, u32, u32, u32*);

TEST_F(QcBlocks, IdleBlocksAreQuiet) {
  // The planted idle values fit only the VK geometry, so other variants skip this test.
  if (kVariant != variant::VK) GTEST_SKIP() << "idle values planted for the VK geometry";
  idle_pbc();
  idle_rre();
  idle_sif();
  idle_cmm();
  struct case_row {
    const char* name;
    check_fn check;
  };
  const case_row cases[] = {{"aqm", tev_asic_aqm_quiet_check},
                            {"pbc", tev_asic_pbc_quiet_check},
                            {"rre", tev_asic_rre_quiet_check},
                            {"sif", tev_asic_sif_quiet_check},
                            {"cmm", tev_asic_cmm_quiet_check}};
  open_log();
  for (const case_row& c : cases) {
    // count is preset to 99, so a 0 shows the check wrote it.
    u32 count = 99;
    EXPECT_EQ(c.check(0, 0, 255, &count), ERR_ASIC_SW_OK) << c.name;
    EXPECT_EQ(count, 0u) << c.name;
  }
  EXPECT_EQ(lines(), std::vector<std::string>{});
  EXPECT_EQ(selva_test_live_count(), 0);

  // One planted fault in each: one mismatch, one line.
  struct fault_row {
    const char* name;
    check_fn check;
    kel_field_ref field;
    u32 value;
    std::string message;
  };
  // Each fault is off by one from the idle value, or non-zero where zero is expected. pbc's 0x10
  // is the 16 planted by idle_pbc, and rre's 0xff is the 255 planted by idle_rre.
  const fault_row faults[] = {
      {"aqm", tev_asic_aqm_quiet_check, fld::AqmGlobalQebCnt_globalQebCnt, 2,
       "AqmGlobalQebCnt.globalQebCnt (0x2) is not zero (0x0) " + at(0)},
      {"pbc", tev_asic_pbc_quiet_check, fld::PbcSliCreditCount_creditCount, 0,
       "PbcSliCreditCount.creditCount (0x0) is not set (0x10) " + at(0)},
      {"cmm", tev_asic_cmm_quiet_check, fld::CmmResultStoreUsage_maxUsage, 78,
       "CmmResultStoreUsage.maxUsage (0x4e) is not set (0x4d) " + at(0)},
      {"rre", tev_asic_rre_quiet_check, fld::RreFreeRcidQueueStatus_freeRcidQueueCount, 254,
       "RreFreeRcidQueueStatus.freeRcidQueueCount (0xfe) is not set (0xff) " + at(0)},
  };
  for (const fault_row& f : faults) {
    SCOPED_TRACE(f.name);
    // The log is reopened per row, so lines() holds only this row's single line.
    close_log();
    open_log();
    tev_qc_init_api();
    // The idle value is saved and restored after the check, so later rows still run against the
    // idle fixture.
    const u64 was = get(f.field);
    plant(f.field, f.value);
    u32 count = 99;
    EXPECT_EQ(f.check(0, 0, 255, &count), ERR_ASIC_SW_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(lines(), (std::vector<std::string>{line_of(f.message, 1)}));
    plant(f.field, was);
  }
}

TEST_F(QcBlocks, SecReadsCoreZeroWhateverCoreItIsGiven) {
  poke(reg::SecExceptionInterruptA1, 0, 0, 4);
  open_log();
  u32 count = 99;
  // Core 1 is passed, yet the value 0x4 poked into core 0's register is reported with core 0's
  // location.
  EXPECT_EQ(tev_asic_sec_quiet_check(0, 1, 255, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{line_of("SecExceptionInterruptA1 is set(value=0x4) " + at(0), 1)}));
  // Another block on core 1 reads core 1, which no register has.
  EXPECT_EQ(tev_asic_msc_quiet_check(0, 1, 255, &count), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(count, 0u);
}

TEST_F(QcBlocks, NifCheckNamesARegisterOnlyVnHasAndStillWalksItsList) {
  poke(reg::NifExceptionInterruptA6, 0, 0, 0x003FFFFF);  // status bits outside the mask
  poke(reg::NifExceptionInterruptA7, 0, 1, 0x1);
  u32 count = 99;
  const tev_status st = tev_asic_nif_quiet_check(0, 0, 255, &count);
  // Only the invalid-register bit of the returned status is compared. It is clear on VN and set on
  // every other variant.
  EXPECT_EQ(st & ERR_ASIC_SW_REG_INVALID, kVariant == variant::VN ? 0u : ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(count, 1u);
  // A18 is read exactly once, even on variants where the check reports an invalid register.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifExceptionInterruptA18), 1u);
}

// Every check ends with its exception list: a cause set in the last register
// of the list is the check's last line.
TEST_F(QcBlocks, EveryCheckEndsWithItsExceptionList) {
  struct case_row {
    check_fn check;
    u16 last;
  };
  const case_row cases[] = {
      {tev_asic_nif_quiet_check, reg::NifExceptionInterruptA18},
      {tev_asic_msc_quiet_check, reg::MscExceptionInterruptA1},
      {tev_asic_aqm_quiet_check, reg::AqmExceptionInterruptA3},
      {tev_asic_esm_quiet_check, reg::EsmExceptionInterruptA1},
      {tev_asic_sec_quiet_check, reg::SecExceptionInterruptA2},
      {tev_asic_sup_quiet_check, reg::SupExceptionInterruptA0},
      {tev_asic_ase_quiet_check, reg::AseExceptionInterruptA0},
      {tev_asic_epp_quiet_check, reg::EppExceptionInterruptA1},
      {tev_asic_frw_quiet_check, reg::FrwExceptionInterruptA2},
      {tev_asic_fse_quiet_check, reg::FseExceptionInterruptA0},
      {tev_asic_ipp_quiet_check, reg::IppExceptionInterruptA2},
      {tev_asic_nfl_quiet_check, reg::NflExceptionInterruptA4},
      {tev_asic_plc_quiet_check, reg::PlcExceptionInterruptA2},
      {tev_asic_taq_quiet_check, reg::TaqExceptionInterruptA1},
      {tev_asic_tlq_quiet_check, reg::TlqExceptionInterruptA1},
      {tev_asic_xba_quiet_check, reg::XbaExceptionInterruptA1},
      {tev_asic_xbf_quiet_check, reg::XbfExceptionInterruptA0},
      {tev_asic_ile_quiet_check, reg::IleExceptionInterruptA2},
      {tev_asic_egr_quiet_check, reg::EgrExceptionInterruptA6},
      {tev_asic_ele_quiet_check, reg::EleExceptionInterruptA2},
      {tev_asic_rwe_quiet_check, reg::RweExceptionInterruptA1},
      {tev_asic_hsh_quiet_check, reg::HshExceptionInterruptA1},
      {tev_asic_ism_quiet_check, reg::IsmExceptionInterruptA1},
      {tev_asic_oft_quiet_check, reg::OftExceptionInterruptA1},
      {tev_asic_tfq_quiet_check, reg::TfqExceptionInterruptA1},
      {tev_asic_tsq_quiet_check, reg::TsqExceptionIntEnableA1},
      {tev_asic_fpe_quiet_check, reg::FpeExceptionInterruptA2},
      {tev_asic_epf_quiet_check, reg::EpfExceptionInterruptA3},
      {tev_asic_eqc_quiet_check, reg::EqcExceptionInterruptB1},
      {tev_asic_fps_quiet_check, reg::FpsExceptionInterruptA1},
      {tev_asic_igr_quiet_check, reg::IgrExceptionInterruptA15},
      {tev_asic_ipf_quiet_check, reg::IpfExceptionInterruptA8},
      {tev_asic_iqm_quiet_check, reg::IqmExceptionInterruptA3},
      {tev_asic_pbc_quiet_check, reg::PbcExceptionInterruptA13},
      {tev_asic_rmu_quiet_check, reg::RmuExceptionInterruptA1},
      {tev_asic_rre_quiet_check, reg::RreExceptionInterruptA1},
      {tev_asic_sqs_quiet_check, reg::SqsExceptionInterruptA1},
      {tev_asic_cmm_quiet_check, reg::CmmExceptionInterruptA1},
      {tev_asic_sif_quiet_check, reg::SifExceptionInterruptA9},
      {tev_asic_sli_quiet_check, reg::SliExceptionInterruptA9},
  };
  for (const case_row& c : cases) {
    // A check whose last register is absent in this variant is skipped.
    if (!has(c.last)) continue;
    const std::string name = geometry(c.last).name;
    SCOPED_TRACE(name);
    close_log();
    open_log();
    u32 quiet = 0, loud = 0;
    // The baseline count is taken first, so the test works whatever causes the fixture already
    // shows. Planting 1 in the last register must add exactly one to that baseline.
    c.check(0, 0, 255, &quiet);
    poke(c.last, 0, 0, 1);
    c.check(0, 0, 255, &loud);
    EXPECT_EQ(loud, quiet + 1);
    const std::vector<std::string> got = lines();
    ASSERT_FALSE(got.empty());
    // The last logged line must name the last register with the value 0x1. The register is zeroed
    // again afterwards so the next row starts clean.
    EXPECT_NE(got.back().find(name + " is set(value=0x1"), std::string::npos) << got.back();
    poke(c.last, 0, 0, 0);
  }
}

}  // namespace
