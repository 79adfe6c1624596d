// ROM-monitor variable texts into the POST initialisation and decision: the
// input's lines are the values of TEST_PACKET_LOOPBACK, MACSEC_POST,
// SKIP_POST, POST_PHY and OLVD_MBIT in turn (fewer lines: the rest absent).
// Whatever the texts, every flag stays 0 or 1 and an OLVD_MBIT request is
// written back once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "olvd_internal.h"
#include "olvd_kit.h"
#include "olvd_kit_board.h"
#include "pardo.h"
#include "pardo_test.h"
#include "selva_test.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"

namespace {

constexpr const char* kVariables[] = {"TEST_PACKET_LOOPBACK", "MACSEC_POST", "SKIP_POST", "POST_PHY",
                                      "OLVD_MBIT"};

olvd_kit::boards& boards() {
  static olvd_kit::boards* b = [] {
    auto* made = new olvd_kit::boards;
    made->add(300, 2, 24, 1);  // a board that runs MBIST
    made->install(300);
    return made;
  }();
  return *b;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  boards();
  olvd::test_reset();
  pardo_test_reset();
  vtlog_capture_clear();  // the trace capture keeps every record
  std::string input(reinterpret_cast<const char*>(data), size);
  bool mbit_has_value = false;
  size_t pos = 0;
  for (const char* name : kVariables) {
    if (pos > input.size()) break;
    size_t end = input.find('\n', pos);
    if (end == std::string::npos) end = input.size();
    std::string value = input.substr(pos, end - pos);
    // The store holds C strings: a value ends at its first NUL.
    value = value.c_str();
    pardo_test_set_monvar(name, value.c_str());
    if (std::string(name) == "OLVD_MBIT") mbit_has_value = !value.empty();
    pos = end + 1;
  }
  check(tolv_fed_init_olvd_post() == 1);
  tolv_fed_get_post_skipped();
  check(fed_post_skipped <= 1 && post_loopback_skipped <= 1 && post_macsec <= 1 && fed_post_phy_enable <= 1);
  check(fed_olvd_post_debug_flags == 1);
  check(pardo_test_setmonvar_calls("OLVD_MBIT") == (mbit_has_value ? 1u : 0u));
  // A value the reader took as set moves a flag off its default.
  if (post_loopback_skipped == 0 || fed_post_skipped == 0 || fed_post_phy_enable == 1) fuzz_accepted();
  olvd::test_reset();
  return 0;
}
