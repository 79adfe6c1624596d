// The MAC port object's maintenance commands: statistics copies, FIFO drains
// and the drain workaround, EEE timers, pause timers, LEDs, the scratch test,
// diagnostic frames and the module I2C commands of kordan-CR boards.
#include "dev_port_mac_cmd.h"
#include "mac_cmd_fixture.h"
#include "tev/core.h"
#include "tev/ports.h"

namespace {

// Drives the MAC port object's maintenance command codes through send() against the fake driver
// layer and checks which driver calls are made, with what arguments, what ends up in the out word
// and which log lines are written. Each test links a port record with a mode, port, lane and
// profile, scripts driver results with script, skip and always, and sends a numeric code. It then
// compares said(), the recorded calls() and vtlog_has(). Table-driven tests call fresh() before
// each row and link a new record, so each row is judged on its own calls.
constexpr u32 kPort = 37;  // NUG 1, data lane 5
// Shows up as the lane argument of the PCS near-end loopback in the diagnostic-frame test.
constexpr u32 kLane = 11;
// Board id the module I2C commands act on; the other board id in that test gets no driver call.
constexpr u32 kKordanCr = 17178;

class MacMaint : public MacCommand {
 protected:
  // The next n FIFO depth reads find the FIFO empty.
  static void fifo_empty(unsigned n) {
    // Writes 0 through the pointer in argument 4 of each of the next n depth-status calls.
    always("tev_nif_mac_epf_nif_port_get_fifo_depth_status", n,
           [](const fake_tev::call& c) { *c.out<u32>(4) = 0; });
  }
  // A call's arguments.
  static std::vector<u64> args_of(const std::string& op) {
    // Concatenates the argument lists of every recorded call to op in call order, so several calls
    // compare as one flat vector; two LED writes of six arguments each give twelve values.
    std::vector<u64> all;
    for (const fake_tev::call& c : fake_tev::calls(op)) all.insert(all.end(), c.args.begin(), c.args.end());
    return all;
  }
};

// Fills the u64 counters of a record argument with 1, 2, 3, ...
template <size_t Words>
void counters(const fake_tev::call& c) {
  // Treats argument 4 as the record pointer; with Words 57 the last counter is 57, which the test
  // compares with the row's word count.
  u64* r = c.out<u64>(4);
  for (size_t i = 0; i < Words; ++i) r[i] = i + 1;
}

// For the transmit code 14 and receive code 15, a good read copies the whole record into the
// caller's buffer. A failed read leaves every 99 in place and gives out 7, and a null buffer gives
// out 2.
TEST_F(MacMaint, StatisticsAreCopiedWholeOnlyAfterAGoodRead) {
  const struct {
    u32 code;
    const char* op;
    size_t words;
    void (*fill)(const fake_tev::call&);
  } rows[] = {
      {14, "tev_nif_mac_tx_stats0", 57, counters<57>},
      {15, "tev_nif_mac_rx_stats0", 38, counters<38>},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    dev_port_mac_rec& m = linked(nif::kSgmii, 0x125, kLane, 5);  // the low byte of the port is read
    std::vector<u64> buffer(r.words, 99);
    fake_tev::script(r.op, {0, r.fill});
    send(m, r.code, buffer.data());
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(fake_tev::calls(r.op).at(0).args.at(3), 0x25u);
    EXPECT_EQ(buffer[2], 3u);  // rxBroadcastBytes of the receive record
    // The last counter equals the word count, so all r.words counters were copied, not a prefix.
    EXPECT_EQ(buffer.back(), r.words);
    std::fill(buffer.begin(), buffer.end(), 99);
    // The same fill still runs but the call fails, and the buffer must stay all 99s: nothing is
    // copied from a failed read.
    fake_tev::script(r.op, {kFakeStatus, r.fill});
    send(m, r.code, buffer.data());
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(buffer, std::vector<u64>(r.words, 99));
    send(m, r.code, nullptr);
    EXPECT_EQ(out, 2u);
  }
}

// Code 69 answers through a one-byte pointer with 1 for this XFI port and logs a debug line naming
// ASIC, core and port; without the pointer the out word is 7.
TEST_F(MacMaint, EveryPortNeedsTheDrainWorkaround) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  u8 needed = 0;  // the answer is one byte
  send(m, 69, &needed);
  EXPECT_EQ(needed, 1u);
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_DEBUG, "Drain enable workaround required for asic0, core0, asic port37"));
  send(m, 69, nullptr);
  EXPECT_EQ(out, 7u);
}

