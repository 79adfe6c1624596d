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

}  // namespace stack
