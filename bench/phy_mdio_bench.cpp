// An eye scan of a 10G PHY makes about 370,000 register accesses (61 x 61
// points, about a hundred accesses each); on the test kit's fake bus, through
// the host access operations, that must take well under a second.
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "ephy_common.h"
#include "fake_host.h"

namespace {

constexpr int kAccesses = 370000;

void BM_FakeBusEyeScanAccesses(benchmark::State& state) {
  phykit::FakeMdioBus bus;
  phykit::FakeHost host(bus);
  ephy_port_desc desc{};
  dev_ephy_obj obj{};
  obj.base.port_desc = &desc;
  obj.access_ops = host.ops();
  host.bind(&desc, {0, {1, 4}});
  for (auto _ : state) {
    bus.clear_log();
    u16 v = 0;
    for (int i = 0; i < kAccesses; i += 2) {
      ephy::hw_write(&obj, 1, 0xC20E, static_cast<u16>(i));
      ephy::hw_read(&obj, 1, 0xC20E, &v);
    }
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations() * kAccesses);
}
BENCHMARK(BM_FakeBusEyeScanAccesses)->Unit(benchmark::kMillisecond);

void BM_PlainWordMap(benchmark::State& state) {
  std::unordered_map<u64, u16> words;
  for (auto _ : state) {
    u16 v = 0;
    for (int i = 0; i < kAccesses; i += 2) {
      words[0x1C20E] = static_cast<u16>(i);
      v = words[0x1C20E];
    }
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations() * kAccesses);
}
BENCHMARK(BM_PlainWordMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
