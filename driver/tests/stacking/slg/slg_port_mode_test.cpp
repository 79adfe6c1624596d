// Stack-port mode configuration, stop, single-lane rate map and receive PCS timers.
#include "stacking/stacking_fixture.h"

namespace {

using F = kel_field_ref;
using W = field_write;

// Names bound with const auto& are arrays indexed by lane; F values are single fields.
#define SLG(reg, name) fld::Slg_kvrn3_##reg##_kvrn3c_##name
const auto& pma_mode = SLG(pcstop_csr32, pmaLaneCfgN_pmaMode);
const auto& pma_fec = SLG(pcstop_csr32, pmaLaneCfgN_fecEn);
// dst[k][p] is destination slot k of PMA lane p; a lane map fills the slots from 0 upward.
const F* const dst[4] = {
    SLG(pcstop_csr32, pmaLaneCfgN_dstDataLane_0), SLG(pcstop_csr32, pmaLaneCfgN_dstDataLane_1),
    SLG(pcstop_csr32, pmaLaneCfgN_dstDataLane_2), SLG(pcstop_csr32, pmaLaneCfgN_dstDataLane_3)};
const auto& port_mode = SLG(pcstop_csr32, dataLaneCfgN_portMode);
const auto& data_fec = SLG(pcstop_csr32, dataLaneCfgN_fecEn);
const auto& dst_pma = SLG(pcstop_csr32, dataLaneCfgN_dstPmaLane);
const F half_width = SLG(pcstop_csr32, pmaLaneSwap_halfWidthSerdesMode);
const F rs_rx[4] = {SLG(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i00_fecLane0),
                    SLG(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i01_fecLane0),
                    SLG(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i02_fecLane0),
                    SLG(pcsrx_csr32, pcs_rx_multiport_regfile_pcsrx_ru_rsfec_slice_opts_i03_fecLane0)};
const F rs_tx[4] = {SLG(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i00_fecLane0),
                    SLG(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i01_fecLane0),
                    SLG(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i02_fecLane0),
                    SLG(pcstx_csr32, pcs_tx_multiport_regfile_pcstx_ru_rsfec_slice_opts_i03_fecLane0)};
// Per-lane receive-PCS, marker and MAC transmit fields, written by the port-mode steps that follow
// the lane maps.
const auto& cwm = SLG(pcsrx_csr32, pcsrx_pmaLn_csr32_regfileN_pcsrx_fec_cwmFreq_cwm_freq);
const auto& ber = SLG(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_ber_xus_timer_val);
const auto& lpi = SLG(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_cfg_lpi_en);
const F hi_ber = SLG(pcsrx_csr32_dbg, pcs_rx_multiport_dbg_regfile_pcsrx_hi_ber_cfg_max_10ge);
const auto& am_freq = SLG(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_freq);
const auto& am_en = SLG(pcstop_csr32_dbg, pcstop_vl_align_mkr_cfgN_en);
#define TX(name) SLG(mactx_csr32, kevrano_mactx_1port_csr32_regfileN_##name)
const auto& txen = TX(ctrl_txen);
const auto& vl_en = TX(vl_sp_ctrl_txvl_marker_enable);
const auto& vl_idle = TX(vl_sp_ctrl_txvl_marker_max_idle_cnt);
const auto& vl_ipg = TX(vl_sp_ctrl_txvl_marker_min_ipg_to_comp);
const auto& vl_ins = TX(ipg_comp_txvl_marker_ins_size);
const auto& gbx = TX(ctrl_gbx_low_fill_threshold);
#undef TX
const F ignore_low_fill = SLG(
    mactx_csr32, mactx_multiport_csr32_regfile_mult_config_txignore_low_fill_for_idle_write_on_idle_state);
const F mii_denom = SLG(mactx_csr32, mactx_multiport_csr32_regfile_mult_config_mii_bw_lmtr_denomtr);
const auto& rxen = SLG(macrx_csr32, kevrano3_mac_rx_1port_csr32_regfileN_ctrl_en);
const F mac_tx_rst = SLG(pcstop_csr32, macTx_rst_macTxLaneRst);
const F pma_rx_rst = SLG(pcstop_csr32, pmaRx_rst_pmaRxLaneRst);
#undef SLG

// The golden rows, transcribed from the port-mode table of the hardware manual.
// The one-lane modes name the mode before the FEC enable.
void pma_map(std::vector<W>& g, u32 p, u32 mode, u32 fec, std::initializer_list<u32> dsts,
             bool mode_first = false) {
  // Expected writes for PMA lane p: FEC enable then mode (in the other order for one-lane modes),
  // then one destination data lane per slot from dsts.
  if (mode_first) g.push_back({pma_mode[p], mode});
  g.push_back({pma_fec[p], fec});
  if (!mode_first) g.push_back({pma_mode[p], mode});
  u32 k = 0;
  for (u32 d : dsts) g.push_back({dst[k++][p], d});
}
// Expected writes for data lane d, in the same order, ending with its PMA lane p.
void data_map(std::vector<W>& g, u32 d, u32 mode, u32 fec, u32 p, bool mode_first = false) {
  if (mode_first) g.push_back({port_mode[d], mode});
  g.push_back({data_fec[d], fec});
  if (!mode_first) g.push_back({port_mode[d], mode});
  g.push_back({dst_pma[d], p});
}
// One-lane modes use the same index for the PMA lane and the data lane.
void one_lane_map(std::vector<W>& g, u32 lane, u32 mode, u32 fec) {
  pma_map(g, lane, mode, fec, {lane}, true);
  data_map(g, lane, mode, fec, lane, true);
}
// RS-FEC options for PMA lane p, in the order receive option, cwm frequency, transmit option.
void rs_fec(std::vector<W>& g, u32 p, u32 lane0, u32 cwm_freq) {
  g.push_back({rs_rx[p], lane0});
  g.push_back({cwm[p], cwm_freq});
  g.push_back({rs_tx[p], lane0});
}
// Instance-wide settings: only the half-width value varies between cases, and the other two are
// the same everywhere.
void instance_wide(std::vector<W>& g, u32 half) {
  g.push_back({half_width, half});
  g.push_back({ignore_low_fill, 0});
  g.push_back({mii_denom, 16});
}
// Marker frequency, then marker enable, for PMA lane p.
void marker(std::vector<W>& g, u32 p, u32 freq, u32 en) {
  g.push_back({am_freq[p], freq});
  g.push_back({am_en[p], en});
}
// Per-data-lane MAC transmit values and the receive BER timer; the 11 and 22 are the same in every
// case.
void gearbox(std::vector<W>& g, u32 d, u32 vl, u32 idle, u32 ins, u32 ber_timer) {
  for (W w : {W{vl_en[d], vl}, W{vl_idle[d], idle}, W{vl_ipg[d], 11}, W{vl_ins[d], ins}, W{ber[d], ber_timer},
              W{gbx[d], 22}})
    g.push_back(w);
}

// Fixture for the port-mode tests; it skips variants without the pcstop register.
class SlgPortMode : public Stacking {
 protected:
  void SetUp() override {
    Stacking::SetUp();
    if (!has(reg::Slg_kvrn3_pcstop_csr32)) GTEST_SKIP() << "no stack-port lane engine in this variant";
  }
};

// Each golden list follows the call's order: lane maps, RS-FEC options (only with FEC),
// instance-wide settings, markers per PMA lane, and the per-data-lane values. Half width is 1 for
// modes 0 and 2 and 0 for modes 7 and 10. Mode 2's marker enable and vl enable follow the FEC, and
// mode 7's idle count is 10239 with FEC and 8191 without.
TEST_F(SlgPortMode, GoldenWritesPerModeAndFec) {
  struct Case {
    const char* what;
    u32 inst, lane, mode, fec;
    std::vector<W> golden;
  };
  std::vector<Case> cases;
  {  // 10G link on PMA lane 1: data lane 1.
    std::vector<W> g;
    one_lane_map(g, 1, 0, 0);
    instance_wide(g, 1);
    marker(g, 1, 16384, 0);
    gearbox(g, 1, 0, 8191, 8, 125000);
    cases.push_back({"mode 0", 0, 1, 0, 0, g});
  }
  {  // RS-FEC options written, markers left off.
    std::vector<W> g;
    one_lane_map(g, 0, 0, 1);
    rs_fec(g, 0, 84, 168960);
    instance_wide(g, 1);
    marker(g, 0, 16384, 0);
    gearbox(g, 0, 0, 8191, 8, 125000);
    cases.push_back({"mode 0 with FEC", 2, 0, 0, 1, g});
  }
  {
    std::vector<W> g;
    one_lane_map(g, 2, 2, 1);
    rs_fec(g, 2, 84, 168960);
    instance_wide(g, 1);
    marker(g, 2, 40962, 1);
    gearbox(g, 2, 1, 20479, 4, 62500);
    cases.push_back({"mode 2 with FEC", 1, 2, 2, 1, g});
  }
  {
    std::vector<W> g;
    one_lane_map(g, 3, 2, 0);
    instance_wide(g, 1);
    marker(g, 3, 40962, 0);
    gearbox(g, 3, 0, 20479, 4, 62500);
    cases.push_back({"mode 2", 1, 3, 2, 0, g});
  }
  {  // 60G link from PMA lane 1: PMA lanes 1 and 2, data lanes 2 to 5.
    std::vector<W> g;
    pma_map(g, 1, 7, 1, {2, 3});
    data_map(g, 2, 7, 1, 1);
    data_map(g, 3, 7, 1, 1);
    pma_map(g, 2, 7, 1, {4, 5});
    data_map(g, 4, 7, 1, 2);
    data_map(g, 5, 7, 1, 2);
    rs_fec(g, 1, 9475, 43520);
    rs_fec(g, 2, 9475, 43520);
    instance_wide(g, 0);
    marker(g, 1, 20480, 1);
    marker(g, 2, 20480, 1);
    for (u32 d = 2; d < 6; ++d) gearbox(g, d, 0, 10239, 8, 833300);
    cases.push_back({"mode 7 with FEC", 2, 1, 7, 1, g});
  }
  {
    std::vector<W> g;
    pma_map(g, 0, 7, 0, {0, 1});
    data_map(g, 0, 7, 0, 0);
    data_map(g, 1, 7, 0, 0);
    pma_map(g, 1, 7, 0, {2, 3});
    data_map(g, 2, 7, 0, 1);
    data_map(g, 3, 7, 0, 1);
    instance_wide(g, 0);
    marker(g, 0, 20480, 1);
    marker(g, 1, 20480, 1);
    for (u32 d = 0; d < 4; ++d) gearbox(g, d, 0, 8191, 8, 833300);
    cases.push_back({"mode 7", 0, 0, 7, 0, g});
  }
  {  // 120G link: each data lane, then its PMA lane naming it four times.
    std::vector<W> g;
    for (u32 i = 0; i < 4; ++i) {
      data_map(g, i, 10, 1, i);
      pma_map(g, i, 10, 1, {i, i, i, i});
    }
    for (u32 p = 0; p < 4; ++p) rs_fec(g, p, 18693, 87040);
    instance_wide(g, 0);
    for (u32 p = 0; p < 4; ++p) marker(g, p, 16384, 1);
    for (u32 d = 0; d < 4; ++d) gearbox(g, d, 0, 8191, 8, 416700);
    cases.push_back({"mode 10 with FEC", 1, 0, 10, 1, g});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zemsim_test::reset();
    // writes_of takes the instance, so each case is checked in the instance it configures.
    const auto expected = writes_of(c.golden, static_cast<u8>(c.inst));
    watch();
    EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, c.inst, c.lane, c.mode, c.fec), ERR_ASIC_SW_OK);
    EXPECT_TRUE(wrote(expected));
  }
}

