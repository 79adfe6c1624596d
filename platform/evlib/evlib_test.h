// Test control of the event library stand-in.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Later arming fails with err (0: works again).
void ev_test_fail_set_timer(int err);
// Timers armed (successfully) since the last reset.
unsigned ev_test_timers_set(void);
void ev_test_reset(void);

#ifdef __cplusplus
}
#endif
