// The orlith PHY loopback: loops the diagnostic frame in the port's external
// PHY or pluggable module, as a table of steps with what undoes each, and its
// clean-up, a table of its own that undoes the steps from the state the
// loopback kept.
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
// Traced as r.test in most step messages; restart_40g_downlink also names kPhyTest directly, so
// its restart failure carries the loopback's name.
constexpr const char* kPhyTest = "OLVD PHY loopback test";
// The clean-up's name, traced by the shared steps and the drain commands when they run from
// kCleanUp.
constexpr const char* kCleanTest = "OLVD clean PHYloopback test";
// What the config lookups for a FRU index or a port index answer when there is none; either answer
// ends fru_uplink_speed with a traced failure.
constexpr u32 kNoIndex = 255;
// Only this speed code, on a port without an uplink module and not polled by the host, leads
// restart_40g_downlink to start the port's ASIC interface again.
constexpr u32 kSpeed40gDownlink = 64;
// The speed code for which pluggable_applies answers false, so neither reconfigure_1g nor
// back_to_10g touches the port.
constexpr u32 kSpeedNoPluggable = 62;
// For this FRU id, reconfigure_1g moves the port mode to 1G but stops before the serdes, PMA rate,
// IPG and PCS reset.
constexpr u32 kFruNoReconfigure = 48;
// Port mode codes handed to update_pluggable_port_mode: the first by reconfigure_1g, the second by
// back_to_10g.
constexpr u32 kPortMode1g = 8;
constexpr u32 kPortMode10g = 11;
// Transmit IPG values: kIpgSgmii is written for the 1G loopback, kIpgXfi when the port goes back
// to 10G.
constexpr u32 kIpgSgmii = 12;
constexpr u32 kIpgXfi = 0;
// The first field of the phy_end that orlith_run::end answers.
constexpr u32 kAsyncTick = 20000000;

// Error and notice tracers over this file's message table; kLog carries both into the shared steps
// through kTexts.
const olvd::tracer error{&phy_msgs, VTLOG_ERROR};
const olvd::tracer notice{&phy_msgs, VTLOG_NOTICE};
const olvd::test_log kLog{error, notice};
// The messages the shared duplex steps trace when they force full duplex and when they revert it.
constexpr olvd::duplex_msgs kDuplexMsgs{MSG_GET_DUPLEX,     MSG_DUPLEX,        MSG_SET_DUPLEX,
                                        MSG_DUPLEX_CHANGED, MSG_REVERT_DUPLEX, MSG_DUPLEX_REVERTED};
// The messages the shared open_port step traces while it reads the port LE, sets VLAN and STP
// state and installs the MAC entry.
constexpr olvd::open_msgs kOpenMsgs{MSG_NO_LE,           MSG_LE,           MSG_VLAN_FAILED, MSG_NO_STP,
                                    MSG_PORT_MODE,       MSG_VLAN,         MSG_STP,         MSG_SET_STP,
                                    MSG_PACKET_DISABLED, MSG_NO_MAC_ENTRY, MSG_MAC_ENTRY};

// What pulse answers when the reset operation is null, so an absent operation counts as a failed
// step rather than a call through null.
constexpr tev_status kMissing = ERR_ASIC_SW_UNSUPPORTED_FEATURE;

// A reset pulse of the KVRN top: asserted, then released.
using kvrn_reset = tev_status (*)(u32, u32, u32, u8*, u32, u32);
// Writes level 1 and then level 0 through op, stopping at the first failed write; a failed release
// therefore leaves the reset asserted and answers that write's status.
tev_status pulse(kvrn_reset op, olvd::asic_where at, u32 port) {
  if (!op) return kMissing;
  for (u8 level : {u8{1}, u8{0}}) {
    if (tev_status s = op(at.asic, at.core, port, &level, 1, 0); !ok(s)) return s;
  }
  return ERR_ASIC_SW_OK;
}
// With write 0 the enable is read into *value (enable_mac keeps it this way); with write 1 *value
// is written (restore_mac puts the kept value back).
tev_status nif_tx_enable(olvd::asic_where at, u32 port, u32* value, u32 write) {
  return olvd::nif_mac_ops().tx_enable(at, port, value, write);
}
tev_status nif_rx_enable(olvd::asic_where at, u32 port, u32* value, u32 write) {
  return olvd::nif_mac_ops().rx_enable(at, port, value, write);
}

