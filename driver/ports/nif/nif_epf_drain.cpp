// Egress port FIFO (EPF) of a NIF port before the port stops or changes: its
// depth status and empty flag, the zero check that forces the depth status
// clear, and the forced drains of the KVRN and GE MACs (fill off, transmit
// buffer drained, receive off and the MAC looped back on itself while the
// FIFO empties, then all of it undone). Ports handed to the NRU are drained by
// the host. Every access is at core 0, TLA instance 0.
#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

// clang-format off
#define EPF_DRAIN_MSGS(X)                                                                                        \
  X(MSG_ZERO_READ, "Set fifo_status read 0 fifo_status[%d] @ count [%d]")                                       \
  X(MSG_FORCING_ZERO, "EpfNifPortFifoDepth.status is not zero!Forcing to 0, asic %d core%d mac %d status %d count %d") \
  X(MSG_NOT_ZERO_AFTER, "EpfNifPortFifoDepth.status is not zero! even after [%d] retires ")                      \
  X(MSG_EPF_STATE, "start_ptr [%d], end_ptr [%d], read_ptr [%d]write_ptr [%d], drainEn [%d], fillEn [%d], "      \
                   "availCnt [%d]dequeue thresh [%d]")                                                          \
  X(MSG_RX_PORTMAP_IDX, "rx_portmap_idx = [%d]")                                                                 \
  X(MSG_CLEAR_FAILED, "Failed to clear EpfNifPortFifoDepth.status asic:%d core:%d mac_num:%d context_id=%d eCode=%d") \
  X(MSG_POLLING, "Polling for EpfNifPortFifoDepth.status=0,status=%d retry count%d asic%d core%d mac %d")        \
  X(MSG_POLL_SUCCESS, "Polling success! EpfNifPortFifoDepth.status=0 retry count%d asic%d core%d mac %d")       \
  X(MSG_FORCING_EMPTY, "EpfInfo.fifoEmpty=0! Forcing fifoEmpty=1, asic%d core%d mac %d ")                        \
  X(MSG_KVRN_RX_OFF_FAILED, "Failed to disable MAC-Rx before KVRN drain. asic-%d, core-%d, mac %d")              \
  X(MSG_KVRN_MAC_RX_OFF_FAILED, "Failed to disable KVRNMAC-Rx before drain. asic-%d, core-%d, mac %d")          \
  X(MSG_KVRN_FORCING, "NIF KVRN EpfNifPortFifoDepth.status=%d after polling! Forcing status=0 asic%d core%d mac %d ") \
  X(MSG_KVRN_RX_ON_FAILED, "Failed to reenable MAC-Rx after KVRN drain. asic-%d, core-%d, mac %d")              \
  X(MSG_KVRN_MAC_RX_ON_FAILED, "Failed to reenable KVRNMAC-Rx after drain. asic-%d, core-%d, mac %d")           \
  X(MSG_GE_RX_OFF_FAILED, "Failed to disable MAC-Rx before GE drain. asic-%d, core-%d, mac %d")                  \
  X(MSG_GE_FORCING, "NIF GE EpfNifPortFifoDepth.status=%d after polling! Forcing status=0 asic%d core%d mac %d") \
  X(MSG_GE_RX_ON_FAILED, "Failed to reenable MAC-Rx after GE drain. asic-%d, core-%d, mac %d")                   \
  X(MSG_DRAINING, "TEV EPF draining: asic %d core %d, port %d context_id %d is_nru %d kvrn_mode %d status %d")
// clang-format on
VTLOG_MESSAGES(epf_drain_msgs, EPF_DRAIN_MSGS)

// The zero check forces the depth status clear at most this many times.
constexpr u32 kMaxForcedClears = 1001;
constexpr u32 kForcedClearGapUs = 100;
// The drains poll the depth status this often before they force it.
constexpr u32 kDrainPolls = 100;
constexpr u32 kDrainPollGapUs = 10;
constexpr u32 kKvrnSettleUs = 10;
constexpr u32 kGeSettleUs = 100;
// A PMA rate above this runs the port on the KVRN MAC.
constexpr u32 kLastGeRate = 3;
// Both transmit-buffer drain masks hold one bit per MAC 0 to 63.
constexpr u32 kDrainMaskBits = 64;
// The KVRN MAC's own receive switch.
constexpr u32 kKvrnRx = 2;

