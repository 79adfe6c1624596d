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
// Used by lookups for ids with bit 15 set that are not extended ids, and for every id once
// tolv_config_set_test_board has run. Records from it are never cached.
extern bsp_board_config* tolv_test_board_config_bsp_array;
// Non-NULL only when the brand was HALDEN before loading; lookups on such a system use it in place
// of tolv_config_bsp_array.
extern bsp_board_config* tolv_halden_board_config_bsp_array;
// Non-NULL only on centralized subtypes. tolv_config_find_ptp_lc_desc searches it by card type and
// hardware class.
extern ptp_lc_desc* tolv_ptp_lc_desc_array;

// A plain read of this_board_id, with no loading or table lookup.
u16 tolv_config_get_my_board_id(void);
// Any nonzero value, 0xFFFF included, replaces the id without being checked against the tables.
void tolv_config_set_my_board_id(u16 id);  // 0 leaves the id as it is
// Maps this_board_id to 0xF003 or 0xF004 using fixed id ranges: 17 becomes 0xF003 and 23 becomes
// 0xF004, while other ids are left alone. The old and new ids are traced in every case.
void tolv_config_force_cosim_board_id(void);
// Uses the kernel command line's FullBoardId, read once per process. For a full id of 0x2007, id
// 0x07 becomes 0x2007 because the low bytes agree, while id 0x08, or any id when the full id's
// high byte is 0, is returned unchanged.
u16 tolv_config_get_true_boardid(u16 id);
// Keeps only the low 12 bits: 0x9092 becomes 0x092.
u16 tolv_config_get_normalized_boardid(u16 id);
// Nonzero for fixed id ranges that have bit 15 set (37010 or 57426, for example) yet are looked up
// in the normal tables rather than the test table.
u32 tolv_config_is_extended_board_id(u16 id);
// Always returns 1. Afterwards every lookup uses the test-board table until tolv_config_test_reset
// runs.
u32 tolv_config_set_test_board(void);

// Reads the MODEL_NUM monitor variable once and marks the system HALDEN when its value is found
// inside a known HALDEN model name. It must run before the library loads for the Halden table to
// be fetched; the lookup functions call it themselves.
void tolv_config_set_brand(void);
// Returns static strings, "HALDEN" or "NORVANE"; it is "NORVANE" until tolv_config_set_brand finds
// a HALDEN model.
const char* tolv_config_get_brand(void);
// 1 only after tolv_config_set_brand found a HALDEN model; 0 before it runs.
u8 tolv_config_is_halden(void);

// Reads the CPLD subtype on every call and answers 1 for subtypes 30, 53, 54, 55 and 71.
u32 tolv_config_is_centralized(void);
// Loads the library when needed, then counts the records of the table the id selects, not counting
// the terminator: a stored count of 5 gives 4. Missing or empty tables give 0. The id is used as
// given, without the FullBoardId mapping.
u32 tolv_config_get_prov_count(u16 board);
// Board id of the record at a 0-based index, for index 0 up to the count from
// tolv_config_get_prov_count minus 1. Board 0, board 0xFFFF, a missing table or an index out of
// range gives 0xFFFF.
u16 tolv_config_get_prov_board_id_from_index(u16 board, u32 index);

// Register the trace module "tolv_config"; 0 on success. The fourth argument
// is the trace library's and is passed through.
int tolv_config_trace_init(void* arg0, void* arg1, void* arg2, void* arg3);
// Same definition as tolv_config_trace_init: -1 when the trace library gives no positive id.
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
// The argument is an I2C bus index rather than a board id.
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
// The ASIC device id comes back through device_id; the result is the accessor's own value.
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

// ---- Names, SNMP identity, module product ids ---------------------------------

u32 tolv_config_get_board_model(u32 board);
// Store the board's OID array (NULL without one) and its length; both are 0
// first. Return the length.
u32 tolv_config_get_snmp_oid(u32 board, const u32** oid, u32* length);
u32 tolv_config_get_snmp_architecture_id(u32 board, const u32** oid, u32* length);
u32 tolv_config_get_snmp_chassis_type(u32 board);
u32 tolv_config_get_snmp_card_type(u32 board);
u32 tolv_config_get_snmp_vendor_modid(u32 board);
u32 tolv_config_get_snmp_stack_id(u32 board);
const char* tolv_config_get_stack_name(u32 board);
const char* tolv_config_get_snmp_stack_name(u32 board);
// Writes the last two sub-identifiers (length - 2, length - 1) of the OID by
// this_board_id; an OID shorter than two is left alone.
void tolv_get_fixed_module_vendor_oid(u32* oid, u32 length);
const char* tolv_get_fru_name(u32 fru_id);
const char* tolv_get_fru_pid_string(u32 fru_id, const char* board_pid, u32 max_len);
// buf holds 12 bytes.
u32 tolv_get_brenn_fru_pid_string(u32 fru_id, char* buf);
const char* tolv_get_quorra_fru_pid_string(u32 fru_id);
const char* tolv_get_feb_pid_for_base_pid(const char* base_pid);
// 0 after copying the module's PHY register table name; 1 otherwise.
u32 tolv_phy_fru_get_ver_str(u32 fru_id, char* buf, u32 size);

// Room the caller of tolv_config_get_sdm_template_file provides: longer names
// are refused.
#define TOLV_SDM_TEMPLATE_FILE_SIZE 80u
// Copies this_board_id's SDM template file name into buf (at least
// TOLV_SDM_TEMPLATE_FILE_SIZE bytes); 1 when copied, else 0.
u32 tolv_config_get_sdm_template_file(u32 unused, char* buf);

// ---- FRU slots and module types ----------------------------------------------------

