// The VN network-interface operations: the MAC-control positions of the KVRN
// MACs, the global control record and fields, the local loopback and NRU lane
// masks, the MAC control record, the XLAUI rate, the CPE link-fault states,
// the start-up defaults, the pause-timer quanta, the EPF FIFO depths and the
// I2C controller resets.
#include <vector>

#include "ports/nif/nif_internal.h"
#include "tev_field_fixture.h"

namespace {

// The device-access status used for every injected failure in this file.
constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;

// Adds nothing to FieldBringUp.
class VnNif : public FieldBringUp {};

// Positions 18, 15 and 19 map to the remap, transmitEn and userElamEn fields; every other position
// listed gives INVALID_PARAM and leaves the output at its 0xEE sentinel.
TEST_F(VnNif, MacControlPositionsOfTheKvrnMacs) {
  constexpr u32 kPort = 7;
  put(fld::NifMacControl_txFifoNumRemap, 0x2A, kPort);
  put(fld::NifMacControl_transmitEn, 1, kPort);
  put(fld::NifMacControl_userElamEn, 1, kPort);
  const struct {
    u32 position;
    tev_status status;
    u32 value;
  } rows[] = {
      {18, ERR_ASIC_SW_OK, 0x2A},             // the transmit FIFO remap
      {15, ERR_ASIC_SW_OK, 1},                // transmitEn
      {19, ERR_ASIC_SW_OK, 1},                // userElamEn
      {10, ERR_ASIC_SW_INVALID_PARAM, 0xEE},  // never served
      {11, ERR_ASIC_SW_INVALID_PARAM, 0xEE},  // the receive WRR weight, absent here
      {0, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
      {20, ERR_ASIC_SW_INVALID_PARAM, 0xEE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    watch();
    u32 v = 0xEE;
    // The last argument chooses between a read (0) and a write (1).
    EXPECT_EQ(_tev_nif_mac_control_field(0, kPort, row.position, &v, 0), row.status);
    EXPECT_EQ(v, row.value);
    // The entry is read once even for a refused position, and nothing is ever written on a read.
    EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifMacControl), 1u) << "the entry is read first";
    EXPECT_EQ(writes_logged(), 0u);
  }
  // A write at 18 keeps the rest of the entry.
  u32 remap = 0x15;
  EXPECT_EQ(_tev_nif_mac_control_field(0, kPort, 18, &remap, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacControl_txFifoNumRemap, kPort), 0x15u);
  EXPECT_EQ(get(fld::NifMacControl_userElamEn, kPort), 1u);
  // The property operations still reach their fields.
  u32 tx = 9;
  EXPECT_EQ(tev_nif_mac_tx_enable(0, 0, 0, kPort, &tx, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tx, 1u);
  // The receive WRR weight maps to no served position: it gets 20 or more, which row 20 shows is
  // refused.
  EXPECT_EQ(nif::position_of(_tev_nif_mac_control_field, fld::NifMacControl_txFifoNumRemap), 18u);
  EXPECT_GE(nif::position_of(_tev_nif_mac_control_field, fld::NifMacControl_rxWrrWeight), 20u)
      << "no position";
}

TEST_F(VnNif, GlobalControlRecordRoundTrip) {
  put(fld::NifGlobalControl_timestampingEnable, 1);
  // The flags disableSupCrcChk = 1, txFifoRdThresholdEn = 0, txFifoRdPrefill4En = 1 and
  // macNum12Limit = 1, nested, then the loopback mask 0x0F0.
  const nif_mac_global_control set{{1, 0, 1, {1}}, 0x0F0};
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, &set), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_disableSupCrcChk), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_txFifoRdThresholdEn), 0u);
  EXPECT_EQ(get(fld::NifGlobalControl_txFifoRdPrefill4En), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_macNum12Limit), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_localLpbkEn), 0x0F0u);
  // The set reads the register first and keeps fields that are not in the record.
  EXPECT_EQ(get(fld::NifGlobalControl_timestampingEnable), 1u) << "the other fields kept";
  // Every member is seeded with 9, so each must be overwritten by the get.
  nif_mac_global_control got{{9, 9, 9, {9}}, 9};
  EXPECT_EQ(tev_nif_mac_get_global_control(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.flags.disableSupCrcChk, 1);
  EXPECT_EQ(got.flags.txFifoRdThresholdEn, 0);
  EXPECT_EQ(got.flags.txFifoRdPrefill4En, 1);
  EXPECT_EQ(got.flags.macNum12Limit, 1);
  EXPECT_EQ(got.localLpbkEn, 0x0F0u);

  // A flag too wide for its field leaves it as it was, unreported.
  const nif_mac_global_control wide{{1, 0, 2, {1}}, 0x0F0};
  // A prefill flag of 2 does not fit its field; it is skipped without an error, and the field
  // keeps its 1.
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, &wide), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_txFifoRdPrefill4En), 1u);

  // A failed read: the set writes nothing, the get hands back zeroes.
  watch();
  // Every read of the global control register fails from here on.
  kelfault::fail_always("asic_reg_read", reg::NifGlobalControl, kHw);
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, &set), kHw);
  EXPECT_EQ(writes_logged(), 0u);
  got = {{9, 9, 9, {9}}, 9};
  // A failed get still zeroes the whole record before returning the error.
  EXPECT_EQ(tev_nif_mac_get_global_control(0, 0, 0, &got), kHw);
  EXPECT_EQ(got.flags.disableSupCrcChk, 0);
  EXPECT_EQ(got.flags.macNum12Limit, 0);
  EXPECT_EQ(got.localLpbkEn, 0u);
  EXPECT_EQ(tev_nif_mac_get_global_control(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(VnNif, GlobalControlFieldsReadZeroAfterAFailure) {
  using accessor = tev_status (*)(u32, u32, u32, u32*, u32);
  // The last argument selects a write (1) or a read (0). Each row also checks that writing
  // macNum12Limit leaves macNumLimit at 0.
  const struct {
    accessor op;
    kel_field_ref field;
  } rows[] = {
      {tev_nif_global_control_txFifoRdThresholdEn, fld::NifGlobalControl_txFifoRdThresholdEn},
      {tev_nif_global_control_txFifoRdPrefill4En, fld::NifGlobalControl_txFifoRdPrefill4En},
      {tev_nif_global_control_macNum12Limit, fld::NifGlobalControl_macNum12Limit},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field.index);
    // The simulator is reset for each row, so one field's write cannot show up in the next row's
    // readback.
    zemsim_test::reset();
    u32 v = 1;
    EXPECT_EQ(row.op(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(row.field), 1u);
    v = 0;
    EXPECT_EQ(row.op(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 1u);
    kelfault::fail_nth("asic_reg_field_read", reg::NifGlobalControl, 1, kHw);
    v = 7;
    // A failed read returns the error and zeroes the output.
    EXPECT_EQ(row.op(0, 0, 0, &v, 0), kHw);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(row.op(0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  }
  // The other limit field is not this one's.
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 0u);
}

// Both port masks: bit n for port n, a port from 32 on has none.
TEST_F(VnNif, PortMasksSetAndClearOneBit) {
  using mask_op = tev_status (*)(u32 asic, u32 port, u32 enable);
  // The lambdas fit the two setters, whose argument lists differ, to one signature; being
  // captureless, they convert to the function pointer type.
  const struct {
    const char* what;
    mask_op op;
    kel_field_ref field;
  } masks[] = {
      {"local loopback", [](u32 a, u32 p, u32 e) { return tev_nif_mac_set_local_lpbk(a, 0, p, e); },
       fld::NifGlobalControl_localLpbkEn},
      {"NRU lane select", [](u32 a, u32 p, u32 e) { return tev_nif_mac_set_nif_nru_cfg_ctrl(a, 0, 0, p, e); },
       fld::NifNruConfigControl_nifConnectLaneSel},
  };
  for (const auto& m : masks) {
    SCOPED_TRACE(m.what);
    zemsim_test::reset();
    EXPECT_EQ(m.op(0, 3, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(m.op(0, 5, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(m.op(0, 3, 0), ERR_ASIC_SW_OK);
    // Setting ports 3 and 5 and then clearing port 3 leaves only bit 5: 0x20.
    EXPECT_EQ(get(m.field), 0x20u);
    // Port 12 would need a thirteenth bit, which the twelve-bit mask lacks, so the value is
    // reported as too wide.
    EXPECT_EQ(m.op(0, 12, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH) << "past the 12 bits";
    // From port 32 on there is no bit: the call succeeds and changes nothing, as the next line
    // shows.
    EXPECT_EQ(m.op(0, 40, 1), ERR_ASIC_SW_OK) << "no bit";
    EXPECT_EQ(get(m.field), 0x20u);
    // A failed read writes nothing: the other ports' bits stay.
    watch();
    // The setter reads the mask first; when that read fails it writes nothing, so the other ports'
    // bits stay.
    kelfault::fail_nth("asic_reg_field_read", m.field.reg, 1, kHw);
    EXPECT_EQ(m.op(0, 7, 1), kHw);
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(VnNif, MacControlRecordIsOneEntryWrite) {
  constexpr u32 kPort = 4;
  put(fld::NifMacControl_maxMtu, 9000, kPort);
  const nif_mac_control_settings s{0x2A, 0xFF, 1, 1, 0};
  watch();
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, kPort, &s), ERR_ASIC_SW_OK);
  // The whole record goes out as a single write of the MAC control entry.
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::NifMacControl});
  EXPECT_EQ(get(fld::NifMacControl_txFifoNumRemap, kPort), 0x2Au);
  EXPECT_EQ(get(fld::NifMacControl_striderDeferMode, kPort), 1u);
  EXPECT_EQ(get(fld::NifMacControl_transmitEn, kPort), 1u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 0u);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, kPort), 9000u);
  // A remap past its six bits is reported; the other fields are written.
  const nif_mac_control_settings wide{0x40, 0, 0, 0, 1};
  // 0x40 needs seven bits. The remap keeps 0x2A and the error is reported, yet receiveEn is still
  // written, to 1.
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, kPort, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifMacControl_txFifoNumRemap, kPort), 0x2Au);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, kPort), 1u);
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(VnNif, XlauiRateSetsTheTopFileMode) {
  EXPECT_EQ(tev_nif_set_pma_rate_XLAUI(0, 0, 0, 2), ERR_ASIC_SW_OK);
  // For port 2 the PMA rate becomes 5 and port02's top-file mode becomes 4; port03's mode is
  // untouched.
  EXPECT_EQ(get(fld::NifPmaControl_pmaRate, 2), 5u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_port02_geMode), 4u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_port03_geMode), 0u);

  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::NifPmaControl, 1, kHw);
  // When the PMA rate write fails, the top-file mode is never written, and an error naming the
  // port, asic and core is logged.
  EXPECT_EQ(tev_nif_set_pma_rate_XLAUI(0, 1, 0, 3), kHw);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnKvrntopRegfile), 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "tev_nif_set_pma_rate_XLAUI: pmaRateFailed for port 3 asic 0 core 1, "));
  kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnKvrntopRegfile, 1, kHw);
  // A failing top-file write is logged with its own message and gives the same status.
  EXPECT_EQ(tev_nif_set_pma_rate_XLAUI(0, 1, 0, 3), kHw);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "tev_nif_kvrn_top_port_ge_mode_XLAUIFailed for port 3 asic 0 core 1, "));
}

