// Fuzz target of the kernel command-line reader: the board id override the
// board lookup takes from "/proc/cmdline". scripts/fuzz.sh runs it under
// libFuzzer; test builds replay fuzz/corpus/tolv_cmdline_fuzz through it
// (ctest fuzz.tolv_cmdline_fuzz).
//
// Input: the board id the host asks about (two bytes, little-endian), then
// the command line as the kernel would hand it out.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "fuzz_input.h"
#include "tolv_config.h"
#include "tolv_config_test.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {

std::unique_ptr<ZosFakeRoot> g_root;  // destroyed at exit: its root directory goes too

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = std::make_unique<ZosFakeRoot>();  // "/" for the whole run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  u16 id = in.take<u16>();
  g_root->write_file("/proc/cmdline", in.rest());
  tolv_config_test_reset();
  u16 answer = tolv_config_get_true_boardid(id);
  if (answer != id) fuzz_accepted();
  // The override only ever replaces an id by one of the same low byte.
  if (answer != id && ((answer & 0xFF) != (id & 0xFF) || (answer & 0xFF00) == 0)) __builtin_trap();
  // The trace stand-in keeps every record; a long run must not pile them up.
  vtlog_capture_clear();
  return 0;
}
