// Stacking: how the board is wired into the stack (the stack configuration
// block), stack compatibility, and the stack-interface SerDes tables.
#include "pyx.h"
#include "tolv_internal.h"

namespace {

using tolv::read_board;

// Answered by tolv_config_get_sif_serdes_speed when the stack block holds a zero speed.
constexpr u32 kDefaultSifSerdesSpeed = 10000000;
// Length of the hybrid and pure cable TX lane settings; lanes are checked against it before any
// read.
constexpr u32 kTxLaneSettings = 4;
// Length of xconnect_rac in each stack entry, bounding the rac argument.
constexpr u32 kRacsPerEntry = 8;
// Stack ports per board; the cable update list is indexed by stack port, so it must hold at least
// this many entries.
constexpr u32 kStackPorts = 2;

// Where the consistency check on max_switches_in_stack reports from.
constexpr const char* kStackAssertText = "bsp->max_switches_in_stack";
constexpr const char* kStackAssertFile = "platforms/darnel/tolv/libraries/config/src/tolv_config_api";
constexpr int kStackAssertLine = 10753;

// Lets a lookup result feed straight into stack_entry: a NULL record gives a NULL block.
const bsp_stack_config* stack_block(const bsp_board_config* b) { return b ? b->stack_config : nullptr; }

// Entry i of the stack block, NULL beyond num_entries.
const bsp_stack_entry* stack_entry(const bsp_stack_config* s, u32 i) {
  return s ? tolv::list_entry(s->entries, s->num_entries, i) : nullptr;
}

// A value of the stack block: `none` without a record, `no_block` without a
// stack block.
template <class Read>
u32 read_stack(u32 board, u32 none, u32 no_block, Read read) {
  // Two fallbacks tell an unknown board from one with no stack block; num_entries answers 255 for
  // the first and 0 for the second, while most readers pass the same value for both.
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return none;
  return b->stack_config ? read(*b->stack_config) : no_block;
}

// Index of the first entry owning a stack port, 255 when none does.
template <class Orientation>
u32 stack_port_owner(u32 board, Orientation orientation) {
  // Entries are scanned in order and the first owner wins, so if two entries claim one port the
  // lower index is reported; no block, no entries array or no owner gives 255.
  const bsp_stack_config* s = stack_block(tolv::lookup(board));
  for (u32 i = 0; s && s->entries && i < s->num_entries; ++i)
    if (orientation(s->entries[i]) == BSP_STACK_PORT_OWNER) return i;
  return 255;
}

// Reads one stack entry; no record, no block and an out-of-range index all answer 255, which
// cannot be told apart from a stored 255.
template <class Read>
u32 read_entry(u32 board, u32 index, Read read) {
  const bsp_stack_entry* e = stack_entry(stack_block(tolv::lookup(board)), index);
  return e ? read(*e) : 255;
}

// A board-record table pointer; no record gives NULL and the message.
template <class T>
const T* record_table(u32 board, tolv_msg no_record, const T* bsp_board_config::*field) {
  // The caller's message goes to lookup_traced, so each table accessor traces under its own code;
  // a record whose table is NULL answers NULL with no trace.
  const bsp_board_config* b = tolv::lookup_traced(board, no_record);
  return b ? b->*field : nullptr;
}

// A list of the stack cable signal-integrity block, tracing what is missing:
// the record, the block or the list.
template <class T>
const T* cable_list(u32 board, const T* const bsp_sif_cable_serdes_si::*list, tolv_msg no_record,
                    tolv_msg no_block, tolv_msg no_list) {
  // A missing record is traced by lookup_traced, a missing block or list here with the board id,
  // so all three cases return NULL but leave distinct messages.
  const bsp_board_config* b = tolv::lookup_traced(board, no_record);
  if (!b) return nullptr;
  const bsp_sif_cable_serdes_si* c = b->sif_cable_serdes_si;
  if (!c) {
    tolv::trace(no_block, VTLOG_ERROR, tolv::board_id(board));
    return nullptr;
  }
  // The NULL list is still returned after the trace, so the caller's own NULL check covers this
  // case too.
  if (!(c->*list)) tolv::trace(no_list, VTLOG_ERROR, tolv::board_id(board));
  return c->*list;
}

}  // namespace

