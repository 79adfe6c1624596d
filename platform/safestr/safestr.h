// Bounded string functions of the outside safe-string library: every call
// names the size of its destination and never writes past it. Results are
// errno-style: 0 on success, else one of the SAFESTR_ codes below.
#pragma once
#include <errno.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SAFESTR_OK = 0,
  SAFESTR_NULL = EINVAL,      // a null pointer argument
  SAFESTR_RANGE = ERANGE,     // zero or absurd size
  SAFESTR_NOSPACE = ENOBUFS,  // the result does not fit; the destination is emptied
  SAFESTR_OVERLAP = EFAULT,   // source and destination overlap; the destination is emptied
  SAFESTR_NOTFOUND = ENOENT,  // strstr_s found nothing
};

// Largest size accepted: a larger one is a negative length gone unsigned.
#define SAFESTR_MAX_SIZE ((size_t)-1 >> 1)

// Copies src (with its NUL) into dest of dmax bytes; fails when it does not fit.
int strcpy_s(char* dest, size_t dmax, const char* src);
// Copies at most slen characters of src and a NUL; fails when they do not fit.
int strncpy_s(char* dest, size_t dmax, const char* src, size_t slen);
// Length of dest, at most dmax; 0 for a null pointer or dmax 0.
size_t strnlen_s(const char* dest, size_t dmax);
// Finds src (at most slen characters) in dest (at most dmax characters);
// *substring is the first match or null.
int strstr_s(char* dest, size_t dmax, const char* src, size_t slen, char** substring);
// Compares dest (at most dmax characters) with src; *indicator < 0, 0 or > 0.
int strcmp_s(const char* dest, size_t dmax, const char* src, int* indicator);

#ifdef __cplusplus
}
#endif
