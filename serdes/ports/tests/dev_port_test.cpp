// The generic port API: creation by type code, dispatch and its logging,
// attach and detach through the framework, cleanup, the status map, the ASIC
// check and the MAC-SerDes link.
#include <string>

#include "dev_port_gpio.h"
#include "dev_port_macsec.h"
#include "dev_port_ptp.h"
#include "platformapi.h"
#include "port_fixture.h"

namespace {

// The types whose code this library holds, with their configuration-free traces.
constexpr u32 kOwnTypes[] = {DEV_PORT_TYPE_GPIO, DEV_PORT_TYPE_MACSEC, DEV_PORT_TYPE_PTP_PORT,
                             DEV_PORT_TYPE_PTP_DEV};
// Type codes that dev_port_create hands to the host's creators rather than this library's.
constexpr u32 kHostTypes[] = {2, 6, 7, 8, 12, 13, 14, 15, 17, 21};

std::string console() { return devobj_console(); }

class GenericApi : public PortObjects {};

// Each refused code leaves the handle at its earlier value 0x1234, not nullptr.
TEST_F(GenericApi, RefusedTypesLeaveTheHandleAlone) {
  for (u32 type : {3u, 10u, 22u, 0xFFFFFFFFu}) {
    void* handle = reinterpret_cast<void*>(0x1234);
    const dev_port_create_req req{type, 0};
    EXPECT_EQ(dev_port_create(&handle, &req), DEV_PORT_BAD_ARGUMENT) << type;
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x1234)) << type;
  }
  void* handle = nullptr;
  EXPECT_EQ(dev_port_create(&handle, nullptr), DEV_PORT_BAD_ARGUMENT) << "a null request is refused";
}

// Own types start with the caller's user word, the empty table, no partner and zeroed ident words.
// They are released with dev_free because no init attached them.
TEST_F(GenericApi, OwnTypesStartZeroFilledOnTheEmptyTableWithTheUserWord) {
  for (u32 type : kOwnTypes) {
    void* obj = create(type, 0xC0DE);
    ASSERT_NE(obj, nullptr) << type;
    const dev_port_obj& p = *static_cast<dev_port_obj*>(obj);
    EXPECT_EQ(p.user, 0xC0DEu) << type;
    EXPECT_EQ(p.ft, &dev_port_empty_ft) << type;
    EXPECT_EQ(p.partner, nullptr);
    for (u32 w : p.ident) EXPECT_EQ(w, 0u) << type;
    EXPECT_EQ(p.type, type == DEV_PORT_TYPE_GPIO ? 9u : 0u) << "the GPIO object alone carries its type code";
    EXPECT_EQ(command(obj, 0), DEV_PORT_NOTHING_DONE) << type;
    dev_free(obj);
  }
}

// The host records each creation with its type code and the new object.
TEST_F(GenericApi, HostTypesGoToTheHostsCreators) {
  for (u32 type : kHostTypes) {
    void* obj = create(type, 0xC0DE);
    ASSERT_NE(obj, nullptr) << type;
    EXPECT_EQ(static_cast<dev_port_obj*>(obj)->user, 0xC0DEu);
    EXPECT_EQ(port_host::calls().back(), (port_host::call{port_host::op::create, type, obj, 0}));
    cleanup(obj);
  }
}

