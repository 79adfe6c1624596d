// Test control of the platform API's forwarding facts.
#pragma once
#include <stdint.h>

#include "platform_port_map.h"

#ifdef __cplusplus
extern "C" {
#endif

// Later forwarding-mode queries answer rc and, when rc is 0, mode.
void platform_test_set_forwarding_mode(int rc, uint32_t mode);
// Later switching-architecture queries answer value.
void platform_test_set_switching_architecture(uint32_t value);
// Later port-map queries of (slot, lpn) answer a copy of entry (null: none).
void platform_test_set_port_map(uint32_t slot, uint32_t lpn, const platform_port_map* entry);
// Later 4K VLAN filter queries answer value.
void platform_test_set_4k_vlan_filter(uint32_t value);
// Forwarding-mode queries since the last reset.
unsigned platform_test_forwarding_mode_queries(void);
// Back to the defaults: forwarding mode 0 answered with 0, switching
// architecture 1, no port-map entries, no 4K VLAN filter; the count is zeroed.
void platform_test_fwd_reset(void);

#ifdef __cplusplus
}
#endif