// Code 70 after a transceiver insertion takes a different path per mode. XFI reads the FIFO depth,
// turns the tx-buffer drain off and re-enables fill. SGMII turns the drain off and then runs the
// GE pair of a zero-depth check and fill enable. QSGMII runs only the GE pair.
TEST_F(MacMaint, FifoRecoveryAfterTransceiverInsertion) {
  dev_port_mac_rec& xfi = linked(nif::kXfi, kPort, kLane, 5);
  // The one depth read finds the FIFO empty, and the sequence then turns the drain off and
  // restores fill.
  fifo_empty(1);
  send(xfi, 70, nullptr);
  EXPECT_EQ(said(), (names{"nif_mac_epf_nif_port_get_fifo_depth_status(0,4615,*1)",
                           "nif_mackvrn_enadis_txbuffer_drain(0,37,0)",
                           "nif_mac_epf_info_set_fill_enable(0,4615,1)"}));
  EXPECT_EQ(out, 0u);
  // The GE tail shared by SGMII and QSGMII: check the FIFO depth is zero, then set fill enable to
  // 1.
  const names ge = {"nif_mac_epf_nif_port_check_fifo_depth_status_zero(0,37,4615)",
                    "nif_mac_epf_info_set_fill_enable(0,4615,1)"};
  dev_port_mac_rec& sgmii = linked(nif::kSgmii, kPort, kLane, 5);
  fake_tev::script("tev_nif_mackvrn_enadis_txbuffer_drain", {kFakeStatus, {}});
  send(sgmii, 70, nullptr);
  EXPECT_EQ(said(), names{"nif_mackvrn_enadis_txbuffer_drain(0,37,0)"} + ge);
  EXPECT_EQ(out, 0u);  // the drain-off status is overwritten by the result
  dev_port_mac_rec& qsgmii = linked(nif::kQsgmii, kPort, kLane, 5);
  // Both GE calls fail with different raw statuses; out is 7, not either status, and each failure
  // gets its own error line.
  fake_tev::script("tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero", {0x10, {}});
  fake_tev::script("tev_nif_mac_epf_info_set_fill_enable", {0x40, {}});
  send(qsgmii, 70, nullptr);
  EXPECT_EQ(said(), ge);
  EXPECT_EQ(out, 7u);
  EXPECT_TRUE(vtlog_has(
      VTLOG_ERROR,
      "TEV EPF NIF failed to check fifo depth status after xcvr insertion! asic0, core0, asic port37"));
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR,
                        "TEV EPF failed to set fill enable after xcvr insertion! asic0, core0, asic port37"));
}

// Codes 71 and 143 with value 1 drain a port FIFO. kvrn_on disables fill, turns the drain on and
// reads the depth. kvrn_off reads the depth, turns the drain off and re-enables fill. XFI at speed
// 0 only turns the drain on, while XFI at speed 62 and SXI4 run both halves. SGMII and mode 0 use
// the single GE force-drain call.
TEST_F(MacMaint, DrainThePortFifoByMode) {
  const names kvrn_on = {"nif_mac_epf_info_set_fill_enable(0,4615,0)",
                         "nif_mackvrn_enadis_txbuffer_drain(0,37,1)",
                         "nif_mac_epf_nif_port_get_fifo_depth_status(0,4615,*1)"};
  const names kvrn_off = {"nif_mac_epf_nif_port_get_fifo_depth_status(0,4615,*1)",
                          "nif_mackvrn_enadis_txbuffer_drain(0,37,0)",
                          "nif_mac_epf_info_set_fill_enable(0,4615,1)"};
  // Each row gives the code, port mode, port speed, expected call list and out word; rows
  // expecting out 2 must also log "is not supported".
  const struct {
    u32 code, mode, speed;
    names calls;
    u32 out;
  } rows[] = {
      {71, nif::kXfi, 0, kvrn_on, 0},
      {71, nif::kXfi, 62, kvrn_on + kvrn_off, 0},
      {143, nif::kSxi4, 0, kvrn_on + kvrn_off, 0},
      {71, nif::kSgmii, 0, {"nif_mac_epf_fifo_force_drain_enable_ge_port(0,37,4615,1)"}, 0},
      {143, 0, 0, {"nif_mac_epf_fifo_force_drain_enable_ge_port(0,37,4615,1)"}, 0},
      {71, nif::kDxi2, 0, {}, 2},
      {71, 21, 62, kvrn_off, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.code) + " mode " + std::to_string(r.mode));
    fresh();
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, 5);
    m.speed = r.speed;
    fifo_empty(2);
    send(m, r.code, 1u);
    EXPECT_EQ(said(), r.calls);
    EXPECT_EQ(out, r.out);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "is not supported for asic0, core0, asic port37"), r.out == 2);
  }
  // OSGMII takes the GE force-drain path; with value 0 and a failing driver the out word is 7 and
  // a GE draining error naming the port is logged.
  dev_port_mac_rec& ge = linked(nif::kOsgmii, kPort, kLane, 5);
  fake_tev::script("tev_nif_mac_epf_fifo_force_drain_enable_ge_port", {kFakeStatus, {}});
  send(ge, 71, 0u);
  EXPECT_EQ(out, 7u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "TEV EPF NIF GE draining failed for asic0, core0, asic port37"));
}

