// Fixtures shared by the kit's unit tests: a simulated quad (or PLL/BGR block)
// behind a handle, on a fresh virtual clock and log capture.
#pragma once

#include <gtest/gtest.h>

#include "quad_sim.h"

struct QuadTest : ::testing::Test {
  etpsim::QuadSim sim;
  etp_module_handle *h = sim.handle();
  void SetUp() override { etpsim::reset_hooks(); }

  // The last request the MCU consumed.
  std::vector<u8> last_request() const {
    return sim.requests.empty() ? std::vector<u8>{} : sim.requests.back();
  }
};

struct BlockTest : ::testing::Test {
  etpsim::BlockSim sim;
  etp_module_handle *h = sim.handle();
  void SetUp() override { etpsim::reset_hooks(); }
};

// Bytes of a request as the tests spell them.
using Bytes = std::vector<u8>;
