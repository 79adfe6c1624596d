// Test requests of the diagnostics framework: decoding, the test each id runs,
// the result sent back on the daemon's connection (at once, or later for tests
// that finish in a callback or timer), the client registration, and the send
// with its bounded retry.
#include <sys/select.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "fed_selftest.h"
#include "lipc.h"
#include "olvd_comm.h"
#include "olvd_internal.h"
#include "platformapi_fwd.h"
#include "selva.h"
#include "syshw.h"
#include "tolv_config.h"
#include "zos.h"
#include "ztime.h"

namespace {

// clang-format off
#define REQUEST_MSGS(X)                                                                                       \
  X(MSG_GOT_REQUEST, "fed olvd got request id %d msg_id %d")                                                  \
  X(MSG_MAC_MAPPED, "FED-OLVD: slot_id: %d, Port: %d, if_id: %llu")                                           \
  X(MSG_PHY_MAPPED, "FED-OLVD: test_id DARNEL_OLVD_TEST_PHY_LOOPBACK slot_id: %d, Port: %d, if_id: %llu")     \
  X(MSG_TX_MAPPED, "FED-OLVD: test_id DARNEL_OLVD_TEST_TX_MONITORING Slot: %d, Port: %d, if_id: %llu")        \
  X(MSG_MAC_NOT_FOUND, "FED-OLVD: test_id DARNEL_OLVD_TEST_MAC_LOOPBACK could not find if_id 0x%llx No such interface") \
  X(MSG_PHY_NOT_FOUND, "FED-OLVD: test_id DARNEL_OLVD_TEST_PHY_LOOPBACK could not find if_id 0x%llx No such interface") \
  X(MSG_TX_NOT_FOUND, "FED-OLVD: test_id DARNEL_OLVD_TEST_TX_MONITORING could not find if_id 0x%llx No such interface") \
  X(MSG_L2M, "FED-OLVD: test_id DARNEL_OLVD_TEST_CONSISTENCY_L2Mctx_id:%d")                                   \
  X(MSG_L2M_RESULT, "FED-OLVD: L2M consistency check ret val %d")                                             \
  X(MSG_L3M, "FED-OLVD: test_id DARNEL_OLVD_TEST_CONSISTENCY_L3Mctx_id:%d")                                   \
  X(MSG_NULL_TDLH, "OLVD: NULL TDLH handle")                                                                  \
  X(MSG_SENDING, "Sending olvd response msg %d, test %d, result %d")                                          \
  X(MSG_CREATE_FAILED, "Failed to create olvd response msg")                                                  \
  X(MSG_ALLOC_FAILED, "Failed to allocate buffer: %s")                                                        \
  X(MSG_PACK_FAILED, "Failed to pack msg buffer: %s")                                                         \
  X(MSG_MARSHAL_FAILED, "Failed to marshal tx msg: %s")                                                       \
  X(MSG_SEND_FAILED, "Failed to send olvd response msg to verdosd: %s")                                       \
  X(MSG_ASYNC_NULL_TDLH, "OLVD: NULL TDLH handler")                                                           \
  X(MSG_ASYNC_CREATE_FAILED, "Failed to create OLVD response msg")                                            \
  X(MSG_ASYNC_PASSED, "Olvd loopback passed.")                                                                \
  X(MSG_ASYNC_FAILED, "Olvd loopback failed.")                                                                \
  X(MSG_EVENT_ALLOC_FAILED, "OLVD ipc msg alloc failed")                                                      \
  X(MSG_ASYNC_MARSHAL_FAILED, "Failed to marshal tx msg")                                                     \
  X(MSG_CHAN_TX_FAILED, "fed_verdosd_chan_tx: failed")                                                        \
  X(MSG_REGISTRATION, "fed send olvd registration  message")                                                  \
  X(MSG_REGISTER_CREATE_FAILED, "Memory alloc failed for client register message")                            \
  X(MSG_REGISTER_GET_FAILED, "Failed to get msg for client register")                                         \
  X(MSG_REGISTER_ID_FAILED, "Failed to set ID for client register")                                           \
  X(MSG_REGISTER_SET_FAILED, "Failed to set test for client register")                                        \
  X(MSG_REGISTER_SEND_FAILED, "Failed to send client register msg to verdosd: %s")
// clang-format on
VTLOG_MESSAGES(request_msgs, REQUEST_MSGS)

// The diagnostics daemon's connection of the host.
constexpr u32 kDaemonConnection = 9;
// This is the size of each IPC buffer pack_and_send allocates. The message is packed into it with
// its length passed as 16 bits.
constexpr u32 kIpcBufferBytes = 8192;
// This counts every lipc_send attempt, the first one included, while the connection keeps
// answering ENOSPC.
constexpr int kSendTries = 5;
// After any ENOSPC retries, an EAGAIN answer gets up to this many select waits, each one followed
// by a flush if the connection became writable.
constexpr int kBlockedRounds = 5;
// Each wait is 50 ms, so all five rounds together wait at most about 250 ms.
constexpr long kBlockedWaitUs = 50000;
constexpr u32 kMbistSettleMs = 8000;
// This id is written into the client register message.
constexpr u32 kClientId = 1;
// The tag is set before each message is created, so the message's allocations are attributed to
// this file.
constexpr const char* kCallSite = "olvd_request";

// Test ids of the framework.
enum : u32 {
  // These ids are both dispatched by kTests and advertised in fed_olvd_test_set.
  kMacLoopback = 1,
  kPhyLoopback = 2,
  kMbist = 6,
  kScratchReg = 7,
  kMacsec = 9,
  kTxMonitoring = 11,
  kConsistencyL2m = 17,
  kConsistencyL3m = 18,
};

struct request {
  // Of these fields, only msg_id and test_id are kept for a result sent later.
  u32 msg_id = 0, test_id = 0, port = 0, slot = 0, cck_ctx_id = 0;
};

// A test's outcome word (1 passed, 0 failed, 2 passed as far as the framework
// can tell), or none when the result follows later.
using outcome = std::optional<u32>;

// This forwards to olvd::trace with this file's message table.
void trace(unsigned msg, int level, auto... args) { olvd::trace(request_msgs, msg, level, args...); }

// The identity of the last decoded request, which a result sent later
// carries. The request thread writes it and the host's timer and packet
// threads read it, so both ids travel as one atomic word.
std::atomic<u64> g_saved_identity{0};

void save_identity(const request& r) {
  // msg_id goes into the high 32 bits and test_id into the low 32. For example, msg 5 with test 2
  // becomes 0x0000000500000002. The release store pairs with the acquire load in saved_identity.
  g_saved_identity.store(static_cast<u64>(r.msg_id) << 32 | r.test_id, std::memory_order_release);
}
// Only the two ids come back; port, slot and cck_ctx_id read as 0.
request saved_identity() {
  const u64 word = g_saved_identity.load(std::memory_order_acquire);
  request r;
  r.msg_id = static_cast<u32>(word >> 32);
  r.test_id = static_cast<u32>(word);
  return r;
}

// This maps an outcome word to the wire code. Passed (1) becomes 2, and 2 becomes 0. A failed
// outcome (0), or any other word, becomes 1.
u32 result_code(u32 outcome_word) {
  if (outcome_word == 1) return 2;
  return outcome_word == 2 ? 0 : 1;
}

// The port number is narrowed to eight bits, and 0 clears the flag.
void set_flag(u32 port_number) { tolv_fed_olvd_set_test_in_progress(static_cast<u8>(port_number)); }

// ---- Port tests: MAC and PHY loopback, transmit monitoring ----
struct port_test {
  unsigned mapped_msg;     // after mapping by slot and port
  unsigned not_found_msg;  // the interface manager does not know the port
  // The MAC and PHY tests set this; transmit monitoring does not.
  bool marks_port;         // sets the test-in-progress flag while it runs
  // The test returns its outcome, or none when a callback answers later.
  outcome (*run)(u64 if_id);
};

// Each port test runs one frame with a timeout argument of 0. The MAC and TX answers pass through
// unchanged as the outcome.
outcome run_mac(u64 if_id) { return tolv_fed_olvd_run_mac_loopback_test(if_id, 1, 0); }
outcome run_phy(u64 if_id) {
  switch (tolv_fed_olvd_run_phy_loopback_test(if_id, 1, 0, 0)) {
    case olvd::kPhyPassed:
      // Started: the completion callback answers, except on mireth where the
      // loopback ran to its end and passed.
      if (syshw_cpld_is_platform_mireth() == 0) return std::nullopt;
      return 1u;
    case olvd::kPhyNotTested:
    case olvd::kPhyDirectDrive:
      return 1u;  // a port the test does not apply to
    default:
      return 0u;  // failed, and any answer that is none of the loopback's
  }
}
outcome run_tx(u64 if_id) { return tolv_fed_olvd_run_tx_monitoring_test(if_id, 1, 0); }

constexpr port_test kMacTest{MSG_MAC_MAPPED, MSG_MAC_NOT_FOUND, true, run_mac};
constexpr port_test kPhyTest{MSG_PHY_MAPPED, MSG_PHY_NOT_FOUND, true, run_phy};
constexpr port_test kTxTest{MSG_TX_MAPPED, MSG_TX_NOT_FOUND, false, run_tx};

// The interface manager's answer when it does not know a port.
constexpr u32 kNoSuchInterface = 2;

outcome run_port_test(const port_test& t, const request& r) {
  // Request ports are 0-based and interface-manager ports 1-based, so port 0 becomes 1. The
  // test-in-progress flag is set before punt initialisation and mapping.
  const u32 port_number = r.port + 1;
  if (t.marks_port) set_flag(port_number);
  tolv_olvd_packet_punt_init();
  u64 if_id = 0;
  u32 mapped;
  // A switching architecture maps by LPN alone. Otherwise the slot and port, both narrowed to
  // eight bits, are mapped, and only that path traces the mapping.
  if (platform_get_switching_architecture() != 0) {
    mapped = fed_ifm_map_local_port_number_to_ifid(port_number, &if_id);
  } else {
    mapped = fed_ifm_map_port_to_ifid(static_cast<u8>(r.slot), static_cast<u8>(port_number), &if_id);
    trace(t.mapped_msg, VTLOG_DEBUG, r.slot & 0xFF, port_number & 0xFF,
          static_cast<unsigned long long>(if_id));
  }
  outcome result;
  if (mapped == kNoSuchInterface) {
    // No test ran on a port that does not exist: failed, never passed.
    trace(t.not_found_msg, VTLOG_NOTICE, static_cast<unsigned long long>(if_id));
    result = 0u;
  } else if (mapped != 0) {
    result = 0u;
  } else {
    result = t.run(if_id);
  }
  // The flag is cleared on every path, even when the PHY result is deferred.
  if (t.marks_port) set_flag(0);
  return result;
}

outcome mac_loopback(const request& r) { return run_port_test(kMacTest, r); }
outcome phy_loopback(const request& r) { return run_port_test(kPhyTest, r); }
outcome tx_monitoring(const request& r) { return run_port_test(kTxTest, r); }

// The board id is read before an 8-second wait. MBIST's return word then becomes the outcome.
outcome mbist(const request&) {
  const u16 board = tolv_config_get_my_board_id();
  zt_msleep(kMbistSettleMs);
  return tolv_run_mbist(board);
}

outcome scratch_reg(const request&) { return tolv_zemra_asic_scratch_reg_test(); }

// Unlike run_port_test, this always maps by LPN, ignores the slot and traces nothing. A failed
// mapping, or a start that returns 0, answers failed at once.
outcome macsec(const request& r) {
  const u32 port_number = r.port + 1;
  set_flag(port_number);
  tolv_olvd_packet_punt_init();
  u64 if_id = 0;
  const u32 mapped = fed_ifm_map_local_port_number_to_ifid(port_number, &if_id);
  const u32 started = mapped == 0 ? tolv_fed_macsec_test(if_id) : 0;
  set_flag(0);
  if (started == 0) return 0u;
  return std::nullopt;  // the MACsec timer answers
}

outcome consistency_l2m(const request& r) {
  trace(MSG_L2M, VTLOG_NOTICE, r.cck_ctx_id);
  const u32 result = tolv_fed_olvd_run_consistency_check_l2m_test(r.cck_ctx_id);
  trace(MSG_L2M_RESULT, VTLOG_NOTICE, result);
  // Only the L2M result is traced; the L3M answer goes back untraced.
  return result;
}

outcome consistency_l3m(const request& r) {
  trace(MSG_L3M, VTLOG_NOTICE, r.cck_ctx_id);
  return tolv_fed_olvd_run_consistency_check_l3m_test(r.cck_ctx_id);
}

struct test_row {
  u32 test_id;
  outcome (*run)(const request&);
};
// Each id appears once, and run_test takes the first row that matches.
constexpr test_row kTests[] = {
    {kMacLoopback, mac_loopback},
    {kPhyLoopback, phy_loopback},
    {kMbist, mbist},
    {kScratchReg, scratch_reg},
    {kMacsec, macsec},
    {kTxMonitoring, tx_monitoring},
    {kConsistencyL2m, consistency_l2m},
    {kConsistencyL3m, consistency_l3m},
};

outcome run_test(const request& r) {
  for (const test_row& row : kTests)
    if (row.test_id == r.test_id) return row.run(r);
  // An unknown id answers 0 at once, which result_code sends as code 1.
  return 0u;  // not a test of ours
}

// ---- Sending ----
u32 olvd_ipc_send(lipc_buffer* buf) {
  // The function returns EINVAL without a buffer or a connection. Otherwise it returns the last
  // lipc code, and 0 means sent.
  auto* conn = static_cast<lipc_conn*>(fed_get_conn_handle(kDaemonConnection));
  if (!buf || !conn) return EINVAL;
  int fd = -1;
  // The descriptor is fetched before any send, so a send is never attempted without one for
  // select.
  if (int rc = lipc_filedesc(conn, &fd)) return static_cast<u32>(rc);
  int rc = lipc_send(conn, buf, 0);
  for (int sends = 1; rc == ENOSPC && sends < kSendTries; ++sends) rc = lipc_send(conn, buf, 0);
  // A blocked send is flushed only once select reports the descriptor writable within the wait. A
  // timeout keeps EAGAIN and starts another round. After five rounds, EAGAIN itself is returned.
  for (int round = 0; rc == EAGAIN && round < kBlockedRounds; ++round) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    timeval wait{0, kBlockedWaitUs};
    const bool ready = zos_select(fd + 1, nullptr, &writable, nullptr, &wait) > 0 && FD_ISSET(fd, &writable);
    // A flush error other than EAGAIN ends the loop and becomes the result.
    rc = ready ? lipc_send_flush(conn) : EAGAIN;
  }
  return static_cast<u32>(rc);
}

