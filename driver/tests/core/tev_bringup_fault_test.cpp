// Failure paths of the bring-up steps, reached through the access fault shim.
#include "tev_shim_fixture.h"

namespace {

// Runs each case on the shimmed bring-up with kelfault rules in place. writes counts only
// whole-register writes of one register, so steps that use field writes, field sets or reads are
// checked through kelfault::calls with their own operation name.
class BringUpFault : public ShimmedBringUp {
 protected:
  static unsigned writes(u16 reg) { return kelfault::calls("asic_reg_write", reg); }
};

TEST_F(BringUpFault, PreInitEndsAtTheFirstFailingStep) {
  // A failing write inside the zero-fill: the zero-fill still writes the rest
  // and reports it; nothing after it runs.
  kelfault::fail_nth("asic_reg_write", reg::IgrStationTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The second argument is 0 here, so the memory set-up runs, and the failing IgrStationTable
  // write inside it becomes the whole result.
  EXPECT_EQ(tev_pre_init(0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes(reg::SifGlobalToLocalPortTable), 1u) << "the zero-fill goes on after the failure";
  EXPECT_EQ(writes(reg::SecIngressTcam), 1u) << "only inside the TCAM fill";
  // No NIF statistics write at all shows that the statistics clear after the zero-fill is never
  // reached.
  EXPECT_EQ(writes(reg::NifRxByteGroupStats0), 0u);
  EXPECT_EQ(field(fld::IqmInterPacketGap_IPG), 0u) << "the ingress queue system is not brought up";
  EXPECT_EQ(writes(reg::SliRxByteGroupStats0), 0u);
}

// Each row makes one register's writes fail every time. The result must be exactly that status,
// with no other bits ORed in, and a register that only a later step writes must stay untouched.
TEST_F(BringUpFault, PreInitStepsEachEndTheSequence) {
  const struct {
    const char* op;
    u16 reg;
    tev_status status;
    u16 not_after;  // a register written only by a later step
  } rows[] = {
      {"asic_reg_write", reg::FpeDebugTcam, 0x80, reg::IqmDtsQueueBufCounters},
      {"asic_reg_write", reg::NifTxSizeGroupStats0, 0x80, reg::IqmAggregateShaperRegister},
      {"asic_reg_write", reg::IqmAggregateShaperRegister, 0x200, reg::SliRxByteGroupStats0},
  };
  for (const auto& row : rows) {
    // start and kelfault::reset together give each row a fresh simulated device and a fresh set of
    // rules and counters. Without them, the previous row's always-failing rule would still apply.
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    kelfault::fail_always(row.op, row.reg, row.status);
    EXPECT_EQ(tev_pre_init(0, 0, 1), row.status) << row.reg;
    EXPECT_EQ(writes(row.not_after), 0u) << row.reg;
  }
  // The last step's status is the result: the stack-link statistics' where
  // the ASIC has the stack-link MAC, else the ingress queue system's.
  start(ASIC_ACCESS_SIM);
  kelfault::reset();
  // Variants without the stack-link block end the sequence with the ingress queue system, so the
  // failure is put on its departure-time field write. Otherwise it goes on the last stack-link
  // statistics memory.
  if (tev_variant_no_sli_block) {
    kelfault::fail_always("asic_reg_field_write", reg::IqmQMaxNegDeptTime, 0x80);
  } else {
    kelfault::fail_nth("asic_reg_write", reg::SliTxSizeGroupStats0, 1, 0x80);
  }
  // With the memory set-up skipped (second argument 1), the single 0x80 from the last step comes
  // back as the result.
  EXPECT_EQ(tev_pre_init(0, 1, 0), 0x80u);
}

TEST_F(BringUpFault, PreInitStopsWhenTheSecurityTcamStepFails) {
  // The security TCAM step after the zero-fill is a step of its own: its
  // failure ends the sequence before the ingress queue system, with or
  // without the memory set-up.
  const struct {
    // Passed as tev_pre_init's second argument; 1 skips the memory set-up.
    u32 skip_memory;
    unsigned nth;  // the failing write of SecIngressTcam
  } rows[] = {{1, 1}, {0, 2}};
  for (const auto& row : rows) {
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    kelfault::fail_nth("asic_reg_write", reg::SecIngressTcam, row.nth, 0x80);
    EXPECT_EQ(tev_pre_init(0, row.skip_memory, 0), 0x80u) << row.skip_memory;
    // The count equals nth because the TCAM fill also writes MscIngSakTcam once whenever the
    // memory set-up runs.
    EXPECT_EQ(writes(reg::MscIngSakTcam), row.nth) << "the step's three writes are all made";
    // No field write to IqmInterPacketGap shows that the ingress queue system never started.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IqmInterPacketGap), 0u) << row.skip_memory;
    EXPECT_EQ(writes(reg::SliRxByteDestinationGroupStats0), 0u) << row.skip_memory;
  }
}

// Four failures on four kinds of access, each with its own bit, must all show in the result: 0x80
// | 0x8 | 0x1000 | 0x200 gives 0x1288. The zero-fill carries on past every one of them.
TEST_F(BringUpFault, ZeroFillOrsEveryFailure) {
  kelfault::fail_nth("asic_reg_write", reg::IqmDtsPortSoftBufCounters, 1, 0x80);
  kelfault::fail_nth("asic_reg_write", reg::AqmAfdDropStats, 1, 0x8);
  kelfault::fail_nth("asic_reg_field_set", reg::SifGlobalToLocalPortTable, 1, 0x1000);
  kelfault::fail_nth("asic_reg_read", reg::SifCopyStripControl, 1, 0x200);
  EXPECT_EQ(tev_mem_init(0), 0x80u | 0x8 | 0x1000 | 0x200);
  EXPECT_EQ(writes(reg::SifCopyStripControl), 0u) << "a failed read is not written back";
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifCfgRxDffInit), 24u) << "the handshakes still ran";
}

TEST_F(BringUpFault, DffHandshakeStopsAtTheFirstFailingAccess) {
  VirtualClock clock;
  // The fourth poll of the done flag fails. Only one enable write has been made by then, so the
  // handshake returns at once, without a disable write.
  kelfault::fail_nth("asic_reg_field_read", reg::NifStaRxDffInitDone, 4, 0x20);
  EXPECT_EQ(_tev_mem_asic_init(0), 0x20u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifCfgRxDffInit), 1u) << "entry 0 stays enabled";
  // Variants without the stack-link block have no SLI handshake to test.
  if (tev_variant_no_sli_block) return;

