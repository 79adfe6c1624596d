// The driver frame: creation, attach, the register callins, the soft reset
// and the mode query.
#include "bcm82758_fixture.h"
#include "devobj.h"

namespace bcm82758_test {
namespace {

using bcm82758::ctx;

// Each row sets word 257 of the port record and checks the power-state flag it yields: 0 gives 0
// and 7 gives 1, and only the second row must leave the error trace. The same pass checks that lpn
// 0x112 and asic 0x203 keep only their low bytes, 0x12 and 0x03. It also checks that the debug
// trace prints the lpn in decimal, so 0x12 appears as 18.
TEST_F(Bcm82758, CreationFillsTheContextAndDestroyReleasesIt) {
  struct Row {
    u32 word257;
    u32 needed;
  } rows[] = {{0, 0}, {7, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word257);
    vtlog_capture_clear();
    phykit::HostPort& p = kit.port({.lpn = 0x112, .asic = 0x203, .bus = 2, .addr = 5, .name = "Te1/0/18"});
    p.rec.word257 = r.word257;
    p.args.mac_autoneg = 1;
    // The live count is taken before creation so that, after destroy, the test can compare against
    // it and find no object or context left over.
    long live = selva_test_live_count();
    dev_ephy_obj* obj = dev_ephy_create(&p.args);
    ASSERT_NE(obj, nullptr);
    const bcm82758_context* c = ctx(obj);
    EXPECT_EQ(obj->base.type, 3u);
    EXPECT_EQ(obj->callins, &ephy_do_nothing_callins);
    EXPECT_EQ(c->lpn, 0x12);
    EXPECT_EQ(c->asic, 0x03);
    EXPECT_EQ(c->mdio_port, 2);
    EXPECT_EQ(c->phy_port, 5);
    EXPECT_EQ(c->mac_an, 1);
    EXPECT_EQ(c->fru_type, 0x32Bu);
    EXPECT_EQ(c->an_enable, 1u);
    EXPECT_EQ(c->led0_mode + c->led1_mode + c->link_enabled + c->module_type, 0u);
    EXPECT_EQ(c->is_module_power_state_needed, r.needed);
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, " Lpn:18 is_module_power_state_needed 1"), r.needed == 1);
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Lpn:18 PHY Port:0x5"));
    // The framework's destroy releases the object and its context.
    void* handle = obj;
    // dev_destroy takes the handle by address and is expected to null it as well as release the
    // memory.
    dev_destroy(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(selva_test_live_count(), live) << "nothing left behind";
  }
  // A null creation record yields no object.
  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  phykit::HostPort& p = kit.port({.lpn = 3});
  // The nth tracked allocation is made to fail, for n of 1 and then 2. Creation must return null
  // and leave nothing live in both cases, so a half-built object is unwound.
  for (unsigned nth : {1u, 2u}) {
    selva_test_reset();
    selva_test_fail_nth(nth);
    EXPECT_EQ(dev_ephy_create(&p.args), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

// Attaching through the fixture installs ephy_active_callins and no chip table. The base attach op
// returns 2 even with null arguments.
TEST_F(Bcm82758, AttachInstallsTheChipTableAndWarmInitSuppressesNothing) {
  dev_ephy_obj* obj = port({.lpn = 4, .addr = 2});
  EXPECT_EQ(obj->callins, &ephy_active_callins);
  EXPECT_EQ(obj->chip_callins, nullptr);
  EXPECT_EQ(obj->warm_init_done, 0u);
  EXPECT_EQ(obj->base.own_ops.attach(nullptr, 0, 0, 0), 2u);

  // Warm init returns 0 and suppresses nothing: set_autoneg still writes. With 7.FFE0 at 0x1140,
  // disabling autonegotiation clears 0x1000 and writes 0x0140.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  speed_mode(obj, false);
  kit.bus.set(phy(obj), 7, 0xFFE0, 0x1140);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_autoneg, 0u), 0u);
  EXPECT_EQ(writes(obj, 7, 0xFFE0), std::vector<u16>{0x0140});
}

TEST_F(Bcm82758, RegisterCallinsAccessTheNamedRegister) {
  dev_ephy_obj* obj = port({.addr = 3});
  kit.bus.set(phy(obj), 7, 0x0020, 0xBEEF);
  u16 value = 0x55;
  // The value 0xBEEF from 7.0020 replaces the 0x55 preset. The trace shows the mode, devad, page
  // and register, and the value in hex and decimal (0x20 is 32, 0xbeef is 48879).
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 9u, 7u, 2u, 0x20u, &value), 0u);
  EXPECT_EQ(value, 0xBEEF);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM82758:M:9,D:7,P:2,R:0x0020(32),V:0xbeef(48879)"));

