// Test control of the platform API's forwarding facts.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Later forwarding-mode queries answer rc and, when rc is 0, mode.
void platform_test_set_forwarding_mode(int rc, uint32_t mode);
// Later switching-architecture queries answer value.
void platform_test_set_switching_architecture(uint32_t value);
// Forwarding-mode queries since the last reset.
unsigned platform_test_forwarding_mode_queries(void);
// Back to the defaults: forwarding mode 0 answered with 0, switching
// architecture 1; the count is zeroed.
void platform_test_fwd_reset(void);

#ifdef __cplusplus
}
#endif
