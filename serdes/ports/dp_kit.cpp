#include "dp_kit.h"

namespace dp {
namespace {

constexpr u32 kMaxResets = 32;

// Built on first use: holders register from their static constructors.
tev::reset_registry<kMaxResets>& registry() {
  static tev::reset_registry<kMaxResets> r;
  return r;
}

}  // namespace

bool register_reset(tev::reset_fn fn, void* state) { return registry().add(fn, state); }

void reset_for_tests() { registry().run(); }

}  // namespace dp
