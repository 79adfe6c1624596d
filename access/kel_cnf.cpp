// Configuration cache: writes of cached registers go to an in-memory image of
// each register and reach the hardware only when the host flushes the device.
#include "kel_cnf.h"

#include <algorithm>

#include "kel_shadow.h"
#include "ztime.h"

namespace kel {

namespace {
// The five variant lists in the order the code reads them: skip, pass-through, no-flush, DMA and
// reset-default overrides.
constexpr cnf_list_set kVariantLists = {asic_cnf_skip_list_resources, asic_cnf_pass_thru_resources,
                                        asic_cnf_no_flush_resources, asic_cnf_dma_resources,
                                        asic_cnf_res_default_or};
}  // namespace

// A mutable copy of the variant lists; cnf_reset_for_tests puts it back to kVariantLists after a
// test has replaced any of them.
cnf_list_set cnf_lists = kVariantLists;

namespace {

// Reset-default image per register id, null unless the override list names it.
const void* reset_defaults_res_list[REG_ID_END + 1];

// Slot assignment is the only step of the register paths that locks.
class device_lock {
 public:
  // A null mutex means no locking. That is the case before asic_cnf_infra_init has created the
  // mutex, and after destroy_tables has freed it.
  explicit device_lock(pthread_mutex_t* m) : m_(m) {
    if (m_) pthread_mutex_lock(m_);
  }
  ~device_lock() {
    if (m_) pthread_mutex_unlock(m_);
  }
  // Copying is forbidden so that each lock is released exactly once.
  device_lock(const device_lock&) = delete;
  device_lock& operator=(const device_lock&) = delete;

