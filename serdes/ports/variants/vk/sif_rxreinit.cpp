// Repair of the internal stack links: measure the FEC status of both
// directions (link alignment, channel ready, uncorrectable errors over a
// window), tune the lanes of failing FEC sides in up to three passes,
// re-apply the receive initialisation of the SIF SerDes on the FEC lanes
// that still fail while their FEC sides are held in receive soft reset, and
// measure once more. The east direction belongs to the ASIC of stack port 2,
// the west direction to that of stack port 1.
#include "sif_kit.h"
#include "tev/core.h"
#include "ztime.h"

namespace {

// Each X entry pairs a message id with its printf-style text; the arguments passed with an id to
// dp::trace must match that text's conversions in count and order.
#define RXREINIT_MSGS(X)                                                                                     \
  X(MSG_2SIDES_NO_FEC_CORES, "Error:sif_rxreinit: Failed to get num_fec_cores")                              \
  X(MSG_UNCORR_FAILED,                                                                                       \
    "Error:sif_rxreinit: uncorrectable count access failed rc %d asic %d westbound %d fec %d")               \
  X(MSG_FEC_STATUS, "NOTICE:Internal serdes : zemeds fec tatus Asic %d  failed_mask 0x%x passed %d")         \
  X(MSG_2SIDES_FAILED, "Error:sif_rxreinit: internal fec status check rc = %d")                              \
  X(MSG_SOFT_RESET_NO_FEC_CORES, "Error:Fec rx soft reset: Failed to get num_fec_cores")                     \
  X(MSG_SOFT_RESET_MAP, "NOTICE:Fec rx soft reset: fecstatus_map is 0x%x")                                   \
  X(MSG_NO_FEC_CORES, "Error:check and rxreinit Internal: Failed to get num_fec_cores")                      \
  X(MSG_CHECK_FAILED, "Error:check and rxreinit internal: fecStatus check two sides failed rc = %d")         \
  X(MSG_ALL_PASSED,                                                                                          \
    "NOTICE:check and rxreinit Internal: fec status passed link alignment, channel ready and uncorrectable " \
    "checks, no tuning or rx-reinit needed")                                                                 \
  X(MSG_TUNE_MASK, "NOTICE:Serdes Fec channel tune: Asic %d westbound %d mask to tune %x ")                  \
  X(MSG_TUNE_FAILED,                                                                                         \
    "NOTICE:Sif Internal Port Tune status = %d asic %d westbound %d port mask 0x%x tune 0x%x")               \
  X(MSG_TUNE_DONE,                                                                                           \
    "NOTICE:Sif Internal Port Tune status is SUCCESS on asic %d westbound %d port_mask 0x%x tuned 0x%x")     \
  X(MSG_DFE_DONE,                                                                                            \
    "NOTICE:Sif Internal Port wait dfe status is SUCCESS on asic %d westbound %d port tuned 0x%x")           \
  X(MSG_DFE_FAILED, "NOTICE:Sif internal waitb dfe status = %d asic %d westbound %dport tuned 0x%x")         \
  X(MSG_SYNC_NO_FEC_CORES, "Error:sif_tune_sync_fec: Failed to get num_fec_cores")                           \
  X(MSG_PASS_FAILED, "Error:check and rxreinit internal: fec serdes rc %d asic %d westbound %d mask 0x%x")   \
  X(MSG_REINIT_MASK, "NOTICE:Sif Internal asic %d rxreinit mask = 0x%x")                                     \
  X(MSG_REINIT_MODE, "NOTICE:In RX init sequence mode on asic %d westbound %d, fecsatus 0x%x")               \
  X(MSG_REINIT_NO_PORTS, "Error:zmra sif serdes rxinit seq: Failed to get total sif ports")                  \
  X(MSG_NO_CORES, "Error:tev_get_asic_num_cores: failed to get the core count")                              \
  X(MSG_NO_ASIC_HANDLE, "Error:Failed to obtain handle for asic#%d")                                         \
  X(MSG_NO_VERSION, "Error:Failed to get platform asic version for asic#%d")                                 \
  X(MSG_HOLD_FAILED,                                                                                         \
    "Error:Failed to put FEC in reset and linkok intr disable mask, physical asic#%d, channel mask %x")      \
  X(MSG_NO_CHANNEL_MASK,                                                                                     \
    "Error:Failed to convert fecstatus mask to serdes channel mask, physical asic#%d, fecstatus mask %x "    \
    "channel mask %x")                                                                                       \
  X(MSG_REAPPLY,                                                                                             \
    "NOTICE:SerDes RX re-apply init seq workaround: Board (%04x); ASIC:  ver(%d) #(%d) serdes fecstatus "    \
    "mask "                                                                                                  \
    "0x(%x); channel mask 0x(%x)")                                                                           \
  X(MSG_RX_INIT, "DBG:Serdes Rx Init for lane %d")                                                           \
  X(MSG_RX_SYNC_FAILED, "Error:dev port cmd START_SERDES_RX_SYNC failed at sif index %d asic %d ")           \
  X(MSG_APPLY_STEP, "DBG:Applying sif serdes sequence for direction %d, lane %d:")                           \
  X(MSG_NOWAIT_FAILED, "Error:dev port cmd START_SERDES_NOWAIT_SYNC failed at sif index %d asic %d ")        \
  X(MSG_CHECK_READY, "DBG:Checking %s PHY READY for lane %d:")                                               \
  X(MSG_READY_FAILED, "Error:dev port cmd CHK_SERDES_TXRXRDY failed at sif index %d asic %d ")               \
  X(MSG_RELEASE_FAILED,                                                                                      \
    "Error:Failed to take FEC out of reset and linkok intr enable physical asic#%d, channel mask %x")        \
  X(MSG_REAPPLY_FAILED,                                                                                      \
    "Error:Failed to re-apply RX init sequence on Asic %d FecStatus in rx-reinit mode %xfecstatus %x")       \
  X(MSG_REINIT_FAILED, "Error:Apply serdes Rx reinit failed asic %d westbound %d fec %d")                    \
  X(MSG_REAPPLIED,                                                                                           \
    "NOTICE:Re-applied RX init sequence on Asic %d FecStatus in rx-reinit mode %x fecstatus %x")             \
  X(MSG_FINAL_FAILED,                                                                                        \
    "Error:check and rxreinit Internal: Aftr rx-reinit check status two sides failed rc = %d")               \
  X(MSG_FINAL_PASSED, "NOTICE:check and rxreinit Internal: After rx-reinit fec status check PASSED!! ")      \
  X(MSG_FINAL_FAILED_SIDES,                                                                                  \
    "Error:check and rxreinit Internal: After rx-reinit fec status check FAILED!! Eastbound %x Westbound "   \
    "%x ")
VTLOG_MESSAGES(reinit_msgs, RXREINIT_MSGS)

constexpr u32 kNoFecCoresCode = 22;
// These are per-FEC uncorrectable-count windows. The tuning rounds and the measure before the
// re-init use the 100 ms window, and the final measure uses the 1 s one. The window is slept once
// per FEC, so a direction with three FECs takes at least 300 ms or 3 s.
constexpr u32 kFastWindowUs = 100000;
constexpr u32 kFullWindowUs = 1000000;
// Settle time slept after every tuning pass and after every re-applied receive initialisation.
constexpr u32 kPassWaitUs = 100000;
// Gap between starting the no-wait sync on the selected lanes and checking their ready state.
constexpr u32 kRxSyncWaitUs = 175000;
// Number of measure-and-tune rounds before the failing directions fall through to the re-applied
// receive initialisation.
constexpr unsigned kTuningPasses = 3;

// The ASIC of a direction: east (0) is stack port 2's, west (1) stack port 1's.
u32 asic_of_direction(u32 d) {
  // Direction 0 (east) maps to stack port 2's ASIC; any other value is treated as west.
  return d == 0 ? tolv_config_get_stack_port2_asic(sif::board())
                : tolv_config_get_stack_port1_asic(sif::board());
}

// The nibble of a FEC status map: FEC k's byte, east the low nibble.
constexpr u32 map_nibble(u32 map, u32 k, u32 west) { return k < 4 ? (map >> (8 * k + 4 * west)) & 0xF : 0; }

// Uncorrectable errors of the direction's FECs over the window: the nibbles
// of the FECs that counted any, or whose counter could not be used.
u32 uncorrectable(u32 asic, u32 d, u32 c, u32 window_us) {
  // Each FEC below c is armed, left for the window, then read, one after another. Example with c =
  // 3 and only FEC 1 reporting a count: the result is sif::fec_nibble(1) alone.
  u32 failing = 0;
  for (u32 f = 0; f < c; ++f) {
    u32 count = 0;
    // On a failed arm the wait and the read are skipped, so st still holds the arm error.
    tev_status st = tev_sif_fec_set_uncorr_cnt(asic, 0, static_cast<u8>(f), static_cast<u8>(d), &count);
    if (st == ERR_ASIC_SW_OK) {
      zt_usleep(window_us);
      st = tev_sif_fec_get_uncorr_cnt(asic, 0, static_cast<u8>(f), static_cast<u8>(d), &count);
    }
    if (st != ERR_ASIC_SW_OK) dp::trace(reinit_msgs, MSG_UNCORR_FAILED, st, asic, d, f);
    // A counter that cannot be armed or read marks its FEC as failing, so an access error never
    // lets the direction pass.
    if (st != ERR_ASIC_SW_OK || count) failing |= sif::fec_nibble(f);
  }
  return failing;
}

// The FEC sides of the tuned lanes pulsed through receive soft reset.
void pulse_fec_sides(u32 asic, u32 d, u32 tuned) {
  // The FEC objects sit c per ASIC in dev_fec, with FEC k of an ASIC at index c * asic + k.
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(reinit_msgs, MSG_SYNC_NO_FEC_CORES);
    return;
  }
  // With no FEC objects the pulse is skipped without a trace.
  if (!dev_fec) return;
  const u32 code = d == 0 ? DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST : DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST;
  // Every selected FEC gets 1 before any gets 0, so all tuned sides are held together before the
  // release pass.
  for (u32 value : {1u, 0u})
    for (u32 k = 0; k < c; ++k) {
      // Only FECs whose nibble shares a bit with the tuned lanes are pulsed.
      if (!(sif::fec_nibble(k) & tuned)) continue;
      // Reloaded for every send because the command takes the value by pointer.
      u32 v = value;
      sif::send(dev_fec[c * asic + k], code, &v);
    }
}

