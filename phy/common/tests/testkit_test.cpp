// The PHY test kit itself: the fake MDIO bus (banks, scripts, hooks, failures,
// log, both access paths, clause-22 pages), the two-wire master model, the
// fake host's answers and the recording dev_port_command.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "dev_port_cmd.h"
#include "fake_host.h"
#include "fake_mdio.h"
#include "tolv_config.h"
#include "xcvr.h"
#include "xcvr_test.h"

namespace {

using namespace phykit;

// Drives the test kit through the entry points a driver uses. xcvr_mdio_reg_rw calls land on a
// FakeMdioBus, and each test then checks the bus's stored words, banks, scripts, hooks, injected
// failures, log and two-wire master through its getters. FakeHost answers the access-operation
// slots from scripted statuses. Once an object's descriptor is bound, it reads registers through
// the same bus. The port-command recorder, the fake board answers and the LPN table are
// process-wide, so the tests that use them reset or clear them first. kPhy is bus 2, address 5.
constexpr Phy kPhy{2, 5};

// Both helpers go through the transceiver library with asic 3, which the bus log records. c45
// defaults to clause 45, and 0 selects clause 22.
u32 xread(Phy phy, u32 devad, u32 reg, u32* v, u32 c45 = 1) {
  return xcvr_mdio_reg_rw(3, phy.bus, c45, phy.addr, reg, devad, v, 0, XCVR_MDIO_READ);
}
u32 xwrite(Phy phy, u32 devad, u32 reg, u32 v, u32 c45 = 1) {
  return xcvr_mdio_reg_rw(3, phy.bus, c45, phy.addr, reg, devad, &v, 0, XCVR_MDIO_WRITE);
}

// Register 0xFFFF picks the side and 0xC702 the lane, and only MMD 1 is stored per bank. A get
// with no bank sees the line-side lane-0 word 0x11, while the MMD 7 word is found under bank {1,2}
// as well. The log holds five writes and one read, and writes_of lists the writes to a register
// across banks.
TEST(FakeMdio, MmdOneIsBankedBySideAndLaneSelect) {
  FakeMdioBus bus;
  u32 v = 0;
  ASSERT_EQ(xwrite(kPhy, 1, 0xC800, 0x11), 0u);  // line side, lane 0
  ASSERT_EQ(xwrite(kPhy, 1, 0xFFFF, 1), 0u);     // system side
  ASSERT_EQ(xwrite(kPhy, 1, 0xC702, 2), 0u);     // lane 2
  ASSERT_EQ(xwrite(kPhy, 1, 0xC800, 0x22), 0u);
  ASSERT_EQ(xwrite(kPhy, 7, 0x0000, 0x33), 0u);  // other MMDs are not banked
  EXPECT_EQ(bus.get(kPhy, 1, 0xC800), 0x11);
  EXPECT_EQ(bus.get(kPhy, 1, 0xC800, {1, 2}), 0x22);
  EXPECT_EQ(bus.get(kPhy, 7, 0x0000, {1, 2}), 0x33);
  EXPECT_EQ(bus.bank(kPhy), (Bank{1, 2}));
  ASSERT_EQ(xread(kPhy, 1, 0xC800, &v), 0u);
  EXPECT_EQ(v, 0x22u);
  ASSERT_EQ(bus.log().size(), 6u);
  EXPECT_EQ(bus.log()[5].bank, (Bank{1, 2}));
  EXPECT_EQ(bus.log()[5].asic, 3);
  EXPECT_EQ(bus.log()[5].via, Via::Xcvr);
  EXPECT_EQ(bus.writes_of(kPhy, 1, 0xC800), (std::vector<u16>{0x11, 0x22}));
}

// A read takes the scripted words first (1, then 2), then the stored 7. A read hook sees in
// a.value the value the read would return, and either replaces it (99) or lets it through with
// nullopt. reads_of counts all four reads, hooked or not.
TEST(FakeMdio, ScriptsThenHooksThenTheStoredWord) {
  FakeMdioBus bus;
  bus.set(kPhy, 1, 0x0001, 7);
  bus.script(kPhy, 1, 0x0001, {1, 2});
  int hook_calls = 0;
  std::vector<u16> seen_writes;
  bus.on_write(kPhy, 1, 0x0002, [&](const MdioAccess& a) { seen_writes.push_back(a.value); });
  u32 v = 0;
  std::vector<u32> reads;
  for (int i = 0; i < 3; ++i) {
    xread(kPhy, 1, 1, &v);
    reads.push_back(v);
  }
  EXPECT_EQ(reads, (std::vector<u32>{1, 2, 7}));
  bus.on_read(kPhy, 1, 0x0001, [&](const MdioAccess& a) -> std::optional<u16> {
    ++hook_calls;
    return a.value == 7 ? std::optional<u16>(99) : std::nullopt;
  });
  xread(kPhy, 1, 1, &v);
  EXPECT_EQ(v, 99u);
  EXPECT_EQ(hook_calls, 1);
  xwrite(kPhy, 1, 2, 0xAB);
  EXPECT_EQ(seen_writes, (std::vector<u16>{0xAB}));
  EXPECT_EQ(bus.reads_of(kPhy, 1, 1), 4u);
}

// fail_reads with a count fails that many reads and then lets reads through. fail_writes with no
// count fails every write and stores nothing. fail_nth(2) fails the second access after the call.
// Log entry 4, the second failing write, shows that failed accesses are logged too.
TEST(FakeMdio, InjectedFailures) {
  FakeMdioBus bus;
  u32 v = 0;
  bus.fail_reads(kPhy, 1, 0x10, 2);
  EXPECT_NE(xread(kPhy, 1, 0x10, &v), 0u);
  EXPECT_NE(xread(kPhy, 1, 0x10, &v), 0u);
  EXPECT_EQ(xread(kPhy, 1, 0x10, &v), 0u);
  bus.fail_writes(kPhy, 1, 0x10);
  for (int i = 0; i < 3; ++i) EXPECT_NE(xwrite(kPhy, 1, 0x10, 5), 0u);
  EXPECT_FALSE(bus.written(kPhy, 1, 0x10));
  bus.set_absent(Phy{2, 6});
  EXPECT_NE(xread(Phy{2, 6}, 1, 0, &v), 0u);
  bus.fail_nth(2);
  EXPECT_EQ(xread(kPhy, 7, 0, &v), 0u);
  EXPECT_NE(xread(kPhy, 7, 0, &v), 0u);
  EXPECT_EQ(xread(kPhy, 7, 0, &v), 0u);
  EXPECT_TRUE(bus.log()[4].failed && bus.log()[4].write);
}

// Writing clause-22 register 22 selects the page for later accesses, and c22_page(n) names that
// page's storage in get.
TEST(FakeMdio, ClauseTwentyTwoPagesThroughRegister22) {
  FakeMdioBus bus;
  u32 v = 0;
  xwrite(kPhy, 0, 22, 3, 0);  // page 3
  xwrite(kPhy, 0, 16, 0x77, 0);
  xwrite(kPhy, 0, 22, 0, 0);
  xwrite(kPhy, 0, 16, 0x11, 0);
  EXPECT_EQ(bus.get(kPhy, c22_page(3), 16), 0x77);
  EXPECT_EQ(bus.get(kPhy, c22_page(0), 16), 0x11);
  xwrite(kPhy, 0, 22, 3, 0);
  xread(kPhy, 0, 16, &v, 0);
  EXPECT_EQ(v, 0x77u);
}

// Through AccessOps the page comes from the request's device address until page_by_register makes
// register 22 select it; register 22 then reads back as the page.
TEST(FakeMdio, AccessSlotsCanPageThroughRegister22) {
  FakeMdioBus bus;
  u16 v = 0;
  EXPECT_EQ(bus.write(Via::AccessOps, 0, kPhy, false, 5, 16, 0x55), 0u);
  EXPECT_EQ(bus.get(kPhy, c22_page(5), 16), 0x55) << "by the request's device address";
  bus.page_by_register();
  EXPECT_EQ(bus.write(Via::AccessOps, 0, kPhy, false, 0, 22, 240), 0u);
  EXPECT_EQ(bus.write(Via::AccessOps, 0, kPhy, false, 0, 7, 0x101), 0u);
  EXPECT_EQ(bus.get(kPhy, c22_page(240), 7), 0x101);
  EXPECT_EQ(bus.read(Via::AccessOps, 0, kPhy, false, 0, 22, &v), 0u);
  EXPECT_EQ(v, 240);
}

// 0x8002 (count) and 0x8003 (module offset) set up a transfer, and 0x8000 starts it: 0x8002 starts
// a read, 0x8022 a write. Bits 3:2 of 0x8000 read 2 while busy, 0 when done and 3 after a failed
// transfer. Read bytes land in MMD 1 from 0x8007, one per register.
TEST(FakeMdio, TwoWireMasterMovesBytesBetweenWindowAndModule) {
  FakeMdioBus bus;
  TwoWireMaster& tw = bus.two_wire(kPhy);
  tw.memory(0xA0)[0x14] = 'Z';
  tw.memory(0xA0)[0x15] = 'M';
  tw.set_busy_reads(2);
  xwrite(kPhy, 1, 0x8002, 2);
  xwrite(kPhy, 1, 0x8003, 0x14);
  xwrite(kPhy, 1, 0x8005, 0xA1 << 8 | 0x12);
  xwrite(kPhy, 1, 0x8000, 0x8002);  // start a read
  u32 v = 0;
  std::vector<u32> status;
  for (int i = 0; i < 3; ++i) {
    xread(kPhy, 1, 0x8000, &v);
    status.push_back((v >> 2) & 3);
  }
  EXPECT_EQ(status, (std::vector<u32>{2, 2, 0}));
  EXPECT_EQ(bus.get(kPhy, 1, 0x8007), 'Z');
  EXPECT_EQ(bus.get(kPhy, 1, 0x8008), 'M');

  xwrite(kPhy, 1, 0x8007, 0x5A);
  xwrite(kPhy, 1, 0x8002, 1);
  xwrite(kPhy, 1, 0x8003, 93);
  xwrite(kPhy, 1, 0x8000, 0x8022);  // start a write
  EXPECT_EQ(tw.memory(0xA0)[93], 0x5A);
  tw.set_busy_reads(0);
  tw.fail_transfers(1);
  xwrite(kPhy, 1, 0x8000, 0x8002);
  xread(kPhy, 1, 0x8000, &v);
  EXPECT_EQ((v >> 2) & 3, 3u);
  ASSERT_EQ(tw.transfers().size(), 3u);
  EXPECT_EQ(tw.transfers()[0].device, 0xA0);
  EXPECT_TRUE(tw.transfers()[1].to_module);
}

// An object whose descriptor is not bound fails register reads. answer(slot, status, word) scripts
// a slot's status and output word, and remove(slot) clears that slot in the ops table. The EEPROM
// read copies 3 bytes from offset 2 of a 4-byte image, so buf becomes {3, 4, 0}: bytes past the
// image stay 0.
TEST(FakeHostOps, ScriptedAnswersRecordedCallsAndARemovableSlot) {
  FakeMdioBus bus;
  FakeHost host(bus);
  ephy_port_desc desc{};
  dev_ephy_obj obj{};
  obj.base.port_desc = &desc;
  const ephy_access_ops* ops = host.ops();
  ephy_reg_req req{1, 0x0002, 0};
  EXPECT_NE(ops->ephy_hw_reg_read(&obj, 1, &req), 0u) << "unbound object";
  host.bind(&desc, {1, kPhy});
  bus.set(kPhy, 1, 2, 0x600D);
  EXPECT_EQ(ops->ephy_hw_reg_read(&obj, 1, &req), 0u);
  EXPECT_EQ(req.value, 0x600D);

  host.answer(25, 0, 1);
  host.answer(22, 4);
  host.capability(EPHY_SWITCHSIDE_CAP_MODULE_PRESENCE, 1);
  u32 out = 0;
  EXPECT_EQ(ops->ephy_hw_get_switchside_is_sfp_present(&obj, &out), 0u);
  EXPECT_EQ(out, 1u);
  EXPECT_EQ(ops->ephy_hw_set_module_power(&obj, 1), 4u);
  out = 0;
  EXPECT_EQ(ops->ephy_hw_get_switchside_capability(&obj, EPHY_SWITCHSIDE_CAP_MODULE_PRESENCE, &out), 0u);
  EXPECT_EQ(out, 1u);
  EXPECT_EQ(ops->hw_qsf28_reinit(&obj, 360), 0u);
  host.remove(31);
  EXPECT_EQ(ops->hw_qsf28_reinit, nullptr);
  ASSERT_EQ(host.calls().size(), 4u);
  EXPECT_EQ(host.calls_of(22)[0].args, (std::vector<u32>{1}));
  EXPECT_EQ(host.calls_of(31)[0].args, (std::vector<u32>{360}));

  host.module_eeprom() = {1, 2, 3, 4};
  u8 buf[3] = {};
  EXPECT_EQ(ops->ephy_hw_module_eeprom_read(&obj, buf, 2, 3), 0u);
  EXPECT_EQ(buf[0] + buf[1] * 10 + buf[2] * 100, 3 + 40);
}

// The resets come first because the recorder and the board answers outlive each test.
// dev_port_command records the caller's port object, the command code (196 here) and the word its
// input points to. While unset, the board id reads 0xFFFF and a break master port reads 255.
TEST(FakeHostOps, PortCommandsAndBoardAnswersAreTheProcesssOwn) {
  port_commands().reset();
  fake_board().reset();
  // The exported definitions a loaded plug-in binds to.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "dev_port_command"), reinterpret_cast<void*>(&dev_port_command));
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "tolv_config_get_my_board_id"),
            reinterpret_cast<void*>(&tolv_config_get_my_board_id));
  u32 on = 1, status = 9;
  int mac = 0;
  dev_port_cmd_req req{DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE, &on, &status};
  port_commands().status = 0;
  EXPECT_EQ(dev_port_command(&mac, &req), 0u);
  ASSERT_EQ(port_commands().calls.size(), 1u);
  EXPECT_EQ(port_commands().calls[0].port_obj, &mac);
  EXPECT_EQ(port_commands().calls[0].code, 196u);
  EXPECT_EQ(port_commands().calls[0].input, 1u);

  EXPECT_EQ(tolv_config_get_my_board_id(), 0xFFFF);
  EXPECT_EQ(tolv_config_get_port_qsfp_break_master_port(0, 3), 255u);
  fake_board().board_id = 17178;
  fake_board().qsfp_masters = {3};
  fake_board().break_master_ports[4] = 3;
  EXPECT_EQ(tolv_config_is_port_qsfp_master(17178, 3), 1u);
  EXPECT_EQ(tolv_config_get_port_qsfp_break_master_port(17178, 4), 3u);
  EXPECT_EQ(tolv_config_is_kordancr_board_id(tolv_config_get_my_board_id()), 1u);
  EXPECT_EQ(tolv_config_is_fru_morvik(808), 1u);
  EXPECT_EQ(tolv_config_is_fru_morvik(807), 0u);
}

// xcvr_test_set_lpn_object registers an object for one LPN, other LPNs answer null, and clearing
// drops the entry.
TEST(FakeHostOps, TheTransceiverLibraryFindsTheObjectOfAnLpn) {
  dev_ephy_obj obj{};
  xcvr_test_set_lpn_object(9, &obj);
  EXPECT_EQ(xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(9), &obj);
  EXPECT_EQ(xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(8), nullptr);
  xcvr_test_clear_lpn_objects();
  EXPECT_EQ(xcvr_get_gen1_native_phy_dev_driver_lpn_pre_init(9), nullptr);
}

}  // namespace
