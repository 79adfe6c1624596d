// The brenn PHY loopback and its clean-up: the orlith PHY loopback's steps
// over the port's MAC and SerDes objects, each family's table of its own.
#include "olvd_brenn.h"
#include "olvd_loopback.h"
#include "tolv_config.h"
#include "xcvr.h"
#include "ztime.h"

namespace {

// clang-format off
#define BRENN_PHY_MSGS(X)                                                                                          \
  X(MSG_BEGIN, "%s: Test Begin...")                                                                                \
  X(MSG_NO_LPN, "%s: Failed to get LPN for IF:%llu rc=%d")                                                         \
  X(MSG_INACTIVE, "%s: LPN:%d - Inactive port")                                                                    \
  X(MSG_LPN, " Loopback test for LPN = %d")                                                                        \
  X(MSG_DIRECT_DRIVE, "%s: LPN:%d - Direct Drive port with No PHY")                                                \
  X(MSG_CTX_NULL, "%s: Error: Context is NULL on Lpn:%d\n")                                                        \
  X(MSG_OBJ_NULL, "%s: Error: Context asic_port_obj is NULL on Lpn:%d\n")                                          \
  X(MSG_ARGS, "%s: IF:%llu NumPkts:%d Timeout:%d")                                                                 \
  X(MSG_NO_ASIC, "%s: Failed to get Asic number IF:%llu")                                                          \
  X(MSG_NO_PORT, "%s: Failed to get Port number IF:%llu  Asic:%d Port:%d")                                         \
  X(MSG_GET_DUPLEX, "%s: Failed to get Duplex status IF:%llu Asic:%d Port:%d")                                     \
  X(MSG_DUPLEX, "%s: Zemra Duplex status:%d Asic:%d Port:%d")                                                      \
  X(MSG_DUPLEX_CHANGED, "%s: Zemra Duplex changed")                                                                \
  X(MSG_SET_DUPLEX, "%s: Failed to set Force Full Duplex IF:%llu  Asic:%d Port:%d")                                \
  X(MSG_DOWNLINK, "%s: Downlink:%d")                                                                               \
  X(MSG_SPEED, "%s: port_speed:%d")                                                                                \
  X(MSG_NO_SPEED, "\n%s: Unable to get port_speed on Lpn:%d")                                                      \
  X(MSG_WRKARND_RQD, "%s:Error - Unable to get is_drain_en_wrkarnd_rqdfor asic_num:%d, asic_port:%d, rr = %d, rv = %d") \
  X(MSG_EPF, "%s: FED-OLVD: Failed GET_EPF_FILL_ENABLE, for asic_num:%d, asic_port:%d, rr = %d, rv = %d")         \
  X(MSG_INSERT, "%s: Unable to do xcvr insert workaround for asic_num:%d, asic_port:%d, rr = %d, rv = %d")        \
  X(MSG_NO_CSR, "\n%s: Unable to do CSR setup on Lpn:%d")                                                          \
  X(MSG_MODULE, "%s: Module Present status:%d")                                                                    \
  X(MSG_NO_PREV_10G, "\n%s: Unable to get 10G Previous status on Lpn:%d")                                          \
  X(MSG_PREV_10G, "%s: Previous 10G status:%d")                                                                    \
  X(MSG_GET_UPLINK_PMA, "%s:Unable to get Pma Rate in Zemra for the uplink module Asic:%d, Port:%d")               \
  X(MSG_PMA, "%s: PMA Rate:%d")                                                                                    \
  X(MSG_FRU_ID_ZERO, "Error - Failed to get fru_id:%d ")                                                           \
  X(MSG_NO_1G_SERDES, "Unable to config uplink 1G serdes  asic:%d, port:%d, lpn=%d")                               \
  X(MSG_1G_SERDES, "%s: Configured Uplink 1G Serdes on LPN:%d")                                                    \
  X(MSG_NO_SGMII_IPG, "%s:Unable to set SGMII Tx IPG in ASIC:%d Port:%d, Lpn:%d")                                  \
  X(MSG_SGMII_IPG, "%s: Configured Tx IPG as SGMII on LPN:%d")                                                     \
  X(MSG_RX_EN_ON, " %s: Upd_Kvrn_RX_En set to true failed. ASIC:%d,ASIC Port:%d Mac:%d, rr = %d, rv = %d\n")       \
  X(MSG_RX_EN_OFF, " %s: Upd_Kvrn_RX_En set to false failed. ASIC:%d,ASIC Port:%d Mac:%d\n, rr = %d, rv = %d")     \
  X(MSG_ENABLED, "%s: Enabled port %d")                                                                            \
  X(MSG_NO_PHY_LOOPBACK, "\n%s: Failed PHY Loopback Config on Lpn:%d")                                             \
  X(MSG_PHY_LOOPBACK, "%s: Configured PHY Loopback")                                                               \
  X(MSG_PCS_RESET, "%s: KVRN_TOP_RX_PCS_LOGIC_RESET failed \nfor asic_num:%d, asic_port:%d, rr = %d, rv = %d")     \
  X(MSG_LANE_TUNE, "%s: DEV_PORT_CMD_LANE_TUNE_STATUS failed  for asic_num:%d, asic_port:%d, rr = %d, rv = %d, status = %d") \
  X(MSG_NO_LE, "%s: Failed to get Port Le")                                                                        \
  X(MSG_LE, "%s: Port-LE:0x%08X, L3_LE:0x%08X")                                                                    \
  X(MSG_VLAN_FAILED, "%s: Default vlan failed Asic:%d Port:%d")                                                    \
  X(MSG_NO_STP, "\n%s: aal_get_stp_handle_from_vlan_id failed Asic:%dPort:%d")                                     \
  X(MSG_PORT_MODE, "%s: Port Mode changed")                                                                        \
  X(MSG_VLAN, "%s: Default Vlan ID:%d")                                                                            \
  X(MSG_STP, "%s: STP_H:0x%X")                                                                                     \
  X(MSG_SET_STP, "%s:Failed to set STP state Asci:%d Port:%d")                                                     \
  X(MSG_PACKET_DISABLED, "%s: OLVD Packet Disabled")                                                               \
  X(MSG_NO_MAC_ENTRY, "%s:Failed to install OLVD Mac entry")                                                       \
  X(MSG_MAC_ENTRY, "%s: OLVD MAC Installed")                                                                       \
  X(MSG_READ_TX, "%s: Failed to read Mac Tx control Asic:%d Port:%d, rr = %d, rv = %d")                            \
  X(MSG_ENABLE_TX, "%s: Failed to enable Mac Tx control Asic:%d Port:%d")                                          \
  X(MSG_READ_RX, "%s: Failed to read Mac Rx control Asic:%d Port:%d")                                             \
  X(MSG_ENABLE_RX, "%s: Failed to enbale Mac Rx control Asic:%d Port:%d, rr = %d, rv = %d")                        \
  X(MSG_SET_LE, "%s: Set Port LE:0x%X")                                                                            \
  X(MSG_DISABLED, "%s: Disabled Port %d")                                                                          \
  X(MSG_REMOVE, "%s:Error - Unable to do remove workaround for asic_num:%d, asic_port:%d")                        \
  X(MSG_NO_PHY_RESET, "%s: Failed to reset PHY Loopback for Asic:%d Port:%d")                                      \
  X(MSG_PHY_RESET, "%s: Reset PHY Loopback configured")                                                            \
  X(MSG_DISABLE, "%s: Disable Port %d")                                                                            \
  X(MSG_UNINSTALL_MAC, "%s:Failed to uninstall OLVD Mac entry")                                                    \
  X(MSG_DISABLE_TX, "%s: Failed to disable Mac Tx Asic:%d Port:%d, rr = %d, rv = %d")                              \
  X(MSG_DISABLE_RX, "%s: Failed to disable Mac Rx Asic:%d Port:%d")                                                \
  X(MSG_REVERT_DUPLEX, "%s: Failed to Revert the Force Full Duplex IF:%llu Asic:%d Port:%d")                       \
  X(MSG_DUPLEX_REVERTED, "%s: Zemra Duplex reverted")                                                              \
  X(MSG_RESTORE_RX, "%s: Failed to restore Mac Rx control Asic:%d Port:%d")
// clang-format on
VTLOG_MESSAGES(brenn_phy_msgs, BRENN_PHY_MSGS)

using namespace olvd;
using ull = unsigned long long;
// The loopback traces under this name and the clean-up under kCleanTest. kCleanCtxTest is used
// only in the clean-up's port-context lookup traces.
constexpr const char* kPhyTest = "tolv_fed_olvd_run_phy_loopback_test";
constexpr const char* kCleanTest = "tolv_fed_olvd_clean_phy_loopback_test";
constexpr const char* kCleanCtxTest = "Clean OLVD PHYloopback test";
// The first field of every phy_end that brenn_run::end returns.
constexpr u32 kAsyncTick = 200000000;

// Both runs trace this file's texts; only the test name in the log differs between kPhyLog and
// kCleanLog.
const olvd::tracer error{&brenn_phy_msgs, VTLOG_ERROR};
const olvd::tracer notice{&brenn_phy_msgs, VTLOG_NOTICE};
const olvd::test_log kPhyLog{error, notice, kPhyTest};
const olvd::test_log kCleanLog{error, notice, kCleanTest};
// Texts for the shared duplex steps (force_duplex, undo_duplex, revert_duplex) and for open_port,
// in the order these structures list them.
constexpr olvd::duplex_msgs kDuplexMsgs{MSG_GET_DUPLEX,     MSG_DUPLEX,        MSG_SET_DUPLEX,
                                        MSG_DUPLEX_CHANGED, MSG_REVERT_DUPLEX, MSG_DUPLEX_REVERTED};
constexpr olvd::open_msgs kOpenMsgs{MSG_NO_LE,           MSG_LE,           MSG_VLAN_FAILED, MSG_NO_STP,
                                    MSG_PORT_MODE,       MSG_VLAN,         MSG_STP,         MSG_SET_STP,
                                    MSG_PACKET_DISABLED, MSG_NO_MAC_ENTRY, MSG_MAC_ENTRY};

// What a brenn PHY loopback keeps besides what every one keeps.
struct brenn_kept : olvd::phy_kept {
  // The EPF fill enable read before insertion; remove_workaround acts only when it was 0, which is
  // when the workaround was inserted.
  u32 epf_fill = 0;
  u32 workaround_required = 0;  // the command stores one byte
};
// One kept state for every brenn PHY run: the loopback fills it, and brenn_clean_phy_loopback
// starts from its if_id, so a clean-up works on the last loopback started.
brenn_kept g_kept;

// The two sets share every message and differ only in the log, so each run traces under its own
// test name.
const olvd::phy_texts kPhyTexts{kPhyLog, MSG_NO_ASIC, MSG_NO_PORT, MSG_SET_LE, kDuplexMsgs, kOpenMsgs, true};
const olvd::phy_texts kCleanTexts{kCleanLog,   MSG_NO_ASIC, MSG_NO_PORT, MSG_SET_LE,
                                  kDuplexMsgs, kOpenMsgs,   true};

// One PHY loopback or clean-up on a brenn port.
struct brenn_run : olvd::phy_run_base<brenn_kept> {
  using phy_run_base::phy_run_base;
  // Set by find_port_object. The MAC object takes every port command except the lane tuning
  // status, which goes to the SerDes object.
  void* mac_obj = nullptr;
  // Set by find_speed; reconfigure_1g leaves downlink ports alone.
  bool downlink = false;

