// The NIF MAC port object (type 0): its record filled from the host's init
// words, start (lanes held in reset, MAC off, the port mode's rate and
// extras, then NUG start), stop (GE lanes released, auto-negotiation and the
// SGMII workaround, pause, MAC buffer slices, GE MAC on, then NUG stop), and
// the OCI port set-up.
#include <cstddef>
#include <iterator>

#include "nif_mac_cmd.h"
#include "nif_mac_kit.h"
#include "nif_mac_steps.h"
#include "nif_port.h"
#include "port_objects.h"
#include "tev/ports.h"
#include "tev/queueing.h"

namespace {

#define MAC_MSGS(X)                                                                                         \
  X(MSG_START, "NOTICE:dev port mac nif start, asic %d, mac %d, serdes %d, prev_port_mode %d port_mode %d") \
  X(MSG_OCI_RESET, "Error:tev_nif_mac_oci_soft_reset: portReset Failed for port %d asic %d core %d")        \
  X(MSG_MTU, "Error:tev_nif_mac_set_max_mtu: maxMtu:Disable Failed for port %d asic %d core %d")            \
  X(MSG_SCRAMBLER, "Error:ERR: tev_nif_pma_scramble_enable: %d port %d")                                    \
  X(MSG_USGMII_SCRAMBLER, "Error:\nERR: tev_nif_pma_scramble_enable: %d port %d")                           \
  X(MSG_SYNC_WA, "NOTICE:Applying NIF mac status non zero WA asic %d port_num %d syncstatus %d")            \
  X(MSG_AUTONEG, "Error:TEV NIF AUTONEG  Set failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")     \
  X(MSG_TX_PAUSE,                                                                                           \
    "Error:TEV NIF SET TX PAUSE GENERATOR MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")   \
  X(MSG_RX_PAUSE,                                                                                           \
    "Error:TEV NIF SET RX PAUSE REACTION MODE failed for ASIC %d, Core %d, MAC Port %d, Port Mode %d\n")    \
  X(MSG_BUF_WRR,                                                                                            \
    "Error:mac_nif_buf_ctrl: NifMacControl.rxWrrWeight Failed for port %d asic %d serdes %d tla %d")        \
  X(MSG_OCI_HEADER, "Error:tev_nif_oci_frame_header_fields: Failed, asic %d core %d port %d")               \
  X(MSG_OCI_CONTROL,                                                                                        \
    "Error:tev_nif_oci_control_config: Failed, asic %d core %d port %d asic_port %d status %d")             \
  X(MSG_OCI_MAP_FAILED,                                                                                     \
    "Error:tev_nif_oci_tx_portmap_set: Failed, asic %d core %d port %d value %d status %d")                 \
  X(MSG_OCI_MAP, "DBG:tev_nif_oci_tx_portmap_set: asic %d core %d port %d value %d")
VTLOG_MESSAGES(mac_msgs, MAC_MSGS)

constexpr u32 kJumboMtu = 16384;
// Compared against the partner SerDes record's profile, not the MAC record's. For every other
// profile, max_mtu does nothing and answers OK.
constexpr u32 kProfileMtu = 10;      // sets the maximum MTU at start and stop
// Only this profile updates prev_port_mode. For any other profile it keeps its last value, and the
// start trace shows that value.
constexpr u32 kProfileCleanup = 14;  // tracks the previous mode, cleans up a 40G port
constexpr u32 kCleanupLane = 3;
constexpr u32 kCleanupNugMode = 6;

// ---------------------------------------------------------------------------
// Record and init

struct mac_kind : dp::kind_base {
  using record = dev_port_mac_rec;
  static constexpr const dev_port_ft* table = &dev_port_mac_ft;
};

// Which init word fills which field.
using dp::word_field;
// Builds a {init word, byte offset, byte size} entry from a record field, so a field's size
// follows its declared type.
#define MAC_FIELD(w, f) \
  { w, offsetof(dev_port_mac_rec, f), sizeof(dev_port_mac_rec::f) }
// The init words are not listed in their own order. Word 18 appears nowhere, so it is never
// copied. Words 13 to 16 fill consecutive 4-byte slots of words13_16. prev_port_mode is not among
// them, so init leaves it as it was.
const word_field kInitWords[] = {
    MAC_FIELD(0, asic),
    MAC_FIELD(1, mac_port),
    MAC_FIELD(9, core),
    MAC_FIELD(4, port_kind),
    MAC_FIELD(5, word5),
    MAC_FIELD(6, duplex),
    MAC_FIELD(7, speed),
    MAC_FIELD(8, port_mode),
    MAC_FIELD(12, autoneg),
    MAC_FIELD(10, tx_pause_mode),
    MAC_FIELD(11, rx_pause_mode),
    MAC_FIELD(2, max_mtu),
    MAC_FIELD(3, tx_ipg),
    {13, offsetof(dev_port_mac_rec, words13_16), 4},
    {14, offsetof(dev_port_mac_rec, words13_16) + 4, 4},
    {15, offsetof(dev_port_mac_rec, words13_16) + 8, 4},
    {16, offsetof(dev_port_mac_rec, words13_16) + 12, 4},
    MAC_FIELD(17, link_state),
    MAC_FIELD(19, epf_context),
    MAC_FIELD(21, nug_config_flag),
    MAC_FIELD(20, nug_instance),
};
#undef MAC_FIELD

// Modes whose NUG receive takes CRC select 1 and preamble select 2.
bool nug_receive_selects(const dev_port_mac_rec& m) {
  // XFI11 counts only at speed 62. The other three modes count at any speed.
  return m.port_mode == nif::kXfi || m.port_mode == nif::kSxi2 || m.port_mode == nif::kSxi4 ||
         (m.port_mode == nif::kXfi11 && m.speed == nif::kSpeed62);
}

u32 mac_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = nif::mac_of(obj);
  const dev_port_mac_cfg& cfg = *static_cast<const dev_port_mac_cfg*>(cfg_ptr);
  // Under every other mode, nug_settings[1] and [2] are not written by init at all. Only [0] and
  // the three link/retune counters are cleared.
  dp::copy_words(&m, cfg.word, kInitWords);
  m.nug_settings[0] = 0;
  m.retune_in_progress = 0;
  m.linkup_pending = 0;
  m.link_poll_count = 0;
  if (nug_receive_selects(m)) {
    m.nug_settings[1] = 1;
    m.nug_settings[2] = 2;
  }
  return DEV_PORT_OK;
}

