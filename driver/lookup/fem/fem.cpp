// Forwarding-engine manager: which lookup engine serves which FPS lookup on
// which engine port (engine selectors and the XFC cross-connect), the FPS key
// selection tables, the learning-cache install values, and the capability
// record and AD layouts handed to the host.
#include <algorithm>

#include "fem_internal.h"

extern "C" {
// Learning-install values saved from the hardware, put back when learning is
// enabled again; one set for the whole process.
u32 l2_a_enable;
u32 l2_b_enable;
u32 l3_a_enable;
u32 l3_b_enable;
}

namespace {

using tev::on_fail;

// The reset is registered during static initialisation and zeroes all four saved install values,
// as if tev_fem_get_learning_control had never run.
const bool learning_reset_registered =
    tev::register_reset([](void*) { l2_a_enable = l2_b_enable = l3_a_enable = l3_b_enable = 0; });

// Lookups 0 to 16 are ingress lookups, the rest egress ones numbered from 17.
constexpr u32 kIngressFpsLookups = 17;
// ASEs 0 to 3 are bidirectional.
constexpr u32 kBidirAses = 4;
// Selector values of a detached engine.
constexpr u32 kXbaDetached = 8;
// These values are ORed into the selector by the set functions below, for example select | 8 for
// an XBA engine.
constexpr u32 kXbfDetached = 3;
// Cross-connect values of "no lookup" and "no engine".
constexpr u32 kNoLookup = 31;
// The skip functions write 31 to the key selector and 63 to the result selector.
constexpr u32 kNoEngine = 63;
// Key-selector entries of the FSE ports follow the ASE ports.
constexpr u32 kIngressFseBase = 32;
// Example: on egress, FSE 1 port 2 is key entry 16 + 1*4 + 2 = 22.
constexpr u32 kEgressFseBase = 16;
constexpr u32 kPortsPerEngine = 4;
// The key-selection TCAM's entry that never matches: X = 1, Y = 1.
constexpr u32 kKstcamInvalid[2] = {1, 1};
// Bytes of the learning-cache key (words 4 to 15 of the entry).
constexpr u32 kLearnKeyOffset = 16;
constexpr u32 kLearnKeyBytes = 48;

// Where a lookup sits in the cross-connect: its side (the TLA) and its number there.
struct lookup_place {
  u8 side;
  u32 local;
};
// Example: FPS lookup 5 is side 0, local 5; lookup 20 is side 1, local 20 - 17 = 3.
lookup_place place_of(u32 fps) {
  return fps < kIngressFpsLookups ? lookup_place{0, fps} : lookup_place{1, fps - kIngressFpsLookups};
}

// The two cross-connect writes: key selector, then (when it worked) result selector.
tev_status cross_connect(u32 asic, u8 side, u64 key_entry, u32 key_value, u64 result_entry,
                         u32 result_value) {
  u32 key = 0, result = 0;
  // Both entry numbers are computed before any write, so a failure there writes nothing. A failed
  // key write skips the result write, but a failed result write leaves the key selector already
  // changed.
  if (tev_status st = tev::computed_entry(key_entry, &key)) return st;
  if (tev_status st = tev::computed_entry(result_entry, &result)) return st;
  if (tev_status st =
          tev::field_write(asic, fld::XfcKeySelector_xfcSelector, {.tla = side, .entry = key}, key_value))
    return st;
  return tev::field_write(asic, fld::XfcResultSelector_xfcSelector, {.tla = side, .entry = result},
                          result_value);
}

// Each lookup owns two result entries; with result 0 or 1 they are 2*local and 2*local+1, for
// example local 3 with result 1 gives entry 7.
u64 result_entry(const lookup_place& p, u32 result) { return (u64{p.local} * 2) | result; }

// The learning-install fields of one layer.
struct install_fields {
  kel_field_ref a, b;
  // Points at the process-wide values that tev_fem_get_learning_control fills.
  const u32* saved_a;
  const u32* saved_b;
};
const install_fields kL2Install{fld::IgrPostProcConditionalAssignment_l2LearningCacheInstallA,
                                fld::IgrPostProcConditionalAssignment_l2LearningCacheInstallB, &l2_a_enable,
                                &l2_b_enable};
const install_fields kL3Install{fld::IgrPostProcConditionalAssignment_l3LearningCacheInstallA,
                                fld::IgrPostProcConditionalAssignment_l3LearningCacheInstallB, &l3_a_enable,
                                &l3_b_enable};

tev_status learning_control(u32 asic, const install_fields& f, u32 enable) {
  // Enabling writes back the values last saved by tev_fem_get_learning_control (zero if it never
  // ran, or after a test reset); disabling writes 0 to both fields.
  const tev::field_value v[] = {{f.a, enable ? *f.saved_a : 0u}, {f.b, enable ? *f.saved_b : 0u}};
  return tev::modify(asic, reg::IgrPostProcConditionalAssignment, {}, v, on_fail::stop);
}

// Fixed words of the capability record: words 0 to 24, 27 to 61, 63 to 67.
constexpr u32 kCapHead[25] = {94, 25, 26, 24,   16,  2, 4,  0, 7,  0, 2, 0, 2,
                              28, 16, 48, 1024, 128, 8, 17, 8, 25, 8, 3, 9};
// Copied to w27 onward by tev_get_fem_cap_attr_list; words 25, 26 and 62 are set separately.
constexpr u32 kCapMid[35] = {127,        25,         13,         0xFE00,     0xFEFF,     0xFF00,
                             0xFFFF,     0,          0,          0,          0,          0,
                             0,          2,          0x000E0000, 0x0003005E, 0x0019000C, 0x00100006,
                             0x000D001A, 0x00180000, 25,         16,         0x0054000C, 3,
                             0x00070020, 0x001C0000, 14,         0x00050008, 0x00120029, 0x00140000,
                             0x00140001, 0x00080000, 0x00100003, 0x00100007, 0x0010000C};
constexpr u32 kCapTail[5] = {24, 10, 9, 4, 4};
constexpr u16 kCapWord62 = 64;

// Family versions reported under another one's number; the two rules differ
// only in where the first members' versions go.
struct version_map {
  u32 from, to;
};
// Checked first, so a version listed here maps the same way under both rules.
constexpr version_map kVersionsBoth[] = {{1170, 1135}, {1069, 992}, {974, 962}};
// These versions map to the argument of mapped_family_version: 962 under one rule, 849 under the
// other.
constexpr u32 kFirstMembers[] = {849, 912};
constexpr u32 kRuleAFirst = 962;
constexpr u32 kRuleBFirst = 849;

u32 mapped_family_version(u32 first_to) {
  // Always reads ASIC 0's family version. A version found in neither table is returned unchanged.
  // Example: 1069 gives 992 under both rules, while 912 gives 962 with kRuleAFirst and 849 with
  // kRuleBFirst.
  const u32 v = tev_get_asic_family_version(0);
  for (const version_map& m : kVersionsBoth)
    if (m.from == v) return m.to;
  if (std::find(std::begin(kFirstMembers), std::end(kFirstMembers), v) != std::end(kFirstMembers))
    return first_to;
  return v;
}

}  // namespace

