// libFuzzer target of the virtual-switch file reader (vswport_fuzz_one.h).
//
// Build (clang; `scripts/setup.sh fuzz` installs it) and run for five minutes:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz-vswport -G Ninja -DCMAKE_BUILD_TYPE=Debug \
//       -DZEMRA_SANITIZE=ON -DZEMRA_TESTS=OFF -DZEMRA_FUZZ=ON -DZEMRA_COMPONENTS="platform;vport"
//   cmake --build build/fuzz-vswport --target vswport_fuzz
//   mkdir -p build/fuzz-vswport/corpus
//   build/fuzz-vswport/bin/vswport_fuzz -max_total_time=300 -timeout=10 -rss_limit_mb=2048 \
//       -dict=vport/fuzz/vswitch.dict build/fuzz-vswport/corpus vport/tests/fixtures
// The fixture files seed the corpus. Copy any crash-* or timeout-* input the
// run leaves to vport/tests/fixtures/fuzz/: the unit tests replay every file
// there.
#include <libxml/parser.h>
#include <stddef.h>
#include <stdint.h>

#define ZEMRA_NO_GTEST_HELPERS
#include "vswport_fuzz_one.h"
#include "vtlog_capture.h"

namespace {
void ignore_xml_error(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, ignore_xml_error);
  vcfg_vtlog_mod_register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vswport_fuzz_one(data, size);
  // The trace stand-in keeps every record; a long run must not pile them up.
  vtlog_capture_clear();
  return 0;
}
