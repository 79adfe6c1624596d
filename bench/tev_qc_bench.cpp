// A health-check run on a memory-mapped VK ASIC beside a plain loop that reads
// the same words, each followed by the same full barrier as the access layer's
// memory-mapped reads. The words are those a simulated twin sees the run read.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "tev_mapped_asic.h"
#include "zemsim_test.h"

namespace {

constexpr u32 kMappedAsic = 0;
constexpr u32 kSimAsic = 1;
constexpr uintptr_t kSimWindow = 0x40000000;

struct mapped_asic {
  u8* window = nullptr;
  std::vector<u32> words_read;  // by one run, as offsets into the window

  mapped_asic() {
    window = mapped_vk_asic(kMappedAsic);
    record_words_read();
  }
  ~mapped_asic() { munmap(window, kMappedWindowBytes); }

  // The same run on a simulated twin, keeping the addresses of its reads.
  void record_words_read() {
    asic_device_create(kSimAsic, 0, 0, 0, kSimWindow, 962, ASIC_ACCESS_SIM);
    zemsim_test::reset();
    zemsim_test::enable_log();
    u32 count = 0;
    tev_asic_quiet_checks(kSimAsic, 0, &count, 0);
    for (const ZemsimAccess& a : zemsim_test::log())
      if (a.op == ZemsimOp::Read) words_read.push_back(static_cast<u32>(a.address - kSimWindow));
    zemsim_test::reset();
    // The simulated twin must not change what the mapped ASIC runs in.
    asic_config_sim_mode(ASIC_ACCESS_MMAP);
  }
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
  for (auto _ : s) {
    u32 sum = 0;
    for (u32 offset : a.words_read) {
      sum += *reinterpret_cast<volatile u32*>(a.window + offset);
      std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    benchmark::DoNotOptimize(sum);
  }
  s.counters["words"] = static_cast<double>(a.words_read.size());
}

BENCHMARK(BM_tev_asic_quiet_checks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_word_reads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
