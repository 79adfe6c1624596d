// VN's step of post-initialisation (its variant facts name it).
#pragma once
#include "tev_status.h"
#include "zemra_types.h"

namespace vn {
// The AQM delay-estimation memories' defaults, made before the ESM queue profiles.
tev_status delay_estimation_defaults(u32 asic);
}  // namespace vn
