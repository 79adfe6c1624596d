// The SerDes debug-tool server inside the library: the one request handler
// its thread calls, the dump stream, and the state printers that GetStatus
// runs (a table, so that tests can watch the calls).
#pragma once
#include <stdio.h>
#include <sys/types.h>

#include "rudiru_dump.h"
#include "sd_kit.h"

namespace sd {

// Handles one request of n bytes as read from the request FIFO (n < 0: the
// read failed) and answers it on the reply FIFO.
void tool_serve(const char* bytes, ssize_t n);

// The printers of a lane's state, in the order GetStatus runs them.
using lane_printer = u32 (*)(etp_module_handle* handle, u32 lane);
struct state_printers {
  lane_printer rx_tune;
  u32 (*si_param)(const rudiru_si_param_rec* rec);
  lane_printer prbs, rx, tx, quad_top, mcu_top, serdes_top;
};
extern state_printers tool_printers;

}  // namespace sd
