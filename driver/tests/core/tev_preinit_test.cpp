// Pre-initialisation: the TCAM fill, the table-memory zero-fill with its fixed
// groups and exclusions, the receive DFF handshakes and the order of the steps,
// observed as the writes the driver asks of the access layer and the words the
// simulator ends up holding.
#include <algorithm>
#include <set>

#include "kel_fault.h"
#include "tev_bringup_fixture.h"
#include "tev_mem_zero_fill.h"

namespace {

using kelfault::entry_write;

// Clears the kelfault record on both sides of each test, so written_regs and writes hold only the
// writes this test caused.
class PreInit : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    kelfault::reset();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
  // How many times reg appears in the write log; each table-wide write counts once.
  static size_t count_of(u16 reg) {
    const auto regs = kelfault::written_regs();
    return static_cast<size_t>(std::count(regs.begin(), regs.end(), reg));
  }
  // Index of the first write of reg at or after from; when there is none the result equals the log
  // size, which callers guard with ASSERT_LT.
  static size_t first_index_of(u16 reg, size_t from = 0) {
    const auto regs = kelfault::written_regs();
    return static_cast<size_t>(std::find(regs.begin() + static_cast<std::ptrdiff_t>(from), regs.end(), reg) -
                               regs.begin());
  }
  // Whether the linked ASIC has the stack-link MAC (SLI) block.
  static bool has_sli() { return !tev_variant_no_sli_block; }
  // The coordinates a table-wide write of the register must use.
  static entry_write table_wide(u16 reg, bool every_entry_always = false) {
    // Each wildcard is used only where the memory has more than one of that coordinate. Example:
    // TaqCam has 7 TLA instances, one instance and many entries, giving {TaqCam, 0, 255, 0,
    // 0xFFFF}. every_entry_always forces 0xFFFF for one-entry memories, as the TCAM fill writes
    // them.
    const reg_desc& g = geometry(reg);
    return {reg, 0, static_cast<u8>(g.numTlas > 1 ? 255 : 0), static_cast<u16>(g.numInst > 1 ? 0xFFFF : 0),
            (every_entry_always || g.numEntries > 1) ? 0xFFFFu : 0u};
  }
};

// ---- Facts of the zero-fill ---------------------------------------------------

// The IQM group in its fixed order; five memories are filled a second time.
// The drain-fast packet dequeue counters take the place where the byte dequeue
// counters were filled twice, so that they start from zero too.
const u16 kIqmGroup[] = {
    reg::IqmCrmArBMem,
    reg::IqmCrmBcnStats,
    reg::IqmCrmTrBMem,
    reg::IqmDpuQThrshldMem,
    reg::IqmDpuQosLblLkpMem,
    reg::IqmDpuQueueMem,
    reg::IqmLclBcnFifo,
    reg::IqmPCngstnMap,
    reg::IqmQThrshldMem,
    reg::IqmQosLblLkpMem,
    reg::IqmQueueByteDeqStats,
    reg::IqmQueueByteDrpStats,
    reg::IqmQueueByteEnqStats,
    reg::IqmQueueMem,
    reg::IqmQueuePktDeqStats,
    reg::IqmQueuePktDrpStats,
    reg::IqmQueuePktEnqStats,
    reg::IqmSifBcnFifo,
    reg::IqmDtsPortAllocTable,
    reg::IqmDtsPortQueueSoftMinProfileTable,
    reg::IqmDtsPortSoftBufCounters,
    reg::IqmDtsPortSoftStartProfileTable,
    reg::IqmDtsQueueAllocTable,
    reg::IqmDtsQueueBufHighWaterMarkTable,
    reg::IqmDtsQueueSoftMaxProfileTable,
    reg::IqmMinQebProfileTable,
    reg::IqmProfileMapTable,
    reg::IqmQueueByteDrpStats,
    reg::IqmQueueByteEnqStats,
    reg::IqmQueueClassProfileTable,
    reg::IqmQueueDepthWatermarkCount,
    reg::IqmQueueDrainFastByteDeqStats,
    reg::IqmQueueDrainFastByteDropStats,
    reg::IqmQueueDrainFastPktDeqStats,
    reg::IqmQueueDrainFastPktDropStats,
    reg::IqmQueueHardMaxProfileTable,
    reg::IqmQueueHeadPtr,
    reg::IqmQueueTailPtr,
    reg::IqmQueueMem,
    reg::IqmQueueQebCounters,
    reg::IqmStQueueByteEnqBobFifo,
    reg::IqmStQueuePktEnqBobFifo,
    reg::IqmStQueuePktEnqStats,
    reg::IqmStQueuePktDeqStats,
    reg::IqmStQueuePktEnqStats,
    reg::IqmStQueueByteDeqStats,
    reg::IqmStQueueByteEnqStats,
    reg::IsmQueueNonEmptyTimeStamp,
    reg::IsmQueueTimeStamp,
};

