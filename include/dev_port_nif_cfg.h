// The init records the host hands to the network-port objects of every
// port-object library: the MAC object's 22 words and the SerDes object's 12.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// MAC init record: the host's 22 words (which word fills which field of the
// MAC record is the library's business).
typedef struct dev_port_mac_cfg {
  u32 word[22];
} dev_port_mac_cfg;

// SerDes init record: words 5 and 11 point at the first lane and the profile.
typedef struct dev_port_serdes_cfg {
  u32 port_type;
  u32 asic;
  u32 core;
  u32 port_kind;  // 2: OCI port
  u32 word4;
  const u32* lane;
  u32 word6;
  u32 speed;
  u32 port_mode;
  u32 word9;
  u32 nug_instance;
  const u32* profile;  // null: profile 0
} dev_port_serdes_cfg;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_mac_cfg) == 88, "22 init words");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_serdes_cfg, lane) == 20, "init word 5");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_serdes_cfg, profile) == 44, "init word 11");
#endif

#ifdef __cplusplus
}
#endif
