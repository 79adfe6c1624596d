// What the files of the board configuration share: the board lookup, the
// port-entry rules every port accessor follows, and tracing.
#pragma once
#include <stdarg.h>
#include <stddef.h>

#include "tolv_config.h"
#include "tolv_msgs.h"

extern "C" {
// Board id in, board record or NULL out (never traces); every record accessor
// starts with it.
bsp_board_config* tolv_config_lookup_board(u32 board);
// The PTP line-card descriptor of a card type for this system's hardware
// class, or NULL.
ptp_lc_desc* tolv_config_find_ptp_lc_desc(u32 card_type);
// Trace module id the trace library assigned (0 until registered).
extern u16 g_tolv_config_trace_module_id;
}

namespace tolv {

// Sets of board ids are written as inclusive ranges.
struct IdRange {
  u16 lo, hi;
};

template <size_t N>
bool in_ranges(u16 id, const IdRange (&ranges)[N]) {
  for (const IdRange& r : ranges)
    if (id >= r.lo && id <= r.hi) return true;
  return false;
}

// Entry i of a list of `count` entries; NULL beyond the count and for a
// missing list.
template <class Entry, class Count>
Entry* list_entry(Entry* list, Count count, u32 i) {
  return list && i < count ? &list[i] : nullptr;
}

// Board ids travel in 32-bit words; only the low 16 bits count.
inline u16 board_id(u32 board) { return static_cast<u16>(board & 0xFFFF); }

inline bsp_board_config* lookup(u32 board) { return tolv_config_lookup_board(board); }
inline bsp_board_config* current_board() { return tolv_config_lookup_board(this_board_id); }

// Reads one value of a board's record, or answers invalid without one.
template <class R, class Read>
R read_board(const bsp_board_config* b, R invalid, Read read) {
  return b ? static_cast<R>(read(*b)) : invalid;
}
template <class R, class Read>
R read_board(u32 board, R invalid, Read read) {
  return read_board(lookup(board), invalid, read);
}

// Port n of a board is entry n - 1 of its port table; NULL for a board
// without a record or port table and for a port outside 1..num_ports.
inline bsp_port_config* port_entry(const bsp_board_config* b, u32 port) {
  if (!b || !b->ports || port == 0 || port > b->num_ports) return nullptr;
  return &b->ports[port - 1];
}
inline bsp_port_config* port_entry(u32 board, u32 port) { return port_entry(lookup(board), port); }

template <class R, class Read>
R read_port(u32 board, u32 port, R invalid, Read read) {
  const bsp_port_config* p = port_entry(board, port);
  return p ? static_cast<R>(read(*p)) : invalid;
}

// Accessors generated from value tables: `name(board)` answers `expr` over
// the board record b, `name(board, port)` answers `expr` over the port entry
// p; each answers `invalid` when there is no record, no port table or no such
// port.
#define TOLV_DEFINE_BOARD_VALUE(name, invalid, expr)                                                     \
  u32 name(u32 board) {                                                                                  \
    return tolv::read_board<u32>(board, invalid, [](const bsp_board_config& b) -> u32 { return expr; }); \
  }
// `name(board, key)` answers `expr` over the entry e that `find(board, key)`
// finds, `invalid` when it finds none.
#define TOLV_DEFINE_ENTRY_VALUE(name, find, invalid, expr) \
  u32 name(u32 board, u32 key) {                           \
    auto* found = find(board, key);                        \
    if (!found) return invalid;                            \
    const auto& e = *found;                                \
    return expr;                                           \
  }
#define TOLV_DEFINE_PORT_VALUE(name, invalid, expr)                                                          \
  u32 name(u32 board, u32 port) {                                                                            \
    return tolv::read_port<u32>(board, port, invalid, [](const bsp_port_config& p) -> u32 { return expr; }); \
  }

// PHY slots 0, 1 and 2 of a port (stored in the order 0, 2, 1); NULL for
// any other slot number.
inline const bsp_phy_slot_config* phy_slot(const bsp_port_config& p, u32 slot) {
  switch (slot) {
    case 0:
      return &p.phy_slot_0;
    case 1:
      return &p.phy_slot_1;
    case 2:
      return &p.phy_slot_2;
    default:
      return nullptr;
  }
}

// The descriptor a read with a linked flag uses: the inline one, or the one
// its next pointer links (NULL when there is none).
inline const device_access_desc* access_desc(const device_access_desc& d, u32 linked) {
  return linked ? d.next : &d;
}

// Writes a record of the library's message table under its trace module.
void trace(tolv_msg msg, int level, ...);

// The board's record; without one, traces `no_record` at error level with
// the board id (texts without the id ignore it).
bsp_board_config* lookup_traced(u32 board, tolv_msg no_record);

// A sub-record of the current board: without a record traces `no_record`
// (error level), with a NULL pointer `no_block` (notice level).
template <class T>
T* current_block(T* bsp_board_config::*field, tolv_msg no_record, tolv_msg no_block) {
  const bsp_board_config* b = tolv_config_lookup_board(this_board_id);
  if (!b) {
    trace(no_record, VTLOG_ERROR);
    return nullptr;
  }
  if (!(b->*field)) trace(no_block, VTLOG_NOTICE);
  return b->*field;
}

template <class T, size_t N>
bool is_one_of(T value, const T (&set)[N]) {
  for (const T& v : set)
    if (v == value) return true;
  return false;
}

// Whether the host has set this system's board id.
inline bool board_id_configured() { return this_board_id != 0 && this_board_id != 0xFFFF; }

// The current board's record, tracing why there is none: `not_configured`
// (with 0) when the host set no board id, `no_record` when no table holds it.
bsp_board_config* current_board_traced(tolv_msg not_configured, tolv_msg no_record);

// Accessors that take no access-type rule on a descriptor.
constexpr u32 kAnyAccessType = 0xFFFFFFFF;

// A field of a signal's descriptor: the inline descriptor, or with `linked`
// the one its next pointer links (invalid without one). A required access
// type is always tested on the inline descriptor.
template <class Read>
u32 desc_field(const device_access_desc& d, u32 linked, u32 required_type, u32 invalid, Read read) {
  if (required_type != kAnyAccessType && d.access_type != required_type) return invalid;
  const device_access_desc* use = access_desc(d, linked);
  return use ? static_cast<u32>(read(*use)) : invalid;
}

// ---- FRU slots and module types ----------------------------------------------

// FRU slot `slot` (0-based) of a board, NULL outside the slot array. A slot
// without a type array answers like a missing one, for its devices too.
inline const bsp_fru_module_config* fru_slot(const bsp_board_config* b, u32 slot) {
  if (!b || !b->fru_module_slots || slot >= b->num_fru_module_slots) return nullptr;
  const bsp_fru_module_config* s = &b->fru_module_slots[slot];
  return s->fru_types ? s : nullptr;
}
inline const bsp_fru_module_config* fru_slot(u32 board, u32 slot) { return fru_slot(lookup(board), slot); }

// FRU type entry `index` (0-based) of a slot, NULL outside its type array.
inline const bsp_fru_type_config* fru_type(const bsp_fru_module_config* s, u32 index) {
  return s ? list_entry(s->fru_types, s->num_fru_types, index) : nullptr;
}

// Index of the first type entry of a slot with that FRU id; 255 when none.
inline u32 fru_type_index(const bsp_fru_module_config* s, u32 fru_id) {
  for (u32 i = 0; s && s->fru_types && i < s->num_fru_types; ++i)
    if (s->fru_types[i].fru_id == fru_id) return i;
  return 255;
}
inline const bsp_fru_type_config* fru_type_by_id(const bsp_fru_module_config* s, u32 fru_id) {
  return fru_type(s, fru_type_index(s, fru_id));
}

// Port entry `index` (0-based) of a module type, NULL outside its port table.
inline const bsp_port_config* fru_type_port(const bsp_fru_type_config* t, u32 index) {
  return t ? list_entry(t->ports, t->num_ports, index) : nullptr;
}

// Voltage-rail fields shared by the board's rails and a module type's rail:
// X(board rail accessor, module rail accessor, result type, invalid value,
// value read from the rail r).
// clang-format off
#define TOLV_VOLT_RAIL_FIELDS(X)                                                                      \
  X(tolv_config_get_volt_rail_name, tolv_config_get_fru_volt_rail_name, const char*, nullptr, r.name) \
  X(tolv_config_get_volt_rail_pm_bus, tolv_config_get_fru_volt_rail_pm_bus, u32, 255, r.pm_bus)       \
  X(tolv_config_get_volt_rail_dev_addr, tolv_config_get_fru_volt_rail_dev_addr, u32, 255, r.dev_addr) \
  X(tolv_config_get_volt_rail_v_max, tolv_config_get_fru_volt_rail_v_max, u32, 255, r.v_max)          \
  X(tolv_config_get_volt_rail_v_min, tolv_config_get_fru_volt_rail_v_min, s32, -1, r.v_min)           \
  X(tolv_config_get_volt_rail_page, tolv_config_get_fru_volt_rail_page, u32, 255, r.page)             \
  X(tolv_config_get_volt_rail_v_scaled, tolv_config_get_fru_volt_rail_v_scaled, u32, 255, r.v_scaled)
// clang-format on

// ---- PHY driver groups ----------------------------------------------------------

// Driver entry 0 of the group that serves a port's PHY slot 0 (first group of
// that type), or NULL; the rule every port-level driver fact follows.
const bsp_phy_driver_config* port_first_driver(u32 board, u32 port);

// The raw board arrays of the board-support library (test table when bit 15
// of the id is set, else the normal one), searched without the lookup's
// brand tables, id translation and cache; NULL when not found.
bsp_board_config* scan_bsp_arrays(u16 id);

// Process-wide settings the host stores (I2C clock overrides, recovery state)
// and the once-taken PoE-lite decision, cleared by the reset hook.
void reset_settings_state();
void reset_poe_state();

// Process-wide flag of the board classes, cleared by the reset hook.
void reset_board_class_state();

}  // namespace tolv
