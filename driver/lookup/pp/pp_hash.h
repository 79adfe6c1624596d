// Helpers shared by the packet processors' two-sided hash tables (client,
// port-VLAN, zone): the AD entry of a slot, and bit ranges of keys held as
// most-significant-word-first arrays.
#pragma once

#include "tev_kit.h"

namespace pp {

// The AD entry of slot `slot` of bucket `bucket`: the left side's entries come
// first (slots per bucket times the bucket count), the right side's follow.
// A slot past its bucket is refused with 0x2 and a bucket past the table with
// 0x8, before any access: formed unchecked, either would name another slot's
// AD entry and overwrite it.
inline tev_status hash_ad_entry(u32 asic, u16 bucket_reg, u32 slots, bool right, u32 bucket, u32 slot,
                                u32* entry) {
  u32 buckets = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, bucket_reg, &buckets)) return st;
  if (slot >= slots) return ERR_ASIC_SW_PARAM;
  if (bucket >= buckets) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *entry = (right ? slots * buckets : 0) + slots * bucket + slot;
  return ERR_ASIC_SW_OK;
}

// One AD word of a hash table: a non-zero raw word is written as it stands;
// else the entry is built from zero with the fields. Nothing is read.
template <size_t N>
tev_status write_ad_word(u32 asic, u16 reg_id, u32 entry, u32 raw, const tev::field_value (&fields)[N]) {
  if (raw) {
    tev::entry_image img(reg_id);
    img.w[0] = raw;
    return tev::reg_write(asic, reg_id, {.entry = entry}, img.w);
  }
  return tev::write_from_zero(asic, reg_id, {.entry = entry}, fields, tev::on_fail::or_all);
}

// Port-VLAN overflow keys: all-ones X and Y of an entry that holds no key
// (26-bit ingress, 24-bit egress keys), and the host's form of an ingress key
// word, which carries key bits 24 and 25 at bits 28 and 31.
constexpr u32 kIppPvOvftOnes = 0x3FFFFFF;
constexpr u32 kEppPvOvftOnes = 0xFFFFFF;
constexpr u32 kPvKeyLowBits = 0xFFFFFF;
constexpr u32 kPvKeyBit24 = 24, kPvKeyBit25 = 25;
constexpr u32 kPvHostBit24 = 28, kPvHostBit25 = 31;
constexpr u32 pv_ovft_to_host(u32 v) {
  return (v & kPvKeyLowBits) | ((v >> kPvKeyBit24) & 1) << kPvHostBit24 |
         ((v >> kPvKeyBit25) & 1) << kPvHostBit25;
}
constexpr u32 pv_ovft_from_host(u32 v) {
  return (v & kPvKeyLowBits) | ((v >> kPvHostBit24) & 1) << kPvKeyBit24 |
         ((v >> kPvHostBit25) & 1) << kPvKeyBit25;
}

// Bit strings of n words, most significant word first: bit 0 is bit 0 of
// w[n - 1]. The words of a host key record and the key fields of a bucket are
// both held this way.
inline bool bit_at(const u32* w, u32 n, u32 bit) { return (w[n - 1 - bit / 32] >> (bit % 32)) & 1; }
inline void put_bit(u32* w, u32 n, u32 bit, bool v) {
  u32& word = w[n - 1 - bit / 32];
  const u32 m = 1u << (bit % 32);
  word = v ? word | m : word & ~m;
}

// Copies count bits of src (from bit src_lo up) to dst (from bit dst_lo up).
inline void copy_bits(u32* dst, u32 dst_n, u32 dst_lo, const u32* src, u32 src_n, u32 src_lo, u32 count) {
  for (u32 i = 0; i < count; ++i) put_bit(dst, dst_n, dst_lo + i, bit_at(src, src_n, src_lo + i));
}

// Up to 32 bits of src from bit lo up, as a number.
inline u32 bits_of(const u32* src, u32 n, u32 lo, u32 count) {
  u32 v = 0;
  for (u32 i = count; i-- > 0;) v = v << 1 | (bit_at(src, n, lo + i) ? 1u : 0u);
  return v;
}

}  // namespace pp
