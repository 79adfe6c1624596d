// The MAC port object's maintenance commands: egress FIFO drains around
// transceiver changes and the drain workaround over the AQM queues, MAC
// statistics, EEE, pause timers, LEDs, the scratch-register test, the
// diagnostic-frame loopback and matcher, and the module I2C commands the PHY
// drivers send on kordan-CR boards.
#include <cstring>
#include <iterator>

#include "dev_port_mac_cmd.h"
#include "nif_mac_cmd.h"
#include "nif_mac_kit.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tolv_config.h"
#include "ztime.h"

namespace nif {
namespace {

#define MAINT_MSGS(X)                                                                                       \
  X(MSG_DRAIN_QUERY, "DBG:Drain enable workaround required for asic%d, core%d, asic port%d")                \
  X(MSG_XCVR_DEPTH,                                                                                         \
    "Error:TEV EPF NIF failed to check fifo depth status after xcvr insertion! asic%d, core%d, "            \
    "asic port%d")                                                                                          \
  X(MSG_XCVR_FILL,                                                                                          \
    "Error:TEV EPF failed to set fill enable after xcvr insertion! asic%d, core%d, asic port%d")            \
  X(MSG_DRAIN_MODE,                                                                                         \
    "Error:TEV EPF NIF draining: Port Mode%d is not supported for asic%d, core%d, asic port%d")             \
  X(MSG_KVRN_DRAIN, "DBG:Executing KVRN drain enable for asic%d, core%d, asic port%d, portmode %d")         \
  X(MSG_KVRN_DRAIN_FAILED, "Error:TEV EPF NIF KVRN draining failed for asic%d, core%d, asic port%d")        \
  X(MSG_GE_DRAIN, "DBG:Executing GE drain enable for asic%d, core%d, asic port%d, portmode %d")             \
  X(MSG_GE_DRAIN_FAILED, "Error:TEV EPF NIF GE draining failed for asic%d, core%d, asic port%d")            \
  X(MSG_FILL, "Error:TEV EPF failed to set fill enable: asic%d, core%d, context%d, eCode%d")                \
  X(MSG_WA_AQM, "Error:VK-drain-wrkarnd: Failed to disable AQM, asic %d core %d port %d rc %d")             \
  X(MSG_WA_NOT_NEEDED, "DBG:VK-drain-wrkarnd: Drain workaround Not needed, asic %d core %d port %d mac %d") \
  X(MSG_WA_MODE, "Error:VK-drain-wrkarnd: Port Mode%d is not supported for asic %d core %d port %d mac %d") \
  X(MSG_WA_KVRN,                                                                                            \
    "DBG:VK-drain-wrkarnd: Executing KVRN drain enable, asic %d core %d port %d mac %d portmode %d")        \
  X(MSG_WA_KVRN_FAILED,                                                                                     \
    "Error:VK-drain-wrkarnd: TEV EPF NIF KVRN draining failed, asic %d core %d port %d mac %d "             \
    "rc %d")                                                                                                \
  X(MSG_WA_GE,                                                                                              \
    "DBG:VK-drain-wrkarnd: Executing GE drain enable, asic %d core %d port %d mac %d portmode %d")          \
  X(MSG_WA_GE_FAILED,                                                                                       \
    "Error:VK-drain-wrkarnd: TEV EPF NIF GE draining failed, asic %d core %d port %d mac %d rc "            \
    "%d")                                                                                                   \
  X(MSG_PAUSE_SPEED, "Error:NIF cfg_pause_timer unsupported speed: asic %d core %d port %d speed %llu")     \
  X(MSG_LED, "DBG:dev_port led set: led_num: %d subled %dnum_leds %d blink_period: %d led_state: %d\n")     \
  X(MSG_LED_STATE, "Error:dev_port led set: Invalid LED stateled_state: %d\n")                              \
  X(MSG_SCRATCH_OK, "DBG:Dev port Scratch Reg Test Success:test_pattern: %x read_pattern: %x\n")            \
  X(MSG_SCRATCH_BAD, "Error:Dev port Scratch Reg Error:test_pattern: %x read_pattern: %x\n")                \
  X(MSG_I2C_CLK, "NOTICE:Port %d asic_num %d mac_port %d i2c bus %d set the i2cclk %d ")                    \
  X(MSG_I2C_RESET, "NOTICE:Port %d asic_num %d mac_port %d i2c bus %d set the i2c controler %d ")
VTLOG_MESSAGES(maint_msgs, MAINT_MSGS)

constexpr u32 kMultiGig = 1;  // the NUG drain of a KVRN port
constexpr u32 kDrainRounds = 1000;
constexpr u32 kScratchPattern = 0xABCD;
constexpr u32 kScratchWaitUs = 1000;
constexpr u32 kGePauseSpeed = 1000;
constexpr u32 kI2cAsic = 0;  // the module I2C channels are all on ASIC 0

static_assert(sizeof(nif_mac_tx_stats) == 456 && sizeof(nif_mac_rx_stats) == 304);

// ---------------------------------------------------------------------------
// Statistics

// Commands 14 and 15: the counters of the low byte of the MAC port, copied
// to the caller only after a good read.
template <typename Record, tev_status (*Read)(u32, u32, u32, u32, Record*)>
u32 statistics(cmd& c) {
  if (!c.in) {
    *c.out = DEV_PORT_BAD_ARGUMENT;
    return 0;
  }
  Record record{};
  const tev_status st = Read(c.asic(), c.core(), 0, c.port() & 0xff, &record);
  if (st == ERR_ASIC_SW_OK) std::memcpy(c.in, &record, sizeof record);
  *c.out = dev_port_ret_code(st);
  return 0;
}

// ---------------------------------------------------------------------------
// FIFO drains

// Command 69: every port answers that the drain workaround is needed.
u32 drain_query(cmd& c) {
  if (!c.in) {
    *c.out = DEV_PORT_DRIVER_FAILED;
    return 0;
  }
  *c.bytes() = 1;
  dp::trace(maint_msgs, MSG_DRAIN_QUERY, c.asic(), c.core(), c.port());
  *c.out = DEV_PORT_OK;
  return 0;
}

u32 end_kvrn_drain(const cmd& c) {
  return dev_port_nug_drain_port_fifo(&c.m, c.asic(), c.core(), 0, c.port(), c.context() & 0xffff, kMultiGig,
                                      0);
}

// Command 70: the port's FIFO back in service after a transceiver insertion.
u32 xcvr_inserted(cmd& c) {
  if (!c.ge()) {
    *c.out = end_kvrn_drain(c);
    return 0;
  }
  const u32 asic = c.asic(), core = c.core(), port = c.port();
  if (c.mode() == kSgmii) *c.out = tev_nif_mackvrn_enadis_txbuffer_drain(asic, core, 0, port, 0);
  const tev_status depth =
      tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(asic, core, 0, port, c.context());
  if (depth != ERR_ASIC_SW_OK) dp::trace(maint_msgs, MSG_XCVR_DEPTH, asic, core, port);
  const tev_status fill = tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, c.context(), 1);
  if (depth == ERR_ASIC_SW_OK && fill == ERR_ASIC_SW_OK) {
    *c.out = DEV_PORT_OK;
    return 0;
  }
  dp::trace(maint_msgs, MSG_XCVR_FILL, asic, core, port);
  *c.out = dev_port_ret_code(depth | fill);
  return 0;
}

// Commands 71 and 143: drain the port's FIFO, turning fill on afterwards
// when the flag says so.
u32 drain_fifo(cmd& c) {
  const u32 asic = c.asic(), core = c.core(), port = c.port();
  if (!drainable(c)) {
    dp::trace(maint_msgs, MSG_DRAIN_MODE, c.mode(), asic, core, port);
    *c.out = DEV_PORT_BAD_ARGUMENT;
  } else if (c.kvrn()) {
    dp::trace(maint_msgs, MSG_KVRN_DRAIN, asic, core, port, c.mode());
    const u32 st =
        dev_port_nug_drain_port_fifo(&c.m, asic, core, 0, port, c.context() & 0xffff, kMultiGig, kWrite);
    if (st != DEV_PORT_OK) dp::trace(maint_msgs, MSG_KVRN_DRAIN_FAILED, asic, core, port);
    *c.out = st;
  } else {
    dp::trace(maint_msgs, MSG_GE_DRAIN, asic, core, port, c.mode());
    const tev_status st =
        tev_nif_mac_epf_fifo_force_drain_enable_ge_port(asic, core, 0, port, c.context(), c.flag);
    *c.out = dp::mapped(st, maint_msgs, MSG_GE_DRAIN_FAILED, asic, core, port);
  }
  if (c.m.speed == kSpeed62 || c.mode() == kSxi4) end_kvrn_drain(c);
  return 0;
}

// Command 159: EPF fill on when the request's second word is set.
u32 fill_on(cmd& c) {
  const dev_port_mac_fill_req& req = *c.record<dev_port_mac_fill_req>();
  if (!req.enable) return 0;
  const u32 context = c.context() & 0xff;
  const tev_status st = tev_nif_mac_epf_info_set_fill_enable(c.asic(), c.core(), 0, context, 1);
  *c.out = dp::mapped(st, maint_msgs, MSG_FILL, c.asic(), c.core(), context, st);
  return 0;
}

// The forced drain of a KVRN or a GE MAC port, with its traces.
struct forced_drain {
  tev_status (*op)(u32 asic, u32 core, u32 tla, u32 mac, u32 context, u32 refill);
  unsigned executing, failed;
};
const forced_drain kKvrnForcedDrain{tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port, MSG_WA_KVRN,
                                    MSG_WA_KVRN_FAILED};
const forced_drain kGeForcedDrain{tev_nif_mac_epf_fifo_force_drain_enable_ge_port, MSG_WA_GE,
                                  MSG_WA_GE_FAILED};

// One round of the drain workaround: whether the rounds end here, and with
// which status.
struct round_end {
  bool ended;
  tev_status status;
};
round_end drain_round(const cmd& c, const dev_port_mac_drain_req& req) {
  const u32 asic = c.asic(), core = c.core(), port = c.port(), egress = req.egress_port;
  // The driver only ever sets the word: it starts clear each round.
  u32 needed = 0;
  if (tev_status st = tev_qim_aqm_drain_needed(asic, core, egress, 0, c.context(), &needed))
    return {true, st};
  if (!needed) {
    dp::trace(maint_msgs, MSG_WA_NOT_NEEDED, asic, core, egress, port);
    return {true, ERR_ASIC_SW_OK};
  }
  if (!drainable(c)) {
    dp::trace(maint_msgs, MSG_WA_MODE, c.mode(), asic, core, egress, port);
    return {true, ERR_ASIC_SW_INVALID_PARAM};
  }
  const forced_drain& d = c.kvrn() ? kKvrnForcedDrain : kGeForcedDrain;
  dp::trace(maint_msgs, d.executing, asic, core, egress, port, c.mode());
  if (tev_status st = d.op(asic, core, 0, port, c.context(), req.fill_after != 0)) {
    dp::trace(maint_msgs, d.failed, asic, core, egress, port, st);
    return {true, st};
  }
  return {false, ERR_ASIC_SW_OK};
}

// Command 160: AQM fill off, forced drains until the port's FIFO and queues
// are empty (at most 1000 rounds), then AQM fill and EPF fill back.
u32 drain_workaround(cmd& c) {
  const dev_port_mac_drain_req req = *c.record<dev_port_mac_drain_req>();
  const u32 asic = c.asic(), core = c.core();
  if (tev_status st = tev_enable_disable_aqm_fillen_per_port(asic, core, req.egress_port, 0)) {
    *c.out = dp::mapped(st, maint_msgs, MSG_WA_AQM, asic, core, req.egress_port, st);
    return 0;
  }
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 round = 0; round < kDrainRounds; ++round) {
    const round_end end = drain_round(c, req);
    if (end.ended) {
      st = end.status;
      break;
    }
  }
  st |= tev_enable_disable_aqm_fillen_per_port(asic, core, req.egress_port, 1);
  st |= tev_nif_mac_epf_info_set_fill_enable(asic, core, 0, c.context(), req.fill_after != 0);
  *c.out = dev_port_ret_code(st);
  return 0;
}

