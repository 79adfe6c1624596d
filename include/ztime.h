// Time seam: every sleep and every clock read of the system goes through here,
// so tests can run on a virtual clock. Every library calls it, so its calls are
// declared with the shared headers; the library (libztime) and the virtual
// clock (ztime_test.h) are in platform/ztime/.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void zt_usleep(uint32_t us);
void zt_msleep(uint32_t ms);
// Monotonic time in microseconds.
uint64_t zt_now_us(void);

#ifdef __cplusplus
}
#endif
