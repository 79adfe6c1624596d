// Counter sets of the blocks the queueing path passes through (SIF BCN, IPF,
// IGR, EGR, PBC, RWE), the link-fault words of the NIF and SLI MAC cores, the
// counters of one stack-link port, the byte-order swap of a 64-bit counter and
// the clear of the replication engine's early-drop counters.
#include <iterator>

#include "qim_snapshot.h"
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
// IPF contributes a single counter, so the caller's array needs only word 0.
const visit kIpf[] = {
    {{{reg::IpfDropStats, {QIM_SNAP_WORD(0, fld::IpfDropStats_ipfDropStats)}}}},
};
// All five IGR counters are fields of the one IgrPacketCounters entry, placed in words 0 to 4.
const visit kIgr[] = {
    {{{reg::IgrPacketCounters,
       {QIM_SNAP_WORD(0, fld::IgrPacketCounters_fpsSourcedPadErrorCount),
        QIM_SNAP_WORD(1, fld::IgrPacketCounters_igrSourcedPadErrorCount),
        QIM_SNAP_WORD(2, fld::IgrPacketCounters_packetsDropped), QIM_SNAP_WORD(3, fld::IgrPacketCounters_packetsIn),
        QIM_SNAP_WORD(4, fld::IgrPacketCounters_packetsOut)}}}},
};
// EGR has the same shape as IGR: five fields of EgrPacketCounters go into words 0 to 4.
const visit kEgr[] = {
    {{{reg::EgrPacketCounters,
       {QIM_SNAP_WORD(0, fld::EgrPacketCounters_packetsEnqueueFcd), QIM_SNAP_WORD(1, fld::EgrPacketCounters_packetsIn),
        QIM_SNAP_WORD(2, fld::EgrPacketCounters_packetsMarkedForDrop),
        QIM_SNAP_WORD(3, fld::EgrPacketCounters_padErrorPacketsIn),
        QIM_SNAP_WORD(4, fld::EgrPacketCounters_padErrorPacketsOut)}}}},
};
// The first counter is a field read of its own; the other two come from one entry.
const visit kPbc[] = {
    {{{reg::PbcIngressErrorDropCount, {QIM_SNAP_WORD(0, fld::PbcIngressErrorDropCount_iCount)}, true}}},
    {{{reg::PbcCreditCount,
       {QIM_SNAP_WORD(1, fld::PbcCreditCount_creditCount), QIM_SNAP_WORD(2, fld::PbcCreditCount_rwePbcStall)}}}},
};
// Laid out like kPbc: the enqueue packet count is read on its own into word 0, then the dequeue
// fragment and packet counts come from one entry into words 1 and 2.
const visit kRwe[] = {
    {{{reg::RweTotalEnqStats, {QIM_SNAP_WORD(0, fld::RweTotalEnqStats_packetCount)}, true}}},
    {{{reg::RweTotalDeqStats,
       {QIM_SNAP_WORD(1, fld::RweTotalDeqStats_fragmentCount), QIM_SNAP_WORD(2, fld::RweTotalDeqStats_packetCount)}}}},
};

// Shared body of the six block readers. N comes from the table's array type, so each call carries
// its own visit count and no length is passed. The highest word a table names sets how many u64
// the caller's array must hold: 6 for SIF, 5 for IGR and EGR, 3 for PBC and RWE, and 1 for IPF.
template <size_t N>
tev_status block_stats(u32 asic, u64* out, const visit (&visits)[N]) {
  // The null check sits here, so the snapshot walker is never handed a null record.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The walker's status is returned unchanged.
  return qim::snap::run(asic, out, visits);
}

