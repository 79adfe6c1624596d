// Receive lane set-up and module-3 commands against the simulated MCU.
#include "etp_fixture.h"

using etpsim::Answer;
using etpsim::le32;
using etpsim::printed;
using etpsim::printed_contains;

namespace {

// Builds a set-up record with fixed values, only the speed varying, so request bytes can be
// compared field by field.
etp_rx_setup_params params(u32 speed) {
  etp_rx_setup_params p{};
  p.speed = speed;
  p.pll_sel = 2;
  p.gray_mode_en = 0;
  p.precoding_en = 1;
  p.fir_main_tap = 0x30;
  p.targ_shadow_0 = 0x11;
  p.targ_shadow_1 = 0x22;
  p.parallel_if = 1;
  p.data_flip = 0;
  p.pn_swap = 1;
  p.term_op = 3;
  return p;
}

struct RxTest : QuadTest {};

TEST_F(RxTest, SetupSendsTheLaneRecord) {
  const etp_rx_setup_params p = params(10);
  EXPECT_EQ(etp_rx_setup(h, 1, &p), 0u);
  // Set-up goes out as module 5, command 2. Bytes 4-7 are the PLL rate for speed 10, 0x00989680
  // (10000000) little-endian. Then come pll_sel 2, two bytes that depend on the speed (3 and 0
  // here), and the remaining record fields one byte each in record order.
  EXPECT_EQ(last_request(),
            (Bytes{5, 2, 1, 0, 0x80, 0x96, 0x98, 0x00, 2, 3, 0, 0, 1, 0x30, 0x11, 0x22, 1, 0, 1, 3}));
}

TEST_F(RxTest, SetupAllChannelsIsCommand13WithItsMode) {
  const etp_rx_setup_params p = params(4);
  // 9 is the mode argument.
  EXPECT_EQ(etp_rx_setup_all_ch(h, 0, &p, 9), 0u);
  const Bytes req = last_request();
  // The 20-byte record plus the mode byte, padded to 24 with three zeros.
  ASSERT_EQ(req.size(), 24u);
  EXPECT_EQ(req[1], 13);
  // Speed 4 gives 25781250, the rate the PLL tests print for it.
  EXPECT_EQ(le32(req, 4), 25781250u);
  // req[19] is term_op 3, the record's last field, and req[20] is the mode.
  EXPECT_EQ(req[19], 3);
  EXPECT_EQ(req[20], 9);
  EXPECT_EQ(req[21] | req[22] | req[23], 0);
}

TEST_F(RxTest, SetupStatusIsTheResultAndBadSpeedSendsNothing) {
  // A status answer of 14 becomes the result.
  sim.script_next(Answer::with_status(14));
  etp_rx_setup_params p = params(4);
  EXPECT_EQ(etp_rx_setup(h, 0, &p), 14u);
  sim.clear_log();
  // 25 is ETP_SERDES_SPEED_ROWS, one past the table, so both set-up calls refuse it before
  // sending.
  p.speed = 25;
  EXPECT_EQ(etp_rx_setup(h, 0, &p), 1u);
  EXPECT_EQ(etp_rx_setup_all_ch(h, 0, &p, 0), 1u);
  EXPECT_EQ(etp_rx_setup(h, 0, nullptr), 1u);
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(RxTest, SetupPrintsTheRecordAtInformationLevel) {
  etp_dbg_level = 3;
  // Speed 18 maps to rate 15937500 with subrate 1 and pam_mode 1, the two printed values not taken
  // from the record.
  const etp_rx_setup_params p = params(18);
  EXPECT_EQ(etp_rx_setup(h, 2, &p), 0u);
  EXPECT_TRUE(
      printed_contains("pll_rate 15937500, pll_sel 2, subrate 1, pam_mode 1, gray_mode_en 0, "
                       "precoding_en 1, fir_main_tap 48, targ_shadow_0 17, targ_shadow_1 34, "
                       "parallel_if 1, data_flip 0, pn_swap 1, term_op 3\n"))
      << printed();
}

// Module 3, one row per command: request bytes, answer, result.
TEST_F(RxTest, LaneCommandCatalogue) {
  // Every field goes out as a little-endian 32-bit word after the 4-byte header: 19000000 =
  // 0x0121EAC0 becomes C0 EA 21 01, and 0xFFFFFFFC becomes FC FF FF FF.
  const etp_tuning_ctrl tuning = {0xFFFFFFFF, 200, 19000000, 0, 0xFFFFFFFC, 4, 0, 1, 2, 100};
  const etp_lot_detect_ctrl lot = {1000, 10, 1};
  const u8 sd_en = 1;
  // -3 goes out as the byte 0xFD.
  const etp_rx_cfg_var cfg = {-3, 5, 0x77};
  // Module 3 requests are module byte 3, command, lane and a zero, then arguments padded to a
  // multiple of four bytes: 0x1234 becomes 34 12 00 00, and 0x01020304 becomes 04 03 02 01.
  expect_commands({
      {"reset", [](etp_module_handle* h) { return etp_rx_reset(h, 1); }, {3, 1, 1, 0}},
      {"restart", [](etp_module_handle* h) { return etp_rx_restart_easylink(h, 2); }, {3, 2, 2, 0}},
      {"graycode",
       [](etp_module_handle* h) { return etp_rx_set_graycode_precoding(h, 0, 0, 1); },
       {3, 3, 0, 0, 0, 1, 0, 0}},
      {"prbs checker",
       [](etp_module_handle* h) { return etp_rx_enable_prbs_checker(h, 3, 1, 4, 1); },
       {3, 4, 3, 0, 1, 4, 1, 0}},
      {"reset ber", [](etp_module_handle* h) { return etp_rx_reset_ber_counter(h, 0); }, {3, 5, 0, 0}},
      {"tuning",
       [](etp_module_handle* h) { return etp_rx_enable_receiver_tuning(h, 1); },
       {3, 7, 1, 0},
       Answer::with_status(3),
       3},
      {"parallel if",
       [](etp_module_handle* h) { return etp_rx_set_parallel_if(h, 1, 1, 2, 1); },
       {3, 9, 1, 0, 1, 2, 1, 0}},
      {"status tuning",
       [](etp_module_handle* h) { return etp_rx_get_status(h, 2); },
       {3, 10, 2, 0},
       Answer::with_status(8),
       8},
      {"status detecting",
       [](etp_module_handle* h) { return etp_rx_get_status(h, 2); },
       {3, 10, 2, 0},
       Answer::with_status(18),
       18},
      {"pn swap",
       [](etp_module_handle* h) { return etp_rx_enable_pn_swap(h, 0, 1); },
       {3, 12, 0, 0, 1, 0, 0, 0}},
      {"lot threshold",
       [](etp_module_handle* h) { return etp_rx_set_lot_threshold(h, 1, 0x1000, 0x20); },
       {3, 14, 1, 0, 0x00, 0x10, 0, 0, 0x20, 0, 0, 0}},
      {"sd threshold",
       [](etp_module_handle* h) { return etp_rx_set_sd_threshold(h, 1, 0x1234); },
       {3, 15, 1, 0, 0x34, 0x12, 0, 0}},
      {"term", [](etp_module_handle* h) { return etp_rx_set_term(h, 3, 2); }, {3, 16, 3, 0, 2, 0, 0, 0}},
      {"tuning ctrl",
       [&](etp_module_handle* h) { return etp_rx_set_tuning_process_ctrl_param(h, 0, &tuning); },
       {3,    17, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 200,  0, 0,   0, 0xC0, 0xEA, 0x21,
        0x01, 0,  0, 0, 0,    0xFC, 0xFF, 0xFF, 0xFF, 4, 0,   0, 0,    0,    0,
        0,    0,  1, 0, 0,    0,    2,    0,    0,    0, 100, 0, 0,    0}},
      {"veye measure",
       [](etp_module_handle* h) { return etp_rx_set_veye_measure(h, 2, 0x01020304, 5, 6, 7); },
       {3, 18, 2, 0, 4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0}},
      {"lol threshold",
       [](etp_module_handle* h) { return etp_rx_set_cdr_lol_threshold(h, 0, 0x300, 0x100); },
       {3, 20, 0, 0, 0x00, 0x03, 0, 0, 0x00, 0x01, 0, 0}},
      {"lot detect",
       [&](etp_module_handle* h) { return etp_rx_set_lot_detect_ctrl_param(h, 1, &lot); },
       {3, 21, 1, 0, 0xE8, 0x03, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0}},
      {"adc", [](etp_module_handle* h) { return etp_rx_set_adc(h, 1, 6, 2); }, {3, 22, 1, 0, 6, 2, 0, 0}},
      {"sd cfg",
       [&](etp_module_handle* h) { return etp_rx_set_sd_cfg(h, 0, &sd_en); },
       {3, 26, 0, 0, 1, 0, 0, 0}},
      {"cfg var",
       [&](etp_module_handle* h) { return etp_rx_set_cfg_var(h, 3, &cfg); },
       {3, 28, 3, 0, 0xFD, 5, 0x77, 0}},
  });
}

TEST_F(RxTest, MeasurementsAreStoredWhateverTheStatusByte) {
  // Three answers carry a nonzero status; the words are still stored and the status is the result.
  sim.script(3, 6, Answer::with_words({1, 2, 3, 4}, 7));
  sim.script(3, 8, Answer::with_words({0x1234}, 10));
  sim.script(3, 19, Answer::with_words({55}, 17));
  sim.script(3, 25, Answer::with_words({0xFFFFFF03}));
  u32 err[2] = {}, bits[2] = {}, mse = 0, bins = 0, check = 0;
  EXPECT_EQ(etp_rx_read_ber_counter(h, 0, err, bits), 7u);
  EXPECT_EQ((std::vector<u32>{err[0], err[1], bits[0], bits[1]}), (std::vector<u32>{1, 2, 3, 4}));
  EXPECT_EQ(etp_rx_read_mse(h, 0, &mse), 10u);
  EXPECT_EQ(mse, 0x1234u);
  EXPECT_EQ(etp_rx_read_veye_bin_counter(h, 0, &bins), 17u);
  EXPECT_EQ(bins, 55u);
  EXPECT_EQ(etp_rx_get_fir_check_status(h, 0, &check), 0u);
  EXPECT_EQ(check, 3u) << "one byte widened";
}

TEST_F(RxTest, MseCorrelatedBerIsSignedHundredths) {
  struct Row {
    u32 raw;
    double ber;
  };
  // The raw word is read as a signed 32-bit value and divided by 100: -100 gives -1.0, and
  // 0x80000000 gives -2147483648 / 100 = -21474836.48.
  const Row rows[] = {{static_cast<u32>(-100), -1.0}, {1234, 12.34}, {0, 0.0}, {0x80000000u, -21474836.48}};
  for (const Row& row : rows) {
    etpsim::QuadSim q;
    q.script_next(Answer::with_words({row.raw}));
    // 99 would survive if the call wrote nothing.
    double ber = 99;
    EXPECT_EQ(etp_rx_read_mse_correlated_ber(q.handle(), 1, &ber), 0u);
    EXPECT_DOUBLE_EQ(ber, row.ber);
    EXPECT_EQ(q.requests[0], (Bytes{3, 11, 1, 0}));
  }
}

TEST_F(RxTest, SweepRangesAreSentOneByOne) {
  // Fields are param, min, max, step, gaindac_min and gaindac_max, the order the printed message
  // uses.
  const etp_sweep_range ranges[2] = {{0, 0, 13, 1, 3, 63}, {4, 0xFFFFFFFE, 2, 1, 0, 0}};
  EXPECT_EQ(etp_rx_set_parameter_sweep_range(h, 2, ranges, 2), 0u);
  const auto reqs = sim.requests_for(3, 13);
  ASSERT_EQ(reqs.size(), 2u);
  // Each entry is its own command-13 request: param, gaindac_min and gaindac_max in bytes 4-6, a
  // zero, then min, max and step as little-endian words from byte 8.
  EXPECT_EQ(reqs[0], (Bytes{3, 13, 2, 0, 0, 3, 63, 0, 0, 0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(le32(reqs[1], 8), 0xFFFFFFFEu);
}

// Every entry is sent whatever became of the one before; a failed entry is the
// result even when later ones went through.
TEST_F(RxTest, SweepListReportsItsFirstFailure) {
  struct Row {
    std::vector<Answer> answers;
    u32 result;
  };
  // An empty Answer is a plain success; even the first row, which times out, sends all three
  // entries.
  const Row rows[] = {
      {{Answer::none(), Answer{}, Answer{}}, ETP_STS_MB_RECV_TIMEOUT},
      {{Answer{}, Answer::with_status(14), Answer{}}, 14},
      {{Answer{}, Answer{}, Answer::with_status(2)}, 2},
      {{Answer{}, Answer{}, Answer{}}, 0},
  };
  const etp_sweep_range ranges[3] = {{0, 0, 13, 1, 3, 63}, {1, 0, 7, 1, 0, 0}, {2, 0, 6, 1, 0, 0}};
  for (const Row& row : rows) {
    etpsim::QuadSim q;
    for (const Answer& a : row.answers) q.script(3, 13, a);
    EXPECT_EQ(etp_rx_set_parameter_sweep_range(q.handle(), 0, ranges, 3), row.result);
    EXPECT_EQ(q.requests.size(), 3u);
  }
}

TEST_F(RxTest, EmptySweepListSendsNothing) {
  const etp_sweep_range r{};
  const etp_sweep_group g{};
  // A count of 0 or a null list returns 1 with nothing sent.
  EXPECT_EQ(etp_rx_set_parameter_sweep_range(h, 0, &r, 0), 1u);
  EXPECT_EQ(etp_rx_set_parameter_group_sweep_data(h, 0, &g, 0), 1u);
  EXPECT_EQ(etp_rx_set_parameter_sweep_range(h, 0, nullptr, 3), 1u);
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(RxTest, GroupSweepSendsOnlyTheWordsInUse) {
  // Entry fields are param, up to 8 words and the number of words in use.
  etp_sweep_group groups[3] = {};
  groups[0] = {5, {0x11, 0x22, 0x33}, 3};
  groups[1] = {6, {}, 0};
  groups[2] = {7, {1, 2, 3, 4, 5, 6, 7, 8}, 8};
  EXPECT_EQ(etp_rx_set_parameter_group_sweep_data(h, 1, groups, 3), 0u);
  const auto reqs = sim.requests_for(3, 29);
  ASSERT_EQ(reqs.size(), 3u);
  // A request is the param byte, the word-count byte, two zeros, then only the used words. 3 words
  // make 20 bytes, 0 words make 8, and 8 words make 8 + 32 = 40 with the last word at byte 36.
  EXPECT_EQ(reqs[0], (Bytes{3, 29, 1, 0, 5, 3, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0}));
  EXPECT_EQ(reqs[1], (Bytes{3, 29, 1, 0, 6, 0, 0, 0}));
  EXPECT_EQ(reqs[2].size(), 40u);
  EXPECT_EQ(le32(reqs[2], 36), 8u);
}

TEST_F(RxTest, GroupSweepEntryClaimingTooManyWordsIsNotSent) {
  etp_sweep_group groups[2] = {};
  groups[0] = {5, {1}, 9};
  groups[1] = {6, {2}, 1};
  // A size of 9 is refused with ETP_STS_MB_BUF_INVALID while 8 was sent above, and the later entry
  // is still sent.
  EXPECT_EQ(etp_rx_set_parameter_group_sweep_data(h, 1, groups, 2), u32{ETP_STS_MB_BUF_INVALID});
  ASSERT_EQ(sim.requests.size(), 1u);
  // The only request is the second entry's, param 6.
  EXPECT_EQ(sim.requests[0][4], 6);
}

TEST_F(RxTest, SweepEntriesArePrinted) {
  etp_dbg_level = 3;
  const etp_sweep_range r = {0, 0, 13, 1, 3, 63};
  etp_sweep_group g = {9, {0xABCD}, 1};
  EXPECT_EQ(etp_rx_set_parameter_sweep_range(h, 0, &r, 1), 0u);
  EXPECT_EQ(etp_rx_set_parameter_group_sweep_data(h, 0, &g, 1), 0u);
  EXPECT_TRUE(printed_contains("CH0, param_size 1\n")) << printed();
  EXPECT_TRUE(printed_contains("Param 0, min 0, max 13, step_size 1, gaindac_min 3, gaindac_max 63\n"));
  EXPECT_TRUE(printed_contains("Param 9, size 1\n"));
  EXPECT_TRUE(printed_contains("Group sweep data 0 = 0x0000ABCD\n"));
  // The group sweep also prints an information line naming the function.
  EXPECT_TRUE(printed_contains("ETP_INFO [etp_rx_set_parameter_group_sweep_data:")) << printed();
}

TEST_F(RxTest, FirReadFetchesSixteenTapsInTwoChunks) {
  sim.script(3, 23, Answer::with_words({0, 1, 2, 3, 4, 5, 6, 7}));
  sim.script(3, 23, Answer::with_words({8, 9, 10, 11, 12, 13, 14, 15}));
  u32 taps[16] = {};
  u32 count = 16;
  EXPECT_EQ(etp_rx_read_fir(h, 1, taps, &count), 0u);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(taps[15], 15u);
  const auto reqs = sim.requests_for(3, 23);
  ASSERT_EQ(reqs.size(), 2u);
  // Byte 4 is the first tap index and byte 5 the tap count: 0 and 8, then 8 and 8.
  EXPECT_EQ(reqs[0], (Bytes{3, 23, 1, 0, 0, 8, 0, 0}));
  EXPECT_EQ(reqs[1], (Bytes{3, 23, 1, 0, 8, 8, 0, 0}));
}

TEST_F(RxTest, FirReadFailures) {
  struct Row {
    std::vector<Answer> answers;
    u32 result;
    u32 count;
    size_t exchanges;
  };
  // A status or a missing answer stops the read. Count keeps the taps already taken: 0 when the
  // first chunk fails and 8 when the second does.
  const Row rows[] = {
      {{Answer::with_status(14)}, 14, 0, 1},
      {{Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8}), Answer::with_status(10)}, 10, 8, 2},
      {{Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8}), Answer::none()}, 132, 8, 2},
  };
  for (const Row& row : rows) {
    etpsim::QuadSim q;
    for (const Answer& a : row.answers) q.script(3, 23, a);
    u32 taps[16] = {};
    u32 count = 16;
    EXPECT_EQ(etp_rx_read_fir(q.handle(), 0, taps, &count), row.result);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(q.requests.size(), row.exchanges);
  }
}

TEST_F(RxTest, FirReadShortBufferSendsNothing) {
  u32 taps[16];
  // 15 is one short of the 16 taps.
  expect_short_buffer_refused(sim, 15, 16, [&](u32* count) { return etp_rx_read_fir(h, 0, taps, count); });
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(RxTest, InfoRecordFollowsTheMcuLayout) {
  // Each of the 28 answer bytes reveals its own offset, as 0xA0 plus that offset.
  sim.script_next(Answer::counting(28));
  etp_rx_info info{};
  EXPECT_EQ(etp_rx_get_info(h, 0, &info), 0u);
  EXPECT_EQ(last_request(), (Bytes{3, 27, 0, 0}));
  // info1 is the little-endian word at answer bytes 8-11 (0xA8 to 0xAB).
  EXPECT_EQ(info.info1, 0xABAAA9A8u);
  const u32 fields[] = {info.info2,  info.info3,  info.info4,  info.info5,  info.info6,
                        info.info7,  info.info8,  info.info9,  info.info10, info.info11,
                        info.info12, info.info13, info.info14, info.info15, info.info16};
  // info2 to info16 are single bytes taken from these offsets, not in field order: info2 comes
  // from byte 13 and info4 from byte 12.
  const u32 bytes[] = {13, 14, 12, 15, 16, 20, 21, 22, 17, 18, 19, 23, 24, 25, 26};
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(fields[i], 0xA0 + bytes[i]) << "field " << i + 2;
}

// A zero-initialised handle or a null record is refused with 1 before anything is sent, even on
// the valid handle `h`.
TEST_F(RxTest, NullHandleOrRecordSendsNothing) {
  etp_module_handle bare{};
  u32 v[16], count = 16;
  double ber;
  EXPECT_EQ(etp_rx_reset(&bare, 0), 1u);
  EXPECT_EQ(etp_rx_read_mse(&bare, 0, v), 1u);
  EXPECT_EQ(etp_rx_read_mse_correlated_ber(nullptr, 0, &ber), 1u);
  EXPECT_EQ(etp_rx_read_fir(&bare, 0, v, &count), 1u);
  EXPECT_EQ(etp_rx_set_tuning_process_ctrl_param(h, 0, nullptr), 1u);
  EXPECT_EQ(etp_rx_set_lot_detect_ctrl_param(h, 0, nullptr), 1u);
  EXPECT_EQ(etp_rx_set_cfg_var(h, 0, nullptr), 1u);
  EXPECT_EQ(etp_rx_set_sd_cfg(h, 0, nullptr), 1u);
  EXPECT_TRUE(sim.log.empty());
}

}  // namespace
