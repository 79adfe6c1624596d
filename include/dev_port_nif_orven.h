// Network ports of libserdes_ORVEN: the MAC port object (type 0) and the NIF
// SerDes port object (type 1) with the records they keep, and the NUG port
// operations their start, stop and commands use. The init records are the
// common ones (dev_port_nif_cfg.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "dev_port_nif_cfg.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// What the port-object head's identity words hold for a MAC object.
enum {
  ORVEN_MAC_ASIC = 0,
  ORVEN_MAC_PORT = 1,       // NUG ports: NUG instance in bits 5-12, MAC index in bits 0-4
  ORVEN_MAC_CORE = 2,       // low byte
  ORVEN_MAC_INTF_TYPE = 3,  // 2: OCI-interface port
  ORVEN_MAC_DUPLEX = 4,
  ORVEN_MAC_SPEED = 5,
  ORVEN_MAC_MODE = 6,
};

// MAC record: the head (its identity words as above), then the MAC's own fields.
typedef struct dev_port_orven_mac_rec {
  dev_port_obj hdr;
  u32 autoneg;
  u8 pause_tx;
  u32 rx_pause_mode;
  u32 mtu;
  u32 ipg;
  u32 link_state;
  u32 epf_context;
  u8 fec_flag;  // always 0
  u8 rx_cfg_a;  // NUG receive CRC select
  u8 rx_cfg_b;  // NUG receive preamble select
  u32 nug_cfg_skip;
  u32 nug_index;
} dev_port_orven_mac_rec;

// What the identity words hold for a SerDes object.
enum {
  ORVEN_SERDES_ASIC = 0,
  ORVEN_SERDES_LANE = 1,  // NUG instance in bits 3-10, lane in the NUG in bits 0-2
  ORVEN_SERDES_CORE = 2,  // low byte
  ORVEN_SERDES_MODE = 3,
};

// SerDes record: the head, then the board's SerDes profile and the NUG instance.
typedef struct dev_port_orven_serdes_rec {
  dev_port_obj hdr;
  u32 serdes_profile;
  u32 nug_index;
} dev_port_orven_serdes_rec;

// Register request of SerDes commands 194 and 195.
typedef struct dev_port_serdes_reg_arg {
  u32 reg;
  u32* value;
} dev_port_serdes_reg_arg;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, hdr.ident) == 180, "asic, mac_port, core, ... mode");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, autoneg) == 220, "own fields follow the head");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, pause_tx) == 224, "pause_tx");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, rx_pause_mode) == 228, "rx_pause_mode");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, epf_context) == 244, "epf_context");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, fec_flag) == 248, "fec_flag");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, rx_cfg_b) == 250, "rx_cfg_b");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, nug_cfg_skip) == 252, "nug_cfg_skip");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_mac_rec, nug_index) == 256, "nug_index");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_orven_mac_rec) == 260, "MAC record");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_orven_serdes_rec, serdes_profile) == 220, "profile follows the head");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_orven_serdes_rec) == 228, "SerDes record");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_serdes_reg_arg) == 8, "register, value pointer");
#endif

// Objects and their tables.
extern const dev_port_ft dev_port_mac_ft;
extern const dev_port_ft dev_port_serdes_ft;
u32 dev_port_mac_create(void** handle, uintptr_t user);
u32 dev_port_serdes_create(void** handle, uintptr_t user);

// NUG port operations (port statuses, but the drain's driver status).
u32 dev_port_nug_start(void* mac);
u32 dev_port_nug_stop(void* mac);
u32 dev_port_nug_drain_port_fifo(u32 asic, u32 core, u32 tla, u32 mac_port, u32 epf_context, u32 kvrn,
                                 u32 start);
u32 dev_port_nug_port_skip_serdes_init(u32 port_mode, u32 mac_port);
u32 dev_port_nug_port_mode(u32 port_mode, u16* nug_mode);
u32 dev_port_nug_assert_kvnr3a_reset(u32 asic, u32 core, u32 port_mode, u32 lane);
u32 dev_port_nug_mac_ipg_get(u32 asic, u32 core, u32 port_mode, u32 lane, u32* ipg);
u32 dev_port_nug_mac_ipg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 ipg);
u32 dev_port_nug_autoneg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 an);
u32 dev_port_nug_sw_speed_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 speed);
u32 dev_port_nug_rx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 on);
u32 dev_port_nug_tx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 on);

#ifdef __cplusplus
}
#endif
