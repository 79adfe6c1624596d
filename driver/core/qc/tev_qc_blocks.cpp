// What "idle" means for each hardware block: the probe calls of its check over
// the block's registers and descriptor tables, then its exception list. Every
// block check is the one routine below run over its row of this data.
#include <span>

#include "tev_qc.h"

using namespace tev::qc;

namespace {

// ---------------------------------------------------------------------------
// Descriptor rows

constexpr qc_field_row row(const kel_field_ref& f, u32 expected = 0) {
  // Copies the field reference's register, field id and field index into a row and puts expected
  // in the last member. Expected is 0 unless a caller passes one, as the PBC credit, RCID, CMM and
  // SIF rows do. Being constexpr, every table below is built at compile time.
  return {f.reg, f.id, f.index, expected};
}
// The 64-bit form of row, for qc_field_row_long tables. The two PBC tables read by fields_long are
// written out with it, because QC_ROWS makes only qc_field_row arrays.
constexpr qc_field_row_long row_long(const kel_field_ref& f, u64 expected = 0) {
  return {f.reg, f.id, f.index, expected};
}
// The end row that every qc_field_row table must close with, because role() in the header stops at
// reg_id kListEnd. QC_ROWS appends it, so only tables written out by hand need to spell it.
constexpr qc_field_row kEnd{kListEnd, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0};
// The end row for qc_field_row_long tables. The element types differ, so kEnd cannot close a long
// table.
constexpr qc_field_row_long kEndLong{kListEnd, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0};
// A role the table leaves out.
constexpr qc_field_row absent(u16 reg_id) { return {reg_id, QC_NO_FIELD, QC_NO_FIELD_INDEX, 0}; }

// Builds the constexpr table zemrav_<name>_regs from the given rows plus kEnd. The name is pasted,
// so QC_ROWS(FpsDebug, ...) yields zemrav_FpsDebug_regs, and the probe lists below must use
// exactly that spelling or the build fails.
#define QC_ROWS(name, ...) constexpr qc_field_row zemrav_##name##_regs[] = {__VA_ARGS__, kEnd}
// Builds a one-row table named after its register. QC_FIELD(PbcSliCreditCount, creditCount, 16)
// becomes zemrav_PbcSliCreditCount_regs = {row(fld::PbcSliCreditCount_creditCount, 16), kEnd}.
// __VA_OPT__ adds the comma only when an expected value follows, so QC_FIELD(R, f) gives
// row(fld::R_f) with expected 0.
#define QC_FIELD(R, field, ...) QC_ROWS(R, row(fld::R##_##field __VA_OPT__(, ) __VA_ARGS__))
// Both pointers of a FIFO equal, and its depth field zero.
#define QC_PBC_FIFO(R)                                       \
  QC_ROWS(R, row(fld::R##_readPtr), row(fld::R##_writePtr)); \
  constexpr qc_field_row zemrav_##R##_depth_regs[] = {row(fld::R##_fifoDepth), kEnd}
// FIFO descriptor roles: start, end, read, write, empty, full, no depth.
#define QC_FIFO(name, R, start, end, rd, wr, empty, full)                                           \
  QC_ROWS(name, row(fld::R##_##start), row(fld::R##_##end), row(fld::R##_##rd), row(fld::R##_##wr), \
          row(fld::R##_##empty), row(fld::R##_##full), absent(reg::R))
// FIFO status roles: read, write, full, empty.
#define QC_STATUS(name, R, rd, wr, full, empty) \
  QC_ROWS(name, row(fld::R##_##rd), row(fld::R##_##wr), row(fld::R##_##full), row(fld::R##_##empty))

// NIF
QC_FIELD(NifTxPortStatusGroupStats, txMacUnderrunFrames);
// AQM
QC_FIELD(AqmDtsGlobalSoftBufCnt, globalSoftCnt);
// Each AQM counter gets a table of its own, so each becomes a separate fields call with its own
// register as p.reg.
QC_FIELD(AqmGlobalHardBufCnt, globalHardCnt);
QC_FIELD(AqmGlobalQebCnt, globalQebCnt);
QC_FIELD(AqmAfdApPortQlenCounters, qLen);
QC_FIELD(AqmDtsPortSoftBufCounters, portSoftBufCnt);
QC_FIELD(AqmDtsQueueBufCounters, queueBufCnt);
QC_FIELD(AqmQueueQebCounters, qebCnt);
// NFL
QC_FIELD(NflFlowCountModifyExecute, go);
// The four NFL execute registers each hold one go field, checked alone. No expected value is
// given, so each row's expected member is 0.
QC_FIELD(NflNewFlowClearExecute, go);
QC_FIELD(NflPartitionCountModifyExecute, go);
QC_FIELD(NflSearchExecute, go);
// Six NFL descriptors use QC_FIFO's seven roles: start, end, read, write, empty, full, and
// absent(reg::R) as role 6. absent keeps a real reg_id, so role(rows, 6) returns null for the
// depth while the table still runs on to kEnd.
QC_FIFO(NflEgressParseWaitingFifoInfo, NflEgressParseWaitingFifoInfo, startPtr, endPtr, readPtr, writePtr,
        empty, full);
QC_FIFO(NflEgressWaitingFifoInfo, NflEgressWaitingFifoInfo, startPtr, endPtr, readPtr, writePtr, empty, full);
QC_FIFO(NflEgressWriteFifoInfo, NflEgressWriteFifoInfo, startPtr, endPtr, readPtr, writePtr, empty, full);
QC_FIFO(NflIngressParseWaitingFifoInfo, NflIngressParseWaitingFifoInfo, startPtr, endPtr, readPtr, writePtr,
        empty, full);
QC_FIFO(NflIngressWaitingFifoInfo, NflIngressWaitingFifoInfo, startPtr, endPtr, readPtr, writePtr, empty,
        full);
QC_FIFO(NflIngressWriteFifoInfo, NflIngressWriteFifoInfo, startPtr, endPtr, readPtr, writePtr, empty, full);
// ILE, EGR, ELE, RWE
QC_STATUS(IleLabelFifoPtrs, IleLabelFifoPtrs, curReadPointer, curWritePointer, full, empty);
QC_STATUS(IlePsvFifoPtr, IlePsvFifoPtr, curReadPointer, curWritePointer, full, empty);
// EGR names its pointers readPointer and writePointer where ILE and ELE use curReadPointer and
// curWritePointer. Only the argument position decides the role.
QC_STATUS(EgrFrwAlignmentFifoStatus, EgrFrwAlignmentFifoStatus, readPointer, writePointer, full, empty);
QC_STATUS(EgrMappedRiiAlignmentFifoStatus, EgrMappedRiiAlignmentFifoStatus, readPointer, writePointer, full,
          empty);
QC_STATUS(EgrNetflowAlignmentFifoStatus, EgrNetflowAlignmentFifoStatus, readPointer, writePointer, full,
          empty);
QC_STATUS(EleLabelFifoPtrs, EleLabelFifoPtrs, curReadPointer, curWritePointer, full, empty);
QC_STATUS(ElePsvFifoPtrs, ElePsvFifoPtrs, curReadPointer, curWritePointer, full, empty);
QC_STATUS(RweDescFifoInfo, RweDescFifoInfo, readPointer, writePointer, full, empty);
QC_STATUS(RwePacketFifoInfo, RwePacketFifoInfo, readPointer, writePointer, full, empty);
QC_STATUS(RweRewriteDataControlFifoInfo, RweRewriteDataControlFifoInfo, readPointer, writePointer, full,
          empty);
// HSH: of A0 only the miss cause (A1 is compared whole by the exception list).
QC_FIELD(HshExceptionInterruptA0, hshMiss);
// FPE
QC_ROWS(FpeFifoLevels, row(fld::FpeFifoLevels_descFifoLevel),
        row(fld::FpeFifoLevels_startPtrAndLengthFifoLevel), row(fld::FpeFifoLevels_alrFifoLevel),
        row(fld::FpeFifoLevels_instructionEngineInUse));
// The two rows come from different registers, the memory read pointers and the memory write
// pointers. equal takes the first row's register, so the coordinates walked are those of the
// read-pointer register.
QC_ROWS(FpeAlrFifoPointers, row(fld::FpeMemoryReadPointers_alrFifoReadPointer),
        row(fld::FpeMemoryWritePointers_alrFifoWritePointer));
QC_ROWS(FpeDescFifoPointers, row(fld::FpeMemoryReadPointers_descFifoReadPointer),
        row(fld::FpeMemoryWritePointers_descFifoWritePointer));
// Head and tail of the working buffer, both in one register. Its equal call pairs them like the
// FIFO pointer tables above.
QC_ROWS(FpeWorkingBufferHeadAndTailPtrs, row(fld::FpeWorkingBufferHeadAndTailPtrs_headPtr),
        row(fld::FpeWorkingBufferHeadAndTailPtrs_tailPtr));
// Input and output packet counts, taken from two registers and paired by equal on the input
// count's register.
QC_ROWS(FpePacketCount, row(fld::FpeInputPacketCount_countValue), row(fld::FpeOutputPacketCount_countValue));
// EPF
QC_FIFO(EpfDescInfo, EpfDescInfo, startPtr, endPtr, readPtr, writePtr, fifoEmpty, fifoFull);
// A second table over EpfDescInfo, for the fifo_ext call. It holds five rows in this order before
// kEnd: start, end, fillBusy, drainBusy and availCount.
QC_ROWS(EpfDescInfo_ext, row(fld::EpfDescInfo_startPtr), row(fld::EpfDescInfo_endPtr),
        row(fld::EpfDescInfo_fillBusy), row(fld::EpfDescInfo_drainBusy), row(fld::EpfDescInfo_availCount));
// Uses the same seven QC_FIFO roles as EpfDescInfo. epf_probes gives it a pointer mask of its own
// in the fifo call.
QC_FIFO(EpfInfo, EpfInfo, startPtr, endPtr, readPtr, writePtr, fifoEmpty, fifoFull);
QC_ROWS(EpfInfo_ext, row(fld::EpfInfo_startPtr), row(fld::EpfInfo_endPtr), row(fld::EpfInfo_fillBusy),
        row(fld::EpfInfo_drainBusy), row(fld::EpfInfo_availCount));
// Two more EpfInfo fields, left to a plain fields call rather than a descriptor call.
QC_ROWS(EpfInfo_other, row(fld::EpfInfo_packetCount), row(fld::EpfInfo_portFifoDepth));
QC_FIELD(EpfNifPortFifoDepth, status);
// EQC: list roles next pointer, head, tail, count.
QC_ROWS(EqcBufferList, row(fld::EqcQebEntryTable_qebPtr), row(fld::EqcFreeQebInfo_headPtr),
        row(fld::EqcFreeQebInfo_tailPtr), row(fld::EqcFreeQebInfo_count));
// The queue head and tail valid bits sit in two tables, so each is a fields call on its own
// register.
QC_FIELD(EqcQueueHeadPtr, valid);
QC_FIELD(EqcQueueTailPtr, valid);
QC_FIELD(EqcQueueDepthWatermarkCount, queueDepth);
// FPS
QC_ROWS(FpsPsvFifoPtrStatus, row(fld::FpsFifoPtrStatus_psvFifoRdPtr),
        row(fld::FpsFifoPtrStatus_psvFifoWrPtr));
// Both FPS pointer tables read FpsFifoPtrStatus, so two equal calls walk that one register. One
// compares the PSV pair and this one the ALR pair.
QC_ROWS(FpsAlrFifoPtrStatus, row(fld::FpsFifoPtrStatus_alrFifoRdPtr),
        row(fld::FpsFifoPtrStatus_alrFifoWrPtr));
// PSV in and out debug counts, each in its own register. equal walks the in-count register.
QC_ROWS(FpsDebugPsv, row(fld::FpsDebugPsvInCount_psvInDebugCount),
        row(fld::FpsDebugPsvOutCount_psvOutDebugCount));
// Searches sent against lookup results received, again from two registers paired by equal.
QC_ROWS(FpsDebug, row(fld::FpsDebugSearchesSentCount_fpsSearchesSentDebugCount),
        row(fld::FpsDebugLookupResultRxCount_lrdRxDebugCount));
// IGR
QC_STATUS(IgrAlignmentFifoStatusAse, IgrAlignmentFifoStatusAse, readPointer, writePointer, full, empty);
// The five IGR alignment FIFOs share the QC_STATUS layout. Only the register, and so the geometry
// walked, differs between them.
QC_STATUS(IgrAlignmentFifoStatusCmm, IgrAlignmentFifoStatusCmm, readPointer, writePointer, full, empty);
QC_STATUS(IgrAlignmentFifoStatusFse, IgrAlignmentFifoStatusFse, readPointer, writePointer, full, empty);
QC_STATUS(IgrAlignmentFifoStatusNfl, IgrAlignmentFifoStatusNfl, readPointer, writePointer, full, empty);
QC_STATUS(IgrAlignmentFifoStatusPlc, IgrAlignmentFifoStatusPlc, readPointer, writePointer, full, empty);
// Packets in and packets out of one register, given to equal in igr_probes.
QC_ROWS(IgrPacketCounters, row(fld::IgrPacketCounters_packetsIn), row(fld::IgrPacketCounters_packetsOut));
// IPF
QC_FIFO(IpfContextInfo, IpfContextInfo, startPtr, endPtr, readPtr, writePtr, fifoEmpty, fifoFull);
// Despite the _ext name, ipf_probes hands this table to a plain fields call, not to fifo_ext as it
// does the EPF _ext tables.
QC_ROWS(IpfContextInfo_ext, row(fld::IpfContextInfo_drainBusy), row(fld::IpfContextInfo_fillBusy),
        row(fld::IpfContextInfo_contextEntryCnt), row(fld::IpfContextInfo_numSegments),
        row(fld::IpfContextInfo_numFrames));
// IQM
QC_FIELD(IqmDtsGlobalSoftBufCnt, globalSoftCnt);
// IQM repeats the AQM counter set: soft, hard and QEB counts, and the port and queue counters.
// Each is a one-row table.
QC_FIELD(IqmGlobalHardBufCnt, globalHardCnt);
QC_FIELD(IqmGlobalQebCnt, globalQebCnt);
QC_FIELD(IqmQueueQebCounters, qebCnt);
QC_FIELD(IqmDtsPortSoftBufCounters, portSoftBufCnt);
QC_FIELD(IqmDtsQueueBufCounters, queueBufCnt);
// IQM names its descriptor fields startAddr, endAddr, rdPtr and wrPtr. They still fill QC_FIFO's
// start, end, read and write roles, and role 6 is absent.
QC_FIFO(IqmQInfo, IqmQInfo, startAddr, endAddr, rdPtr, wrPtr, empty, full);
// The reserved and common pool depths of one register, checked as plain fields.
QC_ROWS(IqmQBfrPoolDepths, row(fld::IqmQBfrPoolDepths_qResvDepth), row(fld::IqmQBfrPoolDepths_qCmnDepth));
QC_FIELD(IqmDpuCmnPoolCnsmptnCnt, cmnCnsmptnCnt);
QC_FIELD(IqmResvPoolCnsmptnCnt, resvCnsmptnCnt);
// PBC
QC_FIELD(PbcBufferUsage, current);
// The common, IQS and SQS buffer statuses each get a one-row table and a fields call of their own.
QC_FIELD(PbcCommonBuffersStatus, currentCommonCount);
QC_FIELD(PbcCommonIqsBuffersStatus, current);
QC_FIELD(PbcCommonSqsBuffersStatus, current);
QC_FIELD(PbcCreditCount, creditCount);
// Every stack-link credit returned.
QC_FIELD(PbcSliCreditCount, creditCount, 16);
// Written out by hand because the counter is 64 bits, so it uses row_long rows and kEndLong. It
// keeps the zemrav_..._regs naming, so pbc_probes can list it beside the 32-bit tables.
constexpr qc_field_row_long zemrav_PbcIngressErrorDropCount_regs[] = {
    row_long(fld::PbcIngressErrorDropCount_iCount), kEndLong};
// The flow-control error drop count fits the 32-bit form, unlike the ingress error drop count
// above.
QC_FIELD(PbcEnqFcErrorDropCount, fCount);
// The second 64-bit table, probed through fields_long like the ingress drop count.
constexpr qc_field_row_long zemrav_PbcIdsOccCalc_regs[] = {row_long(fld::PbcIdsOccCalc_calculatedOcc),
                                                           kEndLong};
// Ingress and egress temporary drop counts of one register, both checked in one fields call.
QC_ROWS(PbcTempDropCount, row(fld::PbcTempDropCount_iCount), row(fld::PbcTempDropCount_eCount));
QC_FIELD(PbcTemporaryBuffersStatus, currentTempCount);
// Seventeen rows spread over the free list, single FIFO and IQS FIFO registers. Its only user is
// the hand-built pbc_accounting entry in pbc_probes, which runs on core 0. That probe receives the
// rows in the order given here.
QC_ROWS(PbcBufferList, row(fld::PbcFreeListMaxAddress_freeListMaxAddress),
        row(fld::PbcFreeListHeadTailPointers_freeListHeadPtr),
        row(fld::PbcFreeListHeadTailPointers_freeListTailPtr), row(fld::PbcFreeList_offset),
        row(fld::PbcFreeListLength_freeListLength), row(fld::PbcFreeSingleFifoPtrs_readPtr),
        row(fld::PbcFreeSingleFifoPtrs_writePtr), row(fld::PbcFreeSingleFifoPtrs_fifoDepth),
        row(fld::PbcFreeSingleFifo_offset), row(fld::PbcFreeSinglePrefetch_freeSingleValid),
        row(fld::PbcFreeSinglePrefetch_freeSinglePtr), row(fld::PbcFreeIqsFifoPtrs_readPtr),
        row(fld::PbcFreeIqsFifoPtrs_writePtr), row(fld::PbcFreeIqsFifoPtrs_fifoDepth),
        row(fld::PbcFreeIqsFifo_offset), row(fld::PbcFreeIqsPrefetch_freeIqsValid),
        row(fld::PbcFreeIqsPrefetch_freeIqsPtr));
// Eight retrieval-count fields of one register, all checked by a single fields call.
QC_ROWS(PbcRetrievalCountTable, row(fld::PbcRetrievalCountTable_eqsRC),
        row(fld::PbcRetrievalCountTable_eqsValid), row(fld::PbcRetrievalCountTable_iqsCommon),
        row(fld::PbcRetrievalCountTable_iqsRC), row(fld::PbcRetrievalCountTable_iqsValid),
        row(fld::PbcRetrievalCountTable_sqsCommon), row(fld::PbcRetrievalCountTable_sqsRC),
        row(fld::PbcRetrievalCountTable_sqsValid));
// clang-format off
#define QC_PBC_FIFOS(X) \
  X(PbcAqmDeqDoneFifoPtrs) \
  X(PbcAqmRcuFifoPtrs) \
  X(PbcAqmWaitFifoPtrs) \
  X(PbcEEnqWaitFifoPtrs) \
  X(PbcEiSliFifoPtrs) \
  X(PbcEopOrderFifoPtrs) \
  X(PbcEsmRcuFifoPtrs) \
  X(PbcFcWaitFifoPtrs) \
  X(PbcIdsDataFifoPtrs) \
  X(PbcIEnqWaitFifoPtrs) \
  X(PbcIqsDeqDoneFifoPtrs) \
  X(PbcIqsDeqFifoPtrs) \
  X(PbcIqsDeqDoneStubModeFifoPtrs) \
  X(PbcIqsRcuFifoPtrs) \
  X(PbcPacketDelinkFifoPtrs) \
  X(PbcSqsDelinkFifoPtrs) \
  X(PbcSqsDeqDoneFifoPtrs) \
  X(PbcSqsEnqFcWaitFifoPtrs) \
  X(PbcSqsRcuFifoPtrs) \
  X(PbcWordFifoPtrs) \
  X(PbcDequeuePortFifoPtrs) \
  X(PbcDpuDequeueRcuFifoPtrs) \
  X(PbcDpuEEnqWaitFifoPtrs) \
  X(PbcDpuEnqueueRcuFifoPtrs)
// clang-format on
#define QC_PBC_FIFO_TABLES(R) QC_PBC_FIFO(R);
// Runs QC_PBC_FIFO for each of the 24 names in QC_PBC_FIFOS. QC_PBC_FIFO ends without a semicolon
// and QC_PBC_FIFO_TABLES adds it, so this line needs none. For PbcWordFifoPtrs this yields
// zemrav_PbcWordFifoPtrs_regs and zemrav_PbcWordFifoPtrs_depth_regs.
QC_PBC_FIFOS(QC_PBC_FIFO_TABLES)
QC_FIELD(PbcPesEpfTransit, count);
// The EPF descriptor transit count, beside the packet transit count above. Each is a one-row
// table.
QC_FIELD(PbcPesEpfDescTransit, count);
// RMU
QC_FIELD(RmuAgentActive, agentActive);
// RMU buffer counters as one-row tables, each with expected value 0.
QC_FIELD(RmuAgentPktHandleBufferCount, agentBufferCount);
QC_FIELD(RmuBufferPoolCount, bufPoolCount);
QC_FIELD(RmuCentralizedBufferCount, centralizedBufferCount);
// The list roles are the centralized table's next pointer, head and tail, with
// absent(reg::RmuFreelistConfig) as role 3 for the count. linked_list walks row 0's register and
// takes row 1's register as the configuration register.
QC_ROWS(RmuFreelistConfig, row(fld::RmuCentralizedFreelistTable_nextpointer),
        row(fld::RmuFreelistConfig_centralizedFreelistHead),
        row(fld::RmuFreelistConfig_centralizedFreelistTail), absent(reg::RmuFreelistConfig));
// The agent free list uses the same layout, over the agent table and the agent head and tail,
// again with no count role.
QC_ROWS(RmuFreelistConfig_ext, row(fld::RmuAgentFreelistTable_nextpointer),
        row(fld::RmuFreelistConfig_agentFreelistHead), row(fld::RmuFreelistConfig_agentFreelistTail),
        absent(reg::RmuFreelistConfig));
// RRE
QC_FIELD(RreCurCapwapRcidCnt, curCapwapRcidCnt);
// The IPv4 and IPv6 RCID counts follow the CAPWAP one, each as a one-row table.
QC_FIELD(RreCurIpv4RcidCnt, curIpv4RcidCnt);
QC_FIELD(RreCurIpv6RcidCnt, curIpv6RcidCnt);
// A QC_STATUS table whose field names carry the queue's prefix. It goes to the plain status call,
// while the two free queues below go to rre_status.
QC_STATUS(RreDoneQueueStatus, RreDoneQueueStatus, doneQueueReadPtr, doneQueueWritePtr, doneQueueFull,
          doneQueueEmpty);
// Read, write, full and empty of the free fragment buffer queue, handed to rre_status in
// rre_probes.
QC_STATUS(RreFreeFragBufQueueStatus, RreFreeFragBufQueueStatus, freeFragBufQueueReadPtr,
          freeFragBufQueueWritePtr, freeFragBufQueueFull, freeFragBufQueueEmpty);
// One field of the free fragment buffer queue register, used by the first free_queue call.
QC_FIELD(RreFreeFragBufQueue, freeFragBuf);
// The free RCID queue's status roles, also for rre_status. Its count is checked by the separate
// _ext table below.
QC_STATUS(RreFreeRcidQueueStatus, RreFreeRcidQueueStatus, freeRcidQueueReadPtr, freeRcidQueueWritePtr,
          freeRcidQueueFull, freeRcidQueueEmpty);
// Every RCID but the five in flight is free.
QC_ROWS(RreFreeRcidQueueStatus_ext, row(fld::RreFreeRcidQueueStatus_freeRcidQueueCount, 255));
// The one row of the free RCID queue register, for the second free_queue call.
QC_FIELD(RreFreeRcidQueue, freeRcid);
// The current RCID and fragment buffer usage counts of one register, checked by one fields call.
QC_ROWS(RreMemUsageStatistics, row(fld::RreMemUsageStatistics_curRcidUsageCount),
        row(fld::RreMemUsageStatistics_curFragBufUsageCount));
// The packet FIFO and shifter FIFO status tables go to the plain status call, not to rre_status.
QC_STATUS(RrePktFifoStatus, RrePktFifoStatus, pktFifoReadPtr, pktFifoWritePtr, pktFifoFull, pktFifoEmpty);
QC_STATUS(RreShifterFifoStatus, RreShifterFifoStatus, shifterFifoReadPtr, shifterFifoWritePtr,
          shifterFifoFull, shifterFifoEmpty);
// SQS: descriptors with a depth role.
QC_ROWS(SqsEnqFcQTableInfo, row(fld::SqsEnqFcQTableInfo_startAddr), row(fld::SqsEnqFcQTableInfo_endAddr),
        row(fld::SqsEnqFcQTableInfo_readPtr), row(fld::SqsEnqFcQTableInfo_writePtr),
        row(fld::SqsEnqFcQTableInfo_empty), row(fld::SqsEnqFcQTableInfo_full),
        row(fld::SqsEnqFcQTableInfo_qDepth));
// As in the table above, all seven roles are present and role 6 is qDepth. QC_FIFO tables mark
// role 6 absent instead.
QC_ROWS(SqsStackLocalQTableInfo, row(fld::SqsStackLocalQTableInfo_startAddr),
        row(fld::SqsStackLocalQTableInfo_endAddr), row(fld::SqsStackLocalQTableInfo_readPtr),
        row(fld::SqsStackLocalQTableInfo_writePtr), row(fld::SqsStackLocalQTableInfo_empty),
        row(fld::SqsStackLocalQTableInfo_full), row(fld::SqsStackLocalQTableInfo_qDepth));
// CMM: the result store's high-water mark after start-up.
QC_ROWS(CmmResultStoreUsage, row(fld::CmmResultStoreUsage_currentUsage),
        row(fld::CmmResultStoreUsage_maxUsage, 77));
// SIF
QC_ROWS(SifRacInfoLinkedListBuffer, row(fld::SifRacInfoLinkedListBuffer_pointer),
        row(fld::SifRacInfoLinkedListBufferInfo_headPtr), row(fld::SifRacInfoLinkedListBufferInfo_tailPtr),
        absent(reg::SifRacInfoLinkedListBufferInfo));
// Expects 1 in the empty field and 0 in the full field.
QC_ROWS(SifRacInfoLinkedListBufferInfo, row(fld::SifRacInfoLinkedListBufferInfo_empty, 1),
        row(fld::SifRacInfoLinkedListBufferInfo_full));
// Head and tail of the node info register, paired by equal in sif_probes.
QC_ROWS(SifRacInfoLinkedListBufferNodeInfo, row(fld::SifRacInfoLinkedListBufferNodeInfo_headPtr),
        row(fld::SifRacInfoLinkedListBufferNodeInfo_tailPtr));
// The node info valid bit on its own, in a fields call.
QC_ROWS(SifRacInfoLinkedListBufferNodeInfo_valid, row(fld::SifRacInfoLinkedListBufferNodeInfo_valid));
// Holds the next pointer, headPtr1 and tailPtr1, with role 3 absent. The next table reuses the
// same next-pointer row with headPtr2 and tailPtr2, so two linked_list calls walk one pointer
// register for two lists.
QC_ROWS(SifSegmentLinkedListBufferInfo, row(fld::SifSegmentLinkedListBuffer_pointer),
        row(fld::SifSegmentLinkedListBufferInfo_headPtr1), row(fld::SifSegmentLinkedListBufferInfo_tailPtr1),
        absent(reg::SifSegmentLinkedListBufferInfo));
// Its row 1 is headPtr2, so linked_list takes the configuration register from that field's
// register.
QC_ROWS(SifSegmentLinkedListBufferInfo2, row(fld::SifSegmentLinkedListBuffer_pointer),
        row(fld::SifSegmentLinkedListBufferInfo_headPtr2), row(fld::SifSegmentLinkedListBufferInfo_tailPtr2),
        absent(reg::SifSegmentLinkedListBufferInfo));
// The segment lists' flags: empty is expected to be 1 and full to be 0.
QC_ROWS(SifSegmentLinkedListBufferInfo_state, row(fld::SifSegmentLinkedListBufferInfo_empty, 1),
        row(fld::SifSegmentLinkedListBufferInfo_full));
// Standard QC_STATUS roles for the ingress FIFO. Its entries field is checked separately by the
// next table.
QC_STATUS(SifIngressFifoInfo, SifIngressFifoInfo, readPtr, writePtr, full, empty);
QC_ROWS(SifIngressFifoInfo_entries, row(fld::SifIngressFifoInfo_entries));
// The four hasEntry flags of the message queue register, checked in one fields call.
QC_ROWS(SifMessageQueueFifoNodeInfo, row(fld::SifMessageQueueFifoNodeInfo_queue0hasEntry),
        row(fld::SifMessageQueueFifoNodeInfo_queue1hasEntry),
        row(fld::SifMessageQueueFifoNodeInfo_queue2hasEntry),
        row(fld::SifMessageQueueFifoNodeInfo_queue3hasEntry));
// Each of the four transit tables pairs one pointer (copy, decision, error or transit) with the
// same writePtr. The four equal calls therefore each compare a different pointer with the write
// pointer of the same register.
QC_ROWS(SifRacTransitFifoInfo, row(fld::SifRacTransitFifoInfo_copyPtr),
        row(fld::SifRacTransitFifoInfo_writePtr));
QC_ROWS(SifRacTransitFifoInfo1, row(fld::SifRacTransitFifoInfo_decisionPtr),
        row(fld::SifRacTransitFifoInfo_writePtr));
QC_ROWS(SifRacTransitFifoInfo2, row(fld::SifRacTransitFifoInfo_errorPtr),
        row(fld::SifRacTransitFifoInfo_writePtr));
QC_ROWS(SifRacTransitFifoInfo3, row(fld::SifRacTransitFifoInfo_transitPtr),
        row(fld::SifRacTransitFifoInfo_writePtr));
// For the transit FIFO, empty is expected to be 1 and full to be 0.
QC_ROWS(SifRacTransitFifoInfo_state, row(fld::SifRacTransitFifoInfo_empty, 1),
        row(fld::SifRacTransitFifoInfo_full));
// The three PBC-to-SIF error counters close the SIF tables, each as a one-row table.
QC_FIELD(SifPbcSifErrorCnt, count);
QC_FIELD(SifPbcSifInconsistentSopEopCnt, count);
QC_FIELD(SifPbcSifLengthMismatchCnt, count);

// ---------------------------------------------------------------------------
// Exception lists

constexpr u32 msc_exception_list[] = {reg::MscExceptionInterruptA0, reg::MscExceptionInterruptA1, kListEnd};
// Each exception list is a u32 array of register ids closed by kListEnd. run_block passes every id
// before kListEnd to tev_qc_reg_read_exception, one call per register, and clear_lists reuses the
// same arrays.
constexpr u32 aqm_exception_list[] = {reg::AqmExceptionInterruptA0, reg::AqmExceptionInterruptA1,
                                      reg::AqmExceptionInterruptA2, reg::AqmExceptionInterruptA3, kListEnd};
constexpr u32 esm_exception_list[] = {reg::EsmExceptionInterruptA0, reg::EsmExceptionInterruptA1, kListEnd};
constexpr u32 sec_exception_list[] = {reg::SecExceptionInterruptA0, reg::SecExceptionInterruptA1,
                                      reg::SecExceptionInterruptA2, kListEnd};
// A one-register list still needs kListEnd, because run_block stops only on that value.
constexpr u32 sup_exception_list[] = {reg::SupExceptionInterruptA0, kListEnd};
constexpr u32 ase_exception_list[] = {reg::AseExceptionInterruptA0, kListEnd};
constexpr u32 epp_exception_list[] = {reg::EppExceptionInterruptA0, reg::EppExceptionInterruptA1, kListEnd};
constexpr u32 frw_exception_list[] = {reg::FrwExceptionInterruptA0, reg::FrwExceptionInterruptA1,
                                      reg::FrwExceptionInterruptA2, kListEnd};
constexpr u32 fse_exception_list[] = {reg::FseExceptionInterruptA0, kListEnd};
constexpr u32 ipp_exception_list[] = {reg::IppExceptionInterruptA0, reg::IppExceptionInterruptA1,
                                      reg::IppExceptionInterruptA2, kListEnd};
constexpr u32 nfl_exception_list[] = {reg::NflExceptionInterruptA0, reg::NflExceptionInterruptA1,
                                      reg::NflExceptionInterruptA2, reg::NflExceptionInterruptA3,
                                      reg::NflExceptionInterruptA4, kListEnd};
constexpr u32 plc_exception_list[] = {reg::PlcExceptionInterruptA0, reg::PlcExceptionInterruptA1,
                                      reg::PlcExceptionInterruptA2, kListEnd};
constexpr u32 taq_exception_list[] = {reg::TaqExceptionInterruptA0, reg::TaqExceptionInterruptA1, kListEnd};
constexpr u32 tlq_exception_list[] = {reg::TlqExceptionInterruptA0, reg::TlqExceptionInterruptA1, kListEnd};
constexpr u32 xba_exception_list[] = {reg::XbaExceptionInterruptA0, reg::XbaExceptionInterruptA1, kListEnd};
constexpr u32 xbf_exception_list[] = {reg::XbfExceptionInterruptA0, kListEnd};
constexpr u32 ile_exception_list[] = {reg::IleExceptionInterruptA0, reg::IleExceptionInterruptA1,
                                      reg::IleExceptionInterruptA2, kListEnd};
constexpr u32 egr_exception_list[] = {reg::EgrExceptionInterruptA0, reg::EgrExceptionInterruptA1,
                                      reg::EgrExceptionInterruptA2, reg::EgrExceptionInterruptA3,
                                      reg::EgrExceptionInterruptA4, reg::EgrExceptionInterruptA5,
                                      reg::EgrExceptionInterruptA6, kListEnd};
constexpr u32 ele_exception_list[] = {reg::EleExceptionInterruptA0, reg::EleExceptionInterruptA1,
                                      reg::EleExceptionInterruptA2, kListEnd};
constexpr u32 rwe_exception_list[] = {reg::RweExceptionInterruptA0, reg::RweExceptionInterruptA1, kListEnd};
constexpr u32 hsh_exception_list[] = {reg::HshExceptionInterruptA1, kListEnd};
constexpr u32 ism_exception_list[] = {reg::IsmExceptionInterruptA0, reg::IsmExceptionInterruptA1, kListEnd};
constexpr u32 oft_exception_list[] = {reg::OftExceptionInterruptA0, reg::OftExceptionInterruptA1, kListEnd};
constexpr u32 tfq_exception_list[] = {reg::TfqExceptionInterruptA0, reg::TfqExceptionInterruptA1, kListEnd};
constexpr u32 tsq_exception_list[] = {reg::TsqExceptionIntEnableA0, reg::TsqExceptionIntEnableA1, kListEnd};
constexpr u32 fpe_exception_list[] = {reg::FpeExceptionInterruptA0, reg::FpeExceptionInterruptA1,
                                      reg::FpeExceptionInterruptA2, kListEnd};
constexpr u32 epf_exception_list[] = {reg::EpfExceptionInterruptA0, reg::EpfExceptionInterruptA1,
                                      reg::EpfExceptionInterruptA2, reg::EpfExceptionInterruptA3, kListEnd};
// The EQC list mixes A and B registers, and run_block reads them in the order written here.
constexpr u32 eqc_exception_list[] = {reg::EqcExceptionInterruptA0, reg::EqcExceptionInterruptA1,
                                      reg::EqcExceptionInterruptB0, reg::EqcExceptionInterruptB1, kListEnd};
constexpr u32 fps_exception_list[] = {reg::FpsExceptionInterruptA0, reg::FpsExceptionInterruptA1, kListEnd};
// IGR has sixteen exception registers, A0 through A15, read in that order.
constexpr u32 igr_exception_list[] = {reg::IgrExceptionInterruptA0,
                                      reg::IgrExceptionInterruptA1,
                                      reg::IgrExceptionInterruptA2,
                                      reg::IgrExceptionInterruptA3,
                                      reg::IgrExceptionInterruptA4,
                                      reg::IgrExceptionInterruptA5,
                                      reg::IgrExceptionInterruptA6,
                                      reg::IgrExceptionInterruptA7,
                                      reg::IgrExceptionInterruptA8,
                                      reg::IgrExceptionInterruptA9,
                                      reg::IgrExceptionInterruptA10,
                                      reg::IgrExceptionInterruptA11,
                                      reg::IgrExceptionInterruptA12,
                                      reg::IgrExceptionInterruptA13,
                                      reg::IgrExceptionInterruptA14,
                                      reg::IgrExceptionInterruptA15,
                                      kListEnd};
constexpr u32 ipf_exception_list[] = {reg::IpfExceptionInterruptA0, reg::IpfExceptionInterruptA1,
                                      reg::IpfExceptionInterruptA2, reg::IpfExceptionInterruptA3,
                                      reg::IpfExceptionInterruptA4, reg::IpfExceptionInterruptA5,
                                      reg::IpfExceptionInterruptA6, reg::IpfExceptionInterruptA7,
                                      reg::IpfExceptionInterruptA8, kListEnd};
constexpr u32 iqm_exception_list[] = {reg::IqmExceptionInterruptA0, reg::IqmExceptionInterruptA1,
                                      reg::IqmExceptionInterruptA2, reg::IqmExceptionInterruptA3, kListEnd};
// PBC has fourteen exception registers, A0 through A13.
constexpr u32 pbc_exception_list[] = {
    reg::PbcExceptionInterruptA0,  reg::PbcExceptionInterruptA1,  reg::PbcExceptionInterruptA2,
    reg::PbcExceptionInterruptA3,  reg::PbcExceptionInterruptA4,  reg::PbcExceptionInterruptA5,
    reg::PbcExceptionInterruptA6,  reg::PbcExceptionInterruptA7,  reg::PbcExceptionInterruptA8,
    reg::PbcExceptionInterruptA9,  reg::PbcExceptionInterruptA10, reg::PbcExceptionInterruptA11,
    reg::PbcExceptionInterruptA12, reg::PbcExceptionInterruptA13, kListEnd};
constexpr u32 rmu_exception_list[] = {reg::RmuExceptionInterruptA0, reg::RmuExceptionInterruptA1, kListEnd};
constexpr u32 rre_exception_list[] = {reg::RreExceptionInterruptA0, reg::RreExceptionInterruptA1, kListEnd};
constexpr u32 sqs_exception_list[] = {reg::SqsExceptionInterruptA0, reg::SqsExceptionInterruptA1, kListEnd};
constexpr u32 cmm_exception_list[] = {reg::CmmExceptionInterruptA0, reg::CmmExceptionInterruptA1, kListEnd};
constexpr u32 sif_exception_list[] = {reg::SifExceptionInterruptA0,
                                      reg::SifExceptionInterruptA1,
                                      reg::SifExceptionInterruptA2,
                                      reg::SifExceptionInterruptA3,
                                      reg::SifExceptionInterruptA4,
                                      reg::SifExceptionInterruptA5,
                                      reg::SifExceptionInterruptA6,
                                      reg::SifExceptionInterruptA7,
                                      reg::SifExceptionInterruptA8,
                                      reg::SifExceptionInterruptA9,
                                      kListEnd};
// SLI's ten registers form the last list of clear_lists, and sli_check runs only this list.
constexpr u32 sli_exception_list[] = {reg::SliExceptionInterruptA0,
                                      reg::SliExceptionInterruptA1,
                                      reg::SliExceptionInterruptA2,
                                      reg::SliExceptionInterruptA3,
                                      reg::SliExceptionInterruptA4,
                                      reg::SliExceptionInterruptA5,
                                      reg::SliExceptionInterruptA6,
                                      reg::SliExceptionInterruptA7,
                                      reg::SliExceptionInterruptA8,
                                      reg::SliExceptionInterruptA9,
                                      kListEnd};

// ---------------------------------------------------------------------------
// Probe calls

enum class kind : u8 {
  // Selects which tev_qc_* routine run_probe calls and which probe_call members it passes on.
  fields,
  // The only kind that reads long_rows. Its rows member is null.
  fields_long,
  // Made by equal. Its routine gets tla and the first row's register.
  two_fields,
  // Made by fifo. It is the only kind whose mask reaches its routine.
  fifo_info,
  fifo_ext,
  // fifo_status and rre_fifo_status take the same arguments and differ only in the routine called.
  fifo_status,
  rre_fifo_status,
  // Made by free_queue. Its routine is given 0 where the other tla-taking routines get tla.
  free_queue,
  // Made by linked_list. It is the only kind that passes config.
  buffer_list,
  // No maker function builds this kind; pbc_probes builds its one entry by hand.
  pbc_accounting,
};
// One probe call held as data: a kind plus the arguments run_probe forwards. The makers fill it by
// position (k, reg, rows, long_rows, mask, config, core0), so the member order here must match
// them.
struct probe_call {
  kind k;
  u16 reg;  // the register walked (a linked list's list register)
  // The descriptor table for every kind except fields_long, which leaves it null.
  const qc_field_row* rows;
  // Set only by fields_long.
  const qc_field_row_long* long_rows = nullptr;
  u32 mask = 0xFFFFFFFFu;  // pointer mask of a FIFO descriptor
  u16 config = 0;          // a linked list's configuration register
  bool core0 = false;      // runs on core 0 whatever core the check is given
};

// Returns row 0's register as u16. Every probe call except fields_long and the hand-built PBC
// entry takes its reg from here, so a table's first row decides which register is walked.
template <size_t N>
constexpr u16 first_reg(const qc_field_row (&rows)[N]) {
  return static_cast<u16>(rows[0].reg_id);
}
// Makes a fields call on row 0's register. The members it leaves out keep their defaults: no long
// rows, mask all ones, config 0 and core0 false.
template <size_t N>
constexpr probe_call fields(const qc_field_row (&rows)[N]) {
  return {kind::fields, first_reg(rows), rows};
}
// Cannot use first_reg, which takes only qc_field_row arrays, so it reads row 0's register from
// the long table itself.
template <size_t N>
constexpr probe_call fields_long(const qc_field_row_long (&rows)[N]) {
  return {kind::fields_long, static_cast<u16>(rows[0].reg_id), nullptr, rows};
}
// Two fields equal at every coordinate of the first one's register.
template <size_t N>
constexpr probe_call equal(const qc_field_row (&rows)[N]) {
  return {kind::two_fields, first_reg(rows), rows};
}
// The only maker that takes a mask and core0 from its caller. epf_probes passes masks, and
// sqs_probes passes a mask and true, so both SQS descriptor calls run on core 0.
template <size_t N>
constexpr probe_call fifo(const qc_field_row (&rows)[N], u32 mask = 0xFFFFFFFFu, bool core0 = false) {
  return {kind::fifo_info, first_reg(rows), rows, nullptr, mask, 0, core0};
}
// Uses the same register rule as fifo, but keeps the default mask, which run_probe does not pass
// to fifo_ext anyway.
template <size_t N>
constexpr probe_call fifo_ext(const qc_field_row (&rows)[N]) {
  return {kind::fifo_ext, first_reg(rows), rows};
}
template <size_t N>
constexpr probe_call status(const qc_field_row (&rows)[N]) {
  return {kind::fifo_status, first_reg(rows), rows};
}
template <size_t N>
constexpr probe_call rre_status(const qc_field_row (&rows)[N]) {
  return {kind::rre_fifo_status, first_reg(rows), rows};
}
// Used only for the two RRE free queue tables.
template <size_t N>
constexpr probe_call free_queue(const qc_field_row (&rows)[N]) {
  return {kind::free_queue, first_reg(rows), rows};
}
// Walks row 0's register and makes row 1's register the config. For zemrav_EqcBufferList_regs, reg
// comes from fld::EqcQebEntryTable_qebPtr and config from fld::EqcFreeQebInfo_headPtr. A list
// table must therefore keep its head at row 1.
template <size_t N>
constexpr probe_call linked_list(const qc_field_row (&rows)[N]) {
  return {kind::buffer_list, first_reg(rows), rows, nullptr, 0xFFFFFFFFu, static_cast<u16>(rows[1].reg_id)};
}

// NIF has one probe. Its exceptions come from the 64-bit masked list, because nif_check gives no
// u32 list.
constexpr probe_call nif_probes[] = {fields(zemrav_NifTxPortStatusGroupStats_regs)};
// Seven one-row AQM counter calls. aqm_check then reads the four AQM exception registers.
constexpr probe_call aqm_probes[] = {
    fields(zemrav_AqmDtsGlobalSoftBufCnt_regs),    fields(zemrav_AqmGlobalHardBufCnt_regs),
    fields(zemrav_AqmGlobalQebCnt_regs),           fields(zemrav_AqmAfdApPortQlenCounters_regs),
    fields(zemrav_AqmDtsPortSoftBufCounters_regs), fields(zemrav_AqmDtsQueueBufCounters_regs),
    fields(zemrav_AqmQueueQebCounters_regs)};
// Four execute-field calls, then six descriptor calls with the default all-ones mask on the
// caller's core.
constexpr probe_call nfl_probes[] = {
    fields(zemrav_NflFlowCountModifyExecute_regs),      fields(zemrav_NflNewFlowClearExecute_regs),
    fields(zemrav_NflPartitionCountModifyExecute_regs), fields(zemrav_NflSearchExecute_regs),
    fifo(zemrav_NflEgressParseWaitingFifoInfo_regs),    fifo(zemrav_NflEgressWaitingFifoInfo_regs),
    fifo(zemrav_NflEgressWriteFifoInfo_regs),           fifo(zemrav_NflIngressParseWaitingFifoInfo_regs),
    fifo(zemrav_NflIngressWaitingFifoInfo_regs),        fifo(zemrav_NflIngressWriteFifoInfo_regs)};
constexpr probe_call ile_probes[] = {status(zemrav_IleLabelFifoPtrs_regs), status(zemrav_IlePsvFifoPtr_regs)};
constexpr probe_call egr_probes[] = {status(zemrav_EgrFrwAlignmentFifoStatus_regs),
                                     status(zemrav_EgrMappedRiiAlignmentFifoStatus_regs),
                                     status(zemrav_EgrNetflowAlignmentFifoStatus_regs)};
constexpr probe_call ele_probes[] = {status(zemrav_EleLabelFifoPtrs_regs),
                                     status(zemrav_ElePsvFifoPtrs_regs)};
constexpr probe_call rwe_probes[] = {status(zemrav_RweDescFifoInfo_regs),
                                     status(zemrav_RwePacketFifoInfo_regs),
                                     status(zemrav_RweRewriteDataControlFifoInfo_regs)};
constexpr probe_call hsh_probes[] = {fields(zemrav_HshExceptionInterruptA0_regs)};
// One fields call for the FIFO levels, then four equal calls for the pointer and count pairs.
constexpr probe_call fpe_probes[] = {fields(zemrav_FpeFifoLevels_regs), equal(zemrav_FpeAlrFifoPointers_regs),
                                     equal(zemrav_FpeDescFifoPointers_regs),
                                     equal(zemrav_FpeWorkingBufferHeadAndTailPtrs_regs),
                                     equal(zemrav_FpePacketCount_regs)};
// Each EPF descriptor register is probed twice: once by fifo with its own pointer mask, then by
// fifo_ext with the extra rows.
constexpr probe_call epf_probes[] = {
    fifo(zemrav_EpfDescInfo_regs, 0x7FFF), fifo_ext(zemrav_EpfDescInfo_ext_regs),
    fifo(zemrav_EpfInfo_regs, 0x1FFF),     fifo_ext(zemrav_EpfInfo_ext_regs),
    fields(zemrav_EpfInfo_other_regs),     fields(zemrav_EpfNifPortFifoDepth_regs)};
// The buffer list call comes first, then the queue head and tail valid bits and the queue depth.
constexpr probe_call eqc_probes[] = {linked_list(zemrav_EqcBufferList_regs),
                                     fields(zemrav_EqcQueueHeadPtr_regs), fields(zemrav_EqcQueueTailPtr_regs),
                                     fields(zemrav_EqcQueueDepthWatermarkCount_regs)};
// Four equal calls: two pointer pairs on one register, then two debug count pairs that each span
// two registers.
constexpr probe_call fps_probes[] = {equal(zemrav_FpsPsvFifoPtrStatus_regs),
                                     equal(zemrav_FpsAlrFifoPtrStatus_regs), equal(zemrav_FpsDebugPsv_regs),
                                     equal(zemrav_FpsDebug_regs)};
// Five alignment FIFO status calls, then the equal call on the packet in and out counts.
constexpr probe_call igr_probes[] = {
    status(zemrav_IgrAlignmentFifoStatusAse_regs), status(zemrav_IgrAlignmentFifoStatusCmm_regs),
    status(zemrav_IgrAlignmentFifoStatusFse_regs), status(zemrav_IgrAlignmentFifoStatusNfl_regs),
    status(zemrav_IgrAlignmentFifoStatusPlc_regs), equal(zemrav_IgrPacketCounters_regs)};
// A descriptor call with the default mask, then a fields call for the extra context rows.
constexpr probe_call ipf_probes[] = {fifo(zemrav_IpfContextInfo_regs),
                                     fields(zemrav_IpfContextInfo_ext_regs)};
// Ten calls: six counters, the queue descriptor with the default mask, the pool depths and the two
// consumption counts.
constexpr probe_call iqm_probes[] = {fields(zemrav_IqmDtsGlobalSoftBufCnt_regs),
                                     fields(zemrav_IqmGlobalHardBufCnt_regs),
                                     fields(zemrav_IqmGlobalQebCnt_regs),
                                     fields(zemrav_IqmQueueQebCounters_regs),
                                     fields(zemrav_IqmDtsPortSoftBufCounters_regs),
                                     fields(zemrav_IqmDtsQueueBufCounters_regs),
                                     fifo(zemrav_IqmQInfo_regs),
                                     fields(zemrav_IqmQBfrPoolDepths_regs),
                                     fields(zemrav_IqmDpuCmnPoolCnsmptnCnt_regs),
                                     fields(zemrav_IqmResvPoolCnsmptnCnt_regs)};
// Expands to the two calls for one PBC FIFO: equal on its pointer pair, then fields on its depth.
// The trailing comma lets the next element of pbc_probes follow the expansion directly.
#define QC_PBC_FIFO_CALLS(R) equal(zemrav_##R##_regs), fields(zemrav_##R##_depth_regs),
// Holds 63 calls: eleven counter and status fields (two of them 64-bit), the core-0 accounting
// probe and the retrieval counts. Then come 48 calls for the 24 FIFOs and finally the two transit
// counts.
constexpr probe_call pbc_probes[] = {fields(zemrav_PbcBufferUsage_regs),
                                     fields(zemrav_PbcCommonBuffersStatus_regs),
                                     fields(zemrav_PbcCommonIqsBuffersStatus_regs),
                                     fields(zemrav_PbcCommonSqsBuffersStatus_regs),
                                     fields(zemrav_PbcCreditCount_regs),
                                     fields(zemrav_PbcSliCreditCount_regs),
                                     fields_long(zemrav_PbcIngressErrorDropCount_regs),
                                     fields(zemrav_PbcEnqFcErrorDropCount_regs),
                                     fields_long(zemrav_PbcIdsOccCalc_regs),
                                     fields(zemrav_PbcTempDropCount_regs),
                                     fields(zemrav_PbcTemporaryBuffersStatus_regs),
                                     {kind::pbc_accounting, reg::PbcFreeListMaxAddress,
                                      zemrav_PbcBufferList_regs, nullptr, 0xFFFFFFFFu, 0, true},
                                     fields(zemrav_PbcRetrievalCountTable_regs),
                                     QC_PBC_FIFOS(QC_PBC_FIFO_CALLS) fields(zemrav_PbcPesEpfTransit_regs),
                                     fields(zemrav_PbcPesEpfDescTransit_regs)};
// Four one-row fields calls, then the centralized and agent free lists.
constexpr probe_call rmu_probes[] = {
    fields(zemrav_RmuAgentActive_regs),         fields(zemrav_RmuAgentPktHandleBufferCount_regs),
    fields(zemrav_RmuBufferPoolCount_regs),     fields(zemrav_RmuCentralizedBufferCount_regs),
    linked_list(zemrav_RmuFreelistConfig_regs), linked_list(zemrav_RmuFreelistConfig_ext_regs)};
// Twelve calls covering the three RCID counts and four FIFO status calls. Each rre_status call is
// followed by checks of its own queue, and the usage counts are checked as well.
constexpr probe_call rre_probes[] = {fields(zemrav_RreCurCapwapRcidCnt_regs),
                                     fields(zemrav_RreCurIpv4RcidCnt_regs),
                                     fields(zemrav_RreCurIpv6RcidCnt_regs),
                                     status(zemrav_RreDoneQueueStatus_regs),
                                     rre_status(zemrav_RreFreeFragBufQueueStatus_regs),
                                     free_queue(zemrav_RreFreeFragBufQueue_regs),
                                     rre_status(zemrav_RreFreeRcidQueueStatus_regs),
                                     fields(zemrav_RreFreeRcidQueueStatus_ext_regs),
                                     free_queue(zemrav_RreFreeRcidQueue_regs),
                                     fields(zemrav_RreMemUsageStatistics_regs),
                                     status(zemrav_RrePktFifoStatus_regs),
                                     status(zemrav_RreShifterFifoStatus_regs)};
// Both SQS descriptor calls pass a pointer mask and run on core 0, whatever core sqs_check is
// given.
constexpr probe_call sqs_probes[] = {fifo(zemrav_SqsEnqFcQTableInfo_regs, 0x1FFF, true),
                                     fifo(zemrav_SqsStackLocalQTableInfo_regs, 0x1FFF, true)};
// One fields call: current usage is expected to be 0 and the maximum-usage row has its own
// expected value.
constexpr probe_call cmm_probes[] = {fields(zemrav_CmmResultStoreUsage_regs)};
// Eighteen calls: the RAC info list and its state, the two segment lists, the ingress FIFO and the
// message queue flags. The four transit pointer pairs and the error counters follow.
constexpr probe_call sif_probes[] = {linked_list(zemrav_SifRacInfoLinkedListBuffer_regs),
                                     fields(zemrav_SifRacInfoLinkedListBufferInfo_regs),
                                     equal(zemrav_SifRacInfoLinkedListBufferNodeInfo_regs),
                                     fields(zemrav_SifRacInfoLinkedListBufferNodeInfo_valid_regs),
                                     linked_list(zemrav_SifSegmentLinkedListBufferInfo_regs),
                                     linked_list(zemrav_SifSegmentLinkedListBufferInfo2_regs),
                                     fields(zemrav_SifSegmentLinkedListBufferInfo_state_regs),
                                     status(zemrav_SifIngressFifoInfo_regs),
                                     fields(zemrav_SifIngressFifoInfo_entries_regs),
                                     fields(zemrav_SifMessageQueueFifoNodeInfo_regs),
                                     equal(zemrav_SifRacTransitFifoInfo_regs),
                                     equal(zemrav_SifRacTransitFifoInfo1_regs),
                                     equal(zemrav_SifRacTransitFifoInfo2_regs),
                                     equal(zemrav_SifRacTransitFifoInfo3_regs),
                                     fields(zemrav_SifRacTransitFifoInfo_state_regs),
                                     fields(zemrav_SifPbcSifErrorCnt_regs),
                                     fields(zemrav_SifPbcSifInconsistentSopEopCnt_regs),
                                     fields(zemrav_SifPbcSifLengthMismatchCnt_regs)};

// Forwards one probe call to its routine by kind. asic points to run_block's copy, core is already
// 0 for core0 calls, and n receives the count that run_block adds to its total.
tev_status run_probe(const probe_call& p, const u32* asic, u32 core, u32 tla, u32* n) {
  switch (p.k) {
    // fields, fields_long, fifo_info and fifo_ext are not given tla.
    case kind::fields:
      return tev_qc_reg_fields(asic, core, p.reg, n, p.rows);
    case kind::fields_long:
      return tev_qc_reg_fields_long(asic, core, p.reg, n, p.long_rows);
    case kind::two_fields:
      return tev_qc_two_reg_field(asic, core, tla, p.reg, n, p.rows);
    case kind::fifo_info:
      return tev_qc_fifo_info_with_mask(asic, core, p.reg, p.mask, n, p.rows);
    case kind::fifo_ext:
      return tev_qc_fifo_info_ext(asic, core, p.reg, n, p.rows);
    case kind::fifo_status:
      return tev_qc_fifo_status(asic, core, tla, p.reg, n, p.rows);
    case kind::rre_fifo_status:
      return tev_qc_rre_fifo_status(asic, core, tla, p.reg, n, p.rows);
    case kind::free_queue:
      // Passes 0 in the place where the other calls pass tla.
      return tev_qc_free_queue_status(asic, core, 0, p.reg, n, p.rows);
    case kind::buffer_list:
      // The only call that passes config, the list's configuration register.
      return tev_qc_buffer_list(asic, core, tla, p.reg, p.config, n, p.rows);
    case kind::pbc_accounting:
      return tev_qc_pbc_buffer_list(asic, core, tla, p.reg, n, p.rows);
  }
  // Reached only for a kind value outside the enum. It leaves n as run_block set it and reports
  // ERR_ASIC_SW_OK.
  return ERR_ASIC_SW_OK;
}

// One block check: its probe calls, then its exception list (the NIF check's
// masked 64-bit list when none is given).
struct block_check {
  // The block's probe calls, run in order. The span is empty for checks that read only an
  // exception list.
  std::span<const probe_call> probes;
  // The u32 exception list closed by kListEnd. A null here selects the NIF masked list.
  const u32* exceptions;
  // Makes run_block read the list on core 0; only sec_check sets it.
  bool exceptions_core0 = false;
};

// Runs every probe, then every exception register, and writes the summed count once at the end. A
// failing call does not stop the run: its status is OR-ed into one result and later calls still
// run.
tev_status run_block(const block_check& b, u32 asic, u32 core, u32 tla, u32* count) {
  // With no count pointer, no register is read and nothing is counted.
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  u32 total = 0;
  // Each probe gets a fresh count; its status and count go into the running ones.
  auto add = [&](auto&& probe) {
    // Set to 0 before each call, so a routine that leaves n untouched adds nothing to the total.
    u32 n = 0;
    // OR-ed rather than assigned, so a later success keeps an earlier failure's bits in st.
    st |= probe(&n);
    total += n;
  };
  for (const probe_call& p : b.probes)
    add([&](u32* n) { return run_probe(p, &asic, p.core0 ? 0 : core, tla, n); });
  if (b.exceptions) {
    // One core serves the whole list: 0 for sec_check, otherwise the caller's core.
    const u32 on = b.exceptions_core0 ? 0 : core;
    // Stops at kListEnd. Each register read is given 0 as its fifth argument.
    for (const u32* r = b.exceptions; *r != kListEnd; ++r)
      add([&](u32* n) { return tev_qc_reg_read_exception(&asic, on, tla, static_cast<u16>(*r), 0, n); });
  } else {
    // Reached only for nif_check. It walks nif_exception_list until reg_id kListEnd, always on the
    // caller's core.
    for (const qc_nif_exception_row* r = nif_exception_list; r->reg_id != kListEnd; ++r)
      add([&](u32* n) {
        // Passes each row's 64-bit mask together with its register.
        return tev_qc_reg_read_exception_with_mask_long(&asic, core, tla, static_cast<u16>(r->reg_id), 0,
                                                        r->mask, n);
      });
  }
  *count = total;
  // total is the sum of every call's n, and st is the OR of their statuses.
  return st;
}

// An empty span, so run_block's probe loop does nothing for the checks built with it.
constexpr std::span<const probe_call> kOnlyExceptions{};
// The SEC exception registers are read on core 0 only.
constexpr block_check nif_check{nif_probes, nullptr};
// MSC and the other kOnlyExceptions checks read their exception lists alone, on the caller's core.
constexpr block_check msc_check{kOnlyExceptions, msc_exception_list};
constexpr block_check aqm_check{aqm_probes, aqm_exception_list};
constexpr block_check esm_check{kOnlyExceptions, esm_exception_list};
constexpr block_check sec_check{kOnlyExceptions, sec_exception_list, true};
constexpr block_check sup_check{kOnlyExceptions, sup_exception_list};
constexpr block_check ase_check{kOnlyExceptions, ase_exception_list};
constexpr block_check epp_check{kOnlyExceptions, epp_exception_list};
constexpr block_check frw_check{kOnlyExceptions, frw_exception_list};
constexpr block_check fse_check{kOnlyExceptions, fse_exception_list};
constexpr block_check ipp_check{kOnlyExceptions, ipp_exception_list};
constexpr block_check nfl_check{nfl_probes, nfl_exception_list};
constexpr block_check plc_check{kOnlyExceptions, plc_exception_list};
constexpr block_check taq_check{kOnlyExceptions, taq_exception_list};
constexpr block_check tlq_check{kOnlyExceptions, tlq_exception_list};
constexpr block_check xba_check{kOnlyExceptions, xba_exception_list};
constexpr block_check xbf_check{kOnlyExceptions, xbf_exception_list};
constexpr block_check ile_check{ile_probes, ile_exception_list};
constexpr block_check egr_check{egr_probes, egr_exception_list};
constexpr block_check ele_check{ele_probes, ele_exception_list};
constexpr block_check rwe_check{rwe_probes, rwe_exception_list};
// HSH pairs its single field row with its one-register list.
constexpr block_check hsh_check{hsh_probes, hsh_exception_list};
constexpr block_check ism_check{kOnlyExceptions, ism_exception_list};
constexpr block_check oft_check{kOnlyExceptions, oft_exception_list};
constexpr block_check tfq_check{kOnlyExceptions, tfq_exception_list};
constexpr block_check tsq_check{kOnlyExceptions, tsq_exception_list};
constexpr block_check fpe_check{fpe_probes, fpe_exception_list};
constexpr block_check epf_check{epf_probes, epf_exception_list};
constexpr block_check eqc_check{eqc_probes, eqc_exception_list};
constexpr block_check fps_check{fps_probes, fps_exception_list};
constexpr block_check igr_check{igr_probes, igr_exception_list};
constexpr block_check ipf_check{ipf_probes, ipf_exception_list};
constexpr block_check iqm_check{iqm_probes, iqm_exception_list};
// PBC runs the 63 calls of pbc_probes, then its fourteen exception registers.
constexpr block_check pbc_check{pbc_probes, pbc_exception_list};
constexpr block_check rmu_check{rmu_probes, rmu_exception_list};
constexpr block_check rre_check{rre_probes, rre_exception_list};
constexpr block_check sqs_check{sqs_probes, sqs_exception_list};
constexpr block_check cmm_check{cmm_probes, cmm_exception_list};
constexpr block_check sif_check{sif_probes, sif_exception_list};
// SLI runs its ten exception registers and no probes.
constexpr block_check sli_check{kOnlyExceptions, sli_exception_list};

}  // namespace

namespace tev::qc {

// The lists in the order the exception clearing walks them.
const u32* const clear_lists[kClearLists] = {
    msc_exception_list, aqm_exception_list, esm_exception_list, sec_exception_list, sup_exception_list,
    ase_exception_list, epp_exception_list, frw_exception_list, fse_exception_list, ipp_exception_list,
    nfl_exception_list, plc_exception_list, taq_exception_list, tlq_exception_list, xba_exception_list,
    xbf_exception_list, ile_exception_list, egr_exception_list, ele_exception_list, rwe_exception_list,
    hsh_exception_list, ism_exception_list, oft_exception_list, tfq_exception_list, tsq_exception_list,
    fpe_exception_list, pbc_exception_list, ipf_exception_list, igr_exception_list, fps_exception_list,
    eqc_exception_list, sqs_exception_list, epf_exception_list, rre_exception_list, rmu_exception_list,
    iqm_exception_list, cmm_exception_list, sif_exception_list, sli_exception_list};

// The NIF exception registers are 64 bits wide; in A2 and A6 bits 32 to 53 hold
// status that an idle port may show, so they are not compared.
constexpr u64 kNifAll = ~u64{0};
// The upper word 0xFFC00000 keeps bits 54 to 63, and the lower word keeps bits 0 to 31. That
// leaves the 22 bits from 32 to 53 at zero.
constexpr u64 kNifStatusBitsOut = 0xFFC00000FFFFFFFFull;
// The list run_block walks for nif_check, closed by {kListEnd, 0}. A2 and A6 take
// kNifStatusBitsOut, and the other seventeen of A0 to A18 take kNifAll. It is not among the 39
// clear_lists arrays, which hold only u32 lists.
const qc_nif_exception_row nif_exception_list[] = {
    {reg::NifExceptionInterruptA0, kNifAll},           {reg::NifExceptionInterruptA1, kNifAll},
    {reg::NifExceptionInterruptA2, kNifStatusBitsOut}, {reg::NifExceptionInterruptA3, kNifAll},
    {reg::NifExceptionInterruptA4, kNifAll},           {reg::NifExceptionInterruptA5, kNifAll},
    {reg::NifExceptionInterruptA6, kNifStatusBitsOut}, {reg::NifExceptionInterruptA7, kNifAll},
    {reg::NifExceptionInterruptA8, kNifAll},           {reg::NifExceptionInterruptA9, kNifAll},
    {reg::NifExceptionInterruptA10, kNifAll},          {reg::NifExceptionInterruptA11, kNifAll},
    {reg::NifExceptionInterruptA12, kNifAll},          {reg::NifExceptionInterruptA13, kNifAll},
    {reg::NifExceptionInterruptA14, kNifAll},          {reg::NifExceptionInterruptA15, kNifAll},
    {reg::NifExceptionInterruptA16, kNifAll},          {reg::NifExceptionInterruptA17, kNifAll},
    {reg::NifExceptionInterruptA18, kNifAll},          {kListEnd, 0}};

}  // namespace tev::qc

extern "C" {
// Defines one extern "C" check per pair. A pair (f, pbc) makes f(asic, core, tla, count) return
// run_block(pbc_check, asic, core, tla, count). Because of the b##_check paste, the second item
// must name a *_check constant of this file.
#define TEV_QC_DEFINE_CHECK(name, b)                         \
  tev_status name(u32 asic, u32 core, u32 tla, u32* count) { \
    return run_block(b##_check, asic, core, tla, count);     \
  }
// Expands the pairs listed by TEV_QC_BLOCK_CHECKS. A new block needs a *_check constant above and
// a pair in that list. The helper macro is undefined right after, so its name stays free
// elsewhere.
TEV_QC_BLOCK_CHECKS(TEV_QC_DEFINE_CHECK)
#undef TEV_QC_DEFINE_CHECK
}  // extern "C"
