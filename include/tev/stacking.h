// Exported operations of the driver's stacking block (libtev_<variant>).
#pragma once
#include "tev/import.h"

// Bring-up step of the memory initialisation.
TEV_API tev_status tev_sif_copystrip_control(u32 asic);
