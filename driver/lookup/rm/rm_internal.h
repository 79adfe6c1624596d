// What the resource-manager, replication and SPAN files share.
#pragma once

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace rm {

// The station indirection range: station indexes 0xC000..0xC0FF name an entry
// of the indirection table instead of a station.
constexpr u32 kSiIndirFirst = 0xC000;
constexpr u32 kSiIndirLast = 0xC0FF;

// Replication bitmap bit of each of the nine host flags.
constexpr u8 kFlagBit[9] = {3, 2, 1, 0, 5, 4, 7, 6, 8};

inline u32 flags_to_bits(const rm_replication_flags& f) {
  u32 bits = 0;
  for (u32 i = 0; i < 9; ++i)
    if (f.flag[i]) bits |= 1u << kFlagBit[i];
  return bits;
}
inline void bits_to_flags(u32 bits, rm_replication_flags* f) {
  for (u32 i = 0; i < 9; ++i) f->flag[i] = (bits >> kFlagBit[i]) & 1;
}

// A caller's entry number. The access layer takes 0xFFFF as "every entry",
// so a write there would fill the whole table: it is refused like an entry
// past the table (no table here is that deep).
inline tev_status one_entry(u32 entry) {
  return entry >= tev::kAllEntries ? ERR_ASIC_SW_PARAM_OUT_OF_BOUND : ERR_ASIC_SW_OK;
}

// An entry read into a host record, field by field (a failed read leaves the
// record as it was), and a whole entry built from a record (nothing written
// when a value does not fit its field).
inline tev_status read_rows(u32 asic, u16 reg_id, u32 index, void* rec, const tev::record_field* rows,
                            size_t n) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg_id, {.entry = index}, rec, rows, n, tev::on_fail::stop);
}
inline tev_status write_rows(u32 asic, u16 reg_id, u32 index, const void* rec, const tev::record_field* rows,
                             size_t n) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = one_entry(index)) return st;
  return tev::write_record(asic, reg_id, {.entry = index}, rec, rows, n, tev::on_fail::stop);
}
template <size_t N>
tev_status read_rows(u32 asic, u16 reg_id, u32 index, void* rec, const tev::record_field (&rows)[N]) {
  return read_rows(asic, reg_id, index, rec, rows, N);
}
template <size_t N>
tev_status write_rows(u32 asic, u16 reg_id, u32 index, const void* rec, const tev::record_field (&rows)[N]) {
  return write_rows(asic, reg_id, index, rec, rows, N);
}

// Whether the ASIC number names a device the access layer has created.
inline bool asic_known(u32 asic) { return asic < tev_get_num_asics(asic); }

}  // namespace rm
