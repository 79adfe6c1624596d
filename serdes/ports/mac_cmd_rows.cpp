// The command rows the MAC port objects serve alike: one driver operation
// over the port's MAC port, lane or EPF context, or a command the kit runs.
// A variant's own rows come first, then these: every variant the rows of
// all_rows(), the libraries with NUG ports (their descriptor names the NUG
// operations) those of nug_rows() as well. What differs between the
// variants here is the descriptor's: which port modes a group holds, where
// the record keeps a word, how PMA registers are addressed.
#include <cstring>

#include "mac_cmd_kit.h"
#include "tev/core.h"
#include "tev/ports.h"

namespace mac_cmd {
namespace {

// Pause timer speed that command 133 uses on GE MAC ports in place of the word at in: a request
// carrying 10000 on a GE MAC port still programs the timer for 1000 Mb/s.
constexpr u32 kGePauseSpeed = 1000;  // pause timer speed of GE MAC ports (Mb/s)

// NUG coordinates of a MAC port.
constexpr u32 nug_of_mac(u32 port) { return (port >> 5) & 0xff; }
// With nug_of_mac above, splits a MAC port into NUG coordinates: the low five bits are the lane
// and the next eight the NUG. MAC port 70 gives NUG 70 >> 5 = 2 and lane 70 & 31 = 6. Only the
// KVRN rows of codes 4 and 6 address the driver this way.
constexpr u32 lane_of_mac(u32 port) { return port & 31; }

// Dereferences the descriptor's NUG table without a check. It is reached only from the rows of
// kNugRows and from release_pcs_rx below, and the kit states that a library whose nug is null
// serves none of those rows.
const nug_calls& nug() { return *kDescriptor.nug; }

// Commands 29, 30 and 131 address MAC port 4 times the first lane on an OCI port.
u32 selected_port(const cmd& c) { return c.oci ? 4 * c.lane() : c.port(); }

// Commands that only record a NUG MAC setting NUG start applies.
template <field kept::*K, u8 V>
u32 remember(cmd& c) {
  // keep writes V into the record word that K names, or does nothing where the variant's record
  // has no such word (width 0). These rows take arg::none, so nothing at in is read.
  c.keep(K, V);
  // The rows answer::raw, so the status word becomes this 0; the setting takes effect only when
  // NUG start applies it.
  return 0;
}

// Code 45 on a NUG port releases the NUG PCS receive lane reset (nothing
// done for a mode without a NUG mode).
u32 release_pcs_rx(cmd& c) {
  // port_mode fills this only for a mode that has a NUG mode.
  u16 mode = 0;
  // For a port mode without a NUG mode, nothing is done. Because the row answers::own, the status
  // word stays as it was before dispatch.
  if (nug().port_mode(c.mode(), &mode) != DEV_PORT_OK) return 0;
  // Only reached when the ge_mac row of code 45 earlier in kNugRows did not match. GE MAC ports
  // take the top reset instead and never get here.
  return mac_cmd::release_pcs_rx(c.where(), mode, c);
}

// Command 124: decides whether the partner's SerDes profile keeps TBI mode off, then lets the
// shared command write the mode.
u32 tbi_mode(cmd& c) {
  // The profile < 32 test comes first because shifting a u32 by 32 or more is undefined. Profiles
  // 32 and above therefore never count as kept off. Example: profile 3 with tbi_off_profiles
  // 0b1000 gives (0b1000 >> 3) & 1 = 1, so kept off.
  const bool kept_off = c.profile < 32 && ((kDescriptor.tbi_off_profiles >> c.profile) & 1u);
  // When kept_off is true, the shared command turns TBI off and traces it, whatever the flag asks.
  return mac_cmd::tbi_mode(c.where(), kept_off, c);
}

// Command 133: the pause timer of the value's speed (1000 on GE MAC ports).
u32 pause_by_speed(cmd& c) { return pause_timer(c.where(), c.is(group::ge_mac) ? kGePauseSpeed : c.value); }

// Command 54: the two words of the reset mask at in, handed to the driver as a copy.
u32 reset_control(cmd& c) {
  // Local pair the driver is given in place of the caller's buffer.
  u32 pair[2];
  // memcpy reads eight bytes whatever in's alignment, so in must hold at least two words. Anything
  // the driver writes through the pointer lands in pair, not in the caller's buffer.
  std::memcpy(pair, c.in, sizeof pair);
  // Written with kWrite; the row answers::raw, so the driver's status becomes the status word.
  return tev_nif_port_reset_control(c.asic(), c.core(), 0, c.port(), pair, kWrite);
}

// Short name for the group of rows that every port mode matches.
constexpr auto any = group::any;
// Turns an expression over c into a captureless lambda, which converts to the row's u32 (*)(cmd&).
// The driver's status becomes a u32 through the return type. The macro is variadic so that commas
// inside the call do not split its argument.
#define OP(...) [](cmd& c) -> u32 { return __VA_ARGS__; }

// clang-format off
const row kAllRows[] = {
  {0, any, arg::buffer, OP(prop(tev_nif_mac_max_mtu, c, c.port(), c.word(), kRead)), answer::raw, &kept::mtu},
  {8, any, arg::buffer, OP(byte_to_word(tev_nif_autoneg_enable, c)), answer::raw, &kept::autoneg},
  {10, any, arg::buffer, OP(prop(tev_nif_autoneg_duplex_mode, c, c.port(), c.word(), kRead)), answer::raw, &kept::duplex},
  {12, any, arg::buffer, OP(prop(tev_nif_autoneg_speed, c, c.port(), c.word(), kRead)), answer::raw, &kept::speed},
  // 16 reads the PMA rate code only: the record's port mode stays (another encoding).
  {16, any, arg::buffer, OP(prop(tev_nif_pma_rate, c, c.pma_port(), c.word(), kRead)), answer::raw},
  {17, any, arg::word, OP(prop(tev_nif_pma_rate, c, c.pma_port(), &c.value, kWrite)), answer::raw},
  {18, any, arg::flag, OP(prop(tev_nif_pma_tx_reset, c, c.pma_port(), &c.flag, kWrite)), answer::raw},
  {19, any, arg::flag, OP(prop(tev_nif_pma_rx_reset, c, c.pma_port(), &c.flag, kWrite)), answer::raw},
  {20, any, arg::flag, OP(prop(tev_nif_pma_far_end_loopback, c, c.pma_port(), &c.flag, kWrite)), answer::raw},
  {21, any, arg::flag, OP(prop(tev_nif_pcs_far_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {22, any, arg::flag, OP(prop(tev_nif_mac_near_end_loopback, c, c.port(), &c.flag, kWrite)), answer::raw},
  {23, any, arg::flag, OP(prop(tev_nif_pcs_near_end_loopback, c, c.pma_port(), &c.flag, kWrite)), answer::raw},
  {24, any, arg::buffer, OP(prop(tev_nif_pause_tx_enable, c, c.port(), c.bytes(), kRead)), answer::raw, &kept::tx_pause},
  {26, any, arg::buffer, OP(prop(tev_nif_pause_rx_enable, c, c.port(), c.word(), kRead)), answer::raw, &kept::rx_pause},
  {41, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_logic_reset>, answer::raw},
  {42, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_mac_slave_reset>, answer::raw},
  {43, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_logic_reset>, answer::raw},
  {44, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_mac_slave_reset>, answer::raw},
  {46, any, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_slave_reset>, answer::raw},
  {47, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_logic_reset>, answer::raw},
  {48, any, arg::flag, top_reset<tev_nif_kvrn_top_tx_pcs_slave_reset>, answer::raw},
  {49, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_preamble_sel(c.asic(), c.core(), c.pma_port(), &c.value, kWrite, 0)), answer::raw},
  {50, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_preamble_sel(c.asic(), c.core(), c.pma_port(), &c.value, kWrite)), answer::raw},
  {51, any, arg::flag, OP(tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite(c.asic(), c.core(), c.pma_port(), &c.flag, kWrite)), answer::raw},
  {52, any, arg::word, OP(tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(c.asic(), c.core(), c.pma_port(), &c.value, kWrite, 0)), answer::raw},
  {53, any, arg::flag, OP(prop(tev_nif_kvrn_soft_reset, c, c.port(), &c.flag, kWrite)), answer::raw},
  {54, any, arg::buffer, reset_control, answer::raw},
  {60, any, arg::word, OP(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(c.asic(), c.core(), c.pma_port(), &c.value, kWrite)), answer::raw},
  {61, any, arg::word, OP(prop(tev_nif_extramac_pch_enable, c, c.port(), &c.value, kWrite)), answer::raw},
  {73, any, arg::word, shared<eee_timers>, answer::own},
  {74, any, arg::word, OP(tev_nif_port_eee_set_config(c.asic(), c.core(), c.port() & 0xff, c.value != 0)), answer::mapped},
  {75, any, arg::buffer, shared<eee_capability>, answer::raw},
  {76, any, arg::buffer, OP(tev_nif_port_eee_get_status(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_status>())), answer::raw},
  {77, any, arg::buffer, OP(tev_nif_port_eee_get_statistics(c.asic(), c.core(), c.port() & 0xff, c.record<nif_eee_statistics>())), answer::raw},
  {84, any, arg::flag, OP(tev_nif_mac_epf_info_set_fill_enable(c.asic(), c.core(), 0, c.context(), c.flag)), answer::raw},
  {101, any, arg::flag, shared<frame_match>, answer::raw},
  {104, any, arg::buffer, OP(tev_olvd_nif_get_mac_stats(c.asic(), c.core(), 0, c.port() & 0xff, c.record<olvd_mac_stats>())), answer::mapped},
  {112, any, arg::buffer, OP(tev_nif_get_global_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {113, any, arg::buffer, OP(tev_nif_get_autoneg_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {114, any, arg::buffer, OP(tev_nif_get_autoneg_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {115, any, arg::buffer, OP(tev_nif_get_mac_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {116, any, arg::buffer, OP(tev_nif_get_mac_status(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {117, any, arg::buffer, OP(tev_nif_get_pma_control(c.asic(), c.core(), 0, c.port(), c.word())), answer::raw},
  {125, any, arg::buffer, OP(tev_nif_mac_epf_info_get_fill_enable(c.asic(), c.core(), 0, c.context(), c.bytes())), answer::raw},
  {127, any, arg::buffer, shared<scratch_test>, answer::own},
  {152, any, arg::word, shared<autoneg_restart>, answer::own},
  {159, any, arg::buffer, shared<fill_on>, answer::own},
  {200, any, arg::buffer, OP(byte_to_word(tev_nif_autonegstatus_rx_conf, c, 1)), answer::raw},
};

// Rows of one code are tried in order, so each group-specific row must come before the any
// fallback for that code. Code 4, for example: on a KVRN MAC port it reads through the NUG MAC
// control; on the GE MAC's modes or mode 0 it reads the NIF MAC's transmit enable; any other mode
// is traced and answered 2. Rows answering nug take the NUG operation's port status as returned,
// and mapped rows have the driver status mapped to a port status. Codes 29 and 131 share the same
// pair of rows and differ only in code.
const row kNugRows[] = {
  {1, any, arg::word, OP(prop(tev_nif_mac_max_mtu, c, c.port(), &c.value, kWrite)), answer::raw},
  {2, group::ge_mac, arg::buffer, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), c.word(), kRead)), answer::mapped, &kept::ipg},
  {2, any, arg::buffer, OP(nug().ipg_get(c.asic(), c.core(), c.mode(), c.lane(), c.word())), answer::nug},
  {3, group::ge_mac, arg::word, OP(prop(tev_nif_mac_transmit_ipg, c, c.port(), &c.value, kWrite)), answer::mapped},
  {3, any, arg::word, OP(nug().ipg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {4, group::kvrn_mac, arg::buffer, OP(tev_nug_get_mac_control_txenable(c.asic(), c.core(), nug_of_mac(c.port()), lane_of_mac(c.port()), c.mode(), c.word())), answer::mapped},
  {4, group::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {4, any, arg::buffer, OP(tx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {5, group::ge_mac, arg::buffer, OP(prop(tev_nif_mac_tx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {5, any, arg::word, OP(nug().tx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {6, group::kvrn_mac, arg::buffer, OP(tev_nug_get_mac_control_rxenable(c.asic(), c.core(), nug_of_mac(c.port()), lane_of_mac(c.port()), c.mode(), c.word())), answer::mapped},
  {6, group::ge_or_none, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kRead)), answer::mapped},
  {6, any, arg::buffer, OP(rx_enable_unsupported(c.where(), c.mode())), answer::nug},
  {7, group::ge_mac, arg::buffer, OP(prop(tev_nif_mac_rx_enable, c, c.port(), c.word(), kWrite)), answer::raw},
  {7, any, arg::word, OP(nug().rx_enable_set(c.asic(), c.core(), c.port(), c.lane(), c.mode(), c.value)), answer::nug},
  {11, any, arg::word, OP(tev_nif_autoneg_duplex_change_routine(c.asic(), c.core(), 0, c.port(), c.lane(), c.context(), &c.value, kWrite, 0)), answer::mapped},
  {14, any, arg::optional, shared<tx_statistics>, answer::own},
  {15, any, arg::optional, shared<rx_statistics>, answer::own},
  {25, any, arg::word, OP(tev_nif_set_tx_pause_generator_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {27, any, arg::word, OP(tev_nif_set_rx_pause_reaction_mode(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {29, group::nif_rx_enable, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {29, any, arg::word, OP(nug().rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {131, group::nif_rx_enable, arg::word, OP(tev_nif_mac_rx_en(c.asic(), c.core(), 0, selected_port(c), c.value)), answer::raw},
  {131, any, arg::word, OP(nug().rx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {30, any, arg::word, OP(nug().tx_enable_set(c.asic(), c.core(), selected_port(c), c.lane(), c.mode(), c.value)), answer::nug},
  {31, any, arg::word, OP(tev_nif_ge_set_tx_drain_enable(c.asic(), c.core(), 0, c.port(), c.value != 0)), answer::raw},
  {32, any, arg::word, OP(tev_nif_mackvrn_enadis_txbuffer_drain(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {33, any, arg::word, OP(tev_nif_mac_set_nif_nru_cfg_ctrl(c.asic(), c.core(), 0, c.port(), c.value & 0xff)), answer::raw},
  {35, any, arg::word, OP(tev_nif_mac_set_local_lpbk(c.asic(), c.core(), c.port(), c.value != 0)), answer::raw},
  {45, group::ge_mac, arg::flag, top_reset<tev_nif_kvrn_top_rx_pcs_logic_reset>, answer::raw},
  {45, any, arg::flag, release_pcs_rx, answer::own},
  {59, any, arg::word, OP(nug().autoneg_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {78, any, arg::word, OP(tev_nif_set_rx_portmap_to_nru(c.asic(), c.core(), 0, c.port(), c.value)), answer::raw},
  {93, any, arg::none, remember<&kept::nug_rx_crc_sel, 0>, answer::raw},
  {94, any, arg::none, remember<&kept::nug_rx_crc_sel, 1>, answer::raw},
  {95, any, arg::none, remember<&kept::nug_rx_preamble_sel, 0>, answer::raw},
  {96, any, arg::none, remember<&kept::nug_rx_preamble_sel, 1>, answer::raw},
  {97, any, arg::none, remember<&kept::nug_rx_preamble_sel, 2>, answer::raw},
  {98, any, arg::none, OP(nug().assert_kvnr3a_reset(c.asic(), c.core(), c.mode(), c.lane())), answer::nug},
  {105, any, arg::none, remember<&kept::nug_setting_4, 1>, answer::raw},
  {106, any, arg::none, remember<&kept::nug_setting_4, 0>, answer::raw},
  {107, any, arg::none, remember<&kept::nug_setting_5, 1>, answer::raw},
  {108, any, arg::none, remember<&kept::nug_setting_5, 0>, answer::raw},
  {109, any, arg::none, remember<&kept::nug_setting_3, 0>, answer::raw},
  {110, any, arg::none, remember<&kept::nug_setting_3, 1>, answer::raw},
  {111, any, arg::none, remember<&kept::nug_setting_3, 2>, answer::raw},
  // On ASICs whose database lacks the TSA register the driver answers 16.
  {119, any, arg::flag, shared<tsa_low_fill>, answer::raw},
  {120, any, arg::buffer, shared<pause_by_rate>, answer::own},
  {124, any, arg::flag, tbi_mode, answer::raw},
  {126, any, arg::buffer, shared<led_set>, answer::own},
  {133, any, arg::word, pause_by_speed, answer::raw},
  {134, any, arg::word, OP(nug().sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value)), answer::nug},
  {191, any, arg::none, OP(tev_nif_autoneg_control_set_hw_autoneg_nopause_nofdx(c.asic(), c.core(), 0, c.port())), answer::raw},
};
// clang-format on
#undef OP

}  // namespace

// Spans over the static tables, valid for the whole program. find tries the variant's own rows
// before these, so a variant can override any shared code.
std::span<const row> all_rows() { return kAllRows; }
// Served only where the descriptor names NUG operations; find consults it after all_rows for such
// libraries.
std::span<const row> nug_rows() { return kNugRows; }

}  // namespace mac_cmd