TEST_F(VnNif, CpeLinkFaultStates) {
  // Port 0 in state 1, port 5 in state 3, port 11 in state 2.
  const u32 faults = 0x1u | 0x3u << 10 | 0x2u << 22;
  plant(fld::NifKvrnCpeStatus_linkFaultStatus, faults);
  const struct {
    u32 port;
    tev_status status;
    u32 state;
  } rows[] = {{0, ERR_ASIC_SW_OK, 1},
              {5, ERR_ASIC_SW_OK, 3},
              {11, ERR_ASIC_SW_OK, 2},
              {12, ERR_ASIC_SW_OK, 0},  // its bits lie past the field
              {13, ERR_ASIC_SW_INVALID_PARAM, 0xEE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.port);
    watch();
    u32 state = 0xEE;
    EXPECT_EQ(tev_nif_mac_get_port_cpe_status(0, 0, row.port, &state), row.status);
    EXPECT_EQ(state, row.state);
    nif_cpe_status_record rec{{7, 7, 7, 7}};
    EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, row.port, &rec), row.status);
    if (row.status == ERR_ASIC_SW_OK) {
      // The record has four flags, and only the one indexed by the port's state is set.
      for (u32 s = 0; s < 4; ++s) EXPECT_EQ(rec.flag[s], s == row.state ? 1u : 0u) << s;
    } else {
      EXPECT_EQ(accesses_logged(), 0u);
    }
  }
  u32 all = 0;
  // The whole status word comes back unchanged; the port argument, 40 here, is not checked.
  EXPECT_EQ(tev_nif_get_kvrncpe_status(0, 0, 0, 40, &all), ERR_ASIC_SW_OK);
  EXPECT_EQ(all, faults);
  // A null record gives INVALID_PARAM, not NULL_PARAM.
  EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, 1, nullptr), ERR_ASIC_SW_INVALID_PARAM);

  // A failed read: the state reads 0, the record stays all zero, the whole word untouched.
  kelfault::fail_always("asic_reg_field_read", reg::NifKvrnCpeStatus, kHw);
  u32 state = 0xEE;
  EXPECT_EQ(tev_nif_mac_get_port_cpe_status(0, 0, 5, &state), kHw);
  EXPECT_EQ(state, 0u);
  nif_cpe_status_record rec{{7, 7, 7, 7}};
  EXPECT_EQ(tev_nif_mac_get_cpe_status(0, 0, 0, 5, &rec), kHw);
  for (u32 f : rec.flag) EXPECT_EQ(f, 0u);
  all = 0xEE;
  EXPECT_EQ(tev_nif_get_kvrncpe_status(0, 0, 0, 5, &all), kHw);
  // A failed read leaves the whole-word output untouched, while the per-port state and the record
  // are zeroed.
  EXPECT_EQ(all, 0xEEu);
}