// What an orlith PHY loopback keeps besides what every one keeps.
struct orlith_kept : olvd::phy_kept {
  // Kept so that the clean-up, which has no find_speed step, can tell whether the port is a FRU
  // uplink.
  bool downlink = false;
  // The PMA rate read before the 1G reconfiguration; back_to_10g writes it back, and a kept rate
  // of 1 means no reconfiguration was needed.
  u32 uplink_rate = 0;
  // Shared by the loopback and the clean-up, so that both run the workaround commands with the
  // same answer from query_workaround.
  olvd::drain_state drain;
};
// A single kept state: each loopback overwrites it in find_lpn, the clean-up reads it, and
// reset_orlith_phy clears it.
orlith_kept g_kept;

const olvd::phy_texts kTexts{kLog, MSG_NO_ASIC, MSG_NO_PORT, MSG_SET_LE, kDuplexMsgs, kOpenMsgs, false};

// One PHY loopback or clean-up on an orlith port.
struct orlith_run : olvd::phy_run_base<orlith_kept> {
  using phy_run_base::phy_run_base;
  // Per-run fields, not kept: the clean-up recomputes them in clean_find_context and
  // clean_find_port_objects.
  void* mac_handle = nullptr;
  u32 speed = 0, fru_id = 0;
  // Set only inside a loopback run, so undo_1g acts only for that run; the clean-up calls
  // back_to_10g directly.
  bool mode_1g = false;  // the pluggable port's mode went to 1G

  // The phy_end the shared run takes, with orlith_clean_phy_loopback as its last field.
  olvd::phy_end end() const { return {kAsyncTick, 10, true, olvd::orlith_clean_phy_loopback}; }
};

// The receive enable is updated only when the host does not poll the port's link and the port is
// not of the kind marked as taking no RX update.
bool rx_update_applies(u32 lpn, const fed_port_ctx& ctx) {
  return !host_polls_link(lpn) && ctx.port_kind != FED_PORT_KIND_NO_RX_UPDATE;
}
// A FRU uplink is an uplink-module port that is not a downlink; downlink decides first.
bool is_fru_uplink(const fed_port_ctx& ctx, bool downlink) { return !downlink && ctx.uplink_module; }

// The speed of an uplink port on a FRU module, and the module's FRU id; false
// after a traced failure.
bool fru_uplink_speed(const char* test, u32 lpn, u32* speed, u32* fru_id) {
  // The slot is the last FRU module slot: with 2 slots, slot 1.
  const u32 b = board();
  const u32 slot = tolv_config_get_num_fru_module_slots(b) - 1;
  u32 id = virtual_port_context[lpn].fru_id;
  // On a mondrel board, a port that is not its own QSFP master takes the slave FRU id instead of
  // the port context's.
  if (tolv_config_is_mondrel_board_id(b) && tolv_config_get_port_qsfp_master_port(b, lpn) != lpn)
    id = tolv_config_get_slave_fru_id(b, lpn);
  // A FRU id of 0 counts as no FRU id.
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
  // The outputs are written only here, so any failure leaves *speed and *fru_id as the caller had
  // them.
  notice(MSG_FRU_SPEED, test, int(s));
  *speed = s;
  *fru_id = id;
  return true;
}

// A pluggable uplink the test reconfigures to 1G (and the clean-up back).
bool pluggable_applies(u32 lpn, u32 speed, u32 fru_id) {
  // Only the FRU id's low byte is compared; three listed values exclude the port, as do the
  // no-pluggable speed code and a port that is not fruable.
  const u32 low = fru_id & 0xFF;
  return speed != kSpeedNoPluggable && tolv_config_is_port_fruable(board(), lpn) && low != 44 && low != 45 &&
         low != 47;
}

// ---- Steps of the loopback, and what undoes them ----

step_result find_lpn(orlith_run& r) {
  // Starting from an empty kept state means a later clean-up sees only what this run did.
  r.k = orlith_kept{};
  notice(MSG_BEGIN);
  r.k.if_id = r.if_id;
  // A nonzero answer is the lookup's error code; the port number is kept for the clean-up.
  if (u32 rc = fed_ifm_get_local_port_number(r.if_id, &r.k.lpn)) {
    error(MSG_NO_LPN, ull(r.if_id), int(rc));
    return kStopped;
  }
  return kDone;
}

