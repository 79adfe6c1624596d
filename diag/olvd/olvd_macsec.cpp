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
// and fails.
constexpr u32 kLeWaitCallbacks = 9;
constexpr int kLoopbackTries = 3;

// The one MACsec test that runs at a time. The request thread starts it and
// the host's event-loop thread runs the callbacks, so each field is atomic.
std::atomic<u64> g_if_id{0};
std::atomic<u8> g_first_phase{0};
std::atomic<u32> g_callbacks{0};

void timer_cb(void*, void*, timespec, timespec);

// False (traced) when the event loop refused the timer.
bool olvd_macsec_timer_start(u32 seconds) {
  const timespec due = __evAddTime(__evNowTime(), __evConsTime(seconds, 0));
  if (__evSetTimer(fed_evctx, timer_cb, nullptr, due, __evConsTime(0, 0), nullptr) == 0) return true;
  olvd::trace(macsec_msgs, MSG_TIMER_FAILED, VTLOG_ERROR);
  return false;
}

void finish(u64 if_id, u32 outcome) {
  fed_macsec_test_clean(if_id, 1);
  fed_olvd_timer_send_response(outcome);
}

// The next callback; without a timer nothing would answer the request, so
// the test ends failed at once.
void rearm(u64 if_id) {
  if (!olvd_macsec_timer_start(kSettleSeconds)) finish(if_id, 0);
}

// Up to three waited PHY loopbacks; only one that passed is a pass (a port
// the loopback does not test is none).
bool loop_through_phy(u64 if_id) {
  for (int i = 0; i < kLoopbackTries; ++i)
    if (tolv_fed_olvd_run_phy_loopback_test(if_id, 1, 1, 1) == olvd::kPhyPassed) return true;
  return false;
}

void olvd_macsec_timer_cb() {
  const u32 count = g_callbacks.fetch_add(1) + 1;
  const u64 if_id = g_if_id.load();
  u32 lpn = 0;
  fed_ifm_get_local_port_number(if_id, &lpn);
  // A port gone inactive or without its logical entity was not tested: failed.
  if (fed_ifm_is_port_active(lpn) == 0) return finish(if_id, 0);
  u32 asic_inst = 0, asic_port = 0;  // asked for as the host expects; not needed further
  al_ifm_vec[0](if_id, &asic_inst);
  al_ifm_vec[1](if_id, &asic_port);
  void* port_le = nullptr;
  void* l3_le = nullptr;
  if (fed_ifm_get_le(if_id, &port_le, &l3_le) != 0) {
    if (count <= kLeWaitCallbacks) return rearm(if_id);
    return finish(if_id, 0);
  }
  if (!loop_through_phy(if_id)) return finish(if_id, 0);
  if (g_first_phase.exchange(0) == 0) return finish(if_id, 1);
  fed_macsec_test_clean(if_id, 0);
  if (fed_macsec_test_setup(if_id, kSecondConfiguration, 0) == kSetupFailed) return finish(if_id, 1);
  rearm(if_id);
}

void timer_cb(void*, void*, timespec, timespec) { olvd_macsec_timer_cb(); }

}  // namespace

extern "C" u32 tolv_fed_macsec_test(u64 if_id) {
  g_if_id.store(if_id);
  g_first_phase.store(1);
  g_callbacks.store(0);
  const s32 answer = fed_macsec_test_setup(if_id, kFirstConfiguration, 1);
  if (answer != kConfigured && answer != kConfiguredSlow) return 0;
  // Not started without its timer: the request is answered failed now.
  if (!olvd_macsec_timer_start(answer == kConfiguredSlow ? kSlowSettleSeconds : kSettleSeconds)) {
    fed_macsec_test_clean(if_id, 1);
    return 0;
  }
  return 1;
}

namespace olvd {

void reset_macsec() {
  g_if_id.store(0);
  g_first_phase.store(0);
  g_callbacks.store(0);
}

}  // namespace olvd