// ---------------------------------------------------------------------------
// Start

// One port as start and stop address it.
struct mac_port {
  // Non-const, because clean_up_40g writes prev_port_mode through it. The SerDes record is only
  // read.
  dev_port_mac_rec& m;
  const dev_port_serdes_rec& s;
  const nif::mode_row& row;
  u32 asic() const { return m.asic; }
  u32 core() const { return m.core; }
  // Lane i and port i are offsets from the partner's first lane and the record's MAC port. With
  // SerDes lane 4 and MAC port 8, i = 2 gives lane 6 and port 10.
  u32 lane(u32 i = 0) const { return s.lane + i; }
  u32 port(u32 i = 0) const { return m.mac_port + i; }
};

// A driver step whose failure message carries (port, ASIC, core).
u32 step(tev_status st, unsigned failed, const mac_port& p, u32 port) {
  return dp::mapped(st, mac_msgs, failed, port, p.asic(), p.core());
}

u32 pma_resets(const mac_port& p, u32 i, u32 value) {
  return nif_mac::pma_resets(p.asic(), p.core(), p.lane(i), value);
}

u32 max_mtu(const mac_port& p, u32 i) {
  if (p.s.profile != kProfileMtu) return DEV_PORT_OK;
  return step(tev_nif_mac_set_max_mtu(p.asic(), p.core(), p.port(i), kJumboMtu), MSG_MTU, p, p.port(i));
}

// Lane i held: PMA resets asserted, the port reset pulsed, MAC off.
u32 hold_lane(const mac_port& p, u32 i) {
  const u32 asic = p.asic(), core = p.core(), port = p.port(i);
  // The PMA resets are asserted before anything else. An OCI port then gets only the OCI
  // soft-reset pulse. MAC enables and the MTU are left untouched for it.
  if (u32 st = pma_resets(p, i, 1)) return st;
  if (nif::is_oci(p.m))
    return step(tev_nif_mac_oci_soft_reset(asic, core, 0, port, 1), MSG_OCI_RESET, p, port);
  if (u32 st = nif_mac::soft_reset(asic, core, port)) return st;
  // Both enable arguments are 0, so transmit and receive are off. They are turned on again only by
  // ge_mac_on at stop, for GE rows.
  if (u32 st = nif_mac::enables(asic, core, port, 0, 0)) return st;
  return max_mtu(p, i);
}

u32 serdes_select(const mac_port& p) { return nif_mac::select_lane(p.asic(), p.core(), p.lane()); }

