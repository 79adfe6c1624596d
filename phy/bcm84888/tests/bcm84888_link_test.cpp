// Link callins: speed by advertisement, the auto-speed mask, autoneg, duplex,
// jumbo, loopback, MDI crossover, speed and link status.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;
using T = ephy_callin_table;

// The three advertisement registers and the autoneg control register, all in device 7.
constexpr u16 kAna = 0xFFE4, kCtrl = 0xFFE9, kExt = 0x0020, kAnCtrl = 0x0000;
// Vendor register that set_loopback reads for the current speed; when reading it fails,
// set_loopback fails with the "get speed failed" trace.
constexpr u16 kLinkStatus = 0x4014;

// Adds advertisement helpers on top of the port fixture, which provides obj and p.
class Bcm84888Link : public Bcm84888Port {
 protected:
  // Advertisement words around the speed bits: every speed advertised, plus
  // bits the driver must keep (ana 0x0061, ctrl 0x0400 preferred master, ext 0x0001).
  void advertise_all() {
    kit.bus.set(p, 7, kAna, 0x01E1);
    kit.bus.set(p, 7, kCtrl, 0x0700);
    kit.bus.set(p, 7, kExt, 0x1181);
  }
  // Returns the words in the same order (ana, ctrl, ext) as the rows' expected advert vectors.
  std::vector<u16> advert() const {
    return {kit.bus.get(p, 7, kAna), kit.bus.get(p, 7, kCtrl), kit.bus.get(p, 7, kExt)};
  }
};

// Using the codes from SpeedFieldByRevision (2 100M, 3 1G, 4 10G, 8 2.5G, 9 5G), each code leaves
// exactly one speed bit. Code 2 keeps ana 0x0180, 3 keeps ctrl 0x0200, 4 keeps ext 0x1000, 8 keeps
// ext 0x0080 and 9 keeps ext 0x0100. All non-speed bits survive. Codes 1 and 5 are rejected.
TEST_F(Bcm84888Link, SetSpeedAdvertisesOneSpeedAndRestartsAutoneg) {
  struct Row {
    u32 code;
    dev_ephy_status status;
    std::vector<u16> advert;  // ana, ctrl, ext afterwards
  } rows[] = {
      {2, EPHY_OK, {0x01E1, 0x0400, 0x0001}},   {3, EPHY_OK, {0x0061, 0x0600, 0x0001}},
      {4, EPHY_OK, {0x0061, 0x0400, 0x1001}},   {8, EPHY_OK, {0x0061, 0x0400, 0x0081}},
      {9, EPHY_OK, {0x0061, 0x0400, 0x0101}},   {1, EPHY_FAIL, {0x01E1, 0x0700, 0x1181}},
      {5, EPHY_FAIL, {0x01E1, 0x0700, 0x1181}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    advertise_all();
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::set_speed, r.code), r.status);
    EXPECT_EQ(advert(), r.advert);
    if (r.status == EPHY_OK) {
      // A successful set_speed writes 0x1200 to 7.0000 exactly once to restart autoneg.
      EXPECT_EQ(kit.bus.writes_of(p, 7, kAnCtrl), std::vector<u16>{0x1200}) << "autoneg restarted";
    } else {
      // A rejected code writes nothing, yet ext was read once, so the three registers are read
      // before the code is checked.
      EXPECT_EQ(writes(obj), 0u);
      EXPECT_EQ(kit.bus.reads_of(p, 7, kExt), 1u) << "the three registers were read";
    }
  }
}

