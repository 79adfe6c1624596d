// Test requests of the framework, their results, the registration and the
// send with its retry, against the message, IPC and host stand-ins.
#include <functional>
#include <string>

#include "olvd_kit_board.h"
#include "olvd_request_fixture.h"
#include "platformapi_fwd_test.h"
#include "zos_test.h"

namespace {

using olvd_kit::call;

// A result reduced to its message id, test id and code. The defaulted == lets whole vectors be
// compared, and operator<< prints a row when a comparison fails.
struct Sent {
  u32 msg_id, test_id, code;
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "(" << s.msg_id << ", " << s.test_id << ", " << s.code << ")";
}
// Checks that each sent message is a result, then keeps only the three fields that Sent compares.
std::vector<Sent> results(const std::vector<olvd_comm_sent>& sent) {
  std::vector<Sent> out;
  for (const olvd_comm_sent& m : sent) {
    EXPECT_EQ(m.kind, u32{OLVD_COMM_RESULT});
    out.push_back({m.msg_id, m.test_id, m.test_result});
  }
  return out;
}

// The codes follow the rows. A platform answer of 1 is sent as 2 and an answer of 2 as 0. For
// example, L2M with cck 2 answers 2, so the code is 0, while L3M with cck 1 gives 2. A PHY answer
// of 1 starts a run and sends nothing now, except on mireth, where it is answered 2. A PHY answer
// of 0 or any number other than 1, 2 and 3 is sent as 1. An unknown port or a failed mapping is
// also 1.
TEST_F(RequestTest, EachRequestIsAnsweredByItsTestsOutcome) {
  struct Row {
    const char* name;
    std::function<void()> setup;
    u32 test_id;
    std::vector<Sent> expected;  // for message id 40
  };
  const Row rows[] = {
      {"undecodable", [] {}, 1, {{0, 0, 1}}},
      {"id 3 runs nothing", [] {}, 3, {{40, 3, 1}}},
      {"id 19 runs nothing", [] {}, 19, {{40, 19, 1}}},
      {"MAC passed", [] {}, 1, {{40, 1, 2}}},
      {"MAC answering 2", [] { answers().mac = 2; }, 1, {{40, 1, 0}}},
      {"MAC port unknown: failed",
       [] { olvd_kit::script("fed_ifm_map_local_port_number_to_ifid", {.ret = 2}); },
       1,
       {{40, 1, 1}}},
      {"PHY port unknown: failed",
       [] { olvd_kit::script("fed_ifm_map_local_port_number_to_ifid", {.ret = 2}); },
       2,
       {{40, 2, 1}}},
      {"TX port unknown: failed",
       [] { olvd_kit::script("fed_ifm_map_local_port_number_to_ifid", {.ret = 2}); },
       11,
       {{40, 11, 1}}},
      {"MAC mapping failed",
       [] { olvd_kit::script("fed_ifm_map_local_port_number_to_ifid", {.ret = 5}); },
       1,
       {{40, 1, 1}}},
      {"PHY 0", [] { answers().phy = 0; }, 2, {{40, 2, 1}}},
      {"PHY 1 started: answered later", [] {}, 2, {}},
      {"PHY 1 on mireth", [] { syshw_test_set_mireth(1); }, 2, {{40, 2, 2}}},
      {"PHY 2 not tested", [] { answers().phy = 2; }, 2, {{40, 2, 2}}},
      {"PHY 3 without PHY", [] { answers().phy = 3; }, 2, {{40, 2, 2}}},
      {"PHY error number 5", [] { answers().phy = 5; }, 2, {{40, 2, 1}}},
      {"PHY error number 22", [] { answers().phy = 22; }, 2, {{40, 2, 1}}},
      {"PHY 2 on mireth",
       [] {
         answers().phy = 2;
         syshw_test_set_mireth(1);
       },
       2,
       {{40, 2, 2}}},
      {"TX monitoring failed", [] { answers().tx = 0; }, 11, {{40, 11, 1}}},
      {"scratch registers", [] {}, 7, {{40, 7, 2}}},
      {"L2M outcome 2", [] {}, 17, {{40, 17, 0}}},
      {"L3M outcome 1", [] {}, 18, {{40, 18, 2}}},
      {"MACsec started: answered later", [] {}, 9, {}},
      {"MACsec setup failed",
       [] { olvd_kit::script("fed_macsec_test_setup", {.ret = u64(-1)}); },
       9,
       {{40, 9, 1}}},
      {"MACsec port unknown",
       [] { olvd_kit::script("fed_ifm_map_local_port_number_to_ifid", {.ret = 2}); },
       9,
       {{40, 9, 1}}},
  };
  for (const Row& r : rows) {
    restart();
    fed_evctx = reinterpret_cast<void*>(0x7000);
    VirtualClock clock;
    r.setup();
    u32 cck = r.test_id == 17 ? 2 : 1;
    // EINVAL replaces the decode status for the "undecodable" row. Its answer then carries message
    // id 0 and test id 0 with code 1.
    handle(40, r.test_id, 4, 1, cck, std::string(r.name) == "undecodable" ? EINVAL : 0);
    EXPECT_EQ(results(sent()), r.expected) << r.name;
    // After every row, no port is left marked, the request is destroyed exactly once, and no
    // message or IPC buffer is leaked.
    EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0) << r.name;
    EXPECT_EQ(olvd_comm_test_request_destroys(), 1u) << r.name;
    expect_released();
  }
}