// Packs a built message into an IPC buffer and sends it on the daemon's
// connection; every failure is traced and the buffer released (the caller
// keeps and destroys the message).
template <class Msg>
void pack_and_send(const Msg* msg, u32 length, int (*marshal)(const Msg*, void*, u32),
                   unsigned send_failed_msg) {
  lipc_buffer* buf = nullptr;
  if (int err = lipc_buffer_alloc(&buf, kIpcBufferBytes)) {
    trace(MSG_ALLOC_FAILED, VTLOG_ERROR, std::strerror(err));
    return;
  }
  void* data = nullptr;
  // length is passed as 16 bits, and data points into buf only after a successful pack.
  if (int err = lipc_buffer_pack(buf, static_cast<u16>(length), 0, &data)) {
    trace(MSG_PACK_FAILED, VTLOG_ERROR, std::strerror(err));
  } else if (int err = marshal(msg, data, length)) {
    trace(MSG_MARSHAL_FAILED, VTLOG_ERROR, std::strerror(err));
  } else if (u32 err = olvd_ipc_send(buf)) {
    trace(send_failed_msg, VTLOG_ERROR, std::strerror(static_cast<int>(err)));
  }
  // Every failure after allocation falls through to here, so the buffer is freed exactly once on
  // each path.
  lipc_buffer_free(buf);
}

