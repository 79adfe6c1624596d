/*
 * Tests the general slot-state helpers on a TAMBREL chassis with redundant supervisors. CPLD
 * queries (presence, shutdown, standby power, SPoE, pseudo OIR) are answered by handlers on the
 * fake /dev/cpld. Flag and value properties are read and written as files in the fake property
 * trees. The module-wide flags are also checked. Each case arranges the records or files, calls
 * the library and checks its result, the files left behind and the vtlog traces.
 */
#include <cerrno>
#include <cstring>

#include "slot_fixture.h"

namespace {

class SlotState : public SlotFixture {
 protected:
  std::string prop(int slot, const std::string& name) const {
    return read(std::string(kRp) + "/cc/" + std::to_string(slot) + "/" + name);
  }
  void set_prop(const std::string& object, const std::string& name, const std::string& value) {
    root_->write_file(std::string(kRp) + "/" + object + "/" + name, value);
  }
};

TEST_F(SlotState, CardPresence) {
  tambrel(10, 1);  // this supervisor: slot 6, the other: slot 5
  // Slot 6's own byte stays 0; slot 5's peer is the lower supervisor (byte 1).
  card_status(KAVMOD_CPLD_CARD_STATUS, sizeof(kavmod_card_status), {1, 12, 12 + 4 * 9});
  struct Row {
    uint32_t slot, present;
  } rows[] = {{6, 1}, {5, 1}, {1, 1}, {2, 0}, {10, 1}, {11, 0}, {0, 0}};
  for (const Row& r : rows) EXPECT_EQ(kavmodslot_is_lc_present(r.slot), r.present) << r.slot;
  card_status(KAVMOD_CPLD_CARD_STATUS, sizeof(kavmod_card_status), {3});
  // Byte 3 does not mark the peer supervisor, so slot 5 reads absent.
  EXPECT_EQ(kavmodslot_is_lc_present(5), 0u);
  cpld_.reset();
  // Without the CPLD node the query returns 0 and traces the open failure.
  EXPECT_EQ(kavmodslot_is_lc_present(6), 0u);  // no node
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Check spa presence for pslot=6: failed to open /dev/cpld"));
}

TEST_F(SlotState, ShutdownPassesSlotMinusOne) {
  tambrel(10, 0);
  std::vector<uint16_t> words;
  uint16_t answer = 1;
  // The handler records the 16-bit word it receives and replaces it with the answer. An answer of
  // 1 means shut down; 2 gives 0.
  cpld_->on(KAVMOD_CPLD_LC_SHUTDOWN, [&](void* arg) {
    auto* w = static_cast<uint16_t*>(arg);
    words.push_back(*w);
    *w = answer;
    return 0;
  });
  EXPECT_EQ(kavmodslot_is_lc_shutdown(3), 1u);
  answer = 2;
  EXPECT_EQ(kavmodslot_is_lc_shutdown(10), 0u);
  // Slot 3 is sent as 2 and slot 10 as 9.
  EXPECT_EQ(words, (std::vector<uint16_t>{2, 9}));
  for (uint32_t slot : {5u, 6u, 0u, 11u}) EXPECT_EQ(kavmodslot_is_lc_shutdown(slot), 0u) << slot;
  EXPECT_EQ(cpld_->count(KAVMOD_CPLD_LC_SHUTDOWN), 2u);  // supervisors and out-of-range slots never ask
  cpld_->fail(KAVMOD_CPLD_LC_SHUTDOWN, EIO);
  // An ioctl failure reads as not shut down and is traced.
  EXPECT_EQ(kavmodslot_is_lc_shutdown(3), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ioctl failed in is LC shutdown"));
}

TEST_F(SlotState, StandbyPowerAndPoeRequests) {
  tambrel(10, 0);
  std::vector<std::pair<unsigned long, uintptr_t>> calls;
  for (unsigned long req : {KAVMOD_CPLD_STDBY_POWER_ON, KAVMOD_CPLD_STDBY_POWER_OFF})
    cpld_->on(req, [&calls, req](void* arg) {
      // The ioctl argument is recorded as a number, not read through as a pointer. Slot 7 sends
      // 0x10 and supervisor slot 5 sends 0.
      calls.push_back({req, reinterpret_cast<uintptr_t>(arg)});
      return 0;
    });
  EXPECT_EQ(kavmodslot_lc_stdby_power_ctrl(7, 1), 0);  // logical 4
  EXPECT_EQ(kavmodslot_lc_stdby_power_ctrl(5, 0), 0);  // a supervisor: logical 8
  EXPECT_EQ(calls, (std::vector<std::pair<unsigned long, uintptr_t>>{{KAVMOD_CPLD_STDBY_POWER_ON, 0x10},
                                                                     {KAVMOD_CPLD_STDBY_POWER_OFF, 0}}));
  cpld_->fail(KAVMOD_CPLD_STDBY_POWER_ON, EBUSY);
  // The ioctl's error code is returned unchanged.
  EXPECT_EQ(kavmodslot_lc_stdby_power_ctrl(1, 1), EBUSY);

  kavmod_spoe_req seen{};
  cpld_->on(KAVMOD_CPLD_SPOE_SET, [&](void* arg) {
    std::memcpy(&seen, arg, sizeof seen);
    return 0;
  });
  EXPECT_EQ(kavmodslot_set_lc_spoe_status(4, 1), 0);
  EXPECT_EQ(seen.state, 1);
  EXPECT_EQ(seen.slot, 4);
  EXPECT_EQ(kavmodslot_set_lc_spoe_status(4, 2), 0);  // anything but 1 disables
  EXPECT_EQ(seen.state, 0);
  cpld_->fail(KAVMOD_CPLD_SPOE_SET, EIO);
  // An SPoE set failure returns -1, not the errno.
  EXPECT_EQ(kavmodslot_set_lc_spoe_status(4, 1), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " SPoE PCIE IOCTL failed"));

  cpld_->on(KAVMOD_CPLD_SPOE_STATUS, [](void* arg) {
    auto* r = static_cast<kavmod_spoe_req*>(arg);
    // The handler answers state 1 only for slot 4, so the library returns the state from the
    // request it passed.
    r->state = r->slot == 4;
    return 0;
  });
  EXPECT_EQ(kavmodslot_get_lc_spoe_status(4), 1u);
  EXPECT_EQ(kavmodslot_get_lc_spoe_status(3), 0u);

  cpld_->on(KAVMOD_CPLD_PSEUDO_OIR, [](void* arg) {
    *static_cast<uint32_t*>(arg) = 0x5A;
    return 0;
  });
  EXPECT_EQ(kavmodslot_get_pseudo_oir_status(), 0x5Au);
  // By the end no opened handle to /dev/cpld is left open.
  EXPECT_EQ(zos_test::open_count("/dev/cpld"), 0);
}

TEST_F(SlotState, FlagPropertiesOfASlot) {
  slot_object(3);
  struct Flag {
    int (*set)(uint32_t);
    int (*clear)(uint32_t);
    uint32_t (*is)(uint32_t);
    const char* property;
    const char* value;
  } flags[] = {
      {kavmodslot_set_hw_faulty, kavmodslot_clear_hw_faulty, kavmodslot_is_hw_faulty, "hw_faulty", ""},
      {kavmodslot_set_mmap_failed, kavmodslot_clear_mmap_failed, kavmodslot_check_mmap_failed, "mmap_failed",
       ""},
      {kavmodslot_create_unsupported_lc, kavmodslot_clear_unsupported_lc, kavmodslot_is_unsupported_lc,
       "card-not-supported", "true"},
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.property);
    EXPECT_EQ(f.is(3), 0u);
    EXPECT_EQ(f.set(3), 0);
    EXPECT_EQ(f.is(3), 1u);
    EXPECT_EQ(prop(3, f.property), f.value);
    EXPECT_EQ(f.clear(3), 0);
    EXPECT_EQ(f.is(3), 0u);
    EXPECT_FALSE(exists(std::string(kRp) + "/cc/3/" + f.property));
    // Clearing an absent property gives ENOENT. Setting on a slot without an object gives ENOENT
    // too, without creating one.
    EXPECT_EQ(f.clear(3), ENOENT);
    EXPECT_EQ(f.set(4), ENOENT);  // no object for slot 4
  }
  // A stat failure on the property root makes set return EACCES and is return 0.
  zos_test::fail(std::string(kRp), EACCES, ZosOp::Stat);
  EXPECT_EQ(kavmodslot_set_hw_faulty(3), EACCES);
  EXPECT_EQ(kavmodslot_is_hw_faulty(3), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "In set hw faulty, rp proptree ctx init failed with status"));
}

