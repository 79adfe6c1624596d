// Exported operations of the ASIC driver libraries (libtev_<variant>): every
// block's header (include/tev/). A caller may include just the blocks it uses.
#pragma once
#include "tev/core.h"
#include "tev/lookup.h"
#include "tev/ports.h"
#include "tev/queueing.h"
#include "tev/stacking.h"
#include "tev/stats.h"
