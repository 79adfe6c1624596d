// Entries of the five TCAM lookup blocks: the 256-bit TSQ, TLQ and TAQ, the
// 88-bit TFQ and OFT, and their associated data. Keys travel as the caller's X
// and Y words; this layer only makes the invalidation pattern itself.
#include <iterator>

#include "htm_engine.h"

namespace {

// A 256-bit CAM: X and Y of the key words, word 0 holding bits 255..224.
struct wide_cam {
  // The register of the whole entry. Reads go through it in one access, while writes go field by
  // field.
  u16 reg;
  // The X field of each 32-bit key word, indexed like the caller's key: index 0 is the most
  // significant word.
  kel_field_ref x[8];
  // The Y fields, in the same order as x.
  kel_field_ref y[8];
};
// Builds a wide_cam from a register name R by pasting R onto the eight X and eight Y field names,
// so every wide CAM follows the same field naming.
#define HTM_WIDE_CAM(R)                                                                                      \
  wide_cam {                                                                                                 \
    reg::R,                                                                                                  \
        {fld::R##_bits255to224_X, fld::R##_bits223to192_X, fld::R##_bits191to160_X, fld::R##_bits159to128_X, \
         fld::R##_bits127to96_X,  fld::R##_bits95to64_X,   fld::R##_bits63to32_X,   fld::R##_bits31to0_X},   \
    {                                                                                                        \
      fld::R##_bits255to224_Y, fld::R##_bits223to192_Y, fld::R##_bits191to160_Y, fld::R##_bits159to128_Y,    \
          fld::R##_bits127to96_Y, fld::R##_bits95to64_Y, fld::R##_bits63to32_Y, fld::R##_bits31to0_Y         \
    }                                                                                                        \
  }
constexpr wide_cam kTsqCam = HTM_WIDE_CAM(TsqCam);
constexpr wide_cam kTlqCam = HTM_WIDE_CAM(TlqCam);
constexpr wide_cam kTaqCam = HTM_WIDE_CAM(TaqCam);
#undef HTM_WIDE_CAM

// Invalidation sets X and Y of every bit of the key's most significant word.
constexpr u32 kWideInvalid = 0xFFFFFFFF;
// The value written to both X and Y of word 0 of a TFQ or OFT entry when it is invalidated. The
// wide CAMs use kWideInvalid instead.
constexpr u32 kNarrowInvalid = 0xFFFFFF;

// The entry, or every entry of the instance.
tev::at entry_or_all(u32 tla, u32 entry, u32 all) {
  // Any nonzero all selects every entry, and the entry argument is then ignored. The tla is
  // narrowed to 8 bits, so only its low byte picks the instance: a tla of 0x105 reaches instance
  // 5.
  return {.tla = static_cast<u8>(tla), .entry = all ? tev::kAllEntries : entry};
}
// One entry of instance tla, with tla narrowed to 8 bits as in entry_or_all.
tev::at entry_at(u32 tla, u32 entry) { return {.tla = static_cast<u8>(tla), .entry = entry}; }

// The word holding the key's most significant bits goes last, so the entry
// cannot match a half-written key: middle words from high to low, X before Y.
tev_status write_wide(u32 asic, const wide_cam& cam, u32 tla, u32 entry, const htm_wide_key* key) {
  // Checked before any field is written, so a null key leaves the entry untouched.
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  // Key word indices in write order: 1 through 7, then 0, the word that holds bits 255..224.
  constexpr u32 kOrder[] = {1, 2, 3, 4, 5, 6, 7, 0};
  // With or_all a failing word does not stop the loop. The remaining words are still written and
  // every status is ORed into the result.
  return tev::each(kOrder, tev::on_fail::or_all, [&](u32 w) {
    // The caller's key holds the eight X words in w[0..7] and the eight Y words in w[8..15]. For w
    // = 3, the X field gets key->w[3] and the Y field gets key->w[11].
    const tev::field_value xy[] = {{cam.x[w], key->w[w]}, {cam.y[w], key->w[8 + w]}};
    return tev::field_writes(asic, entry_at(tla, entry), xy, tev::on_fail::or_all);
  });
}

// Reads the whole entry as one register image into out->w, not field by field as write_wide writes
// it.
tev_status read_wide(u32 asic, const wide_cam& cam, u32 tla, u32 entry, htm_wide_key* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_read(asic, cam.reg, entry_at(tla, entry), out->w);
}

// X then Y of the most significant word.
tev_status invalidate(u32 asic, const kel_field_ref& x, const kel_field_ref& y, u32 value, const tev::at& c) {
  // The same value goes to both X and Y. Through entry_or_all, c may name one entry or every entry
  // of the instance.
  const tev::field_value xy[] = {{x, value}, {y, value}};
  return tev::field_writes(asic, c, xy, tev::on_fail::or_all);
}

// TFQ key words are written in the order 2, 1, then 0, X before Y within each word, so word 0
// lands last as in write_wide.
constexpr tev::record_field kTfqKeyWrite[] = {TEV_RECORD_FIELD(htm_tfq_key, x[2], fld::TfqCam_entryWord2_X),
                                              TEV_RECORD_FIELD(htm_tfq_key, y[2], fld::TfqCam_entryWord2_Y),
                                              TEV_RECORD_FIELD(htm_tfq_key, x[1], fld::TfqCam_entryWord1_X),
                                              TEV_RECORD_FIELD(htm_tfq_key, y[1], fld::TfqCam_entryWord1_Y),
                                              TEV_RECORD_FIELD(htm_tfq_key, x[0], fld::TfqCam_entryWord0_X),
                                              TEV_RECORD_FIELD(htm_tfq_key, y[0], fld::TfqCam_entryWord0_Y)};
// Reads take all X words before all Y words. The order differs from kTfqKeyWrite, but the same
// record fields are filled.
constexpr tev::record_field kTfqKeyRead[] = {TEV_RECORD_FIELD(htm_tfq_key, x[2], fld::TfqCam_entryWord2_X),
                                             TEV_RECORD_FIELD(htm_tfq_key, x[1], fld::TfqCam_entryWord1_X),
                                             TEV_RECORD_FIELD(htm_tfq_key, x[0], fld::TfqCam_entryWord0_X),
                                             TEV_RECORD_FIELD(htm_tfq_key, y[2], fld::TfqCam_entryWord2_Y),
                                             TEV_RECORD_FIELD(htm_tfq_key, y[1], fld::TfqCam_entryWord1_Y),
                                             TEV_RECORD_FIELD(htm_tfq_key, y[0], fld::TfqCam_entryWord0_Y)};
// OFT writes word 1 before word 2; word 0 (the most significant) last.
constexpr tev::record_field kOftKeyWrite[] = {TEV_RECORD_FIELD(htm_oft_key, x1, fld::OftTcam_entryWord1_X),
                                              TEV_RECORD_FIELD(htm_oft_key, y1, fld::OftTcam_entryWord1_Y),
                                              TEV_RECORD_FIELD(htm_oft_key, x2, fld::OftTcam_entryWord2_X),
                                              TEV_RECORD_FIELD(htm_oft_key, y2, fld::OftTcam_entryWord2_Y),
                                              TEV_RECORD_FIELD(htm_oft_key, x0, fld::OftTcam_entryWord0_X),
                                              TEV_RECORD_FIELD(htm_oft_key, y0, fld::OftTcam_entryWord0_Y)};
// Read order for OFT: X words 0, 1, 2, then Y words 0, 1, 2.
constexpr tev::record_field kOftKeyRead[] = {TEV_RECORD_FIELD(htm_oft_key, x0, fld::OftTcam_entryWord0_X),
                                             TEV_RECORD_FIELD(htm_oft_key, x1, fld::OftTcam_entryWord1_X),
                                             TEV_RECORD_FIELD(htm_oft_key, x2, fld::OftTcam_entryWord2_X),
                                             TEV_RECORD_FIELD(htm_oft_key, y0, fld::OftTcam_entryWord0_Y),
                                             TEV_RECORD_FIELD(htm_oft_key, y1, fld::OftTcam_entryWord1_Y),
                                             TEV_RECORD_FIELD(htm_oft_key, y2, fld::OftTcam_entryWord2_Y)};

// The ext byte of the TCAM form sits in bits 31..24 of its third word.
constexpr u32 kExtShift = 24;
// Moves the ext byte from bits 31..24 down to bits 7..0 for the engine form, dropping the low 24
// bits of ad.ext. For ext = 0xAB000000 the engine ext is 0xAB.
htm_engine_ad to_engine(const htm_ad_entry& ad) { return {ad.high, ad.low, ad.ext >> kExtShift}; }
// The reverse shift. Only the low 8 bits of the engine ext survive in a u32, so an engine ext of
// 0x1AB comes back as 0xAB000000.
htm_ad_entry from_engine(const htm_engine_ad& ad) { return {ad.high, ad.low, ad.ext << kExtShift}; }

// The 72-bit AD value V of a TLQ entry over four 18-bit memories:
// AD3 = V[71:54], AD2 = V[53:36], AD1 = V[35:18], AD0 = V[17:0].
constexpr u32 kTlqs = 2;
// The number of AD memories per TLQ; the slices go from AD0 to AD3.
constexpr u32 kTlqSlices = 4;
// V is high, low and the ext byte joined: high gives V[71:40], low gives V[39:8] and the ext byte
// gives V[7:0]. Each slice takes 18 bits across those boundaries. For high = 0xFFFFFFFF and low =
// ext = 0: slice[3] = 0x3FFFF, slice[2] = 0x3FFF0 (high's low 14 bits shifted up 4), and slice[1]
// = slice[0] = 0.
void tlq_split(const htm_ad_entry& ad, u32 (&slice)[kTlqSlices]) {
  const u32 ext = ad.ext >> kExtShift;
  slice[3] = ad.high >> 14;
  slice[2] = (ad.high & 0x3FFF) << 4 | ad.low >> 28;
  slice[1] = (ad.low >> 10) & 0x3FFFF;
  slice[0] = (ad.low & 0x3FF) << 8 | (ext & 0xFF);
}
// The inverse of tlq_split, exact when each slice fits in 18 bits. slice[2]'s top 14 bits close
// high and its low 4 bits open low, and slice[0]'s low 8 bits become the ext byte in bits 31..24.
// The example slices above give back high = 0xFFFFFFFF, low = 0 and ext = 0.
htm_ad_entry tlq_join(const u32 (&slice)[kTlqSlices]) {
  return {slice[3] << 14 | slice[2] >> 4, (slice[2] & 0xF) << 28 | slice[1] << 10 | slice[0] >> 8,
          (slice[0] & 0xFF) << kExtShift};
}
// Returns the register of slice k (0 to 3) in the generated AD row of TLQ tlq. tlq must be below
// kTlqs, which both callers check first.
u16 tlq_memory(u32 tlq, u32 k) {
  const htm_gen::xba_tlq_ad_row& m = htm_gen::xba_tlq_ad[tlq];
  const kel_field_ref slices[kTlqSlices] = {m.ad0, m.ad1, m.ad2, m.ad3};
  return slices[k].reg;
}

}  // namespace

extern "C" {

// The unnamed second argument is accepted and not used, here and in the other TCAM entry wrappers
// that leave it unnamed.
tev_status tev_write_tsq_cam(u32 asic, u32, u32 tla, u32 entry, const htm_wide_key* key) {
  return write_wide(asic, kTsqCam, tla, entry, key);
}
tev_status tev_write_tlq_cam(u32 asic, u32, u32 tla, u32 entry, const htm_wide_key* key) {
  return write_wide(asic, kTlqCam, tla, entry, key);
}
tev_status tev_write_taq_cam(u32 asic, u32, u32 tla, u32 entry, const htm_wide_key* key) {
  return write_wide(asic, kTaqCam, tla, entry, key);
}

tev_status tev_read_tsq_cam(u32 asic, u32, u32 tla, u32 entry, htm_wide_key* out) {
  return read_wide(asic, kTsqCam, tla, entry, out);
}
tev_status tev_read_tlq_cam(u32 asic, u32, u32 tla, u32 entry, htm_wide_key* out) {
  return read_wide(asic, kTlqCam, tla, entry, out);
}
tev_status tev_read_taq_cam(u32 asic, u32, u32 tla, u32 entry, htm_wide_key* out) {
  return read_wide(asic, kTaqCam, tla, entry, out);
}

// Only word 0 is written, with all 32 bits set in both X and Y; the other seven words keep their
// contents. A nonzero all applies this to every entry of instance tla.
tev_status tev_invalidate_tsq_cam(u32 asic, u32, u32 tla, u32 entry, u32 all) {
  return invalidate(asic, kTsqCam.x[0], kTsqCam.y[0], kWideInvalid, entry_or_all(tla, entry, all));
}
tev_status tev_invalidate_tlq_cam(u32 asic, u32, u32 tla, u32 entry, u32 all) {
  return invalidate(asic, kTlqCam.x[0], kTlqCam.y[0], kWideInvalid, entry_or_all(tla, entry, all));
}
tev_status tev_invalidate_taq_cam(u32 asic, u32, u32 tla, u32 entry, u32 all) {
  return invalidate(asic, kTaqCam.x[0], kTaqCam.y[0], kWideInvalid, entry_or_all(tla, entry, all));
}

// Fields are read in kTfqKeyRead order, and every read is made even after a failure.
tev_status tev_read_tfq_cam(u32 asic, u32, u32 tla, u32 entry, htm_tfq_key* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, entry_at(tla, entry), out, kTfqKeyRead, tev::on_fail::or_all);
}

// The entry is read back after the write; the words read are dropped, only
// the read's status counts.
tev_status tev_write_tfq_cam(u32 asic, u32 core, u32 tla, u32 entry, const htm_tfq_key* key) {
  // Null is rejected before anything is written.
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  const tev_status st =
      tev::write_fields(asic, entry_at(tla, entry), key, kTfqKeyWrite, tev::on_fail::or_all);
  // A zeroed target for the read-back. It goes out of scope without being looked at.
  htm_tfq_key scratch{};
  // The write's status is ORed with the read-back's, so a failing read makes the call fail even
  // when the write succeeded.
  return st | tev_read_tfq_cam(asic, core, tla, entry, &scratch);
}

// As with the wide CAMs, only word 0 is written, but with kNarrowInvalid in both X and Y.
tev_status tev_invalidate_tfq_cam(u32 asic, u32, u32 tla, u32 entry, u32 all) {
  return invalidate(asic, fld::TfqCam_entryWord0_X, fld::TfqCam_entryWord0_Y, kNarrowInvalid,
                    entry_or_all(tla, entry, all));
}

tev_status tev_write_oft_tcam(u32 asic, u32, u32 tla, u32 entry, const htm_oft_key* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  // Writes word 1, word 2, then word 0, X before Y. Every write is made and the statuses are ORed.
  return tev::write_fields(asic, entry_at(tla, entry), key, kOftKeyWrite, tev::on_fail::or_all);
}

tev_status tev_read_oft_tcam(u32 asic, u32, u32 tla, u32 entry, htm_oft_key* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, entry_at(tla, entry), out, kOftKeyRead, tev::on_fail::or_all);
}

