// Exported operations of the driver's queueing block (libtev_<variant>).
#pragma once
#include "tev/import.h"

// Bring-up steps of the pre-initialisation.
TEV_API tev_status tev_qim_iqs_asic_init(u32 asic);
TEV_API tev_status tev_qim_sli_stats_init(u32 asic);