// Holds the measurement of both directions, index 0 east and 1 west. The defaults matter: a
// direction the measure skips keeps passed 0 and every side bit set, so it is treated as failing.
struct two_sides {
  u8 passed[2] = {0, 0};
  u32 status[2] = {sif::kSideMask, sif::kSideMask};
};

// Tuning pass of a failing direction.
void tune_direction(u32 d, u32 mask) {
  // d + 1 is the direction numbering of the zmra SerDes calls, 1 for east and 2 for west.
  const u32 asic = asic_of_direction(d);
  dp::trace(reinit_msgs, MSG_TUNE_MASK, asic, d, mask);
  static const u8 kNoneInSync[6] = {};
  u32 tuned = 0;
  // mask names the failing FEC sides; tuned comes back with the lanes actually tuned, which may be
  // fewer than asked.
  u32 rc = zmra_serdes_sif_tune_lanes(asic, d + 1, mask, kNoneInSync, &tuned);
  if (rc)
    dp::trace(reinit_msgs, MSG_TUNE_FAILED, rc, asic, d, mask, tuned);
  else
    dp::trace(reinit_msgs, MSG_TUNE_DONE, asic, d, mask, tuned);
  // With nothing tuned, neither the DFE wait nor the FEC pulse runs. Otherwise rc is replaced by
  // the DFE result, so the pass error then reports the DFE wait rather than the tuning.
  if (tuned) {
    rc = zmra_serdes_sif_wait_dfe(asic, d + 1, tuned);
    if (rc)
      dp::trace(reinit_msgs, MSG_DFE_FAILED, rc, asic, d, tuned);
    else
      dp::trace(reinit_msgs, MSG_DFE_DONE, asic, d, tuned);
    pulse_fec_sides(asic, d, tuned);
  }
  // Slept whether or not anything was tuned, before the next measurement.
  zt_usleep(kPassWaitUs);
  if (rc) dp::trace(reinit_msgs, MSG_PASS_FAILED, rc, asic, d, mask);
}