 private:
  pthread_mutex_t* m_;
};

// The array holds REG_ID_END + 1 bytes, so REG_ID_END itself is a valid index. Without the
// driver-level cache, or for a larger id, the register has no flags (0).
u8 ctrl_of(u16 reg_id) {
  const kel_cnf_drv* g = kel_driver.cnf;
  return (g && g->ctrl && reg_id <= REG_ID_END) ? g->ctrl[reg_id] : 0;
}

kel_cnf_dev* cnf_dev(u32 asic) {
  device_s* d = device(asic);
  return d ? d->cnf : nullptr;
}

// The device's cache when its tables exist, else null.
kel_cnf_dev* built_cnf(u32 asic) {
  kel_cnf_dev* c = cnf_dev(asic);
  return (c && c->built) ? c : nullptr;
}

cnf_slot_table& table_for(kel_cnf_dev* c, u8 ctrl) { return (ctrl & kCnfDma) ? c->dma : c->pio; }

// The acquire load pairs with the release store in assign_slot. A reader that sees a nonzero
// number also sees that slot's image and bitmap in place. 0 means no slot; numbering starts at 1.
u16 slot_number(kel_cnf_dev* c, u16 reg_id) {
  return std::atomic_ref<u16>(c->slotMap[reg_id]).load(std::memory_order_acquire);
}

// Returns an empty slot when the register has no number, when the number lies outside the table,
// or when the table was never allocated (a DMA register on a device without DMA caching). An empty
// slot sends readers to the reset defaults.
cnf_slot find_slot(kel_cnf_dev* c, u16 reg_id) {
  const u16 n = slot_number(c, reg_id);
  const cnf_slot_table& t = table_for(c, ctrl_of(reg_id));
  return (n && t.slots && n < t.capacity) ? t.slots[n] : cnf_slot{};
}

// A DMA register is marked per register instance, whatever its entry count.
u32 dirty_index(const reg_desc* r, const coords& at, u8 ctrl) {
  // One bit per instance. With numInst 2, numTlas 3, core 1, tla 2 and inst 1, the index is 1 + 2
  // * (2 + 3 * 1) = 11.
  if (ctrl & kCnfDma) return at.inst + r->numInst * (at.tla + static_cast<u32>(r->numTlas) * at.core);
  // PIO registers get one dirty bit per entry, at the entry's linear index.
  return linear_index(r, at);
}

// The image always holds every entry, DMA or not. With entryInc 16, linear index 5 starts at byte
// 80.
u32 image_offset(const reg_desc* r, const coords& at) { return r->entryInc * linear_index(r, at); }

// Repeats the one-entry default image over the whole image, cutting the last copy short. With
// total 40 and entry 16, the copies are 16, 16 and 8 bytes.
void fill_with_defaults(u8* image, u32 total, const void* defaults, u32 entry_bytes) {
  for (u32 off = 0; off < total; off += entry_bytes)
    memcpy(image + off, defaults, std::min(entry_bytes, total - off));
}

// Bytes of the data image, bytes of the dirty bitmap, and the register's total entry count.
struct register_sizes {
  u32 data;
  u32 bitmap;
  u32 entries;
};

// All three queries run even when an earlier one fails. Because their statuses are ORed, any
// failure makes the result nonzero.
tev_status sizes_of(u32 asic, u16 reg_id, register_sizes* out) {
  if (!lookup(reg_id)) return ERR_ASIC_SW_REG_INVALID;
  return asic_resource_get_total_size(asic, reg_id, &out->data) |
         asic_resource_get_total_entries(asic, reg_id, &out->entries) |
         asic_sh_get_ctrl_mem_size(asic, reg_id, &out->bitmap);
}

// Gives the register its slot, unless it has one already. Everything a
// reader needs (image, bitmap, reset defaults, slot information) is in place
// before the slot number is published, so a thread that finds the number in
// the map finds a complete slot, and two threads writing a new register at
// once end up sharing one slot.
tev_status assign_slot(device_s* d, u32 asic, u16 reg_id, bool with_defaults) {
  kel_cnf_dev* c = d->cnf;
  const u8 ctrl = ctrl_of(reg_id);
  const bool dma = ctrl & kCnfDma;
  cnf_slot_table& t = table_for(c, ctrl);
  // A DMA register on a device without DMA caching has no table to go to.
  if (!t.slots) return ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
  // The sizes are queried before the lock is taken, which keeps the locked section to allocation
  // and publication.
  register_sizes sz{};
  if (tev_status st = sizes_of(asic, reg_id, &sz)) return st;

  device_lock lock(c->mutex);
  // Checked again under the lock: a thread that lost the race finds the slot the winner published
  // and succeeds without allocating.
  if (slot_number(c, reg_id) != 0) return ERR_ASIC_SW_OK;
  // Slot 0 is never used. With capacity 4: at count 2 the register gets slot 3; at count 3 the
  // check 4 >= 4 refuses it.
  if (t.count + 1u >= t.capacity) return ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
  u32 data_len = 0, bitmap_len = 0;
  // data_len is the length actually allocated, and it feeds the usage counters below.
  u8* data = guarded_alloc(sz.data, kCnfGuard, dma ? "cnf_dma_image" : "cnf_data_image", &data_len);
  if (!data) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  u8* bitmap = guarded_alloc(sz.bitmap, kCnfGuard, "cnf_dirty_bitmap", &bitmap_len);
  if (!bitmap) {
    // The image is freed when the bitmap cannot be had, so that no half-built slot is left.
    guarded_free(data);
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  }
  const void* defaults = reset_defaults_res_list[reg_id];
  // Only ensure_slot asks for defaults; asic_cnf_resource_malloc passes false, and
  // asic_cnf_load_reset_defaults can fill the image later.
  if (with_defaults && defaults) fill_with_defaults(data, sz.data, defaults, lookup(reg_id)->entryInc);

  const u16 n = static_cast<u16>(t.count + 1);
  t.slots[n] = {data, reinterpret_cast<u32*>(bitmap)};
  t.info[n] = {reg_id, sz.entries};
  // A DMA image counts as ncmem and its bitmap as cmem; both blocks of a PIO slot count as cmem.
  if (dma) {
    c->cnf_ncmem_alloc_sz += data_len;
    c->cnf_cmem_alloc_sz += bitmap_len;
    ++c->num_dma_res_stats;
  } else {
    c->cnf_cmem_alloc_sz += data_len + bitmap_len;
    ++c->num_pio_res_stats;
  }
  // The count is published before the slot number. start_flush reads the count with acquire, so it
  // finds the info and slots of every slot it counts.
  std::atomic_ref<u16>(t.count).store(n, std::memory_order_release);
  // Published last: from here on, find_slot without the lock returns this complete slot.
  std::atomic_ref<u16>(c->slotMap[reg_id]).store(n, std::memory_order_release);
  return ERR_ASIC_SW_OK;
}

// The register's slot, assigned (with its reset defaults) on first use.
tev_status ensure_slot(device_s* d, u32 asic, u16 reg_id, cnf_slot* out) {
  *out = find_slot(d->cnf, reg_id);
  // Fast path without the lock, for a register that already has its slot.
  if (out->data && out->bitmap) return ERR_ASIC_SW_OK;
  // Success here may mean that another thread assigned the slot, so the slot is looked up again
  // rather than taken from assign_slot.
  if (tev_status st = assign_slot(d, asic, reg_id, true)) return st;
  *out = find_slot(d->cnf, reg_id);
  return (out->data && out->bitmap) ? ERR_ASIC_SW_OK : ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
}

// Frees every slot's blocks and forgets the slots, so that no path is left
// holding an image that no longer exists.
void release_slots(kel_cnf_dev* c, cnf_slot_table& t) {
  // A table that was never allocated has nothing to release.
  if (!t.slots) return;
  for (u32 n = 1; n <= t.count; ++n) {
    guarded_free(t.slots[n].data);
    guarded_free(t.slots[n].bitmap);
    // Clearing the map entry makes find_slot return an empty slot, so readers fall back to the
    // reset defaults instead of a freed image.
    if (c->slotMap) std::atomic_ref<u16>(c->slotMap[t.info[n].reg_id]).store(0, std::memory_order_release);
    t.slots[n] = {};
    t.info[n] = {};
  }
  // With the count at 0, the next register assigned gets slot 1 again.
  std::atomic_ref<u16>(t.count).store(0, std::memory_order_release);
}

void free_table(cnf_slot_table& t) {
  free_and_clear(&t.slots);
  free_and_clear(&t.info);
  t.capacity = 0;
  t.count = 0;
}

// alloc_zeroed starts every slot and info zeroed; slot 0 stays that way, as the unused slot.
bool alloc_table(cnf_slot_table& t, u16 capacity, const char* slots_tag, const char* info_tag) {
  if (!alloc_zeroed(&t.slots, capacity, slots_tag) || !alloc_zeroed(&t.info, capacity, info_tag))
    return false;
  t.capacity = capacity;
  return true;
}

void destroy_tables(kel_cnf_dev* c) {
  // Cleared first, so built_cnf and cnf_cached_slow stop routing to the cache before its tables
  // go.
  c->built = 0;
  {
    device_lock lock(c->mutex);
    release_slots(c, c->pio);
    release_slots(c, c->dma);
  }
  // The map and table arrays are freed outside the lock, after every slot has been released under
  // it; the mutex goes last.
  free_and_clear(&c->slotMap);
  free_table(c->pio);
  free_table(c->dma);
  if (c->mutex) pthread_mutex_destroy(c->mutex);
  free_and_clear(&c->mutex);
}

// The list ends at REG_ID_END. Larger ids get no flag but are still counted. The flags are ORed
// in, so one register can carry several.
u32 or_into_ctrl(u8* ctrl, const u16* list, u8 bit) {
  u32 n = 0;
  for (; *list != REG_ID_END; ++list, ++n) {
    if (*list < REG_ID_END) ctrl[*list] |= bit;
  }
  return n;
}

bool any_device_dma_enabled() {
  const u32 n = asic_get_num_asics();
  for (u32 a = 0; a < n; ++a) {
    const kel_cnf_dev* c = cnf_dev(a);
    if (c && c->dmaEnabled) return true;
  }
  return false;
}

// A pair of the device's usage counters, handed out (both 0 without a cache)
// or cleared under the device mutex.
template <typename T>
tev_status get_counters(u32 asic, T kel_cnf_dev::*first, T kel_cnf_dev::*second, T* out_first,
                        T* out_second) {
  // Both outputs are required; a device without a cache reports 0 for both.
  if (!out_first || !out_second) return ERR_ASIC_SW_NULL_PARAM;
  const kel_cnf_dev* c = cnf_dev(asic);
  *out_first = c ? c->*first : 0;
  *out_second = c ? c->*second : 0;
  return ERR_ASIC_SW_OK;
}

template <typename T>
tev_status clear_counters(u32 asic, T kel_cnf_dev::*first, T kel_cnf_dev::*second) {
  // Without a cache there is nothing to clear, and the call still succeeds.
  if (kel_cnf_dev* c = cnf_dev(asic)) {
    device_lock lock(c->mutex);
    c->*first = 0;
    c->*second = 0;
  }
  return ERR_ASIC_SW_OK;
}

// Writes every dirty entry of one slot, in increasing linear index, taking
// the bits out of the bitmap as it goes.
void flush_slot(device_s* d, const cnf_slot& s, const cnf_slot_info& info) {
  const reg_desc* r = lookup(info.reg_id);
  if (!r || !s.data || !s.bitmap) return;
  // 255 stands for "no block instance yet", so the first dirty entry of the slot always gets the
  // pause.
  u32 last_tla = 255;
  // One 32-bit bitmap word per 32 entries, rounded up: 40 entries use 2 words.
  const u32 words = (info.entries + 31) / 32;
  for (u32 w = 0; w < words; ++w) {
    // The exchange takes the word's bits and clears them in one step. A write that sets a bit
    // afterwards stays dirty for the next flush.
    u32 bits = std::atomic_ref<u32>(s.bitmap[w]).exchange(0);
    // The position is 1-based and 0 ends the loop, hence pos - 1 below.
    while (u8 pos = asic_find_next_bit_pos32(&bits)) {
      // Word 1, position 3 gives linear index 32 + 2 = 34.
      const u32 index = 32 * w + (pos - 1u);
      u8 core = 0, tla = 0;
      u16 inst = 0;
      u32 entry = 0;
      asic_cnf_reverse_map_ctrl_offset(info.reg_id, index, &core, &tla, &inst, &entry);
      // The hardware wants a pause before each register and whenever the
      // block instance changes.
      if (tla != last_tla) {
        zt_usleep(kCnfFlushPauseUs);
        last_tla = tla;
      }
      const u32 address = entry_address(r, core, tla, inst, entry);
      // The entry's bytes sit at index * entryInc in the image, the same offset image_offset gives
      // for the entry's coordinates.
      d->writeBlock(window_address(d, address), s.data + index * r->entryInc, r->entryInc);
    }
  }
}

}  // namespace

// ---- Cache steps of the register paths ----

bool cnf_cached_slow(const device_s* d, u16 reg_id) {
  // A register is served from the cache only once both the driver and device tables exist and the
  // skip list does not name it.
  const kel_cnf_drv* g = kel_driver.cnf;
  const kel_cnf_dev* c = d->cnf;
  return reg_id < REG_ID_END && g && g->ctrl && c && c->built && !(g->ctrl[reg_id] & kCnfSkip);
}

// Readers try, in order, the cached image, the reset defaults, then zeros. Only the zero case
// returns false.
bool cnf_entry_read(device_s* d, u32, const reg_desc* r, u16 reg_id, const coords& at, void* dst) {
  const cnf_slot s = find_slot(d->cnf, reg_id);
  if (s.data) {
    memcpy(dst, s.data + image_offset(r, at), r->entryInc);
    return true;
  }
  if (const void* defaults = reset_defaults_res_list[reg_id]) {
    memcpy(dst, defaults, r->entryInc);
    return true;
  }
  // Nothing known about the entry: zeros rather than whatever the caller's
  // buffer held, which a read-modify-write would otherwise cache as data.
  memset(dst, 0, r->entryInc);
  return false;
}

// Word 3 of the entry is bytes 12 to 15 of its image.
bool cnf_word_read(device_s* d, u32, const reg_desc* r, u16 reg_id, const coords& at, u32 word, u32* value) {
  const cnf_slot s = find_slot(d->cnf, reg_id);
  const u8* src = nullptr;
  if (s.data) {
    src = s.data + image_offset(r, at);
  } else {
    src = static_cast<const u8*>(reset_defaults_res_list[reg_id]);
  }
  if (!src) {
    *value = 0;
    return false;
  }
  // Copies 4 bytes, so a value can be read from an image whose word is not 4-byte aligned.
  memcpy(value, src + 4u * word, 4);
  return true;
}

// The first write of a register assigns its slot, filled with its defaults. to_hardware is set
// only for pass-through registers.
tev_status cnf_entry_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at,
                           const void* image, bool* to_hardware) {
  cnf_slot s{};
  if (tev_status st = ensure_slot(d, asic, reg_id, &s)) return st;
  const u8 ctrl = ctrl_of(reg_id);
  memcpy(s.data + image_offset(r, at), image, r->entryInc);
  // A DMA register marks its whole instance dirty, not just the entry.
  bitmap_put(s.bitmap, dirty_index(r, at, ctrl), 1);
  *to_hardware = ctrl & kCnfPassThru;
  return ERR_ASIC_SW_OK;
}

