// Register and field access of the driver's blocks, by the generated
// (register, field) constants. Every access of these helpers is at core 0.
#pragma once

#include "kel_api.h"
#include "regdb_ids.h"

namespace tev {

// Coordinates below the register id; a wildcard selects every index.
struct at {
  u8 tla = 0;
  u16 inst = 0;
  u32 entry = 0;
};
constexpr u8 kAllTlas = KEL_WILDCARD_TLA;
constexpr u16 kAllInst = KEL_WILDCARD_INST;
constexpr u32 kAllEntries = KEL_WILDCARD_ENTRY;

// Register image large enough for one entry of any register of the family.
constexpr u32 kImageWords = 2048;
struct image {
  u32 w[kImageWords] = {};
};
// An all-zero image: the source of every zero-fill.
extern const image zero_image;

// A field value travels as 1, 2 or 4 bytes.
struct sized_value {
  u8 b;
  u16 h;
  u32 w;
  u32 size;
  explicit sized_value(u32 value, u32 bytes)
      : b(static_cast<u8>(value)), h(static_cast<u16>(value)), w(value), size(bytes) {}
  const void* ptr() const {
    return size == 1 ? static_cast<const void*>(&b) : size == 2 ? static_cast<const void*>(&h) : &w;
  }
};

inline tev_status reg_read(u32 asic, u16 reg_id, const at& c, void* img) {
  return asic_reg_read(asic, 0, c.tla, c.inst, c.entry, reg_id, img);
}
inline tev_status reg_write(u32 asic, u16 reg_id, const at& c, const void* img) {
  return asic_reg_write(asic, 0, c.tla, c.inst, c.entry, reg_id, img);
}
inline tev_status field_set(u32 asic, const kel_field_ref& f, u32 value, u32* img, u32 size = 4) {
  const sized_value v(value, size);
  return asic_reg_field_set(asic, f.reg, f.index, f.id, size, v.ptr(), img);
}
inline tev_status field_get(u32 asic, const kel_field_ref& f, const u32* img, u32* value) {
  return asic_reg_field_get(asic, f.reg, f.index, f.id, 4, value, img);
}
inline tev_status field_write(u32 asic, const kel_field_ref& f, const at& c, u32 value, u32 size = 4) {
  const sized_value v(value, size);
  return asic_reg_field_write(asic, 0, c.tla, c.inst, c.entry, f.reg, f.index, f.id, size, v.ptr());
}
inline tev_status field_read(u32 asic, const kel_field_ref& f, const at& c, u32* value) {
  return asic_reg_field_read(asic, 0, c.tla, c.inst, c.entry, f.reg, f.index, f.id, 4, value);
}

// One field and the value a step gives it.
struct field_value {
  kel_field_ref field;
  u32 value;
};

// Sets every field of the list in the image; the OR of the sets.
template <size_t N>
tev_status fields_set(u32 asic, const field_value (&fields)[N], u32* img, u32 size = 4) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const field_value& f : fields) st |= field_set(asic, f.field, f.value, img, size);
  return st;
}

// Access mode in which the access layer drives a co-simulation.
constexpr u8 kCosimMode = 3;

}  // namespace tev
