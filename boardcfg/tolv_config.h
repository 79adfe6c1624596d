// Board configuration (libtolv_config): which board this system is, and what
// its board-support library's records say about it.
//
// Board ids are 16-bit values passed in a 32-bit word; only the low 16 bits
// count. Ports are numbered from 1. Numeric results are widened to 32 bits.
// No accessor reports an error: an unknown board, a missing sub-record or an
// index out of range yields the accessor's fixed invalid value (255 or 0xFFFF
// for most numbers, 0 for flags, NULL for pointers), which callers compare with.
#pragma once
#include "bsp_board_config.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Board identity, board-support tables -------------------------------

// Board id of this system as set by the host (0xFFFF until set).
extern u16 this_board_id;
// Tables of the loaded board-support library (NULL until loaded).
extern bsp_board_config* tolv_config_bsp_array;
extern bsp_board_config* tolv_test_board_config_bsp_array;
extern bsp_board_config* tolv_halden_board_config_bsp_array;
extern ptp_lc_desc* tolv_ptp_lc_desc_array;

u16 tolv_config_get_my_board_id(void);
void tolv_config_set_my_board_id(u16 id);  // 0 leaves the id as it is
void tolv_config_force_cosim_board_id(void);
u16 tolv_config_get_true_boardid(u16 id);
u16 tolv_config_get_normalized_boardid(u16 id);
u32 tolv_config_is_extended_board_id(u16 id);
u32 tolv_config_set_test_board(void);

void tolv_config_set_brand(void);
const char* tolv_config_get_brand(void);
u8 tolv_config_is_halden(void);

u32 tolv_config_is_centralized(void);
u32 tolv_config_get_prov_count(u16 board);
u16 tolv_config_get_prov_board_id_from_index(u16 board, u32 index);

// Register the trace module "tolv_config"; 0 on success. The fourth argument
// is the trace library's and is passed through.
int tolv_config_trace_init(void* arg0, void* arg1, void* arg2, void* arg3);
int tolv_config_lib_vtlog_init(void* arg0, void* arg1, void* arg2, void* arg3);

// ---- Board record: board-level values ------------------------------------

u32 tolv_config_get_board_major_revision(u32 board);
u32 tolv_config_get_board_minor_revision(u32 board);
u32 tolv_config_get_board_version(u32 board);
u32 tolv_config_get_board_priority(u32 board);
const char* tolv_config_get_board_model_string(u32 board);
const char* tolv_config_get_board_cpu_string(u32 board);
const char* tolv_config_get_board_help_string(u32 board);
u32 tolv_config_get_num_asics(u32 board);
const char* tolv_config_get_asic_cfg_loc(u32 board);
const char* tolv_config_get_asic_ip_driver_path(u32 board);
const char* tolv_config_get_sys_fpga_drv_path(u32 board);
const char* tolv_config_get_misc_drv_path(u32 board);
u32 tolv_config_get_num_fru_module_slots(u32 board);
u32 tolv_config_get_mdc_freq_select_val(u32 board);
u32 tolv_config_get_fpga_type(u32 board);
u32 tolv_config_get_cpu_type(u32 board);
u32 tolv_config_get_cpu_arch_type(u32 board);
u32 tolv_config_get_post_mbist(u32 board);
u32 tolv_config_get_asic_workaround(u32 board);
u32 tolv_config_get_olvd_mbist_config(u32 board);
u32 tolv_config_is_version_warning_required(u32 board);
u32 tolv_config_get_num_dims(u32 board);
u32 tolv_config_is_fpga_rst_required(u32 board);
u32 tolv_config_is_aux_pwr_signal_present(u32 board);
u32 tolv_config_get_aux_pwr_signal_ctl(u32 board);
u32 tolv_config_is_eee_workaround_reqd(u32 board);
u32 tolv_config_is_eee_status_workaround_reqd(u32 board);
u32 tolv_config_is_delayed_link_status(u32 board);
u32 tolv_config_use_fake_temp(u32 board);
// These work on this_board_id.
u32 tolv_config_scale_level(void);
u32 tolv_config_stack_my_compat_default_level(void);
u32 tolv_config_max_ap_count(void);
u32 tolv_config_get_sda_hold(u32 i2c_bus_index);
// 241 after storing the register window size in *length; 255 otherwise.
u32 asic_vmemlen_bsp(u32 board, u32 unused1, u32 unused2, u32* length);
// Records whether auto-negotiation mode is supported (enable non-NULL) in the
// board record for the rest of the process; returns the record or NULL.
bsp_board_config* tolv_config_set_autonegmode(u32 board, const void* enable);
u32 tolv_config_has_slave_fru_id(u32 fru_id);
u32 tolv_config_is_mac_swapping_needed(u32 fru_id);

