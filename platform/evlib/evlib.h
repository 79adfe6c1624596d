// Event library stand-in: the host's event loop and its one-shot and periodic
// timers. Time is the time seam's monotonic clock; a timer runs from the time
// seam when the clock reaches its due time (under the virtual clock, inside
// the sleep or advance that reaches it, on the thread that moves the clock).
#pragma once
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ev_timer_id {
  void* opaque;
} ev_timer_id;
// A timer's callback: the context, the user argument, its due time and interval.
typedef void (*ev_timer_func)(void* ctx, void* uap, struct timespec due, struct timespec inter);

struct timespec __evNowTime(void);
struct timespec __evConsTime(time_t sec, long nsec);
struct timespec __evAddTime(struct timespec a, struct timespec b);
// Arms a timer on the event context ctx: 0, or -1 with errno set (EINVAL for
// a null context or function, or what a test made arming fail with). The
// stand-in runs every timer once (the diagnostics arm one-shot timers only,
// interval zero); id may be null.
int __evSetTimer(void* ctx, ev_timer_func func, void* uap, struct timespec due, struct timespec inter,
                 ev_timer_id* id);

#ifdef __cplusplus
}
#endif