// OFT invalidation writes word 0 with kNarrowInvalid, the same as TFQ.
tev_status tev_invalidate_oft_tcam(u32 asic, u32, u32 tla, u32 entry, u32 all) {
  return invalidate(asic, fld::OftTcam_entryWord0_X, fld::OftTcam_entryWord0_Y, kNarrowInvalid,
                    entry_or_all(tla, entry, all));
}

tev_status tev_write_tfq_associate_data(u32 asic, u32, u32 tla, u32 entry, const htm_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  // High, low, then ext. Ext is shifted down, so only bits 31..24 of ad->ext reach the register:
  // for ad->ext = 0x12345678 the register gets 0x12.
  const tev::field_value words[] = {{fld::TfqAssociateData_associateDataH, ad->high},
                                    {fld::TfqAssociateData_associateDataL, ad->low},
                                    {fld::TfqAssociateData_associateDataExt, ad->ext >> kExtShift}};
  return tev::field_writes(asic, entry_at(tla, entry), words, tev::on_fail::or_all);
}

// High and low land only together; the ext word follows on its own (0 when its
// read failed).
tev_status tev_read_tfq_associate_data(u32 asic, u32, u32 tla, u32 entry, htm_ad_entry* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at = entry_at(tla, entry);
  u32 high = 0, low = 0, ext = 0;
  // Both reads are always made, since bitwise OR does not short-circuit, and their statuses are
  // combined.
  const tev_status hl = tev::field_read(asic, fld::TfqAssociateData_associateDataH, at, &high) |
                        tev::field_read(asic, fld::TfqAssociateData_associateDataL, at, &low);
  // If either read failed, out is left untouched and the combined status is returned.
  if (hl != ERR_ASIC_SW_OK) return hl;
  out->high = high;
  out->low = low;
  const tev_status st = tev::field_read(asic, fld::TfqAssociateData_associateDataExt, at, &ext);
  // High and low are already stored at this point, so an ext failure still returns with them
  // updated.
  out->ext = st == ERR_ASIC_SW_OK ? ext << kExtShift : 0;
  return st;
}

