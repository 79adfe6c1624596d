// The SerDes state printers of libserdes_VK: readable reports on one lane of
// a quad (receiver tuning, PRBS, receiver and transmitter configuration, the
// quad, MCU and SerDes top-level registers) and of a lane's SI-parameter
// record. Every line goes to the dump stream while it is set, else it becomes
// a notice trace record of the same text.
#pragma once
#include <stdio.h>

#include "etp.h"
#include "rudiru_serdes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The dump stream: the debug-tool server sets it to the open dump file while a
// file-writing request runs and unsets it (null) before closing the file. The
// printers write through it and never open or close it. Defined beside the
// printers; private to the library (not exported).
extern FILE* rudiru_dbg_stream;

// The PRBS pattern names, indexed by the 4-bit pattern code: "PRBS7" (0) to
// "PRBS11Q3" (13), "Unknown1" (14), "Unknown2" (15).
enum { RUDIRU_PRBS_PATTERNS = 16, RUDIRU_PRBS_NAME_SIZE = 12 };
extern const char rudiru_prbs_pattern_names[RUDIRU_PRBS_PATTERNS][RUDIRU_PRBS_NAME_SIZE];

// Printers of one lane (0 to 3) of the quad whose kit handle is given.
// The receiver tune state; the status of the kit's VEYE bin counter read.
u32 rudiru_dbg_print_rx_tune_info(etp_module_handle* handle, u32 lane);
// These always answer 0.
u32 rudiru_dbg_print_prbs_info(etp_module_handle* handle, u32 lane);
u32 rudiru_dbg_print_rx_info(etp_module_handle* handle, u32 lane);
u32 rudiru_dbg_print_tx_info(etp_module_handle* handle, u32 lane);
u32 rudiru_dbg_print_quad_top_level_info(etp_module_handle* handle, u32 lane);
u32 rudiru_dbg_print_mcu_top_level_info(etp_module_handle* handle, u32 lane);
u32 rudiru_dbg_print_serdes_top_level_info(etp_module_handle* handle, u32 lane);

// The lane's SI-parameter record (as norvane_rudiru_serdes_lane_display
// fills it); 0.
u32 rudiru_dbg_print_si_param(const rudiru_si_param_rec* record);

#ifdef __cplusplus
}
#endif
