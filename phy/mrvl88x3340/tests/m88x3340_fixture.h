// 88X3340 family ports on the fake MDIO bus, over the PHY API stand-in,
// driven through the driver's static form.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "mrvl88x3340.h"
#include "mtd_test.h"
#include "phy_fixture.h"
#include "vtlog_capture.h"

namespace m88x3340_test {

using phykit::Phy;
using T = ephy_callin_table;
using m88x3340::ctx;

constexpr u8 kBus = 1;
constexpr u16 kId3340 = 0x09AC;  // model 26, revision 0xC
constexpr u16 kId3340Rev3 = 0x09A3;
constexpr u16 kId3540 = 0x0BC1;  // model 60, revision 1
constexpr u16 kId3580 = 0x0BC3;  // model 60, revision 3

// One register write: (MMD, register, value).
struct W {
  u16 mmd, reg, value;
  bool operator==(const W&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const W& w) {
  return os << std::dec << w.mmd << ".0x" << std::hex << w.reg << "=0x" << w.value << std::dec;
}

class M88x3340 : public ::testing::Test {
 protected:
  M88x3340() {
    mtd_test_reset();
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
  }
  ~M88x3340() override {
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    mtd_test_reset();
  }

  // An attached port of a group at MDIO address lpn % 32 of the group's bus,
  // its PHY reporting the identifier value id.
  dev_ephy_obj* port(u32 lpn, u16 id = kId3340, u8 group = kBus, phykit::PortFacts facts = {}) {
    facts.lpn = lpn;
    facts.bus = group;
    facts.addr = static_cast<u8>(lpn % 32);
    facts.mdio_bus = group;
    if (facts.name == "Te1/0/1") facts.name = "Te1/0/" + std::to_string(lpn);
    kit.bus.set(Phy{facts.bus, facts.addr}, 1, 0x0003, id);
    dev_ephy_obj* obj = kit.attach(facts);
    EXPECT_NE(obj, nullptr);
    return obj;
  }
  // port(), with the API library loaded for it.
  dev_ephy_obj* loaded_port(u32 lpn, u16 id = kId3340, u8 group = kBus, phykit::PortFacts facts = {}) {
    dev_ephy_obj* obj = port(lpn, id, group, facts);
    EXPECT_EQ(mtd_init_drv(obj), 0u);
    return obj;
  }
  static Phy phy(const dev_ephy_obj* obj) {
    auto* desc = static_cast<const ephy_port_desc*>(obj->base.port_desc);
    return Phy{desc->mdio_port, desc->phy_port};
  }
  // (MMD, register, value) of every write reaching a PHY, in order.
  std::vector<W> writes(const dev_ephy_obj* obj) const {
    std::vector<W> out;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.write && !a.failed && a.phy == phy(obj)) out.push_back({a.mmd, a.reg, a.value});
    }
    return out;
  }
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_obj* obj, dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...),
                       A&&... args) {
    return kit.call(obj, slot, std::forward<A>(args)...);
  }

  phykit::PhyKit kit{&dev_ephy_create};
};

// One loaded port at lpn 5 (made again by every at()), with init's
// identifier stored and the logs cleared.
class M88x3340Port : public M88x3340 {
 protected:
  dev_ephy_obj* at(u16 id, u32 intf_kind = 0) {
    mtd_test_reset();
    obj = loaded_port(5, id, kBus, {.intf_kind = intf_kind});
    ctx(obj)->pma_id2 = id;
    p = phy(obj);
    kit.bus.clear_log();
    return obj;
  }
  dev_ephy_obj* obj = nullptr;
  Phy p;
};

}  // namespace m88x3340_test
