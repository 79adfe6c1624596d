/*
 * Checks that the MBIST entry records runs and answers per ASIC, and that it sits after the 32
 * unused slots of the table.
 */
#include "sysfpga.h"

#include <gtest/gtest.h>

#include "sysfpga_test.h"

TEST(Sysfpga, MbistEntryRecordsRunsAndAnswersPerAsic) {
  sysfpga_test_reset();
  ASSERT_NE(generic_fpga, nullptr);
  ASSERT_NE(generic_fpga->run_mbist, nullptr);
  static const uint32_t program[] = {33, 0};
  sysfpga_test_set_mbist_result(1, 0);
  EXPECT_EQ(generic_fpga->run_mbist(program, 2, 0), 1u);
  EXPECT_EQ(generic_fpga->run_mbist(program, 2, 1), 0u);
  std::vector<sysfpga_mbist_run> expected = {{program, 2, 0}, {program, 2, 1}};
  EXPECT_EQ(sysfpga_test_mbist_runs(), expected);
  // After the reset ASIC 1's failing result is forgotten, so it passes again with 1.
  sysfpga_test_reset();
  EXPECT_TRUE(sysfpga_test_mbist_runs().empty());
  EXPECT_EQ(generic_fpga->run_mbist(program, 1, 1), 1u);
}

TEST(Sysfpga, MbistEntryIsTheThirtyThirdPointer) {
  EXPECT_EQ(offsetof(sysfpga_ops, run_mbist), 32 * sizeof(void*));
}