tev_status cnf_word_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word,
                          u32 value, bool* to_hardware) {
  cnf_slot s{};
  if (tev_status st = ensure_slot(d, asic, reg_id, &s)) return st;
  const u8 ctrl = ctrl_of(reg_id);
  memcpy(s.data + image_offset(r, at) + 4u * word, &value, 4);
  bitmap_put(s.bitmap, dirty_index(r, at, ctrl), 1);
  *to_hardware = ctrl & kCnfPassThru;
  return ERR_ASIC_SW_OK;
}

// Translates a raw bus address into register, coordinates and word through the host's hook. It
// fails on any nonzero answer from the hook or on a result outside the register.
bool map_raw_address(u32 address, raw_target* out) {
  // Without the host's map no raw address can be recognised as a register.
  if (!asic_cnf_map_5tuple) return false;
  u16 reg_id = 0, inst = 0, word = 0;
  u8 core = 0, tla = 0;
  u32 entry = 0;
  if (asic_cnf_map_5tuple(address, &reg_id, &core, &tla, &inst, &entry, &word) != 0) return false;
  const reg_desc* r = lookup(reg_id);
  const coords at{core, tla, inst, entry};
  // The map is the host's: what it answers must still lie within the register.
  if (!r || !coords_ok(r, at, false, false) || word >= r->entryInc / 4u) return false;
  *out = {r, reg_id, at, word};
  return true;
}

