// The orlith PHY loopback: loops the diagnostic frame in the port's external
// PHY or pluggable module, and its clean-up, which undoes every step from the
// state the loopback kept.
#include <pthread.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

#include "olvd_orlith.h"
#include "tolv_config.h"
#include "xcvr.h"
#include "ztime.h"

namespace {

// clang-format off
#define PHY_MSGS(X)                                                                                            \
  X(MSG_BEGIN, "Phy Loopback Test Begin...")                                                                   \
  X(MSG_NO_LPN, "Failed to get LPN for IF:%llu rc=%d")                                                         \
  X(MSG_INACTIVE, "LPN:%d - Inactive port")                                                                    \
  X(MSG_CTX_NULL, "%s: Error: Context is NULL on Lpn:%d\n")                                                    \
  X(MSG_OBJ_NULL, "%s: Error: Context asic_port_obj is NULL on Lpn:%d\n")                                      \
  X(MSG_MAC_NULL, "%s: Error: mac_handle is NULL on Lpn:%d\n")                                                 \
  X(MSG_ARGS, "IF:%llu NumPkts:%d Timeout:%d")                                                                 \
  X(MSG_NO_ASIC, "Failed to get Asic number IF:%llu")                                                          \
  X(MSG_NO_PORT, "Failed to get Port number IF:%llu  Asic:%d Port:%d")                                         \
  X(MSG_GET_DUPLEX, "Failed to get Duplex status IF:%llu Asic:%d Port:%d")                                     \
  X(MSG_DUPLEX, "Zemra Duplex status:%d Asic:%d Port:%d")                                                      \
  X(MSG_DUPLEX_CHANGED, "Zemra Duplex changed")                                                                \
  X(MSG_SET_DUPLEX, "ailed to set Force Full Duplex IF:%llu  Asic:%d Port:%d")                                 \
  X(MSG_DOWNLINK, "Downlink:%d")                                                                               \
  X(MSG_SPEED, "port_speed:%d")                                                                                \
  X(MSG_NO_SPEED, "Unable to get port_speed on Lpn:%d")                                                        \
  X(MSG_NO_FRU_ID, "%s: FED-OLVD: Unable to get fru id for lpn:%d")                                            \
  X(MSG_NO_FRU_IDX, "%s: FED-OLVD: Unable to get fru_index for uplink_slot:%d, fru_id:%d")                     \
  X(MSG_NO_PORT_IDX, "%s: FED-OLVD: Unable to get port_index for uplink_slot:%d, fru_index:%d, lpn:%d")        \
  X(MSG_NO_FRU_SPEED, "%s: Error - failed to get port speed for uplink_Slot:%d FRU:%d, port:%d")               \
  X(MSG_FRU_SPEED, "%s: port_speed:%d")                                                                        \
  X(MSG_RESTART_FAILED, "%s: Error - %s, Unable to restart mac/serdesasic_num:%d, asic_port:%d")               \
  X(MSG_NO_40G, "Unable to do 40g downlink on Lpn:%d")                                                         \
  X(MSG_RX_EN_ON, "Upd_Kvrn_RX_En set to true failed. ASIC:%d,ASIC Port:%d Mac:%d\n")                          \
  X(MSG_RX_EN_OFF, "Upd_Kvrn_RX_En set to false failed. ASIC:%d,ASIC Port:%d Mac:%d\n")                        \
  X(MSG_NO_CSR, "Unable to do CSR setup on Lpn:%d")                                                            \
  X(MSG_MODULE, "Module Present status:%d")                                                                    \
  X(MSG_NO_PREV_10G, "Unable to get 10G Previous status on Lpn:%d")                                            \
  X(MSG_PREV_10G, "Previous 10G status:%d")                                                                    \
  X(MSG_GET_UPLINK_PMA, "Unable to get Pma Rate in Zemra for the uplink module Asic:%d, Port:%d")              \
  X(MSG_PMA, "PMA Rate:%d")                                                                                    \
  X(MSG_FRU_ID_ZERO, "Error - Failed to get fru_id:%d")                                                        \
  X(MSG_NO_1G_SERDES, "Unable to config uplink 1G serdes  asic:%d, port:%d, lpn=%d")                           \
  X(MSG_1G_SERDES, "Configured Uplink 1G Serdes on LPN:%d")                                                    \
  X(MSG_SET_1G_PMA, "Unable to set Pma Rate in Zemra for  the uplink module Asic:%d, Port:%d")                 \
  X(MSG_NO_SGMII_IPG, "Unable to set SGMII Tx IPG in ASIC:%d Port:%d, Lpn:%d")                                 \
  X(MSG_SGMII_IPG, "Configured Tx IPG as SGMII on LPN:%d")                                                     \
  X(MSG_NO_PCS_RESET, "Unable to Reset XFI PCS ASIC:%d,  Port:%d, Lpn:%d")                                     \
  X(MSG_ENABLED, "%s: Enabled port %d")                                                                        \
  X(MSG_DISABLED, "%s: Disabled port %d")                                                                      \
  X(MSG_SERVICE_SILENT, "%s: PHY loopback service did not answer for port %d")                                 \
  X(MSG_NO_PHY_LOOPBACK, "Failed PHY Loopback Config on Lpn:%d")                                               \
  X(MSG_PHY_LOOPBACK, "Configured PHY Loopback")                                                               \
  X(MSG_RX_PCS_RESET, "rx PCS Logic Reset True failed. ASIC:%d,  ASIC Port:%d")                                \
  X(MSG_NO_LE, "Failed to get Port Le")                                                                        \
  X(MSG_LE, "Port-LE:0x%08X, L3_LE:0x%08X")                                                                    \
  X(MSG_VLAN_FAILED, "Default vlan failed Asic:%d Port:%d")                                                    \
  X(MSG_NO_STP, "aal_get_stp_handle_from_vlan_id failed Asic:%dPort:%d")                                       \
  X(MSG_PORT_MODE, "Port Mode changed")                                                                        \
  X(MSG_VLAN, "Default Vlan ID:%d")                                                                            \
  X(MSG_STP, "STP_H:0x%X")                                                                                     \
  X(MSG_SET_STP, "Failed to set STP state Asci:%d Port:%d")                                                    \
  X(MSG_PACKET_DISABLED, "OLVD Packet Disabled")                                                               \
  X(MSG_NO_MAC_ENTRY, "Failed to install OLVD Mac entry")                                                      \
  X(MSG_MAC_ENTRY, "OLVD MAC Installed")                                                                       \
  X(MSG_TX_STATUS, "MAC Cntl Tx Enable status:%d")                                                             \
  X(MSG_RX_STATUS, "MAC Cntl Rx Enable status:%d")                                                             \
  X(MSG_READ_TX, "Failed to read Mac Tx control Asic:%d Port:%d")                                              \
  X(MSG_READ_RX, "Failed to read Mac Rx control Asic:%d Port:%d")                                              \
  X(MSG_ENABLE_RX, "Failed to enable Mac Rx Asic:%d Port:%d")                                                  \
  X(MSG_SET_LE, "Set Port LE:0x%X")                                                                            \
  X(MSG_RETRY, "Failed Loopback Test IF:%llu  Asic:%d Port:%d Lpn:%d Retry:%d")                                \
  X(MSG_RESULT, "PHY Loopback %s for IF:%llu Asic:%d Port:%d")                                                 \
  X(MSG_CLEAN_CTX_NULL, "%s: Error: Context is NULL\n")                                                        \
  X(MSG_CLEAN_OBJ_NULL, "Error: Context asic_port_obj is NULL on Lpn:%d\n")                                    \
  X(MSG_CLEAN_MAC_NULL, "%s: Error: mac_handle is NULL\n")                                                     \
  X(MSG_NO_10G_SERDES, "Unable to config uplink 10G serdes asic:%d, port:%d, lpn=%d")                          \
  X(MSG_10G_SERDES, "Configured Uplink Serdes on LPN:%d")                                                      \
  X(MSG_SET_UPLINK_PMA, "Unable to set Pma Rate in Zemra for the uplink module Asic:%d, Port:%d")              \
  X(MSG_NO_XFI_IPG, "Unable to set Tx XFI IPG in ASIC:%d, Port:%d, Lpn:%d")                                    \
  X(MSG_XFI_IPG, "Configured Tx IPG as XFI on LPN:%d")                                                         \
  X(MSG_NO_XFI_RESET, "Unable to Reset XFI PCS ASIC:%d, Port:%d, Lpn:%d")                                      \
  X(MSG_XFI_RESET, "Reset XFI PCS ASIC on LPN:%d")                                                             \
  X(MSG_NO_PHY_RESET, "Failed to rset PHY Loopback for Asic:%d Port:%d")                                       \
  X(MSG_PHY_RESET, "Reset PHY Loopback configured")                                                            \
  X(MSG_UNINSTALL_MAC, "Failed to uninstall OLVD Mac entry")                                                   \
  X(MSG_DISABLE_TX, "Failed to disable Mac Tx Asic:%d Port:%d")                                                \
  X(MSG_DISABLE_RX, "Failed to disable Mac Rx Asic:%d Port:%d")                                                \
  X(MSG_REVERT_DUPLEX, "Failed to Revert the Force Full Duplex IF:%llu Asic:%d Port:%d")                       \
  X(MSG_DUPLEX_REVERTED, "Zemra Duplex reverted")
// clang-format on
VTLOG_MESSAGES(phy_msgs, PHY_MSGS)

using namespace olvd;
using ull = unsigned long long;
constexpr const char* kPhyTest = "OLVD PHY loopback test";
constexpr const char* kCleanTest = "OLVD clean PHYloopback test";
constexpr u32 kNoIndex = 255;
constexpr u32 kSpeed40gDownlink = 64;
constexpr u32 kSpeedNoPluggable = 62;
constexpr u32 kFruNoReconfigure = 48;
constexpr u32 kPortMode1g = 8;
constexpr u32 kPortMode10g = 11;
constexpr u32 kIpgSgmii = 12;
constexpr u32 kIpgXfi = 0;
constexpr u32 kAsyncTick = 20000000;

const olvd::tracer error{&phy_msgs, VTLOG_ERROR};
const olvd::tracer notice{&phy_msgs, VTLOG_NOTICE};
const olvd::test_log kLog{error, notice};
constexpr olvd::duplex_msgs kDuplexMsgs{MSG_GET_DUPLEX,     MSG_DUPLEX,        MSG_SET_DUPLEX,
                                        MSG_DUPLEX_CHANGED, MSG_REVERT_DUPLEX, MSG_DUPLEX_REVERTED};
constexpr olvd::open_msgs kOpenMsgs{MSG_NO_LE,           MSG_LE,           MSG_VLAN_FAILED, MSG_NO_STP,
                                    MSG_PORT_MODE,       MSG_VLAN,         MSG_STP,         MSG_SET_STP,
                                    MSG_PACKET_DISABLED, MSG_NO_MAC_ENTRY, MSG_MAC_ENTRY};

constexpr tev_status kMissing = ERR_ASIC_SW_UNSUPPORTED_FEATURE;

// Driver properties of the port's NIF MAC (slice 0, by MAC port number).
using nif_property = tev_status (*)(u32, u32, u32, u32, u32*, u32, u32);
tev_status nif_property_rw(nif_property op, olvd::asic_where at, u32 port, u32* value, u32 write) {
  return op ? op(at.asic, at.core, 0, port, value, write, 0) : kMissing;
}
tev_status nif_set(nif_property op, olvd::asic_where at, u32 port, u32 value) {
  return nif_property_rw(op, at, port, &value, 1);
}
// A reset pulse of the KVRN top: asserted, then released.
using kvrn_reset = tev_status (*)(u32, u32, u32, u8*, u32, u32);
tev_status pulse(kvrn_reset op, olvd::asic_where at, u32 port) {
  if (!op) return kMissing;
  for (u8 level : {u8{1}, u8{0}}) {
    if (tev_status s = op(at.asic, at.core, port, &level, 1, 0); !ok(s)) return s;
  }
  return ERR_ASIC_SW_OK;
}
tev_status nif_tx_enable(olvd::asic_where at, u32 port, u32* value, u32 write) {
  return olvd::nif_mac_ops().tx_enable(at, port, value, write);
}
tev_status nif_rx_enable(olvd::asic_where at, u32 port, u32* value, u32 write) {
  return olvd::nif_mac_ops().rx_enable(at, port, value, write);
}

// How long the PHY-loopback service may take to signal.
u32 g_service_wait_ms = 5000;

// Hands the port to the PHY-loopback service and waits for its signal, with
// olvd_lock held from the request to the wait so that the signal cannot come
// first. The service gives no state to test, so a wake-up is taken as its
// signal; a service that stays silent fails the step after the bound.
}  // namespace