extern "C" {

// ---- Stack configuration block -------------------------------------------------

u32 tolv_config_get_stackcfg_num_entries(u32 board) {
  // Callers counting entries should test for 255 before using the count, since a board without a
  // stack block reports 0 entries.
  return read_stack(board, 255, 0, [](const bsp_stack_config& s) -> u32 { return s.num_entries; });
}

u32 tolv_config_get_stackcfg_max_racs_to_enable(u32 board) {
  return read_stack(board, 255, 255, [](const bsp_stack_config& s) -> u32 { return s.max_racs_to_enable; });
}

u32 tolv_config_get_sif_mode(u32 board) {
  return read_stack(board, 255, 255, [](const bsp_stack_config& s) -> u32 { return s.sif_mode; });
}

u32 tolv_config_get_num_fec_cores(u32 board) {
  return read_stack(board, 255, 255, [](const bsp_stack_config& s) -> u32 { return s.num_fec_cores; });
}

u32 tolv_config_is_sif_skip_linkedlist_spill_wa(u32 board) {
  return read_stack(board, 0, 0, [](const bsp_stack_config& s) { return s.sif_skip_linkedlist_spill_wa; });
}

u32 tolv_config_get_is_east_for_fec(u32 board, u32 index) {
  return read_stack(board, 0, 0, [index](const bsp_stack_config& s) -> u32 {
    // Index bound is cores × lane blocks per FEC × entries: 2 cores, 4 lane blocks and 2 entries
    // allow indices 0 to 15. Within it the answer is east_for_fec_base + 4 × index, so base 1 and
    // index 3 give 13; out of range gives 0.
    u32 lane_blocks = static_cast<u32>(s.num_fec_cores) * s.num_lane_blocks_per_fec * s.num_entries;
    return index < lane_blocks ? s.east_for_fec_base + s.num_lane_blocks_per_fec * index : 0;
  });
}

u32 tolv_config_get_stack_asic_num(u32 board, u32 entry) {
  return read_entry(board, entry, [](const bsp_stack_entry& e) -> u32 { return e.asic_num; });
}

u32 tolv_config_get_stack_sm_use(u32 board, u32 entry) {
  // sm_use is cut to its low byte, so 0x1A2 answers 0xA2.
  return read_entry(board, entry, [](const bsp_stack_entry& e) -> u32 { return e.sm_use & 0xFF; });
}

// Entry and RAC beyond the block answer the invalid value instead of reading
// past it.
u32 tolv_config_get_stackcfg_xconnect_rac(u32 board, u32 entry, u32 rac) {
  // The rac check comes before the lookup, so rac 8 and up answer 255 even for an unknown board.
  if (rac >= kRacsPerEntry) return 255;
  return read_entry(board, entry, [rac](const bsp_stack_entry& e) -> u32 { return e.xconnect_rac[rac]; });
}

const u32* tolv_config_get_sif_pma_control_register_for_rac(u32 board, u32 entry) {
  // Only a missing record is traced; a missing stack block or an out-of-range entry returns NULL
  // silently.
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_NULL_BSP_CONFIG);
  if (!b) return nullptr;
  const bsp_stack_entry* e = stack_entry(b->stack_config, entry);
  return e ? e->pma_control : nullptr;
}

const u32* tolv_config_get_sif_invert0_pma_control_for_rac(u32 board, u32 entry) {
  const bsp_board_config* b = tolv::lookup_traced(board, TOLV_MSG_NULL_BSP_CONFIG);
  if (!b) return nullptr;
  // Without invert0_pma_control_present in the block, NULL is returned whatever the entry holds.
  if (!b->stack_config || !b->stack_config->invert0_pma_control_present) return nullptr;
  const bsp_stack_entry* e = stack_entry(b->stack_config, entry);
  return e ? e->invert0_pma_control : nullptr;
}

