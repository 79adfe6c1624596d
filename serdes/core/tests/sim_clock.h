// The virtual clock and output capture behind a test program's own definitions
// of etp_usleep (sim_clock.cpp) and etp_printf (sim_output.cpp): sleeps advance the clock instead
// of waiting, output is kept for assertions. Shared by the programs that link
// the kit and the one that loads the deliverable.
#pragma once

#include <string>

#include "zemra_types.h"

namespace etpsim {

u64 now_us();
u64 usleep_calls();
// Everything printed through etp_printf since the last clear.
const std::string& printed();
bool printed_contains(const std::string& text);
// Captured output cleared.
void clear_output();
// Clock and sleep count to 0, captured output cleared.
void clear_clock_and_output();

}  // namespace etpsim
