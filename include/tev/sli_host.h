// Stack-link (SLI) SerDes operations that no driver library defines: a host
// process of the VN variant supplies them, and libserdes_VN calls them by
// name (imported weakly under TEV_WEAK_IMPORTS, as the driver's own).
#pragma once
#include "tev/import.h"
#include "tev/ports.h"

// Programs the SLI clock slice from a table of channel-register settings
// (ended by regIdOff 0xDEADBEEF); the clock-acquisition entry at position 8
// gets the tune value written into it.
TEV_API tev_status tev_global_macro_init_sli_cs(u32 asic, serdes_reg_setting* table);
TEV_API tev_status tev_sli_serdes_toggle_macro_control(u32 asic);
TEV_API tev_status tev_sli_serdes_dfe_disable(u32 asic);
TEV_API tev_status tev_sli_serdes_dfe_enable(u32 asic);
// Programs the SLI lane's SerDes channel from a table of channel-register
// settings and the host's override table (null: none), with the entry rules
// of the NIF channel initialisation.
TEV_API tev_status tev_sli_channel_init_XFI(u32 asic, u32 core, u32 lane, serdes_reg_setting* table,
                                            serdes_reg_setting* overrides);
// Transmit output enable of the SIF SerDes channel of a channel-control value.
TEV_API tev_status tev_sli_sif_enable_serdes_txoe(u32 asic, u32 core, u32 channel_control);
