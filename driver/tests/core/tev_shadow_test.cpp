// Register shadow wrappers of the driver over every ASIC of the process.
#include <gtest/gtest.h>

#include "kel_internal.h"
#include "selva_test.h"
#include "tev_api.h"
#include "zemsim.h"

namespace {

class TevShadow : public ::testing::Test {
 protected:
  // This clears driver, allocator and simulator state before the driver is created, so the devices
  // and shadow tables from an earlier test are gone.
  void SetUp() override {
    kel::reset_for_tests();
    selva_test_reset();
    zem_sim_cleanup();
    ASSERT_EQ(tev_asic_driver_create(), ERR_ASIC_SW_OK);
  }
  void TearDown() override {
    selva_test_reset();
    kel::reset_for_tests();
    zem_sim_cleanup();
  }
  static void create_devices(u32 n) {
    for (u32 asic = 0; asic < n; ++asic)
      ASSERT_EQ(asic_device_create(asic, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  }
  // This reads the device record directly, so it tests whether the access feature is on, apart
  // from whether tables were built.
  static bool shadow_access(u32 asic) { return kel::device(asic)->shadowAccess != 0; }
  // What a read of a register shows once the shadow is on: the hardware's
  // word (the variant's lists shadow no register).
  static u32 read_id_word() {
    u32 v = 0;
    EXPECT_EQ(asic_reg_read(1, 0, 0, 0, 0, reg::SupDeviceId, &v), ERR_ASIC_SW_OK);
    return v;
  }
};

// With no devices, both calls succeed and allocate nothing.
TEST_F(TevShadow, WithoutDevicesNothingIsCalled) {
  EXPECT_EQ(tev_shadow_infra_en_all(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_shadow_infra_init_all(), ERR_ASIC_SW_OK);
  EXPECT_EQ(selva_test_alloc_count(), 0u);
}

TEST_F(TevShadow, EveryAsicIsEnabledBuiltAndTurnedOn) {
  create_devices(3);
  EXPECT_EQ(tev_shadow_infra_en_all(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_shadow_infra_init_all(), ERR_ASIC_SW_OK);
  for (u32 asic = 0; asic < 3; ++asic) {
    EXPECT_TRUE(shadow_access(asic)) << asic;
    EXPECT_NE(kel::device(asic)->shadow, nullptr) << asic;
  }
  // A word written straight into the simulator shows up in the register read, so the shadow does
  // not hide the hardware value.
  zem_sim_write32(0x2E000000, 0x3C2);
  EXPECT_EQ(read_id_word(), 0x3C2u);
}

TEST_F(TevShadow, OneAsicAtATime) {
  create_devices(2);
  // Only ASIC 1 is enabled, so the later build makes tables for ASIC 1 alone, yet the access
  // feature is still switched on for both.
  EXPECT_EQ(tev_shadow_infra_en(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_shadow_infra_init_all(), ERR_ASIC_SW_OK);
  EXPECT_EQ(kel::device(0)->shadow, nullptr) << "ASIC 0 was not enabled: nothing built";
  EXPECT_NE(kel::device(1)->shadow, nullptr);
  EXPECT_TRUE(shadow_access(0)) << "the access feature is turned on for every ASIC";
}

TEST_F(TevShadow, AFailedSetUpIsReportedAndTheRestStillRun) {
  create_devices(2);
  ASSERT_EQ(tev_shadow_infra_en_all(), ERR_ASIC_SW_OK);
  // The first shadow-table allocation fails: the error is returned, but both ASICs still get
  // access turned on, and each keeps reading the hardware.
  selva_test_fail_tag("shadow_table", 1);
  EXPECT_EQ(tev_shadow_infra_init_all(), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_TRUE(shadow_access(0)) << "turned on although its tables failed";
  EXPECT_TRUE(shadow_access(1));
  zem_sim_write32(0x2E000000, 0x3C2);
  EXPECT_EQ(read_id_word(), 0x3C2u);
  u32 v = 0;
  EXPECT_EQ(asic_reg_read(0, 0, 0, 0, 0, reg::SupDeviceId, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x3C2u) << "an ASIC without shadow tables reads the hardware";
}

}  // namespace
