// Band-gap reference and PLL bring-up against the simulated blocks: sequencer
// programs, done and lock outcomes on the virtual clock, and the speed tables.
#include "etp_fixture.h"

using etpsim::Access;
using etpsim::BlockSim;
using etpsim::printed;
using etpsim::printed_contains;
using etpsim::W;

namespace {

// Adds two log helpers to the block fixture. `sim` is the fixture's simulated block and `h` is its
// handle. Pokes made by a test never enter `sim.log`, so tests can preset registers and still
// expect an empty log.
struct PllTest : BlockTest {
  // Writes to one register, in order.
  std::vector<u32> w(u32 off) const { return sim.writes_to(off); }
  // Index of the first write to `off` in the access log, or -1.
  long first_write(u32 off) const {
    // Scans the whole log, reads included, so the index counts every earlier access and not only
    // earlier writes.
    for (size_t i = 0; i < sim.log.size(); ++i)
      if (sim.log[i].write && sim.log[i].off == off) return static_cast<long>(i);
    return -1;
  }
};

// ---------------------------------------------------------------- BGR

TEST_F(PllTest, BgrStartUpProgramsRunsAndReadsTheBiasCode) {
  // The simulated block reports this value as the bias code, so it must come back through `bias`.
  sim.bias_code = 0x4D;
  u32 bias = 0;
  // The reference clock word 0x279 checked in writes[0] is the word the next test's table gives
  // NIF when dir, left, right and drive are all 1.
  EXPECT_EQ(etp_bgr_init(h, 1, 1, 1, &bias), 0u);
  EXPECT_EQ(bias, 0x4Du);
  // `sequences` records each sequencer program started; here there is one run of program 1.
  EXPECT_EQ(sim.sequences, (std::vector<u32>{1}));

  const auto writes = sim.writes();
  // At least 67 writes: the reference clock word, five set-up writes, a 52-word program and the
  // nine-write tail compared below.
  ASSERT_GE(writes.size(), 5u + 52 + 5 + 4 + 1);
  EXPECT_EQ(writes[0], W(0x402C8, 0x279));
  // Sequencer set-up, then the program from offset 0, then the analog set-up.
  const std::vector<Access> setup(writes.begin() + 1, writes.begin() + 6);
  EXPECT_EQ(setup, (std::vector<Access>{W(0x4040, 0), W(0x4044, 3), W(0x4048, 0x30), W(0x404C, 0x33),
                                        W(0x6028, 0x3F)}));
  // Program words go to consecutive word offsets, writes[6+i] landing at 4*i up to word 31
  // (0x07c). They then jump to 0x0c0, so word 51 is at 0x0c0 + 19*4 = 0x10c, giving 32 + 20 = 52
  // words.
  EXPECT_EQ(writes[6], W(0x000, 0x2008));
  EXPECT_EQ(writes[6 + 31], W(0x07c, 0x1000));
  EXPECT_EQ(writes[6 + 32], W(0x0c0, 0xa030));  // the program skips 0x080-0x0bc
  EXPECT_EQ(writes[6 + 51], W(0x10c, 0x1000));
  // The comparison runs to end(), so it also pins the total at 67. The last two writes are the
  // pair etp_bgr_read_bias_code issues before its read.
  const std::vector<Access> tail(writes.begin() + 58, writes.end());
  EXPECT_EQ(tail,
            (std::vector<Access>{W(0x40008, 1), W(0x40004, 1), W(0x40014, 1), W(0x4002C, 0x87), W(0x4001C, 3),
                                 W(0x4030, 1), W(0x6000, 1), W(0x6000, 0), W(0x4030, 0)}));
  EXPECT_EQ(etpsim::now_us(), 20u);  // the sequencer's completion, polled 1 us apart
}

// Each row gives a block kind, the dir, left, right and drive arguments, and the one word expected
// at 0x402C8. In this table the extra 0x403FC and 0x40000 writes appear only on the DPP and RMT
// rows with dir 0.
TEST_F(PllTest, BgrReferenceClockWordPerKind) {
  struct Row {
    u32 kind, dir, left, right, drv;
    u32 word;
    bool dpp_local_refclk;  // extra writes of 0x403FC and 0x40000
  };
  const Row rows[] = {
      {ETP_ID_NIF, 1, 1, 1, 1, 0x279, false}, {ETP_ID_NIF, 0, 1, 0, 1, 0x52, false},
      {ETP_ID_NIF, 1, 0, 0, 5, 0xA21, false}, {ETP_ID_SIF, 0, 0, 1, 1, 0x3A, false},
      {ETP_ID_OCI, 1, 7, 0, 9, 0x3F1, false}, {ETP_ID_DPP, 1, 1, 1, 1, 0x3F9, false},
      {ETP_ID_RMT, 0, 0, 1, 1, 0x3A, true},   {ETP_ID_DPP, 0, 1, 0, 1, 0x1C2, true},
  };
  for (const Row& row : rows) {
    // A fresh block per row keeps each row's write history separate.
    BlockSim b(row.kind);
    u32 bias;
    EXPECT_EQ(etp_bgr_init_adv(b.handle(), row.dir, row.left, row.right, &bias, row.drv), 0u) << row.kind;
    EXPECT_EQ(b.writes_to(0x402C8), (std::vector<u32>{row.word})) << row.kind << " " << row.dir;
    EXPECT_EQ(b.writes_to(0x403FC), row.dpp_local_refclk ? std::vector<u32>{1} : std::vector<u32>{});
    EXPECT_EQ(b.writes_to(0x40000), row.dpp_local_refclk ? std::vector<u32>{2} : std::vector<u32>{});
  }
}

TEST_F(PllTest, BgrTimeoutLeavesTheSequencerRunning) {
  sim.never_done = true;
  // This sentinel would be overwritten by any write to `bias`, and on timeout it must survive.
  u32 bias = 0xBEEF;
  EXPECT_EQ(etp_bgr_init(h, 1, 1, 1, &bias), u32{ETP_STS_BGR_SEQ_NOT_DONE});
  EXPECT_EQ(bias, 0xBEEFu);
  // The poll budget is 2000 us: one read of the status register 0x6020 per microsecond on the
  // virtual clock, 2000 reads in all.
  EXPECT_EQ(etpsim::now_us(), 2000u);
  EXPECT_EQ(sim.reads_of(0x6020), 2000u);
  const auto writes = sim.writes();
  // The last write is the start command, so a BGR timeout issues no stop pair afterwards, and
  // 0x4030 is left at 1.
  EXPECT_EQ(writes.back(), W(0x6000, 1));
  EXPECT_EQ(sim.peek(0x4030), 1u);
}

// NIF, DPP and RMT return 139 when the overflow register is nonzero and print it as an error. The
// other kinds return 0 and print the same three values as a status line.
TEST_F(PllTest, BgrOverflowCountsForNifDppAndRmtOnly) {
  struct Row {
    u32 kind;
    u32 result;
  };
  const Row rows[] = {{ETP_ID_NIF, 139}, {ETP_ID_OCI, 0},   {ETP_ID_SIF, 0},
                      {ETP_ID_SLI, 0},   {ETP_ID_DPP, 139}, {ETP_ID_RMT, 139}};
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etp_dbg_level = 3;
    BlockSim b(row.kind);
    // The three pokes surface in the message in this order: 0x40028 as OVF (5), then 0x400A4 (6)
    // and 0x400A0 (7) after TO.
    b.poke(0x40028, 0x5);
    b.poke(0x400A4, 0x6);
    b.poke(0x400A0, 0x7);
    u32 bias = 0;
    EXPECT_EQ(etp_bgr_init(b.handle(), 1, 1, 1, &bias), row.result) << row.kind;
    EXPECT_EQ(bias, b.bias_code) << "the bias code is read either way";
    if (row.result)
      EXPECT_TRUE(printed_contains("BGR Overflow error: 0x5, TO - 0x6, 0x7\n")) << printed();
    else
      EXPECT_TRUE(printed_contains("BGR status: OVF - 0x5, TO - 0x6, 0x7\n")) << printed();
    // 0x5A is the block's own bias code, the same value compared against `bias` above.
    EXPECT_TRUE(printed_contains("bias_code 0x5A\n")) << printed();
  }
}

