// The walk of a die-temperature command table over the JTAG data-register
// controller of the supervisor block: the step kinds every variant's table
// uses and the controller operations behind them (tev_temp.cpp). A variant
// whose table is laid out differently decodes its steps for the same walk.
#pragma once
#include <cstddef>

#include "tev_api.h"

namespace tev::temp {

// Kinds of the table's steps.
enum step_kind : u32 {
  kClearData = 0,    // write 0 to the data shifted in
  kSleep = 1,        // sleep value microseconds
  kInstruction = 2,  // load the instruction value
  kShiftData = 3,    // scan value through the chain; its answer is the reading
  kEnd = 4,          // end of the table
  kTdrSize = 5,      // length of the data register to scan, in bits
};

// A step as the walk needs it.
struct step {
  u32 kind;
  u64 value;
};

// Brings the controller from idle through reset back to idle.
tev_status start(u32 asic);
// One step that is not the end.
tev_status run_step(u32 asic, const step& s, u64* reading);
// The end of the table: the raw reading traced, the controller put in reset.
tev_status finish(u32 asic, u32 sensor, u64 reading);

// Runs the table from its first step to its end step (never past its last
// row); *reading is the last answer captured. The first failing access ends it.
template <typename Step, size_t N, typename Decode>
tev_status walk(u32 asic, u32 sensor, const Step (&table)[N], Decode decode, u64* reading) {
  if (tev_status st = start(asic)) return st;
  for (const Step& row : table) {
    const step s = decode(row);
    if (s.kind == kEnd) return finish(asic, sensor, *reading);
    if (tev_status st = run_step(asic, s, reading)) return st;
  }
  return ERR_ASIC_SW_OK;
}

}  // namespace tev::temp
