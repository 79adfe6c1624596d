// BCM54182 ports on the fake MDIO bus, driven through the driver's static
// form, with a model of the chip's indirect register spaces behind them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bcm54182.h"
#include "phy_fixture.h"
#include "selva_test.h"
#include "vtlog_capture.h"
#include "xcvr_test.h"

namespace bcm54182_test {

using phykit::c22_page;
using phykit::Phy;
using T = ephy_callin_table;
using bcm54182::ctx;

constexpr u16 kPage0 = c22_page(0);
constexpr u8 kBus = 1;
constexpr u8 kSerdesAddr = 8;

// One copper port's shadow, expansion and RDB spaces as the chip keeps them:
// register 0x18 selects or writes the eight 0x18 shadows, 0x1C the 0x1C
// shadows (bit 15 writes), 0x17/0x15 the expansion registers, and while
// expansion 0x7E is clear (until RDB 0x87 bit 15 is set) 0x1E/0x1F the RDB
// registers; otherwise 0x1E is the plain test register.
class CopperModel {
 public:
  struct Access {
    bool write;
    u16 reg;
    u16 value;
    bool operator==(const Access&) const = default;
  };

  CopperModel(phykit::FakeMdioBus& bus, Phy phy) : bus_(bus), phy_(phy) {
    for (u16 r : {0x15, 0x17, 0x18, 0x1C, 0x1E, 0x1F}) {
      bus_.on_write(phy, kPage0, r, [this, r](const phykit::MdioAccess& a) { on_write(r, a.value); });
      bus_.on_read(phy, kPage0, r,
                   [this, r](const phykit::MdioAccess&) { return std::optional<u16>(on_read(r)); });
    }
  }

  std::map<u16, u16> rdb;
  u16 exp[256] = {};
  u16 shadow18[8] = {};
  u16 shadow1C[32] = {};
  u16 test1 = 0;
  bool rdb_mode = false;
  // RDB, expansion and shadow accesses as the chip saw them, in order.
  std::vector<Access> rdb_log, exp_log;
  std::vector<std::tuple<u16, u16>> shadow18_writes;  // (shadow, word)
  std::vector<std::tuple<u16, u16>> shadow1C_writes;

  // Seeds a 0x1C shadow with its selector in bits 14 to 10.
  void set_shadow1C(u16 n, u16 data) { shadow1C[n] = static_cast<u16>((n << 10) | (data & 0x3FF)); }
  std::vector<u16> rdb_writes_of(u16 addr) const {
    std::vector<u16> out;
    for (const Access& a : rdb_log) {
      if (a.write && a.reg == addr) out.push_back(a.value);
    }
    return out;
  }
  std::vector<u16> exp_writes_of(u16 reg) const {
    std::vector<u16> out;
    for (const Access& a : exp_log) {
      if (a.write && a.reg == reg) out.push_back(a.value);
    }
    return out;
  }
  void clear_logs() {
    rdb_log.clear();
    exp_log.clear();
    shadow18_writes.clear();
    shadow1C_writes.clear();
  }

 private:
  void on_write(u16 reg, u16 v) {
    switch (reg) {
      case 0x17:
        exp_sel_ = v;
        break;
      case 0x15:
        exp[exp_sel_ & 0xFF] = v;
        if ((exp_sel_ & 0xFF) == 0x7E) {
          rdb_mode = !(v & 0x8000);
        } else {
          exp_log.push_back({true, static_cast<u16>(exp_sel_ & 0xFF), v});
        }
        break;
      case 0x18:
        if ((v & 7) == 7 && !(v & 0x8000)) {
          sel18_ = (v >> 12) & 7;
        } else {
          const u16 n = v & 7;
          shadow18[n] = static_cast<u16>(n == 7 ? v & 0x7FFF : v);
          shadow18_writes.emplace_back(n, v);
        }
        break;
      case 0x1C: {
        const u16 n = (v >> 10) & 0x1F;
        if (v & 0x8000) {
          shadow1C[n] = v & 0x7FFF;
          shadow1C_writes.emplace_back(n, v);
        } else {
          sel1C_ = n;
        }
        break;
      }
      case 0x1E:
        if (rdb_mode) {
          rdb_addr_ = v;
        } else {
          test1 = v;
        }
        break;
      case 0x1F:
        if (!rdb_mode) break;
        if (rdb_addr_ == 0x87 && (v & 0x8000)) {
          rdb_mode = false;
        } else {
          rdb[rdb_addr_] = v;
          rdb_log.push_back({true, rdb_addr_, v});
        }
        break;
    }
  }
  u16 on_read(u16 reg) {
    switch (reg) {
      case 0x15: {
        const u16 e = exp_sel_ & 0xFF;
        exp_log.push_back({false, e, exp[e]});
        return exp[e];
      }
      case 0x18:
        return shadow18[sel18_];
      case 0x1C:
        return shadow1C[sel1C_];
      case 0x1E:
        return rdb_mode ? rdb_addr_ : test1;
      case 0x1F: {
        if (!rdb_mode) return 0;
        const u16 v = rdb[rdb_addr_];
        rdb_log.push_back({false, rdb_addr_, v});
        return v;
      }
      default:
        return 0;
    }
  }

