// Exported operations of the ASIC access layer (libkel2_<variant>).
// The driver libraries import these weakly and resolve them in the host
// process, which loads the access layer of the same variant beside them.
#pragma once
#include "tev_status.h"

#if defined(KEL_WEAK_IMPORTS)
// With KEL_WEAK_IMPORTS defined, every KEL_API declaration becomes a weak reference, so a driver
// library links without the access layer. A name no loaded object defines then has a null address,
// so a caller can test the function's address against null before calling it.
#define KEL_API ZEMRA_EXTERN_C __attribute__((weak))
#else
// Without KEL_WEAK_IMPORTS the declarations are ordinary strong references, so each KEL_API
// function used must be defined at link or load time.
#define KEL_API ZEMRA_EXTERN_C
#endif

// Access operations a device installs.
typedef u32 (*kel_read32_fn)(uintptr_t address);
// A device's word accessors take a full host address as uintptr_t, so the same types serve 32-bit
// and 64-bit hosts.
typedef void (*kel_write32_fn)(uintptr_t address, u32 value);
// Block accessors move bytes bytes between the device address and the caller's buffer, which must
// hold at least that many bytes.
typedef void (*kel_read_block_fn)(uintptr_t address, void* buffer, u32 bytes);
typedef void (*kel_write_block_fn)(uintptr_t address, const void* buffer, u32 bytes);

// The u32 underlying type makes the enumerators the same width as the u32 access_mode parameters
// of asic_device_create, asic_access_abstraction_init and asic_config_sim_mode, which take these
// values.
enum asic_access_mode : u32 {
  ASIC_ACCESS_MMAP = 0,
  ASIC_ACCESS_MMAP_ALT = 1,
  ASIC_ACCESS_NONE = 2,
  ASIC_ACCESS_SIM_COSIM = 3,
  ASIC_ACCESS_SIM = 4,
  ASIC_ACCESS_COSIM = 5,
};

// Both wildcards are 255, the largest value of the u8 core and tla parameters of the register
// calls.
enum : u8 { KEL_WILDCARD_CORE = 255, KEL_WILDCARD_TLA = 255 };
// 0xFFFF is the largest value of the u16 inst parameters.
enum : u16 { KEL_WILDCARD_INST = 0xFFFF };
// Held in a u32-based enum with the value 0xFFFF (65535), to match the u32 entry parameters.
enum : u32 { KEL_WILDCARD_ENTRY = 0xFFFF };

// Console print gate of the access layer.
#ifdef __cplusplus
extern "C" {
#endif
// Declared with C linkage so C and C++ code both refer to the single unmangled variable the access
// layer defines.
extern u8 kel_print_enabled;
#ifdef __cplusplus
}
#endif

// Only a pointer to reg_desc crosses this interface, so the incomplete declaration is enough here.
struct reg_desc;

// Driver object, device objects and access modes.
KEL_API tev_status asic_driver_create(void);
// access_mode takes an asic_access_mode value; the parameter named unused is passed positionally
// like the others.
KEL_API tev_status asic_device_create(u32 asic, u32 unused, u32 id1, u32 id2, uintptr_t reg_window,
                                      u32 device_id, u32 access_mode);
// The replay_arg of the companion post_init call is an untyped pointer handed through; init and
// post_init both take the same asic index.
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
// Writes the address of one register entry to *address; core, tla, inst and entry are the same
// coordinates that asic_cnf_map_5tuple returns when mapping an address back.
KEL_API tev_status asic_reg_get_addr(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                     u32* address);
// buffer must hold the whole register entry, whose size in bytes asic_reg_get_size reports.
KEL_API tev_status asic_reg_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, void* buffer);
KEL_API tev_status asic_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                  const void* buffer);
KEL_API tev_status asic_reg_write_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                      const void* buffer);
KEL_API tev_status asic_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id);
// Raw access bypasses the register tables: address is a plain u32 device address and exactly one
// 32-bit word moves.
KEL_API tev_status asic_read_raw(u32 asic, u32 address, u32* value);
KEL_API tev_status asic_write_raw(u32 asic, u32 address, u32 value);
KEL_API u32 asic_cnf_processing(u32 asic, u16 reg_id);
// Supplied by the host: maps an ASIC address back to register coordinates.
ZEMRA_EXTERN_C __attribute__((weak)) u32 asic_cnf_map_5tuple(u32 address, u16* reg_id, u8* core, u8* tla,
                                                             u16* inst, u32* entry, u16* word_index);

