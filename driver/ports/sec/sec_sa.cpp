// Crypto module SA tables: an SA entry written from the caller's record or
// read into it field by field, the anti-replay windows, the table clear at
// start-up, the DTLS sequence-number threshold, the geometry the host sizes
// its SA and statistics bookkeeping by, and the recirculation path's service
// transition towards the engine. Key material passes between the caller's
// record and the table only. Every access is at core 0, TLA 0, instance 0;
// the entry is the SA index unless said otherwise.
#include <iterator>

#include "sec_internal.h"
#include "tev_variant.h"

namespace {

using tev::field_value;
using tev::on_fail;

// One field of an SA entry and the record member that holds it (a u32 or a
// u64 member, by the field's width), in the order the entry is read.
struct sa_field {
  kel_field_ref field;
  u32 cm_sa_entry::*word;
  u64 cm_sa_entry::*wide;
};
#define SA_WORD(name) \
  { fld::SecSAEntryTable_##name, &cm_sa_entry::name, nullptr }
#define SA_WIDE(name) \
  { fld::SecSAEntryTable_##name, nullptr, &cm_sa_entry::name }
constexpr sa_field kSaFields[] = {
    SA_WORD(valid),
    SA_WORD(direction),
    SA_WORD(cryptoProtocol),
    SA_WORD(cryptoAlgorithm),
    SA_WORD(replayWindowSize),
    SA_WORD(replayCheckEnable),
    SA_WORD(nonCapwapDtlsSessionOrInsertIV),
    SA_WORD(checkVersionOrL4HeaderType),
    SA_WORD(dtlsTypeOrPreSecAuthLen),
    SA_WORD(dtlsVersionOrPreSectagL4HeaderOffset),
    SA_WORD(dtlsEpochOrSalt48To63),
    SA_WIDE(dtlsSequenceNumberOrSalt0To47),
    SA_WORD(capwapDtlsHdrTemplateOrConfOffset),
    SA_WORD(extendedSequenceNumber),
    SA_WORD(seqnOverflow),
    SA_WORD(ipsecModeOrAN1),
    SA_WORD(ipsecProtocolOrAN0),
    SA_WORD(spi),
    SA_WIDE(sci),
    SA_WIDE(encryptionKeyWord0),
    SA_WIDE(encryptionKeyWord1),
    SA_WIDE(encryptionKeyWord2),
    SA_WIDE(encryptionKeyWord3),
    SA_WORD(authKeyWord0),
    SA_WORD(authKeyOpadOrHSquareWord0),
    SA_WIDE(authKeyWord1),
    SA_WIDE(authKeyWord2),
    SA_WIDE(authKeyOpadOrHSquareWord1),
    SA_WIDE(authKeyOpadOrHSquareWord2),
    SA_WORD(initVectorSalt),
    SA_WIDE(initVectorNonceExplicit),
};
#undef SA_WORD
#undef SA_WIDE
static_assert(std::size(kSaFields) == 31);

// Every field set in a zero image; a refused set leaves the table untouched,
// so a partly invalid SA never reaches the engine.
tev_status write_sa(u32 asic, u32 sa, const cm_sa_entry& rec) {
  field_value fields[std::size(kSaFields)];
  for (size_t i = 0; i < std::size(kSaFields); ++i) {
    const sa_field& f = kSaFields[i];
    fields[i] = f.wide ? field_value(f.field, rec.*f.wide) : field_value(f.field, rec.*f.word);
  }
  return tev::write_from_zero(asic, reg::SecSAEntryTable, {.entry = sa}, fields, std::size(fields),
                              on_fail::stop);
}

// One field read per field, every one made.
tev_status read_sa(u32 asic, u32 sa, cm_sa_entry& rec) {
  return tev::each(kSaFields, on_fail::or_all, [&](const sa_field& f) {
    return f.wide ? tev::field_read(asic, f.field, {.entry = sa}, &(rec.*f.wide))
                  : tev::field_read(asic, f.field, {.entry = sa}, &(rec.*f.word));
  });
}

constexpr u32 cm_replay_window::*kMasks[] = {
    &cm_replay_window::mask0, &cm_replay_window::mask1, &cm_replay_window::mask2, &cm_replay_window::mask3,
    &cm_replay_window::mask4, &cm_replay_window::mask5, &cm_replay_window::mask6, &cm_replay_window::mask7};
constexpr kel_field_ref kMaskFields[] = {fld::SecReplayWindowTable_mask0, fld::SecReplayWindowTable_mask1,
                                         fld::SecReplayWindowTable_mask2, fld::SecReplayWindowTable_mask3,
                                         fld::SecReplayWindowTable_mask4, fld::SecReplayWindowTable_mask5,
                                         fld::SecReplayWindowTable_mask6, fld::SecReplayWindowTable_mask7};
static_assert(std::size(kMasks) == std::size(kMaskFields));

// The 48-bit maximum: no DTLS sequence number reaches it.
constexpr field_value kDtlsThreshold[] = {{fld::SecDtlsSeqNumThreshold_val1, u16{0xFFFF}},
                                          {fld::SecDtlsSeqNumThreshold_val0, u32{0xFFFFFFFF}}};

// Fixed figures of the host's SA statistics offload.
constexpr u32 kOffloadA = 32, kOffloadB = 32, kOffloadC = 16, kOffloadD = 6;

// The recirculation service whose destination engine the security start-up resets.
constexpr u32 kSecTransitionService = 9;

// A caller's core as a coordinate: one past the core field, or the
// every-core wildcard, becomes a core no register has.
constexpr u8 core_of(u32 core) {
  return core < KEL_WILDCARD_CORE ? static_cast<u8>(core) : static_cast<u8>(KEL_WILDCARD_CORE - 1);
}

// A geometry answer stored 0 first, then what the access layer says.
template <typename T, typename Query>
tev_status geometry(T* out, Query&& query) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  return query(out);
}

}  // namespace

extern "C" {

// A null record is refused (0x1), and so is the every-entry number (0x8): a
// write there would put one SA into every entry.
TEV_REPLACEABLE tev_status tev_cm_asic_sec_sa_entry(u32 asic, u32, u32 sa, u32 write, void* rec) {
  if (tev_status st = tev::check({{rec != nullptr, ERR_ASIC_SW_NULL_PARAM}, tev::one_entry(sa)})) return st;
  cm_sa_entry& sa_rec = *static_cast<cm_sa_entry*>(rec);
  return write ? write_sa(asic, sa, sa_rec) : read_sa(asic, sa, sa_rec);
}

tev_status tev_cm_asic_anti_replay_table(u32 asic, u32, u32 entry, cm_replay_window* rec, u32 write) {
  if (tev_status st = tev::check({{rec != nullptr, ERR_ASIC_SW_NULL_PARAM}, tev::one_entry(entry)}))
    return st;
  tev::image_of<reg::SecReplayWindowTable> img;
  if (write) {
    tev_status st = tev::field_set(asic, fld::SecReplayWindowTable_seqn, rec->seqn, img.w);
    for (size_t i = 0; i < std::size(kMasks); ++i)
      st |= tev::field_set(asic, kMaskFields[i], rec->*kMasks[i], img.w);
    return st | tev::reg_write(asic, reg::SecReplayWindowTable, {.entry = entry}, img.w);
  }
  tev_status st = tev::reg_read(asic, reg::SecReplayWindowTable, {.entry = entry}, img.w);
  st |= tev::field_get(asic, fld::SecReplayWindowTable_seqn, img.w, &rec->seqn);
  for (size_t i = 0; i < std::size(kMasks); ++i)
    st |= tev::field_get(asic, kMaskFields[i], img.w, &(rec->*kMasks[i]));
  return st;
}

// Every replay window empty (a failure ends here), every SA invalid, the DTLS
// threshold at its maximum; the OR of the last two.
tev_status tev_cm_asic_init_tables(u32 asic) {
  if (tev_status st = tev::reg_write(asic, reg::SecReplayWindowTable, tev::kEveryEntry, tev::zero_image.w))
    return st;
  const tev_status st = tev::reg_write(asic, reg::SecSAEntryTable, tev::kEveryEntry, tev::zero_image.w);
  return st | tev_cm_asic_dtls_seq_num_threshold(asic);
}

tev_status tev_cm_asic_dtls_seq_num_threshold(u32 asic) {
  return tev::write_from_zero(asic, reg::SecDtlsSeqNumThreshold, {}, kDtlsThreshold, on_fail::or_all);
}

// The register word of SA word i, counted from the end of the first eight.
u32 tev_cm_asic_sa_entry_get_word_index(u32 i) { return i < 8 ? 7 - i : 0; }

tev_status tev_cm_get_sec_stats_src_base_addr(u32 asic, u32 core, u32* addr) {
  if (!addr) return ERR_ASIC_SW_NULL_PARAM;
  return asic_reg_get_addr(asic, core_of(core), 0, 0, 0, reg::SecStatisticsTable, addr);
}

tev_status tev_cm_get_sa_offload_stats_info(u32 asic, u32, u32* a, u32* b, u32* entries, u32* c, u32* d) {
  if (!a || !b || !entries || !c || !d) return ERR_ASIC_SW_NULL_PARAM;
  *a = kOffloadA;
  *b = kOffloadB;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::SecStatisticsTable, entries)) return st;
  *c = kOffloadC;
  *d = kOffloadD;
  return ERR_ASIC_SW_OK;
}

tev_status _tev_get_sec_sa_entry_table_info_num_entries(u32 asic, u32* n) {
  return geometry(n, [asic](u32* out) { return asic_get_reg_num_entries(asic, reg::SecSAEntryTable, out); });
}
tev_status tev_get_sec_sa_entry_table_info_num_cores(u32 asic, u8* n) {
  return geometry(n, [asic](u8* out) { return asic_reg_get_num_cores(asic, reg::SecSAEntryTable, out); });
}
tev_status tev_get_sec_sa_entry_table_info_num_instances(u32 asic, u16* n) {
  return geometry(n, [asic](u16* out) { return asic_get_reg_num_inst(asic, reg::SecSAEntryTable, out); });
}
tev_status tev_cm_init_check(u32 asic, u32* n) {
  return _tev_get_sec_sa_entry_table_info_num_entries(asic, n);
}

// Takes no ASIC: the setting is made on ASIC 0.
tev_status tev_cm_asic_set_service_transition_table(void) {
  return tev::field_write(0, fld::RmuServiceTransitionTable_destinationEngine,
                          {.entry = kSecTransitionService}, u8{0});
}

}  // extern "C"
