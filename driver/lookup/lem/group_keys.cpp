// Group LE TCAMs of the ILE and ELE with their AD, and the writers of the
// packet processors' port-VLAN overflow keys.
#include <iterator>

#include "lookup/pp/pp_hash.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// The four key fields of a group TCAM word: lut, f04, f08, f16.
struct key_part {
  u32 shift;
  u32 mask;
};
constexpr key_part kParts[] = {{28, 0xF}, {24, 0xF}, {16, 0xFF}, {0, 0xFFFF}};

struct group_tcam {
  u16 tcam;
  kel_field_ref x[4], y[4];  // in the order of kParts
  u32 unused_x, unused_y;    // the words of an entry that is not valid
  u16 ad;
  kel_field_ref ad_index;
};
const group_tcam kIle{reg::IleGroupLeTcam,
                      {fld::IleGroupLeTcam_lut_X, fld::IleGroupLeTcam_f04_X, fld::IleGroupLeTcam_f08_X,
                       fld::IleGroupLeTcam_f16_X},
                      {fld::IleGroupLeTcam_lut_Y, fld::IleGroupLeTcam_f04_Y, fld::IleGroupLeTcam_f08_Y,
                       fld::IleGroupLeTcam_f16_Y},
                      0xFFFFFFFF,
                      0xFFFF0000,
                      reg::IleGroupLeTcamAD,
                      fld::IleGroupLeTcamAD_groupLeIndex};
const group_tcam kEle{reg::EleGroupLeTcam,
                      {fld::EleGroupLeTcam_lut_X, fld::EleGroupLeTcam_f04_X, fld::EleGroupLeTcam_f08_X,
                       fld::EleGroupLeTcam_f16_X},
                      {fld::EleGroupLeTcam_lut_Y, fld::EleGroupLeTcam_f04_Y, fld::EleGroupLeTcam_f08_Y,
                       fld::EleGroupLeTcam_f16_Y},
                      0,
                      0,
                      reg::EleGroupLeTcamAD,
                      fld::EleGroupLeTcamAD_groupLeIndex};

tev_status set_group_key(u32 asic, const group_tcam& t, const group_le_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  const u32 x = k->valid ? k->x : t.unused_x;
  const u32 y = k->valid ? k->y : t.unused_y;
  tev::field_value fields[2 * std::size(kParts)];
  for (size_t i = 0; i < std::size(kParts); ++i) {
    fields[i] = tev::field_value(t.x[i], (x >> kParts[i].shift) & kParts[i].mask);
    fields[std::size(kParts) + i] = tev::field_value(t.y[i], (y >> kParts[i].shift) & kParts[i].mask);
  }
  return tev::modify(asic, t.tcam, {.entry = k->tcam_index}, fields, std::size(fields), on_fail::or_all);
}

// The AD image: the group LE when valid, else 0.
tev::field_value group_ad(const group_tcam& t, const group_le_ad_entry& ad) {
  return tev::field_value(t.ad_index, ad.valid ? ad.group_le_index : u16{0});
}

// A TCAM entry past the AD table is refused with 0x8 and no access.
tev_status get_group_ad(u32 asic, const group_tcam& t, group_le_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read_in_table(asic, t.ad_index, {.entry = ad->tcam_index}, &ad->group_le_index);
}

// Only the lowest byte of a port-VLAN overflow key's valid word counts.
bool pv_key_valid(const pv_ovft_key& k) { return (k.valid & 0xFF) != 0; }

tev_status set_pv_key(u32 asic, u16 reg_id, const kel_field_ref& fx, const kel_field_ref& fy, u32 x, u32 y,
                      u32 entry) {
  const tev::field_value fields[] = {{fx, x}, {fy, y}};
  return tev::modify(asic, reg_id, {.entry = entry}, fields, on_fail::or_all);
}

}  // namespace

extern "C" {

tev_status tev_ile_set_group_key(u32 asic, u32, u32, const group_le_key* key) {
  return set_group_key(asic, kIle, key);
}
tev_status tev_ele_set_group_key(u32 asic, u32, u32, const group_le_key* key) {
  return set_group_key(asic, kEle, key);
}

tev_status tev_ile_set_group_le_ad(u32 asic, u32, u32, const group_le_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value index[] = {group_ad(kIle, *ad)};
  return tev::write_from_zero(asic, kIle.ad, {.entry = ad->tcam_index}, index, on_fail::or_all);
}

// ASIC 255 writes the same entry on every ASIC of the process, in order; a
// failed write does not stop the next.
tev_status tev_ele_set_group_le_ad(u32 asic, u32, u32, const group_le_ad_entry* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  constexpr u32 kEveryAsic = 255;
  const bool every = asic == kEveryAsic;
  const u32 first = every ? 0 : asic;
  const u32 end = every ? tev_get_num_asics(asic) : asic + 1;
  tev::entry_image img(kEle.ad);
  tev_status st = tev::field_set(asic == kEveryAsic ? 0 : asic, group_ad(kEle, *ad), img.w);
  for (u32 a = first; a < end; ++a) st |= tev::reg_write(a, kEle.ad, {.entry = ad->tcam_index}, img.w);
  return st;
}

tev_status tev_ile_get_group_le_ad(u32 asic, u32, u32, group_le_ad_entry* ad) {
  return get_group_ad(asic, kIle, ad);
}
tev_status tev_ele_get_group_le_ad(u32 asic, u32, u32, group_le_ad_entry* ad) {
  return get_group_ad(asic, kEle, ad);
}

tev_status tev_ile_get_num_group_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IleGroupLeAD, count);
}

// Ingress: key bits 24 and 25 come at bits 28 and 31 of the record's words.
tev_status tev_ile_set_pv_key(u32 asic, u32, u32, const pv_ovft_key* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  const bool valid = pv_key_valid(*key);
  const u32 x = valid ? pp::pv_ovft_from_host(key->x) : pp::kIppPvOvftOnes;
  const u32 y = valid ? pp::pv_ovft_from_host(key->y) : pp::kIppPvOvftOnes;
  return set_pv_key(asic, reg::IppPVHashOvft, fld::IppPVHashOvft_pvHashOvftX, fld::IppPVHashOvft_pvHashOvftY,
                    x, y, key->entry);
}

tev_status tev_ele_set_pv_key(u32 asic, u32, u32, const pv_ovft_key* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  const bool valid = pv_key_valid(*key);
  const u32 x = valid ? key->x & pp::kEppPvOvftOnes : pp::kEppPvOvftOnes;
  const u32 y = valid ? key->y & pp::kEppPvOvftOnes : pp::kEppPvOvftOnes;
  return set_pv_key(asic, reg::EppPVHashOvft, fld::EppPVHashOvft_pvHashOvftX, fld::EppPVHashOvft_pvHashOvftY,
                    x, y, key->entry);
}

}  // extern "C"
