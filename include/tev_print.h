// The print sink of the driver's show and dump operations: a standard I/O
// stream (print mode 0) or a text buffer in memory (print mode 1) that the
// caller hands on.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Print modes.
#define TEV_PRINT_STREAM 0u  // the sink is a FILE *
#define TEV_PRINT_BUFFER 1u  // the sink is a tev_printf_str *

// Text buffer sink, owned by the caller. used <= capacity; used == capacity
// means full (or marked full after an overflow): no more text is accepted.
typedef struct tev_printf_str {
  char* data;    // start of the storage
  u32 used;      // bytes of text written so far, the terminating NUL not counted
  u32 capacity;  // size of the storage in bytes
  u32 growable;  // 1: the storage is the buffer's own and grows on demand; 0: caller storage
} tev_printf_str;

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && UINTPTR_MAX == 0xFFFFFFFF
#include <cstddef>
static_assert(sizeof(tev_printf_str) == 16, "print buffer record size");
static_assert(offsetof(tev_printf_str, data) == 0, "print buffer record layout");
static_assert(offsetof(tev_printf_str, used) == 4, "print buffer record layout");
static_assert(offsetof(tev_printf_str, capacity) == 8, "print buffer record layout");
static_assert(offsetof(tev_printf_str, growable) == 12, "print buffer record layout");
#endif
