/*
 * Checks that a slot's card type goes from unset (ENOENT) to set (lower-case hex text) to forced
 * failure, and that all three queries are counted.
 */
#include "chasutil.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "chasutil_test.h"

TEST(Chasutil, AnswersTheCardTypeOfASlotAsHexText) {
  chasutil_test_reset();
  char buf[32];
  EXPECT_EQ(chasutil_get_card_type(2, 3, -1, buf, sizeof buf), ENOENT);
  chasutil_test_set_card_type(3, 0xC7A);
  ASSERT_EQ(chasutil_get_card_type(2, 3, -1, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "c7a");
  chasutil_test_fail(EIO);
  EXPECT_EQ(chasutil_get_card_type(2, 3, -1, buf, sizeof buf), EIO);
  EXPECT_EQ(chasutil_test_queries(), 3u);
  chasutil_test_reset();
}
