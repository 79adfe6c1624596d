// Offload DMA rings: carving from the host's DMA block (placed above 4 GiB,
// with bus views above 4 GiB), the big-endian descriptors, and the walk over
// what the engine filled. The tests play the engine: they write byte counts
// into descriptors and move its read pointer.
#include <vector>

#include "kel_ofld_fixture.h"

namespace {

constexpr u64 kFirstView = 0x1200003000ull;   // the block's first bus view
constexpr u64 kSecondView = 0x7A00008000ull;  // the second, 32 KiB short of a 64 KiB boundary
constexpr u64 kMiB = 0x100000;
constexpr u32 kRingBytes = 16;

class DmaTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    ASSERT_TRUE(block_.placed_high());
    ASSERT_EQ(asic_init_dma_mem(kFirstView, block_.addr(), kSecondView), ERR_ASIC_SW_OK);
  }

  // Host view of an engine bus address: the block's host address plus its
  // offset in the view the engine uses.
  u8* host_of(u64 bus, bool override = false) const {
    return block_.bytes() + (bus - (override ? kFirstView : kSecondView));
  }
  u8* descriptor(u32 ring, u32 i) const {
    return host_of(asic_get_ring_desc_bus_addr(0, 0, ring)) + kRingBytes * i;
  }
  // The engine wrote `bytes` into descriptor i.
  void engine_fills(u32 ring, u32 i, u32 bytes) const { put_be_at(descriptor(ring, i) + 1, bytes, 3); }
  u32 ptr_of(u32 ring, u32 i) const {
    return static_cast<u32>((asic_get_ring_desc_bus_addr(0, 0, ring) + kRingBytes * i) & 0x1FFFF);
  }

  // A small ring (8 buffers of 256 bytes) carved, filled and with its
  // software read pointer at its first descriptor.
  void small_ring(u32 ring) {
    asic_set_ofld_buffer_parameters(256, 8);
    ASSERT_EQ(asic_alloc_dram_memory(0, 0, ring), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_config_ofld_ring_drv(0, ring), ERR_ASIC_SW_OK);
    asic_config_sw_rd_ptr(0, 0, ring, ptr_of(ring, 0));
  }

  // A new driver object; the device it forgets is handed back to it so that
  // the fixture frees it.
  static void renew_driver() {
    device_s* d = kel_driver.devices[0];
    ASSERT_EQ(asic_driver_create(), ERR_ASIC_SW_OK);
    kel_driver.devices[0] = d;
    kel_driver.numDevices = 1;
  }

  HighMapping block_{16 * kMiB};
};

TEST_F(DmaTest, BufferParametersFallBackToTheDefaultsTogether) {
  const struct {
    u32 size, count, want_size, want_count;
  } rows[] = {{2048, 64, 2048, 64}, {0, 512, 4096, 1024}, {512, 0, 4096, 1024}, {100, 3, 100, 3}};
  u32 size = 0, count = 0;
  asic_get_ofld_buffer_parameters(&size, &count);
  EXPECT_EQ(size, 4096u);
  EXPECT_EQ(count, 1024u);
  for (const auto& row : rows) {
    asic_set_ofld_buffer_parameters(row.size, row.count);
    asic_get_ofld_buffer_parameters(&size, &count);
    EXPECT_EQ(size, row.want_size);
    EXPECT_EQ(count, row.want_count);
  }
  renew_driver();
  asic_get_ofld_buffer_parameters(&size, &count);
  EXPECT_EQ(size, 4096u) << "a new driver object starts from the defaults";
}

TEST_F(DmaTest, OverrideFlagBelongsToAnExistingDevice) {
  EXPECT_EQ(asic_get_ofld_ba_override_required(0), 0u);
  asic_set_ofld_ba_override_required(0, 1);
  EXPECT_EQ(asic_get_ofld_ba_override_required(0), 1u);
  asic_set_ofld_ba_override_required(0, 0);
  EXPECT_EQ(asic_get_ofld_ba_override_required(0), 0u);
  asic_set_ofld_ba_override_required(3, 1);
  EXPECT_EQ(asic_get_ofld_ba_override_required(3), 0u);
}

