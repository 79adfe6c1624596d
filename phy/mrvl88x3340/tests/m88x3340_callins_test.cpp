// The callins with chip work: speed and duplex tables, the link paths, PoE,
// EEE, interrupts, MDIX, LEDs, loopback and the register dumps.
#include "m88x3340_fixture.h"
#include "selva_test.h"

namespace m88x3340_test {
namespace {

// Fixture for the callins that touch the chip: each case attaches a port with at() and drives it
// through call(), with library answers and kit.bus registers set up first.
class M88x3340Callins : public M88x3340Port {
 protected:
  // Counts the mtdSoftwareReset calls in the library stub's log, so a case can tell whether a
  // callin reset the PHY.
  size_t resets() const { return mtdtest::calls_of("mtdSoftwareReset").size(); }
};

TEST_F(M88x3340Callins, AutonegIdentityAndRestart) {
  at(kId3340);
  // 7.0x0000 = 0x3200 has bits 13, 12 and 9 set; 1.0x0002 supplies the upper half of the PHY id.
  kit.bus.set(p, 7, 0x0000, 0x3200);
  kit.bus.set(p, 1, 0x0002, 0x002B);
  u32 v = 0;
  // get_autoneg reports bit 12 in place, so 0x3200 gives 0x1000 rather than 1.
  EXPECT_EQ(call(obj, &T::get_autoneg, &v), 0u);
  EXPECT_EQ(v, 0x1000u) << "the bit in place";
  // Clearing bit 12 alone turns 0x3200 into 0x2200.
  EXPECT_EQ(call(obj, &T::set_autoneg, 0u), 0u);
  EXPECT_EQ(kit.bus.get(p, 7, 0), 0x2200);
  // Bit 9 is already set in 0x2200, so the value stays; what this shows is that restart leaves bit
  // 12 clear.
  EXPECT_EQ(call(obj, &T::restart_autoneg), 0u);
  EXPECT_EQ(kit.bus.get(p, 7, 0), 0x2200);
  // The id is 1.0x0002 in the upper 16 bits and 1.0x0003 in the lower: 0x002B << 16 | 0x09AC =
  // 0x002B09AC.
  EXPECT_EQ(call(obj, &T::get_phy_id, &v), 0u);
  EXPECT_EQ(v, 0x002B09ACu);
  ephy_phy_info info{};
  EXPECT_EQ(call(obj, &T::get_phy_info, &info), 0u);
  EXPECT_STREQ(info.text, "M88X3340");
  EXPECT_EQ(info.one_a + info.one_b, 2u);
  // A null output is refused with 4 and an error trace instead of being written through.
  EXPECT_EQ(call(obj, &T::get_phy_info, static_cast<ephy_phy_info*>(nullptr)), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, ": no space for phy_info"));
  EXPECT_EQ(call(obj, &T::get_autoneg, static_cast<u32*>(nullptr)), 4u);
}

// Speed bits of the T-unit to the speed code and the duplex, by PHY type and
// interface kind: half duplex only on a 88X3580 of kind 7 below 1G.
TEST_F(M88x3340Callins, SpeedBitsToCodeAndDuplex) {
  // One row per single speed bit: the speed code it maps to, and the duplex on a 88X3340 and on a
  // 88X3580 of interface kind 7.
  struct Row {
    u16 bits;
    s32 code;
    u32 duplex_3340, duplex_3580_kind7;
  };
  // Codes pair up by rate: 0x0001/0x0002 and 0x0080/0x0100 give 1, 0x0004/0x0008 and 0x0200/0x0400
  // give 2, 0x0040 gives 4, 0x0800 gives 8 and 0x1000 gives 9; the 88X3340 reports full (2) for
  // every bit.
  const Row rows[] = {
      {0x0001, 1, 2, 1}, {0x0002, 1, 2, 2}, {0x0004, 2, 2, 1}, {0x0008, 2, 2, 2}, {0x0010, 3, 2, 2},
      {0x0020, 3, 2, 2}, {0x0040, 4, 2, 2}, {0x0080, 1, 2, 1}, {0x0100, 1, 2, 2}, {0x0200, 2, 2, 1},
      {0x0400, 2, 2, 2}, {0x0800, 8, 2, 2}, {0x1000, 9, 2, 2},
  };
  for (u16 id : {kId3340, kId3580}) {
    for (u32 kind : {0u, 7u}) {
      mtd_test_reset();
      // Emptying the table after mtd_test_reset makes at() attach a fresh object for each type and
      // kind.
      std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
      at(id, kind);
      for (const Row& r : rows) {
        // This answer serves both get_speed and get_duplex below, each of which reads mtdIsBaseTUp
        // for port 5.
        mtdtest::answer("mtdIsBaseTUp", 5, 0, {r.bits, 1}, 2);
        u32 speed = 0, duplex = 0;
        EXPECT_EQ(call(obj, &T::get_speed, &speed), 0u);
        EXPECT_EQ(static_cast<s32>(speed), r.code) << std::hex << r.bits;
        EXPECT_EQ(call(obj, &T::get_duplex, &duplex), 0u);
        // Only a 88X3580 of kind 7 reports half duplex (1), for 0x0001, 0x0004, 0x0080 and 0x0200.
        const bool half_capable = id == kId3580 && kind == 7;
        EXPECT_EQ(duplex, half_capable ? r.duplex_3580_kind7 : r.duplex_3340)
            << std::hex << r.bits << " " << id;
      }
    }
  }
  // 0x0003 sets two bits at once, which no row covers: the speed code is -1, while get_duplex
  // fails with 4 and clears its output.
  mtdtest::answer("mtdIsBaseTUp", 5, 0, {0x0003, 1}, 2);
  u32 speed = 0, duplex = 9;
  EXPECT_EQ(call(obj, &T::get_speed, &speed), 0u);
  EXPECT_EQ(static_cast<s32>(speed), -1) << "bits the driver does not know";
  EXPECT_EQ(call(obj, &T::get_duplex, &duplex), 4u);
  EXPECT_EQ(duplex, 0u);
  // A library failure under get_speed turns into 4.
  mtdtest::fail("mtdIsBaseTUp");
  EXPECT_EQ(call(obj, &T::get_speed, &speed), 4u);
}

// A revision-3 88X3340 without a forced speed reads the autoneg resolution.
TEST_F(M88x3340Callins, SpeedSourceByIdentifierAndForcedSpeed) {
  // Which library call get_speed takes its bits from, by identifier and by what mtdGetForcedSpeed
  // reports.
  struct Row {
    u16 id;
    bool forced;
    bool forced_fails;
    const char* source;
  };
  // Only the revision-3 identifier without a forced speed uses the autoneg resolution, and a
  // failing forced-speed read counts as not forced; the other rows use mtdIsBaseTUp.
  const Row rows[] = {{kId3340Rev3, false, false, "mtdGetAutonegSpeedDuplexResolution"},
                      {kId3340Rev3, false, true, "mtdGetAutonegSpeedDuplexResolution"},
                      {kId3340Rev3, true, false, "mtdIsBaseTUp"},
                      {kId3340, false, false, "mtdIsBaseTUp"}};
  for (const Row& r : rows) {
    at(r.id);
    mtd_test_reset();
    // Marking the record loaded keeps get_speed from loading the library, so the log holds only
    // the calls of interest.
    ctx(obj)->mtd.loaded = 1;
    mtdtest::answer("mtdGetForcedSpeed", 5, r.forced_fails ? 1 : 0, {r.forced ? 1u : 0u, 0}, 2);
    // Only the expected source answers 0x0800, so code 8 proves that source was used.
    mtdtest::answer(r.source, 5, 0, {0x0800, 1});
    u32 speed = 0;
    EXPECT_EQ(call(obj, &T::get_speed, &speed), 0u);
    EXPECT_EQ(speed, 8u) << r.source;
    // Failing just that source makes the whole callin answer 4.
    mtdtest::fail(r.source, 5);
    EXPECT_EQ(call(obj, &T::get_speed, &speed), 4u);
    // Destroying the object and emptying slot 5 lets the next row's at() attach anew.
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
}

TEST_F(M88x3340Callins, SetSpeedByDuplex) {
  struct Row {
    u16 id;
    u16 now;      // the speed bits the duplex is read from
    u16 enabled;  // what the library has enabled
    u32 speed;
    dev_ephy_status result;
    std::vector<std::string> ops;
    std::vector<u32> enable_args;
  };
  // The duplex comes from the current bits (0x0040 is full): code 2 enables 0x0008 and code 8
  // enables 0x0800, each followed by a soft reset; a mask already enabled changes nothing; a
  // 88X3580 forces the speed before enabling; code 5 is refused with 4.
  const Row rows[] = {
      {kId3340, 0x0040, 0x0040, 2, 0, {"mtdEnableSpeeds", "mtdSoftwareReset"}, {0x0008, 1}},
      {kId3340, 0x0040, 0x0040, 8, 0, {"mtdEnableSpeeds", "mtdSoftwareReset"}, {0x0800, 1}},
      {kId3340, 0x0008, 0x0008, 2, 0, {}, {}},  // already enabled: no reset
      {kId3580, 0x0040, 0x0040, 1, 0, {"mtdForceSpeed", "mtdEnableSpeeds", "mtdSoftwareReset"}, {0x0002, 1}},
      {kId3340, 0x0040, 0x0040, 5, 4, {}, {}},
  };
  for (const Row& r : rows) {
    at(r.id);
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    mtdtest::answer("mtdIsBaseTUp", 5, 0, {r.now, 1});
    mtdtest::answer("mtdGetSpeedsEnabled", 5, 0, {r.enabled});
    EXPECT_EQ(call(obj, &T::set_speed, r.speed), r.result) << r.speed;
    std::vector<std::string> ops;
    // Only the calls that change the chip are compared, in order; reads are left out.
    for (const std::string& op : mtdtest::ops()) {
      if (op == "mtdForceSpeed" || op == "mtdEnableSpeeds" || op == "mtdSoftwareReset") ops.push_back(op);
    }
    EXPECT_EQ(ops, r.ops) << r.speed;
    if (!r.enable_args.empty()) {
      EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdEnableSpeeds").at(0)), r.enable_args);
    }
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  // After the loop the log holds only the refused row, which must not have forced a speed either.
  EXPECT_EQ(mtdtest::calls_of("mtdForceSpeed").size(), 0u);
}

TEST_F(M88x3340Callins, SetDuplexKeepsTheSpeed) {
  struct Row {
    u16 id;
    u16 enabled;
    u32 duplex;
    const char* op;  // null: nothing changed
    u16 mask;
  };
  // The enabled rate is kept and only its duplex changes: 100M full (0x0008) asked for full
  // enables both 100M bits 0x000C, asked for half enables 0x0004; 10G has no half, so nothing is
  // written; a 88X3580 forces the new bits instead.
  const Row rows[] = {
      {kId3340, 0x0008, 2, "mtdEnableSpeeds", 0x000C},  // 100M full: both 100M modes
      {kId3340, 0x0008, 1, "mtdEnableSpeeds", 0x0004},
      {kId3340, 0x0001, 2, "mtdEnableSpeeds", 0x0002},  // 10M full
      {kId3340, 0x0020, 1, "mtdEnableSpeeds", 0x0010},
      {kId3340, 0x0040, 1, nullptr, 0},  // 10G stays full
      {kId3340, 0x000C, 2, nullptr, 0},  // already so
      {kId3580, 0x0008, 1, "mtdForceSpeed", 0x0200},
      {kId3580, 0x0001, 2, "mtdForceSpeed", 0x0100},
  };
  for (const Row& r : rows) {
    at(r.id);
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    mtdtest::answer("mtdGetSpeedsEnabled", 5, 0, {r.enabled});
    EXPECT_EQ(call(obj, &T::set_duplex, r.duplex), 0u);
    if (r.op) {
      const auto calls = mtdtest::calls_of(r.op);
      ASSERT_EQ(calls.size(), 1u) << r.op << " " << std::hex << r.enabled;
      EXPECT_EQ(calls[0].args[0], r.mask) << std::hex << r.enabled;
      // Each change is followed by exactly one soft reset.
      EXPECT_EQ(resets(), 1u);
    } else {
      EXPECT_TRUE(mtdtest::calls_of("mtdEnableSpeeds").empty());
      EXPECT_EQ(resets(), 0u);
    }
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  at(kId3340);
  // 0x0048 enables two rates at once, so there is no single speed to keep and the callin fails.
  mtdtest::answer("mtdGetSpeedsEnabled", 5, 0, {0x0048});
  EXPECT_EQ(call(obj, &T::set_duplex, 2u), 4u) << "a mix of speeds";
}

TEST_F(M88x3340Callins, AdvertisedSpeeds) {
  struct Row {
    u16 id;
    u32 kind;
    u32 host_mask;
    u16 mtd_mask;
    bool fast_retrain, reset;
  };
  // Host masks to library masks: 0x56F becomes 0x186F on a 88X3340 but 0x002F on a 88X3580 of kind
  // 7; 0x400 becomes 0x0800 on a 88X3540, and 0x100 becomes 0x1000 on a 88X3580.
  const Row rows[] = {
      {kId3340, 0, 0x56F, 0x186F, false, false},
      {kId3540, 0, 0x400, 0x0800, true, false},
      {kId3580, 0, 0x100, 0x1000, true, true},
      {kId3580, 7, 0x56F, 0x002F, true, true},
  };
  for (const Row& r : rows) {
    at(r.id, r.kind);
    // 7.0x0020 starts at 0x00FF so cleared bits show; 7.0x0000 starts with only bit 12 so the
    // restart bit 9 shows.
    kit.bus.set(p, 7, 0x0020, 0x00FF);
    kit.bus.set(p, 7, 0x0000, 0x1000);
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    EXPECT_EQ(call(obj, &T::set_auto_speed_duplex, r.host_mask), 0u);
    EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdEnableSpeeds").at(0)), (std::vector<u32>{r.mtd_mask, 1}));
    // On the 88X3540 and 88X3580, bits 6:5 of 7.0x0020 are cleared: 0x00FF becomes 0x009F.
    EXPECT_EQ(kit.bus.get(p, 7, 0x0020), r.fast_retrain ? 0x009F : 0x00FF);
    EXPECT_EQ(kit.bus.get(p, 7, 0x0000), 0x1200) << "autoneg restarted";
    // Only the 88X3580 rows soft-reset.
    EXPECT_EQ(resets(), r.reset ? 1u : 0u);
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
}

// Link state: the revision-3 path keeps the resolution in last_speed; the
// T-unit path reads again on a drop and resets a 88X3580 with an autoneg error.
TEST_F(M88x3340Callins, LinkPaths) {
  at(kId3340Rev3);
  struct Step {
    u16 resolution;
    u32 up;
  };
  // On the revision-3 path, 0x0040 reads up twice, a switch to 0x0800 reads down once and up the
  // next time, and 0 reads down; last_speed and link_state follow every call.
  for (const Step& s : {Step{0x0040, 1}, Step{0x0040, 1}, Step{0x0800, 0}, Step{0x0800, 1}, Step{0, 0}}) {
    mtdtest::answer("mtdGetAutonegSpeedDuplexResolution", 5, 0, {s.resolution});
    u32 up = 9;
    EXPECT_EQ(call(obj, &T::get_link_status, &up), 0u);
    EXPECT_EQ(up, s.up) << std::hex << s.resolution;
    EXPECT_EQ(ctx(obj)->last_speed, s.resolution);
    EXPECT_EQ(ctx(obj)->link_state, s.up);
  }

  // On a 88X3580 the link comes from mtdIsBaseTUp, and its speed bits go to last_speed.
  at(kId3580);
  mtdtest::answer("mtdIsBaseTUp", 5, 0, {0x0040, 1});
  u32 up = 0;
  EXPECT_EQ(call(obj, &T::get_link_status, &up), 0u);
  EXPECT_EQ(up, 1u);
  EXPECT_EQ(ctx(obj)->last_speed, 0x0040);
  // A drop: read again, still down; autoneg error bit set: reset.
  kit.bus.set(p, 3, 0x8011, 0x8000);
  // The port was up, so a down answer is read a second time (three calls in all); with bit 15 of
  // 3.0x8011 set, the callin also soft-resets once and traces.
  mtdtest::answer("mtdIsBaseTUp", 5, 0, {0, 0}, 2);
  EXPECT_EQ(call(obj, &T::get_link_status, &up), 0u);
  EXPECT_EQ(up, 0u);
  EXPECT_EQ(mtdtest::calls_of("mtdIsBaseTUp").size(), 3u);
  EXPECT_EQ(resets(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "Auto-neg error, reset"));
  // Down before: no second read; the second read's failure answers 4.
  EXPECT_EQ(call(obj, &T::get_link_status, &up), 0u);
  // With link_state already down, one read suffices, bringing the count to four.
  EXPECT_EQ(mtdtest::calls_of("mtdIsBaseTUp").size(), 4u);
  // Forcing link_state up makes the next down answer trigger the second read, which fails and
  // turns the callin's answer into 4.
  ctx(obj)->link_state = 1;
  mtdtest::answer("mtdIsBaseTUp", 5, 0, {0, 0});
  mtdtest::fail("mtdIsBaseTUp", 5);
  EXPECT_EQ(call(obj, &T::get_link_status, &up), 4u);
}

TEST_F(M88x3340Callins, InterruptMasksOn3_8010) {
  at(kId3340);
  kit.bus.set(p, 3, 0x8010, 0x0001);
  // Enabling 0x5 sets the mask and the bits 0x4400 as well: 0x0001 | 0x0005 | 0x4400 = 0x4405.
  EXPECT_EQ(call(obj, &T::enable_interrupt, 0x5u), 0u);
  EXPECT_EQ(kit.bus.get(p, 3, 0x8010), 0x4405) << "the mask ORed in as well";
  // Disabling 0x4 clears bit 14 (0x4000) and not bit 2, leaving 0x0405.
  EXPECT_EQ(call(obj, &T::disable_interrupt, 0x4u), 0u);
  EXPECT_EQ(kit.bus.get(p, 3, 0x8010), 0x0405);
  // Bit 10 of 3.0x8011 set reads back as status 1.
  kit.bus.set(p, 3, 0x8011, 0x0400);
  u32 status = 9;
  EXPECT_EQ(call(obj, &T::get_interrupt_status, &status), 0u);
  EXPECT_EQ(status, 1u);
}

TEST_F(M88x3340Callins, AutoMdixResetsOnlyOnAChange) {
  struct Row {
    u16 before;
    u32 on;
    u16 after;
    size_t resets;
  };
  // In 3.0x8000, bits 6:5 at 0x0060 mean auto MDIX on and 0x0020 off; asking for the state already
  // there writes nothing and skips the reset, while any change costs one soft reset.
  for (const Row& r : {Row{0x0060, 1, 0x0060, 0}, Row{0x0020, 0, 0x0020, 0}, Row{0x0020, 1, 0x0060, 1},
                       Row{0x0060, 0, 0x0020, 1}, Row{0x0000, 1, 0x0060, 1}}) {
    at(kId3340);
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    kit.bus.set(p, 3, 0x8000, r.before);
    EXPECT_EQ(call(obj, &T::set_auto_MDIX, r.on), 0u);
    EXPECT_EQ(kit.bus.get(p, 3, 0x8000), r.after);
    EXPECT_EQ(resets(), r.resets) << std::hex << r.before << " " << r.on;
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "auto MDIX already enabled, no updating needed"));
}

TEST_F(M88x3340Callins, PoeTouchesTheChipOncePerChange) {
  struct Row {
    u16 id;
    std::vector<u32> requests;
    size_t writes;
  };
  // Writes to 1.0xC034 count changes only: on a 88X3540, off, off, on, on makes two writes; a
  // 88X3340 never writes; 2 counts as on; on straight after init writes nothing.
  const Row rows[] = {
      {kId3540, {0, 0, 1, 1}, 2},
      {kId3340, {0, 1, 0}, 0},
      {kId3540, {2, 0}, 1},  // 2: remembered as on, nothing touched
      {kId3540, {1}, 0},     // on after init already
  };
  for (const Row& r : rows) {
    at(r.id);
    for (u32 on : r.requests) EXPECT_EQ(call(obj, &T::set_poe, on), 0u);
    EXPECT_EQ(kit.bus.writes_of(p, 1, 0xC034).size(), r.writes);
    // dte_off ends at 1 exactly when the last request was off.
    EXPECT_EQ(ctx(obj)->dte_off, r.requests.back() == 0 ? 1 : 0);
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  at(kId3540);
  // Bit 13 of 1.0xC035 set reads as detected.
  kit.bus.set(p, 1, 0xC035, 0x2000);
  u32 detected = 9;
  EXPECT_EQ(call(obj, &T::get_poe_status, &detected), 0u);
  EXPECT_EQ(detected, 1u);
  EXPECT_EQ(call(obj, &T::set_poe, 0u), 0u);
  // Once detection is off, get_poe_status answers 0 without reading 1.0xC035.
  EXPECT_EQ(call(obj, &T::get_poe_status, &detected), 0u);
  EXPECT_EQ(detected, 0u) << "not read while detection is off";
  dev_ephy_obj bare{};
  // An object without a driver context makes both PoE callins answer 5.
  EXPECT_EQ(m88x3340::set_poe(&bare, 1), 5u);
  EXPECT_EQ(m88x3340::get_poe_status(&bare, &detected), 5u);
}

TEST_F(M88x3340Callins, EeeThroughTheLibrary) {
  at(kId3340);
  // The status bits come from four library reads; the failing mtdGetTxLPIIndication is traced, but
  // the callin still answers 0 with the bits of the other three.
  mtdtest::answer("mtdGetLPIStatus", 5, 0, {0x0001, 0x0006});
  mtdtest::answer("mtdGetRxLPIIndication", 5, 0, {1});
  mtdtest::answer("mtdGetTxLPIReceived", 5, 0, {1});
  mtdtest::answer("mtdGetTxLPIIndication", 5, 1, {});
  u32 status = 0;
  EXPECT_EQ(call(obj, &T::get_eee_status, &status), 0u);
  EXPECT_EQ(status, 0x04u | 0x20u | 0x1u | 0x2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed on mtdGetTxLPIIndication"));
  mtdtest::fail("mtdGetLPIStatus");
  EXPECT_EQ(call(obj, &T::get_eee_status, &status), 4u);

  mtdtest::answer("mtdGetEEESupported", 5, 0, {0x007E});
  mtdtest::answer("mtdGetAdvert_EEE", 5, 0, {0x003E});
  mtdtest::answer("mtdGetLP_Advert_EEE", 5, 0, {0x0012});
  // The fields start at 9, so each one is shown to be written.
  ephy_eee_capability cap{9, 9, 9};
  EXPECT_EQ(call(obj, &T::get_eee_capability, &cap), 0u);
  EXPECT_EQ(cap.capability, 0x7Eu) << "unconverted";
  // The advertisement words are converted (0x3E to 0xC7, 0x12 to 0x41) while the supported word is
  // passed through.
  EXPECT_EQ(cap.local_advert, 0xC7u);
  EXPECT_EQ(cap.partner_advert, 0x41u);

  struct Row {
    u32 mask;
    u32 kind;
    const char* failing;
    dev_ephy_status result;
    std::vector<std::vector<u32>> adverts;
    bool wake_reg_write;
  };
  // Enabling (mask 1) advertises 0x3C, or 0x06 on kind 7; if mtdEeeBufferConfig then fails, the
  // advertisement is withdrawn with 0 and the callin answers 4; disabling advertises 0 and writes
  // 7.0x003E, even when that advert fails.
  const Row rows[] = {
      {1, 0, nullptr, 0, {{0x3C, 1}}, false},
      {1, 7, nullptr, 0, {{0x06, 1}}, false},
      {1, 0, "mtdEeeBufferConfig", 4, {{0x3C, 1}, {0, 1}}, false},  // withdrawn again
      {0, 0, nullptr, 0, {{0, 1}}, true},
      {0, 0, "mtdAdvert_EEE", 4, {{0, 1}}, true},
  };
  for (const Row& r : rows) {
    mtd_test_reset();
    ctx(obj)->intf_kind = r.kind;
    // Clearing the bus log leaves only this row's writes to 7.0x003E to count.
    kit.bus.clear_log();
    if (r.failing) mtdtest::fail(r.failing, 5);
    ephy_eee_settings settings{0, r.mask};
    EXPECT_EQ(call(obj, &T::set_eee_settings, &settings), r.result);
    std::vector<std::vector<u32>> adverts;
    for (const mtd_test_call& c : mtdtest::calls_of("mtdAdvert_EEE")) adverts.push_back(mtdtest::args(c));
    EXPECT_EQ(adverts, r.adverts);
    EXPECT_EQ(kit.bus.writes_of(p, 7, 0x003E).size(), r.wake_reg_write ? 1u : 0u);
  }
  u16 count = 9;
  mtdtest::answer("mtdWakeErrorCount", 5, 0, {17});
  EXPECT_EQ(call(obj, &T::get_eee_counter, &count), 0u);
  EXPECT_EQ(count, 17);
}

TEST_F(M88x3340Callins, LedModes) {
  at(kId3340);
  struct Row {
    u32 led, mode;
    u16 reg, before, after;
  };
  // Each row writes one LED's register in MMD 31 from a known start: LED 0 uses 0xF020 and LED 1
  // uses 0xF021, and bits outside the field survive (0xFFFF with mode 5 gives 0xE1FF).
  for (const Row& r : {Row{0, 5, 0xF020, 0xFFFF, 0xE1FF}, Row{1, 5, 0xF021, 0x0000, 0x01B8},
                       Row{0, 0, 0xF020, 0xFFFF, 0xE007}, Row{1, 1, 0xF021, 0x0000, 0x00B8},
                       Row{0, 9, 0xF020, 0x0000, 0x0008}}) {
    kit.bus.set(p, 31, r.reg, r.before);
    EXPECT_EQ(call(obj, &T::set_led_mode, r.led, r.mode), 0u);
    EXPECT_EQ(kit.bus.get(p, 31, r.reg), r.after) << r.led << "/" << r.mode;
  }
  // Only LEDs 0 and 1 exist; LED 2 answers 4.
  EXPECT_EQ(call(obj, &T::set_led_mode, 2u, 0u), 4u);
}

TEST_F(M88x3340Callins, RegisterDumpsByType) {
  struct Row {
    u16 id;
    u32 count;
    const char* last;
    u16 last_mmd, last_reg;
  };
  // The 88X3540 dump has 30 entries ending at 4.0xF0A6 and the 88X3340 dump has 33 ending at
  // 4.0xF039; the last entry's value is set beforehand to check where it lands.
  for (const Row& r :
       {Row{kId3540, 30, "USXGMII AN base page", 4, 0xF0A6}, Row{kId3340, 33, "PRBS RX Err 3", 4, 0xF039}}) {
    at(r.id);
    kit.bus.set(p, r.last_mmd, r.last_reg, 0x1234);
    u32 count = 0;
    void *names = nullptr, *regs = nullptr, *values = nullptr;
    EXPECT_EQ(call(obj, &T::get_phy_data, &count, &names, &regs, &values), 0u);
    ASSERT_EQ(count, r.count);
    // Names sit in 64-byte slots, the register array keeps only the low byte of each address, and
    // values are 16-bit; the caller frees all three with dev_free.
    EXPECT_STREQ(static_cast<char*>(names) + (count - 1) * 64, r.last);
    EXPECT_EQ(static_cast<u8*>(regs)[count - 1], r.last_reg & 0xFF);
    EXPECT_EQ(static_cast<u16*>(values)[count - 1], 0x1234);
    dev_free(names);
    dev_free(regs);
    dev_free(values);
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  at(kId3340);
  EXPECT_EQ(kit.bus.reads_of(p, 7, 0x8010), 0u);
  u32 count = 0;
  void *names = nullptr, *regs = nullptr, *values = nullptr;
  // A read failure on 7.0x8011 makes the dump answer 4 and leave count and pointers empty, after
  // 7.0x8010 was read once.
  kit.bus.fail_reads(p, 7, 0x8011);
  EXPECT_EQ(call(obj, &T::get_phy_data, &count, &names, &regs, &values), 4u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(kit.bus.reads_of(p, 7, 0x8010), 1u) << "the interrupt enable read on MMD 7";
}

TEST_F(M88x3340Callins, DeepLoopbackWithTheUsxgmiiOverride) {
  struct Row {
    u32 kind;
    u16 speed, link;
    u32 on;
    u16 f0a1;  // after
  };
  // The USXGMII override applies only on kind 7 with the link down and speed bits 0: on sets bits
  // 11:8 to 0xA (0x0F55 becomes 0x0A55) and off sets them to 0x3 (0x0355); other rows leave
  // 0x0F55.
  for (const Row& r : {Row{7, 0, 0, 1, 0x0A55}, Row{7, 0, 0, 0, 0x0355}, Row{7, 0x40, 1, 1, 0x0F55},
                       Row{0, 0, 0, 1, 0x0F55}}) {
    at(kId3540, r.kind);
    kit.bus.set(p, 4, 0xF0A1, 0x0F55);
    mtdtest::answer("mtdIsBaseTUp", 5, 0, {r.speed, r.link});
    const u64 slept = kit.clock.slept_us();
    EXPECT_EQ(call(obj, &T::set_loopback, r.on), 0u);
    EXPECT_EQ(kit.bus.get(p, 4, 0xF0A1), r.f0a1);
    const bool override = r.f0a1 != 0x0F55;
    // The override adds 500 ms to the 200 ms loopback wait.
    EXPECT_EQ(kit.clock.slept_us() - slept, override ? 700000u : 200000u);
    // mtdSetTunitDeepMacLoopback gets the T-unit speed bits and the on flag.
    EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdSetTunitDeepMacLoopback").back()),
              (std::vector<u32>{r.speed, r.on}));
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
}

TEST_F(M88x3340Callins, LinkPowerAndDownshift) {
  at(kId3340);
  kit.bus.set(p, 1, 0x0000, 0x2040);
  // disable_link sets bit 11 of 1.0x0000 and enable_link clears it; each does one soft reset, two
  // in all.
  EXPECT_EQ(call(obj, &T::disable_link), 0u);
  EXPECT_EQ(kit.bus.get(p, 1, 0x0000) & 0x0800, 0x0800);
  EXPECT_EQ(call(obj, &T::enable_link), 0u);
  EXPECT_EQ(kit.bus.get(p, 1, 0x0000) & 0x0800, 0);
  EXPECT_EQ(resets(), 2u);
  // When mtdPutTunitInLowPowerMode fails, disable_link answers 4 without a reset.
  mtdtest::fail("mtdPutTunitInLowPowerMode");
  EXPECT_EQ(call(obj, &T::disable_link), 4u);
  EXPECT_EQ(resets(), 2u);

  // Downshift on sets bit 4 of 1.0xC034; bit 1 of 1.0xC035 reads back as status 1.
  EXPECT_EQ(call(obj, &T::set_downshift, 1u), 0u);
  EXPECT_EQ(kit.bus.get(p, 1, 0xC034) & 0x0010, 0x0010);
  kit.bus.set(p, 1, 0xC035, 0x0002);
  u32 out = 0;
  EXPECT_EQ(call(obj, &T::get_downshift_status, &out), 0u);
  EXPECT_EQ(out, 1u);
}

}  // namespace
}  // namespace m88x3340_test