TEST_F(VnNif, NruControlRefusesAnEmptySelection) {
  for (u32 write : {0u, 1u}) {
    watch();
    // An empty lane selection is refused as NULL_PARAM before any access, in both read and write
    // mode.
    EXPECT_EQ(tev_nif_nru_control_config(0, 0, 0, 0, write), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
  }
  EXPECT_EQ(tev_nif_nru_control_config(0, 0, 0, 0x801, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifNruConfigControl_nifConnectLaneSel), 0x801u);
  watch();
  // In read mode nothing is written and the selection planted by the write stays.
  EXPECT_EQ(tev_nif_nru_control_config(0, 0, 0, 0x3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(get(fld::NifNruConfigControl_nifConnectLaneSel), 0x801u);
}

TEST_F(VnNif, StartUpDefaultsInTheirOrder) {
  // Listed in write order: the test near the end shows the second write is the prefill's.
  const kel_field_ref global[] = {fld::NifGlobalControl_disableSupCrcChk,
                                  fld::NifGlobalControl_txFifoRdPrefill4En,
                                  fld::NifGlobalControl_txFifoRdThresholdEn};
  watch();
  EXPECT_EQ(tev_nif_asic_init(0, 0, 0), ERR_ASIC_SW_OK);
  // With the last argument 0, only the three flags of global are written; macNum12Limit stays 0.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifGlobalControl), 3u);
  for (const kel_field_ref& f : global) EXPECT_EQ(get(f), 1u) << f.index;
  EXPECT_EQ(get(fld::NifGlobalControl_macNum12Limit), 0u);
  EXPECT_EQ(get(fld::NifSupContextNum_txSupContextNum), 56u);
  const std::vector<ZemsimAccess> writes = zemsim_test::logged_writes();
  ASSERT_EQ(writes.size(), 4u);
  // Four writes in all, the context number 56 last.
  EXPECT_EQ(writes.back().address, addr(reg::NifSupContextNum)) << "the context number last";

  // With the last argument 1, macNum12Limit is also set, making four global control writes, while
  // macNumLimit stays 0.
  EXPECT_EQ(tev_nif_asic_init(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_macNum12Limit), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 0u);

  // A failed first write: the other settings are still made, the context number is not.
  zemsim_test::reset();
  watch();
  // The first write fails, yet the three global writes after it are still made. The context number
  // is not written, and the failure is the result.
  kelfault::fail_nth("asic_reg_field_write", reg::NifGlobalControl, 1, kHw);
  EXPECT_EQ(tev_nif_asic_init(0, 0, 1), kHw);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifGlobalControl), 4u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSupContextNum), 0u);
  EXPECT_EQ(get(fld::NifGlobalControl_txFifoRdThresholdEn), 1u);
  // The order: the second write is the prefill's.
  zemsim_test::reset();
  // The second write fails, so only the prefill flag stays 0.
  kelfault::fail_nth("asic_reg_field_write", reg::NifGlobalControl, 2, kHw);
  EXPECT_EQ(tev_nif_asic_init(0, 0, 0), kHw);
  const u64 after[] = {get(global[0]), get(global[1]), get(global[2])};
  EXPECT_EQ(after[0], 1u);
  EXPECT_EQ(after[1], 0u);
  EXPECT_EQ(after[2], 1u);
}

