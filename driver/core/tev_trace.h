// Trace records, console-print gate and consistency checks of the driver.
// Records go to the trace library under the module id the host process
// provides; each level is gated by its one-byte flag.
#pragma once
#include <type_traits>

#include "vtlog.h"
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

// Trace arguments pass through a C variadic call. On the 32-bit target a 64-bit
// integer takes two argument words: a message that reads it as one would read
// half of it and shift every later argument. So an integer argument is at most
// 32 bits wide, or a 64-bit value cast to long long or unsigned long long on
// purpose, for a "%ll" conversion of its message. u64, s64, long and size_t
// (whose width differs between host and target) do not compile.
template <typename T>
inline constexpr bool trace_arg_fits =
    !(std::is_integral_v<T> || std::is_enum_v<T>) || std::is_same_v<T, long long> ||
    std::is_same_v<T, unsigned long long> ||
    (sizeof(T) <= 4 && !std::is_same_v<T, long> && !std::is_same_v<T, unsigned long>);

template <typename... Args>
void trace(u8 gate, int level, const vtlog_msg_table& table, unsigned id, Args... args) {
  static_assert((trace_arg_fits<Args> && ...),
                "a trace argument wider than 32 bits shifts the later ones on the 32-bit target: "
                "narrow it, or cast it to (unsigned) long long for a %ll conversion");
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
