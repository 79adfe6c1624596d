// Fixture of the MAC port command tests: a linked port of the network-port
// fixture, requests sent through dev_port_command, and the fake driver's
// calls written as "name(args after ASIC and core)", a pointer argument as
// "*" and the word (or byte) it pointed at.
#pragma once
#include <cstring>
#include <string>

#include "bsp_board_config.h"
#include "fake_steps.h"
#include "nif_fixture.h"
#include "nif_mac_cmd.h"
#include "tolv_config_test.h"

constexpr u32 kUntouched = 0xEEEEu;  // an out word the command left alone
constexpr u32 kFakeStatus = 0x44;    // raw 0x44, mapped 7

class MacCommand : public NifPort {
 protected:
  void SetUp() override {
    NifPort::SetUp();
    use_boards(nullptr);
  }
  // A linked port (see NifPort::port) with the fake's log and the traces
  // of its creation cleared.
  dev_port_mac_rec& linked(u32 mode, u32 mac_port, u32 lane, u32 profile, u32 kind = 0) {
    dev_port_mac_rec& m = port(mode, mac_port, lane, profile, kind);
    fake_tev::reset();
    vtlog_clear();
    return m;
  }
  // Sends the request; the out word starts as kUntouched.
  u32 send(dev_port_mac_rec& m, u32 code, void* in) {
    out = kUntouched;
    dev_port_cmd_req req{code, in, &out};
    return dev_port_command(&m, &req);
  }
  u32 send(dev_port_mac_rec& m, u32 code, u32 value) {
    word = value;
    return send(m, code, &word);
  }
  // Every call of the fake since the last reset, written out.
  static std::vector<std::string> said() { return fake_steps::written(); }
  static std::string said(const fake_tev::call& c) { return fake_steps::written(c); }
  // The texts of the traces since the last clear.
  static names texts() {
    names out;
    for (const VtlogRecord& r : vtlog_records()) out.push_back(r.text);
    return out;
  }
  // The SerDes calls of the link logic, answered from these members.
  void use_link_calls() {
    self_ = this;
    static const nif::link_calls calls = {
        [](u32 profile, u32, u32, u32 lane, u32) -> u32 {
          self_->tunes.push_back(std::to_string(profile) + ":" + std::to_string(lane));
          return self_->tune;
        },
        [](u32, u32, u32, u32 lane, u32) -> u32 {
          self_->retunes.push_back(lane);
          return 0;
        }};
    nif::set_link_calls_for_tests(&calls);
    // The partner's restart: its lane set-ups are counted.
    static const nif::serdes_calls serdes = {[](u32, u32, u32) { return 0u; }, [](u32) { return 0u; },
                                             [](u32, u32, u32, u16, u32, u32, u32, u32, dev_port_si_params*) {
                                               ++self_->lane_setups;
                                               return 0u;
                                             },
                                             [](u32, u32, u32, u32, u32) { return 0u; }};
    nif::set_serdes_calls_for_tests(&serdes);
  }
  void TearDown() override {
    nif::set_link_calls_for_tests(nullptr);
    tolv_config_test_reset();
    NifPort::TearDown();
  }
  u32 out = kUntouched;
  u32 word = 0;
  u32 tune = 0;
  std::vector<std::string> tunes;
  std::vector<u32> retunes;
  unsigned lane_setups = 0;
  static inline MacCommand* self_ = nullptr;
};
