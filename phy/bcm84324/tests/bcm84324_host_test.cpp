// The library as the host loads it: its exports, then a port created,
// attached and initialised through the factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

TEST(Bcm84324Host, CreateAttachAndInitThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_bcm84324_brenn.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name :
       {"dev_ephy_create", "dev_ephy_attach", "dev_ephy_read_reg", "dev_ephy_write_reg",
        "dev_ephy_set_bcm84324_log_flag", "dev_ephy_isSfpTxFault", "dev_ephy_isSfpRxLos", "dev_ephy_init",
        "ephy_active_callins", "ephy_do_nothing_callins", "ephy_ptp_do_nothing_callins",
        "_binary_bcm84324_ucode_v28_start", "dev_ephy_set_40g_mode", "dev_ephy_unset_40g_mode",
        "dev_ephy_set_10g_mode", "dev_ephy_set10GigMode", "dev_ephy_apply_tx_emphasis", "dev_ephy_set_bcast_mode",
        "ephy_bcm84324_tbl_sz", "dev_ephy_i2c_controller_reset", "dev_ephy_i2c_config",
        "dev_ephy_i2c_config_wrapper", "dev_ephy_set_40g_loopback", "dev_ephy_module_power_on",
        "dev_ephy_flex_speed_led_blink", "link_status_count"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_bcm84324_tbl_sz"), 25u);
  EXPECT_EQ(*kit.plugin.data<const u32>("link_status_count"), 100u);
  for (const char* internal : {"bcm84324_serdes", "bcm84324_log_flag", "ephy_guard_callins"}) {
    EXPECT_EQ(kit.plugin.symbol(internal), nullptr) << internal;
  }

  phykit::Phy phy{1, 2};
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 2, .name = "Te1/0/3"});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->base.type, 18u);
  EXPECT_EQ(obj->chip_callins, kit.plugin.data<const ephy_callin_table>("ephy_active_callins"));
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy, 1, 0xC841, {1, 0}), 0x8A82);
  u16 value = 0;
  kit.bus.set(phy, 1, 0x0002, 0x0362, {1, 0});  // init leaves the system side selected
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 0u, 1u, 0u, 2u, &value), 0u);
  EXPECT_EQ(value, 0x0362);
  // The exported 40G loopback of the library itself.
  auto loopback = kit.plugin.function<dev_ephy_status (*)(dev_ephy_obj*, u32)>("dev_ephy_set_40g_loopback");
  ASSERT_NE(loopback, nullptr);
  EXPECT_EQ(loopback(obj, 1), 0u);
  EXPECT_EQ(kit.bus.get(phy, 1, 0xD0E2, {1, 0}), 0x0001);
}

}  // namespace
