#include "platformapi.h"

#include <gtest/gtest.h>

#include "platformapi_test.h"

// Resetting on both sides keeps one test's counts, ASIC settings and scripted failures out of the
// next.
class PlatformApi : public ::testing::Test {
 protected:
  void SetUp() override { platformapi_test_reset(); }
  void TearDown() override { platformapi_test_reset(); }
};

TEST_F(PlatformApi, HandlesAreNotNumbersAndMapBack) {
  platformapi_test_set_asic_count(2);
  platformapi_test_set_asic_version(1, 0x21);
  u32 module = 0, count = 0, handle = 0, number = 9, version = 0;
  ASSERT_EQ(platform_get_my_module_handle(&module), 0u);
  ASSERT_EQ(platform_get_asic_count(module, &count), 0u);
  EXPECT_EQ(count, 2u);
  // With the count at 2, ASIC 1 is the last valid number; its handle differs from 1 and maps back
  // to it.
  ASSERT_EQ(platform_get_asic_handle(module, 1, &handle), 0u);
  EXPECT_NE(handle, 1u);
  ASSERT_EQ(platform_get_asic_number(handle, &number), 0u);
  EXPECT_EQ(number, 1u);
  ASSERT_EQ(platform_get_asic_version(handle, &version), 0u);
  EXPECT_EQ(version, 0x21u);
}

TEST_F(PlatformApi, UnknownHandlesAndScriptedFailuresLeaveTheOutput) {
  u32 out = 77;
  // The raw number 1 is not a handle, because handles start at PLATFORM_ASIC_HANDLE_BASE.
  EXPECT_NE(platform_get_asic_number(1, &out), 0u) << "an ASIC number is no handle";
  // After the reset the count is 1, so ASIC number 1 is past it.
  EXPECT_NE(platform_get_asic_handle(PLATFORM_MODULE_HANDLE, 1, &out), 0u) << "past the count";
  platformapi_test_fail("platform_get_asic_version", 1);
  // This is the handle of ASIC 0; the scripted failure leaves out at 77.
  EXPECT_NE(platform_get_asic_version(PLATFORM_ASIC_HANDLE_BASE, &out), 0u);
  EXPECT_EQ(out, 77u);
  EXPECT_EQ(platform_get_asic_version(PLATFORM_ASIC_HANDLE_BASE, &out), 0u) << "the failure fires once";
  EXPECT_EQ(out, PLATFORMAPI_TEST_DEFAULT_VERSION);
  // Both calls are counted, the failed one included.
  EXPECT_EQ(platformapi_test_calls("platform_get_asic_version"), 2u);
}

TEST_F(PlatformApi, StackArchitectureIsTheAnswerItself) {
  EXPECT_EQ(platform_get_stack_arch_only(), 0u);
  platformapi_test_set_stack_arch_only(1);
  EXPECT_EQ(platform_get_stack_arch_only(), 1u);
}