// The TCAMs the TCAM initialisation fills with ones, in its order.
const u16 kOnesTcams[] = {
    reg::FpeDebugTcam,
    reg::IgrFdConstructionTcam,
    reg::TaqCam,
    reg::TfqCam,
    reg::TlqCam,
    reg::TsqCam,
    reg::EgrFdConstructionTcam,
    reg::EgrFlexTcam,
    reg::EgrTcam,
    reg::EleGroupKeyProfileTcam,
    reg::EleGroupLeTcam,
    reg::EleMstTcamTable,
    reg::ElePsvInsertionDecisionTcam,
    reg::EppDefaultClientTcam,
    reg::EppEaluCascadeFlexTcam,
    reg::EppErrorMaskingTcam,
    reg::EppLenChkTcam,
    reg::FpeDebugTcam,
    reg::FpeDescriptorTcam,
    reg::FpsKeySelectionTcam,
    reg::FpsLrTcam,
    reg::FrwFexOverflowTcam,
    reg::FrwRiimTcam,
    reg::IgrDestModIndexTcam,
    reg::IgrFlexTcam,
    reg::IgrNetflowNextContextTcam,
    reg::IgrPacketTypeTcam,
    reg::IgrRpfResolutionTcam,
    reg::IgrTcam,
    reg::IleMstTcamTable,
    reg::IlePsvInsertionDecisionTcam,
    reg::IppDefaultClientTcam,
    reg::IppEaluCascadeFlexTcam,
    reg::IppErrorMaskingTcam,
    reg::IppLenChkTcam,
    reg::IppQosNptTcam,
    reg::NflEgressSubappIdModTcam,
    reg::NflIngressSubappIdModTcam,
    reg::OftTcam,
    reg::RreRcidSearchTcam,
};
// Written after the ones-filled TCAMs by the TCAM fill, and again right after the NIF statistics
// in pre-init, each time with their initial entries instead of ones.
const u16 kSecurityTcams[] = {reg::SecIngressTcam, reg::SecEgressTcam, reg::MscIngSakTcam};

// Cleared by pre-init right after the zero-fill, only when its last argument asks for it.
const u16 kNifStats[] = {
    reg::NifRxByteDestinationGroupStats0,
    reg::NifRxByteGroupStats0,
    reg::NifRxPortStatusGroupStats0,
    reg::NifRxSizeGroupStats0,
    reg::NifTxByteDestinationGroupStats0,
    reg::NifTxByteGroupStats0,
    reg::NifTxCollisionGroupStatsCore0,
    reg::NifTxFrameDestinationGroupStats0,
    reg::NifTxIdleByteGroupStats0,
    reg::NifTxPortStatusGroupStatsCore0,
    reg::NifTxSizeGroupStats0,
};
// Written at the end of pre-init, only where the ASIC has the stack-link MAC.
const u16 kSliStats[] = {
    reg::SliRxByteDestinationGroupStats0,
    reg::SliRxByteGroupStats0,
    reg::SliRxPortStatusGroupStats0,
    reg::SliRxSizeGroupStats0,
    reg::SliTxByteDestinationGroupStats0,
    reg::SliTxByteGroupStats0,
    reg::SliTxCollisionGroupStatsCore0,
    reg::SliTxFrameDestinationGroupStats0,
    reg::SliTxIdleByteGroupStats0,
    reg::SliTxPortStatusGroupStatsCore0,
    reg::SliTxSizeGroupStats0,
};

