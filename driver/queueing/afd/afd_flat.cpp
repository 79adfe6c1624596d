// Flat approximate fair drop: per AFD port four flat queues, each mapped onto
// one of the port's egress queues, and per flat queue eight classes with their
// parameters and accept and drop counters.
#include <iterator>

#include "queueing/aqm/aqm_internal.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// Flat queue entries are numbered port x 4 + queue, and the static_asserts below tie this count to
// the number of per-queue map fields, so changing it alone stops the build.
constexpr u32 kFlatQueues = 4;   // per AFD port
constexpr u32 kFlatClasses = 8;  // per flat queue

// The update index of an interval exponent n: entry n - 7 for n = 7 to 14, else 0.
constexpr u32 flat_afd_update_index[] = {1, 0, 1, 0, 2, 2, 2, 2};
// Exponents start at 7: n = 7 reads element 0 (1), n = 11 reads element 4 (2), n = 14 reads
// element 7 (2); n = 6 or n = 15 gives 0.
constexpr u32 kFirstExponent = 7;
// The n >= 7 test runs first, so n - 7 is never formed for smaller n, where the unsigned
// subtraction would wrap.
constexpr u32 update_index(u32 n) {
  return n >= kFirstExponent && n - kFirstExponent < std::size(flat_afd_update_index)
             ? flat_afd_update_index[n - kFirstExponent]
             : 0;
}

// The map table carries one mapped-queue field and one valid field per flat queue, indexed by the
// flat queue number.
static_assert(std::size(fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueN) == kFlatQueues);
static_assert(std::size(fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueNValid) == kFlatQueues);

// The entries of a flat queue (P x 4 + q) and of a flat class (P x 32 + q x 8 + c).
tev_status flat_queue_entry(u32 port, u32 q, u32* entry) {
  // Widened to u64 so the product cannot wrap in 32 bits before computed_entry sees it; AQM port
  // 5, queue 2 gives entry 22.
  return tev::computed_entry(u64{_tev_convert_port_no_to_aqm_port(port)} * kFlatQueues + q, entry);
}
// AQM port 5, queue 2, class 3 gives queue 22, then entry 22 x 8 + 3 = 179.
tev_status flat_class_entry(u32 port, u32 q, u32 c, u32* entry) {
  const u64 queue = u64{_tev_convert_port_no_to_aqm_port(port)} * kFlatQueues + q;
  return tev::computed_entry(queue * kFlatClasses + c, entry);
}

// Callers pass the status of their entry computation straight in; a nonzero one is returned and
// nothing is written.
tev_status write_at(u32 asic, const kel_field_ref& f, tev_status entry_status, u32 entry, u32 value) {
  if (entry_status) return entry_status;
  return tev::field_write(asic, f, {.entry = entry}, value);
}

// Each record member is tied to the profile field it is written to.
constexpr tev::record_field kQrefProfile[] = {
    TEV_RECORD_FIELD(flat_afd_qref, qRefPer, fld::AqmAfdFlatQueueRefProfile_qRefPer),
    TEV_RECORD_FIELD(flat_afd_qref, qRef, fld::AqmAfdFlatQueueRefProfile_qRef),
};
// The accepted and dropped tables name the same two stats fields; only the entry they are read at,
// see drop_offset, decides which record members are filled.
constexpr tev::record_field kAccepted[] = {
    TEV_RECORD_FIELD(flat_afd_queue_stats, acceptBytes, fld::AqmAfdFlatClassStats_countByte),
    TEV_RECORD_FIELD(flat_afd_queue_stats, acceptFrames, fld::AqmAfdFlatClassStats_countFrame),
};
constexpr tev::record_field kDropped[] = {
    TEV_RECORD_FIELD(flat_afd_queue_stats, dropBytes, fld::AqmAfdFlatClassStats_countByte),
    TEV_RECORD_FIELD(flat_afd_queue_stats, dropFrames, fld::AqmAfdFlatClassStats_countFrame),
};

// The drops of flat class e are counted at e plus half the table.
tev_status drop_offset(u32 asic, u32* offset) {
  // The offset is stored only when the count query succeeds; with 512 entries it is 256, so class
  // entry 179 keeps its drops at 435.
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::AqmAfdFlatClassStats, &entries)) return st;
  *offset = entries / 2;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// The unnamed u32 is not used; the port number is converted to its AQM port, which is the map