TEST_F(DmaTest, RingsAreCarvedBackToBackWithTheBufferAreasPadded) {
  // With the defaults: 4 MiB of buffers, padding to the second view's next
  // 64 KiB boundary, then 16 KiB of descriptors right behind.
  ASSERT_EQ(asic_alloc_dram_memory(0, 0, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_alloc_dram_memory(0, 0, 8), ERR_ASIC_SW_OK);
  const u64 desc0 = kSecondView + 4 * kMiB + 0x8000;
  const u64 buf8 = desc0 + 0x4000;
  const u64 desc8 = buf8 + 4 * kMiB + 0xC000;
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 0, 0), desc0);
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 0, 8), desc8);
  EXPECT_EQ(kel_driver.dmaAllocated, 2 * (4 * kMiB + 0x4000)) << "padding is not counted";
  EXPECT_EQ(kel_driver.dmaRunning.alt_bus_base, desc8 + 0x4000);
  EXPECT_EQ(kel_driver.dmaRunning.bus_base - kFirstView, desc8 + 0x4000 - kSecondView);
  EXPECT_EQ(kel_driver.dmaRunning.virt_base - block_.addr(), desc8 + 0x4000 - kSecondView);

  ASSERT_EQ(asic_config_ofld_ring_drv(0, 8), ERR_ASIC_SW_OK);
  for (u32 i : {0u, 1u, 1023u}) {
    const u8* d = host_of(desc8) + kRingBytes * i;
    const u64 bus = buf8 + 4096ull * i;
    EXPECT_EQ(be_at(d, 8), 0u) << i;
    EXPECT_EQ(be_at(d + 8, 3), 4096u) << i;
    EXPECT_EQ(d[11], static_cast<u8>(bus >> 32)) << i;
    EXPECT_EQ(be_at(d + 12, 4), static_cast<u32>(bus)) << i;
  }
  EXPECT_EQ(be_at(host_of(desc8) + kRingBytes * 1024 + 8, 4), 0u) << "nothing past the last descriptor";
}

TEST_F(DmaTest, OverrideGivesTheEngineTheFirstView) {
  asic_set_ofld_ba_override_required(0, 1);
  asic_set_ofld_buffer_parameters(256, 8);
  ASSERT_EQ(asic_alloc_dram_memory(0, 0, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_config_ofld_ring_drv(0, 0), ERR_ASIC_SW_OK);
  // The padding still follows the second view: 2 KiB of buffers end 30 KiB short of its boundary.
  const u64 desc = kFirstView + 0x8000;
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 0, 0), desc);
  const u8* d = host_of(desc, true) + kRingBytes * 3;
  EXPECT_EQ(d[11], 0x12);
  EXPECT_EQ(be_at(d + 12, 4), static_cast<u32>(kFirstView + 3 * 256));
  EXPECT_EQ(be_at(d + 8, 3), 256u);
}

