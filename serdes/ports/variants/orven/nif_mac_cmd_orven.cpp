// The ORVEN MAC port object's command operation: its rows over the common
// command frame. Most codes read or write one property of the port through
// one driver operation; NIF ports (the GE MAC) and NUG ports (a KVRN MAC)
// differ in a few; codes without a row (the module I2C codes among them) do
// nothing and leave the status word.
#include <cstring>

#include "mac_cmd_rows.h"
#include "orven_port.h"
#include "tev/core.h"
#include "tev/queueing.h"

namespace orven {
namespace {

#define CMD_MSGS(X) \
  X(MSG_BAD_SPEED, "Error:dev_port mac_autoneg_speed_set invalid speed %d asic %d core %d port %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

using namespace mac_cmd::row_names;

constexpr u32 kGePauseSpeed = 1000;    // pause timer speed of NIF ports (Mb/s)
constexpr u32 kLastDrainMode = kSxi2;  // modes above have no FIFO drain
constexpr u32 kKvrnFifo = 1;

// The mode groups of the commands.
enum class modes : u8 {
  any,
  nif,         // 4, 5, 8, 14: the GE MAC
  ge,          // the NIF modes and 0
  nug,         // 10, 11, 17: a KVRN MAC
  cpe_status,  // 10, 11, 13, 17 to 20
  sgmii,       // 8
  mac_path,    // 0, 5, 8: path reset by the NIF MAC
};

struct mode_group {
  modes set;
  u32 mask;  // bit per port mode
};
constexpr mode_group kGroups[] = {
    {modes::nif, 0x4130},          {modes::ge, 0x4131},          {modes::nug, 0x20c00},
    {modes::cpe_status, 0x1e2c00}, {modes::sgmii, 1u << kSgmii}, {modes::mac_path, 0x121},
};

bool serves(modes set, u32 mode) {
  if (set == modes::any) return true;
  for (const mode_group& g : kGroups)
    if (g.set == set) return mode < 32 && ((g.mask >> mode) & 1u);
  return false;
}

// One request as a command sees it.
struct cmd : mac_cmd::request {
  using object = dev_port_orven_mac_rec;
  using modes = orven::modes;
  dev_port_orven_mac_rec& m;
  dev_port_orven_serdes_rec& s;
  u32 asic() const { return orven::asic(m); }
  u32 core() const { return orven::core(m); }
  u32 port() const { return mac_port(m); }
  u32 lane() const { return orven::lane(s); }
  u32 context() const { return m.epf_context; }
  u32 mode() const { return orven::mode(m); }
  bool is(modes set) const { return serves(set, mode()); }
  u32 nug() const { return nug_of_port(port()); }
  u32 mac_lane() const { return mac_in_nug(port()); }
  mac_cmd::port where() const { return {asic(), core(), port(), lane(), context(), &m, m.hdr.partner}; }
};
using row = mac_cmd::row<cmd>;
using R = dev_port_orven_mac_rec;

// A word read into the caller's buffer and kept in an identity word of the record.
tev_status kept_in_ident(tev_status st, cmd& c, unsigned ident) {
  c.m.hdr.ident[ident] = *c.word();
  return st;
}

// Commands 29, 30 and 131 address MAC port 4 times the lane on an OCI port.
u32 selected_port(const cmd& c) { return on_oci(c.m) ? 4 * c.lane() : c.port(); }

// The NUG mode of the port mode, or false (nothing done) without one.
bool nug_mode(const cmd& c, u16& mode) { return dev_port_nug_port_mode(c.mode(), &mode) == DEV_PORT_OK; }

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

// Command 45 on a NUG port releases the NUG PCS receive lane reset.
u32 release_pcs_rx(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  return mac_cmd::release_pcs_rx(c.where(), mode, c);
}

// Command 54: the two words of the port reset control.
u32 reset_control(cmd& c) {
  u32 pair[2];
  std::memcpy(pair, c.in, sizeof pair);
  return tev_nif_port_reset_control(c.asic(), c.core(), 0, c.port(), pair, kWrite);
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
  return mac_cmd::xcvr_inserted(c.where(), c.is(modes::nif), c.mode() == kSgmii, nug_drain_ended, c);
}

// The FIFO kind the drains know of a port: GE, KVRN (NUG ports) or none.
mac_cmd::fifo fifo_of(const cmd& c) {
  if (c.mode() > kLastDrainMode) return mac_cmd::fifo::none;
  if (c.is(modes::ge)) return mac_cmd::fifo::ge;
  return c.is(modes::nug) ? mac_cmd::fifo::kvrn : mac_cmd::fifo::none;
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
  if (c.is(modes::nug)) {
    u16 mode = 0;
    dev_port_nug_port_mode(c.mode(), &mode);
    return mac_cmd::nug_path_reset(c.where(), mode, c);
  }
  tev_nif_mac_path_reset(c.asic(), c.core(), 0, c.port(), &c.value);
  return 0;
}

u32 pause_by_speed(cmd& c) {
  return mac_cmd::pause_timer(c.where(), c.is(modes::nif) ? kGePauseSpeed : c.value);
}

u32 tbi_mode(cmd& c) { return mac_cmd::tbi_mode(c.where(), c.s.serdes_profile == kProfileBrenn, c); }

// Commands 93 to 97: the NUG receive CRC and preamble selects the NUG start uses.
template <u8 R::*Field, u8 Value>
u32 receive_config(cmd& c) {
  c.m.*Field = Value;
  return 0;
}

u32 accepted(cmd&) { return 0; }

#define OP(...) [](cmd& c) -> u32 { return __VA_ARGS__; }

// clang-format off
const row kRows[] = {
  {0, modes::any, arg::buffer, OP(prop(tev_nif_mac_max_mtu, c, c.port(), c.word(), kRead)), answer::raw, &R::mtu},
  {2, modes::nif, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::mapped, &R::ipg},
  {2, modes::any, arg::buffer, OP(dev_port_nug_mac_ipg_get(c.asic(), c.core(), c.mode(), c.lane(), c.word())), answer::nug},
  {3, modes::nif, arg::word, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), &c.value, kWrite)), answer::mapped},
  {3, modes::any, arg::word, OP(dev_port_nug_mac_ipg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {4, modes::ge, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {4, modes::nug, arg::buffer, OP(tev_nug_get_mac_control_txenable(c.asic(), c.core(), c.nug(), c.mac_lane(), c.mode(), c.word())), answer::mapped},
  {4, modes::any, arg::buffer, OP(mac_cmd::tx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {5, modes::nif, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {5, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {6, modes::ge, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {6, modes::nug, arg::buffer, OP(tev_nug_get_mac_control_rxenable(c.asic(), c.core(), c.nug(), c.mac_lane(), c.mode(), c.word())), answer::mapped},
  {6, modes::any, arg::buffer, OP(mac_cmd::rx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {7, modes::nif, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {7, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {8, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, &R::autoneg},
  {9, modes::any, arg::flag, set_autoneg, answer::raw},
  {10, modes::any, arg::buffer, OP(kept_in_ident(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead), c, ORVEN_MAC_DUPLEX)), answer::raw},
  {12, modes::any, arg::buffer, OP(kept_in_ident(prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead), c, ORVEN_MAC_SPEED)), answer::raw},
  {13, modes::nif, arg::word, set_nif_speed, answer::raw},
  {13, modes::any, arg::word, set_nug_speed, answer::nug},
  {24, modes::any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, nullptr, &R::pause_tx},
  {26, modes::any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &R::rx_pause_mode},
  {28, modes::nif, arg::buffer, nif_link_state, answer::raw},
  {28, modes::any, arg::buffer, nug_link_state, answer::raw},
  {29, modes::sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {29, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {131, modes::sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {131, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {30, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {45, modes::nif, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {45, modes::any, arg::flag, release_pcs_rx, answer::own},
  {54, modes::any, arg::buffer, reset_control, answer::raw},
  {59, modes::any, arg::word, OP(dev_port_nug_autoneg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {68, modes::any, arg::word, OP(tev_epf_nif_fifo_depth_size(c.asic(), c.core(), c.context(), &c.value, kWrite)), answer::raw},
  {69, modes::any, arg::buffer, shared<mac_cmd::drain_query>, answer::own},
  {70, modes::any, arg::none, xcvr_inserted, answer::own},
  {71, modes::any, arg::flag, drain_fifo, answer::own},
  {143, modes::any, arg::flag, drain_fifo, answer::own},
  {79, modes::any, arg::buffer, shared<mac_cmd::cpe_record>, answer::own},
  {93, modes::any, arg::none, receive_config<&R::rx_cfg_a, 0>, answer::raw},
  {94, modes::any, arg::none, receive_config<&R::rx_cfg_a, 1>, answer::raw},
  {95, modes::any, arg::none, receive_config<&R::rx_cfg_b, 0>, answer::raw},
  {96, modes::any, arg::none, receive_config<&R::rx_cfg_b, 1>, answer::raw},
  {97, modes::any, arg::none, receive_config<&R::rx_cfg_b, 2>, answer::raw},
  {98, modes::any, arg::none, OP(dev_port_nug_assert_kvnr3a_reset(c.asic(), c.core(), c.mode(), c.lane())), answer::nug},
  {100, modes::nif, arg::flag, OP(tev_nif_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::raw},
  {100, modes::any, arg::flag, OP(tev_nug_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::mapped},
  {105, modes::any, arg::none, accepted, answer::raw},
  {106, modes::any, arg::none, accepted, answer::raw},
  {107, modes::any, arg::none, accepted, answer::raw},
  {108, modes::any, arg::none, accepted, answer::raw},
  {109, modes::any, arg::none, accepted, answer::raw},
  {110, modes::any, arg::none, accepted, answer::raw},
  {111, modes::any, arg::none, accepted, answer::raw},
  {118, modes::cpe_status, arg::buffer, cpe_port_status, answer::mapped},
  {123, modes::nif, arg::buffer, OP(prop(tev_nif_mac_status_sync, c, c.port(), c.bytes(), kRead)), answer::raw},
  {123, modes::any, arg::buffer, nug_out_of_sync, answer::raw},
  {124, modes::any, arg::flag, tbi_mode, answer::raw},
  {128, modes::nug, arg::word, path_reset, answer::own},
  {128, modes::mac_path, arg::word, path_reset, answer::own},
  {133, modes::any, arg::word, pause_by_speed, answer::raw},
  {134, modes::any, arg::word, OP(dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {160, modes::any, arg::buffer, drain_workaround, answer::own},
};
// clang-format on
#undef OP

}  // namespace

u32 mac_command(void* obj, dev_port_cmd_req* req) {
  if (mac_cmd::null_object(obj)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_orven_mac_rec& m = mac_of(obj);
  dev_port_orven_serdes_rec* s = partner_of(m);
  if (mac_cmd::null_partner(s)) return DEV_PORT_BAD_ARGUMENT;
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  mac_cmd::trace_entry(req->code, asic(m), core(m), mac_port(m), lane(*s), m.epf_context, mode(m));
  cmd c{{req->input, static_cast<u32*>(req->output)}, m, *s};
  return mac_cmd::dispatch(
      c,
      mac_cmd::find<cmd>(req->code, mode(m), {kRows, mac_cmd::all_rows<cmd>(), mac_cmd::common_rows<cmd>()}));
}

}  // namespace orven