// This answers on the request thread, straight through pack_and_send. Without the daemon's handle,
// or if message creation fails, nothing is sent and the failure is traced.
void send_result(const request& r, u32 outcome_word) {
  void* tdlh = fed_get_conn_tdlh(kDaemonConnection);
  if (!tdlh) {
    trace(MSG_NULL_TDLH, VTLOG_ERROR);
    return;
  }
  trace(MSG_SENDING, VTLOG_DEBUG, r.msg_id, r.test_id, outcome_word);
  selva_set_callsite_tag(kCallSite);
  olvd_test_result_message* msg = olvd_test_result_message_create(tdlh, -1);
  if (!msg) {
    trace(MSG_CREATE_FAILED, VTLOG_ERROR);
    return;
  }
  olvd_test_result* body = olvd_test_result_message_olvd_test_result_get(msg);
  olvd_test_result_msg_id_set_value(body, r.msg_id);
  olvd_test_result_test_id_set_value(body, r.test_id);
  // The outcome word is translated here, so 1 is sent as 2.
  olvd_test_result_test_result_set_value(body, result_code(outcome_word));
  pack_and_send(msg, olvd_test_result_message_len(msg), olvd_test_result_message_marshal, MSG_SEND_FAILED);
  olvd_test_result_message_destroy(msg);
}