extern "C" {

// ---- Engine selection and cross-connect ----

tev_status tev_fem_asic_set_xba_ase(u32 asic, u32, u32 entry, u32 select, u32 detached) {
  // The core argument is ignored. Example: select 2 on a detached engine writes 2 | 8 = 10.
  return tev::field_write(asic, fld::XbaSeSel_selector, {.entry = entry},
                          select | (detached ? kXbaDetached : 0u));
}

tev_status tev_fem_asic_set_xfr_ase(u32 asic, u32 core, u32 entry, u32 select, u32 detached) {
  // The XFR form writes the same XBA selector.
  return tev_fem_asic_set_xba_ase(asic, core, entry, select, detached);
}

tev_status tev_fem_asic_set_xbf_fse(u32 asic, u32, u32 entry, u32 select, u32 detached) {
  // A detached FSE has 3 ORed into its selector value.
  return tev::field_write(asic, fld::XbfSeSel_selector, {.entry = entry},
                          select | (detached ? kXbfDetached : 0u));
}

tev_status tev_fem_asic_set_xfr_fse(u32 asic, u32 core, u32 entry, u32 select, u32 detached) {
  // The XFR form writes the same XBF selector.
  return tev_fem_asic_set_xbf_fse(asic, core, entry, select, detached);
}

tev_status tev_fem_asic_write_ase_lookup_info(u32 asic, u32, u32 fps, u32 result, u32 ase, u32 port) {
  const lookup_place p = place_of(fps);
  // The key entry is ase*4 + port on the lookup's side and receives the local lookup number. The
  // result entry receives ase in its low bits and port from bit 4. Example: ingress lookup 5,
  // result 1, ASE 2, port 3 writes 5 to key entry 11 and 0x32 to result entry 11.
  return cross_connect(asic, p.side, u64{ase} * kPortsPerEngine + port, p.local, result_entry(p, result),
                       ase | (port << 4));
}

tev_status tev_fem_asic_skip_ase_lookup(u32 asic, u32, u32 fps, u32 result, u32 ase, u32 port) {
  const lookup_place p = place_of(fps);
  // Uses the same entries as the write above but stores the no-lookup and no-engine values.
  return cross_connect(asic, p.side, u64{ase} * kPortsPerEngine + port, kNoLookup, result_entry(p, result),
                       kNoEngine);
}

tev_status tev_fem_asic_skip_fse_lookup(u32 asic, u32, u32 fps, u32 result, u32 fse, u32 port) {
  const lookup_place p = place_of(fps);
  const u32 base = p.side == 0 ? kIngressFseBase : kEgressFseBase;
  // FSE key entries follow the ASE ones. Example: egress lookup 20, FSE 1, port 0 uses key entry
  // 16 + 4 = 20 on side 1.
  return cross_connect(asic, p.side, base + u64{fse} * kPortsPerEngine + port, kNoLookup,
                       result_entry(p, result), kNoEngine);
}

tev_status tev_fem_asic_rw_ase_control_info(u32 asic, u32, u32 tla, u32 entry, u32 write, u32 rec[4]) {
  return fem::entry_access(asic, reg::AseControl, {.tla = tev::tla_of(tla), .entry = entry}, rec,
                           4 * sizeof(u32), write);
}

tev_status tev_fem_asic_rw_ase_control_searchportsel(u32 asic, u32, u32 tla, u32 entry, u32 write,
                                                     u8* value) {
  return tev::access(asic, fld::AseControl_searchPortSel, {.tla = tev::tla_of(tla), .entry = entry}, value,
                     write);
}

// ---- FPS key selection ----

tev_status tev_write_fps_kstcam(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  // Both directions move exactly the two-word entry size taken from kKstcamInvalid. The const_cast
  // is needed because the same entry_access call also serves reads.
  return fem::entry_access(asic, reg::FpsKeySelectionTcam, {.tla = tev::tla_of(tla), .entry = entry},
                           const_cast<void*>(image), sizeof kKstcamInvalid, 1);
}

tev_status tev_read_fps_kstcam(u32 asic, u32, u32 tla, u32 entry, void* image) {
  return fem::entry_access(asic, reg::FpsKeySelectionTcam, {.tla = tev::tla_of(tla), .entry = entry}, image,
                           sizeof kKstcamInvalid, 0);
}

tev_status tev_invalidate_fps_kstcam(u32 asic, u32, u32 tla, u32 entry) {
  // Writes X = 1, Y = 1, so the entry never matches.
  return tev::reg_write(asic, reg::FpsKeySelectionTcam, {.tla = tev::tla_of(tla), .entry = entry},
                        kKstcamInvalid);
}

tev_status tev_clear_fps_ks_tables(u32 asic, u32, u32 tla) {
  const tev::at every{.tla = tev::tla_of(tla), .entry = tev::kAllEntries};
  // All three tables of the TLA are written in full even if one write fails, and the statuses are
  // ORed.
  tev_status st = tev::reg_write(asic, reg::FpsKeySelectionTcam, every, kKstcamInvalid);
  st |= tev::reg_write(asic, reg::FpsKsMappingTable, every, tev::zero_image.w);
  st |= tev::reg_write(asic, reg::FpsKeyProfileTable, every, tev::zero_image.w);
  return st;
}

// The caller's image keeps the new profile index; it is written even when the
// index did not fit (the image then holds the old one).
tev_status tev_write_ks_mapping_with_profile_index(u32 asic, u32, u32 tla, u32 entry, u32* image,
                                                   u32 profile) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  // A null image is refused before any write. The field-set status is ORed with the write's
  // status, so a caller still sees a profile that did not fit although the write happened.
  const tev_status set = tev::field_set(asic, fld::FpsKsMappingTable_profileTblIndex, profile, image);
  return set | tev::reg_write(asic, reg::FpsKsMappingTable, {.tla = tev::tla_of(tla), .entry = entry}, image);
}

