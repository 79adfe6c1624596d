// The brenn port tests: what the operation table points at.
#pragma once
#include "olvd_internal.h"

namespace olvd {

void brenn_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
u32 brenn_mac_loopback(u64 if_id, u32 count, u32 timeout);

void reset_brenn();

}  // namespace olvd
