/*
 * Tests the driver's core entry points against the simulator: status names, the fixed window
 * sizes, identity-word prepopulation, device instantiation for the linked variant, controller mode
 * with the AP port FIFO offset, and the access-flag and raw-access wrappers. The fixture resets
 * the access layer and the simulator before and after each test and creates the driver in between,
 * so no device or simulated memory carries over. The status-name test uses no fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "kel_internal.h"
#include "selva_test.h"
#include "tev_api.h"
#include "zemsim.h"

namespace {

// Device type the access layer gives the device id of the linked variant.
u32 variant_device_type() {
  // Maps the linked variant's name to the device type instantiation should give; an unknown
  // variant records a failure and returns 0, which no row yields.
  const struct {
    const char* variant;
    u32 type;
  } rows[] = {{"VK", 2}, {"ORVEN", 5}, {"VN", 11}};
  for (const auto& r : rows)
    if (std::string(kel_variant_name) == r.variant) return r.type;
  ADD_FAILURE() << "no device type for variant " << kel_variant_name;
  return 0;
}

class TevCore : public ::testing::Test {
 protected:
  // Resets come before creation so a device left by an earlier test cannot meet the new driver; a
  // failed creation stops the test here.
  void SetUp() override {
    kel::reset_for_tests();
    zem_sim_cleanup();
    ASSERT_EQ(tev_asic_driver_create(), ERR_ASIC_SW_OK);
  }
  void TearDown() override {
    kel::reset_for_tests();
    zem_sim_cleanup();
  }
};

// The name comes from the highest set flag: 0x4014 has 0x4000 as its top bit and names the
// retry-count status. Values from 0x800000 upward, up to all ones, all give the last table name.
TEST(TevStatus, NameOfTheHighestFlag) {
  const struct {
    u32 status;
    const char* name;
  } rows[] = {
      {0, "ERR_ASIC_SW_OK"},
      {0x1, "ERR_ASIC_SW_NULL_PARAM"},
      {0x10, "ERR_ASIC_SW_REG_INVALID"},
      {0x4014, "ERR_ASIC_SW_RETRY_CNT_EXCEEDED"},
      {0x400000, "ERR_ASIC_REG_RANGE_NO_MATCH"},
      {0x800000, "ERR_ASIC_SW_MAX"},
      {0x1000000, "ERR_ASIC_SW_MAX"},
      {0xFFFFFFFF, "ERR_ASIC_SW_MAX"},
  };
  for (const auto& r : rows) EXPECT_STREQ(tev_err_string(r.status), r.name) << std::hex << r.status;
  EXPECT_STREQ(tev_err_str[24], "ERR_ASIC_SW_MAX");
}

TEST_F(TevCore, WindowSizesAreFixed) {
  EXPECT_EQ(tev_asic_get_mmap_size(), 0x20000000u);
  EXPECT_EQ(tev_asic_get_sram_mmap_size(), 0x200000u);
}

// Post-population leaves word 0 at zero; prepopulation writes the same identity word at address 0
// and at 0x08000000.
TEST_F(TevCore, SimulatorPrepopulationWritesTheIdentityWordTwice) {
  EXPECT_EQ(tev_sim_postpopulate(), ERR_ASIC_SW_OK);
  EXPECT_EQ(zem_sim_read32(0), 0u) << "post-population does nothing";
  EXPECT_EQ(tev_sim_prepopulate(), ERR_ASIC_SW_OK);
  EXPECT_EQ(zem_sim_read32(0x00000000), 0x000103C2u);
  EXPECT_EQ(zem_sim_read32(0x08000000), 0x000103C2u);
}

TEST_F(TevCore, InstantiateCreatesTheVariantDevice) {
  ASSERT_EQ(tev_kel_instantiate(0, 0, 1, 2, 0), ERR_ASIC_SW_OK);
  u32 type = 0;
  ASSERT_EQ(asic_get_dev_type(0, &type), ERR_ASIC_SW_OK);
  EXPECT_EQ(type, variant_device_type());
  EXPECT_EQ(tev_get_num_asics(0), 1u);
  EXPECT_EQ(asic_get_simulation_mode(), 0u) << "a new device is reached memory-mapped";
  // A device re-created with its access flag set takes that access mode.
  ASSERT_EQ(tev_set_on_asic_cpu_pci_access(0, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_kel_instantiate(0, 0, 1, 2, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_get_simulation_mode(), 2u);
}

// The device count also counts failed creations and ASICs created out of
// order: neither may keep an ASIC from being instantiated.
TEST_F(TevCore, InstantiateWithoutAnEarlierDeviceOfItsOwn) {
  // ASIC 1 can be created before ASIC 0, and ASIC 0 after it.
  ASSERT_EQ(tev_kel_instantiate(1, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_kel_instantiate(0, 0, 0, 0, 0), ERR_ASIC_SW_OK) << "ASIC 0 after ASIC 1";

  // Makes the first matching tagged allocation fail, so ASIC 2 reports an allocation failure;
  // after the reset the same call succeeds and gives the variant's type.
  selva_test_fail_tag("device_s*", 1);
  EXPECT_EQ(tev_kel_instantiate(2, 0, 0, 0, 0), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  selva_test_reset();
  EXPECT_EQ(tev_kel_instantiate(2, 0, 0, 0, 0), ERR_ASIC_SW_OK) << "retried after a failed allocation";
  u32 type = 0;
  ASSERT_EQ(asic_get_dev_type(2, &type), ERR_ASIC_SW_OK);
  EXPECT_EQ(type, variant_device_type());
}

// An all-zero mode array is refused as invalid and a null one as a null parameter. The others set
// the mode, which changes the FIFO offset reported for a port: with {0,0,0,1}, port 32 gives 3 and
// port 33 gives 0.
TEST_F(TevCore, ControllerModeAndApPortFifoOffset) {
  ASSERT_EQ(tev_kel_instantiate(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  const u8 none[4] = {0, 0, 0, 0};
  const u8 third[4] = {0, 0, 7, 1};
  const u8 fourth[4] = {0, 0, 0, 1};
  const u8 first[4] = {1, 0, 0, 0};
  EXPECT_EQ(tev_set_controller_mode(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_set_controller_mode(0, none), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_set_controller_mode(0, third), ERR_ASIC_SW_OK);
  u32 mode = 0;
  ASSERT_EQ(asic_get_controller_mode(0, &mode), ERR_ASIC_SW_OK);
  EXPECT_EQ(mode, 3u);
  EXPECT_EQ(tev_set_controller_mode(0, fourth), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_ap_port_to_fifo_offset(0, 32), 3u);
  EXPECT_EQ(tev_ap_port_to_fifo_offset(0, 33), 0u);
  EXPECT_EQ(tev_set_controller_mode(0, first), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_ap_port_to_fifo_offset(0, 1), 0u);
  EXPECT_EQ(tev_set_controller_mode(5, first), ERR_ASIC_SW_OK)
      << "the access layer's refusal is not passed on";
}

TEST_F(TevCore, AccessFlagWrappers) {
  ASSERT_EQ(tev_kel_instantiate(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  u8 v = 9;
  // Interface 2 is refused, while interface 1 is accepted and read back.
  EXPECT_EQ(tev_set_active_pcie_interface(0, 2), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_set_active_pcie_interface(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_get_active_pcie_interface(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(tev_get_active_pcie_interface(1, &v), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(tev_is_on_asic_cpu_access_mode(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_set_on_asic_cpu_access(1, 1), ERR_ASIC_SW_DEVICE_INVALID);
  // ASIC 1 was never created, yet the raw write returns 1 and the raw read 0xFACEFACE instead of
  // an error status.
  EXPECT_EQ(tev_write_raw(1, 0, 0), 1u);
  EXPECT_EQ(tev_read_raw(1, 0), 0xFACEFACEu);
  u8 cores = 0;
  EXPECT_EQ(tev_get_asic_num_cores(0, &cores), ERR_ASIC_SW_OK);
  EXPECT_EQ(cores, 1);
}

}  // namespace
