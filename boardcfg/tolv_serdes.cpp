// Board data the port-object libraries take for SerDes bring-up: register
// tables of MAC ports, transmit-parameter tables, SerDes lanes, per-port
// inter-packet gap and auto-negotiation work-around, the board class code kept
// as port user data, the SerDes library of an ASIC device id.
#include <iterator>
#include <span>

#include "safestr.h"
#include "tolv_internal.h"

namespace {

using tolv::IdRange;
using tolv::in_ranges;
using tolv::read_port;

// Boards whose MAC ports without a table of their own take the board default.
constexpr IdRange kDefaultTableBoards[] = {{827, 830},     {833, 836},     {838, 844},     {4380, 4380},
                                           {8978, 8985},   {9006, 9007},   {17170, 17177}, {17198, 17199},
                                           {33601, 33602}, {49939, 49939}, {49943, 49943}};
// Boards whose 10G ports in mode 2 borrow the table of the port four further on.
constexpr IdRange kBorrowingBoards[] = {{8992, 8995},   {9004, 9005},   {9008, 9008},
                                        {17184, 17187}, {17196, 17197}, {17200, 17200}};
constexpr u32 kBorrowSpeedClass = 8;
constexpr u32 kBorrowMode = 2;
constexpr u32 kBorrowDistance = 4;

// ORVEN boards: which speed classes take the port's own table.
constexpr IdRange kOrvenOwnUnlessClass4[] = {{29458, 29465}, {29486, 29487}, {62227, 62227}, {62229, 62229},
                                             {62231, 62231}, {62233, 62233}, {62254, 62254}};
constexpr IdRange kOrvenOwnForClass4Or7[] = {{29472, 29475}, {29484, 29485}, {29488, 29488}};

// Boards whose lanes beyond the port count stay readable while 1G ports are
// remapped, up to this lane.
constexpr IdRange kRemapLaneBoards[] = {{40, 42}, {8232, 8234}};
constexpr u32 kLastRemapLane = 27;

// Board class code kept as port user data.
struct BoardClassRow {
  u32 code;
  std::span<const IdRange> ids;
};
constexpr IdRange kClass5[] = {{112, 112}, {144, 150}, {36976, 36976}, {37008, 37014}, {37034, 37037}};
constexpr IdRange kClass8[] = {{827, 830},     {835, 836},     {838, 840},     {8978, 8985},   {8992, 8995},
                               {9004, 9008},   {17170, 17177}, {17184, 17187}, {17196, 17200}, {29458, 29465},
                               {29472, 29475}, {29484, 29488}, {49939, 49939}, {49943, 49943}, {62227, 62227},
                               {62229, 62229}, {62231, 62231}, {62233, 62233}, {62254, 62254}};
constexpr IdRange kClass9[] = {{832, 834}, {843, 843}, {4380, 4380}, {33601, 33602}};
constexpr IdRange kClass13[] = {{786, 797},     {800, 804},     {806, 806},     {812, 816},
                                {25393, 25398}, {33555, 33555}, {33557, 33557}, {33559, 33559},
                                {33561, 33565}, {33572, 33572}, {33574, 33574}};
constexpr IdRange kClass14[] = {{17178, 17181}, {17188, 17188}, {17190, 17190}, {34997, 34997}};
constexpr IdRange kClass15[] = {{841, 842}, {844, 844}};
constexpr BoardClassRow kBoardClasses[] = {{5, kClass5},   {8, kClass8},   {9, kClass9},
                                           {13, kClass13}, {14, kClass14}, {15, kClass15}};

u32 board_class_code(u16 id) {
  for (const BoardClassRow& row : kBoardClasses)
    for (const IdRange& r : row.ids)
      if (id >= r.lo && id <= r.hi) return row.code;
  return 0;
}

// The user data all callers without storage of their own share.
u32 g_shared_user_data = 0;

struct NamedRow {
  u32 id;
  const char* name;
};
// Port-object library by ASIC device id.
constexpr NamedRow kSerdesLibraries[] = {
    {1135, "libserdes_VK.so"}, {1069, "libserdes_VN.so"}, {1170, "libserdes_ORVEN.so"}};
// SerDes register table of an uplink module.
constexpr NamedRow kModuleSerdesTables[] = {
    {8, "orlt_gramble_serdes_reg_tbl_ver_1"},     {9, "orlt_teskov_10g_serdes_reg_tbl_ver_1"},
    {10, "orlt_muirel_serdes_reg_tbl_ver_1"},     {44, "orlt_quorm_pirn_serdes_reg_tbl_ver_1"},
    {45, "orlt_quorm_pirn_serdes_reg_tbl_ver_1"}, {74, "orlt_ostvik_serdes_reg_tbl_ver_1"},
    {77, "orlt_yssen_serdes_reg_tbl_ver_1"},
};

template <size_t N>
const char* name_of(u32 id, const NamedRow (&rows)[N]) {
  for (const NamedRow& r : rows)
    if (r.id == id) return r.name;
  return nullptr;
}

// Copies a name into the caller's buffer; 0 when it fits, 1 otherwise.
u32 copy_name(const char* name, char* buf, u32 size) {
  return name && strcpy_s(buf, size, name) == SAFESTR_OK ? 0 : 1;
}

// The first port on `asic` with that MAC and SerDes index that `match`
// also accepts, 0 when none.
template <class Match>
u32 find_mac_port(const bsp_board_config& b, u32 asic, u32 mac, u32 serdes, Match match) {
  for (u32 n = 1; n <= b.num_ports; ++n) {
    const bsp_port_config& p = b.ports[n - 1];
    if (p.asic_num == asic && p.nif_mac_idx == mac && p.serdes_idx == serdes && match(p)) return n;
  }
  return 0;
}

// SerDes lane `index` of ASIC `asic`; the lane tables carry no length.
u32 serdes_lane(const bsp_board_config& b, u32 asic, u32 index) {
  if (asic >= b.num_asics || asic >= std::size(b.serdes_lane_tbl) || !b.serdes_lane_tbl[asic]) return 255;
  return b.serdes_lane_tbl[asic][index];
}

// The port's own table, else its PHY driver's, else the board default.
const void* port_serdes_table(const bsp_board_config& b, const bsp_port_config& p, u32 board, u32 port) {
  if (p.serdes_reg_tbl) return p.serdes_reg_tbl;
  if (b.num_phy_driver_groups == 0) return b.default_serdes_reg_tbl;
  const bsp_phy_driver_config* d = tolv::port_first_driver(board, port);
  return d && d->serdes_reg_tbl ? d->serdes_reg_tbl : b.default_serdes_reg_tbl;
}

// A fact of the driver of a port's group; 0 without groups or without a match.
template <class Read>
u32 read_group_driver(u32 board, u32 port, Read read) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!tolv::port_entry(b, port) || b->num_phy_driver_groups == 0) return 0;
  const bsp_phy_driver_config* d = tolv::port_first_driver(board, port);
  return d ? static_cast<u32>(read(*d)) : 0;
}

}  // namespace

