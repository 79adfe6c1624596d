// Exported operations of PTP: the timer block's system time and the timestamp
// FIFOs (libtev_<variant>).
#pragma once
#include <stddef.h>

#include "tev/import.h"

// PTP system time of the timer block: nanoseconds (64 bits) and a 32-bit
// sub-nanosecond fraction.
typedef struct ptp_clock_config {
  u32 clock_source;   // 0: run from the native clock, ignore the PTP clock inputs
  u32 internal_sync;  // non-zero: use and pulse the internal SYNC
  u32 unused0;
  u32 unused1;
  u64 drift_ns;
  u32 drift_sub_ns;
} ptp_clock_config;
TEV_API tev_status tev_ptp_clock_init(u32 asic);
TEV_API tev_status tev_ptp_clk_init(u32 asic, const ptp_clock_config* cfg);
TEV_API tev_status tev_ptp_setup_clock_read(u32 asic);
TEV_API tev_status tev_ptp_generate_internal_SYNC_pulse(u32 asic);
TEV_API tev_status tev_ptp_get_system_clock(u32 asic, u32 core, u32 sync, u64* seconds, u32* nanoseconds,
                                            u32* sub_ns);
TEV_API tev_status tev_ptp_config_system_time(u32 asic, u32 core, u64 time_ns, u32 set, u32 no_pulse);
// The enable flag comes first, the ASIC second.
TEV_API tev_status tev_ptp_set_system_time(u32 enable, u32 asic, u64 drift_ns, u32 drift_sub_ns);
TEV_API tev_status tev_ptp_reset_clk_config(u32 asic);
TEV_API tev_status tev_ptp_config_clk_offset(u32 asic, u32 core, u64 offset_ns, u32 enable);
// Without hardware work here: they take the words their callers pass and return 0.
TEV_API tev_status tev_is_ptp_supported(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_sif_set_delay_value(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_sif_delay_adjust_set(u32, u32, u32, u32, u32);
TEV_API tev_status _tev_ptp_sif_delay_adjust_set(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_get_ingress_timestamp(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_get_adjusted_egress_timestamp(u32, u32, u32, u32, u32);
TEV_API tev_status tev_ptp_stack_is_full_ring(u32, u32, u32, u32, u32);
// Stores 0 into all six outputs.
TEV_API tev_status tev_ptp_get_sif_egress_timestamp(u32 asic, u32 core, u8* a, u8* b, u8* c, u8* d, u32* e,
                                                    u32* f);
#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(ptp_clock_config) == 32 && offsetof(ptp_clock_config, drift_ns) == 16 &&
              offsetof(ptp_clock_config, drift_sub_ns) == 24);
#endif

// PTP timestamp FIFOs: timestamping on and off, a port's FIFO reset pulse, the
// flush of both FIFOs, the offload's descriptor queues of the two timestamp
// banks, and the geometry the host sizes its timestamp rings by.
TEV_API tev_status tev_ptp_enable_timestamp(u32 asic, u32 core, u32 value);
TEV_API tev_status _tev_asic_ptp_enable_timestamp(u32 asic, u32 core, u16 value);
TEV_API tev_status tev_ptp_clear_entries(u32 asic, u32 core, u32 ignored, u32 port, u32 ignored2);
TEV_API tev_status _tev_asic_ptp_clear_entries(u32 asic, u32 core, u32 ignored, u32 port);
TEV_API tev_status tev_ptp_flush_ptp_timestamp_fifos(u32 asic);
TEV_API tev_status tev_ptp_internal_desc_init(u32 asic, u32 core);
TEV_API tev_status tev_get_nif_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_nif_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_egr_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_egr_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_max_nif_ports(u32* ports);
TEV_API tev_status tev_get_port_le_idx_mask(u16* mask);
TEV_API tev_status tev_get_num_of_nif_mac_per_fifo(u16* count, u8* first);
TEV_API tev_status tev_get_ptp_num_nif_fifos_per_inst(u32 asic, u32 core, u8* fifos);
TEV_API tev_status tev_get_ptp_num_nru_fifos_per_asic(u32 asic, u8* fifos);
TEV_API tev_status tev_get_max_nru_ports(u32* ports);
TEV_API tev_status tev_get_nru_ts_fifo_table_size(u32* size);
TEV_API tev_status tev_get_nru_ts_fifo_entry_size(u8* bytes);
TEV_API tev_status tev_get_ptp_offload_buffers(u8* buffers);
