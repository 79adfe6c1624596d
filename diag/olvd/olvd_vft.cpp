// Start-up of the diagnostics: the trace module, the choice of one platform's
// operation table by board CPLD subtype and vtype, the tables, the exported
// dispatchers and the test-in-progress flag.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "olvd_brenn.h"
#include "olvd_internal.h"
#include "olvd_orlith.h"
#include "olvd_ports.h"
#include "proptree.h"
#include "pyx.h"
#include "syshw.h"

namespace {

// clang-format off
#define VFT_MSGS(X)                                                                   \
  X(MSG_PROPTREE_FAILED, "FED-OLVD: failed to initialize proptree, Error %s")          \
  X(MSG_L2M, "L2M consistency check for cck_id %d")                                    \
  X(MSG_L3M, "L3M consistency check for cck_id %d")
// clang-format on
VTLOG_MESSAGES(vft_msgs, VFT_MSGS)

constexpr const char* kTraceModule = "olvd";
constexpr const char* kPropertyStoreRoot = "/tmp/cc/proptree";

// Slots of fixed answer: fixed<&olvd_ops::slot>::answer<V> returns V, and
// fixed<&olvd_ops::slot>::nothing does nothing, whatever the slot's arguments.
template <auto Slot>
struct fixed;
// Matches only a pointer to an olvd_ops member that is a plain function pointer. R and A are
// deduced from that slot, so answer and nothing have exactly the slot's signature and can be
// stored in it.
template <class R, class... A, R (*olvd_ops::*Slot)(A...)>
struct fixed<Slot> {
  template <auto V>
  static R answer(A...) {
    // V is converted to the slot's return type R. With returns below, V is a u32, so a slot
    // returning u32 gets that number back unchanged.
    return V;
  }
  static void nothing(A...) {}
};
// returns<&olvd_ops::is_supported, 1> names the instance of answer that returns 1. It is usable in
// the constexpr table builder because it is a constant address.
template <auto Slot, u32 V>
constexpr auto returns = &fixed<Slot>::template answer<V>;
template <auto Slot>
constexpr auto does_nothing = &fixed<Slot>::nothing;

// The driver's scratch-register test of every ASIC: 1 when it found every
// register sound. Without a driver in the process the test fails.
u32 driver_memory_test() {
  // The null test is on the function pointer itself, so a missing driver symbol gives 0 rather
  // than a call through null.
  if (!tev_olvd_mem_test) return 0;
  // Any driver answer other than ERR_ASIC_SW_OK, not only an error code, counts as a failed test.
  return tev_olvd_mem_test() == ERR_ASIC_SW_OK ? 1 : 0;
}

// The host runs both consistency checks, L2M and L3M alike.
u32 consistency_check(u32 cck_ctx_id) { return fed_olvd_run_consistency_check_test(cck_ctx_id); }
// The same check as consistency_check, preceded by a notice that carries the context id. Among
// these tables only g_mireth uses this form and its L3M twin.
u32 consistency_check_l2m_traced(u32 cck_ctx_id) {
  olvd::trace(vft_msgs, MSG_L2M, VTLOG_NOTICE, cck_ctx_id);
  return consistency_check(cck_ctx_id);
}
u32 consistency_check_l3m_traced(u32 cck_ctx_id) {
  olvd::trace(vft_msgs, MSG_L3M, VTLOG_NOTICE, cck_ctx_id);
  return consistency_check(cck_ctx_id);
}

// The platforms' tables. Slots that the platforms' loopback, monitoring and
// registration code fills stay empty until that code is part of the library.
constexpr std::nullptr_t kEmpty = nullptr;
// brenn and orlith test their scratch registers with the driver; their port
// tests differ.
constexpr olvd_ops driver_tested_platform() {
  // Base table that g_brenn and g_orlith copy and then overwrite. A slot still holding kEmpty
  // makes dispatch return its fallback, or makes dispatch_void do nothing.
  return {
      .post_run_loopback_test = returns<&olvd_ops::post_run_loopback_test, 0>,
      .restore_pma_rate = kEmpty,
      .run_mac_loopback_test = kEmpty,
      .run_phy_loopback_test = kEmpty,
      .clean_phy_loopback_test = kEmpty,
      .scratch_reg_test = driver_memory_test,
      .is_supported = returns<&olvd_ops::is_supported, 1>,
      .send_registration = fed_olvd_send_registration_internal,
      .packet_received = does_nothing<&olvd_ops::packet_received>,
      .run_tx_monitoring_test = kEmpty,  // brenn has no transmit monitoring
      .consistency_check_l2m = consistency_check,
      .consistency_check_l3m = consistency_check,
  };
}
// Built by an immediately invoked lambda during static initialisation. brenn's transmit-monitoring
// slot is left null from the base, so tolv_fed_olvd_run_tx_monitoring_test returns 0 on brenn.
olvd_ops g_brenn = [] {
  olvd_ops ops = driver_tested_platform();
  ops.restore_pma_rate = olvd::brenn_restore_pma_rate;
  ops.run_mac_loopback_test = olvd::brenn_mac_loopback;
  ops.run_phy_loopback_test = olvd::brenn_phy_loopback;
  ops.clean_phy_loopback_test = olvd::brenn_clean_phy_loopback;
  return ops;
}();
// orlith differs from brenn only by also filling run_tx_monitoring_test.
olvd_ops g_orlith = [] {
  olvd_ops ops = driver_tested_platform();
  ops.restore_pma_rate = olvd::orlith_restore_pma_rate;
  ops.run_mac_loopback_test = olvd::orlith_mac_loopback;
  ops.run_tx_monitoring_test = olvd::orlith_tx_monitoring;
  ops.run_phy_loopback_test = olvd::orlith_phy_loopback;
  ops.clean_phy_loopback_test = olvd::orlith_clean_phy_loopback;
  return ops;
}();
// wyncote fills every slot, and its port tests come from olvd_wyncote.cpp. Its scratch test passes
// without touching hardware.
olvd_ops g_wyncote = {
    .post_run_loopback_test = olvd::wyncote_post_run_loopback_test,
    .restore_pma_rate = olvd::wyncote_restore_pma_rate,
    .run_mac_loopback_test = olvd::wyncote_run_mac_loopback_test,
    .run_phy_loopback_test = olvd::wyncote_run_phy_loopback_test,
    .clean_phy_loopback_test = olvd::wyncote_clean_phy_loopback_test,
    .scratch_reg_test = returns<&olvd_ops::scratch_reg_test, 1>,
    .is_supported = returns<&olvd_ops::is_supported, 1>,
    .send_registration = fed_olvd_send_registration_internal,
    .packet_received = does_nothing<&olvd_ops::packet_received>,
    .run_tx_monitoring_test = olvd::wyncote_run_tx_monitoring_test,
    .consistency_check_l2m = consistency_check,
    .consistency_check_l3m = consistency_check,
};
// mireth keeps the PMA-rate restore as a no-op and the PHY clean-up as a fixed 1. Both of its
// consistency checks go through the traced wrappers.
olvd_ops g_mireth = {
    .post_run_loopback_test = olvd::mireth_post_run_loopback_test,
    .restore_pma_rate = does_nothing<&olvd_ops::restore_pma_rate>,
    .run_mac_loopback_test = olvd::mireth_run_mac_loopback_test,
    .run_phy_loopback_test = olvd::mireth_run_phy_loopback_test,
    .clean_phy_loopback_test = returns<&olvd_ops::clean_phy_loopback_test, 1>,
    .scratch_reg_test = olvd::mireth_scratch_reg_test,
    .is_supported = returns<&olvd_ops::is_supported, 1>,
    .send_registration = fed_olvd_send_registration_internal,
    .packet_received = does_nothing<&olvd_ops::packet_received>,
    .run_tx_monitoring_test = olvd::mireth_run_tx_monitoring_test,
    .consistency_check_l2m = consistency_check_l2m_traced,
    .consistency_check_l3m = consistency_check_l3m_traced,
};
// Every other board: the tests other than the PHY loopback pass untouched, and
// the board runs no diagnostics.
olvd_ops g_stub = {
    .post_run_loopback_test = returns<&olvd_ops::post_run_loopback_test, 1>,
    .restore_pma_rate = does_nothing<&olvd_ops::restore_pma_rate>,
    .run_mac_loopback_test = returns<&olvd_ops::run_mac_loopback_test, 1>,
    // A PHY loopback answers whether started or done: here it fails, as the
    // board runs none.
    .run_phy_loopback_test = returns<&olvd_ops::run_phy_loopback_test, olvd::kPhyFailed>,
    .clean_phy_loopback_test = returns<&olvd_ops::clean_phy_loopback_test, 1>,
    .scratch_reg_test = returns<&olvd_ops::scratch_reg_test, 1>,
    .is_supported = returns<&olvd_ops::is_supported, 0>,
    .send_registration = does_nothing<&olvd_ops::send_registration>,
    .packet_received = does_nothing<&olvd_ops::packet_received>,
    .run_tx_monitoring_test = returns<&olvd_ops::run_tx_monitoring_test, 1>,
    .consistency_check_l2m = kEmpty,
    .consistency_check_l3m = kEmpty,
};

// A null out yields 0 and changes nothing; otherwise out gets the table's address and the result
// is 1. The tables are file-scope and mutable, so a caller writing through the pointer changes
// what later dispatches reach.
u32 give(olvd_ops* table, olvd_ops** out) {
  if (!out) return 0;
  *out = table;
  return 1;
}

// Board CPLD subtypes of each platform (vtype 0).
struct platform_row {
  u32 subtype;
  u32 (*getter)(olvd_ops**);
};
// Example: subtype 79 with vtype 0 selects fed_olvd_get_wyncote_vft, while subtype 20 matches no
// row and the stub table stays. A subtype is looked up by linear scan, so row order matters only
// if a subtype were listed twice; then the later row would win.
constexpr platform_row kPlatforms[] = {
    {19, fed_olvd_get_orlith_vft},  {30, fed_olvd_get_wyncote_vft}, {79, fed_olvd_get_wyncote_vft},
    {99, fed_olvd_get_wyncote_vft}, {41, fed_olvd_get_brenn_vft},   {42, fed_olvd_get_brenn_vft},
    {94, fed_olvd_get_brenn_vft},   {95, fed_olvd_get_brenn_vft},   {96, fed_olvd_get_brenn_vft},
    {53, fed_olvd_get_mireth_vft},  {54, fed_olvd_get_mireth_vft},  {55, fed_olvd_get_mireth_vft},
    {60, fed_olvd_get_mireth_vft},  {71, fed_olvd_get_mireth_vft},
};
// The wyncote and mireth boards hand loopbacks to the I/O-module process
// through the property store.
constexpr u32 kPropertyStoreSubtypes[] = {30, 53, 54, 55, 60, 71, 79, 99};

// Which port a test runs on; host threads read it while the request thread
// writes it, so it is one atomic byte (no ordering with other data is implied).
std::atomic<u8> g_test_in_progress{0};

// Reads fed_olvd_vft once into a local, so the null test and the call use the same table. R comes
// from fallback: 0u makes R u32. The arguments are converted to the slot's parameter types at the
// call.
template <auto Slot, class R, class... A>
R dispatch(R fallback, A... args) {
  const olvd_ops* table = fed_olvd_vft;
  if (!table || !(table->*Slot)) return fallback;
  return (table->*Slot)(args...);
}
template <auto Slot, class... A>
void dispatch_void(A... args) {
  // Void counterpart of dispatch: with no table or an empty slot the call is silently dropped.
  const olvd_ops* table = fed_olvd_vft;
  if (table && table->*Slot) (table->*Slot)(args...);
}

}  // namespace

