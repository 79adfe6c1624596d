// The drop-statistics snapshot of the queueing path on a memory-mapped VK ASIC,
// beside a plain loop that loads the same words, each followed by the same
// full barrier as the access layer's memory-mapped reads. The words are those
// a simulated twin sees the snapshot read.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tev/queueing_stats.h"
#include "tev_mapped_asic.h"

namespace {

constexpr u32 kMappedAsic = 0;

struct mapped_asic {
  u8* window = nullptr;
  std::unique_ptr<qim_drop_stats> record = std::make_unique<qim_drop_stats>();
  std::vector<u32> words_read;  // by one snapshot, as offsets into the window

  mapped_asic() {
    window = mapped_vk_asic(kMappedAsic);
    words_read = words_read_on_twin([this](u32 asic) { tev_qim_get_drop_stats(asic, 0, record.get()); });
  }
  ~mapped_asic() { munmap(window, kMappedWindowBytes); }
};

mapped_asic& asic() {
  static mapped_asic a;
  return a;
}

void BM_tev_qim_get_drop_stats(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) {
    const tev_status st = tev_qim_get_drop_stats(kMappedAsic, 0, a.record.get());
    benchmark::DoNotOptimize(st);
    if (st != ERR_ASIC_SW_OK) s.SkipWithError("drop snapshot failed");
    benchmark::ClobberMemory();
  }
  s.counters["words"] = static_cast<double>(a.words_read.size());
}

void BM_baseline_word_loads(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) benchmark::DoNotOptimize(load_words(a.window, a.words_read));
  s.counters["words"] = static_cast<double>(a.words_read.size());
}

BENCHMARK(BM_tev_qim_get_drop_stats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_baseline_word_loads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
