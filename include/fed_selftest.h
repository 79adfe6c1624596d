// Exported operations and data of the self-test library (libfedselftest): the
// memory built-in self test of every ASIC and the POST result log.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// One step of an MBIST program for the system FPGA's JTAG engine; a program
// ends with the step {MBIST_OPCODE_END, 0}.
typedef struct mbist_step {
  u32 opcode;
  u32 argument;
} mbist_step;
#define MBIST_OPCODE_END 33u
#define MBIST_MODES 5

// The program of each board MBIST mode (0: none).
extern const mbist_step* const asic_bist_table[MBIST_MODES];

// 1 passed or not applicable, 0 failed.
u32 tolv_run_mbist(u16 board);
void fed_post_vtlog_mod_register(void);
// The result file named by FED_POST_RESULT_PATH: 1 when open, else 0.
u32 fed_post_init(void);
u32 fed_post_done(void);
void fed_post_log(const char* text);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(mbist_step) == 8);
#endif
