// A scriptable stand-in for the forwarding-engine host process and its ASIC
// abstraction library, as the diagnostics see them: every operation of
// fed_olvd_services.def (the host's and, in olvd_testkit_driver, the driver's)
// answers the value its row gives unless a test scripts another, and every
// call lands in one ordered log. The host's data (virtual_port_context,
// poll_link_status_arr, olvd_lock, olvd_cond, fed_evctx, al_ifm_vec) are
// defined here too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "fed_olvd_host.h"

namespace olvd_kit {

// Logical port numbers the host's per-LPN arrays hold.
constexpr unsigned kLpns = 129;

// One call: the operation's name and its input arguments in order, each
// widened to 64 bits (pointers as their address). Output arguments are not
// logged.
struct call {
  std::string name;
  std::vector<u64> args;
  bool operator==(const call&) const = default;
};

// What an operation answers: its result and the values it stores through its
// output arguments, in order (empty: the values of its row).
struct answer {
  u64 ret = 0;
  std::vector<u64> outs = {};
};

// Runs at a call before its outputs are stored: may read the call (pointers
// of its arguments included) and change the answer.
using hook = std::function<void(const call&, answer&)>;

// The next call of the operation that finds no earlier queued answer gets a.
void script(const std::string& name, answer a);
// Every call of the operation without a queued answer gets a (instead of its row's).
void set_default(const std::string& name, answer a);
// Runs h at every call of the operation (null: none).
void on(const std::string& name, hook h);
// The calls since the last reset, in order; of one operation only.
std::vector<call> calls();
std::vector<call> calls(const std::string& name);
// Names of the calls in order.
std::vector<std::string> call_names();
// Forgets calls, scripts, defaults and hooks, and clears the host's data.
void reset();

// ---- What the generated operations use ----
template <class T>
u64 word(T v) {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<u64>(reinterpret_cast<uintptr_t>(v));
  else
    return static_cast<u64>(v);
}
template <class R>
R as(u64 w) {
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<R>(static_cast<uintptr_t>(w));
  else
    return static_cast<R>(w);
}
// Logs the call and decides its answer (row_ret and row_outs: the row's).
answer take(const char* name, std::vector<u64> args, u64 row_ret, std::vector<u64> row_outs);
template <class T>
void store(T* out, const answer& a, size_t index) {
  if (out && index < a.outs.size()) *out = as<T>(a.outs[index]);
}

}  // namespace olvd_kit

// The definition of one row's operation.
#define OLVD_KIT_ARG(p) OLVD_KIT_ARG_##p
#define OLVD_KIT_ARG_IN(type, name) olvd_kit::word(name),
#define OLVD_KIT_ARG_OUT(type, name, value)
#define OLVD_KIT_OUT_VALUE(p) OLVD_KIT_OUT_VALUE_##p
#define OLVD_KIT_OUT_VALUE_IN(type, name)
#define OLVD_KIT_OUT_VALUE_OUT(type, name, value) olvd_kit::word(value),
#define OLVD_KIT_STORE(p) OLVD_KIT_STORE_##p
#define OLVD_KIT_STORE_IN(type, name)
#define OLVD_KIT_STORE_OUT(type, name, value) olvd_kit::store(name, kit_answer_, out_index++);
#define OLVD_KIT_DEFINE(RESULT_, NAME_, ANSWER_, ...)                                              \
  extern "C" RESULT_ NAME_(FED_FOR_EACH_COMMA(FED_PARAM, __VA_ARGS__)) {                           \
    olvd_kit::answer kit_answer_ =                                                                 \
        olvd_kit::take(#NAME_, {FED_FOR_EACH(OLVD_KIT_ARG, __VA_ARGS__)}, olvd_kit::word(ANSWER_), \
                       {FED_FOR_EACH(OLVD_KIT_OUT_VALUE, __VA_ARGS__)});                           \
    [[maybe_unused]] size_t out_index = 0;                                                         \
    FED_FOR_EACH(OLVD_KIT_STORE, __VA_ARGS__)                                                      \
    return olvd_kit::as<RESULT_>(kit_answer_.ret);                                                 \
  }
#define OLVD_KIT_SKIP(...)
