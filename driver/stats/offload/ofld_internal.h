// What the offload engine's files share: the visit-table layout per core and
// the console print gate of their diagnostic lines.
#pragma once
#include <stdio.h>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace ofld {

// Visit-table slots per core: the bank of slot s of core c has index c * 8 + s.
constexpr u32 kSlotsPerCore = 8;
// Descriptors of a bank's window in the internal descriptor memory.
constexpr u32 kBankDescs = 16;
// The engine's ring pointers count in 8-byte units: a window of index v starts at v << 5.
constexpr u32 kPtrUnitsPerDesc = 2;
constexpr u32 window_ptr(u32 vte) { return vte * kBankDescs * kPtrUnitsPerDesc; }

}  // namespace ofld

// A diagnostic console line, made only while the driver's prints are on (the
// flag is tested at every line).
#define OFLD_PRINT(...)                                                       \
  do {                                                                        \
    if (tev_print_enabled) tev_printf(TEV_PRINT_STREAM, stdout, __VA_ARGS__); \
  } while (0)
