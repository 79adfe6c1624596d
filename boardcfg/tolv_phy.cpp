// External PHYs: which PHY serves a port (the three PHY slots of a port
// entry), how it is reached (MDIO or I2C), which driver library serves it (the
// board's PHY driver groups, loaded by the host one per group) and the
// driver's capabilities and settings.
#include "safestr.h"
#include "tolv_internal.h"

namespace {

using tolv::IdRange;
using tolv::read_port;

constexpr u32 kKrGroupType = 15;
constexpr u32 kNoGroups = 255;  // the group count of a board without a record

// A value of one of a port's PHY slots; invalid for a slot other than 0, 1, 2.
template <class Read>
u32 read_phy_slot(u32 board, u32 port, u32 slot, u32 invalid, Read read) {
  const bsp_port_config* p = tolv::port_entry(board, port);
  const bsp_phy_slot_config* s = p ? tolv::phy_slot(*p, slot) : nullptr;
  return s ? static_cast<u32>(read(*s)) : invalid;
}

// A field of a slot's PHY management descriptor, only for its access type.
template <class Read>
u32 read_phy_access(u32 board, u32 port, u32 slot, u32 type, Read read) {
  return read_phy_slot(board, port, slot, 255, [&](const bsp_phy_slot_config& s) -> u32 {
    return s.phy_access.access_type == type ? static_cast<u32>(read(s.phy_access)) : 255;
  });
}

// The I2C multiplexer of a slot's PHY: slot 0 inline, slot 1 inline or linked.
template <class Read>
u32 read_phy_mux(u32 board, u32 port, u32 slot, u32 linked, u32 invalid, Read read) {
  if (slot > 1) return invalid;
  return read_phy_slot(board, port, slot, invalid, [&](const bsp_phy_slot_config& s) {
    return tolv::desc_field(s.phy_access, slot == 1 ? linked : 0, BSP_ACCESS_I2C, invalid, read);
  });
}

// Driver `driver` of group `group`, NULL outside the tables.
const bsp_phy_driver_config* driver_entry(u32 board, u32 group, u32 driver) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->phy_driver_groups || group >= b->num_phy_driver_groups) return nullptr;
  const bsp_phy_driver_group& g = b->phy_driver_groups[group];
  if (!g.drivers || driver >= g.num_drivers) return nullptr;
  return &g.drivers[driver];
}

template <class Read>
u32 read_driver(u32 board, u32 group, u32 driver, u32 invalid, Read read) {
  const bsp_phy_driver_config* d = driver_entry(board, group, driver);
  return d ? static_cast<u32>(read(*d)) : invalid;
}

template <class Read>
u32 read_port_driver(u32 board, u32 port, Read read) {
  const bsp_phy_driver_config* d = tolv::port_first_driver(board, port);
  return d ? static_cast<u32>(read(*d)) : 0;
}

const bsp_eee_config* eee_block(u32 board) {
  const bsp_board_config* b = tolv::lookup(board);
  return b ? b->eee : nullptr;
}

// Port modes of the ostrel boards whose primary PHY ports are listed.
struct PrimaryPhyRow {
  u8 mode;
  u8 phy_ports[4];
  u8 count;
};
constexpr PrimaryPhyRow kPrimaryPhyPorts[] = {{13, {0, 3, 4, 7}, 4}, {14, {0, 4}, 2}};

constexpr u16 kBcm84324Boards[] = {787, 789, 791, 793, 795, 797, 814};
constexpr IdRange kMondrelFixPhyLow12[] = {{104, 104}, {106, 106}, {108, 108}, {128, 131}};
constexpr IdRange kOstraAnDisabled[] = {{841, 844}};
constexpr u32 kHostPolarityFruId = 808;
constexpr IdRange kHostPolarityInverted[] = {{8992, 8995},   {9004, 9005},   {9008, 9008},   {17184, 17188},
                                             {17190, 17190}, {17196, 17197}, {17200, 17200}, {29472, 29475},
                                             {29484, 29485}, {29488, 29488}, {34997, 34997}, {39093, 39093},
                                             {43189, 43189}};

// PHY register tables by board, first matching rule wins.
constexpr IdRange kSolvardPhyLow12[] = {{81, 82}, {89, 89}, {114, 114}, {121, 121}, {162, 162}};
constexpr IdRange kNerrickPhyLow12[] = {{80, 80}, {90, 90}, {122, 122}};

}  // namespace

