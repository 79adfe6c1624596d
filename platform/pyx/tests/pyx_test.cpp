/*
 * Tests the pyx helpers with table rows, each run in a fresh canary-guarded buffer, checking the
 * return code, the resulting string and that no byte outside dst_size changed. It also covers null
 * and zero-size refusals, the bounded length and bassert printing its location before aborting.
 */
#include "pyx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Buffers are guarded by canaries: no helper may write past dst_size.
struct Guarded {
  // Four guard bytes sit before dst and the rest after it, so dst_size may be at most 12.
  char bytes[16];
  Guarded() { std::memset(bytes, '#', sizeof bytes); }
  char* dst() { return bytes + 4; }
  bool canaries_intact(size_t dst_size) const {
    for (size_t i = 0; i < sizeof bytes; ++i)
      if ((i < 4 || i >= 4 + dst_size) && bytes[i] != '#') return false;
    return true;
  }
};

TEST(Pyx, StrcpyToBufCopiesOrTruncatesWithinTheBuffer) {
  struct Row {
    const char* src;
    size_t size;
    int rc;
    const char* result;
  } rows[] = {
      {"abc", 8, PYX_OK, "abc"},
      {"abcdefg", 8, PYX_OK, "abcdefg"},
      {"abcdefgh", 8, PYX_TRUNCATED, "abcdefg"},
      {"abcdefghijk", 4, PYX_TRUNCATED, "abc"},
      {"", 1, PYX_OK, ""},
      {"x", 1, PYX_TRUNCATED, ""},
  };
  // The size-1 rows show the edge: room is 0, so "" fits, while "x" leaves an empty string
  // reported as truncated.
  for (const Row& r : rows) {
    Guarded g;
    EXPECT_EQ(__strcpy_to_buf(g.dst(), r.size, r.src), r.rc) << r.src << " into " << r.size;
    EXPECT_STREQ(g.dst(), r.result);
    EXPECT_TRUE(g.canaries_intact(r.size));
  }
}

TEST(Pyx, StrcatToBufAppendsWithinTheBuffer) {
  struct Row {
    const char* start;
    const char* src;
    size_t size;
    int rc;
    const char* result;
  } rows[] = {
      {"ab", "cd", 8, PYX_OK, "abcd"},
      {"abc", "defgh", 8, PYX_TRUNCATED, "abcdefg"},
      {"abcdefg", "h", 8, PYX_TRUNCATED, "abcdefg"},
      {"", "xyz", 4, PYX_OK, "xyz"},
  };
  for (const Row& r : rows) {
    Guarded g;
    std::strcpy(g.dst(), r.start);
    EXPECT_EQ(__strcat_to_buf(g.dst(), r.size, r.src), r.rc) << r.start << "+" << r.src;
    EXPECT_STREQ(g.dst(), r.result);
    EXPECT_TRUE(g.canaries_intact(r.size));
  }
}

TEST(Pyx, StrcatToBufTerminatesAnUnterminatedBuffer) {
  Guarded g;
  // Six non-NUL bytes fill a 6-byte buffer, so strcat must terminate at byte 5 and refuse, giving
  // length 5.
  std::memset(g.dst(), 'a', 6);
  EXPECT_EQ(__strcat_to_buf(g.dst(), 6, "b"), PYX_REFUSED);
  EXPECT_EQ(std::strlen(g.dst()), 5u);
  EXPECT_TRUE(g.canaries_intact(6));
}

TEST(Pyx, MemcpyToBufNeverWritesPastTheBuffer) {
  const char src[] = "0123456789";
  Guarded g;
  EXPECT_EQ(__memcpy_to_buf(g.dst(), 4, src, 10), PYX_TRUNCATED);
  EXPECT_EQ(std::memcmp(g.dst(), "0123", 4), 0);
  EXPECT_TRUE(g.canaries_intact(4));
  EXPECT_EQ(__memcpy_to_buf(g.dst(), 8, src, 8), PYX_OK);
  EXPECT_EQ(std::memcmp(g.dst(), "01234567", 8), 0);
}

TEST(Pyx, NullArgumentsAreRefused) {
  // buf starts as "xy" so the size-0 call can be seen to leave it untouched, while a null source
  // empties it.
  char buf[4] = "xy";
  EXPECT_EQ(__strcpy_to_buf(nullptr, 4, "a"), PYX_REFUSED);
  EXPECT_EQ(__strcpy_to_buf(buf, 0, "a"), PYX_REFUSED);
  EXPECT_STREQ(buf, "xy");
  EXPECT_EQ(__strcpy_to_buf(buf, 4, nullptr), PYX_REFUSED);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(__memcpy_to_buf(buf, 4, nullptr, 2), PYX_REFUSED);
  EXPECT_EQ(__strcat_to_buf(buf, 4, nullptr), PYX_REFUSED);
  EXPECT_EQ(__strlen_s(nullptr, 10), 0u);
}

TEST(Pyx, StrlenSStopsAtTheBound) {
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(__strlen_s(unterminated, 4), 4u);
  EXPECT_EQ(__strlen_s("abc", 10), 3u);
  EXPECT_EQ(__strlen_s("abc", 2), 2u);
}

TEST(PyxDeathTest, BassertPrintsWhereAndAborts) {
  EXPECT_DEATH(bassert("bsp->max_switches_in_stack", "tolv_config_api", 10753),
               "assertion failed: bsp->max_switches_in_stack at tolv_config_api:10753");
  int zero = 0;
  // The pattern starts with .* because __FILE__ may carry a directory in front of the file name.
  EXPECT_DEATH(BASSERT(zero == 1), "assertion failed: zero == 1 at .*pyx_test.cpp");
}

}  // namespace
