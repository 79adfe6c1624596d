// Stack-port lane engine: lane maps, lane resets and their sequences, lane status.
#include "stacking/stacking_fixture.h"

namespace {

using F = kel_field_ref;
namespace top {
// TOP pastes a suffix onto the pcstop field prefix. In every test below, each of these fields
// holds one bit per lane.
#define TOP(name) fld::Slg_kvrn3_pcstop_csr32_kvrn3c_##name
const F mac_tx = TOP(macTx_rst_macTxLaneRst), mac_rx = TOP(macRx_rst_macRxLaneRst),
        pcs_tx = TOP(pcsTx_rst_pcsTxLaneRst), pcs_rx = TOP(pcsRx_rst_pcsRxLaneRst),
        pma_tx = TOP(pmaTx_rst_pmaTxLaneRst), pma_rx = TOP(pmaRx_rst_pmaRxLaneRst),
        fec_tx = TOP(pmaTx_rst_fecTxRst), fec_rx = TOP(pmaRx_rst_fecRxRst),
        fc_fec_tx = TOP(pmaTx_rst_fcFecTxRst), fc_fec_rx = TOP(pmaRx_rst_fcFecRxRst);
#undef TOP
}  // namespace top
// Multi-gig lane reset, which lives in a different register block from the top:: fields.
const F mgig = fld::Slg_kvrn3_mgigtop_csr32_kvrn3c_kevrano_pcs_rx_multiport_regfile_MgigRst_mgigLaneRst;
// Signal-detect enable, one bit per PMA lane; the assert sequence clears the port's bit and the
// deassert sequence sets it again.
const F sig_detect = fld::SlgKvrnIgnoreSigDetect_sigDetectEn;
// SerDes select, one bit per lane, written by tev_slg_serdes_select.
const F serdes_sel = fld::SlgSerdesSel_serdesSel;

using lane_reset_fn = tev_status (*)(u32, u32, u32, u32, u32, u32);

// Fixture for every test in this file that touches the lane engine's registers.
class SlgLanes : public Stacking {
 protected:
  void SetUp() override {
    Stacking::SetUp();
    // GTEST_SKIP inside SetUp skips the test body, so variants without the pcstop register report
    // these tests as skipped rather than failed.
    if (!has(reg::Slg_kvrn3_pcstop_csr32)) GTEST_SKIP() << "no stack-port lane engine in this variant";
  }
};

// The lane maps need no device: they run on every variant.
TEST(SlgLaneMaps, DataAndPmaLanesOfEveryModeAndFirstLane) {
  // Modes 0 to 3 map a lane to itself. Mode 7 gives four data lanes starting at twice the lane
  // over 2 PMA lanes, so lane 3 gives 6 to 9. Mode 10 gives four data lanes over 4 PMA lanes.
  // Modes 4, 5, 6, 8, 9 and 11 are out of bound. Lane 4 is out of bound for the data maps only,
  // since the PMA count depends on the mode alone.
  constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  // Each row checks all three maps at once; the data-lane outputs apply only where status is OK.
  const struct {
    u32 mode, lane;
    tev_status status;  // of the data-lane maps
    u16 first;          // _tev_slg_get_data_lane
    u16 count;          // _tev_slg_get_data_lanes
    u16 lanes[4];
    tev_status pma_status;
    u16 pma;
  } rows[] = {
      {0, 0, OK, 0, 1, {0}, OK, 1},
      {0, 3, OK, 3, 1, {3}, OK, 1},
      {1, 2, OK, 2, 1, {2}, OK, 1},
      {2, 1, OK, 1, 1, {1}, OK, 1},
      {3, 3, OK, 3, 1, {3}, OK, 1},
      {7, 0, OK, 0, 4, {0, 1, 2, 3}, OK, 2},
      {7, 2, OK, 4, 4, {4, 5, 6, 7}, OK, 2},
      {7, 3, OK, 6, 4, {6, 7, 8, 9}, OK, 2},
      {10, 0, OK, 0, 4, {0, 1, 2, 3}, OK, 4},
      // Mode 10's first data lane is the lane itself, its list starts at twice the lane.
      {10, 1, OK, 1, 4, {2, 3, 4, 5}, OK, 4},
      {4, 0, OOB, 0, 0, {}, OOB, 0},
      {5, 0, OOB, 0, 0, {}, OOB, 0},
      {6, 1, OOB, 0, 0, {}, OOB, 0},
      {8, 0, OOB, 0, 0, {}, OOB, 0},
      {9, 0, OOB, 0, 0, {}, OOB, 0},
      {11, 0, OOB, 0, 0, {}, OOB, 0},
      {0, 4, OOB, 0, 0, {}, OK, 1},
      {7, 4, OOB, 0, 0, {}, OK, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " lane " << r.lane);
    // The 0xEEEE sentinels show whether a map wrote its output at all.
    u16 first = 0xEEEE, count = 0xEEEE, pma = 0xEEEE;
    const u16* lanes = nullptr;
    EXPECT_EQ(_tev_slg_get_data_lane(r.mode, r.lane, &first), r.status);
    EXPECT_EQ(_tev_slg_get_data_lanes(r.mode, r.lane, &count, &lanes), r.status);
    EXPECT_EQ(_tev_slg_get_num_of_pma_lane(r.mode, &pma), r.pma_status);
    if (r.pma_status == OK) {
      EXPECT_EQ(pma, r.pma);
    }
    // For refused rows only the status is pinned; their outputs are not checked.
    if (r.status != OK) continue;
    EXPECT_EQ(first, r.first);
    // ASSERT ends the row on a wrong count, so the loop never indexes past the four entries of
    // r.lanes.
    ASSERT_EQ(count, r.count);
    for (u16 i = 0; i < count; ++i) EXPECT_EQ(lanes[i], r.lanes[i]) << i;
  }
  u16 v = 0;
  const u16* p = nullptr;
  EXPECT_EQ(_tev_slg_get_data_lane(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_slg_get_data_lanes(0, 0, nullptr, &p), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(_tev_slg_get_data_lanes(0, 0, &v, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // Mode 5 with a null output gives NULL_PARAM rather than OUT_OF_BOUND, so the pointer is checked
  // before the mode.
  EXPECT_EQ(_tev_slg_get_num_of_pma_lane(5, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Modes 0 and 1 map a user lane to itself and accept lanes 0 to 11. Mode 2 gives two lanes: lane 1
// gives 1 and 5, lane 4 gives 8 and 12. Modes 7 and 10 give four lanes from twice the lane. In
// every accepted row the master MAC id equals the first user lane.
TEST(SlgLaneMaps, UserLanesAndTheMasterMac) {
  constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const struct {
    u32 mode, lane;
    tev_status status;
    u16 count;  // stored by the list form even when the lane is refused
    u16 lanes[4];
  } rows[] = {
      {0, 0, OK, 1, {0}},          {0, 11, OK, 1, {11}},
      {0, 12, OOB, 1, {}},         {1, 5, OK, 1, {5}},
      {2, 1, OK, 2, {1, 5}},       {2, 4, OK, 2, {8, 12}},
      {2, 8, OOB, 2, {}},          {3, 3, OK, 2, {3, 7}},
      {7, 1, OK, 4, {2, 3, 4, 5}}, {7, 7, OK, 4, {14, 15, 16, 17}},
      {7, 8, OOB, 4, {}},          {10, 1, OK, 4, {2, 3, 4, 5}},
      {5, 0, OOB, 0xEEEE, {}},     {11, 0, OOB, 0xEEEE, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " lane " << r.lane);
    // A refused lane in a known mode still stores its count; an unknown mode leaves the sentinel
    // 0xEEEE.
    u16 one = 0xEEEE, id = 0xEEEE, count = 0xEEEE;
    const u16* lanes = nullptr;
    EXPECT_EQ(_tev_slg_get_user_lane(r.mode, r.lane, &one), r.status);
    EXPECT_EQ(tev_slg_get_master_mac_id(r.mode, r.lane, &id), r.status);
    EXPECT_EQ(_tev_slg_get_user_lanes(r.mode, r.lane, &count, &lanes), r.status);
    // Checked before the status skip, because refused rows pin the count too.
    EXPECT_EQ(count, r.count);
    if (r.status != OK) continue;
    EXPECT_EQ(one, r.lanes[0]);
    EXPECT_EQ(id, r.lanes[0]);
    for (u16 i = 0; i < count; ++i) EXPECT_EQ(lanes[i], r.lanes[i]) << i;
  }
  EXPECT_EQ(tev_slg_get_master_mac_id(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The arguments are instance, PMA lane, mode, and then 1 to set or 0 to clear. Bits outside the
// port's mask keep their planted values: pcs rx 0xFF stays 0xFF when set and becomes 0x0F when
// cleared, and fec rx 0x6 becomes 0xE and then 0x2.
TEST_F(SlgLanes, EachResetChangesOnlyThePortsLanes) {
  // Mode 7 from PMA lane 2: data lanes 4 to 7 (mask 0xF0), PMA lanes 2 and 3 (0x0C).
  const struct {
    const char* what;
    lane_reset_fn op;
    F field;
    u64 before, set, cleared;
  } rows[] = {
      {"mac tx", tev_slg_mac_tx_lane_reset, top::mac_tx, 0x05, 0xF5, 0x05},
      {"mac rx", tev_slg_mac_rx_lane_reset, top::mac_rx, 0x0A, 0xFA, 0x0A},
      {"pcs tx", tev_slg_pcs_tx_lane_reset, top::pcs_tx, 0x30, 0xF0, 0x00},
      {"pcs rx", tev_slg_pcs_rx_lane_reset, top::pcs_rx, 0xFF, 0xFF, 0x0F},
      {"mgig", tev_slg_mgig_lane_reset, mgig, 0x01, 0xF1, 0x01},
      {"fec tx", tev_slg_fec_tx_lane_reset, top::fec_tx, 0x1, 0xD, 0x1},
      {"fec rx", tev_slg_fec_rx_lane_reset, top::fec_rx, 0x6, 0xE, 0x2},
      {"pma tx", tev_slg_pma_tx_lane_reset, top::pma_tx, 0x2, 0xE, 0x2},
      {"pma rx", tev_slg_pma_rx_lane_reset, top::pma_rx, 0x0, 0xC, 0x0},
      {"sig detect", tev_slg_set_kvrn_ignore_sig_detect, sig_detect, 0x3, 0xF, 0x3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from a cleared simulator, so no earlier row's values leak in.
    zemsim_test::reset();
    // The field is planted in instance 1 only, the instance the op is told to change.
    put(r.field, r.before, 0, 1);
    EXPECT_EQ(r.op(0, 0, 1, 2, 7, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 0, 1), r.set);
    EXPECT_EQ(r.op(0, 0, 1, 2, 7, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 0, 1), r.cleared);
    // Other instances are not touched.
    EXPECT_EQ(get(r.field, 0, 0), 0u);
    EXPECT_EQ(get(r.field, 0, 2), 0u);
  }
}

TEST_F(SlgLanes, ARefusedModeMakesNoWrite) {
  // Mode 5: the lane maps refuse it before any access, the PMA resets after their read.
  const lane_reset_fn before_access[] = {tev_slg_mac_tx_lane_reset, tev_slg_mac_rx_lane_reset,
                                         tev_slg_pcs_tx_lane_reset, tev_slg_pcs_rx_lane_reset,
                                         tev_slg_mgig_lane_reset,   tev_slg_fec_tx_lane_reset,
                                         tev_slg_fec_rx_lane_reset, tev_slg_set_kvrn_ignore_sig_detect};
  // Each op is counted from its own watch(), so one op's accesses cannot hide another's.
  for (lane_reset_fn op : before_access) {
    watch();
    EXPECT_EQ(op(0, 0, 0, 0, 5, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(accesses_logged(), 0u);
  }
  // For the same mode 5, the PMA resets return INVALID_PARAM instead of OUT_OF_BOUND.
  for (lane_reset_fn op : {tev_slg_pma_tx_lane_reset, tev_slg_pma_rx_lane_reset}) {
    watch();
    EXPECT_EQ(op(0, 0, 0, 0, 5, 1), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(accesses_logged(), 1u);  // the read
  }
  // A lane beyond the maps: 8 before any access.
  watch();
  // Mode 0 has no data lane for PMA lane 4, as the lane-map table shows, so the call fails before
  // reading.
  EXPECT_EQ(tev_slg_pcs_rx_lane_reset(0, 0, 0, 4, 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

// The fc-fec resets act on the named PMA lane's bit alone, whatever the mode: lane 1 in mode 0 and
// lane 3 in mode 7 give 0x2 | 0x8 = 0xA. Clearing is refused outside mode 2 with no write, and in
// mode 2 clearing lane 1 leaves 0x8.
TEST_F(SlgLanes, FcFecResetsAreReleasedOnlyInMode2) {
  const struct {
    lane_reset_fn op;
    F field;
  } sides[] = {{tev_slg_fc_fec_tx_lane_reset, top::fc_fec_tx},
               {tev_slg_fc_fec_rx_lane_reset, top::fc_fec_rx}};
  for (const auto& [op, field] : sides) {
    zemsim_test::reset();
    EXPECT_EQ(op(0, 0, 0, 1, 0, 1), ERR_ASIC_SW_OK);  // setting works in any mode
    EXPECT_EQ(op(0, 0, 0, 3, 7, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(field), 0xAu);
    watch();
    EXPECT_EQ(op(0, 0, 0, 1, 0, 0), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(get(field), 0xAu);
    EXPECT_EQ(op(0, 0, 0, 1, 2, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(field), 0x8u);
  }
}

// Mode 7 from PMA lane 3 needs data bits 8 and 9 and PMA bit 4, which lie past their fields. The
// width check then refuses the whole mask, so not even the in-range bits are written.
TEST_F(SlgLanes, AMaskPastTheFieldIsRefusedAndTheFieldKept) {
  // Mode 7 from PMA lane 3: data lanes 6 to 9, PMA lanes 3 and 4.
  put(top::mac_tx, 0x01);
  EXPECT_EQ(tev_slg_mac_tx_lane_reset(0, 0, 0, 3, 7, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(top::mac_tx), 0x01u);
  EXPECT_EQ(tev_slg_fec_tx_lane_reset(0, 0, 0, 3, 7, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(top::fec_tx), 0u);
  // Lanes far past every field are refused too, not wrapped onto real lanes.
  EXPECT_EQ(tev_slg_serdes_select(0, 0, 0, 64, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_slg_fc_fec_tx_lane_reset(0, 0, 0, 0xFFFFFFFF, 0, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(serdes_sel), 0u);
  EXPECT_EQ(get(top::fc_fec_tx), 0u);
}

// The lane reset reads the field before writing it. When that first read fails, the error is
// returned and no write follows, so the planted 0x3 survives.
TEST_F(SlgLanes, AFailedReadWritesNothing) {
  put(top::pcs_tx, 0x3);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::Slg_kvrn3_pcstop_csr32, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_slg_pcs_tx_lane_reset(0, 0, 0, 0, 10, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(top::pcs_tx), 0x3u);
}

// The order is multi-gig; transmit FEC, PMA, PCS and MAC; then signal detect; then receive MAC,
// PCS, PMA and FEC. Each reset gets bit 1, which is 0x2, and signal detect starts at 0xF and loses
// bit 1, which gives 0xD.
TEST_F(SlgLanes, AssertPutsEverySublayerIntoResetInOrder) {
  // Mode 0 from PMA lane 1 of instance 2: data lane 1, PMA lane 1.
  put(sig_detect, 0xF, 0, 2);
  // writes_of builds the expected writes for instance 2, and wrote compares them with what the
  // call wrote after watch().
  const auto expected = writes_of({{mgig, 0x2},
                                   {top::fec_tx, 0x2},
                                   {top::pma_tx, 0x2},
                                   {top::pcs_tx, 0x2},
                                   {top::mac_tx, 0x2},
                                   {sig_detect, 0xD},
                                   {top::mac_rx, 0x2},
                                   {top::pcs_rx, 0x2},
                                   {top::pma_rx, 0x2},
                                   {top::fec_rx, 0x2}},
                                  2);
  watch();
  EXPECT_EQ(tev_slg_lane_assert_reset(0, 0, 2, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(expected));
}

// After the assert in mode 10 from PMA lane 0, every reset field holds 0xF. The FEC fields are
// written either way: 0 when fec_on is 1, and the 0xF they already hold when it is 0. Signal
// detect is set back to 0xF.
TEST_F(SlgLanes, DeassertReleasesFecOnlyWithFec) {
  for (u32 fec_on : {0u, 1u}) {
    SCOPED_TRACE(fec_on);
    zemsim_test::reset();
    ASSERT_EQ(tev_slg_lane_assert_reset(0, 0, 0, 0, 10), ERR_ASIC_SW_OK);
    const u64 fec = fec_on ? 0 : 0xF;
    const auto expected = writes_of({{top::mac_tx, 0},
                                     {top::pcs_tx, 0},
                                     {top::fec_tx, fec},
                                     {top::pma_tx, 0},
                                     {sig_detect, 0xF},
                                     {top::pma_rx, 0},
                                     {top::fec_rx, fec},
                                     {top::pcs_rx, 0}});
    // watch() starts after the assert, so only the deassert's writes are compared.
    watch();
    EXPECT_EQ(tev_slg_lane_deassert_reset(0, 0, 0, 0, 10, fec_on), ERR_ASIC_SW_OK);
    EXPECT_TRUE(wrote(expected));
    // MAC receive and multi-gig stay in reset until the link is up.
    EXPECT_EQ(get(top::mac_rx), 0xFu);
    EXPECT_EQ(get(mgig), 0xFu);
  }
}

// Mode 7 from PMA lane 1, with final argument 1 and cleared fields: PMA lanes 1 and 2 give 0x6 and
// data lanes 2 to 5 give 0x3C. The receive call writes PMA, FEC, then PCS; the transmit call
// writes FEC, PCS, then PMA.
TEST_F(SlgLanes, ReceiveAndTransmitReleaseOrders) {
  const auto expected = writes_of({{top::pma_rx, 0x6},
                                   {top::fec_rx, 0x6},
                                   {top::pcs_rx, 0x3C},
                                   {top::fec_tx, 0x6},
                                   {top::pcs_tx, 0x3C},
                                   {top::pma_tx, 0x6}});
  watch();
  EXPECT_EQ(tev_slg_deassert_receive_pcs_pma_reset(0, 0, 0, 1, 7, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_slg_deassert_transmit_pcs_pma_reset(0, 0, 0, 1, 7, 1), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(expected));
}

// These calls take a lane bit, not a port: lane 6 gives 0x40. The select sets lanes 3 and 0 and
// then clears 3, which leaves 0x1. The soft reset reaches only instance 2.
TEST_F(SlgLanes, SingleLaneResetsSelectAndSoftReset) {
  EXPECT_EQ(tev_slg_mac_rx_single_lane_reset(0, 0, 1, 6, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(top::mac_rx, 0, 1), 0x40u);
  EXPECT_EQ(tev_slg_serdes_select(0, 0, 1, 3, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_slg_serdes_select(0, 0, 1, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_slg_serdes_select(0, 0, 1, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(serdes_sel, 0, 1), 0x1u);
  EXPECT_EQ(tev_slg_kvrn_soft_reset(0, 0, 2, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SlgKvrnSoftReset_rst, 0, 2), 1u);
  EXPECT_EQ(get(fld::SlgKvrnSoftReset_rst, 0, 1), 0u);
}

// With these arguments, each of instances 0 to 2 gets MAC transmit 0xFF and MAC receive 0, which
// also wipes instance 1's planted 0x0F.
TEST_F(SlgLanes, MacTxRxResetCoversEveryInstance) {
  put(top::mac_rx, 0x0F, 0, 1);
  EXPECT_EQ(tev_slg_mac_txrx_reset(0, 0, 1, 0), ERR_ASIC_SW_OK);
  for (u8 tla = 0; tla < 3; ++tla) {
    EXPECT_EQ(get(top::mac_tx, 0, tla), 0xFFu) << unsigned{tla};
    EXPECT_EQ(get(top::mac_rx, 0, tla), 0u) << unsigned{tla};
  }
}

// place sets the link-fault field to 2 in a zeroed image and poke stores that raw word, so the
// getter must pull the field out of the register value.
TEST_F(SlgLanes, PcsStatusAndDataReception) {
  u32 img[2] = {};
  place(fld::SlgKvrn3aPcsStatus_kvrn3aLinkFaultStatus, 2, img);
  poke(reg::SlgKvrn3aPcsStatus, 5, 0, img[0], 1);
  u8 status = 0;
  EXPECT_EQ(tev_slg_get_kvrn_pcs_status(0, 0, 1, 5, &status), ERR_ASIC_SW_OK);
  EXPECT_EQ(status, 2u);
  EXPECT_EQ(tev_slg_get_kvrn_pcs_status(0, 0, 1, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Mode 7 from PMA lane 1: its first data lane is 2.
  const auto& lane_up =
      fld::Slg_kvrn3_pcsrx_csr32_kvrn3c_kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_status_pcsRxLane_up;
  // lane_up is indexed by data lane; only data lane 2 of instance 1 is up.
  put(lane_up[2], 1, 0, 1);
  u32 up = 7;
  // The arguments are instance 1, PMA lane 1, the output and mode 7, so lane 1 resolves to data
  // lane 2. PMA lane 0 resolves to data lane 0, which is down, and mode 5 is refused.
  EXPECT_EQ(tev_slg_pcs_data_reception(0, 0, 1, 1, &up, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(up, 1u);
  EXPECT_EQ(tev_slg_pcs_data_reception(0, 0, 1, 0, &up, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(up, 0u);
  EXPECT_EQ(tev_slg_pcs_data_reception(0, 0, 1, 0, &up, 5), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A null output is refused after the read.
  watch();
  // The null output is caught only after one access, the register read.
  EXPECT_EQ(tev_slg_pcs_data_reception(0, 0, 1, 1, nullptr, 7), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 1u);
}

}  // namespace
