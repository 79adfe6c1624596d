// The MAC port objects' command frame and the commands every variant runs the
// same way: statistics, EEE timers, pause timers by bit rate, LEDs, the
// scratch-register test, the NUG path reset, the auto-negotiation restart,
// the port FIFO fill and the drain workaround over the AQM queues.
#include "mac_cmd_kit.h"

#include <iterator>

#include "dev_port_mac_cmd.h"
#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "ztime.h"

namespace mac_cmd {
namespace {

// Each X entry pairs a message id with its text for kit_msgs. The "Error:" prefix traces at error
// level and "DBG:" at debug level.
#define KIT_MSGS(X)                                                                                         \
  X(MSG_NULL, "Error:dev port mac cmd dev_port_mac is null")                                                \
  X(MSG_NO_SERDES, "Error:dev port mac cmd dev_port_serdes is null")                                        \
  X(MSG_ENTRY, "DBG:dev port mac cmd %d for asic %d core %d mac %d serdes %d context %d portmode %d")       \
  X(MSG_TX_MODE, "Error:Get mac_tx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d")   \
  X(MSG_RX_MODE, "Error:Get mac_rx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d")   \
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
  X(MSG_TSA, "DBG:configuring tsa low fill value %u for: port %d asic %d core %d, ")                        \
  X(MSG_TBI, "DBG:Brenn TBI mode=%d asic port %d")                                                          \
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
  X(MSG_SCRATCH_BAD, "Error:Dev port Scratch Reg Error:test_pattern: %x read_pattern: %x\n")
VTLOG_MESSAGES(kit_msgs, KIT_MSGS)

constexpr u32 kDrainRounds = 1000;
// The scratch test writes this pattern and expects to read it back.
constexpr u32 kScratchPattern = 0xABCD;
constexpr u32 kScratchWaitUs = 1000;
// How long fault4 stays set in autoneg_restart before it is cleared.
constexpr u32 kFaultRestartUs = 100;

// copied() copies exactly sizeof the record into the caller's buffer. If the driver's statistics
// records change size, the build fails here, not at the caller.
static_assert(sizeof(nif_mac_tx_stats) == 456 && sizeof(nif_mac_rx_stats) == 304);

// A record read from the driver, copied to the caller only after a good read.
template <typename Record, tev_status (*Read)(u32, u32, u32, u32, Record*)>
u32 copied(const port& p, u32 mac, request& r) {
  // Without an input buffer, the status word is refused and the driver is never called. This needs
  // r.out to be set, which dispatch checks before running any row.
  if (!r.in) {
    *r.out = DEV_PORT_BAD_ARGUMENT;
    return 0;
  }
  Record record{};
  const tev_status st = Read(p.asic, p.core, 0, mac, &record);
  // The read goes into a zeroed local record, so a failed read leaves the caller's buffer
  // untouched.
  if (st == ERR_ASIC_SW_OK) std::memcpy(r.in, &record, sizeof record);
  *r.out = dev_port_ret_code(st);
  return 0;
}

// The forced drain of a KVRN or a GE MAC port, with its traces.
struct forced_drain {
  // The last argument asks for a refill after the drain; drain_round passes 1 when fill_after is
  // non-zero.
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
// Each round asks the AQM whether the egress port still needs a drain. A driver error ends the
// rounds with that status. A port that no longer needs a drain ends them with OK, and a mode with
// no FIFO kind ends them with an invalid-parameter status. Otherwise the FIFO is force-drained,
// and the rounds go on unless the drain fails.
round_end drain_round(const port& p, fifo kind, u32 mode, const dev_port_mac_drain_req& req) {
  const u32 egress = req.egress_port;
  // The driver only ever sets the word: it starts clear each round.
  u32 needed = 0;
  if (tev_status st = tev_qim_aqm_drain_needed(p.asic, p.core, egress, 0, p.context, &needed))
    return {true, st};
  if (!needed) {
    dp::trace(kit_msgs, MSG_WA_NOT_NEEDED, p.asic, p.core, egress, p.mac);
    return {true, ERR_ASIC_SW_OK};
  }
  if (kind == fifo::none) {
    dp::trace(kit_msgs, MSG_WA_MODE, mode, p.asic, p.core, egress, p.mac);
    return {true, ERR_ASIC_SW_INVALID_PARAM};
  }
  // Any kind other than none and kvrn is taken as GE.
  const forced_drain& d = kind == fifo::kvrn ? kKvrnForcedDrain : kGeForcedDrain;
  dp::trace(kit_msgs, d.executing, p.asic, p.core, egress, p.mac, mode);
  if (tev_status st = d.op(p.asic, p.core, 0, p.mac, p.context, req.fill_after != 0)) {
    dp::trace(kit_msgs, d.failed, p.asic, p.core, egress, p.mac, st);
    return {true, st};
  }
  return {false, ERR_ASIC_SW_OK};
}

// The pause-timer speeds (Mb/s) of the bit rates command 120 knows.
struct pause_rate {
  u64 bits_per_second;
  u32 mbps;
};
// Only exact bit rates match; for example, 2500000000 selects 2500 Mb/s, while 2400000000 matches
// no row.
constexpr pause_rate kPauseRates[] = {
    {10000000ull, 10},     {100000000ull, 100},   {1000000000ull, 1000},
    {2500000000ull, 2500}, {5000000000ull, 5000}, {10000000000ull, 10000},
};

// The GE hardware speed of the host's speed codes 0 to 6 (3 has none).
constexpr s8 kNoSpeed = -1;
// Host codes 0 and 4 both map to hardware speed 0, 1 and 5 to 1, and 2 and 6 to 2.
constexpr s8 kGeSpeeds[] = {0, 1, 2, kNoSpeed, 0, 1, 2};

}  // namespace

// Writes v into the command's object at the offset that kDescriptor.keeps gives for the field k.
// Width 1 stores the low byte. Width 4 stores the whole word through memcpy, so the offset need
// not be aligned. Any other width writes nothing.
void cmd::keep(field kept::*k, u32 v) const {
  const field f = kDescriptor.keeps.*k;
  auto* at = static_cast<unsigned char*>(this->at.object) + f.offset;
  if (f.width == sizeof(u8))
    *at = static_cast<u8>(v);
  else if (f.width == sizeof(u32))
    std::memcpy(at, &v, sizeof v);
}

// The byte starts as start, is read through prop, and is handed to the caller even if the read
// fails. The driver's status is returned so the row can map it.
tev_status byte_to_word(tev_status (*op)(u32, u32, u32, u32, u8*, u32, u32), const cmd& c, u8 start) {
  u8 b = start;
  const tev_status st = prop(op, c, c.port(), &b, kRead);
  c.give_byte(b);
  return st;
}

// The search runs over the variant's own tables first, then all_rows, then nug_rows, and nug_rows
// only when the descriptor has nug set. A row matches when its code is equal and its set is
// group::any or one this command belongs to. The first match wins, so an own row hides a shared
// row with the same code.
const row* find(const cmd& c, u32 code) {
  const auto in = [&](std::span<const row> rows) -> const row* {
    for (const row& r : rows)
      if (r.code == code && (r.set == group::any || c.is(r.set))) return &r;
    return nullptr;
  };
  for (std::span<const row> rows : kDescriptor.own)
    if (const row* r = in(rows)) return r;
  if (const row* r = in(all_rows())) return r;
  return kDescriptor.nug ? in(nug_rows()) : nullptr;
}

namespace {

void run(const row& r, cmd& c) {
  // For a word argument, the first input word becomes c.value; a flag or a word also puts the
  // first input byte into c.flag.
  if (r.in == arg::word) std::memcpy(&c.value, c.in, sizeof c.value);
  if (r.in == arg::flag || r.in == arg::word) c.flag = *c.bytes();
  const u32 result = r.op(c);
  // raw and nug store the op's result as it is, and mapped passes it through dev_port_ret_code.
  // With own, the op has already written the status word itself.
  switch (r.out) {
    case answer::raw:
    case answer::nug:
      *c.out = result;
      break;
    case answer::mapped:
      *c.out = dev_port_ret_code(result);
      break;
    case answer::own:
      break;
  }
  // A row with no kept field, or whose field has width 0 in this descriptor, keeps nothing.
  if (!r.keeps || !(kDescriptor.keeps.*r.keeps).width) return;
  // A kept byte is the first byte at in, a kept word the word.
  c.keep(r.keeps, (kDescriptor.keeps.*r.keeps).width == sizeof(u8) ? u32{*c.bytes()} : *c.word());
}

}  // namespace

// A code with no row gets the slot's answer. With reply ok, the caller always gets DEV_PORT_OK and
// the real status is only in the status word. Any other reply returns the status word's final
// value.
u32 dispatch(cmd& c, u32 code, slot_answer reply) {
  const row* r = find(c, code);
  if (!r) return dp::unanswered(reply, c.out);
  // Every command answers through the status word: without one it cannot run.
  if (!c.out) return DEV_PORT_BAD_ARGUMENT;
  // Only arg::none and arg::optional rows may run without an input; any other row is refused here
  // without calling its op.
  if (!c.in && r->in != arg::none && r->in != arg::optional)
    *c.out = DEV_PORT_BAD_ARGUMENT;  // the command's value or buffer is missing: no access
  else
    run(*r, c);
  return reply == slot_answer::ok ? u32{DEV_PORT_OK} : *c.out;
}

// Traces once and returns true, so the caller can stop before touching the object.
bool null_object(const void* obj) {
  if (obj) return false;
  dp::trace(kit_msgs, MSG_NULL);
  return true;
}

bool null_partner(const void* serdes) {
  if (serdes) return false;
  dp::trace(kit_msgs, MSG_NO_SERDES);
  return true;
}

void trace_entry(u32 code, u32 asic, u32 core, u32 mac, u32 lane, u32 context, u32 mode) {
  dp::trace(kit_msgs, MSG_ENTRY, code, asic, core, mac, lane, context, mode);
}

// Both traces name the unsupported mode and the port; the callers pass the refusal on.
u32 tx_enable_unsupported(const port& p, u32 mode) {
  dp::trace(kit_msgs, MSG_TX_MODE, mode, p.asic, p.core, p.mac);
  return DEV_PORT_BAD_ARGUMENT;
}
u32 rx_enable_unsupported(const port& p, u32 mode) {
  dp::trace(kit_msgs, MSG_RX_MODE, mode, p.asic, p.core, p.mac);
  return DEV_PORT_BAD_ARGUMENT;
}

// The lane number splits into an NUG index from bit 3 upward and a lane from the low 3 bits; for
// example, lane 19 gives NUG 2, lane 3. The driver's raw status goes into the status word without
// mapping.
u32 release_pcs_rx(const port& p, u16 nug_mode, request& r) {
  *r.out = tev_nug_pcs_rx_lane_reset(p.asic, p.core, (p.lane >> 3) & 0xff, p.lane & 7, nug_mode, 0);
  return 0;
}

u32 eee_capability(const port& p, request& r) {
  u8 capable = 0;
  // The capability byte goes back through give_byte, and the driver status is returned for the row
  // to map.
  const tev_status st = tev_nif_port_eee_get_capability(p.asic, p.core, p.mac & 0xff, &capable);
  r.give_byte(capable);
  return st;
}

// The statistics are those of the low byte of the MAC port.
u32 tx_statistics(const port& p, request& r) {
  return copied<nif_mac_tx_stats, tev_nif_mac_tx_stats0>(p, p.mac & 0xff, r);
}
u32 rx_statistics(const port& p, request& r) {
  return copied<nif_mac_rx_stats, tev_nif_mac_rx_stats0>(p, p.mac & 0xff, r);
}
u32 cpe_record(const port& p, request& r) {
  return copied<nif_cpe_status_record, tev_nif_mac_get_cpe_status>(p, p.mac, r);
}

u32 eee_timers(const port& p, request& r) {
  constexpr u32 k10gCodes = 0x88;  // speed codes 3 and 7; 0 to 2 and 4 to 6 are GE
  constexpr u32 kMaxSpeedCode = 7;
  // Codes 0 to 7 are taken; for example, 3 gives (0x88 >> 3) & 1 = 1, so the 10G setter, and 5
  // gives 0, so the 1G setter.
  if (r.value > kMaxSpeedCode) {
    *r.out = DEV_PORT_BAD_ARGUMENT;
    return 0;
  }
  const nif_eee_timers timers{256, 256, 2048};
  const auto op = (k10gCodes >> r.value) & 1u ? tev_nif_port_eee_speed_10g_set_timers
                                              : tev_nif_port_eee_speed_1g_set_timers;
  *r.out = dev_port_ret_code(op(p.asic, p.core, p.mac, &timers));
  return 0;
}

tev_status pause_timer(const port& p, u32 mbps) {
  return tev_nif_nru_update_pause_timer_control(p.asic, p.core, 0, p.mac, u64{mbps}, kWrite);
}

u32 pause_by_rate(const port& p, request& r) {
  u64 rate = 0;
  // The first eight input bytes are read as the bit rate.
  std::memcpy(&rate, r.in, sizeof rate);
  for (const pause_rate& pr : kPauseRates) {
    if (pr.bits_per_second != rate) continue;
    *r.out = dev_port_ret_code(pause_timer(p, pr.mbps));
    return 0;
  }
  dp::trace(kit_msgs, MSG_PAUSE_SPEED, p.asic, p.core, p.mac, static_cast<unsigned long long>(rate));
  *r.out = DEV_PORT_BAD_ARGUMENT;
  return 0;
}

// The LED's own ASIC is used only when the request sets asic_override. Sub-LEDs 0 to
// sub_led_count-1 are switched off first, and the status word keeps the last of those statuses.
// State 0 leaves them all off. States 1 and 2 light sub_led. State 3 lights sub-LEDs 0 and 1, with
// their statuses ORed, but only when both is true. Any other state returns false with the LEDs
// already off.
bool light_leds(u32 port_asic, const dev_port_mac_led_req& req, bool both, u32* out) {
  const u32 asic = req.asic_override ? req.asic : port_asic;
  const auto led = [&](u32 sub, u32 on) {
    return dev_port_ret_code(tev_bsp_led_control_common(asic, req.led, sub, req.level, on, req.blink_period));
  };
  for (u32 sub = 0; sub < req.sub_led_count; ++sub) *out = led(sub, 0);
  switch (req.state) {
    case 0:
      return true;
    case 1:
    case 2:
      *out = led(req.sub_led, 1);
      return true;
    case 3:
      if (!both) return false;
      *out = led(0, 1) | led(1, 1);
      return true;
    default:
      return false;
  }
}

u32 led_set(const port& p, request& r) {
  // The request is copied out of the input before it is traced and used.
  const dev_port_mac_led_req req = *r.record<dev_port_mac_led_req>();
  dp::trace(kit_msgs, MSG_LED, u32{req.led}, u32{req.sub_led}, u32{req.sub_led_count}, req.blink_period,
            req.state);
  if (!light_leds(p.asic, req, true, r.out)) {
    dp::trace(kit_msgs, MSG_LED_STATE, req.state);
    *r.out = DEV_PORT_BAD_ARGUMENT;
  }
  return 0;
}

// The pattern is written to the NIF scratch register of the ASIC and core
// the request names and read back 1 ms later.
u32 scratch_test(const port& p, request& r) {
  const scratch_traces kit{kit_msgs, MSG_SCRATCH_OK, MSG_SCRATCH_BAD};
  // A variant that supplies its own scratch traces gets its messages; otherwise the kit's are
  // used.
  const scratch_traces& traces = kDescriptor.scratch ? *kDescriptor.scratch : kit;
  const dev_port_mac_scratch_req req = *r.record<dev_port_mac_scratch_req>();
  u32 pattern = kScratchPattern;
  // If the write fails, the mapped status is returned and the read-back is skipped.
  if (tev_status st = tev_nif_scratch_reg_access(req.asic, req.core, 0, p.mac, 0, &pattern, kWrite)) {
    *r.out = dev_port_ret_code(st);
    return 0;
  }
  zt_usleep(kScratchWaitUs);
  u32 read = 0;
  if (tev_status st = tev_nif_scratch_reg_access(req.asic, req.core, 0, p.mac, 0, &read, kRead)) {
    *r.out = dev_port_ret_code(st);
    return 0;
  }
  // A mismatch is reported by the trace alone; the status word stays 0 on
  // every ASIC's port objects.
  dp::trace(traces.table, read == pattern ? traces.ok : traces.bad, pattern, read);
  *r.out = DEV_PORT_OK;
  return 0;
}

// The releases after the restart are not reported.
u32 nug_path_reset(const port& p, u16 nug_mode, request& r) {
  const u32 nug = (p.lane >> 3) & 0xff, lane = p.lane & 7;
  // The MAC number splits into an NUG index from bit 5 upward and a lane from the low 5 bits; for
  // example, MAC 70 gives NUG 2, lane 6.
  const u32 mac_nug = (p.mac >> 5) & 0xff, mac_lane = p.mac & 31;
  *r.out |= dev_port_ret_code(tev_nug_lane_assert_reset(p.asic, p.core, nug, lane, nug_mode));
  *r.out |= dev_port_ret_code(tev_nug_mac_ctrl_txen(p.asic, p.core, mac_nug, mac_lane, 0));
  *r.out |= dev_port_ret_code(tev_nug_mac_ctrl_rxen(p.asic, p.core, mac_nug, mac_lane, 0));
  // With value 0 the path is only put into reset and disabled. A non-zero value also starts the
  // partner and then releases the lane and the MAC.
  if (!r.value) return 0;
  *r.out = dev_port_start(p.partner);
  tev_nug_lane_deassert_reset(p.asic, p.core, nug, lane, nug_mode);
  tev_nug_mac_ctrl_txen(p.asic, p.core, mac_nug, mac_lane, 1);
  tev_nug_mac_ctrl_rxen(p.asic, p.core, mac_nug, mac_lane, 1);
  return 0;
}

// The status word ends with the clearing write's status.
u32 autoneg_restart(const port& p, request& r) {
  u8 restart = static_cast<u8>(r.value);
  *r.out = tev_nif_autoneg_restart(p.asic, p.core, 0, p.mac, &restart, kWrite, 0);
  const u8 on = 1, off = 0;
  *r.out = tev_nif_exception_fault4(p.asic, p.core, 0, p.mac, &on, kWrite);
  zt_usleep(kFaultRestartUs);
  *r.out = tev_nif_exception_fault4(p.asic, p.core, 0, p.mac, &off, kWrite);
  return 0;
}

u32 fill_on(const port& p, request& r) {
  const dev_port_mac_fill_req& req = *r.record<dev_port_mac_fill_req>();
  // With enable 0, the function returns without writing the status word.
  if (!req.enable) return 0;
  // Only the context's low byte reaches the driver and the trace.
  const u32 context = p.context & 0xff;
  const tev_status st = tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, 0, context, 1);
  *r.out = dp::mapped(st, kit_msgs, MSG_FILL, p.asic, p.core, context, st);
  return 0;
}

// AQM fill is switched off for the egress port, and then the drain rounds run, up to kDrainRounds.
// Rounds that never end leave the status at OK. Afterwards AQM fill is switched back on and EPF
// fill is set from fill_after. Their statuses are ORed with the rounds' status, so a failure at
// any of the three steps maps to a failing code.
u32 drain_workaround(const port& p, fifo kind, u32 mode, request& r) {
  const dev_port_mac_drain_req req = *r.record<dev_port_mac_drain_req>();
  // If the disable fails, nothing else runs and AQM fill is not turned back on.
  if (tev_status st = tev_enable_disable_aqm_fillen_per_port(p.asic, p.core, req.egress_port, 0)) {
    *r.out = dp::mapped(st, kit_msgs, MSG_WA_AQM, p.asic, p.core, req.egress_port, st);
    return 0;
  }
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 round = 0; round < kDrainRounds; ++round) {
    const round_end end = drain_round(p, kind, mode, req);
    if (end.ended) {
      st = end.status;
      break;
    }
  }
  st |= tev_enable_disable_aqm_fillen_per_port(p.asic, p.core, req.egress_port, 1);
  st |= tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, 0, p.context, req.fill_after != 0);
  *r.out = dev_port_ret_code(st);
  return 0;
}

