// Statistics snapshots of the queueing blocks: AQM, IQS, SQS, EQC and ESM
// counters, and every drop counter of the queueing path in one record; the
// walker that runs the visits of every snapshot. Nothing is cleared, nothing
// is kept between calls: the records are the caller's.
#include <algorithm>

#include "qim_snapshot.h"
#include "tev_variant.h"

namespace qim::snap {
namespace {

// Words of the widest register a list of visits reads into the image.
u32 widest(const visit* visits, size_t n) {
  // Starts at 1, so the image has at least one word even when every source is direct.
  u32 words = 1;
  // Empty source slots (reg 0) are skipped. Direct sources are left out because they never touch
  // the image.
  for (size_t i = 0; i < n; ++i)
    for (const source& s : visits[i].sources)
      if (s.reg && !s.direct) words = std::max(words, tev::entry_words(s.reg));
  return words;
}

// The state one run shares across all its visits. The record is held as bytes so columns can be
// placed by offset, and one image is reused for every entry read.
struct walk {
  walk(u32 a, void* record, u32 words)
      : asic(a), rec(static_cast<unsigned char*>(record)), img(tev::word_count{words}) {}
  u32 asic;
  unsigned char* rec;
  tev::entry_image img;  // zeroed once for the whole snapshot
  // The snapshot's status as the rules build it.
  tev_status result = ERR_ASIC_SW_OK;
  tev_status carried = ERR_ASIC_SW_OK;  // chained visits: the previous entry's extractions
};

// Example: a u64 column at offset 16 puts element 3 at rec + 16 + 24 = rec + 40. A flag-byte
// column at the same offset puts element 3 at rec + 19.
unsigned char* place(walk& w, const column& c, size_t element) {
  return w.rec + c.offset + element * c.bytes;
}

tev_status extract(walk& w, const source& s, size_t element) {
  tev_status st = ERR_ASIC_SW_OK;
  // Unfilled column slots are value-initialized, so a bytes of 0 marks the end of the used
  // columns.
  for (const column& c : s.cols) {
    if (!c.bytes) break;
    unsigned char* to = place(w, c, element);
    // Flag-byte columns take the u8 form of field_get and all others the u64 form. Every
    // extraction is made, and their statuses are ORed.
    st |= c.bytes == 1 ? tev::field_get(w.asic, c.field, w.img.w, reinterpret_cast<u8*>(to))
                       : tev::field_get(w.asic, c.field, w.img.w, reinterpret_cast<u64*>(to));
  }
  return st;
}

tev_status access(walk& w, const source& s, const tev::at& c, size_t element) {
  // A direct source writes column 0 straight into the record and leaves the image untouched.
  if (s.direct)
    return tev::field_read(w.asic, s.cols[0].field, c, reinterpret_cast<u64*>(place(w, s.cols[0], element)));
  // The entry is read whole into the shared image, which the extractions then read.
  return tev::reg_read(w.asic, s.reg, c, w.img.w);
}

// One source at one entry under the visit's rule; false when it ends the snapshot.
bool visit_entry(walk& w, const visit& v, const source& s, const tev::at& c, size_t element) {
  const tev_status read = access(w, s, c, element);
  switch (v.how) {
    case rule::chained:
      // The result is replaced, not ORed: an earlier counted status is lost when a chained entry
      // ends the run.
      if (tev_status st = read | w.carried) {
        w.result = st;
        return false;
      }
      break;
    case rule::gated:
      // Any failure so far, even one from an earlier visit, ends the snapshot here before this
      // entry's extractions.
      if ((w.result |= read)) return false;
      break;
    case rule::counted:
      w.result |= read;
      break;
    // The read's status is dropped, and the extractions are still made.
    case rule::ignored:
      break;
  }
  // A direct source's value already lies in the record, so there is nothing to extract.
  if (s.direct) return true;
  const tev_status got = extract(w, s, element);
  // Chained extractions are not ORed into the result; they wait in carried for the next entry's
  // test or the end of the run.
  if (v.how == rule::chained) w.carried = got;
  if (v.how == rule::counted || v.how == rule::gated) w.result |= got;
  return true;
}

bool run_visit(walk& w, const visit& v) {
  u32 entries = v.entries;
  // The count comes from the first source's register. A failing query ends the run with just that
  // status, because carried is cleared.
  if (v.entries_from_db) {
    u32 n = 0;
    if (tev_status st = asic_get_reg_num_entries(w.asic, v.sources[0].reg, &n)) {
      w.result = st;
      w.carried = ERR_ASIC_SW_OK;
      return false;
    }
    // Never past the record's room, however many entries the database has.
    entries = std::min(n, v.entries);
  }
  // Instances outermost, then entries, then sources, so every source at one entry is read before
  // the next entry.
  for (u16 inst = 0; inst < v.insts; ++inst)
    for (u32 e = 0; e < entries; ++e)
      for (const source& s : v.sources) {
        // Source slots are filled from the front, so the first empty one ends the list.
        if (!s.reg) break;
        // The stride is the record's room (v.entries), not the clipped count, so each instance's
        // rows keep fixed places. Example: room 128, instance 2, entry 5 gives element 261.
        if (!visit_entry(w, v, s, {.inst = inst, .entry = e}, size_t{inst} * v.entries + e)) return false;
      }
  return true;
}

}  // namespace

tev_status run(u32 asic, void* record, const visit* visits, size_t n) {
  // One image, sized once for the widest whole-entry register of all visits.
  walk w(asic, record, widest(visits, n));
  // If the image could not be set up, the run ends before any access.
  if (tev_status st = w.img.status()) return st;
  for (size_t i = 0; i < n; ++i)
    if (!run_visit(w, visits[i])) return w.result;
  // On completion, the extractions of the last chained entry read are added to the result.
  return w.result | w.carried;
}

}  // namespace qim::snap