step_result port_active(orlith_run& r) {
  // A zero answer is an inactive port; the table answers kPhyNotTested for this stop.
  if (fed_ifm_is_port_active(r.k.lpn) != 0) return kDone;
  notice(MSG_INACTIVE, int(r.k.lpn));
  return kStopped;
}

step_result find_context(orlith_run& r) {
  r.ctx = port_context(r.k.lpn);
  if (r.ctx) return kDone;
  error(MSG_CTX_NULL, r.test, int(r.k.lpn));
  return kStopped;
}

// The step is done only on a port that is not KR; a KR port stops the run with kPhyNotTested.
step_result not_kr(orlith_run& r) { return done_if(!tolv_config_is_kr_port(board(), r.k.lpn)); }

step_result find_port_objects(orlith_run& r) {
  notice(MSG_ARGS, ull(r.if_id), int(r.count), int(r.timeout));
  if (!r.ctx->asic_port_obj) {
    error(MSG_OBJ_NULL, r.test, int(r.k.lpn));
    return kStopped;
  }
  // The MAC handle is needed by the RX enable command and by the drain workaround.
  r.mac_handle = r.ctx->asic_port_obj->mac_obj;
  if (!r.mac_handle) {
    error(MSG_MAC_NULL, r.test, int(r.k.lpn));
    return kStopped;
  }
  r.mac_port = r.ctx->mac_port;
  return kDone;
}

// The port's speed code and FRU id.
step_result find_speed(orlith_run& r) {
  const u32 lpn = r.k.lpn;
  // Kept for the clean-up, which uses it to decide whether the FRU speed lookup applies.
  r.k.downlink = tolv_config_is_downlink_port(board(), lpn) != 0;
  notice(MSG_DOWNLINK, int(r.k.downlink));
  r.speed = tolv_config_get_port_speed(board(), lpn);
  r.fru_id = virtual_port_context[lpn].fru_id;
  if (r.speed == kNoSpeed) {
    error(MSG_NO_SPEED, int(lpn));
    return kStopped;
  }
  // On a FRU uplink, the FRU module's speed and FRU id replace the board config's.
  if (is_fru_uplink(*r.ctx, r.k.downlink) && !fru_uplink_speed(r.test, lpn, &r.speed, &r.fru_id))
    return kStopped;
  notice(MSG_SPEED, int(r.speed));
  // Cached for the later steps: the 40G restart and the drain workaround are both skipped on a
  // port whose link the host polls.
  r.polled = host_polls_link(lpn);
  return kDone;
}

step_result restart_40g_downlink(orlith_run& r) {
  // The step passes at once unless all the conditions for a restart hold; a zero answer from the
  // start is success.
  if (r.speed != kSpeed40gDownlink || r.ctx->uplink_module || r.polled ||
      xcvr_dev_port_asic_start_if_port(r.ctx->asic_port_obj) == 0)
    return kDone;
  error(MSG_RESTART_FAILED, kPhyTest, r.ctx->if_name, int(r.ctx->asic_num), int(r.ctx->asic_port));
  error(MSG_NO_40G, int(r.k.lpn));
  return kStopped;
}

// The MAC receive enable of an uplink, updated around the loopback.
bool update_rx_enable(orlith_run& r, u32 on) {
  // Where no update applies, the step counts as done.
  if (!rx_update_applies(r.k.lpn, *r.ctx)) return true;
  // The on/off value is passed by address to the transceiver command; a zero answer is success.
  if (xcvr_dev_port_command(r.mac_handle, XCVR_CMD_UPD_RX_EN, &on) == 0) return true;
  error(on ? MSG_RX_EN_ON : MSG_RX_EN_OFF, int(r.k.inst), int(r.k.asic_port), int(r.mac_port));
  return false;
}
// Turns the receive enable on, and the table turns it back off should a later step fail.
step_result rx_enable_on(orlith_run& r) { return done_if(update_rx_enable(r, 1)); }
void rx_enable_off(orlith_run& r) { update_rx_enable(r, 0); }

