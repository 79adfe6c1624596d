// Egress AQM statistics (per queue and drop class, per port soft buffer,
// broadcast early weighted-tail drops), the CPU-port policer (bypass, virtual
// bins and their counters) and the AQM capability record.
#include <iterator>

#include "queueing/qim/qim_variant.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

// ROW binds a member of an output record to the hardware field it is read from. Each table below
// is handed to tev::read_fields or tev::read_record. ROW is undefined after the last table so the
// short name goes no further down.
#define ROW TEV_RECORD_FIELD
// In the order they are read: bytes, then frames.
constexpr tev::record_field kQueueStats[] = {
    ROW(aqm_queue_stats, acceptByteCnt0, fld::AqmRedQueueStats_acceptByteCnt0),
    ROW(aqm_queue_stats, acceptByteCnt1, fld::AqmRedQueueStats_acceptByteCnt1),
    ROW(aqm_queue_stats, acceptByteCnt2, fld::AqmRedQueueStats_acceptByteCnt2),
    ROW(aqm_queue_stats, dropByteCnt0, fld::AqmRedQueueStats_dropByteCnt0),
    ROW(aqm_queue_stats, dropByteCnt1, fld::AqmRedQueueStats_dropByteCnt1),
    ROW(aqm_queue_stats, dropByteCnt2, fld::AqmRedQueueStats_dropByteCnt2),
    ROW(aqm_queue_stats, outOfSoftBufDropByteCnt, fld::AqmRedQueueStats_outOfSoftBufDropByteCnt),
    ROW(aqm_queue_stats, maxQebDropByteCnt, fld::AqmRedQueueStats_maxQebDropByteCnt),
    ROW(aqm_queue_stats, acceptFrameCnt0, fld::AqmRedQueueStats_acceptFrameCnt0),
    ROW(aqm_queue_stats, acceptFrameCnt1, fld::AqmRedQueueStats_acceptFrameCnt1),
    ROW(aqm_queue_stats, acceptFrameCnt2, fld::AqmRedQueueStats_acceptFrameCnt2),
    ROW(aqm_queue_stats, dropFrameCnt0, fld::AqmRedQueueStats_dropFrameCnt0),
    ROW(aqm_queue_stats, dropFrameCnt1, fld::AqmRedQueueStats_dropFrameCnt1),
    ROW(aqm_queue_stats, dropFrameCnt2, fld::AqmRedQueueStats_dropFrameCnt2),
    ROW(aqm_queue_stats, outOfSoftBufDropFrameCnt, fld::AqmRedQueueStats_outOfSoftBufDropFrameCnt),
    ROW(aqm_queue_stats, maxQebDropFrameCnt, fld::AqmRedQueueStats_maxQebDropFrameCnt),
};
// queueBufCnt comes from AqmDtsQueueBufCounters, not AqmRedQueueStats, so it has its own table and
// a second read at the same queue entry.
constexpr tev::record_field kQueueBufCount[] = {
    ROW(aqm_queue_stats, queueBufCnt, fld::AqmDtsQueueBufCounters_queueBufCnt),
};

// The byte and frame tables fill the same ten members of aqm_ewtd_counters. A byte read followed
// by a frame read into one record therefore leaves only the frame values.
constexpr tev::record_field kEwtdBytes[] = {
    ROW(aqm_ewtd_counters, port[0], fld::AqmRepBroadcastEarlyWtdCounters_port0EWTDByteCounter),
    ROW(aqm_ewtd_counters, port[1], fld::AqmRepBroadcastEarlyWtdCounters_port1EWTDByteCounter),
    ROW(aqm_ewtd_counters, port[2], fld::AqmRepBroadcastEarlyWtdCounters_port2EWTDByteCounter),
    ROW(aqm_ewtd_counters, port[3], fld::AqmRepBroadcastEarlyWtdCounters_port3EWTDByteCounter),
    ROW(aqm_ewtd_counters, otherNetworkPorts,
        fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDByteCounter),
    ROW(aqm_ewtd_counters, otherNetworkPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDCopiesByteCounter),
    ROW(aqm_ewtd_counters, rcpPorts, fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDByteCounter),
    ROW(aqm_ewtd_counters, rcpPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDCopiesByteCounter),
    ROW(aqm_ewtd_counters, cpuPorts, fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDByteCounter),
    ROW(aqm_ewtd_counters, cpuPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDCopiesByteCounter),
};
// Same members in the same order as kEwtdBytes, each bound to the frame counter instead of the
// byte counter.
constexpr tev::record_field kEwtdFrames[] = {
    ROW(aqm_ewtd_counters, port[0], fld::AqmRepBroadcastEarlyWtdCounters_port0EWTDFrameCounter),
    ROW(aqm_ewtd_counters, port[1], fld::AqmRepBroadcastEarlyWtdCounters_port1EWTDFrameCounter),
    ROW(aqm_ewtd_counters, port[2], fld::AqmRepBroadcastEarlyWtdCounters_port2EWTDFrameCounter),
    ROW(aqm_ewtd_counters, port[3], fld::AqmRepBroadcastEarlyWtdCounters_port3EWTDFrameCounter),
    ROW(aqm_ewtd_counters, otherNetworkPorts,
        fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDFrameCounter),
    ROW(aqm_ewtd_counters, otherNetworkPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_otherNetworkPortsEWTDCopiesFrameCounter),
    ROW(aqm_ewtd_counters, rcpPorts, fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDFrameCounter),
    ROW(aqm_ewtd_counters, rcpPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_rcpPortsEWTDCopiesFrameCounter),
    ROW(aqm_ewtd_counters, cpuPorts, fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDFrameCounter),
    ROW(aqm_ewtd_counters, cpuPortsCopies,
        fld::AqmRepBroadcastEarlyWtdCounters_cpuPortsEWTDCopiesFrameCounter),
};