u32 drain_query(const port& p, request& r) {
  *r.bytes() = 1;
  dp::trace(kit_msgs, MSG_DRAIN_QUERY, p.asic, p.core, p.mac);
  *r.out = DEV_PORT_OK;
  return 0;
}

u32 xcvr_inserted(const port& p, bool ge, bool sgmii, nug_drain nug, request& r) {
  // Non-GE ports hand over to the variant's NUG drain with 0, and its result becomes the status
  // word.
  if (!ge) {
    *r.out = nug(p, 0);
    return 0;
  }
  // On SGMII this disables the transmit-buffer drain. Its status is later replaced by the depth
  // and fill outcome.
  if (sgmii) *r.out = tev_nif_mackvrn_enadis_txbuffer_drain(p.asic, p.core, 0, p.mac, 0);
  const tev_status depth =
      tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero(p.asic, p.core, 0, p.mac, p.context);
  if (depth != ERR_ASIC_SW_OK) dp::trace(kit_msgs, MSG_XCVR_DEPTH, p.asic, p.core, p.mac);
  // Fill is enabled even when the depth check failed. Both statuses are ORed into the mapped
  // failure code.
  const tev_status fill = tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, 0, p.context, 1);
  if (depth == ERR_ASIC_SW_OK && fill == ERR_ASIC_SW_OK) {
    *r.out = DEV_PORT_OK;
    return 0;
  }
  dp::trace(kit_msgs, MSG_XCVR_FILL, p.asic, p.core, p.mac);
  *r.out = dev_port_ret_code(depth | fill);
  return 0;
}

