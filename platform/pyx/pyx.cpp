/*
 * Implements the assertion hook and the bounded copy helpers declared in pyx.h. Both string
 * helpers go through put_string, which reads the source at most one byte past the room left,
 * copies what fits and always writes a terminating NUL, so the result stays a string within
 * dst_size bytes. The memory helper copies raw bytes and adds no terminator.
 */
#include "pyx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

void bassert(const char* text, const char* file, int line) {
  std::fprintf(stderr, "assertion failed: %s at %s:%d\n", text ? text : "(null)", file ? file : "(null)",
               line);
  // Flushes before abort so the message is out even when stderr is buffered.
  std::fflush(stderr);
  std::abort();
}

size_t __strlen_s(const char* s, size_t max) {
  if (!s) return 0;
  const void* end = std::memchr(s, '\0', max);
  return end ? static_cast<size_t>(static_cast<const char*>(end) - s) : max;
}

// Copies as much of src as fits behind dst[used] and terminates the string.
static int put_string(char* dst, size_t dst_size, size_t used, const char* src) {
  // Callers guarantee used < dst_size, so room is never negative; e.g. dst_size 8, used 0, src
  // "abcdefgh": room 7, len 8 > 7, so seven bytes are copied and the result is PYX_TRUNCATED.
  size_t room = dst_size - used - 1;
  size_t len = __strlen_s(src, room + 1);
  size_t n = len > room ? room : len;
  std::memmove(dst + used, src, n);
  dst[used + n] = '\0';
  return len > room ? PYX_TRUNCATED : PYX_OK;
}

int __strcpy_to_buf(char* dst, size_t dst_size, const char* src) {
  if (!dst || dst_size == 0) return PYX_REFUSED;
  if (!src) {
    dst[0] = '\0';
    return PYX_REFUSED;
  }
  return put_string(dst, dst_size, 0, src);
}

int __strcat_to_buf(char* dst, size_t dst_size, const char* src) {
  if (!dst || dst_size == 0) return PYX_REFUSED;
  size_t used = __strlen_s(dst, dst_size);
  if (used == dst_size) {
    // Not a string within its buffer: terminate it rather than read past the end.
    dst[dst_size - 1] = '\0';
    return PYX_REFUSED;
  }
  if (!src) return PYX_REFUSED;
  return put_string(dst, dst_size, used, src);
}

int __memcpy_to_buf(void* dst, size_t dst_size, const void* src, size_t n) {
  // A zero-length copy succeeds before the pointer checks, so null pointers pass when n is 0.
  if (n == 0) return PYX_OK;
  if (!dst || !src || dst_size == 0) return PYX_REFUSED;
  std::memmove(dst, src, n > dst_size ? dst_size : n);
  return n > dst_size ? PYX_TRUNCATED : PYX_OK;
}

}  // extern "C"
