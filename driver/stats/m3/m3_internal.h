// Helpers the M3 boot and both packet offload directions share.
#pragma once
#include "m3_shm.h"
#include "regdb_ids.h"

namespace m3 {

// Whether the core whose reset field is given runs on that ASIC: its reset is
// released (a failed read counts as held) and its control block's marker
// reads kMarkerRunning.
bool core_running(u32 asic, const kel_field_ref& reset, u32 marker_address);
// Transmit offload runs on the ASIC.
bool tx_running(u32 asic);

}  // namespace m3
