// Record rows shared by the ingress and stack queue-system operations.
#pragma once
#include "tev_api.h"
#include "tev_record.h"

namespace qim {

// The word-6 rule of a queue configuration: non-zero turns the queue on.
inline u32 queue_on(const qim_queue_cfg& cfg) { return cfg.enable ? 1 : 0; }

// The caller's entry numbers are coordinates, never the access layer's
// every-entry wildcard (the kit's guard).
using tev::one_entry;

// An all-zero image written at one entry of each listed register in turn; the
// first failure ends the clear. The every-entry wildcard is refused.
template <typename Range>
tev_status clear_at(u32 asic, const Range& regs, u32 entry) {
  if (tev_status st = tev::check({one_entry(entry)})) return st;
  return tev::each(regs, tev::on_fail::stop, [&](u16 reg_id) {
    return tev::reg_write(asic, reg_id, {.entry = entry}, tev::zero_image.w);
  });
}

// The entry count of a register as the getters give it; zero_first stores 0
// before asking.
inline tev_status entry_count(u32 asic, u16 reg_id, u32* count, bool zero_first) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  if (zero_first) *count = 0;
  return asic_get_reg_num_entries(asic, reg_id, count);
}

}  // namespace qim
