// The VN driver's NIF SerDes PRBS accessors and channel-register window.
#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

// Each PRBS accessor runs through one table row of label, function and field: the fixture plants a
// field value, calls the accessor, and checks the byte returned and the register word left behind.
// Reads yield 1 only when the field holds 1, and a failed register read surfaces as
// ERR_ASIC_SW_PARAM with the byte untouched. Writes set the field and keep the bits beside it, and
// the status accessor refuses writes after one read. The channel-register window gets a distinct
// marker per word in SetUp, so others_kept spots any word a call touched.
class SerdesPrbsVn : public Ports {};

using prbs_op = tev_status (*)(u32, u32, u32, u8*, u32);
// Rows share one signature; in these tests the last argument is 0 to read into the byte and 1 to
// write from it, so the byte pointer carries the value both ways.
const struct {
  const char* what;
  prbs_op op;
  kel_field_ref field;
} kPrbs[] = {
    {"control", tev_nif_serdes_prbs_control, fld::NifSerdesPrbsControl_controlField},
    {"lane", tev_nif_serdes_prbs_lane, fld::NifSerdesPrbsLane_enableField},
    {"macro select", tev_nif_serdes_prbs_macrosel, fld::NifSerdesPrbsMacroSel_selMod},
    {"other", tev_nif_serdes_prbs_other, fld::NifSerdesPrbsOther_enableField},
    {"rx or tx", tev_nif_serdes_prbs_rx_or_tx_bar, fld::NifSerdesPrbsRxOrTxBar_pickRx},
    {"status", tev_nif_serdes_prbs_status, fld::NifSerdesPrbsStatus_statusField},
};

TEST_F(SerdesPrbsVn, ReadsAnswerOneOnlyForOne) {
  for (const auto& r : kPrbs) {
    SCOPED_TRACE(r.what);
    // 1 is the only value that reads as 1 (the one-bit field holds no other).
    for (u64 held : {u64{1}, u64{0}, u64{5}}) {
      // The rx-or-tx row is tried with 1 and 0 only.
      if (held > 1 && r.field.reg == reg::NifSerdesPrbsRxOrTxBar) continue;
      plant(r.field, held);
      // Preset to 9 so a byte the accessor never wrote shows up.
      u8 v = 9;
      EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_OK);
      EXPECT_EQ(v, held == 1 ? 1 : 0) << held;
    }
    u8 v = 9;
    // Only the first asic_reg_read of this row's register fails; the hardware status is not passed
    // through, and v keeps 9.
    kelfault::fail_nth("asic_reg_read", r.field.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(v, 9);
  }
}