// Reads the request's fields; false when it was not decoded.
bool read_request(void* tdlh, u32 ctx, olvd_test_request_message* msg, int* status, request* out) {
  // A null or non-zero status means decoding already failed, and out stays at its defaults. The
  // getters share status and it is not checked between them, so this returns true once the first
  // check passes.
  if (!status || *status != 0) return false;
  olvd_test_request* body = olvd_test_request_message_olvd_test_request_get(tdlh, ctx, msg, status);
  out->msg_id = olvd_test_request_msg_id_get_value(tdlh, ctx, body, status);
  out->test_id = olvd_test_request_test_id_get_value(tdlh, ctx, body, status);
  out->port = olvd_test_request_port_get_value(tdlh, ctx, body, status);
  out->slot = olvd_test_request_slot_get_value(tdlh, ctx, body, status);
  out->cck_ctx_id = olvd_test_request_cck_ctx_id_get_value(tdlh, ctx, body, status);
  return true;
}

// Fills the client register message: the trace of the step that failed, or none.
std::optional<unsigned> fill_registration(olvd_client_register_message* msg) {
  int status = 0;
  olvd_client_register* body = olvd_client_register_message_olvd_client_register_get(msg, &status);
  // Steps stop at the first failure, and its trace id is returned for the caller to log.
  if (status != 0) return MSG_REGISTER_GET_FAILED;
  if (olvd_client_register_client_id_set_value(body, kClientId) != 0) return MSG_REGISTER_ID_FAILED;
  // 8 is the element count of fed_olvd_test_set.
  if (olvd_client_register_test_set_set_mem(body, fed_olvd_test_set, 8) != 0) return MSG_REGISTER_SET_FAILED;
  return std::nullopt;
}

}  // namespace

