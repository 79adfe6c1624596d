// What the wyncote and mireth port tests share: the physical slot of an
// interface, the I/O-module loopback requests (a test seam), and the TX
// history of transmitted-byte counts.
#pragma once
#include <functional>

#include "olvd_internal.h"

namespace olvd {

// The loopback requests a platform hands to the I/O-module process and its
// counter snapshot; tests replace them.
struct loopback_requests {
  u32 (*request)(u32 slot, u32 lpn, u32 level);
  u32 (*remove)(u32 slot, u32 lpn);
};
extern loopback_requests wyncote_requests;
extern loopback_requests mireth_requests;
extern u32 (*wyncote_loop_stats)(u32* dropped, u32* truncated, u32* success, u64* rxbyte, u64* rxframe,
                                 u64* txbyte, u64* txframe, u32 slot);

// Levels of a loopback request.
constexpr u32 kLevelMac = 0;
constexpr u32 kLevelPhy = 1;
constexpr u32 kLevelStats = 2;

// Marks the port (low eight bits of its LPN) as under test; clears the mark.
void mark(u32 lpn);
void clear_mark();
// The ASIC and core numbers of an ASIC instance (0 when unknown).
u32 asic_number(u32 instance);
u32 core_number(u32 instance);
// One frame test of the diagnostic frame: non-zero when the frames came back.
u32 frame_test(u64 if_id, u32 asic, u32 asic_port, u32 count, u32 timeout, u32 port_mode);

// The ASIC instance and ASIC port of an interface: false after a failed query
// (traced under the label).
bool asic_position(u64 if_id, const char* label, u32* inst, u32* asic_port);

// Where the port of a MAC loopback test sits; mac_test_begin traces the test's
// start and finds them: false after a failed query (traced).
struct mac_test_port {
  u32 slot = 0;  // physical
  u32 inst = 0;  // ASIC instance
  u32 asic_port = 0;
  u32 lpn = 0;
};
bool mac_test_begin(u64 if_id, u32 count, u32 timeout, mac_test_port* port);

// The names of the tests the texts begin with.
constexpr const char* kMacLabel = "tolv_fed_olvd_run_mac_loopback_test";
constexpr const char* kPhyLabel = "tolv_fed_olvd_run_phy_loopback_test";
constexpr const char* kTxLabel = "tx_monitoring_test";

// fed_pm_is_link_up's answer for a port whose link state is not known.
constexpr u8 kLinkUnknown = 2;

// The punt entries of a port test: the destination's (olvd_l2handle and
// olvd_l3handle) and the platform's source entry, and the texts of their
// failures in the platform's table.
struct punt_entries {
  const u8* src_mac;
  void** src_l2;
  void** src_l3;
  const vtlog_msg_table* table;
  unsigned dst_failed, src_failed, dst_remove_failed, src_remove_failed;
};
// Installs both (postmac_installed set); false after a failure, traced with
// dst_failed or src_failed.
bool install_entries(const punt_entries& e, const char* label, unsigned dst_failed, unsigned src_failed);
inline bool install_entries(const punt_entries& e, const char* label) {
  return install_entries(e, label, e.dst_failed, e.src_failed);
}
// Removes both (a failure is traced) and clears postmac_installed.
void uninstall_entries(const punt_entries& e, const char* label);

// The texts of the steps the platforms' port tests share, in the platform's
// own message table; each text begins with the test's name.
struct io_test_msgs {
  const vtlog_msg_table* table;
  unsigned lpn_failed, skip_stack, active_failed, link_failed, phy_args, le_failed, port_les;
};
// The LPN of a PHY loopback's port; false with the test's answer (0: the
// query failed; 2: a stack link, not tested), traced.
bool phy_test_lpn(u64 if_id, const io_test_msgs& m, const char* label, u32* lpn, u32* answer);
// Whether the port is active; false after a failed query (traced).
bool port_active(u64 if_id, const io_test_msgs& m, const char* label, u8* active);
// The port's link answer (0, or 2 when unknown) and whether it is up; false
// (traced) on any other answer.
bool port_link(u64 if_id, const io_test_msgs& m, const char* label, u32 inst, u32 asic_port, u8* up,
               u32* link);
// Marks the port under test, traces the PHY loopback's arguments and finds
// where the port sits; false (the mark cleared) after a failed query.
bool mark_phy_port(u64 if_id, u32 lpn, u32 count, u32 timeout, const io_test_msgs& m, const char* label,
                   u32* inst, u32* asic_port);
// The port's logical entity for a PHY loopback, traced with the L3 one;
// false (the mark cleared) after a failed query.
bool phy_port_le(u64 if_id, const io_test_msgs& m, const char* label, void** port_le);

// Cross-connect state of a port under test and the texts of its failures.
struct xcon_flags {
  u8 entries = 0;
  u8 control = 0;
};
enum class xcon_form { mac, phy, clean_up };
// Installs the VPWS entries and the tunnel control where the port needs them:
// false after a failure (traced), what was done stays.
bool prepare_xcon(xcon_flags& f, u64 if_id, xcon_form form, u32 asic, u32 asic_port);
// Removes them again: false when the control teardown failed.
bool teardown_xcon(xcon_flags& f, u64 if_id, xcon_form form, u32 asic, u32 asic_port);

// The physical slot of an interface (its slot as the host numbers it, mapped).
u32 physical_slot(u64 if_id);

// Previous transmitted-byte counts per slot and LPN, allocated once for the
// sizes first asked; 0 when the slot or LPN is outside it (or its row failed).
// The texts of the history's allocation (each begins with the TX test's name).
struct history_msgs {
  const vtlog_msg_table* table;
  unsigned slots_failed, calloc_failed, calloc_slot_failed;
};

class tx_history {
 public:
  bool allocated() const { return rows_ != nullptr; }
  // At the first test: the chassis's slot count, the ports per slot that
  // ports() finds (false: not found, traced by it) and the table; false
  // after a failure, traced with the texts.
  bool ensure(const history_msgs& m, const std::function<bool(u32* ports)>& ports);
  // 1 when the table (slots rows of ports counts) was allocated; the failure
  // names what failed through the two callbacks.
  template <class TableFailed, class RowFailed>
  bool allocate(u8 slots, u8 ports, TableFailed table_failed, RowFailed row_failed);
  // The count of (slot, lpn), both 1-based; null outside the table.
  u64* at(u32 slot, u32 lpn) const;
  void reset();

