// Test view of the device-object framework stand-in: console output of
// dev_printf and dev_dbgtell, and putting the hooks back to their defaults.
#pragma once
#include <string>

extern "C" {
// Everything printed through dev_printf and dev_dbgtell since the last reset.
void devobj_test_console(std::string* out);
// Restores every hook and clears the console.
void devobj_test_reset(void);
}

inline std::string devobj_console() {
  std::string out;
  devobj_test_console(&out);
  return out;
}
