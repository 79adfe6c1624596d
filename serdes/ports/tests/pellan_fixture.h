// Fixture of the pellan SerDes unit tests: the fake driver, a virtual clock,
// a fake root holding the firmware file, and the library's state as loaded.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "dp_kit.h"
#include "fake_tev.h"
#include "pellan.h"
#include "selva_test.h"
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

using Calls = std::vector<std::string>;

class Pellan : public ::testing::Test {
 protected:
  static constexpr const char* kFirmware = "/usr/lykos/conf/Pellans_X11c_fw_orven.verilog";
  ZosFakeRoot root;
  VirtualClock clock;

  void SetUp() override {
    unsetenv("SW_TARVO_BASE");
    fresh();
  }
  void TearDown() override { fresh(); }
  static void fresh() {
    fake_tev::reset();
    selva_test_reset();
    dp::reset_for_tests();
    vtlog_clear();
  }
  // The driver calls made, each as its name and the arguments after
  // (asic, core, tla): "tev_nif_serdes_set_cpu_reset_per_quad 2 1".
  static std::vector<std::string> calls_after_tla(const std::string& prefix = "tev_") {
    std::vector<std::string> out;
    for (const fake_tev::call& c : fake_tev::calls()) {
      if (c.name.rfind(prefix, 0) != 0) continue;
      std::string line = c.name;
      for (size_t i = 3; i < c.args.size(); ++i) line += " " + std::to_string(c.args[i]);
      out.push_back(line);
    }
    return out;
  }
  // The words written through the NIF window: (address word, data) pairs.
  static std::vector<std::pair<u32, u32>> nif_window_writes() {
    std::vector<std::pair<u32, u32>> out;
    u32 address = 0;
    for (const fake_tev::call& c : fake_tev::calls()) {
      if (c.name == "tev_write_NifSerdesAccAddrReg") address = static_cast<u32>(c.args[2]);
      if (c.name == "tev_write_NifSerdesAccCtlReg") out.emplace_back(address, static_cast<u32>(c.args[2]));
    }
    return out;
  }
  static void answer(const std::string& op, u32 status,
                     std::function<void(const fake_tev::call&)> effect = {}) {
    fake_tev::script(op, {status, std::move(effect)});
  }
  // The next read of a getter stores value through its last argument.
  static void reads(const std::string& op, u32 value, u32 status = 0) {
    answer(op, status, [value](const fake_tev::call& c) { *c.out<u32>(c.args.size() - 1) = value; });
  }
};
