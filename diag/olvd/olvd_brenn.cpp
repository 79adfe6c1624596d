// The brenn port tests: brenn ports are NIF ports driven through their port
// objects, so where the orlith tests call the driver's MAC operations or the
// transceiver library, these send port commands to the port's MAC object.
// Here: the PMA-rate restore and the MAC loopback.
#include "olvd_brenn.h"

#include "olvd_loopback.h"
#include "tolv_config.h"
#include "ztime.h"

namespace {

// clang-format off
#define BRENN_MSGS(X)                                                                                             \
  X(MSG_SET_PMA, "%s:Unable to set Pma Rate in Zemra for Asic:%d, Port:%d")                                       \
  X(MSG_BEGIN, "%s: Test Begin...")                                                                               \
  X(MSG_ARGS, "%s: IF:%llu NumPkts:%d Timeout:%d")                                                                \
  X(MSG_NO_ASIC, "%s: Failed to get Asic number IF:%llu")                                                         \
  X(MSG_NO_PORT, "%s: Failed to get Port number IF:%llu  Asic:%d Port:%d")                                        \
  X(MSG_NO_LPN, "%s: Failed to get LPN for IF:%llu  Asic:%d Port:%d rc=%d")                                       \
  X(MSG_INACTIVE, "%s: LPN:%d Inactive port")                                                                     \
  X(MSG_NO_LE, "%s: Failed to get Port Le")                                                                       \
  X(MSG_LINK_FAILED, "\n%s:Failed to get Link state Asci:%d Port:%d")                                             \
  X(MSG_CTX_NULL, "%s: Error: Context is NULL on Lpn:%d\n")                                                       \
  X(MSG_OBJ_NULL, "%s: Error: Context asic_port_obj is NULL on Lpn:%d\n")                                         \
  X(MSG_GET_PMA, "%s:Unable to get Pma Rate in Zemra for Asic:%d, Port:%d")                                       \
  X(MSG_VLAN_FAILED, "\n%s: fed_pm_get_default_vlan failed Asic:%dPort: %d RC: %d ")                              \
  X(MSG_GET_STP, "%s:Failed to get STP state Asci:%d Port:%d")                                                    \
  X(MSG_SET_STP, "%s:Failed to set STP state Asic:%d Port:%d")                                                    \
  X(MSG_SET_STP_BACK, "%s:Failed to set STP state Asci:%d Port:%d")                                               \
  X(MSG_READ_TX, "%s: Failed to read Mac Tx control Asic:%d Port:%d, rr = %d, rv = %d")                           \
  X(MSG_SET_TX, "%s: Failed to set Mac Tx control Asic:%d Port:%d")                                               \
  X(MSG_READ_RX, "%s: Failed to read Mac Rx control Asic:%d Port:%d")                                            \
  X(MSG_SET_RX, "%s: Failed to set Mac Rx control Asic:%d Port:%d, rr = %d, rv = %d")                             \
  X(MSG_WRKARND_RQD, "%s:Error - Unable to get is_drain_en_wrkarnd_rqdfor asic_num:%d, asic_port:%d, rr = %d, rv = %d") \
  X(MSG_EPF, "%s: FED-OLVD: Failed GET_EPF_FILL_ENABLE, for asic_num:%d, asic_port:%d, rr = %d, rv = %d")        \
  X(MSG_INSERT, "%s:Error - Unable to do insert workaround for asic_num:%d, asic_port:%d, rr = %d, rv = %d")     \
  X(MSG_LOOPBACK, "%s: Failed to configure loopback IF:%llu, rr = %d, rv = %d")                                   \
  X(MSG_RETRY, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Retry:%d")                                       \
  X(MSG_FAILED, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d")                                               \
  X(MSG_RESULT, "MAC Loopback %s for IF:%llu Asic:%d Port:%d")                                                    \
  X(MSG_UNINSTALL_MAC, "%s:Failed to uninstall OLVD Mac entry")                                                   \
  X(MSG_RESTORE_TX, "%s: Failed to restore Mac Tx control Asic:%d Port:%d")                                       \
  X(MSG_RESTORE_RX, "%s: Failed to restore Mac Rx control Asic:%d Port:%d")                                       \
  X(MSG_REMOVE, "%s:Error - Unable to do remove workaround for asic_num:%d, asic_port:%d")
// clang-format on
VTLOG_MESSAGES(brenn_msgs, BRENN_MSGS)

using namespace olvd;
using ull = unsigned long long;
// The test name every trace of the MAC loopback opens with, and the one kLog hands to the shared
// run.
constexpr const char* kMacTest = "tolv_fed_olvd_run_mac_loopback_test";

// Both tracers write this file's texts, brenn_msgs, one at error level and one at notice level.
const olvd::tracer error{&brenn_msgs, VTLOG_ERROR};
const olvd::tracer notice{&brenn_msgs, VTLOG_NOTICE};
const olvd::test_log kLog{error, notice, kMacTest};
// The shared mac_run's steps trace with these ids, in the three groups mac_run_msgs takes, so
// their traces come out in this file's wording.
constexpr olvd::mac_run_msgs kRunMsgs{
    {MSG_NO_ASIC, MSG_NO_PORT, MSG_NO_LPN, MSG_INACTIVE, MSG_NO_LE, MSG_LINK_FAILED},
    {MSG_VLAN_FAILED, MSG_GET_STP, MSG_SET_STP, MSG_SET_STP_BACK},
    {MSG_RETRY, MSG_FAILED}};

// The EPF fill enable read from the port under test.
u32 g_epf_fill = 0;

// The MAC loopback on a brenn port: the shared run over the port commands of
// the port's MAC object.
class mac_loopback_test : olvd::mac_run {
 public:
  // if_id, count and timeout go to the shared base, and run() reads them back from there as
  // members.
  mac_loopback_test(u64 if_id, u32 count, u32 timeout) : mac_run(if_id, count, timeout, kLog, kRunMsgs) {}

