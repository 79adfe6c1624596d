// The library as the host loads it, beside the BCM84888 library in the same
// process with global scope: each library's exports, internal calls and
// tables stay its own.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

using T = ephy_callin_table;

TEST(Bcm54182Host, TwoPluginsInOneProcessKeepTheirOwnTablesAndCalls) {
  phykit::PhyKit kit("libxphy_bcm54182_brenn.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  phykit::PhyPlugin other("libxphy_bcm84888.so");
  ASSERT_TRUE(other.loaded()) << other.error();

  for (const char* name : {"dev_ephy_create", "bcm54182_dev_ephy_create", "bcm54182_dev_ephy_init",
                           "bcm54182_dev_ephy_get_speed", "bcm54182_dev_ephy_restart_autoneg",
                           "bcm54182_dev_ephy_get_link_status", "bcm54182_dev_ephy_speed_to_str",
                           "bcm54182_dev_ephy_qsgmii_reg_op", "bcm54182_dev_ephy_usgmii_reg_op",
                           "bcm54182_dev_ephy_disable_1000half_advertisment", "dev_ephy_read_reg",
                           "dev_ephy_write_reg", "dev_ephy_do_nothing", "bcm54182_ephy_active_callins",
                           "ephy_do_nothing_callins", "ephy_ptp_do_nothing_callins"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  EXPECT_EQ(kit.plugin.symbol("ephy_guard_callins"), nullptr) << "the guard stays private";
  EXPECT_NE(kit.plugin.symbol("dev_ephy_create"), other.symbol("dev_ephy_create"));

  // A BCM84888 port created first: its factory and tables are its own.
  phykit::HostPort& far = kit.port({.lpn = 2, .bus = 2, .addr = 0, .mdio_bus = 2, .name = "Te1/0/2"});
  dev_ephy_obj* big = other.create(&far.args);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->callins, other.do_nothing());

  dev_ephy_obj* obj = kit.attach({.lpn = 5, .bus = 1, .addr = 1, .port_index = 1, .name = "Gi1/0/5"});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->chip_callins, kit.plugin.data<const T>("bcm54182_ephy_active_callins"));
  EXPECT_NE(obj->callins, obj->chip_callins) << "guarded";
  ASSERT_EQ(dev_attach(big, 0, 0, 0), 0u);
  EXPECT_NE(big->callins, obj->callins) << "each library's own guard";
  EXPECT_NE(kit.plugin.do_nothing(), other.do_nothing());

  // Calls through the table reach this library's register path: an RDB read
  // is the bracketed six-access sequence, and the exported speed text is ours.
  const phykit::Phy phy{1, 1};
  kit.bus.clear_log();
  u16 value = 0;
  EXPECT_EQ(kit.call(obj, &T::read_reg, 0u, 0u, 4u, 0x12Cu, &value), 0u);
  EXPECT_EQ(kit.bus.writes_of(phy, phykit::c22_page(0), 0x17), (std::vector<u16>{0x0F7E}));
  EXPECT_EQ(kit.bus.writes_of(phy, phykit::c22_page(0), 0x1E), (std::vector<u16>{0x012C, 0x0087}));
  EXPECT_EQ(kit.bus.access_count(), 6u);
  auto text = kit.plugin.function<const char* (*)(s32)>("bcm54182_dev_ephy_speed_to_str");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text(4), "None");
  ephy_phy_info info{};
  EXPECT_EQ(kit.call(obj, &T::get_phy_info, &info), 0u);
  EXPECT_STREQ(info.text, "BCM 54182");

  void* handle = big;
  dev_destroy(&handle);
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
