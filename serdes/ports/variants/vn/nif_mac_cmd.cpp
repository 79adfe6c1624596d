// The MAC object's command operation (slot 5): partner and ASIC checks, the
// entry trace, then the row of the code over the common command frame
// (mac_cmd_kit.h): the read rows first, then the write and action rows, then
// the rows every variant serves alike (mac_cmd_rows.h: the KVRN top resets,
// EEE, the frame matcher, the status reads, the autonegotiation restart, the
// fill...). Most codes read or write one setting of the port through one
// driver operation; the drains, LEDs, statistics and the scratch test's
// traces are this object's own below. The slot's answer is the status word
// as the code left it (as the caller set it for a code without a row).
#include <cstring>

#include "dev_port_mac_cmd.h"
#include "mac_cmd_rows.h"
#include "nif_mac.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tev/queueing_drain.h"
#include "tev/queueing_stats.h"

namespace vn {
namespace {

using namespace mac_cmd::row_names;

// The port-mode sets of the rows: the GE, XFI and CPE-status groups, the
// modes of the MAC path reset, or every mode (a bit per port mode).
enum class modes : u32 {
  any = 0xFFFFFFFFu,
  ge = kGeGroup,
  xfi = kXfiGroup,
  cpe_status = 0x1E2C08,  // 3, 10, 11, 13, 17 to 20
  mac_path_reset = 1u << 0 | 1u << 8,
};
bool serves(modes set, u32 mode) { return set == modes::any || in_group(mode, static_cast<u32>(set)); }

// One request as a row sees it.
struct cmd : mac_cmd::request {
  using object = mac_obj;
  using modes = vn::modes;
  mac_obj& m;
  const serdes_obj& s;
  u32 asic_number;
  u32 asic() const { return asic_number; }
  u32 core() const { return m.core(); }
  u32 port() const { return m.mac_port(); }
  u32 lane() const { return m.serdes_port; }
  u32 context() const { return m.epf_context; }
  u32 mode() const { return m.mode(); }
  // The port as the kit's commands address it.
  mac_cmd::port where() const { return {asic(), core(), port(), lane(), context(), &m, m.hdr.partner}; }
};
using row = mac_cmd::row<cmd>;

constexpr u32 kTbiOffProfile = 13;
constexpr u32 kRegFileAutonegModes = 4;  // 0 to 3; any other value writes 1
constexpr u32 kIdentSpeed = 5;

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

u32 get_speed(cmd& c) {
  const tev_status st = prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead);
  c.m.hdr.ident[kIdentSpeed] = *c.word();
  return st;
}

// Code 54: the reset-control pair, from the first two words at in.
u32 reset_control(cmd& c) {
  u32 pair[2];
  std::memcpy(pair, c.in, sizeof pair);
  return tev_nif_port_reset_control(c.asic(), c.core(), 0, c.port(), pair, kWrite);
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

// Code 127: the kit's scratch-register test with the object's own traces.
u32 scratch_test(cmd& c) {
  return mac_cmd::scratch_test(c.where(), c, {vn_mac_msgs, MSG_SCRATCH_OK, MSG_SCRATCH_FAILED});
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

#define OP(...) [](cmd& c) -> u32 { return __VA_ARGS__; }
constexpr modes any = modes::any;

// clang-format off
const row kReadRows[] = {
  {0, any, arg::buffer, OP(prop(tev_nif_mac_max_mtu, c, c.port(), c.word(), kRead)), answer::raw, &mac_obj::mtu},
  {2, any, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::raw, &mac_obj::ipg},
  {4, any, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::raw},
  {6, any, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::raw},
  {8, any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, nullptr, &mac_obj::autoneg},
  {10, any, arg::buffer, OP(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead)), answer::raw},
  {12, any, arg::buffer, get_speed, answer::raw},
  {14, any, arg::buffer, OP(tev_nif_mac_tx_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<nif_tx_stats_record>())), answer::mapped},
  {15, any, arg::buffer, OP(tev_nif_mac_rx_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<nif_rx_stats_record>())), answer::mapped},
  // The rate code read is not the port-object mode: the record keeps its mode.
  {16, any, arg::buffer, OP(prop(tev_nif_pma_rate, c, c.port(), c.word(), kRead)), answer::raw},
  {24, any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, nullptr, &mac_obj::pause_tx},
  {26, any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &mac_obj::rx_pause_mode},
  {28, any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_link_status, c)), answer::raw, nullptr, &mac_obj::link_state},
  {79, any, arg::buffer, cpe_status, answer::raw},
  {118, modes::cpe_status, arg::buffer, OP(tev_nif_mac_get_port_cpe_status(c.asic(), c.core(), c.lane(), c.word())), answer::raw},
  {123, any, arg::buffer, OP(prop(tev_nif_mac_status_sync, c, c.port(), c.bytes(), kRead)), answer::raw},
  {162, any, arg::optional, block_stats<tev_qim_get_igr_stats, MSG_NO_IGR_STATS>, answer::raw},
  {163, any, arg::optional, block_stats<tev_qim_get_egr_stats, MSG_NO_EGR_STATS>, answer::raw},
  {164, any, arg::buffer, queue_stats, answer::raw},
  {175, any, arg::buffer, OP(tev_nif_mac_epf_nif_port_get_fifo_depth_status(c.asic(), c.core(), 0, c.context(), c.word())), answer::mapped},
};

