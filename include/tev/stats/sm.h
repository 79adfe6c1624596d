// Exported operations of the statistics counters: banks, counter sources, port and
// stack counters and the statistics offload visit table (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Statistics offload visit table ----

// One statistics visit-table entry, owned by the caller; the entry's valid,
// BoB-valid and timer-select bits are not in it.
typedef struct sm_stats_ofld_vte {
  u32 bank_size;
  u8 counter1_size;
  u8 counter0_size;
  u8 num_counters;
  u8 word_align_mode;
  u32 bob_addr;
  u32 src_base_addr;
  u32 dest_base_addr_hi;  // destination bits 32 to 63
  u32 dest_base_addr_lo;  // destination bits 0 to 31
} sm_stats_ofld_vte;

TEV_API tev_status tev_sm_stats_ofld_access_vte(u32 asic, u32 ignored, u32 index, sm_stats_ofld_vte* rec,
                                                u32 write);
TEV_API tev_status tev_sm_stats_ofld_entry_valid(u32 asic, u32 ignored, u32 index, u8* valid, u32 write);
TEV_API tev_status tev_sm_stats_ofld_cleanup_vte(u32 asic, u32 skip);
TEV_API tev_status tev_stats_vte_mem_init(u32 asic);
TEV_API tev_status tev_sm_stats_ofld_reg_init(u32 asic, u32 timer);
TEV_API tev_status tev_sm_stats_ofld_access_timer(u32 asic, u32 ignored, u32* ticks, u32 write);
TEV_API tev_status tev_ofld_get_offload_status(u32 asic, u32 ignored, u32 skip, u32* busy);
TEV_API tev_status tev_sm_stats_ofld_access_pcie_sch(u32 asic);
TEV_API tev_status tev_sm_stats_ofld_word_swap(u32 asic);
TEV_API tev_status tev_get_stats_ofld_visit_table_size(u32* size);
TEV_API u32 tev_sm_valid_stats_ofld_vte_index(u32 index, u32 size);
TEV_API u32 tev_sm_get_stats_ofld_vte_index(u32 a, u32 b, u32 c);
TEV_API u32 tev_sm_get_vte_num_stats_per_entry(void);
TEV_API tev_status tev_sm_get_vte_word_align_mode(u8* mode);

// ---- Statistics banks and counter sources ----
// 24 physical banks (0-5 of 1024 entries, 6-20 of 2048, 21-23 of 4096), each
// with a Y and a Z logical half, over one index space of 49152 counters.

// One half of a bank's control entry, as the host keeps it.
typedef struct sm_igr_bank_half {
  u8 bank_enable;
  u8 unused;
  u8 l3_count;
  u8 ingress_count;
  u8 index_shift;
  u8 lookup_source;
  u8 only_frames;
  u8 match_index_bank_size;
  u16 match_index_bank_base_msb;
} sm_igr_bank_half;
typedef struct sm_igr_bank_control {
  sm_igr_bank_half y;
  sm_igr_bank_half z;
} sm_igr_bank_control;

// What the host may size its counter points by.
typedef struct sm_cap_attr_list {
  u32 value[4];
  u16 flag;
  u8 option;
} sm_cap_attr_list;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(sm_igr_bank_half) == 10 && offsetof(sm_igr_bank_half, match_index_bank_base_msb) == 8);
static_assert(sizeof(sm_igr_bank_control) == 20 && offsetof(sm_igr_bank_control, z) == 10);
static_assert(sizeof(sm_cap_attr_list) == 20 && offsetof(sm_cap_attr_list, flag) == 16 &&
              offsetof(sm_cap_attr_list, option) == 18);
#endif

// The counter source that names no source.
#define TEV_SM_NO_SOURCE 176u

TEV_API const char* tev_sm_get_stats_bank_name(u32 bank);
TEV_API u32 tev_sm_get_stats_bank_num_entries(u32 bank);
TEV_API u64 tev_sm_get_stats_bank_entry_offset(u32 bank);
// A divisor of 0 is refused with ERR_ASIC_SW_INVALID_PARAM.
TEV_API tev_status tev_sm_get_bank_and_in_bank_offset(u64 value, u32 divisor, u32* bank, u32* offset);
TEV_API u64 tev_sm_get_total_stats_bank_entry_size(void);
TEV_API u32 tev_sm_get_counter_size(void);
TEV_API u32 tev_sm_get_max_stats_handle(void);
TEV_API tev_status tev_sm_get_byte_counter_size(u8* width);
TEV_API tev_status tev_sm_get_frame_counter_size(u8* width);
TEV_API tev_status tev_sm_get_num_logical_banks_per_physical_bank(u8* count);
TEV_API u32 tev_sm_logical_to_physical_bank(u32 logical);
TEV_API tev_status tev_get_sm_cap_attr_list(sm_cap_attr_list* caps);
TEV_API u32 tev_get_sm_adjust_srip(u32 value);