// Field access.
KEL_API tev_status asic_reg_field_get(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u32 size,
                                      void* value, const u32* image);
// Unlike the field read and write calls below, get and set take no coordinates: they work only on
// the caller's register image, which set modifies in place and get reads as const.
KEL_API tev_status asic_reg_field_set(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u32 size,
                                      const void* value, u32* image);
// The coordinate forms reach the device entry; size gives the byte size of value for the field.
KEL_API tev_status asic_reg_field_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                       u16 field_index, u32 field_id, u32 size, void* value);
KEL_API tev_status asic_reg_field_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id,
                                        u16 field_index, u32 field_id, u32 size, const void* value);
// The wide form has no size argument and takes a u32 field_index, so value must be large enough
// for the field's full width, which asic_reg_field_get_size reports.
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
// The word is passed by non-const pointer, so the call can update the caller's word between calls.
KEL_API u8 asic_find_next_bit_pos32(u32* word);
// The 64-bit form of the same bit search.
KEL_API u8 asic_find_next_bit_pos64(u64* word);
KEL_API tev_status asic_reg_correct(u32 a0, u32 a1, u32 a2, u32 a3, u32 a4, u32 a5, u32 a6, u32* result);
KEL_API int asic_test_read(void);
KEL_API int asic_test_write(void);

// Interrupt registration, event wait and dispatch (records in kel_intr.h).
#include "kel_intr.h"
KEL_API tev_status asic_intr_init(void);
// slot selects an event class; ASIC_EVENT_HANDLER_SLOTS defines 15 of them.
KEL_API tev_status asic_register_event_handler(u32 slot, tev_event_handler handler);
KEL_API tev_event_handler asic_get_event_handler(u32 slot);
// Exception handlers have the same form as event handlers, but ASIC_EXC_HANDLER_SLOTS defines only
// 7 slots.
KEL_API tev_status asic_register_exc_handler(u32 slot, asic_exc_handler handler);
KEL_API asic_exc_handler asic_get_exc_handler(u32 slot);
// Returns an asic_intr_group value; ASIC_INTR_GROUP_INVALID (7) is outside the groups 0 to 6 that
// can have a node.
KEL_API u32 get_process_intr_group(u32 vector);  // an asic_intr_group
KEL_API tev_status get_tla_intr_level(u32 vector, u8* level);
// vector lies in ASIC_INTR_VECTOR_MIN to ASIC_INTR_VECTOR_MAX (1 to 110); TLA summary sources use
// 1 to 93.
KEL_API tev_status asic_register_intr_handler(u32 asic, u32 entry, u32 vector, u32 reserved,
                                              asic_intr_handler handler);
KEL_API tev_status asic_unregister_intr_handler(u32 asic, u32 reserved, u32 vector, u32 reserved2);
KEL_API tev_status asic_event_wait(void);
KEL_API tev_status asic_process_intr_tla_level0(u32 asic, u32 reserved);
KEL_API tev_status asic_process_intr_tla_level1(u32 asic, u32 reserved);
// Each list holds a count followed by up to 93 vectors, the number of TLA summary sources.
KEL_API tev_status asic_demux_tla_l0_summary_intr(u32 asic, asic_tla_l0_list* l0, asic_tla_l0_list* l1);
KEL_API tev_status asic_clear_tla_l0_interrupt(u32 asic);
// Level-1 lists hold up to ASIC_TLA_L1_COUNTERS (90) vector and counter pairs.
KEL_API tev_status asic_demux_tla_l1_summary_intr(u32 asic, asic_tla_l1_list* l0, asic_tla_l1_list* l1);
KEL_API tev_status asic_clear_tla_l1_interrupt(u32 asic);
KEL_API tev_status asic_set_vexo_converge_in_progress(u8 flag);
KEL_API u8 asic_clear_misc_intr_by_app(u8 flag);
KEL_API u8 asic_get_clear_misc_intr_by_app(void);
// The array parameter decays to a pointer, so the caller must supply four words.
KEL_API tev_status asic_set_gic_gpio_mask(u32 asic, const u32 mask[4]);
KEL_API tev_status asic_get_gic_gpio_mask(u32 asic, u32 mask[4]);
KEL_API tev_status asic_reset_gic_gpio_mask(u32 asic);
KEL_API void asic_show_intr_profile_stats(void);
KEL_API tev_status asic_mem_err_reboot_trigger_check(void);

