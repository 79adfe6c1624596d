// Virtual-port configuration: the virtual-switch port file ("vswitch.xml") and
// the port table of the virtual board. The host process and the board-support
// side bind these names from libvswport.
#pragma once
#include <libxml/tree.h>

#include "bsp_port_config.h"
#include "vswitch_records.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

extern vswitch_cfg g_vswitch;
// Port n + 1 of the virtual board is entry n; entries 0 to 7 are built in.
extern bsp_port_config vsollex_port_config[VSOLLEX_NUM_PORT_ENTRIES];
extern u32 g_max_ports;
extern u16 vswitch_vtlog_id;

extern const char* VSWITCH_CFG_FILE_LOC[VSWITCH_NUM_CFG_LOCS];
extern const char* VSWITCH_DEF_CFG_FILE;

extern const char* VCFG_BOARD_ID;
extern const char* VCFG_NUM_PORTS;
extern const char* VCFG_SERIAL_NUM;
extern const char* VCFG_INTF_NAME_PREFIX;
extern const char* VCFG_PORT_DATA;
extern const char* VCFG_PORT_LPN;

// Reads the file and extends vsollex_port_config, once per process. Ends the
// process when no file can be read or the file is not XML.
u32 vswitch_init_vport_cfg(void);
const char* find_vswitch_xml(void);
u32 parse_vport_config(const char* path);
u32 parse_port_cfg(u32 num_ports, xmlNodePtr node, u32 lpn);

char* vswitch_get_serial_number(char* buf, u32 size);
u32 vswitch_get_asic_slice(u32 lpn);
u32 vswitch_get_asic_ifg(u32 lpn);
u32 vswitch_get_port_config_num_ports(void);
u32 vswitch_get_port_speed(u16* speed);
u32 vswitch_is_vdarnel(u32 board_id);
int vcfg_vtlog_mod_register(void);

// Element readers: 1 when the node had a usable value, else 0 (the output is
// then left alone). get_str_val writes at most VSWITCH_ETH_NAME_LEN bytes.
u32 get_str_val(xmlNodePtr node, char* dst);
u32 get_number_val(xmlNodePtr node, s32* out);
u32 get_number_property(xmlNodePtr node, const char* name, s32* out);

#ifdef __cplusplus
}
#endif