u32 tolv_config_get_fru_id(u32 unused, u32 number);
u32 tolv_config_get_num_supported_fru_modules(u32 board, u32 slot);
u32 tolv_config_get_frumod_id(u32 board, u32 slot, u32 fru_index);
u32 tolv_config_get_frumod_num_of_ports(u32 board, u32 slot, u32 fru_index);
u32 tolv_config_get_frumod_phy_enable_delay(u32 board, u32 slot, u32 fru_index);
u32 tolv_config_frumod_is_led_hotswappable(u32 board, u32 slot, u32 fru_index);
u32 tolv_config_frumod_is_olvd_csr_support(u32 board, u32 slot, u32 fru_index);
u32 tolv_config_get_fru_idx(u32 board, u32 slot, u32 fru_id);
u32 tolv_config_frumod_get_fru_index(u32 board, u32 slot, u32 fru_id);
const bsp_fru_type_config* tolv_find_board_fru_module_config(u32 board, u32 slot, u32 fru_id);
u32 tolv_config_is_fru_sfp_type_40G(u32 board, u32 slot, u32 fru_id);
u32 tolv_config_get_venhalt_index(u32 board, u32 slot);
u32 tolv_find_matching_fru_port(u32 board, u32 slot, u32 fru_id, u32 lpn);
u32 tolv_config_get_fru_index(u32 number);  // this_board_id, FRU slot 0
u32 tolv_config_get_max_fru_ports(void);    // this_board_id

// Voltage rail of a module type (FRU slot 0).
const char* tolv_config_get_fru_volt_rail_name(u32 board, u32 fru_id);
u32 tolv_config_get_fru_volt_rail_pm_bus(u32 board, u32 fru_id);
u32 tolv_config_get_fru_volt_rail_dev_addr(u32 board, u32 fru_id);
u32 tolv_config_get_fru_volt_rail_v_max(u32 board, u32 fru_id);
s32 tolv_config_get_fru_volt_rail_v_min(u32 board, u32 fru_id);
u32 tolv_config_get_fru_volt_rail_page(u32 board, u32 fru_id);
u32 tolv_config_get_fru_volt_rail_v_scaled(u32 board, u32 fru_id);
u32 tolv_config_is_fru_volt_rail_marginable(u32 board, u32 fru_id);

