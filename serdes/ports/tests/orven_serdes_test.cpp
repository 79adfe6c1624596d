// The ORVEN NIF SerDes port object: the bring-up once per ASIC and core, the
// start of GE and NUG lanes, and its commands.
#include "orven_nif_fixture.h"

namespace {

using SerdesInit = OrvenPort;

// Words 6 and 7 of the record pick the ASIC and core, as the refusal trace in the next test shows.
// Each ASIC and core pair is brought up on its first init only. A pair whose bring-up failed stays
// unclaimed, so the next init of that pair tries again.
TEST_F(SerdesInit, BringsEachAsicAndCoreUpOnceAndRetriesAfterAFailure) {
  u32 st = 9;
  serdes({8, 0, 1, 8}, &st);
  EXPECT_EQ(st, 0u);
  // Same ASIC 0 and core 0 as the first call, so it adds no vendor_init to the log.
  serdes({8, 1, 2, 8}, &st);
  // The pair is the slot: ASIC 1 core 0 and ASIC 0 core 1 are two.
  serdes({8, 1, 2, 0, 0, 0, 1, 0}, &st);
  serdes({8, 1, 2, 0, 0, 0, 0, 1}, &st);
  // A repeat of the ASIC 0 core 1 pair: it adds no log entry.
  serdes({8, 1, 2, 0, 0, 0, 0, 1}, &st);
  // There are three distinct pairs, so there are three bring-ups. Repeated pairs add nothing.
  EXPECT_EQ(PellanCalls::log(), (names{"vendor_init 8 0 0 8", "vendor_init 0 1 0 0", "vendor_init 0 0 0 0"}));
  logs_fresh();
  PellanCalls::answer("vendor_init", 7);
  // The answer 7 for vendor_init becomes the status of this init. The ASIC 2 pair is left not
  // brought up.
  serdes({8, 1, 2, 0, 0, 0, 2, 0}, &st);
  EXPECT_EQ(st, 7u);
  // The retry makes a second vendor_init for ASIC 2 and succeeds. The third init of that pair then
  // logs nothing.
  serdes({8, 1, 2, 0, 0, 0, 2, 0}, &st);
  EXPECT_EQ(st, 0u);
  serdes({8, 1, 2, 0, 0, 0, 2, 0}, &st);
  EXPECT_EQ(PellanCalls::log(), (names{"vendor_init 0 2 0 0", "vendor_init 0 2 0 0"}));
}

TEST_F(SerdesInit, CopiesTheRecordAndRefusesAnAsicOrCoreWithoutFlags) {
  // The lane 0x0B gives NUG index 1, since 0x0B >> 3 = 1. The 0x101 in the core word comes out as
  // core 1.
  void* obj = serdes({14, 0, 0x0B, 0, 0, 0, 2, 0x101});
  const dev_port_orven_serdes_rec& s = orven::serdes_of(obj);
  EXPECT_EQ(orven::asic(s), 2u);
  EXPECT_EQ(orven::lane(s), 0x0Bu);
  EXPECT_EQ(orven::core(s), 1u);
  EXPECT_EQ(orven::mode(s), 14u);
  EXPECT_EQ(s.nug_index, 1u);
  logs_fresh();
  u32 st = 0;
  // ASIC 6 and core 2 have no SerDes state. Both inits answer 2 before any Pellan call.
  serdes({8, 0, 1, 0, 0, 0, 6, 0}, &st);
  EXPECT_EQ(st, 2u);
  serdes({8, 0, 1, 0, 0, 0, 0, 2}, &st);
  EXPECT_EQ(st, 2u);
  EXPECT_TRUE(PellanCalls::log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "no SerDes state for asic 6 core 0"));
}

