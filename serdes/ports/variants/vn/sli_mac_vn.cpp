// The SLI MAC object of libserdes_VN (port type 11): the KVRN MAC of one
// stack-link port. Its start sets the PMA rate, turns the MAC off, hands the
// stack SerDes to the SLI and holds the port's logic in reset; its stop (and
// command 72) turns the port on once no local fault shows; its commands read
// the port's link-fault bits, set the SLI credit count and copy the port's
// statistics.
#include <cstring>

#include "dp_kit.h"
#include "port_objects.h"
#include "sli_ports_vn.h"
#include "tev/queueing_stats.h"

namespace {

#define VN_SLI_MAC_MSGS(X)                                                                               \
  X(MSG_NULL_STATUS, "Error:SLI MAC object is NULL - returns status = %d")                               \
  X(MSG_NULL, "Error:SLI MAC object is NULL")                                                            \
  X(MSG_START, "DBG:SLI MAC Start: asic %d, core %d, SerDes Port %d, MAC Port %d \n")                    \
  X(MSG_PMA_RATE_FAILED, "Error:Set Pma Rate: Failed for port %d asic %d core %d, ")                     \
  X(MSG_DISABLE_FAILED, "Error:Disable RxEn/TXEN: Failed for port %d asic %d core %d, ")                 \
  X(MSG_SLI_MODE_FAILED, "Error:Set SLI mode for SIF Block Failed for port %d asic %d core %d, ")        \
  X(MSG_LOGIC_RESET_FAILED, "Error:Assert SLI logic reset Failed for port %d asic %d core %d, ")         \
  X(MSG_GE_MODE_FAILED, "Error:Set GE mode : Failed for port %d asic %d core %d, ")                      \
  X(MSG_REENABLE, "DBG:sli mac reenable: asic_num %d core %d  mac_port %d, serdes_port %d \n")           \
  X(MSG_NO_LINK_STATUS, "Error:Failed to get link status for asic %d core %d, port %d")                  \
  X(MSG_LOCAL_FAULT, "Error:local fault , port %d disable rx/tx")                                        \
  X(MSG_NO_LOCAL_FAULT, "DBG:No local fault for port %d, will enable the port ")                         \
  X(MSG_CONTROL_FAILED, "Error:Enable SliMacControl Related Field Failed for port %d asic %d core %d, ") \
  X(MSG_ENABLE_FAILED,                                                                                   \
    "Error:Enable  SliKvrnMacrx1portRegfile Rxen/Txen: Failed for port %d asic %d core %d, ")            \
  X(MSG_CPE,                                                                                             \
    "INFO:Get SliKvrnCpeStatus: asic_num %d core %d  mac_port %d, serdes_port %d, cpe_status %x \n")     \
  X(MSG_CPE_FAILED, "Error:SliKvrnCpeStatus Failed for port %d asic %d core %d")                         \
  X(MSG_CREDIT_FAILED, "Error:PbcSliCreditCount Failed for port %d asic %d core %d")                     \
  X(MSG_NO_STATS_RECORD, "Error:SLI port pointers are NULL to copy stats")                               \
  X(MSG_STATS, "INFO:Get SliportStats: asic_num %d core %d lc_sup_num %d\n")                             \
  X(MSG_STATS_FAILED, "Error:SliPortStats Failed for  asic %d core %d lc_sup_num %d")
VTLOG_MESSAGES(vn_sli_mac_msgs, VN_SLI_MAC_MSGS)

using vn::sli_mac_obj;

// Counters of the driver's SLI port statistics record the caller receives
// (the record's last one is not copied).
constexpr u32 kCopiedCounters = 96;

struct sli_mac_kind : dp::kind_base {
  using record = sli_mac_obj;
  static constexpr const dev_port_ft* table = &dev_port_sli_mac_ft;
  static void cleanup_refused() { dp::trace(vn_sli_mac_msgs, MSG_NULL_STATUS, DEV_PORT_BAD_ARGUMENT); }
};

u32 sli_mac_init(void* obj, void* cfg_ptr) {
  // A missing record is refused as a missing object is.
  if (!obj || !cfg_ptr) {
    dp::trace(vn_sli_mac_msgs, MSG_NULL_STATUS, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  const auto& cfg = *static_cast<const vn::sli_mac_cfg*>(cfg_ptr);
  m.hdr.ident[0] = cfg.mac_port;
  m.hdr.ident[1] = cfg.core & 0xFF;
  std::memcpy(&m.hdr.ident[2], cfg.kept, sizeof cfg.kept);
  m.serdes_port = cfg.serdes_port;
  m.kept = static_cast<u8>(cfg.kept_byte);
  return DEV_PORT_OK;
}

// The first failing step ends the start.
u32 sli_mac_start(void* obj) {
  if (!obj) {
    dp::trace(vn_sli_mac_msgs, MSG_NULL);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  u32 asic = 0;
  if (!vn::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const u32 core = m.core(), mac = m.mac_port();
  dp::trace(vn_sli_mac_msgs, MSG_START, asic, core, m.serdes_port, mac);
  const auto failed = [&](tev_status st, unsigned msg) {
    return dp::mapped(st, vn_sli_mac_msgs, msg, mac, asic, core);
  };

  if (tev_status st = tev_sli_set_pma_rate(asic, core, m.serdes_port)) return failed(st, MSG_PMA_RATE_FAILED);
  tev_status off = tev_sli_kvrn_mac_rx_en(asic, core, mac, 0);
  off |= tev_sli_kvrn_mac_tx_en(asic, core, mac, 0);
  if (off) return failed(off, MSG_DISABLE_FAILED);
  if (tev_status st = tev_sli_sifcontrol_enable(asic)) return failed(st, MSG_SLI_MODE_FAILED);
  tev_sli_kvrn_tx_logic_reset(asic, core, mac, 1);  // only the receive side's answer counts
  if (tev_status st = tev_sli_kvrn_rx_logic_reset(asic, core, mac, 1))
    return failed(st, MSG_LOGIC_RESET_FAILED);
  if (tev_status st = tev_sli_kvrn_top_port_ge_mode(asic, core, mac, 0))
    return failed(st, MSG_GE_MODE_FAILED);
  return DEV_PORT_OK;
}

// The port turned on when it shows no local fault: a fault answers 0 with
// the MAC left off (the host runs this again once the fault has cleared).
// The enable steps' failures are only traced: the switch-link step's status
// is the answer.
u32 reenable(const sli_mac_obj& m, u32 asic) {
  const u32 core = m.core(), mac = m.mac_port();
  dp::trace(vn_sli_mac_msgs, MSG_REENABLE, asic, core, mac, m.serdes_port);
  u8 fault = 0;
  if (tev_status st = tev_sli_check_port_local_fault(asic, core, mac, &fault))
    return dp::mapped(st, vn_sli_mac_msgs, MSG_NO_LINK_STATUS, asic, core, mac);
  if (fault) {
    dp::trace(vn_sli_mac_msgs, MSG_LOCAL_FAULT, mac);
    return DEV_PORT_OK;
  }
  dp::trace(vn_sli_mac_msgs, MSG_NO_LOCAL_FAULT, mac);
  const tev_status control = tev_sli_mac_control_en(asic, core, mac, 1);
  if (control) dp::trace(vn_sli_mac_msgs, MSG_CONTROL_FAILED, mac, asic, core);
  tev_status any = control;
  any |= tev_sli_kvrn_mac_tx_en(asic, core, mac, 1);
  any |= tev_sli_kvrn_mac_rx_en(asic, core, mac, 1);
  if (any) dp::trace(vn_sli_mac_msgs, MSG_ENABLE_FAILED, mac, asic, core);
  return dev_port_ret_code(tev_sli_switchlink_control_tx_rx_en(asic, core, mac));
}

u32 sli_mac_stop(void* obj) {
  const sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  u32 handle = 0, version = 0, asic = 0;
  if (!vn::handle_of(m.hdr, handle) || platform_get_asic_version(handle, &version) != 0)
    return DEV_PORT_ASIC_LOOKUP;
  if (u32 st = dev_port_check_asic_by_handle(handle, version)) return st;
  if (platform_get_asic_number(handle, &asic) != 0) return DEV_PORT_ASIC_LOOKUP;
  return reenable(m, asic);
}

// ---------------------------------------------------------------------------
// Commands

// A command with the ASIC number of its object.
struct request {
  sli_mac_obj& obj;
  u32 asic;
};

constexpr u32 kReenable = 72;

u32 cmd_reenable(request& r, void*, void*) { return reenable(r.obj, r.asic); }

// The link-fault word (two bits per port) replaced by this port's two bits.
u32 cmd_link_fault(request& r, void* in, void*) {
  u32& word = *static_cast<u32*>(in);
  const u32 core = r.obj.core(), mac = r.obj.mac_port();
  const tev_status st = tev_sli_check_kvrn_cpe_status(r.asic, core, mac, &word);
  if (st == ERR_ASIC_SW_OK)
    dp::trace(vn_sli_mac_msgs, MSG_CPE, r.asic, core, mac, r.obj.serdes_port, word);
  else
    dp::trace(vn_sli_mac_msgs, MSG_CPE_FAILED, mac, r.asic, core);
  word = 2 * mac < 32 ? (word >> (2 * mac)) & 3 : 0;
  return dev_port_ret_code(st);
}

u32 cmd_credits(request& r, void* in, void*) {
  const u16 port = *static_cast<const u16*>(in);
  return dp::mapped(tev_sli_set_pbc_sli_credit_count(r.asic, r.obj.core(), port), vn_sli_mac_msgs,
                    MSG_CREDIT_FAILED, u32{port}, r.asic, r.obj.core());
}

u32 cmd_port_stats(request& r, void* in, void*) {
  const auto& q = *static_cast<const dev_port_sli_stats_req*>(in);
  const u32 core = r.obj.core(), index = q.sli_port & 0xFF;
  sli_port_stats record{};
  const tev_status st = tev_qim_get_sli_port_stats(r.asic, core, index, &record);
  if (q.stats)
    std::memcpy(q.stats, record.counters, kCopiedCounters * sizeof(u64));
  else
    dp::trace(vn_sli_mac_msgs, MSG_NO_STATS_RECORD);
  dp::trace(vn_sli_mac_msgs, st == ERR_ASIC_SW_OK ? MSG_STATS : MSG_STATS_FAILED, r.asic, core, index);
  return dev_port_ret_code(st);
}

const dp::command_row<request> kCommands[] = {
    {kReenable, cmd_reenable},
    {DEV_PORT_CMD_SLI_LINK_FAULT, cmd_link_fault, true},
    {DEV_PORT_CMD_SLI_CREDITS, cmd_credits, true},
    {DEV_PORT_CMD_SLI_STATS, cmd_port_stats, true},
};

// The status word is the answer: a command's result written there, another
// code's word returned as the caller set it. A request without the status
// word (or without the input its code reads) answers 2.
constexpr dp::slot<request> kSlot{.no_row = dp::slot_answer::status_word, .status_word = true};

u32 sli_mac_command(void* obj, dev_port_cmd_req* req) {
  if (!req) return DEV_PORT_BAD_ARGUMENT;
  sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  u32 asic = 0;
  if (!vn::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  request r{m, asic};
  return dp::dispatch(&r, req, {kCommands}, kSlot);
}

}  // namespace

// The library's stack-link MAC object, whose creator and table the common
// body writes.
const dp::kind_ops dp::kSliMacKind = dp::kind_ops_of<sli_mac_kind>;
const dp::port_ops dp::kSliMac{sli_mac_init, sli_mac_start, sli_mac_stop, sli_mac_command};
