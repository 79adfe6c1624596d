// The VN quiet-check operations over a scripted health check: the ASIC
// count, each core's run and clear, and the traffic stop are the test's.
#include <tuple>
#include <vector>

#include "tev_field_fixture.h"

namespace {

struct script {
  u32 asics = 0;
  // Exceptions and status of the run on each ASIC's core 0.
  std::vector<std::pair<u32, tev_status>> runs;
  std::vector<tev_status> clears;                    // per call, in order
  std::vector<std::tuple<u32, u32, u32>> run_calls;  // asic, core, skip flag
  std::vector<std::pair<u32, u32>> clear_calls;
  unsigned stops = 0;
};
script g;

}  // namespace

extern "C" {
// Ignores its argument and reports the scripted ASIC count, which stays 0 until a test sets it.
u32 __wrap_tev_get_num_asics(u32) { return g.asics; }
// Records every call, skipped ones included. A skip or an ASIC with no scripted run reports zero
// exceptions and OK, so only core 0 of a scripted ASIC can fail.
tev_status __wrap_tev_asic_quiet_checks(u32 asic, u32 core, u32* count, u32 skip) {
  g.run_calls.emplace_back(asic, core, skip);
  if (skip || asic >= g.runs.size()) {
    *count = 0;
    return ERR_ASIC_SW_OK;
  }
  *count = g.runs[asic].first;
  return g.runs[asic].second;
}
// Takes the status by call index, before recording this call. Example: with four scripted clears,
// the fourth call (n = 3) returns 0x20, and any later call returns OK.
tev_status __wrap_tev_asic_qc_clear_exceptions(u32 asic, u32 core) {
  const size_t n = g.clear_calls.size();
  g.clear_calls.emplace_back(asic, core);
  return n < g.clears.size() ? g.clears[n] : ERR_ASIC_SW_OK;
}
// 0x40 matches no named status, so the test can see that the value is passed back unchanged.
tev_status __wrap_tev_asic_qc_stop_traffic(void) {
  ++g.stops;
  return 0x40;
}
}

namespace {

class VnQuietCheck : public FieldBringUp {
 protected:
  void SetUp() override {
    FieldBringUp::SetUp();
    // Clears the script after the base set-up, so runs, calls and stops from an earlier test never
    // reach this one.
    g = {};
  }
};

TEST_F(VnQuietCheck, OneFailingAsicFailsTheSystem) {
  g.asics = 2;
  g.runs = {{3, ERR_ASIC_SW_OK}, {0, ERR_ASIC_SW_PARAM}};
  kelfault::set_cores(2, ERR_ASIC_SW_OK);
  u8 pass = 7;
  // The failing run's ERR_ASIC_SW_PARAM comes back ORed with ERR_ASIC_SW_TEST_FAILED. ASIC 0 finds
  // 3 exceptions with OK, and that is enough to clear the pass flag.
  EXPECT_EQ(tev_quiet_check_get_status(&pass), ERR_ASIC_SW_TEST_FAILED | ERR_ASIC_SW_PARAM);
  EXPECT_EQ(pass, 0);
  // Core 0 runs the checks, core 1 only its log.
  const std::vector<std::tuple<u32, u32, u32>> calls = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(g.run_calls, calls);

  // With zero exceptions and OK on every core the same call passes, so pass is not left at 0 from
  // the run before.
  g.runs = {{0, ERR_ASIC_SW_OK}, {0, ERR_ASIC_SW_OK}};
  EXPECT_EQ(tev_quiet_check_get_status(&pass), ERR_ASIC_SW_OK);
  EXPECT_EQ(pass, 1);
}

TEST_F(VnQuietCheck, NoAsicPassesAndACoreCountFailureEndsIt) {
  u8 pass = 7;
  // With the script's zero ASICs nothing runs, and the result is a pass.
  EXPECT_EQ(tev_quiet_check_get_status(&pass), ERR_ASIC_SW_OK);
  EXPECT_EQ(pass, 1);
  g.asics = 1;
  // The core-count failure is returned before any run (run_calls stays empty), and the clear
  // operation hits the same failure.
  kelfault::set_cores(1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_quiet_check_get_status(&pass), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(pass, 0);
  EXPECT_TRUE(g.run_calls.empty());
  EXPECT_EQ(tev_quiet_check_clear_exceptions(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_quiet_check_get_status(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(VnQuietCheck, ClearReportsTheLastCoreAndStopForwards) {
  g.asics = 2;
  kelfault::set_cores(2, ERR_ASIC_SW_OK);
  g.clears = {ERR_ASIC_SW_PARAM, ERR_ASIC_SW_OK, ERR_ASIC_SW_OK, 0x20};
  // The argument 99 still visits every ASIC and core. The first clear's PARAM is not kept: only
  // the last core's 0x20 comes back.
  EXPECT_EQ(tev_quiet_check_clear_exceptions(99), 0x20u);
  const std::vector<std::pair<u32, u32>> calls = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  EXPECT_EQ(g.clear_calls, calls);
  g.asics = 0;
  EXPECT_EQ(tev_quiet_check_clear_exceptions(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_quiet_check_stop_traffic(), 0x40u);
  EXPECT_EQ(g.stops, 1u);
}

}  // namespace