tev_status tev_write_ks_profile(u32 asic, u32, u32 tla, u32 entry, const void* image) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  return tev::reg_write(asic, reg::FpsKeyProfileTable, {.tla = tev::tla_of(tla), .entry = entry},
                        static_cast<const u32*>(image));
}

tev_status tev_rw_fps_ksmapping_gmrid(u32 asic, u32, u8 tla, u32 entry, u32 write, u8* gmr) {
  // Unlike the neighbouring functions, tla is used as given, without tev::tla_of.
  return tev::access(asic, fld::FpsKsMappingTable_gmrId, {.tla = tla, .entry = entry}, gmr, write);
}

tev_status tev_fem_write_fps_lookup_skip_table(u32 asic, u32, u8 tla, u32 entry, u32 word) {
  return tev::word_write<reg::FpsLookupSkipTable>(asic, {.tla = tla, .entry = entry}, word);
}

tev_status tev_fem_asic_fps_disable_fps(u32 asic, u32, u8 tla) {
  // Writes zeros to the TLA's whole FPS control register.
  return tev::reg_write(asic, reg::FpsControl, {.tla = tla}, tev::zero_image.w);
}

tev_status tev_get_num_entries_FpsKeySelectionTcam(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::FpsKeySelectionTcam, out);
}

tev_status tev_get_num_entries_FpsLookupSkipTable(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::FpsLookupSkipTable, out);
}

