// A health-check run on a memory-mapped VK ASIC beside a plain loop that reads
// the same words, each followed by the same full barrier as the access layer's
// memory-mapped reads. The words are those a simulated twin sees the run read.
#include <benchmark/benchmark.h>

#include "tev_mapped_asic.h"

namespace {

constexpr u32 kMappedAsic = 0;

struct mapped_asic {
  u8* window = nullptr;
  std::vector<u32> words_read;  // by one run, as offsets into the window

  mapped_asic() {
    window = mapped_vk_asic(kMappedAsic);
    words_read = words_read_on_twin([](u32 asic) {
      u32 count = 0;
      tev_asic_quiet_checks(asic, 0, &count, 0);
    });
  }
  ~mapped_asic() { munmap(window, kMappedWindowBytes); }
};

mapped_asic& asic() {
  static mapped_asic a;
  return a;
}

void BM_tev_asic_quiet_checks(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) {
    u32 count = 0;
    const tev_status st = tev_asic_quiet_checks(kMappedAsic, 0, &count, 0);
    benchmark::DoNotOptimize(st);
    benchmark::DoNotOptimize(count);
  }
  s.counters["words"] = static_cast<double>(a.words_read.size());
}

void BM_baseline_word_reads(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) benchmark::DoNotOptimize(load_words(a.window, a.words_read));
  s.counters["words"] = static_cast<double>(a.words_read.size());
}

BENCHMARK(BM_tev_asic_quiet_checks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_word_reads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