  kit.bus.fail_reads(phy(obj), 7, 0x0020);
  value = 0x55;
  // A failed read returns 4, clears the caller's value to 0 and traces a hardware read error.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 1u, 7u, 0u, 0x20u, &value), 4u);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758: Hw Read Error"));

  // write_reg takes a u32, so 0x12345 reaches 1.C8A0 as its low 16 bits, 0x2345. No side-select
  // write to 1.FFFF goes with it.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::write_reg, 1u, 1u, 0u, 0xC8A0u, 0x12345u), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC8A0), std::vector<u16>{0x2345});
  EXPECT_TRUE(kit.bus.writes_of(phy(obj), 1, 0xFFFF).empty()) << "no side select";
}

// A port that is not a QSFP master writes 0x0060 and then 0x0040 to 1.C8DA and sleeps 600 ms. A
// master (lpn 9 on board 17) writes only 0x0040 and sleeps 400 ms, so skipping the power step
// saves 200 ms.
TEST_F(Bcm82758, SoftResetSkipsTheModulePowerStepOnAQsfpMaster) {
  struct Row {
    bool master;
    std::vector<u16> c8da;
    u64 slept_ms;
  } rows[] = {{false, {0x0060, 0x0040}, 600}, {true, {0x0040}, 400}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.master);
    phykit::fake_board().board_id = 17;
    if (r.master) phykit::fake_board().qsfp_masters.insert(9);
    dev_ephy_obj* obj = port({.lpn = 9, .addr = static_cast<u8>(r.master ? 1 : 0)});
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 0u);
    EXPECT_EQ(writes(obj, 1, 0xC8DA), r.c8da);
    EXPECT_EQ(writes(obj, 1, 0x0000), std::vector<u16>{0x8000});
    EXPECT_EQ(writes(obj, 1, 0xC8E5), std::vector<u16>{0x0000});
    EXPECT_EQ((kit.clock.slept_us() - before) / 1000, r.slept_ms);
  }
  // A failed write to 1.0000 makes the soft reset return 4.
  dev_ephy_obj* obj = port({.lpn = 10, .addr = 6});
  kit.bus.fail_writes(phy(obj), 1, 0x0000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 4u);
}

// 10G is reported only when both 0x2000 and 0x0040 are set in 1.0000, so 0x2040 and 0xFFFF give 1
// while either bit alone gives 0. is_10g starts at 7 so that a missing write would show.
TEST_F(Bcm82758, ModeQueryNeedsBothSpeedBitsFor10G) {
  dev_ephy_obj* obj = port();
  struct Row {
    u16 control;
    u32 is_10g;
  } rows[] = {{0x2040, 1}, {0xFFFF, 1}, {0x2000, 0}, {0x0040, 0}, {0x0000, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.control);
    kit.bus.set(phy(obj), 1, 0x0000, r.control);
    u32 is_10g = 7;
    EXPECT_EQ(bcm82758_get_10g_mode(obj, &is_10g), 0u);
    EXPECT_EQ(is_10g, r.is_10g);
  }
  // A failed read of 1.0000 returns 4 and still clears is_10g to 0.
  kit.bus.fail_reads(phy(obj), 1, 0x0000);
  u32 is_10g = 7;
  EXPECT_EQ(bcm82758_get_10g_mode(obj, &is_10g), 4u);
  EXPECT_EQ(is_10g, 0u);
}

}  // namespace
}  // namespace bcm82758_test
