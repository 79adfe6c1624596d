# What libtev_VN is made of beside the driver's common body; read by
# driver/CMakeLists.txt, whose tev_variant() documents each part:
#   BLOCKS   driver blocks whose export lists (driver/<block>/<block>.exports) it exports
#   EXPORTS  further export lists of its own (vn.exports: data it defines)
#   DROP     names of those lists it leaves out
#   STUB     rows "<name>(<parameter types>) <answer>": exported operations that touch
#            no hardware and only this variant answers so (generated); the rows every
#            variant shares are the blocks' own (the <folder>.stubs files of driver/<block>/)
#   REPLACE  operations of the common body (TEV_REPLACEABLE) its own sources define
#   SOURCES  its own sources (beside this file)
# One-line differences stay data in its sources: variant.cpp, mem_zero_fill.edits.
# No stack-port lane engine and no stack-link MAC operations (the KVRN MAC
# operations its port objects call come from the host).
tev_block_names(vn_stacking_drops stacking "^_?tev_sl[gi]_")
# Of the stack SerDes reset, selection, status and mailbox operations only the
# PMA resets (its own stack SerDes registers have operations of their own).
tev_block_names(vn_sif_serdes_drops stacking "^tev_sif_serdes_(reset|control_|status_|mailbox_)")
# None of the ring writers of the extended control, thresholds, stack FEC,
# spare and mode configuration and fixed delays.
tev_block_names(vn_sif_writer_drops stacking "^tev_sif_(set_|fec_set_)" EXCEPT "^tev_sif_set_num_racs_enabled$")
# No NUG lane engines and no APB SerDes windows.
tev_block_names(vn_nug_drops ports "^_?tev_nug_")
tev_block_names(vn_apb_drops ports "^tev_apb_")
# Single operations of blocks VN lacks or builds otherwise: the TRE speed
# set-up, the duplex routine, the OCI and its SerDes, the NIF SerDes window
# operations, the MAC-buffer slice writers, the split MAC statistics, the
# multi-gig PMA and pause timer, and the ISM super port groups. No
# diagnostic-frame counter stub (the host finds none).
set(vn_single_drops
    tev_asic_tre_device_control_set_speed_config
    tev_nif_autoneg_duplex_change_routine
    tev_nif_cfg_pause_timer
    tev_nif_mac_oci_soft_reset
    tev_nif_mac_rx_stats0
    tev_nif_mac_rx_stats1
    tev_nif_mac_rx_wrr_weight
    tev_nif_mac_tx_stats0
    tev_nif_mac_tx_stats1
    tev_nif_oci_control_config
    tev_nif_oci_frame_header_fields
    tev_nif_oci_switchlinks_en
    tev_nif_oci_tx_aqm_portmap_set
    tev_nif_oci_tx_portmap_set
    tev_nif_rx_kvrn_buffer_threshold_config
    tev_nif_serdes_apb_int_reset
    tev_nif_serdes_channel_reset
    tev_nif_serdes_interrupts
    tev_nif_serdes_lane_autoneg_complete
    tev_nif_serdes_lane_training_complete
    tev_nif_serdes_mailbox_interrupt_complete
    tev_nif_serdes_reset
    tev_nif_serdes_status_autoneg_complete
    tev_nif_serdes_status_los
    tev_nif_serdes_status_signal_detect
    tev_nif_serdes_status_training_complete
    tev_nif_serdes_status_training_failure
    tev_nif_set_extra_mac_buf_slice_ctrl
    tev_nif_set_mac_buf_ctrl2_hi_alm_thr
    tev_nif_set_mac_buf_ctrl2_lo_alm_thr
    tev_nif_set_mac_buf_ctrl4_crc_wrr_weight
    tev_nif_set_mac_buf_ctrl5_crc_wrr_weight
    tev_nif_set_mac_buf_hi_start_thr
    tev_nif_set_mac_buf_lo_start_thr
    tev_nif_set_mac_buf_rx_rd_tdm_mode
    tev_nif_set_mac_buf_tx_rd_tdm_mode
    tev_nif_set_pma_mgig
    tev_oci_serdes_reset
    tev_qim_ism_get_spg_size
    tev_qim_ism_set_port_speed
    tev_qim_ism_spg_config
    tev_qim_ism_spg_get_portgroup_size
    tev_nif_get_olvd_stats)
# The wireless fair drop on its own tables (afd_wireless.cpp): the RT
# policers, stage parameters and working values, counters, profile counts,
# the AP and radio profiles and the initial state.
set(vn_afd_wireless_ops
    tev_qim_afd_rt_policer_set_rate tev_qim_afd_rt_policer_get_rate tev_qim_afd_rt_policer_set_map
    tev_qim_afd_rt_policer_get_map tev_qim_afd_rt_policer_enable tev_qim_afd_rt_policer_disable
    tev_qim_afd_ap_set_maxrate tev_qim_afd_ap_set_maxrate_index tev_qim_afd_ap_set_weight_index
    tev_qim_afd_ap_set_normweight tev_qim_afd_get_ap_working_params tev_qim_afd_radio_set_maxrate_index
    tev_qim_afd_radio_set_weight_index tev_qim_afd_radio_set_normweight tev_qim_afd_radio_set_profile_parameters
    tev_qim_afd_get_radio_working_params tev_qim_afd_ssid_set_maxrate_index tev_qim_afd_ssid_set_normweight
    tev_qim_afd_ssid_set_profile_parameters tev_qim_afd_get_ssid_params tev_qim_afd_get_ssid_working_params
    tev_qim_afd_client_set_maxrate tev_qim_afd_client_set_maxrate_index tev_qim_afd_get_client_params
    tev_qim_afd_get_client_working_params tev_qim_afd_get_ssid_rt_counters tev_qim_afd_get_radio_rt_counters
    tev_qim_afd_get_multi_rt_counters tev_qim_afd_clear_ssid_rt_counters tev_qim_afd_clear_radio_rt_counters
    tev_qim_afd_clear_multi_rt_counters tev_get_num_aqm_rt_profile tev_get_num_aqm_ap_rate_profile
    tev_get_num_aqm_client_rate_profile tev_qim_afd_get_ap_params tev_qim_afd_get_radio_params
    tev_qim_afd_asic_init)
