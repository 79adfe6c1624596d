// AQM services that other blocks of the driver call but that the libraries do
// not export.
#pragma once
#include "tev_api.h"

extern "C" {
// The AQM's own number of a front-panel or internal port.
u32 _tev_convert_port_no_to_aqm_port(u32 port);
}
