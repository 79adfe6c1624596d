// Stack-port MAC control and lane status.
#include "stacking/stacking_fixture.h"

namespace {

using W = field_write;

// SLG builds a field name from a register block and a suffix, and TX and RX narrow it to the
// per-lane MAC transmit and receive files. Every name bound below is an array indexed by data
// lane.
#define SLG(reg, name) fld::Slg_kvrn3_##reg##_kvrn3c_##name
#define TX(name) SLG(mactx_csr32, kevrano_mactx_1port_csr32_regfileN_##name)
#define RX(name) SLG(macrx_csr32, kevrano3_mac_rx_1port_csr32_regfileN_##name)
const auto& txen = TX(ctrl_txen);
const auto& tx_crc_ovr = TX(ctrl_txcrc_ovr_wr);
const auto& tx_crc_check = TX(ctrl_txcrc_check_en);
const auto& tx_prem = TX(ctrl_txprem_sel);
const auto& tx_term = TX(ctrl_txterm_pkt_on_link_fault_with_err);
const auto& stretch_en = TX(ctrl_txsta_sp_en);
const auto& stretch = TX(sp_ctrl_txst_sp);
const auto& rxen = RX(ctrl_en);
const auto& rx_crc = RX(ctrl_crc_sel);
const auto& rx_prem = RX(ctrl_prem_sel);
const auto& rx_lpi = RX(ctrl_lw_pwr_idle);
const auto& an_ctl = SLG(mgigtop_csr32, kevrano_pcs_rx_multiport_regfile_AutonegCtlLn7_0_anCtlLnN);
const auto& sw_speed = SLG(mgigtop_csr32, kevrano_mgig_1port_csr32_regfileN_SwProgLnkSpd_swlnkSpd);
const auto& lane_up = SLG(pcsrx_csr32, kevrano_pcsrx_pcsLn_csr32_regfileN_pcsrx_pcsLn_status_pcsRxLane_up);
#undef RX
#undef TX
#undef SLG

// Fixture for the MAC tests; it skips variants without the MAC transmit register.
class SlgMac : public Stacking {
 protected:
  void SetUp() override {
    Stacking::SetUp();
    if (!has(reg::Slg_kvrn3_mactx_csr32)) GTEST_SKIP() << "no stack-port lane engine in this variant";
  }
  // Which data lanes of the instance hold v in the field.
  static u32 lanes_holding(const kel_field_ref (&f)[8], u64 v, u8 tla = 0) {
    u32 mask = 0;
    for (u32 d = 0; d < 8; ++d)
      if (get(f[d], 0, tla) == v) mask |= 1u << d;
    return mask;
  }
};

// The arguments are instance 2, PMA lane, mode and enable, and the enable reaches every data lane
// of the port. Mode 7 lane 2 covers lanes 4 to 7, mode 10 lane 0 covers 0 to 3, and mode 0 lane 3
// covers lane 3 alone. An unknown mode writes nothing.
TEST_F(SlgMac, PortEnablesReachEachDataLaneOfThePort) {
  using port_op = tev_status (*)(u32, u32, u32, u32, u32, u32);
  const struct {
    port_op op;
    const kel_field_ref (&field)[8];
    u32 lane, mode;
    tev_status status;
    u32 lanes;
  } rows[] = {
      {tev_slg_mac_control_rxenable, rxen, 2, 7, ERR_ASIC_SW_OK, 0xF0},
      {tev_slg_mac_control_txenable, txen, 0, 10, ERR_ASIC_SW_OK, 0x0F},
      {tev_slg_mac_control_txenable, txen, 3, 0, ERR_ASIC_SW_OK, 0x08},
      // Data lanes 6 to 9: 6 and 7 written, then lane 8 ends the walk.
      {tev_slg_mac_control_rxenable, rxen, 3, 7, ERR_ASIC_SW_INVALID_PARAM, 0xC0},
      {tev_slg_mac_control_txenable, txen, 0, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "lane " << r.lane << " mode " << r.mode);
    // Cleared per row, so lanes_holding sees only this row's writes.
    zemsim_test::reset();
    EXPECT_EQ(r.op(0, 0, 2, r.lane, r.mode, 1), r.status);
    EXPECT_EQ(lanes_holding(r.field, 1, 2), r.lanes);
  }
  // These calls take a data lane directly: lane 7 gives 0x80 and lane 0 gives 0x01. Lane 8 is
  // refused before any access.
  EXPECT_EQ(tev_slg_mac_ctrl_txen(0, 0, 1, 7, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_slg_mac_ctrl_rxen(0, 0, 1, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(lanes_holding(txen, 1, 1), 0x80u);
  EXPECT_EQ(lanes_holding(rxen, 1, 1), 0x01u);
  watch();
  EXPECT_EQ(tev_slg_mac_ctrl_txen(0, 0, 1, 8, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_slg_mac_ctrl_rxen(0, 0, 1, 8, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // The remote-fault enable returns OK without touching a register.
  EXPECT_EQ(tev_slg_mac_remote_fault_enable(0, 0, 1, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// Both selectors are checked before any access: 2 in the first and 3 in the second are refused. An
// accepted call writes crc, then preamble, then low-power idle for each data lane. Selector 1
// lands in the crc field as 2 and selector 2 lands in the preamble field as 1.
TEST_F(SlgMac, ReceiveConfigChecksItsSelectorsFirst) {
  watch();
  EXPECT_EQ(tev_slg_receive_mac_config(0, 0, 0, 0, 2, 0, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_slg_receive_mac_config(0, 0, 0, 0, 0, 3, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // Mode 7 from PMA lane 1: data lanes 2 to 5, each crc, preamble, low-power idle.
  std::vector<W> g;
  // The expected writes follow the call's lane order, 2 to 5.
  for (u32 d = 2; d < 6; ++d)
    for (W w : {W{rx_crc[d], 2}, W{rx_prem[d], 1}, W{rx_lpi[d], 1}}) g.push_back(w);
  const auto expected = writes_of(g);
  EXPECT_EQ(tev_slg_receive_mac_config(0, 0, 0, 1, 1, 2, 7), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(expected));
}

// A first configuration argument of 3 is refused before any access, where 2 is accepted further
// down.
TEST_F(SlgMac, TransmitConfigFlagsAndPreamble) {
  watch();
  EXPECT_EQ(tev_slg_transmit_mac_config(0, 0, 0, 0, 3, 1, 1, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // tx_term of data lane 1 is set first, so its write of 0 shows as a change.
  put(tx_term[1], 1);
  const auto expected =
      writes_of({{tx_crc_ovr[1], 1}, {tx_crc_check[1], 1}, {tx_prem[1], 2}, {tx_term[1], 0}});
  watch();
  // Lane 1 with a last argument of 0 writes only data lane 1. The arguments 2, 5 and 7 yield crc
  // override 1, crc check 1, preamble 2 and terminate 0.
  EXPECT_EQ(tev_slg_transmit_mac_config(0, 0, 0, 1, 2, 5, 7, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(expected));
}

// Mode 10 from lane 0 covers data lanes 0 to 3, and each lane gets its stretch enable before its
// stretch value.
TEST_F(SlgMac, IpgStretchIsEnabledBeforeItsValueAndReadFromTheFirstLane) {
  std::vector<W> g;
  for (u32 d = 0; d < 4; ++d) {
    g.push_back({stretch_en[d], 1});
    g.push_back({stretch[d], 0x5A});
  }
  const auto expected = writes_of(g);
  watch();
  u32 ipg = 0x5A;
  EXPECT_EQ(tev_slg_mac_transmit_ipg(0, 0, 0, 0, 10, &ipg, 1), ERR_ASIC_SW_OK);
  EXPECT_TRUE(wrote(expected));

  // Lane 1 now holds 0x11, so a read from any lane but the first would show it. The read returns
  // lane 0's 0x5A with a single access.
  put(stretch[1], 0x11);
  watch();
  ipg = 0;
  EXPECT_EQ(tev_slg_mac_transmit_ipg(0, 0, 0, 0, 10, &ipg, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(ipg, 0x5Au);
  EXPECT_EQ(accesses_logged(), 1u);
  ipg = 256;  // wider than the stretch field
  EXPECT_EQ(tev_slg_mac_transmit_ipg(0, 0, 0, 3, 0, &ipg, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_slg_mac_transmit_ipg(0, 0, 0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

// In instance 1, data lane 5 is up and lane 3's autoneg control is 2.
TEST_F(SlgMac, LaneStatusAndAutonegReads) {
  put(lane_up[5], 1, 0, 1);
  put(an_ctl[3], 2, 0, 1);
  u32 v = 9;
  EXPECT_EQ(tev_slg_get_mac_lane_linkup(0, 0, 1, 5, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(tev_slg_mac_get_hw_autoneg(0, 0, 1, 3, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 2u);
  // Past the data lanes: the link-up read refuses, the autoneg read answers 0.
  v = 9;
  // The refused link-up read still writes 0 into v.
  EXPECT_EQ(tev_slg_get_mac_lane_linkup(0, 0, 1, 8, &v), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(v, 0u);
  v = 9;
  EXPECT_EQ(tev_slg_mac_get_hw_autoneg(0, 0, 1, 8, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(tev_slg_get_mac_lane_linkup(0, 0, 1, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The arguments are instance, lane, value and mode. Lanes 6 and 7 get 3, which is mask 0xC0,
// before lane 8 fails the call, and those writes stay.
TEST_F(SlgMac, AutonegSkipsABadLaneAndSpeedIgnoresOne) {
  // Mode 7 from PMA lane 3: data lanes 6 to 9.
  EXPECT_EQ(tev_slg_mac_set_hw_autoneg(0, 0, 0, 3, 3, 7), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(lanes_holding(an_ctl, 3), 0xC0u);
  // Mode 0 lane 0 writes data lane 0 alone.
  EXPECT_EQ(tev_slg_mac_set_hw_autoneg(0, 0, 0, 0, 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(lanes_holding(an_ctl, 1), 0x01u);
  // A value wider than the field is refused, not cut to a byte first.
  EXPECT_EQ(tev_slg_mac_set_hw_autoneg(0, 0, 0, 0, 0x101, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(an_ctl[0]), 1u);

  // The arguments are instance 2, data lane 4 and speed 5.
  EXPECT_EQ(tev_slg_mac_set_sw_link_speed(0, 0, 2, 4, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(sw_speed[4], 0, 2), 5u);
  watch();
  // Lane 9 returns OK and makes no access.
  EXPECT_EQ(tev_slg_mac_set_sw_link_speed(0, 0, 2, 9, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  // 5 is accepted and 8 is refused, so the speed field is three bits wide.
  EXPECT_EQ(tev_slg_mac_set_sw_link_speed(0, 0, 2, 4, 8), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

}  // namespace
