// Exported operations of the packet buffer (PBC): free lists, thresholds and
// static configuration.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Packet buffer (PBC): free lists, thresholds, static configuration ----

typedef struct pbc_buffer_thresholds {
  // Six 16-bit limits packed with no padding, 12 bytes in all. Each field's byte offset is twice
  // its position in the list, so sqsLimit lands at byte 8. The host relies on this order.
  u16 commonLimit;
  // Keeps iqsLimit at byte 4 and sqsLimit at byte 8. Dropping it would shift every later offset
  // and fail the static_assert below.
  u16 unused1;
  u16 iqsLimit;
  u16 unused3;
  u16 sqsLimit;
  u16 tempLimit;
} pbc_buffer_thresholds;

// Ten 32-bit words, 40 bytes, with no named fields. The header gives the words no meaning; only
// their count and size are fixed.
typedef struct pbc_capability_info {
  u32 word[10];
} pbc_capability_info;

// Takes only the ASIC, unlike the readiness and enable calls beside it, which name a core as well.
TEV_API tev_status tev_qim_pbc_free_list_init(u32 asic);
// *ready is set to 1 once every segment's init bit has cleared, else left as it was.
TEV_API tev_status tev_qim_get_pbc_free_list_ready_status(u32 asic, u32 core, u8* ready);
TEV_API tev_status tev_qim_pbc_free_list_enable(u32 asic, u32 core, u32 enable);
// The first argument is named ignored; the segment mask comes back through mask.
TEV_API tev_status _tev_get_pbc_free_list_segment_mask(u32 ignored, u32* mask);
TEV_API tev_status tev_qim_pbc_retrieval_counter_table_init(u32 asic);
TEV_API tev_status tev_pbc_static_config(u32 asic);
TEV_API tev_status tev_qim_pbc_pes_port_group_thres_config(u32 asic);
TEV_API tev_status tev_dp_pbc_set_holerate_slotcredit(u32 asic, u32 core, u32 hole_rate, u32 slot_credits);
TEV_API tev_status tev_qim_pbc_slottable_depth(u32 asic, u32 core, u32 depth);
TEV_API tev_status tev_qim_pbc_slottable_entry(u32 asic, u32 core, u32 entry, u32 value);
// Gives its result as the 12-byte pbc_buffer_thresholds record declared above.
TEV_API tev_status tev_pbc_get_internal_buffer_thresholds(u32 asic, u32 core, pbc_buffer_thresholds* out);
TEV_API tev_status _tev_dp_pbc_get_max_ports(u32* count);
TEV_API tev_status tev_qim_get_pbc_capability_info(pbc_capability_info* info);
// Fixed buffer figures.
TEV_API tev_status tev_qim_get_pbc_ingress_min(u32* out);
TEV_API tev_status tev_qim_get_pbc_ingress_max(u32* out);
TEV_API tev_status tev_qim_get_pbc_stack_min(u32* out);
TEV_API tev_status tev_qim_get_pbc_stack_max(u32* out);
TEV_API tev_status tev_qim_get_pbc_common(u32* out);
TEV_API tev_status tev_qim_get_pbc_temp(u32* out);
TEV_API tev_status tev_qim_get_pbc_egress_hard(u32* out);
// Takes an extra leading argument named ignored, unlike the other fixed-figure readers.
TEV_API tev_status tev_qim_get_pbc_egress_soft(u32 ignored, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_pbc_pelor_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_wka_throttle_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcPesPortThresh(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcConfig(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_pbc_init_PbcRepSpanIndex(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_pbc_pes_port_map_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
// Checked only when compiled as C++. Inserting a field before sqsLimit, or widening one, breaks
// the build here rather than the host's layout.
static_assert(sizeof(pbc_buffer_thresholds) == 12 && offsetof(pbc_buffer_thresholds, sqsLimit) == 8);
static_assert(sizeof(pbc_capability_info) == 40);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
