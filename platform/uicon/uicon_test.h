// Test view of the console stand-in: the complete lines printed to each
// console (a line ends at "\n"; text after the last one stays pending).
#pragma once
#include <string>
#include <vector>

#include "zemra_types.h"

extern "C" {
void uicon_test_lines(u32 console, std::vector<std::string>* out);
// Forgets every console's text.
void uicon_test_reset(void);
}

inline std::vector<std::string> uicon_lines(u32 console) {
  std::vector<std::string> out;
  uicon_test_lines(console, &out);
  return out;
}
