// Fixture base of the programs that drive libserdes_VK over the real driver
// on the simulator with quad models behind the SerDes windows of ASIC 0, on
// the virtual clock.
#pragma once
#include <memory>

#include "loaded_ports.h"
#include "regdb_ids.h"
#include "serdes_bridge.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

class BridgedPorts : public LoadedPorts {
 protected:
  ZosFakeRoot root;
  std::unique_ptr<serdes_bridge::bridge> br;

  // Each simulated ASIC gets its own quarter of the simulator's address space.
  static u32 sim_address(u32 asic, u32 asic_address) { return asic * 0x40000000u + asic_address; }

  void SetUp() override {
    ASSERT_NE(serdes, nullptr);
    zemsim_test::reset();
    vtlog_clear();
    root.make_dirs("/tmp");
    ztime_test_install(0);
    etpsim::clear_clock_and_output();
    br = std::make_unique<serdes_bridge::bridge>([](u32 asic, u16 reg_id) {
      u32 address = 0;
      EXPECT_EQ(fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr")(asic, 0, 0, 0, 0, reg_id, &address),
                ERR_ASIC_SW_OK);
      return sim_address(asic, address);
    });
    br->attach(0);
  }
  void TearDown() override {
    br.reset();
    ztime_test_uninstall();
  }
};
