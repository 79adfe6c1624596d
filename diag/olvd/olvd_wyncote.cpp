// The wyncote boards' port tests: the power-on loopback in the ASIC's MAC, the
// PMA-rate restore, the MAC and PHY loopbacks asked of the I/O-module process,
// the PHY loopback's clean-up and the transmit monitoring.
#include "kavmodslot_util.h"
#include "lykos.h"
#include "olvd_ports.h"
#include "ordo.h"
#include "platformapi_fwd.h"
#include "tolv_config.h"
#include "ztime.h"

namespace {

// clang-format off
#define WYNCOTE_MSGS(X)                                                                                          \
  X(MSG_MACSEC_SKIP, "%s:MACSec enabled, skip the olvd test")                                                    \
  X(MSG_POST_BEGIN, "%s: POST Test Begin...")                                                                    \
  X(MSG_LPN_FAILED, "%s: Failed to get LPN for IF:%llu rc=%d")                                                   \
  X(MSG_ARGS, "%s: IF:%llu NumPkts:%d Timeout:%d")                                                               \
  X(MSG_DEFAULT_VLAN, "%s: Default Vlan ID:%d")                                                                  \
  X(MSG_DEFAULT_VLAN_FAILED, "%s: Default vlan failed Asic:%d Port:%d")                                          \
  X(MSG_STP_HANDLE_FAILED, "\\n%s: aal_get_stp_handle_from_vlan_id failed Asic:%dPort:%d")                       \
  X(MSG_PORT_MODE, "%s: Port Mode changed")                                                                      \
  X(MSG_STP_HANDLE, "%s: STP_H:0x%X")                                                                            \
  X(MSG_MAC_VLAN_FAILED, "\\n%s: fed_pm_get_default_vlan failed Asic:%d Port: %d RC: %d ")                      \
  X(MSG_STP_GET_FAILED, "%s:Failed to get STP state Asci:%d Port:%d")                                           \
  X(MSG_STP_SET_FAILED, "%s:Failed to set STP state Asci:%d Port:%d")                                           \
  X(MSG_POST_DST_FAILED, "%s:Failed to install POST Dst Mac entry")                                              \
  X(MSG_POST_SRC_FAILED, "%s:Failed to install POST Src Mac entry")                                              \
  X(MSG_DST_FAILED, "%s:Failed to install OLVD Dst Mac entry")                                                   \
  X(MSG_SRC_FAILED, "%s:Failed to install OLVD Src Mac entry")                                                   \
  X(MSG_INSTALLED, "%s: OLVD MAC Installed")                                                                     \
  X(MSG_SET_PORT_LE, "%s: Set Port LE:0x%X")                                                                     \
  X(MSG_MII_SET, "%s: was able to set Nif-Kvrn/Nru-Kvrn local MII end loopback")                                 \
  X(MSG_MII_SET_FAILED, "%s: failed to set Nif-Kvrn/Nru-Kvrn local MII end loopback")                            \
  X(MSG_MII_CLEAR, "%s: was able to clear Nif-Kvrn/Nru-Kvrn local MII end loopback")                             \
  X(MSG_MII_CLEAR_FAILED, "%s: failed to clear Nif-Kvrn/Nru-Kvrn local MII end loopback")                        \
  X(MSG_POST_PASSED, "POST: PHY Loopback Succeeded for IF:%llu Asic:%d Port:%d")                                 \
  X(MSG_FRAME_FAILED_LPN, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Lpn:%d")                             \
  X(MSG_POST_FAILED, "POST: PHY Loopback Failed for IF:%llu Asic:%d Port:%d")                                    \
  X(MSG_DST_REMOVE_FAILED, "%s:Failed to uninstall OLVD Dst Mac entry")                                          \
  X(MSG_SRC_REMOVE_FAILED, "%s:Failed to uninstall OLVD Src Mac entry")                                          \
  X(MSG_PORT_HANDLE_FAILED, "FED-POST: Failed to get port handle, if 0x%llx")                                    \
  X(MSG_STP_OVERRIDE_FAILED, "FED-POST: Error overriding STP for if %llx")                                       \
  X(MSG_FILL, "Port EPF AQM setup for if_id 0x%llx")                                                             \
  X(MSG_ML_LPN_FAILED, "%s: IFM failed to map if_id->lpn, if_id: 0x%016llX (ifm_rc:%d)")                        \
  X(MSG_ML_SLOT_FAILED, "%s: IFM failed to get slot, if_id: 0x%016llX Slot: %d (ifm_rc:%d)")                    \
  X(MSG_ML_SLOT, "%s: Got the slot (%d) for if_id: 0x%016llx")                                                   \
  X(MSG_PORT_MAP_NULL, "%s: failed as port_map is NULL if_id: 0x%016llX Slot: %d")                               \
  X(MSG_STANDBY, "%s: for Standby SUP")                                                                          \
  X(MSG_ML_FAILED, "%s: Failed for slot %d lpn %d rc %d")                                                        \
  X(MSG_PMA_FAILED, "%s:Unable to set Pma Rate in Zemra for the uplink module Asic:%d, Port:%d")                 \
  X(MSG_BEFORE_STATS, "FED-OLVD: Before STATS SLOT/LPN: %d/%d, DROPPED: %u, TRUNCATED: %u, SUCCESS: %u, RXBYTE: %llu, RXFRAMES: %llu, TXBYTES: %llu, TXFRAMES: %llu") \
  X(MSG_STATS_FAILED, "%s: FED-OLVD: FED_OLVD_STATS proptree set error.")                                        \
  X(MSG_BEFORE, "FED-OLVD: Before test SLOT/LPN: %d/%d, DROPPED: %u, TRUNCATED: %u, SUCCESS: %u, RXBYTE: %llu, RXFRAMES: %llu, TXBYTES: %llu, TXFRAMES: %llu") \
  X(MSG_ACTIVE_FAILED, "%s: Failed to get Physical Port active")                                                 \
  X(MSG_MAC_INACTIVE, " Skipping DIAGS run for Inactive Ports, IF:%llu")                                         \
  X(MSG_LE_FAILED, "%s: Failed to get Port Le")                                                                  \
  X(MSG_MAC_NUM_FAILED, "%s: Failed to get mac number for the IF:%llu")                                          \
  X(MSG_LINK_FAILED, "\\n%s:Failed to get Link state Asci:%d Port:%d")                                           \
  X(MSG_SKIP_STACK, "%s: Skipping test for DKX control port LPN  %d")                                            \
  X(MSG_FRAME_RETRY, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Retry:%d")                                \
  X(MSG_AFTER, "FED-OLVD: After test, SLOT/LPN: %d/%d, DROPPED: %u, TRUNCATED: %u, SUCCESS: %u,RXBYTE: %llu, RXFRAMES: %llu, RX_RC: %d, TXBYTE: %llu, TXFRAMES: %llu") \
  X(MSG_NO_RCV, "%s: no tolv_pkt_rcv Failed MAC Loopback Test IF:%llu Asic:%d Port:%d")                          \
  X(MSG_BEFORE_ERR, "FED-OLVD: Before test SLOT/LPN: %d/%d, DROPPED: %u, TRUNCATED: %u, SUCCESS: %u, RXBYTE: %llu, RXFRAMES: %llu, TXBYTES: %llu,TXFRAMES: %llu") \
  X(MSG_AFTER_ERR, "FED-OLVD: After test, SLOT/LPN: %d/%d, DROPPED: %u, TRUNCATED: %u, SUCCESS: %u,RXBYTE: %llu,RXFRAMES: %llu,RX_RC: %d,TXBYTE: %llu, TXFRAMES: %llu") \
  X(MSG_MAC_PASSED, "FED-OLVD: MAC Loopback Succeeded for IF:%llu Asic:%d Port:%d")                              \
  X(MSG_MAC_FAILED, "FED-OLVD: MAC Loopback Failed for IF:%llu Asic:%d Port:%d")                                 \
  X(MSG_TEST_BEGIN, "%s: Test Begin...")                                                                         \
  X(MSG_PHY_INACTIVE, " Skipping DIAGS run for Inacative Ports, IF:%llu")                                        \
  X(MSG_PROPTREE_FAILED, "%s: Unable to setup proptree for slot %d")                                             \
  X(MSG_PORT_LES, "%s: Port-LE:0x%08X, L3_LE:0x%08X")                                                            \
  X(MSG_PHY_FRAME_FAILED, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Lpn:%d Retry:%d")                    \
  X(MSG_PHY_RESULT, "%s: Macsec PHY Loopback %s for IF:%llu Asic:%d Port:%d")                                    \
  X(MSG_PHY_CLEAN_FAILED, "FED-OLVD: %s PHY loopback cleanup failed")                                            \
  X(MSG_CLEANUP, "%s: PHY loopback cleanup for slot:%d, port:%d.")                                               \
  X(MSG_TX_LPN_FAILED, "%s: LPN Error")                                                                          \
  X(MSG_SLOTS_FAILED, "%s: Failed get NUM_SLOTS")                                                                \
  X(MSG_PORTS_FAILED, "%s: Failed get MAX_PORTS")                                                                \
  X(MSG_CALLOC_FAILED, "%s: Calloc failed tx_bytes")                                                             \
  X(MSG_CALLOC_SLOT_FAILED, "%s: Calloc failed tx_bytes for slot:%d")                                            \
  X(MSG_TX_STATS_FAILED, "%s: Slot: %d, LPN: %dFED_OLVD_STATS Error")                                            \
  X(MSG_TX_STATS, "Tx Monitor test: STATS SLOT/LPN: %u/%u Txbyte: %llu, Txtrames: %llu, Port prev Txbytes: %llu") \
  X(MSG_TX_OUTSIDE, "%s: Slot/Port: %u/%u outside the TX history")                                               \
  X(MSG_TX_STUCK_PASSED, "Tx Monitor test: Slot/Port: %u/%u TX counters got stuck and mac loop back test passed") \
  X(MSG_TX_STUCK_FAILED, "%s: Slot/Port: %u/%u TX counters got stuck & mac loopback failed")
// clang-format on
VTLOG_MESSAGES(wyncote_msgs, WYNCOTE_MSGS)

using namespace olvd;

// Binds wyncote_msgs so calls in this file name only the message, level and format arguments.
template <class... A>
void trace(unsigned msg, int level, A... args) {
  olvd::trace(wyncote_msgs, msg, level, args...);
}
using ull = unsigned long long;

// The punt entries that the POST, MAC and PHY tests install and remove. It carries the messages
// used when the install or the removal of either the destination or the source MAC fails.
const punt_entries kEntries{olvd_src_mac,   &olvd_src_l2handle, &olvd_src_l3handle,    &wyncote_msgs,
                            MSG_DST_FAILED, MSG_SRC_FAILED,     MSG_DST_REMOVE_FAILED, MSG_SRC_REMOVE_FAILED};
constexpr history_msgs kHistoryMsgs{&wyncote_msgs, MSG_SLOTS_FAILED, MSG_CALLOC_FAILED,
                                    MSG_CALLOC_SLOT_FAILED};
constexpr io_test_msgs kIoMsgs{&wyncote_msgs,   MSG_LPN_FAILED, MSG_SKIP_STACK, MSG_ACTIVE_FAILED,
                               MSG_LINK_FAILED, MSG_ARGS,       MSG_LE_FAILED,  MSG_PORT_LES};
constexpr const char* kPostLabel = "tolv fed_post_run_loopback_test_wyncote";
constexpr const char* kLoopLabel = "tolv fed_post_set_mac_loopback";
constexpr const char* kCleanLabel = "tolv_fed_olvd_clean_phy_loopback_test";
// When interface subblock 103 is present, the power-on loopback is skipped and reported as passed.
constexpr u32 kMacsecSubblock = 103;
constexpr u32 kMacRetrySleepMs = 5;
constexpr u32 kAsyncTick = 20000000;
// Sentinel meaning no AQM fill mask was saved. restore_fill skips the AQM write while
// saved_aqm_mask holds it. fed_post_port_fill_enable also writes this value as the mask for the
// duration of a test.
constexpr u8 kNothingToRestore = 0xFF;

// The library-private state of the wyncote tests.
struct wyncote_state {
  u64 if_id = 0;
  u32 lpn = 0;
  // Fill enable read before a test, written back by restore_fill.
  u32 saved_epf_fill = 0;
  // Starts at the sentinel, so a restore before any save leaves AQM untouched.
  u32 saved_aqm_mask = kNothingToRestore;
  olvd::xcon_flags xcon;
  olvd::tx_history history;
};
wyncote_state g;

// The spanning-tree handle and port-mode flag of a test, with the saved state.
struct stp_prep {
  // Null means no handle was found, and the callers then abandon the test.
  void* handle = nullptr;
  // 1 when VLAN 0 is used in place of an unreadable default VLAN, or when the MAC test sees an
  // unknown link or a non-downlink port on VLAN 0. It is passed to frame_test.
  u32 port_mode = 0;
  // Spanning-tree state read before blocking, written back after the test.
  u32 saved = 0;
};

// Power-on and PHY form: the default VLAN's handle, VLAN 0 in port mode.
stp_prep default_vlan_stp(const char* label, u64 if_id, u32 asic, u32 asic_port) {
  stp_prep p;
  u16 vlan = 0;
  if (fed_pm_get_default_vlan(if_id, &vlan)) {
    trace(MSG_DEFAULT_VLAN, VTLOG_DEBUG, label, vlan);
    p.handle = aal_get_stp_handle_from_vlan_id(vlan);
  } else {
    trace(MSG_DEFAULT_VLAN_FAILED, VTLOG_ERROR, label, asic, asic_port);
    p.handle = aal_get_stp_handle_from_vlan_id(0);
    if (!p.handle)
      trace(MSG_STP_HANDLE_FAILED, VTLOG_ERROR, label, asic, asic_port);
    else {
      trace(MSG_PORT_MODE, VTLOG_DEBUG, label);
      p.port_mode = 1;
    }
  }
  if (p.handle)
    trace(MSG_STP_HANDLE, VTLOG_DEBUG, label, static_cast<unsigned>(reinterpret_cast<uintptr_t>(p.handle)));
  return p;
}

// al_set_stp_state signals success with 0. The failure trace always uses kMacLabel, whichever test
// is calling.
bool set_stp(void* handle, void* port_le, u32 state, u32 asic, u32 asic_port) {
  if (al_set_stp_state(handle, port_le, 0, state) == 0) return true;
  trace(MSG_STP_SET_FAILED, VTLOG_ERROR, kMacLabel, asic, asic_port);
  return false;
}

void restore_fill(u64 if_id) {
  trace(MSG_FILL, VTLOG_DEBUG, static_cast<ull>(if_id));
  // Writes back the saved fill unconditionally, so a restore with no earlier save writes 0.
  fed_pm_queue_fill_en(if_id, g.saved_epf_fill);
  if (g.saved_aqm_mask != kNothingToRestore) fed_pm_aqm_get_set_fillenable(if_id, &g.saved_aqm_mask, 0);
}

// The I/O-module process's counters of a slot.
struct io_stats {
  u32 dropped = 0, truncated = 0, success = 0;
  u64 rxbyte = 0, rxframe = 0, txbyte = 0, txframe = 0;
  // Returns wyncote_loop_stats's own result. The MAC test logs it as RX_RC and needs it non-zero
  // for its counter verdict.
  u32 read(u32 slot) {
    return olvd::wyncote_loop_stats(&dropped, &truncated, &success, &rxbyte, &rxframe, &txbyte, &txframe,
                                    slot);
  }
  template <class... A>
  void emit(unsigned msg, int level, u32 slot, u32 lpn, A... rc) const {
    trace(msg, level, slot, lpn, dropped, truncated, success, static_cast<ull>(rxbyte),
          static_cast<ull>(rxframe), rc..., static_cast<ull>(txbyte), static_cast<ull>(txframe));
  }
};

// Sets or clears the ASIC MAC loopback of a port: 1 done, 0 failed.
u32 fed_post_set_mac_loopback(u64 if_id, u32 enable) {
  u32 lpn = 0;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &lpn)) {
    trace(MSG_ML_LPN_FAILED, VTLOG_ERROR, kLoopLabel, static_cast<ull>(if_id), rc);
    return 0;
  }
  u8 slot = 0;
  if (u32 rc = fed_ifm_get_slot_from_iifid(if_id, &slot)) {
    trace(MSG_ML_SLOT_FAILED, VTLOG_ERROR, kLoopLabel, static_cast<ull>(if_id), slot, rc);
    return 0;
  }
  trace(MSG_ML_SLOT, VTLOG_DEBUG, kLoopLabel, slot, static_cast<ull>(if_id));
  const platform_port_map* entry = platform_get_port_map(slot, lpn);
  if (!entry) {
    trace(MSG_PORT_MAP_NULL, VTLOG_ERROR, kLoopLabel, static_cast<ull>(if_id), slot);
    return 0;
  }
  u32 standby = 0;
  if (entry->standby_capable && fed_oir_get_active_lc_number() != slot &&
      !lykos_is_4_tuple_scheme_enabled()) {
    trace(MSG_STANDBY, VTLOG_NOTICE, kLoopLabel);
    standby = 1;
  }
  if (u32 rc = al_set_asic_mac_loopback(if_id, enable, standby, entry->mac_context)) {
    trace(MSG_ML_FAILED, VTLOG_ERROR, kLoopLabel, slot, lpn, rc);
    return 0;
  }
  return 1;
}

