// Transmit lane set-up and module-4 commands against the simulated MCU.
#include "etp_fixture.h"

using etpsim::Answer;
using etpsim::le32;
using etpsim::printed;
using etpsim::printed_contains;

namespace {

// Rate (kHz), PAM mode and sub-rate of every SerDes speed index.
struct SpeedRow {
  u32 rate_khz;
  u8 pam;
  u8 sub_rate;
};
// Indexed by speed; there are 25 rows, so index 25 is the first one refused. Some rates repeat
// with another sub-rate or PAM mode, as rows 0, 6 and 7 do.
const SpeedRow kSpeeds[ETP_SERDES_SPEED_ROWS] = {
    {10312500, 0, 0}, {15625000, 0, 0}, {15937500, 1, 0}, {10625000, 1, 0}, {25781250, 0, 0},
    {13281250, 1, 0}, {10312500, 0, 1}, {10312500, 0, 2}, {10000000, 0, 0}, {10000000, 0, 1},
    {10000000, 0, 3}, {26562500, 0, 0}, {26562500, 1, 0}, {23906250, 1, 0}, {28125000, 1, 0},
    {28125000, 0, 0}, {14062500, 1, 0}, {15937500, 0, 0}, {15937500, 1, 1}, {20625000, 0, 1},
    {10000000, 0, 3}, {20625000, 0, 0}, {21250000, 1, 0}, {10625000, 1, 0}, {10312500, 1, 0},
};

// The taps sum in absolute value to 10 + 20 + 60 + 10 + 0 = 100, the largest total the FIR rule
// accepts.
etp_tx_setup_params params(u32 speed) {
  etp_tx_setup_params p{};
  p.speed = speed;
  p.pll_sel = 1;
  p.gray_mode_en = 1;
  p.precoding_en = 0;
  p.parallel_if = 2;
  p.data_flip = 1;
  const s8 fir[5] = {10, -20, 60, -10, 0};
  memcpy(p.fir, fir, sizeof fir);
  p.pn_swap = 1;
  return p;
}

struct TxTest : QuadTest {};

TEST_F(TxTest, SetupSendsTheLaneRecordThenStartsPrbs) {
  const etp_tx_setup_params p = params(12);
  EXPECT_EQ(etp_tx_setup(h, 3, &p, 1, 5), 0u);
  ASSERT_EQ(sim.requests.size(), 2u);
  // 0x01954FC4, the rate of speed 12, sent low byte first.
  const Bytes rate = {0xC4, 0x4F, 0x95, 0x01};  // 26,562,500 kHz
  // Module 5, command 1, lane 3, then the rate at bytes 4-7 and PLL select, sub-rate, PAM, gray
  // and precoding at 8-12. The taps follow at 13-17 and parallel interface and data flip at 18-19.
  // Byte 21, where etp_tx_setup_all_ch puts the PRBS mode, stays 0.
  EXPECT_EQ(sim.requests[0], (Bytes{5,
                                    1,
                                    3,
                                    0,
                                    rate[0],
                                    rate[1],
                                    rate[2],
                                    rate[3],
                                    1,
                                    0,
                                    1,
                                    1,
                                    0,
                                    10,
                                    static_cast<u8>(-20),
                                    60,
                                    static_cast<u8>(-10),
                                    0,
                                    2,
                                    1,
                                    1,
                                    0,
                                    0,
                                    0}));
  // PRBS starts with module 4 command 4 in the layout of etp_tx_send_prbs_pattern: enable 1 and
  // mode 5 at bytes 4-5, the word 0xA5A5 at 8-11. No violations means the mailbox handshake was
  // kept.
  EXPECT_EQ(sim.requests[1], (Bytes{4, 4, 3, 0, 1, 5, 0, 0, 0xA5, 0xA5, 0, 0}));
  EXPECT_TRUE(sim.violations.empty());
}

TEST_F(TxTest, EverySpeedIndexCarriesItsRateSubRateAndModulation) {
  for (u32 speed = 0; speed < ETP_SERDES_SPEED_ROWS; ++speed) {
    etpsim::QuadSim q;
    const etp_tx_setup_params p = params(speed);
    // A fresh simulator per speed, plus the all-channel call that sends only the record, makes
    // requests.at(0) that record.
    ASSERT_EQ(etp_tx_setup_all_ch(q.handle(), 0, &p, 0), 0u) << speed;
    const Bytes& req = q.requests.at(0);
    EXPECT_EQ(le32(req, 4), kSpeeds[speed].rate_khz) << speed;
    EXPECT_EQ(req[9], kSpeeds[speed].sub_rate) << speed;
    EXPECT_EQ(req[10], kSpeeds[speed].pam) << speed;
  }
}

TEST_F(TxTest, SetupAllChannelsCarriesPrbsModeAndSendsNothingElse) {
  const etp_tx_setup_params p = params(4);
  EXPECT_EQ(etp_tx_setup_all_ch(h, 1, &p, 7), 0u);
  ASSERT_EQ(sim.requests.size(), 1u);
  EXPECT_EQ(sim.requests[0].size(), 24u);
  // Byte 1 is the same record command as in etp_tx_setup; PRBS mode 7 rides in byte 21 instead of
  // a separate command 4.
  EXPECT_EQ(sim.requests[0][1], 1);
  EXPECT_EQ(sim.requests[0][21], 7);
}

TEST_F(TxTest, SetupAnswerStatusEndsItBeforePrbs) {
  // A nonzero status on the record's answer is returned as is, and the PRBS request is never sent.
  sim.script_next(Answer::with_status(19));
  const etp_tx_setup_params p = params(4);
  EXPECT_EQ(etp_tx_setup(h, 0, &p, 1, 1), 19u);
  EXPECT_EQ(sim.requests.size(), 1u);
}

TEST_F(TxTest, SetupPrbsAnswerIsTheResult) {
  // Only module 4 command 4 is scripted, so the record gets the model's status 0 and the result
  // comes from the PRBS answer.
  sim.script(4, 4, Answer::with_status(7));
  const etp_tx_setup_params p = params(4);
  EXPECT_EQ(etp_tx_setup(h, 0, &p, 1, 1), 7u);
}

TEST_F(TxTest, FirRuleAllowsAbsoluteSumUpToOneHundred) {
  struct Row {
    s8 fir[5];
    bool ok;
  };
  // Absolute sums are 101 for the second and last rows, 128 for -128 and 127 for 127; the accepted
  // rows, such as -1, -1, 97, -1, 0, sum to 100.
  const Row rows[] = {
      {{10, -20, 60, -10, 0}, true}, {{10, -20, 60, -10, 1}, false}, {{0, 0, 100, 0, 0}, true},
      {{-100, 0, 0, 0, 0}, true},    {{-128, 0, 0, 0, 0}, false},    {{0, 0, 127, 0, 0}, false},
      {{-1, -1, 97, -1, 0}, true},   {{20, 20, 20, 20, 21}, false},
  };
  for (const Row& row : rows) {
    etpsim::reset_hooks();
    etpsim::QuadSim q;
    etp_tx_setup_params p = params(4);
    memcpy(p.fir, row.fir, sizeof p.fir);
    // All three entry points apply the same rule, and a refused row must not touch a single
    // register of its fresh simulator.
    const u32 want = row.ok ? 0u : u32{ETP_STS_INVALID_TXFIR};
    EXPECT_EQ(etp_tx_set_fir_map(q.handle(), 0, row.fir), want);
    EXPECT_EQ(etp_tx_setup(q.handle(), 0, &p, 0, 0), want);
    EXPECT_EQ(etp_tx_setup_all_ch(q.handle(), 0, &p, 0), want);
    if (!row.ok) {
      EXPECT_TRUE(q.log.empty()) << "nothing sent";
    }
  }
}

TEST_F(TxTest, SpeedOutsideTheTableIsRefusedBeforeAnythingIsSent) {
  // Index 25 equals ETP_SERDES_SPEED_ROWS, as the printed message shows; 0xFFFFFFFF and a null
  // record are refused with 1 as well.
  etp_tx_setup_params p = params(ETP_SERDES_SPEED_ROWS);
  EXPECT_EQ(etp_tx_setup(h, 0, &p, 1, 1), 1u);
  p.speed = 0xFFFFFFFF;
  EXPECT_EQ(etp_tx_setup_all_ch(h, 0, &p, 1), 1u);
  EXPECT_EQ(etp_tx_setup(h, 0, nullptr, 1, 1), 1u);
  EXPECT_TRUE(printed_contains("Invalid SERDES speed 25\n")) << printed();
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(TxTest, SetupPrintsTheRecordAtInformationLevel) {
  etp_dbg_level = 3;
  // Speed 10 is 10000000 kHz with PAM 0 and sub-rate 3, which the printed record must show.
  const etp_tx_setup_params p = params(10);
  EXPECT_EQ(etp_tx_setup(h, 2, &p, 0, 3), 0u);
  EXPECT_TRUE(printed_contains("CH2, prbs_en 0, prbs_mode 3\n")) << printed();
  EXPECT_TRUE(
      printed_contains("pll_rate 10000000, pll_sel 1, subrate 3, pam_mode 0, gray_mode_en 1, "
                       "precoding_en 0, FIR 10 -20 60 -10 0, parallel_if 2, data_flip 1\n"))
      << printed();
}

// Module 4, one row per command: request bytes, answer and result.
TEST_F(TxTest, LaneCommandCatalogue) {
  const s8 fir[5] = {1, -2, 40, -3, 4};
  const u32 pattern[4] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
  // Each row gives a name, the call, the request bytes and, for two rows, a scripted answer with
  // its result. Negative taps go out as two's complement (-2 is 0xFE), and graycode's 0x101 is
  // sent as its low byte 1. Pattern words go out low byte first, with the length 40 at byte 24.
  expect_commands({
      {"reset", [](etp_module_handle* h) { return etp_tx_reset(h, 2); }, {4, 1, 2, 0}},
      {"set fir",
       [&](etp_module_handle* h) { return etp_tx_set_fir_map(h, 1, fir); },
       {4, 2, 1, 0, 1, 0xFE, 40, 0xFD, 4, 0, 0, 0}},
      {"graycode",
       [](etp_module_handle* h) { return etp_tx_set_graycode_precoding(h, 0, 1, 0x101); },
       {4, 3, 0, 0, 1, 1, 0, 0}},
      {"prbs",
       [](etp_module_handle* h) { return etp_tx_send_prbs_pattern(h, 3, 1, 2, 1, 0x12345678); },
       {4, 4, 3, 0, 1, 2, 1, 0, 0x78, 0x56, 0x34, 0x12}},
      {"test pattern",
       [&](etp_module_handle* h) { return etp_tx_send_test_pattern(h, 1, 1, pattern, 40, 3); },
       {4,    5,    1,    0,    1,    3,    0,    0,    0x44, 0x33, 0x22, 0x11, 0x88, 0x77,
        0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99, 0x00, 0xFF, 0xEE, 0xDD, 40,   0,    0,    0}},
      {"parallel if",
       [](etp_module_handle* h) { return etp_tx_set_parallel_if(h, 2, 1, 3, 1); },
       {4, 6, 2, 0, 1, 3, 1, 0}},
      {"pn swap",
       [](etp_module_handle* h) { return etp_tx_enable_pn_swap(h, 0, 1); },
       {4, 7, 0, 0, 1, 0, 0, 0}},
      {"status",
       [](etp_module_handle* h) { return etp_tx_get_status(h, 1); },
       {4, 8, 1, 0},
       Answer::with_status(12),
       12},
      {"enable", [](etp_module_handle* h) { return etp_tx_enable(h, 3, 1); }, {4, 9, 3, 0, 1, 0, 0, 0}},
      {"enable status",
       [](etp_module_handle* h) { return etp_tx_enable(h, 3, 0); },
       {4, 9, 3, 0, 0, 0, 0, 0},
       Answer::with_status(19),
       19},
  });
}

TEST_F(TxTest, FirMapReadsSignedTapsWhateverTheStatus) {
  Answer a = Answer::with_status(12);
  // Taps come back as signed bytes (0xF6 is -10, 0xEC is -20); status 12 is returned, but the taps
  // are stored anyway.
  a.data = {0xF6, 0x14, 0x3C, 0xEC, 0x00, 0, 0, 0};
  sim.script_next(a);
  s8 fir[5] = {};
  EXPECT_EQ(etp_tx_get_fir_map(h, 1, fir), 12u);
  EXPECT_EQ(last_request(), (Bytes{4, 10, 1, 0}));
  EXPECT_EQ((std::vector<int>(fir, fir + 5)), (std::vector<int>{-10, 20, 60, -20, 0}));
}

TEST_F(TxTest, InfoRecordFollowsTheMcuLayout) {
  // Each data byte is 0xA0 plus its position, so info1 is bytes 8-11, low first, 0xABAAA9A8. Each
  // later field is one byte, info2 to info4 coming from bytes 13, 14 and 12, and byte 23 is
  // unused.
  sim.script_next(Answer::counting(24));
  etp_tx_info info{};
  EXPECT_EQ(etp_tx_get_info(h, 0, &info), 0u);
  EXPECT_EQ(info.info1, 0xABAAA9A8u);
  const u32 fields[] = {info.info2, info.info3, info.info4,  info.info5,  info.info6, info.info7,
                        info.info8, info.info9, info.info10, info.info11, info.info12};
  const u32 bytes[] = {13, 14, 12, 15, 16, 17, 18, 19, 20, 21, 22};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(fields[i], 0xA0 + bytes[i]) << "field " << i + 2;
}

TEST_F(TxTest, OutputsStayUntouchedWhenNothingArrived) {
  // A silent answer makes the call time out, and info keeps its earlier content.
  sim.script_next(Answer::none());
  etp_tx_info info{};
  info.info1 = 77;
  EXPECT_EQ(etp_tx_get_info(h, 0, &info), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_EQ(info.info1, 77u);
}

}  // namespace
