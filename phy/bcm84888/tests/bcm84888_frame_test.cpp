// The driver frame: creation, hooks and registry, the callin pattern before
// the firmware runs, the stub rows and the speed texts.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;

TEST_F(Bcm84888, CreateSetsTheContextAndLeavesNothingOnFailure) {
  // create without attach, so the defaults below come from creation alone.
  dev_ephy_obj* obj = kit.create({.lpn = 12, .bus = 1, .addr = 3, .name = "Gi1/0/12"});
  ASSERT_NE(obj, nullptr);
  const bcm84888_context* c = ctx(obj);
  EXPECT_EQ(c->lpn, 12);
  // Creation starts at status 4, the value every chip callin returns until a download succeeds.
  EXPECT_EQ(c->ucode_status, 4u);
  EXPECT_EQ(c->poe_saved, 1u);
  EXPECT_EQ(c->advt_speed, 0x56C);
  EXPECT_EQ(obj->base.type, 2u);
  EXPECT_NE(obj->base.own_ops.detach, nullptr);
  EXPECT_NE(obj->base.own_ops.destroy, nullptr);
  // The trace is matched only up to "0x", since the printed value differs from run to run.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM84888: Gi1/0/12 create 0x"));

  struct Row {
    unsigned fail_nth;
    const char* trace;
  } rows[] = {{1, "BCM84888: Gi1/0/13 malloc ctx fail"}, {2, "BCM84888: Gi1/0/13 malloc dev_ephy fail"}};
  // A host port with arguments but no object, so dev_ephy_create can be called on it directly for
  // each failure.
  phykit::HostPort& p = kit.port({.lpn = 13, .name = "Gi1/0/13"});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fail_nth);
    selva_test_reset();
    // The nth allocation fails: 1 is the context, 2 is the object. A live count of 0 shows the
    // context is released when the object allocation fails.
    selva_test_fail_nth(r.fail_nth);
    EXPECT_EQ(dev_ephy_create(&p.args), nullptr);
    EXPECT_EQ(selva_test_live_count(), 0);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
  }
  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: create invalid arg"));
  // Without a port descriptor, creation is refused as an invalid context.
  EXPECT_EQ(kit.create({.name = "NoDesc", .with_desc = false}), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: NoDesc create invalid ctx"));
}

TEST_F(Bcm84888, AttachRegistersDetachAndDestroyClearOnlyTheirOwnEntry) {
  dev_ephy_obj* a = port(7, 2);
  // Attaching stores the object in the registry at index lpn.
  EXPECT_EQ(bcm84888_ephy[7], a);
  EXPECT_NE(a->chip_callins, nullptr);
  EXPECT_EQ(dev_detach(a, 0, 0, 0), 0u);
  EXPECT_EQ(bcm84888_ephy[7], nullptr);
  // Detach clears the entry and swaps in the do-nothing callins, and a later attach is accepted
  // again.
  EXPECT_EQ(a->callins, &ephy_do_nothing_callins);
  EXPECT_EQ(kit.attach(a), 0u);

  // A second object of the same lpn, never attached, leaves the entry alone when destroyed.
  dev_ephy_obj* stranger = kit.create({.lpn = 7, .addr = 9});
  kit.destroy(stranger);
  EXPECT_EQ(bcm84888_ephy[7], a);
  kit.destroy(a);
  EXPECT_EQ(bcm84888_ephy[7], nullptr);

  // An lpn beyond the registry attaches without writing outside it.
  dev_ephy_obj* far = port(200, 4);
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "lpn 200 out of range"));
  for (dev_ephy_obj* entry : bcm84888_ephy) EXPECT_NE(entry, far);

  dev_attach_fn attach = far->base.own_ops.attach;
  // A null object makes attach return 2, the same code the null-output rows below expect.
  EXPECT_EQ(attach(nullptr, 0, 0, 0), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: attach invalid arg"));
  void* none = nullptr;
  // A handle that points at null is refused with a trace rather than dereferenced.
  far->base.own_ops.destroy(&none);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: destroy invalid arg"));
}