tev_variant(VN
  BLOCKS core ports queueing lookup stacking stats
  EXPORTS vn.exports
  DROP ${vn_stacking_drops} ${vn_sif_serdes_drops} ${vn_sif_writer_drops} ${vn_nug_drops} ${vn_apb_drops}
       ${vn_single_drops}
  STUB
    "_tev_mem_asic_init(u32) ERR_ASIC_SW_OK"
    "_tev_tcam_mem_asic_init(u32) ERR_ASIC_SW_OK"
    "tev_stub_igr_init(u32) ERR_ASIC_SW_OK"
    "tev_qim_ism_spg_adj_frame_len(u32, u32, u32) ERR_ASIC_SW_OK"
    "tev_nif_nru_update_pause_timer_control(u32, u32, u32, u32, u64, u32) ERR_ASIC_SW_OK"
    "tev_sec_control_set(u32, u32, u32) ERR_ASIC_SW_OK"
    "tev_sec_egress_tcam_reset(u32, u32, u32) ERR_ASIC_SW_OK"
    "tev_sec_ingress_tcam_reset(u32, u32, u32) ERR_ASIC_SW_OK"
    "tev_sec_macsec_tag_check_control(u32) ERR_ASIC_SW_OK"
  REPLACE tev_asic_temp_get
    tev_quiet_check_get_status tev_quiet_check_stop_traffic tev_quiet_check_clear_exceptions
    tev_qim_get_port_reg_info tev_qim_get_sli_port_stats tev_qim_get_aqm_stats tev_qim_get_drop_stats
    tev_asic_workarounds
    tev_qim_get_aqm_capability_info tev_qim_get_esm_capability_info tev_qim_esm_get_port_shaper_max_params
    tev_qim_esm_get_port_step_default tev_qim_esm_get_port_weight_default
    ${vn_afd_wireless_ops}
    tev_cm_asic_sec_sa_entry tev_sec_ipsec_set tev_sec_wanmacsec_set tev_sec_fabricsec_set tev_sec_dtlssec_set
    tev_macsec_is_fss_macsec_supported
    tev_nif_kvrn_top_rx_mac_logic_reset tev_nif_kvrn_top_rx_mac_slave_reset tev_nif_kvrn_top_rx_pcs_logic_reset
    tev_nif_kvrn_top_rx_pcs_slave_reset tev_nif_kvrn_top_tx_mac_logic_reset tev_nif_kvrn_top_tx_mac_slave_reset
    tev_nif_kvrn_top_tx_pcs_logic_reset tev_nif_kvrn_top_tx_pcs_slave_reset
    tev_nif_kvrn_top_port08_ge_mode tev_nif_kvrn_top_port09_ge_mode tev_nif_kvrn_top_port10_ge_mode
    tev_nif_kvrn_top_port11_ge_mode tev_nif_kvrn_top_reg_file_autoneg tev_nif_port_enable_hw_autoneg
    tev_nif_kvrn_mac_rx1_port_rx_preamble_sel tev_nif_kvrn_mac_rx1_port_rx_crc_sel
    tev_nif_kvrn_mac_tx1_port_tx_preamble_sel tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite
    tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld tev_nif_mackvrn_enadis_txrx tev_nif_kvrn_mac_get_rx_en
    tev_nif_kvrn_mac_get_tx_en tev_nif_kvrn_mac_set_rx_lcl_mii_lpbck tev_nif_kvrn_soft_reset tev_nif_kvrn_mac_soft_reset
    tev_nif_mac_get_global_control tev_nif_mac_set_global_control tev_nif_mac_set_local_lpbk
    tev_nif_global_control_txFifoRdThresholdEn tev_nif_global_control_txFifoRdPrefill4En
    tev_nif_global_control_macNum12Limit tev_nif_set_mac_control tev_nif_set_pma_rate_XLAUI
    tev_nif_mac_get_port_cpe_status tev_nif_mac_get_cpe_status tev_nif_get_kvrncpe_status
    tev_nif_mac_set_nif_nru_cfg_ctrl tev_nif_nru_control_config tev_nif_asic_init
    tev_qim_nif_pause_timer_control_init tev_i2c_remap_ip_reset
  SOURCES variant.cpp temp.cpp post_init.cpp quiet_check.cpp stats.cpp dcm_workaround.cpp
    qim_capability.cpp afd_wireless.cpp sec_engine.cpp kvrn.cpp serdes_prbs.cpp nif_control.cpp)
