// What the module-utility fuzz targets share beyond the slot utilities': the
// process' property-store context, the I2C adapters' sysfs name files, and the
// stand-ins (secure element, IDPROM and inventory libraries, allocator) every
// input must start from.
#pragma once
#include <string>

#include "chasutil_test.h"
#include "cookie_test.h"
#include "hwlib_test.h"
#include "kavmod_common.h"
#include "kavmod_util.h"
#include "lykos.h"
#include "selva_test.h"
#include "slot_fuzz.h"
#include "syshw_test.h"
#include "vormgr_test.h"

class KavmodFuzzWorld : public SlotFuzzWorld {
 public:
  KavmodFuzzWorld() {
    proptree_ctx* ctx = nullptr;
    if (proptree_initialize(kRp, &ctx) != 0 || lykos_proptree_context_set(ctx) != 0) __builtin_trap();
    baseline_ = selva_test_live_count();
  }
  // Adapter n serves board bus `bus` (its sysfs name file).
  void adapter(int n, int bus) {
    file("/sys/devices/i2c-" + std::to_string(n) + "/name",
         "tirrel i2c bus " + std::to_string(bus) + " adapter\n");
  }
  // Forgets what one input left behind; an allocation still held is a leak of
  // the allocator stand-in, which the sanitizer does not see.
  void end_input() {
    if (selva_test_live_count() != baseline_ || hw_test_live_entries() != 0 ||
        vormgr_test_open_objects() != 0 || cookie_test_open_handles() != 0 || syshw_test_live_devices() != 0)
      __builtin_trap();
    kavmod::reset_all();
    cookie_test_reset();
    hw_test_reset();
    vormgr_test_reset();
    syshw_test_reset();
    chasutil_test_reset();
    SlotFuzzWorld::end_input();
  }

 private:
  long baseline_ = 0;
};