// Accepted and dropped counts come from two registers but land in one cpp_bin_counters record.
// Both are read at the same entry.
constexpr tev::record_field kBinAccepted[] = {
    ROW(cpp_bin_counters, acceptBytes, fld::AqmCppPolicerAcceptCounters_acceptByteCnt),
    ROW(cpp_bin_counters, acceptFrames, fld::AqmCppPolicerAcceptCounters_acceptFrameCnt),
};
constexpr tev::record_field kBinDropped[] = {
    ROW(cpp_bin_counters, dropBytes, fld::AqmCppPolicerDropStats_policerDropByte),
    ROW(cpp_bin_counters, dropFrames, fld::AqmCppPolicerDropStats_policerDropFrame),
};
// Read with on_fail::stop, unlike the or_all tables above.
constexpr tev::record_field kQueueDrops[] = {
    ROW(cpp_queue_drops, dropBytes, fld::AqmCppQueueDropStats_cpuQueueByteDrop),
    ROW(cpp_queue_drops, dropFrames, fld::AqmCppQueueDropStats_cpuQueueFrameDrop),
};
#undef ROW

// Returned as is by tev_qim_get_cpp_hw_refresh_ms; no register is read for it.
constexpr u32 kCppHwRefreshMs = 7812;

// Writes the shared all-zero image over the whole entry, so every field of that entry becomes
// zero, not only the ones named in the tables above.
tev_status zero_entry(u32 asic, u16 reg_id, u32 entry) {
  return tev::reg_write(asic, reg_id, {.entry = entry}, tev::zero_image.w);
}

// ---------------------------------------------------------------------------
// Capability record

// A word of the record: a value, or from ASIC 0's database an entry count or
// 2 to the power of a field's width.
struct capability_word {
  // Index into out->word that receives the result.
  u8 word;
  // Used only when neither table nor field is set.
  u32 value;
  u16 table = 0;                         // its entry count
  const kel_field_ref* field = nullptr;  // 2 to the power of its width
};
// Words 21 to 31, in the order they are filled: two words, the four wireless
// table sizes, then the rest.
constexpr capability_word kCapabilitySizesBefore[] = {
    {21, 0, reg::AqmAfdApPortParaMapTable},
    {22, 4},
};
// The wireless sizes take words 23 upward, one per entry of wireless.reg. With four tables that is
// words 23 to 26, and the after-list starts at 27.
constexpr u8 kCapabilityWirelessWord = 23;
constexpr capability_word kCapabilitySizesAfter[] = {
    {27, 8},
    {28, 0, reg::AqmAfdWiredStage1ParaMapTable},
    {29, 0, reg::AqmAfdWiredStage2ParaMapTable},
    {30, 0, reg::AqmCppVirtualBinTable},
    {31, 0, 0, &fld::AqmCppVirtualBinTable_virtualBin0},
};
// Words 0 to 19; the words not listed are left as the caller had them.
constexpr capability_word kCapabilityConstants[] = {
    {0, 97},  {1, 64}, {2, 0},  {3, 51},   {8, 88},   {9, 91},   {10, 60}, {11, 63},
    {12, 64}, {13, 8}, {15, 0}, {16, 416}, {17, 480}, {18, 512}, {19, 4},
};
// Flags 0 to 6 become 1; flag 7 keeps the caller's value.
constexpr u8 kCapabilityFlagsSet = 7;  // of the eight flag bytes

