// The orlith port tests: the MAC loopback, which loops the diagnostic frame
// inside the port's MAC; the transmit monitoring, which falls back to a MAC
// loopback when a port's transmit counter stands still; the PMA-rate restore;
// the 40G downlink restart; and the drain and L2VPN steps that the MAC and PHY
// loopbacks both take.
#include "olvd_orlith.h"

#include <cstdlib>

#include "tolv_config.h"
#include "xcvr.h"

namespace {

// clang-format off
#define ORLITH_MSGS(X)                                                                                        \
  X(MSG_MAC_BEGIN, "Mac Loopback Test Begin...IF:%llu NumPkts:%d Timeout:%d")                                 \
  X(MSG_NO_ASIC, "Failed to get Asic number IF:%llu")                                                         \
  X(MSG_NO_PORT, "Failed to get Port number IF:%llu  Asic:%d Port:%d")                                        \
  X(MSG_NO_LPN, "Failed to get LPN for IF:%llu  Asic:%d Port:%d rc=%d")                                       \
  X(MSG_INACTIVE, "LPN:%d Inactive port")                                                                     \
  X(MSG_NO_LE, "Failed to get Port Le")                                                                       \
  X(MSG_LINK_FAILED, "Failed to get Link state Asci:%d Port:%d")                                              \
  X(MSG_CTX_NULL, "%s: Error: Context is NULL on Lpn:%d\n")                                                   \
  X(MSG_OBJ_NULL, "%s: Error: Context asic_port_obj is NULL on Lpn:%d\n")                                     \
  X(MSG_MAC_NULL, "%s: Error: mac_handle is NULL on Lpn:%d\n")                                                \
  X(MSG_GET_PMA, "Unable to get Pma Rate in Zemra for Asic:%d, Port:%d")                                      \
  X(MSG_SET_PMA, "Unable to set Pma Rate in Zemra for Asic:%d, Port:%d")                                      \
  X(MSG_VLAN_FAILED, "fed_pm_get_default_vlan failed Asic:%dPort: %d RC: %d ")                                \
  X(MSG_GET_STP, "Failed to get STP state Asci:%d Port:%d")                                                   \
  X(MSG_SET_STP, "Failed to set STP state Asic:%d Port:%d")                                                   \
  X(MSG_SET_STP_BACK, "Failed to set STP state Asci:%d Port:%d")                                              \
  X(MSG_READ_TX, "Failed to read Mac Tx control Asic:%d Port:%d")                                             \
  X(MSG_READ_RX, "Failed to read Mac Rx control Asic:%d Port:%d")                                             \
  X(MSG_ENABLE_RX, "Failed to enable Mac Rx Asic:%d Port:%d")                                                 \
  X(MSG_LOOPBACK, "Failed to configure loopback IF:%llu")                                                     \
  X(MSG_WRKARND_RQD, "%s: FED-OLVD: Unable to get is drain enable wrkarnd rqdfor asic_num:%d, asic_port:%d")  \
  X(MSG_EPF, "%s: FED-OLVD: Unable to get epf fill enable for asic_num:%d, asic_port:%d")                     \
  X(MSG_INSERT, "%s: FED-OLVD: Unable to do insert workaround for asic_num:%d, asic_port:%d")                 \
  X(MSG_VPWS_INSTALL, "FED-OLVD: Failed to install vpws cpp entry IF:%llu, Asic:%d, Port:%d")                 \
  X(MSG_TUNNEL_INSTALL, "Failed to install encap tunnel IF:%llu ")                                            \
  X(MSG_RETRY, "Failed Loopback Test IF:%llu Asic:%d Port:%d Retry:%d")                                       \
  X(MSG_FAILED, "Failed Loopback Test IF:%llu Asic:%d Port:%d")                                               \
  X(MSG_RESULT, "MAC Loopback %s for IF:%llu Asic:%d Port:%d")                                                \
  X(MSG_VPWS_UNINSTALL, "FED-OLVD: Failed to uninstall vpws cpp entry IF:%llu, Asic:%d, Port:%d")             \
  X(MSG_TUNNEL_UNINSTALL, "Failed to uninstall encap tunnel IF:%llu ")                                        \
  X(MSG_UNINSTALL_MAC, "Failed to uninstall OLVD Mac entry")                                                  \
  X(MSG_DISABLE_TX, "Failed to disable Mac Tx Asic:%d Port:%d")                                               \
  X(MSG_DISABLE_RX, "Failed to disable Mac Rx Asic:%d Port:%d")                                               \
  X(MSG_REMOVE, "%s: FED-OLVD: Unable to remove workaround for asic_num:%d, asic_port:%d")                    \
  X(MSG_TX_BEGIN, "Tx Monitoring Test Begin... IF:%llu ")                                                     \
  X(MSG_TX_NO_LPN, "ifm to lpn mapping failed for IF: %llu")                                                  \
  X(MSG_TX_NO_CTX, "port context null for port %d IF: %llu")                                                  \
  X(MSG_TX_NOT_MONITORED, "No tx monitor for FSS port %d IF %llu")                                            \
  X(MSG_TX_NO_SLOT, "No tx monitor slot for port %d IF %llu")                                                 \
  X(MSG_TX_NO_PORTS, "tolv_config_get_num_ports return %d ports")                                             \
  X(MSG_TX_CALLOC, "Calloc failed for IF:%llu")                                                               \
  X(MSG_TX_COUNTER, "tolv_fed_olvd_tx_counter failed")                                                        \
  X(MSG_TX_BYTES, "%s(%d): prev_tx_bytes %llu curr_tx_bytes %llu")                                            \
  X(MSG_TX_STUCK_FAILED, "Port %d Tx Counters stuck & mac loopback test failed")                              \
  X(MSG_TX_STUCK_PASSED, "Port %d Tx Counters stuck & mac loopback test passed")                              \
  X(MSG_RESTART_FAILED, "%s: Error - %s, Unable to restart mac/serdesasic_num:%d, asic_port:%d")
// clang-format on
VTLOG_MESSAGES(orlith_msgs, ORLITH_MSGS)

using namespace olvd;
using ull = unsigned long long;
// Label used in the MAC test's traces and its drain steps.
constexpr const char* kMacTest = "OLVD MAC loopback test";
// Used only in the 40G downlink restart trace.
constexpr const char* kPhyTest = "OLVD PHY loopback test";
// Counter selector passed to tolv_fed_olvd_tx_counter.
constexpr u32 kTxCounter = 42;
// Device port type for which the driver's MAC offset is added to the MAC index.
constexpr u32 kDevPortNif = 0;

const olvd::tracer error{&orlith_msgs, VTLOG_ERROR};
const olvd::tracer notice{&orlith_msgs, VTLOG_NOTICE};
// Error and notice tracers shared with mac_run.
const olvd::test_log kLog{error, notice};
// Message ids mac_run traces for port lookup, spanning-tree steps and frame retries.
constexpr olvd::mac_run_msgs kRunMsgs{
    {MSG_NO_ASIC, MSG_NO_PORT, MSG_NO_LPN, MSG_INACTIVE, MSG_NO_LE, MSG_LINK_FAILED},
    {MSG_VLAN_FAILED, MSG_GET_STP, MSG_SET_STP, MSG_SET_STP_BACK},
    {MSG_RETRY, MSG_FAILED}};

// The transmit-byte count last seen per ASIC port; allocated on first use.
struct tx_table {
  // Indexed by ASIC port; calloc zeroes it, so a port's first comparison is against 0.
  u64* bytes = nullptr;
  // Board port count at allocation; ports at or above it are not monitored.
  u32 slots = 0;
};
// Allocated on first use by orlith_tx_monitoring and freed by reset_orlith.
tx_table g_tx;

// The MAC loopback on an orlith port: the shared run over the driver's or
// the host's MAC operations, the drain workaround and the L2VPN punt entries.
class mac_loopback : olvd::mac_run {
 public:
  // Stores the port, count, timeout, tracers and message ids in mac_run for begin and loop_frames.
  mac_loopback(u64 if_id, u32 count, u32 timeout) : mac_run(if_id, count, timeout, kLog, kRunMsgs) {}

