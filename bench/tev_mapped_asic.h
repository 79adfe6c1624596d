// A driver whose ASIC is memory-mapped over an anonymous mapping standing for
// its register window, for the driver benchmarks.
#pragma once
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kel_internal.h"
#include "tev_api.h"
#include "tev_testing.h"
#include "zemsim_test.h"

// Covers every address of the VK register map (the main group ends at 0x38000000).
constexpr size_t kMappedWindowBytes = 0x40000000;

// A fresh driver with ASIC asic memory-mapped over a new window; the window.
inline u8* mapped_vk_asic(u32 asic) {
  void* w = mmap(nullptr, kMappedWindowBytes, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (w == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  kel::reset_for_tests();
  tev::reset_for_tests();
  asic_driver_create();
  asic_device_create(asic, 0, 0, 0, reinterpret_cast<uintptr_t>(w), 962, ASIC_ACCESS_MMAP);
  return static_cast<u8*>(w);
}

// The simulated twin of the mapped ASIC, which shows what a driver operation
// reads: ASIC 1 on the register simulator, at an address the mapped window
// does not use.
constexpr u32 kTwinAsic = 1;
constexpr uintptr_t kTwinWindow = 0x40000000;

// The window offsets of the words op(kTwinAsic) reads on the twin, in order.
// The twin does not change the access mode the mapped ASIC runs in.
template <typename Op>
std::vector<u32> words_read_on_twin(Op&& op) {
  asic_device_create(kTwinAsic, 0, 0, 0, kTwinWindow, 962, ASIC_ACCESS_SIM);
  zemsim_test::reset();
  zemsim_test::enable_log();
  op(kTwinAsic);
  std::vector<u32> words;
  for (const ZemsimAccess& a : zemsim_test::log())
    if (a.op == ZemsimOp::Read) words.push_back(static_cast<u32>(a.address - kTwinWindow));
  zemsim_test::reset();
  asic_config_sim_mode(ASIC_ACCESS_MMAP);
  return words;
}

// The baseline of the read benchmarks: each word loaded by hand, followed by
// the same full barrier as the access layer's memory-mapped reads.
inline u32 load_words(const u8* window, const std::vector<u32>& offsets) {
  u32 sum = 0;
  for (u32 offset : offsets) {
    sum += *reinterpret_cast<const volatile u32*>(window + offset);
    std::atomic_thread_fence(std::memory_order_seq_cst);
  }
  return sum;
}

// The receive DFF handshakes find their done bits up, as on working silicon.
inline void raise_dff_done_bits(u32 asic, void (*set)(u32 address)) {
  const struct {
    u16 reg;
    u32 entries;
  } done[] = {{reg::SliStaRxDffInitDone, 24}, {reg::NifStaRxDffInitDone, 12}};
  for (const auto& d : done) {
    for (u32 e = 0; e < d.entries; ++e) {
      u32 a = 0;
      asic_reg_get_addr(asic, 0, 0, 0, e, d.reg, &a);
      set(a);
    }
  }
}
