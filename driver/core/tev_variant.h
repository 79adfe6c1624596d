// Facts that differ per ASIC variant, defined in driver/variants/<variant>/.
#pragma once
#include "zemra_types.h"

// Device id handed to the access layer when the driver creates a device.
extern const u32 tev_variant_device_id;