tev_status tev_write_oft_tcam_ad(u32 asic, u32, u32 tla, u32 entry, const u32 ad[2]) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value words[] = {{fld::OftTcamAd_entryWord0, ad[0]}, {fld::OftTcamAd_entryWord1, ad[1]}};
  return tev::field_writes(asic, entry_at(tla, entry), words, tev::on_fail::or_all);
}

tev_status tev_read_oft_tcam_ad(u32 asic, u32, u32 tla, u32 entry, u32 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at = entry_at(tla, entry);
  // Zeroed scratch words. out receives them only when both reads succeed.
  u32 w[2] = {};
  // Both reads run, because | does not short-circuit.
  const tev_status st = tev::field_read(asic, fld::OftTcamAd_entryWord0, at, &w[0]) |
                        tev::field_read(asic, fld::OftTcamAd_entryWord1, at, &w[1]);
  if (st == ERR_ASIC_SW_OK) {
    out[0] = w[0];
    out[1] = w[1];
  }
  return st;
}

// TAQ entries keep their AD in the XBA TQD memories (tqd = the TQD number).
tev_status tev_write_taq_associate_data(u32 asic, u32 core, u32 tqd, u32 entry, const htm_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  // Converted to the engine form, so only bits 31..24 of ad->ext reach the TQD memory.
  const htm_engine_ad e = to_engine(*ad);
  return tev_htm_write_xba_tqd_ad(asic, core, tqd, entry, &e);
}

