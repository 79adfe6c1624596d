// One step of a placeholder program (zemra_placeholder_program): an opcode and
// its argument, two 32-bit words in the target's byte order.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct blob_step {
  unsigned int opcode;
  unsigned int argument;
} blob_step;

#ifdef __cplusplus
}
static_assert(sizeof(blob_step) == 8, "a program step is two words");
#endif