// Exception lists and exception checks.
KEL_API tev_status asic_exc_infra_init(u32 asic, u32 group);
KEL_API tev_status asic_exp_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id);
KEL_API u32 asic_shadow_check_exception(u16 reg_id);
KEL_API u32 asic_reg_csv_exception_check(u16 reg_id);
KEL_API u32 asic_tla_csv_exception_check(const char* name);

// Offload descriptor tables, entry readers, DMA rings and M3 microcode load
// (records in kel_offload.h). banks is the number of banks per core, vte a
// bank's visit-table entry index, core one of the two offload cores.
#include "kel_offload.h"
// ofld_info is a separate record from those in kel_offload.h and stays opaque here.
struct ofld_info;
KEL_API tev_status asic_offload_init(u32 asic, u32 core);
KEL_API tev_status asic_ofld_populate_info(u32 asic, struct ofld_info* info);
KEL_API tev_status asic_ofld_visit_table_init(u32 asic, u32 core);
KEL_API tev_status asic_dma_desc_init(u32 asic, u32 core, const void* info);
// Note the differing argument order: learning takes bank_type before vte, while the timestamp,
// NetFlow and PTP forms take vte before bank_type, so arguments cannot be copied between these
// calls unchanged.
KEL_API tev_status asic_ofld_init_learning_vte(u32 asic, u32 core, const void* buf_info,
                                               const void* ring_info, u32 prio, u32 banks, u32 bank_type,
                                               u32 vte);
KEL_API tev_status asic_ofld_init_timestamps_vte(u32 asic, u32 core, const void* buf_info,
                                                 const void* ring_info, u32 words, u32 banks, u32 vte,
                                                 u32 bank_type);
KEL_API tev_status asic_ofld_init_netflow_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info,
                                              u32 units, u32 banks, u32 vte, u32 bank_type);
KEL_API tev_status asic_ofld_init_ptp_vte(u32 asic, u32 core, const void* buf_info, const void* ring_info,
                                          u32 size, u32 cycle, u32 banks, u32 vte, u32 bank_type);
KEL_API tev_status asic_ofld_get_desc_table_index(u32 asic, u32 core, u32 bank_type, u32* index);
// dst receives one offload_entry_desc_t, which kel_offload.h fixes at 56 bytes.
KEL_API tev_status asic_copy_ofld_entry_desc(u32 asic, u32 core, u32 index, void* dst);
KEL_API tev_status asic_ofld_enable_desc_entry(u32 asic, u32 core, u32 vte);
KEL_API tev_status asic_ofld_disable_desc_entry(u32 asic, u32 core, u32 vte);
KEL_API tev_status asic_ofld_invalidate_desc_entry(u32 asic, u32 core, u32 vte);
KEL_API u64 asic_offload_rbuf_index_to_phys(u64 base, u32 index);
KEL_API void asic_ofld_get_ringbuf_desc(u32 asic, u32 core, u32 vte, void* dst, u32 banks);
// more is set by the reader; the entry count comes back as u16 here and for PTP but as u32 for
// timestamps and NetFlow, so callers need a matching variable type.
KEL_API tev_status asic_get_learn_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more,
                                        u16* count, u32 banks);
KEL_API tev_status asic_get_timestamp_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more,
                                            u32* words, u32 banks);
KEL_API tev_status asic_get_netflow_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more,
                                          u32* units, u32 banks);
KEL_API tev_status asic_get_ptp_entry(u32 asic, u32 core, u64 rdptr, u32 vte, void* dst, u8* more,
                                      u16* num_entries, u32 entry_size, u32 cycle, u32 banks);
