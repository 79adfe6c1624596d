// The ORVEN SIF SerDes object's own commands (beside those of the common
// slot, the SIF SerDes configuration among them): a register dump of a stack
// port into a file, its SI values and single-register access of a SIF lane,
// all through the pellan SerDes. The board's SerDes profile is fetched anew
// by every command.
#include "dev_port_orven_sif.h"
#include "dp_kit.h"
#include "pellan_sif.h"
#include "stack_kit.h"

namespace {

#define SIF_COMMAND_MSGS(X) X(MSG_NO_SI_OUTPUT, "Error:Display Serdes SI value: Invalid input parameter")
VTLOG_MESSAGES(sif_command_msgs, SIF_COMMAND_MSGS)

u32 show(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& arg = *static_cast<const dev_port_sif_cmd_arg*>(in);
  if (!arg.target) return stack::sif_command_no_file_name();
  return dev_serdes_pellan_sif_show_serdes_info(profile, arg.asic, 0, arg.stack_port,
                                                static_cast<char*>(arg.target));
}

u32 si_values(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& arg = *static_cast<const dev_port_sif_cmd_arg*>(in);
  if (!arg.target) {
    dp::trace(sif_command_msgs, MSG_NO_SI_OUTPUT);
    return DEV_PORT_OK;
  }
  return dev_serdes_pellan_sif_show_serdes_si_values(profile, arg.asic, arg.stack_port,
                                                     static_cast<u32*>(arg.target));
}

// The register argument of 194 and 195; null (traced) when it or its value
// pointer is missing.
const dev_port_serdes_reg_arg* register_arg(u32 code, const dev_port_sif_cmd_arg& arg) {
  const auto* reg = static_cast<const dev_port_serdes_reg_arg*>(arg.target);
  if (reg && reg->value) return reg;
  stack::sif_command_no_register(code);
  return nullptr;
}

u32 write_reg(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& arg = *static_cast<const dev_port_sif_cmd_arg*>(in);
  const dev_port_serdes_reg_arg* reg = register_arg(DEV_PORT_CMD_SIF_WRITE_REG, arg);
  if (!reg) return DEV_PORT_BAD_ARGUMENT;
  return dev_serdes_pellan_sif_write_reg(profile, arg.asic, arg.lane, arg.stack_port, reg->reg, *reg->value);
}

u32 read_reg(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& arg = *static_cast<const dev_port_sif_cmd_arg*>(in);
  const dev_port_serdes_reg_arg* reg = register_arg(DEV_PORT_CMD_SIF_READ_REG, arg);
  if (!reg) return DEV_PORT_BAD_ARGUMENT;
  u32 value = 0;
  const u32 st =
      dev_serdes_pellan_sif_read_reg(profile, arg.asic, arg.lane, arg.stack_port, reg->reg, &value);
  *reg->value = value;
  return st;
}

const stack::sif_row kRows[] = {
    {DEV_PORT_CMD_SIF_SHOW, show},
    {DEV_PORT_CMD_SIF_SI_VALUES, si_values},
    {DEV_PORT_CMD_SIF_WRITE_REG, write_reg},
    {DEV_PORT_CMD_SIF_READ_REG, read_reg},
};

}  // namespace

// The status word of the request is not written: the answer is the result.
const stack::sif_commands stack::kSifCommands = {dev_port_sif_config_serdes, kRows, true};