// PHY-slot values: accessor, invalid value, value read from the slot s.
// clang-format off
#define TOLV_PHY_SLOT_VALUES(X)                                                    \
  X(tolv_config_is_port_phy_supported, 0, s.phy_supported != 0)                    \
  X(tolv_config_get_port_serdes_tx_enable, 0, s.serdes_tx_enable != 0)             \
  X(tolv_config_sfp_get_device_power_ctrl, 255, s.device_power_ctrl)               \
  X(tolv_config_get_port_phy_driver_group_type, 255, s.phy_driver_group_type)      \
  X(tolv_config_get_port_phy_driver_index, 255, s.phy_driver_index)                \
  X(tolv_config_is_port_xover_required, 255, s.xover_required)                     \
  X(tolv_config_is_port_polarity_change_required, 255, s.polarity_change_required) \
  X(tolv_config_is_port_ucode_required, 255, s.ucode_required)                     \
  X(tolv_config_is_port_ucode_parallel_download, 255, s.ucode_parallel_download)   \
  X(tolv_config_get_phy_channels, 255, s.phy_channels)                             \
  X(tolv_config_get_phy_group, 255, s.phy_group)                                   \
  X(tolv_config_get_phy_port_num, 255, s.phy_port_num)                             \
  X(tolv_config_get_port_phy_workaround_actions, 15, s.phy_workaround_actions)     \
  X(tolv_config_get_port_phyaccess_type, 255, s.phy_access.access_type)            \
  X(tolv_config_get_port_phyaccess_device_ctrl, 15, s.phy_access.device_ctrl)      \
  X(tolv_config_get_port_phyaccess_device_id, 255, s.phy_access.device_id)
// clang-format on

// PHY management fields: accessor, access type required, value read from the
// descriptor d.
// clang-format off
#define TOLV_PHY_ACCESS_FIELDS(X)                                             \
  X(tolv_config_get_phy_i2c_bus, BSP_ACCESS_I2C, d.i2c_bus)                   \
  X(tolv_config_get_phy_i2c_channel, BSP_ACCESS_I2C, d.i2c_channel)           \
  X(tolv_config_get_phy_i2c_addr, BSP_ACCESS_I2C, d.i2c_addr & 0xFF)          \
  X(tolv_config_get_phy_mdio_port, BSP_ACCESS_MDIO, d.mdio_port)              \
  X(tolv_config_get_phy_mdio_clause, BSP_ACCESS_MDIO, d.mdio_clause)          \
  X(tolv_config_get_phy_mdio_address, BSP_ACCESS_MDIO, d.mdio_address & 0xFF) \
  X(tolv_config_get_phy_mdio_offset, BSP_ACCESS_MDIO, d.mdio_offset)
// clang-format on

// I2C multiplexer fields (slots 0 and 1): accessor, invalid value, value read
// from the descriptor d.
// clang-format off
#define TOLV_PHY_MUX_FIELDS(X)                               \
  X(tolv_config_get_phy_i2c_is_mux, 0, d.mux != 0)           \
  X(tolv_config_get_phy_i2c_mux_channel, 255, d.mux_channel) \
  X(tolv_config_get_phy_i2c_mux_addr, 255, d.mux_addr & 0xFF)
// clang-format on

// Slot-0 values: accessor, invalid value, value read from slot 0 s.
// clang-format off
#define TOLV_PHY_SLOT0_VALUES(X)                                         \
  X(tolv_config_get_phynum, 255, s.phynum)                               \
  X(tolv_config_get_phy_serdes_index, 255, s.phy_serdes_index)           \
  X(tolv_config_get_phy_serdes_mode_index, 255, s.phy_serdes_mode_index) \
  X(tolv_config_get_phy_serdes_master, 255, s.phy_serdes_master)         \
  X(tolv_config_is_phynum_supported, 0, s.phynum_supported)              \
  X(tolv_config_is_kr_port, 0, s.phy_driver_group_type == kKrGroupType)
// clang-format on

