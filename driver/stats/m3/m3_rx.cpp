// Packet receive offload: one CPU punt queue handed to M3 core 1, whose
// buffers and descriptors live in the core's SRAM; one feature bound to the
// ring with up to six port slots, the status changes the core reports for
// them, and the acknowledge of the core's interrupts with a timestamped log.
//
// As on the transmit side, addresses read back from the control block are
// checked against the layout before the driver writes through them, and
// counts read back are bounded by what the layout holds.
#include "m3_internal.h"
#include "tev_kit.h"

extern "C" {
u32 rx_ofld_ack_seq = 0;
u32 rx_ofld_time_log_index = 0;
}

namespace {

using namespace m3;

const bool kAckStateReset = tev::register_reset([](void*) {
  rx_ofld_ack_seq = 0;
  rx_ofld_time_log_index = 0;
});

constexpr u32 kNoChange = 0xFFFFFFFF;
constexpr u32 kListWords = 8;
constexpr u32 kEsmBufferSize = 1;
constexpr u32 kEsmMtu = 1;
constexpr u32 kEsmCredits = 42;

u32 low_byte(u32 v) { return v & 0xFF; }

u32 slot_word(u32 r, u32 s, size_t field) { return rx::slot(r, s) + static_cast<u32>(field); }
u32 feature_word(u32 r, size_t field) { return rx::feature(r) + static_cast<u32>(field); }
u32 ctx_word(u32 r, size_t field) { return rx::ctx(r) + static_cast<u32>(field); }

// The index of the ring whose context holds the feature; -1 when none.
int find_feature_ring(u32 asic, u32 feature, u8* ring) {
  const u32 rings = read(asic, rx::kRings);
  for (u32 r = 0; r < rings && r < kRxRings; ++r) {
    const u32 features = low_byte(read(asic, ctx_word(r, offsetof(rx_ring_ctx, features))));
    for (u32 f = 0; f < features && f < kRxFeatures; ++f) {
      if (low_byte(read(asic, feature_word(r, offsetof(rx_feature, id)))) == low_byte(feature)) {
        *ring = static_cast<u8>(r);
        return 0;
      }
    }
  }
  return -1;
}

// The slot of the port among the slots in use; -1 when none.
int find_port_slot(u32 asic, u32 r, u32 port, u8* slot) {
  for (u32 s = 0; s < kRxPorts; ++s) {
    if (read(asic, slot_word(r, s, offsetof(rx_port_slot, state))) != kSlotFree &&
        read(asic, slot_word(r, s, offsetof(rx_port_slot, port))) == port) {
      *slot = static_cast<u8>(s);
      return 0;
    }
  }
  return -1;
}

// The ring of the feature, for the port operations (one feature per ring).
tev_status locate(u32 asic, u32 feature, u32* r) {
  u8 ring = 0;
  if (find_feature_ring(asic, feature, &ring) != 0) return ERR_ASIC_SW_INVALID_PARAM;
  *r = ring;
  return ERR_ASIC_SW_OK;
}

// The ring and the slot of a port of the feature.
tev_status locate_port(u32 asic, u32 feature, u32 port, u32* r, u32* s) {
  if (tev_status st = locate(asic, feature, r)) return st;
  u8 slot = 0;
  if (find_port_slot(asic, *r, port, &slot) != 0) return ERR_ASIC_SW_INVALID_PARAM;
  *s = slot;
  return ERR_ASIC_SW_OK;
}

bool feature_bound(u32 asic, u32 r, u32 feature) {
  return low_byte(read(asic, ctx_word(r, offsetof(rx_ring_ctx, features)))) != 0 &&
         low_byte(read(asic, feature_word(r, offsetof(rx_feature, id)))) == low_byte(feature);
}

tev_status esm_cpu_queue(u32 asic, u32 q) {
  tev_status st = tev::first_word_write(asic, reg::EsmCpuBufferSize, {.entry = q}, kEsmBufferSize);
  st |= tev::first_word_write(asic, reg::EsmCpuMtuSize, {.entry = q}, kEsmMtu);
  return st | tev::first_word_write(asic, reg::EsmCpuCredits, {.entry = q}, kEsmCredits);
}

bool rx_running(u32 asic) { return core_running(asic, fld::TreResetControl_islandM3Core1Reset, rx::kMarker); }

// Captures the PTP system time; the time is read back at once.
tev_status capture_time(u32 asic, u64* ns, u32* sub_ns) {
  const tev::field_value capture[] = {{fld::TrePtpNcpTimerControlStatus_runSystemTimeOffNativeClock, u16{1}},
                                      {fld::TrePtpNcpTimerControlStatus_executeWithoutSync, u16{1}},
                                      {fld::TrePtpNcpTimerControlStatus_execute, u16{1}},
                                      {fld::TrePtpNcpTimerControlStatus_captureSystemTime, u16{1}}};
  tev_status st = tev::modify(asic, reg::TrePtpNcpTimerControlStatus, {}, capture, tev::on_fail::or_all);
  tev::image_of<reg::TrePtpNcpCapturedSystemTime> img;
  const tev_status rd = tev::reg_read(asic, reg::TrePtpNcpCapturedSystemTime, {}, img.w);
  if (rd != ERR_ASIC_SW_OK) return st | rd;
  st |=
      tev::field_get(asic, fld::TrePtpNcpCapturedSystemTime_capturedSystemTimeSubNanoseconds, img.w, sub_ns);
  return st | tev::field_get(asic, fld::TrePtpNcpCapturedSystemTime_capturedSystemTimeNanoseconds, img.w, ns);
}

constexpr u32 kLogWords = kRxLogRecords * sizeof(rx_time_log) / 4;
constexpr u32 kRecordWords = sizeof(rx_time_log) / 4;

}  // namespace

