// The out-of-band worker count's decrement, the counterpart of the increment
// the host's workers make when they take up out-of-band completions.
#include "tev_api.h"

extern "C" {

tev_status tev_oob_decrement_processing_workers(void) {
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_fetch_sub(&oob_worker_count, 1, __ATOMIC_SEQ_CST);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
