// What a front-panel port is and where it lives: speed, mode, ASIC position,
// MAC, SerDes and NUG indices, uplink and break-out roles, and the reverse
// lookups from ASIC coordinates, MAC or module position to a port number.
#include "tolv_internal.h"

namespace {

using tolv::read_port;

// Compared with the low byte of a port's mode in tolv_config_is_brenncr_xlaui_port.
constexpr u32 kModeXlaui = 10;
// Module id that marks a port as uplink, both for tolv_config_find_first_uplink_port and for the
// non-pluggable uplink check.
constexpr u32 kUplinkModule = 1;
// Kept apart from 255, which tolv_config_get_lpn returns for a board without a port table or with
// no matching port.
constexpr u32 kNoBoard = 254;  // tolv_config_get_lpn: the board has no record

// The highest single speed of a multi-speed code.
u32 max_speed(u16 speed) {
  // Only the three multi-speed codes are mapped; any other code, single or unknown, comes back
  // unchanged, so MGIG gives 10GB while 1GB stays 1GB.
  switch (speed) {
    case BSP_PORT_SPEED_TWOMGIG:
      return BSP_PORT_SPEED_2_5GB;
    case BSP_PORT_SPEED_FIVEMGIG:
      return BSP_PORT_SPEED_5GB;
    case BSP_PORT_SPEED_MGIG:
      return BSP_PORT_SPEED_10GB;
    default:
      return speed;
  }
}

// A zero bc_start_port counts as unset and falls back to the break master port; with both zero the
// answer is 255, e.g. 0 and 9 give 9, 0 and 0 give 255.
u32 bc_start_port(const bsp_port_config& p) {
  if (p.bc_start_port) return p.bc_start_port;
  return p.qsfp_break_master_port ? p.qsfp_break_master_port : 255;
}

// Port number of the first entry (port order) that matches, 0 when none does.
// The board must have a port table.
template <class Match>
u32 first_port(const bsp_board_config& b, Match match) {
  // Port numbers are 1-based and entry port-1 is read; the lowest matching port wins, and 0 is
  // free to mean no match because no port is numbered 0.
  for (u32 port = 1; port <= b.num_ports; ++port)
    if (match(port, b.ports[port - 1])) return port;
  return 0;
}

// A record, a table pointer and a non-zero count are all needed before first_port may walk the
// table.
bool has_ports(const bsp_board_config* b) { return b && b->ports && b->num_ports; }

template <class Match>
u32 find_port(u32 board, Match match) {
  // An unknown board or a missing table also yields 0, so callers cannot tell these apart from no
  // match.
  const bsp_board_config* b = tolv::lookup(board);
  if (!has_ports(b)) return 0;
  return first_port(*b, match);
}

// The matcher ignores the port number and captures both coordinates by value, so it can be stored
// and reused, as the shadow lookup does.
auto at_asic_port(u32 asic, u32 asic_port) {
  return [asic, asic_port](u32, const bsp_port_config& p) {
    return p.asic_num == asic && p.asic_port_num == asic_port;
  };
}

// Maps first_port's 0 to 255 for accessors that report a missing port as 255.
u32 or_invalid(u32 port) { return port ? port : 255; }

}  // namespace

