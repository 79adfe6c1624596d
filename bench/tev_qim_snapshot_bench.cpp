// The drop-statistics snapshot of the queueing path on a memory-mapped VK ASIC,
// beside a plain loop that loads the same words, each followed by the same
// full barrier as the access layer's memory-mapped reads. The words are those
// a simulated twin sees the snapshot read.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

#include "tev/queueing_stats.h"
#include "tev_mapped_asic.h"
#include "zemsim_test.h"

namespace {

constexpr u32 kMappedAsic = 0;
constexpr u32 kSimAsic = 1;
constexpr uintptr_t kSimWindow = 0x40000000;

struct mapped_asic {
  u8* window = nullptr;
  std::unique_ptr<qim_drop_stats> record = std::make_unique<qim_drop_stats>();
  std::vector<u32> words_read;  // by one snapshot, as offsets into the window

  mapped_asic() {
    window = mapped_vk_asic(kMappedAsic);
    asic_device_create(kSimAsic, 0, 0, 0, kSimWindow, 962, ASIC_ACCESS_SIM);
    zemsim_test::reset();
    zemsim_test::enable_log();
    tev_qim_get_drop_stats(kSimAsic, 0, record.get());
    for (const ZemsimAccess& a : zemsim_test::log())
      if (a.op == ZemsimOp::Read) words_read.push_back(static_cast<u32>(a.address - kSimWindow));
    zemsim_test::reset();
    // The simulated twin must not change what the mapped ASIC runs in.
    asic_config_sim_mode(ASIC_ACCESS_MMAP);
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

BENCHMARK(BM_tev_qim_get_drop_stats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_baseline_word_loads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