// Every board can at least stand alone, so 0 breaks the board-support contract.
u32 tolv_config_max_switches_in_stack(u32 board) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return 0;
  // bassert is reached only by a record holding 0; an unknown board answers 0 without it.
  if (b->max_switches_in_stack == 0) bassert(kStackAssertText, kStackAssertFile, kStackAssertLine);
  return b->max_switches_in_stack;
}

// ---- Stack ports, SIF SerDes settings ----------------------------------------------

u32 tolv_config_get_stack_port1_asic(u32 board) {
  // The answer is an entry index, the same index the orientation readers below take as their asic
  // argument.
  return stack_port_owner(board, [](const bsp_stack_entry& e) { return e.stack_port1_orientation; });
}

u32 tolv_config_get_stack_port2_asic(u32 board) {
  return stack_port_owner(board, [](const bsp_stack_entry& e) { return e.stack_port2_orientation; });
}

u32 tolv_config_get_stack_port1_orientation(u32 board, u32 asic) {
  // asic is used as a stack entry index, bounded only by the block's num_entries.
  return read_entry(board, asic, [](const bsp_stack_entry& e) -> u32 { return e.stack_port1_orientation; });
}

u32 tolv_config_get_stack_port2_orientation(u32 board, u32 asic) {
  return read_entry(board, asic, [](const bsp_stack_entry& e) -> u32 { return e.stack_port2_orientation; });
}

u32 tolv_config_get_sif_serdes_speed(u32 board) {
  // Only a zero speed in the block maps to the default; no record or no block answers 255.
  return read_stack(board, 255, 255, [](const bsp_stack_config& s) {
    return s.sif_serdes_speed ? s.sif_serdes_speed : kDefaultSifSerdesSpeed;
  });
}

u32 tolv_config_is_sif_fec_supported(u32 board) {
  return read_stack(board, 0, 0, [](const bsp_stack_config& s) { return s.sif_fec_supported; });
}

u32 tolv_config_get_num_lane_blocks_per_fec(u32 board) {
  return read_stack(board, 255, 255,
                    [](const bsp_stack_config& s) -> u32 { return s.num_lane_blocks_per_fec; });
}

u32 tolv_config_get_stackcfg_max_racs_to_enable_in_serdes(u32 board) {
  return read_stack(board, 255, 255,
                    [](const bsp_stack_config& s) -> u32 { return s.max_racs_to_enable_in_serdes; });
}

u32 tolv_config_lowest_sdp_supported(u32 board) {
  return read_stack(board, 0, 0, [](const bsp_stack_config& s) -> u32 { return s.lowest_sdp & 0xFF; });
}

u32 tolv_config_is_sdp_supported(u32 level) {
  // Always asks about this_board_id. With lowest_sdp 2, levels 2 and up are supported and 0 and 1
  // are not; no record or no stack block makes the lowest 0, so every level counts as supported.
  return tolv_config_lowest_sdp_supported(this_board_id) <= level;
}

// Lanes beyond the four setting bytes answer the invalid value.
u32 tolv_config_get_stackcfg_hybrid_cbl_tx_lane_settings(u32 board, u32 lane) {
  // The lane check precedes the lookup, so lane 4 and up answer 255 without touching the block.
  if (lane >= kTxLaneSettings) return 255;
  return read_stack(board, 255, 255,
                    [lane](const bsp_stack_config& s) -> u32 { return s.hybrid_cbl_tx_lane_settings[lane]; });
}

u32 tolv_config_get_stackcfg_pure_cbl_tx_lane_settings(u32 board, u32 lane) {
  if (lane >= kTxLaneSettings) return 255;
  return read_stack(board, 255, 255,
                    [lane](const bsp_stack_config& s) -> u32 { return s.pure_cbl_tx_lane_settings[lane]; });
}

u32 tolv_config_is_sif_serdes_applied_for_core(u32 board, u32 core) {
  // Here core is a stack entry index; no record, no block and an out-of-range core are all traced
  // under one message and answer 255.
  const bsp_stack_entry* e = stack_entry(stack_block(tolv::lookup(board)), core);
  if (!e) {
    tolv::trace(TOLV_MSG_SIF_APPLIED_INVALID, VTLOG_ERROR, tolv::board_id(board));
    return 255;
  }
  return e->sif_serdes_applied;
}

