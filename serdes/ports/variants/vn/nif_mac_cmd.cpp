// The MAC object's command operation (slot 5): partner and ASIC checks, the
// entry trace, then the row of the code over the common command frame
// (mac_cmd_kit.h): this library's read rows first, then its write and action
// rows, then the rows every variant serves alike (mac_cmd_rows.cpp: the MTU,
// PMA, PCS and pause reads and writes, the KVRN top resets, EEE, the frame
// matcher, the scratch test, the autonegotiation restart, the fill...). Most
// codes read or write one setting of the port through one driver operation;
// the drains, LEDs and statistics are this object's own below, and so are the
// codes whose driver calls or answers differ from the other libraries'. The
// slot's answer is the status word as the code left it (as the caller set it
// for a code without a row). The descriptor at the end says what the common
// rows need to know of this library's MAC objects.
#include <cstring>

#include "dev_port_mac_cmd.h"
#include "mac_cmd_kit.h"
#include "nif_mac.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tev/queueing_drain.h"
#include "tev/queueing_stats.h"

namespace vn {
namespace {

using namespace mac_cmd::row_names;

// The port modes of the rows' groups (a bit per port mode): the GE and XFI
// groups, the CPE-status modes, the modes of the MAC path reset.
bool serves(group set, u32 mode) {
  switch (set) {
    case group::any:
      return true;
    case group::ge_or_none:
      return in_group(mode, kGeGroup);
    case group::kvrn_mac:
      return in_group(mode, kXfiGroup);
    case group::cpe_status:
      return in_group(mode, 0x1E2C08);  // 3, 10, 11, 13, 17 to 20
    case group::mac_path:
      return in_group(mode, 1u << 0 | 1u << 8);
    case group::ge_mac:
    case group::nif_rx_enable:
    case group::xlaui_2_lanes:
      return false;
  }
  return false;
}

// One request as this library's rows see it: the common one with the records.
struct cmd : mac_cmd::cmd {
  mac_obj& m;
  const serdes_obj& s;
};
template <u32 (*F)(cmd&)>
constexpr auto own = mac_cmd::as_variant<cmd, F>;
using row = mac_cmd::row;

constexpr u32 kTbiOffProfile = 13;
constexpr u32 kIdentSpeed = 5;           // the identity word of the speed code
constexpr u32 kRegFileAutonegModes = 4;  // 0 to 3; any other value writes 1

// Code 3: the IPG of the port's group.
template <tev_status (*Op)(u32, u32, u32)>
u32 ipg(cmd& c) {
  return dp::mapped(Op(c.asic(), c.core(), c.port()), vn_mac_msgs, MSG_CMD_IPG_FAILED, c.asic(), c.core(),
                    c.port(), c.mode());
}
u32 no_ipg(cmd& c) {
  dp::trace(vn_mac_msgs, MSG_CMD_NO_IPG, c.mode(), c.asic(), c.core(), c.port());
  return DEV_PORT_OK;
}

// Code 9: autonegotiation written, then the MAC's soft reset in any case.
u32 set_autoneg(cmd& c) {
  return prop(tev_nif_autoneg_enable, c, c.port(), &c.flag, kWrite) |
         tev_nif_mac_soft_reset(c.asic(), c.core(), 0, c.port(), 1);
}

// Code 59: the top register file's autonegotiation (port before core).
u32 reg_file_autoneg(cmd& c) {
  u32 value = c.value < kRegFileAutonegModes ? c.value : 1;
  return tev_nif_kvrn_top_reg_file_autoneg(c.asic(), c.port(), c.core(), &value, kWrite);
}

// Code 69: the drain workaround is needed on every port.
u32 drain_query(cmd& c) {
  if (!c.in) return DEV_PORT_DRIVER_FAILED;
  *c.bytes() = 1;
  return DEV_PORT_OK;
}

// Codes 70, 71 and 143 resolve the ASIC again.
bool asic_again(const cmd& c, u32& asic) {
  if (asic_of(c.m.hdr, asic)) return true;
  *c.out = DEV_PORT_ASIC_LOOKUP;
  return false;
}

// Code 70: the port's FIFO back in service after a transceiver insertion.
u32 xcvr_inserted(cmd& c) {
  u32 asic = 0;
  if (!asic_again(c, asic)) return 0;
  const u32 core = c.core(), port = c.port();
  if (tev_status st =
          tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(asic, core, 0, port, c.context())) {
    *c.out = dp::mapped(st, vn_mac_msgs, MSG_FIFO_DEPTH_FAILED, asic, core, port);
    return 0;
  }
  *c.out = dp::mapped(tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, c.context(), 1), vn_mac_msgs,
                      MSG_FILL_AFTER_INSERT_FAILED, asic, core, port);
  return 0;
}

// The forced drain of a GE or a KVRN port and its messages, for code 71
// (`drain`) and for code 143 (`undrain`).
struct forced_drain {
  u32 modes;
  tev_status (*op)(u32 asic, u32 core, u32 tla, u32 mac, u32 context, u32 flag);
  unsigned drain, drain_failed, undrain, undrain_failed;
};
constexpr forced_drain kForcedDrains[] = {
    {kGeGroup, tev_nif_mac_epf_fifo_force_drain_enable_ge_port, MSG_GE_DRAIN, MSG_GE_DRAIN_FAILED,
     MSG_GE_UNDRAIN, MSG_GE_UNDRAIN_FAILED},
    {kXfiGroup, tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port, MSG_KVRN_DRAIN, MSG_KVRN_DRAIN_FAILED,
     MSG_KVRN_UNDRAIN, MSG_KVRN_UNDRAIN_FAILED},
};

template <bool Undrain>
u32 forced(cmd& c) {
  u32 asic = 0;
  if (!asic_again(c, asic)) return 0;
  const u32 core = c.core(), port = c.port();
  const u32 flag = Undrain ? c.flag != 0 : 0;
  for (const forced_drain& d : kForcedDrains) {
    if (!in_group(c.mode(), d.modes)) continue;
    dp::trace(vn_mac_msgs, Undrain ? d.undrain : d.drain, asic, core, port);
    *c.out = dp::mapped(d.op(asic, core, 0, port, c.context(), flag), vn_mac_msgs,
                        Undrain ? d.undrain_failed : d.drain_failed, asic, core, port);
    return 0;
  }
  dp::trace(vn_mac_msgs, Undrain ? MSG_UNDRAIN_NO_MODE : MSG_DRAIN_NO_MODE, c.mode(), asic, core, port);
  *c.out = DEV_PORT_BAD_ARGUMENT;
  return 0;
}

u32 link_up(cmd& c) { return mac_link_up(c.m, c.asic()); }

// Code 79: the CPE status words of the port's lane, copied after a good read.
u32 cpe_status(cmd& c) {
  nif_cpe_status_record record{};
  const tev_status st = tev_nif_mac_get_cpe_status(c.asic(), c.core(), 0, c.lane(), &record);
  if (st == ERR_ASIC_SW_OK)
    std::memcpy(c.in, &record, sizeof record);
  else
    dp::trace(vn_mac_msgs, MSG_CPE_FAILED, c.asic(), c.core(), c.lane(), st);
  return dev_port_ret_code(st);
}

// Code 120: the pause timer of the host's operation, whose 64-bit argument
// is the request's first two words (word 0 the low half).
u32 pause_timer(cmd& c) {
  u32 words[2];
  std::memcpy(words, c.in, sizeof words);
  const u64 value = u64{words[1]} << 32 | words[0];
  return tev_nif_cfg_pause_timer(c.asic(), c.core(), 0, c.port(), value);
}

// Code 124: TBI mode, kept off on ports of SerDes profile 13.
u32 tbi_mode(cmd& c) {
  u8 value = c.s.serdes_profile == kTbiOffProfile ? 0 : c.flag;
  return prop(tev_nif_autoneg_tbi_mode, c, c.port(), &value, kWrite);
}

// Code 126: every sub-LED off, then the sub-LED of states 1 and 2 on.
u32 led_set(cmd& c) {
  const dev_port_mac_led_req req = *c.record<dev_port_mac_led_req>();
  dp::trace(vn_mac_msgs, MSG_LED_SET, u32{req.led}, req.blink_period, req.state);
  if (!mac_cmd::light_leds(c.asic(), req, false, c.out)) {
    dp::trace(vn_mac_msgs, MSG_LED_BAD_STATE, req.state);
    *c.out = DEV_PORT_BAD_ARGUMENT;
  }
  return 0;
}

// Code 160: the egress port's FIFO drained, EPF fill back on request.
u32 drain_egress(cmd& c) {
  const dev_port_mac_drain_req req = *c.record<dev_port_mac_drain_req>();
  const tev_status st = tev_drain_egress_port_fifo(c.asic(), c.core(), req.egress_port, c.port(), c.context(),
                                                   0, 0, req.fill_after != 0, 1);
  dp::trace(vn_mac_msgs, MSG_DRAIN_REM, req.egress_port, req.fill_after);
  return st;
}

// Codes 162 and 163: five counters of the ASIC's core, copied to in when
// there is one.
template <tev_status (*Read)(u32, u32, u64*), unsigned NoInput>
u32 block_stats(cmd& c) {
  u64 counters[5] = {};
  const tev_status st = Read(c.asic(), c.core(), counters);
  if (c.in)
    std::memcpy(c.in, counters, sizeof counters);
  else
    dp::trace(vn_mac_msgs, NoInput);
  return dev_port_ret_code(st);
}

// Code 164: the 21 counter words of one egress queue (the driver fills the
// first 17), copied through the request's pointer.
struct queue_counters {
  aqm_queue_stats filled;
  u64 unfilled[4];
};
static_assert(sizeof(queue_counters) == 21 * sizeof(u64));
u32 queue_stats(cmd& c) {
  const dev_port_mac_queue_stats_req req = *c.record<dev_port_mac_queue_stats_req>();
  queue_counters counters{};
  const tev_status st = tev_qim_get_egress_queue_stats(c.asic(), c.core(), req.queue, &counters.filled);
  if (req.stats)
    std::memcpy(req.stats, &counters, sizeof counters);
  else
    dp::trace(vn_mac_msgs, MSG_NO_QUEUE_STATS);
  return dev_port_ret_code(st);
}

#define OP(...)                       \
  [](mac_cmd::cmd& base) -> u32 {     \
    cmd& c = static_cast<cmd&>(base); \
    return __VA_ARGS__;               \
  }
constexpr group any = group::any;

// clang-format off
const row kReadRows[] = {
  {2, any, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::raw, &kept::ipg},
  {4, any, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::raw},
  {6, any, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::raw},
  {14, any, arg::buffer, OP(tev_nif_mac_tx_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<nif_tx_stats_record>())), answer::mapped},
  {15, any, arg::buffer, OP(tev_nif_mac_rx_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<nif_rx_stats_record>())), answer::mapped},
  {28, any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_link_status, c)), answer::raw, &kept::link_state},
  {79, any, arg::buffer, own<cpe_status>, answer::raw},
  {118, group::cpe_status, arg::buffer, OP(tev_nif_mac_get_port_cpe_status(c.asic(), c.core(), c.lane(), c.word())), answer::raw},
  {123, any, arg::buffer, OP(prop(tev_nif_mac_status_sync, c, c.port(), c.bytes(), kRead)), answer::raw},
  {162, any, arg::optional, own<block_stats<tev_qim_get_igr_stats, MSG_NO_IGR_STATS>>, answer::raw},
  {163, any, arg::optional, own<block_stats<tev_qim_get_egr_stats, MSG_NO_EGR_STATS>>, answer::raw},
  {164, any, arg::buffer, own<queue_stats>, answer::raw},
  {175, any, arg::buffer, OP(tev_nif_mac_epf_nif_port_get_fifo_depth_status(c.asic(), c.core(), 0, c.context(), c.word())), answer::mapped},
};

