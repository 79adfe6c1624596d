// Counter sets of the blocks the queueing path passes through (SIF BCN, IPF,
// IGR, EGR, PBC, RWE), the link-fault words of the NIF and SLI MAC cores, the
// counters of one stack-link port, the byte-order swap of a 64-bit counter and
// the clear of the replication engine's early-drop counters.
#include <iterator>

#include "qim_sli_stats.h"
#include "qim_snapshot.h"
#include "tev_stats_memories.h"
#include "tev_variant.h"

namespace {

using qim::snap::visit;

// Word 4 lies between the IQS counters and the stack-received counter: no
// counter fills it.
const visit kSif[] = {
    {{{reg::SifBcnAqmDroppedCnt, {QIM_SNAP_WORD(0, fld::SifBcnAqmDroppedCnt_count)}}}},
    {{{reg::SifBcnAqmReceivedCnt, {QIM_SNAP_WORD(1, fld::SifBcnAqmReceivedCnt_count)}}}},
    {{{reg::SifBcnIqsDroppedCnt, {QIM_SNAP_WORD(2, fld::SifBcnIqsDroppedCnt_count)}}}},
    {{{reg::SifBcnIqsSentCnt, {QIM_SNAP_WORD(3, fld::SifBcnIqsSentCnt_count)}}}},
    {{{reg::SifBcnStackReceivedCnt, {QIM_SNAP_WORD(5, fld::SifBcnStackReceivedCnt_count)}}}},
};
// One whole-entry read of IpfDropStats entry 0, with its one field extracted into word 0. The
// record needs room for 1 word.
const visit kIpf[] = {
    {{{reg::IpfDropStats, {QIM_SNAP_WORD(0, fld::IpfDropStats_ipfDropStats)}}}},
};
// One whole-entry read of entry 0, with five extractions into words 0 to 4. The read's status and
// each extraction's status are ORed into the result, and no failure stops the others, so the
// caller's record needs 5 words.
const visit kIgr[] = {
    {{{reg::IgrPacketCounters,
       {QIM_SNAP_WORD(0, fld::IgrPacketCounters_fpsSourcedPadErrorCount),
        QIM_SNAP_WORD(1, fld::IgrPacketCounters_igrSourcedPadErrorCount),
        QIM_SNAP_WORD(2, fld::IgrPacketCounters_packetsDropped),
        QIM_SNAP_WORD(3, fld::IgrPacketCounters_packetsIn),
        QIM_SNAP_WORD(4, fld::IgrPacketCounters_packetsOut)}}}},
};
// The same shape as kIgr: one read of entry 0 and five fields into words 0 to 4.
const visit kEgr[] = {
    {{{reg::EgrPacketCounters,
       {QIM_SNAP_WORD(0, fld::EgrPacketCounters_packetsEnqueueFcd),
        QIM_SNAP_WORD(1, fld::EgrPacketCounters_packetsIn),
        QIM_SNAP_WORD(2, fld::EgrPacketCounters_packetsMarkedForDrop),
        QIM_SNAP_WORD(3, fld::EgrPacketCounters_padErrorPacketsIn),
        QIM_SNAP_WORD(4, fld::EgrPacketCounters_padErrorPacketsOut)}}}},
};
// The first counter is a field read of its own; the other two come from one entry.
const visit kPbc[] = {
    {{{reg::PbcIngressErrorDropCount, {QIM_SNAP_WORD(0, fld::PbcIngressErrorDropCount_iCount)}, true}}},
    {{{reg::PbcCreditCount,
       {QIM_SNAP_WORD(1, fld::PbcCreditCount_creditCount),
        QIM_SNAP_WORD(2, fld::PbcCreditCount_rwePbcStall)}}}},
};
// The first visit is a direct source: one field read of the enqueue count straight into word 0,
// with no entry image. The second reads the dequeue register whole and fills words 1 and 2, so the
// record needs 3 words.
const visit kRwe[] = {
    {{{reg::RweTotalEnqStats, {QIM_SNAP_WORD(0, fld::RweTotalEnqStats_packetCount)}, true}}},
    {{{reg::RweTotalDeqStats,
       {QIM_SNAP_WORD(1, fld::RweTotalDeqStats_fragmentCount),
        QIM_SNAP_WORD(2, fld::RweTotalDeqStats_packetCount)}}}},
};

// N is taken from the table's array type, so each getter hands over its whole table. Every visit
// of these tables uses the counted rule, so every read is made even after a failure, and the
// answer is the OR of all statuses. A combined failure can therefore read as a code that no single
// access returned.
template <size_t N>
tev_status block_stats(u32 asic, u64* out, const visit (&visits)[N]) {
  // A null record is refused before any register access.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Record sizes these tables need: SIF 6 words (word 4 is left as the caller had it), IPF 1, IGR
  // 5, EGR 5, PBC 3 and RWE 3.
  return qim::snap::run(asic, out, visits);
}

using qim::sli_counter;

// In word order, transmit and receive interleaved. Words 6 to 22, 37, 38, 42,
// 45, 47, 62, 65, 70 and 73 are not written.
constexpr sli_counter kSliCounters[] = {
    {0, fld::SliRxByteGroupStats0_rxBytes, fld::SliRxByteGroupStats_rxBytes},
    {1, fld::SliTxByteGroupStats0_txBytes, fld::SliTxByteGroupStats_txBytes},
    {2, fld::SliRxByteDestinationGroupStats0_rxUnicastBytes,
     fld::SliRxByteDestinationGroupStats_rxUnicastBytes},
    {3, fld::SliTxByteDestinationGroupStats0_txUnicastBytes,
     fld::SliTxByteDestinationGroupStats_txUnicastBytes},
    {4, fld::SliTxByteDestinationGroupStats0_txMulticastBytes,
     fld::SliTxByteDestinationGroupStats_txMulticastBytes},
    {5, fld::SliTxByteDestinationGroupStats0_txBroadcastBytes,
     fld::SliTxByteDestinationGroupStats_txBroadcastBytes},
    {23, fld::SliTxFrameDestinationGroupStats0_txUnicastFrames,
     fld::SliTxFrameDestinationGroupStats_txUnicastFrames},
    {24, fld::SliTxFrameDestinationGroupStats0_txMulticastFrames,
     fld::SliTxFrameDestinationGroupStats_txMulticastFrames},
    {25, fld::SliTxFrameDestinationGroupStats0_txBroadcastFrames,
     fld::SliTxFrameDestinationGroupStats_txBroadcastFrames},
    {26, fld::SliTxFrameDestinationGroupStats0_txOamFrames, fld::SliTxFrameDestinationGroupStats_txOamFrames},
    {27, fld::SliTxPortStatusGroupStatsCore0_txLateCollisionFrames,
     fld::SliTxPortStatusGroupStats_txLateCollisionFrames},
    {28, fld::SliTxFrameDestinationGroupStats0_txPauseFrames,
     fld::SliTxFrameDestinationGroupStats_txPauseFrames},
    {29, fld::SliTxFrameDestinationGroupStats0_txCos0PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos0PauseFrames},
    {30, fld::SliTxFrameDestinationGroupStats0_txCos1PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos1PauseFrames},
    {31, fld::SliTxFrameDestinationGroupStats0_txCos2PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos2PauseFrames},
    {32, fld::SliTxFrameDestinationGroupStats0_txCos3PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos3PauseFrames},
    {33, fld::SliTxFrameDestinationGroupStats0_txCos4PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos4PauseFrames},
    {34, fld::SliTxFrameDestinationGroupStats0_txCos5PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos5PauseFrames},
    {35, fld::SliTxFrameDestinationGroupStats0_txCos6PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos6PauseFrames},
    {36, fld::SliTxFrameDestinationGroupStats0_txCos7PauseFrames,
     fld::SliTxFrameDestinationGroupStats_txCos7PauseFrames},
    {39, fld::SliTxPortStatusGroupStatsCore0_txMacUnderrunFrames,
     fld::SliTxPortStatusGroupStats_txMacUnderrunFrames},
    {40, fld::SliTxPortStatusGroupStatsCore0_txOversizeFrames,
     fld::SliTxPortStatusGroupStats_txOversizeFrames},
    {41, fld::SliTxPortStatusGroupStatsCore0_txExcessiveDeferralFrames,
     fld::SliTxPortStatusGroupStats_txExcessiveDeferralFrames},
    {43, fld::SliTxPortStatusGroupStatsCore0_txOkMultipleCollisionFrames,
     fld::SliTxPortStatusGroupStats_txOkMultipleCollisionFrames},
    {44, fld::SliTxPortStatusGroupStatsCore0_txDeferredFrames,
     fld::SliTxPortStatusGroupStats_txDeferredFrames},
    {46, fld::SliTxPortStatusGroupStatsCore0_olvdFramesTruncated,
     fld::SliTxPortStatusGroupStats_olvdFramesTruncated},
    {48, fld::SliTxSizeGroupStats0_tx64ByteFrames, fld::SliTxSizeGroupStats_tx64ByteFrames},
    {49, fld::SliTxSizeGroupStats0_tx65to127ByteFrames, fld::SliTxSizeGroupStats_tx65to127ByteFrames},
    {50, fld::SliTxSizeGroupStats0_tx128to255ByteFrames, fld::SliTxSizeGroupStats_tx128to255ByteFrames},
    {51, fld::SliTxSizeGroupStats0_tx256to511ByteFrames, fld::SliTxSizeGroupStats_tx256to511ByteFrames},
    {52, fld::SliTxSizeGroupStats0_tx512to1023ByteFrames, fld::SliTxSizeGroupStats_tx512to1023ByteFrames},
    {53, fld::SliTxSizeGroupStats0_tx1024to1518ByteFrames, fld::SliTxSizeGroupStats_tx1024to1518ByteFrames},
    {54, fld::SliTxSizeGroupStats0_tx1519to2047ByteFrames, fld::SliTxSizeGroupStats_tx1519to2047ByteFrames},
    {55, fld::SliTxSizeGroupStats0_tx2048to4095ByteFrames, fld::SliTxSizeGroupStats_tx2048to4095ByteFrames},
    {56, fld::SliTxSizeGroupStats0_tx4096to8191ByteFrames, fld::SliTxSizeGroupStats_tx4096to8191ByteFrames},
    {57, fld::SliTxSizeGroupStats0_tx8192to16383ByteFrames, fld::SliTxSizeGroupStats_tx8192to16383ByteFrames},
    {58, fld::SliTxSizeGroupStats0_tx16384to32767ByteFrames,
     fld::SliTxSizeGroupStats_tx16384to32767ByteFrames},
    {59, fld::SliTxSizeGroupStats0_tx32768toMtuFrames, fld::SliTxSizeGroupStats_tx32768toMtuFrames},
    {60, fld::SliRxByteDestinationGroupStats0_rxMulticastBytes,
     fld::SliRxByteDestinationGroupStats_rxMulticastBytes},
    {61, fld::SliRxByteDestinationGroupStats0_rxBroadcastBytes,
     fld::SliRxByteDestinationGroupStats_rxBroadcastBytes},
    {63, fld::SliRxPortStatusGroupStats0_rxIpgViolationFrames,
     fld::SliRxPortStatusGroupStats_rxIpgViolationFrames},
    {64, fld::SliRxPortStatusGroupStats0_rxMacOverrunFrames,
     fld::SliRxPortStatusGroupStats_rxMacOverrunFrames},
    {66, fld::SliRxPortStatusGroupStats0_rxCollisionFragments,
     fld::SliRxPortStatusGroupStats_rxCollisionFragments},
    {67, fld::SliRxPortStatusGroupStats0_rxValidUndersizeFrames,
     fld::SliRxPortStatusGroupStats_rxValidUndersizeFrames},
    {68, fld::SliRxPortStatusGroupStats0_rxInvalidOversizeFrames,
     fld::SliRxPortStatusGroupStats_rxInvalidOversizeFrames},
    {69, fld::SliRxPortStatusGroupStats0_rxValidOversizeFrames,
     fld::SliRxPortStatusGroupStats_rxValidOversizeFrames},
    {71, fld::SliRxPortStatusGroupStats0_rxUnicastFrames, fld::SliRxPortStatusGroupStats_rxUnicastFrames},
    {72, fld::SliRxPortStatusGroupStats0_rxMulticastFrames, fld::SliRxPortStatusGroupStats_rxMulticastFrames},
    {74, fld::SliRxPortStatusGroupStats0_rxPauseFrames, fld::SliRxPortStatusGroupStats_rxPauseFrames},
    {75, fld::SliRxPortStatusGroupStats0_rxCos0PauseFrames, fld::SliRxPortStatusGroupStats_rxCos0PauseFrames},
    {76, fld::SliRxPortStatusGroupStats0_rxCos1PauseFrames, fld::SliRxPortStatusGroupStats_rxCos1PauseFrames},
    {77, fld::SliRxPortStatusGroupStats0_rxCos2PauseFrames, fld::SliRxPortStatusGroupStats_rxCos2PauseFrames},
    {78, fld::SliRxPortStatusGroupStats0_rxCos3PauseFrames, fld::SliRxPortStatusGroupStats_rxCos3PauseFrames},
    {79, fld::SliRxPortStatusGroupStats0_rxCos4PauseFrames, fld::SliRxPortStatusGroupStats_rxCos4PauseFrames},
    {80, fld::SliRxPortStatusGroupStats0_rxCos5PauseFrames, fld::SliRxPortStatusGroupStats_rxCos5PauseFrames},
    {81, fld::SliRxPortStatusGroupStats0_rxCos6PauseFrames, fld::SliRxPortStatusGroupStats_rxCos6PauseFrames},
    {82, fld::SliRxPortStatusGroupStats0_rxCos7PauseFrames, fld::SliRxPortStatusGroupStats_rxCos7PauseFrames},
    {83, fld::SliRxPortStatusGroupStats0_rxOamProcessedFrames,
     fld::SliRxPortStatusGroupStats_rxOamProcessedFrames},
    {84, fld::SliRxPortStatusGroupStats0_rxOamDroppedFrames,
     fld::SliRxPortStatusGroupStats_rxOamDroppedFrames},
    {85, fld::SliRxSizeGroupStats0_rx64ByteFrames, fld::SliRxSizeGroupStats_rx64ByteFrames},
    {86, fld::SliRxSizeGroupStats0_rx65to127ByteFrames, fld::SliRxSizeGroupStats_rx65to127ByteFrames},
    {87, fld::SliRxSizeGroupStats0_rx128to255ByteFrames, fld::SliRxSizeGroupStats_rx128to255ByteFrames},
    {88, fld::SliRxSizeGroupStats0_rx256to511ByteFrames, fld::SliRxSizeGroupStats_rx256to511ByteFrames},
    {89, fld::SliRxSizeGroupStats0_rx512to1023ByteFrames, fld::SliRxSizeGroupStats_rx512to1023ByteFrames},
    {90, fld::SliRxSizeGroupStats0_rx1024to1518ByteFrames, fld::SliRxSizeGroupStats_rx1024to1518ByteFrames},
    {91, fld::SliRxSizeGroupStats0_rx1519to2047ByteFrames, fld::SliRxSizeGroupStats_rx1519to2047ByteFrames},
    {92, fld::SliRxSizeGroupStats0_rx2048to4095ByteFrames, fld::SliRxSizeGroupStats_rx2048to4095ByteFrames},
    {93, fld::SliRxSizeGroupStats0_rx4096to8191ByteFrames, fld::SliRxSizeGroupStats_rx4096to8191ByteFrames},
    {94, fld::SliRxSizeGroupStats0_rx8192to16383ByteFrames, fld::SliRxSizeGroupStats_rx8192to16383ByteFrames},
    {95, fld::SliRxSizeGroupStats0_rx16384to32767ByteFrames,
     fld::SliRxSizeGroupStats_rx16384to32767ByteFrames},
    {96, fld::SliRxSizeGroupStats0_rx32768toMtuFrames, fld::SliRxSizeGroupStats_rx32768toMtuFrames},
};
// Worked count: words 0 to 96 are 97 words, minus the 17 words from 6 to 22 and the 9 listed
// single words, gives 71 rows. Adding or dropping a row without updating the note above fails the
// build here.
static_assert(std::size(kSliCounters) == 71);

}  // namespace

