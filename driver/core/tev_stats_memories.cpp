/*
 * Maps a split statistics memory id to the memory the variant really has. When
 * tev_variant_unsplit_nif_stats is clear, every id passes through unchanged. When it is set, the
 * id is looked up in a fixed table of pairs and replaced by its unsplit partner. stats_field
 * applies the same mapping to a field reference, and the header's stats_memories applies it
 * element by element to an array.
 */
#include "tev_stats_memories.h"

#include <algorithm>
#include <iterator>

#include "tev_variant.h"

namespace {

// One row of the mapping: the split memory that code names, and the variant's single memory for
// the same counter group.
struct stats_group {
  u16 split;
  u16 unsplit;
};
// The table is searched linearly by split id, and only the first matching row counts. An id
// missing from the table maps to itself.
constexpr stats_group kGroups[] = {
    {reg::NifRxByteDestinationGroupStats0, reg::NifRxByteDestinationGroupStats},
    {reg::NifRxByteGroupStats0, reg::NifRxByteGroupStats},
    {reg::NifRxPortStatusGroupStats0, reg::NifRxPortStatusGroupStats},
    {reg::NifRxSizeGroupStats0, reg::NifRxSizeGroupStats},
    {reg::NifTxByteDestinationGroupStats0, reg::NifTxByteDestinationGroupStats},
    {reg::NifTxByteGroupStats0, reg::NifTxByteGroupStats},
    {reg::NifTxCollisionGroupStatsCore0, reg::NifTxCollisionGroupStats},
    {reg::NifTxFrameDestinationGroupStats0, reg::NifTxFrameDestinationGroupStats},
    {reg::NifTxIdleByteGroupStats0, reg::NifTxIdleByteGroupStats},
    {reg::NifTxPortStatusGroupStatsCore0, reg::NifTxPortStatusGroupStats},
    {reg::NifTxSizeGroupStats0, reg::NifTxSizeGroupStats},
    {reg::SliRxByteDestinationGroupStats0, reg::SliRxByteDestinationGroupStats},
    {reg::SliRxByteGroupStats0, reg::SliRxByteGroupStats},
    {reg::SliRxPortStatusGroupStats0, reg::SliRxPortStatusGroupStats},
    {reg::SliRxSizeGroupStats0, reg::SliRxSizeGroupStats},
    {reg::SliTxByteDestinationGroupStats0, reg::SliTxByteDestinationGroupStats},
    {reg::SliTxByteGroupStats0, reg::SliTxByteGroupStats},
    {reg::SliTxCollisionGroupStatsCore0, reg::SliTxCollisionGroupStats},
    {reg::SliTxFrameDestinationGroupStats0, reg::SliTxFrameDestinationGroupStats},
    {reg::SliTxIdleByteGroupStats0, reg::SliTxIdleByteGroupStats},
    {reg::SliTxPortStatusGroupStatsCore0, reg::SliTxPortStatusGroupStats},
    {reg::SliTxSizeGroupStats0, reg::SliTxSizeGroupStats},
};

}  // namespace

namespace tev {

u16 stats_memory(u16 split) {
  if (!tev_variant_unsplit_nif_stats) return split;
  const auto* g = std::find_if(std::begin(kGroups), std::end(kGroups),
                               [split](const stats_group& x) { return x.split == split; });
  // Example: with the flag set, NifRxByteGroupStats0 returns NifRxByteGroupStats, while an id not
  // listed comes back as given.
  return g == std::end(kGroups) ? split : g->unsplit;
}

kel_field_ref stats_field(const kel_field_ref& split) {
  // Only the memory changes; the index and id are copied unchanged, which relies on the unsplit
  // memory keeping each field at the split memory's position.
  return {stats_memory(split.reg), split.index, split.id};
}

}  // namespace tev