namespace {

using qim::snap::rule;
using qim::snap::visit;

// Record room per visit. AfdDropStats reads min(database entries, 8192).
constexpr u32 kAfdDropRoom = 8192;
constexpr u32 kAfdDropFifoEntries = 128;
constexpr u32 kAfdRcpEntries = 128;
// 4 instances of 128 entries fill 512 elements of each RCP column.
constexpr u16 kAfdRcpInstances = 4;
constexpr u32 kIqsQueues = 72;
constexpr u32 kIqsDrainFastQueues = 128;
constexpr u32 kIqsPorts = 52;
constexpr u32 kSqsQueues = 32;
constexpr u32 kEqcPorts = 85;
// Shared by the EQC snapshot and the drop snapshot's drain-fast drops.
constexpr u32 kEgressQueues = 544;
constexpr u32 kEsmPorts = 52;

// The drop FIFO's flag byte per entry is the field DropFlag (the databases
// name the entry's bit 0 by what it tells: frame or byte count).
#define AQM(member, f) QIM_SNAP_COL(qim_aqm_stats, member, f)
// The positional fields after the sources are the entries, the rule, the instances and the
// database-count flag. The first two visits are ignored, so a run that finishes answers only with
// the chained visits' statuses. One table exists per flag field.
template <const kel_field_ref& DropFlag>
const visit kAqm[] = {
    {{{reg::AqmRedBcnSent, {AQM(bcnSent, fld::AqmRedBcnSent_bcnSntCnt)}}}, 1, rule::ignored},
    {{{reg::AqmAfdDropBobFifo,
       {AQM(afdDropFifoData, fld::AqmAfdDropBobFifo_fifoReadData), AQM(afdDropFifoIsFrameCount, DropFlag)}}},
     kAfdDropFifoEntries,
     rule::ignored},
    {{{reg::AqmAfdDropStats,
       {AQM(afdDropBytes, fld::AqmAfdDropStats_dropByteCnt),
        AQM(afdDropFrames, fld::AqmAfdDropStats_dropFrameCnt)}}},
     kAfdDropRoom,
     rule::chained,
     1,
     true},
    {{{reg::AqmAfdRcpDropStats,
       {AQM(afdRcpDropBytes, fld::AqmAfdRcpDropStats_dropByteCnt),
        AQM(afdRcpDropFrames, fld::AqmAfdRcpDropStats_dropFrameCnt)}}},
     kAfdRcpEntries,
     rule::chained,
     kAfdRcpInstances},
};
#undef AQM

#define IQS(member, f) QIM_SNAP_COL(qim_iqs_stats, member, f)
// All visits are counted, so nothing ends the walk early. Paired sources are read queue by queue,
// and the four drain-fast registers fill all four source slots.
const visit kIqs[] = {
    {{{reg::IqmBcnSent, {IQS(bcnSent, fld::IqmBcnSent_bcnSntCnt)}}}},
    {{{reg::IqmCrmSifBcnMsgDrpStats,
       {IQS(sifBcnMsgDrops, fld::IqmCrmSifBcnMsgDrpStats_sifBcnDrpStats),
        IQS(lclBcnMsgDrops, fld::IqmCrmSifBcnMsgDrpStats_lclBcnDrpStats)}}}},
    {{{reg::IqmOutOfGlobalQebByteDrop,
       {IQS(outOfGlobalQebByteDrops, fld::IqmOutOfGlobalQebByteDrop_dropCount)}}}},
    {{{reg::IqmOutOfGlobalQebPktDrop,
       {IQS(outOfGlobalQebPktDrops, fld::IqmOutOfGlobalQebPktDrop_dropCount)}}}},
    {{{reg::IqmOutOfHardBufByteDrop, {IQS(outOfHardBufByteDrops, fld::IqmOutOfHardBufByteDrop_dropCount)}}}},
    {{{reg::IqmOutOfHardBufPktDrop, {IQS(outOfHardBufPktDrops, fld::IqmOutOfHardBufPktDrop_dropCount)}}}},
    {{{reg::IqmQCngstnMap,
       {IQS(queueCongestionMap[0], fld::IqmQCngstnMap_value0),
        IQS(queueCongestionMap[1], fld::IqmQCngstnMap_value1),
        IQS(queueCongestionMap[2], fld::IqmQCngstnMap_value2),
        IQS(queueCongestionMap[3], fld::IqmQCngstnMap_value3)}}}},
    // The record's totals are filled too (see the note of the block).
    {{{reg::IqmTotalByteDrpStats, {IQS(totalByteDrops, fld::IqmTotalByteDrpStats_value)}}}},
    {{{reg::IqmTotalPktDrpStats, {IQS(totalPktDrops, fld::IqmTotalPktDrpStats_value)}}}},
    {{{reg::IqmPCngstnMap, {IQS(portCosCongestionMap, fld::IqmPCngstnMap_perPortPerCoSCongstnMap)}}},
     kIqsPorts},
    {{{reg::IqmQueuePktDrpStats, {IQS(queuePktDrops, fld::IqmQueuePktDrpStats_value)}},
      {reg::IqmQueueByteDrpStats, {IQS(queueByteDrops, fld::IqmQueueByteDrpStats_value)}}},
     kIqsQueues},
    {{{reg::IqmQueueDrainFastByteDeqStats, {IQS(drainFastByteDeq, fld::IqmQueueDrainFastByteDeqStats_count)}},
      {reg::IqmQueueDrainFastPktDeqStats, {IQS(drainFastPktDeq, fld::IqmQueueDrainFastPktDeqStats_count)}},
      {reg::IqmQueueDrainFastByteDropStats,
       {IQS(drainFastByteDrops, fld::IqmQueueDrainFastByteDropStats_count)}},
      {reg::IqmQueueDrainFastPktDropStats,
       {IQS(drainFastPktDrops, fld::IqmQueueDrainFastPktDropStats_count)}}},
     kIqsDrainFastQueues},
};
#undef IQS

#define DROP(member, f) QIM_SNAP_COL(qim_drop_stats, member, f)
// The RCP visit is gated, so any earlier failure (other than from the ignored FIFO) ends the run
// at its first read. The RCP, IPF and SQS counters are then left unwritten.
template <const kel_field_ref& DropFlag>
const visit kDrop[] = {
    {{{reg::AqmAfdDropBobFifo,
       {DROP(afdDropFifoData, fld::AqmAfdDropBobFifo_fifoReadData),
        DROP(afdDropFifoIsFrameCount, DropFlag)}}},
     kAfdDropFifoEntries,
     rule::ignored},
    {{{reg::AqmAfdDropStats,
       {DROP(afdDropBytes, fld::AqmAfdDropStats_dropByteCnt),
        DROP(afdDropFrames, fld::AqmAfdDropStats_dropFrameCnt)}}},
     kAfdDropRoom,
     rule::counted,
     1,
     true},
    {{{reg::IqmCrmSifBcnMsgDrpStats,
       {DROP(sifBcnMsgDrops, fld::IqmCrmSifBcnMsgDrpStats_sifBcnDrpStats),
        DROP(lclBcnMsgDrops, fld::IqmCrmSifBcnMsgDrpStats_lclBcnDrpStats)}}}},
    {{{reg::IqmOutOfGlobalQebByteDrop,
       {DROP(outOfGlobalQebByteDrops, fld::IqmOutOfGlobalQebByteDrop_dropCount)}}}},
    {{{reg::IqmOutOfGlobalQebPktDrop,
       {DROP(outOfGlobalQebPktDrops, fld::IqmOutOfGlobalQebPktDrop_dropCount)}}}},
    {{{reg::IqmOutOfHardBufByteDrop, {DROP(outOfHardBufByteDrops, fld::IqmOutOfHardBufByteDrop_dropCount)}}}},
    {{{reg::IqmOutOfHardBufPktDrop, {DROP(outOfHardBufPktDrops, fld::IqmOutOfHardBufPktDrop_dropCount)}}}},
    {{{reg::IqmTotalByteDrpStats, {DROP(iqsTotalByteDrops, fld::IqmTotalByteDrpStats_value)}}}},
    {{{reg::IqmTotalPktDrpStats, {DROP(iqsTotalPktDrops, fld::IqmTotalPktDrpStats_value)}}}},
    {{{reg::IqmQueuePktDrpStats, {DROP(iqsQueuePktDrops, fld::IqmQueuePktDrpStats_value)}},
      {reg::IqmQueueByteDrpStats, {DROP(iqsQueueByteDrops, fld::IqmQueueByteDrpStats_value)}}},
     kIqsQueues},
    {{{reg::IqmQueueDrainFastByteDropStats,
       {DROP(iqsDrainFastByteDrops, fld::IqmQueueDrainFastByteDropStats_count)}},
      {reg::IqmQueueDrainFastPktDropStats,
       {DROP(iqsDrainFastPktDrops, fld::IqmQueueDrainFastPktDropStats_count)}}},
     kIqsDrainFastQueues},
    {{{reg::SifBcnAqmDroppedCnt, {DROP(sifBcnAqmDropped, fld::SifBcnAqmDroppedCnt_count)}}}},
    {{{reg::SifBcnAqmReceivedCnt, {DROP(sifBcnAqmReceived, fld::SifBcnAqmReceivedCnt_count)}}}},
    {{{reg::SifBcnIqsDroppedCnt, {DROP(sifBcnIqsDropped, fld::SifBcnIqsDroppedCnt_count)}}}},
    {{{reg::EqcQueueDrainFastDropStats,
       {DROP(eqcQueueDrainFastDrops, fld::EqcQueueDrainFastDropStats_count)}}},
     kEgressQueues},
    {{{reg::AqmAfdRcpDropStats,
       {DROP(afdRcpDropBytes, fld::AqmAfdRcpDropStats_dropByteCnt),
        DROP(afdRcpDropFrames, fld::AqmAfdRcpDropStats_dropFrameCnt)}}},
     kAfdRcpEntries,
     rule::gated,
     kAfdRcpInstances},
    {{{reg::IpfDropStats, {DROP(ipfDrops, fld::IpfDropStats_ipfDropStats)}}}},
    {{{reg::SqsEnqDropStatB,
       {DROP(sqsQueueEnqB, fld::SqsEnqDropStatB_queueEnqStat),
        DROP(sqsQueueDropB, fld::SqsEnqDropStatB_queueDropStat)}},
      {reg::SqsEnqDropStatistics,
       {DROP(sqsQueueEnq, fld::SqsEnqDropStatistics_queueEnqStat),
        DROP(sqsQueueDrop, fld::SqsEnqDropStatistics_queueDropStat)}}},
     kSqsQueues},
};
#undef DROP

#define SQS(member, f) QIM_SNAP_COL(qim_sqs_stats, member, f)
// 32 queues read with the B register before the plain one at each queue. Then one entry of each
// set of cumulative totals.
const visit kSqs[] = {
    {{{reg::SqsEnqDropStatB,
       {SQS(queueEnqB, fld::SqsEnqDropStatB_queueEnqStat),
        SQS(queueDropB, fld::SqsEnqDropStatB_queueDropStat)}},
      {reg::SqsEnqDropStatistics,
       {SQS(queueEnq, fld::SqsEnqDropStatistics_queueEnqStat),
        SQS(queueDrop, fld::SqsEnqDropStatistics_queueDropStat)}}},
     kSqsQueues},
    {{{reg::SqsCumulativeStatistics,
       {SQS(totalEnq, fld::SqsCumulativeStatistics_totalEnqStat),
        SQS(totalDeq, fld::SqsCumulativeStatistics_totalDeqStat),
        SQS(totalDrop, fld::SqsCumulativeStatistics_totalDropStat)}}}},
    {{{reg::SqsCumulativeStatisticsB,
       {SQS(totalEnqB, fld::SqsCumulativeStatisticsB_totalEnqStat),
        SQS(totalDeqB, fld::SqsCumulativeStatisticsB_totalDeqStat),
        SQS(totalDropB, fld::SqsCumulativeStatisticsB_totalDropStat)}}}},
};
#undef SQS

#define EQC(member, f) QIM_SNAP_COL(qim_eqc_stats, member, f)
// 85 port entries, then 544 queues with deque and drop read together per queue.
const visit kEqc[] = {
    {{{reg::EqcPortDrainFastRepStats, {EQC(portDrainFastRep, fld::EqcPortDrainFastRepStats_count)}}},
     kEqcPorts},
    {{{reg::EqcQueueDrainFastDeqStats, {EQC(queueDrainFastDeq, fld::EqcQueueDrainFastDeqStats_count)}},
      {reg::EqcQueueDrainFastDropStats, {EQC(queueDrainFastDrops, fld::EqcQueueDrainFastDropStats_count)}}},
     kEgressQueues},
};
#undef EQC

#define ESM(member, f) QIM_SNAP_COL(qim_esm_stats, member, f)
// 52 port entries of each register, with widths as the record's members give them.
const visit kEsm[] = {
    {{{reg::EsmCosPauseState, {ESM(cosPauseState, fld::EsmCosPauseState_CosPauseState)}}}, kEsmPorts},
    {{{reg::EsmPqbFlowControl, {ESM(pqbFlowControl, fld::EsmPqbFlowControl_PqbFlowControl)}}}, kEsmPorts},
};
#undef ESM

// The column offsets come from tables built for the same record type, so only the null check needs
// the type.
template <typename Record, size_t N>
tev_status snapshot(u32 asic, Record* out, const visit (&visits)[N]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return qim::snap::run(asic, out, visits);
}

}  // namespace