// ---------------------------------------------------------------------------
// EEE and pause timers

// Command 73: the LPI timers of the port's speed class.
u32 eee_timers(cmd& c) {
  constexpr u32 k10gCodes = 0x88;  // speed codes 3 and 7; 0 to 2 and 4 to 6 are GE
  constexpr u32 kMaxSpeedCode = 7;
  if (c.value > kMaxSpeedCode) {
    *c.out = DEV_PORT_BAD_ARGUMENT;
    return 0;
  }
  const nif_eee_timers timers{256, 256, 2048};
  const auto op = (k10gCodes >> c.value) & 1u ? tev_nif_port_eee_speed_10g_set_timers
                                              : tev_nif_port_eee_speed_1g_set_timers;
  *c.out = dev_port_ret_code(op(c.asic(), c.core(), c.port(), &timers));
  return 0;
}

// The pause-timer speeds (Mb/s) of the bit rates command 120 knows.
struct pause_rate {
  u64 bits_per_second;
  u32 mbps;
};
constexpr pause_rate kPauseRates[] = {
    {10000000ull, 10},     {100000000ull, 100},   {1000000000ull, 1000},
    {2500000000ull, 2500}, {5000000000ull, 5000}, {10000000000ull, 10000},
};

tev_status pause_timer(const cmd& c, u32 mbps) {
  return tev_nif_nru_update_pause_timer_control(c.asic(), c.core(), 0, c.port(), u64{mbps}, kWrite);
}

