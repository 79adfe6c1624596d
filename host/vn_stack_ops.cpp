// Driver operations a VN host process supplies itself: libserdes_VN calls them
// by name and the VN driver library exports none of them. They are the
// driver's own code on the VN ASIC, not a second copy of it: the stack-link
// MAC and global operations, the OCI port set-up, the multi-gig PMA and the
// pause timer are the common driver body's operations of those names, which
// the build takes from the body (host/CMakeLists.txt); the stack-link SerDes
// operations below run the driver's SerDes channel-window machine, which the
// NIF SerDes operations use, on the stack SerDes. Loaded after the VN driver
// and before libserdes_VN, never beside a driver that exports them.
#include "serdes_window.h"
#include "tev/sli_host.h"
#include "tev/stacking.h"

namespace {
namespace sw = tev::serdes_window;
// The stack SerDes has a single clock slice.
constexpr u32 kSliClockSlice = 0;
}  // namespace

extern "C" {

tev_status tev_sli_serdes_toggle_macro_control(u32 asic) { return sw::toggle_macros(sw::stack_links, asic); }
tev_status tev_sli_serdes_dfe_disable(u32 asic) { return sw::set_dfe(sw::stack_links, asic, false); }
tev_status tev_sli_serdes_dfe_enable(u32 asic) { return sw::set_dfe(sw::stack_links, asic, true); }

tev_status tev_global_macro_init_sli_cs(u32 asic, serdes_reg_setting* table) {
  return sw::init_clock_slice(sw::stack_links, asic, kSliClockSlice, table);
}

tev_status tev_sli_channel_init_XFI(u32 asic, u32, u32 lane, serdes_reg_setting* table,
                                    serdes_reg_setting* overrides) {
  return sw::init_lane_channel(sw::stack_links, asic, lane, table, overrides);
}

// The stack-link SerDes object names the SIF channel of its lane.
tev_status tev_sli_sif_enable_serdes_txoe(u32 asic, u32 core, u32 channel) {
  u32 on = 1;
  return tev_sif_serdes_channel_control_txOE(asic, core, channel, &on, 1);
}

}  // extern "C"
