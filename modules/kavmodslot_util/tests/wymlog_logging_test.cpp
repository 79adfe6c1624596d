/*
 * Exercises the failure-logging wrappers against recording doubles of the logging library and the
 * selva allocator. It covers bringing the error-message and environment applications up and down,
 * mapping logger indexes to message definitions, and building environment events from an inventory
 * record. It also covers the subslot and CLI helpers. SetUp resets both doubles and sets the
 * lowest supervisor slot to 5, so the firmware version is looked up under index 0. calls() and the
 * wymlog_test getters read back what the library double recorded.
 */
#include <cstring>

#include "selva_test.h"
#include "slot_fixture.h"
#include "wymlog_test.h"

namespace {

class WymlogLogging : public SlotFixture {
 protected:
  void SetUp() override {
    SlotFixture::SetUp();
    wymlog_test_reset();
    selva_test_reset();
    tambrel(10, 0);  // this supervisor in slot 5, the other in 6
    attr("ORDOKEY_CHASSIS_ATTRS_MIN_SLOT_RP", 5);
  }
  void TearDown() override {
    wymlog_test_reset();
    selva_test_reset();
    SlotFixture::TearDown();
  }
  static std::vector<WymlogCall> calls() {
    std::vector<WymlogCall> out;
    wymlog_test_calls(&out);
    return out;
  }
  // An inventory record with its strings where the library looks for them.
  static std::vector<char> inventory() {
    // An 80-byte zeroed record with strings at offsets 0, 4, 25, 38 and 50, the kInv offsets used
    // by wymlog_logging.cpp.
    std::vector<char> inv(80, 0);
    std::strcpy(&inv[0], "V01");
    std::strcpy(&inv[4], "LC-48P");
    std::strcpy(&inv[25], "73-1234");
    std::strcpy(&inv[38], "FOC1234");
    std::strcpy(&inv[50], "17.3.1");
    return inv;
  }
};

TEST_F(WymlogLogging, ErrorMessages) {
  EXPECT_EQ(kavmod_wymlog_logger(0, "hot"), 0u);  // not enabled yet
  EXPECT_EQ(kavmod_wymlog_errmssg_app_init("chassis_mgr", 2), 1u);
  EXPECT_EQ(kavmod_wymlog_get_errmssg_app_init_status(), 1u);
  std::vector<WymlogCall> c = calls();
  // Four library calls: c[0] is init with slot 2 and c[2] is the enable with its parameter record.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].call, "init");
  EXPECT_EQ(c[0].arg, 2u);
  EXPECT_EQ(c[2].call, "appl_enable");
  EXPECT_STREQ(c[2].param.process, "chassis_mgr");
  // The error application always gets slot 0. Subslot 2 is the slot unchanged, because slot 2 is
  // no supervisor slot and the override is off.
  EXPECT_EQ(c[2].param.slot, 0);
  EXPECT_EQ(c[2].param.subslot, 2);
  // The sizes come from kErrmsgSizes.
  EXPECT_EQ(c[2].param.log_size, 10240u);
  EXPECT_EQ(c[2].param.rotate_size, 5120u);
  std::vector<std::string> chain;
  wymlog_test_registered(&chain);
  // All 20 definitions are registered in chain order, stopping before the all-zero terminator.
  ASSERT_EQ(chain.size(), 20u);
  EXPECT_EQ(chain.front(), "PS_FAULT");
  EXPECT_EQ(chain[11], "PLATFORM_FAN_PRESENT");
  EXPECT_EQ(chain.back(), "PLATFORM_CRITICAL");

  struct Row {
    uint32_t index;
    const char* text;
    uint32_t result;
    const char* name;
  } rows[] = {{0, "a", 1, "PLATFORM_CRITICAL"},
              {2, "b", 1, "PLATFORM_HOT_ERROR"},
              {18, "c", 1, "PS_FAULT"},
              {19, "d", 0, nullptr},
              {0, nullptr, 0, nullptr}};
  // Index 0 maps to PLATFORM_CRITICAL, 2 to PLATFORM_HOT_ERROR and 18 to PS_FAULT. 19 is past the
  // 19-entry index, and a null text is refused before the index is checked.
  for (const Row& r : rows) EXPECT_EQ(kavmod_wymlog_logger(r.index, r.text), r.result) << r.index;
  std::vector<WymlogErrmsg> msgs;
  wymlog_test_errmsgs(&msgs);
  // Only the three valid rows reach the library.
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[1].name, "PLATFORM_HOT_ERROR");
  EXPECT_EQ(msgs[1].number, 2310u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to log d in WYMLOG Logger"));
  // The chain's terminator has a null name.
  EXPECT_EQ(wymlogmsg_VERDOS_PLATFORM_START_def.name, nullptr);

  kavmod_wymlog_errmssg_app_disable();
  // Disable clears the status, and the logger refuses again.
  EXPECT_EQ(kavmod_wymlog_get_errmssg_app_init_status(), 0u);
  EXPECT_EQ(kavmod_wymlog_logger(0, "x"), 0u);
}

TEST_F(WymlogLogging, ApplicationsStayDisabledOnFailures) {
  struct Row {
    const char* name;
    const char* process;
    uint32_t errmsg_allowed;
    int enable_result;
    unsigned fail_alloc;
  } rows[] = {
      {"24-character name", "abcdefghijklmnopqrstuvwx", 1, 0, 0},
      {"logging disabled", "p", 0, 0, 0},
      {"enable refused", "p", 1, 1, 0},
      {"no memory", "p", 1, 0, 1},
  };
  // Each row breaks one step: the name copy, the library's logging status, an enable that returns
  // 1, or the first allocation. Both applications must stay off and no allocation may outlive the
  // call.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    wymlog_test_reset();
    wymlog_test_set_status(r.errmsg_allowed, r.errmsg_allowed);
    wymlog_test_set_results(0, r.enable_result, 0, 0);
    selva_test_fail_nth(r.fail_alloc);
    EXPECT_EQ(kavmod_wymlog_errmssg_app_init(r.process, 2), 0u);
    EXPECT_EQ(kavmod_wymlog_get_errmssg_app_init_status(), 0u);
    // The allocation failure is armed again, so the environment init meets the same failure.
    selva_test_fail_nth(r.fail_alloc);
    EXPECT_EQ(kavmod_wymlog_env_app_init(r.process, 2), 0u);
    EXPECT_EQ(kavmod_wymlog_get_env_app_init_status(), 0u);
    EXPECT_EQ(selva_test_live_count(), 0);
  }
}

