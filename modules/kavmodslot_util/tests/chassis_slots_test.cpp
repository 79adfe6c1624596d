/*
 * Tests how the chassis id is derived and cached, along with the chassis type and controller for
 * each id. Further tests cover the physical-to-logical slot maps for each local RP slot, RP slot
 * table lookups, active and standby supervisors, and presence read from the card status record.
 * The last test checks uplinks, KR ports and slot-count attributes. Inputs come from fixture
 * helpers that write the chassis type string, the local RP slot file and chassis attributes, or
 * set test hooks for the supervisor state and /dev/cpld.
 */
#include <array>
#include <cerrno>

#include "slot_fixture.h"

namespace {

class ChassisSlots : public SlotFixture {};

// The TAMBREL form must be exactly TAMBREL<n>SLOT, and any suffix or a missing SLOT gives 255 with
// a trace. SOLLEX-KESTRIDON takes its slot count from the NUM_SLOTS attribute instead. MIRETH6SLOT
// and a cleared redundant-supervisor attribute both give 255 with no error.
TEST_F(ChassisSlots, ChassisIdFromTheChassisTypeString) {
  struct Row {
    const char* type;  // null: no property
    bool red_sup;
    int sollex_slots;  // -1: attribute missing
    uint32_t id;
    const char* trace;  // error trace expected, or null for none
  } rows[] = {
      {"TAMBREL4SLOT", true, -1, 4, nullptr},
      {"TAMBREL7SLOT", true, -1, 7, nullptr},
      {"TAMBREL10SLOT", true, -1, 10, nullptr},
      {"TAMBREL10SLOTX", true, -1, 255, "Cannot get chassis type using chassis string TAMBREL10SLOTX"},
      {"TAMBREL10", true, -1, 255, "Cannot get chassis type using chassis string TAMBREL10"},
      {"SOLLEX-KESTRIDON-12", true, 12, 12, nullptr},
      {"SOLLEX-KESTRIDON", true, -1, 255, "Failed to get NUM_SLOTS_CC value (err=1)"},
      {"MIRETH6SLOT", true, -1, 255, nullptr},
      {nullptr, true, -1, 255, "proptree/midplane/chassis_type is not present when get chassis type."},
      {"TAMBREL10SLOT", false, -1, 255, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type ? r.type : "(none)");
    // fresh() runs for every row, so an id cached by the previous row cannot answer this one.
    fresh();
    if (r.type) chassis_type(r.type);
    attr(kRedSup, r.red_sup);
    if (r.sollex_slots >= 0) attr(kNumSlots, r.sollex_slots);
    vtlog_clear();
    EXPECT_EQ(kavmodslot_get_chassis_id(), r.id);
    if (r.trace)
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    else
      EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << vtlog_dump();
  }
}

// A failed derivation is not cached, so setting the attribute makes the next call derive 9. After
// that the id is kept even when the type string changes. Turning off redundant supervisors
// bypasses the cache and gives 255, and turning them back on brings 9 back.
TEST_F(ChassisSlots, DerivedIdIsKeptAndAFailedOneIsRetried) {
  attr(kRedSup, 1);
  chassis_type("SOLLEX-KESTRIDON");
  EXPECT_EQ(kavmodslot_get_chassis_id(), 255u);
  attr(kNumSlots, 9);
  EXPECT_EQ(kavmodslot_get_chassis_id(), 9u);  // derived again
  chassis_type("TAMBREL4SLOT");
  EXPECT_EQ(kavmodslot_get_chassis_id(), 9u);  // never read again
  attr(kRedSup, 0);
  EXPECT_EQ(kavmodslot_get_chassis_id(), 255u);  // no redundant supervisors: the cache is not consulted
  attr(kRedSup, 1);
  EXPECT_EQ(kavmodslot_get_chassis_id(), 9u);
  // The first derivation installed its context; later ones found it busy.
  EXPECT_NE(lykos_test_context_sets(), 0u);
}

// Ids 4, 7 and 10 map to chassis types 0, 1 and 2, each with its own controller. Id 255 gives type
// 255 with a trace and is not a tambrel platform.
TEST_F(ChassisSlots, ChassisTypeAndControllerPerId) {
  struct Row {
    int slots;
    uint32_t type, controller;
  } rows[] = {{4, 0, 3232}, {7, 1, 3192}, {10, 2, 3231}};
  for (const Row& r : rows) {
    fresh();
    tambrel(r.slots, 0);
    EXPECT_EQ(kavmodslot_get_chassis_type(), r.type);
    EXPECT_EQ(kavmodslot_get_chassis_controller_type(), r.controller);
    EXPECT_EQ(kavmodslot_is_platform_tambrel(), 1u);
  }
  fresh();
  EXPECT_EQ(kavmodslot_get_chassis_type(), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Cannot retrieve chassis type, unknown chassis_id 255"));
  EXPECT_EQ(kavmodslot_is_platform_tambrel(), 0u);
}

// The supervisor slots map to logical 8 for the local supervisor and 9 for the remote one. Line
// cards are numbered from 0 in physical order, skipping the supervisors. For example, with 10
// slots and RP 0, physical 5 maps to 8, 6 maps to 9, and 7 to 10 map to 4 to 7. Physical 0 and
// anything above 10 map to -1.
TEST_F(ChassisSlots, SlotMapsPerChassisAndRpSlot) {
  struct Row {
    int slots;
    const char* rp;  // null: no file
    uint32_t local_rp, my, remote;
    std::array<int, 11> logical;  // physical slot 0 to 10
  } rows[] = {
      {4, "0", 0, 2, 3, {-1, 0, 8, 9, 1, -1, -1, -1, -1, -1, -1}},
      {4, "1", 1, 3, 2, {-1, 0, 9, 8, 1, -1, -1, -1, -1, -1, -1}},
      {4, nullptr, 255, 0, 2, {-1, 0, 9, 9, 1, -1, -1, -1, -1, -1, -1}},
      {7, "0", 0, 3, 4, {-1, 0, 1, 8, 9, 2, 3, 4, -1, -1, -1}},
      {7, "1", 1, 4, 3, {-1, 0, 1, 9, 8, 2, 3, 4, -1, -1, -1}},
      {10, "0", 0, 5, 6, {-1, 0, 1, 2, 3, 8, 9, 4, 5, 6, 7}},
      {10, "1", 1, 6, 5, {-1, 0, 1, 2, 3, 9, 8, 4, 5, 6, 7}},
      {10, "", 0, 5, 6, {-1, 0, 1, 2, 3, 8, 9, 4, 5, 6, 7}},  // empty file reads as 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.slots << " slots, rp " << (r.rp ? r.rp : "(none)"));
    fresh();
    attr(kRedSup, 1);
    chassis_type("TAMBREL" + std::to_string(r.slots) + "SLOT");
    if (r.rp) local_rp_slot(r.rp);
    EXPECT_EQ(kavmodslot_get_local_rp_slot(), r.local_rp);
    EXPECT_EQ(kavmodslot_get_my_sup_physical_slot(), r.my);
    EXPECT_EQ(kavmodslot_get_remote_sup_physical_slot(), r.remote);
    for (int slot = 0; slot <= 11; ++slot)
      EXPECT_EQ(kavmodslot_get_physical_to_logical_slot(slot), slot <= 10 ? r.logical[slot] : -1) << slot;
    // Both supervisor slots must count as supervisor slots, and slot 1 never does in these
    // layouts.
    EXPECT_EQ(kavmodslot_is_sup_physical_slot(r.my), 1u);
    EXPECT_EQ(kavmodslot_is_sup_physical_slot(r.remote), 1u);
    EXPECT_EQ(kavmodslot_is_sup_physical_slot(1), 0u);
    if (!r.rp) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Cannot open /tmp/rp/proptree/mastership/local-rp-slot"));
    }
  }
}

// Without the redundant-supervisor attribute, the id stays 255 and every slot derived from it
// falls back: 0, 255 or -1.
TEST_F(ChassisSlots, NoRedundantSupervisors) {
  local_rp_slot("0");
  chassis_type("TAMBREL10SLOT");
  EXPECT_EQ(kavmodslot_get_chassis_id(), 255u);
  EXPECT_EQ(kavmodslot_get_my_sup_physical_slot(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "local sup Invalid Chassis Id 255"));
  EXPECT_EQ(kavmodslot_get_remote_sup_physical_slot(), 255u);
  lykos_test_set_active(0, 1);
  EXPECT_EQ(kavmodslot_get_active_physical_sup(), 255u);
  EXPECT_EQ(kavmodslot_get_sup_pslot_from_rp_slot(0), -1);
}

// In the 4-slot table, physical 2 and 3 map to RP 0 and 1. Every other slot fails and leaves the
// out value at its 0xEE sentinel. A null out pointer also fails.
TEST_F(ChassisSlots, RpSlotsFromTheTableOnly) {
  tambrel(4, 0);
  struct Row {
    int slot;
    uint32_t ok;
    uint8_t rp;
  } rows[] = {{2, 1, 0}, {3, 1, 1}, {1, 0, 0xEE}, {4, 0, 0xEE}, {0, 0, 0xEE}, {11, 0, 0xEE}};
  for (const Row& r : rows) {
    uint8_t rp = 0xEE;
    EXPECT_EQ(kavmodslot_get_rp_slot_from_pslot(r.slot, &rp), r.ok) << r.slot;
    EXPECT_EQ(rp, r.rp) << r.slot;
  }
  local_rp_slot("1");  // which supervisor runs does not matter
  uint8_t rp = 0xEE;
  EXPECT_EQ(kavmodslot_get_rp_slot_from_pslot(3, &rp), 1u);
  EXPECT_EQ(rp, 1);
  EXPECT_EQ(kavmodslot_get_rp_slot_from_pslot(3, nullptr), 0u);
  EXPECT_EQ(kavmodslot_get_sup_pslot_from_rp_slot(0), 2);
  EXPECT_EQ(kavmodslot_get_sup_pslot_from_rp_slot(1), 3);
  EXPECT_EQ(kavmodslot_get_sup_pslot_from_rp_slot(2), -1);
  EXPECT_EQ(kavmodslot_mireth_get_sup_pslot_from_rp_slot(1), 1);
  EXPECT_EQ(kavmodslot_mireth_get_sup_pslot_from_rp_slot(2), -1);
}

TEST_F(ChassisSlots, ActiveAndStandbySupervisors) {
  struct Row {
    int slots;
    int status;
    int16_t rp;
    uint32_t physical;
  } rows[] = {{10, 0, 1, 6}, {10, 0, 0, 5}, {7, 0, 1, 4}, {4, 0, 0, 2}, {10, ENODEV, 1, 255}};
  for (const Row& r : rows) {
    fresh();
    tambrel(r.slots, 0);
    lykos_test_set_active(r.status, r.rp);
    lykos_test_set_standby(r.status, r.rp);
    EXPECT_EQ(kavmodslot_get_active_physical_sup(), r.physical);
    EXPECT_EQ(kavmodslot_get_standby_physical_sup(), r.physical);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to determine active sup"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to determine standby sup"));

