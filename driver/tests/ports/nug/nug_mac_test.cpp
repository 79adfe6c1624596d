// Network-port lane engine: MAC enables, receive and transmit settings, gaps,
// diagnostic-frame loopback, link state, auto-negotiation and link speed.
#include "nug_fixture.h"

namespace {

using namespace nugt;
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
                     FAULT = ERR_ASIC_HW_DEVICE_ACCESS;

// Auto-negotiation control fields spelt out: the three words of the description.
const F an_ctl_4 = fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn15_0_anCtlLnN[4];
const F an_ctl_17 = fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn19_16_anCtlLn17;
const F an_ctl_31 = fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn31_24_anCtlLn31;

// A port-form operation with its port (serdes, mode) and the value it writes.
using port_op = tev_status (*)(u32 serdes, u32 mode);

// Each operation runs on three ports and must make exactly the listed writes at TLA 1: for every
// data lane of the port in turn, each field family in order with its value. For example the
// transmit MAC set-up on SXI4 at SerDes 3 writes four fields on each of lanes 12 to 15, sixteen
// writes in all. The lambdas capture nothing, so they convert to port_op.
TEST_F(Nug, PortSettingsWriteEveryDataLaneOfThePort) {
  const struct {
    const char* what;
    port_op op;
    std::vector<const F*> families;  // written on each lane, in this order
    std::vector<u64> values;
  } ops[] = {
      {"tx enable",
       [](u32 s, u32 m) { return tev_nug_mac_control_txenable(0, 0, 1, s, m, 1); },
       {mactx::txen},
       {1}},
      {"rx enable",
       [](u32 s, u32 m) { return tev_nug_mac_control_rxenable(0, 0, 1, s, m, 1); },
       {macrx::en},
       {1}},
      {"rx mac",
       [](u32 s, u32 m) { return tev_nug_receive_mac_config(0, 0, 1, s, 1, 0, m); },
       {macrx::crc_sel, macrx::prem_sel, macrx::low_power_idle},
       {1, 0, 1}},
      {"tx mac",
       [](u32 s, u32 m) { return tev_nug_transmit_mac_config(0, 0, 1, s, 2, 5, 0, m); },
       {mactx::crc_overwrite, mactx::crc_check, mactx::prem_sel, mactx::term_on_link_fault},
       {1, 0, 2, 0}},
      {"rx ipg",
       [](u32 s, u32 m) { return tev_nug_rx_ctrl_ipg_config(0, 0, 1, s, m, 0x21); },
       {macrx::ipg_cnt},
       {0x21}},
      {"autoneg",
       [](u32 s, u32 m) { return tev_nug_mac_set_hw_autoneg(0, 0, 1, s, 2, m); },
       {mgig::an_ctl},
       {2}},
      {"sw speed",
       [](u32 s, u32 m) { return tev_nug_mac_set_mgig_sw_link_speed(0, 0, 1, s, 5, m); },
       {mgig::sw_link_speed},
       {5}},
  };
  // SXI4 at SerDes 3: data lanes 12 to 15; 10G at SerDes 3: 12 alone; SXI4 at 4: 16 to 19.
  const struct {
    u32 serdes, mode;
    std::vector<u32> lanes;
  } ports[] = {{3, 2, {12, 13, 14, 15}}, {3, 0, {12}}, {4, 2, {16, 17, 18, 19}}};
  for (const auto& op : ops) {
    for (const auto& p : ports) {
      SCOPED_TRACE(testing::Message() << op.what << " mode " << p.mode << " serdes " << p.serdes);
      // Each combination starts from a fresh device so a value left by an earlier one cannot show
      // in the checks.
      zemsim_test::reset();
      std::vector<W> g;
      for (u32 d : p.lanes)
        for (size_t k = 0; k < op.families.size(); ++k) g.push_back({op.families[k][d], op.values[k]});
      // TLA 1 matches the instance argument every lambda passes.
      const auto expected = writes_of(g, 1);
      watch();
      EXPECT_EQ(op.op(p.serdes, p.mode), OK);
      EXPECT_TRUE(wrote(expected));
    }
  }
  // The auto-negotiation table reaches the right word for each lane.
  zemsim_test::reset();
  // SerDes n starts at data lane 4n: 10G at SerDes 1 puts 3 on lane 4, SXI4 at SerDes 4 puts 1 on
  // lanes 16 to 19, and 10G at SerDes 7 puts 2 on lane 28 alone, so lane 31 in the same word stays
  // 0.
  ASSERT_EQ(tev_nug_mac_set_hw_autoneg(0, 0, 0, 1, 3, 0), OK);
  ASSERT_EQ(tev_nug_mac_set_hw_autoneg(0, 0, 0, 4, 1, 2), OK);
  ASSERT_EQ(tev_nug_mac_set_hw_autoneg(0, 0, 0, 7, 2, 0), OK);
  EXPECT_EQ(get(an_ctl_4), 3u);
  EXPECT_EQ(get(an_ctl_17), 1u);
  EXPECT_EQ(get(an_ctl_31), 0u);
  EXPECT_EQ(get(fld::Nug_kvrn3_mgigtop_csr32_kevrano_pcs_rx_multiport_regfile_AutonegCtlLn31_24_anCtlLn28),
            2u);
}

// Every row is a refusal and must come with no register access. The same lane-map refusal gives
// OOB from some operations and INV from others: the receive gap with mode 3 at SerDes 6 and the
// transmit MAC with mode 7 at SerDes 2 return INV.
TEST_F(Nug, PortSettingsRefusals) {
  const struct {
    const char* what;
    tev_status (*op)();
    tev_status status;
  } rows[] = {
      // A port the lane map refuses: 8, or 4 where the operation says so.
      {"tx enable", [] { return tev_nug_mac_control_txenable(0, 0, 0, 6, 3, 1); }, OOB},
      {"rx ipg", [] { return tev_nug_rx_ctrl_ipg_config(0, 0, 0, 6, 3, 0); }, INV},
      {"rx mac lookup", [] { return tev_nug_receive_mac_config(0, 0, 0, 6, 3, 0, 0); }, INV},
      {"tx mac lookup", [] { return tev_nug_transmit_mac_config(0, 0, 0, 2, 0, 0, 0, 7); }, INV},
      {"autoneg lookup", [] { return tev_nug_mac_set_hw_autoneg(0, 0, 0, 4, 1, 10); }, OOB},
      {"sw speed lookup", [] { return tev_nug_mac_set_mgig_sw_link_speed(0, 0, 0, 0, 1, 9); }, OOB},
      // Values outside the operation's choices: 4 before any access.
      {"crc_sel 2", [] { return tev_nug_receive_mac_config(0, 0, 0, 0, 2, 0, 0); }, INV},
      {"rx prem_sel 3", [] { return tev_nug_receive_mac_config(0, 0, 0, 0, 0, 3, 0); }, INV},
      {"tx prem_sel 3", [] { return tev_nug_transmit_mac_config(0, 0, 0, 0, 3, 0, 0, 0); }, INV},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::reset();
    watch();
    EXPECT_EQ(r.op(), r.status);
    if (r.status != OK) {
      EXPECT_EQ(accesses_logged(), 0u);
    }
  }
  // prem_sel 2 passes the check and is refused by the one-bit field.
  EXPECT_EQ(tev_nug_receive_mac_config(0, 0, 0, 0, 1, 2, 0), WIDE);
  EXPECT_EQ(get(macrx::crc_sel[0]), 1u);
  EXPECT_EQ(get(macrx::low_power_idle[0]), 1u);
  // Only the last lane's write is reported.
  watch();
  // SXI4 at SerDes 0 covers lanes 0 to 3, one transmit-enable write each: a failure on the first
  // lane is replaced by the later lanes' statuses and the call returns OK, while a failure on the
  // fourth is returned.
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_mactx_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_mac_control_txenable(0, 0, 0, 0, 2, 1), OK);
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_mactx_csr32, 4, FAULT);
  EXPECT_EQ(tev_nug_mac_control_txenable(0, 0, 0, 0, 2, 1), FAULT);
  // The software link speed ORs every lane.
  watch();
  // Here a failure on the first lane still reaches the result, since each lane's status is ORed
  // in.
  kelfault::fail_nth("asic_reg_field_write", reg::Nug_kvrn3_mgigtop_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_mac_set_mgig_sw_link_speed(0, 0, 0, 0, 1, 2), FAULT);
}

