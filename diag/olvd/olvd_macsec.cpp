// The MACsec loopback test: the host's security service puts the port into a
// first and then a second MACsec test configuration, and a one-shot timer on
// the host's event loop loops the diagnostic frame through the PHY in each,
// then answers the framework through the asynchronous result.
#include <atomic>

#include "evlib.h"
#include "olvd_internal.h"

namespace {

// clang-format off
#define MACSEC_MSGS(X) \
  X(MSG_TIMER_FAILED, "Failed to start macsec timer")
// clang-format on
VTLOG_MESSAGES(macsec_msgs, MACSEC_MSGS)

// What the security service answers when a configuration is in place; 1 also
// asks for a longer settling time.
constexpr s32 kConfigured = 0;
constexpr s32 kConfiguredSlow = 1;
constexpr s32 kSetupFailed = -1;
constexpr u32 kFirstConfiguration = 1, kSecondConfiguration = 2;
constexpr u32 kSettleSeconds = 1, kSlowSettleSeconds = 2;
// Callbacks that wait for the port's logical entity before the test gives up
// and passes.
constexpr u32 kLeWaitCallbacks = 9;
constexpr int kLoopbackTries = 3;

// The one MACsec test that runs at a time. The request thread starts it and
// the host's event-loop thread runs the callbacks, so each field is atomic.
std::atomic<u64> g_if_id{0};
std::atomic<u8> g_first_phase{0};
std::atomic<u32> g_callbacks{0};

void timer_cb(void*, void*, timespec, timespec);

void olvd_macsec_timer_start(u32 seconds) {
  const timespec due = __evAddTime(__evNowTime(), __evConsTime(seconds, 0));
  if (__evSetTimer(fed_evctx, timer_cb, nullptr, due, __evConsTime(0, 0), nullptr) != 0)
    olvd::trace(macsec_msgs, MSG_TIMER_FAILED, VTLOG_ERROR);
}

void finish(u64 if_id, u32 outcome) {
  fed_macsec_test_clean(if_id, 1);
  fed_olvd_timer_send_response(outcome);
}

// The first passing loopback's result, 0 when three tries failed.
u32 loop_through_phy(u64 if_id) {
  u32 result = 0;
  for (int i = 0; i < kLoopbackTries && result == 0; ++i)
    result = tolv_fed_olvd_run_phy_loopback_test(if_id, 1, 1, 1);
  return result;
}

void olvd_macsec_timer_cb() {
  const u32 count = g_callbacks.fetch_add(1) + 1;
  const u64 if_id = g_if_id.load();
  u32 lpn = 0;
  fed_ifm_get_local_port_number(if_id, &lpn);
  if (fed_ifm_is_port_active(lpn) == 0) return finish(if_id, 1);
  u32 asic_inst = 0, asic_port = 0;  // asked for as the host expects; not needed further
  al_ifm_vec[0](if_id, &asic_inst);
  al_ifm_vec[1](if_id, &asic_port);
  void* port_le = nullptr;
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, &port_le, &l3_le) != 0) {
    if (count <= kLeWaitCallbacks) return olvd_macsec_timer_start(kSettleSeconds);
    return finish(if_id, 1);
  }
  const u32 result = loop_through_phy(if_id);
  if (result == 0) return finish(if_id, 0);
  if (g_first_phase.exchange(0) == 0) return finish(if_id, result);
  fed_macsec_test_clean(if_id, 0);
  if (fed_macsec_test_setup(if_id, kSecondConfiguration, 0) == kSetupFailed) return finish(if_id, result);
  olvd_macsec_timer_start(kSettleSeconds);
}

void timer_cb(void*, void*, timespec, timespec) { olvd_macsec_timer_cb(); }

}  // namespace

extern "C" u32 tolv_fed_macsec_test(u64 if_id) {
  g_if_id.store(if_id);
  g_first_phase.store(1);
  g_callbacks.store(0);
  const s32 answer = fed_macsec_test_setup(if_id, kFirstConfiguration, 1);
  if (answer != kConfigured && answer != kConfiguredSlow) return 0;
  olvd_macsec_timer_start(answer == kConfiguredSlow ? kSlowSettleSeconds : kSettleSeconds);
  return 1;
}

namespace olvd {

void reset_macsec() {
  g_if_id.store(0);
  g_first_phase.store(0);
  g_callbacks.store(0);
}

}  // namespace olvd
