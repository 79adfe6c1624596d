// The ASIC-level entry points of the VK port-object library (libserdes_VK)
// that the host calls by name: the SerDes bring-up of an ASIC, the clock
// initialisations and MAC disables that VK leaves empty, the temperature
// sensor count and the NIF statistics memories (the NIF counter widths are
// the common body's). Every name here is an export of libserdes_VK.
#pragma once
#include "dev_asic.h"
#include "dev_asic_stats.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Speed workaround, global SerDes set-up, then the SerDes clock and quad
// bring-up of the record's ASIC: 0, 2 for a null record, or the status of the
// first step that failed (nothing undone).
u32 dev_asic_global_init(u32 handle, const dev_asic_cfg* cfg);

// Nothing to do on VK: 0. The clock initialisations are weak, for a library
// that has them to replace.
u32 dev_asic_nif_clock_init(u32 handle);
u32 dev_asic_sli_clock_init(u32 handle);
u32 dev_asic_nif_kvrn_mac_rx_disable(u32 handle);
u32 dev_asic_sli_kvrn_mac_txrx_disable(u32 handle);

// Five sensors; 2 for a null count. On kordan-CR and pilvox-CR boards it also
// turns on the clock output of the I2C channels that reach the sensors.
u32 dev_asic_temp_get_num_sensors(u32 asic, u8* count);
// Zero-fills the NIF statistics memories of the ASIC a platform handle names:
// a port status, 3 when the handle names no ASIC.
u32 dev_asic_tev_nif_nru_init(u32 handle);

#ifdef __cplusplus
}
#endif