tev_status fill(u32 asic, u32 core, u32 tla, u32 context, u32 on) {
  return tev_nif_mac_epf_info_set_fill_enable(asic, core, tla, context, on);
}
tev_status depth_of(u32 asic, u32 core, u32 tla, u32 context, u32* depth) {
  return tev_nif_mac_epf_nif_port_get_fifo_depth_status(asic, core, tla, context, depth);
}

// Sets or clears bit mac of the KVRN transmit-buffer drain mask (a 64-bit
// field read and written back). Bits 54 to 63 lie past the VK and ORVEN
// fields, where the access layer refuses them.
tev_status nif_port_mask_bit_update(u32 asic, u32 mac, u32 on) {
  if (mac >= kDrainMaskBits) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return tev::switch_bits(asic, fld::NifKvrnTxBufferDrainEnable_txDrainEnable, {}, tev::bit(mac), on != 0);
}

// What the zero check reports when the depth status would not stay clear:
// the FIFO's state and the port's receive map index, with the statuses of
// those reads ORed into st.
tev_status report_stuck_fifo(u32 asic, u32 core, u32 mac, u32 context, u32 count, tev_status st) {
  tev::trace_error(epf_drain_msgs, MSG_NOT_ZERO_AFTER, count);
  epf_info s{};
  st |= tev_dp_get_epf_info(asic, core, 0, context, &s);
  tev::trace_notice(epf_drain_msgs, MSG_EPF_STATE, s.startPtr, s.endPtr, s.readPtr, s.writePtr, s.drainEn,
                    s.fillEn, s.availCount, s.dequeueThreshold);
  u16 idx = 0;
  st |= tev_nif_get_rx_portmap_idx(asic, core, 0, static_cast<u8>(mac), 0, &idx);
  tev::trace_notice(epf_drain_msgs, MSG_RX_PORTMAP_IDX, u32{idx});
  return st;
}

// Reads the depth status until it reads 0, forcing it to 0 (fill off) after
// every non-zero read, 100 µs apart; a failing access ends the check. The
// report comes when the 1001st read is the first zero or no read was zero.
tev_status check_depth_zero(u32 asic, u32 core, u32 tla, u32 mac, u32 context) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 n = 0;;) {
    u32 depth = 0;
    st |= depth_of(asic, core, tla, context, &depth);
    if (st != ERR_ASIC_SW_OK) return st;
    if (depth == 0) {
      tev::trace_notice(epf_drain_msgs, MSG_ZERO_READ, 0u, n);
      if (n < kMaxForcedClears - 1) return ERR_ASIC_SW_OK;
      return report_stuck_fifo(asic, core, mac, context, n, st);
    }
    zt_usleep(kForcedClearGapUs);
    st = fill(asic, core, tla, context, 0);
    tev::trace_notice(epf_drain_msgs, MSG_FORCING_ZERO, asic, core, mac, depth, n);
    st |= _tev_nif_mac_epf_nif_port_set_fifo_depth_status(asic, core, tla, context, 0);
    if (++n == kMaxForcedClears) return report_stuck_fifo(asic, core, mac, context, n, st);
  }
}

// The drains' wait for an empty FIFO: up to 100 reads of the depth status;
// when none reads 0 the status is forced clear by the zero check. A failing
// access ends the wait with its status.
tev_status wait_depth_zero(u32 asic, u32 core, u32 tla, u32 mac, u32 context, unsigned forcing_msg) {
  u32 depth = 0;
  u32 tries = 0;
  const tev::poll_result r = tev::poll(kDrainPolls, kDrainPollGapUs, [&](bool* done) -> tev_status {
    if (tev_status st = depth_of(asic, core, tla, context, &depth)) return st;
    tev::trace_debug(epf_drain_msgs, MSG_POLLING, depth, tries, asic, core, mac);
    *done = depth == 0;
    if (*done) tev::trace_notice(epf_drain_msgs, MSG_POLL_SUCCESS, tries, asic, core, mac);
    ++tries;
    return ERR_ASIC_SW_OK;
  });
  if (r.status != ERR_ASIC_SW_OK || r.done) return r.status;
  tev::trace_error(epf_drain_msgs, forcing_msg, depth, asic, core, mac);
  return check_depth_zero(asic, core, tla, mac, context);
}