namespace qim::snap {

tev_status aqm_stats(u32 asic, qim_aqm_stats* out, drop_flag flag) {
  // byte_count selects the isByteCount field; any other value selects isFrameCount.
  return flag == drop_flag::byte_count ? snapshot(asic, out, kAqm<fld::AqmAfdDropBobFifo_isByteCount>)
                                       : snapshot(asic, out, kAqm<fld::AqmAfdDropBobFifo_isFrameCount>);
}
tev_status drop_stats(u32 asic, qim_drop_stats* out, drop_flag flag) {
  // The same choice of flag field for the drop snapshot's FIFO visit.
  return flag == drop_flag::byte_count ? snapshot(asic, out, kDrop<fld::AqmAfdDropBobFifo_isByteCount>)
                                       : snapshot(asic, out, kDrop<fld::AqmAfdDropBobFifo_isFrameCount>);
}

}  // namespace qim::snap

extern "C" {

// The AQM and drop snapshots are replaced by the VN build (its drop FIFO flag).
TEV_REPLACEABLE tev_status tev_qim_get_aqm_stats(u32 asic, u32, qim_aqm_stats* out) {
  // The common build reports the FIFO flag as a frame count.
  return qim::snap::aqm_stats(asic, out, qim::snap::drop_flag::frame_count);
}
// The unnamed u32 is ignored by each of these getters.
tev_status tev_qim_get_iqs_stats(u32 asic, u32, qim_iqs_stats* out) { return snapshot(asic, out, kIqs); }
TEV_REPLACEABLE tev_status tev_qim_get_drop_stats(u32 asic, u32, qim_drop_stats* out) {
  return qim::snap::drop_stats(asic, out, qim::snap::drop_flag::frame_count);
}
tev_status tev_qim_get_sqs_stats(u32 asic, u32, qim_sqs_stats* out) { return snapshot(asic, out, kSqs); }
tev_status tev_qim_get_eqc_stats(u32 asic, u32, qim_eqc_stats* out) { return snapshot(asic, out, kEqc); }
tev_status tev_qim_get_esm_stats(u32 asic, u32, qim_esm_stats* out) { return snapshot(asic, out, kEsm); }

}  // extern "C"