  kelfault::reset();
  kelfault::fail_nth("asic_reg_field_write", reg::SliCfgRxDffInit, 3, 0x80);  // entry 1's enable
  EXPECT_EQ(_tev_mem_asic_init(0), 0x80u);
  // Exactly three SLI writes means the handshake stopped at the failing write, and no NIF write
  // means the stack-link side runs before the network side.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::SliCfgRxDffInit), 3u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifCfgRxDffInit), 0u) << "before the network side";

  kelfault::reset();
  // When the entry count of the SLI handshake register cannot be read, the function fails before
  // it makes any field write, on either side.
  kelfault::fail_always("asic_get_reg_num_entries", reg::SliCfgRxDffInit, 0x10);
  EXPECT_EQ(_tev_mem_asic_init(0), 0x10u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
}

TEST_F(BringUpFault, TcamFillWritesEveryTcamAndOrsTheFailures) {
  // FpeDebugTcam fails every time yet is still written twice, and the other TCAMs are each written
  // once. The fill writes every TCAM and ORs the statuses: 0x80 | 0x8 = 0x88.
  kelfault::fail_always("asic_reg_write", reg::FpeDebugTcam, 0x80);
  kelfault::fail_nth("asic_reg_write", reg::MscIngSakTcam, 1, 0x8);
  EXPECT_EQ(tev_tcam_mem_init(0), 0x88u);
  EXPECT_EQ(writes(reg::FpeDebugTcam), 2u);
  EXPECT_EQ(writes(reg::RreRcidSearchTcam), 1u);
  EXPECT_EQ(writes(reg::SecEgressTcam), 1u);
}

TEST_F(BringUpFault, ClockAdjustStopsAtTheFailingBlock) {
  // Blocks are written in the order ISM, SQS, IQM, ESM, EPF. A failed SQS write therefore leaves
  // ISM at its 500 MHz word and never reaches IQM, ESM or EPF.
  kelfault::fail_nth("asic_reg_write", reg::SqsClockFreqAdjust, 1, 0x200);
  EXPECT_EQ(tev_asic_clock_freq_adjust(0, 500000000), 0x200u);
  EXPECT_EQ(word(reg::IsmClockFreqAdjust), 0x84u) << "earlier blocks keep their new value";
  EXPECT_EQ(writes(reg::IqmClockFreqAdjust), 0u);
  EXPECT_EQ(writes(reg::EpfClockFreqAdjust), 0u);

  kelfault::reset();
  // ISM is the first block. A failing field set there stops the adjustment before any register is
  // written, so SQS is not reached either.
  kelfault::fail_nth("asic_reg_field_set", reg::IsmClockFreqAdjust, 2, 0x1000);
  EXPECT_EQ(tev_asic_clock_freq_adjust(0, 500000000), 0x1000u) << "a failed set fails its block";
  EXPECT_EQ(writes(reg::SqsClockFreqAdjust), 0u);
}

TEST_F(BringUpFault, PostInitGoesOnAfterAFailedStep) {
  // The eleventh read is entry 10, counting from 0. Entries 0 to 9 are read, modified and written;
  // entry 10 fails and keeps its poked zero MTU.
  kelfault::fail_nth("asic_reg_read", reg::EgrMtuFragmentSizeTable, 11, 0x80);  // entry 10
  EXPECT_EQ(tev_post_init(0), 0x80u);
  EXPECT_EQ(writes(reg::EgrMtuFragmentSizeTable), 10u) << "entries 10 to 255 unwritten";
  EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_l2Mtu, 9), 9238u);
  EXPECT_EQ(field(fld::EgrMtuFragmentSizeTable_l2Mtu, 10), 0u);
  // EgrPortLeTable gets no write after the MTU failure, while the SPQ and FPE defaults are still
  // set. The failure skips that write but not the later steps.
  EXPECT_EQ(writes(reg::EgrPortLeTable), 0u);
  EXPECT_EQ(word(reg::SpqAxiMstControl), 0x3A00u) << "the later steps are still done";
  EXPECT_EQ(field(fld::FpeDescriptorDefaults_fourBitDefault1, 0, 1), 15u);
}

