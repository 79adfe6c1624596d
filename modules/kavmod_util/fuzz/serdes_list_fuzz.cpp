// Fuzz target of the SerDes list text of an SLI port-map entry ("4, 5"), as
// callers hand it to the exported parser. scripts/fuzz.sh runs it under
// libFuzzer; test builds replay fuzz/corpus/serdes_list_fuzz through it
// (ctest fuzz.serdes_list_fuzz).
//
// Input: the text (a NUL-terminated copy is parsed). Whatever the text, the
// parser gives the numbers a second, plain reading finds in it, or refuses it
// with no number set; it writes nothing but the SerDes numbers.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "kavmod_util.h"

namespace {

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The numbers of the list: the pieces between commas, each one decimal number
// up to 65535 with blanks around it; the last piece may be empty ("4,") and a
// blank text holds none. False for any other text.
bool numbers_of(const std::string& text, std::vector<u16>* out) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  if (trimmed(pieces.back()).empty()) pieces.pop_back();
  for (const std::string& piece : pieces) {
    const std::string digits = trimmed(piece);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t lead = digits.find_first_not_of('0');
    if (lead != std::string::npos && (digits.size() - lead > 5 || std::stoul(digits.substr(lead)) > 0xFFFF))
      return false;
    out->push_back(static_cast<u16>(std::stoul(digits)));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sli_port_info info;
  std::memset(&info, 0xA5, sizeof info);
  sli_port_info before = info;
  const int rc = vormgr_kavmod_sli_parse_serdes_list(text.c_str(), &info);
  std::vector<u16> numbers;
  if (rc != (numbers_of(text.c_str(), &numbers) ? 0 : 1)) __builtin_trap();
  numbers.resize(KAVMOD_SLI_SERDES, 0);  // unlisted ones, or all on a refusal, are 0
  for (u32 i = 0; i < KAVMOD_SLI_SERDES; ++i)
    if (info.serdes[i] != (rc == 0 ? numbers[i] : 0)) __builtin_trap();
  if (rc == 0) fuzz_accepted();
  // Only the SerDes numbers are written.
  std::memcpy(info.serdes, before.serdes, sizeof info.serdes);
  if (std::memcmp(&info, &before, sizeof info) != 0) __builtin_trap();
  return 0;
}