// Returns false when the address is not a cached register. Otherwise it returns true even when the
// value read is the zero fallback.
bool cnf_raw_read_slow(device_s* d, u32 asic, u32 address, u32* value) {
  raw_target t{};
  if (!map_raw_address(address, &t) || !cnf_cached(d, t.reg_id)) return false;
  cnf_word_read(d, asic, t.r, t.reg_id, t.at, t.word, value);
  return true;
}

// The return value tells whether the cache took the address, while status carries the outcome of
// the write itself.
bool cnf_raw_write_slow(device_s* d, u32 asic, u32 address, u32 value, tev_status* status,
                        bool* to_hardware) {
  raw_target t{};
  if (!map_raw_address(address, &t) || !cnf_cached(d, t.reg_id)) return false;
  bool pass = false;
  *status = cnf_word_write(d, asic, t.r, t.reg_id, t.at, t.word, value, &pass);
  *to_hardware = pass;
  return true;
}

// Tears down every device's cache and the driver-level flags, and empties the default overrides.
// It also restores the variant lists and the shadow state, so each test starts from nothing.
void cnf_reset_for_tests() {
  for (device_s* d : kel_driver.devices) {
    if (!d || !d->cnf) continue;
    destroy_tables(d->cnf);
    free_and_clear(&d->cnf);
  }
  if (kel_driver.cnf) {
    free_and_clear(&kel_driver.cnf->ctrl);
    free_and_clear(&kel_driver.cnf);
  }
  memset(reset_defaults_res_list, 0, sizeof reset_defaults_res_list);
  cnf_lists = kVariantLists;
  shadow_reset_for_tests();
}

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_cnf_infra_en(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  // The per-device cache state must exist before the device's enable switch is set.
  if (!device_state(asic, &device_s::cnf, "kel_cnf_dev", &st)) return st;
  return set_device_switch(asic, &device_s::cnfEnabled, 1);
}

