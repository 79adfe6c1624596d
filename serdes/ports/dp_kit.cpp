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

void append_once(char* name, const char* suffix) {
  const size_t have = std::strlen(name), add = std::strlen(suffix);
  if (have >= add && std::strcmp(name + have - add, suffix) == 0) return;
  std::memcpy(name + have, suffix, add + 1);
}

}  // namespace dp