// Forces the port's queue fill on for a test (enable) and restores it after.
void fed_post_port_fill_enable(u64 if_id, u32 enable) {
  if (!enable) {
    restore_fill(if_id);
    return;
  }
  trace(MSG_FILL, VTLOG_DEBUG, static_cast<ull>(if_id));
  // The mask is zeroed before the call with 1. It reaches the sentinel only if that call stores
  // the sentinel there, in which case restore_fill later skips the AQM write.
  g.saved_aqm_mask = 0;
  g.saved_epf_fill = 0;
  fed_pm_get_epf_fill_en(if_id, &g.saved_epf_fill);
  fed_pm_aqm_get_set_fillenable(if_id, &g.saved_aqm_mask, 1);
  fed_pm_queue_fill_en(if_id, 1);
  if (g.saved_aqm_mask != kNothingToRestore) {
    // A local copy, because the call takes a pointer and the saved mask must survive for
    // restore_fill.
    u32 all = kNothingToRestore;
    fed_pm_aqm_get_set_fillenable(if_id, &all, 0);
  }
}

}  // namespace

namespace olvd {

// Power-on loopback of one port. In order, it marks the lpn, fetches and blocks spanning tree,
// installs the punt entries, sets the port LE, adds the MII loopback when fed_post_phy_enable is
// 0, forces fill and runs frame_test. It then undoes these in reverse. The result is only
// frame_test's verdict; MII set and clear failures are only traced.
u32 wyncote_post_run_loopback_test(u64 if_id, u32 asic, u32 asic_port, void* port_le, u32 count,
                                   u32 timeout) {
  if (fed_ifm_get_subblock(if_id, kMacsecSubblock)) {
    trace(MSG_MACSEC_SKIP, VTLOG_DEBUG, kPostLabel);
    return 1;
  }
  trace(MSG_POST_BEGIN, VTLOG_DEBUG, kPostLabel);
  g.if_id = if_id;
  u32 lpn = 0;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &lpn)) {
    trace(MSG_LPN_FAILED, VTLOG_ERROR, kPostLabel, static_cast<ull>(if_id), rc);
    return 0;
  }
  mark(lpn);
  trace(MSG_ARGS, VTLOG_DEBUG, kPostLabel, static_cast<ull>(if_id), count, timeout);
  // The 300 µs pause comes after marking and before any spanning-tree change.
  zt_usleep(300);
  stp_prep stp = default_vlan_stp(kPostLabel, if_id, asic, asic_port);
  if (!stp.handle) {
    clear_mark();
    return 0;
  }
  if (al_get_stp_state(stp.handle, port_le, &stp.saved) != 0) {
    trace(MSG_STP_GET_FAILED, VTLOG_ERROR, kMacLabel, asic, asic_port);
    return 0;
  }
  // Spanning tree is blocked with state 0 before the punt entries go in; either failure abandons
  // the test before the port LE is touched.
  if (!set_stp(stp.handle, port_le, 0, asic, asic_port) ||
      !install_entries(kEntries, kPostLabel, MSG_POST_DST_FAILED, MSG_POST_SRC_FAILED)) {
    clear_mark();
    return 0;
  }
  trace(MSG_INSTALLED, VTLOG_DEBUG, kPostLabel);
  tolv_fed_post_set_port_le(port_le, 1);
  trace(MSG_SET_PORT_LE, VTLOG_DEBUG, kPostLabel,
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(port_le)));
  // Read once, so the same decision governs both setting and clearing the MII loopback.
  const bool mii = fed_post_phy_enable == 0;
  if (mii) {
    if (fed_post_set_mac_loopback(if_id, 1))
      trace(MSG_MII_SET, VTLOG_DEBUG, kPostLabel);
    else
      trace(MSG_MII_SET_FAILED, VTLOG_ERROR, kPostLabel);
  }
  fed_post_port_fill_enable(if_id, 1);
  // One millisecond with fill forced passes before frames are sent.
  zt_msleep(1);
  u32 outcome = 0;
  if (frame_test(if_id, asic, asic_port, count, timeout, stp.port_mode)) {
    trace(MSG_POST_PASSED, VTLOG_NOTICE, static_cast<ull>(if_id), asic, asic_port);
    outcome = 1;
  } else {
    trace(MSG_FRAME_FAILED_LPN, VTLOG_ERROR, "tolv fed post run loopback test wyncote",
          static_cast<ull>(if_id), asic, asic_port, lpn);
    trace(MSG_POST_FAILED, VTLOG_ERROR, static_cast<ull>(if_id), asic, asic_port);
  }
  restore_fill(if_id);
  if (!set_stp(stp.handle, port_le, stp.saved, asic, asic_port)) clear_mark();
  uninstall_entries(kEntries, kMacLabel);
  // For a distributed stack link, the stack-port spanning-tree override is reapplied with (1, 0)
  // after the saved state is written back.
  if (ifm_is_intf_distr_stack_link(if_id)) {
    void* port = aal_port_get_handle(if_id);
    if (!port)
      trace(MSG_PORT_HANDLE_FAILED, VTLOG_ERROR, static_cast<ull>(if_id));
    else if (aal_fss_override_stp_for_stack_port(port, 1, 0) != 0)
      trace(MSG_STP_OVERRIDE_FAILED, VTLOG_ERROR, static_cast<ull>(if_id));
  }
  clear_mark();
  if (mii) {
    if (fed_post_set_mac_loopback(if_id, 0))
      trace(MSG_MII_CLEAR, VTLOG_DEBUG, kPostLabel);
    else
      trace(MSG_MII_CLEAR_FAILED, VTLOG_ERROR, kPostLabel);
  }
  return outcome;
}