// Memories the start-up leaves as they are.
const u16 kNeverWritten[] = {
    reg::CciWTable0,
    reg::CciWTable1,
    reg::DmcMemScratch,
    reg::EgrFrontSideStackDropTableNew,
    reg::FecPktCor,
    reg::FecPktFifo,
    reg::FpeCaptureMem,
    reg::IqmBcnQlenOldCounters,
    reg::IqmDtsGlobalQueueSoftMinProfileTable,
    reg::IqmDtsPortQueueSoftEndProfileTable,
    reg::IqmMaxQebProfileTable,
    reg::IqmQebEntryTable,
    reg::IqmQebParaMapTable,
    reg::IsmNetQueueWaitTime0,
    reg::IsmNetQueueWaitTime1,
    reg::IsmNetQueueWaitTime2,
    reg::IsmNetQueueWaitTime3,
    reg::IsmNetQueueWaitTime4,
    reg::IsmNetQueueWaitTime5,
    reg::IsmNetQueueWaitTime6,
    reg::IsmNetQueueWaitTime7,
    reg::IsmQueueByteAdjTable,
    reg::LilMemScratch,
    reg::PbcEEnqWaitFifo,
    reg::PbcEiSliCntlFifo,
    reg::PbcEiSliDataFifo,
    reg::PbcIdsDataFifo,
    reg::PbcPartialSopMem,
    reg::SecRcpServiceIdMap,
    reg::SifHashTableA,
    reg::SifIngressFifo,
    reg::SifMessageQueueFifo,
    reg::SifMessageSegmentLinkBuffer,
    reg::SifOobmTxTimeStampFifo,
    reg::SifRacCaptureDataRingWord,
    reg::SifRacInfoBuffer,
    reg::SifRacInfoLinkedListBuffer,
    reg::SifRacTransitFifo,
    reg::SifSegmentLinkedListBuffer,
    reg::SifSeqNummberMap,
    reg::TreRamInst0,
    reg::TreRamInst1,
    reg::TreRamInst2,
    reg::TreRamInst3,
    reg::TreRomMemInst,
    reg::UhdUsbdTxFifo,
    reg::UhdUsbhDaram,
    reg::UhdUsbhDeram,
};

// Blocks a co-simulation does not model.
const u16 kCosimSkipped[] = {
    reg::BspLedControlStructure, reg::BspLedPwmThreshold,  reg::CciCpe425Awmem,     reg::CciCpe425Wmem,
    reg::EthMemScratch,          reg::IdtAtbA15Fifo,       reg::IdtAtbA7Fifo,       reg::IdtAtbFinEtfFifo,
    reg::IdtAtbM3Fifo,           reg::IdtAtbStm1Fifo,      reg::IdtAtbStmFifo,      reg::MceA4pmArTable,
    reg::MceA4pmAwTable,         reg::MceA4pmRTable,       reg::MceA4pmRdCtFifo,    reg::MceA4pmRdReqFifo,
    reg::MceA4pmWTable,          reg::MceA4pmWrCtFifo,     reg::MceA4pmWrDataFifo,  reg::MceA4pmWrReqFifo,
    reg::MceAesPosFifo,          reg::MceAxiRdRespFifo,    reg::MceExpoReqFifo,     reg::MceInstrnOrderFifo,
    reg::MceLocalKeyMem,         reg::McePteRxDescMem,     reg::McePteRxFifo,       reg::McePteTxDescMem,
    reg::McePteTxFifo,           reg::MceSha3ConstantsMem, reg::MceShaConstantsMem,
};

// Linear search of a fixed array; the lists are short and searched once per write.
template <size_t N>
bool contains(const u16 (&list)[N], u16 reg) {
  return std::find(std::begin(list), std::end(list), reg) != std::end(list);
}

// ---- Zero-fill ---------------------------------------------------------------

