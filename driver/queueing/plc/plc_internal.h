// What the policer-block files share: the QoS-label (markdown) table accessors,
// which the aggregate and micro-flow policers have in the same shape.
#pragma once
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace plc {

constexpr u32 kQosTables = 8;  // markdown tables 0 to 7 of a QoS-label table

// A table number past the eight is refused before any access; a label on the
// every-entry wildcard too (the field write would fill every label).
inline tev_status set_label(u32 asic, const kel_field_ref* family, u32 table, u32 label, u32 value) {
  u32 entry = 0;
  if (table >= kQosTables) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (tev_status st = tev::computed_entry(label, &entry)) return st;
  return tev::field_write(asic, family[table], {.entry = entry}, value);
}

// The low byte of the field into *value.
inline tev_status get_label(u32 asic, const kel_field_ref* family, u32 table, u32 label, u8* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  if (table >= kQosTables) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u32 v = 0;
  const tev_status st = tev::field_read(asic, family[table], {.entry = label}, &v);
  if (st == ERR_ASIC_SW_OK) *value = static_cast<u8>(v);
  return st;
}

// Table 0 of every label i = map[i]; the first failing write ends the walk.
inline tev_status set_map(u32 asic, const kel_field_ref& table0, const u32* map) {
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  u32 labels = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, table0.reg, &labels)) return st;
  for (u32 i = 0; i < labels; ++i)
    if (tev_status st = tev::field_write(asic, table0, {.entry = i}, map[i])) return st;
  return ERR_ASIC_SW_OK;
}

}  // namespace plc