  // RP 1 is active, which the rows above place in physical slot 6 of a 10-slot chassis. The answer
  // then follows MIN_SLOT_RP: 6 gives 1 and 5 gives 0.
  lykos_test_set_active(0, 1);
  attr("ORDOKEY_CHASSIS_ATTRS_MIN_SLOT_RP", 6);
  EXPECT_EQ(kavmodslot_is_upper_sup_active(), 1u);
  attr("ORDOKEY_CHASSIS_ATTRS_MIN_SLOT_RP", 5);
  EXPECT_EQ(kavmodslot_is_upper_sup_active(), 0u);
}

TEST_F(ChassisSlots, SupervisorPresenceFromTheCardStatusRecord) {
  tambrel(10, 0);
  // Until a card status record is registered, the request gets no answer, so presence reads 0 and
  // the ioctl failure is traced.
  EXPECT_EQ(kavmodslot_is_lower_sup_present(), 0u);  // the request is not answered
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Check for lower sup presence: failed ioctl /dev/cpld"));
  card_status(KAVMOD_CPLD_CARD_STATUS, sizeof(kavmod_card_status), {3});
  EXPECT_EQ(kavmodslot_is_lower_sup_present(), 0u);
  EXPECT_EQ(kavmodslot_is_upper_sup_present(), 1u);
  // The peer check depends on the local RP slot: with RP 1 the same record reports no peer.
  EXPECT_EQ(kavmodslot_is_peer_rp_present(), 1u);  // RP slot 0: the peer is the upper one
  EXPECT_EQ(kavmodslot_is_rpr_mode(), 0u);
  EXPECT_EQ(kavmodslot_get_ics_slot(), 255u);
  // The ICS slot is 6 only in quadsup mode with RP 0 local. Otherwise it is 255.
  lykos_test_set_quadsup(true);
  EXPECT_EQ(kavmodslot_is_rpr_mode(), 1u);
  EXPECT_EQ(kavmodslot_get_ics_slot(), 6u);
  local_rp_slot("1");
  EXPECT_EQ(kavmodslot_is_peer_rp_present(), 0u);
  EXPECT_EQ(kavmodslot_get_ics_slot(), 255u);
  EXPECT_EQ(zos_test::open_count("/dev/cpld"), 0);
  cpld_.reset();
  // A failed open of /dev/cpld reads as absent and is traced separately from the ioctl failure.
  zos_test::fail("/dev/cpld", ENOENT, ZosOp::Open);
  EXPECT_EQ(kavmodslot_is_upper_sup_present(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Check for upper sup presence: failed to open /dev/cpld"));
}

TEST_F(ChassisSlots, UplinksKrPortsAndAttributes) {
  tambrel(7, 0);
  struct Row {
    uint32_t slot, subslot, want;
  } rows[] = {{3, 0, 1}, {4, 0, 1}, {3, 1, 0}, {5, 0, 0}};
  for (const Row& r : rows) EXPECT_EQ(kavmodslot_mod_has_uplinks(r.slot, r.subslot), r.want) << r.slot;
  // In 4-tuple mode with offset 100, slot 104 is the uplink slot and plain slot 4 no longer is.
  lykos_test_set_4_tuple(true, 100);
  EXPECT_EQ(kavmodslot_mod_has_uplinks(104, 0), 1u);
  EXPECT_EQ(kavmodslot_mod_has_uplinks(4, 0), 0u);

  EXPECT_EQ(kavmodslot_is_kr_port(3, 7, 7), 1u);
  EXPECT_EQ(kavmodslot_is_kr_port(0x104, 7, 7), 1u);  // low 8 bits
  EXPECT_EQ(kavmodslot_is_kr_port(5, 7, 7), 0u);
  // On subtype 95 the KR port test changes: (3, 9, 7) passes and (3, 7, 7) no longer does.
  syshw_test_set_rp_board_subtype(95);
  EXPECT_EQ(kavmodslot_is_platform_tobel(), 1u);
  EXPECT_EQ(kavmodslot_is_kr_port(3, 9, 7), 1u);
  EXPECT_EQ(kavmodslot_is_kr_port(3, 7, 7), 0u);
  syshw_test_set_rp_board_subtype(40);
  EXPECT_EQ(kavmodslot_is_platform_wyncote(), 1u);

  EXPECT_EQ(kavmodslot_get_max_slots(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ORDO: Failed to get NUM_SLOTS_CC value (err=1)"));
  // Only the low byte of NUM_SLOTS is kept: 0x10A gives 0x0A.
  attr(kNumSlots, 0x10A);
  EXPECT_EQ(kavmodslot_get_max_slots(), 0x0Au);
  attr("ORDOKEY_CHASSIS_ATTRS_MAX_SLOTS_CC_STACK", 3);
  EXPECT_EQ(kavmodslot_get_max_stack_slots(), 3u);
  attr("ORDOKEY_CHASSIS_ATTRS_NUM_SLOTS_PFU", 0);
  // A PFU slot count of 0 gives FT slot 255, and front-panel port numbers are the logical port
  // plus one.
  EXPECT_EQ(kavmodslot_get_ft_slot(), 255u);
  EXPECT_EQ(kavmodslot_get_fp_port_from_logical_port(4), 5);
  EXPECT_EQ(kavmodslot_get_logical_port_from_fp_port(5), 4);
}

}  // namespace
