// Offload DMA rings: a ring of host buffers and a ring of 16-byte big-endian
// descriptors per offload queue, carved out of the DMA block the host gave the
// driver object, and the walk over the descriptors the engine filled.
#include "kel_ofld.h"

namespace kel {
namespace {

constexpr u64 kBufferAreaAlign = 0x10000;  // the engine's second bus view wants 64 KiB steps
constexpr u16 kRingDescBytes = 16;

bool driver_created() { return kel_driver.created == kDriverCreated; }

kel_dma_ring* ring_of(u32 asic, u32 ring, kel_ofld_dev** dev) {
  kel_ofld_dev* o = ofld_dev(asic);
  if (!o || ring >= kOfldRings) return nullptr;
  *dev = o;
  return &o->rings[ring];
}

// A ring that was carved; the others have no memory behind them.
kel_dma_ring* carved_ring(u32 asic, u32 ring, kel_ofld_dev** dev) {
  kel_dma_ring* r = ring_of(asic, ring, dev);
  return r && r->desc_area_size != 0 ? r : nullptr;
}

// The bus view of the DMA block that the device's engine uses.
u64 engine_view(const kel_ofld_dev& o, const dma_window& w) {
  return o.ba_override ? w.bus_base : w.alt_bus_base;
}

// Host address of an engine bus address inside the DMA block.
uintptr_t host_address(const kel_ofld_dev& o, u64 bus) {
  const dma_window& w = kel_driver.dmaOrigin;
  return w.virt_base + static_cast<uintptr_t>(bus - engine_view(o, w));
}

void advance(dma_window& cursor, u64 bytes) {
  cursor.bus_base += bytes;
  cursor.virt_base += static_cast<uintptr_t>(bytes);
  cursor.alt_bus_base += bytes;
}

// The engine's 17-bit pointer after p: the next descriptor, or the first after the last.
u32 next_ring_ptr(u32 p, const kel_dma_ring& r) {
  const u64 last = r.desc_bus + r.desc_area_size - r.desc_size;
  if ((p & kRingPtrMask) == (last & kRingPtrMask)) return static_cast<u32>(r.desc_bus & kRingPtrMask);
  return (p + r.desc_size) & kRingPtrMask;
}

// Ring descriptors keep their multi-byte fields big-endian.
void put_be(u8* p, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) p[i] = static_cast<u8>(value >> (8 * (bytes - 1 - i)));
}
u32 get_be(const u8* p, u32 bytes) {
  u32 v = 0;
  for (u32 i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

void fill_descriptor(u8* d, u32 length, u64 bus) {
  put_be(d + 8, length, 3);
  d[11] = static_cast<u8>(bus >> 32);
  put_be(d + 12, static_cast<u32>(bus), 4);
}

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

void asic_set_ofld_buffer_parameters(u32 size, u32 count) {
  kel_ofld_drv* g = ofld_drv();
  const bool given = size != 0 && count != 0;
  g->ring_buf_size = given ? size : kDefaultRingBufSize;
  g->ring_buf_count = given ? count : kDefaultRingBufCount;
}

void asic_get_ofld_buffer_parameters(u32* size, u32* count) {
  const kel_ofld_drv* g = ofld_drv();
  if (size) *size = g->ring_buf_size;
  if (count) *count = g->ring_buf_count;
}

tev_status asic_set_dma_mem_size(u64 bytes) {
  if (!driver_created()) return ERR_ASIC_SW_NULL_PARAM;
  ofld_drv()->dma_size = bytes;
  return ERR_ASIC_SW_OK;
}

void asic_set_ofld_ba_override_required(u32 asic, u32 on) {
  if (kel_ofld_dev* o = ofld_dev_make(asic)) o->ba_override = on != 0;
}

u32 asic_get_ofld_ba_override_required(u32 asic) {
  const kel_ofld_dev* o = ofld_dev(asic);
  return o && o->ba_override ? 1 : 0;
}

tev_status asic_alloc_dram_memory(u32 asic, u32 flag, u32 ring) {
  if (flag != 0) return ERR_ASIC_SW_OK;
  if (!device(asic)) return ERR_ASIC_SW_DEVICE_INVALID;
  if (ring >= kOfldRings) return ERR_ASIC_SW_INVALID_PARAM;
  kel_ofld_dev* o = ofld_dev_make(asic);
  if (!o) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  const kel_ofld_drv& g = *ofld_drv();
  dma_window& cursor = kel_driver.dmaRunning;
  const u64 area = static_cast<u64>(g.ring_buf_size) * g.ring_buf_count;
  const u64 descs = static_cast<u64>(kRingDescBytes) * g.ring_buf_count;
  const u64 pad = (kBufferAreaAlign - (cursor.alt_bus_base + area) % kBufferAreaAlign) % kBufferAreaAlign;
  // Nothing is carved without a DMA block, nor past its end once the host has
  // told its size.
  const u64 used = cursor.virt_base - kel_driver.dmaOrigin.virt_base;
  if (!kel_driver.dmaOrigin.virt_base || area > 0xFFFFFFFFu ||
      (g.dma_size != 0 && used + area + pad + descs > g.dma_size))
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;

  kel_dma_ring& r = o->rings[ring];
  r.buf_size = g.ring_buf_size;
  r.buf_area_size = static_cast<u32>(area);
  r.buf_first = cursor.bus_base;
  r.buf_virt = cursor.virt_base;
  r.buf_bus = engine_view(*o, cursor);
  advance(cursor, area + pad);
  kel_driver.dmaAllocated += area;

  r.desc_size = kRingDescBytes;
  r.desc_area_size = static_cast<u32>(descs);
  r.desc_first = cursor.bus_base;
  r.desc_virt = cursor.virt_base;
  r.desc_bus = engine_view(*o, cursor);
  advance(cursor, descs);
  kel_driver.dmaAllocated += descs;
  return ERR_ASIC_SW_OK;
}

tev_status asic_config_ofld_ring_drv(u32 asic, u32 ring) {
  if (!device(asic)) return ERR_ASIC_SW_DEVICE_INVALID;
  kel_ofld_dev* o = nullptr;
  const kel_dma_ring* r = carved_ring(asic, ring, &o);
  if (!r) return ERR_ASIC_SW_INVALID_PARAM;
  u8* descs = reinterpret_cast<u8*>(r->desc_virt);
  memset(descs, 0, r->desc_area_size);
  // The ring's own geometry, as carved: buffer parameters changed since then
  // would point descriptors past the ring's buffer area.
  const u32 count = r->desc_area_size / r->desc_size;
  for (u32 i = 0; i < count; ++i)
    fill_descriptor(descs + static_cast<uintptr_t>(i) * r->desc_size, r->buf_size,
                    r->buf_bus + static_cast<u64>(i) * r->buf_size);
  return ERR_ASIC_SW_OK;
}

u64 asic_get_ring_desc_bus_addr(u32 asic, u32 flag, u32 ring) {
  kel_ofld_dev* o = nullptr;
  const kel_dma_ring* r = flag == 0 ? ring_of(asic, ring, &o) : nullptr;
  return r ? r->desc_bus : 0;
}

void asic_config_sw_rd_ptr(u32 asic, u32 flag, u32 ring, u32 value) {
  kel_ofld_dev* o = nullptr;
  if (kel_dma_ring* r = flag == 0 ? ring_of(asic, ring, &o) : nullptr) r->sw_rd_ptr = value;
}

uintptr_t asic_ring_drv_get_data(u32 asic, u32, u32 flag, u32* len, u32 ring, u32 hw_ptr, u8* more) {
  if (!more) return 0;
  *more = 0;
  kel_ofld_dev* o = nullptr;
  const kel_dma_ring* r = flag == 0 && len ? carved_ring(asic, ring, &o) : nullptr;
  if (!r) return 0;
  const u64 high = r->desc_bus & ~static_cast<u64>(kRingPtrMask);
  const u64 s = high | r->sw_rd_ptr;
  const u64 h = high | hw_ptr;
  if (s == h) return 0;
  const u32 count = r->desc_area_size / r->desc_size;
  const u32 pending =
      s >= h ? count - static_cast<u32>((s - h) / r->desc_size) : static_cast<u32>((h - s) / r->desc_size);
  if ((pending & 0xFFFFu) == 0) return 0;
  // Whatever the pointers say, only a descriptor of this ring is read.
  if (s < r->desc_bus || s - r->desc_bus >= r->desc_area_size) return 0;
  *more = static_cast<u16>(pending) != 1 ? 1 : 0;
  const u8* d = reinterpret_cast<const u8*>(host_address(*o, s));
  *len = get_be(d + 1, 3);
  return host_address(*o, (static_cast<u64>(d[11]) << 32) | get_be(d + 12, 4));
}

void asic_ring_drv_incr_desc_ptr(u32 asic, u32 ring, u32 flag, u32* ptr) {
  kel_ofld_dev* o = nullptr;
  kel_dma_ring* r = flag == 0 && ptr ? carved_ring(asic, ring, &o) : nullptr;
  if (!r) return;
  // Only a descriptor of this ring is handed back: a pointer that was never
  // set would otherwise name memory in front of the ring.
  const u32 offset = r->sw_rd_ptr - static_cast<u32>(r->desc_bus & kRingPtrMask);
  if (offset < r->desc_area_size) memset(reinterpret_cast<u8*>(r->desc_virt) + offset, 0, 4);
  *ptr = next_ring_ptr(*ptr, *r);
  r->sw_rd_ptr = next_ring_ptr(r->sw_rd_ptr, *r);
}

}  // extern "C"
