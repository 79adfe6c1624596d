// Offload descriptor tables of the data-offload engine: per core one record per
// bank and the bank's buffer and descriptor-window information, the bank
// set-ups that write the bank's 16 hardware descriptors, and the record
// operations the driver programs the visit table with.
#include "kel_ofld.h"

// The consistency check ends the process whatever NDEBUG says.
#undef NDEBUG
#include <assert.h>

#include "selva.h"

namespace kel {
namespace {

// The driver lays out 8 banks per core; the record flag operations are given
// only a VTE index and use that layout.
constexpr u32 kDriverBanksPerCore = 8;

// Driver-wide state lives in one object that a fresh driver object re-arms.
kel_ofld_drv g_drv;

// The core's state, or null when the device has none (no offload set-up yet).
ofld_info* existing_info(u32 asic, u32 core) {
  kel_ofld_dev* o = ofld_dev(asic);
  return (o && core < kOfldCores) ? &o->info[core] : nullptr;
}

tev_status core_info(u32 asic, u32 core, ofld_info** out) {
  if (!device(asic)) return ERR_ASIC_SW_DEVICE_INVALID;
  *out = existing_info(asic, core);
  return *out ? ERR_ASIC_SW_OK : ERR_ASIC_SW_INVALID_PARAM;
}

// The core's state for a set-up: the device's offload state is allocated on
// first use.
tev_status core_info_make(u32 asic, u32 core, ofld_info** out) {
  if (!device(asic)) return ERR_ASIC_SW_DEVICE_INVALID;
  kel_ofld_dev* o = ofld_dev_make(asic);
  if (!o) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  if (core >= kOfldCores) return ERR_ASIC_SW_INVALID_PARAM;
  *out = &o->info[core];
  return ERR_ASIC_SW_OK;
}

tev_status find_record(u32 asic, u32 core, u32 index, ofld_bank* out) {
  ofld_info* info = nullptr;
  if (tev_status st = core_info(asic, core, &info)) return st;
  if (!info->desc_table || !info->priv_table || index >= info->max_vte) return ERR_ASIC_SW_INVALID_PARAM;
  *out = {&info->desc_table[index], &info->priv_table[index], index};
  return ERR_ASIC_SW_OK;
}

void free_tables(ofld_info* info) {
  __selva_free(info->desc_table, SELVA_SITE);
  __selva_free(info->priv_table, SELVA_SITE);
  info->desc_table = nullptr;
  info->priv_table = nullptr;
}

// What distinguishes the four kinds of bank set-up.
struct bank_kind {
  const char* name;  // in the set-up's console lines
  u8 set_flags;      // flag bits set; the invalid bit is always cleared
  u32 queue;
  bool core_window;           // descriptors in the core's first window (learning)
  bool wr_at_start;           // write pointer at the ring start (FIFO banks)
  bool refuse_without_image;  // no scratch descriptor: stop with 1 (NetFlow)
  const char* last_line_end;
};

constexpr bank_kind kLearning{"Learning", OFLD_DESC_FLAG_ENABLED, 0, true, false, false, ""};
constexpr bank_kind kTimestamps{
    "Timestamp", OFLD_DESC_FLAG_ENABLED | OFLD_DESC_FLAG_RD_CLR, 0, false, false, false, ""};
constexpr bank_kind kNetflow{"Netflow", OFLD_DESC_FLAG_ENABLED | OFLD_DESC_FLAG_RD_CLR, 2, false, false, true,
                             ""};
constexpr bank_kind kFifo{"EGR TS", OFLD_DESC_FLAG_RD_CLR, 0, false, true, false, "\n\n"};

// What the caller gives a set-up.
struct bank_params {
  const void* buf_info;
  const void* ring_info;
  u32 prio;
  u32 size;   // bytes per buffer
  u32 cycle;  // buffers the 16 descriptors go round
  u32 banks;
  u32 vte;
  u32 bank_type;
};

// The 16 descriptors of a bank, each naming a buffer; the buffers go round
// every `cycle` descriptors from the area's start.
void write_bank_descriptors(u32 asic, u32 first, u64 area, u32 size, u32 cycle, u32* image) {
  u64 bus = area;
  for (u32 j = 0; j < kBankDescs; ++j) {
    image[0] = 0;
    image[1] = 0;
    image[2] = static_cast<u32>((bus >> 32) & 0xFFu) | (size << 8);
    image[3] = static_cast<u32>(bus);
    (void)asic_reg_write(asic, 0, 0, 0, first + j, reg::CdePteDataOffloadTxDescMem, image);
    bus = (j + 1) % cycle == 0 ? area : bus + size;
  }
}

tev_status setup_bank(u32 asic, u32 core, const bank_kind& kind, const bank_params& p) {
  if (!p.buf_info || !p.ring_info) return ERR_ASIC_SW_NULL_PARAM;
  ofld_bank b{};
  if (tev_status st = find_bank(asic, core, p.vte, p.banks, &b)) return st;
  KEL_PRINTF("%s VTE init asic %d core %d\n", kind.name, asic, core);

  offload_entry_desc_t& rec = *b.rec;
  rec.bank_type = p.bank_type;
  rec.src_offset = 0;
  rec.offload_prio = p.prio;
  rec.num_entries = kBankDescs;
  rec.offload_size = p.size;
  rec.queue = kind.queue;
  rec.flags = static_cast<u8>((rec.flags & ~OFLD_DESC_FLAG_INVALID) | kind.set_flags);
  memcpy(&b.priv->buf, p.buf_info, sizeof b.priv->buf);
  memcpy(&b.priv->ring, p.ring_info, sizeof b.priv->ring);

  const u32 first = kBankDescs * p.banks * core + (kind.core_window ? 0 : kBankDescs * b.index);
  u32* image = static_cast<u32*>(__selva_calloc(1, kDescBytes, "u32", SELVA_SITE));
  if (image) {
    KEL_PRINTF("%s start idx: %d, end idx: %d\n", kind.name, first, first + kBankDescs - 1);
    write_bank_descriptors(asic, first, b.priv->buf.bus_addr, p.size, p.cycle, image);
    __selva_free(image, SELVA_SITE);
  } else if (kind.refuse_without_image) {
    KEL_PRINTF("ring_ptr is NULL, asic %d core %d\n", asic, core);
    return ERR_ASIC_SW_NULL_PARAM;
  }

  const u64 start = b.priv->ring.ring_start;
  b.priv->read_index = 0;
  rec.rd_ptr = start;
  rec.start_ptr = start;
  rec.wr_ptr = asic_offload_rbuf_index_to_phys(start, kind.wr_at_start ? 0 : kBankDescs - 1);
  KEL_PRINTF("%s wr_ptr 0x%0llx, rd_ptr 0x%0llx\n%s", kind.name, static_cast<unsigned long long>(rec.wr_ptr),
             static_cast<unsigned long long>(rec.rd_ptr), kind.last_line_end);
  return ERR_ASIC_SW_OK;
}

// A flag operation on the record of a VTE index.
template <typename Fn>
tev_status with_record(u32 asic, u32 core, u32 vte, Fn&& fn) {
  ofld_bank b{};
  if (tev_status st = find_bank(asic, core, vte, kDriverBanksPerCore, &b)) return st;
  fn(*b.rec);
  return ERR_ASIC_SW_OK;
}

}  // namespace

kel_ofld_dev* ofld_dev(u32 asic) {
  device_s* d = device(asic);
  return d ? d->ofld : nullptr;
}

kel_ofld_dev* ofld_dev_make(u32 asic) {
  device_s* d = device(asic);
  if (!d) return nullptr;
  if (!d->ofld)
    d->ofld = static_cast<kel_ofld_dev*>(__selva_calloc(1, sizeof(kel_ofld_dev), "kel_ofld_dev", SELVA_SITE));
  return d->ofld;
}

kel_ofld_drv* ofld_drv() {
  if (!kel_driver.ofld) {
    g_drv = {kDefaultRingBufSize, kDefaultRingBufCount, 0};
    kel_driver.ofld = &g_drv;
  }
  return kel_driver.ofld;
}

tev_status find_bank(u32 asic, u32 core, u32 vte, u32 banks, ofld_bank* out) {
  return find_record(asic, core, bank_index(vte, banks), out);
}

void ofld_reset_for_tests() {
  for (device_s* d : kel_driver.devices) {
    if (!d || !d->ofld) continue;
    for (ofld_info& info : d->ofld->info) free_tables(&info);
    __selva_free(d->ofld, SELVA_SITE);
    d->ofld = nullptr;
  }
  kel_driver.ofld = nullptr;
}

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_ofld_populate_info(u32 asic, ofld_info* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = asic_get_reg_num_entries(asic, reg::CdeDataOfldVisitTable, &info->max_vte);
  KEL_PRINTF("asic %d ofld_info: %p, max VTE: %d\n", asic, static_cast<void*>(info), info->max_vte);
  return st;
}

tev_status asic_ofld_visit_table_init(u32 asic, u32 core) {
  ofld_info* core_state = nullptr;
  if (tev_status st = core_info_make(asic, core, &core_state)) return st;
  ofld_info& info = *core_state;
  KEL_PRINTF("Initializing offload visit table, asic %d, core %d\n", asic, core);
  if (info.max_vte == 0) __assert_fail("max_vte > 0", __FILE__, __LINE__, __func__);
  // Set up again, the core starts from empty tables rather than leaking the old ones.
  free_tables(&info);
  info.desc_table = static_cast<offload_entry_desc_t*>(
      __selva_calloc(info.max_vte, sizeof(offload_entry_desc_t), "offload_entry_desc_t", SELVA_SITE));
  info.priv_table = static_cast<ofld_priv_entry_t*>(
      __selva_calloc(info.max_vte, sizeof(ofld_priv_entry_t), "ofld_priv_entry_t", SELVA_SITE));
  if (!info.desc_table || !info.priv_table) {
    KEL_PRINTF("malloc failed for data offload table");
    free_tables(&info);
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  }
  return ERR_ASIC_SW_OK;
}

tev_status asic_offload_init(u32 asic, u32 core) {
  ofld_info* info = nullptr;
  if (tev_status st = core_info_make(asic, core, &info)) return st;
  if (tev_status st = asic_ofld_populate_info(asic, info)) {
    KEL_PRINTF("asic info init failed");
    return st;
  }
  return asic_ofld_visit_table_init(asic, core);
}

tev_status asic_dma_desc_init(u32 asic, u32 core, const void* info) {
  if (!info) return ERR_ASIC_SW_NULL_PARAM;
  ofld_info* core_state = nullptr;
  if (tev_status st = core_info_make(asic, core, &core_state)) return st;
  memcpy(core_state->dma_desc_info, info, sizeof core_state->dma_desc_info);
  core_state->spare = 0;
  return ERR_ASIC_SW_OK;
}

tev_status asic_ofld_init_learning_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info,
                                       u32 prio, u32 banks, u32 bank_type, u32 vte) {
  return setup_bank(asic, core, kLearning,
                    {buf_info, ring_info, prio, 4096, kBankDescs, banks, vte, bank_type});
}

