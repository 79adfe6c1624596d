// Stack SerDes registers of the VN ASIC: channel registers by number with the
// masked write, channel selection, control and status, clock test and macro
// controls, PRBS, and the operations without hardware work. The other
// variants' databases lack the registers: every access is refused there.
#include <algorithm>
#include <string>

#include "regdb_families.h"
#include "stacking/stacking_fixture.h"

namespace {

// vn() tells whether the build targets the VN variant. The other variants' databases lack these
// registers, so the tests expect refusals there.
class SifSerdesChannel : public Stacking {
 protected:
  static bool vn() { return kVariant == variant::VN; }
};

using accessor = tev_status (*)(u32, u32, u32, u32*, u32);

// Channel register n is the field whose name ends in n: its index is the
// name's place in text order.
TEST_F(SifSerdesChannel, ChannelRegisterIndexesFollowTheNamesInTextOrder) {
  // The numbers 0 to 127 are sorted as strings. For example, "2" comes after "0", "1", "10" to
  // "19" and "100" to "127", which puts it at position 40. "127" sits at position 32.
  std::vector<std::string> names;
  for (u32 n = 0; n < 128; ++n) names.push_back(std::to_string(n));
  std::sort(names.begin(), names.end());
  const auto& regs = fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_N;
  for (u32 n = 0; n < 128; ++n) {
    // The distance from begin() to the position found by std::find is the expected field index for
    // channel n.
    const auto at = std::find(names.begin(), names.end(), std::to_string(n)) - names.begin();
    EXPECT_EQ(regs[n].index, at) << n;
  }
  EXPECT_EQ(regs[2].index, 40u);
  EXPECT_EQ(regs[127].index, 32u);
}

TEST_F(SifSerdesChannel, MaskedWriteAndReadBack) {
  if (!vn()) {
    // On other variants, both the write and the get are refused with ERR_ASIC_SW_REG_INVALID, and
    // the get zeroes the output (9 becomes 0).
    const serdes_channel_reg_request r{10, 1, 0xFFFF};
    u32 v = 9;
    EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &r), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(tev_sif_serdes_channel_register_get(0, 0, 0, &r, &v), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(v, 0u);
    return;
  }
  const auto& regs = fld::SifSerdesChannelRegisters_sifSerdesChannelRegister_N;
  // Every register lands in its own word.
  for (u32 n = 0; n < 128; ++n) {
    const serdes_channel_reg_request r{n, 0x1000 + n, 0xFFFF};
    ASSERT_EQ(tev_sif_serdes_channel_register_write(0, &r), ERR_ASIC_SW_OK) << n;
  }
  // Channel n's value 0x1000 + n lands in word n of the image, even though its field index follows
  // text order.
  for (u32 n = 0; n < 128; ++n) EXPECT_EQ(word(reg::SifSerdesChannelRegisters, 0, n), 0x1000 + n) << n;

  put(regs[10], 0xAABBCCDD);
  // With mask 0x00FF only the low byte changes: 0xAABBCCDD becomes 0xAABBCC44. With mask 0xFFFF
  // all 32 bits are replaced by 0x11223344.
  const serdes_channel_reg_request low{10, 0x11223344, 0x00FF};
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &low), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(regs[10]), 0xAABBCC44u);
  const serdes_channel_reg_request whole{10, 0x11223344, 0xFFFF};
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &whole), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(regs[10]), 0x11223344u);

  // A failed read of the masked write writes nothing.
  watch();
  // The masked write reads the register first, so failing that read leaves nothing written.
  kelfault::fail_nth("asic_reg_field_read", reg::SifSerdesChannelRegisters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &low), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // The debug trace shows the value read back.
  tev_platform_debug_enabled = 1;
  // Register 7 holds 0x1007 from the loop. Writing 0xFF under mask 0xFF gives 0x10FF, which is the
  // value the trace reports.
  const serdes_channel_reg_request seven{7, 0xFF, 0xFF};
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &seven), ERR_ASIC_SW_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "for register 7, writing 0xff, getting 0x10ff"));

  u32 v = 9;
  // 128 is one past the last channel. The get leaves v at 9, and the write refuses both this
  // request and a null one.
  const serdes_channel_reg_request bad{128, 0, 0};
  EXPECT_EQ(tev_sif_serdes_channel_register_get(0, 0, 0, &bad, &v), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(v, 9u);
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, &bad), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_sif_serdes_channel_register_write(0, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  kelfault::fail_nth("asic_reg_field_read", reg::SifSerdesChannelRegisters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A hardware failure on get zeroes v, whereas a bad index leaves v untouched.
  EXPECT_EQ(tev_sif_serdes_channel_register_get(0, 0, 0, &seven, &v), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(v, 0u);
}

TEST_F(SifSerdesChannel, Accessors) {
  const struct {
    accessor op;
    kel_field_ref f;
    u32 max;
    // Every other row uses entry 0.
    u32 entry;  // the channel of the per-channel accessors
  } rows[] = {
      {tev_sif_serdes_channel_select_encode, fld::SifSerdesChannelSelect_channelEncode, 31, 0},
      {tev_sif_serdes_channel_select_0, fld::SifSerdesChannelSelect_serdesSelect_0, 1, 0},
      {tev_sif_serdes_channel_select_DS, fld::SifSerdesChannelSelect_serdesSelect_DS, 1, 0},
      {tev_sif_serdes_channel_control_bitSlip, fld::SifSerdesChannelControl_BITSLIP, 1, 11},
      {tev_sif_serdes_channel_control_txOE, fld::SifSerdesChannelControl_TXOE, 1, 4},
      {tev_sif_serdes_channel_control_tx_speed, fld::SifSerdesChannelControl_TXSPEED, 3, 4},
      {tev_sif_serdes_hss_dft_control_rx_clk_div2or4, fld::SifSerdesHssDftControl_RxCkDiv2or4, 3, 0},
      {tev_sif_serdes_hss_dft_control_rx_bit0, fld::SifSerdesHssDftControl_RxCkDivBit0, 3, 0},
      {tev_sif_serdes_hss_dft_control_rx_bit1, fld::SifSerdesHssDftControl_RxCkDivBit1, 3, 0},
      {tev_sif_serdes_hss_dft_control_rx_bypass, fld::SifSerdesHssDftControl_RxCkDivOrBypass, 3, 0},
      {tev_sif_serdes_hss_dft_control_rx_clk_sel, fld::SifSerdesHssDftControl_RxCkSel, 255, 0},
      {tev_sif_serdes_macro_control_clock_select, fld::SifSerdesMacroControl_CLK_SEL, 3, 0},
      {tev_sif_serdes_macro_control_grstb, fld::SifSerdesMacroControl_GRSTB, 1, 0},
      {tev_sif_serdes_macro_control_macropwrd, fld::SifSerdesMacroControl_MACROPWRD, 1, 0},
      {tev_sif_serdes_prbs_control, fld::SifSerdesPrbsControl_controlField, 0xFFFFFFFF, 0},
      {tev_sif_serdes_prbs_lane, fld::SifSerdesPrbsLane_enableField, 0x3FFF, 0},
      {tev_sif_serdes_prbs_macrosel, fld::SifSerdesPrbsMacroSel_selMod, 7, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.f.reg << "." << r.f.index);
    u32 v = r.max;
    if (!vn()) {
      // On other variants both directions are refused with ERR_ASIC_SW_PARAM.
      EXPECT_EQ(r.op(0, 0, r.entry, &v, 1), ERR_ASIC_SW_PARAM);
      EXPECT_EQ(r.op(0, 0, r.entry, &v, 0), ERR_ASIC_SW_PARAM);
      continue;
    }
    ASSERT_EQ(r.op(0, 0, r.entry, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f, r.entry), r.max);
    v = 0;
    EXPECT_EQ(r.op(0, 0, r.entry, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.max);
    // A full-width field has no out-of-range value to try, because max + 1 would wrap around to 0.
    if (r.max != 0xFFFFFFFF) {
      v = r.max + 1;
      EXPECT_EQ(r.op(0, 0, r.entry, &v, 1), ERR_ASIC_SW_PARAM);
      // The refused value leaves the field at its maximum.
      EXPECT_EQ(get(r.f, r.entry), r.max);
    }
  }
}

TEST_F(SifSerdesChannel, StatusIsReadOnly) {
  const struct {
    accessor op;
    kel_field_ref f;
    u32 entry;
  } rows[] = {
      {tev_sif_serdes_channel_status_eye_scan, fld::SifSerdesChannelStatus_EYESCAN_DONE, 3},
      {tev_sif_serdes_channel_status_los, fld::SifSerdesChannelStatus_LOS, 11},
      {tev_sif_serdes_channel_status_rxBistErr, fld::SifSerdesChannelStatus_RXBISTERR, 0},
      {tev_sif_serdes_channel_status_training_Done, fld::SifSerdesChannelStatus_TRAINING_DONE, 5},
      {tev_sif_serdes_channel_status_training_Fail, fld::SifSerdesChannelStatus_TRAINING_FAIL, 6},
      {tev_sif_serdes_channel_status_txBistErr, fld::SifSerdesChannelStatus_TXBISTERR, 7},
      {tev_sif_serdes_macro_status_loss_of_ringclock, fld::SifSerdesMacroStatus_LOSSOFRINGCLK, 0},
      {tev_sif_serdes_macro_status_pll_out_of_lock, fld::SifSerdesMacroStatus_PLLOUTOFLOCK, 0},
      {tev_sif_serdes_prbs_status, fld::SifSerdesPrbsStatus_statusField, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.f.reg << "." << r.f.index);
    // The value is planted only on VN, because the register does not exist on the other variants.
    if (vn()) plant(r.f, 1, r.entry);
    watch();
    u32 v = 0;
    // Writes to status fields are refused before any register access is made.
    EXPECT_EQ(r.op(0, 0, r.entry, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(r.op(0, 0, r.entry, &v, 0), vn() ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM);
    EXPECT_EQ(v, vn() ? 1u : 0u);
  }
}

TEST_F(SifSerdesChannel, PrbsDirectionReadsAsOneOrZero) {
  // This accessor takes a u8 rather than a u32 value.
  u8 v = 1;
  if (!vn()) {
    EXPECT_EQ(tev_sif_serdes_prbs_rx_or_tx_bar(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
    return;
  }
  EXPECT_EQ(tev_sif_serdes_prbs_rx_or_tx_bar(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  v = 7;
  EXPECT_EQ(tev_sif_serdes_prbs_rx_or_tx_bar(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
  // v was set to 7 before the read, so a result of 1 shows the field's value was stored.
  EXPECT_EQ(v, 1u);
  v = 2;
  // 2 is refused, and the field keeps 1.
  EXPECT_EQ(tev_sif_serdes_prbs_rx_or_tx_bar(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::SifSerdesPrbsRxOrTxBar_pickRx), 1u);
}

// Without hardware work, except the stack SerDes window of ORVEN.
TEST_F(SifSerdesChannel, StubsAndTheWindow) {
  // These operations succeed without any register access, even when given a null pointer.
  watch();
  u32 v = 0xEE;
  EXPECT_EQ(tev_write_SifSerdesTxEnCtrl(0, 0, 0xFFFFFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_scratch_access(7, 1, 2, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_scratch_access(0, 0, 0, nullptr, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  // Outside ORVEN the window calls are stubs too: the read leaves v at 0xEE and no access is
  // logged.
  if (kVariant != variant::ORVEN) {
    EXPECT_EQ(tev_write_SifSerdesAccAddrReg(0, 0, 0x1234), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_write_SifSerdesAccCtlReg(0, 0, 0x5678), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_read_SifSerdesAccCtlReg(0, 0, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0xEEu);
    EXPECT_EQ(accesses_logged(), 0u);
    return;
  }
  EXPECT_EQ(tev_write_SifSerdesAccAddrReg(0, 0, 0x1234), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_write_SifSerdesAccCtlReg(0, 0, 0x5678), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifSerdesAccAddrReg), 0x1234u);
  EXPECT_EQ(word(reg::SifSerdesAccCtlReg), 0x5678u);
  EXPECT_EQ(tev_read_SifSerdesAccCtlReg(0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x5678u);
  kelfault::fail_nth("asic_reg_read", reg::SifSerdesAccCtlReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 1;
  // A failed window read returns the hardware code and leaves v unchanged.
  EXPECT_EQ(tev_read_SifSerdesAccCtlReg(0, 0, &v), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(v, 1u);
}

}  // namespace
