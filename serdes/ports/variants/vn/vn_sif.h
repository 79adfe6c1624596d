// The stack-interface SerDes of a VN ASIC, programmed by this library from
// its own register tables through the driver's SIF channel-register window:
// a clock slice, then the transmit and receive data slices of ten lanes with
// a KR-DFE step per receive lane.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "tev_status.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// One write of a SIF table: channel register, value (whole word), and the
// wait in milliseconds after the write (none when 0).
typedef struct sif_reg_entry {
  u16 reg;
  u16 value;
  u16 wait_ms;
} sif_reg_entry;

// The tables with their lengths in bytes; a table is walked by its length
// word (six bytes an entry).
extern sif_reg_entry cs0_10[8];     // clock slice
extern sif_reg_entry ds_tx_10[11];  // transmit data slice
extern sif_reg_entry ds_rx_10[13];  // receive data slice
extern sif_reg_entry ds_krd_10[9];  // KR-DFE adaptation
extern u32 sif_clk_slice_table_size;
extern u32 sif_data_slice_tx_table_size;
extern u32 sif_data_slice_rx_table_size;
extern u32 sif_data_slice_krd_table_size;

// Channel selection of the eight lane slots: byte 0 (low four bits) encodes
// the slot's transmit data slice, byte 1 (low four bits) its receive data
// slice, byte 3 its KR-DFE step; byte 2 is unused.
extern u8 ch_sel[8][4];
extern u32 sif_channel_select_table_size;
// The SIF lane of each slot, for its transmit output enable.
extern u32 ch_map[8];

#ifdef __cplusplus
}

static_assert(sizeof(sif_reg_entry) == 6, "three u16 words an entry");

namespace vn {
// The SIF SerDes programming of an ASIC (SIF command 7): every step runs
// whatever the others returned; the OR of their driver statuses.
tev_status program_sif_serdes(u32 asic);
}  // namespace vn
#endif