// table entry.
tev_status tev_qim_afd_flat_set_port_queue_map(u32 asic, u32, u32 port, u32 mapped_queue, u32 flat_queue,
                                               u8 valid) {
  // Checked before indexing the field arrays, which hold exactly four elements.
  if (flat_queue >= kFlatQueues) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const tev::field_value map[] = {
      {fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueN[flat_queue], mapped_queue},
      {fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueNValid[flat_queue], valid},
  };
  return tev::field_writes(asic, {.entry = _tev_convert_port_no_to_aqm_port(port)}, map, on_fail::or_all);
}

// Both outputs are stored whatever happened: 0 for what could not be read.
tev_status tev_qim_afd_flat_get_port_queue_map(u32 asic, u32, u32 port, u32 flat_queue, u32* mapped_queue,
                                               u8* valid) {
  // Both pointers are checked before anything is stored, so a null one leaves the other untouched.
  if (!mapped_queue || !valid) return ERR_ASIC_SW_NULL_PARAM;
  u32 mapped = 0, on = 0;
  // An out-of-range flat queue skips the reads but still stores 0 into both outputs and returns
  // this status.
  tev_status st = ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (flat_queue < kFlatQueues) {
    const tev::at c{.entry = _tev_convert_port_no_to_aqm_port(port)};
    // The bitwise OR evaluates both reads even when the first fails, and returns the OR of their
    // statuses.
    st = tev::field_read(asic, fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueN[flat_queue], c, &mapped) |
         tev::field_read(asic, fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueNValid[flat_queue], c, &on);
  }
  *mapped_queue = mapped;
  *valid = on != 0;
  // The valid output is reduced to 0 or 1 whatever width the field returned.
  return st;
}

// Only the valid bit of each flat queue is cleared; the mapped queue numbers stay as they were.
tev_status tev_qim_afd_disable_flat_afd_mapping(u32 asic, u32, u32 port) {
  const tev::at c{.entry = _tev_convert_port_no_to_aqm_port(port)};
  return tev::each(fld::AqmAfdFlatPortQueueMapTable_mappedFlatAfdQueueNValid, on_fail::or_all,
                   [&](const kel_field_ref& valid) { return tev::field_write(asic, valid, c, 0); });
}

// The same value goes to both enables, so passing 0 here also clears afdEn for the port.
tev_status tev_qim_afd_enable_flat_afd(u32 asic, u32, u32 port, u32 value) {
  const tev::field_value enable[] = {{fld::AqmRepPortInfo_afdEn, value},
                                     {fld::AqmRepPortInfo_flatAfdEn, value}};
  return tev::field_writes(asic, {.entry = _tev_convert_port_no_to_aqm_port(port)}, enable, on_fail::or_all);
}

// The exponent n is turned into the update index by update_index; an out-of-range exponent writes
// 0.
tev_status tev_qim_afd_set_flat_afd_queue_interval(u32 asic, u32, u32 port, u32 flat_queue, u32 n) {
  u32 e = 0;
  const tev_status st = flat_queue_entry(port, flat_queue, &e);
  return write_at(asic, fld::AqmAfdFlatQueueParaMapTable_updateIndex, st, e, update_index(n));
}
// The caller passes the flat queue entry itself.
tev_status tev_qim_set_flat_afd_qref_index(u32 asic, u32, u32 flat_queue_entry, u32 value) {
  return tev::field_write(asic, fld::AqmAfdFlatQueueParaMapTable_qRefIndex, {.entry = flat_queue_entry},
                          value);
}
// Zeroes the queue length counter of one flat queue.
tev_status tev_qim_afd_reset_flat_afd_qlen(u32 asic, u32, u32 port, u32 flat_queue) {
  u32 e = 0;
  const tev_status st = flat_queue_entry(port, flat_queue, &e);
  return write_at(asic, fld::AqmAfdFlatQueueQlenCounters_qLen, st, e, 0);
}
tev_status tev_qim_afd_set_flat_afd_norm_weight(u32 asic, u32, u32 port, u32 flat_queue, u32 flat_class,
                                                u32 value) {
  u32 e = 0;
  const tev_status st = flat_class_entry(port, flat_queue, flat_class, &e);
  return write_at(asic, fld::AqmAfdFlatClassParaMapTable_normWeight, st, e, value);
}
// A failed entry computation returns before the read, leaving out unwritten.
tev_status tev_qim_afd_get_flat_afd_norm_weight(u32 asic, u32, u32 port, u32 flat_queue, u32 flat_class,
                                                u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = flat_class_entry(port, flat_queue, flat_class, &e)) return st;
  return tev::field_read(asic, fld::AqmAfdFlatClassParaMapTable_normWeight, {.entry = e}, out);
}
tev_status tev_qim_afd_set_flat_afd_class_interval(u32 asic, u32, u32 port, u32 flat_queue, u32 flat_class,
                                                   u32 n) {
  u32 e = 0;
  const tev_status st = flat_class_entry(port, flat_queue, flat_class, &e);
  return write_at(asic, fld::AqmAfdFlatClassParaMapTable_updateIndex, st, e, update_index(n));
}

