// Records the host hands to the PTP device object (type 19, the ASIC's PTP
// clock) and the PTP port object (type 18, one port's timestamp FIFOs). The
// configuration records are packed: each field is read at its byte position.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_port.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((packed)) dev_port_ptp_dev_cfg {
  u8 unused0[8];
  u8 asic;
  u8 unused1[5];
  u32 ptp_clock;
  u32 sync_pulse;  // internal sync pulse
  u8 assertion_count;
  u64 drift_ns;
  u32 sub_ns;
} dev_port_ptp_dev_cfg;

typedef struct __attribute__((packed)) dev_port_ptp_port_cfg {
  u32 port;
  u8 unused0[4];
  u8 asic;
  u8 unused1;
  u32 mac_id;
} dev_port_ptp_port_cfg;

// Clock offset (input of command 3).
typedef struct dev_port_ptp_offset_req {
  u32 set;
  u32 offset_lo;
  u32 offset_hi;
} dev_port_ptp_offset_req;

// PTP device commands.
enum {
  DEV_PORT_PTP_TIMESTAMPING = 1,  // input: u32 enable
  DEV_PORT_PTP_CLK_CAPTURE = 2,   // input: u32 set (arm) or 0 (reset the adjustments)
  DEV_PORT_PTP_CLK_OFFSET = 3,    // input: dev_port_ptp_offset_req
  DEV_PORT_PTP_READ_CLOCK = 4,    // input: u64 per ASIC number
  DEV_PORT_PTP_CLOCK_INIT = 5,
  DEV_PORT_PTP_FLUSH_FIFOS = 6,
};
// PTP port command.
enum { DEV_PORT_PTP_PORT_CLEAR_FIFOS = 0 };

// Turns hardware timestamping of the ASIC on or off: the offload's signature
// and NIF timestamp banks and the NIF timestamping enable.
u32 dev_port_ptp_enable_timestamping(u32 asic, u32 enable);

DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_ptp_dev_cfg, asic) == 8 &&
                         offsetof(dev_port_ptp_dev_cfg, ptp_clock) == 14 &&
                         offsetof(dev_port_ptp_dev_cfg, assertion_count) == 22 &&
                         offsetof(dev_port_ptp_dev_cfg, drift_ns) == 23 &&
                         offsetof(dev_port_ptp_dev_cfg, sub_ns) == 31 && sizeof(dev_port_ptp_dev_cfg) == 35,
                     "PTP device configuration, packed");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_ptp_port_cfg, asic) == 8 &&
                         offsetof(dev_port_ptp_port_cfg, mac_id) == 10 && sizeof(dev_port_ptp_port_cfg) == 14,
                     "PTP port configuration, packed");

#ifdef __cplusplus
}
#endif
