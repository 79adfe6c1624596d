// Die temperature of the ORVEN ASIC: one conversion of the PVT sensor block on
// the selected probe, then the eight status words, converted with the probe's
// factory calibration codes (the codes at 25 and at 85 degrees) or, on a part
// never calibrated, with the nominal line of the sensor.
#include <algorithm>
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

#define TEV_PVT_MSGS(X) X(MSG_INVALID, "TEV ASIC TEMP: Invalid temperature data\n")
VTLOG_MESSAGES(tev_pvt_msgs, TEV_PVT_MSGS)

constexpr u32 kProbes = 5;

// The control word of each step of a conversion, and the wait after it.
struct control_step {
  u32 adc_power_down;
  u32 sensor_enable;
  u32 start;
  u32 wait_us;
};
constexpr control_step kConversion[] = {
    {1, 0, 0, 0},       // probe selected, converter powered down, channel enabled
    {0, 1, 0, 100},     // converter powered up, sensor enabled
    {0, 1, 1, 0},       // start of conversion
    {0, 1, 0, 100000},  // start bit cleared; the conversion runs
};

constexpr u16 kStatus[] = {reg::SupPvtStatus1, reg::SupPvtStatus2, reg::SupPvtStatus3, reg::SupPvtStatus4,
                           reg::SupPvtStatus5, reg::SupPvtStatus6, reg::SupPvtStatus7, reg::SupPvtStatus8};
constexpr u32 kStatusWords = std::size(kStatus);
constexpr u32 kReadPauseUs = 1;
// The words that hold the calibration codes: all zero on a part never calibrated.
constexpr u32 kFirstCalibrationWord = 3;

// Per probe: its code at 25 degrees and the code taken as its code at 85
// degrees (the register names call it the 105-degree code).
constexpr kel_field_ref kCode25[kProbes] = {fld::SupPvtStatus4_ts25Probe0, fld::SupPvtStatus4_ts25Probe1,
                                            fld::SupPvtStatus5_ts25Probe2, fld::SupPvtStatus5_ts25Probe3,
                                            fld::SupPvtStatus6_ts25Probe4};
constexpr kel_field_ref kCode85[kProbes] = {fld::SupPvtStatus6_ts105Probe0, fld::SupPvtStatus7_ts105Probe1,
                                            fld::SupPvtStatus7_ts105Probe2, fld::SupPvtStatus8_ts105Probe3,
                                            fld::SupPvtStatus8_ts105Probe4};
constexpr float kSpan = 60.0f;            // degrees between the two codes of either line
constexpr float kCalibratedBase = 25.0f;  // degrees at the first code
constexpr float kBelowBaseGain = 65.0f / 63.0f;
constexpr s32 kNominalCode = 1596;            // the uncalibrated line: this code at 0 degrees...
constexpr float kNominalCodesPer60 = 956.0f;  // ...and this many codes more at 60

// The status words of one reading, w[0] to w[7].
struct reading {
  u32 w[kStatusWords] = {};
  tev_status last_read = ERR_ASIC_SW_OK;

  // A field of the reading, from the word of its register.
  s32 code(u32 asic, const kel_field_ref& f) const {
    u32 v = 0;
    for (u32 i = 0; i < kStatusWords; ++i)
      if (kStatus[i] == f.reg) tev::field_get(asic, f, &w[i], &v);
    return static_cast<s32>(v);
  }
  bool calibrated() const {
    return std::all_of(w + kFirstCalibrationWord, w + kStatusWords, [](u32 v) { return v != 0; });
  }
};

// Starts one conversion on the probe and reads the status words; the status of
// the last read is the reading's.
reading convert(u32 asic, u32 probe) {
  for (const control_step& s : kConversion) {
    const tev::field_value control[] = {{fld::SupPvtControl_bjtSelTs, probe},
                                        {fld::SupPvtControl_enChTs, 1},
                                        {fld::SupPvtControl_adcPdTs, s.adc_power_down},
                                        {fld::SupPvtControl_enTs, s.sensor_enable},
                                        {fld::SupPvtControl_socTs, s.start}};
    tev::write_from_zero(asic, reg::SupPvtControl, {}, control, tev::on_fail::or_all);
    if (s.wait_us) zt_usleep(s.wait_us);
  }
  reading r;
  for (u32 i = 0; i < kStatusWords; ++i) {
    r.last_read = tev::reg_read(asic, kStatus[i], {}, &r.w[i]);
    zt_usleep(kReadPauseUs);
  }
  return r;
}

// Whole degrees, truncated toward zero. Calibration codes that are equal give
// no line to convert with: such a part is treated as never calibrated.
s32 degrees(u32 asic, const reading& r, u32 probe) {
  const s32 c = r.code(asic, fld::SupPvtStatus1_out12BitTs);
  const s32 c25 = r.code(asic, kCode25[probe]);
  const s32 c85 = r.code(asic, kCode85[probe]);
  if (r.calibrated() && c85 != c25) {
    float x = (kSpan / static_cast<float>(c85 - c25)) * static_cast<float>(c - c25);
    if (c < c25) x *= kBelowBaseGain;
    return static_cast<s32>(x) + static_cast<s32>(kCalibratedBase);
  }
  const float x = static_cast<float>(c - kNominalCode) / kNominalCodesPer60 * kSpan;
  return x > 0 ? static_cast<s32>(static_cast<u32>(x)) : 0;
}

tev_status no_temperature(u32* out) {
  *out = 0;
  return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
}

}  // namespace

extern "C" {

tev_status tev_asic_temp_get(u32 asic, u32 sensor, u32* temperature) {
  if (!temperature) return ERR_ASIC_SW_INVALID_PARAM;
  // Only five probes have calibration codes.
  if (sensor >= kProbes) {
    *temperature = 0;
    return ERR_ASIC_SW_INVALID_PARAM;
  }
  const reading r = convert(asic, sensor);
  u32 done = 0;
  tev::field_get(asic, fld::SupPvtStatus1_eocTs, &r.w[0], &done);
  if (!done) {
    tev::trace_error(tev_pvt_msgs, MSG_INVALID);
    return no_temperature(temperature);
  }
  const s32 t = degrees(asic, r, sensor);
  if (r.last_read != ERR_ASIC_SW_OK) return no_temperature(temperature);
  *temperature = static_cast<u32>(t);
  // 0 degrees cannot be told from a dead sensor: callers treat it as no reading.
  return t == 0 ? ERR_ASIC_SW_UNSUPPORTED_FEATURE : ERR_ASIC_SW_OK;
}

}  // extern "C"