// Code 159 with enable 0 does nothing: no driver call, and the out word keeps kUntouched.
TEST_F(MacMaint, FillEnableOnWhenAsked) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  dev_port_mac_fill_req req{1, 0};
  send(m, 159, &req);
  EXPECT_EQ(out, kUntouched);
  EXPECT_TRUE(fake_tev::calls().empty());
  req.enable = 1;
  fake_tev::script("tev_nif_mac_epf_info_set_fill_enable", {kFakeStatus, {}});
  // With enable 1 one fill-enable call is made, and its failure gives out 7 plus an error line
  // with the context and error code.
  send(m, 159, &req);
  EXPECT_EQ(said(), names{"nif_mac_epf_info_set_fill_enable(0,7,1)"});
  EXPECT_EQ(out, 7u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "TEV EPF failed to set fill enable: asic0, core0, context7, eCode68"));
}

class DrainWorkaround : public MacMaint {
 protected:
  // The queues report held data for the first `rounds` queries.
  void needed_for(unsigned rounds) {
    // Writes 1 through argument 5 of the first rounds drain-needed queries, so the workaround sees
    // held data for that many rounds.
    always("tev_qim_aqm_drain_needed", rounds, [](const fake_tev::call& c) { *c.out<u32>(5) = 1; });
  }
  // Counts KVRN and GE force-drain calls together, so one count serves rows of either mode.
  u32 drains() const {
    return static_cast<u32>(fake_tev::calls("tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port").size() +
                            fake_tev::calls("tev_nif_mac_epf_fifo_force_drain_enable_ge_port").size());
  }
  // Shared request of every drain-workaround test; the not-needed test changes only its fill_after
  // field.
  dev_port_mac_drain_req req{5, 1};
};

// With nothing held, code 160 still disables AQM fill, queries once, re-enables AQM fill and
// finally enables MAC fill, with out 0 and a debug line.
TEST_F(DrainWorkaround, NotNeededStillRestoresTheFills) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  // A fill_after of 7 still reaches the fill-enable call as 1.
  req.fill_after = 7;
  send(m, 160, &req);
  EXPECT_EQ(said(),
            (names{"enable_disable_aqm_fillen_per_port(5,0)", "qim_aqm_drain_needed(5,0,4615,*0)",
                   "enable_disable_aqm_fillen_per_port(5,1)", "nif_mac_epf_info_set_fill_enable(0,4615,1)"}));
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_DEBUG, "Drain workaround Not needed, asic 0 core 0 port 5 mac 37"));
}