  // During the POST nobody cleans up later: a started run counts as passed
  // now and is cleaned up at once.
  olvd::phy_end end() const {
    // The third field is true only while running_brenn_post is 0; the fourth is the clean-up entry
    // point itself.
    return {kAsyncTick, 0, running_brenn_post == 0, olvd::brenn_clean_phy_loopback};
  }
};

// False where the host polls the link or the port is of either no-RX kind; update_rx_enable then
// reports success without sending a command.
bool rx_update_applies(u32 lpn, const fed_port_ctx& ctx) {
  return !host_polls_link(lpn) && ctx.port_kind != FED_PORT_KIND_NO_RX_UPDATE &&
         ctx.port_kind != FED_PORT_KIND_NO_RX;
}

// ---- Steps of the loopback, and what undoes them ----

step_result find_lpn(brenn_run& r) {
  // Every loopback starts from an empty kept state, so nothing from an earlier run reaches this
  // run's undo steps.
  r.k = brenn_kept{};
  notice(MSG_BEGIN, r.test);
  r.k.if_id = r.if_id;
  // A nonzero rc is the failure; it is traced and the run stops.
  if (u32 rc = fed_ifm_get_local_port_number(r.if_id, &r.k.lpn)) {
    error(MSG_NO_LPN, r.test, ull(r.if_id), int(rc));
    return kStopped;
  }
  return kDone;
}

step_result port_active(brenn_run& r) {
  // A 0 from fed_ifm_is_port_active stops the run, and the table answers kPhyNotTested for it.
  if (fed_ifm_is_port_active(r.k.lpn) == 0) {
    notice(MSG_INACTIVE, r.test, int(r.k.lpn));
    return kStopped;
  }
  notice(MSG_LPN, int(r.k.lpn));
  return kDone;
}

step_result has_phy(brenn_run& r) {
  // A direct-drive port has no PHY to loop back; the table answers kPhyDirectDrive.
  if (!tolv_config_is_port_phy_direct_drive(board(), r.k.lpn, 0)) return kDone;
  notice(MSG_DIRECT_DRIVE, r.test, int(r.k.lpn));
  return kStopped;
}

// The port context and its ASIC port object, whose MAC object takes the
// port commands (kept_test: the test name of the traces).
step_result find_port_object(brenn_run& r, const char* kept_test) {
  // Both null checks stop the run before a command could go to a missing object.
  r.ctx = port_context(r.k.lpn);
  if (!r.ctx) {
    error(MSG_CTX_NULL, kept_test, int(r.k.lpn));
    return kStopped;
  }
  if (!r.ctx->asic_port_obj) {
    error(MSG_OBJ_NULL, kept_test, int(r.k.lpn));
    return kStopped;
  }
  r.mac_obj = r.ctx->asic_port_obj->mac_obj;
  r.mac_port = r.ctx->mac_port;
  return kDone;
}
step_result find_port_objects(brenn_run& r) {
  // The argument trace comes only after the objects are found.
  if (step_result found = find_port_object(r, r.test); !found.done) return found;
  notice(MSG_ARGS, r.test, ull(r.if_id), int(r.count), int(r.timeout));
  return kDone;
}

step_result find_speed(brenn_run& r) {
  // polled decides workaround_applies and downlink decides reconfigure_1g. A port whose speed is
  // kNoSpeed stops the run.
  r.downlink = tolv_config_is_downlink_port(board(), r.k.lpn) != 0;
  notice(MSG_DOWNLINK, r.test, int(r.downlink));
  const u32 speed = tolv_config_get_port_speed(board(), r.k.lpn);
  notice(MSG_SPEED, r.test, int(speed));
  r.polled = host_polls_link(r.k.lpn);
  if (speed != kNoSpeed) return kDone;
  error(MSG_NO_SPEED, r.test, int(r.k.lpn));
  return kStopped;
}

step_result ask_workaround(brenn_run& r) {
  // Cleared first because the command stores one byte: the upper bytes must be 0 for the nonzero
  // test in workaround_applies to reflect that byte. The clean-up asks again through clean_drain
  // and overwrites the kept answer.
  r.k.workaround_required = 0;
  const cmd_result c = port_command(r.mac_obj, CMD_WRKARND_RQD, &r.k.workaround_required);
  if (c.ok()) return kDone;
  error(MSG_WRKARND_RQD, r.test, int(r.k.inst), int(r.k.asic_port), int(c.rr), int(c.rv));
  return kStopped;
}

// The workaround where the port's EPF does not fill: its commands' error
// numbers stop the test.
bool workaround_applies(const brenn_run& r) { return !r.polled && r.k.workaround_required; }
// stopped_by turns the failed command's rv into the step's result. If the EPF fill is already on,
// nothing is inserted, and remove_workaround later does nothing either.
step_result insert_workaround(brenn_run& r) {
  if (!workaround_applies(r)) return kDone;
  cmd_result c = port_command(r.mac_obj, CMD_EPF_FILL_EN, &r.k.epf_fill);
  if (!c.ok()) {
    error(MSG_EPF, r.test, int(r.k.inst), int(r.k.asic_port), int(c.rr), int(c.rv));
    return stopped_by(c.rv);
  }
  if (r.k.epf_fill != 0) return kDone;
  c = send_value(r.mac_obj, CMD_INSERT_WRKARND, 0);
  if (c.ok()) return kDone;
  error(MSG_INSERT, r.test, int(r.k.inst), int(r.k.asic_port), int(c.rr), int(c.rv));
  return stopped_by(c.rv);
}
// Acts only where insert_workaround inserted the workaround (it applies and the fill was 0),
// sending that 0 fill value back. A failure is only traced.
void remove_workaround(brenn_run& r) {
  if (workaround_applies(r) && r.k.epf_fill == 0 &&
      !send_value(r.mac_obj, CMD_REMOVE_WRKARND, r.k.epf_fill).ok())
    error(MSG_REMOVE, kCleanTest, int(r.k.inst), int(r.k.asic_port));
}

// Reconfigures an uplink module's port without a module to 1G; brenn leaves
// it there after the test.
step_result reconfigure_1g(brenn_run& r) {
  // Only ports that are not downlink and have an uplink module go on. The chain ends early at each
  // answer that needs no change: a module answered or present, a previous 10G status of 1, a PMA
  // rate of 1, or one of the listed FRU ids. A zero FRU id or any failed call stops the run, and
  // no undo is listed for this step.
  if (r.downlink || !r.ctx->uplink_module) return kDone;
  const u32 lpn = r.k.lpn, inst = r.k.inst, asic_port = r.k.asic_port;
  const u32 present = poll_link_status_arr[lpn].module_present;
  u32 answered = 0;
  // Here a CSR setup answer of 0 is the failure, unlike the 10G-status read below, which fails on
  // nonzero.
  if (xcvr_pluggable_olvd_csr_setup(lpn, present, &answered) == 0) {
    error(MSG_NO_CSR, r.test, int(lpn));
    return kStopped;
  }
  notice(MSG_MODULE, r.test, int(answered));
  if (answered || present) return kDone;
  u32 prev = 0;
  if (xcvr_post_get_module_prev_10G_Status(lpn, &prev) != 0) {
    error(MSG_NO_PREV_10G, r.test, int(lpn));
    return kStopped;
  }
  notice(MSG_PREV_10G, r.test, int(prev));
  if (prev == 1) return kDone;
  u32 rate = 0;
  if (!ok(nif_mac_ops().pma_rate(r.at, r.mac_port, &rate, 0))) {
    error(MSG_GET_UPLINK_PMA, r.test, int(inst), int(asic_port));
    return kStopped;
  }
  notice(MSG_PMA, r.test, int(rate));
  const u32 fru_id = virtual_port_context[lpn].fru_id;
  if (fru_id == 0) {
    error(MSG_FRU_ID_ZERO, int(fru_id));
    return kStopped;
  }
  if (rate == 1 || fru_id == 808 || fru_id == 809 || fru_id == 826) return kDone;
  if (config_uplink_serdes(r.ctx, 4, 12, 1) != 0) {
    error(MSG_NO_1G_SERDES, int(inst), int(asic_port), int(lpn));
    return kStopped;
  }
  notice(MSG_1G_SERDES, r.test, int(lpn));
  // As the traces put it, the SerDes is now set for 1G and the transmit IPG for SGMII; 10 ms pass
  // before the next step.
  if (!ok(nif_set(tev_nif_mac_transmit_ipg, r.at, r.mac_port, 12))) {
    error(MSG_NO_SGMII_IPG, r.test, int(inst), int(asic_port), int(lpn));
    return kStopped;
  }
  notice(MSG_SGMII_IPG, r.test, int(lpn));
  zt_msleep(10);
  return kDone;
}

// The MAC receive enable of the port, updated around the loopback.
bool update_rx_enable(brenn_run& r, u32 on) {
  // A port without the update counts as updated. A failure traces under the loopback's name when
  // switching on and under the clean-up's when switching off.
  if (!rx_update_applies(r.k.lpn, *r.ctx)) return true;
  const cmd_result c = send_value(r.mac_obj, CMD_UPD_RX_EN, on);
  if (c.ok()) return true;
  if (on)
    error(MSG_RX_EN_ON, r.test, int(r.k.inst), int(r.k.asic_port), int(r.mac_port), int(c.rr), int(c.rv));
  else
    error(MSG_RX_EN_OFF, kCleanTest, int(r.k.inst), int(r.k.asic_port), int(r.mac_port), int(c.rr),
          int(c.rv));
  return false;
}
step_result rx_enable_on(brenn_run& r) { return done_if(update_rx_enable(r, 1)); }
void rx_enable_off(brenn_run& r) { update_rx_enable(r, 0); }

// The port back from the PHY-loopback service, traced with the given text.
void service_down(brenn_run& r, unsigned msg) {
  // phylb_enabled is cleared after the call, so a second call does nothing, whether it comes from
  // an undo or from a failure path.
  if (!r.k.phylb_enabled) return;
  phy_loopback_service(r.test, r.k.lpn, false);
  r.k.phylb_enabled = false;
  zt_msleep(10);
  notice(msg, kCleanTest, int(r.k.lpn));
}
void take_service_down(brenn_run& r) { service_down(r, MSG_DISABLED); }
// Once asked, the service may have acted even when it stays silent: a silent
// service is taken back too.
step_result service_up(brenn_run& r) {
  // Only ports whose poll status asks for PHY loopback use the service; others pass this step
  // untouched.
  if (!poll_link_status_arr[r.k.lpn].phy_loopback) return kDone;
  r.k.phylb_enabled = true;
  if (!phy_loopback_service(r.test, r.k.lpn, true)) {
    take_service_down(r);
    return kStopped;
  }
  notice(MSG_ENABLED, r.test, int(r.k.lpn));
  // 100 ms pass after the service is asked, before the PHY is looped.
  zt_msleep(100);
  return kDone;
}

step_result phy_loopback_on(brenn_run& r) {
  // xcvr_post_set_phy_loopback answers 0 on success; phy_loopback_off drops its answer.
  if (xcvr_post_set_phy_loopback(r.k.lpn, 1, 0) == 0) {
    notice(MSG_PHY_LOOPBACK, r.test);
    return kDone;
  }
  error(MSG_NO_PHY_LOOPBACK, r.test, int(r.k.lpn));
  return kStopped;
}
void phy_loopback_off(brenn_run& r) { xcvr_post_set_phy_loopback(r.k.lpn, 0, 0); }

// The receive PCS reset, then the SerDes lane tuning must be done.
step_result reset_rx_pcs(brenn_run& r) {
  const u32 inst = r.k.inst, asic_port = r.k.asic_port;
  // The reset goes through the MAC object, and after 100 ms the lane tuning status is read from
  // the SerDes object. The step needs both an ok command and a status of 0, and its trace carries
  // the status either way.
  cmd_result c = send_value(r.mac_obj, CMD_RX_PCS_LOGIC_RESET, 0);
  if (!c.ok()) {
    error(MSG_PCS_RESET, r.test, int(inst), int(asic_port), int(c.rr), int(c.rv));
    return kStopped;
  }
  zt_msleep(100);
  u32 tune_status = 0;
  c = port_command(r.ctx->asic_port_obj->serdes_obj, CMD_LANE_TUNE_STATUS, &tune_status);
  if (c.ok() && tune_status == 0) return kDone;
  error(MSG_LANE_TUNE, r.test, int(inst), int(asic_port), int(c.rr), int(c.rv), int(tune_status));
  return kStopped;
}

void uninstall_entries(brenn_run&) {
  // With no entry installed nothing is sent. The handles and the flag are cleared even after a
  // failed uninstall, so a second call does nothing.
  if (!postmac_installed) return;
  if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0)
    error(MSG_UNINSTALL_MAC, kCleanTest);
  olvd_l2handle = nullptr;
  olvd_l3handle = nullptr;
  postmac_installed = 0;
}

