// Link status on both paths, set_autoneg, enable and disable link.
#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

class Bcm84324Link : public Bcm84324 {
 protected:
  // Each test gets a port at lpn 7, which is the lpn the failure trace names.
  void SetUp() override { obj = port({.lpn = 7}); }
  u32 link_status() {
    // The 9 is a sentinel: it shows when the callin leaves the answer unwritten.
    u32 link = 9;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &link), 0u);
    return link;
  }
  dev_ephy_obj* obj = nullptr;
};

TEST_F(Bcm84324Link, SwitchSidePathTruthTable) {
  // With this capability set, get_link_status takes the switch-side path that the rows tabulate.
  kit.host.capability(EPHY_SWITCHSIDE_CAP_AUTONEG_LINK, 1);
  struct Row {
    const char* what;
    bool ten_gig;
    u16 rx_status;
    u32 rx_los, an_link, rx_config, mac_sync;
    bool warm;
    u32 link;
    size_t resets, restarts;
  } rows[] = {
      {"10G, receive good", true, 0x9000, 0, 0, 5, 0, false, 1, 0, 0},
      {"10G, receive bad", true, 0x8000, 0, 0, 0, 0, false, 0, 0, 0},
      {"10G, rx_los", true, 0x9000, 1, 0, 0, 0, false, 0, 0, 0},
      {"10G, no mac sync", true, 0x9000, 0, 0, 0, 1, false, 0, 0, 0},
      {"1G, all good", false, 0, 0, 1, 0, 0, false, 1, 0, 0},
      {"1G, autoneg down: reset", false, 0, 0, 0, 0, 0, false, 0, 1, 0},
      {"1G, autoneg down while warm: no reset", false, 0, 0, 0, 0, 0, true, 0, 0, 0},
      {"1G, rx_los with autoneg: restart", false, 0, 1, 1, 0, 0, false, 0, 0, 1},
      {"1G, rx_config", false, 0, 0, 1, 1, 0, false, 0, 0, 0},
  };
  // In each row, 1.0000 selects 10G (0x2040) or 1G (0x0040) and 1.C0B0 holds the receive status.
  // Host calls 24, 7, 35 and 27 answer the row's rx_los, an_link, rx_config and mac_sync. Calls 34
  // and 15 are counted as resets and restarts.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.host.clear_calls();
    set(obj, 0x0000, r.ten_gig ? 0x2040 : 0x0040);
    set(obj, 0xC0B0, r.rx_status);
    kit.host.answer(24, 0, r.rx_los);
    kit.host.answer(7, 0, r.an_link);
    kit.host.answer(35, 0, r.rx_config);
    kit.host.answer(27, 0, r.mac_sync);
    // Only the warm row sets this flag, and there it suppresses the reset that the otherwise
    // identical row before it triggers.
    obj->warm_init_done = r.warm ? 1 : 0;
    EXPECT_EQ(link_status(), r.link);
    EXPECT_EQ(kit.host.calls_of(34).size(), r.resets);
    EXPECT_EQ(kit.host.calls_of(15).size(), r.restarts);
    if (r.ten_gig) {
      // On the 10G rows the link comes from the receive status, rx_los and mac sync only; host
      // calls 7 and 35 are never made.
      EXPECT_TRUE(kit.host.calls_of(7).empty() && kit.host.calls_of(35).empty());
    }
  }
  // Call 24 now fails with status 1. The link is reported down while the callin itself still
  // returns 0, as link_status() expects.
  kit.host.answer(24, 1, 0);
  EXPECT_EQ(link_status(), 0u) << "a failed host operation answers 0";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: failed to get rx_los for lpn 7"));
}

