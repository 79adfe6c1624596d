// How the forwarding-engine software shares the ASIC's resources on this
// board: context groups, MACsec capacities, packet descriptor queues, internal
// interfaces, static time-wheel slots, NIF burst thresholds, socket queue
// depths and the one-byte work-around switches.
#include "tolv_internal.h"

namespace {

constexpr u32 kAttrsFound = 241;

// Context group `group` of a board; traces `no_record` (with the board id)
// when there is no record, answers NULL silently when the board has no
// groups. Groups beyond the count are refused too.
const bsp_context_group* context_group(u32 board, u32 group, tolv_msg no_record) {
  const bsp_board_config* b = tolv::lookup_traced(board, no_record);
  if (!b || !b->context_groups || group >= b->num_context_groups) return nullptr;
  return &b->context_groups[group];
}

const bsp_context_record* contexts(u32 board, u32 group, tolv_msg no_record) {
  const bsp_context_group* g = context_group(board, group, no_record);
  return g ? g->contexts : nullptr;
}

// Stores an attribute record's three values (at 2, 0 and 12).
u32 store_attrs(const bsp_context_attr* attr, u16* a, u16* b, u16* c) {
  if (!attr || !a || !b || !c) return 255;
  *a = attr->value_2;
  *b = attr->value_0;
  *c = attr->value_12;
  return kAttrsFound;
}

template <class Read>
u32 read_macsec(u32 board, Read read) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->macsec_caps) {
    tolv::trace(TOLV_MSG_MACSEC_NO_BSP, VTLOG_ERROR);
    return 255;
  }
  return read(*b->macsec_caps);
}

// Entry `entry` of a counted sub-record of the board, NULL beyond its count.
template <class Block, class Entry>
const Entry* counted_entry(u32 board, const Block* const bsp_board_config::*block,
                           const Entry* const Block::*entries, u32 entry) {
  const bsp_board_config* b = tolv::lookup(board);
  const Block* blk = b ? b->*block : nullptr;
  return blk ? tolv::list_entry(blk->*entries, blk->count, entry) : nullptr;
}

const bsp_pdq_entry* pdq_entry(u32 board, u32 entry) {
  return counted_entry(board, &bsp_board_config::pdq, &bsp_pdq_config::entries, entry);
}
const bsp_internal_if_entry* internal_if(u32 board, u32 entry) {
  return counted_entry(board, &bsp_board_config::internal_ifs, &bsp_internal_if::entries, entry);
}
const bsp_nru_burst_threshold_entry* burst_threshold(u32 board, u32 entry) {
  return counted_entry(board, &bsp_board_config::nru_burst_thresholds, &bsp_nru_burst_threshold::entries,
                       entry);
}

// Entry `entry` of the static time wheel; the table has no count, so the
// entry number is the caller's.
const bsp_static_timewheel* static_tw(u32 board, u32 entry) {
  const bsp_board_config* b = tolv::lookup(board);
  return b && b->static_timewheel ? &b->static_timewheel[entry] : nullptr;
}

}  // namespace

// MACsec capacities: accessor, field.
// clang-format off
#define TOLV_MACSEC_VALUES(X)                           \
  X(tolv_config_get_max_cipher_suite, max_cipher_suite) \
  X(tolv_config_get_max_num_txsc, max_num_txsc)         \
  X(tolv_config_get_max_num_txsa, max_num_txsa)         \
  X(tolv_config_get_max_num_rxsc, max_num_rxsc)         \
  X(tolv_config_get_max_num_rxsa, max_num_rxsa)
// clang-format on

// Entries of counted sub-records: accessor, entry lookup, invalid value,
// value read from the entry e.
// clang-format off
#define TOLV_COUNTED_ENTRY_VALUES(X)                                                                      \
  X(tolv_config_get_pdq_lqnum, pdq_entry, 255, e.lqnum)                                                   \
  X(tolv_config_get_pdq_application, pdq_entry, 255, e.application)                                       \
  X(tolv_config_get_pdq_use, pdq_entry, 255, e.use)                                                       \
  X(tolv_config_get_pdq_direction, pdq_entry, 255, e.direction)                                           \
  X(tolv_config_get_pdq_buffers, pdq_entry, 0, e.buffers)                                                 \
  X(tolv_config_get_internal_if_asic_num, internal_if, 255, e.asic_num)                                   \
  X(tolv_config_get_internal_if_num_queues, internal_if, 255, e.num_queues)                               \
  X(tolv_config_get_internal_if_type, internal_if, 255, e.type)                                           \
  X(tolv_config_get_internal_if_port_num, internal_if, 255, e.port_num)                                   \
  X(tolv_config_nif_get_burst_threshold_nru_asic, burst_threshold, 0, e.asic)                             \
  X(tolv_config_nif_get_burst_threshold_nru_nif_id, burst_threshold, 0, e.nif_id)                         \
  X(tolv_config_nif_get_burst_threshold_nru_burst_size_request, burst_threshold, 0, e.burst_size_request) \
  X(tolv_config_nif_get_burst_threshold_nru_burst_threshold, burst_threshold, 0, e.burst_threshold)
// clang-format on

