// Records of the virtual-switch configuration that the host and the
// board-support side read from libvswport's exported data. Kept free of
// libxml2 so the 32-bit layout can be checked with any target compiler.
#pragma once
#include <stddef.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  VSWITCH_SERIAL_LEN = 12,    // product serial number field, NUL included
  VSWITCH_PREFIX_LEN = 24,    // interface-name prefix field, NUL included
  VSWITCH_ETH_NAME_LEN = 32,  // Linux interface name field, NUL included
  VSWITCH_PATH_LEN = 256,     // path buffer of the initialisation
  VSWITCH_NUM_CFG_LOCS = 5,   // /cdrom locations searched before the default
  VSWITCH_DEFAULT_PORTS = 8,  // port count when the file gives none
  VSOLLEX_NUM_PORT_ENTRIES = 256,
  VSOLLEX_BUILTIN_PORTS = 8,
  VSWITCH_EINVAL = 22,       // content error of the file
  VSWITCH_SPEED_TENGIG = 8,  // speed code of a TenGigabitEthernet prefix
};

// One port of the file, indexed by LPN (0 to the port count).
typedef struct vswitch_port_cfg {
  char linux_eth_name[VSWITCH_ETH_NAME_LEN];
  u32 asic_id;
  u32 asic_slice;
  u32 asic_ifg;
  s32 serdes_first_id;  // -1: not given
  s32 serdes_last_id;   // -1: not given
} vswitch_port_cfg;

typedef struct vswitch_cfg {
  u32 board_id;
  char prod_serial_number[VSWITCH_SERIAL_LEN];
  u32 num_ports;
  char intf_name_prefix[VSWITCH_PREFIX_LEN];
  vswitch_port_cfg* ports;  // num_ports + 1 records once "port_count" was read
} vswitch_cfg;

#ifdef __cplusplus
}
#define VSWITCH_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
#else
#define VSWITCH_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif

// Read by the host and the board-support side: the 32-bit layout is fixed.
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || sizeof(vswitch_port_cfg) == 52, "vswitch_port_cfg size");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_port_cfg, asic_id) == 32,
                      "vswitch_port_cfg.asic_id");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_port_cfg, asic_slice) == 36,
                      "vswitch_port_cfg.asic_slice");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_port_cfg, asic_ifg) == 40,
                      "vswitch_port_cfg.asic_ifg");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_port_cfg, serdes_first_id) == 44,
                      "vswitch_port_cfg.serdes_first_id");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_port_cfg, serdes_last_id) == 48,
                      "vswitch_port_cfg.serdes_last_id");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || sizeof(vswitch_cfg) == 48, "vswitch_cfg size");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_cfg, prod_serial_number) == 4,
                      "vswitch_cfg.prod_serial_number");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_cfg, num_ports) == 16, "vswitch_cfg.num_ports");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_cfg, intf_name_prefix) == 20,
                      "vswitch_cfg.intf_name_prefix");
VSWITCH_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(vswitch_cfg, ports) == 44, "vswitch_cfg.ports");
#undef VSWITCH_LAYOUT_ASSERT
