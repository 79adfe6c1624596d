// The interrupt workaround switch of the variant. Kept apart from its callers
// so that the interrupt tests can take the workaround paths on any variant.
#include "tev_api.h"
#include "tev_variant.h"

extern "C" u32 tev_intr_wrkaround(void) { return tev_variant_intr_workaround; }
