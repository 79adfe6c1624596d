// Test control of the ROM-monitor variable stand-in.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets (value non-null) or removes (value null) a variable.
void pardo_test_set_monvar(const char* name, const char* value);
// Removes every variable.
void pardo_test_reset(void);
// Number of pardo_getmonvar calls for `name` since the last reset.
unsigned pardo_test_getmonvar_calls(const char* name);
// Number of successful pardo_setmonvar calls for `name` since the last reset.
unsigned pardo_test_setmonvar_calls(const char* name);

#ifdef __cplusplus
}
#endif
