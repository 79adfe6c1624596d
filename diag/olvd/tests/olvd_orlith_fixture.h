// Fixture of the orlith port tests: a board with one port of each kind the
// tests tell apart (LPN 1 a plain NIF port), each with its port context and
// port objects; the transceiver library's port commands logged with the
// host's calls, and the MAC's values (PMA rate, enables, loopback) and the
// host's AQM fill enable kept as state that reads answer and writes change.
#pragma once
#include <array>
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
  static constexpr u16 kMondrelBoard = 129;
  static constexpr u64 kIf = 0x1000;
  static constexpr u32 kMacPort = 3;
  static constexpr u32 kMacIndex = 5;
  // The ports by kind; LPN 1 is the host's default answer.
  enum : u32 {
    kLpn = 1,
    kNru,
    kDownlink,
    kPolled,
    kFruUplink,
    kMondrelSlave,  // on the FRU uplink's QSFP, with a FRU id of its own
    kKr,
    kDirectDrive,
    kKind4,
    kKind7,
  };
  static constexpr u8 kPorts = kKind7;
  // The uplink modules in the last of two FRU slots, by FRU id: the FRU
  // uplink's, the mondrel slave's half, and two the FRU uplink may carry
  // instead (without a pluggable port, and without a speed).
  static constexpr u8 kFruSlots = 2;
  static constexpr u16 kFruId = 40;
  static constexpr u16 kSlaveFruId = 41;
  static constexpr u16 kFixedFruId = 42;
  static constexpr u16 kNoSpeedFruId = 43;
  static constexpr u16 kFruSpeed = 5;
  static constexpr u16 kSlaveSpeed = 6;
  static constexpr u16 kSpeedNoPluggable = 62;

  explicit OrlithTest(u16 board_id = kBoard) {
    board_ = &boards_.add(board_id, 1, kPorts);
    for (u8 i = 0; i < kPorts; ++i) board_->ports[i].nif = 1;
    port_config(kNru).nif = 0;
    port_config(kDownlink).downlink = 1;
    port_config(kKr).phy_slot_0.phy_driver_group_type = 15;
    port_config(kDirectDrive).phy_slot_0.direct_drive = 1;
    for (u32 lpn : {kFruUplink, kMondrelSlave}) {
      port_config(lpn).fruable = 1;
      port_config(lpn).qsfp_master_port = kFruUplink;
    }
    port_config(kMondrelSlave).slave_fru_id = kSlaveFruId;
    boards_.add_module_type(*board_, kFruSlots, kFruId, {{kFruUplink, kFruSpeed}});
    boards_.add_module_type(*board_, kFruSlots, kSlaveFruId, {{kMondrelSlave, kSlaveSpeed}});
    boards_.add_module_type(*board_, kFruSlots, kFixedFruId, {{kFruUplink, kSpeedNoPluggable}});
    boards_.add_module_type(*board_, kFruSlots, kNoSpeedFruId, {{kFruUplink, 0xFFFF}});
    boards_.install(board_id);
    fed_olvd_vft_init(19, 0);
    for (u32 lpn = 1; lpn <= kPorts; ++lpn) {
      test_port& p = ports_[lpn];
      p.obj.mac_obj = &p.mac;
      p.obj.serdes_obj = &p.serdes;
      p.ctx.lpn = static_cast<u8>(lpn);
      p.ctx.asic_port_obj = &p.obj;
      p.ctx.mac_port = static_cast<u8>(lpn == kLpn ? kMacPort : 10 + lpn);
      p.ctx.mac_index = static_cast<u8>(lpn == kLpn ? kMacIndex : 20 + lpn);
    }
    ports_[kFruUplink].ctx.uplink_module = &uplink_module_;
    ports_[kMondrelSlave].ctx.uplink_module = &uplink_module_;
    ports_[kKind4].ctx.port_kind = FED_PORT_KIND_NO_RX_UPDATE;
    ports_[kKind7].ctx.port_kind = FED_PORT_KIND_NO_RX;
    xcvr_test_set_port_backend(&kXcvr, this);
    install_fakes();
  }
  ~OrlithTest() override { xcvr_test_set_port_backend(nullptr, nullptr); }

  // Forgets the host's calls and scripts and the fake values, and starts the
  // fakes again (a second run in one test).
  void restart_fakes() {
    olvd_kit::reset();
    values_.clear();
    writes_.clear();
    vtlog_clear();
    install_fakes();
  }

  // The fakes started again with that port under test (a run per table row).
  void restart_on(u32 lpn) {
    restart_fakes();
    use_port(lpn);
  }

  // The host answers the port's LPN for the interface under test.
  void use_port(u32 lpn) {
    under_test_ = lpn;
    olvd_kit::set_default("fed_ifm_get_local_port_number", {0, {lpn}});
  }
  bsp_port_config& port_config(u32 lpn = kLpn) { return board_->ports[lpn - 1]; }
  fed_port_ctx& ctx(u32 lpn) { return ports_[lpn].ctx; }

 private:
  void install_fakes() {
    for (u32 lpn = 1; lpn <= kPorts; ++lpn) virtual_port_context[lpn].port_ctx = &ports_[lpn].ctx;
    virtual_port_context[kFruUplink].fru_id = kFruId;
    virtual_port_context[kMondrelSlave].fru_id = kFruId;  // the QSFP's master module
    poll_link_status_arr[kPolled].host_polls_link = 1;
    if (under_test_ != kLpn) use_port(under_test_);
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

  // A port's context and objects.
  struct test_port {
    fed_port_ctx ctx{};
    fed_asic_port_obj obj{};
    int mac = 0;
    int serdes = 0;
  };
  std::array<test_port, kPorts + 1> ports_{};  // by LPN
  // LPN 1's.
  fed_port_ctx& ctx_ = ports_[kLpn].ctx;
  fed_asic_port_obj& asic_port_obj_ = ports_[kLpn].obj;
  int& mac_obj_ = ports_[kLpn].mac;
  int uplink_module_ = 0;
  u32 under_test_ = kLpn;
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
  void keep_value(const std::string& op, size_t value_arg, size_t flag_arg, int width,
                  bool inverted = false) {
    olvd_kit::on(
        op, [this, op, value_arg, flag_arg, width, inverted](const olvd_kit::call& c, olvd_kit::answer& a) {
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
    EXPECT_EQ(mac_handle, &self->ports_[self->under_test_].mac);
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