  // Answers 1 for an inactive port, 0 for any failed step, and otherwise the frame loop's outcome,
  // passed through clean_up.
  u32 run() {
    notice(MSG_BEGIN, kMacTest);
    notice(MSG_ARGS, kMacTest, ull(if_id), int(count), int(timeout));
    const olvd::port_found found = begin();
    // An inactive port counts as passed (1); a port that could not be found fails (0).
    if (found != olvd::port_found::yes) return found == olvd::port_found::inactive ? 1 : 0;
    const fed_port_ctx* ctx = olvd::port_context(port.lpn);
    if (!ctx) {
      error(MSG_CTX_NULL, kMacTest, int(port.lpn));
      return 0;
    }
    if (!ctx->asic_port_obj) {
      error(MSG_OBJ_NULL, kMacTest, int(port.lpn));
      return 0;
    }
    // The MAC object takes every later port command; mac_port addresses the port in the PMA-rate
    // calls.
    mac_obj_ = ctx->asic_port_obj->mac_obj;
    mac_port = ctx->mac_port;
    at = olvd::locate(port.inst);
    // The current PMA rate is read (last argument 0) into rate, which restore_rate_and writes back
    // later.
    if (!ok(olvd::nif_mac_ops().pma_rate(at, mac_port, &rate, 0))) {
      error(MSG_GET_PMA, kMacTest, int(port.inst), int(port.asic_port));
      return 0;
    }
    // With the link down, the port LE is saved for clean_up to restore, and with skip 0 the rate
    // just read is written back at once, unless the port is a downlink port.
    if (port.link == 0) {
      tolv_fed_olvd_save_port_le(port.le);
      olvd::brenn_restore_pma_rate(port.lpn, port.inst, port.asic_port, mac_port, 0, rate);
    }
    // Short-circuit: enable_mac runs only after the tree block succeeds, and either failure
    // answers through restore_rate_and.
    if (!block_tree() || !enable_mac()) return restore_rate_and(0);
    zt_msleep(10);
    if (!prepare_drain()) return 0;
    if (!loopback(1)) return 0;
    // clean_up runs on the frame loop's result whether it passed or failed, so once the loopback
    // is on, the port is always handed to the undoing.
    tolv_fed_olvd_init();
    return clean_up(loop_frames());
  }

