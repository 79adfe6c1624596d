// Exported operations of the driver's stacking block (libtev_<variant>).
#pragma once
#include "tev/import.h"

// Bring-up step of the memory initialisation.
TEV_API tev_status tev_sif_copystrip_control(u32 asic);

// ---- Stack SerDes ----
// Macro reset, SLI selection, lane status, mailbox flags and per-channel PMA
// resets. The core and instance arguments are not used. The status readers
// give the whole field for lane 4095 (pllOutOfLock: 15), else the lane's bit.
TEV_API tev_status tev_sif_serdes_reset(u32 asic, u32 core, u32 inst, u32 assert_reset);
TEV_API tev_status tev_sif_serdes_control_sli_to_serdes(u32 asic, u32 core, u32 inst, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_control_sli_new_mode(u32 asic, u32 core, u32 inst, u32* value, u32 write);
// The 48-bit port selections as two words, low word first.
TEV_API tev_status tev_sif_serdes_control_sel_rx_sli_port(u32 asic, u32 core, u32 inst, u32 value[2], u32 write);
TEV_API tev_status tev_sif_serdes_control_sel_tx_sli_port(u32 asic, u32 core, u32 inst, u32 value[2], u32 write);
TEV_API tev_status tev_sif_serdes_status_autoneg_complete(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_los(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_pllOutOfLock(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_signal_detect(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_training_complete(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_status_training_failure(u32 asic, u32 core, u32 inst, u32 lane, u32* out);
TEV_API tev_status tev_sif_serdes_mailbox_interrupt_access_complete(u32 asic, u32 core, u32 inst, u32 mailbox,
                                                                    u8* value, u32 write);
// Channel 255 writes the whole field; any failure gives ERR_ASIC_SW_PARAM.
TEV_API tev_status tev_sif_serdes_pma_tx_reset(u32 asic, u32 core, u32 channel, u32* value, u32 write);
TEV_API tev_status tev_sif_serdes_pma_rx_reset(u32 asic, u32 core, u32 channel, u32* value, u32 write);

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
TEV_API tev_status tev_sli_set_tx_portmap(u32 asic, u32 core, u32 entry, u32 tx_port, u32 fifo, u32 context_entry);
TEV_API tev_status tev_sli_set_rx_portmap(u32 asic, u32 core, u32 rx_port, u32 sub_port, u32 mac_port, u32 context);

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

// ---- Stack-port lane engine (SLG) ----
// A stack port is named by its SLG instance inst (0 to 2), its first PMA lane
// (0 to 3) and its port mode (0, 7 and 10 on stack links; 1 to 3 one-lane modes).
// Each instance has PMA lanes 0 to 3 and data lanes 0 to 7. The core argument
// is not used.

// Lane maps, without register access: 0, ERR_ASIC_SW_NULL_PARAM or
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND. The lane lists point at constant tables.
TEV_API tev_status _tev_slg_get_data_lane(u32 mode, u32 lane, u16* data_lane);
TEV_API tev_status _tev_slg_get_data_lanes(u32 mode, u32 lane, u16* count, const u16** lanes);
TEV_API tev_status _tev_slg_get_num_of_pma_lane(u32 mode, u16* count);
TEV_API tev_status _tev_slg_get_user_lane(u32 mode, u32 lane, u16* user_lane);
TEV_API tev_status _tev_slg_get_user_lanes(u32 mode, u32 lane, u16* count, const u16** lanes);
TEV_API tev_status tev_slg_get_master_mac_id(u32 mode, u32 lane, u16* id);

// Lane resets: the port's lane bits of one reset field set (flag) or cleared.
TEV_API tev_status tev_slg_mac_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pcs_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pcs_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mgig_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pma_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_pma_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fc_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_fc_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_set_kvrn_ignore_sig_detect(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_rx_single_lane_reset(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_serdes_select(u32 asic, u32 core, u32 inst, u32 lane, u32 flag);

// Reset sequences, soft reset and lane status.
TEV_API tev_status tev_slg_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec_on);
TEV_API tev_status tev_slg_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                           u32 flag);
TEV_API tev_status tev_slg_kvrn_soft_reset(u32 asic, u32 core, u32 inst, u32 value);
TEV_API tev_status tev_slg_mac_txrx_reset(u32 asic, u32 core, u32 tx_flag, u32 rx_flag);
TEV_API tev_status tev_slg_get_kvrn_pcs_status(u32 asic, u32 core, u32 inst, u32 entry, u8* status);
TEV_API tev_status tev_slg_pcs_data_reception(u32 asic, u32 core, u32 inst, u32 lane, u32* up, u32 mode);

// Port-mode configuration (fec: RS-FEC on), stop, single-lane map and receive PCS timers.
TEV_API tev_status tev_slg_config_for_port_modes(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec);
TEV_API tev_status tev_slg_stop(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_config_rate_mode_map(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_receive_pcs_config(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);

// MAC control of the port's data lanes, and lane status.
TEV_API tev_status tev_slg_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_mac_ctrl_txen(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_mac_ctrl_rxen(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_mac_remote_fault_enable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 flag);
TEV_API tev_status tev_slg_receive_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel, u32 crc_sel,
                                              u32 mode);
TEV_API tev_status tev_slg_transmit_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel,
                                               u32 crc_overwrite, u32 crc_check, u32 mode);
TEV_API tev_status tev_slg_mac_transmit_ipg(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32* ipg, u32 write);
TEV_API tev_status tev_slg_get_mac_lane_linkup(u32 asic, u32 core, u32 inst, u32 data_lane, u32* up);
TEV_API tev_status tev_slg_mac_set_hw_autoneg(u32 asic, u32 core, u32 inst, u32 lane, u32 enable, u32 mode);
TEV_API tev_status tev_slg_mac_get_hw_autoneg(u32 asic, u32 core, u32 inst, u32 data_lane, u32* value);
TEV_API tev_status tev_slg_mac_set_sw_link_speed(u32 asic, u32 core, u32 inst, u32 data_lane, u32 speed);
