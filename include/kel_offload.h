// Records of the data-offload engine shared between the access layer, the
// driver and the host: the bank record the driver programs the visit table
// from, and the two 32-byte blocks that describe a bank's buffers and its
// descriptor window when a bank is set up.
#pragma once
#include <stddef.h>

#include "zemra_types.h"

// Flag bits of offload_entry_desc_t.flags.
enum {
  OFLD_DESC_FLAG_INVALID = 0x1,  // the record was invalidated
  OFLD_DESC_FLAG_ENABLED = 0x2,  // the visit-table entry is valid
  OFLD_DESC_FLAG_RD_CLR = 0x4,   // the engine clears the source as it reads
};

// One bank of the offload engine, kept by the access layer per core and copied
// out whole by the driver. No member is a host address, so the layout is the
// same on every host.
typedef struct offload_entry_desc_t {
  u32 bank_type;     // kind of source bank; the key of the table lookup
  u32 src_offset;    // offset into the source bank
  u32 offload_prio;  // offload priority
  u32 reserved;
  u64 wr_ptr;        // bus address of the descriptor the engine may write up to
  u32 offload_size;  // bytes per buffer
  u8 flags;          // OFLD_DESC_FLAG_*
  u64 start_ptr;     // bus address of the bank's first descriptor
  u64 rd_ptr;        // bus address of the next descriptor to read
  u16 num_entries;   // descriptors of the bank
  u32 queue;         // the visit-table programming's count (2 for NetFlow)
} offload_entry_desc_t;

// The host's description of a bank's buffer area. The words without a name
// travel with the record and are read by nobody here.
typedef struct ofld_buf_info_t {
  u32 rsvd0;
  uintptr_t virt_addr;  // host address of the buffer area
  u32 rsvd2[2];
  u64 bus_addr;  // bus address of the buffer area
  u32 rsvd6[2];
} ofld_buf_info_t;

// The driver's description of a bank's descriptor window.
typedef struct ofld_ring_info_t {
  u32 first_word;   // the host's word, carried along
  u32 window_addr;  // ASIC address of the descriptor window, shown in traces
  u64 spare_addr0;  // copies of the window address that nothing reads
  u64 ring_start;   // bus address of the bank's first descriptor
  u64 spare_addr1;
} ofld_ring_info_t;

#ifdef __cplusplus
static_assert(sizeof(offload_entry_desc_t) == 56, "offload_entry_desc_t is 56 bytes");
static_assert(offsetof(offload_entry_desc_t, bank_type) == 0);
static_assert(offsetof(offload_entry_desc_t, src_offset) == 4);
static_assert(offsetof(offload_entry_desc_t, offload_prio) == 8);
static_assert(offsetof(offload_entry_desc_t, reserved) == 12);
static_assert(offsetof(offload_entry_desc_t, wr_ptr) == 16);
static_assert(offsetof(offload_entry_desc_t, offload_size) == 24);
static_assert(offsetof(offload_entry_desc_t, flags) == 28);
static_assert(offsetof(offload_entry_desc_t, start_ptr) == 32);
static_assert(offsetof(offload_entry_desc_t, rd_ptr) == 40);
static_assert(offsetof(offload_entry_desc_t, num_entries) == 48);
static_assert(offsetof(offload_entry_desc_t, queue) == 52);

static_assert(sizeof(ofld_ring_info_t) == 32);
static_assert(offsetof(ofld_ring_info_t, window_addr) == 4);
static_assert(offsetof(ofld_ring_info_t, ring_start) == 16);

// The buffer record holds a host address: its quoted layout is the 32-bit one.
static_assert(sizeof(void*) != 4 || sizeof(ofld_buf_info_t) == 32);
static_assert(sizeof(void*) != 4 || offsetof(ofld_buf_info_t, virt_addr) == 4);
static_assert(sizeof(void*) != 4 || offsetof(ofld_buf_info_t, bus_addr) == 16);
#endif