// ---- Port entries: single fields -------------------------------------------

u32 tolv_config_get_field_id(u32 board, u32 port);
u32 tolv_config_get_link_detect(u32 board, u32 port);
u32 tolv_config_get_macsec_sup(u32 board, u32 port);
u32 tolv_config_is_port_fruable(u32 board, u32 port);
u32 tolv_config_is_fixed_port_fruable(u32 board, u32 port);
u32 tolv_config_get_bc_fru_index(u32 board, u32 port);
u32 tolv_config_get_slave_fru_id(u32 board, u32 port);
u32 tolv_config_get_virtual_fru_id(u32 board, u32 port);
u32 tolv_config_get_context_id(u32 board, u32 port);
u32 tolv_config_is_tdr_workaround_reqd(u32 board, u32 port);
u32 tolv_config_is_skip_timewheel_cfg_set(u32 board, u32 port);
u32 tolv_config_get_red_chnl_num(u32 board, u32 port);
u32 tolv_config_get_interrupt_access_type(u32 board, u32 port);
u32 tolv_config_get_interrupt_access_device_ctrl(u32 board, u32 port);
u32 tolv_config_get_interrupt_access_device_id(u32 board, u32 port);
u32 tolv_config_get_dev_oper_mode(u32 board, u32 port);

// ---- Board classes -----------------------------------------------------------

u32 tolv_config_is_vswitch_board_id(u32 board);
u32 tolv_config_is_wendle_board_id(u32 board);
u32 tolv_config_is_dremont_halvo(u32 board);
u32 tolv_config_is_quendor_board_id(u32 board);
u32 tolv_config_is_quendor_csr_board_id(u32 board);
u32 tolv_config_is_dravelCS_board_id(u32 board);
u32 tolv_config_is_dravelCR_board_id(u32 board);
u32 tolv_config_is_orlith_board_id(u32 board);
u32 tolv_config_is_pembrik_board_id(u32 board);
u32 tolv_config_is_vastrelmini48mgig_board_id(u32 board);
u32 tolv_config_is_kordan_board_id(u32 board);
u32 tolv_config_is_kordancr_board_id(u32 board);
u32 tolv_config_is_pilvox_board_id(u32 board);
u32 tolv_config_is_pilvoxcr_board_id(u32 board);
u32 tolv_config_is_tovanis_board_id(u32 board);
u32 tolv_config_is_tovanis_adv_board_id(u32 board);
u32 tolv_config_is_tovanis_board_id_with_dd(u32 board);
u32 tolv_config_is_brenn_board_id(u32 board);
u32 tolv_config_is_brenncr_board_id(u32 board);
u32 tolv_config_is_brenncrprime_board_id(u32 board);
u32 tolv_config_is_brennov_board_id(u32 board);
u32 tolv_config_is_farrowen_board_id(u32 board);
u32 tolv_config_is_farrowen_bt(u32 board);
u32 tolv_config_is_quillet_board_id(u32 board);
u32 tolv_config_is_marsk_board_id(u32 board);
u32 tolv_config_is_tennick_board_id(u32 board);
u32 tolv_config_is_velmar_board_id(u32 board);
u32 tolv_config_is_velmar_24_board_id(u32 board);
u32 tolv_config_is_velmar_48_board_id(u32 board);
u32 tolv_config_is_brastow_24_board_id(u32 board);
u32 tolv_config_is_brastow_48_board_id(u32 board);
u32 tolv_config_is_ilvern_board_id(u32 board);
u32 tolv_config_is_ilvern_24_board_id(u32 board);
u32 tolv_config_is_ilvern_48_board_id(u32 board);
u32 tolv_config_is_dasker_board_id(u32 board);
u32 tolv_config_is_dasker_csr_board_id(u32 board);
u32 tolv_config_is_rimbel_board_id(u32 board);
u32 tolv_config_is_solvard_board_id(u32 board);
u32 tolv_config_is_perrow_board_id(u32 board);
u32 tolv_config_is_mondrel_board_id(u32 board);
u32 tolv_config_is_wickard_board_id(u32 board);
u32 tolv_config_is_tobrin_board_id(u32 board);
u32 tolv_config_is_harlep_board_id(u32 board);
u32 tolv_config_is_ostra_board_id(u32 board);
u32 tolv_config_is_nerrick_board_id(u32 board);
u32 tolv_config_is_pallow_board_id(u32 board);
u32 tolv_config_is_ruvena_board_id(u32 board);
u32 tolv_config_is_skalver_board_id(u32 board);
u32 tolv_config_is_yarrin_board_id(u32 board);
u32 tolv_config_is_telvin_board_id(u32 board);
u32 tolv_config_is_ostrel_board_id(u32 board);
u32 tolv_config_is_bexlow_board_id(u32 board);
u32 tolv_config_is_skarrow_board_id(u32 board);