u32 forced_drain(const port& p, fifo kind, u32 mode, nug_drain nug, request& r) {
  // Mode none is refused. KVRN ports use the variant's NUG drain with 1. GE ports use the driver,
  // enabling or disabling by the first input byte.
  switch (kind) {
    case fifo::none:
      dp::trace(kit_msgs, MSG_DRAIN_MODE, mode, p.asic, p.core, p.mac);
      *r.out = DEV_PORT_BAD_ARGUMENT;
      break;
    case fifo::kvrn: {
      dp::trace(kit_msgs, MSG_KVRN_DRAIN, p.asic, p.core, p.mac, mode);
      const u32 st = nug(p, 1);
      if (st != DEV_PORT_OK) dp::trace(kit_msgs, MSG_KVRN_DRAIN_FAILED, p.asic, p.core, p.mac);
      *r.out = st;
      break;
    }
    case fifo::ge: {
      dp::trace(kit_msgs, MSG_GE_DRAIN, p.asic, p.core, p.mac, mode);
      const tev_status st =
          tev_nif_mac_epf_fifo_force_drain_enable_ge_port(p.asic, p.core, 0, p.mac, p.context, r.flag);
      *r.out = dp::mapped(st, kit_msgs, MSG_GE_DRAIN_FAILED, p.asic, p.core, p.mac);
      break;
    }
  }
  return 0;
}

