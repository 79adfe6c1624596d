// Register entry access: coordinates to addresses, whole-entry reads and
// writes, wildcard writes, hardware-only writes and raw word access.
#include "kel_internal.h"
#include "selva.h"

namespace kel {

// A register held in the configuration cache takes its word from cnf_word_read, and the value
// stays 0 if that call stores nothing. Any other register is read from the device at the entry's
// window address plus 4 bytes per word, so word 3 lies 12 bytes past the entry's start.
u32 device_word_read(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word) {
  if (cnf_cached(d, reg_id)) {
    u32 value = 0;
    cnf_word_read(d, asic, r, reg_id, at, word, &value);
    return value;
  }
  return read32(d, window_address(d, entry_address(r, at)) + 4u * word);
}

tev_status device_word_write(device_s* d, u32 asic, const reg_desc* r, u16 reg_id, const coords& at, u32 word,
                             u32 value) {
  // For a cached register the cache write comes first. The device is written only when
  // cnf_word_write succeeds and sets to_hardware; otherwise its status is returned as it stands
  // and the hardware is left untouched.
  if (cnf_cached(d, reg_id)) {
    bool to_hardware = false;
    const tev_status st = cnf_word_write(d, asic, r, reg_id, at, word, value, &to_hardware);
    if (st != ERR_ASIC_SW_OK || !to_hardware) return st;
  }
  write32(d, window_address(d, entry_address(r, at)) + 4u * word, value);
  return ERR_ASIC_SW_OK;
}

tev_status write_all_filled(u32 asic, const coords& c, u16 reg_id, u8 fill) {
  const reg_desc* r = lookup(reg_id);
  if (!r) return ERR_ASIC_SW_REG_INVALID;
  // The image is a heap buffer of entryInc bytes with every byte set to fill. It is freed before
  // returning, and nothing is allocated for an unknown reg_id.
  void* image = __selva_malloc(r->entryInc, "BYTE", SELVA_SITE);
  if (!image) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  memset(image, fill, r->entryInc);
  (void)asic_reg_write_all(asic, c.core, c.tla, c.inst, c.entry, reg_id, image);
  __selva_free(image, SELVA_SITE);
  return ERR_ASIC_SW_OK;
}

namespace {

// The checks every entry operation makes, in their order.
[[gnu::always_inline]] inline tev_status check_entry_args(const void* buffer, u16 reg_id, const coords& c,
                                                          bool wild_core, bool wild_rest,
                                                          const reg_desc** out) {
  // The buffer is checked first, then the register id, then the coordinates, and the caller sees
  // the first failure. The register is stored to out only when all three checks pass.
  if (!buffer) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = lookup(reg_id);
  if (!r) return ERR_ASIC_SW_REG_INVALID;
  if (!coords_ok(r, c, wild_core, wild_rest)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *out = r;
  return ERR_ASIC_SW_OK;
}

}  // namespace
}  // namespace kel

using namespace kel;

extern "C" {

// The coordinates are not checked here; asic_reg_get_addr below does the same work after
// check_entry_args.
u32 asic_get_reg_addr(const reg_desc* reg, u8 core, u8 tla, u16 inst, u32 entry) {
  return entry_address(reg, core, tla, inst, entry);
}

// The ASIC number is unused, since the address depends only on the register description and the
// coordinates.
tev_status asic_reg_get_addr(u32, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, u32* address) {
  const reg_desc* r = nullptr;
  const coords c{core, tla, inst, entry};
  if (tev_status st = check_entry_args(address, reg_id, c, false, false, &r)) return st;
  *address = entry_address(r, c);
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, void* buffer) {
  const reg_desc* r = nullptr;
  const coords c{core, tla, inst, entry};
  if (tev_status st = check_entry_args(buffer, reg_id, c, false, false, &r)) return st;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  // A shadow copy available for reading answers with entryInc bytes from memory, without any
  // device access.
  if (const u8* shadow = shadow_entry(d, asic, r, reg_id, c, shadow_use::read)) {
    memcpy(buffer, shadow, r->entryInc);
    return ERR_ASIC_SW_OK;
  }
  device_entry_read(d, asic, r, reg_id, c, buffer);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"

namespace {

// Writes the image straight to the device at every selected entry. The
// selected entries of one (core, tla, inst) lie entryInc apart, so each run
// goes out as one fill.
void hardware_fill(device_s* d, const reg_desc* r, const coords& c, bool wild_core, const void* image) {
  // Each span is a half-open range [first, end). The core range may widen only when wild_core is
  // set, while tla, inst and entry always may. For example, with entries 0 to 15 selected, each
  // (core, tla, inst) gets a single fillBlock of 16 copies of the image starting at entry 0's
  // address.
  const span cs = select(c.core, KEL_WILDCARD_CORE, group_cores(r), wild_core);
  const span ts = select(c.tla, KEL_WILDCARD_TLA, r->numTlas, true);
  const span is = select(c.inst, KEL_WILDCARD_INST, r->numInst, true);
  const span es = select(c.entry, KEL_WILDCARD_ENTRY, r->numEntries, true);
  for (u32 core = cs.first; core < cs.end; ++core)
    for (u32 tla = ts.first; tla < ts.end; ++tla)
      for (u32 inst = is.first; inst < is.end; ++inst)
        d->fillBlock(window_address(d, entry_address(r, core, tla, inst, es.first)), image, r->entryInc,
                     es.end - es.first);
}

// Every selected entry written through the shadow copy and the configuration
// cache; the OR of what the cache refused.
[[gnu::noinline]] tev_status write_through(device_s* d, u32 asic, const reg_desc* r, u16 reg_id,
                                           const coords& c, const void* buffer) {
  tev_status result = ERR_ASIC_SW_OK;
  // The shadow copy is overwritten before the cache is asked, so it takes the new image even when
  // the cache refuses or keeps the write from the hardware.
  auto write_entry = [&](const coords& at) {
    if (u8* shadow = shadow_entry(d, asic, r, reg_id, at, shadow_use::overwrite)) {
      memcpy(shadow, buffer, r->entryInc);
      shadow_mark_valid(d, r, reg_id, at);
    }
    if (cnf_cached(d, reg_id)) {
      bool to_hardware = false;
      tev_status st = cnf_entry_write(d, asic, r, reg_id, at, buffer, &to_hardware);
      result |= st;
      if (st != ERR_ASIC_SW_OK || !to_hardware) return;
    }
    write_block(d, window_address(d, entry_address(r, at)), buffer, r->entryInc);
  };
  // A single entry is written directly instead of through for_each_entry.
  if (is_single_entry(c)) {
    write_entry(c);
  } else {
    for_each_entry(r, c, true, write_entry);
  }
  return result;
}

}  // namespace

extern "C" {

tev_status asic_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, const void* buffer) {
  const reg_desc* r = nullptr;
  const coords c{core, tla, inst, entry};
  if (tev_status st = check_entry_args(buffer, reg_id, c, true, true, &r)) return st;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  // Neither shadow nor cache on this device: straight to the hardware.
  if (!d->shadowAccess && !cnf_cached(d, reg_id)) {
    // One entry goes out as a single block write; wildcard coordinates go through hardware_fill
    // with the core allowed to be a wildcard.
    if (is_single_entry(c))
      write_block(d, window_address(d, entry_address(r, c)), buffer, r->entryInc);
    else
      hardware_fill(d, r, c, true, buffer);
    return ERR_ASIC_SW_OK;
  }
  return write_through(d, asic, r, reg_id, c, buffer);
}

tev_status asic_reg_write_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                              const void* buffer) {
  const reg_desc* r = nullptr;
  const coords c{core, tla, inst, entry};
  // The core must name one core here, while the other coordinates may select many. The write goes
  // only to the hardware, bypassing both the shadow copy and the cache.
  if (tev_status st = check_entry_args(buffer, reg_id, c, false, true, &r)) return st;
  device_s* d = usable_device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  hardware_fill(d, r, c, false, buffer);
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id) {
  // Every byte of the entry image is zero; the write follows the asic_reg_write_all path.
  return write_all_filled(asic, coords{core, tla, inst, entry}, reg_id, 0);
}

tev_status asic_read_raw(u32 asic, u32 address, u32* value) {
  device_s* d = usable_device(asic);
  if (asic >= kel_driver.numDevices || !d) return ERR_ASIC_SW_DEVICE_INVALID;
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  // When cnf_raw_read reports that it supplied the value, the device is not read. Otherwise 4
  // bytes come from the raw window.
  if (cnf_raw_read(d, asic, address, value)) return ERR_ASIC_SW_OK;
  d->readBlock(raw_window_address(d, address), value, 4);
  return ERR_ASIC_SW_OK;
}

tev_status asic_write_raw(u32 asic, u32 address, u32 value) {
  device_s* d = usable_device(asic);
  if (asic >= kel_driver.numDevices || !d) return ERR_ASIC_SW_DEVICE_INVALID;
  bool to_hardware = true;
  tev_status st = ERR_ASIC_SW_OK;
  // The order is cache, then shadow, then device. A failing cache write returns before the shadow
  // or the device is touched.
  if (cnf_raw_write(d, asic, address, value, &st, &to_hardware) && st != ERR_ASIC_SW_OK) return st;
  shadow_raw_write(d, address, value);
  if (to_hardware) d->writeBlock(raw_window_address(d, address), &value, 4);
  return ERR_ASIC_SW_OK;
}

u32 asic_cnf_processing(u32 asic, u16 reg_id) {
  const device_s* d = device(asic);
  // Returns 1 only for an existing device whose configuration cache holds this register, and 0 in
  // every other case.
  return (d && cnf_cached(d, reg_id)) ? 1 : 0;
}

}  // extern "C"
