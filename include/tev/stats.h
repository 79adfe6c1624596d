// Exported operations of the driver's statistics block (libtev_<variant>), one
// header per sub-block under tev/stats/.
#pragma once
#include "tev/stats/m3.h"
#include "tev/stats/nfl.h"
#include "tev/stats/offload.h"
#include "tev/stats/sm.h"
#include "tev/stats/spq.h"
