// The SIF object's commands on VN: beside the speed and sequencing codes the
// common slot accepts, command 7 programs the ASIC's SIF SerDes from this
// library's tables; every other code is answered as unsupported (the common
// supervision's codes among them). The status word of the request is never
// written: the answer is the result.
#include "dev_port_stack.h"
#include "stack_kit.h"
#include "vn_sif.h"

namespace {

#define VN_SIF_COMMAND_MSGS(X) \
  X(MSG_NO_ASIC, "Error:dev_port_sif_command: invalid parameter, serdes update arg paramater invalid")
VTLOG_MESSAGES(vn_sif_command_msgs, VN_SIF_COMMAND_MSGS)

// The ASIC number comes from the request, not from the object. Steps that
// fail are traced on their own; the answer shows whether any did.
u32 configure_serdes(dev_port_cmd_req* req) {
  const auto& in = *static_cast<const dev_port_sif_serdes_req*>(req->input);
  if (!in.asic) {
    dp::trace(vn_sif_command_msgs, MSG_NO_ASIC);
    return DEV_PORT_BAD_ARGUMENT;
  }
  return dev_port_ret_code(vn::program_sif_serdes(*in.asic));
}

}  // namespace

const stack::sif_commands stack::kSifCommands = {configure_serdes, {}, false};
