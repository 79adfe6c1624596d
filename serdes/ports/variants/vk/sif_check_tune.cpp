// The periodic supervisor of the two stack ports: decide from the link
// measures and the host's sync flags which lanes to retune, hold the FEC
// sides in receive soft reset with the port's link-OK interrupt off while
// they are tuned, wait for the equalisers, release and check the FEC
// channels; recheck what the host still reports out of sync. The outcome of
// each port's tuning is kept for the next call.
#include "sif_kit.h"
#include "ztime.h"

namespace {

// Messages that name the port come in pairs: port 1's, then port 2's.
#define CHECK_TUNE_MSGS(X)                                                                               \
  X(MSG_KEPT_STATUS, "NOTICE:In check and tune status_p1 %d status_p2 %d")                               \
  X(MSG_SKIP,                                                                                            \
    "NOTICE:skip fec linkalign check is set syncok = %d %d %d %d %d %d port_mask skip east %xport_mask " \
    "skip west %x")                                                                                      \
  X(MSG_INTR, "DBG:Program A4 linkOk Chg intr enable asic %dwest=%d enable=%d")                          \
  X(MSG_NO_FEC_CORES, "Error:sif_tune_sync_fec: Failed to get num_fec_cores")                            \
  X(MSG_SKIP_P1, "NOTICE:skip fec linkalign check is set for port1")                                     \
  X(MSG_SKIP_P2, "NOTICE:skip fec linkalign check is set for port2")                                     \
  X(MSG_TUNE_STATUS_P1, "NOTICE:Sif Port1 Tune status = %d")                                             \
  X(MSG_TUNE_STATUS_P2, "NOTICE:Sif Port2 Tune status = %d")                                             \
  X(MSG_TUNE_DONE_P1, "NOTICE:Sif Port1 Tune status is SUCCESS")                                         \
  X(MSG_TUNE_DONE_P2, "NOTICE:Sif Port2 Tune status is SUCCESS")                                         \
  X(MSG_DFE_DONE_P1, "NOTICE:Sif Port1 wait dfe status is SUCCESS")                                      \
  X(MSG_DFE_DONE_P2, "NOTICE:Sif Port2 wait dfe status is SUCCESS")                                      \
  X(MSG_DFE_STATUS_P1, "NOTICE:Sif Port1 wait dfe status = %d")                                          \
  X(MSG_DFE_STATUS_P2, "NOTICE:Sif Port2 wait dfe status = %d")                                          \
  X(MSG_RECHECK_MASKS_P1, "DBG:Port 1 need recheck port1_mask = %xport1_tune = %x mask = %x")            \
  X(MSG_RECHECK_MASKS_P2, "DBG:Port 2 need recheck port2_mask = %xport2_tune = %x mask = %x")            \
  X(MSG_NOT_READY_P1, "NOTICE:Tuned all Sif Port1 serdes but chan NOT rdy = %x")                         \
  X(MSG_NOT_READY_P2, "NOTICE:Tuned all Sif Port2 serdes but chan NOT rdy = %x")                         \
  X(MSG_RECHECK_P1, "DBG:Port 1 need recheck")                                                           \
  X(MSG_RECHECK_P2, "DBG:Port 2 need recheck")                                                           \
  X(MSG_RECHECK_DONE_P1, "DBG:Sif Port1 Tune status is SUCCESS")                                         \
  X(MSG_RECHECK_DONE_P2, "DBG:Sif Port2 Tune status is SUCCESS")
VTLOG_MESSAGES(check_msgs, CHECK_TUNE_MSGS)

constexpr u32 kStageWaitUs = 100000;

// Kept across calls.
struct kept_state {
  u32 status[2] = {};   // last tune or DFE-wait status of port 1, port 2
  u8 intr_off[2] = {};  // this call switched the port's link-OK interrupt off
};
kept_state g_kept;
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) { g_kept = {}; });

// One stack port within a call.
struct port_run {
  u32 port;  // 1 east, 2 west
  u32 asic;
  u32 mask = 0, tuned = 0, rc = 0, aligned = 0, skip = 0;
  unsigned msg(unsigned port1_id) const { return port1_id + port - 1; }
  u32& status() const { return g_kept.status[port - 1]; }
};

// The FEC nibbles of the port's side whose sync flag is 0 (flags 0, 2, 4
// east; 1, 3, 5 west).
u32 out_of_sync(const u8* syncok, u32 port) {
  u32 mask = 0;
  for (u32 k = 0; k < 3; ++k)
    if (!syncok[2 * k + port - 1]) mask |= sif::fec_nibble(k);
  return mask;
}

void switch_intr(const port_run& p, u32 enable) {
  dp::trace(check_msgs, MSG_INTR, p.asic, p.port - 1, enable);
  tev_intr_sif_link_status_set(p.asic, 0, p.port - 1, enable);
}
void intr_off(const port_run& p) {
  if (g_kept.intr_off[p.port - 1]) return;
  g_kept.intr_off[p.port - 1] = 1;
  switch_intr(p, 0);
}