TEST_F(PreInit, ZeroFillWritesInTheFixedOrderAtTheGeometrysCoordinates) {
  // Starts from the reset kelfault record, so every index below counts from the first zero-fill
  // write.
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  const std::vector<entry_write> w = kelfault::writes();
  const std::vector<u16> regs = kelfault::written_regs();
  // Guards the fixed indexes used below, such as regs[3] and the tail positions n - 4 to n - 1.
  ASSERT_GT(w.size(), 500u);

  // Ahead of the list, then the list opens with the first memory of the family.
  const u16 pre[] = {reg::IqmDtsQueueBufCounters, reg::IqmDtsPortSoftBufCounters, reg::IqmCrmArBMem};
  // The three writes ahead of the list cover every entry at TLA and instance 0.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(w[i], (entry_write{pre[i], 0, 0, 0, 0xFFFF})) << i;
  EXPECT_EQ(regs[3], reg::AqmAfdAcceptBobFifo);

  // The plain register ahead of the IQM group (where the ASIC has the
  // stack-link MAC), then the group in its order.
  const size_t sli =
      has_sli() ? first_index_of(reg::SliSwitchlinkControl2) : first_index_of(kIqmGroup[0], 3) - 1;
  ASSERT_LT(sli, w.size());
  if (has_sli()) {
    EXPECT_EQ(w[sli], (entry_write{reg::SliSwitchlinkControl2, 0, 0, 0, 0}));
  } else {
    EXPECT_EQ(regs[sli], reg::IppZoneHashRight) << "the IQM group follows the first range";
  }
  // Ensures the group's positions below are inside the log.
  ASSERT_GE(w.size(), sli + 1 + std::size(kIqmGroup));
  for (size_t i = 0; i < std::size(kIqmGroup); ++i)
    EXPECT_EQ(regs[sli + 1 + i], kIqmGroup[i]) << "IQM group position " << i << ": " << w[sli + 1 + i];
  // The drain-fast dequeue counters appear once, while the statistics listed twice in the group
  // appear twice.
  EXPECT_EQ(count_of(reg::IqmQueueDrainFastByteDeqStats), 1u);
  EXPECT_EQ(count_of(reg::IqmQueueDrainFastPktDeqStats), 1u);
  EXPECT_EQ(count_of(reg::IqmStQueuePktEnqStats), 2u);
  // Pre-list and once more in the group.
  EXPECT_EQ(count_of(reg::IqmCrmArBMem), 2u);
  EXPECT_EQ(count_of(reg::IqmDtsPortSoftBufCounters), 2u);
  EXPECT_EQ(count_of(reg::IqmDtsQueueBufCounters), 1u);

  // The queue system's tables after their range; the dequeue statistics twice.
  const size_t sqs = first_index_of(reg::SqsQueueTable);
  const u16 sqs_group[] = {reg::SqsQueueTable, reg::SqsEnqFcEnqDropStatistics, reg::SqsEnqFcQueueTable,
                           reg::SqsPerQueueDequeueStat};
  for (size_t i = 0; i < std::size(sqs_group); ++i) EXPECT_EQ(regs[sqs + i], sqs_group[i]) << i;
  EXPECT_EQ(count_of(reg::SqsPerQueueDequeueStat), 2u);
  // SqsPerQueueDequeueStat is written inside the range in id order and once more as the last
  // member of the group.
  EXPECT_LT(first_index_of(reg::SqsPerQueueDequeueStat), sqs) << "first at its place in the range";
  EXPECT_EQ(regs[sqs - 1], reg::SqsStack0LocalQueueThresholdsTable) << "the range ends there";
  EXPECT_EQ(regs[sqs + 4], reg::SupMemScratch) << "the next range starts there";

  // The stack interface's tables close the list.
  const size_t n = w.size();
  EXPECT_EQ(regs[n - 4], reg::SifCpuIndexTable);
  EXPECT_EQ(regs[n - 3], reg::SifDestinationIndexTable);
  EXPECT_EQ(regs[n - 2], reg::SifGlobalToLocalPortTable);
  EXPECT_EQ(regs[n - 1], reg::SifCopyStripControl) << "the copy-strip control follows the list";

  // Inside each range the memories come in register-id order.
  auto ascending = [&](size_t from, size_t to) {
    // Strictly increasing ids, so a duplicate inside a range also fails.
    for (size_t i = from + 1; i < to; ++i) EXPECT_LT(regs[i - 1], regs[i]) << w[i];
  };
  // With SLI the control register at sli is outside the ordered range, so the range ends before
  // it; without SLI the range includes IppZoneHashRight at sli.
  ascending(3, has_sli() ? sli : sli + 1);
  ascending(sli + 1 + std::size(kIqmGroup), sqs);
  // From SupMemScratch, just after the SQS group, up to the four closing SIF writes.
  ascending(sqs + 4, n - 4);

  // Every write covers every entry, instance and TLA instance the memory has
  // (the list's coordinates: the ORVEN NUG scratch memory keeps VK's TLA 255).
  for (size_t i = 0; i < n; ++i) {
    // NugMemScratch is the one memory whose list coordinates are checked apart from its geometry.
    if (w[i].reg != reg::NugMemScratch) {
      EXPECT_EQ(w[i], table_wide(w[i].reg)) << i;
    }
  }
  // Checked only when the ORVEN geometry gives the memory entries at all.
  if (geometry(reg::NugMemScratch).numEntries) {
    EXPECT_EQ(w[first_index_of(reg::NugMemScratch)], (entry_write{reg::NugMemScratch, 0, 255, 0, 0}));
  }
  // Concrete coordinates for two scratch memories: one entry, with TLA 0 for SUP and the TLA
  // wildcard for XFC.
  EXPECT_EQ(w[first_index_of(reg::SupMemScratch)], (entry_write{reg::SupMemScratch, 0, 0, 0, 0}));
  EXPECT_EQ(w[first_index_of(reg::XfcMemScratch)], (entry_write{reg::XfcMemScratch, 0, 255, 0, 0}));
}

TEST_F(PreInit, ZeroFillLeavesTheExcludedMemoriesAlone) {
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  const std::vector<u16> regs = kelfault::written_regs();
  // A set, so each memory is checked for presence and not counted.
  const std::set<u16> written(regs.begin(), regs.end());
  auto check_none = [&](const auto& list, const char* what) {
    for (u16 r : list) EXPECT_EQ(written.count(r), 0u) << what << ": " << geometry(r).name;
  };
  check_none(kOnesTcams, "TCAM");
  check_none(kSecurityTcams, "security TCAM");
  check_none(kNifStats, "NIF statistics");
  check_none(kSliStats, "SLI statistics");
  check_none(kNeverWritten, "left alone");
}

