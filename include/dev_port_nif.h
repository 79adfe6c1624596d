// Network (NIF) ports of libserdes_VK: the MAC port object (type 0) and the
// NIF SerDes port object (type 1) with their init records, the NUG lane
// control both use, and the OCI port set-up.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "dev_port_nif_cfg.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// MAC record (dev_port_mac_rec): the MAC port object's own fields.
typedef struct dev_port_mac_rec {
  dev_port_obj hdr;
  u32 asic;
  u32 mac_port;  // first NIF MAC port of the port
  u8 core;
  u32 port_kind;  // 2: OCI port
  u32 word5;
  u32 duplex;
  u32 speed;
  u32 port_mode;
  u32 autoneg;
  u8 tx_pause_mode;
  u32 rx_pause_mode;
  u32 max_mtu;
  u32 tx_ipg;
  u32 words13_16[4];
  u32 link_state;
  u32 epf_context;
  u32 prev_port_mode;
  u32 retune_in_progress;
  u8 nug_settings[6];  // FEC enable, receive CRC select, receive preamble select, 3 recorded
  u32 nug_config_flag;
  u32 nug_instance;
  u32 linkup_pending;
  u32 link_poll_count;
} dev_port_mac_rec;

// SerDes record (dev_port_serdes_rec): the SerDes port object's own fields.
typedef struct dev_port_serdes_rec {
  dev_port_obj hdr;
  u32 asic;
  u32 lane;  // first lane: NIF 0 to 11, OCI 12 to 15
  u8 core;
  u32 port_kind;
  u32 port_type;
  u32 word6;
  u32 speed;
  u32 port_mode;
  const void* board_si;  // board SI table stored by command 81
  u32 profile;
  u32 nug_instance;
} dev_port_serdes_rec;

// OCI control request (dev_port_oci_ctl_req): bytes, the unlisted ones unread.
typedef struct dev_port_oci_ctl_req {
  u8 slot;
  u8 oci_enable;
  u8 byte2;
  u8 self_range_end_core0;
  u8 byte4;
  u8 self_range_start_core0;
  u8 byte6;
  u8 rx_merge_enable;
  u8 fwd_source_mac;
  u8 byte9, byte10;
  u8 tx_oci_config;
  u8 core0_port_start;
  u8 core0_port_end;
} dev_port_oci_ctl_req;

// OCI transmit port map: entries of three u16 (unread, NIF port, FIFO).
typedef struct dev_port_oci_portmap_entry {
  u16 unused, nif_port, tx_fifo;
} dev_port_oci_portmap_entry;
typedef struct dev_port_oci_portmap_req {
  u8 count;
  const dev_port_oci_portmap_entry* entries;
} dev_port_oci_portmap_req;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_rec, asic) == 220, "MAC fields follow the port object");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_rec, nug_settings) == 304, "NUG MAC settings");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_mac_rec) == 328, "MAC record");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_serdes_rec) == 264, "SerDes record");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_oci_ctl_req) == 14, "OCI control request");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_oci_portmap_req) == 8, "count, then the entries' word");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_oci_portmap_entry) == 6, "three u16");
#endif

// Objects and their tables.
extern const dev_port_ft dev_port_mac_ft;
extern const dev_port_ft dev_port_serdes_ft;
u32 dev_port_mac_create(void** handle, uintptr_t user);
u32 dev_port_serdes_create(void** handle, uintptr_t user);

// OCI ports.
u32 dev_port_oci_frame_da_sa_get(u32 asic, u32 slot, u64* da, u64* sa);
u32 dev_port_oci_control_config(u32 asic, u32 core, u32 mac_port, const dev_port_oci_ctl_req* req);
u32 dev_port_oci_tx_portmap_set(u32 asic, u32 core, const dev_port_oci_portmap_req* req);

// NUG lane control.
u32 dev_port_nug_start(void* mac);
u32 dev_port_nug_stop(void* mac);
u32 dev_port_nug_drain_port_fifo(void* mac, u32 asic, u32 core, u32 instance, u32 mac_port, u32 fifo,
                                 u32 multi_gig, u32 enable);
u32 dev_port_nug_port_skip_serdes_init(u32 port_mode, u32 mac_port);
u32 dev_port_nug_port_mode(u32 port_mode, u16* nug_mode);
u32 dev_port_nug_assert_kvnr3a_reset(u32 asic, u32 core, u32 port_mode, u32 lane);
u32 dev_port_nug_mac_ipg_get(u32 asic, u32 core, u32 port_mode, u32 lane, u32* ipg);
u32 dev_port_nug_mac_ipg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 ipg);
u32 dev_port_nug_autoneg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 value);
u32 dev_port_nug_sw_speed_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 speed);
u32 dev_port_nug_rx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 enable);
u32 dev_port_nug_tx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 enable);
u32 dev_port_nug_get_oci_cpe_status(u32 asic, u32 core, u32 lane, u32 port_mode, u32* out);
void dev_port_nug_rx_lane_reset_pulse(u32 asic, u32 core, u32 lane, u32 port_mode);

// Link-up polls of an XLAUI NUG stop (1 ms each); receive-tuning polls of
// the current SerDes start.
extern u8 mac_linkup_wait_msec;
extern u32 etp_nif_max_rx_setup_wait;

#ifdef __cplusplus
}
#endif
