// NIF SerDes channel registers by number.
#include "ports/ports_fixture.h"

namespace {

class NifSerdesChannel : public Ports {};

TEST_F(NifSerdesChannel, MaskedWriteOfOneRegister) {
  // Where the variant lacks the register, both calls report REG_INVALID and leave the output word
  // as it was.
  if (!has(reg::NifSerdesChannelRegisters)) {
    const serdes_channel_reg_request r{2, 1, 1};
    u32 out = 5;
    EXPECT_EQ(_tev_nif_serdes_channel_register_write(0, &r), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(_tev_nif_serdes_channel_register_get(0, &r, &out), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(out, 5u);
    return;
  }
  // Each row's wanted word is (old & ~mask) | (value & mask). For register 10, 0xF0F0F0F0 &
  // 0xFF00FF00 gives 0xF000F000 and 0x0F0F0F0F & 0x00FF00FF gives 0x000F000F, which together make
  // 0xF00FF00F.
  const struct {
    u32 number, old, value, mask;
    u32 want;
  } rows[] = {
      {2, 0xAAAA5555, 0x1920, 0xFFFF, 0xAAAA1920},   // only the low 16 bits change
      {127, 0x12345678, 0xFFFFFFFF, 0, 0x12345678},  // mask 0: written back unchanged
      {0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {10, 0xF0F0F0F0, 0x0F0F0F0F, 0x00FF00FF, 0xF00FF00F},
      {100, 1, 6, 6, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    zemsim_test::reset();
    // Every other word gets its own value 0xA0 + w, so a write that lands on the wrong word of the
    // 128 shows in the check below.
    for (u32 w = 0; w < 128; ++w)
      poke(reg::NifSerdesChannelRegisters, 0, w, w == row.number ? row.old : 0xA0 + w);
    watch();
    const serdes_channel_reg_request r{row.number, row.value, row.mask};
    EXPECT_EQ(_tev_nif_serdes_channel_register_write(0, &r), ERR_ASIC_SW_OK);
    // The masked write reaches the hardware as exactly one field write, counted from watch().
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifSerdesChannelRegisters), 1u);
    for (u32 w = 0; w < 128; ++w)
      EXPECT_EQ(word(reg::NifSerdesChannelRegisters, 0, w), w == row.number ? row.want : 0xA0 + w) << w;
    u32 out = 0;
    // Reading back with the same request returns the merged word, not the request's value.
    EXPECT_EQ(_tev_nif_serdes_channel_register_get(0, &r, &out), ERR_ASIC_SW_OK);
    EXPECT_EQ(out, row.want);
  }
}

// Number 128 is one past the last of the 128 words. It and a null request are refused before any
// register call of any kind, and the output word is kept.
TEST_F(NifSerdesChannel, RefusedOrFailed) {
  const serdes_channel_reg_request too_high{128, 1, 1};
  u32 out = 5;
  watch();
  EXPECT_EQ(_tev_nif_serdes_channel_register_write(0, &too_high), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(_tev_nif_serdes_channel_register_write(0, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(_tev_nif_serdes_channel_register_get(0, &too_high, &out), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(_tev_nif_serdes_channel_register_get(0, nullptr, &out), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(kelfault::calls(nullptr), 0u);
  EXPECT_EQ(out, 5u);

  // No write after a failed read.
  const serdes_channel_reg_request r{7, 0xFF, 0xFF};
  // The write reads the old word before merging, so a failure of that first read is returned as it
  // is and no field write follows.
  kelfault::fail_nth("asic_reg_field_read", reg::NifSerdesChannelRegisters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(_tev_nif_serdes_channel_register_write(0, &r), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
  // The failure is armed again for the getter, which then also leaves the output word at 5.
  kelfault::fail_nth("asic_reg_field_read", reg::NifSerdesChannelRegisters, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(_tev_nif_serdes_channel_register_get(0, &r, &out), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(out, 5u);
}

}  // namespace
