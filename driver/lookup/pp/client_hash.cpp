// Client hash of the ingress packet processor: a left and a right bucket
// memory whose buckets hold four single-word keys (88 bits) or two
// double-word keys (176 bits), a 64-entry overflow TCAM, and one AD word per
// slot and per overflow entry. The caller names every side, bucket, slot and
// overflow entry; the driver computes no hash.
#include <cstring>
#include <iterator>

#include "pp_hash.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// The eleven 32-bit key fields of a bucket form one key area; key field n
// holds area bits 32n+31..32n.
constexpr u32 kKeyFields = 11;
constexpr u32 kSlotsPerBucket = 4;

// A bucket as the driver handles it: the type bits of the upper and lower
// halves, then key fields 10 down to 0, which is the key area most
// significant word first.
constexpr u32 kUpperType = 0;
constexpr u32 kLowerType = 1;
constexpr u32 kFirstKey = 2;
constexpr u32 kBucketFields = kFirstKey + kKeyFields;
struct bucket {
  u32 f[kBucketFields] = {};
  u32* area() { return f + kFirstKey; }
  const u32* area() const { return f + kFirstKey; }
};
constexpr u32 key_field_word(u32 n) { return kFirstKey + kKeyFields - 1 - n; }

struct side_regs {
  u16 reg;
  const kel_field_ref* key;   // key field n
  const kel_field_ref* type;  // type bit n: bit 1 tells the upper half, bit 0 the lower
};
const side_regs kLeft{reg::IppClientHashLeft, fld::IppClientHashLeft_clientHashLeftN,
                      fld::IppClientHashLeft_clientHashLeftKeyTypeKeyN};
const side_regs kRight{reg::IppClientHashRight, fld::IppClientHashRight_clientHashRightN,
                       fld::IppClientHashRight_clientHashRightKeyTypeKeyN};
const side_regs& side_of(u8 side) { return side ? kRight : kLeft; }

kel_field_ref field_of(const side_regs& s, u32 i) {
  if (i == kUpperType) return s.type[1];
  if (i == kLowerType) return s.type[0];
  return s.key[kKeyFields - 1 - (i - kFirstKey)];
}

// Where a key lies: its lowest key-area bit and width, and the type bit of
// its half with the value that names the key's kind (1 single, 0 double).
struct key_place {
  u32 lo;
  u32 bits;
  u32 type;
  u32 type_value;
};
// How a kind of key travels in the host's record: left-aligned in `words`
// words, the `pad` low bits below the key ignored on writes and read back 0.
struct key_form {
  const key_place* places;
  u32 count;
  u32 words;
  u32 pad;
};
constexpr key_place kSinglePlaces[] = {
    {264, 88, kUpperType, 1}, {176, 88, kUpperType, 1}, {88, 88, kLowerType, 1}, {0, 88, kLowerType, 1}};
constexpr key_place kDoublePlaces[] = {{176, 176, kUpperType, 0}, {0, 176, kLowerType, 0}};
constexpr key_form kSingle{kSinglePlaces, 4, 3, 8};
constexpr key_form kDouble{kDoublePlaces, 2, 6, 16};
constexpr u32 kMaxKeyWords = 6;

// Reads a bucket and takes every field out of it. A failed read takes nothing.
tev_status bucket_read(u32 asic, const side_regs& s, u32 index, bucket* out) {
  tev::entry_image img(s.reg);
  if (tev_status st = tev::reg_read(asic, s.reg, {.entry = index}, img.w)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < kBucketFields; ++i) st |= tev::field_get(asic, field_of(s, i), img.w, &out->f[i]);
  return st;
}

// Reads the bucket again and writes it back with the marked fields of value.
tev_status bucket_write(u32 asic, const side_regs& s, u32 index, const bucket& value,
                        const bool (&mask)[kBucketFields]) {
  tev::field_value fields[kBucketFields];
  size_t n = 0;
  for (u32 i = 0; i < kBucketFields; ++i)
    if (mask[i]) fields[n++] = tev::field_value(field_of(s, i), value.f[i]);
  return tev::modify(asic, s.reg, {.entry = index}, fields, n, on_fail::or_all);
}

