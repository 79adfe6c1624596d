// Statistics snapshots of the queueing path: a fixed list of registers and
// memories visited entry by entry, each entry read whole into one scratch image
// and its counters extracted into fixed places of the caller's record (u64
// counters, a few u8 flags). The visits and the way their statuses count are
// data; one walker runs them.
#pragma once
#include <cstddef>
#include <type_traits>

#include "qim_variant.h"
#include "tev/queueing_stats.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace qim::snap {

// How the statuses of a visit count.
enum class rule : u8 {
  counted,  // every read and extraction ORed into the result
  ignored,  // made, not counted
  // Each entry's read tested with the extractions of the entry before it
  // (carried from one chained visit to the next): a non-zero OR ends the
  // snapshot with it. The snapshot's result is then the last entry's extractions.
  chained,
  // The result so far, with the entry's read, tested before the extractions:
  // a non-zero value ends the snapshot with it.
  gated,
};

// One counter: a field of the source and the place of its element 0 in the
// record; element i lies i counters further on.
struct column {
  kel_field_ref field;
  u32 offset;
  u8 bytes;  // 8, or 1 for a flag byte
};

constexpr size_t kMaxColumns = 5;
constexpr size_t kMaxSources = 4;

// A register with its counters. A direct source is one field read of its
// first column instead of a whole-entry read.
struct source {
  u16 reg;
  column cols[kMaxColumns];
  bool direct = false;
};

// Sources visited together, all of them for one entry before the next entry.
struct visit {
  source sources[kMaxSources];
  u32 entries = 1;  // per instance; the record's room for a counted visit
  rule how = rule::counted;
  u16 insts = 1;                 // instance-indexed counters: element [inst][entry]
  bool entries_from_db = false;  // as many entries as the database has, within the record's room
};

// Runs the visits in order into the record; the snapshot's status.
tev_status run(u32 asic, void* record, const visit* visits, size_t n);
template <size_t N>
tev_status run(u32 asic, void* record, const visit (&visits)[N]) {
  return run(asic, record, visits, N);
}

}  // namespace qim::snap

// A counter of a record: the member (a counter or an array of them) and the field it comes from.
#define QIM_SNAP_COL(record, member, f)                                              \
  ::qim::snap::column {                                                              \
    f, static_cast<u32>(offsetof(record, member)),                                   \
        static_cast<u8>(sizeof(std::remove_all_extents_t<decltype(record::member)>)) \
  }
// Word k of a record that is a plain run of u64 words.
#define QIM_SNAP_WORD(k, f) \
  ::qim::snap::column { f, static_cast<u32>(8 * (k)), 8 }
