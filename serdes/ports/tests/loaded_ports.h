// Fixture base of the programs that load the access layer, the driver and the
// port-object library of one variant (VK unless the fixture says) the way the
// host does, with one simulated ASIC for the whole suite; `fn` finds an
// exported name in them.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "host_loader.h"
#include "kel_api.h"
#include "tev_api.h"

class LoadedPorts : public ::testing::Test {
 protected:
  static inline host::variant_libs libs;
  static inline void* serdes = nullptr;
  static void SetUpTestSuite() { load("VK"); }
  // The variant's libraries (a fixture of another variant loads its own from
  // its SetUpTestSuite) and one simulated ASIC of it.
  static void load(const std::string& variant) {
    ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, variant)) << libs.error;
    serdes = dlopen((ZEMRA_LIB_DIR "/libserdes_" + variant + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(serdes, nullptr) << dlerror();
    ASSERT_EQ(fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create")(), ERR_ASIC_SW_OK);
    ASSERT_EQ(fn<decltype(&asic_device_create)>("asic_device_create")(
                  0, 0, 0, 0, 0, host::device_id_of(variant), ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
  }
  template <typename F>
  static F fn(const char* name) {
    F f = reinterpret_cast<F>(dlsym(serdes, name));
    if (!f) f = libs.fn<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
};
