// Offload bank set-up: each bank's 16 internal descriptors and ring record in
// the access layer, its visit-table entry and internal ring registers, the
// learning DMA ring of every core in host memory, and the NIF egress timestamp
// FIFO as a bank's source.
#include <iterator>

#include "ofld_internal.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

#define OFLD_BANKS_MSGS(X)                                                    \
  X(MSG_PRIO_TOO_HIGH, "offload priority %u of bank type %u is out of range") \
  X(MSG_PRIO_FATAL, "offload priority of a bank past the offload timers")
VTLOG_MESSAGES(ofld_banks_msgs, OFLD_BANKS_MSGS)

// The ring pointer record handed to the access layer with a bank set-up: the
// host's first word, then the descriptor window's ASIC address (low 32 bits
// of A + 16 * s, A being the window's first descriptor) and three copies of it.
ofld_ring_info_t ring_record(u32 first_word, u32 window_desc_addr, u32 first_desc) {
  const u32 window = static_cast<u32>(asic_offload_rbuf_index_to_phys(window_desc_addr, first_desc));
  return {first_word, window, window, window, window};
}

// What the four bank set-ups share: the bank's window in the internal
// descriptor memory, its address, the ring pointer record, then the access
// layer's set-up of the bank, setup(ring record, visit-table index).
template <typename Setup>
tev_status set_up_bank(u32 asic, u32 core, u32 bank_type, const char* title, const u32* first_word,
                       Setup&& setup) {
  if (!first_word) return ERR_ASIC_SW_NULL_PARAM;
  u32 vte = 0;
  if (tev_status st = tev_offload_get_visit_table_entry(asic, core, bank_type, &vte)) return st;
  const u32 first_desc = vte * ofld::kBankDescs;
  if (title)
    OFLD_PRINT("%s VTE asic %d core %d start idx: 0x%x\n", title, static_cast<int>(asic),
               static_cast<int>(core), first_desc);
  u32 addr = 0;
  if (tev_status st = asic_reg_get_addr(asic, 0, 0, 0, first_desc, reg::CdePteDataOffloadTxDescMem, &addr))
    return st;
  const ofld_ring_info_t ring = ring_record(*first_word, addr, first_desc);
  return setup(&ring, vte);
}

// Sources of the banks: the memory the engine copies from, and for learning
// the register that holds the bytes available.
struct bank_source {
  u32 bank_type;
  const u16* mem;      // the variant's memory where it differs by variant
  u16 size_reg;        // 0: the bank has no size register
  bool add_offset;     // the bank's source offset is added to the address
  bool xfr_from_size;  // the transfer size is the bank's offload size
  const char* failure;
};
constexpr u16 kLearningSource = reg::IgrLearningCacheBcamSUP;
constexpr u16 kTimestampSource = reg::IgrTimeStampTable;
constexpr u16 kNetflowSource = reg::NflTimestampOffloadBank0Table;
constexpr u16 kEgrTimestampSource = reg::EgrTimeSignatureFifo;
const bank_source kSources[] = {
    {OFLD_BANK_L2_LEARNING, &kLearningSource, reg::IgrLearningCacheOffLoadBytesAvailable, false, false,
     nullptr},
    {OFLD_BANK_TIMESTAMPS, &kTimestampSource, 0, false, true, "\nfailed to get register address"},
    {OFLD_BANK_NETFLOW, &kNetflowSource, 0, true, true, nullptr},
    {OFLD_BANK_EGR_TIMESTAMPS, &kEgrTimestampSource, 0, false, true, nullptr},
    {OFLD_BANK_NIF_TIMESTAMPS, &tev_variant_nif_ts_fifo_mem, 0, false, true, nullptr},
};

const bank_source* source_of(u32 bank_type) {
  for (const bank_source& s : kSources)
    if (s.bank_type == bank_type) return &s;
  return nullptr;
}

// The source memories are the ASIC's own: the register map has one core, so
// they are found at core 0 whichever offload core copies them (core 1 would
// be outside the map's geometry).
constexpr u8 kSourceCore = 0;