u32 tolv_config_is_context_limit_required(u32 board);
u32 tolv_config_is_board_version_check_required(u32 board);
u32 tolv_config_is_fep_fixed(u32 board);
u32 tolv_config_is_40_to_25_gearbox(u32 board);
u32 tolv_config_is_core_switching_enable(void);
u32 tolv_config_is_wireless_controller(void);
u32 tolV_config_is_system_power_varies(u32 board);
u32 tolv_config_is_dravel_board(void);
u32 tolv_config_is_vastrel_board_id(void);

u32 tolv_config_is_fru_jorvel(u32 fru_id);
u32 tolv_config_is_fru_morvik(u32 fru_id);
u32 tolv_config_is_fru_tarnel(u32 fru_id);
u32 tolv_config_is_fru_kalvex(u32 fru_id);
u32 tolv_config_is_fru_lisbane(u32 fru_id);
u32 tolv_config_is_fru_yssen(u32 fru_id);

void tolv_config_set_1g_remap_needed(u8 value);
u8 tolv_config_is_1g_remap_needed(void);

// ---- ASIC identity and address window (this_board_id) ---------------------

u32 tolv_get_asic_type(void);
u32 tolv_get_asic_version(u32 unused, u32* device_id);
u32 tolv_get_num_of_cores_per_asic(void);
u32 tolv_get_fed_drain_applied(void);
u32 tolv_get_epf_fixup_required(void);
u32 tolv_config_get_asic_ba_adjust(void);
u32 tolv_config_get_asic_mmap_region_size(void);
u32 tolv_config_get_frequency(void);
const bsp_asic_config* tolv_init_asic_config(void);
// Reads the ASIC device id and type code from the hardware through
// "/dev/dmammap"; 0 on success, else an error number.
int tolv_get_zemra_sup_device_id_offset(u32 board, u32 reg_offset, u32 request, u32 unused, u32 phys_addr_lo,
                                        u32 phys_addr_hi, u32 length, u32* type_code, u32* device_id);

// ---- Stacking ----------------------------------------------------------------

