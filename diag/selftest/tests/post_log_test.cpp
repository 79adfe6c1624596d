// The POST result log under a temporary root.
#include <gtest/gtest.h>

#include <cstdlib>

#include "selftest_internal.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace {

class PostLog : public ::testing::Test {
 protected:
  // Library state and the environment variable are cleared before and after, so no stream or path
  // carries over between tests.
  PostLog() {
    fed_selftest::test_reset();
    unsetenv("FED_POST_RESULT_PATH");
  }
  ~PostLog() override {
    fed_selftest::test_reset();
    unsetenv("FED_POST_RESULT_PATH");
  }
  std::string content(const char* path) { return root_.read_file(path); }
  ZosFakeRoot root_;
};

TEST_F(PostLog, WithoutPathNothingIsOpenedNorLogged) {
  // Without the variable nothing opens, logging is dropped, and done still answers 1.
  EXPECT_EQ(fed_post_init(), 0u);
  EXPECT_EQ(fed_selftest::result_stream(), nullptr);
  fed_post_log("dropped\n");
  EXPECT_EQ(fed_post_done(), 1u);
}

TEST_F(PostLog, AppendsInOrderAndLeavesTheStreamAtTheStart) {
  // Existing text stays: the file is opened for appending.
  root_.write_file("/tmp/post_result.txt", "earlier\n");
  setenv("FED_POST_RESULT_PATH", "/tmp/post_result.txt", 1);
  ASSERT_EQ(fed_post_init(), 1u);
  EXPECT_NE(fed_post_vtlog_mod_id, 0) << "the trace module \"post\" is registered";
  fed_post_log("POST: ASIC 0 passed\n");
  fed_post_log("POST: ASIC 1 passed");
  // A null text is ignored.
  fed_post_log(nullptr);
  EXPECT_EQ(content("/tmp/post_result.txt"), "earlier\nPOST: ASIC 0 passed\nPOST: ASIC 1 passed")
      << "each text reaches the file at once, unchanged";
  // Each log rewinds the stream, so it sits at position 0.
  EXPECT_EQ(std::ftell(fed_selftest::result_stream()), 0);
  EXPECT_EQ(fed_post_done(), 1u);
  EXPECT_EQ(fed_selftest::result_stream(), nullptr);
  // A second done with no stream open still answers 1.
  EXPECT_EQ(fed_post_done(), 1u);
}

TEST_F(PostLog, FileThatCannotBeCreatedIsReported) {
  setenv("FED_POST_RESULT_PATH", "/no/such/folder/result.txt", 1);
  // The open failure is reported on standard output, so it is captured here.
  testing::internal::CaptureStdout();
  EXPECT_EQ(fed_post_init(), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed to create file for fed post\n");
  EXPECT_EQ(fed_selftest::result_stream(), nullptr);
}

// A second start-up closes the first stream before opening the file again.
TEST_F(PostLog, SecondInitKeepsOneStream) {
  root_.make_dirs("/tmp");
  setenv("FED_POST_RESULT_PATH", "/tmp/r.txt", 1);
  ASSERT_EQ(fed_post_init(), 1u);
  fed_post_log("one");
  ASSERT_EQ(fed_post_init(), 1u);
  fed_post_log("two");
  EXPECT_EQ(fed_post_done(), 1u);
  // "onetwo": the first stream's text reached the file before the reopen, and the second stream
  // appends after it.
  EXPECT_EQ(content("/tmp/r.txt"), "onetwo");
}

}  // namespace
