// NIF MAC control: position accessors, property operations, reset pulses,
// enables, loopbacks, pause reaction, EEE capability and the stubs.
#include <optional>

#include "ports/ports_fixture.h"
#include "tev_variant.h"

namespace {

using zemsim_test::write;
using accessor = tev_status (*)(u32, u32, u32, u32*, u32);

class NifMac : public Ports {};

// One row maps an accessor and position number to the field it reaches, or to nullopt when that
// position is refused.
struct position_row {
  accessor a;
  u32 position;
  std::optional<kel_field_ref> field;  // none: refused
};
// Rows probe both ends and the gaps of each numbering. For MAC control, positions 0, 10, 18 and 20
// are refused, while 4, 7, 9, 15 and 19 map to fields.
const position_row kPositions[] = {
    {_tev_nif_mac_control_field, 0, std::nullopt},
    {_tev_nif_mac_control_field, 4, fld::NifMacControl_maxMtu},
    {_tev_nif_mac_control_field, 7, fld::NifMacControl_receiveEn},
    {_tev_nif_mac_control_field, 9, fld::NifMacControl_receiveIpg2},
    {_tev_nif_mac_control_field, 10, std::nullopt},
    {_tev_nif_mac_control_field, 15, fld::NifMacControl_transmitEn},
    {_tev_nif_mac_control_field, 18, std::nullopt},
    {_tev_nif_mac_control_field, 19, fld::NifMacControl_userElamEn},
    {_tev_nif_mac_control_field, 20, std::nullopt},
    {_tev_nif_autoneg_control_field, 0, fld::NifAutoNegControl_advertiseFullDuplex},
    {_tev_nif_autoneg_control_field, 5, std::nullopt},
    {_tev_nif_autoneg_control_field, 6, fld::NifAutoNegControl_advertiseReserved3},
    {_tev_nif_autoneg_control_field, 12, fld::NifAutoNegControl_swMode},
    {_tev_nif_autoneg_control_field, 14, fld::NifAutoNegControl_tbiMode},
    {_tev_nif_autoneg_control_field, 15, std::nullopt},
    {_tev_nif_debug_control_field, 4, fld::NifDebugControl_debugPayloadLength},
    // The manual's numbering, not the name order of the field list.
    {_tev_nif_debug_control_field, 6, fld::NifDebugControl_olvdFrameLoopback},
    {_tev_nif_debug_control_field, 7, std::nullopt},
    {_tev_nif_debug_control_field, 8, fld::NifDebugControl_insertEgressIdle},
    {_tev_nif_debug_control_field, 9, fld::NifDebugControl_insertIngressIdle},
    {_tev_nif_debug_control_field, 10, fld::NifDebugControl_macNearEndLoopback},
    {_tev_nif_debug_control_field, 11, fld::NifDebugControl_pcsFarEndLoopback},
    {_tev_nif_debug_control_field, 12, std::nullopt},
};

// For each row, 1 is written at port 5 and read back, and port 4's entry must stay 0. A refused
// position returns ERR_ASIC_SW_INVALID_PARAM for both write and read, with no write logged and the
// output left at 0x55.
TEST_F(NifMac, PositionAccessors) {
  constexpr u32 kPort = 5;
  for (const auto& row : kPositions) {
    // The KVRN MACs serve 18 (tev_vn_test).
    if (tev_variant_kvrn_mac_control && row.a == _tev_nif_mac_control_field && row.position == 18) continue;
    SCOPED_TRACE(testing::Message() << "register " << (row.field ? row.field->reg : 0) << " position "
                                    << row.position);
    zemsim_test::reset();
    u32 value = 1;
    watch();
    const tev_status wrote = row.a(0, kPort, row.position, &value, 1);
    // Even a refused position costs one register read, so the entry is read before the position is
    // checked.
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 1u) << "the entry is read first";
    if (!row.field) {
      EXPECT_EQ(wrote, ERR_ASIC_SW_INVALID_PARAM);
      EXPECT_EQ(writes_logged(), 0u);
      value = 0x55;
      EXPECT_EQ(row.a(0, kPort, row.position, &value, 0), ERR_ASIC_SW_INVALID_PARAM);
      EXPECT_EQ(value, 0x55u);
      continue;
    }
    EXPECT_EQ(wrote, ERR_ASIC_SW_OK);
    EXPECT_EQ(get(*row.field, kPort), 1u);
    EXPECT_EQ(get(*row.field, kPort - 1), 0u);
    // Rewriting the field from the fixture side means the read below returns a value set
    // independently of the accessor's own write.
    put(*row.field, 0, kPort);
    put(*row.field, 1, kPort);
    value = 0x55;
    EXPECT_EQ(row.a(0, kPort, row.position, &value, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(value, 1u);
  }
}

// A write through position 4 is a read-modify-write of port 3's entry: transmitIpg 12 and
// receiveIpg1 8 survive the new maxMtu.
TEST_F(NifMac, AccessorWriteKeepsTheOtherFields) {
  put(fld::NifMacControl_transmitIpg, 12, 3);
  put(fld::NifMacControl_receiveIpg1, 8, 3);
  u32 mtu = 9216;
  EXPECT_EQ(_tev_nif_mac_control_field(0, 3, 4, &mtu, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, 3), 9216u);
  EXPECT_EQ(get(fld::NifMacControl_transmitIpg, 3), 12u);
  EXPECT_EQ(get(fld::NifMacControl_receiveIpg1, 3), 8u);
  // A failed read writes nothing; a value too wide is set and written as the access layer allows.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(_tev_nif_mac_control_field(0, 3, 4, &mtu, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The failed read stops the call before any write reaches the shim.
  EXPECT_EQ(writes_logged(), 0u);
}

// Each property operation writes and reads one NifMacControl field. A failed read, a value of
// 0x10000 and port 200 all come back as one status per operation: ERR_ASIC_SW_PARAM for three of
// them and ERR_ASIC_SW_INVALID_PARAM for rx_wrr_weight.
TEST_F(NifMac, PropertyOperationsFoldFailures) {
  using property_fn = tev_status (*)(u32, u32, u32, u32, u32*, u32);
  const struct {
    const char* what;
    property_fn op;
    kel_field_ref field;
    u32 value;
    tev_status failure;
  } rows[] = {
      {"tx_enable", tev_nif_mac_tx_enable, fld::NifMacControl_transmitEn, 1, ERR_ASIC_SW_PARAM},
      {"rx_enable", tev_nif_mac_rx_enable, fld::NifMacControl_receiveEn, 1, ERR_ASIC_SW_PARAM},
      {"max_mtu", tev_nif_mac_max_mtu, fld::NifMacControl_maxMtu, 9000, ERR_ASIC_SW_PARAM},
      {"rx_wrr_weight", tev_nif_mac_rx_wrr_weight, fld::NifMacControl_rxWrrWeight, 7,
       ERR_ASIC_SW_INVALID_PARAM},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    zemsim_test::reset();
    u32 v = row.value;
    // VN has no rxWrrWeight, so even an in-range write at port 2 returns the failure status.
    if (kVariant == variant::VN && row.field.index == fld::NifMacControl_rxWrrWeight.index) {
      EXPECT_EQ(row.op(0, 0, 0, 2, &v, 1), row.failure) << "no such field in this variant";
      continue;
    }
    // The port is cut to 16 bits.
    EXPECT_EQ(row.op(0, 0, 0, 0x10002, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(row.field, 2), row.value);
    v = 0;
    EXPECT_EQ(row.op(0, 0, 0, 2, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, row.value);
    // Only the first read is armed. The width and port-range failures below happen with no fault
    // pending.
    kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(row.op(0, 0, 0, 2, &v, 0), row.failure);
    v = 0x10000;  // wider than any of the fields
    EXPECT_EQ(row.op(0, 0, 0, 2, &v, 1), row.failure);
    EXPECT_EQ(row.op(0, 0, 0, 200, &v, 0), row.failure) << "past the register's entries";
  }
  u32 mtu = 1500;
  // Writes 1500 into port 4's maxMtu; the trailing 0xFFFF does not stop it.
  EXPECT_EQ(tev_nif_set_mac_mtu(0, 0, 0, 4, &mtu, 1, 0xFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, 4), 1500u);
}

// A read stores the flag as 0 or 1 in the u8 (0x7F becomes 1). Writing 0 clears only that field,
// and a value of 2 is refused. A failed read is reported as ERR_ASIC_SW_PARAM and leaves the
// output at 0x7F.
TEST_F(NifMac, OlvdFrameLoopbackIsAFlag) {
  put(fld::NifDebugControl_olvdFrameLoopback, 1, 9);
  u8 on = 0x7F;
  EXPECT_EQ(tev_nif_mac_olvdframe_loopback(0, 0, 0, 9, &on, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(on, 1);
  on = 0;
  EXPECT_EQ(tev_nif_mac_olvdframe_loopback(0, 0, 0, 9, &on, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifDebugControl_olvdFrameLoopback, 9), 0u);
  EXPECT_EQ(get(fld::NifDebugControl_insertEgressIdle, 9), 0u);
  on = 2;
  EXPECT_EQ(tev_nif_mac_olvdframe_loopback(0, 0, 0, 9, &on, 1), ERR_ASIC_SW_PARAM);
  kelfault::fail_nth("asic_reg_read", reg::NifDebugControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  on = 0x7F;
  EXPECT_EQ(tev_nif_mac_olvdframe_loopback(0, 0, 0, 9, &on, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(on, 0x7F);
}

// Each call writes portReset twice. With one_port 1, the first value is the prior contents plus
// the port's bit and the second restores the prior contents; port 5 gives others | 0x20, then
// others. With one_port 0, all 54 low bits are set and then all bits cleared, whatever the port
// number.
TEST_F(NifMac, SoftResetPulses) {
  // Bits 0, 5 and 54 are clear, so setting each row's bit changes the written value.
  const u64 others = 0x0015AA00F0F0C0ull;  // bits 0, 5 and 54 clear
  struct row {
    u32 port, one_port;
    std::vector<u64> written;  // portReset values in order
  };
  const row rows[] = {
      {5, 1, {others | 1u << 5, others}},     {0, 1, {others | 1, others}},
      {54, 1, {others | 1ull << 54, others}}, {5, 0, {(1ull << 54) - 1, 0}},
      {99, 0, {(1ull << 54) - 1, 0}},  // the port does not count
  };
  const u32 a = addr(reg::NifPortResetControl);
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "port " << r.port << " one " << r.one_port);
    // Bit 54 does not exist on VN, so the port-54 row is skipped there.
    if (r.port == 54 && r.one_port && kVariant == variant::VN) continue;  // 54 reset bits there
    put(fld::NifPortResetControl_portReset, others);
    watch();
    EXPECT_EQ(tev_nif_mac_soft_reset(0, 0, 0, r.port, r.one_port), ERR_ASIC_SW_OK);
    // portReset: low 32 bits in word 1, the upper 23 in bits 0 to 22 of word 0.
    std::vector<u64> written;
    u64 high = 0, low = 0;
    bool got_high = false, got_low = false;
    for (const ZemsimAccess& w : zemsim_test::logged_writes()) {
      // Word 0 is masked to 23 bits, so bits outside the field in that word do not enter the
      // comparison.
      if (w.address == a) high = w.value & 0x7FFFFF, got_high = true;
      if (w.address == a + 4) low = w.value, got_low = true;
      if (got_high && got_low) {
        written.push_back(high << 32 | low);
        got_high = got_low = false;
      }
    }
    EXPECT_EQ(written, r.written);
  }
}

// Every failure yields exactly one error-level trace naming the step, port, asic 0 and core 1.
// One-port mode reads first, then writes twice. All-ports mode traces its first write as
// NIF_PORT_RST_CTRL_FLAG and its second as 1 << portReset.
TEST_F(NifMac, SoftResetFailuresAreTraced) {
  const struct {
    u32 port, one_port;
    const char* op;
    unsigned nth;
    tev_status status;
    unsigned writes;  // field writes reaching the shim
    const char* text;
  } rows[] = {
      {5, 1, "asic_reg_field_read", 1, ERR_ASIC_HW_DEVICE_ACCESS, 0,
       "tev_nif_mac_soft_reset: read portResetFailed for port 5 asic 0 core 1, "},
      {5, 1, "asic_reg_field_write", 1, ERR_ASIC_HW_DEVICE_ACCESS, 1,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 5 asic 0 core 1, "},
      {5, 1, "asic_reg_field_write", 2, ERR_ASIC_HW_DEVICE_ACCESS, 2,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 5 asic 0 core 1, "},
      {5, 0, "asic_reg_field_write", 1, ERR_ASIC_HW_DEVICE_ACCESS, 1,
       "tev_nif_mac_soft_reset: write NIF_PORT_RST_CTRL_FLAGFailed for port 5 asic 0 core 1, "},
      {5, 0, "asic_reg_field_write", 2, ERR_ASIC_HW_DEVICE_ACCESS, 2,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 5 asic 0 core 1, "},
      // Ports past the field: refused by the access layer, or without a bit at all.
      {60, 1, nullptr, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 1,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 60 asic 0 core 1, "},
      {64, 1, nullptr, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 64 asic 0 core 1, "},
      {200, 1, nullptr, 0, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0,
       "tev_nif_mac_soft_reset: write 1 << portResetFailed for port 200 asic 0 core 1, "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    vtlog_clear();
    watch();
    if (row.op) kelfault::fail_nth(row.op, reg::NifPortResetControl, row.nth, row.status);
    EXPECT_EQ(tev_nif_mac_soft_reset(0, 1, 0, row.port, row.one_port), row.status);
    // The count includes a write that fails, e.g. the second-write row counts 2.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifPortResetControl), row.writes);
    const auto records = vtlog_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, row.text);
    EXPECT_EQ(records[0].level, VTLOG_ERROR);
  }
  // The trace gate.
  tev_platform_error_enabled = 0;
  vtlog_clear();
  kelfault::fail_nth("asic_reg_field_read", reg::NifPortResetControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_soft_reset(0, 1, 0, 5, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  tev_platform_error_enabled = 1;
  EXPECT_TRUE(vtlog_records().empty());
}

TEST_F(NifMac, EnablesAndSingleFieldWriters) {
  EXPECT_EQ(tev_nif_mac_rx_en(0, 0, 0, 7, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 7), 1u);
  vtlog_clear();
  kelfault::fail_nth("asic_reg_field_write", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mac_rx_en(0, 1, 0, 7, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  // The trace names tev_nif_mac_rx_enable and receiveEn even though tev_nif_mac_rx_en was called.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "tev_nif_mac_rx_enable: receiveEnFailed for port 7 asic 0 core 1, "));

  // Transmit and receive together: maxMtu and the defer mode are set whatever enable says.
  put(fld::NifMacControl_transmitIpg, 12, 8);
  put(fld::NifMacControl_transmitEn, 1, 8);
  put(fld::NifMacControl_receiveEn, 1, 8);
  watch();
  // With enable 0, one register write of NifMacControl sets maxMtu 16384 and striderDeferMode 1,
  // clears both enables, and keeps transmitIpg 12.
  EXPECT_EQ(tev_nif_mac_tx_rx_en(0, 0, 8, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifMacControl), 1u);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, 8), 16384u);
  EXPECT_EQ(get(fld::NifMacControl_striderDeferMode, 8), 1u);
  EXPECT_EQ(get(fld::NifMacControl_transmitEn, 8), 0u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 8), 0u);
  EXPECT_EQ(get(fld::NifMacControl_transmitIpg, 8), 12u);
  // 2 does not fit the enable fields, and the width error comes back after the write.
  EXPECT_EQ(tev_nif_mac_tx_rx_en(0, 0, 8, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH) << "written anyway";
  watch();
  kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed read of NifMacControl ends the call before any write.
  EXPECT_EQ(tev_nif_mac_tx_rx_en(0, 0, 8, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  EXPECT_EQ(tev_nif_mac_set_near_end_loopback(0, 0, 0, 11, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifDebugControl_macNearEndLoopback, 11), 1u);
  EXPECT_EQ(tev_nif_set_rx_pause_reaction_mode(0, 0, 0, 11, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifPauseControl_rxPauseReactionMode, 11), 3u);
  // rxPauseReactionMode takes 3, but 4 is past its width.
  EXPECT_EQ(tev_nif_set_rx_pause_reaction_mode(0, 0, 0, 11, 4), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

// A null output is refused before any access. Otherwise the answer follows lpiModeEn (0, then 1
// once put). A failed field read returns the error and sets the output to 0.
TEST_F(NifMac, EeeCapability) {
  watch();
  EXPECT_EQ(tev_nif_port_eee_get_capability(0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  u8 capable = 9;
  EXPECT_EQ(tev_nif_port_eee_get_capability(0, 0, 3, &capable), ERR_ASIC_SW_OK);
  EXPECT_EQ(capable, 0);
  put(fld::NifMacControl_lpiModeEn, 1, 3);
  EXPECT_EQ(tev_nif_port_eee_get_capability(0, 0, 3, &capable), ERR_ASIC_SW_OK);
  EXPECT_EQ(capable, 1);
  kelfault::fail_nth("asic_reg_field_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_port_eee_get_capability(0, 0, 3, &capable), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(capable, 0) << "not capable when the read failed";
}

TEST_F(NifMac, StubsTouchNothing) {
  using stub_fn = tev_status (*)(u32, u32, u32, u32, u32);
  const stub_fn stubs[] = {
      tev_nif_set_mac_max_mtu_portspeed, tev_nif_rx_portmap_init,       tev_mac_fec_config,
      tev_nif_set_sli_default_settings,  tev_nif_get_mac_offset,        tev_nif_tx_portmap_endis,
      tev_nif_tx_contextmap_endis,       tev_nif_set_tx_contextmap_only};
  watch();
  // All eight stubs return OK for out-of-range arguments, and accesses_logged stays at 0.
  for (stub_fn stub : stubs) EXPECT_EQ(stub(7, 1, 0xFFFFFFFF, 999, 2), ERR_ASIC_SW_OK);
  // The KVRN MAC enables are VN's own (tested there).
  if (kVariant != variant::VN) {
    EXPECT_EQ(tev_nif_mackvrn_enadis_txrx(7, 1, 0xFFFFFFFF, 999, 2), ERR_ASIC_SW_OK);
  }
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