// Mask bits map to advertisement bits: 0x0008 100M, 0x0040 10G, and 0x0004 alone advertises
// nothing. 0x0568 advertises every speed but leaves ctrl bit 0x0100 clear, so 0x0700 becomes
// 0x0600.
TEST_F(Bcm84888Link, AutoSpeedMaskAndItsPostponementInLoopback) {
  struct Row {
    u32 mask;
    std::vector<u16> advert;
  } rows[] = {
      {0x0004, {0x0061, 0x0400, 0x0001}}, {0x0008, {0x01E1, 0x0400, 0x0001}},
      {0x0040, {0x0061, 0x0400, 0x1001}}, {0x0568, {0x01E1, 0x0600, 0x1181}},
      {0x0000, {0x0061, 0x0400, 0x0001}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mask);
    advertise_all();
    EXPECT_EQ(call(obj, &T::set_auto_speed_duplex, r.mask), EPHY_OK);
    EXPECT_EQ(advert(), r.advert);
    // The mask is stored in advt_speed exactly as given, including 0.
    EXPECT_EQ(ctx(obj)->advt_speed, r.mask);
  }
  // In loopback the mask is only recorded; leaving loopback applies it.
  advertise_all();
  // Forcing loopback makes set_auto_speed_duplex only record the mask; the empty log shows no
  // register was touched.
  ctx(obj)->loopback = 1;
  kit.bus.clear_log();
  EXPECT_EQ(call(obj, &T::set_auto_speed_duplex, 0x40u), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 set_auto_speed_duplex postponed in loopback for lpn 5"));
  link(false, 0);
  // Leaving loopback applies the recorded 0x40, which gives the same ext 0x1001 as the 0x0040 row
  // above.
  EXPECT_EQ(call(obj, &T::set_loopback, 0u), EPHY_OK);
  EXPECT_EQ(advert(), (std::vector<u16>{0x0061, 0x0400, 0x1001}));
  EXPECT_EQ(ctx(obj)->loopback, 0u);
}

// Field 4 (1G) loops back through bit 0x4000 of 7.FFE0. Every other field, including the UNCONFIG
// fields 0 and 5, uses bit 0x4000 of 3.0000.
TEST_F(Bcm84888Link, LoopbackBitBySpeedAndWhatTheLoopbackKeeps) {
  struct Row {
    u16 field;
    bool in_control;  // CONTROL_REG (1000M) rather than PCS_CONTROL_REG
  } rows[] = {{4, true}, {6, false}, {1, false}, {0, false}, {5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.field);
    link(true, r.field);
    advertise_all();
    // Known starting words let the test check that leaving loopback restores 3.0000 exactly.
    kit.bus.set(p, 3, 0x0000, 0x2040);
    kit.bus.set(p, 7, 0xFFE0, 0x1140);
    // With PoE applied on, entering loopback must save it in poe_saved and switch it off.
    ctx(obj)->poe_state = 1;
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::set_loopback, 1u), EPHY_OK);
    EXPECT_EQ(kit.bus.get(p, 7, 0xFFE0) & 0x4000, r.in_control ? 0x4000 : 0);
    EXPECT_EQ(kit.bus.get(p, 3, 0x0000) & 0x4000, r.in_control ? 0 : 0x4000);
    // With every speed advertised, the mask read back from the registers is 0x56C, which is 0x0568
    // plus 0x0004.
    EXPECT_EQ(ctx(obj)->advt_speed, 0x56C) << "the advertisement before the loopback";
    EXPECT_EQ(advert(), (std::vector<u16>{0x0061, 0x0400, 0x0001})) << "nothing advertised in loopback";
    EXPECT_EQ(ctx(obj)->poe_saved, 1u);
    EXPECT_EQ(ctx(obj)->poe_state, 0u);
    EXPECT_EQ(commands(obj), (std::vector<u16>{0x8037, 0x8026})) << "PoE off, USXGMII on";
    EXPECT_EQ(ctx(obj)->loopback, 1u);

    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::set_loopback, 0u), EPHY_OK);
    EXPECT_EQ(kit.bus.get(p, 7, 0xFFE0) & 0x4000, 0);
    EXPECT_EQ(kit.bus.get(p, 3, 0x0000), 0x2040);
    // The restore goes through the recorded mask, so ctrl comes back as 0x0600 rather than the
    // original 0x0700.
    EXPECT_EQ(advert(), (std::vector<u16>{0x01E1, 0x0600, 0x1181})) << "the recorded advertisement back";
    // PoE back on is postponed while the loopback bit is still set: armed for ten polls.
    EXPECT_EQ(ctx(obj)->poe_request, 1u);
    EXPECT_EQ(ctx(obj)->poe_delay, 10u);
    // Leaving loopback sends only the USXGMII command; PoE is re-armed instead of switched on.
    EXPECT_EQ(commands(obj), std::vector<u16>{0x8026});
  }
}

