// Module set-up by type, FEC and autonegotiation; emphasis and polarity by
// FRU; module power; link status; FEC; presence traces.
#include "mrvl88x5113_fixture.h"

namespace m88x5113_test {
namespace {

// Passes the value by address to the callin, so the callin has to read it during the call; the
// local copy ends when this helper returns.
dev_ephy_status set_feature(phykit::PhyKit& kit, dev_ephy_obj* obj, u32 id, u32 value) {
  return kit.call(obj, &ephy_callin_table::set_feature, id, static_cast<void*>(&value));
}

// Each row runs on a fresh port: fec and autoneg are put in the context, then set_feature 6
// carries the row's type, and the test checks the mode last passed to the library, host_mode, the
// module_set_up flag and bit 0x40 of 31.0xF003. For example, type 204 with fec 3 and autoneg 1
// expects mode 41 and host_mode 0, while type 396 with autoneg 0 expects 46; types 100 and 361
// give mode 4 with host_mode 1, and types 1 and 53 give mode 2 with host_mode 2.
TEST_F(Mrvl88x5113, ModuleTypeFecAndAutonegSelectTheMode) {
  struct Row {
    u32 type, fec, autoneg;
    u32 mode, host_mode;
  } rows[] = {
      {204, 3, 1, 41, 0}, {395, 3, 1, 40, 0}, {205, 3, 1, 42, 0}, {396, 3, 0, 46, 0}, {397, 3, 0, 47, 0},
      {202, 2, 0, 46, 0}, {203, 7, 1, 48, 0}, {200, 3, 1, 47, 0}, {206, 3, 1, 46, 0}, {394, 4, 0, 47, 0},
      {231, 0, 0, 48, 0}, {100, 3, 1, 4, 1},  {361, 3, 1, 4, 1},  {1, 3, 1, 2, 2},    {53, 3, 1, 2, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " fec " << r.fec << " an " << r.autoneg);
    dev_ephy_obj* obj = port();
    // The context is filled before the set-up call because the set-up reads fec and autoneg at
    // that moment.
    ctx(obj).fec = r.fec;
    ctx(obj).autoneg = r.autoneg;
    ASSERT_EQ(set_feature(kit, obj, 6, r.type), EPHY_OK);
    EXPECT_EQ(last_mode(), r.mode);
    EXPECT_EQ(ctx(obj).host_mode, r.host_mode);
    EXPECT_EQ(ctx(obj).module_set_up, 1u);
    EXPECT_EQ(kit.bus.get(kPhy, 31, 0xF003) & 0x40, 0) << "host side powered up";
    kit.destroy(obj);
    // Resetting the library double between rows keeps last_mode and the recorded calls to the next
    // row's own set-up.
    mxd_test_reset();
  }
}

// Type 1 with autoneg 1 writes 0x1140 to 3.0x3000 and 0x0020 to 4.0x3004, and autoneg stays 1.
// With autoneg 0 it writes only 0x0140 to the line side. Type 53 writes neither register and
// clears autoneg from 1 to 0.
TEST_F(Mrvl88x5113, SfpSetUpWrites1000BaseXUnlessTheModuleIs100Fx) {
  struct Row {
    u32 type, autoneg;
    std::vector<u16> line;  // writes of 3.3000
    std::vector<u16> host;  // writes of 4.3004
    u32 autoneg_after;
  } rows[] = {{1, 1, {0x1140}, {0x0020}, 1}, {1, 0, {0x0140}, {}, 0}, {53, 1, {}, {}, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    dev_ephy_obj* obj = port();
    ctx(obj).autoneg = r.autoneg;
    ASSERT_EQ(set_feature(kit, obj, 6, r.type), EPHY_OK);
    EXPECT_EQ(writes_of(3, 0x3000), r.line);
    EXPECT_EQ(writes_of(4, 0x3004), r.host);
    EXPECT_EQ(ctx(obj).autoneg, r.autoneg_after);
    kit.destroy(obj);
  }
  dev_ephy_obj* obj = port();
  // One failing write to 4.0x3000 is enough to make the type-1 set-up return EPHY_FAIL.
  kit.bus.fail_writes(kPhy, 4, 0x3000, 1);
  EXPECT_EQ(set_feature(kit, obj, 6, 1), EPHY_FAIL);
}

// The FRU is sent first with feature 62, then the type set-up writes the three taps at pre_reg,
// pre_reg + 1 and pre_reg + 2, on lane offsets 0 and 0x180. For type 100 with FRU 77, 0xF214 must
// read 0x005A, 0xF215 0x115A and 0xF216 0x035A; for type 204 with FRU 77, no tap is written.
TEST_F(Mrvl88x5113, EmphasisByModuleGroupAndFru) {
  struct Row {
    u32 type, fru;
    u16 pre_reg;
    u16 pre, main, post;  // high bytes written; 0xFFFF: nothing written
  } rows[] = {
      {100, 77, 0xF214, 0, 0x11, 3},
      {100, 809, 0xF214, 0, 0x10, 3},
      {100, 1, 0xF214, 0, 0x0F, 4},
      {200, 77, 0xF217, 0, 0, 8},
      {206, 809, 0xF217, 0, 0, 0x0E},
      {200, 1, 0xF217, 3, 0, 0x0E},
      {204, 809, 0xF217, 0, 0, 0x0E},
      {204, 1, 0xF217, 3, 0, 0x0E},
      {204, 77, 0xF217, 0xFFFF, 0xFFFF, 0xFFFF},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " fru " << r.fru);
    dev_ephy_obj* obj = port();
    ASSERT_EQ(set_feature(kit, obj, 62, r.fru), EPHY_OK);
    for (u16 lane : {u16{0}, u16{0x180}}) {
      // Seeding 0xAB5A lets the check tell a replaced high byte from a kept low byte 0x5A.
      for (u16 t = 0; t < 3; ++t) kit.bus.set(kPhy, 3, static_cast<u16>(r.pre_reg + t + lane), 0xAB5A);
    }
    ASSERT_EQ(set_feature(kit, obj, 6, r.type), EPHY_OK);
    const u16 taps[] = {r.pre, r.main, r.post};
    for (u16 lane : {u16{0}, u16{0x180}}) {
      for (u16 t = 0; t < 3; ++t) {
        const u16 reg = static_cast<u16>(r.pre_reg + t + lane);
        if (taps[t] == 0xFFFF) {
          EXPECT_TRUE(writes_of(3, reg).empty()) << std::hex << reg;
        } else {
          EXPECT_EQ(kit.bus.get(kPhy, 3, reg), (taps[t] << 8) | 0x5A) << std::hex << reg;
        }
      }
    }
    kit.destroy(obj);
  }
}

// Feature 10 with 1 sent after the FRU: 809 expects four tx and four rx polarity calls, 77 four tx
// calls and no rx, and 1 no calls but a single 0x5A00 written to 3.0xF20B.
TEST_F(Mrvl88x5113, PolarityWorkaroundByFru) {
  struct Row {
    u32 fru;
    size_t tx, rx;
    bool registers;
  } rows[] = {{809, 4, 4, false}, {77, 4, 0, false}, {1, 0, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fru);
    dev_ephy_obj* obj = port();
    // The reset comes after port() so the counts hold only the calls made for this row.
    mxd_test_reset();
    ASSERT_EQ(set_feature(kit, obj, 62, r.fru), EPHY_OK);
    EXPECT_EQ(set_feature(kit, obj, 10, 1), EPHY_OK);
    auto tx = calls("mxdSetTxPolarity");
    EXPECT_EQ(tx.size(), r.tx);
    EXPECT_EQ(calls("mxdSetRxPolarity").size(), r.rx);
    if (!tx.empty()) {
      // The fourth tx call must carry kBus, 4, 3, 1, 1 as its arguments.
      EXPECT_EQ(tx[3], (std::vector<u32>{kBus, 4, 3, 1, 1}));
    }
    EXPECT_EQ(writes_of(3, 0xF20B), r.registers ? std::vector<u16>{0x5A00} : std::vector<u16>{});
    kit.destroy(obj);
  }
  dev_ephy_obj* obj = port();
  ASSERT_EQ(set_feature(kit, obj, 62, 809), EPHY_OK);
  // A failing rx polarity call makes feature 10 return EPHY_FAIL and traces the error for lane 0.
  mxd_test_fail("mxdSetRxPolarity", 1, 1);
  EXPECT_EQ(set_feature(kit, obj, 10, 1), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to set Serdes polarity rx lane 0"));
}

// Each FRU code raises its own flag and leaves the other as it was: the
// polarity workaround shows which flags stand after a sequence of codes.
TEST_F(Mrvl88x5113, FruCodesRaiseTheirOwnFlagOnly) {
  struct Row {
    std::vector<u32> frus;
    size_t tx, rx;
  } rows[] = {
      {{809, 77}, 4, 4},   // tarnel kept beside yssen
      {{77, 809}, 4, 4},   // both raised
      {{809, 1}, 4, 4},    // an unknown code clears nothing
      {{77, 5, 2}, 4, 0},  // yssen alone
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.frus.front() << " then " << r.frus.back());
    dev_ephy_obj* obj = port();
    for (u32 fru : r.frus) ASSERT_EQ(set_feature(kit, obj, 62, fru), EPHY_OK);
    // The reset comes after the FRU codes, so only the polarity calls made by feature 10 are
    // counted.
    mxd_test_reset();
    EXPECT_EQ(set_feature(kit, obj, 10, 1), EPHY_OK);
    EXPECT_EQ(calls("mxdSetTxPolarity").size(), r.tx);
    EXPECT_EQ(calls("mxdSetRxPolarity").size(), r.rx);
    kit.destroy(obj);
  }
}

// Board id 17180 selects the bracketing. The host's module-power operation is replaced by a hook
// that records how many MAC commands had been sent when it ran. Powering on sends {196,1} before
// the host call and sleeps 200000 µs in all. Powering off sends {198,1} before the host call and
// {198,0} and {196,0} after it.
TEST_F(Mrvl88x5113, KordanModulePowerBracketsTheHostCallWithMacCommands) {
  phykit::fake_board().board_id = 17180;
  int mac = 0;
  dev_ephy_obj* obj = port({.mac_port_obj = &mac});
  // What the MAC object had been sent when the host switched power.
  static std::vector<size_t> commands_at_power;
  commands_at_power.clear();
  kit.host.mutable_ops()->ephy_hw_set_module_power = [](dev_ephy_obj*, u32) -> u32 {
    commands_at_power.push_back(phykit::port_commands().calls.size());
    return 0;
  };
  struct Cmd {
    u32 code, input;
    bool operator==(const Cmd&) const = default;
  };
  auto sent = [] {
    std::vector<Cmd> out;
    for (const phykit::PortCommand& c : phykit::port_commands().calls) out.push_back({c.code, c.input});
    return out;
  };
  const u64 start = kit.clock.slept_us();
  EXPECT_EQ(set_feature(kit, obj, 8, 1), EPHY_OK);
  EXPECT_EQ(sent(), (std::vector<Cmd>{{196, 1}}));
  EXPECT_EQ(commands_at_power, std::vector<size_t>{1});
  EXPECT_EQ(kit.clock.slept_us() - start, 200000u);

  phykit::port_commands().reset();
  commands_at_power.clear();
  EXPECT_EQ(set_feature(kit, obj, 8, 0), EPHY_OK);
  EXPECT_EQ(sent(), (std::vector<Cmd>{{198, 1}, {198, 0}, {196, 0}}));
  EXPECT_EQ(commands_at_power, std::vector<size_t>{1});
  // The commands go to the mac_port_obj given to port().
  EXPECT_EQ(phykit::port_commands().calls[0].port_obj, &mac);

  // Other boards: the host's operation only, and failures change nothing.
  phykit::fake_board().board_id = 100;
  phykit::port_commands().reset();
  commands_at_power.clear();
  // On board 100 the host operation still runs once, and no MAC command is sent.
  EXPECT_EQ(set_feature(kit, obj, 8, 1), EPHY_OK);
  EXPECT_TRUE(phykit::port_commands().calls.empty());
  EXPECT_EQ(commands_at_power.size(), 1u);
}

// Before any module set-up, the result is 0 even though the chip reports link, and neither the bus
// nor mxdCheckLinkStatus is touched. After the type-100 set-up, the link is up only when current
// and latched are both 1 and host answer 7 gives status 0 with host_down 0.
TEST_F(Mrvl88x5113, LinkStatusNeedsASetUpModuleAndTheSwitchSide) {
  dev_ephy_obj* obj = port({.port_flags = 0x40});
  mxd_test_set_link(1, 1);
  // Starting at 1 shows that the callin writes the 0.
  u32 up = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 0u);
  EXPECT_EQ(kit.bus.access_count(), 0u);
  EXPECT_TRUE(calls("mxdCheckLinkStatus").empty());

