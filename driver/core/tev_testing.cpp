/*
 * Puts the print and trace gates back to their load-time values, then runs every registered
 * per-file reset.
 */
#include "tev_testing.h"

#include "tev_kit.h"
#include "tev_trace.h"

namespace tev {

void reset_for_tests() {
  tev_print_enabled = 0;
  tev_platform_error_enabled = 1;
  tev_platform_notice_enabled = 1;
  tev_platform_debug_enabled = 1;
  tev_platform_qc_error_enabled = 1;
  run_registered_resets();
}

}  // namespace tev