TEST_F(Bcm84888Link, LoopbackFailures) {
  // set_loopback fails when the speed cannot be read, and loopback stays 0.
  kit.bus.fail_reads(p, kDevVendor, kLinkStatus);
  EXPECT_EQ(call(obj, &T::set_loopback, 1u), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_loopback get speed failed"));
  EXPECT_EQ(ctx(obj)->loopback, 0u);
  link(true, 6);
  // A count of 0 lifts the link-status failure, as the later "get advt speed" trace shows, so the
  // second call gets past the speed read.
  kit.bus.fail_reads(p, kDevVendor, kLinkStatus, 0);
  kit.bus.fail_reads(p, 7, kExt, 12);
  kit.bus.clear_log();
  EXPECT_EQ(call(obj, &T::set_loopback, 1u), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_loopback get advt speed failed for lpn 5"));
  // The advertisement is read before anything is written, so a failed read leaves the chip
  // untouched.
  EXPECT_EQ(writes(obj), 0u);
}

// Later revisions take the 3-bit speed field from the link status register. Fields 0, 5 and 7 give
// 0xFFFFFFFF with an UNCONFIG trace, and the call still returns OK.
TEST_F(Bcm84888Link, SpeedFieldByRevision) {
  struct Row {
    u16 field;
    u32 code;
    const char* text;
  } rows[] = {{1, 8, "get_speed 2.5G"},    {2, 2, "get_speed 100M"},   {3, 9, "get_speed 5G"},
              {4, 3, "get_speed 1G"},      {6, 4, "get_speed 10G"},    {0, 0xFFFFFFFF, "UNCONFIG"},
              {5, 0xFFFFFFFF, "UNCONFIG"}, {7, 0xFFFFFFFF, "UNCONFIG"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.field);
    u32 speed = 0;
    link(false, r.field);
    EXPECT_EQ(call(obj, &T::get_speed, &speed), EPHY_OK);
    EXPECT_EQ(speed, r.code);
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.text));
  }
  // A0 reads the field from GLOBAL_STATUS.
  ctx(obj)->phy_id2 = 0;
  // With phy_id2 0 the field comes from GLOBAL_STATUS bits 4..2: 0x4000 | 4 << 2 = 0x4010, field
  // 4, code 3 (1G).
  kit.bus.set(p, kDevVendor, kGlobalStatus, 0x4000 | 4 << 2);
  u32 speed = 0;
  EXPECT_EQ(call(obj, &T::get_speed, &speed), EPHY_OK);
  EXPECT_EQ(speed, 3u);
  // A failed read returns FAIL and still sets speed to 0xFFFFFFFF.
  kit.bus.fail_reads(p, kDevVendor, kGlobalStatus);
  EXPECT_EQ(call(obj, &T::get_speed, &speed), EPHY_FAIL);
  EXPECT_EQ(speed, 0xFFFFFFFFu);
  EXPECT_EQ(call(obj, &T::get_speed, nullptr), EPHY_BAD_ARG);
}

TEST_F(Bcm84888Link, LinkChangeReprogramsThe1588BlockUnlessWarm) {
  // Later revision: register writes between select MAC and select LINE.
  link(true, 6);
  u32 up = 0;
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 1u);
  // On link up, 1.C600 gets 0xE004 then 0x0807, and 1.C6E2 gets 0x000C.
  EXPECT_EQ(kit.bus.writes_of(p, 1, 0xC600), (std::vector<u16>{0xE004, 0x0807}));
  EXPECT_EQ(kit.bus.writes_of(p, 1, 0xC6E2), std::vector<u16>{0x000C});
  EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, 0x4113), (std::vector<u16>{0x2004, 0x1002}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 get_link_status UP"));
  // get_link_status compares with link_up and reprograms only on a change, so a second poll with
  // the same state writes nothing.
  kit.bus.clear_log();
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(writes(obj), 0u) << "no change, no writes";
  link(false, 0);
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 0u);
  // On link down, 1.C600 gets 0x0804 and 1.C6E2 gets 0x0000.
  EXPECT_EQ(kit.bus.writes_of(p, 1, 0xC600), std::vector<u16>{0x0804});
  EXPECT_EQ(kit.bus.writes_of(p, 1, 0xC6E2), std::vector<u16>{0x0000});

  // A failing 1588 write keeps link_up, so the next poll tries again.
  link(true, 6);
  // One failing 1588 write makes the call return FAIL while up is still reported as 1. link_up
  // stays 0, so the next poll sees the change again and succeeds.
  kit.bus.fail_writes(p, 1, 0xC6E2, 1);
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_FAIL);
  EXPECT_EQ(up, 1u);
  EXPECT_EQ(ctx(obj)->link_up, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_link_status set PCH fail"));
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(ctx(obj)->link_up, 1u);

  // Warm: the change is taken without any write.
  obj->warm_init_done = 1;
  link(false, 0);
  kit.bus.clear_log();
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(ctx(obj)->link_up, 0u);
  EXPECT_EQ(writes(obj), 0u);
}

TEST_F(Bcm84888Link, A0ReprogramsThe1588BlockThroughTheFirmware) {
  // An A0 identifier makes the same values go through mailbox command 0xC020 instead of direct
  // writes. Data word 4 carries 0xE004, 0x0807 and 0x000C, matching the direct writes of later
  // revisions.
  ctx(obj)->phy_id2 = 0x5170;
  kit.bus.set(p, kDevVendor, kGlobalStatus, 0x4020);
  u32 up = 0;
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(commands(obj), (std::vector<u16>{0xC020, 0xC020, 0xC020}));
  EXPECT_EQ(data(obj, 1), (std::vector<u16>{0xD203, 0xD203, 0xD203}));
  EXPECT_EQ(data(obj, 2), (std::vector<u16>{0x8C00, 0x8C00, 0x8DC4}));
  EXPECT_EQ(data(obj, 4), (std::vector<u16>{0xE004, 0x0807, 0x000C}));
  EXPECT_TRUE(kit.bus.writes_of(p, kDevVendor, 0x4110).empty()) << "no select on A0";
  // A failed command: its own trace, the PCH trace, link_up unchanged.
  kit.bus.on_write(p, kDevVendor, kCmd, [](const phykit::MdioAccess&) {});
  kit.bus.set(p, kDevVendor, kCmdStatus, 0x0008);
  kit.bus.set(p, kDevVendor, kGlobalStatus, 0x4000);
  EXPECT_EQ(call(obj, &T::get_link_status, &up), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 enable_pch set 1588 slice fail"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_link_status clear PCH fail"));
  EXPECT_EQ(ctx(obj)->link_up, 1u);
}

