// Test control of the system-FPGA stand-in.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#include <vector>
#endif

#ifdef __cplusplus
extern "C" {
#endif
// Later MBIST runs on ASIC index `asic` answer result (every ASIC passes with
// 1 until told otherwise).
void sysfpga_test_set_mbist_result(uint8_t asic, uint32_t result);
// Forgets results and runs.
void sysfpga_test_reset(void);

#ifdef __cplusplus
// One MBIST run as the library was asked for it.
struct sysfpga_mbist_run {
  const void* program;
  uint32_t asic_count;
  uint8_t asic_index;
  bool operator==(const sysfpga_mbist_run&) const = default;
};
// Entry point behind sysfpga_test_mbist_runs.
void sysfpga_test_copy_mbist_runs(std::vector<sysfpga_mbist_run>* out);
}

// The runs since the last reset, in order.
inline std::vector<sysfpga_mbist_run> sysfpga_test_mbist_runs() {
  std::vector<sysfpga_mbist_run> out;
  sysfpga_test_copy_mbist_runs(&out);
  return out;
}
#endif
