// The clock-frequency adjustment shared by the queueing blocks: one row per
// core-clock code (0 to 7, 250 to 1125 MHz), written into a one-word register
// that carries clockMult, clockDiv and weightMult.
#pragma once
#include "tev_kit.h"

namespace qim {

struct clock_adjust {
  u32 clock_mult;
  u32 clock_div;
  u32 weight_mult;
};
inline constexpr clock_adjust kClockAdjust[] = {
    {1, 1, 1}, {0, 1, 3}, {2, 1, 1}, {0, 1, 5}, {1, 1, 3}, {0, 1, 7}, {0, 1, 8}, {0, 1, 9},
};
inline constexpr u32 kClockCodes = sizeof kClockAdjust / sizeof kClockAdjust[0];

// The fields of one block's adjustment register.
struct clock_adjust_fields {
  u16 reg;
  kel_field_ref clock_mult;
  kel_field_ref clock_div;
  kel_field_ref weight_mult;
};

// Entry 0 of the register built from zero with the row of the code; a code
// beyond the table gives 0x4 with no access. The write is made whatever the
// settings returned; the OR of all.
tev_status write_clock_adjust(u32 asic, const clock_adjust_fields& f, u32 code);

}  // namespace qim