// The SIF ports of a row whose FEC lanes a status map names: the west nibble
// of FEC k at bits 4k, the east nibble at bits 4c + 4k.
u32 channel_mask(u32 map, u32 c) {
  // Example with c = 3: map 0xF0 (west nibble of FEC 0) gives 0xF, and map 0xF00 (east nibble of
  // FEC 1) gives 0xF << 16 = 0xF0000.
  u32 mask = 0;
  for (u32 k = 0; k < c; ++k) {
    // Nibbles that would start at or past bit 32 are dropped instead of being shifted beyond the
    // word.
    if (4 * k < 32) mask |= map_nibble(map, k, 1) << (4 * k);
    if (4 * (c + k) < 32) mask |= map_nibble(map, k, 0) << (4 * (c + k));
  }
  return mask;
}

// A command to the selected SIF ports of a row: false when one answered
// outside what counts as done.
template <typename Trace>
bool to_channels(u32 row_first, u32 n, u32 channels, u32 asic, u32 code, bool (*ok)(u32), Trace trace,
                 unsigned failed) {
  // Each selected port gets the command even after an earlier one failed. The trace callback runs
  // before each send, and every failure is traced with its port index.
  bool all = true;
  // Bit i of channels selects port i of the row; ports at or beyond n, or past bit 31, are never
  // sent to.
  for (u32 i = 0; i < n && i < 32; ++i) {
    if (!(channels >> i & 1)) continue;
    trace(i);
    if (!ok(sif::send_dir(dev_sif[row_first + i], code, 0))) {
      dp::trace(reinit_msgs, failed, row_first + i, asic);
      all = false;
    }
  }
  return all;
}
// The strict check used for the no-wait sync; the RX sync and ready checks accept sif::done_or_4
// instead.
bool done(u32 st) { return st == DEV_PORT_OK; }

