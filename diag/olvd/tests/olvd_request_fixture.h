// Fixture of the tests that talk to the diagnostics framework: the daemon's
// connection is an IPC stand-in connection, the host's transmit events are
// kept, and a platform table whose port tests answer what the test sets.
#pragma once
#include <deque>
#include <optional>

#include "olvd_fixture.h"
#include "ztime_test.h"

class RequestTest : public OlvdTest {
 protected:
  RequestTest() {
    conn_ = lipc_test_connect(kNode);
    olvd_kit::set_default("fed_get_conn_handle", {.ret = olvd_kit::word(conn_)});
    keep_events();
    answers() = {};
    fed_olvd_vft = &table_;
  }

  // The host's transmit events: real records with a data area of the length
  // asked for.
  void keep_events() {
    olvd_kit::on("fed_ipc_alloc_tx_msg_event", [this](const olvd_kit::call& c, olvd_kit::answer& a) {
      events_.push_back({});
      events_.back().data = event_data_.emplace_back(c.args[0]).data();
      a.ret = olvd_kit::word(&events_.back());
    });
  }
  // Starts over with the daemon's connection and the platform table in place.
  void restart() {
    reset();
    conn_ = lipc_test_connect(kNode);
    olvd_kit::set_default("fed_get_conn_handle", {.ret = olvd_kit::word(conn_)});
    keep_events();
    answers() = {};
    fed_olvd_vft = &table_;
  }

  static constexpr const char* kNode = "/dev/verdosd_conn";

  // What the platform's port tests answer.
  struct port_answers {
    u32 mac = 1, phy = 1, tx = 1;
  };
  static port_answers& answers() {
    static port_answers a;
    return a;
  }

  // Handles one request as the framework delivers it.
  static void handle(u32 msg_id, u32 test_id, u32 port = 4, u32 slot = 1, u32 cck = 0, int status = 0) {
    u8 bytes[OLVD_COMM_REQUEST_BYTES];
    olvd_comm_test_encode_request(msg_id, test_id, port, slot, cck, bytes);
    int decode = 0;
    olvd_test_request_message* msg = olvd_test_request_message_decode(bytes, sizeof bytes, &decode);
    if (status) decode = status;
    olvd_comm_olvd_test_request_message_handler(reinterpret_cast<void*>(0x5900), 7, 0, msg, &decode);
  }

  // What went out on the connection, decoded.
  static std::vector<olvd_comm_sent> sent() {
    std::vector<std::vector<uint8_t>> raw;
    lipc_test_sent(&raw);
    std::vector<olvd_comm_sent> out;
    for (const auto& bytes : raw) {
      olvd_comm_sent m{};
      EXPECT_EQ(olvd_comm_test_decode_sent(bytes.data(), static_cast<uint32_t>(bytes.size()), &m), 0);
      out.push_back(m);
    }
    return out;
  }
  // The results handed to the host as transmit events, decoded.
  std::vector<olvd_comm_sent> events_sent() const {
    std::vector<olvd_comm_sent> out;
    for (const auto& c : olvd_kit::calls("fed_olvd_chan_tx")) {
      const auto* event = reinterpret_cast<const fed_ipc_tx_msg_event*>(static_cast<uintptr_t>(c.args[0]));
      olvd_comm_sent m{};
      EXPECT_EQ(olvd_comm_test_decode_sent(event->data, olvd_comm_sent_bytes(), &m), 0);
      out.push_back(m);
    }
    return out;
  }
  static uint32_t olvd_comm_sent_bytes() { return 16; }

  // Nothing leaked or released twice.
  static void expect_released() {
    EXPECT_EQ(olvd_comm_test_live_messages(), 0);
    EXPECT_EQ(olvd_comm_test_bad_destroys(), 0u);
    EXPECT_EQ(lipc_test_live_buffers(), 0);
  }

  lipc_conn* conn_ = nullptr;
  std::deque<fed_ipc_tx_msg_event> events_;
  std::deque<std::vector<u8>> event_data_;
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
