/*
 * Tests the safe-string functions with tables and single calls. It covers successful and refused
 * copies, the emptying of the destination on NOSPACE and on a null source, and the limits that
 * dmax and slen put on length, search and compare. It also checks the codes returned for null and
 * out-of-range arguments.
 */
#include "safestr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Safestr, StrcpySCopiesOnlyWhatFitsWhole) {
  struct Row {
    const char* src;
    size_t dmax;
    int rc;
    const char* result;
  } rows[] = {
      {"libserdes_VK.so", 32, SAFESTR_OK, "libserdes_VK.so"},
      {"abc", 4, SAFESTR_OK, "abc"},
      {"abcd", 4, SAFESTR_NOSPACE, ""},  // no silent truncation: the destination is emptied
      {"", 1, SAFESTR_OK, ""},
  };
  for (const Row& r : rows) {
    char buf[40];
    // The '#' fill lets the check after each call see that buf[dmax] was never written.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(strcpy_s(buf, r.dmax, r.src), r.rc) << r.src;
    EXPECT_STREQ(buf, r.result);
    EXPECT_EQ(buf[r.dmax], '#') << "wrote past dmax";
  }
}

TEST(Safestr, StrncpySCopiesAtMostSlenCharacters) {
  char buf[8];
  // The serial-number copy: at most size - 1 characters always fits.
  EXPECT_EQ(strncpy_s(buf, sizeof buf, "FOC12345678", sizeof buf - 1), SAFESTR_OK);
  EXPECT_STREQ(buf, "FOC1234");
  EXPECT_EQ(strncpy_s(buf, sizeof buf, "ab", 5), SAFESTR_OK);
  EXPECT_STREQ(buf, "ab");
  // slen 8 gives 8 characters, which with the NUL need 9 bytes, so the copy is refused and buf is
  // emptied.
  EXPECT_EQ(strncpy_s(buf, sizeof buf, "abcdefghij", 8), SAFESTR_NOSPACE);
  EXPECT_STREQ(buf, "");
}

TEST(Safestr, BadArgumentsAreRefused) {
  char buf[8] = "keep";
  EXPECT_EQ(strcpy_s(nullptr, 8, "a"), SAFESTR_NULL);
  // dmax 0 is rejected before dest is touched, so "keep" survives, whereas a null source empties
  // buf.
  EXPECT_EQ(strcpy_s(buf, 0, "a"), SAFESTR_RANGE);
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(strcpy_s(buf, static_cast<size_t>(-1), "a"), SAFESTR_RANGE);
  EXPECT_EQ(strcpy_s(buf, sizeof buf, nullptr), SAFESTR_NULL);
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "abc");
  // buf+1 with 7 bytes covers buf's own "abc" from its second byte on.
  EXPECT_EQ(strcpy_s(buf + 1, 7, buf), SAFESTR_OVERLAP);
}

TEST(Safestr, StrnlenSIsBounded) {
  EXPECT_EQ(strnlen_s("C9300-48P", 32), 9u);
  EXPECT_EQ(strnlen_s("C9300-48P", 5), 5u);
  EXPECT_EQ(strnlen_s(nullptr, 5), 0u);
  EXPECT_EQ(strnlen_s("abc", 0), 0u);
}

TEST(Safestr, StrstrSFindsWithinBothBounds) {
  char pid[] = "C9300X-48HX";
  char* found = nullptr;
  EXPECT_EQ(strstr_s(pid, sizeof pid, "9300X", 5, &found), SAFESTR_OK);
  EXPECT_EQ(found, pid + 1);
  EXPECT_EQ(strstr_s(pid, sizeof pid, "48HXY", 4, &found), SAFESTR_OK);  // slen bounds the needle
  EXPECT_EQ(found, pid + 7);
  EXPECT_EQ(strstr_s(pid, 4, "9300X", 5, &found), SAFESTR_NOTFOUND);  // dmax bounds the haystack
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(strstr_s(pid, sizeof pid, "", 5, &found), SAFESTR_OK);
  EXPECT_EQ(found, pid);
  EXPECT_EQ(strstr_s(pid, sizeof pid, "x", 1, nullptr), SAFESTR_NULL);
}

TEST(Safestr, StrcmpSGivesTheSignOfTheDifference) {
  struct Row {
    const char* a;
    const char* b;
    size_t dmax;
    int sign;
  } rows[] = {
      {"abc", "abc", 8, 0}, {"abc", "abd", 8, -1},  {"abd", "abc", 8, 1},
      {"ab", "abc", 8, -1}, {"abcx", "abcy", 3, 0},
  };
  for (const Row& r : rows) {
    // The value 99 shows that strcmp_s overwrites the indicator; only its sign is compared, as the
    // value is a byte difference.
    int indicator = 99;
    EXPECT_EQ(strcmp_s(r.a, r.dmax, r.b, &indicator), SAFESTR_OK);
    EXPECT_EQ((indicator > 0) - (indicator < 0), r.sign) << r.a << " vs " << r.b;
  }
  EXPECT_EQ(strcmp_s("a", 1, nullptr, nullptr), SAFESTR_NULL);
}

}  // namespace