// The source is picked by precedence: a non-zero table id gives that table's entry count from ASIC
// 0, else a field gives 2 to its width, else the constant. So table id 0 means no table.
tev_status capability_size(const capability_word& w, u32* out) {
  if (w.table) return asic_get_reg_num_entries(0, w.table, out);
  if (!w.field) {
    *out = w.value;
    return ERR_ASIC_SW_OK;
  }
  u32 width = 0;
  if (tev_status st = tev::field_width_bits(0, *w.field, &width)) return st;
  *out = width >= 32 ? 0 : 1u << width;
  return ERR_ASIC_SW_OK;
}

}  // namespace

// Filled in stages: the constants, the table sizes, the flat AFD answers, the
// flags; a failing query ends it with the later fields unwritten.
tev_status qim::caps::fill_aqm(aqm_capability_info* out, const wireless_tables& wireless) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // The constants are written first, so a later failing query still leaves the listed words 0 to
  // 19 filled.
  for (const capability_word& c : kCapabilityConstants) out->word[c.word] = c.value;
  // size_into writes each result straight into the word the entry names, so the capability_word
  // tables alone decide placement.
  const auto size_into = [out](const capability_word& w) { return capability_size(w, &out->word[w.word]); };
  for (const capability_word& w : kCapabilitySizesBefore)
    if (tev_status st = size_into(w)) return st;
  // Table i goes to word 23 + i. An entry whose reg is 0 falls through capability_size to the
  // constant 0.
  for (u8 i = 0; i < std::size(wireless.reg); ++i)
    if (tev_status st = size_into({static_cast<u8>(kCapabilityWirelessWord + i), 0, wireless.reg[i]}))
      return st;
  for (const capability_word& w : kCapabilitySizesAfter)
    if (tev_status st = size_into(w)) return st;
  // These queries also go to ASIC 0. word37 and word38 are separate members, not elements of
  // word[].
  if (tev_status st = tev_qim_get_flat_afd_stats_byte_width(0, &out->word37)) return st;
  if (tev_status st = tev_qim_get_flat_afd_stats_frame_width(0, &out->word38)) return st;
  // Word 20 is queried last, after words 37 and 38.
  if (tev_status st = tev_qim_get_flat_afd_stats_drop_offset(0, &out->word[20])) return st;
  for (u8 i = 0; i < kCapabilityFlagsSet; ++i) out->flag[i] = 1;
  // Words 32 and 33 and last are written only once every query has succeeded. A failed call leaves
  // them as the caller had them.
  out->word[32] = 32;
  out->word[33] = 48;
  out->last = 0;
  return ERR_ASIC_SW_OK;
}

extern "C" {

// ---- Queue and port statistics ----

tev_status tev_qim_get_egress_queue_stats(u32 asic, u32, u32 queue, aqm_queue_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = queue};
  // If this read fails, the buffer count is not read and queueBufCnt keeps its earlier value.
  if (tev_status st = tev::read_fields(asic, c, out, kQueueStats, on_fail::or_all)) return st;
  return tev::read_fields(asic, c, out, kQueueBufCount, on_fail::or_all);
}
tev_status tev_qim_clear_egress_queue_stats(u32 asic, u32, u32 queue) {
  // Zeroes only the AqmRedQueueStats entry. queueBufCnt, read by the get above, lives in another
  // register.
  return zero_entry(asic, reg::AqmRedQueueStats, queue);
}
tev_status tev_qim_clear_all_egress_queue_stats(u32 asic) {
  // Zero-fills both registers whole. AqmDtsQueueBufCounters is not in this list.
  constexpr u16 kTables[] = {reg::AqmRedQueueStats, reg::AqmDtsPortSoftBufCounters};
  return tev::zero_fill(asic, kTables, on_fail::or_all);
}
// The output keeps its value when the read fails.
tev_status tev_qim_get_egress_port_stats(u32 asic, u32, u32 aqm_port, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Only the entry's first word is returned.
  return tev::first_word_read(asic, reg::AqmDtsPortSoftBufCounters, {.entry = aqm_port}, out);
}
tev_status tev_qim_clear_egress_port_stats(u32 asic, u32, u32 aqm_port) {
  return zero_entry(asic, reg::AqmDtsPortSoftBufCounters, aqm_port);
}

// Members 4 to 7 of the record are left as they are.
tev_status tev_qim_get_aqm_bcast_ewtd_byte_counters(u32 asic, u32, aqm_ewtd_counters* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, {}, out, kEwtdBytes, on_fail::or_all);
}
tev_status tev_qim_get_aqm_bcast_ewtd_frame_counters(u32 asic, u32, aqm_ewtd_counters* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, {}, out, kEwtdFrames, on_fail::or_all);
}

