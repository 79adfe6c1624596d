// Fixture of the offload engine's tests: the shimmed driver fixture, a DMA
// block of host memory the learning rings are carved from, the test playing
// the engine (filling ring buffers, moving its read pointer), and the console
// text of an operation.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kel_offload.h"
#include "tev_shim_fixture.h"

namespace ofld_test {

// Bus address of the DMA block, above 4 GiB like the real one.
constexpr u64 kDmaBus = 0x1234500000ull;
constexpr u32 kDmaBytes = 512 * 1024;
constexpr u32 kRingBuffers = 8;
constexpr u32 kBufferBytes = 4096;
constexpr u32 kPtrMask = 0x1FFFF;

// The console output of fn, with the driver's prints on.
inline std::string console(const std::function<void()>& fn) {
  tev_print_enabled = 1;
  testing::internal::CaptureStdout();
  fn();
  std::string out = testing::internal::GetCapturedStdout();
  tev_print_enabled = 0;
  return out;
}

class OfldTest : public ShimmedBringUp {
 protected:
  void TearDown() override {
    tev_print_enabled = 0;
    ShimmedBringUp::TearDown();
  }

  // The DMA block given to the driver object, both bus views the same.
  void give_dma_block() {
    block_.assign(kDmaBytes + 64, 0);
    ASSERT_EQ(asic_init_dma_mem(kDmaBus, host_base(), kDmaBus), ERR_ASIC_SW_OK);
  }
  uintptr_t host_base() const { return (reinterpret_cast<uintptr_t>(block_.data()) + 63) & ~uintptr_t{63}; }
  u8* host_of(u64 bus) const {
    return reinterpret_cast<u8*>(host_base() + static_cast<uintptr_t>(bus - kDmaBus));
  }

  // Learning ring r as the engine sees it.
  static u64 desc_bus(u32 r) { return asic_get_ring_desc_bus_addr(0, 0, r); }
  static u32 ptr_of(u32 r, u32 i) { return static_cast<u32>((desc_bus(r) + 16ull * i) & kPtrMask); }
  u8* descriptor(u32 r, u32 i) const { return host_of(desc_bus(r) + 16ull * i); }
  u8* buffer(u32 r, u32 i) const {
    const u8* d = descriptor(r, i);
    u64 bus = d[11];  // bus bits 32 to 39, then bits 0 to 31 big-endian
    for (int k = 12; k < 16; ++k) bus = bus << 8 | d[k];
    return host_of(bus);
  }
  // The engine wrote `bytes` into buffer i (each byte its offset + seed) and
  // moved its read pointer past it.
  void engine_fills(u32 r, u32 i, u32 bytes, u8 seed = 0) {
    u8* d = descriptor(r, i);
    d[1] = static_cast<u8>(bytes >> 16);
    d[2] = static_cast<u8>(bytes >> 8);
    d[3] = static_cast<u8>(bytes);
    u8* b = buffer(r, i);
    for (u32 k = 0; k < kBufferBytes && k < bytes; ++k) b[k] = static_cast<u8>(k + seed);
    engine_at(r, (i + 1) % kRingBuffers);
  }
  static void engine_at(u32 r, u32 i) { poke(reg::CdeOffloadTxA2PExtDescRdPtr, r, 0, ptr_of(r, i)); }

  // Both learning rings carved over small buffers and given to the engine.
  void learning_rings() {
    give_dma_block();
    ASSERT_EQ(tev_offload_ring_drv_set_ofld_buffer_parameters(kBufferBytes, kRingBuffers), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev_ring_drv_offload_init(0), ERR_ASIC_SW_OK);
  }

  // The host's record of a bank's buffer area inside the DMA block.
  ofld_buf_info_t buffers_at(u32 offset) const {
    ofld_buf_info_t info{};
    info.virt_addr = host_base() + offset;
    info.bus_addr = kDmaBus + offset;
    return info;
  }

  std::vector<u8> block_;
};

}  // namespace ofld_test