TEST_F(Bcm84324Link, PmdPathLocksAtTheThirdTryAndResetsOncePerChange) {
  set(obj, 0x0000, 0x2040);
  set(obj, 0xC843, 0x0002);  // 10G speed
  // Five zero reads come before 0x00DF, and the link is up once that word is read, after six reads
  // in all.
  kit.bus.script(phy(obj), 1, 0xC804, {0, 0, 0, 0, 0, 0x00DF});
  kit.bus.clear_log();
  EXPECT_EQ(link_status(), 1u);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC804), 6u);
  // The first up after creation writes 0x0400 then 0 to 1.C0B6. This is what last_link_up records.
  EXPECT_EQ(writes(obj, 0xC0B6), (std::vector<u16>{0x0400, 0x0000})) << "the first up after creation";
  EXPECT_EQ(ctx(obj)->last_link_up, 1u);
  set(obj, 0xC804, 0x00DF);
  EXPECT_EQ(link_status(), 1u);
  // A second up with no change writes nothing more to 1.C0B6.
  EXPECT_EQ(writes(obj, 0xC0B6).size(), 2u) << "no change, no reset";
  set(obj, 0xC804, 0x0000);
  EXPECT_EQ(link_status(), 0u);
  // The steady-up call takes two reads of 1.C804, and the down call takes ten before reporting 0.
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC804), 6u + 2u + 10u);
  // Going down is a change too, so it writes another pair to 1.C0B6.
  EXPECT_EQ(writes(obj, 0xC0B6).size(), 4u);

  // At 1000 Mb/s the switch side autonegotiation is asked and restarted when the PMD is down.
  set(obj, 0xC843, 0x0001);
  kit.host.answer(7, 0, 1);
  EXPECT_EQ(link_status(), 0u);
  EXPECT_EQ(kit.host.calls_of(15).size(), 1u);
  kit.bus.fail_reads(phy(obj), 1, 0xC804, 1);
  u32 link = 9;
  // A failed read of 1.C804 returns 4 with the link written as 0, not left at 9.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &link), 4u);
  EXPECT_EQ(link, 0u);
}

TEST_F(Bcm84324Link, AutonegActsOnlyInOneGigMode) {
  kit.bus.set(phy(obj), 7, 0x0000, 0x1200);
  set(obj, 0x0000, 0x2040);
  // In 10G mode set_autoneg does nothing: no host call 13, the context flag stays 1, and 7.0000
  // keeps 0x1200.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 0u);
  EXPECT_TRUE(kit.host.calls_of(13).empty());
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 1u);
  EXPECT_EQ(kit.bus.get(phy(obj), 7, 0x0000), 0x1200);

  set(obj, 0x0000, 0x0040);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 0u);
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 1u), 0u);
  // Enabling in 1G mode clears bit 0x1000 of 7.0000 (0x1200 becomes 0x0200), then passes 1 to host
  // call 13.
  EXPECT_EQ(kit.bus.get(phy(obj), 7, 0x0000), 0x0200) << "the chip's own autonegotiation off";
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 1u);
  EXPECT_EQ(kit.host.calls_of(13).back().args, std::vector<u32>{1});
  u32 answer = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_AUTONEG_ENABLED}, &answer), 0u);
  EXPECT_EQ(answer, 1u);
  kit.host.answer(13, 6);
  // The host's status 6 is returned as is.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 6u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Failed to Disable autoneg"));
  kit.bus.fail_writes(phy(obj), 7, 0x0000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 1u), 4u);
  // The flag ends at 0 rather than 1, so the enable whose write failed did not set it.
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 0u) << "unchanged after a failed access";
}

TEST_F(Bcm84324Link, EnableAndDisableLinkFollowTheTransmitterControl) {
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::enable_link), 0u);
  EXPECT_EQ(ctx(obj)->link_enabled, 1u);
  // Enabling the link leaves bit 0x0400 of 1.C066 clear.
  EXPECT_EQ(get(obj, 0xC066) & 0x0400, 0);
  kit.host.answer(23, 6);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::disable_link), 6u);
  // A disable refused by host call 23 returns its status 6 and leaves link_enabled at 1.
  EXPECT_EQ(ctx(obj)->link_enabled, 1u) << "kept after a failure";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Failed to disable link"));
  kit.host.answer(23, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::disable_link), 0u);
  EXPECT_EQ(ctx(obj)->link_enabled, 0u);
  // Each of these three callins accepts 1 and returns 0.
  for (auto slot : {&ephy_callin_table::set_jumbo, &ephy_callin_table::set_auto_MDIX,
                    &ephy_callin_table::set_auto_speed_duplex}) {
    EXPECT_EQ(kit.call(obj, slot, 1u), 0u);
  }
}

}  // namespace
}  // namespace bcm84324_test
