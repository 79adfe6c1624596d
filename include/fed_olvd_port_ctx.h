// The host's per-port context as the diagnostics read it: where the port sits
// on its ASIC, the port objects the transceiver library is driven through, and
// how the port is to be tested. The host owns the records; virtual_port_context
// points at them by logical port number.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// The ASIC port object: its MAC port object (the handle of the transceiver
// library's port commands) and its SerDes port object.
typedef struct fed_asic_port_obj {
  void* mac_obj;
  void* serdes_obj;
} fed_asic_port_obj;

// Port kinds the diagnostics tell apart.
enum fed_port_kind {
  FED_PORT_KIND_NO_RX_UPDATE = 4,  // no MAC receive-enable update around a PHY loopback
  FED_PORT_KIND_NO_RX = 7,
};

typedef struct fed_port_ctx {
  u8 lpn;
  u8 asic_num;
  u16 asic_port;
  fed_asic_port_obj* asic_port_obj;  // null when absent
  u32 port_kind;
  char if_name[32];
  void* uplink_module;  // non-null for a port on a FRU uplink module
  u8 mac_port;          // PMA-rate port number
  u8 mac_index;         // MAC enables and loopback
  u16 reserved;
  u32 no_tx_monitor[2];  // either non-zero: the port's transmit counter is not monitored
} fed_port_ctx;

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
#include <cstddef>
static_assert(sizeof(fed_asic_port_obj) == 8);
static_assert(offsetof(fed_port_ctx, asic_port_obj) == 4 && offsetof(fed_port_ctx, port_kind) == 8);
static_assert(offsetof(fed_port_ctx, if_name) == 12 && offsetof(fed_port_ctx, uplink_module) == 44);
static_assert(offsetof(fed_port_ctx, mac_port) == 48 && offsetof(fed_port_ctx, mac_index) == 49);
static_assert(offsetof(fed_port_ctx, no_tx_monitor) == 52 && sizeof(fed_port_ctx) == 60);
#endif