tev_status asic_cnf_dma_infra_en(u32 asic) {
  return switch_on_in_state(asic, &device_s::cnf, "kel_cnf_dev", &kel_cnf_dev::dmaEnabled);
}

// The list ends at the first id of REG_ID_END or above. A later entry for the same register
// replaces an earlier one.
tev_status asic_cnf_process_reset_default_override(void) {
  for (const cnf_default_override* o = cnf_lists.defaults; o->reg_id < REG_ID_END; ++o)
    reset_defaults_res_list[o->reg_id] = o->image;
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_update_res_ctrl_bits(void) {
  kel_cnf_drv* g = kel_driver.cnf;
  if (!g || !g->ctrl) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  or_into_ctrl(g->ctrl, cnf_lists.skip, kCnfSkip);
  or_into_ctrl(g->ctrl, cnf_lists.pass_thru, kCnfPassThru);
  or_into_ctrl(g->ctrl, cnf_lists.no_flush, kCnfNoFlush);
  // The DMA list is counted only when some device already has DMA enabled, so
  // asic_cnf_dma_infra_en must come first.
  if (!any_device_dma_enabled()) return ERR_ASIC_SW_OK;
  // 2 more than the list length: slot 0 is unused, and the count + 1 >= capacity check leaves the
  // last slot free. Five listed registers give capacity 7.
  g->dmaSlotTableSize = static_cast<u16>(or_into_ctrl(g->ctrl, cnf_lists.dma, kCnfDma) + 2);
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_common_infra_init(void) {
  if (!alloc_zeroed(&kel_driver.cnf, 1, "kel_cnf_drv")) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  kel_cnf_drv* g = kel_driver.cnf;
  g->maxSlots = kCnfMaxSlots;
  // On a repeated set-up the existing flags are cleared, and alloc_zeroed then keeps that array.
  if (g->ctrl) memset(g->ctrl, 0, REG_ID_END + 1);
  if (!alloc_zeroed(&g->ctrl, REG_ID_END + 1, "cnf_ctrl_bytes")) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // Defaults first, then the control flags; the flags also size the DMA table from the devices'
  // DMA switches.
  asic_cnf_process_reset_default_override();
  return asic_cnf_update_res_ctrl_bits();
}

tev_status asic_cnf_chunk_alloc(u32) { return ERR_ASIC_SW_OK; }

tev_status asic_cnf_infra_init(u32 asic) {
  device_s* d = device(asic);
  // asic_cnf_infra_en must have run for this device, which creates its state and sets cnfEnabled.
  if (!d || !d->cnfEnabled || !d->cnf) return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  kel_cnf_dev* c = d->cnf;
  const kel_cnf_drv* g = kel_driver.cnf;
  // Only what is still missing is allocated, so a repeated set-up keeps the
  // slots it has.
  if (!alloc_zeroed(&c->slotMap, REG_ID_END + 1, "cnf_slot_map")) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // Falls back to kCnfMaxSlots when the driver-level set-up is missing or left it at 0.
  const u16 max_slots = (g && g->maxSlots) ? g->maxSlots : kCnfMaxSlots;
  if (!alloc_table(c->pio, max_slots, "cnf_slot_table", "cnf_slot_info")) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  const u16 dma_slots = g ? g->dmaSlotTableSize : 0;
  // A DMA table exists only when the device has DMA enabled and the driver counted a DMA list.
  if (c->dmaEnabled && dma_slots &&
      !alloc_table(c->dma, dma_slots, "cnf_dma_slot_table", "cnf_dma_slot_info"))
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // The mutex is created once and kept across repeated set-ups.
  if (!c->mutex) {
    if (!alloc_zeroed(&c->mutex, 1, "pthread_mutex_t")) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
    pthread_mutex_init(c->mutex, nullptr);
  }
  asic_cnf_chunk_alloc(asic);
  // Set last, so no path uses the cache before its map, tables and mutex exist.
  c->built = 1;
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_start_caching(u32 asic) { return set_device_switch(asic, &device_s::cnfCaching, 1); }

tev_status asic_cnf_stop_caching(u32 asic) { return set_device_switch(asic, &device_s::cnfCaching, 0); }

tev_status asic_cnf_caching_status(u32 asic, u32* on) {
  if (!on) return ERR_ASIC_SW_NULL_PARAM;
  const device_s* d = device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  *on = d->cnfEnabled ? d->cnfCaching : 0;
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_resource_malloc(u32 asic, u16 reg_id) {
  if (!built_cnf(asic)) return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  // Reserves the slot without filling in reset defaults.
  return assign_slot(device(asic), asic, reg_id, false);
}

tev_status asic_cnf_load_reset_defaults(u32 asic, u16 reg_id) {
  if (!reg_id_in_range(reg_id)) return ERR_ASIC_SW_REG_INVALID;
  const void* defaults = reset_defaults_res_list[reg_id];
  // A register without overridden defaults has nothing to load.
  if (!defaults) return ERR_ASIC_SW_OK;
  kel_cnf_dev* c = built_cnf(asic);
  const cnf_slot s = c ? find_slot(c, reg_id) : cnf_slot{};
  // The register needs a slot already, from a write or from asic_cnf_resource_malloc.
  if (!s.data) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  u32 size = 0;
  const tev_status st = asic_resource_get_total_size(asic, reg_id, &size);
  // A failed size query leaves size 0 and returns its status; nothing is written.
  if (size == 0) return st;
  fill_with_defaults(s.data, size, defaults, lookup(reg_id)->entryInc);
  return st;
}

u32 asic_get_reg_idx_offset(u32, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry) {
  const reg_desc* r = lookup(reg_id);
  return r ? linear_index(r, coords{core, tla, inst, entry}) : 0;
}

u32 asic_get_reg_cnf_offset(u32, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry) {
  const reg_desc* r = lookup(reg_id);
  return r ? image_offset(r, coords{core, tla, inst, entry}) : 0;
}

// One dirty bit per entry, rounded up to bytes, with at least one byte: 20 entries take 3 bytes,
// and 0 entries take 1.
tev_status asic_sh_get_ctrl_mem_size(u32 asic, u16 reg_id, u32* bytes) {
  if (!bytes) return ERR_ASIC_SW_NULL_PARAM;
  u32 entries = 0;
  const tev_status st = asic_resource_get_total_entries(asic, reg_id, &entries);
  *bytes = std::max((entries + 7) / 8, 1u);
  return st;
}

// Sets or clears one dirty bit directly. It returns 0 without a cache, a known register, valid
// coordinates or a slot.
u8 asic_cnf_ctrl_mem_write(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8 bit) {
  kel_cnf_dev* c = built_cnf(asic);
  const reg_desc* r = lookup(reg_id);
  const coords at{core, tla, inst, entry};
  if (!c || !r || !coords_ok(r, at, false, false)) return 0;
  const cnf_slot s = find_slot(c, reg_id);
  return s.bitmap ? bitmap_put(s.bitmap, dirty_index(r, at, ctrl_of(reg_id)), bit) : 0;
}

void asic_cnf_reverse_map_ctrl_offset(u16 reg_id, u32 index, u8* core, u8* tla, u16* inst, u32* entry) {
  if (!core || !tla || !inst || !entry) return;
  *core = 0;
  *tla = 0;
  *inst = 0;
  *entry = 0;
  const reg_desc* r = lookup(reg_id);
  // Index 0 and an unknown register both leave all four outputs 0.
  if (!r || index == 0) return;
  const u32 per_inst = r->numEntries;
  const u32 per_tla = per_inst * r->numInst;
  // With numEntries 4, numInst 2 and numTlas 3, per_tla is 8 and per_core is 24. Index 29 gives
  // core 1, then tla 0, inst 1 and entry 1.
  const u32 per_core = per_tla * r->numTlas;
  *core = static_cast<u8>(index / per_core);
  index %= per_core;
  *tla = static_cast<u8>(index / per_tla);
  index %= per_tla;
  *inst = static_cast<u16>(index / per_inst);
  *entry = index % per_inst;
}

tev_status asic_cnf_start_flush(u32 asic) {
  kel_cnf_dev* c = built_cnf(asic);
  if (!c) return ERR_ASIC_SW_OK;
  device_s* d = device(asic);
  // One flush at a time; a device may be flushed again later, so that writes
  // cached after a flush still reach the hardware.
  std::atomic_ref<u8> state(c->flushState);
  u8 was = state.load();
  do {
    // A flush already running makes this call return at once without waiting, while any other
    // state may start a new flush.
    if (was == kFlushRunning) return ERR_ASIC_SW_OK;
  } while (!state.compare_exchange_weak(was, kFlushRunning));

  // Slots assigned after this load wait for the next flush. Only the PIO table is walked.
  const u16 count = std::atomic_ref<u16>(c->pio.count).load(std::memory_order_acquire);
  for (u32 n = 1; n <= count; ++n) {
    const cnf_slot_info& info = c->pio.info[n];
    // Registers on the no-flush list and slots without entries are left unwritten.
    if ((ctrl_of(info.reg_id) & kCnfNoFlush) || info.entries < 1) continue;
    flush_slot(d, c->pio.slots[n], info);
  }
  state.store(kFlushDone);
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_get_mem_usage_stats(u32 asic, u32* cmem, u32* ncmem) {
  return get_counters(asic, &kel_cnf_dev::cnf_cmem_alloc_sz, &kel_cnf_dev::cnf_ncmem_alloc_sz, cmem, ncmem);
}

tev_status asic_cnf_clear_mem_usage_stats(u32 asic) {
  return clear_counters(asic, &kel_cnf_dev::cnf_cmem_alloc_sz, &kel_cnf_dev::cnf_ncmem_alloc_sz);
}

tev_status asic_cnf_get_res_usage_stats(u32 asic, u16* pio, u16* dma) {
  return get_counters(asic, &kel_cnf_dev::num_pio_res_stats, &kel_cnf_dev::num_dma_res_stats, pio, dma);
}

tev_status asic_cnf_clear_res_usage_stats(u32 asic) {
  return clear_counters(asic, &kel_cnf_dev::num_pio_res_stats, &kel_cnf_dev::num_dma_res_stats);
}

// Frees the images and bitmaps but keeps the tables and the built flag, so later writes assign
// fresh slots.
tev_status asic_cnf_free_resource_mem(u32 asic) {
  kel_cnf_dev* c = cnf_dev(asic);
  if (!c) return ERR_ASIC_SW_OK;
  device_lock lock(c->mutex);
  release_slots(c, c->pio);
  release_slots(c, c->dma);
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_infra_destroy(u32 asic) {
  device_s* d = device(asic);
  if (!d || !d->cnfEnabled) return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  // The device's cache state itself stays; only its tables, map and mutex are freed.
  if (d->cnf) destroy_tables(d->cnf);
  return ERR_ASIC_SW_OK;
}

tev_status asic_cnf_common_infra_destroy(void) {
  // Only the flag bytes go, which makes ctrl_of report 0 for every register afterwards.
  if (kel_driver.cnf) free_and_clear(&kel_driver.cnf->ctrl);
  return ERR_ASIC_SW_OK;
}

// Allocators for the host: both kinds take the ordinary heap.
void* asic_cnf_malloc(u32, u32 size) { return __selva_malloc(size, "cnf_malloc", SELVA_SITE); }
void* asic_cnf_nc_malloc(u32, u32 size) { return __selva_malloc(size, "cnf_nc_malloc", SELVA_SITE); }
void* asic_cnf_calloc(u32, u32 size) { return __selva_calloc(1, size, "cnf_calloc", SELVA_SITE); }
void* asic_cnf_nc_calloc(u32, u32 size) { return __selva_calloc(1, size, "cnf_nc_calloc", SELVA_SITE); }

}  // extern "C"
