// Chassis attribute store stand-in: typed attributes by (chassis, key). The
// real store is filled by the chassis manager; here tests fill it through
// ordo_test.h.
#pragma once
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Error codes written through the optional error pointer (0: found).
enum ordo_error {
  ORDO_OK = 0,
  ORDO_ERR_NO_ATTR = 1,  // no attribute of that key on that chassis
  ORDO_ERR_RANGE = 2,    // the stored value does not fit the requested type
};

// The 8-bit attribute `key` of chassis `chassis`; 0 when it is missing or does
// not fit in 8 bits. err may be null.
uint8_t ordo_get_uint8(uint32_t chassis, const char* key, uint8_t* err);

// The 32-bit attribute `key` of chassis `chassis`; 0 when it is missing or
// does not fit in 32 bits. err may be null.
uint32_t ordo_get_uint32(uint32_t chassis, const char* key, uint8_t* err);

// The boolean attribute `key` of chassis `chassis`: any non-zero value is
// true; false when it is missing. err may be null.
bool ordo_get_boolean(uint32_t chassis, const char* key, uint8_t* err);

// The 8-bit and 32-bit attribute `key` of this system's own chassis; 0 when it
// is missing or does not fit. err may be null.
uint8_t ordo_get_uint8_local_chassis(const char* key, uint8_t* err);
uint32_t ordo_get_uint32_local_chassis(const char* key, uint8_t* err);

// The boolean attribute `key` of this system's own chassis: any non-zero
// value is true; false when it is missing. err may be null.
bool ordo_get_boolean_local_chassis(const char* key, uint8_t* err);

#ifdef __cplusplus
}
#endif
