// Port-VLAN hash of both packet processors: a left and a right bucket memory
// (ingress six 26-bit keys per bucket, egress four 25-bit keys), one AD word
// per slot, and a 64-entry overflow TCAM with its own AD. The caller names
// every side, bucket, slot and entry; the driver computes no hash.
#include "pp_hash.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

// The packed key word of one slot.
constexpr u32 kPartMask = 0xFFF;
constexpr u32 kPart1Shift = 12;
constexpr u32 kBit24 = 24;
constexpr u32 kBit25 = 25;

struct pv_buckets {
  u16 left, right;
  const kel_field_ref* left_keys;   // slot n
  const kel_field_ref* right_keys;  // slot n
  u32 slots;
  bool bit25;  // the slot holds key bit 25
};
const pv_buckets kIppBuckets{reg::IppPVHashLeft,
                             reg::IppPVHashRight,
                             fld::IppPVHashLeft_pvHashLeftN,
                             fld::IppPVHashRight_pvHashRightN,
                             6,
                             true};
const pv_buckets kEppBuckets{reg::EppPVHashLeft,
                             reg::EppPVHashRight,
                             fld::EppPVHashLeft_pvHashLeftN,
                             fld::EppPVHashRight_pvHashRightN,
                             4,
                             false};

u32 pack(const pv_hash_key& k, bool bit25) {
  u32 w = (k.part0 & kPartMask) | (k.part1 & kPartMask) << kPart1Shift | (k.bit24 & 1) << kBit24;
  if (bit25) w |= (k.bit25 & 1) << kBit25;
  return w;
}

// Packs the key into the record, then writes it into its slot (a
// read-modify-write of the bucket). A slot past the bucket is refused with
// 0x2 before any access, the packed word still returned in the record.
tev_status set_key(u32 asic, const pv_buckets& b, pv_hash_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  k->packed = pack(*k, b.bit25);
  if (k->slot >= b.slots) return ERR_ASIC_SW_PARAM;
  const tev::field_value key[] = {{(k->side ? b.right_keys : b.left_keys)[k->slot], k->packed}};
  return tev::modify(asic, k->side ? b.right : b.left, {.entry = k->bucket}, key, on_fail::or_all);
}

// The slot's packed word into the record (not split). A slot past the bucket
// is refused with 0x2 before any access; the record changes only when the
// read worked.
tev_status get_key(u32 asic, const pv_buckets& b, pv_hash_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  if (k->slot >= b.slots) return ERR_ASIC_SW_PARAM;
  tev::entry_image img(k->side ? b.right : b.left);
  if (tev_status st = tev::reg_read(asic, k->side ? b.right : b.left, {.entry = k->bucket}, img.w)) return st;
  return tev::field_get(asic, (k->side ? b.right_keys : b.left_keys)[k->slot], img.w, &k->packed);
}

constexpr tev::record_field kIppAd[] = {
    TEV_RECORD_FIELD(pv_hash_ad, nullVlan, fld::IppPVHashAd_nullVlan),
    TEV_RECORD_FIELD(pv_hash_ad, l3IfModeSubIfOrPv, fld::IppPVHashAd_l3IfModeSubIfOrPv),
    TEV_RECORD_FIELD(pv_hash_ad, qosModePv, fld::IppPVHashAd_qosModePv),
    TEV_RECORD_FIELD(pv_hash_ad, tVlan, fld::IppPVHashAd_tVlan),
    TEV_RECORD_FIELD(pv_hash_ad, natType, fld::IppPVHashAd_natType),
    TEV_RECORD_FIELD(pv_hash_ad, le_index, fld::IppPVHashAd_l3IfLeIndexOrQosPortVlanIndex),
};
// The ingress overflow AD carries no NAT type: written 0, never read back.
constexpr tev::record_field kIppOvftAd[] = {
    TEV_RECORD_FIELD(pv_hash_ad, nullVlan, fld::IppPVOvftAd_nullVlan),
    TEV_RECORD_FIELD(pv_hash_ad, l3IfModeSubIfOrPv, fld::IppPVOvftAd_l3IfModeSubIfOrPv),
    TEV_RECORD_FIELD(pv_hash_ad, qosModePv, fld::IppPVOvftAd_qosModePv),
    TEV_RECORD_FIELD(pv_hash_ad, tVlan, fld::IppPVOvftAd_tVlan),
    TEV_RECORD_FIELD(pv_hash_ad, le_index, fld::IppPVOvftAd_l3IfLeIndexOrQosPortVlanIndex),
};
constexpr tev::record_field kEppAd[] = {
    TEV_RECORD_FIELD(pv_hash_ad, natType, fld::EppPVHashAd_natType),
    TEV_RECORD_FIELD(pv_hash_ad, nullVlan, fld::EppPVHashAd_nullVlan),
    TEV_RECORD_FIELD(pv_hash_ad, le_index, fld::EppPVHashAd_l3IfLeIndexOrQosPVHashIndex),
    TEV_RECORD_FIELD(pv_hash_ad, qosModePv, fld::EppPVHashAd_qosModePV),
};
constexpr tev::record_field kEppOvftAd[] = {
    TEV_RECORD_FIELD(pv_hash_ad, natType, fld::EppPVOvftAd_natType),
    TEV_RECORD_FIELD(pv_hash_ad, nullVlan, fld::EppPVOvftAd_nullVlan),
    TEV_RECORD_FIELD(pv_hash_ad, le_index, fld::EppPVOvftAd_l3IfLeIndexOrQosPVHashIndex),
    TEV_RECORD_FIELD(pv_hash_ad, qosModePv, fld::EppPVOvftAd_qosModePV),
};

