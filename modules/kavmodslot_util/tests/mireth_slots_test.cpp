/*
 * Tests the Mireth chassis slot helpers: chassis-id lookup and caching, supervisor and
 * physical-to-logical slot maps, card presence from the CPLD card-status record, the airdam watch,
 * reset-reason texts and the standby PCIe device remove and rescan. Each case sets the chassis
 * type and local RP slot in the fake property tree or answers a CPLD record. It then calls the
 * library and compares the return values, the vtlog traces or the syslog lines the capture
 * collected. The syslog capture lives only between the fixture's own SetUp and TearDown.
 */
#include <syslog.h>

#include <cerrno>
#include <cstring>

#include "slot_fixture.h"

namespace {

// The airdam sensor file under the fake root. Tests write hexadecimal or decimal text here, and
// the watch compares it with the card-status record.
constexpr const char* kSensor = "/sys/devices/i2c-0/0-0024/reg_input_0";

class MirethSlots : public SlotFixture {
 protected:
  void SetUp() override {
    SlotFixture::SetUp();
    log_ = std::make_unique<ZosSyslogCapture>();
  }
  // The capture is released before the base TearDown resets the stores and the root, the reverse
  // of the order in SetUp.
  void TearDown() override {
    log_.reset();
    SlotFixture::TearDown();
  }
  // Gives a Mireth chassis with this supervisor in RP slot rp. SlotMaps shows RP 0 sits in
  // physical slot 3 and RP 1 in slot 4.
  void mireth(int rp) {
    chassis_type("MIRETH6SLOT-AC");
    local_rp_slot(std::to_string(rp));
  }
  // This supervisor active, n slots, the sensor value and the cards present.
  void watch_setup(int slots, bool active) {
    attr(kNumSlots, static_cast<uint64_t>(slots));
    // The supervisor-state record is all zero except byte 6. The watch returns without logging
    // when that byte is 0 (see AirdamWatchGivesUp).
    std::vector<uint8_t> state(sizeof(mirmod_sup_state), 0);
    state[6] = active;
    cpld_->answer_record(KAVMOD_CPLD_MIR_SUP_STATE, state);
  }
  void sensor(const char* text) { root_->write_file(kSensor, text); }
  void cards(std::initializer_list<size_t> slots) {
    std::vector<uint8_t> record(sizeof(mirmod_card_status), 0);
    // Byte 29 + s marks line-card slot s present, so slot 5 is byte 34.
    for (size_t s : slots) record[29 + s] = 1;
    cpld_->answer_record(KAVMOD_CPLD_MIR_CARD_STATUS, record);
  }
  std::vector<std::string> watch() {
    // The log is cleared first, so only lines logged by this one check are returned.
    log_->clear();
    mirmodslot_check_sup_upper_slot();
    return log_->texts();
  }
  static std::string empty(int slot) {
    return "Slot " + std::to_string(slot) +
           " might be empty. Airdam must be installed in that slot to avoid overheating and to be NEBS "
           "compliant.";
  }
  // The trailing space is part of the expected text; the comparison is exact.
  static std::string inserted(int slot) { return "Airdam is inserted in slot " + std::to_string(slot) + " "; }

