// Network-port lane engine: per-mode constants, rate-mode map, FEC set-ups and stop.
#include "nug_fixture.h"

namespace {

using namespace nugt;
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, FAULT = ERR_ASIC_HW_DEVICE_ACCESS;

// The per-lane rows of the port-mode constants, as the port-mode table gives them.
struct lane_values {
  u32 marker_en, max_idle, min_ipg, ins_size, ber, gbx, cfg_overwrite, credit, fifo_credit;
};
void markers(std::vector<W>& g, u32 p, u32 period, u32 en) {
  g.push_back({top::am_freq[p], period});
  g.push_back({top::am_en[p], en});
}
void data_values(std::vector<W>& g, u32 d, const lane_values& v) {
  g.insert(g.end(), {{mactx::marker_enable[d], v.marker_en},
                     {mactx::marker_max_idle[d], v.max_idle},
                     {mactx::marker_min_ipg[d], v.min_ipg},
                     {mactx::marker_ins_size[d], v.ins_size},
                     {pcs::ber_timer[d], v.ber},
                     {mactx::gbx_low_fill[d], v.gbx},
                     {mgig::tx_cfg_overwrite[d], v.cfg_overwrite},
                     {mgig::tx_gbx_credit_threshold[d], v.credit},
                     {mgig::tx_fifo_credit_en[d], v.fifo_credit}});
}

TEST_F(Nug, PortModeConstantsOfOneAndFourLanePorts) {
  // 10G at SerDes 2: PMA lane 2 and data lane 8 only.
  std::vector<W> g;
  markers(g, 2, 16400, 0);
  data_values(g, 8, {0, 4099, 11, 4, 125000, 9, 0, 4, 1});
  auto expected = writes_of(g, 1);
  watch();
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 1, 2, 0, 0, 0), OK);
  EXPECT_TRUE(wrote(expected));

  // 40G over two lanes at SerDes 4: markers on PMA lanes 4 to 7, data lanes 16 to 19.
  g.clear();
  for (u32 p = 4; p < 8; ++p) markers(g, p, 16384, 1);
  for (u32 d = 16; d < 20; ++d) data_values(g, d, {0, 8191, 11, 8, 1250000, 20, 1, 9, 0});
  expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 4, 7, 1, 0), OK);
  EXPECT_TRUE(wrote(expected));
}

TEST_F(Nug, PortModeConstantsFollowFecAndTheOverride) {
  const struct {
    u32 mode, serdes, fec, override_period;
    u32 period, am_en, marker_en, max_idle, ber;
  } rows[] = {
      {4, 1, 0, 0, 16400, 1, 1, 4099, 62500},     {4, 1, 1, 0, 16000, 1, 1, 3999, 62500},
      {4, 1, 1, 20000, 20000, 1, 1, 3999, 62500}, {4, 1, 0, 20000, 20000, 1, 1, 4099, 62500},
      {5, 0, 1, 0, 16000, 1, 1, 3999, 2000000},   {1, 3, 0, 0, 16400, 1, 1, 4099, 125000},
      {3, 1, 0, 0, 40962, 0, 0, 20479, 62500},    {10, 0, 1, 0, 16384, 1, 0, 8191, 500000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " fec " << r.fec << " override "
                                    << r.override_period);
    zemsim_test::reset();
    EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, r.serdes, r.mode, r.fec, r.override_period), OK);
    u16 d = 0;
    ASSERT_EQ(_tev_nug_get_data_lane(r.mode, r.serdes, &d), OK);
    EXPECT_EQ(get(top::am_freq[r.serdes]), r.period);
    EXPECT_EQ(get(top::am_en[r.serdes]), r.am_en);
    EXPECT_EQ(get(mactx::marker_enable[d]), r.marker_en);
    EXPECT_EQ(get(mactx::marker_max_idle[d]), r.max_idle);
    EXPECT_EQ(get(pcs::ber_timer[d]), r.ber);
  }
}