// A record without a lane pointer, or no record, names no port: 2, no
// bring-up, and the object can be initialised afterwards.
TEST_F(SerdesInit, RecordWithoutALaneIsRefused) {
  void* obj = create(DEV_PORT_TYPE_SERDES);
  dev_port_serdes_cfg cfg{};
  cfg.asic = 0;
  cfg.port_mode = 8;
  // No lane pointer, then a null record: both are refused. The second init shows that a refused
  // init leaves the object usable.
  EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_init(obj, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(PellanCalls::log().empty());
  u32 lane = 3;
  cfg.lane = &lane;
  EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  EXPECT_EQ(orven::lane(orven::serdes_of(obj)), 3u);
}

TEST_F(SerdesInit, CreatorTracesAndCleanupRefusesNull) {
  void* obj = nullptr;
  // 5 is the type argument to the creator. The object is attached before the create traces are
  // checked.
  ASSERT_EQ(dev_port_serdes_create(&obj, 5), 0u);
  ASSERT_EQ(dev_attach(obj, 0, 0, 0), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Entering devport serdes create"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:SUCCESS: devport serdes create"));
  EXPECT_EQ(dev_port_cleanup(&obj), 0u);
  // Cleanup through the function table refuses a null object with 2 and an error trace.
  EXPECT_EQ(dev_port_serdes_ft.cleanup(nullptr), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "devport serdes cleanup: dp is NULL"));
}

// Each start test reaches its SerDes object through the MAC port that the fixture builds.
class SerdesStart : public OrvenPort {
 protected:
  // Returns the SerDes object that the MAC record names as its partner, so starting it starts a
  // linked lane.
  void* start_port(const port_cfg& c) {
    dev_port_orven_mac_rec& m = port(c);
    return m.hdr.partner;
  }
};

