// What the driver and the firmware of the on-chip M3 cores share: the SRAM
// windows of the cores, the boot mailbox and the control blocks of packet
// transmit offload (core 3) and packet receive offload (core 1), with the
// word-at-a-time access every shared field takes.
//
// Every shared field is one 32-bit word, read or written whole through the
// driver core's raw access. The layouts below are described as plain structs
// of u32 words so that each offset is written once (offsetof) and checked; the
// driver never maps them, it adds the offsets to a window's ASIC address.
#pragma once
#include <cstddef>
#include <cstring>

#include "tev_api.h"

namespace m3 {

// ---------------------------------------------------------------------------
// Cores and SRAM windows

constexpr u32 kCores = 4;
constexpr u32 kSramBase = 0x28500000;
constexpr u32 kWindowShift = 16;
constexpr u32 kWindowBytes = u32{1} << kWindowShift;
// The ASIC address of a core's 64 KiB window (core below kCores).
constexpr u32 window(u32 core) { return kSramBase + (core << kWindowShift); }

// Cores by use.
constexpr u32 kTxCore = 3;  // packet transmit offload
constexpr u32 kRxCore = 1;  // packet receive offload
constexpr u32 kTxBase = window(kTxCore);
constexpr u32 kRxBase = window(kRxCore);

// Where core N (1 to 3) starts in its own address space.
constexpr u32 kBootEntryCore1 = 0x1FF00408;
constexpr u32 kBootEntryStride = 0x40000;
constexpr u32 boot_entry(u32 core) { return kBootEntryCore1 + kBootEntryStride * (core - 1); }

// State markers of both control blocks.
constexpr u32 kMarkerRunning = 0x90FF10AD;
constexpr u32 kMarkerStopped = 0xDEADBEEF;

// ---------------------------------------------------------------------------
// Boot mailbox: one record per core 1 to 3, in the window of core 0.

struct boot_mailbox {
  u32 go;         // 1 starts the core; written last
  u32 core_word;  // kCoreWordTag | core
  u32 entry;      // boot entry address of the core
  u32 marker;     // kMailboxMarker
};
static_assert(sizeof(boot_mailbox) == 16);
constexpr u32 kMailboxBase = 0x285002D0;
constexpr u32 kCoreWordTag = 0x300;
// The marker the boot ROM expects in every record.
constexpr u32 kMailboxMarker = 0x4D33B007;
constexpr u32 mailbox(u32 core) { return kMailboxBase + sizeof(boot_mailbox) * (core - 1); }

// ---------------------------------------------------------------------------
// SRAM descriptor of one slot: two of them make one 16-byte entry of the SPQ
// descriptor memories (slot s in entry s >> 1, even slot first).

struct ofld_desc {
  u32 control;
  u32 buffer;  // SRAM address of the slot's buffer
};
static_assert(sizeof(ofld_desc) == 8);
constexpr u32 kDescPairBytes = 2 * sizeof(ofld_desc);

constexpr u32 kSlots = 32;  // buffers and descriptors per ring
constexpr u32 kBufferSizes[] = {128, 256, 512};
constexpr bool valid_buffer_size(u32 size) {
  for (u32 s : kBufferSizes)
    if (s == size) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Transmit control block, at kTxBase.

constexpr u32 kTxRings = 4;
// A ring holds at most this many packets.
constexpr u32 kTxMaxQueued = kSlots - 1;
// Transmit descriptor control words.
constexpr u32 kTxDescIdle = 0x60000000;
constexpr u32 kTxDescQueued = 0x70000000;
constexpr u32 kTxLengthShift = 4;

struct tx_ring_desc {
  u32 pool;         // SRAM address of the ring's first buffer
  u32 buffer_size;  // 128, 256 or 512
  u32 queued;       // packets queued, 0 to kTxMaxQueued; written last when a packet is added
  u32 desc_table;   // address of the ring's descriptors
  u32 reserved;
};
static_assert(sizeof(tx_ring_desc) == 20);

struct tx_control_block {
  u32 marker;
  u32 rings;              // rings allocated
  u32 ring_id[kTxRings];  // CPU P2A queue each ring feeds
  u32 pool_cursor;        // next free SRAM address for ring buffers
  u32 marker_copy;
  tx_ring_desc ring[kTxRings];
  u32 reserved0[10];
  u32 slot_timer[kTxRings][kSlots];  // period | period << 16, 0 when stopped
  u32 reserved1[90];
  ofld_desc desc[kTxRings][kSlots];
  // packet buffers from here on, carved from the pool in allocation order
};
static_assert(offsetof(tx_control_block, rings) == 4);
static_assert(offsetof(tx_control_block, ring_id) == 8);
static_assert(offsetof(tx_control_block, pool_cursor) == 24);
static_assert(offsetof(tx_control_block, marker_copy) == 28);
static_assert(offsetof(tx_control_block, ring) == 32);
static_assert(offsetof(tx_control_block, slot_timer) == 152);
static_assert(offsetof(tx_control_block, desc) == 1024);
static_assert(sizeof(tx_control_block) == 2048);

constexpr u32 kTxPoolStart = kTxBase + sizeof(tx_control_block);
constexpr u32 kTxPoolEnd = kTxBase + kWindowBytes;

namespace tx {
constexpr u32 kMarker = kTxBase + offsetof(tx_control_block, marker);
constexpr u32 kRings = kTxBase + offsetof(tx_control_block, rings);
constexpr u32 kPoolCursor = kTxBase + offsetof(tx_control_block, pool_cursor);
constexpr u32 kMarkerCopy = kTxBase + offsetof(tx_control_block, marker_copy);
constexpr u32 ring_id(u32 r) { return kTxBase + offsetof(tx_control_block, ring_id) + 4 * r; }
constexpr u32 ring(u32 r) { return kTxBase + offsetof(tx_control_block, ring) + sizeof(tx_ring_desc) * r; }
constexpr u32 ring_field(u32 r, size_t field) { return ring(r) + static_cast<u32>(field); }
constexpr u32 slot_timer(u32 r, u32 s) {
  return kTxBase + offsetof(tx_control_block, slot_timer) + 4 * (kSlots * r + s);
}
constexpr u32 desc_table(u32 r) {
  return kTxBase + offsetof(tx_control_block, desc) + sizeof(ofld_desc) * kSlots * r;
}
}  // namespace tx

// ---------------------------------------------------------------------------
// Receive control block, at kRxBase (one ring).

constexpr u32 kRxRings = 1;
constexpr u32 kRxPorts = 6;        // port slots of a feature
constexpr u32 kRxFeatures = 1;     // features bound to a ring
constexpr u32 kRxLogRecords = 20;  // acknowledge log records

// Port slot states and status words.
constexpr u32 kSlotFree = 0;
constexpr u32 kSlotDeletable = 2;
constexpr u32 kSlotDeleted = 3;
constexpr u32 kStatusAdded = 1;
constexpr u32 kStatusChangeA = 6;  // reported under mask A, acknowledged with kAckA
constexpr u32 kAckA = 7;
constexpr u32 kStatusChangeB = 3;  // reported under mask B, acknowledged with kAckB
constexpr u32 kAckB = 4;

struct rx_port_slot {
  u32 port;
  u32 state;  // 0 free; written last when a port is added
  u32 status;
  u32 arg1;
  u32 reserved;
  u32 arg2;
  u32 word24;
  u32 word28;
};
static_assert(sizeof(rx_port_slot) == 32);

struct rx_feature {
  u32 id;  // low byte compared
  u32 parameter;
  u32 ports;   // low byte used
  u32 mask_a;  // bit p: status change of port slot p under kStatusChangeA
  u32 mask_b;  // likewise under kStatusChangeB
  u32 one;     // 1
  u32 reserved[2];
  rx_port_slot slot[kRxPorts];
};
static_assert(offsetof(rx_feature, slot) == 32);
static_assert(sizeof(rx_feature) == 224);

struct rx_ring_ctx {
  u32 index;
  u32 features;  // low byte used
  u32 reserved0[2];
  u32 one;  // 1
  u32 reserved1[3];
  rx_feature feature;
};
static_assert(offsetof(rx_ring_ctx, feature) == 32);
static_assert(sizeof(rx_ring_ctx) == 256);

struct rx_ring_desc {
  u32 pool;
  u32 buffer_size;
  u32 buffers;  // kSlots
  u32 desc_table;
  u32 reserved;
};
static_assert(sizeof(rx_ring_desc) == 20);

struct rx_time_log {
  u32 sequence;
  u32 ns_low;
  u32 ns_high;
  u32 sub_ns;
};
static_assert(sizeof(rx_time_log) == 16);

constexpr u32 kRxBufferAreaBytes = 8192;
struct rx_control_block {
  u32 marker;
  u32 rings;
  u32 ring_id[kRxRings];  // CPU A2P queue the ring serves
  u32 pool_cursor;
  u32 marker_copy;
  rx_ring_desc ring[kRxRings];
  u32 reserved0[246];
  ofld_desc desc[kRxRings][kSlots];
  u8 buffers[kRxBufferAreaBytes];  // packet buffers, up to the ring context
  rx_ring_ctx ctx[kRxRings];
  u32 pending;  // non-zero while the core has an interrupt for the host; cleared last on acknowledge
  u32 reserved1[115];
  rx_time_log log[kRxLogRecords];
};
static_assert(offsetof(rx_control_block, ring_id) == 8);
static_assert(offsetof(rx_control_block, pool_cursor) == 12);
static_assert(offsetof(rx_control_block, marker_copy) == 16);
static_assert(offsetof(rx_control_block, ring) == 20);
static_assert(offsetof(rx_control_block, desc) == 1024);
static_assert(offsetof(rx_control_block, buffers) == 1280);
static_assert(offsetof(rx_control_block, ctx) == 9472);
static_assert(offsetof(rx_control_block, pending) == 9728);
static_assert(offsetof(rx_control_block, log) == 10192);

constexpr u32 kRxPoolStart = kRxBase + offsetof(rx_control_block, buffers);
constexpr u32 kRxPoolEnd = kRxBase + offsetof(rx_control_block, ctx);

namespace rx {
constexpr u32 kMarker = kRxBase + offsetof(rx_control_block, marker);
constexpr u32 kRings = kRxBase + offsetof(rx_control_block, rings);
constexpr u32 kPoolCursor = kRxBase + offsetof(rx_control_block, pool_cursor);
constexpr u32 kMarkerCopy = kRxBase + offsetof(rx_control_block, marker_copy);
constexpr u32 kPending = kRxBase + offsetof(rx_control_block, pending);
constexpr u32 kLog = kRxBase + offsetof(rx_control_block, log);
constexpr u32 ring_id(u32 r) { return kRxBase + offsetof(rx_control_block, ring_id) + 4 * r; }
constexpr u32 ring(u32 r) { return kRxBase + offsetof(rx_control_block, ring) + sizeof(rx_ring_desc) * r; }
constexpr u32 ring_field(u32 r, size_t field) { return ring(r) + static_cast<u32>(field); }
constexpr u32 desc_table(u32 r) {
  return kRxBase + offsetof(rx_control_block, desc) + sizeof(ofld_desc) * kSlots * r;
}
constexpr u32 ctx(u32 r) { return kRxBase + offsetof(rx_control_block, ctx) + sizeof(rx_ring_ctx) * r; }
constexpr u32 feature(u32 r) { return ctx(r) + offsetof(rx_ring_ctx, feature); }
constexpr u32 slot(u32 r, u32 s) {
  return feature(r) + offsetof(rx_feature, slot) + sizeof(rx_port_slot) * s;
}
}  // namespace rx

// ---------------------------------------------------------------------------
// Word access

// A failed raw read answers this word, which the callers take as data.
constexpr u32 kReadFailed = 0xFACEFACE;

inline u32 read(u32 asic, u32 address) { return tev_read_raw(asic, address); }

// Raw writes of one operation: a failed one adds ERR_ASIC_HW_DEVICE_ACCESS to st.
struct writer {
  u32 asic;
  tev_status st = ERR_ASIC_SW_OK;
  // Returns whether the write worked.
  bool operator()(u32 address, u32 value) {
    if (tev_write_raw(asic, address, value) == 0) return true;
    st |= ERR_ASIC_HW_DEVICE_ACCESS;
    return false;
  }
};

// Whether [address, address + bytes) lies inside [first, end): what the
// driver checks before it writes a caller's or the firmware's address.
constexpr bool inside(u64 address, u64 bytes, u64 first, u64 end) {
  return address >= first && address <= end && bytes <= end - address;
}

// The first n bytes of data as SRAM words: whole words as they are, a last
// partial word with its missing bytes zero, read no further than byte n.
inline u32 packet_word(const u32* data, u32 n, u32 w) {
  const u32 left = n - 4 * w;
  if (left >= 4) return data[w];
  u32 v = 0;
  std::memcpy(&v, reinterpret_cast<const u8*>(data) + 4 * w, left);
  return v;
}
constexpr u32 words_for(u32 bytes) { return bytes / 4 + (bytes % 4 != 0); }

// ---------------------------------------------------------------------------
// Ring clock-interrupt timers (BspClkIntControlReg), shared by both directions.

constexpr u32 kTxTimerEntry = 10;  // + ring index
constexpr u32 kRxTimerEntry = 14;
constexpr u32 kPeriodMax = 60999;

struct period_code {
  u32 part_sel;
  u32 base;
};
// The part select and base value of a period of 1 to kPeriodMax.
constexpr period_code period_encoding(u32 period) {
  struct row {
    u32 period;
    period_code code;
  };
  constexpr row kRows[] = {{1, {15, 49}}, {3, {15, 147}}, {1000, {26, 24}}};
  for (const row& r : kRows)
    if (r.period == period) return r.code;
  return {30, 45};
}
constexpr bool valid_period(u32 period) { return period >= 1 && period <= kPeriodMax; }

}  // namespace m3