step_result ask_workaround(orlith_run& r) {
  // A nonzero error number from the question stops the run.
  return done_unless(query_workaround(r.k.drain, r.test, r.mac_handle, r.k.inst, r.k.asic_port));
}
step_result insert_drain_workaround(orlith_run& r) {
  // A port the host polls gets no workaround, and remove_drain_workaround skips it the same way.
  if (r.polled) return kDone;
  return done_unless(insert_workaround(r.k.drain, r.test, r.mac_handle, r.k.inst, r.k.asic_port));
}
// 0 or the transceiver's error number.
u32 remove_drain_workaround(orlith_run& r) {
  // 0 on a polled port, so the clean-up's drain step counts as done there.
  if (r.polled) return 0;
  return remove_workaround(r.k.drain, r.test, r.mac_handle, r.k.inst, r.k.asic_port);
}
// The undo ignores the answer; a failed removal is traced inside remove_workaround.
void undo_drain_workaround(orlith_run& r) { remove_drain_workaround(r); }

// Reconfigures a pluggable uplink without a module to 1G for the loopback.
step_result reconfigure_1g(orlith_run& r) {
  const u32 lpn = r.k.lpn, inst = r.k.inst, asic_port = r.k.asic_port;
  // A port this does not apply to passes untouched; back_to_10g checks the same predicate.
  if (!pluggable_applies(lpn, r.speed, r.fru_id)) return kDone;
  u32 present = 0;
  // Here a zero answer from the CSR set-up is the failure.
  if (xcvr_pluggable_olvd_csr_setup(lpn, poll_link_status_arr[lpn].module_present, &present) == 0) {
    error(MSG_NO_CSR, int(lpn));
    return kStopped;
  }
  notice(MSG_MODULE, int(present));
  // A module found present by either the set-up or the link poll needs no reconfiguration.
  if (present || poll_link_status_arr[lpn].module_present) return kDone;
  u32 prev = 0;
  // A failed read is traced but not fatal: prev stays 0 and the reconfiguration goes on.
  if (xcvr_post_get_module_prev_10G_Status(lpn, &prev) != 0) error(MSG_NO_PREV_10G, int(lpn));
  notice(MSG_PREV_10G, int(prev));
  // A previous 10G status of 1 leaves the port as it is.
  if (prev == 1) return kDone;
  // Write flag 0 reads the current PMA rate into the kept state, for back_to_10g to restore.
  if (!ok(nif_property_rw(tev_nif_pma_rate, r.at, r.mac_port, &r.k.uplink_rate, 0))) {
    error(MSG_GET_UPLINK_PMA, int(inst), int(asic_port));
    return kStopped;
  }
  notice(MSG_PMA, int(r.k.uplink_rate));
  if (r.fru_id == 0) {
    error(MSG_FRU_ID_ZERO, int(r.fru_id));
    return kStopped;
  }
  // mode_1g is set just after the mode changes, so undo_1g acts only once the port has left its
  // mode.
  update_pluggable_port_mode(r.ctx, kPortMode1g);
  r.mode_1g = true;
  // From here on only when the FRU id is not kFruNoReconfigure and the kept rate is not already 1.
  if (r.fru_id == kFruNoReconfigure || r.k.uplink_rate == 1) return kDone;
  if (config_uplink_serdes(r.ctx, 4, 12, 1) != 0) {
    error(MSG_NO_1G_SERDES, int(inst), int(asic_port), int(lpn));
    return kStopped;
  }
  notice(MSG_1G_SERDES, int(lpn));
  if (!ok(nif_set(tev_nif_pma_rate, r.at, r.mac_port, 1))) {
    error(MSG_SET_1G_PMA, int(inst), int(asic_port));
    return kStopped;
  }
  if (!ok(nif_set(tev_nif_mac_transmit_ipg, r.at, r.mac_port, kIpgSgmii))) {
    error(MSG_NO_SGMII_IPG, int(inst), int(asic_port), int(lpn));
    return kStopped;
  }
  notice(MSG_SGMII_IPG, int(lpn));
  // The TX PCS slave reset is pulsed after the new rate and IPG, then 10 ms are allowed before the
  // next step.
  if (!ok(pulse(tev_nif_kvrn_top_tx_pcs_slave_reset, r.at, r.mac_port))) {
    error(MSG_NO_PCS_RESET, int(inst), int(asic_port), int(lpn));
    return kStopped;
  }
  zt_msleep(10);
  return kDone;
}

