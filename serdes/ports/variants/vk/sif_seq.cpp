// Stack-interface sequencing: the SerDes sequence of an event on every SIF
// port of a row, the register-table update of a stack cable's lanes, the
// channel reset and transmit-to-core of a row, and the FEC synchronisation
// and resets of an ASIC. Each step is a port command to the set-up's objects.
#include "sif_kit.h"
#include "ztime.h"

namespace {

// Message ids for dp::trace with seq_msgs; each trace must pass arguments that match its text's
// conversions.
#define SIF_SEQ_MSGS(X)                                                                                 \
  X(MSG_APPLY_NO_PORTS, "Error:zmra sif serdes seq apply: Failed to get total sif ports")               \
  X(MSG_NO_ASIC_HANDLE, "Error:Failed to obtain handle for asic#%d")                                    \
  X(MSG_NO_VERSION, "Error:Failed to get platform asic version for asic#%d")                            \
  X(MSG_APPLY,                                                                                          \
    "DBG:Board (%04x); ASIC: class(%s) ver(%d) #(%d) port-#(%d); SerDes: event(%s) app(%s) "            \
    "macro/type(%s); ")                                                                                 \
  X(MSG_RX_INIT, "DBG:Serdes Rx Init for lane %d")                                                      \
  X(MSG_APPLY_STEP, "DBG:Applying sif serdes sequence for direction %d, lane %d:")                      \
  X(MSG_CHECK_READY, "DBG:Checking %s PHY READY for lane %d:")                                          \
  X(MSG_UPDATE, "DBG:zmra_sif_serdes update: aisc=%d stack-port=%d")                                    \
  X(MSG_UPDATE_NO_TABLES, "Error:zmra_sif_serdes update: NULL reg tables")                              \
  X(MSG_UPDATE_NO_PORTS, "Error:zmra_sif_serdes update: Failed to get total sif ports")                 \
  X(MSG_UPDATE_NO_CABLE, "Error:zmra_sif_serdes update: stack=%d not supported")                        \
  X(MSG_UPDATE_START, "DBG:start updating sif serdes for direction=%d asic=%d lane=%d")                 \
  X(MSG_UPDATE_START_FAILED, "Error:update sif serdes start failed for direction=%d asic=%d lane=%d")   \
  X(MSG_UPDATE_FINISH, "DBG:finish updating sif serdes for direction=%d asic=%d lane=%d")               \
  X(MSG_UPDATE_FINISH_FAILED, "Error:update sif serdes finish failed for direction=%d asic=%d lane=%d") \
  X(MSG_UPDATE_CHECK, "DBG:Checking PHY READY for direction=%d asic=%d lane=%d:")                       \
  X(MSG_UPDATE_NOT_READY, "DBG:PHY not READY after update for direction=%d asic=%d lane=%d:")           \
  X(MSG_RESET_NO_PORTS, "Error:zmra sif serdes reset rx: Failed to get total sif ports")                \
  X(MSG_RESET_LANE, "DBG:Resetting sif serdes channel for lane %d")                                     \
  X(MSG_TO_CORE, "DBG:Serdes Set serds TX to core for lane %d")                                         \
  X(MSG_NO_FEC_CORES, "Error:sif_tune_sync_fec: Failed to get num_fec_cores")
VTLOG_MESSAGES(seq_msgs, SIF_SEQ_MSGS)

constexpr u32 kReceive = 0;
// Direction values passed to send_dir and used as indexes into the cable's lane lists and register
// tables; kDirections walks receive before transmit.
constexpr u32 kTransmit = 1;
constexpr u32 kDirections[] = {kReceive, kTransmit};

constexpr u32 kRxSyncWaitUs = 175000;
// Wait between the update's finish phase and its ready check.
constexpr u32 kUpdateWaitUs = 131000;

using sif::done_or_4;

// Set by zmra_serdes_sif_set_global_flags and read by zmra_sif_serdes_seq_apply; the reset hook
// registered below puts it back to 0.
struct seq_state {
  u8 seq_mode = 0;
};
seq_state g_seq;
// Registered during static initialisation; the callback ignores its argument and restores the
// default state.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) { g_seq = {}; });

// The SIF port count, or false (traced) when the board gives none.
bool port_count(u32& n, unsigned missing) {
  // -1 from the board means no count; any other value is taken as the port count.
  const s32 ports = zmra_serdes_get_sif_port_ct();
  if (ports == -1) {
    dp::trace(seq_msgs, missing);
    return false;
  }
  n = static_cast<u32>(ports);
  return true;
}

// The command to every port of a row in both directions, each traced first:
// -1 when one failed.
template <typename Trace>
s32 row_both_directions(u32 base, u32 n, u32 code, Trace trace, bool (*ok)(u32)) {
  // Receive-direction commands go to every port of the row before any transmit-direction ones. A
  // failure does not stop the walk; it only makes the result -1.
  s32 result = 0;
  for (u32 direction : kDirections) {
    for (u32 i = 0; i < n; ++i) {
      trace(direction, i);
      if (!ok(sif::send_dir(dev_sif[base + i], code, direction))) result = -1;
    }
  }
  return result;
}
void trace_rx_init(u32, u32 i) { dp::trace(seq_msgs, MSG_RX_INIT, i); }
void trace_step(u32 direction, u32 i) { dp::trace(seq_msgs, MSG_APPLY_STEP, direction, i); }
void trace_ready(u32 direction, u32 i) {
  dp::trace(seq_msgs, MSG_CHECK_READY, direction == kReceive ? "RX" : "TX", i);
}
// Strict success check used for the sequence step itself.
bool done(u32 st) { return st == DEV_PORT_OK; }

// The row that ends a direction's list of {row, SIF port} pairs in the
// board's cable update.
constexpr u32 kEndOfLanes = 0xDEADBEEF;

// One phase of the update: its command, the phase word and its messages.
struct update_phase {
  // phase is the word put into the update request, and the ready check does not use it. failed_id
  // is traced when a lane's command does not return DEV_PORT_OK.
  u32 code;
  u32 phase;
  unsigned trace_id, failed_id;
};
// Start and finish send the same update command, told apart only by phase 0 and 1.
constexpr update_phase kStart{DEV_PORT_CMD_SIF_UPDATE, 0, MSG_UPDATE_START, MSG_UPDATE_START_FAILED};
constexpr update_phase kFinish{DEV_PORT_CMD_SIF_UPDATE, 1, MSG_UPDATE_FINISH, MSG_UPDATE_FINISH_FAILED};
constexpr update_phase kCheck{DEV_PORT_CMD_CHK_SERDES_TXRXRDY, 0, MSG_UPDATE_CHECK, MSG_UPDATE_NOT_READY};

// Walks both directions' lanes with the phase; false at the first failure.
bool walk(const update_phase& ph, const bsp_sif_cable_si_update& cable, const void* const* tables, u32 n) {
  // Each direction's list holds {row, port} pairs up to the kEndOfLanes row, and a direction whose
  // list or table is null is skipped. Example: lanes[0] = {0, 2, 1, 3, kEndOfLanes} addresses
  // dev_sif[2] and dev_sif[n + 3]. The walk stops at the first failing lane, leaving later lanes
  // untouched.
  for (u32 d : kDirections) {
    if (!cable.lanes[d] || !tables[d]) continue;
    for (const u32* pair = cable.lanes[d]; pair[0] != kEndOfLanes; pair += 2) {
      const u32 row = pair[0], port = pair[1];
      dp::trace(seq_msgs, ph.trace_id, d, row, port);
      void* obj = dev_sif[row * n + port];
      // Only the update command carries a request with the phase, the direction and that
      // direction's table; other commands are sent with the direction alone.
      const u32 st = ph.code == DEV_PORT_CMD_SIF_UPDATE
                         ? [&] {
                             dev_port_sif_update_req in{ph.phase, d, tables[d]};
                             return sif::send(obj, ph.code, &in);
                           }()
                         : sif::send_dir(obj, ph.code, d);
      if (st != DEV_PORT_OK) {
        dp::trace(seq_msgs, ph.failed_id, d, row, port);
        return false;
      }
    }
  }
  return true;
}

// The command to every FEC object of an ASIC, with no input.
void each_fec(u32 asic, u32 code) {
  // No FEC objects means nothing is sent, without a trace.
  if (!dev_fec) return;
  const u32 c = sif::fec_cores();
  if (c == sif::kNoFecCores) {
    dp::trace(seq_msgs, MSG_NO_FEC_CORES);
    return;
  }
  // Results of the FEC commands are not checked.
  for (u32 k = 0; k < c; ++k) sif::send(dev_fec[c * asic + k], code, nullptr);
}

}  // namespace