u32 tolv_config_get_stackcfg_num_entries(u32 board);
u32 tolv_config_get_stackcfg_max_racs_to_enable(u32 board);
u32 tolv_config_get_sif_mode(u32 board);
u32 tolv_config_get_num_fec_cores(u32 board);
u32 tolv_config_is_sif_skip_linkedlist_spill_wa(u32 board);
u32 tolv_config_get_is_east_for_fec(u32 board, u32 index);
u32 tolv_config_get_stack_asic_num(u32 board, u32 entry);
u32 tolv_config_get_stack_sm_use(u32 board, u32 entry);
u32 tolv_config_get_stackcfg_xconnect_rac(u32 board, u32 entry, u32 rac);
const u32* tolv_config_get_sif_pma_control_register_for_rac(u32 board, u32 entry);
const u32* tolv_config_get_sif_invert0_pma_control_for_rac(u32 board, u32 entry);
u32 tolv_config_max_switches_in_stack(u32 board);

u32 tolv_config_get_stack_port1_asic(u32 board);
u32 tolv_config_get_stack_port2_asic(u32 board);
u32 tolv_config_get_stack_port1_orientation(u32 board, u32 asic);
u32 tolv_config_get_stack_port2_orientation(u32 board, u32 asic);
u32 tolv_config_get_sif_serdes_speed(u32 board);
u32 tolv_config_is_sif_fec_supported(u32 board);
u32 tolv_config_get_num_lane_blocks_per_fec(u32 board);
u32 tolv_config_get_stackcfg_max_racs_to_enable_in_serdes(u32 board);
u32 tolv_config_lowest_sdp_supported(u32 board);
u32 tolv_config_is_sdp_supported(u32 level);
u32 tolv_config_get_stackcfg_hybrid_cbl_tx_lane_settings(u32 board, u32 lane);
u32 tolv_config_get_stackcfg_pure_cbl_tx_lane_settings(u32 board, u32 lane);
u32 tolv_config_is_sif_serdes_applied_for_core(u32 board, u32 core);
u32 tolv_config_is_stacking_supported(u32 board);
u32 tolv_config_is_pre_keswin_stacking_not_supported(u32 board);
u32 tolv_config_is_my_mixed_stacking_supported(u32 x);
const struct bsp_sif_serdes_access_ch* tolv_config_get_sif_serdes_access_ch_tbl(u32 board);
const struct bsp_sif_serdes_si* tolv_config_get_sif_serdes_si_tbl(u32 board);
const struct bsp_sif_serdes_channel_reg* tolv_config_get_sif_serdes_channel_reg_tbl(u32 board);
const bsp_sif_cable_si_entry* tolv_config_get_sif_cable_serdes_si_tbl(u32 board, u32 cable);
const bsp_sif_cable_si_update* tolv_config_get_sif_cable_serdes_si_update(u32 board, u32 stack_port);

// ---- Ports: identity, mapping, lookups ----------------------------------------

