#include "syshw.h"

#include <gtest/gtest.h>

#include "syshw_test.h"

TEST(Syshw, AnswersTheSubtypeTheTestSetAndCountsQueries) {
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  syshw_test_set_fp_board_subtype(94);
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 94);
  EXPECT_EQ(syshw_test_fp_board_subtype_queries(), 2u);
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  EXPECT_EQ(syshw_test_fp_board_subtype_queries(), 1u);
}

TEST(Syshw, RouteProcessorSubtypeIsKeptApartFromTheFrontPanel) {
  syshw_test_reset();
  syshw_test_set_rp_board_subtype(40);
  EXPECT_EQ(syshw_cpld_determine_rp_board_subtype(), 40);
  EXPECT_EQ(syshw_cpld_determine_fp_board_subtype(), 0);
  syshw_test_reset();
  EXPECT_EQ(syshw_cpld_determine_rp_board_subtype(), 0);
}