 private:
  bool allocate_table(u8 slots, u8 ports, int* failed_row);
  u64** rows_ = nullptr;
  u8 slots_ = 0;
  u8 ports_ = 0;
};

template <class TableFailed, class RowFailed>
bool tx_history::allocate(u8 slots, u8 ports, TableFailed table_failed, RowFailed row_failed) {
  int failed_row = -1;
  if (allocate_table(slots, ports, &failed_row)) return true;
  if (failed_row < 0)
    table_failed();
  else
    row_failed(failed_row);
  return false;
}

void reset_wyncote();
void reset_mireth();

// The mireth table's operations.
u32 mireth_post_run_loopback_test(u64 if_id, u32 asic_inst, u32 asic_port, void* port_le, u32 count,
                                  u32 timeout);
u32 mireth_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout);
u32 mireth_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 mireth_scratch_reg_test(void);
u32 mireth_run_tx_monitoring_test(u64 if_id, u32 count, u32 timeout);
// The driver's diagnostic-frame counters of the port's MAC into out (zeroed
// first): 1 read, 0 failed (traced), also without the driver's operation.
u32 olvd_asic_get_loop_stats(u64 if_id, u32 asic_inst, nif_olvd_stats* out);
}  // namespace olvd

namespace olvd {
// The wyncote table's operations.
u32 wyncote_post_run_loopback_test(u64 if_id, u32 asic, u32 asic_port, void* port_le, u32 count, u32 timeout);
void wyncote_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 ignored, u32 skip, u32 rate);
u32 wyncote_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout);
u32 wyncote_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 wyncote_clean_phy_loopback_test(void);
u32 wyncote_run_tx_monitoring_test(u64 if_id, u32 count, u32 timeout);
// The mireth table's operations.
u32 mireth_post_run_loopback_test(u64 if_id, u32 asic_inst, u32 asic_port, void* port_le, u32 count,
                                  u32 timeout);
u32 mireth_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout);
u32 mireth_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 mireth_scratch_reg_test(void);
u32 mireth_run_tx_monitoring_test(u64 if_id, u32 count, u32 timeout);
// The driver's diagnostic-frame counters of the port's MAC into out (zeroed
// first): 1 read, 0 failed (traced), also without the driver's operation.
u32 olvd_asic_get_loop_stats(u64 if_id, u32 asic_inst, nif_olvd_stats* out);
}  // namespace olvd
