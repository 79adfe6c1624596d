// Facts that differ per ASIC variant, defined in driver/variants/<variant>/.
#pragma once
#include "regdb_ids.h"
#include "tev_status.h"
#include "zemra_types.h"

// Facts of one variant: each variant's driver/variants/<variant>/variant.cpp
// defines tev_variant with the members where it differs from the defaults
// below (those of the first ASIC of the family).
struct tev_variant_facts {
  // Device id handed to the access layer when the driver creates a device.
  u32 device_id;

  // Non-zero where the ASIC needs the interrupt workarounds (extra mask
  // entries, message-disable writes, the done acknowledge, the state machine
  // re-start).
  u32 intr_workaround = 0;

  // Non-zero where the database keeps each group of network-port counters in
  // one unsplit memory (named without the trailing 0 or Core0) in place of the
  // split ones: the counter readers take the unsplit column of their table.
  u32 unsplit_nif_stats = 0;

  // The memory the offload engine's NIF timestamp bank copies from (the NIF
  // egress timestamp FIFO, named differently in each register database).
  u16 nif_ts_fifo_mem = reg::NifEgressTimestampFifo0;

  // Non-zero where the ASIC has no stack-link MAC (SLI) block: the
  // pre-initialisation has no stack-link statistics step, the receive DFF
  // initialisation no stack-link path, and the port link-fault words no
  // stack-link word.
  u32 no_sli_block = 0;

  // Non-zero where the NIF MAC control is the KVRN MACs' (no receive WRR
  // weight, a transmit FIFO remap among the fields): the control's position
  // accessor serves the KVRN column of its table.
  u32 kvrn_mac_control = 0;

  // Non-zero where a port's PTP FIFOs have the MAC control's reset only (the
  // extra MAC control has no ingress and egress PTP FIFO resets): the FIFO
  // clear pulses that one alone.
  u32 mac_ptp_fifo_reset_only = 0;

  // Non-zero where the PTP clock bring-up also sets the flexible timer's soft
  // reset in the I/O control word it writes.
  u32 ptp_flex_timer_soft_reset = 0;

  // Non-zero where the NIF egress timestamp FIFO is one undivided memory
  // (nif_ts_fifo_mem): every FIFO number of the offload engine's base-address
  // set-up takes it.
  u32 single_nif_ts_fifo = 0;

  // Non-zero where the last NIF context's egress FIFO has a fixed depth
  // whatever the port speed.
  u32 fixed_last_nif_fifo_depth = 1;

  // A step the variant adds to post-initialisation just before the ESM queue
  // and port-group profiles, or null. Its failure stands for that group's: the
  // profiles are then not written and its status is the group's.
  tev_status (*esm_group_prelude)(u32 asic) = nullptr;
};
extern const tev_variant_facts tev_variant;

// The facts by their own names, as the common body and its tests read them.
inline const u32& tev_variant_device_id = tev_variant.device_id;
inline const u32& tev_variant_intr_workaround = tev_variant.intr_workaround;
inline const u32& tev_variant_unsplit_nif_stats = tev_variant.unsplit_nif_stats;
inline const u16& tev_variant_nif_ts_fifo_mem = tev_variant.nif_ts_fifo_mem;
inline const u32& tev_variant_no_sli_block = tev_variant.no_sli_block;
inline const u32& tev_variant_kvrn_mac_control = tev_variant.kvrn_mac_control;
inline const u32& tev_variant_mac_ptp_fifo_reset_only = tev_variant.mac_ptp_fifo_reset_only;
inline const u32& tev_variant_ptp_flex_timer_soft_reset = tev_variant.ptp_flex_timer_soft_reset;
inline const u32& tev_variant_single_nif_ts_fifo = tev_variant.single_nif_ts_fifo;
inline const u32& tev_variant_fixed_last_nif_fifo_depth = tev_variant.fixed_last_nif_fifo_depth;
inline tev_status (*const& tev_variant_esm_group_prelude)(u32) = tev_variant.esm_group_prelude;

// Marks an operation of the common body that a variant may define again
// (REPLACE in its manifest): the common definition is weak, so the variant's
// own strong one is what the library exports and what the common body calls.
#define TEV_REPLACEABLE __attribute__((weak))
