// The MBIST runner over boards of the test's own and the system-FPGA stand-in.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "olvd_kit_board.h"
#include "selftest_internal.h"
#include "sysfpga_test.h"
#include "vtlog_capture.h"

namespace {

class Mbist : public ::testing::Test {
 protected:
  // Config, FPGA, library and trace state are cleared both before and after each test.
  Mbist() { reset(); }
  ~Mbist() override { reset(); }
  static void reset() {
    tolv_config_test_reset();
    sysfpga_test_reset();
    fed_selftest::test_reset();
    vtlog_clear();
  }
  // A board of `asics` ASICs in MBIST mode `mode`, id 100.
  void board(u8 asics, u32 mode) {
    // A deque keeps earlier boards in place when another is added, so anything installed from them
    // stays valid.
    olvd_kit::boards& b = boards_.emplace_back();
    b.add(100, asics, 0, mode);
    b.install(100);
  }
  std::deque<olvd_kit::boards> boards_;
};

TEST_F(Mbist, RunsEveryAsicWithTheProgramOfTheModeHandedByAddress) {
  struct Row {
    u8 asics;
    u32 mode;
    std::vector<sysfpga_mbist_run> runs;
  };
  // Each expected run is its program, the run count and the run index. Mode 4 with 3 ASICs gives
  // one run, and with 1 ASIC none.
  const Row rows[] = {
      {2, 1, {{asic_bist_table[1], 2, 0}, {asic_bist_table[1], 2, 1}}},
      {1, 3, {{asic_bist_table[3], 1, 0}}},
      {3, 4, {{asic_bist_table[4], 1, 0}}},  // two-core mode: one run per pair, the odd ASIC untested
      {1, 4, {}},
  };
  for (const Row& r : rows) {
    reset();
    board(r.asics, r.mode);
    EXPECT_EQ(tolv_run_mbist(100), 1u) << int(r.asics) << " ASICs, mode " << r.mode;
    EXPECT_EQ(sysfpga_test_mbist_runs(), r.runs) << int(r.asics) << " ASICs, mode " << r.mode;
  }
  EXPECT_EQ(asic_bist_table[0], nullptr);
  // Modes 1 to 4 use kPrograms[0] to kPrograms[3], in order.
  for (unsigned mode = 1; mode < MBIST_MODES; ++mode)
    EXPECT_EQ(asic_bist_table[mode], fed_selftest::kPrograms[mode - 1].steps) << mode;
}

TEST_F(Mbist, FirstFailingAsicEndsTheRun) {
  board(4, 2);
  // ASIC 1 of the four fails, so only runs 0 and 1 reach the FPGA.
  sysfpga_test_set_mbist_result(1, 0);
  EXPECT_EQ(tolv_run_mbist(100), 0u);
  ASSERT_EQ(sysfpga_test_mbist_runs().size(), 2u) << "ASICs 2 and 3 are not tested";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "jtag run mbist: Failed MBIST for ASIC:1"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "tolv run mbist:Failed in MBIST Asic;1"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "jtag run mbist: MBIST succeeded for ASIC;0"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "jtag run mbist: ASIC; 1 BIST_TYPE 2"));
}

TEST_F(Mbist, UnknownBoardFailsAndBoardsWithoutAModePassUntested) {
  board(2, 0);
  // Board 7 was never installed, so its ASIC count reads as 255.
  EXPECT_EQ(tolv_run_mbist(7), 0u) << "no such board: ASIC count 255";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "tolv run mbist: Invalid BoardID"));
  // Modes 0 and 5 both fall outside the range that runs programs.
  for (u32 mode : {0u, 5u}) {
    reset();
    board(2, mode);
    EXPECT_EQ(tolv_run_mbist(100), 1u) << mode;
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "tolv run mbist: MBIST skipped for Board;")) << mode;
    EXPECT_TRUE(sysfpga_test_mbist_runs().empty()) << mode;
  }
}

// Each program: its exact step count, the given head and tail, and opcode 33
// only in its last step.
TEST_F(Mbist, ProgramsHaveTheirCountsEndsAndOneEndStep) {
  using Steps = std::vector<std::pair<u32, u32>>;
  // The expected opening steps as (opcode, argument) pairs, one pattern per program family.
  const Steps short_head = {{0, 0},  {0, 0},  {20, 1},       {0, 0},     {1, 0},     {2, 0}, {9, 0},
                            {10, 0}, {11, 0}, {16, 0x101FF}, {16, 0xDF}, {21, 0xFF}, {15, 0}};
  const Steps csr_head = {{0, 0}, {0, 0}, {20, 100}, {0, 0},  {1, 0},        {1, 0},  {20, 1},
                          {2, 0}, {9, 0}, {10, 0},   {11, 0}, {16, 0x10165}, {21, 0}, {15, 0}};
  const Steps short_tail = {{20, 1}, {0, 0}, {33, 0}};
  const Steps csr_tail = {{20, 100}, {0, 0}, {33, 0}};
  struct Row {
    u32 count;
    Steps head, tail;
  };
  // Rows follow kPrograms order; the last program only has its end step checked.
  const Row rows[fed_selftest::kProgramCount] = {
      {363, short_head, short_tail}, {697, short_head, short_tail}, {9029, csr_head, csr_tail},
      {21168, csr_head, csr_tail},   {180, {}, {{33, 0}}},
  };
  for (unsigned p = 0; p < fed_selftest::kProgramCount; ++p) {
    const fed_selftest::program_info& info = fed_selftest::kPrograms[p];
    const Row& r = rows[p];
    ASSERT_EQ(info.count, r.count) << info.name;
    for (size_t i = 0; i < r.head.size(); ++i)
      EXPECT_EQ(std::make_pair(info.steps[i].opcode, info.steps[i].argument), r.head[i])
          << info.name << " " << i;
    for (size_t i = 0; i < r.tail.size(); ++i) {
      // Tail steps are indexed from the end: for 363 steps and a three-step tail, i runs over
      // steps 360 to 362.
      const mbist_step& s = info.steps[r.count - r.tail.size() + i];
      EXPECT_EQ(std::make_pair(s.opcode, s.argument), r.tail[i]) << info.name << " tail " << i;
    }
    unsigned ends = 0;
    // Counts end opcodes across the whole program, so a stray early end would fail it.
    for (u32 i = 0; i < info.count; ++i) ends += info.steps[i].opcode == MBIST_OPCODE_END;
    EXPECT_EQ(ends, 1u) << info.name;
  }
}

}  // namespace