TEST_F(DmaTest, DescriptorsFollowTheRingAsItWasCarved) {
  asic_set_ofld_buffer_parameters(256, 8);
  ASSERT_EQ(asic_alloc_dram_memory(0, 0, 2), ERR_ASIC_SW_OK);
  // Parameters changed between carving and filling do not stretch the ring.
  asic_set_ofld_buffer_parameters(4096, 1024);
  std::fill(descriptor(2, 0), descriptor(2, 9), 0xEE);
  ASSERT_EQ(asic_config_ofld_ring_drv(0, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(be_at(descriptor(2, 7) + 8, 3), 256u);
  EXPECT_EQ(be_at(descriptor(2, 7) + 12, 4), static_cast<u32>(kSecondView + 7 * 256));
  EXPECT_EQ(descriptor(2, 8)[0], 0xEE) << "nothing past the ring's eight descriptors";
}

TEST_F(DmaTest, CarvingStaysInsideTheBlockOnceItsSizeIsKnown) {
  const u64 first_ring = 4 * kMiB + 0x8000 + 0x4000;
  ASSERT_EQ(asic_set_dma_mem_size(first_ring + 0xC000 + 16), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_alloc_dram_memory(0, 0, 0), ERR_ASIC_SW_OK);
  const u64 allocated = kel_driver.dmaAllocated;
  EXPECT_EQ(asic_alloc_dram_memory(0, 0, 8), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  EXPECT_EQ(kel_driver.dmaAllocated, allocated) << "a refused ring takes nothing";
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 0, 8), 0u);
  EXPECT_EQ(asic_config_ofld_ring_drv(0, 8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 0, 0), kSecondView + 4 * kMiB + 0x8000) << "the first ring stands";
  // Exactly what is left still fits (the buffer ends on a 64 KiB boundary); then nothing does.
  asic_set_ofld_buffer_parameters(0xC000, 1);
  EXPECT_EQ(asic_alloc_dram_memory(0, 0, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_alloc_dram_memory(0, 0, 9), ERR_ASIC_SW_MEM_ALLOC_FAILED);
}

TEST_F(DmaTest, RefusedCarvings) {
  EXPECT_EQ(asic_alloc_dram_memory(0, 1, 0), ERR_ASIC_SW_OK) << "another ring kind: nothing done";
  EXPECT_EQ(kel_driver.dmaAllocated, 0u);
  EXPECT_EQ(asic_get_ring_desc_bus_addr(0, 1, 0), 0u);
  EXPECT_EQ(asic_alloc_dram_memory(0, 0, 16), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(asic_alloc_dram_memory(2, 0, 0), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_config_ofld_ring_drv(0, 3), ERR_ASIC_SW_INVALID_PARAM) << "never carved";
  renew_driver();
  EXPECT_EQ(asic_alloc_dram_memory(0, 0, 0), ERR_ASIC_SW_MEM_ALLOC_FAILED) << "no DMA block given";
}

TEST_F(DmaTest, PendingDescriptorsBetweenTheTwoPointers) {
  small_ring(0);
  u8* const buf_area = block_.bytes();  // the first ring's buffers open the block
  const struct {
    const char* what;
    u32 sw, hw;
    bool buffer;
    u8 more;
  } rows[] = {
      {"pointers equal", 0, 0, false, 0},
      {"engine one ahead", 0, 1, true, 0},
      {"engine two ahead", 0, 2, true, 1},
      {"engine behind (wrapped), seven pending", 2, 1, true, 1},
      {"host at the last descriptor, engine at the first", 7, 0, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    asic_config_sw_rd_ptr(0, 0, 0, ptr_of(0, row.sw));
    engine_fills(0, row.sw, 0x0102A0 + row.sw);
    u32 len = 0xDEAD;
    u8 more = 9;
    const uintptr_t got = asic_ring_drv_get_data(0, 0, 0, &len, 0, ptr_of(0, row.hw), &more);
    EXPECT_EQ(more, row.more);
    if (row.buffer) {
      EXPECT_EQ(got, reinterpret_cast<uintptr_t>(buf_area + 256 * row.sw));
      EXPECT_GE(got, sizeof(void*) == 4 ? 0 : k4GiB);
      EXPECT_EQ(len, 0x0102A0 + row.sw);
    } else {
      EXPECT_EQ(got, 0u);
      EXPECT_EQ(len, 0xDEADu);
    }
  }
}

TEST_F(DmaTest, HandingBackClearsTheDescriptorAndWrapsAtTheRingEnd) {
  small_ring(0);
  for (u32 i = 0; i < 8; ++i) engine_fills(0, i, 0xFFFFFF);
  u32 wr = ptr_of(0, 6);
  asic_config_sw_rd_ptr(0, 0, 0, ptr_of(0, 6));
  asic_ring_drv_incr_desc_ptr(0, 0, 0, &wr);
  EXPECT_EQ(be_at(descriptor(0, 6), 4), 0u);
  EXPECT_EQ(be_at(descriptor(0, 6) + 8, 3), 256u) << "only the first word is cleared";
  EXPECT_EQ(be_at(descriptor(0, 7) + 1, 3), 0xFFFFFFu);
  EXPECT_EQ(wr, ptr_of(0, 7));

  asic_ring_drv_incr_desc_ptr(0, 0, 0, &wr);
  EXPECT_EQ(be_at(descriptor(0, 7), 4), 0u);
  EXPECT_EQ(wr, ptr_of(0, 0)) << "the last descriptor is followed by the first";
  // The software pointer went round with it: descriptor 0 is next.
  u32 len = 0;
  u8 more = 0;
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 0, &len, 0, ptr_of(0, 1), &more), block_.addr());
  EXPECT_EQ(len, 0xFFFFFFu);

  u32 untouched = 1234;
  asic_ring_drv_incr_desc_ptr(0, 0, 1, &untouched);
  EXPECT_EQ(untouched, 1234u) << "another ring kind: nothing done";
}

TEST_F(DmaTest, HostWalksWhatTheEngineFilled) {
  small_ring(4);
  // The engine fills three buffers and moves its read pointer past them.
  for (u32 i = 0; i < 3; ++i) {
    engine_fills(4, i, 10 * (i + 1));
    memset(host_of(be_at(descriptor(4, i) + 12, 4) | (u64{descriptor(4, i)[11]} << 32)), 'a' + i, 256);
  }
  const u32 hw = ptr_of(4, 3);
  u32 wr = ptr_of(4, 7);
  std::vector<std::pair<char, u32>> taken;
  u8 more = 1;
  while (more) {
    u32 len = 0;
    const uintptr_t buf = asic_ring_drv_get_data(0, 0, 0, &len, 4, hw, &more);
    ASSERT_NE(buf, 0u);
    taken.emplace_back(*reinterpret_cast<const char*>(buf), len);
    asic_ring_drv_incr_desc_ptr(0, 4, 0, &wr);
  }
  const std::vector<std::pair<char, u32>> expected{{'a', 10}, {'b', 20}, {'c', 30}};
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(wr, ptr_of(4, 2)) << "the engine may write up to the last descriptor handed back";
  u32 len = 0;
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 0, &len, 4, hw, &more), 0u);
  EXPECT_EQ(more, 0);
}

TEST_F(DmaTest, PointersOutsideTheRingTouchNothing) {
  small_ring(0);
  const std::vector<u8> before(block_.bytes(), block_.bytes() + 0x20000);
  // A software pointer never set (0) names memory in front of the ring.
  asic_config_sw_rd_ptr(0, 0, 0, 0);
  u32 wr = ptr_of(0, 0);
  asic_ring_drv_incr_desc_ptr(0, 0, 0, &wr);
  asic_config_sw_rd_ptr(0, 0, 0, 0);
  u32 len = 0;
  u8 more = 9;
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 0, &len, 0, ptr_of(0, 2), &more), 0u);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(std::vector<u8>(block_.bytes(), block_.bytes() + 0x20000), before);
  // Rings that do not exist or were never carved give nothing.
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 0, &len, 16, 0, &more), 0u);
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 0, &len, 5, 16, &more), 0u);
  EXPECT_EQ(asic_ring_drv_get_data(0, 0, 1, &len, 0, ptr_of(0, 2), &more), 0u) << "another ring kind";
  EXPECT_EQ(more, 0);
}

}  // namespace
