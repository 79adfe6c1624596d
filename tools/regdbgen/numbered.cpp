#include "numbered.h"

#include <map>
#include <utility>

namespace regdbgen {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Long enough for any number a name carries, short enough to fit in 32 bits.
constexpr std::size_t kMaxDigits = 9;

}  // namespace

std::vector<NumberedFamily> numbered_families(const std::vector<std::string>& names, std::size_t skip) {
  // (text before the number, text after it) -> number -> position in names
  std::map<std::pair<std::string, std::string>, std::map<unsigned long, std::size_t>> runs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    for (std::size_t at = 0; at < n.size();) {
      if (!is_digit(n[at])) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < n.size() && is_digit(n[end])) ++end;
      const std::size_t len = end - at;
      if (at >= skip && len <= kMaxDigits && (len == 1 || n[at] != '0'))
        runs[{n.substr(0, at), n.substr(end)}][std::stoul(n.substr(at, len))] = i;
      at = end;
    }
  }
  std::vector<NumberedFamily> out;
  for (const auto& [key, by_number] : runs) {
    // Numbered 0..N-1: the largest number is one below the count.
    if (by_number.size() < 2 || by_number.rbegin()->first != by_number.size() - 1) continue;
    NumberedFamily f{key.first + "N" + key.second, {}};
    for (const auto& [number, position] : by_number) f.members.push_back(position);
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace regdbgen
