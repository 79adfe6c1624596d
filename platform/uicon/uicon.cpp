#include "uicon.h"

#include <stdarg.h>
#include <stdio.h>

#include <map>
#include <mutex>

#include "uicon_test.h"

namespace {

// Complete lines, without their "\n"; text after the last newline waits in pending for later
// prints.
struct Console {
  std::vector<std::string> lines;
  std::string pending;
};

struct State {
  std::mutex lock;
  std::map<u32, Console> consoles;
};

State& state() {
  // Allocated once and never destroyed, so the state outlives static destruction at exit.
  static State* s = new State;
  return *s;
}

// Text is split at each "\n", whichever print it came from: "half " then "done\n" make the one
// line "half done".
void keep(u32 console, const std::string& text) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  Console& c = s.consoles[console];
  for (char ch : text) {
    if (ch == '\n') {
      c.lines.push_back(c.pending);
      c.pending.clear();
    } else {
      c.pending += ch;
    }
  }
}

}  // namespace

extern "C" {

int uicon_printf(u32 console, const char* format, ...) {
  if (!format) return -1;
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  // A null buffer only measures the length; ap is copied because this pass uses up its arguments.
  const int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(ap);
    return n;
  }
  // One extra byte holds the terminator vsnprintf writes; the resize drops it again.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(text.data(), text.size(), format, ap);
  va_end(ap);
  text.resize(static_cast<size_t>(n));
  fputs(text.c_str(), stdout);
  keep(console, text);
  return n;
}

void uicon_test_lines(u32 console, std::vector<std::string>* out) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.consoles.find(console);
  *out = it == s.consoles.end() ? std::vector<std::string>{} : it->second.lines;
}

void uicon_test_reset(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.consoles.clear();
}

}  // extern "C"
