// Internal state and helpers of the access layer, shared by its source files.
#pragma once
#include <atomic>
#include <cstdio>
#include <cstring>

#include "kel_api.h"
#include "kel_regdb.h"
#include "regdb_ids.h"

namespace kel {

constexpr u32 kMaxDevices = 16;
constexpr u8 kDriverCreated = 2;

struct dma_window {
  u64 bus_base;
  uintptr_t virt_base;
  u64 alt_bus_base;
};

}  // namespace kel

// One per ASIC. Lives as long as the process.
struct device_s {
  u32 devType;
  u32 id1;
  u32 id2;
  uintptr_t regWindow;
  u32 baAdjust;
  uintptr_t sramVa;
  u32 controllerMode;
  u8 onAsicCpuAccess;
  u8 onAsicCpuPciAccess;
  u8 activePcieInterface;
  u32 gicGpioMask[4];
  kel_read32_fn read32;
  kel_write32_fn write32;
  kel_read_block_fn readBlock;
  kel_write_block_fn writeBlock;
  // Writes one entry image to count consecutive entries (bytes apart), as
  // writeBlock would entry by entry; table-wide writes go out through it.
  void (*fillBlock)(uintptr_t address, const void* image, u32 bytes, u32 count);
  // Register shadow and configuration cache switches of the device.
  u8 shadowAccess;
  u8 cnfEnabled;
  u8 cnfCaching;
  // State of the further services, each kept by its own source file.
  struct kel_intr_dev* intr;      // interrupt group nodes
  struct kel_cnf_dev* cnf;        // configuration cache slots and images
  struct kel_shadow_dev* shadow;  // register shadow tables
  struct kel_ofld_dev* ofld;      // offload descriptor tables and DMA rings
  struct kel_exc_dev* exc;        // exception counters
};

// One per process.
struct zem_driver {
  u32 numDevices;
  device_s* devices[kel::kMaxDevices];
  u8 simMode;
  u8 created;
  kel::dma_window dmaOrigin;
  kel::dma_window dmaRunning;
  u64 dmaAllocated;
  u32 intrProfiling;
  // Driver-wide state of the further services, each kept by its own source file.
  struct kel_intr_drv* intr;  // handler tables and flags
  struct kel_cnf_drv* cnf;    // configuration-cache control bytes
  struct kel_ofld_drv* ofld;  // DMA ring buffer size and count
};

extern zem_driver kel_driver;

namespace kel {

// Console text of the access layer: only while the host enabled it.
#define KEL_PRINTF(...)                         \
  do {                                          \
    if (kel_print_enabled) printf(__VA_ARGS__); \
  } while (0)

inline bool reg_id_in_range(u16 reg_id) { return reg_id >= 1 && reg_id < REG_ID_END; }

// The record of a register the variant has, or null.
inline const reg_desc* lookup(u16 reg_id) { return reg_id_in_range(reg_id) ? reg_list[reg_id] : nullptr; }

// The field record at a caller's index into the register's field array, or
// null past its end (every variant's array runs over the family's union).
inline const field_desc* field_at(u16 reg_id, const reg_desc* r, u16 index) {
  return (r->fields && index < reg_field_slots[reg_id]) ? &r->fields[index] : nullptr;
}

inline u8 group_cores(const reg_desc* r) { return static_cast<u8>(asic_groups[r->mapGroup].numCores); }

inline device_s* device(u32 asic) { return asic < kMaxDevices ? kel_driver.devices[asic] : nullptr; }

// A device that can carry register traffic: created with access operations.
inline device_s* usable_device(u32 asic) {
  device_s* d = device(asic);
  return (d && d->readBlock && d->read32) ? d : nullptr;
}

// ---- Memory-mapped access: one volatile word access, then a full barrier ----
inline void full_barrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }
inline u32 mmap_read32(uintptr_t address) {
  const u32 v = *reinterpret_cast<volatile const u32*>(address);
  full_barrier();
  return v;
}
inline void mmap_write32(uintptr_t address, u32 value) {
  *reinterpret_cast<volatile u32*>(address) = value;
  full_barrier();
}
inline void mmap_read_block(uintptr_t address, void* buffer, u32 bytes) {
  u32* dst = static_cast<u32*>(buffer);
  for (u32 i = 0; i < bytes / 4; ++i) dst[i] = mmap_read32(address + 4u * i);
}
inline void mmap_write_block(uintptr_t address, const void* buffer, u32 bytes) {
  const u32* src = static_cast<const u32*>(buffer);
  for (u32 i = 0; i < bytes / 4; ++i) mmap_write32(address + 4u * i, src[i]);
}

