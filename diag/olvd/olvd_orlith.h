// The orlith port tests: what the operation table points at, and the drain
// and L2VPN steps that orlith's MAC and PHY loopbacks share.
#pragma once
#include "olvd_loopback.h"

namespace olvd {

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
// the EPF workaround. What the set-up read, for the restore.
struct drain_state {
  u8 workaround_required = 0;
  u32 aqm_saved = 0;
  u32 epf_fill = 0;
};
// Each answers 0, or the transceiver library's error number (traced with the
// test's name). query_workaround asks whether the workaround is required (a
// failed question leaves the answer d held); insert_workaround reads the EPF
// fill enable and inserts the workaround where the EPF does not fill;
// remove_workaround takes it out again.
u32 query_workaround(drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port);
u32 insert_workaround(drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port);
u32 remove_workaround(const drain_state& d, const char* test, void* mac_handle, u32 inst, u32 asic_port);
// The whole set-up and restore around a MAC loopback (the host's AQM fill
// enable and, where the host does not poll the link, the workaround).
u32 prepare_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port);
u32 restore_drain(drain_state& d, const char* test, u64 if_id, void* mac_handle, bool polled, u32 inst,
                  u32 asic_port);

// The table's slots.
void orlith_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
u32 orlith_mac_loopback(u64 if_id, u32 count, u32 timeout);
u32 orlith_tx_monitoring(u64 if_id, u32 count, u32 timeout);
u32 orlith_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 orlith_clean_phy_loopback();

void reset_orlith();
void reset_orlith_phy();

}  // namespace olvd
