// The host's GPIO interrupt-status clear (see bsp_gpio.h).
#include "bsp_gpio.h"

#include "scripted.h"
#include "tev/core.h"

namespace gpio_host {
namespace {

// Created on first use and never deleted, so script, calls, reset and the clear below all share
// one instance.
host::scripted<call, tev_status>& g_host() {
  static host::scripted<call, tev_status>* s = new host::scripted<call, tev_status>;
  return *s;
}

}  // namespace

void script(tev_status status) { g_host().script(0, status); }
std::vector<call> calls() { return g_host().calls(); }
void reset() { g_host().reset(); }

}  // namespace gpio_host

// Answers from queue 0, the same queue that script fills, and records the asic and pin.
extern "C" tev_status tev_bsp_gpio_clear_int_status(u32 asic, u32 pin) {
  return gpio_host::g_host().take(0, {asic, pin});
}
