// What the stack-interface operations share: the board, the tables the set-up
// fills, commands to a table slot, and the lane and FEC conventions of a
// stack-port side.
#pragma once
#include "stack_kit.h"

namespace sif {

inline u32 board() { return tolv_config_get_my_board_id(); }
inline u32 module_handle() {
  u32 module = 0;
  platform_get_my_module_handle(&module);
  return module;
}

// The board gives no FEC core count.
constexpr u32 kNoFecCores = 255;
inline u32 fec_cores() { return tolv_config_get_num_fec_cores(board()); }

// A command to a slot of dev_sif or dev_fec. A slot whose object was never
// made (its creator failed) answers 2 and gets nothing.
inline u32 send(void* obj, u32 code, void* input) {
  return obj ? stack::command(obj, code, input) : u32{DEV_PORT_BAD_ARGUMENT};
}
// The {0, direction, 0} commands of the lanes.
inline u32 send_dir(void* obj, u32 code, u32 direction) {
  dev_port_sif_dir_req in{0, direction, 0};
  return send(obj, code, &in);
}

// The receive-sync, ready-check and transmit-to-core commands count a status
// of 4 as done.
inline bool done_or_4(u32 st) { return st == DEV_PORT_OK || st == 4; }

// Lanes of one stack-port side: FEC core k carries the nibble of lanes 4k to
// 4k + 3, bit 11 being the side's first lane.
constexpr u32 kSideMask = 0xFFF;
constexpr u32 fec_nibble(u32 k) { return 0xFu << (8 - 4 * (k % 3)); }

// Stack port values: 1 is the east side, 2 the west side.
constexpr u32 kEast = 1;
constexpr u32 kWest = 2;

}  // namespace sif

extern "C" {
// Lane windows, link measures and tuning of a stack-port side.
bool zmra_serdes_sif_need_retune(u32 asic, u32 port, u32* retune_mask, u32* aligned_map);
bool zmra_serdes_sif_fec_chan_ready(u32 asic, u32 port, u32* not_ready_mask);
u32 zmra_serdes_sif_tune_lanes(u32 asic, u32 port, u32 mask, const u8* syncok, u32* tuned);
u32 zmra_serdes_sif_wait_dfe(u32 asic, u32 port, u32 mask);
void zmra_serdes_sif_fec_rx_reset_mask(u32 asic, u32 mask, u32 west);
// The FEC receive soft reset by FEC status map.
s32 zmra_serdes_sif_fec_rx_soft_reset(u32 asic, u32 fecstatus_map, u32 enable);
u32 zmra_serdes_sif_fec_status_2sides(u8* passed, u32* status, u32 fast);
}

// Names of the sequencing codes; "" for a value outside its table.
const char* sif_appl_if_name(u32 value);
const char* sif_asic_class_name(u32 value);
const char* sif_event_name(u32 value);
const char* sif_mac_app_name(u32 value);
