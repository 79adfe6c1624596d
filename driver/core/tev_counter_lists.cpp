// The register lists of the counter dumps: the drop counters of the whole
// ASIC, and per hardware block its detail, drop and statistics counters.
// Registers marked VN exist only in the VN database; with another database
// the dump reports 0x10 for them and goes on with the rest.
#include "tev_counter_lists.h"

#include "regdb_ids.h"

extern "C" {

// The ASIC-wide drop dump: tev_generate_drop_all hands this list to tev_reg_fields_list_print,
// which prints each register in order with an "Asic number" heading per ASIC and walks every ASIC
// when the number is 255. The walk stops at REG_ID_END whatever the declared size, so the
// terminator must stay last. The list holds fifty registers, many more than the per-block drop
// table below: IQM's six and the nine each of SIF and SQS print only through this list, since no
// per-block drop row names those blocks.
const u16 drop_register_id[TEV_DROP_REGISTERS + 1] = {
    reg::AqmRepUnexpectedAfdLabelDrop,
    reg::AqmRedOutOfHardBufDrop,
    reg::AqmAfdDropBobData,
    reg::AqmProtectionAfdDropStats,
    reg::AqmProtectionAfdRcpDropStats,
    reg::AqmProtectionAfdDropBobFifo,
    reg::AqmProtectionCppQueueDropStats,
    reg::AqmProtectionCppPolicerDropStats,
    reg::AqmAfdRcpDropEn,
    reg::AqmOutOfGlobalQebDrop,
    reg::AqmDEFlowDropStatsConfig,
    reg::AqmDEEnqueueWindowPolicerFlowDrops,
    reg::AqmDEQueueFlowDrops,
    reg::AqmDEEnqueueWindowPolicerGlobalDrops,
    reg::AqmDEQueueGlobalDrops,
    reg::EgrProtectionFrontSideStackDropTable,
    reg::EqcProtectionQueueDrainFastDropStats,
    reg::IpfDropStats,
    reg::IqmOutOfHardBufByteDrop,
    reg::IqmOutOfHardBufPktDrop,
    reg::IqmOutOfGlobalQebByteDrop,
    reg::IqmOutOfGlobalQebPktDrop,
    reg::IqmProtectionQueueDrainFastByteDropStats,
    reg::IqmProtectionQueueDrainFastPktDropStats,
    reg::PbcTempDropCount,
    reg::PbcIngressErrorDropCount,
    reg::PbcEgressErrorDropCount,
    reg::PbcEnqFcErrorDropCount,
    reg::PbcIdDropFastThreshold,
    reg::PbcIqmDropFastCount,
    reg::RreDropPktStatistics,
    reg::RweDropCount,
    reg::SifOobStackSifCreditDropCnt,
    reg::SifOobStackSifMtuDropCnt,
    reg::SifOobSupSifMtuDropCnt,
    reg::SifOobFlushDropCnt,
    reg::SifOob3in2DropCnt,
    reg::SifSifPbcDroppedCnt,
    reg::SifBcnAqmDroppedCnt,
    reg::SifBcnIqsDroppedCnt,
    reg::SifBcnSqsDroppedCnt,
    reg::SqsEnqDropStatistics,
    reg::SqsDpuEnqDropStatistics,
    reg::SqsEnqFcDescDropCount,
    reg::SqsConfigurableDropStat,
    reg::SqsConfigurableDpuDropStat,
    reg::SqsEnqDropStatB,
    reg::SqsDpuEnqDropStatB,
    reg::SqsConfigurableDropStatB,
    reg::SqsConfigurableDpuDropStatB,
    REG_ID_END,
};

}  // extern "C"

