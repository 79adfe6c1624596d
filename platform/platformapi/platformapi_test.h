// Test control of the platform API stand-in. A query is named by its function
// name ("platform_get_asic_version"), so each query keeps its own controls.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Makes the next `times` calls of the named query fail (status 1).
void platformapi_test_fail(const char* query, unsigned times);
// Calls of the named query since the last reset.
unsigned platformapi_test_calls(const char* query);
// Answers: the ASIC count (default 1), an ASIC's version (default
// PLATFORMAPI_TEST_DEFAULT_VERSION) and the stacking-only flag (default 0).
void platformapi_test_set_asic_count(u32 count);
void platformapi_test_set_asic_version(u32 asic, u32 version);
void platformapi_test_set_stack_arch_only(u32 value);
// Back to the defaults: no scripted failure, no calls counted.
// Restores every answer of the stand-in (forwarding facts included).
void platformapi_test_reset(void);

#define PLATFORMAPI_TEST_DEFAULT_VERSION 0x10u

#ifdef __cplusplus
}
#endif