tev_status tev_read_taq_associate_data(u32 asic, u32 core, u32 tqd, u32 entry, htm_ad_entry* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  htm_engine_ad e{};
  // On a failed read, out keeps its previous contents.
  if (tev_status st = tev_htm_read_xba_tqd_ad(asic, core, tqd, entry, &e)) return st;
  *out = from_engine(e);
  return ERR_ASIC_SW_OK;
}

tev_status tev_write_tlq_ad(u32 asic, u32, u32 tlq, u32 entry, const htm_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  // Checked before tlq_memory indexes the generated AD table.
  if (tlq >= kTlqs) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u32 slice[kTlqSlices];
  tlq_split(*ad, slice);
  tev_status st = ERR_ASIC_SW_OK;
  // Writes AD0 to AD3 in order. Each write is made even after an earlier failure, and the statuses
  // are ORed.
  for (u32 k = 0; k < kTlqSlices; ++k)
    st |= tev::reg_write(asic, tlq_memory(tlq, k), {.entry = entry}, &slice[k]);
  return st;
}

tev_status tev_read_tlq_ad(u32 asic, u32, u32 tlq, u32 entry, htm_ad_entry* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tlq >= kTlqs) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  // Zeroed so the join starts from defined values.
  u32 slice[kTlqSlices] = {};
  tev_status st = ERR_ASIC_SW_OK;
  // All four reads are made and their statuses ORed.
  for (u32 k = 0; k < kTlqSlices; ++k)
    st |= tev::reg_read(asic, tlq_memory(tlq, k), {.entry = entry}, &slice[k]);
  *out = tlq_join(slice);
  return st;
}

}  // extern "C"
