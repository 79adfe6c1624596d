// The BCM84324 chip callin table behind the guard layer.
#include "bcm84324.h"

namespace bcm84324 {

namespace {

// A slot whose callin the driver does not provide yet answers as the
// do-nothing table does (5, nothing done).
template <auto Slot>
constexpr auto not_yet() {
  using Fn = ephy::detail::slot_fn_t<Slot>*;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(&dev_ephy_do_nothing));
}

}  // namespace

}  // namespace bcm84324

using namespace bcm84324;

extern "C" {

#define BCM84324_NOT_YET_(index, name) .name = not_yet<&ephy_callin_table::name>(),
const ephy_callin_table ephy_active_callins = [] {
  ephy_callin_table t{EPHY_CALLIN_SLOTS(BCM84324_NOT_YET_)};
  t.init = dev_ephy_init;
  t.soft_reset = soft_reset;
  t.i2c_read = i2c_read;
  t.i2c_write = i2c_write;
  t.read_reg = read_reg;
  t.write_reg = write_reg;
  return t;
}();
#undef BCM84324_NOT_YET_

}  // extern "C"
