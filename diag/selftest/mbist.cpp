// The memory built-in self test of every ASIC of the board, run by the system
// FPGA's JTAG engine from one program per board MBIST mode.
#include <cstddef>

#include "ZemraCsr_1_0_MBIST_onecore.h"
#include "ZemraCsr_1_0_MBIST_twocore.h"
#include "mabist.h"
#include "mabist_1_0.h"
#include "mabist_cr.h"
#include "selftest_internal.h"
#include "sysfpga.h"
#include "tolv_config.h"
#include "vtlog.h"

namespace {

// clang-format off
#define MBIST_MSGS(X)                                                       \
  X(MSG_INVALID_BOARD, "tolv run mbist: Invalid BoardID")                   \
  X(MSG_BOARD_SKIPPED, "tolv run mbist: MBIST skipped for Board;")          \
  X(MSG_RUN, "jtag run mbist: ASIC; %d BIST_TYPE %d")                       \
  X(MSG_ASIC_SKIPPED, "jtag run mbist: MBIST skipped for ASIC;%d")          \
  X(MSG_PASSED, "jtag run mbist: MBIST succeeded for ASIC;%d")              \
  X(MSG_FAILED, "jtag run mbist: Failed MBIST for ASIC:%d")                 \
  X(MSG_RUN_FAILED, "tolv run mbist:Failed in MBIST Asic;%d")
// clang-format on
VTLOG_MESSAGES(mbist_msgs, MBIST_MSGS)

constexpr u32 kNoBoard = 255;
// Halves the run count: 3 ASICs give 1 run, and 1 ASIC gives none.
constexpr u32 kTwoCoreMode = 4;  // one run per pair of ASICs

template <class... A>
void trace(unsigned msg, int level, A... args) {
  vtlog_emit(&mbist_msgs, msg, fed_post_vtlog_mod_id, level, args...);
}

// The generated programs are blob steps, laid out as MBIST steps.
static_assert(sizeof(blob_step) == sizeof(mbist_step) &&
              offsetof(blob_step, argument) == offsetof(mbist_step, argument));
// The cast is sound only because of the static_assert above on the size and argument offset.
const mbist_step* program(const blob_step* steps) { return reinterpret_cast<const mbist_step*>(steps); }

}  // namespace

namespace fed_selftest {
// The last one no mode selects.
const program_info kPrograms[kProgramCount] = {
    {"mabist_1_0", program(mabist_1_0), mabist_1_0_steps},
    {"mabist_cr", program(mabist_cr), mabist_cr_steps},
    {"ZemraCsr_1_0_MBIST_onecore", program(ZemraCsr_1_0_MBIST_onecore), ZemraCsr_1_0_MBIST_onecore_steps},
    {"ZemraCsr_1_0_MBIST_twocore", program(ZemraCsr_1_0_MBIST_twocore), ZemraCsr_1_0_MBIST_twocore_steps},
    {"mabist", program(mabist), mabist_steps},
};
}  // namespace fed_selftest

extern "C" {

// Indexed by the board's MBIST mode. Slot 0 is null; the fifth program in kPrograms is not here.
const mbist_step* const asic_bist_table[MBIST_MODES] = {
    nullptr,
    program(mabist_1_0),
    program(mabist_cr),
    program(ZemraCsr_1_0_MBIST_onecore),
    program(ZemraCsr_1_0_MBIST_twocore),
};

// Answers 1 when every run passes or the board is skipped. It answers 0 for an unknown board or at
// the first failing run.
u32 tolv_run_mbist(u16 board) {
  const u32 count = tolv_config_get_num_asics(board);
  // An ASIC count of 255 marks a board the config does not know.
  if (count == kNoBoard) {
    trace(MSG_INVALID_BOARD, VTLOG_ERROR);
    return 0;
  }
  const u32 mode = tolv_config_get_post_mbist(board);
  // A mode outside 1 to MBIST_MODES-1 passes the board without testing it.
  if (mode < 1 || mode >= MBIST_MODES) {
    trace(MSG_BOARD_SKIPPED, VTLOG_NOTICE);
    return 1;
  }
  const u8 runs = static_cast<u8>(mode == kTwoCoreMode ? count >> 1 : count);
  for (u8 i = 0; i < runs; ++i) {
    trace(MSG_RUN, VTLOG_NOTICE, i, mode);
    const mbist_step* steps = asic_bist_table[mode];
    if (!steps) {
      trace(MSG_ASIC_SKIPPED, VTLOG_NOTICE, i);
      continue;
    }
    // Each run gets the same program, the total run count and its own index. A 0 ends the loop, so
    // later ASICs go untested.
    if (generic_fpga->run_mbist(steps, runs, i) == 0) {
      trace(MSG_FAILED, VTLOG_ERROR, i);
      trace(MSG_RUN_FAILED, VTLOG_ERROR, i);
      return 0;
    }
    trace(MSG_PASSED, VTLOG_NOTICE, i);
  }
  return 1;
}

}  // extern "C"
