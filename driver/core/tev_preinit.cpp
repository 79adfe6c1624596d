// Pre-initialisation: the first register work on an ASIC after its device
// object exists. Brings every memory to a known state and the ingress queue
// system and (where the ASIC has them) stack-link statistics up; the first failing step ends it.
#include "tev_api.h"
#include "tev_trace.h"
#include "tev_variant.h"

extern "C" {

tev_status tev_pre_init(u32 asic, u32 skip_memory, u32 init_nru) {
  tev_print_enabled = 0;
  if (!skip_memory) {
    if (tev_status st = tev_tcam_mem_init(asic)) return st;
    if (tev_status st = tev_mem_init(asic)) return st;
    if (init_nru) {
      if (tev_status st = tev_nif_nru_init(asic)) return st;
    }
  }
  if (tev_status st = _tev_tcam_mem_asic_init(asic)) return st;
  if (tev_status st = tev_qim_iqs_asic_init(asic)) return st;
  return tev_variant_no_sli_block ? ERR_ASIC_SW_OK : tev_qim_sli_stats_init(asic);
}

}  // extern "C"
