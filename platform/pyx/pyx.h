// Support-library stand-in: the assertion with text, file and line, and the
// bounded buffer helpers every library uses to fill caller buffers.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Results of the bounded buffer helpers.
enum {
  PYX_OK = 0,
  PYX_TRUNCATED = 1,  // the destination held only part of the source
  PYX_REFUSED = -1,   // null pointer or no room at all: nothing copied
};

// Prints "assertion failed: <text> at <file>:<line>" to stderr and aborts.
__attribute__((noreturn)) void bassert(const char* text, const char* file, int line);

// Copies src into dst; dst is always NUL-terminated when dst_size > 0.
int __strcpy_to_buf(char* dst, size_t dst_size, const char* src);
// Copies n bytes of src into dst, at most dst_size of them.
int __memcpy_to_buf(void* dst, size_t dst_size, const void* src, size_t n);
// Appends src to the string in dst; dst is always NUL-terminated when dst_size > 0.
int __strcat_to_buf(char* dst, size_t dst_size, const char* src);
// Length of s, at most max; 0 for a null pointer.
size_t __strlen_s(const char* s, size_t max);

#ifdef __cplusplus
}
#endif

#define BASSERT(cond) ((cond) ? (void)0 : bassert(#cond, __FILE__, __LINE__))
