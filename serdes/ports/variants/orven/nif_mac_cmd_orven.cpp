// The ORVEN MAC port object's command operation: its rows over the common
// command frame. Most codes read or write one property of the port through
// one driver operation; NIF ports (the GE MAC) and NUG ports (a KVRN MAC)
// differ in a few; codes without a row (the module I2C codes among them) do
// nothing and leave the status word.
#include <cstring>

#include "mac_cmd_kit.h"
#include "orven_port.h"
#include "tev/core.h"
#include "tev/queueing.h"

namespace orven {
namespace {

#define CMD_MSGS(X)                                                                                       \
  X(MSG_TX_MODE, "Error:Get mac_tx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d") \
  X(MSG_RX_MODE, "Error:Get mac_rx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d") \
  X(MSG_BAD_SPEED, "Error:dev_port mac_autoneg_speed_set invalid speed %d asic %d core %d port %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

using mac_cmd::answer;
using mac_cmd::arg;
using mac_cmd::kRead;
using mac_cmd::kWrite;
using mac_cmd::shared;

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

// A property of the port (the MAC port or a lane) read or written through
// the driver's accessor, with or without its spare last word.
template <typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32, u32), const cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write, 0);
}
template <typename T>
tev_status prop(tev_status (*op)(u32, u32, u32, u32, T*, u32), const cmd& c, u32 at, T* v, u32 write) {
  return op(c.asic(), c.core(), 0, at, v, write);
}
// A byte property of the MAC port read into a local that starts at `start`
// and handed to the caller as a word.
tev_status byte_to_word(tev_status (*op)(u32, u32, u32, u32, u8*, u32, u32), const cmd& c, u8 start = 0) {
  u8 b = start;
  const tev_status st = prop(op, c, c.port(), &b, kRead);
  c.give_byte(b);
  return st;
}

// A word read into the caller's buffer and kept in an identity word of the record.
tev_status kept_in_ident(tev_status st, cmd& c, unsigned ident) {
  c.m.hdr.ident[ident] = *c.word();
  return st;
}

u32 unsupported(const cmd& c, unsigned msg) {
  dp::trace(cmd_msgs, msg, c.mode(), c.asic(), c.core(), c.port());
  return DEV_PORT_BAD_ARGUMENT;
}

// Commands 29, 30 and 131 address MAC port 4 times the lane on an OCI port.
u32 selected_port(const cmd& c) { return on_oci(c.m) ? 4 * c.lane() : c.port(); }

// The NUG mode of the port mode, or false (nothing done) without one.
bool nug_mode(const cmd& c, u16& mode) { return dev_port_nug_port_mode(c.mode(), &mode) == DEV_PORT_OK; }

tev_status eee_capability(const cmd& c) {
  u8 capable = 0;
  const tev_status st = tev_nif_port_eee_get_capability(c.asic(), c.core(), c.port() & 0xff, &capable);
  c.give_byte(capable);
  return st;
}