// One counter of a stack-link port and its word in the record.
struct sli_counter {
  // Index into sli_port_stats::counters, from 0 to 96.
  u8 word;
  // Read at the requested port's entry. The rows mix fields of several SLI memories.
  kel_field_ref field;
};
// In word order, transmit and receive interleaved. Words 6 to 22, 37, 38, 42,
// 45, 47, 62, 65, 70 and 73 are not written.
constexpr sli_counter kSliCounters[] = {
    {0, fld::SliRxByteGroupStats0_rxBytes},
    {1, fld::SliTxByteGroupStats0_txBytes},
    {2, fld::SliRxByteDestinationGroupStats0_rxUnicastBytes},
    {3, fld::SliTxByteDestinationGroupStats0_txUnicastBytes},
    {4, fld::SliTxByteDestinationGroupStats0_txMulticastBytes},
    {5, fld::SliTxByteDestinationGroupStats0_txBroadcastBytes},
    {23, fld::SliTxFrameDestinationGroupStats0_txUnicastFrames},
    {24, fld::SliTxFrameDestinationGroupStats0_txMulticastFrames},
    {25, fld::SliTxFrameDestinationGroupStats0_txBroadcastFrames},
    {26, fld::SliTxFrameDestinationGroupStats0_txOamFrames},
    {27, fld::SliTxPortStatusGroupStatsCore0_txLateCollisionFrames},
    {28, fld::SliTxFrameDestinationGroupStats0_txPauseFrames},
    {29, fld::SliTxFrameDestinationGroupStats0_txCos0PauseFrames},
    {30, fld::SliTxFrameDestinationGroupStats0_txCos1PauseFrames},
    {31, fld::SliTxFrameDestinationGroupStats0_txCos2PauseFrames},
    {32, fld::SliTxFrameDestinationGroupStats0_txCos3PauseFrames},
    {33, fld::SliTxFrameDestinationGroupStats0_txCos4PauseFrames},
    {34, fld::SliTxFrameDestinationGroupStats0_txCos5PauseFrames},
    {35, fld::SliTxFrameDestinationGroupStats0_txCos6PauseFrames},
    {36, fld::SliTxFrameDestinationGroupStats0_txCos7PauseFrames},
    {39, fld::SliTxPortStatusGroupStatsCore0_txMacUnderrunFrames},
    {40, fld::SliTxPortStatusGroupStatsCore0_txOversizeFrames},
    {41, fld::SliTxPortStatusGroupStatsCore0_txExcessiveDeferralFrames},
    {43, fld::SliTxPortStatusGroupStatsCore0_txOkMultipleCollisionFrames},
    {44, fld::SliTxPortStatusGroupStatsCore0_txDeferredFrames},
    {46, fld::SliTxPortStatusGroupStatsCore0_olvdFramesTruncated},
    {48, fld::SliTxSizeGroupStats0_tx64ByteFrames},
    {49, fld::SliTxSizeGroupStats0_tx65to127ByteFrames},
    {50, fld::SliTxSizeGroupStats0_tx128to255ByteFrames},
    {51, fld::SliTxSizeGroupStats0_tx256to511ByteFrames},
    {52, fld::SliTxSizeGroupStats0_tx512to1023ByteFrames},
    {53, fld::SliTxSizeGroupStats0_tx1024to1518ByteFrames},
    {54, fld::SliTxSizeGroupStats0_tx1519to2047ByteFrames},
    {55, fld::SliTxSizeGroupStats0_tx2048to4095ByteFrames},
    {56, fld::SliTxSizeGroupStats0_tx4096to8191ByteFrames},
    {57, fld::SliTxSizeGroupStats0_tx8192to16383ByteFrames},
    {58, fld::SliTxSizeGroupStats0_tx16384to32767ByteFrames},
    {59, fld::SliTxSizeGroupStats0_tx32768toMtuFrames},
    {60, fld::SliRxByteDestinationGroupStats0_rxMulticastBytes},
    {61, fld::SliRxByteDestinationGroupStats0_rxBroadcastBytes},
    {63, fld::SliRxPortStatusGroupStats0_rxIpgViolationFrames},
    {64, fld::SliRxPortStatusGroupStats0_rxMacOverrunFrames},
    {66, fld::SliRxPortStatusGroupStats0_rxCollisionFragments},
    {67, fld::SliRxPortStatusGroupStats0_rxValidUndersizeFrames},
    {68, fld::SliRxPortStatusGroupStats0_rxInvalidOversizeFrames},
    {69, fld::SliRxPortStatusGroupStats0_rxValidOversizeFrames},
    {71, fld::SliRxPortStatusGroupStats0_rxUnicastFrames},
    {72, fld::SliRxPortStatusGroupStats0_rxMulticastFrames},
    {74, fld::SliRxPortStatusGroupStats0_rxPauseFrames},
    {75, fld::SliRxPortStatusGroupStats0_rxCos0PauseFrames},
    {76, fld::SliRxPortStatusGroupStats0_rxCos1PauseFrames},
    {77, fld::SliRxPortStatusGroupStats0_rxCos2PauseFrames},
    {78, fld::SliRxPortStatusGroupStats0_rxCos3PauseFrames},
    {79, fld::SliRxPortStatusGroupStats0_rxCos4PauseFrames},
    {80, fld::SliRxPortStatusGroupStats0_rxCos5PauseFrames},
    {81, fld::SliRxPortStatusGroupStats0_rxCos6PauseFrames},
    {82, fld::SliRxPortStatusGroupStats0_rxCos7PauseFrames},
    {83, fld::SliRxPortStatusGroupStats0_rxOamProcessedFrames},
    {84, fld::SliRxPortStatusGroupStats0_rxOamDroppedFrames},
    {85, fld::SliRxSizeGroupStats0_rx64ByteFrames},
    {86, fld::SliRxSizeGroupStats0_rx65to127ByteFrames},
    {87, fld::SliRxSizeGroupStats0_rx128to255ByteFrames},
    {88, fld::SliRxSizeGroupStats0_rx256to511ByteFrames},
    {89, fld::SliRxSizeGroupStats0_rx512to1023ByteFrames},
    {90, fld::SliRxSizeGroupStats0_rx1024to1518ByteFrames},
    {91, fld::SliRxSizeGroupStats0_rx1519to2047ByteFrames},
    {92, fld::SliRxSizeGroupStats0_rx2048to4095ByteFrames},
    {93, fld::SliRxSizeGroupStats0_rx4096to8191ByteFrames},
    {94, fld::SliRxSizeGroupStats0_rx8192to16383ByteFrames},
    {95, fld::SliRxSizeGroupStats0_rx16384to32767ByteFrames},
    {96, fld::SliRxSizeGroupStats0_rx32768toMtuFrames},
};
// Words 0 to 96 make 97 words. Less the 26 listed as unwritten, that leaves 71, so a row added or
// dropped without updating that list breaks the build.
static_assert(std::size(kSliCounters) == 71);

}  // namespace

