// A test program's definition of the kit's output hook: what is printed is
// kept for assertions.
#include <cstdarg>
#include <cstdio>

#include "sim_clock.h"

namespace {
std::string g_printed;
}  // namespace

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

const std::string& printed() { return g_printed; }
bool printed_contains(const std::string& text) { return g_printed.find(text) != std::string::npos; }
void clear_output() { g_printed.clear(); }

}  // namespace etpsim
