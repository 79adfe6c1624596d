// Offload bank numbering: the visit-table index of a (core, bank type) and the
// event sub id of a pending learning offload queue.
#include <stdio.h>

#include <iterator>

#include "tev_api.h"
#include "tev_trace.h"

namespace {

// Visit-table slots per core.
constexpr u32 kSlotsPerCore = 8;

// Bank types with a slot of the visit table, in slot order; 10 is not used,
// 13 (NRU timestamps) has no slot on this ASIC.
constexpr u32 kBankTypeOfSlot[] = {7, 8, 9, 11, 12};

// The learning queues the offload interrupt reports, by event sub id.
constexpr u32 kLearningQueueOfBank[] = {0, 8};

}  // namespace

extern "C" {

tev_status tev_offload_get_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* index) {
  for (u32 slot = 0; slot < std::size(kBankTypeOfSlot); ++slot) {
    if (kBankTypeOfSlot[slot] != bank_type) continue;
    *index = core * kSlotsPerCore + slot;
    if (tev_print_enabled)
      tev_printf(TEV_PRINT_STREAM, stdout, "\nGET visit table entry, asic %d core %d bank_type %d visit table index: 0x%x\n",
                 static_cast<int>(asic), static_cast<int>(core), static_cast<int>(bank_type), *index);
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

tev_status tev_get_ofld_bank_type(u32 queue, u32* index, u8* bank) {
  for (u8 b = 0; b < std::size(kLearningQueueOfBank); ++b) {
    if (kLearningQueueOfBank[b] != queue) continue;
    if (!index || !bank) return ERR_ASIC_SW_NULL_PARAM;
    *index = 0;
    *bank = b;
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

}  // extern "C"