// Reads the FIFO's empty flag; sets *forced and the flag when it reads 0.
tev_status force_empty_flag(u32 asic, u32 core, u32 mac, u32 context, bool* forced) {
  u8 empty = 0;
  *forced = false;
  if (tev_status st = tev_nif_mac_epf_info_get_fifo_empty(asic, core, context, &empty)) return st;
  if (empty) return ERR_ASIC_SW_OK;
  *forced = true;
  tev::trace_error(epf_drain_msgs, MSG_FORCING_EMPTY, asic, core, mac);
  return tev::field_write(asic, fld::EpfInfo_fifoEmpty, {.entry = context}, 1);
}

// MAC receive, then the KVRN MAC's own receive switch, each failure traced
// with its message; the first failure ends it.
tev_status kvrn_receive(u32 asic, u32 core, u32 tla, u32 mac, u32 on, unsigned rx_msg, unsigned kvrn_msg) {
  if (tev_status st = tev::traced(tev_nif_mac_rx_en(asic, core, tla, mac & 0xFFFF, on), epf_drain_msgs,
                                  rx_msg, asic, core, mac))
    return st;
  return tev::traced(tev_nif_mackvrn_enadis_txrx(asic, core, mac, kKvrnRx, on), epf_drain_msgs, kvrn_msg,
                     asic, core, mac);
}

}  // namespace

extern "C" {

tev_status _tev_nif_mac_epf_nif_port_set_fifo_depth_status(u32 asic, u32, u32, u32 context, u32 value) {
  return tev::field_write(asic, fld::EpfNifPortFifoDepth_status, {.entry = context}, value);
}

tev_status tev_nif_mac_epf_info_set_drain_enable(u32 asic, u32, u32 context, u32 value) {
  return tev::field_write(asic, fld::EpfInfo_drainEn, {.entry = context}, value);
}

tev_status tev_nif_mac_epf_info_get_fifo_empty(u32 asic, u32, u32 context, u8* empty) {
  if (!empty) return ERR_ASIC_SW_NULL_PARAM;
  u32 flag = 0;
  if (tev_status st = tev::field_read(asic, fld::EpfInfo_fifoEmpty, {.entry = context}, &flag)) return st;
  *empty = flag == 1 ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

// A MAC past NifPmaControl's entries is not in KVRN mode.
tev_status tev_nif_is_kvrn_mode(u32 asic, u32, u32, u32 mac, u32* kvrn) {
  if (!kvrn) return ERR_ASIC_SW_INVALID_PARAM;
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::NifPmaControl, &entries)) return st;
  *kvrn = 0;
  if (mac >= entries) return ERR_ASIC_SW_OK;
  u32 img[regwords::NifPmaControl] = {};
  if (tev_status st = tev::reg_read(asic, reg::NifPmaControl, {.entry = mac}, img)) return st;
  u32 rate = 0;
  const tev_status st = tev::field_get(asic, fld::NifPmaControl_pmaRate, img, &rate);
  *kvrn = rate > kLastGeRate ? 1 : 0;
  return st;
}

tev_status tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(u32 asic, u32 core, u32 tla, u32 mac,
                                                                 u32 context) {
  return check_depth_zero(asic, core, tla, mac, context);
}

// The fill comes back on when it was on before, or when reading it failed.
tev_status tev_nif_mac_epf_fifo_depth_status_clear_wrapper(u32 asic, u32 core, u32 tla, u32 mac,
                                                           u32 context) {
  u8 was_filling = 1;
  tev_status st = tev_nif_mac_epf_info_get_fill_enable(asic, core, tla, context, &was_filling);
  st |= check_depth_zero(asic, core, tla, mac, context);
  if (st != ERR_ASIC_SW_OK) tev::trace_error(epf_drain_msgs, MSG_CLEAR_FAILED, asic, core, mac, context, st);
  if (was_filling) st |= fill(asic, core, tla, context, 1);
  return st;
}

