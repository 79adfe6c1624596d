// The brenn PHY loopback and its clean-up: the orlith PHY loopback's steps
// over the port's MAC and SerDes objects.
#include "olvd_brenn.h"
#include "olvd_orlith.h"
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
  X(MSG_RETRY, "Failed Loopback Test IF:%llu  Asic:%d Port:%d Lpn:%d Retry:%d")                                    \
  X(MSG_RESULT, "PHY Loopback %s for IF:%llu Asic:%d Port:%d")                                                     \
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
constexpr const char* kPhyTest = "tolv_fed_olvd_run_phy_loopback_test";
constexpr const char* kCleanTest = "tolv_fed_olvd_clean_phy_loopback_test";
constexpr const char* kCleanCtxTest = "Clean OLVD PHYloopback test";
constexpr u32 kDirectDrive = 3;
constexpr u32 kAsyncTick = 200000000;

const olvd::tracer error{&brenn_phy_msgs, VTLOG_ERROR};
const olvd::tracer notice{&brenn_phy_msgs, VTLOG_NOTICE};
const olvd::test_log kPhyLog{error, notice, kPhyTest};
const olvd::test_log kCleanLog{error, notice, kCleanTest};
constexpr olvd::duplex_msgs kDuplexMsgs{MSG_GET_DUPLEX,     MSG_DUPLEX,        MSG_SET_DUPLEX,
                                        MSG_DUPLEX_CHANGED, MSG_REVERT_DUPLEX, MSG_DUPLEX_REVERTED};
constexpr olvd::open_msgs kOpenMsgs{MSG_NO_LE,           MSG_LE,           MSG_VLAN_FAILED, MSG_NO_STP,
                                    MSG_PORT_MODE,       MSG_VLAN,         MSG_STP,         MSG_SET_STP,
                                    MSG_PACKET_DISABLED, MSG_NO_MAC_ENTRY, MSG_MAC_ENTRY};

// What a PHY loopback keeps for its clean-up.
struct brenn_phy_state {
  u64 if_id = 0;
  u32 lpn = 0;
  u32 inst = 0;
  u32 asic_port = 0;
  bool duplex_changed = false;
  u32 tx_kept = 0;
  u32 rx_kept = 0;
  bool phylb_enabled = false;
  u32 aqm_saved = 0;
  u32 epf_fill = 0;
  u32 workaround_required = 0;
};
brenn_phy_state g_state;

bool rx_update_applies(u32 lpn, const fed_port_ctx& ctx) {
  return !host_polls_link(lpn) && ctx.port_kind != FED_PORT_KIND_NO_RX_UPDATE &&
         ctx.port_kind != FED_PORT_KIND_NO_RX;
}

u32 end_test() {
  tolv_fed_olvd_set_test_in_progress(0);
  return 0;
}

// Takes the PHY out of loopback (unset) and the port back from the
// PHY-loopback service.
void teardown(u32 lpn, bool unset) {
  if (unset) xcvr_post_set_phy_loopback(lpn, 0, 0);
  if (!g_state.phylb_enabled) return;
  olvd::phy_loopback_service(lpn, false);
  g_state.phylb_enabled = false;
  zt_msleep(10);
  notice(MSG_DISABLED, kCleanTest, int(lpn));
}
u32 teardown_and_end(u32 lpn, bool unset) {
  teardown(lpn, unset);
  return end_test();
}

// Ends the test (clears the test-in-progress flag) and fails the step.
bool ended() {
  end_test();
  return false;
}

