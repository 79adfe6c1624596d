// Module power with the kordan CR bracket, transmitter control and LEDs.
#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

// Board id the fake board reports so that module power takes the kordan CR path.
constexpr u16 kKordanCr = 17179;

// Powering off on a kordan board with a MAC object issues command 198 with input 1, then host call
// 22 and a wait, then 198 with input 0 and 196 with input 0, all on the MAC object. The call
// returns the host's status 7, and the sleeps total 300 ms.
TEST_F(Bcm84324, KordanPowerOffResetsTheMacI2cAroundTheHostCall) {
  phykit::fake_board().board_id = kKordanCr;
  int mac = 0;
  dev_ephy_obj* obj = port({.mac_port_obj = &mac});
  kit.host.answer(22, 7);
  // What had happened when the first wait after the host call began.
  size_t commands_then = 99;
  // Sentinels of 99 make the checks fail if the clock hook never ran; when it runs it must find
  // exactly one command and one host call.
  size_t host_calls_then = 99;
  kit.clock.at(1, [&] {
    commands_then = phykit::port_commands().calls.size();
    host_calls_then = kit.host.calls_of(22).size();
  });
  EXPECT_EQ(dev_ephy_module_power_on(obj, 0), 7u) << "the host's status";
  EXPECT_EQ(commands_then, 1u);
  EXPECT_EQ(host_calls_then, 1u);
  struct Cmd {
    u32 code, input;
  } expected[] = {{198, 1}, {198, 0}, {196, 0}};
  const std::vector<phykit::PortCommand>& calls = phykit::port_commands().calls;
  ASSERT_EQ(calls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].port_obj, &mac);
    EXPECT_EQ(calls[i].code, expected[i].code);
    EXPECT_EQ(calls[i].input, expected[i].input);
  }
  EXPECT_EQ(kit.clock.slept_us(), 300000u) << "after the host call and after the last two commands";
  EXPECT_EQ(kit.host.calls_of(22).at(0).args, std::vector<u32>{0});
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "sfp power enable I2C controer reset 0"));

  // A failed command is traced and the sequence goes on.
  phykit::port_commands().reset();
  // A non-zero command status makes every command fail. Each failure is traced, yet all three
  // commands still go out and the host's status is still returned.
  phykit::port_commands().status = 1;
  EXPECT_EQ(dev_ephy_module_power_on(obj, 0), 7u);
  EXPECT_EQ(phykit::port_commands().calls.size(), 3u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "sfp power enable I2C clk set 0 failed"));
}

// On a kordan board, power-on with a MAC object sends command 196 with input 1 and sleeps 200 ms.
// Without the MAC object no command is sent but 100 ms is still slept, and on another board there
// is neither. Host call 22 is made once in every row.
TEST_F(Bcm84324, PowerOnBracketsOnlyOnKordanBoardsWithAMacObject) {
  struct Row {
    u16 board;
    bool mac;
    size_t commands;
    u64 slept_us;
  } rows[] = {{kKordanCr, true, 1, 200000}, {kKordanCr, false, 0, 100000}, {100, true, 0, 0}};
  int mac = 0;
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.board << " " << r.mac);
    phykit::fake_board().board_id = r.board;
    phykit::port_commands().reset();
    dev_ephy_obj* obj = port({.lpn = 6, .addr = addr++, .mac_port_obj = r.mac ? &mac : nullptr});
    kit.host.clear_calls();
    // Set before each call so that the 0 checked afterwards shows the call itself cleared it.
    dev_ephy_set_bcm84324_log_flag(1);
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(dev_ephy_module_power_on(obj, 1), 0u);
    EXPECT_EQ(phykit::port_commands().calls.size(), r.commands);
    if (r.commands) {
      EXPECT_EQ(phykit::port_commands().calls[0].code, 196u);
      EXPECT_EQ(phykit::port_commands().calls[0].input, 1u);
    }
    EXPECT_EQ(kit.clock.slept_us() - before, r.slept_us);
    EXPECT_EQ(kit.host.calls_of(22).size(), 1u);
    EXPECT_EQ(bcm84324_log_flag, 0u) << "cleared by every module power call";
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "module_power on: port 6 power_on: 1"));
  }
  // Without context or records the host is not asked and the answer is 0.
  phykit::fake_board().board_id = kKordanCr;
  // A port without its record and a null object both answer 0 without calling the host, each with
  // its own error trace.
  dev_ephy_obj* bare = port({.addr = 9, .with_rec = false});
  kit.host.clear_calls();
  EXPECT_EQ(dev_ephy_module_power_on(bare, 1), 0u);
  EXPECT_EQ(dev_ephy_module_power_on(nullptr, 1), 0u);
  EXPECT_TRUE(kit.host.calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "module power on: context null"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "module power on: drvr_context null"));
}

