// Profile- and board-specific corrections around the lane set-up: the lane
// fix at bring-up, the NIF channel reset, the rcode repair, and the hooks the
// transmit and receive set-up call (coupling fix, transmit override, LOT
// thresholds, sweep ranges, configuration variables).
#include <cstring>

#include "pardo.h"
#include "sd_kit.h"
#include "tev/ports.h"
#include "ztime.h"

namespace {

// Each entry pairs a message id with its printf-style format. The %d and %s fields must match the
// arguments passed with that id to trace below; MSG_WA_FAILED, for example, takes one lane number.
#define WA_MSGS(X)                                                                                      \
  X(MSG_WA_FAILED, "Failed to apply serdes lane WA for lane %d")                                        \
  X(MSG_WA_APPLY, "Applying serdes lane WA for lane %d")                                                \
  X(MSG_NO_HANDLE, "ETP etp_mod null \n")                                                               \
  X(MSG_TX_RESET, "Failed to set tx reset\n")                                                           \
  X(MSG_TX_SETUP, "Failed to set tx setup\n")                                                           \
  X(MSG_RX_RESET, "Failed to set rx reset\n")                                                           \
  X(MSG_TUNING, "Failed to set rx tuning control parameter\n")                                          \
  X(MSG_RX_SETUP, "Failed to set rx setup\n")                                                           \
  X(MSG_CHANNEL_RESET, "ETP Channel Reset failed for quad_id=%d quad_lane=%d")                          \
  X(MSG_COUPLING_NULL, "Rudiru serdes coupling workaround: failed with Rx CFG being Null")              \
  X(MSG_COUPLING_REV, "Rudiru serdes coupling workaround: failed while fetching the Board revision")    \
  X(MSG_COUPLING, "Rudiru serdes coupling workaround being applied for board revision: %s")             \
  X(MSG_OVERRIDE, "Rudiru serdes tx si param update for SIF internal asic:%d quad_lane: %dqaud_id: %d") \
  X(MSG_SWEEP, "Failed to change RX parameter sweeping range for quad %d lane %d")                      \
  X(MSG_SWEEP_PARAMS, "Invalid params while fetching TQ sweep params type:%d speed:%d")
VTLOG_MESSAGES(wa_msgs, WA_MSGS)

template <typename... Args>
void trace(sd::level lv, unsigned id, Args... args) {
  // Forwards to the kit's trace with this file's message table, so callers here pass only a level,
  // an id and that id's format arguments.
  sd::trace(lv, wa_msgs, id, args...);
}

// Load-time tuning control. g_tuning starts as a copy of it and the reset hook restores it, while
// the lane fix rewrites only force_pif_en.
constexpr etp_tuning_ctrl kTuningAtLoad{0xFFFFFFFFu, 200, 19000000, 0, static_cast<u32>(-4), 4, 0, 1, 2, 100};
etp_tuning_ctrl g_tuning = kTuningAtLoad;  // the lane fix leaves force_pif_en 0

// Two sweep ranges, applied one per kit call in this order by the profile-10 sweep-range hook.
constexpr etp_sweep_range kProfile10Sweeps[] = {{3, static_cast<u32>(-2), 2, 1, 0, 63}, {5, 4, 4, 1, 0, 63}};
constexpr etp_rx_cfg_var kProfile10CfgVar{static_cast<s8>(0xFF), 8, 0xFF};

// An empty buffer means no revision has been read yet, so a failed read is retried at the next
// coupling fix; the reset hook empties it again.
char g_revision[32];  // "VERSION_ID", read at the first coupling fix that finds it empty

// Registered at static initialisation; on reset it restores the load-time tuning control and
// forgets the cached revision, so the next coupling fix reads VERSION_ID again.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  g_tuning = kTuningAtLoad;
  std::memset(g_revision, 0, sizeof g_revision);
});

// The lane fix's NIF lane at kit speed 8.
constexpr u32 kWaSpeed = 8;
// Upper bound on the polls in wait_rx_ready; with 1 ms sleeps the wait is capped near 1 s plus the
// final 10 ms.
constexpr u32 kWaPolls = 1000;

