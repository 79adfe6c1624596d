// The event library stand-in: timers handed to the time seam.
#include "evlib.h"

#include <atomic>
#include <cerrno>

#include "evlib_test.h"
#include "ztime.h"
#include "ztime_test.h"

namespace {

// A nonzero g_fail_err makes each later __evSetTimer fail with that errno. g_timers counts only
// timers that were armed.
std::atomic<int> g_fail_err{0};
std::atomic<unsigned> g_timers{0};

constexpr long kNsPerSec = 1000000000L;

// Drops sub-microsecond nanoseconds. For example, {2, 500000000} becomes 2500000 µs.
uint64_t to_us(const timespec& t) {
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

}  // namespace

extern "C" {

struct timespec __evNowTime(void) {
  const uint64_t us = zt_now_us();
  return __evConsTime(static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000L);
}

struct timespec __evConsTime(time_t sec, long nsec) {
  timespec t{};
  t.tv_sec = sec;
  t.tv_nsec = nsec;
  return t;
}

// A single carry is enough only while both tv_nsec are below 1e9. For example, 0.7 s + 0.6 s gives
// 1300000000 ns, which becomes one more second and 300000000 ns.
struct timespec __evAddTime(struct timespec a, struct timespec b) {
  timespec t = __evConsTime(a.tv_sec + b.tv_sec, a.tv_nsec + b.tv_nsec);
  if (t.tv_nsec >= kNsPerSec) {
    t.tv_sec += 1;
    t.tv_nsec -= kNsPerSec;
  }
  return t;
}

int __evSetTimer(void* ctx, ev_timer_func func, void* uap, struct timespec due, struct timespec inter,
                 ev_timer_id* id) {
  if (!ctx || !func) {
    errno = EINVAL;
    return -1;
  }
  if (int err = g_fail_err.load()) {
    errno = err;
    return -1;
  }
  g_timers.fetch_add(1);
  if (id) id->opaque = nullptr;
  // The lambda holds copies of every argument, so it outlives this call. It runs once at due, and
  // inter is passed on but never re-arms the timer.
  ztime_test_at(to_us(due), [=] { func(ctx, uap, due, inter); });
  return 0;
}

void ev_test_fail_set_timer(int err) { g_fail_err.store(err); }
unsigned ev_test_timers_set(void) { return g_timers.load(); }
void ev_test_reset(void) {
  g_fail_err.store(0);
  g_timers.store(0);
}

}  // extern "C"
