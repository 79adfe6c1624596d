// Driver object, device objects and the access operations of each access mode.
#include <atomic>

#include "cosim.h"
#include "kel_internal.h"
#include "kel_intr_internal.h"
#include "kel_ofld.h"
#include "selva.h"
#include "zemsim.h"

extern "C" {
// Only ever cleared here: asic_device_create and reset_for_tests set it back to 0.
u8 kel_print_enabled = 0;
}

// Global driver object; asic_driver_create zeroes it and stamps `created`, and every entry point
// that checks `driver_created()` compares against that stamp.
zem_driver kel_driver;

namespace {

// ASIC device id to device type.
struct dev_type_row {
  u32 device_id;
  u32 type;
};
// Looked up by `device_type_of` in order; two device ids (1009 and 1062) share type 10, and an id
// missing here makes `asic_device_create` fail.
constexpr dev_type_row kDeviceTypes[] = {
    {849, 0}, {912, 1},   {962, 2},   {974, 3},   {993, 4},   {1096, 5},  {1144, 6},  {995, 7},   {1075, 8},
    {992, 9}, {1009, 10}, {1062, 10}, {1069, 11}, {1135, 12}, {1143, 13}, {1170, 14}, {1193, 15},
};

// Linear scan that returns the first match. On a miss it returns false and leaves `*type`
// untouched; for example, 1062 yields type 10.
bool device_type_of(u32 device_id, u32* type) {
  for (const auto& row : kDeviceTypes) {
    if (row.device_id == device_id) {
      *type = row.type;
      return true;
    }
  }
  return false;
}

// Simulation mode set by each access mode (modes above 5 are refused).
constexpr u8 kSimModeOfAccessMode[] = {0, 0, 1, 3, 2, 3};
// The number of elements in the u8 table, 6, so access modes 0 to 5 are accepted.
constexpr u32 kNumAccessModes = sizeof(kSimModeOfAccessMode);

bool driver_created() { return kel_driver.created == kel::kDriverCreated; }

// Writes `count` back-to-back copies of the image one word at a time, dropping any tail under 4
// bytes. For a 12-byte image with `count` 3, it makes 9 writes over 36 bytes.
void mmap_fill_block(uintptr_t address, const void* image, u32 bytes, u32 count) {
  const u32* src = static_cast<const u32*>(image);
  const u32 words = bytes / 4;
  for (u32 k = 0; k < count; ++k) {
    for (u32 i = 0; i < words; ++i, address += 4) kel::mmap_write32(address, src[i]);
  }
}

// ---- Register simulator ----
u32 sim_read32(uintptr_t address) { return zem_sim_read32(static_cast<u32>(address)); }
// The simulator takes 32-bit addresses, so the upper bits of `address` are dropped.
void sim_write32(uintptr_t address, u32 value) { zem_sim_write32(static_cast<u32>(address), value); }

// Reads `bytes / 4` words, one simulator call each, at consecutive 4-byte addresses.
void sim_read_block(uintptr_t address, void* buffer, u32 bytes) {
  u32* dst = static_cast<u32*>(buffer);
  for (u32 i = 0; i < bytes / 4; ++i) dst[i] = zem_sim_read32(static_cast<u32>(address + 4u * i));
}

void sim_write_block(uintptr_t address, const void* buffer, u32 bytes) {
  const u32* src = static_cast<const u32*>(buffer);
  for (u32 i = 0; i < bytes / 4; ++i) zem_sim_write32(static_cast<u32>(address + 4u * i), src[i]);
}

void sim_fill_block(uintptr_t address, const void* image, u32 bytes, u32 count) {
  const u32* src = static_cast<const u32*>(image);
  const u32 words = bytes / 4;
  for (u32 k = 0; k < count; ++k) {
    for (u32 i = 0; i < words; ++i, address += 4) zem_sim_write32(static_cast<u32>(address), src[i]);
  }
}

// ---- Co-simulation ----
void cosim_read_block(uintptr_t address, void* buffer, u32 bytes) { cosim_read(address, buffer, bytes / 4); }
void cosim_write_block(uintptr_t address, const void* buffer, u32 bytes) {
  cosim_write(address, buffer, bytes / 4);
}

// Each copy starts `bytes` after the previous one and goes out as a single co-simulation write of
// `bytes / 4` words.
void cosim_fill_block(uintptr_t address, const void* image, u32 bytes, u32 count) {
  for (u32 k = 0; k < count; ++k, address += bytes) cosim_write(address, image, bytes / 4);
}

// The access functions a device uses; `install` copies all five into the device object.
struct access_ops {
  kel_read32_fn read32;
  kel_write32_fn write32;
  kel_read_block_fn read_block;
  kel_write_block_fn write_block;
  void (*fill_block)(uintptr_t, const void*, u32, u32);
};

constexpr access_ops kMmapOps{kel::mmap_read32, kel::mmap_write32, kel::mmap_read_block,
                              kel::mmap_write_block, mmap_fill_block};
constexpr access_ops kSimOps{sim_read32, sim_write32, sim_read_block, sim_write_block, sim_fill_block};
constexpr access_ops kCosimOps{cosim_read_word, cosim_write_word, cosim_read_block, cosim_write_block,
                               cosim_fill_block};
// Installed for access modes 2 and 5, leaving the device with null access functions until
// `asic_access_abstraction_post_init` installs the co-simulation set.
constexpr access_ops kNoOps{nullptr, nullptr, nullptr, nullptr, nullptr};

// Operations each access mode installs at creation.
constexpr const access_ops* kOpsOfAccessMode[] = {&kMmapOps, &kMmapOps, &kNoOps, &kSimOps, &kSimOps, &kNoOps};

void install(device_s* d, const access_ops& ops) {
  d->read32 = ops.read32;
  d->write32 = ops.write32;
  d->readBlock = ops.read_block;
  d->writeBlock = ops.write_block;
  d->fillBlock = ops.fill_block;
}

// Setters that refuse an ASIC at or above the device count.
template <typename Fn>
tev_status with_counted_device(u32 asic, Fn&& fn) {
  // `fn` runs only when the ASIC number is below `numDevices` and a device object exists.
  // `numDevices` also counts failed creations.
  device_s* d = kel::device(asic);
  if (asic >= kel_driver.numDevices || !d) return ERR_ASIC_SW_DEVICE_INVALID;
  fn(d);
  return ERR_ASIC_SW_OK;
}

// Getters that refuse only a null result pointer.
template <typename T, typename Fn>
tev_status read_device_value(u32 asic, T* out, Fn&& get) {
  // No bound is checked against `numDevices`; only the device lookup guards the read.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  device_s* d = kel::device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  *out = get(d);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

tev_status asic_config_intr_profiling(u32 enable) {
  kel_driver.intrProfiling = enable;
  return ERR_ASIC_SW_OK;
}

// The memset also clears `numDevices`, the device table and the DMA windows, so everything set up
// earlier has to be set up again.
tev_status asic_driver_create(void) {
  // Devices of an earlier driver object are forgotten, not freed: they may
  // still be referenced by the host.
  memset(&kel_driver, 0, sizeof kel_driver);
  kel_driver.created = kel::kDriverCreated;
  // A freshly created driver has interrupt profiling on, and this returns OK.
  return asic_config_intr_profiling(1);
}

// The simulation mode is driver-wide. Mode 4 maps to 2 and mode 3 to 3, and the last call wins.
tev_status asic_config_sim_mode(u32 access_mode) {
  if (!driver_created()) return ERR_ASIC_DRIVER_UNINITIALIZED;
  if (access_mode >= kNumAccessModes) return ERR_ASIC_SW_INVALID_PARAM;
  kel_driver.simMode = kSimModeOfAccessMode[access_mode];
  return ERR_ASIC_SW_OK;
}

u8 asic_get_simulation_mode(void) { return driver_created() ? kel_driver.simMode : 0; }

u32 asic_get_num_asics(void) { return driver_created() ? kel_driver.numDevices : 0; }

// A device without a matching entry is ignored. An out-of-range mode installs null functions.
void asic_access_abstraction_init(u32 asic, u32 access_mode) {
  device_s* d = kel::device(asic);
  if (!d) return;
  install(d, access_mode < kNumAccessModes ? *kOpsOfAccessMode[access_mode] : kNoOps);
}

// The count goes up before any check, so the second parameter is ignored and even an uninitialized
// driver raises `numDevices`.
tev_status asic_device_create(u32 asic, u32, u32 id1, u32 id2, uintptr_t reg_window, u32 device_id,
                              u32 access_mode) {
  // A failed creation still counts: the host creates each ASIC once and the
  // count is what it sees.
  kel_driver.numDevices++;
  kel_print_enabled = 0;
  // Nothing is allocated before the driver object exists: its creation would
  // forget the device.
  if (!driver_created()) return ERR_ASIC_DRIVER_UNINITIALIZED;
  // The device table has 16 slots; a larger ASIC number would write past it.
  if (asic >= kel::kMaxDevices) return ERR_ASIC_SW_INVALID_PARAM;
  // An ASIC created again keeps its object rather than losing it.
  device_s* d = kel_driver.devices[asic];
  const bool reused = d != nullptr;
  // The slot is written even when allocation fails, so it ends up null rather than holding a stale
  // pointer.
  if (!d) d = static_cast<device_s*>(__selva_malloc(sizeof(device_s), "device_s*", SELVA_SITE));
  kel_driver.devices[asic] = d;
  if (!d) return ERR_ASIC_SW_MEM_ALLOC_FAILED;
  // A re-created ASIC keeps the state its services hold (open interrupt
  // nodes, cache and shadow tables, offload tables, exception counters):
  // zeroing the pointers would lose them.
  device_s kept{};
  // The service pointers are copied out before the memset and put back after it. Every other field
  // restarts at zero.
  if (reused) kept = *d;
  memset(d, 0, sizeof *d);
  if (reused) {
    d->intr = kept.intr;
    d->cnf = kept.cnf;
    d->shadow = kept.shadow;
    d->ofld = kept.ofld;
    d->exc = kept.exc;
  }
  u32 type = 0;
  // An unknown device id returns after the memset, leaving a zeroed device in its slot with no
  // access functions.
  if (!device_type_of(device_id, &type)) return ERR_ASIC_SW_INVALID_PARAM;
  d->devType = type;
  // A refused mode also returns before the ids, register window and access functions are set.
  tev_status st = asic_config_sim_mode(access_mode);
  if (st != ERR_ASIC_SW_OK) return st;
  d->id1 = id1;
  d->id2 = id2;
  d->regWindow = reg_window;
  // Each GPIO interrupt mask starts fully set.
  for (u32& m : d->gicGpioMask) m = 0xFFFFFFFFu;
  asic_access_abstraction_init(asic, access_mode);
  return ERR_ASIC_SW_OK;
}

// Only kind 3 does anything. The replay walks simulator data through the co-simulation write and
// read functions installed just before, and then the simulator is cleaned up. The third parameter
// is unused.
void asic_access_abstraction_post_init(u32 asic, u32 kind, u32, void* replay_arg) {
  device_s* d = kel::device(asic);
  if (kind != 3 || !d) return;
  install(d, kCosimOps);
  zem_sim_walk(cosim_replay_data, d->write32, d->read32, replay_arg);
  cosim_post_replay_data();
  zem_sim_cleanup();
}

tev_status asic_get_dev_type(u32 asic, u32* type) {
  if (!driver_created()) return ERR_ASIC_DRIVER_UNINITIALIZED;
  return read_device_value(asic, type, [](device_s* d) { return d->devType; });
}

// No driver check here; only the device lookup guards the write.
tev_status asic_device_ba_adjust(u32 asic, u32, u32 adjust) {
  device_s* d = kel::device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  d->baAdjust = adjust;
  return ERR_ASIC_SW_OK;
}

// A driver that was never created reports a null parameter here rather than an uninitialized
// driver.
tev_status asic_config_sram_va(u32 asic, uintptr_t sram_va) {
  if (!driver_created()) return ERR_ASIC_SW_NULL_PARAM;
  device_s* d = kel::device(asic);
  if (!d) return ERR_ASIC_SW_DEVICE_INVALID;
  d->sramVa = sram_va;
  return ERR_ASIC_SW_OK;
}

// `dmaRunning` starts equal to `dmaOrigin`. Carving ring memory later advances only `dmaRunning`,
// so `dmaOrigin` stays the base for converting addresses.
tev_status asic_init_dma_mem(u64 bus_base, uintptr_t virt_base, u64 alt_bus_base) {
  if (!driver_created()) return ERR_ASIC_SW_NULL_PARAM;
  kel_driver.dmaOrigin = {bus_base, virt_base, alt_bus_base};
  kel_driver.dmaRunning = kel_driver.dmaOrigin;
  return ERR_ASIC_SW_OK;
}

tev_status asic_set_controller_mode(u32 asic, u32 mode) {
  return with_counted_device(asic, [&](device_s* d) { d->controllerMode = mode; });
}

tev_status asic_get_controller_mode(u32 asic, u32* mode) {
  return read_device_value(asic, mode, [](device_s* d) { return d->controllerMode; });
}

tev_status asic_set_on_asic_cpu_access(u32 asic, u8 flag) {
  return with_counted_device(asic, [&](device_s* d) { d->onAsicCpuAccess = flag; });
}

tev_status asic_set_on_asic_cpu_pci_access(u32 asic, u8 flag) {
  return with_counted_device(asic, [&](device_s* d) { d->onAsicCpuPciAccess = flag; });
}

tev_status asic_is_on_asic_cpu_access_mode(u32 asic, u8* flag) {
  return read_device_value(asic, flag, [](device_s* d) { return d->onAsicCpuAccess; });
}

tev_status asic_is_on_asic_cpu_pci_access_mode(u32 asic, u8* flag) {
  return read_device_value(asic, flag, [](device_s* d) { return d->onAsicCpuPciAccess; });
}

tev_status asic_set_active_pcie_interface(u32 asic, u8 interface) {
  return with_counted_device(asic, [&](device_s* d) { d->activePcieInterface = interface; });
}

// Checks the result pointer first, then applies the same device-count limit as the setters.
tev_status asic_get_active_pcie_interface(u32 asic, u8* interface) {
  if (!interface) return ERR_ASIC_SW_NULL_PARAM;
  return with_counted_device(asic, [&](device_s* d) { *interface = d->activePcieInterface; });
}

}  // extern "C"

namespace kel {

// Services are reset before the device objects are freed. The slots are nulled so the memset that
// follows does not hide freed pointers.
void reset_for_tests() {
  ofld_reset_for_tests();
  intr_reset_for_tests();
  cnf_reset_for_tests();
  for (device_s*& d : kel_driver.devices) {
    if (d) __selva_free(d, SELVA_SITE);
    d = nullptr;
  }
  memset(&kel_driver, 0, sizeof kel_driver);
  kel_print_enabled = 0;
}

}  // namespace kel