const row kActionRows[] = {
  {1, any, arg::word, OP(tev_nif_mac_set_max_mtu(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {3, group::ge_or_none, arg::none, own<ipg<tev_nif_mac_control_port_set_IPG_SGMII>>, answer::raw},
  {3, group::kvrn_mac, arg::none, own<ipg<tev_nif_mac_control_port_set_IPG_XFI>>, answer::raw},
  {3, any, arg::none, own<no_ipg>, answer::raw},
  {5, any, arg::word, OP(prop(tev_nif_mac_tx_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {7, any, arg::word, OP(prop(tev_nif_mac_rx_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {9, any, arg::flag, own<set_autoneg>, answer::raw},
  {11, any, arg::word, OP(tev_nif_mac_autoneg_control_set_duplex(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {13, any, arg::word, OP(tev_nif_mac_autoneg_control_set_speed(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {25, any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::mapped},
  {27, any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::mapped},
  // 2: the other direction left as it is.
  {29, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), 2, c.value != 0)), answer::raw},
  {131, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), 2, c.value != 0)), answer::raw},
  {30, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), c.value != 0, 2)), answer::raw},
  {45, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {59, any, arg::word, own<reg_file_autoneg>, answer::mapped},
  {68, any, arg::word, OP(tev_nif_mac_set_epf_nif_port_fifo_depth_size(c.asic(), c.core(), 0, c.context(), c.value)), answer::mapped},
  {69, any, arg::optional, own<drain_query>, answer::raw},
  {70, any, arg::none, own<xcvr_inserted>, answer::own},
  {71, any, arg::none, own<forced<false>>, answer::own},
  {143, any, arg::flag, own<forced<true>>, answer::own},
  {72, any, arg::none, own<link_up>, answer::raw},
  {100, any, arg::flag, OP(prop(tev_nif_mac_olvdframe_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {120, any, arg::buffer, own<pause_timer>, answer::mapped},
  {124, any, arg::flag, own<tbi_mode>, answer::raw},
  {126, any, arg::buffer, own<led_set>, answer::own},
  {128, group::kvrn_mac, arg::word, OP(tev_nif_kvrn_mac_path_reset(c.asic(), c.core(), c.port(), &c.value)), answer::mapped},
  {128, group::mac_path, arg::word, OP(tev_nif_mac_path_reset(c.asic(), c.core(), 0, c.port(), &c.value)), answer::mapped},
  {151, any, arg::word, OP(tev_nif_kvrn_top_set_link_timer(c.asic(), c.core(), 0, 0, 0, c.value)), answer::mapped},
  {160, any, arg::buffer, own<drain_egress>, answer::raw},
};
// clang-format on
#undef OP

const std::span<const row> kOwnRows[] = {kReadRows, kActionRows};

// Code 127 (the kit's scratch-register test) traces with the object's own messages.
const mac_cmd::scratch_traces kScratchTraces{vn_mac_msgs, MSG_SCRATCH_OK, MSG_SCRATCH_FAILED};

}  // namespace

u32 mac_command(void* obj, dev_port_cmd_req* req) {
  if (!obj || !req) return DEV_PORT_BAD_ARGUMENT;
  mac_obj& m = mac_of(obj);
  if (!m.hdr.partner) {
    dp::trace(vn_mac_msgs, MSG_NO_PARTNER);
    return DEV_PORT_BAD_ARGUMENT;
  }
  u32 asic = 0;
  if (!asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const auto& s = *reinterpret_cast<const serdes_obj*>(m.hdr.partner);
  const mac_cmd::port at{asic, m.core(), m.mac_port(), m.serdes_port, m.epf_context, &m, m.hdr.partner};
  cmd c{{{req->input, static_cast<u32*>(req->output)}, at, m.mode(), s.serdes_profile, false}, m, s};
  // The answer is the status word: without one there is none to give.
  if (!c.out) return DEV_PORT_BAD_ARGUMENT;
  dp::trace(vn_mac_msgs, MSG_CMD_INFO, asic, m.core(), m.mac_port(), m.serdes_port, req->code);
  return mac_cmd::dispatch(c, req->code, mac_cmd::slot_answer::status_word);
}

}  // namespace vn

const mac_cmd::descriptor mac_cmd::kDescriptor = {
    .own = vn::kOwnRows,
    .serves = vn::serves,
    .keeps =
        {
            .mtu = MAC_CMD_FIELD(vn::mac_obj, mtu),
            .ipg = MAC_CMD_FIELD(vn::mac_obj, ipg),
            .autoneg = MAC_CMD_FIELD(vn::mac_obj, autoneg),
            .tx_pause = MAC_CMD_FIELD(vn::mac_obj, pause_tx),
            .rx_pause = MAC_CMD_FIELD(vn::mac_obj, rx_pause_mode),
            // 10 leaves the record's duplex as the host gave it; 12 keeps the speed read.
            .duplex = {},
            .speed = MAC_CMD_FIELD(vn::mac_obj, hdr.ident[vn::kIdentSpeed]),
            .link_state = MAC_CMD_FIELD(vn::mac_obj, link_state),
            // No NUG ports: none of the NUG settings.
            .nug_rx_crc_sel = {},
            .nug_rx_preamble_sel = {},
            .nug_setting_3 = {},
            .nug_setting_4 = {},
            .nug_setting_5 = {},
        },
    // The PMA and PCS registers of a port are those of its MAC port.
    .pma_by_lane = false,
    .tbi_off_profiles = 0,  // code 124 is this library's own
    .nug = nullptr,
    .scratch = &vn::kScratchTraces,
};