// Places one key and its half's type bit into a bucket; the bits of a shared
// key field that belong to a neighbour keep what the bucket holds. A place
// past the bucket is refused with 0x2 before any access; a failed first read
// writes nothing (the neighbours' bits would be lost).
tev_status set_key(u32 asic, u8 side, u32 index, u32 place, const u32* key, const key_form& form) {
  if (place >= form.count) return ERR_ASIC_SW_PARAM;
  const side_regs& s = side_of(side);
  bucket v;
  if (tev_status st = bucket_read(asic, s, index, &v)) return st;
  const key_place& p = form.places[place];
  pp::copy_bits(v.area(), kKeyFields, p.lo, key, form.words, form.pad, p.bits);
  bool mask[kBucketFields] = {};
  for (u32 n = p.lo / 32; n <= (p.lo + p.bits - 1) / 32; ++n) mask[key_field_word(n)] = true;
  v.f[p.type] = p.type_value;
  mask[p.type] = true;
  return bucket_write(asic, s, index, v, mask);
}

// Cuts one key out of a bucket into the record's words, the bits below the
// key 0. A place past the bucket is refused with 0x2 before any access; the
// record is written only when the read worked.
tev_status get_key(u32 asic, u8 side, u32 index, u32 place, u32* key, const key_form& form) {
  if (place >= form.count) return ERR_ASIC_SW_PARAM;
  bucket v;
  if (tev_status st = bucket_read(asic, side_of(side), index, &v)) return st;
  const key_place& p = form.places[place];
  u32 out[kMaxKeyWords] = {};
  pp::copy_bits(out, form.words, form.pad, v.area(), kKeyFields, p.lo, p.bits);
  std::memcpy(key, out, form.words * sizeof(u32));
  return ERR_ASIC_SW_OK;
}

struct ad_regs {
  u16 reg;
  kel_field_ref le_index, priority;
};
const ad_regs kHashAd{reg::IppClientHashAd, fld::IppClientHashAd_clientLeIndex,
                      fld::IppClientHashAd_clientPriority};
const ad_regs kOvftAd{reg::IppClientOvftAd, fld::IppClientOvftAd_clientLeIndex,
                      fld::IppClientOvftAd_clientPriority};

// The priority and the LE index, unless a raw word stands in for them.
tev_status write_ad(u32 asic, const ad_regs& r, u32 entry, const client_ad& ad) {
  const tev::field_value fields[] = {{r.priority, static_cast<u16>(ad.clientPriority)},
                                     {r.le_index, ad.clientLeIndex}};
  return pp::write_ad_word(asic, r.reg, entry, ad.raw_ad, fields);
}

tev_status read_ad(u32 asic, const ad_regs& r, u32 entry, client_ad* ad) {
  tev::entry_image img(r.reg);
  if (tev_status st = tev::reg_read(asic, r.reg, {.entry = entry}, img.w)) return st;
  u16 priority = 0;
  tev_status st = tev::field_get(asic, r.priority, img.w, &priority);
  ad->clientPriority = priority ? 1 : 0;
  st |= tev::field_get(asic, r.le_index, img.w, &ad->clientLeIndex);
  ad->raw_ad = img.w[0];
  return st;
}

tev_status hash_ad_entry(u32 asic, const client_ad& ad, u32* entry) {
  return pp::hash_ad_entry(asic, reg::IppClientHashLeft, kSlotsPerBucket, ad.side != 0, ad.bucket, ad.slot,
                           entry);
}

// The overflow TCAM entry: each half holds a 176-bit value as two 88-bit
// parts, each of a 24-bit and two 32-bit fields. lo is the field's lowest bit
// in the host's six-word value; a single-word entry keeps to the upper part.
struct ovft_field {
  kel_field_ref x, y;
  u32 lo;
  u32 bits;
  bool lower;
};
const ovft_field kOvftFields[] = {
    {fld::IppClientHashOvft_dwUpperBits87To64X, fld::IppClientHashOvft_dwUpperBits87To64Y, 168, 24, false},
    {fld::IppClientHashOvft_dwUpperHalfBits63To32X, fld::IppClientHashOvft_dwUpperHalfBits63To32Y, 136, 32,
     false},
    {fld::IppClientHashOvft_dwUpperHalfBits31To0X, fld::IppClientHashOvft_dwUpperHalfBits31To0Y, 104, 32,
     false},
    {fld::IppClientHashOvft_dwLowerBits87To64X, fld::IppClientHashOvft_dwLowerBits87To64Y, 80, 24, true},
    {fld::IppClientHashOvft_dwLowerHalfBits63To32X, fld::IppClientHashOvft_dwLowerHalfBits63To32Y, 48, 32,
     true},
    {fld::IppClientHashOvft_dwLowerHalfBits31To0X, fld::IppClientHashOvft_dwLowerHalfBits31To0Y, 16, 32,
     true},
};
constexpr u32 kOvftWords = 6;

constexpr u32 ones(u32 bits) { return bits >= 32 ? ~0u : (1u << bits) - 1; }