// The AD entry of the record's slot, checked as every hash AD entry is.
tev_status ad_entry(u32 asic, const pv_buckets& b, const pv_hash_ad& ad, u32* entry) {
  return pp::hash_ad_entry(asic, b.left, b.slots, ad.side != 0, ad.bucket, ad.slot, entry);
}

// Whole-entry AD write built from zero, or an AD read into the record.
template <size_t N>
tev_status write_ad(u32 asic, u16 reg_id, u32 entry, const pv_hash_ad& ad,
                    const tev::record_field (&rows)[N]) {
  return tev::write_record(asic, reg_id, {.entry = entry}, &ad, rows, on_fail::or_all);
}
template <size_t N>
tev_status read_ad(u32 asic, u16 reg_id, u32 entry, pv_hash_ad* ad, const tev::record_field (&rows)[N]) {
  return tev::read_record(asic, reg_id, {.entry = entry}, ad, rows, on_fail::stop);
}

template <size_t N>
tev_status set_hash_ad(u32 asic, const pv_buckets& b, u16 reg_id, const pv_hash_ad* ad,
                       const tev::record_field (&rows)[N]) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = ad_entry(asic, b, *ad, &entry)) return st;
  return write_ad(asic, reg_id, entry, *ad, rows);
}
template <size_t N>
tev_status get_hash_ad(u32 asic, const pv_buckets& b, u16 reg_id, pv_hash_ad* ad,
                       const tev::record_field (&rows)[N]) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = ad_entry(asic, b, *ad, &entry)) return st;
  return read_ad(asic, reg_id, entry, ad, rows);
}

// The LE index field of one overflow AD entry: 0 unless enabled.
tev_status set_ovft_le(u32 asic, const kel_field_ref& f, u32 index, const pv_ovft_ad_index* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  const u16 value = ad->enable ? static_cast<u16>(ad->le_index) : u16{0};
  return tev::field_write(asic, f, {.entry = index}, value);
}
// An index past the table is refused with 0x8 and no access.
tev_status get_ovft_le(u32 asic, const kel_field_ref& f, u32 index, pv_ovft_ad_index* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u16 value = 0;
  const tev_status st = tev::field_read_in_table(asic, f, {.entry = index}, &value);
  if (st == ERR_ASIC_SW_OK) ad->le_index = value;
  return st;
}

// Overflow keys come back in the form their writers take them: key bits 24
// and 25 at bits 28 and 31 (an egress key has neither).
tev_status get_ovft_key(u32 asic, u16 reg_id, const kel_field_ref& x, const kel_field_ref& y,
                        pv_ovft_key* k) {
  if (!k) return ERR_ASIC_SW_NULL_PARAM;
  tev::entry_image img(reg_id);
  if (tev_status st = tev::reg_read(asic, reg_id, {.entry = k->entry}, img.w)) return st;
  u32 vx = 0, vy = 0;
  const tev_status st = tev::field_get(asic, x, img.w, &vx) | tev::field_get(asic, y, img.w, &vy);
  if (st != ERR_ASIC_SW_OK) return st;
  k->x = pp::pv_ovft_to_host(vx);
  k->y = pp::pv_ovft_to_host(vy);
  return ERR_ASIC_SW_OK;
}

// The packed ingress AD word.
constexpr u32 kTVlanMask = 0xFFF;
constexpr u32 kTVlanShift = 1;
constexpr u32 kL3IfModeShift = 13;
constexpr u32 kQosModeShift = 14;
constexpr u32 kLeIndexShift = 15;
constexpr u32 kLeIndexLimit = 1u << 10;

}  // namespace

extern "C" {

tev_status tev_ipp_set_pv_hash_key(u32 asic, u32, u32, pv_hash_key* key) {
  return set_key(asic, kIppBuckets, key);
}
tev_status tev_epp_set_pv_hash_key(u32 asic, u32, u32, pv_hash_key* key) {
  return set_key(asic, kEppBuckets, key);
}
tev_status tev_ipp_get_pv_hash_key(u32 asic, u32, u32, pv_hash_key* key) {
  return get_key(asic, kIppBuckets, key);
}
tev_status tev_epp_get_pv_hash_key(u32 asic, u32, u32, pv_hash_key* key) {
  return get_key(asic, kEppBuckets, key);
}

// Splits a packed word into the key parts; the record's packed word stays.
tev_status tev_p2l_pv_hash_key(pv_hash_key* key, u32 packed) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  key->part0 = packed & kPartMask;
  key->part1 = (packed >> kPart1Shift) & kPartMask;
  key->bit24 = (packed >> kBit24) & 1;
  key->bit25 = (packed >> kBit25) & 1;
  return ERR_ASIC_SW_OK;
}

