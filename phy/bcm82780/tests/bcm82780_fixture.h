// A BCM82780 port on the fake MDIO bus, driven through the driver's static form.
#pragma once
#include <gtest/gtest.h>

#include "bcm82780.h"
#include "phy_fixture.h"
#include "selva_test.h"
#include "vtlog_capture.h"

namespace bcm82780_test {

using phykit::Bank;
using phykit::Phy;

constexpr u8 kBus = 1;
constexpr Bank kLine{0, 0};
constexpr Bank kSystem{1, 0};

class Bcm82780 : public ::testing::Test {
 protected:
  dev_ephy_obj* port(phykit::PortFacts facts = {}) {
    if (facts.bus == 0) facts.bus = kBus;
    dev_ephy_obj* obj = kit.attach(facts);
    EXPECT_NE(obj, nullptr);
    return obj;
  }
  // A port whose microcontroller echoes every mode word at once into 1.C843.
  dev_ephy_obj* acking_port(phykit::PortFacts facts = {}) {
    dev_ephy_obj* obj = port(facts);
    Phy p = phy(obj);
    kit.bus.on_write(p, 1, 0xC8D8,
                     [this, p](const phykit::MdioAccess& a) { kit.bus.set(p, 1, 0xC843, a.value, a.bank); });
    return obj;
  }
  static Phy phy(const dev_ephy_obj* obj) {
    auto* desc = static_cast<const ephy_port_desc*>(obj->base.port_desc);
    return Phy{desc->mdio_port, desc->phy_port};
  }
  std::vector<u16> writes(const dev_ephy_obj* obj, u16 mmd, u16 reg) const {
    return kit.bus.writes_of(phy(obj), mmd, reg);
  }
  // PMA control in 40G (or 10G) mode on the line side.
  void mode(dev_ephy_obj* obj, u16 control) { kit.bus.set(phy(obj), 1, 0x0000, control, kLine); }
  template <typename... A>
  dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, A... value) {
    if constexpr (sizeof...(A) == 0) {
      return kit.call(obj, &ephy_callin_table::set_feature, id, nullptr);
    } else {
      auto v = (value, ...);
      return kit.call(obj, &ephy_callin_table::set_feature, id, &v);
    }
  }

  phykit::PhyKit kit{&dev_ephy_create};
};

}  // namespace bcm82780_test