// For an accepted port, ber_timer gets the mode's value and lpi_en gets 1 on the port's data lanes
// alone, and the high-BER limit stays 0; a refused port writes no lane, so every lane reads 0.
TEST_F(Nug, ReceivePcsTimerPerMode) {
  const struct {
    u32 serdes, mode;
    tev_status status;
    u32 first, count, timer;
  } rows[] = {
      {1, 0, OK, 4, 1, 125000},   {1, 1, OK, 4, 2, 125000},  {1, 2, OK, 4, 4, 125000},
      {1, 4, OK, 4, 2, 62500},    {2, 5, OK, 8, 4, 125000},  {4, 6, OK, 16, 4, 1250000},
      {5, 7, OK, 16, 4, 1250000}, {0, 10, OK, 0, 4, 500000}, {0, 8, OOB, 0, 0, 0},
      {4, 3, OOB, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode);
    // A fresh device per row, so only this row's lanes can hold a timer.
    zemsim_test::reset();
    EXPECT_EQ(tev_nug_receive_pcs_config(0, 0, 0, r.serdes, r.mode), r.status);
    for (u32 d = 0; d < nug::kDataLanes; ++d) {
      const bool port = d >= r.first && d < r.first + r.count;
      EXPECT_EQ(get(pcs::ber_timer[d]), port ? r.timer : 0u) << d;
      EXPECT_EQ(get(pcs::lpi_en[d]), port ? 1u : 0u) << d;
    }
    EXPECT_EQ(get(pcs::hi_ber_max_10ge), 0u);
  }
  // The 25G mode sets the high-BER limit alone.
  watch();
  // Mode 3 makes one write, 97 to hi_ber_max_10ge, and no per-lane timer or LPI write.
  EXPECT_EQ(tev_nug_receive_pcs_config(0, 0, 0, 3, 3), OK);
  EXPECT_TRUE(wrote(writes_of({{pcs::hi_ber_max_10ge, 97}})));
}