bool olvd::phy_loopback_service(u32 lpn, bool enable) {
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += static_cast<time_t>(g_service_wait_ms / 1000);
  deadline.tv_nsec += static_cast<long>(g_service_wait_ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&olvd_lock);
  if (enable)
    xcvr_olvd_phylb_enable_port(lpn, 1);
  else
    xcvr_olvd_phylb_disable_port(lpn);
  const int rc = pthread_cond_timedwait(&olvd_cond, &olvd_lock, &deadline);
  pthread_mutex_unlock(&olvd_lock);
  if (rc == 0) return true;
  error(MSG_SERVICE_SILENT, kPhyTest, int(lpn));
  return false;
}

namespace {

// What a PHY loopback keeps for its clean-up.
struct phy_state {
  u64 if_id = 0;
  u32 lpn = 0;
  u32 inst = 0;
  u32 asic_port = 0;
  bool duplex_changed = false;
  bool downlink = false;
  u32 uplink_rate = 0;
  u32 tx_kept = 0;
  u32 rx_kept = 0;
  bool phylb_enabled = false;
  olvd::drain_state drain;
};
phy_state g_phy;

bool rx_update_applies(u32 lpn, const fed_port_ctx& ctx) {
  return !host_polls_link(lpn) && ctx.port_kind != FED_PORT_KIND_NO_RX_UPDATE;
}
bool is_fru_uplink(const fed_port_ctx& ctx, bool downlink) { return !downlink && ctx.uplink_module; }

// The speed of an uplink port on a FRU module, and the module's FRU id; false
// after a traced failure.
bool fru_uplink_speed(const char* test, u32 lpn, u32* speed, u32* fru_id) {
  const u32 b = board();
  const u32 slot = tolv_config_get_num_fru_module_slots(b) - 1;
  u32 id = virtual_port_context[lpn].fru_id;
  if (tolv_config_is_mondrel_board_id(b) && tolv_config_get_port_qsfp_master_port(b, lpn) != lpn)
    id = tolv_config_get_slave_fru_id(b, lpn);
  if (id == 0) {
    error(MSG_NO_FRU_ID, test, int(lpn));
    return false;
  }
  const u32 fru_index = tolv_config_get_fru_idx(b, slot, id);
  if (fru_index == kNoIndex) {
    error(MSG_NO_FRU_IDX, test, int(slot), int(id));
    return false;
  }
  const u32 port_index = tolv_config_frumod_get_port_index(b, slot, fru_index, lpn);
  if (port_index == kNoIndex) {
    error(MSG_NO_PORT_IDX, test, int(slot), int(fru_index), int(lpn));
    return false;
  }
  const u32 s = tolv_config_frumod_get_port_speed(b, slot, fru_index, port_index);
  if (s == kNoSpeed) {
    error(MSG_NO_FRU_SPEED, test, int(slot), int(fru_index), int(port_index));
    return false;
  }
  notice(MSG_FRU_SPEED, test, int(s));
  *speed = s;
  *fru_id = id;
  return true;
}

// A pluggable uplink the test reconfigures to 1G (and the clean-up back).
bool pluggable_applies(u32 lpn, u32 speed, u32 fru_id) {
  const u32 low = fru_id & 0xFF;
  return speed != kSpeedNoPluggable && tolv_config_is_port_fruable(board(), lpn) && low != 44 && low != 45 &&
         low != 47;
}

// The port's speed code and FRU id as steps 7 and 8 find them.
bool port_speed(const char* test, u32 lpn, const fed_port_ctx& ctx, bool downlink, u32* speed, u32* fru_id) {
  *speed = tolv_config_get_port_speed(board(), lpn);
  *fru_id = virtual_port_context[lpn].fru_id;
  if (*speed == kNoSpeed) {
    error(MSG_NO_SPEED, int(lpn));
    return false;
  }
  if (is_fru_uplink(ctx, downlink)) return fru_uplink_speed(test, lpn, speed, fru_id);
  return true;
}

u32 take_phylb_down_and_fail() {
  if (g_phy.phylb_enabled) {
    olvd::phy_loopback_service(g_phy.lpn, false);
    g_phy.phylb_enabled = false;
    notice(MSG_DISABLED, kPhyTest, int(g_phy.lpn));
  }
  tolv_fed_olvd_set_test_in_progress(0);
  return 0;
}

// Reconfigures a pluggable uplink without a module to 1G for the loopback; 0
// after a traced failure.
bool reconfigure_1g(fed_port_ctx& ctx, olvd::asic_where at, u32 mac_port, u32 fru_id) {
  const u32 lpn = g_phy.lpn, inst = g_phy.inst, asic_port = g_phy.asic_port;
  u32 present = 0;
  if (xcvr_pluggable_olvd_csr_setup(lpn, poll_link_status_arr[lpn].module_present, &present) == 0) {
    error(MSG_NO_CSR, int(lpn));
    return false;
  }
  notice(MSG_MODULE, int(present));
  if (present || poll_link_status_arr[lpn].module_present) return true;
  u32 prev = 0;
  if (xcvr_post_get_module_prev_10G_Status(lpn, &prev) != 0) error(MSG_NO_PREV_10G, int(lpn));
  notice(MSG_PREV_10G, int(prev));
  if (prev == 1) return true;
  if (!ok(nif_property_rw(tev_nif_pma_rate, at, mac_port, &g_phy.uplink_rate, 0))) {
    error(MSG_GET_UPLINK_PMA, int(inst), int(asic_port));
    return false;
  }
  notice(MSG_PMA, int(g_phy.uplink_rate));
  if (fru_id == 0) {
    error(MSG_FRU_ID_ZERO, int(fru_id));
    return false;
  }
  update_pluggable_port_mode(&ctx, kPortMode1g);
  if (fru_id == kFruNoReconfigure || g_phy.uplink_rate == 1) return true;
  if (config_uplink_serdes(&ctx, 4, 12, 1) != 0) {
    error(MSG_NO_1G_SERDES, int(inst), int(asic_port), int(lpn));
    return false;
  }
  notice(MSG_1G_SERDES, int(lpn));
  if (!ok(nif_set(tev_nif_pma_rate, at, mac_port, 1))) {
    error(MSG_SET_1G_PMA, int(inst), int(asic_port));
    return false;
  }
  if (!ok(nif_set(tev_nif_mac_transmit_ipg, at, mac_port, kIpgSgmii))) {
    error(MSG_NO_SGMII_IPG, int(inst), int(asic_port), int(lpn));
    return false;
  }
  notice(MSG_SGMII_IPG, int(lpn));
  if (!ok(pulse(tev_nif_kvrn_top_tx_pcs_slave_reset, at, mac_port))) {
    error(MSG_NO_PCS_RESET, int(inst), int(asic_port), int(lpn));
    return false;
  }
  zt_msleep(10);
  return true;
}

// Steps 15 to 18: the port opened for the frame; false after a failure that
// takes the PHY loopback down (l2vpn_failed: one that returns at once).
bool open_port(u64 if_id, u32 mac_port, olvd::asic_where at, u32* vlan0, bool* l2vpn_failed) {
  const u32 inst = g_phy.inst, asic_port = g_phy.asic_port;
  void* le = nullptr;
  if (!olvd::open_for_frame(if_id, inst, asic_port, kLog, kOpenMsgs, false, &le, vlan0)) return false;
  if (!ok(nif_tx_enable(at, mac_port, &g_phy.tx_kept, 0))) {
    error(MSG_READ_TX, int(inst), int(asic_port));
    return false;
  }
  notice(MSG_TX_STATUS, int(g_phy.tx_kept));
  u32 on = 1, back = 0;
  if (g_phy.tx_kept == 0) {
    nif_tx_enable(at, mac_port, &on, 1);
    nif_tx_enable(at, mac_port, &back, 0);
  }
  if (!ok(nif_rx_enable(at, mac_port, &g_phy.rx_kept, 0))) {
    error(MSG_READ_RX, int(inst), int(asic_port));
    return false;
  }
  notice(MSG_RX_STATUS, int(g_phy.rx_kept));
  if (g_phy.rx_kept == 0) {
    if (!ok(nif_rx_enable(at, mac_port, &on, 1))) {
      error(MSG_ENABLE_RX, int(inst), int(asic_port));
      return false;
    }
    nif_rx_enable(at, mac_port, &back, 0);
  }
  tolv_fed_post_set_port_le(le, 1);
  notice(MSG_SET_LE, hex32(le));
  if (!olvd::install_l2vpn(if_id, inst, asic_port)) {
    *l2vpn_failed = true;
    return false;
  }
  return true;
}

}  // namespace

