// Fixtures shared by the kit's unit tests: a simulated quad (or PLL/BGR block)
// behind a handle, on a fresh virtual clock and log capture, and the table
// walkers that several blocks' tests use.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "quad_sim.h"

struct QuadTest : ::testing::Test {
  etpsim::QuadSim sim;
  etp_module_handle* h = sim.handle();
  void SetUp() override { etpsim::reset_hooks(); }

  // The last request the MCU consumed.
  std::vector<u8> last_request() const {
    return sim.requests.empty() ? std::vector<u8>{} : sim.requests.back();
  }
};

struct BlockTest : ::testing::Test {
  etpsim::BlockSim sim;
  etp_module_handle* h = sim.handle();
  void SetUp() override { etpsim::reset_hooks(); }
};

// Bytes of a request as the tests spell them.
using Bytes = std::vector<u8>;

// Marks an output word the operation must not have written.
constexpr u32 kUntouched = 0xEEEEEEEE;

// One mailbox command of a catalogue: the call, the request the MCU must see,
// the answer it gives (by default a plain success), the result and, where the
// walk watches an output, the first output word expected.
struct CommandRow {
  const char* name;
  std::function<u32(etp_module_handle*)> call;
  Bytes request;
  etpsim::Answer answer = {};
  u32 result = 0;
  u32 out = kUntouched;
};

// Runs every row on a fresh simulated quad that gives the row's answer: the
// result, exactly the one request expected, and a sound exchange. With `out`
// (the words the calls write their outputs to), every word is set to kUntouched
// before each row and the first one compared with the row's afterwards.
inline void expect_commands(const std::vector<CommandRow>& rows, std::span<u32> out = {}) {
  for (const CommandRow& row : rows) {
    etpsim::QuadSim q;
    q.script_next(row.answer);
    for (u32& w : out) w = kUntouched;
    EXPECT_EQ(row.call(q.handle()), row.result) << row.name;
    ASSERT_EQ(q.requests.size(), 1u) << row.name;
    EXPECT_EQ(q.requests[0], row.request) << row.name;
    if (!out.empty()) {
      EXPECT_EQ(out[0], row.out) << row.name;
    }
    EXPECT_TRUE(q.violations.empty()) << row.name;
  }
}

// A buffer-filling read called with a count of `count_in` words where it needs
// `need`: refused with 133 before any register access, the count raised to
// `need` and that number printed. read(count) makes the call.
inline void expect_short_buffer_refused(const etpsim::RegSim& sim, u32 count_in, u32 need,
                                        const std::function<u32(u32* count)>& read) {
  const size_t printed_before = etpsim::printed().size();
  const size_t accesses_before = sim.log.size();
  u32 count = count_in;
  EXPECT_EQ(read(&count), u32{ETP_STS_BUF_SIZE_INVALID}) << count_in;
  EXPECT_EQ(count, need) << count_in;
  const std::string line = "Buffer size is too small, required " + std::to_string(need) + " 32-bit word\n";
  EXPECT_NE(etpsim::printed().find(line, printed_before), std::string::npos) << etpsim::printed();
  EXPECT_EQ(sim.log.size(), accesses_before) << "nothing touched";
}
