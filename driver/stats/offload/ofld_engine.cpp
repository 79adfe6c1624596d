// The CDE data-offload engine: bank numbering (the visit-table index of a
// (core, bank type) and the event sub id of a pending learning queue), the
// visit-table entries, and the engine's bring-up: descriptor memory, tick
// period and offload timers, engine and queue enables.
#include <iterator>

#include "ofld_internal.h"

namespace {

using tev::on_fail;

// Bank types with a slot of the visit table, in slot order; 10 is not used,
// 13 (NRU timestamps) has no slot on this ASIC.
constexpr u32 kBankTypeOfSlot[] = {OFLD_BANK_L2_LEARNING, OFLD_BANK_TIMESTAMPS, OFLD_BANK_NETFLOW,
                                   OFLD_BANK_EGR_TIMESTAMPS, OFLD_BANK_NIF_TIMESTAMPS};

// The learning queues the offload interrupt reports, by event sub id.
constexpr u32 kLearningQueueOfBank[] = {0, 8};

static_assert(sizeof(offload_vte_entry) == 64, "offload_vte_entry is sixteen words");

// The record's words that travel to and from a visit-table entry, in the
// order the entry is built; the entry's queue is written with the index
// itself, not with queue_num, and read back into queue_num.
#define VTE_ROW(member, f) TEV_RECORD_FIELD(offload_vte_entry, member, fld::CdeDataOfldVisitTable_##f)
constexpr tev::record_field kVteRows[] = {VTE_ROW(rd_clr, rdClr),
                                          VTE_ROW(src_size_reg_valid, srcSizeRegValid),
                                          VTE_ROW(offload_prio, ofldTimer),
                                          VTE_ROW(xfr_size, xfrSize),
                                          VTE_ROW(src_size_reg_addr, srcSizeRegAddr),
                                          VTE_ROW(src_base_addr, srcBaseAddr)};
constexpr tev::record_field kVteQueueRow = VTE_ROW(queue_num, queue);
#undef VTE_ROW

tev::at entry_at(u32 index) { return {.entry = index}; }

// Offload timers by priority: low, medium and high, then the slowest.
struct timer_row {
  u32 timer;
  u32 ticks;
  const char* failure;
};
constexpr timer_row kTimers[] = {{0, 250, "data offload set low prio timer failed"},
                                 {1, 10, "data offload set med prio timer failed"},
                                 {2, 1, "data offload set high prio timer failed"},
                                 {3, 0xFFFFFFFF, "data offload set high prio timer failed"}};

// The timer tick is a millisecond of the ASIC clock (MHz), kept within the
// 20-bit tick-period field; a co-simulation ticks every 2 cycles.
constexpr u32 kMaxFrequencyMhz = 1000;
constexpr u32 kCosimTickPeriod = 2;

// Queues 1 to 4 and 9 to 12: the internal banks of both cores.
constexpr u32 kInternalQueues = 0x1E1E;

tev_status zero_descriptor_memory(u32 asic) {
  return tev::reg_write(asic, reg::CdePteDataOffloadTxDescMem, tev::kEveryEntry, tev::zero_image.w);
}

}  // namespace

