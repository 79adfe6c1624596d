// Exported operations of the CPU and out-of-band descriptor queues and their
// external descriptor rings (libtev_<variant>).
#pragma once
#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- CPU and out-of-band descriptor queues ----
// Every queue operation takes (asic, core, queue, dir): dir 0 is the punt
// direction (ASIC to CPU), any other value the inject direction; the core is
// not used. A read/write operation reads into *value when write is 0, else
// writes *value; a null value answers 1 before any access.

TEV_API tev_status tev_spq_cpu_queue_desc_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_queue_desc_wrptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_queue_num_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                 u32* value, u32 write);
// addr: {low word, high word} of the ring's bus address, or the internal start slot in addr[0].
TEV_API tev_status tev_spq_cpu_queue_start_addr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32 addr[2], u32 write);
TEV_API tev_status tev_spq_cpu_queue_int_desc_upd_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32* value,
                                                        u32 write);
TEV_API tev_status tev_spq_cpu_pre_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                         u32 write);
// Queue 0xFFFFFFFF: every queue; a queue past the register's 32 bits changes no bit.
TEV_API tev_status tev_spq_cpu_queue_enable(u32 asic, u32 core, u32 queue, u32 dir, u32 enable);
TEV_API tev_status tev_spq_cpu_queue_local(u32 asic, u32 core, u32 queue, u32 dir, u32 set);
// A read answers the queue's bit in place (32 for queue 5), not 0 or 1.
TEV_API tev_status tev_spq_cpu_queue_desc_type(u32 asic, u32 core, u32 queue, u32 dir, u32* value, u32 write);
TEV_API tev_status tev_spq_cpu_get_num_free_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 short_desc,
                                                    u32 num_entries, u32 internal, u32* free_entries);
// The queue argument is a descriptor slot (two slots per 16-byte entry).
TEV_API tev_status tev_spq_cpu_desc_entry_rw(u32 asic, u32 core, u32 slot, u32 dir, u32 image[4], u32 write);
TEV_API tev_status tev_spq_cpu_queue_scratch(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                             u32 write);
TEV_API tev_status tev_spq_cpu_loopback_enable(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_spq_cpu_eop_sop_enable(u32 asic, u32 core, u32 value);
// *text: a heap block of the access layer's that the caller frees.
TEV_API tev_status tev_spq_cpu_dump_exception_reg(u32 asic, u32 core, const char* reg_name, char** text);
TEV_API u32 tev_spq_int_get_num_entries(void);
TEV_API u64 tev_spq_int_get_base_addr(u32 queue);
TEV_API u32 tev_spq_get_desc_type(void);
TEV_API tev_status tev_spq_int_fifo_config(u32 asic, u32 core, u32 queue, u32 dir);
TEV_API tev_status tev_spq_ext_fifo_config(u32 asic, u32 core, u32 queue, u32 dir, u32 num_entries,
                                           u64 start_addr);
TEV_API tev_status tev_spq_cpu_fifos_reset(u32 asic, u32 core, u32 internal);
TEV_API tev_status tev_spq_cpu_clear_intr_reg(u32 asic);
TEV_API tev_status tev_spq_cpu_clear_desc_mem(u32 asic, u32 core);
// mode and sink as tev_printf's.
TEV_API tev_status tev_spq_show_punt_registers(u32 mode, void* sink);
TEV_API tev_status tev_esm_cpu_buffer_size_wr(u32 asic, u32 core, u32 queue, u32 size);
TEV_API tev_status tev_esm_cpu_mtu_size_wr(u32 asic, u32 core, u32 queue, u32 mtu);
TEV_API tev_status tev_esm_cpu_credit_wr(u32 asic, u32 core, u32 queue, u32 credits);

TEV_API tev_status tev_spq_oob_queue_desc_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_desc_wrptr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_num_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                 u32* value, u32 write);
TEV_API tev_status tev_spq_oob_queue_start_addr(u32 asic, u32 core, u32 queue, u32 dir, u32 internal,
                                                u32 addr[2], u32 write);
TEV_API tev_status tev_spq_oob_queue_int_desc_upd_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32* value,
                                                        u32 write);
TEV_API tev_status tev_spq_oob_pre_rdptr(u32 asic, u32 core, u32 queue, u32 dir, u32 ignored, u32* value,
                                         u32 write);
// Enabling a punt queue also unmasks its interrupt.
TEV_API tev_status tev_spq_oob_queue_enable(u32 asic, u32 core, u32 queue, u32 dir, u32 enable);
TEV_API tev_status tev_spq_oob_queue_local(u32 asic, u32 core, u32 queue, u32 dir, u32 set);
TEV_API tev_status tev_spq_oob_queue_desc_type(u32 asic, u32 core, u32 queue, u32 dir, u32* value, u32 write);
TEV_API tev_status tev_spq_oob_get_num_free_entries(u32 asic, u32 core, u32 queue, u32 dir, u32 short_desc,
                                                    u32 num_entries, u32 internal, u32* free_entries);
TEV_API tev_status tev_spq_oob_desc_entry_rw(u32 asic, u32 core, u32 slot, u32 dir, u32 image[4], u32 write);
TEV_API tev_status tev_spq_oob_loopback_enable(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_spq_oob_eop_sop_enable(u32 asic, u32 core, u32 value);
TEV_API u32 tev_spq_oob_int_get_num_entries(void);
TEV_API u64 tev_spq_oob_int_get_base_addr(u32 queue);
TEV_API u32 tev_spq_oob_get_desc_type(void);
TEV_API tev_status tev_spq_oob_int_fifo_config(u32 asic, u32 core, u32 queue, u32 dir);
TEV_API tev_status tev_spq_oob_ext_fifo_config(u32 asic, u32 core, u32 queue, u32 dir, u32 num_entries,
                                               u64 start_addr);
TEV_API tev_status tev_spq_oob_fifos_reset(u32 asic, u32 core, u32 internal);
TEV_API tev_status tev_spq_oob_clear_intr_reg(u32 asic);
TEV_API tev_status tev_spq_oob_clear_desc_mem(u32 asic, u32 core);
TEV_API tev_status tev_spq_oob_xfrcontrol_descopmode(u32 asic, u32 core, u32 dir);
TEV_API tev_status tev_spq_oob_ingress_shaper_rw(u32 asic, u32 core, u32* max_credit, u32* rate, u32 write);
TEV_API tev_status tev_get_oob_a2p_fifo_stall_status(u32 asic, u32 core, u8* stalled);
TEV_API tev_status tev_get_oob_a2p_queue_enable(u32 asic, u32 core, u32* mask);
TEV_API tev_status tev_all_spq_oob_queues_enable(u32 enable);
TEV_API tev_status tev_oob_decrement_processing_workers(void);

// ---- External descriptor rings ----
// Every punt (inject) queue of the CPU, DPU, OOB and CDE DMA families laid
// out in the punt (inject) ring window and enabled.
TEV_API tev_status tev_ofld_a2p_init(u32 asic);
TEV_API tev_status tev_ofld_p2a_init(u32 asic);
// Punt queue 0 to 31 over the access layer's packet DMA ring of that number.
TEV_API tev_status tev_packet_ring_drv_ext_desc_config(u32 asic, u32 queue);
TEV_API tev_status tev_oob_ring_drv_ext_desc_config(u32 asic, u32 queue);

#ifdef __cplusplus
}  // extern "C"
#endif
