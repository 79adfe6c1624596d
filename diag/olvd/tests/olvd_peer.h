// The diagnostics framework's side of the conversation: requests handed to
// the handler as the framework hands them, and the results the peer receives,
// at once on the daemon's connection (an IPC stand-in connection) or later
// through the host's transmit events, which are kept.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "lipc.h"
#include "lipc_test.h"
#include "olvd_comm.h"
#include "olvd_comm_test.h"
#include "olvd_internal.h"
#include "olvd_kit.h"

class olvd_peer {
 public:
  olvd_peer() { connect(); }

  // The daemon's connection in place and the host's transmit events kept;
  // again after the host stand-in was reset.
  void connect() {
    conn_ = lipc_test_connect(kNode);
    olvd_kit::set_default("fed_get_conn_handle", {.ret = olvd_kit::word(conn_)});
    keep_events();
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
  static std::vector<olvd_comm_sent> events_sent() {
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

  // The result codes the peer received for a request, at once and later.
  static std::vector<u32> results_of(u32 msg_id) {
    std::vector<u32> out;
    for (const auto& got : {sent(), events_sent()})
      for (const olvd_comm_sent& m : got)
        if (m.msg_id == msg_id) out.push_back(m.test_result);
    return out;
  }

  // The host ends a started loopback as it does: it reports the frames'
  // outcome through the result callback it was handed, then cleans up through
  // the clean-up callback. Nothing when it was handed none.
  static void host_completes(u64 if_id, u32 passed) {
    const auto handed = olvd_kit::calls("fed_olvd_packet_set_callback");
    if (handed.empty()) return;
    const olvd_kit::call& cb = handed.back();
    reinterpret_cast<fed_olvd_result_cb>(static_cast<uintptr_t>(cb.args[0]))(if_id, passed);
    reinterpret_cast<fed_olvd_clean_cb>(static_cast<uintptr_t>(cb.args[1]))(if_id);
  }

  static constexpr const char* kNode = "/dev/verdosd_conn";

 protected:
  lipc_conn* conn_ = nullptr;
  std::deque<fed_ipc_tx_msg_event> events_;
  std::deque<std::vector<u8>> event_data_;
};

// One request of a table: the host's answers the row sets, what the host's
// completion reports of a started run (-1: none comes), and the result codes
// the peer receives.
struct peer_row {
  const char* name;
  std::function<void()> spoil;
  int host_reports;
  std::vector<u32> codes;
};
// Hands each row's request of test_id to the handler under a message id of
// its own, after start() readied the host stand-in, and checks that the peer
// received exactly the row's codes, that no port is left marked, and then
// after() of the port.
inline void expect_peer_answers(olvd_peer& peer, u32 test_id, const std::vector<peer_row>& rows,
                                const std::function<void()>& start, const std::function<void()>& after) {
  u32 msg_id = 100;
  for (const peer_row& r : rows) {
    SCOPED_TRACE(r.name);
    start();
    peer.connect();
    r.spoil();
    olvd_peer::handle(++msg_id, test_id, 0);
    if (r.host_reports >= 0) olvd_peer::host_completes(0, static_cast<u32>(r.host_reports));
    EXPECT_EQ(olvd_peer::results_of(msg_id), r.codes);
    EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
    after();
  }
}

// Every call that put the PHY into loopback has its call that took it out.
inline void expect_phy_loopback_balanced() {
  std::vector<u64> on;
  for (const olvd_kit::call& c : olvd_kit::calls("xcvr_post_set_phy_loopback")) on.push_back(c.args[1]);
  EXPECT_EQ(std::count(on.begin(), on.end(), 1u), std::count(on.begin(), on.end(), 0u));
}
