/*
 * Checks that printed text is split into complete lines per console.
 */
#include "uicon.h"

#include <gtest/gtest.h>

#include "uicon_test.h"

TEST(Uicon, KeepsCompleteLinesPerConsole) {
  uicon_test_reset();
  // 14 counts "1   ", "2  ", "0x1f", two tabs and the newline.
  EXPECT_EQ(uicon_printf(3, "%-4d\t%-3d\t0x%x\n", 1, 2, 0x1f), 14);
  uicon_printf(3, "half ");
  uicon_printf(4, "other\n");
  uicon_printf(3, "done\n");
  EXPECT_EQ(uicon_lines(3), (std::vector<std::string>{"1   \t2  \t0x1f", "half done"}));
  EXPECT_EQ(uicon_lines(4), (std::vector<std::string>{"other"}));
  uicon_test_reset();
  EXPECT_TRUE(uicon_lines(3).empty());
}
