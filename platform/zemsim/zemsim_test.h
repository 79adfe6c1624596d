// Test view of the register simulator: hooks, scripted reads, an ordered
// access log and inspection of the word store. Use the zemsim_test:: helpers;
// the zemsim_test_ entry points are what they call across the library boundary.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "zemsim.h"

enum class ZemsimOp : uint8_t { Read, Write };

// One access made through zem_sim_read32 / zem_sim_write32: the value read
// (after scripts and hooks) or the value the caller wrote (before write hooks).
struct ZemsimAccess {
  ZemsimOp op;
  uint32_t address;
  uint32_t value;
  bool operator==(const ZemsimAccess&) const = default;
};

// Read hook: given the value the read would return (script or stored word),
// returns the value the read returns instead. Runs with the simulator locked:
// use zemsim_test::peek/poke (or zem_sim_*) to look at or change other words.
using ZemsimReadHook = std::function<uint32_t(uint32_t address, uint32_t value)>;
// Write hook: given the written value and the word stored before, returns the
// word to store (0 erases it), e.g. value & ~GO for a self-clearing bit.
using ZemsimWriteHook = std::function<uint32_t(uint32_t address, uint32_t value, uint32_t old)>;
// Address to readable name (e.g. "NifMacCtrl[3]"), "" when unknown; used only
// in failure messages.
using ZemsimNameResolver = std::function<std::string(uint32_t address)>;

extern "C" {
void zemsim_test_reset(void);
void zemsim_test_set_read_hook(uint32_t address, ZemsimReadHook hook);
void zemsim_test_set_write_hook(uint32_t address, ZemsimWriteHook hook);
void zemsim_test_script_reads(uint32_t address, const uint32_t* values, size_t count);
void zemsim_test_log_enable(int on);
void zemsim_test_log_copy(std::vector<ZemsimAccess>* out);
void zemsim_test_log_clear(void);
size_t zemsim_test_word_count(void);
void zemsim_test_words_copy(std::vector<std::pair<uint32_t, uint32_t>>* out);
uint32_t zemsim_test_peek(uint32_t address);
void zemsim_test_poke(uint32_t address, uint32_t value);
void zemsim_test_set_name_resolver(ZemsimNameResolver resolver);
void zemsim_test_address_name(uint32_t address, std::string* out);
uint64_t zemsim_test_write_count(void);
}

namespace zemsim_test {

// Empties the store and drops every hook, script, log entry and the resolver;
// the log is switched off.
inline void reset() { zemsim_test_reset(); }

// Hooks per address; an empty function removes the hook.
inline void on_read(uint32_t address, ZemsimReadHook hook) {
  zemsim_test_set_read_hook(address, std::move(hook));
}
inline void on_write(uint32_t address, ZemsimWriteHook hook) {
  zemsim_test_set_write_hook(address, std::move(hook));
}

// Reads of the address return these values in order (appended to any left),
// then the stored word again. Scripted reads do not change the store.
inline void script_reads(uint32_t address, std::initializer_list<uint32_t> values) {
  zemsim_test_script_reads(address, values.begin(), values.size());
}
inline void script_reads(uint32_t address, const std::vector<uint32_t>& values) {
  zemsim_test_script_reads(address, values.data(), values.size());
}

// The store itself, bypassing hooks, scripts and the log.
inline uint32_t peek(uint32_t address) { return zemsim_test_peek(address); }
inline void poke(uint32_t address, uint32_t value) { zemsim_test_poke(address, value); }
inline size_t word_count() { return zemsim_test_word_count(); }
// Word writes since the last reset (hooks, log or not).
inline uint64_t write_count() { return zemsim_test_write_count(); }
// Every stored (non-zero) word in ascending address order.
inline std::vector<std::pair<uint32_t, uint32_t>> words() {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  zemsim_test_words_copy(&out);
  return out;
}

// The access log, off until enabled.
inline void enable_log(bool on = true) { zemsim_test_log_enable(on ? 1 : 0); }
inline void clear_log() { zemsim_test_log_clear(); }
inline std::vector<ZemsimAccess> log() {
  std::vector<ZemsimAccess> out;
  zemsim_test_log_copy(&out);
  return out;
}
inline std::vector<ZemsimAccess> logged_writes() {
  std::vector<ZemsimAccess> out;
  for (const ZemsimAccess& a : log())
    if (a.op == ZemsimOp::Write) out.push_back(a);
  return out;
}

inline void set_name_resolver(ZemsimNameResolver resolver) {
  zemsim_test_set_name_resolver(std::move(resolver));
}
// "0x00001234" or "0x00001234 (Name)" when the resolver knows it.
inline std::string describe(uint32_t address) {
  std::string out;
  zemsim_test_address_name(address, &out);
  return out;
}

inline ZemsimAccess read(uint32_t address, uint32_t value) { return {ZemsimOp::Read, address, value}; }
inline ZemsimAccess write(uint32_t address, uint32_t value) { return {ZemsimOp::Write, address, value}; }

inline std::string describe(const ZemsimAccess& a) {
  char value[16];
  std::snprintf(value, sizeof value, "0x%08x", a.value);
  return std::string(a.op == ZemsimOp::Read ? "read  " : "write ") + describe(a.address) + " = " + value;
}
inline std::string format(const std::vector<ZemsimAccess>& accesses) {
  std::string out;
  for (size_t i = 0; i < accesses.size(); ++i)
    out += "  #" + std::to_string(i) + " " + describe(accesses[i]) + "\n";
  return out;
}

// Empty when the log equals expected (in_order_subset: holds expected as an
// ordered, not necessarily contiguous, subsequence); else a readable report.
inline std::string log_mismatch(const std::vector<ZemsimAccess>& expected, bool in_order_subset = false) {
  std::vector<ZemsimAccess> got = log();
  size_t matched = 0;
  if (in_order_subset) {
    for (const ZemsimAccess& a : got)
      if (matched < expected.size() && a == expected[matched]) ++matched;
    if (matched == expected.size()) return "";
  } else {
    while (matched < got.size() && matched < expected.size() && got[matched] == expected[matched]) ++matched;
    if (matched == got.size() && matched == expected.size()) return "";
  }
  std::string report = "access log differs at expected #" + std::to_string(matched);
  if (matched < expected.size()) report += " (" + describe(expected[matched]) + ")";
  return report + "\nexpected:\n" + format(expected) + "logged:\n" + format(got);
}

}  // namespace zemsim_test

inline std::ostream& operator<<(std::ostream& os, const ZemsimAccess& a) {
  return os << zemsim_test::describe(a);
}

#if !defined(ZEMRA_NO_GTEST_HELPERS) && __has_include(<gtest/gtest.h>)
#include <gtest/gtest.h>
namespace zemsim_test {
// EXPECT_TRUE(zemsim_test::log_is({write(A, 1), read(B, 0)}));
inline ::testing::AssertionResult log_is(const std::vector<ZemsimAccess>& expected) {
  std::string m = log_mismatch(expected);
  return m.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << m;
}
// EXPECT_TRUE(zemsim_test::log_has_in_order({write(A, 1), write(B, 2)}));
inline ::testing::AssertionResult log_has_in_order(const std::vector<ZemsimAccess>& expected) {
  std::string m = log_mismatch(expected, true);
  return m.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << m;
}
}  // namespace zemsim_test
#endif