// Setting (last argument 1) writes the stretch enable and then the gap on each lane of the port;
// reading (0) takes the gap from the first lane only.
TEST_F(Nug, TransmitGapReadFromTheFirstLaneWrittenToAll) {
  // SXI2 at SerDes 2: data lanes 8 and 9.
  u32 ipg = 0x40;
  const auto expected = writes_of({{mactx::ipg_stretch_en[8], 1},
                                   {mactx::ipg_stretch[8], 0x40},
                                   {mactx::ipg_stretch_en[9], 1},
                                   {mactx::ipg_stretch[9], 0x40}});
  watch();
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 1, &ipg, 1), OK);
  EXPECT_TRUE(wrote(expected));
  // Lane 9 gets a different gap so the read-back can show it comes from lane 8.
  put(mactx::ipg_stretch[9], 0x11);
  ipg = 0;
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 1, &ipg, 0), OK);
  EXPECT_EQ(ipg, 0x40u);
  // A failed read gives 0; a wide gap is refused by the field; null and lookups refused.
  kelfault::fail_nth("asic_reg_field_read", reg::Nug_kvrn3_mactx_csr32, 1, FAULT);
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 1, &ipg, 0), FAULT);
  EXPECT_EQ(ipg, 0u);
  ipg = 256;
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 1, &ipg, 1), WIDE);
  EXPECT_EQ(get(mactx::ipg_stretch[8]), 0x40u);
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 1, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nug_mac_transmit_ipg(0, 0, 0, 2, 7, &ipg, 1), OOB);
}

