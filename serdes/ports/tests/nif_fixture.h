// Fixture of the network-port tests: the fake driver, a virtual clock and
// the trace store fresh per test, and a MAC object linked to its SerDes
// object, both made through the generic port API.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bsp_board_config.h"
#include "case_objects.h"
#include "dev_port_nif.h"
#include "devobj_test.h"
#include "dp_kit.h"
#include "fake_steps.h"
#include "fake_tev.h"
#include "nif_port.h"
#include "platformapi_test.h"
#include "tolv_config_test.h"
#include "vtlog_capture.h"
#include "ztime_test.h"

using names = std::vector<std::string>;

class NifPort : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh();
    ztime_test_install(0);
  }
  void TearDown() override {
    objects_.cleanup();
    ztime_test_uninstall();
    fresh();
  }
  static void fresh() {
    fake_tev::reset();
    devobj_test_reset();
    platformapi_test_reset();
    dp::reset_for_tests();
    nif::set_serdes_calls_for_tests(nullptr);
    vtlog_clear();
  }
  void* create(u32 type) { return objects_.create(type); }
  // A MAC object of the mode on ASIC 0, core 0, initialised, with its
  // SerDes object (lane and profile as given) linked.
  dev_port_mac_rec& port(u32 mode, u32 mac_port, u32 lane, u32 profile, u32 kind = 0) {
    dev_port_mac_cfg cfg{};
    cfg.word[1] = mac_port;
    cfg.word[4] = kind;
    cfg.word[8] = mode;
    cfg.word[11] = 3;       // RX pause reaction mode
    cfg.word[19] = 0x1207;  // EPF FIFO context
    void* mac = create(DEV_PORT_TYPE_MAC);
    EXPECT_EQ(dev_port_init(mac, &cfg), DEV_PORT_OK);
    void* serdes = create(DEV_PORT_TYPE_SERDES);
    dev_attach(serdes, 0, 0, 0);
    dev_port_serdes_rec& s = nif::serdes_of(serdes);
    s.lane = lane;
    s.profile = profile;
    s.port_mode = mode;
    s.nug_instance = lane / 8;
    dev_port_mac_serdes_link(mac, serdes);
    return nif::mac_of(mac);
  }
  // The driver calls since the last reset, without their "tev_" prefix.
  static names calls() { return fake_steps::calls(); }
  // The call after `skipped` calls of the operation (named with or without
  // "tev_") fails.
  static void fail(std::string op, unsigned skipped = 0, u32 status = ERR_ASIC_SW_REG_INVALID) {
    fake_steps::fail(std::move(op), skipped, status);
  }
  // Every call of the operation answers with the outputs the effect writes.
  static void always(const std::string& op, unsigned times,
                     std::function<void(const fake_tev::call&)> effect) {
    for (unsigned i = 0; i < times; ++i) fake_tev::script(op, {0, effect});
  }
  // Fails each driver call of a run in turn, up to the first call whose
  // name begins with `not_after`: the run answers the mapped status and makes
  // no call after the failing one. Each run starts fresh.
  template <typename Run>
  void fails_at_each_step(Run run, const std::string& not_after) {
    fake_steps::fails_at_each_step(fresh, run, not_after);
  }
  CaseObjects objects_{dev_port_create, dev_port_cleanup};

  // The board configuration holds the one board given (or none); no
  // board-support library is loaded.
  void use_boards(const bsp_board_config* board) {
    std::memset(boards_, 0, sizeof boards_);
    if (board) boards_[0] = *board;
    boards_[board ? 1 : 0].board_id = BSP_BOARD_ID_END;
    end_.board_id = BSP_BOARD_ID_END;
    card_.card_type = BSP_PTP_CARD_TYPE_END;
    const tolv_test_tables tables = {boards_, board ? 2u : 1u, &end_, 1, &end_, 1, &card_, 1};
    tolv_config_test_use_tables(&tables);
  }
  bsp_board_config boards_[2];
  bsp_board_config end_{};
  ptp_lc_desc card_{};
};

// Lists joined, for golden call logs built from pieces.
inline names operator+(names a, const names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline names repeat(const names& piece, unsigned n) {
  names out;
  for (unsigned i = 0; i < n; ++i) out = out + piece;
  return out;
}
