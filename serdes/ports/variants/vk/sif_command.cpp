// The command slot of the SIF SerDes object: the whole-ASIC SIF SerDes
// configuration, a register display into a file and single-register access
// of a SIF lane, through the SerDes kit.
#include "rudiru_vendor.h"
#include "stack_kit.h"

namespace {

// ---------------------------------------------------------------------------
// SIF commands (the board-class code is the SerDes profile of the lanes)

constexpr u32 kSifInterface = 1;

u32 show(u32 profile, void* in) {
  const auto& req = *static_cast<const dev_port_sif_show_req*>(in);
  if (!req.name) return stack::sif_command_no_file_name();
  return dev_serdes_vendor_show_serdes_info(profile, req.asic, 0, (req.quad % 64) * 4, 1, req.name);
}

u32 write_reg(u32 profile, void* in) {
  const auto& req = *static_cast<const dev_port_sif_reg_req*>(in);
  if (!req.words) return stack::sif_command_no_register(DEV_PORT_CMD_SIF_WRITE_REG);
  const auto& w = *static_cast<const dev_port_sif_reg_write*>(req.words);
  return rudiru_sif_write_reg(profile, kSifInterface, req.asic, req.lane, req.side, w.offset, w.value);
}

// The value read goes to the caller also when the read failed (then 0).
u32 read_reg(u32 profile, void* in) {
  const auto& req = *static_cast<const dev_port_sif_reg_req*>(in);
  const auto* r = static_cast<const dev_port_sif_reg_read*>(req.words);
  if (!r || !r->result) return stack::sif_command_no_register(DEV_PORT_CMD_SIF_READ_REG);
  u32 value = 0;
  const u32 st = rudiru_sif_read_reg(profile, kSifInterface, req.asic, req.lane, req.side, r->offset, &value);
  *r->result = value;
  return st;
}

}  // namespace

extern "C" u32 dev_port_sif_command(void* obj, dev_port_cmd_req* req) {
  if (stack::sif_command_refused(obj, req)) return DEV_PORT_BAD_ARGUMENT;
  const u32 profile = stack::board_class();
  switch (req->code) {
    case DEV_PORT_CMD_SIF_SPEED:
    case DEV_PORT_CMD_SIF_SEQ:
      return DEV_PORT_OK;
    case DEV_PORT_CMD_SIF_SERDES_CONFIG:
      return dev_port_sif_config_serdes(req);
    case DEV_PORT_CMD_SIF_SHOW:
      return show(profile, req->input);
    case DEV_PORT_CMD_SIF_WRITE_REG:
      return write_reg(profile, req->input);
    case DEV_PORT_CMD_SIF_READ_REG:
      return read_reg(profile, req->input);
    default:
      return stack::sif_command_unsupported();
  }
}
