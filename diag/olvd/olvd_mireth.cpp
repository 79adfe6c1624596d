// The mireth boards' port tests: the power-on loopback with the port's
// diagnostic-frame match mask and EPF status clear, the MAC and PHY loopbacks
// asked of the I/O-module process, the driver's scratch-register test, the
// transmit-counter comparison and the driver's diagnostic-frame counters.
#include <cstdlib>

#include "olvd_ports.h"
#include "ordo.h"
#include "platformapi_fwd.h"
#include "proptree.h"
#include "tolv_config.h"
#include "ztime.h"

namespace {

// clang-format off
#define MIRETH_MSGS(X)                                                                                           \
  X(MSG_MAC_NUM_FAILED, "%s: Failed to get mac number for the IF:%llu")                                          \
  X(MSG_STATS_FAILED, "%s: Failed to get olvd stats for the IF:%llu")                                            \
  X(MSG_VLAN_FAILED, "%s: fed_pm_get_default_vlan failed Asic:%d Port: %d RC: %d ")                             \
  X(MSG_VLAN_MISSING, "%s: vlan %d %s")                                                                          \
  X(MSG_STP_GET_FAILED, "%s:Failed to get STP state Asic:%d Port:%d")                                           \
  X(MSG_STP_SET_FAILED, "%s:Failed to set STP state Asic:%d Port:%d")                                           \
  X(MSG_POST_BEGIN, "%s: POST Test Begin... Slot: %d")                                                           \
  X(MSG_ARGS, "%s: IF:%llu, NumPkts:%d Timeout:%d")                                                              \
  X(MSG_LPN_FAILED, "%s: Failed to get LPN for IF:%llu rc = %d")                                                 \
  X(MSG_HANDLE_FAILED, "Failed to get interface handle for IF:%llu lpn %d")                                      \
  X(MSG_POST_BEFORE, "FED-OLVD: Before test LPN: %d, DROPPED: %llu, TRUNCATED: %llu, SUCCESS: %llu, RXBYTE: %llu, RXFRAMES: %llu, TXBYTES: %llu, TXFRAMES: %llu") \
  X(MSG_ACTIVE_FAILED, "%s: Failed to get Physical Port active")                                                 \
  X(MSG_POST_INACTIVE, "Skipping post for inactive ports, slot %d lpn %d IF:%llu")                               \
  X(MSG_LINK_FAILED, "%s:Failed to get Link state Asic:%d Port:%d")                                              \
  X(MSG_VLAN_USED, "FED-OLVD: vlan used:%d, custom vlan flag:%d")                                                \
  X(MSG_DST_FAILED, "%s:Failed to install OLVD Dst Mac entry")                                                   \
  X(MSG_SRC_FAILED, "%s:Failed to install OLVD Src Mac entry")                                                   \
  X(MSG_PORT_MAP_NULL, "%s: failed as port_map is NULL if_id: 0x%016llX Slot: %d")                               \
  X(MSG_EPF_FAILED, "%s: Failed to check and clear NIF EPF Status for slot %d lpn %d rc %d")                     \
  X(MSG_FRAME_RETRY, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Retry:%d")                                \
  X(MSG_POST_AFTER, "FED-OLVD: After test, LPN: %d, DROPPED: %llu, TRUNCATED: %llu, SUCCESS: %llu, RXBYTE: %llu, RXFRAMES: %llu, TXBYTE: %llu, TXFRAMES: %llu, RX_RC: %d") \
  X(MSG_NO_RCV, "%s: no tolv_pkt_rcv Failed Loopback Test IF:%llu Asic:%d lpn:%d")                               \
  X(MSG_RESULT, "MAC Loopback %s for IF:%llu Asic:%d lpn:%d")                                                    \
  X(MSG_DST_REMOVE_FAILED, "%s:Failed to uninstall OLVD Dst Mac entry")                                          \
  X(MSG_SRC_REMOVE_FAILED, "%s:Failed to uninstall OLVD Src Mac entry")                                          \
  X(MSG_MAC_BEFORE, "FED-OLVD: Before test SLOT/LPN: %d/%d, DROPPED: %llu, TRUNCATED: %llu, SUCCESS: %llu, RXBYTE: %llu, RXFRAMES: %llu, TXBYTES: %llu, TXFRAMES: %llu") \
  X(MSG_INACTIVE, "Skipping test for inactive ports, slot %d lpn %d IF:%llu")                                    \
  X(MSG_LE_FAILED, "%s: Failed to get Port Le")                                                                  \
  X(MSG_SKIP_STACK, "%s:Skipping test for DKX control port LPN  %d")                                             \
  X(MSG_MAC_AFTER, "FED-OLVD: After test, SLOT/LPN: %d/%d, DROPPED: %llu, TRUNCATED: %llu, SUCCESS: %llu, RXBYTE: %llu, RXFRAMES: %llu, TXBYTE: %llu, TXFRAMES: %llu, RX_RC: %d") \
  X(MSG_TEST_BEGIN, "%s: Test Begin...")                                                                         \
  X(MSG_PHY_LINK_FAILED, "%s:Failed to get Link state for IF:%llu")                                              \
  X(MSG_LINK_DOWN, "Link down for IF:%llu")                                                                      \
  X(MSG_PHY_ARGS, "%s: IF:%llu NumPkts:%d Timeout:%d")                                                           \
  X(MSG_PORT_LES, "%s: Port-LE:0x%08X, L3_LE:0x%08X")                                                            \
  X(MSG_DEFAULT_VLAN, "%s: Default Vlan ID:%d")                                                                  \
  X(MSG_DEFAULT_VLAN_FAILED, "%s: Default vlan failed Asic:%d Port:%d")                                          \
  X(MSG_PORT_MODE, "%s: Port Mode changed")                                                                      \
  X(MSG_STP_HANDLE_FAILED, "%s: aal_get_stp_handle_from_vlan_id failed Asic:%d Port:%d")                         \
  X(MSG_STP_HANDLE, "%s: STP_H:0x%X")                                                                            \
  X(MSG_INSTALLED, "%s: OLVD MAC Installed")                                                                     \
  X(MSG_SET_PORT_LE, "%s: Set Port LE:0x%X")                                                                     \
  X(MSG_PHY_FRAME_FAILED, "%s: Failed Loopback Test IF:%lluAsic:%d Port:%d Lpn:%d")                              \
  X(MSG_PHY_RESULT, "%s: PHY Loopback %s for IF:%llu Asic:%d Port:%d")                                           \
  X(MSG_CLEAN_FAILED, "%s: Failed to clean loopback configs for lpn %d")                                         \
  X(MSG_SCRATCH, "FED-OLVD: %s")                                                                                 \
  X(MSG_TX_ASIC_FAILED, "%s: Failed to get Asic number for IF:%llu")                                             \
  X(MSG_TX_LPN_FAILED, "%s: Failed to get lpn for IF:%llu")                                                      \
  X(MSG_TX_SKIP_STACK, "%s: Skipping test for DKX control port LPN %d")                                          \
  X(MSG_SLOTS_FAILED, "%s: Failed to get max slots")                                                             \
  X(MSG_MAX_PORTS, "%s: Max ports is %d")                                                                        \
  X(MSG_CALLOC_FAILED, "%s: Calloc failed tx_bytes")                                                             \
  X(MSG_CALLOC_SLOT_FAILED, "%s: Calloc failed tx_bytes for slot:%d")                                            \
  X(MSG_TX_STATS, "Tx Monitor test: stats slot/lpn: %u/%u Txbyte: %llu, Txframes: %llu, Port prev Txbytes: %llu") \
  X(MSG_TX_OUTSIDE, "%s: Slot/Port: %u/%u outside the TX history")                                               \
  X(MSG_TX_STUCK, "Tx Monitor test: stats are not incremented for slot/lpn: %u/%u")
// clang-format on
VTLOG_MESSAGES(mireth_msgs, MIRETH_MSGS)

using namespace olvd;
using ull = unsigned long long;

// Forwards to olvd::trace with this file's message table, so each call names only the message id,
// the level and that message's printf arguments.
template <class... A>
void trace(unsigned msg, int level, A... args) {
  olvd::trace(mireth_msgs, msg, level, args...);
}

// Passed to install_entries and uninstall_entries. It carries the mireth source MAC and the L2 and
// L3 handle slots, plus this file's message table and the ids traced when installing or removing
// the destination or source entry fails.
const punt_entries kEntries{mireth_olvd_src_mac,   &olvd_src_l2_handle,  &olvd_src_l3_handle,
                            &mireth_msgs,          MSG_DST_FAILED,       MSG_SRC_FAILED,
                            MSG_DST_REMOVE_FAILED, MSG_SRC_REMOVE_FAILED};
// Message ids that g.history.ensure traces when the slot count cannot be read or its allocation
// fails.
constexpr history_msgs kHistoryMsgs{&mireth_msgs, MSG_SLOTS_FAILED, MSG_CALLOC_FAILED,
                                    MSG_CALLOC_SLOT_FAILED};
// Message ids handed to the shared port helpers (port_active, port_link, phy_test_lpn,
// mark_phy_port, phy_port_le), so their failures are traced from this file's table.
constexpr io_test_msgs kIoMsgs{&mireth_msgs,    MSG_LPN_FAILED, MSG_SKIP_STACK, MSG_ACTIVE_FAILED,
                               MSG_LINK_FAILED, MSG_PHY_ARGS,   MSG_LE_FAILED,  MSG_PORT_LES};
constexpr const char* kPostLabel = "tolv_fed_post_run_loopback_test_mireth";
constexpr const char* kStatsLabel = "olvd_asic_get_loop_stats";
// Property store that ports_per_slot opens to read "breakout_enable" when the chassis is in
// breakout mode.
constexpr const char* kBreakoutStore = "/tmp/rp/proptree";
// Milliseconds slept after each failed frame test in the power-on loopback; the MAC loopback
// passes 5 instead.
constexpr u32 kPostRetrySleepMs = 10;
// A distributed stack link on this VLAN keeps its spanning-tree state per VLAN handle even when
// the 4K VLAN filter is on.
constexpr u16 kStackVlan = 4094;

// Library-private state: the TX history and the cached ports per slot.
struct mireth_state {
  // Last transmit-byte count per slot and port, compared by mireth_run_tx_monitoring_test on each
  // call.
  tx_history history;
  // Zero means not yet read; ports_per_slot() fills and then reuses it.
  u32 ports_per_slot = 0;
};
// Replaced as a whole by reset_mireth, which also drops the cached port count.
mireth_state g;

// The seven counters of a record, in record order, for a trace.
#define OLVD_STATS_ARGS(s)                                                                  \
  static_cast<ull>((s).frames.framesDropped), static_cast<ull>((s).frames.framesTruncated), \
      static_cast<ull>((s).frames.framesSuccessful), static_cast<ull>((s).rxBytes),         \
      static_cast<ull>((s).rxFrames), static_cast<ull>((s).txBytes), static_cast<ull>((s).txFrames)

// Spanning-tree state of a test: per VLAN handle, or per VLAN under the 4K
// VLAN filter.
struct stp_state {
  // Picks the API that read and write use; callers set it from platform_is_4k_vlan_filter_enabled
  // before each use.
  bool filter = false;
  u16 vlan = 0;
  u32 port_mode = 0;
  // State to write back after the test. Read by read(), or forced to 1 by choose_vlan when the
  // link state is unknown.
  u32 saved = 0;
  void* port_le = nullptr;

  // Fills saved from the filter or the VLAN handle; false on any failure. A VLAN with no STP
  // handle returns false without a trace.
  bool read(u32 asic, u32 port) {
    if (filter) {
      if (aal_vlan_filter_get_stp_state(vlan, port_le, &saved) == 0) return true;
    } else {
      void* handle = aal_get_stp_handle_from_vlan_id(vlan);
      if (!handle) return false;
      if (al_get_stp_state(handle, port_le, &saved) == 0) return true;
    }
    trace(MSG_STP_GET_FAILED, VTLOG_ERROR, kMacLabel, asic, port);
    return false;
  }
  // rc starts at 1, so a VLAN with no STP handle counts as a failed write and is traced. Callers
  // write 0 before the test and saved afterwards.
  bool write(u32 state, u32 asic, u32 port) const {
    u32 rc = 1;
    if (filter) {
      rc = aal_vlan_filter_set_stp_state(vlan, port_le, 0, state);
    } else if (void* handle = aal_get_stp_handle_from_vlan_id(vlan)) {
      rc = al_set_stp_state(handle, port_le, 0, state);
    }
    if (rc == 0) return true;
    trace(MSG_STP_SET_FAILED, VTLOG_ERROR, kMacLabel, asic, port);
    return false;
  }
};

// Steps 1 and 2 of the spanning-tree preparation: VLAN and port-mode flag.
// True when the saved state is still to be read.
bool choose_vlan(stp_state& s, u64 if_id, u32 link, u32 lpn, u32 asic, u32 port) {
  // Unknown link: VLAN 0, port mode on, and saved defaults to 1 with nothing read, so the closing
  // write puts 1 back.
  if (link == kLinkUnknown) {
    s.vlan = 0;
    s.port_mode = 1;
    s.saved = 1;
    return false;
  }
  u16 vlan = 0;
  // Success is a non-zero return here. On failure VLAN 0 is used and the trace shows rc as 1.
  if (!fed_pm_get_default_vlan(if_id, &vlan)) {
    trace(MSG_VLAN_FAILED, VTLOG_ERROR, kMacLabel, asic, port, 1);
    vlan = 0;
  }
  s.vlan = vlan;
  // Port mode is set only for VLAN 0 on a port this board does not list as a downlink.
  s.port_mode =
      vlan == 0 && !tolv_config_is_downlink_port(tolv_config_get_my_board_id(), static_cast<u8>(lpn));
  // port_mode is already fixed from the default VLAN, so a VLAN without an LE handle falls back to
  // VLAN 1 and keeps that flag. Example: default VLAN 0 on an uplink gives port_mode 1 and then
  // VLAN 1.
  if (!aal_get_le_handle_from_vlan(vlan)) {
    trace(MSG_VLAN_MISSING, VTLOG_ERROR, kMacLabel, vlan, "not yet created");
    s.vlan = 1;
  }
  return true;
}

// Up to five frame tests: true at the first that passes.
bool frame_tests(u64 if_id, u32 asic, u32 asic_port, u32 count, u32 timeout, u32 port_mode, u32 sleep_ms) {
  // The sleep also follows the last failed attempt, so an all-failing run sleeps kFrameTries times
  // sleep_ms.
  for (u32 attempt = 0; attempt < kFrameTries; ++attempt) {
    if (frame_test(if_id, asic, asic_port, count, timeout, port_mode)) return true;
    trace(MSG_FRAME_RETRY, VTLOG_ERROR, kMacLabel, static_cast<ull>(if_id), asic, asic_port, attempt);
    zt_msleep(sleep_ms);
  }
  return false;
}

// The driver's dropped diagnostic frames grew and the counters were read.
bool dropped_grew(const nif_olvd_stats& before, const nif_olvd_stats& after, u32 rx_rc) {
  // Lets a run with no passing frame test still count as a pass. Example: dropped 10 before and 12
  // after, with the stats read (rx_rc 1), gives true.
  return after.frames.framesDropped > before.frames.framesDropped && rx_rc != 0;
}

// Ports per slot of the chassis, decided once: the V0 count in breakout mode
// unless the route processor's "breakout_enable" is a non-zero number.
u32 ports_per_slot() {
  // A zero answer from ordo is not cached, so the next call asks again.
  if (g.ports_per_slot) return g.ports_per_slot;
  const char* key = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT";
  // Outside breakout mode the full count key is used and the property store is never opened.
  if (ordo_get_boolean(0, "ORDOKEY_CHASSIS_ATTRS_CLI_BREAKOUT_MODE", nullptr)) {
    key = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT_V0";
    proptree_ctx* store = nullptr;
    // If the store cannot be opened, the V0 key stays chosen.
    if (proptree_initialize(kBreakoutStore, &store) == 0) {
      char value[32] = {};
      if (proptree_property_present(store, "", "breakout_enable") == 0 &&
          proptree_property_get_string(store, "", "breakout_enable", value, sizeof value) == 0 &&
          std::strtoul(value, nullptr, 0) != 0)
        key = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT";
      proptree_terminate(store);
    }
  }
  // Stored even when zero; see the check at the top.
  g.ports_per_slot = ordo_get_uint32(0, key, nullptr);
  return g.ports_per_slot;
}

}  // namespace

namespace olvd {

// Zeroes *out first, so a caller that ignores the 0 return still compares zero counters. Returns 1
// only when the MAC number and the driver record were both read.
u32 olvd_asic_get_loop_stats(u64 if_id, u32 asic_inst, nif_olvd_stats* out) {
  *out = nif_olvd_stats{};
  u8 mac = 0;
  // The MAC number within the ASIC core is what the driver's counter call is keyed by.
  if (fed_ifm_get_mac_num_from_iifid(if_id, &mac) != 0) {
    trace(MSG_MAC_NUM_FAILED, VTLOG_ERROR, kStatsLabel, static_cast<ull>(if_id));
    return 0;
  }
  // A driver without the counters (VN) leaves the weak import null.
  nif_olvd_stats record{};
  // asic_inst is split into ASIC and core numbers for the driver call.
  if (!tev_nif_get_olvd_stats ||
      tev_nif_get_olvd_stats(asic_number(asic_inst), static_cast<u8>(core_number(asic_inst)), mac, &record) !=
          0) {
    trace(MSG_STATS_FAILED, VTLOG_ERROR, kStatsLabel, static_cast<ull>(if_id));
    return 0;
  }
  *out = record;
  return 1;
}

// Power-on loopback. Spanning tree is blocked (state 0), the diagnostic match mask is set, the
// punt entries are installed and the EPF status cleared before the frames run; afterwards the
// steps are undone in reverse order. Returns 1 on pass or an inactive port, and 0 on failure.
u32 mireth_post_run_loopback_test(u64 if_id, u32 asic_inst, u32 asic_port, void* port_le, u32 count,
                                  u32 timeout) {
  stp_state stp;
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  stp.port_le = port_le;
  u8 slot = 0;
  // The return is ignored; slot stays 0 if it cannot be read.
  fed_ifm_get_slot_from_iifid(if_id, &slot);
  trace(MSG_POST_BEGIN, VTLOG_DEBUG, kPostLabel, slot);
  trace(MSG_ARGS, VTLOG_DEBUG, kPostLabel, static_cast<ull>(if_id), count, timeout);
  u32 lpn = 0;
  if (u32 rc = fed_ifm_get_local_port_number(if_id, &lpn)) {
    trace(MSG_LPN_FAILED, VTLOG_ERROR, kPostLabel, static_cast<ull>(if_id), rc);
    return 0;
  }
  void* port = aal_port_get_handle(if_id);
  if (!port) {
    trace(MSG_HANDLE_FAILED, VTLOG_ERROR, static_cast<ull>(if_id), lpn);
    return 0;
  }
  nif_olvd_stats before;
  // Kept for dropped_grew after a failed run; a failed read leaves it zeroed.
  olvd_asic_get_loop_stats(if_id, asic_inst, &before);
  trace(MSG_POST_BEFORE, VTLOG_DEBUG, lpn, OLVD_STATS_ARGS(before));
  u8 active = 0;
  if (!port_active(if_id, kIoMsgs, kPostLabel, &active)) return 0;
  // Unlike the MAC and PHY tests, which answer 2, an inactive port counts as a pass here.
  if (!active) {
    trace(MSG_POST_INACTIVE, VTLOG_ERROR, slot, lpn, static_cast<ull>(if_id));
    return 1;
  }
  u8 up = 0;
  u32 link = 0;
  if (!port_link(if_id, kIoMsgs, kPostLabel, asic_inst, asic_port, &up, &link)) return 0;
  // With the link down, the port LE is saved here and restored after the frames.
  if (!up) tolv_fed_olvd_save_port_le(port_le);
  const bool read = choose_vlan(stp, if_id, link, lpn, asic_inst, asic_port);
  // A stack link on VLAN 4094 keeps its state per VLAN handle even under the filter.
  const bool filter = stp.filter;
  if (stp.filter && stp.vlan == kStackVlan && ifm_is_intf_distr_stack_link(if_id)) stp.filter = false;
  // Skipped when choose_vlan already defaulted saved for an unknown link.
  if (read && !stp.read(asic_inst, asic_port)) return 0;
  trace(MSG_VLAN_USED, VTLOG_DEBUG, stp.vlan, static_cast<u32>(filter));
  if (!stp.write(0, asic_inst, asic_port)) return 0;
  // The match mask goes on before the entries; the 1 ms sleep follows setting it.
  aal_olvd_port_set_match_mask(port, mireth_olvd_match, 1);
  zt_msleep(1);
  if (!install_entries(kEntries, kPostLabel)) return 0;
  // The port map supplies the ASIC, core, slice, MAC and MAC context that the EPF clear needs.
  const platform_port_map* entry = platform_get_port_map(slot, lpn);
  if (!entry) {
    trace(MSG_PORT_MAP_NULL, VTLOG_ERROR, kPostLabel, static_cast<ull>(if_id), slot);
    return 0;
  }
  if (u32 rc = al_nif_mac_epf_fifo_depth_status_clear(entry->asic, entry->core, entry->slice, entry->mac,
                                                      entry->mac_context)) {
    trace(MSG_EPF_FAILED, VTLOG_ERROR, kPostLabel, slot, lpn, rc);
    return 0;
  }
  // Only the low byte of the ASIC number is passed to the frame tests and traces.
  const u32 asic = static_cast<u8>(asic_number(asic_inst));
  u32 outcome = frame_tests(if_id, asic, asic_port, count, timeout, stp.port_mode, kPostRetrySleepMs) ? 1 : 0;
  if (!outcome) {
    nif_olvd_stats after;
    const u32 rx_rc = olvd_asic_get_loop_stats(if_id, asic_inst, &after);
    trace(MSG_POST_AFTER, VTLOG_DEBUG, lpn, OLVD_STATS_ARGS(after), rx_rc);
    // A failed run still passes when the driver's dropped count grew.
    if (dropped_grew(before, after, rx_rc))
      outcome = 1;
    else
      trace(MSG_NO_RCV, VTLOG_ERROR, kPostLabel, static_cast<ull>(if_id), asic, lpn);
  }
  trace(MSG_RESULT, VTLOG_DEBUG, outcome ? "Succeeded" : "Failed", static_cast<ull>(if_id), asic, lpn);
  // Teardown return values are not checked, so the outcome stands whatever they do.
  if (!up) tolv_fed_olvd_restore_port_le(port_le);
  stp.write(stp.saved, asic_inst, asic_port);
  uninstall_entries(kEntries, kPostLabel);
  aal_olvd_port_set_match_mask(port, mireth_olvd_match, 0);
  return outcome;
}

// MAC loopback, with the loopback asked of the I/O-module process at the MAC level. Returns 1 on
// pass; 2 for an inactive port or a stack link that is up; 0 on failure, including when the
// request cannot be removed at the end.
u32 mireth_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout) {
  mac_test_port where;
  if (!mac_test_begin(if_id, count, timeout, &where)) return 0;
  const u32 slot = where.slot, inst = where.inst, asic_port = where.asic_port, lpn = where.lpn;
  nif_olvd_stats before;
  olvd_asic_get_loop_stats(if_id, inst, &before);
  trace(MSG_MAC_BEFORE, VTLOG_DEBUG, slot, lpn, OLVD_STATS_ARGS(before));
  u8 active = 0;
  if (!port_active(if_id, kIoMsgs, kMacLabel, &active)) return 0;
  if (!active) {
    trace(MSG_INACTIVE, VTLOG_ERROR, slot, lpn, static_cast<ull>(if_id));
    return 2;
  }
  stp_state stp;
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, &stp.port_le, &l3_le) != 0) {
    trace(MSG_LE_FAILED, VTLOG_ERROR, kMacLabel);
    return 0;
  }
  u8 up = 0;
  u32 link = 0;
  if (!port_link(if_id, kIoMsgs, kMacLabel, inst, asic_port, &up, &link)) return 0;
  // Only a stack link that is up is skipped; a down one is tested.
  if (ifm_is_intf_distr_stack_link(if_id) && up) {
    trace(MSG_SKIP_STACK, VTLOG_DEBUG, kMacLabel, lpn);
    return 2;
  }
  if (!up) tolv_fed_olvd_save_port_le(stp.port_le);
  // The filter is asked anew at each step.
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  // The read is skipped when choose_vlan defaulted saved for an unknown link.
  if (choose_vlan(stp, if_id, link, lpn, inst, asic_port) && !stp.read(inst, asic_port)) return 0;
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  if (!stp.write(0, inst, asic_port)) return 0;
  // Must follow the spanning-tree block; it is removed at the end by mireth_requests.remove for
  // the same slot and lpn.
  if (!mireth_requests.request(slot, lpn, kLevelMac)) return 0;
  if (!install_entries(kEntries, kMacLabel)) return 0;
  xcon_flags xcon;
  if (!prepare_xcon(xcon, if_id, xcon_form::phy, inst, asic_port)) return 0;
  const u32 asic = asic_number(inst);
  // Five milliseconds between retries, against kPostRetrySleepMs in the power-on test.
  u32 outcome = frame_tests(if_id, asic, asic_port, count, timeout, stp.port_mode, 5) ? 1 : 0;
  if (!outcome) {
    nif_olvd_stats after;
    const u32 rx_rc = olvd_asic_get_loop_stats(if_id, inst, &after);
    trace(MSG_MAC_AFTER, VTLOG_DEBUG, slot, lpn, OLVD_STATS_ARGS(after), rx_rc);
    if (dropped_grew(before, after, rx_rc))
      outcome = 1;
    else
      trace(MSG_NO_RCV, VTLOG_ERROR, kMacLabel, static_cast<ull>(if_id), asic, lpn);
  }
  trace(MSG_RESULT, VTLOG_DEBUG, outcome ? "Succeeded" : "Failed", static_cast<ull>(if_id), asic, lpn);
  if (!up) tolv_fed_olvd_restore_port_le(stp.port_le);
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  stp.write(stp.saved, inst, asic_port);
  uninstall_entries(kEntries, kMacLabel);
  if (!teardown_xcon(xcon, if_id, xcon_form::mac, inst, asic_port)) return 0;
  // A pass becomes 0 when the I/O-module request cannot be removed.
  return mireth_requests.remove(slot, lpn) ? outcome : 0;
}

