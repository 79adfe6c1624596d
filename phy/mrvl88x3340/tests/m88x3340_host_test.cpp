// The library as the host loads it: exports, data, and a port created,
// attached, downloaded and initialised through the exported entry points.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

TEST(M88x3340Host, ExportsAndBringUpThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_mrvl88x3340.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name :
       {"dev_ephy_do_nothing", "dev_macsec_do_nothing", "macsec_do_nothing_callins", "m88x3340_ephy_active_callins",
        "mrvl3340_ephy", "module_name", "mtd_init_drv", "dev_ephy_read_reg", "dev_ephy_write_reg",
        "dev_ephy_speed_to_str", "dev_ephy_dwld_uCode", "dev_ephy_init", "dev_ephy_soft_reset",
        "dev_ephy_mrvl88x3340_pd_serdes_update", "dev_ephy_mrvl88x3540_pd_serdes_update",
        "SerdesEyePlotChart_MRVL88X3340", "local_console_fd", "mrvl88x3340_serdes", "ephy_mrvl88x3340_tbl_sz",
        "mrvl3540SerdesData", "_binary_mrvl88x3340_ucode_v0310_start",
        "_binary_mrvl88x3540_ucode_v0A0D0000_start"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  EXPECT_STREQ(kit.plugin.data<const char>("module_name"), "M88X3340");
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_mrvl88x3340_tbl_sz"), 1u);
  EXPECT_EQ(kit.plugin.data<const u16>("mrvl3540SerdesData")[1], 15);
  EXPECT_EQ(*kit.plugin.data<const int>("local_console_fd"), -1);
  auto to_str = kit.plugin.function<const char* (*)(s32)>("dev_ephy_speed_to_str");
  EXPECT_STREQ(to_str(9), "5000M");
  EXPECT_STREQ(to_str(10), "None");

  auto* table = kit.plugin.data<dev_ephy_obj*>("mrvl3340_ephy");
  const phykit::Phy phy{1, 2};
  kit.bus.set(phy, 1, 0x0003, 0x09A3);
  dev_ephy_obj* obj = kit.attach({.lpn = 2, .bus = 1, .addr = 2, .mdio_bus = 1, .name = "Te1/0/2"});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(table[2], obj);
  auto download = kit.plugin.function<dev_ephy_status (*)(dev_ephy_obj*)>("dev_ephy_dwld_uCode");
  EXPECT_EQ(download(obj), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy, 3, 0x8010), 0xFFFF);
  EXPECT_EQ(kit.bus.get(phy, 3, 0x0029), 0x0400) << "SerDes settings";
  table[2] = nullptr;
}

}  // namespace
