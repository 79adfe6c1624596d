// The SerDes IP core's sleep hook and the models' clock on the ztime clock:
// what the bridge's programs define in place of the unit tests' own virtual
// clock (the output capture is the unit tests' one).
#include "sim_clock.h"
#include "ztime.h"

namespace {
u64 g_start_us = 0;
u64 g_usleep_calls = 0;
}  // namespace

extern "C" int etp_usleep(u32 usec) {
  ++g_usleep_calls;
  zt_usleep(usec);
  return 0;
}

namespace etpsim {

u64 now_us() { return zt_now_us() - g_start_us; }
u64 usleep_calls() { return g_usleep_calls; }

void clear_clock_and_output() {
  g_start_us = zt_now_us();
  g_usleep_calls = 0;
  clear_output();
}

}  // namespace etpsim