u32 tolv_config_get_num_ports(u32 board);
u32 tolv_config_get_port_speed(u32 board, u32 port);
u32 tolv_config_get_port_max_speed(u32 board, u32 port);
u32 tolv_config_is_mgig_port(u32 board, u32 port);
u32 tolv_config_get_port_mode(u32 board, u32 port);
u32 tolv_config_get_port_asic_num(u32 board, u32 port);
u32 tolv_config_get_port_asic_port_num(u32 board, u32 port);
u32 tolv_config_get_port_slice_num(u32 board, u32 port);
u32 tolv_config_get_port_ifg_num(u32 board, u32 port);
u32 tolv_config_port_is_nif(u32 board, u32 port);
u32 tolv_config_get_dev_port_type(u32 board, u32 port);
u32 tolv_config_get_mac_dev_port_obj_type(u32 board, u32 port);
u32 tolv_config_get_serdes_dev_port_obj_type(u32 board, u32 port);
u32 tolv_config_get_port_nif_mac_idx(u32 board, u32 port);
u32 tolv_config_get_port_mac_num(u32 board, u32 port);
u32 tolv_config_get_port_serdes_idx(u32 board, u32 port);
u32 tolv_config_get_port_last_serdes_idx(u32 board, u32 port);
u32 tolv_config_get_qsa_port_nif_mac_idx(u32 board, u32 port);
u32 tolv_config_get_qsa_port_serdes_idx(u32 board, u32 port);
u32 tolv_config_get_port_nug_idx(u32 board, u32 port);
u32 tolv_config_get_nif_serdes_index(u32 board, u32 port);
u32 tolv_config_get_port_mac_autoneg_mode(u32 board, u32 port);
u32 tolv_config_is_port_pluggable(u32 board, u32 port);
u32 tolv_config_is_downlink_port(u32 board, u32 port);
u32 tolv_config_is_uplink_port(u32 board, u32 port);
u32 tolv_config_get_port_module_id(u32 board, u32 port);
u32 tolv_config_get_port_intf_id(u32 board, u32 port);
const char* tolv_config_get_port_def_desc(u32 board, u32 port);
u32 tolv_config_is_port_hidden(u32 board, u32 port);
u32 tolv_config_is_port_gig_only(u32 board, u32 port);
u32 tolv_config_is_port_fec_en(u32 board, u32 port);
u32 tolv_config_get_port_freq(u32 board, u32 port);
u32 tolv_config_is_port_post_skipped(u32 board, u32 port);
u32 tolv_config_is_port_delayed_link_status(u32 board, u32 port);
u32 tolv_config_get_breakout_slot(u32 board, u32 port);
u32 tolv_config_is_breakout_skip_required(u32 board, u32 port);
u32 tolv_config_is_port_qsfp_master(u32 board, u32 port);
u32 tolv_config_get_port_qsfp_master_port(u32 board, u32 port);
u32 tolv_config_get_port_qsfp_break_master_port(u32 board, u32 port);
u32 tolv_config_get_swap_master_port(u32 board, u32 port);
u32 tolv_config_get_port_bc_start_port(u32 board, u32 port);
u32 tolv_config_get_port_i2c_bus_num(u32 board, u32 port);
u32 tolv_config_get_port_fpga_feat(u32 board, u32 port);
u32 tolv_config_get_fpga_port(u32 board, u32 port);
u32 tolv_config_get_port_tw_epf_nif_id(u32 board, u32 port);
u32 tolv_config_get_port_tw_fifo_id(u32 board, u32 port);
u32 tolv_config_get_port_tw_timeslots(u32 board, u32 port);
u32 tolv_config_is_bc_port(u32 board, u32 port);
u32 tolv_config_is_port_non_pluggable_uplink(u32 board, u32 port);
u32 tolv_config_is_brenncr_xlaui_port(u32 board, u32 port);
void tolv_config_set_port_mode(u32 board, u32 port, u32 mode);

u32 tolv_config_get_lpn(u32 board, u32 asic, u32 asic_port);
u32 tolv_config_get_port_speed_frm_bsp_cfg(u32 board, u32 asic, u32 asic_port);
u32 tolv_config_is_10G_port(u32 board, u32 asic_port, u32 asic);
u32 tolv_config_port_get_shadow_lpn(u32 port);
u32 tolv_config_get_lpn_for_speed_bay_port(u32 board, u32 speed, u32 module, u32 intf);
u32 tolv_config_fss_get_lpn_for_speed_bay_port(u32 board, u32 speed, u32 module, u32 intf);
u32 tolv_config_get_kordancr_uplink_lpn_from_mac(u32 board, u32 asic, u32 mac);
u32 tolv_config_get_breakout_lpn(u32 board, u32 index);
u32 tolv_config_find_first_uplink_port(u32 board);
u32 tolv_config_has_uplinkable_port(u32 board);
u32 tolv_config_is_all_uplink_ports_fixed(u32 board);
u32 tolv_config_is_QSFP_board_id(u32 board);

#ifdef __cplusplus
}
#endif
