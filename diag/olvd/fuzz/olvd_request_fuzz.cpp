// Request bytes into the framework's request handler, with the host's answers
// taken from the input. Byte 0 picks the decode status and the host's
// failures, bytes 1-20 are the encoded request (fewer: undecodable), and each
// later byte answers one host question in turn. Whatever the bytes, the
// request is destroyed once, at most one result goes out (the MACsec timer's
// included), nothing is leaked and no port stays marked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "evlib_test.h"
#include "fuzz_input.h"
#include "lipc.h"
#include "lipc_test.h"
#include "olvd_comm.h"
#include "olvd_comm_test.h"
#include "olvd_internal.h"
#include "olvd_kit.h"
#include "olvd_kit_board.h"
#include "platformapi_fwd_test.h"
#include "selva_test.h"
#include "syshw_test.h"
#define ZEMRA_NO_GTEST_HELPERS
#include "vtlog_capture.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The input's bytes after the request, one per question (0 once used up).
struct answers {
  const uint8_t* data;
  size_t size;
  u8 next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};
answers g_in{nullptr, 0};

olvd_ops& table() {
  static olvd_ops t = {
      .post_run_loopback_test = nullptr,
      .restore_pma_rate = nullptr,
      .run_mac_loopback_test = [](u64, u32, u32) -> u32 { return g_in.next() % 4; },
      .run_phy_loopback_test = [](u64, u32, u32, u32) -> u32 { return g_in.next() % 4; },
      .clean_phy_loopback_test = nullptr,
      .scratch_reg_test = []() -> u32 { return g_in.next() % 3; },
      .is_supported = nullptr,
      .send_registration = nullptr,
      .packet_received = nullptr,
      .run_tx_monitoring_test = [](u64, u32, u32) -> u32 { return g_in.next() % 3; },
      .consistency_check_l2m = [](u32) -> u32 { return g_in.next() % 3; },
      .consistency_check_l3m = [](u32) -> u32 { return g_in.next() % 3; },
  };
  return t;
}

void answer_from_input(const char* name, u64 (*pick)(u8)) {
  olvd_kit::on(name, [pick](const olvd_kit::call&, olvd_kit::answer& a) { a.ret = pick(g_in.next()); });
}

// A board whose self test is skipped, for MBIST requests.
olvd_kit::boards& boards() {
  static olvd_kit::boards* b = [] {
    auto* made = new olvd_kit::boards;
    made->add(300, 1, 8, 0);
    made->install(300);
    return made;
  }();
  return *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  boards();
  olvd::test_reset();
  olvd_kit::reset();
  lipc_test_reset();
  olvd_comm_test_reset();
  ev_test_reset();
  selva_test_reset();
  syshw_test_reset();
  zos_test::reset();
  vtlog_capture_clear();  // the trace capture keeps every record
  VirtualClock clock;

  const u8 mode = size ? data[0] : 0;
  const uint8_t* request = size ? data + 1 : data;
  const size_t request_bytes =
      size > 1 ? (size - 1 < OLVD_COMM_REQUEST_BYTES ? size - 1 : OLVD_COMM_REQUEST_BYTES) : 0;
  g_in = {request + request_bytes, size > 1 + request_bytes ? size - 1 - request_bytes : 0};

  lipc_conn* conn = lipc_test_connect("/dev/verdosd_conn");
  olvd_kit::set_default("fed_get_conn_handle", {.ret = mode & 0x08 ? 0 : olvd_kit::word(conn)});
  if (mode & 0x10) olvd_kit::set_default("fed_get_conn_tdlh", {.ret = 0});
  if (mode & 0x20) selva_test_fail_nth(1 + (mode >> 6));
  zos_test::set_writable("/dev/verdosd_conn", (mode & 0x04) == 0);
  syshw_test_set_mireth(mode & 0x02);
  platform_test_set_switching_architecture(mode & 0x40 ? 0 : 1);
  fed_evctx = reinterpret_cast<void*>(0x7000);
  fed_olvd_vft = &table();
  static const int kSendAnswers[] = {0, 28, 11, 5};
  for (int i = 0; i < 6; ++i) lipc_test_script_send(kSendAnswers[g_in.next() % 4]);
  answer_from_input("fed_ifm_map_local_port_number_to_ifid", [](u8 b) -> u64 { return b % 3; });
  answer_from_input("fed_ifm_map_port_to_ifid", [](u8 b) -> u64 { return b % 3; });
  answer_from_input("fed_macsec_test_setup",
                    [](u8 b) -> u64 { return static_cast<u64>(static_cast<s32>(b % 4) - 1); });
  answer_from_input("fed_ifm_get_le", [](u8 b) -> u64 { return b % 2; });
  answer_from_input("fed_ifm_is_port_active", [](u8 b) -> u64 { return b % 4 != 0; });
  std::deque<fed_ipc_tx_msg_event> events;
  std::deque<std::vector<u8>> areas;
  olvd_kit::on("fed_ipc_alloc_tx_msg_event", [&](const olvd_kit::call& c, olvd_kit::answer& a) {
    events.push_back({});
    events.back().data = areas.emplace_back(c.args[0]).data();
    a.ret = olvd_kit::word(&events.back());
  });

  int status = 0;
  olvd_test_request_message* msg =
      olvd_test_request_message_decode(request, static_cast<u32>(request_bytes), &status);
  if (msg) fuzz_accepted();
  if (mode & 0x01) status = EIO;
  olvd_comm_olvd_test_request_message_handler(reinterpret_cast<void*>(0x5900), 7, 0, msg, &status);
  clock.advance(30000000);  // the MACsec test's callbacks, if one started

  std::vector<std::vector<uint8_t>> sent;
  lipc_test_sent(&sent);
  const size_t handed = olvd_kit::calls("fed_olvd_chan_tx").size();
  check(sent.size() + handed <= 1);
  check(olvd_comm_test_request_destroys() == (msg ? 1u : 0u));
  check(olvd_comm_test_bad_destroys() == 0);
  check(olvd_comm_test_live_messages() == 0);
  check(lipc_test_live_buffers() == 0);
  check(tolv_fed_olvd_checkif_test_in_progress() == 0);
  olvd::test_reset();
  olvd_kit::reset();
  lipc_test_reset();
  zos_test::reset();
  return 0;
}