tev_status asic_ofld_init_timestamps_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info,
                                         u32 words, u32 banks, u32 vte, u32 bank_type) {
  return setup_bank(asic, core, kTimestamps, {buf_info, ring_info, 3, 4 * words, 8, banks, vte, bank_type});
}

tev_status asic_ofld_init_netflow_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info,
                                      u32 units, u32 banks, u32 vte, u32 bank_type) {
  return setup_bank(asic, core, kNetflow, {buf_info, ring_info, 3, 16 * units, 4, banks, vte, bank_type});
}

tev_status asic_ofld_init_ptp_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info, u32 size,
                                  u32 cycle, u32 banks, u32 vte, u32 bank_type) {
  // A cycle of 0 would divide by zero; one buffer is the least that works.
  return setup_bank(asic, core, kFifo,
                    {buf_info, ring_info, 1, size, cycle ? cycle : 1, banks, vte, bank_type});
}

tev_status asic_ofld_get_desc_table_index(u32 asic, u32 core, u32 bank_type, u32* index) {
  if (!index) return ERR_ASIC_SW_NULL_PARAM;
  if (!device(asic)) return ERR_ASIC_SW_DEVICE_INVALID;
  if (core >= kOfldCores) return ERR_ASIC_SW_INVALID_PARAM;
  // A device that never set up offload has no tables: their length is 0 too.
  const ofld_info* info = existing_info(asic, core);
  const u32 n = info ? info->max_vte & 0xFFu : 0;
  if (n == 0) {
    KEL_PRINTF("Failed to retrieve max VTE, asic %d, core %d, bank type %d\n", asic, core, bank_type);
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  if (!info->desc_table) return ERR_ASIC_SW_INVALID_PARAM;
  for (u32 i = 0; i < n; ++i) {
    if (info->desc_table[i].bank_type != bank_type) continue;
    *index = i;
    KEL_PRINTF("asic %d core %d bank_type %d ofld desc table index: 0x%x\n", asic, core, bank_type, i);
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

tev_status asic_copy_ofld_entry_desc(u32 asic, u32 core, u32 index, void* dst) {
  if (!dst) return ERR_ASIC_SW_NULL_PARAM;
  ofld_bank b{};
  if (tev_status st = find_record(asic, core, index, &b)) return st;
  memcpy(dst, b.rec, sizeof *b.rec);
  return ERR_ASIC_SW_OK;
}

// The flag operations act on the record of the VTE index the driver passes
// third, not on the core's first record whatever the bank.
tev_status asic_ofld_enable_desc_entry(u32 asic, u32 core, u32 vte) {
  return with_record(asic, core, vte, [](offload_entry_desc_t& r) { r.flags |= OFLD_DESC_FLAG_ENABLED; });
}

tev_status asic_ofld_disable_desc_entry(u32 asic, u32 core, u32 vte) {
  return with_record(asic, core, vte, [](offload_entry_desc_t& r) {
    r.flags = static_cast<u8>(r.flags & ~OFLD_DESC_FLAG_ENABLED);
  });
}

tev_status asic_ofld_invalidate_desc_entry(u32 asic, u32 core, u32 vte) {
  return with_record(asic, core, vte, [](offload_entry_desc_t& r) {
    memset(&r, 0, sizeof r);
    r.flags = OFLD_DESC_FLAG_INVALID;
  });
}

u64 asic_offload_rbuf_index_to_phys(u64 base, u32 index) {
  return base + static_cast<u32>(index * kDescBytes);
}

void asic_ofld_get_ringbuf_desc(u32 asic, u32 core, u32 vte, void* dst, u32 banks) {
  ofld_bank b{};
  if (!dst || find_bank(asic, core, vte, banks, &b) != ERR_ASIC_SW_OK) return;
  memcpy(dst, &b.priv->ring, sizeof b.priv->ring);
}

}  // extern "C"