namespace olvd {

u32 orlith_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait) {
  g_phy.drain = drain_state{};
  g_phy.phylb_enabled = false;
  notice(MSG_BEGIN);
  g_phy.if_id = if_id;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &g_phy.lpn)) {
    error(MSG_NO_LPN, ull(if_id), int(rc));
    return 0;
  }
  const u32 lpn = g_phy.lpn;
  if (fed_ifm_is_port_active(lpn) == 0) {
    notice(MSG_INACTIVE, int(lpn));
    return kNotTested;
  }
  tolv_fed_olvd_set_test_in_progress(static_cast<u8>(lpn));
  fed_port_ctx* ctx = port_context(lpn);
  if (!ctx) {
    error(MSG_CTX_NULL, kPhyTest, int(lpn));
    return 0;
  }
  if (tolv_config_is_kr_port(board(), lpn)) {
    tolv_fed_olvd_set_test_in_progress(0);
    return kNotTested;
  }
  notice(MSG_ARGS, ull(if_id), int(count), int(timeout));
  if (!ctx->asic_port_obj) {
    error(MSG_OBJ_NULL, kPhyTest, int(lpn));
    return 0;
  }
  void* mac_handle = ctx->asic_port_obj->mac_obj;
  if (!mac_handle) {
    error(MSG_MAC_NULL, kPhyTest, int(lpn));
    return 0;
  }
  if (!find_asic_port(if_id, kLog, MSG_NO_ASIC, MSG_NO_PORT, &g_phy.inst, &g_phy.asic_port)) return 0;
  const u32 inst = g_phy.inst;
  const u32 asic_port = g_phy.asic_port;
  const u32 mac_port = ctx->mac_port;
  const asic_where at = locate(inst);
  if (!force_full_duplex(if_id, at, mac_port, inst, asic_port, kLog, kDuplexMsgs, &g_phy.duplex_changed))
    return 0;

  g_phy.downlink = tolv_config_is_downlink_port(board(), lpn) != 0;
  notice(MSG_DOWNLINK, int(g_phy.downlink));
  u32 speed = 0, fru_id = 0;
  if (!port_speed(kPhyTest, lpn, *ctx, g_phy.downlink, &speed, &fru_id)) return 0;
  notice(MSG_SPEED, int(speed));
  const bool polled = host_polls_link(lpn);
  if (speed == kSpeed40gDownlink && !ctx->uplink_module && !polled &&
      xcvr_dev_port_asic_start_if_port(ctx->asic_port_obj) != 0) {
    error(MSG_RESTART_FAILED, kPhyTest, ctx->if_name, int(ctx->asic_num), int(ctx->asic_port));
    error(MSG_NO_40G, int(lpn));
    return 0;
  }
  if (rx_update_applies(lpn, *ctx)) {
    u32 on = 1;
    if (xcvr_dev_port_command(mac_handle, XCVR_CMD_UPD_RX_EN, &on) != 0) {
      error(MSG_RX_EN_ON, int(inst), int(asic_port), int(mac_port));
      return 0;
    }
  }
  if (u32 rc = prepare_drain(g_phy.drain, kPhyTest, if_id, mac_handle, polled, inst, asic_port)) return rc;
  if (pluggable_applies(lpn, speed, fru_id) && !reconfigure_1g(*ctx, at, mac_port, fru_id)) return 0;

  if (poll_link_status_arr[lpn].phy_loopback) {
    // Once asked, the service may have acted even when it stays silent.
    g_phy.phylb_enabled = true;
    if (!olvd::phy_loopback_service(lpn, true)) return take_phylb_down_and_fail();
    notice(MSG_ENABLED, kPhyTest, int(lpn));
    zt_msleep(100);
  }
  if (xcvr_post_set_phy_loopback(lpn, 1, 0) != 0) {
    error(MSG_NO_PHY_LOOPBACK, int(lpn));
    return take_phylb_down_and_fail();
  }
  notice(MSG_PHY_LOOPBACK);
  if (!ok(pulse(tev_nif_kvrn_top_rx_pcs_logic_reset, at, mac_port)))
    error(MSG_RX_PCS_RESET, int(inst), int(asic_port));
  zt_msleep(100);

  u32 vlan0 = 0;
  bool l2vpn_failed = false;
  if (!open_port(if_id, mac_port, at, &vlan0, &l2vpn_failed))
    return l2vpn_failed ? 0 : take_phylb_down_and_fail();

  const bool sent = send_phy_frames(if_id, inst, asic_port, count, timeout, vlan0, wait, kAsyncTick);
  if (sent && wait == 0) return 1;
  const u32 outcome = sent ? 1 : 0;
  if (outcome == 0) error(MSG_RETRY, ull(if_id), int(inst), int(asic_port), int(lpn), 0);
  zt_msleep(10);
  notice(MSG_RESULT, outcome ? "Succeeded" : "Failed", ull(if_id), int(inst), int(asic_port));
  orlith_clean_phy_loopback();
  return outcome;
}

