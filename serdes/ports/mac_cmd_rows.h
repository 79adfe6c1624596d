// The command rows the MAC port objects serve alike: one driver operation
// over the port's MAC port, lane or EPF context, or a command the kit runs.
// A variant tries its own rows first, then these: every variant the rows of
// all_rows(), the objects whose PMA and PCS commands address the port's lane
// (VK and ORVEN) those of common_rows() as well. `Cmd` gives the port's
// coordinates (asic(), core(), port(), lane(), context(), mode(), where())
// and names `modes::any`.
#pragma once
#include <span>

#include "mac_cmd_kit.h"
#include "tev/core.h"
#include "tev/ports.h"

namespace mac_cmd {

// Builds the rows every variant tries after its own. The array is a function-local static, so it
// is built once for each Cmd on the first call, and the returned span stays valid for the rest of
// the program. Each row gives, in order: the command number, the modes it serves, the argument
// kind, the operation and how its answer is returned. The EEE calls pass only the low byte of
// c.port(), while the register calls take it whole.
template <typename Cmd>
std::span<const row<Cmd>> all_rows() {
  // Every row here serves all modes.
  constexpr auto any = Cmd::modes::any;
// OP turns an expression over the command `c` into a captureless lambda answering u32, the same
// call shape as the top_reset and shared entries beside it.
#define OP(...) [](Cmd& c) -> u32 { return __VA_ARGS__; }
  // clang-format off
  static const row<Cmd> rows[] = {
    {21, any, arg::flag, OP(prop(tev_nif_pcs_far_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
    {41, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_logic_reset, Cmd>, answer::raw},
    {42, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_slave_reset, Cmd>, answer::raw},
    {43, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_logic_reset, Cmd>, answer::raw},
    {44, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_slave_reset, Cmd>, answer::raw},
    {46, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_slave_reset, Cmd>, answer::raw},
    {47, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_logic_reset, Cmd>, answer::raw},
    {48, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_slave_reset, Cmd>, answer::raw},
    {53, any, arg::flag, OP(prop(tev_nif_kvrn_soft_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
    {61, any, arg::word, OP(prop(tev_nif_extramac_pch_enable, c, c.port(), &c.value, kWrite)), answer::raw},
    {73, any, arg::word, shared<eee_timers, Cmd>, answer::own},
    {74, any, arg::word, OP(tev_nif_port_eee_set_config(c.asic(), c.core(), c.port() & 0xff, c.value != 0)), answer::mapped},
    {75, any, arg::buffer, shared<eee_capability, Cmd>, answer::raw},
    {76, any, arg::buffer, OP(tev_nif_port_eee_get_status(c.asic(), c.core(), c.port() & 0xff, c.template record<nif_eee_status>())), answer::raw},
    {77, any, arg::buffer, OP(tev_nif_port_eee_get_statistics(c.asic(), c.core(), c.port() & 0xff, c.template record<nif_eee_statistics>())), answer::raw},
    {84, any, arg::flag, OP(tev_nif_mac_epf_info_set_fill_enable(c.asic(), c.core(), 0, c.context(), c.flag)), answer::raw},
    {101, any, arg::flag, shared<frame_match, Cmd>, answer::raw},
    {104, any, arg::buffer, OP(tev_olvd_nif_get_mac_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.template record<olvd_mac_stats>())), answer::mapped},
    {112, any, arg::buffer, OP(tev_nif_get_global_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {113, any, arg::buffer, OP(tev_nif_get_autoneg_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {114, any, arg::buffer, OP(tev_nif_get_autoneg_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {115, any, arg::buffer, OP(tev_nif_get_mac_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {116, any, arg::buffer, OP(tev_nif_get_mac_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {117, any, arg::buffer, OP(tev_nif_get_pma_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
    {125, any, arg::buffer, OP(tev_nif_mac_epf_info_get_fill_enable(c.asic(), c.core(), 0, c.context(), c.bytes())), answer::raw},
    {152, any, arg::word, shared<autoneg_restart, Cmd>, answer::own},
    {159, any, arg::buffer, shared<fill_on, Cmd>, answer::own},
    {200, any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_rx_conf, c, 1)), answer::raw},
  };
  // clang-format on
#undef OP
  // The span takes its length from the array, so adding or removing a row needs no count to
  // change.
  return rows;
}

// Builds the second list of rows. Most of the PMA, PCS near-end and KVRN MAC rows address c.lane()
// instead of c.port(). They are mostly writes: only 16 reads (kRead into c.word()), 22 writes from
// c.bytes(), and 191 takes no argument. Like all_rows(), the array is built once for each Cmd and
// outlives the call.
template <typename Cmd>
std::span<const row<Cmd>> common_rows() {
  constexpr auto any = Cmd::modes::any;
// Redefined here because all_rows() undefines OP at its end.
#define OP(...) [](Cmd& c) -> u32 { return __VA_ARGS__; }
  // clang-format off
  static const row<Cmd> rows[] = {
    {1, any, arg::word, OP(prop(tev_nif_mac_max_mtu, c, c.port(), &c.value, kWrite)), answer::raw},
    {11, any, arg::word, OP(tev_nif_autoneg_duplex_change_routine(c.asic(), c.core(), 0, c.port(), c.lane(), c.context(), &c.value, kWrite, 0)), answer::mapped},
    {14, any, arg::optional, shared<tx_statistics, Cmd>, answer::own},
    {15, any, arg::optional, shared<rx_statistics, Cmd>, answer::own},
    // 16 reads the PMA rate code only: the record's port mode stays (another encoding).
    {16, any, arg::buffer, OP(prop(tev_nif_pma_rate, c, c.lane(), c.word(), kRead)), answer::raw},
    {17, any, arg::word, OP(prop(tev_nif_pma_rate, c, c.lane(), &c.value, kWrite)), answer::raw},
    {18, any, arg::flag, OP(prop(tev_nif_pma_tx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
    {19, any, arg::flag, OP(prop(tev_nif_pma_rx_reset, c, c.lane(), &c.flag, kWrite)), answer::raw},
    {20, any, arg::flag, OP(prop(tev_nif_pma_far_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
    {22, any, arg::buffer, OP(prop(tev_nif_mac_near_end_loopback, c, c.port(), c.bytes(), kWrite)), answer::raw},
    {23, any, arg::flag, OP(prop(tev_nif_pcs_near_end_loopback, c, c.lane(), &c.flag, kWrite)), answer::raw},
    {25, any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
    {27, any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
    {31, any, arg::word, OP(tev_nif_ge_set_tx_drain_enable(c.asic(), c.core(), 0, c.port(), c.value != 0)), answer::raw},
    {32, any, arg::word, OP(tev_nif_mackvrn_enadis_txbuffer_drain(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
    {33, any, arg::word, OP(tev_nif_mac_set_nif_nru_cfg_ctrl(c.asic(), c.core(), 0, c.port(), c.value & 0xff)), answer::raw},
    {35, any, arg::word, OP(tev_nif_mac_set_local_lpbk(c.asic(), c.core(), c.port(), c.value != 0)), answer::raw},
    {49, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
    {50, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
    {51, any, arg::flag, OP(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(c.asic(), c.core(), c.lane(), &c.flag, kWrite)), answer::raw},
    {52, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(c.asic(), c.core(), c.lane(), &c.value, kWrite, 0)), answer::raw},
    {60, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(c.asic(), c.core(), c.lane(), &c.value, kWrite)), answer::raw},
    {78, any, arg::word, OP(tev_nif_set_rx_portmap_to_nru(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
    // On ASICs whose database lacks the TSA register the driver answers 16.
    {119, any, arg::flag, shared<tsa_low_fill, Cmd>, answer::raw},
    {120, any, arg::buffer, shared<pause_by_rate, Cmd>, answer::own},
    {126, any, arg::buffer, shared<led_set, Cmd>, answer::own},
    {127, any, arg::buffer, shared<scratch_test, Cmd>, answer::own},
    {191, any, arg::none, OP(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(c.asic(), c.core(), 0, c.port())), answer::raw},
  };
  // clang-format on
#undef OP
  // OP is undefined just before this line, so the macro does not leak into files that include this
  // header.
  return rows;
}

}  // namespace mac_cmd
