// Exported operations of the network-port lane engine, NUG (libtev_<variant>).
#pragma once
#include "tev/import.h"

// ---- Network-port lane engine (NUG) ----
// A port is named by its NUG instance (the TLA, 0 and 1), its SerDes index
// (its first PMA lane, 0 to 7) and its port mode (0 10G, 1 SXI2, 2 SXI4, 3 25G,
// 4 DXI2, 5 DXI4, 6 40G over four lanes, 7 40G over two lanes, 10 100G; 8 and
// 9 have no port). An instance has PMA lanes 0 to 7 and data lanes 0 to 31.
// The core argument is not used. Lane bits past a lane vector are skipped.

// Lane maps, without register access: 0, ERR_ASIC_SW_NULL_PARAM or
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND (outputs untouched). The lane list points at
// a constant table of consecutive data lanes.
TEV_API tev_status _tev_nug_get_data_lane(u32 mode, u32 serdes, u16* lane);
TEV_API tev_status _tev_nug_get_data_lanes(u32 mode, u32 serdes, u16* count, const u16** lanes);

// Lane resets: the port's data-lane or PMA-lane bits of one reset vector set
// (assert_reset non-zero) or cleared, the other bits kept. The FC-FEC resets
// are released only in mode 3 (ERR_ASIC_SW_INVALID_PARAM otherwise).
TEV_API tev_status tev_nug_mac_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_mac_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pcs_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pcs_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_mgig_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                           u32 assert_reset);
TEV_API tev_status tev_nug_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pma_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_pma_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                             u32 assert_reset);
TEV_API tev_status tev_nug_fc_fec_tx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 assert_reset);
TEV_API tev_status tev_nug_fc_fec_rx_lane_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 assert_reset);
TEV_API tev_status tev_nug_mac_rx_single_lane_reset(u32 asic, u32 core, u32 inst, u32 data_lane,
                                                    u32 assert_reset);
// All eleven asserted, or released (the result then carries ERR_ASIC_SW_INVALID_PARAM
// outside mode 3, from the FC-FEC releases); the receive and transmit groups.
TEV_API tev_status tev_nug_lane_assert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_lane_deassert_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_deassert_receive_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                          u32 assert_reset);
TEV_API tev_status tev_nug_deassert_transmit_pcs_pma_reset(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                           u32 assert_reset);
TEV_API tev_status tev_nug_kvrn_soft_reset(u32 asic, u32 core, u32 inst, u32 value);
TEV_API tev_status tev_nug_kvrn_get_soft_reset(u32 asic, u32 core, u32 inst, u8* out);
TEV_API tev_status tev_nug_set_kvrn_sig_detect(u32 asic, u32 core, u32 inst, u32 serdes, u32 set);
TEV_API tev_status tev_nug_serdes_select(u32 asic, u32 core, u32 inst, u32 serdes, u32 select);

// Port-mode constants, routing and FEC. A non-zero am_period_override replaces
// the alignment-marker period of every mode; callers that name this argument a
// skip flag must pass 0 to keep the mode's period.
TEV_API tev_status tev_nug_config_for_port_modes(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 fec,
                                                 u32 am_period_override);
TEV_API tev_status tev_nug_config_rate_mode_map(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_10g_25g_1_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec, u32 mode);
TEV_API tev_status tev_nug_40g_2_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec);
TEV_API tev_status tev_nug_40g_100g_4_fec_mode(u32 asic, u32 core, u32 inst, u32 serdes, u32 fec, u32 mode);
TEV_API tev_status tev_nug_lane_set_fec(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
// MAC off, all resets asserted, routing cleared.
TEV_API tev_status tev_nug_stop(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);

// MAC and PCS settings of every data lane of a port, or of one data lane.
TEV_API tev_status tev_nug_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 enable);
TEV_API tev_status tev_nug_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                u32 enable);
TEV_API tev_status tev_nug_mac_ctrl_txen(u32 asic, u32 core, u32 inst, u32 lane, u32 enable);
TEV_API tev_status tev_nug_mac_ctrl_rxen(u32 asic, u32 core, u32 inst, u32 lane, u32 enable);
TEV_API tev_status tev_nug_get_mac_control_txenable(u32 asic, u32 core, u32 inst, u32 lane, u32 unused,
                                                    u32* enabled);
TEV_API tev_status tev_nug_get_mac_control_rxenable(u32 asic, u32 core, u32 inst, u32 lane, u32 unused,
                                                    u32* enabled);
TEV_API tev_status tev_nug_receive_pcs_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode);
TEV_API tev_status tev_nug_receive_mac_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 crc_sel,
                                              u32 prem_sel, u32 mode);
TEV_API tev_status tev_nug_transmit_mac_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 prem_sel,
                                               u32 crc_override, u32 crc_check, u32 mode);
TEV_API tev_status tev_nug_mac_transmit_ipg(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32* ipg,
                                            u32 set);
TEV_API tev_status tev_nug_rx_ctrl_ipg_config(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
TEV_API tev_status tev_nug_mac_olvdframe_loopback(u32 asic, u32 core, u32 inst, u32 nif_port, u8* value,
                                                  u32 set);
TEV_API tev_status tev_nug_handle_mac_tx_merge(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 value);
TEV_API tev_status tev_nug_mac_remote_fault_enable(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                   u32 value);

// Link state, auto-negotiation control (0 off, 1 hardware, 2 software speed)
// and software link speed.
TEV_API tev_status tev_nug_get_mac_lane_linkup(u32 asic, u32 core, u32 inst, u32 lane, u8* up);
TEV_API tev_status tev_nug_get_oci_lane_linkup(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u8* up);
TEV_API tev_status tev_nug_pcs_data_reception(u32 asic, u32 core, u32 inst, u32 serdes, u32* up, u32 mode);
TEV_API tev_status tev_nug_get_kvrn_pcs_status(u32 asic, u32 core, u32 inst, u32 entry, u8* out);
TEV_API tev_status tev_nug_mac_set_hw_autoneg(u32 asic, u32 core, u32 inst, u32 serdes, u8 value, u32 mode);
TEV_API tev_status tev_nug_mac_get_hw_autoneg(u32 asic, u32 core, u32 inst, u32 lane, u32* value);
TEV_API tev_status tev_nug_mac_get_mgig_hw_autoneg(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode,
                                                   u32* value);
TEV_API tev_status tev_nug_mac_set_sw_link_speed(u32 asic, u32 core, u32 inst, u32 lane, u8 speed);
TEV_API tev_status tev_nug_mac_set_mgig_sw_link_speed(u32 asic, u32 core, u32 inst, u32 serdes, u8 speed,
                                                      u32 mode);