// The MAC enables, on for the frame; the kept states written back.
step_result enable_mac(brenn_run& r) {
  // The enables go into the kept state so the clean-up, which may run later, can write them back;
  // each is turned on only when it was off.
  const u32 inst = r.k.inst, asic_port = r.k.asic_port;
  cmd_result c = port_command(r.mac_obj, CMD_TX_ENABLE_GET, &r.k.tx_kept);
  if (!c.ok()) {
    error(MSG_READ_TX, r.test, int(inst), int(asic_port), int(c.rr), int(c.rv));
    return kStopped;
  }
  if (r.k.tx_kept == 0 && send_value(r.mac_obj, CMD_TX_ENABLE_SET, 1).rv != 0) {
    error(MSG_ENABLE_TX, r.test, int(inst), int(asic_port));
    return kStopped;
  }
  if (port_command(r.mac_obj, CMD_RX_ENABLE_GET, &r.k.rx_kept).rv != 0) {
    error(MSG_READ_RX, r.test, int(inst), int(asic_port));
    return kStopped;
  }
  if (r.k.rx_kept != 0) return kDone;
  c = send_value(r.mac_obj, CMD_RX_ENABLE_SET, 1);
  if (c.ok()) return kDone;
  error(MSG_ENABLE_RX, r.test, int(inst), int(asic_port), int(c.rr), int(c.rv));
  return kStopped;
}
// False after the first failed write (traced).
bool restore_mac_enables(brenn_run& r) {
  // TX goes back first, and a failed TX write leaves RX unwritten.
  const cmd_result c = send_value(r.mac_obj, CMD_TX_ENABLE_SET, r.k.tx_kept);
  if (!c.ok()) {
    error(MSG_DISABLE_TX, kCleanTest, int(r.k.inst), int(r.k.asic_port), int(c.rr), int(c.rv));
    return false;
  }
  if (send_value(r.mac_obj, CMD_RX_ENABLE_SET, r.k.rx_kept).ok()) return true;
  error(MSG_DISABLE_RX, kCleanTest, int(r.k.inst), int(r.k.asic_port));
  return false;
}
// As an undo step it returns nothing, so the answer is dropped.
void restore_mac(brenn_run& r) { restore_mac_enables(r); }

