// Registers and blocks named the way an engineer types them at the console,
// shared by the debug-by-name tools and the CSV dumps.
#pragma once
#include "kel_internal.h"

namespace kel {

// The tla_map record of the block a name belongs to, or null. Only the choice
// of where the scan starts ignores the case of the first letter; the three
// block characters must then match exactly.
const tla_bucket* find_block(const char* name);

// Register id of a name, 0 when the variant has no register of that name.
u16 find_reg_id(const char* name);

// Field id of a field name, 0 when the family has no field of that name.
u32 find_field_id(const char* name);

// Calls fn(field index, field record) for each real field of the register in
// array order, skipping fillers (which keep their index); stops early, and
// returns false, when fn returns false.
template <typename Fn>
bool for_each_field(const reg_desc* r, Fn&& fn) {
  u32 seen = 0;
  for (u32 i = 0; seen < r->numFields; ++i) {
    const field_desc& f = r->fields[i];
    if (f.id == FIELD_ID_FILLER) continue;
    ++seen;
    if (!fn(static_cast<u16>(i), f)) return false;
  }
  return true;
}

}  // namespace kel
