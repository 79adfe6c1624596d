// HSH: the hashed exact-match lookup. Left and right key tables, the shared
// associated-data memory, global masks, control, MAB index bases, sub-region
// (SRIP) configuration, and the polynomial pairs the host hashes with. The
// host computes every hash and key itself.
#include "htm_engine.h"

namespace {

tev::at entry_at(u32 tla, u32 entry) { return {.tla = static_cast<u8>(tla), .entry = entry}; }

// One AD value in the memory's own order.
struct hsh_ad {
  u32 high;
  u32 low;
  u32 ext;
};
constexpr tev::record_field kAdRows[] = {TEV_RECORD_FIELD(hsh_ad, high, fld::HshTableAd_associatedDataH),
                                         TEV_RECORD_FIELD(hsh_ad, low, fld::HshTableAd_associatedDataL),
                                         TEV_RECORD_FIELD(hsh_ad, ext, fld::HshTableAd_associatedDataExt)};

// In half mode one AD word is given: an odd half_select puts it in the low
// word, an even one in the high word; the rest is 0.
hsh_ad ad_value(u32 half_mode, u32 half_enable, u32 half_select, const htm_ad_entry& ad) {
  if (half_mode && half_enable) return (half_select & 1) ? hsh_ad{0, ad.high, 0} : hsh_ad{ad.high, 0, 0};
  return {ad.high, ad.low, ad.ext >> 24};
}

struct hsh_words {
  u32 w[3];
};
#define HSH_TABLE_ROWS(T)                                     \
  {                                                           \
    TEV_RECORD_FIELD(hsh_words, w[0], fld::T##_hshWord0),     \
        TEV_RECORD_FIELD(hsh_words, w[1], fld::T##_hshWord1), \
        TEV_RECORD_FIELD(hsh_words, w[2], fld::T##_hshWord2)  \
  }
constexpr tev::record_field kLeftRows[] = HSH_TABLE_ROWS(HshTableLeft);
constexpr tev::record_field kRightRows[] = HSH_TABLE_ROWS(HshTableRight);
#undef HSH_TABLE_ROWS

constexpr tev::record_field kControlRows[] = {
    TEV_RECORD_FIELD(hsh_control_config, alternateMatchVal, fld::HshControl_alternateMatchVal),
    TEV_RECORD_FIELD(hsh_control_config, staticVioSel, fld::HshControl_staticVioSel),
    TEV_RECORD_FIELD(hsh_control_config, staticEntrySel, fld::HshControl_staticEntrySel),
    TEV_RECORD_FIELD(hsh_control_config, crcR, fld::HshControl_crcR),
    TEV_RECORD_FIELD(hsh_control_config, crcL, fld::HshControl_crcL)};

constexpr tev::record_field kSripRows[] = {
    TEV_RECORD_FIELD(hsh_srip_config, halChkKeyLowerHalf, fld::HshSripConfigReg_halChkKeyLowerHalf),
    TEV_RECORD_FIELD(hsh_srip_config, halChkKeyLowerWord, fld::HshSripConfigReg_halChkKeyLowerWord),
    TEV_RECORD_FIELD(hsh_srip_config, halfWide, fld::HshSripConfigReg_halfWide),
    TEV_RECORD_FIELD(hsh_srip_config, mabSize, fld::HshSripConfigReg_mabSize),
    TEV_RECORD_FIELD(hsh_srip_config, mabBase, fld::HshSripConfigReg_mabBase),
    TEV_RECORD_FIELD(hsh_srip_config, adPriority, fld::HshSripConfigReg_adPriority)};

// A 40-bit mask travels as two words, low word first.
u64 mask40(const u32 w[2]) { return u64{w[1]} << 32 | w[0]; }

// Selector 1, 2, 4 or 8 to its row of the polynomial table; 0 marks a selector
// outside the set.
constexpr u32 kPolyPairs = 5;
constexpr u32 kMaxSelector = 8;
constexpr u8 kSelectorRow[kMaxSelector + 1] = {0, 1, 2, 0, 3, 0, 0, 0, 4};

}  // namespace

extern "C" {

const u32 hash_unique_poly_table[4][5][2] = {
    {{0x5F, 0x63}, {0x65, 0x69}, {0x71, 0x87}, {0x8D, 0xA9}, {0xC3, 0xCF}},
    {{0x11F, 0x123}, {0x131, 0x13B}, {0x14F, 0x15B}, {0x161, 0x16B}, {0x16D, 0x173}},
    {{0x321, 0x339}, {0x347, 0x34D}, {0x355, 0x359}, {0x363, 0x37D}, {0x38D, 0x393}},
    {{0x51D, 0x527}, {0x52D, 0x541}, {0x547, 0x555}, {0x559, 0x563}, {0x56F, 0x571}},
};

// The same AD value into count consecutive entries from entry, ascending. An
// entry is written even when a set failed, and a failing entry does not stop
// the next one.
tev_status tev_write_hsh_entry_ad(u32 asic, u32, u32 tla, u32 entry, u32 count, u32 half_mode,
                                  u32 half_enable, u32 half_select, const htm_ad_entry* ad) {
  if (count == 0) return ERR_ASIC_SW_OK;
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const hsh_ad value = ad_value(half_mode, half_enable, half_select, *ad);
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < count; ++i)
    st |= tev::write_record(asic, reg::HshTableAd, entry_at(tla, entry + i), &value, kAdRows,
                            tev::on_fail::or_all);
  return st;
}

// High and low land only together; the ext word only when its get worked.
tev_status tev_read_hsh_entry_ad(u32 asic, u32, u32 tla, u32 entry, htm_ad_entry* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::HshTableAd> img;
  if (tev_status st = tev::reg_read(asic, reg::HshTableAd, entry_at(tla, entry), img.w)) return st;
  u32 high = 0, low = 0, ext = 0;
  const tev_status hl = tev::field_get(asic, fld::HshTableAd_associatedDataH, img.w, &high) |
                        tev::field_get(asic, fld::HshTableAd_associatedDataL, img.w, &low);
  if (hl != ERR_ASIC_SW_OK) return hl;
  out->high = high;
  out->low = low;
  if (tev_status st = tev::field_get(asic, fld::HshTableAd_associatedDataExt, img.w, &ext)) return st;
  out->ext = ext << 24;
  return ERR_ASIC_SW_OK;
}

// The entry is written even when a word did not fit its field (that field stays 0).
tev_status tev_write_entry_hsh_table_LR(u32 asic, u32, u32 tla, u32 entry, u32 left, const u32 in[3]) {
  if (!in) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at = entry_at(tla, entry);
  return left ? tev::write_record(asic, reg::HshTableLeft, at, in, kLeftRows, tev::on_fail::or_all)
              : tev::write_record(asic, reg::HshTableRight, at, in, kRightRows, tev::on_fail::or_all);
}

tev_status tev_read_entry_hsh_table_LR(u32 asic, u32, u32 tla, u32 entry, u32 left, u32 out[3]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at = entry_at(tla, entry);
  return left ? tev::read_record(asic, reg::HshTableLeft, at, out, kLeftRows, tev::on_fail::stop)
              : tev::read_record(asic, reg::HshTableRight, at, out, kRightRows, tev::on_fail::stop);
}

tev_status tev_write_hsh_gmr(u32 asic, u32, u32 tla, u32 entry, const u32 bit0[2], const u32 bit1[2]) {
  if (!bit0 || !bit1) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value masks[] = {{fld::HshGmr_gmrBit0, mask40(bit0)}, {fld::HshGmr_gmrBit1, mask40(bit1)}};
  return tev::field_writes(asic, entry_at(tla, entry), masks, tev::on_fail::or_all);
}

// Both masks are copied out whatever their reads answered (0 for a failed one).
tev_status tev_read_hsh_gmr(u32 asic, u32, u32 tla, u32 entry, u32 bit0[2], u32 bit1[2]) {
  if (!bit0 || !bit1) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at = entry_at(tla, entry);
  u64 m0 = 0, m1 = 0;
  const tev_status st = tev::field_read(asic, fld::HshGmr_gmrBit0, at, &m0) |
                        tev::field_read(asic, fld::HshGmr_gmrBit1, at, &m1);
  bit0[0] = static_cast<u32>(m0);
  bit0[1] = static_cast<u32>(m0 >> 32);
  bit1[0] = static_cast<u32>(m1);
  bit1[1] = static_cast<u32>(m1 >> 32);
  return st;
}

tev_status tev_write_hsh_control_config(u32 asic, u32, u32 tla, const hsh_control_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg::HshControl, entry_at(tla, 0), cfg, kControlRows, tev::on_fail::stop);
}

// The gets are made also after a failed read, from a zeroed image.
tev_status tev_read_hsh_control_config(u32 asic, u32, u32 tla, hsh_control_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::HshControl, entry_at(tla, 0), cfg, kControlRows, tev::on_fail::or_all);
}

tev_status tev_write_hsh_mab_index_base(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, fld::HshMabIndexBaseReg_indexBase, entry_at(tla, entry), *value);
}

