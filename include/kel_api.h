// Exported operations of the ASIC access layer (libkel2_<variant>).
// The driver libraries import these weakly and resolve them in the host
// process, which loads the access layer of the same variant beside them.
#pragma once
#include "tev_status.h"

#if defined(KEL_WEAK_IMPORTS)
#define KEL_API ZEMRA_EXTERN_C __attribute__((weak))
#else
#define KEL_API ZEMRA_EXTERN_C
#endif

// Access operations a device installs.
typedef u32 (*kel_read32_fn)(uintptr_t address);
typedef void (*kel_write32_fn)(uintptr_t address, u32 value);
typedef void (*kel_read_block_fn)(uintptr_t address, void* buffer, u32 bytes);
typedef void (*kel_write_block_fn)(uintptr_t address, const void* buffer, u32 bytes);

enum asic_access_mode : u32 {
  ASIC_ACCESS_MMAP = 0,
  ASIC_ACCESS_MMAP_ALT = 1,
  ASIC_ACCESS_NONE = 2,
  ASIC_ACCESS_SIM_COSIM = 3,
  ASIC_ACCESS_SIM = 4,
  ASIC_ACCESS_COSIM = 5,
};

enum : u8 { KEL_WILDCARD_CORE = 255, KEL_WILDCARD_TLA = 255 };
enum : u16 { KEL_WILDCARD_INST = 0xFFFF };
enum : u32 { KEL_WILDCARD_ENTRY = 0xFFFF };

// Console print gate of the access layer.
#ifdef __cplusplus
extern "C" {
#endif
extern u8 kel_print_enabled;
#ifdef __cplusplus
}
#endif

struct reg_desc;

// Driver object, device objects and access modes.
KEL_API tev_status asic_driver_create(void);
KEL_API tev_status asic_device_create(u32 asic, u32 unused, u32 id1, u32 id2, uintptr_t reg_window,
                                      u32 device_id, u32 access_mode);
KEL_API void asic_access_abstraction_init(u32 asic, u32 access_mode);
KEL_API void asic_access_abstraction_post_init(u32 asic, u32 kind, u32 unused, void* replay_arg);
KEL_API tev_status asic_config_sim_mode(u32 access_mode);
KEL_API u8 asic_get_simulation_mode(void);
KEL_API u32 asic_get_num_asics(void);
KEL_API tev_status asic_get_dev_type(u32 asic, u32* type);
KEL_API tev_status asic_device_ba_adjust(u32 asic, u32 unused, u32 adjust);
KEL_API tev_status asic_config_sram_va(u32 asic, uintptr_t sram_va);
KEL_API tev_status asic_init_dma_mem(u64 bus_base, uintptr_t virt_base, u64 alt_bus_base);
KEL_API tev_status asic_set_controller_mode(u32 asic, u32 mode);
KEL_API tev_status asic_get_controller_mode(u32 asic, u32* mode);
KEL_API tev_status asic_set_on_asic_cpu_access(u32 asic, u8 flag);
KEL_API tev_status asic_set_on_asic_cpu_pci_access(u32 asic, u8 flag);
KEL_API tev_status asic_is_on_asic_cpu_access_mode(u32 asic, u8* flag);
KEL_API tev_status asic_is_on_asic_cpu_pci_access_mode(u32 asic, u8* flag);
KEL_API tev_status asic_set_active_pcie_interface(u32 asic, u8 interface);
KEL_API tev_status asic_get_active_pcie_interface(u32 asic, u8* interface);
KEL_API tev_status asic_config_intr_profiling(u32 enable);

// Register entry access.
KEL_API u32 asic_get_reg_addr(const struct reg_desc* reg, u8 core, u8 tla, u16 inst, u32 entry);
KEL_API tev_status asic_reg_get_addr(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, u32* address);
KEL_API tev_status asic_reg_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, void* buffer);
KEL_API tev_status asic_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, const void* buffer);
KEL_API tev_status asic_reg_write_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, const void* buffer);
KEL_API tev_status asic_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id);
KEL_API tev_status asic_read_raw(u32 asic, u32 address, u32* value);
KEL_API tev_status asic_write_raw(u32 asic, u32 address, u32 value);
KEL_API u32 asic_cnf_processing(u32 asic, u16 reg_id);
// Supplied by the host: maps an ASIC address back to register coordinates.
ZEMRA_EXTERN_C __attribute__((weak)) u32 asic_cnf_map_5tuple(u32 address, u16* reg_id, u8* core, u8* tla,
                                                             u16* inst, u32* entry, u16* word_index);

// Field access.
KEL_API tev_status asic_reg_field_get(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u32 size,
                                      void* value, const u32* image);
KEL_API tev_status asic_reg_field_set(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u32 size,
                                      const void* value, u32* image);
KEL_API tev_status asic_reg_field_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                       u16 field_index, u32 field_id, u32 size, void* value);
KEL_API tev_status asic_reg_field_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                        u16 field_index, u32 field_id, u32 size, const void* value);
KEL_API tev_status asic_reg_field_read_wide(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                            u32 field_index, u32 field_id, void* value);

// Geometry, name and utility queries.
KEL_API tev_status asic_get_reg_num_entries(u32 asic, u16 reg_id, u32* n);
KEL_API tev_status asic_get_tla_num_inst(u32 asic, u16 reg_id, u16* n);
KEL_API tev_status asic_get_reg_num_inst(u32 asic, u16 reg_id, u16* n);
KEL_API tev_status asic_reg_get_num_cores(u32 asic, u16 reg_id, u8* n);
KEL_API tev_status asic_get_num_cores(u32 asic, u8* n);
KEL_API u32 asic_reg_get_size(u32 asic, u16 reg_id);
KEL_API tev_status asic_reg_get_reg_name(u32 asic, u16 reg_id, const char** name);
KEL_API tev_status asic_reg_get_num_fields(u32 asic, u16 reg_id, u32* n);
KEL_API tev_status asic_reg_field_get_size(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u8* width);
KEL_API tev_status asic_get_field_offset(u32 asic, u16 reg_id, u32 field_id, u16 field_index, u32* word);
KEL_API tev_status asic_get_field_enum(u32 asic, u32 bit, u16 reg_id, u32* field_id);
KEL_API tev_status asic_get_reg_field_name(u32 field_id, const char** name);
KEL_API tev_status asic_resource_get_total_size(u32 asic, u16 reg_id, u32* bytes);
KEL_API tev_status asic_resource_get_total_entries(u32 asic, u16 reg_id, u32* entries);
KEL_API tev_status asic_get_tqd_resource_mab_size(u32 asic, u16 reg_id, u32* n);
KEL_API u32 asic_is_mem_hole(u16 reg_id, u32 index);
KEL_API tev_status asic_adjust_index(u32 asic, u16 reg_id, u32 index, u32* adjusted);
KEL_API tev_status asic_get_reg_num_entries_exc(u32 asic, u16 reg_id, u32* n);
KEL_API tev_status asic_get_adj_tqd_resource_mab_size(u32 asic, u16 reg_id, u32* n);
KEL_API u32 asic_zemra_get_exc_list_size(void);
KEL_API u8 asic_find_next_bit_pos32(u32* word);
KEL_API u8 asic_find_next_bit_pos64(u64* word);
KEL_API tev_status asic_reg_correct(u32 a0, u32 a1, u32 a2, u32 a3, u32 a4, u32 a5, u32 a6, u32* result);
KEL_API int asic_test_read(void);
KEL_API int asic_test_write(void);