extern "C" {

// These eight ids are advertised at registration, and every one has a row in kTests.
u32 fed_olvd_test_set[8] = {kMbist,  kScratchReg,   kMacLoopback,    kPhyLoopback,
                            kMacsec, kTxMonitoring, kConsistencyL2m, kConsistencyL3m};

void olvd_comm_olvd_test_request_message_handler(void* tdlh, u32 ctx, u32, olvd_comm_msg* msg, int* status) {
  request r;
  // result starts at 0, so an undecoded request is still answered as failed, carrying the all-zero
  // ids of r.
  outcome result = 0u;
  if (read_request(tdlh, ctx, msg, status, &r)) {
    // The identity is saved before the test runs, so a deferred answer carries this request's ids.
    save_identity(r);
    trace(MSG_GOT_REQUEST, VTLOG_NOTICE, r.test_id, r.msg_id);
    result = run_test(r);
  }
  // A deferred test yields none, and nothing is sent from here.
  if (result) send_result(r, *result);
  if (msg) olvd_test_request_message_destroy(tdlh, ctx, msg);
}

// A non-zero passed sends 2 and zero sends 1, the same codes result_code gives for 1 and 0. The
// ids come from the last saved identity, not from a request argument.
void fed_olvd_timer_send_response(u32 passed) {
  void* tdlh = fed_get_conn_tdlh(kDaemonConnection);
  if (!tdlh) {
    trace(MSG_ASYNC_NULL_TDLH, VTLOG_ERROR);
    return;
  }
  selva_set_callsite_tag(kCallSite);
  olvd_test_result_message* msg = olvd_test_result_message_create(tdlh, -1);
  if (!msg) {
    trace(MSG_ASYNC_CREATE_FAILED, VTLOG_ERROR);
    return;
  }
  const request saved = saved_identity();
  olvd_test_result* body = olvd_test_result_message_olvd_test_result_get(msg);
  olvd_test_result_msg_id_set_value(body, saved.msg_id);
  olvd_test_result_test_id_set_value(body, saved.test_id);
  olvd_test_result_test_result_set_value(body, passed ? 2 : 1);
  if (passed)
    trace(MSG_ASYNC_PASSED, VTLOG_NOTICE);
  else
    trace(MSG_ASYNC_FAILED, VTLOG_ERROR);
  const u32 length = olvd_test_result_message_len(msg);
  // Unlike send_result, this goes through an IPC event on fed_olvd_chan_tx. The event is freed
  // here only when marshalling or the send fails.
  fed_ipc_tx_msg_event* event = fed_ipc_alloc_tx_msg_event(length);
  if (!event) {
    trace(MSG_EVENT_ALLOC_FAILED, VTLOG_ERROR);
  } else if (olvd_test_result_message_marshal(msg, event->data, length) != 0) {
    trace(MSG_ASYNC_MARSHAL_FAILED, VTLOG_ERROR);
    fed_ipc_free_tx_msg_event(event);
  } else if (fed_olvd_chan_tx(event) != 0) {
    trace(MSG_CHAN_TX_FAILED, VTLOG_ERROR);
    fed_ipc_free_tx_msg_event(event);
  }
  olvd_test_result_message_destroy(msg);
}

// Registration advertises fed_olvd_test_set under kClientId. The message is destroyed on every
// path after it was created.
void fed_olvd_send_registration_internal(void) {
  void* tdlh = fed_get_conn_tdlh(kDaemonConnection);
  if (!tdlh) {
    trace(MSG_NULL_TDLH, VTLOG_ERROR);
    return;
  }
  trace(MSG_REGISTRATION, VTLOG_NOTICE);
  selva_set_callsite_tag(kCallSite);
  olvd_client_register_message* msg = olvd_client_register_message_create(tdlh, -1);
  if (!msg) {
    trace(MSG_REGISTER_CREATE_FAILED, VTLOG_ERROR);
    return;
  }
  if (std::optional<unsigned> failed = fill_registration(msg)) {
    trace(*failed, VTLOG_ERROR);
  } else {
    pack_and_send(msg, olvd_client_register_message_len(msg), olvd_client_register_message_marshal,
                  MSG_REGISTER_SEND_FAILED);
  }
  olvd_client_register_message_destroy(msg);
}

}  // extern "C"

namespace olvd {

// Both ids read as 0 afterwards, so a deferred answer sent before the next request carries msg 0
// and test 0.
void reset_request() { g_saved_identity.store(0, std::memory_order_relaxed); }

}  // namespace olvd
