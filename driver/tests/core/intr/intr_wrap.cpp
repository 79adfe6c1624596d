// The interrupt tests decide whether the workaround paths are taken.
#include "intr_fixture.h"

extern "C" u32 __wrap_tev_intr_wrkaround(void) { return intr_test::workaround_on() ? 1 : 0; }
