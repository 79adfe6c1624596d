// The facts where this variant differs from the family's defaults (tev_variant.h).
#include "tev_variant.h"

const tev_variant_facts tev_variant = {.device_id = 962};
