// SIF SerDes object (type 5): the stack-interface SerDes of one SIF port; its
// command slot (dev_port_sif_command) runs the codes every variant serves
// and the variant's own (its kSifCommands). RAC group object
// (type 20): all ring access controllers of an ASIC, whose show prints their
// data CRC errors.
#include "stack_kit.h"
#include "tev/core.h"
#include "tev/stacking.h"
#include "uicon.h"

namespace {

// Each X entry pairs a message id with its text, and VTLOG_MESSAGES builds the sif_msgs table from
// them. Every text here starts with "Error:", so dp::trace emits each of them at error level.
#define SIF_MSGS(X)                                                                                        \
  X(MSG_CREATE_NO_MEMORY, "Error:dev_port_sif_create: malloc failure, returns status %d")                  \
  X(MSG_ATTACH_REFUSED, "Error:dev_port_sif_attach: Invalid parameter, returns status %d")                 \
  X(MSG_DETACH_REFUSED, "Error:dev_port_sif_detach: Invalid parameter, returns status %d")                 \
  X(MSG_INIT_REFUSED, "Error:dev_port_sif_init: invalid parameter, dp %p, param %p, returns status %d")    \
  X(MSG_CLEANUP_REFUSED, "Error:dev_port_sif_cleanup: Invalid parameter, returns status %d")               \
  X(MSG_COMMAND_REFUSED, "Error:dev_port_sif_command: invalid parameter, dp %p, op %p, returns status %d") \
  X(MSG_NO_INPUT, "Error:dev_port_sif_command: invalid arguement, dp %p, op %p, returns status %d")        \
  X(MSG_UNSUPPORTED, "Error:dev_port_sif_command: un-supported command")                                   \
  X(MSG_NO_FILE_NAME, "Error:Display Serdes registers: filename null")                                     \
  X(MSG_NO_REGISTER, "Error:dev_port_sif_command: invalid register argument, command %d")                  \
  X(MSG_RAC_INIT_REFUSED,                                                                                  \
    "Error:dev_port_rac_group_init: invalid parameter, dp %p, param %p, returns status %d")                \
  X(MSG_RAC_NO_CORES, "Error:dev_port_rac_group_init: invalid core count")                                 \
  X(MSG_RAC_NO_RACS, "Error:dev_port_rac_group_init: invalid rac count")                                   \
  X(MSG_CRC_FAILED, "Error:tev_sif_rac_data_crc_error_cnt: failed for asic:%d rac:%d")
VTLOG_MESSAGES(sif_msgs, SIF_MSGS)

struct sif_obj {
  dev_port_obj hdr;  // ident: SIF port, core, count
  // sif_init copies this from the configuration's speed; no code in this file reads it afterwards.
  u32 speed;
};

// The SIF kind that dp::create, dp::attach and dp::release read. Its record is sif_obj, and attach
// installs dev_port_sif_ft. Its hooks trace an allocation failure, a null attach or detach, and a
// null cleanup through sif_msgs. The other kind_base hooks stay empty, so cleanup frees only the
// record.
struct sif_kind : dp::kind_base {
  using record = sif_obj;
  static constexpr const dev_port_ft* table = &dev_port_sif_ft;
  static void no_memory() { dp::trace(sif_msgs, MSG_CREATE_NO_MEMORY, DEV_PORT_NO_MEMORY); }
  static void refused(const char* operation) {
    // dp::attach and dp::detach pass the literal "attach" or "detach", so the first letter is
    // enough to choose: 'a' picks the attach text and anything else the detach text.
    dp::trace(sif_msgs, operation[0] == 'a' ? MSG_ATTACH_REFUSED : MSG_DETACH_REFUSED, DEV_PORT_BAD_ARGUMENT);
  }
  static void cleanup_refused() { dp::trace(sif_msgs, MSG_CLEANUP_REFUSED, DEV_PORT_BAD_ARGUMENT); }
};

// A null object or configuration is traced with both pointers and refused with
// DEV_PORT_BAD_ARGUMENT, and nothing is written. Otherwise ident[0] takes the port, ident[1] the
// core and ident[2] the count, and speed is kept.
u32 sif_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) {
    dp::trace(sif_msgs, MSG_INIT_REFUSED, obj, cfg_ptr, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  sif_obj& s = dp::as<sif_obj>(obj);
  const auto& cfg = *static_cast<const dev_port_sif_cfg*>(cfg_ptr);
  s.hdr.ident[0] = cfg.port;
  // Only the core's low byte is stored; for example, core 0x103 becomes 3.
  s.hdr.ident[1] = cfg.core & 0xFF;
  s.hdr.ident[2] = cfg.count;
  s.speed = cfg.speed;
  return DEV_PORT_OK;
}

// A null object goes to sif_kind::cleanup_refused and returns DEV_PORT_BAD_ARGUMENT; otherwise the
// record is freed.
u32 sif_cleanup(void* obj) { return dp::release<sif_kind>(obj); }

// ---------------------------------------------------------------------------
// RAC group

struct rac_group_obj {
  dev_port_obj hdr;  // ident: ASIC, first configuration word
  // rac_group_init copies this configuration word; nothing in this file reads it.
  u32 kept1;
  // Bounds of the show loops, both filled by rac_group_init from driver queries.
  u32 cores;
  u32 racs;
};

// This kind keeps every kind_base hook, so creating, attaching, detaching or releasing a RAC group
// traces nothing. Attach points the object at dev_port_rac_group_ft.
struct rac_group_kind : dp::kind_base {
  using record = rac_group_obj;
  static constexpr const dev_port_ft* table = &dev_port_rac_group_ft;
};

// A null object or configuration is refused before anything is written. The configuration words go
// in first, so they stay in the object even when a driver query below fails. A failed query for
// the ASIC's core count or for the SIF RAC instance count is traced and answered
// DEV_PORT_BAD_ARGUMENT. In that case cores or racs keep whatever they held.
u32 rac_group_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) {
    dp::trace(sif_msgs, MSG_RAC_INIT_REFUSED, obj, cfg_ptr, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  rac_group_obj& g = dp::as<rac_group_obj>(obj);
  const auto& cfg = *static_cast<const dev_port_rac_group_cfg*>(cfg_ptr);
  g.hdr.ident[1] = cfg.kept0;
  g.kept1 = cfg.kept1;
  g.hdr.ident[0] = cfg.asic;
  // The driver writes the core count as a byte; it is widened into the u32 field only once the
  // query succeeds.
  u8 cores = 0;
  if (tev_get_asic_num_cores(cfg.asic, &cores) != ERR_ASIC_SW_OK) {
    dp::trace(sif_msgs, MSG_RAC_NO_CORES);
    return DEV_PORT_BAD_ARGUMENT;
  }
  g.cores = cores;
  if (tev_get_sif_rac_instances(&g.racs) != ERR_ASIC_SW_OK) {
    dp::trace(sif_msgs, MSG_RAC_NO_RACS);
    return DEV_PORT_BAD_ARGUMENT;
  }
  return DEV_PORT_OK;
}

// The only option rac_group_show acts on. Any other option prints nothing and still returns
// DEV_PORT_OK.
constexpr u32 kShowCrcErrors = 1;

// One line per core and RAC; the count word is not reset between reads.
u32 rac_group_show(void* obj, u32 console, u32 option) {
  const rac_group_obj& g = dp::as<rac_group_obj>(obj);
  if (option != kShowCrcErrors) return DEV_PORT_OK;
  const u32 asic = g.hdr.ident[0];
  u32 count = 0;
  // The reads run cores times racs; for example, 2 cores and 4 RACs make eight reads. A read that
  // fails is traced with the ASIC and the RAC, and the loop goes on. A good read prints the ASIC,
  // the RAC and the count in hex.
  for (u32 core = 0; core < g.cores; ++core) {
    for (u32 rac = 0; rac < g.racs; ++rac) {
      if (tev_sif_rac_data_crc_error_cnt(asic, core, rac, 0, &count) != ERR_ASIC_SW_OK)
        dp::trace(sif_msgs, MSG_CRC_FAILED, asic, rac);
      else
        uicon_printf(console, "%-4d\t%-3d\t0x%x\n", asic, rac, count);
    }
  }
  // Failed reads do not change the result: show always answers DEV_PORT_OK.
  return DEV_PORT_OK;
}

// The checks that open the slot: a null object or request, or a request
// without input, is traced and refused.
bool command_refused(void* obj, const dev_port_cmd_req* req) {
  if (!obj || !req) {
    dp::trace(sif_msgs, MSG_COMMAND_REFUSED, obj, static_cast<const void*>(req), DEV_PORT_BAD_ARGUMENT);
    return true;
  }
  // This check runs before dispatch, so every code needs an input, including the common rows that
  // declare none.
  if (!req->input) {
    dp::trace(sif_msgs, MSG_NO_INPUT, obj, static_cast<const void*>(req), DEV_PORT_BAD_ARGUMENT);
    return true;
  }
  return false;
}

// SPEED and SEQ are answered DEV_PORT_OK without touching the hardware or the request.
u32 accepted(stack::sif_request&, void*, void*) { return DEV_PORT_OK; }
// Hands the request held in the sif_request to the variant's configure hook and returns that
// hook's status.
u32 configure(stack::sif_request& r, void*, void*) { return stack::kSifCommands.configure(&r.req); }

// dp::dispatch searches these rows before the variant's kSifCommands.rows and stops at the first
// matching code. A variant row for any of these three codes is therefore never reached.
const stack::sif_row kCommonCommands[] = {
    {DEV_PORT_CMD_SIF_SPEED, accepted},
    {DEV_PORT_CMD_SIF_SEQ, accepted},
    {DEV_PORT_CMD_SIF_SERDES_CONFIG, configure},
};
// A code the slot does not serve is traced and refused.
constexpr dp::slot<stack::sif_request> kCommandSlot{
    .no_row = dp::slot_answer::refused,
    .unknown = [](const stack::sif_request*, u32) { dp::trace(sif_msgs, MSG_UNSUPPORTED); }};

}  // namespace

