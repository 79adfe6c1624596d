// SerDes channel windows of the VN ASIC: a select register picks one channel
// (a clock slice or a lane's channel) and 128 channel registers then reach
// that channel's registers. The NIF SerDes and the stack SerDes are each such
// a window; one machine brings up their clock slices and lane channels from
// the callers' register tables, pulses their macro resets and switches their
// lanes' receive DFE. The NIF operations of the driver run it on the NIF
// window; a VN host process runs it on the stack window for the stack links,
// whose SerDes operations no driver library exports.
#pragma once
#include "tev/ports.h"

namespace tev::serdes_window {

struct window;
// The stack SerDes (SIF registers) as the stack links use it: one clock
// slice, and the twelve stack-link lanes on the SIF channels their
// transmit-enable entries name.
extern const window stack_links;

// Global reset (active low) of the window's macros: held, released, held again.
tev_status toggle_macros(const window& w, u32 asic);
// Receive DFE of every lane channel on or off.
tev_status set_dfe(const window& w, u32 asic, bool on);
// Selects clock slice `slice`, waits for it and walks its table (which the
// clock-acquisition entry, at position 8, rewrites with the tune value).
tev_status init_clock_slice(const window& w, u32 asic, u32 slice, serdes_reg_setting* table);
// Programs a lane's channel from a table with the caller's overrides (null:
// none), waits for its KR-DFE training and turns its transmit output on.
tev_status init_lane_channel(const window& w, u32 asic, u32 lane, serdes_reg_setting* table,
                             serdes_reg_setting* overrides);

}  // namespace tev::serdes_window
