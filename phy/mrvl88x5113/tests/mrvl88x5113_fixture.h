// An 88X5113 port on the fake MDIO bus, driven through the driver's static
// form, with the retimer API stand-in reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mrvl88x5113.h"
#include "mxd_test.h"
#include "phy_fixture.h"
#include "vtlog_capture.h"

namespace m88x5113_test {

using phykit::Phy;

constexpr u8 kBus = 2;
constexpr u8 kAddr = 6;
constexpr Phy kPhy{kBus, kAddr};

class Mrvl88x5113 : public ::testing::Test {
 protected:
  Mrvl88x5113() {
    mxd_test_reset();
    m88x5113::test_reset();
  }
  ~Mrvl88x5113() override { mxd_test_reset(); }

  // An attached port whose retimer driver has been started.
  dev_ephy_obj* port(phykit::PortFacts facts = {}) {
    facts.bus = kBus;
    facts.addr = kAddr;
    dev_ephy_obj* obj = kit.attach(facts);
    EXPECT_NE(obj, nullptr);
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_OK);
    kit.bus.clear_log();
    return obj;
  }
  static m88x5113_context& ctx(dev_ephy_obj* obj) { return *m88x5113::ctx(obj); }

  // The API calls named fn since the last reset, with their arguments.
  static std::vector<std::vector<u32>> calls(const std::string& fn) {
    std::vector<std::vector<u32>> out;
    for (u32 i = 0; i < mxd_test_call_count(); ++i) {
      const mxd_test_call* c = mxd_test_call_at(i);
      if (fn == c->fn) out.emplace_back(c->args, c->args + c->argc);
    }
    return out;
  }
  // The mode of the last mode selection (0: none).
  static u32 last_mode() {
    auto sel = calls("mxdSetFixedModeSelection");
    return sel.empty() ? 0 : sel.back()[2];
  }
  size_t writes() const {
    size_t n = 0;
    for (const phykit::MdioAccess& a : kit.bus.log()) n += a.write ? 1 : 0;
    return n;
  }
  std::vector<u16> writes_of(u16 mmd, u16 reg) const { return kit.bus.writes_of(kPhy, mmd, reg); }

  phykit::PhyKit kit{&dev_ephy_create};
};

}  // namespace m88x5113_test