// Takes a pluggable uplink without a module back to 10G with its kept rate;
// false after a failure (a failed rate write also clears the
// test-in-progress flag).
bool back_to_10g(orlith_run& r) {
  const u32 lpn = r.k.lpn, inst = r.k.inst, asic_port = r.k.asic_port;
  // Passes untouched for a port the predicate excludes, one with a module present now, or one
  // whose kept rate was already 1.
  if (!pluggable_applies(lpn, r.speed, r.fru_id) || poll_link_status_arr[lpn].module_present ||
      r.k.uplink_rate == 1)
    return true;
  // The mode goes back to 10G before the serdes and rate writes; a later failure leaves the mode
  // at 10G.
  update_pluggable_port_mode(r.ctx, kPortMode10g);
  if (config_uplink_serdes(r.ctx, 8, 0, 1) != 0) {
    error(MSG_NO_10G_SERDES, int(inst), int(asic_port), int(lpn));
    return false;
  }
  notice(MSG_10G_SERDES, int(lpn));
  if (!ok(nif_set(tev_nif_pma_rate, r.at, r.mac_port, r.k.uplink_rate))) {
    error(MSG_SET_UPLINK_PMA, int(inst), int(asic_port));
    tolv_fed_olvd_set_test_in_progress(0);
    return false;
  }
  if (!ok(nif_set(tev_nif_mac_transmit_ipg, r.at, r.mac_port, kIpgXfi))) {
    error(MSG_NO_XFI_IPG, int(inst), int(asic_port), int(lpn));
    return false;
  }
  notice(MSG_XFI_IPG, int(lpn));
  if (!ok(pulse(tev_nif_kvrn_top_tx_pcs_slave_reset, r.at, r.mac_port))) {
    error(MSG_NO_XFI_RESET, int(inst), int(asic_port), int(lpn));
    return false;
  }
  notice(MSG_XFI_RESET, int(lpn));
  zt_msleep(10);
  return true;
}
void undo_1g(orlith_run& r) {
  // Only a run that moved the port to 1G takes it back.
  if (r.mode_1g) back_to_10g(r);
}

// The PHY-loopback service where the host asks for it. Once asked, the
// service may have acted even when it stays silent: a silent service is
// taken back too.
void service_down(orlith_run& r) {
  // Only a service this run enabled is called; the flag is cleared so a second call does nothing.
  if (!r.k.phylb_enabled) return;
  phy_loopback_service(r.test, r.k.lpn, false);
  r.k.phylb_enabled = false;
}
void take_service_down(orlith_run& r) {
  // The flag is read before service_down clears it, so the notice is traced only for a service
  // that was up.
  const bool enabled = r.k.phylb_enabled;
  service_down(r);
  if (enabled) notice(MSG_DISABLED, r.test, int(r.k.lpn));
}
step_result service_up(orlith_run& r) {
  // The service is used only where the link poll state asks for PHY loopback; elsewhere the step
  // passes.
  if (!poll_link_status_arr[r.k.lpn].phy_loopback) return kDone;
  // Set before the call so that a failed call is still taken back by take_service_down.
  r.k.phylb_enabled = true;
  if (!phy_loopback_service(r.test, r.k.lpn, true)) {
    take_service_down(r);
    return kStopped;
  }
  notice(MSG_ENABLED, r.test, int(r.k.lpn));
  // 100 ms for the service to act before the PHY loopback is set.
  zt_msleep(100);
  return kDone;
}

step_result phy_loopback_on(orlith_run& r) {
  // A nonzero answer is a failure and stops the run before any RX PCS reset.
  if (xcvr_post_set_phy_loopback(r.k.lpn, 1, 0) != 0) {
    error(MSG_NO_PHY_LOOPBACK, int(r.k.lpn));
    return kStopped;
  }
  notice(MSG_PHY_LOOPBACK);
  // A failed RX PCS logic reset is only traced; the step still counts as done after the 100 ms
  // wait.
  if (!ok(pulse(tev_nif_kvrn_top_rx_pcs_logic_reset, r.at, r.mac_port)))
    error(MSG_RX_PCS_RESET, int(r.k.inst), int(r.k.asic_port));
  zt_msleep(100);
  return kDone;
}
void phy_loopback_off(orlith_run& r) {
  if (xcvr_post_set_phy_loopback(r.k.lpn, 0, 0) != 0)
    error(MSG_NO_PHY_RESET, int(r.k.inst), int(r.k.asic_port));
  notice(MSG_PHY_RESET);
}

