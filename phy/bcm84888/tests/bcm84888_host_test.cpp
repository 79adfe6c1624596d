// The library as the host loads it: create, attach, download and init a port
// through the exported factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"

namespace {

// One B0 port alone on MDIO bus 1 whose mailbox completes every command.
dev_ephy_obj* attach_b0(phykit::PhyKit& kit, phykit::Phy phy) {
  // A B0 port with lpn 3: the pre-configuration row, revision 0x5171 and an accepted global status
  // (top bits 01) are preset before any call.
  dev_ephy_obj* obj =
      kit.attach({.lpn = 3, .bus = phy.bus, .addr = phy.addr, .mdio_bus = phy.bus, .name = "Gi1/0/3"});
  kit.bus.set(phy, 30, 0x4181, 0x0040);
  kit.bus.set(phy, 1, 0x0003, 0x5171);
  kit.bus.set(phy, 30, 0x400D, 0x4000);
  // Every mailbox command write sets the command status to 4, which completes the command at once.
  kit.bus.on_write(phy, 30, 0x4005,
                   [&kit, phy](const phykit::MdioAccess&) { kit.bus.set(phy, 30, 0x4037, 4); });
  return obj;
}

TEST(Bcm84888Host, CreateAttachDownloadAndInitThroughTheLibrary) {
  // The driver is loaded from the shared library, so only its exported symbols are reachable.
  phykit::PhyKit kit("libxphy_bcm84888.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name :
       {"bcm84888_serdes_tbl", "bcm84888_serdes_tbl_sz", "_binary_BCM8488_A0_start",
        "_binary_BCM8488_B0_start", "dev_ephy_do_nothing", "bcm84888_dev_ephy_speed_to_str"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  // The registry is not exported, unlike the tables and firmware symbols checked above.
  EXPECT_EQ(kit.plugin.symbol("bcm84888_ephy"), nullptr) << "the registry stays inside";
  EXPECT_EQ(*kit.plugin.data<const u32>("bcm84888_serdes_tbl_sz"), 3u);

  phykit::Phy phy{1, 0};
  dev_ephy_obj* obj = attach_b0(kit, phy);
  ASSERT_NE(obj, nullptr);
  u32 unused = 0;
  // Before the download, init returns the firmware status 4.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 4u) << "no firmware yet";
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{setf_dwld_ucode}, &unused), 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  // After the download, init issues exactly these two mailbox commands, in this order.
  EXPECT_EQ(kit.bus.writes_of(phy, 30, 0x4005), (std::vector<u16>{0x8026, 0x8051}));
}

TEST(Bcm84888Host, DownloadInitEnableLinkUpAndLoopbackThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_bcm84888.so");
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  phykit::Phy phy{1, 0};
  dev_ephy_obj* obj = attach_b0(kit, phy);
  ASSERT_NE(obj, nullptr);
  // Writes to autoneg control clear the restart bit 0x0200 immediately, the same way the fixture's
  // ready() completes restarts.
  kit.bus.on_write(phy, 7, 0x0000, [&](const phykit::MdioAccess& a) {
    kit.bus.set(phy, 7, 0x0000, static_cast<u16>(a.value & ~0x0200));
  });
  using T = ephy_callin_table;
  u32 unused = 0;
  ASSERT_EQ(kit.call(obj, &T::set_feature, u32{setf_dwld_ucode}, &unused), 0u);
  ASSERT_EQ(kit.call(obj, &T::init), 0u);
  u32 powered = 9;
  EXPECT_EQ(kit.call(obj, &T::get_phy_power_status, &powered), 0u);
  EXPECT_EQ(powered, 0u) << "init leaves the port isolated";
  EXPECT_EQ(kit.call(obj, &T::enable_link), 0u);
  EXPECT_EQ(kit.call(obj, &T::get_phy_power_status, &powered), 0u);
  EXPECT_EQ(powered, 1u);

  // The partner answers at 1000M.
  kit.bus.set(phy, 30, 0x4014, 0x0020 | 4 << 2);
  u32 up = 0, speed = 0;
  EXPECT_EQ(kit.call(obj, &T::get_link_status, &up), 0u);
  EXPECT_EQ(up, 1u);
  // Reading link up makes exactly two writes to this register, in this order.
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0xC600), (std::vector<u16>{0xE004, 0x0807}));
  EXPECT_EQ(kit.call(obj, &T::get_speed, &speed), 0u);
  // Speed field 4 is reported as speed code 3.
  EXPECT_EQ(speed, 3u);

  EXPECT_EQ(kit.call(obj, &T::set_loopback, 1u), 0u);
  EXPECT_EQ(kit.bus.get(phy, 7, 0xFFE0) & 0x4000, 0x4000);
  EXPECT_EQ(kit.call(obj, &T::set_auto_speed_duplex, 0x20u), 0u) << "recorded for after the loopback";
  EXPECT_EQ(kit.call(obj, &T::set_loopback, 0u), 0u);
  EXPECT_EQ(kit.bus.get(phy, 7, 0xFFE0) & 0x4000, 0);
  EXPECT_EQ(kit.bus.get(phy, 7, 0xFFE9) & 0x0300, 0x0200);
  EXPECT_EQ(kit.bus.get(phy, 7, 0xFFE4) & 0x0180, 0);
  EXPECT_EQ(kit.bus.get(phy, 7, 0x0020) & 0x1180, 0);
}

}  // namespace
