// Network-port lane engine: lane maps, lane resets and their sequences, soft
// reset, signal detect and SerDes select.
#include "nug_fixture.h"

namespace {

using namespace nugt;
using lane_reset_fn = tev_status (*)(u32, u32, u32, u32, u32, u32);
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
                     FAULT = ERR_ASIC_HW_DEVICE_ACCESS;

// The lane maps need no device: they run on every variant.
TEST(NugLaneMaps, FirstDataLaneAndCountOfEveryModeAndSerdes) {
  const struct {
    u32 mode, serdes;
    tev_status status;
    u16 first, count;
  } rows[] = {
      {0, 0, OK, 0, 1},  {0, 7, OK, 28, 1}, {1, 2, OK, 8, 2},   {2, 3, OK, 12, 4}, {3, 3, OK, 12, 1},
      {3, 4, OOB, 0, 0}, {4, 5, OK, 20, 2}, {4, 6, OOB, 0, 0},  {5, 5, OK, 20, 4}, {5, 7, OOB, 0, 0},
      {6, 0, OK, 0, 4},  {6, 3, OK, 0, 4},  {6, 4, OK, 16, 4},  {6, 7, OK, 16, 4}, {7, 1, OK, 0, 4},
      {7, 5, OK, 16, 4}, {7, 2, OOB, 0, 0}, {7, 6, OOB, 0, 0},  {10, 3, OK, 0, 4}, {10, 4, OOB, 0, 0},
      {8, 0, OOB, 0, 0}, {9, 3, OOB, 0, 0}, {11, 0, OOB, 0, 0}, {0, 8, OOB, 0, 0}, {0xFFFFFFFF, 0, OOB, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " serdes " << r.serdes);
    u16 first = 0xEEEE, count = 0xEEEE;
    const u16* lanes = nullptr;
    EXPECT_EQ(_tev_nug_get_data_lane(r.mode, r.serdes, &first), r.status);
    EXPECT_EQ(_tev_nug_get_data_lanes(r.mode, r.serdes, &count, &lanes), r.status);
    if (r.status != OK) {
      // A refusal leaves the outputs as they were.
      EXPECT_EQ(first, 0xEEEE);
      EXPECT_EQ(count, 0xEEEE);
      EXPECT_EQ(lanes, nullptr);
      continue;
    }
    EXPECT_EQ(first, r.first);
    ASSERT_EQ(count, r.count);
    for (u16 i = 0; i < count; ++i) EXPECT_EQ(lanes[i], r.first + i) << i;
  }
  u16 v = 0;
  const u16* p = nullptr;
  EXPECT_EQ(_tev_nug_get_data_lane(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_nug_get_data_lanes(0, 0, nullptr, &p), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_nug_get_data_lanes(0, 0, &v, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Nug, EachResetSetsAndClearsOnlyThePortsBits) {
  const struct {
    const char* what;
    lane_reset_fn op;
    F field;
    u32 serdes, mode;
    u64 before, set, cleared;
  } rows[] = {
      {"mac tx, SXI4 serdes 1", tev_nug_mac_tx_lane_reset, top::mac_tx_rst, 1, 2, 0x101, 0x1F1, 0x101},
      {"mac rx, 10G serdes 7", tev_nug_mac_rx_lane_reset, top::mac_rx_rst, 7, 0, 0x1, 0x10000001, 0x1},
      {"pcs tx, 40G-4 serdes 6", tev_nug_pcs_tx_lane_reset, top::pcs_tx_rst, 6, 6, 0xFFFF, 0xFFFFF, 0xFFFF},
      {"pcs rx, DXI2 serdes 5", tev_nug_pcs_rx_lane_reset, top::pcs_rx_rst, 5, 4, 0x300000, 0x300000, 0},
      {"mgig, DXI4 serdes 5", tev_nug_mgig_lane_reset, mgig::lane_rst, 5, 5, 0x80000000, 0x80F00000,
       0x80000000},
      {"pma tx, 40G-4 serdes 4", tev_nug_pma_tx_lane_reset, top::pma_tx_rst, 4, 6, 0x01, 0xF1, 0x01},
      {"pma tx, 40G-2 serdes 4", tev_nug_pma_tx_lane_reset, top::pma_tx_rst, 4, 7, 0x01, 0x31, 0x01},
      {"pma rx, 10G serdes 4", tev_nug_pma_rx_lane_reset, top::pma_rx_rst, 4, 0, 0x80, 0x90, 0x80},
      {"pma rx, 100G serdes 0", tev_nug_pma_rx_lane_reset, top::pma_rx_rst, 0, 10, 0x80, 0x8F, 0x80},
      {"fec tx, unknown mode 12", tev_nug_fec_tx_lane_reset, top::fec_tx_rst, 2, 12, 0, 0x4, 0},
      {"fec rx, 40G-2 serdes 6", tev_nug_fec_rx_lane_reset, top::fec_rx_rst, 6, 7, 0xC0, 0xC0, 0},
      {"fc-fec tx, 25G serdes 2", tev_nug_fc_fec_tx_lane_reset, top::fc_fec_tx_rst, 2, 3, 0x2, 0x6, 0x2},
      {"fc-fec rx, 25G serdes 0", tev_nug_fc_fec_rx_lane_reset, top::fc_fec_rx_rst, 0, 3, 0x0, 0x1, 0x0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::reset();
    put(r.field, r.before, 0, 1);
    EXPECT_EQ(r.op(0, 0, 1, r.serdes, r.mode, 1), OK);
    EXPECT_EQ(get(r.field, 0, 1), r.set);
    EXPECT_EQ(r.op(0, 0, 1, r.serdes, r.mode, 0), OK);
    EXPECT_EQ(get(r.field, 0, 1), r.cleared);
    EXPECT_EQ(get(r.field, 0, 0), 0u);  // the other instance
  }
}

TEST_F(Nug, ResetRefusalsAndLanesPastTheVectors) {
  // A port the lane map refuses: 8 before any access.
  for (lane_reset_fn op : {tev_nug_mac_tx_lane_reset, tev_nug_mac_rx_lane_reset, tev_nug_pcs_tx_lane_reset,
                           tev_nug_pcs_rx_lane_reset, tev_nug_mgig_lane_reset}) {
    for (u32 mode : {8u, 9u, 11u}) {
      watch();
      EXPECT_EQ(op(0, 0, 0, 0, mode, 1), OOB);
      EXPECT_EQ(accesses_logged(), 0u);
    }
    watch();
    EXPECT_EQ(op(0, 0, 0, 6, 3, 1), OOB);
    EXPECT_EQ(accesses_logged(), 0u);
  }
  // A four-lane PMA mask past PMA lane 7 is refused by the field's width; the vector keeps its value.
  put(top::pma_tx_rst, 0x01);
  EXPECT_EQ(tev_nug_pma_tx_lane_reset(0, 0, 0, 5, 6, 1), WIDE);
  EXPECT_EQ(get(top::pma_tx_rst), 0x01u);
  // Releasing the FC-FEC outside the 25G mode: read, no write, 4, bit kept.
  put(top::fc_fec_rx_rst, 0x10);
  watch();
  EXPECT_EQ(tev_nug_fc_fec_rx_lane_reset(0, 0, 0, 4, 0, 0), INV);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(accesses_logged(), 1u);
  EXPECT_EQ(get(top::fc_fec_rx_rst), 0x10u);
  // Lanes from 32 on add no bit: the field is written back unchanged.
  put(top::mac_rx_rst, 0x3);
  EXPECT_EQ(tev_nug_mac_rx_single_lane_reset(0, 0, 0, 32, 1), OK);
  EXPECT_EQ(tev_nug_mac_rx_single_lane_reset(0, 0, 0, 31, 1), OK);
  EXPECT_EQ(get(top::mac_rx_rst), 0x80000003u);
  EXPECT_EQ(tev_nug_mac_rx_single_lane_reset(0, 0, 0, 0, 0), OK);
  EXPECT_EQ(get(top::mac_rx_rst), 0x80000002u);
  EXPECT_EQ(tev_nug_pma_rx_lane_reset(0, 0, 0, 40, 0, 1), OK);
  EXPECT_EQ(get(top::pma_rx_rst), 0u);
  // An instance on the every-TLA wildcard writes no instance.
  EXPECT_EQ(tev_nug_mac_tx_lane_reset(0, 0, 255, 0, 0, 1), OOB);
  EXPECT_EQ(tev_nug_mac_tx_lane_reset(0, 0, 256, 0, 0, 1), OOB);
  EXPECT_EQ(get(top::mac_tx_rst, 0, 0), 0u);
  EXPECT_EQ(get(top::mac_tx_rst, 0, 1), 0u);
}

TEST_F(Nug, AFailedReadOfAResetVectorWritesNothing) {
  // Writing back a vector that could not be read would release other ports' lanes.
  const struct {
    lane_reset_fn op;
    F field;
  } rows[] = {{tev_nug_mgig_lane_reset, mgig::lane_rst}, {tev_nug_pcs_tx_lane_reset, top::pcs_tx_rst}};
  for (const auto& r : rows) {
    put(r.field, 0xF0);
    watch();
    kelfault::fail_nth("asic_reg_field_read", r.field.reg, 1, FAULT);
    EXPECT_EQ(r.op(0, 0, 0, 0, 2, 1), FAULT);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(get(r.field), 0xF0u);
  }
  // The same for signal detect and SerDes select.
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::NugSerdesSel, 1, FAULT);
  EXPECT_EQ(tev_nug_serdes_select(0, 0, 0, 1, 1), FAULT);
  kelfault::fail_nth("asic_reg_field_read", reg::NugKvrnIgnoreSigDetect, 1, FAULT);
  EXPECT_EQ(tev_nug_set_kvrn_sig_detect(0, 0, 0, 1, 1), FAULT);
  EXPECT_EQ(writes_logged(), 0u);
}

// The vectors in the order a sequence writes them, each with the port's bits.
std::vector<W> sequence(std::initializer_list<std::pair<F, u64>> steps) {
  std::vector<W> g;
  for (const auto& [f, v] : steps) g.push_back({f, v});
  return g;
}

TEST_F(Nug, AssertAndReleaseRunInTheirOrders) {
  // 10G at SerDes 2: data lane 8 (0x100), PMA lane 2 (0x4).
  const auto asserted = sequence({{top::mac_tx_rst, 0x100},
                                  {top::mac_rx_rst, 0x100},
                                  {top::pcs_tx_rst, 0x100},
                                  {top::pcs_rx_rst, 0x100},
                                  {top::fec_tx_rst, 0x4},
                                  {top::fec_rx_rst, 0x4},
                                  {top::pma_tx_rst, 0x4},
                                  {top::pma_rx_rst, 0x4},
                                  {mgig::lane_rst, 0x100},
                                  {top::fc_fec_rx_rst, 0x4},
                                  {top::fc_fec_tx_rst, 0x4}});
  auto expected = writes_of(asserted, 1);
  watch();
  EXPECT_EQ(tev_nug_lane_assert_reset(0, 0, 1, 2, 0), OK);
  EXPECT_TRUE(wrote(expected));

  // Released in mode 0: the FC-FEC releases are refused (4 in the result, bits kept).
  const auto released = sequence({{top::pma_rx_rst, 0},
                                  {top::fec_rx_rst, 0},
                                  {top::pcs_rx_rst, 0},
                                  {top::mac_rx_rst, 0},
                                  {top::mac_tx_rst, 0},
                                  {mgig::lane_rst, 0},
                                  {top::pcs_tx_rst, 0},
                                  {top::fec_tx_rst, 0},
                                  {top::pma_tx_rst, 0}});
  expected = writes_of(released, 1);
  watch();
  EXPECT_EQ(tev_nug_lane_deassert_reset(0, 0, 1, 2, 0), INV);
  EXPECT_TRUE(wrote(expected));
  EXPECT_EQ(get(top::fc_fec_rx_rst, 0, 1), 0x4u);
  EXPECT_EQ(get(top::fc_fec_tx_rst, 0, 1), 0x4u);

  // In the 25G mode every reset is released.
  ASSERT_EQ(tev_nug_lane_assert_reset(0, 0, 1, 2, 3), OK);
  EXPECT_EQ(tev_nug_lane_deassert_reset(0, 0, 1, 2, 3), OK);
  for (const F& f : {top::fc_fec_rx_rst, top::fc_fec_tx_rst, top::mac_tx_rst, mgig::lane_rst})
    EXPECT_EQ(get(f, 0, 1), 0u);
}

TEST_F(Nug, ReceiveAndTransmitGroups) {
  // SXI2 at SerDes 3: data lanes 12 and 13 (0x3000), PMA lane 3 (0x8).
  const auto rx = sequence({{top::pma_rx_rst, 0x8}, {top::fec_rx_rst, 0x8}, {top::pcs_rx_rst, 0x3000}});
  auto expected = writes_of(rx);
  watch();
  EXPECT_EQ(tev_nug_deassert_receive_pcs_pma_reset(0, 0, 0, 3, 1, 1), OK);
  EXPECT_TRUE(wrote(expected));
  const auto tx = sequence({{top::fec_tx_rst, 0x8}, {top::pcs_tx_rst, 0x3000}, {top::pma_tx_rst, 0x8}});
  expected = writes_of(tx);
  watch();
  EXPECT_EQ(tev_nug_deassert_transmit_pcs_pma_reset(0, 0, 0, 3, 1, 1), OK);
  EXPECT_TRUE(wrote(expected));

  // The receive group reports every step; the transmit group its PMA step
  // alone. nth: the failing write of the group (receive: PMA, FEC, PCS;
  // transmit: FEC, PCS, PMA).
  const struct {
    bool transmit;
    unsigned nth;
    tev_status expected;
  } rows[] = {{false, 1, FAULT}, {false, 3, FAULT}, {true, 2, OK}, {true, 3, FAULT}};
  for (const auto& r : rows) {
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_pcstop_csr32, r.nth, FAULT);
    const tev_status st = r.transmit ? tev_nug_deassert_transmit_pcs_pma_reset(0, 0, 0, 3, 1, 0)
                                     : tev_nug_deassert_receive_pcs_pma_reset(0, 0, 0, 3, 1, 0);
    EXPECT_EQ(st, r.expected) << r.transmit << " " << r.nth;
  }
}

TEST_F(Nug, SoftResetSignalDetectAndSerdesSelect) {
  EXPECT_EQ(tev_nug_kvrn_soft_reset(0, 0, 1, 1), OK);
  u8 out = 7;
  EXPECT_EQ(tev_nug_kvrn_get_soft_reset(0, 0, 1, &out), OK);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(tev_nug_kvrn_get_soft_reset(0, 0, 0, &out), OK);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(tev_nug_kvrn_soft_reset(0, 0, 1, 2), WIDE);  // the value goes to the 1-bit field unchanged
  EXPECT_EQ(get(fld::NugKvrnSoftReset_rst, 0, 1), 1u);
  EXPECT_EQ(tev_nug_kvrn_get_soft_reset(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  kelfault::fail_nth("asic_reg_field_read", reg::NugKvrnSoftReset, 1, FAULT);
  out = 7;
  EXPECT_EQ(tev_nug_kvrn_get_soft_reset(0, 0, 1, &out), FAULT);
  EXPECT_EQ(out, 0);

  // Signal detect: bit n of the enable field, the detect field beside it kept.
  const F en = fld::NugKvrnIgnoreSigDetect_sigDetectEn, detect = fld::NugKvrnIgnoreSigDetect_sigDetect;
  put(detect, 0x5A);
  put(en, 0x81);
  const struct {
    u32 serdes, set;
    tev_status status;
    u64 after;
  } sig[] = {
      {3, 1, OK, 0x89},  {0, 0, OK, 0x88},
      {7, 0, OK, 0x08},  {9, 1, WIDE, 0x08},  // within 16 bits but past the field
      {16, 1, OK, 0x08},                      // no bit at all
  };
  for (const auto& r : sig) {
    EXPECT_EQ(tev_nug_set_kvrn_sig_detect(0, 0, 0, r.serdes, r.set), r.status) << r.serdes;
    EXPECT_EQ(get(en), r.after) << r.serdes;
  }
  EXPECT_EQ(get(detect), 0x5Au);

  EXPECT_EQ(tev_nug_serdes_select(0, 0, 1, 6, 1), OK);
  EXPECT_EQ(tev_nug_serdes_select(0, 0, 1, 2, 1), OK);
  EXPECT_EQ(tev_nug_serdes_select(0, 0, 1, 6, 0), OK);
  EXPECT_EQ(tev_nug_serdes_select(0, 0, 1, 40, 1), OK);
  EXPECT_EQ(get(fld::NugSerdesSel_serdesSel, 0, 1), 0x04u);
  EXPECT_EQ(tev_nug_serdes_select(0, 0, 1, 8, 1), WIDE);
}

}  // namespace
