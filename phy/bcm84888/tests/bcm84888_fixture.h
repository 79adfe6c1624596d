// A BCM84888 port or group on the fake MDIO bus, driven through the driver's
// static form.
#pragma once
#include <gtest/gtest.h>

#include "bcm84888.h"
#include "phy_fixture.h"
#include "selva_test.h"
#include "vtlog_capture.h"

namespace bcm84888_test {

using phykit::Phy;

constexpr u8 kBus = 1;
constexpr u16 kDevVendor = 30;
constexpr u16 kCmd = 0x4005;
constexpr u16 kCmdStatus = 0x4037;
constexpr u16 kGlobalStatus = 0x400D;

class Bcm84888 : public ::testing::Test {
 protected:
  // An attached port at MDIO address addr of the bus.
  dev_ephy_obj* port(u32 lpn, u8 addr, u8 bus = kBus, u32 serdes_idx = 0) {
    dev_ephy_obj* obj = kit.attach({.lpn = lpn,
                                    .bus = bus,
                                    .addr = addr,
                                    .bcast_base_addr = addr,
                                    .mdio_bus = bus,
                                    .pd_serdes_idx = serdes_idx,
                                    .name = "Gi1/0/" + std::to_string(lpn)});
    EXPECT_NE(obj, nullptr);
    return obj;
  }
  // The firmware runs on a chip of this revision; the mailbox completes every command.
  void running(dev_ephy_obj* obj, u16 phy_id2 = 1) {
    bcm84888::ctx(obj)->ucode_status = 0;
    bcm84888::ctx(obj)->phy_id2 = phy_id2;
    Phy p = phy(obj);
    kit.bus.set(p, kDevVendor, kGlobalStatus, 0x4000);
    kit.bus.on_write(p, kDevVendor, kCmd, [this, p](const phykit::MdioAccess&) {
      kit.bus.set(p, kDevVendor, kCmdStatus, 0x0004);
    });
  }
  // running(), and every autoneg restart completes at once.
  void ready(dev_ephy_obj* obj, u16 phy_id2 = 1) {
    running(obj, phy_id2);
    Phy p = phy(obj);
    kit.bus.on_write(p, 7, 0x0000, [this, p](const phykit::MdioAccess& a) {
      kit.bus.set(p, 7, 0x0000, static_cast<u16>(a.value & ~0x0200));
    });
  }
  // Words written to mailbox data register k (1 to 5), in order.
  std::vector<u16> data(const dev_ephy_obj* obj, u16 k) const {
    return kit.bus.writes_of(phy(obj), kDevVendor, static_cast<u16>(kCmdStatus + k));
  }
  size_t writes(const dev_ephy_obj* obj) const {
    size_t n = 0;
    for (const phykit::MdioAccess& a : kit.bus.log()) n += a.write && a.phy == phy(obj);
    return n;
  }
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_obj* obj, dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...),
                       A&&... args) {
    return kit.call(obj, slot, std::forward<A>(args)...);
  }
  static Phy phy(const dev_ephy_obj* obj) {
    auto* desc = static_cast<const ephy_port_desc*>(obj->base.port_desc);
    return Phy{desc->mdio_port, desc->phy_port};
  }
  // Commands written to the mailbox of a PHY, in order.
  std::vector<u16> commands(const dev_ephy_obj* obj) const {
    return kit.bus.writes_of(phy(obj), kDevVendor, kCmd);
  }

  phykit::PhyKit kit{&dev_ephy_create};
};

// One port, Gi1/0/5 at MDIO address 1, with the firmware running and autoneg
// restarts completing.
class Bcm84888Port : public Bcm84888 {
 protected:
  void SetUp() override {
    obj = port(5, 1);
    ready(obj);
    p = phy(obj);
  }
  // LINK_STATUS with the link bit and the speed field.
  void link(bool up, u16 field) {
    kit.bus.set(p, kDevVendor, 0x4014, static_cast<u16>((up ? 0x20 : 0) | field << 2));
  }
  dev_ephy_obj* obj = nullptr;
  Phy p;
};

}  // namespace bcm84888_test