// Transmit-parameter tables of a port: accessor, field of the port entry.
// clang-format off
#define TOLV_TX_PARAMS_TABLES(X)                                                       \
  X(tolv_config_get_port_serdes_asic_tx_params_tbl, serdes_asic_tx_params_tbl)         \
  X(tolv_config_get_port_serdes_phy_host_tx_params_tbl, serdes_phy_host_tx_params_tbl) \
  X(tolv_config_get_port_serdes_phy_line_tx_params_tbl, serdes_phy_line_tx_params_tbl)
// clang-format on

// Board-wide SerDes switches: accessor, value read from the record b.
// clang-format off
#define TOLV_SERDES_BOARD_VALUES(X)                              \
  X(tolv_config_is_serdes_supported, b.serdes_supported)         \
  X(tolv_config_is_serdes_init_required, b.serdes_init_required) \
  X(tolv_config_get_serdes_profile, b.board_serdes_profile)
// clang-format on

#define TOLV_DEFINE_TX_PARAMS_TABLE(name, field)              \
  const void* name(u32 board, u32 port) {                     \
    const bsp_port_config* p = tolv::port_entry(board, port); \
    return p ? p->field : nullptr;                            \
  }
#define TOLV_DEFINE_SERDES_BOARD_VALUE(name, expr) TOLV_DEFINE_BOARD_VALUE(name, 0, expr)

extern "C" {

TOLV_TX_PARAMS_TABLES(TOLV_DEFINE_TX_PARAMS_TABLE)
TOLV_SERDES_BOARD_VALUES(TOLV_DEFINE_SERDES_BOARD_VALUE)

const void* tolv_config_get_mac_port_serdes_reg_tbl(u32 board, u32 asic, u32 mac, u32 serdes, u32 speed_class,
                                                    u32 mode, u32* port_out) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || !port_out) return nullptr;
  const void* table = nullptr;
  u32 port =
      find_mac_port(*b, asic, mac, serdes, [mode](const bsp_port_config& p) { return p.mode == mode; });
  if (port) {
    *port_out = port;
    table = b->ports[port - 1].serdes_reg_tbl;
  }
  u16 id = tolv::board_id(board);
  if (in_ranges(id, kDefaultTableBoards) && !table) {
    *port_out = 0;
    return b->default_serdes_reg_tbl;
  }
  if (in_ranges(id, kBorrowingBoards) && speed_class == kBorrowSpeedClass && mode == kBorrowMode) {
    // The caller's port number (or the one found) moves on by four; anything
    // that leaves the port range, wrap-around of the word included, starts
    // again at port 1.
    u32 next = *port_out + kBorrowDistance;
    if (next == 0 || next > b->num_ports) next = 1;
    *port_out = next;
    return b->num_ports ? b->ports[next - 1].serdes_reg_tbl : nullptr;
  }
  return table;
}

