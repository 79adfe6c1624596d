// Register conventions, the register callins, the firmware mailbox, super
// isolate, MDIO-side select and the download configuration writer.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;

// The fixture's fake bus and clock record every access and every sleep, so the number of tries and
// the waits between them can be read back exactly.
TEST_F(Bcm84888, AReadIsRetriedUpToTwelveTimesAHundredMicrosecondsApart) {
  dev_ephy_obj* obj = port(5, 1);
  Phy p = phy(obj);
  kit.bus.set(p, 1, 0x0003, 0x600D);
  // Only the next two reads fail, so the third try answers, and the two 100 µs waits between tries
  // add up to the 200 µs checked below.
  kit.bus.fail_reads(p, 1, 0x0003, 2);
  u16 v = 0;
  EXPECT_EQ(bcm84888::read(obj, 1, 0x0003, "PHY ID 2", &v), EPHY_OK);
  EXPECT_EQ(v, 0x600D);
  EXPECT_EQ(kit.clock.slept_us(), 200u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u);

  kit.bus.clear_log();
  // With no count every read fails: twelve tries with eleven 100 µs waits between them make the
  // 1100 µs, because no wait follows the last try.
  kit.bus.fail_reads(p, 1, 0x0003);
  u64 slept = kit.clock.slept_us();
  EXPECT_EQ(bcm84888::read(obj, 1, 0x0003, "PHY ID 2", &v), EPHY_FAIL);
  EXPECT_EQ(kit.bus.reads_of(p, 1, 0x0003), 12u);
  EXPECT_EQ(kit.clock.slept_us() - slept, 1100u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/5 read error D:1 R:0x0003(3) with retry cnt 10"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: MDIO_READ PHY ID 2 FAILED"));
  // Driver texts and register-level texts go to their own trace modules.
  for (const VtlogRecord& r : vtlog_records()) {
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (r.text.rfind("BCM84888:", 0) == 0) {
      EXPECT_EQ(r.module_name, "FED_XCVR") << r;
    }
    if (r.text.rfind("DOM:", 0) == 0) {
      EXPECT_EQ(r.module_name, "DEV_OBJ") << r;
    }
  }
}

TEST_F(Bcm84888, RegisterCallinsByModeAndClause) {
  dev_ephy_obj* obj = port(5, 1);
  running(obj);
  Phy p = phy(obj);
  // In clause 22 the register number is added into device 7 at 0xFFE0, so register 3 lands at
  // 0xFFE3.
  kit.bus.set(p, 7, 0xFFE3, 0x1111);  // clause-22 register 3
  kit.bus.set(p, 7, 0x0002, 0x2222);
  kit.bus.set(p, 4, 0x0002, 0x3333);
  // Queues 0x4444 as the answer to the next read of 0xFFF8.
  kit.bus.script(p, 7, 0xFFF8, {0x4444});  // shadow 0x18 answer
  struct Row {
    u32 clause45, devad, mode, reg;
    u16 expected;
  } reads[] = {
      {0, 4, 0, 3, 0x1111},  // clause 22: device 7, 0xFFE0 | register
      {1, 4, 0, 2, 0x3333},
      {0, 4, 2, 2, 0x2222},  // other modes read device 7 when the flag is clear
      {0, 4, 1, 5, 0x4444},  // shadow: selector written, 0xFFF8 read
  };
  for (const Row& r : reads) {
    SCOPED_TRACE(r.mode);
    u16 v = 0;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::read_reg, r.clause45, r.devad, r.mode, r.reg, &v), EPHY_OK);
    EXPECT_EQ(v, r.expected);
  }
  // The shadow read first writes the selector exactly once, and the expected 0x5007 carries
  // register 5 in its top four bits.
  EXPECT_EQ(kit.bus.writes_of(p, 7, 0xFFF8), (std::vector<u16>{0x5007}));

  struct W {
    u32 clause45, devad, mode, reg, value;
    u16 w_devad, w_reg, w_value;
  } writes[] = {
      {0, 4, 0, 3, 0x12345, 7, 0xFFE3, 0x2345},
      {0, 4, 2, 9, 0x77, 4, 9, 0x77},  // mode 2 writes the given device whatever the flag
      {1, 3, 1, 0x1C00, 0x0021, 3, 0xFFF8, 0x1C21},
  };
  // Row one shows the value cut to 16 bits (0x12345 gives 0x2345); row three shows a clause-45
  // shadow write landing on the given device 3 at 0xFFF8, with the register 0x1C00 and the value
  // 0x0021 combined into 0x1C21.
  for (const W& w : writes) {
    SCOPED_TRACE(w.mode);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::write_reg, w.clause45, w.devad, w.mode, w.reg, w.value),
              EPHY_OK);
    EXPECT_EQ(kit.bus.get(p, w.w_devad, w.w_reg), w.w_value);
  }
  // Only one write is made to fail, so EPHY_FAIL here shows that write_reg does not retry the
  // write.
  kit.bus.fail_writes(p, 1, 0x10, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::write_reg, 1u, 1u, 0u, 0x10u, 1u), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/5 write_reg D:1 R:0x0010 V:0x0001 fail"));
}