// Modes 1, 3, 5 and 11 are refused with INVALID_PARAM before the lane maps run, since the maps
// alone would give OUT_OF_BOUND for mode 5. Lanes the maps reject give OUT_OF_BOUND. None of these
// rows makes an access.
TEST_F(SlgPortMode, RefusedModesAndLanesWriteNothing) {
  const struct {
    u32 lane, mode;
    tev_status status;
  } rows[] = {{0, 1, ERR_ASIC_SW_INVALID_PARAM},      {0, 3, ERR_ASIC_SW_INVALID_PARAM},
              {0, 5, ERR_ASIC_SW_INVALID_PARAM},      {0, 11, ERR_ASIC_SW_INVALID_PARAM},
              {4, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}, {9, 7, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}};
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, 0, r.lane, r.mode, 1), r.status) << r.mode;
    EXPECT_EQ(accesses_logged(), 0u) << r.mode;
  }
}

// The walk configures lane after lane and stops at the first one the maps reject; writes already
// made stay in place and the error is returned.
TEST_F(SlgPortMode, ALaneRangeRunningOutKeepsWhatWasWritten) {
  // Mode 10 from PMA lane 1: data lanes 1 to 3 and PMA lanes 1 to 3 are
  // configured, then PMA lane 4 ends the walk.
  std::vector<W> g;
  for (u32 i = 1; i < 4; ++i) {
    data_map(g, i, 10, 1, i);
    pma_map(g, i, 10, 1, {i, i, i, i});
  }
  const auto expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 1, 10, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(wrote(expected));

  // Mode 7 from PMA lane 3: PMA lane 3 with data lanes 6 and 7, then PMA lane 4.
  zemsim_test::reset();
  std::vector<W> g7;
  pma_map(g7, 3, 7, 0, {6, 7});
  data_map(g7, 6, 7, 0, 3);
  data_map(g7, 7, 7, 0, 3);
  const auto expected7 = writes_of(g7);
  watch();
  EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 3, 7, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(wrote(expected7));
}