  // Order: find the port and its context, read the PMA rate, block spanning tree, enable the MAC
  // and loop it back, then set up the drain workaround and the L2VPN entries, run the frames and
  // clean up. An inactive port returns 1, and other failures return 0.
  u32 run() {
    notice(MSG_MAC_BEGIN, ull(if_id), int(count), int(timeout));
    const olvd::port_found found = begin();
    // Example: inactive gives 1; any other port_found other than yes gives 0.
    if (found != olvd::port_found::yes) return found == olvd::port_found::inactive ? 1 : 0;
    if (!find_context()) return 0;
    at = olvd::locate(port.inst);
    ops_ = &olvd::mac_ops_for_lpn(ctx_->lpn);
    // Only NIF ports get the driver's MAC offset added, and only when the weak import is present.
    if (tolv_config_get_dev_port_type(board(), ctx_->lpn) == kDevPortNif) {
      const u32 nug = tolv_config_get_port_nug_idx(board(), ctx_->lpn);
      if (tev_nif_get_mac_offset)
        mac_ += static_cast<u32>(tev_nif_get_mac_offset(at.asic, at.core, nug, 0, 0));
    }
    // The last argument 0 reads the current rate into rate for the restore later.
    if (!ok(ops_->pma_rate(at, mac_port, &rate, 0))) {
      error(MSG_GET_PMA, int(port.inst), int(port.asic_port));
      return 0;
    }
    // A down link saves the port LE and writes the rate just read back through
    // orlith_restore_pma_rate.
    if (port.link == 0) {
      tolv_fed_olvd_save_port_le(port.le);
      olvd::orlith_restore_pma_rate(port.lpn, port.inst, port.asic_port, mac_port, 0, rate);
    }
    // Stops at the first failure; the rate is restored on any of them.
    if (!block_tree() || !enable_mac() || !loopback(1)) return restore_rate_and(0);
    tolv_fed_olvd_init();
    // A non-zero transceiver code is traced and turns the test into 0.
    if (u32 rc =
            olvd::prepare_drain(drain_, kMacTest, if_id, mac_handle_, polled_, port.inst, port.asic_port))
      return failed_by(rc);
    if (!olvd::install_l2vpn(if_id, port.inst, port.asic_port)) return 0;
    // The outcome is passed through clean_up, which can still turn it into 0.
    const u32 outcome = loop_frames();
    return clean_up(outcome);
  }

