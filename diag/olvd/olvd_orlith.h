// The orlith port tests: what the operation table points at and what the MAC
// loopback shares with the PHY loopback.
#pragma once
#include <functional>

#include "fed_olvd_port_ctx.h"
#include "olvd_internal.h"
#include "tolv_config.h"

namespace olvd {

// What the port tests of both platforms count with: a board port speed that
// is not known, a PHY loopback's answer for a port it does not test, and the
// AQM fill enable of every queue.
constexpr u32 kNoSpeed = 0xFFFF;
constexpr u32 kNotTested = 2;
constexpr u32 kAqmAllQueues = 0xFF;

// Small helpers of the port tests.
inline u32 board() { return tolv_config_get_my_board_id(); }
inline bool ok(tev_status s) { return s == ERR_ASIC_SW_OK; }
// A handle as the traces print it (its low word).
inline unsigned hex32(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }
// The host polls the port's link itself.
inline bool host_polls_link(u32 lpn) { return poll_link_status_arr[lpn].host_polls_link != 0; }

// A port test's traces: its file's error and notice records, and the test's
// name where the texts begin with one (null: they do not).
struct test_log {
  tracer error;
  tracer notice;
  const char* label = nullptr;
  template <class... A>
  void fail(unsigned msg, A... args) const {
    emit(error, msg, args...);
  }
  template <class... A>
  void note(unsigned msg, A... args) const {
    emit(notice, msg, args...);
  }

 private:
  template <class... A>
  void emit(const tracer& t, unsigned msg, A... args) const {
    if (label)
      t(msg, label, args...);
    else
      t(msg, args...);
  }
};

// The ASIC instance and ASIC port of an interface; false after a failed
// query, traced with the test's no_asic or no_port text.
bool find_asic_port(u64 if_id, const test_log& log, unsigned no_asic, unsigned no_port, u32* inst,
                    u32* asic_port);

// What a MAC loopback learns of its port before touching it, and the texts of
// its failures.
struct mac_test_lookup {
  u32 inst = 0;
  u32 asic_port = 0;
  u32 lpn = 0;
  void* le = nullptr;
  u32 link_answer = 0;  // fed_pm_is_link_up's
  u8 link = 0;
};
struct mac_lookup_msgs {
  unsigned no_asic, no_port, no_lpn, inactive, no_le, link_failed;
};
enum class port_found { yes, no, inactive };
port_found find_mac_test_port(u64 if_id, const test_log& log, const mac_lookup_msgs& m, mac_test_lookup& p);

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

// Saves the host's AQM fill enable of the port and fills every queue.
void fill_every_queue(u64 if_id, u32* saved);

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

// fed_pm_is_link_up answers 2 for a port whose spanning tree is VLAN 0's.
constexpr u32 kLinkAnswerVlan0 = 2;

// The spanning tree of a port under MAC loopback: blocked (state 0) for the
// test, and the state it is to get back.
struct stp_block {
  void* stp = nullptr;
  bool changed = false;
  u32 vlan0 = 0;  // the frame goes out on VLAN 0
};

// The texts of a MAC loopback's shared steps.
struct mac_run_msgs {
  mac_lookup_msgs lookup;
  struct {
    unsigned vlan_failed, get_failed, set_failed, set_back_failed;
  } stp;
  struct {
    unsigned retry, failed;  // a lost try; lost frames the counters do not pass
  } frames;
};

// A MAC loopback's run on one port: what it found and changed, for its
// clean-up. The platforms' MAC loopbacks build on it.
struct mac_run {
  mac_run(u64 id, u32 n, u32 t, const test_log& l, const mac_run_msgs& m)
      : if_id(id), count(n), timeout(t), log(l), msgs(m) {}
  // Reads the diagnostic-frame and receive counters before the frames and
  // looks the port up.
  port_found begin();
  // The port's spanning tree blocked for the frame; false after a failure.
  bool block_tree();
  // Sets a tree the run blocked back to forwarding (a failure is traced).
  void unblock_tree();
  // Up to five tries of the frames, then the counters' judgement: 1 passed,
  // 0 failed.
  u32 loop_frames();

  const u64 if_id;
  const u32 count;
  const u32 timeout;
  const test_log& log;
  const mac_run_msgs& msgs;
  u64 frames_before = 0;
  u64 rx_before = 0;
  mac_test_lookup port;
  asic_where at;
  u32 mac_port = 0;  // the PMA rate's
  u32 rate = 0;
  stp_block stp;
  u32 tx_kept = 0;
  u32 rx_kept = 0;
};

// The PHY loopback's spanning-tree block: the default VLAN's tree (VLAN 0's
// when the query fails, which sets vlan0) set to state 0. Each step is
// reported with its value (a VLAN id or a handle's low word); false on a
// failure.
enum class phy_stp_event {
  vlan_query_failed,
  no_vlan0_tree,
  port_mode_changed,
  vlan,
  stp_handle,
  set_failed
};
bool block_phy_port_tree(u64 if_id, void* le, u32* vlan0,
                         const std::function<void(phy_stp_event, u32)>& report);

// A PHY loopback's full duplex: forced when the port's MAC is at half duplex
// (changed tells), and written back by the clean-up; false after a failure,
// traced with the test's texts (a failed revert also clears the
// test-in-progress flag).
struct duplex_msgs {
  unsigned get_failed, status, set_failed, changed, revert_failed, reverted;
};
bool force_full_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                       const duplex_msgs& m, bool* changed);
bool revert_duplex(u64 if_id, asic_where at, u32 mac_port, u32 inst, u32 asic_port, const test_log& log,
                   const duplex_msgs& m, bool* changed);

// A PHY loopback's port opened for the frame: its logical entity, the default
// VLAN's spanning tree at state 0 (vlan0 set where VLAN 0's was used), the
// frame's packets disabled and the punt entries installed (once: only when
// none are). False after a failure, traced with the test's texts.
struct open_msgs {
  unsigned no_le, le, vlan_failed, no_stp, port_mode, vlan, stp, set_stp, packet_disabled, no_mac_entry,
      mac_entry;
};
bool open_for_frame(u64 if_id, u32 inst, u32 asic_port, const test_log& log, const open_msgs& m, bool once,
                    void** le, u32* vlan0);

// A PHY loopback's frames once its port is open: after 10 ms the host gets
// the completion callbacks (the result through fed_olvd_timer_send_response,
// the clean-up through the table's clean-up), then wait 0 starts the frames
// (the host reports and cleans up later; async_tick is the host's) and any
// other wait sends and waits for them. True when started or back.
bool send_phy_frames(u64 if_id, u32 inst, u32 asic_port, u32 count, u32 timeout, u32 vlan0, u32 wait,
                     u32 async_tick);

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