// Packs an ingress AD record into its hardware word; the NAT type is not
// packed. An LE index wider than its field is refused with 0x1000 and left 0
// in the word rather than spilling into the NAT type's bits.
tev_status tev_l2p_pv_hash_ad(const pv_hash_ad* ad, u32* word) {
  if (!ad || !word) return ERR_ASIC_SW_NULL_PARAM;
  const bool le_fits = ad->le_index < kLeIndexLimit;
  *word = (ad->nullVlan & 1u) | (ad->tVlan & kTVlanMask) << kTVlanShift |
          (ad->l3IfModeSubIfOrPv & 1u) << kL3IfModeShift | (ad->qosModePv & 1u) << kQosModeShift |
          (le_fits ? u32{ad->le_index} << kLeIndexShift : 0u);
  return le_fits ? ERR_ASIC_SW_OK : ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH;
}

tev_status tev_ipp_set_pv_hash_ad(u32 asic, u32, u32, const pv_hash_ad* ad) {
  return set_hash_ad(asic, kIppBuckets, reg::IppPVHashAd, ad, kIppAd);
}
tev_status tev_ipp_get_pv_hash_ad(u32 asic, u32, u32, pv_hash_ad* ad) {
  return get_hash_ad(asic, kIppBuckets, reg::IppPVHashAd, ad, kIppAd);
}
tev_status tev_epp_set_pv_hash_ad(u32 asic, u32, u32, const pv_hash_ad* ad) {
  return set_hash_ad(asic, kEppBuckets, reg::EppPVHashAd, ad, kEppAd);
}
tev_status tev_epp_get_pv_hash_ad(u32 asic, u32, u32, pv_hash_ad* ad) {
  return get_hash_ad(asic, kEppBuckets, reg::EppPVHashAd, ad, kEppAd);
}

// Overflow AD words: the record's slot is the overflow entry.
tev_status tev_ipp_set_pv_ovft_ad(u32 asic, u32, u32, const pv_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return write_ad(asic, reg::IppPVOvftAd, ad->slot, *ad, kIppOvftAd);
}
tev_status tev_ipp_get_pv_ovft_ad(u32 asic, u32, u32, pv_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return read_ad(asic, reg::IppPVOvftAd, ad->slot, ad, kIppOvftAd);
}
tev_status tev_epp_set_pv_ovft_ad(u32 asic, u32, u32, const pv_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return write_ad(asic, reg::EppPVOvftAd, ad->slot, *ad, kEppOvftAd);
}
tev_status tev_epp_get_pv_ovft_ad(u32 asic, u32, u32, pv_hash_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return read_ad(asic, reg::EppPVOvftAd, ad->slot, ad, kEppOvftAd);
}

tev_status tev_ipp_set_pvovft_ad(u32 asic, u32, u32 index, const pv_ovft_ad_index* ad) {
  return set_ovft_le(asic, fld::IppPVOvftAd_l3IfLeIndexOrQosPortVlanIndex, index, ad);
}
tev_status tev_ipp_get_pvovft_ad(u32 asic, u32, u32 index, pv_ovft_ad_index* ad) {
  return get_ovft_le(asic, fld::IppPVOvftAd_l3IfLeIndexOrQosPortVlanIndex, index, ad);
}
tev_status tev_epp_set_pvovft_ad(u32 asic, u32, u32 index, const pv_ovft_ad_index* ad) {
  return set_ovft_le(asic, fld::EppPVOvftAd_l3IfLeIndexOrQosPVHashIndex, index, ad);
}
tev_status tev_epp_get_pvovft_ad(u32 asic, u32, u32 index, pv_ovft_ad_index* ad) {
  return get_ovft_le(asic, fld::EppPVOvftAd_l3IfLeIndexOrQosPVHashIndex, index, ad);
}

tev_status tev_ipp_get_pv_ovft_key(u32 asic, u32, u32, pv_ovft_key* key) {
  return get_ovft_key(asic, reg::IppPVHashOvft, fld::IppPVHashOvft_pvHashOvftX,
                      fld::IppPVHashOvft_pvHashOvftY, key);
}
tev_status tev_epp_get_pv_ovft_key(u32 asic, u32, u32, pv_ovft_key* key) {
  return get_ovft_key(asic, reg::EppPVHashOvft, fld::EppPVHashOvft_pvHashOvftX,
                      fld::EppPVHashOvft_pvHashOvftY, key);
}

}  // extern "C"
