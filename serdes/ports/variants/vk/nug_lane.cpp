// NUG lane control: the multi-gig half of a network port's start and stop,
// the transmit-buffer drain around a stop, and the NUG settings the MAC
// object's commands use.
#include <iterator>

#include "nif_port.h"
#include "nug_ports.h"
#include "tev/ports.h"
#include "ztime.h"

extern "C" {
// Counts 1 ms polls, not a total time: wait_linkup polls the MAC link at most this many times and
// sleeps 1 ms after each poll that reads down, so the default 100 waits about 100 ms. Zero skips
// the wait entirely. As a u8 it cannot exceed 255 polls.
u8 mac_linkup_wait_msec = 100;
}

namespace {

// Each entry pairs a message id with its format string. The arguments passed at each dp::trace or
// dp::mapped call must match that format's %d count, so a change to a format needs a matching
// change at every call site that names its id.
#define NUG_MSGS(X)                                                                                        \
  X(MSG_SXI4_SKIP, "NOTICE:SXI4 : skip port  mac_id %d port_mode %d")                                      \
  X(MSG_MAC_DISABLE, "Error:MAC TX/RX CONTROL DISABLE FAILED")                                             \
  X(MSG_NUG_RESET, "Error:nug_start: Error on nug reset: %d")                                              \
  X(MSG_NOT_HANDLED, "Error:nug_start: port_mode %d not handled: port %d rc %d")                           \
  X(MSG_ASSERT_RESET, "Error:assert_pma_reset: tev_nug_lane_assert_reset: %d")                             \
  X(MSG_CLEAR_SIG, "Error:Failed to reset NUG sigDetectEn: port_mode %d port %d serdes %d rc %d")          \
  X(MSG_SERDES_SELECT, "Error:Failed to disable serdes_select: port_mode %d port %d serdes %d rc %d")      \
  X(MSG_MODE_CONFIG, "Error:PORT MODE CONFIG FAILED")                                                      \
  X(MSG_NON_FEC_CONFIG, "Error:NON FEC PORT MODE CONFIG FAILED")                                           \
  X(MSG_HW_AN, "Error:Failed to set HW-Autoneg: port_mode %d port %d rc %d")                               \
  X(MSG_AN_OFF, "Error:Failed to disable Autoneg: port_mode %d port %d rc %d")                             \
  X(MSG_AN_SET, "Error:Failed to set Autoneg: %dport_mode %d port %d rc %d")                               \
  X(MSG_AN_62, "Error:nug start set hw autoneg: port_mode %d port %d ")                                    \
  X(MSG_RX_MAC_CONFIG, "Error:RECEIVE MAC CONFIG FAILED")                                                  \
  X(MSG_RX_PCS_CONFIG, "Error:RECEIVE PCS CONFIG FAILED")                                                  \
  X(MSG_STOP_BAD_MODE, "Error:nug_stop: invalid port_mode %d port %d rc %d")                               \
  X(MSG_SET_SIG, "Error:Failed to set NUG sigDetectEn: port_mode %d port %d serdes %d rc %d")              \
  X(MSG_RX_PMA, "Error:Failed to remove RX pma/pcs reset: port_mode %d port %d serdes %d rc %d")           \
  X(MSG_FC_FEC_RX, "Error:Failed to deassert FC FEC RX RESET: port_mode %d port %d serdes %d rc %d")       \
  X(MSG_FEC_RX, "Error:Failed to deassert FEC RX RESET: port_mode %d port %d serdes %d rc %d")             \
  X(MSG_PCS_RX, "Error:PCS RX DEASSERT FAILED")                                                            \
  X(MSG_MAC_RX, "Error:MAC RX DEASSERT FAILED")                                                            \
  X(MSG_LANE_ENABLE, "Error:MAC RX/TX CONTROL ENABLE FAILED : asic %d core %d nug_idx %d serdes %d rc %d") \
  X(MSG_TX_ENABLE, "Error:MAC TX CONTROL ENABLE FAILED: asic %d core %d nug_idx %d mac %d rc %d")          \
  X(MSG_RX_ENABLE, "Error:MAC RX CONTROL ENABLE FAILED: asic %d core %d nug_idx %d mac %d rc %d")          \
  X(MSG_RX_IPG, "Error:MAC RX CONTROL IPG:%d SETTING FAILED: asic %d core %d nug_idx %d mac %d rc %d")     \
  X(MSG_FILL_OFF, "Error:Error disabling the fill at port FIFO")                                           \
  X(MSG_SKIP_DRAIN, "NOTICE:Skip drain enable for asic %d mac %d port_mode %d")                            \
  X(MSG_DRAIN_ON, "Error:Error enabling the drain")                                                        \
  X(MSG_FIFO_CHECK, "Error:Error checking port FIFO status")                                               \
  X(MSG_DRAIN_OFF, "Error:Error disabling the drain")                                                      \
  X(MSG_FILL_ON, "Error:Error enabling the fill at port FIFO")                                             \
  X(MSG_OCI_CPE, "Error:nug_get_oci_cpe_status Failed: asic %d, serdes_id %d mode %d eCode %d")
// Turns the list above into the nug_msgs catalogue, which every trace and mapped call in this file
// names together with one of the ids.
VTLOG_MESSAGES(nug_msgs, NUG_MSGS)

constexpr u32 kDrainRounds = 15;
// dev_port_nug_drain_port_fifo polls for at most kDrainRounds rounds and sleeps kDrainWaitUs after
// each round that does not end the loop. A FIFO that never reports empty therefore costs about 15
// × 10 = 150 µs of sleep plus the driver calls. The enable path adds one more 10 µs wait before
// its first poll.
constexpr u32 kDrainWaitUs = 10;
// How long dev_port_nug_rx_lane_reset_pulse holds the MAC, PCS and PMA receive resets asserted
// before releasing them.
constexpr u32 kPulseUs = 100;

// One NUG port as start and stop address it.
struct nug_port {
  // A non-const reference, because port_of writes nug_instance into the MAC record and drain hands
  // the record onward.
  dev_port_mac_rec& m;
  const dev_port_serdes_rec& s;
  const nif::mode_row& row;
  // inst is the serdes record's NUG instance. lane is that serdes lane's position inside its NUG.
  // mac_lane is the lane that the tev_nug_mac_ctrl_txen and rxen calls address.
  u32 inst, lane, mac_lane;
  u32 asic() const { return m.asic; }
  u32 core() const { return m.core; }
  // The row's NUG mode, converted to the u32 that every tev_nug call takes as its mode argument.
  u32 mode() const { return static_cast<u32>(row.nug_mode); }
};

// Has a side effect: it copies the serdes record's NUG instance into the MAC record, so each start
// or stop refreshes m.nug_instance. OCI ports take four times the NUG lane as their MAC lane, so
// NUG lane 1 gives MAC lane 4. Every other port takes its MAC port's own MAC lane.
nug_port port_of(dev_port_mac_rec& m, const dev_port_serdes_rec& s) {
  m.nug_instance = s.nug_instance;
  const u32 lane = nif::lane_in_nug(s.lane);
  return {m,
          s,
          nif::mode_of(m.port_mode),
          s.nug_instance,
          lane,
          nif::is_oci(m) ? 4 * lane : nif::mac_lane_of(m.mac_port)};
}

// Both MAC directions of the port's MAC lane on or off, transmit first.
u32 mac_lane_enable(const nug_port& p, u32 enable, unsigned failed) {
  // Receive is touched only if transmit succeeded. The first failing status is mapped under the
  // caller's message id, and callers treat a non-zero result as failure.
  tev_status st = tev_nug_mac_ctrl_txen(p.asic(), p.core(), p.inst, p.mac_lane, enable);
  if (st == ERR_ASIC_SW_OK) st = tev_nug_mac_ctrl_rxen(p.asic(), p.core(), p.inst, p.mac_lane, enable);
  return dp::mapped(st, nug_msgs, failed);
}

// A skipped SXI2 or SXI4 port: the SXI4 notice the given number of times.
void sxi4_notice(const dev_port_mac_rec& m, unsigned times) {
  // Logs nothing for any mode other than kSxi4, so a skipped port of another mode is silent. For
  // an SXI4 port the notice prints with the MAC port and port mode.
  if (m.port_mode != nif::kSxi4) return;
  for (unsigned i = 0; i < times; ++i) dp::trace(nug_msgs, MSG_SXI4_SKIP, m.mac_port, m.port_mode);
}

// Failures are reported under the caller's id with port_mode, mac_port and the status as
// arguments. This matches the three %d fields of MSG_HW_AN and MSG_AN_OFF.
u32 set_autoneg(const nug_port& p, u8 value, unsigned failed) {
  const tev_status st = tev_nug_mac_set_hw_autoneg(p.asic(), p.core(), p.inst, p.lane, value, p.mode());
  return dp::mapped(st, nug_msgs, failed, p.m.port_mode, p.m.mac_port, st);
}
// Uses NUG settings 1 and 2 as the receive MAC parameters; configure reads setting 0 as the FEC
// value.
u32 rx_mac_config(const nug_port& p) {
  return dp::mapped(tev_nug_receive_mac_config(p.asic(), p.core(), p.inst, p.lane, p.m.nug_settings[1],
                                               p.m.nug_settings[2], p.mode()),
                    nug_msgs, MSG_RX_MAC_CONFIG);
}
u32 rx_pcs_config(const nug_port& p) {
  return dp::mapped(tev_nug_receive_pcs_config(p.asic(), p.core(), p.inst, p.lane, p.mode()), nug_msgs,
                    MSG_RX_PCS_CONFIG);
}

// XFI mode 11: hardware auto-negotiation for speed 62 on the SGMII-workaround
// boards, the port's own setting on boards that leave it to the driver.
u32 xfi_autoneg(const nug_port& p) {
  // Example: on an SGMII-workaround profile at speed 62, autoneg is first set to 1. If that
  // profile is also outside kOwnAutonegProfiles, a second set_hw_autoneg call follows with 0 for
  // OCI ports or the profile-dependent value otherwise. Receive MAC config runs only at speed 62;
  // every other speed returns OK after the autoneg steps.
  const bool speed62 = p.m.speed == nif::kSpeed62;
  if (sd::in_set(p.s.profile, nif::kSgmiiWaProfiles) && speed62) {
    dp::trace(nug_msgs, MSG_AN_62, p.m.port_mode, p.m.mac_port);
    if (u32 st = set_autoneg(p, 1, MSG_HW_AN)) return st;
  }
  if (!sd::in_set(p.s.profile, nif::kOwnAutonegProfiles)) {
    if (nif::is_oci(p.m)) {
      if (u32 st = set_autoneg(p, 0, MSG_AN_OFF)) return st;
    } else {
      // The chosen value is also the first argument of MSG_AN_SET, so a failure log shows which
      // value was written.
      const u8 value = p.s.profile == 12 ? 0 : 2;
      const tev_status st = tev_nug_mac_set_hw_autoneg(p.asic(), p.core(), p.inst, p.lane, value, p.mode());
      if (st != ERR_ASIC_SW_OK)
        return dp::mapped(st, nug_msgs, MSG_AN_SET, value, p.m.port_mode, p.m.mac_port, st);
    }
  }
  return speed62 ? rx_mac_config(p) : u32{DEV_PORT_OK};
}

// The auto-negotiation and receive set-up that ends NUG start.
u32 autoneg_and_receive(const nug_port& p) {
  // The row decides the tail of start. on_mac sets autoneg 1 and then configures the receive MAC.
  // off_pcs sets autoneg 0 and then configures the receive PCS, and off_pcs_mac adds the receive
  // MAC config after that. xfi defers to xfi_autoneg, and none leaves autoneg untouched. Each step
  // stops at the first failure.
  switch (p.row.an) {
    case nif::nug_an::on_mac:
      if (u32 st = set_autoneg(p, 1, MSG_HW_AN)) return st;
      return rx_mac_config(p);
    case nif::nug_an::off_pcs:
    case nif::nug_an::off_pcs_mac:
      if (u32 st = set_autoneg(p, 0, MSG_AN_OFF)) return st;
      if (u32 st = rx_pcs_config(p)) return st;
      return p.row.an == nif::nug_an::off_pcs_mac ? rx_mac_config(p) : u32{DEV_PORT_OK};
    case nif::nug_an::xfi:
      return xfi_autoneg(p);
    case nif::nug_an::none:
      break;
  }
  return DEV_PORT_OK;
}

// The steps run in a fixed order: assert the lane reset, clear signal detect, disable the MAC,
// clear serdes select, set the rate or FEC mode, apply the port-mode config, then autoneg and
// receive. A failure at any step returns at once, leaving the steps before it applied. Signal
// detect and serdes select cover row.lanes lanes from p.lane up, so a 4-lane row starting at lane
// 0 touches lanes 0 to 3.
u32 configure(const nug_port& p) {
  const u32 asic = p.asic(), core = p.core(), mode = p.mode();
  if (tev_status st = tev_nug_lane_assert_reset(asic, core, p.inst, p.lane, mode))
    return dp::mapped(st, nug_msgs, MSG_ASSERT_RESET, st);
  for (u32 i = 0; i < p.row.lanes; ++i)
    if (tev_status st = tev_nug_set_kvrn_sig_detect(asic, core, p.inst, p.lane + i, 0))
      return dp::mapped(st, nug_msgs, MSG_CLEAR_SIG, p.m.port_mode, p.m.mac_port, p.lane + i, st);
  // Rows flagged kRxEnableByLane disable by NUG lane and mode, receive first. Other rows disable
  // both directions by MAC lane, transmit first.
  if (p.row.has(nif::kRxEnableByLane)) {
    tev_status st = tev_nug_mac_control_rxenable(asic, core, p.inst, p.lane, mode, 0);
    if (st == ERR_ASIC_SW_OK) st = tev_nug_mac_control_txenable(asic, core, p.inst, p.lane, mode, 0);
    if (st != ERR_ASIC_SW_OK) return dp::mapped(st, nug_msgs, MSG_MAC_DISABLE);
  } else if (u32 st = mac_lane_enable(p, 0, MSG_MAC_DISABLE)) {
    return st;
  }
  for (u32 i = 0; i < p.row.lanes; ++i)
    if (tev_status st = tev_nug_serdes_select(asic, core, p.inst, p.lane + i, 0))
      return dp::mapped(st, nug_msgs, MSG_SERDES_SELECT, p.m.port_mode, p.m.mac_port, p.lane + i, st);
  const u32 fec = p.m.nug_settings[0];
  // XLAUI turns FEC on when NUG setting 0 is non-zero. Every other mode programs its rate through
  // the mode map and ignores that setting here.
  const tev_status rate = p.m.port_mode == nif::kXlaui
                              ? tev_nug_40g_100g_4_fec_mode(asic, core, p.inst, p.lane, fec != 0, mode)
                              : tev_nug_config_rate_mode_map(asic, core, p.inst, p.lane, mode);
  if (rate != ERR_ASIC_SW_OK) return dp::mapped(rate, nug_msgs, MSG_MODE_CONFIG);
  // The driver's last argument overrides every mode's alignment-marker
  // period when non-zero: the modes' own periods are kept.
  if (tev_status st = tev_nug_config_for_port_modes(asic, core, p.inst, p.lane, mode, fec, 0))
    return dp::mapped(st, nug_msgs, MSG_NON_FEC_CONFIG);
  return autoneg_and_receive(p);
}

// Receive side out of reset: signal detect, PMA, CAUI's FEC, PCS.
u32 release_receive(const nug_port& p) {
  // Re-enables signal detect over row.nug_lanes lanes, then releases the PMA receive reset. For
  // CAUI only, it then releases the FC FEC and FEC receive resets. The PCS receive reset is
  // released last, and the first failure stops the sequence.
  const u32 asic = p.asic(), core = p.core(), mode = p.mode(), pm = p.m.port_mode, port = p.m.mac_port;
  for (u32 i = 0; i < p.row.nug_lanes; ++i)
    if (tev_status st = tev_nug_set_kvrn_sig_detect(asic, core, p.inst, p.lane + i, 1))
      return dp::mapped(st, nug_msgs, MSG_SET_SIG, pm, port, p.lane + i, st);
  if (tev_status st = tev_nug_pma_rx_lane_reset(asic, core, p.inst, p.lane, mode, 0))
    return dp::mapped(st, nug_msgs, MSG_RX_PMA, pm, port, p.lane, st);
  if (pm == nif::kCaui) {
    if (tev_status st = tev_nug_fc_fec_rx_lane_reset(asic, core, p.inst, p.lane, mode, 0))
      return dp::mapped(st, nug_msgs, MSG_FC_FEC_RX, pm, port, p.lane, st);
    if (tev_status st = tev_nug_fec_rx_lane_reset(asic, core, p.inst, p.lane, mode, 0))
      return dp::mapped(st, nug_msgs, MSG_FEC_RX, pm, port, p.lane, st);
  }
  return dp::mapped(tev_nug_pcs_rx_lane_reset(asic, core, p.inst, p.lane, mode, 0), nug_msgs, MSG_PCS_RX);
}

// Polls an XLAUI port's MAC link, 1 ms apart; the outcome is not used.
void wait_linkup(const nug_port& p) {
  // Returns at the first poll that reports the link up; otherwise it returns after
  // mac_linkup_wait_msec polls. The driver status is ignored. The NUG and MAC lane are derived
  // from mac_port here rather than taken from p.inst.
  for (u32 i = 0; i < mac_linkup_wait_msec; ++i) {
    // Cleared on every round, so a poll that fails without writing the flag reads as down rather
    // than keeping an earlier value.
    u8 up = 0;
    tev_nug_get_mac_lane_linkup(p.asic(), p.core(), nif::nug_of_port(p.m.mac_port),
                                nif::mac_lane_of(p.m.mac_port), &up);
    if (up) return;
    zt_msleep(1);
  }
}

// MAC transmit then receive on, by MAC lane.
u32 enable_by_mac_lane(const nug_port& p) {
  // Each direction fails under its own message id, reporting asic, core, NUG instance, MAC lane
  // and status. Receive is not attempted if transmit fails.
  const u32 asic = p.asic(), core = p.core();
  if (tev_status st = tev_nug_mac_ctrl_txen(asic, core, p.inst, p.mac_lane, 1))
    return dp::mapped(st, nug_msgs, MSG_TX_ENABLE, asic, core, p.inst, p.mac_lane, st);
  if (tev_status st = tev_nug_mac_ctrl_rxen(asic, core, p.inst, p.mac_lane, 1))
    return dp::mapped(st, nug_msgs, MSG_RX_ENABLE, asic, core, p.inst, p.mac_lane, st);
  return DEV_PORT_OK;
}

u32 enable_mac(const nug_port& p) {
  const u32 asic = p.asic(), core = p.core();
  // XLAUI and XLAUI2 enable by NUG lane, receive first and then transmit, and report any failure
  // under MSG_LANE_ENABLE. Every other mode enables by MAC lane, transmit first.
  if (p.m.port_mode == nif::kXlaui || p.m.port_mode == nif::kXlaui2) {  // by NUG lane
    tev_status st = tev_nug_mac_control_rxenable(asic, core, p.inst, p.lane, p.mode(), 1);
    if (st == ERR_ASIC_SW_OK) st = tev_nug_mac_control_txenable(asic, core, p.inst, p.lane, p.mode(), 1);
    return dp::mapped(st, nug_msgs, MSG_LANE_ENABLE, asic, core, p.inst, p.lane, st);
  }
  return enable_by_mac_lane(p);
}

// The transmit-buffer drain of stop, on and then off; not for OCI ports.
u32 drain(const nug_port& p) {
  // OCI ports return OK without touching any FIFO.
  if (nif::is_oci(p.m)) return DEV_PORT_OK;
  // Only the low 16 bits of epf_context name the FIFO, so 0x00030012 gives FIFO 0x12.
  const u32 fifo = p.m.epf_context & 0xffff;
  // The enable call fills nothing and starts the drain, then polls. Only the following disable
  // call's result is returned; that call restores the drain and the fill.
  dev_port_nug_drain_port_fifo(&p.m, p.asic(), p.core(), 0, p.m.mac_port, fifo, 1, 1);
  return dev_port_nug_drain_port_fifo(&p.m, p.asic(), p.core(), 0, p.m.mac_port, fifo, 1, 0);
}

// What ends NUG stop: SXI4's receive IPG, then the drain for the modes that have one.
u32 finish_stop(const nug_port& p) {
  // Only SXI4 resets its receive IPG to 0. A skipped SXI4 port logs the notice once instead. Rows
  // with kStopDrains then drain the transmit buffer, and every other row returns OK.
  if (p.m.port_mode == nif::kSxi4) {
    if (p.row.skips(p.m.mac_port)) {
      sxi4_notice(p.m, 1);
    } else if (tev_status st = tev_nug_rx_ctrl_ipg_config(p.asic(), p.core(), p.inst, p.lane, p.mode(), 0)) {
      return dp::mapped(st, nug_msgs, MSG_RX_IPG, 0, p.asic(), p.core(), p.inst, p.m.mac_port, st);
    }
  }
  return p.row.has(nif::kStopDrains) ? drain(p) : u32{DEV_PORT_OK};
}

// The drain enable (multi-gig or GE) of a MAC port.
tev_status set_drain(u32 asic, u32 core, u32 port, bool multi_gig, u32 enable) {
  // The multi-gig path drives the MAC's transmit-buffer drain and the other path drives the GE
  // transmit drain. The instance argument is always 0.
  return multi_gig ? tev_nif_mackvrn_enadis_txbuffer_drain(asic, core, 0, port, enable)
                   : tev_nif_ge_set_tx_drain_enable(asic, core, 0, port, enable);
}

// Multi-gig ports of the SGMII-workaround boards in XFI 11 or XLAUI below
// speed 62 keep their drain off.
bool drain_stays_off(const dev_port_mac_rec& m, const dev_port_serdes_rec& s) {
  // Example: an SGMII-workaround profile in XLAUI at any speed but 62 answers true, and so does
  // XFI 11 on such a profile. The same profile at speed 62, or any other port mode, answers false.
  return sd::in_set(s.profile, nif::kSgmiiWaProfiles) &&
         (m.port_mode == nif::kXfi11 || m.port_mode == nif::kXlaui) && m.speed != nif::kSpeed62;
}

}  // namespace

