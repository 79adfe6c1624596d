// An 88E1780 port on the paged fake MDIO bus, driven through the driver's
// static form.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "devobj_test.h"
#include "mrvl1780.h"
#include "phy_fixture.h"
#include "vtlog_capture.h"

namespace mrvl1780_test {

using phykit::c22_page;
using phykit::Phy;
using T = ephy_callin_table;
using mrvl1780::ctx;

constexpr u16 kPageReg = 22;

class Mrvl1780 : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.bus.page_by_register();
    obj = kit.attach({.lpn = 5, .bus = 1, .addr = 3, .name = "Gi1/0/5"});
    ASSERT_NE(obj, nullptr);
  }
  u16 get(u16 page, u16 reg) const { return kit.bus.get(p, c22_page(page), reg); }
  void set(u16 page, u16 reg, u16 value) { kit.bus.set(p, c22_page(page), reg, value); }
  // Writes of the page register, in order.
  std::vector<u16> page_writes() const { return kit.bus.writes_of(p, c22_page(0), kPageReg); }
  // (page, register, value) of every write, in order.
  struct W {
    u16 page, reg, value;
    bool operator==(const W&) const = default;
  };
  std::vector<W> writes() const {
    std::vector<W> out;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.write && !a.failed) out.push_back({static_cast<u16>(a.mmd - c22_page(0)), a.reg, a.value});
    }
    return out;
  }
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...), A&&... args) {
    return kit.call(obj, slot, std::forward<A>(args)...);
  }

  phykit::PhyKit kit{&dev_ephy_create};
  dev_ephy_obj* obj = nullptr;
  Phy p{1, 3};
};

}  // namespace mrvl1780_test