 private:
  // Each null link in the context, ASIC port object and MAC object chain is traced separately. On
  // success it caches the MAC handle, MAC port, MAC index and whether the host polls the link.
  bool find_context() {
    const fed_port_ctx* ctx = olvd::port_context(port.lpn);
    if (!ctx) {
      error(MSG_CTX_NULL, kMacTest, int(port.lpn));
      return false;
    }
    if (!ctx->asic_port_obj) {
      error(MSG_OBJ_NULL, kMacTest, int(port.lpn));
      return false;
    }
    if (!ctx->asic_port_obj->mac_obj) {
      error(MSG_MAC_NULL, kMacTest, int(port.lpn));
      return false;
    }
    ctx_ = ctx;
    mac_handle_ = ctx->asic_port_obj->mac_obj;
    mac_port = ctx->mac_port;
    mac_ = ctx->mac_index;
    // Polled ports skip the drain workaround in prepare_drain and restore_drain.
    polled_ = olvd::host_polls_link(port.lpn);
    return true;
  }

  // A transceiver error fails the test: its number is traced, never answered.
  static u32 failed_by(u32 error_number) {
    olvd::trace_error_number(kMacTest, error_number);
    return 0;
  }

  // port.link is passed as skip, so the rate is written only when the link was down and the port
  // is not a downlink.
  u32 restore_rate_and(u32 outcome) {
    olvd::orlith_restore_pma_rate(port.lpn, port.inst, port.asic_port, mac_port, port.link, rate);
    return outcome;
  }

