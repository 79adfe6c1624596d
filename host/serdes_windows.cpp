// The host's DPP and RMT SerDes windows (see serdes_windows.h).
#include "serdes_windows.h"

#include "scripted.h"

namespace serdes_host {
namespace {

// One recorder serves both windows. Answers queue per window, so DPP and RMT scripts are used up
// separately. An unscripted access gets a value-initialised answer with status 0 and value 0.
host::scripted<call, answer, window>& g_host() {
  static host::scripted<call, answer, window>* s = new host::scripted<call, answer, window>;
  return *s;
}

tev_status read(window which, u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                u32 offset, u32* value) {
  // A read records write as false and value as 0.
  const answer a =
      g_host().take(which, {which, false, asic, core, sub, instance, bandgap, pll, subsel, offset, 0});
  // The value is stored only when the status is 0, so a failing read leaves *value as the caller
  // had it.
  if (a.status == 0 && value) *value = a.value;
  return a.status;
}

tev_status write(window which, u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                 u32 offset, u32 value) {
  // A write records the value it was given; the value field of the scripted answer is not used.
  return g_host()
      .take(which, {which, true, asic, core, sub, instance, bandgap, pll, subsel, offset, value})
      .status;
}

}  // namespace

void script(window which, answer a) { g_host().script(which, a); }
std::vector<call> calls() { return g_host().calls(); }
void reset() { g_host().reset(); }

}  // namespace serdes_host

using serdes_host::window;

extern "C" {

// The four exported functions differ only in window and direction, and they pass their arguments,
// in the same order, into the recorded call.
tev_status tev_apb_dpp_read(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                            u32 offset, u32* value) {
  return serdes_host::read(window::dpp, asic, core, sub, instance, bandgap, pll, subsel, offset, value);
}
tev_status tev_apb_dpp_write(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                             u32 offset, u32 value) {
  return serdes_host::write(window::dpp, asic, core, sub, instance, bandgap, pll, subsel, offset, value);
}
tev_status tev_apb_rmt_read(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                            u32 offset, u32* value) {
  return serdes_host::read(window::rmt, asic, core, sub, instance, bandgap, pll, subsel, offset, value);
}
tev_status tev_apb_rmt_write(u32 asic, u32 core, u32 sub, u32 instance, u32 bandgap, u32 pll, u32 subsel,
                             u32 offset, u32 value) {
  return serdes_host::write(window::rmt, asic, core, sub, instance, bandgap, pll, subsel, offset, value);
}

}  // extern "C"