// PHY loopback. Returns phy_test_lpn's answer when it stops the test, 2 for an inactive port,
// kPhyFailed for an unreadable or down link, 0 on setup failure, and otherwise 1 or 0 from a
// single frame test.
u32 mireth_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32) {
  trace(MSG_TEST_BEGIN, VTLOG_DEBUG, kPhyLabel);
  const u32 slot = physical_slot(if_id);
  u32 lpn = 0, answer = 0;
  if (!phy_test_lpn(if_id, kIoMsgs, kPhyLabel, &lpn, &answer)) return answer;
  u8 active = 0;
  if (!port_active(if_id, kIoMsgs, kPhyLabel, &active)) return 0;
  if (!active) {
    trace(MSG_INACTIVE, VTLOG_ERROR, slot, lpn, static_cast<ull>(if_id));
    return 2;
  }
  u8 up = 0;
  // The test is of the link through the PHY: an unreadable or down link fails it.
  if (fed_pm_is_link_up(if_id, &up) != 0) {
    trace(MSG_PHY_LINK_FAILED, VTLOG_ERROR, kPhyLabel, static_cast<ull>(if_id));
    return kPhyFailed;
  }
  if (!up) {
    trace(MSG_LINK_DOWN, VTLOG_ERROR, static_cast<ull>(if_id));
    return kPhyFailed;
  }
  u32 inst = 0, asic_port = 0;
  // Gives the ASIC instance and port; clear_mark undoes it at the end and on some failure paths.
  if (!mark_phy_port(if_id, lpn, count, timeout, kIoMsgs, kPhyLabel, &inst, &asic_port)) return 0;
  if (!mireth_requests.request(slot, lpn, kLevelPhy)) return 0;
  // Waits 100 ms after the PHY-level request before reading the port LE.
  zt_msleep(100);
  stp_state stp;
  if (!phy_port_le(if_id, kIoMsgs, kPhyLabel, &stp.port_le)) return 0;
  u16 vlan = 0;
  // Non-zero means the default VLAN was read. On failure VLAN 0 is used with port mode forced on.
  if (fed_pm_get_default_vlan(if_id, &vlan)) {
    trace(MSG_DEFAULT_VLAN, VTLOG_DEBUG, kPhyLabel, vlan);
  } else {
    trace(MSG_DEFAULT_VLAN_FAILED, VTLOG_ERROR, kPhyLabel, inst, asic_port);
    vlan = 0;
    trace(MSG_PORT_MODE, VTLOG_DEBUG, kPhyLabel);
    stp.port_mode = 1;
  }
  stp.vlan = vlan;
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  // The STP handle is checked up front only outside filter mode; its value is traced truncated to
  // 32 bits.
  if (!stp.filter) {
    void* handle = aal_get_stp_handle_from_vlan_id(vlan);
    if (!handle) {
      trace(MSG_STP_HANDLE_FAILED, VTLOG_ERROR, kPhyLabel, inst, asic_port);
      clear_mark();
      return 0;
    }
    trace(MSG_STP_HANDLE, VTLOG_DEBUG, kPhyLabel, static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)));
  }
  if (!stp.read(inst, asic_port)) return 0;
  if (!stp.write(0, inst, asic_port) || !install_entries(kEntries, kPhyLabel)) {
    clear_mark();
    return 0;
  }
  trace(MSG_INSTALLED, VTLOG_DEBUG, kPhyLabel);
  // Sets the port LE flag for the test; no reset of this flag is shown in this function.
  tolv_fed_post_set_port_le(stp.port_le, 1);
  trace(MSG_SET_PORT_LE, VTLOG_DEBUG, kPhyLabel,
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(stp.port_le)));
  xcon_flags xcon;
  if (!prepare_xcon(xcon, if_id, xcon_form::phy, inst, asic_port)) return 0;
  zt_msleep(10);
  // One attempt only, unlike the retried MAC and power-on tests.
  const u32 outcome =
      frame_test(if_id, static_cast<u8>(inst), asic_port, count, timeout, stp.port_mode) ? 1 : 0;
  if (!outcome)
    trace(MSG_PHY_FRAME_FAILED, VTLOG_ERROR, kPhyLabel, static_cast<ull>(if_id), inst, asic_port, lpn);
  trace(MSG_PHY_RESULT, VTLOG_ERROR, kPhyLabel, outcome ? "Succeeded" : "Failed", static_cast<ull>(if_id),
        inst, asic_port);
  stp.filter = platform_is_4k_vlan_filter_enabled() != 0;
  stp.write(stp.saved, inst, asic_port);
  uninstall_entries(kEntries, kPhyLabel);
  if (!teardown_xcon(xcon, if_id, xcon_form::mac, inst, asic_port)) return 0;
  // A failed removal is traced but leaves the outcome unchanged, unlike the MAC test.
  if (!mireth_requests.remove(slot, lpn)) trace(MSG_CLEAN_FAILED, VTLOG_ERROR, kPhyLabel, lpn);
  clear_mark();
  return outcome;
}

