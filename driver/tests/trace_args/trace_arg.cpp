// Compiled by the trace-argument tests with TRACE_ARG set to one argument
// expression: a 32-bit value compiles, a bare 64-bit one must not.
#include "tev_trace.h"

#define TRACE_ARGS_MSGS(X) X(MSG_VALUE, "value %u then %s")
VTLOG_MESSAGES(trace_args_msgs, TRACE_ARGS_MSGS)

void trace_one() { tev::trace_error(trace_args_msgs, MSG_VALUE, TRACE_ARG, "next"); }