// Command 120: the pause timer of the bit rate at in.
u32 pause_by_rate(cmd& c) {
  u64 rate = 0;
  std::memcpy(&rate, c.in, sizeof rate);
  for (const pause_rate& r : kPauseRates) {
    if (r.bits_per_second != rate) continue;
    *c.out = dev_port_ret_code(pause_timer(c, r.mbps));
    return 0;
  }
  dp::trace(maint_msgs, MSG_PAUSE_SPEED, c.asic(), c.core(), c.port(), static_cast<unsigned long long>(rate));
  *c.out = DEV_PORT_BAD_ARGUMENT;
  return 0;
}

// Command 133: the pause timer of the value's speed (1000 on GE ports).
u32 pause_by_speed(cmd& c) { return pause_timer(c, c.ge() ? kGePauseSpeed : c.value); }

// ---------------------------------------------------------------------------
// LEDs, scratch test and diagnostic frames

// Command 126: every sub-LED off, then those of the state on.
u32 led_set(cmd& c) {
  const dev_port_mac_led_req req = *c.record<dev_port_mac_led_req>();
  dp::trace(maint_msgs, MSG_LED, u32{req.led}, u32{req.sub_led}, u32{req.sub_led_count}, req.blink_period,
            req.state);
  const dp::led_lights leds(req, c.asic());
  leds.all_off(c.out);
  if (leds.lit(c.out)) return 0;
  if (req.state == 3) {
    *c.out = leds.set(0, 1) | leds.set(1, 1);
  } else {
    dp::trace(maint_msgs, MSG_LED_STATE, req.state);
    *c.out = DEV_PORT_BAD_ARGUMENT;
  }
  return 0;
}