extern "C" u32 dev_port_sif_command(void* obj, dev_port_cmd_req* req) {
  if (command_refused(obj, req)) return DEV_PORT_BAD_ARGUMENT;
  // The board class is looked up only when the variant sets board_profile; otherwise it is 0.
  stack::sif_request r{stack::kSifCommands.board_profile ? stack::board_class() : 0, *req};
  // A code with no row in either table is traced by the slot's unknown hook and answered
  // DEV_PORT_BAD_ARGUMENT. status_word stays false, so the slot never writes the request's output
  // word.
  return dp::dispatch(&r, req, {kCommonCommands, stack::kSifCommands.rows}, kCommandSlot);
}

namespace stack {

// A missing file name for a register display is only traced and answered DEV_PORT_OK.
u32 sif_command_no_file_name() {
  dp::trace(sif_msgs, MSG_NO_FILE_NAME);
  return DEV_PORT_OK;
}

// A missing register argument is traced with the command's code and refused with
// DEV_PORT_BAD_ARGUMENT.
u32 sif_command_no_register(u32 code) {
  dp::trace(sif_msgs, MSG_NO_REGISTER, code);
  return DEV_PORT_BAD_ARGUMENT;
}

}  // namespace stack

extern "C" {

// Only init, cleanup and the command slot do work here; the other entries answer DEV_PORT_OK and
// the last one, show, is null.
const dev_port_ft dev_port_sif_ft = {sif_init, sif_cleanup, dp::done,
                                     dp::done, dp::done_cb, dev_port_sif_command,
                                     dp::done, dp::done,    nullptr};
// Only init and show do work; every other entry is a dp stub that answers DEV_PORT_OK.
const dev_port_ft dev_port_rac_group_ft = {rac_group_init, dp::done, dp::done, dp::done,      dp::done_cb,
                                           dp::done_cmd,   dp::done, dp::done, rac_group_show};

// dp::create allocates a zero-filled record of the kind's size and writes the handle only when the
// allocation succeeds.
u32 dev_port_sif_create(void** handle, uintptr_t user) { return dp::create<sif_kind>(handle, user); }
u32 dev_port_rac_group_create(void** handle, uintptr_t user) {
  return dp::create<rac_group_kind>(handle, user);
}

// These exported entry points forward to the same functions the tables hold.
u32 dev_port_sif_init(void* obj, void* cfg) { return sif_init(obj, cfg); }
u32 dev_port_sif_cleanup(void* obj) { return sif_cleanup(obj); }
u32 dev_port_rac_group_init(void* obj, void* cfg) { return rac_group_init(obj, cfg); }
u32 dev_port_rac_group_show(void* obj, u32 console, u32 option) {
  return rac_group_show(obj, console, option);
}

}  // extern "C"