  phykit::FakeMdioBus& bus_;
  Phy phy_;
  u16 exp_sel_ = 0;
  u16 sel18_ = 0;
  u16 sel1C_ = 0;
  u16 rdb_addr_ = 0;
};

// The SerDes block of one PHY: 0x1F selects the block, 0x1E in block 0xFFD0
// the lane; 0x0D/0x0E reach 16-bit addresses (USGMII); every other register
// is kept per (block, lane).
class SerdesModel {
 public:
  SerdesModel(phykit::FakeMdioBus& bus, Phy phy) {
    for (u16 r : {0x00, 0x0D, 0x0E, 0x12, 0x1C, 0x1E, 0x1F}) {
      bus.on_write(phy, kPage0, r, [this, r](const phykit::MdioAccess& a) { on_write(r, a.value); });
      bus.on_read(phy, kPage0, r, [this, r](const phykit::MdioAccess&) {
        return std::optional<u16>(regs[{block_, lane_, r}]);
      });
    }
  }
  std::map<std::tuple<u16, u16, u16>, u16> regs;  // (block, lane, register)
  std::vector<std::tuple<u16, u16>> usgmii;       // (address, value) written
  u16 lane_reg(u16 lane, u16 reg, u16 block = 0) { return regs[{block, lane, reg}]; }

 private:
  void on_write(u16 r, u16 v) {
    if (r == 0x1F) {
      block_ = v;
    } else if (r == 0x1E && block_ == 0xFFD0) {
      lane_ = v;
    } else if (r == 0x0D) {
      mmd_control_ = v;
    } else if (r == 0x0E) {
      if (mmd_control_ == 0) {
        mmd_address_ = v;
      } else {
        usgmii.emplace_back(mmd_address_, v);
      }
    } else {
      regs[{block_, lane_, r}] = v;
    }
  }
  u16 block_ = 0;
  u16 lane_ = 0;
  u16 mmd_control_ = 0;
  u16 mmd_address_ = 0;
};

class Bcm54182 : public ::testing::Test {
 protected:
  // An attached copper port: MDIO address addr on bus 1, copper port
  // port_index inside its PHY.
  dev_ephy_obj* port(u32 lpn, u8 addr, u8 port_index) {
    dev_ephy_obj* obj = kit.attach({.lpn = lpn,
                                    .bus = kBus,
                                    .addr = addr,
                                    .mdio_asic = 2,
                                    .port_index = port_index,
                                    .name = "Gi1/0/" + std::to_string(lpn)});
    EXPECT_NE(obj, nullptr);
    models.push_back(std::make_unique<CopperModel>(kit.bus, Phy{kBus, addr}));
    return obj;
  }
  static Phy phy(const dev_ephy_obj* obj) {
    auto* desc = static_cast<const ephy_port_desc*>(obj->base.port_desc);
    return Phy{desc->mdio_port, desc->phy_port};
  }
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_obj* obj, dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...),
                       A&&... args) {
    return kit.call(obj, slot, std::forward<A>(args)...);
  }
  // Direct clause-22 registers of a port.
  u16 get(dev_ephy_obj* obj, u16 reg) const { return kit.bus.get(phy(obj), kPage0, reg); }
  void set(dev_ephy_obj* obj, u16 reg, u16 value) { kit.bus.set(phy(obj), kPage0, reg, value); }
  std::vector<u16> writes_of(dev_ephy_obj* obj, u16 reg) const {
    return kit.bus.writes_of(phy(obj), kPage0, reg);
  }

  phykit::PhyKit kit{&dev_ephy_create};
  std::vector<std::unique_ptr<CopperModel>> models;
  SerdesModel serdes{kit.bus, Phy{kBus, kSerdesAddr}};
};

// One attached port, Gi1/0/5, copper port 1 at MDIO address 1, with its model.
class Bcm54182Port : public Bcm54182 {
 protected:
  void SetUp() override {
    obj = port(5, 1, 1);
    ASSERT_NE(obj, nullptr);
    chip = models.back().get();
    p = phy(obj);
    kit.bus.clear_log();
    vtlog_clear();
  }
  template <typename... P, typename... A>
  dev_ephy_status call(dev_ephy_status (*ephy_callin_table::*slot)(dev_ephy_obj*, P...), A&&... args) {
    return kit.call(obj, slot, std::forward<A>(args)...);
  }
  u16 get(u16 reg) const { return Bcm54182::get(obj, reg); }
  void set(u16 reg, u16 value) { Bcm54182::set(obj, reg, value); }
  std::vector<u16> writes_of(u16 reg) const { return Bcm54182::writes_of(obj, reg); }

  dev_ephy_obj* obj = nullptr;
  CopperModel* chip = nullptr;
  Phy p;
};

}  // namespace bcm54182_test
