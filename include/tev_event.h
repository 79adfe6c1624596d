// Event classes of the driver's interrupt road and the event records it hands
// to the host's callbacks (tev_event_handler, kel_intr.h): the callback of a
// class is called as handler(asic, sub id, record, 0).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// One callback slot per class, shared by every ASIC.
typedef enum tev_event_class {
  TEV_EVENT_PACKET_TX = 0,          // ASIC-to-CPU descriptor queues (vector 95)
  TEV_EVENT_PACKET_RX = 1,          // CPU-to-ASIC descriptor queues (96)
  TEV_EVENT_L2_LRN_OFFLOAD = 2,     // learning offload (97)
  TEV_EVENT_GPIO = 3,               // GPIO pins (102)
  TEV_EVENT_SW_INTR = 4,            // software interrupts (105 to 107)
  TEV_EVENT_OOB_TX = 5,             // out-of-band queues, ASIC to CPU (98)
  TEV_EVENT_OOB_RX = 6,             // out-of-band queues, CPU to ASIC (98)
  TEV_EVENT_SIF_BLT_DONE = 7,       // stack-interface ballot done (90)
  TEV_EVENT_SIF_RAC_LINK = 8,       // stack-interface RAC link status (90)
  TEV_EVENT_NIF_AUTONEG = 9,        // NIF auto-negotiation complete (60)
  TEV_EVENT_NIF_LINK_STATE = 10,    // NIF link state change (60)
  TEV_EVENT_NIF_OAM_DEFECT = 11,    // NIF OAM connectivity defect (60)
  TEV_EVENT_NIF_EGR_FCS = 12,       // NIF egress frame FCS (60)
  TEV_EVENT_MACSEC_PN_THR = 13,     // MACsec packet-number threshold (92)
  TEV_EVENT_PBC_HEAD_INVALID = 14,  // packet-buffer head invalid (63)
} tev_event_class;

// Event data of the queue, GPIO, software-interrupt, RAC and NIF events: one
// number (queue, pin, software interrupt, RAC, port) per pending bit, lowest
// first; room for every GPIO pin.
#define TEV_PORT_LIST_MAX 128
typedef struct tev_port_list {
  u16 count;
  u16 entries[TEV_PORT_LIST_MAX];
} tev_port_list;

// Event data of the MACsec packet-number threshold event: one security
// association per call, given by the MACsec port it belongs to.
#define TEV_MACSEC_EVENT_BYTES 162
typedef struct tev_macsec_event {
  u16 count;  // entries that follow: 1
  u16 reserved;
  u16 port;
  u8 rest[TEV_MACSEC_EVENT_BYTES - 6];  // zero
} tev_macsec_event;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(tev_port_list) == 2 + 2 * TEV_PORT_LIST_MAX, "port list layout");
static_assert(offsetof(tev_port_list, entries) == 2, "port list layout");
static_assert(sizeof(tev_macsec_event) == TEV_MACSEC_EVENT_BYTES, "MACsec event record size");
static_assert(offsetof(tev_macsec_event, port) == 4, "MACsec event record layout");
#endif
