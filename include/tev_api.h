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

// ---- Bring-up: pre-initialisation, memory and TCAM fills, core clock,
// post-initialisation, identity and instance-library names ----
extern u8 tev_print_enabled;
extern u8 tev_platform_error_enabled;
extern u8 tev_platform_notice_enabled;
extern u8 tev_platform_debug_enabled;
extern u8 tev_platform_qc_error_enabled;
tev_status tev_pre_init(u32 asic, u32 skip_memory, u32 init_nru);
tev_status tev_mem_init(u32 asic);
tev_status _tev_mem_pre_asic_init(u32 asic);
tev_status _tev_mem_asic_init(u32 asic);
tev_status tev_tcam_mem_init(u32 asic);
tev_status _tev_tcam_mem_pre_asic_init(u32 asic);
tev_status _tev_tcam_mem_asic_init(u32 asic);
tev_status tev_asic_clock_freq_adjust(u32 asic, u32 clock_hz);
tev_status tev_asic_get_frequency(u32 asic, u32 x, u64* frequency);
tev_status tev_post_init(u32 asic);
tev_status tev_misc_set_bubble_insert(u32 asic);
u32 tev_get_asic_family_version(u32 asic);
const char* tev_get_asic_family(u32 asic);
u32 tev_is_later_than_zemra1dot0(u32 asic);
u32 tev_is_cpu_connected(u32 asic, u32 index);
tev_status tev_get_common_capability_list(u8* capabilities);
tev_status tev_get_shfwd_script_info(u32* ver_xml, void* script);
tev_status tev_get_flex_afd_lib_name(void* name);
tev_status tev_get_flex_tev_lib_name(void* name);
// Their neighbours' steps of the bring-up.
tev_status tev_nif_nru_init(u32 asic);
tev_status tev_qim_iqs_asic_init(u32 asic);
tev_status tev_qim_sli_stats_init(u32 asic);
tev_status tev_sif_copystrip_control(u32 asic);

// Register shadow wrappers: turn the access layer's shadow on per ASIC or for
// every ASIC (statuses ORed, no early stop).
tev_status tev_shadow_infra_en(u32 asic);
tev_status tev_shadow_infra_en_all(void);
tev_status tev_shadow_infra_init_all(void);

#ifdef __cplusplus
}
#endif