TEST_F(Nug, PortModeConstantsRefusals) {
  // Modes without a port: 4 before any access; a SerDes without a port: 8.
  for (u32 mode : {8u, 9u, 11u, 0xFFFFFFFFu}) {
    watch();
    EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 0, mode, 0, 0), INV) << mode;
    EXPECT_EQ(accesses_logged(), 0u);
  }
  watch();
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 4, 3, 0, 0), OOB);
  EXPECT_EQ(accesses_logged(), 0u);

  // 40G over four lanes at SerDes 5: markers of PMA lanes 5 to 7, then 4; no data lane touched.
  std::vector<W> g;
  for (u32 p = 5; p < 8; ++p) markers(g, p, 16384, 1);
  const auto expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 5, 6, 0, 0), INV);
  EXPECT_TRUE(wrote(expected));
}

TEST_F(Nug, The25gModeReportsItsFecSetUpAlone) {
  // An earlier failed marker write is not reported...
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32_dbg, 1, FAULT);
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 1, 3, 1, 0), OK);
  EXPECT_EQ(get(top::pma_fcfec_en[1]), 1u);
  EXPECT_EQ(get(top::data_fcfec_en[4]), 1u);
  EXPECT_EQ(get(pcs::cwm_freq[1]), 168960u);
  // ... a failure on the FEC set-up's data lane is.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, 8, FAULT);
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 1, 3, 1, 0), FAULT);
  // Elsewhere every write counts.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_mgigtop_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_config_for_port_modes(0, 0, 0, 1, 0, 0, 0), FAULT);
}

TEST_F(Nug, RateModeMapRoutesThePmaLaneAndItsDataLanes) {
  const struct {
    u32 serdes, mode;
    std::vector<u32> data;
  } rows[] = {{1, 2, {4, 5, 6, 7}}, {3, 1, {12, 13}}, {7, 0, {28}}, {4, 7, {16, 17, 18, 19}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " serdes " << r.serdes);
    zemsim_test::reset();
    std::vector<W> g;
    g.push_back({top::pma_mode[r.serdes], r.mode});
    for (u32 k = 0; k < r.data.size(); ++k) g.push_back({top::dst_data_lane[k][r.serdes], r.data[k]});
    for (u32 d : r.data) g.insert(g.end(), {{top::port_mode[d], r.mode}, {top::dst_pma_lane[d], r.serdes}});
    const auto expected = writes_of(g, 1);
    watch();
    EXPECT_EQ(tev_nug_config_rate_mode_map(0, 0, 1, r.serdes, r.mode), OK);
    EXPECT_TRUE(wrote(expected));
  }
  watch();
  EXPECT_EQ(tev_nug_config_rate_mode_map(0, 0, 0, 2, 7), OOB);
  EXPECT_EQ(accesses_logged(), 0u);
}

// One lane's routing rows of the FEC set-ups.
void one_lane_pma(std::vector<W>& g, u32 p, u32 mode, u32 fec, u32 d) {
  const bool fc = mode == 3;
  g.insert(g.end(), {{top::pma_fec_en[p], 0}, {top::pma_fcfec_en[p], 0}});
  g.push_back({fc ? top::pma_fcfec_en[p] : top::pma_fec_en[p], fec});
  g.insert(g.end(), {{top::pma_mode[p], mode}, {top::dst_data_lane[0][p], d}});
}
void one_lane_data(std::vector<W>& g, u32 d, u32 mode, u32 fec, u32 p) {
  const bool fc = mode == 3;
  g.insert(g.end(), {{top::data_fec_en[d], 0}, {top::data_fcfec_en[d], 0}});
  g.push_back({fc ? top::data_fcfec_en[d] : top::data_fec_en[d], fec});
  g.insert(g.end(), {{top::port_mode[d], mode}, {top::dst_pma_lane[d], p}});
}

