// The header-only shapes of the driver's operation kit that every library
// calling the driver shares: argument guards, failure policies of multi-step
// operations, bounded polls on the time seam, 32-bit-safe trace arguments
// (zemra_trace_args.h) and per-ASIC state with a registry of test resets. A
// library keeps its own registry (reset_registry), so it loads without the
// driver's objects.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "tev_status.h"
#include "zemra_trace_args.h"
#include "zemra_types.h"
#include "ztime.h"

namespace tev {

// Highest number of ASICs one process drives (the access layer's device table).
constexpr u32 kMaxAsics = 16;

// ---------------------------------------------------------------------------
// Failure policies of multi-step operations

enum class on_fail {
  // The first failing step ends the operation with its status. A writer sets
  // every field of its list first and, when a set failed, returns their OR
  // without writing.
  stop,
  // Every step is made whatever the earlier ones returned; the statuses are
  // ORed. A writer writes even after a failed set.
  or_all,
};

// Runs step(x) for every x of a range under a policy; the OR or the first failure.
template <typename Range, typename Step>
tev_status each(const Range& items, on_fail policy, Step&& step) {
  tev_status st = ERR_ASIC_SW_OK;
  for (const auto& item : items) {
    st |= step(item);
    if (st != ERR_ASIC_SW_OK && policy == on_fail::stop) return st;
  }
  return st;
}

// ---------------------------------------------------------------------------
// Guards

// One argument check: when ok is false the operation returns status before any access.
struct guard {
  bool ok;
  tev_status status;
};
// The status of the first failing guard, in the order given; 0 when all pass.
inline tev_status check(std::initializer_list<guard> guards) {
  for (const guard& g : guards)
    if (!g.ok) return g.status;
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Bounded polls on the time seam

struct poll_result {
  bool done;          // the condition held within the tries
  tev_status status;  // a failed read ends the poll with its status
};
// Where a poll sleeps: after each try that found the condition false, or
// before every try (the first included), for the blocks that must not be read
// before they had time to start.
// A wait whose interval a caller tunes, where 0 means no sleep at all, sleeps
// before every try only for an interval that is set.
enum class sleep_at : u8 { after_try, before_try, before_try_if_set };
// Asks ready(&done) up to tries times, sleeping sleep_us between the tries as
// `when` says; a failed read ends the poll.
template <typename Ready>
poll_result poll(u32 tries, u32 sleep_us, Ready&& ready, sleep_at when = sleep_at::after_try) {
  const bool sleep_first =
      when == sleep_at::before_try || (when == sleep_at::before_try_if_set && sleep_us != 0);
  for (u32 i = 0; i < tries; ++i) {
    if (sleep_first) zt_usleep(sleep_us);
    bool done = false;
    if (tev_status st = ready(&done)) return {false, st};
    if (done) return {true, ERR_ASIC_SW_OK};
    if (when == sleep_at::after_try) zt_usleep(sleep_us);
  }
  return {false, ERR_ASIC_SW_OK};
}

// ---------------------------------------------------------------------------
// Process-wide state

// Resets of process-wide state, for unit tests: every holder of such state
// registers its reset once (at load), and run() calls them all.
using reset_fn = void (*)(void* state);
template <u32 Capacity>
class reset_registry {
 public:
  // False when the registry is full (a build with more holders than it has room for).
  bool add(reset_fn fn, void* state) {
    if (!fn || count_ >= Capacity) return false;
    entries_[count_++] = {fn, state};
    return true;
  }
  void run() const {
    for (u32 i = 0; i < count_; ++i) entries_[i].fn(entries_[i].state);
  }

 private:
  struct entry {
    reset_fn fn;
    void* state;
  };
  entry entries_[Capacity]{};
  u32 count_ = 0;
};

// State kept per ASIC, put back to T{} by the test reset that Register
// (a library's register_reset) records. at() refuses an ASIC number beyond the
// device table with a null pointer.
template <typename T, bool (*Register)(reset_fn, void*)>
class basic_per_asic {
 public:
  basic_per_asic() {
    Register([](void* self) { static_cast<basic_per_asic*>(self)->clear(); }, this);
  }
  basic_per_asic(const basic_per_asic&) = delete;
  basic_per_asic& operator=(const basic_per_asic&) = delete;
  T* at(u32 asic) { return asic < kMaxAsics ? &slots_[asic] : nullptr; }
  const T* at(u32 asic) const { return asic < kMaxAsics ? &slots_[asic] : nullptr; }
  void clear() {
    for (T& s : slots_) s = T{};
  }

 private:
  T slots_[kMaxAsics]{};
};

}  // namespace tev
