// Fuzz target of the ORVEN SerDes firmware file: the bytes are the file
// "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog" under a fake root, read and
// parsed into the byte stream the bring-up downloads. scripts/fuzz.sh runs it
// under libFuzzer; test builds replay fuzz/corpus/pellan_fw_fuzz through it
// (ctest fuzz.pellan_fw_fuzz).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "dp_kit.h"
#include "fuzz_input.h"
#include "pellan.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {
std::unique_ptr<ZosFakeRoot> g_root;  // destroyed at exit: its root directory goes too
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = std::make_unique<ZosFakeRoot>();  // "/" for the whole run
  unsetenv("SW_TARVO_BASE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_root) LLVMFuzzerInitialize(nullptr, nullptr);
  dp::reset_for_tests();
  vtlog_clear();
  g_root->write_file("/usr/lykos/conf/Pellans_X11c_fw_orven.verilog",
                     std::string(reinterpret_cast<const char*>(data), size));
  u32 length = 0;
  u8* stream = nullptr;
  if (pellan_serdes_read_firmware(&length, &stream) != 0) abort();
  // Every byte takes two digits and the character that completes it.
  if (static_cast<size_t>(length) * 3 > size || (length && !stream)) abort();
  if (length > 0) fuzz_accepted();
  return 0;
}