 private:
  // Passes port.link as skip, so the rate goes back only on a port whose link was down. It returns
  // outcome unchanged, so a failure path restores and answers in one statement.
  u32 restore_rate_and(u32 outcome) {
    olvd::brenn_restore_pma_rate(port.lpn, port.inst, port.asic_port, mac_port, port.link, rate);
    return outcome;
  }

  // Keeps the TX and RX enables in tx_kept and rx_kept for clean_up, and sets each to 1 only when
  // it was 0. The TX write and the RX read are judged by rv alone; the TX read and the RX write
  // need both rv and rr.
  bool enable_mac() {
    cmd_result r = port_command(mac_obj_, CMD_TX_ENABLE_GET, &tx_kept);
    if (!r.ok()) {
      error(MSG_READ_TX, kMacTest, int(port.inst), int(port.asic_port), int(r.rr), int(r.rv));
      return false;
    }
    if (tx_kept == 0 && send_value(mac_obj_, CMD_TX_ENABLE_SET, 1).rv != 0) {
      error(MSG_SET_TX, kMacTest, int(port.inst), int(port.asic_port));
      return false;
    }
    if (port_command(mac_obj_, CMD_RX_ENABLE_GET, &rx_kept).rv != 0) {
      error(MSG_READ_RX, kMacTest, int(port.inst), int(port.asic_port));
      return false;
    }
    if (rx_kept != 0) return true;
    r = send_value(mac_obj_, CMD_RX_ENABLE_SET, 1);
    if (!r.ok()) {
      error(MSG_SET_RX, kMacTest, int(port.inst), int(port.asic_port), int(r.rr), int(r.rv));
      return false;
    }
    return true;
  }

  // False after a failed command, which fails the test (its answer and status
  // are traced, never answered).
  bool prepare_drain() {
    // The command stores one byte: the rest of the word stays 0.
    cmd_result r = port_command(mac_obj_, CMD_WRKARND_RQD, &workaround_required_);
    // A failure here is traced with both the status word and the answer.
    if (!r.ok()) {
      error(MSG_WRKARND_RQD, kMacTest, int(port.inst), int(port.asic_port), int(r.rr), int(r.rv));
      return false;
    }
    // The queues' fill state is kept in aqm_saved_ and handed back in clean_up.
    fill_every_queue(if_id, &aqm_saved_);
    // Only a port that needs the workaround and whose link is down reads its EPF fill enable and
    // gets the workaround inserted.
    if (!workaround_applies()) return true;
    // g_epf_fill keeps this value; clean_up sends it back with CMD_REMOVE_WRKARND.
    r = port_command(mac_obj_, CMD_EPF_FILL_EN, &g_epf_fill);
    if (!r.ok()) {
      error(MSG_EPF, kMacTest, int(port.inst), int(port.asic_port), int(r.rr), int(r.rv));
      return false;
    }
    r = send_value(mac_obj_, CMD_INSERT_WRKARND, 0);
    if (!r.ok()) {
      error(MSG_INSERT, kMacTest, int(port.inst), int(port.asic_port), int(r.rr), int(r.rv));
      return false;
    }
    return true;
  }

  // Evaluated again in clean_up, so the removal there follows the insertion here while the kept
  // answer and port.link stay unchanged.
  bool workaround_applies() const { return workaround_required_ != 0 && port.link == 0; }

  // on is 1 to start the loopback and 0 to stop it; a failure traces both rr and rv.
  bool loopback(u32 on) {
    const cmd_result r = send_value(mac_obj_, CMD_OLVD_LOOPBACK, on);
    if (r.ok()) return true;
    error(MSG_LOOPBACK, kMacTest, ull(if_id), int(r.rr), int(r.rv));
    return false;
  }