TEST_F(PreInit, ZeroFillClearsListedMemoriesAndUnassignsEveryLocalPort) {
  // Poisons every memory the list fills and every one it must leave alone, so the checks after
  // init tell written from untouched.
  for (u32 i = 0; i < tev_mem_zero_fill_count; ++i) poison(tev_mem_zero_fill_list[i].reg_id);
  for (u16 r : kNeverWritten) poison(r);
  for (u16 r : kOnesTcams) poison(r);
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < tev_mem_zero_fill_count; ++i) {
    const u16 r = tev_mem_zero_fill_list[i].reg_id;
    // This table ends holding 127, not zero, checked below entry by entry.
    if (r == reg::SifGlobalToLocalPortTable) continue;
    // corners_hold checks the memory's corner words against 0.
    EXPECT_TRUE(corners_hold(r, 0));
  }
  for (u16 r : kNeverWritten) EXPECT_TRUE(still_poisoned(r));
  for (u16 r : kOnesTcams) EXPECT_TRUE(still_poisoned(r));
  const u32 entries = geometry(reg::SifGlobalToLocalPortTable).numEntries;
  for (u32 e = 0; e < entries; ++e)
    ASSERT_EQ(field(fld::SifGlobalToLocalPortTable_localPortNumber, e), 127u) << e;
}

TEST_F(PreInit, ZeroFillKeepsNoStorageForZeroWords) {
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  // What stays stored: the unassigned local ports and the copy-strip control.
  EXPECT_EQ(zemsim_test::word_count(), geometry(reg::SifGlobalToLocalPortTable).numEntries + 1);
  EXPECT_NE(word(reg::SifCopyStripControl), 0u);
}

TEST_F(PreInit, CosimulationSkipsTheBlocksItDoesNotModel) {
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  std::vector<u16> expected;
  // The cosimulation run must write the same memories in the same order, minus the skipped blocks.
  for (u16 r : kelfault::written_regs())
    if (!contains(kCosimSkipped, r)) expected.push_back(r);
  for (u16 r : kCosimSkipped)
    EXPECT_EQ(count_of(r), 1u) << geometry(r).name << " written outside co-simulation";

  // Restarts the access layer in cosimulation mode, which reports simulation mode 3.
  start(ASIC_ACCESS_SIM_COSIM);
  kelfault::reset();
  ASSERT_EQ(asic_get_simulation_mode(), 3u);
  ASSERT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::written_regs(), expected);
}

TEST_F(PreInit, AnEntryTooLargeForTheImageEndsTheProcess) {
  // An entry four bytes larger than the 8192-byte size that fits below.
  kelfault::set_size(reg::IqmStQueuePktEnqStats, 8196);
  // The message and a backtrace go to the trace library before the assertion.
  EXPECT_DEATH(
      {
        setenv("VTLOG_STDERR", "1", 1);
        tev_mem_init(0);
      },
      "ERROR.*SDK:[^\x01]*backtrace #0[^\x01]*Assertion");
  // The test process keeps the 8196 setting until here, since the death statement ran elsewhere.
  kelfault::set_size(reg::IqmStQueuePktEnqStats, 8192);
  EXPECT_EQ(tev_mem_init(0), ERR_ASIC_SW_OK) << "an entry of exactly the image's size fits";
}

// ---- Receive DFF initialisation ----------------------------------------------

struct dff_regs {
  // The register whose entry starts one DFF's initialisation.
  u16 enable;
  // The register whose entry reports that DFF done.
  u16 done;
  // Entries per side: 24 for the stack-link MAC and 12 for the network interface.
  u32 entries;
};
const dff_regs kSli{reg::SliCfgRxDffInit, reg::SliStaRxDffInitDone, 24};
const dff_regs kNif{reg::NifCfgRxDffInit, reg::NifStaRxDffInitDone, 12};