// The device's access operations, the memory-mapped ones inline where the
// device uses them (any other operation is called through the device).
inline u32 read32(const device_s* d, uintptr_t address) {
  return d->read32 == &mmap_read32 ? mmap_read32(address) : d->read32(address);
}
inline void write32(const device_s* d, uintptr_t address, u32 value) {
  if (d->write32 == &mmap_write32)
    mmap_write32(address, value);
  else
    d->write32(address, value);
}
inline void read_block(const device_s* d, uintptr_t address, void* buffer, u32 bytes) {
  if (d->readBlock == &mmap_read_block)
    mmap_read_block(address, buffer, bytes);
  else
    d->readBlock(address, buffer, bytes);
}
inline void write_block(const device_s* d, uintptr_t address, const void* buffer, u32 bytes) {
  if (d->writeBlock == &mmap_write_block)
    mmap_write_block(address, buffer, bytes);
  else
    d->writeBlock(address, buffer, bytes);
}

inline u32 entry_address(const reg_desc* r, u32 core, u32 tla, u32 inst, u32 entry) {
  const asic_group& g = asic_groups[r->mapGroup];
  u32 base = asic_groups_offset[(static_cast<u8>(g.firstOffsetIndex) + core) & 0xFFu];
  return base + r->baseAddr + tla * r->tlaStride + inst * r->instStride + entry * r->entryInc;
}

// Address handed to the device's access operations for an entry address.
inline uintptr_t window_address(const device_s* d, u32 asic_address) {
  return d->regWindow + static_cast<u32>((asic_address & ~3u) - (d->baAdjust & ~3u));
}

inline uintptr_t raw_window_address(const device_s* d, u32 asic_address) {
  return d->regWindow + static_cast<u32>((asic_address - d->baAdjust) & ~3u);
}

// Coordinates of one entry; a wildcard selects every index of its dimension.
struct coords {
  u8 core;
  u8 tla;
  u16 inst;
  u32 entry;
};

// Checks coordinates against the record; wildcards allowed where asked.
inline bool coords_ok(const reg_desc* r, const coords& c, bool wild_core, bool wild_rest) {
  if (!(wild_core && c.core == KEL_WILDCARD_CORE) && c.core >= group_cores(r)) return false;
  if (!(wild_rest && c.tla == KEL_WILDCARD_TLA) && c.tla >= r->numTlas) return false;
  if (!(wild_rest && c.inst == KEL_WILDCARD_INST) && c.inst >= r->numInst) return false;
  if (!(wild_rest && c.entry == KEL_WILDCARD_ENTRY) && c.entry >= r->numEntries) return false;
  return true;
}

// Coordinates without any wildcard name one entry.
inline bool is_single_entry(const coords& c) {
  return c.core != KEL_WILDCARD_CORE && c.tla != KEL_WILDCARD_TLA && c.inst != KEL_WILDCARD_INST &&
         c.entry != KEL_WILDCARD_ENTRY;
}

// Half-open index range of one dimension.
struct span {
  u32 first;
  u32 end;
};

inline span select(u32 value, u32 wildcard, u32 count, bool wild_ok) {
  return (wild_ok && value == wildcard) ? span{0, count} : span{value, value + 1};
}

// Calls fn(coords) for every entry the coordinates select, core outermost and
// entry innermost, each in ascending order.
template <typename Fn>
inline void for_each_entry(const reg_desc* r, const coords& c, bool wild_core, Fn&& fn) {
  const span cs = select(c.core, KEL_WILDCARD_CORE, group_cores(r), wild_core);
  const span ts = select(c.tla, KEL_WILDCARD_TLA, r->numTlas, true);
  const span is = select(c.inst, KEL_WILDCARD_INST, r->numInst, true);
  const span es = select(c.entry, KEL_WILDCARD_ENTRY, r->numEntries, true);
  coords at{};
  for (u32 core = cs.first; core < cs.end; ++core) {
    at.core = static_cast<u8>(core);
    for (u32 tla = ts.first; tla < ts.end; ++tla) {
      at.tla = static_cast<u8>(tla);
      for (u32 inst = is.first; inst < is.end; ++inst) {
        at.inst = static_cast<u16>(inst);
        for (u32 entry = es.first; entry < es.end; ++entry) {
          at.entry = entry;
          fn(at);
        }
      }
    }
  }
}