// The loopback: each step with what undoes it should a later one fail, and
// the answer of its own failure.
constexpr olvd::phy_step<brenn_run> kLoopback[] = {
    {find_lpn},
    {port_active, nullptr, kPhyNotTested},
    {has_phy, nullptr, kPhyDirectDrive},
    {mark_port, clear_mark},
    {find_port_objects},
    {find_asic},
    {force_duplex, undo_duplex},
    {find_speed},
    {ask_workaround},
    {fill_queues, restore_queues},
    {insert_workaround, remove_workaround},
    {reconfigure_1g},
    {rx_enable_on, rx_enable_off},
    {service_up, take_service_down},
    {phy_loopback_on, phy_loopback_off},
    {reset_rx_pcs},
    {open_port, uninstall_entries},
    {enable_mac, restore_mac},
    {force_permissions},
};

// ---- Steps of the clean-up, from the kept state ----

step_result clean_find_port_object(brenn_run& r) {
  // The clean-up may come in a separate call, so the context and MAC object are looked up again
  // from the kept LPN. at and polled are not kept, so they are derived again.
  if (step_result found = find_port_object(r, kCleanCtxTest); !found.done) return found;
  r.at = locate(r.k.inst);
  r.polled = host_polls_link(r.k.lpn);
  return kDone;
}

