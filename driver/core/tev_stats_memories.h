// Port statistics memories: the NIF and SLI counters of one group (receive
// bytes, transmit sizes, ...) lie in memories the databases name differently.
// Where the variant keeps each group in one memory (tev_variant_unsplit_nif_stats),
// its name is the split memory's without the trailing 0 or Core0, with every
// field at the same place. Code names the split memory; these answer the
// variant's own.
#pragma once
#include <array>
#include <cstddef>

#include "tev_kit.h"

namespace tev {

u16 stats_memory(u16 split);
// A field of a NIF memory: the unsplit NIF memories keep every field at its
// place in the field list (the SLI ones do not: their tables name both).
kel_field_ref stats_field(const kel_field_ref& split);

// A list of split memories as the variant's (for a zero-fill of the groups).
template <size_t N>
std::array<u16, N> stats_memories(const u16 (&split)[N]) {
  std::array<u16, N> own{};
  for (size_t i = 0; i < N; ++i) own[i] = stats_memory(split[i]);
  return own;
}

}  // namespace tev
