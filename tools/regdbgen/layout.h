// Numbering, field unions and per-variant records (geometry, addresses).
#pragma once
#include "model.h"

namespace regdbgen {

// Numbers registers and fields over the family, then resolves every variant's
// records and places the registers without a fixed base. Refusals go to d.
void build_family(Family& fam, Diags& d);

}  // namespace regdbgen