// A board without diagnostics answers every port test at once; its PHY
// loopback fails, as it neither runs nor starts.
TEST_F(RequestTest, StubBoardAnswersEachPortTestOnce) {
  // With the stub table, MAC and TX answer 2 and PHY answers 1 at once. No run starts, so no
  // transmit event is sent later.
  fed_olvd_get_stub_vft(&fed_olvd_vft);
  handle(50, 1);
  handle(51, 2);
  handle(52, 11);
  EXPECT_EQ(results_of(50), std::vector<u32>{2});
  EXPECT_EQ(results_of(51), std::vector<u32>{1});
  EXPECT_EQ(results_of(52), std::vector<u32>{2});
  EXPECT_TRUE(events_sent().empty());
}

TEST_F(RequestTest, PortTestsMarkThePortWhileTheyRun) {
  // The MAC test returns the port mark it sees while running. Port 6 is marked as 7, the same
  // number passed to the port mapping. Since 7 is neither 1 nor 2, the request is answered 1.
  table_.run_mac_loopback_test = [](u64, u32, u32) -> u32 {
    return tolv_fed_olvd_checkif_test_in_progress();
  };
  handle(1, 1, 6);
  ASSERT_EQ(results(sent()).size(), 1u);
  EXPECT_EQ(results(sent())[0].code, 1u) << "flag 7 is no outcome of 1";
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_map_local_port_number_to_ifid"),
            (std::vector<call>{{"fed_ifm_map_local_port_number_to_ifid", {7}}}));
}

TEST_F(RequestTest, WithoutSwitchingArchitectureTheSlotAndPortResolveTheInterface) {
  // Without a switching architecture the interface comes from the slot and port. Slot 3 and port 2
  // map as (3, 3), again with the port plus one.
  platform_test_set_switching_architecture(0);
  handle(5, 11, 2, 3);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_map_port_to_ifid"),
            (std::vector<call>{{"fed_ifm_map_port_to_ifid", {3, 3}}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "FED-OLVD: test_id DARNEL_OLVD_TEST_TX_MONITORING Slot: 3, Port: 3, if_id: 4096"));
  // The mapping fails with 2 and reports 0x2a, so the PHY request traces that interface as not
  // found and is answered 1.
  olvd_kit::script("fed_ifm_map_port_to_ifid", {.ret = 2, .outs = {0x2a}});
  handle(6, 2, 2, 3);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE,
                           "DARNEL_OLVD_TEST_PHY_LOOPBACK could not find if_id 0x2a No such interface"));
  EXPECT_EQ(results(sent()), (std::vector<Sent>{{5, 11, 2}, {6, 2, 1}}));
}