TEST_F(SerdesPrbsVn, WritesChangeTheirFieldOnly) {
  for (const auto& r : kPrbs) {
    // Status is read-only and has its own test.
    if (r.field.reg == reg::NifSerdesPrbsStatus) continue;
    SCOPED_TRACE(r.what);
    // Bits beside the field (where the word has any) are written back as read.
    const field_desc& d = geometry(r.field.reg).fields[r.field.index];
    // Mask of every bit above the field, taking the field to start at bit 0: width 1 gives
    // 0xFFFFFFFE, and width 32 is special-cased to 0 because shifting a 32-bit 1 by 32 is
    // undefined.
    const u32 beside = d.width == 32 ? 0 : ~((1u << d.width) - 1);
    poke(r.field.reg, 0, 0, beside);
    u8 v = 1;
    EXPECT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
    // The field now holds 1 and the preset neighbours survived the write.
    EXPECT_EQ(word(r.field.reg), beside | 1u);
  }
  // Too wide for the one-bit field: refused, the register written back as read.
  plant(fld::NifSerdesPrbsRxOrTxBar_pickRx, 1);
  watch();
  u8 v = 3;
  // 3 does not fit one bit, so the write is refused with SW_PARAM.
  EXPECT_EQ(tev_nif_serdes_prbs_rx_or_tx_bar(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(get(fld::NifSerdesPrbsRxOrTxBar_pickRx), 1u);
}

TEST_F(SerdesPrbsVn, StatusIsReadOnly) {
  plant(fld::NifSerdesPrbsStatus_statusField, 1);
  watch();
  u8 v = 0;
  EXPECT_EQ(tev_nif_serdes_prbs_status(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
  // The refusal comes after a single read of the register.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::NifSerdesPrbsStatus), 1u);
  EXPECT_EQ(word(reg::NifSerdesPrbsStatus), 1u);
}

// ---------------------------------------------------------------------------
// Channel registers

class ChannelRegisterVn : public Ports {
 protected:
  static constexpr u16 kWindow = reg::NifSerdesChannelRegisters;
  void SetUp() override {
    Ports::SetUp();
    // Word w holds 0xA000 + w, so word 3 holds 0xA003 and every marker is distinct.
    for (u32 w = 0; w < words(kWindow); ++w) poke(kWindow, 0, w, 0xA000 + w);
  }
  // The window's words but the one named hold what SetUp put there.
  ::testing::AssertionResult others_kept(u32 except) {
    for (u32 w = 0; w < words(kWindow); ++w)
      if (w != except && word(kWindow, 0, w) != 0xA000 + w)
        return ::testing::AssertionFailure() << "word " << w;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ChannelRegisterVn, ANumberNamesItsRegisterNotAFieldPosition) {
  const kel_field_ref f13 = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_13;
  // Register 13 is field 33 of the window, so the number is not a field index.
  EXPECT_EQ(f13.index, 33);
  const u32 w13 = geometry(kWindow).fields[f13.index].word_offset;
  u32 v = 0xCAFE;
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 13, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f13), 0xCAFEu);
  // Only the word holding register 13 changed.
  EXPECT_TRUE(others_kept(w13));
  v = 0;
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 13, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xCAFEu);

  const kel_field_ref f92 = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_92;
  const u32 w92 = geometry(kWindow).fields[f92.index].word_offset;
  v = 0;
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 92, 0), ERR_ASIC_SW_OK);
  // Register 92 was never written, so it reads back its SetUp marker.
  EXPECT_EQ(v, 0xA000 + w92);
  v = 0x12345678;
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 92, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(f92), 0x12345678u);
  // Writing 92 left 13 as written.
  EXPECT_EQ(get(f13), 0xCAFEu);
}

TEST_F(ChannelRegisterVn, NumbersNotServedWriteNothing) {
  // Gaps below 92 and numbers past it, each tried as a write and then a read.
  for (u32 number : {18u, 20u, 22u, 38u, 93u, 127u, 128u}) {
    SCOPED_TRACE(number);
    for (u32 write : {1u, 0u}) {
      watch();
      u32 v = 0x77;
      EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, number, write), ERR_ASIC_SW_PARAM);
      EXPECT_EQ(v, 0x77u);
      EXPECT_EQ(writes_logged(), 0u);
    }
  }
  EXPECT_TRUE(others_kept(~0u));
  // 46 of the 128 are served, none past 92.
  u32 served = 0;
  // Reading every number from 0 to 127 counts how many are served.
  for (u32 number = 0; number < 128; ++number) {
    u32 v = 0;
    if (tev_nif_serdes_channel_register(0, 0, 0, &v, number, 0) == ERR_ASIC_SW_OK) {
      ++served;
      EXPECT_LE(number, 92u);
    }
  }
  EXPECT_EQ(served, 46u);
}

// A read failure and a write failure are both reported as ERR_ASIC_SW_PARAM, not as the hardware
// status.
TEST_F(ChannelRegisterVn, FailuresAreTwo) {
  u32 v = 0x77;
  kelfault::fail_nth("asic_reg_read", kWindow, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 5, 0), ERR_ASIC_SW_PARAM);
  // The failed read left the output word as preset.
  EXPECT_EQ(v, 0x77u);
  kelfault::fail_nth("asic_reg_write", kWindow, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_serdes_channel_register(0, 0, 0, &v, 5, 1), ERR_ASIC_SW_PARAM);
  // The failed write left every word's marker in place.
  EXPECT_TRUE(others_kept(~0u));
}

}  // namespace
