// The host's stacking FEC objects (port type 17) and its stack-interface
// functions, as the demo host supplies them: a FEC object answers the link
// and channel-ready queries from the answers set for its FEC index (every
// lane linked and both sides ready unless set), the resets do nothing; the
// link-OK interrupt switch, the uncorrectable-error counters (read as 0) and
// the receive hard reset succeed. Tests set the answers, script failures and
// read back the calls made, in order.
#pragma once
#include <vector>

#include "dev_port_stack.h"

namespace fec_host {

// A command a FEC object got: its FEC index, the code and, for the codes
// with a value (11, 12), that value; the link and ready queries record the
// word they answered.
struct command_call {
  u32 index;
  u32 code;
  u32 value;
  bool operator==(const command_call&) const = default;
};

// The link byte (command 5: low nibble east lanes, high nibble west lanes)
// and the ready bits (command 6: bit 0 east, bit 1 west) of a FEC.
void set_link(u32 index, u8 link);
void set_ready(u32 index, u8 ready);
// The next command of that code (on any FEC) answers this status.
void fail_next(u32 code, u32 status);
std::vector<command_call> commands();
// The initialisation records the FEC objects got, in order.
std::vector<dev_port_fec_cfg> configs();

// The host's stack-interface functions.
enum class op : u8 { link_status_set, get_uncorr_cnt, set_uncorr_cnt, hard_reset_rx };
// link_status_set (asic, west, enable); the counters (asic, FEC core,
// direction); hard_reset_rx (ASIC handle, 0, 0).
struct call {
  op what;
  u32 asic, first, second;
  bool operator==(const call&) const = default;
};
struct answer {
  u32 status = 0;
  u32 count = 0;  // what the counter read gives
};
void script(op what, answer a);
std::vector<call> calls();

// Forgets answers, scripts and calls.
void reset();

// The FEC object's init and command operations (the host's port objects call them).
u32 init(void* obj, const void* cfg);
u32 command(void* obj, dev_port_cmd_req* req);

}  // namespace fec_host