extern "C" {

// The unnamed second argument is ignored by all six readers; each one only picks its table.
tev_status tev_qim_get_sif_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kSif); }
tev_status tev_qim_get_ipf_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kIpf); }
tev_status tev_qim_get_igr_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kIgr); }
tev_status tev_qim_get_egr_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kEgr); }
tev_status tev_qim_get_pbc_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kPbc); }
tev_status tev_qim_get_rwe_stats(u32 asic, u32, u64* out) { return block_stats(asic, out, kRwe); }

// The NIF word's status is not reported: the SLI word's is. Without the SLI
// block only the NIF word is filled, and its status is the answer.
TEV_REPLACEABLE tev_status tev_qim_get_port_reg_info(u32 asic, u32, u64* out) {
  // A null record is refused before either link-fault word is read.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The NIF word is always read first into out[0], whether or not an SLI block exists.
  const tev_status nif = tev::field_read(asic, fld::NifKvrnCpeStatusPart0_linkFaultStatus, {}, &out[0]);
  // Without the SLI block, out[1] is left as the caller had it, so out may then point at a single
  // word.
  if (tev_variant_no_sli_block) return nif;
  // Here a failure of the NIF read is dropped. out must hold two words.
  return tev::field_read(asic, fld::SliKvrnCpeStatus_linkFaultStatus, {}, &out[1]);
}

// The field reads do not test the entry: a port past the SLI memories (or a
// database without them) is answered before any access.
TEV_REPLACEABLE tev_status tev_qim_get_sli_port_stats(u32 asic, u32, u32 port, sli_port_stats* out) {
  // The record is checked before the port count is queried, so a null record costs no access.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 ports = 0;
  // The entry count of SliRxByteGroupStats0 stands for the port count of every SLI memory the rows
  // read. A failing query is returned as is, with no counter written.
  if (tev_status st = asic_get_reg_num_entries(asic, reg::SliRxByteGroupStats0, &ports)) return st;
  // With 8 entries, ports 0 to 7 pass and port 8 is refused with no read made.
  if (port >= ports) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  tev_status st = ERR_ASIC_SW_OK;
  // A failing read does not stop the loop. All 71 rows are tried and their statuses ORed, so a
  // nonzero result says some read failed but not which word is affected.
  for (const sli_counter& c : kSliCounters) st |= tev::field_read(asic, c.field, {.entry = port}, &out->counters[c.word]);
  return st;
}

// Reverses the byte order whatever the host's endianness: 0x0102030405060708 becomes
// 0x0807060504030201.
u64 tev_qim_dma_swap_stats(u64 value) { return __builtin_bswap64(value); }

tev_status tev_qim_clear_broadcast_early_wtd_counters(u32 asic) {
  // One write of the zero image to the register's default location clears the whole register
  // image.
  return tev::reg_write(asic, reg::AqmRepBroadcastEarlyWtdCounters, {}, tev::zero_image.w);
}
// Port replication stats are cleared by exactly that one register write, and nothing else is
// reset.
tev_status tev_qim_clear_port_replication_stats(u32 asic) { return tev_qim_clear_broadcast_early_wtd_counters(asic); }

}  // extern "C"