// Each row scripts the CMD_STATUS reads and leaves the last value in place; commands counts writes
// of the command word. A final 0x0008 issues the command five times and fails, while a status
// stuck at 0x0002 never issues it.
TEST_F(Bcm84888, ExecuteCmdWritesTheDataOnceAndRetriesFiveTimes) {
  dev_ephy_obj* obj = port(5, 1);
  Phy p = phy(obj);
  const u16 data[] = {0x0001, 0x003C, 0x0002};
  struct Row {
    const char* what;
    std::vector<u16> statuses;  // CMD_STATUS reads, then the last one again
    dev_ephy_status result;
    size_t commands;
  } rows[] = {
      {"done", {0x0004}, EPHY_OK, 1},
      {"stuck busy", {0x0002}, EPHY_FAIL, 0},
      {"wrong final status", {0x0008}, EPHY_FAIL, 5},
      {"busy then done", {0x0000, 0xBBBB, 0x0002, 0x0004}, EPHY_OK, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.clear_log();
    kit.bus.set(p, kDevVendor, kCmdStatus, r.statuses.back());
    kit.bus.script(p, kDevVendor, kCmdStatus, r.statuses);
    vtlog_clear();
    EXPECT_EQ(bcm84888::execute_cmd(obj, 3, 0x8051, data), r.result);
    EXPECT_EQ(commands(obj).size(), r.commands);
    // The data words go out once per call even when the command is repeated, and not at all when
    // the command never goes out.
    EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, 0x4038).size(), r.commands ? 1u : 0u) << "data once";
    if (r.result != EPHY_OK) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "execute_cmd 0x8051 fail"));
    }
  }
  // Stuck busy: 5 attempts of 20 status reads, 100 ms after each.
  kit.bus.clear_log();
  // Clearing the script leaves CMD_STATUS at 0x0002 for good: five attempts of 20 reads give the
  // 100 reads, and a 100 ms sleep after each read gives 10 s on the fake clock.
  kit.bus.script(p, kDevVendor, kCmdStatus, {});
  kit.bus.set(p, kDevVendor, kCmdStatus, 0x0002);
  u64 slept = kit.clock.slept_us();
  EXPECT_EQ(bcm84888::execute_cmd(obj, 0, 0x8036, nullptr), EPHY_FAIL);
  EXPECT_EQ(kit.bus.reads_of(p, kDevVendor, kCmdStatus), 100u);
  EXPECT_EQ(kit.clock.slept_us() - slept, 100u * 100000);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "execute_cmd 0x8036 retry 4"));

  // A failed data write ends it at once.
  kit.bus.set(p, kDevVendor, kCmdStatus, 0);
  // 0x4039 is the second data register, so the first data word is written and the call fails
  // before any command.
  kit.bus.fail_writes(p, kDevVendor, 0x4039, 1);
  kit.bus.clear_log();
  EXPECT_EQ(bcm84888::execute_cmd(obj, 3, 0x8051, data), EPHY_FAIL);
  EXPECT_TRUE(commands(obj).empty());
}

// On sets bit 15 of 0x401A and off clears it, keeping the other bits (0x0123 to 0x8123 and back);
// the poll of 0x400E waits for bit 1 to clear.
TEST_F(Bcm84888, SuperIsolateSetsTheBitAndWaitsForThePoll) {
  dev_ephy_obj* obj = port(5, 1);
  Phy p = phy(obj);
  kit.bus.set(p, kDevVendor, 0x401A, 0x0123);
  kit.bus.script(p, kDevVendor, 0x400E, {0x0002, 0x0002, 0x0000});
  EXPECT_EQ(bcm84888::super_isolate(obj, true), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x401A), 0x8123);
  // The poll with two busy answers costs 100000 µs on the fake clock in all.
  EXPECT_EQ(kit.clock.slept_us(), 100000u);
  kit.bus.set(p, kDevVendor, 0x400E, 0x0002);
  // With bit 1 stuck, off still clears bit 15 before the poll fails; D:30 in the trace is the
  // vendor device.
  EXPECT_EQ(bcm84888::super_isolate(obj, false), EPHY_FAIL);
  EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x401A), 0x0123);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "poll_bit fail D:30 R:0x400e M:0x0002 C:0x0002 S:0x0002"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/5 super_isolate OFF fail"));
}

