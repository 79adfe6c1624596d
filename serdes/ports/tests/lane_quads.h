// Quad models behind this program's own driver windows: the NIF, SIF, OCI,
// DPP and RMT windows hand every access to the quad model of its (ASIC,
// window, instance), so the SerDes IP core's mailbox exchanges reach a quad
// that answers. Lanes is the fixture of the cases that drive lanes over them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "dp_kit.h"
#include "quad_sim.h"
#include "rudiru_serdes.h"
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace lane_quads {

enum window { nif, sif, oci, dpp, rmt };
// The quad model of each (asic, window, instance); accesses elsewhere fail.
extern std::map<std::tuple<u32, int, u32>, etpsim::QuadSim*> g_quads;
// NIF SerDes channel resets seen.
extern u32 g_channel_resets;

using cmd = std::pair<u8, u8>;  // (module, command) of a mailbox request

class Lanes : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  std::vector<std::unique_ptr<etpsim::QuadSim>> owned;
  void SetUp() override {
    dp::reset_for_tests();
    vtlog_clear();
    root.make_dirs("/tmp");
    g_quads.clear();
    g_channel_resets = 0;
    etpsim::reset_hooks();
    ztime_test_install(0);
  }
  void TearDown() override {
    ztime_test_uninstall();
    g_quads.clear();
    dp::reset_for_tests();
  }
  etpsim::QuadSim& quad(u32 asic, window w, u32 instance, u32 kind) {
    owned.push_back(std::make_unique<etpsim::QuadSim>(kind));
    g_quads[{asic, w, instance}] = owned.back().get();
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