// 0xC066 starts at 0x8000. Disabling sets bit 10 (0x8400) and waits 200 ms, while enabling clears
// it and waits 100 ms. Both pass the enable flag to host call 23 and return its status 6.
TEST_F(Bcm84324, TransmitterControlSwitchesBothSidesOfTheLink) {
  dev_ephy_obj* obj = port();
  set(obj, 0xC066, 0x8000);
  // Starts at 5, so the 100 checked after the loop must have been written by the calls.
  link_status_count = 5;
  kit.host.answer(23, 6);
  struct Row {
    u32 enable;
    u16 c066;
    u64 slept_us;
  } rows[] = {{0, 0x8400, 200000}, {1, 0x8000, 100000}};
  for (const Row& r : rows) {
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(bcm84324::tx_enable_control(obj, r.enable), 6u) << "the host's status";
    EXPECT_EQ(kit.host.calls_of(23).back().args, std::vector<u32>{r.enable});
    EXPECT_EQ(get(obj, 0xC066), r.c066);
    EXPECT_EQ(kit.clock.slept_us() - before, r.slept_us);
  }
  EXPECT_EQ(link_status_count, 100u);
  kit.bus.fail_reads(phy(obj), 1, 0xC066);
  // The 0xC066 read follows the host call, so its failure turns the host's 6 into 4.
  EXPECT_EQ(bcm84324::tx_enable_control(obj, 1), 4u) << "after the host call";
  dev_ephy_obj* bare = port({.addr = 2, .with_rec = false});
  EXPECT_EQ(bcm84324::tx_enable_control(bare, 1), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "TxEnable Control: context is NULL"));
}

// The blink writes 0xA041 to 0xC8A0 over the preset 0xABCD. Each GPIO enable clears its own bit of
// 0xC80E (bit 0 for LED 0, bit 1 for LED 1) and writes 0x0180 to 0xC808.
TEST_F(Bcm84324, LedBlinkAndPinDrives) {
  dev_ephy_obj* obj = port();
  set(obj, 0xC8A0, 0xABCD);
  EXPECT_EQ(dev_ephy_flex_speed_led_blink(obj), 0u);
  EXPECT_EQ(writes(obj, 0xC8A0), std::vector<u16>{0xA041});
  set(obj, 0xC80E, 0x00FF);
  bcm84324::led0_gpio_enable(obj);
  EXPECT_EQ(get(obj, 0xC80E), 0x00FE);
  bcm84324::led1_gpio_enable(obj);
  EXPECT_EQ(get(obj, 0xC80E), 0x00FC);
  EXPECT_EQ(writes(obj, 0xC808), (std::vector<u16>{0x0180, 0x0180}));
  // With the 0xC80E read failing, LED 0's drive stops before its 0xC808 write. A failed 0xC8A0
  // read makes the blink answer 4.
  kit.bus.fail_reads(phy(obj), 1, 0xC80E);
  bcm84324::led0_gpio_enable(obj);
  EXPECT_EQ(writes(obj, 0xC808).size(), 2u) << "a failed access ends the drive";
  kit.bus.fail_reads(phy(obj), 1, 0xC8A0);
  EXPECT_EQ(dev_ephy_flex_speed_led_blink(obj), 4u);
}