  std::unique_ptr<ZosSyslogCapture> log_;
};

// An unknown type gives 255 and is read again on the next call. A found id is kept until
// kavmodslot::reset_all, even after the type file changes.
TEST_F(MirethSlots, ChassisIdIsRememberedOnlyWhenFound) {
  chassis_type("TAMBREL7SLOT");
  EXPECT_EQ(mirmodslot_get_chassis_id(), 255u);
  chassis_type("SOLLEX-KESTRIDON-X");
  EXPECT_EQ(mirmodslot_get_chassis_id(), 1u);  // read again, found
  chassis_type("TAMBREL7SLOT");
  EXPECT_EQ(mirmodslot_get_chassis_id(), 1u);  // not read again
  kavmodslot::reset_all();
  chassis_type("MIRETH6SLOTS");
  EXPECT_EQ(mirmodslot_get_chassis_id(), 1u);
  kavmodslot::reset_all();
  chassis_type("NOSUCH");
  EXPECT_EQ(mirmodslot_get_chassis_id(), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Cannot get chassis type using chassis string NOSUCH"));
}

TEST_F(MirethSlots, SlotMaps) {
  struct Row {
    int rp;
    uint32_t my, remote;
    // The supervisor in this RP's own physical slot is always logical 8 and the peer logical 9.
    // Slots 0 and 7 have no logical slot.
    int logical[8];  // physical 0 to 7
  } rows[] = {
      {0, 3, 4, {-1, 0, 1, 8, 9, 2, 3, -1}},
      {1, 4, 3, {-1, 0, 1, 9, 8, 2, 3, -1}},
  };
  for (const Row& r : rows) {
    mireth(r.rp);
    EXPECT_EQ(mirmodslot_get_my_sup_physical_slot(), r.my);
    EXPECT_EQ(mirmodslot_get_remote_sup_physical_slot(), r.remote);
    EXPECT_EQ(mirmodslot_get_peer_rp_slot(), r.rp == 0 ? 1u : 0u);
    for (int slot = 0; slot < 8; ++slot)
      EXPECT_EQ(mirmodslot_get_physical_to_logical_slot(slot), r.logical[slot]);
  }
  // 0xEE makes it visible that the call writes rp. Physical 5 is not a supervisor slot, so the
  // call returns 0.
  uint8_t rp = 0xEE;
  EXPECT_EQ(mirmodslot_get_rp_slot_from_pslot(4, &rp), 1u);
  EXPECT_EQ(rp, 1);
  EXPECT_EQ(mirmodslot_get_rp_slot_from_pslot(5, &rp), 0u);
  EXPECT_EQ(mirmodslot_get_sup_pslot_from_rp_slot(0), 3);
  EXPECT_EQ(mirmodslot_get_sup_pslot_from_rp_slot(2), -1);
  EXPECT_EQ(mirmodslot_is_sup_slot(3, 0), 1u);
  EXPECT_EQ(mirmodslot_is_sup_slot(3, 1), 0u);
  EXPECT_EQ(mirmodslot_mod_has_uplinks(3, 0), 0u);
  lykos_test_set_active(0, 1);
  EXPECT_EQ(mirmodslot_get_active_physical_sup(), 4u);
  // After a reset, a non-Mireth chassis gives slot 0 and 255 for the active supervisor, and an
  // error is traced.
  kavmodslot::reset_all();
  chassis_type("TAMBREL7SLOT");
  EXPECT_EQ(mirmodslot_get_my_sup_physical_slot(), 0u);
  EXPECT_EQ(mirmodslot_get_active_physical_sup(), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid Chassis Id"));
}

TEST_F(MirethSlots, Presence) {
  mireth(0);  // this supervisor in slot 3, the other in 4 (the upper one)
  std::vector<uint8_t> record(sizeof(mirmod_card_status), 0);
  // Byte 10 marks the peer supervisor in physical slot 4, the upper one. Slot 3 is reported
  // present without any byte, because it is this supervisor's own slot.
  record[10] = 1;
  record[29 + 5] = 1;
  record[29 + 18] = 1;
  cpld_->answer_record(KAVMOD_CPLD_MIR_CARD_STATUS, record);
  struct Row {
    uint32_t slot, present;
  } rows[] = {{3, 1}, {4, 1}, {5, 1}, {6, 0}, {18, 1}, {19, 0}};
  for (const Row& r : rows) EXPECT_EQ(mirmodslot_is_lc_present(r.slot), r.present) << r.slot;
  EXPECT_EQ(mirmodslot_is_upper_sup_present(), 1u);
  EXPECT_EQ(mirmodslot_is_lower_sup_present(), 0u);
  EXPECT_EQ(mirmodslot_is_peer_rp_present(), 1u);
}

TEST_F(MirethSlots, AirdamWatch) {
  watch_setup(6, true);
  // Sensor bit set, no card: reported every watch; with a card only traced.
  sensor("0x04");
  cards({1, 2, 3, 5, 6});
  // With slot 4 empty the warning is logged. Once a card is in slot 4, only a debug trace is left.
  EXPECT_EQ(watch(), (std::vector<std::string>{empty(4)}));
  cards({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "reporting false empty forslot 4"));

  // Changing from 0x20 to 0x01 with slots 1 and 6 empty.
  sensor("0x20");
  cards({2, 3, 4, 5});
  EXPECT_EQ(watch(), (std::vector<std::string>{empty(1)}));
  sensor("0x01");
  // The sensor change logs the insertion for slot 1 first, at LOG_CRIT, then the warning for slot
  // 6.
  EXPECT_EQ(watch(), (std::vector<std::string>{inserted(1), empty(6)}));
  EXPECT_EQ(log_->records().at(0).priority, LOG_CRIT);
}

TEST_F(MirethSlots, AirdamRemindersWhileTheSensorReadsZero) {
  watch_setup(6, true);
  sensor("0");
  cards({1, 3, 4, 5, 6});
  // An empty slot is reported once. Later watches stay silent while nothing changes. Removing the
  // card again after an insertion reports it anew.
  EXPECT_EQ(watch(), (std::vector<std::string>{empty(2)}));
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  cards({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  cards({1, 3, 4, 5, 6});
  EXPECT_EQ(watch(), (std::vector<std::string>{empty(2)}));
}

TEST_F(MirethSlots, AirdamWatchGivesUp) {
  watch_setup(6, false);  // standby
  sensor("0x3f");
  cards({});
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  // The trace text is matched exactly as the library logs it.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "I am stand by returing from Airdam."));
  watch_setup(6, true);
  std::filesystem::remove(root_->path(kSensor));
  // With the sensor file gone the watch logs nothing. The direct read returns EINVAL and leaves
  // the caller's value as it was.
  EXPECT_EQ(watch(), (std::vector<std::string>{}));
  uint32_t value = 7;
  EXPECT_EQ(mirmodslot_read_airdam_sensor(&value), EINVAL);
  EXPECT_EQ(value, 7u);
}

TEST_F(MirethSlots, AirdamWatchOnMoreSlotsThanTheRecordStaysInside) {
  watch_setup(40, true);
  sensor("0");
  cards({});
  std::vector<std::string> got = watch();
  // Forty configured slots still give only 18 warnings, so the loop stops at the record's size.
  ASSERT_EQ(got.size(), 18u);  // the record reports 18 slots
  EXPECT_EQ(got.back(), empty(18));
}

TEST_F(MirethSlots, ResetReasonTexts) {
  struct Row {
    const char* text;
    uint32_t code;
    const char* name;
  } rows[] = {
      {"PowerOn", 1, "PowerOn"},
      {"LocalSoftware", 3, "Reload"},
      {"Watchdog expired", 8, "Watchdog"},
      {"Watch", 0, "resetUnknown"},
      {"RecoveryReload", 9, "RecoveryReload"},
      {"", 0, "resetUnknown"},
  };
  for (const Row& r : rows) {
    // "Watchdog expired" maps to 8, while the shorter "Watch" and the empty text give 0. A code
    // with no name, such as 10, reads "resetUnknown".
    EXPECT_EQ(mirmod_get_cpld_reset_reason(r.text), r.code) << r.text;
    char name[31];
    mirmodslot_get_reset_reason_str(r.code, name);
    EXPECT_STREQ(name, r.name);
  }
  char name[31];
  mirmodslot_get_reset_reason_str(10, name);
  EXPECT_STREQ(name, "resetUnknown");
  char cmcc[20];
  mirmodslot_get_cmcc_reset_reason_str(1, cmcc);
  EXPECT_STREQ(cmcc, "CPLD_RESET_POWER_ON");
  mirmodslot_get_cmcc_reset_reason_str(2, cmcc);
  EXPECT_STREQ(cmcc, "CPLD_RESET_UNKNOWN");
}

TEST_F(MirethSlots, StandbyPcieDeviceFollowsTheHardwareVersion) {
  mireth(0);  // this supervisor in slot 3
  const std::string devices = "/sys/bus/pci/devices/";
  struct Row {
    const char* hw_ver;  // null: no property
    uint32_t version;
    const char* device;
  } rows[] = {
      {"\x00\x01", 1, "0000:0f:00.0"},
      {"\x00\x02", 2, "0000:11:00.0"},
      {nullptr, 0xFFFF, "0000:11:00.0"},  // unreadable
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    std::filesystem::remove_all(root_->path("/sys"));
    std::filesystem::remove_all(root_->path(std::string(kRp) + "/cc"));
    for (const char* dev : {"0000:0f:00.0", "0000:11:00.0"}) root_->write_file(devices + dev + "/remove", "");
    if (r.hw_ver) root_->write_file(std::string(kRp) + "/cc/3/hw_ver", std::string(r.hw_ver, 2));
    // A readable two-byte property gives version 1 or 2. A missing one gives 0xFFFF, and the
    // standby device then follows the version-2 choice.
    EXPECT_EQ(mirmodslot_get_hw_ver(3), r.version);
    mirmod_vormgr_util_pci_remove_standby_greslin_device();
    // The write stores "1" with its terminating NUL, so the file holds two bytes.
    EXPECT_EQ(read(devices + r.device + "/remove"), std::string("1", 2));
  }
  root_->write_file(devices + "0000:00:1c.4/rescan", "");
  mirmod_vormgr_util_standby_greslin_pcie_bus_rescan();
  EXPECT_EQ(read(devices + "0000:00:1c.4/rescan"), std::string("1", 2));
  std::filesystem::remove_all(root_->path("/sys"));
  // With /sys removed the rescan cannot open its file and traces an error instead of failing.
  mirmod_vormgr_util_standby_greslin_pcie_bus_rescan();
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Failed to open PCI device: /sys/bus/pci/devices/0000:00:1c.4/rescan"));
  EXPECT_EQ(mirmodlib_get_wymlog_storage_device_init_override_status(), 0u);
  EXPECT_EQ(mirmodslot_get_spa_revison(), 0u);
}

}  // namespace
