// Failure paths of the driver reached through the access fault shim.
#include <gtest/gtest.h>

#include "kel_fault.h"
#include "kel_internal.h"
#include "tev_api.h"
#include "zemsim.h"

namespace {

class TevFault : public ::testing::Test {
 protected:
  // Library state, armed faults and simulator memory are all cleared before the driver and ASIC 0
  // are created, so a fault left armed by one test cannot fire in the next.
  void SetUp() override {
    kel::reset_for_tests();
    kelfault::reset();
    zem_sim_cleanup();
    ASSERT_EQ(tev_asic_driver_create(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  }
  void TearDown() override {
    kelfault::reset();
    kel::reset_for_tests();
  }
};

TEST_F(TevFault, RawAccessFailuresAreFoldedIntoTheWrappersMarkers) {
  zem_sim_write32(0x100, 0x1234);
  // Arms a one-shot fault on the second call to asic_read_raw. The wrapper then hands back
  // 0xFACEFACE in place of the access-layer status.
  kelfault::fail_nth("asic_read_raw", 0, 2, ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(tev_read_raw(0, 0x100), 0x1234u);
  EXPECT_EQ(tev_read_raw(0, 0x100), 0xFACEFACEu) << "the second call fails";
  EXPECT_EQ(tev_read_raw(0, 0x100), 0x1234u) << "a one-shot fault fires once";
  EXPECT_EQ(kelfault::calls("asic_read_raw"), 3u);

  kelfault::fail_always("asic_write_raw", 0, ERR_ASIC_HW_DEVICE_ACCESS);
  // The write wrapper reports a failure as 1, not as the armed status.
  EXPECT_EQ(tev_write_raw(0, 0x100, 7), 1u);
  EXPECT_EQ(zem_sim_read32(0x100), 0x1234u) << "a failed call never reaches the access layer";
}

}  // namespace
