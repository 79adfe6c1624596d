// Egress queue fill enable and the egress drain of a port: the AQM's
// fill-enable bit of each egress queue, a port's eight queues opened or closed
// together, the test whether a port still holds data, and the drain that closes
// the queues and forces the port's EPF FIFO empty until nothing is held.
#include <algorithm>

#include "tev/queueing_drain.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

// clang-format off
#define AQM_FILL_DRAIN_MSGS(X)                                                                                    \
  X(MSG_FILLEN_FAILED, "Failed to disable queue fillen asic %d core %d phy_queue:%d rc %d")                       \
  X(MSG_DEPTH_FAILED, "Failed to get nif fifo depth: tla %d asic %d core %d port %d context_id %d fifo_depth %d rc %d") \
  X(MSG_DEPTH_HELD, "get nif fifo depth: tla %d asic %d core %d port %d context_id %d fifo_depth %d ")            \
  X(MSG_BUFCNT_FAILED, "Failed to get queue buffer: asic %d core %d queue %d rc %d")                               \
  X(MSG_BUFCNT_HELD, "AQM BUFFER: tla %d asic %d core %d port %d queue %d bufcnt %d")                              \
  X(MSG_NOTHING_HELD, "EPF and AQM BUFFER: FALSE tla %d asic %d core %d port %d context_id %d fifo_depth %d "     \
                      "queue %d bufcnt %d")                                                                       \
  X(MSG_TLA_FAILED, "Failed to get tla_inst for asic_port %d rc %d")                                              \
  X(MSG_NOT_NRU_MAC, "NOT NRU MAC for asic_port %d mac_num %d rc %d")                                             \
  X(MSG_DRAIN_NOT_NEEDED, "Drain workaround Not needed port:%d asic: %d core: %d")
// clang-format on
VTLOG_MESSAGES(aqm_fill_drain_msgs, AQM_FILL_DRAIN_MSGS)

constexpr u32 kQueuesPerWord = 32;
constexpr u32 kQueuesPerPort = 8;
// The fill-enable entry of the 32 CPU-port queues 512 to 543.
constexpr u32 kCpuFillEntry = 16;
// The drain never fails for lack of progress: it gives up after this many passes.
constexpr u32 kMaxDrainPasses = 1000;

// The fill bit of a queue, set or cleared in its word. A queue past the table
// is refused before any access: the field read does not test the entry, and
// a queue number far enough out would make the write land on every entry.
tev_status fill_bit(u32 asic, u64 queue, u32 enable) {
  const kel_field_ref f = fld::AqmRepQueueFillEnableTable_fillEn;
  const tev::at c{.entry = static_cast<u32>(std::min<u64>(queue / kQueuesPerWord, tev::kAllEntries))};
  const u32 bit = u32{1} << (queue % kQueuesPerWord);
  return tev::modify(
      asic, f, c,
      [&](u64 word) { return enable ? static_cast<u32>(word) | bit : static_cast<u32>(word) & ~bit; },
      tev::entry_check::in_table);
}

// Queue i of a port, computed wide so that a port number near the top of the
// range gives a queue past the table instead of a wrapped one.
u64 port_queue(u32 port, u32 i) { return u64{port} * kQueuesPerPort + i; }

}  // namespace