  // Reads the transmit and receive enables into tx_kept and rx_kept, and turns each on only if it
  // was off. clean_up writes the kept values back. A failed transmit enable returns false without
  // a trace.
  bool enable_mac() {
    if (!ok(ops_->tx_enable(at, mac_, &tx_kept, 0))) {
      error(MSG_READ_TX, int(port.inst), int(port.asic_port));
      return false;
    }
    u32 on = 1;
    if (tx_kept == 0 && !ok(ops_->tx_enable(at, mac_, &on, 1))) return false;
    if (!ok(ops_->rx_enable(at, mac_, &rx_kept, 0))) {
      error(MSG_READ_RX, int(port.inst), int(port.asic_port));
      return false;
    }
    if (rx_kept == 0 && !ok(ops_->rx_enable(at, mac_, &on, 1))) {
      error(MSG_ENABLE_RX, int(port.inst), int(port.asic_port));
      return false;
    }
    return true;
  }

  // on is 1 to loop the MAC back and 0 to undo it.
  bool loopback(u32 on) {
    if (ok(ops_->loopback(at, mac_, on))) return true;
    error(MSG_LOOPBACK, ull(if_id));
    return false;
  }

  // Undo order: packets off, L2VPN released, loopback off, port LE restored, tree unblocked, MAC
  // entry removed, rate restored, enables written back, drain restored. An L2VPN or loopback-off
  // failure returns 0 before the later steps.
  u32 clean_up(u32 outcome) {
    tolv_fed_olvd_packet_disable();
    notice(MSG_RESULT, outcome ? "Succeeded" : "Failed", ull(if_id), int(port.inst), int(port.asic_port));
    if (!olvd::release_l2vpn(if_id, port.inst, port.asic_port)) return 0;
    if (!loopback(0)) return restore_rate_and(0);
    if (port.link == 0) tolv_fed_olvd_restore_port_le(port.le);
    unblock_tree();
    // A zero return from the uninstall is the failure case and is traced.
    if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0) error(MSG_UNINSTALL_MAC);
    postmac_installed = 0;
    // The return is discarded; the outcome passed in is kept.
    restore_rate_and(0);
    if (!ok(ops_->tx_enable(at, mac_, &tx_kept, 1)))
      error(MSG_DISABLE_TX, int(port.inst), int(port.asic_port));
    if (!ok(ops_->rx_enable(at, mac_, &rx_kept, 1)))
      error(MSG_DISABLE_RX, int(port.inst), int(port.asic_port));
    // A failed drain restore turns even a pass into 0.
    if (u32 rc =
            olvd::restore_drain(drain_, kMacTest, if_id, mac_handle_, polled_, port.inst, port.asic_port))
      return failed_by(rc);
    return outcome;
  }

  // Set by find_context; null until then.
  const fed_port_ctx* ctx_ = nullptr;
  void* mac_handle_ = nullptr;
  u32 mac_ = 0;  // the MAC index: enables and loopback
  bool polled_ = false;
  // Chosen per lpn by mac_ops_for_lpn; used for the PMA rate, the enables and the loopback.
  const olvd::mac_ops* ops_ = nullptr;
  // Reset by prepare_drain and read back by restore_drain.
  olvd::drain_state drain_;
};

}  // namespace

