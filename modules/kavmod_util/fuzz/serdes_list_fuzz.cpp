// Fuzz target of the SerDes list text of an SLI port-map entry ("4, 5"), as
// callers hand it to the exported parser. scripts/fuzz.sh runs it under
// libFuzzer; test builds replay fuzz/corpus/serdes_list_fuzz through it
// (ctest fuzz.serdes_list_fuzz).
//
// Input: the text (a NUL-terminated copy is parsed).
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <string>

#include "kavmod_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sli_port_info info;
  std::memset(&info, 0xA5, sizeof info);
  sli_port_info before = info;
  if (vormgr_kavmod_sli_parse_serdes_list(text.c_str(), &info) != 0) __builtin_trap();
  // Only the SerDes numbers are written.
  std::memcpy(info.serdes, before.serdes, sizeof info.serdes);
  if (std::memcmp(&info, &before, sizeof info) != 0) __builtin_trap();
  return 0;
}
