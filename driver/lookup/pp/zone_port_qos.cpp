// Smaller tables of the packet processors: the ingress zone hash and its AD,
// the port-LE translation TCAM and its AD, the QoS mode of a port-VLAN pair on
// both sides, the field map modes and the MVID table read side. The caller
// names every bucket, slot and index.
#include <iterator>

#include "pp_hash.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

constexpr u32 kZoneSlots = 4;

// Slot s of a zone bucket is word s: key field 3 - s.
struct zone_side {
  u16 reg;
  const kel_field_ref* keys;
};
const zone_side kZoneLeft{reg::IppZoneHashLeft, fld::IppZoneHashLeft_zoneHashLeftN};
const zone_side kZoneRight{reg::IppZoneHashRight, fld::IppZoneHashRight_zoneHashRightN};
const kel_field_ref& zone_field(const zone_side& s, u32 slot) { return s.keys[kZoneSlots - 1 - slot]; }

tev_status set_zone_key(u32 asic, const zone_side& s, const zone_hash_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  if (k->slot >= kZoneSlots) return ERR_ASIC_SW_PARAM;
  const tev::field_value key[] = {{zone_field(s, k->slot), k->key}};
  return tev::modify(asic, s.reg, {.entry = k->bucket}, key, on_fail::or_all);
}

// A slot past the bucket is refused with 0x2 before any access; the record
// changes only when the read worked.
tev_status get_zone_key(u32 asic, const zone_side& s, zone_hash_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  if (k->slot >= kZoneSlots) return ERR_ASIC_SW_PARAM;
  tev::entry_image img(s.reg);
  if (tev_status st = tev::reg_read(asic, s.reg, {.entry = k->bucket}, img.w)) return st;
  return tev::field_get(asic, zone_field(s, k->slot), img.w, &k->key);
}

tev_status zone_ad_entry(u32 asic, const zone_hash_ad& ad, u32* entry) {
  return pp::hash_ad_entry(asic, reg::IppZoneHashLeft, kZoneSlots, ad.side != 0, ad.bucket, ad.slot, entry);
}

// The port-LE translation TCAM: each host word carries its six fields in
// their bit places of the entry's X or Y word.
struct translation_field {
  kel_field_ref x, y;
  u32 shift;
  u32 mask;
};
const translation_field kTranslation[] = {
    {fld::IppPortLeTranslationTcam_maskedGpnX, fld::IppPortLeTranslationTcam_maskedGpnY, 16, 0xFFF},
    {fld::IppPortLeTranslationTcam_SVIForSCIX, fld::IppPortLeTranslationTcam_SVIForSCIY, 4, 0xFFF},
    {fld::IppPortLeTranslationTcam_secTagPresentX, fld::IppPortLeTranslationTcam_secTagPresentY, 3, 1},
    {fld::IppPortLeTranslationTcam_vnTagPresentX, fld::IppPortLeTranslationTcam_vnTagPresentY, 2, 1},
    {fld::IppPortLeTranslationTcam_sciInPnX, fld::IppPortLeTranslationTcam_sciInPnY, 1, 1},
    {fld::IppPortLeTranslationTcam_allowVnTagX, fld::IppPortLeTranslationTcam_allowVnTagY, 0, 1},
};

// QoS mode of a port-VLAN pair: each record word is cut to 16 bits.
template <typename Record>
struct qos_field {
  kel_field_ref field;
  u32 Record::*member;
};
const qos_field<ipp_qos_mode_port_vlan> kIppQos[] = {
    {fld::IppQosModePortVlan_useLeDefault, &ipp_qos_mode_port_vlan::useLeDefault},
    {fld::IppQosModePortVlan_fallbackProfileLabel, &ipp_qos_mode_port_vlan::fallbackProfileLabel},
    {fld::IppQosModePortVlan_mutationTableIndex, &ipp_qos_mode_port_vlan::mutationTableIndex},
    {fld::IppQosModePortVlan_qosPriority, &ipp_qos_mode_port_vlan::qosPriority},
    {fld::IppQosModePortVlan_qosLabel, &ipp_qos_mode_port_vlan::qosLabel},
};
const qos_field<epp_qos_mode_port_vlan> kEppQos[] = {
    {fld::EppQosModePortVlan_qosPriority, &epp_qos_mode_port_vlan::qosPriority},
    {fld::EppQosModePortVlan_translationTableIndex, &epp_qos_mode_port_vlan::translationTableIndex},
};

