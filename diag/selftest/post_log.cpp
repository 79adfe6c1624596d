// The POST result log: one text file named by FED_POST_RESULT_PATH, appended
// to by the host line by line.
#include <cstdio>
#include <cstdlib>

#include "selftest_internal.h"
#include "vtlog.h"
#include "zos.h"

namespace {

constexpr const char* kPathVariable = "FED_POST_RESULT_PATH";
constexpr const char* kOpenFailed = "failed to create file for fed post";

FILE* g_result = nullptr;

void close_result() {
  if (g_result) std::fclose(g_result);
  g_result = nullptr;
}

}  // namespace

extern "C" {

u16 fed_post_vtlog_mod_id;

void fed_post_vtlog_mod_register(void) {
  vtlog_module_register(&fed_post_vtlog_mod_id, "post", nullptr, nullptr, nullptr);
}

u32 fed_post_init(void) {
  const char* path = std::getenv(kPathVariable);
  if (!path) return 0;
  // A second start-up must not leave the first stream open behind it.
  close_result();
  g_result = zos_fopen(path, "a+");
  if (!g_result) {
    std::puts(kOpenFailed);
    return 0;
  }
  fed_post_vtlog_mod_register();
  return 1;
}

void fed_post_log(const char* text) {
  if (!text || !g_result) return;
  std::fputs(text, g_result);
  // Back to the start, which also pushes the text to the file: a reader of
  // the log sees every line as soon as it is written.
  std::fseek(g_result, 0, SEEK_SET);
}

u32 fed_post_done(void) {
  close_result();
  return 1;
}

}  // extern "C"

namespace fed_selftest {

FILE* result_stream() { return g_result; }

void test_reset() {
  close_result();
  fed_post_vtlog_mod_id = 0;
}

}  // namespace fed_selftest
