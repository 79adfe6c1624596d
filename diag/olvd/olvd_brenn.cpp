// The brenn port tests: brenn ports are NIF ports driven through their port
// objects, so where the orlith tests call the driver's MAC operations or the
// transceiver library, these send port commands to the port's MAC object.
// Here: the PMA-rate restore and the MAC loopback.
#include "olvd_brenn.h"

#include "olvd_orlith.h"
#include "tolv_config.h"
#include "ztime.h"

namespace {

// clang-format off
#define BRENN_MSGS(X)                                                                                             \
  X(MSG_SET_PMA, "%s:Unable to set Pma Rate in Zemra for Asic:%d, Port:%d")                                       \
  X(MSG_BEGIN, "%s: Test Begin...")                                                                               \
  X(MSG_ARGS, "%s: IF:%llu NumPkts:%d Timeout:%d")                                                                \
  X(MSG_NO_ASIC, "%s: Failed to get Asic number IF:%llu")                                                         \
  X(MSG_NO_PORT, "%s: Failed to get Port number IF:%llu  Asic:%d Port:%d")                                        \
  X(MSG_NO_LPN, "%s: Failed to get LPN for IF:%llu  Asic:%d Port:%d rc=%d")                                       \
  X(MSG_INACTIVE, "%s: LPN:%d Inactive port")                                                                     \
  X(MSG_NO_LE, "%s: Failed to get Port Le")                                                                       \
  X(MSG_LINK_FAILED, "\n%s:Failed to get Link state Asci:%d Port:%d")                                             \
  X(MSG_CTX_NULL, "%s: Error: Context is NULL on Lpn:%d\n")                                                       \
  X(MSG_OBJ_NULL, "%s: Error: Context asic_port_obj is NULL on Lpn:%d\n")                                         \
  X(MSG_GET_PMA, "%s:Unable to get Pma Rate in Zemra for Asic:%d, Port:%d")                                       \
  X(MSG_VLAN_FAILED, "\n%s: fed_pm_get_default_vlan failed Asic:%dPort: %d RC: %d ")                              \
  X(MSG_GET_STP, "%s:Failed to get STP state Asci:%d Port:%d")                                                    \
  X(MSG_SET_STP, "%s:Failed to set STP state Asic:%d Port:%d")                                                    \
  X(MSG_SET_STP_BACK, "%s:Failed to set STP state Asci:%d Port:%d")                                               \
  X(MSG_READ_TX, "%s: Failed to read Mac Tx control Asic:%d Port:%d, rr = %d, rv = %d")                           \
  X(MSG_SET_TX, "%s: Failed to set Mac Tx control Asic:%d Port:%d")                                               \
  X(MSG_READ_RX, "%s: Failed to read Mac Rx control Asic:%d Port:%d")                                            \
  X(MSG_SET_RX, "%s: Failed to set Mac Rx control Asic:%d Port:%d, rr = %d, rv = %d")                             \
  X(MSG_WRKARND_RQD, "%s:Error - Unable to get is_drain_en_wrkarnd_rqdfor asic_num:%d, asic_port:%d, rr = %d, rv = %d") \
  X(MSG_EPF, "%s: FED-OLVD: Failed GET_EPF_FILL_ENABLE, for asic_num:%d, asic_port:%d, rr = %d, rv = %d")        \
  X(MSG_INSERT, "%s:Error - Unable to do insert workaround for asic_num:%d, asic_port:%d, rr = %d, rv = %d")     \
  X(MSG_LOOPBACK, "%s: Failed to configure loopback IF:%llu, rr = %d, rv = %d")                                   \
  X(MSG_RETRY, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d Retry:%d")                                       \
  X(MSG_FAILED, "%s: Failed Loopback Test IF:%llu Asic:%d Port:%d")                                               \
  X(MSG_RESULT, "MAC Loopback %s for IF:%llu Asic:%d Port:%d")                                                    \
  X(MSG_UNINSTALL_MAC, "%s:Failed to uninstall OLVD Mac entry")                                                   \
  X(MSG_RESTORE_TX, "%s: Failed to restore Mac Tx control Asic:%d Port:%d")                                       \
  X(MSG_RESTORE_RX, "%s: Failed to restore Mac Rx control Asic:%d Port:%d")                                       \
  X(MSG_REMOVE, "%s:Error - Unable to do remove workaround for asic_num:%d, asic_port:%d")
// clang-format on
VTLOG_MESSAGES(brenn_msgs, BRENN_MSGS)

using ull = unsigned long long;
using olvd::board;
using olvd::hex32;
using olvd::host_polls_link;
using olvd::ok;
constexpr const char* kMacTest = "tolv_fed_olvd_run_mac_loopback_test";
constexpr u32 kAqmAllQueues = 0xFF;

template <class... A>
void error(unsigned msg, A... args) {
  olvd::trace(brenn_msgs, msg, VTLOG_ERROR, args...);
}
template <class... A>
void notice(unsigned msg, A... args) {
  olvd::trace(brenn_msgs, msg, VTLOG_NOTICE, args...);
}


// The EPF fill enable read from the port under test.
u32 g_epf_fill = 0;

using olvd::cmd_result;
using olvd::port_command;
using olvd::send_value;
using namespace olvd::brenn_cmds;

class mac_loopback_test {
 public:
  mac_loopback_test(u64 if_id, u32 count, u32 timeout) : if_id_(if_id), count_(count), timeout_(timeout) {}

  u32 run() {
    notice(MSG_BEGIN, kMacTest);
    notice(MSG_ARGS, kMacTest, ull(if_id_), int(count_), int(timeout_));
    olvd::read_loop_counters(if_id_, &frames_before_, &rx_before_);
    if (al_ifm_vec[0](if_id_, &inst_) != 0) {
      error(MSG_NO_ASIC, kMacTest, ull(if_id_));
      return 0;
    }
    if (al_ifm_vec[1](if_id_, &asic_port_) != 0) {
      error(MSG_NO_PORT, kMacTest, ull(if_id_), int(inst_), int(asic_port_));
      return 0;
    }
    if (u32 rc = fed_ifm_get_local_port_number(if_id_, &lpn_)) {
      error(MSG_NO_LPN, kMacTest, ull(if_id_), int(inst_), int(asic_port_), int(rc));
      return 0;
    }
    if (fed_ifm_is_port_active(lpn_) == 0) {
      notice(MSG_INACTIVE, kMacTest, int(lpn_));
      return 1;
    }
    void* l3_le = nullptr;
    if (fed_ifm_get_le(if_id_, &le_, &l3_le) != 0) {
      error(MSG_NO_LE, kMacTest);
      return 0;
    }
    link_answer_ = fed_pm_is_link_up(if_id_, &link_);
    if (link_answer_ != 0 && link_answer_ != olvd::kLinkAnswerVlan0) {
      error(MSG_LINK_FAILED, kMacTest, int(inst_), int(asic_port_));
      return 0;
    }
    const fed_port_ctx* ctx = olvd::port_context(lpn_);
    if (!ctx) {
      error(MSG_CTX_NULL, kMacTest, int(lpn_));
      return 0;
    }
    if (!ctx->asic_port_obj) {
      error(MSG_OBJ_NULL, kMacTest, int(lpn_));
      return 0;
    }
    mac_obj_ = ctx->asic_port_obj->mac_obj;
    mac_port_ = ctx->mac_port;
    at_ = olvd::locate(inst_);
    if (!tev_nif_pma_rate || tev_nif_pma_rate(at_.asic, at_.core, 0, mac_port_, &rate_, 0, 0) != ERR_ASIC_SW_OK) {
      error(MSG_GET_PMA, kMacTest, int(inst_), int(asic_port_));
      return 0;
    }
    if (link_ == 0) {
      tolv_fed_olvd_save_port_le(le_);
      olvd::brenn_restore_pma_rate(lpn_, inst_, asic_port_, mac_port_, 0, rate_);
    }
    if (!block_spanning_tree() || !enable_mac()) return restore_rate_and(0);
    zt_msleep(10);
    if (u32 rc = prepare_drain(); rc != kDrainReady) return rc;
    if (!loopback(1)) return 0;
    tolv_fed_olvd_init();
    return clean_up(loop_frames());
  }

 private:
  static constexpr u32 kDrainReady = 0xFFFFFFFF;

  u32 restore_rate_and(u32 outcome) {
    olvd::brenn_restore_pma_rate(lpn_, inst_, asic_port_, mac_port_, link_, rate_);
    return outcome;
  }

  bool block_spanning_tree() {
    return olvd::block_spanning_tree(if_id_, lpn_, le_, link_answer_, stp_, [this](olvd::stp_event e) {
      if (e == olvd::stp_event::vlan_query_failed) error(MSG_VLAN_FAILED, kMacTest, int(inst_), int(asic_port_), 1);
      if (e == olvd::stp_event::get_failed) error(MSG_GET_STP, kMacTest, int(inst_), int(asic_port_));
      if (e == olvd::stp_event::set_failed) error(MSG_SET_STP, kMacTest, int(inst_), int(asic_port_));
    });
  }

  bool enable_mac() {
    cmd_result r = port_command(mac_obj_, CMD_TX_ENABLE_GET, &tx_kept_);
    if (!r.ok()) {
      error(MSG_READ_TX, kMacTest, int(inst_), int(asic_port_), int(r.rr), int(r.rv));
      return false;
    }
    if (tx_kept_ == 0 && send_value(mac_obj_, CMD_TX_ENABLE_SET, 1).rv != 0) {
      error(MSG_SET_TX, kMacTest, int(inst_), int(asic_port_));
      return false;
    }
    if (port_command(mac_obj_, CMD_RX_ENABLE_GET, &rx_kept_).rv != 0) {
      error(MSG_READ_RX, kMacTest, int(inst_), int(asic_port_));
      return false;
    }
    if (rx_kept_ != 0) return true;
    r = send_value(mac_obj_, CMD_RX_ENABLE_SET, 1);
    if (!r.ok()) {
      error(MSG_SET_RX, kMacTest, int(inst_), int(asic_port_), int(r.rr), int(r.rv));
      return false;
    }
    return true;
  }

  // kDrainReady, or what the test answers.
  u32 prepare_drain() {
    // The command stores one byte: the rest of the word stays 0.
    cmd_result r = port_command(mac_obj_, CMD_WRKARND_RQD, &workaround_required_);
    if (!r.ok()) {
      error(MSG_WRKARND_RQD, kMacTest, int(inst_), int(asic_port_), int(r.rr), int(r.rv));
      return 0;
    }
    fed_pm_aqm_get_set_fillenable(if_id_, &aqm_saved_, 1);
    if (aqm_saved_ != kAqmAllQueues) {
      u32 all = kAqmAllQueues;
      fed_pm_aqm_get_set_fillenable(if_id_, &all, 0);
    }
    if (!workaround_applies()) return kDrainReady;
    r = port_command(mac_obj_, CMD_EPF_FILL_EN, &g_epf_fill);
    if (!r.ok()) {
      error(MSG_EPF, kMacTest, int(inst_), int(asic_port_), int(r.rr), int(r.rv));
      return r.rv;
    }
    r = send_value(mac_obj_, CMD_INSERT_WRKARND, 0);
    if (!r.ok()) {
      error(MSG_INSERT, kMacTest, int(inst_), int(asic_port_), int(r.rr), int(r.rv));
      return r.rv;
    }
    return kDrainReady;
  }

  bool workaround_applies() const { return workaround_required_ != 0 && link_ == 0; }

  bool loopback(u32 on) {
    const cmd_result r = send_value(mac_obj_, CMD_OLVD_LOOPBACK, on);
    if (r.ok()) return true;
    error(MSG_LOOPBACK, kMacTest, ull(if_id_), int(r.rr), int(r.rv));
    return false;
  }

  u32 loop_frames() {
    const olvd::frame_run run{if_id_, inst_, asic_port_, count_, timeout_, stp_.vlan0, frames_before_, rx_before_};
    return olvd::loop_frames(
        run,
        [this](u32 attempt) { error(MSG_RETRY, kMacTest, ull(if_id_), int(inst_), int(asic_port_), int(attempt)); },
        [this] { error(MSG_FAILED, kMacTest, ull(if_id_), int(inst_), int(asic_port_)); });
  }

  u32 clean_up(u32 outcome) {
    tolv_fed_olvd_packet_disable();
    notice(MSG_RESULT, outcome ? "Succeeded" : "Failed", ull(if_id_), int(inst_), int(asic_port_));
    if (!loopback(0)) return 0;
    if (link_ == 0) tolv_fed_olvd_restore_port_le(le_);
    if (!olvd::unblock_spanning_tree(stp_, le_)) error(MSG_SET_STP_BACK, kMacTest, int(inst_), int(asic_port_));
    if (tolv_fed_olvd_uninstall_mac_entry(olvd_l2handle, olvd_l3handle) == 0) error(MSG_UNINSTALL_MAC, kMacTest);
    postmac_installed = 0;
    restore_rate_and(0);
    if (!send_value(mac_obj_, CMD_TX_ENABLE_SET, tx_kept_).ok()) {
      error(MSG_RESTORE_TX, kMacTest, int(inst_), int(asic_port_));
      return restore_rate_and(0);
    }
    if (!send_value(mac_obj_, CMD_RX_ENABLE_SET, rx_kept_).ok()) {
      error(MSG_RESTORE_RX, kMacTest, int(inst_), int(asic_port_));
      return restore_rate_and(0);
    }
    fed_pm_aqm_get_set_fillenable(if_id_, &aqm_saved_, 0);
    if (workaround_applies() && !send_value(mac_obj_, CMD_REMOVE_WRKARND, g_epf_fill).ok())
      error(MSG_REMOVE, kMacTest, int(inst_), int(asic_port_));
    return outcome;
  }

  const u64 if_id_;
  const u32 count_;
  const u32 timeout_;
  u64 frames_before_ = 0;
  u64 rx_before_ = 0;
  u32 inst_ = 0;
  u32 asic_port_ = 0;
  u32 lpn_ = 0;
  void* le_ = nullptr;
  u32 link_answer_ = 0;
  u8 link_ = 0;
  void* mac_obj_ = nullptr;
  u32 mac_port_ = 0;
  olvd::asic_where at_;
  u32 rate_ = 0;
  olvd::stp_block stp_;
  u32 tx_kept_ = 0;
  u32 rx_kept_ = 0;
  u32 workaround_required_ = 0;
  u32 aqm_saved_ = 0;
};

}  // namespace

namespace olvd {

void brenn_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate) {
  if (skip || tolv_config_is_downlink_port(board(), lpn)) return;
  const asic_where at = locate(asic_inst);
  u32 value = rate;
  if (!tev_nif_pma_rate || tev_nif_pma_rate(at.asic, at.core, 0, mac_port, &value, 1, 0) != ERR_ASIC_SW_OK)
    error(MSG_SET_PMA, "restore_pma_rate", int(asic_inst), int(asic_port));
}

u32 brenn_mac_loopback(u64 if_id, u32 count, u32 timeout) {
  return mac_loopback_test(if_id, count, timeout).run();
}

cmd_result port_command(void* obj, u32 code, void* value) {
  cmd_result r;
  if (!dev_port_command) {
    r.rv = 1;
    return r;
  }
  dev_port_cmd_req req{code, value, &r.rr};
  r.rv = dev_port_command(obj, &req);
  return r;
}

cmd_result send_value(void* obj, u32 code, u32 value) { return port_command(obj, code, &value); }

void reset_brenn() {
  g_epf_fill = 0;
  reset_brenn_phy();
}

}  // namespace olvd
