// A test program's definitions of the kit's sleep and output hooks, as a host
// supplies them.
#include "sim_clock.h"

#include <cstdarg>
#include <cstdio>

namespace {
u64 g_clock_us = 0;
u64 g_usleep_calls = 0;
std::string g_printed;
}  // namespace

extern "C" int etp_usleep(u32 usec) {
  g_clock_us += usec;
  ++g_usleep_calls;
  return 0;
}

extern "C" int etp_printf(const char *fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  g_printed += buf;
  return n;
}

namespace etpsim {

u64 now_us() { return g_clock_us; }
u64 usleep_calls() { return g_usleep_calls; }
const std::string &printed() { return g_printed; }
bool printed_contains(const std::string &text) { return g_printed.find(text) != std::string::npos; }

void clear_clock_and_output() {
  g_clock_us = 0;
  g_usleep_calls = 0;
  g_printed.clear();
}

}  // namespace etpsim