// Port values: accessor, value for an invalid board or port, value read from
// the entry p.
// clang-format off
#define TOLV_PORT_IDENTITY_VALUES(X)                                            \
  X(tolv_config_get_port_speed, 0xFFFF, p.speed)                                \
  X(tolv_config_get_port_max_speed, 0xFFFF, max_speed(p.speed))                 \
  X(tolv_config_is_mgig_port, 0, p.speed == BSP_PORT_SPEED_MGIG)                \
  X(tolv_config_get_port_mode, 255, p.mode & 0xFF)                              \
  X(tolv_config_get_port_asic_num, 255, p.asic_num)                             \
  X(tolv_config_get_port_asic_port_num, 255, p.asic_port_num)                   \
  X(tolv_config_get_port_slice_num, 255, p.slice_num)                           \
  X(tolv_config_get_port_ifg_num, 255, p.ifg_num)                               \
  X(tolv_config_port_is_nif, 0, p.nif != 0)                                     \
  X(tolv_config_get_dev_port_type, 0xFFFF, p.nif ^ 1u)                          \
  X(tolv_config_get_mac_dev_port_obj_type, 0xFFFF, p.nif ? 0 : 7)               \
  X(tolv_config_get_serdes_dev_port_obj_type, 0xFFFF, p.nif ? 1 : 8)            \
  X(tolv_config_get_port_nif_mac_idx, 255, p.nif_mac_idx)                       \
  X(tolv_config_get_port_mac_num, 255, p.nif_mac_idx)                           \
  X(tolv_config_get_port_serdes_idx, 255, p.serdes_idx)                         \
  X(tolv_config_get_port_last_serdes_idx, 255, p.last_serdes_idx)               \
  X(tolv_config_get_qsa_port_nif_mac_idx, 255, p.qsa_nif_mac_idx)               \
  X(tolv_config_get_qsa_port_serdes_idx, 255, p.qsa_serdes_idx)                 \
  X(tolv_config_get_port_nug_idx, 255, p.nug_idx)                               \
  X(tolv_config_get_nif_serdes_index, 255, p.nif_serdes_index)                  \
  X(tolv_config_get_port_mac_autoneg_mode, 255,                                 \
    p.mac_autoneg_mode ? static_cast<u8>(p.mac_autoneg_mode - 1) : 1)           \
  X(tolv_config_is_port_pluggable, 0, p.pluggable)                              \
  X(tolv_config_is_downlink_port, 0, p.downlink)                                \
  X(tolv_config_is_uplink_port, 1, p.downlink == 0)                             \
  X(tolv_config_get_port_module_id, 255, p.module_id)                           \
  X(tolv_config_get_port_intf_id, 255, p.intf_id)                               \
  X(tolv_config_is_port_hidden, 0, p.hidden)                                    \
  X(tolv_config_is_port_gig_only, 0, p.gig_only)                                \
  X(tolv_config_is_port_fec_en, 0, p.fec_en)                                    \
  X(tolv_config_get_port_freq, 0, p.freq)                                       \
  X(tolv_config_is_port_post_skipped, 0, p.post_skipped)                        \
  X(tolv_config_is_port_delayed_link_status, 0, p.delayed_link_status)          \
  X(tolv_config_get_breakout_slot, 0, p.breakout_slot)                          \
  X(tolv_config_is_breakout_skip_required, 0, p.breakout_skip_required)         \
  X(tolv_config_is_port_qsfp_master, 0, p.qsfp_master)                          \
  X(tolv_config_get_port_qsfp_master_port, 255, p.qsfp_master_port)             \
  X(tolv_config_get_port_qsfp_break_master_port, 255, p.qsfp_break_master_port) \
  X(tolv_config_get_swap_master_port, 255, p.swap_master_port)                  \
  X(tolv_config_get_port_bc_start_port, 255, bc_start_port(p))                  \
  X(tolv_config_get_port_i2c_bus_num, 254, p.sfp_eeprom.i2c_bus)                \
  X(tolv_config_get_port_fpga_feat, 0, p.fpga_feat)                             \
  X(tolv_config_get_fpga_port, 255, p.fpga_feat ? p.fpga_port : 255)            \
  X(tolv_config_get_port_tw_epf_nif_id, 0, p.tw ? p.tw->epf_nif_id : 0)         \
  X(tolv_config_get_port_tw_fifo_id, 0, p.tw ? p.tw->fifo_id : 0)               \
  X(tolv_config_get_port_tw_timeslots, 0, p.tw ? p.tw->timeslots : 0)           \
  X(tolv_config_is_port_non_pluggable_uplink, 0,                                \
    p.downlink == 1 && p.pluggable == 0 && p.module_id == kUplinkModule)
// clang-format on

