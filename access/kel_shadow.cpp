// Register shadow: host copies of selected registers of a device, kept up to
// date by the register writes and serving their reads.
#include "kel_shadow.h"

#include "kel_cnf.h"

namespace kel {

namespace {
constexpr shadow_list_set kVariantLists = {asic_shadow_resource_list, asic_shadow_resource_list_cosim};
constexpr shadow_slot_limits kSlotLimits = {kShadowDataSlots - 1, kShadowBitmapSlots - 1};
}  // namespace

shadow_list_set shadow_lists = kVariantLists;
shadow_slot_limits shadow_limits = kSlotLimits;

namespace {

constexpr u8 kSimModeCosim = 3;

kel_shadow_dev* shadow_dev(u32 asic) {
  device_s* d = device(asic);
  return d ? d->shadow : nullptr;
}

bool tables_exist(const kel_shadow_dev* s) { return s && s->table && s->data && s->bitmaps; }

// The device's shadow when its tables exist, else null.
kel_shadow_dev* shadow_tables(u32 asic) {
  kel_shadow_dev* s = shadow_dev(asic);
  return tables_exist(s) ? s : nullptr;
}

u16 bitmap_slot_of(const shadow_reg& sr) { return static_cast<u16>(sr.flags >> kShadowBitmapSlotShift); }

// The register's valid bitmap, or null when it keeps none.
u32* valid_bitmap(const kel_shadow_dev* s, const shadow_reg& sr) {
  if (!(sr.flags & kShadowBitmap)) return nullptr;
  return reinterpret_cast<u32*>(s->bitmaps->slot[bitmap_slot_of(sr)].addr);
}

bool served(const shadow_reg& sr) {
  return (sr.flags & (kShadowProcessed | kShadowAccess)) == (kShadowProcessed | kShadowAccess);
}

void count_up(u32& counter) { std::atomic_ref<u32>(counter).fetch_add(1, std::memory_order_relaxed); }

u32 read_count(const u32& counter) {
  return std::atomic_ref<u32>(const_cast<u32&>(counter)).load(std::memory_order_relaxed);
}

tev_status alloc_tables(kel_shadow_dev* s) {
  if (!alloc_zeroed(&s->table, REG_ID_END + 1, "shadow_table") ||
      !alloc_zeroed(&s->data, 1, "shadow_data_slots") || !alloc_zeroed(&s->bitmaps, 1, "shadow_bitmap_slots"))
    return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  return ERR_ASIC_SW_OK;
}

// Gives one listed register its copy and, when asked, its valid bitmap.
// Returns 0x2000 when the copy could not be allocated (the build stops there).
// A full slot table goes into *full, which only a stopped build reports.
tev_status build_copy(u32 asic, kel_shadow_dev* s, const shadow_resource& rec, tev_status* noted,
                      tev_status* full) {
  shadow_reg& sr = s->table[rec.reg_id];
  sr.flags |= kShadowProcessed;
  // Without a free data slot the register stays unshadowed: its reads go on
  // to the cache or the hardware.
  if (s->data->count >= shadow_limits.data) {
    *full |= ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
    return ERR_ASIC_SW_OK;
  }
  const u16 slot = ++s->data->count;
  sr.dataSlot = slot;
  u32 size = 0, length = 0;
  asic_resource_get_total_size(asic, rec.reg_id, &size);
  // Copies start as zeros, the value the start-up zero-fill leaves in the
  // memories, rather than as whatever the heap held.
  u8* copy = guarded_alloc(size, kShadowGuard, "shadow_copy", &length);
  if (!copy) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  s->copyBytes += length;
  s->data->slot[slot] = {copy, length, 0};
  if (rec.shadow_access) sr.flags |= kShadowAccess;
  if (rec.raw_mirror) sr.flags |= kShadowRawMirror;
  if (!rec.valid_bitmap) return ERR_ASIC_SW_OK;

  // A copy meant to be filled lazily but left without its valid bitmap would
  // answer reads with data never read from the device: such a register is
  // not served from the shadow.
  if (s->bitmaps->count >= shadow_limits.bitmaps) {
    sr.flags &= static_cast<u16>(~kShadowAccess);
    *full |= ERR_ASIC_SW_RESOURCE_ALLOC_FAILED;
    return ERR_ASIC_SW_OK;
  }
  const u16 bslot = ++s->bitmaps->count;
  u32 bytes = 0;
  asic_sh_get_ctrl_mem_size(asic, rec.reg_id, &bytes);
  u8* bitmap = guarded_alloc(bytes, kShadowGuard, "shadow_valid_bitmap", &length);
  if (!bitmap) {
    sr.flags &= static_cast<u16>(~kShadowAccess);
    *noted |= ERR_ASIC_SW_MEM_ALLOC_FAILED;
    return ERR_ASIC_SW_OK;
  }
  s->bitmapBytes += length;
  s->bitmaps->slot[bslot] = {bitmap, length, 0};
  sr.flags = static_cast<u16>((sr.flags & 0xF) | kShadowBitmap | (bslot << kShadowBitmapSlotShift));
  return ERR_ASIC_SW_OK;
}

}  // namespace

// ---- Shadow steps of the register paths ----

u8* shadow_entry_slow(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at,
                      shadow_use use) {
  kel_shadow_dev* s = d->shadow;
  if (!tables_exist(s)) return nullptr;
  const shadow_reg sr = s->table[reg_id];
  if (!served(sr)) return nullptr;
  shadow_slot& slot = s->data->slot[sr.dataSlot];
  if (!slot.addr) return nullptr;
  u8* entry = slot.addr + r->entryInc * linear_index(r, at);
  if (use == shadow_use::overwrite) return entry;
  if (u32* bitmap = valid_bitmap(s, sr)) {
    const u32 index = linear_index(r, at);
    if (!bitmap_get(bitmap, index)) {
      device_entry_read(d, asic, r, reg_id, at, entry);
      bitmap_put(bitmap, index, 1);
      count_up(s->bitmaps->slot[bitmap_slot_of(sr)].count);
      return entry;
    }
  }
  if (use == shadow_use::read) count_up(slot.count);
  return entry;
}

void shadow_mark_valid(device_s* d, const reg_desc* r, u16 reg_id, const coords& at) {
  const kel_shadow_dev* s = d->shadow;
  if (u32* bitmap = valid_bitmap(s, s->table[reg_id])) bitmap_put(bitmap, linear_index(r, at), 1);
}

void shadow_raw_write_slow(device_s* d, u32 address, u32 value) {
  kel_shadow_dev* s = d->shadow;
  raw_target t{};
  if (!tables_exist(s) || !map_raw_address(address, &t)) return;
  const shadow_reg sr = s->table[t.reg_id];
  if (!served(sr) || !(sr.flags & kShadowRawMirror)) return;
  u8* copy = s->data->slot[sr.dataSlot].addr;
  if (copy) memcpy(copy + t.r->entryInc * linear_index(t.r, t.at) + 4u * t.word, &value, 4);
}

void shadow_reset_for_tests() {
  for (device_s* d : kel_driver.devices) {
    if (!d || !d->shadow) continue;
    kel_shadow_dev* s = d->shadow;
    if (s->data) {
      for (const shadow_slot& slot : s->data->slot) guarded_free(slot.addr);
    }
    if (s->bitmaps) {
      for (const shadow_slot& slot : s->bitmaps->slot) guarded_free(slot.addr);
    }
    free_and_clear(&s->table);
    free_and_clear(&s->data);
    free_and_clear(&s->bitmaps);
    free_and_clear(&d->shadow);
    d->shadowAccess = 0;
  }
  shadow_lists = kVariantLists;
  shadow_limits = kSlotLimits;
}

}  // namespace kel

