// I2C pins: channel n is bit n of each register; a write changes only its bit.
#include "tev_field_fixture.h"
#include "tev_kit.h"

namespace {

using I2c = ShimmedBringUp;

using set_op = tev_status (*)(u32, u32, const u32*);

TEST_F(I2c, WritesTouchOnlyTheChannelsBit) {
  const struct {
    const char* what;
    set_op op;
    u16 reg;
  } rows[] = {
      {"clock override", tev_i2c_remap_clk_override, reg::BspI2cClkOutEnOverride},
      {"data override", tev_i2c_remap_data_override, reg::BspI2cDataOutEnOverride},
      {"controller reset", tev_i2c_remap_ip_reset, reg::BspIpResetControl},
  };
  for (const auto& r : rows) {
    // VN keeps its controller resets beside the clock overrides (tev_vn_test).
    if (kVariant == variant::VN && r.op == tev_i2c_remap_ip_reset) continue;
    // Other bits set, among them the other controllers' resets above bit 11.
    const u32 others = 0x0003F0A5;
    for (u32 channel : {0u, 2u, 10u, 11u}) {
      poke(r.reg, 0, 0, others & ~(1u << channel));
      const u32 one = 1, zero = 0;
      EXPECT_EQ(r.op(0, channel, &one), ERR_ASIC_SW_OK) << r.what << " " << channel;
      EXPECT_EQ(word(r.reg), (others & ~(1u << channel)) | 1u << channel) << r.what << " " << channel;
      EXPECT_EQ(r.op(0, channel, &zero), ERR_ASIC_SW_OK);
      EXPECT_EQ(word(r.reg), others & ~(1u << channel)) << r.what << " " << channel;
    }
  }
}

TEST_F(I2c, BadChannelsAndValues) {
  const set_op ops[] = {tev_i2c_remap_clk_override, tev_i2c_remap_data_override, tev_i2c_remap_ip_reset};
  zemsim_test::enable_log();
  for (set_op op : ops) {
    const u32 one = 1, two = 2;
    // VN's controller reset answers 0 for a channel it does not have.
    const bool vn_reset = kVariant == variant::VN && op == tev_i2c_remap_ip_reset;
    EXPECT_EQ(op(0, 12, &one), vn_reset ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(op(0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_TRUE(zemsim_test::logged_writes().empty());
    // A value the one-bit field cannot hold changes nothing.
    EXPECT_EQ(op(0, 3, &two), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_TRUE(zemsim_test::logged_writes().empty());
  }
}

TEST_F(I2c, CapturesReturnTheLevel) {
  using capture_op = u32 (*)(u32, u32, u32*);
  const struct {
    capture_op op;
    u16 reg;
  } rows[] = {{tev_i2c_remap_clk_input, reg::BspI2cClkInputCapture},
              {tev_i2c_remap_data_input, reg::BspI2cDataInputCapture}};
  for (const auto& r : rows) {
    poke(r.reg, 0, 0, 1u << 10 | 1u << 2);
    for (u32 channel = 0; channel < 12; ++channel) {
      u32 level = 7;
      const u32 want = channel == 10 || channel == 2 ? 1 : 0;
      EXPECT_EQ(r.op(0, channel, &level), want) << channel;
      EXPECT_EQ(level, want) << channel;
    }
    // A channel without a controller, and a failed read, read low.
    zemsim_test::enable_log();
    u32 level = 7;
    EXPECT_EQ(r.op(0, 12, &level), 0u);
    EXPECT_EQ(level, 0u);
    EXPECT_TRUE(zemsim_test::log().empty());
    kelfault::fail_nth("asic_reg_field_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    level = 7;
    EXPECT_EQ(r.op(0, 10, &level), 0u);
    EXPECT_EQ(level, 0u);
    zemsim_test::enable_log(false);
  }
}

}  // namespace
