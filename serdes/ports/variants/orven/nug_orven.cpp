// NUG port operations of libserdes_ORVEN: the KVRN half of a network port's
// start and stop, the port-FIFO drain, and the per-port NUG settings the MAC
// commands forward to. Only XFI and SXI2 ports are configured by the start.
#include "nug_ports.h"
#include "orven_port.h"
#include "ztime.h"

namespace {

#define NUG_MSGS(X)                                                                                   \
  X(MSG_NUG_RESET, "Error:nug_start: Error on nug reset: %d")                                         \
  X(MSG_NOT_HANDLED, "Error:nug_start: port_mode %d not handled: port %d rc %d")                      \
  X(MSG_ASSERT_RESET, "Error:assert_pma_reset: tev_nug_lane_assert_reset: %d")                        \
  X(MSG_CLEAR_SIG, "Error:Failed to reset NUG sigDetectEn: port_mode %d port %d serdes %d rc %d")     \
  X(MSG_MAC_DISABLE, "Error:MAC TX/RX CONTROL DISABLE FAILED")                                        \
  X(MSG_SERDES_SELECT, "Error:Failed to disable serdes_select: port_mode %d port %d serdes %d rc %d") \
  X(MSG_MODE_CONFIG, "Error:PORT MODE CONFIG FAILED")                                                 \
  X(MSG_NON_FEC_CONFIG, "Error:NON FEC PORT MODE CONFIG FAILED")                                      \
  X(MSG_AN_62, "Error:nug start set hw autoneg: port_mode %d port %d ")                               \
  X(MSG_HW_AN, "Error:Failed to set HW-Autoneg: port_mode %d port %d rc %d")                          \
  X(MSG_RX_MAC_CONFIG, "Error:RECEIVE MAC CONFIG FAILED")                                             \
  X(MSG_STOP_BAD_MODE, "Error:nug_stop: invalid port_mode %d port %d rc %d")                          \
  X(MSG_SET_SIG, "Error:Failed to set NUG sigDetectEn: port_mode %d port %d serdes %d rc %d")         \
  X(MSG_RX_PMA, "Error:Failed to remove RX pma/pcs reset: port_mode %d port %d serdes %d rc %d")      \
  X(MSG_PCS_RX, "Error:PCS RX DEASSERT FAILED")                                                       \
  X(MSG_MAC_RX, "Error:MAC RX DEASSERT FAILED")                                                       \
  X(MSG_TX_ENABLE, "Error:MAC TX CONTROL ENABLE FAILED: asic %d core %d nug_idx %d mac %d rc %d")     \
  X(MSG_RX_ENABLE, "Error:MAC RX CONTROL ENABLE FAILED: asic %d core %d nug_idx %d mac %d rc %d")     \
  X(MSG_FILL_OFF, "Error:Error disabling the fill at port FIFO")                                      \
  X(MSG_DRAIN_ON, "Error:Error enabling the drain")                                                   \
  X(MSG_FIFO_CHECK, "Error:Error checking port FIFO status")                                          \
  X(MSG_DRAIN_OFF, "Error:Error disabling the drain")                                                 \
  X(MSG_FILL_ON, "Error:Error enabling the fill at port FIFO")
VTLOG_MESSAGES(nug_msgs, NUG_MSGS)

constexpr u32 kDrainPolls = 15;
constexpr u32 kDrainWaitUs = 10;

// One NUG port as start and stop address it.
struct nug_port {
  dev_port_orven_mac_rec& m;
  const dev_port_orven_serdes_rec& s;
  u32 asic, core, inst, lane, mac, mode;
  // The odd MAC of an SXI2 pair shares the lane of the even one.
  bool second_of_pair() const { return mode == orven::kSxi2 && (mac & 1); }
};

nug_port port_of(dev_port_orven_mac_rec& m, const dev_port_orven_serdes_rec& s) {
  return {m,
          s,
          orven::asic(m),
          orven::core(m),
          m.nug_index,
          orven::lane_in_nug(orven::lane(s)),
          orven::mac_port(m),
          orven::mode(m)};
}

// Messages carrying (port_mode, MAC port, lane, rc).
u32 lane_step(tev_status st, unsigned failed, const nug_port& p) {
  return dp::mapped(st, nug_msgs, failed, p.mode, p.mac, p.lane, st);
}

// First port of its pair: the lane held in reset with signal detect off.
u32 hold_lane(const nug_port& p, u32 nug_mode) {
  if (tev_status st = tev_nug_lane_assert_reset(p.asic, p.core, p.inst, p.lane, nug_mode))
    return dp::mapped(st, nug_msgs, MSG_ASSERT_RESET, st);
  return lane_step(tev_nug_set_kvrn_sig_detect(p.asic, p.core, p.inst, p.lane, 0), MSG_CLEAR_SIG, p);
}

// The lane given to the NUG and configured for the mode. The alignment
// marker period of the mode configuration is left to the driver's modes: a
// non-zero last argument would override it for every mode.
u32 configure(const nug_port& p, u32 nug_mode) {
  if (u32 st = lane_step(tev_nug_serdes_select(p.asic, p.core, p.inst, p.lane, 0), MSG_SERDES_SELECT, p))
    return st;
  if (tev_status st = tev_nug_config_rate_mode_map(p.asic, p.core, p.inst, p.lane, nug_mode))
    return dp::mapped(st, nug_msgs, MSG_MODE_CONFIG);
  const u32 fec = p.m.fec_flag != 0 ? 1 : 0;
  if (tev_status st = tev_nug_config_for_port_modes(p.asic, p.core, p.inst, p.lane, nug_mode, fec, 0))
    return dp::mapped(st, nug_msgs, MSG_NON_FEC_CONFIG);
  return DEV_PORT_OK;
}

// Mode 11: hardware auto-negotiation on brenn boards at speed 62; the receive
// selects for modes 10 and 17, and for mode 11 at speed 62.
u32 autoneg_and_receive(const nug_port& p, u32 nug_mode) {
  const bool speed62 = orven::speed(p.m) == orven::kSpeed62;
  if (p.mode == orven::kXfi11 && p.s.serdes_profile == orven::kProfileBrenn && speed62) {
    dp::trace(nug_msgs, MSG_AN_62, p.mode, p.mac);
    if (tev_status st = tev_nug_mac_set_hw_autoneg(p.asic, p.core, p.inst, p.lane, 1, nug_mode))
      return dp::mapped(st, nug_msgs, MSG_HW_AN, p.mode, p.mac, st);
  }
  if (p.mode == orven::kXfi11 && !speed62) return DEV_PORT_OK;
  const tev_status st =
      tev_nug_receive_mac_config(p.asic, p.core, p.inst, p.lane, p.m.rx_cfg_a, p.m.rx_cfg_b, nug_mode);
  return dp::mapped(st, nug_msgs, MSG_RX_MAC_CONFIG);
}

// Receive side out of reset: signal detect, then the PMA, PCS and MAC receive resets.
u32 release_receive(const nug_port& p, u32 nug_mode) {
  if (u32 st = lane_step(tev_nug_set_kvrn_sig_detect(p.asic, p.core, p.inst, p.lane, 1), MSG_SET_SIG, p))
    return st;
  if (u32 st =
          lane_step(tev_nug_pma_rx_lane_reset(p.asic, p.core, p.inst, p.lane, nug_mode, 0), MSG_RX_PMA, p))
    return st;
  if (tev_status st = tev_nug_pcs_rx_lane_reset(p.asic, p.core, p.inst, p.lane, nug_mode, 0))
    return dp::mapped(st, nug_msgs, MSG_PCS_RX);
  return dp::mapped(tev_nug_mac_rx_lane_reset(p.asic, p.core, p.inst, p.lane, nug_mode, 0), nug_msgs,
                    MSG_MAC_RX);
}

// KVRN MAC transmit then receive on.
u32 mac_on(const nug_port& p) {
  const u32 mac = orven::mac_in_nug(p.mac);
  if (tev_status st = tev_nug_mac_ctrl_txen(p.asic, p.core, p.inst, mac, 1))
    return dp::mapped(st, nug_msgs, MSG_TX_ENABLE, p.asic, p.core, p.inst, mac, st);
  if (tev_status st = tev_nug_mac_ctrl_rxen(p.asic, p.core, p.inst, mac, 1))
    return dp::mapped(st, nug_msgs, MSG_RX_ENABLE, p.asic, p.core, p.inst, mac, st);
  return DEV_PORT_OK;
}

// The transmit-buffer drain of a KVRN (or GE) MAC port.
tev_status set_drain(u32 asic, u32 core, u32 tla, u32 mac, u32 kvrn, u32 on) {
  return kvrn ? tev_nif_mackvrn_enadis_txbuffer_drain(asic, core, tla, mac, on)
              : tev_nif_ge_set_tx_drain_enable(asic, core, tla, mac, on);
}

// Polls the FIFO depth until it reads 0; a FIFO that never empties ends the
// polls all the same. The status of the last poll.
tev_status poll_empty(u32 asic, u32 core, u32 tla, u32 mac, u32 ctx) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < kDrainPolls; ++i) {
    u32 depth = 0;
    st = tev_nif_mac_epf_nif_port_get_fifo_depth_status(asic, core, tla, ctx, &depth);
    if (st != ERR_ASIC_SW_OK) {
      dp::trace(nug_msgs, MSG_FIFO_CHECK);
      continue;
    }
    if (depth == 0) return ERR_ASIC_SW_OK;
    st = tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(asic, core, tla, mac, ctx);
    if (st != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_FIFO_CHECK);
    zt_usleep(kDrainWaitUs);
  }
  return st;
}

}  // namespace