namespace tev {
namespace {

// Detail counters per block.

constexpr u16 kDetailAqm[] = {
    reg::AqmRepTransitUsageCnt,
    reg::AqmRepBroadcastEarlyWtdCounters,
    reg::AqmRepRetCntOverflowErrorStatus,
    reg::AqmDtsGlobalSoftBufCnt,
    reg::AqmGlobalHardBufCnt,
    reg::AqmGlobalQebCnt,
    reg::AqmDEQueueMemCount,
    reg::AqmAfdAcceptStats,
    reg::AqmAfdRcpAcceptStats,
    reg::AqmAfdWirelessSsidPolicerStats /* VN */,
    reg::AqmAfdWirelessMultPolicerStats /* VN */,
    reg::AqmAfdWirelessRadioPolicerStats /* VN */,
    reg::AqmRedAvgBufCounters,
    reg::AqmRedQueueStats,
    reg::AqmAfdApPortQlenCounters,
    reg::AqmAfdWirelessStage0VQlenCounters /* VN */,
    reg::AqmAfdWiredStage1VQlenCounters,
    reg::AqmAfdWirelessStage1VQlenCounters /* VN */,
    reg::AqmAfdWirelessStage2VQlenCounters /* VN */,
    reg::AqmAfdRcpVQlenOldCounters,
    reg::AqmAfdRcpVQlenCounters,
    reg::AqmRedBcnQlenOldCounters,
    reg::AqmQueueQebCounters,
    reg::AqmAfdFlatQueueQlenCounters,
    reg::AqmAfdFlatClassStats,
    reg::AqmDtsQueueBufCounters,
    reg::AqmDtsPortSoftBufCounters,
    reg::AqmCppPolicerAcceptCounters,
    reg::AqmOutOfGlobalQebDrop,
    reg::AqmRedOutOfHardBufDrop,
    reg::AqmRepUnexpectedAfdLabelDrop,
    REG_ID_END,
};
// ASE has a row only in the detail table, so the drop and statistics dumps reject "ASE" with
// ERR_ASIC_SW_INVALID_PARAM.
constexpr u16 kDetailAse[] = {
    reg::AseSearchReqCount,
    reg::AseSearchResultCount,
    reg::AseHasSearchReqCount,
    reg::AseHasSearchResultCount,
    REG_ID_END,
};
// Its two statistics registers are repeated, in the same order, as kStatsEgr; the packet and
// node-age counters print only in the detail dump.
constexpr u16 kDetailEgr[] = {
    reg::EgrStatisticsPsvSourcesMasks,
    reg::EgrPacketCounters,
    reg::EgrNodeAgeCounters,
    reg::EgrStatisticsExceptionCounter,
    REG_ID_END,
};
// The statistics table points its EPF row at this same array, so a change here changes both the
// detail and the statistics dump of EPF.
constexpr u16 kDetailEpf[] = {
    reg::EpfTotalEnqStats,
    reg::EpfTotalDeqStats,
    reg::EpfErrorStats,
    REG_ID_END,
};
// Its last register is the whole of kDropEqc, and every register but EqcQueueDepthWatermarkCount
// forms kStatsEqc in the same order.
constexpr u16 kDetailEqc[] = {
    reg::EqcTotalEnqStats,
    reg::EqcTotalDeqStats,
    reg::EqcTotalEnqFcEnqStats,
    reg::EqcTotalEnqFcDeqStats,
    reg::EqcQueueDeqStats,
    reg::EqcQueueDepthWatermarkCount,
    reg::EqcQueueDrainFastDeqStats,
    reg::EqcPortDrainFastRepStats,
    reg::EqcProtectionQueueDeqStats,
    reg::EqcProtectionQueueDrainFastDeqStats,
    reg::EqcProtectionQueueDrainFastDropStats,
    REG_ID_END,
};
// A list needs only REG_ID_END after its registers, so one register is enough; ESM has no drop or
// statistics row.
constexpr u16 kDetailEsm[] = {
    reg::EsmCpuCredits,
    REG_ID_END,
};
// FPE, FPS and FSE have rows only in the detail table.
constexpr u16 kDetailFpe[] = {
    reg::FpeInputPacketCount,
    reg::FpeOutputPacketCount,
    REG_ID_END,
};
// Printed in this order, the two PSV counts before the search and lookup-result counts.
constexpr u16 kDetailFps[] = {
    reg::FpsDebugPsvInCount,
    reg::FpsDebugPsvOutCount,
    reg::FpsDebugSearchesSentCount,
    reg::FpsDebugLookupResultRxCount,
    REG_ID_END,
};
// Same four-counter shape as kDetailAse, each request count followed by its result count.
constexpr u16 kDetailFse[] = {
    reg::FseSearchReqCount,
    reg::FseSearchResultCount,
    reg::FseHalSearchReqCount,
    reg::FseHalSearchResultCount,
    REG_ID_END,
};
// Every register after IgrPacketCounters is repeated, in the same order, as kStatsIgr, so the IGR
// statistics dump is this dump without the packet counters.
constexpr u16 kDetailIgr[] = {
    reg::IgrPacketCounters,
    reg::IgrStatisticsDestinationMapPg,
    reg::IgrStatisticsSourceMapPg,
    reg::IgrStatisticsMaskL2,
    reg::IgrStatisticsMaskL3,
    reg::IgrStatisticsPsvSourcesMasks,
    reg::IgrStatisticsBankControl,
    reg::IgrStatisticsElamBankSelect,
    reg::IgrStatisticsAlignmentFifoEnables,
    reg::IgrStatisticsBubbleAlignmentMaxCount,
    reg::IgrStatisticsRemoteBankControl,
    reg::IgrFlexResultsPostProcStatsAddTable,
    reg::IgrStatisticsAlignmentAseFIFOs,
    reg::IgrStatisticsAlignmentPlcFIFO,
    REG_ID_END,
};
// Its last register is the single entry of kDropIpf, which the statistics table also uses for IPF;
// the arrival and departure counts print only here.
constexpr u16 kDetailIpf[] = {
    reg::IpfFrameArrivals,
    reg::IpfFrameDepartures,
    reg::IpfDropStats,
    REG_ID_END,
};
// All but the two FIPS counters and MscCntrBlockTable reappear in kStatsMsc, in the same order.
constexpr u16 kDetailMsc[] = {
    reg::MscFipsCounterBlock,
    reg::MscFipsCounter,
    reg::MscMscStatisticsBobFifoBobData,
    reg::MscMscIngStatisticsBobFifoBobData,
    reg::MscCntrBlockTable,
    reg::MscSakStats,
    reg::MscPortStats,
    reg::MscStatisticsBobFifo,
    reg::MscIngSakStats,
    reg::MscIngPortStats,
    reg::MscIngStatisticsBobFifo,
    REG_ID_END,
};
// The four statistics entries also form kStatsNfl, in the same order; the control and
// configuration registers listed here print like any counter.
constexpr u16 kDetailNfl[] = {
    reg::NflFlowCountModifyCtl,
    reg::NflFlowCountModifyExecute,
    reg::NflPartitionCount,
    reg::NflPartitionCountModifyCtl,
    reg::NflPartitionCountModifyExecute,
    reg::NflPartitionOverflowCount,
    reg::NflFlowCountLimitNdsCfg,
    reg::NflNflIngressStatisticsBobFifoBobData,
    reg::NflNflEgressStatisticsBobFifoBobData,
    reg::NflFlowTableBank0CountAd,
    reg::NflFlowTableBank1CountAd,
    reg::NflFlowTableBank2CountAd,
    reg::NflFlowTableBank3CountAd,
    reg::NflFlowTableIngressOvfCountAd,
    reg::NflFlowTableEgressOvfCountAd,
    reg::NflIngressStatisticsBobFifo,
    reg::NflEgressStatisticsBobFifo,
    REG_ID_END,
};
// Eleven of its thirteen registers are VN-only, so with another database only NifLowPriorityStats
// and NifLpiStatistics print fields and the rest report 0x10. kStatsNif holds the same thirteen
// with NifLpiStatistics moved first.
constexpr u16 kDetailNif[] = {
    reg::NifLowPriorityStats,
    reg::NifTxPortStatusGroupStats /* VN */,
    reg::NifTxCollisionGroupStats /* VN */,
    reg::NifTxFrameDestinationGroupStats /* VN */,
    reg::NifTxByteGroupStats /* VN */,
    reg::NifTxIdleByteGroupStats /* VN */,
    reg::NifTxByteDestinationGroupStats /* VN */,
    reg::NifTxSizeGroupStats /* VN */,
    reg::NifRxPortStatusGroupStats /* VN */,
    reg::NifRxByteGroupStats /* VN
                              */
    ,
    reg::NifRxByteDestinationGroupStats /* VN */,
    reg::NifRxSizeGroupStats /* VN */,
    reg::NifLpiStatistics,
    REG_ID_END,
};
// Its eight trace-statistics registers form kStatsPbc in the same order, and
// PbcEgressErrorDropCount, last here, is kDropPbc; the other five PBC registers of
// drop_register_id appear in no PBC row.
constexpr u16 kDetailPbc[] = {
    reg::PbcRetrievalCountTableInit,
    reg::PbcCreditCount,
    reg::PbcIqsTraceStats,
    reg::PbcSqsLocalTraceStats,
    reg::PbcSqsStackTraceStats,
    reg::PbcSqsDpuStackTraceStats,
    reg::PbcIqsDpuStackTraceStats,
    reg::PbcSqsEnqFcTraceStats,
    reg::PbcIdsDataCntxtThresh,
    reg::PbcSliCreditCount,
    reg::PbcAqmTraceStats,
    reg::PbcEsmTraceStats,
    reg::PbcRetrievalCountTable,
    reg::PbcEiSliCntlFifo,
    reg::PbcEnqFcCountMem,
    reg::PbcEgressErrorDropCount,
    REG_ID_END,
};
// kStatsPlc holds the same 34 registers; only PlcColorStatsMFBobData sits at another place there,
// so the two PLC dumps differ in order alone.
constexpr u16 kDetailPlc[] = {
    reg::PlcInColorStatsBobFifoInfoAG,
    reg::PlcOutColor0StatsBobFifoInfoAG,
    reg::PlcOutColor1StatsBobFifoInfoAG,
    reg::PlcInColorStatsFramesBobFifoInfoAG,
    reg::PlcOutColor0StatsFramesBobFifoInfoAG,
    reg::PlcOutColor1StatsFramesBobFifoInfoAG,
    reg::PlcColorStatsBobFifoInfoMF,
    reg::PlcColorStatsBobFifoInfoOvfMF,
    reg::PlcStatisticsBubbleAlignmentMaxCount,
    reg::PlcInColorStatsAGBobData,
    reg::PlcOutColor0StatsAGBobData,
    reg::PlcOutColor1StatsAGBobData,
    reg::PlcInColorStatsFramesAGBobData,
    reg::PlcOutColor0StatsFramesAGBobData,
    reg::PlcOutColor1StatsFramesAGBobData,
    reg::PlcColorStatsMFBobData,
    reg::PlcColorStatsOvfMFBobData,
    reg::PlcColorStatsTableMF,
    reg::PlcColorStatsTableOvfMF,
    reg::PlcInColorStatsTableAG,
    reg::PlcOutColor0StatsTableAG,
    reg::PlcOutColor1StatsTableAG,
    reg::PlcInColorStatsFramesTableAG,
    reg::PlcOutColor0StatsFramesTableAG,
    reg::PlcOutColor1StatsFramesTableAG,
    reg::PlcQosFrameStats,
    reg::PlcInColorStatsBobFifoAG,
    reg::PlcOutColor0StatsBobFifoAG,
    reg::PlcOutColor1StatsBobFifoAG,
    reg::PlcInColorStatsFramesBobFifoAG,
    reg::PlcOutColor0StatsFramesBobFifoAG,
    reg::PlcOutColor1StatsFramesBobFifoAG,
    reg::PlcColorStatsBobFifoMF,
    reg::PlcColorStatsBobFifoOvfMF,
    REG_ID_END,
};
// Twenty counters, none of them in the drop or statistics tables.
constexpr u16 kDetailRmu[] = {
    reg::RmuBufferPoolCount,
    reg::RmuCentralizedErrorCount,
    reg::RmuFrameLengthErrorCount,
    reg::RmuTtlFailCount,
    reg::RmuUdpChecksumFailCount,
    reg::RmuUdpLiteChecksumFailCount,
    reg::RmuTcpChecksumFailCount,
    reg::RmuGreChecksumFailCount,
    reg::RmuFcsErrorCount,
    reg::RmuDescCrcErrorCount,
    reg::RmuAgentMtuErrorCount,
    reg::RmuProtocolErrorCount,
    reg::RmuSecPacketCount,
    reg::RmuRrePacketCount,
    reg::RmuBypassPacketCount,
    reg::RmuAgentPacketCount,
    reg::RmuInputPacketCount,
    reg::RmuOutputPacketCount,
    reg::RmuCentralizedBufferCount,
    reg::RmuAgentPktHandleBufferCount,
    REG_ID_END,
};
// Its first four and its last entries form kStatsRre; the last, RreDropPktStatistics, is also
// kDropRre and is in drop_register_id, so it prints in every RRE dump and in the ASIC-wide one.
constexpr u16 kDetailRre[] = {
    reg::RreProcessedStatistics, reg::RreSuccessReasmStatistics, reg::RrePassThruStatistics,
    reg::RreMemUsageStatistics,  reg::RreCurIpv4RcidCnt,         reg::RreCurIpv6RcidCnt,
    reg::RreCurCapwapRcidCnt,    reg::RrePeakIpv4RcidCnt,        reg::RrePeakIpv6RcidCnt,
    reg::RrePeakCapwapRcidCnt,   reg::RreDropPktStatistics,      REG_ID_END,
};
// RweDropCount, last here, is the whole of kDropRwe; the two totals that open the list form
// kStatsRwe.
constexpr u16 kDetailRwe[] = {
    reg::RweTotalEnqStats, reg::RweTotalDeqStats,
    reg::RwePffSopCount,   reg::RwePffEopCount,
    reg::RweCbrSopCount,   reg::RweCbrEopCount,
    reg::RweFrgSopCount,   reg::RweFrgEopCount,
    reg::RweDropCount,     REG_ID_END,
};
// Only SecStatisticsTable, its last entry, is also in the statistics dump.
constexpr u16 kDetailSec[] = {
    reg::SecIbFreeCntxIdBitMap,
    reg::SecRbFreeCntxIdBitMap,
    reg::SecFipsCounter,
    reg::SecBypassFrameCount,
    reg::SecFramesInCount,
    reg::SecFramesOutCount,
    reg::SecChecksumTcpByteCount,
    reg::SecChecksumUdpByteCount,
    reg::SecChecksumUdpliteByteCount,
    reg::SecChecksumGreByteCount,
    reg::SecChecksumTcpFrameCount,
    reg::SecChecksumUdpFrameCount,
    reg::SecChecksumUdpliteFrameCount,
    reg::SecChecksumGreFrameCount,
    reg::SecStatisticsTable,
    REG_ID_END,
};
// Thirty-three registers, of which only SifStatistics forms kStatsSif; none of the nine SIF
// registers of drop_register_id is listed here.
constexpr u16 kDetailSif[] = {
    reg::SifRefreshCredits,
    reg::SifStatistics,
    reg::SifBasicFrameInsertedCnt,
    reg::SifExtendedFrameInsertedCnt,
    reg::SifRacInsertedCnt,
    reg::SifRacCopiedCnt,
    reg::SifRacDestStrippedCnt,
    reg::SifRacSrcStrippedCnt,
    reg::SifRacTransitFifoCnt,
    reg::SifBcnStackReceivedCnt,
    reg::SifRacTokenCnt,
    reg::SifSifPbcCnt,
    reg::SifRacRwCrcErrorCnt,
    reg::SifRacDataCrcErrorCnt,
    reg::SifRacInvalidRingWordCnt,
    reg::SifRacPcsCodeWordErrorCnt,
    reg::SifRacErrorCaptureCnt,
    reg::SifOobSupSifFcsErrorCnt,
    reg::SifOobStackSifFcsErrorCnt,
    reg::SifSifPbcErrorCnt,
    reg::SifSifPbcInconsistentSopEopCnt,
    reg::SifSifPbcLengthMismatchCnt,
    reg::SifBcnAqmReceivedCnt,
    reg::SifBcnIqsSentCnt,
    reg::SifSpqSifErrorCnt,
    reg::SifSpqSifInconsistentSopEopCnt,
    reg::SifSpqSifRwCrcErrorCnt,
    reg::SifSpqSifLengthMismatchCnt,
    reg::SifPbcSifErrorCnt,
    reg::SifPbcSifFdCrcErrorCnt,
    reg::SifPbcSifInconsistentSopEopCnt,
    reg::SifPbcSifLengthMismatchCnt,
    reg::SifBcnSqsReceivedCnt,
    REG_ID_END,
};
// The four cumulative registers form kStatsSqs in another order; SQS has no drop row, so its nine
// registers in drop_register_id print only in the ASIC-wide dump.
constexpr u16 kDetailSqs[] = {
    reg::SqsDpuCredits,
    reg::SqsDpuPendingCredits,
    reg::SqsDpuCommonPoolCount,
    reg::SqsGlobalResvPoolCount,
    reg::SqsAqmStallPktDeqCount,
    reg::SqsCumulativeStatistics,
    reg::SqsCumulativeDpuStatistics,
    reg::SqsCumulativeStatisticsB,
    reg::SqsCumulativeDpuStatisticsB,
    REG_ID_END,
};
// Eighteen counts, a descriptor-fetch, frame-arrival and frame-departure count for each of the six
// Cpu, Dpu and Oob pairings with P2A and A2P; SPQ is only in the detail table.
constexpr u16 kDetailSpq[] = {
    reg::SpqCpuP2ADescFetchCount,
    reg::SpqCpuP2AFrameArrivalCount,
    reg::SpqCpuP2AFrameDepartureCount,
    reg::SpqDpuP2ADescFetchCount,
    reg::SpqDpuP2AFrameArrivalCount,
    reg::SpqDpuP2AFrameDepartureCount,
    reg::SpqOobP2ADescFetchCount,
    reg::SpqOobP2AFrameArrivalCount,
    reg::SpqOobP2AFrameDepartureCount,
    reg::SpqCpuA2PDescFetchCount,
    reg::SpqCpuA2PFrameArrivalCount,
    reg::SpqCpuA2PFrameDepartureCount,
    reg::SpqDpuA2PDescFetchCount,
    reg::SpqDpuA2PFrameArrivalCount,
    reg::SpqDpuA2PFrameDepartureCount,
    reg::SpqOobA2PDescFetchCount,
    reg::SpqOobA2PFrameArrivalCount,
    reg::SpqOobA2PFrameDepartureCount,
    REG_ID_END,
};
// DCM's row is the last before "NULL" in tla_detail_counter_regs; block_list stops at that row, so
// any row after it would never be found.
constexpr u16 kDetailDcm[] = {
    reg::DcmExternalCntrCmp,
    reg::DcmExternalCntrCmpStatus,
    REG_ID_END,
};

// Drop counters per block.

constexpr u16 kDropAqm[] = {
    reg::AqmOutOfGlobalQebDrop,
    reg::AqmRedOutOfHardBufDrop,
    reg::AqmRepUnexpectedAfdLabelDrop,
    REG_ID_END,
};
// EqcProtectionQueueDrainFastDropStats ends both kDetailEqc and kStatsEqc, so the EQC drop dump is
// a subset of both; kDropAqm above likewise repeats the last three registers of kDetailAqm in
// their order.
constexpr u16 kDropEqc[] = {
    reg::EqcProtectionQueueDrainFastDropStats,
    REG_ID_END,
};
// Also the IPF row of tla_stats_counter_regs, so the drop and statistics dumps of IPF print the
// same single register.
constexpr u16 kDropIpf[] = {
    reg::IpfDropStats,
    REG_ID_END,
};
// One of the six PBC registers in drop_register_id; the other five print only in the ASIC-wide
// drop dump.
constexpr u16 kDropPbc[] = {
    reg::PbcEgressErrorDropCount,
    REG_ID_END,
};
// RreDropPktStatistics also ends kDetailRre and kStatsRre.
constexpr u16 kDropRre[] = {
    reg::RreDropPktStatistics,
    REG_ID_END,
};
// The drop table has only six rows, so asking for any other block's drop counters returns
// ERR_ASIC_SW_INVALID_PARAM before a file is opened.
constexpr u16 kDropRwe[] = {
    reg::RweDropCount,
    REG_ID_END,
};

// Statistics counters per block.

constexpr u16 kStatsAqm[] = {
    reg::AqmAfdAcceptStats,
    reg::AqmAfdRcpAcceptStats,
    reg::AqmAfdWirelessSsidPolicerStats /* VN */,
    reg::AqmAfdWirelessMultPolicerStats /* VN */,
    reg::AqmAfdWirelessRadioPolicerStats /* VN */,
    reg::AqmAfdFlatClassStats,
    reg::AqmRedQueueStats,
    REG_ID_END,
};
// Both registers also appear in kDetailEgr, in the same order.
constexpr u16 kStatsEgr[] = {
    reg::EgrStatisticsPsvSourcesMasks,
    reg::EgrStatisticsExceptionCounter,
    REG_ID_END,
};
// Ends with the EQC drop register, so the statistics dump also prints what kDropEqc holds.
constexpr u16 kStatsEqc[] = {
    reg::EqcTotalEnqStats,
    reg::EqcTotalDeqStats,
    reg::EqcTotalEnqFcEnqStats,
    reg::EqcTotalEnqFcDeqStats,
    reg::EqcQueueDeqStats,
    reg::EqcQueueDrainFastDeqStats,
    reg::EqcPortDrainFastRepStats,
    reg::EqcProtectionQueueDeqStats,
    reg::EqcProtectionQueueDrainFastDeqStats,
    reg::EqcProtectionQueueDrainFastDropStats,
    REG_ID_END,
};
// kDetailIgr without IgrPacketCounters, in the same order.
constexpr u16 kStatsIgr[] = {
    reg::IgrStatisticsDestinationMapPg,
    reg::IgrStatisticsSourceMapPg,
    reg::IgrStatisticsMaskL2,
    reg::IgrStatisticsMaskL3,
    reg::IgrStatisticsPsvSourcesMasks,
    reg::IgrStatisticsBankControl,
    reg::IgrStatisticsElamBankSelect,
    reg::IgrStatisticsAlignmentFifoEnables,
    reg::IgrStatisticsBubbleAlignmentMaxCount,
    reg::IgrStatisticsRemoteBankControl,
    reg::IgrFlexResultsPostProcStatsAddTable,
    reg::IgrStatisticsAlignmentAseFIFOs,
    reg::IgrStatisticsAlignmentPlcFIFO,
    REG_ID_END,
};
// The four statistics entries of kDetailNfl, without its partition, flow-count and flow-table
// registers.
constexpr u16 kStatsNfl[] = {
    reg::NflNflIngressStatisticsBobFifoBobData,
    reg::NflNflEgressStatisticsBobFifoBobData,
    reg::NflIngressStatisticsBobFifo,
    reg::NflEgressStatisticsBobFifo,
    REG_ID_END,
};
// Same set as kDetailNif with NifLpiStatistics first; its eleven VN entries report 0x10 with
// another database.
constexpr u16 kStatsNif[] = {
    reg::NifLpiStatistics,
    reg::NifLowPriorityStats,
    reg::NifTxPortStatusGroupStats /* VN */,
    reg::NifTxCollisionGroupStats /* VN */,
    reg::NifTxFrameDestinationGroupStats /* VN */,
    reg::NifTxByteGroupStats /* VN */,
    reg::NifTxIdleByteGroupStats /* VN */,
    reg::NifTxByteDestinationGroupStats /* VN */,
    reg::NifTxSizeGroupStats /* VN */,
    reg::NifRxPortStatusGroupStats /* VN */,
    reg::NifRxByteGroupStats /* VN */,
    reg::NifRxByteDestinationGroupStats /* VN */,
    reg::NifRxSizeGroupStats /* VN */,
    REG_ID_END,
};
// The eight trace registers of kDetailPbc in the same order; no PBC drop register prints in this
// dump.
constexpr u16 kStatsPbc[] = {
    reg::PbcIqsTraceStats,         reg::PbcSqsLocalTraceStats,    reg::PbcSqsStackTraceStats,
    reg::PbcSqsDpuStackTraceStats, reg::PbcIqsDpuStackTraceStats, reg::PbcSqsEnqFcTraceStats,
    reg::PbcAqmTraceStats,         reg::PbcEsmTraceStats,         REG_ID_END,
};
// The same 34 registers as kDetailPlc; PlcColorStatsMFBobData prints right after the three AG
// bob-data registers, before the frame ones.
constexpr u16 kStatsPlc[] = {
    reg::PlcInColorStatsBobFifoInfoAG,
    reg::PlcOutColor0StatsBobFifoInfoAG,
    reg::PlcOutColor1StatsBobFifoInfoAG,
    reg::PlcInColorStatsFramesBobFifoInfoAG,
    reg::PlcOutColor0StatsFramesBobFifoInfoAG,
    reg::PlcOutColor1StatsFramesBobFifoInfoAG,
    reg::PlcColorStatsBobFifoInfoMF,
    reg::PlcColorStatsBobFifoInfoOvfMF,
    reg::PlcStatisticsBubbleAlignmentMaxCount,
    reg::PlcInColorStatsAGBobData,
    reg::PlcOutColor0StatsAGBobData,
    reg::PlcOutColor1StatsAGBobData,
    reg::PlcColorStatsMFBobData,
    reg::PlcInColorStatsFramesAGBobData,
    reg::PlcOutColor0StatsFramesAGBobData,
    reg::PlcOutColor1StatsFramesAGBobData,
    reg::PlcColorStatsOvfMFBobData,
    reg::PlcColorStatsTableMF,
    reg::PlcColorStatsTableOvfMF,
    reg::PlcInColorStatsTableAG,
    reg::PlcOutColor0StatsTableAG,
    reg::PlcOutColor1StatsTableAG,
    reg::PlcInColorStatsFramesTableAG,
    reg::PlcOutColor0StatsFramesTableAG,
    reg::PlcOutColor1StatsFramesTableAG,
    reg::PlcQosFrameStats,
    reg::PlcInColorStatsBobFifoAG,
    reg::PlcOutColor0StatsBobFifoAG,
    reg::PlcOutColor1StatsBobFifoAG,
    reg::PlcInColorStatsFramesBobFifoAG,
    reg::PlcOutColor0StatsFramesBobFifoAG,
    reg::PlcOutColor1StatsFramesBobFifoAG,
    reg::PlcColorStatsBobFifoMF,
    reg::PlcColorStatsBobFifoOvfMF,
    REG_ID_END,
};
// Leaves out the six Cur and Peak RcidCnt registers of kDetailRre but keeps its drop register.
constexpr u16 kStatsRre[] = {
    reg::RreProcessedStatistics, reg::RreSuccessReasmStatistics, reg::RrePassThruStatistics,
    reg::RreMemUsageStatistics,  reg::RreDropPktStatistics,      REG_ID_END,
};
// The first two entries of kDetailRwe; the SOP and EOP counts and RweDropCount print only in the
// detail and drop dumps.
constexpr u16 kStatsRwe[] = {
    reg::RweTotalEnqStats,
    reg::RweTotalDeqStats,
    REG_ID_END,
};
// One register, the last of kDetailSec.
constexpr u16 kStatsSec[] = {
    reg::SecStatisticsTable,
    REG_ID_END,
};
// One register, the second of kDetailSif.
constexpr u16 kStatsSif[] = {
    reg::SifStatistics,
    REG_ID_END,
};
// Same four registers as the cumulative ones of kDetailSqs, with the two Dpu registers first.
constexpr u16 kStatsSqs[] = {
    reg::SqsCumulativeDpuStatistics,
    reg::SqsCumulativeDpuStatisticsB,
    reg::SqsCumulativeStatistics,
    reg::SqsCumulativeStatisticsB,
    REG_ID_END,
};
// MSC is the last statistics row before "NULL"; it leaves out the two FIPS counters and
// MscCntrBlockTable of kDetailMsc.
constexpr u16 kStatsMsc[] = {
    reg::MscMscStatisticsBobFifoBobData,
    reg::MscMscIngStatisticsBobFifoBobData,
    reg::MscSakStats,
    reg::MscPortStats,
    reg::MscStatisticsBobFifo,
    reg::MscIngSakStats,
    reg::MscIngPortStats,
    reg::MscIngStatisticsBobFifo,
    REG_ID_END,
};

}  // namespace

// block_list matches names with strcmp, so "aqm" fails with ERR_ASIC_SW_INVALID_PARAM, and the
// search stops at the "NULL" row, whose null list is never read. Of its 24 rows, eight (ASE, ESM,
// FPE, FPS, FSE, RMU, SPQ, DCM) have no row in the other two tables.
const counter_block tla_detail_counter_regs[] = {
    {"AQM", kDetailAqm}, {"ASE", kDetailAse}, {"EGR", kDetailEgr}, {"EPF", kDetailEpf}, {"EQC", kDetailEqc},
    {"ESM", kDetailEsm}, {"FPE", kDetailFpe}, {"FPS", kDetailFps}, {"FSE", kDetailFse}, {"IGR", kDetailIgr},
    {"IPF", kDetailIpf}, {"MSC", kDetailMsc}, {"NFL", kDetailNfl}, {"NIF", kDetailNif}, {"PBC", kDetailPbc},
    {"PLC", kDetailPlc}, {"RMU", kDetailRmu}, {"RRE", kDetailRre}, {"RWE", kDetailRwe}, {"SEC", kDetailSec},
    {"SIF", kDetailSif}, {"SQS", kDetailSqs}, {"SPQ", kDetailSpq}, {"DCM", kDetailDcm}, {"NULL", nullptr},
};

// Six rows; a block without a row here fails tev_get_drop_counters_for_tla even when
// drop_register_id holds its registers, as for IQM, SIF and SQS.
const counter_block tla_drop_counter_regs[] = {
    {"AQM", kDropAqm}, {"EQC", kDropEqc}, {"IPF", kDropIpf}, {"PBC", kDropPbc},
    {"RRE", kDropRre}, {"RWE", kDropRwe}, {"NULL", nullptr},
};

// Sixteen rows, each also in the detail table; the EPF and IPF rows reuse kDetailEpf and kDropIpf
// instead of lists of their own.
const counter_block tla_stats_counter_regs[] = {
    {"AQM", kStatsAqm}, {"EGR", kStatsEgr}, {"EPF", kDetailEpf}, {"EQC", kStatsEqc}, {"IGR", kStatsIgr},
    {"IPF", kDropIpf},  {"NFL", kStatsNfl}, {"NIF", kStatsNif},  {"PBC", kStatsPbc}, {"PLC", kStatsPlc},
    {"RRE", kStatsRre}, {"RWE", kStatsRwe}, {"SEC", kStatsSec},  {"SIF", kStatsSif}, {"SQS", kStatsSqs},
    {"MSC", kStatsMsc}, {"NULL", nullptr},
};

}  // namespace tev