// Does nothing when skip is set or the port is a downlink. The MAC port argument is unused. lpn is
// narrowed to u8 for the downlink test, and a missing tev_nif_pma_rate is traced the same as a
// failed call.
void wyncote_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32, u32 skip, u32 rate) {
  if (skip || tolv_config_is_downlink_port(tolv_config_get_my_board_id(), static_cast<u8>(lpn))) return;
  // asic_inst packs both the ASIC and the core, which are split here before the call.
  const u32 asic = asic_number(asic_inst);
  const u32 core = core_number(asic_inst);
  if (!tev_nif_pma_rate || tev_nif_pma_rate(asic, static_cast<u8>(core), 0, asic_port, &rate, 1, 0) != 0)
    trace(MSG_PMA_FAILED, VTLOG_ERROR, "restore_pma_rate", asic_inst, asic_port);
}

// MAC loopback asked of the I/O-module process. An inactive port, or an up distributed stack link,
// returns 1 without testing. Any failed lookup returns 0. A port whose frames fail can still pass
// if the I/O module's counters show the frames arrived.
u32 wyncote_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout) {
  mac_test_port where;
  if (!mac_test_begin(if_id, count, timeout, &where)) return 0;
  const u32 slot = where.slot, inst = where.inst, asic_port = where.asic_port, lpn = where.lpn;
  io_stats before;
  before.emit(MSG_BEFORE_STATS, VTLOG_DEBUG, slot, lpn);
  // The I/O module is asked for a stats snapshot before the counters are read into before, which
  // is the baseline for the fallback verdict below.
  if (!wyncote_requests.request(slot, lpn, kLevelStats)) {
    trace(MSG_STATS_FAILED, VTLOG_ERROR, kMacLabel);
    return 0;
  }
  before.read(slot);
  before.emit(MSG_BEFORE, VTLOG_DEBUG, slot, lpn);
  u8 active = 0;
  if (!port_active(if_id, kIoMsgs, kMacLabel, &active)) return 0;
  if (!active) {
    trace(MSG_MAC_INACTIVE, VTLOG_ERROR, static_cast<ull>(if_id));
    return 1;
  }
  void* port_le = nullptr;
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, &port_le, &l3_le) != 0) {
    trace(MSG_LE_FAILED, VTLOG_ERROR, kMacLabel);
    return 0;
  }
  u8 mac = 0;
  if (fed_ifm_get_mac_num_from_iifid(if_id, &mac) != 0) {
    trace(MSG_MAC_NUM_FAILED, VTLOG_ERROR, kMacLabel, static_cast<ull>(if_id));
    return 0;
  }
  u8 up = 0;
  u32 link = 0;
  if (!port_link(if_id, kIoMsgs, kMacLabel, inst, asic_port, &up, &link)) return 0;
  if (ifm_is_intf_distr_stack_link(if_id) && up) {
    trace(MSG_SKIP_STACK, VTLOG_DEBUG, kMacLabel, lpn);
    return 1;
  }
  // For a link that is down, the port LE is saved here and restored after the test.
  if (!up) tolv_fed_olvd_save_port_le(port_le);

  stp_prep stp;
  bool stp_ok = true;
  // With an unknown link no VLAN is looked up. The VLAN 0 handle is used in port mode, and 1 is
  // taken as the state to restore without reading it.
  if (link == kLinkUnknown) {
    stp.handle = aal_get_stp_handle_from_vlan_id(0);
    stp.port_mode = 1;
    stp.saved = 1;
  } else {
    u16 vlan = 0;
    if (!fed_pm_get_default_vlan(if_id, &vlan)) {
      trace(MSG_MAC_VLAN_FAILED, VTLOG_ERROR, kMacLabel, inst, asic_port, 1);
      vlan = 0;
    }
    // Example: the VLAN lookup fails on a non-downlink port, vlan becomes 0 and port_mode becomes
    // 1. The same port with default VLAN 10 keeps port_mode 0.
    stp.port_mode =
        vlan == 0 && !tolv_config_is_downlink_port(tolv_config_get_my_board_id(), static_cast<u8>(lpn));
    stp.handle = aal_get_stp_handle_from_vlan_id(vlan);
    if (stp.handle && al_get_stp_state(stp.handle, port_le, &stp.saved) != 0) {
      trace(MSG_STP_GET_FAILED, VTLOG_ERROR, kMacLabel, inst, asic_port);
      stp_ok = false;
    }
  }
  // A missing handle or a failed read or block makes the test fail. The PMA-rate restore passes up
  // as skip, so only a down port's rate is rewritten. It goes through the exported dispatcher, so
  // it reaches this board's restore.
  if (!stp.handle || !stp_ok || !set_stp(stp.handle, port_le, 0, inst, asic_port)) {
    restore_pma_rate(lpn, inst, mac, 0, up, 0);
    return 0;
  }
  if (!wyncote_requests.request(slot, lpn, kLevelMac)) return 0;
  if (!install_entries(kEntries, kMacLabel)) return 0;
  if (!olvd::prepare_xcon(g.xcon, if_id, xcon_form::mac, inst, asic_port)) return 0;
  u32 outcome = 1;
  fed_post_port_fill_enable(if_id, 1);
  const u32 asic = asic_number(inst);
  bool passed = false;
  // Up to kFrameTries frame tests, stopping at the first pass. A 5 ms pause follows each failure.
  for (u32 attempt = 0; attempt < kFrameTries && !passed; ++attempt) {
    passed = frame_test(if_id, asic, asic_port, count, timeout, stp.port_mode) != 0;
    if (!passed) {
      trace(MSG_FRAME_RETRY, VTLOG_ERROR, "tolv fed olvd run mac loopback test", static_cast<ull>(if_id),
            asic, asic_port, attempt);
      zt_msleep(kMacRetrySleepMs);
    }
  }
  if (!passed && !wyncote_requests.request(slot, lpn, kLevelStats)) {
    // Without a fresh snapshot nothing can pass the port; it is still given
    // back as it was found.
    trace(MSG_STATS_FAILED, VTLOG_ERROR, kMacLabel);
    outcome = 0;
  } else if (!passed) {
    // The I/O-module process's counters decide: its diagnostic frames dropped
    // and bytes received grew.
    io_stats after;
    const u32 rx_rc = after.read(slot);
    after.emit(MSG_AFTER, VTLOG_DEBUG, slot, lpn, rx_rc);
    // Example: dropped goes from 10 to 12, rx_rc is non-zero and rxbyte goes from 1000 to 1500, so
    // the port passes. If dropped stays at 10, it fails and both snapshots are logged at error
    // level.
    if (!(after.dropped > before.dropped && rx_rc && after.rxbyte > before.rxbyte)) {
      trace(MSG_NO_RCV, VTLOG_ERROR, kMacLabel, static_cast<ull>(if_id), asic, asic_port);
      before.emit(MSG_BEFORE_ERR, VTLOG_ERROR, slot, lpn);
      after.emit(MSG_AFTER_ERR, VTLOG_ERROR, slot, lpn, rx_rc);
      outcome = 0;
    }
  }
  if (outcome)
    trace(MSG_MAC_PASSED, VTLOG_DEBUG, static_cast<ull>(if_id), asic, static_cast<u32>(mac));
  else
    trace(MSG_MAC_FAILED, VTLOG_ERROR, static_cast<ull>(if_id), asic, static_cast<u32>(mac));
  // Clean-up runs in reverse of set-up and whatever the outcome. A failed teardown_xcon returns 0
  // before the I/O-module request is removed.
  restore_fill(if_id);
  if (!up) tolv_fed_olvd_restore_port_le(port_le);
  set_stp(stp.handle, port_le, stp.saved, inst, asic_port);
  uninstall_entries(kEntries, kMacLabel);
  if (!olvd::teardown_xcon(g.xcon, if_id, xcon_form::mac, inst, asic_port)) return 0;
  // Bitwise AND, so the result is 1 only when outcome is 1 and remove's answer has bit 0 set.
  return wyncote_requests.remove(slot, lpn) & outcome;
}