template <typename Record, size_t N>
tev_status set_qos(u32 asic, u16 reg_id, u32 index, const Record* rec, const qos_field<Record> (&fields)[N]) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_value values[N];
  for (size_t i = 0; i < N; ++i)
    values[i] = tev::field_value(fields[i].field, static_cast<u16>(rec->*fields[i].member));
  return tev::modify(asic, reg_id, {.entry = index}, values, on_fail::or_all);
}

template <typename Record, size_t N>
tev_status get_qos(u32 asic, u16 reg_id, u32 index, Record* rec, const qos_field<Record> (&fields)[N]) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(reg_id);
  if (tev_status st = tev::reg_read(asic, reg_id, {.entry = index}, img.w)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (const qos_field<Record>& f : fields) {
    u16 v = 0;
    const tev_status got = tev::field_get(asic, f.field, img.w, &v);
    if (got == ERR_ASIC_SW_OK) rec->*f.member = v;
    st |= got;
  }
  return st;
}

// Map modes: a 2-bit code per packet field, fields 0..15 in fieldDef0 and
// 16..31 in fieldDef1; all four entries hold the same words.
constexpr u32 kMapModes = 4;
constexpr u32 kFieldsPerWord = 16;
constexpr u32 kCodeMask = 3;

struct map_mode_regs {
  u16 reg;
  kel_field_ref def[2];  // fields 0..15, fields 16..31
};
const map_mode_regs kIppMapMode{reg::IppMapModeReg,
                                {fld::IppMapModeReg_fieldDef0, fld::IppMapModeReg_fieldDef1}};
const map_mode_regs kEppMapMode{reg::EppMapModeReg,
                                {fld::EppMapModeReg_fieldDef0, fld::EppMapModeReg_fieldDef1}};

// The code of packet field j: the first mode whose mask names it, else 0.
u32 code_of(const u32* mask, u32 j) {
  for (u32 k = 0; k < kMapModes; ++k)
    if ((mask[k] >> j) & 1) return k;
  return 0;
}

tev_status write_map_modes(u32 asic, const map_mode_regs& r, const u32* mask) {
  u32 def[2] = {};
  for (u32 j = 0; j < 2 * kFieldsPerWord; ++j)
    def[j / kFieldsPerWord] |= code_of(mask, j) << (2 * (j % kFieldsPerWord));
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < kMapModes; ++i)
    for (u32 half = 0; half < 2; ++half) st |= tev::field_write(asic, r.def[half], {.entry = i}, def[half]);
  return st;
}

// mask[i] names the packet fields whose code in entry i is i: the reverse of
// the write, which gives every entry the same codes. A word whose read failed
// adds nothing.
tev_status read_map_modes(u32 asic, const map_mode_regs& r, u32* mask) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < kMapModes; ++i) {
    mask[i] = 0;
    for (u32 half = 0; half < 2; ++half) {
      u32 def = 0;
      const tev_status got = tev::field_read(asic, r.def[half], {.entry = i}, &def);
      st |= got;
      if (got != ERR_ASIC_SW_OK) continue;
      for (u32 j = 0; j < kFieldsPerWord; ++j)
        if (((def >> (2 * j)) & kCodeMask) == i) mask[i] |= 1u << (half * kFieldsPerWord + j);
    }
  }
  return st;
}

tev_status map_mode_config(u32 asic, const map_mode_regs& r, u32 write, u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  return write ? write_map_modes(asic, r, mask) : read_map_modes(asic, r, mask);
}

}  // namespace

extern "C" {

tev_status tev_ipp_set_zone_key_left(u32 asic, u32, u32, const zone_hash_key* key) {
  return set_zone_key(asic, kZoneLeft, key);
}
tev_status tev_ipp_set_zone_key_right(u32 asic, u32, u32, const zone_hash_key* key) {
  return set_zone_key(asic, kZoneRight, key);
}
tev_status tev_ipp_get_zone_key_left(u32 asic, u32, u32, zone_hash_key* key) {
  return get_zone_key(asic, kZoneLeft, key);
}
tev_status tev_ipp_get_zone_key_right(u32 asic, u32, u32, zone_hash_key* key) {
  return get_zone_key(asic, kZoneRight, key);
}

// A non-zero raw word is written as it stands; else the zone id alone.
tev_status tev_ipp_set_zone_id_hash_ad(u32 asic, u32, u32, const zone_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = zone_ad_entry(asic, *ad, &entry)) return st;
  const tev::field_value id[] = {{fld::IppZoneHashAd_mappedZoneId, ad->mappedZoneId}};
  return pp::write_ad_word(asic, reg::IppZoneHashAd, entry, ad->raw_ad, id);
}

