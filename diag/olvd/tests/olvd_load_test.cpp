// The host's view: each variant's access layer and driver, then libfedolvd,
// loaded by name into the global scope. The library binds the host's services
// in this program and the driver's operations weakly; an orlith board's
// scratch-register test then runs the driver's test on the simulator.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "fed_olvd.h"
#include "host_loader.h"
#include "kel_api.h"
#include "olvd_kit.h"
#include "syshw_test.h"
#include "tev_api.h"

namespace {

class OlvdLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(OlvdLoad, OrlithScratchTestRunsTheDriversTestOnTheSimulator) {
  host::variant_libs libs;
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, GetParam())) << libs.error;
  auto driver_create = libs.fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create");
  auto device_create = libs.fn<decltype(&asic_device_create)>("asic_device_create");
  ASSERT_TRUE(driver_create && device_create);
  ASSERT_EQ(driver_create(), ERR_ASIC_SW_OK);
  ASSERT_EQ(device_create(0, 0, 0, 0, 0, host::device_id_of(GetParam()), ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);

  void* olvd = dlopen(ZEMRA_LIB_DIR "/libfedolvd.so", RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(olvd, nullptr) << dlerror();
  auto feature_init = libs.fn<decltype(&fed_olvd_feature_init)>("fed_olvd_feature_init");
  auto scratch_test = libs.fn<decltype(&tolv_zemra_asic_scratch_reg_test)>("tolv_zemra_asic_scratch_reg_test");
  auto supported = libs.fn<decltype(&fed_olvd_is_supported)>("fed_olvd_is_supported");
  ASSERT_TRUE(feature_init && scratch_test && supported);

  syshw_test_reset();
  syshw_test_set_fp_board_subtype(19);
  olvd_kit::reset();
  EXPECT_EQ(feature_init(), 0u);
  EXPECT_EQ(olvd_kit::call_names(), std::vector<std::string>{"aal_cpp_install_olvd_entries"})
      << "the punt entries are installed by this program's host services";
  EXPECT_EQ(supported(), 1u);
  EXPECT_EQ(scratch_test(), 1u) << "every scratch register of the simulated ASIC held its pattern";
}

INSTANTIATE_TEST_SUITE_P(Variants, OlvdLoad, ::testing::Values("VK", "ORVEN", "VN"));

}  // namespace