// Each row is a GE mode, the update_speed call its first start makes, and how many Pellan calls a
// second start makes. Modes 4, 5 and 14 start once. Mode 8 repeats both calls on every start.
TEST_F(SerdesStart, GeLanesOfOsgmiiQsgmiiUsgmiiStartOnceSgmiiEveryTime) {
  const struct {
    u32 mode;
    const char* update;
    size_t second_time;
  } rows[] = {{4, "update_speed 0 0 10 3 11 66", 0},
              {5, "update_speed 0 0 5 3 11 66", 0},
              {14, "update_speed 0 0 10 3 11 66", 0},
              {8, "update_speed 0 0 1 3 2 66", 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    // Each row begins from fresh() state, so its first start really is a first start on lane 3.
    fresh();
    // In the update_speed line, 0x142 appears as 66, which is its low byte 0x42.
    void* s = start_port({r.mode, 0x142, 3});
    const u64 slept = clock.slept_us();
    EXPECT_EQ(dev_port_start(s), 0u);
    EXPECT_EQ(PellanCalls::log(), (names{r.update, "rx_valid 0 3"}));
    // A GE start sleeps one second on the virtual clock and makes no driver calls.
    EXPECT_EQ(clock.slept_us() - slept, 1000000u);
    EXPECT_TRUE(fake_tev::calls().empty());
    logs_fresh();
    EXPECT_EQ(dev_port_start(s), 0u);
    EXPECT_EQ(PellanCalls::log().size(), r.second_time);
  }
}

// The failed speed update is the result even though rx_valid also answers non-zero. The rx_valid
// value 0x4000 is only traced.
TEST_F(SerdesStart, FailedUpdateIsTheResultAndStillMarksTheLaneStarted) {
  void* s = start_port({5, 1, 2});
  PellanCalls::answer("update_speed", 7);
  PellanCalls::answer("rx_valid", 0x4000);
  EXPECT_EQ(dev_port_start(s), 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Pellans lane speed failed status :7"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Serdes Lane rxsignal is not validasic 0 serdes 2 rc 16384"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes start serdes_idx:2 Speed: 5 port_mode:5 "));
  logs_fresh();
  // A second start makes no Pellan calls and answers 0, which shows the lane counted as started
  // despite the failure.
  EXPECT_EQ(dev_port_start(s), 0u);
  EXPECT_TRUE(PellanCalls::log().empty());
}

// Each row maps a NUG mode to the speed code sent to update_speed and to the NUG mode argument of
// the reset calls. The MAC, PCS and PMA transmit resets are released in that order.
TEST_F(SerdesStart, NugLanesUpdateWaitAndReleaseTheirTransmitResets) {
  const struct {
    u32 mode, speed_code, nug_mode;
  } rows[] = {{10, 11, 0}, {11, 11, 0}, {17, 11, 1}, {18, 11, 2}, {19, 10, 4},
              {20, 10, 5}, {13, 10, 6}, {15, 10, 7}, {16, 10, 3}, {3, 10, 10}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    void* s = start_port({r.mode, 0x1F3, 9});
    // The MAC reset is checked to receive this stored NUG index, 4. The PMA reset is checked to
    // receive lane 9's own NUG, 9 >> 3 = 1.
    orven::serdes_of(s).nug_index = 4;
    const u64 slept = clock.slept_us();
    EXPECT_EQ(dev_port_start(s), 0u);
    EXPECT_EQ(PellanCalls::log(),
              (names{"update_speed 0 0 " + std::to_string(r.speed_code) + " 9 9 243", "rx_valid 0 9"}));
    EXPECT_EQ(calls(), (names{"nug_mac_tx_lane_reset", "nug_pcs_tx_lane_reset", "nug_pma_tx_lane_reset"}));
    EXPECT_EQ(args("nug_mac_tx_lane_reset"), (std::vector<u64>{0, 0, 4, 1, r.nug_mode, 0}));
    EXPECT_EQ(args("nug_pma_tx_lane_reset"), (std::vector<u64>{0, 0, 1, 1, r.nug_mode, 0}))
        << "NUG of the lane";
    // 1,001,000 µs is the GE start's one second plus 1000 µs more.
    EXPECT_EQ(clock.slept_us() - slept, 1001000u);
  }
}

// A failing PCS reset ends the start with its code 7, so the PMA reset is never called.
TEST_F(SerdesStart, NugResetFailureEndsTheStartUnknownModeAndLane10AreRefused) {
  void* s = start_port({10, 1, 9});
  fail("nug_pcs_tx_lane_reset");
  EXPECT_EQ(dev_port_start(s), 7u);
  EXPECT_EQ(calls(), (names{"nug_mac_tx_lane_reset", "nug_pcs_tx_lane_reset"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Failed to deassert nug pcs tx lane reset: portmode 10 asic 0 serdes 9 rc 16"));
  void* bad = start_port({21, 1, 9});
  EXPECT_EQ(dev_port_start(bad), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:serdes_start: invalid port_mode 21 asic 0 serdes 9 rc 2"));
  // Lane 10 is beyond the NIF lanes; the Pellan quad test gives index 10 no quad.
  void* lane10 = start_port({8, 1, 10});
  EXPECT_EQ(dev_port_start(lane10), 2u);
  // A SerDes object with no linked MAC is refused with 2.
  void* alone = serdes({8, 1, 1});
  EXPECT_EQ(dev_port_start(alone), 2u);
  EXPECT_TRUE(PellanCalls::log().empty());
  EXPECT_TRUE(calls().empty());
}

// A GE lane whose ASIC has no SerDes state is refused. A NUG lane on unflagged core 2 still
// starts, and its update_speed carries the core and the low byte 1.
TEST_F(SerdesStart, GeLaneWithoutFlagsIsRefusedNugLaneGoesOn) {
  void* ge = start_port({8, 1, 1, 0, 0, 0, 6, 0});
  EXPECT_EQ(dev_port_start(ge), 2u);
  EXPECT_TRUE(PellanCalls::log().empty());
  void* nug = start_port({10, 1, 1, 0, 0, 0, 0, 2});
  EXPECT_EQ(dev_port_start(nug), 0u);
  EXPECT_EQ(PellanCalls::log().front(), "update_speed 0 2 11 1 9 1");
}

using SerdesCommand = OrvenPort;

// Command 11 maps the rx_valid answer 0x4000 to 7. It returns 7 and also writes it to the output
// word.
TEST_F(SerdesCommand, LaneStatusIsWrittenAndReturnedMapped) {
  void* s = serdes({10, 1, 7, 8});
  logs_fresh();
  u32 status = 99;
  dev_port_cmd_req req{11, nullptr, &status};
  PellanCalls::answer("rx_valid", 0x4000);
  EXPECT_EQ(dev_port_command(s, &req), 7u);
  EXPECT_EQ(status, 7u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "for ASIC 0 CORE 0, Port Mode 10 Serdes Id 7 rc 16384"));
  EXPECT_EQ(dev_port_command(s, &req), 0u);
  EXPECT_EQ(status, 0u);
}

// Each diagnostic code makes exactly one Pellan call. That call's answer, 6 here, is the command's
// result.
TEST_F(SerdesCommand, DiagnosticCommandsReachThePellanLayer) {
  void* s = serdes({10, 1, 7, 8});
  logs_fresh();
  char name[64] = "/tmp/dump";
  u32 mode = 4, result = 0;
  u32 value = 0x1234;
  dev_port_serdes_reg_arg reg{0x26D0, &value};
  // n and r are the fixture's text for the name buffer and the result word, as the Pellan log
  // prints them.
  const std::string n = PellanCalls::arg(name), r = PellanCalls::arg(&result);
  const struct {
    u32 code;
    void* in;
    std::string call;
  } rows[] = {
      {176, name, "show_info 8 0 0 7 " + n},
      {185, &mode, "start_prbs 8 0 0 7 0 4 1"},
      {186, &mode, "start_prbs 8 0 0 7 0 4 0"},
      {187, &result, "prbs_counters 8 0 0 7 0 " + r},
      {188, nullptr, "clear_prbs 8 0 0 7"},
      {189, &result, "si_values 8 0 0 7 0 " + r},
      {194, &reg, "write_reg 8 0 0 7 9936 4660"},
      {195, &reg, "read_reg 8 0 0 7 9936 "},  // into a word of its own
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    PellanCalls::reset();
    // The answer is keyed on the first word of the expected call, which is the Pellan function's
    // name.
    PellanCalls::answer(row.call.substr(0, row.call.find(' ')), 6);
    dev_port_cmd_req req{row.code, row.in, nullptr};
    EXPECT_EQ(dev_port_command(s, &req), 6u);
    ASSERT_EQ(PellanCalls::log().size(), 1u);
    // rfind at position 0 is a prefix match. So read_reg's trailing argument, the pointer to its
    // own word, is not compared.
    EXPECT_EQ(PellanCalls::log()[0].rfind(row.call, 0), 0u) << PellanCalls::log()[0];
  }
  // The read lands in the read's own word and is then copied into the caller's value.
  EXPECT_EQ(value, 0x5A5Au) << "the register read";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE,
                           "DEV_PORT_CMD_GET_SERDES_SI_VALUES: for ASIC 0, Core 0, serdes 7, oper_mode 0"));
}

TEST_F(SerdesCommand, OtherCodesAndMissingInputs) {
  void* s = serdes({10, 1, 7, 8});
  logs_fresh();
  u32 status = 99;
  // Codes outside the handled set answer 0 and leave the status word untouched.
  for (u32 code : {0u, 177u, 184u, 190u, 193u, 196u, 300u}) {
    dev_port_cmd_req req{code, nullptr, &status};
    EXPECT_EQ(dev_port_command(s, &req), 0u) << code;
  }
  dev_port_cmd_req show{176, nullptr, nullptr};
  // A show-info command without a file name only traces an error and answers 0. A missing PRBS
  // mode or read target answers 2.
  EXPECT_EQ(dev_port_command(s, &show), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Display Serdes registers: filename null"));
  dev_port_cmd_req prbs{185, nullptr, nullptr};
  EXPECT_EQ(dev_port_command(s, &prbs), 2u);
  dev_port_serdes_reg_arg reg{1, nullptr};
  dev_port_cmd_req read{195, &reg, nullptr};
  EXPECT_EQ(dev_port_command(s, &read), 2u);
  EXPECT_EQ(status, 99u);
  EXPECT_TRUE(PellanCalls::log().empty());
  // A null request or a null object through the function table answers 2, each with its own error
  // trace.
  EXPECT_EQ(dev_port_serdes_ft.command(s, nullptr), 2u);
  EXPECT_EQ(dev_port_serdes_ft.command(nullptr, &show), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port serdes cmd: op is NULL"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port serdes cmd: dp is NULL"));
}

}  // namespace
