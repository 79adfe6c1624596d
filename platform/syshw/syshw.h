// System hardware library stand-in: the board CPLD facts the board
// configuration asks for. The real library reads the CPLD; here tests set the
// answers through syshw_test.h.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Board subtype reported by the front-panel board CPLD.
int syshw_cpld_determine_fp_board_subtype(void);
// Board subtype reported by the route processor's board CPLD.
int syshw_cpld_determine_rp_board_subtype(void);

#ifdef __cplusplus
}
#endif
