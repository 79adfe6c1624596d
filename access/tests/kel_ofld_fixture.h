// Helpers of the offload, DMA-ring and M3 tests: host memory placed above
// 4 GiB (where the host allows it), standing for the DMA block, the bank
// buffers and the mapped SRAM.
#pragma once
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "kel_fixture.h"

constexpr u64 k4GiB = 0x100000000ull;

// An anonymous mapping, above 4 GiB on a 64-bit host.
class HighMapping {
 public:
  explicit HighMapping(size_t bytes) : bytes_(bytes) {
#if UINTPTR_MAX > 0xFFFFFFFFu
    for (uintptr_t hint : {0x300000000000ull, 0x3F0000000000ull, 0x510000000000ull, 0x5A0000000000ull}) {
      void* p = mmap(reinterpret_cast<void*>(hint), bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
      if (p == MAP_FAILED) continue;
      if (p == reinterpret_cast<void*>(hint)) {
        base_ = static_cast<u8*>(p);
        return;
      }
      munmap(p, bytes);  // an old kernel took the hint as a hint only
    }
#endif
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) base_ = static_cast<u8*>(p);
  }
  ~HighMapping() {
    if (base_) munmap(base_, bytes_);
  }
  HighMapping(const HighMapping&) = delete;
  HighMapping& operator=(const HighMapping&) = delete;

  u8* bytes() const { return base_; }
  uintptr_t addr() const { return reinterpret_cast<uintptr_t>(base_); }
  size_t size() const { return bytes_; }
  // Whether the mapping exists and, on a 64-bit host, lies above 4 GiB.
  bool placed_high() const { return base_ && (sizeof(void*) == 4 || addr() >= k4GiB); }

 private:
  u8* base_ = nullptr;
  size_t bytes_;
};

// Big-endian fields of a DMA ring descriptor, as the engine reads them.
inline u32 be_at(const u8* p, u32 bytes) {
  u32 v = 0;
  for (u32 i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}
inline void put_be_at(u8* p, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) p[i] = static_cast<u8>(value >> (8 * (bytes - 1 - i)));
}
