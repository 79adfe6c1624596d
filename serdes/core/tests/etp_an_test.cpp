// Auto-negotiation and link-training commands against the simulated MCU.
#include "etp_fixture.h"

using etpsim::Answer;
using etpsim::printed;
using etpsim::printed_contains;

namespace {

// Each test gets a fresh simulated quad and handle from QuadTest, with the hooks reset.
struct AnTest : QuadTest {};

// Requests start with module, command, lane and a zero byte, then the payload. Words go out
// little-endian, so 0x11223344 appears as 44 33 22 11.
TEST_F(AnTest, CommandCatalogue) {
  const u32 base[2] = {0x11223344, 0xAABBCCDD};
  const u32 next[2] = {0x12345678, 0x0000BEEF};
  // Each row runs on its own simulated quad and must produce exactly its one request.
  expect_commands({
      {"an restart", [](etp_module_handle* h) { return etp_an_reset_restart(h, 1); }, {1, 0, 1, 0}},
      {"an enable", [](etp_module_handle* h) { return etp_an_enable(h, 2, 7, 1); }, {1, 1, 2, 0, 7, 1, 0, 0}},
      {"basepage",
       [&](etp_module_handle* h) { return etp_an_set_basepage(h, 0, base); },
       {1, 2, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA}},
      {"nextpage",
       [&](etp_module_handle* h) { return etp_an_set_nextpage(h, 3, 2, next); },
       {1, 3, 3, 0, 0x78, 0x56, 2, 0, 0xEF, 0xBE, 0, 0}},
      {"nextpage busy",
       [&](etp_module_handle* h) { return etp_an_set_nextpage(h, 3, 1, next); },
       {1, 3, 3, 0, 0x78, 0x56, 1, 0, 0xEF, 0xBE, 0, 0},
       Answer::with_status(9),
       9},
      {"lt restart", [](etp_module_handle* h) { return etp_lt_restart(h, 1); }, {2, 0, 1, 0}},
      {"lt enable",
       [](etp_module_handle* h) { return etp_lt_enable(h, 0, 3, 4, 1, 2); },
       {2, 1, 0, 0, 3, 4, 1, 2}},
      {"lt core speed", [](etp_module_handle* h) { return etp_lt_set_core_speed_ready(h, 2); }, {2, 4, 2, 0}},
  });
}

TEST_F(AnTest, PartnerPagesAreStoredEvenWhileNegotiationRuns) {
  etp_dbg_level = 4;
  // Module 1 command 4 answers with status 9. The call returns 9, yet still fills the page and
  // logs it at level 4.
  sim.script(1, 4, Answer::with_words({0x1, 0x2}, 9));
  sim.script(1, 6, Answer::with_words({0x3, 0x4}));
  u32 page[2] = {};
  EXPECT_EQ(etp_an_get_lp_basepage(h, 1, page), 9u);
  EXPECT_EQ(page[1], 0x2u);
  EXPECT_TRUE(printed_contains("LP basepage 0x00000001 0x00000002\n")) << printed();
  EXPECT_EQ(etp_an_get_lp_nextpage(h, 1, 5, page), 0u);
  EXPECT_EQ(page[0], 0x3u);
  // The next-page index, 5, travels in byte 4 of the request.
  EXPECT_EQ(last_request(), (Bytes{1, 6, 1, 0, 5, 0, 0, 0}));
  EXPECT_TRUE(printed_contains("LP nextpage 0x00000003 0x00000004\n")) << printed();
}

TEST_F(AnTest, PartnerPageAfterFailureShowsWhatTheOutputHeld) {
  etp_dbg_level = 4;
  // With no answer, the call times out. The page keeps its earlier contents, and those held values
  // are still logged.
  sim.script_next(Answer::none());
  u32 page[2] = {0xA, 0xB};
  EXPECT_EQ(etp_an_get_lp_basepage(h, 0, page), u32{ETP_STS_MB_RECV_TIMEOUT});
  EXPECT_EQ(page[0], 0xAu);
  EXPECT_TRUE(printed_contains("LP basepage 0x0000000A 0x0000000B\n")) << printed();
}

TEST_F(AnTest, NegotiatedInfoWidensTwoBytes) {
  Answer a;
  // Only the first two data bytes are used, each widened to a full word. The rest of the answer is
  // ignored.
  a.data = {0xF2, 0x81, 0x55, 0x66};
  sim.script_next(a);
  u32 pmd = 0, fec = 0;
  EXPECT_EQ(etp_an_get_negotiated_info(h, 2, &pmd, &fec), 0u);
  EXPECT_EQ(pmd, 0xF2u);
  EXPECT_EQ(fec, 0x81u);
  EXPECT_EQ(last_request(), (Bytes{1, 9, 2, 0}));
}

TEST_F(AnTest, TrainingStatusIsOneByte) {
  // Only the low byte of 0xFFFFFF05 becomes the status, 5, while the answer's status 1 becomes the
  // result.
  sim.script_next(Answer::with_words({0xFFFFFF05}, 1));
  u32 status = 0;
  EXPECT_EQ(etp_lt_get_status(h, 3, &status), 1u);
  EXPECT_EQ(status, 5u);
  EXPECT_EQ(last_request(), (Bytes{2, 2, 3, 0}));
}

TEST_F(AnTest, NullHandleSendsNothing) {
  // The value-initialized handle carries no callbacks and is refused with 1, the same as a null
  // handle.
  etp_module_handle bare{};
  u32 page[2] = {1, 2}, a = 0, b = 0;
  EXPECT_EQ(etp_an_enable(&bare, 0, 0, 0), 1u);
  EXPECT_EQ(etp_an_set_basepage(&bare, 0, page), 1u);
  EXPECT_EQ(etp_an_get_lp_nextpage(nullptr, 0, 0, page), 1u);
  EXPECT_EQ(etp_an_get_negotiated_info(&bare, 0, &a, &b), 1u);
  EXPECT_EQ(etp_lt_enable(&bare, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(etp_lt_get_status(&bare, 0, &a), 1u);
  // A null page is refused even on a working handle.
  EXPECT_EQ(etp_an_set_nextpage(h, 0, 0, nullptr), 1u);
  // An empty register log shows that none of these calls touched the device.
  EXPECT_TRUE(sim.log.empty());
}

}  // namespace