namespace qim {

// The span views the static table, so it stays valid for the life of the program.
std::span<const sli_counter> sli_port_counters() { return kSliCounters; }

// The field reads do not test the entry: a port past the SLI memories (or a
// database without them) is answered before any access.
tev_status read_sli_port_stats(u32 asic, u32 port, sli_port_stats* out, bool (*skip)(const sli_counter&),
                               std::span<const sli_counter> more) {
  // A null record is refused before the database is queried.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 ports = 0;
  // The entry count of the byte-group stats memory bounds every port. A failing query returns its
  // own status with nothing written.
  if (tev_status st = asic_get_reg_num_entries(asic, tev::stats_memory(reg::SliRxByteGroupStats0), &ports))
    return st;
  // Example: with 4 entries, ports 0 to 3 are read and port 4 is refused.
  if (port >= ports) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  // Each row's field is read at entry = port into its fixed word. The variant flag picks the
  // unsplit field name over the split one for every row alike.
  const auto read = [&](const sli_counter& c) {
    return tev::field_read(asic, tev_variant_unsplit_nif_stats ? c.unsplit : c.split, {.entry = port},
                           &out->counters[c.word]);
  };
  // Statuses are ORed, so one failing counter does not stop the rest from being read.
  tev_status st = ERR_ASIC_SW_OK;
  for (const sli_counter& c : kSliCounters) {
    // A null skip reads every row. A skipped row's word is not written and keeps whatever the
    // caller left there.
    if (!skip || !skip(c)) st |= read(c);
  }
  // Extra rows are read after the common ones and are not passed through skip. A row whose word
  // repeats an earlier one overwrites it.
  for (const sli_counter& c : more) st |= read(c);
  return st;
}

}  // namespace qim