// The read writes 0 to 0x6000 and then to 0x4030 before reading the code from 0x40070. The same
// pair ends the sequencer runs elsewhere in this file.
TEST_F(PllTest, BiasCodeReadStopsTheSequencerFirst) {
  sim.poke(0x40070, 0x33);
  u32 bias = 0;
  EXPECT_EQ(etp_bgr_read_bias_code(h, &bias), 0u);
  EXPECT_EQ(bias, 0x33u);
  EXPECT_EQ(sim.writes(), (std::vector<Access>{W(0x6000, 0), W(0x4030, 0)}));
  // A null handle returns 1.
  EXPECT_EQ(etp_bgr_read_bias_code(nullptr, &bias), 1u);
}

// ---------------------------------------------------------------- PLL init

TEST_F(PllTest, PllInitLoadsProgramBiasAndChargePumpWithoutStarting) {
  etp_dbg_level = 3;
  // 0x4D is the bias code to program; it lands in 0x400A4 within the tail.
  EXPECT_EQ(etp_pll_init(h, 0x4D), 0u);
  const auto writes = sim.writes();
  EXPECT_EQ(writes.front(), W(0x4040, 0));
  // The first five writes are sequencer set-up, beginning with 0x4040 as in BGR start-up, so the
  // program starts at writes[5].
  EXPECT_EQ(writes[5], W(0x000, 0x2218));
  // The 12-write tail sets 0x7FC00 to 0xFFFF and puts the bias code in 0x400A4. It splits the
  // charge pump word 0x525 printed below: bits 8-11 (5) go to 0x40098 and the low byte 0x25 goes
  // to 0x4001C.
  const std::vector<Access> tail(writes.end() - 12, writes.end());
  EXPECT_EQ(tail, (std::vector<Access>{W(0x7FC00, 0xFFFF), W(0x400C4, 0), W(0x40008, 1), W(0x400A0, 1),
                                       W(0x400A4, 0x4D), W(0x40088, 5), W(0x4008C, 5), W(0x40090, 5),
                                       W(0x40094, 5), W(0x40098, 5), W(0x4009C, 5), W(0x4001C, 0x25)}));
  // 100 writes: 5 set-up, 83 program words and the 12-write tail.
  EXPECT_EQ(writes.size(), 5u + 83 + 12);
  EXPECT_EQ(writes[5 + 50], W(0x104, 0x3801));  // the program skips 0x0c8-0x100
  // No program is started, so the PLL is only loaded.
  EXPECT_TRUE(sim.sequences.empty());
  EXPECT_TRUE(printed_contains("bias_code=0x4D, ICP=0x525\n")) << printed();
  EXPECT_TRUE(printed_contains("Programmed BIAS code = 0x4D\n")) << printed();
}

