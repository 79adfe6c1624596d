// Test view of the trace stand-in: every record emitted since the last clear,
// across all libraries of the process.
#pragma once
#include <stddef.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vtlog.h"

// Matches records of every level in the counting helpers.
constexpr int VTLOG_ANY = -1;

struct VtlogRecord {
  const vtlog_msg_table* table;  // null for the library's own records (backtraces)
  std::string table_name;
  unsigned index;
  int module;
  std::string module_name;  // "" for module 0 or an unknown id
  int level;
  std::string text;  // the formatted message
  int depth;         // scope depth of the emitting thread
  bool arg_check;    // emitted with VTLOG_ARG_CHECK
};

extern "C" {
// Entry points behind the helpers below.
void vtlog_capture_copy(std::vector<VtlogRecord>* out);
size_t vtlog_capture_count(int level, const char* text, size_t text_len);
void vtlog_capture_dump(std::string* out);
// Forgets every record kept so far (modules stay registered).
void vtlog_capture_clear(void);
// For a signal handler (async-signal-safe: write(2) alone, no allocation, no
// wait): writes `header`, then the texts of the last `count` error records,
// oldest first, each as `line_prefix` text "\n", to fd, and answers how many
// records it wrote. Answers -1 and writes nothing when the store is in use (a
// record being kept, possibly by the interrupted thread itself): told by a
// count every user of the store raises, never by trying a lock this thread may
// already hold.
int vtlog_write_last_errors(int fd, unsigned count, const char* header, const char* line_prefix);
// Name a module was registered with, or null.
const char* vtlog_module_name(int module);
// Name of a level ("ERROR", "NOTICE", "DEBUG", "REGDEBUG"), "?" for others.
const char* vtlog_level_name(int level);
// Makes vtlog_module_register of the module `name` answer rc (0: works again;
// a null name clears every such rule).
void vtlog_test_fail_module_register(const char* name, int rc);
// vtlog_module_register calls for `name` since the process started, failed ones
// included.
unsigned vtlog_test_module_register_calls(const char* name);
// Holds (nonzero) or releases (0) the store's lock, as a thread stopped while
// keeping a record would; the release must come from the holding thread.
void vtlog_test_hold_store(int hold);
// Raises (nonzero) or lowers (0) the store's users count alone, its lock left
// free: a thread that has counted itself in and not yet taken the lock, or
// has released it and not yet counted itself out.
void vtlog_test_count_user(int count);
}

inline std::vector<VtlogRecord> vtlog_records() {
  std::vector<VtlogRecord> out;
  vtlog_capture_copy(&out);
  return out;
}
inline void vtlog_clear() { vtlog_capture_clear(); }
// Records of the level (or VTLOG_ANY) whose text contains the substring.
inline size_t vtlog_count(int level, std::string_view text_substring) {
  return vtlog_capture_count(level, text_substring.data(), text_substring.size());
}
inline bool vtlog_has(int level, std::string_view text_substring) {
  return vtlog_count(level, text_substring) != 0;
}
// Records of the level whose text contains the substring and that carry the
// argument-check flag.
inline size_t vtlog_count_arg_check(int level, std::string_view text_substring) {
  size_t n = 0;
  for (const VtlogRecord& r : vtlog_records()) {
    n += r.arg_check && (level == VTLOG_ANY || r.level == level) &&
         r.text.find(text_substring) != std::string::npos;
  }
  return n;
}
// All records, one line each, for failure messages.
inline std::string vtlog_dump() {
  std::string out;
  vtlog_capture_dump(&out);
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const VtlogRecord& r) {
  return os << '[' << r.module_name << "] " << vtlog_level_name(r.level) << (r.arg_check ? " ARG" : "") << ' '
            << r.table_name << '#' << r.index << ": " << r.text;
}

#if !defined(ZEMRA_NO_GTEST_HELPERS) && __has_include(<gtest/gtest.h>)
#include <gtest/gtest.h>
// EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "open failed")) prints every record on failure.
inline ::testing::AssertionResult vtlog_traced(int level, std::string_view text_substring) {
  if (vtlog_has(level, text_substring)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no " << (level == VTLOG_ANY ? "" : vtlog_level_name(level))
                                       << " record containing \"" << text_substring << "\"; records:\n"
                                       << vtlog_dump();
}
// EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get speed failed")): such a
// record carrying the argument-check flag.
inline ::testing::AssertionResult vtlog_arg_checked(int level, std::string_view text_substring) {
  if (vtlog_count_arg_check(level, text_substring) != 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no argument-check record containing \"" << text_substring << "\"; records:\n"
         << vtlog_dump();
}
#endif
