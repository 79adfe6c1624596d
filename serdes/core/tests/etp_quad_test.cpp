// Quad commands of module 5 against the simulated MCU: request bytes, answer
// handling, and the chunked group and debug-buffer reads.
#include "etp_fixture.h"

using etpsim::Answer;
using etpsim::printed;
using etpsim::printed_contains;

namespace {

// Adds a fill helper to the quad fixture, whose `sim` plays the MCU and records each request as
// bytes.
struct QuadCmdTest : QuadTest {
  // Fills a register range with words derived from their offsets.
  void fill(u32 base, u32 words) {
    // XOR with 0x5A5A0000 makes each word name its own address (0xA0A0 holds 0x5A5AA0A0), so a
    // word read from the wrong offset is caught.
    for (u32 i = 0; i < words; ++i) sim.poke(base + 4 * i, (base + 4 * i) ^ 0x5A5A0000);
  }
};

// One row per command: the call, the request the MCU must see, the answer it
// gives, the result and what the caller gets back.
TEST_F(QuadCmdTest, CommandCatalogue) {
  // Receives the output word; kUntouched in a row means the call must leave it as it was.
  u32 out[2];  // the calls' output words
  // Requests are module byte 5, command byte, channel byte and a zero, then arguments as bytes or
  // little-endian words: 0x15004 goes out as 04 50 01 00, 1000 as E8 03 00 00, and 528 as 10 02 00
  // 00 after the bytes 2 and 7. On a status answer, read reg and prsfec counter still store the
  // word, but dbuff trigger does not. fw rx status for lane 2, word 5 becomes a command-4 read at
  // 0xA0A0 + 5*4 = 0xA0B4.
  expect_commands(
      {
          {"loopback",
           [](etp_module_handle* h) { return etp_quad_enable_loopback(h, 2, 1, 0); },
           {5, 3, 2, 0, 1, 0, 0, 0}},
          {"loopback status",
           [](etp_module_handle* h) { return etp_quad_enable_loopback(h, 1, 0, 1); },
           {5, 3, 1, 0, 0, 1, 0, 0},
           Answer::with_status(15),
           15},
          {"read reg",
           [&](etp_module_handle* h) { return etp_quad_read_serdes_reg(h, 0x15004, out); },
           {5, 4, 0, 0, 0x04, 0x50, 0x01, 0},
           Answer::with_words({0xDEADBEEF}),
           0,
           0xDEADBEEF},
          {"read reg status",
           [&](etp_module_handle* h) { return etp_quad_read_serdes_reg(h, 0x15004, out); },
           {5, 4, 0, 0, 0x04, 0x50, 0x01, 0},
           Answer::with_words({0x1234}, 1),
           1,
           0x1234},
          {"write reg",
           [](etp_module_handle* h) { return etp_quad_write_serdes_reg(h, 0x15008, 0x11223344); },
           {5, 5, 0, 0, 0x08, 0x50, 0x01, 0, 0x44, 0x33, 0x22, 0x11}},
          {"dbuff trigger",
           [&](etp_module_handle* h) { return etp_quad_dbuff_trigger(h, 1, 1, 2, 3, 4, 1000, out); },
           {5, 11, 1, 0, 1, 2, 3, 4, 0xE8, 0x03, 0, 0},
           Answer::with_words({0xABC}),
           0,
           0xABC},
          {"dbuff trigger status",
           [&](etp_module_handle* h) { return etp_quad_dbuff_trigger(h, 1, 0, 0, 0, 0, 5, out); },
           {5, 11, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0},
           Answer::with_words({0xABC}, 11),
           11,
           kUntouched},
          {"prsfec setup",
           [](etp_module_handle* h) { return etp_quad_prsfec_setup(h, 3, 1, 10, 528, 2, 7); },
           {5, 14, 3, 0, 1, 10, 2, 7, 0x10, 0x02, 0, 0}},
          {"prsfec counter",
           [&](etp_module_handle* h) { return etp_quad_prsfec_read_counter(h, 0, 1, 2, out); },
           {5, 15, 0, 0, 1, 2, 0, 0},
           Answer::with_words({5, 6}),
           0,
           5},
          {"prsfec counter status",
           [&](etp_module_handle* h) { return etp_quad_prsfec_read_counter(h, 0, 0, 1, out); },
           {5, 15, 0, 0, 0, 1, 0, 0},
           Answer::with_words({8, 9}, 12),
           12,
           8},
          {"prsfec reset",
           [](etp_module_handle* h) { return etp_quad_prsfec_reset_counter(h, 1); },
           {5, 16, 1, 0}},
          {"fw rx status",
           [&](etp_module_handle* h) { return etp_quad_read_fw_rx_sts(h, 2, 5, out); },
           {5, 4, 0, 0, 0xB4, 0xA0, 0, 0},
           Answer::with_words({0x77}),
           0,
           0x77},
      },
      out);
}

TEST_F(QuadCmdTest, CountersAreStoredBothWords) {
  // The answer carries two words, and both must land in c.
  sim.script_next(Answer::with_words({0x11111111, 0x22222222}));
  u32 c[2] = {};
  EXPECT_EQ(etp_quad_prsfec_read_counter(h, 0, 1, 0, c), 0u);
  EXPECT_EQ(c[1], 0x22222222u);
}

TEST_F(QuadCmdTest, IndirectRegisterAccessGoesThroughTheMcu) {
  EXPECT_EQ(etp_quad_write_serdes_reg(h, 0x150D4, 0x00ABCDEF), 0u);
  // The write reaches the register through the MCU, which mcu_writes_to records.
  EXPECT_EQ(sim.peek(0x150D4), 0x00ABCDEFu);
  EXPECT_EQ(etp_quad_read_serdes_reg_2(h, 0x150D4), 0x00ABCDEFu);
  EXPECT_EQ(sim.mcu_writes_to(0x150D4), (std::vector<u32>{0x00ABCDEF}));
}

TEST_F(QuadCmdTest, ReadReg2GivesZeroWhenTheExchangeFails) {
  sim.poke(0x15000, 0x99);
  // No answer comes back, so the call returns 0 although the register holds 0x99; a 0 result
  // cannot tell a failure from a zero register.
  sim.script_next(Answer::none());
  EXPECT_EQ(etp_quad_read_serdes_reg_2(h, 0x15000), 0u);
  EXPECT_EQ(etp_quad_read_serdes_reg_2(nullptr, 0x15000), 0u);
}

TEST_F(QuadCmdTest, ReadRegPrintsOffsetAndValueAtDebugLevel) {
  etp_dbg_level = 4;
  sim.poke(0x17400, 0x42);
  u32 v = 0;
  EXPECT_EQ(etp_quad_read_serdes_reg(h, 0x17400, &v), 0u);
  EXPECT_TRUE(printed_contains("0x00017400 = ")) << printed();
  EXPECT_TRUE(printed_contains("0x00000042\n")) << printed();
}

// Lane 3's group 0 is 192 words at 0x15C00, read in chunks of 9. There are 21 full chunks (189
// words) and a final chunk of 3, so 22 requests, each address 36 bytes past the one before.
TEST_F(QuadCmdTest, GroupZeroOfLaneThreeIsReadInTwentyTwoChunks) {
  fill(0x15C00, 192);
  std::vector<u32> buf(200, 0);
  u32 count = 200;
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 3, 0, buf.data(), &count), 0u);
  EXPECT_EQ(count, 192u);
  auto reqs = sim.requests_for(5, 6);
  ASSERT_EQ(reqs.size(), 22u);
  for (size_t i = 0; i < reqs.size(); ++i) {
    EXPECT_EQ(etpsim::le32(reqs[i], 4), 0x15C00u + 36 * i);
    // Byte 8 is the chunk's word count.
    EXPECT_EQ(reqs[i][8], i < 21 ? 9 : 3);
    EXPECT_EQ(reqs[i][2], 0);  // no lane in the channel byte
    EXPECT_EQ(reqs[i].size(), 12u);
  }
  for (u32 i = 0; i < 192; ++i) ASSERT_EQ(buf[i], (0x15C00 + 4 * i) ^ 0x5A5A0000) << i;
  // The word after the group stays untouched.
  EXPECT_EQ(buf[192], 0u);
}

