// Console peer stand-in: formatted prints to a console the caller names. The
// real library writes to the console session behind the word; here each
// console's text is kept in lines for tests (uicon_test.h) and also written to
// standard output.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Prints to the console; returns the number of characters printed, or a
// negative number when the format fails.
int uicon_printf(u32 console, const char* format, ...) __attribute__((format(printf, 2, 3)));

#ifdef __cplusplus
}
#endif
