// The library as the host loads it: its exports, then a port created,
// attached and initialised through the factory and the callin table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>

#include "phy_fixture.h"

namespace {

TEST(Bcm84324Host, CreateAttachAndInitThroughTheLibrary) {
  // Here the kit loads the built shared library rather than the statically linked driver, so these
  // checks see exactly what the host sees.
  phykit::PhyKit kit("libxphy_bcm84324_brenn.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name : {"dev_ephy_create",
                           "dev_ephy_attach",
                           "dev_ephy_read_reg",
                           "dev_ephy_write_reg",
                           "dev_ephy_set_bcm84324_log_flag",
                           "dev_ephy_isSfpTxFault",
                           "dev_ephy_isSfpRxLos",
                           "dev_ephy_init",
                           "ephy_active_callins",
                           "ephy_do_nothing_callins",
                           "ephy_ptp_do_nothing_callins",
                           "_binary_bcm84324_ucode_v28_start",
                           "dev_ephy_set_40g_mode",
                           "dev_ephy_unset_40g_mode",
                           "dev_ephy_set_10g_mode",
                           "dev_ephy_set10GigMode",
                           "dev_ephy_apply_tx_emphasis",
                           "dev_ephy_set_bcast_mode",
                           "ephy_bcm84324_tbl_sz",
                           "dev_ephy_i2c_controller_reset",
                           "dev_ephy_i2c_config",
                           "dev_ephy_i2c_config_wrapper",
                           "dev_ephy_set_40g_loopback",
                           "dev_ephy_module_power_on",
                           "dev_ephy_flex_speed_led_blink",
                           "link_status_count",
                           "dev1_regs",
                           "dev7_regs",
                           "system_dev1_regs"}) {
    // Each name must resolve in the loaded library; the streamed name identifies any missing
    // export.
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  // The register dump's lists, first and last entries.
  const struct {
    const char* name;
    size_t count;
    u16 first, last;
  } dumps[] = {{"dev1_regs", 95, 0x0000, 0xD118},
               {"dev7_regs", 27, 0x0000, 0xC12E},
               {"system_dev1_regs", 21, 0x0000, 0xD118}};
  // Only the first and last entries at each known count are checked, with 95, 27 and 21 entries in
  // the three lists.
  for (const auto& d : dumps) {
    const u16* list = kit.plugin.data<const u16>(d.name);
    ASSERT_NE(list, nullptr) << d.name;
    EXPECT_EQ(list[0], d.first) << d.name;
    EXPECT_EQ(list[d.count - 1], d.last) << d.name;
  }
  // Entry 70 of dev1_regs must be 0xCA82.
  EXPECT_EQ(kit.plugin.data<const u16>("dev1_regs")[70], 0xCA82) << "0xCA82 read twice";
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_bcm84324_tbl_sz"), 25u);
  EXPECT_EQ(*kit.plugin.data<const u32>("link_status_count"), 100u);
  // These names exist in the driver but must not resolve from the library, so they are not
  // exported.
  for (const char* internal : {"bcm84324_serdes", "bcm84324_log_flag", "ephy_guard_callins"}) {
    EXPECT_EQ(kit.plugin.symbol(internal), nullptr) << internal;
  }

  // Bus 1, address 2 match the attach facts below, so the fake bus is inspected at the port's own
  // PHY.
  phykit::Phy phy{1, 2};
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 2, .name = "Te1/0/3"});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->base.type, 18u);
  // The object points at the library's exported table itself, not at a copy of it.
  EXPECT_EQ(obj->chip_callins, kit.plugin.data<const ephy_callin_table>("ephy_active_callins"));
  // After init, 1.C841 on the system side holds 0x8A82.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy, 1, 0xC841, {1, 0}), 0x8A82);
  u16 value = 0;
  kit.bus.set(phy, 1, 0x0002, 0x0362, {1, 0});  // init leaves the system side selected
  // Read_reg makes no side selection of its own, so it returns the system-side value set just
  // above.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 0u, 1u, 0u, 2u, &value), 0u);
  EXPECT_EQ(value, 0x0362);
  // The exported 40G loopback of the library itself.
  auto loopback = kit.plugin.function<dev_ephy_status (*)(dev_ephy_obj*, u32)>("dev_ephy_set_40g_loopback");
  ASSERT_NE(loopback, nullptr);
  EXPECT_EQ(loopback(obj, 1), 0u);
  // The exported 40G loopback, enabled, writes 1 to 1.D0E2 on the system side.
  EXPECT_EQ(kit.bus.get(phy, 1, 0xD0E2, {1, 0}), 0x0001);
}

}  // namespace

namespace {

TEST(Bcm84324Host, DownloadByFeatureIdsThenWarmInitAndTheHostsOwnLog10) {
  phykit::PhyKit kit("libxphy_bcm84324_brenn.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  phykit::Phy phy{1, 2};
  // Module type 115 is one of the types routed to the SFP+ init path.
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 2, .module_type = 115});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  u32 word = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_RESET_CONFIG_REQUIRED}, &word), 0u);
  // After init, the port reports that a reset config is required.
  EXPECT_EQ(word, 1u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD_CONFIG}, &word), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, &word), 0u);
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0xCA12).size(), 30722u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_START}, &word), 0u);
  // Only two words are scripted here, against five in the fixture-level download test, and verify
  // still reports 1.
  kit.bus.script(phy, 1, 0xCA13, {0x4321, 0x0300});
  kit.bus.set(phy, 1, 0xCA1C, 0x600D);
  word = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_VERIFY}, &word), 0u);
  EXPECT_EQ(word, 1u);
  // Warm: the chip is left alone by the configuring callins and a soft reset.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, &word), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_speed, 4u), 0u);
  EXPECT_TRUE(kit.bus.log().empty());

  // The library's log10 answers -14 for 0; the host's own stays the maths library's.
  auto plugin_log10 = kit.plugin.function<double (*)(double)>("log10");
  ASSERT_NE(plugin_log10, nullptr);
  // For 0 the library's log10 returns -14.0 rather than minus infinity.
  EXPECT_EQ(plugin_log10(0.0), -14.0);
  // The volatile keeps the compiler from folding log10(0) at build time, so the call really
  // reaches the process's log10.
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(log10(zero)));
  auto global_log10 = reinterpret_cast<double (*)(double)>(dlsym(RTLD_DEFAULT, "log10"));
  ASSERT_NE(global_log10, nullptr);
  // The default lookup finds a different function than the library's, so loading the library does
  // not replace the process-wide log10.
  EXPECT_NE(reinterpret_cast<void*>(global_log10), reinterpret_cast<void*>(plugin_log10));
  EXPECT_TRUE(std::isinf(global_log10(0.0)));
}

}  // namespace