TEST_F(Bcm84324, FortyGigLoopbackOrdersTheSidesAndPhaseInterpolatorSteps) {
  using A = Access;
  struct Row {
    u32 on;
    std::vector<A> writes;
  } rows[] = {
      {1,
       {{true, 0xFFFF, 0, 0},
        {true, 0xCA18, 0x0080, 0},
        {true, 0xFFFF, 1, 0},
        {true, 0xCA18, 0x0080, 1},
        {true, 0xD070, 0x0003, 1},
        {true, 0xD0E2, 0x0001, 1},
        {true, 0xD075, 0x0000, 1},
        {true, 0xD070, 0x0007, 1},
        {true, 0xFFFF, 0, 0}}},
      {0,
       {{true, 0xFFFF, 0, 0},
        {true, 0xCA18, 0x0000, 0},
        {true, 0xFFFF, 1, 0},
        {true, 0xD070, 0x0007, 1},
        {true, 0xD0E2, 0x0000, 1},
        {true, 0xD070, 0x0003, 1},
        {true, 0xD075, 0x0004, 1},
        {true, 0xCA18, 0x0000, 1},
        {true, 0xFFFF, 0, 0}}},
  };
  dev_ephy_obj* obj = port();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.on);
    kit.bus.clear_log();
    EXPECT_EQ(dev_ephy_set_40g_loopback(obj, r.on), 0u);
    std::vector<A> w;
    // Only writes are compared, so the reads between steps may change without failing the check.
    for (const A& a : accesses(obj)) {
      if (a.write) w.push_back(a);
    }
    EXPECT_EQ(w, r.writes);
  }
  // A failing 0xD0E2 write returns 4 at once, leaving the bank on the system side.
  kit.bus.fail_writes(phy(obj), 1, 0xD0E2);
  EXPECT_EQ(dev_ephy_set_40g_loopback(obj, 1), 4u);
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 1) << "left where the failure found it";
}

// With enable set, the second word is the first plus one (mode 3 gives 0x78 and 0x79); with enable
// clear, both words are equal. In every case 0xC0B1 is written twice and 0xC0B0 read twice.
TEST_F(Bcm84324, SidePatternWordsByModeAndEnable) {
  struct Row {
    u32 mode, enable;
    u16 first, second;
  } rows[] = {{3, 1, 0x78, 0x79},  {9, 1, 0x70, 0x71}, {4, 1, 0x6C, 0x6D}, {0, 1, 0x60, 0x61},
              {10, 1, 0x64, 0x65}, {2, 0, 0x08, 0x08}, {0, 0, 0x00, 0x00}, {11, 0, 0x04, 0x04}};
  dev_ephy_obj* obj = port();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << " " << r.enable);
    kit.bus.clear_log();
    bcm84324::set_side_pattern(obj, r.enable, r.mode);
    EXPECT_EQ(writes(obj, 0xC06B), std::vector<u16>{r.first});
    EXPECT_EQ(writes(obj, 0xC0B6), std::vector<u16>{r.second});
    EXPECT_EQ(writes(obj, 0xC0B1).size(), 2u);
    EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC0B0), 2u);
  }
  // A failed control word is traced and the sequence goes on.
  kit.bus.fail_writes(phy(obj), 1, 0xC06B, 1);
  // The failed 0xC06B write is traced, but 0xC0B6 is still written.
  kit.bus.clear_log();
  bcm84324::set_side_pattern(obj, 1, 3);
  EXPECT_EQ(writes(obj, 0xC0B6), std::vector<u16>{0x79});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: WRITE 0xC06B FAILED"));
}

}  // namespace
}  // namespace bcm84324_test