// Reads the read pointer through a const pointer and returns the new write pointer through wr.
KEL_API u32 asic_ofld_update_wr_ptr(u32 asic, u32 core, const u64* rdptr, u64* wr, u32 vte, u32 banks);
KEL_API u32 asic_ofld_update_ptp_wr_ptr(u32 asic, u32 core, u32 unused, u64* wr, u32 vte, u32 banks);
KEL_API void asic_ofld_update_igr_lrn_rdptr(u32 asic, u32 core, u32* out, u32 delta);
KEL_API u32 asic_ofld_get_lrn_stats(u32 asic, u32 core, u32 index, u32* out);
KEL_API int asic_show_l2lrn_stats(void);
KEL_API void asic_clear_l2lrn_stats(void);
// The set and get pair carry buffer size and count as plain u32 values.
KEL_API void asic_set_ofld_buffer_parameters(u32 size, u32 count);
KEL_API void asic_get_ofld_buffer_parameters(u32* size, u32* count);
// Size in bytes of the block given to asic_init_dma_mem; rings are carved
// only inside it (0: not told, no limit).
KEL_API tev_status asic_set_dma_mem_size(u64 bytes);
KEL_API void asic_set_ofld_ba_override_required(u32 asic, u32 on);
KEL_API u32 asic_get_ofld_ba_override_required(u32 asic);
// flag and ring select the ring in all of the ring calls below.
KEL_API tev_status asic_alloc_dram_memory(u32 asic, u32 flag, u32 ring);
KEL_API tev_status asic_config_ofld_ring_drv(u32 asic, u32 ring);
KEL_API u64 asic_get_ring_desc_bus_addr(u32 asic, u32 flag, u32 ring);
KEL_API void asic_config_sw_rd_ptr(u32 asic, u32 flag, u32 ring, u32 value);
// Returns the data address as uintptr_t and its length through len; more tells whether further
// data follow.
KEL_API uintptr_t asic_ring_drv_get_data(u32 asic, u32 unused, u32 flag, u32* len, u32 ring, u32 hw_ptr,
                                         u8* more);
KEL_API void asic_ring_drv_incr_desc_ptr(u32 asic, u32 ring, u32 flag, u32* ptr);
KEL_API tev_status asic_m3_load_uCode(u32 asic, u32 core);
// Loads a caller-supplied image instead of the one asic_m3_load_uCode uses; length is a u32.
KEL_API tev_status asic_m3_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length);

// Configuration cache and flush. Writes of cached registers are kept in
// per-register images and reach the hardware at the flush.
KEL_API tev_status asic_cnf_infra_en(u32 asic);
KEL_API tev_status asic_cnf_dma_infra_en(u32 asic);
// asic_cnf_common_infra_init and asic_cnf_common_infra_destroy take no asic index, unlike the
// per-ASIC init and destroy calls.
KEL_API tev_status asic_cnf_common_infra_init(void);
KEL_API tev_status asic_cnf_process_reset_default_override(void);
KEL_API tev_status asic_cnf_update_res_ctrl_bits(void);
KEL_API tev_status asic_cnf_infra_init(u32 asic);
KEL_API tev_status asic_cnf_chunk_alloc(u32 asic);
// Writes to cached registers made while caching is on stay in the images and reach the hardware
// only at asic_cnf_start_flush.
KEL_API tev_status asic_cnf_start_caching(u32 asic);
KEL_API tev_status asic_cnf_stop_caching(u32 asic);
// Reports the caching state through *on.
KEL_API tev_status asic_cnf_caching_status(u32 asic, u32* on);
KEL_API tev_status asic_cnf_resource_malloc(u32 asic, u16 reg_id);
KEL_API tev_status asic_cnf_load_reset_defaults(u32 asic, u16 reg_id);
KEL_API u32 asic_get_reg_cnf_offset(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry);
KEL_API u32 asic_get_reg_idx_offset(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry);
KEL_API tev_status asic_sh_get_ctrl_mem_size(u32 asic, u16 reg_id, u32* bytes);
KEL_API u8 asic_cnf_ctrl_mem_write(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8 bit);
// Turns an index back into core, tla, inst and entry through the four output pointers.
KEL_API void asic_cnf_reverse_map_ctrl_offset(u16 reg_id, u32 index, u8* core, u8* tla, u16* inst,
                                              u32* entry);