tev_status tev_get_num_entries_IgrLearningCacheBcam(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::IgrLearningCacheBcam, out);
}

tev_status tev_get_num_entries_FpsKsMappingTable(u32* out) {
  // Counts entries on ASIC 0, since the function takes no asic argument.
  return tev::entry_count(0, reg::FpsKsMappingTable, out);
}

// ---- Learning ----

tev_status tev_fem_get_learning_control(u32 asic) {
  tev::image_of<reg::IgrPostProcConditionalAssignment> img;
  // The register is read once and all four fields are taken from that image. A failed read returns
  // at once and leaves the saved values untouched, while a failed field extraction ORs in its
  // status and the rest continue.
  if (tev_status st = tev::reg_read(asic, reg::IgrPostProcConditionalAssignment, {}, img.w)) return st;
  tev_status st = tev::field_get(asic, kL2Install.a, img.w, &l2_a_enable);
  st |= tev::field_get(asic, kL2Install.b, img.w, &l2_b_enable);
  st |= tev::field_get(asic, kL3Install.a, img.w, &l3_a_enable);
  st |= tev::field_get(asic, kL3Install.b, img.w, &l3_b_enable);
  return st;
}

tev_status tev_fem_learning_control_l2(u32 asic, u32, u32 enable) {
  return learning_control(asic, kL2Install, enable);
}

tev_status tev_fem_learning_control_l3(u32 asic, u32, u32 enable) {
  return learning_control(asic, kL3Install, enable);
}

