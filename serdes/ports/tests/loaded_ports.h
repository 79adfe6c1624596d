// Fixture base of the programs that load the access layer, the driver and the
// port-object library of one variant (VK unless the fixture says) the way the
// host does, with one simulated ASIC for the whole suite; `fn` finds an
// exported name in them.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "dev_port.h"
#include "host_loader.h"
#include "kel_api.h"
#include "regdb_ids.h"
#include "tev_api.h"

class LoadedPorts : public ::testing::Test {
 protected:
  static inline host::variant_libs libs;
  static inline void* serdes = nullptr;
  static void SetUpTestSuite() { load("VK"); }
  // The variant's libraries (a fixture of another variant loads its own from
  // its SetUpTestSuite) and one simulated ASIC of it; host_ops, a library of
  // driver operations the host supplies, loads between the driver and the
  // port-object library, as the host loads it.
  static void load(const std::string& variant, const char* host_ops = nullptr) {
    ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, variant)) << libs.error;
    if (host_ops) {
      ASSERT_NE(dlopen((ZEMRA_LIB_DIR "/" + std::string(host_ops)).c_str(), RTLD_NOW | RTLD_GLOBAL), nullptr)
          << dlerror();
    }
    serdes = dlopen((ZEMRA_LIB_DIR "/libserdes_" + variant + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(serdes, nullptr) << dlerror();
    ASSERT_EQ(fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create")(), ERR_ASIC_SW_OK);
    ASSERT_EQ(fn<decltype(&asic_device_create)>("asic_device_create")(
                  0, 0, 0, 0, 0, host::device_id_of(variant), ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
  }
  // The VN libraries with the stack-link and OCI operations a VN host supplies.
  static void load_vn() { load("VN", "libzemra_host_vn.so"); }
  template <typename F>
  static F fn(const char* name) {
    F f = reinterpret_cast<F>(dlsym(serdes, name));
    if (!f) f = libs.fn<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  // A field of an entry (core, TLA and instance 0), through the loaded access layer.
  static u32 field(const kel_field_ref& f, u32 entry = 0) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(fn<decltype(&asic_reg_field_read)>("asic_reg_field_read")(0, 0, 0, 0, entry, f.reg, f.index,
                                                                        f.id, 4, &v),
              ERR_ASIC_SW_OK);
    return v;
  }
  static void put(const kel_field_ref& f, u32 v, u32 entry = 0) {
    EXPECT_EQ(fn<decltype(&asic_reg_field_write)>("asic_reg_field_write")(0, 0, 0, 0, entry, f.reg, f.index,
                                                                          f.id, 4, &v),
              ERR_ASIC_SW_OK);
  }
  // A command whose status word is also the slot's answer: that word.
  static u32 command(void* obj, u32 code, void* in) {
    u32 word = 0x5A5A;
    dev_port_cmd_req req{code, in, &word};
    EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(obj, &req), word) << code;
    return word;
  }
};
