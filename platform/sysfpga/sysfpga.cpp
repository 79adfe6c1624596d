/*
 * Serves the operation table whose only filled entry, run_mbist, records each requested run and
 * answers with the result a test set for that ASIC index, or 1. The results and the run log live
 * in one heap State behind its mutex, shared with the test controls.
 */
#include "sysfpga.h"

#include <map>
#include <mutex>

#include "sysfpga_test.h"

namespace {

struct State {
  std::mutex lock;
  std::map<uint8_t, uint32_t> results;
  std::vector<sysfpga_mbist_run> runs;
};

State& state() {
  static State* s = new State;
  return *s;
}

uint32_t run_mbist(const void* program, uint32_t asic_count, uint8_t asic_index) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.runs.push_back({program, asic_count, asic_index});
  auto it = s.results.find(asic_index);
  return it == s.results.end() ? 1 : it->second;
}

// The empty braces value-initialize the 32 unused entries to null.
const sysfpga_ops kOps = {{}, run_mbist};

}  // namespace

extern "C" {

const sysfpga_ops* generic_fpga = &kOps;

void sysfpga_test_set_mbist_result(uint8_t asic, uint32_t result) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.results[asic] = result;
}

void sysfpga_test_reset(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.results.clear();
  s.runs.clear();
}

void sysfpga_test_copy_mbist_runs(std::vector<sysfpga_mbist_run>* out) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  *out = s.runs;
}

}  // extern "C"
