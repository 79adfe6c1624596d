// What the per-block headers of the driver's API (include/tev/) share. A library
// that calls the driver yet must load without it (port objects, diagnostics)
// defines TEV_WEAK_IMPORTS: it then imports the driver's operations and data
// weakly, and the host process, which loads the driver beside it, resolves them.
#pragma once
#include "tev_status.h"

#if defined(TEV_WEAK_IMPORTS)
#define TEV_WEAK __attribute__((weak))
#else
#define TEV_WEAK
#endif
// An exported operation, and exported data (inside an extern "C" block).
#define TEV_API ZEMRA_EXTERN_C TEV_WEAK
#define TEV_API_DATA extern TEV_WEAK