// One KVRN top reset: a do-nothing operation of this ASIC.
template <tev_status (*Op)(u32, u32, u32, u8*, u32, u32)>
u32 top_reset(cmd& c) {
  return Op(c.asic(), c.core(), c.port(), &c.flag, kWrite, 0);
}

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
  *c.out =
      tev_nug_pcs_rx_lane_reset(c.asic(), c.core(), nug_of_lane(c.lane()), lane_in_nug(c.lane()), mode, 0);
  return 0;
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
  {1, modes::any, arg::word, OP(prop(tev_nif_mac_max_mtu, c, c.port(), &c.value, kWrite)), answer::raw},
  {2, modes::nif, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::mapped, &R::ipg},
  {2, modes::any, arg::buffer, OP(dev_port_nug_mac_ipg_get(c.asic(), c.core(), c.mode(), c.lane(), c.word())), answer::nug},
  {3, modes::nif, arg::word, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), &c.value, kWrite)), answer::mapped},
  {3, modes::any, arg::word, OP(dev_port_nug_mac_ipg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {4, modes::ge, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {4, modes::nug, arg::buffer, OP(tev_nug_get_mac_control_txenable(c.asic(), c.core(), c.nug(), c.mac_lane(), c.mode(), c.word())), answer::mapped},
  {4, modes::any, arg::buffer, OP(unsupported(c, MSG_TX_MODE)), answer::nug},
  {5, modes::nif, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {5, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {6, modes::ge, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {6, modes::nug, arg::buffer, OP(tev_nug_get_mac_control_rxenable(c.asic(), c.core(), c.nug(), c.mac_lane(), c.mode(), c.word())), answer::mapped},
  {6, modes::any, arg::buffer, OP(unsupported(c, MSG_RX_MODE)), answer::nug},
  {7, modes::nif, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {7, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {8, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, &R::autoneg},
  {9, modes::any, arg::flag, set_autoneg, answer::raw},
  {10, modes::any, arg::buffer, OP(kept_in_ident(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead), c, ORVEN_MAC_DUPLEX)), answer::raw},
  {11, modes::any, arg::word, OP(tev_nif_autoneg_duplex_change_routine(c.asic(), c.core(), 0, c.port(), c.lane(), c.context(), &c.value, kWrite, 0)), answer::mapped},
  {12, modes::any, arg::buffer, OP(kept_in_ident(prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead), c, ORVEN_MAC_SPEED)), answer::raw},
  {13, modes::nif, arg::word, set_nif_speed, answer::raw},
  {13, modes::any, arg::word, set_nug_speed, answer::nug},
  {14, modes::any, arg::optional, shared<mac_cmd::tx_statistics>, answer::own},
  {15, modes::any, arg::optional, shared<mac_cmd::rx_statistics>, answer::own},
  // The rate code read is another encoding than the record's port mode: the mode stays.
  {16, modes::any, arg::buffer, OP(prop(tev_nif_pma_rate, c, c.lane(), c.word(), kRead)), answer::raw},
  {17, modes::any, arg::word, OP(prop(tev_nif_pma_rate, c, c.lane(), &c.value, kWrite)), answer::raw},
  {18, modes::any, arg::flag, OP(prop(tev_nif_pma_tx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {19, modes::any, arg::flag, OP(prop(tev_nif_pma_rx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {20, modes::any, arg::flag, OP(prop(tev_nif_pma_far_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {21, modes::any, arg::flag, OP(prop(tev_nif_pcs_far_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {22, modes::any, arg::buffer, OP(prop(tev_nif_mac_near_end_loopback, c, c.port(), c.bytes(), kWrite)), answer::raw},
  {23, modes::any, arg::flag, OP(prop(tev_nif_pcs_near_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {24, modes::any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, nullptr, &R::pause_tx},
  {25, modes::any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {26, modes::any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &R::rx_pause_mode},
  {27, modes::any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {28, modes::nif, arg::buffer, nif_link_state, answer::raw},
  {28, modes::any, arg::buffer, nug_link_state, answer::raw},
  {29, modes::sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {29, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {131, modes::sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {131, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {30, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {31, modes::any, arg::word, OP(tev_nif_ge_set_tx_drain_enable(c.asic(), c.core(), 0, c.port(), c.value != 0)), answer::raw},
  {32, modes::any, arg::word, OP(tev_nif_mackvrn_enadis_txbuffer_drain(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {33, modes::any, arg::flag, OP(tev_nif_mac_set_nif_nru_cfg_ctrl(c.asic(), c.core(), 0, c.port(), c.flag)), answer::raw},
  {35, modes::any, arg::word, OP(tev_nif_mac_set_local_lpbk(c.asic(), c.core(), c.port(), c.value != 0)), answer::raw},
  {41, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_logic_reset>, answer::raw},
  {42, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_slave_reset>, answer::raw},
  {43, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_logic_reset>, answer::raw},
  {44, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_slave_reset>, answer::raw},
  {45, modes::nif, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {45, modes::any, arg::flag, release_pcs_rx, answer::own},
  {46, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_slave_reset>, answer::raw},
  {47, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_logic_reset>, answer::raw},
  {48, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_slave_reset>, answer::raw},
  {49, modes::any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
  {50, modes::any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
  {51, modes::any, arg::flag, OP(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(c.asic(), c.core(), c.lane(), &c.flag, kWrite)), answer::raw},
  {52, modes::any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
  {53, modes::any, arg::flag, OP(prop(tev_nif_kvrn_soft_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
  {54, modes::any, arg::buffer, reset_control, answer::raw},
  {59, modes::any, arg::word, OP(dev_port_nug_autoneg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {60, modes::any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
  {61, modes::any, arg::word, OP(prop(tev_nif_extramac_pch_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {68, modes::any, arg::word, OP(tev_epf_nif_fifo_depth_size(c.asic(), c.core(), c.context(), &c.value, kWrite)), answer::raw},
  {69, modes::any, arg::buffer, shared<mac_cmd::drain_query>, answer::own},
  {70, modes::any, arg::none, xcvr_inserted, answer::own},
  {71, modes::any, arg::flag, drain_fifo, answer::own},
  {143, modes::any, arg::flag, drain_fifo, answer::own},
  {73, modes::any, arg::word, shared<mac_cmd::eee_timers>, answer::own},
  {74, modes::any, arg::word, OP(tev_nif_port_eee_set_config(c.asic(), c.core(), c.port() & 0xff, c.value != 0)), answer::mapped},
  {75, modes::any, arg::buffer, OP(eee_capability(c)), answer::raw},
  {76, modes::any, arg::buffer, OP(tev_nif_port_eee_get_status(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_status>())), answer::raw},
  {77, modes::any, arg::buffer, OP(tev_nif_port_eee_get_statistics(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_statistics>())), answer::raw},
  {78, modes::any, arg::word, OP(tev_nif_set_rx_portmap_to_nru(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {79, modes::any, arg::buffer, shared<mac_cmd::cpe_record>, answer::own},
  {84, modes::any, arg::flag, OP(tev_nif_mac_epf_info_set_fill_enable(c.asic(), c.core(), 0, c.context(), c.flag)), answer::raw},
  {93, modes::any, arg::none, receive_config<&R::rx_cfg_a, 0>, answer::raw},
  {94, modes::any, arg::none, receive_config<&R::rx_cfg_a, 1>, answer::raw},
  {95, modes::any, arg::none, receive_config<&R::rx_cfg_b, 0>, answer::raw},
  {96, modes::any, arg::none, receive_config<&R::rx_cfg_b, 1>, answer::raw},
  {97, modes::any, arg::none, receive_config<&R::rx_cfg_b, 2>, answer::raw},
  {98, modes::any, arg::none, OP(dev_port_nug_assert_kvnr3a_reset(c.asic(), c.core(), c.mode(), c.lane())), answer::nug},
  {100, modes::nif, arg::flag, OP(tev_nif_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::raw},
  {100, modes::any, arg::flag, OP(tev_nug_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite)), answer::mapped},
  {101, modes::any, arg::flag, shared<mac_cmd::frame_match>, answer::raw},
  {104, modes::any, arg::buffer, OP(tev_olvd_nif_get_mac_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<olvd_mac_stats>())), answer::mapped},
  {105, modes::any, arg::none, accepted, answer::raw},
  {106, modes::any, arg::none, accepted, answer::raw},
  {107, modes::any, arg::none, accepted, answer::raw},
  {108, modes::any, arg::none, accepted, answer::raw},
  {109, modes::any, arg::none, accepted, answer::raw},
  {110, modes::any, arg::none, accepted, answer::raw},
  {111, modes::any, arg::none, accepted, answer::raw},
  {112, modes::any, arg::buffer, OP(tev_nif_get_global_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {113, modes::any, arg::buffer, OP(tev_nif_get_autoneg_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {114, modes::any, arg::buffer, OP(tev_nif_get_autoneg_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {115, modes::any, arg::buffer, OP(tev_nif_get_mac_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {116, modes::any, arg::buffer, OP(tev_nif_get_mac_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {117, modes::any, arg::buffer, OP(tev_nif_get_pma_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {118, modes::cpe_status, arg::buffer, cpe_port_status, answer::mapped},
  {119, modes::any, arg::flag, shared<mac_cmd::tsa_low_fill>, answer::raw},
  {120, modes::any, arg::buffer, shared<mac_cmd::pause_by_rate>, answer::own},
  {123, modes::nif, arg::buffer, OP(prop(tev_nif_mac_status_sync, c, c.port(), c.bytes(), kRead)), answer::raw},
  {123, modes::any, arg::buffer, nug_out_of_sync, answer::raw},
  {124, modes::any, arg::flag, tbi_mode, answer::raw},
  {125, modes::any, arg::buffer, OP(tev_nif_mac_epf_info_get_fill_enable(c.asic(), c.core(), 0, c.context(), c.bytes())), answer::raw},
  {126, modes::any, arg::buffer, shared<mac_cmd::led_set>, answer::own},
  {127, modes::any, arg::buffer, shared<mac_cmd::scratch_test>, answer::own},
  {128, modes::nug, arg::word, path_reset, answer::own},
  {128, modes::mac_path, arg::word, path_reset, answer::own},
  {133, modes::any, arg::word, pause_by_speed, answer::raw},
  {134, modes::any, arg::word, OP(dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {152, modes::any, arg::word, shared<mac_cmd::autoneg_restart>, answer::own},
  {159, modes::any, arg::buffer, shared<mac_cmd::fill_on>, answer::own},
  {160, modes::any, arg::buffer, drain_workaround, answer::own},
  {191, modes::any, arg::none, OP(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(c.asic(), c.core(), 0, c.port())), answer::raw},
  {200, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_rx_conf, c, 1)), answer::raw},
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
  return mac_cmd::dispatch(c, mac_cmd::find<cmd>(req->code, mode(m), {kRows}));
}

}  // namespace orven
