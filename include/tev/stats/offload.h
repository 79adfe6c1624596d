// Exported operations of the offload engine: banks, visit table, bring-up, the
// learning DMA ring and entry retrieval (libtev_<variant>).
#pragma once
#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Offload engine: banks, visit table, bring-up ----

// Offload bank types (ofld_bank_type); 10 is not used and 13 has no
// visit-table slot on these ASICs. A bank's visit-table index is core * 8 + slot.
enum {
  OFLD_BANK_L2_LEARNING = 7,
  OFLD_BANK_TIMESTAMPS = 8,
  OFLD_BANK_NETFLOW = 9,
  OFLD_BANK_EGR_TIMESTAMPS = 11,
  OFLD_BANK_NIF_TIMESTAMPS = 12,
  OFLD_BANK_NRU_TIMESTAMPS = 13,
};
// Offload priorities 0 to OFFLOAD_MAX_PRIO - 1 name the offload timer that paces a bank.
#define OFFLOAD_MAX_PRIO 5

// The driver's view of one data-offload visit-table entry, owned by the caller.
typedef struct offload_vte_entry {
  u32 start_addr_hi;  // descriptor-window start, write and read pointers, high word first
  u32 start_addr_lo;
  u32 wr_ptr_hi;
  u32 wr_ptr_lo;
  u32 rd_ptr_hi;
  u32 rd_ptr_lo;
  u32 num_entries;  // descriptors in the window
  u32 src_base_addr;
  u32 rd_clr;
  u32 queue_num;
  u32 offload_prio;  // 0 to OFFLOAD_MAX_PRIO - 1
  u32 status;
  u32 valid;
  u32 src_size_reg_valid;
  u32 src_size_reg_addr;
  u32 xfr_size;
} offload_vte_entry;

// ---- Offload banks and visit tables ----
// Offload bank types with a visit-table slot: 7 learning, 8 timestamps,
// 9 NetFlow, 11 egress timestamps, 12 NIF timestamps.
TEV_API tev_status tev_offload_get_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* index);
// Sub id of a pending learning offload queue (0 or 8).
TEV_API tev_status tev_get_ofld_bank_type(u32 queue, u32* index, u8* bank);

// Visit-table entries, by visit-table index.
TEV_API tev_status tev_ofld_access_data_vte(u32 asic, u32 index, offload_vte_entry* entry, u32 write);
TEV_API void tev_ofld_print_vte(const offload_vte_entry* entry);
TEV_API tev_status tev_ofld_access_vte_valid(u32 asic, u32 index, u8* valid, u32 write);
TEV_API tev_status tev_set_visit_table_valid(u32 asic, u32 core, u32 bank_type);
TEV_API tev_status tev_ofld_access_vte_base_address(u32 asic, u32 index, u32* address, u32 write);
TEV_API tev_status tev_offload_enable_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_offload_disable_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_offload_delete_visit_table_entry(u32 asic, u32 core, u32 index, u32 ignored);
TEV_API tev_status tev_get_data_ofld_visit_table_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_vte_mem_init(u32 asic);

// Engine bring-up and control. dma_info: the host's eight DMA descriptor-window words.
TEV_API tev_status tev_offload_init(u32 asic, u32 core, const u32* dma_info, u32 frequency);
TEV_API tev_status tev_offload_lite_init(u32 asic, u32 core, u32 frequency);
TEV_API tev_status tev_ofld_visit_table_init(u32 asic, u32 core, u32 frequency);
TEV_API tev_status tev_ofld_access_tick_period(u32 asic, u32* count, u32 write);
TEV_API tev_status tev_ofld_access_offload_timer(u32 asic, u32 timer, u32* ticks, u32 ignored);
TEV_API tev_status tev_offload_cde_cfg(u32 asic);
TEV_API tev_status tev_offload_lite_cde_cfg(u32 asic);
TEV_API tev_status tev_offload_queue_enable(u32 asic);
TEV_API tev_status tev_ofld_data_disable_all(u32 asic);
TEV_API tev_status tev_igr_learning_cache_offload_pointer_init(u32 asic, u32 core);
TEV_API tev_status tev_get_learning_intr_mask(u32* mask);
TEV_API tev_status tev_reset_offload_m3(void);
// Kept for the host's binding; they do nothing and return 0.
TEV_API tev_status tev_offload_infra_init(u32 asic);
TEV_API tev_status tev_asic_alloc_dma_mem(u32 asic);
TEV_API tev_status tev_ofld_access_intstatus_offload(u32 asic, const u32* value, u32 write);
TEV_API tev_status tev_ofld_access_int_status(u32 asic, u32* value, u32 write);