// Command 127: a pattern written to the NIF scratch register of the ASIC and
// core the request names and read back 1 ms later.
u32 scratch_test(cmd& c) {
  const dev_port_mac_scratch_req req = *c.record<dev_port_mac_scratch_req>();
  u32 pattern = kScratchPattern;
  if (tev_status st = tev_nif_scratch_reg_access(req.asic, req.core, 0, c.port(), 0, &pattern, kWrite)) {
    *c.out = dev_port_ret_code(st);
    return 0;
  }
  zt_usleep(kScratchWaitUs);
  u32 read = 0;
  if (tev_status st = tev_nif_scratch_reg_access(req.asic, req.core, 0, c.port(), 0, &read, kRead)) {
    *c.out = dev_port_ret_code(st);
    return 0;
  }
  // A mismatch is reported by the trace alone; the out word stays 0, as the
  // other ASICs' port objects answer it.
  dp::trace(maint_msgs, read == pattern ? MSG_SCRATCH_OK : MSG_SCRATCH_BAD, pattern, read);
  *c.out = DEV_PORT_OK;
  return 0;
}

tev_status olvd_loopback(cmd& c) {
  return tev_nif_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite);
}

// Command 100: diagnostic frames looped back in the MAC (and, on SGMII
// ports in sync or when turned off, at the PCS too).
u32 olvd_frame_loopback(cmd& c) {
  if (c.mode() == kSgmii) {
    u8 sync = 1;
    mac_sync(c, sync);
    if (sync || !c.flag)
      *c.out = tev_nif_pcs_near_end_loopback(c.asic(), c.core(), 0, c.lane(), &c.flag, kWrite, 0);
    *c.out = olvd_loopback(c);
  } else if (c.ge()) {
    *c.out = olvd_loopback(c);
  } else {
    *c.out =
        dev_port_ret_code(tev_nug_mac_olvdframe_loopback(c.asic(), c.core(), 0, c.port(), &c.flag, kWrite));
  }
  return 0;
}