// The source fields of a bank's visit-table entry.
tev_status fill_source(u32 asic, const offload_entry_desc_t& desc, offload_vte_entry* e) {
  const bank_source* s = source_of(desc.bank_type);
  if (!s) {
    OFLD_PRINT("\nInvalid bank type: %d\n", static_cast<int>(desc.bank_type));
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  if (tev_status st = asic_reg_get_addr(asic, kSourceCore, 0, 0, 0, *s->mem, &e->src_base_addr)) {
    if (s->failure) OFLD_PRINT("%s", s->failure);
    return st;
  }
  if (s->add_offset) e->src_base_addr += desc.src_offset;
  if (s->size_reg) {
    e->src_size_reg_valid = 1;
    if (tev_status st = asic_reg_get_addr(asic, kSourceCore, 0, 0, 0, s->size_reg, &e->src_size_reg_addr))
      return st;
  }
  if (s->xfr_from_size) e->xfr_size = desc.offload_size;
  return ERR_ASIC_SW_OK;
}

constexpr u32 kAxiMasterControl = 0x3A00;
constexpr u32 kAllBanksLocal = 0x1F1F;
constexpr u32 kXfrDescOpMode3Bypass = 0xB;
constexpr u32 kExtPtrMask = 0x1FFFF;  // the engine's external ring pointers keep 17 address bits
constexpr u32 kNumEntriesMask = 0xFFF;

// The internal ring registers of bank v, each a whole-register write; false
// when one after the first failed (the first's status is not looked at).
bool program_internal_ring(u32 asic, u32 core, u32 v, u32 num_entries) {
  (void)tev::word_write<reg::CdeAxiMstControl>(asic, tev::kEveryEntry, kAxiMasterControl);
  tev_status st = tev::first_word_write(asic, reg::CdeOffloadTxA2PDescQueueType, {}, 0);
  OFLD_PRINT("CdeOffloadTxA2PIntDescStartPtr: asic %d core %d idx: %d start_idx: %d\n",
             static_cast<int>(asic), static_cast<int>(core), static_cast<int>(v),
             static_cast<int>(v * ofld::kBankDescs));
  st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PIntDescStartPtr, {.entry = v}, ofld::window_ptr(v));
  st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PIntDescNumEntries, {.entry = v}, ofld::kBankDescs);
  st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PIntDescRdPtr, {.entry = v}, ofld::window_ptr(v));
  st |= tev::first_word_write(
      asic, reg::CdeOffloadTxA2PIntDescWrPtr, {.entry = v},
      ((num_entries & kNumEntriesMask) + v * ofld::kBankDescs) * ofld::kPtrUnitsPerDesc - 2);
  st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PDescQueueLocal, {}, kAllBanksLocal);
  st |= tev::first_word_write(asic, reg::CdeOffloadTxA2PIntDescUpdRdPtr, {.entry = v}, ofld::window_ptr(v));
  return st == ERR_ASIC_SW_OK;
}

// The external descriptor ring registers of bank v from its entry; their
// failures are not reported.
void program_external_ring(u32 asic, u32 v, const offload_vte_entry& e) {
  const tev::at c{.entry = v};
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescNumEntries_numEntries, c,
                         e.num_entries & kNumEntriesMask);
  if (e.start_addr_hi > 0xFF)
    OFLD_PRINT(
        "WARNIING, software is attempting to program out-of-bound value. REG: "
        "CdeOffloadTxA2PExtDescStartAdd, "
        "field startAddr32to63, 0x%0lx\n",
        static_cast<unsigned long>(e.start_addr_hi));
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescStartAddr_startAddr32to63, c,
                         e.start_addr_hi & 0xFF);
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescStartAddr_startAddr0to31, c, e.start_addr_lo);
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescRdPtr_rdPtrLo, c, e.rd_ptr_lo & kExtPtrMask);
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescPrefetchRdPtr_rdPtrLo, c,
                         e.rd_ptr_lo & kExtPtrMask);
  (void)tev::field_write(asic, fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo, c, e.wr_ptr_lo & kExtPtrMask);
  (void)tev::first_word_write(asic, reg::CdeOffloadTxA2PXfrControl, {}, kXfrDescOpMode3Bypass);
}

u32 hi(u64 v) { return static_cast<u32>(v >> 32); }
u32 lo(u64 v) { return static_cast<u32>(v); }

