// The stack configuration queries over the values of stack_board.h.
#include "stack_board.h"

#include "tolv_config.h"

namespace stack_board {

// A function-local static built on first call, so every query and every test reads and writes this
// one record for the life of the program.
values& board() {
  static values v;
  return v;
}
void reset() { board() = values{}; }

}  // namespace stack_board

using stack_board::board;

extern "C" {
// The ASIC argument is never read: each query answers the same value whichever ASIC is asked
// about.
u32 tolv_config_get_stackcfg_max_racs_to_enable(u32) { return board().racs; }
u32 tolv_config_get_stackcfg_max_racs_to_enable_in_serdes(u32) { return board().racs_in_serdes; }
u32 tolv_config_is_sif_fec_supported(u32) { return board().fec_supported; }
u32 tolv_config_get_num_fec_cores(u32) { return board().fec_cores; }
u32 tolv_config_get_num_lane_blocks_per_fec(u32) { return board().lane_blocks; }
// East flag of a FEC is east_base plus one block of lane_blocks per FEC index: with the defaults,
// index 2 gives 100 + 4 × 2 = 108.
u32 tolv_config_get_is_east_for_fec(u32, u32 index) {
  return board().east_base + board().lane_blocks * index;
}
u32 tolv_config_get_sif_serdes_speed(u32) { return board().sif_speed; }
u32 tolv_config_get_stack_port1_asic(u32) { return board().port1_asic; }
u32 tolv_config_get_stack_port2_asic(u32) { return board().port2_asic; }
u32 tolv_config_is_ostrel_board_id(u32) { return board().ostrel; }
// Only stack ports 0 and 1 index the array; any other port gets nullptr, as do both ports until a
// test stores an update.
const bsp_sif_cable_si_update* tolv_config_get_sif_cable_serdes_si_update(u32, u32 stack_port) {
  return stack_port < 2 ? board().cable_updates[stack_port] : nullptr;
}
}