// These getters and setters take a data lane directly, not a port. Lanes from 32 on are refused
// with INV before any write and the getter leaves its output alone; a null output is INV as well,
// not NULL_PARAM.
TEST_F(Nug, LaneGettersAndSetters) {
  put(mactx::txen[30], 1, 0, 1);
  put(macrx::en[5], 1, 0, 1);
  u32 v = 7;
  EXPECT_EQ(tev_nug_get_mac_control_txenable(0, 0, 1, 30, 0, &v), OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(tev_nug_get_mac_control_rxenable(0, 0, 1, 5, 0, &v), OK);
  EXPECT_EQ(v, 1u);
  // Only instance 1 had lane 5 enabled, so instance 0 reads 0.
  EXPECT_EQ(tev_nug_get_mac_control_rxenable(0, 0, 0, 5, 0, &v), OK);
  EXPECT_EQ(v, 0u);
  v = 7;
  EXPECT_EQ(tev_nug_get_mac_control_rxenable(0, 0, 0, 32, 0, &v), INV);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(tev_nug_get_mac_control_txenable(0, 0, 0, 0, 0, nullptr), INV);

  EXPECT_EQ(tev_nug_mac_ctrl_txen(0, 0, 1, 31, 1), OK);
  EXPECT_EQ(tev_nug_mac_ctrl_rxen(0, 0, 1, 0, 1), OK);
  EXPECT_EQ(get(mactx::txen[31], 0, 1), 1u);
  EXPECT_EQ(get(macrx::en[0], 0, 1), 1u);
  watch();
  EXPECT_EQ(tev_nug_mac_ctrl_txen(0, 0, 1, 32, 1), INV);
  EXPECT_EQ(tev_nug_mac_ctrl_rxen(0, 0, 1, 40, 1), INV);
  // The software link speed of a lane past the instance writes nothing and is not an error.
  EXPECT_EQ(tev_nug_mac_set_sw_link_speed(0, 0, 1, 32, 3), OK);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_nug_mac_set_sw_link_speed(0, 0, 1, 20, 3), OK);
  EXPECT_EQ(get(mgig::sw_link_speed[20], 0, 1), 3u);
  EXPECT_EQ(tev_nug_mac_set_sw_link_speed(0, 0, 1, 20, 8), WIDE);

  // Auto-negotiation read-back by lane and by port.
  put(an_ctl_17, 2, 0, 1);
  // By lane, a lane past 31 returns OK and stores 0; by port, the value comes from the port's
  // first data lane, a refused port leaves the output unchanged and a null output gives INV.
  EXPECT_EQ(tev_nug_mac_get_hw_autoneg(0, 0, 1, 17, &v), OK);
  EXPECT_EQ(v, 2u);
  v = 7;
  EXPECT_EQ(tev_nug_mac_get_hw_autoneg(0, 0, 1, 32, &v), OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(tev_nug_mac_get_hw_autoneg(0, 0, 1, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  put(an_ctl_4, 1, 0, 1);
  EXPECT_EQ(tev_nug_mac_get_mgig_hw_autoneg(0, 0, 1, 1, 2, &v), OK);  // first lane of SXI4 at SerDes 1
  EXPECT_EQ(v, 1u);
  v = 7;
  EXPECT_EQ(tev_nug_mac_get_mgig_hw_autoneg(0, 0, 1, 2, 7, &v), OOB);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(tev_nug_mac_get_mgig_hw_autoneg(0, 0, 1, 1, 2, nullptr), INV);
}

// A lane past 31 returns INV yet clears the output, unlike the enable getters, while a refused
// port (40G-2 at SerDes 6) leaves it as it was.
TEST_F(Nug, LinkStateReads) {
  plant(pcs::lane_up[16], 1);
  u8 up = 7;
  EXPECT_EQ(tev_nug_get_mac_lane_linkup(0, 0, 0, 16, &up), OK);
  EXPECT_EQ(up, 1);
  up = 7;
  EXPECT_EQ(tev_nug_get_mac_lane_linkup(0, 0, 0, 40, &up), INV);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(tev_nug_get_mac_lane_linkup(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // By port: the first data lane (40G-2 at SerDes 5: lane 16).
  up = 0;
  EXPECT_EQ(tev_nug_get_oci_lane_linkup(0, 0, 0, 5, 7, &up), OK);
  EXPECT_EQ(up, 1);
  up = 7;
  EXPECT_EQ(tev_nug_get_oci_lane_linkup(0, 0, 0, 6, 7, &up), OOB);
  EXPECT_EQ(up, 7);
  u32 rx = 7;
  // 40G-4 at SerDes 4 spans lanes 16 to 19 and includes the up lane 16, so reception reads 1; at
  // SerDes 0, lanes 0 to 3, it reads 0. 25G at SerDes 4, which the lane map refuses, gives INV
  // here.
  EXPECT_EQ(tev_nug_pcs_data_reception(0, 0, 0, 4, &rx, 6), OK);
  EXPECT_EQ(rx, 1u);
  EXPECT_EQ(tev_nug_pcs_data_reception(0, 0, 0, 0, &rx, 6), OK);
  EXPECT_EQ(rx, 0u);
  EXPECT_EQ(tev_nug_pcs_data_reception(0, 0, 0, 4, &rx, 3), INV);
  EXPECT_EQ(tev_nug_pcs_data_reception(0, 0, 0, 4, nullptr, 6), INV);
  kelfault::fail_nth("asic_reg_field_read", reg::Nug_kvrn3_pcsrx_csr32, 1, FAULT);
  up = 7;
  EXPECT_EQ(tev_nug_get_mac_lane_linkup(0, 0, 0, 16, &up), FAULT);
  EXPECT_EQ(up, 0);

  // Link-fault status by entry; the table has 20 entries.
  const F fault = fld::NugKvrn3aPcsStatus_kvrn3aLinkFaultStatus;
  // Entry 19 is the last of the 20; entry 20 returns OOB and clears the output.
  plant(fault, 2, 19);
  EXPECT_EQ(tev_nug_get_kvrn_pcs_status(0, 0, 0, 19, &up), OK);
  EXPECT_EQ(up, 2);
  up = 7;
  EXPECT_EQ(tev_nug_get_kvrn_pcs_status(0, 0, 0, 20, &up), OOB);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(tev_nug_get_kvrn_pcs_status(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The loopback bit lives in the NIF debug-control table indexed by NIF port, so only entry 53
// changes and the instance argument has no effect; with the last argument 0 the call reads the bit
// back into v.
TEST_F(Nug, DiagnosticFrameLoopbackOfANifPort) {
  const F loop = fld::NifDebugControl_olvdFrameLoopbackInMacBuf;
  u8 v = 1;
  EXPECT_EQ(tev_nug_mac_olvdframe_loopback(0, 0, 1, 53, &v, 1), OK);  // the instance is not used: TLA 0
  EXPECT_EQ(get(loop, 53), 1u);
  EXPECT_EQ(get(loop, 52), 0u);
  v = 0;
  EXPECT_EQ(tev_nug_mac_olvdframe_loopback(0, 0, 0, 53, &v, 0), OK);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(tev_nug_mac_olvdframe_loopback(0, 0, 0, 53, nullptr, 0), INV);
  // A port past the table, or on the every-entry wildcard, writes no entry.
  watch();
  v = 1;
  EXPECT_EQ(tev_nug_mac_olvdframe_loopback(0, 0, 0, 54, &v, 1), OOB);
  EXPECT_EQ(tev_nug_mac_olvdframe_loopback(0, 0, 0, 0xFFFFFFFF, &v, 1), OOB);
  EXPECT_EQ(writes_logged(), 0u);
  // Both calls return OK with all-zero arguments.
  EXPECT_EQ(tev_nug_handle_mac_tx_merge(0, 0, 0, 0, 0, 0), OK);
  EXPECT_EQ(tev_nug_mac_remote_fault_enable(0, 0, 0, 0, 0, 0), OK);
}

}  // namespace
