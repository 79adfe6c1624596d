// Operations of the network-port block that other blocks of the driver call
// but that the libraries do not export.
#pragma once
#include "tev_api.h"

extern "C" {

// Position-indexed field accessors: the position is the field's place in the
// register's field list as the hardware manual numbers it; a non-zero write
// flag writes *value, else the field is read into it. The entry is read first;
// an unserved position then gives ERR_ASIC_SW_INVALID_PARAM.
tev_status _tev_nif_mac_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_autoneg_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_debug_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);

// Channel registers 0 to 127 of the NIF SerDes channel selected beforehand.
tev_status _tev_nif_serdes_channel_register_write(u32 asic, const serdes_channel_reg_request* request);
tev_status _tev_nif_serdes_channel_register_get(u32 asic, const serdes_channel_reg_request* request,
                                                u32* out);

}  // extern "C"
