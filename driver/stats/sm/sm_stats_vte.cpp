// The statistics offload: the statistics visit table (one entry per
// statistics bank copied to host memory), its update timer and busy status,
// and the index arithmetic the host sizes the table with.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

static_assert(sizeof(sm_stats_ofld_vte) == 24, "sm_stats_ofld_vte layout");

// The record's members in the order they are set; the entry's valid, BoB-valid
// and timer-select bits are not among them, so a write clears them.
#define STATS_VTE_ROW(member, f) TEV_RECORD_FIELD(sm_stats_ofld_vte, member, fld::CdeStatsVisitTable_##f)
constexpr tev::record_field kStatsVteRows[] = {STATS_VTE_ROW(bank_size, bankSize),
                                               STATS_VTE_ROW(counter1_size, counter1Size),
                                               STATS_VTE_ROW(counter0_size, counter0Size),
                                               STATS_VTE_ROW(num_counters, numCounters),
                                               STATS_VTE_ROW(bob_addr, bobAddr),
                                               STATS_VTE_ROW(src_base_addr, srcBaseAddr),
                                               STATS_VTE_ROW(dest_base_addr_hi, destBaseAddr32to63),
                                               STATS_VTE_ROW(dest_base_addr_lo, destBaseAddr0to31),
                                               STATS_VTE_ROW(word_align_mode, WordAlignMode)};
#undef STATS_VTE_ROW

constexpr u32 kStatsVisitTableSize = 256;

}  // namespace

extern "C" {

tev_status tev_sm_stats_ofld_access_vte(u32 asic, u32, u32 index, sm_stats_ofld_vte* rec, u32 write) {
  return tev::access_record(asic, reg::CdeStatsVisitTable, {.entry = index}, rec, kStatsVteRows, write);
}

tev_status tev_sm_stats_ofld_entry_valid(u32 asic, u32, u32 index, u8* valid, u32 write) {
  return tev::access(asic, fld::CdeStatsVisitTable_validEntry, {.entry = index}, valid, write);
}

tev_status tev_sm_stats_ofld_cleanup_vte(u32 asic, u32 skip) {
  if (skip != 0) return ERR_ASIC_SW_OK;
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::CdeStatsVisitTable, &n)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 index = 0; index < n; ++index) {
    sm_stats_ofld_vte empty{};
    st |= tev_sm_stats_ofld_access_vte(asic, 0, index, &empty, 1);
  }
  return st;
}

tev_status tev_stats_vte_mem_init(u32 asic) {
  return tev::reg_write(asic, reg::CdeStatsVisitTable, tev::kEveryEntry, tev::zero_image.w);
}

tev_status tev_sm_stats_ofld_reg_init(u32 asic, u32 timer) {
  if (tev_status st = tev_sm_stats_ofld_access_timer(asic, 0, &timer, 1)) return st;
  if (tev_status st = tev_sm_stats_ofld_access_pcie_sch(asic)) return st;
  return tev_sm_stats_ofld_word_swap(asic);
}

tev_status tev_sm_stats_ofld_access_timer(u32 asic, u32, u32* ticks, u32 write) {
  return tev::access(asic, fld::CdeStatUpdateTimer_timer, {}, ticks, write);
}

// A failed read leaves *busy as it was.
tev_status tev_ofld_get_offload_status(u32 asic, u32, u32 skip, u32* busy) {
  if (skip != 0) return ERR_ASIC_SW_OK;
  if (!busy) return ERR_ASIC_SW_NULL_PARAM;
  u32 status = 0;
  if (tev_status st = tev::field_read(asic, fld::CdeStatUpdateBusy_status, {}, &status)) return st;
  *busy = status != 0 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_stats_ofld_visit_table_size(u32* size) { return tev::answer(size, kStatsVisitTableSize); }

u32 tev_sm_valid_stats_ofld_vte_index(u32 index, u32 size) { return index < size / 2 ? 1 : 0; }

u32 tev_sm_get_stats_ofld_vte_index(u32 a, u32 b, u32 c) { return c + (a * b) / 2; }

tev_status tev_sm_get_vte_word_align_mode(u8* mode) { return tev::answer(mode, u8{1}); }

}  // extern "C"