TEST_F(Nug, OneLaneFecSetUp) {
  // 25G at SerDes 2 with FEC: FC-FEC on both lanes, then the markers of PMA lane 2.
  std::vector<W> g;
  one_lane_pma(g, 2, 3, 1, 8);
  one_lane_data(g, 8, 3, 1, 2);
  g.insert(g.end(), {{top::am_freq[2], 40962}, {top::am_en[2], 1}, {pcs::cwm_freq[2], 168960}});
  auto expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_10g_25g_1_fec_mode(0, 0, 0, 2, 1, 3), OK);
  EXPECT_TRUE(wrote(expected));

  // 10G with FEC: the FEC, no markers; DXI2: both data lanes.
  g.clear();
  one_lane_pma(g, 5, 4, 1, 20);
  one_lane_data(g, 20, 4, 1, 5);
  one_lane_data(g, 21, 4, 1, 5);
  expected = writes_of(g, 1);
  watch();
  EXPECT_EQ(tev_nug_10g_25g_1_fec_mode(0, 0, 1, 5, 1, 4), OK);
  EXPECT_TRUE(wrote(expected));

  // Only the last data lane's writes are reported.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_10g_25g_1_fec_mode(0, 0, 1, 5, 1, 4), OK);
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, 15, FAULT);
  EXPECT_EQ(tev_nug_10g_25g_1_fec_mode(0, 0, 1, 5, 1, 4), FAULT);
  watch();
  EXPECT_EQ(tev_nug_10g_25g_1_fec_mode(0, 0, 0, 4, 1, 3), OOB);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(Nug, TwoLaneFecSetUp) {
  const struct {
    u32 serdes;
    u32 pma_dst[2];  // first destination of PMA lanes s and s + 1
    u32 data[4];
    u32 data_pma[4];
  } rows[] = {
      {0, {0, 0}, {0, 1, 2, 3}, {0, 0, 1, 1}},
      {4, {16, 16}, {16, 17, 18, 19}, {4, 4, 5, 5}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.serdes);
    zemsim_test::reset();
    std::vector<W> g;
    for (u32 i = 0; i < 2; ++i) {
      const u32 p = r.serdes + i;
      g.insert(g.end(), {{top::pma_fec_en[p], 1},
                         {top::pma_mode[p], 7},
                         {top::dst_data_lane[0][p], r.pma_dst[i]},
                         {top::dst_data_lane[1][p], r.pma_dst[i] + 1}});
    }
    for (u32 i = 0; i < 4; ++i)
      g.insert(g.end(), {{top::data_fec_en[r.data[i]], 1},
                         {top::port_mode[r.data[i]], 7},
                         {top::dst_pma_lane[r.data[i]], r.data_pma[i]}});
    const auto expected = writes_of(g);
    watch();
    EXPECT_EQ(tev_nug_40g_2_fec_mode(0, 0, 0, r.serdes, 1), OK);
    EXPECT_TRUE(wrote(expected));
  }
  // SerDes indexes without a 40G-over-two-lanes port: refused before any write.
  for (u32 s : {2u, 3u, 6u, 7u, 8u}) {
    watch();
    EXPECT_EQ(tev_nug_40g_2_fec_mode(0, 0, 0, s, 1), OOB) << s;
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

void four_lane(std::vector<W>& g, u32 p, u32 d, u32 mode, u32 fec) {
  g.insert(g.end(), {{top::data_fec_en[d], fec},
                     {top::data_fcfec_en[d], 0},
                     {top::port_mode[d], mode},
                     {top::dst_pma_lane[d], p},
                     {top::pma_fec_en[p], fec},
                     {top::pma_fcfec_en[p], 0},
                     {top::pma_mode[p], mode}});
  for (u32 k = 0; k < 4; ++k) g.push_back({top::dst_data_lane[k][p], d});
}

TEST_F(Nug, FourLaneFecSetUpRoutesTheMapsDataLanes) {
  // SerDes 0: lanes 0 to 3 route to themselves; with FEC the markers follow.
  std::vector<W> g;
  for (u32 i = 0; i < 4; ++i) four_lane(g, i, i, 6, 1);
  for (u32 p = 0; p < 4; ++p)
    g.insert(g.end(), {{top::am_freq[p], 16384}, {top::am_en[p], 1}, {pcs::cwm_freq[p], 168960}});
  auto expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 0, 1, 6), OK);
  EXPECT_TRUE(wrote(expected));

  // SerDes 4: PMA lanes 4 to 7 route to data lanes 16 to 19, the lanes every
  // other operation of that port uses.
  zemsim_test::reset();
  g.clear();
  for (u32 i = 0; i < 4; ++i) four_lane(g, 4 + i, 16 + i, 6, 0);
  expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 4, 0, 6), OK);
  EXPECT_TRUE(wrote(expected));

  // SerDes 5: PMA lanes 5 to 7 written, then 8; no markers.
  zemsim_test::reset();
  g.clear();
  for (u32 i = 0; i < 3; ++i) four_lane(g, 5 + i, 16 + i, 6, 1);
  expected = writes_of(g);
  watch();
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 5, 1, 6), OOB);
  EXPECT_TRUE(wrote(expected));

  // Only the last lane's writes are reported; a port the map refuses is not touched.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 0, 0, 10), OK);
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, 4 * 11, FAULT);
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 0, 0, 10), FAULT);
  watch();
  EXPECT_EQ(tev_nug_40g_100g_4_fec_mode(0, 0, 0, 4, 0, 10), OOB);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_nug_lane_set_fec(0, 0, 0, 0, 0, 0), OK);
}

