// What every module-utility test needs: the slot-utility fixture (fake root,
// CPLD node, stores, trace capture) with the virtual clock, the card-type
// service, the IDPROM and inventory libraries, the secure element and the
// system log of I2C adapters.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "chasutil_test.h"
#include "cookie_test.h"
#include "hwlib_test.h"
#include "kavmod_common.h"
#include "kavmod_util.h"
#include "lykos.h"
#include "pardo_test.h"
#include "selva_test.h"
#include "slot_fixture.h"
#include "vormgr_test.h"
#include "ztime_test.h"

class KavmodFixture : public SlotFixture {
 protected:
  void SetUp() override {
    SlotFixture::SetUp();
    reset_kavmod();
    clock_ = std::make_unique<VirtualClock>();
  }
  void TearDown() override {
    clock_.reset();
    reset_kavmod();
    SlotFixture::TearDown();
  }
  static void reset_kavmod() {
    kavmod::reset_all();
    chasutil_test_reset();
    cookie_test_reset();
    hw_test_reset();
    vormgr_test_reset();
    pardo_test_reset();
    selva_test_reset();
  }

  // Adapter n serves board bus `bus` (its sysfs name file).
  void adapter(int n, int bus) {
    root_->write_file("/sys/devices/i2c-" + std::to_string(n) + "/name",
                      "tirrel i2c bus " + std::to_string(bus) + " adapter\n");
  }
  // Makes adapter n's sysfs client files exist.
  void client_files(int n) {
    root_->write_file("/sys/devices/i2c-" + std::to_string(n) + "/new_device", "");
    root_->write_file("/sys/devices/i2c-" + std::to_string(n) + "/delete_device", "");
  }
  std::string client_text(int n, const char* leaf) const {
    std::string t = read("/sys/devices/i2c-" + std::to_string(n) + "/" + leaf);
    return t.substr(0, t.find('\0'));
  }
  // The process' property-store context on the default root.
  void process_context() {
    proptree_ctx* ctx = nullptr;
    ASSERT_EQ(proptree_initialize(kRp, &ctx), 0);
    ASSERT_EQ(lykos_proptree_context_set(ctx), 0);
  }

  std::unique_ptr<VirtualClock> clock_;
};
