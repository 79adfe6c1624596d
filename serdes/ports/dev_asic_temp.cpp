// The ASIC's die temperature as the host reads it: five thermal probes, read
// one at a time by sensor id, and the count of them. A variant whose ASIC
// has another number of probes defines both again (REPLACE in its manifest).
#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "dp_kit.h"
#include "tev/core.h"
#include "tolv_config.h"

namespace {

constexpr u8 kTempSensors = 5;

// Boards whose temperature sensors hang off I2C channels of ASIC 0 whose
// clock output must be forced on: the board test and its channels.
struct i2c_clock_row {
  u32 (*is_board)(u32 board);
  u32 first, last;
};
const i2c_clock_row kI2cClockBoards[] = {
    {tolv_config_is_kordancr_board_id, 8, 11},
    {tolv_config_is_pilvoxcr_board_id, 6, 6},
};

}  // namespace

extern "C" {

DEV_PORT_REPLACEABLE u32 dev_asic_read_zemra_temp_by_sensorid(u32 asic, u32 sensor, u32* temperature) {
  if (sensor >= kTempSensors || !temperature) return DEV_PORT_BAD_ARGUMENT;
  return dev_port_ret_code(tev_asic_temp_get(asic, sensor, temperature));
}

DEV_PORT_REPLACEABLE u32 dev_asic_temp_get_num_sensors(u32 /*asic*/, u8* count) {
  if (!count) return DEV_PORT_BAD_ARGUMENT;
  *count = kTempSensors;
  const u32 board = tolv_config_get_my_board_id();
  const u32 on = 1;
  for (const i2c_clock_row& r : kI2cClockBoards) {
    if (!r.is_board(board)) continue;
    // The sensors answer whether or not the override took: its status is not looked at.
    for (u32 channel = r.first; channel <= r.last; ++channel) tev_i2c_remap_clk_override(0, channel, &on);
  }
  return 0;
}

}  // extern "C"
