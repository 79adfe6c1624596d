// The NIF counter widths of the port-object library's common body, an
// export of every libserdes_<variant>: each answers with the counter-width
// getters of its own variant's driver.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Width in bits of NIF statistics counter id 1..95; 0 for another id.
u32 dev_asic_read_nif_stats_width(u32 asic, u32 counter_id);

#ifdef __cplusplus
}
#endif
