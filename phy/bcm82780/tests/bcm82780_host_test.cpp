// The library as the host loads it: create, attach, init, download and an
// eye scan through the exported factory and the callin table.
#include <gtest/gtest.h>

#include "phy_fixture.h"
#include "zos_test.h"

namespace {

// Loads the shared library through the PhyKit harness, checks which symbols it exports and that
// one internal function stays hidden, then drives one port through attach, init, microcode
// download and an eye scan, using only the callin table the library exports. A simulated MDIO bus
// answers for the chip. Write hooks echo mode words and answer SerDes commands so the driver's
// polling completes. The eye scan writes into a ZosFakeRoot tree, and the test reads the diagram
// back from there.
TEST(Bcm82780Host, CreateAttachInitDownloadAndScanThroughTheLibrary) {
  phykit::PhyKit kit("libxphy_bcm82780_senv.so");
  // On a load failure the loader's error text is printed, so a missing or unlinkable library shows
  // its cause.
  ASSERT_TRUE(kit.plugin.loaded()) << kit.plugin.error();
  for (const char* name : {"bcm82780_dev_ephy_create",
                           "bcm82780_dev_ephy_attach",
                           "bcm82780_dev_ephy_init",
                           "bcm82780_dev_ephy_warm_init",
                           "bcm82780_dev_ephy_set_40g_loopback",
                           "bcm82780_dev_ephy_set_40g_mode",
                           "bcm82780_dev_ephy_exit_40g_mode",
                           "bcm82780_dev_ephy_set_bcast_mode",
                           "bcm82780_dev_ephy_i2c_config",
                           "bcm82780_dev_ephy_i2c_config_wrapper",
                           "dev_ephy_get_eyescan",
                           "dev_ephy_read_reg",
                           "dev_ephy_write_reg",
                           "bcm82780_ephy_active_callins",
                           "bcm82780_serdes",
                           "ephy_bcm82780_tbl_sz",
                           "local_console_fd",
                           "bcm82EyeDebug",
                           "ephy_do_nothing_callins",
                           "ephy_ptp_do_nothing_callins"}) {
    EXPECT_NE(kit.plugin.symbol(name), nullptr) << name;
  }
  // The exported SerDes table size must read 5 through the data pointer.
  EXPECT_EQ(*kit.plugin.data<const u32>("ephy_bcm82780_tbl_sz"), 5u);
  // This function must stay internal: the lookup has to return null.
  EXPECT_EQ(kit.plugin.symbol("bcm82780_dev_ephy_qsfp_plus_init"), nullptr) << "internal";

  phykit::Phy phy{1, 2};
  // The microcontroller echoes mode words and takes every SerDes command.
  kit.bus.on_write(phy, 1, 0xC8D8, [&kit, phy](const phykit::MdioAccess& a) {
    kit.bus.set(phy, 1, 0xC843, a.value, a.bank);
  });
  // Each of the four lanes holds 0x0080 in 1.D00D before any command is written.
  for (u16 lane = 0; lane < 4; ++lane) kit.bus.set(phy, 1, 0xD00D, 0x0080, phykit::Bank{0, lane});
  kit.bus.on_write(phy, 1, 0xD00D, [&kit, phy](const phykit::MdioAccess& a) {
    // A command whose low byte is 10 gets 3 in 1.D00E, and any other command gets 0. D00D then
    // returns to 0x0080 after every command.
    kit.bus.set(phy, 1, 0xD00E, (a.value & 0xFF) == 10 ? 3 : 0, a.bank);
    kit.bus.set(phy, 1, 0xD00D, 0x0080, a.bank);
  });
  // Port lpn 3 on bus 1 at address 2 matches phy{1, 2}, so the hooks above see this port's
  // accesses.
  dev_ephy_obj* obj = kit.attach({.lpn = 3, .bus = 1, .addr = 2, .name = "Fo1/0/3"});
  ASSERT_NE(obj, nullptr);
  // Attach must point the object at the library's own exported table, the same address and not a
  // copy.
  EXPECT_EQ(obj->chip_callins, kit.plugin.data<const ephy_callin_table>("bcm82780_ephy_active_callins"));
  EXPECT_EQ(obj->base.type, 2u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  // Init must end with 1 as its last write to 1.0009.
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0x0009).back(), 1);

  u32 answer = 0;
  // The download configuration runs first, then the download, then START; the answer is checked
  // only after all three.
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD_CONFIG}, nullptr),
            0u);
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, nullptr), 0u);
  // The download writes 1.CA12 exactly 30722 times.
  EXPECT_EQ(kit.bus.writes_of(phy, 1, 0xCA12).size(), 30722u);
  ASSERT_EQ(
      kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_START}, static_cast<void*>(&answer)),
      0u);
  EXPECT_EQ(answer, 1u);

  // The eye scan writes /tmp/eye_diagram inside this root, so /tmp has to exist before the scan.
  ZosFakeRoot root;
  root.make_dirs("/tmp");
  ASSERT_EQ(
      kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_EYE_SCAN}, static_cast<void*>(&answer)),
      0u);
  std::string diagram = root.read_file("/tmp/eye_diagram");
  EXPECT_NE(diagram.find("Lane 3\n"), std::string::npos);
  // After the scan, local_console_fd must read -1.
  EXPECT_EQ(*kit.plugin.data<int>("local_console_fd"), -1);
}

}  // namespace