u32 scrambler(const mac_port& p, unsigned failed) {
  u8 on = 1;
  // One value (on = 1) is written, for the partner's first lane only.
  const tev_status st = tev_nif_pma_scramble_enable(p.asic(), p.core(), 0, p.lane(), &on, 1, 0);
  return dp::mapped(st, mac_msgs, failed, 1, p.port());
}

// The extras of a port mode around its rate.
u32 qsgmii_before(const mac_port& p) {
  if (u32 st = serdes_select(p)) return st;
  // The SerDes select always runs first. The scrambler is switched on only for profiles in
  // kScramblerProfiles; otherwise OK is answered.
  return sd::in_set(p.s.profile, nif::kScramblerProfiles) ? scrambler(p, MSG_SCRAMBLER) : u32{DEV_PORT_OK};
}
u32 qsgmii_after(const mac_port& p) {
  // Runs after the rate has been set. It releases the PMA resets that hold_lane asserted on each
  // of the row's lanes.
  for (u32 i = 0; i < p.row.lanes; ++i)
    if (u32 st = pma_resets(p, i, 0)) return st;
  return DEV_PORT_OK;
}
u32 usgmii_after(const mac_port& p) {
  if (u32 st = scrambler(p, MSG_USGMII_SCRAMBLER)) return st;
  return nif_mac::usgmii_ipg_and_depth(p.asic(), p.core(), p.port(), p.m.epf_context);
}
struct start_extras {
  u32 mode;
  u32 (*before)(const mac_port&);
  u32 (*after)(const mac_port&);
};
// Modes not listed get no extras, because extras_of answers null for them. SGMII only selects the
// SerDes, and USGMII acts only after the rate.
const start_extras kStartExtras[] = {
    {nif::kQsgmii, qsgmii_before, qsgmii_after},
    {nif::kSgmii, serdes_select, nullptr},
    {nif::kUsgmii, nullptr, usgmii_after},
};
const start_extras* extras_of(u32 mode) {
  for (const start_extras& e : kStartExtras)
    if (e.mode == mode) return &e;
  return nullptr;
}

// The row's rate: on each lane (traced with the lane) or on the first lane
// (traced with the MAC port).
u32 rate(const mac_port& p) {
  // Without kRateEachLane, a single call on the first lane is traced with the MAC port. Otherwise
  // each lane's call is traced with that lane's own number.
  if (!p.row.has(nif::kRateEachLane)) return nif::set_pma_rate(p.row, p.asic(), p.core(), p.lane(), p.port());
  for (u32 i = 0; i < p.row.lanes; ++i)
    if (u32 st = nif::set_pma_rate(p.row, p.asic(), p.core(), p.lane(i), p.lane(i))) return st;
  return DEV_PORT_OK;
}

// Profile 14: a 40G port on lanes 0 to 3 of NUG 0 coming back on lane 3 as
// a single-lane SGMII or XFI port is stopped and its lanes set to XFI first;
// the results are not used.
void clean_up_40g(const mac_port& p) {
  dev_port_mac_rec& m = p.m;
  // All three conditions must hold. For example, a previous XLAUI mode followed by SGMII on lane 2
  // skips the cleanup, but still records SGMII as the previous mode.
  if (m.prev_port_mode == nif::kXlaui && (m.port_mode == nif::kSgmii || m.port_mode == nif::kXfi11) &&
      p.lane() == kCleanupLane) {
    tev_nug_stop(p.asic(), p.core(), 0, 0, kCleanupNugMode);
    // Starting from 4, the post-decrement visits lanes 3, 2, 1 and 0, in that order.
    for (u32 lane = kCleanupLane + 1; lane-- > 0;) tev_nif_set_pma_rate_XFI(p.asic(), p.core(), 0, lane);
  }
  m.prev_port_mode = m.port_mode;
}

