#include "syshw.h"

#include <gtest/gtest.h>

#include "syshw_test.h"

TEST(Syshw, AnswersTheSubtypeTheTestSetAndCountsQueries) {
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  syshw_test_set_fp_board_subtype(94);
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 94);
  // Both queries since the reset count, the one before the subtype was set as well as the one
  // after.
  EXPECT_EQ(syshw_test_fp_board_subtype_queries(), 2u);
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  // The reset also zeroes the count, so only the query just above is counted.
  EXPECT_EQ(syshw_test_fp_board_subtype_queries(), 1u);
}

TEST(Syshw, RouteProcessorSubtypeIsKeptApartFromTheFrontPanel) {
  syshw_test_reset();
  syshw_test_set_rp_board_subtype(40);
  EXPECT_EQ(syshw_cpld_determine_rp_board_subtype(), 40);
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_rp_board_subtype(), 0);
}

TEST(Syshw, BoardVtypeIsAnsweredUntilReset) {
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_board_vtype(), 0);
  syshw_test_set_board_vtype(2);
  EXPECT_EQ(syshw_cpld_determine_board_vtype(), 2);
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_board_vtype(), 0);
}

TEST(Syshw, CardDevicesAnswerQueuedThenStandingRegisterValues) {
  syshw_test_reset();
  syshw_device* dev = nullptr;
  // The device is made with the "i2c-3/" prefix, while the register controls below name it
  // "3-0074" alone.
  ASSERT_EQ(syshw_max34461_custom_init(&dev, "i2c-3/3-0074", 16), 0);
  uint32_t v = 0;
  EXPECT_EQ(syshw_read_register(dev, 2, &v), 0);
  EXPECT_EQ(v, 0xFFu);  // nobody answers
  syshw_test_queue_register("3-0074", 2, 5, 0);
  syshw_test_set_register("3-0074", 2, 0, 1234);
  // The queued answer (rc 5) is given before the standing one set just after it.
  EXPECT_EQ(syshw_read_register(dev, 2, &v), 5);
  EXPECT_EQ(syshw_read_register(dev, 2, &v), 0);
  EXPECT_EQ(v, 1234u);
  // Three reads: the unanswered one, the queued one and the standing one.
  EXPECT_EQ(syshw_test_reads("3-0074", 2), 3u);
  int kind = 0, channels = 0;
  std::string name;
  ASSERT_TRUE(syshw_test_device(0, &kind, &name, &channels));
  EXPECT_EQ(kind, SYSHW_TEST_MAX34461);
  EXPECT_EQ(name, "i2c-3/3-0074");
  EXPECT_EQ(channels, 16);
  EXPECT_EQ(syshw_test_live_devices(), 1);
  EXPECT_EQ(syshw_destroy_device(dev), 0);
  EXPECT_EQ(syshw_test_live_devices(), 0);
}

TEST(Syshw, InjectedInitFailureLeavesNoDevice) {
  syshw_test_reset();
  // With a null name, the ADM1266 init below fails whatever name it is given.
  syshw_test_fail_init(SYSHW_TEST_ADM1266, nullptr, 6);
  // Non-null beforehand, so the check below shows that the failed init clears it.
  syshw_device* dev = reinterpret_cast<syshw_device*>(1);
  EXPECT_EQ(syshw_adm1266_init(&dev, "22-0040"), 6);
  EXPECT_EQ(dev, nullptr);
  EXPECT_EQ(syshw_quessel_cpld_init(&dev, "22-0040"), 0);  // other kinds still work
  EXPECT_EQ(syshw_destroy_device(dev), 0);
  EXPECT_EQ(syshw_destroy_device(nullptr), 0);
  // One failed and one successful init have run since the reset, and the count answers 2.
  EXPECT_EQ(syshw_test_created(), 2u);
}
