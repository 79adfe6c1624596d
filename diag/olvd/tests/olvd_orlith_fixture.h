// Fixture of the orlith port tests: an orlith board whose ports are NIF ports,
// one port context per test port, the transceiver library's port commands
// logged with the host's calls, and the MAC's values (PMA rate, enables,
// loopback) and the host's AQM fill enable kept as state that reads answer
// and writes change.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fed_olvd_port_ctx.h"
#include "olvd_fixture.h"
#include "olvd_kit_board.h"
#include "xcvr_test.h"

class OrlithTest : public OlvdTest {
 protected:
  static constexpr u16 kBoard = 7;
  static constexpr u8 kPorts = 8;
  static constexpr u32 kLpn = 1;  // the host's default answer
  static constexpr u64 kIf = 0x1000;
  static constexpr u32 kMacPort = 3;
  static constexpr u32 kMacIndex = 5;

  explicit OrlithTest(u16 board_id = kBoard) {
    board_ = &boards_.add(board_id, 1, kPorts);
    for (u8 i = 0; i < kPorts; ++i) board_->ports[i].nif = 1;
    boards_.install(board_id);
    fed_olvd_vft_init(19, 0);
    asic_port_obj_.mac_obj = &mac_obj_;
    ctx_.lpn = kLpn;
    ctx_.asic_port_obj = &asic_port_obj_;
    ctx_.mac_port = kMacPort;
    ctx_.mac_index = kMacIndex;
    virtual_port_context[kLpn].port_ctx = &ctx_;
    xcvr_test_set_port_backend(&kXcvr, this);
    install_fakes();
  }
  ~OrlithTest() override { xcvr_test_set_port_backend(nullptr, nullptr); }

  // Forgets the host's calls and scripts and the fake values, and starts the
  // fakes again (a second run in one test).
  void restart_fakes() {
    olvd_kit::reset();
    virtual_port_context[kLpn].port_ctx = &ctx_;
    values_.clear();
    writes_.clear();
    vtlog_clear();
    install_fakes();
  }

  void make_nru() { board_->ports[kLpn - 1].nif = 0; }
  void make_downlink(bool on) { board_->ports[kLpn - 1].downlink = on; }
  bsp_port_config& port_config() { return board_->ports[kLpn - 1]; }

 private:
  void install_fakes() {
    for (const char* op : {"tev_nif_pma_rate", "tev_nif_mac_tx_enable", "tev_nif_mac_rx_enable",
                           "tev_nif_autoneg_duplex_mode", "tev_nif_mac_transmit_ipg"})
      keep_value(op, 4, 5, 4);
    for (const char* op : {"tev_nif_kvrn_top_tx_pcs_slave_reset", "tev_nif_kvrn_top_rx_pcs_logic_reset"})
      keep_value(op, 3, 4, 1);
    keep_value("tev_nif_mac_olvdframe_loopback", 4, 5, 1);
    for (const char* op : {"tev_nru_pma_rate", "tev_nru_mac_tx_enable", "tev_nru_mac_rx_enable"})
      keep_value(op, 3, 4, 4);
    keep_value("tev_nru_mac_olvdframe_loopback", 3, 4, 0);
    keep_value("fed_pm_aqm_get_set_fillenable", 1, 2, 4, true);
  }

 protected:

  // A value of the fake MAC or host (0 until written).
  u32 value(const std::string& op) { return values_[op]; }
  void set_value(const std::string& op, u32 v) { values_[op] = v; }
  // The writes, in order, as (operation, value written).
  const std::vector<std::pair<std::string, u32>>& writes() const { return writes_; }
  // The transceiver commands, in order, as (code, value sent or answered).
  static std::vector<std::pair<u32, u64>> commands() {
    std::vector<std::pair<u32, u64>> out;
    for (const olvd_kit::call& c : olvd_kit::calls("xcvr_dev_port_command"))
      out.emplace_back(static_cast<u32>(c.args[1]), c.args[2]);
    return out;
  }
  // Names of the calls of the fakes that match any of the prefixes, in order.
  static std::vector<std::string> calls_of(std::initializer_list<std::string> prefixes) {
    std::vector<std::string> out;
    for (const std::string& n : host_calls())
      for (const std::string& p : prefixes)
        if (n.rfind(p, 0) == 0) {
          out.push_back(n);
          break;
        }
    return out;
  }
  // The counters the MAC loopback reads before and after the frames: the
  // diagnostic-frame counter and the receive counter.
  static void script_counters(u64 frames_before, u64 frames_after, u64 rx_before, u64 rx_after) {
    olvd_kit::script("al_olvd_get_frame_stats", {0, {frames_before, 0, 0}});
    olvd_kit::script("al_olvd_get_frame_stats", {0, {frames_after, 0, 0}});
    olvd_kit::script("al_read_stats_counter", {0, {0, rx_before}});
    olvd_kit::script("al_read_stats_counter", {0, {0, rx_after}});
  }

