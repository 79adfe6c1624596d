// The mireth tests in a process whose driver has no diagnostic-frame counter
// operation (the VN driver): the counter routine fails cleanly.
#include <cstring>

#include "olvd_fixture.h"
#include "olvd_ports.h"
#include "ztime_test.h"

namespace {

constexpr u64 kIf = 0x1000;

// The fixture installs mireth handlers that answer 1 and selects the mireth vft. This process's
// driver has no counter operation.
class NoDriverCounters : public OlvdTest {
 protected:
  NoDriverCounters() {
    olvd::mireth_requests = {[](u32, u32, u32) -> u32 { return 1; }, [](u32, u32) -> u32 { return 1; }};
    fed_olvd_get_mireth_vft(&fed_olvd_vft);
  }
  VirtualClock clock_;
};

TEST_F(NoDriverCounters, CounterRoutineFailsWithZeroedOutputs) {
  // The counter operation's address is null in this process. The test stops if the driver provides
  // it.
  const bool driver_has_counters = tev_nif_get_olvd_stats != nullptr;
  ASSERT_FALSE(driver_has_counters);
  nif_olvd_stats out;
  std::memset(&out, 0xA5, sizeof out);
  // With no counter operation, the routine returns 0, zeroes the 0xA5-filled output and traces the
  // error.
  EXPECT_EQ(olvd::olvd_asic_get_loop_stats(kIf, 0, &out), 0u);
  EXPECT_EQ(out.frames.framesDropped, 0u);
  EXPECT_EQ(out.txBytes, 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "olvd_asic_get_loop_stats: Failed to get olvd stats for the IF:4096"));
}

TEST_F(NoDriverCounters, MacTestAfterFiveFailedFramesFails) {
  // With every frame lost and no counter to consult, the MAC test returns 0 after exactly five
  // attempts.
  olvd_kit::set_default("tolv_olvd_packet_loopback_test", {0});
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(kIf, 1, 0), 0u);
  EXPECT_EQ(olvd_kit::calls("tolv_olvd_packet_loopback_test").size(), 5u);
}

}  // namespace