extern "C" {

u32 dev_port_nug_start(void* obj) {
  if (!obj || !orven::partner_of(orven::mac_of(obj))) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = orven::mac_of(obj);
  const dev_port_orven_serdes_rec& s = *orven::partner_of(m);
  m.nug_index = s.nug_index;
  if (orven::on_oci(m)) return DEV_PORT_OK;
  const nug_port p = port_of(m, s);
  const orven::mode_row& row = orven::mode_of(p.mode);
  const u32 nug_mode = (p.mode == orven::kXfi || p.mode == orven::kXfi11) ? 0 : 1;
  if (!p.second_of_pair()) {
    const tev_status reset = tev_nug_kvrn_soft_reset(p.asic, p.core, p.inst, 0);
    if (reset != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_NUG_RESET, reset);
    if (row.has(orven::kNif)) return dev_port_ret_code(reset);
    if (!row.has(orven::kNugConfigured)) {
      dp::trace(nug_msgs, MSG_NOT_HANDLED, p.mode, p.mac, 0);
      return DEV_PORT_BAD_ARGUMENT;
    }
    if (u32 st = hold_lane(p, nug_mode)) return st;
  }
  const u32 mac = orven::mac_in_nug(p.mac);
  tev_status off = tev_nug_mac_ctrl_txen(p.asic, p.core, p.inst, mac, 0);
  if (off == ERR_ASIC_SW_OK) off = tev_nug_mac_ctrl_rxen(p.asic, p.core, p.inst, mac, 0);
  if (off != ERR_ASIC_SW_OK) return dp::mapped(off, nug_msgs, MSG_MAC_DISABLE);
  if (p.second_of_pair()) return DEV_PORT_OK;
  if (u32 st = configure(p, nug_mode)) return st;
  return autoneg_and_receive(p, nug_mode);
}

u32 dev_port_nug_stop(void* obj) {
  if (!obj || !orven::partner_of(orven::mac_of(obj))) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = orven::mac_of(obj);
  const nug_port p = port_of(m, *orven::partner_of(m));
  if (orven::on_oci(m) || orven::mode_of(p.mode).has(orven::kNif)) return DEV_PORT_OK;
  u32 nug_mode = 0;
  if (!nug::mode_of(p.mode, nug_mode)) {
    dp::trace(nug_msgs, MSG_STOP_BAD_MODE, p.mode, p.mac, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (!p.second_of_pair())
    if (u32 st = release_receive(p, nug_mode)) return st;
  if (u32 st = mac_on(p)) return st;
  if (!orven::mode_of(p.mode).has(orven::kNugDrains)) return DEV_PORT_OK;
  dev_port_nug_drain_port_fifo(p.asic, p.core, 0, p.mac, m.epf_context, 1, 1);
  return dev_port_ret_code(dev_port_nug_drain_port_fifo(p.asic, p.core, 0, p.mac, m.epf_context, 1, 0));
}

u32 dev_port_nug_drain_port_fifo(u32 asic, u32 core, u32 tla, u32 mac, u32 ctx, u32 kvrn, u32 start) {
  if (start) {
    if (tev_nif_mac_epf_info_set_fill_enable(asic, core, tla, ctx, 0) != ERR_ASIC_SW_OK)
      dp::trace(nug_msgs, MSG_FILL_OFF);
    if (set_drain(asic, core, tla, mac, kvrn, 1) != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_DRAIN_ON);
    zt_usleep(kDrainWaitUs);
  }
  const tev_status polled = poll_empty(asic, core, tla, mac, ctx);
  if (start) return polled;
  if (set_drain(asic, core, tla, mac, kvrn, 0) != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_DRAIN_OFF);
  const tev_status st = tev_nif_mac_epf_info_set_fill_enable(asic, core, tla, ctx, 1);
  if (st != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_FILL_ON);
  return st;
}

}  // extern "C"

namespace nug {

// The NUG port operations over ORVEN's mode rows: the odd MAC port of an
// SXI2 pair leaves its lane to the even one, only the modes the NUG start
// configures have MAC enables (by MAC lane), and the transmit-IPG read
// hands its word back only after a good read.
const port_rules kPorts{
    .nug_mode = [](u32 port_mode) { return orven::mode_of(port_mode).nug_mode; },
    .skips = [](u32 port_mode, u32 mac_port) { return port_mode == orven::kSxi2 && (mac_port & 1) != 0; },
    .enables =
        [](u32 port_mode) {
          return orven::mode_of(port_mode).has(orven::kNugConfigured) ? enable_by::mac_lane : enable_by::none;
        },
    .ipg_on_failure = false,
};

}  // namespace nug