// Returns 2 for an inactive port, answer when phy_test_lpn stops early, and 0 on a failed step.
// With wait set, it returns frame_test's verdict after clean-up. Otherwise it returns 1 once the
// async test starts, leaving the response and the clean-up to the registered callbacks.
u32 wyncote_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait) {
  trace(MSG_TEST_BEGIN, VTLOG_DEBUG, kPhyLabel);
  g.if_id = if_id;
  const u32 slot = physical_slot(if_id);
  u32 lpn = 0, answer = 0;
  if (!phy_test_lpn(if_id, kIoMsgs, kPhyLabel, &lpn, &answer)) return answer;
  // Saved for wyncote_clean_phy_loopback_test, which takes no arguments.
  g.lpn = lpn;
  u8 active = 0;
  if (!port_active(if_id, kIoMsgs, kPhyLabel, &active)) return 0;
  if (!active) {
    trace(MSG_PHY_INACTIVE, VTLOG_ERROR, static_cast<ull>(if_id));
    return 2;
  }
  u32 inst = 0, asic_port = 0;
  if (!mark_phy_port(if_id, lpn, count, timeout, kIoMsgs, kPhyLabel, &inst, &asic_port)) return 0;
  if (!wyncote_requests.request(slot, lpn, kLevelPhy)) {
    trace(MSG_PROPTREE_FAILED, VTLOG_ERROR, kPhyLabel, slot);
    return 0;
  }
  // 100 ms after the I/O-module request, before the port LE is fetched.
  zt_msleep(100);
  void* port_le = nullptr;
  if (!phy_port_le(if_id, kIoMsgs, kPhyLabel, &port_le)) return 0;
  stp_prep stp = default_vlan_stp(kPhyLabel, if_id, inst, asic_port);
  if (!stp.handle || !set_stp(stp.handle, port_le, 0, inst, asic_port) ||
      !install_entries(kEntries, "tolv_fed_post_run_loopback_test_wyncote")) {
    clear_mark();
    return 0;
  }
  trace(MSG_INSTALLED, VTLOG_DEBUG, kPhyLabel);
  tolv_fed_post_set_port_le(port_le, 1);
  trace(MSG_SET_PORT_LE, VTLOG_DEBUG, kPhyLabel, static_cast<unsigned>(reinterpret_cast<uintptr_t>(port_le)));
  if (!olvd::prepare_xcon(g.xcon, if_id, xcon_form::phy, inst, asic_port)) return 0;
  fed_post_port_fill_enable(if_id, 1);
  zt_msleep(10);
  // Captureless lambdas, usable as plain callbacks. One sends the pass verdict through
  // fed_olvd_timer_send_response. The other runs the exported clean-up, which dispatches to
  // wyncote_clean_phy_loopback_test on these boards.
  fed_olvd_packet_set_callback([](u64, u32 passed) { fed_olvd_timer_send_response(passed); },
                               [](u64) { tolv_fed_olvd_clean_phy_loopback_test(); });
  u32 outcome = 0;
  const u8 asic = static_cast<u8>(inst);
  // If the async start fails, control falls through with outcome 0, so the failure is traced and
  // cleaned up here at once.
  if (wait) {
    outcome = frame_test(if_id, asic, asic_port, count, timeout, stp.port_mode) ? 1 : 0;
  } else if (tolv_olvd_packet_loopback_test_async(if_id, asic, static_cast<u16>(asic_port),
                                                  static_cast<u16>(count), kFrameLength, olvd_packet, timeout,
                                                  kAsyncTick, stp.port_mode)) {
    return 1;
  }
  if (!outcome)
    trace(MSG_PHY_FRAME_FAILED, VTLOG_ERROR, "tolv fed olvd run phy loopback test", static_cast<ull>(if_id),
          inst, asic_port, lpn, 0);
  trace(MSG_PHY_RESULT, VTLOG_NOTICE, "FED-OLVD", outcome ? "Succeeded" : "Failed", static_cast<ull>(if_id),
        inst, asic_port);
  // A failed clean-up turns the result into 0 even after the frames passed.
  if (!tolv_fed_olvd_clean_phy_loopback_test()) {
    trace(MSG_PHY_CLEAN_FAILED, VTLOG_ERROR, kPhyLabel);
    return 0;
  }
  return outcome;
}

