// SLI MAC object (type 11): the MAC side of a stack-link port. Start turns on
// the SLI MACs of the port mode, sets the receive weights of the MAC and of
// its buffer slices and starts the lane group; its commands read the link
// fault of the MAC, set the port's buffer credits and copy its statistics.
#include <cstring>

#include "port_objects.h"
#include "sli_mac.h"
#include "stack_kit.h"
#include "tev/queueing_stats.h"
#include "tev/stacking.h"

namespace {

#define SLI_MAC_MSGS(X)                                                                                  \
  X(MSG_NULL_STATUS, "Error:SLI MAC object is NULL - returns status = %d")                               \
  X(MSG_NULL_STATUS_LINE, "Error:SLI MAC object is NULL - returns status = %d\n")                        \
  X(MSG_NULL, "Error:SLI MAC object is NULL")                                                            \
  X(MSG_NO_MAC_ID, "Error:SLI:Failed to get mac_id: PMA lane %d port_mode %d rc %d")                     \
  X(MSG_INIT, "NOTICE:SLI MAC Init: SerDes Port %d PMA lane %d MAC Port %d port_mode %d")                \
  X(MSG_START,                                                                                           \
    "NOTICE:SLI MAC Start: asic %d, core %d, SerDes Port %d, PMA lane %d, MAC Port %d, port_mode %d")    \
  X(MSG_ENABLE_FAILED, "Error:tev_sli_mac_control_en:Enable Failed for port %d asic %d core %d")         \
  X(MSG_WEIGHT_FAILED, "Error:tev_sli_set_mac_rxwrrweight: Failed for port %d asic %d core %d")          \
  X(MSG_CTL4_FAILED, "Error:mac_sli_buf_ctrl: SliExtrMacBufSliceCtl4Failed for port %d asic %d core %d") \
  X(MSG_CTL5_FAILED, "Error:mac_sli_buf_ctrl: SliExtrMacBufSliceCtl5Failed for port %d asic %d core %d") \
  X(MSG_CPE,                                                                                             \
    "INFO:Get SliKvrnCpeStatus: asic_num %d core %d  mac_port %d, serdes_port %d, cpe_status %llx \n")   \
  X(MSG_CPE_FAILED, "Error:SliKvrnCpeStatus Failed for port %d asic %d core %d")                         \
  X(MSG_CREDIT_FAILED, "Error:PbcSliCreditCount Failed for port %d asic %d core %d for speed %d")        \
  X(MSG_NO_STATS_RECORD, "Error:SLI port pointers are NULL to copy stats")                               \
  X(MSG_STATS, "INFO:Get SliportStats: asic_num %d core %d lc_sup_num %d\n")                             \
  X(MSG_STATS_FAILED, "Error:SliPortStats Failed for  asic %d core %d lc_sup_num %d")
VTLOG_MESSAGES(sli_mac_msgs, SLI_MAC_MSGS)

// What a port mode asks of the MACs: MACs enabled from the MAC port upward,
// the receive WRR weight, the buffer slices weighted and the credit speed.
struct mode_row {
  u32 macs, weight, slices, credit_speed;
};
constexpr mode_row kSingleMac = {1, 1, 1, 9};
struct mode_entry {
  u32 port_mode;
  mode_row row;
};
constexpr mode_entry kModes[] = {{23, {4, 8, 4, 19}}, {22, {4, 4, 2, 18}}};
constexpr bool lane_group_mode(u32 mode) { return mode == 22 || mode == 23; }
const mode_row& row_of(u32 port_mode) {
  for (const mode_entry& e : kModes)
    if (e.port_mode == port_mode) return e.row;
  return kSingleMac;
}

// Slices 0 to 5 are weighted through the fourth buffer control, 6 and up
// through the fifth.
constexpr u32 kCtl4Slices = 6;

// The caller's statistics record holds the driver's counters in another
// order: runs of {caller's first counter, driver's first counter, count}.
// Caller counter 35 is not written and driver counter 37 not copied.
struct counter_run {
  u8 caller, driver, count;
};
constexpr counter_run kStatsRuns[] = {{0, 0, 2},   {2, 3, 24},   {26, 28, 9}, {36, 38, 3},
                                      {39, 27, 1}, {40, 41, 19}, {59, 2, 1},  {60, 60, 37}};

struct sli_mac_kind : dp::kind_base {
  using record = sli_mac_obj;
  static constexpr const dev_port_ft* table = &dev_port_sli_mac_ft;
  static void cleanup_refused() { dp::trace(sli_mac_msgs, MSG_NULL_STATUS_LINE, DEV_PORT_BAD_ARGUMENT); }
};

u32 sli_mac_init(void* obj, void* cfg_ptr) {
  if (!obj || !cfg_ptr) {
    dp::trace(sli_mac_msgs, MSG_NULL_STATUS, DEV_PORT_BAD_ARGUMENT);
    return DEV_PORT_BAD_ARGUMENT;
  }
  sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  const auto& cfg = *static_cast<const dev_port_sli_mac_cfg*>(cfg_ptr);
  m.hdr.ident[0] = cfg.mac_port;
  m.hdr.ident[1] = cfg.core & 0xFF;
  std::memcpy(&m.hdr.ident[2], cfg.kept, sizeof cfg.kept);
  m.hdr.ident[6] = cfg.port_mode;
  m.serdes_port = cfg.serdes_port;
  m.kept = static_cast<u8>(cfg.kept_byte);
  m.pma_lane = static_cast<u8>(cfg.pma_lane);
  if (!lane_group_mode(cfg.port_mode)) return DEV_PORT_OK;
  u16 id = 0;
  if (u32 st = dev_port_slg_get_mac_id(cfg.port_mode, m.pma_lane, &id)) {
    dp::trace(sli_mac_msgs, MSG_NO_MAC_ID, u32{m.pma_lane}, cfg.port_mode, st);
    return st;
  }
  m.hdr.ident[0] = id;
  dp::trace(sli_mac_msgs, MSG_INIT, m.serdes_port, u32{m.pma_lane}, m.mac_port(), cfg.port_mode);
  return DEV_PORT_OK;
}

u32 sli_mac_cleanup(void* obj) { return dp::release<sli_mac_kind>(obj); }

u32 sli_mac_start(void* obj) {
  if (!obj) {
    dp::trace(sli_mac_msgs, MSG_NULL);
    return DEV_PORT_BAD_ARGUMENT;
  }
  const sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  u32 asic = 0;
  if (!stack::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  const u32 core = m.core();
  dp::trace(sli_mac_msgs, MSG_START, asic, core, m.serdes_port & 0xFFFF, u32{m.pma_lane}, m.mac_port(),
            m.port_mode());
  const mode_row& r = row_of(m.port_mode());
  for (u32 mac = m.mac_port(); mac < m.mac_port() + r.macs; ++mac) {
    const tev_status st = tev_sli_mac_control_en(asic, core, mac, 1);
    if (st != ERR_ASIC_SW_OK) return dp::mapped(st, sli_mac_msgs, MSG_ENABLE_FAILED, mac, asic, core);
  }
  if (tev_status st = tev_sli_set_mac_rx_wrr_weight(asic, core, m.mac_port(), r.weight))
    return dp::mapped(st, sli_mac_msgs, MSG_WEIGHT_FAILED, m.mac_port(), asic, core);
  for (u32 i = 0; i < r.slices; ++i) {
    const u32 s = (m.pma_lane + i) % 256;
    const bool ctl4 = s < kCtl4Slices;
    const tev_status st =
        ctl4 ? tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(asic, core, r.weight, s)
             : tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(asic, core, r.weight, s - kCtl4Slices);
    if (st != ERR_ASIC_SW_OK)
      return dp::mapped(st, sli_mac_msgs, ctl4 ? MSG_CTL4_FAILED : MSG_CTL5_FAILED, s, asic, core);
  }
  return dev_port_slg_start(obj);
}

// ---------------------------------------------------------------------------
// Commands

// The two fault bits of a MAC port in the 64-bit link-fault status.
u32 fault_bits(u64 status, u32 mac) { return 2 * mac < 64 ? static_cast<u32>(status >> (2 * mac)) & 3 : 0; }

u32 link_fault(const sli_mac_obj& m, u32 asic, void* in) {
  u32* words = static_cast<u32*>(in);
  const u32 mac = m.mac_port() & 0xFFFF;
  const tev_status st = tev_sli_check_kvrn_cpe_status_VK(asic, m.core(), mac, words);
  const u64 status = (static_cast<u64>(words[1]) << 32) | words[0];
  if (st == ERR_ASIC_SW_OK)
    dp::trace(sli_mac_msgs, MSG_CPE, asic, m.core(), mac, m.serdes_port,
              static_cast<unsigned long long>(status));
  else
    dp::trace(sli_mac_msgs, MSG_CPE_FAILED, mac, asic, m.core());
  words[0] = fault_bits(status, m.mac_port());
  words[1] = 0;
  return dev_port_ret_code(st);
}

u32 credits(const sli_mac_obj& m, u32 asic, void* in) {
  const u32 speed = row_of(m.port_mode()).credit_speed;
  const u32 port = (lane_group_mode(m.port_mode()) ? m.mac_port() : *static_cast<const u32*>(in)) & 0xFFFF;
  return dp::mapped(tev_sli_set_pbc_sli_credit_count_per_port(asic, m.core(), port, speed), sli_mac_msgs,
                    MSG_CREDIT_FAILED, port, asic, m.core(), speed);
}

void copy_stats(const sli_port_stats& from, u64* to) {
  for (const counter_run& run : kStatsRuns)
    std::memcpy(&to[run.caller], &from.counters[run.driver], run.count * sizeof(u64));
}

u32 port_stats(const sli_mac_obj& m, u32 asic, void* in) {
  const auto& req = *static_cast<const dev_port_sli_stats_req*>(in);
  sli_port_stats local{};
  const tev_status st = tev_qim_get_sli_port_stats(asic, m.core(), req.sli_port & 0xFF, &local);
  if (req.stats)
    copy_stats(local, req.stats);
  else
    dp::trace(sli_mac_msgs, MSG_NO_STATS_RECORD);
  dp::trace(sli_mac_msgs, st == ERR_ASIC_SW_OK ? MSG_STATS : MSG_STATS_FAILED, asic, m.core(), req.sli_port);
  return dev_port_ret_code(st);
}

// A command with the ASIC number of its object.
struct sli_request {
  const sli_mac_obj& m;
  u32 asic;
};
template <u32 (*Op)(const sli_mac_obj& m, u32 asic, void* in)>
u32 run(sli_request& r, void* in, void*) {
  return Op(r.m, r.asic, in);
}
const dp::command_row<sli_request> kCommands[] = {
    {DEV_PORT_CMD_SLI_LINK_FAULT, run<link_fault>},
    {DEV_PORT_CMD_SLI_CREDITS, run<credits>},
    {DEV_PORT_CMD_SLI_STATS, run<port_stats>},
};
// A command's answer is also its status word; other codes answer what the
// caller left in its status word.
constexpr dp::slot<sli_request> kSlot{.no_row = dp::slot_answer::status_word, .status_word = true};

u32 sli_mac_command(void* obj, dev_port_cmd_req* req) {
  if (!req || !req->input) return DEV_PORT_BAD_ARGUMENT;
  const sli_mac_obj& m = dp::as<sli_mac_obj>(obj);
  u32 asic = 0;
  if (!stack::asic_of(m.hdr, asic)) return DEV_PORT_ASIC_LOOKUP;
  sli_request r{m, asic};
  return dp::dispatch(&r, req, {kCommands}, kSlot);
}

}  // namespace

extern "C" {

u32 dev_port_sli_mac_init(void* obj, void* cfg) { return sli_mac_init(obj, cfg); }
u32 dev_port_sli_mac_cleanup(void* obj) { return sli_mac_cleanup(obj); }
u32 dev_port_sli_mac_start(void* obj) { return sli_mac_start(obj); }
u32 dev_port_sli_mac_command(void* obj, dev_port_cmd_req* req) { return sli_mac_command(obj, req); }

}  // extern "C"

// The library's stack-link MAC object, whose creator and table the common
// body writes.
const dp::kind_ops dp::kSliMacKind = dp::kind_ops_of<sli_mac_kind>;
const dp::port_ops dp::kSliMac{sli_mac_init, sli_mac_start, dev_port_slg_stop, sli_mac_command};
