// The driver frame: creation with its context and lock, attach, destroy, the
// register callins and the process-wide flag.
#include <pthread.h>

#include "bcm84324_fixture.h"
#include "devobj.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

TEST_F(Bcm84324, CreationFillsTheContextTheLockAndDestroyReleasesThem) {
  // Only the low byte of the lpn is matched against the master list. 0x112 has low byte 0x12 and
  // is a master (1); 0x113 is not (0).
  phykit::fake_board().board_id = 17000;
  phykit::fake_board().qsfp_masters = {0x12};
  struct Row {
    u32 lpn;
    u8 master;
  } rows[] = {{0x112, 1}, {0x113, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lpn);
    vtlog_capture_clear();
    phykit::HostPort& p = kit.port({.lpn = r.lpn, .asic = 0x203, .bus = 2, .addr = 5, .name = "Te1/0/18"});
    // The live count is taken before creation, so the check after destroy proves everything this
    // creation allocated was released.
    long live = selva_test_live_count();
    dev_ephy_obj* obj = dev_ephy_create(&p.args);
    ASSERT_NE(obj, nullptr);
    const bcm84324_context* c = ctx(obj);
    EXPECT_EQ(obj->base.type, 18u);
    // Before attach, the object carries the do-nothing table.
    EXPECT_EQ(obj->callins, &ephy_do_nothing_callins);
    // Example: 0x112 is stored as 0x12, which is 18, and that is the number the Lpn trace shows.
    EXPECT_EQ(c->lpn, r.lpn & 0xFF);
    // The asic value 0x203 is likewise cut to its low byte, 0x03.
    EXPECT_EQ(c->asic, 0x03);
    EXPECT_EQ(c->mdio_port, 2);
    EXPECT_EQ(c->phy_port, 5);
    EXPECT_EQ(c->qsfp_master, r.master);
    EXPECT_EQ(c->autoneg_enabled, 1u);
    // The fields are unsigned and small, so a sum of 0 means each one is zero.
    EXPECT_EQ(c->sfp_power_on + c->led0_mode + c->led1_mode + c->module_type + c->cr4_retry_count +
                  c->link_enabled + c->module_ready + c->last_link_up,
              0u)
        << "zero-filled";
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Lpn:" + std::to_string(r.lpn & 0xFF) + " PHY Port:0x5"));
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MDIO Port:2, ASIC:3"));
    // The I/O lock is recursive: its holder takes it again.
    ASSERT_EQ(pthread_mutex_lock(&obj->io_lock), 0);
    // The owning thread taking the lock a second time succeeds, and the two unlocks balance the
    // two takes.
    EXPECT_EQ(pthread_mutex_trylock(&obj->io_lock), 0);
    pthread_mutex_unlock(&obj->io_lock);
    pthread_mutex_unlock(&obj->io_lock);
    // The framework's destroy releases the object and its context.
    EXPECT_EQ(obj->base.own_ops.destroy, obj->base.class_ops.destroy);
    void* handle = obj;
    dev_destroy(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(selva_test_live_count(), live) << "nothing left behind";
  }
  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  phykit::HostPort& p = kit.port({.lpn = 3});
  // Failing the first or the second tracked allocation makes create return null and leaves nothing
  // live. Each failure unwinds what came before it.
  for (unsigned nth : {1u, 2u}) {
    selva_test_reset();
    selva_test_fail_nth(nth);
    EXPECT_EQ(dev_ephy_create(&p.args), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

TEST_F(Bcm84324, AttachInstallsTheGuardBeforeTheChipTable) {
  dev_ephy_obj* obj = port();
  // After attach, calls enter through the guard table, and the chip's table sits behind it in
  // chip_callins.
  EXPECT_EQ(obj->callins, &ephy_guard_callins);
  EXPECT_EQ(obj->chip_callins, &ephy_active_callins);
  EXPECT_EQ(obj->base.own_ops.attach, &dev_ephy_attach);
  // A null object makes attach return 2.
  EXPECT_EQ(dev_ephy_attach(nullptr, 0, 0, 0), 2u);
  u32 id = 9;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_phy_id, &id), 0u) << "through the guard to the chip";
}

TEST_F(Bcm84324, RegisterCallinsMakeOneClause45AccessWhateverModeAndPage) {
  dev_ephy_obj* obj = port({.addr = 3});
  kit.bus.set(phy(obj), 7, 0x0020, 0xBEEF);
  // Mode 0 and mode 5 both give one clause-45 access to MMD 7, register 0x20. The page argument 2
  // does not change the access.
  for (u32 mode : {0u, 5u}) {
    kit.bus.clear_log();
    u16 value = 0x55;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, mode, 7u, 2u, 0x20u, &value), 0u);
    EXPECT_EQ(value, 0xBEEF);
    ASSERT_EQ(kit.bus.log().size(), 1u);
    EXPECT_EQ(kit.bus.log()[0].mmd, 7);
    EXPECT_EQ(kit.bus.log()[0].reg, 0x20);
  }
  // The trace prints the mode, device, page, register in hex and decimal, and the value in hex and
  // decimal.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM84324:M:5,D:7,P:2,R:0x0020(32),V:0xbeef(48879)"));

  kit.bus.fail_reads(phy(obj), 7, 0x0020);
  u16 value = 0x55;
  // A failed read returns 4 and overwrites the caller's 0x55 with 0.
  EXPECT_EQ(dev_ephy_read_reg(obj, 1, 7, 0, 0x20, &value), 4u);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Hw Read Error"));

  EXPECT_EQ(dev_ephy_write_reg(obj, 0, 1, 0, 0xC8A0, 0x12345), 0u);
  // The 32-bit value 0x12345 is written as its low 16 bits, 0x2345.
  EXPECT_EQ(writes(obj, 0xC8A0), std::vector<u16>{0x2345});
  kit.bus.fail_writes(phy(obj), 1, 0xC8A0);
  // A failed write returns 4 through the callin table as well.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::write_reg, 0u, 1u, 0u, 0xC8A0u, 1u), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Hw Write Error"));
}

TEST_F(Bcm84324, StubsAnswerZeroAndTheDumpFlagFollowsItsSetter) {
  EXPECT_EQ(dev_ephy_isSfpTxFault(), 0u);
  EXPECT_EQ(dev_ephy_isSfpRxLos(), 0u);
  // The flag must still hold its load-time value, so this test relies on no earlier test in the
  // process having changed it.
  EXPECT_EQ(bcm84324_log_flag, 1u) << "set at load";
  dev_ephy_set_bcm84324_log_flag(0);
  EXPECT_EQ(bcm84324_log_flag, 0u);
}

}  // namespace
}  // namespace bcm84324_test