extern "C" {

tev_status tev_offload_get_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* index) {
  for (u32 slot = 0; slot < std::size(kBankTypeOfSlot); ++slot) {
    if (kBankTypeOfSlot[slot] != bank_type) continue;
    if (!index) return ERR_ASIC_SW_NULL_PARAM;
    *index = core * ofld::kSlotsPerCore + slot;
    OFLD_PRINT("\nGET visit table entry, asic %d core %d bank_type %d visit table index: 0x%x\n",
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

// ---- Visit-table entries ----

// A write leaves validEntry as the entry held it: validity has operations of
// its own.
tev_status tev_ofld_access_data_vte(u32 asic, u32 index, offload_vte_entry* entry, u32 write) {
  if (!entry) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c = entry_at(index);
  tev_status st = ERR_ASIC_SW_OK;
  if (write) {
    if (tev_status first = tev::field_write(asic, fld::CdeDataOfldVisitTable_queue, c, u32{0})) return first;
    st = tev::modify(asic, reg::CdeDataOfldVisitTable, c, tev::clear_and_go_on, [&](u32* img) -> tev_status {
      return tev::encode(asic, entry, kVteRows, std::size(kVteRows), img) |
             tev::field_set(asic, fld::CdeDataOfldVisitTable_queue, static_cast<u16>(index), img);
    });
  } else {
    tev::image_of<reg::CdeDataOfldVisitTable> img;
    if (tev_status read = tev::reg_read(asic, reg::CdeDataOfldVisitTable, c, img.w)) return read;
    st = tev::decode(asic, img.w, kVteRows, std::size(kVteRows), entry);
    st |= tev::decode(asic, img.w, &kVteQueueRow, 1, entry);
  }
  if (st != ERR_ASIC_SW_OK) return st;
  tev_ofld_print_vte(entry);
  return ERR_ASIC_SW_OK;
}

void tev_ofld_print_vte(const offload_vte_entry* e) {
  if (!e) return;
  OFLD_PRINT("VTE entry");
  OFLD_PRINT("=========");
  OFLD_PRINT("\tstart_addr_hi 0x%0x, start_addr_lo 0x%0x\n", e->start_addr_hi, e->start_addr_lo);
  OFLD_PRINT("\twr_ptr_hi 0x%0x, wr_ptr_lo 0x%0x\n", e->wr_ptr_hi, e->wr_ptr_lo);
  OFLD_PRINT("\trd_ptr_hi 0x%0x, rd_ptr_lo 0x%0x\n", e->rd_ptr_hi, e->rd_ptr_lo);
  OFLD_PRINT("\tnum_entries %d, rd_clr %d, ofld_prio %d\n", static_cast<int>(e->num_entries),
             static_cast<int>(e->rd_clr), static_cast<int>(e->offload_prio));
  OFLD_PRINT("\tsrc_base_addr 0x%0x, queue_num %d, status %d\n", e->src_base_addr,
             static_cast<int>(e->queue_num), static_cast<int>(e->status));
  OFLD_PRINT("\tsrc_size_reg_valid %d, src_size_reg_addr 0x%0x\n", static_cast<int>(e->src_size_reg_valid),
             e->src_size_reg_addr);
  OFLD_PRINT("\tvalid %d, xfr_size %d\n", static_cast<int>(e->valid), static_cast<int>(e->xfr_size));
}

// A failed read leaves *valid as it was.
tev_status tev_ofld_access_vte_valid(u32 asic, u32 index, u8* valid, u32 write) {
  if (!valid) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref f = fld::CdeDataOfldVisitTable_validEntry;
  if (write) return tev::field_write(asic, f, entry_at(index), *valid);
  u8 v = 0;
  if (tev_status st = tev::field_read(asic, f, entry_at(index), &v)) return st;
  *valid = v == 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_set_visit_table_valid(u32 asic, u32 core, u32 bank_type) {
  u32 index = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, core, bank_type, &index)) return st;
  return tev::field_write(asic, fld::CdeDataOfldVisitTable_validEntry, entry_at(index), u8{1});
}

tev_status tev_ofld_access_vte_base_address(u32 asic, u32 index, u32* address, u32 write) {
  return tev::access(asic, fld::CdeDataOfldVisitTable_srcBaseAddr, entry_at(index), address, write);
}

tev_status tev_offload_enable_visit_table_entry(u32 asic, u32 core, u32 index, u32) {
  const tev_status st = asic_ofld_enable_desc_entry(asic, core, index & 0xFFFF);
  return st | tev::field_write(asic, fld::CdeDataOfldVisitTable_validEntry, entry_at(index & 0xFFFF), u8{1});
}

tev_status tev_offload_disable_visit_table_entry(u32 asic, u32 core, u32 index, u32) {
  const tev_status st = asic_ofld_disable_desc_entry(asic, core, index & 0xFFFF);
  return st | tev::field_write(asic, fld::CdeDataOfldVisitTable_validEntry, entry_at(index & 0xFFFF), u8{0});
}

tev_status tev_offload_delete_visit_table_entry(u32 asic, u32 core, u32 index, u32) {
  const tev_status st = asic_ofld_invalidate_desc_entry(asic, core, index & 0xFFFF);
  offload_vte_entry empty{};
  return st | tev_ofld_access_data_vte(asic, index & 0xFFFF, &empty, 1);
}

tev_status tev_get_data_ofld_visit_table_num_entries(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::CdeDataOfldVisitTable, count);
}

tev_status tev_vte_mem_init(u32 asic) {
  return tev::reg_write(asic, reg::CdeDataOfldVisitTable, tev::kEveryEntry, tev::zero_image.w);
}

// ---- Engine bring-up and control ----

tev_status tev_offload_init(u32 asic, u32 core, const u32* dma_info, u32 frequency) {
  if (!dma_info) return ERR_ASIC_SW_NULL_PARAM;
  OFLD_PRINT("Offload module Init ...");
  if (tev_status st = asic_offload_init(asic, core)) return st;
  if (tev_status st = zero_descriptor_memory(asic)) {
    OFLD_PRINT("\nUnable to init PTE mem");
    return st;
  }
  OFLD_PRINT("IGR Learning Cache OffLoad Pointer Init..");
  if (tev_status st = tev_igr_learning_cache_offload_pointer_init(asic, core)) return st;
  if (tev_status st = tev_ofld_visit_table_init(asic, core, frequency)) return st;
  if (tev_status st = asic_dma_desc_init(asic, core, dma_info)) return st;
  return tev_ofld_access_intstatus_offload(asic, &dma_info[4], 1);
}

// A failed set-up of the access layer's tables is reported with the result,
// though the register steps still run.
tev_status tev_offload_lite_init(u32 asic, u32 core, u32 frequency) {
  OFLD_PRINT("TEV: Offload module Init ...");
  const tev_status tables = asic_offload_init(asic, core);
  if (tev_status st = zero_descriptor_memory(asic)) {
    OFLD_PRINT("\nUnable to init PTE mem %d", static_cast<int>(st));
    return st | tables;
  }
  OFLD_PRINT("\nTEV:configuring asic frequncy %u", frequency);
  const tev_status st = tev_ofld_visit_table_init(asic, core, frequency);
  if (st != ERR_ASIC_SW_OK) OFLD_PRINT("\nTEV:ofld visit table init failed for lc %d", static_cast<int>(st));
  return st | tables;
}

tev_status tev_ofld_visit_table_init(u32 asic, u32, u32 frequency) {
  u32 count = (frequency < kMaxFrequencyMhz ? frequency : kMaxFrequencyMhz) * 1000;
  if (asic_get_simulation_mode() == tev::kCosimMode) count = kCosimTickPeriod;
  if (tev_status st = tev_ofld_access_tick_period(asic, &count, 1)) {
    OFLD_PRINT("could not set tick period");
    return st;
  }
  for (const timer_row& t : kTimers) {
    u32 ticks = t.ticks;
    if (tev_status st = tev_ofld_access_offload_timer(asic, t.timer, &ticks, 1)) {
      OFLD_PRINT("%s", t.failure);
      return st;
    }
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_ofld_access_tick_period(u32 asic, u32* count, u32 write) {
  return tev::access(asic, fld::CdeOffloadTickPeriod_count, {}, count, write);
}

tev_status tev_ofld_access_offload_timer(u32 asic, u32 timer, u32* ticks, u32) {
  if (!ticks) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, fld::CdeDataOfldTimer_timer, entry_at(timer), *ticks);
}

tev_status tev_offload_cde_cfg(u32 asic) {
  const tev::field_value enables[] = {{fld::CdeCfg_doffldEn, 1}, {fld::CdeCfg_statEn, 1}};
  return tev::field_writes(asic, {}, enables, on_fail::or_all);
}

// Leaves console prints off, whatever they were before.
tev_status tev_offload_lite_cde_cfg(u32 asic) {
  tev_print_enabled = 1;
  OFLD_PRINT("\nConfigure TEV cde Cfg %d", 1);
  tev_print_enabled = 0;
  return tev::field_write(asic, fld::CdeCfg_doffldEn, {}, 1);
}

// A failed read writes nothing back.
tev_status tev_offload_queue_enable(u32 asic) {
  return tev::switch_bits(asic, fld::CdeOffloadTxA2PDescQueueEnable_queue, {}, kInternalQueues, true);
}

tev_status tev_ofld_data_disable_all(u32) {
  return tev::for_every_asic(
      [](u32 asic) { return tev::field_write(asic, fld::CdeOffloadTxA2PDescQueueEnable_queue, {}, 0); });
}

tev_status tev_igr_learning_cache_offload_pointer_init(u32 asic, u32) {
  return tev::field_write(asic, fld::IgrLearningCacheOffLoadPointer_offloadPointer, {}, 0);
}

tev_status tev_get_learning_intr_mask(u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  mask[0] = 1;
  mask[1] = 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_reset_offload_m3(void) { return tev_offload_m3_reset(); }

}  // extern "C"
