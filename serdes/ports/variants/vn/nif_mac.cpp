// The MAC object of libserdes_VN (port type 0): one front-panel port on the
// KVRN MACs. Its start holds the port's MAC and PMA in reset and sets the
// PMA rate of the port mode with the NIF SerDes receive DFE off; its stop
// (the link-up) sets autonegotiation, IPG and pause, turns the MAC on and the
// DFE on again. Mode 13 spans four MAC ports and four lanes.
#include "nif_mac.h"

#include "port_objects.h"
#include "uicon.h"
#include "ztime.h"

namespace {

using vn::mac_obj;

constexpr u32 kDfeSettleMs = 100;  // after the DFE of the ASIC's NIF SerDes goes off or on

// The coordinates of a port every step needs.
struct port {
  u32 asic, core, mac, lane, mode;
};
port port_of(const mac_obj& m, u32 asic) {
  return {asic, m.core(), m.mac_port(), m.serdes_port & 0xFFFF, m.mode()};
}

// A step of a sequence on one port: the driver call and the message of its
// failure (traced with the arguments of the message's shape).
using port_op = tev_status (*)(const port& p);
struct step {
  port_op op;
  unsigned failed;
};

// Where a sequence failed: the message of the failing step and its status.
struct failure {
  unsigned msg;
  tev_status st;
};

// The failure path of the start and the link-up configuration: the step's
// message, the DFE back on, the OR of both statuses mapped.
template <typename... Args>
u32 failed_with_dfe_on(const port& p, tev_status st, unsigned msg, Args... args) {
  dp::trace(vn_mac_msgs, msg, args...);
  return dev_port_ret_code(tev_nif_serdes_dfe_enable(p.asic) | st);
}

// A mode the slots do not serve: the DFE back on and 2 ORed into its status.
u32 refused(const port& p) { return tev_nif_serdes_dfe_enable(p.asic) | DEV_PORT_BAD_ARGUMENT; }

// ---------------------------------------------------------------------------
// What each mode does: the resets its start holds (every call of a step runs;
// their statuses are ORed), the PMA rate its start sets, the hard reset its
// link-up releases and the PMA rate the link-up sets.

tev_status kvrn_off(const port& p) { return tev_nif_kvrn_mac_tx_rx_enable(p.asic, p.core, p.lane, 0); }
tev_status pcs_hold_kvrn_off(const port& p) {
  return tev_nif_mac_pcs_tx_rx_reset(p.asic, p.core, p.lane, 1) | kvrn_off(p);
}
tev_status xfi_hold(const port& p) { return tev_nif_mac_hard_reset_XFI(p.asic, p.core, p.lane, 1); }
tev_status xfi_release(const port& p) { return tev_nif_mac_hard_reset_XFI(p.asic, p.core, p.lane, 0); }
tev_status osgmii_hold(const port& p) { return tev_nif_mac_hard_reset_OSGMII(p.asic, p.core, p.lane, 1); }
tev_status osgmii_release(const port& p) { return tev_nif_mac_hard_reset_OSGMII(p.asic, p.core, p.lane, 0); }

template <tev_status (*Set)(u32, u32, u32, u32)>
tev_status rate(const port& p) {
  return Set(p.asic, p.core, 0, p.lane);
}
// XFI rate, and the KVRN top port out of GE mode whatever the rate answered.
tev_status xfi_rate(const port& p) {
  return rate<tev_nif_set_pma_rate_XFI>(p) | tev_nif_kvrn_top_port_ge_mode(p.asic, p.core, p.mac, 0);
}

struct mode_row {
  u32 mode;
  step hold[2];
  port_op start_rate;
  step release;
  port_op link_rate;
};
constexpr step kGeHold[2] = {{kvrn_off, MSG_KVRN_OFF_FAILED}, {xfi_hold, MSG_GE_HOLD_FAILED}};
constexpr step kXfiHold[2] = {{pcs_hold_kvrn_off, MSG_PCS_RESET_FAILED}, {xfi_hold, MSG_XFI_HOLD_FAILED}};
constexpr step kOsgmiiHold[2] = {{osgmii_hold, MSG_OSGMII_HOLD_FAILED}, {}};
constexpr step kGeRelease = {xfi_release, MSG_GE_RELEASE_FAILED};
constexpr step kXfiRelease = {xfi_release, MSG_XFI_RELEASE_FAILED};
constexpr step kOsgmiiRelease = {osgmii_release, MSG_OSGMII_RELEASE_FAILED};
const mode_row kModes[] = {
    {vn::kModeOsmii,
     {kGeHold[0], kGeHold[1]},
     rate<tev_nif_set_pma_rate_OSMII>,
     kGeRelease,
     rate<tev_nif_set_pma_rate_SGMII>},
    {vn::kModeCaui, {kXfiHold[0], kXfiHold[1]}, rate<tev_nif_set_pma_rate_CAUI>, kXfiRelease, xfi_rate},
    {vn::kModeOsgmii,
     {kOsgmiiHold[0], {}},
     rate<tev_nif_set_pma_rate_OSGMII>,
     kOsgmiiRelease,
     rate<tev_nif_set_pma_rate_OSGMII>},
    {vn::kModeQsgmii,
     {kOsgmiiHold[0], {}},
     rate<tev_nif_set_pma_rate_QSGMII>,
     kOsgmiiRelease,
     rate<tev_nif_set_pma_rate_OSGMII>},
    {vn::kModeSgmii,
     {kGeHold[0], kGeHold[1]},
     rate<tev_nif_set_pma_rate_SGMII>,
     kGeRelease,
     rate<tev_nif_set_pma_rate_SGMII>},
    {vn::kModeXfi, {kXfiHold[0], kXfiHold[1]}, xfi_rate, kXfiRelease, xfi_rate},
    {vn::kModeXfi11, {kXfiHold[0], kXfiHold[1]}, xfi_rate, kXfiRelease, xfi_rate},
    {vn::kModeXlaui, {}, nullptr, {}, nullptr},  // the four-lane sequences
    {vn::kModeUsgmii,
     {kOsgmiiHold[0], {}},
     rate<tev_nif_set_pma_rate_OSGMII>,
     kOsgmiiRelease,
     rate<tev_nif_set_pma_rate_OSGMII>},
};
const mode_row* mode_of(u32 mode) {
  for (const mode_row& r : kModes)
    if (r.mode == mode) return &r;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Start

u32 start_one_lane(const port& p) {
  if (tev_status st = tev_nif_serdes_dfe_disable(p.asic))
    return dp::mapped(st, vn_mac_msgs, MSG_DFE_OFF_FAILED, p.asic, p.core, p.mac);
  zt_msleep(kDfeSettleMs);
  if (tev_status st = tev_nif_mac_tx_rx_en(p.asic, p.core, p.mac, 0))
    return failed_with_dfe_on(p, st, MSG_MAC_OFF_FAILED, p.asic, p.core, p.mac);
  const mode_row* row = mode_of(p.mode);
  if (!row) {
    // No reset to hold: the rate step below refuses the mode.
    dp::trace(vn_mac_msgs, MSG_NO_HARD_RESET, p.mode, p.asic, p.core, p.mac);
    dp::trace(vn_mac_msgs, MSG_NO_START, p.mode, p.asic, p.core, p.mac);
    return refused(p);
  }
  for (const step& s : row->hold) {
    if (!s.op) break;
    if (tev_status st = s.op(p)) return failed_with_dfe_on(p, st, s.failed, p.asic, p.core, p.lane);
  }
  if (tev_status st = row->start_rate(p))
    return failed_with_dfe_on(p, st, MSG_START_RATE_FAILED, p.asic, p.core, p.mac, p.lane);
  return DEV_PORT_OK;  // the DFE stays off until the link-up
}

// A step of the four-lane sequences on MAC port mac + k or lane lane + k.
struct lane_step {
  tev_status (*op)(const port& p, u32 k);
  unsigned failed;
  bool on_lane;  // the message names the lane, else the MAC port
};
// Runs the steps for k = 0 to 3 (each k through all steps); on a failure
// traces its message with the port and answers false.
template <size_t N>
bool each_lane(const port& p, const lane_step (&steps)[N]) {
  for (u32 k = 0; k < vn::kXlauiLanes; ++k)
    for (const lane_step& s : steps)
      if (s.op(p, k) != ERR_ASIC_SW_OK) {
        dp::trace(vn_mac_msgs, s.failed, (s.on_lane ? p.lane : p.mac) + k, p.asic, p.core);
        return false;
      }
  return true;
}

constexpr lane_step kXlauiHold[] = {
    {[](const port& p, u32 k) { return tev_nif_kvrn_mac_hard_reset(p.asic, p.core, p.mac + k, 1); },
     MSG_XLAUI_HOLD_FAILED, false}};
constexpr lane_step kXlauiQuiet[] = {
    {[](const port& p, u32 k) { return tev_nif_pma_control_tx_reset(p.asic, p.core, 0, p.lane + k, 1); },
     MSG_XLAUI_TX_PMA_HOLD_FAILED, true},
    {[](const port& p, u32 k) { return tev_nif_pma_control_rx_reset(p.asic, p.core, 0, p.lane + k, 1); },
     MSG_XLAUI_RX_PMA_HOLD_FAILED, true},
    {[](const port& p, u32 k) { return tev_nif_mac_soft_reset(p.asic, p.core, 0, p.mac + k, 1); },
     MSG_XLAUI_SOFT_RESET_FAILED, false},
    {[](const port& p, u32 k) { return tev_nif_mac_tx_en(p.asic, p.core, 0, p.mac + k, 0); },
     MSG_XLAUI_TX_OFF_FAILED, false},
    {[](const port& p, u32 k) { return tev_nif_mac_rx_en(p.asic, p.core, 0, p.mac + k, 0); },
     MSG_XLAUI_RX_OFF_FAILED, false},
};
constexpr lane_step kXlauiRate[] = {
    {[](const port& p, u32 k) { return tev_nif_set_pma_rate_XLAUI(p.asic, p.core, 0, p.lane + k); },
     MSG_XLAUI_RATE_FAILED, true},
    {[](const port& p, u32 k) { return tev_nif_set_transmit_ipg(p.asic, p.core, 0, p.mac + k, 0); },
     MSG_XLAUI_IPG_FAILED, false},
};

u32 start_four_lanes(const port& p) {
  if (tev_nif_serdes_dfe_disable(p.asic) != ERR_ASIC_SW_OK) {
    dp::trace(vn_mac_msgs, MSG_XLAUI_DFE_OFF_FAILED, p.asic, p.core, p.mac);
    return DEV_PORT_DRIVER_FAILED;
  }
  zt_msleep(kDfeSettleMs);
  if (each_lane(p, kXlauiHold) && each_lane(p, kXlauiQuiet) && each_lane(p, kXlauiRate)) return DEV_PORT_OK;
  tev_nif_serdes_dfe_enable(p.asic);  // the failure is what the caller learns
  return DEV_PORT_DRIVER_FAILED;
}

u32 mac_start(void* obj) {
  if (!obj) {
    dp::trace(vn_mac_msgs, MSG_START_NULL, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const mac_obj& m = vn::mac_of(obj);
  u32 asic = 0;
  if (!vn::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const port p = port_of(m, asic);
  return p.mode == vn::kModeXlaui ? start_four_lanes(p) : start_one_lane(p);
}

// ---------------------------------------------------------------------------
// Link-up

// The DFE back on after a link-up: 100 ms to settle, or the message and
// on_failure (the mapped status when 0).
u32 dfe_on(const port& p, unsigned failed, u32 on_failure) {
  if (tev_status st = tev_nif_serdes_dfe_enable(p.asic)) {
    dp::trace(vn_mac_msgs, failed, p.asic, p.core, p.mac);
    return on_failure ? on_failure : dev_port_ret_code(st);
  }
  zt_msleep(kDfeSettleMs);
  return DEV_PORT_OK;
}

u32 link_up_one_lane(const port& p) {
  if (tev_status st = tev_nif_autoneg_control_set_autoneg(p.asic, p.core, 0, p.mac))
    return failed_with_dfe_on(p, st, MSG_AUTONEG_FAILED, p.asic, p.core, p.mac, p.mode);
  const mode_row* row = mode_of(p.mode);
  if (!row) {
    dp::trace(vn_mac_msgs, MSG_NO_RELEASE, p.mode, p.asic, p.core, p.mac);
  } else if (row->release.op) {
    if (tev_status st = row->release.op(p))
      return failed_with_dfe_on(p, st, row->release.failed, p.asic, p.core, p.mac, p.lane);
    if (tev_status st = row->link_rate(p))
      return failed_with_dfe_on(p, st, MSG_LINK_RATE_FAILED, p.asic, p.core, p.mac, p.lane);
  }
  tev_status (*ipg)(u32, u32, u32) =
      vn::in_group(p.mode, vn::kGeGroup)    ? tev_nif_mac_control_port_set_IPG_SGMII
      : vn::in_group(p.mode, vn::kXfiGroup) ? tev_nif_mac_control_port_set_IPG_XFI
                                            : nullptr;
  if (!ipg) {
    dp::trace(vn_mac_msgs, MSG_NO_IPG, p.mode, p.asic, p.core, p.mac);
    return refused(p);
  }
  if (tev_status st = ipg(p.asic, p.core, p.mac))
    return failed_with_dfe_on(p, st, MSG_IPG_FAILED, p.asic, p.core, p.mac, p.mode);
  if (tev_status st = tev_nif_set_rx_pause_reaction_mode(p.asic, p.core, 0, p.mac, 0))
    return failed_with_dfe_on(p, st, MSG_RX_PAUSE_FAILED, p.asic, p.core, p.mac);
  if (tev_status st = tev_nif_mac_tx_rx_en(p.asic, p.core, p.mac, 1))
    return failed_with_dfe_on(p, st, MSG_MAC_ON_FAILED, p.asic, p.core, p.mac);
  if (tev_status st = tev_nif_mac_soft_reset(p.asic, p.core, 0, p.mac, 1))
    return failed_with_dfe_on(p, st, MSG_SOFT_RESET_FAILED, p.asic, p.core, p.mac, p.lane);
  if (p.mode == vn::kModeXfi || p.mode == vn::kModeXfi11) {
    if (tev_status st = tev_nif_mac_tx_rx_XFI_reset(p.asic, p.core, p.lane))
      return failed_with_dfe_on(p, st, MSG_XFI_RESET_FAILED, p.asic, p.core, p.mac, p.lane);
  }
  if (p.mode == vn::kModeXfi) {
    if (tev_status st = tev_nif_mac_mgig_hw_autoneg_enable(p.asic, p.core, p.lane))
      return failed_with_dfe_on(p, st, MSG_MGIG_AUTONEG_FAILED, p.asic, p.core, p.mac, p.lane);
  }
  return dfe_on(p, MSG_DFE_ON_FAILED, 0);
}

constexpr lane_step kXlauiRelease[] = {
    {[](const port& p, u32 k) { return tev_nif_kvrn_mac_hard_reset(p.asic, p.core, p.mac + k, 0); },
     MSG_XLAUI_RELEASE_FAILED, false},
    {[](const port& p, u32 k) { return tev_nif_pma_control_tx_reset(p.asic, p.core, 0, p.lane + k, 0); },
     MSG_XLAUI_TX_PMA_RELEASE_FAILED, true},
    {[](const port& p, u32 k) { return tev_nif_pma_control_rx_reset(p.asic, p.core, 0, p.lane + k, 0); },
     MSG_XLAUI_RX_PMA_RELEASE_FAILED, true},
};
constexpr lane_step kXlauiOn[] = {
    {[](const port& p, u32 k) { return tev_nif_mac_tx_en(p.asic, p.core, 0, p.mac + k, 1); },
     MSG_XLAUI_TX_ON_FAILED, false},
    {[](const port& p, u32 k) { return tev_nif_mac_rx_en(p.asic, p.core, 0, p.mac + k, 1); },
     MSG_XLAUI_RX_ON_FAILED, false},
};

// A failed four-lane link-up step: the DFE of the ASIC is not left off (its
// status is not looked at), the step's own result.
u32 four_lanes_failed(const port& p, u32 result) {
  tev_nif_serdes_dfe_enable(p.asic);
  return result;
}

u32 link_up_four_lanes(const port& p, u32 rx_pause_mode) {
  if (!each_lane(p, kXlauiRelease)) return four_lanes_failed(p, DEV_PORT_DRIVER_FAILED);
  if (tev_status st = tev_nif_set_tx_pause_generator_mode(p.asic, p.core, 0, p.mac, 0)) {
    dp::trace(vn_mac_msgs, MSG_TX_PAUSE_FAILED, p.asic, p.core, p.mac, p.mode);
    return four_lanes_failed(p, dev_port_ret_code(st));
  }
  if (tev_status st = tev_nif_set_rx_pause_reaction_mode(p.asic, p.core, 0, p.mac, rx_pause_mode)) {
    dp::trace(vn_mac_msgs, MSG_RX_PAUSE_MODE_FAILED, p.asic, p.core, p.mac, p.mode);
    return four_lanes_failed(p, dev_port_ret_code(st));
  }
  if (!each_lane(p, kXlauiOn)) return four_lanes_failed(p, DEV_PORT_DRIVER_FAILED);
  // A pulse of the logic reset of the port's first MAC.
  if (tev_nif_kvrn_mac_logic_reset(p.asic, p.core, p.mac, 1) != ERR_ASIC_SW_OK) {
    dp::trace(vn_mac_msgs, MSG_XLAUI_LOGIC_HOLD_FAILED, p.mac, p.asic, p.core);
    return four_lanes_failed(p, DEV_PORT_DRIVER_FAILED);
  }
  if (tev_nif_kvrn_mac_logic_reset(p.asic, p.core, p.mac, 0) != ERR_ASIC_SW_OK) {
    dp::trace(vn_mac_msgs, MSG_XLAUI_LOGIC_RELEASE_FAILED, p.mac, p.asic, p.core);
    return four_lanes_failed(p, DEV_PORT_DRIVER_FAILED);
  }
  return dfe_on(p, MSG_XLAUI_DFE_ON_FAILED, DEV_PORT_DRIVER_FAILED);
}

u32 mac_stop(void* obj) {
  mac_obj& m = vn::mac_of(obj);
  u32 asic = 0;
  if (!vn::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  dp::trace(vn_mac_msgs, MSG_STOP_INFO, asic, m.core(), m.mac_port(), m.serdes_port);
  return vn::mac_link_up(m, asic);
}

// ---------------------------------------------------------------------------
// Init, cleanup, show

u32 mac_init(void* obj, void* cfg_ptr) {
  mac_obj& m = vn::mac_of(obj);
  const u32* w = static_cast<const dev_port_mac_cfg*>(cfg_ptr)->word;
  m.hdr.ident[0] = w[1];
  m.hdr.ident[1] = w[9] & 0xFF;
  m.hdr.ident[2] = w[4];
  m.hdr.ident[3] = w[5];
  m.hdr.ident[4] = w[6];
  m.hdr.ident[5] = w[7];
  m.hdr.ident[6] = w[8];
  m.autoneg = w[12] != 0;
  m.pause_tx = static_cast<u8>(w[10]);
  m.rx_pause_mode = w[11];
  m.mtu = w[2];
  m.ipg = w[3];
  for (u32 i = 0; i < 4; ++i) m.flags[i] = w[13 + i] != 0;
  m.link_state = w[17] != 0;
  m.serdes_port = w[18];
  m.epf_context = w[19];
  return DEV_PORT_OK;
}

struct mac_kind : dp::kind_base {
  using record = mac_obj;
  static constexpr const dev_port_ft* table = &dev_port_nif_mac_ft;
  static void cleanup_refused() { dp::trace(vn_mac_msgs, MSG_NULL_OBJECT, DEV_PORT_BAD_ARGUMENT); }
};

u32 mac_cleanup(void* obj) { return dp::release<mac_kind>(obj); }

// The autonegotiation status values the show prints, in order.
struct shown_value {
  tev_status (*read)(u32 asic, u32 core, u32 tla, u32 port, u8* value, u32 write, u32 spare);
  const char* format;
};
constexpr shown_value kShown[] = {
    {tev_nif_autonegstatus_adv_ack, "\n advertiseAck          : 0x%x"},
    {tev_nif_autonegstatus_link_speed, "\n linkSpeed             : 0x%x"},
    {tev_nif_autonegstatus_link_status, "\n linkStatus            : 0x%x"},
    {tev_nif_autonegstatus_neg_complete, "\n negotiationComplete   : 0x%x"},
    {tev_nif_autonegstatus_neg_status, "\n negotiationState      : 0x%x"},
    {tev_nif_autonegstatus_partner_ack, "\n partnerAck            : 0x%x"},
    {tev_nif_autonegstatus_partner_full_duplex, "\n partnerFullDuplex     : 0x%x"},
    {tev_nif_autonegstatus_partner_half_duplex, "\n partnerHalfDuplex     : 0x%x"},
    {tev_nif_autonegstatus_partner_nxt_page, "\n partnerNextPage       : 0x%x"},
    {tev_nif_autonegstatus_partner_pause, "\n partnerPause          : 0x%x"},
    {tev_nif_autonegstatus_partner_rmt_flt, "\n partnerRemoteFault    : 0x%x"},
    {tev_nif_autonegstatus_partner_reserved2, "\n partnerReserved2      : 0x%x"},
    {tev_nif_autonegstatus_partner_reserved3, "\n partnerReserved3      : 0x%x"},
    {tev_nif_autonegstatus_rx_conf, "\n rxConfiguration       : 0x%x"},
    {tev_nif_autonegstatus_rx_conf_idle, "\n rxConfigurationIdle   : 0x%x"},
};

u32 mac_show(void* obj, u32 console, u32 flag) {
  if (flag) return DEV_PORT_OK;
  const mac_obj& m = vn::mac_of(obj);
  u32 asic = 0;
  if (!vn::asic_of(m.hdr, asic)) {
    dp::trace(vn_mac_msgs, MSG_SHOW_FAILED, m.mac_port());
    return DEV_PORT_DRIVER_FAILED;
  }
  dp::trace(vn_mac_msgs, MSG_SHOW_INFO, asic, m.core(), m.mac_port(), m.serdes_port);
  for (const shown_value& v : kShown) {
    u8 value = 0;
    if (v.read(asic, m.core(), 0, m.mac_port(), &value, 0, 0) != ERR_ASIC_SW_OK) {
      dp::trace(vn_mac_msgs, MSG_SHOW_FAILED, m.mac_port());
      return DEV_PORT_DRIVER_FAILED;
    }
    uicon_printf(console, v.format, u32{value});
  }
  return DEV_PORT_OK;
}

}  // namespace

namespace vn {
u32 mac_link_up(mac_obj& m, u32 asic) {
  const port p = port_of(m, asic);
  return p.mode == kModeXlaui ? link_up_four_lanes(p, m.rx_pause_mode) : link_up_one_lane(p);
}
}  // namespace vn

extern "C" {

const dev_port_ft dev_port_nif_mac_ft = {mac_init,        mac_cleanup, mac_start, mac_stop, dp::done_cb,
                                         vn::mac_command, dp::done,    dp::done,  mac_show};

}  // extern "C"

// The library's MAC object, created by the common body's creator.
const dp::kind_ops dp::kMacKind = dp::kind_ops_of<mac_kind>;