// port takes the LPN and then the address: even is LPN 10 at address 4, and odd is LPN 11 at
// address 5. Only phy_id2 0 (A0) writes the select 0x8003. An odd address on the MAC side also
// writes its partner, found through pair_lpn. LPN 40 has no port, so that call fails before the
// 0x4113 control write.
TEST_F(Bcm84888, SelectWritesTheMacSelectOnlyOnA0AndThePartnerOfAnOddAddress) {
  dev_ephy_obj* even = port(10, 4);
  dev_ephy_obj* odd = port(11, 5);
  struct Row {
    const char* what;
    dev_ephy_obj* obj;
    u16 phy_id2;
    u16 pair_lpn;
    bool mac;
    dev_ephy_status result;
    size_t own_select, partner_select, controls;
  } rows[] = {
      {"later revision", even, 1, 0, true, EPHY_OK, 0, 0, 1},
      {"A0 even", even, 0, 11, true, EPHY_OK, 1, 0, 1},
      {"A0 odd with partner", odd, 0, 10, true, EPHY_OK, 1, 1, 1},
      {"A0 odd, line side", odd, 0, 10, false, EPHY_OK, 1, 0, 1},
      {"A0 odd, partner missing", odd, 0, 40, true, EPHY_FAIL, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.clear_log();
    ctx(r.obj)->phy_id2 = r.phy_id2;
    ctx(r.obj)->pair_lpn = r.pair_lpn;
    EXPECT_EQ(bcm84888::select(r.obj, r.mac), r.result);
    dev_ephy_obj* other = r.obj == even ? odd : even;
    EXPECT_EQ(kit.bus.writes_of(phy(r.obj), kDevVendor, 0x8003).size(), r.own_select);
    EXPECT_EQ(kit.bus.writes_of(phy(other), kDevVendor, 0x8003).size(), r.partner_select);
    EXPECT_EQ(kit.bus.writes_of(phy(r.obj), kDevVendor, 0x4113).size(), r.controls);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: Gi1/0/11 select_mac pair missing"));
  EXPECT_EQ(kit.bus.get(phy(even), kDevVendor, 0x4110), 0x2004);
  EXPECT_EQ(kit.bus.get(phy(odd), kDevVendor, 0x4113), 0x1002);
}

// The first field of each row is a bit mask over the group: 0x1 reaches only the first PHY and 0x3
// reaches both. Every row goes to PHY 0 before any goes to PHY 1.
TEST_F(Bcm84888, DownloadConfigurationGoesPhyByPhyAndVerifiesUpToAThousandWrites) {
  dev_ephy_obj* a = port(1, 0);
  dev_ephy_obj* b = port(2, 1);
  bcm84888::Group group{a, b};
  const bcm84888::dwld_cfg rows[] = {{0x1, 30, 0x4100, 0x11, 0}, {0x3, 30, 0x4101, 0x22, 1}};
  EXPECT_EQ(bcm84888::apply_dwld_cfg(group, rows, 2), EPHY_OK);
  std::vector<std::pair<u8, u16>> order;
  // Only writes are kept, so the read-back checks drop out of the order.
  for (const phykit::MdioAccess& x : kit.bus.log()) {
    if (x.write) order.push_back({x.phy.addr, x.reg});
  }
  EXPECT_EQ(order, (std::vector<std::pair<u8, u16>>{{0, 0x4100}, {0, 0x4101}, {1, 0x4101}}));

  kit.bus.clear_log();
  // Reading 0 back never matches 0x22, so the second PHY's write is repeated up to the limit of
  // 1000 and the call fails.
  kit.bus.on_read(phy(b), 30, 0x4101, [](const phykit::MdioAccess&) { return std::optional<u16>(0); });
  EXPECT_EQ(bcm84888::apply_dwld_cfg(group, rows, 2), EPHY_FAIL);
  EXPECT_EQ(kit.bus.writes_of(phy(b), 30, 0x4101).size(), 1000u);
}

}  // namespace
}  // namespace bcm84888_test