TEST_F(SlotState, ValueQueries) {
  struct Row {
    const char* root;
    const char* object;
    const char* property;
    const char* value;
    uint32_t (*query)(uint32_t);
    uint32_t want;
  } rows[] = {
      {kRp, "cc/2", "cfg_shutdown", "yes please", kavmodslot_is_lc_cfg_shutdown, 1},
      {kRp, "cc/2", "cfg_shutdown", "no", kavmodslot_is_lc_cfg_shutdown, 0},
      {"/tmp/cc/proptree", "cc/2", "fpga_upgrade", "in-progress", kavmodslot_is_lc_in_fpga_upgrade, 1},
      {"/tmp/cc/proptree", "cc/2", "fpga_upgrade", "in-prog", kavmodslot_is_lc_in_fpga_upgrade, 0},
      {kRp, "pf_sso_state/2", "spa_interface", "started-and-more", kavmodslot_is_spa_intf_ready, 1},
      {kRp, "pf_sso_state/2", "spa_interface", "starting", kavmodslot_is_spa_intf_ready, 0},
      {kRp, "lcportmap/2", "ignore_portmap_updt", "TRUE", kavmodslot_ignore_pmap_updt_is_set, 1},
      {kRp, "lcportmap/2", "ignore_portmap_updt", "FALSE", kavmodslot_ignore_pmap_updt_is_set, 0},
  };
  attr(kNumSlots, 10);
  attr("ORDOKEY_CHASSIS_ATTRS_DKX_IGNORE_PORT_MAP_UPDATE", 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    root_->write_file(std::string(r.root) + "/" + r.object + "/" + r.property, r.value);
    EXPECT_EQ(r.query(2), r.want);
    // Slot 3 has no property in any tree, so every query gives 0.
    EXPECT_EQ(r.query(3), 0u);  // nothing for slot 3
  }
  EXPECT_EQ(kavmodslot_is_spa_intf_ready(11), 0u);  // above the slot count
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid Slot 11"));
  attr("ORDOKEY_CHASSIS_ATTRS_DKX_IGNORE_PORT_MAP_UPDATE", 0);
  EXPECT_EQ(kavmodslot_ignore_pmap_updt_is_set(2), 0u);

  EXPECT_EQ(kavmodslot_is_lc_ovra_goingdown(), 0u);
  EXPECT_EQ(kavmodslot_is_lc_quiet_death(), 0u);
  // Only the presence of these properties matters; their empty values still give 1.
  set_prop("mastership", "ovra-goingdown", "");
  set_prop("etc", "quiet_death", "");
  EXPECT_EQ(kavmodslot_is_lc_ovra_goingdown(), 1u);
  EXPECT_EQ(kavmodslot_is_lc_quiet_death(), 1u);
}

