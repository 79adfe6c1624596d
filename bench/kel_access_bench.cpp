// Register paths of the access layer on a memory-mapped device, each beside a
// hand-written baseline doing the same word accesses with the same barrier.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <atomic>

#include "kel_internal.h"

namespace {

// The base address handed to asic_device_ba_adjust. Subtracting it from a register address gives
// that register's offset in the window.
constexpr u32 kGroupBase = 0x30000000;
// 128 MiB window. MAP_NORESERVE leaves untouched pages without reserved backing.
constexpr size_t kWindowBytes = 0x08000000;

// A private anonymous mapping given to the driver as the memory of a device in MMAP mode.
struct mapped_device {
  u8* window = nullptr;
  u32 entry_offset = 0;  // offset of the benchmarked entry in the window

  mapped_device() {
    window = static_cast<u8*>(mmap(nullptr, kWindowBytes, PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    kel::reset_for_tests();
    asic_driver_create();
    // The device is created on the window, then its base is moved to kGroupBase. The address of
    // entry 1 of AqmAfdDropStats is looked up so the baselines touch the same words as the driver
    // calls.
    asic_device_create(0, 0, 0, 0, reinterpret_cast<uintptr_t>(window), 962, ASIC_ACCESS_MMAP);
    asic_device_ba_adjust(0, 0, kGroupBase);
    u32 a = 0;
    asic_reg_get_addr(0, 0, 0, 0, 1, reg::AqmAfdDropStats, &a);
    entry_offset = a - kGroupBase;
  }
  ~mapped_device() { munmap(window, kWindowBytes); }
  // The volatile pointer makes every baseline access a real load or store.
  volatile u32* word(u32 w) { return reinterpret_cast<volatile u32*>(window + entry_offset) + w; }
};

// A function-local static is built once on first use and shared by every benchmark. The driver
// benchmarks call dev() before their loops so setup is not timed.
mapped_device& dev() {
  static mapped_device d;
  return d;
}

// A full seq_cst fence is placed after each word access of the baselines.
inline void barrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }

void BM_asic_reg_read(benchmark::State& s) {
  dev();
  u32 image[4];
  for (auto _ : s) {
    asic_reg_read(0, 0, 0, 0, 1, reg::AqmAfdDropStats, image);
    benchmark::DoNotOptimize(image);
  }
}

void BM_baseline_entry_read(benchmark::State& s) {
  u32 image[4];
  for (auto _ : s) {
    for (u32 w = 0; w < 4; ++w) {
      image[w] = *dev().word(w);
      barrier();
    }
    benchmark::DoNotOptimize(image);
  }
}

void BM_asic_reg_write(benchmark::State& s) {
  dev();
  u32 image[4] = {1, 2, 3, 4};
  for (auto _ : s) {
    asic_reg_write(0, 0, 0, 0, 1, reg::AqmAfdDropStats, image);
    benchmark::ClobberMemory();
  }
}

void BM_baseline_entry_write(benchmark::State& s) {
  u32 image[4] = {1, 2, 3, 4};
  for (auto _ : s) {
    for (u32 w = 0; w < 4; ++w) {
      *dev().word(w) = image[w];
      barrier();
    }
    benchmark::ClobberMemory();
  }
}

void BM_asic_reg_field_read(benchmark::State& s) {
  dev();
  const auto& f = fld::AqmAfdDropStats_dropByteCnt;
  u64 v = 0;
  for (auto _ : s) {
    asic_reg_field_read(0, 0, 0, 0, 1, f.reg, f.index, f.id, 8, &v);
    benchmark::DoNotOptimize(v);
  }
}

// dropByteCnt: low 32 bits in word 1, top 4 bits in word 0.
void BM_baseline_field_read(benchmark::State& s) {
  u64 v = 0;
  for (auto _ : s) {
    const u32 lo = *dev().word(1);
    barrier();
    const u32 hi = *dev().word(0);
    barrier();
    // The top 4 bits come from word 0 and are shifted above the 32 low bits: hi = 0x...1 and lo =
    // 0x23456789 give 0x123456789.
    v = (static_cast<u64>(hi & 0xF) << 32) | lo;
    benchmark::DoNotOptimize(v);
  }
}

void BM_asic_reg_field_write(benchmark::State& s) {
  dev();
  const auto& f = fld::AqmAfdDropStats_dropByteCnt;
  u64 v = 0x123456789ull;
  for (auto _ : s) {
    asic_reg_field_write(0, 0, 0, 0, 1, f.reg, f.index, f.id, 8, &v);
    benchmark::ClobberMemory();
  }
}

void BM_baseline_field_write(benchmark::State& s) {
  const u64 v = 0x123456789ull;
  for (auto _ : s) {
    // Word 1 is read and then overwritten whole with the low 32 bits, 0x23456789. DoNotOptimize
    // keeps the otherwise unused load.
    u32 lo = *dev().word(1);
    barrier();
    benchmark::DoNotOptimize(lo);
    *dev().word(1) = static_cast<u32>(v);
    barrier();
    // For word 0, only the low nibble is replaced, by v >> 32 = 0x1, and the other 28 bits keep
    // their old value.
    u32 hi = *dev().word(0);
    barrier();
    *dev().word(0) = (hi & ~0xFu) | static_cast<u32>(v >> 32);
    barrier();
    benchmark::ClobberMemory();
  }
}

// Each driver path is registered next to its baseline, so the report lists them in pairs.
BENCHMARK(BM_asic_reg_read);
BENCHMARK(BM_baseline_entry_read);
BENCHMARK(BM_asic_reg_write);
BENCHMARK(BM_baseline_entry_write);
BENCHMARK(BM_asic_reg_field_read);
BENCHMARK(BM_baseline_field_read);
BENCHMARK(BM_asic_reg_field_write);
BENCHMARK(BM_baseline_field_write);

}  // namespace

BENCHMARK_MAIN();
