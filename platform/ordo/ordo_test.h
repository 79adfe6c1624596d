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
// Empties the store.
void ordo_test_reset(void);

#ifdef __cplusplus
}
#endif
