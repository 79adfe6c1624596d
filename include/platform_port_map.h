// The platform's port-map entry of one front-panel port: where the port sits
// in the ASIC. The platform API owns the entries; callers only read them.
#pragma once
#include <stddef.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct platform_port_map {
  u16 asic;   // ASIC of the port
  u16 slice;  // ASIC slice of the port
  u8 reserved0[2];
  u8 core;         // ASIC core of the port
  u8 mac_context;  // MAC context of the port's loopback and EPF status
  u8 reserved1[6];
  u8 mac;  // MAC of the port
  u8 reserved2[13];
  u8 standby_capable;  // non-zero: the port can be looped from a standby supervisor
  u8 reserved3[3];
} platform_port_map;

#ifdef __cplusplus
}
static_assert(sizeof(platform_port_map) == 32 && offsetof(platform_port_map, slice) == 2 &&
              offsetof(platform_port_map, core) == 6 && offsetof(platform_port_map, mac_context) == 7 &&
              offsetof(platform_port_map, mac) == 14 && offsetof(platform_port_map, standby_capable) == 28);
#endif
