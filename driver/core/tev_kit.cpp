#include "tev_kit.h"

namespace tev {

const large_image zero_image{};

namespace {

struct reset_entry {
  reset_fn fn;
  void* state;
};
constexpr u32 kMaxResets = 128;

// Built on first use: holders register from their static constructors, in
// whatever order the loader runs them.
struct reset_registry {
  reset_entry entries[kMaxResets];
  u32 count;
};
reset_registry& registry() {
  static reset_registry r{};
  return r;
}

}  // namespace

bool register_reset(reset_fn fn, void* state) {
  reset_registry& r = registry();
  if (!fn || r.count >= kMaxResets) return false;
  r.entries[r.count++] = {fn, state};
  return true;
}

void run_registered_resets() {
  const reset_registry& r = registry();
  for (u32 i = 0; i < r.count; ++i) r.entries[i].fn(r.entries[i].state);
}

}  // namespace tev