TEST_F(RequestTest, LaterResultCarriesTheSavedIdsOfTheLastRequest) {
  // The PHY run is started, so this request gets no answer now. The saved ids are 40 and 2.
  handle(40, 2);  // started: nothing sent now
  EXPECT_TRUE(sent().empty());
  // A late result of 1 is sent with code 2 as a transmit event, using the ids saved from the last
  // request.
  fed_olvd_timer_send_response(1);
  // Even a request answered at once overwrites the saved ids. The late result of 0 therefore goes
  // out as (41, 3, 1) and traces the loopback failure.
  handle(41, 3);  // a newer request before the next late result
  fed_olvd_timer_send_response(0);
  EXPECT_EQ(results(events_sent()), (std::vector<Sent>{{40, 2, 2}, {41, 3, 1}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Olvd loopback failed."));
  expect_released();
}

// Each row breaks one step of the late result. The transmit event is freed only when it was
// allocated, which is in the marshal and channel rows.
TEST_F(RequestTest, LaterResultFailuresReleaseWhatTheyHold) {
  struct Row {
    const char* name;
    std::function<void()> fail;
    const char* trace;
    size_t frees;
  };
  const Row rows[] = {
      {"no handle", [] { olvd_kit::script("fed_get_conn_tdlh", {.ret = 0}); }, "OLVD: NULL TDLH handler", 0},
      {"message", [] { selva_test_fail_tag("olvd_test_result_message", 1); },
       "Failed to create OLVD response msg", 0},
      {"event", [] { olvd_kit::on("fed_ipc_alloc_tx_msg_event", nullptr); }, "OLVD ipc msg alloc failed", 0},
      {"marshal", [] { olvd_comm_test_fail(OLVD_COMM_OP_MARSHAL, EIO); }, "Failed to marshal tx msg", 1},
      {"channel", [] { olvd_kit::script("fed_olvd_chan_tx", {.ret = 1}); }, "fed_verdosd_chan_tx: failed", 1},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    olvd_kit::reset();
    RequestTest::answers() = {};
    // Re-installs the transmit-event handler, since the "event" row removes it. The marshal
    // failure is then set to 0, so an earlier row's EIO does not carry into later rows.
    keep_events();
    olvd_comm_test_fail(OLVD_COMM_OP_MARSHAL, 0);
    r.fail();
    fed_olvd_timer_send_response(1);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.name;
    EXPECT_EQ(olvd_kit::calls("fed_ipc_free_tx_msg_event").size(), r.frees) << r.name;
    expect_released();
  }
}

TEST_F(RequestTest, ResultFailuresReleaseWhatTheyHoldOnce) {
  struct Row {
    const char* name;
    std::function<void()> fail;
    const char* trace;
  };
  const Row rows[] = {
      {"no handle", [] { olvd_kit::script("fed_get_conn_tdlh", {.ret = 0}); }, "OLVD: NULL TDLH handle"},
      {"message", [] { selva_test_fail_tag("olvd_test_result_message", 1); },
       "Failed to create olvd response msg"},
      {"buffer", [] { selva_test_fail_tag("lipc_buffer", 1); },
       "Failed to allocate buffer: Cannot allocate memory"},
      {"pack", [] { lipc_test_fail_pack(EMSGSIZE); }, "Failed to pack msg buffer: Message too long"},
      {"marshal", [] { olvd_comm_test_fail(OLVD_COMM_OP_MARSHAL, EIO); },
       "Failed to marshal tx msg: Input/output error"},
      {"no connection", [] { olvd_kit::script("fed_get_conn_handle", {.ret = 0}); },
       "Failed to send olvd response msg to verdosd: Invalid argument"},
      {"descriptor", [] { lipc_test_fail_filedesc(EBADF); }, "to verdosd: Bad file descriptor"},
      {"send", [] { lipc_test_script_send(EPIPE); }, "to verdosd: Broken pipe"},
  };
  for (const Row& r : rows) {
    restart();
    r.fail();
    // Test id 3 is answered at once. Each failure is traced with its error text, nothing reaches
    // the connection, and the request is still destroyed once.
    handle(8, 3);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.name;
    EXPECT_TRUE(sent().empty()) << r.name;
    EXPECT_EQ(olvd_comm_test_request_destroys(), 1u) << r.name;
    expect_released();
  }
}

// The rows trace how a send is retried. Errno 28 (full) is retried up to five sends: five failures
// give up with a trace, and after four the fifth send is delivered. Errno 11 (blocked) is not
// retried by sending. It either waits 250000 µs for a connection that never becomes writable and
// traces the failure, or flushes until a flush stops returning 11. A flush error such as 5 is
// traced as "Input/output error".
TEST_F(RequestTest, SendRetriesFullAndBlockedConnections) {
  struct Row {
    const char* name;
    std::vector<int> sends, flushes;
    bool writable;
    size_t delivered;
    unsigned tries, flush_calls;
    uint64_t waited_us;
    const char* trace;  // null: none
  };
  const Row rows[] = {
      {"five times full", {28, 28, 28, 28, 28}, {}, true, 0, 5, 0, 0, "to verdosd: No space left on device"},
      {"four times full", {28, 28, 28, 28}, {}, true, 1, 5, 0, 0, nullptr},
      {"blocked, never writable", {11}, {}, false, 0, 1, 0, 250000, "Resource temporarily unavailable"},
      {"blocked, flushed", {11}, {0}, true, 0, 1, 1, 0, nullptr},
      {"blocked, flush blocks twice", {11}, {11, 11, 0}, true, 0, 1, 3, 0, nullptr},
      {"full, then blocked", {28, 11}, {5}, true, 0, 2, 1, 0, "Input/output error"},
  };
  for (const Row& r : rows) {
    restart();
    zos_test::set_writable(kNode, r.writable);
    for (int rc : r.sends) lipc_test_script_send(rc);
    for (int rc : r.flushes) lipc_test_script_flush(rc);
    VirtualClock clock;
    handle(9, 3);
    EXPECT_EQ(sent().size(), r.delivered) << r.name;
    EXPECT_EQ(lipc_test_sends(), r.tries) << r.name;
    EXPECT_EQ(lipc_test_flushes(), r.flush_calls) << r.name;
    // The virtual clock advances only while waiting for writability, and only the never-writable
    // row waits.
    EXPECT_EQ(clock.now(), r.waited_us) << r.name;
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "Failed to send"), r.trace != nullptr) << r.name;
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.name;
    }
    expect_released();
  }
}

