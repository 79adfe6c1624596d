// The 88E1780 driver on the paged fake MDIO bus: the access path and its page
// cache, the register callins, the locks, init and the SerDes settings, the
// link and identity callins.
#include "mrvl1780_fixture.h"

namespace mrvl1780_test {
namespace {

// Checks that the driver's page cache skips page-register writes when the page is unchanged.
TEST_F(Mrvl1780, PageRegisterWrittenOnlyWhenThePageChanges) {
  u16 v = 0;
  EXPECT_EQ(mrvl1780::read(obj, {0, 1, "MII_STAT_REGISTER"}, &v), EPHY_OK);
  // The read needs no page write because a new object already counts as being on page 0.
  EXPECT_TRUE(page_writes().empty()) << "a fresh object is on page 0";
  EXPECT_EQ(mrvl1780::write(obj, {240, 8, "Reg 8 page 240"}, 1), EPHY_OK);
  EXPECT_EQ(mrvl1780::write(obj, {240, 7, "Reg 7 page 240"}, 2), EPHY_OK);
  // Both page-240 writes share a single page selection.
  EXPECT_EQ(page_writes(), std::vector<u16>{240});
  EXPECT_EQ(get(240, 8), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE_EPHY_REG Reg 7 page 240"));
  // A failed page write leaves the cache, so the next access tries again.
  kit.bus.fail_writes(p, c22_page(0), kPageReg, 1);
  // The page write fails, so the read fails and the cached page stays 240. The next read then
  // writes page 2.
  EXPECT_EQ(mrvl1780::read(obj, {2, 21, "MAC Spec Cntl 2 Reg"}, &v), EPHY_FAIL);
  EXPECT_EQ(ctx(obj)->cur_page, 240);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: READ_EPHY_REG MAC Spec Cntl 2 Reg FAILED"));
  EXPECT_NE(devobj_console().find("\nWrite to Marvell88E1780 Device[0] Page reg [22] Failed"),
            std::string::npos);
  EXPECT_EQ(mrvl1780::read(obj, {2, 21, "MAC Spec Cntl 2 Reg"}, &v), EPHY_OK);
  EXPECT_EQ(page_writes(), (std::vector<u16>{240, 2}));
}

TEST_F(Mrvl1780, RegisterCallinsByClauseAndTheirPageCache) {
  set(4, 16, 0x1234);
  u16 v = 9;
  EXPECT_EQ(call(&T::read_reg, 0u, 7u, 4u, 16u, &v), EPHY_OK);
  EXPECT_EQ(v, 0x1234);
  kit.bus.set(p, 7, 0x0010, 0xBEEF);
  // Clause 1 addresses device 7 register 0x10 directly. Page 99 is ignored, which is why only page
  // 4 shows up in page_writes.
  EXPECT_EQ(call(&T::read_reg, 1u, 7u, 99u, 0x10u, &v), EPHY_OK);
  EXPECT_EQ(v, 0xBEEF) << "clause 45: the device address, no page";
  EXPECT_EQ(page_writes(), std::vector<u16>{4});
  kit.bus.fail_reads(p, c22_page(4), 17);
  EXPECT_EQ(call(&T::read_reg, 0u, 7u, 4u, 17u, &v), EPHY_FAIL);
  // A failed read zeroes the caller's word, and the console message names device 7 and register
  // 17.
  EXPECT_EQ(v, 0);
  EXPECT_NE(devobj_console().find("\nRead of Marvell88E1780 Device[7] Reg [17] Failed"), std::string::npos);
  EXPECT_EQ(call(&T::read_reg, 0u, 0u, 0u, 0u, nullptr), EPHY_FAIL);

  // A host write of the page register keeps the cache true: the next page-0
  // access selects page 0 again instead of landing on page 6.
  EXPECT_EQ(call(&T::write_reg, 0u, 0u, 4u, 22u, 6u), EPHY_OK);
  EXPECT_EQ(ctx(obj)->cur_page, 6);
  u32 id = 0;
  set(0, 2, 0x0141);
  EXPECT_EQ(call(&T::get_phy_id, &id), EPHY_OK);
  EXPECT_EQ(id >> 16, 0x0141u);
  // Page 4 is written by the first read, 6 by the host write, and 0 again by get_phy_id.
  EXPECT_EQ(page_writes(), (std::vector<u16>{4, 6, 0}));
}

TEST_F(Mrvl1780, StubsSkipListAndSpeedTexts) {
  u32 word = 7;
  u8 byte = 7;
  EXPECT_EQ(call(&T::get_fec, &word), EPHY_NOT_SUPPORTED);
  // get_fec zeroes the word even though it reports EPHY_NOT_SUPPORTED.
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(call(&T::get_fec, nullptr), EPHY_FAIL);
  EXPECT_EQ(call(&T::get_dmi_capability, &byte), EPHY_NOT_SUPPORTED);
  EXPECT_EQ(call(&T::get_dmi_capability, nullptr), EPHY_FAIL);
  EXPECT_EQ(call(&T::set_jumbo, 1u), EPHY_OK);
  EXPECT_EQ(call(&T::i2c_read, 0u, 0u, 1u, nullptr), EPHY_NOT_SUPPORTED);
  struct Row {
    u32 reg;
    u32 skip;
  } rows[] = {{7, 0}, {8, 0}, {9, 0}, {22, 0}, {0, 1}, {23, 1}, {52, 1}};
  // Registers 7, 8, 9 and 22 are not skipped (0); the others tried, 0, 23 and 52, are skipped (1).
  for (const Row& r : rows) {
    EXPECT_EQ(call(&T::vexo_skip, r.reg, &word), EPHY_OK);
    EXPECT_EQ(word, r.skip) << r.reg;
  }
  EXPECT_EQ(call(&T::vexo_skip, 7u, nullptr), EPHY_FAIL);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_STREQ(dev_ephy_speed_to_str(-1), "Un-Configured");
  EXPECT_STREQ(dev_ephy_speed_to_str(3), "1000M");
  EXPECT_STREQ(dev_ephy_speed_to_str(4), "None");
  // Creating without a descriptor, or without a record, yields no object.
  EXPECT_EQ(kit.create({.lpn = 6, .with_desc = false}), nullptr);
  EXPECT_EQ(kit.create({.lpn = 6, .with_rec = false}), nullptr);
}

TEST_F(Mrvl1780, InitFixesByIdentifier) {
  struct Row {
    u16 id_low;
    bool fix2, fix3;
  } rows[] = {{0x0EE1, true, false}, {0x0AD8, true, true}, {0x0C00, false, false}};
  // Identifier 0x0EE1 gets fix 2 only, 0x0AD8 gets fixes 2 and 3, and 0x0C00 gets neither. The
  // common steps run for all three: page 248 register 23, bits 8 to 11 of 248/4, register 16 and
  // the reset.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id_low);
    set(0, 3, r.id_low);
    set(0, 16, 0x0360);
    kit.bus.clear_log();
    vtlog_clear();
    EXPECT_EQ(call(&T::init), EPHY_OK);
    EXPECT_EQ(get(248, 23), 0x0014);
    EXPECT_EQ(get(248, 4) & 0x0F00, 0x0F00);
    EXPECT_EQ(vtlog_has(VTLOG_DEBUG, "Reg 8 page 240"), r.fix2);
    EXPECT_EQ(vtlog_has(VTLOG_DEBUG, "Reg 16 page 255"), r.fix3);
    EXPECT_EQ(get(0, 16), 0x7860) << "energy detection off, downshift on";
    EXPECT_EQ(get(0, 0) & 0x8000, 0x8000) << "reset";
    EXPECT_TRUE(kit.bus.writes_of(p, c22_page(27), 4).empty()) << "LED mode 0: page 27 untouched";
  }
  // Fix 2's page-240 writes in order.
  set(0, 3, 0x0EE1);
  kit.bus.clear_log();
  EXPECT_EQ(call(&T::init), EPHY_OK);
  std::vector<u16> indirect;
  for (const W& w : writes()) {
    if (w.page == 240 && (w.reg == 7 || w.reg == 8)) indirect.push_back(w.value);
  }
  // Five pairs on page 240: a data word in register 8, then register 7 with bit 13 set to store
  // it, e.g. 0x2197 stores 0x3018 at address 0x197.
  EXPECT_EQ(indirect, (std::vector<u16>{0x3018, 0x2197, 0xCB5A, 0x2093, 0x7088, 0x2171, 0x311A, 0x20C9,
                                        0xD1BC, 0x2110}));
}

TEST_F(Mrvl1780, InitStopsAtAFailedFixWrite) {
  set(0, 3, 0x0EE1);
  set(0, 16, 0x0360);
  // Step 2.7 is the second write of page-240 register 8.
  int writes_of_8 = 0;
  // The first write of register 8 arms a single failure, so the second write of register 8 is the
  // one that fails.
  kit.bus.on_write(p, c22_page(240), 8, [&](const phykit::MdioAccess&) {
    if (++writes_of_8 == 1) kit.bus.fail_writes(p, c22_page(240), 8, 1);
  });
  EXPECT_EQ(call(&T::init), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: WRITE_EPHY_REG Reg 8 page 240 FAILED"));
  EXPECT_EQ(get(240, 7), 0x2197) << "step 2.6 done";
  // Init stops at the failed write: register 16 and register 0 are never written.
  EXPECT_EQ(get(0, 16), 0x0360) << "energy detection and downshift untouched";
  EXPECT_EQ(get(0, 0), 0) << "no reset";
  kit.bus.fail_reads(p, c22_page(0), 2, 1);
  kit.bus.clear_log();
  // With the identifier read failing, init does nothing on the bus except select the page.
  EXPECT_EQ(call(&T::init), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_phy_id FAILED"));
  for (const W& w : writes()) EXPECT_EQ(w.reg, kPageReg) << "only the page selection";
}

TEST_F(Mrvl1780, BoardLedModeOneSetsTheLedBit) {
  phykit::fake_board().led_mode = 1;
  set(27, 4, 0x0001);
  EXPECT_EQ(call(&T::init), EPHY_OK);
  // Board LED mode 1 sets bit 5 of page 27 register 4, turning 0x0001 into 0x0021.
  EXPECT_EQ(get(27, 4), 0x0021);
}

TEST_F(Mrvl1780, SerdesSettingsOfKeyOneEndOnPageZero) {
  dev_ephy_obj* keyed = kit.attach({.lpn = 8, .bus = 1, .addr = 4, .pd_serdes_idx = 1, .name = "Gi1/0/8"});
  Phy q{1, 4};
  kit.bus.set(q, c22_page(240), 9, 0x5555);
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(keyed, &T::warm_init), EPHY_OK);
  std::vector<std::tuple<bool, u16, u16>> seq;
  for (const phykit::MdioAccess& a : kit.bus.log()) seq.emplace_back(a.write, a.reg, a.value);
  // Select page 240, read the word at address 0x101 through register 7, then read register 9, and
  // write the new word through 8 and 7 with bit 13. Page 0 is selected twice before the call ends.
  EXPECT_EQ(seq, (std::vector<std::tuple<bool, u16, u16>>{{true, 22, 240},
                                                          {true, 7, 0x101},
                                                          {false, 9, 0x5555},
                                                          {true, 8, 0x23C6},
                                                          {true, 7, 0x2101},
                                                          {true, 22, 0},
                                                          {true, 22, 0}}));
  EXPECT_EQ(ctx(keyed)->cur_page, 0);
  // No entry for key 0: nothing written.
  kit.bus.clear_log();
  EXPECT_EQ(call(&T::warm_init), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Mrvl1780, SpeedDuplexAndAdvertisement) {
  struct Row {
    u32 code;
    dev_ephy_status result;
    u16 control;
    u16 mac;
    const char* trace;
  } rows[] = {{1, EPHY_OK, 0x1100, 0x00F4, nullptr},
              {2, EPHY_OK, 0x3100, 0x00F5, nullptr},
              {3, EPHY_FAIL, 0x1140, 0x00F0, "wrong speed in autoneg workaround!"},
              {7, EPHY_FAIL, 0x3140, 0x00F0, "Wrong Speed Selected"}};
  // From control 0x3140, code 1 clears bits 13 and 6 and code 2 keeps bit 13, with autoneg bit 12
  // kept in both; the MAC register gets 0x4 or 0x5 in its low bits. Codes 3 and 7 fail and leave
  // both registers unchanged.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    set(0, 0, 0x3140);
    set(2, 21, 0x00F0);
    EXPECT_EQ(call(&T::set_speed, r.code), r.result);
    EXPECT_EQ(get(0, 0), r.control);
    EXPECT_EQ(get(2, 21), r.mac);
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
  }
  // Duplex at 100M full: 100BASE-TX full and half only, no 1000BASE-T.
  set(0, 0, 0x2000);
  set(0, 4, 0x0DE1);
  set(0, 9, 0x0300);
  EXPECT_EQ(call(&T::set_duplex, 2u), EPHY_OK);
  EXPECT_EQ(get(0, 0), 0x2100);
  // Bits 5 and 6 of the advertisement are cleared and bits 7 and 8 kept, so 0x0DE1 becomes 0x0D81.
  // Register 9 is emptied.
  EXPECT_EQ(get(0, 4), 0x0D81);
  EXPECT_EQ(get(0, 9), 0x0000);
  EXPECT_EQ(call(&T::set_duplex, 3u), EPHY_FAIL);

  struct Mask {
    u32 mask;
    u16 anar, gig;
  } masks[] = {{0x0A, 0x01E0, 0x0000}, {0x20, 0x0000, 0x0200}, {0x10, 0x0200, 0x0100}};
  // Mask 0x0A advertises bits 5 to 8, 0x20 advertises 1000BASE-T bit 9 of register 9, and 0x10
  // sets advertisement bit 9 plus register 9 bit 8.
  for (const Mask& m : masks) {
    set(0, 4, 0x0C01);
    set(0, 9, 0x0000);
    set(0, 0, 0x0000);
    EXPECT_EQ(call(&T::set_auto_speed_duplex, m.mask), EPHY_OK);
    EXPECT_EQ(get(0, 4), 0x0C01 | m.anar) << m.mask;
    EXPECT_EQ(get(0, 9), m.gig) << m.mask;
    EXPECT_EQ(get(0, 0), 0x9000) << "autoneg on, then reset";
  }
}

TEST_F(Mrvl1780, ResolvedSpeedDuplexAndLink) {
  struct Row {
    u16 status;
    dev_ephy_status result;
    u32 speed;
  } rows[] = {
      {0x8800, 0, 3}, {0x4800, 0, 2}, {0x0800, 0, 1}, {0xC800, 4, 0xFFFFFFFF}, {0x8000, 4, 0xFFFFFFFF}};
  // Speed comes from register 17 bits 14 and 15, and only while bit 11 (resolved) is set. Both
  // bits set, or an unresolved status, returns 4 and 0xFFFFFFFF.
  for (const Row& r : rows) {
    set(0, 17, r.status);
    u32 speed = 0;
    EXPECT_EQ(call(&T::get_speed, &speed), r.result) << r.status;
    EXPECT_EQ(speed, r.speed) << r.status;
  }
  u32 duplex = 9;
  set(0, 17, 0x2800);
  EXPECT_EQ(call(&T::get_duplex, &duplex), EPHY_OK);
  EXPECT_EQ(duplex, 2u);
  set(0, 17, 0x2000);
  // Without the resolved bit the duplex query fails and writes 0.
  EXPECT_EQ(call(&T::get_duplex, &duplex), EPHY_FAIL);
  EXPECT_EQ(duplex, 0u);

  // Link: access operation 35 only with port_attr bit 5 and the link up.
  u32 up = 9;
  set(0, 1, 0x0004);
  EXPECT_EQ(call(&T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 1u);
  ctx(obj)->port_attr = 0x20;
  // The scripted answer to operation 35 makes an otherwise-up link report 0.
  kit.host.answer(35, 0, 1);
  EXPECT_EQ(call(&T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 0u) << "the host holds it down";
  set(0, 1, 0x0000);
  EXPECT_EQ(call(&T::get_link_status, &up), EPHY_OK);
  // The link-down query never asked the host, so the only call is the earlier one.
  EXPECT_EQ(kit.host.calls_of(35).size(), 1u);
  u32 complete = 9;
  set(0, 1, 0x0020);
  EXPECT_EQ(call(&T::get_autoneg, &complete), EPHY_OK);
  EXPECT_EQ(complete, 1u);
}

TEST_F(Mrvl1780, EnableAndDisableLink) {
  set(0, 0, 0x1140);
  set(0, 16, 0x0360);
  EXPECT_EQ(call(&T::disable_link), EPHY_OK);
  // disable_link sets power-down bit 11 in register 0 and bit 2 in register 16.
  EXPECT_EQ(get(0, 0), 0x1940);
  EXPECT_EQ(get(0, 16), 0x0364);
  set(26, 0, 0x0003);
  EXPECT_EQ(call(&T::enable_link), EPHY_OK);
  EXPECT_EQ(get(0, 0) & 0x0800, 0);
  EXPECT_EQ(get(0, 16), 0x0060) << "bits 2, 3, 8, 9 cleared";
  // enable_link also clears bit 0 of page 26 register 0: 0x0003 becomes 0x0002.
  EXPECT_EQ(get(26, 0), 0x0002);
  EXPECT_EQ(get(0, 0) & 0x8000, 0x8000) << "reset after energy detection was cleared";
  // A zero read of register 0 is read again after 200 ms.
  set(0, 0, 0x0000);
  // Register 0 first reads as 0, so enable_link traces the error, waits 200 ms and reads it again.
  kit.bus.script(p, c22_page(0), 0, {0x0000, 0x1940, 0x1140});
  u64 before = kit.clock.slept_us();
  EXPECT_EQ(call(&T::enable_link), EPHY_OK);
  EXPECT_EQ(kit.clock.slept_us() - before, 200000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " Encountered MII CNTRL Read Error for port:5, value:0x0"));
}

TEST_F(Mrvl1780, TheLockIsFreeAfterAFailureInsideIt) {
  kit.bus.fail_writes(p, c22_page(0), 0, 1);
  EXPECT_EQ(call(&T::set_autoneg, 1u), EPHY_FAIL);
  // Would block on the port's lock if the failure had kept it.
  EXPECT_EQ(call(&T::set_autoneg, 1u), EPHY_OK);
  EXPECT_EQ(get(0, 0) & 0x1000, 0x1000);
  // An lpn outside the lock array: the locked callins refuse.
  ctx(obj)->lpn = 97;
  EXPECT_EQ(call(&T::soft_reset), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "lpn 97 out of range"));
}

TEST_F(Mrvl1780, IdentityInterruptsAndPause) {
  ephy_phy_info info{};
  info.text[7] = '#';
  EXPECT_EQ(call(&T::get_phy_info, &info), EPHY_OK);
  // The driver fills the text but leaves byte 7 as the caller set it, which is why the '#' shows
  // inside the name.
  EXPECT_EQ(std::string(info.text, 13), std::string("MRVL88E#1780\0", 13));
  EXPECT_EQ(info.one_a + info.one_b, 2u);
  EXPECT_EQ(call(&T::get_phy_info, nullptr), EPHY_FAIL);

  set(0, 18, 0x0001);
  EXPECT_EQ(call(&T::enable_interrupt, 0xFu), EPHY_OK);
  // Mask 0xF adds 0x6404 to register 18. Disabling 0x5 then removes 0x4400, leaving 0x2005.
  EXPECT_EQ(get(0, 18), 0x6405);
  EXPECT_EQ(call(&T::disable_interrupt, 0x5u), EPHY_OK);
  EXPECT_EQ(get(0, 18), 0x2005);
  set(0, 19, 0x4404);
  u32 status = 0;
  EXPECT_EQ(call(&T::get_interrupt_status, &status), EPHY_OK);
  // Status bits 14, 10 and 2 of register 19 come back as mask bits 0 to 2, giving 0x7.
  EXPECT_EQ(status, 0x7u);

  struct Pause {
    u16 status;
    u8 value;
  } pauses[] = {{0x0200, 1}, {0x0100, 2}, {0x0300, 3}, {0x0000, 0}};
  // Bit 9 of register 17 gives 1, bit 8 gives 2, and both together give 3.
  for (const Pause& pz : pauses) {
    u8 v = 9;
    set(0, 17, pz.status);
    EXPECT_EQ(call(&T::get_flowcontrol, &v), EPHY_OK);
    EXPECT_EQ(v, pz.value);
  }
  EXPECT_EQ(call(&T::set_flowcontrol, 1u), EPHY_OK);
  // Setting flow control 1 sets bits 10 and 11 of the advertisement register.
  EXPECT_EQ(get(0, 4) & 0x0C00, 0x0C00);
}

}  // namespace
}  // namespace mrvl1780_test
