// Exported operations of the M3 cores: boot, SRAM windows, PTP system time and the
// packet transmit and receive offloads (libtev_<variant>).
#pragma once
#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- M3 cores ----
// Starts M3 core 0 to 3: through the boot mailbox on a boot-locked chip, else
// by releasing the core's reset.
TEV_API tev_status m3_core_start(u32 asic, u32 core);

// ---- M3 cores: SRAM windows, boot, firmware, PTP system time ----
// Sets the boot option and holds the core in reset.
TEV_API tev_status m3_core_hold_reset(u32 asic, u32 core);
// Holds the core in reset, loads the host's image (length in bytes) into its
// SRAM and starts it.
TEV_API tev_status _tev_pkt_ofld_m3_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length);
TEV_API tev_status tev_pkt_ofld_load_uCode_image(u32 asic, u32 core, const u32* image, u32 length);
// Restarts a core from what its SRAM holds; returns 0.
TEV_API tev_status tev_poe_app_m3_handle_boot(u32 asic, u32 core);
// Restarts the transmit-offload core from the image in its SRAM; returns 0.
TEV_API tev_status tev_pkt_ofld_m3_init(u32 asic);
// Boot option of the offload engine's core; returns 0.
TEV_API tev_status tev_offload_m3_init(u32 asic);
TEV_API tev_status tev_offload_m3_reset(void);
// Sets the PTP system time of the M3 cores to zero.
TEV_API tev_status m3_ptp_system_time_reset(u32 asic);
// 1 while packet transmit offload runs on ASIC 0.
TEV_API u32 pkt_tx_ofld_is_running(void);

// ---- M3 packet transmit offload (core 3): up to four rings, each feeding
// one CPU inject queue, named by that queue's number (the ring id) ----
TEV_API tev_status tev_pkt_ofld_infra_init(u32 asic);
TEV_API tev_status tev_pkt_ofld_alloc_ring(u32 asic, u32 id, u8* index);
// 32 buffers of 128, 256 or 512 bytes for ring index r, from the pool.
TEV_API tev_status tev_pkt_ofld_init_packet_buffers(u32 asic, u32 size, u32 r);
TEV_API tev_status tev_pkt_ofld_init_ring_desc(u32 asic, u32 r);
// Slot timers reset and the ring's clock-interrupt timer (period 1 to 60999).
TEV_API tev_status tev_pkt_ofld_init_timer(u32 asic, u32 r, u16 period);
// Stores a packet of `length` bytes in the ring's next slot with its period.
TEV_API tev_status tev_pkt_ofld_add_packet_buffer(u32 asic, u32 id, const u32* data, u32 length, u32 period);
TEV_API tev_status tev_pkt_tx_ofld_flush_packet_q(u32 asic, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_start_pkt_timer(u32 asic, u32 slot, u32 id, u32 period);
TEV_API tev_status tev_pkt_tx_ofld_stop_pkt_timer(u32 asic, u32 slot, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_start_q_timer(u32 asic, u32 id);
TEV_API tev_status tev_pkt_tx_ofld_stop_q_timer(u32 asic, u32 id);
TEV_API tev_status tev_pkt_ofld_start_tx(u32 asic);
TEV_API tev_status tev_pkt_ofld_stop_tx(u32 asic);

// ---- M3 packet receive offload (core 1): one ring serving a CPU punt
// queue, one feature with up to six port slots ----
// Resets the control block and arms the GPIO pin of the core's interrupt.
TEV_API tev_status tev_pkt_rx_ofld_infra_init(u32 asic, u32 pin);
TEV_API tev_status tev_pkt_rx_ofld_alloc_ring(u32 asic, u32 id, u8* index);
TEV_API tev_status tev_pkt_rx_ofld_get_ring(u32 asic, u32 id, u8* index);
TEV_API tev_status tev_pkt_rx_ofld_init_packet_buffers(u32 asic, u32 size, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_init_ring_desc(u32 asic, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_init_timer(u32 asic, u32 r, u16 period);
TEV_API tev_status tev_pkt_rx_ofld_init_ring_ctx(u32 asic, u32 r);
TEV_API tev_status tev_pkt_rx_ofld_bind_feature_to_ring(u32 asic, u32 feature, u32 r, u32 parameter);
TEV_API tev_status tev_pkt_rx_ofld_start(u32 asic);
TEV_API tev_status tev_pkt_rx_ofld_stop(u32 asic);
TEV_API tev_status tev_pkt_rx_ofld_add_port(u32 asic, u32 feature, u32 port, u32 state, u32 arg1, u32 arg2);
TEV_API tev_status tev_pkt_rx_ofld_delete_port(u32 asic, u32 feature, u32 port);
// state 5 keeps the slot's state; a value of 0 keeps its second argument.
TEV_API tev_status tev_pkt_rx_ofld_update_port(u32 asic, u32 feature, u32 port, u32 state, s32 value);
// The slot of port `key` (by_port) or slot number `key`, as eight words.
TEV_API tev_status tev_pkt_rx_ofld_get_port(u32 asic, u32 feature, u32 key, u32 by_port, u32* out);
// Six entries of eight words, entry s for port slot s: word 0 the port
// (0xFFFFFFFF: no change), word 2 the status code.
TEV_API tev_status tev_pkt_rx_ofld_get_status_changed_ports(u32 asic, u32 feature, u8* count, u32 (*list)[8]);
TEV_API tev_status tev_pkt_rx_ofld_set_status_changed_ports(u32 asic, u32 feature, u32 count,
                                                            const u32 (*list)[8], u32 by_port);
TEV_API tev_status tev_pkt_rx_ofld_intr_ack(u32 asic);

#ifdef __cplusplus
}  // extern "C"
#endif