// Static time-wheel clients: slots accessor, data accessor, client.
// clang-format off
#define TOLV_STATIC_TW_CLIENTS(X)                                                             \
  X(tolv_config_get_static_tw_epf0_slots, tolv_config_get_static_tw_epf0_data, epf0)          \
  X(tolv_config_get_static_tw_epf1_slots, tolv_config_get_static_tw_epf1_data, epf1)          \
  X(tolv_config_get_static_tw_epf_enq_slots, tolv_config_get_static_tw_epf_enq_data, epf_enq) \
  X(tolv_config_get_static_tw_esm_slots, tolv_config_get_static_tw_esm_data, esm)             \
  X(tolv_config_get_static_tw_pbc_slots, tolv_config_get_static_tw_pbc_data, pbc)
// clang-format on

// Board values: accessor, invalid value, value read from the record b.
// clang-format off
#define TOLV_RESOURCE_BOARD_VALUES(X)                                                    \
  X(tolv_config_get_num_pdq, 255, b.pdq ? b.pdq->count : 255)                            \
  X(tolv_config_get_num_internal_ifs, 255, b.internal_ifs ? b.internal_ifs->count : 255) \
  X(tolv_config_nif_get_num_burst_threshold_nru, 0,                                      \
    b.nru_burst_thresholds ? b.nru_burst_thresholds->count : 0)                          \
  X(tolv_config_get_default_socket_queue_depth, 64, b.default_socket_queue_depth)        \
  X(tolv_config_get_critical_socket_queue_depth, 256, b.critical_socket_queue_depth)     \
  X(tolv_config_get_debug_mgr_asic_info, 0, b.debug_mgr_asic_info)                       \
  X(tolv_config_get_asic_eee_mode, 0, b.eee ? b.eee->asic_eee_mode : 0)                  \
  X(tolv_config_csr_nif_drain_workaround, 0, b.csr_nif_drain_workaround)                 \
  X(tolv_config_csr_nif_errorcounter_workaround, 0, b.csr_nif_errorcounter_workaround)   \
  X(tolv_config_csr_epf_slottable_workaround, 0, b.csr_epf_slottable_workaround)         \
  X(tolv_config_force_epf_slottable_workaround, 0, b.force_epf_slottable_workaround)     \
  X(tolv_config_csr_skip_classic_or_cr_workarounds, 0, b.csr_skip_classic_or_cr_workarounds)
// clang-format on

#define TOLV_DEFINE_MACSEC_VALUE(name, field)                                           \
  u32 name(u32 board) {                                                                 \
    return read_macsec(board, [](const bsp_macsec_caps& m) -> u32 { return m.field; }); \
  }
#define TOLV_DEFINE_STATIC_TW_CLIENT(slots_name, data_name, client) \
  u32 slots_name(u32 board, u32 entry) {                            \
    const bsp_static_timewheel* tw = static_tw(board, entry);       \
    return tw ? tw->client.slots : 0;                               \
  }                                                                 \
  u32 data_name(u32 board, u32 entry) {                             \
    const bsp_static_timewheel* tw = static_tw(board, entry);       \
    return tw ? tw->client.data : 0;                                \
  }

extern "C" {

TOLV_MACSEC_VALUES(TOLV_DEFINE_MACSEC_VALUE)
TOLV_COUNTED_ENTRY_VALUES(TOLV_DEFINE_ENTRY_VALUE)
TOLV_STATIC_TW_CLIENTS(TOLV_DEFINE_STATIC_TW_CLIENT)
TOLV_RESOURCE_BOARD_VALUES(TOLV_DEFINE_BOARD_VALUE)

// ---- Context groups ---------------------------------------------------------------------

u32 tolv_config_get_num_of_context_group(u32 board) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_CONTEXT_GROUP_NO_BSP);
  return b && b->num_context_groups ? b->num_context_groups : 255;
}

// The record's group count, followed in the record by the group table.
const u32* tolv_config_get_context_group(u32 board) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_CONTEXT_GROUP_NO_BSP);
  return b && b->num_context_groups ? &b->num_context_groups : nullptr;
}

u32 tolv_config_get_context_group_asic_num(u32 board, u32 group) {
  const bsp_context_group* g = context_group(board, group, TOLV_MSG_CONTEXT_GROUP_NO_BSP);
  return g ? g->asic_num : 255;
}

u32 tolv_config_get_context_group_num_other_ctxt(u32 board, u32 group) {
  const bsp_context_record* c = contexts(board, group, TOLV_MSG_CONTEXT_GROUP_NO_BSP);
  return c ? c->num_other : 255;
}

u32 tolv_config_get_context_group_priority_ctxt_attr(u32 board, u32 group, u16* a, u16* b, u16* c) {
  const bsp_context_record* r = contexts(board, group, TOLV_MSG_CONTEXT_PRIORITY_NO_BSP);
  return r ? store_attrs(r->priority, a, b, c) : 255;
}

// Other contexts beyond the group's count are refused.
u32 tolv_config_get_context_group_other_ctxt_attr(u32 board, u32 group, u32 index, u16* a, u16* b, u16* c) {
  const bsp_context_record* r = contexts(board, group, TOLV_MSG_CONTEXT_GROUP_NO_BSP);
  if (!r || !r->other || index >= r->num_other) return 255;
  return store_attrs(&r->other[index], a, b, c);
}

}  // extern "C"