// Group 5 is 6 words at 0x17400 whatever the lane, so both lanes issue one request at the same
// address.
TEST_F(QuadCmdTest, LaneIndependentGroupsReadTheSameWords) {
  fill(0x17400, 6);
  for (u32 lane : {0u, 2u}) {
    sim.requests.clear();
    u32 buf[6] = {};
    u32 count = 6;
    EXPECT_EQ(etp_quad_read_group_serdes_reg(h, lane, 5, buf, &count), 0u);
    EXPECT_EQ(count, 6u);
    ASSERT_EQ(sim.requests.size(), 1u);
    EXPECT_EQ(etpsim::le32(sim.requests[0], 4), 0x17400u);
    EXPECT_EQ(buf[5], (0x17400u + 20) ^ 0x5A5A0000);
  }
}

// Group 7 holds 20 words per lane from 0xA000, so lane 2 starts at 0xA000 + 2*20*4 = 0xA0A0.
TEST_F(QuadCmdTest, FirmwareRxStatusGroupStridesTwentyWordsPerLane) {
  fill(0xA000, 80);
  u32 buf[20] = {};
  u32 count = 20;
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 2, 7, buf, &count), 0u);
  EXPECT_EQ(count, 20u);
  EXPECT_EQ(buf[0], 0xA0A0u ^ 0x5A5A0000);
}

