// Interrupt records of the access layer: the registration record of the kernel
// interrupt driver, the handler forms and the cause lists of the TLA summaries.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Interrupt groups; each has one node per device at the kernel driver.
typedef enum asic_intr_group {
  ASIC_INTR_GROUP_CPU_QUEUE = 0,  // CPU descriptor queues (vectors 95, 96)
  ASIC_INTR_GROUP_OFFLOAD = 1,    // offload transmit queue (97)
  ASIC_INTR_GROUP_OOB = 2,        // out-of-band queues (98, 99)
  ASIC_INTR_GROUP_3 = 3,          // vectors 100, 101
  ASIC_INTR_GROUP_TLA_L0 = 4,     // TLA level-0 summary sources
  ASIC_INTR_GROUP_TLA_L1 = 5,     // TLA level-1 summary sources
  ASIC_INTR_GROUP_MISC = 6,       // consolidated GPIO (102), software interrupts (105 to 107)
  ASIC_INTR_GROUP_INVALID = 7,
} asic_intr_group;

enum {
  ASIC_INTR_VECTOR_MIN = 1,
  ASIC_INTR_VECTOR_MAX = 110,
  ASIC_INTR_TLA_VECTOR_MAX = 93,  // TLA summary sources are vectors 1 to 93
  ASIC_INTR_NUM_GROUPS = 7,       // groups 0 to 6 can have a node
  ASIC_EVENT_HANDLER_SLOTS = 15,  // one per event class
  ASIC_EXC_HANDLER_SLOTS = 7,
  ASIC_TLA_L1_COUNTERS = 90,  // level-1 cause counters per summary level
};

// Parse function of a group (arg null) or handler of a TLA source (arg points
// at the cause: the summary level byte, or an asic_tla_l1_cause).
typedef u32 (*asic_intr_handler)(u32 asic, void* arg);
// The host's callback of one event class: (asic, sub id, event record, 0).
// A non-zero result stops a parse function that reports several events in
// one call (the MACsec threshold); the others do not look at it.
typedef u32 (*tev_event_handler)(u32 asic, u32 sub_id, void* data, u32 reserved);
// Exception callbacks are kept for the host in the same form.
typedef tev_event_handler asic_exc_handler;

// Vectors pending at one TLA level-0 summary.
typedef struct asic_tla_l0_list {
  u16 count;
  u16 vectors[ASIC_INTR_TLA_VECTOR_MAX];
} asic_tla_l0_list;

// Level-1 causes: the vector and the index of its cause counter.
typedef struct asic_tla_l1_entry {
  u16 vector;
  u16 counter;
} asic_tla_l1_entry;

typedef struct asic_tla_l1_list {
  u16 count;
  asic_tla_l1_entry causes[ASIC_TLA_L1_COUNTERS];
} asic_tla_l1_list;

// What a level-1 handler receives.
typedef struct asic_tla_l1_cause {
  u8 level;
  u32 index;
} asic_tla_l1_cause;

// Registration record of ioctl request 1 on the kernel driver's control node.
// A kernel ABI: offsets are fixed.
enum { ASIC_INTR_NODE_PATH_LEN = 40, ASIC_INTR_REQUEST_MAGIC = 0x99 };
typedef struct asic_intr_request {
  u8 sub_vector;  // row offset within a multi-word registration, else 0
  u8 magic;       // ASIC_INTR_REQUEST_MAGIC
  u8 reserved[6];
  u32 id1;  // identification words the device was created with
  u32 id2;
  u32 group;                                // asic_intr_group of the vector
  u32 status_addr;                          // status word, less the device's base-address adjustment
  u32 mask_bits;                            // the mask field all ones, as it lies in its word
  char node_path[ASIC_INTR_NODE_PATH_LEN];  // filled in by the kernel; may use all 40 bytes
  u32 enable;                               // 1
  u32 mask_addr;                            // mask word, less the base-address adjustment
} asic_intr_request;

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(asic_intr_request) == 76, "kernel record size");
static_assert(offsetof(asic_intr_request, sub_vector) == 0, "kernel record layout");
static_assert(offsetof(asic_intr_request, magic) == 1, "kernel record layout");
static_assert(offsetof(asic_intr_request, id1) == 8, "kernel record layout");
static_assert(offsetof(asic_intr_request, id2) == 12, "kernel record layout");
static_assert(offsetof(asic_intr_request, group) == 16, "kernel record layout");
static_assert(offsetof(asic_intr_request, status_addr) == 20, "kernel record layout");
static_assert(offsetof(asic_intr_request, mask_bits) == 24, "kernel record layout");
static_assert(offsetof(asic_intr_request, node_path) == 28, "kernel record layout");
static_assert(offsetof(asic_intr_request, enable) == 68, "kernel record layout");
static_assert(offsetof(asic_intr_request, mask_addr) == 72, "kernel record layout");
#endif