// Reconfigures an uplink module's port without a module to 1G; false fails
// the test (a missing FRU id leaves the test-in-progress flag set).
bool reconfigure_1g(fed_port_ctx& ctx, olvd::asic_where at, u32 mac_port) {
  const u32 lpn = g_state.lpn, inst = g_state.inst, asic_port = g_state.asic_port;
  const u32 present = poll_link_status_arr[lpn].module_present;
  u32 answered = 0;
  if (xcvr_pluggable_olvd_csr_setup(lpn, present, &answered) == 0) {
    error(MSG_NO_CSR, kPhyTest, int(lpn));
    return ended();
  }
  notice(MSG_MODULE, kPhyTest, int(answered));
  if (answered || present) return true;
  u32 prev = 0;
  if (xcvr_post_get_module_prev_10G_Status(lpn, &prev) != 0) {
    error(MSG_NO_PREV_10G, kPhyTest, int(lpn));
    return ended();
  }
  notice(MSG_PREV_10G, kPhyTest, int(prev));
  if (prev == 1) return true;
  u32 rate = 0;
  if (!ok(olvd::nif_mac_ops().pma_rate(at, mac_port, &rate, 0))) {
    error(MSG_GET_UPLINK_PMA, kPhyTest, int(inst), int(asic_port));
    return ended();
  }
  notice(MSG_PMA, kPhyTest, int(rate));
  const u32 fru_id = virtual_port_context[lpn].fru_id;
  if (fru_id == 0) {
    error(MSG_FRU_ID_ZERO, int(fru_id));
    return false;
  }
  if (rate == 1 || fru_id == 808 || fru_id == 809 || fru_id == 826) return true;
  if (config_uplink_serdes(&ctx, 4, 12, 1) != 0) {
    error(MSG_NO_1G_SERDES, int(inst), int(asic_port), int(lpn));
    return ended();
  }
  notice(MSG_1G_SERDES, kPhyTest, int(lpn));
  u32 ipg = 12;
  if (!tev_nif_mac_transmit_ipg || !ok(tev_nif_mac_transmit_ipg(at.asic, at.core, 0, mac_port, &ipg, 1, 0))) {
    error(MSG_NO_SGMII_IPG, kPhyTest, int(inst), int(asic_port), int(lpn));
    return ended();
  }
  notice(MSG_SGMII_IPG, kPhyTest, int(lpn));
  zt_msleep(10);
  return true;
}

