// The SIF SerDes object's own commands (beside those of the common slot, the
// whole-ASIC SIF SerDes configuration among them): a register display into a
// file and single-register access of a SIF lane, through the SerDes kit.
#include "rudiru_vendor.h"
#include "stack_kit.h"

namespace {

// ---------------------------------------------------------------------------
// SIF commands (the board-class code is the SerDes profile of the lanes)

constexpr u32 kSifInterface = 1;

u32 show(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& req = *static_cast<const dev_port_sif_show_req*>(in);
  if (!req.name) return stack::sif_command_no_file_name();
  return dev_serdes_vendor_show_serdes_info(profile, req.asic, 0, (req.quad % 64) * 4, 1, req.name);
}

u32 write_reg(stack::sif_request& r, void* in, void*) {
  const u32 profile = r.profile;
  const auto& req = *static_cast<const dev_port_sif_reg_req*>(in);
  if (!req.words) return stack::sif_command_no_register(DEV_PORT_CMD_SIF_WRITE_REG);
  const auto& w = *static_cast<const dev_port_sif_reg_write*>(req.words);
  return rudiru_sif_write_reg(profile, kSifInterface, req.asic, req.lane, req.side, w.offset, w.value);
}

// The value read goes to the caller also when the read failed (then 0).
u32 read_reg(stack::sif_request& r, void* in, void*) {
  const auto& req = *static_cast<const dev_port_sif_reg_req*>(in);
  const auto* read = static_cast<const dev_port_sif_reg_read*>(req.words);
  if (!read || !read->result) return stack::sif_command_no_register(DEV_PORT_CMD_SIF_READ_REG);
  u32 value = 0;
  const u32 st =
      rudiru_sif_read_reg(r.profile, kSifInterface, req.asic, req.lane, req.side, read->offset, &value);
  *read->result = value;
  return st;
}

const stack::sif_row kRows[] = {
    {DEV_PORT_CMD_SIF_SHOW, show},
    {DEV_PORT_CMD_SIF_WRITE_REG, write_reg},
    {DEV_PORT_CMD_SIF_READ_REG, read_reg},
};

}  // namespace

const stack::sif_commands stack::kSifCommands = {dev_port_sif_config_serdes, kRows, true};