extern "C" {

u32 dev_port_nug_start(void* obj) {
  // A null object, or a MAC with no partner serdes record, is rejected before anything is
  // dereferenced.
  if (!obj || !nif::partner_of(nif::mac_of(obj))) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = nif::mac_of(obj);
  const nug_port p = port_of(m, *nif::partner_of(m));
  // A skipped port only has its MAC lane disabled, and any status from that disable is dropped. An
  // SXI4 port logs the notice five times in all. No soft reset or configuration follows.
  if (p.row.skips(m.mac_port)) {
    sxi4_notice(m, 2);
    mac_lane_enable(p, 0, MSG_MAC_DISABLE);  // the port answers 0 all the same
    sxi4_notice(m, 3);
    return DEV_PORT_OK;
  }
  // Soft-reset failures are only traced here. GE rows still return the reset's code, while
  // NUG-configured rows go on to configure regardless.
  const tev_status reset = tev_nug_kvrn_soft_reset(p.asic(), p.core(), p.inst, 0);
  if (reset != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_NUG_RESET, reset);
  if (p.row.has(nif::kGe)) return dev_port_ret_code(reset);
  // Modes that are neither GE nor marked kNugConfigured are rejected after a trace whose rc field
  // is 0.
  if (!p.row.has(nif::kNugConfigured)) {
    dp::trace(nug_msgs, MSG_NOT_HANDLED, m.port_mode, m.mac_port, 0);
    return DEV_PORT_BAD_ARGUMENT;
  }
  return configure(p);
}

u32 dev_port_nug_stop(void* obj) {
  if (!obj || !nif::partner_of(nif::mac_of(obj))) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = nif::mac_of(obj);
  const nug_port p = port_of(m, *nif::partner_of(m));
  // GE ports have no NUG stop work and succeed at once.
  if (p.row.has(nif::kGe)) return DEV_PORT_OK;
  u32 mode = 0;
  // This mode value, looked up separately from p.mode(), is used only by the MAC receive reset
  // below. An unknown port mode is rejected before any hardware is touched.
  if (!nug::mode_of(m.port_mode, mode)) {
    dp::trace(nug_msgs, MSG_STOP_BAD_MODE, m.port_mode, m.mac_port, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // Skipped ports skip the receive release and the link wait. They only get the MAC enabled by MAC
  // lane and then finish_stop, which logs the SXI4 notice one more time.
  if (p.row.skips(m.mac_port)) {
    sxi4_notice(m, 2);
    if (u32 st = enable_by_mac_lane(p)) return st;
    return finish_stop(p);
  }
  if (u32 st = release_receive(p)) return st;
  // Only XLAUI waits for MAC link before its MAC receive reset is released. The wait never fails
  // the stop.
  if (m.port_mode == nif::kXlaui) wait_linkup(p);
  if (tev_status st = tev_nug_mac_rx_lane_reset(p.asic(), p.core(), p.inst, p.lane, mode, 0))
    return dp::mapped(st, nug_msgs, MSG_MAC_RX);
  if (u32 st = enable_mac(p)) return st;
  return finish_stop(p);
}

u32 dev_port_nug_drain_port_fifo(void* obj, u32 asic, u32 core, u32 /*instance*/, u32 mac_port, u32 fifo,
                                 u32 multi_gig, u32 enable) {
  // This path returns a raw 1, not one of the DEV_PORT codes the other entry points use.
  if (!obj || !nif::partner_of(nif::mac_of(obj))) return 1;
  const dev_port_mac_rec& m = nif::mac_of(obj);
  // On enable, failures to turn off the fill or turn on the drain are only traced, and the 10 µs
  // wait runs before polling in every case.
  if (enable) {
    if (tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, fifo, 0) != ERR_ASIC_SW_OK)
      dp::trace(nug_msgs, MSG_FILL_OFF);
    // For multi-gig ports on the boards drain_stays_off names, the drain is left off and only a
    // notice is logged. The FIFO is still polled below.
    if (multi_gig && drain_stays_off(m, *nif::partner_of(nif::mac_of(obj)))) {
      dp::trace(nug_msgs, MSG_SKIP_DRAIN, asic, mac_port, m.port_mode);
    } else if (set_drain(asic, core, mac_port, multi_gig, 1) != ERR_ASIC_SW_OK) {
      dp::trace(nug_msgs, MSG_DRAIN_ON);
    }
    zt_usleep(kDrainWaitUs);
  }
  // A FIFO that never empties ends the rounds all the same.
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 round = 0; round < kDrainRounds; ++round) {
    // Starts at 1, so a failed read that does not write the depth cannot look like an empty FIFO.
    u32 depth = 1;
    st = tev_nif_mac_epf_nif_port_get_fifo_depth_status(asic, core, 0, fifo, &depth);
    if (st != ERR_ASIC_SW_OK) {
      dp::trace(nug_msgs, MSG_FIFO_CHECK);
    } else if (depth == 0) {
      break;
    }
    // Runs on each round that does not end the loop, including rounds whose depth read failed. Its
    // status replaces st, so after the rounds end without a break st holds the last zero-check's
    // result.
    st = tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(asic, core, 0, mac_port, fifo);
    if (st != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_FIFO_CHECK);
    zt_usleep(kDrainWaitUs);
  }
  // The enable call returns with the fill off and the drain on. A later call with enable 0 is what
  // turns the drain off and the fill back on, and returns the fill's status.
  if (enable) return dev_port_ret_code(st);
  if (set_drain(asic, core, mac_port, multi_gig, 0) != ERR_ASIC_SW_OK) dp::trace(nug_msgs, MSG_DRAIN_OFF);
  return dp::mapped(tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, fifo, 1), nug_msgs, MSG_FILL_ON);
}

