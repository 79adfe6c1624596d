// The MAC port object's command operation: object checks, the entry trace,
// then the row of the code. Most codes read or write one property of the port
// through one driver operation (the common body's rows, and the few below
// only this library has); codes 91 to 111 only record NUG MAC settings; codes
// without a row do nothing. The answer is 0 for every request that reaches a
// command: callers judge a command by its out word. The descriptor at the end
// says what the common rows need to know of this library's MAC objects.
#include "nif_mac_cmd.h"

#include <cstring>
#include <iterator>

#include "nug_ports.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"

namespace nif {
namespace {

#define CMD_MSGS(X) X(MSG_PORT_MODE, "NOTICE:Setting port mode to %d for asic: %d core: %d asic_port: %d")
VTLOG_MESSAGES(cmd_msgs, CMD_MSGS)

constexpr u32 kUsgmiiFifoDepth = 8;
constexpr u32 kNoTbiProfiles = kSgmiiWaProfiles;  // 8, 14: TBI mode kept off

// The NUG mode of the port mode, or false (nothing done) without one.
bool nug_mode(const cmd& c, u16& mode) { return dev_port_nug_port_mode(c.mode(), &mode) == DEV_PORT_OK; }

u32 stop_xlaui_2_lanes(cmd& c) {
  u16 mode = 0;
  if (!nug_mode(c, mode)) return 0;
  *c.out =
      dev_port_ret_code(tev_nug_stop(c.asic(), c.core(), nug_of_lane(c.lane()), lane_in_nug(c.lane()), mode));
  return 0;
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

// Commands 91 and 92 record the NUG FEC enable (applied by NUG start).
template <u8 On>
u32 fec_setting(cmd& c) {
  c.m.nug_settings[0] = On;
  return 0;
}

// clang-format off
const command_row kRegisterRows[] = {
  {9, group::any, arg::flag, [](mac_cmd::cmd& c) -> u32 { return prop(tev_nif_autoneg_enable, c, c.port(), &c.flag, kWrite); }, answer::raw},
  {68, group::any, arg::word, own<epf_depth>, answer::raw},
  {91, group::any, arg::none, own<fec_setting<1>>, answer::raw},
  {92, group::any, arg::none, own<fec_setting<0>>, answer::raw},
  {148, group::xlaui_2_lanes, arg::none, own<stop_xlaui_2_lanes>, answer::own},
  {197, group::any, arg::word, own<set_port_mode>, answer::own},
};
// clang-format on

const std::span<const command_row> kOwnRows[] = {kRegisterRows, link_commands(), maintenance_commands()};

}  // namespace

bool serves(mac_cmd::group set, u32 port_mode) {
  const mode_row& row = mode_of(port_mode);
  switch (set) {
    case group::any:
      return true;
    case group::ge_mac:
      return row.has(kGe);
    case group::kvrn_mac:
      return row.has(kKvrn);
    case group::ge_or_none:
      return port_mode == 0 || row.has(kGe);
    case group::nif_rx_enable:
      return port_mode == kQsgmii || port_mode == kSgmii;
    case group::xlaui_2_lanes:
      return port_mode == kXlaui2;
    case group::cpe_status:
    case group::mac_path:
      return false;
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
  const mac_cmd::port at{m.asic, m.core, m.mac_port, s->lane, m.epf_context, &m, m.hdr.partner};
  cmd c{{{req->input, static_cast<u32*>(req->output)}, at, m.port_mode, s->profile, is_oci(m)}, m, *s};
  return mac_cmd::dispatch(c, req->code);
}

}  // namespace nif

using R = dev_port_mac_rec;
const mac_cmd::descriptor mac_cmd::kDescriptor = {
    .own = nif::kOwnRows,
    .serves = nif::serves,
    .keeps =
        {
            .mtu = MAC_CMD_FIELD(R, max_mtu),
            .ipg = MAC_CMD_FIELD(R, tx_ipg),
            .autoneg = MAC_CMD_FIELD(R, autoneg),
            .tx_pause = MAC_CMD_FIELD(R, tx_pause_mode),
            .rx_pause = MAC_CMD_FIELD(R, rx_pause_mode),
            // 10 and 12 leave the record's duplex and speed as the host gave
            // them: the hardware's codes read there are another encoding.
            .duplex = {},
            .speed = {},
            .link_state = {},  // the link commands keep it themselves
            .nug_rx_crc_sel = MAC_CMD_FIELD(R, nug_settings[1]),
            .nug_rx_preamble_sel = MAC_CMD_FIELD(R, nug_settings[2]),
            .nug_setting_3 = MAC_CMD_FIELD(R, nug_settings[3]),
            .nug_setting_4 = MAC_CMD_FIELD(R, nug_settings[4]),
            .nug_setting_5 = MAC_CMD_FIELD(R, nug_settings[5]),
        },
    .pma_by_lane = true,
    .tbi_off_profiles = nif::kNoTbiProfiles,
    .nug = &nug::kCalls,
    .scratch = nullptr,
};
