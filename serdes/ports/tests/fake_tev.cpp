// The fake driver operations: one line per imported operation, its signature
// taken from the driver's header.
#include "fake_tev.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>

#include "tev/core.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tev/queueing_drain.h"
#include "tev/queueing_stats.h"
#include "tev/sli_host.h"
#include "tev/stacking.h"
#include "tev/stats.h"

namespace fake_tev {
namespace {

// One lock guards both the call log and the answer queues. Each public function holds it for its
// own duration. invoke takes it twice, once inside take and once to append, so consuming an answer
// and logging the call are two separate steps.
std::mutex g_mutex;
// The log of every faked call since the last reset, in call order. It holds copies, so later
// writes through a pointer argument do not change a logged record.
std::vector<call> g_calls;
// One FIFO of answers per operation, keyed by the full name with its "tev_" prefix. An empty
// optional is a placeholder queued by skip; it counts as one call answered with the default,
// status 0 and no effect.
std::map<std::string, std::deque<std::optional<answer>>> g_answers;

// Consumes the next queued answer of one operation. An operation never scripted, an exhausted
// queue and a placeholder all yield answer{}: status 0, no effect. Example: skip("tev_x", 2) then
// script("tev_x", {5, {}}) makes the first two calls answer 0, the third 5, and the fourth 0
// again.
answer take(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // operator[] inserts an empty queue for a name seen for the first time, so every operation that
  // has been called keeps an entry until reset.
  std::deque<std::optional<answer>>& queue = g_answers[name];
  if (queue.empty()) return {};
  // The front is copied out before pop_front destroys it.
  std::optional<answer> a = queue.front();
  queue.pop_front();
  return a ? *a : answer{};
}

}  // namespace

// Appends to the back, so answers scripted for one operation go to its calls in the order they
// were scripted, after any placeholders already queued.
void script(const std::string& name, answer a) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers[name].push_back(std::move(a));
}

// Queues n placeholders ahead of whatever is scripted next. With n = 0 it queues nothing, and the
// next scripted answer goes to the very next call. fake_steps::fail pairs it with script so that
// only call n + 1 fails.
void skip(const std::string& name, unsigned n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (unsigned i = 0; i < n; ++i) g_answers[name].push_back(std::nullopt);
}

// Returns a copy taken under the lock. Callers, including calls(name) and names(), can then
// iterate without holding the mutex.
std::vector<call> calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_calls;
}

// Matches the full name exactly, "tev_" prefix included; the matching calls keep their log order.
std::vector<call> calls(const std::string& name) {
  std::vector<call> out;
  for (const call& c : calls())
    if (c.name == name) out.push_back(c);
  return out;
}

// Names only, in call order, with the prefix kept; fake_steps::calls strips the first four
// characters of each.
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const call& c : calls()) out.push_back(c.name);
  return out;
}

// Drops the log and every queued answer, so scripted answers that no call consumed do not carry
// into the next test.
void reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Clearing g_answers also drops the empty queues that operator[] created for operations that
  // were called but never scripted.
  g_calls.clear();
  g_answers.clear();
}

namespace detail {

// Only the function-type specialization below is defined, so sig<decltype(f)> of anything that is
// not a plain function type fails to compile.
template <typename F>
struct sig;
// Splits a function type into its return type and its parameter types. Each fake then repeats the
// signature declared in the driver headers instead of restating it.
template <typename R, typename... A>
struct sig<R(A...)> {
  using ret = R;
  template <size_t I>
  using arg = std::tuple_element_t<I, std::tuple<A...>>;
};

// Appends exactly one entry to args and one to records per argument. Index i therefore means
// parameter i in both vectors, which call::record, call::out and fake_steps::written rely on.
template <typename T>
void capture(call& c, T v) {
  // For a pointer, the address goes into args and the bytes of one pointee object into records; a
  // u32* argument, for instance, records 4 bytes. When the pointer is to an array, only its first
  // element is copied.
  if constexpr (std::is_pointer_v<T>) {
    using pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    // Kept as an integer so call::out can turn it back into a typed pointer, through which an
    // effect writes outputs.
    c.args.push_back(reinterpret_cast<uintptr_t>(v));
    std::vector<unsigned char> bytes;
    // void and function pointees have no object size, and v + 1 is ill-formed for them, so only
    // their address is kept.
    if constexpr (!std::is_void_v<pointee> && !std::is_function_v<pointee>) {
      // A null pointer gets an empty record, which fake_steps::written prints as the plain value 0
      // instead of "*" and a word.
      if (v)
        bytes.assign(reinterpret_cast<const unsigned char*>(v),
                     reinterpret_cast<const unsigned char*>(v + 1));
    }
    // Pushed even when empty, to keep records aligned with args.
    c.records.push_back(std::move(bytes));
  } else {
    // Integers, enums and bools are widened to u64. A negative signed value wraps, so -1 is logged
    // as 18446744073709551615.
    c.args.push_back(static_cast<u64>(v));
    // An empty record marks a by-value argument.
    c.records.emplace_back();
  }
}

// The common body of every fake. It captures the arguments, consumes the operation's next answer
// and logs the call. It then lets the answer's effect write outputs and returns the answer's
// status converted to the driver's return type R.
template <typename R, typename... A>
R invoke(const char* name, A... a) {
  // The name is the stringized function name, so it keeps the "tev_" prefix that script, skip and
  // calls(name) expect.
  call c{name, {}, {}};
  (capture(c, a), ...);
  // The answer is taken before the call is logged, and it is consumed whether or not it has an
  // effect.
  const answer ans = take(name);
  {
    // A second, separate lock, because take has already released its own. The effect below runs
    // with no lock held, so an effect may itself call script, calls or names without deadlocking
    // on the non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    // The records were captured before the effect runs, so the log shows what the pointer
    // arguments held on entry, not the outputs the effect writes.
    g_calls.push_back(c);
  }
  // An answer without an effect, which includes every default answer, leaves the outputs as the
  // caller set them. An effect receives the local copy, whose args still hold the caller's
  // pointers.
  if (ans.effect) ans.effect(c);
  // Example: an answer with status 5 makes the fake return R(5); the default answer makes it
  // return R(0).
  return static_cast<R>(ans.status);
}

}  // namespace detail
}  // namespace fake_tev

