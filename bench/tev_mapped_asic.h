// A driver whose ASIC is memory-mapped over an anonymous mapping standing for
// its register window, for the driver benchmarks.
#pragma once
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

#include "kel_internal.h"
#include "tev_api.h"
#include "tev_testing.h"

// Covers every address of the VK register map (the main group ends at 0x38000000).
constexpr size_t kMappedWindowBytes = 0x40000000;

// A fresh driver with ASIC asic memory-mapped over a new window; the window.
inline u8* mapped_vk_asic(u32 asic) {
  void* w = mmap(nullptr, kMappedWindowBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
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
