// Exported operations of the driver's queueing block (libtev_<variant>):
// statistics snapshots of the queueing path, and the records the host shares
// with them.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// Records of u64 counters filled in place: element i of an array holds entry
// i of its source (element [i][k]: instance i, entry k); what a snapshot does
// not fill keeps what the caller put there. The AQM and drop records are larger
// than 130 KB: the caller owns them.

typedef struct qim_aqm_stats {
  u64 bcnSent;
  u64 afdDropFifoData[128];
  u64 afdDropBytes[8192];  // as many as the database's drop classes
  u64 afdDropFrames[8192];
  u64 afdRcpDropBytes[4][128];
  u64 afdRcpDropFrames[4][128];
  u8 afdDropFifoIsFrameCount[128];
} qim_aqm_stats;

typedef struct qim_iqs_stats {
  u64 bcnSent;
  u64 sifBcnMsgDrops;
  u64 lclBcnMsgDrops;
  u64 outOfGlobalQebByteDrops;
  u64 outOfGlobalQebPktDrops;
  u64 outOfHardBufByteDrops;
  u64 outOfHardBufPktDrops;
  u64 queueCongestionMap[4];
  u64 totalByteDrops;
  u64 totalPktDrops;
  u64 queueByteDrops[72];
  u64 queuePktDrops[72];
  u64 drainFastByteDeq[128];
  u64 drainFastPktDeq[128];
  u64 drainFastByteDrops[128];
  u64 drainFastPktDrops[128];
  u64 portCosCongestionMap[52];
} qim_iqs_stats;

typedef struct qim_drop_stats {
  u64 sifBcnMsgDrops;
  u64 lclBcnMsgDrops;
  u64 outOfGlobalQebByteDrops;
  u64 outOfGlobalQebPktDrops;
  u64 outOfHardBufByteDrops;
  u64 outOfHardBufPktDrops;
  u64 iqsTotalByteDrops;
  u64 iqsTotalPktDrops;
  u64 iqsQueueByteDrops[72];
  u64 iqsQueuePktDrops[72];
  u64 iqsDrainFastByteDrops[128];
  u64 iqsDrainFastPktDrops[128];
  u64 sifBcnAqmDropped;
  u64 sifBcnAqmReceived;
  u64 sifBcnIqsDropped;
  u64 afdDropFifoData[128];
  u8 afdDropFifoIsFrameCount[128];
  u64 afdDropBytes[8192];
  u64 afdDropFrames[8192];
  u64 afdRcpDropBytes[4][128];
  u64 afdRcpDropFrames[4][128];
  u64 eqcQueueDrainFastDrops[704];  // egress queues 0 to 543
  u64 ipfDrops;
  u64 sqsQueueEnqB[32];
  u64 sqsQueueDropB[32];
  u64 sqsQueueEnq[32];
  u64 sqsQueueDrop[32];
} qim_drop_stats;

typedef struct qim_sqs_stats {
  u64 totalEnq;
  u64 totalDeq;
  u64 totalDrop;
  u64 totalEnqB;
  u64 totalDeqB;
  u64 totalDropB;
  u64 queueEnqB[32];
  u64 queueDropB[32];
  u64 queueEnq[32];
  u64 queueDrop[32];
} qim_sqs_stats;

typedef struct qim_eqc_stats {
  u64 portDrainFastRep[85];
  u64 queueDrainFastDeq[704];  // egress queues 0 to 543
  u64 queueDrainFastDrops[704];
} qim_eqc_stats;

typedef struct qim_esm_stats {
  u64 cosPauseState[72];  // ports 0 to 51
  u64 pqbFlowControl[52];
} qim_esm_stats;

// The counters of one stack-link port, each at a fixed word; the caller zeroes
// the record, and words no counter fills keep what it holds.
typedef struct sli_port_stats {
  u64 counters[97];
} sli_port_stats;

TEV_API tev_status tev_qim_get_aqm_stats(u32 asic, u32 core, qim_aqm_stats* out);
TEV_API tev_status tev_qim_get_iqs_stats(u32 asic, u32 core, qim_iqs_stats* out);
TEV_API tev_status tev_qim_get_drop_stats(u32 asic, u32 core, qim_drop_stats* out);
TEV_API tev_status tev_qim_get_sqs_stats(u32 asic, u32 core, qim_sqs_stats* out);
TEV_API tev_status tev_qim_get_eqc_stats(u32 asic, u32 core, qim_eqc_stats* out);
TEV_API tev_status tev_qim_get_esm_stats(u32 asic, u32 core, qim_esm_stats* out);

// Counter sets of the blocks on the queueing path, u64 words in order: SIF 6
// (word 4 not filled), IPF 1, IGR 5, EGR 5, PBC 3, RWE 3; the link-fault words
// of the NIF and SLI MAC cores 2.
TEV_API tev_status tev_qim_get_sif_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_ipf_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_igr_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_egr_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_pbc_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_rwe_stats(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_port_reg_info(u32 asic, u32 core, u64* out);
TEV_API tev_status tev_qim_get_sli_port_stats(u32 asic, u32 core, u32 port, sli_port_stats* out);
// The value with its eight bytes in reverse order.
TEV_API u64 tev_qim_dma_swap_stats(u64 value);
// Zeroes every broadcast early-WTD counter of the replication engine.
TEV_API tev_status tev_qim_clear_broadcast_early_wtd_counters(u32 asic);
TEV_API tev_status tev_qim_clear_port_replication_stats(u32 asic);

#ifdef __cplusplus
}  // extern "C"
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(qim_aqm_stats) == 140424 && offsetof(qim_aqm_stats, afdDropBytes) == 1032 &&
              offsetof(qim_aqm_stats, afdRcpDropBytes) == 132104 &&
              offsetof(qim_aqm_stats, afdDropFifoIsFrameCount) == 140296);
static_assert(sizeof(qim_iqs_stats) == 5768 && offsetof(qim_iqs_stats, totalByteDrops) == 88 &&
              offsetof(qim_iqs_stats, portCosCongestionMap) == 5352);
static_assert(sizeof(qim_drop_stats) == 150368 && offsetof(qim_drop_stats, afdDropFifoIsFrameCount) == 4312 &&
              offsetof(qim_drop_stats, afdDropBytes) == 4440 &&
              offsetof(qim_drop_stats, afdRcpDropBytes) == 135512 &&
              offsetof(qim_drop_stats, eqcQueueDrainFastDrops) == 143704 &&
              offsetof(qim_drop_stats, ipfDrops) == 149336 &&
              offsetof(qim_drop_stats, sqsQueueDrop) == 150112);
static_assert(sizeof(qim_sqs_stats) == 1072 && offsetof(qim_sqs_stats, queueEnqB) == 48);
static_assert(sizeof(qim_eqc_stats) == 11944 && offsetof(qim_eqc_stats, queueDrainFastDrops) == 6312);
static_assert(sizeof(qim_esm_stats) == 992 && offsetof(qim_esm_stats, pqbFlowControl) == 576);
static_assert(sizeof(sli_port_stats) == 776);
#endif
