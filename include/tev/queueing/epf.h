// Exported operations of the egress port FIFOs (EPF): context state, depths,
// descriptor FIFOs, shapers, module configuration and the slot tables.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Egress port FIFOs (EPF): context state, depths, descriptor FIFOs ----
// A context is the EPF's number for one egress port: NIF contexts 0 to 56,
// further contexts up to 60.

typedef struct epf_info {
  // The record is eight u32 words with no padding: startPtr at offset 0, endPtr 4, readPtr 8,
  // writePtr 12, drainEn 16, fillEn 20, availCount 24 and dequeueThreshold 28, 32 bytes in all.
  // The first four words match ipf_info's four in order and type.
  u32 startPtr;
  u32 endPtr;
  u32 readPtr;
  u32 writePtr;
  u32 drainEn;
  u32 fillEn;
  u32 availCount;
  u32 dequeueThreshold;
} epf_info;

typedef struct epf_capability_info {
  // The array is the only member, so word[i] sits at offset 4*i. For example, word[21] is at 84,
  // and the record is 88 bytes.
  u32 word[22];
} epf_capability_info;

// The record comes in through a const pointer, so this call hands nothing back in it.
// tev_dp_get_epf_info takes the same leading four arguments and a writable epf_info of the same
// layout.
TEV_API tev_status tev_dp_set_epf_info(u32 asic, u32 core, u32 ignored, u32 context, const epf_info* info);
TEV_API tev_status tev_dp_set_epf_info_ext(u32 asic, u32 core, u32 ignored, u32 context, const epf_info* info,
                                           u32 use_fill);
TEV_API tev_status tev_dp_get_epf_info(u32 asic, u32 core, u32 ignored, u32 context, epf_info* info);
// The flag here is a u8, while the drain call below takes a u32. A u32 flag passed here is reduced
// modulo 256 at the call, so 256 arrives as 0 and 257 as 1.
TEV_API tev_status tev_dp_epf_enable_disable_output_port_fifo(u32 asic, u32 core, u32 ignored, u32 context,
                                                              u8 on);
TEV_API tev_status tev_dp_epf_enable_disable_fifo_drain(u32 asic, u32 core, u32 ignored, u32 context, u32 on);
TEV_API tev_status tev_dp_epf_get_fifo_empty(u32 asic, u32 core, u32 ignored, u32 context, u32* empty);
TEV_API tev_status tev_dp_epf_set_fifo_empty(u32 asic, u32 core, u32 ignored, u32 context, u32 value);
TEV_API tev_status tev_dp_set_epf_nif_fifo_depth(u32 asic, u32 core, u32 ignored, u32 context, u32 speed);
// There is no ignored word between core and context here. Each argument from context on therefore
// sits one place earlier than in tev_dp_set_epf_nif_fifo_depth, and a call copied from that one
// compiles but shifts its meaning.
TEV_API tev_status tev_epf_nif_fifo_depth_size(u32 asic, u32 core, u32 context, u32* size, u32 write);
TEV_API tev_status tev_dp_set_rcp_epf_desc_info(u32 asic, u32 core, u32 ignored, u32 ignored2);
TEV_API tev_status tev_dp_get_epf_cpu_port_fifo_size(u32 asic, u32 core, u32 ignored, u32* size);
TEV_API tev_status tev_dp_get_epf_rcp_port_fifo_size(u32 asic, u32 core, u32 ignored, u32 rcp_port,
                                                     u32* size);
TEV_API tev_status tev_dp_epf_get_default_nif_dequeue_threshold(u32 asic, u32 core, u32 ignored,
                                                                u32* threshold);
TEV_API tev_status tev_dp_get_epf_linked_list_ready_status(u32 asic, u32 core, u32 ignored, u8* ready);
TEV_API tev_status tev_dp_chk_slot_conversion_rqd(u32* required);
// Here context comes before the ignored word, the reverse of the tev_dp_*_epf_* calls above. The
// count is 64 bits wide.
TEV_API tev_status tev_qim_get_epf_queue_stats(u32 asic, u32 core, u32 context, u32 ignored, u64* count);
TEV_API tev_status tev_dp_pbc_init_PbcPesEpfFifoDepth(u32 asic, u32 core, u32 tla, u32 ignored);
TEV_API tev_status tev_dp_pbc_init_PbcPesEpfDescFifoDepth(u32 asic);
TEV_API tev_status tev_dp_pbc_set_pes_epf_fifo_depth(u32 asic, u32 core, u32 ignored, u32 context, u32 depth);
// The record comes first and the two ignored words follow it, unlike the other EPF calls, which
// lead with asic. info must reach a whole epf_capability_info of 88 bytes.
TEV_API tev_status tev_qim_get_epf_capability_info(epf_capability_info* info, u32 ignored, u32 ignored2);
// Entry counts of ASIC 0's EPF tables.
TEV_API tev_status _tev_dp_epf_get_max_ports(u32* count);
TEV_API tev_status _tev_dp_epf_get_rcp_ports(u32* count);
TEV_API tev_status _tev_dp_epf_get_shaper_profiles(u32* count);
TEV_API tev_status _tev_dp_epf_get_port_slot_table_size_priv(u32* count);

