// A line card's FPGA for tests: the mapping driver, the 1 MiB register window
// and a model of what the FPGA does with it, driven every virtual millisecond:
// SPI flash operations, the M3's upgrade and health counter, and I2C transfers
// to a small PMBus device.
#pragma once
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "kavmodslot_util.h"
#include "sorvik.h"
#include "zos_test.h"
#include "zos_window_test.h"
#include "ztime_test.h"

class FakeSorvik {
 public:
  static constexpr uint64_t kBar = 0xE0000000;
  static constexpr uint32_t kWindow = 0x100000;

  struct SpiOp {
    uint32_t command, addr, len;
    std::vector<uint8_t> data;  // written data (writes only)
  };
  struct I2cXfer {
    uint32_t type, cmd, bus, addr;
    uint32_t data;  // first data word of a write
  };

  explicit FakeSorvik(VirtualClock& clock)
      : clock_(clock), window_("/dev/norvane/fpgaiomem", kWindow), driver_("/dev/chdrvmmap") {
    driver_.on(0xC0287765, [this](void* arg) {
      auto* req = static_cast<uint8_t*>(arg);
      map_requests.push_back({req[0], req[1]});
      if (!device_present) return -1;
      std::memcpy(req + 8, &kBar, sizeof kBar);
      return 0;
    });
    schedule();
  }

  // Maps the window as the library would see it after a successful mapping.
  void map() { kavmod_set_lc_sorvik_base_addr(window_.window()); }
  uint32_t reg(uint32_t off) const { return window_.word(off); }
  void set_reg(uint32_t off, uint32_t v) { window_.set_word(off, v); }
  void set_bits(uint32_t off, uint32_t bits) { set_reg(off, reg(off) | bits); }
  ZosFakeWindow& window() { return window_; }

  // Knobs.
  bool device_present = true;
  uint32_t spi_status2 = 0;                  // status 2 after every SPI operation
  std::map<uint32_t, uint32_t> status2_for;  // per flash command
  bool spi_never_done = false;
  bool health_running = false;
  bool upgrade_succeeds = false;
  bool i2c_never_done = false;
  std::map<uint8_t, uint8_t> pmbus;  // device registers by command

  // What happened.
  std::vector<std::pair<uint8_t, uint8_t>> map_requests;
  std::vector<SpiOp> spi;
  std::map<uint32_t, uint8_t> flash;
  std::vector<I2cXfer> i2c;
  int m3_resets = 0;
  std::vector<uint32_t> upgrade_starts;  // M3 upgrade register at each start

  size_t count(uint32_t command) const {
    size_t n = 0;
    for (const SpiOp& op : spi) n += op.command == command;
    return n;
  }

 private:
  void schedule() {
    clock_.after(1000, [this] {
      tick();
      schedule();
    });
  }

  void tick() {
    using namespace kavmodslot::sorvik;
    uint32_t oper = reg(kSpiOperReg);
    if ((oper & 0xFF) == kSpiAccess && !spi_never_done) run_spi(oper);
    uint32_t upgrade = reg(kM3UpgradeReg);
    if (upgrade & 1) {
      upgrade_starts.push_back(upgrade);
      set_reg(kM3UpgradeReg, upgrade & ~1u);
    }
    uint32_t recover = reg(kM3RecoverReg);
    if (recover & 0xFFFF) {
      ++m3_resets;
      set_reg(kM3RecoverReg, recover & ~0xFFFFu);
      if (upgrade_succeeds) set_bits(kM3UpgradeReg, 4);
    }
    if (health_running) set_reg(kHealthCounterReg, reg(kHealthCounterReg) + 1);
    if (reg(kI2cMasterReg) == 0xF8) run_i2c();
  }

  void run_spi(uint32_t oper) {
    using namespace kavmodslot::sorvik;
    uint32_t cmd = reg(kSpiCmdReg);
    SpiOp op{cmd >> 24, cmd & 0xFFFFFF, reg(kSpiLengthReg), {}};
    if (op.command == kFlashWrite) {
      for (uint32_t i = 0; i < op.len; ++i) {
        uint8_t b = window_.window()[kSpiDataBuf + i];
        op.data.push_back(b);
        flash[op.addr + i] = b;
      }
    } else if (op.command == kFlashRead) {
      for (uint32_t i = 0; i < op.len && i < kSpiDataBufSize; ++i)
        window_.window()[kSpiDataBuf + i] = flash[op.addr + i];
    }
    spi.push_back(op);
    auto it = status2_for.find(op.command);
    set_reg(kSpiStatus2Reg, it != status2_for.end() ? it->second : spi_status2);
    set_reg(kSpiOperReg, (oper & ~0xFFu) | kSpiDone);
  }

  void run_i2c() {
    using namespace kavmodslot::sorvik;
    set_reg(kI2cMasterReg, 0);
    uint32_t a = reg(kI2cAddrReg);
    I2cXfer x{reg(kI2cTypeReg) & 0xF, (a >> 8) & 0xFF, (a >> 16) & 3, a & 0xFF, reg(kI2cDataBuf)};
    i2c.push_back(x);
    if (i2c_never_done) return;
    if (x.type == 1) set_reg(kI2cDataBuf, pmbus[static_cast<uint8_t>(x.cmd)]);
    if (x.type == 2) pmbus[static_cast<uint8_t>(x.cmd)] = static_cast<uint8_t>(x.data);
    set_reg(kI2cStatusReg, 0x09);
  }

  VirtualClock& clock_;
  ZosFakeWindow window_;
  ZosFakeIoctlDevice driver_;
};
