// Driver-wide trace and print gates.
// The consistency check ends the process whatever NDEBUG says.
#undef NDEBUG
#include "tev_trace.h"

#include <assert.h>

extern "C" {
u8 tev_print_enabled = 0;
u8 tev_platform_error_enabled = 1;
u8 tev_platform_notice_enabled = 1;
u8 tev_platform_debug_enabled = 1;
u8 tev_platform_qc_error_enabled = 1;
}

namespace tev {

void consistency_failure(const vtlog_msg_table& table, unsigned id, const char* assertion, const char* file,
                         unsigned line, const char* function) {
  vtlog_emit(&table, id, trace_module(), VTLOG_ERROR);
  vtlog_backtrace(trace_module());
  __assert_fail(assertion, file, line, function);
}

void report_refused_call(const vtlog_msg_table& table, unsigned id) {
  vtlog_emit(&table, id, trace_module(), VTLOG_ERROR);
  vtlog_backtrace(trace_module());
}

}  // namespace tev
