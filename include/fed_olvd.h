// Exported operations and data of the diagnostics library (libfedolvd): the
// per-platform operation table and its dispatchers, the diagnostic frame and
// its punt entries, and the power-on self-test flags.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Operation table ----
// One platform's diagnostic operations; the host reaches them through the
// dispatchers below. An outcome of 1 means passed, 0 failed. A slot may be null.
typedef struct olvd_ops {
  u32 (*post_run_loopback_test)(u64 if_id, u32 asic, u32 asic_port, void* port_le, u32 count, u32 timeout);
  void (*restore_pma_rate)(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
  u32 (*run_mac_loopback_test)(u64 if_id, u32 count, u32 timeout);
  u32 (*run_phy_loopback_test)(u64 if_id, u32 count, u32 timeout, u32 wait);
  u32 (*clean_phy_loopback_test)(void);
  u32 (*scratch_reg_test)(void);
  u32 (*is_supported)(void);
  void (*send_registration)(void);
  // The host hands over a frame it received for the diagnostics (no platform
  // acts on it): the frame's bytes and length.
  void (*packet_received)(const void* frame, u32 length);
  u32 (*run_tx_monitoring_test)(u64 if_id, u32 count, u32 timeout);
  u32 (*consistency_check_l2m)(u32 cck_ctx_id);
  u32 (*consistency_check_l3m)(u32 cck_ctx_id);
} olvd_ops;

// The trace module id of the library ("olvd").
extern u16 fed_olvd_vtlog_mod_id;
// The table chosen at start-up; null before.
extern olvd_ops* fed_olvd_vft;
// The chassis property store opened for the boards that hand loopbacks to the
// I/O-module process; null when not opened.
extern struct proptree_ctx* fed_olvd_proptree_ctx;

void fed_olvd_vtlog_mod_register(void);
// The host's one start-up call: chooses the table, opens the property store
// where needed, installs the punt entries (their answer is the result).
u32 fed_olvd_feature_init(void);
u32 fed_olvd_proptree_init(u32 subtype);
u32 fed_olvd_vft_init(u32 subtype, u32 vtype);
u32 fed_olvd_get_brenn_vft(olvd_ops** out);
u32 fed_olvd_get_orlith_vft(olvd_ops** out);
u32 fed_olvd_get_wyncote_vft(olvd_ops** out);
u32 fed_olvd_get_mireth_vft(olvd_ops** out);
u32 fed_olvd_get_stub_vft(olvd_ops** out);

// Dispatchers: the chosen table's slot, or the default without a table or slot.
u32 tolv_fed_post_run_loopback_test(u64 if_id, u32 asic, u32 asic_port, void* port_le, u32 count,
                                    u32 timeout);
void restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
u32 tolv_fed_olvd_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout);
u32 tolv_fed_olvd_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 tolv_fed_olvd_clean_phy_loopback_test(void);
u32 tolv_zemra_asic_scratch_reg_test(void);
u32 fed_olvd_is_supported(void);
void fed_olvd_send_registration(void);
void fed_olvd_packet_received(const void* frame, u32 length);
u32 tolv_fed_olvd_run_tx_monitoring_test(u64 if_id, u32 count, u32 timeout);
u32 tolv_fed_olvd_run_consistency_check_l2m_test(u32 cck_ctx_id);
u32 tolv_fed_olvd_run_consistency_check_l3m_test(u32 cck_ctx_id);

// The port under test (low 8 bits of its 1-based number), 0 when none.
u8 tolv_fed_olvd_set_test_in_progress(u8 value);
u8 tolv_fed_olvd_checkif_test_in_progress(void);

// ---- Test requests, results and registration ----
struct olvd_comm_msg;
// The ids of the tests this library serves, as announced to the framework.
extern u32 fed_olvd_test_set[8];
// The framework's message library delivers each test request here: its handle
// and companion word, a word not read, the request and its decode status.
void olvd_comm_olvd_test_request_message_handler(void* tdlh, u32 ctx, u32 unused,
                                                 struct olvd_comm_msg* request, int* decode_status);
