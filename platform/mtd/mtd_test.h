// Test seam of the PHY API library stand-in: scripted answers per operation
// and port, the eye statistics it hands out, and the ordered log of calls.
#pragma once
#include "mtd.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MTD_TEST_ANY_PORT 0xFFFFFFFFu
#define MTD_TEST_MAX_ARGS 16

// Queues an answer of the operation named op for a port (or any port): its
// result and its outputs in declared order (arrays flattened: the cable
// results' four statuses then four lengths, the firmware version's four
// bytes; the load's one output is the loaded word it leaves, 1 by default).
// The answer serves `times` calls, 0 every later call. A port's own answers
// come before those for any port; without an answer an operation gives its
// stand-in result (see mtd.h) and zero outputs, except that a port loaded by
// a download reports its application started, and readiness and T-unit
// responsiveness read 1.
void mtd_test_answer(const char* op, u32 port, u32 result, const u64* outs, u32 count, u32 times);
// The eye statistics every later mtdGetSerdesEyeStatistics hands out
// (MTD_EYE_ROWS x MTD_EYE_COLUMNS words each; null: zeros).
void mtd_test_set_eye(const u32* upper, const u32* lower);
// Forgets answers, eye statistics, started ports and the log.
void mtd_test_reset(void);

// One call as the stand-in received it: the input arguments after the device
// record and port, in declared order (outputs left out). The download logs
// its size, the port count, a 32-bit FNV-1a digest of the image and the ports.
typedef struct mtd_test_call {
  char op[48];
  const mtd_dev* dev;
  u32 port;
  u32 count;
  u32 args[MTD_TEST_MAX_ARGS];
} mtd_test_call;
u32 mtd_test_call_count(void);
// 0 and the call at index, or 1 past the end.
int mtd_test_call_at(u32 index, mtd_test_call* out);

#ifdef __cplusplus
}

#include <initializer_list>
#include <string>
#include <vector>

namespace mtdtest {
inline void answer(const char* op, u32 port, u32 result, std::initializer_list<u64> outs = {},
                   u32 times = 1) {
  std::vector<u64> v(outs);
  mtd_test_answer(op, port, result, v.data(), static_cast<u32>(v.size()), times);
}
inline void fail(const char* op, u32 port = MTD_TEST_ANY_PORT, u32 times = 1) {
  answer(op, port, MTD_FAIL, {}, times);
}
inline std::vector<mtd_test_call> calls() {
  std::vector<mtd_test_call> out(mtd_test_call_count());
  for (u32 i = 0; i < out.size(); ++i) mtd_test_call_at(i, &out[i]);
  return out;
}
// Calls of one operation, in order.
inline std::vector<mtd_test_call> calls_of(const std::string& op) {
  std::vector<mtd_test_call> out;
  for (const mtd_test_call& c : calls()) {
    if (op == c.op) out.push_back(c);
  }
  return out;
}
// The operation names of every call, in order.
inline std::vector<std::string> ops() {
  std::vector<std::string> out;
  for (const mtd_test_call& c : calls()) out.emplace_back(c.op);
  return out;
}
inline std::vector<u32> args(const mtd_test_call& c) { return std::vector<u32>(c.args, c.args + c.count); }
}  // namespace mtdtest
#endif
