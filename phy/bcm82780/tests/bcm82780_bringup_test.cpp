// Module bring-up: mode words, per-lane tuning of both sides, polarity, the
// QSFP28 re-initialisation, broadcast groups, autoneg and loopback.
#include "bcm82780_fixture.h"

namespace bcm82780_test {
namespace {

using bcm82780::ctx;

class Bcm82780Bringup : public Bcm82780 {
 protected:
  // Sends the module type through the same set_feature path the host uses.
  dev_ephy_status bring_up(dev_ephy_obj* obj, u32 type) {
    return set_feature(obj, EPHY_FEAT_MODULE_UPDATE, type);
  }
  std::vector<u16> lanes(dev_ephy_obj* obj, u16 reg, u16 side) {
    std::vector<u16> out;
    // Reads the register from the bus model at lanes 0 to 3 of the given side bank, where side 0
    // is the line side and side 1 the system side.
    for (u16 lane = 0; lane < 4; ++lane) out.push_back(kit.bus.get(phy(obj), 1, reg, Bank{side, lane}));
    return out;
  }
};

TEST_F(Bcm82780Bringup, CopperModeWordOnlyWithAutoneg) {
  struct Row {
    u32 autoneg;
    u16 mode;
  } rows[] = {{0, 0x8804}, {1, 0x8A04}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.autoneg);
    // Each row uses a fresh PHY address so that no port sees another row's bus state.
    dev_ephy_obj* obj = acking_port({.addr = addr++});
    ASSERT_EQ(set_feature(obj, EPHY_FEAT_AUTONEG_FLAG, r.autoneg), 0u);
    ASSERT_EQ(bring_up(obj, 253), 0u);
    std::vector<u16> w = writes(obj, 1, 0xC8D8);
    EXPECT_NE(std::find(w.begin(), w.end(), u16(r.mode | 0x80)), w.end());
    EXPECT_TRUE(
        vtlog_traced(VTLOG_DEBUG, r.autoneg ? "module_type 253  data 8a00" : "module_type 254  data 8800"));
    EXPECT_EQ(kit.bus.bank(phy(obj)), (Bank{0, 0})) << "line side and lane 0 left behind";
  }
}

TEST_F(Bcm82780Bringup, TuningRecordsGoToEveryLaneOfBothSides) {
  struct Row {
    u32 idx;
    u16 system_d111, system_d110, line_d111, line_d110;
  } rows[] = {{10, 0x8028, 0x0220, 0x8028, 0x0220},
              {11, 0x8037, 0x0000, 0x8028, 0x0220},
              {5, 0x003C, 0x0000, 0x003C, 0x0000}};  // no record: record 0 on both sides
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.idx);
    dev_ephy_obj* obj = acking_port({.addr = addr++, .pd_serdes_idx = r.idx});
    ASSERT_EQ(bring_up(obj, 254), 0u);
    EXPECT_EQ(lanes(obj, 0xD111, 1), std::vector<u16>(4, r.system_d111));
    EXPECT_EQ(lanes(obj, 0xD110, 1), std::vector<u16>(4, r.system_d110));
    EXPECT_EQ(lanes(obj, 0xD111, 0), std::vector<u16>(4, r.line_d111));
    EXPECT_EQ(lanes(obj, 0xD110, 0), std::vector<u16>(4, r.line_d110));
    // System-side D0A5 is cleared on every lane in each case.
    EXPECT_EQ(lanes(obj, 0xD0A5, 1), std::vector<u16>(4, 0));
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, " 40G mode set serdes values channel 3"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "PHY Driver PD SERDES page 0x1 offset 0d111 value 0x8037 mask 0xffff"));
}

TEST_F(Bcm82780Bringup, PolarityNeedsBothBitsAndIsAppliedOnceUnlessForced) {
  dev_ephy_obj* obj = port();
  // The bank select starts at 0, and lane 2 of the system side starts at 1 so that a toggle is
  // visible.
  kit.bus.set(phy(obj), 1, 0xFFFF, 0);
  kit.bus.set(phy(obj), 1, 0xD0D3, 1, Bank{1, 2});
  EXPECT_EQ(dev_ephy_set_polarity(obj, 0x1000, 0), 0u);
  // A mask of 0x1000 alone leaves every lane untouched and records nothing.
  EXPECT_TRUE(writes(obj, 1, 0xD0D3).empty());
  EXPECT_EQ(writes(obj, 1, 0xFFFF), (std::vector<u16>{1, 0}))
      << "system side selected and the old side restored";
  EXPECT_EQ(ctx(obj)->polarity, 0u);

  EXPECT_EQ(dev_ephy_set_polarity(obj, 0x1008, 0), 0u);
  // Every lane is toggled: lanes 0, 1 and 3 go from 0 to 1 and lane 2 from 1 to 0.
  EXPECT_EQ(lanes(obj, 0xD0D3, 1), (std::vector<u16>{1, 1, 0, 1}));
  EXPECT_EQ(ctx(obj)->polarity, 0x1008u);
  EXPECT_EQ(kit.bus.bank(phy(obj)), (Bank{0, 0}));

  kit.bus.clear_log();
  EXPECT_EQ(dev_ephy_set_polarity(obj, 0x1008, 0), 0u);
  // Repeating the recorded mask with force 0 causes no bus access at all.
  EXPECT_EQ(kit.bus.access_count(), 0u) << "a second request without force is refused";
  EXPECT_EQ(dev_ephy_set_polarity(obj, 0x1008, 1), 0u);
  EXPECT_EQ(lanes(obj, 0xD0D3, 1), (std::vector<u16>{0, 0, 1, 0})) << "forced: toggled again";

  // The bring-up re-applies the recorded mask after its resets.
  dev_ephy_obj* other = acking_port({.addr = 1});
  // The mask is preset in the context; after the bring-up all four lanes, starting at 0, read 1.
  ctx(other)->polarity = 0x1008;
  ASSERT_EQ(bring_up(other, 254), 0u);
  EXPECT_EQ(lanes(other, 0xD0D3, 1), std::vector<u16>(4, 1));
}

