#include "ztime.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "ztime_test.h"

namespace {

struct Virtual {
  std::mutex lock;
  uint64_t now = 0;
  uint64_t slept = 0;
  uint64_t sleeps = 0;
  // multimap keeps callbacks of one time in insertion order.
  std::multimap<uint64_t, std::function<void()>> due;
};

std::atomic<bool> g_virtual{false};

Virtual& vclock() {
  static Virtual* v = new Virtual;
  return *v;
}

void real_sleep_us(uint64_t us) {
  timespec left{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Moves virtual time to now + us, running every callback due on the way with
// the clock standing at its time. Callbacks run unlocked so they can read the
// clock, schedule more callbacks or touch the simulator.
void virtual_advance(uint64_t us, bool is_sleep) {
  Virtual& v = vclock();
  std::unique_lock<std::mutex> g(v.lock);
  if (is_sleep) {
    ++v.sleeps;
    v.slept += us;
  }
  uint64_t target = v.now + us;
  while (!v.due.empty() && v.due.begin()->first <= target) {
    auto first = v.due.begin();
    if (first->first > v.now) v.now = first->first;
    std::function<void()> callback = std::move(first->second);
    v.due.erase(first);
    g.unlock();
    callback();
    g.lock();
  }
  if (target > v.now) v.now = target;  // a nested sleep inside a callback may have gone further
}

void sleep_us(uint64_t us) {
  if (g_virtual.load(std::memory_order_acquire))
    virtual_advance(us, true);
  else
    real_sleep_us(us);
}

}  // namespace

extern "C" {

void zt_usleep(uint32_t us) { sleep_us(us); }
void zt_msleep(uint32_t ms) { sleep_us(static_cast<uint64_t>(ms) * 1000); }

uint64_t zt_now_us(void) {
  if (g_virtual.load(std::memory_order_acquire)) {
    Virtual& v = vclock();
    std::lock_guard<std::mutex> g(v.lock);
    return v.now;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

void ztime_test_install(uint64_t start_us) {
  Virtual& v = vclock();
  {
    std::lock_guard<std::mutex> g(v.lock);
    v.now = start_us;
    v.slept = v.sleeps = 0;
    v.due.clear();
  }
  g_virtual.store(true, std::memory_order_release);
}

void ztime_test_uninstall(void) {
  g_virtual.store(false, std::memory_order_release);
  Virtual& v = vclock();
  std::multimap<uint64_t, std::function<void()>> dropped;
  std::lock_guard<std::mutex> g(v.lock);
  dropped.swap(v.due);  // destroyed after unlocking: captures may own anything
}

int ztime_test_installed(void) { return g_virtual.load() ? 1 : 0; }

void ztime_test_at(uint64_t t_us, std::function<void()> callback) {
  Virtual& v = vclock();
  std::lock_guard<std::mutex> g(v.lock);
  v.due.emplace(t_us, std::move(callback));
}

void ztime_test_advance(uint64_t us) { virtual_advance(us, false); }

uint64_t ztime_test_slept_us(void) {
  Virtual& v = vclock();
  std::lock_guard<std::mutex> g(v.lock);
  return v.slept;
}

uint64_t ztime_test_sleep_count(void) {
  Virtual& v = vclock();
  std::lock_guard<std::mutex> g(v.lock);
  return v.sleeps;
}

uint64_t ztime_test_pending(void) {
  Virtual& v = vclock();
  std::lock_guard<std::mutex> g(v.lock);
  return v.due.size();
}

}  // extern "C"
