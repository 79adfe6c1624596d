// Records the queueing sub-blocks share: the queue and scheduler entries of the
// ingress and stack queue systems, the data-path speed code, the AQM and ESM capability records.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Ingress (IQS) and stack (SQS) queue systems ----

// A queue's configuration as the host gives it.
typedef struct qim_queue_cfg {
  u32 resv_threshold2;
  u32 common_threshold2;
  u32 resv_threshold0;
  u32 resv_threshold1;
  u32 common_threshold0;
  u32 common_threshold1;
  u32 enable;      // non-zero: fill and drain on
  u32 start_addr;  // also the first read and write pointer
  u32 end_addr;
} qim_queue_cfg;

// A queue's thresholds and scheduler entry as read back.
typedef struct qim_queue_cfg_info {
  u32 common_threshold0;
  u32 resv_threshold0;
  u32 common_threshold1;
  u32 resv_threshold1;
  u32 common_threshold2;
  u32 resv_threshold2;
  u8 shaped;
  u16 shaping_step;
  u32 weight;
  u8 priority;
  u16 max_neg_time_sel;
  u32 wait_time;  // stack queue system reads only
} qim_queue_cfg_info;

// A scheduler entry as the host gives it; words 4 and 5 are not used here.
typedef struct qim_sched_params {
  u32 weight;
  u32 step;
  u32 priority;
  u32 max_neg_time_sel;
  u32 unused4;
  u32 unused5;
  u32 shaped;
} qim_sched_params;

// The host's data-path port-speed code, 0 to 14, handed to the data-path speed
// operations; each block translates it with a table of its own. Rates: 0 10M,
// 1 and 2 100M, 3 and 5 1G, 4 2G, 6 and 7 3G, 8 5G, 9 and 10 10G, 11 25G,
// 12 40G, 13 100G, 14 50G.
typedef u32 dp_speed_code;

// Word 34 is written in its third byte only.
typedef struct esm_capability_info {
  u32 word[39];
} esm_capability_info;

// Words 0 to 33, eight flag bytes, words 36 to 38 and a last byte.
typedef struct aqm_capability_info {
  u32 word[34];
  u8 flag[8];
  u32 word36;
  u32 word37;
  u32 word38;
  u8 last;
} aqm_capability_info;

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(qim_queue_cfg) == 36 && sizeof(qim_sched_params) == 28);
static_assert(sizeof(qim_queue_cfg_info) == 40 && offsetof(qim_queue_cfg_info, shaped) == 24 &&
              offsetof(qim_queue_cfg_info, shaping_step) == 26 &&
              offsetof(qim_queue_cfg_info, weight) == 28 && offsetof(qim_queue_cfg_info, priority) == 32 &&
              offsetof(qim_queue_cfg_info, max_neg_time_sel) == 34 &&
              offsetof(qim_queue_cfg_info, wait_time) == 36);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
static_assert(sizeof(esm_capability_info) == 156);
static_assert(sizeof(aqm_capability_info) == 160 && offsetof(aqm_capability_info, flag) == 136 &&
              offsetof(aqm_capability_info, word36) == 144 && offsetof(aqm_capability_info, word38) == 152 &&
              offsetof(aqm_capability_info, last) == 156);
#endif