extern "C" {

u16 fed_olvd_vtlog_mod_id;
// Null until fed_olvd_vft_init runs. Until then every exported dispatcher returns 0 or does
// nothing.
olvd_ops* fed_olvd_vft;
// Stays null on boards outside kPropertyStoreSubtypes and after a failed proptree_initialize.
proptree_ctx* fed_olvd_proptree_ctx;

void fed_olvd_vtlog_mod_register(void) {
  // Any non-zero registration result is fatal via bassert; fed_olvd_vtlog_mod_id is then whatever
  // the registration left there.
  if (vtlog_module_register(&fed_olvd_vtlog_mod_id, kTraceModule, nullptr, nullptr, nullptr) != 0)
    bassert("vtlog_module_register(olvd) == 0", __FILE__, __LINE__);
}

// The board is read once and the same subtype feeds both steps, the property store first and then
// the table. Only the MAC-entry install result is returned; the results of proptree and table
// set-up are discarded.
u32 fed_olvd_feature_init(void) {
  const u32 subtype = static_cast<u32>(syshw_cpld_determine_fp_board_subtype());
  const u32 vtype = static_cast<u32>(syshw_cpld_determine_board_vtype());
  fed_olvd_proptree_init(subtype);
  fed_olvd_vft_init(subtype, vtype);
  return aal_cpp_install_olvd_entries(olvd_dst_mac, olvd_mac_mask);
}

// Returns 1 without doing anything for subtypes that do not use the store. It returns 0 only when
// proptree_initialize fails; the non-zero rc is then treated as an errno value for strerror, and
// the context is forced back to null.
u32 fed_olvd_proptree_init(u32 subtype) {
  if (std::find(std::begin(kPropertyStoreSubtypes), std::end(kPropertyStoreSubtypes), subtype) ==
      std::end(kPropertyStoreSubtypes))
    return 1;
  if (int rc = proptree_initialize(kPropertyStoreRoot, &fed_olvd_proptree_ctx)) {
    olvd::trace(vft_msgs, MSG_PROPTREE_FAILED, VTLOG_ERROR, std::strerror(rc));
    fed_olvd_proptree_ctx = nullptr;
    return 0;
  }
  return 1;
}

// Any non-zero vtype keeps the stub whatever the subtype. Example: subtype 53 with vtype 0 gives
// mireth; subtype 53 with vtype 1 gives the stub. The loop does not stop at a match. The result is
// the getter's, which is 1 here because out is never null.
u32 fed_olvd_vft_init(u32 subtype, u32 vtype) {
  u32 (*getter)(olvd_ops**) = fed_olvd_get_stub_vft;
  if (vtype == 0) {
    for (const platform_row& row : kPlatforms)
      if (row.subtype == subtype) getter = row.getter;
  }
  return getter(&fed_olvd_vft);
}

u32 fed_olvd_get_brenn_vft(olvd_ops** out) { return give(&g_brenn, out); }
u32 fed_olvd_get_orlith_vft(olvd_ops** out) { return give(&g_orlith, out); }
u32 fed_olvd_get_wyncote_vft(olvd_ops** out) { return give(&g_wyncote, out); }
u32 fed_olvd_get_mireth_vft(olvd_ops** out) { return give(&g_mireth, out); }
u32 fed_olvd_get_stub_vft(olvd_ops** out) { return give(&g_stub, out); }

// Each exported entry point forwards its arguments unchanged to the chosen table's slot. It falls
// back to 0 when no table is set or the slot is null.
u32 tolv_fed_post_run_loopback_test(u64 if_id, u32 asic, u32 asic_port, void* port_le, u32 count,
                                    u32 timeout) {
  return dispatch<&olvd_ops::post_run_loopback_test>(0u, if_id, asic, asic_port, port_le, count, timeout);
}
void restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate) {
  dispatch_void<&olvd_ops::restore_pma_rate>(lpn, asic_inst, asic_port, mac_port, skip, rate);
}
u32 tolv_fed_olvd_run_mac_loopback_test(u64 if_id, u32 count, u32 timeout) {
  return dispatch<&olvd_ops::run_mac_loopback_test>(0u, if_id, count, timeout);
}
u32 tolv_fed_olvd_run_phy_loopback_test(u64 if_id, u32 count, u32 timeout, u32 wait) {
  return dispatch<&olvd_ops::run_phy_loopback_test>(0u, if_id, count, timeout, wait);
}
u32 tolv_fed_olvd_clean_phy_loopback_test(void) { return dispatch<&olvd_ops::clean_phy_loopback_test>(0u); }
u32 tolv_zemra_asic_scratch_reg_test(void) { return dispatch<&olvd_ops::scratch_reg_test>(0u); }
// 0 before fed_olvd_vft_init and on every board that gets the stub table.
u32 fed_olvd_is_supported(void) { return dispatch<&olvd_ops::is_supported>(0u); }
void fed_olvd_send_registration(void) { dispatch_void<&olvd_ops::send_registration>(); }
void fed_olvd_packet_received(const void* frame, u32 length) {
  dispatch_void<&olvd_ops::packet_received>(frame, length);
}
u32 tolv_fed_olvd_run_tx_monitoring_test(u64 if_id, u32 count, u32 timeout) {
  return dispatch<&olvd_ops::run_tx_monitoring_test>(0u, if_id, count, timeout);
}
u32 tolv_fed_olvd_run_consistency_check_l2m_test(u32 cck_ctx_id) {
  return dispatch<&olvd_ops::consistency_check_l2m>(0u, cck_ctx_id);
}
u32 tolv_fed_olvd_run_consistency_check_l3m_test(u32 cck_ctx_id) {
  return dispatch<&olvd_ops::consistency_check_l3m>(0u, cck_ctx_id);
}

