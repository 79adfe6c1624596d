// The MAC port object's command operation: object checks, the request's word
// and flag, the entry trace, then the row of the code. Most codes read or
// write one property of the port through one driver operation (the register
// rows below); codes 91 to 111 only record NUG MAC settings; codes without a
// row do nothing. The answer is 0 for every request that reaches a command:
// callers judge a command by its out word.
#include "nif_mac_cmd.h"

#include <cstring>
#include <iterator>

#include "mac_cmd_rows.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"

namespace nif {
namespace {

#define CMD_MSGS(X) X(MSG_PORT_MODE, "NOTICE:Setting port mode to %d for asic: %d core: %d asic_port: %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

constexpr u32 kUsgmiiFifoDepth = 8;
constexpr u32 kNoTbiProfiles = kSgmiiWaProfiles;  // 8, 14: TBI mode kept off

// Commands 29, 30 and 131 address MAC port 4 times the first lane on an OCI port.
u32 selected_port(const cmd& c) { return is_oci(c.m) ? 4 * c.lane() : c.port(); }

// The NUG mode of the port mode, or false (nothing done) without one.
bool nug_mode(const cmd& c, u16& mode) { return dev_port_nug_port_mode(c.mode(), &mode) == DEV_PORT_OK; }

// Code 45 on a multi-gig port releases the NUG PCS receive lane resets.
u32 release_pcs_rx(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  return mac_cmd::release_pcs_rx(c.where(), mode, c);
}

u32 stop_xlaui_2_lanes(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  *c.out =
      dev_port_ret_code(tev_nug_stop(c.asic(), c.core(), nug_of_lane(c.lane()), lane_in_nug(c.lane()), mode));
  return 0;
}

u32 tbi_mode(cmd& c) { return mac_cmd::tbi_mode(c.where(), sd::in_set(c.profile(), kNoTbiProfiles), c); }

u32 set_port_mode(cmd& c) {
  c.m.port_mode = c.value;
  dp::trace(cmd_msgs, MSG_PORT_MODE, c.value, c.asic(), c.core(), c.port());
  return 0;
}

u32 epf_depth(cmd& c) {
  u32 depth = c.mode() == kUsgmii ? kUsgmiiFifoDepth : c.value;
  return tev_epf_nif_fifo_depth_size(c.asic(), c.core(), c.context(), &depth, kWrite);
}

#define OP(...) [](cmd& c) -> u32 { return __VA_ARGS__; }
using R = dev_port_mac_rec;

// clang-format off
const command_row kRegisterRows[] = {
  {0, modes::any, arg::buffer, OP(prop(tev_nif_mac_max_mtu, c, c.port(), c.word(), kRead)), answer::raw, &R::max_mtu},
  {2, modes::ge, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::mapped, &R::tx_ipg},
  {2, modes::any, arg::buffer, OP(dev_port_nug_mac_ipg_get(c.asic(), c.core(), c.mode(), c.lane(), c.word())), answer::nug},
  {3, modes::ge, arg::word, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), &c.value, kWrite)), answer::mapped},
  {3, modes::any, arg::word, OP(dev_port_nug_mac_ipg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {4, modes::kvrn, arg::buffer, OP(tev_nug_get_mac_control_txenable(c.asic(), c.core(), nug_of_port(c.port()), mac_lane_of(c.port()), c.mode(), c.word())), answer::mapped},
  {4, modes::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {4, modes::any, arg::buffer, OP(mac_cmd::tx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {5, modes::ge, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {5, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {6, modes::kvrn, arg::buffer, OP(tev_nug_get_mac_control_rxenable(c.asic(), c.core(), nug_of_port(c.port()), mac_lane_of(c.port()), c.mode(), c.word())), answer::mapped},
  {6, modes::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {6, modes::any, arg::buffer, OP(mac_cmd::rx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {7, modes::ge, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {7, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {8, modes::any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, &R::autoneg},
  {9, modes::any, arg::flag, OP(prop(tev_nif_autoneg_enable, c, c.port(), &c.flag, kWrite)), answer::raw},
  // 10 and 12 leave the record's duplex and speed as the host gave them: the
  // hardware's codes read here are another encoding.
  {10, modes::any, arg::buffer, OP(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead)), answer::raw},
  {12, modes::any, arg::buffer, OP(prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead)), answer::raw},
  {24, modes::any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, nullptr, &R::tx_pause_mode},
  {26, modes::any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &R::rx_pause_mode},
  {29, modes::qsgmii_sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {29, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {131, modes::qsgmii_sgmii, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {131, modes::any, arg::word, OP(dev_port_nug_rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {30, modes::any, arg::word, OP(dev_port_nug_tx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {45, modes::ge, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {45, modes::any, arg::flag, release_pcs_rx, answer::own},
  {54, modes::any, arg::buffer, OP(tev_nif_port_reset_control(c.asic(), c.core(), 0, c.port(), c.word(), kWrite)), answer::raw},
  {59, modes::any, arg::word, OP(dev_port_nug_autoneg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {68, modes::any, arg::word, epf_depth, answer::raw},
  {98, modes::any, arg::none, OP(dev_port_nug_assert_kvnr3a_reset(c.asic(), c.core(), c.mode(), c.lane())), answer::nug},
  {124, modes::any, arg::flag, tbi_mode, answer::raw},
  {134, modes::any, arg::word, OP(dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {148, modes::xlaui_2_lanes, arg::none, stop_xlaui_2_lanes, answer::own},
  {197, modes::any, arg::word, set_port_mode, answer::own},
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
  return mac_cmd::find<cmd>(code, mode,
                            {kRegisterRows, link_commands(), maintenance_commands(), mac_cmd::all_rows<cmd>(),
                             mac_cmd::common_rows<cmd>()});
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
  if (mac_cmd::null_object(obj)) return DEV_PORT_BAD_ARGUMENT;
  dev_port_mac_rec& m = mac_of(obj);
  dev_port_serdes_rec* s = partner_of(m);
  if (mac_cmd::null_partner(s)) return DEV_PORT_BAD_ARGUMENT;
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  mac_cmd::trace_entry(req->code, m.asic, m.core, m.mac_port, s->lane, m.epf_context, m.port_mode);
  cmd c{{req->input, static_cast<u32*>(req->output)}, m, *s};
  // The commands that only record a NUG MAC setting come first.
  if (const setting_row* setting = setting_of(req->code)) {
    if (!c.out) return DEV_PORT_BAD_ARGUMENT;
    m.nug_settings[setting->byte] = setting->value;
    *c.out = DEV_PORT_OK;
    return DEV_PORT_OK;
  }
  return mac_cmd::dispatch(c, row_of(req->code, m.port_mode));
}

}  // namespace nif