// The driver never clears the word: a word kept across rounds would drain
// 1000 times.
TEST_F(DrainWorkaround, DrainsWhileNeededAndAsksAfreshEachRound) {
  // Rows give the mode, the rounds that report held data, the drains expected and the force-drain
  // call the mode uses. With 1200 needed rounds only 1000 drains happen, so the rounds stop at
  // 1000.
  const struct {
    u32 mode;
    unsigned needed;
    u32 drains;
    const char* op;
  } rows[] = {
      {nif::kXfi, 3, 3, "tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port"},
      {nif::kSgmii, 3, 3, "tev_nif_mac_epf_fifo_force_drain_enable_ge_port"},
      {nif::kXfi, 1200, 1000, "tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.mode) + " " + std::to_string(r.needed));
    fresh();
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, 5);
    needed_for(r.needed);
    send(m, 160, &req);
    EXPECT_EQ(drains(), r.drains);
    EXPECT_EQ(fake_tev::calls(r.op).at(0).args.at(5), 1u);  // fill after the drain
    // Each query must see its output word at 0 when it is made, so the word is reset before every
    // round rather than once.
    for (const fake_tev::call& c : fake_tev::calls("tev_qim_aqm_drain_needed"))
      ASSERT_EQ(c.record<u32>(5), 0u);
    EXPECT_EQ(out, 0u);
    // Whatever the round count, the last driver call restores MAC fill with 1.
    EXPECT_EQ(said(fake_tev::calls().back()), "nif_mac_epf_info_set_fill_enable(0,4615,1)");
  }
}

// A failing driver call ends the rounds with out 7. A query failure gives no drain, and a drain
// failure stops after the one drain. Failing to disable AQM fill skips both the AQM re-enable and
// the MAC fill. A DXI2 port gives out 2 with no drain.
TEST_F(DrainWorkaround, FailuresEndTheRoundsAndAreReported) {
  const struct {
    const char* fails;
    u32 mode;
    u32 drains;
    u32 out;
  } rows[] = {
      {"tev_qim_aqm_drain_needed", nif::kXfi, 0, 7},
      {"tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port", nif::kXfi, 1, 7},
      {"tev_enable_disable_aqm_fillen_per_port", nif::kXfi, 0, 7},  // the first, disabling
      {nullptr, nif::kDxi2, 0, 2},                                  // not a mode the rounds drain: 4
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fails ? r.fails : "mode");
    fresh();
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, 5);
    // Status 0x10 makes the named call fail; the rows expect out 7, not 0x10.
    if (r.fails) fake_tev::script(r.fails, {0x10, {}});
    // Without a failure, five rounds would drain, so a drain count below five shows the failure
    // ended them.
    needed_for(5);
    send(m, 160, &req);
    EXPECT_EQ(drains(), r.drains);
    EXPECT_EQ(out, r.out);
    const bool aqm_failed = r.fails && std::string(r.fails) == "tev_enable_disable_aqm_fillen_per_port";
    // AQM fill comes back unless disabling it failed.
    EXPECT_EQ(fake_tev::calls("tev_enable_disable_aqm_fillen_per_port").size(), aqm_failed ? 1u : 2u);
    EXPECT_EQ(fake_tev::calls("tev_nif_mac_epf_info_set_fill_enable").size(), aqm_failed ? 0u : 1u);
  }
  // Logged by the DXI2 row, whose mode the rounds do not drain.
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR,
                        "VK-drain-wrkarnd: Port Mode19 is not supported for asic 0 core 0 port 5 mac 37"));
}

// Code 73 picks the EEE timer call by speed class: speeds 0, 2 and 6 use the 1G call, 3 and 7 the
// 10G call, and 8 is refused with out 2 and no call. Both classes get the same timer values.
TEST_F(MacMaint, EeeTimersBySpeedClass) {
  const struct {
    u32 speed;
    const char* op;
  } rows[] = {{0, "nif_port_eee_speed_1g_set_timers"},  {2, "nif_port_eee_speed_1g_set_timers"},
              {3, "nif_port_eee_speed_10g_set_timers"}, {6, "nif_port_eee_speed_1g_set_timers"},
              {7, "nif_port_eee_speed_10g_set_timers"}, {8, nullptr}};
  for (const auto& r : rows) {
    fresh();
    dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
    send(m, 73, r.speed);
    if (!r.op) {
      EXPECT_EQ(out, 2u);
      EXPECT_TRUE(fake_tev::calls().empty());
      continue;
    }
    ASSERT_EQ(fake_tev::calls().size(), 1u);
    EXPECT_EQ(fake_tev::calls()[0].name, std::string("tev_") + r.op);
    const nif_eee_timers t = fake_tev::calls()[0].record<nif_eee_timers>(3);
    EXPECT_EQ(t.lpiMinimumTime, 256u);
    EXPECT_EQ(t.lpiActivateWaitTime, 256u);
    EXPECT_EQ(t.lpiDeactivateWaitTime, 2048u);
  }
  // Port 0x125 reaches the EEE config call as 37, its low byte 0x25; the failing status gives out
  // 7.
  dev_port_mac_rec& m = linked(nif::kXfi, 0x125, kLane, 5);
  fake_tev::script("tev_nif_port_eee_set_config", {kFakeStatus, {}});
  send(m, 74, 5u);
  EXPECT_EQ(said(), names{"nif_port_eee_set_config(37,1)"});
  EXPECT_EQ(out, 7u);
}

