/*
 * Tests the simulated register space through its C entry points and the zemsim_test helpers: words
 * read back as written and zero elsewhere, zero writes erase, stores and walks run in address
 * order, scripted reads and hooks come before the stored word, the access log keeps caller order,
 * and reset clears all. The fixture resets before and after each test so no scripted state crosses
 * tests.
 */
#include "zemsim.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "zemsim_test.h"

namespace {

using zemsim_test::read;
using zemsim_test::write;

class Zemsim : public ::testing::Test {
 protected:
  void SetUp() override { zemsim_test::reset(); }
  void TearDown() override { zemsim_test::reset(); }
};

TEST_F(Zemsim, ReadsBackWritesAndZeroElsewhere) {
  EXPECT_EQ(zem_sim_write32(0x100, 0xDEADBEEF), 0);
  EXPECT_EQ(zem_sim_read32(0x100), 0xDEADBEEFu);
  EXPECT_EQ(zem_sim_read32(0x104), 0u);
  EXPECT_EQ(zem_sim_read32(0xFFFFFFFC), 0u);
}

TEST_F(Zemsim, ZeroWritesDoNotGrowTheStore) {
  // 8192 zero writes to distinct addresses; a store that kept zeros would count 8192 here.
  for (uint32_t a = 0; a < 4 * 8192; a += 4) zem_sim_write32(0x40000 + a, 0);
  EXPECT_EQ(zemsim_test::word_count(), 0u);
  zem_sim_write32(0x10, 5);
  zem_sim_write32(0x10, 0);  // a zero over a stored word erases it
  EXPECT_EQ(zemsim_test::word_count(), 0u);
}

TEST_F(Zemsim, WordsAndWalkGoInAddressOrder) {
  zem_sim_write32(0x300, 3);
  zem_sim_write32(0x100, 1);
  zem_sim_write32(0x200, 2);
  using W = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(zemsim_test::words(), (W{{0x100, 1}, {0x200, 2}, {0x300, 3}}));
  // Static so the captureless callback can reach it; the stop value comes in through arg.
  static W walked;
  walked.clear();
  auto replay = [](uint32_t a, uint32_t v, zem_write32_fn, zem_read32_fn, void* arg) {
    walked.push_back({a, v});
    return a == 0x200 ? *static_cast<int*>(arg) : 0;
  };
  int stop = 42;
  // The walk stops at the first nonzero answer and returns it: 0x100 answers 0, 0x200 answers 42,
  // so 0x300 is never visited.
  EXPECT_EQ(zem_sim_walk(replay, nullptr, nullptr, &stop), 42);
  EXPECT_EQ(walked, (W{{0x100, 1}, {0x200, 2}}));
  zem_sim_cleanup();
  EXPECT_EQ(zemsim_test::word_count(), 0u);
}

TEST_F(Zemsim, ScriptedReadsComeFirstThenTheStoredWord) {
  zem_sim_write32(0x20, 7);
  zemsim_test::script_reads(0x20, {0, 0, 1});
  std::vector<uint32_t> got;
  // Each read takes one scripted value; after the three, reads fall back to the stored 7, which
  // peek shows the script left unchanged.
  for (int i = 0; i < 5; ++i) got.push_back(zem_sim_read32(0x20));
  EXPECT_EQ(got, (std::vector<uint32_t>{0, 0, 1, 7, 7}));
  EXPECT_EQ(zemsim_test::peek(0x20), 7u);
}

TEST_F(Zemsim, HooksShapeWhatIsReadAndStored) {
  constexpr uint32_t kCtrl = 0x400, kGo = 0x1, kStatus = 0x404, kCounter = 0x408;
  // A self-clearing go bit that raises a done flag elsewhere.
  zemsim_test::on_write(kCtrl, [](uint32_t, uint32_t v, uint32_t) {
    if (v & kGo) zemsim_test::poke(kStatus, 1);
    return v & ~kGo;
  });
  uint32_t n = 0;
  zemsim_test::on_read(kCounter, [&](uint32_t, uint32_t) { return ++n; });
  // 0x31 has the go bit set, so status becomes 1 and the hook's 0x31 & ~0x1 = 0x30 is what gets
  // stored.
  zem_sim_write32(kCtrl, 0x31);
  EXPECT_EQ(zem_sim_read32(kCtrl), 0x30u);
  EXPECT_EQ(zem_sim_read32(kStatus), 1u);
  EXPECT_EQ(zem_sim_read32(kCounter), 1u);
  EXPECT_EQ(zem_sim_read32(kCounter), 2u);
  zemsim_test::on_read(kCounter, nullptr);
  EXPECT_EQ(zem_sim_read32(kCounter), 0u);
}

TEST_F(Zemsim, AccessLogKeepsCallerOrder) {
  constexpr uint32_t kA = 0x10, kB = 0x14;
  zem_sim_write32(kA, 1);  // before the log is on: not logged
  zemsim_test::enable_log();
  // A read hook that itself writes must not reorder the caller's accesses.
  zemsim_test::on_read(kB, [](uint32_t, uint32_t) {
    zem_sim_write32(0x18, 9);
    return 5u;
  });
  zem_sim_write32(kA, 2);
  EXPECT_EQ(zem_sim_read32(kB), 5u);
  zem_sim_write32(kA, 0);
  // read(kB, 5) sits before the hook's write(0x18, 9), though the hook runs inside that read.
  EXPECT_TRUE(zemsim_test::log_is({write(kA, 2), read(kB, 5), write(0x18, 9), write(kA, 0)}));
  EXPECT_TRUE(zemsim_test::log_has_in_order({write(kA, 2), write(kA, 0)}));
  EXPECT_FALSE(zemsim_test::log_has_in_order({write(kA, 0), write(kA, 2)}));
  EXPECT_EQ(zemsim_test::logged_writes().size(), 3u);
  zemsim_test::clear_log();
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(Zemsim, MismatchReportNamesAddressesThroughTheResolver) {
  zemsim_test::set_name_resolver([](uint32_t a) { return a == 0x10 ? std::string("NifMacCtrl[0]") : ""; });
  zemsim_test::enable_log();
  zem_sim_write32(0x10, 3);
  // Expecting 4 where 3 was written: the report shows both, each named by the resolver; an address
  // it maps to "" is printed bare, as describe(0x14) shows.
  std::string report = zemsim_test::log_mismatch({write(0x10, 4)});
  EXPECT_NE(report.find("0x00000010 (NifMacCtrl[0]) = 0x00000004"), std::string::npos) << report;
  EXPECT_NE(report.find("0x00000010 (NifMacCtrl[0]) = 0x00000003"), std::string::npos) << report;
  EXPECT_EQ(zemsim_test::describe(0x14), "0x00000014");
}

TEST_F(Zemsim, ResetDropsEverything) {
  zem_sim_write32(0x10, 1);
  zemsim_test::script_reads(0x14, {1});
  zemsim_test::on_read(0x18, [](uint32_t, uint32_t) { return 1u; });
  zemsim_test::enable_log();
  zemsim_test::reset();
  zem_sim_read32(0x10);
  EXPECT_EQ(zem_sim_read32(0x14), 0u);
  EXPECT_EQ(zem_sim_read32(0x18), 0u);
  EXPECT_TRUE(zemsim_test::log().empty());
  EXPECT_EQ(zemsim_test::word_count(), 0u);
}

TEST_F(Zemsim, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Each thread writes 1000 nonzero values (i + 1, as a zero would not be stored) to its own
      // range, so any lost write shows as fewer than 4000.
      for (uint32_t i = 0; i < 1000; ++i) zem_sim_write32((t << 16) | (i * 4), i + 1);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(zemsim_test::word_count(), 4000u);
}

}  // namespace
