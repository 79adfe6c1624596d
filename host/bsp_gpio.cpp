// The host's GPIO interrupt-status clear (see bsp_gpio.h).
#include "bsp_gpio.h"

#include <deque>
#include <mutex>

#include "tev/core.h"

namespace gpio_host {
namespace {

std::mutex g_mutex;
std::vector<call> g_calls;
std::deque<tev_status> g_answers;

}  // namespace

void script(tev_status status) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers.push_back(status);
}

std::vector<call> calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_calls;
}

void reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.clear();
  g_answers.clear();
}

}  // namespace gpio_host

extern "C" tev_status tev_bsp_gpio_clear_int_status(u32 asic, u32 pin) {
  std::lock_guard<std::mutex> lock(gpio_host::g_mutex);
  gpio_host::g_calls.push_back({asic, pin});
  if (gpio_host::g_answers.empty()) return ERR_ASIC_SW_OK;
  const tev_status st = gpio_host::g_answers.front();
  gpio_host::g_answers.pop_front();
  return st;
}