// Step 12's MAC enables; false ends the test after the teardown.
bool enable_mac(void* mac_obj) {
  const u32 inst = g_state.inst, asic_port = g_state.asic_port;
  olvd::cmd_result r = olvd::port_command(mac_obj, olvd::CMD_TX_ENABLE_GET, &g_state.tx_kept);
  if (!r.ok()) {
    error(MSG_READ_TX, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return false;
  }
  if (g_state.tx_kept == 0 && olvd::send_value(mac_obj, olvd::CMD_TX_ENABLE_SET, 1).rv != 0) {
    error(MSG_ENABLE_TX, kPhyTest, int(inst), int(asic_port));
    return false;
  }
  if (olvd::port_command(mac_obj, olvd::CMD_RX_ENABLE_GET, &g_state.rx_kept).rv != 0) {
    error(MSG_READ_RX, kPhyTest, int(inst), int(asic_port));
    return false;
  }
  if (g_state.rx_kept != 0) return true;
  r = olvd::send_value(mac_obj, olvd::CMD_RX_ENABLE_SET, 1);
  if (!r.ok()) {
    error(MSG_ENABLE_RX, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return false;
  }
  return true;
}

}  // namespace

namespace olvd {

u32 brenn_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait) {
  notice(MSG_BEGIN, kPhyTest);
  g_state.if_id = if_id;
  u32 lpn = 0;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &lpn)) {
    error(MSG_NO_LPN, kPhyTest, ull(if_id), int(rc));
    return 0;
  }
  g_state.phylb_enabled = false;
  g_state.lpn = lpn;
  if (fed_ifm_is_port_active(lpn) == 0) {
    notice(MSG_INACTIVE, kPhyTest, int(lpn));
    return kNotTested;
  }
  notice(MSG_LPN, int(lpn));
  if (tolv_config_is_port_phy_direct_drive(board(), lpn, 0)) {
    notice(MSG_DIRECT_DRIVE, kPhyTest, int(lpn));
    return kDirectDrive;
  }
  tolv_fed_olvd_set_test_in_progress(static_cast<u8>(lpn));
  fed_port_ctx* ctx = port_context(lpn);
  if (!ctx) {
    error(MSG_CTX_NULL, kPhyTest, int(lpn));
    return end_test();
  }
  if (!ctx->asic_port_obj) {
    error(MSG_OBJ_NULL, kPhyTest, int(lpn));
    return 0;
  }
  notice(MSG_ARGS, kPhyTest, ull(if_id), int(count), int(timeout));
  void* mac_obj = ctx->asic_port_obj->mac_obj;
  if (!find_asic_port(if_id, kPhyLog, MSG_NO_ASIC, MSG_NO_PORT, &g_state.inst, &g_state.asic_port))
    return end_test();
  const u32 inst = g_state.inst;
  const u32 asic_port = g_state.asic_port;
  const u32 mac_port = ctx->mac_port;
  const asic_where at = locate(inst);
  if (!force_full_duplex(if_id, at, mac_port, inst, asic_port, kPhyLog, kDuplexMsgs, &g_state.duplex_changed))
    return end_test();
  const bool downlink = tolv_config_is_downlink_port(board(), lpn) != 0;
  notice(MSG_DOWNLINK, kPhyTest, int(downlink));
  const u32 speed = tolv_config_get_port_speed(board(), lpn);
  notice(MSG_SPEED, kPhyTest, int(speed));
  if (speed == kNoSpeed) {
    error(MSG_NO_SPEED, kPhyTest, int(lpn));
    return 0;
  }

  const bool polled = host_polls_link(lpn);
  g_state.workaround_required = 0;  // the command stores one byte
  cmd_result r = port_command(mac_obj, CMD_WRKARND_RQD, &g_state.workaround_required);
  if (!r.ok()) {
    error(MSG_WRKARND_RQD, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return 0;
  }
  fill_every_queue(if_id, &g_state.aqm_saved);
  g_state.epf_fill = 0;
  if (!polled && g_state.workaround_required) {
    r = port_command(mac_obj, CMD_EPF_FILL_EN, &g_state.epf_fill);
    if (!r.ok()) {
      error(MSG_EPF, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
      return r.rv;
    }
    if (g_state.epf_fill == 0 && !(r = send_value(mac_obj, CMD_INSERT_WRKARND, 0)).ok()) {
      error(MSG_INSERT, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
      return r.rv;
    }
  }
  if (!downlink && ctx->uplink_module && !reconfigure_1g(*ctx, at, mac_port)) return 0;
  if (rx_update_applies(lpn, *ctx) && !(r = send_value(mac_obj, CMD_UPD_RX_EN, 1)).ok()) {
    error(MSG_RX_EN_ON, kPhyTest, int(inst), int(asic_port), int(mac_port), int(r.rr), int(r.rv));
    return 0;
  }

  if (poll_link_status_arr[lpn].phy_loopback) {
    g_state.phylb_enabled = true;
    if (!phy_loopback_service(lpn, true)) return teardown_and_end(lpn, false);
    notice(MSG_ENABLED, kPhyTest, int(lpn));
    zt_msleep(100);
  }
  if (xcvr_post_set_phy_loopback(lpn, 1, 0) != 0) {
    error(MSG_NO_PHY_LOOPBACK, kPhyTest, int(lpn));
    return teardown_and_end(lpn, false);
  }
  notice(MSG_PHY_LOOPBACK, kPhyTest);
  r = send_value(mac_obj, CMD_RX_PCS_LOGIC_RESET, 0);
  if (!r.ok()) {
    error(MSG_PCS_RESET, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return teardown_and_end(lpn, true);
  }
  zt_msleep(100);
  u32 tune_status = 0;
  r = port_command(ctx->asic_port_obj->serdes_obj, CMD_LANE_TUNE_STATUS, &tune_status);
  if (!r.ok() || tune_status != 0) {
    error(MSG_LANE_TUNE, kPhyTest, int(inst), int(asic_port), int(r.rr), int(r.rv), int(tune_status));
    return teardown_and_end(lpn, true);
  }

  u32 vlan0 = 0;
  void* le = nullptr;
  if (!open_for_frame(if_id, inst, asic_port, kPhyLog, kOpenMsgs, true, &le, &vlan0) || !enable_mac(mac_obj))
    return teardown_and_end(lpn, true);
  tolv_fed_post_set_port_le(le, 1);
  notice(MSG_SET_LE, kPhyTest, hex32(le));
  const bool sent = send_phy_frames(if_id, inst, asic_port, count, timeout, vlan0, wait, kAsyncTick);
  // During the POST nobody cleans up later: a started run counts as passed now.
  if (sent && wait == 0 && !running_brenn_post) return 1;
  const u32 outcome = sent ? 1 : 0;
  if (outcome == 0) error(MSG_RETRY, ull(if_id), int(inst), int(asic_port), int(lpn), 0);
  notice(MSG_RESULT, outcome ? "Succeeded" : "Failed", ull(if_id), int(inst), int(asic_port));
  brenn_clean_phy_loopback();
  return outcome;
}

u32 brenn_clean_phy_loopback() {
  const u32 lpn = g_state.lpn, inst = g_state.inst, asic_port = g_state.asic_port;
  const u64 if_id = g_state.if_id;
  fed_port_ctx* ctx = port_context(lpn);
  if (!ctx) {
    error(MSG_CTX_NULL, kCleanCtxTest, int(lpn));
    return 0;
  }
  if (!ctx->asic_port_obj) {
    error(MSG_OBJ_NULL, kCleanCtxTest, int(lpn));
    return 0;
  }
  void* mac_obj = ctx->asic_port_obj->mac_obj;
  const u32 mac_port = ctx->mac_port;
  cmd_result r;
  if (rx_update_applies(lpn, *ctx) && !(r = send_value(mac_obj, CMD_UPD_RX_EN, 0)).ok()) {
    error(MSG_RX_EN_OFF, kCleanTest, int(inst), int(asic_port), int(mac_port), int(r.rr), int(r.rv));
    teardown(lpn, true);
    return 0;
  }
  u32 required = 0;  // the command stores one byte
  r = port_command(mac_obj, CMD_WRKARND_RQD, &required);
  if (!r.ok()) {
    error(MSG_WRKARND_RQD, kCleanTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return 0;
  }
  fed_pm_aqm_get_set_fillenable(if_id, &g_state.aqm_saved, 0);
  if (required && g_state.epf_fill == 0 && !host_polls_link(lpn) &&
      !send_value(mac_obj, CMD_REMOVE_WRKARND, g_state.epf_fill).ok())
    error(MSG_REMOVE, kCleanTest, int(inst), int(asic_port));
  if (xcvr_post_set_phy_loopback(lpn, 0, 0) != 0)
    error(MSG_NO_PHY_RESET, kCleanTest, int(inst), int(asic_port));
  notice(MSG_PHY_RESET, kCleanTest);
  if (g_state.phylb_enabled) {
    phy_loopback_service(lpn, false);
    notice(MSG_DISABLE, kCleanTest, int(lpn));
    zt_msleep(10);
    g_state.phylb_enabled = false;
  }
  if (postmac_installed) {
    if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0)
      error(MSG_UNINSTALL_MAC, kCleanTest);
    olvd_l2handle = nullptr;
    olvd_l3handle = nullptr;
    postmac_installed = 0;
  }
  r = send_value(mac_obj, CMD_TX_ENABLE_SET, g_state.tx_kept);
  if (!r.ok()) {
    error(MSG_DISABLE_TX, kCleanTest, int(inst), int(asic_port), int(r.rr), int(r.rv));
    return 0;
  }
  if (!send_value(mac_obj, CMD_RX_ENABLE_SET, g_state.rx_kept).ok()) {
    error(MSG_DISABLE_RX, kCleanTest, int(inst), int(asic_port));
    return 0;
  }
  if (!revert_duplex(if_id, locate(inst), mac_port, inst, asic_port, kCleanLog, kDuplexMsgs,
                     &g_state.duplex_changed))
    return 0;
  const u32 b = board();
  if ((tolv_config_is_brennov_board_id(b) || tolv_config_is_brenncr_board_id(b)) &&
      ctx->port_kind == FED_PORT_KIND_NO_RX && running_brenn_post &&
      !send_value(mac_obj, CMD_RX_ENABLE_SET, 0).ok()) {
    error(MSG_RESTORE_RX, kCleanTest, int(inst), int(asic_port));
    return 0;
  }
  tolv_fed_olvd_set_test_in_progress(0);
  return 1;
}

void reset_brenn_phy() { g_state = brenn_phy_state{}; }

}  // namespace olvd
