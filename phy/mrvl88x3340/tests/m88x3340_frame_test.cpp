// The frame: creation, the object table, the API library load and its
// callbacks, PHY-type detection, the register callins, soft reset and the
// stub rows of the chip table.
#include "m88x3340_fixture.h"

namespace m88x3340_test {
namespace {

TEST_F(M88x3340, DetectsThePhyTypeFromModelAndRevision) {
  struct Row {
    u16 id;
    u32 type;
    const char* text;
  };
  // The traced reg is the model number: 26 for 0x09AC, and 60 for both 0x0BC1 and 0x0BC3. Their
  // revisions alone tell 3540 from 3580. An identifier of 0 reports no PHY and still returns 0.
  const Row rows[] = {{0x09AC, MRVL_PHY_88x3340, "MRVL_PHY_88x3340, reg = 26"},
                      {0x0BC3, MRVL_PHY_88x3580, "MRVL_PHY_88x3580, reg = 60"},
                      {0x0BC1, MRVL_PHY_88x3540, "MRVL_PHY_88x3540, reg = 60"},
                      {0x0000, MRVL_PHY_NONE, "None, reg = 0"}};
  dev_ephy_obj* obj = port(4);
  for (const Row& r : rows) {
    kit.bus.set(phy(obj), 1, 0x0003, r.id);
    u32 type = 99;
    vtlog_clear();
    EXPECT_EQ(m88x3340_detect_phy_type(obj, &type), 0u);
    EXPECT_EQ(type, r.type) << std::hex << r.id;
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.text));
  }
  // A failed identifier read returns 4 and leaves type untouched.
  kit.bus.fail_reads(phy(obj), 1, 0x0003);
  u32 type = 99;
  EXPECT_EQ(m88x3340_detect_phy_type(obj, &type), 4u);
  EXPECT_EQ(type, 99u) << "left as the caller set it";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: MDIO_READ MRVL88X3340_TUNIT_PMA_PMD_DEV_ID2_REG FAILED"));
}

TEST_F(M88x3340, CreateTakesThePortRecordAndAttachEntersTheTable) {
  phykit::PortFacts facts{.intf_kind = 7, .intf_mode = 2, .name = "Te2/0/9"};
  // lpn 0x10009 stores 9, the low 16 bits. The object sits behind the guard table with the active
  // chip table beneath it, and fills slot 9.
  dev_ephy_obj* obj = port(0x10009, kId3340, kBus, facts);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(ctx(obj)->lpn, 9) << "low 16 bits of the record's lpn";
  EXPECT_EQ(ctx(obj)->intf_kind, 7u);
  EXPECT_EQ(ctx(obj)->intf_mode, 2u);
  EXPECT_EQ(obj->callins, &ephy_guard_callins);
  EXPECT_EQ(obj->chip_callins, &m88x3340_ephy_active_callins);
  EXPECT_EQ(mrvl3340_ephy[9], obj);
  // A second attach returns 0 without entering the object twice.
  EXPECT_EQ(kit.attach(obj), 0u) << "a second attach";
  EXPECT_EQ(std::count(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), obj), 1);

  dev_ephy_obj* far = port(97);
  ASSERT_NE(far, nullptr) << "created and attached";
  EXPECT_EQ(std::count(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), far), 0) << "not entered";

  // A null record, or a record without a port descriptor or port record, creates nothing.
  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  EXPECT_EQ(kit.create({.with_desc = false}), nullptr);
  EXPECT_EQ(kit.create({.with_rec = false}), nullptr);
  EXPECT_EQ(m88x3340_ephy_active_callins.init, &dev_ephy_init);
}

// The callbacks find the object by the port number, whatever record came.
TEST_F(M88x3340, CallbacksRouteByPortNumber) {
  // Every call passes a's mtd record, yet port 6 reaches b's PHY. Port 5 is not attached and 97
  // and 0xFFFF are beyond the table, so all three return 1 and leave v at 0xBEEF.
  dev_ephy_obj* a = port(3);
  dev_ephy_obj* b = port(6);
  port(97);
  kit.bus.set(phy(b), 7, 0x0010, 0x1234);
  mtd_dev* via_a = &ctx(a)->mtd;
  struct Row {
    u16 port;
    u32 result;
    u16 value;
  };
  const Row rows[] = {{6, 0, 0x1234}, {5, 1, 0}, {97, 1, 0}, {0xFFFF, 1, 0}};
  for (const Row& r : rows) {
    u16 v = 0xBEEF;
    EXPECT_EQ(m88x3340_mdio_read(via_a, r.port, 7, 0x0010, &v), r.result) << r.port;
    EXPECT_EQ(v, r.result == 0 ? r.value : 0xBEEF) << r.port;
    EXPECT_EQ(m88x3340_mdio_write(via_a, r.port, 0x107, 0x0011, 0x55), r.result) << r.port;
  }
  EXPECT_EQ(kit.bus.get(phy(b), 7, 0x0011), 0x55) << "MMD kept to its low 8 bits";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "MDIO_READ 7.0x0010 FAILED Null dev ephy"));
  // A null out pointer, a failed write and a failed read each return 1. The failed read still
  // leaves v at 0.
  EXPECT_EQ(m88x3340_mdio_read(via_a, 6, 7, 0x0010, nullptr), 1u);
  kit.bus.fail_writes(phy(b), 7, 0x0011);
  EXPECT_EQ(m88x3340_mdio_write(via_a, 6, 7, 0x0011, 1), 1u);
  kit.bus.fail_reads(phy(b), 7, 0x0010);
  u16 v = 0xBEEF;
  EXPECT_EQ(m88x3340_mdio_read(via_a, 6, 7, 0x0010, &v), 1u);
  EXPECT_EQ(v, 0) << "cleared before the access";
}