// Returns the value just stored, not the previous one, so it cannot serve as a test-and-set.
u8 tolv_fed_olvd_set_test_in_progress(u8 value) {
  g_test_in_progress.store(value, std::memory_order_relaxed);
  return value;
}

// Relaxed load: the caller sees some recently stored byte, with no guarantee about other data
// written by the request thread.
u8 tolv_fed_olvd_checkif_test_in_progress(void) { return g_test_in_progress.load(std::memory_order_relaxed); }

}  // extern "C"

namespace olvd {

// Closes the property store only if one is open, then clears every exported global. Dispatchers
// therefore fall back until init runs again. The tables g_brenn and the rest are not rebuilt.
void reset_vft() {
  if (fed_olvd_proptree_ctx) proptree_terminate(fed_olvd_proptree_ctx);
  fed_olvd_proptree_ctx = nullptr;
  fed_olvd_vft = nullptr;
  fed_olvd_vtlog_mod_id = 0;
  g_test_in_progress.store(0, std::memory_order_relaxed);
}

// Puts every olvd module back in its starting state, beginning with the shared table and store so
// nothing dispatches into a half-reset module.
void test_reset() {
  reset_vft();
  reset_frame();
  reset_post();
  reset_request();
  reset_macsec();
  reset_wyncote();
  reset_mireth();
  reset_loopback();
  reset_orlith();
  reset_orlith_phy();
  reset_brenn();
}

}  // namespace olvd