extern "C" {

tev_status tev_qim_en_dis_egress_queues(u32 asic, u32, u32 queue, u32 enable) {
  return fill_bit(asic, queue, enable);
}

tev_status tev_qim_get_egress_queues_fill_en(u32 asic, u32, u32 queue, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  const tev_status st = tev::field_read_in_table(asic, fld::AqmRepQueueFillEnableTable_fillEn,
                                                 {.entry = queue / kQueuesPerWord}, out);
  *out &= u32{1} << (queue % kQueuesPerWord);
  return st;
}

tev_status tev_qim_en_dis_cpu_port_egress_queues(u32 asic, u32, u32 enable) {
  return tev::field_write(asic, fld::AqmRepQueueFillEnableTable_fillEn, {.entry = kCpuFillEntry},
                          0u - enable);
}

// The first failing queue ends it; the later queues keep their bits.
tev_status tev_enable_disable_aqm_fillen_per_port(u32 asic, u32 core, u32 port, u32 enable) {
  for (u32 i = 0; i < kQueuesPerPort; ++i) {
    const u64 queue = port_queue(port, i);
    if (tev_status st = fill_bit(asic, queue, enable)) {
      tev::trace_error(aqm_fill_drain_msgs, MSG_FILLEN_FAILED, asic, core, static_cast<u32>(queue), st);
      return st;
    }
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_qim_aqm_drain_needed(u32 asic, u32 core, u32 port, u32 tla, u32 context, u32* needed) {
  if (!needed) return ERR_ASIC_SW_NULL_PARAM;
  u32 depth = 0;
  if (tev_status st = tev_nif_mac_epf_nif_port_get_fifo_depth_status(asic, core, tla, context, &depth)) {
    tev::trace_error(aqm_fill_drain_msgs, MSG_DEPTH_FAILED, tla, asic, core, port, context, depth, st);
    return st;
  }
  if (depth) {
    *needed = 1;
    tev::trace_notice(aqm_fill_drain_msgs, MSG_DEPTH_HELD, tla, asic, core, port, context, depth);
    return ERR_ASIC_SW_OK;
  }
  u32 queue = 0, count = 0;
  for (u32 i = 0; i < kQueuesPerPort; ++i) {
    queue = static_cast<u32>(port_queue(port, i));
    if (tev_status st = tev_qim_get_queue_buffer_count(asic, core, queue, &count)) {
      tev::trace_error(aqm_fill_drain_msgs, MSG_BUFCNT_FAILED, asic, core, queue, st);
      return st;
    }
    if (count) {
      *needed = 1;
      tev::trace_notice(aqm_fill_drain_msgs, MSG_BUFCNT_HELD, tla, asic, core, port, queue, count);
      return ERR_ASIC_SW_OK;
    }
  }
  tev::trace_notice(aqm_fill_drain_msgs, MSG_NOTHING_HELD, tla, asic, core, port, context, depth, queue,
                    count);
  return ERR_ASIC_SW_OK;
}

// Closes the port's queues, then forces its EPF FIFO empty once per pass until
// nothing is held (at most 1000 passes, which end with 0 whatever is still
// held), then refills as asked. The refills' statuses are not reported: the
// result is the drain's.
tev_status tev_drain_egress_port_fifo(u32 asic, u32 core, u32 asic_port, u32 mac_num, u32 context, u32 nru,
                                      u32 nru_lookup, u32 epf_refill, u32 aqm_refill) {
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(asic_port, &tla)) {
    tev::trace_error(aqm_fill_drain_msgs, MSG_TLA_FAILED, asic_port, st);
    return st;
  }
  if (nru_lookup) {
    u16 nru_mac = 0;
    if (tev_status st = tev_nru_standby_nif_mac_nru_mac(asic, core, tla, mac_num & 0xFFFF, &nru_mac)) {
      nru = 0;
      tev::trace_error(aqm_fill_drain_msgs, MSG_NOT_NRU_MAC, asic_port, mac_num, st);
    } else {
      mac_num = nru_mac;
      nru = 1;
    }
  }
  if (tev_status st = tev_enable_disable_aqm_fillen_per_port(asic, core, asic_port, 0)) return st;

  tev_status st = ERR_ASIC_SW_OK;
  for (u32 pass = 0; pass < kMaxDrainPasses; ++pass) {
    u32 needed = 0;
    if ((st = tev_qim_aqm_drain_needed(asic, core, asic_port, tla, context, &needed))) break;
    if (!needed) {
      tev::trace_debug(aqm_fill_drain_msgs, MSG_DRAIN_NOT_NEEDED, asic_port, asic, core);
      break;
    }
    if ((st = tev_mac_epf_fifo_force_drain_enable(asic, core, tla, mac_num, context, epf_refill, nru))) break;
  }
  if (aqm_refill) tev_enable_disable_aqm_fillen_per_port(asic, core, asic_port, 1);
  tev_nif_mac_epf_info_set_fill_enable(asic, core, tla, context, epf_refill ? 1 : 0);
  return st;
}

}  // extern "C"
