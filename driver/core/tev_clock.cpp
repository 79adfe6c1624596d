// Core clock: the frequency adjustment (the five blocks whose rate arithmetic
// scales with the core clock get its weight multiplier), the clock the ASIC
// reports, its clock code and the speed configuration that follows from it.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"

namespace {

// Weight multiplier by core clock; ESM keeps code 3 down to 250 MHz.
struct clock_code {
  u32 hz;
  u32 code;
  u32 esm_code;
};
constexpr clock_code kClockCodes[] = {
    {250000000, 2, 3}, {375000000, 3, 3}, {500000000, 4, 4}, {625000000, 5, 5}, {750000000, 6, 6},
};

struct clock_block {
  u16 reg_id;
  kel_field_ref weight_mult;
  kel_field_ref clock_div;
  kel_field_ref clock_mult;
  bool esm;
};
// Register and fields spelled whole, so that a search for a name finds its use.
constexpr clock_block kClockBlocks[] = {
    {reg::IsmClockFreqAdjust, fld::IsmClockFreqAdjust_weightMult, fld::IsmClockFreqAdjust_clockDiv,
     fld::IsmClockFreqAdjust_clockMult, false},
    {reg::SqsClockFreqAdjust, fld::SqsClockFreqAdjust_weightMult, fld::SqsClockFreqAdjust_clockDiv,
     fld::SqsClockFreqAdjust_clockMult, false},
    {reg::IqmClockFreqAdjust, fld::IqmClockFreqAdjust_weightMult, fld::IqmClockFreqAdjust_clockDiv,
     fld::IqmClockFreqAdjust_clockMult, false},
    {reg::EsmClockFreqAdjust, fld::EsmClockFreqAdjust_weightMult, fld::EsmClockFreqAdjust_clockDiv,
     fld::EsmClockFreqAdjust_clockMult, true},
    {reg::EpfClockFreqAdjust, fld::EpfClockFreqAdjust_weightMult, fld::EpfClockFreqAdjust_clockDiv,
     fld::EpfClockFreqAdjust_clockMult, false},
};

// The core clock the driver assumes until the host tells it another one.
constexpr u32 kDefaultCoreClockHz = 375000000;
// The core clock the host set per ASIC; 0 until it sets one.
tev::per_asic<u32> g_core_clock_hz;

// Clock codes 0 to 8 by core clock in MHz; any other clock has code 9.
constexpr u32 kClockCodeMhz[] = {250, 375, 500, 625, 750, 875, 1000, 1125, 1250};
constexpr u32 kUnknownClockCode = 9;
constexpr u32 kKhzPerMhz = 1000;

const clock_code* find_clock(u32 hz) {
  for (const clock_code& c : kClockCodes)
    if (c.hz == hz) return &c;
  return nullptr;
}

tev_status write_block(u32 asic, const clock_block& b, u32 code) {
  const tev::field_value fields[] = {{b.weight_mult, code}, {b.clock_div, 1}, {b.clock_mult, 0}};
  return tev::write_from_zero(asic, b.reg_id, {}, fields, tev::on_fail::or_all);
}

}  // namespace

extern "C" {

tev_status tev_asic_clock_freq_adjust(u32 asic, u32 clock_hz) {
  const clock_code* c = find_clock(clock_hz);
  if (!c) return ERR_ASIC_SW_INVALID_PARAM;
  // Remembered for the frequency query whatever the writes return: the host
  // states the clock the ASIC runs at.
  if (u32* hz = g_core_clock_hz.at(asic)) *hz = clock_hz;
  return tev::each(kClockBlocks, tev::on_fail::stop,
                   [&](const clock_block& b) { return write_block(asic, b, b.esm ? c->esm_code : c->code); });
}

// Reports the clock the host set for the ASIC, not a fixed 375 MHz: callers
// scale timers and rates by it.
tev_status tev_asic_get_frequency(u32 asic, u32, u64* frequency) {
  const u32* hz = g_core_clock_hz.at(asic);
  *frequency = hz && *hz ? *hz : kDefaultCoreClockHz;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

extern "C" {

tev_status tev_asic_tre_device_control_set_speed_config(u32 asic, u32 value) {
  return tev::field_write(asic, fld::TreDeviceControl_speedConfig, {}, value);
}

// The ASIC reports its core clock in kHz.
tev_status tev_get_asic_core_freq_in_mhz(u32 asic, u32* mhz) {
  if (!mhz) return ERR_ASIC_SW_NULL_PARAM;
  u32 khz = 0;
  if (tev_status st = tev::field_read(asic, fld::TreAsicClkFreqInfoReg_clkFreqInfo, {}, &khz)) return st;
  *mhz = khz / kKhzPerMhz;
  return ERR_ASIC_SW_OK;
}

u32 tev_get_asic_freq(u32 asic) {
  u32 mhz = 0;
  if (tev_get_asic_core_freq_in_mhz(asic, &mhz) != ERR_ASIC_SW_OK) return kUnknownClockCode;
  for (u32 code = 0; code < std::size(kClockCodeMhz); ++code)
    if (kClockCodeMhz[code] == mhz) return code;
  return kUnknownClockCode;
}

}  // extern "C"