TEST_F(Bcm82780Bringup, Qsfp28NeedsTheHostsReinit) {
  struct Row {
    bool present;
    u32 answer;
    dev_ephy_status status;
    const char* trace;
  } rows[] = {{true, 1, 0, nullptr},
              {true, 0, 4, "init: failed to reinit qsfp28"},
              {false, 0, 4, "init: failed to reinit, hw_qsf28_reinit is NULL"}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    if (r.present) {
      kit.host.answer(31, r.answer);
    } else {
      kit.host.remove(31);
    }
    kit.host.clear_calls();
    dev_ephy_obj* obj = acking_port({.addr = addr++});
    EXPECT_EQ(bring_up(obj, 360), r.status);
    EXPECT_EQ(ctx(obj)->bringup_done, r.status == 0 ? 1u : 0u);
    if (r.present) {
      ASSERT_EQ(kit.host.calls_of(31).size(), 1u);
      EXPECT_EQ(kit.host.calls_of(31)[0].args, std::vector<u32>{360});
    }
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
  }
}

TEST_F(Bcm82780Bringup, BroadcastGroupWritesItsFourPhysFromTheTop) {
  struct Row {
    u32 base;
    u16 value;
  } rows[] = {{0, 0x0002}, {4, 0x0012}, {2, 0}};
  u8 addr = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.base);
    dev_ephy_obj* obj = port({.addr = addr++, .bcast_base_addr = r.base});
    kit.bus.clear_log();
    EXPECT_EQ(bcm82780_dev_ephy_set_bcast_mode(obj, 0), 0u);
    std::vector<u8> reached;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.via == phykit::Via::Xcvr) {
        reached.push_back(a.phy.addr);
        EXPECT_EQ(a.reg, 0xC8FE);
        EXPECT_EQ(a.value, r.value);
      }
    }
    std::vector<u8> want;
    if (r.value) want = {u8(r.base + 3), u8(r.base + 2), u8(r.base + 1), u8(r.base)};
    EXPECT_EQ(reached, want);
  }
  dev_ephy_obj* obj = port({.addr = 12, .bcast_base_addr = 4});
  // Failing the write at address 6, the third of base 4's group, makes the call return 4 and trace
  // a write error.
  kit.bus.fail_writes({kBus, 6}, 1, 0xC8FE);
  EXPECT_EQ(bcm82780_dev_ephy_set_bcast_mode(obj, 0), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: QSGMII Write Op Error"));
}

TEST_F(Bcm82780Bringup, AutonegRebringsOnlyTheCopperModuleAndLoopbackNeeds40G) {
  dev_ephy_obj* obj = acking_port();
  // Type 100 is not the copper module, so set_autoneg only records the flag.
  ctx(obj)->module_type = 100;
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 1u), 0u);
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 1);
  EXPECT_EQ(kit.bus.access_count(), 0u) << "other modules only record the flag";

  ctx(obj)->module_type = 253;
  // C843 already echoes the autoneg word 0x8A84, so enabling autoneg skips the reconfiguration.
  // Disabling it brings the module up again with 0x8884.
  kit.bus.set(phy(obj), 1, 0xC843, 0x8A84);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 1u), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "CR4 mode set in a-neg lpn 1 Skip reconfig"));
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC8D8).back(), 0x8884) << "brought up as SR4";

  mode(obj, 0x2040);
  // Mode 0x2040 makes set_loopback return 2. Once each lane's 1.0000 reads 0x2048, loopback sets
  // bit 0 on each lane (0x2049) and sleeps 200 ms per lane, 800 ms in all, and turning it off
  // clears bit 0 again.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 1u), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Non 40G mode , loopback not supported"));
  for (u16 lane = 0; lane < 4; ++lane) kit.bus.set(phy(obj), 1, 0x0000, 0x2048, Bank{0, lane});
  u64 before = kit.clock.slept_us();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 1u), 0u);
  EXPECT_EQ(lanes(obj, 0x0000, 0), std::vector<u16>(4, 0x2049));
  EXPECT_EQ(kit.clock.slept_us() - before, 4u * 200 * 1000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_loopback, 0u), 0u);
  EXPECT_EQ(lanes(obj, 0x0000, 0), std::vector<u16>(4, 0x2048));
}

TEST_F(Bcm82780Bringup, SecondEchoWaitNeverFails) {
  dev_ephy_obj* obj = port();
  kit.bus.set(phy(obj), 1, 0xC8D8, 0x0004);
  // The test expects 0x0004 and then 0x8884 to be written to C8D8, and C843 to be read once and
  // then 1000 more times, with the call still returning 0.
  kit.bus.set(phy(obj), 1, 0xC843, 0x0004);  // echoes the old word forever
  EXPECT_EQ(bcm82780::set_edc_mode(obj, 0x8804), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC8D8), (std::vector<u16>{0x0004, 0x8884}));
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC843), 1u + 1000u);
}

}  // namespace
}  // namespace bcm82780_test