TEST_F(WymlogLogging, EnvironmentEvents) {
  // No "inventory" object and no firmware property: both versions read "N/A".
  EXPECT_EQ(kavmod_wymlog_env_app_init("chassis_mgr", 3), 1u);
  EXPECT_EQ(kavmod_wymlog_get_env_app_init_status(), 1u);
  std::vector<char> inv = inventory();
  struct Row {
    uint32_t override_flag;
    uint32_t slot;
    const char* storage;
  } rows[] = {{1, 2, "/wymlog_cc/2"}, {0, 2, "wymlog0:"}, {1, 5, "wymlog0:"}};
  for (const Row& r : rows) {
    kavmodlib_set_wymlog_storage_device_init_override_status(r.override_flag);
    EXPECT_EQ(kavmod_wymlog_env_app_logger(r.slot, "fan", inv.data(), 7), 1u);
  }
  std::vector<wymlog_env_event> events;
  std::vector<wymlog_env_pep> peps;
  wymlog_test_env_events(&events, &peps);
  ASSERT_EQ(events.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_STREQ(events[i].storage, rows[i].storage) << i;
  EXPECT_STREQ(events[0].name, "fan");
  EXPECT_STREQ(events[0].verdosver, "N/A");
  // fwver comes from the inventory record at offset 50, while fw_short comes from the stored
  // firmware version, "N/A" here.
  EXPECT_STREQ(events[0].fwver, "17.3.1");
  EXPECT_EQ(std::string(events[0].fw_short, 3), "N/A");
  EXPECT_EQ(events[0].value, 7);
  EXPECT_EQ(events[0].slot, 2);
  EXPECT_EQ(events[0].one, 1u);
  // PID and serial come from offsets 4 and 38.
  EXPECT_STREQ(peps[0].pid, "LC-48P");
  EXPECT_STREQ(peps[0].sn, "FOC1234");
  // The event and pep records are both freed once the write is done.
  EXPECT_EQ(selva_test_live_count(), 0);
  kavmod_wymlog_env_app_disable();
  EXPECT_EQ(kavmod_wymlog_env_app_logger(2, "fan", inv.data(), 7), 0u);
}

TEST_F(WymlogLogging, VersionsFromTheStore) {
  // Slot 5 minus lowest slot 5 gives index 0, so the firmware version is read from rp/0.
  root_->write_file(std::string(kRp) + "/rp/0/fw_verinfo", "ZB-1.42-build7");
  root_->write_file(std::string(kRp) + "/inventory/osversion", "17.9.1");
  attr(kRedSup, 1);
  kavmodslot_get_chassis_id();  // installs the process context
  EXPECT_EQ(kavmod_wymlog_env_app_init("p", 5), 1u);
  std::vector<char> inv = inventory();
  kavmod_wymlog_env_app_logger(5, "x", inv.data(), 0);
  std::vector<wymlog_env_event> events;
  std::vector<wymlog_env_pep> peps;
  wymlog_test_env_events(&events, &peps);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_STREQ(events[0].verdosver, "17.9.1");
  // Only the first eight bytes of the firmware version fill fw_short; no terminator is compared.
  EXPECT_EQ(std::string(events[0].fw_short, 8), "ZB-1.42-");
}

TEST_F(WymlogLogging, SubslotNumbersAndCliEvents) {
  struct Row {
    uint32_t override_flag, slot;
    int subslot;
  } rows[] = {{0, 5, -1}, {0, 6, -1}, {0, 1, 1}, {1, 1, -1}, {0, 0x85, -123}};
  for (const Row& r : rows) {
    kavmodlib_set_wymlog_storage_device_init_override_status(r.override_flag);
    EXPECT_EQ(kavmodlib_wymlog_get_subslot_num(r.slot), r.subslot) << r.slot;
    EXPECT_EQ(kavmodlib_get_wymlog_storage_device_init_override_status(), r.override_flag);
  }
  // Returns the library's result unchanged, 0 here.
  EXPECT_EQ(kavmod_log_wymlog_cli_event("show platform", "cli"), 0);
  std::vector<wymlog_cli_event> cli;
  wymlog_test_cli_events(&cli);
  ASSERT_EQ(cli.size(), 1u);
  EXPECT_STREQ(cli[0].command, "show platform");
  EXPECT_STREQ(cli[0].storage, storage_device.name);
  EXPECT_STREQ(cli[0].name, "cli");
}

}  // namespace