extern "C" {

// Each list row becomes one C accessor taking a board and a port, answering the row's invalid
// value when no entry can be read.
TOLV_PORT_IDENTITY_VALUES(TOLV_DEFINE_PORT_VALUE)

u32 tolv_config_get_num_ports(u32 board) {
  // 255 for an unknown board; otherwise the stored count, which may be 0.
  return tolv::read_board<u32>(board, 255, [](const bsp_board_config& b) { return b.num_ports; });
}

const char* tolv_config_get_port_def_desc(u32 board, u32 port) {
  // The returned pointer refers into the board record; NULL when the board or port entry is not
  // found.
  bsp_port_config* p = tolv::port_entry(board, port);
  return p ? p->def_desc : nullptr;
}

// A member of a break-out group that is not the group's master.
u32 tolv_config_is_bc_port(u32 board, u32 port) {
  return read_port<u32>(board, port, 0, [port](const bsp_port_config& p) -> u32 {
    // A port counts when it is not its own master and both master fields are set, neither 0 nor
    // 255 for the break master; with master 5 and break master 5, port 6 answers 1 and port 5
    // answers 0.
    return p.qsfp_master_port != port && p.qsfp_break_master_port != 0 && p.qsfp_master_port != 255 &&
           p.qsfp_break_master_port != 255;
  });
}

u32 tolv_config_is_brenncr_xlaui_port(u32 board, u32 port) {
  // Non-brenncr boards answer 0 without reading the port; only the low byte of the port number is
  // used.
  if (!tolv_config_is_brenncr_board_id(tolv::board_id(board))) return 0;
  return read_port<u32>(board, port & 0xFF, 0,
                        [](const bsp_port_config& p) -> u32 { return (p.mode & 0xFF) == kModeXlaui; });
}

void tolv_config_set_port_mode(u32 board, u32 port, u32 mode) {
  // Changes the record in place, so later mode reads on any path see it; an unknown board or port
  // is ignored silently. The full value is stored although readers mask the low byte.
  if (bsp_port_config* p = tolv::port_entry(board, port)) p->mode = mode;
}

// ---- Reverse lookups -------------------------------------------------------------

u32 tolv_config_get_lpn(u32 board, u32 asic, u32 asic_port) {
  const bsp_board_config* b = tolv::lookup(board);
  // Three outcomes: 254 without a record, 255 without a table or match, else the port number.
  if (!b) return kNoBoard;
  if (!has_ports(b)) return 255;
  return or_invalid(first_port(*b, at_asic_port(asic, asic_port)));
}

// The port is found on `board`; its speed is read from the current board.
u32 tolv_config_get_port_speed_frm_bsp_cfg(u32 board, u32 asic, u32 asic_port) {
  // When board differs from this_board_id, the speed comes from the current board's port that has
  // the same number.
  u32 port = find_port(board, at_asic_port(asic, asic_port));
  if (port == 0) return 0xFFFF;
  return tolv_config_get_port_speed(this_board_id, port);
}

u32 tolv_config_is_10G_port(u32 board, u32 asic_port, u32 asic) {
  // Parameters run asic_port then asic, the reverse of tolv_config_get_lpn; 0 when no port
  // matches.
  u32 port = find_port(board, at_asic_port(asic, asic_port));
  return port && tolv_config_get_port_speed(board, port) == BSP_PORT_SPEED_10GB;
}

// Another port of the current board on the same ASIC port.
u32 tolv_config_port_get_shadow_lpn(u32 port) {
  const bsp_board_config* b = tolv::current_board();
  // A port count of 255 is treated as no usable table.
  if (!b || b->num_ports == 255) return 255;
  const bsp_port_config* self = tolv::port_entry(b, port);
  // An entry with either ASIC coordinate at 255 has no placement, so it has no shadow; a placed
  // port with no twin gets 0 from first_port.
  if (!self || self->asic_num == 255 || self->asic_port_num == 255) return 255;
  auto same_asic_port = at_asic_port(self->asic_num, self->asic_port_num);
  return first_port(
      *b, [&](u32 other, const bsp_port_config& p) { return other != port && same_asic_port(other, p); });
}

u32 tolv_config_get_lpn_for_speed_bay_port(u32 board, u32 speed, u32 module, u32 intf) {
  // Speed must equal the code exactly, unlike the fss variant below.
  return or_invalid(find_port(board, [=](u32, const bsp_port_config& p) {
    return p.module_id == module && p.intf_id == intf && p.speed == speed;
  }));
}

// Speed codes are bit sets: a port that can run any of the speeds matches.
u32 tolv_config_fss_get_lpn_for_speed_bay_port(u32 board, u32 speed, u32 module, u32 intf) {
  return or_invalid(find_port(board, [=](u32, const bsp_port_config& p) {
    // A port with speed bits 0b0110 matches a request of 0b0100 but not one of 0b1000.
    return p.module_id == module && p.intf_id == intf && (p.speed & speed) != 0;
  }));
}

u32 tolv_config_get_kordancr_uplink_lpn_from_mac(u32 board, u32 asic, u32 mac) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return 255;
  // No ports gives 0, a missing table 255, and no match gives num_ports, the last port number.
  if (b->num_ports == 0) return 0;
  if (!b->ports) return 255;
  u32 port = first_port(*b, [=](u32, const bsp_port_config& p) {
    if (!p.pluggable || p.asic_num != asic) return false;
    // The QSA MAC index is compared only when non-zero, so a zero QSA index never matches a zero
    // mac by itself.
    return (p.qsa_nif_mac_idx != 0 && p.qsa_nif_mac_idx == mac) || p.nif_mac_idx == mac;
  });
  return port ? port : b->num_ports;
}

u32 tolv_config_get_breakout_lpn(u32 board, u32 index) {
  // The index is 1-based: QSFP boards allow 1 to 24, others 1 to 4; anything else returns 0.
  u32 limit = tolv_config_is_QSFP_board_id(board) ? 24 : 4;
  if (index == 0 || index > limit) return 0;
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || !b->breakout_lpn) return 0;
  return b->breakout_lpn[index - 1];
}

// Zero-based entry index; 0 also when there is no uplink at all.
u32 tolv_config_find_first_uplink_port(u32 board) {
  u32 port = find_port(
      board, [](u32, const bsp_port_config& p) { return p.downlink == 0 || p.module_id == kUplinkModule; });
  // Both a first entry that is an uplink and a board with no uplink give 0.
  return port ? port - 1 : 0;
}

u32 tolv_config_has_uplinkable_port(u32 board) {
  return find_port(board, [](u32, const bsp_port_config& p) { return p.downlink == 0; }) != 0;
}

u32 tolv_config_is_all_uplink_ports_fixed(u32 board) {
  return tolv::read_board<u32>(board, 0, [](const bsp_board_config& b) { return b.all_uplink_ports_fixed; });
}

// Tests the board value itself, ignoring bit 0 and bits above 11, so 128, 129 and 4224 all match.
u32 tolv_config_is_QSFP_board_id(u32 board) { return (board & 0xFFE) == 128; }

}  // extern "C"
