// The library as the host loads it: exports, create, attach and init through
// the exported factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

// Loads the built driver library by file name, as the host would, and checks its exported symbols
// and some data values. It then attaches a port and runs init and a tap query through the loaded
// callin table.
TEST(Mrvl1780Host, ExportsAndInitThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_mrvl1780.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name : {"dev_ephy_speed_to_str",
                           "dev_ephy_do_nothing",
                           "dev_macsec_do_nothing",
                           "ephy_active_callins",
                           "macsec_do_nothing_callins",
                           "mrvl1780_serdes",
                           "ephy_mrvl1780_tbl_sz",
                           "plot_eye_diagram",
                           "eye_file_fd",
                           "cable_length_look_up_table_gain_0",
                           "cable_length_look_up_table_gain_1",
                           "cable_length_look_up_table_gain_2",
                           "cable_length_look_up_table_gain_def",
                           "CABLE_LEN_READING_MIN_GAIN_0",
                           "CABLE_LEN_READING_MAX_GAIN_0",
                           "CABLE_LEN_READING_MIN_GAIN_1",
                           "CABLE_LEN_READING_MAX_GAIN_1",
                           "CABLE_LEN_READING_MIN_GAIN_2",
                           "CABLE_LEN_READING_MAX_GAIN_2",
                           "CABLE_LEN_READING_MIN_GAIN_DEF",
                           "CABLE_LEN_READING_MAX_GAIN_DEF"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  // The exported table size reads as 4.
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_mrvl1780_tbl_sz"), 4u);
  EXPECT_EQ(*kit.plugin.data<const int>("eye_file_fd"), -1);
  EXPECT_EQ(kit.plugin.data<const s32>("cable_length_look_up_table_gain_1")[61], 130);
  EXPECT_EQ(*kit.plugin.data<const s32>("CABLE_LEN_READING_MIN_GAIN_2"), 29);
  kit.bus.page_by_register();
  phykit::Phy phy{1, 2};
  // This port has SerDes key 3, so init writes that key's settings behind the page-240 window.
  dev_ephy_obj* obj = kit.attach({.lpn = 7, .bus = 1, .addr = 2, .pd_serdes_idx = 3, .name = "Gi1/0/7"});
  ASSERT_NE(obj, nullptr);
  kit.bus.set(phy, phykit::c22_page(0), 3, 0x0EE1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy, phykit::c22_page(240), 8), 0x2380) << "SerDes settings of key 3";
  EXPECT_EQ(kit.bus.get(phy, phykit::c22_page(0), 22), 0) << "back on page 0";
  // Key 1 gives tap_b 30 here, the same value the eye test's tap table expects for key 1.
  ephy_tap_req taps{1, 0, 0, 0};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{getf_tap_setting}, static_cast<void*>(&taps)),
            0u);
  EXPECT_EQ(taps.tap_b, 30u);
  auto to_str = kit.plugin.function<const char* (*)(s32)>("dev_ephy_speed_to_str");
  // Speed code 3 names 1000M, and an out-of-range code such as 4 gives "None".
  EXPECT_STREQ(to_str(3), "1000M");
  EXPECT_STREQ(to_str(4), "None");
}

}  // namespace