  fed_port_ctx ctx_{};
  fed_asic_port_obj asic_port_obj_{};
  int mac_obj_ = 0;
  // What command 26 answers (the drain-enable workaround is required), command
  // 53 (the EPF fill enable), and the error number of a command code (0: none).
  u8 workaround_required_ = 0;
  u32 epf_fill_ = 0;
  std::map<u32, u32> command_errors_;
  u32 start_if_port_answer_ = 0;
  // The PHY services: the loopback's answer, the CSR set-up's answer and the
  // module it reports, the previous 10G status, and whether the PHY-loopback
  // service signals when done.
  u32 phy_loopback_answer_ = 0;
  u32 csr_answer_ = 1;
  u32 csr_module_present_ = 0;
  u32 prev_10g_status_ = 0;
  bool service_signals_ = true;

 private:
  // Reads of `op` answer the kept value and writes keep it; the value travels
  // through argument value_arg (a pointer to `width` bytes, or the value itself
  // for width 0); argument flag_arg tells a write (or a read, when inverted).
  void keep_value(const std::string& op, size_t value_arg, size_t flag_arg, int width, bool inverted = false) {
    olvd_kit::on(op, [this, op, value_arg, flag_arg, width, inverted](const olvd_kit::call& c, olvd_kit::answer& a) {
      if (a.ret != 0) return;
      const bool write = (c.args[flag_arg] != 0) != inverted;
      void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(c.args[value_arg]));
      if (width == 0) {
        values_[op] = static_cast<u32>(c.args[value_arg]);
      } else if (write) {
        values_[op] = width == 1 ? *static_cast<u8*>(p) : *static_cast<u32*>(p);
      } else if (width == 1) {
        *static_cast<u8*>(p) = static_cast<u8>(values_[op]);
      } else {
        *static_cast<u32*>(p) = values_[op];
      }
      if (write) writes_.emplace_back(op, values_[op]);
    });
  }

  static u32 command(void* ctx, void* mac_handle, u32 code, void* value) {
    auto* self = static_cast<OrlithTest*>(ctx);
    EXPECT_EQ(mac_handle, &self->mac_obj_);
    u64 shown = 0;
    if (code == 26) {
      *static_cast<u8*>(value) = self->workaround_required_;
      shown = self->workaround_required_;
    } else if (code == 53) {
      *static_cast<u32*>(value) = self->epf_fill_;
      shown = self->epf_fill_;
    } else {
      shown = *static_cast<u32*>(value);
    }
    olvd_kit::take("xcvr_dev_port_command", {olvd_kit::word(mac_handle), code, shown}, 0, {});
    auto e = self->command_errors_.find(code);
    return e == self->command_errors_.end() ? 0 : e->second;
  }
  static u32 start_if_port(void* ctx, void* obj) {
    olvd_kit::take("xcvr_dev_port_asic_start_if_port", {olvd_kit::word(obj)}, 0, {});
    return static_cast<OrlithTest*>(ctx)->start_if_port_answer_;
  }
  static u32 set_phy_loopback(void* ctx, u32 lpn, u32 on) {
    olvd_kit::take("xcvr_post_set_phy_loopback", {lpn, on}, 0, {});
    return static_cast<OrlithTest*>(ctx)->phy_loopback_answer_;
  }
  static u32 csr_setup(void* ctx, u32 lpn, u32 present, u32* module_present) {
    auto* self = static_cast<OrlithTest*>(ctx);
    olvd_kit::take("xcvr_pluggable_olvd_csr_setup", {lpn, present}, 0, {});
    *module_present = self->csr_module_present_;
    return self->csr_answer_;
  }
  static u32 prev_10g_status(void* ctx, u32 lpn, u32* status) {
    olvd_kit::take("xcvr_post_get_module_prev_10G_Status", {lpn}, 0, {});
    *status = static_cast<OrlithTest*>(ctx)->prev_10g_status_;
    return 0;
  }
  // Runs on the service's thread, which holds olvd_lock.
  static u32 phylb_port(void* ctx, u32 lpn, u32 on) {
    olvd_kit::take(on ? "xcvr_olvd_phylb_enable_port" : "xcvr_olvd_phylb_disable_port", {lpn}, 0, {});
    return static_cast<OrlithTest*>(ctx)->service_signals_ ? 1 : 0;
  }
  static constexpr xcvr_port_backend kXcvr = {command,   start_if_port,   set_phy_loopback,
                                              csr_setup, prev_10g_status, phylb_port};

  olvd_kit::boards boards_;
  bsp_board_config* board_ = nullptr;
  std::map<std::string, u32> values_;
  std::vector<std::pair<std::string, u32>> writes_;
};
