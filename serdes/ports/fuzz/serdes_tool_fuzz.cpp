// Request texts into the SerDes debug-tool server's request handler, over two
// NIF quad models on SerDes profile 6 (and a third answering for every other
// NIF quad: a quad without a model makes each mailbox exchange poll its status
// ten thousand times until it times out, which is not the handler's work) and
// a fake root; replies go to a scratch file, read back to learn whether a
// command ran. Whatever the bytes, the handler answers without a crash, a leak
// or a sanitizer report, leaves no dump stream set and gives up its locks.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "devobj_test.h"
#include "fuzz_input.h"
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

etpsim::QuadSim* g_quads[3];          // instances 0 and 1, then every other
std::unique_ptr<ZosFakeRoot> g_root;  // destroyed at exit: its root directory goes too

// A QuadRegRead of a hundred registers or more runs for long (each register
// is a mailbox exchange with the quad's MCU): not a fault of the handler, so
// such inputs are left out.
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

// Whether the reply is past the handler's first refusals: a request too long,
// no command word, an unknown command, too few arguments (an error of its own).
bool command_ran(const std::string& reply) {
  return reply.rfind("Incorrect Command length!", 0) != 0 && reply != "ERROR: " &&
         reply.rfind("ERROR: Unknown command", 0) != 0;
}

std::string reply_of(int fd) {
  char text[256] = "";
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? std::string(text, std::strlen(text)) : "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = std::make_unique<ZosFakeRoot>();
  g_root->make_dirs("/tmp");
  g_root->make_dirs("/bootflash");
  for (u32 i = 0; i < 3; ++i) g_quads[i] = new etpsim::QuadSim(ETP_ID_NIF);
  quadwin::attach(0, quadwin::nif, 0, g_quads[0]);
  quadwin::attach(0, quadwin::nif, 1, g_quads[1]);
  quadwin::attach_others(quadwin::nif, g_quads[2]);
  etp2tool_fd = open(g_root->path("/tmp/replies").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
  check(ftruncate(etp2tool_fd, 0) == 0 && lseek(etp2tool_fd, 0, SEEK_SET) == 0);
  sd::tool_serve(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size));
  if (command_ran(reply_of(etp2tool_fd))) fuzz_accepted();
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
