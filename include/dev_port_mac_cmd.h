// Records the host hands to the NIF MAC port object's commands through the
// request's input pointer (those that are more than one word).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Drain workaround (code 160): the egress port, whose 8 queues are port * 8
// plus 0 to 7, and whether EPF fill is turned back on afterwards.
typedef struct dev_port_mac_drain_req {
  u32 egress_port;
  u32 fill_after;
} dev_port_mac_drain_req;

// Fill enable on (code 159): the first word is not read.
typedef struct dev_port_mac_fill_req {
  u32 unused;
  u32 enable;
} dev_port_mac_fill_req;

// LED set (code 126).
typedef struct dev_port_mac_led_req {
  u8 led;
  u8 sub_led_count;
  u32 state;  // 0 off, 1 and 2 the sub-LED on, 3 sub-LEDs 0 and 1 on
  u8 sub_led;
  u32 blink_period;
  u8 level;          // handed to the LED controller as it stands
  u8 asic_override;  // non-zero: `asic` below instead of the port's
  u8 asic;
} dev_port_mac_led_req;

// Scratch-register test (code 127): the ASIC and core tested.
typedef struct dev_port_mac_scratch_req {
  u8 asic;
  u8 core;
} dev_port_mac_scratch_req;

// Egress queue statistics (code 164 of the VN MAC object): the queue, and
// where its 21 counters go.
typedef struct dev_port_mac_queue_stats_req {
  u32 unused[2];
  u32 queue;
  u64* stats;
} dev_port_mac_queue_stats_req;

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_queue_stats_req, stats) == 12, "queue statistics pointer");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_mac_drain_req) == 8, "drain workaround request");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_led_req, state) == 4, "LED state");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_led_req, blink_period) == 12, "blink period");
DEVOBJ_LAYOUT_ASSERT(offsetof(dev_port_mac_led_req, asic) == 18, "ASIC number");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_mac_led_req) == 20, "LED request");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_mac_scratch_req) == 2, "scratch test request");
#endif

#ifdef __cplusplus
}
#endif
