// Exported operations of the driver's queueing block (libtev_<variant>), and
// the records the host shares with them.
#pragma once
#include "tev/queueing/afd.h"
#include "tev/queueing/aqm.h"
#include "tev/queueing/epf.h"
#include "tev/queueing/esm.h"
#include "tev/queueing/ipf.h"
#include "tev/queueing/iqs.h"
#include "tev/queueing/ism.h"
#include "tev/queueing/pbc.h"
#include "tev/queueing/plc.h"
#include "tev/queueing/qim.h"
#include "tev/queueing/qos.h"
#include "tev/queueing/rcp.h"
#include "tev/queueing/sched.h"
#include "tev/queueing/sqs.h"

// Egress queue fill and drain, and the statistics snapshots of the queueing path.
#include "tev/queueing_drain.h"
#include "tev/queueing_stats.h"
