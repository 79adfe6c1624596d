// Exported operations of the SerDes APB register windows (libtev_<variant>).
#pragma once
#include "tev/import.h"

// SerDes APB register windows: an address word, then the data register. The
// flags are booleans; the OCI window has instance 0 only.
TEV_API tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                   u32* value);
TEV_API tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32 value);
TEV_API tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32* value);
TEV_API tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                     u32 value);
TEV_API tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                    u32* value);
TEV_API tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                                     u32 value);
