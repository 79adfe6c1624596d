/*
 * Checks that opens find the image planted for the named node and address, that reads pad past the
 * image with 0xFF, and that a forced close failure still frees the handle.
 */
#include "cookie.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cookie_test.h"

TEST(Cookie, ReadsThePlantedEepromOfTheNamedElement) {
  cookie_test_reset();
  cookie_test::eeprom("/dev/i2c-4", 0x70, {1, 2, 3});
  cookie_ctx ctx{};
  std::strcpy(ctx.device, "/dev/i2c-4");
  ctx.address = 0x71;
  cookie_handle h = 0;
  EXPECT_EQ(cookie_dev_open(&ctx, 259, &h), 19);  // nobody at 0x71
  ctx.address = 0x70;
  ASSERT_EQ(cookie_dev_open(&ctx, 259, &h), 0);
  uint8_t buf[5];
  EXPECT_EQ(cookie_eeprom_read(h, buf, 5, 0x380), 0);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0xFF);
  EXPECT_EQ(cookie_test_open_handles(), 1);
  cookie_test::fail(CookieOp::Close, 5);
  EXPECT_EQ(cookie_dev_close(h), 5);
  EXPECT_EQ(cookie_test_open_handles(), 0);
  std::vector<int> mailbox;
  // Both opens are recorded, the failed one at 0x71 included, and neither went through the
  // mailbox.
  EXPECT_EQ(cookie_test::opens(&mailbox).size(), 2u);
  EXPECT_EQ(mailbox, (std::vector<int>{0, 0}));
  EXPECT_STRNE(cookie_status_str(77), "");
  cookie_test_reset();
}

TEST(Cookie, AnEmptyEepromReadsErased) {
  cookie_test_reset();
  // An empty image at address 0, which the zero-filled context also names.
  cookie_test::eeprom("/dev/drossel", 0, {});
  cookie_ctx ctx{};
  std::strcpy(ctx.device, "/dev/drossel");
  cookie_handle h = 0;
  ASSERT_EQ(cookie_dev_open(&ctx, 259, &h), 0);
  uint8_t buf[4] = {1, 2, 3, 4};
  EXPECT_EQ(cookie_eeprom_read(h, buf, 4, 0x380), 0);
  for (uint8_t b : buf) EXPECT_EQ(b, 0xFF);
  EXPECT_EQ(cookie_dev_close(h), 0);
  cookie_test_reset();
}
