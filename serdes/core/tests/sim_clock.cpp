// A test program's definition of the kit's sleep hook, as a host supplies it:
// sleeps advance a virtual clock instead of waiting.
#include "sim_clock.h"

namespace {
u64 g_clock_us = 0;
u64 g_usleep_calls = 0;
}  // namespace

extern "C" int etp_usleep(u32 usec) {
  g_clock_us += usec;
  ++g_usleep_calls;
  return 0;
}

namespace etpsim {

u64 now_us() { return g_clock_us; }
u64 usleep_calls() { return g_usleep_calls; }

void clear_clock_and_output() {
  g_clock_us = 0;
  g_usleep_calls = 0;
  clear_output();
}

}  // namespace etpsim
