// A BCM82758 port on the fake MDIO bus, driven through the driver's static form.
#pragma once
#include <gtest/gtest.h>

#include "bcm82758.h"
#include "phy_fixture.h"
#include "selva_test.h"
#include "vtlog_capture.h"

namespace bcm82758_test {

using phykit::Phy;

constexpr u8 kBus = 1;

class Bcm82758 : public ::testing::Test {
 protected:
  dev_ephy_obj* port(phykit::PortFacts facts = {}) {
    if (facts.bus == 0) facts.bus = kBus;
    dev_ephy_obj* obj = kit.attach(facts);
    EXPECT_NE(obj, nullptr);
    return obj;
  }
  static Phy phy(const dev_ephy_obj* obj) {
    auto* desc = static_cast<const ephy_port_desc*>(obj->base.port_desc);
    return Phy{desc->mdio_port, desc->phy_port};
  }
  // Puts the port in 10G (both speed bits) or 1G mode.
  void speed_mode(dev_ephy_obj* obj, bool ten_g) {
    kit.bus.set(phy(obj), 1, 0x0000, ten_g ? 0x2040 : 0x0040);
  }
  std::vector<u16> writes(const dev_ephy_obj* obj, u16 mmd, u16 reg) const {
    return kit.bus.writes_of(phy(obj), mmd, reg);
  }

  phykit::PhyKit kit{&dev_ephy_create};
};

}  // namespace bcm82758_test
