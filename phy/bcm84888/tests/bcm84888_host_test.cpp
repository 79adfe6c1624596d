// The library as the host loads it: create, attach, download and init a port
// through the exported factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

TEST(Bcm84888Host, CreateAttachDownloadAndInitThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_bcm84888.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name : {"bcm84888_serdes_tbl", "bcm84888_serdes_tbl_sz", "_binary_BCM8488_A0_start",
                           "_binary_BCM8488_B0_start", "dev_ephy_do_nothing", "bcm84888_dev_ephy_speed_to_str"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  EXPECT_EQ(kit.plugin.symbol("bcm84888_ephy"), nullptr) << "the registry stays inside";
  EXPECT_EQ(*kit.plugin.data<const u32>("bcm84888_serdes_tbl_sz"), 3u);

  phykit::Phy phy{1, 0};
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 0, .mdio_bus = 1, .name = "Gi1/0/3"});
  ASSERT_NE(obj, nullptr);
  kit.bus.set(phy, 30, 0x4181, 0x0040);
  kit.bus.set(phy, 1, 0x0003, 0x5171);
  kit.bus.set(phy, 30, 0x400D, 0x4000);
  kit.bus.on_write(phy, 30, 0x4005, [&](const phykit::MdioAccess&) { kit.bus.set(phy, 30, 0x4037, 4); });
  u32 unused = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 4u) << "no firmware yet";
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{setf_dwld_ucode}, &unused), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.writes_of(phy, 30, 0x4005), (std::vector<u16>{0x8026, 0x8051}));
}

}  // namespace