TEST_F(BringUpFault, PostInitStepsStopInsideThemselves) {
  kelfault::fail_nth("asic_reg_field_write", reg::IpfPortInfo, 3, 0x200);
  kelfault::fail_nth("asic_reg_write", reg::EsmPortZeroQueueProfile, 2, 0x80);
  kelfault::fail_nth("asic_reg_field_set", reg::EqcEdramCtl, 1, 0x1000);
  // Each step stops at its own failure and the next step still runs, so all three statuses are
  // ORed: 0x200 | 0x80 | 0x1000 = 0x1280.
  EXPECT_EQ(tev_post_init(0), 0x200u | 0x80 | 0x1000);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IpfPortInfo), 3u);
  EXPECT_EQ(writes(reg::EsmPortZeroQueueProfile), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EsmPortGroupProfile), 0u)
      << "nor the port-group rate";
  EXPECT_EQ(writes(reg::EqcEdramCtl), 1u) << "the set and the write both count";
}

TEST_F(BringUpFault, IngressQueueBringUpEndsAtItsFirstFailingStep) {
  // A failing shaper write ends the bring-up there. Neither the departure-time entries nor the QoS
  // labels that follow are touched.
  kelfault::fail_nth("asic_reg_write", reg::IqmAggregateShaperRegister, 1, 0x80);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x80u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IqmQMaxNegDeptTime), 0u);
  EXPECT_EQ(writes(reg::IqmQosLblLkpMem), 0u);

  kelfault::reset();
  // The second field set of the shaper fails, so the register is never written. A field failure
  // stops that register before its write.
  kelfault::fail_nth("asic_reg_field_set", reg::IqmAggregateShaperRegister, 2, 0x1000);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x1000u);
  EXPECT_EQ(writes(reg::IqmAggregateShaperRegister), 0u) << "not written when a field fails";

  // A read-modify-write whose read failed writes nothing and reports the
  // read, even where the read's status would otherwise not count.
  kelfault::reset();
  kelfault::fail_always("asic_reg_read", reg::IqmCrmTwUnitSel, 0x80);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x80u);
  EXPECT_EQ(writes(reg::IqmCrmTwUnitSel), 0u);
  EXPECT_EQ(writes(reg::IqmCrmT1UnitSel), 0u);
  kelfault::reset();
  // A failed IqmCrmT1 read skips only that register's write; IqmModuleConfig is still written
  // once. The step after the timer step, IqmPortCosBcnEn, is then not reached.
  kelfault::fail_always("asic_reg_read", reg::IqmCrmT1, 0x80);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x80u);
  EXPECT_EQ(writes(reg::IqmCrmT1), 0u);
  EXPECT_EQ(writes(reg::IqmModuleConfig), 1u) << "the timer step still writes all four registers";
  EXPECT_EQ(writes(reg::IqmPortCosBcnEn), 0u);

  // Every QoS label is written even after one failed.
  kelfault::reset();
  // The fifth label write fails, yet the write count still equals the table's entry count.
  // IqmQInfo, in the step after, is never field-written.
  kelfault::fail_nth("asic_reg_write", reg::IqmQosLblLkpMem, 5, 0x80);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x80u);
  EXPECT_EQ(writes(reg::IqmQosLblLkpMem), geometry(reg::IqmQosLblLkpMem).numEntries);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IqmQInfo), 0u);
}

