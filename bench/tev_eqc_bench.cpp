// The egress queue-context start-up (the linked queue-entry-buffer table, the
// rewrite-index list and the SPAN-session indexes, about 45,000 entries) on a
// memory-mapped VK ASIC, beside a plain loop that stores the same number of
// words, each followed by the same full barrier as the access layer's
// memory-mapped writes.
#include <benchmark/benchmark.h>

#include <atomic>

#include "tev_mapped_asic.h"

namespace {

constexpr u32 kAsic = 0;

tev_status eqc_start_up(u32 asic) {
  return tev_dp_init_eqc_qeb_entry_table(asic) | tev_dp_init_eqc_rewrite_index_list_table(asic) |
         tev_dp_init_eqc_span_session_rewrite_index(asic);
}

struct mapped_asic {
  u8* window = nullptr;
  u32 words = 0;  // written by one start-up

  mapped_asic() {
    window = mapped_vk_asic(kAsic);
    for (u16 r : {reg::EqcQebEntryTable, reg::EqcRewriteIndexListTable, reg::EqcSpanSessionRewriteIndex}) {
      u32 n = 0;
      asic_get_reg_num_entries(kAsic, r, &n);
      words += n * (asic_reg_get_size(kAsic, r) / 4);
    }
  }
  ~mapped_asic() { munmap(window, kMappedWindowBytes); }
};

mapped_asic& asic() {
  static mapped_asic a;
  return a;
}

benchmark::Counter per_word(u32 words, benchmark::State& s) {
  return benchmark::Counter(static_cast<double>(words) * static_cast<double>(s.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_tev_eqc_start_up(benchmark::State& s) {
  mapped_asic& a = asic();
  for (auto _ : s) {
    const tev_status st = eqc_start_up(kAsic);
    benchmark::DoNotOptimize(st);
    if (st != ERR_ASIC_SW_OK) s.SkipWithError("EQC start-up failed");
  }
  s.counters["words"] = a.words;
  s.counters["ns_per_word"] = per_word(a.words, s);
}

void BM_baseline_word_stores(benchmark::State& s) {
  mapped_asic& a = asic();
  volatile u32* base = reinterpret_cast<volatile u32*>(a.window + 0x30000000);
  for (auto _ : s) {
    for (u32 i = 0; i < a.words; ++i) {
      base[i] = i;
      std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    benchmark::ClobberMemory();
  }
  s.counters["words"] = a.words;
  s.counters["ns_per_word"] = per_word(a.words, s);
}

BENCHMARK(BM_tev_eqc_start_up)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_word_stores)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
