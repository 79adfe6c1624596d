// Pre-initialisation of a memory-mapped VK ASIC (TCAM fill and the zero-fill
// of every memory of the database) beside a plain loop that stores the same
// number of words, each followed by the same full barrier as the access layer's
// memory-mapped writes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

#include "tev_mapped_asic.h"
#include "zemsim_test.h"

namespace {

constexpr u32 kMappedAsic = 0;
constexpr u32 kSimAsic = 1;
constexpr uintptr_t kSimWindow = 0x40000000;

struct mapped_asic {
  u8* window = nullptr;
  u32 words_written = 0;  // by one pre-initialisation

  mapped_asic() {
    window = mapped_vk_asic(kMappedAsic);
    static u8* w = window;
    raise_dff_done_bits(kMappedAsic, [](u32 a) { *reinterpret_cast<volatile u32*>(w + a) = 1; });
    words_written = count_words_written();
  }
  ~mapped_asic() { munmap(window, kMappedWindowBytes); }

  // The same pre-initialisation on a simulated twin, counting its word writes.
  static u32 count_words_written() {
    asic_device_create(kSimAsic, 0, 0, 0, kSimWindow, 962, ASIC_ACCESS_SIM);
    zemsim_test::reset();
    raise_dff_done_bits(kSimAsic, [](u32 a) { zemsim_test::poke(static_cast<u32>(kSimWindow + a), 1); });
    zemsim_test::enable_log();
    tev_pre_init(kSimAsic, 0, 1);
    const u32 n = static_cast<u32>(zemsim_test::logged_writes().size());
    zemsim_test::reset();
    // The simulated twin must not change what the mapped ASIC runs in.
    asic_config_sim_mode(ASIC_ACCESS_MMAP);
    return n;
  }
};

mapped_asic& asic() {
  static mapped_asic a;
  return a;
}

void BM_tev_pre_init(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) {
    const tev_status st = tev_pre_init(kMappedAsic, 0, 1);
    benchmark::DoNotOptimize(st);
    if (st != ERR_ASIC_SW_OK) s.SkipWithError("tev_pre_init failed");
  }
  s.counters["words"] = a.words_written;
  s.counters["ns_per_word"] =
      benchmark::Counter(static_cast<double>(a.words_written) * static_cast<double>(s.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_baseline_word_stores(benchmark::State& s) {
  mapped_asic& a = asic();
  const u32 n = a.words_written;
  // Spread over the same window, so the stores touch as many pages.
  volatile u32* base = reinterpret_cast<volatile u32*>(a.window + 0x30000000);
  for (auto _ : s) {
    for (u32 i = 0; i < n; ++i) {
      base[i] = 0;
      std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    benchmark::ClobberMemory();
  }
  s.counters["words"] = n;
  s.counters["ns_per_word"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(s.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_tev_pre_init)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_word_stores)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