TEST_F(PllTest, PllInitWithOwnChargePump) {
  // With 0x1A33, bits 8-11 give 0xA for 0x40098 and the low byte gives 0x33 for 0x4001C. These are
  // the registers that received 5 and 0x25 from the default 0x525 above.
  EXPECT_EQ(etp_pll_init_icp(h, 1, 0x1A33), 0u);
  EXPECT_EQ(w(0x40098), (std::vector<u32>{0xA}));
  EXPECT_EQ(w(0x4001C), (std::vector<u32>{0x33}));
}

// ---------------------------------------------------------------- power-down

TEST_F(PllTest, PowerDownRunsTheDownSequenceOnOneChannel) {
  // Channel c's control register sits at 0x4400 + 8*c, so 0x4408 is channel 1.
  sim.poke(0x4408, 0x3);
  EXPECT_EQ(etp_pll_power_down(h, 1), 0u);
  // Order checked: stop pair; control set to 0x3F and then bit 1 cleared (0x3D); stop pair;
  // 0x7FC00 set to 2 (it is 4 for channel 2 in the power-up test); 0x6020 cleared; 0x4030 set to 1
  // and 4 written to 0x6000, starting program 4; then the stop pair after completion.
  EXPECT_EQ(sim.writes(), (std::vector<Access>{W(0x6000, 0), W(0x4030, 0), W(0x4408, 0x3F), W(0x4408, 0x3D),
                                               W(0x6000, 0), W(0x4030, 0), W(0x7FC00, 2), W(0x6020, 0),
                                               W(0x4030, 1), W(0x6000, 4), W(0x6000, 0), W(0x4030, 0)}));
  EXPECT_EQ(sim.sequences, (std::vector<u32>{4}));
}