// Mode 0 with FEC writes the PMA mode first, so the failing second pcstop write is the FEC enable.
// That failure skips the instance-wide, marker and per-lane steps but not RS-FEC, whose two
// receive writes and one transmit write match rs_fec.
TEST_F(SlgPortMode, OnlyTheLaneMapAndFecStepsStopAtAFailure) {
  // A failed lane-map write: nothing of the later steps is written.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Slg_kvrn3_pcstop_csr32, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The FEC step still ran.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::Slg_kvrn3_pcsrx_csr32), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::Slg_kvrn3_pcstx_csr32), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::Slg_kvrn3_mactx_csr32), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::Slg_kvrn3_pcstop_csr32_dbg), 0u);

  // A failure in the later steps: every other write is still made.
  zemsim_test::reset();
  watch();
  // The first marker write, the frequency of PMA lane 0, fails. The call still makes the enable,
  // the other lane's marker and the per-lane writes, and then returns the error.
  kelfault::fail_nth("asic_reg_field_write", reg::Slg_kvrn3_pcstop_csr32_dbg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 0, 7, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(am_en[0]), 1u);
  EXPECT_EQ(get(am_freq[1]), 20480u);
  EXPECT_EQ(get(gbx[3]), 22u);
}

// Half width is one field for the whole instance: mode 7 writes 0, then mode 0 on lane 2 writes 1,
// and the last call wins.
TEST_F(SlgPortMode, HalfWidthSerdesModeIsTheLastConfiguredPorts) {
  ASSERT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 0, 7, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_slg_config_for_port_modes(0, 0, 0, 2, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(half_width), 1u);
}