// The receive initialisation re-applied on the lanes of the map: 0, or
// non-zero when a step failed.
s32 reapply(u32 asic, u32 map) {
  // Order: hold the map's FEC sides in receive soft reset, start RX sync on the selected ports,
  // start the no-wait sync, wait, check ready, then release. Once the hold has succeeded, a failed
  // command step only sets f, so the later steps and the release still run.
  const s32 ports = zmra_serdes_get_sif_port_ct();
  if (ports == -1) {
    dp::trace(reinit_msgs, MSG_REINIT_NO_PORTS);
    return -1;
  }
  u8 cores = 0;
  if (tev_get_asic_num_cores(0, &cores) != ERR_ASIC_SW_OK) {
    dp::trace(reinit_msgs, MSG_NO_CORES);
    return -1;
  }
  const u32 n = static_cast<u32>(ports);
  // Logical ASIC numbers are grouped cores to a physical ASIC: with 2 cores, ASIC 3 is physical 1.
  // A zero core count is treated as 1.
  const u32 physical = asic / (cores ? cores : 1);
  // Handle and version failures are only traced; the version then stays 0 in the trace below.
  if (platform_get_asic_handle(sif::module_handle(), physical, &asic_handle[physical]) != 0)
    dp::trace(reinit_msgs, MSG_NO_ASIC_HANDLE, physical);
  u32 version = 0;
  if (platform_get_asic_version(asic_handle[physical], &version) != 0)
    dp::trace(reinit_msgs, MSG_NO_VERSION, physical);
  // Enable 0 holds the sides named by the map in reset; the matching release with 1 comes last.
  if (zmra_serdes_sif_fec_rx_soft_reset(physical, map, 0) != 0) {
    dp::trace(reinit_msgs, MSG_HOLD_FAILED, physical, 0u);
    return -1;
  }
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(reinit_msgs, MSG_SYNC_NO_FEC_CORES);
    dp::trace(reinit_msgs, MSG_NO_CHANNEL_MASK, physical, map, 0u);
    return -1;
  }
  const u32 channels = channel_mask(map, c);
  dp::trace(reinit_msgs, MSG_REAPPLY, sif::board(), version, physical, map, channels);
  // The port row is chosen by the logical ASIC number, n ports per row.
  const u32 first = n * asic;
  s32 f = 0;
  auto rx_init = [](u32 i) { dp::trace(reinit_msgs, MSG_RX_INIT, i); };
  auto step = [](u32 i) { dp::trace(reinit_msgs, MSG_APPLY_STEP, 0u, i); };
  auto ready = [](u32 i) { dp::trace(reinit_msgs, MSG_CHECK_READY, "RX", i); };
  if (!to_channels(first, n, channels, asic, DEV_PORT_CMD_START_SERDES_RX_SYNC, sif::done_or_4, rx_init,
                   MSG_RX_SYNC_FAILED))
    f = -1;
  if (!to_channels(first, n, channels, asic, DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC, done, step,
                   MSG_NOWAIT_FAILED))
    f = -1;
  // Gives the lanes time to sync before their ready state is checked.
  zt_usleep(kRxSyncWaitUs);
  if (!to_channels(first, n, channels, asic, DEV_PORT_CMD_CHK_SERDES_TXRXRDY, sif::done_or_4, ready,
                   MSG_READY_FAILED))
    f = -1;
  if (zmra_serdes_sif_fec_rx_soft_reset(physical, map, 1) != 0) {
    dp::trace(reinit_msgs, MSG_RELEASE_FAILED, physical, channels);
    f = -1;
  }
  return f;
}

}  // namespace

