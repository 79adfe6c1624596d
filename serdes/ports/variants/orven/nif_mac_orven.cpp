// The MAC port object (type 0) of libserdes_ORVEN: its record filled from the
// host's init words, start (PMA resets asserted, MAC held off, the mode's
// rate and extras, then NUG start), stop (the port turned on: PMA resets
// released, auto-negotiation with the SGMII loopback guard, pause, MAC
// buffer, transmit on, then NUG stop) and cleanup.
#include <cstddef>

#include "nif_mac_kit.h"
#include "nif_mac_steps.h"
#include "orven_port.h"
#include "port_objects.h"
#include "tev/queueing.h"

namespace {

#define MAC_MSGS(X)                                                                                     \
  X(MSG_START, "NOTICE:dev port mac nif start, asic %d, mac %d, serdes %d, port_mode %d")               \
  X(MSG_SCRAMBLER, "Error:\nERR: tev_nif_pma_scramble_enable: %d port %d")                              \
  X(MSG_AUTONEG, "Error:TEV NIF AUTONEG  Set failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d")   \
  X(MSG_TX_PAUSE,                                                                                       \
    "Error:TEV NIF SET TX PAUSE GENERATOR MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d") \
  X(MSG_RX_PAUSE,                                                                                       \
    "Error:TEV NIF SET RX PAUSE REACTION MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d")  \
  X(MSG_BUF_WRR,                                                                                        \
    "Error:mac_nif_buf_ctrl: NifMacControl.rxWrrWeight Failed for port %d asic %d serdes %d tla %d ")
VTLOG_MESSAGES(mac_msgs, MAC_MSGS)

// ---------------------------------------------------------------------------
// Record and init

struct mac_kind : dp::kind_base {
  using record = dev_port_orven_mac_rec;
  static constexpr const dev_port_ft* table = &dev_port_mac_ft;
};

// Which init word fills which field (a one-byte field keeps the low byte).
using dp::word_field;
#define MAC_IDENT(w, i) \
  { w, offsetof(dev_port_orven_mac_rec, hdr.ident) + 4 * (i), 4 }
#define MAC_FIELD(w, f) \
  { w, offsetof(dev_port_orven_mac_rec, f), sizeof(dev_port_orven_mac_rec::f) }
const word_field kInitWords[] = {
    MAC_IDENT(0, ORVEN_MAC_ASIC),
    MAC_IDENT(1, ORVEN_MAC_PORT),
    {9, offsetof(dev_port_orven_mac_rec, hdr.ident) + 4 * ORVEN_MAC_CORE, 1},
    MAC_IDENT(4, ORVEN_MAC_INTF_TYPE),
    MAC_IDENT(6, ORVEN_MAC_DUPLEX),
    MAC_IDENT(7, ORVEN_MAC_SPEED),
    MAC_IDENT(8, ORVEN_MAC_MODE),
    MAC_FIELD(12, autoneg),
    MAC_FIELD(10, pause_tx),
    MAC_FIELD(11, rx_pause_mode),
    MAC_FIELD(2, mtu),
    MAC_FIELD(3, ipg),
    MAC_FIELD(17, link_state),
    MAC_FIELD(19, epf_context),
    MAC_FIELD(20, nug_index),
    MAC_FIELD(21, nug_cfg_skip),
};
#undef MAC_FIELD
#undef MAC_IDENT

// Modes whose NUG receive takes CRC select 1 and preamble select 2.
bool receive_selects(const dev_port_orven_mac_rec& m) {
  const u32 mode = orven::mode(m);
  return mode == orven::kXfi || mode == orven::kSxi2 ||
         (mode == orven::kXfi11 && orven::speed(m) == orven::kSpeed62);
}

// The host's record is taken as it comes: no argument is checked.
u32 mac_init(void* obj, void* cfg_ptr) {
  dev_port_orven_mac_rec& m = orven::mac_of(obj);
  const dev_port_mac_cfg& cfg = *static_cast<const dev_port_mac_cfg*>(cfg_ptr);
  dp::copy_words(&m, cfg.word, kInitWords);
  m.fec_flag = 0;
  if (receive_selects(m)) {
    m.rx_cfg_a = 1;
    m.rx_cfg_b = 2;
  }
  return DEV_PORT_OK;
}

// ---------------------------------------------------------------------------
// Start

// One port as start and stop address it.
struct mac_port {
  dev_port_orven_mac_rec& m;
  const orven::mode_row& row;
  u32 asic, core, mac, lane;
};

mac_port port_of(dev_port_orven_mac_rec& m, const dev_port_orven_serdes_rec& s) {
  return {m,
          orven::mode_of(orven::mode(m)),
          orven::asic(m),
          orven::core(m),
          orven::mac_port(m),
          orven::lane(s) & 0xffff};
}

u32 pma_resets(const mac_port& p, u32 value) { return nif_mac::pma_resets(p.asic, p.core, p.lane, value); }
u32 soft_reset(const mac_port& p) { return nif_mac::soft_reset(p.asic, p.core, p.mac); }
u32 mac_enables(const mac_port& p, u32 tx, u32 rx) { return nif_mac::enables(p.asic, p.core, p.mac, tx, rx); }

// USGMII after its rate: scrambler on, transmit IPG 12, FIFO depth size 8.
u32 usgmii_extras(const mac_port& p) {
  u8 on = 1;
  if (tev_status st = tev_nif_pma_scramble_enable(p.asic, p.core, 0, p.lane, &on, 1, 0))
    return dp::mapped(st, mac_msgs, MSG_SCRAMBLER, u32{on}, p.lane);
  return nif_mac::usgmii_ipg_and_depth(p.asic, p.core, p.mac, p.m.epf_context);
}

u32 mac_start(void* obj) {
  if (!nif_mac::partner(obj, nif_mac::op::start)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = orven::mac_of(obj);
  const dev_port_orven_serdes_rec* s = orven::partner_of(m);
  if (orven::on_oci(m)) return dev_port_nug_start(obj);
  const mac_port p = port_of(m, *s);
  dp::trace(mac_msgs, MSG_START, p.asic, p.mac, orven::lane(*s), orven::mode(m));
  if (u32 st = pma_resets(p, 1)) return st;
  if (u32 st = soft_reset(p)) return st;
  if (u32 st = mac_enables(p, 0, 0)) return st;
  if (p.row.has(orven::kSelectsLane))
    if (u32 st = nif_mac::select_lane(p.asic, p.core, p.lane)) return st;
  if (u32 st = orven::set_pma_rate(p.row, p.asic, p.core, p.lane, p.mac)) return st;
  if (p.row.has(orven::kUsgmiiExtras))
    if (u32 st = usgmii_extras(p)) return st;
  return dev_port_nug_start(obj);
}

// ---------------------------------------------------------------------------
// Stop

u32 autoneg(const mac_port& p) {
  const dp::autoneg_port port{p.asic, p.core, p.mac, p.lane, p.m.epf_context, orven::mode(p.m)};
  return dp::set_autoneg(port, p.row.has(orven::kLoopbackGuard), {}, {&mac_msgs, MSG_AUTONEG});
}

u32 pause_modes(const mac_port& p) {
  const u32 mode = orven::mode(p.m);
  if (tev_status st = tev_nif_set_tx_pause_generator_mode(p.asic, p.core, 0, p.mac, 0))
    return dp::mapped(st, mac_msgs, MSG_TX_PAUSE, p.asic, p.core, p.mac, mode);
  if (tev_status st = tev_nif_set_rx_pause_reaction_mode(p.asic, p.core, 0, p.mac, p.m.rx_pause_mode))
    return dp::mapped(st, mac_msgs, MSG_RX_PAUSE, p.asic, p.core, p.mac, mode);
  return DEV_PORT_OK;
}

u32 mac_stop(void* obj) {
  if (!nif_mac::partner(obj, nif_mac::op::stop)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = orven::mac_of(obj);
  const dev_port_orven_serdes_rec* s = orven::partner_of(m);
  if (orven::on_oci(m)) return dev_port_nug_stop(obj);
  const mac_port p = port_of(m, *s);
  const bool nif = p.row.has(orven::kNif);
  if (nif)
    if (u32 st = pma_resets(p, 0)) return st;
  if (p.row.has(orven::kStopAutoneg))
    if (u32 st = autoneg(p)) return st;
  if (u32 st = pause_modes(p)) return st;
  if (p.row.has(orven::kStopSoftReset))
    if (u32 st = soft_reset(p)) return st;
  if (u32 st =
          dp::set_mac_buffer(p.asic, p.core, p.mac, p.lane & 0xff, p.row.buffer, {&mac_msgs, MSG_BUF_WRR}))
    return st;
  // Receive stays off: the port's commands turn it on once the link is wanted.
  if (nif)
    if (u32 st = mac_enables(p, 1, 0)) return st;
  return dev_port_nug_stop(obj);
}

}  // namespace

// The library's MAC object, whose table the common body writes.
const dp::kind_ops dp::kMacKind = dp::kind_ops_of<mac_kind>;
const dp::port_ops dp::kMac{mac_init, mac_start, mac_stop, orven::mac_command};