// Each row fails the first call of one access in one step. The result must be that status, and the
// access named by later_op must never happen. The departure-time rows show that a failed
// entry-count query also ends the sequence.
TEST_F(BringUpFault, IngressQueueBringUpStepsEachEndIt) {
  const struct {
    const char* op;
    u16 reg;
    tev_status status;
    const char* later_op;  // an access only a later step makes (nullptr: the last step)
    u16 later_reg;
  } rows[] = {
      {"asic_reg_field_write", reg::IqmInterPacketGap, 0x80, "asic_reg_field_write", reg::IqmLinkByteTime},
      {"asic_get_reg_num_entries", reg::IqmQMaxNegDeptTime, 0x10, "asic_reg_field_write",
       reg::IqmQMaxNegDeptTime},
      {"asic_reg_field_write", reg::IqmQMaxNegDeptTime, 0x80, "asic_reg_field_write", reg::IqmCrmFbWt},
      {"asic_reg_write", reg::IqmCrmTrBFctrs, 0x80, "asic_reg_write", reg::IqmCrmTwUnitSel},
      {"asic_reg_write", reg::IqmCrmTw, 0x200, "asic_reg_write", reg::IqmCrmT1},
      {"asic_reg_write", reg::IqmPortCosBcnEn, 0x80, "asic_reg_write", reg::IqmCrmSmplBCnt},
      {"asic_reg_write", reg::IqmCrmSmplBCnt, 0x80, "asic_reg_write", reg::IqmQosLblLkpMem},
      {"asic_get_reg_num_entries", reg::IqmQosLblLkpMem, 0x10, "asic_reg_write", reg::IqmQosLblLkpMem},
      {"asic_reg_field_write", reg::IqmQInfo, 0x80, nullptr, 0},
  };
  for (const auto& row : rows) {
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    kelfault::fail_nth(row.op, row.reg, 1, row.status);
    // The register name from geometry tells the failing row apart in a message.
    EXPECT_EQ(tev_qim_iqs_asic_init(0), row.status) << row.op << " " << geometry(row.reg).name;
    if (row.later_op) {
      EXPECT_EQ(kelfault::calls(row.later_op, row.later_reg), 0u) << row.op << " " << geometry(row.reg).name;
    }
  }
  // Both departure-time entries are written even when the first fails.
  start(ASIC_ACCESS_SIM);
  kelfault::reset();
  // The first departure-time entry fails, yet entry 1 still gets its value.
  kelfault::fail_nth("asic_reg_field_write", reg::IqmQMaxNegDeptTime, 1, 0x80);
  EXPECT_EQ(tev_qim_iqs_asic_init(0), 0x80u);
  EXPECT_EQ(field(fld::IqmQMaxNegDeptTime_value, 1), 0xFFFF5880u);
}

