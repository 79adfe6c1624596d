// State of the configuration cache: driver-wide control bytes per register,
// per device the register-to-slot map, the slots with their data images and
// dirty bitmaps, the usage counters and the device mutex.
#pragma once
#include <pthread.h>

#include <atomic>

#include "kel_internal.h"
#include "selva.h"

// Reset-default override of one register: a one-entry image.
struct cnf_default_override {
  u16 reg_id;
  const void* image;
};

// Generated lists of each variant (register ids ended by REG_ID_END).
extern "C" {
extern const u16 asic_cnf_skip_list_resources[];
extern const u16 asic_cnf_pass_thru_resources[];
extern const u16 asic_cnf_no_flush_resources[];
extern const u16 asic_cnf_dma_resources[];
extern const cnf_default_override asic_cnf_res_default_or[];
}

namespace kel {

// Control bits of a register.
enum : u8 {
  kCnfSkip = 0x1,      // never cached
  kCnfPassThru = 0x2,  // cached and written to the hardware too
  kCnfNoFlush = 0x4,   // cached but left out of the flush
  kCnfDma = 0x8,       // images live in the DMA slot table
};

constexpr u16 kCnfMaxSlots = 10240;
constexpr u32 kCnfGuard = 0xCACEF154u;
constexpr u32 kCnfFlushPauseUs = 20;

enum : u8 { kFlushNever = 0, kFlushRunning = 1, kFlushDone = 2 };

}  // namespace kel

struct cnf_slot {
  u8* data;     // data image of every entry of the register
  u32* bitmap;  // one dirty bit per entry (per instance for DMA registers)
};

struct cnf_slot_info {
  u16 reg_id;
  u32 entries;
};

// Slots are numbered from 1 in order of assignment; entry 0 is never used.
struct cnf_slot_table {
  cnf_slot* slots;
  cnf_slot_info* info;
  u16 capacity;
  u16 count;  // read without the mutex by the flush: published with release
};

struct kel_cnf_dev {
  u8 dmaEnabled;
  u8 flushState;
  u8 built;  // every table below exists: the register paths may use the cache
  pthread_mutex_t* mutex;
  u16* slotMap;  // register id -> slot number; read without the mutex
  cnf_slot_table pio;
  cnf_slot_table dma;
  u16 num_pio_res_stats;
  u16 num_dma_res_stats;
  u32 cnf_cmem_alloc_sz;
  u32 cnf_ncmem_alloc_sz;
};

struct kel_cnf_drv {
  u8* ctrl;  // control bits per register id
  u16 maxSlots;
  u16 dmaSlotTableSize;
};

namespace kel {

// The lists the cache set-up reads: the variant's own, replaced by unit tests
// that need registers skipped, passed through or given reset defaults.
struct cnf_list_set {
  const u16* skip;
  const u16* pass_thru;
  const u16* no_flush;
  const u16* dma;
  const cnf_default_override* defaults;
};
extern cnf_list_set cnf_lists;

// Allocates a zeroed array in *p unless it exists already, so that a set-up
// repeated after a failure keeps what the first one built.
template <typename T>
bool alloc_zeroed(T** p, u32 count, const char* tag) {
  if (!*p) *p = static_cast<T*>(__selva_calloc(count, sizeof(T), tag, SELVA_SITE));
  return *p != nullptr;
}

// The device's state of one service (device_s::cnf, device_s::shadow),
// allocated zeroed on first use. Null, with the status to answer in *st, when
// the device does not exist or the state cannot be allocated.
template <typename State>
State* device_state(u32 asic, State* device_s::*member, const char* tag, tev_status* st) {
  device_s* d = device(asic);
  if (!d) {
    *st = ERR_ASIC_SW_DEVICE_INVALID;
    return nullptr;
  }
  if (!alloc_zeroed(&(d->*member), 1, tag)) {
    *st = ERR_ASIC_SW_MEM_ALLOC_FAILED;
    return nullptr;
  }
  return d->*member;
}

// Sets a switch of the device's state of one service, allocating the state
// when it is missing.
template <typename State>
tev_status switch_on_in_state(u32 asic, State* device_s::*member, const char* tag, u8 State::*sw) {
  tev_status st = ERR_ASIC_SW_OK;
  State* s = device_state(asic, member, tag, &st);
  if (!s) return st;
  s->*sw = 1;
  return ERR_ASIC_SW_OK;
}

// Sets one of the device's switches (device_s::cnfCaching, ::shadowAccess ...).
inline tev_status set_device_switch(u32 asic, u8 device_s::*sw, u8 value) {
  device_s* d = device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  d->*sw = value;
  return ERR_ASIC_SW_OK;
}

template <typename T>
void free_and_clear(T** p) {
  if (*p) __selva_free(const_cast<void*>(static_cast<const void*>(*p)), SELVA_SITE);
  *p = nullptr;
}

// ---- Guarded heap blocks of images and bitmaps ----
// Two guard words either side of the payload let a memory dump show where an
// image was overrun; the kept address is the payload.
inline u32 guarded_block_length(u32 bytes) { return ((bytes + 3u) & ~3u) + 16u; }

inline u8* guarded_alloc(u32 bytes, u32 guard, const char* tag, u32* block_length) {
  const u32 len = guarded_block_length(bytes);
  u32* block = static_cast<u32*>(__selva_calloc(1, len, tag, SELVA_SITE));
  if (!block) return nullptr;
  block[0] = block[1] = guard;
  block[len / 4 - 2] = block[len / 4 - 1] = guard;
  if (block_length) *block_length = len;
  return reinterpret_cast<u8*>(block + 2);
}

inline void guarded_free(void* payload) {
  if (payload) __selva_free(static_cast<u8*>(payload) - 8, SELVA_SITE);
}

// Linear index of an entry over core, block instance, instance and entry.
inline u32 linear_index(const reg_desc* r, const coords& at) {
  return at.entry +
         r->numEntries * (at.inst + r->numInst * (at.tla + static_cast<u32>(r->numTlas) * at.core));
}

// Sets or clears one bit of a bitmap kept as 32-bit words (bit k of word w is
// index 32w + k); safe against writers of neighbouring bits on other threads.
// Returns the bitmap byte that holds the bit, as it is afterwards.
inline u8 bitmap_put(u32* bitmap, u32 index, u32 bit) {
  std::atomic_ref<u32> word(bitmap[index / 32]);
  const u32 mask = 1u << (index % 32);
  const u32 now = (bit & 1) ? (word.fetch_or(mask) | mask) : (word.fetch_and(~mask) & ~mask);
  return static_cast<u8>(now >> (8 * ((index % 32) / 8)));
}

inline bool bitmap_get(const u32* bitmap, u32 index) {
  std::atomic_ref<u32> word(const_cast<u32&>(bitmap[index / 32]));
  return (word.load(std::memory_order_relaxed) >> (index % 32)) & 1u;
}

// A raw ASIC address resolved by the host's map to one word of one entry.
struct raw_target {
  const reg_desc* r;
  u16 reg_id;
  coords at;
  u16 word;
};
// False when the host has no map, the map refuses the address, or what it
// answers lies outside the register (the hardware is used then).
bool map_raw_address(u32 address, raw_target* out);

}  // namespace kel
