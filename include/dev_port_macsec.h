// Records the host hands to the MACsec port object (type 16) and the MACsec
// functions the port-object library exports. A direction flag is 1 for
// ingress, 0 for egress.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Configuration record given to dev_port_init.
typedef struct dev_port_macsec_cfg {
  u32 unused;
  u32 kept0;
  u32 kept1;
  u32 core;  // low byte used
  u32 asic;  // low byte used
} dev_port_macsec_cfg;

// Port configuration (command 0).
enum {
  DEV_PORT_MACSEC_VALIDATE_CHECK = 0x1,
  DEV_PORT_MACSEC_REPLAY_PROTECT = 0x2,
  DEV_PORT_MACSEC_VALIDATE_STRICT = 0x4,
};
typedef struct dev_port_macsec_port_req {
  u8 flags;
  u8 unused[3];
  u32 port;
  u32 replay_window;
} dev_port_macsec_port_req;

// SA key (commands 3 egress and 4 ingress).
typedef struct dev_port_macsec_key_req {
  u8 aes256;
  u8 port_sa_index;
  u8 handed_on;  // goes to the byte after portSakIdx
  u8 bypass;     // ingress only
  u32 unused0;
  u32 sci_lo;
  u32 sci_hi;
  u32 unused1;
  u32 key[8];
  u32 unused2;
  u32 subkey[8];  // the words after the cipher key
  u32 unused3[2];
  u32 sa_index;
  u32 port;
} dev_port_macsec_key_req;

// Egress SA lookup (command 7).
typedef struct dev_port_macsec_tx_req {
  u8 port_sa_index;
  u8 unused0[3];
  u32 next_pn;  // only traced
  u8 unused1;
  u8 tci;
  u8 an;
  u8 tci_write;
  u8 aes256;
  u8 conf_offset;
  u8 unused2[2];
  u32 tci_flags;
  u32 sa_index;
  u32 asic_port;
} dev_port_macsec_tx_req;

// Ingress SA lookup (command 8); twenty words.
typedef struct dev_port_macsec_rx_req {
  u32 unused0[2];
  u32 an;
  u32 sci[2];
  u32 handed0;
  u32 handed1[2];
  u8 lookup_kind;  // non-zero: keyed by SCI; zero: by TCI and AN
  u8 conf_offset;
  u8 unused1[2];
  u32 validate_strict;
  u32 validate_check;
  u32 replay_protect;
  u32 replay_window;
  u8 aes256;
  u8 unused2[3];
  u32 flags;  // bit 0 validate check, bit 1 replay protect, bit 3 validate strict
  u32 unused3[2];
  u32 sa_index;
  u32 port;
  u32 unused4;
} dev_port_macsec_rx_req;

// Resource release (commands 5 and 6).
typedef struct dev_port_macsec_free_req {
  u32 index;
  u8 direction;
  u8 unused[3];
  u32 port;
} dev_port_macsec_free_req;

// SA statistics and next PN (commands 11, 13, 14).
typedef struct dev_port_macsec_sa_req {
  u32 sa_index;
  u32 second;  // handed to the driver
} dev_port_macsec_sa_req;

// Lowest acceptable PN of an ingress SA (command 15).
typedef struct dev_port_macsec_pn_req {
  u32 first;  // handed to the driver
  u32 sa_index;
  u32 lowest_pn;
} dev_port_macsec_pn_req;

// Whether a lookup entry is in use (command 16).
typedef struct dev_port_macsec_valid_req {
  u32 entry;
  u8 direction;
  u8 unused[3];
  u32 port;
  u32 an;  // low byte used
} dev_port_macsec_valid_req;

// Capability (output of command 17).
typedef struct dev_port_macsec_capability {
  u8 flag[7];
  u8 unused;
  u32 value[8];
  u8 last;
} dev_port_macsec_capability;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_macsec_cfg) == 20, "MACsec configuration");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_macsec_port_req) == 12, "port request");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_macsec_key_req, sci_lo) == 8 &&
                         offsetof(dev_port_macsec_key_req, key) == 20 &&
                         offsetof(dev_port_macsec_key_req, subkey) == 56 &&
                         offsetof(dev_port_macsec_key_req, sa_index) == 96 &&
                         sizeof(dev_port_macsec_key_req) == 104,
                     "key request");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_macsec_tx_req, tci) == 9 &&
                         offsetof(dev_port_macsec_tx_req, tci_flags) == 16 &&
                         sizeof(dev_port_macsec_tx_req) == 28,
                     "egress lookup request");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_macsec_rx_req, lookup_kind) == 32 &&
                         offsetof(dev_port_macsec_rx_req, aes256) == 52 &&
                         offsetof(dev_port_macsec_rx_req, flags) == 56 &&
                         offsetof(dev_port_macsec_rx_req, port) == 72 && sizeof(dev_port_macsec_rx_req) == 80,
                     "ingress lookup request: twenty words");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_macsec_free_req) == 12, "release request");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_macsec_pn_req) == 12 && sizeof(dev_port_macsec_valid_req) == 16,
                     "PN, valid");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_macsec_capability, value) == 8 &&
                         offsetof(dev_port_macsec_capability, last) == 40,
                     "capability");
#endif

u32 dev_port_macsec_config_port(u32 asic, u32 core, u32 port, const dev_port_macsec_port_req* req);
u32 dev_port_macsec_port_enable(u32 asic, u32 core, u32 port);
u32 dev_port_macsec_add_key_info(u32 asic, u32 core, u32 direction, const dev_port_macsec_key_req* req);
// Updates the request's flag word as the lookup records it.
u32 dev_port_macsec_add_rx_lookup_info(u32 asic, u32 core, dev_port_macsec_rx_req* req);
u32 dev_port_macsec_add_tx_lookup_info(u32 asic, u32 core, const dev_port_macsec_tx_req* req);

#ifdef __cplusplus
}
#endif