class Dff : public PreInit {
 protected:
  // The receive paths of the linked ASIC, the stack-link MAC's first where it has one.
  static std::vector<const dff_regs*> sides() {
    // Order matters: the handshakes run SLI first, then NIF.
    return has_sli() ? std::vector<const dff_regs*>{&kSli, &kNif} : std::vector<const dff_regs*>{&kNif};
  }
  static u32 entries() {
    // 36 entries with the stack-link MAC, 12 without.
    u32 n = 0;
    for (const dff_regs* side : sides()) n += side->entries;
    return n;
  }
  // Reads of every done word of a side, in log order.
  static std::vector<u32> done_reads(const dff_regs& side) {
    // For each logged read that hits one of the side's done addresses, records that entry's index;
    // other reads are ignored.
    std::vector<u32> out;
    for (const ZemsimAccess& a : zemsim_test::log())
      if (a.op == ZemsimOp::Read)
        for (u32 e = 0; e < side.entries; ++e)
          if (a.address == addr(side.done, 0, 0, e)) out.push_back(e);
    return out;
  }
};

TEST_F(Dff, EachEntryIsEnabledPolledAndDisabledInOrder) {
  // With every done bit already 1, each entry takes exactly one poll.
  for (const dff_regs* side : sides())
    for (u32 e = 0; e < side->entries; ++e) poke(side->done, e, 0, 1);
  zemsim_test::enable_log();
  ASSERT_EQ(_tev_mem_asic_init(0), ERR_ASIC_SW_OK);
  std::vector<ZemsimAccess> expected;
  for (const dff_regs* side : sides()) {
    for (u32 e = 0; e < side->entries; ++e) {
      // Per entry: enable with 1, one read of done, disable with 0, before the next entry starts.
      expected.push_back(zemsim_test::write(addr(side->enable, 0, 0, e), 1));
      expected.push_back(zemsim_test::read(addr(side->done, 0, 0, e), 1));
      expected.push_back(zemsim_test::write(addr(side->enable, 0, 0, e), 0));
    }
  }
  EXPECT_TRUE(zemsim_test::log_has_in_order(expected));
  std::set<u32> handshake;
  for (const ZemsimAccess& a : expected) handshake.insert(a.address);
  // Apart from the handshakes nothing else is accessed.
  for (const ZemsimAccess& a : zemsim_test::log())
    EXPECT_TRUE(handshake.count(a.address)) << "not a handshake's: " << a;
  EXPECT_EQ(clock.sleeps(), 0u) << "a done bit already up needs no wait";
  // Entry 5's enable is back at 0 after its handshake.
  EXPECT_EQ(word(sides().front()->enable, 5), 0u);
}

TEST_F(Dff, ADoneBitThatNeverRisesCostsTenPollsAndIsNotAnError) {
  zemsim_test::enable_log();
  EXPECT_EQ(_tev_mem_asic_init(0), ERR_ASIC_SW_OK);
  for (const dff_regs* side : sides()) {
    const std::vector<u32> reads = done_reads(*side);
    // With done never set, each entry is polled exactly 10 times, for example 24 × 10 = 240 reads
    // on the SLI side.
    ASSERT_EQ(reads.size(), 10u * side->entries);
    for (u32 e = 0; e < side->entries; ++e) EXPECT_EQ(std::count(reads.begin(), reads.end(), e), 10) << e;
  }
  // One sleep of 1 µs after each read of 0: with SLI, 36 entries × 10 = 360 sleeps and 360 µs.
  EXPECT_EQ(clock.sleeps(), 10u * entries());
  EXPECT_EQ(clock.slept_us(), 10u * entries()) << "one microsecond after every read of 0";
  // One notice per entry that timed out, and the call still succeeds.
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "initDone still 0"), entries()) << vtlog_dump();
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "_tev_mem_asic_init: NifCfgRxDffInit entry 11"));
  EXPECT_EQ(vtlog_records().front().module, VT_APPID);
}

TEST_F(Dff, PollingStopsAtTheFirstDoneRead) {
  const dff_regs& first = *sides().front();
  const u32 done3 = addr(first.done, 0, 0, 3);
  // Entry 3 of the first side reads 0, 0, then 1: three reads and two sleeps, since no sleep
  // follows the read of 1.
  zemsim_test::script_reads(done3, {0, 0, 1});
  for (const dff_regs* side : sides())
    for (u32 e = 0; e < side->entries; ++e)
      if (side != &first || e != 3) poke(side->done, e, 0, 1);
  zemsim_test::enable_log();
  EXPECT_EQ(_tev_mem_asic_init(0), ERR_ASIC_SW_OK);
  const std::vector<u32> reads = done_reads(first);
  EXPECT_EQ(std::count(reads.begin(), reads.end(), 3u), 3);
  EXPECT_EQ(clock.sleeps(), 2u);
  // Done arriving within the polls logs no notice.
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "initDone still 0"));
}

