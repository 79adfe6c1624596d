// Exception lists of the access layer and the per-device exception counters.
#pragma once
#include <algorithm>
#include <array>
#include <span>

#include "kel_internal.h"

// Level-1 interrupt cause counters of one device, one table per summary level;
// a table is absent until asic_exc_infra_init allocates it.
struct kel_exc_dev {
  u32* counters[2];
};

namespace kel {

// Register ids the CSV dumps leave out, ascending; one list per variant.
extern const std::span<const u16> csv_exception_regs;

// A list of register ids in ascending order, built at compile time.
template <size_t N>
constexpr std::array<u16, N> sorted_ids(const u16 (&ids)[N]) {
  std::array<u16, N> out{};
  std::copy(ids, ids + N, out.begin());
  std::sort(out.begin(), out.end());
  return out;
}

template <size_t N>
constexpr bool has_duplicates(const std::array<u16, N>& sorted) {
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The device's counter table of a summary level, or null.
u32* exc_counters(const device_s* d, u32 level);

void exc_reset_for_tests();

}  // namespace kel