u32 dev_port_nug_get_oci_cpe_status(u32 asic, u32 core, u32 lane, u32 port_mode, u32* out) {
  // out must hold at least four u32. All four are zeroed before the mode check, so a bad port mode
  // still leaves zeros behind.
  if (!out) return DEV_PORT_BAD_ARGUMENT;
  for (u32 i = 0; i < 4; ++i) out[i] = 0;
  u32 mode = 0;
  if (!nug::mode_of(port_mode, mode)) return DEV_PORT_BAD_ARGUMENT;
  u8 up = 0;
  // The lane argument is a global lane number; it is split here into its NUG and its lane within
  // that NUG.
  const tev_status st =
      tev_nug_get_oci_lane_linkup(asic, core, nif::nug_of_lane(lane), nif::lane_in_nug(lane), mode, &up);
  if (st != ERR_ASIC_SW_OK) return dp::mapped(st, nug_msgs, MSG_OCI_CPE, asic, lane, port_mode, st);
  // Only out[0] carries a value: 1 if the OCI lane is up, 0 otherwise. The other three stay zero.
  out[0] = up ? 1 : 0;
  return DEV_PORT_OK;
}

void dev_port_nug_rx_lane_reset_pulse(u32 asic, u32 core, u32 lane, u32 port_mode) {
  u32 mode = 0;
  // An unknown port mode falls back to mode 0, so the pulse still runs.
  if (!nug::mode_of(port_mode, mode)) mode = 0;
  // Resets are asserted MAC, PCS, then PMA, held for kPulseUs, and released in reverse order: PMA,
  // PCS, then MAC. Every driver status is ignored and the instance is always 0.
  tev_nug_mac_rx_lane_reset(asic, core, 0, lane, mode, 1);
  tev_nug_pcs_rx_lane_reset(asic, core, 0, lane, mode, 1);
  tev_nug_pma_rx_lane_reset(asic, core, 0, lane, mode, 1);
  zt_usleep(kPulseUs);
  tev_nug_pma_rx_lane_reset(asic, core, 0, lane, mode, 0);
  tev_nug_pcs_rx_lane_reset(asic, core, 0, lane, mode, 0);
  tev_nug_mac_rx_lane_reset(asic, core, 0, lane, mode, 0);
}

}  // extern "C"

namespace nug {

// The NUG port operations over VK's mode rows: the MAC receive and transmit
// enables by MAC lane or by NUG lane as the row says, and the transmit-IPG
// read hands its word back whatever the driver answered.
const port_rules kPorts{
    .nug_mode = [](u32 port_mode) { return nif::mode_of(port_mode).nug_mode; },
    .skips = [](u32 port_mode, u32 mac_port) { return nif::mode_of(port_mode).skips(mac_port); },
    .enables =
        [](u32 port_mode) {
          const nif::mode_row& row = nif::mode_of(port_mode);
          // When a row carries both flags, kRxEnableByMac wins. A row with neither flag reports
          // none.
          if (row.has(nif::kRxEnableByMac)) return enable_by::mac_lane;
          return row.has(nif::kRxEnableByLane) ? enable_by::nug_lane : enable_by::none;
        },
    .ipg_on_failure = true,
};

}  // namespace nug
