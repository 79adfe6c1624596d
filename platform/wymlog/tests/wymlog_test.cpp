#include "wymlog.h"

#include <gtest/gtest.h>

#include "wymlog_test.h"

TEST(Wymlog, KeepsWhatItIsGivenAndAnswersAsTold) {
  wymlog_test_reset();
  wymlog_module_status status{};
  ASSERT_EQ(wymlog_config_module_status_get(&status), 0);
  EXPECT_EQ(status.errmsg_enabled, 1u);
  wymlog_test_set_status(0, 1);
  wymlog_config_module_status_get(&status);
  EXPECT_EQ(status.errmsg_enabled, 0u);
  EXPECT_EQ(status.env_enabled, 1u);

  wymlog_appl_param p{};
  p.log_size = 10240;
  EXPECT_EQ(wymlog_appl_enable(WYMLOG_APP_ERRMSG, &p), 0);
  // Scripts appl_enable to fail with 1 and writes to answer 5; init and disable stay 0.
  wymlog_test_set_results(0, 1, 0, 5);
  EXPECT_EQ(wymlog_appl_enable(WYMLOG_APP_ENV, &p), 1);
  std::vector<WymlogCall> calls;
  wymlog_test_calls(&calls);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].app, 3u);
  EXPECT_EQ(calls[1].param.log_size, 10240u);

  const wymlog_msg_def end{};
  const wymlog_msg_def first{&end, "VERDOS", "PS_FAULT", 2506, 0, -1, "PS%s", 0};
  EXPECT_EQ(wymlog_write_errmsg(&first, "1"), 5);
  wymlog_test_set_results(0, 0, 0, 0);
  EXPECT_EQ(wymlog_write_errmsg(&first, "1"), 0);
  wymlog_errmsg_register(&first);
  std::vector<std::string> names;
  wymlog_test_registered(&names);
  EXPECT_EQ(names, std::vector<std::string>{"PS_FAULT"});
  std::vector<WymlogErrmsg> msgs;
  wymlog_test_errmsgs(&msgs);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].number, 2506u);
  wymlog_test_reset();
}