TEST_F(Dff, TheStackLinkEntryCountComesFromTheDatabase) {
  if (!has_sli()) GTEST_SKIP() << "no stack-link MAC";
  // The database now gives the SLI enable register 2 entries, so only 2 SLI entries are polled.
  kelfault::set_entries(reg::SliCfgRxDffInit, 2);
  zemsim_test::enable_log();
  EXPECT_EQ(_tev_mem_asic_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(done_reads(kSli).size(), 2u * 10);
  // done_reads still scans 24 SLI addresses, so reads of entries past 2 would be counted here too.
  EXPECT_EQ(done_reads(kNif).size(), 12u * 10) << "the network side has a fixed twelve";
}

// ---- TCAM initialisation -----------------------------------------------------

TEST_F(PreInit, TcamFillOrderAndCoordinates) {
  // Only the TCAM fill runs here, so every logged write is one of its TCAM writes.
  ASSERT_EQ(tev_tcam_mem_init(0), ERR_ASIC_SW_OK);
  const std::vector<entry_write> w = kelfault::writes();
  // One table-wide write per listed TCAM (FpeDebugTcam twice) and one per security TCAM.
  ASSERT_EQ(w.size(), std::size(kOnesTcams) + std::size(kSecurityTcams));
  for (size_t i = 0; i < std::size(kOnesTcams); ++i) EXPECT_EQ(w[i], table_wide(kOnesTcams[i], true)) << i;
  const entry_write security[] = {{reg::SecIngressTcam, 0, 0, 0, 0xFFFF},
                                  {reg::SecEgressTcam, 0, 0, 0, 0xFFFF},
                                  {reg::MscIngSakTcam, 0, 255, 0, 0xFFFF}};
  // The security TCAMs come last: SEC at TLA 0 and MSC at TLA 255.
  for (size_t i = 0; i < std::size(security); ++i) EXPECT_EQ(w[std::size(kOnesTcams) + i], security[i]);
  EXPECT_EQ(w[0].reg, reg::FpeDebugTcam);
  EXPECT_EQ(w[17].reg, reg::FpeDebugTcam);
  EXPECT_EQ(w[2], (entry_write{reg::TaqCam, 0, 255, 0, 0xFFFF}));
  // EppLenChkTcam has several instances, so it is written at instance 0xFFFF.
  EXPECT_EQ(w[16], (entry_write{reg::EppLenChkTcam, 0, 0, 0xFFFF, 0xFFFF}));
}

TEST_F(PreInit, TcamsHoldOnesAndTheSecurityTcamsTheirInitialEntries) {
  // Every ones-filled TCAM entry fits the 1024-byte image the fill uses.
  for (u16 r : kOnesTcams) ASSERT_LE(asic_reg_get_size(0, r), 1024u) << geometry(r).name << " fits the image";
  const u16 lookup_tcams[] = {reg::IleGroupKeyProfileTcam, reg::IleGroupLeTcam, reg::IppClientKeyProfileTcam,
                              reg::IppPortLeTranslationTcam};
  // These TCAMs are not part of the TCAM fill, so they must keep the poison.
  for (u16 r : lookup_tcams) poison(r);
  poison(reg::MscIngSakTcam);
  ASSERT_EQ(tev_tcam_mem_init(0), ERR_ASIC_SW_OK);
  for (u16 r : kOnesTcams) EXPECT_TRUE(corners_hold(r, 0xFFFFFFFF));
  EXPECT_EQ(geometry(reg::TaqCam).numTlas, 7u);
  // The MSC TCAM is cleared, not filled with ones, across both of its TLA instances.
  EXPECT_TRUE(corners_hold(reg::MscIngSakTcam, 0)) << "zero in both TLA instances, not ones";
  EXPECT_EQ(geometry(reg::MscIngSakTcam).numTlas, 2u);
  for (u16 r : lookup_tcams) EXPECT_TRUE(still_poisoned(r)) << "left to the zero-fill";

  const u32 last = geometry(reg::SecIngressTcam).numEntries - 1;
  for (u32 e : {0u, last}) {
    // The sub-port fields hold 0xFF both in X and in Y.
    EXPECT_EQ(field(fld::SecIngressTcam_subPortIdX, e), 0xFFu) << "not 0x7FF";
    EXPECT_EQ(field(fld::SecIngressTcam_subPortIdY, e), 0xFFu);
    for (const kel_field_ref& f : {fld::SecIngressTcam_sciHiX, fld::SecIngressTcam_sciLoX,
                                   fld::SecIngressTcam_sciHiY, fld::SecIngressTcam_sciLoY})
      EXPECT_EQ(field(f, e), 0xFFFFFFFFu);
    // The eight words of a SEC ingress entry: X in words 0 to 3, Y in words 4 to 7, each with 0xFF
    // in its second word.
    const u32 expected[8] = {0xFFFFFFFF, 0xFF, 0xFFFFFFFF, 0xFFFFFFFF,
                             0xFFFFFFFF, 0xFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (u32 w = 0; w < 8; ++w) EXPECT_EQ(word(reg::SecIngressTcam, e, w), expected[w]) << w;
  }
  EXPECT_TRUE(corners_hold(reg::SecEgressTcam, 0xFFFFFFFF));
}

// ---- The sequence ------------------------------------------------------------

TEST_F(PreInit, SkippingMemorySetUpStillBringsUpSecurityQueuesAndStackStatistics) {
  tev_print_enabled = 1;
  // The second argument skips the memory set-up; the third asks for statistics.
  ASSERT_EQ(tev_pre_init(0, 1, 1), ERR_ASIC_SW_OK);
  // Pre-init turns printing off even when it was on.
  EXPECT_EQ(tev_print_enabled, 0);
  const std::vector<u16> regs = kelfault::written_regs();
  // The security TCAMs, the ingress queue system and the stack-link statistics
  // (where the ASIC has the stack-link MAC), and nothing else.
  kelfault::reset();
  // What the ingress queue system writes on its own, to build the expected sequence from.
  ASSERT_EQ(tev_qim_iqs_asic_init(0), ERR_ASIC_SW_OK);
  std::vector<u16> expected(std::begin(kSecurityTcams), std::end(kSecurityTcams));
  const std::vector<u16> iqs = kelfault::written_regs();
  expected.insert(expected.end(), iqs.begin(), iqs.end());
  if (has_sli()) expected.insert(expected.end(), std::begin(kSliStats), std::end(kSliStats));
  EXPECT_EQ(regs, expected);
  kelfault::reset();
  // A second run gives the counts below, since the log was cleared for the ingress queue system
  // alone.
  ASSERT_EQ(tev_pre_init(0, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(count_of(reg::FpeDebugTcam), 0u);
  EXPECT_EQ(count_of(reg::AqmAfdAcceptBobFifo), 0u);
  for (u16 r : kNifStats) EXPECT_EQ(count_of(r), 0u);
  // Field IPG set to 20 shows the ingress queue system was brought up.
  EXPECT_EQ(field(fld::IqmInterPacketGap_IPG), 20u) << "the ingress queue system came up";
}

TEST_F(PreInit, FullPreInitRunsEveryStepInOrder) {
  // Full run: memory set-up not skipped and statistics requested.
  ASSERT_EQ(tev_pre_init(0, 0, 1), ERR_ASIC_SW_OK);
  const std::vector<u16> regs = kelfault::written_regs();
  const size_t tcam = first_index_of(reg::FpeDebugTcam);
  const size_t mem = first_index_of(reg::IqmDtsQueueBufCounters);
  const size_t copystrip = first_index_of(reg::SifCopyStripControl);
  const size_t nif = first_index_of(kNifStats[0]);
  const size_t iqs = first_index_of(reg::IqmAggregateShaperRegister);
  // The TCAM fill comes first of all, opening with FpeDebugTcam.
  EXPECT_EQ(tcam, 0u);
  EXPECT_LT(tcam, mem);
  EXPECT_LT(mem, copystrip);
  // The NIF statistics come in kNifStats order straight after the copy-strip control that ends the
  // zero-fill.
  EXPECT_EQ(nif, copystrip + 1) << "the NIF statistics follow the zero-fill";
  for (size_t i = 0; i < std::size(kNifStats); ++i) EXPECT_EQ(regs[nif + i], kNifStats[i]);
  // The security TCAMs twice: at the end of the TCAM fill and after the NIF statistics.
  EXPECT_EQ(count_of(reg::SecIngressTcam), 2u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(regs[nif + std::size(kNifStats) + i], kSecurityTcams[i]);
  EXPECT_LT(nif, iqs);
  // Without the stack-link MAC there are no SLI statistics to place.
  if (!has_sli()) return;
  EXPECT_LT(iqs, first_index_of(kSliStats[0]));
  // The SLI statistics close pre-init.
  EXPECT_EQ(regs.back(), kSliStats[std::size(kSliStats) - 1]);
}

TEST_F(PreInit, WithoutTheNruRequestTheNifStatisticsStayAsTheyWere) {
  for (u16 r : kNifStats) poison(r);
  // The last argument 0: the full set-up runs, but the NIF statistics stay poisoned and are never
  // written.
  ASSERT_EQ(tev_pre_init(0, 0, 0), ERR_ASIC_SW_OK);
  for (u16 r : kNifStats) {
    EXPECT_EQ(count_of(r), 0u);
    EXPECT_TRUE(still_poisoned(r));
  }
}

}  // namespace
