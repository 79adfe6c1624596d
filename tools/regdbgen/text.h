// Small text helpers shared by the parser and the writers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace regdbgen {

template <class... A>
std::string cat(const A&... parts) {
  std::ostringstream s;
  (s << ... << parts);
  return s.str();
}

// 0x-prefixed, at least `digits` hex digits.
inline std::string hex(std::uint64_t v, int digits = 1) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%0*llx", digits, static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace regdbgen