namespace olvd {

// Records what install_l2vpn did, so release_l2vpn undoes only that; reset_orlith clears it.
punt_state g_punt;

namespace {
// When no workaround is required, the insert or remove command is replaced by
// XCVR_CMD_WRKARND_NOT_RQD.
u32 workaround_code(const drain_state& d, u32 required_code) {
  return d.workaround_required ? required_code : u32{XCVR_CMD_WRKARND_NOT_RQD};
}
}  // namespace

// Asks the transceiver whether the drain workaround is required and stores the answer in d;
// returns its error code or 0.
u32 query_workaround(drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port) {
  u8 required = 0;
  if (u32 rc = xcvr_dev_port_command(mac_handle, XCVR_CMD_DRAIN_WRKARND_RQD, &required)) {
    error(MSG_WRKARND_RQD, test, int(inst), int(asic_port));
    return rc;
  }
  d.workaround_required = required;
  return 0;
}

// Reads the EPF fill setting into d.epf_fill; a non-zero setting skips the insert. The insert
// command is chosen by workaround_code.
u32 insert_workaround(drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port) {
  if (u32 rc = xcvr_dev_port_command(mac_handle, XCVR_CMD_EPF_FILL_EN, &d.epf_fill)) {
    error(MSG_EPF, test, int(inst), int(asic_port));
    return rc;
  }
  if (d.epf_fill != 0) return 0;
  u32 insert = 1;
  if (u32 rc = xcvr_dev_port_command(mac_handle, workaround_code(d, XCVR_CMD_INSERT_WRKARND), &insert)) {
    error(MSG_INSERT, test, int(inst), int(asic_port));
    return rc;
  }
  return 0;
}

// Relies on epf_fill recorded by insert_workaround, so it must follow a prepare_drain on the same
// drain_state.
u32 remove_workaround(const drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port) {
  if (d.epf_fill != 0) return 0;
  u32 remove = 0;
  if (u32 rc = xcvr_dev_port_command(mac_handle, workaround_code(d, XCVR_CMD_REMOVE_WRKARND), &remove)) {
    error(MSG_REMOVE, test, int(inst), int(asic_port));
    return rc;
  }
  return 0;
}

// d is cleared first so values from an earlier run do not leak. Queue fill settings are saved in
// aqm_saved before the insert, and polled ports stop after that.
u32 prepare_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port) {
  d = drain_state{};
  if (u32 rc = query_workaround(d, test, mac_handle, inst, asic_port)) return rc;
  fill_every_queue(if_id, &d.aqm_saved);
  return polled ? 0 : insert_workaround(d, test, mac_handle, inst, asic_port);
}

// Passes the AQM fill setting saved by fill_every_queue back through
// fed_pm_aqm_get_set_fillenable; polled ports skip the workaround removal.
u32 restore_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port) {
  fed_pm_aqm_get_set_fillenable(if_id, &d.aqm_saved, 0);
  return polled ? 0 : remove_workaround(d, test, mac_handle, inst, asic_port);
}

// Does nothing and succeeds when the port has no cross-connect AC. The CPP entries succeed on 0;
// tunnel control is skipped for encap-tunnel ports and succeeds on 1.
bool install_l2vpn(u64 if_id, u32 inst, u32 asic_port) {
  if (aal_is_phy_port_xcon_ac_enabled(if_id) == 0) return true;
  if (aal_l2vpn_olvd_cpp_entries_install() != 0) {
    error(MSG_VPWS_INSTALL, ull(if_id), int(inst), int(asic_port));
    return false;
  }
  g_punt.l2vpn_installed = true;
  if (aal_port_is_encap_tunnel_enabled(if_id) != 0) return true;
  if (aal_port_xcon_ac_cpp_control(if_id, 1) != 1) {
    error(MSG_TUNNEL_INSTALL, ull(if_id));
    return false;
  }
  g_punt.tunnel_control_on = true;
  return true;
}

// A flag is cleared only after a successful undo, so a later call tries again. A failed CPP free
// is traced but not failed; a failed tunnel-control undo returns false.
bool release_l2vpn(u64 if_id, u32 inst, u32 asic_port) {
  if (g_punt.l2vpn_installed) {
    if (aal_l2vpn_free_olvd_cpp_entry() == 0)
      error(MSG_VPWS_UNINSTALL, ull(if_id), int(inst), int(asic_port));
    else
      g_punt.l2vpn_installed = false;
  }
  if (g_punt.tunnel_control_on) {
    if (aal_port_xcon_ac_cpp_control(if_id, 0) == 0) {
      error(MSG_TUNNEL_UNINSTALL, ull(if_id));
      return false;
    }
    g_punt.tunnel_control_on = false;
  }
  return true;
}

// Writes rate (last argument 1) unless skip is non-zero or the port is a downlink.
void orlith_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate) {
  if (skip || tolv_config_is_downlink_port(board(), lpn)) return;
  u32 value = rate;
  if (!ok(mac_ops_for_lpn(lpn).pma_rate(locate(asic_inst), mac_port, &value, 1)))
    error(MSG_SET_PMA, int(asic_inst), int(asic_port));
}

