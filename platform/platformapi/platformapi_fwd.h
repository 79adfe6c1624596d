// Platform API stand-in: the forwarding facts of the switch that the
// diagnostics ask for. The real library answers from the platform's
// configuration; here tests set the answers through platformapi_fwd_test.h.
#pragma once
#include <stdint.h>

#include "platform_port_map.h"

#ifdef __cplusplus
extern "C" {
#endif

// Stores the switch's forwarding mode through mode: 0 on success, else an
// error code with *mode unchanged (EINVAL for a null mode).
int platform_get_forwarding_mode(uint32_t* mode);
// The switching architecture of the platform; 0 for one without the ASIC's
// diagnostic-frame matcher in its path.
uint32_t platform_get_switching_architecture(void);
// The port-map entry of a port (slot, logical port number); null when the
// platform has none.
const platform_port_map* platform_get_port_map(uint32_t slot, uint32_t lpn);
// Non-zero when the switch runs the 4K VLAN filter (spanning-tree state kept
// per VLAN).
uint32_t platform_is_4k_vlan_filter_enabled(void);

#ifdef __cplusplus
}
#endif