extern "C" {

tev_status tev_pkt_rx_ofld_infra_init(u32 asic, u32 pin) {
  writer w{asic};
  w(rx::kMarker, kMarkerStopped);
  w(rx::kRings, 0);
  w(rx::ring_id(0), 0);
  w(rx::kPoolCursor, kRxPoolStart);
  w(rx::kMarkerCopy, kMarkerStopped);
  tev_status st = w.st;
  // The time base is shared with transmit offload, which keeps it from
  // ASIC 0: left alone while that runs, whichever ASIC is set up here.
  if (!pkt_tx_ofld_is_running()) st |= m3_ptp_system_time_reset(asic);
  const tev::field_value mux[] = {{fld::BspGpioMuxEnableReg_sdCardEnable, u32{1}}};
  st |= tev::modify(asic, reg::BspGpioMuxEnableReg, {}, mux, tev::on_fail::or_all);
  st |= tev_bsp_gpio_set_pin_direction(asic, 0, pin, 1);
  st |= tev_bsp_gpio_set_interrupt_pin(asic, 0, pin, 0, 1, 0);
  // Interrupts pending from before are collected and cleared.
  tev_port_list stale{};
  return st | tev_get_gpio_complete_status(asic, &stale);
}

tev_status tev_pkt_rx_ofld_alloc_ring(u32 asic, u32 id, u8* index) {
  if (!index) return ERR_ASIC_SW_NULL_PARAM;
  if (read(asic, rx::kRings) >= kRxRings) return ERR_ASIC_SW_INVALID_PARAM;
  *index = 0;
  writer w{asic};
  w(rx::ring_id(0), id);
  w(rx::kRings, 1);
  return w.st;
}

tev_status tev_pkt_rx_ofld_get_ring(u32 asic, u32 id, u8* index) {
  if (!index) return ERR_ASIC_SW_NULL_PARAM;
  const u32 rings = read(asic, rx::kRings);
  for (u32 r = 0; r < rings && r < kRxRings; ++r) {
    if (read(asic, rx::ring_id(r)) == id) {
      *index = static_cast<u8>(r);
      return ERR_ASIC_SW_OK;
    }
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

// The buffers must end before the ring context: 32 buffers of 512 bytes do
// not fit and are refused.
tev_status tev_pkt_rx_ofld_init_packet_buffers(u32 asic, u32 size, u32 r) {
  if (!valid_buffer_size(size)) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  if (r >= kRxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return carve_ring_buffers(asic, {rx::kPoolCursor, kRxPoolStart, kRxPoolEnd}, size,
                            {rx::ring(r), kSlots, rx::desc_table(r)});
}

// Every descriptor points at its buffer, in the SRAM and in the punt queue's
// descriptor memory; all 32 are handed to the hardware.
tev_status tev_pkt_rx_ofld_init_ring_desc(u32 asic, u32 r) {
  if (r >= kRxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const u32 q = low_byte(read(asic, rx::ring_id(r)));
  if (q >= kA2PQueues.queues) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const u32 pool = read(asic, rx::ring_field(r, offsetof(rx_ring_desc, pool)));
  const u32 size = read(asic, rx::ring_field(r, offsetof(rx_ring_desc, buffer_size)));
  const u32 table = read(asic, rx::ring_field(r, offsetof(rx_ring_desc, desc_table)));
  if (!valid_buffer_size(size) || !inside(pool, u64{kSlots} * size, kRxPoolStart, kRxPoolEnd) ||
      table != rx::desc_table(r))
    return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  const u32 control = (size >> 4) & 0xFF0;
  writer w{asic};
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 s = 0; s < kSlots; s += 2) {
    tev::image_of<reg::SpqCpuA2PTxDescMem> pair;
    pair.w[0] = control;
    pair.w[1] = pool + s * size;
    pair.w[2] = control;
    pair.w[3] = pool + (s + 1) * size;
    for (u32 i = 0; i < kDescPairBytes / 4; ++i) w(table + kDescPairBytes * (s >> 1) + 4 * i, pair.w[i]);
    st |= tev::reg_write(asic, reg::SpqCpuA2PTxDescMem, {.entry = kSlots / 2 * q + (s >> 1)}, pair.w);
  }
  return st | w.st | setup_local_queue(asic, kA2PQueues, q, kSlots - 1, esm_cpu_queue);
}

// A ring other than 0 or a period out of range leaves the timer as it was.
tev_status tev_pkt_rx_ofld_init_timer(u32 asic, u32 r, u16 period) {
  if (r >= kRxRings || !valid_period(period)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const period_code code = period_encoding(period);
  return program_timer(asic, kRxTimerEntry, code.part_sel, code.base * period);
}

tev_status tev_pkt_rx_ofld_init_ring_ctx(u32 asic, u32 r) {
  if (r >= kRxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const u32 words[] = {r, 0, 0, 0, 1, 0, 0, 0};
  writer w{asic};
  for (u32 i = 0; i < 8; ++i) w(rx::ctx(r) + 4 * i, words[i]);
  return w.st;
}

tev_status tev_pkt_rx_ofld_bind_feature_to_ring(u32 asic, u32 feature, u32 r, u32 parameter) {
  if (r >= kRxRings) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  writer w{asic};
  tev_status st = ERR_ASIC_SW_OK;
  if (feature_bound(asic, r, feature)) {
    st = ERR_ASIC_SW_INVALID_PARAM;  // bound already: its ports are cleared again below
  } else if (low_byte(read(asic, ctx_word(r, offsetof(rx_ring_ctx, features)))) == 0) {
    w(ctx_word(r, offsetof(rx_ring_ctx, features)), 1);
    const u32 entry[] = {feature, parameter, 0, 0, 0, 1, 0, 0};
    for (u32 i = 0; i < 8; ++i) w(rx::feature(r) + 4 * i, entry[i]);
  } else {
    st = ERR_ASIC_SW_INVALID_PARAM;  // the ring serves another feature
  }
  if (!feature_bound(asic, r, feature)) return st | w.st | ERR_ASIC_SW_INVALID_PARAM;
  for (u32 s = 0; s < kRxPorts; ++s)
    for (u32 i = 0; i < sizeof(rx_port_slot) / 4; ++i) w(rx::slot(r, s) + 4 * i, 0);
  return st | w.st;
}

tev_status tev_pkt_rx_ofld_start(u32 asic) {
  writer w{asic};
  w(rx::kMarker, kMarkerRunning);
  w(rx::kMarkerCopy, kMarkerRunning);
  return w.st | enable_ring_timers(asic, read(asic, rx::kRings), kRxRings, kRxTimerEntry, true);
}

// Stops what runs on this ASIC; nothing is touched where the core is held or
// the offload was not started.
tev_status tev_pkt_rx_ofld_stop(u32 asic) {
  if (!rx_running(asic)) return ERR_ASIC_SW_OK;
  const tev_status st = enable_ring_timers(asic, read(asic, rx::kRings), kRxRings, kRxTimerEntry, false);
  writer w{asic};
  w(rx::kMarker, kMarkerStopped);
  return st | w.st;
}

// The slot's state word goes last: it publishes the port to the core, and is
// written only when everything before it was.
tev_status tev_pkt_rx_ofld_add_port(u32 asic, u32 feature, u32 port, u32 state, u32 arg1, u32 arg2) {
  u32 r = 0;
  if (tev_status st = locate(asic, feature, &r)) return st;
  u8 present = 0;
  if (find_port_slot(asic, r, port, &present) == 0) return ERR_ASIC_SW_INVALID_PARAM;
  const u32 ports = low_byte(read(asic, feature_word(r, offsetof(rx_feature, ports))));
  if (ports >= kRxPorts) return ERR_ASIC_SW_INVALID_PARAM;
  u32 s = 0;
  while (s < kRxPorts && read(asic, slot_word(r, s, offsetof(rx_port_slot, state))) != kSlotFree) ++s;
  if (s == kRxPorts) return ERR_ASIC_SW_INVALID_PARAM;
  writer w{asic};
  const struct {
    size_t field;
    u32 value;
  } words[] = {{offsetof(rx_port_slot, port), port},          {offsetof(rx_port_slot, arg1), arg1},
               {offsetof(rx_port_slot, reserved), 0},         {offsetof(rx_port_slot, arg2), arg2},
               {offsetof(rx_port_slot, word24), 0},           {offsetof(rx_port_slot, word28), 0},
               {offsetof(rx_port_slot, status), kStatusAdded}};
  for (const auto& word : words) w(slot_word(r, s, word.field), word.value);
  if (w.st == ERR_ASIC_SW_OK) w(feature_word(r, offsetof(rx_feature, ports)), ports + 1);
  if (w.st == ERR_ASIC_SW_OK) w(slot_word(r, s, offsetof(rx_port_slot, state)), state);
  return w.st;
}

// Only a port the core has left deletable goes; the port count does not go
// below zero.
tev_status tev_pkt_rx_ofld_delete_port(u32 asic, u32 feature, u32 port) {
  u32 r = 0, s = 0;
  if (tev_status st = locate_port(asic, feature, port, &r, &s)) return st;
  if (read(asic, slot_word(r, s, offsetof(rx_port_slot, state))) != kSlotDeletable)
    return ERR_ASIC_SW_INVALID_PARAM;
  writer w{asic};
  w(slot_word(r, s, offsetof(rx_port_slot, state)), kSlotDeleted);
  const u32 ports = low_byte(read(asic, feature_word(r, offsetof(rx_feature, ports))));
  if (ports != 0) w(feature_word(r, offsetof(rx_feature, ports)), ports - 1);
  return w.st;
}

tev_status tev_pkt_rx_ofld_update_port(u32 asic, u32 feature, u32 port, u32 state, s32 value) {
  constexpr u32 kKeepState = 5;
  if (state == kSlotFree || value < 0) return ERR_ASIC_SW_INVALID_PARAM;
  u32 r = 0, s = 0;
  if (tev_status st = locate_port(asic, feature, port, &r, &s)) return st;
  writer w{asic};
  if (value != 0) w(slot_word(r, s, offsetof(rx_port_slot, arg2)), static_cast<u32>(value));
  if (state != kKeepState) w(slot_word(r, s, offsetof(rx_port_slot, state)), state);
  return w.st;
}

tev_status tev_pkt_rx_ofld_get_port(u32 asic, u32 feature, u32 key, u32 by_port, u32* out) {
  if (!out) return ERR_ASIC_SW_INVALID_PARAM;
  u32 r = 0, s = key;
  if (by_port) {
    if (tev_status st = locate_port(asic, feature, key, &r, &s)) return st;
  } else {
    if (key >= kRxPorts) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    if (tev_status st = locate(asic, feature, &r)) return st;
  }
  constexpr size_t kRecord[] = {offsetof(rx_port_slot, port),     offsetof(rx_port_slot, state),
                                offsetof(rx_port_slot, status),   offsetof(rx_port_slot, arg1),
                                offsetof(rx_port_slot, reserved), offsetof(rx_port_slot, arg2),
                                offsetof(rx_port_slot, word28),   offsetof(rx_port_slot, word24)};
  for (u32 i = 0; i < kListWords; ++i) out[i] = read(asic, slot_word(r, s, kRecord[i]));
  return ERR_ASIC_SW_OK;
}

tev_status tev_pkt_rx_ofld_get_status_changed_ports(u32 asic, u32 feature, u8* count, u32 (*list)[8]) {
  u32 r = 0;
  if (tev_status st = locate(asic, feature, &r)) return st;
  if (!list || !count) return ERR_ASIC_SW_INVALID_PARAM;
  const u32 mask_a = read(asic, feature_word(r, offsetof(rx_feature, mask_a)));
  const u32 mask_b = read(asic, feature_word(r, offsetof(rx_feature, mask_b)));
  *count = 0;
  for (u32 s = 0; s < kRxPorts; ++s) {
    list[s][0] = kNoChange;
    const u32 status = read(asic, slot_word(r, s, offsetof(rx_port_slot, status)));
    const bool a = (mask_a >> s & 1) && status == kStatusChangeA;
    const bool b = !a && (mask_b >> s & 1) && status == kStatusChangeB;
    if (!a && !b) continue;
    list[s][2] = status;
    list[s][0] = read(asic, slot_word(r, s, offsetof(rx_port_slot, port)));
    ++*count;
  }
  return ERR_ASIC_SW_OK;
}

// Each entry acknowledges the status code it carries itself, also when its
// port sits in another slot than the entry's place in the list.
tev_status tev_pkt_rx_ofld_set_status_changed_ports(u32 asic, u32 feature, u32 count, const u32 (*list)[8],
                                                    u32 by_port) {
  u32 r = 0;
  if (tev_status st = locate(asic, feature, &r)) return st;
  if (!list) return ERR_ASIC_SW_INVALID_PARAM;
  u8 left = static_cast<u8>(count);
  writer w{asic};
  for (u32 i = 0; i < kRxPorts; ++i) {
    if (list[i][0] == kNoChange) continue;
    u8 slot = static_cast<u8>(i);
    if (by_port && find_port_slot(asic, r, list[i][0], &slot) != 0) return w.st | ERR_ASIC_SW_INVALID_PARAM;
    const u32 code = list[i][2];
    if (code == kStatusChangeA) w(slot_word(r, slot, offsetof(rx_port_slot, status)), kAckA);
    if (code == kStatusChangeB) w(slot_word(r, slot, offsetof(rx_port_slot, status)), kAckB);
    if (--left == 0) break;
  }
  return w.st;
}

// The log record first, the pending word last: the core takes the cleared
// word as the acknowledge.
tev_status tev_pkt_rx_ofld_intr_ack(u32 asic) {
  if (read(asic, rx::kPending) == 0) return ERR_ASIC_SW_PARAM;
  const u32 seq = ++rx_ofld_ack_seq;
  u64 ns = 0;
  u32 sub_ns = 0;
  const tev_status st = capture_time(asic, &ns, &sub_ns);
  const u32 i = rx_ofld_time_log_index % kLogWords;
  const u32 record[kRecordWords] = {seq, static_cast<u32>(ns), static_cast<u32>(ns >> 32), sub_ns};
  writer w{asic};
  for (u32 k = 0; k < kRecordWords; ++k) w(rx::kLog + 4 * (i + k), record[k]);
  rx_ofld_time_log_index = seq % kRxLogRecords == 0 ? 0 : i + kRecordWords;
  w(rx::kPending, 0);
  return st | w.st;
}

}  // extern "C"