u32 orlith_mac_loopback(u64 if_id, u32 count, u32 timeout) {
  return mac_loopback(if_id, count, timeout).run();
}

// Returns 1 when the counter moved, the port is not monitored, or a stuck counter's one-frame MAC
// loopback passes; 0 otherwise. Example: stored 1000 and read 1000 runs the loopback; on pass 1000
// stays stored.
u32 orlith_tx_monitoring(u64 if_id, u32, u32) {
  notice(MSG_TX_BEGIN, ull(if_id));
  u32 inst = 0, asic_port = 0, lpn = 0;
  if (!find_asic_port(if_id, kLog, MSG_NO_ASIC, MSG_NO_PORT, &inst, &asic_port)) return 0;
  if (fed_ifm_get_local_port_number(if_id, &lpn) != 0) {
    error(MSG_TX_NO_LPN, ull(if_id));
    return 0;
  }
  const fed_port_ctx* ctx = port_context(lpn);
  if (!ctx) {
    error(MSG_TX_NO_CTX, int(lpn), ull(if_id));
    return 0;
  }
  // Either no-monitor flag in the port context skips the test as a pass.
  if (ctx->no_tx_monitor[0] || ctx->no_tx_monitor[1]) {
    notice(MSG_TX_NOT_MONITORED, int(lpn), ull(if_id));
    return 1;
  }
  // Sized once from the board's port count; a zero count or a failed calloc fails this call and a
  // later call tries again.
  if (!g_tx.bytes) {
    const u32 ports = tolv_config_get_num_ports(board());
    if (ports == 0) {
      error(MSG_TX_NO_PORTS, int(ports));
      return 0;
    }
    g_tx.bytes = static_cast<u64*>(std::calloc(ports, sizeof(u64)));
    if (!g_tx.bytes) {
      error(MSG_TX_CALLOC, ull(if_id));
      return 0;
    }
    g_tx.slots = ports;
  }
  // A port numbered beyond the board's port count has no slot to compare
  // with: it is not monitored.
  if (asic_port >= g_tx.slots) {
    notice(MSG_TX_NO_SLOT, int(asic_port), ull(if_id));
    return 1;
  }
  u64 bytes = 0, unused = 0;
  if (!tolv_fed_olvd_tx_counter(if_id, &bytes, &unused, kTxCounter)) {
    error(MSG_TX_COUNTER);
    return 0;
  }
  u64& kept = g_tx.bytes[asic_port];
  // Port numbers are traced one-based.
  notice(MSG_TX_BYTES, "tx_monitoring", int(asic_port + 1), ull(kept), ull(bytes));
  if (kept == bytes) {
    if (orlith_mac_loopback(if_id, 1, 0) == 0) {
      error(MSG_TX_STUCK_FAILED, int(asic_port + 1));
      return 0;
    }
    notice(MSG_TX_STUCK_PASSED, int(asic_port + 1));
  }
  // Stored even after a stuck reading, so the next call compares against it.
  kept = bytes;
  return 1;
}

void reset_orlith() {
  // free accepts the null pointer left when the table was never allocated.
  std::free(g_tx.bytes);
  g_tx = tx_table{};
  g_punt = punt_state{};
}

}  // namespace olvd

// Returns 1 when the host polls the link (nothing to restart) or the ASIC port restart succeeds,
// and 0 otherwise.
extern "C" u32 tolv_olvd_40g_downlink_setup(u32 lpn) {
  if (poll_link_status_arr[lpn].host_polls_link) return 1;
  const fed_port_ctx* ctx = olvd::port_context(lpn);
  // A port without its ASIC port object cannot be restarted.
  if (ctx && ctx->asic_port_obj && xcvr_dev_port_asic_start_if_port(ctx->asic_port_obj) == 0) return 1;
  // Without a context the trace uses an empty name and zero numbers.
  error(MSG_RESTART_FAILED, kPhyTest, ctx ? ctx->if_name : "", ctx ? int(ctx->asic_num) : 0,
        ctx ? int(ctx->asic_port) : 0);
  return 0;
}