u32 orlith_clean_phy_loopback() {
  const u32 lpn = g_phy.lpn, inst = g_phy.inst, asic_port = g_phy.asic_port;
  const u64 if_id = g_phy.if_id;
  fed_port_ctx* ctx = port_context(lpn);
  if (!ctx) {
    error(MSG_CLEAN_CTX_NULL, kCleanTest);
    return 0;
  }
  u32 speed = tolv_config_get_port_speed(board(), lpn);
  u32 fru_id = virtual_port_context[lpn].fru_id;
  if (is_fru_uplink(*ctx, g_phy.downlink) && !fru_uplink_speed(kCleanTest, lpn, &speed, &fru_id)) return 0;
  if (!ctx->asic_port_obj) {
    error(MSG_CLEAN_OBJ_NULL, int(lpn));
    return 0;
  }
  void* mac_handle = ctx->asic_port_obj->mac_obj;
  if (!mac_handle) {
    error(MSG_CLEAN_MAC_NULL, kCleanTest);
    return 0;
  }
  const u32 mac_port = ctx->mac_port;
  const asic_where at = locate(inst);
  const bool polled = host_polls_link(lpn);
  if (rx_update_applies(lpn, *ctx)) {
    u32 off = 0;
    if (xcvr_dev_port_command(mac_handle, XCVR_CMD_UPD_RX_EN, &off) != 0) {
      error(MSG_RX_EN_OFF, int(inst), int(asic_port), int(mac_port));
      return take_phylb_down_and_fail();
    }
  }
  // The workaround's commands depend on whether it is required: asked again.
  drain_state& drain = g_phy.drain;
  if (query_workaround(drain, kCleanTest, mac_handle, inst, asic_port) != 0) return 1;
  if (restore_drain(drain, kCleanTest, if_id, mac_handle, polled, inst, asic_port) != 0) return 1;

  if (pluggable_applies(lpn, speed, fru_id) && !poll_link_status_arr[lpn].module_present &&
      g_phy.uplink_rate != 1) {
    update_pluggable_port_mode(ctx, kPortMode10g);
    if (config_uplink_serdes(ctx, 8, 0, 1) != 0) {
      error(MSG_NO_10G_SERDES, int(inst), int(asic_port), int(lpn));
      return 0;
    }
    notice(MSG_10G_SERDES, int(lpn));
    if (!ok(nif_set(tev_nif_pma_rate, at, mac_port, g_phy.uplink_rate))) {
      error(MSG_SET_UPLINK_PMA, int(inst), int(asic_port));
      tolv_fed_olvd_set_test_in_progress(0);
      return 0;
    }
    if (!ok(nif_set(tev_nif_mac_transmit_ipg, at, mac_port, kIpgXfi))) {
      error(MSG_NO_XFI_IPG, int(inst), int(asic_port), int(lpn));
      return 0;
    }
    notice(MSG_XFI_IPG, int(lpn));
    if (!ok(pulse(tev_nif_kvrn_top_tx_pcs_slave_reset, at, mac_port))) {
      error(MSG_NO_XFI_RESET, int(inst), int(asic_port), int(lpn));
      return 0;
    }
    notice(MSG_XFI_RESET, int(lpn));
    zt_msleep(10);
  }
  if (xcvr_post_set_phy_loopback(lpn, 0, 0) != 0) error(MSG_NO_PHY_RESET, int(inst), int(asic_port));
  notice(MSG_PHY_RESET);
  if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0) error(MSG_UNINSTALL_MAC);
  if (g_phy.phylb_enabled) {
    olvd::phy_loopback_service(lpn, false);
    g_phy.phylb_enabled = false;
  }
  postmac_installed = 0;
  if (!ok(nif_tx_enable(at, mac_port, &g_phy.tx_kept, 1))) error(MSG_DISABLE_TX, int(inst), int(asic_port));
  if (!ok(nif_rx_enable(at, mac_port, &g_phy.rx_kept, 1))) error(MSG_DISABLE_RX, int(inst), int(asic_port));
  if (!revert_duplex(if_id, at, mac_port, inst, asic_port, kLog, kDuplexMsgs, &g_phy.duplex_changed))
    return 0;
  tolv_fed_olvd_set_test_in_progress(0);
  return release_l2vpn(if_id, inst, asic_port) ? 1 : 0;
}