TEST_F(Bcm84888Link, AutonegDuplexJumboMdixAndIsolation) {
  // set_autoneg only ever enables.
  struct Row {
    u32 arg;
    u16 before;
    std::vector<u16> writes;
  } rows[] = {{0, 0x0000, {}}, {2, 0x0000, {}}, {1, 0x1000, {}}, {1, 0x0040, {0x1040}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.arg);
    kit.bus.set(p, 7, kAnCtrl, r.before);
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::set_autoneg, r.arg), EPHY_OK);
    EXPECT_EQ(kit.bus.writes_of(p, 7, kAnCtrl), r.writes);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 set_autoneg ON"));
  u32 enabled = 0;
  // 7.0000 now holds 0x1040, so get_autoneg reports 1.
  EXPECT_EQ(call(obj, &T::get_autoneg, &enabled), EPHY_OK);
  EXPECT_EQ(enabled, 1u);
  EXPECT_EQ(call(obj, &T::get_autoneg, nullptr), EPHY_BAD_ARG);

  kit.bus.clear_log();
  // Only full duplex (2) is accepted, and neither call writes the chip.
  EXPECT_EQ(call(obj, &T::set_duplex, 1u), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_duplex HALF failed"));
  EXPECT_EQ(call(obj, &T::set_duplex, 2u), EPHY_OK);
  EXPECT_EQ(writes(obj), 0u);

  // Any nonzero jumbo value sends data word 1; zero sends 0; both go through command 0x801D.
  EXPECT_EQ(call(obj, &T::set_jumbo, 7u), EPHY_OK);
  EXPECT_EQ(call(obj, &T::set_jumbo, 0u), EPHY_OK);
  EXPECT_EQ(commands(obj), (std::vector<u16>{0x801D, 0x801D}));
  EXPECT_EQ(data(obj, 1), (std::vector<u16>{1, 0}));

  kit.bus.set(p, 7, 0xFFF0, 0x0001);
  kit.bus.set(p, 7, 0xFFFE, 0x0002);
  // set_auto_MDIX(0) sets 0x4000 in 7.FFF0 and 0x0080 in 7.FFFE; set_auto_MDIX(1) clears both,
  // leaving the other bits.
  EXPECT_EQ(call(obj, &T::set_auto_MDIX, 0u), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFF0), 0x4001);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFFE), 0x0082);
  EXPECT_EQ(call(obj, &T::set_auto_MDIX, 1u), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFF0), 0x0001);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFFE), 0x0002);

  // disable_link and enable_link set and clear the isolation bit 0x8000 of vendor 0x401A.
  EXPECT_EQ(call(obj, &T::disable_link), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x401A) & 0x8000, 0x8000);
  EXPECT_EQ(call(obj, &T::enable_link), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x401A) & 0x8000, 0);
  // With vendor 0x400E at 0x0002, enable_link fails with an error trace.
  kit.bus.set(p, kDevVendor, 0x400E, 0x0002);
  EXPECT_EQ(call(obj, &T::enable_link), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 enable_link fail"));
}

TEST_F(Bcm84888Link, AutonegRestartWaitsForTheRestartBitAndSkipsWhileWarm) {
  EXPECT_EQ(call(obj, &T::restart_autoneg), EPHY_OK);
  // A normal restart writes 0x1200 to 7.0000 once.
  EXPECT_EQ(kit.bus.writes_of(p, 7, kAnCtrl), std::vector<u16>{0x1200});
  // A restart bit that never clears: 20 polls 50 ms apart, then 4.
  kit.bus.on_write(p, 7, kAnCtrl, [](const phykit::MdioAccess&) {});
  u64 before = kit.clock.slept_us();
  EXPECT_EQ(call(obj, &T::restart_autoneg), EPHY_FAIL);
  // 20 polls 50 000 us apart add up to 1 000 000 us of sleep before failing.
  EXPECT_EQ(kit.clock.slept_us() - before, 20u * 50000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 autoneg fail"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 restart_autoneg fail"));
  obj->warm_init_done = 1;
  kit.bus.clear_log();
  // After warm init, restart_autoneg returns OK without any bus access.
  EXPECT_EQ(obj->chip_callins->restart_autoneg(obj), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
}

}  // namespace
}  // namespace bcm84888_test