// Needs a record allowing more than one switch; a record with 0 first reaches the bassert in
// tolv_config_max_switches_in_stack.
u32 tolv_config_is_stacking_supported(u32 board) { return tolv_config_max_switches_in_stack(board) > 1; }

u32 tolv_config_is_pre_keswin_stacking_not_supported(u32 board) {
  return read_board<u32>(board, 0,
                         [](const bsp_board_config& b) { return b.pre_keswin_stacking_not_supported; });
}

u32 tolv_config_is_my_mixed_stacking_supported(u32 x) {
  // Reads the current board, not a board argument; x above 31 or no record or compatibility block
  // answers 0.
  const bsp_board_config* b = tolv::current_board();
  if (!b || !b->stack_compat || x > 31) return 0;
  const bsp_stack_compat& c = *b->stack_compat;
  // Bit 31 stands for 31 and above: it answers 1 when bit 31 of the low word or any bit of the
  // high word is set. Below it, lo = 0x5 gives 1 for x 0 and 2, and 0 for x 1.
  if (x == 31) return (c.mixed_stacking_mask_lo >> 31) || c.mixed_stacking_mask_hi != 0;
  return (c.mixed_stacking_mask_lo >> x) & 1;
}

// ---- SIF SerDes tables -----------------------------------------------------------------

const bsp_sif_serdes_access_ch* tolv_config_get_sif_serdes_access_ch_tbl(u32 board) {
  return record_table(board, TOLV_MSG_SIF_ACCESS_CH_NO_BSP, &bsp_board_config::sif_serdes_access_ch_tbl);
}

const bsp_sif_serdes_si* tolv_config_get_sif_serdes_si_tbl(u32 board) {
  return record_table(board, TOLV_MSG_SIF_SI_NO_BSP, &bsp_board_config::sif_serdes_si_tbl);
}

const bsp_sif_serdes_channel_reg* tolv_config_get_sif_serdes_channel_reg_tbl(u32 board) {
  return record_table(board, TOLV_MSG_SIF_CHANNEL_REG_NO_BSP, &bsp_board_config::sif_serdes_channel_reg_tbl);
}

const bsp_sif_cable_si_entry* tolv_config_get_sif_cable_serdes_si_tbl(u32 board, u32 cable) {
  const bsp_sif_cable_si_entry* entries =
      cable_list(board, &bsp_sif_cable_serdes_si::entries, TOLV_MSG_CABLE_SI_NO_BSP,
                 TOLV_MSG_CABLE_SI_NO_CABLE_CFG, TOLV_MSG_CABLE_SI_NO_ENTRIES);
  // The list ends at an entry whose cable is 0, so cable 0 is refused up front; the list must
  // carry that terminator or the scan runs past it.
  if (!entries || cable == 0) return nullptr;
  // The first entry with the asked cable is returned; an unknown cable gives NULL with no trace.
  for (const bsp_sif_cable_si_entry* e = entries; e->cable != 0; ++e)
    if (e->cable == cable) return e;
  return nullptr;
}

const bsp_sif_cable_si_update* tolv_config_get_sif_cable_serdes_si_update(u32 board, u32 stack_port) {
  const bsp_sif_cable_si_update* updates =
      cable_list(board, &bsp_sif_cable_serdes_si::updates, TOLV_MSG_CABLE_UPDATE_NO_BSP,
                 TOLV_MSG_CABLE_UPDATE_NO_CABLE_CFG, TOLV_MSG_CABLE_UPDATE_NO_UPDATES);
  if (!updates) return nullptr;
  // The port check comes after the list lookup, so a bad port on a board without a cable block
  // traces the block message, not the port one.
  if (stack_port >= kStackPorts) {
    tolv::trace(TOLV_MSG_CABLE_UPDATE_BAD_PORT, VTLOG_ERROR, stack_port, tolv::board_id(board));
    return nullptr;
  }
  // A pointer into the board's update list, not a copy.
  return &updates[stack_port];
}

}  // extern "C"