TEST_F(SlotState, SecureBootVersion) {
  char buf[41];
  std::memset(buf, 'x', sizeof buf);
  // A missing property returns 19 and leaves the buffer untouched.
  EXPECT_EQ(kavmodslot_get_sboot1_version(2, buf), 19);
  EXPECT_EQ(buf[0], 'x');  // untouched
  set_prop("cc/2", "sboot1_version", "1.2.3");
  EXPECT_EQ(kavmodslot_get_sboot1_version(2, buf), 0);
  EXPECT_STREQ(buf, "1.2.3");
  set_prop("cc/2", "sboot1_version", std::string(40, 'v'));
  // Forty characters fill the 41-byte buffer together with the terminator.
  EXPECT_EQ(kavmodslot_get_sboot1_version(2, buf), 0);
  EXPECT_EQ(std::string(buf), std::string(40, 'v'));
  EXPECT_EQ(kavmodslot_get_sboot1_version(2, nullptr), EINVAL);
}

TEST_F(SlotState, PowerStateWritesOnlyANewText) {
  slot_object(4);
  EXPECT_EQ(kavmodslot_update_prop_pwr_state(4, nullptr), EINVAL);
  EXPECT_EQ(kavmodslot_update_prop_pwr_state(4, "on"), 0);  // created, then set
  EXPECT_EQ(prop(4, "pwr-state"), "on");
  EXPECT_EQ(kavmodslot_update_prop_pwr_state(4, "denied"), 0);
  EXPECT_EQ(prop(4, "pwr-state"), "denied");
  // A stored text that merely begins with the new one counts as equal.
  EXPECT_EQ(kavmodslot_update_prop_pwr_state(4, "den"), 0);
  EXPECT_EQ(prop(4, "pwr-state"), "denied");
  // A missing slot object gives ENOENT and a trace naming the object and the text.
  EXPECT_EQ(kavmodslot_update_prop_pwr_state(5, "on"), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "update pwr_state: object cc/5 not present (prop=on)"));
}

