// What the stack-side objects and the stack-interface operations share: the
// board's SerDes class code, the ASIC number behind an object's user word,
// and a command sent to an object with its input.
#pragma once
#include "dev_port_stack.h"
#include "dp_kit.h"
#include "platformapi.h"
#include "tolv_config.h"

namespace stack {

// The SerDes board-class code of this board (the SerDes profile of its lanes).
inline u32 board_class() {
  u32 code = 0;
  u32* slot = &code;
  tolv_config_fill_dev_port_user_data(tolv_config_get_my_board_id(), 0, &slot);
  return code;
}

// The ASIC number of the platform handle that the object's user word points
// at; false when there is none.
inline bool asic_of(const dev_port_obj& obj, u32& asic) {
  const auto* handle = reinterpret_cast<const u32*>(obj.user);
  return handle && platform_get_asic_number(*handle, &asic) == 0;
}

// Sends a command with its input; the output is a scratch word nobody reads.
inline u32 command(void* obj, u32 code, void* input) {
  u32 scratch = 0;
  dev_port_cmd_req req{code, input, &scratch};
  return dev_port_command(obj, &req);
}

// Writes a PMA reset value (tev_sif_serdes_pma_tx_reset or _rx_reset) to
// each of the 24 SIF channels of an ASIC; a failed write is handed to
// `failed` and the walk goes on. The status of the last write.
template <typename Failed>
tev_status each_sif_channel(tev_status (*reset)(u32, u32, u32, u32*, u32), u32 asic, u32 value,
                            Failed failed) {
  constexpr u32 kSifChannels = 24;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 ch = 0; ch < kSifChannels; ++ch) {
    u32 v = value;
    st = reset(asic, 0, ch, &v, 1);
    if (st != ERR_ASIC_SW_OK) failed(st);
  }
  return st;
}

// The four steps that end every SIF hard reset, in this order, each run
// whatever the others returned: DS generation mode 0, the ECO spare fields,
// the five fixed delays of the timing control, the enhanced features. A
// failing step is traced with its message of `failed` (ASIC, status).
enum sif_tail_step : unsigned {
  SIF_TAIL_DS_GENERATION,
  SIF_TAIL_ECO,
  SIF_TAIL_TIMING,
  SIF_TAIL_ENHANCED,
  SIF_TAIL_STEPS
};
struct sif_tail_status {
  tev_status step[SIF_TAIL_STEPS];
};
sif_tail_status sif_hard_reset_tail(u32 asic, u8 fixed_delay, const vtlog_msg_table& msgs,
                                    const unsigned (&failed)[SIF_TAIL_STEPS]);

// A SIF command as the slot's rows see it: the board's SerDes profile (0
// where the variant's rows read none) and the request.
struct sif_request {
  u32 profile;
  dev_port_cmd_req& req;
};
using sif_row = dp::command_row<sif_request>;

// What the SIF command slot (dev_port_sif_command, in the common body) of a
// variant serves beside the speed and sequencing codes every variant
// accepts. Each library defines its own (kSifCommands, in its sources).
struct sif_commands {
  u32 (*configure)(dev_port_cmd_req* req);  // command 7: the ASIC's SIF SerDes
  std::span<const sif_row> rows;            // the variant's other codes
  bool board_profile;                       // the board's SerDes profile is read for every command
};
extern const sif_commands kSifCommands;

// The trace of a register display without a file name; its answer, 0.
u32 sif_command_no_file_name();
// The trace of a register access (command 194 or 195) whose register
// argument or value pointer is missing; its answer, 2.
u32 sif_command_no_register(u32 code);

}  // namespace stack
