// Facts that differ per ASIC variant, defined in driver/variants/<variant>/.
#pragma once
#include "zemra_types.h"

// Device id handed to the access layer when the driver creates a device.
extern const u32 tev_variant_device_id;

// An operation of the common body that a variant may replace with its own
// definition in driver/variants/<variant>/.
#define TEV_REPLACEABLE __attribute__((weak))
