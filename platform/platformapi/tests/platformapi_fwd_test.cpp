#include "platformapi_fwd.h"

#include <gtest/gtest.h>

#include "platformapi_fwd_test.h"

TEST(PlatformApiFwd, AnswersWhatTheTestSetUntilReset) {
  platform_test_fwd_reset();
  // Seeded with 9 so that the check below shows the reset default 0 was actually written.
  uint32_t mode = 9;
  EXPECT_EQ(platform_get_forwarding_mode(&mode), 0);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(platform_get_switching_architecture(), 1u);

  platform_test_set_forwarding_mode(0, 2);
  platform_test_set_switching_architecture(0);
  EXPECT_EQ(platform_get_forwarding_mode(&mode), 0);
  EXPECT_EQ(mode, 2u);
  EXPECT_EQ(platform_get_switching_architecture(), 0u);

  // A non-zero status of 5 means the stored mode 3 is never written out, so mode keeps the 2 from
  // before.
  platform_test_set_forwarding_mode(5, 3);
  EXPECT_EQ(platform_get_forwarding_mode(&mode), 5);
  EXPECT_EQ(mode, 2u) << "a failed query leaves the mode alone";
  EXPECT_NE(platform_get_forwarding_mode(nullptr), 0);
  // Four calls are counted: the two successful ones, the failing one and the null-pointer one.
  EXPECT_EQ(platform_test_forwarding_mode_queries(), 4u);
  platform_test_fwd_reset();
  EXPECT_EQ(platform_test_forwarding_mode_queries(), 0u);
}

TEST(PlatformApiFwd, PortMapEntriesAndVlanFilterUntilReset) {
  platform_test_fwd_reset();
  EXPECT_EQ(platform_get_port_map(1, 5), nullptr);
  EXPECT_EQ(platform_is_4k_vlan_filter_enabled(), 0u);
  platform_port_map entry{};
  entry.slice = 3;
  entry.standby_capable = 1;
  platform_test_set_port_map(1, 5, &entry);
  platform_test_set_4k_vlan_filter(1);
  const platform_port_map* got = platform_get_port_map(1, 5);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->slice, 3);
  EXPECT_EQ(got->standby_capable, 1);
  // Keys are ordered pairs, so (5, 1) finds nothing even though (1, 5) is set.
  EXPECT_EQ(platform_get_port_map(5, 1), nullptr);
  EXPECT_EQ(platform_is_4k_vlan_filter_enabled(), 1u);
  platform_test_fwd_reset();
  EXPECT_EQ(platform_get_port_map(1, 5), nullptr);
  EXPECT_EQ(platform_is_4k_vlan_filter_enabled(), 0u);
}
