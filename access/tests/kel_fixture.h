// Fixture of the access-layer unit tests: a fresh driver object with one
// simulated device (ASIC 0, device id 962) over an empty simulator.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kel_internal.h"
#include "kel_sim_names.h"
#include "zemsim.h"
#include "zemsim_test.h"

// The tests compile once and link with each variant's database, which names
// the variant.
inline bool variant_is(const char* v) { return std::string(kel_variant_name) == v; }

class KelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kel::reset_for_tests();
    zemsim_test::reset();
    kel_test::install_sim_names();
    ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  }
  void TearDown() override {
    kel::reset_for_tests();
    zemsim_test::reset();
  }

  // ASIC address of an entry, through the exported query.
  static u32 addr(u16 reg_id, u8 tla = 0, u16 inst = 0, u32 entry = 0) {
    u32 a = 0;
    EXPECT_EQ(asic_reg_get_addr(0, 0, tla, inst, entry, reg_id, &a), ERR_ASIC_SW_OK);
    return a;
  }
  static u32 sim(u32 address) { return zem_sim_read32(address); }

  // Standard output of a call.
  static std::string console(const std::function<void()>& call) {
    fflush(stdout);
    testing::internal::CaptureStdout();
    call();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};