// Command 101: the ASIC's diagnostic-frame matcher on or off.
u32 olvd_frame_match(cmd& c) {
  const olvd_frame_match_cfg on{0, 0xF0E0D0F0E0D00000ull, 0xFFFFFFFF00000000ull};
  const olvd_frame_match_cfg off{};
  return tev_olvd_frame_match(c.asic(), c.core(), c.flag ? &on : &off);
}

// ---------------------------------------------------------------------------
// Module I2C

// Commands 196 and 198 on a kordan-CR board (profile 8 or 14): the I2C
// channel of the port's module, whose clock override or controller reset
// takes the value at in. The out word is not written.
template <tev_status (*Op)(u32, u32, const u32*), unsigned Msg>
u32 module_i2c(cmd& c) {
  if (!sd::in_set(c.profile(), kSgmiiWaProfiles)) return 0;
  const u32 board = tolv_config_get_my_board_id();
  if (!tolv_config_is_kordancr_board_id(board)) return 0;
  const u32 lpn = tolv_config_get_kordancr_uplink_lpn_from_mac(board, c.asic() & 0xff, c.port());
  const u32 bus = tolv_config_get_port_i2c_bus_num(board, lpn) & 0xff;
  Op(kI2cAsic, bus, c.word());
  dp::trace(maint_msgs, Msg, lpn, c.asic(), c.port(), bus, c.value);
  return 0;
}

const command_row kMaintenanceRows[] = {
    {14, modes::any, arg::optional, statistics<nif_mac_tx_stats, tev_nif_mac_tx_stats0>, answer::own},
    {15, modes::any, arg::optional, statistics<nif_mac_rx_stats, tev_nif_mac_rx_stats0>, answer::own},
    {69, modes::any, arg::optional, drain_query, answer::own},
    {70, modes::any, arg::none, xcvr_inserted, answer::own},
    {71, modes::any, arg::flag, drain_fifo, answer::own},
    {143, modes::any, arg::flag, drain_fifo, answer::own},
    {159, modes::any, arg::buffer, fill_on, answer::own},
    {160, modes::any, arg::buffer, drain_workaround, answer::own},
    {73, modes::any, arg::word, eee_timers, answer::own},
    {74, modes::any, arg::word,
     [](cmd& c) -> u32 {
       return tev_nif_port_eee_set_config(c.asic(), c.core(), c.port() & 0xff, c.value != 0);
     },
     answer::mapped},
    {120, modes::any, arg::buffer, pause_by_rate, answer::own},
    {133, modes::any, arg::word, pause_by_speed, answer::raw},
    {126, modes::any, arg::buffer, led_set, answer::own},
    {127, modes::any, arg::buffer, scratch_test, answer::own},
    {100, modes::any, arg::flag, olvd_frame_loopback, answer::own},
    {101, modes::any, arg::flag, olvd_frame_match, answer::raw},
    {196, modes::any, arg::word, module_i2c<tev_i2c_remap_clk_override, MSG_I2C_CLK>, answer::own},
    {198, modes::any, arg::word, module_i2c<tev_i2c_remap_ip_reset, MSG_I2C_RESET>, answer::own},
};

}  // namespace

std::span<const command_row> maintenance_commands() { return kMaintenanceRows; }

}  // namespace nif
