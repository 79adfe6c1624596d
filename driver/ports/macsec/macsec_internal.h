// What the MACsec operations of the network-port block share: the engine
// instance of a direction, a port's enable bit, the value/mask form of the
// ingress lookup entries and the operations that other MACsec files call but
// the libraries do not export.
#pragma once
#include "regdb_ids.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace msc {

// Every access of the engine is at core 0. A direction's instance is the
// direction XOR 1; an instance the TLA coordinate cannot carry, or that would
// be the every-instance wildcard, is turned into one no block has, so that the
// access layer refuses it instead of reaching both engines.
constexpr u32 instance_of(macsec_direction direction) { return direction ^ 1u; }
constexpr u32 kIngress = 0;
constexpr u32 kEgress = 1;
constexpr u8 kNoInstance = 0xFE;
constexpr tev::at at(u32 instance, u32 entry = 0) {
  return {.core = 0,
          .tla = instance < tev::kAllTlas ? static_cast<u8>(instance) : kNoInstance,
          .inst = 0,
          .entry = entry};
}

// Free markers: all ones of the 7-bit port field and of the 6-bit port-SA field.
constexpr u32 kFreePort = 127;
constexpr u32 kFreePortSa = 63;

// A port's bit in MscCtl: bit p of portEnable0 below 32, p-32 of portEnable1
// up to 63, p-64 of portEnable2 from 64.
struct port_bit {
  kel_field_ref field;
  u64 mask;
};
port_bit port_bit_of(u32 port);

// Zero images written to count consecutive entries from stride * index; an
// entry number too large for the table is refused before any access.
tev_status zero_entries(u32 asic, u16 reg_id, u32 instance, u32 index, u32 stride, u32 count,
                        tev::on_fail policy);
// The entry stride * index + k, refused when it cannot name an entry.
tev_status entry_of(u32 index, u32 stride, u32 k, u32* out);

// An ingress ternary CAM entry: words 0 to 7 the X half, 8 to 15 the Y half.
// Value = Y and mask = X XOR Y word by word; X = value XOR mask and Y = value.
constexpr u32 kTcamHalfWords = 8;
void tcam_split(const u32* img, u32* value, u32* mask);
void tcam_join(const u32* value, const u32* mask, u32* img);

// The two hash-subkey values of an SA entry, four words each.
inline constexpr kel_field_ref kSubkey1[] = {
    fld::MscHashSubkeyTable_hashSubkey10, fld::MscHashSubkeyTable_hashSubkey11,
    fld::MscHashSubkeyTable_hashSubkey12, fld::MscHashSubkeyTable_hashSubkey13};
inline constexpr kel_field_ref kSubkey2[] = {
    fld::MscHashSubkeyTable_hashSubkey20, fld::MscHashSubkeyTable_hashSubkey21,
    fld::MscHashSubkeyTable_hashSubkey22, fld::MscHashSubkeyTable_hashSubkey23};
// Sets four hash-subkey words of an image; the OR of the sets.
inline tev_status set_subkey(u32 asic, const kel_field_ref (&fields)[4], const u32* words, u32* img) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < 4; ++i) st |= tev::field_set(asic, fields[i], words[i], img);
  return st;
}

}  // namespace msc

extern "C" {
// Writes the SA's MscSakAd entry from the key record, built from zero with
// XPN mode on.
tev_status macsec_dkx_write_sak(u32 asic, u32 instance, u32 sa, const macsec_key_info* key);
// Derives the SA's two hash-subkey values with the FIPS block of the instance
// and writes its MscHashSubkeyTable entry.
tev_status macsec_dkx_program_hash_subkey(u32 asic, u32 core, u32 sa, u32 instance,
                                          const macsec_key_info* key);
}