// ---- Offload banks: set-up and the learning DMA ring ----
// buffer_info: the host's ofld_buf_info_t (kel_offload.h) of the bank's buffers.
TEV_API tev_status tev_ofld_init_learning_vte(u32 asic, u32 core, const void* buffer_info,
                                              const u32* first_word, u32 priority);
TEV_API tev_status tev_ofld_init_timestamps_vte(u32 asic, u32 core, const void* buffer_info,
                                                const u32* first_word, u32 size_words);
TEV_API tev_status tev_ofld_init_netflow_vte(u32 asic, u32 core, const void* buffer_info,
                                             const u32* first_word, u32 size_units);
TEV_API tev_status tev_ofld_init_ptp_vte(u32 asic, u32 core, const void* buffer_info, const u32* first_word,
                                         u32 size_bytes, u32 buffers, u32 bank_type);
TEV_API tev_status tev_offload_add_visit_table_entry(u32 asic, u32 core, u32 bank_type, u32* desc_index);
TEV_API tev_status tev_ring_drv_offload_init(u32 asic);
TEV_API tev_status tev_offload_ring_drv_set_ofld_buffer_parameters(u32 buffer_size, u32 buffer_count);
TEV_API tev_status tev_offload_ring_drv_set_ofld_ba_override_required(u32 asic, u32 flag);
TEV_API tev_status tev_offload_set_nif_fifo_ba(u32 asic, u32 core, u32 fifo, u32 index);

// ---- Offload entry retrieval ----
// Learning ring: buffer must hold one ring buffer (the configured buffer size,
// 4096 bytes by default); *count whole 64-byte learn entries are copied into it.
TEV_API tev_status tev_get_learn_entry(u32 asic, u32 core, u8* buffer, u8* more, u16* count);
TEV_API tev_status tev_offload_get_entry(u32 asic, u32 core, u32 ring, u8* buffer, u8* more, u16* count);
TEV_API tev_status tev_ring_drv_get_data(u32 asic, u8 core, u32 flag, u32 ring, uintptr_t* address,
                                         u32* length, u8* more);
TEV_API tev_status tev_ring_drv_return_buffer(u32 asic, u8 ring, u32 flag);
TEV_API void tev_offload_dump_bytes(const char* title, const u8* bytes, u32 length);
TEV_API tev_status tev_ofld_get_lrn_stats(u32 asic, u32 core, u32* read_index);
// Timestamp, NetFlow and PTP rings.
TEV_API tev_status tev_get_timestamp_entry(u32 asic, u32 core, void* dst, u8* more, u32* words);
TEV_API tev_status tev_get_netflow_entry(u32 asic, u32 core, void* dst, u8* more, u32* units);
TEV_API tev_status tev_get_egr_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
TEV_API tev_status tev_get_nif_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
TEV_API tev_status tev_get_nru_ts_entry(u32 asic, u32 core, void* dst, u8* more, u16* num_entries,
                                        u32 entry_size, u32 buffers);
// Pointer updates after consuming entries.
TEV_API tev_status tev_ofld_update_wr_ptr(u32 asic, u32 core, u32 bank_type);
TEV_API tev_status tev_ofld_update_vte_wrptr(u32 asic, u32 index, u32 ignored, u32 value);
TEV_API tev_status tev_ofld_update_igr_read_ptr(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_ofld_update_igr_lrn_rdptr(u32 asic, u32 core, u32 delta);
// Immediate offload; request: entry, ofldType, valid, ofldSkipImmed, ofldSkip.
TEV_API tev_status tev_ofld_access_immed_reg(u32 asic, u32* request, u32 write);
TEV_API tev_status tev_ofld_get_immed_reg_status(u32 asic, u32* busy);
TEV_API tev_status tev_offload_start_immediate(u32 asic, u32 type, u32 entry);
// Learning cache.
TEV_API tev_status tev_get_igr_learning_cache_bcam_num_entries(u32 asic, u32* count);
TEV_API tev_status tev_ofld_get_igr_learning_cache_bytes_available(u32 asic, u32 core, void* image);
TEV_API void tev_offload_dump_lrn_cache(u32 asic);
TEV_API void tev_offload_dump_fifo(void);

#ifdef __cplusplus
}  // extern "C"
#endif
