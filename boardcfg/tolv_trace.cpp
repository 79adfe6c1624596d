// The library's message table, laid out by message number, and its trace
// helper.
#include <array>

#include "tolv_internal.h"

namespace {

struct MessageRow {
  unsigned number;
  const char* text;
};

#define TOLV_MSG_ROW_(name, number, text) {number, text},
constexpr MessageRow kRows[] = {TOLV_CONFIG_MESSAGES(TOLV_MSG_ROW_)};
#undef TOLV_MSG_ROW_

constexpr unsigned table_size() {
  unsigned n = 0;
  for (const MessageRow& r : kRows) n = r.number + 1 > n ? r.number + 1 : n;
  return n;
}

// Numbers without a message stay null; the trace library prints a marker for
// them should one ever be used.
constexpr auto kTexts = [] {
  std::array<const char*, table_size()> texts{};
  for (const MessageRow& r : kRows) texts[r.number] = r.text;
  return texts;
}();

constexpr bool numbers_unique() {
  for (const MessageRow& a : kRows) {
    unsigned uses = 0;
    for (const MessageRow& b : kRows) uses += a.number == b.number;
    if (uses != 1) return false;
  }
  return true;
}
static_assert(numbers_unique(), "two trace messages share a number");

}  // namespace

const vtlog_msg_table tolv_config_msgs = {"tolv_config", table_size(), kTexts.data()};

namespace tolv {

void trace(tolv_msg msg, int level, ...) {
  va_list ap;
  va_start(ap, level);
  vtlog_vemit(&tolv_config_msgs, msg, g_tolv_config_trace_module_id, level, ap);
  va_end(ap);
}

}  // namespace tolv