// The fields are written in table order, qRefPer then qRef, and the first failing write ends it.
tev_status tev_qim_set_flat_afd_qref_profile(u32 asic, u32, u32 profile, const flat_afd_qref* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg::AqmAfdFlatQueueRefProfile, {.entry = profile}, rec, kQrefProfile,
                           on_fail::stop);
}
// The output is 0 unless the count is known.
tev_status tev_get_num_aqm_flat_afd_qref_profile(u32 asic, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  return asic_get_reg_num_entries(asic, reg::AqmAfdFlatQueueRefProfile, out);
}

// Every class maximum at its highest rate.
tev_status tev_qim_aqm_init_flat_afd_max(u32 asic) {
  // 0xFFFFFF, twenty-four one bits, is written to the first word of every entry of the maximum
  // profile table.
  return tev::first_word_write(asic, reg::AqmAfdFlatClassMmaxProfileTable, tev::kEveryEntry, 0xFFFFFF);
}

// The accept counters are read at the class entry as given and the drop counters at that entry
// plus half the table; a failed accept read returns before the drop read, and out may be partly
// filled on any failure.
tev_status tev_qim_get_flat_afd_queue_stats(u32 asic, u32, u32 flat_class_entry, flat_afd_queue_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 offset = 0, drops = 0;
  if (tev_status st = drop_offset(asic, &offset)) return st;
  if (tev_status st = tev::computed_entry(u64{flat_class_entry} + offset, &drops)) return st;
  const u16 stats = reg::AqmAfdFlatClassStats;
  if (tev_status st =
          tev::read_record(asic, stats, {.entry = flat_class_entry}, out, kAccepted, on_fail::stop))
    return st;
  return tev::read_record(asic, stats, {.entry = drops}, out, kDropped, on_fail::stop);
}
tev_status tev_qim_clear_flat_afd_queue_stats(u32 asic, u32, u32 flat_class_entry) {
  // The drop entry is computed before any write, so a failing count query clears neither entry.
  u32 offset = 0, drops = 0;
  if (tev_status st = drop_offset(asic, &offset)) return st;
  if (tev_status st = tev::computed_entry(u64{flat_class_entry} + offset, &drops)) return st;
  const u16 stats = reg::AqmAfdFlatClassStats;
  // Both entries are written to zero even if the first write fails; the statuses are ORed.
  return tev::reg_write(asic, stats, {.entry = flat_class_entry}, tev::zero_image.w) |
         tev::reg_write(asic, stats, {.entry = drops}, tev::zero_image.w);
}

// Width in bits of the byte counter field; the frame counter width is queried the same way below.
tev_status tev_qim_get_flat_afd_stats_byte_width(u32 asic, u32* out) {
  return tev::field_width_bits(asic, fld::AqmAfdFlatClassStats_countByte, out);
}
tev_status tev_qim_get_flat_afd_stats_frame_width(u32 asic, u32* out) {
  return tev::field_width_bits(asic, fld::AqmAfdFlatClassStats_countFrame, out);
}
// The output is 0 unless the count is known.
tev_status tev_qim_get_flat_afd_stats_drop_offset(u32 asic, u32* out) {
  // The explicit zero matters because drop_offset stores only on success.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  return drop_offset(asic, out);
}

}  // extern "C"