// A failed update takes the PHY out of loopback and the port back from the
// service.
step_result clean_rx_enable_off(brenn_run& r) {
  // The clean-up table has no undo column, so on failure this step itself takes the PHY out of
  // loopback and the port back from the service before stopping.
  if (update_rx_enable(r, 0)) return kDone;
  phy_loopback_off(r);
  take_service_down(r);
  return kStopped;
}

step_result clean_drain(brenn_run& r) {
  // Asks the port for the workaround again instead of trusting the kept answer; a failed ask stops
  // the run before the queues are restored.
  if (!ask_workaround(r).done) return kStopped;
  restore_queues(r);
  remove_workaround(r);
  return kDone;
}

step_result clean_phy_loopback_off(brenn_run& r) {
  // A failed reset is only traced. The service and the MAC entry still go back, and the step
  // always counts as done.
  if (xcvr_post_set_phy_loopback(r.k.lpn, 0, 0) != 0)
    error(MSG_NO_PHY_RESET, r.test, int(r.k.inst), int(r.k.asic_port));
  notice(MSG_PHY_RESET, r.test);
  service_down(r, MSG_DISABLE);
  uninstall_entries(r);
  return kDone;
}

// A failed enable write stops the clean-up before the duplex is reverted and the port unmarked.
step_result clean_restore_mac(brenn_run& r) { return done_if(restore_mac_enables(r)); }

