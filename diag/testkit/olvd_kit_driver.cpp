// The driver operations the diagnostics call (DRIVER rows of
// fed_olvd_services.def), for tests that run without a driver library.
#include "olvd_kit.h"
#include "tev/core.h"
#include "tev/ports.h"

FED_OLVD_SERVICES(OLVD_KIT_SKIP, OLVD_KIT_DEFINE)
