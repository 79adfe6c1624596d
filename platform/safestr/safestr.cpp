/*
 * Implements the bounded string functions of safestr.h. strcpy_s and strncpy_s check pointers and
 * sizes, measure the source with strnlen_s under a bound and pass the length to copy_chars, which
 * empties the destination rather than truncating. strstr_s and strcmp_s bound their reads of dest
 * by dmax and reset their out-parameter first.
 */
#include "safestr.h"

#include <cstdint>
#include <cstring>

namespace {

bool size_ok(size_t n) { return n != 0 && n <= SAFESTR_MAX_SIZE; }

bool overlap(const void* a, size_t alen, const void* b, size_t blen) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  // Half-open ranges [a, a+alen) and [b, b+blen) meet exactly when each starts before the other
  // ends.
  return pa < pb + blen && pb < pa + alen;
}

// The common checks and copy of strcpy_s and strncpy_s: len characters of src.
int copy_chars(char* dest, size_t dmax, const char* src, size_t len) {
  if (len >= dmax) {
    dest[0] = '\0';
    return SAFESTR_NOSPACE;
  }
  // The source range includes its NUL: dest buf+1 with dmax 7 and src buf holding "abc" give
  // [buf+1, buf+8) and [buf, buf+4), which overlap.
  if (overlap(dest, dmax, src, len + 1)) {
    dest[0] = '\0';
    return SAFESTR_OVERLAP;
  }
  std::memcpy(dest, src, len);
  dest[len] = '\0';
  return SAFESTR_OK;
}

}  // namespace

extern "C" {

size_t strnlen_s(const char* dest, size_t dmax) {
  if (!dest || dmax == 0) return 0;
  const void* end = std::memchr(dest, '\0', dmax);
  return end ? static_cast<size_t>(static_cast<const char*>(end) - dest) : dmax;
}

int strcpy_s(char* dest, size_t dmax, const char* src) {
  if (!dest) return SAFESTR_NULL;
  if (!size_ok(dmax)) return SAFESTR_RANGE;
  if (!src) {
    dest[0] = '\0';
    return SAFESTR_NULL;
  }
  // Reading at most dmax characters of src is enough to tell whether it fits.
  return copy_chars(dest, dmax, src, strnlen_s(src, dmax));
}

int strncpy_s(char* dest, size_t dmax, const char* src, size_t slen) {
  if (!dest) return SAFESTR_NULL;
  if (!size_ok(dmax) || slen > SAFESTR_MAX_SIZE) return SAFESTR_RANGE;
  if (!src) {
    dest[0] = '\0';
    return SAFESTR_NULL;
  }
  return copy_chars(dest, dmax, src, strnlen_s(src, slen));
}

int strstr_s(char* dest, size_t dmax, const char* src, size_t slen, char** substring) {
  if (!substring) return SAFESTR_NULL;
  *substring = nullptr;
  if (!dest || !src) return SAFESTR_NULL;
  if (!size_ok(dmax) || slen > SAFESTR_MAX_SIZE) return SAFESTR_RANGE;
  size_t hay = strnlen_s(dest, dmax);
  size_t needle = strnlen_s(src, slen);
  if (needle == 0) {
    *substring = dest;
    return SAFESTR_OK;
  }
  // i + needle <= hay keeps every compare inside the first hay bytes; with dmax 4 on
  // "C9300X-48HX", hay is 4 and a 5-character needle is never compared.
  for (size_t i = 0; i + needle <= hay; ++i) {
    if (std::memcmp(dest + i, src, needle) == 0) {
      *substring = dest + i;
      return SAFESTR_OK;
    }
  }
  return SAFESTR_NOTFOUND;
}

int strcmp_s(const char* dest, size_t dmax, const char* src, int* indicator) {
  if (!indicator) return SAFESTR_NULL;
  *indicator = 0;
  if (!dest || !src) return SAFESTR_NULL;
  if (!size_ok(dmax)) return SAFESTR_RANGE;
  size_t i = 0;
  while (i < dmax && dest[i] && dest[i] == src[i]) ++i;
  // When i reaches dmax the first dmax characters matched and indicator stays 0; otherwise bytes
  // are compared as unsigned, so 'c' against 'd' gives -1.
  if (i < dmax) *indicator = static_cast<unsigned char>(dest[i]) - static_cast<unsigned char>(src[i]);
  return SAFESTR_OK;
}

}  // extern "C"
