// Numbered families among names: names that differ only in one decimal number.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace regdbgen {

// A family of two or more names that are spelt alike but for one number (a
// whole run of digits, without a leading zero), numbered 0 to N - 1 without
// gap. `name` is the shared spelling with the number replaced by "N";
// members[i] is the position in the given list of the name numbered i.
struct NumberedFamily {
  std::string name;
  std::vector<std::size_t> members;
};

// The families of `names`, by family name. Digit runs that start before
// `skip` (a register's block prefix) do not count.
std::vector<NumberedFamily> numbered_families(const std::vector<std::string>& names, std::size_t skip);

}  // namespace regdbgen
