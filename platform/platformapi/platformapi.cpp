/*
 * Answers platform queries about the module, its ASICs and their versions from one mutex-guarded
 * process-wide state that tests configure. Each query with an output goes through answer, which
 * counts the call under the function's name, uses up one scripted failure if any remain, and
 * writes the output only when the query's own check passes. Failures return 1 and leave the output
 * as it was. ASIC handles are PLATFORM_ASIC_HANDLE_BASE plus the ASIC index and are valid below
 * the configured count. Reset restores the defaults and also resets the forwarding test state.
 */
#include "platformapi.h"

#include <map>
#include <mutex>
#include <string>

#include "platformapi_fwd_test.h"
#include "platformapi_test.h"

namespace {

// Success is 0; any failure returns 1.
constexpr u32 kFailed = 1;
// Size of the version table; asic_count is clamped to it.
constexpr u32 kMaxAsics = 16;

struct State {
  std::mutex lock;
  // The number of upcoming calls of each query that should fail.
  std::map<std::string, unsigned> fail;   // calls left to fail, per query
  std::map<std::string, unsigned> calls;  // per query
  u32 asic_count = 1;
  u32 version[kMaxAsics];
  u32 stack_arch_only = 0;
  State() { defaults(); }
  void defaults() {
    fail.clear();
    calls.clear();
    asic_count = 1;
    // Every slot is filled, even past asic_count, so raising the count later exposes the default
    // version.
    for (u32& v : version) v = PLATFORMAPI_TEST_DEFAULT_VERSION;
    stack_arch_only = 0;
  }
};

State& state() {
  // Allocated and never deleted, so the state is never destroyed at exit.
  static State* s = new State;
  return *s;
}

// Counts the call; true when a scripted failure takes it.
bool fails(State& s, const char* query) {
  // Counted first, so failed calls are counted too.
  ++s.calls[query];
  auto it = s.fail.find(query);
  // An entry at zero means its scripted failures are used up; it stays in the map.
  if (it == s.fail.end() || it->second == 0) return false;
  --it->second;
  return true;
}

// The answer of a query into its output: failures (scripted, or a null
// output) leave the output alone.
template <typename Answer>
u32 answer(const char* query, u32* out, Answer&& compute) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // A scripted failure is used up even when out is null, because fails runs first.
  if (fails(s, query) || !out) return kFailed;
  u32 value = 0;
  // compute writes into a local value, so when its check fails the caller's output is left
  // untouched.
  if (!compute(s, &value)) return kFailed;
  *out = value;
  return 0;
}

bool known_handle(const State& s, u32 handle) {
  // The >= test comes before the subtraction, so the unsigned difference cannot wrap. Example:
  // with a count of 2, BASE+2 is refused.
  return handle >= PLATFORM_ASIC_HANDLE_BASE && handle - PLATFORM_ASIC_HANDLE_BASE < s.asic_count;
}

}  // namespace

extern "C" {

u32 platform_get_my_module_handle(u32* module) {
  // __func__ gives the name that platformapi_test_fail and platformapi_test_calls take.
  return answer(__func__, module, [](State&, u32* v) {
    *v = PLATFORM_MODULE_HANDLE;
    return true;
  });
}

u32 platform_get_asic_count(u32 module, u32* count) {
  return answer(__func__, count, [module](State& s, u32* v) {
    *v = s.asic_count;
    return module == PLATFORM_MODULE_HANDLE;
  });
}

u32 platform_get_asic_handle(u32 module, u32 asic, u32* handle) {
  return answer(__func__, handle, [module, asic](State& s, u32* v) {
    *v = PLATFORM_ASIC_HANDLE_BASE + asic;
    // An index at or above asic_count fails, and its computed handle is dropped.
    return module == PLATFORM_MODULE_HANDLE && asic < s.asic_count;
  });
}

u32 platform_get_asic_number(u32 handle, u32* asic) {
  return answer(__func__, asic, [handle](State& s, u32* v) {
    *v = handle - PLATFORM_ASIC_HANDLE_BASE;
    return known_handle(s, handle);
  });
}

u32 platform_get_asic_version(u32 handle, u32* version) {
  return answer(__func__, version, [handle](State& s, u32* v) {
    if (!known_handle(s, handle)) return false;
    *v = s.version[handle - PLATFORM_ASIC_HANDLE_BASE];
    return true;
  });
}

// Has no failure script and no output; it is counted and answers the configured value.
u32 platform_get_stack_arch_only(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  ++s.calls[__func__];
  return s.stack_arch_only;
}

void platformapi_test_fail(const char* query, unsigned times) {
  if (!query) return;
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Replaces any remaining count; 0 stops the failures.
  s.fail[query] = times;
}

unsigned platformapi_test_calls(const char* query) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.calls.find(query ? query : "");
  return it == s.calls.end() ? 0 : it->second;
}

void platformapi_test_set_asic_count(u32 count) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // Example: 20 becomes 16.
  s.asic_count = count < kMaxAsics ? count : kMaxAsics;
}

void platformapi_test_set_asic_version(u32 asic, u32 version) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  // An index past the table is ignored.
  if (asic < kMaxAsics) s.version[asic] = version;
}

void platformapi_test_set_stack_arch_only(u32 value) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.stack_arch_only = value;
}

void platformapi_test_reset(void) {
  {
    // The inner block releases the lock before the forwarding reset runs.
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.defaults();
  }
  // One reset restores the whole stand-in, forwarding facts included.
  platform_test_fwd_reset();
}

}  // extern "C"