KEL_API tev_status asic_cnf_start_flush(u32 asic);
// Memory use is reported as two counts, cmem and ncmem.
KEL_API tev_status asic_cnf_get_mem_usage_stats(u32 asic, u32* cmem, u32* ncmem);
KEL_API tev_status asic_cnf_clear_mem_usage_stats(u32 asic);
// Resource use is reported as two u16 counts, pio and dma.
KEL_API tev_status asic_cnf_get_res_usage_stats(u32 asic, u16* pio, u16* dma);
KEL_API tev_status asic_cnf_clear_res_usage_stats(u32 asic);
KEL_API tev_status asic_cnf_free_resource_mem(u32 asic);
// The per-ASIC destroy takes the same asic index as asic_cnf_infra_init.
KEL_API tev_status asic_cnf_infra_destroy(u32 asic);
KEL_API tev_status asic_cnf_common_infra_destroy(void);
// Each allocator takes an asic index and a size; the nc forms are separate entry points from
// malloc and calloc.
KEL_API void* asic_cnf_malloc(u32 asic, u32 size);
KEL_API void* asic_cnf_nc_malloc(u32 asic, u32 size);
KEL_API void* asic_cnf_calloc(u32 asic, u32 size);
KEL_API void* asic_cnf_nc_calloc(u32 asic, u32 size);

// Register shadow: host copies of selected registers that serve their reads.
KEL_API tev_status asic_shadow_infra_en(u32 asic);
KEL_API tev_status asic_shadow_access_feat_en(u32 asic);
KEL_API tev_status asic_shadow_infra_init(u32 asic);
KEL_API tev_status asic_shadow_infra_mem_init(u32 asic);
KEL_API tev_status asic_create_resource_shadow_copy(u32 asic);
// Returns the host address of the shadow copy of one register entry, named by the usual
// coordinates.
KEL_API void* asic_get_reg_sh_addr(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry);
// The read form returns the bit through *bit, while the write form takes it by value.
KEL_API u8 asic_sh_ctrl_mem_read(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8* bit);
KEL_API u8 asic_sh_ctrl_mem_write(u32 asic, u16 reg_id, u8 core, u8 tla, u16 inst, u32 entry, u8 bit);
KEL_API u32 asic_get_shadow_hit_cnt(u32 asic, u16 reg_id);
KEL_API u32 asic_get_shadow_replenish_cnt(u32 asic, u16 reg_id);
// Same parameter order as asic_reg_read, so a caller can switch between device and shadow reads by
// name alone.
KEL_API tev_status asic_reg_sh_read(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, void* buffer);

// Register debug access by name and CSV register dumps: console tools.
#include <stdio.h>
// The debug calls name registers by string; asic_debug_get_reg_id turns a name into the u16 reg_id
// the other calls use.
KEL_API tev_status asic_debug_get_reg_id(const char* name, u16* id);
KEL_API tev_status asic_debug_get_reg_inst(const char* name, u16* count);
KEL_API tev_status asic_debug_reg_attr(const char* name);
KEL_API tev_status asic_debug_field_attr(const char* name);
KEL_API tev_status asic_debug_reg_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name);
// word selects which 32-bit word of the named register entry value is written to.
KEL_API tev_status asic_debug_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                        u32 word, u32 value);
// With to_buffer, *text receives a text buffer the caller frees with __selva_free.
KEL_API tev_status asic_debug_reg_fields_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry,
                                               const char* name, u32 to_buffer, char** text);
// Here text comes before by_field, while asic_debug_reg_fields_print puts to_buffer before text,
// so the two calls' arguments are not interchangeable.
KEL_API tev_status asic_debug_reg_fields_non_zero_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry,
                                                        const char* name, char** text, u32 by_field);
KEL_API tev_status asic_debug_reg_clear_all(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name);
KEL_API tev_status asic_debug_field_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                          const char* field);
// The field value is a u64, so fields up to 64 bits wide can be written in one call.
KEL_API tev_status asic_debug_field_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                          const char* field, u64 value);
// FILE* is why <stdio.h> is included above; the caller supplies and owns the open stream.
KEL_API tev_status asic_debug_reg_fields_print_all(u32 asic, u16 reg_id, FILE* file);
// Each _all form drops the asic argument and writes to one path.
KEL_API tev_status asic_generate_map_csv(u32 asic, const char* path);
KEL_API tev_status asic_generate_map_csv_all(const char* path);
KEL_API tev_status asic_generate_halvo_csv(u32 asic, const char* path);
KEL_API tev_status asic_generate_halvo_csv_all(const char* path);
// The TLA dump also takes a block name, passed before the path.
KEL_API tev_status asic_generate_tla_csv(u32 asic, const char* block, const char* path);
KEL_API tev_status asic_generate_tla_csv_all(const char* block, const char* path);