inline u32 entry_address(const reg_desc* r, const coords& at) {
  return entry_address(r, at.core, at.tla, at.inst, at.entry);
}

// ---- Register shadow and configuration cache steps of the register paths ----
// The shadow keeps a host copy of shadow-served registers; the configuration
// cache holds writes of cached registers until they are flushed. Both are off
// for a device until the host builds them; while off these steps do nothing.

// What a path does with the entry's place in the shadow copy: a read fills an
// entry not yet valid (a replenish) or counts a hit; a field write fills it
// before changing part of it; a whole-entry write overwrites it.
enum class shadow_use : u8 { read, modify, overwrite };
// The entry's place in the shadow copy when the register is shadow-served on
// the device, else null.
u8* shadow_entry_slow(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, shadow_use use);
inline u8* shadow_entry(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at,
                        shadow_use use) {
  return d->shadowAccess ? shadow_entry_slow(d, asic, r, reg_id, at, use) : nullptr;
}
// Marks the entry valid after a full-entry write into the shadow copy.
void shadow_mark_valid(device_s* d, const reg_desc* r, u16 reg_id, const coords& at);
// Mirrors a raw word write into the shadow copy of registers that ask for it.
void shadow_raw_write_slow(device_s* d, u32 address, u32 value);
inline void shadow_raw_write(device_s* d, u32 address, u32 value) {
  if (d->shadowAccess) shadow_raw_write_slow(d, address, value);
}

// Whether the register is cached on the device now.
bool cnf_cached_slow(const device_s* d, u16 reg_id);
inline bool cnf_cached(const device_s* d, u16 reg_id) {
  return d->cnfEnabled && d->cnfCaching && cnf_cached_slow(d, reg_id);
}
// Copies the cached image of the entry (data image, else reset defaults);
// without either the destination reads as zeros and the result is false.
bool cnf_entry_read(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, void* dst);
bool cnf_word_read(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word,
                   u32* value);
// Stores a write in the cache. The status is that of slot allocation (the
// write is dropped when it fails); *to_hardware says whether it passes through.
tev_status cnf_entry_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at,
                           const void* image, bool* to_hardware);
tev_status cnf_word_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word,
                          u32 value, bool* to_hardware);
// Raw paths: a cached register's word by ASIC address. Return false when the
// address does not name a cached register word (the hardware is used then).
bool cnf_raw_read_slow(device_s* d, u32 asic, u32 address, u32* value);
inline bool cnf_raw_read(device_s* d, u32 asic, u32 address, u32* value) {
  return d->cnfEnabled && d->cnfCaching && cnf_raw_read_slow(d, asic, address, value);
}
bool cnf_raw_write_slow(device_s* d, u32 asic, u32 address, u32 value, tev_status* status, bool* to_hardware);
inline bool cnf_raw_write(device_s* d, u32 asic, u32 address, u32 value, tev_status* status,
                          bool* to_hardware) {
  return d->cnfEnabled && d->cnfCaching && cnf_raw_write_slow(d, asic, address, value, status, to_hardware);
}

// Steps shared by the entry and field paths.
inline void device_entry_read(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at,
                              void* dst) {
  if (cnf_cached(d, reg_id)) {
    cnf_entry_read(d, asic, r, reg_id, at, dst);
    return;
  }
  read_block(d, window_address(d, entry_address(r, at)), dst, r->entryInc);
}
u32 device_word_read(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word);
// The status is the cache's when it could not take the word (nothing written).
tev_status device_word_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word,
                             u32 value);

// Writes an image of one repeated byte to every entry the coordinates select
// (wildcards as asic_reg_write_all takes them). Only its own failures are
// reported: a rejected selection is the caller's to avoid.
tev_status write_all_filled(u32 asic, const coords& c, u16 reg_id, u8 fill);

// Frees the configuration cache and shadow state of every device (tests only).
void cnf_reset_for_tests();

// Resets the process-wide state of the access layer (tests only).
void reset_for_tests();

}  // namespace kel