extern "C" {

// The unnamed u32 argument is ignored by all six getters; each one differs only in the table it
// walks.
tev_status tev_qim_get_sif_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kSif); }
// IPF drop count into word 0.
tev_status tev_qim_get_ipf_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kIpf); }
// IGR packet counters into words 0 to 4.
tev_status tev_qim_get_igr_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kIgr); }
// EGR packet counters into words 0 to 4.
tev_status tev_qim_get_egr_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kEgr); }
// PBC counters into words 0 to 2.
tev_status tev_qim_get_pbc_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kPbc); }
// RWE enqueue and dequeue counts into words 0 to 2.
tev_status tev_qim_get_rwe_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kRwe); }

// The NIF word's status is not reported: the SLI word's is. Without the SLI
// block only the NIF word is filled, and its status is the answer.
TEV_REPLACEABLE tev_status tev_qim_get_port_reg_info(u32 asic, u32, u64* out) {
  // A null record is refused before either read.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Read at default coordinates into out[0].
  const tev_status nif = tev::field_read(asic, fld::NifKvrnCpeStatusPart0_linkFaultStatus, {}, &out[0]);
  if (tev_variant_no_sli_block) return nif;
  // Here the record needs two words; out[1] gets the SLI core's link-fault word.
  return tev::field_read(asic, fld::SliKvrnCpeStatus_linkFaultStatus, {}, &out[1]);
}

TEV_REPLACEABLE tev_status tev_qim_get_sli_port_stats(u32 asic, u32, u32 port, sli_port_stats* out) {
  // The common record skips no row and adds none, so all 71 rows are read.
  return qim::read_sli_port_stats(asic, port, out, nullptr, {});
}

// No device access. Example: 0x0102030405060708 becomes 0x0807060504030201.
u64 tev_qim_dma_swap_stats(u64 value) { return __builtin_bswap64(value); }

tev_status tev_qim_clear_broadcast_early_wtd_counters(u32 asic) {
  // One write of the all-zero image at default coordinates; its status is the answer.
  return tev::reg_write(asic, reg::AqmRepBroadcastEarlyWtdCounters, {}, tev::zero_image.w);
}
tev_status tev_qim_clear_port_replication_stats(u32 asic) {
  // This clear is that same single register write; no other counter is touched.
  return tev_qim_clear_broadcast_early_wtd_counters(asic);
}

}  // extern "C"