TEST_F(M88x3340, WaitsBelowOneSecondOnly) {
  // Waits under 1000 ms sleep that many milliseconds; 999 sleeps 999000 µs. From 1000 ms up
  // nothing is slept, and the status is still 0.
  for (const u32 ms : {0u, 1u, 999u, 1000u, 5000u}) {
    const u64 before = kit.clock.slept_us();
    EXPECT_EQ(m88x3340_wait(nullptr, ms), 0u);
    EXPECT_EQ(kit.clock.slept_us() - before, ms < 1000 ? u64{ms} * 1000 : 0) << ms;
  }
}

TEST_F(M88x3340, LoadsTheLibraryForItsPort) {
  dev_ephy_obj* obj = port(12, kId3540);
  // A stale loaded value of 7 ends as 1. The load also stores the owner, the detected type and the
  // bus and wait callbacks, and calls mtdLoadDriver once for port 12 on that record with argument
  // 1.
  ctx(obj)->mtd.loaded = 7;
  EXPECT_EQ(mtd_init_drv(obj), 0u);
  const m88x3340_context* c = ctx(obj);
  EXPECT_EQ(c->mtd.loaded, 1u);
  EXPECT_EQ(c->owner, obj);
  EXPECT_EQ(c->phy_type, u32{MRVL_PHY_88x3540});
  EXPECT_EQ(c->mtd.read_mdio, &m88x3340_mdio_read);
  EXPECT_EQ(c->mtd.wait, &m88x3340_wait);
  const auto loads = mtdtest::calls_of("mtdLoadDriver");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].port, 12u);
  EXPECT_EQ(loads[0].dev, &c->mtd);
  EXPECT_EQ(mtdtest::args(loads[0]), std::vector<u32>{1});

  // Loaded without the loaded word: 1.
  dev_ephy_obj* odd = port(13);
  // The stub reports success but leaves the loaded word at 0, so mtd_init_drv returns 1 and traces
  // the failure.
  mtdtest::answer("mtdLoadDriver", 13, 0, {0});
  EXPECT_EQ(mtd_init_drv(odd), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Port 13: driver load un-successfull"));
  // The library's failure, unchanged: a port outside the table cannot be reached.
  dev_ephy_obj* far = port(97);
  EXPECT_EQ(mtd_init_drv(far), 1u);
  EXPECT_EQ(ctx(far)->mtd.loaded, 0u);
  EXPECT_EQ(ctx(far)->phy_type, u32{MRVL_PHY_88x3340}) << "detected before the load";
  vtlog_clear();
  // A null object returns 4 before anything else.
  EXPECT_EQ(mtd_init_drv(nullptr), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "mtd_init_drv:NULL devPtr pointer"));
}

TEST_F(M88x3340, SoftResetByPhyType) {
  struct Row {
    u16 id;
    bool c029;
  };
  // Each type writes 1.0x0000 with bit 15 set (0x2040 to 0xA040), then clears bits 0 and 8 of
  // 1.0xC027 (0x0FFF to 0x0EFE). 0x0BC1 and 0x0BC3 also write 1.0xC029. The library reset gets
  // 1000.
  for (const Row& r : {Row{kId3340, false}, Row{kId3540, true}, Row{kId3580, true}}) {
    mtd_test_reset();
    dev_ephy_obj* obj = loaded_port(20, r.id);
    kit.bus.set(phy(obj), 1, 0xC027, 0x0FFF);
    kit.bus.set(phy(obj), 1, 0x0000, 0x2040);
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::soft_reset), 0u);
    std::vector<W> expected{{1, 0x0000, 0xA040}, {1, 0xC027, 0x0EFE}};
    if (r.c029) expected.push_back({1, 0xC029, 0x0F3F});
    EXPECT_EQ(writes(obj), expected) << std::hex << r.id;
    EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdSoftwareReset").at(0)), std::vector<u32>{1000});
    kit.destroy(obj);
    mrvl3340_ephy[20] = nullptr;
  }
  dev_ephy_obj* obj = loaded_port(21);
  // A failed library reset returns 4 before 1.0xC027 is touched. A failed write to 1.0xC027 also
  // returns 4.
  mtdtest::fail("mtdSoftwareReset");
  kit.bus.clear_log();
  EXPECT_EQ(call(obj, &T::soft_reset), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Port 21: softreset failed"));
  EXPECT_TRUE(std::none_of(kit.bus.log().begin(), kit.bus.log().end(),
                           [](const phykit::MdioAccess& a) { return a.reg == 0xC027; }));
  kit.bus.fail_writes(phy(obj), 1, 0xC027);
  EXPECT_EQ(call(obj, &T::soft_reset), 4u);
}