TEV_API tev_status tev_sm_get_num_physical_banks(u32 asic, u32* count);
TEV_API tev_status tev_sm_get_num_logical_banks(u32 asic, u32* count);
TEV_API tev_status tev_sm_get_rsc_sif_num_racs(u32 asic, u32* count);

// Entries first to last of a bank's memory, both counters set to value.
TEV_API tev_status tev_sm_write_asic(u32 asic, u32 core, u32 bank, u32 first, u32 last, u32 value);
TEV_API tev_status tev_sm_read_asic(u32 asic, u32 core, u32 bank, u32 entry, u64* frames,
                                    u64* frames_or_bytes);
// Zeroes every bank memory; the status of its last write.
TEV_API tev_status tev_sm_init_cp_bank(u32 asic);
TEV_API tev_status tev_sm_igr_get_stats_bank_addr(u32 asic, u32 core, u32 bank, u32* address);
TEV_API tev_status tev_sm_igr_get_bob_data_addr(u32 asic, u32 core, u32 bank, u32* address);
TEV_API tev_status tev_sm_igr_get_stats_bank_and_bob_addr(u32 asic, u32 core, u32 bank, u32* bank_address,
                                                          u32* bob_address);

// Bit 0 of halves selects the Y half, bit 1 the Z half; write non-zero writes.
TEV_API tev_status tev_sm_igr_cpb_access(u32 asic, u32 core, u32 bank, sm_igr_bank_control* rec, u32 halves,
                                         u32 write);
TEV_API tev_status tev_sm_igr_stats_bank_control_update(u32 asic, u32 core, u32 bank,
                                                        sm_igr_bank_control* rec, u8 enable);
TEV_API tev_status tev_sm_stats_alignment_fifo_enable_policer(u32 asic, u32 core, const u8* flag);
TEV_API tev_status tev_sm_stats_alignment_fifo_enable_ase(u32 asic, u32 core, const u8* flag);
TEV_API tev_status tev_sm_igr_ec_access(u32 asic, u32 core, u32 entry, u64* count, u32 write);
TEV_API tev_status tev_sm_egr_ec_access(u32 asic, u32 core, u32 entry, u64* count, u32 write);

TEV_API const char* tev_sm_get_stats_source_name(u32 source);
TEV_API u32 tev_sm_get_ase_cp_src(u32 ase, u32 port_mask);
TEV_API u32 tev_sm_get_fse_cp_src(u32 fse, u32 port_mask);
TEV_API tev_status tev_get_cp_src_for_bank(u32 sources[23]);
TEV_API tev_status tev_sm_get_cp_src_for_bank(u32* sources);
TEV_API tev_status tev_get_cp_src_for_string(const char* name, u32* source);
TEV_API tev_status tev_sm_set_ase_control_stats_sel(u32 asic, u32 core, u32 ase, u32 port, u8 select);
TEV_API tev_status tev_sm_set_ase_control_stats_en(u32 asic, u32 core, u32 ase, u32 port, u32 enable);
TEV_API tev_status tev_sm_set_fse_control_stats_sel(u32 asic, u32 core, u32 fse, u32 port, u32 select);
TEV_API tev_status tev_sm_set_fse_control_stats_en(u32 asic, u32 core, u32 fse, u32 port, u32 enable);

// ---- Port and stack statistics counters ----
// Readers add the counter of count entries (ports, or ring access
// controllers) into the caller's slots; width getters answer the counter
// field's width in bits (0 when the database cannot say).
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field)                       \
  TEV_API tev_status reader(u32 asic, u32 a1, u32 a2, u32 a3, u32 count, u32 entry, u64* out); \
  TEV_API u32 width(u32 asic);
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)                 \
  TEV_API tev_status reader(u32 asic, u32 a1, u32 a2, u32 count, u64* out); \
  TEV_API u32 width(u32 asic);
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER

#ifdef __cplusplus
}  // extern "C"
#endif
