// The fixture of the cases that drive lanes over quad models behind this
// program's own driver windows (quad_windows.h): the SerDes IP core's
// mailbox exchanges reach a quad that answers.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "dp_kit.h"
#include "quad_sim.h"
#include "quad_windows.h"
#include "rudiru_serdes.h"
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace lane_quads {

using namespace quadwin;

using cmd = std::pair<u8, u8>;  // (module, command) of a mailbox request

class Lanes : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  std::vector<std::unique_ptr<etpsim::QuadSim>> owned;
  void SetUp() override {
    dp::reset_for_tests();
    vtlog_clear();
    root.make_dirs("/tmp");
    quadwin::clear();
    etpsim::reset_hooks();
    ztime_test_install(0);
  }
  void TearDown() override {
    ztime_test_uninstall();
    quadwin::clear();
    dp::reset_for_tests();
  }
  etpsim::QuadSim& quad(u32 asic, window w, u32 instance, u32 kind) {
    owned.push_back(std::make_unique<etpsim::QuadSim>(kind));
    quadwin::attach(asic, w, instance, owned.back().get());
    return *owned.back();
  }
  static std::vector<cmd> commands(const etpsim::QuadSim& q) {
    std::vector<cmd> out;
    for (const std::vector<u8>& r : q.requests) out.emplace_back(r[0], r[1]);
    return out;
  }
  static std::vector<s8> tx_taps(const etpsim::QuadSim& q) {
    const std::vector<u8> r = q.requests_for(5, 1).at(0);
    return {static_cast<s8>(r[13]), static_cast<s8>(r[14]), static_cast<s8>(r[15]), static_cast<s8>(r[16]),
            static_cast<s8>(r[17])};
  }
  static u8 rx_byte(const etpsim::QuadSim& q, size_t i) { return q.requests_for(5, 2).at(0).at(i); }
  static dev_port_si_params record() {
    dev_port_si_params si;
    dev_port_init_si_params(&si);
    return si;
  }
};

}  // namespace lane_quads