TEST_F(M88x3340, RegisterCallinsPassTheFlag) {
  dev_ephy_obj* obj = port(2);
  kit.bus.set(phy(obj), 3, 0x8000, 0x0060);
  u16 v = 1;
  // A first argument of 1 means clause 45 on the given MMD, and the third argument 99 does not
  // change the target. A first argument of 0 maps to the clause 22 page of device 3.
  EXPECT_EQ(call(obj, &T::read_reg, 1u, 3u, 99u, 0x8000u, &v), 0u);
  EXPECT_EQ(v, 0x0060);
  EXPECT_EQ(call(obj, &T::write_reg, 1u, 3u, 99u, 0x8001u, 0x1234u), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 3, 0x8001), 0x1234);
  EXPECT_EQ(call(obj, &T::read_reg, 0u, 3u, 0u, 4u, &v), 0u) << "clause 22";
  EXPECT_EQ(kit.bus.log().back().mmd, phykit::c22_page(3));
  // A null out pointer returns 4. A failed read returns 4 and zeroes v, and a failed write returns
  // 4.
  EXPECT_EQ(call(obj, &T::read_reg, 1u, 3u, 0u, 0u, static_cast<u16*>(nullptr)), 4u);
  kit.bus.fail_reads(phy(obj), 3, 0x8000);
  v = 5;
  EXPECT_EQ(call(obj, &T::read_reg, 1u, 3u, 0u, 0x8000u, &v), 4u);
  EXPECT_EQ(v, 0);
  kit.bus.fail_writes(phy(obj), 3, 0x8001);
  EXPECT_EQ(call(obj, &T::write_reg, 1u, 3u, 0u, 0x8001u, 1u), 4u);
}

TEST_F(M88x3340, StubRowsOfTheChipTable) {
  dev_ephy_obj* obj = port(2);
  const T& chip = m88x3340_ephy_active_callins;
  u8 b = 9;
  u32 w = 9;
  u16 h = 9;
  struct Row {
    const char* what;
    dev_ephy_status got, want;
  };
  // Each getter row zeroes its output, even the ones returning 3. set_led_polarity accepts 1 but
  // not 2, and the null-object rows give 4.
  const Row rows[] = {
      {"set_jumbo", chip.set_jumbo(obj, 1), 0},
      {"get_flowcontrol", chip.get_flowcontrol(obj, &b), 0},
      {"get_flowcontrol null", chip.get_flowcontrol(obj, nullptr), 4},
      {"set_flowcontrol", chip.set_flowcontrol(obj, 1), 3},
      {"set_flowcontrol null", chip.set_flowcontrol(nullptr, 1), 4},
      {"drop hysteresis", chip.set_poe_status_drop_hysterisis(obj, 1), 3},
      {"get_dmi_data", chip.get_dmi_data(obj, &h, 0, 0), 3},
      {"get_pluggable_presence", chip.get_pluggable_presence(obj, &w), 3},
      {"set_led_polarity 1", chip.set_led_polarity(obj, 1, 0), 0},
      {"set_led_polarity 2", chip.set_led_polarity(obj, 2, 0), 4},
      {"set_led_polarity null", chip.set_led_polarity(nullptr, 0, 0), 4},
      {"set_cutthrough", chip.set_cutthrough(obj, 1), 0},
      {"get_phy_power_status", chip.get_phy_power_status(obj, &w), 3},
      {"reserved_47", chip.reserved_47(obj, 0), 3},
      {"set_fec", chip.set_fec(obj, 0), 3},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(b, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(w, 0u);
  u32 skip = 0;
  // vexo_skip sets skip to 1 even for register 0x8000. None of these rows touches the bus.
  EXPECT_EQ(chip.vexo_skip(obj, 0x8000, &skip), 0u);
  EXPECT_EQ(skip, 1u) << "every write may be skipped";
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "MRVL88X3340: Te1/0/2 Entered set jumbo"));
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(M88x3340, WarmInitLoadsTheLibraryOnce) {
  dev_ephy_obj* obj = port(30);
  // The first warm_init loads the library and sets warm_init_done; the second loads nothing more.
  // For lpn 97 the load fails, so warm_init returns 4.
  EXPECT_EQ(call(obj, &T::warm_init), 0u);
  EXPECT_EQ(obj->warm_init_done, 1u);
  EXPECT_EQ(call(obj, &T::warm_init), 0u);
  EXPECT_EQ(mtdtest::calls_of("mtdLoadDriver").size(), 1u);
  dev_ephy_obj* far = port(97);
  EXPECT_EQ(call(far, &T::warm_init), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to mtd_init_drv lpn 97"));
}

}  // namespace
}  // namespace m88x3340_test