// ---- Egress port FIFOs: shapers, module configuration, dequeue slot table ----

// The shaper operation may change the record: see tev_dp_set_epf_shaper_info.
typedef struct epf_shaper_params {
  u32 portSpeed;
  u32 portIFG;
  u32 shapingStep;
  u32 weight;
} epf_shaper_params;

// params is not const, so pass a copy whenever the values given must still be known after the
// call.
TEV_API tev_status tev_dp_set_epf_shaper_info(u32 asic, u32 core, u32 ignored, u32 context,
                                              epf_shaper_params* params);
// This call takes both asic_port and context, and a dp_speed_code by value rather than a shaper
// record.
TEV_API tev_status tev_dp_set_epf_fifo_shaper(u32 asic, u32 core, u32 asic_port, u32 context,
                                              dp_speed_code speed);
TEV_API tev_status tev_dp_set_epf_wrr_info(u32 asic);
TEV_API tev_status tev_dp_set_epf_module_config(u32 asic);
TEV_API tev_status tev_epf_module_config_slot_table_depth(u32 asic, u32 core, u32 ignored, u32* depth,
                                                          u32 write);
// The getter and the setter below take identical first four arguments. Only the last differs: a
// u32 pointer here and a u32 by value there. A read-modify-write can therefore reuse one argument
// list.
TEV_API tev_status tev_dp_epf_get_deq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                           u32* depth);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                           u32 depth);
TEV_API tev_status tev_dp_epf_get_enq_port_slot_table_size(u32 asic, u32 core, u32 ignored, u32* size);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                            u32 slot, u32 nif_port);
// The argument list is identical to tev_dp_epf_set_deq_port_slot_table_entry's, so calling one in
// place of the other compiles without complaint. The name alone selects which one runs.
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry_per_cntxt(u32 asic, u32 core, u32 ignored,
                                                                      u32 ignored2, u32 slot, u32 nif_port);
// slot is a plain const pointer with no length argument. Nothing at compile time checks how many
// u32 it reaches, so the caller's array must cover every entry the call reads.
TEV_API tev_status tev_dp_epf_set_port_slot_table(u32 asic, u32 core, u32 ignored, u32 ignored2, u32 nif_port,
                                                  const u32* slot, u32 use_slot);
// on is a u8 here as well, so a wider flag such as 512 arrives as 0.
TEV_API tev_status tev_dp_epf_deq_slot_tbl_dyn_access_en(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                         u8 on);
TEV_API tev_status tev_dp_epf_set_deq_slot_tbl_dyn_access_add(u32 asic, u32 core, u32 ignored, u32 ignored2,
                                                              u32 address);
TEV_API tev_status tev_dp_epf_enable_newfeature(u32 asic, u32 core, u32 ignored, u32 value);
// value follows core directly, without the ignored word that tev_dp_epf_enable_newfeature carries
// before it.
TEV_API tev_status tev_qim_set_epf_40g_mode(u32 asic, u32 core, u32 value);
// Same leading arguments as tev_dp_epf_enable_newfeature, with a u32 pointer in place of the
// value.
TEV_API tev_status tev_dp_epf_get_newfeature_enable(u32 asic, u32 core, u32 ignored, u32* value);
TEV_API tev_status tev_qim_epf_startup_config(u32 asic);
// Operations this ASIC answers without hardware work, whatever the arguments:
// 0x800 for the port-FIFO mapping, 0 for the others.
TEV_API tev_status tev_qim_epf_config_port_fifo_mapping(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_deq_port_slot_table_entry_after_copy(u32 asic, u32 core, u32 a2, u32 a3,
                                                                       u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry_after_copy(u32 asic, u32 core, u32 a2, u32 a3,
                                                                       u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_entry_per_cntxt(u32 asic, u32 core, u32 a2, u32 a3,
                                                                      u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_port_slot_table_size(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_context_fifo_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_deq_slot_tbl_swo_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_deq_slot_tbl_copy(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_enq_slot_tbl_swo_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_enq_slot_tbl_dyn_access_en(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_enq_slot_tbl_dyn_access_add(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_epf_set_port_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_rwe_set_port_map(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_reg_get_dpp_tx_bytes_max_val(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dpp_get_utilization(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
static_assert(sizeof(epf_info) == 32 && offsetof(epf_info, dequeueThreshold) == 28);
// These checks exist only in C++ translation units. A C build compiles the same structs with no
// size or offset check.
static_assert(sizeof(epf_capability_info) == 88);
// epf_shaper_params is four u32 words at offsets 0, 4, 8 and 12. That places weight at 12 and
// makes the record 16 bytes.
static_assert(sizeof(epf_shaper_params) == 16 && offsetof(epf_shaper_params, weight) == 12);
#endif