// Instance 1 gets two mode-7 ports, on lanes 0 and 2, and all eight MAC enables are then set by
// hand.
TEST_F(SlgPortMode, StopOfA60GPortClearsItsLanesOnly) {
  // Mode 7 from PMA lane 2: data lanes 4 to 7, PMA lanes 2 and 3.
  ASSERT_EQ(tev_slg_config_for_port_modes(0, 0, 1, 0, 7, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_slg_config_for_port_modes(0, 0, 1, 2, 7, 1), ERR_ASIC_SW_OK);
  for (u32 d = 0; d < 8; ++d) {
    put(txen[d], 1, 0, 1);
    put(rxen[d], 1, 0, 1);
  }
  // Stop zeroes the port's MAC enables, lane-map fields and FEC enables, and sets its MAC transmit
  // and PMA receive reset bits, 0xF0 and 0xC.
  EXPECT_EQ(tev_slg_stop(0, 0, 1, 2, 7), ERR_ASIC_SW_OK);
  for (u32 d = 0; d < 8; ++d) {
    SCOPED_TRACE(d);
    const bool port = d >= 4;
    EXPECT_EQ(get(txen[d], 0, 1), port ? 0u : 1u);
    EXPECT_EQ(get(rxen[d], 0, 1), port ? 0u : 1u);
    EXPECT_EQ(get(port_mode[d], 0, 1), port ? 0u : 7u);
    EXPECT_EQ(get(data_fec[d], 0, 1), port ? 0u : 1u);
  }
  for (u32 p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    const bool port = p >= 2;
    EXPECT_EQ(get(pma_mode[p], 0, 1), port ? 0u : 7u);
    // For the kept port, slot 1 of PMA lane p names data lane 2p+1 and data lane 2p names PMA lane
    // p: PMA lane 1's slot 1 holds 3, and data lane 2 holds 1.
    EXPECT_EQ(get(dst[1][p], 0, 1), port ? 0u : 2 * p + 1);
    EXPECT_EQ(get(dst_pma[2 * p], 0, 1), port ? 0u : p);
    EXPECT_EQ(get(am_en[p], 0, 1), 1u);  // the per-mode settings stay
    EXPECT_EQ(get(rs_rx[p], 0, 1), 9475u);
  }
  EXPECT_EQ(get(mac_tx_rst, 0, 1), 0xF0u);
  EXPECT_EQ(get(pma_rx_rst, 0, 1), 0xCu);
  EXPECT_EQ(tev_slg_stop(0, 0, 1, 2, 5), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// Lane 1 in mode 7 fills all four slots of PMA lane 1 with data lanes 2 to 5, where the port-mode
// call fills two slots per PMA lane. Each of those data lanes gets mode 7 and PMA lane 1.
TEST_F(SlgPortMode, RateModeMapOfOneLane) {
  EXPECT_EQ(tev_slg_config_rate_mode_map(0, 0, 0, 1, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(pma_mode[1]), 7u);
  for (u32 k = 0; k < 4; ++k) EXPECT_EQ(get(dst[k][1]), 2 + k);
  for (u32 d = 2; d < 6; ++d) {
    EXPECT_EQ(get(port_mode[d]), 7u);
    EXPECT_EQ(get(dst_pma[d]), 1u);
  }
  // Data lanes 6 to 9: lanes 6 and 7 written, then 8 ends it.
  zemsim_test::reset();
  // Slot 3 of PMA lane 3 holds 9 although data lane 8 ends the walk, so the PMA slots are written
  // before the data lanes are checked.
  EXPECT_EQ(tev_slg_config_rate_mode_map(0, 0, 0, 3, 7), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(get(dst[3][3]), 9u);
  EXPECT_EQ(get(port_mode[7]), 7u);
  // Mode 0 rejects lane 4, as the lane maps do.
  EXPECT_EQ(tev_slg_config_rate_mode_map(0, 0, 0, 4, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// The call sets the BER timer and LPI enable on each data lane of the port. Mode 0 lane 1 sets
// lane 1 to 125000, mode 7 lane 1 sets lanes 2 to 5 to 1250000, and mode 10 lane 0 sets lanes 0 to
// 3 to 500000. Modes 1 and 3 give INVALID_PARAM, modes 5 and 11 give OUT_OF_BOUND, and none of
// them makes an access.
TEST_F(SlgPortMode, ReceivePcsTimersPerMode) {
  const struct {
    u32 lane, mode;
    tev_status status;
    u32 first, count, timer;
  } rows[] = {
      {1, 0, ERR_ASIC_SW_OK, 1, 1, 125000},
      {1, 7, ERR_ASIC_SW_OK, 2, 4, 1250000},
      {0, 10, ERR_ASIC_SW_OK, 0, 4, 500000},
      {0, 1, ERR_ASIC_SW_INVALID_PARAM, 0, 0, 0},
      {0, 3, ERR_ASIC_SW_INVALID_PARAM, 0, 0, 0},
      {0, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0, 0},
      {0, 11, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    zemsim_test::reset();
    watch();
    EXPECT_EQ(tev_slg_receive_pcs_config(0, 0, 0, r.lane, r.mode), r.status);
    // Refused rows have a count of 0 and must make no access.
    if (!r.count) {
      EXPECT_EQ(accesses_logged(), 0u);
    }
    for (u32 d = 0; d < 8; ++d) {
      // A data lane belongs to the port when it lies in [first, first + count).
      const bool port = d >= r.first && d < r.first + r.count;
      EXPECT_EQ(get(ber[d]), port ? r.timer : 0u) << d;
      EXPECT_EQ(get(lpi[d]), port ? 1u : 0u) << d;
    }
  }
  // Mode 2 lane 2 also sets the single high-BER field to 97.
  EXPECT_EQ(tev_slg_receive_pcs_config(0, 0, 0, 2, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(hi_ber), 97u);
}

}  // namespace
