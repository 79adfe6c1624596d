// The board configuration as the host uses it: the shared library opened
// into the global scope, its operations bound by name, the board-support
// library loaded on the first lookup.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tolv_config.h"

namespace {

// Every test starts from a handle opened with RTLD_NOW, so an unresolvable symbol fails dlopen
// here rather than at a later call. RTLD_GLOBAL lets the library's exports satisfy libraries
// loaded after it.
class HostLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_ = dlopen("libtolv_config.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
  }

  // bind returns the dlsym address cast to Fn. A missing symbol records a failure naming it, but
  // the null pointer is still returned.
  template <class Fn>
  Fn bind(const char* name) {
    void* address = dlsym(lib_, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Fn>(address);
  }

  void* lib_ = nullptr;
};

// The local takes the global's name and gets its type from decltype(&::name). Each bound pointer
// therefore has exactly the header's signature, and the calls in the test body go through the
// address dlsym found.
#define BIND(name) auto name = bind<decltype(&::name)>(#name)

TEST_F(HostLoad, TheBoardItRunsOn) {
  BIND(tolv_config_set_my_board_id);
  BIND(tolv_config_get_my_board_id);
  BIND(tolv_config_get_board_model_string);
  BIND(tolv_config_get_num_ports);
  BIND(tolv_config_get_num_asics);
  BIND(tolv_get_asic_type);
  BIND(tolv_config_get_phy_driver_group_count);
  BIND(tolv_config_get_phy_driver_path);
  BIND(tolv_config_get_stack_name);
  BIND(tolv_get_pluggable_port_name);
  // tolv_get_asic_type takes no board id, so it answers for the board set here.
  tolv_config_set_my_board_id(37);
  EXPECT_EQ(tolv_config_get_my_board_id(), 37);
  EXPECT_STREQ(tolv_config_get_board_model_string(37), "ZS-VK-48P-4X");
  EXPECT_EQ(tolv_config_get_num_ports(37), 52u);
  EXPECT_EQ(tolv_config_get_num_asics(37), 1u);
  EXPECT_EQ(tolv_get_asic_type(), 14u);
  EXPECT_EQ(tolv_config_get_phy_driver_group_count(37), 1u);
  EXPECT_STREQ(tolv_config_get_phy_driver_path(37, 0, 0), "libxphy_mrvl1780.so");
  EXPECT_STREQ(tolv_config_get_stack_name(37), "ZS-STACK-VK48");
  char name[64];
  // The name is written into the caller's 64-byte buffer, and 1 is returned once it is found.
  EXPECT_EQ(tolv_get_pluggable_port_name(102, name), 1u);
  EXPECT_EQ(std::string(name), "SFP-10GBase-LR");
}

// dlsym on this handle sees only what the library exports. The three data objects must be visible,
// and the two helper functions must not.
TEST_F(HostLoad, ExportedDataAndInternalsStayHidden) {
  EXPECT_NE(dlsym(lib_, "xcvr_port_info"), nullptr);
  EXPECT_NE(dlsym(lib_, "i2c_use_100k_clock"), nullptr);
  EXPECT_NE(dlsym(lib_, "this_board_id"), nullptr);
  EXPECT_EQ(dlsym(lib_, "tolv_config_lookup_board"), nullptr);
  EXPECT_EQ(dlsym(lib_, "tolv_config_test_reset"), nullptr);
}

}  // namespace