extern "C" {

// Measures east, then west. A direction fails on any bit from the retune check, the uncorrectable
// window or the channel-ready check, and passed is 1 only when all three give 0. fast selects the
// 100 ms window. The result is kNoFecCoresCode when the FEC count is missing and 0 otherwise; in
// the missing case that direction's passed and status keep what the caller put in them.
u32 zmra_serdes_sif_fec_status_2sides(u8* passed, u32* status, u32 fast) {
  const u32 window_us = fast ? kFastWindowUs : kFullWindowUs;
  u32 codes = 0;
  for (u32 d = 0; d < 2; ++d) {
    const u32 asic = asic_of_direction(d);
    const u32 c = sif::fec_cores();
    if (c == sif::kNoFecCores) {
      dp::trace(reinit_msgs, MSG_2SIDES_NO_FEC_CORES);
      dp::trace(reinit_msgs, MSG_2SIDES_FAILED, kNoFecCoresCode);
      codes |= kNoFecCoresCode;
      continue;
    }
    u32 retune = 0, aligned = 0, not_ready = 0;
    zmra_serdes_sif_need_retune(asic, d + 1, &retune, &aligned);
    zmra_serdes_sif_fec_chan_ready(asic, d + 1, &not_ready);
    status[d] = retune | uncorrectable(asic, d, c, window_us) | not_ready;
    passed[d] = status[d] == 0;
    dp::trace(reinit_msgs, MSG_FEC_STATUS, asic, status[d], u32{passed[d]});
  }
  return codes;
}

// Enable 0 writes 1 (hold) and enable 1 writes 0 (release) to the chosen sides. For FEC k the east
// command goes only when its low map nibble is non-zero, and the west command only for its high
// nibble: map 0xF0 touches just the west side of FEC 0. Returns -1 only without a FEC count.
// Command results are not checked, and without FEC objects it returns 0 having sent nothing.
s32 zmra_serdes_sif_fec_rx_soft_reset(u32 asic, u32 fecstatus_map, u32 enable) {
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(reinit_msgs, MSG_SOFT_RESET_NO_FEC_CORES);
    return -1;
  }
  dp::trace(reinit_msgs, MSG_SOFT_RESET_MAP, fecstatus_map);
  if (!dev_fec) return 0;
  for (u32 k = 0; k < c; ++k) {
    void* fec = dev_fec[(c * asic + k) % 256];
    // Reset before each send because the command takes the value by pointer.
    u32 hold = enable ^ 1;
    if (map_nibble(fecstatus_map, k, 0)) sif::send(fec, DEV_PORT_CMD_FEC_RX_SOFT_RESET_EAST, &hold);
    hold = enable ^ 1;
    if (map_nibble(fecstatus_map, k, 1)) sif::send(fec, DEV_PORT_CMD_FEC_RX_SOFT_RESET_WEST, &hold);
  }
  return 0;
}