extern "C" {

s32 zmra_serdes_sif_set_global_flags(u32 flags) {
  // Only the low byte is kept: flags 0x100 stores 0 and turns RX-sync mode off, while any non-zero
  // low byte turns it on.
  g_seq.seq_mode = static_cast<u8>(flags);
  return 0;
}

// Two rows per ASIC, so row 5 belongs to ASIC 2. Handle and version failures are only traced.
// Without seq mode, each port of the row gets SIF_SEQ in both directions. With it, the ports first
// get RX sync, the no-wait sync replaces SIF_SEQ, and after the 175 ms wait the ready state is
// checked. Every step runs, and any failure gives -1.
s32 zmra_sif_serdes_seq_apply(u32 asic_class, u32 row, u32 port, u32 event, u32 mac_app, u32 appl_if) {
  const u32 board = sif::board();
  const u32 module = sif::module_handle();
  u32 n = 0;
  if (!port_count(n, MSG_APPLY_NO_PORTS)) return -1;
  const u32 asic = row / 2;
  if (platform_get_asic_handle(module, asic, &asic_handle[asic]) != 0)
    dp::trace(seq_msgs, MSG_NO_ASIC_HANDLE, asic);
  u32 version = 0;
  if (platform_get_asic_version(asic_handle[asic], &version) != 0) dp::trace(seq_msgs, MSG_NO_VERSION, asic);
  dp::trace(seq_msgs, MSG_APPLY, board, sif_asic_class_name(asic_class), version, row, port,
            sif_event_name(event), sif_appl_if_name(appl_if), sif_mac_app_name(mac_app));
  const u32 base = n * row;
  s32 result = 0;
  u32 step = DEV_PORT_CMD_SIF_SEQ;
  if (g_seq.seq_mode) {
    if (row_both_directions(base, n, DEV_PORT_CMD_START_SERDES_RX_SYNC, trace_rx_init, done_or_4))
      result = -1;
    step = DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC;
  }
  if (row_both_directions(base, n, step, trace_step, done)) result = -1;
  if (g_seq.seq_mode) {
    zt_usleep(kRxSyncWaitUs);
    if (row_both_directions(base, n, DEV_PORT_CMD_CHK_SERDES_TXRXRDY, trace_ready, done_or_4)) result = -1;
  }
  return result;
}

// reg_tables is indexed by direction, receive then transmit. The start phase runs over all lanes
// of both directions before the finish phase, followed by the wait and the ready check. The first
// failure in any phase returns -1.
s32 zmra_sif_serdes_update_serdes(u32 asic, u32 stack_port, const void* const* reg_tables) {
  dp::trace(seq_msgs, MSG_UPDATE, asic, stack_port);
  if (!reg_tables) {
    dp::trace(seq_msgs, MSG_UPDATE_NO_TABLES);
    return -1;
  }
  u32 n = 0;
  if (!port_count(n, MSG_UPDATE_NO_PORTS)) return -1;
  const bsp_sif_cable_si_update* cable = tolv_config_get_sif_cable_serdes_si_update(sif::board(), stack_port);
  if (!cable) {
    dp::trace(seq_msgs, MSG_UPDATE_NO_CABLE, stack_port);
    return -1;
  }
  if (!walk(kStart, *cable, reg_tables, n) || !walk(kFinish, *cable, reg_tables, n)) return -1;
  zt_usleep(kUpdateWaitUs);
  return walk(kCheck, *cable, reg_tables, n) ? 0 : -1;
}

// Every port of the row is sent its own copy of reset_value; one failure does not stop the rest.
s32 zmra_sif_serdes_reset_serdes(u32 row, u32 reset_value) {
  u32 n = 0;
  if (!port_count(n, MSG_RESET_NO_PORTS)) return -1;
  s32 result = 0;
  for (u32 i = 0; i < n; ++i) {
    dp::trace(seq_msgs, MSG_RESET_LANE, i);
    u32 value = reset_value;
    if (sif::send(dev_sif[n * row + i], DEV_PORT_CMD_SIF_RESET, &value) != DEV_PORT_OK) result = -1;
  }
  return result;
}

s32 zmra_sif_serdes_set_to_core(u32 row) {
  u32 n = 0;
  if (!port_count(n, MSG_UPDATE_NO_PORTS)) return -1;
  s32 result = 0;
  for (u32 i = 0; i < n; ++i) {
    dp::trace(seq_msgs, MSG_TO_CORE, i);
    u32 zero = 0;
    // TX to core accepts either success result of sif::done_or_4.
    if (!done_or_4(sif::send(dev_sif[n * row + i], DEV_PORT_CMD_SIF_TX_TO_CORE, &zero))) result = -1;
  }
  return result;
}

// Sends the FEC sync command to every FEC object of the ASIC.
void zmra_serdes_sif_sync_all_fec(u32 asic) { each_fec(asic, DEV_PORT_CMD_FEC_SYNC); }

void zmra_serdes_sif_rxreset_fec_per_asic(u32 asic, u32 west) {
  // Non-zero west selects the west receive reset, 0 the east one.
  each_fec(asic, west ? DEV_PORT_CMD_FEC_RX_RESET_WEST : DEV_PORT_CMD_FEC_RX_RESET_EAST);
}

void zmra_serdes_sif_txreset_fec_per_asic(u32 asic, u32 west) {
  each_fec(asic, west ? DEV_PORT_CMD_FEC_TX_RESET_WEST : DEV_PORT_CMD_FEC_TX_RESET_EAST);
}

}  // extern "C"
