// The counters of one stack-link port: the record's counters, each at a fixed
// word, and the reader that fills them; a variant whose record differs reads
// the same rows with its own exceptions.
#pragma once
#include <span>

#include "tev/queueing_stats.h"
#include "tev_kit.h"

namespace qim {

// One counter and its word in the record: its field in the split memories
// and in the unsplit ones (whose field lists differ).
struct sli_counter {
  u8 word;
  kel_field_ref split;
  kel_field_ref unsplit;
};

// Every row of `rows` that `skip` does not name, then every row of `more`:
// each read into its word when the read succeeds; the statuses ORed. A null
// record is 0x1 and a port past the memories 0x8, before any access.
tev_status read_sli_port_stats(u32 asic, u32 port, sli_port_stats* out, bool (*skip)(const sli_counter&),
                               std::span<const sli_counter> more);

// The common record's rows, in word order.
std::span<const sli_counter> sli_port_counters();

}  // namespace qim
