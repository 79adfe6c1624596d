// Building blocks of the stand-in board-support libraries: small constructors
// for descriptors and port entries, and the boards every library carries.
#pragma once
#include <cstring>
#include <iterator>

#include "bsp_board_config.h"
#include "zemra_types.h"

namespace bsp {

// ASIC type codes of the boards here: VN has its own row in the board
// configuration's type table; VK and ORVEN are newer members whose device id
// the host reads from the hardware.
constexpr u8 kAsicTypeVn = 11;
constexpr u8 kAsicTypeVk = 14;
constexpr u8 kAsicTypeOrven = 15;

// Host port-mode codes used by the boards.
constexpr u32 kModeQsgmii = 5;
constexpr u32 kModeSgmii = 8;
constexpr u32 kModeXfi = 10;

// Board ids.
constexpr u16 kVk48BoardId = 37;      // 48 x 1G copper, 4 x 10G uplinks, stacking
constexpr u16 kVk24BoardId = 827;     // 24 x 1G copper, 4 x 10G uplinks, stacking
constexpr u16 kOrvenBoardId = 128;    // 3 QSFP cages broken out into 10 x 10G
constexpr u16 kVnBoardId = 12;        // 8 x 1G copper, 4 x 10G uplinks
constexpr u16 kTestBoardId = 0x8010;  // small lab board of the test table
constexpr u16 kCosimBoardIdA = 0xF003;
constexpr u16 kCosimBoardIdB = 0xF004;

template <size_t N>
void set_text(char (&dst)[N], const char* text) {
  std::strncpy(dst, text, N - 1);
  dst[N - 1] = '\0';
}

inline device_access_desc i2c_desc(u8 bus, u16 addr) {
  device_access_desc d{};
  d.access_type = BSP_ACCESS_I2C;
  d.i2c_bus = bus;
  d.i2c_addr = addr;
  return d;
}

inline device_access_desc gpio_desc(u8 ioexp_addr, u8 port, u8 channel) {
  device_access_desc d{};
  d.access_type = BSP_ACCESS_GPIO;
  d.device_address = ioexp_addr;
  d.gpio_port = port;
  d.ioexp_channel = channel;
  return d;
}

inline device_access_desc mdio_desc(u8 mdio_port, u32 address) {
  device_access_desc d{};
  d.access_type = BSP_ACCESS_MDIO;
  d.mdio_port = mdio_port;
  d.mdio_clause = 22;
  d.mdio_address = address;
  return d;
}

// A slot with no PHY behind it.
inline bsp_phy_slot_config empty_phy_slot() {
  bsp_phy_slot_config s{};
  s.phy_driver_group_type = 255;
  s.phy_group = 255;
  return s;
}

// Where a port sits on the ASIC.
struct PortPlace {
  u8 lpn;
  u8 asic;
  u8 asic_port;
  u8 mac;
  u8 serdes;
  u8 nug;
};

// Fields every port entry shares.
inline bsp_port_config base_port(const PortPlace& at) {
  bsp_port_config p{};
  p.lpn = at.lpn;
  p.port_field_id = 1;
  p.asic_num = at.asic;
  p.asic_port_num = at.asic_port;
  p.nif = 1;
  p.nif_mac_idx = at.mac;
  p.serdes_idx = at.serdes;
  p.last_serdes_idx = at.serdes;
  p.nug_idx = at.nug;
  p.link_detect = 1;
  p.phy_slot_0 = empty_phy_slot();
  p.phy_slot_1 = empty_phy_slot();
  p.phy_slot_2 = empty_phy_slot();
  p.mac_autoneg_mode = 1;  // stored plus one: mode 0
  p.default_led_offset = static_cast<u8>(at.lpn - 1);
  p.qsfp_master_port = 255;
  p.qsfp_break_master_port = 0;
  p.swap_master_port = 255;
  p.bc_fru_index = 255;
  p.slave_fru_id = 0;
  return p;
}

// Copper downlink behind an octal PHY on an MDIO bus.
inline bsp_port_config copper_port(const PortPlace& at, u32 mode, u8 phy_group, u8 phy_port) {
  bsp_port_config p = base_port(at);
  p.speed = BSP_PORT_SPEED_1GB;
  p.mode = mode;
  p.poe_port = at.lpn;
  p.downlink = 1;
  p.intf_id = at.lpn;
  set_text(p.def_desc, "10/100/1000BaseTX");
  p.interrupt = gpio_desc(0x20, static_cast<u8>(at.lpn - 1), phy_group);
  p.phy_slot_0.phy_supported = 1;
  p.phy_slot_0.phy_driver_group_type = 1;
  p.phy_slot_0.phy_channels = 8;
  p.phy_slot_0.phy_group = phy_group;
  p.phy_slot_0.phynum = phy_group;
  p.phy_slot_0.phynum_supported = 1;
  p.phy_slot_0.phy_port_num = phy_port;
  p.phy_slot_0.phy_access = mdio_desc(0, static_cast<u32>(phy_group * 8 + phy_port));
  return p;
}

// 10G pluggable port driven straight from the ASIC SerDes.
inline bsp_port_config sfp_port(const PortPlace& at, u8 i2c_bus, u8 intf, u32 downlink) {
  bsp_port_config p = base_port(at);
  p.speed = BSP_PORT_SPEED_10GB;
  p.mode = kModeXfi;
  p.pluggable = 1;
  p.downlink = downlink;
  p.module_id = downlink ? 0 : 1;
  p.intf_id = intf;
  set_text(p.def_desc, "SFP+ 10GBase");
  p.sfp_detection = gpio_desc(0x21, intf, 0);
  p.sfp_eeprom = i2c_desc(i2c_bus, 0x50);
  p.sfp_dom = i2c_desc(i2c_bus, 0x51);
  p.sfp_tx_enable = gpio_desc(0x21, intf, 1);
  p.sfp_rx_los = gpio_desc(0x21, intf, 2);
  p.sfp_tx_fault = gpio_desc(0x21, intf, 3);
  p.phy_slot_0.direct_drive = 1;
  p.phy_slot_0.serdes_tx_enable = 1;
  p.macsec_sup = 1;
  return p;
}

// Board-wide fields every board shares.
inline bsp_board_config base_board(u16 id, const char* model, u8 num_ports, bsp_port_config* ports) {
  bsp_board_config b{};
  b.board_id = id;
  b.major_revision = 1;
  b.minor_revision = 0;
  b.board_version = 2;
  b.board_priority = 1;
  set_text(b.model_string, model);
  set_text(b.cpu_string, "ARMv8");
  b.num_asics = 1;
  b.asic_vmemlen = 0x20000000;
  set_text(b.asic_cfg_loc, "/usr/lykos/conf/asic");
  b.num_ports = num_ports;
  b.ports = ports;
  set_text(b.asic_ip_driver_path, "/dev/zmra_intrpt");
  set_text(b.sys_fpga_drv_path, "NULL");
  set_text(b.misc_drv_path, "/dev/misc_fpga");
  b.max_switches_in_stack = 1;
  b.default_socket_queue_depth = 64;
  b.critical_socket_queue_depth = 256;
  return b;
}

inline bsp_board_config end_record() {
  bsp_board_config b{};
  b.board_id = BSP_BOARD_ID_END;
  return b;
}

// PHY driver group types the boards' PHY slots name (each board's group table
// maps them to its own driver libraries).
constexpr u32 kGroupCopper = 1;

struct PhyGroups {
  const bsp_phy_driver_group* table;
  u8 count;
};
// Octal copper PHYs of the VK boards and the lab boards.
PhyGroups octal_copper_phy_groups();
// Quad copper PHYs of the VN board.
PhyGroups quad_copper_phy_groups();

// Stack families of the SNMP architecture OIDs (the board configuration
// names them), and the OIDs themselves.
enum StackFamily : u32 {
  kStackVk48 = 1,
  kStackVk24 = 2,
  kStackOrven = 3,
  kStackVn = 4,
  kStackOstra = 5,
  kStackBrenn1 = 6,
  kStackBrenn2 = 7,
};
constexpr u32 kSnmpOidLen = 9;
// Architecture OID of a stack family; board OID of a board id.
const u32* snmp_architecture_oid(StackFamily family);
const u32* snmp_board_oid(u16 board_id);
// Fills the SNMP identity of a board.
void set_snmp(bsp_board_config& b, StackFamily family);

// SerDes register and transmit-parameter tables: their layout belongs to the
// port-object libraries, so the boards hand out opaque blocks.
struct SerdesBlock {
  alignas(4) u8 bytes[32];
};

// The boards of the stand-in libraries (each in its own source file).
bsp_board_config vk48_board();
bsp_board_config vk48_halden_board();
bsp_board_config vk24_board();
bsp_board_config orven_board();
bsp_board_config vn_board();
bsp_board_config test_board();
bsp_board_config cosim_board(u16 id);
// The VK board's environment, LED, PoE, ASIC resource and settings blocks.
void add_vk48_platform_blocks(bsp_board_config& b);
// The VK board's stack interface (entries, FEC cores, cable and SerDes tables).
void add_vk48_stack(bsp_board_config& b);
// The two-RAC stack interface of the ORVEN and VN boards (no FEC cores).
void add_two_rac_stack(bsp_board_config& b);
// A board of one of the family libraries: the VK 48-port layout under the
// family's id and model.
bsp_board_config family_board(u16 id, const char* model, StackFamily family);

// PTP line-card descriptors, terminator included.
ptp_lc_desc* ptp_line_cards(u32* count);

}  // namespace bsp
