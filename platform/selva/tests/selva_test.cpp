#include "selva.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "selva_test.h"

namespace {

class Selva : public ::testing::Test {
 protected:
  void SetUp() override { selva_test_reset(); }
  void TearDown() override { selva_test_reset(); }
};

TEST_F(Selva, NthAllocationFailsOnce) {
  // The calloc is the second attempt and fails; the failed attempt still counts, giving 3 attempts
  // but 2 live blocks.
  selva_test_fail_nth(2);
  void* a = __selva_malloc(8, "a_t*", SELVA_SITE);
  void* b = __selva_calloc(2, 8, "b_t*", SELVA_SITE);
  void* c = __selva_malloc(8, "c_t*", SELVA_SITE);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(selva_test_live_count(), 2);
  EXPECT_EQ(selva_test_alloc_count(), 3u);
  __selva_free(a, SELVA_SITE);
  __selva_free(c, SELVA_SITE);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Selva, TagFilterCountsOnlyThatType) {
  selva_test_fail_tag("device_s*", 1);
  // The char* allocation does not advance the device_s* countdown, so the first device_s* call
  // fails and the next succeeds because injection fires once.
  void* other = __selva_malloc(16, "char*", SELVA_SITE);
  void* device = __selva_calloc(1, 64, "device_s*", SELVA_SITE);
  void* again = __selva_calloc(1, 64, "device_s*", SELVA_SITE);
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(device, nullptr);
  EXPECT_NE(again, nullptr);
  __selva_free(other, SELVA_SITE);
  __selva_free(again, SELVA_SITE);
}

TEST_F(Selva, CallsiteTagIsKeptPerThreadUntilReset) {
  EXPECT_EQ(selva_test_callsite_tag(), nullptr);
  selva_set_callsite_tag("olvd.cpp:12");
  EXPECT_STREQ(selva_test_callsite_tag(), "olvd.cpp:12");
  selva_test_reset();
  EXPECT_EQ(selva_test_callsite_tag(), nullptr);
}

TEST_F(Selva, FailedReallocKeepsTheOldBlock) {
  auto* block = static_cast<char*>(__selva_malloc(4, "char*", SELVA_SITE));
  block[0] = 'x';
  // Armed after the malloc, so the realloc is the first attempt counted.
  selva_test_fail_nth(1);
  EXPECT_EQ(__selva_realloc(block, 4096, "char*", SELVA_SITE), nullptr);
  EXPECT_EQ(block[0], 'x');
  auto* grown = static_cast<char*>(__selva_realloc(block, 4096, "char*", SELVA_SITE));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[0], 'x');
  // Growing an existing block adds no live block, so the count stays at the malloc's 1.
  EXPECT_EQ(selva_test_live_count(), 1);
  __selva_free(grown, SELVA_SITE);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Selva, ZeroSizesAndOverflowBehave) {
  void* zero = __selva_malloc(0, "char*", SELVA_SITE);
  EXPECT_NE(zero, nullptr);  // a zero-byte block is still a block, not a failure
  // 4 * (SIZE_MAX / 2) wraps, so this is refused and adds no live block.
  EXPECT_EQ(__selva_calloc(SIZE_MAX / 2, 4, "char*", SELVA_SITE), nullptr);
  void* fresh = __selva_realloc(nullptr, 8, "char*", SELVA_SITE);
  EXPECT_EQ(selva_test_live_count(), 2);
  __selva_free(zero, SELVA_SITE);
  __selva_free(fresh, SELVA_SITE);
  __selva_free(nullptr, SELVA_SITE);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(Selva, CountsStayExactAcrossThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      // Each of 4 threads makes 500 attempts, giving 2000 in all.
      for (int i = 0; i < 500; ++i) __selva_free(__selva_malloc(8, "int*", SELVA_SITE), SELVA_SITE);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(selva_test_alloc_count(), 2000u);
  EXPECT_EQ(selva_test_live_count(), 0);
}

}  // namespace