// Code 120 takes a 64-bit bit rate by pointer and passes the matching speed in Mbps, 10000000 to
// 10 up to 10000000000 to 10000. 40 Gb/s and a value above 32 bits are refused with out 2, no call
// and an error carrying the rate.
TEST_F(MacMaint, PauseTimerByBitRateAndBySpeed) {
  const struct {
    u64 rate;
    u64 speed;  // 0: refused
  } rows[] = {{10000000ull, 10},     {100000000ull, 100},     {1000000000ull, 1000}, {2500000000ull, 2500},
              {5000000000ull, 5000}, {10000000000ull, 10000}, {40000000000ull, 0},   {1ull << 32 | 1000, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.rate);
    fresh();
    dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
    u64 rate = r.rate;
    fake_tev::script("tev_nif_nru_update_pause_timer_control", {kFakeStatus, {}});
    send(m, 120, &rate);
    if (r.speed == 0) {
      EXPECT_EQ(out, 2u);
      EXPECT_TRUE(fake_tev::calls().empty());
      EXPECT_TRUE(vtlog_has(
          VTLOG_ERROR,
          "NIF cfg_pause_timer unsupported speed: asic 0 core 0 port 37 speed " + std::to_string(r.rate)));
      continue;
    }
    const std::vector<fake_tev::call> calls = fake_tev::calls();
    ASSERT_EQ(calls.size(), 1u);
    // Driver arguments are three zeros, the port, the speed in Mbps and 1; the failing status
    // gives out 7.
    EXPECT_EQ(calls[0].args, (std::vector<u64>{0, 0, 0, kPort, r.speed, 1}));
    EXPECT_EQ(out, 7u);
  }
  // Code 133 takes the speed directly: SGMII sends 1000 instead of 25000 while XFI sends 25000.
  // The failing status is returned as it is rather than as 7.
  for (u32 mode : {u32{nif::kSgmii}, u32{nif::kXfi}}) {
    fresh();
    dev_port_mac_rec& m = linked(mode, kPort, kLane, 5);
    fake_tev::script("tev_nif_nru_update_pause_timer_control", {kFakeStatus, {}});
    send(m, 133, 25000u);
    EXPECT_EQ(fake_tev::calls().at(0).args.at(4), mode == nif::kSgmii ? 1000u : 25000u);
    EXPECT_EQ(out, kFakeStatus);
  }
}

// Code 126 first turns both sub-LEDs off, then applies the state. States 1 and 2 turn sub-LED 1
// on, state 3 turns both on, state 0 adds nothing and state 5 is refused with out 2 and a log
// line. A failed off shows only when no later write succeeds: state 0 gives 7 while states 1 and 2
// give 0.
TEST_F(MacMaint, LedStates) {
  // (ASIC, LED, sub-LED, level, on, blink period) of each LED write.
  const std::vector<u64> off = {2, 6, 0, 9, 0, 40, 2, 6, 1, 9, 0, 40};
  const struct {
    u32 state;
    std::vector<u64> on;
    u32 out;
  } rows[] = {
      {0, {}, 7},
      {1, {2, 6, 1, 9, 1, 40}, 0},
      {2, {2, 6, 1, 9, 1, 40}, 0},
      {3, {2, 6, 0, 9, 1, 40, 2, 6, 1, 9, 1, 40}, 7},
      {5, {}, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.state);
    fresh();
    dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
    m.asic = 3;
    dev_port_mac_led_req req{6, 2, r.state, 1, 40, 9, 1, 2};
    // The second sub-LED's off fails; with state 3 so does the second on.
    fake_tev::skip("tev_bsp_led_control_common", 1);
    fake_tev::script("tev_bsp_led_control_common", {kFakeStatus, {}});
    fake_tev::skip("tev_bsp_led_control_common", 1);
    fake_tev::script("tev_bsp_led_control_common", {r.state == 3 ? kFakeStatus : 0, {}});
    send(m, 126, &req);
    // The expected argument stream is the two offs followed by the row's on writes.
    std::vector<u64> want = off;
    want.insert(want.end(), r.on.begin(), r.on.end());
    EXPECT_EQ(args_of("tev_bsp_led_control_common"), want);  // the request's ASIC overrides the port's
    EXPECT_EQ(out, r.out);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "dev_port led set: Invalid LED stateled_state: 5"), r.state == 5);
  }
  // This second request writes a single off to the port's own ASIC 3, where the first request
  // wrote to ASIC 2.
  fresh();
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  m.asic = 3;
  dev_port_mac_led_req own{6, 1, 0, 0, 40, 9, 0, 2};
  send(m, 126, &own);
  EXPECT_EQ(args_of("tev_bsp_led_control_common"), (std::vector<u64>{3, 6, 0, 9, 0, 40}));
}

