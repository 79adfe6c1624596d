// Sources of the made-up variant of the manifest test.
#include "regdb_ids.h"
#include "tev_api.h"
#include "tev_variant.h"

const tev_variant_facts tev_variant = {.device_id = 962};

extern "C" {

// Replaces the common body's post-population; the test tells the two apart by
// the status.
tev_status tev_sim_postpopulate(void) { return ERR_ASIC_SW_TEST_SUCCESS | ERR_ASIC_SW_TEST_FAILED; }

}  // extern "C"
