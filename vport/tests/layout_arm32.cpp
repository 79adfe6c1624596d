// Compiled for the 32-bit ARM target only (no code is generated): the layout
// asserts of the shared records must hold there.
#include "bsp_port_config.h"
#include "vswitch_records.h"

static_assert(sizeof(void*) == 4, "this check is meant for the 32-bit target");