// The key bytes of the entry reach the caller even after a failed read (as
// zeroes); at most the 48 key bytes are copied, whatever nbytes asks.
tev_status tev_fem_fps_read_learning_cache_bcam(u32 asic, u32, u32 entry, u8* out, u32 nbytes) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::IgrLearningCacheBcam> img;
  const tev_status st = tev::reg_read(asic, reg::IgrLearningCacheBcam, {.entry = entry}, img.w);
  // When nbytes exceeds 48, only 48 bytes are copied; bytes of out past that are left as they
  // were, and nbytes 0 copies nothing.
  std::memcpy(out, reinterpret_cast<const u8*>(img.w) + kLearnKeyOffset, std::min(nbytes, kLearnKeyBytes));
  return st;
}

// ---- Sizes and capabilities ----

tev_status tev_get_mini_rewriter_max_fields(u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 256;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_max_size_of_rewrite_source(u32 asic, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  u32 w = 0;
  const tev_status st = tev::field_width_bits(asic, fld::FrwRewriteData0Table_rewriteDataWord, &w);
  // Example: a 64-bit word gives (64 >> 2) & 62 = 16. A width of 0 leaves 0, and the mask keeps
  // the result even and below 64.
  if (w) *out = (w >> 2) & 62;
  return st;
}

tev_status tev_get_num_of_data_index_modes(u32 asic, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  u32 w = 0;
  const tev_status st = tev::field_width_bits(asic, fld::FrwRewriteIndexMappingTable_dataIndexMode, &w);
  // Two to the power of the width, for example width 3 gives 8. Widths of 32 or more report 0
  // instead of shifting out of range.
  if (w) *out = w >= 32 ? 0 : 1u << w;
  return st;
}

// Lookups 0 to 16 are ingress lookups.
u32 tev_fem_is_ingress_fps(u32 fps) { return fps < kIngressFpsLookups; }
// ASEs 0 to 3 are bidirectional.
u32 tev_fem_is_bidir_ase(u32 ase) { return ase < kBidirAses; }

tev_status tev_get_fem_cap_attr_list(fem_cap_attr* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  u32 kstcam_entries = 0;
  // The entry count of ASIC 0's key-selection TCAM is fetched before cap is touched, so a failure
  // leaves the record unchanged.
  if (tev_status st = asic_get_reg_num_entries(0, reg::FpsKeySelectionTcam, &kstcam_entries)) return st;
  std::copy(std::begin(kCapHead), std::end(kCapHead), cap->w0);
  // Only the low part of words 25 and 72 is set (to 1); word 26 carries the TCAM entry count.
  cap->w25_low = 1;
  cap->w26 = kstcam_entries;
  std::copy(std::begin(kCapMid), std::end(kCapMid), cap->w27);
  cap->w62_low = kCapWord62;
  std::copy(std::begin(kCapTail), std::end(kCapTail), cap->w63);
  cap->w72_low = 1;
  // Word 73 reports the family version under the first rule, and words 74 and 75 under the second.
  cap->w73 = mapped_family_version(kRuleAFirst);
  cap->w74 = mapped_family_version(kRuleBFirst);
  cap->w75 = mapped_family_version(kRuleBFirst);
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_fem_cap_ad_attr_list(fem_cap_attr* cap) {
  // All four AD buffers must be present; otherwise nothing is copied.
  if (!cap || !cap->ad_one || !cap->ad_four || !cap->ad_eight || !cap->ad_sixteen)
    return ERR_ASIC_SW_NULL_PARAM;
  // Each buffer receives the full length of its tev_ad_taqtfq table, so it must be at least that
  // long.
  std::copy(std::begin(tev_ad_taqtfq_one), std::end(tev_ad_taqtfq_one), cap->ad_one);
  std::copy(std::begin(tev_ad_taqtfq_four), std::end(tev_ad_taqtfq_four), cap->ad_four);
  std::copy(std::begin(tev_ad_taqtfq_eight), std::end(tev_ad_taqtfq_eight), cap->ad_eight);
  std::copy(std::begin(tev_ad_taqtfq_sixteen), std::end(tev_ad_taqtfq_sixteen), cap->ad_sixteen);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