  ASSERT_EQ(set_feature(kit, obj, 6, 100), EPHY_OK);
  struct Row {
    u16 current, latched;
    u32 host_status, host_down;
    u32 up;
  } rows[] = {{1, 1, 0, 0, 1}, {1, 0, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 2, 0, 0}};
  for (const Row& r : rows) {
    mxd_test_set_link(r.current, r.latched);
    kit.host.answer(7, r.host_status, r.host_down);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &up), EPHY_OK);
    EXPECT_EQ(up, r.up) << r.current << r.latched << r.host_status << r.host_down;
  }
  mxd_test_fail("mxdCheckLinkStatus", 9, 1);
  // A library failure code, 9 here, comes back from get_link_status as it stands.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &up), 9u) << "the library's status";
}

// On the type-100 port, set_fec 2 leaves fec at 3 and runs no mode selection. On a type-200 port
// it stores 2 and reselects mode 46, and afterwards get_fec gives 2 and get_speed gives 41.
TEST_F(Mrvl88x5113, SetFecRunsTheSetUpOnlyForA25GPortAndANewValue) {
  dev_ephy_obj* obj = port();
  ASSERT_EQ(set_feature(kit, obj, 6, 100), EPHY_OK);
  // The reset makes the mode-selection check see only calls made by set_fec.
  mxd_test_reset();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_fec, 2u), EPHY_OK);
  EXPECT_EQ(ctx(obj).fec, 3u);
  EXPECT_TRUE(calls("mxdSetFixedModeSelection").empty());

  ASSERT_EQ(set_feature(kit, obj, 6, 200), EPHY_OK);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_fec, 2u), EPHY_OK);
  EXPECT_EQ(ctx(obj).fec, 2u);
  EXPECT_EQ(last_mode(), 46u);
  u32 fec = 0;
  ctx(obj).autoneg = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_fec, &fec), EPHY_OK);
  EXPECT_EQ(fec, 2u);
  u32 speed = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_speed, &speed), EPHY_OK);
  EXPECT_EQ(speed, 41u);
}

