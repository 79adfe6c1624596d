// The host's DPP and RMT SerDes register windows (tev_apb_dpp_read/_write,
// tev_apb_rmt_read/_write), as the demo host supplies them to the port-object
// libraries: every access succeeds and a read answers 0. Tests script the
// status and read value of each access and read back the accesses made.
#pragma once
#include <vector>

#include "tev_status.h"

namespace serdes_host {

enum class window : u8 { dpp, rmt };

struct call {
  window which;
  bool write;
  u32 asic, core, sub, instance, bandgap, pll, subsel, offset;
  u32 value;  // written; 0 for a read
  bool operator==(const call&) const = default;
};

struct answer {
  tev_status status;
  u32 value;  // what a read stores
};

// Queues the answer of the next unanswered access of that window.
void script(window which, answer a);
std::vector<call> calls();
void reset();

}  // namespace serdes_host