// Every entry point on a never-initialised object reaches the empty table.
TEST_F(GenericApi, EntryPointsOnAFreshObjectAnswerFiveAndLogIt) {
  // The name of the entry, the call, and the console line it must leave; show logs a line naming
  // dev_port_show.
  struct Row {
    const char* what;
    u32 (*call)(void*);
    const char* log;
  };
  const Row rows[] = {
      {"start", dev_port_start, "DBG: Error - returns status = 5"},
      {"stop", dev_port_stop, "DBG: Error - returns status = 5"},
      {"intr_enable", dev_port_intr_enable, "DBG: Error - returns status = 5"},
      {"intr_disable", dev_port_intr_disable, "DBG: Error - returns status = 5"},
      {"register_callback", [](void* o) { return dev_port_register_callback(o, 1, 2, 3); },
       "DBG: Error - returns status = 5"},
      {"command", [](void* o) { return command(o, 0); }, "DBG: Error - returns status = 5"},
      {"show", [](void* o) { return dev_port_show(o, 0, 0); },
       "DBG: Error - dev_port_show returns status = 5"},
  };
  for (u32 type : kOwnTypes) {
    void* obj = create(type);
    for (const Row& r : rows) {
      // Cleared before each call, so the console holds only that call's line.
      devobj_test_reset();
      EXPECT_EQ(r.call(obj), DEV_PORT_NOTHING_DONE) << type << " " << r.what;
      EXPECT_EQ(console(), r.log) << type << " " << r.what;
    }
    devobj_test_reset();
    void* handle = obj;
    EXPECT_EQ(dev_port_cleanup(&handle), DEV_PORT_NOTHING_DONE) << type;
    EXPECT_EQ(handle, nullptr) << "cleanup clears the handle whatever the slot returned";
    EXPECT_EQ(console(), "DBG: Error - returns status = 5");
    dev_free(obj);  // the do-nothing cleanup released nothing
  }
}

// Each init attaches again, so attach_count goes 1 then 2. Detach restores the empty table, so
// command 10 answers 5 until the next init puts the MACsec table back.
TEST_F(GenericApi, InitAttachesEveryTimeAndDetachPutsTheEmptyTableBack) {
  dev_port_macsec_cfg cfg{0, 0, 0, 0, 1};
  void* obj = create(DEV_PORT_TYPE_MACSEC);
  const dev_base_obj& base = static_cast<dev_port_obj*>(obj)->base;
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  EXPECT_EQ(table(obj), &dev_port_macsec_ft);
  EXPECT_EQ(base.attach_count, 1u);
  EXPECT_EQ(command(obj, 10), DEV_PORT_OK);
  ASSERT_EQ(dev_detach(obj, 0, 0, 0), DEV_PORT_OK);
  EXPECT_EQ(table(obj), &dev_port_empty_ft);
  EXPECT_EQ(command(obj, 10), DEV_PORT_NOTHING_DONE);
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  EXPECT_EQ(base.attach_count, 2u);
  EXPECT_EQ(command(obj, 10), DEV_PORT_OK) << "usable again";
  void* handle = obj;
  EXPECT_EQ(dev_port_cleanup(&handle), DEV_PORT_OK);
  EXPECT_EQ(handle, nullptr);
}