// The FEC sides of the port that the mask meets, held in receive soft reset
// (1) or released (0).
void fec_soft_reset(const port_run& p, u32 value, u32 mask) {
  if (!dev_fec) return;
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(check_msgs, MSG_NO_FEC_CORES);
    return;
  }
  const u32 code =
      p.port == sif::kEast ? DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST : DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST;
  for (u32 k = 0; k < c; ++k) {
    if (!(sif::fec_nibble(k) & mask)) continue;
    u32 v = value;
    sif::send(dev_fec[c * p.asic + k], code, &v);
  }
}

void tune(port_run& p, const u8* syncok, unsigned failed, unsigned done) {
  p.rc = zmra_serdes_sif_tune_lanes(p.asic, p.port, p.mask, syncok, &p.tuned);
  if (p.rc)
    dp::trace(check_msgs, p.msg(failed), p.rc);
  else
    dp::trace(check_msgs, p.msg(done));
}

// First stage: whether the port took part.
bool first_stage(port_run& p, const u8* syncok) {
  const bool need = zmra_serdes_sif_need_retune(p.asic, p.port, &p.mask, &p.aligned);
  if (!p.skip && !need && !p.status()) {
    p.rc = 0;
    return false;
  }
  if (zmra_serdes_sif_is_high_speed()) {
    if (p.skip) {
      p.mask = p.skip;
      dp::trace(check_msgs, p.msg(MSG_SKIP_P1));
    }
    if (p.mask & sif::kSideMask) {
      intr_off(p);
      fec_soft_reset(p, 1, p.mask);
    }
  }
  tune(p, syncok, MSG_TUNE_STATUS_P1, MSG_TUNE_DONE_P1);
  return true;
}

void keep_outcome(port_run& p) {
  if (p.rc) {
    p.status() = p.rc;
  } else if (p.tuned) {
    p.status() = zmra_serdes_sif_wait_dfe(p.asic, p.port, p.tuned);
    if (p.status())
      dp::trace(check_msgs, p.msg(MSG_DFE_STATUS_P1), p.status());
    else
      dp::trace(check_msgs, p.msg(MSG_DFE_DONE_P1));
  }
  fec_soft_reset(p, 0, p.mask);
}

void check_channels(port_run& p) {
  const bool not_ready = zmra_serdes_sif_fec_chan_ready(p.asic, p.port, &p.mask);
  if (not_ready && p.mask) {
    intr_off(p);
    zmra_serdes_sif_fec_rx_reset_mask(p.asic, p.mask, p.port == sif::kWest);
  }
}

void wait_release_check(port_run (&ports)[2]) {
  keep_outcome(ports[0]);
  zt_usleep(kStageWaitUs);
  keep_outcome(ports[1]);
  zt_usleep(kStageWaitUs);
  for (port_run& p : ports) check_channels(p);
}

// Recheck of a port against the refreshed sync flags: whether it was tuned.
bool recheck(port_run& p, const u8* syncok) {
  const u32 e = out_of_sync(syncok, p.port);
  if (!e) return false;
  dp::trace(check_msgs, p.msg(MSG_RECHECK_MASKS_P1), p.mask, p.tuned, e);
  if (p.tuned == sif::kSideMask) {
    if (!p.mask) return false;
    dp::trace(check_msgs, p.msg(MSG_NOT_READY_P1), p.mask);
  } else {
    p.mask = e & ~p.tuned;
    if (!p.mask) return false;
  }
  dp::trace(check_msgs, p.msg(MSG_RECHECK_P1));
  p.mask = e;
  intr_off(p);
  fec_soft_reset(p, 1, p.mask);
  tune(p, syncok, MSG_TUNE_STATUS_P1, MSG_RECHECK_DONE_P1);
  return true;
}

}  // namespace

extern "C" u32 zmra_serdes_sif_check_and_tune(zmra_sif_sync_fn sync, u8* syncok, u32 skip) {
  if (g_kept.status[0] || g_kept.status[1])
    dp::trace(check_msgs, MSG_KEPT_STATUS, g_kept.status[0], g_kept.status[1]);
  const u32 board = sif::board();
  port_run ports[2] = {{sif::kEast, tolv_config_get_stack_port1_asic(board)},
                       {sif::kWest, tolv_config_get_stack_port2_asic(board)}};
  if (skip) {
    for (port_run& p : ports) p.skip = out_of_sync(syncok, p.port);
    dp::trace(check_msgs, MSG_SKIP, u32{syncok[0]}, u32{syncok[1]}, u32{syncok[2]}, u32{syncok[3]},
              u32{syncok[4]}, u32{syncok[5]}, ports[0].skip, ports[1].skip);
  }
  u32 worked = 0;
  for (port_run& p : ports)
    if (first_stage(p, syncok)) worked = 1;
  wait_release_check(ports);
  zt_usleep(kStageWaitUs);
  u8 a = 0, b = 0;
  sync(&a, &b, 1, syncok);
  recheck(ports[0], syncok);
  if (recheck(ports[1], syncok)) worked = 1;
  if (ports[0].mask || ports[1].mask) wait_release_check(ports);
  for (port_run& p : ports) {
    if (!g_kept.intr_off[p.port - 1]) continue;
    g_kept.intr_off[p.port - 1] = 0;
    switch_intr(p, 1);
  }
  return worked;
}