// The first argument is ignored. Returns 2 only when the FEC count is missing, and 0 otherwise
// whether or not the links recovered; the outcome shows only in the trace. Up to three fast
// measure-and-tune rounds end early once both directions pass. Otherwise the function measures
// again, re-applies the receive initialisation for each failing direction and ends with a
// full-window measure.
u32 check_rxreinit_internal(u32, u8* syncok) {
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(reinit_msgs, MSG_NO_FEC_CORES);
    return 2;
  }
  for (unsigned pass = 0; pass < kTuningPasses; ++pass) {
    two_sides m;
    // A reported error is traced, but the measured sides are still used.
    if (u32 rc = zmra_serdes_sif_fec_status_2sides(m.passed, m.status, 1))
      dp::trace(reinit_msgs, MSG_CHECK_FAILED, rc);
    // A FEC side the host reports out of sync is tuned whatever the measure found.
    for (u32 k = 0; k < 3; ++k)
      for (u32 d = 0; d < 2; ++d)
        if (!syncok[2 * k + d]) {
          // syncok holds six entries, FEC k's east at 2k and west at 2k + 1. It is applied on
          // every round, so a side reported out of sync keeps its direction failing through all
          // three rounds; the measure after the loop no longer consults it.
          m.passed[d] = 0;
          m.status[d] |= sif::fec_nibble(k);
        }
    if (m.passed[0] && m.passed[1]) {
      dp::trace(reinit_msgs, MSG_ALL_PASSED);
      return 0;
    }
    for (u32 d = 0; d < 2; ++d)
      if (!m.passed[d]) tune_direction(d, m.status[d]);
  }
  // Without the host's sync report, this measure alone decides which directions get the re-applied
  // initialisation.
  two_sides m;
  if (u32 rc = zmra_serdes_sif_fec_status_2sides(m.passed, m.status, 1))
    dp::trace(reinit_msgs, MSG_CHECK_FAILED, rc);
  u32 map = 0;
  for (u32 d = 0; d < 2; ++d) {
    if (m.passed[d]) continue;
    const u32 asic = asic_of_direction(d);
    for (u32 k = 0; k < c && k < 4; ++k)
      if (sif::fec_nibble(k) & m.status[d]) map |= 0xFu << (4 * d + 8 * k);
    dp::trace(reinit_msgs, MSG_REINIT_MASK, asic, map);
    dp::trace(reinit_msgs, MSG_REINIT_MODE, asic, d, map);
    const s32 f = reapply(asic, map);
    // Settle time after the re-init, also when it failed.
    zt_usleep(kPassWaitUs);
    if (f) {
      dp::trace(reinit_msgs, MSG_REAPPLY_FAILED, asic, 0u, map);
      dp::trace(reinit_msgs, MSG_REINIT_FAILED, asic, d, c);
    } else {
      dp::trace(reinit_msgs, MSG_REAPPLIED, asic, 0u, map);
    }
  }
  two_sides final_check;
  // Uses the full 1 s window per FEC (fast 0), so this final measure is the slowest step.
  if (u32 rc = zmra_serdes_sif_fec_status_2sides(final_check.passed, final_check.status, 0))
    dp::trace(reinit_msgs, MSG_FINAL_FAILED, rc);
  else if (final_check.passed[0] && final_check.passed[1])
    dp::trace(reinit_msgs, MSG_FINAL_PASSED);
  else
    dp::trace(reinit_msgs, MSG_FINAL_FAILED_SIDES, u32{final_check.passed[0]}, u32{final_check.passed[1]});
  // Always 0 at this point; a failed final check is only traced.
  return 0;
}

}  // extern "C"