// Host answer 25 with (0, 1) makes both presence and feature 59 report 1 on each of seven calls,
// while each debug trace appears only five times.
TEST_F(Mrvl88x5113, PresenceTracesStopAfterFiveCalls) {
  dev_ephy_obj* obj = port();
  kit.host.answer(25, 0, 1);
  for (int i = 0; i < 7; ++i) {
    u32 present = 0;
    ASSERT_EQ(kit.call(obj, &ephy_callin_table::get_pluggable_presence, &present), EPHY_OK);
    EXPECT_EQ(present, 1u);
    u32 gpio = 0;
    ASSERT_EQ(kit.call(obj, &ephy_callin_table::get_feature, 59u, static_cast<void*>(&gpio)), EPHY_OK);
    EXPECT_EQ(gpio, 1u);
  }
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "sfp_present: 1"), 5u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "SFP present 1"), 5u);
}

TEST_F(Mrvl88x5113, FeatureAnswers) {
  dev_ephy_obj* obj = port();
  struct Row {
    u32 id;
    dev_ephy_status status;
    u32 answer;
  } rows[] = {{13, EPHY_OK, 0}, {20, EPHY_OK, 0}, {21, EPHY_OK, 1}, {7777, EPHY_NOT_SUPPORTED, 0xEEEE}};
  for (const Row& r : rows) {
    // The 0xEEEE preset shows whether the callin wrote the output: unknown id 7777 returns
    // EPHY_NOT_SUPPORTED and leaves it as it was.
    u32 data = 0xEEEE;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, r.id, static_cast<void*>(&data)), r.status)
        << r.id;
    EXPECT_EQ(data, r.answer) << r.id;
  }
  u32 any = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 7777u, static_cast<void*>(&any)), EPHY_OK);
  // The error count 0x100000003 exceeds 32 bits, so feature 68 must report 3.
  mxd_test_set_prbs(10, 20, 0x100000003ull, 1);
  u32 errors = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, 68u, static_cast<void*>(&errors)), EPHY_OK);
  EXPECT_EQ(errors, 3u) << "the low 32 bits";
}

// Feature 1 with req[2] = 9 passes pattern 6 as the third argument to the library and sets both
// 0x30 bits of 3.0xF100. Feature 2 with 40 passes pattern 4 and clears those bits.
TEST_F(Mrvl88x5113, PrbsPatternAndBothDirections) {
  dev_ephy_obj* obj = port();
  u32 req[3] = {0, 0, 9};
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 1u, static_cast<void*>(req)), EPHY_OK);
  EXPECT_EQ(calls("mxdSetLineSidePRBSPattern").back()[2], 6u);
  EXPECT_EQ(kit.bus.get(kPhy, 3, 0xF100) & 0x30, 0x30);
  req[2] = 40;
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 2u, static_cast<void*>(req)), EPHY_OK);
  EXPECT_EQ(calls("mxdSetLineSidePRBSPattern").back()[2], 4u);
  EXPECT_EQ(kit.bus.get(kPhy, 3, 0xF100) & 0x30, 0);
}

}  // namespace
}  // namespace m88x5113_test
