/*
 * Checks the OS-layer queries against what the lykos_test_* setters script. The fixture resets the
 * layer before and after each test. It creates the property-store default root in the fake
 * filesystem so proptree_initialize can open contexts, and TearDown also resets that filesystem.
 */
#include "lykos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "lykos_test.h"
#include "zos_test.h"

class Lykos : public ::testing::Test {
 protected:
  void SetUp() override {
    lykos_test_reset();
    root_.make_dirs(PROPTREE_DEFAULT_ROOT);
  }
  void TearDown() override {
    lykos_test_reset();
    zos_test::reset();
  }
  // EXPECT rather than ASSERT: a failed initialize records the failure and returns null, which the
  // next set call then refuses with EINVAL.
  proptree_ctx* open() {
    proptree_ctx* ctx = nullptr;
    EXPECT_EQ(proptree_initialize(nullptr, &ctx), 0);
    return ctx;
  }
  ZosFakeRoot root_;
};

TEST_F(Lykos, FirstContextIsKeptAndASecondIsRefusedAsBusy) {
  EXPECT_EQ(lykos_proptree_context(), nullptr);
  proptree_ctx* first = open();
  EXPECT_EQ(lykos_proptree_context_set(first), 0);
  proptree_ctx* second = open();
  // The refused second context stays owned by the test, hence the proptree_terminate below; the
  // accepted first one is terminated by the reset in TearDown.
  EXPECT_EQ(lykos_proptree_context_set(second), LYKOS_ERR_CONTEXT_SET);
  EXPECT_EQ(lykos_proptree_context(), first);
  proptree_terminate(second);
  lykos_test_fail_context_set(EPERM);
  proptree_ctx* third = open();
  EXPECT_EQ(lykos_proptree_context_set(third), EPERM);
  proptree_terminate(third);
  // Three calls are counted: the accepted one, the busy one and the injected failure; the null
  // call below returns before it is counted.
  EXPECT_EQ(lykos_test_context_sets(), 3u);
  EXPECT_EQ(lykos_proptree_context_set(nullptr), EINVAL);
}

TEST_F(Lykos, ResolutionsAndSlotSchemes) {
  lykos_location loc{};
  EXPECT_EQ(lykos_resolve_active(0, 0, &loc), ENODEV);
  lykos_test_set_active(0, 1);
  lykos_test_set_standby(0, 0);
  ASSERT_EQ(lykos_resolve_active(0, 0, &loc), 0);
  EXPECT_EQ(loc.slot, 1);
  ASSERT_EQ(lykos_resolve_standby(0, 0, &loc), 0);
  EXPECT_EQ(loc.slot, 0);
  EXPECT_FALSE(lykos_is_4_tuple_scheme_enabled());
  lykos_test_set_4_tuple(true, 100);
  EXPECT_TRUE(lykos_is_4_tuple_scheme_enabled());
  // 105 minus the offset 100 gives slot 5.
  ASSERT_EQ(lykos_global_absolute_to_location(105, &loc), 0);
  EXPECT_EQ(loc.slot, 5);
  EXPECT_EQ(loc.chassis, 0xFFFF);
  EXPECT_FALSE(lykos_is_quadsup_dkx_mode_supported());
  lykos_test_set_quadsup(true);
  EXPECT_TRUE(lykos_is_quadsup_dkx_mode_supported());
  EXPECT_EQ(lykos_my_chassis_number(), 1u);
  lykos_test_set_chassis_number(2);
  EXPECT_EQ(lykos_my_chassis_number(), 2u);
  lykos_test_reset();
  EXPECT_EQ(lykos_my_chassis_number(), 1u);
}

TEST_F(Lykos, PlatformMaxima) {
  auto all = [] {
    return std::vector<uint32_t>{lykos_chassis_max_rps_pf(), lykos_chassis_max_fps_pf(),
                                 lykos_chassis_max_ccs_pf(), lykos_chassis_max_fcs_pf(),
                                 lykos_chassis_max_bps_pf()};
  };
  EXPECT_EQ(all(), (std::vector<uint32_t>{2, 8, 0, 1, 0}));
  lykos_test_set_chassis_maxima(1, 2, 3, 4, 5);
  EXPECT_EQ(all(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  lykos_test_reset();
  EXPECT_EQ(all(), (std::vector<uint32_t>{2, 8, 0, 1, 0}));
}
