// The MAC port object's command operation: object checks, the request's word
// and flag, the entry trace, then the row of the code. Most codes read or
// write one property of the port through one driver operation (the register
// rows below); codes 91 to 111 only record NUG MAC settings; codes without a
// row do nothing. The answer is 0 for every request that reaches a command:
// callers judge a command by its out word.
#include "nif_mac_cmd.h"

#include <cstring>
#include <iterator>

#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"

namespace nif {
namespace {

#define CMD_MSGS(X)                                                                                       \
  X(MSG_NULL, "Error:dev port mac cmd dev_port_mac is null")                                              \
  X(MSG_NO_SERDES, "Error:dev port mac cmd dev_port_serdes is null")                                      \
  X(MSG_ENTRY, "DBG:dev port mac cmd %d for asic %d core %d mac %d serdes %d context %d portmode %d")     \
  X(MSG_TX_MODE, "Error:Get mac_tx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d") \
  X(MSG_RX_MODE, "Error:Get mac_rx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d") \
  X(MSG_TSA, "DBG:configuring tsa low fill value %u for: port %d asic %d core %d, ")                      \
  X(MSG_TBI, "DBG:Brenn TBI mode=%d asic port %d")                                                        \
  X(MSG_PORT_MODE, "NOTICE:Setting port mode to %d for asic: %d core: %d asic_port: %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

constexpr u32 kUsgmiiFifoDepth = 8;
constexpr u32 kNoTbiProfiles = kSgmiiWaProfiles;  // 8, 14: TBI mode kept off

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

tev_status eee_capability(const cmd& c) {
  u8 capable = 0;
  const tev_status st = tev_nif_port_eee_get_capability(c.asic(), c.core(), c.port() & 0xff, &capable);
  c.give_byte(capable);
  return st;
}

// Commands 29, 30 and 131 address MAC port 4 times the first lane on an OCI port.
u32 selected_port(const cmd& c) { return is_oci(c.m) ? 4 * c.lane() : c.port(); }

u32 unsupported(const cmd& c, unsigned msg) {
  dp::trace(cmd_msgs, msg, c.mode(), c.asic(), c.core(), c.port());
  return DEV_PORT_BAD_ARGUMENT;
}

// The NUG mode of the port mode, or false (nothing done) without one.
bool nug_mode(const cmd& c, u16& mode) { return dev_port_nug_port_mode(c.mode(), &mode) == DEV_PORT_OK; }

// Code 45 on a multi-gig port releases the NUG PCS receive lane resets.
u32 release_pcs_rx(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  *c.out =
      tev_nug_pcs_rx_lane_reset(c.asic(), c.core(), nug_of_lane(c.lane()), lane_in_nug(c.lane()), mode, 0);
  return 0;
}

u32 stop_xlaui_2_lanes(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  *c.out =
      dev_port_ret_code(tev_nug_stop(c.asic(), c.core(), nug_of_lane(c.lane()), lane_in_nug(c.lane()), mode));
  return 0;
}

u32 tsa_low_fill(cmd& c) {
  const tev_status st = tev_nif_kvrn_ena_dis_tsa_low_fill(c.asic(), c.core(), c.port(), c.flag);
  dp::trace(cmd_msgs, MSG_TSA, u32{c.flag}, c.port(), c.asic(), c.core());
  return st;
}

u32 tbi_mode(cmd& c) {
  u8 mode = c.flag;
  if (sd::in_set(c.profile(), kNoTbiProfiles)) {
    mode = 0;
    dp::trace(cmd_msgs, MSG_TBI, 0u, c.port());
  }
  return prop(tev_nif_autoneg_tbi_mode, c, c.port(), &mode, kWrite);
}

u32 set_port_mode(cmd& c) {
  c.m.port_mode = c.value;
  dp::trace(cmd_msgs, MSG_PORT_MODE, c.value, c.asic(), c.core(), c.port());
  return 0;
}

u32 epf_depth(cmd& c) {
  u32 depth = c.mode() == kUsgmii ? kUsgmiiFifoDepth : c.value;
  return tev_epf_nif_fifo_depth_size(c.asic(), c.core(), c.context(), &depth, kWrite);
}

// One KVRN top reset: a do-nothing operation of this ASIC.
template <tev_status (*Op)(u32, u32, u32, u8*, u32, u32)>
u32 top_reset(cmd& c) {
  return Op(c.asic(), c.core(), c.port(), &c.flag, kWrite, 0);
}

#define OP(...) [](cmd& c) -> u32 { return __VA_ARGS__; }
using R = dev_port_mac_rec;

// clang-format off
const command_row kRegisterRows[] = {
  {0, modes::any, arg::buffer, OP(prop(tev_nif_mac_max_mtu, c, c.port(), c.word(), kRead)), answer::raw, &R::max_mtu},
  {1, modes::any, arg::word, OP(prop(tev_nif_mac_max_mtu, c, c.port(), &c.value, kWrite)), answer::raw},
  {2, modes::ge, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::mapped, &R::tx_ipg},
  {2, modes::any, arg::buffer, OP(dev_port_nug_mac_ipg_get(c.asic(), c.core(), c.mode(), c.lane(), c.word())), answer::nug},
  {3, modes::ge, arg::word, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), &c.value, kWrite)), answer::mapped},
  {3, modes::any, arg::word, OP(dev_port_nug_mac_ipg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {4, modes::kvrn, arg::buffer, OP(tev_nug_get_mac_control_txenable(c.asic(), c.core(), nug_of_port(c.port()), mac_lane_of(c.port()), c.mode(), c.word())), answer::mapped},
  {4, modes::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {4, modes::any, arg::buffer, OP(unsupported(c, MSG_TX_MODE)), answer::nug},
  {5, modes::ge, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {5, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {6, modes::kvrn, arg::buffer, OP(tev_nug_get_mac_control_rxenable(c.asic(), c.core(), nug_of_port(c.port()), mac_lane_of(c.port()), c.mode(), c.word())), answer::mapped},
  {6, modes::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {6, modes::any, arg::buffer, OP(unsupported(c, MSG_RX_MODE)), answer::nug},
  {7, modes::ge, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {7, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {8, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, &R::autoneg},
  {9, modes::any, arg::flag, OP(prop(tev_nif_autoneg_enable, c, c.port(), &c.flag, kWrite)), answer::raw},
  // 10, 12 and 16 leave the record's duplex, speed and port mode as the host
  // gave them: the hardware's codes read here are another encoding.
  {10, modes::any, arg::buffer, OP(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead)), answer::raw},
  {11, modes::any, arg::word, OP(tev_nif_autoneg_duplex_change_routine(c.asic(), c.core(), 0, c.port(), c.lane(), c.context(), &c.value, kWrite, 0)), answer::mapped},
  {12, modes::any, arg::buffer, OP(prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead)), answer::raw},
  {16, modes::any, arg::buffer, OP(prop(tev_nif_pma_rate, c, c.lane(), c.word(), kRead)), answer::raw},
  {17, modes::any, arg::word, OP(prop(tev_nif_pma_rate, c, c.lane(), &c.value, kWrite)), answer::raw},
  {18, modes::any, arg::flag, OP(prop(tev_nif_pma_tx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {19, modes::any, arg::flag, OP(prop(tev_nif_pma_rx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {20, modes::any, arg::flag, OP(prop(tev_nif_pma_far_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {21, modes::any, arg::flag, OP(prop(tev_nif_pcs_far_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {22, modes::any, arg::buffer, OP(prop(tev_nif_mac_near_end_loopback, c, c.port(), c.bytes(), kWrite)), answer::raw},
  {23, modes::any, arg::flag, OP(prop(tev_nif_pcs_near_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
  {24, modes::any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, nullptr, &R::tx_pause_mode},
  {25, modes::any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {26, modes::any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &R::rx_pause_mode},
  {27, modes::any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {29, modes::qsgmii_sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {29, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {131, modes::qsgmii_sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {131, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {30, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {31, modes::any, arg::word, OP(tev_nif_ge_set_tx_drain_enable(c.asic(), c.core(), 0, c.port(), c.value != 0)), answer::raw},
  {32, modes::any, arg::word, OP(tev_nif_mackvrn_enadis_txbuffer_drain(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {33, modes::any, arg::word, OP(tev_nif_mac_set_nif_nru_cfg_ctrl(c.asic(), c.core(), 0, c.port(), c.value & 0xff)), answer::raw},
  {35, modes::any, arg::word, OP(tev_nif_mac_set_local_lpbk(c.asic(), c.core(), c.port(), c.value != 0)), answer::raw},
  {41, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_logic_reset>, answer::raw},
  {42, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_slave_reset>, answer::raw},
  {43, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_logic_reset>, answer::raw},
  {44, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_slave_reset>, answer::raw},
  {45, modes::ge, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {45, modes::any, arg::flag, release_pcs_rx, answer::own},
  {46, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_slave_reset>, answer::raw},
  {47, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_logic_reset>, answer::raw},
  {48, modes::any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_slave_reset>, answer::raw},
  {49, modes::any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
  {50, modes::any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
  {51, modes::any, arg::flag, OP(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(c.asic(), c.core(), c.lane(), &c.flag, kWrite)), answer::raw},
  {52, modes::any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
  {53, modes::any, arg::flag, OP(prop(tev_nif_kvrn_soft_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
  {54, modes::any, arg::buffer, OP(tev_nif_port_reset_control(c.asic(), c.core(), 0, c.port(), c.word(), kWrite)), answer::raw},
  {59, modes::any, arg::word, OP(dev_port_nug_autoneg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {60, modes::any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
  {61, modes::any, arg::word, OP(prop(tev_nif_extramac_pch_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {68, modes::any, arg::word, epf_depth, answer::raw},
  {75, modes::any, arg::buffer, OP(eee_capability(c)), answer::raw},
  {76, modes::any, arg::buffer, OP(tev_nif_port_eee_get_status(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_status>())), answer::raw},
  {77, modes::any, arg::buffer, OP(tev_nif_port_eee_get_statistics(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_statistics>())), answer::raw},
  {78, modes::any, arg::word, OP(tev_nif_set_rx_portmap_to_nru(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {84, modes::any, arg::flag, OP(tev_nif_mac_epf_info_set_fill_enable(c.asic(), c.core(), 0, c.context(), c.flag)), answer::raw},
  {98, modes::any, arg::none, OP(dev_port_nug_assert_kvnr3a_reset(c.asic(), c.core(), c.mode(), c.lane())), answer::nug},
  {104, modes::any, arg::buffer, OP(tev_olvd_nif_get_mac_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<olvd_mac_stats>())), answer::mapped},
  {112, modes::any, arg::buffer, OP(tev_nif_get_global_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {113, modes::any, arg::buffer, OP(tev_nif_get_autoneg_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {114, modes::any, arg::buffer, OP(tev_nif_get_autoneg_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {115, modes::any, arg::buffer, OP(tev_nif_get_mac_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {116, modes::any, arg::buffer, OP(tev_nif_get_mac_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {117, modes::any, arg::buffer, OP(tev_nif_get_pma_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  // The register lies outside this ASIC's database: the driver answers 16.
  {119, modes::any, arg::flag, tsa_low_fill, answer::raw},
  {124, modes::any, arg::flag, tbi_mode, answer::raw},
  {125, modes::any, arg::buffer, OP(tev_nif_mac_epf_info_get_fill_enable(c.asic(), c.core(), 0, c.context(), c.bytes())), answer::raw},
  {134, modes::any, arg::word, OP(dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {148, modes::xlaui_2_lanes, arg::none, stop_xlaui_2_lanes, answer::own},
  {191, modes::any, arg::none, OP(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(c.asic(), c.core(), 0, c.port())), answer::raw},
  {197, modes::any, arg::word, set_port_mode, answer::own},
  {200, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_rx_conf, c, 1)), answer::raw},
};
// clang-format on
#undef OP

// The commands that only record one byte of the NUG MAC settings (applied
// by NUG start); their out word is 0.
struct setting_row {
  u8 code, byte, value;
};
constexpr setting_row kSettingRows[] = {
    {91, 0, 1},  {92, 0, 0},  {93, 1, 0},  {94, 1, 1},  {95, 2, 0},  {96, 2, 1},  {97, 2, 2},
    {105, 4, 1}, {106, 4, 0}, {107, 5, 1}, {108, 5, 0}, {109, 3, 0}, {110, 3, 1}, {111, 3, 2},
};

const setting_row* setting_of(u32 code) {
  for (const setting_row& r : kSettingRows)
    if (r.code == code) return &r;
  return nullptr;
}

const command_row* row_of(u32 code, u32 mode) {
  for (std::span<const command_row> rows :
       {std::span<const command_row>(kRegisterRows), link_commands(), maintenance_commands()})
    for (const command_row& r : rows)
      if (r.code == code && serves(r.set, mode)) return &r;
  return nullptr;
}

}  // namespace

bool serves(modes set, u32 port_mode) {
  switch (set) {
    case modes::any:
      return true;
    case modes::ge:
      return mode_of(port_mode).has(kGe);
    case modes::kvrn:
      return mode_of(port_mode).has(kKvrn);
    case modes::ge_or_none:
      return port_mode == 0 || mode_of(port_mode).has(kGe);
    case modes::qsgmii_sgmii:
      return port_mode == kQsgmii || port_mode == kSgmii;
    case modes::xlaui_2_lanes:
      return port_mode == kXlaui2;
  }
  return false;
}

u32 mac_command(void* obj, dev_port_cmd_req* req) {
  if (!obj) {
    dp::trace(cmd_msgs, MSG_NULL);
    return DEV_PORT_BAD_ARGUMENT;
  }
  dev_port_mac_rec& m = mac_of(obj);
  dev_port_serdes_rec* s = partner_of(m);
  if (!s) {
    dp::trace(cmd_msgs, MSG_NO_SERDES);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  dp::trace(cmd_msgs, MSG_ENTRY, req->code, m.asic, u32{m.core}, m.mac_port, s->lane, m.epf_context,
            m.port_mode);
  cmd c{m, *s, req->input, static_cast<u32*>(req->output)};
  const setting_row* setting = setting_of(req->code);
  const command_row* row = setting ? nullptr : row_of(req->code, m.port_mode);
  if (!setting && !row) return DEV_PORT_OK;
  // Every command answers through the out word: without one it cannot run.
  if (!c.out) return DEV_PORT_BAD_ARGUMENT;
  if (setting) {
    m.nug_settings[setting->byte] = setting->value;
    *c.out = DEV_PORT_OK;
  } else if (!c.in && dp::needs_input(*row)) {
    *c.out = DEV_PORT_BAD_ARGUMENT;  // the command's value or buffer is missing: no access
  } else {
    dp::run(*row, c);
  }
  return DEV_PORT_OK;
}

}  // namespace nif