tev_status tev_get_aqm_byte_counter_width(u32 asic, u32* out) {
  return tev::field_width_bits(asic, fld::AqmRedQueueStats_acceptByteCnt0, out);
}
tev_status tev_get_aqm_frame_counter_width(u32 asic, u32* out) {
  return tev::field_width_bits(asic, fld::AqmRedQueueStats_acceptFrameCnt0, out);
}
// Support is fixed at 1; nothing is read, so no ASIC is taken.
tev_status tev_get_aqm_byte_frame_cntr_support(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 1;
  return ERR_ASIC_SW_OK;
}

// ---- CPU-port policer ----

tev_status tev_read_aqm_cpp_bypass(u32 asic, u32, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::AqmCppBypass_cppBypass, {}, out);
}
tev_status tev_write_aqm_cpp_bypass(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::AqmCppBypass_cppBypass, {}, value);
}

// Bins 0 to 2 change; any other bin writes the entry back as it was read.
tev_status tev_program_aqm_cpp_virtual_bin_index(u32 asic, u32, u32 entry, const cpp_virtual_bin* bin) {
  if (!bin) return ERR_ASIC_SW_NULL_PARAM;
  constexpr kel_field_ref kEnables[] = {fld::AqmCppVirtualBinTable_enable0,
                                        fld::AqmCppVirtualBinTable_enable1,
                                        fld::AqmCppVirtualBinTable_enable2};
  constexpr kel_field_ref kBins[] = {fld::AqmCppVirtualBinTable_virtualBin0,
                                     fld::AqmCppVirtualBinTable_virtualBin1,
                                     fld::AqmCppVirtualBinTable_virtualBin2};
  // At most two fields change: the enable and virtual bin of the chosen slot. For example, bin 1
  // writes enable1 and virtualBin1, while slots 0 and 2 keep their hardware values.
  tev::field_value fields[2];
  size_t n = 0;
  // For bin 3 or above, n stays 0, and modify writes back what it read.
  if (bin->bin < std::size(kBins)) {
    fields[n++] = {kEnables[bin->bin], bin->enable};
    fields[n++] = {kBins[bin->bin], bin->virtualBin};
  }
  // With on_fail::stop, a failing step ends the call at that step.
  return tev::modify(asic, reg::AqmCppVirtualBinTable, {.entry = entry}, fields, n, on_fail::stop);
}

// Both entries are read whatever the first read returned.
tev_status tev_qim_show_cpp_virtual_bin_counters(u32 asic, u32, u32 entry, cpp_bin_counters* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = entry};
  // The bitwise | does not short-circuit, so both calls run. The result is the OR of both
  // statuses, so a non-zero value does not say which register failed.
  return tev::read_record(asic, reg::AqmCppPolicerAcceptCounters, c, out, kBinAccepted, on_fail::or_all) |
         tev::read_record(asic, reg::AqmCppPolicerDropStats, c, out, kBinDropped, on_fail::or_all);
}
tev_status tev_qim_clear_cpp_virtual_bin_counters(u32 asic, u32, u32 entry) {
  // As above, both entries are cleared whatever the first write returns, and the statuses are
  // ORed.
  return zero_entry(asic, reg::AqmCppPolicerAcceptCounters, entry) |
         zero_entry(asic, reg::AqmCppPolicerDropStats, entry);
}
tev_status tev_qim_show_cpp_virtual_bin_queue_counters(u32 asic, u32, u32 entry, cpp_queue_drops* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::AqmCppQueueDropStats, {.entry = entry}, out, kQueueDrops, on_fail::stop);
}
tev_status tev_qim_clear_cpp_virtual_bin_queue_counters(u32 asic, u32, u32 entry) {
  return zero_entry(asic, reg::AqmCppQueueDropStats, entry);
}
// The CPU queue count is the number of entries in AqmCppQueueDropStats.
tev_status tev_get_num_aqm_cpu_queue(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmCppQueueDropStats, out);
}
tev_status tev_qim_get_cpp_hw_refresh_ms(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = kCppHwRefreshMs;
  return ERR_ASIC_SW_OK;
}

// ---- Capability record (ASIC 0's database; no register access) ----

// This ASIC has no wireless fair-drop tables to report.
TEV_REPLACEABLE tev_status tev_qim_get_aqm_capability_info(aqm_capability_info* out, u32, u32, u32) {
  // fill_aqm queries only ASIC 0's database and the flat AFD answers on ASIC 0, so the three
  // unnamed arguments are ignored.
  return qim::caps::fill_aqm(out, qim::caps::kNoWireless);
}

}  // extern "C"
