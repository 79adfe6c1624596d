// The table-memory zero-fill list of the variant: generated at build time from
// the variant's register description by driver/gen/mem_zero_fill.cmake, from
// the rule in driver/core/mem_zero_fill.rule and the variant's own edits in
// driver/variants/<variant>/mem_zero_fill.edits.
#pragma once
#include "zemra_types.h"

// One table-wide write: every TLA instance, instance and entry the
// coordinates name (255 and 0xFFFF select all of a dimension).
struct tev_mem_fill {
  u16 reg_id;
  u8 tla;
  u8 cosim_skip;  // not written while the access layer drives a co-simulation
  u16 inst;
  u16 entry;
};

extern const tev_mem_fill tev_mem_zero_fill_list[];
extern const u32 tev_mem_zero_fill_count;