TEST_F(PllTest, PowerDownTimeoutStillStopsTheSequencer) {
  sim.never_done = true;
  // Power-down polls for 1000 us, half the BGR budget.
  EXPECT_EQ(etp_pll_power_down(h, 0), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(etpsim::now_us(), 1000u);
  const auto writes = sim.writes();
  EXPECT_EQ(writes[writes.size() - 2], W(0x6000, 0));
  EXPECT_EQ(writes.back(), W(0x4030, 0));
}

TEST_F(PllTest, UnknownChannelIsRefusedWithNothingWritten) {
  // ETP_STS_PLL_SEQ_NOT_DONE doubles as the refusal code for a channel above 2.
  EXPECT_EQ(etp_pll_power_down(h, 3), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_TRUE(printed_contains("Invalid PLL channel selection\n"));
  sim.poke(0x4438, 0xF);  // even a lock bit for "channel 3" changes nothing
  EXPECT_EQ(etp_pll_power_up(h, 3, 25781250, 1, 202, 497, 1, 1), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(etp_pll_power_up_speed(h, 7, 4, 1, 1), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  // None of the three refused calls read or wrote anything.
  EXPECT_TRUE(sim.log.empty());
}

// ---------------------------------------------------------------- power-up

TEST_F(PllTest, PowerUpAtSpeed12OnChannel2) {
  // Presets channel 2's control register and 0x4404 so the read-modify-write results can be
  // checked.
  sim.poke(0x4410, 0x3C);
  sim.poke(0x4404, 0x1);
  // Speed 12 reaches the block as refclk_divset 1, pll_divset 80 and div345 497, the settings of
  // rate-table row 8 below.
  EXPECT_EQ(etp_pll_power_up_speed(h, 2, 12, 1, 1), 0u);
  EXPECT_EQ(w(0x4000C), (std::vector<u32>{1}));
  EXPECT_EQ(w(0x40020), (std::vector<u32>{80}));
  // 497 is 0x1F1, which already has bits 4-7 set, so both writes carry 497.
  EXPECT_EQ(w(0x40100), (std::vector<u32>{497 | 0xF0, 497}));
  // Bit 6 is set on top of the preset 1.
  EXPECT_EQ(w(0x4404), (std::vector<u32>{0x41}));
  EXPECT_EQ(w(0x7FC00), (std::vector<u32>{4, 4}));
  // Enables written 00, 10, 11; then the output power-downs, bits 2-5 all
  // cleared since channel 2 counts as low rate.
  EXPECT_EQ(w(0x4410), (std::vector<u32>{0x3C, 0x3E, 0x3F, 0x03}));
  EXPECT_TRUE(sim.writes_to(0x4418).empty()) << "output enables are for DPP and RMT only";
  EXPECT_EQ(sim.sequences, (std::vector<u32>{1}));
}

TEST_F(PllTest, OutputPowerDownsFollowRateAndSide) {
  struct Row {
    u32 channel, rate_khz, left, right, final_ctrl;
  };
  // Starting from the 0x3F left after the enables, the left side clears bit 4 and the right side
  // clears bit 5. Below 21250000 kHz they also clear bits 2 and 3. For example, 21249999 kHz with
  // left only gives 0x3F minus bits 2 and 4, which is 0x2B; with neither side nothing is cleared.
  const Row rows[] = {
      {0, 28125000, 1, 1, 0x0F},  // high rate: only bits 4 and 5
      {0, 10312500, 1, 1, 0x03},  // low rate: bits 2 to 5
      {1, 21250000, 1, 0, 0x2F},  // the limit itself is not low
      {1, 21249999, 1, 0, 0x2B}, {0, 10000000, 0, 1, 0x17}, {2, 28125000, 0, 0, 0x3F},
  };
  for (const Row& row : rows) {
    BlockSim b;
    // The fourth to sixth arguments are the three divider settings, in the order the last power-up
    // test prints them.
    EXPECT_EQ(etp_pll_power_up(b.handle(), row.channel, row.rate_khz, 1, 2, 3, row.left, row.right), 0u);
    EXPECT_EQ(b.peek(0x4400 + 8 * row.channel), row.final_ctrl) << row.channel << " " << row.rate_khz;
  }
}

// Each row sets whether the sequencer ever completes and which lock bits the block can report,
// then checks the result and the message.
TEST_F(PllTest, LockOutcomes) {
  struct Row {
    const char* what;
    bool never_done;
    u32 lock_capable;
    u32 result;
    const char* message;
  };
  const Row rows[] = {
      {"locks", false, 0x7, 0, "PLL locked\n"},
      {"sequence completes without lock", false, 0x0, 129, "PLL *** NOT *** locked\n"},
      {"sequence never completes", true, 0x7, 128, nullptr},
  };
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etp_dbg_level = 3;
    BlockSim b;
    b.never_done = row.never_done;
    b.lock_capable = row.lock_capable;
    b.poke(0x4400, 0x3C);
    // Rate 7 on channel 0 with both sides enabled.
    EXPECT_EQ(etp_pll_power_up_rate(b.handle(), 0, 7, 1, 1), row.result) << row.what;
    if (row.message) {
      EXPECT_TRUE(printed_contains(row.message)) << row.what << printed();
    }
    const auto writes = b.writes();
    if (row.result != 0) {
      // Both failures leave the virtual clock at 6200 us, whether or not the sequence completes.
      EXPECT_EQ(etpsim::now_us(), 1200u + 5000) << row.what;
      EXPECT_EQ(writes.back(), W(0x4030, 0)) << "sequencer stopped: " << row.what;
      // On failure neither the channel control nor the 0x40100 divider is written, so those writes
      // happen only after a lock.
      EXPECT_TRUE(b.writes_to(0x4400).empty()) << "channel untouched: " << row.what;
      EXPECT_TRUE(b.writes_to(0x40100).empty()) << row.what;
      EXPECT_FALSE(printed_contains("PLL locked\n")) << row.what;
    }
  }
}

// Only DPP and RMT touch 0x4418. From the preset 0x22, an enabled left side clears bit 5 and an
// enabled right side clears bit 1: left only gives 0x22 & ~0x20 = 0x02, and neither side writes
// 0x22 back.
TEST_F(PllTest, OutputEnablesOfDppAndRmt) {
  struct Row {
    u32 kind, left, right;
    std::vector<u32> writes;
  };
  const Row rows[] = {
      {ETP_ID_DPP, 1, 0, {0x02}}, {ETP_ID_RMT, 0, 1, {0x20}}, {ETP_ID_RMT, 1, 1, {0x00}},
      {ETP_ID_DPP, 0, 0, {0x22}}, {ETP_ID_NIF, 1, 1, {}},     {ETP_ID_SLI, 1, 1, {}},
  };
  for (const Row& row : rows) {
    BlockSim b(row.kind);
    b.poke(0x4418, 0x22);
    EXPECT_EQ(etp_pll_power_up_rate(b.handle(), 1, 0, row.left, row.right), 0u);
    EXPECT_EQ(b.writes_to(0x4418), row.writes) << row.kind << " " << row.left << row.right;
  }
}

// Every rate row reaches the block with its three divider settings.
TEST_F(PllTest, RateTableRows) {
  struct Row {
    u32 refclk_divset, pll_divset, div345;
  };
  const Row rows[ETP_PLL_RATE_ROWS] = {
      {1, 79, 58},   {1, 202, 58},  {1, 80, 58},   {1, 80, 246}, {1, 201, 194},
      {1, 176, 194}, {1, 176, 497}, {1, 202, 497}, {1, 80, 497}, {1, 203, 497},
      {1, 203, 246}, {1, 31, 246},  {1, 53, 497},  {0, 16, 497}, {0, 16, 246},
  };
  for (u32 rate = 0; rate < ETP_PLL_RATE_ROWS; ++rate) {
    BlockSim b;
    ASSERT_EQ(etp_pll_power_up_rate(b.handle(), 0, rate, 1, 1), 0u) << rate;
    EXPECT_EQ(b.writes_to(0x4000C), (std::vector<u32>{rows[rate].refclk_divset})) << rate;
    EXPECT_EQ(b.writes_to(0x40020), (std::vector<u32>{rows[rate].pll_divset})) << rate;
    // The divider is written first with bits 4-7 forced on, then as is: 58 (0x3A) goes out as
    // 0xFA, then as 0x3A.
    EXPECT_EQ(b.writes_to(0x40100), (std::vector<u32>{rows[rate].div345 | 0xF0, rows[rate].div345})) << rate;
  }
}

// The printed messages show ETP_PLL_RATE_ROWS is 15 and ETP_SERDES_SPEED_ROWS is 25. 0xFFFFFFFF is
// refused too, with no wrap-around into the table.
TEST_F(PllTest, IndexesOutsideTheTablesAreRefusedWithNothingWritten) {
  EXPECT_EQ(etp_pll_power_up_rate(h, 0, ETP_PLL_RATE_ROWS, 1, 1), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(etp_pll_power_up_rate(h, 0, 0xFFFFFFFF, 1, 1), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(etp_pll_power_up_speed(h, 0, ETP_SERDES_SPEED_ROWS, 1, 1), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_TRUE(printed_contains("Invalid PLL rate 15\n")) << printed();
  EXPECT_TRUE(printed_contains("Invalid SERDES speed 25\n")) << printed();
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(PllTest, PowerUpPrintsRateAndSpeed) {
  etp_dbg_level = 3;
  // Speed 4 maps to rate 7, which is 25781250 kHz with row 1, 202, 497. Each of the three layers
  // prints its own line.
  EXPECT_EQ(etp_pll_power_up_speed(h, 1, 4, 1, 0), 0u);
  EXPECT_TRUE(printed_contains("CH 1, SERDES speed 4, PLL rate(7) 25781250(khz), left_en 1, right_en 0\n"))
      << printed();
  EXPECT_TRUE(printed_contains("CH 1, PLL_rate(7) 25781250(khz), left_en 1, right_en 0\n")) << printed();
  EXPECT_TRUE(
      printed_contains("CH 1, refclk_divset 1, pll_divset 202, pll_div345set 497, left_en 1, right_en 0\n"))
      << printed();
}

// ---------------------------------------------------------------- register groups

TEST_F(PllTest, BgrGroupShortBufferNamesTheWordsNeeded) {
  u32 buf[512];
  // Group 1 needs 320 words, so a count of 100 is refused and 320 is the size reported back.
  expect_short_buffer_refused(sim, 100, 320,
                              [&](u32* count) { return etp_bgr_read_group_reg(h, 1, buf, count); });
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(PllTest, BgrGroupIsReadWithTheSequencerStopped) {
  // Each word from 0x6000 to 0x60FC holds 0x100 plus its index, so buf[63] must be 0x13F, while
  // buf[0] reads the 0 the stop just wrote.
  for (u32 i = 0; i < 64; ++i) sim.poke(0x6000 + 4 * i, 0x100 + i);
  u32 buf[64] = {};
  u32 count = 64;
  EXPECT_EQ(etp_bgr_read_group_reg(h, 2, buf, &count), 0u);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(sim.writes(), (std::vector<Access>{W(0x6000, 0), W(0x4030, 0)}));
  EXPECT_EQ(buf[63], 0x13Fu);
  EXPECT_EQ(buf[0], 0u) << "the command register was stopped before the read";
}

TEST_F(PllTest, PllAnalogGroupSelectsTheChannelFirst) {
  u32 buf[512] = {};
  u32 count = 512;
  EXPECT_EQ(etp_pll_read_group_reg(h, 1, 3, buf, &count), 0u);
  EXPECT_EQ(count, 512u);
  // Group 3 covers 0x40000 to 0x407FC, which is 0x800 bytes or 512 words. Each word is read once
  // after channel 1 is selected by writing 2 to 0x7FC00.
  EXPECT_EQ(sim.writes(), (std::vector<Access>{W(0x6000, 0), W(0x4030, 0), W(0x7FC00, 2)}));
  EXPECT_EQ(sim.reads_of(0x40000), 1u);
  EXPECT_EQ(sim.reads_of(0x407FC), 1u);
  count = 512;
  sim.clear_log();
  // Group 0 is 128 words and needs no channel selection.
  EXPECT_EQ(etp_pll_read_group_reg(h, 1, 0, buf, &count), 0u);
  EXPECT_EQ(count, 128u);
  EXPECT_TRUE(sim.writes_to(0x7FC00).empty());
}

TEST_F(PllTest, GroupReadsRefuseUnknownGroupsAndChannels) {
  u32 buf[512];
  u32 count = 512;
  // An unknown group gives 1, an unknown channel gives ETP_STS_PLL_SEQ_NOT_DONE and a null buffer
  // gives 133. In each case count is untouched and nothing is accessed.
  EXPECT_EQ(etp_bgr_read_group_reg(h, 4, buf, &count), 1u);
  EXPECT_EQ(etp_pll_read_group_reg(h, 0, 4, buf, &count), 1u);
  EXPECT_EQ(etp_pll_read_group_reg(h, 3, 3, buf, &count), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  EXPECT_EQ(etp_pll_read_group_reg(h, 0, 3, nullptr, &count), 133u);
  EXPECT_EQ(count, 512u);
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(PllTest, DiagnosticRegisterAccess) {
  // At level 4 each register access is printed as two 8-digit hex values.
  etp_dbg_level = 4;
  u32 v = 0;
  EXPECT_EQ(etp_pll_write_reg(h, 0x4400, 0x3F), 0u);
  EXPECT_EQ(etp_pll_read_reg(h, 0x4400, &v), 0u);
  EXPECT_EQ(v, 0x3Fu);
  EXPECT_EQ(etp_bgr_write_reg(h, 0x40070, 9), 0u);
  EXPECT_EQ(etp_bgr_read_reg(h, 0x40070, &v), 0u);
  EXPECT_EQ(v, 9u);
  EXPECT_TRUE(printed_contains("0x00004400 = 0x0000003F\n")) << printed();
  EXPECT_EQ(etp_pll_read_reg(nullptr, 0, &v), 1u);
  EXPECT_EQ(etp_bgr_write_reg(nullptr, 0, 0), 1u);
}

TEST_F(PllTest, NullHandleIsFailureEverywhere) {
  // A zero-initialised handle is refused by every entry point, just like a null pointer.
  etp_module_handle bare{};
  u32 bias = 0, buf[4], count = 4;
  EXPECT_EQ(etp_bgr_init(&bare, 1, 1, 1, &bias), 1u);
  EXPECT_EQ(etp_bgr_init_adv(nullptr, 1, 1, 1, &bias, 1), 1u);
  EXPECT_EQ(etp_pll_init(&bare, 1), 1u);
  EXPECT_EQ(etp_pll_init_icp(&bare, 1, 1), 1u);
  EXPECT_EQ(etp_pll_power_down(&bare, 0), 1u);
  EXPECT_EQ(etp_pll_power_up(&bare, 0, 1, 1, 1, 1, 1, 1), 1u);
  EXPECT_EQ(etp_pll_power_up_rate(&bare, 0, 0, 1, 1), 1u);
  EXPECT_EQ(etp_pll_power_up_speed(&bare, 0, 0, 1, 1), 1u);
  EXPECT_EQ(etp_bgr_read_group_reg(&bare, 0, buf, &count), 1u);
  EXPECT_EQ(etp_pll_read_group_reg(&bare, 0, 0, buf, &count), 1u);
}

}  // namespace