u32 frame_match(const port& p, request& r) {
  const olvd_frame_match_cfg on{0, 0xF0E0D0F0E0D00000ull, 0xFFFFFFFF00000000ull};
  const olvd_frame_match_cfg off{};
  // A non-zero flag installs the fixed match settings; zero installs a zero-filled one. The raw
  // driver status is returned for the row to map.
  return tev_olvd_frame_match(p.asic, p.core, r.flag ? &on : &off);
}

u32 tsa_low_fill(const port& p, request& r) {
  const tev_status st = tev_nif_kvrn_ena_dis_tsa_low_fill(p.asic, p.core, p.mac, r.flag);
  // The trace records the flag whatever the driver answered.
  dp::trace(kit_msgs, MSG_TSA, u32{r.flag}, p.mac, p.asic, p.core);
  return st;
}

u32 tbi_mode(const port& p, bool kept_off, request& r) {
  u8 mode = r.flag;
  // With kept_off, mode 0 is written and traced, whatever the flag says.
  if (kept_off) {
    mode = 0;
    dp::trace(kit_msgs, MSG_TBI, 0u, p.mac);
  }
  return tev_nif_autoneg_tbi_mode(p.asic, p.core, 0, p.mac, &mode, kWrite, 0);
}

bool ge_speed(u32 host_code, u32& hw) {
  // Out-of-range codes and code 3 return false and leave hw untouched; for example, host code 5
  // gives hw 1.
  if (host_code >= std::size(kGeSpeeds) || kGeSpeeds[host_code] == kNoSpeed) return false;
  hw = static_cast<u32>(kGeSpeeds[host_code]);
  return true;
}

}  // namespace mac_cmd