// Before the download every chip callin that touches the chip answers the
// firmware status and makes no access; the stub rows answer as tabled.
TEST_F(Bcm84888, BeforeTheDownloadCallinsAnswerTheFirmwareStatusWithoutAccess) {
  // Never downloaded, so its ucode_status is still 4.
  dev_ephy_obj* obj = port(5, 1);
  u32 word = 0x55;
  u16 half = 0;
  ephy_phy_info info{};
  void* names = nullptr;
  void* regs = nullptr;
  void* values = nullptr;
  ephy_eee_capability eee_cap{};
  ephy_eee_settings eee_set{0, 2};
  struct Row {
    const char* what;
    std::function<dev_ephy_status()> call;
    dev_ephy_status status;
    const char* trace;
  } rows[] = {
      {"init", [&] { return kit.call(obj, &ephy_callin_table::init); }, 4,
       "BCM84888: Gi1/0/5 init ucode fail 4"},
      {"get_phy_id", [&] { return kit.call(obj, &ephy_callin_table::get_phy_id, &word); }, 4,
       "get_phy_id ucode fail 4"},
      {"get_phy_info", [&] { return kit.call(obj, &ephy_callin_table::get_phy_info, &info); }, 4,
       "get_phy_info ucode fail 4"},
      {"soft_reset", [&] { return kit.call(obj, &ephy_callin_table::soft_reset); }, 4,
       "soft_reset ucode fail 4"},
      {"read_reg", [&] { return kit.call(obj, &ephy_callin_table::read_reg, 1u, 1u, 0u, 2u, &half); }, 4,
       "read_reg ucode fail 4"},
      {"write_reg", [&] { return kit.call(obj, &ephy_callin_table::write_reg, 1u, 1u, 0u, 2u, 3u); }, 4,
       "write_reg ucode fail 4"},
      {"get_phy_data",
       [&] { return kit.call(obj, &ephy_callin_table::get_phy_data, &word, &names, &regs, &values); }, 4,
       "get_phy_data ucode fail 4"},
      {"get_phy_power_status", [&] { return kit.call(obj, &ephy_callin_table::get_phy_power_status, &word); },
       4, "get_phy_power_status ucode fail 4"},
      {"verify",
       [&] { return kit.call(obj, &ephy_callin_table::get_feature, u32{getf_verify_ucode_dwld}, &word); }, 4,
       "getf_verify_ucode_dwld ucode fail 4"},
      {"get_autoneg", [&] { return kit.call(obj, &ephy_callin_table::get_autoneg, &word); }, 4,
       "get_autoneg ucode fail 4"},
      {"set_autoneg", [&] { return kit.call(obj, &ephy_callin_table::set_autoneg, 1u); }, 4,
       "set_autoneg ucode fail 4"},
      {"set_jumbo", [&] { return kit.call(obj, &ephy_callin_table::set_jumbo, 1u); }, 4,
       "set_jumbo ucode fail 4"},
      {"enable_link", [&] { return kit.call(obj, &ephy_callin_table::enable_link); }, 4,
       "enable_link ucode fail 4"},
      {"disable_link", [&] { return kit.call(obj, &ephy_callin_table::disable_link); }, 4,
       "disable_link ucode fail 4"},
      {"set_loopback", [&] { return kit.call(obj, &ephy_callin_table::set_loopback, 1u); }, 4,
       "set_loopback ucode fail 4"},
      {"set_auto_MDIX", [&] { return kit.call(obj, &ephy_callin_table::set_auto_MDIX, 1u); }, 4,
       "set_auto_MDIX ucode fail 4"},
      {"get_speed", [&] { return kit.call(obj, &ephy_callin_table::get_speed, &word); }, 4,
       "get_speed ucode fail 4"},
      {"set_speed", [&] { return kit.call(obj, &ephy_callin_table::set_speed, 3u); }, 4,
       "set_speed ucode fail 4"},
      {"set_auto_speed_duplex", [&] { return kit.call(obj, &ephy_callin_table::set_auto_speed_duplex, 8u); },
       4, "set_auto_speed_duplex ucode fail 4"},
      {"set_duplex", [&] { return kit.call(obj, &ephy_callin_table::set_duplex, 2u); }, 4,
       "set_duplex ucode fail 4"},
      {"get_link_status", [&] { return kit.call(obj, &ephy_callin_table::get_link_status, &word); }, 4,
       "get_link_status ucode fail 4"},
      {"restart_autoneg", [&] { return kit.call(obj, &ephy_callin_table::restart_autoneg); }, 4,
       "restart_autoneg ucode fail 4"},
      {"set_poe", [&] { return kit.call(obj, &ephy_callin_table::set_poe, 1u); }, 4, "set_poe ucode fail 4"},
      {"get_poe_status", [&] { return kit.call(obj, &ephy_callin_table::get_poe_status, &word); }, 4,
       "get_poe_status ucode fail 4"},
      {"set_poe_status_drop_hysterisis",
       [&] { return kit.call(obj, &ephy_callin_table::set_poe_status_drop_hysterisis, 1u); }, 0,
       "set_poe_status_drop_hysterisis ignore"},
      {"get_eee_status", [&] { return kit.call(obj, &ephy_callin_table::get_eee_status, &word); }, 4,
       "get_eee_status ucode fail 4"},
      {"get_eee_counter", [&] { return kit.call(obj, &ephy_callin_table::get_eee_counter, &half); }, 4,
       "get_eee_counter ucode fail 4"},
      {"get_eee_capability", [&] { return kit.call(obj, &ephy_callin_table::get_eee_capability, &eee_cap); },
       4, "get_eee_capability ucode fail 4"},
      {"set_eee_settings", [&] { return kit.call(obj, &ephy_callin_table::set_eee_settings, &eee_set); }, 4,
       "set_eee_settings ucode fail 4"},
      {"enable_interrupt", [&] { return kit.call(obj, &ephy_callin_table::enable_interrupt, 1u); }, 0,
       "BCM84888: Gi1/0/5 enable_interrupt not implement"},
      {"get_interrupt_status", [&] { return kit.call(obj, &ephy_callin_table::get_interrupt_status, &word); },
       0, "get_interrupt_status not implement"},
      {"get_duplex", [&] { return kit.call(obj, &ephy_callin_table::get_duplex, &word); }, 0,
       "BCM84888: Gi1/0/5 get_duplex"},
      {"set_flowcontrol", [&] { return kit.call(obj, &ephy_callin_table::set_flowcontrol, 3u); }, 0,
       "BCM84888: Gi1/0/5 set_flowcontrol 3 ignore"},
      {"get_dmi_data", [&] { return kit.call(obj, &ephy_callin_table::get_dmi_data, &half, 0u, 0u); }, 3,
       "BCM84888: Gi1/0/5 get_dmi_data not implement"},
      {"i2c_read", [&] { return kit.call(obj, &ephy_callin_table::i2c_read, 0xA0u, 0u, 1u, nullptr); }, 3,
       "BCM84888: Gi1/0/5 i2c_read not implement"},
      {"set_cutthrough", [&] { return kit.call(obj, &ephy_callin_table::set_cutthrough, 1u); }, 0,
       "BCM84888: Gi1/0/5 set_cutthrough ignore"},
      {"get_fec", [&] { return kit.call(obj, &ephy_callin_table::get_fec, &word); }, 3, nullptr},
      {"vexo_skip", [&] { return kit.call(obj, &ephy_callin_table::vexo_skip, 0x10u, &word); }, 0, nullptr},
  };
  // The log is cleared per row, so each trace is proven to come from that row's own call.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    vtlog_clear();
    EXPECT_EQ(r.call(), r.status);
    // get_fec and vexo_skip are checked only for their status.
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.trace));
    }
  }
  // No row, including the ones that returned 4, touched the bus.
  EXPECT_TRUE(kit.bus.log().empty());
  // get_phy_data did not fill its outputs when it returned 4.
  EXPECT_EQ(names, nullptr);

  struct Out {
    const char* what;
    std::function<dev_ephy_status()> call;
    dev_ephy_status status;
  } nulls[] = {
      {"get_phy_id", [&] { return kit.call(obj, &ephy_callin_table::get_phy_id, nullptr); }, 2},
      {"get_dmi_capability", [&] { return kit.call(obj, &ephy_callin_table::get_dmi_capability, nullptr); },
       2},
      {"get_downshift_status",
       [&] { return kit.call(obj, &ephy_callin_table::get_downshift_status, nullptr); }, 2},
  };
  // A null output returns 2 before any firmware check, so the argument check comes before the
  // status 4 check.
  for (const Out& r : nulls) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.call(), r.status);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, std::string(r.what) + " invalid arg"));
  }
}

TEST_F(Bcm84888, StubOutputs) {
  dev_ephy_obj* obj = port(5, 1);
  u32 duplex = 0, presence = 9;
  u8 flow = 9;
  // The stubs still fill their outputs: duplex 2, flow control 0 and presence 0, with presence
  // returning status 3.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_duplex, &duplex), 0u);
  EXPECT_EQ(duplex, 2u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_flowcontrol, &flow), 0u);
  EXPECT_EQ(flow, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &presence), 3u);
  EXPECT_EQ(presence, 0u);
}

TEST(Bcm84888Speed, Texts) {
  struct Row {
    s32 code;
    const char* text;
  } rows[] = {{8, "2500M"}, {5, "None"}, {-1, "Un-Configured"}, {10, "None"}};
  // Only code 8 has a speed name among these rows. Both 5 and 10 give "None", and -1 gives
  // "Un-Configured".
  for (const Row& r : rows) EXPECT_STREQ(bcm84888_dev_ephy_speed_to_str(r.code), r.text) << r.code;
}

}  // namespace
}  // namespace bcm84888_test