// Code 127 writes the test pattern 0xABCD, shown as 43981, and reads it back. Matching patterns
// log a debug success, and a mismatch logs an error with both patterns in hex.
TEST_F(MacMaint, ScratchTestOnTheRequestsAsic) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  dev_port_mac_scratch_req req{1, 0};
  fake_tev::skip("tev_nif_scratch_reg_access", 1);
  // The first access, the write, passes unscripted; the second, the read, returns 0xABCD through
  // argument 5.
  fake_tev::script("tev_nif_scratch_reg_access",
                   {0, [](const fake_tev::call& c) { *c.out<u32>(5) = 0xABCD; }});
  send(m, 127, &req);
  ASSERT_EQ(fake_tev::calls().size(), 2u);
  EXPECT_EQ(fake_tev::calls()[0].args.at(0), 1u);
  EXPECT_EQ(said(),
            (names{"nif_scratch_reg_access(0,37,0,*43981,1)", "nif_scratch_reg_access(0,37,0,*0,0)"}));
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_DEBUG, "Scratch Reg Test Success:test_pattern: abcd read_pattern: abcd"));
  // A mismatch is traced with both patterns; the out word stays 0.
  fake_tev::skip("tev_nif_scratch_reg_access", 1);
  fake_tev::script("tev_nif_scratch_reg_access",
                   {0, [](const fake_tev::call& c) { *c.out<u32>(5) = 0x1234; }});
  send(m, 127, &req);
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "Dev port Scratch Reg Error:test_pattern: abcd read_pattern: 1234"));
  // A failed access ends the test with its status.
  for (unsigned failing = 0; failing < 2; ++failing) {
    fake_tev::reset();
    fake_tev::skip("tev_nif_scratch_reg_access", failing);
    fake_tev::script("tev_nif_scratch_reg_access", {kFakeStatus, {}});
    send(m, 127, &req);
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(fake_tev::calls().size(), failing + 1);
  }
}

// Code 100 with a flag starts diagnostic-frame loopback. OSGMII and USGMII send only the frame
// call. SGMII first reads the sync status and runs PCS near-end loopback when sync is 1 or the
// flag is 0. XFI uses the nug call instead.
TEST_F(MacMaint, DiagnosticFrameLoopbackByMode) {
  const struct {
    u32 mode;
    u8 sync, flag;
    names calls;
    u32 out;
  } rows[] = {
      {nif::kOsgmii, 0, 1, {"nif_mac_olvdframe_loopback(0,37,*1,1)"}, 0x10},
      {nif::kUsgmii, 0, 1, {"nif_mac_olvdframe_loopback(0,37,*1,1)"}, 0x10},
      {nif::kSgmii,
       1,
       1,
       {"nif_mac_status_sync(0,37,*1,0,0)", "nif_pcs_near_end_loopback(0,11,*1,1,0)",
        "nif_mac_olvdframe_loopback(0,37,*1,1)"},
       0x10},
      {nif::kSgmii,
       0,
       1,
       {"nif_mac_status_sync(0,37,*1,0,0)", "nif_mac_olvdframe_loopback(0,37,*1,1)"},
       0x10},
      {nif::kSgmii,
       0,
       0,
       {"nif_mac_status_sync(0,37,*1,0,0)", "nif_pcs_near_end_loopback(0,11,*0,1,0)",
        "nif_mac_olvdframe_loopback(0,37,*0,1)"},
       0x10},
      {nif::kXfi, 0, 1, {"nug_mac_olvdframe_loopback(0,37,*1,1)"}, 7},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    fresh();
    dev_port_mac_rec& m = linked(r.mode, kPort, kLane, 5);
    const u8 sync = r.sync;
    fake_tev::script("tev_nif_mac_status_sync",
                     {0, [sync](const fake_tev::call& c) { *c.out<u8>(4) = sync; }});
    // The PCS loopback always fails, yet the frame call still runs, and out holds its 0x10. The
    // XFI row instead gets 7 from the same 0x10.
    fake_tev::script("tev_nif_pcs_near_end_loopback", {kFakeStatus, {}});
    fake_tev::script("tev_nif_mac_olvdframe_loopback", {0x10, {}});
    fake_tev::script("tev_nug_mac_olvdframe_loopback", {0x10, {}});
    send(m, 100, u32{r.flag});
    EXPECT_EQ(said(), r.calls);
    EXPECT_EQ(out, r.out);
  }
}

