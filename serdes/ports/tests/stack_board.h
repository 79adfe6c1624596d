// The board's stacking values as the stack-interface tests choose them: the
// board-configuration queries of the stack configuration answer from here
// (this program's definitions take the place of the library's).
#pragma once
#include "bsp_board_config.h"
#include "zemra_types.h"

namespace stack_board {

struct values {
  u32 racs = 6;            // maximum stacking RACs to enable
  u32 racs_in_serdes = 3;  // maximum RACs to enable in the SerDes
  u32 fec_supported = 1;
  u32 fec_cores = 3;
  u32 lane_blocks = 4;
  u32 east_base = 100;  // where the FEC east flags start in the board record
  u32 sif_speed = 10000000;
  u32 port1_asic = 0;
  u32 port2_asic = 1;
  u32 ostrel = 0;
  const bsp_sif_cable_si_update* cable_updates[2] = {};  // per stack port 0 and 1
};

// The values the queries answer; reset() restores the defaults.
values& board();
void reset();

}  // namespace stack_board