// Hash polynomials of the client hash by family version.
constexpr u32 kPolySets[][4] = {
    {0x211, 0x233, 0x323, 0x287},
    {0x1F5, 0x1E1, 0x1FF, 0x1E4},
    {0x317, 0x323, 0x347, 0x387},
};
struct version_polys {
  u32 family_version;
  u32 set;
};
constexpr version_polys kVersionPolys[] = {
    {849, 0},  {912, 0}, {962, 0},  {993, 0},  {995, 0},  {1075, 0}, {1096, 0}, {1144, 0},
    {1193, 0}, {992, 1}, {1069, 1}, {1135, 1}, {1170, 1}, {1009, 2}, {1143, 2},
};
constexpr u32 kPolyCount = 4;

}  // namespace

extern "C" {

tev_status tev_ipp_set_client_hash_key_sw(u32 asic, u32, u32, const client_hash_key_sw* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  return set_key(asic, key->side, key->bucket, key->slot, key->key, kSingle);
}

tev_status tev_ipp_get_client_hash_key_sw(u32 asic, u32, u32, client_hash_key_sw* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  return get_key(asic, key->side, key->bucket, key->slot, key->key, kSingle);
}

tev_status tev_ipp_set_client_hash_key_dw(u32 asic, u32, u32, const client_hash_key_dw* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  return set_key(asic, key->side, key->bucket, key->half, key->key, kDouble);
}

tev_status tev_ipp_get_client_hash_key_dw(u32 asic, u32, u32, client_hash_key_dw* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  return get_key(asic, key->side, key->bucket, key->half, key->key, kDouble);
}

tev_status tev_ipp_set_client_hash_ad(u32 asic, u32, u32, const client_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = hash_ad_entry(asic, *ad, &entry)) return st;
  return write_ad(asic, kHashAd, entry, *ad);
}

tev_status tev_ipp_get_client_hash_ad(u32 asic, u32, u32, client_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = hash_ad_entry(asic, *ad, &entry)) return st;
  return read_ad(asic, kHashAd, entry, ad);
}

tev_status tev_ipp_set_client_ovft_ad(u32 asic, u32, u32, const client_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return write_ad(asic, kOvftAd, ad->slot, *ad);
}

tev_status tev_ipp_get_client_ovft_ad(u32 asic, u32, u32, client_ad* ad) {
  if (!ad) return ERR_ASIC_SW_NULL_PARAM;
  return read_ad(asic, kOvftAd, ad->slot, ad);
}

// Read-modify-write of one overflow entry: X and Y as the caller gives them,
// all ones when the entry is not valid; a single-word entry leaves the lower
// part as it was.
tev_status tev_ipp_set_client_ovft_key(u32 asic, u32, u32, const client_ovft_key* key) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_value fields[2 * std::size(kOvftFields)];
  size_t n = 0;
  for (const ovft_field& f : kOvftFields) {
    if (f.lower && key->single_word) continue;
    fields[n++] =
        tev::field_value(f.x, key->valid ? pp::bits_of(key->x, kOvftWords, f.lo, f.bits) : ones(f.bits));
    fields[n++] =
        tev::field_value(f.y, key->valid ? pp::bits_of(key->y, kOvftWords, f.lo, f.bits) : ones(f.bits));
  }
  return tev::modify(asic, reg::IppClientHashOvft, {.entry = key->index}, fields, n, on_fail::or_all);
}

// The four polynomials of the client hash of ASIC 0's family version.
tev_status tev_ipp_get_client_hash_poly(u32* poly, u32 count) {
  if (!poly) return ERR_ASIC_SW_NULL_PARAM;
  if (count < kPolyCount) return ERR_ASIC_SW_INVALID_PARAM;
  const u32 version = tev_get_asic_family_version(0);
  for (const version_polys& v : kVersionPolys) {
    if (v.family_version != version) continue;
    std::memcpy(poly, kPolySets[v.set], sizeof kPolySets[v.set]);
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

tev_status tev_ipp_get_num_client_hash_entries(u32 asic, u32 side, u32* count) {
  return tev::entry_count(asic, side ? reg::IppClientHashRight : reg::IppClientHashLeft, count);
}

u32 tev_ipp_get_num_client_hash_entries_per_bucket(void) { return kSlotsPerBucket; }

tev_status _tev_ipp_get_client_hash_bucket_size(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IppClientHashLeft, count);
}

tev_status tev_ipp_get_num_client_ovft_entries(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IppClientHashOvft, count);
}

tev_status tev_ipp_get_num_client_le(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::IppClientLeAd, count);
}

}  // extern "C"
