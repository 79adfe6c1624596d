// Driver and device creation, the set-up wrappers of the access layer, raw
// access and the simulator pre-population.
#include "kel_api.h"
#include "tev_api.h"
#include "tev_variant.h"
#include "zemsim.h"

namespace {

constexpr u32 kRegisterWindowBytes = 0x20000000;  // mapped per ASIC
constexpr u32 kSramWindowBytes = 0x200000;        // on-chip SRAM per ASIC

// SupDeviceId as the simulator must answer it: deviceType 962, deviceVersion 1.
constexpr u32 kSimPrepopulateWord = 0x000103C2;
constexpr u32 kSimPrepopulateAddresses[] = {0x00000000, 0x08000000};

constexpr u32 kRawReadFailed = 0xFACEFACE;
constexpr u32 kApPortFifoMode = 4;
constexpr u32 kApPortLast = 32;
constexpr u32 kApPortFifoOffset = 3;

}  // namespace

extern "C" {

tev_status tev_asic_driver_create(void) { return asic_driver_create(); }

tev_status tev_kel_instantiate(u32 asic, u32, u32 id1, u32 id2, uintptr_t reg_window) {
  // Before its device exists an ASIC has no access flags of its own: it is
  // reached memory-mapped (access mode 0). The device count cannot tell: it
  // also counts failed creations and ASICs created out of order.
  u8 pci_access = 0;
  tev_status st = tev_is_on_asic_cpu_pci_access_mode(asic, &pci_access);
  if (st == ERR_ASIC_SW_DEVICE_INVALID) {
    pci_access = 0;
  } else if (st != ERR_ASIC_SW_OK) {
    return st;
  }
  return asic_device_create(asic, 0, id1, id2, reg_window, tev_variant_device_id, pci_access);
}

tev_status tev_sim_prepopulate(void) {
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 address : kSimPrepopulateAddresses)
    st = static_cast<tev_status>(zem_sim_write32(address, kSimPrepopulateWord));
  return st;
}

u32 tev_asic_get_mmap_size(void) { return kRegisterWindowBytes; }

u32 tev_asic_get_sram_mmap_size(void) { return kSramWindowBytes; }

tev_status tev_config_sram_va(u32 asic, uintptr_t sram_va) { return asic_config_sram_va(asic, sram_va); }

tev_status tev_asic_device_ba_adjust(u32 asic, u32 x, u32 adjust) {
  return asic_device_ba_adjust(asic, x, adjust);
}

tev_status tev_set_on_asic_cpu_access(u32 asic, u8 value) { return asic_set_on_asic_cpu_access(asic, value); }

tev_status tev_asic_init_dma_mem(u64 bus, uintptr_t virt, u64 alt_bus) {
  return asic_init_dma_mem(bus, virt, alt_bus);
}

tev_status tev_get_asic_num_cores(u32 asic, u8* cores) { return asic_get_num_cores(asic, cores); }

tev_status tev_get_active_pcie_interface(u32 asic, u8* interface) {
  return asic_get_active_pcie_interface(asic, interface);
}

u32 tev_get_num_asics(u32) { return asic_get_num_asics(); }

u32 tev_read_raw(u32 asic, u32 address) {
  u32 value = 0;
  return asic_read_raw(asic, address, &value) == ERR_ASIC_SW_OK ? value : kRawReadFailed;
}

u32 tev_write_raw(u32 asic, u32 address, u32 value) {
  return asic_write_raw(asic, address, value) == ERR_ASIC_SW_OK ? 0 : 1;
}

tev_status tev_is_on_asic_cpu_access_mode(u32 asic, u8* on) {
  if (!on) return ERR_ASIC_SW_NULL_PARAM;
  return asic_is_on_asic_cpu_access_mode(asic, on);
}

tev_status tev_set_on_asic_cpu_pci_access(u32 asic, u8 value) {
  return asic_set_on_asic_cpu_pci_access(asic, value);
}

tev_status tev_is_on_asic_cpu_pci_access_mode(u32 asic, u8* on) {
  if (!on) return ERR_ASIC_SW_NULL_PARAM;
  return asic_is_on_asic_cpu_pci_access_mode(asic, on);
}

tev_status tev_set_active_pcie_interface(u32 asic, u8 interface) {
  if (interface > 1) return ERR_ASIC_SW_INVALID_PARAM;
  return asic_set_active_pcie_interface(asic, interface);
}

// The controller mode is the 1-based position of the first non-zero flag.
tev_status tev_set_controller_mode(u32 asic, const u8 flags[4]) {
  if (!flags) return ERR_ASIC_SW_NULL_PARAM;
  for (u32 i = 0; i < 4; ++i) {
    if (flags[i]) {
      (void)asic_set_controller_mode(asic, i + 1);
      return ERR_ASIC_SW_OK;
    }
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

u32 tev_ap_port_to_fifo_offset(u32 asic, u32 port) {
  u32 mode = 0;
  if (asic_get_controller_mode(asic, &mode) != ERR_ASIC_SW_OK) return 0;
  return (mode == kApPortFifoMode && port <= kApPortLast) ? kApPortFifoOffset : 0;
}

}  // extern "C"