void uninstall_entries(orlith_run&) {
  // A zero answer from the uninstall is the failure; the installed flag is cleared either way.
  if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0) error(MSG_UNINSTALL_MAC);
  postmac_installed = 0;
}

// The NIF MAC enables, by MAC port number, on for the frame.
step_result enable_mac(orlith_run& r) {
  const u32 inst = r.k.inst, asic_port = r.k.asic_port;
  // The transmit enable is read into the kept state first, so restore_mac can write back what the
  // port had.
  if (!ok(nif_tx_enable(r.at, r.mac_port, &r.k.tx_kept, 0))) {
    error(MSG_READ_TX, int(inst), int(asic_port));
    return kStopped;
  }
  notice(MSG_TX_STATUS, int(r.k.tx_kept));
  u32 on = 1, back = 0;
  // A disabled transmitter is turned on and read back; the write's answer is not checked and the
  // value read back is not used.
  if (r.k.tx_kept == 0) {
    nif_tx_enable(r.at, r.mac_port, &on, 1);
    nif_tx_enable(r.at, r.mac_port, &back, 0);
  }
  if (!ok(nif_rx_enable(r.at, r.mac_port, &r.k.rx_kept, 0))) {
    error(MSG_READ_RX, int(inst), int(asic_port));
    return kStopped;
  }
  notice(MSG_RX_STATUS, int(r.k.rx_kept));
  // A disabled receiver is turned on; unlike transmit, a failed write stops the run.
  if (r.k.rx_kept == 0) {
    if (!ok(nif_rx_enable(r.at, r.mac_port, &on, 1))) {
      error(MSG_ENABLE_RX, int(inst), int(asic_port));
      return kStopped;
    }
    nif_rx_enable(r.at, r.mac_port, &back, 0);
  }
  return kDone;
}
void restore_mac(orlith_run& r) {
  // Writes the kept enables back; each failure is traced and the other enable is still restored.
  if (!ok(nif_tx_enable(r.at, r.mac_port, &r.k.tx_kept, 1)))
    error(MSG_DISABLE_TX, int(r.k.inst), int(r.k.asic_port));
  if (!ok(nif_rx_enable(r.at, r.mac_port, &r.k.rx_kept, 1)))
    error(MSG_DISABLE_RX, int(r.k.inst), int(r.k.asic_port));
}

// A half-done installation is taken back at once: the undo is only a done
// step's.
step_result l2vpn_on(orlith_run& r) {
  // The release runs on failure because the table undoes only steps that finished.
  if (install_l2vpn(r.if_id, r.k.inst, r.k.asic_port)) return kDone;
  release_l2vpn(r.if_id, r.k.inst, r.k.asic_port);
  return kStopped;
}
// The release's answer is ignored here; the clean-up's clean_l2vpn_off checks it.
void l2vpn_off(orlith_run& r) { release_l2vpn(r.if_id, r.k.inst, r.k.asic_port); }

// The loopback: each step with what undoes it should a later one fail, and
// the answer of its own failure.
constexpr olvd::phy_step<orlith_run> kLoopback[] = {
    {find_lpn},
    {port_active, nullptr, kPhyNotTested},
    {mark_port, clear_mark},
    {find_context},
    {not_kr, nullptr, kPhyNotTested},
    {find_port_objects},
    {find_asic},
    {force_duplex, undo_duplex},
    {find_speed},
    {restart_40g_downlink},
    {rx_enable_on, rx_enable_off},
    {ask_workaround},
    {fill_queues, restore_queues},
    {insert_drain_workaround, undo_drain_workaround},
    {reconfigure_1g, undo_1g},
    {service_up, take_service_down},
    {phy_loopback_on, phy_loopback_off},
    {open_port, uninstall_entries},
    {enable_mac, restore_mac},
    {force_permissions},
    {l2vpn_on, l2vpn_off},
};

// ---- Steps of the clean-up, from the kept state ----

