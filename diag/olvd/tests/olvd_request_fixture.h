// Fixture of the tests that talk to the diagnostics framework: the peer's
// side of the conversation, and a platform table whose port tests answer what
// the test sets.
#pragma once
#include <deque>
#include <optional>

#include "olvd_fixture.h"
#include "olvd_peer.h"
#include "ztime_test.h"

class RequestTest : public OlvdTest, protected olvd_peer {
 protected:
  RequestTest() {
    answers() = {};
    fed_olvd_vft = &table_;
  }

  // Starts over with the daemon's connection and the platform table in place.
  void restart() {
    reset();
    connect();
    answers() = {};
    fed_olvd_vft = &table_;
  }

  // What the platform's port tests answer.
  struct port_answers {
    u32 mac = 1, phy = 1, tx = 1;
  };
  static port_answers& answers() {
    static port_answers a;
    return a;
  }

  // Nothing leaked or released twice.
  static void expect_released() {
    EXPECT_EQ(olvd_comm_test_live_messages(), 0);
    EXPECT_EQ(olvd_comm_test_bad_destroys(), 0u);
    EXPECT_EQ(lipc_test_live_buffers(), 0);
  }

  olvd_ops table_ = {
      .post_run_loopback_test = nullptr,
      .restore_pma_rate = nullptr,
      .run_mac_loopback_test = [](u64, u32, u32) { return answers().mac; },
      .run_phy_loopback_test = [](u64, u32, u32, u32) { return answers().phy; },
      .clean_phy_loopback_test = nullptr,
      .scratch_reg_test = [] { return 1u; },
      .is_supported = nullptr,
      .send_registration = fed_olvd_send_registration_internal,
      .packet_received = nullptr,
      .run_tx_monitoring_test = [](u64, u32, u32) { return answers().tx; },
      .consistency_check_l2m = [](u32 id) { return id; },
      .consistency_check_l3m = [](u32 id) { return id; },
  };
};
