#include "abort_traces.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"

namespace host {
namespace {

// Error traces shown: the one that says why, and a few before it.
constexpr unsigned kTracesShown = 4;
constexpr char kHeader[] = "aborted; the last error traces:\n";
constexpr char kIndent[] = "  ";
constexpr char kStoreBusy[] = "aborted; the error traces could not be read (the trace store was in use)\n";

// Runs inside the signal: only async-signal-safe work (write(2) of text
// prepared beforehand, a lock tried but never waited for). The abort may come
// from inside the trace store itself (memory running out while a record is
// kept), and waiting for its lock there would hang the process instead of
// ending it. stdout is not flushed here (stdio is not safe in a signal): the
// host makes it line-buffered, so completed lines are out already.
void print_traces(int) {
  const int saved_errno = errno;
  // A second abort, from here or another thread, ends the process at once.
  signal(SIGABRT, SIG_DFL);
  if (vtlog_write_last_errors(STDERR_FILENO, kTracesShown, kHeader, kIndent) < 0) {
    // Ignored: a dying process has nowhere else to report a failed write.
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kStoreBusy, sizeof kStoreBusy - 1);
  }
  errno = saved_errno;
  // Blocked until the handler returns, then ended by the default action: also
  // when the signal came from raise() or kill, after which returning alone
  // would carry on.
  raise(SIGABRT);
}

}  // namespace

void show_traces_on_abort() { signal(SIGABRT, print_traces); }

}  // namespace host
