// Test control of the system hardware stand-in.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The front-panel board subtype later queries answer (0 after a reset).
void syshw_test_set_fp_board_subtype(int subtype);
// Number of front-panel subtype queries since the last reset.
unsigned syshw_test_fp_board_subtype_queries(void);
// The route-processor board subtype later queries answer (0 after a reset).
void syshw_test_set_rp_board_subtype(int subtype);
void syshw_test_reset(void);

#ifdef __cplusplus
}
#endif
