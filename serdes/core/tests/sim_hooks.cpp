// The test and bench programs' own definitions of the kit's porting hooks, as a
// host supplies them: sleeps advance a virtual clock instead of waiting, output
// is captured for assertions, interrupt enables are recorded. etp_wait is left
// to the kit's default, which sleeps through etp_usleep and so lands here too.
#include <cstdarg>
#include <cstdio>

#include "quad_sim.h"

namespace {
u64 g_clock_us = 0;
u64 g_usleep_calls = 0;
std::string g_printed;
std::vector<u32> g_host_intr;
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

extern "C" void etp_host_intr_enable(u32 intr_id) { g_host_intr.push_back(intr_id); }

namespace etpsim {

u64 now_us() { return g_clock_us; }
u64 usleep_calls() { return g_usleep_calls; }

void reset_hooks() {
  g_clock_us = 0;
  g_usleep_calls = 0;
  g_printed.clear();
  g_host_intr.clear();
  etp_dbg_level = 2;
}

const std::string &printed() { return g_printed; }
bool printed_contains(const std::string &text) { return g_printed.find(text) != std::string::npos; }
const std::vector<u32> &host_intr_calls() { return g_host_intr; }

}  // namespace etpsim