TEST_F(VnNif, PauseQuantaByClock) {
  const struct {
    u32 clock;
    tev_status status;
    u32 quanta;
  } rows[] = {{0, ERR_ASIC_SW_OK, 32},           {4, ERR_ASIC_SW_OK, 96},
              {7, ERR_ASIC_SW_OK, 144},          {5, ERR_ASIC_SW_INVALID_PARAM, 0},
              {6, ERR_ASIC_SW_INVALID_PARAM, 0}, {8, ERR_ASIC_SW_INVALID_PARAM, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.clock);
    zemsim_test::reset();
    poke(reg::NifPauseTimerControl, 0, 0, 0xFFFFFFFF);
    watch();
    EXPECT_EQ(tev_qim_nif_pause_timer_control_init(0, 0, row.clock), row.status);
    if (row.status != ERR_ASIC_SW_OK) {
      EXPECT_EQ(accesses_logged(), 0u);
      continue;
    }
    EXPECT_EQ(writes_logged(), 1u);
    // The register is written whole, not read and modified, so the planted ones disappear. For
    // clock 0: 64 | 32 << 9 | 32 << 17 = 4210752.
    EXPECT_EQ(word(reg::NifPauseTimerControl), (2 * row.quanta) | row.quanta << 9 | row.quanta << 17)
        << "the other bits cleared";
    EXPECT_EQ(get(fld::NifPauseTimerControl_pauseQuantaTimerSpeedCG), row.quanta);
    EXPECT_EQ(get(fld::NifPauseTimerControl_pauseQuantaTimerSpeedXLG), row.quanta);
    EXPECT_EQ(get(fld::NifPauseTimerControl_pauseQuantaTimerSpeed), 2 * row.quanta);
  }
}