// Module presence detection and identity EEPROM of a slot (linked: read the
// descriptor the inline one links).
u32 tolv_config_get_fru_detection_device_access_type(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_device_ctrl(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_device_id(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_device_address(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_is_i2c_device_mux(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_gpio_port(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_gpio_channel(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_gpio_direction(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_ioexp_bus(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_fpga_register(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_fpga_mask(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_i2c_bus(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_i2c_channel(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_detection_i2c_device_address(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_device_access_type(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_device_ctrl(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_device_id(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_i2c_bus(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_i2c_channel(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_i2c_device_address(u32 board, u32 slot, u32 linked);
u32 tolv_config_get_fru_eeprom_is_i2c_device_mux(u32 board, u32 slot, u32 linked);
// Common devices 1..8 of a slot.
u32 tolv_config_get_fru_common_device_access_type(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_device_ctrl(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_device_id(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_device_address(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_ioexp_bus(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_gpio_port(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_gpio_channel(u32 board, u32 slot, u32 linked, u32 number);
u32 tolv_config_get_fru_common_gpio_direction(u32 board, u32 slot, u32 linked, u32 number);
// 0 detection, 1..7 common devices 1..7, 8 common device 8.
const device_access_desc* tolv_config_get_fru_device_access(u32 board, u32 slot, u32 which);
// A new GPIO-expander descriptor from the tagged allocator (the caller frees
// it); NULL when any argument is NULL or the allocation fails.
device_access_desc* tolv_update_device_access_data(const u8* mux, const u8* ioexp_bus, const u16* mux_addr,
                                                   const u8* mux_channel, const u8* device_address,
                                                   const u8* gpio_port, const u8* ioexp_channel,
                                                   const u32* gpio_data);
u32 tolv_config_fru_permit(const char* pid, const char* prefix, u32 fru_id);

// ---- Ports of uplink modules (slot, FRU type index, 0-based port index) ------------

u32 tolv_config_get_frumod_port_lpn(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_get_frumod_port_mode(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_port_speed(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_is_port_pluggable(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_is_port_hidden(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_is_port_gig_only(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_port_asic_num(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_port_asic_port_num(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_port_asic_port(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_get_fru_port_nif_mac_idx(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_get_fru_port_serdes_idx(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_nif_pd_serdes_idx(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_context_id(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_get_frumod_port_led_access_type(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_port_txemphasis_grp(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_frumod_get_interrupt_gpio(u32 board, u32 slot, u32 fru_index, u32 port_index);
const void* tolv_config_get_fru_port_serdes_reg_tbl(u32 board, u32 slot, u32 fru_index, u32 port_index);
u32 tolv_config_get_fru_port_static_ipg(u32 board, u32 slot, u32 fru_index, u32 port_index);

// PHY slot 0, 1 or 2 of a module port.
#define TOLV_FRUMOD_PHY_ARGS u32 board, u32 slot, u32 fru_index, u32 port_index, u32 phy_slot
// Each of these takes the five arguments of TOLV_FRUMOD_PHY_ARGS in that order. The macro is
// undefined after the block so it does not reach files that include this header.
u32 tolv_config_frumod_is_port_phy_supported(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_sfp_get_device_power_ctrl(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_driver_group_type(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_driver_index(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_is_port_xover_required(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_is_port_polarity_change_required(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_is_port_ucode_required(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_channels(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_group(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_port_num(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_workaround_actions(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_is_port_phy_direct_drive(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_serdes_index(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_serdes_mode_index(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_port_phyaccess_type(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_port_phyaccess_device_ctrl(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_port_phyaccess_device_id(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_bus(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_channel(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_addr(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_is_mux(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_mux_channel(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_i2c_mux_addr(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_mdio_port(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_mdio_clause(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_mdio_address(TOLV_FRUMOD_PHY_ARGS);
u32 tolv_config_frumod_get_phy_mdio_offset(TOLV_FRUMOD_PHY_ARGS);
#undef TOLV_FRUMOD_PHY_ARGS

// Module signal descriptors of a module port (linked: the descriptor the
// inline one links).
#define TOLV_FRUMOD_SFP_ARGS u32 board, u32 slot, u32 fru_index, u32 port_index, u32 linked
// Each of these takes the five arguments of TOLV_FRUMOD_SFP_ARGS in that order; the macro is
// undefined after the block.
u32 tolv_config_get_frumod_sfp_detection_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_device_ctrl(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_device_id(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_is_i2c_device_mux(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_detection_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_device_ctrl(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_device_id(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_i2c_bus(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_i2c_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_i2c_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_eeprom_is_i2c_device_mux(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_device_ctrl(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_device_id(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_i2c_bus(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_i2c_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_i2c_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_dom_is_i2c_device_mux(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_reset_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_reset_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_reset_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_reset_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_reset_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_power_on_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_power_on_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_power_on_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_power_on_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_power_on_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_enable_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_enable_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_enable_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_enable_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_enable_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_rx_los_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_rx_los_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_rx_los_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_rx_los_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_rx_los_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_fault_device_access_type(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_fault_device_address(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_fault_gpio_port(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_fault_gpio_channel(TOLV_FRUMOD_SFP_ARGS);
u32 tolv_config_get_frumod_sfp_tx_fault_gpio_direction(TOLV_FRUMOD_SFP_ARGS);
// GPIO path of signal 0 detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault.
u32 tolv_config_get_frumod_ioexp_bus(TOLV_FRUMOD_SFP_ARGS, u32 signal);
u32 tolv_config_get_frumod_gpio_mux(TOLV_FRUMOD_SFP_ARGS, u32 signal);
u32 tolv_config_get_frumod_gpio_mux_channel(TOLV_FRUMOD_SFP_ARGS, u32 signal);
u32 tolv_config_get_frumod_gpio_mux_devaddr(TOLV_FRUMOD_SFP_ARGS, u32 signal);
#undef TOLV_FRUMOD_SFP_ARGS
// 0 detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault, 5 reset.
const device_access_desc* tolv_config_get_frumod_sfp_dev_access(u32 board, u32 slot, u32 fru_index,
                                                                u32 port_index, u32 which);
u32 tolv_config_get_frumod_port_index(u32 board, u32 slot, u32 fru_index, u32 lpn);
u32 tolv_config_frumod_get_port_index(u32 board, u32 slot, u32 fru_index, u32 lpn);
u32 tolv_config_frumod_get_led_offset(u32 board, u32 slot, u32 fru_id, u32 lpn);
u32 tolv_config_get_fru_port_led_access_type(u32 board, u32 port, u32 fru_id);
u32 tolv_config_is_fru_port_led_interface_phy(u32 board, u32 port, u32 fru_id);
u32 tolv_config_is_fru_eee_cap(u32 board, u32 slot, u32 fru_id, u32 port_index);

// ---- PHY slots, PHY access, PHY driver groups ----------------------------------------

// PHY slot 0, 1 or 2 of a port.
u32 tolv_config_is_port_phy_supported(u32 board, u32 port, u32 slot);
u32 tolv_config_is_port_phy_direct_drive(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_serdes_tx_enable(u32 board, u32 port, u32 slot);
u32 tolv_config_sfp_get_device_power_ctrl(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phy_driver_group_type(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phy_driver_index(u32 board, u32 port, u32 slot);
u32 tolv_config_is_port_xover_required(u32 board, u32 port, u32 slot);
u32 tolv_config_is_port_polarity_change_required(u32 board, u32 port, u32 slot);
u32 tolv_config_is_port_ucode_required(u32 board, u32 port, u32 slot);
u32 tolv_config_is_port_ucode_parallel_download(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_channels(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_group(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_port_num(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phy_workaround_actions(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phyaccess_type(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phyaccess_device_ctrl(u32 board, u32 port, u32 slot);
u32 tolv_config_get_port_phyaccess_device_id(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_i2c_bus(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_i2c_channel(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_i2c_addr(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_mdio_port(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_mdio_clause(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_mdio_address(u32 board, u32 port, u32 slot);
u32 tolv_config_get_phy_mdio_offset(u32 board, u32 port, u32 slot);
// Slots 0 and 1 only; slot 1 with linked reads the descriptor the inline one links.
u32 tolv_config_get_phy_i2c_is_mux(u32 board, u32 port, u32 slot, u32 linked);
u32 tolv_config_get_phy_i2c_mux_channel(u32 board, u32 port, u32 slot, u32 linked);
u32 tolv_config_get_phy_i2c_mux_addr(u32 board, u32 port, u32 slot, u32 linked);
// PHY slot 0.
u32 tolv_config_get_phynum(u32 board, u32 port);
// Only slot 0 is accepted, whatever the other PHY-slot accessors allow.
u32 tolv_config_get_qsa_phy_port_num(u32 board, u32 port, u32 slot);  // slot must be 0
u32 tolv_config_get_phy_serdes_index(u32 board, u32 port);
u32 tolv_config_get_phy_serdes_mode_index(u32 board, u32 port);
u32 tolv_config_get_phy_serdes_master(u32 board, u32 port);
u32 tolv_config_is_phynum_supported(u32 board, u32 port);
u32 tolv_config_get_phy_pin_cfg_flags(u32 board, u32 port);
u32 tolv_config_is_kr_port(u32 board, u32 port);
u32 tolv_config_get_interrupt_gpio(u32 board, u32 port);
u32 tolv_config_get_port_txempha_grp(u32 board, u32 port);
// Returns the second ASIC GPIO byte and stores the first, third and fourth.
u32 tolv_config_get_asic_gpio_data(u32 board, u32 port, u8* a, u8* c, u8* d);
u32 tolv_config_is_primary_phy(u32 board, u32 port);
u32 tolv_get_first_ports_phy_addr(u32 board, u32 port, u32* addr);
// Appends the numbers of the ports of PHY group `group` in `slot` to list
// (room for num_ports bytes).
u32 tolv_config_get_phy_group_lpn_list(u32 board, u32 group, u32 slot, u8* list);

u32 tolv_config_get_phy_driver_group_count(u32 board);
u32 tolv_config_get_phy_driver_group_type(u32 board, u32 group);
u32 tolv_config_get_num_phy_drivers_in_group(u32 board, u32 group);
// Driver `driver` of group `group` (indexes).
u32 tolv_config_get_phy_gen_type(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_phy_mode(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_id1(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_id2(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_mod_type(u32 board, u32 group, u32 driver);
const char* tolv_config_get_phy_driver_path(u32 board, u32 group, u32 driver);
u32 tolv_config_phy_driver_is_unload_required(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_duplex_capability(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_mdix_capability(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_speed_capability(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_macsec_capable(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_eee_capable(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_downshift_capable(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_autonegmode_capable(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_asic_eee_mode(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_phy_eee_mode(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_mac_autoneg(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_is_tbi_mode(u32 board, u32 group, u32 driver);
u32 tolv_config_get_phy_driver_serdes_mode(u32 board, u32 group, u32 driver);
// The group is the first of that type.
u32 tolv_config_get_phy_mdio_param(u32 board, u32 group_type, u32 driver);
// Driver entry 0 of the group serving the port's PHY slot 0.
u32 tolv_config_get_port_eee_capable(u32 board, u32 port);
u32 tolv_config_get_port_asic_eee_mode(u32 board, u32 port);
u32 tolv_config_get_port_autonegmode_capable(u32 board, u32 port);
u32 tolv_config_get_port_downshift_capable(u32 board, u32 port);
u32 tolv_config_is_phy_driver_ucode_start_from_phyaddr_zero(u32 board, u32 port);

u32 tolv_config_get_phy_eee_mode(u32 board);
u32 tolv_config_is_asic_eee_supported(u32 board);
u32 tolv_config_is_autonegmode_supported(u32 board);
u32 tolv_config_is_downshift_supported(u32 board);
u32 tolv_config_is_brenn_board_with_bcm84324_phy(u32 board);
u32 tolv_config_is_mondrel_fix_phy_board_id(u32 board);
u32 tolv_config_is_ostra_an_disabled_board_id(u32 board);
u32 tolv_config_is_phy_host_polarity_inverted(u32 board, u32 fru_id);
// Copies the board's PHY register table name (boards without one leave buf
// alone); returns 1.
u32 tolv_phy_get_ver_str(u32 board, char* buf, u32 size);

// ---- SerDes tables and port-object board data --------------------------------------

// Register tables handed out by address; their layout belongs to the
// port-object libraries.
const void* tolv_config_get_mac_port_serdes_reg_tbl(u32 board, u32 asic, u32 mac, u32 serdes, u32 speed_class,
                                                    u32 mode, u32* port_out);
const void* tolv_config_brennov_get_mac_port_serdes_reg_tbl(u32 board, u32 asic, u32 mac, u32 serdes,
                                                            u32 speed_class, u32 mode, u32* port_out);
const void* tolv_config_get_port_serdes_reg_tbl(u32 board, u32 port);
u32 tolv_config_get_port_static_ipg(u32 board, u32 port);
u32 tolv_config_get_port_autoneg_wa(u32 board, u32 port);
const void* tolv_config_get_port_serdes_asic_tx_params_tbl(u32 board, u32 port);
const void* tolv_config_get_port_serdes_phy_host_tx_params_tbl(u32 board, u32 port);
const void* tolv_config_get_port_serdes_phy_line_tx_params_tbl(u32 board, u32 port);
u32 tolv_config_get_serdes_lane(u32 board, u32 asic, u32 index);
u32 tolv_config_mac_port_get_serdes_lane(u32 board, u32 asic, u32 index);
// Stores the board class code in **slot; a NULL *slot is pointed at storage
// of the library shared by all such callers.
void tolv_config_fill_dev_port_user_data(u32 board, u32 port, u32** slot);
// 0 after copying the name; 1 otherwise.
u32 tolv_serdes_get_lib_str(u32 device_id, u32 unused1, u32 unused2, char* buf, u32 size);
u32 tolv_serdes_get_ver_str(u32 module_id, char* buf, u32 len);
u32 tolv_config_is_serdes_supported(u32 board);
u32 tolv_config_is_serdes_init_required(u32 board);
u32 tolv_config_get_serdes_profile(u32 board);
u32 tolv_config_is_ipg_wa_supported(u32 board);
const struct bsp_nif_debug_port_config* tolv_config_get_nif_internal_debug_port_cfg(void);

// ---- PTP ---------------------------------------------------------------------------------

// These work on this_board_id.
u32 tolv_config_is_ptp_supported(void);
u32 tolv_config_is_ptp_data_swap_required(void);
// out must have room for two u32 words.
u32 tolv_config_get_ptp_ts_read_timer_value(u32 unused, u32* out);  // out: two words
u32 tolv_config_is_port_ptp_capable(u32 port);
u32 tolv_config_is_ptp_allowed_on_port(u32 port);
u32 tolv_config_is_boardid_port_ptp_capable(u32 board, u32 port);
u32 tolv_config_get_phy_port_latency(u32 unused, u32 board, u32 port, u32 speed, u32 slot);
// PTP line cards by card type.
u32 tolv_config_cf_is_ptp_supported(u32 card_type);
u32 tolv_config_spa_use_internal_sync(u32 card_type);
u32 tolv_config_spa_is_ptp_data_swap_required(u32 card_type);
u32 fed_ptp_mireth_get_max_ofld_mon_cnt(u32 card_type);
u32 tolv_config_spa_get_ptp_ts_read_timer_value(u32 card_type, u32* out);
u32 ptp_get_latency_from_spa_type(u32 card_type, u32 unused, u32 port, u32 speed);

// ---- Environment: temperature, fans, voltage rails, power supplies -----------------

u32 tolv_config_get_num_temp_sensors(u32 board);
u32 tolv_config_get_temp_sensors_data(u32 board, u32 sensor_id);
// The board's conversion function applied to a raw sensor value and a word.
u32 tolv_config_convert_reg_to_zemra_temp(u32 board, u32 raw, u32 arg);
u32 tolv_config_get_tvsense_status_reg_access_type(u32 board);
u32 tolv_config_get_thermal_register_values(u32 board);
u32 tolv_config_get_num_fans(u32 board);
u32 tolv_config_is_fan_supported(u32 board);
u32 tolv_config_is_fan_table_supported(u32 board);
u32 tolv_config_get_thermal_feature_access_type(u32 board);
u32 tolv_config_get_fan_curve_hotspot_type(u32 board);
u32 tolv_config_get_max_zemra_temp(u32 board);
u32 tolv_config_get_min_zemra_temp(u32 board);
u32 tolv_config_get_normal_fantable_entries(u32 board);
u32 tolv_config_get_alt_num_fantable_entries(u32 board);
u32 tolv_config_get_fan_dutycycle_entries(u32 board);
// Normal and alternative fan-speed entries (temperatures sign-extended; 255
// without an entry).
s32 tolv_config_get_tamb_lo(u32 board, u32 entry);
s32 tolv_config_get_tamb_hi(u32 board, u32 entry);
s32 tolv_config_get_duty_cycle(u32 board, u32 entry);
s32 tolv_config_get_fan_rpm(u32 board, u32 entry);
s32 tolv_config_get_alt_tamb_lo(u32 board, u32 entry);
s32 tolv_config_get_alt_tamb_hi(u32 board, u32 entry);
s32 tolv_config_get_alt_duty_cycle(u32 board, u32 entry);
s32 tolv_config_get_alt_fan_rpm(u32 board, u32 entry);
u32 tolv_config_get_reference_dutycycle(u32 board, u32 entry);
u32 tolv_config_get_reference_offset(u32 board, u32 entry);
u32 tolv_config_get_fancurve_min_poe_load(u32 board);
u32 tolv_config_get_fancurve_max_poe_load(u32 board);
u32 tolv_config_is_normal_fancurve_dep_on_poe(u32 board);
u32 tolv_config_is_alt_fancurve_dep_on_poe(u32 board);
u32 tolv_config_get_normal_poe_load(u32 board, u32 entry);
u32 tolv_config_get_alt_poe_load(u32 board, u32 entry);
const device_access_desc* tolv_config_get_fan_gpio_details(u32 board, u32 fan);
u32 tolv_config_get_fan_led(u32 board, u32 fan);
u32 tolv_config_get_fan_inlet_cold(u32 board);
u32 tolv_config_get_fan_pwm_cold(u32 board);
u32 tolv_config_get_fan_mmult(u32 board);
u32 tolv_config_get_fan_mdiv(u32 board);
u32 tolv_config_get_fan_xconst(u32 board);
u32 tolv_config_get_fan_yconst(u32 board);
u32 tolv_config_get_ucsds_m(u32 board);
u32 tolv_config_get_ucsds_y(u32 board);
// Hot-spot fan curve constants (255.0 without a curve).
float tolv_config_get_delta_hspt_a_cold(u32 board);
float tolv_config_get_delta_hspt_b_cold(u32 board);
float tolv_config_get_delta_hspt_d_cold(u32 board);
float tolv_config_get_hspt_a_hot(u32 board);
float tolv_config_get_hspt_b_hot(u32 board);
float tolv_config_get_hspt_d_hot(u32 board);
float tolv_config_get_inlet_cold(u32 board);
float tolv_config_get_inlet_hot(u32 board);
float tolv_config_get_m1(u32 board);
float tolv_config_get_x1(u32 board);
float tolv_config_get_c2(u32 board);
float tolv_config_get_c3(u32 board);
float tolv_config_get_ms(u32 board);
float tolv_config_get_xs(u32 board);
float tolv_config_get_ys(u32 board);
float tolv_config_get_ma(u32 board);
float tolv_config_get_xa(u32 board);
float tolv_config_get_ya(u32 board);
float tolv_config_get_mb(u32 board);
float tolv_config_get_xb(u32 board);
float tolv_config_get_yb(u32 board);
float tolv_config_get_md(u32 board);
float tolv_config_get_xd(u32 board);
float tolv_config_get_yd(u32 board);
u32 tolv_config_is_multi_airflow_fan_supported(u32 board);
u32 tolv_config_platform_manager_is_thermal_supported(u32 board);
u32 tolv_config_platform_manager_is_fep_supported(u32 board);
u32 tolv_config_is_beacon_led_supported(u32 board);

// Voltage rails (rail index below the rail count).
u32 tolv_config_get_num_volt_rails(u32 board);
const char* tolv_config_get_volt_rail_name(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_pm_bus(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_dev_addr(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_v_max(u32 board, u32 rail);
// Signed result, so a minimum voltage below zero can be returned.
s32 tolv_config_get_volt_rail_v_min(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_page(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_v_scaled(u32 board, u32 rail);
u32 tolv_config_is_volt_rail_marginable(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_attrib(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_access_type(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_adm_monitor(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_io_expander(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_chip_info(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_chip_value(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_num_chip(u32 board, u32 rail);
u32 tolv_config_get_volt_rail_set_margin(u32 board, u32 rail);
const u32* tolv_config_get_volt_rail_vm_low(u32 board, u32 rail);
const u32* tolv_config_get_volt_rail_vm_high(u32 board, u32 rail);
u32 tolv_config_is_vol_margin_thru_io_expander(u32 board, u32 rail);
u32 tolv_config_is_vol_margin_thru_chip_controller(u32 board, u32 rail);

// Front-end power supplies ("fep": the power supply's instance number).
u32 tolv_config_get_num_feps(u32 board, u32 group);  // groups 0..4
u32 tolv_config_get_fep_feature_access_type(u32 board);
const char* tolv_config_fixed_fep_pid(u32 board);
u32 tolv_config_get_fep_eeprom_address(u32 board, u32 fep);
u32 tolv_config_get_fep_eeprom_bus(u32 board, u32 fep);
u32 tolv_config_get_fep_pmbus_address(u32 board, u32 fep);
u32 tolv_config_get_fep_pmbus_bus(u32 board, u32 fep);
u32 tolv_config_get_fep_signal_address(u32 board);
u32 tolv_config_get_fep_signal_bus(u32 board);
u32 tolv_config_get_fep_loadshed_signal(u32 board);
u32 tolv_config_get_fep_signal(u32 board, u32 group, u32 key);
u32 tolv_config_get_fep_eeprom_i2c_mux_channel(u32 board, u32 fep);
u32 tolv_config_get_fep_pmbus_i2c_mux_channel(u32 board, u32 fep);
u32 tolv_config_get_fep_signal_i2c_mux_channel(u32 board);
u32 tolv_config_get_fep_i2c_mux_address(u32 board);
u32 tolv_config_get_supported_fep_watts(u32 board);
u32 tolv_config_get_fep_total_supported_fep_watts(u32 board);

// Alarms of this_board_id.
u32 tolv_config_get_num_alarms(u32 key);
u32 tolv_config_get_alarm_data(u32 key, u32 item);

// Console, buttons, reset objects.
const device_access_desc* tolv_config_get_console(u32 board, u32 which);  // 0..2
u32 tolv_config_get_console_dev_addr(u32 board, u32 which);               // 0, 1
u32 tolv_config_get_console_i2c_bus(u32 board, u32 which);                // 0, 1
u32 tolv_config_get_beacon_btn_signal(u32 board);
u32 tolv_config_get_mode_btn_signal(u32 board);
u32 tolv_config_is_mode_btn_access_fpga(u32 board);
u32 tolv_config_get_reset_obj_type(u32 board, u32 object);
u32 tolv_config_get_reset_access_type(u32 board, u32 object);
u32 tolv_config_get_reset_device_ctrl(u32 board, u32 object);
const device_access_desc* tolv_config_get_rst_obj_dev_access(u32 board, u32 object);
u32 tolv_config_get_device_access_type(const device_access_desc* d);

// ---- ASIC resources and work-arounds ---------------------------------------------------

u32 tolv_config_get_num_of_context_group(u32 board);
const u32* tolv_config_get_context_group(u32 board);
u32 tolv_config_get_context_group_asic_num(u32 board, u32 group);
u32 tolv_config_get_context_group_num_other_ctxt(u32 board, u32 group);
// 241 after storing the three attribute values.
u32 tolv_config_get_context_group_priority_ctxt_attr(u32 board, u32 group, u16* a, u16* b, u16* c);
u32 tolv_config_get_context_group_other_ctxt_attr(u32 board, u32 group, u32 index, u16* a, u16* b, u16* c);
u32 tolv_config_get_max_cipher_suite(u32 board);
u32 tolv_config_get_max_num_txsc(u32 board);
u32 tolv_config_get_max_num_txsa(u32 board);
u32 tolv_config_get_max_num_rxsc(u32 board);
u32 tolv_config_get_max_num_rxsa(u32 board);
u32 tolv_config_get_num_pdq(u32 board);
u32 tolv_config_get_pdq_lqnum(u32 board, u32 entry);
u32 tolv_config_get_pdq_application(u32 board, u32 entry);
u32 tolv_config_get_pdq_use(u32 board, u32 entry);
u32 tolv_config_get_pdq_direction(u32 board, u32 entry);
u32 tolv_config_get_pdq_buffers(u32 board, u32 entry);
u32 tolv_config_get_num_internal_ifs(u32 board);
u32 tolv_config_get_internal_if_asic_num(u32 board, u32 entry);
u32 tolv_config_get_internal_if_num_queues(u32 board, u32 entry);
u32 tolv_config_get_internal_if_type(u32 board, u32 entry);
u32 tolv_config_get_internal_if_port_num(u32 board, u32 entry);
// Static time-wheel entries (the table has no count: entries are the caller's).
u32 tolv_config_get_static_tw_epf0_slots(u32 board, u32 entry);
u32 tolv_config_get_static_tw_epf1_slots(u32 board, u32 entry);
u32 tolv_config_get_static_tw_epf_enq_slots(u32 board, u32 entry);
u32 tolv_config_get_static_tw_esm_slots(u32 board, u32 entry);
u32 tolv_config_get_static_tw_pbc_slots(u32 board, u32 entry);
u32 tolv_config_get_static_tw_epf0_data(u32 board, u32 entry);
u32 tolv_config_get_static_tw_epf1_data(u32 board, u32 entry);
u32 tolv_config_get_static_tw_epf_enq_data(u32 board, u32 entry);
u32 tolv_config_get_static_tw_esm_data(u32 board, u32 entry);
u32 tolv_config_get_static_tw_pbc_data(u32 board, u32 entry);
u32 tolv_config_nif_get_num_burst_threshold_nru(u32 board);
u32 tolv_config_nif_get_burst_threshold_nru_asic(u32 board, u32 entry);
u32 tolv_config_nif_get_burst_threshold_nru_nif_id(u32 board, u32 entry);
u32 tolv_config_nif_get_burst_threshold_nru_burst_size_request(u32 board, u32 entry);
u32 tolv_config_nif_get_burst_threshold_nru_burst_threshold(u32 board, u32 entry);
u32 tolv_config_get_default_socket_queue_depth(u32 board);
u32 tolv_config_get_critical_socket_queue_depth(u32 board);
u32 tolv_config_get_debug_mgr_asic_info(u32 board);
u32 tolv_config_get_asic_eee_mode(u32 board);
u32 tolv_config_csr_nif_drain_workaround(u32 board);
u32 tolv_config_csr_nif_errorcounter_workaround(u32 board);
u32 tolv_config_csr_epf_slottable_workaround(u32 board);
u32 tolv_config_force_epf_slottable_workaround(u32 board);
u32 tolv_config_csr_skip_classic_or_cr_workarounds(u32 board);
u32 tolv_config_use_internal_sync(void);  // this_board_id

// ---- Pluggable-module signals of a port ------------------------------------------------

#define TOLV_SFP_ARGS u32 board, u32 port, u32 linked
// Each of these takes board, port and linked from TOLV_SFP_ARGS; the macro is undefined after the
// block.
u32 tolv_config_get_sfp_detection_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_device_ctrl(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_is_i2c_device_mux(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_detection_ioexp_bus(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_device_ctrl(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_is_i2c_device_mux(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_i2c_bus(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_i2c_addr(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_i2c_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_eeprom_phy_addr_offset(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_device_ctrl(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_is_i2c_device_mux(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_i2c_bus(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_i2c_addr(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_i2c_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_dom_phy_addr_offset(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_power_on_ioexp_bus(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_enable_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_rx_los_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_tx_fault_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_device_access_type(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_device_id(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_device_address(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_gpio_port(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_ioexp_channel(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_gpio_direction(TOLV_SFP_ARGS);
u32 tolv_config_get_sfp_reset_ioexp_bus(TOLV_SFP_ARGS);
#undef TOLV_SFP_ARGS
// 0 detection, 1 power on, 2 TX enable, 3 RX LOS, 4 TX fault, 5 reset.
const device_access_desc* tolv_config_get_sfp_dev_access(u32 board, u32 port, u32 index);
// 1 after storing the fields of an I2C (GPIO) descriptor; 0 otherwise.
u32 tolv_config_get_device_access_i2c_params(const device_access_desc* d, u8* bus, u8* channel, u16* addr,
                                             u8* mux, u8* mux_channel, u16* mux_addr);
u32 tolv_config_get_device_access_gpio_params(const device_access_desc* d, u8* gpio_port, u8* ioexp_channel,
                                              u8* ioexp_bus, u8* device_id, u8* device_address,
                                              u32* gpio_direction, u32* gpio_data, u8* mux, u8* mux_channel,
                                              u16* mux_addr, u8* device_ctrl);
u32 tolv_config_get_sfp_pre_power_on_delay(u32 board);
u32 tolv_config_get_reset_gpio(u32 board, u32 index);

// ---- Pluggable-module types, names and media -------------------------------------------

#define TOLV_XCVR_PORTS 201
// 65 bytes hold a 64-character name plus the terminator. Port n uses entry n - 1, so ports 1 to
// 201 fit TOLV_XCVR_PORTS.
#define TOLV_XCVR_NAME_SIZE 65
// Name of the module in port n (entry n - 1), written by the host.
extern char xcvr_port_info[TOLV_XCVR_PORTS][TOLV_XCVR_NAME_SIZE];
// Writes the module type's name (or "unknown") into buf (at least 64 bytes);
// 1, or 0 for a NULL buf.
u32 tolv_get_pluggable_port_name(u32 type, char* buf);
u32 tolv_port_is_pluggable_copper(u32 type, const char* inner_name);
u32 tolv_port_is_pluggable_fiber(u32 type);
u32 tolv_port_is_pluggable_multispeed(u32 type);
u32 tolv_port_is_pluggable_with_internal_phy(u32 type);
u32 tolv_is_qsfp_module(u32 type);
u32 tolv_config_is_port_fiber(u32 board, u32 port);
u32 tolv_config_get_uplink_type(u32 module_id);
u32 tolv_config_skip_config_uplink_serdes(u32 board, u32 module_id);
const char* tolw_configk_port_speed_str(u32 speed);

// ---- LEDs --------------------------------------------------------------------------------

u32 tolv_config_get_led_mode(u32 board);
u32 tolv_config_get_led_polarity(u32 board);
u32 tolv_config_get_green_led_num(u32 board);
u32 tolv_config_get_amber_led_num(u32 board);
u32 tolv_config_is_mode_btn_access_gpio(u32 board);
u32 tolv_config_get_bc_ports_all_up_led_state(u32 board);
u32 tolv_config_get_bc_ports_partially_up_led_state(u32 board);
u32 tolv_config_get_asic_num_leds(u32 board);
u32 tolv_config_get_asic_green_led_num(u32 board);
u32 tolv_config_get_asic_amber_led_num(u32 board);
u32 tolv_config_get_asic_led_polarity(u32 board);
u32 tolv_config_get_led_cntrl_asic_valid(u32 board);
u32 tolv_config_get_led_cntrl_asic_num(u32 board);
u32 tolv_config_get_asic_led_gpio(u32 board);
// 64-bit result, unlike the other LED values.
u64 tolv_config_get_asic_led_shift_clk_div(u32 board);
u64 tolv_config_get_asic_led_interval_cnt(u32 board);
u32 tolv_config_get_mode_btn_led_signal(u32 board);
const char* tolv_config_get_back_panel_led_drv_path(u32 board);
u32 tolv_config_get_front_led_global_asic_num(u32 board);
u32 tolv_config_get_front_led_global_asic_shift_clk_div(u32 board);
u32 tolv_config_get_front_led_global_asic_interval_cnt(u32 board);
u32 tolv_config_get_front_led_access_type(u32 board, u32 led_id);
u32 tolv_config_get_front_led_polarity(u32 board, u32 led_id);
u32 tolv_config_get_front_led_asic_num(u32 board, u32 led_id);
u32 tolv_config_get_front_led_asic_led_offset(u32 board, u32 led_id);
u32 tolv_config_get_front_num_subled(u32 board, u32 led_id);
s32 tolv_config_get_front_subled_num(u32 board, u32 led_id, u32 sub);
const device_access_desc* tolv_config_get_front_led_generic_signal(u32 board, u32 led_id);
u32 tolv_config_get_port_led_access_type(u32 board, u32 port);
u32 tolv_config_is_port_interface_phy(u32 board, u32 port);
u32 tolv_config_get_default_led_offset(u32 board, u32 port);
u32 tolv_config_get_dual_media_led_fpga_copper_offset(u32 board, u32 port);
u32 tolv_config_is_dual_media_supported(u32 board, u32 port);

// ---- PoE and MCUs ------------------------------------------------------------------------

u32 tolv_config_is_ilp_supported(u32 board);
u32 tolv_config_get_ilp_num_ports(u32 board);
u32 tolv_config_is_sensing_supported(u32 board);
u32 tolv_config_is_policing_supported(u32 board);
u32 tolv_config_is_vpow_supported(u32 board);
u32 tolv_config_is_vpowplus_supported(u32 board);
u32 tolv_config_is_fast_poe_supported(u32 board);
u32 tolv_config_is_stkpwr_supported(u32 board);
u32 tolv_config_is_rps_supported(u32 board);
u32 tolv_config_get_max_poe_pwr_limit(u32 board);
u32 tolv_config_is_skip_set_fan_speed(u32 board);
u32 tolv_config_get_num_drevan_sub_ports(u32 board);
u32 tolv_config_get_min_pwr_required(u32 board);
u32 tolv_config_get_num_mcus(u32 board);
// MCU entries (mcu below the MCU count).
u32 tolv_config_get_mcu_hw_type(u32 board, u32 mcu);
u32 tolv_config_get_mcu_device_access_type(u32 board, u32 mcu);
u32 tolv_config_get_mcu_device_ctrl(u32 board, u32 mcu);
u32 tolv_config_get_mcu_device_id(u32 board, u32 mcu);
u32 tolv_config_get_mcu_device_address(u32 board, u32 mcu);
u32 tolv_config_get_mcu_start_port(u32 board, u32 mcu);
u32 tolv_config_get_mcu_num_ports(u32 board, u32 mcu);
u32 tolv_config_get_mcu_end_port(u32 board, u32 mcu);
u32 tolv_config_get_mcu_i2c_bus(u32 board, u32 mcu);
u32 tolv_config_get_mcu_i2c_channel(u32 board, u32 mcu);
u32 tolv_config_get_mcu_i2c_device_address(u32 board, u32 mcu);
u32 tolv_config_get_mcu_is_i2c_device_mux(u32 board, u32 mcu);
u32 tolv_config_get_mcu_num_from_addr(u32 board, u32 device_address);
u32 tolv_config_get_mcu_state_verify_i2c_state(u32 board);
u32 tolv_config_get_mcu_state_type(u32 board);
u32 tolv_config_get_mcu_state_gpio_port(u32 board);
u32 tolv_config_get_mcu_state_fpga_reg_offset(u32 board);
u32 tolv_config_get_mcu_state_fpga_reg_mask(u32 board);
// Non-zero (the record's address) when the board has an MCU firmware record.
uintptr_t tolv_config_get_mcu_ucode_family(u32 board);
u32 tolv_config_get_mcu_ucode_system_type(u32 board);
u32 tolv_config_get_mcu_ucode_device_id(u32 board);
u32 tolv_config_get_mcu_ucode_device_rev(u32 board);
const char* tolv_config_get_mcu_ucode_image_name(u32 board);
// Bundle kind 2 or 1: sets the firmware image name for the rest of the process.
void tolv_config_set_mcu_ucode_image_name(u32 board, u32 kind);
u32 tolv_config_get_image_family_type(u32 board, u32 image_type);
u32 tolv_config_poe_port_to_lpn(u32 board, u32 poe_port);
u32 tolv_config_lpn_to_poe_port(u32 board, u32 port);
u32 tolv_config_is_ilp_port(u32 board, u32 port);
// Stores the limit of high-priority PoE ports; 1 when the board fixes one.
u32 tolv_config_has_high_priority_port_limit(u32 board, u8* limit);
u32 tolv_config_is_suppport_poe_lite(u32 board);
u32 tolv_config_is_suppport_poe_cont_reg_decode(void);
u32 tolv_config_is_mcu_supported(u32 board);
u32 tolv_config_is_unified_re_msg_supported(u32 board);
u32 tolv_config_is_incremental_xcvr_poll_required(u32 board);
u32 tolv_config_is_pelor_based_thermal_init_supported(u32 board);

// ---- I2C, drivers and other board settings -----------------------------------------------

#define TOLV_I2C_CLOCK_SLOTS 12
// Non-zero entry: the host runs that I2C bus at 100 kHz.
extern u8 i2c_use_100k_clock[TOLV_I2C_CLOCK_SLOTS];
// The slot index is the bus number, so buses 0 to 11 fit the TOLV_I2C_CLOCK_SLOTS entries of
// i2c_use_100k_clock.
void tolv_config_set_clk_speed(u32 bus, u8 value);  // buses beyond the slots are refused
u32 tolv_config_get_clk_speed(u32 bus);             // this_board_id
void tolv_config_get_i2c_recovery_state_psu(u8* state);
void tolv_config_set_i2c_recovery_state_psu(u8 state);
const struct bsp_i2c_device_info* tolv_config_i2c_device_info(void);  // this_board_id
u32 tolv_config_get_total_i2c_busses(void);                           // this_board_id
u32 tolv_config_get_total_i2c_busses_by_board_id(u32 board);
u32 tolv_config_get_num_i2c_adap(void);  // this_board_id
u32 tolv_config_is_i2c_ctrl_rst_required(u32 board);
const char* tolv_config_get_sys_i2c_drv_path(u32 board);
const char* tolv_config_get_sys_gpio_expander_drv_path(u32 board);
uintptr_t tolv_config_get_mphy_gpio_map(u32 board);
u32 tolv_config_is_secureboot_support(u32 board);
u32 tolv_config_is_nat_supported_for_board(u32 board);
u32 tolv_config_is_nat_supported(void);  // this_board_id
u32 tolv_config_is_repeater_present(u32 board);
// 0 after copying the board's repeater record into *out (nothing to copy
// without one); 255 without a board record or out.
u32 tolv_config_get_repeater_access(u32 board, bsp_repeater_access* out);
u32 tolv_config_is_usb_console_supported(u32 board);
u32 tolv_config_is_wdt_supported(u32 board);
u32 tolv_config_is_hbl_wireless_only_supported(u32 board);
u32 tolv_config_is_timewheel_config_supported(u32 board);
u32 tolv_config_is_static_timewheel_supported(u32 board);
u32 tolv_config_get_asic_sup_mdio_config(u32 board);
u32 tolv_config_is_express_setup_supported(u32 board);
u32 tolv_config_is_fss_supported(u32 board);
u32 tolv_config_is_deepbuffer_supported(void);  // this_board_id
u32 tolv_config_get_mcntxt_support(u32 board);
u32 tolv_config_is_fan_supports_wdt(u32 board);
u32 tolv_config_is_ilvern_poe_board_id(u32 board);
u32 tolv_config_is_ils_supported(u32 board);

#ifdef __cplusplus
}
#endif
