// Fixture of the libserdes_VN unit tests: the port-object fixture with a
// virtual clock, two platform ASICs and the fake driver's call names.
#pragma once
#include <string>
#include <vector>

#include "platformapi.h"
#include "port_fixture.h"
#include "vn_ports.h"
#include "ztime_test.h"

class VnPorts : public PortObjects {
 protected:
  static constexpr u32 kHandle0 = PLATFORM_ASIC_HANDLE_BASE;
  static constexpr u32 kHandle1 = PLATFORM_ASIC_HANDLE_BASE + 1;
  VirtualClock clock;
  void SetUp() override {
    PortObjects::SetUp();
    platformapi_test_set_asic_count(2);
  }
  static std::vector<std::string> names() { return fake_tev::names(); }
  static u64 count(const std::string& op) { return fake_tev::calls(op).size(); }
  static void fail(const std::string& op, u32 status, unsigned after = 0) {
    fake_tev::skip(op, after);
    answer(op, status);
  }
};