// The type of the driver function as declared in its header. decltype needs that declaration in
// scope, which the tev/ headers included above provide.
#define FAKE_SIG(f) fake_tev::detail::sig<decltype(f)>
// Declares parameter i with its declared type under the name a<i>, for example a0, so FAKE_A can
// forward it by name.
#define FAKE_ARG(f, i) FAKE_SIG(f)::template arg<i> a##i
// Zero parameters give an empty parameter list.
#define FAKE_P0(f)
// Each FAKE_Pn appends one parameter to FAKE_P(n-1); FAKE_P3(f), for example, expands to the types
// of parameters 0, 1 and 2, named a0, a1 and a2.
#define FAKE_P1(f) FAKE_ARG(f, 0)
#define FAKE_P2(f) FAKE_P1(f), FAKE_ARG(f, 1)
#define FAKE_P3(f) FAKE_P2(f), FAKE_ARG(f, 2)
#define FAKE_P4(f) FAKE_P3(f), FAKE_ARG(f, 3)
#define FAKE_P5(f) FAKE_P4(f), FAKE_ARG(f, 4)
#define FAKE_P6(f) FAKE_P5(f), FAKE_ARG(f, 5)
#define FAKE_P7(f) FAKE_P6(f), FAKE_ARG(f, 6)
#define FAKE_P8(f) FAKE_P7(f), FAKE_ARG(f, 7)
// Nine is the largest arity defined. TEV_FAKE with n above 9 names an undefined macro and fails to
// compile.
#define FAKE_P9(f) FAKE_P8(f), FAKE_ARG(f, 8)
#define FAKE_A0
// Each FAKE_An starts with a comma because it follows the stringized name in invoke's argument
// list. FAKE_A2 gives ", a0, a1", and FAKE_A0 leaves invoke with the name alone.
#define FAKE_A1 , a0
#define FAKE_A2 FAKE_A1, a1
#define FAKE_A3 FAKE_A2, a2
#define FAKE_A4 FAKE_A3, a3
#define FAKE_A5 FAKE_A4, a4
#define FAKE_A6 FAKE_A5, a5
#define FAKE_A7 FAKE_A6, a6
#define FAKE_A8 FAKE_A7, a7
// Must stay in step with FAKE_P9: TEV_FAKE(n, f) pairs FAKE_Pn with FAKE_An, so both must exist
// for every n used.
#define FAKE_A9 FAKE_A8, a8
// One imported operation of n arguments.
#define TEV_FAKE(n, f)                                               \
  extern "C" FAKE_SIG(f)::ret f(FAKE_P##n(f)) {                      \
    return fake_tev::detail::invoke<FAKE_SIG(f)::ret>(#f FAKE_A##n); \
  }

// Core.
TEV_FAKE(0, tev_is_macsec_supported_asic_variant)
TEV_FAKE(3, tev_i2c_remap_clk_override)
// VN: SLI global set-up and clock slice (host-supplied), NIF clock slices,
// DFE and channel tables, KVRN MAC and PMA resets, the autonegotiation show.
TEV_FAKE(3, tev_sli_mac_pcs_slave_reset_all)
TEV_FAKE(3, tev_sli_mac_pcs_logic_reset_all)
TEV_FAKE(1, tev_sli_serdes_toggle_macro_control)
TEV_FAKE(1, tev_sli_serdes_dfe_disable)
TEV_FAKE(1, tev_sli_serdes_dfe_enable)
TEV_FAKE(2, tev_global_macro_init_sli_cs)
TEV_FAKE(2, tev_sli_kvrn_mac_rx_en_all)
TEV_FAKE(2, tev_sli_kvrn_mac_tx_en_all)
// VN: the stack-link port objects (host-supplied).
TEV_FAKE(4, tev_sli_kvrn_mac_rx_en)
TEV_FAKE(4, tev_sli_kvrn_mac_tx_en)
TEV_FAKE(4, tev_sli_kvrn_tx_logic_reset)
TEV_FAKE(4, tev_sli_kvrn_rx_logic_reset)
TEV_FAKE(4, tev_sli_kvrn_top_port_ge_mode)
TEV_FAKE(4, tev_sli_check_port_local_fault)
TEV_FAKE(3, tev_sli_switchlink_control_tx_rx_en)
TEV_FAKE(4, tev_sli_check_kvrn_cpe_status)
TEV_FAKE(3, tev_sli_set_pbc_sli_credit_count)
TEV_FAKE(5, tev_sli_channel_init_XFI)
TEV_FAKE(3, tev_sli_sif_enable_serdes_txoe)
TEV_FAKE(1, tev_nif_serdes_toggle_macro_control)
TEV_FAKE(1, tev_nif_serdes_dfe_disable)
TEV_FAKE(1, tev_nif_serdes_dfe_enable)
TEV_FAKE(1, tev_nif_oci_cs1_powerdown)
TEV_FAKE(5, tev_global_macro_init_nif_cs)
TEV_FAKE(2, tev_nif_kvrn_mac_rx_en_all)
TEV_FAKE(5, tev_nif_serdes_channel_init)
TEV_FAKE(4, tev_nif_set_pma_rate_OSMII)
TEV_FAKE(4, tev_nif_kvrn_tx_logic_reset)
TEV_FAKE(4, tev_nif_kvrn_rx_logic_reset)
TEV_FAKE(4, tev_nif_mac_tx_rx_en)
TEV_FAKE(5, tev_nif_pma_control_reset)
TEV_FAKE(4, tev_nif_oci_tx_portmap_set)
TEV_FAKE(4, tev_nif_set_pma_mgig)
TEV_FAKE(4, tev_nif_mac_pcs_tx_rx_reset)
TEV_FAKE(4, tev_nif_kvrn_mac_tx_rx_enable)
TEV_FAKE(4, tev_nif_mac_hard_reset_XFI)
TEV_FAKE(4, tev_nif_mac_hard_reset_OSGMII)
TEV_FAKE(4, tev_nif_kvrn_top_port_ge_mode)
TEV_FAKE(4, tev_nif_kvrn_mac_hard_reset)
TEV_FAKE(4, tev_nif_kvrn_mac_logic_reset)
TEV_FAKE(3, tev_nif_mac_control_port_set_IPG_SGMII)
TEV_FAKE(3, tev_nif_mac_control_port_set_IPG_XFI)
TEV_FAKE(3, tev_nif_mac_tx_rx_XFI_reset)
TEV_FAKE(3, tev_nif_mac_mgig_hw_autoneg_enable)
TEV_FAKE(7, tev_nif_autonegstatus_adv_ack)
TEV_FAKE(7, tev_nif_autonegstatus_link_speed)
TEV_FAKE(7, tev_nif_autonegstatus_neg_complete)
TEV_FAKE(7, tev_nif_autonegstatus_neg_status)
TEV_FAKE(7, tev_nif_autonegstatus_partner_ack)
TEV_FAKE(7, tev_nif_autonegstatus_partner_full_duplex)
TEV_FAKE(7, tev_nif_autonegstatus_partner_half_duplex)
TEV_FAKE(7, tev_nif_autonegstatus_partner_nxt_page)
TEV_FAKE(7, tev_nif_autonegstatus_partner_pause)
TEV_FAKE(7, tev_nif_autonegstatus_partner_rmt_flt)
TEV_FAKE(7, tev_nif_autonegstatus_partner_reserved2)
TEV_FAKE(7, tev_nif_autonegstatus_partner_reserved3)
TEV_FAKE(7, tev_nif_autonegstatus_rx_conf_idle)
// NIF statistics memories and counter widths.
TEV_FAKE(1, tev_nif_nru_init)
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field) TEV_FAKE(1, width)
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER
// MACsec engine.
TEV_FAKE(3, tev_macsec_get_epf_disable_icv_insertion)
TEV_FAKE(3, tev_macsec_set_epf_disable_icv_insertion)
TEV_FAKE(3, tev_macsec_init_cams)
TEV_FAKE(4, tev_macsec_init_adj_resource)
TEV_FAKE(5, tev_macsec_config_port)
TEV_FAKE(5, tev_macsec_port_enable)
TEV_FAKE(4, tev_macsec_port_disable)
TEV_FAKE(4, tev_macsec_Rwe_config_port)
TEV_FAKE(6, tev_macsec_add_key_info)
TEV_FAKE(7, tev_macsec_add_rx_lookup_info)
TEV_FAKE(4, tev_macsec_add_tx_lookup_info)
TEV_FAKE(5, tev_macsec_adj_free_resource)
TEV_FAKE(5, tev_macsec_lookup_free_resource)
TEV_FAKE(4, tev_macsec_clear_port_stats)
TEV_FAKE(5, tev_macsec_clear_sak_stats)
TEV_FAKE(4, tev_macsec_get_global_stats)
TEV_FAKE(5, tev_macsec_get_tx_sa_stats)
TEV_FAKE(5, tev_macsec_get_rx_sa_stats)
TEV_FAKE(5, tev_macsec_get_tx_sa_next_pn)
TEV_FAKE(5, tev_macsec_get_rx_sa_next_pn)
TEV_FAKE(5, tev_macsec_set_rx_sa_next_pn)
TEV_FAKE(7, tev_macsec_is_lookup_info_valid)
TEV_FAKE(2, tev_macsec_get_port_capability)
// PTP clock and timestamp FIFOs.
TEV_FAKE(2, tev_ptp_clk_init)
TEV_FAKE(1, tev_ptp_setup_clock_read)
TEV_FAKE(1, tev_ptp_reset_clk_config)
TEV_FAKE(4, tev_ptp_config_clk_offset)
TEV_FAKE(6, tev_ptp_get_system_clock)
TEV_FAKE(1, tev_ptp_flush_ptp_timestamp_fifos)
TEV_FAKE(3, tev_ptp_enable_timestamp)
TEV_FAKE(5, tev_ptp_clear_entries)
// Offload visit table.
TEV_FAKE(4, tev_offload_get_visit_table_entry)
TEV_FAKE(4, tev_offload_enable_visit_table_entry)
TEV_FAKE(4, tev_offload_disable_visit_table_entry)
// SerDes register windows and the stack-link semaphore (a program with models
// behind the windows defines these itself).
#ifndef FAKE_TEV_OWN_WINDOWS
TEV_FAKE(7, tev_apb_nw_read)
TEV_FAKE(7, tev_apb_nw_write)
TEV_FAKE(7, tev_apb_sif_read)
TEV_FAKE(7, tev_apb_sif_write)
TEV_FAKE(7, tev_apb_oci_read)
TEV_FAKE(7, tev_apb_oci_write)
TEV_FAKE(5, tev_sli_semaphore_get)
TEV_FAKE(2, tev_sli_semaphore_free)
TEV_FAKE(6, tev_nif_serdes_channel_reset)
#endif
// Core clock, LEDs and temperature.
TEV_FAKE(2, tev_get_asic_core_freq_in_mhz)
TEV_FAKE(2, tev_asic_tre_device_control_set_speed_config)
TEV_FAKE(5, tev_bsp_led_global_init)
TEV_FAKE(3, tev_asic_temp_get)
// SerDes macro resets, stack-side steering and defaults.
TEV_FAKE(4, tev_sif_serdes_reset)
TEV_FAKE(4, tev_nif_serdes_reset)
TEV_FAKE(4, tev_oci_serdes_reset)
TEV_FAKE(4, tev_nif_serdes_apb_int_reset)
// Stack side: SLG lane group, SLI MACs and PMA, RACs, SIF SerDes and hard reset.
TEV_FAKE(2, tev_get_asic_num_cores)
TEV_FAKE(2, _tev_slg_get_num_of_pma_lane)
TEV_FAKE(3, tev_slg_get_master_mac_id)
TEV_FAKE(4, tev_slg_kvrn_soft_reset)
TEV_FAKE(5, tev_slg_lane_assert_reset)
TEV_FAKE(6, tev_slg_lane_deassert_reset)
TEV_FAKE(5, tev_slg_serdes_select)
TEV_FAKE(6, tev_slg_config_for_port_modes)
TEV_FAKE(6, tev_slg_pcs_data_reception)
TEV_FAKE(6, tev_slg_mac_rx_lane_reset)
TEV_FAKE(4, tev_sli_pma_reset_ctrl)
TEV_FAKE(3, tev_sli_set_pma_rate)
TEV_FAKE(3, tev_sli_set_pma_rate_60G_2)
TEV_FAKE(3, tev_sli_set_pma_rate_120G_4)
TEV_FAKE(4, tev_sli_mac_control_en)
TEV_FAKE(4, tev_sli_set_mac_rx_wrr_weight)
TEV_FAKE(4, tev_sli_set_mac_buf_ctrl4_crc_wrr_weight)
TEV_FAKE(4, tev_sli_set_mac_buf_ctrl5_crc_wrr_weight)
TEV_FAKE(4, tev_sli_check_kvrn_cpe_status_VK)
TEV_FAKE(4, tev_sli_set_pbc_sli_credit_count_per_port)
TEV_FAKE(4, tev_qim_get_sli_port_stats)
TEV_FAKE(1, tev_get_sif_rac_instances)
TEV_FAKE(5, tev_sif_rac_data_crc_error_cnt)
TEV_FAKE(5, tev_sif_serdes_pma_tx_reset)
TEV_FAKE(5, tev_sif_serdes_pma_rx_reset)
TEV_FAKE(5, tev_sif_serdes_control_sli_to_serdes)
TEV_FAKE(5, tev_sif_serdes_control_sli_new_mode)
TEV_FAKE(5, tev_sif_serdes_control_sel_tx_sli_port)
TEV_FAKE(5, tev_sif_serdes_control_sel_rx_sli_port)
// VN SIF SerDes: channel selection and registers, transmit output enable,
// the SLI steering clear and macro control.
TEV_FAKE(5, tev_sif_serdes_channel_select_encode)
TEV_FAKE(5, tev_sif_serdes_channel_select_0)
TEV_FAKE(5, tev_sif_serdes_channel_select_DS)
TEV_FAKE(2, tev_sif_serdes_channel_register_write)
TEV_FAKE(5, tev_sif_serdes_channel_register_get)
TEV_FAKE(5, tev_sif_serdes_channel_control_txOE)
TEV_FAKE(5, tev_sif_control_sli_to_serdes)
TEV_FAKE(5, tev_sif_serdes_macro_control_grstb)
TEV_FAKE(5, tev_sif_serdes_macro_control_macropwrd)
TEV_FAKE(3, tev_sif_set_fec_enable_east)
TEV_FAKE(3, tev_sif_set_fec_enable_west)
TEV_FAKE(2, tev_sif_set_default_err_threshold)
TEV_FAKE(2, tev_sif_fec_set_default_config0)
TEV_FAKE(1, tev_sli_sifcontrol_enable)
TEV_FAKE(1, tev_sli_mac_global_control)
TEV_FAKE(5, tev_nug_serdes_select)
// Network ports: NIF MAC, PMA and buffer slices, OCI, NUG lanes, EPF FIFOs.
TEV_FAKE(5, tev_epf_nif_fifo_depth_size)
TEV_FAKE(4, tev_nif_autoneg_control_set_autoneg)
TEV_FAKE(5, tev_nif_ge_set_tx_drain_enable)
TEV_FAKE(5, tev_nif_mac_epf_info_get_fill_enable)
TEV_FAKE(5, tev_nif_mac_epf_info_set_fill_enable)
TEV_FAKE(5, tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero)
TEV_FAKE(5, tev_nif_mac_epf_nif_port_get_fifo_depth_status)
TEV_FAKE(5, tev_nif_mac_oci_soft_reset)
TEV_FAKE(5, tev_nif_mac_rx_en)
TEV_FAKE(6, tev_nif_mac_rx_wrr_weight)
TEV_FAKE(4, tev_nif_mac_set_max_mtu)
TEV_FAKE(5, tev_nif_mac_soft_reset)
TEV_FAKE(7, tev_nif_mac_status_sync)
TEV_FAKE(5, tev_nif_mac_tx_en)
TEV_FAKE(5, tev_nif_mackvrn_enadis_txbuffer_drain)
TEV_FAKE(4, tev_nif_oci_control_config)
TEV_FAKE(5, tev_nif_oci_frame_header_fields)
TEV_FAKE(4, tev_nif_oci_switchlinks_en)
TEV_FAKE(4, tev_nif_oci_tx_aqm_portmap_set)
TEV_FAKE(7, tev_nif_pcs_near_end_loopback)
TEV_FAKE(5, tev_nif_pma_control_rx_reset)
TEV_FAKE(5, tev_nif_pma_control_tx_reset)
TEV_FAKE(7, tev_nif_pma_scramble_enable)
TEV_FAKE(6, tev_nif_set_extra_mac_buf_slice_ctrl)
TEV_FAKE(6, tev_nif_set_mac_buf_ctrl2_hi_alm_thr)
TEV_FAKE(6, tev_nif_set_mac_buf_ctrl2_lo_alm_thr)
TEV_FAKE(6, tev_nif_set_mac_buf_ctrl4_crc_wrr_weight)
TEV_FAKE(6, tev_nif_set_mac_buf_ctrl5_crc_wrr_weight)
TEV_FAKE(6, tev_nif_set_mac_buf_hi_start_thr)
TEV_FAKE(6, tev_nif_set_mac_buf_lo_start_thr)
TEV_FAKE(6, tev_nif_set_mac_buf_tx_rd_tdm_mode)
TEV_FAKE(4, tev_nif_set_pma_rate_25G)
TEV_FAKE(4, tev_nif_set_pma_rate_CAUI)
TEV_FAKE(4, tev_nif_set_pma_rate_DXI2)
TEV_FAKE(4, tev_nif_set_pma_rate_DXI4)
TEV_FAKE(4, tev_nif_set_pma_rate_OSGMII)
TEV_FAKE(4, tev_nif_set_pma_rate_QSGMII)
TEV_FAKE(4, tev_nif_set_pma_rate_SGMII)
TEV_FAKE(4, tev_nif_set_pma_rate_SXI2)
TEV_FAKE(4, tev_nif_set_pma_rate_SXI4)
TEV_FAKE(4, tev_nif_set_pma_rate_USGMII)
TEV_FAKE(4, tev_nif_set_pma_rate_XFI)
TEV_FAKE(4, tev_nif_set_pma_rate_XLAUI)
TEV_FAKE(4, tev_nif_set_pma_rate_XLAUI_2_40G)
TEV_FAKE(5, tev_nif_set_rx_pause_reaction_mode)
TEV_FAKE(5, tev_nif_set_transmit_ipg)
TEV_FAKE(5, tev_nif_set_tx_pause_generator_mode)
TEV_FAKE(6, tev_nug_40g_100g_4_fec_mode)
TEV_FAKE(7, tev_nug_config_for_port_modes)
TEV_FAKE(5, tev_nug_config_rate_mode_map)
TEV_FAKE(6, tev_nug_fc_fec_rx_lane_reset)
TEV_FAKE(6, tev_nug_fc_fec_tx_lane_reset)
TEV_FAKE(6, tev_nug_fec_rx_lane_reset)
TEV_FAKE(6, tev_nug_fec_tx_lane_reset)
TEV_FAKE(5, tev_nug_get_mac_lane_linkup)
TEV_FAKE(6, tev_nug_get_oci_lane_linkup)
TEV_FAKE(4, tev_nug_kvrn_soft_reset)
TEV_FAKE(5, tev_nug_lane_assert_reset)
TEV_FAKE(6, tev_nug_mac_control_rxenable)
TEV_FAKE(6, tev_nug_mac_control_txenable)
TEV_FAKE(5, tev_nug_mac_ctrl_rxen)
TEV_FAKE(5, tev_nug_mac_ctrl_txen)
TEV_FAKE(6, tev_nug_mac_get_mgig_hw_autoneg)
TEV_FAKE(6, tev_nug_mac_rx_lane_reset)
TEV_FAKE(6, tev_nug_mac_set_hw_autoneg)
TEV_FAKE(6, tev_nug_mac_set_mgig_sw_link_speed)
TEV_FAKE(7, tev_nug_mac_transmit_ipg)
TEV_FAKE(6, tev_nug_mac_tx_lane_reset)
TEV_FAKE(6, tev_nug_mgig_lane_reset)
TEV_FAKE(6, tev_nug_pcs_rx_lane_reset)
TEV_FAKE(6, tev_nug_pcs_tx_lane_reset)
TEV_FAKE(6, tev_nug_pma_rx_lane_reset)
TEV_FAKE(6, tev_nug_pma_tx_lane_reset)
TEV_FAKE(7, tev_nug_receive_mac_config)
TEV_FAKE(5, tev_nug_receive_pcs_config)
TEV_FAKE(6, tev_nug_rx_ctrl_ipg_config)
TEV_FAKE(5, tev_nug_set_kvrn_sig_detect)
TEV_FAKE(5, tev_nug_stop)
TEV_FAKE(3, tev_sif_set_ds_generation_mode)
TEV_FAKE(5, tev_sif_set_eco_config)
TEV_FAKE(8, tev_sif_set_timing_control)
TEV_FAKE(4, tev_sif_set_enhanced_feature_config)
// MAC port commands: properties, whole-register reads, statistics, link
// faults, EEE, pause timers, drains, LEDs, scratch and diagnostic frames.
TEV_FAKE(6, tev_nif_mac_max_mtu)
TEV_FAKE(7, tev_nif_mac_transmit_ipg)
TEV_FAKE(6, tev_nug_get_mac_control_txenable)
TEV_FAKE(6, tev_nug_get_mac_control_rxenable)
TEV_FAKE(6, tev_nif_mac_tx_enable)
TEV_FAKE(6, tev_nif_mac_rx_enable)
TEV_FAKE(7, tev_nif_autoneg_enable)
TEV_FAKE(7, tev_nif_autoneg_duplex_mode)
TEV_FAKE(9, tev_nif_autoneg_duplex_change_routine)
TEV_FAKE(7, tev_nif_autoneg_speed)
TEV_FAKE(7, tev_nif_autoneg_restart)
TEV_FAKE(7, tev_nif_autoneg_tbi_mode)
TEV_FAKE(7, tev_nif_autonegstatus_rx_conf)
TEV_FAKE(7, tev_nif_autonegstatus_link_status)
TEV_FAKE(4, tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx)
TEV_FAKE(7, tev_nif_pma_rate)
TEV_FAKE(7, tev_nif_pma_tx_reset)
TEV_FAKE(7, tev_nif_pma_rx_reset)
TEV_FAKE(7, tev_nif_pma_far_end_loopback)
TEV_FAKE(7, tev_nif_pcs_far_end_loopback)
TEV_FAKE(7, tev_nif_mac_near_end_loopback)
TEV_FAKE(7, tev_nif_pause_tx_enable)
TEV_FAKE(7, tev_nif_pause_rx_enable)
TEV_FAKE(6, tev_nif_kvrn_top_rx_mac_logic_reset)
TEV_FAKE(6, tev_nif_kvrn_top_rx_mac_slave_reset)
TEV_FAKE(6, tev_nif_kvrn_top_tx_mac_logic_reset)
TEV_FAKE(6, tev_nif_kvrn_top_tx_mac_slave_reset)
TEV_FAKE(6, tev_nif_kvrn_top_rx_pcs_logic_reset)
TEV_FAKE(6, tev_nif_kvrn_top_rx_pcs_slave_reset)
TEV_FAKE(6, tev_nif_kvrn_top_tx_pcs_logic_reset)
TEV_FAKE(6, tev_nif_kvrn_top_tx_pcs_slave_reset)
TEV_FAKE(6, tev_nif_kvrn_mac_rx1_port_rx_preamble_sel)
TEV_FAKE(5, tev_nif_kvrn_mac_tx1_port_tx_preamble_sel)
TEV_FAKE(5, tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite)
TEV_FAKE(6, tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld)
TEV_FAKE(5, tev_nif_kvrn_mac_rx1_port_rx_crc_sel)
TEV_FAKE(7, tev_nif_kvrn_soft_reset)
TEV_FAKE(4, tev_nif_kvrn_ena_dis_tsa_low_fill)
TEV_FAKE(6, tev_nif_port_reset_control)
TEV_FAKE(6, tev_nif_extramac_pch_enable)
TEV_FAKE(5, tev_nif_set_rx_portmap_to_nru)
TEV_FAKE(5, tev_nif_mac_set_nif_nru_cfg_ctrl)
TEV_FAKE(4, tev_nif_mac_set_local_lpbk)
TEV_FAKE(5, tev_nif_get_global_control)
TEV_FAKE(5, tev_nif_get_autoneg_control)
TEV_FAKE(5, tev_nif_get_autoneg_status)
TEV_FAKE(5, tev_nif_get_mac_control)
TEV_FAKE(5, tev_nif_get_mac_status)
TEV_FAKE(5, tev_nif_get_pma_control)
TEV_FAKE(5, tev_nif_mac_tx_stats0)
TEV_FAKE(5, tev_nif_mac_rx_stats0)
TEV_FAKE(4, tev_nif_mac_get_port_cpe_status)
TEV_FAKE(5, tev_nif_mac_get_cpe_status)
TEV_FAKE(5, tev_nif_mac_path_reset)
TEV_FAKE(6, tev_nif_exception_fault4)
TEV_FAKE(5, tev_nug_lane_deassert_reset)
TEV_FAKE(4, tev_nif_port_eee_get_capability)
TEV_FAKE(4, tev_nif_port_eee_get_status)
TEV_FAKE(4, tev_nif_port_eee_get_statistics)
TEV_FAKE(4, tev_nif_port_eee_set_config)
TEV_FAKE(4, tev_nif_port_eee_speed_1g_set_timers)
TEV_FAKE(4, tev_nif_port_eee_speed_10g_set_timers)
TEV_FAKE(6, tev_nif_nru_update_pause_timer_control)
TEV_FAKE(6, tev_nif_mac_epf_fifo_force_drain_enable_ge_port)
TEV_FAKE(6, tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port)
TEV_FAKE(4, tev_enable_disable_aqm_fillen_per_port)
TEV_FAKE(6, tev_qim_aqm_drain_needed)
TEV_FAKE(6, tev_bsp_led_control_common)
TEV_FAKE(7, tev_nif_scratch_reg_access)
TEV_FAKE(6, tev_nif_mac_olvdframe_loopback)
TEV_FAKE(6, tev_nug_mac_olvdframe_loopback)
TEV_FAKE(3, tev_olvd_frame_match)
TEV_FAKE(5, tev_olvd_nif_get_mac_stats)
TEV_FAKE(3, tev_i2c_remap_ip_reset)
// ORVEN SerDes control and the indirect SerDes register windows (a program
// with quad models behind the windows defines the window operations itself).
#ifndef FAKE_TEV_OWN_PELLAN_WINDOWS
TEV_FAKE(3, tev_write_NifSerdesAccAddrReg)
TEV_FAKE(3, tev_write_NifSerdesAccCtlReg)
TEV_FAKE(3, tev_read_NifSerdesAccCtlReg)
TEV_FAKE(3, tev_write_SifSerdesAccAddrReg)
TEV_FAKE(3, tev_write_SifSerdesAccCtlReg)
TEV_FAKE(3, tev_read_SifSerdesAccCtlReg)
#endif
TEV_FAKE(4, tev_nif_serdes_register_reset)
TEV_FAKE(4, tev_nif_serdes_phy_core_reset)
TEV_FAKE(4, tev_nif_serdes_set_rxclk_fix_en)
TEV_FAKE(4, tev_nif_serdes_common_apb_reset)
TEV_FAKE(4, tev_nif_serdes_set_pmld_mode)
TEV_FAKE(4, tev_nif_serdes_set_pmld_data)
TEV_FAKE(5, tev_nif_serdes_set_phy_ctrl_rate1_per_quad)
TEV_FAKE(5, tev_nif_serdes_set_phy_ctrl_rate2_per_quad)
TEV_FAKE(5, tev_nif_serdes_set_cpu_reset_per_quad)
TEV_FAKE(5, tev_nif_serdes_set_apb_reset_n_per_quad)
TEV_FAKE(5, tev_nif_serdes_set_cmu_rst_n_per_quad)
TEV_FAKE(5, tev_nif_serdes_set_ln_ctrl_rate_per_lane)
TEV_FAKE(5, tev_nif_serdes_set_ln_ctrl_width_per_lane)
TEV_FAKE(5, tev_nif_serdes_set_ln_txclk_sel_per_lane)
TEV_FAKE(5, tev_nif_serdes_set_ln_ctrl_tx_en_per_lane)
TEV_FAKE(5, tev_nif_serdes_set_ln_rate_chng_per_lane)
TEV_FAKE(5, tev_nif_serdes_set_ln_rst_n_per_lane)
TEV_FAKE(5, tev_nif_serdes_get_cm0_state_chng_rdy_per_quad)
TEV_FAKE(5, tev_nif_serdes_get_cm0_rst_per_quad)
TEV_FAKE(5, tev_nif_serdes_get_ln_state_chng_rdy_per_lane)
TEV_FAKE(4, tev_nif_serdes_get_ln_state_chng_rdy_all_lane)
TEV_FAKE(5, tev_nif_serdes_get_ln_rx_rdy_per_lane)
TEV_FAKE(4, tev_nif_serdes_get_ln_rx_rdy_all_lane)
TEV_FAKE(5, tev_nif_serdes_get_ln_tx_rdy_per_lane)
TEV_FAKE(4, tev_nif_serdes_get_ln_tx_rdy_all_lane)
TEV_FAKE(4, tev_nif_serdes_get_ln_stat_rxvalid_all_lane)
TEV_FAKE(4, tev_sif_serdes_register_reset)
TEV_FAKE(4, tev_sif_serdes_phy_core_reset_all_quad)
TEV_FAKE(4, tev_sif_serdes_set_cpu_reset_i_all_quad)
TEV_FAKE(4, tev_sif_serdes_set_apb_reset_n_i_all_quad)
TEV_FAKE(4, tev_sif_serdes_set_cm0_rst_n_i_all_quad)
TEV_FAKE(4, tev_sif_serdes_set_rxclk_fix_en)
TEV_FAKE(4, tev_sif_serdes_common_apb_reset)
TEV_FAKE(4, tev_sif_serdes_set_pmld_mode)
TEV_FAKE(4, tev_sif_serdes_set_pmld_data)
TEV_FAKE(4, tev_sif_serdes_set_ln_ctrl_tx_en_all_lane)
TEV_FAKE(4, tev_sif_serdes_set_ln_rst_n_all_lane)
TEV_FAKE(4, tev_sif_serdes_get_cm0_state_chng_rdy_all_quad)
TEV_FAKE(5, tev_sif_serdes_get_cm0_state_chng_rdy_per_quad)
TEV_FAKE(4, tev_sif_serdes_get_cm0_ok_all_quad)
TEV_FAKE(5, tev_sif_serdes_get_cm0_ok_per_quad)
TEV_FAKE(4, tev_sif_serdes_get_ln_state_chng_rdy_all_lane)
TEV_FAKE(5, tev_sif_serdes_get_ln_state_chng_rdy_per_lane)
TEV_FAKE(4, tev_sif_serdes_get_ln_rx_rdy_all_lane)
TEV_FAKE(5, tev_sif_serdes_get_ln_rx_rdy_per_lane)
TEV_FAKE(4, tev_sif_serdes_get_ln_tx_rdy_all_lane)
TEV_FAKE(5, tev_sif_serdes_get_ln_tx_rdy_per_lane)
TEV_FAKE(4, tev_sif_serdes_get_ln_stat_rxvalid_all_lane)
// VN MAC commands: settings, statistics collectors, drains and the host's
// pause timer.
TEV_FAKE(4, tev_nif_mac_autoneg_control_set_duplex)
TEV_FAKE(4, tev_nif_mac_autoneg_control_set_speed)
TEV_FAKE(5, tev_nif_mac_tx_stats)
TEV_FAKE(5, tev_nif_mac_rx_stats)
TEV_FAKE(5, tev_nif_mackvrn_enadis_txrx)
TEV_FAKE(5, tev_nif_kvrn_top_reg_file_autoneg)
TEV_FAKE(5, tev_nif_mac_set_epf_nif_port_fifo_depth_size)
TEV_FAKE(5, tev_nif_cfg_pause_timer)
TEV_FAKE(4, tev_nif_kvrn_mac_path_reset)
TEV_FAKE(6, tev_nif_kvrn_top_set_link_timer)
TEV_FAKE(9, tev_drain_egress_port_fifo)
TEV_FAKE(3, tev_qim_get_igr_stats)
TEV_FAKE(3, tev_qim_get_egr_stats)
TEV_FAKE(4, tev_qim_get_egress_queue_stats)
