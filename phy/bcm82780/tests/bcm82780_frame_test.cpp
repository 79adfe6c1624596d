// The driver frame: creation, attach and the guard, init, the soft reset and
// the exported register access.
#include "bcm82780_fixture.h"
#include "devobj.h"

namespace bcm82780_test {
namespace {

using bcm82780::ctx;

TEST_F(Bcm82780, CreationFillsTheContextAndDestroyReleasesIt) {
  // Board 40 lists 0x12 as a QSFP master. That matches this port because the context keeps only
  // the low byte of lpn 0x112.
  phykit::fake_board().board_id = 40;
  phykit::fake_board().qsfp_masters.insert(0x12);
  phykit::HostPort& p =
      kit.port({.lpn = 0x112, .asic = 0x203, .bus = 2, .addr = 5, .port_flags = 0x41, .name = "Fo1/0/1"});
  p.args.mac_autoneg = 1;
  long live = selva_test_live_count();
  dev_ephy_obj* obj = dev_ephy_create(&p.args);
  ASSERT_NE(obj, nullptr);
  const bcm82780_context* c = ctx(obj);
  // Before attach, callins point at the do-nothing table.
  EXPECT_EQ(obj->base.type, 2u);
  EXPECT_EQ(obj->callins, &ephy_do_nothing_callins);
  // lpn 0x112 and asic 0x203 are cut to their low bytes, 0x12 and 0x03. The trace prints the lpn
  // in decimal as 18.
  EXPECT_EQ(c->lpn, 0x12);
  EXPECT_EQ(c->asic, 0x03);
  EXPECT_EQ(c->mdio_port, 2);
  EXPECT_EQ(c->phy_port, 5);
  EXPECT_EQ(c->qsfp_master, 1);
  EXPECT_EQ(c->mac_autoneg, 1);
  EXPECT_EQ(c->port_flags, 0x41u);
  // The LED modes, module type, autoneg, polarity and bring-up flag all start at 0.
  EXPECT_EQ(c->led0_mode + c->led1_mode + c->module_type + c->autoneg_enabled + c->polarity + c->bringup_done,
            0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Lpn:18 PHY Port:0x5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MDIO Port:2, ASIC:3"));
  EXPECT_EQ(obj->base.own_ops.destroy, obj->base.class_ops.destroy);
  void* handle = obj;
  // dev_destroy takes the handle's address and sets the handle to null. The live count shows the
  // context was freed.
  dev_destroy(&handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(selva_test_live_count(), live) << "nothing left behind";

  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  // Failing the first or second allocation makes creation return null with nothing left allocated.
  for (unsigned nth : {1u, 2u}) {
    selva_test_reset();
    selva_test_fail_nth(nth);
    EXPECT_EQ(bcm82780_dev_ephy_create(&p.args), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

TEST_F(Bcm82780, AttachPutsTheGuardInFrontAndWarmInitQuietsConfiguration) {
  dev_ephy_obj* obj = port({.addr = 2});
  // After attach, the guard table answers callins first, with the chip table behind it.
  EXPECT_EQ(obj->callins, &ephy_guard_callins);
  EXPECT_EQ(obj->chip_callins, &bcm82780_ephy_active_callins);
  // A null object makes attach return 2.
  EXPECT_EQ(bcm82780_dev_ephy_attach(nullptr, 0, 0, 0), 2u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  EXPECT_EQ(obj->warm_init_done, 1u);
  kit.bus.clear_log();
  // Once warm init is done, the guard answers the download with 0 and makes no bus access.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_UCODE_DOWNLOAD), 0u);
  EXPECT_EQ(kit.bus.access_count(), 0u) << "the guard answers while warm";
}

TEST_F(Bcm82780, InitBringsUpTheOptical40GModuleThenDisablesTheTransmitter) {
  dev_ephy_obj* obj = acking_port({.addr = 3});
  // acking_port lets bring-up see its mode words echoed in 1.C843.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  std::vector<u16> tx = writes(obj, 1, 0x0009);
  ASSERT_FALSE(tx.empty());
  // The last write to 1.0009 is 1, after bring-up has succeeded.
  EXPECT_EQ(tx.back(), 1u);
  EXPECT_EQ(ctx(obj)->bringup_done, 1u);
  std::vector<u16> modes = writes(obj, 1, 0xC8D8);
  EXPECT_NE(std::find(modes.begin(), modes.end(), u16{0x8884}), modes.end())
      << "optical mode word with request";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: silent roll checkpoint"));
}

TEST_F(Bcm82780, FailedBringUpLeavesTheTransmitterUnwritten) {
  dev_ephy_obj* obj = port({.addr = 3});
  // 1.C843 stays at 0x1234, so no mode word is ever echoed and init returns 4.
  kit.bus.set(phy(obj), 1, 0xC843, 0x1234);  // the microcontroller never echoes
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 4u);
  std::vector<u16> tx = writes(obj, 1, 0x0009);
  EXPECT_EQ(std::count(tx.begin(), tx.end(), u16{1}), 0) << "only the resets' enables";
  EXPECT_EQ(ctx(obj)->bringup_done, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "init: failed to set 40G Module  edc "));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: Failed to PHY reset"));
}

TEST_F(Bcm82780, SoftResetSkipsModulePowerOnAQsfpMasterAndStopsAtTheFirstFailure) {
  struct Row {
    bool master;
    std::vector<u16> c8da;
    u64 slept_ms;
  } rows[] = {{false, {0x0060, 0x0040}, 1300}, {true, {0x0040}, 1100}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.master);
    phykit::fake_board().board_id = 17;
    // Board 17 with lpn 9 in its master list makes the port a QSFP master. The non-master row runs
    // first, before the insert.
    if (r.master) phykit::fake_board().qsfp_masters.insert(9);
    dev_ephy_obj* obj = port({.lpn = 9, .addr = addr++});
    kit.bus.set(phy(obj), 1, 0x0000, 0x2048);
    kit.bus.set(phy(obj), 1, 0x8000, 0x0101);
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 0u);
    EXPECT_EQ(writes(obj, 1, 0xC8DA), r.c8da);
    EXPECT_EQ(writes(obj, 1, 0x0000), std::vector<u16>{0xA048}) << "PMA reset keeps the other bits";
    // Both resets OR in 0x8000: 0x2048 becomes 0xA048, and 0x0101 at 1.8000 becomes 0x8101.
    EXPECT_EQ(writes(obj, 1, 0x8000), std::vector<u16>{0x8101});
    EXPECT_EQ(writes(obj, 1, 0x0009), std::vector<u16>{0});
    EXPECT_EQ((kit.clock.slept_us() - before) / 1000, r.slept_ms);
  }
  // The first failure ends it: nothing after the failed register is written.
  struct Fail {
    u16 reg;
    bool on_write;
    u16 last_written;  // register that must stay unwritten
  } fails[] = {
      {0xFFFF, true, 0xC8DA}, {0x0000, false, 0xC8E5}, {0xC8E5, true, 0x0009}, {0x8000, false, 0x8000}};
  for (const Fail& f : fails) {
    SCOPED_TRACE(f.reg);
    dev_ephy_obj* obj = port({.lpn = 10, .addr = addr++});
    if (f.on_write) {
      kit.bus.fail_writes(phy(obj), 1, f.reg);
    } else {
      kit.bus.fail_reads(phy(obj), 1, f.reg);
    }
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 4u);
    EXPECT_TRUE(writes(obj, 1, f.last_written).empty());
  }
}

TEST_F(Bcm82780, ExportedRegisterAccessKeepsDevice0WhereTheCallinMapsIt) {
  dev_ephy_obj* obj = port({.addr = 4});
  kit.bus.set(phy(obj), 1, 0x0020, 0xBEEF);
  kit.bus.set(phy(obj), 0, 0x0020, 0x0123);
  u16 value = 0;
  // The arguments are M, D, P and R, as in the trace. The callin maps device 0 to MMD 1 before
  // reading.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 9u, 0u, 2u, 0x20u, &value), 0u);
  EXPECT_EQ(value, 0xBEEF) << "device 0 read as MMD 1";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM82780:M:9,D:1,P:2,R:0x0020(32),V:0xbeef(48879)"));
  EXPECT_EQ(dev_ephy_read_reg(obj, 9, 0, 2, 0x20, &value), 0u);
  EXPECT_EQ(value, 0x0123) << "the export passes device 0 on";
  // The callin write keeps device 0 and writes only the low 16 bits, so 0x12345 becomes 0x2345.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::write_reg, 1u, 0u, 0u, 0x21u, 0x12345u), 0u);
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 0, 0x21), std::vector<u16>{0x2345});
  EXPECT_EQ(dev_ephy_write_reg(obj, 1, 1, 0, 0x21, 7), 0u);
  EXPECT_EQ(writes(obj, 1, 0x21), std::vector<u16>{7});
  kit.bus.fail_reads(phy(obj), 1, 0x0020);
  value = 0x55;
  // A failed read returns 4 and zeroes the value, overwriting 0x55.
  EXPECT_EQ(dev_ephy_read_reg(obj, 1, 1, 0, 0x20, &value), 4u);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: Hw Read Error"));
}

}  // namespace
}  // namespace bcm82780_test
