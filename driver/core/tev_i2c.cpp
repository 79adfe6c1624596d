// I2C pins of the board-support block's twelve controllers: the sampled clock
// and data lines, the output-enable overrides and the per-controller resets.
// Each register holds one bit per channel; a field write changes only the
// channel's bit.
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

constexpr u32 kChannels = 12;
using channel_fields = kel_field_ref[kChannels];

// Channel n's field of a register, whose field names end in _n.
#define TEV_I2C_CHANNELS(R, F)                                                                    \
  {                                                                                               \
    fld::R##_##F##_0, fld::R##_##F##_1, fld::R##_##F##_2, fld::R##_##F##_3, fld::R##_##F##_4,     \
        fld::R##_##F##_5, fld::R##_##F##_6, fld::R##_##F##_7, fld::R##_##F##_8, fld::R##_##F##_9, \
        fld::R##_##F##_10, fld::R##_##F##_11                                                      \
  }
constexpr channel_fields kClockIn = TEV_I2C_CHANNELS(BspI2cClkInputCapture, ClkIn);
constexpr channel_fields kDataIn = TEV_I2C_CHANNELS(BspI2cDataInputCapture, ClkIn);
constexpr channel_fields kClockOverride = TEV_I2C_CHANNELS(BspI2cClkOutEnOverride, OutEnClk);
constexpr channel_fields kDataOverride = TEV_I2C_CHANNELS(BspI2cDataOutEnOverride, OutEnData);
constexpr channel_fields kIpReset = TEV_I2C_CHANNELS(BspIpResetControl, i2cIpReset);
#undef TEV_I2C_CHANNELS

// The sampled level of a line; a failed read and an unknown channel read low.
u32 capture(u32 asic, const channel_fields& fields, u32 channel, u32* level) {
  u32 v = 0;
  if (channel < kChannels && tev::field_read(asic, fields[channel], {}, &v) != ERR_ASIC_SW_OK) v = 0;
  if (level) *level = v;
  return v;
}

// The value is taken before the channel is looked at. A channel without a
// controller is refused with nothing written.
tev_status set_channel(u32 asic, const channel_fields& fields, u32 channel, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u32 v = *value;
  if (channel >= kChannels) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return tev::field_write(asic, fields[channel], {}, v);
}

}  // namespace

extern "C" {

u32 tev_i2c_remap_clk_input(u32 asic, u32 channel, u32* level) {
  return capture(asic, kClockIn, channel, level);
}
u32 tev_i2c_remap_data_input(u32 asic, u32 channel, u32* level) {
  return capture(asic, kDataIn, channel, level);
}

tev_status tev_i2c_remap_clk_override(u32 asic, u32 channel, const u32* value) {
  return set_channel(asic, kClockOverride, channel, value);
}
tev_status tev_i2c_remap_data_override(u32 asic, u32 channel, const u32* value) {
  return set_channel(asic, kDataOverride, channel, value);
}
TEV_REPLACEABLE tev_status tev_i2c_remap_ip_reset(u32 asic, u32 channel, const u32* value) {
  return set_channel(asic, kIpReset, channel, value);
}

}  // extern "C"
