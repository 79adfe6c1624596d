// Helpers the M3 boot and both packet offload directions share.
#pragma once
#include "m3_shm.h"
#include "regdb_ids.h"
#include "tev_api.h"

// Shared by the boot and both offload directions; not exported.
extern "C" {
// SRAM window of core 0 to 3 (0x28500000 + (core << 16)); another core gives
// the window of core 0 and 0x4.
tev_status _tev_m3_get_sram_ba(u32 asic, u32 core, u32* base);
// The cores of packet transmit offload (3) and packet receive offload (1).
u32 _tev_pkt_offload_get_core(u32 asic);
u32 _tev_pkt_rx_ofld_get_core(u32 asic);
}

namespace m3 {

// Whether the core whose reset field is given runs on that ASIC: its reset is
// released (a failed read counts as held) and its control block's marker
// reads kMarkerRunning.
bool core_running(u32 asic, const kel_field_ref& reset, u32 marker_address);
// Transmit offload runs on the ASIC.
bool tx_running(u32 asic);

// A direction's buffer pool: its cursor word and the addresses its buffers
// may take.
struct pool_window {
  u32 cursor;
  u32 first;
  u32 end;
};
// A ring descriptor of either direction: {pool, buffer size, third word,
// descriptor table, reserved}, the third word being the direction's own.
struct ring_desc_words {
  u32 address;
  u32 third;
  u32 table;
};
static_assert(sizeof(tx_ring_desc) == sizeof(rx_ring_desc) && offsetof(tx_ring_desc, queued) == 8 &&
              offsetof(rx_ring_desc, buffers) == 8);
// Takes kSlots buffers of `size` bytes from the pool and writes the ring's
// descriptor, in that order; a pool that cannot hold them (or a cursor a
// failed read left) gives ERR_ASIC_SW_PARAM_OUT_OF_BOUND and writes nothing.
tev_status carve_ring_buffers(u32 asic, const pool_window& pool, u32 size, const ring_desc_words& ring);

// The registers of a family of CPU descriptor queues, and its queue count.
struct queue_regs {
  u16 enable, type, local, num_entries, start, upd_rd_ptr, rd_ptr, wr_ptr;
  u32 queues;
};
extern const queue_regs kP2AQueues;  // inject: transmit offload rings
extern const queue_regs kA2PQueues;  // punt: the receive offload ring
using queue_step = tev_status (*)(u32 asic, u32 q);
// Queue q (below regs.queues) of the family as a FIFO of kSlots eight-byte
// descriptors in the SPQ's memory, from slot q * kSlots, with `handed_over`
// of them given to the hardware: disabled first, enabled last, with
// before_enable (when given) in between. Every step is made; the OR.
tev_status setup_local_queue(u32 asic, const queue_regs& regs, u32 q, u32 handed_over,
                             queue_step before_enable = nullptr);

// Ring clock-interrupt timers: an entry of BspClkIntControlReg built from
// zero (mode 1, the interrupt off until enabled), and its enable.
tev_status program_timer(u32 asic, u32 entry, u32 part_sel, u32 base_count);
tev_status enable_timer(u32 asic, u32 entry, bool on);
// The enables of the timers of `count` allocated rings (entries first_entry
// on) of a direction that has `rings` of them: a count past them (a control
// block the firmware or a failed read left behind) adds
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND and touches no further entry.
tev_status enable_ring_timers(u32 asic, u32 count, u32 rings, u32 first_entry, bool on);

}  // namespace m3
