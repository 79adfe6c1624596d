// Support-library stand-in: ROM-monitor variables and message queues. The real
// library reads the boot monitor's environment; here the variables live in
// process memory and tests set them through pardo_test.h.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Copies the text of ROM-monitor variable `name` into buf (at most size - 1
// characters, always NUL-terminated) and returns the number of characters
// copied. A failure (no such variable, null pointer, size below 1) sets bit 15
// of the result, so the result taken as a signed 16-bit number is negative.
int16_t pardo_getmonvar(const char* name, char* buf, int size);
// Sets a ROM-monitor variable from an assignment "NAME=value" (an empty value
// is kept as empty). 0 on success; bit 15 set for a null text or one without a
// name before its "=".
int16_t pardo_setmonvar(const char* assignment);

// A queue of caller records linked through their first word (a pointer to the
// next record). The queue owns nothing: records stay the caller's.
typedef struct pardo_queue {
  void* head;
  void* tail;
  int count;
  int max;  // records it takes at most
} pardo_queue;

// Empties the queue and sets how many records it takes (a limit below 1 takes none).
void pardo_queue_init(pardo_queue* queue, int max);
// Appends the record (its first word becomes null). 1 when queued; 0 for a
// null queue or record, or a full queue.
int pardo_m_enqueue(pardo_queue* queue, void* record);
// The first record without removing it; null for an empty or null queue.
void* pardo_peekqueuehead(pardo_queue* queue);

#ifdef __cplusplus
}
#endif
