// The driver frame: creation and its refusals, attach, the tables before and
// after attach, the stub rows, the information record, the skip answer and
// the speed texts.
#include <functional>

#include "bcm54182_fixture.h"

namespace bcm54182_test {
namespace {

// Traces how creation narrows the host values: lpn 0x10021 keeps its low 16 bits, 0x0021, which
// the debug trace prints in decimal as LPN:33. Asic 0x302 keeps its low byte, 2.
TEST_F(Bcm54182, CreateFillsTheContextFromTheHostRecords) {
  dev_ephy_obj* obj =
      kit.create({.lpn = 0x10021, .asic = 0x302, .bus = 3, .addr = 6, .port_index = 5, .name = "Gi2/0/33"});
  ASSERT_NE(obj, nullptr);
  const bcm54182_context* c = ctx(obj);
  EXPECT_EQ(c->lpn, 0x21) << "low 16 bits";
  EXPECT_EQ(c->phy_port, 5);
  EXPECT_EQ(c->mdio_port, 3);
  EXPECT_EQ(c->asic, 2) << "low byte";
  // The SerDes address is 8, the address the fixture's SerDes model listens on, even though this
  // port sits at address 6.
  EXPECT_EQ(c->qsgmii_phy_addr, 8u);
  // Checks the workaround, mac_an and loopback flags together, so all three must start at zero.
  EXPECT_EQ(c->pll_workaround_applied + c->mac_an + c->loopback, 0u);
  EXPECT_EQ(obj->base.type, 2u);
  EXPECT_STREQ(obj->base.name_ptr, "Gi2/0/33");
  EXPECT_EQ(obj->base.own_ops.detach, nullptr) << "attach only";
  EXPECT_EQ(obj->base.own_ops.destroy, nullptr);
  // Until attach, every call goes through the shared do-nothing table, and there is no chip table
  // yet.
  EXPECT_EQ(obj->callins, &ephy_do_nothing_callins);
  EXPECT_EQ(obj->chip_callins, nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM54182: LPN:33 PHY Port:0x5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM54182: MDIO Port:3, ASIC:2"));
}

// Refusals allocate nothing; a failed context allocation frees the object.
TEST_F(Bcm54182, CreateRefusesMissingRecordsAndSurvivesAnEmptyAllocator) {
  // One refusal case per row: the creation call to make, which allocation to fail, and the error
  // trace expected.
  struct Row {
    const char* what;
    std::function<dev_ephy_obj*()> create;
    unsigned fail_nth;  // allocation that fails (0: none)
    const char* trace;
  } rows[] = {
      {"null record", [] { return dev_ephy_create(nullptr); }, 0, "BCM54182:dev ephy creation data is NULL"},
      {"null record, chip entry", [] { return bcm54182_dev_ephy_create(nullptr); }, 0,
       "BCM54182:dev ephy creation data is NULL"},
      {"no descriptor", [&] { return kit.create({.with_desc = false}); }, 0,
       "port descriptor or record is NULL"},
      {"no port record", [&] { return kit.create({.with_rec = false}); }, 0,
       "port descriptor or record is NULL"},
      {"object", [&] { return kit.create({.lpn = 3}); }, 1, "dev ephy object malloc failed"},
      {"context", [&] { return kit.create({.lpn = 3}); }, 2, "bcm54182_context malloc failed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Resets the allocator for each row, so the live count covers only this row and a failure set
    // for one row does not carry into the next.
    selva_test_reset();
    vtlog_clear();
    // fail_nth 1 fails the object allocation. fail_nth 2 fails the context allocation after the
    // object exists, so a live count of 0 shows the object was freed again.
    if (r.fail_nth) selva_test_fail_nth(r.fail_nth);
    EXPECT_EQ(r.create(), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    // Only the missing-input rows are checked for the generic create-failure trace; the allocation
    // rows check just their own malloc trace.
    if (!r.fail_nth) {
      EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy create failed"));
    }
  }
}

TEST_F(Bcm54182, BeforeAttachTheDoNothingTableAnswersAndAttachInstallsTheGuard) {
  dev_ephy_obj* obj = kit.create({.lpn = 4, .addr = 1});
  ASSERT_NE(obj, nullptr);
  // Reads the installed table as a flat array of function pointers, in ephy_callin_table order.
  const auto* slots = reinterpret_cast<void* const*>(obj->callins);
  for (u32 i = 0; i < EPHY_CALLIN_COUNT; ++i) {
    SCOPED_TRACE(i);
    // Each leading do-nothing slot is called with no arguments and must answer 5; every later slot
    // must be null.
    if (i < EPHY_DO_NOTHING_SLOTS) {
      EXPECT_EQ(reinterpret_cast<dev_ephy_status (*)(void)>(slots[i])(), 5u);
    } else {
      EXPECT_EQ(slots[i], nullptr);
    }
  }
  // After attach, the chip table holds the active callins, while the table the host calls through
  // is a different one.
  EXPECT_EQ(kit.attach(obj), 0u);
  EXPECT_EQ(obj->chip_callins, &bcm54182_ephy_active_callins);
  EXPECT_NE(obj->callins, &bcm54182_ephy_active_callins) << "the guard is in force";
  EXPECT_EQ(obj->base.attach_count, 1u);

  vtlog_clear();
  // Attaching through own_ops with a null object answers 2 and logs both the generic and the
  // specific error.
  EXPECT_EQ(obj->base.own_ops.attach(nullptr, 0, 0, 0), 2u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy attach failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM54182: dev_obj is NULL"));
}

// Each row is a callin the driver answers without MDIO. All answer 3 except set_cutthrough, which
// answers 0.
TEST_F(Bcm54182Port, StubRowsAnswerWithoutTouchingTheChip) {
  // word starts at 7, so the check after the loop shows a row wrote 0 into it.
  u32 word = 7;
  u8 byte = 0;
  u16 half = 0;
  struct Row {
    const char* what;
    std::function<dev_ephy_status()> call;
    dev_ephy_status status;
  } rows[] = {
      {"set_poe_status_drop_hysterisis", [&] { return call(&T::set_poe_status_drop_hysterisis, 1u); }, 3},
      {"get_dmi_capability", [&] { return call(&T::get_dmi_capability, &byte); }, 3},
      {"get_dmi_data", [&] { return call(&T::get_dmi_data, &half, 0u, 0u); }, 3},
      {"get_pluggable_presence", [&] { return call(&T::get_pluggable_presence, &word); }, 3},
      {"i2c_read", [&] { return call(&T::i2c_read, 0xA0u, 0u, 1u, &byte); }, 3},
      {"i2c_write", [&] { return call(&T::i2c_write, 0xA0u, 0u, 1u, &byte); }, 3},
      {"modify_led_settings", [&] { return call(&T::modify_led_settings, 1u, 2u, 3u); }, 3},
      {"set_led_polarity", [&] { return call(&T::set_led_polarity, 1u, 0u); }, 3},
      {"set_cutthrough", [&] { return call(&T::set_cutthrough, 1u); }, 0},
      {"set_downshift", [&] { return call(&T::set_downshift, 1u); }, 3},
      {"get_downshift_status", [&] { return call(&T::get_downshift_status, &word); }, 3},
      {"reserved_47", [&] { return call(&T::reserved_47, 1u); }, 3},
      {"reserved_48", [&] { return call(&T::reserved_48, 1u, 2u, 3u, 4u, 5u); }, 3},
      {"set_fec", [&] { return call(&T::set_fec, 1u); }, 3},
      {"get_fec", [&] { return call(&T::get_fec, &word); }, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.call(), r.status);
  }
  EXPECT_EQ(word, 0u) << "get_fec writes 0 and still answers 3";
  // An empty bus log proves no row touched the chip; the two LED rows only leave debug traces.
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: Setting:1, LedNo:2, Value:3"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "54182: LedNo:1, Polarity:0"));
}

TEST_F(Bcm54182Port, PhyInfoSkipAnswersAndSpeedTexts) {
  ephy_phy_info info{};
  // The preset 0xAB shows get_phy_info leaves word0 alone while filling the other fields.
  info.word0 = 0xAB;
  EXPECT_EQ(call(&T::get_phy_info, &info), 0u);
  EXPECT_EQ(info.word0, 0xABu);
  EXPECT_EQ(info.one_a, 1u);
  EXPECT_EQ(info.one_b, 1u);
  EXPECT_STREQ(info.text, "BCM 54182");
  EXPECT_EQ(call(&T::get_phy_info, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "get phy info failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM54182: phy_info is NULL"));

  // 21, 23, 30 and 31 are 0x15, 0x17, 0x1E and 0x1F, the expansion and RDB access registers of the
  // copper model. Only these answer 0. 0x10015 shows that a high bit turns 0x15 into a skip.
  struct Skip {
    u32 reg;
    u32 skip;
  } skips[] = {{21, 0}, {23, 0}, {30, 0}, {31, 0}, {0, 1}, {22, 1}, {29, 1}, {32, 1}, {255, 1}, {0x10015, 1}};
  for (const Skip& s : skips) {
    // Presetting 9 proves the callin writes both 0 and 1.
    u32 skip = 9;
    EXPECT_EQ(call(&T::vexo_skip, s.reg, &skip), 0u);
    EXPECT_EQ(skip, s.skip) << s.reg;
  }
  EXPECT_EQ(call(&T::vexo_skip, 21u, nullptr), 4u);
  EXPECT_TRUE(vtlog_arg_checked(VTLOG_ERROR, "dev ephy write reg vexo skip failed"));
  EXPECT_TRUE(kit.bus.log().empty());

  // Only -1 and 1 to 3 have their own text; 0, 4, 8 and -2 all give "None".
  struct Text {
    s32 code;
    const char* text;
  } texts[] = {{-1, "Un-Configured"}, {0, "None"}, {1, "10M"},  {2, "100M"},
               {3, "1000M"},          {4, "None"}, {8, "None"}, {-2, "None"}};
  for (const Text& t : texts) EXPECT_STREQ(bcm54182_dev_ephy_speed_to_str(t.code), t.text) << t.code;
}

}  // namespace
}  // namespace bcm54182_test
