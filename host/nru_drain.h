// The host's drains of ports handed to the NRU, as the demo host supplies them
// to the driver: every NRU port runs on a GE MAC and every drain succeeds.
// Tests script the answer of each call (status, and the mode the mode query
// reports) and read back the calls made, in order.
#pragma once
#include <vector>

#include "tev_status.h"

namespace nru_host {

enum class op : u8 { is_kvrn_mode, drain_kvrn_port, drain_ge_port };

struct call {
  op what;
  u32 asic, core, mac;
  u32 context;  // 0 for the mode query
  bool operator==(const call&) const = default;
};

// The answer of one call: its status and, for the mode query, the value it
// stores in *kvrn.
struct answer {
  tev_status status = ERR_ASIC_SW_OK;
  u32 kvrn = 0;
};

// Queues the answer of the next unanswered call of that operation; calls
// without a queued answer get the default answer.
void script(op what, answer a);
// The calls made since the last reset, in order.
std::vector<call> calls();
// Forgets calls and queued answers.
void reset();

}  // namespace nru_host
