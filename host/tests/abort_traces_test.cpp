// The host's SIGABRT handler: what it prints, and that the process ends by
// the signal whatever state the trace store is in.
#include "abort_traces.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "vtlog_capture.h"

namespace {

#define ABORT_TEST_MSGS(X) X(MSG_SAID, "%s")
VTLOG_MESSAGES(abort_test_msgs, ABORT_TEST_MSGS)

// Seconds a death-test child may take before SIGALRM ends it: a handler that
// hangs then dies by the wrong signal and fails the expectation.
constexpr unsigned kHangLimit = 10;
// The end of a child's stderr: nothing after the handler's lines but, under
// qemu-user, the emulator's own line on the signal that ended its guest.
#define STDERR_END "(qemu: uncaught target signal 6 \\(Aborted\\)[^\n]*\n+)?$"

class AbortTraces : public ::testing::Test {
 protected:
  void SetUp() override { vtlog_clear(); }
  static void said(int level, const char* text) { vtlog_emit(&abort_test_msgs, MSG_SAID, 0, level, text); }
};

TEST_F(AbortTraces, AbortPrintsTheLastFourErrorTracesAndEndsTheProcess) {
  said(VTLOG_ERROR, "error 1");
  said(VTLOG_ERROR, "error 2");
  said(VTLOG_NOTICE, "notice 1");
  said(VTLOG_ERROR, "error 3");
  said(VTLOG_ERROR | VTLOG_ARG_CHECK, "error 4");
  said(VTLOG_DEBUG, "debug 1");
  said(VTLOG_ERROR, "error 5");
  said(VTLOG_ERROR, "error 6");
  said(VTLOG_NOTICE, "notice 2");
  EXPECT_EXIT(
      {
        alarm(kHangLimit);
        host::show_traces_on_abort();
        abort();
      },
      ::testing::KilledBySignal(SIGABRT),
      "^aborted; the last error traces:\n  error 3\n  error 4\n  error 5\n  error 6\n" STDERR_END);
}

// An abort raised while the store is locked (memory running out while a record
// is kept, a heap check inside it) ends the process instead of hanging it.
TEST_F(AbortTraces, AbortWhileTheTraceStoreIsLockedStillEndsTheProcess) {
  said(VTLOG_ERROR, "error 1");
  EXPECT_EXIT(
      {
        alarm(kHangLimit);
        host::show_traces_on_abort();
        vtlog_test_hold_store(1);
        abort();
      },
      ::testing::KilledBySignal(SIGABRT),
      "^aborted; the error traces could not be read \\(the trace store was in use\\)\n" STDERR_END);
}

// SIGABRT from raise() or kill, after which returning from the handler alone
// would carry on, ends the process too.
TEST_F(AbortTraces, RaisedSignalEndsTheProcessAfterTheTraces) {
  said(VTLOG_ERROR, "error 1");
  EXPECT_EXIT(
      {
        alarm(kHangLimit);
        host::show_traces_on_abort();
        raise(SIGABRT);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "^aborted; the last error traces:\n  error 1\n" STDERR_END);
}

}  // namespace