// Driver values (group index, driver index): accessor, invalid value, value
// read from the driver entry d.
// clang-format off
#define TOLV_PHY_DRIVER_VALUES(X)                                                \
  X(tolv_config_get_phy_gen_type, 0, d.gen_type)                                 \
  X(tolv_config_get_phy_driver_phy_mode, 13, d.phy_mode)                         \
  X(tolv_config_get_phy_driver_id1, 255, d.id1)                                  \
  X(tolv_config_get_phy_driver_id2, 255, d.id2)                                  \
  X(tolv_config_get_phy_driver_mod_type, 255, d.mod_type)                        \
  X(tolv_config_phy_driver_is_unload_required, 255, d.unload_required)           \
  X(tolv_config_get_phy_driver_duplex_capability, 255, d.duplex_capability)      \
  X(tolv_config_get_phy_driver_mdix_capability, 255, d.mdix_capability)          \
  X(tolv_config_get_phy_driver_speed_capability, 255, d.speed_capability)        \
  X(tolv_config_get_phy_driver_is_macsec_capable, 0, d.macsec_capable)           \
  X(tolv_config_get_phy_driver_is_eee_capable, 0, d.eee_capable)                 \
  X(tolv_config_get_phy_driver_is_downshift_capable, 0, d.downshift_capable)     \
  X(tolv_config_get_phy_driver_is_autonegmode_capable, 0, d.autonegmode_capable) \
  X(tolv_config_get_phy_driver_asic_eee_mode, 0, d.asic_eee_mode)                \
  X(tolv_config_get_phy_driver_phy_eee_mode, 0, d.phy_eee_mode)                  \
  X(tolv_config_get_phy_driver_is_mac_autoneg, 0, d.is_mac_autoneg)              \
  X(tolv_config_get_phy_driver_is_tbi_mode, 0, d.is_tbi_mode)                    \
  X(tolv_config_get_phy_driver_serdes_mode, 255, d.serdes_mode)
// clang-format on

// Facts of the driver that serves a port (driver entry 0 of its group):
// accessor, value read from the driver entry d; 0 when there is none.
// clang-format off
#define TOLV_PORT_DRIVER_VALUES(X)                                   \
  X(tolv_config_get_port_eee_capable, d.eee_capable)                 \
  X(tolv_config_get_port_asic_eee_mode, d.asic_eee_mode)             \
  X(tolv_config_get_port_autonegmode_capable, d.autonegmode_capable) \
  X(tolv_config_get_port_downshift_capable, d.downshift_capable)     \
  X(tolv_config_is_phy_driver_ucode_start_from_phyaddr_zero, d.ucode_start_from_phyaddr_zero)
// clang-format on

// Board-wide PHY settings: accessor, value read from the record b.
// clang-format off
#define TOLV_PHY_BOARD_VALUES(X)                                   \
  X(tolv_config_is_autonegmode_supported, b.autonegmode_supported) \
  X(tolv_config_is_downshift_supported, b.downshift_supported)
// clang-format on