// Fixed receive set-up for the lane fix; fields not named here stay zero from value
// initialisation.
etp_rx_setup_params wa_rx_setup() {
  etp_rx_setup_params rx{};
  rx.speed = kWaSpeed;
  rx.pll_sel = 1;
  rx.gray_mode_en = 1;
  rx.fir_main_tap = 3;
  rx.targ_shadow_0 = 64;
  rx.targ_shadow_1 = 16;
  rx.parallel_if = 3;
  rx.data_flip = 1;
  rx.term_op = 2;
  return rx;
}

// Polls the lane's receive status every 1 ms until it reads 0, at most 1000
// times, then waits 10 ms.
void wait_rx_ready(etp_module_handle* h, u32 lane) {
  // Stops at the first status of 0; after 1000 nonzero reads it gives up without reporting an
  // error and still waits 10 ms.
  for (u32 i = 0; i < kWaPolls && etp_rx_get_status(h, lane) != 0; ++i) zt_msleep(1);
  zt_msleep(10);
}

// A failing kit call of the lane fix: traced and answered.
bool failed(u32 status, unsigned msg) {
  // Status 0 is success; any other value is traced with msg, which takes no format arguments.
  if (status != 0) trace(sd::error, msg);
  return status != 0;
}

}  // namespace

extern "C" {

// Copied whole by norvane_rudiru_get_rx_sweep_params, which reports a count of 6 to match these
// six entries.
etp_sweep_range rx_sweep_4600_pam4[6] = {
    {4, 0, 3, 1, 0, 63}, {5, 0, 7, 1, 0, 63}, {6, 0, 3, 1, 0, 63},
    {7, 0, 3, 1, 0, 63}, {8, 0, 3, 1, 0, 63}, {9, 0, 3, 1, 0, 63},
};

// Brings one NIF lane up in order: transmit reset, transmit set-up, receive reset, then receive
// tuning and set-up. Returns 0 on success, 1 when no handle is found, and otherwise the first
// failing kit status.
u32 norvane_rudiru_serdes_lane_wa_apply(u32 profile, u32 asic, u32 core, u32 lane) {
  trace(sd::info, MSG_WA_APPLY, lane);
  u32 kind = 0;
  // 255 marks a value the lookup did not fill. If quad stays 255, no handle is fetched and the
  // call fails with 1.
  u8 quad = 255, quad_lane = 255, pll = 255;
  get_vendor_lane_params(profile, DEV_SERDES_NIF, static_cast<u8>(asic), core, static_cast<u16>(lane), &kind,
                         &quad, &quad_lane, &pll);
  etp_module_handle* h =
      quad == 255 ? nullptr : norvane_rudiru_get_module_handle(ETP_ID_NIF, 0, quad, asic, core);
  if (!h) {
    trace(sd::error, MSG_NO_HANDLE);
    return 1;
  }
  u32 st = etp_tx_reset(h, quad_lane);
  if (failed(st, MSG_TX_RESET)) return st;
  etp_tx_setup_params tx{};
  tx.speed = kWaSpeed;
  tx.pll_sel = 1;
  tx.gray_mode_en = 1;
  tx.parallel_if = 3;
  tx.data_flip = 1;
  // Taps come from the kit defaults for speed 8, matching tx.speed.
  sd::default_taps(kWaSpeed, tx.fir);
  st = etp_tx_setup(h, quad_lane, &tx, 0, 1);
  if (failed(st, MSG_TX_SETUP)) return st;
  st = etp_rx_reset(h, quad_lane);
  if (failed(st, MSG_RX_RESET)) return st;
  const etp_rx_setup_params rx = wa_rx_setup();
  // First pass runs with force_pif_en 1 and the second with 0, each waiting for the receiver. If
  // the first pass fails, g_tuning keeps force_pif_en 1 until the next call or reset.
  for (u32 force_pif : {1u, 0u}) {
    g_tuning.force_pif_en = force_pif;
    st = etp_rx_set_tuning_process_ctrl_param(h, quad_lane, &g_tuning);
    if (failed(st, MSG_TUNING)) return st;
    st = etp_rx_setup(h, quad_lane, &rx);
    if (failed(st, MSG_RX_SETUP)) return st;
    wait_rx_ready(h, quad_lane);
  }
  return 0;
}

// Only NIF profiles are fixed. Lane 5 is always fixed, and lane 2 only for profiles 9 and 12; for
// example, profile 9 does 5 then 2. A failure on lane 5 does not stop lane 2, and the result is
// the status of the last lane tried.
u32 norvane_rudiru_serdes_lane_workaround(u32 profile, u32 asic, u32 core) {
  // Without NIF quads there is no lane to fix.
  if (!sd::in_set(profile, sd::kNifProfiles)) return 0;
  u32 st = 0;
  for (u32 lane : {5u, 2u}) {
    if (lane == 2 && profile != 9 && profile != 12) break;
    st = norvane_rudiru_serdes_lane_wa_apply(profile, asic, core, lane);
    if (st != 0) trace(sd::error, MSG_WA_FAILED, lane);
  }
  return st;
}

// Asserts the channel reset, waits 1 ms, then deasserts it. Both calls run even if the first
// fails, and either failure returns 1. On success it waits 100 ms before returning 0.
u32 norvane_rudiru_serdes_channel_reset(u32 asic, u32 core, u32 quad, u32 lane) {
  const tev_status on = tev_nif_serdes_channel_reset(asic, core, 0, quad, lane, 1);
  zt_msleep(1);
  const tev_status off = tev_nif_serdes_channel_reset(asic, core, 0, quad, lane, 0);
  if (on != 0 || off != 0) {
    trace(sd::error, MSG_CHANNEL_RESET, quad, lane);
    return 1;
  }
  zt_msleep(100);
  return 0;
}

// Sets bits 0xF0 in the lane's register 0 only when the receive status is 5, 6 or 18. Returns 0 in
// every case, including when there is no handle or the register read fails.
u32 norvane_rudiru_serdes_rcode_workaround(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  u32 kind = 0;
  u8 quad = 255, quad_lane = 255, pll = 255;
  get_vendor_lane_params(profile, intf, static_cast<u8>(asic), core, static_cast<u16>(lane), &kind, &quad,
                         &quad_lane, &pll);
  // Uses the kind from the lookup rather than a fixed NIF id, and leaves the null check to the
  // next line.
  etp_module_handle* h = norvane_rudiru_get_module_handle(kind, 0, quad, asic, core);
  if (!h) return 0;
  const u32 status = etp_rx_get_status(h, quad_lane);
  if (status != 5 && status != 6 && status != 18) return 0;  // LOS, no signal, detecting
  const u32 reg = sd::lane_reg(quad_lane, 0);
  u32 v = 0;
  if (etp_quad_read_serdes_reg(h, reg, &v) == 0) etp_quad_write_serdes_reg(h, reg, v | 0xF0);
  return 0;
}

u32 dev_rudiru_serdes_rcode_workaround(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  return norvane_rudiru_serdes_rcode_workaround(profile, asic, core, lane, intf);
}

// Acts only in profile 14, setting term_op 3 for board revisions that begin with P1 or P2; other
// revisions leave rx untouched.
void norvane_rudiru_serdes_coupling_workaround(etp_rx_setup_params* rx) {
  if (norvane_rudiru_serdes_get_profile() != 14) return;
  if (!rx) {
    trace(sd::error, MSG_COUPLING_NULL);
    return;
  }
  if (!g_revision[0]) {
    pardo_getmonvar("VERSION_ID", g_revision, sizeof g_revision);
    // Keeps the cached revision terminated even when the read fills the whole buffer.
    g_revision[sizeof g_revision - 1] = 0;
    if (!g_revision[0]) {
      trace(sd::error, MSG_COUPLING_REV);
      return;
    }
  }
  // Compares only the first two characters, so a revision such as P10 also matches.
  if (std::strncmp(g_revision, "P1", 2) == 0 || std::strncmp(g_revision, "P2", 2) == 0) {
    trace(sd::notice, MSG_COUPLING, static_cast<const char*>(g_revision));
    rx->term_op = 3;
  }
}

// In profile 14, SIF lanes on asic 0 quad 1 or asic 1 quad 2 get the first five FIR taps replaced
// by zeros except the third, 45. The trace argument order follows the message's asic, lane, quad.
void norvane_rudiru_tx_si_param_override(u32 asic, u32 kind, u32 quad, u32 lane, etp_tx_setup_params* tx) {
  if (!tx || norvane_rudiru_serdes_get_profile() != 14 || kind != ETP_ID_SIF) return;
  if (!((asic == 0 && quad == 1) || (asic == 1 && quad == 2))) return;
  const s8 taps[5] = {0, 0, 45, 0, 0};
  std::memcpy(tx->fir, taps, sizeof taps);
  trace(sd::notice, MSG_OVERRIDE, asic, lane, quad);
}

// Finds the row for kind whose three speeds include speed. On a match it fills both outputs and
// returns 1; otherwise it returns 0 and leaves them unchanged. For example, OCI at speed 12 gives
// 1024 and 140, while NIF at speed 12 gives 0.
u32 norvane_rudiru_rx_lot_threshold_get(u32 kind, u32 speed, u32* upper, u32* lower) {
  struct row {
    u32 kind, speeds[3], upper, lower;
  };
  static const row rows[] = {{ETP_ID_NIF, {0, 9, 10}, 256, 256},
                             {ETP_ID_OCI, {2, 12, 14}, 1024, 140},
                             {ETP_ID_SLI, {2, 12, 14}, 1024, 140}};
  if (!upper || !lower) return 0;
  for (const row& r : rows) {
    if (r.kind != kind) continue;
    for (u32 s : r.speeds) {
      if (s != speed) continue;
      *upper = r.upper;
      *lower = r.lower;
      return 1;
    }
  }
  return 0;
}

u32 norvane_rudiru_serdes_lane_rx_sweep_range_setting(u32 asic, u32 core, u32 quad, u32 lane, u32 speed,
                                                      u32 kind) {
  // Applies only in profile 10 at speed 9 on NIF lanes. It always returns 0, and kit failures are
  // only traced.
  if (norvane_rudiru_serdes_get_profile() != 10 || speed != 9 || kind != ETP_ID_NIF) return 0;
  for (const etp_sweep_range& range : kProfile10Sweeps) {
    // The handle is looked up again for each range; the second range is applied even if the first
    // fails.
    etp_module_handle* h = norvane_rudiru_get_module_handle(kind, 0, quad, asic, core);
    if (etp_rx_set_parameter_sweep_range(h, lane, &range, 1) != 0) trace(sd::error, MSG_SWEEP, quad, lane);
  }
  return 0;
}

u32 norvane_rudiru_serdes_lane_rx_set_cfg_var(u32 asic, u32 core, u32 quad, u32 lane, u32 kind) {
  // Outside profile 10 the lane is untouched and 0 is returned; otherwise the result is the kit's
  // status.
  if (norvane_rudiru_serdes_get_profile() != 10) return 0;
  return etp_rx_set_cfg_var(norvane_rudiru_get_module_handle(kind, 0, quad, asic, core), lane,
                            &kProfile10CfgVar);
}

// OCI or SLI lanes at speeds 2, 12 or 14 get all six ranges, so out must hold six, and 1 is
// returned. Null outputs are traced, and every other case returns 0 without writing.
u32 norvane_rudiru_get_rx_sweep_params(u32 kind, u32 speed, etp_sweep_range* out, u32* count) {
  if (!out || !count) {
    trace(sd::error, MSG_SWEEP_PARAMS, kind, speed);
    return 0;
  }
  if ((kind != ETP_ID_OCI && kind != ETP_ID_SLI) || (speed != 2 && speed != 12 && speed != 14)) return 0;
  std::memcpy(out, rx_sweep_4600_pam4, sizeof rx_sweep_4600_pam4);
  *count = 6;
  return 1;
}

// These hooks have no effect here: the two void ones do nothing and the two u32 ones return 0.
void rudiru_serdes_lane_update_rx_d_dc_msb(u32, u32, u32, u32, u32, u32) {}
void rudiru_serdes_lane_update_tx_dcc_txpi(u32, u32, u32, u32, u32, u32) {}
u32 rudiru_serdes_rx_enable_parameter_sweep(etp_module_handle*, u32) { return 0; }
u32 rudiru_serdes_rx_set_post_tuning_process_ctrl_param(etp_module_handle*, u32, const etp_tuning_ctrl*) {
  return 0;
}

}  // extern "C"
