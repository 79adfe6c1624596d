// State of the offload service of the access layer: per core the bank tables of
// the data-offload engine, per device the DMA rings, driver-wide the ring
// geometry and the DMA block's size.
#pragma once
#include "kel_internal.h"
#include "kel_offload.h"

namespace kel {

constexpr u32 kOfldCores = 2;         // cores with offload tables
constexpr u32 kOfldRings = 16;        // DMA rings per device, one per offload queue
constexpr u32 kBankDescs = 16;        // hardware descriptors per bank
constexpr u32 kDescBytes = 16;        // one hardware or ring descriptor
constexpr u32 kDescValid = 1u << 28;  // word 0 of a bank descriptor: filled by the engine
constexpr u32 kDescFirstLast = 3u << 29;
constexpr u32 kDescByteCount = 0xFFFFFFu;
constexpr u32 kRingPtrMask = 0x1FFFF;  // the engine's ring pointers keep 17 address bits
constexpr u32 kDefaultRingBufSize = 4096;
constexpr u32 kDefaultRingBufCount = 1024;

}  // namespace kel

// Software side of one bank: where its buffers and descriptors are, and the
// host's read index into its 16 descriptors.
struct ofld_priv_entry_t {
  ofld_buf_info_t buf;
  ofld_ring_info_t ring;
  u32 read_index;
};

// Offload information of one core.
struct ofld_info {
  u32 dma_desc_info[8];  // kept for the host; nothing reads it
  u32 spare;
  u32 max_vte;        // visit-table entries; records in each table
  u32 igr_lrn_rdptr;  // running ingress-learning read counter
  offload_entry_desc_t* desc_table;
  ofld_priv_entry_t* priv_table;
};

// One DMA ring carved from the host's DMA block. "first" is the block's first
// bus view, "bus" the view the engine uses (chosen by the device's override).
struct kel_dma_ring {
  u64 buf_first;
  uintptr_t buf_virt;
  u64 buf_bus;
  u32 buf_area_size;
  u32 buf_size;
  u64 desc_first;
  uintptr_t desc_virt;
  u64 desc_bus;
  u32 desc_area_size;
  u16 desc_size;
  u32 sw_rd_ptr;  // 17-bit form, as the engine's pointers
};

struct kel_ofld_dev {
  ofld_info info[kel::kOfldCores];
  u8 ba_override;
  kel_dma_ring rings[kel::kOfldRings];
};

struct kel_ofld_drv {
  u32 ring_buf_size;
  u32 ring_buf_count;
  u64 dma_size;  // bytes of the host's DMA block; 0 while the host has not said
};

namespace kel {

// The device's offload state, or null; ofld_dev_make allocates it on first use.
kel_ofld_dev* ofld_dev(u32 asic);
kel_ofld_dev* ofld_dev_make(u32 asic);
// Driver-wide ring geometry; a driver object made afresh starts from the defaults.
kel_ofld_drv* ofld_drv();

// One bank of a core, found from its VTE index.
struct ofld_bank {
  offload_entry_desc_t* rec;
  ofld_priv_entry_t* priv;
  u32 index;  // position in the core's tables
};
// 0 and *out, or the status that refuses the bank (no device, no tables of
// that core, or an index beyond them).
tev_status find_bank(u32 asic, u32 core, u32 vte, u32 banks, ofld_bank* out);
// The bank's index within its core's tables.
inline u32 bank_index(u32 vte, u32 banks) { return vte >= banks ? vte - banks : vte; }

// Frees every device's offload state (tests only).
void ofld_reset_for_tests();

}  // namespace kel