TEST_F(VnNif, EpfFifoDepthBySpeed) {
  const struct {
    u32 speed;
    u32 size;
  } rows[] = {{1, 4}, {2, 16}, {40, 16}, {41, 48}, {100, 48}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    EXPECT_EQ(tev_dp_set_epf_nif_fifo_depth(0, 0, 0, 3, row.speed), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EpfNifPortFifoDepth_size, 3), row.size);
    // The last context has no fixed depth here.
    EXPECT_EQ(tev_dp_set_epf_nif_fifo_depth(0, 0, 0, 56, row.speed), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EpfNifPortFifoDepth_size, 56), row.size);
  }
}

TEST_F(VnNif, I2cResetsBesideTheClockOverrides) {
  const u32 on = 1;
  EXPECT_EQ(tev_i2c_remap_ip_reset(0, 10, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(fld::BspI2cClkOutEnOverride_i2cIpReset_10.index, 14);
  EXPECT_EQ(get(fld::BspI2cClkOutEnOverride_i2cIpReset_10), 1u);
  EXPECT_EQ(word(reg::BspI2cClkOutEnOverride), 1u << 14);
  EXPECT_EQ(tev_i2c_remap_ip_reset(0, 0, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::BspI2cClkOutEnOverride_i2cIpReset_0), 1u);
  watch();
  // Id 12 returns OK without any access, and a null value gives NULL_PARAM without any access
  // either.
  EXPECT_EQ(tev_i2c_remap_ip_reset(0, 12, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_i2c_remap_ip_reset(0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
