// The fills of the AQM and ESM capability records, shared by the common
// record operations and a variant's own: what differs is given here.
#pragma once
#include "tev_api.h"

namespace qim::caps {

// The wireless fair-drop parameter tables whose entry counts the AQM record
// reports (access points, radios, SSIDs, clients, in record order); 0 where
// the ASIC has none, which the record reports as 0.
struct wireless_tables {
  u16 reg[4];
};
constexpr wireless_tables kNoWireless{};

// Fills the AQM record from ASIC 0's database; a null record is refused, a
// failing query ends the fill with the later fields unwritten.
tev_status fill_aqm(aqm_capability_info* out, const wireless_tables& wireless);

// Fills the ESM record the same way, with its one flag byte where the ASIC
// sets it.
tev_status fill_esm(esm_capability_info* info, bool flag_byte);

}  // namespace qim::caps
