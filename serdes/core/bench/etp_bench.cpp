// A complete lane bring-up (band gap, PLL, transmitter and receiver set-up) and
// a single mailbox exchange against the simulator. The bring-up's goal is well
// under a millisecond of CPU time.
#include <benchmark/benchmark.h>

#include "lane_bringup.h"
#include "quad_sim.h"

namespace {

void BM_LaneBringUp(benchmark::State& state) {
  etpsim::QuadSim quad;
  etpsim::BlockSim bgr, pll;
  quad.record = bgr.record = pll.record = false;
  for (auto _ : state) {
    const u32 rc = etpbench::bring_up_lane(bgr.handle(), pll.handle(), quad.handle(), 0, 4);
    if (rc != 0) state.SkipWithError("bring-up failed");
    benchmark::DoNotOptimize(rc);
  }
}
BENCHMARK(BM_LaneBringUp)->Unit(benchmark::kMicrosecond);

void BM_MailboxRegisterRead(benchmark::State& state) {
  etpsim::QuadSim quad;
  quad.record = false;
  quad.poke(0x15000, 0x1234);
  for (auto _ : state) benchmark::DoNotOptimize(etp_quad_read_serdes_reg_2(quad.handle(), 0x15000));
}
BENCHMARK(BM_MailboxRegisterRead);

}  // namespace