const row kActionRows[] = {
  {1, any, arg::word, OP(tev_nif_mac_set_max_mtu(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {3, modes::ge, arg::none, ipg<tev_nif_mac_control_port_set_IPG_SGMII>, answer::raw},
  {3, modes::xfi, arg::none, ipg<tev_nif_mac_control_port_set_IPG_XFI>, answer::raw},
  {3, any, arg::none, no_ipg, answer::raw},
  {5, any, arg::word, OP(prop(tev_nif_mac_tx_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {7, any, arg::word, OP(prop(tev_nif_mac_rx_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {9, any, arg::flag, set_autoneg, answer::raw},
  {11, any, arg::word, OP(tev_nif_mac_autoneg_control_set_duplex(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {13, any, arg::word, OP(tev_nif_mac_autoneg_control_set_speed(c.asic(), c.core(), c.port(), c.value)), answer::mapped},
  {17, any, arg::word, OP(prop(tev_nif_pma_rate, c, c.port(), &c.value, kWrite)), answer::raw},
  {18, any, arg::flag, OP(prop(tev_nif_pma_tx_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
  {19, any, arg::flag, OP(prop(tev_nif_pma_rx_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
  {20, any, arg::flag, OP(prop(tev_nif_pma_far_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {22, any, arg::flag, OP(prop(tev_nif_mac_near_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {23, any, arg::flag, OP(prop(tev_nif_pcs_near_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {25, any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::mapped},
  {27, any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::mapped},
  // 2: the other direction left as it is.
  {29, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), 2, c.value != 0)), answer::raw},
  {131, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), 2, c.value != 0)), answer::raw},
  {30, any, arg::word, OP(tev_nif_mackvrn_enadis_txrx(c.asic(), c.core(), c.port(), c.value != 0, 2)), answer::raw},
  {45, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset, cmd>, answer::raw},
  {49, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(c.asic(), c.core(), c.port(), &c.value, kWrite, 0)), answer::raw},
  {50, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(c.asic(), c.core(), c.port(), &c.value, kWrite)), answer::raw},
  {51, any, arg::flag, OP(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(c.asic(), c.core(), c.port(), &c.flag, kWrite)), answer::raw},
  {52, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(c.asic(), c.core(), c.port(), &c.value, kWrite, 0)), answer::raw},
  {54, any, arg::buffer, reset_control, answer::raw},
  {59, any, arg::word, reg_file_autoneg, answer::mapped},
  {60, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(c.asic(), c.core(), c.port(), &c.value, kWrite)), answer::raw},
  {68, any, arg::word, OP(tev_nif_mac_set_epf_nif_port_fifo_depth_size(c.asic(), c.core(), 0, c.context(), c.value)), answer::mapped},
  {69, any, arg::optional, drain_query, answer::raw},
  {70, any, arg::none, xcvr_inserted, answer::own},
  {71, any, arg::none, forced<false>, answer::own},
  {143, any, arg::flag, forced<true>, answer::own},
  {72, any, arg::none, link_up, answer::raw},
  {100, any, arg::flag, OP(prop(tev_nif_mac_olvdframe_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {120, any, arg::buffer, pause_timer, answer::mapped},
  {124, any, arg::flag, tbi_mode, answer::raw},
  {126, any, arg::buffer, led_set, answer::own},
  {127, any, arg::buffer, scratch_test, answer::own},
  {128, modes::xfi, arg::word, OP(tev_nif_kvrn_mac_path_reset(c.asic(), c.core(), c.port(), &c.value)), answer::mapped},
  {128, modes::mac_path_reset, arg::word, OP(tev_nif_mac_path_reset(c.asic(), c.core(), 0, c.port(), &c.value)), answer::mapped},
  {151, any, arg::word, OP(tev_nif_kvrn_top_set_link_timer(c.asic(), c.core(), 0, 0, 0, c.value)), answer::mapped},
  {160, any, arg::buffer, drain_egress, answer::raw},
};
// clang-format on
#undef OP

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
  cmd c{{req->input, static_cast<u32*>(req->output)}, m, s, asic};
  // The answer is the status word: without one there is none to give.
  if (!c.out) return DEV_PORT_BAD_ARGUMENT;
  dp::trace(vn_mac_msgs, MSG_CMD_INFO, asic, m.core(), m.mac_port(), m.serdes_port, req->code);
  return mac_cmd::dispatch(
      c, mac_cmd::find<cmd>(req->code, m.mode(), {kReadRows, kActionRows, mac_cmd::all_rows<cmd>()}),
      mac_cmd::slot_answer::status_word);
}

}  // namespace vn
