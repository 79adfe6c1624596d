// Exported operations of the stack-link MAC (SLI) and the CCI hardware semaphore
// (libtev_<variant>).
#pragma once
#include "tev/import.h"

// ---- Stack-link MAC (SLI) and the CCI hardware semaphore ----
// Ports are SLI PMA ports 0 to 11 unless named MAC ports (0 to 23); the core
// argument is accepted and not used. Flags are tested for non-zero.

// The CCI semaphore shared by every agent of one ASIC: a non-zero token is a
// grant; the holder frees the semaphore by handing the token back.
TEV_API tev_status tev_sli_semaphore_req(u32 asic, u32* token);
TEV_API tev_status tev_sli_semaphore_free(u32 asic, u32 token);
TEV_API tev_status tev_sli_semaphore_force_free(u32 asic);
TEV_API tev_status tev_sli_semaphore_get(u32 asic, u32* token, u32 tries, u32 force_frees, u32 usec);

// Global set-up, PMA resets and rates.
TEV_API tev_status tev_sli_sifcontrol_enable(u32 asic);
TEV_API tev_status tev_sli_mac_global_control(u32 asic);
TEV_API tev_status tev_sli_mac_tx_reset(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_mac_rx_reset(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_pma_reset_ctrl(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_set_pma_rate(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pma_rate_60G_2(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pma_rate_120G_4(u32 asic, u32 core, u32 port);

// KVRN MAC/PCS register files (registers of the VN database: the VK database
// lacks them and answers ERR_ASIC_SW_REG_INVALID).
TEV_API tev_status tev_sli_kvrn_mac_soft_reset(u32 asic);
TEV_API tev_status tev_sli_mac_pcs_logic_reset_all(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_sli_mac_pcs_slave_reset_all(u32 asic, u32 core, u32 flag);
// Ports 0 to 11 only: a larger port ends the process (consistency check).
TEV_API tev_status tev_sli_kvrn_rx_slave_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_rx_logic_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_tx_slave_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_tx_logic_reset(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_pcs_rx_tx_multiport_set(u32 asic);
TEV_API tev_status tev_sli_kvrn_top_port_ge_mode(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_kvrn_mac_rx_en(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_tx_en(u32 asic, u32 core, u32 port, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_rx_en_all(u32 asic, u32 flag);
TEV_API tev_status tev_sli_kvrn_mac_tx_en_all(u32 asic, u32 flag);
TEV_API tev_status tev_sli_set_tx_rx_ipg(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_switchlink_control_tx_rx_en(u32 asic, u32 core, u32 port);

// MAC enables and link-fault status.
TEV_API tev_status tev_sli_mac_control_en(u32 asic, u32 core, u32 mac_port, u32 flag);
TEV_API tev_status tev_sli_check_kvrn_cpe_status(u32 asic, u32 core, u32 port, u32* status);
TEV_API tev_status tev_sli_check_kvrn_cpe_status_VK(u32 asic, u32 core, u32 port, u32 out[2]);
TEV_API tev_status tev_sli_check_port_local_fault(u32 asic, u32 core, u32 mac_port, u8* fault);
TEV_API tev_status tev_sli_check_sli_kvrn_pcs_rx1_portregfile(u32 asic, u32 core, u32 port);

// Packet-buffer credits (speed 18: 60G over two lanes, 19: 120G over four),
// receive weights and the buffer-slice weights (one byte per slice, six slices
// per register).
TEV_API tev_status tev_sli_set_pbc_sli_credit_count(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_sli_set_pbc_sli_credit_count_per_port(u32 asic, u32 core, u32 port, u32 speed);
TEV_API tev_status tev_sli_set_speed(u32 asic, u32 core, u32 speed);
TEV_API tev_status tev_sli_set_mac_rx_wrr_weight(u32 asic, u32 core, u32 mac_port, u32 weight);
TEV_API tev_status tev_sli_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32 core, u32 weight, u32 slice);
TEV_API tev_status tev_sli_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32 core, u32 weight, u32 slice);

// Port and context maps; the receive maps are indexed (sub-port & 15) | (MAC port << 4).
TEV_API tev_status tev_sli_set_tx_portmap(u32 asic, u32 core, u32 entry, u32 tx_port, u32 fifo,
                                          u32 context_entry);
TEV_API tev_status tev_sli_set_rx_portmap(u32 asic, u32 core, u32 rx_port, u32 sub_port, u32 mac_port,
                                          u32 context);

// Switch-link groups.
TEV_API tev_status tev_sli_get_sligroupen(u32 asic, u32 core, u32* en);
TEV_API tev_status tev_sli_set_sligroupen(u32 asic, u32 core, u32 flag);
TEV_API tev_status tev_sli_set_switchlink_control(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_sli_get_sligroupofswitchlinks_num_entries(u32 asic, u32 core, u32* count);
TEV_API tev_status tev_sli_get_sligroupofswitchlinks_control(u32 asic, u32 core, u32 group, u32* config,
                                                             u32* frame_size, u32* bit_count);
TEV_API tev_status tev_sli_set_sligroupofswitchlinks_control(u32 asic, u32 core, u32 group, u32 link,
                                                             u32 frame_size, u32 bit_count);
TEV_API tev_status tev_sli_set_sligroupofswitchlinks_en(u32 asic, u32 core, u32 group, u32 link, u32 flag);
TEV_API tev_status tev_sli_disable_sliswitchlinkcontrol(u32 asic);
