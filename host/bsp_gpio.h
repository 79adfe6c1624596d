// The host's GPIO interrupt-status clear (tev_bsp_gpio_clear_int_status), as
// the demo host supplies it to the port-object libraries: every clear
// succeeds. Tests script the status of each call and read back the calls
// made, in order.
#pragma once
#include <vector>

#include "tev_status.h"

namespace gpio_host {

struct call {
  u32 asic, pin;
  bool operator==(const call&) const = default;
};

// Queues the status of the next unanswered call; calls without one get 0.
void script(tev_status status);
// The calls made since the last reset, in order.
std::vector<call> calls();
// Forgets calls and queued statuses.
void reset();

}  // namespace gpio_host
