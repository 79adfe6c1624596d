// Facts that differ per ASIC variant, defined in driver/variants/<variant>/.
#pragma once
#include "tev_status.h"
#include "zemra_types.h"

// Device id handed to the access layer when the driver creates a device.
extern const u32 tev_variant_device_id;

// Non-zero where the ASIC needs the interrupt workarounds (extra mask entries,
// message-disable writes, the done acknowledge, the state machine re-start).
extern const u32 tev_variant_intr_workaround;

// Non-zero where the database keeps each group of network-port counters in
// one unsplit memory (named without the trailing 0 or Core0) in place of the
// split ones: the counter readers take the unsplit column of their table.
extern const u32 tev_variant_unsplit_nif_stats;

// The memory the offload engine's NIF timestamp bank copies from (the NIF
// egress timestamp FIFO, named differently in each register database).
extern const u16 tev_variant_nif_ts_fifo_mem;

// Non-zero where the ASIC has no stack-link MAC (SLI) block: the
// pre-initialisation has no stack-link statistics step, the receive DFF
// initialisation no stack-link path, and the port link-fault words no
// stack-link word.
extern const u32 tev_variant_no_sli_block;

// Non-zero where the NIF MAC control is the KVRN MACs' (no receive WRR weight,
// a transmit FIFO remap among the fields): the control's position accessor
// serves the KVRN column of its table.
extern const u32 tev_variant_kvrn_mac_control;

// Non-zero where a port's PTP FIFOs have the MAC control's reset only (the
// extra MAC control has no ingress and egress PTP FIFO resets): the FIFO clear
// pulses that one alone.
extern const u32 tev_variant_mac_ptp_fifo_reset_only;

// Non-zero where the PTP clock bring-up also sets the flexible timer's soft
// reset in the I/O control word it writes.
extern const u32 tev_variant_ptp_flex_timer_soft_reset;

// Non-zero where the NIF egress timestamp FIFO is one undivided memory
// (tev_variant_nif_ts_fifo_mem): every FIFO number of the offload engine's
// base-address set-up takes it.
extern const u32 tev_variant_single_nif_ts_fifo;

// Non-zero where the last NIF context's egress FIFO has a fixed depth
// whatever the port speed.
extern const u32 tev_variant_fixed_last_nif_fifo_depth;

// A step the variant adds to post-initialisation just before the ESM queue
// and port-group profiles, or null. Its failure stands for that group's: the
// profiles are then not written and its status is the group's.
extern tev_status (*const tev_variant_esm_group_prelude)(u32 asic);

// Marks an operation of the common body that a variant may define again
// (REPLACE in its manifest): the common definition is weak, so the variant's
// own strong one is what the library exports and what the common body calls.
#define TEV_REPLACEABLE __attribute__((weak))