TEST_F(SlotState, OperationalStateIsStickyUnlessForced) {
  struct Row {
    const char* current;  // null: no property
    uint32_t force;
    int rc;
    const char* after;
  } rows[] = {
      {"failed", 0, 0, "failed"},
      {"failed", 1, 0, "ok"},
      {"power_deny", 0, 0, "power_deny"},
      {"failed-once", 0, 0, "ok"},  // not one of the sticky texts
      {"okay", 0, 0, "okay"},       // begins with the new text: left as it is
      {"booting", 0, 0, "ok"},
      {nullptr, 1, 0, "ok"},
      {nullptr, 0, ENOENT, nullptr},  // without force the current state must be readable
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.current ? r.current : "(none)") << " force " << r.force);
    // The slot object is rebuilt for each row so no earlier oper_state carries over.
    std::filesystem::remove_all(root_->path(std::string(kRp) + "/cc/6"));
    slot_object(6);
    if (r.current) set_prop("cc/6", "oper_state", r.current);
    EXPECT_EQ(kavmod_proptree_oper_state_prop_set(PROPTREE_LOC_SLOT, 6, 0xFFFF, "ok", r.force), r.rc);
    if (r.after)
      EXPECT_EQ(prop(6, "oper_state"), r.after);
    else
      EXPECT_FALSE(exists(std::string(kRp) + "/cc/6/oper_state"));
  }
  // Force does not create a missing slot object.
  EXPECT_EQ(kavmod_proptree_oper_state_prop_set(PROPTREE_LOC_SLOT, 7, 0xFFFF, "ok", 1), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Set oper_state: cc/7, ok, is_force 1, property not present"));
}

TEST_F(SlotState, ModuleFlags) {
  EXPECT_EQ(kavmodslot_get_skip_asic_access(), 0u);
  // The skip flag keeps its value until kavmodslot::reset_all, which clears it back to 0.
  kavmodslot_set_skip_asic_access(1);
  EXPECT_EQ(kavmodslot_get_skip_asic_access(), 1u);
  EXPECT_EQ(kavmodslot_en_lc_shutdown, 1u);
  kavmodslot::reset_all();
  EXPECT_EQ(kavmodslot_get_skip_asic_access(), 0u);
}

}  // namespace
