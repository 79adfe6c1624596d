#include "tev_kit.h"

namespace tev {

const large_image zero_image{};

namespace {

constexpr u32 kMaxResets = 128;

// Built on first use: holders register from their static constructors, in
// whatever order the loader runs them.
reset_registry<kMaxResets>& registry() {
  static reset_registry<kMaxResets> r;
  return r;
}

}  // namespace

bool register_reset(reset_fn fn, void* state) { return registry().add(fn, state); }

void run_registered_resets() { registry().run(); }

}  // namespace tev
