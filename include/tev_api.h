// Exported operations of the ASIC driver libraries (libtev_<variant>).
#pragma once
#include "tev_status.h"

#define TEV_ERR_STR_COUNT 25

#ifdef __cplusplus
extern "C" {
#endif

extern const char* const tev_err_str[TEV_ERR_STR_COUNT];
const char* tev_err_string(u32 status);

tev_status tev_asic_driver_create(void);
tev_status tev_kel_instantiate(u32 asic, u32 a1, u32 id1, u32 id2, uintptr_t reg_window);
tev_status tev_sim_prepopulate(void);
tev_status tev_sim_postpopulate(void);
u32 tev_asic_get_mmap_size(void);
u32 tev_asic_get_sram_mmap_size(void);
tev_status tev_config_sram_va(u32 asic, uintptr_t sram_va);
tev_status tev_asic_device_ba_adjust(u32 asic, u32 x, u32 adjust);
tev_status tev_set_on_asic_cpu_access(u32 asic, u8 value);
tev_status tev_asic_init_dma_mem(u64 bus, uintptr_t virt, u64 alt_bus);
tev_status tev_get_asic_num_cores(u32 asic, u8* cores);
tev_status tev_get_active_pcie_interface(u32 asic, u8* interface);
u32 tev_get_num_asics(u32 asic);
u32 tev_read_raw(u32 asic, u32 address);
u32 tev_write_raw(u32 asic, u32 address, u32 value);
tev_status tev_is_on_asic_cpu_access_mode(u32 asic, u8* on);
tev_status tev_set_on_asic_cpu_pci_access(u32 asic, u8 value);
tev_status tev_is_on_asic_cpu_pci_access_mode(u32 asic, u8* on);
tev_status tev_set_active_pcie_interface(u32 asic, u8 interface);
tev_status tev_set_controller_mode(u32 asic, const u8 flags[4]);
u32 tev_ap_port_to_fifo_offset(u32 asic, u32 port);
tev_status tev_asic_set_stub_mode(u32 asic);
tev_status tev_asic_workarounds(u32 asic);
tev_status tev_asic_forward_ready(u32 asic);

#ifdef __cplusplus
}
#endif