// Uses the if_id and lpn of the latest PHY test. Fill is restored first. A failed request removal
// returns 0 and leaves the entries, the mark and the cross-connect in place.
u32 wyncote_clean_phy_loopback_test(void) {
  restore_fill(g.if_id);
  const u32 slot = physical_slot(g.if_id);
  if (!wyncote_requests.remove(slot, g.lpn)) return 0;
  uninstall_entries(kEntries, kCleanLabel);
  trace(MSG_CLEANUP, VTLOG_DEBUG, "FED-OLVD", slot, g.lpn);
  clear_mark();
  return olvd::teardown_xcon(g.xcon, g.if_id, xcon_form::clean_up, 0, 0) ? 1 : 0;
}

// The count and timeout arguments are unused. A distributed stack link passes without any check.
u32 wyncote_run_tx_monitoring_test(u64 if_id, u32, u32) {
  const u32 slot = physical_slot(if_id);
  u32 lpn = 0;
  if (fed_ifm_get_local_port_number(if_id, &lpn) != 0) {
    trace(MSG_TX_LPN_FAILED, VTLOG_ERROR, kTxLabel);
    return 0;
  }
  if (ifm_is_intf_distr_stack_link(if_id)) {
    trace(MSG_SKIP_STACK, VTLOG_DEBUG, "tolv_fed_olvd_run_tx_monitoring_test", lpn);
    return 1;
  }
  // The history table is sized through this callback from the chassis ports-per-slot value. A read
  // error is traced and makes ensure fail, and the test then returns 0.
  const bool history = g.history.ensure(kHistoryMsgs, [](u32* ports) {
    u8 err = 0;
    *ports = ordo_get_uint32_local_chassis("ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT", &err);
    if (err) trace(MSG_PORTS_FAILED, VTLOG_ERROR, kTxLabel);
    return err == 0;
  });
  if (!history) return 0;
  if (!wyncote_requests.request(slot, lpn, kLevelStats)) {
    trace(MSG_TX_STATS_FAILED, VTLOG_ERROR, kTxLabel, slot, lpn);
    return 0;
  }
  io_stats now;
  now.read(slot);
  // A port outside the table sized at the first test (or whose row failed to
  // allocate) has no history to compare with.
  u64* previous = g.history.at(slot, lpn);
  if (!previous) {
    trace(MSG_TX_OUTSIDE, VTLOG_ERROR, kTxLabel, slot, lpn);
    return 0;
  }
  trace(MSG_TX_STATS, VTLOG_DEBUG, slot, lpn, static_cast<ull>(now.txbyte), static_cast<ull>(now.txframe),
        static_cast<ull>(*previous));
  u32 outcome = 1;
  // Unchanged transmit bytes mean a stuck counter. On a supervisor slot that is not the active
  // supervisor, the port fails at once. Elsewhere a one-frame MAC loopback with timeout 0 decides,
  // through the exported dispatcher.
  if (now.txbyte == *previous) {
    if (kavmodslot_is_sup_physical_slot(slot) && kavmodslot_get_active_physical_sup() != slot) {
      outcome = 0;
    } else if (tolv_fed_olvd_run_mac_loopback_test(if_id, 1, 0)) {
      trace(MSG_TX_STUCK_PASSED, VTLOG_DEBUG, slot, lpn);
    } else {
      trace(MSG_TX_STUCK_FAILED, VTLOG_ERROR, kTxLabel, slot, lpn);
      outcome = 0;
    }
  }
  *previous = now.txbyte;
  return outcome;
}

// The history's own reset runs before the whole state is replaced by defaults. The I/O-module
// request pair and the stats reader are then put back to the proptree-backed functions.
void reset_wyncote() {
  g.history.reset();
  g = wyncote_state{};
  wyncote_requests = {tolv_fed_olvd_setup_proptree_loopback, tolv_fed_olvd_cleanup_proptree_loopback};
  wyncote_loop_stats = olvd_proptree_get_loop_stats;
}

}  // namespace olvd
