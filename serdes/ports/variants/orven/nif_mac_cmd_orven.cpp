// The ORVEN MAC port object's command operation: the rows only this library
// has over the common command frame and the common body's rows. Most codes
// read or write one property of the port through one driver operation; NIF
// ports (the GE MAC) and NUG ports (a KVRN MAC) differ in a few; codes
// without a row (the module I2C codes among them) do nothing and leave the
// status word. The descriptor at the end says what the common rows need to
// know of this library's MAC objects.
#include <cstring>

#include "mac_cmd_kit.h"
#include "nug_ports.h"
#include "orven_port.h"
#include "tev/core.h"
#include "tev/queueing.h"

namespace orven {
namespace {

#define CMD_MSGS(X) \
  X(MSG_BAD_SPEED, "Error:dev_port mac_autoneg_speed_set invalid speed %d asic %d core %d port %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

using namespace mac_cmd::row_names;

constexpr u32 kLastDrainMode = kSxi2;  // modes above have no FIFO drain
constexpr u32 kKvrnFifo = 1;

// The port modes of the rows' groups (a bit per port mode).
struct mode_group {
  group set;
  u32 mask;
};
constexpr mode_group kGroups[] = {
    {group::ge_mac, 0x4130},        // 4, 5, 8, 14: the GE MAC
    {group::ge_or_none, 0x4131},    // and 0
    {group::kvrn_mac, 0x20c00},     // 10, 11, 17: a KVRN MAC
    {group::cpe_status, 0x1e2c00},  // 10, 11, 13, 17 to 20
    {group::nif_rx_enable, 1u << kSgmii},
    {group::mac_path, 0x121},  // 0, 5, 8: path reset by the NIF MAC
};

bool serves(group set, u32 mode) {
  for (const mode_group& g : kGroups)
    if (g.set == set) return mode < 32 && ((g.mask >> mode) & 1u);
  return false;
}

// One request as this library's rows see it: the common one with the records.
struct cmd : mac_cmd::cmd {
  dev_port_orven_mac_rec& m;
  dev_port_orven_serdes_rec& s;
  u32 nug() const { return nug_of_port(port()); }
  u32 mac_lane() const { return mac_in_nug(port()); }
};
template <u32 (*F)(cmd&)>
constexpr auto own = mac_cmd::as_variant<cmd, F>;
using row = mac_cmd::row;
using R = dev_port_orven_mac_rec;

// ---------------------------------------------------------------------------
// Commands with steps of their own

// Command 9: auto-negotiation turned off soft-resets the MAC, whose status
// is the answer.
u32 set_autoneg(cmd& c) {
  const tev_status st = prop(tev_nif_autoneg_enable, c, c.port(), &c.flag, kWrite);
  if (c.flag) return st;
  return tev_nif_mac_soft_reset(c.asic(), c.core(), 0, c.port(), 1);
}

// Command 13 on a NIF port: the GE speed of the host's code, then receive on,
// whose status is the answer.
u32 set_nif_speed(cmd& c) {
  c.m.hdr.ident[ORVEN_MAC_SPEED] = c.value;
  u32 speed = 0;
  if (mac_cmd::ge_speed(c.value, speed))
    prop(tev_nif_autoneg_speed, c, c.port(), &speed, kWrite);
  else
    dp::trace(cmd_msgs, MSG_BAD_SPEED, c.value, c.asic(), c.core(), c.port());
  return tev_nif_mac_rx_en(c.asic(), c.core(), 0, c.port(), 1);
}
u32 set_nug_speed(cmd& c) {
  c.m.hdr.ident[ORVEN_MAC_SPEED] = c.value;
  return dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value);
}

// Command 28: the link as the NIF's auto-negotiation status or the NUG
// lane's link-up tells it, also kept in the record.
u32 nif_link_state(cmd& c) {
  u8 up = 0;
  const tev_status st = tev_nif_autonegstatus_link_status(c.asic(), c.core(), 0, c.port(), &up, kRead, 0);
  c.give_byte(up);
  c.m.link_state = up;
  return st;
}
u32 nug_link_state(cmd& c) {
  u8 up = 0;
  const tev_status st = tev_nug_get_mac_lane_linkup(c.asic(), c.core(), c.nug(), c.mac_lane(), &up);
  *c.word() = up ? 1 : 0;
  c.m.link_state = up ? 1 : 0;
  return st;
}

// Command 123 on a NUG port: 1 when the lane's link is down.
u32 nug_out_of_sync(cmd& c) {
  u8 up = 0;
  const tev_status st = tev_nug_get_mac_lane_linkup(c.asic(), c.core(), c.nug(), c.mac_lane(), &up);
  *c.word() = up ? 0 : 1;
  return st;
}

// The NUG side of a port FIFO drain, as a port status.
u32 nug_drain(const mac_cmd::port& p, u32 start) {
  return dev_port_ret_code(
      dev_port_nug_drain_port_fifo(p.asic, p.core, 0, p.mac, p.context, kKvrnFifo, start));
}

// Command 70 on an other port: the NUG drain ended, its driver status as it comes.
u32 nug_drain_ended(const mac_cmd::port& p, u32) {
  return dev_port_nug_drain_port_fifo(p.asic, p.core, 0, p.mac, p.context, kKvrnFifo, 0);
}
u32 xcvr_inserted(cmd& c) {
  return mac_cmd::xcvr_inserted(c.where(), c.is(group::ge_mac), c.mode() == kSgmii, nug_drain_ended, c);
}

// The FIFO kind the drains know of a port: GE, KVRN (NUG ports) or none.
mac_cmd::fifo fifo_of(const cmd& c) {
  if (c.mode() > kLastDrainMode) return mac_cmd::fifo::none;
  if (c.is(group::ge_or_none)) return mac_cmd::fifo::ge;
  return c.is(group::kvrn_mac) ? mac_cmd::fifo::kvrn : mac_cmd::fifo::none;
}

// Commands 71 and 143: the forced drain, then on a speed-62 port the NUG
// drain ended whatever happened (its result is not looked at).
u32 drain_fifo(cmd& c) {
  const mac_cmd::port p = c.where();
  mac_cmd::forced_drain(p, fifo_of(c), c.mode(), nug_drain, c);
  if (speed(c.m) == kSpeed62) nug_drain(p, 0);
  return 0;
}

u32 drain_workaround(cmd& c) { return mac_cmd::drain_workaround(c.where(), fifo_of(c), c.mode(), c); }

// Command 118: the port's link-fault word; a fault on an XFI port of mode 11
// also takes its link down.
u32 cpe_port_status(cmd& c) {
  u32 fault = 0;
  const tev_status st = tev_nif_mac_get_port_cpe_status(c.asic(), c.core(), c.port(), &fault);
  *c.word() = fault;
  if (c.mode() == kXfi11 && fault) c.m.link_state = 0;
  return st;
}

// Command 128: a NIF MAC path reset goes unreported; a NUG port's lanes and
// MAC go down, and back up after the SerDes restart for a non-zero value.
u32 path_reset(cmd& c) {
  if (c.is(group::kvrn_mac)) {
    u16 mode = 0;
    dev_port_nug_port_mode(c.mode(), &mode);
    return mac_cmd::nug_path_reset(c.where(), mode, c);
  }
  tev_nif_mac_path_reset(c.asic(), c.core(), 0, c.port(), &c.value);
  return 0;
}

#define OP(...)                       \
  [](mac_cmd::cmd& base) -> u32 {     \
    cmd& c = static_cast<cmd&>(base); \
    return __VA_ARGS__;               \
  }

// clang-format off
const row kRows[] = {
  {9, group::any, arg::flag, own<set_autoneg>, answer::raw},
  {13, group::ge_mac, arg::word, own<set_nif_speed>, answer::raw},
  {13, group::any, arg::word, own<set_nug_speed>, answer::nug},
  {28, group::ge_mac, arg::buffer, own<nif_link_state>, answer::raw},
  {28, group::any, arg::buffer, own<nug_link_state>, answer::raw},
  {68, group::any, arg::word, OP(tev_epf_nif_fifo_depth_size(c.asic(), c.core(), c.context(), &c.value, kWrite)), answer::raw},
  {69, group::any, arg::buffer, shared<mac_cmd::drain_query>, answer::own},
  {70, group::any, arg::none, own<xcvr_inserted>, answer::own},
  {71, group::any, arg::flag, own<drain_fifo>, answer::own},
  {143, group::any, arg::flag, own<drain_fifo>, answer::own},
  {79, group::any, arg::buffer, shared<mac_cmd::cpe_record>, answer::own},
  {100, group::ge_mac, arg::flag, OP(tev_nif_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::raw},
  {100, group::any, arg::flag, OP(tev_nug_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::mapped},
  {118, group::cpe_status, arg::buffer, own<cpe_port_status>, answer::mapped},
  {123, group::ge_mac, arg::buffer, OP(prop(tev_nif_mac_status_sync, c, c.port(), c.bytes(), kRead)), answer::raw},
  {123, group::any, arg::buffer, own<nug_out_of_sync>, answer::raw},
  {128, group::kvrn_mac, arg::word, own<path_reset>, answer::own},
  {128, group::mac_path, arg::word, own<path_reset>, answer::own},
  {160, group::any, arg::buffer, own<drain_workaround>, answer::own},
};
// clang-format on
#undef OP

const std::span<const row> kOwnRows[] = {kRows};

}  // namespace

u32 mac_command(void* obj, dev_port_cmd_req* req) {
  if (mac_cmd::null_object(obj)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = mac_of(obj);
  dev_port_orven_serdes_rec* s = partner_of(m);
  if (mac_cmd::null_partner(s)) return DEV_PORT_BAD_ARGUMENT;
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  mac_cmd::trace_entry(req->code, asic(m), core(m), mac_port(m), lane(*s), m.epf_context, mode(m));
  const mac_cmd::port at{asic(m), core(m), mac_port(m), lane(*s), m.epf_context, &m, m.hdr.partner};
  cmd c{{{req->input, static_cast<u32*>(req->output)}, at, mode(m), s->serdes_profile, on_oci(m)}, m, *s};
  return mac_cmd::dispatch(c, req->code);
}

}  // namespace orven

const mac_cmd::descriptor mac_cmd::kDescriptor = {
    .own = orven::kOwnRows,
    .serves = orven::serves,
    .keeps =
        {
            .mtu = MAC_CMD_FIELD(orven::R, mtu),
            .ipg = MAC_CMD_FIELD(orven::R, ipg),
            .autoneg = MAC_CMD_FIELD(orven::R, autoneg),
            .tx_pause = MAC_CMD_FIELD(orven::R, pause_tx),
            .rx_pause = MAC_CMD_FIELD(orven::R, rx_pause_mode),
            .duplex = MAC_CMD_FIELD(orven::R, hdr.ident[ORVEN_MAC_DUPLEX]),
            .speed = MAC_CMD_FIELD(orven::R, hdr.ident[ORVEN_MAC_SPEED]),
            .link_state = MAC_CMD_FIELD(orven::R, link_state),
            .nug_rx_crc_sel = MAC_CMD_FIELD(orven::R, rx_cfg_a),
            .nug_rx_preamble_sel = MAC_CMD_FIELD(orven::R, rx_cfg_b),
            // Commands 105 to 111 are accepted and kept nowhere.
            .nug_setting_3 = {},
            .nug_setting_4 = {},
            .nug_setting_5 = {},
        },
    .pma_by_lane = true,
    .tbi_off_profiles = 1u << orven::kProfileBrenn,
    .nug = &nug::kCalls,
    .scratch = nullptr,
};
