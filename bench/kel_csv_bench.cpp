// CSV register dumps of the VK database on the register simulator: the whole
// main map and single blocks, beside a hand-written walk that reads the same
// words and prints each line with fprintf. Words per second staying flat from
// a small block to the whole map shows the dump is linear in the words written.
// The millisecond per block instance that the dump sleeps runs on the virtual
// clock here; the sleeps are reported as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "kel_internal.h"
#include "zemsim.h"
#include "ztime_test.h"

namespace {

constexpr const char* kSink = "/dev/null";

// Standard output of the dumps (their block-skip notices) goes to /dev/null
// while it lives, so the benchmark report stays readable.
class quiet_stdout {
 public:
  quiet_stdout() {
    fflush(stdout);
    saved_ = dup(1);
    const int null_fd = open(kSink, O_WRONLY);
    dup2(null_fd, 1);
    close(null_fd);
  }
  ~quiet_stdout() {
    fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

struct sim_device {
  sim_device() {
    kel::reset_for_tests();
    zem_sim_cleanup();
    asic_driver_create();
    asic_device_create(0, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM);
  }
};

void ensure_device() { static sim_device d; }

// The registers a dump of the given blocks writes, in order, by the dump's rules.
struct dumped_register {
  const reg_desc* r;
  u16 id;
};

std::vector<dumped_register> registers_of(const tla_bucket* table, bool one_block, bool skip_blocks) {
  quiet_stdout quiet;
  std::vector<dumped_register> out;
  for (const tla_bucket* b = table; b->prefix[0]; ++b) {
    if (!(skip_blocks && asic_tla_csv_exception_check(b->prefix))) {
      for (u32 id = b->first; id <= b->last; ++id) {
        const reg_desc* r = kel::lookup(static_cast<u16>(id));
        if (r && !asic_reg_csv_exception_check(static_cast<u16>(id)))
          out.push_back({r, static_cast<u16>(id)});
      }
    }
    if (one_block) break;
  }
  return out;
}

u64 words_of(const std::vector<dumped_register>& regs) {
  u64 words = 0;
  for (const auto& [r, id] : regs)
    words += u64{kel::group_cores(r)} * r->numTlas * r->numInst * r->numEntries * (r->entryInc / 4u);
  return words;
}

const tla_bucket* block(const char* name) {
  for (const tla_bucket* b = tla_map; b->prefix[0]; ++b)
    if (strcmp(b->prefix, name) == 0) return b;
  return nullptr;
}

void report(benchmark::State& s, u64 words, u64 sleeps) {
  s.SetItemsProcessed(static_cast<int64_t>(s.iterations() * words));
  s.counters["words"] = static_cast<double>(words);
  s.counters["sleeps"] = static_cast<double>(sleeps);
}

void BM_asic_generate_map_csv(benchmark::State& s) {
  ensure_device();
  const u64 words = words_of(registers_of(tla_map_map, false, true));
  VirtualClock clock;
  quiet_stdout quiet;
  for (auto _ : s) benchmark::DoNotOptimize(asic_generate_map_csv(0, kSink));
  report(s, words, clock.sleeps() / s.iterations());
}

void BM_asic_generate_tla_csv(benchmark::State& s, const char* name) {
  ensure_device();
  const u64 words = words_of(registers_of(block(name), true, false));
  VirtualClock clock;
  for (auto _ : s) benchmark::DoNotOptimize(asic_generate_tla_csv(0, name, kSink));
  report(s, words, clock.sleeps() / s.iterations());
}

// The same words and lines written the plain way: a precomputed register
// list, one simulator read and one fprintf per word.
void BM_baseline_map_walk(benchmark::State& s) {
  ensure_device();
  const std::vector<dumped_register> regs = registers_of(tla_map_map, false, true);
  for (auto _ : s) {
    FILE* f = fopen(kSink, "w");
    fprintf(f, "\n// Asic number : %d", 0);
    for (const auto& [r, id] : regs) {
      fprintf(f, "\n// Reading register %s(%d)", r->name, id);
      for (u32 c = 0; c < kel::group_cores(r); ++c)
        for (u32 t = 0; t < r->numTlas; ++t)
          for (u32 i = 0; i < r->numInst; ++i)
            for (u32 e = 0; e < r->numEntries; ++e) {
              const u32 a = kel::entry_address(r, c, t, i, e);
              for (u32 w = 0; w < r->entryInc / 4u; ++w)
                fprintf(f, "\n0x%08x, 0x%08x, %s,", a + 4 * w, zem_sim_read32(a + 4 * w), r->name);
            }
    }
    fclose(f);
  }
  report(s, words_of(regs), 0);
}

BENCHMARK(BM_asic_generate_map_csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_map_walk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_asic_generate_tla_csv, Aqm, "Aqm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_asic_generate_tla_csv, Sup, "Sup")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