TEST_F(BringUpFault, StatisticsClearsWriteEveryMemoryAndOrTheFailures) {
  const struct {
    tev_status (*clear)(u32 asic);
    u16 second, fifth, last;
  } rows[] = {
      {tev_nif_nru_init, reg::NifRxByteGroupStats0, reg::NifTxByteDestinationGroupStats0,
       reg::NifTxSizeGroupStats0},
      {tev_qim_sli_stats_init, reg::SliRxByteGroupStats0, reg::SliTxByteDestinationGroupStats0,
       reg::SliTxSizeGroupStats0},
  };
  for (const auto& row : rows) {
    // Registers missing from this variant's reg_list, such as the SLI statistics where there is no
    // stack-link MAC, skip their row.
    if (!reg_list[row.last]) continue;  // no stack-link MAC
    kelfault::reset();
    kelfault::fail_nth("asic_reg_write", row.second, 1, 0x80);
    kelfault::fail_nth("asic_reg_write", row.fifth, 1, 0x8);
    EXPECT_EQ(row.clear(0), 0x88u) << geometry(row.last).name;
    // Without a register, calls counts whole-register writes of every register: each clear writes
    // eleven memories once, failures included.
    EXPECT_EQ(kelfault::calls("asic_reg_write"), 11u) << geometry(row.last).name;
    EXPECT_EQ(writes(row.last), 1u) << geometry(row.last).name;
  }
}

TEST_F(BringUpFault, CopyStripControl) {
  // The second field set fails, so the register is not written, and the status of the set is
  // returned.
  kelfault::fail_nth("asic_reg_field_set", reg::SifCopyStripControl, 2, 0x1000);
  EXPECT_EQ(tev_sif_copystrip_control(0), 0x1000u);
  EXPECT_EQ(writes(reg::SifCopyStripControl), 0u);
  kelfault::fail_nth("asic_reg_write", reg::SifCopyStripControl, 1, 0x80);
  EXPECT_EQ(tev_sif_copystrip_control(0), 0x80u);
}

TEST_F(BringUpFault, IdentityWhenTheReadFails) {
  // The identity register holds a value that the identity cases resolve. With every read failing,
  // the queries fall back to version 0, no family, "later" and "not connected".
  zemsim_test::poke(addr(reg::SupDeviceId), 0x000103C2);
  kelfault::fail_always("asic_reg_read", reg::SupDeviceId, 0x80);
  EXPECT_EQ(tev_get_asic_family_version(0), 0u);
  EXPECT_EQ(tev_get_asic_family(0), nullptr);
  EXPECT_EQ(tev_is_later_than_zemra1dot0(0), 1u);
  EXPECT_EQ(tev_is_cpu_connected(0, 0), 0u);
}

}  // namespace
