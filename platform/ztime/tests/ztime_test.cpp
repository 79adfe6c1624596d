/*
 * Tests the virtual clock behind the time seam. With a VirtualClock installed, zt_msleep and
 * zt_usleep move virtual time instead of waiting, and callbacks set with at or after run inside
 * the sleep that reaches their time. Tests pair it with a poll loop on a simulated register and
 * check the time reached, the number of sleeps and the microseconds slept.
 */
#include "ztime.h"

#include <gtest/gtest.h>

#include <vector>

#include "zemsim.h"
#include "zemsim_test.h"
#include "ztime_test.h"

namespace {

constexpr uint32_t kStatus = 0x1000;
constexpr uint32_t kDone = 0x1;

// The shape of every production poll: read, sleep 1 ms, up to a limit.
int poll_done(int max_tries) {
  for (int i = 0; i < max_tries; ++i) {
    if (zem_sim_read32(kStatus) & kDone) return i;
    zt_msleep(1);
  }
  return -1;
}

class Ztime : public ::testing::Test {
 protected:
  // Resets the simulator so that pokes and read hooks do not carry over into the next test.
  void SetUp() override { zemsim_test::reset(); }
  void TearDown() override { zemsim_test::reset(); }
};

TEST_F(Ztime, DoneBitSetAtThreeMillisecondsEndsThePollAtThreeMilliseconds) {
  VirtualClock clock;
  clock.at(3000, [] { zemsim_test::poke(kStatus, kDone); });
  EXPECT_EQ(poll_done(100), 3);
  EXPECT_EQ(clock.now(), 3000u);
  EXPECT_EQ(clock.sleeps(), 3u);
  EXPECT_EQ(clock.slept_us(), 3000u);
}

TEST_F(Ztime, AnHourOfVirtualSleepReturnsAtOnce) {
  VirtualClock clock(7);
  for (int i = 0; i < 3600; ++i) zt_msleep(1000);
  EXPECT_EQ(clock.now(), 7 + 3600ull * 1000000);
}

TEST_F(Ztime, DoneBitFromAReadHookAfterThreeReads) {
  VirtualClock clock(500);
  int reads = 0;
  // Reads at 500, 1500 and 2500 us miss the bit; the fourth read, at 3500 us, sees it, so the poll
  // returns 3.
  zemsim_test::on_read(kStatus, [&](uint32_t, uint32_t v) { return ++reads >= 4 ? v | kDone : v; });
  EXPECT_EQ(poll_done(100), 3);
  EXPECT_EQ(clock.now(), 3500u);
}

TEST_F(Ztime, CallbacksRunInTimeOrderInsideTheCrossingSleep) {
  VirtualClock clock;
  std::vector<std::pair<int, uint64_t>> ran;
  clock.at(250, [&] { ran.push_back({2, zt_now_us()}); });
  clock.at(100, [&] { ran.push_back({1, zt_now_us()}); });
  clock.at(250, [&] { ran.push_back({3, zt_now_us()}); });
  clock.after(900, [&] { ran.push_back({4, zt_now_us()}); });
  zt_usleep(50);
  EXPECT_TRUE(ran.empty());
  // The sleep from 50 to 350 us passes 100 and 250. The two callbacks at 250 run in the order they
  // were set. The one at 900 stays pending.
  zt_usleep(300);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], (std::pair<int, uint64_t>{1, 100}));
  EXPECT_EQ(ran[1], (std::pair<int, uint64_t>{2, 250}));
  EXPECT_EQ(ran[2], (std::pair<int, uint64_t>{3, 250}));
  EXPECT_EQ(clock.now(), 350u);
  EXPECT_EQ(clock.pending(), 1u);
  clock.advance(1000);  // time passes without a sleep of the code under test
  EXPECT_EQ(ran.size(), 4u);
  // Only the two zt_usleep calls count as sleeps; advance does not.
  EXPECT_EQ(clock.sleeps(), 2u);
}

TEST_F(Ztime, CallbackCanScheduleAnother) {
  VirtualClock clock;
  int ticks = 0;
  std::function<void()> tick = [&] {
    // Each tick sets the next one 10 us later, so ticks at 10, 20 and 30 us all run inside the
    // single 1 ms sleep.
    if (++ticks < 3) clock.after(10, tick);
  };
  clock.at(10, tick);
  zt_msleep(1);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock.now(), 1000u);
}

TEST(ZtimeReal, SystemClockIsMonotonic) {
  ASSERT_FALSE(ztime_test_installed());
  uint64_t a = zt_now_us();
  zt_usleep(0);
  EXPECT_GE(zt_now_us(), a);
}

}  // namespace