bool force_full_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                       const duplex_msgs& m, bool* changed) {
  u32 duplex = 0;
  *changed = false;
  if (!ok(nif_property_rw(tev_nif_autoneg_duplex_mode, at, mac_port, &duplex, 0))) {
    log.fail(m.get_failed, ull(if_id), int(inst), int(asic_port));
    return false;
  }
  log.note(m.status, int(duplex), int(inst), int(asic_port));
  if (duplex != 0) return true;
  if (!ok(nif_set(tev_nif_autoneg_duplex_mode, at, mac_port, 1))) {
    log.fail(m.set_failed, ull(if_id), int(inst), int(asic_port));
    return false;
  }
  log.note(m.changed);
  *changed = true;
  return true;
}

bool revert_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                   const duplex_msgs& m, bool* changed) {
  if (!*changed) return true;
  if (!ok(nif_set(tev_nif_autoneg_duplex_mode, at, mac_port, 0))) {
    log.fail(m.revert_failed, ull(if_id), int(inst), int(asic_port));
    tolv_fed_olvd_set_test_in_progress(0);
    return false;
  }
  log.note(m.reverted);
  *changed = false;
  return true;
}

bool open_for_frame(u64 if_id, u32 inst, u32 asic_port, const test_log& log, const open_msgs& m, bool once,
                    void** le, u32* vlan0) {
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, le, &l3_le) != 0) {
    log.fail(m.no_le);
    return false;
  }
  log.note(m.le, hex32(*le), hex32(l3_le));
  const bool blocked = block_phy_port_tree(if_id, *le, vlan0, [&](phy_stp_event e, u32 v) {
    if (e == phy_stp_event::vlan_query_failed) log.fail(m.vlan_failed, int(inst), int(asic_port));
    if (e == phy_stp_event::no_vlan0_tree) log.fail(m.no_stp, int(inst), int(asic_port));
    if (e == phy_stp_event::port_mode_changed) log.note(m.port_mode);
    if (e == phy_stp_event::vlan) log.note(m.vlan, int(v));
    if (e == phy_stp_event::stp_handle) log.note(m.stp, v);
    if (e == phy_stp_event::set_failed) log.fail(m.set_stp, int(inst), int(asic_port));
  });
  if (!blocked) return false;
  tolv_fed_olvd_packet_disable();
  log.note(m.packet_disabled);
  if (once && postmac_installed != 0) return true;
  if (!tolv_fed_olvd_install_mac_entry(olvd_dst_mac, olvd_mac_mask, &olvd_l2handle, &olvd_l3handle)) {
    log.fail(m.no_mac_entry);
    return false;
  }
  postmac_installed = 1;
  log.note(m.mac_entry);
  return true;
}

namespace {
void result_callback(u64, u32 passed) { fed_olvd_timer_send_response(passed); }
void clean_callback(u64) { tolv_fed_olvd_clean_phy_loopback_test(); }
}  // namespace

bool send_phy_frames(u64 if_id, u32 inst, u32 asic_port, u32 count, u32 timeout, u32 vlan0, u32 wait,
                     u32 async_tick) {
  zt_msleep(10);
  fed_olvd_packet_set_callback(result_callback, clean_callback);
  const auto asic_inst = static_cast<u8>(inst);
  const auto port = static_cast<u16>(asic_port);
  const auto frames = static_cast<u16>(count);
  if (wait == 0)
    return tolv_olvd_packet_loopback_test_async(if_id, asic_inst, port, frames, kFrameLength, olvd_packet,
                                                timeout, async_tick, vlan0) != 0;
  return tolv_olvd_packet_loopback_test(if_id, asic_inst, port, frames, kFrameLength, olvd_packet, timeout,
                                        vlan0) != 0;
}

void set_service_wait_ms(u32 ms) { g_service_wait_ms = ms; }

void reset_orlith_phy() {
  g_phy = phy_state{};
  g_service_wait_ms = 5000;
}

}  // namespace olvd