// The MBIST test sleeps 8 s on the virtual clock before it runs. On a board with MBIST mode 0, the
// self test is skipped and answered 2.
TEST_F(RequestTest, MbistWaitsEightSecondsFirst) {
  olvd_kit::boards boards;
  boards.add(300, 1, 4, 0);  // a board whose self test is skipped: passed
  boards.install(300);
  VirtualClock clock;
  handle(12, 6);
  EXPECT_EQ(clock.slept_us(), 8000000u);
  EXPECT_EQ(results(sent()), (std::vector<Sent>{{12, 6, 2}}));
}

TEST_F(RequestTest, RegistrationAnnouncesTheTestSet) {
  // For each of these board subtypes, registration sends one message: client id 1 and these eight
  // test ids, in this order.
  for (u32 subtype : {19u, 41u, 30u, 53u}) {
    restart();
    ASSERT_EQ(fed_olvd_vft_init(subtype, 0), 1u);
    fed_olvd_send_registration();
    const std::vector<olvd_comm_sent> out = sent();
    ASSERT_EQ(out.size(), 1u) << subtype;
    EXPECT_EQ(out[0].kind, u32{OLVD_COMM_CLIENT_REGISTER});
    EXPECT_EQ(out[0].client_id, 1u);
    EXPECT_EQ(out[0].test_set_count, 8u);
    EXPECT_EQ(std::vector<u32>(out[0].test_set, out[0].test_set + 8),
              (std::vector<u32>{6, 7, 1, 2, 9, 11, 17, 18}));
    expect_released();
  }
}

TEST_F(RequestTest, RegistrationFailuresAreTracedAndReleased) {
  struct Row {
    std::function<void()> fail;
    const char* trace;
  };
  const Row rows[] = {
      {[] { olvd_kit::script("fed_get_conn_tdlh", {.ret = 0}); }, "OLVD: NULL TDLH handle"},
      {[] { selva_test_fail_tag("olvd_client_register_message", 1); },
       "Memory alloc failed for client register message"},
      {[] { olvd_comm_test_fail(OLVD_COMM_OP_REGISTER_GET, EIO); }, "Failed to get msg for client register"},
      {[] { olvd_comm_test_fail(OLVD_COMM_OP_CLIENT_ID_SET, EIO); }, "Failed to set ID for client register"},
      {[] { olvd_comm_test_fail(OLVD_COMM_OP_TEST_SET_SET, EIO); }, "Failed to set test for client register"},
      {[] { selva_test_fail_tag("lipc_buffer", 1); }, "Failed to allocate buffer: Cannot allocate memory"},
      {[] { olvd_comm_test_fail(OLVD_COMM_OP_MARSHAL, EIO); },
       "Failed to marshal tx msg: Input/output error"},
      {[] { lipc_test_script_send(EPIPE); }, "Failed to send client register msg to verdosd: Broken pipe"},
  };
  // Each row fails one step of the registration. The failure is traced, nothing is sent, and
  // nothing is leaked.
  for (const Row& r : rows) {
    restart();
    r.fail();
    fed_olvd_send_registration_internal();
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.trace;
    EXPECT_TRUE(sent().empty()) << r.trace;
    expect_released();
  }
}

}  // namespace