u32 mac_start(void* obj) {
  // Start goes no further unless nif_mac::partner accepts the object for op::start.
  if (!nif_mac::partner(obj, nif_mac::op::start)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = nif::mac_of(obj);
  const dev_port_serdes_rec* s = nif::partner_of(m);
  const mac_port p{m, *s, nif::mode_of(m.port_mode)};
  dp::trace(mac_msgs, MSG_START, m.asic, m.mac_port, s->lane, m.prev_port_mode, m.port_mode);
  // The cleanup runs before any lane is held, because it stops NUG 0 and resets lane rates that
  // hold_lane would otherwise act on.
  if (s->profile == kProfileCleanup) clean_up_40g(p);
  // The order is: hold every lane, run the mode's before-extra, set the rate, run the after-extra,
  // then start the NUG. The first nonzero status is returned, and nothing after it runs.
  for (u32 i = 0; i < p.row.lanes; ++i)
    if (u32 st = hold_lane(p, i)) return st;
  const start_extras* extras = extras_of(m.port_mode);
  if (extras && extras->before)
    if (u32 st = extras->before(p)) return st;
  if (u32 st = rate(p)) return st;
  if (extras && extras->after)
    if (u32 st = extras->after(p)) return st;
  return dev_port_nug_start(obj);
}

// ---------------------------------------------------------------------------
// Stop

// SGMII ports whose sync status is set (or cannot be read) get their EPF
// fill turned off and the PCS looped back around the auto-negotiation set-up.
u32 autoneg(const mac_port& p) {
  const dp::autoneg_port port{p.asic(), p.core(), p.port(), p.lane(), p.m.epf_context, p.m.port_mode};
  // The SGMII flag is true only for SGMII mode. It decides whether the sync-status workaround
  // (traced with MSG_SYNC_WA) applies.
  return dp::set_autoneg(port, p.m.port_mode == nif::kSgmii, {&mac_msgs, MSG_SYNC_WA},
                         {&mac_msgs, MSG_AUTONEG});
}

u32 pause_modes(const mac_port& p, u32 i) {
  const u32 asic = p.asic(), core = p.core(), port = p.port(i), mode = p.m.port_mode;
  if (tev_status st = tev_nif_set_tx_pause_generator_mode(asic, core, 0, port, 0))
    return dp::mapped(st, mac_msgs, MSG_TX_PAUSE, asic, core, port, mode);
  // The receive reaction uses the record's rx_pause_mode. The transmit generator is written with
  // 0.
  if (tev_status st = tev_nif_set_rx_pause_reaction_mode(asic, core, 0, port, p.m.rx_pause_mode))
    return dp::mapped(st, mac_msgs, MSG_RX_PAUSE, asic, core, port, mode);
  return DEV_PORT_OK;
}

u32 buffer_slice(const mac_port& p, u32 i) {
  return dp::set_mac_buffer(p.asic(), p.core(), p.port(i), p.lane(i), p.row.buffer, {&mac_msgs, MSG_BUF_WRR});
}

u32 ge_mac_on(const mac_port& p, u32 i) {
  const u32 asic = p.asic(), core = p.core(), port = p.port(i);
  // Profiles in kSgmiiWaProfiles turn on transmit only, with receive left off. All other profiles
  // turn both on.
  const u32 rx = sd::in_set(p.s.profile, nif::kSgmiiWaProfiles) ? 0 : 1;
  if (u32 st = nif_mac::enables(asic, core, port, 1, rx)) return st;
  return max_mtu(p, i);
}

// Runs a per-lane step for lanes 0 to n-1, stopping at the first failure.
template <typename Step>
u32 each(const mac_port& p, u32 n, Step s) {
  for (u32 i = 0; i < n; ++i)
    if (u32 st = s(p, i)) return st;
  return DEV_PORT_OK;
}

u32 mac_stop(void* obj) {
  if (!nif_mac::partner(obj, nif_mac::op::stop)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = nif::mac_of(obj);
  const dev_port_serdes_rec* s = nif::partner_of(m);
  const mac_port p{m, *s, nif::mode_of(m.port_mode)};
  // Stop walks stop_lanes, not lanes, so a row can stop on fewer lanes than it starts on.
  const u32 n = p.row.stop_lanes;
  // OCI ports skip the pause modes and the buffer slices. The row's flags still decide their PMA
  // release, auto-negotiation, soft reset and GE enable.
  const bool oci = nif::is_oci(m);
  if (p.row.has(nif::kStopReleasesPma))
    if (u32 st = each(p, n, [](const mac_port& q, u32 i) { return pma_resets(q, i, 0); })) return st;
  if (p.row.has(nif::kStopAutoneg))
    if (u32 st = autoneg(p)) return st;
  if (!oci)
    if (u32 st = each(p, n, pause_modes)) return st;
  // Only the first MAC port is soft-reset, whatever stop_lanes is.
  if (p.row.has(nif::kStopSoftReset))
    if (u32 st = nif_mac::soft_reset(m.asic, m.core, m.mac_port)) return st;
  if (!oci)
    if (u32 st = each(p, n, buffer_slice)) return st;
  if (p.row.has(nif::kGe))
    if (u32 st = each(p, n, ge_mac_on)) return st;
  return dev_port_nug_stop(obj);
}

// ---------------------------------------------------------------------------
// OCI ports

constexpr u64 kOciDa = 0x777707777788ull;
constexpr u64 kOciSa = 0x9999099999AAull;
constexpr u64 kMac48 = 0xFFFFFFFFFFFFull;
constexpr u32 kOciFrameLength = 48;
constexpr u32 kOciSwitchLinksLow = 0xFFFFFFFFu;
constexpr u32 kOciSwitchLinksHigh = 0xFFFFu;
constexpr u32 kOciPeriodicTimer = 32;

// The slot is scaled by 256 and the ASIC added, then the sum is cut to 48 bits. Slot 2 with ASIC 1
// adds 0x201 to the base.
u64 oci_address(u64 base, u32 asic, u32 slot) { return (base + 256ull * slot + asic) & kMac48; }

}  // namespace

extern "C" {

u32 dev_port_oci_frame_da_sa_get(u32 asic, u32 slot, u64* da, u64* sa) {
  // Both pointers are required. If either is null, neither address is written.
  if (!da || !sa) return DEV_PORT_BAD_ARGUMENT;
  *da = oci_address(kOciDa, asic, slot);
  *sa = oci_address(kOciSa, asic, slot);
  return DEV_PORT_OK;
}

u32 dev_port_oci_control_config(u32 asic, u32 core, u32 mac_port, const dev_port_oci_ctl_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  // A header failure returns before the switch links or the control block are touched.
  if (tev_status st = tev_nif_oci_frame_header_fields(asic, core, kOciFrameLength, 0, 0))
    return dp::mapped(st, mac_msgs, MSG_OCI_HEADER, asic, core, mac_port);
  tev_nif_oci_switchlinks_en(asic, core, kOciSwitchLinksLow, kOciSwitchLinksHigh);
  oci_control_config c{};
  // Both pointers are fields of c, so this call cannot take its null-argument branch.
  dev_port_oci_frame_da_sa_get(asic, req->slot, &c.ociFrameDA, &c.ociFrameSA);
  c.fwdOciSourceMacNum = req->fwd_source_mac;
  c.ociEn = req->oci_enable;
  c.ociNifBinding = 0;
  c.ociOnDemandTransmitEn = 1;
  c.ociSelfNtwrkPortRangeEndCore0 = req->self_range_end_core0;
  c.ociSelfNtwrkPortRangeStartCore0 = req->self_range_start_core0;
  c.rxOciMergeEn = req->rx_merge_enable;
  c.selfNtwrkPortRangeCore0En = 1;
  c.txOciConfig = req->tx_oci_config;
  c.txOciFrameType = 0;
  c.txOciPeriodicTimer = kOciPeriodicTimer;
  c.core0PortNumRangeStart = req->core0_port_start;
  c.core0PortNumRangeEnd = req->core0_port_end;
  // The MAC port is narrowed to 16 bits for the driver. The failure trace below reports the slot
  // and the full MAC port.
  const tev_status st = tev_nif_oci_control_config(asic, core, static_cast<u16>(mac_port), &c);
  return dp::mapped(st, mac_msgs, MSG_OCI_CONTROL, asic, core, u32{req->slot}, mac_port, st);
}

u32 dev_port_oci_tx_portmap_set(u32 asic, u32 core, const dev_port_oci_portmap_req* req) {
  // An empty or missing entry list is refused before any driver call is made.
  if (!req || req->count == 0 || !req->entries) return DEV_PORT_BAD_ARGUMENT;
  u32 result = DEV_PORT_OK;
  // Every entry is tried and traced, even after a failure. A failing first entry followed by a
  // good last one still answers OK.
  for (u32 i = 0; i < req->count; ++i) {
    const u32 port = req->entries[i].nif_port, fifo = req->entries[i].tx_fifo;
    const tev_status st = tev_nif_oci_tx_aqm_portmap_set(asic, core, port, fifo);
    if (st != ERR_ASIC_SW_OK)
      dp::trace(mac_msgs, MSG_OCI_MAP_FAILED, asic, core, port, fifo, st);
    else
      dp::trace(mac_msgs, MSG_OCI_MAP, asic, core, port, fifo);
    result = dev_port_ret_code(st);  // the last entry's status is the answer
  }
  return result;
}

}  // extern "C"

// The library's MAC object, whose table the common body writes.
const dp::kind_ops dp::kMacKind = dp::kind_ops_of<mac_kind>;
// Commands go to nif::mac_command. Init, start and stop are the functions above.
const dp::port_ops dp::kMac{mac_init, mac_start, mac_stop, nif::mac_command};