// Code 101 with 1 programs the frame matcher with shift 0 and a mask of the upper 32 bits,
// returning the driver status unchanged; with 0 every field is zero.
TEST_F(MacMaint, DiagnosticFrameMatcher) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  fake_tev::script("tev_olvd_frame_match", {kFakeStatus, {}});
  send(m, 101, 1u);
  olvd_frame_match_cfg on = fake_tev::calls().at(0).record<olvd_frame_match_cfg>(2);
  EXPECT_EQ(on.shift, 0u);
  EXPECT_EQ(on.match, 0xF0E0D0F0E0D00000ull);
  EXPECT_EQ(on.mask, 0xFFFFFFFF00000000ull);
  EXPECT_EQ(out, kFakeStatus);
  fake_tev::reset();
  send(m, 101, 0u);
  const olvd_frame_match_cfg off = fake_tev::calls().at(0).record<olvd_frame_match_cfg>(2);
  EXPECT_EQ(off.match | off.mask | off.shift, 0u);
}

// Three pluggable ports on buses 4 to 6; the middle one has MAC index 37, so commands on port 37
// use bus 5 and log it as port 2.
TEST_F(MacMaint, ModuleI2cOnKordanCrBoards) {
  bsp_port_config ports[3];
  std::memset(ports, 0, sizeof ports);
  for (u32 i = 0; i < 3; ++i) {
    ports[i].pluggable = 1;
    ports[i].asic_num = 0;
    ports[i].nif_mac_idx = 30 + i;
    ports[i].sfp_eeprom.i2c_bus = 4 + i;
  }
  ports[1].nif_mac_idx = kPort;
  bsp_board_config board;
  std::memset(&board, 0, sizeof board);
  board.num_ports = 3;
  board.ports = ports;
  const struct {
    u32 board, profile, code;
    const char* call;
    const char* notice;
  } rows[] = {
      {kKordanCr, 8, 196, "tev_i2c_remap_clk_override",
       "Port 2 asic_num 0 mac_port 37 i2c bus 5 set the i2cclk 1 "},
      {kKordanCr, 14, 198, "tev_i2c_remap_ip_reset",
       "Port 2 asic_num 0 mac_port 37 i2c bus 5 set the i2c controler 1 "},
      {kKordanCr, 9, 196, nullptr, nullptr},
      {827, 8, 196, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.board) + " " + std::to_string(r.profile));
    fresh();
    board.board_id = r.board;
    use_boards(&board);
    tolv_config_set_my_board_id(r.board);
    dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, r.profile);
    send(m, r.code, 1u);
    EXPECT_EQ(out, kUntouched);
    ASSERT_EQ(fake_tev::calls().size(), r.call ? 1u : 0u);
    if (!r.call) continue;
    const fake_tev::call c = fake_tev::calls().at(0);
    EXPECT_EQ(c.name, r.call);
    EXPECT_EQ(c.args.at(0), 0u);  // always ASIC 0
    EXPECT_EQ(c.args.at(1), 5u);  // the port's bus
    EXPECT_EQ(c.record<u32>(2), 1u);
    EXPECT_TRUE(vtlog_has(VTLOG_NOTICE, r.notice));
  }
}

}  // namespace
