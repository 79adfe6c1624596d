// Request texts into the SerDes debug-tool server's request handler, over two
// NIF quad models on SerDes profile 6 and a fake root; replies go to
// /dev/null. Whatever the bytes, the handler answers without a crash, a leak
// or a sanitizer report, leaves no dump stream set and gives up its locks.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devobj_test.h"
#include "quad_sim.h"
#include "quad_windows.h"
#include "rudiru_serdes.h"
#include "rudiru_tool.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

etpsim::QuadSim* g_quads[2];
ZosFakeRoot* g_root;

// A QuadRegRead of a hundred registers or more runs for long (each read of a
// quad without a model waits for the kit's time-out): not a fault of the
// handler, so such inputs are left out.
bool long_register_range(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  unsigned word = 0;
  size_t i = 0;
  std::string first;
  while (i < text.size() && text[i] != '\0') {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\0') ++i;
    if (i == start) break;
    const std::string w = text.substr(start, i - start);
    if (word == 0) first = w;
    if (word == 6 && first == "QuadRegRead") {
      size_t d = w[0] == '-' || w[0] == '+' ? 1 : 0;
      size_t digits = 0;
      while (d + digits < w.size() && w[d + digits] >= '0' && w[d + digits] <= '9') ++digits;
      return digits > 2;
    }
    ++word;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = new ZosFakeRoot;
  g_root->make_dirs("/tmp");
  g_root->make_dirs("/bootflash");
  for (u32 i = 0; i < 2; ++i) {
    g_quads[i] = new etpsim::QuadSim(ETP_ID_NIF);
    quadwin::attach(0, quadwin::nif, i, g_quads[i]);
  }
  etp2tool_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  check(etp2tool_fd >= 0);
  serdes_profile = 6;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_root) LLVMFuzzerInitialize(nullptr, nullptr);
  if (long_register_range(data, size)) return 0;
  etpsim::reset_hooks();
  vtlog_capture_clear();  // the trace capture and the console keep everything
  devobj_test_reset();
  for (etpsim::QuadSim* q : g_quads) {
    q->requests.clear();
    q->mcu_log.clear();
    q->clear_log();
  }
  sd::tool_serve(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size));
  check(rudiru_dbg_stream == nullptr);
  check(pthread_mutex_trylock(&etp_lock) == 0);
  pthread_mutex_unlock(&etp_lock);
  check(pthread_mutex_trylock(&etp_serdes_lock) == 0);
  pthread_mutex_unlock(&etp_serdes_lock);
  // Dump files pile up under new names: start afresh now and then.
  static unsigned runs = 0;
  if (++runs % 1024 == 0) {
    std::filesystem::remove_all(g_root->path("/bootflash"));
    g_root->make_dirs("/bootflash");
  }
  return 0;
}
