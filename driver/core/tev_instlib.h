// The instance library, opened by name at each lookup of a name it holds.
#pragma once
#include "zemra_types.h"

namespace tev {

// Traces the opening (the file name, then three zero values), then opens
// "libkelInst.so" lazily; null when it cannot be loaded.
void* open_instance_library();

// The family version of ASIC 0 as the instance library takes it: 16 bits.
u16 instance_family_version();

}  // namespace tev
