// Trace arguments that read the same on the 32-bit target as on the host: the
// check every trace wrapper of the libraries makes at compile time.
#pragma once

#include <type_traits>

namespace tev {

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
inline constexpr bool trace_args_fit = (trace_arg_fits<Args> && ...);
#define ZEMRA_TRACE_ARGS_FIT_MESSAGE                                                 \
  "a trace argument wider than 32 bits shifts the later ones on the 32-bit target: " \
  "narrow it, or cast it to (unsigned) long long for a %ll conversion"

}  // namespace tev
