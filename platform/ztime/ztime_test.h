// Virtual clock for tests: sleeps return at once and advance virtual time;
// callbacks scheduled at virtual times run inside the sleep that reaches them.
#pragma once
#include <stdint.h>

#include <functional>

#include "ztime.h"

extern "C" {
// Entry points behind VirtualClock.
void ztime_test_install(uint64_t start_us);  // (re)starts the virtual clock at start_us
void ztime_test_uninstall(void);             // back to the system clock; pending callbacks dropped
int ztime_test_installed(void);
void ztime_test_at(uint64_t t_us, std::function<void()> callback);
void ztime_test_advance(uint64_t us);  // moves time like a sleep, without counting as one
uint64_t ztime_test_slept_us(void);
uint64_t ztime_test_sleep_count(void);
uint64_t ztime_test_pending(void);
}

// Installs the virtual clock for its lifetime:
//   VirtualClock clock;
//   clock.at(3000, [] { zemsim_test::poke(STATUS, DONE); });
//   ...code under test polls with zt_msleep(1)...
//   EXPECT_EQ(clock.now(), 3000u);
class VirtualClock {
 public:
  explicit VirtualClock(uint64_t start_us = 0) { ztime_test_install(start_us); }
  ~VirtualClock() { ztime_test_uninstall(); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  uint64_t now() const { return zt_now_us(); }
  // Runs callback when virtual time reaches t_us (at the next sleep if it already has);
  // callbacks run in time order, those of one time in the order they were scheduled.
  void at(uint64_t t_us, std::function<void()> callback) { ztime_test_at(t_us, std::move(callback)); }
  void after(uint64_t dt_us, std::function<void()> callback) { at(now() + dt_us, std::move(callback)); }
  void advance(uint64_t dt_us) { ztime_test_advance(dt_us); }
  uint64_t slept_us() const { return ztime_test_slept_us(); }
  uint64_t sleeps() const { return ztime_test_sleep_count(); }
  uint64_t pending() const { return ztime_test_pending(); }
};
