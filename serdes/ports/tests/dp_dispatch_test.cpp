// The command slots' dispatcher: sparse rows over one or more tables, a
// request refused for a missing input or output, the status word a slot may
// take the answer into, and the answer for a code without a row.
#include <gtest/gtest.h>

#include "dp_kit.h"

namespace {

struct calls {
  u32 ran = 0;
};
u32 g_unknown_code = 0;
bool g_unknown = false;

constexpr u32 kAnswer = 7;
u32 answer(calls& c, void*, void*) {
  ++c.ran;
  return kAnswer;
}
const dp::command_row<calls> kRows[] = {{4, answer}, {9, answer, true}, {12, answer, false, true}};
const dp::command_row<calls> kMoreRows[] = {{20, answer}};

constexpr u32 kLeft = 0x55;   // the status word as the caller left it
constexpr u32 kNoWord = ~0u;  // the request has no status word
using dp::slot_answer;

struct dispatch_case {
  const char* what;
  u32 code;
  bool in, out;
  slot_answer no_row;
  bool status_word;
  u32 answer, ran, word_after;
  bool unknown;
};
const dispatch_case kCases[] = {
    {"a row runs", 4, false, true, slot_answer::ok, false, kAnswer, 1, kLeft, false},
    {"its answer into the status word", 4, false, true, slot_answer::ok, true, kAnswer, 1, kAnswer, false},
    {"a row of the second table", 20, false, false, slot_answer::ok, true, kAnswer, 1, kNoWord, false},
    {"a missing input refused, into the status word", 9, false, true, slot_answer::ok, true, 2, 0, 2, false},
    {"a missing output refused", 12, true, false, slot_answer::ok, false, 2, 0, kNoWord, false},
    {"no row: 0", 5, true, true, slot_answer::ok, true, 0, 0, kLeft, true},
    {"no row: the status word left", 5, true, true, slot_answer::status_word, true, kLeft, 0, kLeft, true},
    {"no row and no status word: 2", 5, true, false, slot_answer::status_word, false, 2, 0, kNoWord, true},
    {"no row: refused", 5, true, true, slot_answer::refused, false, 2, 0, kLeft, true},
};

TEST(SlotDispatch, AnswersEachCaseAsItsSlotSays) {
  for (const dispatch_case& t : kCases) {
    calls obj;
    g_unknown = false;
    u32 input = 1, word = kLeft;
    const dev_port_cmd_req req{t.code, t.in ? &input : nullptr, t.out ? &word : nullptr};
    const dp::slot<calls> slot{
        .no_row = t.no_row, .status_word = t.status_word, .unknown = [](const calls*, u32 code) {
          g_unknown = true;
          g_unknown_code = code;
        }};
    EXPECT_EQ(dp::dispatch(&obj, &req, {kRows, kMoreRows}, slot), t.answer) << t.what;
    EXPECT_EQ(obj.ran, t.ran) << t.what;
    if (t.out) {
      EXPECT_EQ(word, t.word_after) << t.what;
    }
    EXPECT_EQ(g_unknown, t.unknown) << t.what;
    if (t.unknown) {
      EXPECT_EQ(g_unknown_code, t.code) << t.what;
    }
  }
}

TEST(SlotDispatch, ANullRequestIsRefusedUntraced) {
  calls obj;
  g_unknown = false;
  const dp::slot<calls> slot{.no_row = slot_answer::ok,
                             .unknown = [](const calls*, u32) { g_unknown = true; }};
  EXPECT_EQ(dp::dispatch(&obj, nullptr, {kRows}, slot), 2u);
  EXPECT_EQ(obj.ran, 0u);
  EXPECT_FALSE(g_unknown);
}

}  // namespace
