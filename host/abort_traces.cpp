#include "abort_traces.h"

#include <csignal>
#include <cstdio>
#include <vector>

#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"

namespace host {
namespace {

// Error traces shown: the one that says why, and a few before it.
constexpr size_t kTracesShown = 4;

void print_traces(int) {
  const std::vector<VtlogRecord> records = vtlog_records();
  std::vector<const VtlogRecord*> errors;
  for (const VtlogRecord& r : records)
    if (r.level == VTLOG_ERROR) errors.push_back(&r);
  const size_t first = errors.size() > kTracesShown ? errors.size() - kTracesShown : 0;
  fflush(stdout);
  fprintf(stderr, "aborted; the last error traces:\n");
  for (size_t i = first; i < errors.size(); ++i) fprintf(stderr, "  %s\n", errors[i]->text.c_str());
  // Returning lets abort() end the process with the default action.
  signal(SIGABRT, SIG_DFL);
}

}  // namespace

void show_traces_on_abort() { signal(SIGABRT, print_traces); }

}  // namespace host
