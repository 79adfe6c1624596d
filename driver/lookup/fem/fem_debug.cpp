// FPE debug TCAM and its associated data and one-shot modes, the capture
// operations this ASIC answers with argument checks only, the ingress
// timestamp table and ages, and the forwarding rewrite engine's timestamp.
#include "fem_internal.h"

namespace {

using tev::on_fail;

// 1 when the record argument is null, else 0: the capture operations program
// nothing on this ASIC.
tev_status record_check(const void* rec) { return rec ? ERR_ASIC_SW_OK : ERR_ASIC_SW_NULL_PARAM; }

// Ages F, G and H in this order; the write sends the same word to each of them, and the read
// overwrites the word once per register.
constexpr u16 kTimestampAges[] = {reg::IgrTimeStampAgeF, reg::IgrTimeStampAgeG, reg::IgrTimeStampAgeH};

// One-word entries of the timestamp registers, through the caller's word.
tev_status word_access(u32 asic, u16 reg_id, const tev::at& c, u32* word, u32 write) {
  // A write copies the word into a zeroed entry image before sending it. A read copies the image
  // back only on success, so a failed read leaves the caller's word as it was.
  return fem::entry_access(asic, reg_id, c, word, sizeof *word, write);
}

}  // namespace

extern "C" {

// ---- Debug TCAM ----

tev_status tev_fpe_dbg_tcam_update(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  // The image goes to the register as entry words with no size attached, so the buffer must hold a
  // whole entry. Null is refused before any access.
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_write(asic, reg::FpeDebugTcam, {.tla = tev::tla_of(tla), .entry = entry},
                        static_cast<const u32*>(image));
}

// Written even when a value did not fit: that field stays 0.
tev_status tev_fpe_dbg_tcam_ad_update(u32 asic, u32, u32 tla, u32 entry, u8 debug_tag_id, u8 pkt_id_msb) {
  // Only these two fields get values; every other field of the entry is written as 0 because the
  // image starts from zero.
  const tev::field_value v[] = {{fld::FpeDebugTcamAd_debugTagId, debug_tag_id},
                                {fld::FpeDebugTcamAd_pktIdMsb, pkt_id_msb}};
  return tev::write_from_zero(asic, reg::FpeDebugTcamAd, {.tla = tev::tla_of(tla), .entry = entry}, v,
                              on_fail::or_all);
}

// The one-shot flag goes into the control register of the given TLA. The unnamed second argument
// is ignored.
tev_status tev_fpe_set_dtcam_mode_dtag(u32 asic, u32, u32 tla, u8 one_shot) {
  return tev::field_write(asic, fld::FpeDebugTcamControl_oneShotModeForDebugTagId, {.tla = tev::tla_of(tla)},
                          one_shot);
}

tev_status tev_fpe_set_dtcam_mode_pkt_msb(u32 asic, u32, u32 tla, u8 one_shot) {
  return tev::field_write(asic, fld::FpeDebugTcamControl_oneShotModeForPktIdMsb, {.tla = tev::tla_of(tla)},
                          one_shot);
}

// Like the capture operations below, these accept the record and program nothing.
tev_status tev_debug_tcam_update(u32, u32, u32, const void* rec) { return record_check(rec); }
tev_status tev_debug_tcam_ad_update(u32, u32, u32, const void* rec) { return record_check(rec); }

// ---- Capture ----

tev_status tev_igr_capture_config_program(u32, u32, const void* rec) { return record_check(rec); }
tev_status tev_egr_capture_config_program(u32, u32, const void* rec) { return record_check(rec); }
tev_status tev_fpx_capture_config_program(u32, u32, u32, const void* rec) { return record_check(rec); }
// The read variants leave the record untouched, so a caller gets OK without any data.
tev_status tev_read_fpx_capture_config(u32, u32, u32, u32, void* rec) { return record_check(rec); }
tev_status tev_fpx_capture_mem_program(u32, u32, u32, u32, const void* rec) { return record_check(rec); }
tev_status tev_read_igr_pbc_desc_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_igr_match_index_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_igr_psv_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_pbc_desc_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_match_index_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_psv_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_frw_rewrite_fc_desc_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_rwe_rewrite_desc_capture_data(u32, u32, void* rec) { return record_check(rec); }
tev_status tev_read_egr_rwe_frame_desc_capture_data(u32, u32, void* rec) { return record_check(rec); }

// ---- Timestamps ----

tev_status tev_write_igr_timestamp(u32 asic, u32, u32 entry, const u32* word) {
  // The const_cast only satisfies word_access's shared signature. With write set to 1,
  // entry_access only reads from the buffer.
  return word_access(asic, reg::IgrTimeStampTable, {.entry = entry}, const_cast<u32*>(word), 1);
}

tev_status tev_read_igr_timestamp(u32 asic, u32, u32 entry, u32* word) {
  // The word changes only when the register read succeeds.
  return word_access(asic, reg::IgrTimeStampTable, {.entry = entry}, word, 0);
}

tev_status tev_reset_igr_timestamp(u32 asic, u32 core, u32 entry) {
  const u32 zero = 0;
  // The local zero is a non-null buffer, so this always goes through to the register write.
  return tev_write_igr_timestamp(asic, core, entry, &zero);
}

tev_status tev_write_igr_timestamp_age(u32 asic, u32, const u32* word) {
  // A null word is refused once here, so none of the three registers is touched.
  if (!word) return ERR_ASIC_SW_NULL_PARAM;
  // All three registers are written even after a failure, and their statuses are combined.
  return tev::each(kTimestampAges, on_fail::or_all,
                   [&](u16 reg_id) { return word_access(asic, reg_id, {}, const_cast<u32*>(word), 1); });
}

// The three ages are read into the one word, which ends with the H age.
tev_status tev_read_igr_timestamp_age(u32 asic, u32, u32* word) {
  if (!word) return ERR_ASIC_SW_NULL_PARAM;
  return tev::each(kTimestampAges, on_fail::or_all,
                   [&](u16 reg_id) { return word_access(asic, reg_id, {}, word, 0); });
}

tev_status tev_tsm_start_frw_timestamp(u32 asic) {
  // Writing 0 to startStop starts the timestamp and 1 stops it, so the state read back below is 0
  // while running.
  return tev::field_write(asic, fld::FrwTimeStamp_startStop, {}, 0);
}

tev_status tev_tsm_stop_frw_timestamp(u32 asic) {
  return tev::field_write(asic, fld::FrwTimeStamp_startStop, {}, 1);
}

tev_status tev_tsm_get_frw_timestamp(u32 asic, u32, tsm_frw_timestamp* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  // Both reads are always made because the operator is | and not ||. The out structure may be
  // partly filled when the returned status shows a failure.
  return tev::field_read(asic, fld::FrwTimeStamp_startStop, {}, &out->state) |
         tev::field_read(asic, fld::FrwTimeStamp_timeStamp, {}, &out->timestamp);
}

}  // extern "C"
