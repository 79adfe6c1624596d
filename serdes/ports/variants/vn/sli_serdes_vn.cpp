// The SLI SerDes object of libserdes_VN (port type 4): the SerDes lane of one
// stack-link port. Its start programs the lane's channel from the library's
// 10.3125G table with the host's signal-integrity overrides (receive DFE
// off meanwhile), releases the port's SLI logic resets and turns on the
// transmit output of the lane's SIF SerDes channel; its commands take the
// override table and trace the host's bring-up milestones.
#include "dp_kit.h"
#include "port_objects.h"
#include "sli_ports_vn.h"

namespace {

#define VN_SLI_SERDES_MSGS(X)                                                                              \
  X(MSG_CREATED, "DBG:%s SUCCESS: \n")                                                                     \
  X(MSG_NO_MEMORY, "Error:Malloc for dev_port dev object failed")                                          \
  X(MSG_NULL_STATUS, "Error:SLI SERDES object is NULL - returns status = %d")                              \
  X(MSG_CLEANUP_NULL, "Error:%s: SLI serdes object is NULL, status %d\n")                                  \
  X(MSG_NULL, "Error:SLI SERDES object is NULL")                                                           \
  X(MSG_START, "DBG:DEV PORT SLI SERDES START for asic %d, core %d, mac_port %d, serdes_port %d")          \
  X(MSG_CHANNEL_FAILED, "Error:TEV SLI channel init failed for ASIC %d, Core %d, SerDes Port %d\n")        \
  X(MSG_LOGIC_RESET_FAILED, "Error:Deassert Kvrn logic reset failed for ASIC %d, Core %d, Mac Port %d\n")  \
  X(MSG_TXOE_FAILED,                                                                                       \
    "Error:TEV SLI TXOE enable for ASIC %d, Core %d, SerDes Port %d, SifSerdesChlCtrlValue %d \n")         \
  X(MSG_PMA_INIT, "DBG:SLI PMA Init finished for ASIC %d, Core %d, Port %d, Port_mode %d\n")               \
  X(MSG_TOGGLE, "DBG:SLI SERDES MAC Ctrl toggle finished for ASIC %d, Core %d, Port %d\n")                 \
  X(MSG_TXOE, "DBG:Channel Enable TXOE is successfule for ASIC %d, Core %d, Port %d\n")                    \
  X(MSG_MAC_ENABLE, "DBG:Channel Enable mac is successfule for ASIC %d, Core %d, Port %d, Port_mode %d\n") \
  X(MSG_BAD_CODE, "Error:Invalid Command Code for ASIC %d, Core %d, Port %d\n")
VTLOG_MESSAGES(vn_sli_serdes_msgs, VN_SLI_SERDES_MSGS)

using vn::sli_serdes_obj;

// The SIF SerDes channel-control value of each SLI lane.
constexpr u32 sifSerdesChlCtrlValue[] = {0, 1, 2, 3, 4, 5, 10, 11, 6, 7, 8, 9};
constexpr u32 kSliLanes = sizeof sifSerdesChlCtrlValue / sizeof sifSerdesChlCtrlValue[0];

// What the start of a null object answers (callers see 1, not 2).
constexpr u32 kNullStart = 1;

struct sli_serdes_kind : dp::kind_base {
  using record = sli_serdes_obj;
  static constexpr const dev_port_ft* table = &dev_port_sli_serdes_ft;
  static void no_memory() { dp::trace(vn_sli_serdes_msgs, MSG_NO_MEMORY); }
  static void created() { dp::trace(vn_sli_serdes_msgs, MSG_CREATED, "dev_port_sli_serdes_create"); }
  static void cleanup_refused() {
    dp::trace(vn_sli_serdes_msgs, MSG_CLEANUP_NULL, "dev_port_sli_serdes_cleanup", DEV_PORT_BAD_ARGUMENT);
  }
};

u32 sli_serdes_init(void* obj, void* cfg_ptr) {
  // A missing record is refused as a missing object is.
  if (!obj || !cfg_ptr) {
    dp::trace(vn_sli_serdes_msgs, MSG_NULL_STATUS, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const auto& cfg = *static_cast<const dev_port_serdes_cfg*>(cfg_ptr);
  // A lane count other than one, or no lane, is refused before anything is kept.
  if (cfg.word4 != 1 || !cfg.lane) return DEV_PORT_BAD_ARGUMENT;
  sli_serdes_obj& s = dp::as<sli_serdes_obj>(obj);
  s.hdr.ident[0] = *cfg.lane;
  s.hdr.ident[1] = cfg.core & 0xFF;
  s.hdr.ident[2] = cfg.port_kind;
  s.hdr.ident[3] = cfg.port_type;
  s.hdr.ident[4] = cfg.speed;
  s.hdr.ident[5] = cfg.port_mode;
  s.hdr.ident[6] = cfg.word9;
  s.mac_port = cfg.word6;
  return DEV_PORT_OK;
}

u32 sli_serdes_cleanup(void* obj) { return dp::release<sli_serdes_kind>(obj); }

// The DFE goes on again whatever the channel programming answered; a failing
// step leaves the later ones undone.
u32 sli_serdes_start(void* obj) {
  if (!obj) {
    dp::trace(vn_sli_serdes_msgs, MSG_NULL);
    return kNullStart;
  }
  const sli_serdes_obj& s = dp::as<sli_serdes_obj>(obj);
  u32 asic = 0;
  if (!vn::asic_of(s.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const u32 core = s.core(), lane = s.lane(), mac = s.mac_port;
  dp::trace(vn_sli_serdes_msgs, MSG_START, asic, core, mac, lane);
  if (tev_status st = tev_sli_serdes_dfe_disable(asic)) return dev_port_ret_code(st);
  const tev_status channel =
      tev_sli_channel_init_XFI(asic, core, lane, sliSerdesChannelSettings_10_3125G, s.si_override);
  if (channel) dp::trace(vn_sli_serdes_msgs, MSG_CHANNEL_FAILED, asic, core, lane);
  if (tev_status st = channel | tev_sli_serdes_dfe_enable(asic)) return dev_port_ret_code(st);

  tev_status reset = tev_sli_kvrn_rx_logic_reset(asic, core, mac, 0);
  reset |= tev_sli_kvrn_tx_logic_reset(asic, core, mac, 0);
  if (reset) return dp::mapped(reset, vn_sli_serdes_msgs, MSG_LOGIC_RESET_FAILED, asic, core, mac);

  // A lane past the channel-control table has no channel to enable.
  if (lane >= kSliLanes) return DEV_PORT_BAD_ARGUMENT;
  const u32 control = sifSerdesChlCtrlValue[lane];
  return dp::mapped(tev_sli_sif_enable_serdes_txoe(asic, core, control), vn_sli_serdes_msgs, MSG_TXOE_FAILED,
                    asic, core, lane, control);
}

// ---------------------------------------------------------------------------
// Commands: the status word is not written.

struct request {
  sli_serdes_obj& obj;
  u32 asic;
};

// The host's override table, read at every later start (null clears it);
// the host keeps it.
u32 cmd_si_override(request& r, void* in, void*) {
  r.obj.si_override = static_cast<serdes_reg_setting*>(in);
  return DEV_PORT_OK;
}
u32 cmd_pma_init(request& r, void*, void*) {
  dp::trace(vn_sli_serdes_msgs, MSG_PMA_INIT, r.asic, r.obj.core(), r.obj.lane(), r.obj.mode());
  return DEV_PORT_OK;
}
u32 cmd_macro_toggle(request& r, void*, void*) {
  dp::trace(vn_sli_serdes_msgs, MSG_TOGGLE, r.asic, r.obj.core(), r.obj.lane());
  return DEV_PORT_OK;
}
u32 cmd_txoe(request& r, void*, void*) {
  dp::trace(vn_sli_serdes_msgs, MSG_TXOE, r.asic, r.obj.core(), r.obj.lane());
  return DEV_PORT_OK;
}
u32 cmd_mac_enable(request& r, void*, void*) {
  dp::trace(vn_sli_serdes_msgs, MSG_MAC_ENABLE, r.asic, r.obj.core(), r.obj.lane(), r.obj.mode());
  return DEV_PORT_OK;
}

const dp::command_row<request> kCommands[] = {
    {81, cmd_si_override}, {128, cmd_pma_init},   {129, cmd_macro_toggle},
    {130, cmd_txoe},       {131, cmd_mac_enable},
};
// Other codes are traced and refused.
constexpr dp::slot<request> kSlot{.no_row = dp::slot_answer::refused, .unknown = [](const request* r, u32) {
                                    dp::trace(vn_sli_serdes_msgs, MSG_BAD_CODE, r->asic, r->obj.core(),
                                              r->obj.lane());
                                  }};

u32 sli_serdes_command(void* obj, dev_port_cmd_req* req) {
  if (!obj) {
    dp::trace(vn_sli_serdes_msgs, MSG_NULL_STATUS, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  sli_serdes_obj& s = dp::as<sli_serdes_obj>(obj);
  u32 asic = 0;
  if (!vn::asic_of(s.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  request r{s, asic};
  return dp::dispatch(&r, req, {kCommands}, kSlot);
}

}  // namespace

extern "C" {

// {register, value, mask, key}; the end entry's register is 0xDEADBEEF.
#define CH(reg, value, mask, key) \
  { reg, value, mask, key }
constexpr u32 kFixed = vn::kFixedEntry;
serdes_reg_setting sliSerdesChannelSettings_10_3125G[35] = {
    CH(3, 0x4000, 0xFFFF, kFixed),  CH(0, 0x6500, 0xFFFF, kFixed),  CH(1, 0x4400, 0xFFFF, 0x07),
    CH(2, 0x4000, 0xFFFF, 0x08),    CH(2, 0xBC00, 0xFFFF, 0x09),    CH(2, 0xC0FC, 0xFFFF, 0x0A),
    CH(4, 0x002A, 0xFFFF, kFixed),  CH(6, 0xDC00, 0xFFFF, 0x00),    CH(3, 0xC000, 0xFFFF, kFixed),
    CH(0, 0x4500, 0xFFFF, kFixed),  CH(7, 0x2005, 0xFFFF, kFixed),  CH(8, 0xA80B, 0xFFFF, kFixed),
    CH(9, 0xC000, 0xC000, 0x5B),    CH(9, 0x0C00, 0x3FFF, kFixed),  CH(10, 0x8000, 0xFFFF, kFixed),
    CH(11, 0xC0E0, 0xFFFF, kFixed), CH(12, 0x2000, 0xFFFF, kFixed), CH(20, 0x5200, 0xFFFF, kFixed),
    CH(18, 0x80F8, 0xFFFF, kFixed), CH(18, 0xC0F8, 0xFFFF, kFixed), CH(16, 0x0100, 0xFFFF, kFixed),
    CH(18, 0x80F8, 0xFFFF, kFixed), CH(18, 0xC0F8, 0xFFFF, kFixed), CH(8, 0xA00B, 0xFFFF, kFixed),
    CH(20, 0xD200, 0xFFFF, kFixed), CH(1, 0x0000, 0x3800, 0x63),    CH(1, 0xC2E0, 0xC7FF, kFixed),
    CH(3, 0x3478, 0xFFFF, kFixed),  CH(4, 0x0014, 0xFFFF, kFixed),  CH(5, 0x3F15, 0xFFFF, kFixed),
    CH(7, 0x0002, 0xFFFF, kFixed),  CH(21, 0x4000, 0xFFFF, kFixed), CH(22, 0x0000, 0xFFFF, kFixed),
    CH(0, 0x9920, 0xFFFF, kFixed),  CH(vn::kTableEnd, 0, 0, 0)};
#undef CH

const dev_port_ft dev_port_sli_serdes_ft = {sli_serdes_init, sli_serdes_cleanup, sli_serdes_start,
                                            dp::done,        dp::done_cb,        sli_serdes_command,
                                            dp::done,        dp::done,           nullptr};

}  // extern "C"

// The library's stack-link SerDes object, created by the common body.
const dp::kind_ops dp::kSliSerdesKind = dp::kind_ops_of<sli_serdes_kind>;
