// The SerDes IP core's sleep and output hooks and the models' clock, on the
// ztime clock: what the bridge's programs define in place of the unit tests'
// own virtual clock.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "sim_clock.h"
#include "ztime.h"

namespace {
u64 g_start_us = 0;
u64 g_usleep_calls = 0;
std::string g_printed;
}  // namespace

extern "C" int etp_usleep(u32 usec) {
  ++g_usleep_calls;
  zt_usleep(usec);
  return 0;
}

extern "C" int etp_printf(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  g_printed += buf;
  return n;
}

namespace etpsim {

u64 now_us() { return zt_now_us() - g_start_us; }
u64 usleep_calls() { return g_usleep_calls; }
const std::string& printed() { return g_printed; }
bool printed_contains(const std::string& text) { return g_printed.find(text) != std::string::npos; }

void clear_clock_and_output() {
  g_start_us = zt_now_us();
  g_usleep_calls = 0;
  g_printed.clear();
}

}  // namespace etpsim
