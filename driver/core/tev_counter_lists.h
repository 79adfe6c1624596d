// The per-block counter lists of the register dumps: rows {block, register-id
// list ended by REG_ID_END}, each table ended by a row named "NULL".
#pragma once
#include "tev_api.h"

namespace tev {

struct counter_block {
  const char* name;  // upper-case three-letter block token
  const u16* regs;
};
extern const counter_block tla_detail_counter_regs[];
extern const counter_block tla_drop_counter_regs[];
extern const counter_block tla_stats_counter_regs[];

}  // namespace tev