// Boards outside both ORVEN sets pass over every matching port.
const void* tolv_config_brennov_get_mac_port_serdes_reg_tbl(u32 board, u32 asic, u32 mac, u32 serdes,
                                                            u32 speed_class, u32, u32* port_out) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || b->num_ports == 0 || !port_out) return nullptr;
  u16 id = tolv::board_id(board);
  bool own_unless_4 = in_ranges(id, kOrvenOwnUnlessClass4);
  bool own_for_4_or_7 = in_ranges(id, kOrvenOwnForClass4Or7);
  if (!own_unless_4 && !own_for_4_or_7) return nullptr;
  u32 port = find_mac_port(*b, asic, mac, serdes, [](const bsp_port_config&) { return true; });
  if (!port) return nullptr;
  bool own = own_unless_4 ? speed_class != 4 : (speed_class == 4 || speed_class == 7);
  if (!own) {
    *port_out = 0;
    return b->default_serdes_reg_tbl;
  }
  *port_out = port;
  return b->ports[port - 1].serdes_reg_tbl;
}

const void* tolv_config_get_port_serdes_reg_tbl(u32 board, u32 port) {
  const bsp_board_config* b = tolv::lookup(board);
  const bsp_port_config* p = tolv::port_entry(b, port);
  return p ? port_serdes_table(*b, *p, board, port) : nullptr;
}

u32 tolv_config_get_port_static_ipg(u32 board, u32 port) {
  const bsp_port_config* p = tolv::port_entry(board, port);
  if (!p) return 0;
  if (p->static_ipg) return p->static_ipg;
  return read_group_driver(board, port, [](const bsp_phy_driver_config& d) { return d.static_ipg; });
}

u32 tolv_config_get_port_autoneg_wa(u32 board, u32 port) {
  return read_group_driver(board, port, [](const bsp_phy_driver_config& d) { return d.autoneg_wa; });
}

u32 tolv_config_get_serdes_lane(u32 board, u32 asic, u32 index) {
  return tolv::read_board<u32>(board, 255,
                               [=](const bsp_board_config& b) { return serdes_lane(b, asic, index); });
}

// Lanes are indexed by MAC port here; beyond the port count only the remap
// boards answer, and only while 1G ports are remapped.
u32 tolv_config_mac_port_get_serdes_lane(u32 board, u32 asic, u32 index) {
  return tolv::read_board<u32>(board, 255, [=](const bsp_board_config& b) -> u32 {
    bool beyond_ports = index >= b.num_ports;
    if (beyond_ports && !(in_ranges(tolv::board_id(board), kRemapLaneBoards) && index <= kLastRemapLane &&
                          tolv_config_is_1g_remap_needed()))
      return 255;
    return serdes_lane(b, asic, index);
  });
}

void tolv_config_fill_dev_port_user_data(u32 board, u32, u32** slot) {
  if (!slot) return;
  if (!*slot) *slot = &g_shared_user_data;
  **slot = board_class_code(tolv::board_id(board));
}

// 0 after copying the name; 1 for an unknown device id and for a buffer that
// cannot hold the name.
u32 tolv_serdes_get_lib_str(u32 device_id, u32, u32, char* buf, u32 size) {
  const char* name = name_of(device_id, kSerdesLibraries);
  return name ? copy_name(name, buf, size) : 1;
}

u32 tolv_serdes_get_ver_str(u32 module_id, char* buf, u32 len) {
  const char* name = name_of(module_id, kModuleSerdesTables);
  return name ? copy_name(name, buf, len) : 1;
}

u32 tolv_config_is_ipg_wa_supported(u32 board) {
  return tolv_config_is_orlith_board_id(board) || tolv_config_is_ostrel_board_id(board);
}

const bsp_nif_debug_port_config* tolv_config_get_nif_internal_debug_port_cfg(void) {
  return tolv::current_block(&bsp_board_config::nif_internal_debug_port_cfg, TOLV_MSG_NIF_DEBUG_NO_BSP,
                             TOLV_MSG_NIF_DEBUG_NOT_PRESENT);
}

}  // extern "C"