// Sends the result of a test that finished later (non-zero: passed) under the
// ids of the last request received.
void fed_olvd_timer_send_response(u32 passed);
void fed_olvd_send_registration_internal(void);

// ---- MACsec loopback test ----
// Starts the test of a port: 1 when started (the result follows from the
// test's timer), 0 when the port's first MACsec configuration failed.
u32 tolv_fed_macsec_test(u64 if_id);

// ---- Loopbacks of I/O-module ports through the property store ----
// 1 when the I/O-module process answered the request of the slot's port (LPN).
// Levels: 0 MAC, 1 PHY, 2 counter snapshot (wyncote only).
u32 tolv_fed_olvd_setup_proptree_loopback(u32 slot, u32 lpn, u32 level);
u32 tolv_fed_olvd_cleanup_proptree_loopback(u32 slot, u32 lpn);
u32 tolv_fed_olvd_setup_proptree_loopback_mireth(u32 slot, u32 lpn, u32 level);
u32 tolv_fed_olvd_cleanup_proptree_loopback_mireth(u32 slot, u32 lpn);

// ---- Diagnostic frame and punt entries ----
extern u8 olvd_pattern[6];
extern u8 olvd_dst_mac[6];
extern u8 olvd_mac_mask[6];
extern u8 olvd_src_mac[6];
extern u8 mireth_olvd_src_mac[6];
extern u8 mireth_olvd_match[6];
extern u8 olvd_packet[64];
extern void* olvd_l2handle;
extern void* olvd_l3handle;
extern void* olvd_src_l2handle;
extern void* olvd_src_l3handle;
extern void* olvd_src_l2_handle;
extern void* olvd_src_l3_handle;
// 1 while the two entries of olvd_dst_mac are installed.
extern u8 postmac_installed;

// 1 success, 0 failure (after one trace naming the step) for all of these.
u32 tolv_fed_olvd_install_mac_entry(const u8* addr, const u8* mask, void** l2_handle, void** l3_handle);
u32 tolv_fed_olvd_uninstall_mac_entry(void* l2_handle, void* l3_handle);
u32 tolv_fed_olvd_init(void);
u32 tolv_fed_olvd_set_frame_match(const u32* pattern, const u32* mask, u32 shift);
void tolv_fed_olvd_packet_disable(void);
u32 tolv_fed_olvd_get_frame_stats(u64 if_id, u64* first, u64* second, u64* third);
u32 tolv_fed_olvd_rx_counter(u64 if_id, u64* first, u64* second, u32 counter);
u32 tolv_fed_olvd_tx_counter(u64 if_id, u64* first, u64* second, u32 counter);
u32 tolv_fed_olvd_save_port_le(void* port_le);
u32 tolv_fed_olvd_restore_port_le(void* port_le);
u32 tolv_fed_post_set_port_le(void* port_le, u32 value);
// Restarts the MAC and SerDes of a 40G downlink after a test; 1 on success or
// where the host polls the link.
u32 tolv_olvd_40g_downlink_setup(u32 lpn);

// ---- Power-on self test flags ----
extern u8 fed_post_skipped;
extern u32 fed_post_phy_enable;
extern u8 post_loopback_skipped;
extern u32 post_macsec;
// One flag per logical port number 0 to the port count.
extern u8* post_run_per_lpn;
extern u8 fed_olvd_post_debug_flags;
extern u8 running_brenn_post;

// How long a PHY loopback waits for the transceiver library's PHY-loopback
// service to signal that it took or gave back a port, in milliseconds (5000
// at load); a host whose service is slower raises it before the tests run.
extern u32 fed_olvd_phylb_service_wait_ms;

u32 tolv_fed_init_olvd_post(void);
void tolv_fed_get_post_skipped(void);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(olvd_ops) == 48, "twelve slots");
#endif
