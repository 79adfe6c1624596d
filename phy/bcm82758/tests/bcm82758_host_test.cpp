// The library as the host loads it: create, attach, init and download a port
// through the exported factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

// The test loads the shared library and requires every listed symbol to be exported. The table
// size must read 14, and bcm82758_get_10g_mode must stay unexported.
TEST(Bcm82758Host, CreateAttachInitAndDownloadThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_bcm82758.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name : {"dev_ephy_init",
                           "dev_ephy_set_bcast_mode",
                           "dev_ephy_warm_init",
                           "dev_ephy_do_nothing",
                           "dev_macsec_do_nothing",
                           "ephy_active_callins",
                           "macsec_do_nothing_callins",
                           "ephy_ptp_do_nothing_callins",
                           "bcm82758_serdes",
                           "ephy_bcm82758_tbl_sz",
                           "dev_ephy_set1GigMode",
                           "dev_ephy_set10GigMode",
                           "dev_ephy_i2c_config",
                           "dev_ephy_i2c_config_wrapper",
                           "dev_ephy_i2c_controller_reset",
                           "asic_serdes_init_lock",
                           "al_macsec_handler",
                           "aal_macsec_handler",
                           "al_fatal_error_message_handler",
                           "aal_fatal_error_message_handler",
                           "fed_kfw_monitor_efp_event_p"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_bcm82758_tbl_sz"), 14u);
  EXPECT_EQ(kit.plugin.symbol("bcm82758_get_10g_mode"), nullptr) << "internal";
  // Phy{1, 2} names bus 1, address 2, the same place the attach below uses, so lookups in the bus
  // log hit the attached port.
  phykit::Phy phy{1, 2};
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 2, .name = "Te1/0/3"});
  ASSERT_NE(obj, nullptr);
  // The attached object's callins must point at the library's own exported ephy_active_callins,
  // not a copy.
  EXPECT_EQ(obj->callins, kit.plugin.data<const ephy_callin_table>("ephy_active_callins"));
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  // Init writes 1 to 1.0009 exactly once.
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0x0009), std::vector<u16>{1});
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, nullptr), 0u);
  // The microcode download is checked only by its count of writes to 1.CA12, which must be 30722.
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0xCA12).size(), 30722u);
}

}  // namespace
