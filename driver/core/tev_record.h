// Record codec of the driver kit: a host record moved to and from a register
// entry through a table of rows, each naming a field, the width its value
// travels as and the record member that holds it.
//
//   constexpr tev::record_field kBlock[] = {
//       TEV_RECORD_FIELD(htm_block_config, accIndexSet1, fld::TsqBlock_accIndexSet1),
//       TEV_RECORD_FIELD(htm_block_config, accIndexSet0, fld::TsqBlock_accIndexSet0)};
//   tev::write_record(asic, reg::TsqBlock, at, blk, kBlock, tev::on_fail::stop);
//
// The member's size is the value's width (u8 travels as 1 byte, u32 as 4).
// The failure discipline is named at the call:
// - write_record builds the entry from zero and modify sets the rows into the
//   entry read, each by its write_rule (tev_kit.h);
// - read_record reads the entry and gets every row; on_fail::stop returns a
//   failed read's status at once, on_fail::or_all gets from a zeroed image and
//   ORs the read's status in;
// - write_fields and read_fields make one field access per row;
// - access_record is the read-or-write accessor over the first two, both with
//   on_fail::stop; read_first the same over a read and a modify().
// A get or a read stores a member only when it worked.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "tev_kit.h"

namespace tev {

struct record_field {
  kel_field_ref field;
  u8 bytes;    // 1, 2, 4 or 8: the member's size
  u16 offset;  // the member's offset in the record
};

#define TEV_RECORD_FIELD(record, member, f)                                                \
  ::tev::record_field {                                                                    \
    f, static_cast<u8>(sizeof(record::member)), static_cast<u16>(offsetof(record, member)) \
  }

namespace detail {

inline u64 member_load(const void* rec, const record_field& r) {
  const unsigned char* p = static_cast<const unsigned char*>(rec) + r.offset;
  auto load = [p](auto v) -> u64 {
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  switch (r.bytes) {
    case 1:
      return load(u8{});
    case 2:
      return load(u16{});
    case 8:
      return load(u64{});
    default:
      return load(u32{});
  }
}

inline field_value row_value(const void* rec, const record_field& r) {
  field_value v;
  v.field = r.field;
  v.value = member_load(rec, r);
  v.bytes = r.bytes;
  return v;
}

// Gets or reads one value in the row's width and stores it in the member when
// get(&value) worked.
template <typename Get>
tev_status member_store(void* rec, const record_field& r, Get&& get) {
  unsigned char* p = static_cast<unsigned char*>(rec) + r.offset;
  switch (r.bytes) {
    case 1:
      return get(reinterpret_cast<u8*>(p));
    case 2:
      return get(reinterpret_cast<u16*>(p));
    case 8:
      return get(reinterpret_cast<u64*>(p));
    default:
      return get(reinterpret_cast<u32*>(p));
  }
}

}  // namespace detail

// Sets every row's member into the image; the OR of the sets.
inline tev_status encode(u32 asic, const void* rec, const record_field* rows, size_t n, u32* img) {
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < n; ++i) st |= field_set(asic, detail::row_value(rec, rows[i]), img);
  return st;
}

// Gets every row's field from the image into its member; the OR of the gets.
inline tev_status decode(u32 asic, const u32* img, const record_field* rows, size_t n, void* rec) {
  tev_status st = ERR_ASIC_SW_OK;
  for (size_t i = 0; i < n; ++i)
    st |= detail::member_store(rec, rows[i],
                               [&](auto* out) { return field_get(asic, rows[i].field, img, out); });
  return st;
}

// The entry built from zero with the record's members, then written.
inline tev_status write_record(u32 asic, u16 reg_id, const at& c, const void* rec, const record_field* rows,
                               size_t n, write_rule rule) {
  entry_image img(reg_id);
  if (tev_status st = img.status()) return st;
  return detail::edit_and_write(asic, reg_id, c, img.w, rule,
                                [&](u32* w) -> tev_status { return encode(asic, rec, rows, n, w); });
}
template <size_t N>
tev_status write_record(u32 asic, u16 reg_id, const at& c, const void* rec, const record_field (&rows)[N],
                        write_rule rule) {
  return write_record(asic, reg_id, c, rec, rows, N, rule);
}

// The entry read, then every row got into the record.
inline tev_status read_record(u32 asic, u16 reg_id, const at& c, void* rec, const record_field* rows,
                              size_t n, on_fail policy) {
  entry_image img(reg_id);
  if (tev_status st = img.status()) return st;
  const tev_status read = reg_read(asic, reg_id, c, img.w);
  if (read != ERR_ASIC_SW_OK) {
    if (policy == on_fail::stop) return read;
    img.clear();
  }
  return read | decode(asic, img.w, rows, n, rec);
}
template <size_t N>
tev_status read_record(u32 asic, u16 reg_id, const at& c, void* rec, const record_field (&rows)[N],
                       on_fail policy) {
  return read_record(asic, reg_id, c, rec, rows, N, policy);
}

// Read-modify-write of the record's members into an entry, by the rule of
// modify(): fields the rows do not name keep what was read.
inline tev_status modify(u32 asic, u16 reg_id, const at& c, const void* rec, const record_field* rows,
                         size_t n, write_rule rule) {
  return modify(asic, reg_id, c, rule, [&](u32* w) -> tev_status { return encode(asic, rec, rows, n, w); });
}
template <size_t N>
tev_status modify(u32 asic, u16 reg_id, const at& c, const void* rec, const record_field (&rows)[N],
                  write_rule rule) {
  return modify(asic, reg_id, c, rec, rows, N, rule);
}

// The accessor shape of the table operations: a null record gives
// ERR_ASIC_SW_NULL_PARAM before any access; a non-zero write flag writes the
// record (built from zero, nothing written after a failed set), else the entry
// is read into it (a failed read returns its status with the record untouched).
inline tev_status access_record(u32 asic, u16 reg_id, const at& c, void* rec, const record_field* rows,
                                size_t n, u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return write ? write_record(asic, reg_id, c, rec, rows, n, on_fail::stop)
               : read_record(asic, reg_id, c, rec, rows, n, on_fail::stop);
}
template <size_t N>
tev_status access_record(u32 asic, u16 reg_id, const at& c, void* rec, const record_field (&rows)[N],
                         u32 write) {
  return access_record(asic, reg_id, c, rec, rows, N, write);
}

// The read-first record accessor: a null record gives ERR_ASIC_SW_NULL_PARAM
// before any access; the entry is read both ways (a failed read returns its
// status with nothing stored or written); a read gets the rows into the
// record, a write sets them into the entry read (nothing written after a
// refused value) and writes it back, the fields the rows do not name as read.
inline tev_status read_first(u32 asic, u16 reg_id, const at& c, void* rec, const record_field* rows, size_t n,
                             u32 write) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return write ? modify(asic, reg_id, c, rec, rows, n, on_fail::stop)
               : read_record(asic, reg_id, c, rec, rows, n, on_fail::stop);
}
template <size_t N>
tev_status read_first(u32 asic, u16 reg_id, const at& c, void* rec, const record_field (&rows)[N],
                      u32 write) {
  return read_first(asic, reg_id, c, rec, rows, N, write);
}

// Rows of a record that is a run of u32 words, word k to fields[k]: the rows
// of a key or mask image whose fields are one per word. Row k takes the field
// member of fields[k] (a generated family row).
template <size_t N, typename Row>
constexpr std::array<record_field, N> word_rows(const Row (&fields)[N]) {
  std::array<record_field, N> rows{};
  for (size_t k = 0; k < N; ++k) rows[k] = {fields[k].field, 4, static_cast<u16>(4 * k)};
  return rows;
}

// One field write per row, in row order.
template <size_t N>
tev_status write_fields(u32 asic, const at& c, const void* rec, const record_field (&rows)[N],
                        on_fail policy) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const record_field& r : rows) {
    st |= field_write(asic, detail::row_value(rec, r), c);
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}

// One field read per row, in row order, each into its member.
template <size_t N>
tev_status read_fields(u32 asic, const at& c, void* rec, const record_field (&rows)[N], on_fail policy) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const record_field& r : rows) {
    st |= detail::member_store(rec, r, [&](auto* out) { return field_read(asic, r.field, c, out); });
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}

}  // namespace tev
