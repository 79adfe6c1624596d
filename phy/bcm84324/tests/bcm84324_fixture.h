// A BCM84324 port on the fake MDIO bus, driven through the driver's static form.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "bcm84324.h"
#include "phy_fixture.h"
#include "selva_test.h"
#include "vtlog_capture.h"

namespace bcm84324_test {

using phykit::Phy;

constexpr u8 kBus = 1;
// MMD 1 words as the side select leaves them: line side 0, system side 1.
constexpr phykit::Bank kLine{0, 0};
constexpr phykit::Bank kSystem{1, 0};

// One register access of the object's own PHY and the side it reached.
struct Access {
  bool write;
  u16 reg;
  u16 value;
  u16 side;
  bool operator==(const Access&) const = default;
};

class Bcm84324 : public ::testing::Test {
 protected:
  Bcm84324() { bcm84324::test_reset(); }
  ~Bcm84324() override { bcm84324::test_reset(); }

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
  static ephy_port_rec& record(dev_ephy_obj* obj) { return *ephy::port_rec(obj); }
  std::vector<u16> writes(const dev_ephy_obj* obj, u16 reg, u16 mmd = 1) const {
    return kit.bus.writes_of(phy(obj), mmd, reg);
  }
  u16 get(const dev_ephy_obj* obj, u16 reg, phykit::Bank bank = kLine) const {
    return kit.bus.get(phy(obj), 1, reg, bank);
  }
  void set(const dev_ephy_obj* obj, u16 reg, u16 value, phykit::Bank bank = kLine) {
    kit.bus.set(phy(obj), 1, reg, value, bank);
  }
  // The registers accessed, in order, with the side each access reached (a
  // write of 1.FFFF shows the side selected before it).
  std::vector<Access> accesses(const dev_ephy_obj* obj) const {
    std::vector<Access> out;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.phy == phy(obj) && a.via == phykit::Via::AccessOps)
        out.push_back({a.write, a.reg, a.value, a.bank.side});
    }
    return out;
  }

  // A microcontroller that echoes every word written to 1.C841 in 1.C843: a
  // command with the request bit 7 is acknowledged by that bit.
  void echoing_microcontroller(const dev_ephy_obj* obj) {
    kit.bus.on_write(phy(obj), 1, 0xC841, [this, obj](const phykit::MdioAccess& a) {
      kit.bus.set(phy(obj), 1, 0xC843, a.value, a.bank);
    });
  }

  phykit::PhyKit kit{&dev_ephy_create};
};

inline std::ostream& operator<<(std::ostream& os, const Access& a) {
  return os << (a.write ? "W " : "R ") << std::hex << a.reg << "=" << a.value << " side " << a.side;
}

}  // namespace bcm84324_test