// A driver without the scratch test leaves the weak import null, which counts as a failure.
u32 mireth_scratch_reg_test(void) {
  if (tev_nif_nug_scratch_reg_test && tev_nif_nug_scratch_reg_test(0, 0, 0, 0) == 0) {
    trace(MSG_SCRATCH, VTLOG_DEBUG, "Scratch register test passed");
    return 1;
  }
  trace(MSG_SCRATCH, VTLOG_ERROR, "Scratch register test failed");
  return 0;
}

// Returns 1 when the transmit-byte counter moved or for a stack link, 2 when it stood still since
// the last call, and 0 on failure. Example: stored 5000 and read 5000 gives 2, and 5000 stays
// stored.
u32 mireth_run_tx_monitoring_test(u64 if_id, u32, u32) {
  const u32 slot = physical_slot(if_id);
  u32 inst = 0, lpn = 0;
  if (al_ifm_vec[0](if_id, &inst) != 0) {
    trace(MSG_TX_ASIC_FAILED, VTLOG_ERROR, kTxLabel, static_cast<ull>(if_id));
    return 0;
  }
  if (fed_ifm_get_local_port_number(if_id, &lpn) != 0) {
    trace(MSG_TX_LPN_FAILED, VTLOG_ERROR, kTxLabel, static_cast<ull>(if_id));
    return 0;
  }
  if (ifm_is_intf_distr_stack_link(if_id)) {
    trace(MSG_TX_SKIP_STACK, VTLOG_DEBUG, kTxLabel, lpn);
    return 1;
  }
  // The lambda supplies the per-slot port count that ensure uses for the history; it always
  // returns true.
  const bool history = g.history.ensure(kHistoryMsgs, [](u32* ports) {
    *ports = ports_per_slot();
    trace(MSG_MAX_PORTS, VTLOG_DEBUG, kTxLabel, *ports);
    return true;
  });
  if (!history) return 0;
  nif_olvd_stats now;
  // The return is ignored, so a failed read compares a zeroed txBytes.
  olvd_asic_get_loop_stats(if_id, inst, &now);
  // Null when the slot or lpn lies outside the history.
  u64* previous = g.history.at(slot, lpn);
  if (!previous) {
    trace(MSG_TX_OUTSIDE, VTLOG_ERROR, kTxLabel, slot, lpn);
    return 0;
  }
  trace(MSG_TX_STATS, VTLOG_DEBUG, slot, lpn, static_cast<ull>(now.txBytes), static_cast<ull>(now.txFrames),
        static_cast<ull>(*previous));
  u32 outcome = 1;
  if (now.txBytes == *previous) {
    trace(MSG_TX_STUCK, VTLOG_DEBUG, slot, lpn);
    outcome = 2;
  }
  *previous = now.txBytes;
  return outcome;
}

// The history is reset before g is replaced, and the I/O-module request pair is rebound to the
// mireth proptree setup and cleanup calls.
void reset_mireth() {
  g.history.reset();
  g = mireth_state{};
  mireth_requests = {tolv_fed_olvd_setup_proptree_loopback_mireth,
                     tolv_fed_olvd_cleanup_proptree_loopback_mireth};
}

}  // namespace olvd
