// The library as the host loads it: exports, data, and a port created,
// attached, downloaded and initialised through the exported entry points.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

// Loads the 88X3340 shared library, checks that each listed export resolves and reads a few
// exported data values. It then attaches port 2 and runs download and init through the library's
// own entry points.
TEST(M88x3340Host, ExportsAndBringUpThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_mrvl88x3340.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  // Each name must resolve to a non-null symbol, and the name is streamed into the message so a
  // failure shows which export is absent.
  for (const char* name : {"dev_ephy_do_nothing",
                           "dev_macsec_do_nothing",
                           "macsec_do_nothing_callins",
                           "ephy_guard_callins",
                           "m88x3340_ephy_active_callins",
                           "mrvl3340_ephy",
                           "module_name",
                           "mtd_init_drv",
                           "dev_ephy_read_reg",
                           "dev_ephy_write_reg",
                           "dev_ephy_speed_to_str",
                           "dev_ephy_dwld_uCode",
                           "dev_ephy_init",
                           "dev_ephy_soft_reset",
                           "dev_ephy_mrvl88x3340_pd_serdes_update",
                           "dev_ephy_mrvl88x3540_pd_serdes_update",
                           "SerdesEyePlotChart_MRVL88X3340",
                           "local_console_fd",
                           "mrvl88x3340_serdes",
                           "ephy_mrvl88x3340_tbl_sz",
                           "mrvl3540SerdesData",
                           "_binary_mrvl88x3340_ucode_v0310_start",
                           "_binary_mrvl88x3540_ucode_v0A0D0000_start"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  // Exported data is read in place: the module name, a table size of 1, the element at index 1 of
  // mrvl3540SerdesData, and a console descriptor that starts at -1.
  EXPECT_STREQ(kit.plugin.data<const char>("module_name"), "M88X3340");
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_mrvl88x3340_tbl_sz"), 1u);
  EXPECT_EQ(kit.plugin.data<const u16>("mrvl3540SerdesData")[1], 15);
  EXPECT_EQ(*kit.plugin.data<const int>("local_console_fd"), -1);
  // The speed-to-text export maps speed code 9 to "5000M" and code 10 to "None".
  auto to_str = kit.plugin.function<const char* (*)(s32)>("dev_ephy_speed_to_str");
  EXPECT_STREQ(to_str(9), "5000M");
  EXPECT_STREQ(to_str(10), "None");

  // The library's object table is indexed by lpn, so attaching lpn 2 must leave the new object in
  // slot 2.
  auto* table = kit.plugin.data<dev_ephy_obj*>("mrvl3340_ephy");
  const phykit::Phy phy{1, 2};
  // Register 1.0x0003 is seeded before the attach so the port is created against this register
  // value.
  kit.bus.set(phy, 1, 0x0003, 0x09A3);
  dev_ephy_obj* obj = kit.attach({.lpn = 2, .bus = 1, .addr = 2, .mdio_bus = 1, .name = "Te1/0/2"});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(table[2], obj);
  // A freshly attached object points at the exported guard table, not at the active callins.
  EXPECT_EQ(obj->callins, kit.plugin.data<const ephy_callin_table>("ephy_guard_callins"))
      << "the exported guard";
  auto download = kit.plugin.function<dev_ephy_status (*)(dev_ephy_obj*)>("dev_ephy_dwld_uCode");
  // Download through the exported function and init through the callin both return 0. Init leaves
  // 0xFFFF in 3.0x8010 and 0x0400 in 3.0x0029 from the board SerDes settings.
  EXPECT_EQ(download(obj), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy, 3, 0x8010), 0xFFFF);
  EXPECT_EQ(kit.bus.get(phy, 3, 0x0029), 0x0400) << "SerDes settings";
  // Clears the slot that the attach filled, so the library table does not keep this test's object.
  table[2] = nullptr;
}

// Both libraries in one process, loaded into the global scope: each keeps
// its own object table and data, and its callbacks reach its own ports.
TEST(M88x3340Host, TwoLibrariesKeepTheirOwnTablesAndData) {
  phykit::PhyKit kit("libxphy_mrvl88x3340.so");
  phykit::PhyPlugin other("libxphy_mrvl88x3580.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  ASSERT_TRUE(other.loaded()) << other.error();
  // Each listed symbol also exists in the 88X3580 library but at a different address, so the two
  // libraries share neither tables nor data even when both are loaded globally.
  for (const char* name :
       {"mrvl3340_ephy", "module_name", "mrvl88x3340_serdes", "local_console_fd",
        "m88x3340_ephy_active_callins", "ephy_guard_callins", "mrvl3540SerdesData", "dev_ephy_init"}) {
    ASSERT_NE(other.symbol(name), nullptr) << name;
    EXPECT_NE(kit.plugin.symbol(name), other.symbol(name)) << name;
  }
  // The 88X3580 library carries its own SGMII export and microcode image, and not the 88X3340
  // image.
  EXPECT_NE(other.symbol("dev_ephy_set_port_sgmii"), nullptr);
  EXPECT_NE(other.symbol("_binary_mrvl88x3580_ucode_v0A0E0300_start"), nullptr);
  EXPECT_EQ(other.symbol("_binary_mrvl88x3340_ucode_v0310_start"), nullptr);

  // Two PHYs on bus 1, at addresses 5 and 6, get different 1.0x0003 values. Both start with bit 11
  // (0x0800) of 1.0x0000 set, which each init is expected to clear.
  const phykit::Phy phy_a{1, 5}, phy_b{1, 6};
  kit.bus.set(phy_a, 1, 0x0003, 0x09A3);
  kit.bus.set(phy_b, 1, 0x0003, 0x0BC3);
  kit.bus.set(phy_a, 1, 0x0000, 0x0800);
  kit.bus.set(phy_b, 1, 0x0000, 0x0800);
  // Port a is attached through the kit's library. Port b is created by the other library from a
  // host port record with the same lpn 5 and is then attached.
  dev_ephy_obj* a = kit.attach({.lpn = 5, .bus = 1, .addr = 5, .mdio_bus = 1, .name = "Te1/0/5"});
  phykit::HostPort& host_b = kit.port({.lpn = 5, .bus = 1, .addr = 6, .mdio_bus = 1, .name = "Mg1/0/5"});
  dev_ephy_obj* b = other.create(&host_b.args);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(kit.attach(b), 0u);
  auto* table_a = kit.plugin.data<dev_ephy_obj*>("mrvl3340_ephy");
  auto* table_b = other.data<dev_ephy_obj*>("mrvl3340_ephy");
  EXPECT_EQ(table_a[5], a);
  EXPECT_EQ(table_b[5], b);
  // Each init loads the library for its port and takes the PHY out of low
  // power through its own library's callbacks.
  EXPECT_EQ(kit.call(a, &ephy_callin_table::init), 0u);
  // After a's init only phy_a has lost bit 11, and phy_b keeps it until b's own init runs.
  EXPECT_EQ(kit.bus.get(phy_a, 1, 0x0000) & 0x0800, 0);
  EXPECT_EQ(kit.bus.get(phy_b, 1, 0x0000) & 0x0800, 0x0800);
  EXPECT_EQ(kit.call(b, &ephy_callin_table::init), 0u);
  EXPECT_EQ(kit.bus.get(phy_b, 1, 0x0000) & 0x0800, 0);
  // Only phy_a gets 0xFFFF in 3.0x8010, which shows that b's init did not run the 88X3340 steps.
  EXPECT_EQ(kit.bus.get(phy_a, 3, 0x8010), 0xFFFF) << "the 88X3340 init";
  EXPECT_EQ(kit.bus.get(phy_b, 3, 0x8010), 0) << "not the 88X3580's";
  // b was created outside kit.attach, so its context and object are freed here with dev_free.
  table_a[5] = table_b[5] = nullptr;
  dev_free(b->drv_context);
  dev_free(b);
}

}  // namespace
