// Trace records, console-print gate and consistency checks of the driver.
// Records go to the trace library under the module id the host process
// provides; each level is gated by its one-byte flag.
#pragma once
#include "vtlog.h"
#include "zemra_trace_args.h"
#include "zemra_types.h"

extern "C" {
// Console prints of the driver: clear at load, cleared again by tev_pre_init.
extern u8 tev_print_enabled;
// Trace gates, all set at load.
extern u8 tev_platform_error_enabled;
extern u8 tev_platform_notice_enabled;
extern u8 tev_platform_debug_enabled;
extern u8 tev_platform_qc_error_enabled;
// The host process's application id, under which the driver traces.
extern int VT_APPID __attribute__((weak));
}

namespace tev {

// A process without an application id traces under module 0.
inline int trace_module() { return &VT_APPID ? VT_APPID : 0; }

// Trace arguments are 32-bit safe (zemra_trace_args.h).
template <typename... Args>
void trace(u8 gate, int level, const vtlog_msg_table& table, unsigned id, Args... args) {
  static_assert(trace_args_fit<Args...>, ZEMRA_TRACE_ARGS_FIT_MESSAGE);
  if (gate) vtlog_emit(&table, id, trace_module(), level, args...);
}
template <typename... Args>
void trace_error(const vtlog_msg_table& table, unsigned id, Args... args) {
  trace(tev_platform_error_enabled, VTLOG_ERROR, table, id, args...);
}
template <typename... Args>
void trace_notice(const vtlog_msg_table& table, unsigned id, Args... args) {
  trace(tev_platform_notice_enabled, VTLOG_NOTICE, table, id, args...);
}
template <typename... Args>
void trace_debug(const vtlog_msg_table& table, unsigned id, Args... args) {
  trace(tev_platform_debug_enabled, VTLOG_DEBUG, table, id, args...);
}

// A broken internal assumption ends the process: the message and a backtrace
// go to the trace library first, then the assertion failure.
[[noreturn]] void consistency_failure(const vtlog_msg_table& table, unsigned id, const char* assertion,
                                      const char* file, unsigned line, const char* function);

// A call the driver refuses without ending the process, where the caller
// broke an assumption it should not have: the message and a backtrace go to
// the trace library at error level whatever the trace gates say.
void report_refused_call(const vtlog_msg_table& table, unsigned id);

}  // namespace tev

#define TEV_CHECK(cond, table, id)                                                         \
  do {                                                                                     \
    if (!(cond)) tev::consistency_failure(table, id, #cond, __FILE__, __LINE__, __func__); \
  } while (0)
