// The orlith port tests: what the operation table points at and what the MAC
// loopback shares with the PHY loopback.
#pragma once
#include <functional>

#include "fed_olvd_port_ctx.h"
#include "olvd_internal.h"

#include "tolv_config.h"

namespace olvd {

// Small helpers of the port tests.
inline u32 board() { return tolv_config_get_my_board_id(); }
inline bool ok(tev_status s) { return s == ERR_ASIC_SW_OK; }
// A handle as the traces print it (its low word).
inline unsigned hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }
// The host polls the port's link itself.
inline bool host_polls_link(u32 lpn) { return poll_link_status_arr[lpn].host_polls_link != 0; }

// Where an ASIC instance sits: its ASIC number and core.
struct asic_where {
  u32 asic = 0;
  u32 core = 0;
};
asic_where locate(u32 asic_inst);

// The MAC operations of one kind of port (NRU ports: the host's; others: the
// driver's). The PMA rate is addressed by MAC port number, the rest by MAC index.
struct mac_ops {
  tev_status (*pma_rate)(asic_where at, u32 mac_port, u32* rate, u32 write);
  tev_status (*tx_enable)(asic_where at, u32 mac, u32* value, u32 write);
  tev_status (*rx_enable)(asic_where at, u32 mac, u32* value, u32 write);
  tev_status (*loopback)(asic_where at, u32 mac, u32 on);
};
// The operations of a port by its device-port type.
const mac_ops& mac_ops_for_lpn(u32 lpn);

// The port context of an lpn, or null.
fed_port_ctx* port_context(u32 lpn);

// Punt state a loopback leaves for its clean-up.
struct punt_state {
  bool l2vpn_installed = false;
  bool tunnel_control_on = false;
};
extern punt_state g_punt;
// Installs the L2VPN punt entries and the tunnel punt control of a
// cross-connected port (false: a failure, traced).
bool install_l2vpn(u64 if_id, u32 inst, u32 asic_port);
// Removes what install_l2vpn put in place (false: the tunnel control stays on).
bool release_l2vpn(u64 if_id, u32 inst, u32 asic_port);

// The drain set-up of a port under test: the AQM fill enable of every queue
// and, where the port's EPF does not fill and the host does not poll its link,
// the EPF workaround. What prepare_drain read, for restore_drain.
struct drain_state {
  u8 workaround_required = 0;
  u32 aqm_saved = 0;
  u32 epf_fill = 0;
};
// 0, or the transceiver library's error number (traced with the test's name).
// query_workaround asks only whether the workaround is required.
u32 query_workaround(drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port);
u32 prepare_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port);
u32 restore_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port);

// The spanning tree of a port under MAC loopback: blocked (state 0) for the
// test, and the state it is to get back.
// fed_pm_is_link_up answers 2 for a port whose spanning tree is VLAN 0's.
constexpr u32 kLinkAnswerVlan0 = 2;
enum class stp_event { vlan_query_failed, get_failed, set_failed };
struct stp_block {
  void* stp = nullptr;
  bool changed = false;
  u32 vlan0 = 0;  // the frame goes out on VLAN 0
};
// link_answer: fed_pm_is_link_up's answer (2: the port's tree is VLAN 0's).
// False on a failure (reported first, where it has a trace).
bool block_spanning_tree(u64 if_id, u32 lpn, void* le, u32 link_answer, stp_block& b,
                         const std::function<void(stp_event)>& report);
// Sets the blocked state back to forwarding; false when that failed.
bool unblock_spanning_tree(const stp_block& b, void* le);

// The PHY loopback's spanning-tree block: the default VLAN's tree (VLAN 0's
// when the query fails, which sets vlan0) set to state 0. Each step is
// reported with its value (a VLAN id or a handle's low word); false on a
// failure.
enum class phy_stp_event { vlan_query_failed, no_vlan0_tree, port_mode_changed, vlan, stp_handle, set_failed };
bool block_phy_port_tree(u64 if_id, void* le, u32* vlan0, const std::function<void(phy_stp_event, u32)>& report);

// One MAC loopback's frames: up to five tries, then the counters' judgement.
struct frame_run {
  u64 if_id;
  u32 inst;
  u32 asic_port;
  u32 count;
  u32 timeout;
  u32 vlan0;
  u64 frames_before;
  u64 rx_before;
};
// The diagnostic-frame and receive counters before the frames.
void read_loop_counters(u64 if_id, u64* frames, u64* rx);
// 1 passed, 0 failed (retry: after each lost try; failed: before failing).
u32 loop_frames(const frame_run& r, const std::function<void(u32 attempt)>& retry,
                const std::function<void()>& failed);

// The NIF MAC's operations of the driver.
const mac_ops& nif_mac_ops();

// The table's slots.
void orlith_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
u32 orlith_mac_loopback(u64 if_id, u32 count, u32 timeout);
u32 orlith_tx_monitoring(u64 if_id, u32 count, u32 timeout);
u32 orlith_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 orlith_clean_phy_loopback();

// Hands a port to the transceiver library's PHY-loopback service (enable) or
// takes it back, and waits for the service's signal under olvd_lock; false
// (traced) when the service stays silent.
bool phy_loopback_service(u32 lpn, bool enable);
// How long a PHY loopback waits for the PHY-loopback service's signal.
void set_service_wait_ms(u32 ms);

void reset_orlith();
void reset_orlith_phy();

}  // namespace olvd
