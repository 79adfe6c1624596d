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

// Process-wide flag of the board classes, cleared by the reset hook.
void reset_board_class_state();

}  // namespace tolv
