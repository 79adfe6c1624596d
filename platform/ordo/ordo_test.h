// Test control of the chassis attribute store stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Stores (or replaces) an attribute.
void ordo_test_set(uint32_t chassis, const char* key, uint64_t value);
// Removes one attribute; later reads report ORDO_ERR_NO_ATTR.
void ordo_test_unset(uint32_t chassis, const char* key);
// Makes `chassis` this system's own chassis (1 until set).
void ordo_test_set_local_chassis(uint32_t chassis);
// Empties the store and makes chassis 1 the local one again.
void ordo_test_reset(void);

#ifdef __cplusplus
}
#endif