TEST_F(QuadCmdTest, StatusInThirdChunkStopsTheRead) {
  // Two full chunks, then a status answer of 14.
  sim.script(5, 6, Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  sim.script(5, 6, Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  sim.script(5, 6, Answer::with_status(14));
  std::vector<u32> buf(192, 0xFFFFFFFF);
  u32 count = 192;
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 0, buf.data(), &count), 14u);
  // The count is the two chunks of 9 words; the words already copied stay counted alongside the
  // status result.
  EXPECT_EQ(count, 18u);
  EXPECT_EQ(sim.requests.size(), 3u);
  EXPECT_EQ(buf[17], 9u);
  EXPECT_EQ(buf[18], 0xFFFFFFFFu);
}

// A chunk that cannot be sent ends the read: no later chunk is read past the gap,
// and the failure is the result.
TEST_F(QuadCmdTest, FailedSendEndsTheReadWithoutHoles) {
  fill(0x15000, 192);
  // The first exchange is already granted when its length is written; no later one is.
  sim.on_write[0x14040] = [this](u32) { sim.never_grant = true; };
  std::vector<u32> buf(192, 0xFFFFFFFF);
  u32 count = 192;
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 0, buf.data(), &count), u32{ETP_STS_MB_SEND_TIMEOUT});
  // Only the first chunk's 9 words are counted, and no second request is made.
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(sim.requests.size(), 1u);
  EXPECT_EQ(buf[9], 0xFFFFFFFFu);
}

TEST_F(QuadCmdTest, ReceiveFailureEndsTheRead) {
  fill(0x15300, 64);
  sim.script(5, 6, Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  sim.script(5, 6, Answer::none());
  u32 buf[64];
  u32 count = 64;
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 1, 1, buf, &count), u32{ETP_STS_MB_RECV_TIMEOUT});
  // The first scripted chunk counts; the missing answer ends the read after the second request.
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(sim.requests.size(), 2u);
}