step_result clean_find_context(orlith_run& r) {
  // The clean-up has no find_context step of its own, so the context is looked up again from the
  // kept port number.
  r.ctx = port_context(r.k.lpn);
  if (!r.ctx) {
    error(MSG_CLEAN_CTX_NULL, r.test);
    return kStopped;
  }
  // Speed and FRU id are recomputed as find_speed did, using the kept downlink flag.
  r.speed = tolv_config_get_port_speed(board(), r.k.lpn);
  r.fru_id = virtual_port_context[r.k.lpn].fru_id;
  // The step is done for a port that is not a FRU uplink, or once the FRU lookup succeeds.
  return done_if(!is_fru_uplink(*r.ctx, r.k.downlink) ||
                 fru_uplink_speed(r.test, r.k.lpn, &r.speed, &r.fru_id));
}

step_result clean_find_port_objects(orlith_run& r) {
  if (!r.ctx->asic_port_obj) {
    error(MSG_CLEAN_OBJ_NULL, int(r.k.lpn));
    return kStopped;
  }
  r.mac_handle = r.ctx->asic_port_obj->mac_obj;
  if (!r.mac_handle) {
    error(MSG_CLEAN_MAC_NULL, r.test);
    return kStopped;
  }
  r.mac_port = r.ctx->mac_port;
  // The ASIC location comes from the kept instance, since the clean-up does not run find_asic.
  r.at = locate(r.k.inst);
  // Read again here because remove_drain_workaround and back_to_10g depend on it.
  r.polled = host_polls_link(r.k.lpn);
  return kDone;
}

// A failed update leaves the PHY in loopback: the service's hold is given
// back and the port no longer marked.
step_result clean_rx_enable_off(orlith_run& r) {
  // Turns the receive enable off; success goes straight on to the drain restore.
  if (update_rx_enable(r, 0)) return kDone;
  take_service_down(r);
  clear_mark(r);
  return kStopped;
}

// The workaround's commands depend on whether it is required: asked again
// (a failed question leaves the loopback's answer).
step_result clean_restore_drain(orlith_run& r) {
  // The queues' fill enable is restored first, then the workaround removal decides the step's
  // answer.
  restore_queues(r);
  return done_unless(remove_drain_workaround(r));
}

// Uses the kept rate and the recomputed speed and FRU id, since mode_1g is not set in a clean-up
// run.
step_result clean_back_to_10g(orlith_run& r) { return done_if(back_to_10g(r)); }

step_result clean_phy_loopback_off(orlith_run& r) {
  // The PHY loopback goes off first; then the MAC entry, the service's hold and the MAC enables
  // are put back, each failure only traced.
  phy_loopback_off(r);
  if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0) error(MSG_UNINSTALL_MAC);
  service_down(r);
  postmac_installed = 0;
  restore_mac(r);
  return kDone;
}

step_result clean_l2vpn_off(orlith_run& r) {
  // The step is done only when the release takes the tunnel control back off.
  return done_if(release_l2vpn(r.if_id, r.k.inst, r.k.asic_port));
}

// The clean-up: each step with the answer of its failure; 1 when all are done.
// A failed drain command still leaves the PHY, the punt entries, the MAC, the
// duplex, the mark and the L2VPN entries to be put back.
constexpr olvd::phy_step<orlith_run> kCleanUp[] = {
    {clean_find_context},
    {clean_find_port_objects},
    {clean_rx_enable_off},
    {.step = ask_workaround, .policy = on_fail::go_on},
    {.step = clean_restore_drain, .policy = on_fail::go_on},
    {clean_back_to_10g},
    {clean_phy_loopback_off},
    {revert_duplex},
    {unmark},
    {clean_l2vpn_off},
};

}  // namespace

namespace olvd {

u32 orlith_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait) {
  // The run carries the shared g_kept, so what the loopback does stays there for the clean-up.
  orlith_run run{kPhyTest, kTexts, g_kept, if_id, count, timeout, wait};
  return phy_run(run, kLoopback);
}

u32 orlith_clean_phy_loopback() {
  // The clean-up needs only the kept interface id; all else it reads from g_kept.
  orlith_run run{kCleanTest, kTexts, g_kept, g_kept.if_id};
  return phy_clean_up(run, kCleanUp);
}

// Clears the kept state, so a later clean-up finds nothing left from an earlier loopback.
void reset_orlith_phy() { g_kept = orlith_kept{}; }

}  // namespace olvd
