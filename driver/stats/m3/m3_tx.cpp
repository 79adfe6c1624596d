// Packet transmit offload: up to four rings in the SRAM of M3 core 3, each
// feeding one CPU inject queue; stored packets with a period each, a
// clock-interrupt timer per ring, start and stop of the core.
//
// Every address the driver writes is either a fixed place of the control
// block or one it read back from it; what it reads back is checked against
// the layout first (the pool inside the core's window, the descriptor table of
// the ring), so that a control block never set up, or a failed read's
// 0xFACEFACE, is refused with ERR_ASIC_SW_UNEXPECTED_CONFIG instead of
// steering raw writes elsewhere in the ASIC.
#include "m3_internal.h"

namespace {

using namespace m3;

// The index of the ring that feeds the queue `id`: only the allocated rings
// are looked at, at most kTxRings of them.
tev_status find_ring(u32 asic, u32 id, u32* r) {
  const u32 count = read(asic, tx::kRings);
  for (u32 i = 0; i < count && i < kTxRings; ++i) {
    if (read(asic, tx::ring_id(i)) == id) {
      *r = i;
      return ERR_ASIC_SW_OK;
    }
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

// A ring's buffers and descriptors as its descriptor in the SRAM gives them.
struct ring_layout {
  u32 pool;
  u32 size;
  u32 table;
};
tev_status read_ring(u32 asic, u32 r, ring_layout* out) {
  ring_layout l{read(asic, tx::ring_field(r, offsetof(tx_ring_desc, pool))),
                read(asic, tx::ring_field(r, offsetof(tx_ring_desc, buffer_size))) & 0xFFFF,
                read(asic, tx::ring_field(r, offsetof(tx_ring_desc, desc_table)))};
  if (!valid_buffer_size(l.size) || !inside(l.pool, u64{kSlots} * l.size, kTxPoolStart, kTxPoolEnd) ||
      l.table != tx::desc_table(r))
    return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  *out = l;
  return ERR_ASIC_SW_OK;
}

constexpr u32 both_halves(u32 period) { return period | period << 16; }
constexpr u32 kSlotTimerReset = both_halves(1);

// Writes the timer word of slot s of the ring named by id (the word is read
// first, as the firmware's protocol has it).
tev_status set_slot_timer(u32 asic, u32 s, u32 id, u32 value) {
  if (s >= kSlots) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  u32 r = 0;
  if (tev_status st = find_ring(asic, id, &r)) return st;
  writer w{asic};
  (void)read(asic, tx::slot_timer(r, s));
  w(tx::slot_timer(r, s), value);
  return w.st;
}

tev_status set_ring_timer(u32 asic, u32 id, bool on) {
  u32 r = 0;
  if (tev_status st = find_ring(asic, id, &r)) return st;
  return enable_timer(asic, kTxTimerEntry + r, on);
}

}  // namespace

extern "C" {

tev_status tev_pkt_ofld_infra_init(u32 asic) {
  writer w{asic};
  w(tx::kMarker, kMarkerRunning);
  w(tx::kRings, 0);
  for (u32 r = 0; r < kTxRings; ++r) w(tx::ring_id(r), 0);
  w(tx::kPoolCursor, kTxPoolStart);
  w(tx::kMarkerCopy, kMarkerRunning);
  return w.st | m3_ptp_system_time_reset(asic);
}

tev_status tev_pkt_ofld_alloc_ring(u32 asic, u32 id, u8* index) {
  if (!index) return ERR_ASIC_SW_NULL_PARAM;
  const u32 count = read(asic, tx::kRings);
  if (count >= kTxRings) return ERR_ASIC_SW_INVALID_PARAM;
  u32 existing = 0;
  if (find_ring(asic, id, &existing) == ERR_ASIC_SW_OK) return ERR_ASIC_SW_INVALID_PARAM;
  *index = static_cast<u8>(count);
  writer w{asic};
  w(tx::ring_id(count), id);
  w(tx::kRings, count + 1);
  return w.st;
}

// The pool is carved in allocation order and never given back; a ring whose
// buffers would leave the core's window is refused.
tev_status tev_pkt_ofld_init_packet_buffers(u32 asic, u32 size, u32 r) {
  if (!valid_buffer_size(size)) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  if (r >= kTxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return carve_ring_buffers(asic, {tx::kPoolCursor, kTxPoolStart, kTxPoolEnd}, size,
                            {tx::ring(r), 0, tx::desc_table(r)});
}

// Every slot's descriptor points at its buffer, idle; the inject queue starts
// empty (the core hands descriptors over as it queues packets).
tev_status tev_pkt_ofld_init_ring_desc(u32 asic, u32 r) {
  if (r >= kTxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const u32 q = read(asic, tx::ring_id(r)) & 0xFF;
  if (q >= kP2AQueues.queues) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  ring_layout l{};
  if (tev_status st = read_ring(asic, r, &l)) return st;
  writer w{asic};
  for (u32 s = 0; s < kSlots; s += 2) {
    const u32 pair = l.table + kDescPairBytes * (s >> 1);
    w(pair, kTxDescIdle);
    w(pair + 4, l.pool + s * l.size);
    w(pair + 8, kTxDescIdle);
    w(pair + 12, l.pool + (s + 1) * l.size);
  }
  return w.st | setup_local_queue(asic, kP2AQueues, q, 0);
}

// Slot timers back to their reset value, then the ring's timer entry; a
// period out of range leaves the entry as it was.
tev_status tev_pkt_ofld_init_timer(u32 asic, u32 r, u16 period) {
  if (r >= kTxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  writer w{asic};
  for (u32 s = 0; s < kSlots; ++s) w(tx::slot_timer(r, s), kSlotTimerReset);
  if (!valid_period(period)) return w.st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const period_code code = period_encoding(period);
  return w.st | program_timer(asic, kTxTimerEntry + r, code.part_sel, code.base);
}

// The packet goes into the next free slot and is published to the core by the
// ring's packet count, written last and only when everything before it was
// written.
tev_status tev_pkt_ofld_add_packet_buffer(u32 asic, u32 id, const u32* data, u32 length, u32 period) {
  if (!data && length) return ERR_ASIC_SW_NULL_PARAM;
  u32 r = 0;
  if (tev_status st = find_ring(asic, id, &r)) return st;
  const u32 queued_at = tx::ring_field(r, offsetof(tx_ring_desc, queued));
  const u32 n = read(asic, queued_at);
  if (n >= kTxMaxQueued) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  ring_layout l{};
  if (tev_status st = read_ring(asic, r, &l)) return st;
  if (length > l.size) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  writer w{asic};
  w(l.table + sizeof(ofld_desc) * n, kTxDescQueued | length << kTxLengthShift);
  const u32 buffer = l.pool + l.size * n;
  for (u32 i = 0; i < words_for(length); ++i) w(buffer + 4 * i, packet_word(data, length, i));
  (void)read(asic, tx::slot_timer(r, n));
  w(tx::slot_timer(r, n), both_halves(period));
  if (w.st != ERR_ASIC_SW_OK) return w.st;
  w(queued_at, n + 1);
  return w.st;
}

tev_status tev_pkt_tx_ofld_flush_packet_q(u32 asic, u32 id) {
  u32 r = 0;
  if (tev_status st = find_ring(asic, id, &r)) return st;
  writer w{asic};
  w(tx::ring_field(r, offsetof(tx_ring_desc, queued)), 0);
  return w.st;
}

tev_status tev_pkt_tx_ofld_start_pkt_timer(u32 asic, u32 s, u32 id, u32 period) {
  return set_slot_timer(asic, s, id, both_halves(period));
}

tev_status tev_pkt_tx_ofld_stop_pkt_timer(u32 asic, u32 s, u32 id) { return set_slot_timer(asic, s, id, 0); }

tev_status tev_pkt_tx_ofld_start_q_timer(u32 asic, u32 id) { return set_ring_timer(asic, id, true); }

tev_status tev_pkt_tx_ofld_stop_q_timer(u32 asic, u32 id) { return set_ring_timer(asic, id, false); }

tev_status tev_pkt_ofld_start_tx(u32 asic) {
  tev_status st = tev_pkt_ofld_m3_init(asic);
  return st | enable_ring_timers(asic, read(asic, tx::kRings), kTxRings, kTxTimerEntry, true);
}

// Stops what runs on this ASIC; nothing is touched where the core is held or
// the offload was not set up.
tev_status tev_pkt_ofld_stop_tx(u32 asic) {
  if (!tx_running(asic)) return ERR_ASIC_SW_OK;
  tev_status st = enable_ring_timers(asic, read(asic, tx::kRings), kTxRings, kTxTimerEntry, false);
  writer w{asic};
  w(tx::kMarker, kMarkerStopped);
  return st | w.st;
}

}  // extern "C"