TEST_F(QuadCmdTest, ShortBufferIsRefusedBeforeAnythingIsSent) {
  struct Row {
    u32 group, count_in, count_out;
  };
  // Each group's required size (192, 64, 6 and 20 words) is refused with one word fewer or with
  // none.
  const Row rows[] = {{0, 100, 192}, {1, 63, 64}, {5, 0, 6}, {7, 19, 20}};
  for (const Row& row : rows) {
    u32 buf[200];
    expect_short_buffer_refused(sim, row.count_in, row.count_out, [&](u32* count) {
      return etp_quad_read_group_serdes_reg(h, 0, row.group, buf, count);
    });
  }
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(QuadCmdTest, GroupOutsideTheTableIsRefused) {
  u32 buf[200];
  u32 count = 200;
  // Groups 8 and 0xFFFFFFFF lie past the table and return 1 without changing count; a null buffer
  // or count returns 133.
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 8, buf, &count), 1u);
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 0xFFFFFFFF, buf, &count), 1u);
  EXPECT_EQ(count, 200u);
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 0, nullptr, &count), 133u);
  EXPECT_EQ(etp_quad_read_group_serdes_reg(h, 0, 0, buf, nullptr), 133u);
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(QuadCmdTest, DebugBufferReadsNineWords) {
  sim.script_next(Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  u32 buf[12] = {};
  u32 count = 12;
  // The debug buffer read yields 9 words, so the count drops from 12 to 9.
  EXPECT_EQ(etp_quad_read_dbuff(h, 0x300, buf, &count), 0u);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(buf[8], 9u);
  // The 0x300 argument goes out little-endian as 00 03 00 00 at bytes 4-7.
  EXPECT_EQ(last_request(), (Bytes{5, 10, 0, 0, 0x00, 0x03, 0, 0}));
}

TEST_F(QuadCmdTest, DebugBufferFailuresLeaveNoWordsCounted) {
  struct Row {
    Answer answer;
    u32 result;
  };
  const Row rows[] = {{Answer::with_words({1, 2, 3, 4, 5, 6, 7, 8, 9}, 11), 11}, {Answer::none(), 132}};
  // A status answer (11) and no answer (132) both leave count at 0 and the buffer unwritten, even
  // though the status answer carries 9 words.
  for (const Row& row : rows) {
    etpsim::QuadSim q;
    q.script_next(row.answer);
    u32 buf[9] = {};
    u32 count = 9;
    EXPECT_EQ(etp_quad_read_dbuff(q.handle(), 1, buf, &count), row.result);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buf[0], 0u);
  }
  etpsim::QuadSim q;
  // A request that is never granted returns 131 and also counts no words.
  q.never_grant = true;
  u32 buf[9];
  u32 count = 9;
  EXPECT_EQ(etp_quad_read_dbuff(q.handle(), 1, buf, &count), 131u);
  EXPECT_EQ(count, 0u);
}

TEST_F(QuadCmdTest, DebugBufferShortCountSendsNothing) {
  u32 buf[9];
  // 8 is one short of the 9 words needed.
  expect_short_buffer_refused(sim, 8, 9, [&](u32* count) { return etp_quad_read_dbuff(h, 0, buf, count); });
  EXPECT_TRUE(sim.log.empty());
}

TEST_F(QuadCmdTest, NullHandleSendsNothing) {
  u32 v = 0, buf[9], count = 9;
  etp_module_handle bare{};
  EXPECT_EQ(etp_quad_enable_loopback(&bare, 0, 1, 1), 1u);
  EXPECT_EQ(etp_quad_read_serdes_reg(nullptr, 0, &v), 1u);
  EXPECT_EQ(etp_quad_write_serdes_reg(&bare, 0, 0), 1u);
  EXPECT_EQ(etp_quad_read_group_serdes_reg(&bare, 0, 0, buf, &count), 1u);
  EXPECT_EQ(etp_quad_read_dbuff(&bare, 0, buf, &count), 1u);
  EXPECT_EQ(etp_quad_dbuff_trigger(&bare, 0, 0, 0, 0, 0, 0, &v), 1u);
  EXPECT_EQ(etp_quad_prsfec_setup(&bare, 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(etp_quad_prsfec_read_counter(&bare, 0, 0, 0, buf), 1u);
  EXPECT_EQ(etp_quad_prsfec_reset_counter(&bare, 0), 1u);
  EXPECT_EQ(etp_quad_read_fw_rx_sts(&bare, 0, 0, &v), 1u);
}

}  // namespace
