// The library as the host loads it: created, attached and started through
// its own entry points, the callin table behind the guard.
#include <gtest/gtest.h>

#include "mxd_test.h"
#include "phy_fixture.h"

namespace {

TEST(Mrvl88x5113Host, LoadsStartsAndInitialisesThroughTheGuard) {
  mxd_test_reset();
  phykit::PhyKit kit("libxphy_mrvl88x5113_mxd.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  dev_ephy_obj* obj = kit.attach({.bus = 1, .addr = 2});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->chip_callins, kit.plugin.data<const ephy_callin_table>("ephy_active_callins"));
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_OK);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_OK);
  ephy_phy_info info{};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_info, &info), EPHY_OK);
  EXPECT_STREQ(info.text, "MRVL88X5113_MXD");
  u32 skip = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::vexo_skip, 7u, &skip), EPHY_OK);
  EXPECT_EQ(skip, 1u);
  auto* tx_fault = kit.plugin.function<u32 (*)(void)>("dev_ephy_isSfpTxFault");
  ASSERT_NE(tx_fault, nullptr);
  EXPECT_EQ(tx_fault(), 0u);
  kit.destroy(obj);
  mxd_test_reset();
}

}  // namespace
