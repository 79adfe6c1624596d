// System-FPGA library stand-in: the FPGA's JTAG engine, of which the self test
// uses one operation, running a memory built-in self-test program on one ASIC.
// The real library drives the FPGA; here tests set each ASIC's outcome and
// read back the runs through sysfpga_test.h.
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Runs an MBIST program (steps handed over uninterpreted) on ASIC asic_index
// of asic_count; non-zero when the ASIC passed.
typedef uint32_t (*sysfpga_mbist_fn)(const void* program, uint32_t asic_count, uint8_t asic_index);

// The library's operation table. Only the MBIST entry is served here; the
// entries before it belong to FPGA services nobody in this system calls.
typedef struct sysfpga_ops {
  void (*unused[32])(void);
  sysfpga_mbist_fn run_mbist;
} sysfpga_ops;

#ifdef __cplusplus
// The MBIST entry is the thirty-third pointer: byte 128 on the 32-bit target.
static_assert(sizeof(void*) != 4 || offsetof(sysfpga_ops, run_mbist) == 128, "MBIST entry at byte 128");
#endif

// The library's table, as its users reach it.
extern const sysfpga_ops* generic_fpga;

#ifdef __cplusplus
}
#endif