tev_status tev_ipp_get_zone_id_hash_ad(u32 asic, u32, u32, zone_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = zone_ad_entry(asic, *ad, &entry)) return st;
  tev::image_of<reg::IppZoneHashAd> img;
  if (tev_status st = tev::reg_read(asic, reg::IppZoneHashAd, {.entry = entry}, img.w)) return st;
  ad->raw_ad = img.w[0];
  return tev::field_get(asic, fld::IppZoneHashAd_mappedZoneId, img.w, &ad->mappedZoneId);
}

// The twelve fields of one entry from the X and Y words, all 0 when the key is
// not valid; the bits above them stay as read.
tev_status tev_ipp_set_port_translation_key(u32 asic, u32, u32, const port_translation_key* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_value values[2 * std::size(kTranslation)];
  size_t n = 0;
  for (const bool y : {false, true}) {
    const u32 word = y ? key->y : key->x;
    for (const translation_field& f : kTranslation)
      values[n++] =
          tev::field_value(y ? f.y : f.x, static_cast<u16>(key->valid ? (word >> f.shift) & f.mask : 0));
  }
  return tev::modify(asic, reg::IppPortLeTranslationTcam, {.entry = key->index}, values, n, on_fail::or_all);
}

tev_status tev_ipp_set_port_translation_ad(u32 asic, u32, u32, const port_translation_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value le[] = {
      {fld::IppPortLeTranslationTcamAd_derivedPortLeIndex, ad->valid ? ad->derivedPortLeIndex : u16{0}}};
  return tev::write_from_zero(asic, reg::IppPortLeTranslationTcamAd, {.entry = ad->index}, le,
                              on_fail::or_all);
}

// An index past the table is refused with 0x8 and no access.
tev_status tev_ipp_get_port_translation_ad(u32 asic, u32, u32, port_translation_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read_in_table(asic, fld::IppPortLeTranslationTcamAd_derivedPortLeIndex,
                                  {.entry = ad->index}, &ad->derivedPortLeIndex);
}

tev_status tev_ipp_set_qos_mode_port_vlan(u32 asic, u32, u32 index, const ipp_qos_mode_port_vlan* qos) {
  return set_qos(asic, reg::IppQosModePortVlan, index, qos, kIppQos);
}
tev_status tev_ipp_get_qos_mode_port_vlan(u32 asic, u32, u32 index, ipp_qos_mode_port_vlan* qos) {
  return get_qos(asic, reg::IppQosModePortVlan, index, qos, kIppQos);
}
tev_status tev_epp_set_qos_mode_port_vlan(u32 asic, u32, u32 index, const epp_qos_mode_port_vlan* qos) {
  return set_qos(asic, reg::EppQosModePortVlan, index, qos, kEppQos);
}
tev_status tev_epp_get_qos_mode_port_vlan(u32 asic, u32, u32 index, epp_qos_mode_port_vlan* qos) {
  return get_qos(asic, reg::EppQosModePortVlan, index, qos, kEppQos);
}
tev_status tev_ipp_get_num_qos_mode_port_vlan(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IppQosModePortVlan, count);
}
tev_status tev_epp_get_num_qos_mode_port_vlan(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::EppQosModePortVlan, count);
}

tev_status tev_ipp_mapmode_config(u32 asic, u32, u32 write, u32* mask) {
  return map_mode_config(asic, kIppMapMode, write, mask);
}
tev_status tev_epp_mapmode_config(u32 asic, u32, u32 write, u32* mask) {
  return map_mode_config(asic, kEppMapMode, write, mask);
}

// An index past the table is refused with 0x8 and no access.
tev_status tev_ipp_get_mvid(u32 asic, u32, u32 index, mvid_entry* mvid) {
  if (!mvid) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read_in_table(asic, fld::IppMvidTable_mvid, {.entry = index}, &mvid->mvid);
}
tev_status tev_ipp_get_num_mvid(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IppMvidTable, count);
}

}  // extern "C"
