// Internal view of the self-test library, for its tests.
#pragma once
#include <cstdio>

#include "fed_selftest.h"

extern "C" {
// The trace module id of "post".
extern u16 fed_post_vtlog_mod_id;
}

namespace fed_selftest {
// The MBIST programs the library holds, in the order of the modes that select
// them (1 to 4), then the one no mode selects.
struct program_info {
  const char* name;
  const mbist_step* steps;
  u32 count;
};
constexpr unsigned kProgramCount = 5;
extern const program_info kPrograms[kProgramCount];

// The open result stream, or null.
FILE* result_stream();
// Closes the result stream and forgets the trace module id.
void test_reset();
}  // namespace fed_selftest
