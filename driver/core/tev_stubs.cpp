// Operations of the common body that this ASIC leaves without hardware work.
#include "tev_api.h"

extern "C" {

tev_status tev_asic_set_stub_mode(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_asic_workarounds(u32) { return ERR_ASIC_SW_OK; }
tev_status tev_asic_forward_ready(u32) { return ERR_ASIC_SW_OK; }

}  // extern "C"