// Each step's failure ends the drain with the port in the state reached. MAC
// numbers past the 64-bit drain mask are refused before any access.
tev_status tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(u32 asic, u32 core, u32 tla, u32 mac,
                                                             u32 context, u32 refill) {
  tev_status st = ERR_ASIC_SW_OK;
  if ((st = tev::check({{mac < kDrainMaskBits, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))) return st;
  if ((st = fill(asic, core, tla, context, 0))) return st;
  if ((st = nif_port_mask_bit_update(asic, mac, 1))) return st;
  if ((st = kvrn_receive(asic, core, tla, mac, 0, MSG_KVRN_RX_OFF_FAILED, MSG_KVRN_MAC_RX_OFF_FAILED)))
    return st;
  if ((st = tev_nif_mac_set_near_end_loopback(asic, core, tla, mac, 1))) return st;
  if ((st = tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(asic, core, mac, 1))) return st;
  zt_usleep(kKvrnSettleUs);
  if ((st = wait_depth_zero(asic, core, tla, mac, context, MSG_KVRN_FORCING))) return st;
  bool forced = false;
  if ((st = force_empty_flag(asic, core, mac, context, &forced))) return st;
  if ((st = tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck(asic, core, mac, 0))) return st;
  if ((st = tev_nif_mac_set_near_end_loopback(asic, core, tla, mac, 0))) return st;
  if ((st = kvrn_receive(asic, core, tla, mac, 1, MSG_KVRN_RX_ON_FAILED, MSG_KVRN_MAC_RX_ON_FAILED)))
    return st;
  st = nif_port_mask_bit_update(asic, mac, 0);
  if (refill) st |= fill(asic, core, tla, context, 1);
  return st;
}

// As the KVRN drain with the GE MAC's transmit drain; a forced empty flag is
// followed by a second zero check, and loopback off and receive on are both
// made and reported together. MAC numbers past the 64-bit drain mask are
// refused before any access.
tev_status tev_nif_mac_epf_fifo_force_drain_enable_ge_port(u32 asic, u32 core, u32 tla, u32 mac, u32 context,
                                                           u32 refill) {
  tev_status st = ERR_ASIC_SW_OK;
  if ((st = tev::check({{mac < kDrainMaskBits, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}}))) return st;
  if ((st = fill(asic, core, tla, context, 0))) return st;
  if ((st = tev_nif_ge_set_tx_drain_enable(asic, core, tla, mac, 1))) return st;
  if ((st = tev::traced(tev_nif_mac_rx_en(asic, core, tla, mac & 0xFFFF, 0), epf_drain_msgs,
                        MSG_GE_RX_OFF_FAILED, asic, core, mac)))
    return st;
  if ((st = tev_nif_mac_set_near_end_loopback(asic, core, tla, mac, 1))) return st;
  zt_usleep(kGeSettleUs);
  if ((st = wait_depth_zero(asic, core, tla, mac, context, MSG_GE_FORCING))) return st;
  bool forced = false;
  st = force_empty_flag(asic, core, mac, context, &forced);
  if (forced) st |= check_depth_zero(asic, core, tla, mac, context);
  if (st != ERR_ASIC_SW_OK) return st;
  if ((st = tev_nif_ge_set_tx_drain_enable(asic, core, tla, mac, 0))) return st;
  st = tev_nif_mac_set_near_end_loopback(asic, core, tla, mac, 0);
  st |= tev_nif_mac_rx_en(asic, core, tla, mac & 0xFFFF, 1);
  if (st != ERR_ASIC_SW_OK) return tev::traced(st, epf_drain_msgs, MSG_GE_RX_ON_FAILED, asic, core, mac);
  return refill ? fill(asic, core, tla, context, 1) : ERR_ASIC_SW_OK;
}

// A failed mode query does not stop the drain: it runs with the mode the
// query left (GE unless it said KVRN).
tev_status tev_mac_epf_fifo_force_drain_enable(u32 asic, u32 core, u32 tla, u32 mac, u32 context, u32 refill,
                                               u32 nru) {
  u32 kvrn = 0;
  tev_status st = ERR_ASIC_SW_OK;
  if (nru) {
    st = tev_nru_is_kvrn_mode(asic, core, mac, &kvrn);
    st |= kvrn ? tev_nru_epf_fifo_force_drain_enable_kvrn_port(asic, core, mac, context)
               : tev_nru_epf_fifo_force_drain_enable_ge_port(asic, core, mac, context);
    if (refill) st |= fill(asic, core, tla, context, 1);
  } else {
    st = tev_nif_is_kvrn_mode(asic, core, tla, mac, &kvrn);
    const u32 again = refill ? 1 : 0;
    st |= kvrn ? tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port(asic, core, tla, mac, context, again)
               : tev_nif_mac_epf_fifo_force_drain_enable_ge_port(asic, core, tla, mac, context, again);
  }
  tev::trace_notice(epf_drain_msgs, MSG_DRAINING, asic, core, mac, context, nru, kvrn, st);
  return st;
}

}  // extern "C"
