// Taking one full learning buffer (4096 bytes, 64 entries) out of the
// learning DMA ring of a memory-mapped VK ASIC, beside a plain copy of the
// same bytes with the same register accesses (the engine's position read, the
// write pointer read and written back, the interrupt re-arm read and written),
// each followed by the access layer's full barrier. Both loops play the
// engine the same way: one buffer filled and its read pointer moved on.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "kel_offload.h"
#include "tev_mapped_asic.h"

namespace {

constexpr u32 kAsic = 0;
constexpr u32 kBuffers = 64;
constexpr u32 kBufferBytes = 4096;
constexpr u64 kDmaBus = 0x80000000ull;
constexpr u32 kPtrMask = 0x1FFFF;

struct learning_ring {
  u8* window = nullptr;
  std::vector<u8> dma = std::vector<u8>(kBuffers * (kBufferBytes + 16) + 0x20000);
  std::vector<u8> host = std::vector<u8>(kBufferBytes);
  u64 desc_bus = 0;
  u32 next = 0;
  volatile u32* engine_rd_ptr = nullptr;
  volatile u32* engine_wr_ptr = nullptr;
  volatile u32* intr_group = nullptr;

  learning_ring() {
    window = mapped_vk_asic(kAsic);
    asic_init_dma_mem(kDmaBus, reinterpret_cast<uintptr_t>(dma.data()), kDmaBus);
    tev_offload_ring_drv_set_ofld_buffer_parameters(kBufferBytes, kBuffers);
    tev_ring_drv_offload_init(kAsic);
    desc_bus = asic_get_ring_desc_bus_addr(kAsic, 0, 0);
    engine_rd_ptr = word(reg::CdeOffloadTxA2PExtDescRdPtr);
    engine_wr_ptr = word(reg::CdeOffloadTxA2PExtDescWrPtr);
    intr_group = word(reg::TrePxc0CdeIntAVecGrpDisReg);
  }
  ~learning_ring() { munmap(window, kMappedWindowBytes); }

  volatile u32* word(u16 reg_id) {
    u32 a = 0;
    asic_reg_get_addr(kAsic, 0, 0, 0, 0, reg_id, &a);
    return reinterpret_cast<volatile u32*>(window + a);
  }
  u8* host_of(u64 bus) { return dma.data() + (bus - kDmaBus); }
  // The engine fills the next buffer whole and moves its read pointer past it.
  u8* engine_fills() {
    u8* d = host_of(desc_bus + 16ull * next);
    d[1] = kBufferBytes >> 16;
    d[2] = (kBufferBytes >> 8) & 0xFF;
    d[3] = 0;
    next = (next + 1) % kBuffers;
    *engine_rd_ptr = static_cast<u32>((desc_bus + 16ull * next) & kPtrMask);
    u64 bus = d[11];
    for (int k = 12; k < 16; ++k) bus = bus << 8 | d[k];
    return host_of(bus);
  }
};

learning_ring& ring() {
  static learning_ring r;
  return r;
}

void BM_tev_get_learn_entry(benchmark::State& s) {
  learning_ring& r = ring();
  for (auto _ : s) {
    r.engine_fills();
    u8 more = 0;
    u16 count = 0;
    const tev_status st = tev_get_learn_entry(kAsic, 0, r.host.data(), &more, &count);
    benchmark::DoNotOptimize(st);
    if (st != ERR_ASIC_SW_OK || count != kBufferBytes / 64) s.SkipWithError("no full buffer taken");
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * kBufferBytes);
}

void BM_baseline_copy_and_accesses(benchmark::State& s) {
  learning_ring& r = ring();
  auto access_done = [] { std::atomic_thread_fence(std::memory_order_seq_cst); };
  for (auto _ : s) {
    const u8* src = r.engine_fills();
    const u32 position = *r.engine_rd_ptr;
    access_done();
    std::memcpy(r.host.data(), src, kBufferBytes);
    const u32 wr = *r.engine_wr_ptr;
    access_done();
    *r.engine_wr_ptr = (wr + 16) & kPtrMask;
    access_done();
    const u32 group = *r.intr_group;
    access_done();
    *r.intr_group = group & ~1u;
    access_done();
    benchmark::DoNotOptimize(position);
    benchmark::ClobberMemory();
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * kBufferBytes);
}

BENCHMARK(BM_tev_get_learn_entry);
BENCHMARK(BM_baseline_copy_and_accesses);

}  // namespace

BENCHMARK_MAIN();