// The learning DMA ring of one core: its memory carved and described, the
// bank's internal ring registers, the external ring over the whole ring, the
// queue made external and enabled. The statuses ORed.
tev_status set_up_learning_ring(u32 asic, u32 r) {
  tev_status st = asic_alloc_dram_memory(asic, 0, r);
  st |= asic_config_ofld_ring_drv(asic, r);

  const tev::at c{.entry = r};
  const u64 window = ofld::window_ptr(r);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PIntDescStartPtr_startAddr, c, window);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PIntDescRdPtr_rdPtr, c, window);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PIntDescWrPtr_wrPtr, c, window);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PIntDescUpdRdPtr_rdPtr, c, window);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PIntDescNumEntries_numEntries, c, u64{ofld::kBankDescs});

  const u64 bus = asic_get_ring_desc_bus_addr(asic, 0, r);
  const tev::field_value start[] = {{fld::CdeOffloadTxA2PExtDescStartAddr_startAddr0to31, lo(bus)},
                                    {fld::CdeOffloadTxA2PExtDescStartAddr_startAddr32to63, hi(bus) & 0xFF}};
  st |= tev::write_from_zero(asic, reg::CdeOffloadTxA2PExtDescStartAddr, c, start, on_fail::or_all);

  const u32 p = lo(bus) & kExtPtrMask;
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PExtDescRdPtr_rdPtrLo, c, p);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PExtDescPrefetchRdPtr_rdPtrLo, c, p);
  asic_config_sw_rd_ptr(asic, 0, r, p);

  // The whole ring is given to the engine: its write pointer on the last descriptor.
  u32 size = 0, count = 0;
  asic_get_ofld_buffer_parameters(&size, &count);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PExtDescWrPtr_wrPtrLo, c,
                         lo(bus + u64{16} * (count - 1)) & kExtPtrMask);
  st |= tev::field_write(asic, fld::CdeOffloadTxA2PExtDescNumEntries_numEntries, c, count);

  // The learning queue is an external queue.
  st |= tev::switch_bits(asic, reg::CdeOffloadTxA2PDescQueueLocal, {}, 1u << r, false);
  st |= tev::switch_bits(asic, fld::CdeOffloadTxA2PDescQueueEnable_queue, {}, tev::bit(r), true);
  st |= tev::field_write(asic, fld::CdeImmOfld_ofldSkip, {}, 0);
  return st;
}

// The NIF egress timestamp FIFOs by number: memory and TLA (where the variant
// keeps one undivided FIFO, every number takes it).
struct nif_fifo {
  u16 mem;
  u8 tla;
};
constexpr nif_fifo kNifFifos[] = {{reg::NifEgressTimestampFifo0, 0},
                                  {reg::NifEgressTimestampFifo, 0},
                                  {reg::NifEgressTimestampFifo0, 1},
                                  {reg::NifEgressTimestampFifo, 0}};

}  // namespace

extern "C" {

// A priority past the offload timers is refused here: the visit-table
// programming would otherwise end the process on it.
tev_status tev_ofld_init_learning_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                      u32 priority) {
  if (priority >= OFFLOAD_MAX_PRIO) {
    tev::trace_error(ofld_banks_msgs, MSG_PRIO_TOO_HIGH, priority, u32{OFLD_BANK_L2_LEARNING});
    return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  }
  return set_up_bank(asic, core, OFLD_BANK_L2_LEARNING, "Learning", first_word,
                     [&](const void* ring, u32 vte) {
                       return asic_ofld_init_learning_vte(asic, core, buffer_info, ring, priority,
                                                          ofld::kSlotsPerCore, OFLD_BANK_L2_LEARNING, vte);
                     });
}

tev_status tev_ofld_init_timestamps_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                        u32 size_words) {
  return set_up_bank(asic, core, OFLD_BANK_TIMESTAMPS, "Timestamp", first_word,
                     [&](const void* ring, u32 vte) {
                       return asic_ofld_init_timestamps_vte(asic, core, buffer_info, ring, size_words,
                                                            ofld::kSlotsPerCore, vte, OFLD_BANK_TIMESTAMPS);
                     });
}

tev_status tev_ofld_init_netflow_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                     u32 size_units) {
  return set_up_bank(asic, core, OFLD_BANK_NETFLOW, nullptr, first_word, [&](const void* ring, u32 vte) {
    return asic_ofld_init_netflow_vte(asic, core, buffer_info, ring, size_units, ofld::kSlotsPerCore, vte,
                                      OFLD_BANK_NETFLOW);
  });
}

