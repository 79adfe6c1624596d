// Exported operations of the stack-port lane engine, SLG (libtev_<variant>).
#pragma once
#include "tev/import.h"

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
TEV_API tev_status tev_slg_set_kvrn_ignore_sig_detect(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                      u32 flag);
TEV_API tev_status tev_slg_mac_rx_single_lane_reset(u32 asic, u32 core, u32 inst, u32 data_lane, u32 flag);
TEV_API tev_status tev_slg_serdes_select(u32 asic, u32 core, u32 inst, u32 lane, u32 flag);

// Reset sequences, soft reset and lane status.
TEV_API tev_status tev_slg_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);
TEV_API tev_status tev_slg_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 fec_on);
TEV_API tev_status tev_slg_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                          u32 flag);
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
TEV_API tev_status tev_slg_mac_remote_fault_enable(u32 asic, u32 core, u32 inst, u32 lane, u32 mode,
                                                   u32 flag);
TEV_API tev_status tev_slg_receive_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel,
                                              u32 crc_sel, u32 mode);
TEV_API tev_status tev_slg_transmit_mac_config(u32 asic, u32 core, u32 inst, u32 lane, u32 prem_sel,
                                               u32 crc_overwrite, u32 crc_check, u32 mode);
TEV_API tev_status tev_slg_mac_transmit_ipg(u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32* ipg,
                                            u32 write);
TEV_API tev_status tev_slg_get_mac_lane_linkup(u32 asic, u32 core, u32 inst, u32 data_lane, u32* up);
TEV_API tev_status tev_slg_mac_set_hw_autoneg(u32 asic, u32 core, u32 inst, u32 lane, u32 enable, u32 mode);
TEV_API tev_status tev_slg_mac_get_hw_autoneg(u32 asic, u32 core, u32 inst, u32 data_lane, u32* value);
TEV_API tev_status tev_slg_mac_set_sw_link_speed(u32 asic, u32 core, u32 inst, u32 data_lane, u32 speed);