using namespace kel;

extern "C" {

tev_status asic_shadow_infra_en(u32 asic) {
  return switch_on_in_state(asic, &device_s::shadow, "kel_shadow_dev", &kel_shadow_dev::enabled);
}

tev_status asic_shadow_access_feat_en(u32 asic) {
  return set_device_switch(asic, &device_s::shadowAccess, 1);
}

tev_status asic_shadow_infra_mem_init(u32 asic) {
  tev_status st = ERR_ASIC_SW_OK;
  kel_shadow_dev* s = device_state(asic, &device_s::shadow, "kel_shadow_dev", &st);
  if (!s) return st;
  return alloc_tables(s);
}

// A failed allocation is reported: the host would otherwise take the shadow
// for built.
tev_status asic_shadow_infra_init(u32 asic) {
  kel_shadow_dev* s = shadow_dev(asic);
  if (!s || !s->enabled) return ERR_ASIC_SW_OK;
  if (tev_status st = alloc_tables(s)) return st;
  return asic_create_resource_shadow_copy(asic);
}

tev_status asic_create_resource_shadow_copy(u32 asic) {
  kel_shadow_dev* s = shadow_tables(asic);
  if (!s) return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  const shadow_resource* list =
      asic_get_simulation_mode() == kSimModeCosim ? shadow_lists.cosim : shadow_lists.normal;
  tev_status noted = ERR_ASIC_SW_OK, full = ERR_ASIC_SW_OK;
  for (const shadow_resource* rec = list; rec->reg_id != REG_ID_END; ++rec) {
    // An id the variant lacks has nothing to copy.
    if (!lookup(rec->reg_id) || asic_shadow_check_exception(rec->reg_id)) continue;
    if (s->table[rec->reg_id].flags & kShadowProcessed) continue;
    if (tev_status st = build_copy(asic, s, *rec, &noted, &full)) return noted | full | st;
  }
  return noted;
}

void* asic_get_reg_sh_addr(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry) {
  const kel_shadow_dev* s = shadow_tables(asic);
  const reg_desc* r = lookup(reg_id);
  if (!s || !r) return nullptr;
  u8* copy = s->data->slot[s->table[reg_id].dataSlot].addr;
  return copy ? copy + r->entryInc * linear_index(r, coords{core, tla, inst, entry}) : nullptr;
}

u8 asic_sh_ctrl_mem_read(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8* bit) {
  const kel_shadow_dev* s = shadow_tables(asic);
  const reg_desc* r = lookup(reg_id);
  const coords at{core, tla, inst, entry};
  u8 value = 0;
  if (s && r && coords_ok(r, at, false, false)) {
    if (const u32* bitmap = valid_bitmap(s, s->table[reg_id]))
      value = bitmap_get(bitmap, linear_index(r, at));
  }
  if (bit) *bit = value;
  return value;
}

u8 asic_sh_ctrl_mem_write(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8 bit) {
  const kel_shadow_dev* s = shadow_tables(asic);
  const reg_desc* r = lookup(reg_id);
  const coords at{core, tla, inst, entry};
  if (!s || !r || !coords_ok(r, at, false, false)) return 0;
  u32* bitmap = valid_bitmap(s, s->table[reg_id]);
  return bitmap ? bitmap_put(bitmap, linear_index(r, at), bit) : 0;
}

u32 asic_get_shadow_hit_cnt(u32 asic, u16 reg_id) {
  const kel_shadow_dev* s = shadow_tables(asic);
  if (!s || !reg_id_in_range(reg_id)) return 0;
  return read_count(s->data->slot[s->table[reg_id].dataSlot].count);
}

u32 asic_get_shadow_replenish_cnt(u32 asic, u16 reg_id) {
  const kel_shadow_dev* s = shadow_tables(asic);
  if (!s || !reg_id_in_range(reg_id)) return 0;
  return read_count(s->bitmaps->slot[bitmap_slot_of(s->table[reg_id])].count);
}

tev_status asic_reg_sh_read(u32, u8, u8, u16, u32, u16, void*) { return ERR_ASIC_SW_OK; }

}  // extern "C"