// The empty table holds dev_port_do_nothing itself in its first eight slots
// (a host compares them with it) and no show; through the generic API every
// one answers 5.
TEST_F(GenericApi, EmptyTableSlotsAreDoNothing) {
  // Slot types differ, so both sides are compared as plain function pointers.
  const auto same = [](auto slot) {
    return reinterpret_cast<void (*)(void)>(slot) == reinterpret_cast<void (*)(void)>(dev_port_do_nothing);
  };
  const dev_port_ft& t = dev_port_empty_ft;
  EXPECT_TRUE(same(t.init));
  EXPECT_TRUE(same(t.cleanup));
  EXPECT_TRUE(same(t.start));
  EXPECT_TRUE(same(t.stop));
  EXPECT_TRUE(same(t.register_callback));
  EXPECT_TRUE(same(t.command));
  EXPECT_TRUE(same(t.intr_enable));
  EXPECT_TRUE(same(t.intr_disable));
  EXPECT_EQ(t.show, nullptr);
  void* obj = create(DEV_PORT_TYPE_MACSEC);
  ASSERT_EQ(table(obj), &dev_port_empty_ft);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(dev_port_register_callback(obj, 1, 2, 3), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(command(obj, 10), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(dev_port_intr_enable(obj), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(dev_port_intr_disable(obj), DEV_PORT_NOTHING_DONE);
  // The null show slot is not called; show still answers 5.
  EXPECT_EQ(dev_port_show(obj, 0, 0), DEV_PORT_NOTHING_DONE);
  dev_free(obj);
}

// The attach hook is replaced to fail with 6. Init returns that status, logs it, and leaves the
// empty table in place.
TEST_F(GenericApi, AFailedAttachStopsInit) {
  void* obj = create(DEV_PORT_TYPE_PTP_PORT);
  auto& base = static_cast<dev_port_obj*>(obj)->base;
  base.own_ops.attach = [](void*, u32, u32, u32) -> u32 { return 6; };
  EXPECT_EQ(dev_port_init(obj, nullptr), 6u) << "the init slot, which reads its record, is not reached";
  EXPECT_EQ(console(), "DBG: Error - DEV_ATTACH returns status = 6");
  EXPECT_EQ(table(obj), &dev_port_empty_ft);
  dev_free(obj);
}

// Attach and detach refuse a null object with BAD_ARGUMENT, and the class attach is the object's
// own one.
TEST_F(GenericApi, AttachAndDetachRefuseANullObject) {
  for (u32 type : kOwnTypes) {
    void* obj = create(type);
    const dev_op_block& ops = static_cast<dev_port_obj*>(obj)->base.own_ops;
    EXPECT_EQ(ops.attach(nullptr, 0, 0, 0), DEV_PORT_BAD_ARGUMENT) << type;
    EXPECT_EQ(ops.detach(nullptr, 0, 0, 0), DEV_PORT_BAD_ARGUMENT) << type;
    EXPECT_EQ(static_cast<dev_port_obj*>(obj)->base.class_ops.attach, ops.attach);
    dev_free(obj);
  }
}

// Creation out of memory: 0 from dev_port_create, the handle untouched, the
// creator's trace.
TEST_F(GenericApi, AllocationFailureLeavesTheHandleAndTraces) {
  // selva_test_fail_nth(1) fails the first allocation. dev_port_create still answers OK while the
  // handle keeps 0x77; only the GPIO creator traces.
  struct Row {
    u32 type;
    const char* trace;  // null: the creator traces nothing
  };
  const Row rows[] = {{DEV_PORT_TYPE_GPIO, "Error:dev port gpio create, no dp."},
                      {DEV_PORT_TYPE_MACSEC, nullptr},
                      {DEV_PORT_TYPE_PTP_PORT, nullptr},
                      {DEV_PORT_TYPE_PTP_DEV, nullptr}};
  for (const Row& r : rows) {
    vtlog_clear();
    selva_test_fail_nth(1);
    void* handle = reinterpret_cast<void*>(0x77);
    const dev_port_create_req req{r.type, 0};
    EXPECT_EQ(dev_port_create(&handle, &req), DEV_PORT_OK) << r.type;
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x77)) << r.type;
    if (r.trace)
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    else
      EXPECT_EQ(vtlog_records().size(), 0u) << vtlog_dump();
  }
}

// Each table's cleanup refuses nullptr with BAD_ARGUMENT and its own trace. The PTP device and
// port tables share one message.
TEST_F(GenericApi, CleanupOfANullObjectIsRefusedWithItsTrace) {
  struct Row {
    const dev_port_ft* ft;
    const char* trace;
  };
  const Row rows[] = {{&dev_port_gpio_ft, "Error:dev port gpio cleanup: status 2."},
                      {&dev_port_macsec_ft, "Error:failed to clean up macsec dev port status = 2"},
                      {&dev_port_ptp_dev_ft, "Error:failed to clean up ptp dev port status = 2"},
                      {&dev_port_ptp_port_ft, "Error:failed to clean up ptp dev port status = 2"}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.ft->cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
  }
}

// The expected calls show this type's code is 12. The scripted command status 7 is passed back and
// logged, and the host's show slot is empty, so show answers 5.
TEST_F(GenericApi, HostObjectsAreDrivenThroughTheirOwnTables) {
  void* obj = create(DEV_PORT_TYPE_NW_SERDES, 0x99);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(dev_port_init(obj, nullptr), DEV_PORT_OK);
  port_host::script(port_host::op::command, 7);
  EXPECT_EQ(command(obj, 13), 7u);
  EXPECT_EQ(console(), "DBG: Error - returns status = 7");
  EXPECT_EQ(dev_port_show(obj, 0, 0), DEV_PORT_NOTHING_DONE) << "an empty show slot is never called";
  void* handle = obj;
  EXPECT_EQ(dev_port_cleanup(&handle), DEV_PORT_OK);
  using port_host::op;
  const std::vector<port_host::call> expected = {{op::create, 12, obj, 0},
                                                 {op::init, 12, obj, 0},
                                                 {op::command, 12, obj, 13},
                                                 {op::cleanup, 12, obj, 0}};
  EXPECT_EQ(port_host::calls(), expected);
}

// A failed host creation still answers OK; only the null handle shows it.
TEST_F(GenericApi, AFailedHostCreationShowsOnlyInTheHandle) {
  port_host::fail_next_create(DEV_PORT_TYPE_FEC);
  void* handle = nullptr;
  const dev_port_create_req req{DEV_PORT_TYPE_FEC, 0};
  EXPECT_EQ(dev_port_create(&handle, &req), DEV_PORT_OK);
  EXPECT_EQ(handle, nullptr);
}

// Only exact statuses map: 0, 4 and 64 go to 0, 2 and 6. Combinations such as 68 (64 | 4), and any
// other value, go to 7.
TEST_F(GenericApi, RetCodeMapsExactStatusesOnly) {
  const u32 rows[][2] = {{0, 0}, {4, 2}, {64, 6}, {5, 7}, {0x10, 7}, {68, 7}, {0x400000, 7}};
  for (const auto& r : rows) EXPECT_EQ(dev_port_ret_code(r[0]), r[1]) << r[0];
}

// The default version matches with no trace. Asking for version 3 gives ASIC_LOOKUP with a trace
// showing both versions, and a failed version lookup also gives ASIC_LOOKUP, tracing the handle.
TEST_F(GenericApi, CheckAsicByHandle) {
  const u32 handle = PLATFORM_ASIC_HANDLE_BASE;
  EXPECT_EQ(dev_port_check_asic_by_handle(handle, PLATFORMAPI_TEST_DEFAULT_VERSION), DEV_PORT_OK);
  EXPECT_EQ(vtlog_records().size(), 0u);
  EXPECT_EQ(dev_port_check_asic_by_handle(handle, 3), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Error:dev_port_check_asic_by_handle: ASIC version 16 does not match the "
                           "supported library 3\n"));
  platformapi_test_fail("platform_get_asic_version", 1);
  EXPECT_EQ(dev_port_check_asic_by_handle(handle, PLATFORMAPI_TEST_DEFAULT_VERSION), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Error:dev_port_check_asic_by_handle, Cannot Get ASIC version for  ASIC "
                           "handle 676096\n"));
}

// Linking m to s2 sets both partners, but s1 is not unlinked and still names m.
TEST_F(GenericApi, RelinkingAMacLeavesTheOldSerdesPointingAtIt) {
  void* m = create(DEV_PORT_TYPE_NW_SERDES);
  void* s1 = create(DEV_PORT_TYPE_BP_SERDES);
  void* s2 = create(DEV_PORT_TYPE_BP_SERDES);
  EXPECT_EQ(dev_port_mac_serdes_link(m, s1), DEV_PORT_OK);
  EXPECT_EQ(dev_port_mac_serdes_link(m, s2), DEV_PORT_OK);
  auto partner = [](void* o) { return static_cast<void*>(static_cast<dev_port_obj*>(o)->partner); };
  EXPECT_EQ(partner(m), s2);
  EXPECT_EQ(partner(s2), m);
  EXPECT_EQ(partner(s1), m);
  for (void* o : {m, s1, s2}) cleanup(o);
}

}  // namespace
