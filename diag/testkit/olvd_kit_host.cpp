// The host's operations (HOST rows of fed_olvd_services.def).
#include "olvd_kit.h"

FED_OLVD_SERVICES(OLVD_KIT_DEFINE, OLVD_KIT_SKIP)
