// The counters of one stack-link port: the record's counters, each at a fixed
// word, and the reader that fills them; a variant whose record differs reads
// the same rows with its own exceptions.
#pragma once
#include <span>

#include "qim_variant.h"
#include "tev/queueing_stats.h"
#include "tev_kit.h"

namespace qim {

// The common record's rows, in word order.
std::span<const sli_counter> sli_port_counters();

}  // namespace qim
