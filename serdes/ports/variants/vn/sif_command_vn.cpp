// The command slot of the SIF SerDes object on VN: the speed and sequencing
// codes are accepted as elsewhere; VN serves no SIF SerDes command of its own
// here, so every other code is answered as unsupported.
#include "stack_kit.h"

extern "C" u32 dev_port_sif_command(void* obj, dev_port_cmd_req* req) {
  if (stack::sif_command_refused(obj, req)) return DEV_PORT_BAD_ARGUMENT;
  switch (req->code) {
    case DEV_PORT_CMD_SIF_SPEED:
    case DEV_PORT_CMD_SIF_SEQ:
      return DEV_PORT_OK;
    default:
      return stack::sif_command_unsupported();
  }
}