tev_status tev_read_hsh_mab_index_base(u32 asic, u32, u32 tla, u32 entry, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::HshMabIndexBaseReg_indexBase, entry_at(tla, entry), value);
}

tev_status tev_write_hsh_srip_config(u32 asic, u32, u32 tla, u32 entry, hsh_srip_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_fields(asic, entry_at(tla, entry), cfg, kSripRows, tev::on_fail::or_all);
}

tev_status tev_read_hsh_srip_config(u32 asic, u32, u32 tla, u32 entry, hsh_srip_config* cfg) {
  if (!cfg) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_fields(asic, entry_at(tla, entry), cfg, kSripRows, tev::on_fail::or_all);
}

// The index is checked before the selector. A selector outside 1..8 is refused
// as invalid before it is used as a table index.
tev_status tev_get_hash_unique_poly_table(u32 selector, u32 index, u32* first, u32* second) {
  if (index >= kPolyPairs) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (selector > kMaxSelector || kSelectorRow[selector] == 0) return ERR_ASIC_SW_INVALID_PARAM;
  if (!first || !second) return ERR_ASIC_SW_NULL_PARAM;
  const u32* pair = hash_unique_poly_table[kSelectorRow[selector] - 1][index];
  *first = pair[0];
  *second = pair[1];
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