tev_status tev_ofld_init_ptp_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                 u32 size_bytes, u32 buffers, u32 bank_type) {
  return set_up_bank(asic, core, bank_type, nullptr, first_word, [&](const void* ring, u32 vte) {
    return asic_ofld_init_ptp_vte(asic, core, buffer_info, ring, size_bytes, buffers, ofld::kSlotsPerCore,
                                  vte, bank_type);
  });
}

tev_status tev_offload_add_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* desc_index) {
  if (tev_status st = asic_ofld_get_desc_table_index(asic, core, bank_type, desc_index)) return st;
  offload_entry_desc_t desc{};
  (void)asic_copy_ofld_entry_desc(asic, core, *desc_index, &desc);
  OFLD_PRINT("bank_type %d prio %d rd_ptr 0x%0llx wr_ptr 0x%0llx offload_size 0x%x(%d)\n",
             static_cast<int>(desc.bank_type), static_cast<int>(desc.offload_prio),
             static_cast<unsigned long long>(desc.rd_ptr), static_cast<unsigned long long>(desc.wr_ptr),
             desc.offload_size, static_cast<int>(desc.offload_size));

  offload_vte_entry entry{};
  entry.valid = (desc.flags & OFLD_DESC_FLAG_ENABLED) ? 1 : 0;
  entry.rd_clr = (desc.flags & OFLD_DESC_FLAG_RD_CLR) ? 1 : 0;
  entry.offload_prio = desc.offload_prio;
  TEV_CHECK(entry.offload_prio < OFFLOAD_MAX_PRIO, ofld_banks_msgs, MSG_PRIO_FATAL);
  entry.start_addr_hi = hi(desc.start_ptr);
  entry.start_addr_lo = lo(desc.start_ptr);
  entry.wr_ptr_hi = hi(desc.wr_ptr);
  entry.wr_ptr_lo = lo(desc.wr_ptr);
  entry.rd_ptr_hi = hi(desc.rd_ptr);
  entry.rd_ptr_lo = lo(desc.rd_ptr);
  entry.num_entries = desc.num_entries;
  entry.queue_num = desc.queue;
  if (tev_status st = fill_source(asic, desc, &entry)) return st;

  const u32 v = (*desc_index + core * ofld::kSlotsPerCore) & 0xFFFF;
  if (tev_status st = tev_ofld_access_data_vte(asic, v, &entry, 1)) {
    OFLD_PRINT("failed to program vte");
    return st;
  }
  // From here on the entry is programmed: ring register failures only reach the console.
  if (!program_internal_ring(asic, core, v, entry.num_entries)) {
    OFLD_PRINT("\nUnable to init internal desc ring");
    return ERR_ASIC_SW_OK;
  }
  program_external_ring(asic, v, entry);
  return ERR_ASIC_SW_OK;
}

tev_status tev_ring_drv_offload_init(u32 asic) {
  u8 cores = 0;
  const tev_status counted = asic_get_num_cores(asic, &cores);
  if (cores == 0) return counted;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 core = 0; core < cores; ++core) {
    u32 r = 0;
    st |= tev_offload_get_visit_table_entry(asic, core, OFLD_BANK_L2_LEARNING, &r);
    st |= set_up_learning_ring(asic, r);
  }
  return st;
}

tev_status tev_offload_ring_drv_set_ofld_buffer_parameters(u32 buffer_size, u32 buffer_count) {
  asic_set_ofld_buffer_parameters(buffer_size, buffer_count);
  return ERR_ASIC_SW_OK;
}

tev_status tev_offload_ring_drv_set_ofld_ba_override_required(u32 asic, u32 flag) {
  asic_set_ofld_ba_override_required(asic, flag);
  return ERR_ASIC_SW_OK;
}

tev_status tev_offload_set_nif_fifo_ba(u32 asic, u32, u32 fifo, u32 index) {
  if (fifo >= std::size(kNifFifos)) return ERR_ASIC_SW_INVALID_PARAM;
  const nif_fifo f =
      tev_variant_single_nif_ts_fifo ? nif_fifo{tev_variant_nif_ts_fifo_mem, 0} : kNifFifos[fifo];
  u32 address = 0;
  if (tev_status st = asic_reg_get_addr(asic, kSourceCore, f.tla, 0, 0, f.mem, &address)) return st;
  return tev_ofld_access_vte_base_address(asic, index & 0xFFFF, &address, 1);
}

}  // extern "C"