// Fields of a port that a stop sets back, one row per lane.
struct stop_case {
  const char* what;
  u32 serdes, mode;
  std::vector<u32> mac_off;  // data lanes
  u64 data_mask, pma_mask;
  std::vector<u32> pma_cleared;
  u32 destinations;
  std::vector<u32> data_cleared;
};

TEST_F(Nug, StopTurnsOffResetsAndClearsThePort) {
  const stop_case rows[] = {
      {"SXI4 at SerDes 1", 1, 2, {4, 5, 6, 7}, 0xF0, 0x2, {}, 0, {}},
      {"40G-4 at SerDes 4", 4, 6, {16, 17, 18, 19}, 0xF0000, 0xF0, {4, 5, 6, 7}, 4, {16, 17, 18, 19}},
      {"40G-2 at SerDes 5", 5, 7, {16, 17, 18, 19}, 0xF0000, 0x60, {5, 6}, 2, {16, 17, 18, 19}},
      {"25G at SerDes 3", 3, 3, {12}, 0x1000, 0x8, {3}, 1, {12}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::reset();
    std::vector<W> g;
    for (u32 d : r.mac_off) g.insert(g.end(), {{mactx::txen[d], 0}, {macrx::en[d], 0}});
    for (const F& f : {top::mac_tx_rst, top::mac_rx_rst, top::pcs_tx_rst, top::pcs_rx_rst})
      g.push_back({f, r.data_mask});
    for (const F& f : {top::fec_tx_rst, top::fec_rx_rst, top::pma_tx_rst, top::pma_rx_rst})
      g.push_back({f, r.pma_mask});
    g.push_back({mgig::lane_rst, r.data_mask});
    const u64 fc_bit = u64{1} << r.serdes;
    g.insert(g.end(), {{top::fc_fec_rx_rst, fc_bit}, {top::fc_fec_tx_rst, fc_bit}});
    for (u32 p : r.pma_cleared) {
      g.insert(g.end(), {{top::pma_fec_en[p], 0}, {top::pma_mode[p], 0}});
      for (u32 k = 0; k < r.destinations; ++k) g.push_back({top::dst_data_lane[k][p], 0});
    }
    for (u32 d : r.data_cleared)
      g.insert(g.end(), {{top::data_fec_en[d], 0}, {top::port_mode[d], 0}, {top::dst_pma_lane[d], 0}});
    const auto expected = writes_of(g, 1);
    watch();
    EXPECT_EQ(tev_nug_stop(0, 0, 1, r.serdes, r.mode), OK);
    EXPECT_TRUE(wrote(expected));
  }
  // A port the lane map does not know: nothing touched.
  for (u32 mode : {8u, 3u}) {
    watch();
    EXPECT_EQ(tev_nug_stop(0, 0, 0, 5, mode), OOB);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

// Every per-lane field of the engine, to compare a port's lanes before and after.
std::vector<F> lane_fields(u32 pma, const std::vector<u32>& data) {
  std::vector<F> out;
  for (const F* fam :
       {top::pma_fec_en, top::pma_fcfec_en, top::pma_mode, top::dst_data_lane[0], top::dst_data_lane[1],
        top::dst_data_lane[2], top::dst_data_lane[3], top::am_freq, top::am_en, pcs::cwm_freq})
    out.push_back(fam[pma]);
  for (u32 d : data)
    for (const F* fam : {top::data_fec_en, top::data_fcfec_en, top::port_mode, top::dst_pma_lane, mactx::txen,
                         mactx::marker_enable, mactx::marker_max_idle, mactx::gbx_low_fill, pcs::ber_timer,
                         pcs::lpi_en, macrx::en, macrx::crc_sel, mgig::tx_fifo_credit_en})
      out.push_back(fam[d]);
  return out;
}

TEST_F(Nug, StoppingOnePortLeavesItsNeighbourAlone) {
  // Two SXI2 ports of instance 1 (SerDes 2: data lanes 8 and 9; SerDes 3: 12 and 13)
  // brought up as the port object does, then the first one stopped.
  const u32 inst = 1, mode = 1;
  for (u32 s : {2u, 3u}) {
    ASSERT_EQ(tev_nug_kvrn_soft_reset(0, 0, inst, 0), OK);
    ASSERT_EQ(tev_nug_lane_assert_reset(0, 0, inst, s, mode), OK);
    ASSERT_EQ(tev_nug_set_kvrn_sig_detect(0, 0, inst, s, 0), OK);
    ASSERT_EQ(tev_nug_mac_control_rxenable(0, 0, inst, s, mode, 0), OK);
    ASSERT_EQ(tev_nug_mac_control_txenable(0, 0, inst, s, mode, 0), OK);
    ASSERT_EQ(tev_nug_serdes_select(0, 0, inst, s, 0), OK);
    ASSERT_EQ(tev_nug_config_rate_mode_map(0, 0, inst, s, mode), OK);
    ASSERT_EQ(tev_nug_config_for_port_modes(0, 0, inst, s, mode, 0, 0), OK);
    ASSERT_EQ(tev_nug_mac_set_hw_autoneg(0, 0, inst, s, 1, mode), OK);
    ASSERT_EQ(tev_nug_receive_pcs_config(0, 0, inst, s, mode), OK);
    ASSERT_EQ(tev_nug_receive_mac_config(0, 0, inst, s, 1, 1, mode), OK);
    ASSERT_EQ(tev_nug_lane_deassert_reset(0, 0, inst, s, mode), INV);  // the FC-FEC stays in reset
    ASSERT_EQ(tev_nug_set_kvrn_sig_detect(0, 0, inst, s, 1), OK);
    ASSERT_EQ(tev_nug_mac_control_txenable(0, 0, inst, s, mode, 1), OK);
    ASSERT_EQ(tev_nug_mac_control_rxenable(0, 0, inst, s, mode, 1), OK);
  }
  const std::vector<F> neighbour = lane_fields(3, {12, 13});
  std::vector<u64> before;
  for (const F& f : neighbour) before.push_back(get(f, 0, inst));
  const u64 neighbour_an = get(
      fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn15_0_anCtlLnN[12], 0, inst);
  const u64 mac_rx_rst = get(top::mac_rx_rst, 0, inst);

  ASSERT_EQ(tev_nug_stop(0, 0, inst, 2, mode), OK);
  for (size_t i = 0; i < neighbour.size(); ++i) EXPECT_EQ(get(neighbour[i], 0, inst), before[i]) << i;
  EXPECT_EQ(neighbour_an, 1u);
  EXPECT_EQ(get(fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn15_0_anCtlLnN[12],
                0, inst),
            1u);
  EXPECT_EQ(mac_rx_rst, 0u);
  // Only the stopped port's lanes are back in reset and off.
  EXPECT_EQ(get(top::mac_rx_rst, 0, inst), 0x300u);  // lanes 8 and 9 of SerDes 2
  EXPECT_EQ(get(top::pma_tx_rst, 0, inst), 0x4u);
  EXPECT_EQ(get(mactx::txen[8], 0, inst), 0u);
  EXPECT_EQ(get(mactx::txen[12], 0, inst), 1u);
  EXPECT_EQ(get(fld::NugKvrnIgnoreSigDetect_sigDetectEn, 0, inst), 0xCu);
}

}  // namespace