#define TOLV_DEFINE_PHY_SLOT_VALUE(name, invalid, expr)                             \
  u32 name(u32 board, u32 port, u32 slot) {                                         \
    return read_phy_slot(board, port, slot, invalid,                                \
                         [](const bsp_phy_slot_config& s) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PHY_ACCESS_FIELD(name, type, expr)                               \
  u32 name(u32 board, u32 port, u32 slot) {                                          \
    return read_phy_access(board, port, slot, type,                                  \
                           [](const device_access_desc& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PHY_MUX_FIELD(name, invalid, expr)                            \
  u32 name(u32 board, u32 port, u32 slot, u32 linked) {                           \
    return read_phy_mux(board, port, slot, linked, invalid,                       \
                        [](const device_access_desc& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PHY_SLOT0_VALUE(name, invalid, expr)                                                     \
  u32 name(u32 board, u32 port) {                                                                            \
    return read_phy_slot(board, port, 0, invalid, [](const bsp_phy_slot_config& s) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PHY_DRIVER_VALUE(name, invalid, expr)                           \
  u32 name(u32 board, u32 group, u32 driver) {                                      \
    return read_driver(board, group, driver, invalid,                               \
                       [](const bsp_phy_driver_config& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PORT_DRIVER_VALUE(name, expr)                                                     \
  u32 name(u32 board, u32 port) {                                                                     \
    return read_port_driver(board, port, [](const bsp_phy_driver_config& d) -> u32 { return expr; }); \
  }
#define TOLV_DEFINE_PHY_BOARD_VALUE(name, expr) TOLV_DEFINE_BOARD_VALUE(name, 0, expr)

// Driver group of a port: the first group (by index) whose type is the type
// of the port's PHY slot 0, read through the group-type accessor so that a
// board without a group table traces as it does for any caller.
const bsp_phy_driver_config* tolv::port_first_driver(u32 board, u32 port) {
  const bsp_port_config* p = port_entry(board, port);
  if (!p) return nullptr;
  u32 type = p->phy_slot_0.phy_driver_group_type;
  u32 count = tolv_config_get_phy_driver_group_count(board);
  if (count == kNoGroups) return nullptr;
  u32 group = 0;
  while (group < count && tolv_config_get_phy_driver_group_type(board, group) != type) ++group;
  return driver_entry(board, group, 0);
}

extern "C" {

TOLV_PHY_SLOT_VALUES(TOLV_DEFINE_PHY_SLOT_VALUE)
TOLV_PHY_ACCESS_FIELDS(TOLV_DEFINE_PHY_ACCESS_FIELD)
TOLV_PHY_MUX_FIELDS(TOLV_DEFINE_PHY_MUX_FIELD)
TOLV_PHY_SLOT0_VALUES(TOLV_DEFINE_PHY_SLOT0_VALUE)
TOLV_PHY_DRIVER_VALUES(TOLV_DEFINE_PHY_DRIVER_VALUE)
TOLV_PORT_DRIVER_VALUES(TOLV_DEFINE_PORT_DRIVER_VALUE)
TOLV_PHY_BOARD_VALUES(TOLV_DEFINE_PHY_BOARD_VALUE)

// On brenn boards the record is taken straight from the board-support arrays.
u32 tolv_config_is_port_phy_direct_drive(u32 board, u32 port, u32 slot) {
  const bsp_board_config* b = tolv_config_is_brenn_board_id(board)
                                  ? tolv::scan_bsp_arrays(tolv::board_id(board))
                                  : tolv::lookup(board);
  const bsp_port_config* p = tolv::port_entry(b, port);
  const bsp_phy_slot_config* s = p ? tolv::phy_slot(*p, slot) : nullptr;
  return s && s->direct_drive;
}

u32 tolv_config_get_qsa_phy_port_num(u32 board, u32 port, u32 slot) {
  if (slot != 0) return 255;
  return read_phy_slot(board, port, 0, 255,
                       [](const bsp_phy_slot_config& s) -> u32 { return s.qsa_phy_port_num; });
}

// An unknown board answers 255, an unknown port of a known board 0.
u32 tolv_config_get_phy_pin_cfg_flags(u32 board, u32 port) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports) return 255;
  const bsp_port_config* p = tolv::port_entry(b, port);
  return p ? p->phy_slot_0.phy_pin_cfg_flags : 0;
}

u32 tolv_config_get_interrupt_gpio(u32 board, u32 port) {
  return read_port<u32>(board, port, 255,
                        [](const bsp_port_config& p) -> u32 { return p.interrupt.gpio_port; });
}

u32 tolv_config_get_port_txempha_grp(u32 board, u32 port) {
  return read_port<u32>(board, port, 0, [](const bsp_port_config& p) -> u32 { return p.txempha_grp; });
}

// Out-parameters the caller leaves NULL are not written.
u32 tolv_config_get_asic_gpio_data(u32 board, u32 port, u8* a, u8* c, u8* d) {
  const bsp_port_config* p = tolv::port_entry(board, port);
  if (!p || !p->asic_gpio_valid) return 255;
  if (a) *a = p->asic_gpio_a;
  if (c) *c = p->asic_gpio_c;
  if (d) *d = p->asic_gpio_d;
  return p->asic_gpio_b;
}

u32 tolv_config_is_primary_phy(u32 board, u32 port) {
  if (!tolv::lookup(board) || !tolv_config_is_ostrel_board_id(board)) return 0;
  u32 mode = tolv_config_get_port_mode(board, port);
  u32 phy_port = tolv_config_get_phy_port_num(board, port, 0);
  for (const PrimaryPhyRow& row : kPrimaryPhyPorts) {
    if (row.mode != mode) continue;
    for (u32 i = 0; i < row.count; ++i)
      if (row.phy_ports[i] == phy_port) return 1;
    return 0;
  }
  return 0;
}

// The MDIO address of the port that is port 0 of the same PHY package.
u32 tolv_get_first_ports_phy_addr(u32 board, u32 port, u32* addr) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) {
    if (addr) *addr = 0;
    return 0;
  }
  const bsp_port_config* self = tolv::port_entry(b, port);
  if (!self || !addr) return 0;
  const bsp_phy_slot_config& mine = self->phy_slot_0;
  for (u32 n = 1; n <= b->num_ports; ++n) {
    const bsp_phy_slot_config& s = b->ports[n - 1].phy_slot_0;
    if (s.phynum == mine.phynum && s.phy_driver_group_type == mine.phy_driver_group_type &&
        s.phy_port_num == 0) {
      *addr = s.phy_access.mdio_address;
      return 1;
    }
  }
  return 0;
}

// The caller provides room for num_ports bytes.
u32 tolv_config_get_phy_group_lpn_list(u32 board, u32 group, u32 slot, u8* list) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->ports || slot > 2 || !list) return 0;
  u32 listed = 0;
  for (u32 n = 1; n <= b->num_ports; ++n) {
    u8 g = tolv::phy_slot(b->ports[n - 1], slot)->phy_group;
    if (g == 255) return 0;
    if (g == group) list[listed++] = static_cast<u8>(n);
  }
  return 1;
}

// ---- Driver groups --------------------------------------------------------------------

u32 tolv_config_get_phy_driver_group_count(u32 board) {
  return tolv::read_board<u32>(board, kNoGroups,
                               [](const bsp_board_config& b) -> u32 { return b.num_phy_driver_groups; });
}

u32 tolv_config_get_phy_driver_group_type(u32 board, u32 group) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->phy_driver_groups) {
    tolv::trace(TOLV_MSG_PHY_GROUP_NO_BSP, VTLOG_ERROR, tolv::board_id(board));
    return 255;
  }
  if (group >= b->num_phy_driver_groups) {
    tolv::trace(TOLV_MSG_PHY_GROUP_BAD_INDEX, VTLOG_ERROR, group, b->num_phy_driver_groups);
    return 255;
  }
  return b->phy_driver_groups[group].group_type;
}

u32 tolv_config_get_num_phy_drivers_in_group(u32 board, u32 group) {
  const bsp_board_config* b = tolv::lookup(board);
  if (!b || !b->phy_driver_groups || group >= b->num_phy_driver_groups) return 255;
  return b->phy_driver_groups[group].num_drivers;
}

const char* tolv_config_get_phy_driver_path(u32 board, u32 group, u32 driver) {
  const bsp_phy_driver_config* d = driver_entry(board, group, driver);
  return d ? d->path : nullptr;
}

// The group is chosen by its type, not by its index.
u32 tolv_config_get_phy_mdio_param(u32 board, u32 group_type, u32 driver) {
  const bsp_board_config* b = tolv::lookup(board);
  for (u32 g = 0; b && b->phy_driver_groups && g < b->num_phy_driver_groups; ++g) {
    const bsp_phy_driver_group& group = b->phy_driver_groups[g];
    if (group.group_type != group_type) continue;
    return group.drivers && driver < group.num_drivers ? group.drivers[driver].mdio_param : 0;
  }
  return 0;
}

// ---- Board-wide settings and board classes ----------------------------------------------

u32 tolv_config_get_phy_eee_mode(u32 board) {
  const bsp_eee_config* e = eee_block(board);
  return e ? e->phy_eee_mode : 0;
}

u32 tolv_config_is_asic_eee_supported(u32 board) {
  const bsp_eee_config* e = eee_block(board);
  return e && e->asic_eee_mode == 1 && e->phy_eee_mode == 2;
}

u32 tolv_config_is_brenn_board_with_bcm84324_phy(u32 board) {
  return tolv::is_one_of(tolv::board_id(board), kBcm84324Boards);
}

u32 tolv_config_is_mondrel_fix_phy_board_id(u32 board) {
  return tolv::in_ranges(static_cast<u16>(board & 0xFFF), kMondrelFixPhyLow12);
}

u32 tolv_config_is_ostra_an_disabled_board_id(u32 board) {
  return tolv::in_ranges(tolv::board_id(board), kOstraAnDisabled);
}

u32 tolv_config_is_phy_host_polarity_inverted(u32 board, u32 fru_id) {
  return fru_id == kHostPolarityFruId && tolv::in_ranges(tolv::board_id(board), kHostPolarityInverted);
}

u32 tolv_phy_get_ver_str(u32 board, char* buf, u32 size) {
  u16 low12 = static_cast<u16>(board & 0xFFF);
  const char* table = nullptr;
  if (tolv::in_ranges(low12, kSolvardPhyLow12))
    table = "phy_solvard_ver_1";
  else if (tolv_config_is_telvin_board_id(board))
    table = "phy_telvin_ver_1";
  else if ((board & 0xFFC) == 128)
    table = "phy_mondrel_ver_1";
  else if (tolv::in_ranges(low12, kNerrickPhyLow12))
    table = "phy_nerrick_ver_1";
  if (table) strcpy_s(buf, size, table);
  return 1;
}

}  // extern "C"
