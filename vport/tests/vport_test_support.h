// Fixture shared by the libvswport tests: a fake file-system root, the trace
// capture, the chassis attribute store and the allocator counters, all back at
// their start state for every case.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "ordo_test.h"
#include "selva_test.h"
#include "vswport.h"
#include "vswport_internal.h"
#include "vtlog_capture.h"
#include "zos_test.h"

namespace vport_test {

inline constexpr const char* kDefaultPath = "/usr/lykos/conf/vswitch.xml";
inline constexpr const char* kMaxPortsKey = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT";

inline std::string cdrom_path(int n) { return "/cdrom" + std::to_string(n) + "/conf/vswitch.xml"; }

// Content of a file of tests/fixtures.
inline std::string fixture_text(std::string_view name) {
  std::ifstream in(std::string(VPORT_FIXTURES) + "/" + std::string(name), std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class VportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vswport::reset_for_test();
    ordo_test_reset();
    selva_test_reset();
    vtlog_clear();
  }
  void TearDown() override {
    vswport::reset_for_test();
    ordo_test_reset();
    // Whatever a case parsed, the reset gives every port array back.
    EXPECT_EQ(selva_test_live_count(), 0);
  }

  void plant(std::string_view abs_path, std::string_view content) { root_.write_file(abs_path, content); }
  void plant_fixture(std::string_view abs_path, std::string_view name) {
    plant(abs_path, fixture_text(name));
  }
  void set_max_ports_per_slot(unsigned n) { ordo_test_set(0, kMaxPortsKey, n); }

  ZosFakeRoot root_;
};

}  // namespace vport_test