// On brennov and brenncr boards a kind-7 port tested during the POST ends
// with its MAC receive off.
step_result clean_post_receive_off(brenn_run& r) {
  // No command is sent unless the board, the port kind and the POST all match. The step is also
  // done when the RX write succeeds, so only a failed write stops it.
  const u32 b = board();
  if (!(tolv_config_is_brennov_board_id(b) || tolv_config_is_brenncr_board_id(b)) ||
      r.ctx->port_kind != FED_PORT_KIND_NO_RX || !running_brenn_post ||
      send_value(r.mac_obj, CMD_RX_ENABLE_SET, 0).ok())
    return kDone;
  error(MSG_RESTORE_RX, r.test, int(r.k.inst), int(r.k.asic_port));
  return kStopped;
}

// The clean-up: each step with the answer of its failure; 1 when all are done.
constexpr olvd::phy_step<brenn_run> kCleanUp[] = {
    {clean_find_port_object},
    {clean_rx_enable_off},
    {clean_drain},
    {clean_phy_loopback_off},
    {clean_restore_mac},
    {revert_duplex},
    {clean_post_receive_off},
    {unmark},
};

}  // namespace

namespace olvd {

u32 brenn_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait) {
  // The run writes into g_kept, which the clean-up reads later; wait goes on to the shared run.
  brenn_run run{kPhyTest, kPhyTexts, g_kept, if_id, count, timeout, wait};
  return phy_run(run, kLoopback);
}

u32 brenn_clean_phy_loopback() {
  // Built from the kept if_id alone, without count, timeout or wait.
  brenn_run run{kCleanTest, kCleanTexts, g_kept, g_kept.if_id};
  return phy_clean_up(run, kCleanUp);
}

// Empties the kept state that the next clean-up would start from.
void reset_brenn_phy() { g_kept = brenn_kept{}; }

}  // namespace olvd