  // Undoes run() in reverse order: packets, loopback, LE, tree, MAC entry, rate, MAC enables,
  // queue fill, workaround. A failed loopback-off answers 0 with none of the later steps done. A
  // failed enable write restores the rate again and answers 0. A failed uninstall or workaround
  // removal is only traced and keeps outcome.
  u32 clean_up(u32 outcome) {
    tolv_fed_olvd_packet_disable();
    // The result is traced once packets are off, before the loopback is undone.
    notice(MSG_RESULT, outcome ? "Succeeded" : "Failed", ull(if_id), int(port.inst), int(port.asic_port));
    if (!loopback(0)) return 0;
    if (port.link == 0) tolv_fed_olvd_restore_port_le(port.le);
    unblock_tree();
    if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0)
      error(MSG_UNINSTALL_MAC, kMacTest);
    // postmac_installed is cleared whether or not the uninstall succeeded.
    postmac_installed = 0;
    // Its answer is dropped: the rate goes back before the MAC enables are written.
    restore_rate_and(0);
    if (!send_value(mac_obj_, CMD_TX_ENABLE_SET, tx_kept).ok()) {
      error(MSG_RESTORE_TX, kMacTest, int(port.inst), int(port.asic_port));
      return restore_rate_and(0);
    }
    if (!send_value(mac_obj_, CMD_RX_ENABLE_SET, rx_kept).ok()) {
      error(MSG_RESTORE_RX, kMacTest, int(port.inst), int(port.asic_port));
      return restore_rate_and(0);
    }
    // The queue fill state that prepare_drain saved in aqm_saved_ is passed back here.
    fed_pm_aqm_get_set_fillenable(if_id, &aqm_saved_, 0);
    if (workaround_applies() && !send_value(mac_obj_, CMD_REMOVE_WRKARND, g_epf_fill).ok())
      error(MSG_REMOVE, kMacTest, int(port.inst), int(port.asic_port));
    return outcome;
  }

  // Set only once the port context is found, so a run that stops earlier sends no port command.
  void* mac_obj_ = nullptr;
  // Zero-initialised, so the one byte the command stores makes up the whole word.
  u32 workaround_required_ = 0;
  u32 aqm_saved_ = 0;
};

}  // namespace

namespace olvd {

// Writes nothing when skip is nonzero or the port is a downlink port. Otherwise it writes rate
// through tev_nif_pma_rate; an absent function pointer is traced like a failed write.
void brenn_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate) {
  if (skip || tolv_config_is_downlink_port(board(), lpn)) return;
  const asic_where at = locate(asic_inst);
  u32 value = rate;
  if (!tev_nif_pma_rate || tev_nif_pma_rate(at.asic, at.core, 0, mac_port, &value, 1, 0) != ERR_ASIC_SW_OK)
    error(MSG_SET_PMA, "restore_pma_rate", int(asic_inst), int(asic_port));
}

// A fresh object per call, so of the MAC test's state only g_epf_fill outlives a run.
u32 brenn_mac_loopback(u64 if_id, u32 count, u32 timeout) {
  return mac_loopback_test(if_id, count, timeout).run();
}

// Without dev_port_command the result is rv 1 and rr 0, so ok() is false. Otherwise the command
// writes its status word into r.rr through the request, and its return value becomes rv.
cmd_result port_command(void* obj, u32 code, void* value) {
  cmd_result r;
  if (!dev_port_command) {
    r.rv = 1;
    return r;
  }
  dev_port_cmd_req req{code, value, &r.rr};
  r.rv = dev_port_command(obj, &req);
  return r;
}

// The command gets the address of the local copy of value, so anything it writes there never
// reaches the caller.
cmd_result send_value(void* obj, u32 code, u32 value) { return port_command(obj, code, &value); }

// Clears the EPF fill kept by the MAC test and the PHY loopback's kept state.
void reset_brenn() {
  g_epf_fill = 0;
  reset_brenn_phy();
}

}  // namespace olvd
